// Commands 213 and 250-282 of the delivery schedules: the rewritten output
// line, run data in record type 134, the counter pair of record type 83, site
// defaults of the header, order lookups by a header field and unique order
// references, collected lines of the closing list, the switch to quotes, a
// number range of its own, and the frozen-zone commands. Codes of this range
// without a command keep status -1 like every code without a command.
#include "frame/fields.h"
#include "ordimp.h"
#include "runlib/ini.h"

using namespace frame::fields;
using namespace ordimp;

void SCORDIMP::BefehlLieferplan() {
  const long a = static_cast<long>(appl);
  auto quelle = [&]() {
    SCString t;
    LiesPufferfeld(QuellPuffer, QuellStart, QuellLaenge, t);
    return t;
  };
  auto ziel = [&]() {
    SCString t;
    LiesPufferfeld(ZielPuffer, ZielStart, ZielLaenge, t);
    return t;
  };
  switch (Befehlscode) {
    case 213: {
      Befehlsstatus = FrozenZoneBearbeiten(ziel(), SCString(), Parameterwert);
      if (CharAt(Eigensatz, 266) == '1')
        Freitextzeile("Anzahl Positionen in FrozenZone: " + LTRIM(MidPadded(Eigensatz, 267, 4)));
      return;
    }
    case 250: {
      Ausgabezeile = Eingabezeile;
      SCString t = quelle();
      if (ZielPuffer != 0) return;
      t = LEFT(t, ZielLaenge);
      if (ZielStart >= 1) OverwriteAtGrowing(Ausgabezeile, ZielStart, t);
      if (!OhneUpdate && FehlerdateiModus) PRINTFILE(3, Ausgabezeile);
      return;
    }
    case 251:
      if (AktualisiereSatz134(OhneUpdate) != 0) Befehlsstatus = 1023;
      return;
    case 252:
      Befehlsstatus = ErhoeheZaehlerpaar();
      return;
    case 253: {
      SCString t = Parameter;
      SilResolveString(t, nullptr, a, 1);
      ZielSchreiben(t);
      return;
    }
    case 254:
      StandortVorgaben();
      return;
    case 255:
      BerechneVertragseinheiten();
      return;
    case 256:
      Befehlsstatus = ErmittleMetallzuschlag();
      return;
    case 257:
      Befehlsstatus = UebersetzeMitSatz103(quelle());
      return;
    case 258:
      TextPositionenAnlegen();
      return;
    case 259:
      Befehlsstatus = MetallzuschlagZeileAusSatz();
      return;
    case 260:
      Befehlsstatus = MetallzuschlagZeilenAnlegen();
      return;
    case 261:
      ZielSchreiben(ErmittleLieferterminLZ(Parameterwert, 2, quelle()));
      return;
    case 274:
      Befehlsstatus = ZuschlagZeilenAusKondition();
      return;
    case 262:
    case 267:
      ZielSchreiben(SucheAuftragZuFeld(quelle(), SCString(), Parameterwert, 0));
      return;
    case 265:
      ZielSchreiben(SucheAuftragZuFeld(quelle(), MidPadded(Maske, 300, 5), 19, 188));
      return;
    case 263:
      SuchePositionGleichesTeil(Parameter);
      return;
    case 264:
      UebernehmePosition();
      return;
    case 268:
      Befehlsstatus = PruefeLiefertermin(quelle());
      return;
    case 269:
      VerdichteUnterposition();
      return;
    case 270:
      ErgaenzeAbrufnummer();
      return;
    case 279:
      DatumAusWoche();
      return;
    case 280:
      PruefeVorlaufzeit();
      return;
    case 266:
      Befehlsstatus = AuftragspositionenAbschliessen(ziel());
      return;
    case 271: {
      SCString zeile(8, ' ');
      OverwriteAt(zeile, 1, LEFT(ziel(), 8));
      zeile += quelle();
      const long z = Sammeltabelle.insert_row(-1);
      Sammeltabelle.row(z).set_data(0, zeile);
      ++Sammelzeilen;
      return;
    }
    case 272:
      ZielSchreiben(EindeutigeBestellnummer(quelle()));
      return;
    case 273:
    case 278:
      ZielSchreiben(LieferadresseErmitteln(Befehlscode));
      return;
    case 275:
      if (Parameter == SCString("1")) AuftragAuswahlListe();
      else Befehlsstatus = 2750;
      return;
    case 276: {
      KopfDatei = rtype::ANGEBOTSKOPF;
      const char c = CharAt(GV_bukennz.Get(), 15);
      Satzkennung = SCString(c == ' ' ? 'A' : c);
      OverwriteAt(Eigensatz, 249, "1");
      return;
    }
    case 277:
      Befehlsstatus = NaechsteNummer();
      return;
    case 281:
      Befehlsstatus = VerarbeiteFrozenZone();
      if (Befehlsstatus > 0) OverwriteAt(Eigensatz, 266, "     ");
      return;
    case 282:
      Befehlsstatus = LoescheZZeile();
      if (Befehlsstatus > 0) OverwriteAt(Eigensatz, 266, "     ");
      return;
    default:
      Befehlsstatus = -1;
      return;
  }
}

