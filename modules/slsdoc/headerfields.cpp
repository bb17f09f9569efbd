// Header field handlers of the main dialog beyond the customer field: the
// document number (1), which opens a stored document, the status check box (2), the document date (11), the number with its mark
// (20, 21), the date that may only change while that mark is 0 (23), the delivery date (28/29), and the delivery-date
// question step (Q435007) that carries a changed header value of a stored
// document into its positions through LieferterminAendern.
#include "frame/fields.h"
#include "runlib/date.h"
#include "runlib/dbs.h"
#include "runlib/ini.h"
#include "runlib/mim.h"
#include "runlib/svc.h"
#include "slsdoc.h"

using namespace frame::fields;

long SCSLSDOC::KopfFeldWeitere() {
  frame::LocalBlock blk;
  switch (VorigesFeld) {
    case 1:
      return BelegnummerFeldKopf();
    case 2:
      return StatusFeldKopf();
    case 11:
      return BelegdatumFeldKopf();
    case 20:
      return NummerFeldKopf();
    case 23:
      return Datum23FeldKopf();
    case 28:
    case 29:
      return LieferdatumFeldKopf();
    case 37:
    case 85:
    case 91:
    case 92:
      return RabattPaarFeldKopf();
    case 90:
      return ZielwertFeldKopf();
    case 43:
    case 44:
    case 45:
    case 46:
    case 47:
    case 98:
    case 99:
    case 151:
    case 152:
    case 153:
    case 154:
    case 155:
    case 156:
    case 157:
    case 158:
      return TextFeldKopf(VorigesFeld);
    case 103:
    case 104:
    case 105:
    case 106:
    case 107:
    case 108:
    case 109:
      // In the closing header dialog 100, 104 and 105 are header switches.
      if (ProgrammModus == 10) return AusgangWeiterfeld();
      return TextAttributFeldKopf(VorigesFeld);
    default:
      return KopfFeldNachtrag();
  }
}

long SCSLSDOC::LieferterminFrage(long grund, long meldung) {
  frame::LocalBlock blk;
  Interaktion.sMeldung = "Q435007";
  FrageZeigen();
  if (Antwort < 0) return sEnde;
  if (Antwort != 2) {
    LieferterminAendern(grund);
    if (Antwort < 0) return sEnde;
  }
  if (meldung != 0) {
    Interaktion.sMeldung = meldung == 1 ? "M000022" : "M000033";
    Interaktion.appl = static_cast<long>(appl);
    SvcConfirmBox(Interaktion);
  }
  return AusgangUebernommen();
}

long SCSLSDOC::StatusFeldKopf() {
  SCString box = MidPadded(Maskenpuffer, 762, 1);
  if (box != JaZeichen && box != NeinZeichen) {
    Interaktion.sMeldung = "F000046";
    MeldungZeigen();
    return AusgangAbgelehnt();
  }
  if (MidPadded(FieldTextIfDefined(KopfSatz, KopfSatzart, 2), 1, 1) != "E") PutFieldIfDefined(KopfSatz, KopfSatzart, 2, " ");
  if (box == JaZeichen) PutFieldIfDefined(KopfSatz, KopfSatzart, 2, "S");
  return AusgangUebernommen();
}

long SCSLSDOC::BelegdatumFeldKopf() {
  frame::LocalBlock blk;
  if (FeldGesperrt == 0) return AusgangWeiterfeld();
  DatumOperation.Init(static_cast<long>(appl));
  DatumOperation.lParameter = 0;
  OverwriteAtGrowing(DatumOperation.sEingabe, 9, MidPadded(FieldTextIfDefined(KopfSatz, KopfSatzart, 11), 1, 6));
  if (DatumOperation.Function(10) != 0) {
    ParameterSetzen(Interaktion.sPar1, TrimBlanks(STR(DatumOperation.lFehler)));
    Interaktion.sMeldung = "F000015";
    MeldungZeigen();
    return AusgangAbgelehnt();
  }
  SCString feld10 = FieldTextIfDefined(KopfSatz, KopfSatzart, 10);
  OverwriteAt(feld10, 1, MidPadded(DatumOperation.sAusgabe, 7, 2));
  PutFieldIfDefined(KopfSatz, KopfSatzart, 10, feld10);
  if (BelegVorhanden && MidPadded(FieldTextIfDefined(KopfSatz, KopfSatzart, 10), 1, 8) !=
                            MidPadded(FieldTextIfDefined(KopfPuffer, KopfSatzart, 10), 1, 8))
    return LieferterminFrage(6, 0);
  return AusgangWeiterfeld();
}

