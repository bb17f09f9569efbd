// Further header field handlers of the main dialog: the unique reference
// (14), the partners of the document (key code 66, representatives 67/86
// with their numbers 68/87, field 71, contact persons 120 and 229/230, the
// customer of field 183, the forwarder), the further delivery dates (137,
// 173, 176, switch 237), currency and its two switches (49, 101, 102), tax
// code (52, 1196), cash discount and payment kind (53-61, 150, 220, 221),
// the header extension (93), switch 100 against field 92 (1000), the header
// defaults field (48), the reference with its project text line (75, 750),
// the header values carried into the positions (119, 121-124), the other
// document of the customer (138) and the site (171). A handler of a stored
// document that changes a value the positions carry ends in the
// delivery-date question step (LieferterminFrage) with its change reason.
#include "frame/fields.h"
#include "runlib/date.h"
#include "runlib/dbs.h"
#include "runlib/fmt.h"
#include "runlib/ini.h"
#include "runlib/mim.h"
#include "runlib/sil.h"
#include "runlib/svc.h"
#include "slsdoc.h"

using namespace frame::fields;

namespace {
long L(unsigned long status) { return static_cast<long>(status); }
}  // namespace

long SCSLSDOC::AusgangMit(long art, long feld, long ereignis) {
  FortsetzungsArt = art;
  FeldNr = feld;
  if (ereignis >= 0) EreignisCode = ereignis;
  return sWeiter;
}

long SCSLSDOC::KopfFeldNachtrag() {
  frame::LocalBlock blk;
  switch (VorigesFeld) {
    case 14:
      return Referenz14FeldKopf();
    case 36:
      return Kunde36FeldKopf();
    case 31:
    case 34:
    case 114:
      if (VorigesFeld == 34 && !FeldGesperrt) return AusgangWeiterfeld();
      return EmpfaengerKundeFeld(VorigesFeld, VorigesFeld == 31 ? 90 : VorigesFeld == 34 ? 160 : VorigesFeld == 36 ? 230 : 2381);
    case 32:
    case 35:
    case 115:
      if (VorigesFeld == 35 && !FeldGesperrt) return AusgangWeiterfeld();
      return EmpfaengerAdressFeld(VorigesFeld, VorigesFeld == 32 ? 90 : VorigesFeld == 35 ? 160 : 2381);
    case 48:
      return VorbelegungsFeldKopf();
    case 49:
      return WaehrungFeldKopf();
    case 52:
    case 1196:
      return SteuerFeldKopf();
    case 53:
    case 54:
    case 55:
    case 56:
    case 57:
    case 150:
    case 1220:
    case 1221:
      return SkontoPruefen() == 0 ? AusgangMit(37, 1, 1000) : AusgangUebernommen();
    case 58:
      Feld88Bestaetigen();
      return ZahlartFolge();
    case 60:
      return Zahldatum60FeldKopf();
    case 88:
      return Zahlungsbedingung88FeldKopf();
    case 79:
      return SeriennummerFeldKopf();
    case 80:
      if (!SeriennummerAusListe) {
        SeriennummerAusListe = 1;
        if (SeriennummerSperrePruefen() == 0) {
          Interaktion.sMeldung = "F435716";
          MeldungZeigen();
        }
      }
      return AusgangUebernommen();
    case 61:
      Feld88Bestaetigen();
      return AusgangWeiterfeld();
    case 66:
      return Schluessel66FeldKopf();
    case 67:
    case 86:
      return VertreterFeldKopf(VorigesFeld);
    case 68:
    case 87:
      if (FeldGesperrt && BelegVorhanden) return LieferterminFrage(VorigesFeld == 68 ? 11 : 12, 0);
      return AusgangWeiterfeld();
    case 71:
      if (FeldGesperrt && BelegVorhanden && DDFeldDefiniert(rtype::KUNDE, 182)) return LieferterminFrage(17, 0);
      return AusgangWeiterfeld();
    case 75:
      return ReferenzFeldKopf();
    case 750:
      return ProjekttextFeldKopf();
    case 93:
      return KopfZusatzFeldKopf();
    case 101:
    case 102:
      return JaNeinFeldKopf(VorigesFeld);
    case 119:
      if (FeldGesperrt && BelegVorhanden && DDFeldDefiniert(rtype::POSITION, 124)) return LieferterminFrage(6, 0);
      return AusgangWeiterfeld();
    case 120:
      return AnsprechpartnerFeldKopf();
    case 121:
    case 122:
    case 123:
      return KopfwertFeldKopf(VorigesFeld);
    case 124:
      return LagerFeldKopf();
    case 19:
      return KundenreferenzDoppeltPruefen() != 0 ? AusgangWeiterfeld() : AusgangAbgelehnt();
    case 164:
      Bewegungsnummer164Pruefen();
      return AusgangWeiterfeld();
    case 137:
      if (FeldGesperrt && BelegVorhanden) {
        LieferterminAendern(13);
        Antwort = 0;
        return AusgangUebernommen();
      }
      return AusgangWeiterfeld();
    case 138:
      return AndererBelegFeldKopf();
    case 171:
      return StandortFeldKopf();
    case 173:
      // A date that does not parse is refused and the stored date comes back
      // (it is not carried into the positions).
      if (DatumEingabePruefen(MidPadded(FieldTextIfDefined(KopfSatz, KopfSatzart, 173), 1, 8),
                              MidPadded(FieldTextIfDefined(KopfSatz, KopfSatzart, 10), 1, 8)) == 2) {
        PutFieldIfDefined(KopfSatz, KopfSatzart, 173, FieldTextIfDefined(KopfPuffer, KopfSatzart, 173));
        return AusgangAbgelehnt();
      }
      if (FeldGesperrt && BelegVorhanden) return LieferterminFrage(18, 0);
      return AusgangWeiterfeld();
    case 100:
      // In the closing header dialog 100 is a header switch.
      if (ProgrammModus == 10) return AusgangWeiterfeld();
      return LieferwocheFeldKopf();
    case 174:
      return Termin174FeldKopf();
    case 176:
      if (FeldGesperrt && BelegVorhanden) return LieferterminFrage(21, 0);
      return AusgangWeiterfeld();
    case 229:
    case 230:
      return Ansprechpartner2FeldKopf(VorigesFeld);
    case 1000:
      if (FieldNumberIfDefined(KopfSatz, KopfSatzart, 92) != 0 &&
          MidPadded(FieldTextIfDefined(KopfSatz, KopfSatzart, 100), 1, 1) == "1") {
        BEEP();
        PutFieldIfDefined(KopfSatz, KopfSatzart, 100, "0");
      }
      return AusgangUebernommen();
    case 1183:
      Kunde183Lesen();
      if (!IsBlank(FieldTextIfDefined(KopfSatz, KopfSatzart, 183)) && DDFeldDefiniert(KopfSatzart, 183) &&
          DbStatus != dbs::kOk) {
        Interaktion.sMeldung = "F000152";
        MeldungZeigen();
        return AusgangZurueckZumFeld();
      }
      return AusgangUebernommen();
    case 1236:
      return Basisdatum236FeldKopf();
    case 1237:
      return Schalter237FeldKopf();
    case 1239:
      return SpediteurFeldKopf();
    default:
      return AusgangWeiterfeld();
  }
}

