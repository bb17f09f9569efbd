// Start-up of SLSDOC: required parameter records, the demo company, the
// values derived from the globals, and the settings with missing, empty and
// invalid values.
#include <filesystem>

#include "fixture.h"
#include "runlib/company_setup.h"
#include "runlib/ini.h"
#include "runlib/pgi.h"

using slsdoctest::Programm;

namespace {
// The parameter records every start needs.
void Pflichtsaetze(erptest::Records& recs, const std::string& menue = "435") {
  recs.SetParameter("P800", "");
  recs.SetParameter("P" + menue, "1");
  recs.SetParameter("P435 KOM", "A1A2");
}
}  // namespace

class Start : public Programm {
 protected:
  // Runs the start-up on a program object of a new SLSDOC application.
  SCSLSDOC& Konfig(const std::string& menu = "435", const std::string& script = "") {
    SCSLSDOC& p = Programm::Start(menu, script);
    p.VbStartKonfig();
    return p;
  }
  std::string Schluessel() const {
    std::string k;
    for (const auto& b : Boxen()) k += (k.empty() ? "" : ",") + b.data.at("key") + "(" + b.data.at("params") + ")";
    return k;
  }
};

TEST_F(Start, MissingP800StopsWithF000007AndNothingElse) {
  // settings that would show a box if they were read
  co.Ini("SLSDOC.INI", "[SLSDOC]\nVRFAUTOFELD=F9999\n");
  SCSLSDOC& p = Konfig();
  EXPECT_EQ(p.Antwort, -1);
  EXPECT_EQ(Schluessel(), "F000007(P800)");
  EXPECT_EQ(p.VRFAUTOFELD, 0);
  // the module ends through the real entry the same way
  co.company().ClearCapture();
  EXPECT_EQ(co.Run("SLSDOC", {.menu = "435"}), 0);
  EXPECT_EQ(Schluessel(), "F000007(P800)");
}

TEST_F(Start, MissingMenuRecordAndKom) {
  recs.SetParameter("P800", "");
  {
    SCSLSDOC& p = Konfig("435");
    EXPECT_EQ(p.Antwort, -1);
    EXPECT_EQ(Schluessel(), "F000007(435)");
    TearDown();
  }
  co.company().ClearCapture();
  recs.SetParameter("P435", "1");
  {
    SCSLSDOC& p = Konfig("435");
    EXPECT_EQ(p.Antwort, -1);
    EXPECT_EQ(Schluessel(), "F000007(P435 KOM)");
    TearDown();
  }
  // "45J" reads "P435    ", not a record built from the menu code
  co.company().ClearCapture();
  recs.SetParameter("P435 KOM", "A1");
  SCSLSDOC& p = Konfig("45J");
  EXPECT_EQ(p.Antwort, 0);
  EXPECT_EQ(Schluessel(), "");
}

