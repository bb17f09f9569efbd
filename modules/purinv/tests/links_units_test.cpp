// Single procedures of the position detail and the links on the program
// object: the price unit taking the invoiced unit along with a rescaled net
// price, the origin-country marking, the defaults of a new link from the
// header, and the count of positions per order position while receipts are
// read (through the index and by the walk alike).
#include "fixture.h"
#include "runlib/gui.h"

using purinvtest::Programm;
namespace ff = frame::fields;

namespace {

class Einzeln : public Programm {
 protected:
  long Feld(SCPURINV& p, long feld) {
    p.aktFeld = feld;
    p.ereignisCode = 1;
    p.weiter();
    long rc = 0;
    EXPECT_TRUE(p.pruefFeld(rc)) << feld;
    return rc;
  }
};

TEST_F(Einzeln, PriceUnitTakesTheInvoicedUnitAlongAndRescalesTheNetPrice) {
  // One carton (KAR) holds ten pieces (ST) of T-1.
  recs.Rec(25, {{1, "ST"}, {2, "KAR"}, {3, "T-1"}, {4, "1"}, {5, "10"}});
  recs.Rec(25, {{1, "KAR"}, {2, "ST"}, {3, "T-1"}, {4, "10"}, {5, "1"}});
  struct Fall {
    const char* name;
    const char* einheit52;  // invoiced unit before
    const char* neu52;
    double faktor53, netto105;
  };
  // The price unit equal to the invoiced unit: both go to KAR and 4.80 per
  // piece become 48.00 per carton. Another invoiced unit stays as it was.
  const Fall faelle[] = {{"equal", "ST", "KAR", 0.1, 48}, {"other", "KG", "KG", 1, 4.8}};
  for (const auto& f : faelle) {
    SCPURINV& p = Start();
    p.setToScs(128, 0, "");
    for (auto [feld, wert] : std::vector<std::pair<long, const char*>>{
             {19, "T-1"}, {68, "ST"}, {52, f.einheit52}, {63, "ST"}, {53, "1"}, {54, "1"}, {64, "1"},
             {105, "4.80"}, {58, "4.80"}, {62, "10"}, {59, "10"}})
      p.setToScs(128, feld, wert);
    p.b128Start = p.b128;
    p.bM128 = p.b128;
    p.setToScs(128, 63, "KAR");
    EXPECT_EQ(Feld(p, 128063), 0) << f.name << ::testing::PrintToString(Boxen());
    EXPECT_EQ(ff::TrimBlanks(p.getS(128, 63)), "KAR") << f.name;
    EXPECT_DOUBLE_EQ(p.getD(128, 64), 0.1) << f.name;
    EXPECT_EQ(ff::TrimBlanks(p.getS(128, 52)), f.neu52) << f.name;
    EXPECT_DOUBLE_EQ(p.getD(128, 53), f.faktor53) << f.name;
    EXPECT_DOUBLE_EQ(p.getD(128, 105), f.netto105) << f.name;
    TearDown();
  }
}

TEST_F(Einzeln, OriginCountryFieldIsMarkedRedWhileBlank) {
  struct Fall {
    const char* einstellung;
    const char* land;
    const char* farbe;  // second colour of PURINV_21_F96; "-" not set
  };
  // Field 78 of the position is its country; field 96 is none of its fields.
  const Fall faelle[] = {{"78", "", "red"}, {"78", "DE", "Default"}, {"96", "", "-"}, {"0", "", "-"}};
  for (const auto& f : faelle) {
    co.Ini("PURINV.INI", std::string("[PURINV]\nFeldUrsprungsland=") + f.einstellung + "\n");
    SCPURINV& p = Start();
    GwCore& c = rt::Control(h, "PURINV_21_F96");
    c.color = c.color2 = "-";
    p.setToScs(128, 0, "");
    p.setToScs(128, 78, f.land);
    p.herkunftFarbe();
    EXPECT_EQ(c.color2, f.farbe) << f.einstellung << "/" << f.land;
    if (std::string(f.farbe) != "-") {
      EXPECT_EQ(c.color, "Default");
    }
    TearDown();
  }
}

TEST_F(Einzeln, NewLinkTakesItsDefaultsFromTheHeaderAndItsPart) {
  Steuertabelle();
  // Surcharge part FRACHT with tax code 2 (7 %), account 4700 and cost centre.
  recs.Rec(104, {{1, "FRACHT"}, {16, "2"}, {17, "4700"}, {37, "KS1"}});
  SCPURINV& p = Start();
  p.setToScs(125, 0, "");
  for (auto [feld, wert] : std::vector<std::pair<long, const char*>>{
           {12, "77"}, {17, "1"}, {70, "DE"}, {18, "USD"}, {19, "1.1"}, {14, "20260316"}})
    p.setToScs(125, feld, wert);
  struct Fall {
    const char* name;
    const char* teil;
    const char* steuer;  // given key
    const char *f6, *f29, *f30;
    double satz;
  };
  const Fall faelle[] = {{"part", "FRACHT", "", "2", "4700", "V07", 7},
                         {"key given", "FRACHT", "1", "1", "4700", "V19", 19},
                         {"no part", "", "", "", "", "", 0}};
  for (const auto& f : faelle) {
    p.setToScs(129, 0, "");
    p.setToScs(129, 9, f.teil);
    p.setToScs(110, 0, "");
    p.setToScs(110, 24, f.teil);
    p.setToScs(104, 0, "");
    p.setToScs(104, 1, "EIGEN");
    const SCString b104 = p.b104;
    EXPECT_EQ(p.ausKopfNach129(f.steuer), 1) << f.name;
    EXPECT_EQ(p.getL(129, 2), 77) << f.name;
    EXPECT_EQ(ff::TrimBlanks(p.getS(129, 7)), "DE") << f.name;
    EXPECT_EQ(ff::TrimBlanks(p.getS(129, 10)), "1") << f.name;
    EXPECT_EQ(ff::TrimBlanks(p.getS(129, 16)), "USD") << f.name;
    EXPECT_DOUBLE_EQ(p.getD(129, 17), 1.1) << f.name;
    EXPECT_EQ(ff::TrimBlanks(p.getS(129, 6)), f.f6) << f.name;
    EXPECT_EQ(ff::TrimBlanks(p.getS(129, 29)), f.f29) << f.name;
    EXPECT_EQ(ff::TrimBlanks(p.getS(129, 30)), f.f30) << f.name;
    EXPECT_DOUBLE_EQ(p.getD(129, 31), f.satz) << f.name;
    if (*f.teil) {
      EXPECT_EQ(ff::TrimBlanks(p.getS(129, 38)), "KS1") << f.name;
    }
    EXPECT_EQ(p.b104, b104) << f.name << ": the part reading gives buffer 104 back";
  }
}

TEST_F(Einzeln, PositionsPerOrderPositionByIndexAndByWalkAlike) {
  SCPURINV& p = Start();
  struct Zeile {
    const char *art, *nr, *pos, *konto;
    long anzahl;
  };
  // Three positions of movement WE/1/1 (one no longer used), one of WE/1/2.
  const Zeile zeilen[] = {{"WE", "1", "1", "4000", 1}, {"WE", "1", "2", "4000", 1}, {"WE", "1", "1", "4000", 0},
                          {"WE", "1", "1", "4100", 2}};
  auto anhaengen = [&](const Zeile& z) {
    p.setToScs(128, 0, "");
    p.setToScs(128, 16, z.art);
    p.setToScs(128, 17, z.nr);
    p.setToScs(128, 18, z.pos);
    p.setToScs(128, 82, z.konto);
    ASSERT_GE(p.pos_inArrayRE(z.anzahl, -1, 0), 0);
  };
  auto zaehlen = [&](const char* pos, bool index) {
    p.setToScs(128, 0, "");
    p.setToScs(128, 16, "WE");
    p.setToScs(128, 17, "1");
    p.setToScs(128, 18, pos);
    if (index) p.reIndexAn();
    const long n = p.anzPos(3);
    if (index) p.reIndexAus();
    return std::make_pair(n, ff::MidPadded(p.b300, 201, 15));
  };
  anhaengen(zeilen[0]);
  anhaengen(zeilen[1]);
  anhaengen(zeilen[2]);
  for (bool index : {false, true}) {
    EXPECT_EQ(zaehlen("1", index).first, 1) << index;
    EXPECT_EQ(ff::TrimBlanks(zaehlen("1", index).second), "4000") << index;
    EXPECT_EQ(zaehlen("3", index).first, 0) << index;
  }
  // Rows appended while the index is on are counted; the account that the
  // positions no longer share leaves the memo blank.
  p.reIndexAn();
  p.setToScs(128, 16, "WE");
  p.setToScs(128, 17, "1");
  p.setToScs(128, 18, "1");
  EXPECT_EQ(p.anzPos(3), 1);
  anhaengen(zeilen[3]);
  p.setToScs(128, 16, "WE");
  p.setToScs(128, 17, "1");
  p.setToScs(128, 18, "1");
  EXPECT_EQ(p.anzPos(3), 2);
  EXPECT_TRUE(ff::IsBlank(ff::MidPadded(p.b300, 201, 15)));
  p.reIndexAus();
  EXPECT_EQ(zaehlen("1", false).first, 2);
  EXPECT_TRUE(ff::IsBlank(zaehlen("1", false).second));
  // A negative count is a failure either way.
  ASSERT_TRUE(p.RE.row(0).set_data(0, "-1"));
  EXPECT_EQ(zaehlen("1", false).first, -1);
  EXPECT_EQ(zaehlen("1", true).first, -1);
}

}  // namespace
