// The serial-number record of a line on the stored order: the check of a
// typed serial number against the serial-number file (another customer,
// another order, unknown under handling kind 2) and the record created for
// a stored line, with the position copy of AusKinS kept inside the records.
#include <gtest/gtest.h>

#include <string>

#include "frame/fields.h"
#include "storedorder.h"

namespace {

using erptest::Records;
using namespace frame::fields;
using slsdoctest::GespeicherteZeilen;

using Seriennummer = GespeicherteZeilen;

TEST_F(Seriennummer, CheckAgainstTheSerialNumberFile) {
  SCSLSDOC& p = Geladen();
  PutField(p.TeilSatz, rtype::TEILESTAMM, 93, "1");
  recs.Rec(124, {{1, "SN-FREMD"}, {70, "W-100"}, {39, "99999"}});
  recs.Rec(124, {{1, "SN-AUFTRAG"}, {70, "W-100"}, {39, "10001"}, {43, "4699999"}});
  recs.Rec(124, {{1, "SN-FREI"}, {70, "W-100"}});
  struct Fall {
    long art;
    const char* nummer;
    long ergebnis;
    const char* meldung;
  };
  for (const Fall& f : {Fall{1, "SN-FREMD", 0, "F454009"}, Fall{1, "SN-AUFTRAG", 0, "F454010"}, Fall{1, "SN-FREI", 1, ""},
                        Fall{1, "SN-NEU", 1, ""}, Fall{3, "SN-NEU", 1, ""}, Fall{2, "SN-NEU", 0, "F574014"},
                        Fall{0, "SN-FREMD", 1, ""}}) {
    SCOPED_TRACE(std::to_string(f.art) + " " + f.nummer);
    const size_t vorher = Boxen().size();
    p.SERIENNR = f.art;
    EXPECT_EQ(p.SeriennummernZuordnen(1, f.nummer), f.ergebnis);
    EXPECT_EQ(Boxen().size() > vorher ? Boxen().back().data.at("key") : "", f.meldung);
  }
  // A part without serial numbers is never checked.
  PutField(p.TeilSatz, rtype::TEILESTAMM, 93, "0");
  p.SERIENNR = 2;
  EXPECT_EQ(p.SeriennummernZuordnen(1, "SN-NEU"), 1);
}

TEST_F(Seriennummer, StoredLineGetsItsRecord) {
  SCSLSDOC& p = Geladen();
  PutField(p.TeilSatz, rtype::TEILESTAMM, 93, "1");
  p.SERIENNR = 1;
  // A copy rule reaching beyond the position record copies nothing.
  p.AusKinS[0] = 2000;
  p.AusKinS[1] = 20;
  p.AusKinS[2] = 5;
  ASSERT_EQ(p.SeriennummernZuordnen(4, "SN-4711"), 1);
  auto satz = recs.Find(124, 1, {{1, "SN-4711"}, {70, "W-100"}});
  ASSERT_TRUE(satz);
  EXPECT_EQ(Records::Field(124, *satz, 39), "10001");
  EXPECT_EQ(Records::Field(124, *satz, 43), beleg);
  EXPECT_EQ(Records::Field(124, *satz, 79), "10");
  EXPECT_EQ(Records::Field(124, *satz, 48), "10001");
  EXPECT_EQ(Records::Field(124, *satz, 50), Records::Field(41, *recs.Find(41, 1, {{3, "10001"}}), 4));
  EXPECT_EQ(Records::Field(124, *satz, 9), "");
  // Checked again for the same line, the number passes.
  EXPECT_EQ(p.SeriennummernZuordnen(1, "SN-4711"), 1);
}

}  // namespace
