// Record procedures of ORDIMP: parameter records and number ranges, the
// order header from its positions, the text record and the disposition of
// a position, the status marks of a taken-over position, the readers of
// record types 25, 42, 43 and 44, the common evaluation of a failed
// database call (lock question Q000100 for the 512-544 family) and the
// output of the prepared message (a box, or the caller in background mode).
#include "frame/fields.h"
#include "ordimp.h"

using namespace frame::fields;
using namespace ordimp;

namespace {
long Feldwert(const SCString& satz, long rt, long feld) { return WholeNumber(FieldText(satz, rt, feld)); }
}  // namespace

void SCORDIMP::Meldung(const char* schluessel, const SCString& p1, const SCString& p2) {
  Interaktion.sMeldung = FitLeft(schluessel, 7);
  MeldungsparameterSetzen(Interaktion.sPar1, p1);
  MeldungsparameterSetzen(Interaktion.sPar2, p2);
}

void SCORDIMP::MeldungAusgeben() {
  if (HintergrundModus) {
    MeldungAnAufrufer();
    return;
  }
  Interaktion.lTyp = 0;
  SvcMessageBox(Interaktion);
}

void SCORDIMP::FrageZeigen() {
  Interaktion.lTyp = 1;
  Interaktion.lDefault = 2;
  Interaktion.lFlag = 0;
  SvcMessageBox(Interaktion);
  Fehlerzustand = Interaktion.lAntwort;
  Interaktion.lTyp = Interaktion.lDefault = 0;
}

void SCORDIMP::LiesParametersatz() {
  const long a = static_cast<long>(appl);
  SCString& p = Satzpuffer(1);
  ULONG isn = 0;
  if (Satzwahl1 <= 1) {
    LetzterStatus = static_cast<long>(DbsSelect(a, 1, Satzwahl1, 1, p, isn));
    Isn = static_cast<long>(isn);
    if (LetzterStatus == 0 || LetzterStatus == 10 || LetzterStatus == 32) return;
  } else {
    LetzterStatus = static_cast<long>(DbsFetchNext(a, 1, 0, 1, p, isn));
    Isn = static_cast<long>(isn);
    if (LetzterStatus == 0 || LetzterStatus == 17 || LetzterStatus == 18) return;
  }
  SysFehlerAnfrage.lFehler = LetzterStatus;
  SvcSysError(SysFehlerAnfrage);
  Fehlerzustand = -1;
}

void SCORDIMP::LiesBelegartParameter() {
  SCString& p = Satzpuffer(1);
  SCString art = FitLeft(FieldText(Satzpuffer(38), 38, 6), 2);
  p = SCString(128, ' ');
  OverwriteAt(p, 1, "P435??  ");
  Satzwahl1 = 0;
  for (;;) {
    LiesParametersatz();
    Satzwahl1 = 2;
    if (Fehlerzustand < 0) return;
    if (LEFT(p, 4) != SCString("P435") || MID(p, 5, 4) > art + "  " || LetzterStatus == 17 || LetzterStatus == 32)
      break;
    if (MID(p, 7, 2) != SCString("  ")) continue;
    const char k1 = CharAt(p, 5), k2 = CharAt(p, 6);
    if ((k1 == art[0] || k1 == '?') && (k2 == art[1] || k2 == '?')) {
      if (CharAt(p, 19) == ' ') p[18] = '0';
      LetzterStatus = 0;
      return;
    }
  }
  p = SCString(static_cast<size_t>(LEN(p)), ' ');
  LetzterStatus = 10;
}

