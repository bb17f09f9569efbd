// Start-up of SHPLBL: the global variables, the request records, the record
// buffers with their buffer indexes, the own customer number of the
// parameter record "P" + menu, the list texts "F122100", the settings of INI
// section SHPLBL (field locations, Etiwarn, PosText) and the key-text record
// of type "5". Nothing here talks to the user.
#include "frame/fields.h"
#include "runlib/ini.h"
#include "runlib/pgi.h"
#include "shplbl.h"

using namespace frame::fields;

// Reads one field-location setting "record type,column or F+field[,length
// [,N]]". Key missing, record type 0 or column 0: the defaults.
void SCSHPLBL::leseFeldort(const char* sektion, const char* schluessel, long& satzart, long vorgabeSatzart,
                           long& spalte, const char* vorgabeOrt, long& laenge, long vorgabeLaenge, long& flag) {
  flag = 0;
  // Column or field of a location text; false when the field is unknown.
  auto ort = [&](long rt, const SCString& text) {
    const SCString t = TrimBlanks(text);
    if (t.GetLength() > 0 && (t[0] == 'F' || t[0] == 'f')) {
      const long feld = WholeNumber(t.Mid(1));
      if (feld <= 0 || !HasField(rt, feld)) {
        spalte = 0;
        return;
      }
      spalte = DDp(rt, feld, 1);
      laenge = DDl(rt, feld, 1);
    } else {
      spalte = WholeNumber(t);
    }
  };
  SCString wert;
  if (IniQueryValue(sektion, schluessel, wert) == 0) {
    const SCString liste = "(" + wert + ")";
    long pos = 0;
    SCString arg[4];
    for (int i = 0; i < 4 && pos < liste.GetLength(); ++i) arg[i] = TrimBlanks(liste.XprArgument(pos));
    satzart = WholeNumber(arg[0]);
    if (satzart > 0) {
      ort(satzart, arg[1]);
      if (spalte > 0) {
        const long l = WholeNumber(arg[2]);
        if (l != 0)
          laenge = l;
        else if (laenge == 0)
          laenge = vorgabeLaenge;
        if (satzart == 22) flag = UpperAscii(arg[3]) == "N" ? 0 : 1;
        return;
      }
    }
  }
  satzart = vorgabeSatzart;
  spalte = 0;
  if (satzart > 0) ort(satzart, SCString(vorgabeOrt));
  if (vorgabeLaenge != 0 && laenge == 0) laenge = vorgabeLaenge;
  if (satzart == 22) flag = 1;
}