TEST_F(Start, DemoCompanyQuotes) {
  rt::CreateCompanyFromTemplate(rt::SourceRoot() / "data" / "demo", co.root());
  rt::IniFlushCache();
  SCSLSDOC& p = Konfig("431");
  EXPECT_EQ(p.Antwort, 0);
  EXPECT_EQ(Schluessel(), "");
  EXPECT_EQ(p.Menuecode, "431");
  EXPECT_EQ(p.KopfSatzart, 49);
  EXPECT_EQ(p.Belegbuchstabe, "A");  // character 15 of GV_bukennz is blank
  EXPECT_EQ(p.UposSchritt, 10);
  EXPECT_EQ(p.ZeilentypenErlaubt, 1);
  EXPECT_EQ(p.ZTYP, 4);
  EXPECT_DOUBLE_EQ(p.MindestBelegwert, 50.0);
  EXPECT_EQ(p.KennzeichenListe.Left(8), "A1A2B1B2");
  EXPECT_EQ(p.TnrUmsetzen, 1);
  EXPECT_EQ(p.TnrSatzart, 19);
  EXPECT_EQ(p.TEXTGENIDK[1], "KOP");
  EXPECT_EQ(p.TEXTGENIDK[2], "FU1");
  EXPECT_EQ(p.TEXTGENIDKEin[3], 0);
  EXPECT_EQ(p.VRFAUTOFELD, 9999);
  EXPECT_EQ(p.VBEMAILRECH, 3);
  EXPECT_EQ(p.TERMBINLIEF, 2);
  // buffers of their record lengths, registered for masks and scripts
  EXPECT_EQ(p.KopfSatz.GetLength(), SvcQueryRecordLen(rtype::ANGEBOTSKOPF));  // the quote header
  EXPECT_EQ(p.PosSatz.GetLength(), SvcQueryRecordLen(rtype::POSITION));
  SCString teil;
  EXPECT_EQ(PgiQueryAreaBUFINDEX(254, 1, 64, teil, h), 0);
  EXPECT_EQ(teil.GetLength(), 64);
  // the rounding object read section ROUNDING
  EXPECT_EQ(p.Rundung.RundungAktiv(), 1);
  EXPECT_NEAR(p.Rundung.RundenWaehrung(1.024, "CHF"), 1.00, 1e-9);
}

TEST_F(Start, DemoCompanyOrdersThroughTheEntry) {
  rt::CreateCompanyFromTemplate(rt::SourceRoot() / "data" / "demo", co.root());
  rt::IniFlushCache();
  EXPECT_EQ(co.Run("SLSDOC", {.menu = "435"}), 0);
  EXPECT_EQ(Schluessel(), "");
}

TEST_F(Start, ValuesFromTheGlobals) {
  Pflichtsaetze(recs);
  SCGlbVar::SetText("GV_bukennz", 0, "          X   Q");
  SCGlbVar::SetText("GV_rest", 0, "KSG");
  SCGlbVar::SetText("GV_abfrtab", 0, "JN");
  SCSLSDOC& p = Konfig("435");
  EXPECT_EQ(p.Belegbuchstabe, "X");
  EXPECT_EQ(p.KopfSatzart, 38);
  EXPECT_EQ(p.MID(p.RestKennungen, 14, 1), "G");  // blank character 14 becomes "G"
  EXPECT_EQ(p.MID(p.RestKennungen, 31, 1), "I");
  EXPECT_EQ(p.JaZeichen, "J");
  EXPECT_EQ(p.NeinZeichen, "N");
  EXPECT_EQ(p.Jahrhundert, "20");  // working date 26...
  EXPECT_EQ(p.Zustandscode, "aa");
  EXPECT_EQ(p.GV_vers.Get(), "8.0f");
  EXPECT_EQ(p.GV_mostmdd.Get(), SCString(8, ' '));
  SCGlbVar::SetText("GV_bukennz", 0, "");
  SCGlbVar::SetText("GV_rest", 0, "");
  SCGlbVar::SetText("GV_abfrtab", 0, "");
}

TEST(StartJahrhundert, WorkingDateOf79And80) {
  for (auto [heute, jahrhundert] : {std::pair{"2079-06-01", "20"}, std::pair{"1980-06-01", "19"}}) {
    erptest::TestCompany co(heute);
    erptest::Records recs(co);
    Pflichtsaetze(recs);
    long h = co.App("SLSDOC", {.menu = "435"});
    rt::ApplScope scope(h);
    SCSLSDOC p;
    p.appl = static_cast<unsigned long>(h);
    p.StandardGlobaleBinden();
    p.VbVariablenInit();
    p.VbStartKonfig();
    EXPECT_EQ(p.Jahrhundert, jahrhundert) << heute;
  }
}

