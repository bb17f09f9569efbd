// Scripted users entering quantities against the packaging unit (MNGVPE)
// and the minimum order quantity (MNGMIND) of a part: the message or
// question each gives and the quantity that is stored in the end.
#include <gtest/gtest.h>

#include <string>

#include "erptest/company.h"
#include "erptest/records.h"
#include "runlib/company_setup.h"
#include "runlib/dbs.h"
#include "runlib/ini.h"
#include "runlib/paths.h"

namespace {

using erptest::Records;

class Mengenpruefung : public ::testing::Test {
 protected:
  void SetUp() override {
    rt::CreateCompanyFromTemplate(rt::SourceRoot() / "data" / "demo", co.root());
    // Packaging unit 12 (part field 46), minimum order quantity 10.
    recs.Rec(6, {{3, "V-100"}, {4, "Scheibe"}, {13, "STK"}, {46, "12"}});
    recs.Rec(24, {{3, "V-100"}, {4, "001"}, {7, "500"}});
    recs.Rec(27, {{1, "V-100"}, {2, "001"}});
    recs.Rec(28, {{1, "V-100"}, {2, "STK"}, {3, "9.00"}, {34, "10"}});
    ini = co.ReadFile("ini/SLSDOC.INI");
  }
  void Einstellen(const std::string& zeilen) {
    std::string neu = ini;
    neu.replace(neu.find("COMSG=Y"), 7, "COMSG=N");
    neu.replace(neu.find("[SLSDOC]\n") + 9, 0, zeilen);
    co.File("ini/SLSDOC.INI", neu);
    rt::IniFlushCache();
  }
  std::string Meldungen() const {
    std::string k;
    for (const auto& b : co.Captured("box")) k += (k.empty() ? "" : ",") + b.data.at("key");
    return k;
  }

  erptest::TestCompany co;
  Records recs{co};
  std::string ini;
};

TEST_F(Mengenpruefung, PackagingUnitAndMinimumQuantity) {
  struct Fall {
    const char* name;
    const char* einstellung;
    const char* zeile;  // entries after the part
    const char* meldungen;
    double gespeichert;
  } faelle[] = {
      {"message, more than one unit", "MNGVPE=1\nMNGVPEFELD=46\n", "enter 122=\"30\"\nevent 0 field 122\n", "M435065", 30},
      {"message, less than one unit", "MNGVPE=1\nMNGVPEFELD=46\n", "enter 122=\"5\"\nevent 0 field 122\n", "M435064", 5},
      {"question, rounded up on answer 1", "MNGVPE=2\nMNGVPEFELD=46\n",
       "enter 122=\"30\"\nevent 0 field 122\nbox Q435038 1\n", "Q435038", 36},
      {"question, kept on answer 101", "MNGVPE=2\nMNGVPEFELD=46\n",
       "enter 122=\"30\"\nevent 0 field 122\nbox Q435038 101\n", "Q435038", 30},
      {"a whole multiple passes", "MNGVPE=2\nMNGVPEFELD=46\n", "enter 122=\"36\"\nevent 0 field 122\n", "", 36},
      {"refused, then a multiple", "MNGVPE=5\nMNGVPEFELD=46\n",
       "enter 122=\"30\"\nevent 0 field 122\nenter 122=\"24\"\nevent 0 field 122\n", "F435124", 24},
      {"minimum refused, then reached", "MNGMIND=4\n",
       "enter 122=\"5\"\nevent 0 field 122\nenter 122=\"12\"\nevent 0 field 122\n", "F435099", 12},
      {"minimum as a message", "MNGMIND=1\n", "enter 122=\"5\"\nevent 0 field 122\n", "M435047", 5},
      {"minimum question, answer 1 passes", "MNGMIND=3\n", "enter 122=\"5\"\nevent 0 field 122\nbox Q435026 1\n",
       "Q435026", 5},
  };
  const long vorher = recs.Count(rtype::DISPOSATZ);
  long gespeichert = 0;
  for (const auto& f : faelle) {
    SCOPED_TRACE(f.name);
    Einstellen(f.einstellung);
    co.company().ClearCapture();
    std::string skript = "event 106\nenter 13=\"10001\"\nevent 0 field 13\nend\nenter 19=\"R\"\nevent 0 field 19\nend\nend\n"
                         "enter 13=\"V-100\"\nevent 0 field 13\n" +
                         std::string(f.zeile) + "end\nevent 106\nevent 110\n";
    ASSERT_EQ(co.Run("SLSDOC", {.menu = "435"}, skript), 0);
    EXPECT_EQ(Meldungen(), f.meldungen);
    EXPECT_TRUE(co.Captured("script-error").empty());
    ASSERT_EQ(recs.Count(rtype::DISPOSATZ), vorher + ++gespeichert);
    // The order just numbered from the order range.
    const std::string beleg = recs.Parameter("NK400dis")->substr(8, 7);
    auto dispo = recs.Find(rtype::DISPOSATZ, 4, {{9, "K"}, {11, beleg}, {12, "10"}, {40, "0"}});
    ASSERT_TRUE(dispo);
    EXPECT_DOUBLE_EQ(Records::Number(23, *dispo, 22), f.gespeichert);
  }
}

}  // namespace
