// Output of the reversal: the reversal list (form "DLVREV", one print job per
// order; lines 101 reversed line, 110 refused line, 99 print failure, 999
// script error, 105 storage-place allocation), the addresses and key texts
// of its header, the script hook "459-SBU" with its error protocol
// "AUF-FEHL.PRO", and the follow-up posting through STKPST.
#include "dlvrev.h"

#include <string>

#include "hooks/xml_dom.h"
#include "frame/fields.h"
#include "modutil/modutil.h"
#include "runlib/dd.h"
#include "runlib/ini.h"
#include "runlib/mil.h"
#include "runlib/prot.h"
#include "winlib/winlib.h"

using namespace frame::fields;

namespace {
// "|", line feeds and tabs become blanks, runs of blanks one blank, trimmed.
SCString Bereinigt(const SCString& text) {
  std::string s;
  for (char c : text.view()) {
    const char z = (c == '|' || c == '\n' || c == '\r' || c == '\t') ? ' ' : c;
    if (z == ' ' && !s.empty() && s.back() == ' ') continue;
    s += z;
  }
  return TrimBlanks(SCString(s));
}
}  // namespace

long SCDLVREV::stornoZeileDrucken(long zeile, const char* modus) {
  const long a = static_cast<long>(appl);
  const std::string m = modus ? modus : "";
  AuftragNeu = MaskeAuftrag();
  if (AuftragNeu != AuftragAlt) {
    MilClosePrinter(a, 0, nullptr);
    Druckstatuszeile = SCString(200, ' ');
    MilSetForm(a, "DLVREV", 0);
    MilCreateStdFormHeader(a);
    MilOpenPrinter(a, 0, 0, 1);
    AuftragAlt = AuftragNeu;
  }
  auto zaehlen = [&](long pos) {
    SCString n;
    wertFormatieren(Number(MidPadded(Druckstatuszeile, pos, 8)) + 1, "N7   ", n, 0, 0);
    OverwriteAt(Druckstatuszeile, pos, FitRight(TrimBlanks(n), 8));
  };
  if (m != "CountNo") {
    if (m != "ErrorOnly") zaehlen(2);
    if (Fehlernummer != 0 || !IsBlank(Maske(121, 1)) || m == "ErrorOnly") zaehlen(10);
  }
  const long st = MilPrint(a, zeile);
  if (st != 0) {
    OverwriteAt(Druckstatuszeile, 1, "1");
    OverwriteAt(Druckstatuszeile, 20, FitLeft("Fehler bei Druckausgabe Storno Auftragszeile", 130));
    MilPrint(a, 99);
  }
  MaskeSetzen(122, "", 1);
  Bewegung = BewegungKopie;
  return st;
}

void SCDLVREV::kundenAdresseSetzen() {
  kundenStatus = 0;
  KundeKopie = Kunde;
  Kunde = BlankRecord(41);
  PutField(Kunde, 41, 3, Maske(10, DDl(41, 3, 1)));
  ULONG st = DbsSelect(static_cast<long>(appl), 41, 0, 1, Kunde);
  if (st != dbs::kOk) {
    if (st != dbs::kNextDelivered && st != dbs::kNotFound) SystemFehler(st);
    kundenStatus = 1;
    Kunde = BlankRecord(41);
    KundeKopie = Kunde;
    return;
  }
  if (!IsBlank(FieldText(Kunde, 41, 1))) {
    kundenStatus = 2;
    KundeKopie = Kunde;
    return;
  }
  KundeKopie = Kunde;
  if (CharAt(FieldTextIfDefined(Kunde, 41, 10), 1) == '1') return;
  OverwriteAt(Maskenpuffer, 530, SCString(201, ' '));
  const long felder[] = {4, 11, 12, 13};
  for (int i = 0; i < 4; ++i) MaskeSetzen(530 + 40 * i, FieldTextIfDefined(Kunde, 41, felder[i]), 40);
  // postal code, town and country of the customer (fields 15, 16, 14)
  SCString postal = TrimBlanksRight(FieldTextIfDefined(Kunde, 41, 15));
  SCString ort = TrimBlanksRight(FieldTextIfDefined(Kunde, 41, 16));
  SCString zeile = postal.IsEmpty() ? ort : postal + " " + ort;
  zeile = TrimBlanksRight(zeile) + " " + TrimBlanksRight(FieldTextIfDefined(Kunde, 41, 14));
  MaskeSetzen(690, TrimBlanks(zeile), 41);
}

