// Raw cost and gross margin of a line (position field 51) from the chosen
// raw-price source, the line's own raw price, and the notices for a raw
// price of 0 and a margin below the minimum.
#include <gtest/gtest.h>

#include <string>

#include "fixture.h"
#include "frame/fields.h"
#include "runlib/company_setup.h"
#include "runlib/paths.h"

namespace {

namespace ff = frame::fields;

class Rohpreis : public slsdoctest::Programm {
 protected:
  void SetUp() override { rt::CreateCompanyFromTemplate(rt::SourceRoot() / "data" / "demo", co.root()); }
  std::string Meldungen() const {
    std::string k;
    for (const auto& b : co.Captured("box")) k += (k.empty() ? "" : ",") + b.data.at("key");
    return k;
  }
};

TEST_F(Rohpreis, SourcesNoticesAndMargin) {
  struct Fall {
    const char *quelle, *rohprs0, *comsgroh;
    double teilpreis, preis14, preis24, eigener, menge, preiseinheit, netto, mindest;
    long leise;
    double marge;
    long ergebnis;
    const char* meldungen;
  } faelle[] = {
      // Part price 4 per unit, 3 pieces: cost 12.
      {"1", "N", "Y", 4, 0, 0, 0, 3, 1, 20, 0, 0, 8, 1, ""},
      // Selector 2 without price 27.14 and part price: price 27.24 is taken.
      {"2", "N", "Y", 0, 0, 3, 0, 2, 1, 10, 0, 0, 4, 1, ""},
      // ROHPRS0: the empty source stays 0; the margin is the net value.
      {"3", "Y", "Y", 4, 0, 0, 0, 2, 1, 10, 0, 0, 10, 1, "M435008"},
      // The line's own raw price of a new line: 4 x 12.5 / 10 = 5.
      {"1", "N", "Y", 4, 0, 0, 12.5, 4, 10, 20, 0, 0, 15, 1, ""},
      // Negative margin against a minimum of 0: the notice, result 0.
      {"1", "N", "Y", 10, 0, 0, 0, 3, 1, 20, 0, 0, -10, 0, "M435009"},
      // COMSGROH "N": no margin notice.
      {"1", "N", "N", 10, 0, 0, 0, 3, 1, 20, 0, 0, -10, 1, ""},
      // Quiet: no notices, the margin is written all the same.
      {"3", "Y", "Y", 10, 0, 0, 0, 3, 1, 20, 0, 1, 20, 1, ""},
      // Margin 8 on cost 12 reaches 50 % but not 80 %.
      {"1", "N", "Y", 4, 0, 0, 0, 3, 1, 20, 80, 0, 8, 0, "M435009"},
  };
  SCSLSDOC& p = Start("435");
  p.VbStartKonfig();
  for (const auto& f : faelle) {
    SCOPED_TRACE(std::string(f.quelle) + " " + std::to_string(f.teilpreis) + " " + std::to_string(f.eigener));
    co.company().ClearCapture();
    SCString rest = p.RestKennungen;
    while (rest.GetLength() < 44) rest += " ";
    rest.SetAt(43, f.quelle[0]);
    p.RestKennungen = rest;
    p.ROHPRS0 = f.rohprs0;
    p.COMSGROH = f.comsgroh;
    p.RohProzent = f.mindest;
    p.RohLeise = f.leise;
    p.RohTeileingabe = 1;
    p.PositionVorhanden = 0;
    p.ZeilenArt = 4;
    p.TeilSatz = ff::BlankRecord(rtype::TEILESTAMM);
    ff::PutField(p.TeilSatz, rtype::TEILESTAMM, 22, std::to_string(f.teilpreis).c_str());
    p.Teil27Satz = ff::BlankRecord(rtype::TEILEDISPO);
    ff::PutField(p.Teil27Satz, rtype::TEILEDISPO, 14, std::to_string(f.preis14).c_str());
    ff::PutField(p.Teil27Satz, rtype::TEILEDISPO, 24, std::to_string(f.preis24).c_str());
    p.PosSatz = ff::BlankRecord(rtype::POSITION);
    ff::PutField(p.PosSatz, rtype::POSITION, 50, std::to_string(f.netto).c_str());
    ff::PutField(p.PosSatz, rtype::POSITION, 58, std::to_string(f.eigener).c_str());
    p.DispoSatz = ff::BlankRecord(rtype::DISPOSATZ);
    ff::PutField(p.DispoSatz, rtype::DISPOSATZ, 22, std::to_string(f.menge).c_str());
    ff::PutField(p.DispoSatz, rtype::DISPOSATZ, 37, std::to_string(f.preiseinheit).c_str());
    EXPECT_EQ(p.RohpreisErmitteln(), f.ergebnis);
    EXPECT_NEAR(ff::Number(ff::FieldText(p.PosSatz, rtype::POSITION, 51)), f.marge, 1e-9);
    EXPECT_EQ(Meldungen(), f.meldungen);
  }
}

}  // namespace
