// The INI settings of SLSDOC, read once per run at the end of the start-up.
// Every value is read into one work string; a missing key counts as an empty
// value, an invalid value gives the setting's default, and no setting stops
// the module. Sections: SLSDOC, AUF (number ranges), "AUF" + menu code,
// PGM105 and PGM156.
#include <algorithm>
#include <initializer_list>
#include <string>
#include <vector>

#include "frame/fields.h"
#include "runlib/ini.h"
#include "slsdoc.h"

using namespace frame::fields;

namespace {
constexpr const char* kSLSDOC = "SLSDOC";

// The items of a list value "a,b,c": the value is enclosed in parentheses
// and split with the runtime's argument splitter; each item is trimmed.
std::vector<SCString> ListenElemente(const SCString& wert, int maximal) {
  std::vector<SCString> items;
  SCString liste = "(" + wert + ")";
  long pos = 0;
  for (int i = 0; i < maximal; ++i) {
    SCString item = liste.XprArgument(pos);
    item.Trim();
    items.push_back(item);
  }
  return items;
}
}  // namespace

bool SCSLSDOC::IniLesen(const char* section, const char* key) {
  IniText.Empty();
  return IniQueryValue(section, key, IniText) == 0;
}

void SCSLSDOC::EinstellungenLesen() {
  frame::LocalBlock blk;
  SettingsPositionen();
  SettingsBestand();
  SettingsPreise();
  SettingsKopf();
  MengenEinstellungenLesen();
}