long SCSLSDOC::NummerFeldKopf() {
  if (FieldNumberIfDefined(KopfSatz, KopfSatzart, 20) == 0) {
    PutFieldIfDefined(KopfSatz, KopfSatzart, 21, "0");
    return AusgangUebernommen();
  }
  if (FieldTextIfDefined(KopfSatz, KopfSatzart, 20) == FieldTextIfDefined(KopfPuffer, KopfSatzart, 20))
    return AusgangWeiterfeld();
  PutFieldIfDefined(KopfSatz, KopfSatzart, 21, "1");
  if (MidPadded(FieldTextIfDefined(KopfPuffer, KopfSatzart, 21), 1, 1) == "1" &&
      FieldNumberIfDefined(KopfPuffer, KopfSatzart, 22) > 0)
    PutFieldIfDefined(KopfSatz, KopfSatzart, 21, "2");
  SCString wert;
  IniQueryValue("SLSDOC", "EXLSMSG", wert);
  if (UCASE(TrimBlanks(wert)) == "Y") {
    Interaktion.sMeldung = "M435024";
    MeldungZeigen();
  }
  return AusgangUebernommen();
}

long SCSLSDOC::Datum23FeldKopf() {
  if (FeldGesperrt == 0 || FieldNumberIfDefined(KopfSatz, KopfSatzart, 21) > 0) return AusgangWeiterfeld();
  Interaktion.sMeldung = "F435089";
  Interaktion.appl = static_cast<long>(appl);
  SvcConfirmBox(Interaktion);
  PutFieldIfDefined(KopfSatz, KopfSatzart, 23, MidPadded(FieldTextIfDefined(KopfPuffer, KopfSatzart, 23), 1, 8));
  return AusgangUebernommen();
}

long SCSLSDOC::LieferdatumFeldKopf() {
  frame::LocalBlock blk;
  // A date that does not parse is refused and the stored date comes back.
  long schritt = KopfDatumFeld();
  if (FortsetzungsArt == 33) return schritt;
  KopfWocheAusDatum();
  if (BelegVorhanden && MidPadded(FieldTextIfDefined(KopfSatz, KopfSatzart, 28), 1, 8) ==
                            MidPadded(FieldTextIfDefined(KopfPuffer, KopfSatzart, 28), 1, 8))
    return AusgangWeiterfeld();
  return LieferdatumKopfFolgeschritte();
}

// ---- Header discounts ----

long SCSLSDOC::RabattPaarFeldKopf() {
  const long partner = VorigesFeld == 37 ? 91 : VorigesFeld == 91 ? 37 : VorigesFeld == 85 ? 92 : 85;
  if (FieldNumberIfDefined(KopfSatz, KopfSatzart, VorigesFeld) != 0 &&
      FieldNumberIfDefined(KopfSatz, KopfSatzart, partner) != 0) {
    BEEP();
    PutFieldIfDefined(KopfSatz, KopfSatzart, partner, "");
  }
  return AusgangUebernommen();
}

