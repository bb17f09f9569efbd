// Master-data readers of the sales document: contact persons, customers named
// in the header, forwarder, record 101, currency, key texts, the stock and
// storage place of a line and the valid parts-list line of a part. Each
// blanks its buffer, builds the key from the header working copy or another
// buffer, selects once (index 1, no lock) and blanks the buffer again when
// nothing is found. Only WaehrungLesen and StuecklistenzeileSuchen report
// database errors.
#include "frame/fields.h"
#include "runlib/ini.h"
#include "slsdoc.h"

using namespace frame::fields;

namespace {
long L(unsigned long status) { return static_cast<long>(status); }
}  // namespace

void SCSLSDOC::StammsatzLesen(SCString& satz, long satzart, bool isnMerken) {
  const long a = static_cast<long>(appl);
  DbStatus = L(isnMerken ? DbsSelect(a, satzart, 0, 1, satz, LetzteIsn) : DbsSelect(a, satzart, 0, 1, satz));
  if (DbStatus != dbs::kOk) satz = BlankRecord(satzart);
}

void SCSLSDOC::AnsprechpartnerLesen() {
  frame::LocalBlock blk;
  AnsprechpartnerSatz = BlankRecord(rtype::ANSPRECHPARTNER);
  if (!Kopf123Definiert || IsBlank(FieldTextClipped(KopfSatz, KopfSatzart, 120))) return;
  PutField(AnsprechpartnerSatz, rtype::ANSPRECHPARTNER, 3, FieldTextClipped(KopfSatz, KopfSatzart, 13));
  PutField(AnsprechpartnerSatz, rtype::ANSPRECHPARTNER, 4, FieldTextClipped(KopfSatz, KopfSatzart, 120));
  StammsatzLesen(AnsprechpartnerSatz, rtype::ANSPRECHPARTNER, false);
}

void SCSLSDOC::Ansprechpartner2Lesen() {
  frame::LocalBlock blk;
  Ansprechpartner2Satz = BlankRecord(rtype::ANSPRECHPARTNER);
  if (!DDFeldDefiniert(rtype::AUFTRAGSKOPF, 230)) return;
  if (IsBlank(FieldTextClipped(KopfSatz, KopfSatzart, 229)) || IsBlank(FieldTextClipped(KopfSatz, KopfSatzart, 230)))
    return;
  PutField(Ansprechpartner2Satz, rtype::ANSPRECHPARTNER, 3, FieldTextClipped(KopfSatz, KopfSatzart, 229));
  PutField(Ansprechpartner2Satz, rtype::ANSPRECHPARTNER, 4, FieldTextClipped(KopfSatz, KopfSatzart, 230));
  StammsatzLesen(Ansprechpartner2Satz, rtype::ANSPRECHPARTNER, false);
}

void SCSLSDOC::Kunde183Lesen() {
  frame::LocalBlock blk;
  Kunde183Satz = BlankRecord(rtype::KUNDE);
  if (!DDFeldDefiniert(rtype::AUFTRAGSKOPF, 183) || IsBlank(FieldTextClipped(KopfSatz, KopfSatzart, 183))) return;
  PutField(Kunde183Satz, rtype::KUNDE, 3, FieldTextClipped(KopfSatz, KopfSatzart, 183));
  StammsatzLesen(Kunde183Satz, rtype::KUNDE, true);
}

void SCSLSDOC::Kunde86Lesen() {
  frame::LocalBlock blk;
  Kunde86Satz = BlankRecord(rtype::KUNDE);
  SCString kunde = MID(FieldTextClipped(KopfSatz, KopfSatzart, 86), 1, 8);
  if (IsBlank(kunde)) {
    DbStatus = dbs::kOk;
    return;
  }
  PutField(Kunde86Satz, rtype::KUNDE, 3, kunde);
  StammsatzLesen(Kunde86Satz, rtype::KUNDE, true);
}