// ---- Positions, line kinds, texts and masks ----
void SCSLSDOC::SettingsPositionen() {
  const SCString aufMenue = "AUF" + Menuecode;
  auto y = [&](const char* key) { return IniLesen(kSLSDOC, key) && UCASE(IniText) == "Y" ? WAHR : FALSCH; };
  auto yy = [&](const char* key) { return IniLesen(kSLSDOC, key) && (IniText == "Y" || IniText == "y") ? WAHR : FALSCH; };

  IniLesen(kSLSDOC, "ANZPOS");
  ANZPOS = WholeNumber(IniText);
  if (ANZPOS < 10) ANZPOS = 299;
  ANZPOSStart = ANZPOS;
  ZeilenTabelle.SetDimension(0, ANZPOS + 2, 0, 6);

  ANZPOSOHNEAKT = 99999;
  if (IniLesen(kSLSDOC, "ANZPOSOHNEAKT") && !IniText.IsEmpty()) ANZPOSOHNEAKT = WholeNumber(IniText);

  IniLesen(kSLSDOC, "ZTYP");
  long ztyp = WholeNumber(IniText);
  if (ztyp >= 1 && ztyp <= 7) ZTYP = ztyp + 3;
  else if (ztyp == 99) ZTYP = 99;
  else ZTYP = 4;
  if (ZTYP != 99) {
    long z = ZTYP - 3;
    bool erlaubt = ZeilentypTabelle[z][1] < 2 && ZeilentypTabelle[z][2] > 0;
    if (!erlaubt) {
      for (long r = 1; r <= 9; ++r) {
        if (ZeilentypTabelle[r][1] < 2 && ZeilentypTabelle[r][2] > 0) {
          ZTYP = r + 3;
          break;
        }
      }
    }
  }
  LockZtyp = y("LockZtyp");

  for (int n = 1; n <= 3; ++n) {
    TEXTGENIDK[n] = SCString();
    TEXTGENIDKEin[n] = FALSCH;
  }
  IniLesen(kSLSDOC, "TEXTGENIDK");
  {
    auto items = ListenElemente(IniText, 3);
    for (int n = 1; n <= 3; ++n) {
      if (items[n - 1].IsEmpty()) break;
      TEXTGENIDK[n] = FitLeft(items[n - 1], 3);
      TEXTGENIDKEin[n] = WAHR;
    }
  }

  // A number taken only when above 0 and when it fits the format of
  // position field 11.
  auto positionsnummer = [&](const char* key) -> long {
    IniLesen(kSLSDOC, key);
    long v = WholeNumber(IniText);
    if (v <= 0) return 0;
    FormatAnfrage.appl = static_cast<long>(appl);
    FormatAnfrage.lModus = 1;
    FormatAnfrage.dWert = static_cast<double>(v);
    FormatAnfrage.sFormat = DDf(rtype::POSITION, 11);
    if (SvcFormatValue(FormatAnfrage) != 0) return 0;
    return v;
  };
  TEXTGENPOS = positionsnummer("TEXTGENPOS");
  VBposKfirst = positionsnummer("VBposKfirst");

  UPOSBEIABRUF = 0;
  if (IniLesen(kSLSDOC, "UPOSBEIABRUF") && !IniText.IsEmpty()) UPOSBEIABRUF = WholeNumber(IniText);

  IniLesen(kSLSDOC, "S-Zeile");
  if (WholeNumber(IniText) == 1) {
    MID(Schalterzeile, 16, 1) = "1";
    SZeilenSchalter = 0;
  } else {
    MID(Schalterzeile, 16, 1) = " ";
    SZeilenSchalter = 1;
  }

  OhnePosEingabeK = y("OhnePosEingabeK");
  OhnePosFeldK = 13;
  if (IniLesen(kSLSDOC, "OhnePosFeldK") && WholeNumber(IniText) > 0) OhnePosFeldK = WholeNumber(IniText);
  OhnePosFeldKA = 122;
  if (IniLesen(kSLSDOC, "OhnePosFeldKA") && WholeNumber(IniText) > 0) OhnePosFeldKA = WholeNumber(IniText);

  FocusK = 0;
  if (IniLesen(aufMenue, "FocusK") && !IniText.IsEmpty()) FocusK = std::max(0L, WholeNumber(IniText));
  TZnachK = 0;
  if (IniLesen(aufMenue, "TZnachK") && !IniText.IsEmpty()) TZnachK = WholeNumber(IniText) == 1 ? 1 : 0;

  PflichtfelderLesen();

  for (long& f : MBPLOCKEDFIELDS) f = 0;
  MBPLOCKEDFIELDSAnzahl = 0;
  IniLesen(kSLSDOC, "MBPLOCKEDFIELDS");
  {
    auto items = ListenElemente(IniText, 29);
    for (const auto& item : items) {
      long f = WholeNumber(item);
      if (item.IsEmpty() || f == 0) break;
      MBPLOCKEDFIELDS[++MBPLOCKEDFIELDSAnzahl] = f;
    }
  }

  MBPDELETE = IniLesen(kSLSDOC, "MBPDELETE") && UCASE(IniText) == "N" ? FALSCH : WAHR;

  IniLesen(kSLSDOC, "VBSET");
  VBSET = IniText;
  VBSETListe = "(" + IniText + ")";
  IniLesen(kSLSDOC, "VBSETVAR");
  VBSETVAR = IniText;
  VBSETVARListe = "(" + IniText + ")";

  for (long& v : VbWoTextInd) v = 0;
  IniLesen(kSLSDOC, "VbWoTextInd");
  {
    auto items = ListenElemente(IniText, 6);
    for (int n = 1; n <= 6; ++n) VbWoTextInd[n] = items[n - 1] == "Y" ? 1 : items[n - 1] == "N" ? 2 : 0;
  }

  IntTextQuitt = y("IntTextQuitt");

  // Index record types: 230 to 499 without 255, and the type must have field 2.
  auto indexDatei = [&](const char* key) -> long {
    IniLesen(kSLSDOC, key);
    long n = WholeNumber(IniText);
    if (n < 230 || n > 499 || n == 255 || !DDFeldDefiniert(n, 2)) return 0;
    return n;
  };
  INDDATEI38 = indexDatei("INDDATEI38");
  INDDATEI41 = indexDatei("INDDATEI41");
  INDDATEI49 = indexDatei("INDDATEI49");

  IniLesen("AUF", "NKANGNR");
  NKANGNR = IniText;
  IniLesen("AUF", "NKAUFNR");
  NKAUFNR = IniText;
  IniLesen("AUF", "NKGUTNR");
  NKGUTNR = IniText;

  VbPos_ErfDatKopf = yy("VbPos-ErfDatKopf");
  VbPos_ErfDatKopfF90 = yy("VbPos-ErfDatKopfF90");
  IniLesen(kSLSDOC, "ALLESERL");
  ALLESERL = WholeNumber(IniText);
  VbErledigenG = " ";
  if (IniLesen(kSLSDOC, "VbErledigenG") && (IniText == "2" || IniText == "3")) VbErledigenG = IniText;
  RegBestell = y("RegBestell");
}

