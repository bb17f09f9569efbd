// Posting codes on single records of an order, called from Lua scripts:
// free texts and value of the production-order header (203, 916), the
// assignment status (920), serial numbers (188), the marking and the free
// fields of position dispositions (905, 917).
#include "posting_fixture.h"

namespace {

// ---------------------------------------------------------------- 203, 916

TEST_F(PostingTest, FreeTextsGoIntoTheHeaderFieldsTheIniNames) {
  tc.Ini("ERP.INI", "[STKPST]\nPC203-Feld1=11\nPC203-Feld3=15\nPC203-Feld4=999\nPC203-Feld5=15\n");
  recs.Rec(40, {{1, "1001"}, {11, "OLDOLDOLD"}, {16, "KEEP"}});
  EXPECT_EQ(Post("LME_PC203", Doc("postingcode=\"203\" orderno=\"1001\" usstring1=\"AB\" usstring2=\"dropped\" "
                                  "usstring3=\"third\" usstring4=\"nofield\" usstring5=\"fifth-longer-than-ten\"")),
            0);
  EXPECT_EQ(ErrorCode(), "0");
  const std::string h = Rec(40, 1, {{1, "1001"}});
  EXPECT_EQ(erptest::Records::Field(40, h, 11, false), "AB        ");  // shorter text: rest blank
  EXPECT_EQ(T(40, h, 15), "fifth-long");                              // the later key wins, cut to the field
  EXPECT_EQ(T(40, h, 16), "KEEP");
  EXPECT_TRUE(Unlocked(40, 1, {{1, "1001"}}));
}

TEST_F(PostingTest, HeaderPostingsRefuseWrongCodesAndUnknownOrders) {
  recs.Rec(40, {{1, "1001"}, {2, "E"}});
  recs.Rec(40, {{1, "1002"}, {2, "P"}, {3, "55"}});
  const struct {
    const char* fn;
    const char* attrs;
    long rc;
    const char* error;
  } cases[] = {
      {"LME_PC203", "postingcode=\"916\" orderno=\"1001\"", 2, "2 PC203 916"},
      {"LME_PC203", "orderno=\"1001\"", 2, "2 PC203"},
      {"LME_PC203", "postingcode=\"203\" orderno=\"x\"", 3, "3 PC203 0"},
      {"LMEPC916", "postingcode=\"203\" orderno=\"1001\"", 2, "2 M31M916 203"},
      {"LMEPC916", "postingcode=\"916\" orderno=\"4711\"", 3, "3 M31M916 4711"},
      {"LMEPC916", "postingcode=\"916\" orderno=\"1001\" usstring1=\"5\"", 4, "4 M31M916 1001"},
      {"LMEPC916", "postingcode=\"916\" orderno=\"1002\" usstring1=\"5\"", 5, "5 M31M916 1002 55"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Post(c.fn, Doc(c.attrs)), c.rc) << c.fn << " " << c.attrs;
    EXPECT_EQ(ErrorCode(), std::to_string(c.rc)) << c.attrs;
    // Formatted keys arrive right-aligned: compare without the blanks.
    std::string e = Error(), compact;
    for (size_t i = 0; i < e.size(); ++i)
      if (e[i] != ' ' || (i > 0 && e[i - 1] != ' ')) compact += e[i];
    EXPECT_EQ(compact, c.error) << c.attrs;
    EXPECT_TRUE(Unlocked(40, 1, {{1, "1001"}}));
  }
  EXPECT_EQ(T(40, Rec(40, 1, {{1, "1001"}}), 81), "0.00");  // nothing written
}

TEST_F(PostingTest, Code916WritesTheValueAndTheWorkingDateAndKeepsErrorcode) {
  recs.Rec(40, {{1, "1001"}, {9, "OLDSTAMP99"}});
  EXPECT_EQ(Post("LMEPC916", Doc("postingcode=\"916\" orderno=\"1001\" usstring1=\"12.5\""), "pre"), 0);
  EXPECT_EQ(ErrorCode(), "pre");
  const std::string h = Rec(40, 1, {{1, "1001"}});
  EXPECT_EQ(T(40, h, 81), "12.50");
  EXPECT_EQ(T(40, h, 9), "260317MP99");  // GV_datum over the field's start
  EXPECT_TRUE(Unlocked(40, 1, {{1, "1001"}}));
}

// ---------------------------------------------------------------- 920

TEST_F(PostingTest, AssignmentStatusIsWrittenWithDateAndUser) {
  recs.Rec(90, {{10, "K"}, {11, "1001"}, {12, "10"}, {13, "12"}, {22, "3"}, {24, "99999"}});
  const std::string doc =
      Doc("postingcode=\"920\" usstring1=\"K\" orderno=\"1001\" posno=\"10\" usstring2=\" 12 \" usstring3=\"3\"");
  // Not configured: refused before any record is read.
  tc.Ini("ERP.INI", "");
  EXPECT_EQ(Post("LMEzuo920", doc), 2);
  EXPECT_EQ(Error(), "2 M31M920");
  tc.Ini("ERP.INI", "[STKPST]\nPC920-ZuoStat=7\n");
  EXPECT_EQ(Post("LMEzuo920", doc, "kept"), 0);
  EXPECT_EQ(ErrorCode(), "kept");
  const std::string r = Rec(90, 1, {{10, "K"}, {11, "1001"}, {12, "10"}, {13, "12"}, {22, "3"}});
  EXPECT_EQ(erptest::Records::Field(90, r, 24, false), "7    ");
  EXPECT_EQ(T(90, r, 14), "20260316");
  EXPECT_EQ(T(90, r, 17), "MM");
  EXPECT_TRUE(Unlocked(90, 1, {{10, "K"}, {11, "1001"}, {12, "10"}, {13, "12"}, {22, "3"}}));

  EXPECT_EQ(Post("LMEzuo920", Doc("postingcode=\"205\"")), 1);
  EXPECT_EQ(Error(), "1 M31M920 205");
  EXPECT_EQ(Post("LMEzuo920", Doc("postingcode=\"920\" usstring1=\"K\" orderno=\"1001\" posno=\"11\"")), 3);
  EXPECT_EQ(ErrorCode(), "3");
}

// ---------------------------------------------------------------- 188

class SerialNumberTest : public PostingTest {
 protected:
  void SetUp() override {
    PostingTest::SetUp();
    tc.Ini("ERP.INI", "[STKPST]\nPC188-SNRpos=2\nPC188-SNRlng=4\nPC188-Feld1=41\nPC188-Feld2=300\n");
    recs.Rec(40, {{1, "1001"}, {12, "P"}});
    recs.Rec(40, {{1, "1002"}});
    recs.Rec(6, {{3, "ITEM"}, {4, "Bez"}});
  }
  std::string Serial(const char* no) { return Rec(124, 1, {{1, no}, {70, "ITEM"}}); }
};

TEST_F(SerialNumberTest, ARangeWritesOneRecordPerCounterAndTakesOverFreeSerials) {
  recs.Rec(124, {{1, "A0100"}, {70, "ITEM"}, {2, "old"}, {9, "3"}, {75, "20200101"}, {41, "x"}});
  EXPECT_EQ(Post("LME_PC188", Doc("postingcode=\"188\" usstring4=\"A0098\" usstring5=\"A0102\" itemno=\"ITEM\" "
                                  "orderno=\"1001\" usdate1=\"05.02.2026\" usstring1=\"free\""),
                 "kept"),
            0);
  EXPECT_EQ(ErrorCode(), "kept");
  for (const char* no : {"A0098", "A0099", "A0100", "A0101", "A0102"}) {
    const std::string r = Serial(no);
    EXPECT_EQ(T(124, r, 9) + T(124, r, 72) + T(124, r, 73) + T(124, r, 74) + T(124, r, 41), "1100120260205MMfree")
        << no;
  }
  // An existing record keeps its description and delivery date.
  EXPECT_EQ(T(124, Serial("A0100"), 2) + T(124, Serial("A0100"), 75), "old20200101");
  EXPECT_EQ(T(124, Serial("A0099"), 2) + T(124, Serial("A0099"), 75), "Bez20260205");
  EXPECT_FALSE(Has(124, 1, {{1, "A0103"}, {70, "ITEM"}}));
}

TEST_F(SerialNumberTest, RefusalsAndASerialOfAnotherOrder) {
  recs.Rec(124, {{1, "S3"}, {70, "ITEM"}, {72, "1002"}});
  const struct {
    const char* attrs;
    long rc;
  } cases[] = {
      {"postingcode=\"189\"", 1},
      {"postingcode=\"188\" orderno=\"1001\" itemno=\"ITEM\"", 2},
      {"postingcode=\"188\" usstring4=\"A0098\" serialno=\"S1\" orderno=\"1001\" itemno=\"ITEM\"", 7},
      {"postingcode=\"188\" usstring4=\"A0102\" usstring5=\"A0098\" orderno=\"1001\" itemno=\"ITEM\"", 7},
      {"postingcode=\"188\" usstring4=\"A0X98\" usstring5=\"A0102\" orderno=\"1001\" itemno=\"ITEM\"", 7},
      {"postingcode=\"188\" serialno=\"S1\" orderno=\"4711\"", 4},
      {"postingcode=\"188\" serialno=\"S1\" orderno=\"1001\"", 5},
      {"postingcode=\"188\" serialno=\"S1\" orderno=\"1001\" itemno=\"NONE\"", 5},
      {"postingcode=\"188\" serialno=\"S3\" orderno=\"1001\" itemno=\"ITEM\"", 6},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Post("LME_PC188", Doc(c.attrs)), c.rc) << c.attrs;
    EXPECT_EQ(ErrorCode(), std::to_string(c.rc)) << c.attrs;
  }
  EXPECT_FALSE(Has(124, 1, {{1, "S1"}, {70, "ITEM"}}));
  EXPECT_EQ(T(124, Serial("S3"), 72), "1002");
  // The same serial for its own order is posted again.
  EXPECT_EQ(Post("LME_PC188", Doc("postingcode=\"188\" serialno=\"S3\" orderno=\"1002\" itemno=\"ITEM\"")), 0);
  EXPECT_EQ(T(124, Serial("S3"), 9), "1");
}