void SCDLVREV::lieferAdresseSetzen() {
  const long a = static_cast<long>(appl);
  const SCString empf = FieldText(Kopf, 38, 31);
  if (IsBlank(empf)) return;
  if (empf == FitLeft(FieldText(Kopf, 38, 13), empf.GetLength()) && IsBlank(FieldText(Kopf, 38, 32))) return;
  auto schreiben = [&](const SCString& satz, long rt, std::initializer_list<long> namen, long f1, long f2, long f3) {
    OverwriteAt(Maskenpuffer, 690, SCString(41, ' '));
    SCString z = TrimBlanksRight(FieldTextIfDefined(satz, rt, f1));
    z = (z.IsEmpty() ? SCString() : z + " ") + TrimBlanksRight(FieldTextIfDefined(satz, rt, f2));
    z = TrimBlanksRight(z) + " " + TrimBlanksRight(FieldTextIfDefined(satz, rt, f3));
    MaskeSetzen(690, TrimBlanks(z), 41);
    long pos = 530;
    for (long f : namen) {
      MaskeSetzen(pos, FieldTextIfDefined(satz, rt, f), 40);
      pos += 40;
    }
  };
  if (!IsBlank(FieldText(Kopf, 38, 32))) {
    Adresse = BlankRecord(42);
    PutField(Adresse, 42, 3, empf);
    PutField(Adresse, 42, 4, FieldText(Kopf, 38, 32));
    ULONG st = DbsSelect(a, 42, 0, 1, Adresse);
    if (st != dbs::kOk) {
      if (st != dbs::kNextDelivered && st != dbs::kNotFound) SystemFehler(st);
      return;
    }
    schreiben(Adresse, 42, {5, 6, 7, 8}, 9, 10, 11);
    MaskeSetzen(391, "1", 1);
    return;
  }
  KundeLiefer = BlankRecord(41);
  PutField(KundeLiefer, 41, 3, empf);
  ULONG st = DbsSelect(a, 41, 0, 1, KundeLiefer);
  if (st != dbs::kOk) {
    if (st != dbs::kNextDelivered && st != dbs::kNotFound) SystemFehler(st);
    return;
  }
  schreiben(KundeLiefer, 41, {4, 11, 12, 13}, 15, 16, 14);
}

void SCDLVREV::auftraggeberAdresseSetzen() {
  Adresse = BlankRecord(42);
  PutField(Adresse, 42, 3, FieldText(Kopf, 38, 13));
  PutField(Adresse, 42, 4, FieldText(Kopf, 38, 73));
  ULONG st = DbsSelect(static_cast<long>(appl), 42, 0, 1, Adresse);
  if (st != dbs::kOk) {
    if (st != dbs::kNextDelivered && st != dbs::kNotFound) SystemFehler(st);
    return;
  }
  SCString z = TrimBlanksRight(FieldTextIfDefined(Adresse, 42, 9));
  z = (z.IsEmpty() ? SCString() : z + " ") + TrimBlanksRight(FieldTextIfDefined(Adresse, 42, 10));
  z = TrimBlanksRight(z) + " " + TrimBlanksRight(FieldTextIfDefined(Adresse, 42, 11));
  MaskeSetzen(690, TrimBlanks(z), 41);
  const long namen[] = {5, 6, 7, 8};
  for (int i = 0; i < 4; ++i) MaskeSetzen(530 + 40 * i, FieldTextIfDefined(Adresse, 42, namen[i]), 40);
}