TEST_F(Start, MenuRecordValues) {
  recs.SetParameter("P800", "");
  // 9 date kind; 10-19 rows 1 and 3; row 1 not permitted (column 1 = 2),
  // row 3 permitted; 70-71 "00"; 72 "4"; switches 1-27
  std::string satz(120, ' ');
  auto put = [&](size_t pos, const std::string& v) { satz.replace(pos - 9, v.size(), v); };
  put(9, "2");
  put(10, "1300000000");
  put(20, "0201");  // row 1: columns 2 and 1
  put(28, "0105");  // row 3: columns 1 and 5
  put(70, "00");
  put(72, "4");
  put(74, "010000000000000000000001000");
  recs.SetParameter("P435", satz);
  recs.SetParameter("P435 KOM", "A1");
  co.Ini("SLSDOC.INI", "[SLSDOC]\nZTYP=1\n");
  SCSLSDOC& p = Konfig("435");
  EXPECT_EQ(p.DatumsArt, 2);
  EXPECT_EQ(p.ZeilentypTabelle[1][1], 2);
  EXPECT_EQ(p.ZeilentypTabelle[3][2], 5);
  EXPECT_EQ(p.ZeilentypenErlaubt, 1);
  EXPECT_EQ(p.ZTYP, 6);  // row 1 not permitted, row 3 the first permitted
  EXPECT_EQ(p.UposSchritt, 20);
  EXPECT_EQ(p.CHECKSB, 1);  // 0 becomes 1 with character 72 = 4
  EXPECT_EQ(p.BelegSchalter(2), 1);
  EXPECT_EQ(p.BelegSchalter(24), 1);
  EXPECT_EQ(p.BelegSchalter(3), 0);
  // optional records missing: their defaults
  EXPECT_DOUBLE_EQ(p.MindestBelegwert, -1);
  EXPECT_EQ(p.FrachtTeil, SCString("FRACHT") + SCString(19, ' '));
  EXPECT_EQ(p.AbschlagTeil.Left(8), "ABSCHLAG");
  EXPECT_EQ(p.TnrUmsetzen, 0);
}

TEST_F(Start, MenuRecordWithoutRowsKeepsZtyp) {
  recs.SetParameter("P800", "");
  recs.SetParameter("P435", "10000000000");
  recs.SetParameter("P435 KOM", "A1");
  co.Ini("SLSDOC.INI", "[SLSDOC]\nZTYP=2\n");
  SCSLSDOC& p = Konfig("435");
  EXPECT_EQ(p.ZeilentypenErlaubt, 0);
  EXPECT_EQ(p.ZTYP, 5);
}

// The FK821 switch is off only with runtime option 3.373 "1" and the
// parameter record "FK821   " both present.
TEST_F(Start, Fk821SwitchFromOptionAndRecord) {
  struct Fall {
    const char* option;  // value of 3.373, nullptr = not configured
    const char* satz;    // parameter key written besides the required ones
    long schalter;
  } faelle[] = {
      {"1", "FK821", SCSLSDOC::FALSCH},
      {"1", nullptr, SCSLSDOC::WAHR},
      {"1", "FK8210", SCSLSDOC::WAHR},  // another key after "FK821   " is not the record
      {"0", "FK821", SCSLSDOC::WAHR},
      {nullptr, "FK821", SCSLSDOC::WAHR},
  };
  for (const Fall& f : faelle) {
    SCOPED_TRACE(std::string(f.option ? f.option : "-") + " " + (f.satz ? f.satz : "-"));
    erptest::TestCompany firma;
    erptest::Records saetze(firma);
    Pflichtsaetze(saetze);
    if (f.satz) saetze.SetParameter(f.satz, "");
    if (f.option) firma.Ini("ERP.INI", std::string("[OPTIONS]\n3.373=") + f.option + "\n");
    long a = firma.App("SLSDOC", {.menu = "435"});
    rt::ApplScope scope(a);
    SCSLSDOC p;
    p.appl = static_cast<unsigned long>(a);
    p.StandardGlobaleBinden();
    p.VbVariablenInit();
    p.VbStartKonfig();
    EXPECT_EQ(p.Antwort, 0);
    EXPECT_EQ(p.FK821Schalter, f.schalter);
  }
}

