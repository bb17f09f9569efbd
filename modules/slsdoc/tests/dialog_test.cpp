// The main dialog driven by scripted users on the demo company: an order,
// a quote and a credit note entered and stored over the header masks and
// one item line; required header fields; bad input in the fields.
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

// Order entry: new document, customer, header masks 2 and 3, one item line,
// end of the document, leave the program. `kopf` adds entries of the first
// mask, `zeile` replaces the item line.
std::string Skript(const std::string& kunde, const std::string& kopf = "",
                   const std::string& zeile = "enter 13=\"W-100\"\nevent 0 field 13\nenter 122=\"5\"\nevent 0 field 122\n") {
  return "event 106\n"
         "enter 13=\"" + kunde + "\"\n"
         "event 0 field 13\n" + kopf +
         "end\n"
         "enter 19=\"REF-1\"\n"
         "event 0 field 19\n"
         "end\n"
         "end\n" + zeile +
         "end\n"
         "event 106\n"
         "event 110\n";
}

class Auftragserfassung : public ::testing::Test {
 protected:
  void SetUp() override {
    rt::CreateCompanyFromTemplate(rt::SourceRoot() / "data" / "demo", co.root());
    rt::IniFlushCache();
    // The tests count the order headers and positions the entry stores: the
    // sales documents the demo template holds for other programs go first.
    DbsDeleteAll(0, rtype::AUFTRAGSKOPF);
    DbsDeleteAll(0, rtype::POSITION);
  }
  int Lauf(const std::string& menu, const std::string& skript) { return co.Run("SLSDOC", {.menu = menu}, skript); }
  // Message keys of the boxes shown, in order.
  std::string Meldungen() const {
    std::string k;
    for (const auto& b : co.Captured("box")) k += (k.empty() ? "" : ",") + b.data.at("key");
    return k;
  }
  std::string Feld(long rt, const std::string& satz, long f) { return Records::Field(rt, satz, f); }
  double Zahl(long rt, const std::string& satz, long f) { return Records::Number(rt, satz, f); }
  std::string Bereich(const std::string& schluessel) { return recs.Parameter(schluessel)->substr(8, 7); }

  erptest::TestCompany co;
  Records recs{co};
};

TEST_F(Auftragserfassung, OrderOfOneItemLineIsStoredWithItsRecords) {
  ASSERT_EQ(Lauf("435", Skript("10001")), 0);
  EXPECT_EQ(Meldungen(), "");
  // Header numbered from the order range, which moved on by one.
  auto koepfe = recs.All(rtype::AUFTRAGSKOPF);
  ASSERT_EQ(koepfe.size(), 1u);
  const std::string& kopf = koepfe[0];
  EXPECT_EQ(Feld(38, kopf, 1), "4600001");
  EXPECT_EQ(Bereich("NK400dis"), "4600001");
  EXPECT_EQ(Feld(38, kopf, 13), "10001");
  EXPECT_EQ(Feld(38, kopf, 19), "REF-1");
  // Position priced from the customer's condition: 5 x 17.90 less 5 %.
  auto pos = recs.Find(rtype::POSITION, 1, {{9, "K"}, {10, "4600001"}, {11, "10"}, {12, "0"}});
  ASSERT_TRUE(pos);
  EXPECT_EQ(Feld(47, *pos, 1), "K");
  EXPECT_EQ(Feld(47, *pos, 13), "W-100");
  EXPECT_DOUBLE_EQ(Zahl(47, *pos, 23), 17.90);
  EXPECT_DOUBLE_EQ(Zahl(47, *pos, 25), 85.03);
  EXPECT_DOUBLE_EQ(Zahl(47, *pos, 78), 89.50);
  // Disposition of the line.
  auto dispo = recs.Find(rtype::DISPOSATZ, 4, {{9, "K"}, {11, "4600001"}, {12, "10"}, {40, "0"}});
  ASSERT_TRUE(dispo);
  EXPECT_EQ(Feld(23, *dispo, 7), "W-100");
  EXPECT_EQ(Feld(23, *dispo, 8), "001");
  EXPECT_DOUBLE_EQ(Zahl(23, *dispo, 22), 5);
  EXPECT_DOUBLE_EQ(Zahl(23, *dispo, 23), 5);
  EXPECT_DOUBLE_EQ(Zahl(23, *dispo, 39), 5);
  // Committed quantities in part and stock record.
  EXPECT_DOUBLE_EQ(Zahl(6, *recs.Find(rtype::TEILESTAMM, 1, {{3, "W-100"}}), 34), 5);
  EXPECT_DOUBLE_EQ(Zahl(24, *recs.Find(rtype::LAGERSATZ, 1, {{3, "W-100"}, {4, "001"}}), 12), 5);
  // Order statistics: the position's row and the month's summary.
  EXPECT_EQ(recs.Count(rtype::VKSTATISTIK), 2);
  // Reconciliation applied: the header carries the order's value.
  EXPECT_DOUBLE_EQ(Zahl(38, kopf, 90), 85.03);
}

