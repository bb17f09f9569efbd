// Start-up of DOCLST: the global variables, the record buffers with their
// buffer indexes, the quote/order switch by menu number, the INI settings
// (section DOCLST), the program parameter record, the print texts, the mask
// identifiers and the field list of the header record type.
#include "doclst.h"
#include "frame/fields.h"
#include "runlib/ini.h"
#include "runlib/pgi.h"

using namespace frame::fields;

namespace {
// A value in the format of a field: the last n characters of the formatted
// 22-character result, n the field's length.
SCString feldFormat(EASvcFormatValue& rq, double wert, long rt, long feld) {
  rq.dWert = wert;
  rq.sFormat = DDf(rt, feld);
  rq.lModus = 1;
  SvcFormatValue(rq);
  return FitRight(rq.sErgebnis, DDl(rt, feld));
}
}  // namespace

void SCDOCLST::globaleBinden() { BindStandardGlobals(static_cast<long>(appl)); }

// A record buffer of the record type's length, blank; false (program end)
// when the record type has no length.
void SCDOCLST::bufferAnlegen(SCString& buf, long rt) {
  const long len = SvcQueryRecordLen(static_cast<long>(appl), rt);
  if (len <= 0) throw ProgrammEnde{};
  buf = SCString(static_cast<size_t>(len), ' ');
}

