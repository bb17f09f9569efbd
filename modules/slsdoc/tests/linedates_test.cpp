// Date entry of a line: the open-date and no-date markers, dates that do
// not exist, dates before the earliest allowed date and non-working days.
#include "fixture.h"

namespace {

class Datumseingabe : public slsdoctest::Programm {};

TEST_F(Datumseingabe, MarkersAndCalendarChecks) {
  struct Fall {
    const char* datum;
    long ergebnis;
    const char* meldung;
    const char* ausgabe;  // output positions 7-14
  } faelle[] = {
      {"99999999", 1, "", "99999999"},   // open date
      {"00000000", 1, "", "00000000"},   // no date
      {"20261332", 2, "F000015", ""},    // month 13
      {"20260105", 3, "M000033", ""},    // before the earliest date
      {"20270102", 4, "M000022", ""},    // a Saturday: no working day
      {"20270104", 0, "", "20270104"},   // a Monday
  };
  SCSLSDOC& p = Start();
  p.DatumOperation.Init(h);
  for (const auto& f : faelle) {
    SCOPED_TRACE(f.datum);
    co.company().ClearCapture();
    EXPECT_EQ(p.DatumEingabePruefen(SCString(f.datum), SCString("20261201")), f.ergebnis);
    auto boxen = Boxen();
    EXPECT_EQ(boxen.empty() ? std::string() : boxen.back().data.at("key"), f.meldung);
    if (*f.ausgabe) {
      EXPECT_EQ(std::string(p.DatumOperation.sAusgabe.Mid(6, 8).c_str()), f.ausgabe);
    }
  }
}

}  // namespace
