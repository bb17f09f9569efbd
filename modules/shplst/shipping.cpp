// Shipping stock places of the shipping list: finding the shipping place of
// a position and what it already covers, the check of a preset place, the
// source stock search, the move to the shipping place through STKPST with the
// stock mark "VLP" + list number, the position-group check, the list number
// and the release of marks. The run-wide booking tables keep a stock record
// from being counted twice by the positions of one run; they are looked up by
// record number (and position), never walked.
#include "hooks/stkpst_start.h"
#include "modutil/index.h"
#include "runlib/appl.h"
#include "runlib/ini.h"
#include "shplst.h"

using namespace frame::fields;

namespace {

constexpr size_t kEntnahmen = 5000;
constexpr size_t kGruppen = 5000;
constexpr size_t kGesichert = 10000;
constexpr size_t kErgebnisse = 1000;

const char* kStartString = "3193:/StartBV=311-4  /StartDialog=PGM139_4";

bool zustandOk(ULONG st) { return st == dbs::kOk || st == 10 || st == 18; }

}  // namespace

void SCSHPLST::tabelleVoll(long& schalter) {
  if (schalter) return;
  Interaktion.sMeldung = "F451010";
  SvcConfirmBox(Interaktion);
  schalter = 1;
}

bool SCSHPLST::merkmalPasst(const SCString& platz) const {
  SCString wert;
  IniQueryValue("LPCV", "VersandLP-Merkmal", wert);
  if (TrimBlanks(wert) != "1" || !HasField(84, 38)) return true;
  bool beide = FieldChar1IfDefined(Teil, 6, 52) == '1' && FieldChar1IfDefined(Teil, 6, 53) == '1';
  return beide ? !IsBlank(FieldText(platz, 84, 38)) : IsBlank(FieldText(platz, 84, 38));
}

double SCSHPLST::umrechnen(double menge, const SCString& einheit, const SCString& bestandEinheit) const {
  if (UCASE(TrimBlanks(bestandEinheit)) == UCASE(TrimBlanks(einheit))) return menge;
  SCString u = BlankRecord(25);
  PutField(u, 25, 1, UCASE(FieldText(Dispo, 23, 35)));
  PutField(u, 25, 2, UCASE(bestandEinheit));
  PutField(u, 25, 3, FieldText(Dispo, 23, 7));
  if (DbsSelect(static_cast<long>(appl), 25, 0, 1, u) != dbs::kOk) return menge;
  double nenner = FieldNumber(u, 25, 5);
  double faktor = FieldNumber(Dispo, 23, 34);
  return menge * (FieldNumber(u, 25, 4) / (nenner == 0 ? 1 : nenner)) / (faktor == 0 ? 1 : faktor);
}

// I less what earlier positions of the run took from stock record isn; what
// a successful group pass booked for the current position is offered to it
// again outside a group pass. eintrag: the VLPEntnahmen entry, -1 none.
double SCSHPLST::fruehereEntnahmen(unsigned long isn, double menge, long& eintrag) const {
  eintrag = -1;
  auto it = VLPEntnahmeIndex.find(isn);
  if (it == VLPEntnahmeIndex.end()) return menge;
  eintrag = it->second;
  return menge - VLPEntnahmen[static_cast<size_t>(eintrag)].menge + eigeneGruppenmenge(eintrag);
}

// Outside a group pass: what the successful group pass of the current
// position booked on entry e and the position has not taken yet.
double SCSHPLST::eigeneGruppenmenge(long eintrag) const {
  if (VLPGruppenlauf != 0 || FieldChar1IfDefined(Position, 47, 1) != CharAt(Rest, 2)) return 0;
  auto g = VLPGesichertIndex.find({PositionIsn, eintrag});
  return g == VLPGesichertIndex.end() ? 0 : g->second;
}

// Books h on stock record isn. False when the table is full: the quantity
// must then not be taken (a full table refuses further moves). What the
// position's own group pass booked already is taken from that booking, not
// booked a second time.
bool SCSHPLST::buchen(unsigned long isn, long eintrag, double h) {
  if (eintrag < 0) {
    if (VLPEntnahmen.size() >= kEntnahmen) {
      tabelleVoll(EntnahmenVoll);
      return false;
    }
    eintrag = static_cast<long>(VLPEntnahmen.size());
    VLPEntnahmen.push_back({isn, 0});
    VLPEntnahmeIndex.emplace(isn, eintrag);
  } else if (double eigen = eigeneGruppenmenge(eintrag); eigen > 0) {
    double verbraucht = h < eigen ? h : eigen;
    VLPGesichertIndex[{PositionIsn, eintrag}] = eigen - verbraucht;
    h -= verbraucht;
  }
  VLPEntnahmen[static_cast<size_t>(eintrag)].menge += h;
  if (VLPGruppenlauf == 1) {
    if (VLPGruppenEntnahmen.size() >= kGruppen) tabelleVoll(GruppenVoll);
    else VLPGruppenEntnahmen.push_back({PositionIsn, eintrag, h});
  }
  return true;
}