long SCSLSDOC::ZielwertFeldKopf() {
  frame::LocalBlock blk;
  if (FeldGesperrt == 0) return AusgangWeiterfeld();
  const long k = KopfSatzart;
  auto n = [&](long f) { return FieldNumberIfDefined(KopfSatz, k, f); };
  auto formatiert = [&](double wert, long feld, SCString& text) {
    FormatAnfrage.appl = static_cast<long>(appl);
    FormatAnfrage.lModus = 1;
    FormatAnfrage.dWert = wert;
    FormatAnfrage.sFormat = DDf(k, feld);
    if (SvcFormatValue(FormatAnfrage) != 0 || FormatAnfrage.lFehler != 0) return false;
    text = FitRight(FormatAnfrage.sErgebnis, DDl(k, feld));
    return true;
  };
  auto niedrigst = [&](long feld) {
    PutFieldIfDefined(KopfSatz, k, feld, "");
    SCString tief;
    if (FmtQueryULow(tief, DDf(k, feld)) == 0) PutFieldRightIfDefined(KopfSatz, k, feld, FitRight(tief, DDl(k, feld)));
  };
  auto ablehnen = [&]() {
    PutFieldIfDefined(KopfSatz, k, 90, FieldTextIfDefined(KopfPuffer, k, 90));
    Interaktion.sMeldung = "F435134";
    Interaktion.appl = static_cast<long>(appl);
    SvcConfirmBox(Interaktion);
    return AusgangFortfahren();
  };
  bool erlaubt = BelegVorhanden && n(85) == 0 && n(91) == 0 && n(95) != 0 &&
                 IsBlank(MidPadded(FieldTextIfDefined(KopfSatz, k, 2), 1, 1)) &&
                 MidPadded(FieldTextIfDefined(KopfSatz, k, 4), 1, 2).str() <= "39";
  double zusatz = 0;
  SCString pg;
  IniQueryValue("SLSDOC", "PGrabatt", pg);
  if (erlaubt && UCASE(TrimBlanks(pg)) == "Y" && n(219) > 0) {
    if (!DDFeldDefiniert(k, 252)) erlaubt = false;
    else zusatz = n(252);
  }
  const double G = n(38), N = n(90);
  if (!erlaubt || G == 0 || N == 0) return ablehnen();
  SCString prozent;
  if (!formatiert((G - N - zusatz) * 100 / n(95), 37, prozent)) return ablehnen();
  niedrigst(92);
  // What the stored percentage reaches; a rest goes into field 92.
  const double erreicht = G - Number(prozent) * n(95) / 100 - zusatz;
  SCString erreichtText;
  bool ok = formatiert(erreicht, 90, erreichtText);
  if (!ok || Number(erreichtText) != N) {
    ParameterSetzen(Interaktion.sPar1, TrimBlanks(FieldTextIfDefined(KopfSatz, k, 90)));
    ParameterSetzen(Interaktion.sPar2, ok ? TrimBlanks(erreichtText) : TrimBlanks(STR(erreicht)));
    Interaktion.sMeldung = "F435135";
    Interaktion.appl = static_cast<long>(appl);
    SvcConfirmBox(Interaktion);
    SCString rest;
    if (!formatiert(erreicht - N, 92, rest)) {
      BEEP();
      return AusgangZurueckZumFeld();
    }
    PutFieldRightIfDefined(KopfSatz, k, 92, rest);
  }
  PutFieldRightIfDefined(KopfSatz, k, 37, prozent);
  niedrigst(91);
  KopfUmschreiben = 1;
  return AusgangUebernommen();
}

// ---- Document number: opening a stored document ----