// ---- Reference that must be unique (field 14) ----

long SCSLSDOC::Referenz14FeldKopf() {
  frame::LocalBlock blk;
  const long a = static_cast<long>(appl), k = KopfSatzart;
  if (CHECKSB == 0 || FeldGesperrt == 0) return AusgangWeiterfeld();
  MimEntryFieldFlag(a, 2, 2, 14, 2);
  const SCString referenz = FieldTextIfDefined(KopfSatz, k, 14);
  if (IsBlank(referenz)) return AusgangWeiterfeld();
  // The other headers with this reference, through the index on field 14;
  // the search reads into its own buffer, so the open document's buffers
  // (and the records read with a header) stay as they are.
  SCString satz = BlankRecord(k);
  PutFieldIfDefined(satz, k, 14, referenz);
  ULONG isn = 0;
  long st = L(DbsSelect(a, k, 0, 7, satz, isn));
  bool erste = true;
  while (erste ? (st == dbs::kOk || st == dbs::kNextDelivered) : (st == dbs::kOk || st == dbs::kOutsideRange)) {
    if (FieldText(satz, k, 14) != referenz) break;
    const bool andererBeleg = FieldText(satz, k, 1) != FieldTextIfDefined(KopfSatz, k, 1);
    if (andererBeleg && (CHECKSB == 1 || FieldText(satz, k, 13) == FieldTextIfDefined(KopfSatz, k, 13))) {
      Interaktion.sMeldung = "F435042";
      MeldungZeigen();
      return AusgangAbgelehnt();
    }
    erste = false;
    st = L(DbsFetchNext(a, k, 0, 7, satz, isn));
  }
  if (st != dbs::kOk && st != dbs::kNextDelivered && st != dbs::kNotFound && st != dbs::kEndOfIndex &&
      st != dbs::kOutsideRange) {
    DbStatus = st;
    DbFehlerBehandeln();
    if (Antwort < 0) return sEnde;
  }
  return AusgangWeiterfeld();
}

// ---- Partners ----

long SCSLSDOC::Schluessel66FeldKopf() {
  frame::LocalBlock blk;
  const SCString code = FieldTextIfDefined(KopfSatz, KopfSatzart, 66);
  if (!IsBlank(code) && MidPadded(FieldTextIfDefined(KopfSatz, KopfSatzart, 8), 1, 1) != MidPadded(RestKennungen, 28, 1)) {
    BEEP();
    PutFieldIfDefined(KopfSatz, KopfSatzart, 66, "");
    return AusgangUebernommen();
  }
  SchluesselSatz = BlankRecord(rtype::SCHLUESSELTEXT);
  OverwriteAt(SchluesselSatz, 1, "0");
  PutFieldIfDefined(SchluesselSatz, rtype::SCHLUESSELTEXT, 2, code);
  AnzeigeSpalte = 70;
  SchluesselTextAnzeigen();
  if (IsBlank(code)) {
    Interaktion.sMeldung = "F000029";
    MeldungZeigen();
    return AusgangZurueckZumFeld();
  }
  return AusgangUebernommen();
}