void SCORDIMP::StandortVorgaben() {
  if (!Kopf171Aktiv()) return;
  SCString& kopf = Satzpuffer(38);
  if (IsBlank(FieldText(kopf, 38, 171))) PutField(kopf, 38, 171, GV_standort.Get());
  const SCString abschnitt = "STANDORT-" + TrimBlanksRight(FieldText(kopf, 38, 171));
  SCString wert;
  if (IniQueryValue(abschnitt.c_str(), "KST435", wert) == 0 && !wert.IsEmpty()) PutField(kopf, 38, 121, wert);
  wert.Empty();
  if (IniQueryValue(abschnitt.c_str(), "VBLAG435", wert) == 0 && !wert.IsEmpty()) PutField(kopf, 38, 124, wert);
  SCString zuordnung = BlankRecord(145);
  PutField(zuordnung, 145, 1, FieldText(kopf, 38, 13));
  PutField(zuordnung, 145, 2, FieldText(kopf, 38, 171));
  LetzterStatus = static_cast<long>(DbsSelect(static_cast<long>(appl), 145, 0, 1, zuordnung));
  if (LetzterStatus == 0 && !IsBlank(FieldTextIfDefined(zuordnung, 145, 4)))
    PutField(kopf, 38, 120, FieldText(zuordnung, 145, 4));
}

long SCORDIMP::UebersetzeMitSatz103(const SCString& wert) {
  SCString s = BlankRecord(103);
  PutField(s, 103, 1, wert);
  if (DbsSelect(static_cast<long>(appl), 103, 0, 1, s) != 0) s = BlankRecord(103);
  ZielSchreiben(FieldText(s, 103, 3));
  return 0;
}

long SCORDIMP::AktualisiereSatz134(long ohneUpdate) {
  if (ohneUpdate) return 0;
  const long a = static_cast<long>(appl);
  SCString s = BlankRecord(134);
  PutField(s, 134, 1, MidPadded(Maske, 351, 9));
  ULONG isn = 0;
  LetzterStatus = static_cast<long>(DbsSelect(a, 134, 0, 1, s, isn));
  if (LetzterStatus != 0) return LetzterStatus;
  // A record another application holds is reported, not passed over.
  LetzterStatus = static_cast<long>(DbsSelect(a, 134, 1, 1, s, isn));
  if (LetzterStatus != 0) return LetzterStatus;
  PutField(s, 134, 4, MidPadded(Maske, 364, 13));
  PutField(s, 134, 41, MidPadded(Maske, 308, 7));
  LetzterStatus = static_cast<long>(DbsUpdate(a, 134, s, isn, 0));
  DbsUnlock(a, 134, 1, isn);
  return LetzterStatus;
}

long SCORDIMP::ErhoeheZaehlerpaar() {
  SCString& s = Satzpuffer(83);
  double g = FieldNumber(s, 83, 6), n = FieldNumber(s, 83, 8);
  if (n < 18) {
    n += 1;
    if (g >= 1000 || g <= 0) g = 1;
  } else {
    n = 1;
    g = g <= 998 ? g + 1 : 1;
  }
  SCString t;
  Formatieren(g, "N3   ", t);
  PutField(s, 83, 6, RIGHT(FitRight(t, 3), 3));
  Formatieren(n, "N2   ", t);
  PutField(s, 83, 8, RIGHT(FitRight(t, 2), 2));
  return 0;
}

SCString SCORDIMP::SucheAuftragZuFeld(const SCString& wert, const SCString& wert2, long feld, long feld2) {
  const long a = static_cast<long>(appl);
  const SCString leer(static_cast<size_t>(DDl(38, 1)), ' ');
  if (DDl(KopfDatei, feld, 1) <= 0) {
    SchreibeFehlerLog("F448070", "", "");
    return leer;
  }
  const SCString kunde = FitLeft(FieldText(Satzpuffer(41), 41, 3), DDl(38, 13));
  const bool mitZweitem = feld2 > 0 && DDl(KopfDatei, feld2, 1) > 0;
  const SCString w = TrimBlanksRight(wert), w2 = mitZweitem ? TrimBlanksRight(wert2) : SCString();
  // The customer's headers in the order of index 5 (customer, reference);
  // headers with field 2 filled are passed over.
  SCString k = BlankRecord(KopfDatei);
  PutField(k, KopfDatei, 13, kunde);
  LetzterStatus = static_cast<long>(DbsSelect(a, KopfDatei, 0, 5, k));
  if (LetzterStatus == 32) return leer;
  if (LetzterStatus != 0 && LetzterStatus != 10) {
    SchreibeFehlerLog("FEDI012", "038", "SB262Select");
    return leer;
  }
  for (;;) {
    if (FieldText(k, KopfDatei, 13) != kunde) return leer;
    if (IsBlank(FieldText(k, KopfDatei, 2))) {
      const SCString t = TrimBlanksRight(FieldText(k, KopfDatei, feld));
      if (Befehlscode == 267) {
        if (LEN(t) >= LEN(w) && LEFT(t, LEN(w)) == w) return FieldText(k, KopfDatei, 1);
      } else if (t == w && (!mitZweitem || TrimBlanksRight(FieldText(k, KopfDatei, feld2)) == w2)) {
        return FieldText(k, KopfDatei, 1);
      }
    }
    LetzterStatus = static_cast<long>(DbsFetchNext(a, KopfDatei, 0, 5, k));
    if (LetzterStatus == 17) return leer;
    if (LetzterStatus != 0 && LetzterStatus != 18) {
      SchreibeFehlerLog("FEDI012", "038", "SB262FetchNext");
      return leer;
    }
  }
}