TEST_F(Auftragserfassung, QuoteAndCreditNoteTakeTheirOwnRanges) {
  // A quote: range "NKangeb ", no committed quantities, no statistics.
  ASSERT_EQ(Lauf("431", Skript("10001")), 0);
  auto angebote = recs.All(rtype::ANGEBOTSKOPF);
  ASSERT_EQ(angebote.size(), 1u);
  EXPECT_EQ(Feld(49, angebote[0], 1), "2600001");
  auto pos = recs.Find(rtype::POSITION, 1, {{9, "A"}, {10, "2600001"}, {11, "10"}, {12, "0"}});
  ASSERT_TRUE(pos);
  EXPECT_DOUBLE_EQ(Zahl(47, *pos, 23), 17.90);
  EXPECT_DOUBLE_EQ(Zahl(6, *recs.Find(rtype::TEILESTAMM, 1, {{3, "W-100"}}), 34), 0);
  EXPECT_EQ(recs.Count(rtype::VKSTATISTIK), 0);

  // A credit note (document kind "G"): the credit-note range (here the
  // order range), the committed quantities untouched, no statistics.
  ASSERT_EQ(Lauf("435", Skript("10001", "enter 6=\"G \" 7=\"G\"\nevent 0 field 6\n")), 0);
  auto koepfe = recs.All(rtype::AUFTRAGSKOPF);
  ASSERT_EQ(koepfe.size(), 1u);
  EXPECT_EQ(Feld(38, koepfe[0], 6), "G");
  EXPECT_EQ(Feld(38, koepfe[0], 1), "4600001");
  auto dispo = recs.Find(rtype::DISPOSATZ, 4, {{9, "K"}, {11, "4600001"}, {12, "10"}, {40, "0"}});
  ASSERT_TRUE(dispo);
  EXPECT_EQ(Feld(23, *dispo, 2), "01");
  EXPECT_DOUBLE_EQ(Zahl(6, *recs.Find(rtype::TEILESTAMM, 1, {{3, "W-100"}}), 34), 0);
  EXPECT_DOUBLE_EQ(Zahl(24, *recs.Find(rtype::LAGERSATZ, 1, {{3, "W-100"}, {4, "001"}}), 12), 0);
  EXPECT_EQ(recs.Count(rtype::VKSTATISTIK), 0);
}

TEST_F(Auftragserfassung, RequiredHeaderFieldsKeepTheUserInTheMask) {
  // The customer (required, content checked) left empty: the first mask
  // stays open and nothing is numbered.
  std::string skript =
      "event 106\n"
      "enter 13=\"\"\n"
      "event 0 field 13\n"
      "end\n"
      // now the customer is typed and the header is stored
      "enter 13=\"10001\"\n"
      "event 0 field 13\n"
      "end\n"
      // header mask 2: leaving the program and completing the mask are
      // refused while the required reference was not entered
      "event 110\n"
      "end\n"
      "enter 19=\"REF-2\"\n"
      "event 0 field 19\n"
      "end\n"
      "end\n"
      "event 106\n"
      "event 110\n";
  ASSERT_EQ(Lauf("435", skript), 0);
  EXPECT_EQ(Meldungen(), "F435133,F435132");
  auto koepfe = recs.All(rtype::AUFTRAGSKOPF);
  ASSERT_EQ(koepfe.size(), 1u);
  EXPECT_EQ(Feld(38, koepfe[0], 19), "REF-2");
  EXPECT_EQ(Bereich("NK400dis"), "4600001");
  // The second mask was shown again until the reference was left.
  int maske2 = 0;
  for (const auto& d : co.Captured("dialog"))
    if (d.data.count("help") && d.data.at("help").find("0010") != std::string::npos && d.data.at("op") == "begin")
      ++maske2;
  EXPECT_EQ(maske2, 2);
}

