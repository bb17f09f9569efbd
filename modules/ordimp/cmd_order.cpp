// Order commands of the MOVE file: order data commands 90-99 and 200 (order
// number from a number range, next position number, document-kind
// parameters, currency, status mark, call-off check) and the order commands
// 201-203 and 219-224 that build an order header and its positions. The
// number range of command 90 with parameter 1 (NummernkreisZiehen) lives
// here too.
#include "frame/fields.h"
#include "ordimp.h"
#include "runlib/ini.h"

using namespace frame::fields;
using namespace ordimp;

long SCORDIMP::NummernkreisZiehen() {
  SCString& p = Satzpuffer(1);
  Satzwahl1 = OhneUpdate ? 0 : 1;
  MeldungsparameterSetzen(Interaktion.sPar1, LEFT(p, 8));
  LiesParametersatz();
  if (Fehlerzustand < 0) return Fehlerzustand;
  if (LetzterStatus != 0) {
    Interaktion.sMeldung = "F448025";
    MeldungAusgeben();
    return -1;
  }
  if (OhneUpdate) return 0;
  const ULONG isn = static_cast<ULONG>(Isn);
  const double c = VAL(MidPadded(p, 31, 11)), e = VAL(MidPadded(p, 20, 11)), b = VAL(MidPadded(p, 9, 11));
  const double naechste = c >= e ? b : c + 1;
  SCString text;
  if (!Formatieren(naechste, DDf(38, 1), text)) {
    // A number that does not fit the order number is never drawn: the
    // range stays as it was.
    Interaktion.sMeldung = "F000090";
    MeldungAusgeben();
    Fehlerzustand = -1;
    return -1;
  }
  OverwriteAt(p, 31, FitRight(text, 11));
  LetzterStatus = static_cast<long>(DbsUpdate(static_cast<long>(appl), 1, p, isn));
  if (LetzterStatus != 0 && LetzterStatus != 42 && LetzterStatus != 44) {
    SysFehlerAnfrage.lFehler = LetzterStatus;
    SvcSysError(SysFehlerAnfrage);
    return -1;
  }
  return 0;
}

void SCORDIMP::BefehlNummernkreis() {
  SCString& p = Satzpuffer(1);
  if (Parameterwert == 0) {
    ZieheNummer();
    if (Fehlerzustand < 0) ProgrammAbbrechen();
    const long l1 = DDl(38, 1);
    if (OhneUpdate) OverwriteAt(p, 9, FitRight(TrimBlanks(STR(0)), l1));
    ZielSchreiben(MidPadded(p, 9, l1));
    return;
  }
  if (Parameterwert != 1) {
    if (Fehlerzustand < 0) ProgrammAbbrechen();
    return;
  }
  SCString quelle;
  LiesPufferfeld(QuellPuffer, QuellStart, QuellLaenge, quelle);
  p = SCString(128, ' ');
  SCString ini;
  if (IniQueryValue("FIELDPARAM", "SLSDOC_1_F1", ini) != 0) {
    Interaktion.sMeldung = "F448024";
    MeldungAusgeben();
    Fehlerzustand = -1;
    ProgrammAbbrechen();
  }
  OverwriteAt(p, 1, FitLeft(ini + quelle, 8));
  const long r = NummernkreisZiehen();
  if (OhneUpdate) {
    OverwriteAt(p, 31, SCString(11, ' '));
    Fehlerzustand = 0;
    ZielSchreiben(MidPadded(p, 35, 7));
    return;
  }
  if (Fehlerzustand < 0) ProgrammAbbrechen();
  if (r != 0) {
    // No number was drawn: the order keeps no blank number.
    OverwriteAt(p, 31, SCString(11, ' '));
    Befehlsstatus = 902;
    return;
  }
  ZielSchreiben(MidPadded(p, 35, 7));
}

