// The run's work table (record type 64 under a temporary index built from
// the sort levels), the text lines collected ahead of an order's first taken
// line, and the stock candidates: the taken lines sorted by part, stock
// place, date and quantity, walked once per part and stock place to hold
// back lines whose part lacks stock (now or projected at the line's date).
// The candidate rows are collected during the scan and sorted once (stable,
// so equal keys keep the order in which the lines were taken); marked
// positions are looked up through a sorted index.
#include <algorithm>
#include <string>

#include "dlvtrf.h"
#include "frame/fields.h"
#include "runlib/dd.h"
#include "runlib/ini.h"

namespace fld = frame::fields;

namespace {
constexpr long P47 = rtype::POSITION;
constexpr long D23 = rtype::DISPOSATZ;
constexpr long T6 = rtype::TEILESTAMM;
constexpr long K38 = rtype::AUFTRAGSKOPF;
constexpr long L24 = rtype::LAGERSATZ;
constexpr long WORK = 64;
}  // namespace

long SCDLVTRF::bereiteLaufVor() {
  kandidatenAnzahl = 0;
  kandidatenNeu.clear();
  markiertePositionen.clear();
  kandidatenTabelle.set_column_count(3);
  kandidatenTabelle.delete_all_rows();
  if (sortStufe[1] == 0) {
    Meldung("F000032");
    return 1;
  }
  long L[5] = {0, 0, 0, 0, 0};
  L[1] = sortFelder[sortStufe[1]];
  if (sortStufe[2] != 0) {
    L[2] = sortFelder[sortStufe[2]];
    if (sortStufe[3] != 0) {
      L[3] = sortFelder[sortStufe[3]];
      SCString v;
      long f4 = 0;
      if (IniQueryValue(iniSektion.c_str(), "IndSortField4", v) == 0) f4 = static_cast<long>(VAL(v));
      if (f4 == 12 && prodKenn)
        L[4] = 12;
      else if (sortStufe[4] != 0)
        L[4] = sortFelder[sortStufe[4]];
    }
  }
  bool unerweitert = fld::CharAt(parameterSatz, 40) == '1' || sortStufe[2] == 6;
  int n = 0;
  for (int i = 1; i <= 4 && L[i] && n < 6; ++i) {
    keyFelder[n++] = L[i];
    if (L[i] == 10 && !unerweitert) {
      if (n < 6) keyFelder[n++] = 11;
      if (n < 6) keyFelder[n++] = 12;
    }
  }
  for (int i = n; i < 7; ++i) keyFelder[i] = 0;
  if (DbsCreateTmpIndex(static_cast<long>(appl), P47, 1, 0, keyFelder) != 0) {
    Meldung("F000032");
    return 1;
  }
  return 0;
}

long SCDLVTRF::uebernehmeInArbeitstabelle() {
  long a = static_cast<long>(appl);
  ULONG referenz = scanIsn;
  if (sortStufe[1] == 9) {
    SCString f19 = fld::BlankField(P47, 19);
    fld::OverwriteAt(f19, 1, F(satz38, K38, 13));
    if (!Leer(F(satz38, K38, 31))) fld::OverwriteAt(f19, 1, fld::FitLeft(F(satz38, K38, 30), 8));
    if (!Leer(F(satz47, P47, 147))) {
      f19 = fld::BlankField(P47, 19);
      fld::OverwriteAt(f19, 1, F(satz47, P47, 147));
      fld::OverwriteAt(f19, 9, F(satz47, P47, 148));
    }
    P(satz47, P47, 19, f19);
  }
  ULONG isn = 0;
  ULONG st = DbsInsert(a, WORK, satz47, isn, 0, static_cast<long>(referenz));
  if (st != 0 && st != 42 && st != 44) {
    Meldung(fld::CharAt(F(satz47, P47, 1), 1) == K(5) ? "F453006" : "F000033");
    return 1;
  }
  if (fld::CharAt(F(satz47, P47, 1), 1) == K(5)) return 0;
  if (!Leer(M(661, 1)) && M(280, 1) != "G" && !Leer(F(satz47, P47, 52))) {
    SCString pos = F(satz47, P47, 10) + F(satz47, P47, 11) + F(satz47, P47, 12) + F(satz47, P47, 8);
    kandidatenNeu.push_back({bildeKandidatenschluessel().str(), pos.str()});
  }
  if (textModus == 2 && F(satz47, P47, 10) != letzteAuftragsnummer) {
    if (sammleVortexte() == 1) return 1;
  }
  letzteAuftragsnummer = F(satz47, P47, 10);
  letztePosition = F(satz47, P47, 11);
  return 0;
}

