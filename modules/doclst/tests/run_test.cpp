// Start-up settings, cancelling a print run, the selection filter and the
// address blocks of DOCLST.
#include "fixture.h"
#include "frame/fields.h"
#include "runlib/globals.h"
#include "runlib/mil.h"

namespace doclsttest {
namespace {

using frame::fields::FieldText;
using frame::fields::MidPadded;
using frame::fields::TrimBlanks;

TEST_F(Liste, StartUpSettingsAndListSwitch) {
  struct Fall {
    const char* ini;
    const char* menue;
    long kursLW, sumKomm;
    char buchKennz;
    const char* kennung;
  };
  const Fall faelle[] = {{"", "436", 1, 0, 'K', "DOC-LST"},
                         {"[DOCLST]\nKursLW=0\nSUMKOMM=y\n", "436", 0, 1, 'K', "DOC-LST"},
                         {"[DOCLST]\nKursLW=0.5\n", "433", 0, 0, 'A', "PGM-220"},
                         {"[DOCLST]\nKursLW=2\nSUMKOMM=N\n", "433", 1, 0, 'A', "PGM-220"}};
  for (const Fall& f : faelle) {
    SCOPED_TRACE(f.ini);
    Einstellungen(f.ini);
    SCDOCLST& p = Programm(f.menue);
    EXPECT_EQ(p.kursLW, f.kursLW);
    EXPECT_EQ(p.sumKomm, f.sumKomm);
    EXPECT_EQ(p.buchKennz, f.buchKennz);
    EXPECT_EQ(p.listenKennung.str(), f.kennung);
    // GV_rest leaves the start-up with "I" at position 31.
    EXPECT_EQ(SCGlbVar::GetText("GV_rest", 0).str().substr(30, 1), "I");
    // Without a parameter record "P" + menu the date-entry mode is 1; the
    // missing text record gives the built-in print texts.
    EXPECT_EQ(p.datumsModus, 1);
    EXPECT_EQ(MidPadded(p.druckTexte, 8, 40).str(), "Druck abgebrochen   *** = Feldueberlauf ");
    TearDown();
  }
  recs.SetParameter("P436", std::string(10, ' ') + "5");
  EXPECT_EQ(Programm("436").datumsModus, 0);
}

TEST_F(Liste, CancelInTheCancelBoxReturnsToTheSelection) {
  Laden(kBelege);
  // Check 2 is the first position of the first document: nothing printed.
  ASSERT_EQ(Lauf("436", "event 109 level 1\ncancel 2\nevent 110 level 1\n"), 0);
  EXPECT_EQ(DruckDateien(1) + DruckDateien(2), 0u);
  size_t masken = 0;
  for (const auto& c : co.Captured("dialog"))
    masken += c.data.count("op") && c.data.at("op") == "begin";
  EXPECT_EQ(masken, 2u);  // back to the first mask after the cancel
}

TEST_F(Liste, CancelAfterAPrintedLineClosesTheChannels) {
  Laden(kBelege);
  SCDOCLST& p = Programm("436", "event 109\ncancel 4\n");
  p.dialogLauf();
  EXPECT_THROW(p.druckLauf(), SCDOCLST::StoppAusgang);
  EXPECT_EQ(MidPadded(p.listenZeile, 240, 20).str(), "Druck abgebrochen   ");
  for (long kanal : {1L, 2L}) {
    long zustand = 0;
    SCString text;
    MilQueryChannelStatus(h, kanal, zustand, text);
    EXPECT_EQ(zustand, 2) << "channel " << kanal;  // closed
  }
  const std::string k1 = Druck(1);
  EXPECT_NE(k1.find("   10 A-100"), std::string::npos);
  EXPECT_EQ(k1.find("Bewegung"), std::string::npos);
  EXPECT_EQ(k1.find("   20 B-100"), std::string::npos);
}

TEST_F(Liste, FilterByStateCurrencyAndSortKey) {
  struct Fall {
    erptest::FieldValues kopf;
    long ergebnis;
  };
  const Fall faelle[] = {
      {{{2, " "}}, 0},               // blank state
      {{{2, "E"}}, 0},               // "E" with option 218 (default yes)
      {{{2, "S"}}, 1},               // "S" needs option 960
      {{{2, "X"}}, 1},               // never listed
      {{{3, "70"}}, 1},              // code above the to-code 60 (field 3 by default)
      {{{4, "70"}}, 0},              // field 4 only with position 200 = 1, 2 or 3
      {{{7, "R"}}, 0},               // kind code "R": option 221 yes
      {{{49, "   "}}, 0},            // blank currency: the home currency
      {{{1, "4369999"}}, 0},         // above every from-value, below the to-value
  };
  for (const Fall& f : faelle) {
    SCDOCLST& p = Programm();
    p.listenStart();
    erptest::FieldValues k{{1, "4360001"}, {3, "10"}, {4, "10"}, {7, "A"}, {13, "10001"}, {49, "EUR"}};
    k.insert(k.end(), f.kopf.begin(), f.kopf.end());
    p.kopfSatz = erptest::Record(38, k);
    p.aktBelegNr = FieldText(p.kopfSatz, 38, 1);
    p.aktKundenNr = frame::fields::FitLeft(FieldText(p.kopfSatz, 38, 13), 8);
    p.aktSuchName = SCString(20, ' ');
    p.belegPruefen();
    EXPECT_EQ(p.auswahlErgebnis, f.ergebnis) << f.kopf[0].first << "=" << f.kopf[0].second;
    EXPECT_EQ(TrimBlanks(FieldText(p.kopfSatz, 38, 49)).str(), "EUR");
    TearDown();
  }
  // A sort key beyond the to-value stops the reading.
  SCDOCLST& p = Programm();
  p.mpSetzen(27, "4360002");
  p.listenStart();
  p.kopfSatz = erptest::Record(38, {{1, "4360003"}, {3, "10"}, {4, "10"}, {49, "EUR"}});
  p.aktBelegNr = "4360003";
  p.belegPruefen();
  EXPECT_EQ(p.auswahlErgebnis, 2);
}

TEST_F(Liste, AddressBlocksOfCustomerRecipientAndDelivery) {
  Laden("record 41 | 3=10001 | 4=Bauer KG | 11=Werk Süd | 14=DE | 15=86150 | 16=Augsburg | 34=1\n"
        "record 41 | 3=10009 | 4=Zentrale | 14=DE | 16=München\n"
        "record 42 | 3=10001 | 4=2 | 5=Lager Nord | 9=20095 | 11=DE\n");
  SCDOCLST& p = Programm();
  struct Fall {
    erptest::FieldValues kopf;
    const char* art247;
    const char* rechnung;   // first line of the invoice recipient block
    const char* ort;        // place line of the invoice recipient
    const char* lieferung;  // first line of the delivery block
    const char* lieferOrt;
  };
  const Fall faelle[] = {
      {{{67, "10001"}}, "2", "Bauer KG", "DE 86150 Augsburg", "", ""},
      {{{67, "10009"}, {30, "1"}, {31, "10001"}, {32, "2"}}, "1", "Zentrale", "DE  M\x81nchen", "Lager Nord",
       "20095  DE"},
      {{{67, "10077"}, {30, " "}, {31, "10001"}, {32, "2"}}, "0", "", "", "", ""},
      {{{30, "1"}, {31, "10001"}, {32, "7"}}, "0", "", "", "", ""},
      {{{30, "1"}, {31, "10009"}}, "0", "", "", "Zentrale", "DE  M\x81nchen"},
  };
  for (const Fall& f : faelle) {
    erptest::FieldValues k{{1, "4360001"}, {13, "10001"}};
    k.insert(k.end(), f.kopf.begin(), f.kopf.end());
    p.kopfSatz = erptest::Record(38, k);
    p.aktKundenNr = "10001   ";
    p.kundenAdressenLesen();
    p.lieferAdresseLesen();
    EXPECT_EQ(TrimBlanks(p.mp(250, 40)).str(), "Bauer KG");
    EXPECT_EQ(TrimBlanks(p.mp(410, 41)).str(), "DE 86150 Augsburg");
    EXPECT_EQ(p.mp(1801, 1).str(), "J");
    EXPECT_EQ(p.mp(247, 1).str(), f.art247);
    EXPECT_EQ(TrimBlanks(p.mp(460, 40)).str(), f.rechnung);
    EXPECT_EQ(TrimBlanks(p.mp(620, 41)).str(), f.ort);
    EXPECT_EQ(TrimBlanks(p.mp(1600, 40)).str(), f.lieferung);
    EXPECT_EQ(TrimBlanks(p.mp(1760, 41)).str(), f.lieferOrt);
  }
}

}  // namespace
}  // namespace doclsttest

