// Labels of kinds 1 to 4 (per order header or per position disposition):
// counts from the field-location settings, the fixed count, the Etiwarn
// reactions, the check of the count setting against the selection basis;
// the field-location reader; the field checks of the selection mask; the
// label number range and the quantities of goods-issue notes.
#include "fixture.h"
#include "frame/fields.h"
#include "runlib/mil.h"

namespace shplbltest {
namespace {

using frame::fields::MidPadded;

size_t Anzahl(const std::string& text, const std::string& was) {
  size_t n = 0;
  for (size_t p = text.find(was); p != std::string::npos; p = text.find(was, p + 1)) ++n;
  return n;
}

struct ZaehlFall {
  const char* ini;
  const char* eingabe;  // entries of the selection mask
  size_t etiketten;
  const char* box;  // message shown ("" none)
};

class Zaehlung : public Etiketten, public ::testing::WithParamInterface<ZaehlFall> {};

TEST_P(Zaehlung, OrderLabelCountsFromTheSettings) {
  const ZaehlFall& f = GetParam();
  Einstellungen(std::string("[SHPLBL]\n") + f.ini);
  Laden(kWarenausgang);
  recs.Rec(38, {{1, "4570005"}, {3, "10"}, {4, "10"}, {7, "A"}, {13, "10001"}, {14, "BAUER"}, {28, "20261220"},
                {63, "2"}});
  for (const char* pos : {"10", "20", "30"}) {
    recs.Rec(47, {{1, "K"}, {3, "30"}, {9, "K"}, {10, "4570005"}, {11, pos}, {12, "0"}, {13, "A-100"}});
    recs.Rec(23, {{9, "K"}, {11, "4570005"}, {12, pos}, {40, "0"}, {7, "A-100"}, {90, "1"}});
  }
  ASSERT_EQ(Lauf(std::string("enter @1=1\nend\nenter 1=4570005 2=4570005\n") + f.eingabe +
                 "end\nbox F457003 no\nevent 110\n"),
            0);
  EXPECT_EQ(Anzahl(Druck(1), "DPD Etikett"), f.etiketten);
  if (*f.box) {
    EXPECT_EQ(Boxen(f.box), 1u);
  }
  if (f.etiketten) {
    EXPECT_EQ(Boxen("F000047"), 0u);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Arten, Zaehlung,
    ::testing::Values(ZaehlFall{"AnzDPDEtiDDp=38,F63\n", "", 2, ""}, ZaehlFall{"AnzDPDEtiDDp=38,F63,2\n", "", 2, ""},
                      ZaehlFall{"AnzDPDEtiDDp=38,F63\n", "enter 14=J 13=\"    3\"\n", 3, ""},
                      ZaehlFall{"AnzDPDEtiDDp=23,F90\n", "enter 15=2\n", 3, ""},
                      ZaehlFall{"AnzDPDEtiDDp=23,F90\n", "", 0, "F457014"},
                      ZaehlFall{"AnzDPDEtiDDp=38,F63\n", "enter 15=2\n", 0, "F457014"},
                      ZaehlFall{"Etiwarn=1\n", "", 0, "F457003"}, ZaehlFall{"Etiwarn=3\n", "", 0, "F457004"},
                      ZaehlFall{"Etiwarn=7\n", "", 0, "F000047"}));

TEST_F(Etiketten, UniversalLabelsOfTheSubLines) {
  // Kind 2 per disposition with sub-line option "2": the set position
  // (field 46 "1") gets no label itself, its two sub-lines one each.
  Einstellungen("[SHPLBL]\nAnzUniversalEtiDDp=23,F90\n");
  Laden(kWarenausgang);
  Laden(R"(
record 38 | 1=4570006 | 3=10 | 4=10 | 7=A | 13=10001 | 14=BAUER | 28=20261220
record 47 | 1=K | 3=30 | 9=K | 10=4570006 | 11=10 | 12=0 | 13=B-100 | 14=10001 | 46=1
record 23 | 9=K | 11=4570006 | 12=10 | 40=0 | 7=B-100 | 90=1
record 47 | 1=S | 3=30 | 9=K | 10=4570006 | 11=10 | 12=1 | 13=A-100 | 14=10001
record 23 | 9=K | 11=4570006 | 12=10 | 40=1 | 7=A-100 | 90=1
record 47 | 1=S | 3=30 | 9=K | 10=4570006 | 11=10 | 12=2 | 13=A-200 | 14=10001
record 23 | 9=K | 11=4570006 | 12=10 | 40=2 | 7=A-200 | 90=1
)");
  ASSERT_EQ(Lauf("enter @1=2\nend\nenter 1=4570006 2=4570006 15=2 24=2\nend\nevent 110\n"), 0);
  const std::string k1 = Druck(1);
  EXPECT_EQ(Anzahl(k1, "Etikett     1 von     1"), 2u) << k1;
  EXPECT_EQ(Boxen("F45L003"), 0u);
}

TEST_F(Etiketten, FieldLocationSettings) {
  struct Fall {
    const char* wert;  // "" = key missing
    long satzart, spalte, laenge, flag;
  };
  const long p24 = DDp(22, 24), l24 = DDl(22, 24), p63 = DDp(38, 63), l63 = DDl(38, 63);
  const Fall faelle[] = {{"", 22, p24, l24, 1},         {"38,484", 38, 484, 3, 0},  {"38,484,5", 38, 484, 5, 0},
                         {"0,484", 22, p24, l24, 1},    {"22,F24", 22, p24, l24, 1}, {"22,F24,0,N", 22, p24, l24, 0},
                         {"22,0", 22, p24, l24, 1},     {"38,F63", 38, p63, l63, 0}, {"abc", 22, p24, l24, 1}};
  for (const Fall& f : faelle) {
    SCOPED_TRACE(f.wert);
    Einstellungen(*f.wert ? std::string("[SHPLBL]\nAnzWaDDp=") + f.wert + "\n" : std::string());
    SCSHPLBL& p = Programm();
    long rt = 0, spalte = 0, laenge = 0, flag = 0;
    p.leseFeldort("SHPLBL", "AnzWaDDp", rt, 22, spalte, "F24", laenge, 3, flag);
    EXPECT_EQ(rt, f.satzart);
    EXPECT_EQ(spalte, f.spalte);
    EXPECT_EQ(laenge, f.laenge == 3 && f.spalte == 484 && std::string(f.wert) == "38,484" ? 3 : f.laenge);
    EXPECT_EQ(flag, f.flag);
    TearDown();
  }
}

TEST_F(Etiketten, SelectionFieldChecks) {
  // Status 09 and 61 refused with F457001 (the cursor stays), 10 and 60
  // pass; a crossed order range corrected with M000012 / M000013; an unknown
  // sender cleared with F457015.
  Laden(kWarenausgang);
  ASSERT_EQ(Lauf("enter @1=1\nend\n"
                 "enter 7=09\nevent 1 field 7\nenter 7=10\nevent 1 field 7\nenter 8=61\nevent 1 field 8\n"
                 "enter 8=60\nevent 1 field 8\n"
                 "enter 1=0500000 2=0400000\nevent 1 field 1\n"
                 "enter 1=0500000 2=0400000\nevent 1 field 2\n"
                 "enter 11=99999\nevent 1 field 11\nevent 110\n"),
            0);
  EXPECT_EQ(Boxen("F457001"), 2u);
  EXPECT_EQ(Boxen("M000012"), 1u);
  EXPECT_EQ(Boxen("M000013"), 1u);
  EXPECT_EQ(Boxen("F457015"), 1u);
  size_t weiter37 = 0;
  for (const auto& c : co.Captured("dialog"))
    if (c.data.count("mode") && c.data.at("mode") == "37") ++weiter37;
  EXPECT_EQ(weiter37, 2u);
}

TEST_F(Etiketten, LabelNumberRange) {
  SCSHPLBL& p = Programm();
  // A new range starts at 1.
  EXPECT_EQ(p.naechsteEtikettNr().str(), "000000001");
  struct Fall {
    const char* aktuell;
    const char* grenze;
    const char* start;
    const char* naechste;
  };
  const Fall faelle[] = {{"000000041", "999999999", "000000001", "000000042"},
                         {"999999999", "999999999", "000000001", "000000001"},
                         {"000000500", "000000100", "000000007", "000000007"}};
  for (const Fall& f : faelle) {
    SCOPED_TRACE(f.aktuell);
    recs.SetParameter("NK457PN", std::string(f.aktuell) + f.grenze + " " + f.start);
    EXPECT_EQ(p.naechsteEtikettNr().str(), f.naechste);
    EXPECT_EQ(recs.Parameter("NK457PN")->substr(8, 9), f.naechste);
  }
}

TEST_F(Etiketten, NumberRangeHeldByAnotherGivesZerosAndF000007) {
  recs.SetParameter("NK457PN", "000000041999999999 000000001");
  SCSHPLBL& p = Programm("syserror 0\n");
  // Another application holds the range record.
  const long anderer = co.App("TEST");
  {
    rt::ApplScope s(anderer);
    SCString satz = frame::fields::FitLeft("NK457PN", 128);
    ASSERT_EQ(DbsSelect(anderer, 1, 1, 1, satz), dbs::kOk);
  }
  rt::ApplScope zurueck(h);
  EXPECT_EQ(p.naechsteEtikettNr().str(), "000000000");
  EXPECT_EQ(Boxen("F000007"), 1u);
  EXPECT_EQ(recs.Parameter("NK457PN")->substr(8, 9), "000000041");
  {
    rt::ApplScope s(anderer);
    DbsUnlock(anderer, 1, 3, 0);
  }
  // Released on both sides: the next draw goes on from 41.
  EXPECT_EQ(p.naechsteEtikettNr().str(), "000000042");
}

TEST_F(Etiketten, LabelQuantitiesDropTrailingZerosOnlyOfDecimals) {
  SCSHPLBL& p = Programm();
  struct Fall {
    double menge;
    const char* format;
    const char* text;  // positions 350-361
  };
  const Fall faelle[] = {{10, "N9.3", "      10    "}, {2.5, "N9.3", "       2.5  "},
                         {0.125, "N9.3", "       0.125"}, {100, "N9", "         100"}};
  for (const Fall& f : faelle) {
    SCOPED_TRACE(f.text);
    p.mengeMitNullen(350, f.menge, f.format);
    EXPECT_EQ(MidPadded(p.Maskenpuffer, 350, 12).str(), f.text);
  }
}

TEST_F(Etiketten, CancelAtTheSecondLabelAndChannelTwoOnly) {
  Laden(kWarenausgang);
  SCGlbVar::SetText("PV_Kanal", 0, "2");
  ASSERT_EQ(Lauf("enter @1=5\nend\ncancel 3\nend\nevent 110\n"), 0);
  EXPECT_TRUE(Druck(1).empty());
  const std::string k2 = Druck(2);
  EXPECT_EQ(Anzahl(k2, "Warenausgangsschein "), 1u) << k2;
}

}  // namespace
}  // namespace shplbltest