long SCDLVTRF::sammleVortexte() {
  long a = static_cast<long>(appl);
  SCString kopie = satz47;
  ULONG isn = scanIsn;
  SCString auftrag = F(satz47, P47, 10), position = F(satz47, P47, 11);
  letztePosition = fld::BlankField(P47, 11);
  SCString z = satz47;
  P(z, P47, 11, fld::BlankField(P47, 11));
  P(z, P47, 12, fld::BlankField(P47, 12));
  ULONG st = DbsSelect(a, P47, 0, 1, z);
  long zustand = 0;
  if (st != dbs::kNotFound) {
    if (st != 0 && st != dbs::kNextDelivered) {
      SysFehler(static_cast<long>(st));
      return 1;
    }
    for (;;) {
      if (fld::CharAt(F(z, P47, 9), 1) != bukennzZeichen || F(z, P47, 10) != auftrag || F(z, P47, 11) >= position)
        break;
      char art = fld::CharAt(F(z, P47, 1), 1);
      if (art != K(4) && art != K(5)) letztePosition = F(z, P47, 11);
      if (art == K(5) && fld::CharAt(F(z, P47, 45), 1) == K(13) && F(z, P47, 11) != letztePosition &&
          Leer(F(z, P47, 2))) {
        ULONG neu = 0;
        DbsInsert(a, WORK, z, neu);
      }
      st = DbsFetchNext(a, P47, 0, 1, z);
      if (st == dbs::kEndOfIndex) break;
      if (st != 0 && st != dbs::kOutsideRange) {
        SysFehler(static_cast<long>(st));
        return 1;
      }
    }
  }
  satz47 = kopie;
  scanIsn = isn;
  SCString wieder = satz47;
  st = DbsSelectISN(a, P47, 0, scanIndex, wieder, scanIsn);
  if (st != 0) {
    SysFehler(static_cast<long>(st));
    zustand = 1;
  }
  return zustand;
}

SCString SCDLVTRF::bildeKandidatenschluessel() {
  double f34 = fld::FieldNumber(satz23, D23, 34);
  double menge = fld::FieldNumber(satz23, D23, 24) * (f34 == 0 ? 1 : f34);
  SCString q = Formatiere(menge, DDf(D23, 24), DDl(D23, 24));
  return fld::FitLeft(F(satz47, P47, 13), DDl(T6, 3)) + fld::FitLeft(F(satz47, P47, 52), DDl(L24, 4)) +
         fld::FitLeft(F(satz47, P47, 54), 8) + q;
}

void SCDLVTRF::baueKandidatenTabelle() {
  std::stable_sort(kandidatenNeu.begin(), kandidatenNeu.end(),
                   [](const Kandidat& x, const Kandidat& y) { return x.schluessel < y.schluessel; });
  kandidatenTabelle.delete_all_rows();
  for (const Kandidat& k : kandidatenNeu) {
    long r = kandidatenTabelle.insert_row(-1);
    kandidatenTabelle.row(r).set_data(0, SCString(k.schluessel));
    kandidatenTabelle.row(r).set_data(1, SCString(k.position));
    kandidatenTabelle.row(r).set_data(2, " ");
  }
  kandidatenAnzahl = kandidatenTabelle.row_count();
  kandidatenNeu.clear();
}

void SCDLVTRF::merkeKomplettauftrag(long pass, bool komplett, const SCString& auftrag) {
  if (pass == 2 || !komplett || komplettAuftraege.size() >= 500) return;
  for (const SCString& x : komplettAuftraege)
    if (x == auftrag) return;
  komplettAuftraege.push_back(auftrag);
}