long SCSLSDOC::VertreterFeldKopf(long feld) {
  frame::LocalBlock blk;
  const long k = KopfSatzart;
  const bool erster = feld == 67;
  const long nummerFeld = erster ? 68 : 87, kundenFeld = erster ? 42 : 83, grund = erster ? 11 : 12;
  if (erster) Kunde67Anzeigen();
  else Kunde86Lesen();
  const long status = DbStatus;
  const SCString& vertreter = erster ? Kunde67Satz : Kunde86Satz;
  const long modus = WholeNumber(MidPadded(RestKennungen, 113, 1));
  bool geschrieben = false;
  auto schreiben = [&](const SCString& wert) {
    if (!DDFeldDefiniert(k, nummerFeld)) return;
    if (FitLeft(FieldText(KopfSatz, k, nummerFeld), DDl(k, nummerFeld)) == FitLeft(wert, DDl(k, nummerFeld))) return;
    PutField(KopfSatz, k, nummerFeld, wert);
    geschrieben = true;
  };
  auto ende = [&]() {
    if (geschrieben) return BelegVorhanden ? LieferterminFrage(grund, 0) : AusgangUebernommen();
    return erster ? AusgangMit(5, 2, 1000) : AusgangUebernommen();
  };
  const SCString nummer = MidPadded(FieldTextIfDefined(KopfSatz, k, feld), 1, 8);
  const bool geaendert = nummer != MidPadded(FieldTextIfDefined(KopfPuffer, k, feld), 1, 8);
  if (IsBlank(nummer)) {
    if (!IsBlank(MidPadded(FieldTextIfDefined(KopfPuffer, k, feld), 1, 8)) && modus > 1) {
      if (modus == 2) {
        if (!IsBlank(FieldTextIfDefined(KopfSatz, k, nummerFeld))) schreiben(SPACE(6));
      } else {
        schreiben(FieldTextIfDefined(KundenSatz, rtype::KUNDE, kundenFeld));
      }
    }
    return ende();
  }
  if (status != dbs::kOk) {
    Interaktion.sMeldung = "F000156";
    MeldungZeigen();
    return AusgangZurueckZumFeld();
  }
  const SCString art = MidPadded(FieldTextIfDefined(vertreter, rtype::KUNDE, 8), 1, 1);
  if (art != "V") {
    const bool lagerVertreter = erster && VbLagerVertr;
    if (!lagerVertreter || art != "T") {
      Interaktion.sMeldung = lagerVertreter ? "F435070" : "F435011";
      MeldungZeigen();
      return AusgangZurueckZumFeld();
    }
  }
  if (geaendert && modus > 1 && !(modus == 3 && FieldNumberIfDefined(KopfSatz, k, nummerFeld) != 0)) {
    if (modus == 4 && FieldNumberIfDefined(vertreter, rtype::KUNDE, kundenFeld) == 0)
      schreiben(FieldTextIfDefined(KundenSatz, rtype::KUNDE, kundenFeld));
    else
      schreiben(FieldTextIfDefined(vertreter, rtype::KUNDE, kundenFeld));
  }
  return ende();
}

long SCSLSDOC::AnsprechpartnerFeldKopf() {
  frame::LocalBlock blk;
  const SCString nummer = FieldTextIfDefined(KopfSatz, KopfSatzart, 120);
  if (IsBlank(nummer)) return AusgangUebernommen();
  AnsprechpartnerLesen();
  if (DbStatus != dbs::kOk || IsBlank(FieldTextIfDefined(AnsprechpartnerSatz, rtype::ANSPRECHPARTNER, 4))) {
    ParameterSetzen(Interaktion.sPar1, TrimBlanks(nummer));
    Interaktion.sMeldung = "F000249";
    MeldungZeigen();
    return AusgangZurueckZumFeld();
  }
  EmailAnsprechpartnerFragen();
  return AusgangUebernommen();
}

long SCSLSDOC::Ansprechpartner2FeldKopf(long feld) {
  frame::LocalBlock blk;
  const long k = KopfSatzart;
  if (!DDFeldDefiniert(k, 230)) return AusgangWeiterfeld();
  auto leeren = [&]() {
    PutField(KopfSatz, k, 230, "");
    Ansprechpartner2Satz = BlankRecord(rtype::ANSPRECHPARTNER);
  };
  const SCString kunde = FieldTextIfDefined(KopfSatz, k, 229);
  if (feld == 229) {
    if (IsBlank(kunde)) {
      leeren();
      return AusgangUebernommen();
    }
    SCString satz = BlankRecord(rtype::KUNDE);
    PutField(satz, rtype::KUNDE, 3, kunde);
    StammsatzLesen(satz, rtype::KUNDE, false);
    Antwort = 0;
    if (DbStatus != dbs::kOk) {
      ParameterSetzen(Interaktion.sPar1, TrimBlanks(kunde));
      Interaktion.sMeldung = "F000227";
      MeldungZeigen();
      return AusgangZurueckZumFeld();
    }
  }
  auto flag230 = [&](long wert) {
    FfDialog = 2;
    FfWert = wert;
    FfFeld = 230;
    FfModus = 2;
    FeldFlagSetzen();
  };
  const SCString kontakt = FieldTextIfDefined(KopfSatz, k, 230);
  if (IsBlank(kunde)) {
    leeren();
    BEEP();
  } else if (IsBlank(kontakt)) {
    Ansprechpartner2Satz = BlankRecord(rtype::ANSPRECHPARTNER);
    flag230(1);
  } else {
    Ansprechpartner2Lesen();
    if (DbStatus != dbs::kOk) {
      flag230(1);
      ParameterSetzen(Interaktion.sPar1, TrimBlanks(kunde) + "/" + TrimBlanks(kontakt));
      Interaktion.sMeldung = "F000249";
      Interaktion.appl = static_cast<long>(appl);
      SvcConfirmBox(Interaktion);
    } else {
      flag230(2);
      EmailAnsprechpartnerFragen();
    }
  }
  return AusgangUebernommen();
}