void SCORDIMP::ZieheNummer() {
  const long a = static_cast<long>(appl);
  SCString& p = Satzpuffer(1);
  Arbeitsfeld = SCString(2048, ' ');
  p = SCString(128, ' ');
  OverwriteAt(p, 1, KopfDatei == rtype::AUFTRAGSKOPF ? "NK400dis" : "NKangeb ");
  Satzwahl1 = OhneUpdate ? 0 : 1;
  LiesParametersatz();
  if (Fehlerzustand < 0) return;
  if (LetzterStatus != 0) {
    Interaktion.sMeldung = "F000090";
    MeldungAusgeben();
    Fehlerzustand = -1;
    return;
  }
  const ULONG satzIsn = static_cast<ULONG>(Isn);
  const SCString format = DDf(23, 11);
  const long laenge = DDl(23, 11);
  double erste = -1;
  for (;;) {
    const double aktuell = VAL(MID(p, 9, 7)), hoechste = VAL(MID(p, 16, 7)), neu = VAL(MID(p, 23, 7));
    const double naechste = aktuell >= hoechste ? neu : aktuell + 1;
    // Every number of the range is in use once the draw comes back to its
    // first number: stop instead of drawing forever.
    if (naechste == erste) break;
    if (erste < 0) erste = naechste;
    SCString text;
    if (!Formatieren(naechste, format, text)) break;
    OverwriteAt(p, 9, FitRight(text, laenge));
    if (OhneUpdate) return;
    const long kopfLaenge = DDl(KopfDatei, 1);
    PutField(Arbeitsfeld, KopfDatei, 1, MID(p, 9, kopfLaenge));
    ULONG isn = 0;
    if (DbsSelect(a, KopfDatei, 0, 1, Arbeitsfeld, isn) != 0) {
      LetzterStatus = static_cast<long>(DbsUpdate(a, 1, p, satzIsn));
      if (LetzterStatus == 42 || LetzterStatus == 44) LetzterStatus = 0;
      if (LetzterStatus != 0) {
        SysFehlerAnfrage.lFehler = LetzterStatus;
        SvcSysError(SysFehlerAnfrage);
        Fehlerzustand = -1;
      }
      return;
    }
    Interaktion.sMeldung = "F000163";
    OverwriteAt(Interaktion.sPar1, 1, FitLeft(MID(p, 9, 7) + "@", 8));
    MeldungAusgeben();
    if (Fehlerzustand < 0) return;
    Arbeitsfeld = SCString(2048, ' ');
  }
  Interaktion.sMeldung = "F000090";
  MeldungAusgeben();
  Fehlerzustand = -1;
}

void SCORDIMP::AktualisiereKopfAusPositionen() {
  const long a = static_cast<long>(appl);
  SCString& kopf = Satzpuffer(38);
  SCString& pos = Satzpuffer(47);
  SCString niedrigste = FieldText(kopf, 38, 3), hoechste = FieldText(kopf, 38, 4);
  bool alleMarkiert = true;
  SCString w(2048, ' ');
  PutField(w, 47, 9, FieldText(pos, 47, 9));
  PutField(w, 47, 10, FieldText(pos, 47, 10));
  ULONG isn = 0;
  LetzterStatus = static_cast<long>(DbsSelect(a, 47, 0, 1, w, isn));
  if (LetzterStatus == 32) {
    Fehlerzustand = -2;
    return;
  }
  if (LetzterStatus != 0 && LetzterStatus != 10) {
    SysFehlerAnfrage.lFehler = LetzterStatus;
    SvcSysError(SysFehlerAnfrage);
    Fehlerzustand = -2;
    return;
  }
  while (FieldText(w, 47, 10) == FieldText(pos, 47, 10)) {
    if (FieldText(w, 47, 2) != FitLeft("E", DDl(47, 2))) alleMarkiert = false;
    SCString f3 = FieldText(w, 47, 3);
    if (f3 < niedrigste) niedrigste = f3;
    if (f3 > hoechste) hoechste = f3;
    LetzterStatus = static_cast<long>(DbsFetchNext(a, 47, 0, 1, w, isn));
    if (LetzterStatus != 0 && LetzterStatus != 17 && LetzterStatus != 18) {
      SysFehlerAnfrage.lFehler = LetzterStatus;
      SvcSysError(SysFehlerAnfrage);
      Fehlerzustand = -2;
      return;
    }
    if (LetzterStatus == 17) w = SCString(2048, ' ');
  }
  if (niedrigste < SCString("10")) niedrigste = "10";
  PutField(kopf, 38, 3, niedrigste);
  PutField(kopf, 38, 4, hoechste);
  if (alleMarkiert) PutField(kopf, 38, 2, "E");
}