long SCSLSDOC::BelegnummerFeldKopf() {
  frame::LocalBlock blk;
  if (FeldGesperrt == 0) return AusgangWeiterfeld();
  auto feldFlag = [&](long feld, long wert, long modus) {
    FfDialog = 1;
    FfWert = wert;
    FfFeld = feld;
    FfModus = modus;
    FeldFlagSetzen();
  };
  DateiEntsperren(KopfSatzart, 3);
  IsnKopf = 0;
  const SCString nummer = FieldTextIfDefined(KopfSatz, KopfSatzart, 1);
  if (BelegSchalter(25) == 1 && !BelegVorhanden) {
    // A number typed for a new document must be free.
    KopfPuffer = BlankRecord(KopfSatzart);
    PutFieldIfDefined(KopfPuffer, KopfSatzart, 1, nummer);
    IndexKopf = 1;
    OpKopf = 0;
    KopfIO();
    if (Antwort < 0) return sEnde;
    const bool belegt = DbStatus == dbs::kOk;
    KopfPuffer = BlankRecord(KopfSatzart);
    if (belegt) {
      Interaktion.sMeldung = "F435071";
      MeldungZeigen();
      return AusgangAbgelehnt();
    }
    return AusgangUebernommen();
  }
  if (Number(nummer) == 0) {
    feldFlag(1, 2, 2);
    feldFlag(13, 1, 2);
    return AusgangUebernommen();
  }
  KopfPuffer = BlankRecord(KopfSatzart);
  PutFieldIfDefined(KopfPuffer, KopfSatzart, 1, nummer);
  IndexKopf = 1;
  OpKopf = 0;
  KopfIO();
  if (Antwort < 0) return sEnde;
  if (DbStatus != dbs::kOk || IsBlank(MidPadded(FieldTextIfDefined(KopfPuffer, KopfSatzart, 13), 1, 8))) {
    Interaktion.sMeldung = "F435007";
    MeldungZeigen();
    return AusgangAbgelehnt();
  }
  if (StandortBerechtigungPruefen() == 0) return AusgangAbgelehnt();
  IsnKopf = LetzteIsn;
  KopfSatz = KopfPuffer;
  KundenSatz = BlankRecord(rtype::KUNDE);
  PutFieldIfDefined(KundenSatz, rtype::KUNDE, 3, FieldTextIfDefined(KopfSatz, KopfSatzart, 13));
  KundeLesen();
  if (Antwort < 0) return sEnde;
  if (DbStatus != dbs::kOk) {
    Interaktion.sMeldung = "F000152";
    MeldungZeigen();
    feldFlag(13, 1, 2);
    SCString kunde = MidPadded(FieldTextIfDefined(KopfSatz, KopfSatzart, 13), 1, 8);
    VorbelegSchritt = 0;
    KopfVorbelegen();
    PutFieldIfDefined(KopfSatz, KopfSatzart, 13, kunde);
    IsnKopf = 0;
    IsnKunde = 0;
    return AusgangNeueingabe();
  }
  SCString status = MidPadded(FieldTextIfDefined(KundenSatz, rtype::KUNDE, 1), 1, 1);
  if (status != " ") {
    ParameterSetzen(Interaktion.sPar1, status);
    Interaktion.sMeldung = "F000254";
    Interaktion.appl = static_cast<long>(appl);
    SvcConfirmBox(Interaktion);
  }
  IsnKunde = LetzteIsn;
  VorbelegSchritt = 1;
  KopfVorbelegen();
  feldFlag(2, MidPadded(FieldTextIfDefined(KopfSatz, KopfSatzart, 2), 1, 1) == "E" ? 1 : 2, 1);
  // The stored header is taken again with a lock for the change.
  OpKopf = 3;
  IndexKopf = 1;
  KopfIO();
  if (Antwort < 0) {
    Antwort = 0;
    return AusgangZurueckZumFeld();
  }
  if (DbStatus != dbs::kOk) return sBeleg;
  KopfSatz = KopfPuffer;
  KopfGesichert = KopfPuffer;
  return BelegOeffnen();
}

// ---- Customer field while stored documents are worked on ----

void SCSLSDOC::GesonderteAdresseLesen() {
  frame::LocalBlock blk;
  // A document with its own address shows that address as its customer's.
  if (MidPadded(FieldTextIfDefined(KopfSatz, KopfSatzart, 17), 1, 1) != "1") return;
  AdresseSatz = BlankRecord(rtype::ADRESSE);
  PutField(AdresseSatz, rtype::ADRESSE, 3, MidPadded(FieldTextIfDefined(KopfSatz, KopfSatzart, 13), 1, DDl(rtype::ADRESSE, 3)));
  PutField(AdresseSatz, rtype::ADRESSE, 4, FieldTextIfDefined(KopfSatz, KopfSatzart, 73));
  OpAdresse = 1;
  AdresseIO();
  if (Antwort < 0 || DbStatus != dbs::kOk) {
    Antwort = 0;
    return;
  }
  OverwriteAtGrowing(KundenSatz, DDp(rtype::KUNDE, 4), MidPadded(AdresseSatz, DDp(rtype::ADRESSE, 5), 40));
  OverwriteAtGrowing(KundenSatz, DDp(rtype::KUNDE, 11), MidPadded(AdresseSatz, DDp(rtype::ADRESSE, 6), 209));
}