void SCSLSDOC::Kunde67Anzeigen() {
  frame::LocalBlock blk;
  Kunde67Satz = BlankRecord(rtype::KUNDE);
  MID(Maskenpuffer, 300, 30) = SPACE(30);
  SCString kunde = MID(FieldTextClipped(KopfSatz, KopfSatzart, 67), 1, 8);
  if (IsBlank(kunde)) {
    DbStatus = dbs::kOk;
    return;
  }
  PutField(Kunde67Satz, rtype::KUNDE, 3, kunde);
  StammsatzLesen(Kunde67Satz, rtype::KUNDE, true);
  if (DbStatus != dbs::kOk) return;
  MID(Maskenpuffer, 300, 30) = FitLeft(FieldTextClipped(Kunde67Satz, rtype::KUNDE, 4), 30);
}

void SCSLSDOC::SpediteurLesen(long modus) {
  frame::LocalBlock blk;
  SpediteurSatz = BlankRecord(rtype::LIEFERANT);
  if (!DDFeldDefiniert(rtype::KUNDE, 309) || !DDFeldDefiniert(rtype::AUFTRAGSKOPF, 239)) return;
  if (IsBlank(FieldTextClipped(KopfSatz, KopfSatzart, 239))) return;
  PutField(SpediteurSatz, rtype::LIEFERANT, 3, FieldTextClipped(KopfSatz, KopfSatzart, 239));
  StammsatzLesen(SpediteurSatz, rtype::LIEFERANT, false);
  if (modus == 2) return;
  // The header field named by VbKopfAusSped takes forwarder field 19.
  SCString wert;
  IniQueryValue("SLSDOC", "VbKopfAusSped", wert);
  long n = INTEGER(VAL(wert));
  if (n > 0 && DDFeldDefiniert(KopfSatzart, n)) {
    PutField(KopfSatz, KopfSatzart, n, FieldTextClipped(SpediteurSatz, rtype::LIEFERANT, 19));  // blank-padded
  }
}

void SCSLSDOC::Satz101Lesen() {
  frame::LocalBlock blk;
  Satz101 = BlankRecord(rtype::ZAHLBED);
  if (!ZAHAUS101 || IsBlank(FieldTextClipped(KopfSatz, KopfSatzart, 88))) return;
  PutField(Satz101, rtype::ZAHLBED, 1, FieldTextClipped(KopfSatz, KopfSatzart, 88));
  StammsatzLesen(Satz101, rtype::ZAHLBED, true);
}

void SCSLSDOC::WaehrungLesen() {
  frame::LocalBlock blk;
  DbStatus = dbs::kOk;
  SCString kopf49 = FieldTextClipped(KopfSatz, KopfSatzart, 49);
  if (WaehrungOp != 2) {
    WaehrungSatz = BlankRecord(rtype::WAEHRUNG);
    PutField(WaehrungSatz, rtype::WAEHRUNG, 1, kopf49);
  }
  SCString code = FieldTextClipped(WaehrungSatz, rtype::WAEHRUNG, 1);
  // The home currency: the characters from position 33 of the flag string,
  // in the length of currency field 1.
  SCString hauswaehrung = MID(RestKennungen, 33, DDl(rtype::WAEHRUNG, 1));
  bool lesen = !IsBlank(code);
  if (lesen && WaehrungOp == 2 && code == hauswaehrung) {
    WaehrungSatz = BlankRecord(rtype::WAEHRUNG);
    lesen = false;
  }
  if (lesen) {
    DbStatus = L(DbsSelect(static_cast<long>(appl), rtype::WAEHRUNG, 0, 1, WaehrungSatz, LetzteIsn));
    if (DbStatus != dbs::kOk) {
      if (DbStatus != dbs::kNextDelivered && DbStatus != dbs::kNotFound) DbFehlerBehandeln();
      if (FitLeft(kopf49, DDl(rtype::WAEHRUNG, 1)) == hauswaehrung) {
        WaehrungSatz = BlankRecord(rtype::WAEHRUNG);
        PutField(WaehrungSatz, rtype::WAEHRUNG, 1, Lwkz);
        DbStatus = dbs::kOk;
      } else {
        WaehrungSatz = BlankRecord(rtype::WAEHRUNG);
        if (WaehrungOp != 2) {
          ParameterSetzen(Interaktion.sPar1, RTRIM(kopf49));
          Interaktion.sMeldung = "F000150";
          MeldungSammelnOderZeigen();
        }
      }
    }
  }
  if (WaehrungOp != 2 && !BelegVorhanden) {
    PutField(KopfSatz, KopfSatzart, 51, FieldTextClipped(WaehrungSatz, rtype::WAEHRUNG, 5));
    PutField(KopfSatz, KopfSatzart, 74, FieldTextClipped(WaehrungSatz, rtype::WAEHRUNG, 4));
  }
}