void SCDLVREV::schluesselTexteSetzen() {
  const long a = static_cast<long>(appl);
  Schluessel = BlankRecord(35);
  PutField(Schluessel, 35, 1, "7");
  PutField(Schluessel, 35, 2, FieldText(Kopf, 38, 6));
  MaskeSetzen(200, DbsSelect(a, 35, 0, 1, Schluessel) == dbs::kOk ? FieldText(Schluessel, 35, 3) : SCString(), 40);
  Schluessel = BlankRecord(35);
  PutField(Schluessel, 35, 1, "3");
  PutField(Schluessel, 35, 2, Bewegungscode + SCString(CharAt(FieldText(Kopf, 38, 2), 1)) +
                                  MidPadded(FieldText(Kopf, 38, 3), 1, 2));
  MaskeSetzen(240, DbsSelect(a, 35, 0, 1, Schluessel) == dbs::kOk ? FieldText(Schluessel, 35, 3) : SCString(), 20);
}

long SCDLVREV::stornoSkriptAusfuehren() {
  const long a = static_cast<long>(appl);
  if (bewegungsDatei == 138) return 0;
  const char art = CharAt(FieldText(Position, 47, 1), 1);
  const long kz46 = WholeNumber(FieldText(Position, 47, 46));
  if (art == CharAt(Rest, 1)) {
    if (kz46 != 1 && kz46 != 2) return 0;
  } else if (art == CharAt(Rest, 2)) {
    if (kz46 != 0) return 0;
  } else {
    return 0;
  }
  if (CharAt(FieldText(Teil, 6, 87), 1) != '1') return 0;
  Charge = BlankRecord(87);
  PutField(Charge, 87, 1, FieldText(Bewegung, 22, 5));
  ULONG st = DbsSelect(a, 87, 0, 1, Charge);
  if (st != dbs::kOk) {
    if (st != dbs::kNextDelivered && st != dbs::kNotFound) SystemFehler(st);
    return 0;
  }
  if (!StornoLagerplatz.IsEmpty()) lagerplatzZuordnungenStornieren(StornoLagerplatz);
  HookDaten.TextA[22] = FieldText(Position, 47, 55);
  HookInstanz.QueryErrorObject().Clear();
  HookInstanz.SetApplHandle(a);
  const long rc = HookInstanz.Run(Skriptdatei, HookDaten, 1);
  long ergebnis = 0;
  if (rc != 0) {
    HookRtError& fehler = HookInstanz.QueryErrorObject();
    fehler.BuildMsgText(107);
    SCString text, zeile;
    fehler.QueryMsgText(text, 0);
    fehler.QueryMsgText(zeile, 1);
    SvcMessageBox(a, text.c_str(), 0);
    zeile = Bereinigt(zeile);
    {
      KCProt prot("AUF-FEHL.PRO", 1);
      prot.Write(zeile.c_str());
    }
    Fehlerzeile = FitLeft(zeile, 1000);
    stornoZeileDrucken(999, "ErrorOnly");
    MilRefreshPreview(a);
    if (IniValueIsTrue("DLVREV", "PRINTFF")) {
      MilClosePrinter(a, 0, nullptr);
      Druckstatuszeile = SCString(200, ' ');
      AuftragAlt = SCString(static_cast<size_t>(DDl(38, 1, 1)), ' ');
    }
    if (rc == 18) return 18;
    ergebnis = -1;
  }
  // the allocations of the movement, one list line each
  Zuordnung = BlankRecord(86);
  PutField(Zuordnung, 86, 22, FieldText(Bewegung, 22, 7));
  PutField(Zuordnung, 86, 23, FieldText(Bewegung, 22, 10));
  PutField(Zuordnung, 86, 24, FieldText(Bewegung, 22, 11));
  const SCString schluessel = Zuordnung;
  st = DbsSelect(a, 86, 0, 4, Zuordnung);
  if (st == dbs::kNotFound) return ergebnis;
  if (st != dbs::kOk && st != dbs::kNextDelivered) {
    SystemFehler(st);
    return ergebnis;
  }
  for (;;) {
    for (long f : {22L, 23L, 24L})
      if (FieldText(Zuordnung, 86, f) != FieldText(schluessel, 86, f)) return ergebnis;
    if (stornoZeileDrucken(105, "CountNo") != 0) return ergebnis;
    st = DbsFetchNext(a, 86, 0, 4, Zuordnung);
    if (st == dbs::kEndOfIndex) return ergebnis;
    if (st != dbs::kOk && st != dbs::kOutsideRange) {
      SystemFehler(st);
      return ergebnis;
    }
  }
}