// ---------------------------------------------------------------- shipping place of a position

long SCSHPLST::ermittleVersandLP(long flag) {
  const long a = static_cast<long>(appl);
  if (flag == 0 && M(4, 1) == "2") {
    VLPRestmenge = VLPGesamtmenge;
    VLPZeile = VLPZeileSicherung;
    return 0;
  }
  const SCString wert75 = FieldText(Kopf, 38, 75);
  if (IsBlank(wert75)) return 1;
  const SCString lager = FitLeft(FieldText(Dispo, 23, 8), DDl(84, 1));
  const SCString vorgabe = M(609, DDl(84, 2));
  const bool mitVorgabe = !IsBlank(vorgabe);
  const bool hat37 = HasField(84, 37);
  auto fehler = [&](ULONG st) {
    systemFehler(static_cast<long>(st));
    return 3L;
  };
  SCString p = BlankRecord(84);
  bool gefunden = false;
  // Pass 1: places of the header value.
  PutField(p, 84, 35, wert75);
  if (mitVorgabe) PutField(p, 84, 2, vorgabe);
  PutField(p, 84, 1, lager);
  ULONG st = DbsSelect(a, 84, 0, 7, p);
  if (st != 32) {
    if (st != dbs::kOk && st != 10) return fehler(st);
    for (;;) {
      if (FieldText(p, 84, 35) != FitLeft(wert75, DDl(84, 35))) break;
      if (mitVorgabe && (FieldText(p, 84, 2) != vorgabe || FieldText(p, 84, 1) != lager)) break;
      if (FieldText(p, 84, 1) == lager && FieldText(p, 84, 10) == " " && FieldText(p, 84, 33) == "V" &&
          merkmalPasst(p)) {
        gefunden = true;
        break;
      }
      st = DbsFetchNext(a, 84, 0, 7, p);
      if (st == dbs::kEndOfIndex) break;
      if (!zustandOk(st)) return fehler(st);
    }
  }
  // Pass 2: places of the customer.
  if (!gefunden && hat37) {
    const SCString kunde = FitLeft(FieldText(Dispo, 23, 17), DDl(84, 37));
    p = BlankRecord(84);
    PutField(p, 84, 1, lager);
    PutField(p, 84, 37, kunde);
    st = DbsSelect(a, 84, 0, 8, p);
    if (st == 32) return 2;
    if (st != dbs::kOk && st != 10) return fehler(st);
    bool gesehen = false;
    while (FieldText(p, 84, 37) == kunde) {
      if (FieldText(p, 84, 1) == lager && FieldText(p, 84, 10) == " " && FieldText(p, 84, 33) == "V" &&
          merkmalPasst(p)) {
        gesehen = true;
        if (FieldText(p, 84, 11) == "1" && (!mitVorgabe || FieldText(p, 84, 2) == vorgabe)) {
          gefunden = true;
          break;
        }
      }
      st = DbsFetchNext(a, 84, 0, 8, p);
      if (st == dbs::kEndOfIndex) break;
      if (!zustandOk(st)) return fehler(st);
    }
    if (!gefunden && gesehen) return 4;
  }
  // Pass 3: general places of the store.
  if (!gefunden) {
    p = BlankRecord(84);
    if (mitVorgabe) PutField(p, 84, 2, vorgabe);
    PutField(p, 84, 11, "1");
    PutField(p, 84, 1, lager);
    st = DbsSelect(a, 84, 0, 2, p);
    if (st == 32) return 2;
    if (st != dbs::kOk && st != 10) return fehler(st);
    for (;;) {
      if (FieldText(p, 84, 10) != " " || FieldText(p, 84, 11) != "1" || FieldText(p, 84, 1) != lager ||
          (mitVorgabe && FieldText(p, 84, 2) != vorgabe))
        return 2;
      if (IsBlank(FieldText(p, 84, 35)) && FieldText(p, 84, 33) == "V" && merkmalPasst(p) &&
          (!hat37 || IsBlank(FieldText(p, 84, 37)))) {
        gefunden = true;
        break;
      }
      st = DbsFetchNext(a, 84, 0, 2, p);
      if (st == dbs::kEndOfIndex) return 2;
      if (!zustandOk(st)) return fehler(st);
    }
  }
  VLPLagerplatz = p;

  // Quantities recorded for the position (record 90).
  double erfasst = 0;
  SCString z = BlankRecord(90);
  PutField(z, 90, 10, FieldText(Dispo, 23, 9));
  PutField(z, 90, 11, FieldText(Dispo, 23, 11));
  PutField(z, 90, 12, FieldText(Dispo, 23, 12));
  PutField(z, 90, 13, FieldText(Dispo, 23, 40));
  st = DbsSelect(a, 90, 0, 1, z);
  if (st == dbs::kOk || st == 10) {
    const SCString einheit = UCASE(TrimBlanks(FieldText(Dispo, 23, 33)));
    double faktorDispo = FieldNumber(Dispo, 23, 34);
    if (faktorDispo == 0) faktorDispo = 1;
    while (FieldText(z, 90, 10) == FieldText(Dispo, 23, 9) && FieldText(z, 90, 11) == FieldText(Dispo, 23, 11) &&
           FieldText(z, 90, 12) == FieldText(Dispo, 23, 12) && FieldText(z, 90, 13) == FieldText(Dispo, 23, 40)) {
      if (FieldText(z, 90, 1) == " ") {
        double q = FieldNumber(z, 90, 6);
        if (q > 0) {
          if (UCASE(TrimBlanks(FieldText(z, 90, 7))) != einheit) {
            double f = FieldNumber(z, 90, 8);
            q = q * (f == 0 ? 1 : f) / faktorDispo;
          }
          erfasst += q;
        }
      }
      st = DbsFetchNext(a, 90, 0, 1, z);
      if (st != dbs::kOk && st != 18) break;
    }
  }
  VLPRestmenge -= erfasst;
  double frei = 0;
  if (VLPRestmenge < 0) {
    VLPRestmenge = 0;
  } else {
    // Free stock of the part on the shipping place (record 85).
    SCString b = BlankRecord(85);
    PutField(b, 85, 3, FieldText(p, 84, 1));
    PutField(b, 85, 4, FieldText(p, 84, 2));
    SCString null = FitRight(TrimBlanks(FmtQueryULow(DDf(85, 7))), DDl(85, 7));
    null.SetAt(null.GetLength() - 1, '1');
    PutField(b, 85, 7, null);
    ULONG isn = 0;
    st = DbsSelect(a, 85, 0, 2, b, isn);
    const SCString teil = FieldText(Dispo, 23, 7);
    while (st != dbs::kEndOfIndex && st != 32) {
      if (!zustandOk(st)) return fehler(st);
      if (FieldText(b, 85, 3) != FieldText(p, 84, 1) || FieldText(b, 85, 4) != FieldText(p, 84, 2) ||
          FieldNumber(b, 85, 7) <= 0)
        break;
      const SCString art = FieldText(b, 85, 2);
      if (FieldText(b, 85, 5) == teil && (art == " " || art == "L")) {
        double i = FieldNumber(b, 85, 7) - FieldNumber(b, 85, 9);
        if (i > 0) {
          i = umrechnen(i, FieldText(Dispo, 23, 33), FieldText(b, 85, 8));
          long e = -1;
          i = fruehereEntnahmen(isn, i, e);
          if (i > 0) {
            double h = i < VLPRestmenge ? i : VLPRestmenge;
            if (buchen(isn, e, h)) {
              VLPRestmenge -= h;
              frei += i;
            }
          }
        }
      }
      st = DbsFetchNext(a, 85, 0, 2, b, isn);
    }
  }
  const long L = DDl(6, 26);
  OverwriteAt(VLPZeile, 3, formatiert(frei + erfasst, 6, 26));
  OverwriteAt(VLPZeile, 19, formatiert(erfasst, 6, 26));
  (void)L;
  return 0;
}