// REQUIREDFIELDSKOPF-... entries of section "AUF" + menu code: the required
// header fields (mask field, page kind, filled, content check).
void SCSLSDOC::PflichtfelderLesen() {
  for (auto& zeile : PflichtfeldTabelle)
    for (long& v : zeile) v = 0;
  const SCString section = "AUF" + Menuecode;
  long zeile = 0;
  for (long n = 1; zeile < 30; ++n) {
    SCString key, wert;
    if (IniQueryEntry(section, n, key, wert) != 0) break;
    key.Trim();
    key = UCASE(key);
    if (key.GetLength() < 20 || LEFT(key, 19) != "REQUIREDFIELDSKOPF-") continue;
    auto items = ListenElemente(wert, 3);
    long werte[3];
    for (int i = 0; i < 3; ++i) {
      SCString v = items[i].Unwrap('"');
      v.Trim();
      werte[i] = WholeNumber(v);
    }
    if (werte[0] < 1) break;
    if (werte[1] != 1 && werte[1] != 2 && werte[1] != 9) break;  // the row stays clear
    if (werte[2] != 0 && werte[2] != 1) break;
    ++zeile;
    PflichtfeldTabelle[zeile][1] = werte[0];
    PflichtfeldTabelle[zeile][2] = werte[1];
    PflichtfeldTabelle[zeile][3] = 0;
    PflichtfeldTabelle[zeile][4] = werte[2];
  }
}