// ---------------------------------------------------------------- 905, 917

class DispoTest : public PostingTest {
 protected:
  void Dispo(const char* kind, const char* order, const char* pos, const char* sub = "0", const char* status = "30",
             const char* flag = " ", const char* mark = " ") {
    recs.Rec(23, {{9, kind}, {11, order}, {12, pos}, {40, sub}, {2, status}, {1, flag}, {82, mark}, {57, "OLD"}});
  }
  std::string Of(const char* kind, const char* order, const char* pos, const char* sub = "0") {
    return Rec(23, 4, {{9, kind}, {11, order}, {12, pos}, {40, sub}});
  }
};

TEST_F(DispoTest, WholeOrderMarksOpenPositionsOnly) {
  Dispo("K", "1001", "10");
  Dispo("K", "1001", "20", "0", "60");       // completed by status
  Dispo("K", "1001", "30", "0", "30", "E");  // completed by flag
  Dispo("K", "1001", "40", "0", "30", " ", "1");
  Dispo("K", "1001", "50", "2");
  Dispo("A", "1001", "10");
  Dispo("K", "1002", "10");
  EXPECT_EQ(Post("LME_PC905", Doc("postingcode=\"905\" orderno=\"1001\" clientname=\"CL\""), "kept"), 0);
  EXPECT_EQ(ErrorCode(), "kept");
  const struct {
    const char *kind, *order, *pos, *sub, *markUserDate;
  } want[] = {{"K", "1001", "10", "0", "1CL260316"}, {"K", "1001", "20", "0", "OLD000000"},
              {"K", "1001", "30", "0", "OLD000000"},       {"K", "1001", "40", "0", "1OLD000000"},
              {"K", "1001", "50", "2", "1CL260316"}, {"A", "1001", "10", "0", "OLD000000"},
              {"K", "1002", "10", "0", "OLD000000"}};
  for (const auto& w : want) {
    const std::string r = Of(w.kind, w.order, w.pos, w.sub);
    EXPECT_EQ(T(23, r, 82) + T(23, r, 57) + T(23, r, 6), w.markUserDate) << w.kind << w.order << w.pos;
  }
  EXPECT_TRUE(Unlocked(23, 4, {{9, "K"}, {11, "1001"}, {12, "10"}, {40, "0"}}));
}