bool SCDOCLST::startUp() {
  const long a = static_cast<long>(appl);
  // 1-2: globals, version blanked, request records.
  globaleBinden();
  GV_vers = SCString(static_cast<size_t>(GV_vers.Get().GetLength()), ' ');
  FormatAnfrage.appl = DbViewAnfrage.appl = SysFehlerAnfrage.appl = DbFehlerAnfrage.appl = a;
  F3Anfrage.appl = Interaktion.appl = AbbruchBox.appl = ZeitAnfrage.appl = a;
  // 3-4: date operation, version.
  DatumOperation.Init(a);
  GV_vers = "8.0a";
  SvcSetVersion(a);
  // 5: copies of the globals.
  abfrText = PadAtLeast(GV_abfrtab.Get(), 2);
  firmaText = GV_firma.Get();
  datumText = GV_datum.Get();
  wocheText = GV_woche.Get();
  menueNr = MidPadded(GV_menue.Get(), 1, 3);
  loginText = GV_loginname.Get();
  bukennzText = PadAtLeast(GV_bukennz.Get(), 15);
  teilNrStart = GV_teilnr.Get();
  restText = PadAtLeast(GV_rest.Get(), 32);
  // 6: position 31 of GV_rest is always "I".
  if (restText[30] != 'I') restText[30] = 'I';
  GV_rest = restText;
  restZeichen1 = restText[0];
  restZeichen2 = restText[1];
  restZeichen3 = restText[2];
  restZeichen5 = restText[4];
  restZeichen6 = restText[5];
  restZeichen7 = restText[6];
  // 7: record buffers; a record type without length ends the program.
  try {
    parameterSatz = SCString(128, ' ');
    satz83 = BlankRecord(83);
    satz28 = BlankRecord(28);
    bufferAnlegen(kopfSatz, 38);
    bufferAnlegen(dispoSatz, 23);
    bufferAnlegen(bewegungSatz, 22);
    bufferAnlegen(posSatz, 47);
    bufferAnlegen(kundenSatz, 41);
    bufferAnlegen(teilSatz, 6);
    bufferAnlegen(satz27, 27);
    bufferAnlegen(adressSatz, 42);
    bufferAnlegen(waehrungSatz, 44);
    bufferAnlegen(codeSatz, 35);
    bufferAnlegen(textSatz, 46);
  } catch (const ProgrammEnde&) {
    return false;
  }
  for (auto& t : texte) t = textSatz;
  kunde223 = kunde224 = kundeArbeit = kundenSatz;
  adresse220 = adresse221 = adresse222 = adressSatz;
  maskenPuffer = SCString(3000, ' ');
  listenZeile = SCString(512, ' ');
  zeile253 = SCString(150, ' ');
  zeile247 = zeile249 = SCString(305, ' ');
  kopfSatzMin = kopfSatzMax = kopfSatz;
  gespeicherterKopf = kopfSatz;
  // 8: quote or order list.
  kopfSatzart = menueNr == "433" ? 49 : 38;
  buchKennz = bukennzText[kopfSatzart == 49 ? 14 : 10];
  if (buchKennz == ' ') buchKennz = 'A';
  programmName = kopfSatzart == 49 ? "PGM220" : "DOCLST";
  listenKennung = kopfSatzart == 49 ? "PGM-220" : "DOC-LST";
  jaZeichen = abfrText[0];
  neinZeichen = abfrText[1];
  letzterDispoCode = SCString(3, '\x01');
  // 9: buffer indexes.
  PgiAssociateBUFINDEX(1, parameterSatz, a);
  PgiAssociateBUFINDEX(6, teilSatz, a);
  PgiAssociateBUFINDEX(22, bewegungSatz, a);
  PgiAssociateBUFINDEX(23, dispoSatz, a);
  PgiAssociateBUFINDEX(27, satz27, a);
  PgiAssociateBUFINDEX(28, satz28, a);
  PgiAssociateBUFINDEX(35, codeSatz, a);
  PgiAssociateBUFINDEX(38, kopfSatz, a);
  PgiAssociateBUFINDEX(41, kundenSatz, a);
  PgiAssociateBUFINDEX(42, adressSatz, a);
  PgiAssociateBUFINDEX(220, adresse220, a);
  PgiAssociateBUFINDEX(221, adresse221, a);
  PgiAssociateBUFINDEX(222, adresse222, a);
  PgiAssociateBUFINDEX(223, kunde223, a);
  PgiAssociateBUFINDEX(224, kunde224, a);
  PgiAssociateBUFINDEX(44, waehrungSatz, a);
  PgiAssociateBUFINDEX(46, textSatz, a);
  for (long i = 0; i < 16; ++i) PgiAssociateBUFINDEX(4600 + i, texte[static_cast<size_t>(i)], a);
  PgiAssociateBUFINDEX(47, posSatz, a);
  PgiAssociateBUFINDEX(83, satz83, a);
  PgiAssociateBUFINDEX(247, zeile247, a);
  PgiAssociateBUFINDEX(249, zeile249, a);
  PgiAssociateBUFINDEX(252, listenZeile, a);
  PgiAssociateBUFINDEX(253, zeile253, a);
  PgiAssociateBUFINDEX(255, maskenPuffer, a);
  PgiAssociateBUFINDEX(2, maskenPuffer, a);
  PgiAssociateBUFINDEX(1001, kopfSatzMin, a);
  PgiAssociateBUFINDEX(1002, kopfSatzMax, a);
  // 10: program parameter record "P" + menu.
  parameterSatz = FitLeft("P" + menueNr + "    ", 128);
  if (DbsSelect(a, 1, 0, 1, parameterSatz) == dbs::kOk) {
    datumsModus = static_cast<long>(Number(MidPadded(parameterSatz, 19, 1)));
    if (datumsModus > 1) datumsModus = 0;
  } else {
    datumsModus = 1;
  }
  parameterSatz = SCString(128, ' ');
  // 11: zero quantity, zero amount and rate-one texts; the amount and price
  // formats of the list values.
  wertFormat = DDf(6, 27);
  wertLaenge = DDl(6, 27);
  preisFormat = DDf(6, 22);
  preisLaenge = DDl(6, 22);
  nullMengeText = "       0.000   ";
  OverwriteAtGrowing(nullMengeText, 1, feldFormat(FormatAnfrage, 0, 6, 15));
  nullBetragText = "         0.00  ";
  OverwriteAtGrowing(nullBetragText, 1, feldFormat(FormatAnfrage, 0, 6, 27));
  kursEinsText = "     1.00000";
  {
    FormatAnfrage.dWert = 1;
    FormatAnfrage.sFormat = DDf(22, 29);
    SvcFormatValue(FormatAnfrage);
    OverwriteAtGrowing(kursEinsText, 1, FitRight(FormatAnfrage.sErgebnis, DDl(23, 34)));
  }
  // 12: settings.
  SCString wert;
  sumKomm = 0;
  if (IniQueryValue("DOCLST", "SUMKOMM", wert) == 0 && UpperAscii(TrimBlanks(wert)) == "Y") sumKomm = 1;
  kursLW = 1;
  if (IniQueryValue("DOCLST", "KursLW", wert) == 0 && static_cast<long>(Number(TrimBlanks(wert))) == 0) kursLW = 0;
  // 13: print texts "F122100".
  druckTexte = FitLeft("F122100", 96);
  if (DbsSelect(a, 2, 0, 1, druckTexte) != dbs::kOk || MidPadded(druckTexte, 1, 7) != "F122100") {
    druckTexte = FitLeft("F122100", 96);
    OverwriteAt(druckTexte, 8, "Druck abgebrochen   ");
    OverwriteAt(druckTexte, 28, "*** = Feldueberlauf ");
  }
  druckTexte = FitLeft(druckTexte, 96);
  // 14: mask identifiers.
  maske1Id = FitLeft("H:" + programmName + ",1#xx#", 20);
  maske2Id = FitLeft("H:" + programmName + ",2#xx#", 20);
  for (SCString* l : {&layout201, &layout202, &layout203, &layout204, &layout205, &layout206, &layout207,
                      &layout215, &layout220, &layout221, &layout222, &layout3, &layout12, &layout13, &layout211,
                      &druckLayout1})
    *l = SCString(30, ' ');
  // 15: print state.
  druckZustandPruefen();
  druckStatusZeigen();
  // 16: field list of the header record type (always record type 38).
  const ULONG st = DbsDDQueryTable(38, nullptr, nullptr, &kopfFeldAnzahl);
  if (st != dbs::kOk) {
    meldung("F000247", WholeNumberText(static_cast<double>(st)), "38 (K-KOPF)");
    return false;
  }
  return true;
}