// ---------------------------------------------------------------- check of a preset shipping place

long SCSHPLST::pruefeVersandLager() {
  const long a = static_cast<long>(appl);
  const long l2 = DDl(84, 2);
  const SCString vorgabe = M(609, l2);
  if (IsBlank(M(4, 1)) || IsBlank(vorgabe)) return 1;
  const long w = DDl(38, 1);
  if (Zeilenzahl > 0 || M(61, w) != M(71, w)) {
    meldung("F451011");
    return 0;
  }
  SCString k = BlankRecord(38);
  PutField(k, 38, 1, M(61, w));
  if (DbsSelect(a, 38, 0, 1, k) != dbs::kOk) return 1;
  const SCString wert75 = FieldText(k, 38, 75);
  if (IsBlank(wert75)) {
    meldung("F451011");
    return 0;
  }
  SCString lagerIni;
  IniQueryValue("SHPLST", "VRS-LagerCheck", lagerIni);
  SCString p = BlankRecord(84);
  ULONG st;
  if (IsBlank(lagerIni)) {
    // Lenient: a question for places of another header value, then a usable
    // place of this value or a free general place.
    PutField(p, 84, 2, vorgabe);
    st = DbsSelect(a, 84, 0, 9, p);
    bool weiter = true;
    if (st != 32 && st != dbs::kOk && st != 10) {
      systemFehler(static_cast<long>(st));
    } else if (st != 32) {
      while (FieldText(p, 84, 2) == vorgabe) {
        if (FieldText(p, 84, 10) == " " && FieldText(p, 84, 33) == "V" && FieldText(p, 84, 35) != wert75) {
          Interaktion.sPar1 = TrimBlanks(FieldText(p, 84, 1)) + "@";
          Interaktion.sPar2 = TrimBlanks(FieldText(p, 84, 35)) + "@";
          Interaktion.Modus(0) = 1;
          Interaktion.Modus(1) = 2;
          Interaktion.Modus(2) = 0;
          Interaktion.sMeldung = "Q451001";
          long antwort = SvcMessageBox(Interaktion, 0);
          Interaktion.Modus(0) = Interaktion.Modus(1) = 0;
          if (antwort != 1) return 0;
          break;
        }
        st = DbsFetchNext(a, 84, 0, 9, p);
        if (st == dbs::kEndOfIndex) break;
        if (!zustandOk(st)) {
          systemFehler(static_cast<long>(st));
          weiter = false;
          break;
        }
      }
    }
    auto suche = [&](const SCString& wert, bool frei) -> long {
      SCString q = BlankRecord(84);
      PutField(q, 84, 35, wert);
      PutField(q, 84, 2, vorgabe);
      ULONG s = DbsSelect(a, 84, 0, 7, q);
      if (s == 32) return 0;
      if (s != dbs::kOk && s != 10) {
        systemFehler(static_cast<long>(s));
        return -1;
      }
      while (FieldText(q, 84, 35) == FitLeft(wert, DDl(84, 35)) && FieldText(q, 84, 2) == vorgabe) {
        if (FieldText(q, 84, 10) == " " && FieldText(q, 84, 33) == "V" && (!frei || FieldText(q, 84, 11) == "1"))
          return 1;
        s = DbsFetchNext(a, 84, 0, 7, q);
        if (s == dbs::kEndOfIndex) return 0;
        if (!zustandOk(s)) {
          systemFehler(static_cast<long>(s));
          return -1;
        }
      }
      return 0;
    };
    if (weiter) {
      long r = suche(wert75, false);
      if (r == 1) return 1;
      if (r == 0 && suche(SCString(), true) == 1) return 1;
    }
    meldung("F451012", TrimBlanks(vorgabe), TrimBlanks(wert75));
    return 0;
  }
  // Strict: the place of the configured store.
  const SCString s = FitRight(TrimBlanks(lagerIni), DDl(24, 4));
  PutField(p, 84, 1, s);
  PutField(p, 84, 2, vorgabe);
  st = DbsSelect(a, 84, 0, 1, p);
  if (st == 32 || (st == 10 && FieldText(p, 84, 2) != vorgabe)) {
    meldung("F451012", TrimBlanks(vorgabe), TrimBlanks(wert75));
    return 0;
  }
  if (st != dbs::kOk) {
    meldung("F43A069", s, TrimBlanksRight(vorgabe));
    return 0;
  }
  if (FieldText(p, 84, 10) != " ") {
    meldung("F311109", FieldText(p, 84, 10));
    return 0;
  }
  if (FieldText(p, 84, 33) != "V") {
    meldung("F24A005", TrimBlanks(vorgabe));
    return 0;
  }
  if (!IsBlank(FieldText(p, 84, 35))) {
    if (FieldText(p, 84, 35) == FitLeft(wert75, DDl(84, 35))) return 1;
    meldung("F451013", TrimBlanks(FieldText(p, 84, 35)), TrimBlanks(wert75));
    return 0;
  }
  if (FieldText(p, 84, 11) != "1") {
    meldung("F451015", s, TrimBlanksRight(vorgabe));
    return 0;
  }
  if (!HasField(84, 37)) return 1;
  const SCString kunde = FieldText(k, 38, 13);
  if (!IsBlank(FieldText(p, 84, 37))) {
    if (TrimBlanks(FieldText(p, 84, 37)) == TrimBlanks(kunde)) return 1;
    meldung("F451014", TrimBlanks(FieldText(p, 84, 37)), TrimBlanks(kunde));
    return 0;
  }
  SCString q = BlankRecord(84);
  PutField(q, 84, 37, kunde);
  st = DbsSelect(a, 84, 0, 8, q);
  if (st == 32) return 1;
  if (st != dbs::kOk && st != 10) {
    systemFehler(static_cast<long>(st));
    return 0;
  }
  for (;;) {
    if (TrimBlanks(FieldText(q, 84, 37)) != TrimBlanks(kunde)) return 1;
    if (FieldText(q, 84, 1) == FitLeft(s, DDl(84, 1)) && FieldText(q, 84, 10) == " " && FieldText(q, 84, 33) == "V") {
      meldung("F451016", TrimBlanks(FieldText(q, 84, 37)), TrimBlanks(FieldText(q, 84, 2)));
      return 0;
    }
    st = DbsFetchNext(a, 84, 0, 8, q);
    if (st == dbs::kEndOfIndex) return 1;
    if (!zustandOk(st)) {
      systemFehler(static_cast<long>(st));
      return 0;
    }
  }
}