SCString SCORDIMP::EindeutigeBestellnummer(const SCString& referenz) {
  const long a = static_cast<long>(appl);
  const SCString r = TrimBlanks(referenz);
  if (r.IsEmpty()) return r;
  const long s = LEN(r);
  if (s >= DDl(38, 19) - 2) return r;
  const SCString kunde = FitLeft(FieldText(Satzpuffer(41), 41, 3), DDl(38, 13));
  SCString k = BlankRecord(KopfDatei);
  PutField(k, KopfDatei, 13, kunde);
  PutField(k, KopfDatei, 19, r);
  LetzterStatus = static_cast<long>(DbsSelect(a, KopfDatei, 0, 5, k));
  if (LetzterStatus == 32) return r;
  if (LetzterStatus != 0 && LetzterStatus != 10) {
    SchreibeFehlerLog("FEDI012", "038", "SB272Select");
    return r;
  }
  long n = -1;
  while (FieldText(k, KopfDatei, 13) == kunde && LEFT(FieldText(k, KopfDatei, 19), s) == r) {
    const SCString t = TrimBlanksRight(FieldText(k, KopfDatei, 19));
    if (t == r) {
      n = std::max(n, 1L);
    } else if (LEN(t) >= s + 2 && CharAt(t, s + 1) == '-') {
      const long v = static_cast<long>(INTEGER(VAL(MidPadded(FieldText(k, KopfDatei, 19), s + 2, DDl(38, 19)))));
      if (v >= n) n = v;
    }
    LetzterStatus = static_cast<long>(DbsFetchNext(a, KopfDatei, 0, 5, k));
    if (LetzterStatus == 17) break;
    if (LetzterStatus != 0 && LetzterStatus != 18) {
      SchreibeFehlerLog("FEDI012", "038", "SB272FetchNext");
      break;
    }
  }
  if (n == -1) return r;
  return r + "-" + TrimBlanks(STR(static_cast<double>(n + 1)));
}

long SCORDIMP::NaechsteNummer() {
  const long a = static_cast<long>(appl);
  SCString satz(128, ' ');
  SCString schluessel(8, ' ');
  if (!KalkAnfrageModus) {
    LiesPufferfeld(QuellPuffer, QuellStart, QuellLaenge, schluessel);
    schluessel = FitLeft(schluessel, 8);
  }
  OverwriteAt(satz, 1, schluessel);
  ULONG isn = 0;
  LetzterStatus = static_cast<long>(DbsSelect(a, 1, 1, 1, satz, isn));
  if (LetzterStatus != 0) {
    DbsUnlock(a, 1, 1, isn);
    return 2770;
  }
  const double c = VAL(MidPadded(satz, 9, 10)), m = VAL(MidPadded(satz, 19, 10)), s = VAL(MidPadded(satz, 29, 10));
  const double naechste = c >= m ? s : c + 1;
  SCString format(5, ' ');
  OverwriteAt(format, 1, ParameterGegeben ? "n" + Parameter : SCString("n10"));
  SCString t;
  // The lock is released on every path: a failed format and a trial run
  // leave the record as it was.
  if (!Formatieren(naechste, LEFT(format, 5), t)) {
    DbsUnlock(a, 1, 1, isn);
    return 2771;
  }
  OverwriteAt(satz, 9, RIGHT(FitRight(t, 10), 10));
  SCString ziffern = t;
  for (long i = 1; i <= LEN(ziffern); ++i)
    if (CharAt(ziffern, i) == ' ') ziffern[i - 1] = '0';
  if (!KalkAnfrageModus) ZielSchreiben(RIGHT(ziffern, ZielLaenge));
  if (OhneUpdate) {
    DbsUnlock(a, 1, 1, isn);
    return 0;
  }
  LetzterStatus = static_cast<long>(DbsUpdate(a, 1, satz, isn, 0));
  DbsUnlock(a, 1, 1, isn);
  if (LetzterStatus != 0 && LetzterStatus != 42 && LetzterStatus != 44) return 2772;
  return 0;
}