long SCSLSDOC::KundeBelegSuchen() {
  frame::LocalBlock blk;
  const long k = KopfSatzart;
  auto feldFlag = [&](long feld, long wert) {
    FfDialog = 1;
    FfWert = wert;
    FfFeld = feld;
    FfModus = 2;
    FeldFlagSetzen();
  };
  const SCString kunde = MidPadded(FieldTextIfDefined(KopfSatz, k, 13), 1, 8);
  auto vorgaben = [&]() {
    VorbelegSchritt = 0;
    KopfVorbelegen();
    PutFieldIfDefined(KopfSatz, k, 13, kunde);
  };
  if (IsBlank(kunde)) {
    feldFlag(13, 2);
    feldFlag(1, 1);
    vorgaben();
    IsnKopf = 0;
    IsnKunde = 0;
    return AusgangUebernommen();
  }
  if (IsnKopf != 0) {
    if (FieldTextIfDefined(KundenSatz, rtype::KUNDE, 3) == FitLeft(kunde, DDl(rtype::KUNDE, 3)) && IsnKunde != 0)
      return BelegOeffnen();
    vorgaben();
  }
  KundenSatz = BlankRecord(rtype::KUNDE);
  PutFieldIfDefined(KundenSatz, rtype::KUNDE, 3, kunde);
  KundeLesen();
  if (Antwort < 0) return sEnde;
  if (DbStatus != dbs::kOk) {
    KundenSatz = BlankRecord(rtype::KUNDE);
    Interaktion.sMeldung = "F000152";
    MeldungZeigen();
    feldFlag(13, 1);
    vorgaben();
    return AusgangNeueingabe();
  }
  const SCString status = MidPadded(FieldTextIfDefined(KundenSatz, rtype::KUNDE, 1), 1, 1);
  if (status != " ") {
    ParameterSetzen(Interaktion.sPar1, status);
    Interaktion.sMeldung = "F000254";
    Interaktion.appl = static_cast<long>(appl);
    SvcConfirmBox(Interaktion);
  }
  IsnKunde = LetzteIsn;
  OverwriteAt(RestKennungen, 45, FitLeft(kunde, DDl(k, 13)));
  // The customer's latest document: behind its last number on the index
  // (customer, number), then one back.
  IsnKopf = 0;
  KopfPuffer = BlankRecord(k);
  PutFieldIfDefined(KopfPuffer, k, 13, kunde);
  OverwriteAt(KopfPuffer, DDp(k, 1), STRINGS(DDl(k, 1), 255));
  IndexKopf = 2;
  OpKopf = 0;
  KopfIO();
  if (Antwort < 0) return sEnde;
  const SCString gesucht = FitLeft(kunde, DDl(k, 13));
  long st = DbStatus;
  for (;;) {
    // Nothing behind the number: the customer may hold the last entries
    // of the index, so the search goes back from its end.
    bool zurueck = st == dbs::kNotFound;
    if (!zurueck) {
      if (st != dbs::kOk && st != dbs::kNextDelivered && st != dbs::kOutsideRange) break;
      const SCString gefunden = FieldTextIfDefined(KopfPuffer, k, 13);
      if (gefunden.str() < gesucht.str()) break;
      zurueck = gefunden.str() > gesucht.str();
    }
    if (zurueck) {
      OpKopf = 7;
      KopfIO();
      if (Antwort < 0) return sEnde;
      st = DbStatus;
      continue;
    }
    if (StandortBerechtigungPruefen() == 0) {
      IndexKopf = 1;
      KopfPuffer = KopfSatz;
      return AusgangZurueckZumFeld();
    }
    KopfSatz = KopfPuffer;
    IsnKopf = LetzteIsn;
    IndexKopf = 1;
    OpKopf = 2;
    KopfIO();
    if (Antwort < 0) {
      Antwort = 0;
      feldFlag(1, 1);
      return AusgangWeiterfeld();
    }
    if (DbStatus != dbs::kOk) break;
    KopfSatz = KopfPuffer;
    KopfGesichert = KopfPuffer;
    GesonderteAdresseLesen();
    VorbelegSchritt = 1;
    KopfVorbelegen();
    return BelegOeffnen();
  }
  IndexKopf = 1;
  KopfPuffer = KopfSatz;
  Interaktion.sMeldung = "M435001";
  Interaktion.appl = static_cast<long>(appl);
  SvcConfirmBox(Interaktion);
  return AusgangZurueckZumFeld();
}