long SCSLSDOC::SpediteurFeldKopf() {
  frame::LocalBlock blk;
  const SCString nummer = FieldTextIfDefined(KopfSatz, KopfSatzart, 239);
  if (IsBlank(nummer) || !DDFeldDefiniert(KopfSatzart, 239)) return AusgangUebernommen();
  SpediteurLesen(1);
  if (IsBlank(FieldTextIfDefined(SpediteurSatz, rtype::LIEFERANT, 3))) {
    ParameterSetzen(Interaktion.sPar1, TrimBlanks(nummer));
    Interaktion.sMeldung = "F000122";
    Interaktion.appl = static_cast<long>(appl);
    SvcConfirmBox(Interaktion);
    return AusgangZurueckZumFeld();
  }
  return AusgangUebernommen();
}

long SCSLSDOC::Kunde36FeldKopf() {
  frame::LocalBlock blk;
  if (IsBlank(MidPadded(FieldTextIfDefined(KopfSatz, KopfSatzart, 36), 1, 8))) {
    OverwriteAtGrowing(Maskenpuffer, 230, SPACE(70));
    Kunde36Satz = BlankRecord(rtype::KUNDE);
    return AusgangUebernommen();
  }
  AdresseLaden(36, 0, 230);
  if (Antwort < 0) return sEnde;
  if (DbStatus != dbs::kOk) {
    Interaktion.sMeldung = "F000152";
    MeldungZeigen();
    return AusgangZurueckZumFeld();
  }
  return AusgangUebernommen();
}

// ---- Serial number of the header (fields 79, 80) ----

long SCSLSDOC::SeriennummerFeldKopf() {
  frame::LocalBlock blk;
  const long a = static_cast<long>(appl), k = KopfSatzart, s = rtype::SERIENNR;
  if (!SNR_Ausk || !FeldGesperrt) return AusgangWeiterfeld();
  SeriennummerAusListe = 0;
  EASvcDBView ansicht;
  ansicht.appl = a;
  ansicht.lProgTeil = GV_mostpp.Get();
  ansicht.lFeld = 79;
  ansicht.tabellen[0].lSatzart = s;
  GV_auskeing = 2;
  MimQueryActiveFrame(a, &ansicht.lRahmen);
  if (SvcDBView(ansicht) != 6) return AusgangWeiterfeld();
  SeriennummerAusListe = 1;
  PutFieldIfDefined(KopfSatz, k, 79, FieldText(ansicht.sSatz, s, 1));
  PutFieldIfDefined(KopfSatz, k, 80, FieldText(ansicht.sSatz, s, 70));
  if (MidPadded(FieldText(ansicht.sSatz, s, 68), 1, 1) == "1") {
    Interaktion.sMeldung = "F435716";
    MeldungZeigen();
  }
  return AusgangUebernommen();
}

long SCSLSDOC::SeriennummerSperrePruefen() {
  frame::LocalBlock blk;
  const long a = static_cast<long>(appl), k = KopfSatzart, s = rtype::SERIENNR;
  SCString satz = BlankRecord(s);
  PutField(satz, s, 1, FieldTextIfDefined(KopfSatz, k, 79));
  const SCString nummer = FieldText(satz, s, 1);
  const SCString teil = FitLeft(FieldTextIfDefined(KopfSatz, k, 80), DDl(s, 70));
  long st = L(DbsSelect(a, s, 0, 1, satz));
  while (st == dbs::kOk || st == dbs::kNextDelivered || st == dbs::kOutsideRange) {
    if (FieldText(satz, s, 1) != nummer) break;
    if (FieldText(satz, s, 70) == teil || FitLeft(FieldText(satz, s, 57), DDl(s, 70)) == teil)
      return MidPadded(FieldText(satz, s, 68), 1, 1) == "1" ? 0 : 1;
    st = L(DbsFetchNext(a, s, 0, 1, satz));
  }
  return 1;
}

// ---- Base date 236 of the delivery dates ----

