// Network dates of a production order (230 to 233) and the status and
// entry postings on a main record of record type 166 (950 to 954), called
// from Lua scripts.
#include "posting_fixture.h"

namespace {

class NetworkTest : public PostingTest {
 protected:
  void SetUp() override {
    PostingTest::SetUp();
    SCGlbVar::SetText("GV_rest", 0, SCString(std::string(120, ' ')));
    recs.Rec(40, {{1, "1001"}, {3, "59"}});
    recs.Rec(23, {{9, "R"}, {11, "1001"}, {12, "10"}, {40, "3"}, {2, "49"}});
    recs.Rec(23, {{9, "R"}, {11, "1001"}, {12, "20"}, {40, "0"}, {2, "50"}});
    recs.Rec(23, {{9, "F"}, {11, "1001"}, {12, "0"}, {40, "0"}});
    recs.Rec(53, {{1, "A"}, {6, "1001"}, {7, "10"}, {8, "3"}, {3, "60"}, {57, "AP"}, {58, "W1"}});
    recs.Rec(53, {{1, "A"}, {6, "1001"}, {7, "20"}, {8, "0"}, {3, "49"}, {57, "AP"}, {58, "NONE"}});
    recs.Rec(53, {{1, "A"}, {6, "1001"}, {7, "30"}, {8, "0"}, {3, "49"}, {57, "AP"}, {58, "W1"}});
    recs.Rec(53, {{6, "1001"}, {7, "0"}, {8, "0"}});
    recs.Rec(9, {{16, "AP"}, {3, "W1"}});
  }
  static std::string Net(const char* code, const std::string& more) {
    return Doc(std::string("postingcode=\"") + code + "\" OriNetworkNo_KLARWERK=\"1001\" " + more);
  }
  std::string Line(const char* pos, const char* sub = "0") { return Rec(53, 1, {{6, "1001"}, {7, pos}, {8, sub}}); }
};

TEST_F(NetworkTest, MovementDateGoesIntoDispositionAndLine) {
  EXPECT_EQ(Post("LME_PC230", Net("230", "Position_KLARWERK=\"10\" UnterPosition_KLARWERK=\" 3 \" "
                                         "ZpMatBewegung=\"31.02.2021\"")),
            0);
  EXPECT_EQ(ErrorCode(), "0");
  EXPECT_EQ(T(23, Rec(23, 4, {{9, "R"}, {11, "1001"}, {12, "10"}, {40, "3"}}), 31), "20210231");
  EXPECT_EQ(T(53, Line("10", "3"), 19), "20210231");  // the line's own status is not looked at
  EXPECT_TRUE(Unlocked(23, 4, {{9, "R"}, {11, "1001"}, {12, "10"}, {40, "3"}}));
  EXPECT_TRUE(Unlocked(53, 1, {{6, "1001"}, {7, "10"}, {8, "3"}}));

  const struct {
    const char* attrs;
    long rc;
  } cases[] = {
      {"Position_KLARWERK=\"10\" UnterPosition_KLARWERK=\"3\" ZpMatBewegung=\"01.02.2018\"", 2},
      {"Position_KLARWERK=\"10\" UnterPosition_KLARWERK=\"3\" ZpMatBewegung=\"1.2.2021\"", 2},
      {"Position_KLARWERK=\"10\" UnterPosition_KLARWERK=\"3\" ZpMatBewegung=\"01-02-2021\"", 2},
      {"Position_KLARWERK=\"10\" UnterPosition_KLARWERK=\"3\" ZpMatBewegung=\"00.05.2021\"", 2},
      {"Position_KLARWERK=\"10\" UnterPosition_KLARWERK=\"3\" ZpMatBewegung=\"15.13.2021\"", 2},
      {"Position_KLARWERK=\"20\" ZpMatBewegung=\"15.03.2021\"", 7},
      {"Position_KLARWERK=\"99\" ZpMatBewegung=\"15.03.2021\"", 5},
  };
  for (const auto& c : cases) EXPECT_EQ(Post("LME_PC230", Net("230", c.attrs)), c.rc) << c.attrs;
  EXPECT_EQ(Error(), "5 PC230 23 32");
  EXPECT_EQ(Post("LME_PC230", Net("231", "")), 1);
  // No network number: nothing at all, not even the errorcode.
  EXPECT_EQ(Post("LME_PC230", Doc("postingcode=\"230\" OriNetworkNo_KLARWERK=\"x\""), "kept"), 0);
  EXPECT_EQ(ErrorCode(), "kept");
}

TEST_F(NetworkTest, StartAndEndOfALineAndOfTheWholeOrder) {
  EXPECT_EQ(Post("LME_PC231", Net("231", "Position_KLARWERK=\"30\" ZpStart=\"01.03.2021\" ZpEnde=\"01.03.2021\"")), 0);
  const std::string l = Line("30");
  EXPECT_EQ(T(53, l, 13) + T(53, l, 16) + T(53, l, 19) + "|" + T(53, l, 22) + T(53, l, 25) + T(53, l, 28),
            "202103012021030120210301|202103012021030120210301");
  const struct {
    const char* fn;
    std::string doc;
    long rc;
  } cases[] = {
      {"LME_PC231", Net("231", "Position_KLARWERK=\"30\" ZpStart=\"02.03.2021\" ZpEnde=\"01.03.2021\""), 3},
      {"LME_PC231", Net("231", "Position_KLARWERK=\"30\" ZpStart=\"02.03.2021\" ZpEnde=\"1.3.2021\""), 2},
      {"LME_PC231", Net("231", "Position_KLARWERK=\"20\" ZpStart=\"01.03.2021\" ZpEnde=\"02.03.2021\""), 8},
      {"LME_PC231", Net("231", "Position_KLARWERK=\"10\" UnterPosition_KLARWERK=\"3\" ZpStart=\"01.03.2021\" "
                               "ZpEnde=\"02.03.2021\""),
       7},
  };
  for (const auto& c : cases) EXPECT_EQ(Post(c.fn, c.doc), c.rc) << c.doc;
  EXPECT_EQ(T(53, Line("20"), 13), "00000000");  // the refused line keeps its dates
  EXPECT_EQ(Error(), "7 PC230 1001 10   60");

  EXPECT_EQ(Post("LME_PC232", Net("233", "ZpStart=\"05.03.2021\" ZpEnde=\"09.03.2021\"")), 0);
  const std::string h = Rec(40, 1, {{1, "1001"}});
  EXPECT_EQ(T(40, h, 31) + T(40, h, 37) + "|" + T(40, h, 38) + T(40, h, 44), "2021030520210305|2021030920210309");
  const std::string d = Rec(23, 4, {{9, "F"}, {11, "1001"}, {12, "0"}, {40, "0"}});
  EXPECT_EQ(T(23, d, 29) + "|" + T(23, d, 31), "20210305|20210309");
  EXPECT_EQ(T(53, Line("0"), 16) + "|" + T(53, Line("0"), 25), "20210305|20210309");
  EXPECT_TRUE(Unlocked(40, 1, {{1, "1001"}}));
  EXPECT_TRUE(Unlocked(23, 4, {{9, "F"}, {11, "1001"}, {12, "0"}, {40, "0"}}));
  // An empty end date: nothing, although the date check would refuse it.
  EXPECT_EQ(Post("LME_PC232", Net("232", "ZpStart=\"06.03.2021\""), "kept"), 0);
  EXPECT_EQ(ErrorCode(), "kept");
  recs.Rec(40, {{1, "1002"}, {3, "60"}});
  EXPECT_EQ(Post("LME_PC232", Doc("postingcode=\"232\" OriNetworkNo_KLARWERK=\"1002\" ZpStart=\"05.03.2021\" "
                                  "ZpEnde=\"09.03.2021\"")),
            6);
  EXPECT_EQ(Post("LME_PC232", Doc("postingcode=\"232\" OriNetworkNo_KLARWERK=\"1003\" ZpStart=\"05.03.2021\" "
                                  "ZpEnde=\"09.03.2021\"")),
            4);
}

// ---------------------------------------------------------------- 950 to 954

class MainRecordTest : public PostingTest {
 protected:
  void SetUp() override {
    PostingTest::SetUp();
    recs.Rec(166, {{1, "500"}, {3, "20"}, {5, "7"}, {28, "keep"}, {29, "old"}});
    recs.Rec(166, {{1, "600"}, {3, "45"}});
    recs.Rec(166, {{1, "700"}, {2, "X"}, {3, "10"}});
    recs.Rec(168, {{1, "500"}, {2, "1"}, {8, "10"}, {7, "x"}});
    recs.Rec(168, {{1, "500"}, {2, "2"}, {8, "30"}, {17, "OLD"}});
    recs.Rec(168, {{1, "501"}, {2, "1"}, {8, "10"}});
    recs.Rec(169, {{1, "       500"}, {2, "1"}, {12, "50"}});
  }
  std::string Main(const char* no) { return Rec(166, 1, {{1, no}}); }
};

TEST_F(MainRecordTest, StatusPassesToTheRecordsOfTheMainRecord) {
  EXPECT_EQ(Post("LME_PC951", Doc("postingcode=\"950\" usstring1=\"500\""), "kept"), 0);
  EXPECT_EQ(ErrorCode(), "kept");
  std::string m = Main("500");
  EXPECT_EQ(T(166, m, 3) + T(166, m, 20) + T(166, m, 21) + T(166, m, 22), "30202603160000MM");
  const std::string r1 = Rec(168, 1, {{1, "500"}, {2, "1"}});
  EXPECT_EQ(T(168, r1, 7) + T(168, r1, 8) + T(168, r1, 17), "30MM");
  EXPECT_EQ(T(168, Rec(168, 1, {{1, "500"}, {2, "2"}}), 17), "OLD");  // already at the status
  EXPECT_EQ(T(168, Rec(168, 1, {{1, "501"}, {2, "1"}}), 8), "10");   // another main record
  EXPECT_EQ(T(169, Rec(169, 1, {{1, "       500"}}), 12), "30");  // also from a higher status
  EXPECT_TRUE(Unlocked(166, 1, {{1, "500"}}));
  EXPECT_TRUE(Unlocked(168, 1, {{1, "500"}, {2, "1"}}));

  EXPECT_EQ(Post("LME_PC950", Doc("postingcode=\"951\" usstring1=\"500\" usnumber2=\"2.5\" usstring3=\"04.05.2026 "
                                  "10:00:00\"")),
            0);
  m = Main("500");
  EXPECT_EQ(T(166, m, 3) + "|" + T(166, m, 5) + "|" + T(166, m, 28) + "|" + T(166, m, 29) + "|" + T(166, m, 30) + "|" +
                T(166, m, 31),
            "40|7.000|keep||20260504|2.500");
  EXPECT_EQ(Post("LME_PC950", Doc("postingcode=\"950\" usstring1=\"500\"")), 3);
  EXPECT_EQ(Error(), "3 PC950        500   40");
  EXPECT_EQ(Post("LME_PC950", Doc("postingcode=\"951\" usstring1=\"600\"")), 3);
  EXPECT_EQ(Post("LME_PC950", Doc("postingcode=\"951\" usstring1=\"700\"")), 3);
  EXPECT_EQ(Post("LME_PC950", Doc("postingcode=\"951\" usstring1=\"800\"")), 1);
  EXPECT_EQ(Error(), "1 PC250        800");
  EXPECT_EQ(Post("LME_PC950", Doc("postingcode=\"952\" usstring1=\"500\"")), 5);
  EXPECT_EQ(Error(), "5 FAG 952");
}

TEST_F(MainRecordTest, EntriesAreNumberedPerMainRecord) {
  for (int i = 0; i < 2; ++i)
    EXPECT_EQ(Post("LME_PC953", Doc("postingcode=\"953\" usstring1=\"500\" usflag1=\"1\" usnumber1=\"3.5\" "
                                    "usstring2=\"text\"")),
              0);
  EXPECT_EQ(Post("LME_PC953", Doc("postingcode=\"953\" usstring1=\"600\"")), 0);
  EXPECT_EQ(Post("LME_PC953", Doc("postingcode=\"953\" usstring1=\"500\"")), 0);
  const std::string e = Rec(171, 1, {{1, "500"}, {2, "3"}});
  EXPECT_TRUE(Has(171, 1, {{1, "600"}, {2, "1"}}));
  const std::string first = Rec(171, 1, {{1, "500"}, {2, "1"}});
  EXPECT_EQ(T(171, first, 3) + "|" + T(171, first, 4) + "|" + T(171, first, 5), "1|3.500|text");
  // The last entry number the format holds: no further entry.
  recs.Rec(171, {{1, "700"}, {2, "999"}});
  EXPECT_EQ(Post("LME_PC953", Doc("postingcode=\"953\" usstring1=\"700\"")), 4);
  EXPECT_EQ(Error(), "4 PC950 171        700");

  EXPECT_EQ(Post("LME_PC954", Doc("postingcode=\"954\" usstring1=\"500\" usflag1=\"1\" usnumber1=\"1\" "
                                  "usnumber4=\"4\" usflag2=\"2\" usstring2=\"x\"")),
            0);
  EXPECT_EQ(Post("LME_PC954", Doc("postingcode=\"954\" usstring1=\"500\" usflag1=\"1\" usnumber1=\"1\" "
                                  "usnumber4=\"4\" usflag2=\"2\" usstring2=\"y\"")),
            6);
  EXPECT_EQ(Post("LME_PC954", Doc("postingcode=\"953\" usstring1=\"500\"")), 5);
}

}  // namespace