TEST_F(DispoTest, SinglePositionIsCheckedAndNeverTakesAnotherPosition) {
  Dispo("K", "1001", "10", "1");
  Dispo("K", "1001", "30", "0", "60");
  Dispo("K", "1001", "40", "0", "30", "E");
  Dispo("K", "1001", "50");
  const struct {
    const char* attrs;
    long rc;
  } cases[] = {
      {"postingcode=\"906\"", 1},
      {"postingcode=\"905\" usstring1=\"k\" orderno=\"1001\" posno=\"50\"", 5},
      // Position 20 is missing: the record delivered next (position 30) is
      // another position and is left alone.
      {"postingcode=\"905\" orderno=\"1001\" posno=\"20\"", 3},
      {"postingcode=\"905\" orderno=\"1001\" posno=\"30\"", 7},
      {"postingcode=\"905\" orderno=\"1001\" posno=\"40\"", 4},
      {"postingcode=\"905\" orderno=\"1001\" posno=\"50\" usstring2=\"3\"", 3},
      // Position 10 without sub-position: its only record (sub-position 1).
      {"postingcode=\"905\" orderno=\"1001\" posno=\"10\"", 0},
      {"postingcode=\"905\" usstring1=\" K \" orderno=\"1001\" posno=\"50\"", 0},
  };
  for (const auto& c : cases) EXPECT_EQ(Post("LME_PC905", Doc(c.attrs)), c.rc) << c.attrs;
  EXPECT_EQ(T(23, Of("K", "1001", "10", "1"), 82), "1");
  EXPECT_EQ(T(23, Of("K", "1001", "30"), 82), "");
  EXPECT_EQ(T(23, Of("K", "1001", "50"), 57), "MM");
}