long SCSLSDOC::Basisdatum236FeldKopf() {
  frame::LocalBlock blk;
  const long k = KopfSatzart;
  if (!BelegVorhanden || !FeldGesperrt || !DDFeldDefiniert(rtype::POSITION, 218) || !DDFeldDefiniert(k, 236))
    return AusgangWeiterfeld();
  // A date that does not parse is refused and reaches no position.
  if (DatumEingabePruefen(MidPadded(FieldTextIfDefined(KopfSatz, k, 236), 1, 8),
                          MidPadded(FieldTextIfDefined(KopfSatz, k, 10), 1, 8)) == 2) {
    PutFieldIfDefined(KopfSatz, k, 236, FieldTextIfDefined(KopfPuffer, k, 236));
    return AusgangAbgelehnt();
  }
  Interaktion.sMeldung = "Q435041";
  FrageZeigen();
  if (Antwort < 0) return sEnde;
  if (Antwort == 1) {
    LieferterminAendern(24);
    if (Antwort < 0) return sEnde;
  }
  Antwort = 0;
  if (Basisdatum236Liefertermin() < 0) return sEnde;
  return AusgangUebernommen();
}

// ---- Switch 237: fixed once the document has dispo records ----

long SCSLSDOC::Schalter237FeldKopf() {
  frame::LocalBlock blk;
  const long k = KopfSatzart;
  if (!BelegVorhanden || !FeldGesperrt || !DDFeldDefiniert(k, 237)) return AusgangWeiterfeld();
  SCString dispo = BlankRecord(rtype::DISPOSATZ);
  PutField(dispo, rtype::DISPOSATZ, 9, MidPadded(Belegbuchstabe, 1, 1));
  PutField(dispo, rtype::DISPOSATZ, 11, FieldTextIfDefined(KopfSatz, k, 1));
  const SCString schluessel = FieldText(dispo, rtype::DISPOSATZ, 9) + FieldText(dispo, rtype::DISPOSATZ, 11);
  long st = L(DbsSelect(static_cast<long>(appl), rtype::DISPOSATZ, 0, 4, dispo));
  if (st != dbs::kOk && st != dbs::kNextDelivered) return AusgangWeiterfeld();
  if (FieldText(dispo, rtype::DISPOSATZ, 9) + FieldText(dispo, rtype::DISPOSATZ, 11) != schluessel)
    return AusgangWeiterfeld();
  PutField(KopfSatz, k, 237, FieldTextIfDefined(KopfPuffer, k, 237));
  Interaktion.sMeldung = "F435138";
  Interaktion.appl = static_cast<long>(appl);
  SvcConfirmBox(Interaktion);
  return AusgangFortfahren();
}

// ---- Currency, tax code, cash discount and payment kind ----

long SCSLSDOC::WaehrungFeldKopf() {
  frame::LocalBlock blk;
  WaehrungOp = 1;
  WaehrungLesen();
  WaehrungOp = 0;
  if (Antwort < 0) return sEnde;
  if (DbStatus != dbs::kOk) return AusgangZurueckZumFeld();
  const SCString code = FitLeft(FieldTextIfDefined(KopfSatz, KopfSatzart, 49), DDl(rtype::WAEHRUNG, 1));
  if (code == MidPadded(RestKennungen, 33, DDl(rtype::WAEHRUNG, 1)) || IsBlank(WaehrungSatz)) {
    OverwriteAtGrowing(Maskenpuffer, 67, MidPadded(NeinZeichen, 1, 1));
    PutFieldIfDefined(KopfSatz, KopfSatzart, 50, "0");
    return AusgangMit(5, 2, 1000);
  }
  return AusgangUebernommen();
}

long SCSLSDOC::JaNeinFeldKopf(long feld) {
  const long spalte = feld == 101 ? 67 : 68, kopfFeld = feld == 101 ? 50 : 72;
  const SCString nein = MidPadded(NeinZeichen, 1, 1);
  const SCString zeichen = MidPadded(Maskenpuffer, spalte, 1);
  if (feld == 102 && zeichen != nein &&
      MidPadded(FieldTextIfDefined(KopfSatz, KopfSatzart, 8), 1, 1) != MidPadded(RestKennungen, 29, 1)) {
    BEEP();
    OverwriteAtGrowing(Maskenpuffer, spalte, nein);
    PutFieldIfDefined(KopfSatz, KopfSatzart, kopfFeld, "0");
    return AusgangUebernommen();
  }
  if (zeichen == MidPadded(JaZeichen, 1, 1)) {
    PutFieldIfDefined(KopfSatz, KopfSatzart, kopfFeld, "1");
    return AusgangWeiterfeld();
  }
  if (zeichen == nein) {
    PutFieldIfDefined(KopfSatz, KopfSatzart, kopfFeld, "0");
    return AusgangWeiterfeld();
  }
  Interaktion.sMeldung = "F000046";
  MeldungZeigen();
  return AusgangAbgelehnt();
}