// ---------------------------------------------------------------- source stock

long SCSHPLST::sucheQuellbestand(long modus) {
  const long a = static_cast<long>(appl);
  Lagerplatz2 = BlankRecord(84);
  Index85 = modutil::pruefeIndex(85, 6) ? 6 : 1;
  const SCString teil = FieldText(Dispo, 23, 7);
  const SCString lager = FitLeft(FieldText(Dispo, 23, 8), DDl(85, 3));
  const bool drucker = M(4, 1) == "2";
  ULONG st;
  enum class Schritt { Charge, Bestand, NaechsterBestand, NaechsteCharge };
  Schritt schritt;
  if (modus == 2) {
    st = DbsSelect(a, 85, 0, 1, Platzbestand, QuellIsn);
    if (!zustandOk(st)) {
      systemFehler(static_cast<long>(st));
      return 2;
    }
    if (Index85 != 1) DbsSelect(a, 85, 0, Index85, Platzbestand, QuellIsn);
    schritt = Schritt::NaechsterBestand;
  } else {
    Charge = BlankRecord(88);
    PutField(Charge, 88, 2, teil);
    st = DbsSelect(a, 88, 0, 3, Charge);
    if (st == 32) return 1;
    if (!zustandOk(st)) {
      systemFehler(static_cast<long>(st));
      return 2;
    }
    schritt = Schritt::Charge;
  }
  for (;;) {
    switch (schritt) {
      case Schritt::Charge:
        if (FieldText(Charge, 88, 2) != teil) return 1;
        if ((FieldText(Charge, 88, 3) != FitLeft(lager, DDl(88, 3)) && FieldText(Charge, 88, 1) != " ") ||
            FieldNumber(Charge, 88, 7) <= 0 || FieldNumber(Charge, 88, 7) - FieldNumber(Charge, 88, 10) <= 0) {
          schritt = Schritt::NaechsteCharge;
          break;
        }
        Platzbestand = BlankRecord(85);
        PutField(Platzbestand, 85, 3, lager);
        PutField(Platzbestand, 85, 5, teil);
        PutField(Platzbestand, 85, 6, FieldText(Charge, 88, 4));
        {
          SCString null = FitRight(TrimBlanks(FmtQueryULow(DDf(85, 7))), DDl(85, 7));
          null.SetAt(null.GetLength() - 1, '1');
          PutField(Platzbestand, 85, 7, null);
        }
        st = DbsSelect(a, 85, 0, Index85, Platzbestand, QuellIsn);
        schritt = Schritt::Bestand;
        break;
      case Schritt::NaechsterBestand:
        st = DbsFetchNext(a, 85, 0, Index85, Platzbestand, QuellIsn);
        schritt = Schritt::Bestand;
        break;
      case Schritt::NaechsteCharge:
        st = DbsFetchNext(a, 88, 0, 3, Charge);
        if (st == dbs::kEndOfIndex) return 1;
        if (!zustandOk(st)) {
          systemFehler(static_cast<long>(st));
          return 2;
        }
        schritt = Schritt::Charge;
        break;
      case Schritt::Bestand: {
        if (st == 32) return 1;
        if (st == dbs::kEndOfIndex) {
          schritt = Schritt::NaechsteCharge;
          break;
        }
        if (!zustandOk(st)) {
          systemFehler(static_cast<long>(st));
          return 2;
        }
        if (FieldText(Platzbestand, 85, 5) != teil) return 1;
        if (FieldText(Platzbestand, 85, 3) != lager || FieldText(Platzbestand, 85, 6) != FieldText(Charge, 88, 4)) {
          schritt = Schritt::NaechsteCharge;
          break;
        }
        schritt = Schritt::NaechsterBestand;
        const SCString art = FieldText(Platzbestand, 85, 2);
        double i = FieldNumber(Platzbestand, 85, 7) - FieldNumber(Platzbestand, 85, 9);
        if (FieldNumber(Platzbestand, 85, 7) <= 0 || (art != " " && art != "L") || i <= 0) break;
        PutField(Lagerplatz2, 84, 1, FieldText(Platzbestand, 85, 3));
        PutField(Lagerplatz2, 84, 2, FieldText(Platzbestand, 85, 4));
        if (DbsSelect(a, 84, 0, 1, Lagerplatz2) != dbs::kOk) {
          Interaktion.sMeldung = "F43A069";
          Interaktion.sPar1 = TrimBlanks(FieldText(Platzbestand, 85, 3)) + "@";
          Interaktion.sPar2 = TrimBlanks(FieldText(Platzbestand, 85, 4)) + "@";
          SvcConfirmBox(Interaktion);
          return 2;
        }
        if (FieldText(Lagerplatz2, 84, 33) != " ") break;
        i = umrechnen(i, FieldText(Dispo, 23, 33), FieldText(Platzbestand, 85, 8));
        if (!drucker) {
          long e = -1;
          i = fruehereEntnahmen(QuellIsn, i, e);
          if (i <= 0) break;
          double h = i < VLPRestmenge ? i : VLPRestmenge;
          if (!buchen(QuellIsn, e, h)) break;
        }
        if (i >= VLPRestmenge && !VLPGedeckt) {
          VLPUeberschuss = i - VLPRestmenge;
          i = VLPRestmenge;
          VLPRestmenge = 0;
          VLPGedeckt = 1;
        } else {
          VLPRestmenge -= i;
        }
        OverwriteAt(VLPZeile, 35, formatiert(i, 6, 26));
        return 0;
      }
    }
  }
}