long SCSLSDOC::BelegOeffnen() {
  frame::LocalBlock blk;
  KundenStatusPruefen();
  // Document type and status texts in the display line.
  SchluesselSatz = BlankRecord(rtype::SCHLUESSELTEXT);
  OverwriteAt(SchluesselSatz, 1, "7");
  PutFieldIfDefined(SchluesselSatz, rtype::SCHLUESSELTEXT, 2, MidPadded(FieldTextIfDefined(KopfSatz, KopfSatzart, 6), 1, 3));
  AnzeigeSpalte = 1;
  SchluesselTextAnzeigen();
  SchluesselSatz = BlankRecord(rtype::SCHLUESSELTEXT);
  OverwriteAt(SchluesselSatz, 1, "3");
  PutFieldIfDefined(SchluesselSatz, rtype::SCHLUESSELTEXT, 2,
                    MidPadded(Belegbuchstabe, 1, 1) + MidPadded(FieldTextIfDefined(KopfSatz, KopfSatzart, 2), 1, 1) +
                        MidPadded(FieldTextIfDefined(KopfSatz, KopfSatzart, 3), 1, 2));
  AnzeigeSpalte = 41;
  SchluesselTextAnzeigen();
  SchluesselText3Lesen(1);
  FfDialog = 1;
  FfWert = 2;
  FfFeld = 13;
  FfModus = 2;
  FeldFlagSetzen();
  InternerTextLesen();
  if (BelegVorhanden) {
    FfFeld = 1;
    FeldFlagSetzen();
  }
  return AusgangUebernommen();
}

void SCSLSDOC::InternerTextLesen() {
  frame::LocalBlock blk;
  // The internal text (header field 47): its first line in the header mask,
  // the whole text in its holder; a new document with RegBestell shows it.
  TextArt = "INT";
  TextFeld = 47;
  TextSpalte1 = 650;
  TextSpalte2 = 0;
  AttributSpalte = 40;
  OpText = 0;
  TexteIO();
  if (Antwort < 0) Antwort = 0;
  TextSpalte1 = 0;
  AttributSpalte = 0;
  TextSchluesselBilden();
  // Without a text number no text of a former document stays behind.
  InternerText = SPACE(3000);
  if (TextSchluesselErgebnis != 0) return;
  EASvcText anfrage;
  anfrage.appl = static_cast<long>(appl);
  anfrage.sSchluessel = TextAnfrageSchluessel();
  anfrage.lOperation = 8;
  if (SvcTextOperation(anfrage) != 0) return;
  if (!BelegVorhanden && RegBestell) {
    SCString klartext = anfrage.sText;
    RtfTextAufloesen(klartext);
    klartext = TrimBlanks(klartext);
    SvcMsgBox(static_cast<long>(appl), "M435066", klartext.c_str(), nullptr, nullptr, nullptr, nullptr, 0);
  }
  InternerText = FitLeft(anfrage.sText, 3000);
}