long SCSLSDOC::SteuerFeldKopf() {
  frame::LocalBlock blk;
  const long k = KopfSatzart;
  if (VorigesFeld == 1196) {
    const SCString schalter = FieldTextIfDefined(KopfSatz, k, 196);
    if (!FeldGesperrt || IsBlank(schalter)) return AusgangWeiterfeld();
    if (MidPadded(schalter, 1, 1) != "1") {
      Interaktion.sMeldung = "F000062";
      MeldungZeigen();
      return AusgangZurueckZumFeld();
    }
    SCString kennzeichen;
    IniQueryValue("AUF", "MwStKennKundeRC", kennzeichen);
    if (TrimBlanks(kennzeichen).IsEmpty()) return AusgangWeiterfeld();
    PutFieldIfDefined(KopfSatz, k, 52, TrimBlanks(kennzeichen));
  }
  const SCString kennzeichen = FieldTextIfDefined(KopfSatz, k, 52);
  if (IsBlank(kennzeichen)) {
    Interaktion.sMeldung = "F000199";
    MeldungZeigen();
    return AusgangAbgelehnt();
  }
  if (BelegVorhanden && kennzeichen != FieldTextIfDefined(KopfPuffer, k, 52)) return LieferterminFrage(7, 0);
  return AusgangWeiterfeld();
}

long SCSLSDOC::ZahlartFolge() {
  frame::LocalBlock blk;
  const long k = KopfSatzart;
  auto niedrigst61 = [&]() {
    PutFieldIfDefined(KopfSatz, k, 61, "");
    SCString tief;
    if (DDFeldDefiniert(k, 61) && FmtQueryULow(tief, DDf(k, 61)) == 0) PutFieldRightIfDefined(KopfSatz, k, 61, FitRight(tief, DDl(k, 61)));
  };
  auto offenesDatum = [&]() {
    PutFieldIfDefined(KopfSatz, k, 59, "99");
    PutFieldIfDefined(KopfSatz, k, 60, "999999");
  };
  const SCString art = MidPadded(FieldTextIfDefined(KopfSatz, k, 58), 1, 1);
  if (art == "1") {
    offenesDatum();
    return AusgangMit(5, 2, 1000);
  }
  if (art == "2" || art == "3") {
    niedrigst61();
    offenesDatum();
    return AusgangMit(5, 3, 1000);
  }
  PutFieldIfDefined(KopfSatz, k, 58, "0");
  niedrigst61();
  return AusgangUebernommen();
}

long SCSLSDOC::Zahldatum60FeldKopf() {
  frame::LocalBlock blk;
  const long k = KopfSatzart;
  Feld88Bestaetigen();
  const SCString datum = MidPadded(FieldTextIfDefined(KopfSatz, k, 60), 1, 6);
  if (datum == "999999") {
    PutFieldIfDefined(KopfSatz, k, 59, "99");
  } else {
    DatumOperation.Init(static_cast<long>(appl));
    DatumOperation.lParameter = 0;
    OverwriteAtGrowing(DatumOperation.sEingabe, 9, datum);
    if (DatumOperation.Function(10) != 0 || DatumOperation.lFehler != 0) {
      ParameterSetzen(Interaktion.sPar1, TrimBlanks(STR(DatumOperation.lFehler)));
      Interaktion.sMeldung = "F000015";
      MeldungZeigen();
      return AusgangAbgelehnt();
    }
    PutFieldIfDefined(KopfSatz, k, 59, MidPadded(DatumOperation.sAusgabe, 7, 2));
    if (MidPadded(DatumOperation.sAusgabe, 7, 8).str() < MidPadded(GV_termin.Get(), 1, 8).str()) {
      Interaktion.sMeldung = "F000164";
      MeldungZeigen();
    }
  }
  return AusgangMit(1, 2, -1);
}

long SCSLSDOC::Zahlungsbedingung88FeldKopf() {
  frame::LocalBlock blk;
  const long k = KopfSatzart, z = rtype::ZAHLBED;
  if (!ZAHAUS101 || !FeldGesperrt) return AusgangWeiterfeld();
  MimEntryFieldFlag(static_cast<long>(appl), 2, 2, 88, 2);
  const SCString schluessel = FieldTextIfDefined(KopfSatz, k, 88);
  if (IsBlank(schluessel)) return AusgangUebernommen();
  Satz101Lesen();
  if (DbStatus != dbs::kOk) {
    ParameterSetzen(Interaktion.sPar1, TrimBlanks(schluessel));
    Interaktion.sMeldung = "F000237";
    Interaktion.appl = static_cast<long>(appl);
    SvcMessageBox(Interaktion, 0, nullptr);
    return AusgangUebernommen();
  }
  // The payment terms of the record. A header field keeps its value when
  // record 101 lacks the field or holds a text where the header holds a
  // number (field 2 of record 101 is its name here).
  auto text = [](const SCString& format) { return UCASE(MidPadded(format, 1, 1)) == "C"; };
  const long paare[][2] = {{53, 3}, {54, 2}, {55, 5}, {56, 4}, {57, 6}, {58, 7}, {61, 8}};
  for (const auto& p : paare)
    if (DDFeldDefiniert(z, p[1]) && DDFeldDefiniert(k, p[0]) && text(DDf(z, p[1])) == text(DDf(k, p[0])))
      PutField(KopfSatz, k, p[0], FieldText(Satz101, z, p[1]));
  if (DDFeldDefiniert(rtype::KUNDE, 149)) PutFieldIfDefined(KopfSatz, k, 150, " ");
  if (DDFeldDefiniert(rtype::KUNDE, 167) && DDFeldDefiniert(k, 169))
    PutFieldIfDefined(KopfSatz, k, 169, SPACE(DDl(rtype::KUNDE, 167)));
  if (DDFeldDefiniert(z, 23) && DDFeldDefiniert(k, 221)) {
    PutFieldIfDefined(KopfSatz, k, 220, FieldText(Satz101, z, 22));
    PutFieldIfDefined(KopfSatz, k, 221, FieldText(Satz101, z, 23));
  }
  return ZahlartFolge();
}

