// The duplicate part check through the SQL plug-in stand-in (SQLite over the
// company's record store): a second line of the same part on the order is a
// duplicate, the line itself is not; mode 1 warns, mode 2 refuses; the
// values are bound, so a quote in the part number cannot change the
// statement.
#include <gtest/gtest.h>

#include <string>

#include "erptest/records.h"
#include "fixture.h"
#include "frame/fields.h"
#include "runlib/ini.h"

namespace {

using frame::fields::BlankRecord;
using frame::fields::PutField;

class Doppelt : public slsdoctest::Programm {
 protected:
  void SetUp() override {
    recs.Rec(rtype::DISPOSATZ, {{7, "W-100"}, {9, "K"}, {11, "4600001"}, {12, "10"}, {40, "0"}});
  }
  void Modus(const std::string& modus) {
    co.Ini("ERP.INI",
           "[SLSDOC]\nCheckDoubleArtNr=" + modus +
               "\nCheckDoubleArtNr_SQL=\"SELECT CASE WHEN COUNT(*)>0 THEN 1 ELSE 0 END FROM DISPOSATZ WHERE "
               "CAST(BELEGNR AS INTEGER) = CAST(@Auftrag AS INTEGER) AND ART = 'K' AND TRIM(TEILENR) = TRIM('@Teil') "
               "AND (CAST(POSNR AS INTEGER) <> CAST(@Pos AS INTEGER) OR CAST(UPOS AS INTEGER) <> CAST(@Upos AS "
               "INTEGER))\"\n");
    rt::IniFlushCache();
  }
  long Pruefen(SCSLSDOC& p, const std::string& pos, const std::string& upos, const std::string& teil) {
    p.PosSatz = BlankRecord(rtype::POSITION);
    PutField(p.PosSatz, rtype::POSITION, 10, "4600001");
    PutField(p.PosSatz, rtype::POSITION, 11, pos.c_str());
    PutField(p.PosSatz, rtype::POSITION, 12, upos.c_str());
    PutField(p.PosSatz, rtype::POSITION, 13, teil.c_str());
    return p.DoppelteTeilenummerPruefen();
  }
  long Meldungen() {
    long n = 0;
    for (const auto& b : Boxen())
      if (b.data.at("key") == "F435733") ++n;
    return n;
  }
};

TEST_F(Doppelt, SecondLineOfThePartIsRefusedInMode2) {
  Modus("2");
  SCSLSDOC& p = Start();
  EXPECT_EQ(Pruefen(p, "   10", "   0", "W-100"), 1);  // the line itself
  EXPECT_EQ(Meldungen(), 0);
  EXPECT_EQ(Pruefen(p, "   10", "  20", "W-100"), 0);  // a sub-position of the same position
  EXPECT_EQ(Pruefen(p, "   20", "   0", "W-100"), 0);
  EXPECT_EQ(Meldungen(), 2);
  EXPECT_EQ(Pruefen(p, "   20", "   0", "W-200"), 1);
  // A quote in the part number stays a value.
  EXPECT_EQ(Pruefen(p, "   20", "   0", "W-100' OR '1'='1"), 1);
  EXPECT_EQ(Meldungen(), 2);
}

TEST_F(Doppelt, Mode1WarnsAndMode0DoesNotAsk) {
  Modus("1");
  SCSLSDOC& p = Start();
  EXPECT_EQ(Pruefen(p, "   20", "   0", "W-100"), 1);
  EXPECT_EQ(Meldungen(), 1);
  TearDown();
  Modus("0");
  SCSLSDOC& q = Start();
  EXPECT_EQ(Pruefen(q, "   20", "   0", "W-100"), 1);
  EXPECT_EQ(Meldungen(), 1);
}

}  // namespace