void SCORDIMP::BefehlNaechsteNummer() {
  const long a = static_cast<long>(appl);
  const long n = Parameterwert;
  if (n < 0 || n > 3) {
    Befehlsstatus = 912;
    return;
  }
  const SCString& kopf = Satzpuffer(38);
  const SCString& pos = Satzpuffer(47);
  const SCString& stl = Satzpuffer(7);
  if ((n <= 1 && IsBlank(FieldText(kopf, 38, 1))) || (n >= 2 && IsBlank(FieldText(stl, 7, 3)))) {
    Befehlsstatus = 912;
    return;
  }
  const long satzart = n <= 1 ? 47 : 7;
  SCString w;
  if (n == 0) {
    w = BlankRecord(47);
    PutField(w, 47, 9, Satzkennung);
    PutField(w, 47, 10, FieldText(kopf, 38, 1));
    OverwriteAt(w, DDp(47, 11), SCString(static_cast<size_t>(DDl(47, 11) + DDl(47, 12)), static_cast<char>(254)));
  } else if (n == 1) {
    w = pos;
    PutField(w, 47, 12, SCString(static_cast<size_t>(DDl(47, 12)), '9'));
  } else {
    w = stl;
    if (n == 2) PutField(w, 7, 4, SCString(static_cast<size_t>(DDl(7, 4)), '9'));
    PutField(w, 7, 5, SCString(static_cast<size_t>(DDl(7, 5)), '9'));
  }
  ULONG isn = 0;
  LetzterStatus = static_cast<long>(DbsSelect(a, satzart, 0, 1, w, isn));
  if (LetzterStatus != 0 && LetzterStatus != 10 && LetzterStatus != 32) {
    SysFehlerAnfrage.lFehler = LetzterStatus;
    SvcSysError(SysFehlerAnfrage);
    return;
  }
  const bool dateiende = LetzterStatus == 32;
  // Numbers compare as numbers: "005" and "00005" are one position.
  auto gleich = [&](const SCString& x, const SCString& y) { return VAL(x) == VAL(y); };
  auto gruppe = [&]() {
    switch (n) {
      case 0: return gleich(FieldText(w, 47, 10), FieldText(kopf, 38, 1));
      case 1: return gleich(FieldText(w, 47, 10), FieldText(pos, 47, 10)) && gleich(FieldText(w, 47, 11), FieldText(pos, 47, 11));
      case 2: return FieldText(w, 7, 3) == FieldText(stl, 7, 3);
      default: return FieldText(w, 7, 3) == FieldText(stl, 7, 3) && gleich(FieldText(w, 7, 4), FieldText(stl, 7, 4));
    }
  };
  if (dateiende || !gruppe()) {
    LetzterStatus = static_cast<long>(DbsFetchPrev(a, satzart, 0, 1, w, isn));
    if (LetzterStatus != 0 && LetzterStatus != 17 && LetzterStatus != 18) {
      SysFehlerAnfrage.lFehler = LetzterStatus;
      SvcSysError(SysFehlerAnfrage);
      return;
    }
    if (LetzterStatus == 17) w = BlankRecord(satzart);
  }
  double letzte = 0;
  if (gruppe()) {
    const long feld[4][2] = {{47, 11}, {47, 12}, {7, 4}, {7, 5}};
    letzte = FieldNumber(w, feld[n][0], feld[n][1]);
  }
  double schritt = 0;
  if (n == 0) {
    SCString quelle;
    LiesPufferfeld(QuellPuffer, QuellStart, QuellLaenge, quelle);
    schritt = static_cast<double>(INTEGER(VAL(quelle)));
    if (schritt < 1) schritt = static_cast<double>(letzte == 0 ? NkErsteNummer : NkSchritt);
  } else if (n == 2) {
    SCString& p = Satzpuffer(1);
    p = SCString(128, ' ');
    OverwriteAt(p, 1, "P121    ");
    Satzwahl1 = 0;
    LiesParametersatz();
    if (Fehlerzustand < 0) return;
    if (LetzterStatus != 0) {
      Befehlsstatus = 913;
      return;
    }
    schritt = VAL(MidPadded(p, 19, 2));
  } else {
    schritt = static_cast<double>(FieldChar1IfDefined(kopf, 38, 6) == CharAt(RestKopie, 22) ? UposSchrittweite
                                                                                            : PosSchrittweite);
  }
  if (n != 0 && schritt == 0) schritt = 10;
  const double nummer = letzte + schritt;
  SCString text;
  const SCString format = TrimBlanks(ZielFormat).IsEmpty() ? DDf(satzart, n == 0 ? 11 : n == 1 ? 12 : n == 2 ? 4 : 5)
                                                         : ZielFormat;
  if (!Formatieren(nummer, format, text)) {
    Befehlsstatus = 914;
    return;
  }
  ZielSchreiben(FitRight(text, ZielLaenge));
}