// ---- Header extension, defaults, reference ----

long SCSLSDOC::KopfZusatzFeldKopf() {
  frame::LocalBlock blk;
  KopfZusatzsatzLesen(0);
  if (Antwort < 0) return sEnde;
  const SCString schluessel = FieldTextIfDefined(KopfSatz, KopfSatzart, 93);
  if (!IsBlank(schluessel) && BelegSchalter.IsDimensioned() && BelegSchalter(24) != 0 &&
      IsBlank(FieldTextIfDefined(KopfZusatzSatz, rtype::KOPFZUSATZ, 1))) {
    ParameterSetzen(Interaktion.sPar1, TrimBlanks(schluessel));
    ParameterSetzen(Interaktion.sPar2, TrimBlanks(FieldTextIfDefined(KopfSatz, KopfSatzart, 13)));
    Interaktion.sMeldung = "F435052";
    MeldungZeigen();
    return AusgangAbgelehnt();
  }
  return AusgangUebernommen();
}

long SCSLSDOC::VorbelegungsFeldKopf() {
  frame::LocalBlock blk;
  VorbelegSchritt = 2;
  KopfVorbelegen();
  if (Antwort < 0) return sEnde;
  return AusgangUebernommen();
}

long SCSLSDOC::ReferenzFeldKopf() {
  frame::LocalBlock blk;
  const long k = KopfSatzart;
  const SCString referenz = FieldTextIfDefined(KopfSatz, k, 75);
  OverwriteAtGrowing(Maskenpuffer, 2501, SPACE(78));
  if (!IsBlank(MidPadded(referenz, 1, 15))) {
    ProTextSchreiben();
    if (!ProTextFehlt) OverwriteAtGrowing(Maskenpuffer, 2501, FitLeft(FieldTextIfDefined(TextSatz, rtype::TEXTE, 11), 78));
  }
  if (BelegVorhanden && referenz != FieldTextIfDefined(KopfPuffer, k, 75)) return LieferterminFrage(5, 0);
  return AusgangUebernommen();
}

long SCSLSDOC::ProjekttextFeldKopf() {
  frame::LocalBlock blk;
  const SCString zeile = MidPadded(Maskenpuffer, 2501, 78);
  if (IsBlank(MidPadded(FieldTextIfDefined(KopfSatz, KopfSatzart, 75), 1, 15))) {
    if (!IsBlank(zeile)) {
      BEEP();
      OverwriteAtGrowing(Maskenpuffer, 2501, SPACE(78));
      return AusgangUebernommen();
    }
    return AusgangWeiterfeld();
  }
  ProTextSchreiben();
  if (!ProTextFehlt && FitLeft(FieldTextIfDefined(TextSatz, rtype::TEXTE, 11), 78) != zeile) {
    IsnText = LetzteIsn;
    OpProText = 2;
    ProTextIO();
    if (!ProTextFehlt) {
      PutFieldIfDefined(TextSatz, rtype::TEXTE, 11, zeile);
      OpProText = 4;
      ProTextIO();
    }
  }
  return AusgangWeiterfeld();
}

// ---- Values carried into the positions ----

long SCSLSDOC::KopfwertFeldKopf(long feld) {
  if (!DDFeldDefiniert(KopfSatzart, 123)) return AusgangWeiterfeld();
  if (BelegVorhanden && FieldTextIfDefined(KopfSatz, KopfSatzart, feld) != FieldTextIfDefined(KopfPuffer, KopfSatzart, feld))
    return LieferterminFrage(feld - 113, 0);
  return AusgangUebernommen();
}

long SCSLSDOC::LagerFeldKopf() {
  frame::LocalBlock blk;
  const long k = KopfSatzart;
  SchluesselText0Lesen();
  const SCString code = FieldTextIfDefined(KopfSatz, k, 124);
  const bool abgeschlossen = MidPadded(FieldTextIfDefined(KopfSatz, k, 3), 1, 2).str() >= "40";
  if (BelegVorhanden && !IsBlank(code) && code != FieldTextIfDefined(KopfPuffer, k, 124) &&
      IsBlank(MidPadded(FieldTextIfDefined(KopfSatz, k, 1), 1, 1)) && !abgeschlossen) {
    Interaktion.sMeldung = "Q435043";
    FrageZeigen();
    if (Antwort < 0) return sEnde;
    if (Antwort != 2) {
      LieferterminAendern(25);
      if (Antwort < 0) return sEnde;
      if (Unveraendert) {
        Interaktion.sMeldung = "F435152";
        Interaktion.appl = static_cast<long>(appl);
        SvcConfirmBox(Interaktion);
      }
    }
    Antwort = 0;
  }
  return AusgangUebernommen();
}