// ---- Serial numbers, stock, availability, parts lists, quantities ----
void SCSLSDOC::SettingsBestand() {
  auto y = [&](const char* key) { return IniLesen(kSLSDOC, key) && UCASE(IniText) == "Y" ? WAHR : FALSCH; };
  auto yy = [&](const char* key) { return IniLesen(kSLSDOC, key) && (IniText == "Y" || IniText == "y") ? WAHR : FALSCH; };
  auto text = [&](const char* key) {
    IniLesen(kSLSDOC, key);
    return IniText;
  };
  auto code12 = [&](const char* key) -> long {
    IniLesen(kSLSDOC, key);
    return IniText == "1" ? 1 : IniText == "2" ? 2 : 0;
  };

  SERIENNR = code12("SERIENNR");
  SERIENNRMNG = yy("SERIENNRMNG");
  if (SERIENNRMNG) SERIENNR = 3;
  SERIENNRMNG_S_B = yy("SERIENNRMNG-S-B");
  IniLesen(kSLSDOC, "SerienNrEdit");
  SerienNrEdit = (IniText == "1" || IniText == "2" || IniText == "3") ? WholeNumber(IniText) : 0;

  AusKinS[0] = AusKinS[1] = AusKinS[2] = 0;
  if (IniLesen(kSLSDOC, "AusKinS") && !IniText.IsEmpty()) {
    AusKinS[0] = WholeNumber(MID(IniText, 1, 3));
    AusKinS[1] = WholeNumber(MID(IniText, 5, 3));
    AusKinS[2] = WholeNumber(MID(IniText, 9, 2));
  }

  // VRFAUTOFELD: "ALL" = every part (9999), "F<n>" = parts whose part field n
  // begins with "1"; n must be a part field.
  VRFAUTOFELD = 0;
  IniLesen(kSLSDOC, "VRFAUTOFELD");
  if (IniText == "ALL") {
    VRFAUTOFELD = 9999;
  } else if (IniText.GetLength() >= 2 && MID(IniText, 1, 1) == "F") {
    long n = WholeNumber(MID(IniText, 2));
    if (DDFeldDefiniert(rtype::TEILESTAMM, n)) {
      VRFAUTOFELD = n;
    } else {
      VRFAUTOFELD = 0;
      Interaktion.appl = static_cast<long>(appl);
      Interaktion.sMeldung = "F435069";
      SvcConfirmBox(Interaktion);
    }
  }

  for (long& v : VRFAUTOAEND) v = 0;
  IniLesen(kSLSDOC, "VRFAUTOAEND");
  {
    auto items = ListenElemente(IniText, 5);
    for (int n = 1; n <= 5; ++n) VRFAUTOAEND[n] = items[n - 1] == "Y" ? 1 : 0;
  }
  for (long& v : VRFAUTOERF) v = 0;
  IniLesen(kSLSDOC, "VRFAUTOERF");
  {
    auto items = ListenElemente(IniText, 4);
    for (int n = 1; n <= 4; ++n) VRFAUTOERF[n] = items[n - 1] == "Y" ? 1 : 0;
  }

  SNR_Ausk = y("SNR-Ausk");
  long laenge19 = DDl(rtype::POSITION, 19);
  PROTSNRLNG = laenge19;
  if (IniLesen(kSLSDOC, "PROTSNRLNG") && !IniText.IsEmpty()) PROTSNRLNG = std::min(WholeNumber(IniText), laenge19);

  VRFBB = text("VRFBB");
  VRFFB = text("VRFFB");
  VbLager = SCString();
  if (IniLesen(kSLSDOC, "VbLager") && !IniText.IsEmpty()) VbLager = IniText;
  VbLagerVertr = y("VbLagerVertr");
  VbInternLager = y("VbInternLager");
  IniLesen(kSLSDOC, "VbLagStoDat");
  VbLagStoDat = WholeNumber(IniText);
  LBlief = text("LBlief");
  LBMELDEN = y("LBMELDEN");
  NEXTTSS = text("NEXTTSS");
  IniLesen(kSLSDOC, "VBKTAUSTSS");
  VBKTAUSTSS = WholeNumber(IniText) >= 1 ? WholeNumber(IniText) : 0;
  COMSG = text("COMSG");
  S_ZEILEMNG = code12("S-ZEILEMNG");
  S_ZEILEMNGLIEF = code12("S-ZEILEMNGLIEF");
  S_ZEILETERM = code12("S-ZEILETERM");
  S_ZEILEVL = y("S-ZEILEVL");
  S_ZEILEVAR = SCString();
  if (IniLesen(kSLSDOC, "S-ZEILEVAR") && !IniText.IsEmpty()) S_ZEILEVAR = IniText;
  VARPRSMULT = y("VARPRSMULT");
  IniLesen(kSLSDOC, "SpezMenge");
  SpezMenge = WholeNumber(IniText) == 1 ? 1 : 0;
  IniLesen(kSLSDOC, "SLmenge0");
  SLmenge0 = WholeNumber(IniText) > 2 ? 0 : WholeNumber(IniText);
  MNGFAKTAUSLIEF = 0;
  if (IniLesen(kSLSDOC, "MNGFAKTAUSLIEF")) {
    long v = WholeNumber(IniText);
    MNGFAKTAUSLIEF = (v < 0 || v > 3) ? 0 : v;
  }
  IniLesen(kSLSDOC, "VbMngGutschrift");
  VbMngGutschrift = WholeNumber(IniText);
  IniLesen(kSLSDOC, "VbMngSpezFeld");
  {
    long n = WholeNumber(IniText);
    VbMngSpezFeld = (n > 0 && DDp(rtype::AUFTRAGSKOPF, n, 1) >= 1) ? n : 0;
  }
  GEWICHTNEU = y("GEWICHTNEU");
}