long SCDLVTRF::pruefePositionsauswahl(long pass) {
  long a = static_cast<long>(appl);
  char modus = M(661, 1)[0];
  if (pass == 0 && modus > '2' && modus <= '4') komplettAuftraege.clear();
  char k[6] = {' ', fld::CharAt(bukennzKopie, 11), fld::CharAt(bukennzKopie, 12), fld::CharAt(bukennzKopie, 13),
               fld::CharAt(bukennzKopie, 14), fld::CharAt(bukennzKopie, 15)};
  if (modus < '1' || modus > '4') return 0;
  if (pass == 1) {
    if (fld::CharAt(F(satz6, T6, 1), 1) == 'P' || modus > '2') return 0;
    if (F(satz24, L24, 3) != F(satz23, D23, 7) || F(satz24, L24, 4) != F(satz23, D23, 8)) {
      satz24 = fld::BlankRecord(L24);
      P(satz24, L24, 3, F(satz23, D23, 7));
      P(satz24, L24, 4, F(satz23, D23, 8));
      SCString kopie = satz24;
      if (DbsSelect(a, L24, 0, 1, satz24) != 0) satz24 = kopie;
    }
    double bestand = fld::FieldNumber(satz24, L24, 8);
    bool komplett = fld::CharAt(fld::TrimBlanks(F(satz38, K38, 7)), 1) == K(21) && !Leer(F(satz38, K38, 7));
    SCString auftrag = F(satz23, D23, 11);
    if (modus == '1') {
      if (bestand > 0) return 0;
    } else {
      double f34 = fld::FieldNumber(satz23, D23, 34);
      double bedarf = fld::FieldNumber(satz23, D23, 24) * (f34 == 0 ? 1 : f34);
      if (bestand >= bedarf) return 0;
    }
    merkeKomplettauftrag(1, komplett, auftrag);
    return 1;
  }
  long lTeil = DDl(T6, 3), lPlatz = DDl(L24, 4), lMenge = DDl(D23, 24), lAuftrag = DDl(P47, 10);
  long lPos = DDl(P47, 11), lUpos = DDl(P47, 12);
  SCString vorTeil, vorPlatz;
  bool erste = true, erschoepft = false, scanEnde = false;
  double bestand = 0, rest = 0, summe[5] = {0, 0, 0, 0, 0};
  SCString lokal;
  SCString schwellen[5] = {"", fld::MidPadded(restKopie, 72, 2), fld::MidPadded(restKopie, 76, 2),
                           fld::MidPadded(restKopie, 78, 2), fld::MidPadded(restKopie, 80, 2)};
  for (long g = 0; g < kandidatenAnzahl; ++g) {
    GridRt& row = kandidatenTabelle.row(g);
    SCString s0 = row.get_data(0), s1 = row.get_data(1);
    SCString teil = fld::MidPadded(s0, 1, lTeil), platz = fld::MidPadded(s0, 1 + lTeil, lPlatz);
    SCString datum = fld::MidPadded(s0, 1 + lTeil + lPlatz, 8);
    double bedarf = VAL(fld::MidPadded(s0, 9 + lTeil + lPlatz, lMenge));
    SCString auftrag = fld::MidPadded(s1, 1, lAuftrag);
    bool komplett = fld::CharAt(s1, lAuftrag + lPos + lUpos + 1) == K(21);
    if (erste || teil != vorTeil || platz != vorPlatz) {
      erste = false;
      vorTeil = teil;
      vorPlatz = platz;
      satz24 = fld::BlankRecord(L24);
      P(satz24, L24, 3, teil);
      P(satz24, L24, 4, platz);
      if (DbsSelect(a, L24, 0, 1, satz24) != 0) {
        interaktion.sMeldung = "F000137";
        interaktion.sPar1 = fld::PadAtLeast(fld::TrimBlanksRight(teil) + "@", 20);
        interaktion.sPar2 = fld::PadAtLeast(fld::TrimBlanksRight(platz) + "@", 20);
        SvcConfirmBox(interaktion);
        interaktion.sPar1 = SPACE(20);
        interaktion.sPar2 = SPACE(20);
        return -1;
      }
      bestand = rest = fld::FieldNumber(satz24, L24, 8);
      for (double& x : summe) x = 0;
      erschoepft = scanEnde = false;
      if (modus >= '3') {
        lokal = fld::BlankRecord(D23);
        P(lokal, D23, 7, teil);
        P(lokal, D23, 8, platz);
        ULONG st = DbsSelect(a, D23, 0, 1, lokal);
        if (st == dbs::kNotFound)
          scanEnde = true;
        else if (st != 0 && st != dbs::kNextDelivered) {
          SysFehler(static_cast<long>(st));
          return -1;
        }
      }
    }
    bool markieren = false;
    if (modus <= '2') {
      if (erschoepft) {
        markieren = true;
      } else if (modus == '1') {
        if (rest <= 0) markieren = erschoepft = true;
      } else if (bedarf > rest) {
        markieren = erschoepft = true;
      } else {
        rest -= bedarf;
      }
    } else {
      while (!scanEnde) {
        if (fld::CharAt(F(lokal, D23, 1), 1) != ' ' || F(lokal, D23, 7) != teil || F(lokal, D23, 8) != platz) {
          scanEnde = true;
          break;
        }
        if (LEFT(F(lokal, D23, 31), 8) > datum) break;
        char art = fld::CharAt(F(lokal, D23, 9), 1);
        bool k15 = art == k[1] || art == k[5];
        double menge = fld::FieldNumber(lokal, D23, (k15 && M(662, 1) == "1") ? 24 : 23);
        bool zaehlen = true;
        if (k15 && M(663, 1) == "1") {
          SCString pos = fld::BlankRecord(P47);
          P(pos, P47, 9, F(lokal, D23, 9));
          P(pos, P47, 10, F(lokal, D23, 11));
          P(pos, P47, 11, F(lokal, D23, 12));
          P(pos, P47, 12, F(lokal, D23, 40));
          if (DbsSelect(a, P47, 0, 1, pos) == 0 && F(pos, P47, 26) != "1") zaehlen = false;
        }
        double f34 = fld::FieldNumber(lokal, D23, 34);
        menge *= f34 == 0 ? 1 : f34;
        if (menge <= 0) zaehlen = false;
        if (zaehlen) {
          for (int i = 1; i <= 4; ++i) {
            if (art != k[i]) continue;
            if (fld::FitLeft(F(lokal, D23, 2), 2) < schwellen[i]) continue;
            summe[i] += menge;
          }
        }
        ULONG st = DbsFetchNext(a, D23, 0, 1, lokal);
        if (st == dbs::kEndOfIndex) {
          scanEnde = true;
          break;
        }
        if (st != 0 && st != dbs::kOutsideRange) {
          SysFehler(static_cast<long>(st));
          return -1;
        }
      }
      double projiziert = bestand + summe[2] + summe[3] - summe[1] - summe[4];
      markieren = modus == '3' ? projiziert <= 0 : projiziert < 0;
    }
    if (markieren) {
      merkeKomplettauftrag(pass, komplett, auftrag);
      row.set_data(2, "1");
    }
  }
  return 0;
}