void SCORDIMP::LeseTextsatz() {
  const long a = static_cast<long>(appl);
  SCString& text = Satzpuffer(46);
  if (FieldText(text, 46, 1) == SCString("IND")) {
    PutField(text, 46, 5, Satzkennung);
    PutField(text, 46, 6, FieldText(Satzpuffer(47), 47, 10));
    PutField(text, 46, 7, FieldText(Satzpuffer(47), 47, 11));
    PutField(text, 46, 8, FieldText(Satzpuffer(47), 47, 12));
  }
  PutField(text, 46, 9, FieldText(Satzpuffer(41), 41, 36));
  ULONG isn = 0;
  LetzterStatus = static_cast<long>(DbsSelect(a, 46, OhneUpdate ? 0 : 1, 1, text, isn));
  if (LetzterStatus == 10 || LetzterStatus == 32) Fehlerzustand = -3;
  else if (LetzterStatus != 0) {
    SysFehlerAnfrage.lFehler = LetzterStatus;
    SvcSysError(SysFehlerAnfrage);
    Fehlerzustand = -2;
  }
}

void SCORDIMP::LiesDispoZurPosition() {
  const long a = static_cast<long>(appl);
  SCString& pos = Satzpuffer(47);
  SCString& dispo = Satzpuffer(23);
  pos = SCString(static_cast<size_t>(LEN(pos)), ' ');
  PutField(pos, 47, 1, SCString(CharAt(RestKopie, 3)));
  PutField(pos, 47, 9, Satzkennung);
  PutField(pos, 47, 10, FieldText(dispo, 23, 11));
  PutField(pos, 47, 11, FieldText(dispo, 23, 12));
  const SCString erwartet = FieldText(pos, 47, 1) + FieldText(pos, 47, 9) + FieldText(pos, 47, 10) + FieldText(pos, 47, 11);
  ULONG isn = 0;
  LetzterStatus = static_cast<long>(DbsSelect(a, 47, OhneUpdate ? 0 : 1, 3, pos, isn));
  if (LetzterStatus != 0 && LetzterStatus != 10 && LetzterStatus != 32) {
    SysFehlerAnfrage.lFehler = LetzterStatus;
    SvcSysError(SysFehlerAnfrage);
    Fehlerzustand = -2;
    return;
  }
  if (FieldText(pos, 47, 1) + FieldText(pos, 47, 9) + FieldText(pos, 47, 10) + FieldText(pos, 47, 11) != erwartet) {
    Fehlerzustand = -3;
    return;
  }
  PutField(dispo, 23, 40, FieldText(pos, 47, 12));
  LetzterStatus = static_cast<long>(DbsSelect(a, 23, OhneUpdate ? 0 : 1, 4, dispo, isn));
  if (LetzterStatus == 10 || LetzterStatus == 32) Fehlerzustand = -5;
  else if (LetzterStatus != 0) {
    SysFehlerAnfrage.lFehler = LetzterStatus;
    SvcSysError(SysFehlerAnfrage);
    Fehlerzustand = -4;
  }
}

