// Serial numbers drawn from the range "NKSNR? ": the next number from the
// template, a template of eleven "#", the upper limit, the counter written
// back under the range lock, and a number already assigned.
#include "erptest/records.h"
#include "fixture.h"
#include "frame/fields.h"

namespace {

class Seriennummern : public slsdoctest::Programm {
 protected:
  // Range record: start (13-19), upper limit (24-30), current number
  // (35-41), template from 53.
  void Bereich(const std::string& start, const std::string& grenze, const std::string& aktuell, const std::string& vorlage) {
    std::string t(120, ' ');
    t.replace(13 - 9, 7, start);
    t.replace(24 - 9, 7, grenze);
    t.replace(35 - 9, 7, aktuell);
    t.replace(53 - 9, vorlage.size(), vorlage);
    recs.SetParameter("NKSNR?", t);
  }
  std::string Meldungen() const {
    std::string k;
    for (const auto& b : co.Captured("box")) k += (k.empty() ? "" : ",") + b.data.at("key");
    return k;
  }
};

TEST_F(Seriennummern, NextNumberFromTheTemplate) {
  struct Fall {
    const char* name;
    const char* grenze;
    const char* aktuell;
    const char* vorlage;
    long ergebnis;
    const char* vorschlag;
    const char* meldungen;
  } faelle[] = {
      {"two letters and six #", "1000000", "0000041", "SN######", 0, "SN000042", ""},
      {"upper limit reached", "0000100", "0000099", "SN######", 0, "SN000005", "F435719"},
      {"eleven #", "1000000", "0000041", "S###########", -1, "", "F435711"},
  };
  for (const auto& f : faelle) {
    SCOPED_TRACE(f.name);
    Bereich("0000005", f.grenze, f.aktuell, f.vorlage);
    co.company().ClearCapture();
    SCSLSDOC& p = Start();
    frame::fields::PutField(p.DispoSatz, rtype::DISPOSATZ, 22, "1");
    EXPECT_EQ(p.SeriennummerZiehen(), f.ergebnis);
    EXPECT_EQ(std::string(p.SnrVorschlag.c_str()).substr(0, std::string(f.vorschlag).size()), f.vorschlag);
    EXPECT_EQ(Meldungen(), f.meldungen);
    // On an error the range lock is released before the module ends.
    if (f.ergebnis < 0) {
      EXPECT_EQ(p.SnrSperre, 0);
    }
    // The proposal was taken: the field gives the range free again.
    p.SnrBereichFreigeben();
    TearDown();
  }
}

TEST_F(Seriennummern, CounterWrittenBackAtStoreAndDuplicatesFound) {
  Bereich("0000001", "1000000", "0000041", "SN######");
  SCSLSDOC& p = Start();
  frame::fields::PutField(p.DispoSatz, rtype::DISPOSATZ, 22, "1");
  ASSERT_EQ(p.SeriennummerZiehen(), 0);
  EXPECT_NE(p.SnrSperre, 0);
  EXPECT_EQ(p.SnrZaehlerZurueckschreiben(), 0);
  EXPECT_EQ(p.SnrSperre, 0);
  EXPECT_EQ(recs.Parameter("NKSNR?")->substr(34, 7), "0000042");
  // The next draw goes on from there.
  ASSERT_EQ(p.SeriennummerZiehen(), 0);
  EXPECT_EQ(std::string(p.SnrVorschlag.c_str()).substr(0, 8), "SN000043");
  p.SnrBereichFreigeben();

  recs.Rec(rtype::SERIENNR, {{1, "SN000043"}, {70, "W-100"}});
  frame::fields::PutField(p.PosSatz, rtype::POSITION, 13, "W-100");
  frame::fields::PutField(p.PosSatz, rtype::POSITION, 19, "SN000043");
  p.SeriennummerVorhanden();
  EXPECT_EQ(p.SnrGefunden, 1);
  frame::fields::PutField(p.PosSatz, rtype::POSITION, 19, "SN000044");
  p.SeriennummerVorhanden();
  EXPECT_EQ(p.SnrGefunden, 0);
}

}  // namespace