// ---------------------------------------------------------------- move and mark

long SCSHPLST::umlagernZumVersandLP(long flag) {
  const long a = static_cast<long>(appl);
  Platzbestand2 = Platzbestand;
  PutField(Platzbestand2, 85, 3, FieldText(VLPLagerplatz, 84, 1));
  PutField(Platzbestand2, 85, 4, FieldText(VLPLagerplatz, 84, 2));
  if (DbsSelect(a, 85, 0, 1, Platzbestand2) != dbs::kOk) {
    Platzbestand2 = BlankRecord(85);
  } else {
    SCString marke = FieldText(Platzbestand2, 85, 21);
    if (marke.Left(3) == "VLP" && MidPadded(marke, 4, 8) != FitLeft(VLPNummer, 8)) return 123456;
  }
  if (flag == 1 || M(4, 1) != "2") return 0;
  const long L = DDl(6, 26);
  std::vector<std::pair<const char*, SCString>> satz = {
      {"itemno", FieldText(Platzbestand, 85, 5)},      {"fromstoreid", FieldText(Platzbestand, 85, 3)},
      {"fromstockplace", FieldText(Platzbestand, 85, 4)}, {"tostoreid", FieldText(VLPLagerplatz, 84, 1)},
      {"tostockplace", FieldText(VLPLagerplatz, 84, 2)}, {"batchno", FieldText(Platzbestand, 85, 6)},
      {"bookquantity", MidPadded(VLPZeile, 35, L)},    {"quantityunit", FieldText(Dispo, 23, 33)},
      {"bookedquantity", MidPadded(VLPZeile, 35, L)},  {"serialno", "VLP" + FitLeft(VLPNummer, 8)},
      {"costcenter", FieldText(Dispo, 23, 14)},        {"orderno", FieldText(Dispo, 23, 11)},
      {"posno", FieldText(Dispo, 23, 12)},             {"uposno", FieldText(Dispo, 23, 40)},
      {"documentno", FieldText(Dispo, 23, 18)}};
  long r = bucheUmlagerung(kStartString, satz);
  if (r != 0) return r;
  // Without a list number (number range not drawn) no mark is written.
  if (IsBlank(VLPNummer)) return 0;
  auto nichtMarkiert = [&](long status) {
    GV_STKPST_errortext = "Umlagerung gebucht, VLP-Marke nicht geschrieben (Status " +
                          SCString(std::to_string(status)) + ")";
    return status;
  };
  Platzbestand2 = BlankRecord(85);
  PutField(Platzbestand2, 85, 3, FieldText(VLPLagerplatz, 84, 1));
  PutField(Platzbestand2, 85, 4, FieldText(VLPLagerplatz, 84, 2));
  PutField(Platzbestand2, 85, 5, FieldText(Platzbestand, 85, 5));
  PutField(Platzbestand2, 85, 6, FieldText(Platzbestand, 85, 6));
  ULONG isn = 0;
  ULONG st = DbsSelect(a, 85, 1, 1, Platzbestand2, isn);
  if (st != dbs::kOk) {
    DbsUnlock(a, 85, 3, 0);
    Platzbestand2 = BlankRecord(85);
    return nichtMarkiert(static_cast<long>(st == 10 ? 32 : st));
  }
  const double q = VAL(MidPadded(VLPZeile, 35, L));
  auto it = VLPEntnahmeIndex.find(isn);
  if (it != VLPEntnahmeIndex.end()) VLPEntnahmen[static_cast<size_t>(it->second)].menge += q;
  else if (VLPEntnahmen.size() >= kEntnahmen) tabelleVoll(EntnahmenVoll);
  else {
    VLPEntnahmeIndex.emplace(isn, static_cast<long>(VLPEntnahmen.size()));
    VLPEntnahmen.push_back({isn, q});
  }
  SCString marke = BlankField(85, 21);
  OverwriteAt(marke, 1, "VLP" + FitLeft(VLPNummer, 8));
  PutField(Platzbestand2, 85, 21, marke);
  st = DbsUpdate(a, 85, Platzbestand2, isn);
  DbsUnlock(a, 85, 0, isn);
  if (st == dbs::kOk || st == 42 || st == 44) return 0;
  systemFehler(static_cast<long>(st));
  return nichtMarkiert(static_cast<long>(st));
}