void SCORDIMP::SetzeStatusE() {
  SCString& pos = Satzpuffer(47);
  SCString& dispo = Satzpuffer(23);
  const SCString format = DDf(6, 26);
  if (ZielPuffer == 23 && Feldwert(dispo, 23, 2) >= 10) {
    double faktor = FieldNumber(dispo, 23, 34);
    if (faktor == 0) faktor = 1;
    const double menge = FieldNumber(dispo, 23, 23) * faktor;
    if (menge <= 0) return;
    SCString t;
    Formatieren(FieldNumber(Satzpuffer(6), 6, 34) - menge, format, t);
    PutField(Satzpuffer(6), 6, 34, FitRight(t, DDl(6, 34)));
    Formatieren(FieldNumber(Satzpuffer(24), 24, 12) - menge, format, t);
    PutField(Satzpuffer(24), 24, 12, FitRight(t, DDl(24, 12)));
  }
  PutField(pos, 47, 2, "E");
  PutField(pos, 47, 5, Tagesdatum);
  if (ZielPuffer == 23) {
    PutField(dispo, 23, 1, "E");
    PutField(dispo, 23, 6, Tagesdatum);
    PutField(dispo, 23, 57, GV_sbkurz.Get());
    OverwriteAt(dispo, DDp(23, 24), LEFT(NullMenge, 15));
    OverwriteAt(dispo, DDp(23, 26), LEFT(NullMenge, 15));
  }
}

void SCORDIMP::LeseSatz25() {
  const long a = static_cast<long>(appl);
  SCString& satz = Satzpuffer(25);
  SuchungGemacht = 1;
  const long p1 = DDp(25, 1), p2 = DDp(25, 2);
  OverwriteAt(satz, p1, UCASE(MidPadded(satz, p1, 12)));
  if (MidPadded(satz, p2, 6) == MidPadded(satz, p1, 6)) {
    SuchungGemacht = 0;
    return;
  }
  for (;;) {
    ULONG isn = 0;
    if (ZugriffSatz25 == 2) {
      LetzterStatus = static_cast<long>(DbsInsert(a, 25, satz, isn, 0));
    } else {
      LetzterStatus = static_cast<long>(DbsSelect(a, 25, ZugriffSatz25, 1, satz, isn));
      if (LetzterStatus == 0 || LetzterStatus == 10 || LetzterStatus == 32) return;
    }
    BehandleDBFehler();
    if (!Wiederholen || ZugriffSatz25 >= 2) return;
  }
}

void SCORDIMP::LeseSatz43(long artfilter) {
  const long a = static_cast<long>(appl);
  SCString& satz = Satzpuffer(43);
  const SCString such = satz;
  ULONG isn = 0;
  bool holen = ZugriffsartSatz43 == 2 || ZugriffsartSatz43 == 3;
  if (!holen) {
    LetzterStatus = static_cast<long>(DbsSelect(a, 43, 0, IndexSatz43, satz, isn));
    if (LetzterStatus == 32) return;
    if (LetzterStatus != 0 && LetzterStatus != 10) {
      BehandleDBFehler();
      return;
    }
  }
  for (;;) {
    if (holen) {
      LetzterStatus = static_cast<long>(ZugriffsartSatz43 == 3 ? DbsFetchPrev(a, 43, 0, IndexSatz43, satz, isn)
                                                           : DbsFetchNext(a, 43, 0, IndexSatz43, satz, isn));
      if (LetzterStatus == 17) return;
      if (LetzterStatus != 0 && LetzterStatus != 18) {
        BehandleDBFehler();
        return;
      }
    }
    holen = true;
    LetzterStatus = 0;
    for (long f = 3; f <= 7; ++f) {
      if (FieldText(satz, 43, f) != FieldText(such, 43, f)) {
        LetzterStatus = 10;
        return;
      }
    }
    if (artfilter == 0 || CharAt(FieldText(satz, 43, 1), 1) == ' ') return;
  }
}