// ---- Settings: missing, empty and invalid values give the defaults ----

namespace {
struct Einstellung {
  const char* ini;           // lines of section SLSDOC
  long SCSLSDOC::*wert;
  long erwartet;
};
}  // namespace

TEST_F(Start, NumberSettings) {
  const Einstellung faelle[] = {
      {"", &SCSLSDOC::ANZPOS, 299},
      {"ANZPOS=", &SCSLSDOC::ANZPOS, 299},
      {"ANZPOS=9", &SCSLSDOC::ANZPOS, 299},
      {"ANZPOS=10", &SCSLSDOC::ANZPOS, 10},
      {"ANZPOS=abc", &SCSLSDOC::ANZPOS, 299},
      {"", &SCSLSDOC::ANZPOSOHNEAKT, 99999},
      {"ANZPOSOHNEAKT=", &SCSLSDOC::ANZPOSOHNEAKT, 99999},
      {"ANZPOSOHNEAKT=12", &SCSLSDOC::ANZPOSOHNEAKT, 12},
      {"", &SCSLSDOC::ZTYP, 4},
      {"ZTYP=0", &SCSLSDOC::ZTYP, 4},
      {"ZTYP=8", &SCSLSDOC::ZTYP, 4},
      {"ZTYP=99", &SCSLSDOC::ZTYP, 99},
      {"ZTYP=3", &SCSLSDOC::ZTYP, 6},
      {"TESTPREIS=7", &SCSLSDOC::TESTPREIS, 3},
      {"", &SCSLSDOC::TESTPREIS, 3},
      {"TESTPREIS=0", &SCSLSDOC::TESTPREIS, 0},
      {"TESTPREIS=", &SCSLSDOC::TESTPREIS, 3},
      {"VBEMAILAB=4", &SCSLSDOC::VBEMAILAB, 1},
      {"VBEMAILAB=0", &SCSLSDOC::VBEMAILAB, 1},
      {"", &SCSLSDOC::VBEMAILAB, 1},
      {"VBEMAILAB=2", &SCSLSDOC::VBEMAILAB, 2},
      {"KREDPRUEF=3", &SCSLSDOC::KREDPRUEF, 0},
      {"KREDPRUEF=-1", &SCSLSDOC::KREDPRUEF, -1},
      {"SLmenge0=3", &SCSLSDOC::SLmenge0, 0},
      {"SLmenge0=2", &SCSLSDOC::SLmenge0, 2},
      {"METALLZUS=5", &SCSLSDOC::METALLZUS, 0},
      {"METALLZUS=4", &SCSLSDOC::METALLZUS, 4},
      {"MNGFAKTAUSLIEF=-1", &SCSLSDOC::MNGFAKTAUSLIEF, 0},
      {"CHECKIB=3", &SCSLSDOC::CHECKIB, 0},
      {"", &SCSLSDOC::VBLIEFTERM, -1},
      {"VBLIEFTERM=", &SCSLSDOC::VBLIEFTERM, -1},
      {"VBLIEFTERM=0", &SCSLSDOC::VBLIEFTERM, 0},
      {"SERIENNR=3", &SCSLSDOC::SERIENNR, 0},
      {"SERIENNR=2\nSERIENNRMNG=y", &SCSLSDOC::SERIENNR, 3},
      {"SerienNrEdit=4", &SCSLSDOC::SerienNrEdit, 0},
      {"SerienNrEdit=3", &SCSLSDOC::SerienNrEdit, 3},
      {"VRFAUTOFELD=F", &SCSLSDOC::VRFAUTOFELD, 0},
      {"VRFAUTOFELD=ALL", &SCSLSDOC::VRFAUTOFELD, 9999},
      {"VRFAUTOFELD=F4", &SCSLSDOC::VRFAUTOFELD, 4},
      {"PROTSNRLNG=999", &SCSLSDOC::PROTSNRLNG, DDl(rtype::POSITION, 19)},
      {"PROTSNRLNG=5", &SCSLSDOC::PROTSNRLNG, 5},
      {"INDDATEI41=255", &SCSLSDOC::INDDATEI41, 0},
      {"INDDATEI41=229", &SCSLSDOC::INDDATEI41, 0},
      {"TZnachK=2", &SCSLSDOC::TZnachK, 0},
      {"CO-RAB=3", &SCSLSDOC::CO_RAB, 0},
      {"CO-RAB=2", &SCSLSDOC::CO_RAB, 2},
      {"TermBinWunschP=q", &SCSLSDOC::TermBinWunschP, 3},
      {"TermBinWunschP=N", &SCSLSDOC::TermBinWunschP, 2},
      {"TERMLIEFINB=x", &SCSLSDOC::TERMLIEFINB, 0},
      {"S-Zeile=1", &SCSLSDOC::SZeilenSchalter, 0},
      {"S-Zeile=", &SCSLSDOC::SZeilenSchalter, 1},
      {"S-ZEILEZUAB2=y", &SCSLSDOC::S_ZEILEZUAB2, 0},
      {"S-ZEILEZUAB2=Y", &SCSLSDOC::S_ZEILEZUAB2, 1},
      {"VbPos-ErfDatKopf=y", &SCSLSDOC::VbPos_ErfDatKopf, 1},
      {"LockZtyp=y", &SCSLSDOC::LockZtyp, 1},
      {"MBPDELETE=n", &SCSLSDOC::MBPDELETE, 0},
      {"MBPDELETE=", &SCSLSDOC::MBPDELETE, 1},
      {"VARPRSLOCK=N", &SCSLSDOC::VARPRSLOCK, 0},
      {"EXTTNRALLEKND=Y\nEXTTNRLIESALLEKND=Y", &SCSLSDOC::EXTTNRLIESALLEKND, 0},
      {"ZZBEIABRUF=N\nZZMETBEIABRUF=Y", &SCSLSDOC::ZZMETBEIABRUF, 0},
      {"ZZBEIABRUF=Y\nZZMETBEIABRUF=Y", &SCSLSDOC::ZZMETBEIABRUF, 1},
      {"NIVTEST=abc", &SCSLSDOC::NIVTEST, 0},
      {"MWST-NEU=0001 0001 01A", &SCSLSDOC::MWST_NEULaenge, 0},      // 13 characters
      {"MWST-NEU=0001 0001 01 A", &SCSLSDOC::MWST_NEULaenge, 14},
      {"MWST-NEU=9999 0001 01 A", &SCSLSDOC::MWST_NEULaenge, 0},     // beyond the customer record
  };
  Pflichtsaetze(recs);
  for (const auto& f : faelle) {
    SCOPED_TRACE(f.ini);
    co.Ini("SLSDOC.INI", std::string("[SLSDOC]\n") + f.ini + "\n");
    SCSLSDOC& p = Konfig("435");
    ASSERT_EQ(p.Antwort, 0);
    EXPECT_EQ(p.*(f.wert), f.erwartet);
    TearDown();
  }
}