namespace doclsttest {
namespace {

TEST_F(Liste, LookUpTakesTheChosenCustomerAndHeader) {
  Laden(kBelege);
  SCDOCLST& p = Programm("436", "pick 41 2\nevent 104 field 6\npick 38 3\nevent 104 field 3\nevent 110\n");
  EXPECT_THROW(p.dialogLauf(), SCDOCLST::ProgrammEnde);
  EXPECT_EQ(p.mp(74, 8).str(), "10002   ");
  EXPECT_EQ(p.mp(27, 7).str(), "4360003");
}

TEST_F(Liste, PageHeaderTakesTheMilTexts) {
  Laden(kBelege);
  Laden("record 46 | 1=MIL | 10=0001 | 11=Verkauf Liste Kopfzeile eins\n"
        "record 46 | 1=MIL | 10=0002 | 11=Kopfzeile zwei\n");
  SCDOCLST& p = Programm();
  p.seitenkopfAufbauen();
  // The texts overwrite the literals ("Woche:" at 86 too); the program's
  // own values (title 18-85, week 93, ...) are laid over them.
  EXPECT_EQ(MidPadded(p.listenZeile, 1, 17).str(), "DOC-LST 8.0ae Kop");
  EXPECT_EQ(MidPadded(p.listenZeile, 86, 7).str(), "eile zw");
  EXPECT_EQ(MidPadded(p.listenZeile, 93, 5).str(), "12.26");
  EXPECT_EQ(MidPadded(p.listenZeile, 108, 8).str(), "16.03.26");
  EXPECT_EQ(MidPadded(p.listenZeile, 210, 13).str(), "Anzahl S\x84tze:");
}

TEST_F(Liste, MissingPartIsReportedAndTheListGoesOn) {
  Laden(kBelege);
  Laden("record 47 | 1=K | 3=10 | 9=K | 10=4360002 | 11=30 | 12=0 | 13=X-999 | 23=1 | 48=1 | 49=0 | 57=1\n"
        "record 23 | 9=K | 11=4360002 | 12=30 | 40=0 | 7=X-999 | 22=1 | 23=1 | 37=1\n");
  ASSERT_EQ(Lauf("436", "event 109 level 1\nevent 110 level 1\n"), 0);
  EXPECT_EQ(Boxen("F000052"), 1u);
  const std::string k1 = Druck(1);
  EXPECT_NE(k1.find("   30 X-999"), std::string::npos);
  EXPECT_NE(k1.find("Summe Lauf"), std::string::npos);
}

TEST_F(Liste, PrintKeyTogglesThePrintSwitch) {
  SCDOCLST& p = Programm("436", "f3 6\nevent 103\nf3 6\nevent 103\nf3 6\nevent 103\nevent 110\n");
  const long vorher = p.GV_print.Get();
  EXPECT_THROW(p.dialogLauf(), SCDOCLST::ProgrammEnde);
  EXPECT_EQ(p.GV_print.Get(), vorher == 0 ? 1 : 0);
}

}  // namespace
}  // namespace doclsttest