void SCSLSDOC::SchluesselTextAnzeigen() {
  frame::LocalBlock blk;
  long breite = MID(SchluesselSatz, 1, 1) == "7" ? 40 : 20;
  DbStatus = L(DbsSelect(static_cast<long>(appl), rtype::SCHLUESSELTEXT, 0, 1, SchluesselSatz, LetzteIsn));
  if (AnzeigeSpalte < 1) return;
  if (DbStatus != dbs::kOk) {
    SchluesselSatz = BlankRecord(rtype::SCHLUESSELTEXT);
    MID(Maskenpuffer, AnzeigeSpalte, breite) = SPACE(breite);
    return;
  }
  MID(Maskenpuffer, AnzeigeSpalte, breite) =
      FitLeft(FieldTextClipped(SchluesselSatz, rtype::SCHLUESSELTEXT, 3), breite);
}

void SCSLSDOC::SchluesselText0Lesen() {
  frame::LocalBlock blk;
  SchluesselSatz0 = BlankRecord(rtype::SCHLUESSELTEXT);
  if (!Kopf124Definiert) return;
  MID(SchluesselSatz0, 1, 1) = "0";
  PutField(SchluesselSatz0, rtype::SCHLUESSELTEXT, 2, MID(FieldTextClipped(KopfSatz, KopfSatzart, 124), 1, 3));
  StammsatzLesen(SchluesselSatz0, rtype::SCHLUESSELTEXT, true);
}

void SCSLSDOC::SchluesselText3Lesen(long quelle) {
  frame::LocalBlock blk;
  GV_VZmax = SPACE(20);
  const SCString& kopf = quelle == 1 ? KopfSatz : KopfPuffer;
  SchluesselSatz = BlankRecord(rtype::SCHLUESSELTEXT);
  MID(SchluesselSatz, 1, 1) = "3";
  SCString schluessel = MID(Belegbuchstabe, 1, 1) + MID(FieldTextClipped(kopf, KopfSatzart, 2), 1, 1) +
                        MID(FieldTextClipped(kopf, KopfSatzart, 4), 1, 2);
  MID(SchluesselSatz, DDp(rtype::SCHLUESSELTEXT, 2), schluessel.GetLength()) = schluessel;
  StammsatzLesen(SchluesselSatz, rtype::SCHLUESSELTEXT, true);
  if (DbStatus != dbs::kOk) return;
  GV_VZmax = FitLeft(FieldTextClipped(SchluesselSatz, rtype::SCHLUESSELTEXT, 3), 20);
}