void SCORDIMP::BefehlAuftragsdaten() {
  const long c = Befehlscode;
  SCString& p = Satzpuffer(1);
  switch (c) {
    case 90:
      BefehlNummernkreis();
      return;
    case 91:
      BefehlNaechsteNummer();
      return;
    case 92:
    case 93: {
      LiesBelegartParameter();
      if (Fehlerzustand < 0) ProgrammAbbrechen();
      if (LetzterStatus != 0) {
        OverwriteAt(p, 9, "0000000000");
        OverwriteAt(p, 19, "1");
      }
      if (c == 92 && ZielLaenge != 10) Befehlsstatus = 922;
      else if (c == 93 && ZielLaenge != 1) Befehlsstatus = 932;
      else ZielSchreiben(c == 92 ? MidPadded(p, 9, 10) : MidPadded(p, 19, 1));
      return;
    }
    case 94:
      if (ZielLaenge != 1) Befehlsstatus = 942;
      else ZielSchreiben(SCString(CharAt(RestKopie, 32)));
      return;
    case 95: {
      const long vorher = Waehrungsmodus;
      Waehrungsmodus = Parameterwert == 1 ? 3 : 1;
      LeseWaehrungssatz();
      Waehrungsmodus = vorher;
      if (Waehrungsergebnis == 1 || LetzterStatus != 0) Befehlsstatus = 952;
      return;
    }
    case 96:
      if (Parameterwert == 1 && FieldNumber(Satzpuffer(47), 47, 23) > 0) return;
      Preisberechnungsart = 4;
      Positionsmenge = FieldNumber(Satzpuffer(23), 23, 22);
      BerechnePosPreisKunde();
      if (Preisergebnis == 2 || Fehlerzustand < 0) Befehlsstatus = 962;
      return;
    case 97: {
      SCString quelle;
      LiesPufferfeld(QuellPuffer, QuellStart, QuellLaenge, quelle);
      if (!quelle.IsEmpty()) {
        PutField(Satzpuffer(47), 47, 13, "");
        PutField(Satzpuffer(47), 47, 13, quelle);
      }
      if (Parameterwert >= 0 && Parameterwert <= 2) Befehlsstatus = TeiletextPositionenAnlegen(Parameterwert);
      return;
    }
    case 98:
      ErmittleRohpreisPos();
      return;
    case 99: {
      SCString quelle;
      LiesPufferfeld(QuellPuffer, QuellStart, QuellLaenge, quelle);
      if (quelle != SCString("E")) return;
      if (FieldChar1IfDefined(Satzpuffer(38), 38, 2) != ' ') Befehlsstatus = 992;
      else if (FieldChar1IfDefined(Satzpuffer(47), 47, 2) != ' ') Befehlsstatus = 993;
      else if (ZielPuffer == 23 && FieldChar1IfDefined(Satzpuffer(23), 23, 1) != ' ') Befehlsstatus = 993;
      if (Befehlsstatus == 0) SetzeStatusE();
      return;
    }
    case 200: {
      if (CharAt(RestKopie, 22) != FieldChar1IfDefined(Satzpuffer(38), 38, 7)) return;
      // The state of an earlier failed check never carries over to this one.
      if (Fehlerzustand < -1) Fehlerzustand = 0;
      LiesDispoZurPosition();
      const long z = Fehlerzustand;
      if (z == -1) ProgrammBeenden();
      if (z < -1) {
        Befehlsstatus = z == -2 ? 2002 : z == -3 ? 2003 : z == -4 ? 2004 : 2005;
        if (z == -2) DbStatusBehalten = LetzterStatus;
        // The failure belongs to this order only: later commands start clean.
        Fehlerzustand = 0;
      }
      return;
    }
    default:
      Befehlsstatus = -1;
  }
}