long SCSHPLST::pruefePositionsgruppe(long& aus) {
  const long a = static_cast<long>(appl);
  aus = 0;
  if (FieldChar1IfDefined(Position, 47, 1) != CharAt(Rest, 2) || M(9, 1) == "1") return 0;
  const double restGesichert = VLPRestmenge;
  const unsigned long isnGesichert = PositionIsn;
  const SCString posGesichert = Position, dispoGesichert = Dispo, teilGesichert = Teil;
  const SCString sicherungGesichert = VLPZeileSicherung;
  VLPGruppenEntnahmen.clear();
  GruppenVoll = 0;
  long L = 0;
  unsigned long p = 0;
  auto zurueck = [&](long ergebnis) {
    VLPRestmenge = VLPGesamtmenge = restGesichert;
    PositionIsn = isnGesichert;
    Position = posGesichert;
    Dispo = dispoGesichert;
    Teil = teilGesichert;
    VLPZeileSicherung = sicherungGesichert;
    VLPUmlagerungGeprueft = 0;
    return ergebnis;
  };
  SCString haupt = Position;
  PutField(haupt, 47, 1, SCString(CharAt(Rest, 1)));
  PutField(haupt, 47, 12, BlankField(47, 12));
  ULONG st = DbsSelect(a, 47, 0, 3, haupt, p);
  if (st != dbs::kOk && st != 10) {
    systemFehler(static_cast<long>(st));
    aus = static_cast<long>(st);
    return zurueck(2);
  }
  if (FieldChar1IfDefined(haupt, 47, 1) != CharAt(Rest, 1) || FieldText(haupt, 47, 9) != FieldText(posGesichert, 47, 9) ||
      FieldText(haupt, 47, 10) != FieldText(posGesichert, 47, 10) ||
      FieldText(haupt, 47, 11) != FieldText(posGesichert, 47, 11)) {
    aus = 1;
    return zurueck(3);
  }
  if (auto e = VLPPositionsergebnis.find(p); e != VLPPositionsergebnis.end()) {
    if (e->second == 0) {
      aus = 1;
      return zurueck(1);
    }
    return zurueck(0);
  }
  PutField(Position, 47, 12, BlankField(47, 12));
  st = DbsSelect(a, 47, 0, 3, Position, PositionIsn);
  for (bool weiter = true; weiter;) {
    if (st == dbs::kEndOfIndex || st == 32) break;
    if (!zustandOk(st)) {
      systemFehler(static_cast<long>(st));
      aus = static_cast<long>(st);
      L = 2;
      break;
    }
    if (FieldText(Position, 47, 9) != FieldText(posGesichert, 47, 9) ||
        FieldText(Position, 47, 10) != FieldText(posGesichert, 47, 10) ||
        FieldText(Position, 47, 11) != FieldText(posGesichert, 47, 11) ||
        FieldChar1IfDefined(Position, 47, 1) != CharAt(Rest, 2))
      break;
    if (FieldText(Position, 47, 2) == " ") {
      Teil = BlankRecord(6);
      PutField(Teil, 6, 3, FieldText(Position, 47, 13));
      st = DbsSelect(a, 6, 0, 1, Teil);
      if (st != dbs::kOk) {
        systemFehler(static_cast<long>(st));
        aus = static_cast<long>(st);
        L = 2;
        break;
      }
      if (FieldText(Teil, 6, 87) == "1") {
        Dispo = BlankRecord(23);
        PutField(Dispo, 23, 9, FieldText(Position, 47, 9));
        PutField(Dispo, 23, 11, FieldText(Position, 47, 10));
        PutField(Dispo, 23, 12, FieldText(Position, 47, 11));
        PutField(Dispo, 23, 17, FieldText(Position, 47, 14));
        PutField(Dispo, 23, 40, FieldText(Position, 47, 12));
        st = DbsSelect(a, 23, 0, 12, Dispo);
        if (st != dbs::kOk) {
          systemFehler(static_cast<long>(st));
          aus = static_cast<long>(st);
          L = 2;
          break;
        }
        VLPUmlagerungGeprueft = 0;
        VLPZeile = SPACE(200);
        VLPRestmenge = FieldNumber(Dispo, 23, 23);
        if (VLPRestmenge > 0) {
          long zr = ermittleVersandLP(1);
          if (zr != 0 && zr != 1) {
            aus = zr;
            L = 3;
            break;
          }
          if (zr == 0) {
            if (VLPRestmenge <= 0) break;
            VLPGesamtmenge = VLPRestmenge;
            VLPZeileSicherung = VLPZeile;
            VLPUeberschuss = 0;
            VLPGedeckt = 0;
            OverwriteAt(VLPZeile, 51, " ");
            long k = sucheQuellbestand(1);
            while (k == 0) {
              VLPUmlagerungGeprueft = 1;
              long m = umlagernZumVersandLP(1);
              if (m != 0) {
                aus = m;
                L = 1;
                weiter = false;
                break;
              }
              if (VLPGedeckt) break;
              k = sucheQuellbestand(2);
            }
            if (!weiter) break;
            if (VLPRestmenge > 0) {
              if (FieldText(Position, 47, 127) != " " || !VLPUmlagerungGeprueft) {
                aus = 2;
                L = 1;
              }
              break;
            }
          }
        }
      }
    }
    st = DbsFetchNext(a, 47, 0, 3, Position, PositionIsn);
  }
  if (L == 0) {
    if (VLPPositionsergebnis.size() >= kErgebnisse) tabelleVoll(ErgebnisVoll);
    else VLPPositionsergebnis[p] = 1;
    for (const auto& g : VLPGruppenEntnahmen) {
      if (VLPGesicherteEntnahmen.size() >= kGesichert) {
        tabelleVoll(GesichertVoll);
        break;
      }
      VLPGesicherteEntnahmen.push_back(g);
      VLPGesichertIndex[std::make_pair(g.position, g.index)] += g.menge;
    }
  } else {
    if (L == 1) {
      OverwriteAt(VLPZeile, 52, FieldText(Teil, 6, 3));
      if (VLPPositionsergebnis.size() >= kErgebnisse) tabelleVoll(ErgebnisVoll);
      else VLPPositionsergebnis[p] = 0;
    }
    for (const auto& g : VLPGruppenEntnahmen) VLPEntnahmen[static_cast<size_t>(g.index)].menge -= g.menge;
  }
  SCString zeile = VLPZeile;
  long r = zurueck(L);
  VLPZeile = zeile;
  return r;
}