TEST_F(DispoTest, Code917WritesFreeValuesByFieldFormat) {
  // 22 is numeric (N9.3), 43 text, 44 cleared by "L".
  tc.Ini("ERP.INI", "[STKPST]\nPC917-Feld1=22\nPC917-Feld2=43\nPC917-Feld3=44\n");
  Dispo("K", "1001", "10");
  Dispo("K", "1001", "30");
  Dispo("K", "1001", "40", "0", "30", "E");
  recs.Rec(23, {{9, "K"}, {11, "1002"}, {12, "10"}, {40, "0"}, {43, "stays"}, {44, "goes"}});
  EXPECT_EQ(Post("LME_PC917", Doc("postingcode=\"917\" orderno=\"1002\" posno=\"10\" usstring3=\"12.5\" "
                                  "usstring5=\"L\""),
                 "kept"),
            0);
  EXPECT_EQ(ErrorCode(), "kept");
  const std::string r = Of("K", "1002", "10");
  EXPECT_EQ(erptest::Records::Field(23, r, 22, false), "        12.500");
  EXPECT_EQ(T(23, r, 43) + "|" + T(23, r, 44) + "|" + T(23, r, 57) + T(23, r, 6), "stays||MM260316");
  EXPECT_EQ(Post("LME_PC917", Doc("postingcode=\"917\" orderno=\"1002\" posno=\"10\" usstring4=\"text\"")), 0);
  EXPECT_EQ(T(23, Of("K", "1002", "10"), 43), "text");

  const struct {
    const char* attrs;
    long rc;
    const char* error;
  } cases[] = {
      {"postingcode=\" 917\"", 5, "5 FAG  917"},
      {"postingcode=\"917\" orderno=\"1001\" posno=\"20\"", 1, ""},  // the next position is not taken
      {"postingcode=\"917\" orderno=\"1001\" posno=\"40\"", 3, ""},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Post("LME_PC917", Doc(c.attrs)), c.rc) << c.attrs;
    if (*c.error) {
      EXPECT_EQ(Error(), c.error);
    }
  }
  EXPECT_EQ(T(23, Of("K", "1001", "30"), 57), "OLD");
  tc.Ini("ERP.INI", "[STKPST]\nPC917-Feld1=999\n");
  EXPECT_EQ(Post("LME_PC917", Doc("postingcode=\"917\" orderno=\"1001\" posno=\"30\" usstring3=\"v\"")), 4);
  EXPECT_EQ(Error(), "4 PC917 999");
  EXPECT_EQ(T(23, Of("K", "1001", "30"), 57), "OLD");
  EXPECT_TRUE(Unlocked(23, 4, {{9, "K"}, {11, "1001"}, {12, "30"}, {40, "0"}}));
}

}  // namespace