long SCSLSDOC::AndererBelegFeldKopf() {
  frame::LocalBlock blk;
  const long a = static_cast<long>(appl), k = KopfSatzart;
  const SCString nummer = FieldTextIfDefined(KopfSatz, k, 138);
  if (Number(nummer) == Number(FieldTextIfDefined(KopfSatz, k, 1))) {
    Interaktion.sMeldung = "F435084";
    Interaktion.appl = a;
    SvcConfirmBox(Interaktion);
    return AusgangZurueckZumFeld();
  }
  if (FeldGesperrt && Number(nummer) != 0) {
    // Document number and customer on the customer's index (13, 1), read
    // into a buffer of its own.
    SCString satz = BlankRecord(k);
    PutFieldIfDefined(satz, k, 13, FieldTextIfDefined(KopfSatz, k, 13));
    PutFieldRightIfDefined(satz, k, 1, FitRight(TrimBlanks(nummer), DDl(k, 1)));
    const SCString schluessel = FieldText(satz, k, 13) + FieldText(satz, k, 1);
    long st = L(DbsSelect(a, k, 0, 2, satz));
    if (st == dbs::kOk && FieldText(satz, k, 13) + FieldText(satz, k, 1) == schluessel) return AusgangWeiterfeld();
    if (st != dbs::kOk && st != dbs::kNextDelivered && st != dbs::kNotFound) {
      SysFehlerAnfrage.appl = a;
      SysFehlerAnfrage.lFehler = st;
      SvcSysError(SysFehlerAnfrage);
    } else {
      Interaktion.sMeldung = "M435034";
      Interaktion.appl = a;
      SvcConfirmBox(Interaktion);
    }
  }
  return AusgangWeiterfeld();
}

long SCSLSDOC::StandortFeldKopf() {
  frame::LocalBlock blk;
  const long k = KopfSatzart;
  if (!StandortFelderDefiniert || !FeldGesperrt) return AusgangWeiterfeld();
  const SCString standort = TrimBlanksRight(FieldTextIfDefined(KopfSatz, k, 171));
  SCString kst;
  IniQueryValue(("STANDORT-" + standort).c_str(), "KST435", kst);
  if (!TrimBlanks(kst).IsEmpty()) PutFieldIfDefined(KopfSatz, k, 121, TrimBlanks(kst));
  SCString satz = BlankRecord(rtype::STANDORT);
  PutField(satz, rtype::STANDORT, 1, FieldTextIfDefined(KopfSatz, k, 13));
  PutField(satz, rtype::STANDORT, 2, standort);
  const SCString schluessel = FieldText(satz, rtype::STANDORT, 1) + FieldText(satz, rtype::STANDORT, 2);
  long st = L(DbsSelect(static_cast<long>(appl), rtype::STANDORT, 0, 1, satz));
  if ((st == dbs::kOk || st == dbs::kNextDelivered) &&
      FieldText(satz, rtype::STANDORT, 1) + FieldText(satz, rtype::STANDORT, 2) == schluessel &&
      !IsBlank(FieldText(satz, rtype::STANDORT, 4))) {
    PutFieldIfDefined(KopfSatz, k, 120, FieldText(satz, rtype::STANDORT, 4));
    AnsprechpartnerLesen();
    if (DbStatus != dbs::kOk) {
      ParameterSetzen(Interaktion.sPar1, TrimBlanks(FieldTextIfDefined(KopfSatz, k, 120)));
      Interaktion.sMeldung = "F000249";
      MeldungZeigen();
    } else {
      EmailAnsprechpartnerFragen();
    }
  }
  if (!BelegVorhanden) return AusgangUebernommen();
  return LieferterminFrage(15, 0);
}

// ---- Header macro (INI VBKOPF, VBKOPFSPEZ) ----

void SCSLSDOC::KopfMakroAnwenden(const char* schluessel) {
  frame::LocalBlock blk;
  SCString wert;
  if (IniQueryValue("SLSDOC", schluessel, wert) != 0 || TrimBlanks(wert).IsEmpty()) return;
  SilResolveString(wert, nullptr, static_cast<long>(appl), 1);
  const SCString liste = "(" + wert + ")";
  long pos = 0;
  for (;;) {
    SCString feldText = liste.XprArgument(pos);
    SCString text = liste.XprArgument(pos);
    feldText = TrimBlanks(feldText);
    text = TrimBlanks(text);
    const long feld = WholeNumber(feldText);
    if (feld <= 0) break;
    if (text.GetLength() > 2) {
      if (CharAt(text, 1) == '"') text = MID(text, 2);
      if (text.GetLength() > 0 && CharAt(text, text.GetLength()) == '"') text = LEFT(text, text.GetLength() - 1);
    }
    PutFieldIfDefined(KopfSatz, KopfSatzart, feld, "");
    PutFieldIfDefined(KopfSatz, KopfSatzart, feld, text);
  }
}
