// Start of a run from the selection mask and the scan over the sales-order
// positions (record type 47) in the order of the chosen index, one pass per
// line kind when the index holds the line kind; each fetched line goes
// through pruefeAuftragsposition, which stops the pass outside the key
// range, takes the line into the work table, releases a line of a part
// excluded from the list at once, or skips it.
#include <algorithm>

#include "dlvtrf.h"
#include "frame/fields.h"
#include "runlib/dd.h"
#include "runlib/mil.h"

namespace fld = frame::fields;

namespace {
constexpr long P47 = rtype::POSITION;
constexpr long D23 = rtype::DISPOSATZ;
constexpr long T6 = rtype::TEILESTAMM;
constexpr long K38 = rtype::AUFTRAGSKOPF;
constexpr long C41 = rtype::KUNDE;
}  // namespace

void SCDLVTRF::starteLauf() {
  long a = static_cast<long>(appl);
  if (M(647, 1) == "1" && M(179, 1) == "1") {
    Meldung("F453008");
    return;
  }
  scanIndex = static_cast<long>(VAL(M(528, 2)));
  if (scanIndex < 1) scanIndex = 1;
  if (scanIndex > AnzahlIndizes47()) {
    Meldung("F453004");
    return;
  }
  textModus = static_cast<long>(VAL(M(534, 1)));
  IndexFelder(scanIndex, indexFelder);
  einPass = 1;
  for (int i = 0; i < 6 && indexFelder[i]; ++i)
    if (indexFelder[i] == 1) einPass = 0;
  pruefeSortierung();
  for (int i = 1; i <= 4; ++i) sortStufe[i] = static_cast<long>(VAL(M(529 + i, 1)));
  waehleLayout();
  probelauf = M(177, 1) == "0" ? 0 : 1;
  bildeListenkopf();
  if (!probelauf && GV_print.Get() == 0) {
    MilTogglePrintState(a, 1);
    GV_print = 1;
  }
  mengenWahl = static_cast<long>(VAL(M(178, 1)));
  mengenFeld = 24;
  DbsDropTmpIndex(a);
  tempIndexAktiv = 0;
  restExemplare = exemplare = 1;
  zeilenZaehler = belegZaehler = 0;
  gruppenWert = zweitWert = 0;
  for (double& s : mengenSumme) s = 0;
  letzterKopfSchluessel = "";
  eigeneLieferadresse = 0;
  benutzerAbbruch = 0;
  SetM(175, SCString(RIGHT(fld::MidPadded(parameterSatz, 42, 1), 1)));
  SetM(176, SCString(RIGHT(fld::MidPadded(parameterSatz, 43, 1), 1)));
  if (bereiteLaufVor() != 0) beendeProgramm();
  tempIndexAktiv = 1;
  komplettAuftraege.clear();
  if (durchsuchePositionen(K(1)) == 0 && !einPass) durchsuchePositionen(K(2));
  GV_mostfeld = 0;
  GV_mostpp = 2;
  baueKandidatenTabelle();
  if (pruefePositionsauswahl(0) == -1) {
    durchlaufeArbeitstabelle();
    return;
  }
  markiereKomplettauftraege();
  if (!komplettAuftraege.empty() && pruefePositionsauswahl(2) == -1) {
    durchlaufeArbeitstabelle();
    return;
  }
  bildeMarkierungsIndex();
  durchlaufeArbeitstabelle();
}

// One pass of the scan; 0 when it ended normally (end of table, key range).
long SCDLVTRF::durchsuchePositionen(char art) {
  long a = static_cast<long>(appl);
  passArt = art;
  letzteAuftragsnummer = fld::BlankField(P47, 10);
  letztePosition = fld::BlankField(P47, 11);
  satz38 = fld::BlankRecord(K38);
  satz47 = fld::BlankRecord(P47);
  P(satz47, P47, 9, SCString(bukennzZeichen));
  P(satz47, P47, 1, SCString(art));
  P(satz47, P47, 10, M(1, DDl(P47, 10)));
  P(satz47, P47, 13, M(282, DDl(P47, 13)));
  P(satz47, P47, 14, M(55, DDl(P47, 14)));
  P(satz47, P47, 52, M(71, std::min(DDl(P47, 52), 3L)));
  P(satz47, P47, 53, M(160, DDl(P47, 53, 1)));
  ULONG st = DbsSelect(a, P47, 0, scanIndex, satz47, scanIsn);
  if (st == dbs::kNotFound) return 1;
  if (st != 0 && st != dbs::kNextDelivered) {
    SysFehler(static_cast<long>(st));
    beendeProgramm();
  }
  for (;;) {
    long zustand = pruefeAuftragsposition();
    if (zustand == 3) return 0;
    if (zustand == 2) throw ZurueckZurMaske{};
    if (zustand == 1) beendeProgramm();
    st = DbsFetchNext(a, P47, 0, scanIndex, satz47, scanIsn);
    if (st == dbs::kEndOfIndex) return 0;
    if (st != 0 && st != dbs::kOutsideRange) {
      SysFehler(static_cast<long>(st));
      beendeProgramm();
    }
  }
}