namespace doclsttest {
namespace {

TEST_F(Liste, Option6KeepsOneJobForTheWholeRun) {
  Laden(kBelege);
  ASSERT_EQ(Lauf("436", "end level 1\nevent 1 field 42 42=\"J\" level 2\nend level 2\nevent 110 level 1\n"), 0);
  EXPECT_EQ(DruckDateien(1), 1u);
  EXPECT_EQ(DruckDateien(2), 1u);
  const std::string k1 = Druck(1);
  EXPECT_NE(k1.find("Summe Auftrag 4360003"), std::string::npos);
  // Option 229 counts as off with option 6: no movement lines.
  EXPECT_EQ(k1.find("Bewegung"), std::string::npos);
}

TEST_F(Liste, PositionCounterOverflowLaysTheLegendOnceAndStops) {
  SCDOCLST& p = Programm();
  p.posZaehler = 7;
  p.posGesamt = 99999;
  p.posZaehlerAnzeigen();
  EXPECT_EQ(p.mp(826, 12).str(), " 99999     7");
  EXPECT_EQ(p.ueberlaufGemeldet, 0);
  p.posZaehler = 8;
  p.posGesamt = 100000;
  p.posZaehlerAnzeigen();
  EXPECT_EQ(p.ueberlaufGemeldet, 1);
  EXPECT_EQ(MidPadded(p.listenZeile, 260, 20).str(), "*** = Feldueberlauf ");
  p.posZaehler = 9;
  p.posZaehlerAnzeigen();
  EXPECT_EQ(p.mp(832, 6).str(), "     8");  // unchanged from then on
  p.belegAnzahl = 12;
  p.belegAnzahlAnzeigen();
  EXPECT_EQ(p.mp(820, 6).str(), "    12");
}

}  // namespace
}  // namespace doclsttest