void SCSLSDOC::LagerPlatzLesen() {
  frame::LocalBlock blk;
  LagerSatz = BlankRecord(rtype::LAGERSATZ);
  LagerPlatzSatz = BlankRecord(rtype::LAGERPLATZ);
  if (ZeilenArt >= 7 || MID(FieldTextClipped(TeilSatz, rtype::TEILESTAMM, 1), 1, 1) == "P" ||
      MID(FieldTextClipped(TeilSatz, rtype::TEILESTAMM, 87), 1, 1) != "1")
    return;
  PutField(LagerSatz, rtype::LAGERSATZ, 3, MID(FieldTextClipped(PosSatz, rtype::POSITION, 13), 1, 25));
  PutField(LagerSatz, rtype::LAGERSATZ, 4, MID(FieldTextClipped(DispoSatz, rtype::DISPOSATZ, 8), 1, 3));
  OpLagerBestand = 0;
  LagerBestandIO();
  Antwort = 0;
  if (DbStatus != dbs::kOk) {
    LagerSatz = BlankRecord(rtype::LAGERSATZ);
    return;
  }
  if (IsBlank(FieldTextClipped(LagerSatz, rtype::LAGERSATZ, 52))) return;
  PutField(LagerPlatzSatz, rtype::LAGERPLATZ, 1, FieldTextClipped(LagerSatz, rtype::LAGERSATZ, 4));
  PutField(LagerPlatzSatz, rtype::LAGERPLATZ, 2, FieldTextClipped(LagerSatz, rtype::LAGERSATZ, 52));
  StammsatzLesen(LagerPlatzSatz, rtype::LAGERPLATZ, false);
}

void SCSLSDOC::StuecklistenzeileSuchen() {
  frame::LocalBlock blk;
  const long a = static_cast<long>(appl);
  Arbeitssatz = BlankRecord(rtype::STUECKLISTE);
  SCString teil = MID(Maskenpuffer, 1400, 25);
  PutField(Arbeitssatz, rtype::STUECKLISTE, 3, teil);
  const SCString teilSchluessel = FieldTextClipped(Arbeitssatz, rtype::STUECKLISTE, 3);
  bool naechste = OpSatz196 == 2;
  if (!naechste) {
    DbStatus = L(DbsSelect(a, rtype::STUECKLISTE, 0, 1, Arbeitssatz));
    if (DbStatus == dbs::kNotFound) return;
    if (DbStatus != dbs::kOk && DbStatus != dbs::kNextDelivered) {
      DbFehlerBehandeln();
      return;
    }
  }
  const SCString gueltigAb = MID(Abfragetabelle, 7, 1);
  const SCString gueltigBis = MID(Abfragetabelle, 8, 1);
  const SCString heute = Jahrhundert + MID(Tagesdatum, 1, 6);
  for (;;) {
    if (naechste) {
      DbStatus = L(DbsFetchNext(a, rtype::STUECKLISTE, 0, 1, Arbeitssatz));
      if (DbStatus == dbs::kEndOfIndex) return;
      if (DbStatus != dbs::kOk && DbStatus != dbs::kOutsideRange) {
        DbFehlerBehandeln();
        return;
      }
    }
    naechste = true;
    if (FieldTextClipped(Arbeitssatz, rtype::STUECKLISTE, 3) != teilSchluessel) {
      DbStatus = dbs::kEndOfIndex;
      return;
    }
    SCString variante = RTRIM(FieldTextClipped(Arbeitssatz, rtype::STUECKLISTE, 1));
    if (!S_ZEILEVAR.IsEmpty()) {
      if (variante != S_ZEILEVAR) continue;
    } else if (S_ZEILEVL && !variante.IsEmpty()) {
      continue;
    }
    if (SLmenge0 == 0 && VAL(FieldTextClipped(Arbeitssatz, rtype::STUECKLISTE, 8)) == 0) continue;
    SCString datum = MID(FieldTextClipped(Arbeitssatz, rtype::STUECKLISTE, 12), 1, 6);
    if (VAL(datum) != 0) {
      SCString jahrhundert = LEFT(datum, 2) < SCString("80") ? "20" : "19";
      SCString art = MID(FieldTextClipped(Arbeitssatz, rtype::STUECKLISTE, 11), 1, 1);
      SCString zeile = jahrhundert + datum;
      if (art == gueltigAb && zeile > heute) continue;
      if (art == gueltigBis && zeile < heute) continue;
    }
    DbStatus = dbs::kOk;
    return;
  }
}
