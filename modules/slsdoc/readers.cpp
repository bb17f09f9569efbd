// Master-data readers of the sales document: contact persons, customers named
// in the header, forwarder, record 101, currency, key texts, the stock and
// storage place of a line and the valid parts-list line of a part. Each
// blanks its buffer, builds the key from the header working copy or another
// buffer, selects once (index 1, no lock) and blanks the buffer again when
// nothing is found. Only WaehrungLesen and StuecklistenzeileSuchen report
// database errors.
#include "runlib/ini.h"
#include "slsdoc.h"

namespace {
long L(unsigned long status) { return static_cast<long>(status); }
}  // namespace

void SCSLSDOC::StammsatzLesen(SCString& satz, long satzart, bool isnMerken) {
  const long a = static_cast<long>(appl);
  DbStatus = L(isnMerken ? DbsSelect(a, satzart, 0, 1, satz, LetzteIsn) : DbsSelect(a, satzart, 0, 1, satz));
  if (DbStatus != 0) satz = LeerSatz(satzart);
}

void SCSLSDOC::AnsprechpartnerLesen() {
  frame::LocalBlock blk;
  AnsprechpartnerSatz = LeerSatz(98);
  if (!Kopf123Definiert || Leer(Feld(KopfSatz, KopfSatzart, 120))) return;
  FeldSetzen(AnsprechpartnerSatz, 98, 3, Feld(KopfSatz, KopfSatzart, 13));
  FeldSetzen(AnsprechpartnerSatz, 98, 4, Feld(KopfSatz, KopfSatzart, 120));
  StammsatzLesen(AnsprechpartnerSatz, 98, false);
}

void SCSLSDOC::Ansprechpartner2Lesen() {
  frame::LocalBlock blk;
  Ansprechpartner2Satz = LeerSatz(98);
  if (!DDFeldDefiniert(38, 230)) return;
  if (Leer(Feld(KopfSatz, KopfSatzart, 229)) || Leer(Feld(KopfSatz, KopfSatzart, 230))) return;
  FeldSetzen(Ansprechpartner2Satz, 98, 3, Feld(KopfSatz, KopfSatzart, 229));
  FeldSetzen(Ansprechpartner2Satz, 98, 4, Feld(KopfSatz, KopfSatzart, 230));
  StammsatzLesen(Ansprechpartner2Satz, 98, false);
}

void SCSLSDOC::Kunde183Lesen() {
  frame::LocalBlock blk;
  Kunde183Satz = LeerSatz(41);
  if (!DDFeldDefiniert(38, 183) || Leer(Feld(KopfSatz, KopfSatzart, 183))) return;
  FeldSetzen(Kunde183Satz, 41, 3, Feld(KopfSatz, KopfSatzart, 183));
  StammsatzLesen(Kunde183Satz, 41, true);
}

void SCSLSDOC::Kunde86Lesen() {
  frame::LocalBlock blk;
  Kunde86Satz = LeerSatz(41);
  SCString kunde = MID(Feld(KopfSatz, KopfSatzart, 86), 1, 8);
  if (Leer(kunde)) {
    DbStatus = 0;
    return;
  }
  FeldSetzen(Kunde86Satz, 41, 3, kunde);
  StammsatzLesen(Kunde86Satz, 41, true);
}

void SCSLSDOC::Kunde67Anzeigen() {
  frame::LocalBlock blk;
  Kunde67Satz = LeerSatz(41);
  MID(Maskenpuffer, 300, 30) = SPACE(30);
  SCString kunde = MID(Feld(KopfSatz, KopfSatzart, 67), 1, 8);
  if (Leer(kunde)) {
    DbStatus = 0;
    return;
  }
  FeldSetzen(Kunde67Satz, 41, 3, kunde);
  StammsatzLesen(Kunde67Satz, 41, true);
  if (DbStatus != 0) return;
  MID(Maskenpuffer, 300, 30) = LEFT(Feld(Kunde67Satz, 41, 4) + SPACE(30), 30);
}