long SCDLVTRF::pruefeBereich(long feld, long vonPos, long bisPos) {
  long l = DDl(P47, feld, 1);
  if (feld == 52) l = std::min(l, 3L);
  if (feld == 3) l = std::min(l, 2L);
  SCString v = fld::FitLeft(F(satz47, P47, feld), l);
  return (M(vonPos, l) <= v && v <= M(bisPos, l)) ? 1 : 0;
}

long SCDLVTRF::PositionsFehler(const char* key, const SCString& par, ULONG st, bool ohneSys1032) {
  Meldung(key, par);
  if (!(ohneSys1032 && (st == dbs::kNextDelivered || st == dbs::kNotFound))) SysFehler(static_cast<long>(st));
  return 1;
}

long SCDLVTRF::pruefeAuftragsposition() {
  long a = static_cast<long>(appl);
  // 1. Cancel test.
  abbruchAnfrage.appl = a;
  SvcCancelBox(abbruchAnfrage);
  if (abbruchAnfrage.lAbbruch) {
    EAInteraction q;
    q.appl = a;
    q.sMeldung = "Q000015";
    q.lTyp = 1;
    q.lDefault = 2;
    if (SvcMessageBox(q, 0) == 1) return 2;
  }
  // 2. Stop test over the key fields of the scan index.
  for (int i = 0; i < 6 && indexFelder[i]; ++i) {
    long f = indexFelder[i];
    if (f == 1) {
      if (fld::CharAt(F(satz47, P47, 1), 1) != passArt) return 3;
      continue;
    }
    if (f == 9) {
      if (fld::CharAt(F(satz47, P47, 9), 1) != bukennzZeichen) return 3;
      continue;
    }
    if (f == 2) {
      if (!Leer(F(satz47, P47, 2))) return 3;
      continue;
    }
    long von = 0, bis = 0;
    switch (f) {
      case 10: von = 1; bis = 8; break;
      case 14: von = 55; bis = 63; break;
      case 52: von = 71; bis = 74; break;
      case 53: von = 160; bis = 212; break;
      case 13: von = 282; bis = 307; break;
      default: break;
    }
    if (!von) break;
    long l = DDl(P47, f, 1);
    if (f == 52) l = std::min(l, 3L);
    SCString v = fld::FitLeft(F(satz47, P47, f), l);
    if (v < M(von, l) || v > M(bis, l)) return 3;
    if (v == M(bis, l)) continue;
    break;
  }
  char art = fld::CharAt(F(satz47, P47, 1), 1);
  // 3. Text-mode bookkeeping.
  if (art != K(4) && art != K(5)) {
    if (textModus == 1) {
      letzteAuftragsnummer = fld::BlankField(P47, 10);
      letztePosition = fld::BlankField(P47, 11);
    } else if (textModus == 2) {
      if (F(satz47, P47, 10) == letzteAuftragsnummer) {
        letztePosition = F(satz47, P47, 11);
      } else {
        letzteAuftragsnummer = fld::BlankField(P47, 10);
        letztePosition = fld::BlankField(P47, 11);
      }
    }
  }
  // 4. Company key.
  if (fld::CharAt(F(satz47, P47, 9), 1) != bukennzZeichen) return 0;
  // 5. Text lines.
  if (textModus >= 1 && art == K(5)) {
    if (fld::CharAt(F(satz47, P47, 45), 1) != K(13)) return 0;
    if (F(satz47, P47, 10) != letzteAuftragsnummer) return 0;
    if (F(satz47, P47, 11) == letztePosition) return 0;
    if (!Leer(F(satz47, P47, 2))) return 0;
    if (fld::TrimBlanks(F(satz47, P47, 8)) == SCString(K(23)) && M(280, 1) != "G") return 0;
    return uebernehmeInArbeitstabelle();
  }
  // 6. Full filter.
  if (einPass) {
    if (art != K(1) && art != K(2)) return 0;
  } else if (art != passArt) {
    return 0;
  }
  if (!pruefeBereich(10, 1, 8)) return 0;
  if (M(279, 1)[0] == fld::CharAt(abfrtabKopie, 1) && F(satz47, P47, 26) != "1") return 0;
  bool komplettArt = fld::TrimBlanks(F(satz47, P47, 8)) == SCString(K(23));
  if (komplettArt && M(280, 1) != "G") return 0;
  if (hatFeld47_103 && prodKenn && M(530, 2) == "16") {
    SCString w = F(satz47, P47, 103);
    for (const SCString& x : pkNoListe)
      if (x == w) return 0;
  }
  if (!pruefeBereich(14, 55, 63) || !pruefeBereich(52, 71, 74) || !pruefeBereich(53, 160, 212) ||
      !pruefeBereich(3, 77, 79) || !pruefeBereich(13, 282, 307))
    return 0;
  if (!Leer(F(satz47, P47, 2))) return 0;
  SCString f46 = F(satz47, P47, 46);
  if (art == K(1) && f46 == "0") return 0;
  if (art == K(2) && f46 == "1") return 0;
  SCString f4 = F(satz47, P47, 4);
  if (fld::CharAt(f4, 2) == 'M' || fld::CharAt(f4, 3) == 'M') return 0;
  if (fld::CharAt(f4, 4) == '1' && M(109, 1)[0] == fld::CharAt(abfrtabKopie, 2)) return 0;
  // Dispo record.
  SCString dkey = fld::BlankRecord(D23);
  P(dkey, D23, 9, F(satz47, P47, 9));
  P(dkey, D23, 11, F(satz47, P47, 10));
  P(dkey, D23, 12, F(satz47, P47, 11));
  P(dkey, D23, 40, F(satz47, P47, 12));
  bool gleich = F(satz23, D23, 9) == F(dkey, D23, 9) && F(satz23, D23, 11) == F(dkey, D23, 11) &&
               F(satz23, D23, 12) == F(dkey, D23, 12) && F(satz23, D23, 40) == F(dkey, D23, 40);
  if (!gleich) {
    satz23 = dkey;
    ULONG st = DbsSelect(a, D23, 0, 4, satz23);
    if (st != 0) {
      satz23 = dkey;
      return PositionsFehler("F000151",
                             fld::TrimBlanks(F(satz47, P47, 10)) + "/" + fld::TrimBlanks(F(satz47, P47, 11)), st,
                             false);
    }
  }
  SCString datum = LEFT(F(satz23, D23, 31), 8);
  if (datum < M(81, 8) || datum > M(95, 8)) return 0;
  if (hatDispo75) {
    long l = std::min(DDl(D23, 75), 2L);
    SCString v = fld::FitLeft(F(satz23, D23, 75), l);
    if (v < M(604, l) || v > M(606, l)) return 0;
  }
  double menge = fld::FieldNumber(satz23, D23, 24);
  if (F(satz6, T6, 3) != F(satz47, P47, 13)) {
    satz6 = fld::BlankRecord(T6);
    P(satz6, T6, 3, F(satz47, P47, 13));
    ULONG st = DbsSelect(a, T6, 0, 1, satz6);
    if (st != 0) {
      satz6 = fld::BlankRecord(T6);
      return PositionsFehler("F000052", fld::TrimBlanksRight(F(satz47, P47, 13)), st, false);
    }
  }
  bool zuordnungsTeil = F(satz6, T6, 87) == "1";
  if (zuLiefMng == 2 && zuordnungsTeil) menge = fld::FieldNumber(satz23, D23, 23);
  if (mengenWahl == 2 && menge != 0) return 0;
  if (mengenWahl != 1 && mengenWahl != 2 && menge == 0) return 0;
  if (M(647, 1) == "1" && zuordnungsTeil && zuordnungDeckt() == 0) return 0;
  if (F(satz38, K38, 1) != F(satz47, P47, 10)) {
    satz38 = fld::BlankRecord(K38);
    P(satz38, K38, 1, F(satz47, P47, 10));
    ULONG st = DbsSelect(a, K38, 0, 1, satz38);
    if (st != 0) {
      satz38 = fld::BlankRecord(K38);
      return PositionsFehler("F576004", F(satz47, P47, 10), st, true);
    }
  }
  {
    long l = std::min(DDl(K38, 14), 20L);
    SCString v = fld::FitLeft(F(satz38, K38, 14), l);
    if (v < M(15, l) || v > M(35, l)) return 0;
  }
  // Recipient filter.
  SCString empf = M(648, DDl(P47, 14));
  if (!Leer(empf)) {
    SCString adr = M(656, 5);
    if (!Leer(F(satz47, P47, 147))) {
      if (F(satz47, P47, 147) != fld::FitLeft(empf, DDl(P47, 147, 1))) return 0;
      if (!Leer(adr) && fld::TrimBlanks(F(satz47, P47, 148)) != fld::TrimBlanks(adr)) return 0;
    } else if (!Leer(F(satz38, K38, 31))) {
      if (F(satz38, K38, 31) != fld::FitLeft(empf, DDl(K38, 31))) return 0;
      if (!Leer(adr) && fld::TrimBlanks(F(satz38, K38, 32)) != fld::TrimBlanks(adr)) return 0;
    } else {
      if (!Leer(adr)) return 0;
      if (F(satz38, K38, 13) != fld::FitLeft(empf, DDl(K38, 13))) return 0;
    }
  }
  if (!Leer(M(280, 1)) && fld::TrimBlanks(F(satz38, K38, 7)) != M(280, 1)) return 0;
  if (!Leer(M(281, 1)) && fld::TrimBlanks(F(satz38, K38, 8)) != M(281, 1)) return 0;
  if (!Leer(F(satz38, K38, 2))) return 0;
  auto teilBereich = [&](long f, long von, long bis, long platz) {
    long l = std::min(DDl(T6, f), platz);
    SCString v = fld::FitLeft(F(satz6, T6, f), l);
    return M(von, l) <= v && v <= M(bis, l);
  };
  if (!teilBereich(7, 332, 362, 30) || !teilBereich(5, 542, 562, 20) || !teilBereich(10, 621, 622, 1) ||
      !teilBereich(11, 623, 627, 4))
    return 0;
  // Parts excluded from the list: released at once outside a trial run.
  if (nolistPos != 0 && nolistLen > 0 && nolistLen <= 10 && !nolistWert.IsEmpty() &&
      fld::MidPadded(satz6, nolistPos, nolistLen) == fld::FitLeft(nolistWert, nolistLen)) {
    if (probelauf) return 0;
    SCString zeile = satz47;
    ULONG st = DbsLockSelected(a, P47, 1, scanIndex, zeile, scanIsn);
    if (st >= 640 && st <= 767) return 0;  // held by another application: skipped
    if (st != 0) {
      SysFehler(static_cast<long>(st));
      return 1;
    }
    satz47 = zeile;
    positionsIsn = scanIsn;
    zugeordneteMenge = "";
    gibZeileFrei();
    if (freigabeFehler) return 1;
    DbsSelectISN(a, P47, 0, scanIndex, zeile, scanIsn);  // the scan goes on after the line
    return 0;
  }
  // Customer.
  if (LEFT(F(satz41, C41, 3), 8) != LEFT(F(satz47, P47, 14), 8)) {
    satz41 = fld::BlankRecord(C41);
    P(satz41, C41, 3, F(satz47, P47, 14));
    ULONG st = DbsSelect(a, C41, 0, 1, satz41);
    if (st != 0) {
      satz41 = fld::BlankRecord(C41);
      return PositionsFehler("F000227", fld::TrimBlanksRight(F(satz47, P47, 14)), st, false);
    }
  }
  SCString k1 = F(satz41, C41, 1);
  if (!Leer(k1) && k1 != "L") return 0;
  if (VAL(F(satz41, C41, 34)) == 1) return 0;
  {
    long l = std::min(DDl(C41, 85, 1), 2L);
    SCString v = fld::FitLeft(F(satz41, C41, 85), l);
    if (v < M(460, l) || v > M(462, l)) return 0;
  }
  long kopien = static_cast<long>(VAL(F(satz38, K38, 63)));
  if (kopien == 0) return 0;
  restExemplare = probelauf ? 1 : std::max(restExemplare, kopien);
  exemplare = restExemplare;
  long r = pruefePositionsauswahl(1);
  if (r == 1 || r == -1) return 0;
  return uebernehmeInArbeitstabelle();
}