void SCORDIMP::LeseSatz42(const SCString& schluessel) {
  const long a = static_cast<long>(appl);
  SCString& satz = Satzpuffer(42);
  ULONG isn = 0;
  if (ZugriffSatz42 == 2 || ZugriffSatz42 == 3) {
    LetzterStatus = static_cast<long>(ZugriffSatz42 == 2 ? DbsFetchPrev(a, 42, 0, 1, satz, isn)
                                                         : DbsFetchNext(a, 42, 0, 1, satz, isn));
    if (LetzterStatus == 17) return;
    if (LetzterStatus == 0 || LetzterStatus == 18) {
      LetzterStatus = FieldText(satz, 42, 3) == schluessel ? 0 : 17;
      return;
    }
    BehandleDBFehler();
    return;
  }
  LetzterStatus = static_cast<long>(DbsSelect(a, 42, 0, 1, satz, isn));
  if (LetzterStatus == 0 || LetzterStatus == 10 || LetzterStatus == 32) return;
  BehandleDBFehler();
}

void SCORDIMP::LeseWaehrungssatz() {
  const long a = static_cast<long>(appl);
  SCString& w = Satzpuffer(44);
  SCString& kopf = Satzpuffer(38);
  LetzterStatus = 0;
  Waehrungsergebnis = 0;
  const long l1 = DDl(44, 1);
  const SCString heim = MidPadded(RestKopie, 33, l1);
  if (Waehrungsmodus != 2) {
    w = SCString(static_cast<size_t>(LEN(w)), ' ');
    PutField(w, 44, 1, FieldText(kopf, 38, 49));
  }
  if (!IsBlank(FieldText(w, 44, 1))) {
    bool gelesen = false;
    if (Waehrungsmodus == 2 && FieldText(w, 44, 1) == heim) {
      w = SCString(static_cast<size_t>(LEN(w)), ' ');
      Waehrungsergebnis = 2;
      gelesen = true;
    }
    if (!gelesen) {
      ULONG isn = 0;
      LetzterStatus = static_cast<long>(DbsSelect(a, 44, 0, 1, w, isn));
      if (LetzterStatus != 0) {
        if (LetzterStatus != 10 && LetzterStatus != 32) BehandleDBFehler();
        if (FitLeft(FieldText(kopf, 38, 49), l1) == heim) {
          w = SCString(static_cast<size_t>(LEN(w)), ' ');
          OverwriteAt(w, 1, FitLeft(GV_lwkz.Get(), l1));
          LetzterStatus = 0;
          Waehrungsergebnis = 2;
        } else {
          w = SCString(static_cast<size_t>(LEN(w)), ' ');
          if (Waehrungsmodus != 2) {
            Interaktion.sMeldung = "F000150";
            OverwriteAt(Interaktion.sPar1, 1, FitLeft(FieldText(kopf, 38, 49) + "@", 7));
            Waehrungsergebnis = 1;
          }
        }
      }
    }
  }
  if (Waehrungsmodus == 3) {
    PutField(kopf, 38, 51, FieldText(w, 44, 5));
    PutField(kopf, 38, 74, FieldText(w, 44, 4));
  }
}

void SCORDIMP::BehandleDBFehler() {
  Wiederholen = 0;
  if (LetzterStatus == 0) return;
  const bool sperre = LetzterStatus >= 512 && LetzterStatus <= 544;
  if (!(sperre && WartenErlaubt == 1)) {
    if (LetzterStatus < 40 || LetzterStatus > 44) {
      SysFehlerAnfrage.lFehler = LetzterStatus;
      SvcSysError(SysFehlerAnfrage);
      Fehlerzustand = -2;
      return;
    }
    DbFehlerAnfrage.lFehler = LetzterStatus;
    SvcDBError(DbFehlerAnfrage);
    if (DbFehlerAnfrage.lAntwort == 0) {
      LetzterStatus = 0;
      return;
    }
    if (WartenErlaubt == 0) {
      Fehlerzustand = -2;
      return;
    }
  }
  WiederholenFragen();
  if (Fehlerzustand == 2) Wiederholen = 1;
  else if (Fehlerzustand != -1) Fehlerzustand = -2;
}

void SCORDIMP::WiederholenFragen() {
  for (;;) {
    Interaktion.sMeldung = "Q000100";
    FrageZeigen();
    if (Fehlerzustand != 0) return;
    BEEP();
  }
}