TEST_F(Auftragserfassung, BadInputIsRefusedAndNothingIsStoredHalf) {
  // Unknown customer: F000152, the field is refused; the user ends.
  // The field stays open: another customer is typed, then the user ends.
  ASSERT_EQ(Lauf("435",
                 "event 106\nenter 13=\"99999\"\nevent 0 field 13\n"
                 "enter 13=\"10002\"\nevent 0 field 13\nevent 100\nevent 110\n"),
            0);
  EXPECT_EQ(Meldungen(), "F000152");
  EXPECT_TRUE(co.Captured("script-error").empty());
  EXPECT_EQ(recs.Count(rtype::AUFTRAGSKOPF), 0);
  EXPECT_EQ(Bereich("NK400dis"), "4600000");

  // Unknown part, a quantity that is no number, a delivery date that does
  // not exist: each refused with its message; then the line is left empty
  // and the document ends without a position.
  co.company().ClearCapture();
  std::string zeile =
      "enter 13=\"X-999\"\nevent 0 field 13\n"
      "enter 13=\"W-100\"\nevent 0 field 13\n"
      "enter 122=\"fünf\"\nevent 0 field 122\n"
      "enter 54=\"20261332\"\nevent 0 field 54\n"
      "event 106\nevent 110\n";
  std::string skript = "event 106\nenter 13=\"10001\"\nevent 0 field 13\nend\nenter 19=\"R\"\nevent 0 field 19\nend\nend\n" + zeile;
  ASSERT_EQ(Lauf("435", skript), 0);
  EXPECT_EQ(Meldungen(), "F000053,F000027,F000120");
  EXPECT_EQ(recs.Count(rtype::AUFTRAGSKOPF), 1);  // the header was stored with mask 1
  EXPECT_EQ(recs.Count(rtype::POSITION), 0);
  EXPECT_EQ(recs.Count(rtype::VKSTATISTIK), 0);
  EXPECT_DOUBLE_EQ(Zahl(6, *recs.Find(rtype::TEILESTAMM, 1, {{3, "W-100"}}), 34), 0);
}

TEST_F(Auftragserfassung, SundryPartCodeStartsThePartCreation) {
  // "DV" is a sundry part code of the company: typed as the part of an item
  // line it starts the part-creation program with the mirrored masks.
  std::string ini = co.ReadFile("ini/ERP.INI");
  ini.replace(ini.find("[GLOBALS]\n") + 10, 0, "GV_divers=\"DV\"\n");
  co.File("ini/ERP.INI", ini);
  rt::IniFlushCache();
  std::string zeile = "enter 13=\"DV\"\nevent 0 field 13\nevent 106\nevent 110\n";
  std::string skript = "event 106\nenter 13=\"10001\"\nevent 0 field 13\nend\nenter 19=\"R\"\nevent 0 field 19\nend\nend\n" + zeile;
  ASSERT_EQ(Lauf("435", skript), 0);
  std::string starts;
  for (const auto& s : co.Captured("start")) starts += s.text + "\n";
  EXPECT_NE(starts.find("11B:/Startupmode=Create /IniQualifier=11B /Mirror=PGM146_1_3,SLSDOC_30,SLSDOC_30_F13"),
            std::string::npos)
      << starts;
  EXPECT_EQ(recs.Count(rtype::POSITION), 0);
}

}  // namespace