TEST_F(Start, VrfautofeldWithUnknownFieldShowsF435069) {
  Pflichtsaetze(recs);
  co.Ini("SLSDOC.INI", "[SLSDOC]\nVRFAUTOFELD=F999\n");
  SCSLSDOC& p = Konfig();
  EXPECT_EQ(p.VRFAUTOFELD, 0);
  EXPECT_EQ(Schluessel(), "F435069()");
}

TEST_F(Start, ListAndTextSettings) {
  Pflichtsaetze(recs);
  co.Ini("SLSDOC.INI",
         "[SLSDOC]\nMBPLOCKEDFIELDS=12,0,14\nVRFAUTOERF=Y\nVbWoTextInd=Y, N ,x\nCOMSGROH=\n"
         "VBVZK=40\nAusKinS=012 034 05\nVBverdeckt=Y\nTEXTGENIDK=ABCD,,XY\nTNRWKZ=W1\nTNRWKZPRS=4\n"
         "TNRWKZzz=4\nVbErledigenG=4\nVBSET=Y,N\n");
  SCSLSDOC& p = Konfig();
  EXPECT_EQ(p.MBPLOCKEDFIELDSAnzahl, 1);
  EXPECT_EQ(p.MBPLOCKEDFIELDS[1], 12);
  EXPECT_EQ(p.VRFAUTOERF[1], 1);
  EXPECT_EQ(p.VRFAUTOERF[2], 0);
  EXPECT_EQ(p.VbWoTextInd[1], 1);
  EXPECT_EQ(p.VbWoTextInd[2], 2);
  EXPECT_EQ(p.VbWoTextInd[3], 0);
  EXPECT_EQ(p.COMSGROH, "Y");
  EXPECT_EQ(p.VBVZK, "10");
  EXPECT_EQ(p.AusKinS[0], 12);
  EXPECT_EQ(p.AusKinS[1], 34);
  EXPECT_EQ(p.AusKinS[2], 5);
  EXPECT_EQ(p.VBverdeckt, "1");
  EXPECT_EQ(p.TEXTGENIDK[1], "ABC");
  EXPECT_EQ(p.TEXTGENIDKEin[1], 1);
  EXPECT_EQ(p.TEXTGENIDKEin[2], 0);  // items are read until the first empty one
  EXPECT_EQ(p.TEXTGENIDKEin[3], 0);
  // TNRWKZzz clears TNRWKZ and TNRWKZPRS
  EXPECT_EQ(p.TNRWKZ, SCString(DDl(rtype::TEILESTAMM, 3), ' '));
  EXPECT_EQ(p.TNRWKZPRS, 0);
  EXPECT_EQ(p.TNRWKZzz, 4);
  EXPECT_EQ(p.VbErledigenG, " ");
  EXPECT_EQ(p.VBSETListe, "(Y,N)");
}