// ---- Prices, conditions, surcharges ----
void SCSLSDOC::SettingsPreise() {
  auto y = [&](const char* key) { return IniLesen(kSLSDOC, key) && UCASE(IniText) == "Y" ? WAHR : FALSCH; };
  auto text = [&](const char* key) {
    IniLesen(kSLSDOC, key);
    return IniText;
  };
  // A part number put left-aligned into a blank string of the length of
  // part field 3.
  auto teilnummer = [&](const SCString& wert) { return FitLeft(wert, DDl(rtype::TEILESTAMM, 3)); };
  auto teilFeld = [&](const SCString& wert) -> long {
    long n = WholeNumber(wert);
    return (n > 0 && DDFeldDefiniert(rtype::TEILESTAMM, n)) ? n : 0;
  };

  IniLesen(kSLSDOC, "CO-RAB");
  CO_RAB = (WholeNumber(IniText) == 1 || WholeNumber(IniText) == 2) ? WholeNumber(IniText) : 0;
  CO_OHNEVK = y("CO-OHNEVK");
  CO_KNDRAB = y("CO-KNDRAB");
  CO_Verpackung = y("CO-Verpackung") && DDl(rtype::VKKONDITION, 119, 1) >= 2 ? WAHR : FALSCH;
  COPREIS0 = y("COPREIS0");
  COPEUME = y("COPEUME");
  IniLesen(kSLSDOC, "COaktuellMon");
  COaktuellMon = WholeNumber(IniText);
  CoLiefTerm = text("CoLiefTerm") == "1" ? 1 : 0;
  COUPD = text("COUPD");
  COMSGTYP = text("COMSGTYP");
  COMSGROH = text("COMSGROH");
  if (COMSGROH.IsEmpty()) COMSGROH = "Y";
  COMSGROHMUSS = text("COMSGROHMUSS");
  ROHPRS0 = text("ROHPRS0");
  PreisB = y("PreisB");
  VARPRSLOCK = text("VARPRSLOCK") == "N" ? FALSCH : WAHR;
  TESTPREIS = 3;
  if (IniLesen(kSLSDOC, "TESTPREIS") && !IniText.IsEmpty()) {
    long v = WholeNumber(IniText);
    TESTPREIS = (v < 0 || v > 3) ? 3 : v;
  }

  IniLesen(kSLSDOC, "ZINKPREISPRUEF");
  {
    SCString v = UCASE(IniText);
    ZINKPREISPRUEF = v == "Y" ? 1 : v == "M" ? 2 : 0;
  }
  if (!DDFeldDefiniert(rtype::KUNDE, 116)) ZINKPREISPRUEF = 0;
  ZINKTEIL = SPACE(DDl(rtype::TEILESTAMM, 3));
  if (IniLesen("PGM156", "ZINKTEIL")) ZINKTEIL = teilnummer(IniText);
  else ZINKPREISPRUEF = 0;

  METALLZUS = 0;
  if (IniLesen(kSLSDOC, "METALLZUS") && !IniText.IsEmpty()) {
    long v = WholeNumber(IniText);
    METALLZUS = (v < 0 || v > 4) ? 0 : v;
  }
  ZZBEIABRUF = y("ZZBEIABRUF");
  ZZMETBEIABRUF = ZZKONDBEIABRUF = FALSCH;
  if (ZZBEIABRUF) {
    ZZMETBEIABRUF = y("ZZMETBEIABRUF");
    ZZKONDBEIABRUF = y("ZZKONDBEIABRUF");
  }
  ZZmetVD = y("ZZmetVD");
  S_ZEILEZUAB2 = text("S-ZEILEZUAB2") == "Y" ? WAHR : FALSCH;

  TNRWKZ = SPACE(DDl(rtype::TEILESTAMM, 3));
  TNRWKZPRS = TNRWKZzz = 0;
  if (IniLesen(kSLSDOC, "TNRWKZ") && !IniText.IsEmpty()) {
    TNRWKZ = teilnummer(IniText);
    if (IniLesen(kSLSDOC, "TNRWKZPRS") && !IniText.IsEmpty()) TNRWKZPRS = teilFeld(IniText);
  }
  if (IniLesen(kSLSDOC, "TNRWKZzz") && !IniText.IsEmpty()) {
    TNRWKZPRS = 0;
    TNRWKZ = SPACE(DDl(rtype::TEILESTAMM, 3));
    TNRWKZzz = teilFeld(IniText);
  }

  IniLesen(kSLSDOC, "SperrePreisFeldD6");
  {
    long n = WholeNumber(IniText);
    SperrePreisFeldD6 = (n > 0 && DDp(rtype::TEILESTAMM, n, 1) >= 1) ? n : 0;
  }
  IniLesen(kSLSDOC, "SperrePreisFeldwert");
  SperrePreisFeldwert = IniText;
  SperrePreisFeldwert.Trim();
  if (SperrePreisFeldwert.IsEmpty()) SperrePreisFeldD6 = 0;

  FRACHTTNR = SPACE(DDl(rtype::TEILESTAMM, 3));
  if (IniLesen(kSLSDOC, "FRACHTTNR") && !IniText.IsEmpty()) FRACHTTNR = teilnummer(IniText);
  MIN = text("MIN");
  AF4 = text("AF4");
  VBVZK = "10";
  if (Menuecode != "431" && IniLesen(kSLSDOC, "VBVZK")) {
    long v = WholeNumber(IniText);
    if (v >= 10 && v <= 39) VBVZK = SCString(std::to_string(v));
  }
  IniLesen(kSLSDOC, "VBVPM");
  VBVPM = WholeNumber(IniText);
  VBGZ = text("VBGZ");
  VBverdeckt = y("VBverdeckt") ? "1" : "0";
}