void SCORDIMP::BefehlAuftrag() {
  const long c = Befehlscode;
  switch (c) {
    case 201:
      AktualisiereKopfAusPositionen();
      if (Fehlerzustand == -1) ProgrammBeenden();
      if (Fehlerzustand < 0) {
        Befehlsstatus = 2012;
        DbStatusBehalten = LetzterStatus;
      }
      return;
    case 202: {
      SCString& text = Satzpuffer(46);
      if (ParameterGegeben) {
        if (LEN(Parameter) != 3) {
          Befehlsstatus = 2023;
          return;
        }
        PutField(text, 46, 1, Parameter);
      } else {
        PutField(text, 46, 1, "IND");
      }
      LeseTextsatz();
      if (Fehlerzustand == -1) ProgrammBeenden();
      if (Fehlerzustand < 0) {
        Befehlsstatus = 2022;
        DbStatusBehalten = LetzterStatus;
      }
      return;
    }
    case 203:
      if (ZielLaenge != 4) Befehlsstatus = 2032;
      else ZielSchreiben(MidPadded(RestKopie, 10, 4));
      return;
    case 204:
      TabellenwertSuchen();
      return;
    case 205: {
      const SCString kopie = Satzpuffer(42);
      const SCString kunde = FieldText(Satzpuffer(38), 38, Parameterwert != 0 ? Parameterwert : 13);
      SCString art;
      LiesPufferfeld(QuellPuffer, QuellStart, QuellLaenge, art);
      if (art.IsEmpty()) art = " ";
      Arbeitswert = NaechsteAdressnummer(kunde, art);
      Satzpuffer(42) = kopie;
      ZielSchreiben(Arbeitswert);
      return;
    }
    case 218:
      Befehlsstatus = BerechnePositionswerte();
      return;
    case 219:
      FuelleKopfAusKunde();
      return;
    case 220:
      InitAuftragskopf();
      return;
    case 221:
      Befehlsstatus = ParameterGegeben ? InitAuftragsposition(Parameter, 0) : 2210;
      return;
    case 222: {
      SCString ziel;
      LiesPufferfeld(ZielPuffer, ZielStart, ZielLaenge, ziel);
      const long schalter = TrimBlanks(ziel) == SCString("1") ? 1 : 0;
      Befehlsstatus = ParameterGegeben ? FuellePositionAusTeil(Parameter, schalter, SCString()) : 2220;
      return;
    }
    case 223: {
      const long modus = CharAt(Eigensatz, 287) == ' ' ? 1 : 3;
      OverwriteAt(Eigensatz, 287, " ");
      Befehlsstatus = ParameterGegeben ? BerechnePositionsmengen(Parameter, modus) : 2230;
      return;
    }
    case 224: {
      const long modus = CharAt(Eigensatz, 271) == ' ' ? 0 : 2;
      OverwriteAt(Eigensatz, 271, " ");
      Befehlsstatus = ParameterGegeben ? BucheBedarfsmenge(modus, Parameter) : 2240;
      return;
    }
    case 225:
    case 226: {
      SCString text;
      LiesPufferfeld(QuellPuffer, QuellStart, QuellLaenge, text);
      Befehlsstatus = c == 225 ? SchreibePositionstext(Parameter, text) : SchreibeKopftext(Parameter, text);
      return;
    }
    case 227:
      Befehlsstatus = PruefeWertabweichung(Parameter);
      return;
    case 228:
      Befehlsstatus = OrdneKundenteilnummerZu();
      return;
    case 229:
      Befehlsstatus = LoeseStuecklisteAuf();
      return;
    default:
      Befehlsstatus = -1;
  }
}