long SCDLVREV::zfBuchen() {
  const long a = static_cast<long>(appl);
  if (modutil::DDFeldDefiniert(22, 99) != 1 || FieldChar1IfDefined(Teil, 6, 1) == 'P') return 0;
  SCString wert;
  IniQueryValue("PGM106L", "ZF-Buchen", wert);
  if (WholeNumber(wert) == 0) return 0;
  if (IsBlank(FieldText(Bewegung, 22, 97)) || Number(FieldText(Bewegung, 22, 98)) == 0 ||
      Number(FieldText(Bewegung, 22, 99)) == 0)
    return 0;
  HookRt_xml_dom_impl dok;
  if (dok.Init() != 0) return -1001;
  dok.CreateProcessingInstruction("xml", "version='1.0' encoding='UTF-8'");
  dok.AppendNodeToDoc("data");
  dok.AppendNode("row");
  dok.SetAttribute("postingcode", "300");
  dok.SetAttribute("usstring1", FieldText(Bewegung, 22, 97).c_str());
  dok.SetAttribute("usstring2", FieldText(Bewegung, 22, 98).c_str());
  dok.SetAttribute("usstring3", FieldText(Bewegung, 22, 99).c_str());
  const SCString xml = dok.GetDocuAsXML();
  dok.UnInit();

  const SCString start = "3197:/StartBV=311-91 /StartDialog=PGM139_91";
  const SCString vorbelegt = start + " konnte nicht gestartet werden";
  SCGlbVarSTRING xmldata, fehlertext, refcode;
  SCGlbVarLONG fehlercode;
  xmldata.Use("GV_STKPST_xmldata", 0);
  fehlercode.Use("GV_STKPST_errorcode", 0);
  fehlertext.Use("GV_STKPST_errortext", 0);
  refcode.Use("GV_STKPST_refcode", 0);
  fehlercode = 0;
  fehlertext = vorbelegt;
  refcode = "";
  auto box = [&](const SCString& text) { GwMessageBox(nullptr, Bereinigt(text).c_str(), "Fehler ZF-Buchung", 0); };
  GwCallbackFn rufen = gw_def_mgr.function("CBsCallModProc");
  if (!rufen) {
    box(fehlertext.Get());
    return -1002;
  }
  xmldata = xml;
  SCString startText = start;
  if (rufen(nullptr, nullptr, GwUD(startText)) == 0) {
    xmldata = "";
    box(fehlertext.Get());
    return -1003;
  }
  // wait for the started application: found by its start string, then while it runs
  for (long pass = 0; pass < 1000; ++pass) {
    long gefunden = 0;
    for (long h = PgiQueryNextValidAppl(0); h > 0; h = PgiQueryNextValidAppl(h)) {
      if (h == a) continue;
      if (UpperAscii(SCGlbVar::GetText("GV_appldata", h)) == UpperAscii(start)) {
        gefunden = h;
        break;
      }
    }
    if (!gefunden) {
      rt::Yield();
      if (fehlertext.Get() != vorbelegt) break;
      continue;
    }
    while (SCGlbVar::Exists("GV_appldata", gefunden)) rt::Yield();
    break;
  }
  xmldata = "";
  if (fehlertext.Get() == vorbelegt) {
    box(fehlertext.Get());
    return -1004;
  }
  if (fehlercode.Get() != 0) {
    box(fehlertext.Get());
    return fehlercode.Get();
  }
  return 1;
}
