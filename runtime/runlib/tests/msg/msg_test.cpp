// Message catalogue: seeding record type 2, lookups, placeholders, system texts.
#include <gtest/gtest.h>

#include "erptest/company.h"
#include "erptest/records.h"
#include "runlib/dbs.h"
#include "runlib/msg.h"

namespace {

TEST(Catalogue, SeededIntoRecordType2AndFilled) {
  erptest::TestCompany co;
  long app = co.App();
  bool found = false;
  std::string t = rt::MessageText(app, "F000007", {"P800"}, &found);
  EXPECT_TRUE(found);
  EXPECT_NE(t.find("P800"), std::string::npos);
  EXPECT_EQ(t.find('@'), std::string::npos);
  erptest::Records recs(co);
  EXPECT_GT(recs.Count(2), 10);
  auto rec = recs.Find(2, 1, {{1, "F000007"}});
  ASSERT_TRUE(rec.has_value());
  EXPECT_EQ(rec->size(), 96u);
  // The company's own record wins over the files.
  SCString buf(*rec);
  ULONG isn = 0;
  ASSERT_EQ(DbsSelect(app, 2, 1, 1, buf, isn), 0u);
  std::string changed = "F000007Eigener Text @";
  changed.resize(96, ' ');
  SCString w(changed);
  ASSERT_EQ(DbsUpdate(app, 2, w, isn, 0), 0u);
  EXPECT_EQ(rt::MessageText(app, "F000007", {"X"}), "Eigener Text X");
}

TEST(Catalogue, MissingKeyAndSystemTexts) {
  erptest::TestCompany co;
  SCString text;
  EXPECT_EQ(SCSysMsg::StdQueryMessage("F999999", text, 1), 0);
  EXPECT_EQ(text.Left(5), "Messa");
  EXPECT_EQ(SCSysMsg::StdQueryMessage("Txt", "Yes", text, 1), 1);
  EXPECT_EQ(text, "Ja");
  EXPECT_EQ(SCSysMsg::StdQueryMessage("SYS", 196, text, 1), 1);
  SCSysMsg::CompleteMessage(text, "PROG.EXE");
  EXPECT_NE(text.Find("PROG.EXE"), -1);
  EXPECT_EQ(SvcGetMeldung("F999999"), "");
  SCString t2;
  EXPECT_EQ(SvcGetMeldung(0, "Q000100", t2), 0);
  EXPECT_FALSE(t2.IsEmpty());
}

TEST(Catalogue, PlaceholdersAndKeys) {
  EXPECT_EQ(rt::FillPlaceholders("a @ b @ c @", {"1", "2"}), "a 1 b 2 c ");
  EXPECT_TRUE(rt::IsMessageKey("F000007"));
  EXPECT_TRUE(rt::IsMessageKey("Q435010"));
  EXPECT_TRUE(rt::IsMessageKey("M12S001"));
  EXPECT_FALSE(rt::IsMessageKey("F00007"));
  EXPECT_FALSE(rt::IsMessageKey("Hallo Welt"));
  // Every file message of a company key fits a catalogue record.
  for (auto& [k, t] : rt::CatalogueFileMessages()) {
    if (k.size() <= 7) {
      EXPECT_LE(t.size(), 88u) << k;
    }
  }
}

}  // namespace