void SCSHPLBL::startUp() {
  const long a = static_cast<long>(appl);
  BindStandardGlobals(static_cast<long>(appl));
  GV_vers = SCString(static_cast<size_t>(GV_vers.Get().GetLength()), ' ');
  FormatAnfrage.appl = DbViewAnfrage.appl = SysFehlerAnfrage.appl = DbFehlerAnfrage.appl = a;
  F3Anfrage.appl = Interaktion.appl = AbbruchBox.appl = ZeitAnfrage.appl = a;
  DbViewAnfrage.lRahmen = 0;
  DatumOperation.Init(a);
  DruckAktiv = 1;
  Abbruchtextspalte = 240;
  Zeitspalte = 204;
  KanalVorgabe = 0;
  Bildschirmausgabe = 1;
  Abfrtab = PadAtLeast(GV_abfrtab.Get(), 2);
  Firma = GV_firma.Get();
  Datum = GV_datum.Get();
  Woche = GV_woche.Get();
  Menuekz = MidPadded(GV_menue.Get(), 1, 3);
  LoginName = GV_loginname.Get();
  GV_vers = "8.0b";
  SvcSetVersion(a);
  ModulMenue = GV_modul.Get() + Menuekz;
  ModulMenue2 = ModulMenue + "  ";
  ModulStrichMenue = GV_modul.Get() + "-" + Menuekz;
  Bildpuffer = SCString(64, ' ');
  Listenpuffer = SCString(512, ' ');
  Bukennz = FitLeft(GV_bukennz.Get(), 20);
  TeilNr = GV_teilnr.Get();
  Rest = PadAtLeast(GV_rest.Get(), 23);
  parameterSatz = SCString(128, ' ');
  teilSatz = BlankRecord(6);
  waSatz = BlankRecord(22);
  dispoSatz = BlankRecord(23);
  satz27 = BlankRecord(27);
  satz28 = BlankRecord(28);
  codeSatz = BlankRecord(35);
  kopfSatz = BlankRecord(38);
  kundeArbeit = BlankRecord(41);
  kundenSatz = Kundenkopie = kundeArbeit;
  adressSatz = BlankRecord(42);
  posSatz = posSatz2 = posSatzB = BlankRecord(47);
  satz83 = BlankRecord(83);
  satz104 = BlankRecord(104);
  for (auto& t : texte) t = BlankRecord(46);
  Maskenpuffer = SCString(3000, ' ');
  eigenAnschrift = BlankRecord(153);
  vertragSatz = BlankRecord(143);
  einheitSatz = Einheitsatz = BlankRecord(173);
  Anschriftkopie = adressSatz;
  Einheitnummer = SCString();
  Etikettbereich = SCString(654, ' ');
  Einheitkopie = SCString(128, ' ');
  Auftragskopf2 = kopfSatz;
  Barcodedaten = SCString(500, ' ');
  Anschriftsicherung = SCString(201, ' ');
  Maskenkennung = SCString(50, ' ');
  for (SCString* f : {&Startform, &EtikettformArt, &Textform, &Etikettform, &Startform2, &Etikettform2})
    *f = SCString(30, ' ');
  bukennz1 = Bukennz[0];
  bukennz11 = Bukennz[10];
  rest1 = Rest[0];
  rest2 = Rest[1];
  rest5 = Rest[4];
  rest23 = Rest[22];

  PgiAssociateBUFINDEX(1, parameterSatz, a);
  PgiAssociateBUFINDEX(6, teilSatz, a);
  PgiAssociateBUFINDEX(22, waSatz, a);
  PgiAssociateBUFINDEX(23, dispoSatz, a);
  PgiAssociateBUFINDEX(27, satz27, a);
  PgiAssociateBUFINDEX(28, satz28, a);
  PgiAssociateBUFINDEX(35, codeSatz, a);
  PgiAssociateBUFINDEX(38, kopfSatz, a);
  PgiAssociateBUFINDEX(41, kundenSatz, a);
  PgiAssociateBUFINDEX(42, adressSatz, a);
  PgiAssociateBUFINDEX(47, posSatz, a);
  PgiAssociateBUFINDEX(1047, posSatz2, a);
  PgiAssociateBUFINDEX(83, satz83, a);
  PgiAssociateBUFINDEX(104, satz104, a);
  PgiAssociateBUFINDEX(241, Kundenkopie, a);
  for (long i = 0; i < 4; ++i) PgiAssociateBUFINDEX(244 + i, texte[static_cast<size_t>(i)], a);
  PgiAssociateBUFINDEX(252, Listenpuffer, a);
  PgiAssociateBUFINDEX(254, Bildpuffer, a);
  PgiAssociateBUFINDEX(255, Maskenpuffer, a);
  PgiAssociateBUFINDEX(153, eigenAnschrift, a);
  PgiAssociateBUFINDEX(143, vertragSatz, a);
  PgiAssociateBUFINDEX(173, einheitSatz, a);
  PgiAssociateBUFINDEX(2042, Anschriftkopie, a);
  PgiAssociateBUFINDEX(3001, Einheitnummer, a);
  PgiAssociateBUFINDEX(3173, Etikettbereich, a);
  PgiAssociateBUFINDEX(1173, Einheitkopie, a);
  PgiAssociateBUFINDEX(1038, Auftragskopf2, a);
  PgiAssociateBUFINDEX(302, Barcodedaten, a);

  // Own customer number of the parameter record "P" + menu.
  EigeneKundennr = SCString(8, ' ');
  OverwriteAt(parameterSatz, 1, FitLeft("P" + Menuekz, 8));
  if (DbsSelect(a, 1, 0, 1, parameterSatz) == dbs::kOk) {
    EigeneKundennr = MidPadded(parameterSatz, 9, 8);
    mpSetzen(180, EigeneKundennr);
    kundeArbeit = BlankRecord(41);
    PutField(kundeArbeit, 41, 3, EigeneKundennr);
    if (DbsSelect(a, 41, 0, 1, kundeArbeit) != dbs::kOk) {
      EigeneKundennr = SCString(8, ' ');
      mpSetzen(180, EigeneKundennr);
      kundeArbeit = BlankRecord(41);
    }
  }
  parameterSatz = SCString(128, ' ');
  StartKundennr = EigeneKundennr;

  // List texts: cancel text at 8-27, overflow note at 28-47.
  Listentexte = FitLeft("F122100", 96);
  if (DbsSelect(a, 2, 0, 1, Listentexte) != dbs::kOk || MidPadded(Listentexte, 1, 7) != "F122100") {
    Listentexte = FitLeft("F122100", 96);
    OverwriteAt(Listentexte, 8, "Druck abgebrochen   ");
    OverwriteAt(Listentexte, 28, "*** = Feldueberlauf ");
  }
  Listentexte = FitLeft(Listentexte, 96);

  // Settings of section SHPLBL.
  const SCString wa24 = "F24";
  anzAdr = {}, anzSpedi = {}, anzDPD = {}, anzUniversal = {}, anzWa = {}, anzJeGebinde = {};
  leseFeldort("SHPLBL", "AnzAdrEtiDDp", anzAdr.satzart, 38, anzAdr.spalte, "484", anzAdr.laenge, 3, anzAdr.flag);
  leseFeldort("SHPLBL", "AnzSpediEtiDDp", anzSpedi.satzart, 38, anzSpedi.spalte, "484", anzSpedi.laenge, 3,
              anzSpedi.flag);
  leseFeldort("SHPLBL", "AnzDPDEtiDDp", anzDPD.satzart, 38, anzDPD.spalte, "484", anzDPD.laenge, 3, anzDPD.flag);
  leseFeldort("SHPLBL", "AnzUniversalEtiDDp", anzUniversal.satzart, 38, anzUniversal.spalte, "484",
              anzUniversal.laenge, 3, anzUniversal.flag);
  leseFeldort("SHPLBL", "AnzWaDDp", anzWa.satzart, 22, anzWa.spalte, wa24.c_str(), anzWa.laenge, 0, anzWa.flag);
  leseFeldort("SHPLBL", "AnzJeGebindeWaDDp", anzJeGebinde.satzart, 0, anzJeGebinde.spalte, "0", anzJeGebinde.laenge,
              0, anzJeGebinde.flag);
  SCString wert;
  Etiwarn = IniQueryValue("SHPLBL", "Etiwarn", wert) == 0 ? static_cast<long>(Number(TrimBlanks(wert))) : 1;
  if (Etiwarn == 0) Etiwarn = 1;
  PosText = IniQueryValue("SHPLBL", "PosText", wert) == 0 ? static_cast<long>(Number(TrimBlanks(wert))) : 0;

  // Key-text record of type "5".
  codeSatz = BlankRecord(35);
  OverwriteAt(codeSatz, 1, FitLeft("5", 26));
  if (DbsSelect(a, 35, 0, 1, codeSatz) != dbs::kOk) codeSatz = BlankRecord(35);
}