void SCDLVTRF::markiereKomplettauftraege() {
  if (komplettAuftraege.empty()) return;
  long l = DDl(P47, 10);
  std::vector<std::string> liste;
  for (const SCString& x : komplettAuftraege) liste.push_back(fld::FitLeft(x, l).str());
  std::sort(liste.begin(), liste.end());
  for (long g = 0; g < kandidatenAnzahl; ++g) {
    GridRt& row = kandidatenTabelle.row(g);
    std::string auftrag = fld::MidPadded(row.get_data(1), 1, l).str();
    if (std::binary_search(liste.begin(), liste.end(), auftrag)) row.set_data(2, "1");
  }
}

void SCDLVTRF::bildeMarkierungsIndex() {
  markiertePositionen.clear();
  long l = DDl(P47, 10) + DDl(P47, 11);
  for (long g = 0; g < kandidatenAnzahl; ++g) {
    const GridRt& row = kandidatenTabelle.row(g);
    if (row.get_data(2) == "1") markiertePositionen.push_back(fld::MidPadded(row.get_data(1), 1, l).str());
  }
  std::sort(markiertePositionen.begin(), markiertePositionen.end());
}

long SCDLVTRF::ueberspringeMarkiertePositionen() {
  if (markiertePositionen.empty()) return 0;
  for (;;) {
    std::string schl = (F(satz47, P47, 10) + F(satz47, P47, 11)).str();
    if (!std::binary_search(markiertePositionen.begin(), markiertePositionen.end(), schl)) return 0;
    ULONG st = DbsFetchNext(static_cast<long>(appl), WORK, 0, 1, satz47);
    if (st == dbs::kEndOfIndex) return 1;
    if (st != 0 && st != dbs::kOutsideRange) {
      SysFehler(static_cast<long>(st));
      return -1;
    }
  }
}