void SCSLSDOC::SpediteurLesen(long modus) {
  frame::LocalBlock blk;
  SpediteurSatz = LeerSatz(100);
  if (!DDFeldDefiniert(41, 309) || !DDFeldDefiniert(38, 239)) return;
  if (Leer(Feld(KopfSatz, KopfSatzart, 239))) return;
  FeldSetzen(SpediteurSatz, 100, 3, Feld(KopfSatz, KopfSatzart, 239));
  StammsatzLesen(SpediteurSatz, 100, false);
  if (modus == 2) return;
  // The header field named by VbKopfAusSped takes forwarder field 19.
  SCString wert;
  IniQueryValue("SLSDOC", "VbKopfAusSped", wert);
  long n = INTEGER(VAL(wert));
  if (n > 0 && DDFeldDefiniert(KopfSatzart, n)) {
    FeldSetzen(KopfSatz, KopfSatzart, n, Feld(SpediteurSatz, 100, 19));  // blank-padded
  }
}

void SCSLSDOC::Satz101Lesen() {
  frame::LocalBlock blk;
  Satz101 = LeerSatz(101);
  if (!ZAHAUS101 || Leer(Feld(KopfSatz, KopfSatzart, 88))) return;
  FeldSetzen(Satz101, 101, 1, Feld(KopfSatz, KopfSatzart, 88));
  StammsatzLesen(Satz101, 101, true);
}

void SCSLSDOC::WaehrungLesen() {
  frame::LocalBlock blk;
  DbStatus = 0;
  SCString kopf49 = Feld(KopfSatz, KopfSatzart, 49);
  if (WaehrungOp != 2) {
    WaehrungSatz = LeerSatz(44);
    FeldSetzen(WaehrungSatz, 44, 1, kopf49);
  }
  SCString code = Feld(WaehrungSatz, 44, 1);
  // The home currency: the characters from position 33 of the flag string,
  // in the length of currency field 1.
  SCString hauswaehrung = MID(RestKennungen, 33, DDl(44, 1));
  bool lesen = !Leer(code);
  if (lesen && WaehrungOp == 2 && code == hauswaehrung) {
    WaehrungSatz = LeerSatz(44);
    lesen = false;
  }
  if (lesen) {
    DbStatus = L(DbsSelect(static_cast<long>(appl), 44, 0, 1, WaehrungSatz, LetzteIsn));
    if (DbStatus != 0) {
      if (DbStatus != 10 && DbStatus != 32) DbFehlerBehandeln();
      if (LEFT(kopf49 + SPACE(DDl(44, 1)), DDl(44, 1)) == hauswaehrung) {
        WaehrungSatz = LeerSatz(44);
        FeldSetzen(WaehrungSatz, 44, 1, Lwkz);
        DbStatus = 0;
      } else {
        WaehrungSatz = LeerSatz(44);
        if (WaehrungOp != 2) {
          ParameterSetzen(Interaktion.sPar1, RTRIM(kopf49));
          Interaktion.sMeldung = "F000150";
          MeldungSammelnOderZeigen();
        }
      }
    }
  }
  if (WaehrungOp != 2 && !BelegVorhanden) {
    FeldSetzen(KopfSatz, KopfSatzart, 51, Feld(WaehrungSatz, 44, 5));
    FeldSetzen(KopfSatz, KopfSatzart, 74, Feld(WaehrungSatz, 44, 4));
  }
}

void SCSLSDOC::SchluesselTextAnzeigen() {
  frame::LocalBlock blk;
  long breite = MID(SchluesselSatz, 1, 1) == "7" ? 40 : 20;
  DbStatus = L(DbsSelect(static_cast<long>(appl), 35, 0, 1, SchluesselSatz, LetzteIsn));
  if (AnzeigeSpalte < 1) return;
  if (DbStatus != 0) {
    SchluesselSatz = LeerSatz(35);
    MID(Maskenpuffer, AnzeigeSpalte, breite) = SPACE(breite);
    return;
  }
  MID(Maskenpuffer, AnzeigeSpalte, breite) = LEFT(Feld(SchluesselSatz, 35, 3) + SPACE(breite), breite);
}

void SCSLSDOC::SchluesselText0Lesen() {
  frame::LocalBlock blk;
  SchluesselSatz0 = LeerSatz(35);
  if (!Kopf124Definiert) return;
  MID(SchluesselSatz0, 1, 1) = "0";
  FeldSetzen(SchluesselSatz0, 35, 2, MID(Feld(KopfSatz, KopfSatzart, 124), 1, 3));
  StammsatzLesen(SchluesselSatz0, 35, true);
}