// ---------------------------------------------------------------- list number and marks

void SCSHPLST::holeVLPNummer() {
  const long a = static_cast<long>(appl);
  VLPNummer = SPACE(8);
  if (M(4, 1) != "2") return;
  SCString satz = SPACE(128);
  OverwriteAt(satz, 1, "NK451VLP");
  ULONG isn = 0;
  ULONG st = DbsSelect(a, 1, 1, 1, satz, isn);
  if (st != dbs::kOk) {
    // No number drawn: the list runs without a number and writes no marks.
    DbsUnlock(a, 1, 3, 0);
    return;
  }
  satz = PadAtLeast(satz, 128);
  double n = VAL(MidPadded(satz, 9, 8)) + 1;
  if (n > 99999999) n = 1;
  FormatAnfrage.dWert = n;
  FormatAnfrage.sFormat = "n8   ";
  SvcFormatValue(FormatAnfrage);
  // Eight digits: the mark is "VLP" followed by the number with its zeros.
  VLPNummer = FitRight(FormatAnfrage.sErgebnis, 8);
  for (long i = 0; i < 8 && VLPNummer[i] == ' '; ++i) VLPNummer.SetAt(i, '0');
  OverwriteAt(satz, 9, VLPNummer);
  st = DbsUpdate(a, 1, satz, isn);
  DbsUnlock(a, 1, 0, isn);
  if (st != dbs::kOk && st != 42 && st != 44) systemFehler(static_cast<long>(st));
  SetM(942, 8, VLPNummer);
}