TEST_F(Start, QuoteMenuReadsItsOwnSections) {
  Pflichtsaetze(recs, "431");
  co.Ini("SLSDOC.INI",
         "[SLSDOC]\nVBVZK=15\nANRJESTATION=N\n[PGM105]\nANRJESTATION=Y\n[PGM156]\nZINKTEIL=ZN\n"
         "[AUF431]\nFocusK=-5\nREQUIREDFIELDSKOPF-A=13,1,1\nREQUIREDFIELDSKOPF-B=\"14\",\"2\",\"0\"\n"
         "REQUIREDFIELDSKOPF-=15,1,0\nREQUIREDFIELDSKOPF-C=16,3,0\nREQUIREDFIELDSKOPF-D=17,1,0\n");
  SCSLSDOC& p = Konfig("431");
  ASSERT_EQ(p.Antwort, 0);
  EXPECT_EQ(p.VBVZK, "10");  // never read for quotes
  EXPECT_EQ(p.ANRJESTATION, 1);
  EXPECT_EQ(p.FocusK, 0);
  EXPECT_EQ(p.PflichtfeldTabelle[1][1], 13);
  EXPECT_EQ(p.PflichtfeldTabelle[1][4], 1);
  EXPECT_EQ(p.PflichtfeldTabelle[2][1], 14);
  EXPECT_EQ(p.PflichtfeldTabelle[2][2], 2);
  // the key without anything behind the dash is ignored; page kind 3 ends
  // the table
  EXPECT_EQ(p.PflichtfeldTabelle[3][1], 0);
  EXPECT_EQ(p.PflichtfeldTabelle[4][1], 0);
}