// ---- Header, customer, addresses, dates, e-mail, checks ----
void SCSLSDOC::SettingsKopf() {
  auto y = [&](const char* key, const char* section = kSLSDOC) {
    return IniLesen(section, key) && UCASE(IniText) == "Y" ? WAHR : FALSCH;
  };
  auto text = [&](const char* key) {
    IniLesen(kSLSDOC, key);
    return IniText;
  };
  auto code = [&](const char* key, std::initializer_list<std::pair<const char*, long>> werte) -> long {
    IniLesen(kSLSDOC, key);
    SCString v = UCASE(IniText);
    for (const auto& w : werte)
      if (v == w.first) return w.second;
    return 0;
  };
  auto bereich = [&](const char* key, long lo, long hi, long standard) -> long {
    if (!IniLesen(kSLSDOC, key) || IniText.IsEmpty()) return standard;
    long v = WholeNumber(IniText);
    return (v < lo || v > hi) ? standard : v;
  };

  ANRJESTATION = Menuecode == "431" ? y("ANRJESTATION", "PGM105") : y("ANRJESTATION");
  EXTTNRALLEKND = y("EXTTNRALLEKND");
  EXTTNRLIESALLEKND = EXTTNRALLEKND ? FALSCH : y("EXTTNRLIESALLEKND");
  EXTTNRFELD183 = y("EXTTNRFELD183");
  AUSRECHNR = y("AUSRECHNR");
  AUSRECHNRMW = y("AUSRECHNRMW");
  AUSVERSANDMW = AUSVERSANDMWAEND = FALSCH;
  if (Adresse28Definiert) {
    AUSVERSANDMW = y("AUSVERSANDMW");
    if (AUSVERSANDMW) {
      AUSRECHNRMW = FALSCH;
      AUSVERSANDMWAEND = y("AUSVERSANDMWAEND");
    }
  }
  AUSKOPFKST = y("AUSKOPFKST");
  AUSKOPFKT = y("AUSKOPFKT");
  AUSKOPFKA = y("AUSKOPFKA");

  // MWST-NEU: "cccc hhhh ll v1 v2 ...": customer position, header position,
  // length, then the compared values, each followed by one separator.
  IniLesen(kSLSDOC, "MWST-NEU");
  MWST_NEU = IniText;
  MWST_NEULaenge = MWST_NEU.GetLength();
  MWST_NEUKundePos = MWST_NEUKopfPos = MWST_NEUWertLaenge = 0;
  if (MWST_NEULaenge <= 13) MWST_NEULaenge = 0;
  if (MWST_NEULaenge > 0) {
    MWST_NEUKundePos = WholeNumber(MID(MWST_NEU, 1, 4));
    MWST_NEUKopfPos = WholeNumber(MID(MWST_NEU, 6, 4));
    MWST_NEUWertLaenge = WholeNumber(MID(MWST_NEU, 11, 2));
    if (MWST_NEUKundePos < 1 || MWST_NEUKundePos > SvcQueryRecordLen(rtype::KUNDE) || MWST_NEUKopfPos < 1 ||
        MWST_NEUKopfPos > SvcQueryRecordLen(rtype::AUFTRAGSKOPF) || MWST_NEUWertLaenge < 1)
      MWST_NEULaenge = 0;
  }

  KREDANZ = y("KREDANZ");
  KREDPRUEF = 0;
  if (IniLesen(kSLSDOC, "KREDPRUEF") && !IniText.IsEmpty())
    KREDPRUEF = WholeNumber(IniText) > 2 ? 0 : WholeNumber(IniText);
  CHECKSB = bereich("CHECKSB", 0, 2, 0);
  if (CHECKSB == 0 && Menue72 == 4) CHECKSB = 1;
  CHECKIB = bereich("CHECKIB", 0, 2, 0);
  VBEMAILAB = bereich("VBEMAILAB", 1, 3, 1);
  VBEMAILRECH = bereich("VBEMAILRECH", 1, 3, 1);
  VBEMAILVERSAND = bereich("VBEMAILVERSAND", 1, 3, 1);
  VBEMAIL_IMMER = y("VBEMAIL_IMMER");
  VBLIEFTERM = -1;
  if (IniLesen(kSLSDOC, "VBLIEFTERM") && !IniText.IsEmpty()) VBLIEFTERM = WholeNumber(IniText);
  TERMBINLIEF = code("TERMBINLIEF", {{"Y", 1}, {"Q", 2}});
  TermBinWunsch = y("TermBinWunsch");
  TermBinWunschP = code("TermBinWunschP", {{"Y", 1}, {"N", 2}, {"Q", 3}});
  TERMLIEFINB = code("TERMLIEFINB", {{"Y", 1}, {"Q", 2}});
  IniLesen(kSLSDOC, "TERMB1FELD");
  TERMB1FELD =
      (WholeNumber(IniText) > 0 && DDFeldDefiniert(rtype::POSITION, WholeNumber(IniText))) ? WholeNumber(IniText) : 0;
  TERMB1FELDnicht3 = y("TERMB1FELDnicht3");
  TermLiefInAF = 0;
  if (IniLesen(kSLSDOC, "TermLiefInAF")) {
    long n = WholeNumber(IniText);
    TermLiefInAF = (n > 0 && DDFeldDefiniert(rtype::DISPOSATZ, n)) ? n : 0;
  }
  TermLiefInAZ = y("TermLiefInAZ");
  TermLZprioSpez = y("TermLZprioSpez");
  VERSAND = text("VERSAND");
  VRSLISTE = IniValueIsTrue(kSLSDOC, "VRSLISTE") ? WAHR : FALSCH;
  RAZAD = text("RAZAD") == "1" ? 1 : 0;
  LiefAdrPrio = text("LiefAdrPrio") == "1" ? 1 : 0;
  Zediz = text("Zediz") == "1" ? 1 : 0;
  SpezKunde = 0;
  if (IniLesen(kSLSDOC, "SpezKunde")) SpezKunde = WholeNumber(IniText);
  PL1ausVersand = y("PL1ausVersand") && DDFeldDefiniert(rtype::ADRESSE, 42) ? WAHR : FALSCH;
  PSKOMMSPEZ = y("PSKOMMSPEZ");
  AENDUNSZEICH = y("AENDUNSZEICH");
  AENDSB42 = y("AENDSB42");
  STATKNDEGAL = y("STATKNDEGAL");
  ZAHAUS101 = y("ZAHAUS101");
  ZAHAUS101ERF = y("ZAHAUS101ERF");
  VP0melden = y("VP0melden");
  IniLesen(kSLSDOC, "NIVTEST");
  {
    long n = WholeNumber(IniText);
    NIVTEST = (n > 0 && DDFeldDefiniert(n, 2) && DDFeldDefiniert(n + 1, 2)) ? n : 0;
  }
}