long SCSHPLST::gibVLPMarkenFrei() {
  const long a = static_cast<long>(appl);
  if (VAL(M(629, 8)) < 1) {
    BEEP();
    return 0;
  }
  const SCString marke = "VLP" + M(629, 8);
  const long lp = DDl(85, 4);
  const SCString platz = M(619, lp);
  long anzahl = 0;
  for (;;) {
    SCString b = BlankRecord(85);
    PutField(b, 85, 21, marke);
    ULONG isn = 0;
    ULONG st = DbsSelect(a, 85, 0, 5, b, isn);
    bool freigeben = false;
    for (;;) {
      if (st == dbs::kEndOfIndex || st == 32) break;
      if (!zustandOk(st)) {
        systemFehler(static_cast<long>(st));
        break;
      }
      if (MidPadded(FieldText(b, 85, 21), 1, 11) != marke) break;
      if (!IsBlank(platz) && FieldText(b, 85, 4) != platz) {
        st = DbsFetchNext(a, 85, 0, 5, b, isn);
        continue;
      }
      freigeben = true;
      break;
    }
    if (!freigeben) break;
    ULONG ls = DbsLockSelected(a, 85, 1, 5, b, isn);
    if (ls != dbs::kOk) {
      systemFehler(static_cast<long>(ls));
      break;
    }
    PutField(b, 85, 21, BlankField(85, 21));
    ++anzahl;
    ULONG us = DbsUpdate(a, 85, b, isn);
    DbsUnlock(a, 85, 0, isn);
    if (us != dbs::kOk && us != 42 && us != 44) {
      systemFehler(static_cast<long>(us));
      return 0;
    }
  }
  Interaktion.sMeldung = "M451001";
  Interaktion.sPar1 = STR(static_cast<double>(anzahl)) + "@";
  SvcConfirmBox(Interaktion);
  Interaktion.sPar1 = SPACE(20);
  return 0;
}

// ---------------------------------------------------------------- stock-posting document

long SCSHPLST::bucheUmlagerung(const char* startString,
                               const std::vector<std::pair<const char*, SCString>>& satz) {
  hooks::StkpstAttribute attribute{{"postingcode", "193"}};
  attribute.insert(attribute.end(), satz.begin(), satz.end());
  return hooks::StkpstBuchungStarten(static_cast<long>(appl), startString, attribute);
}