void SCSLSDOC::SchluesselText3Lesen(long quelle) {
  frame::LocalBlock blk;
  GV_VZmax = SPACE(20);
  const SCString& kopf = quelle == 1 ? KopfSatz : KopfPuffer;
  SchluesselSatz = LeerSatz(35);
  MID(SchluesselSatz, 1, 1) = "3";
  SCString schluessel = MID(Belegbuchstabe, 1, 1) + MID(Feld(kopf, KopfSatzart, 2), 1, 1) +
                        MID(Feld(kopf, KopfSatzart, 4), 1, 2);
  MID(SchluesselSatz, DDp(35, 2), schluessel.GetLength()) = schluessel;
  StammsatzLesen(SchluesselSatz, 35, true);
  if (DbStatus != 0) return;
  GV_VZmax = LEFT(Feld(SchluesselSatz, 35, 3) + SPACE(20), 20);
}

void SCSLSDOC::LagerPlatzLesen() {
  frame::LocalBlock blk;
  LagerSatz = LeerSatz(24);
  LagerPlatzSatz = LeerSatz(84);
  if (ZeilenArt >= 7 || MID(Feld(TeilSatz, 6, 1), 1, 1) == "P" || MID(Feld(TeilSatz, 6, 87), 1, 1) != "1") return;
  FeldSetzen(LagerSatz, 24, 3, MID(Feld(PosSatz, 47, 13), 1, 25));
  FeldSetzen(LagerSatz, 24, 4, MID(Feld(DispoSatz, 23, 8), 1, 3));
  OpLagerBestand = 0;
  LagerBestandIO();
  Antwort = 0;
  if (DbStatus != 0) {
    LagerSatz = LeerSatz(24);
    return;
  }
  if (Leer(Feld(LagerSatz, 24, 52))) return;
  FeldSetzen(LagerPlatzSatz, 84, 1, Feld(LagerSatz, 24, 4));
  FeldSetzen(LagerPlatzSatz, 84, 2, Feld(LagerSatz, 24, 52));
  StammsatzLesen(LagerPlatzSatz, 84, false);
}

void SCSLSDOC::StuecklistenzeileSuchen() {
  frame::LocalBlock blk;
  const long a = static_cast<long>(appl);
  Arbeitssatz = LeerSatz(7);
  SCString teil = MID(Maskenpuffer, 1400, 25);
  FeldSetzen(Arbeitssatz, 7, 3, teil);
  const SCString teilSchluessel = Feld(Arbeitssatz, 7, 3);
  bool naechste = OpSatz196 == 2;
  if (!naechste) {
    DbStatus = L(DbsSelect(a, 7, 0, 1, Arbeitssatz));
    if (DbStatus == 32) return;
    if (DbStatus != 0 && DbStatus != 10) {
      DbFehlerBehandeln();
      return;
    }
  }
  const SCString gueltigAb = MID(Abfragetabelle, 7, 1);
  const SCString gueltigBis = MID(Abfragetabelle, 8, 1);
  const SCString heute = Jahrhundert + MID(Tagesdatum, 1, 6);
  for (;;) {
    if (naechste) {
      DbStatus = L(DbsFetchNext(a, 7, 0, 1, Arbeitssatz));
      if (DbStatus == 17) return;
      if (DbStatus != 0 && DbStatus != 18) {
        DbFehlerBehandeln();
        return;
      }
    }
    naechste = true;
    if (Feld(Arbeitssatz, 7, 3) != teilSchluessel) {
      DbStatus = 17;
      return;
    }
    SCString variante = RTRIM(Feld(Arbeitssatz, 7, 1));
    if (!S_ZEILEVAR.IsEmpty()) {
      if (variante != S_ZEILEVAR) continue;
    } else if (S_ZEILEVL && !variante.IsEmpty()) {
      continue;
    }
    if (SLmenge0 == 0 && VAL(Feld(Arbeitssatz, 7, 8)) == 0) continue;
    SCString datum = MID(Feld(Arbeitssatz, 7, 12), 1, 6);
    if (VAL(datum) != 0) {
      SCString jahrhundert = LEFT(datum, 2) < SCString("80") ? "20" : "19";
      SCString art = MID(Feld(Arbeitssatz, 7, 11), 1, 1);
      SCString zeile = jahrhundert + datum;
      if (art == gueltigAb && zeile > heute) continue;
      if (art == gueltigBis && zeile < heute) continue;
    }
    DbStatus = 0;
    return;
  }
}
