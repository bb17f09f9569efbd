// Component batches per product serial number (posting code 189 through
// LME_CST_R) from Lua scripts: link records created and added to, the unit
// conversions, a second order line, and the refusals.
#include "posting_fixture.h"

namespace {

class ComponentBatchTest : public PostingTest {
 protected:
  void SetUp() override {
    PostingTest::SetUp();
    std::string rest(120, ' ');
    rest[59] = 'A';  // key prefix of the lines and operations of these postings
    SCGlbVar::SetText("GV_rest", 0, SCString(rest));
    SCGlbVar::SetText("GV_bukennz", 0, "ABCDEFGHIJKLMNOP");  // 14: N
    recs.Rec(40, {{1, "1001"}, {18, "PROD"}});
    recs.Rec(53, {{1, "A"}, {6, "1001"}, {7, "10"}, {8, "0"}, {51, "COMP"}, {48, "KG"}});
    recs.Rec(53, {{1, "A"}, {6, "1001"}, {7, "20"}, {8, "0"}, {51, "COMP"}, {48, "KG"}});
    recs.Rec(53, {{1, "X"}, {6, "1001"}, {7, "30"}, {8, "0"}, {51, "COMP"}, {48, "KG"}});
    recs.Rec(65, {{1, "A"}, {4, "77"}, {5, "0"}, {6, "1001"}, {7, "20"}, {8, "0"}});
    recs.Rec(6, {{3, "PROD"}, {13, "ST"}});
    recs.Rec(25, {{1, "KG"}, {2, "G"}, {3, "COMP"}, {4, "1"}, {5, "1000"}});
    recs.Rec(88, {{2, "PROD"}, {3, "L1"}, {4, "SN1"}});
    recs.Rec(88, {{2, "COMP"}, {3, "L1"}, {4, "B1"}});
  }
  static std::string Cst(const std::string& more) {
    return Doc("postingcode=\"189\" usstring3=\"PROD\" serialno=\"SN1\" itemno=\"COMP\" batchno=\"B1\" "
               "usnumber1=\"1\" bookquantity=\"500\" quantityunit=\"g\" " + more);
  }
  std::vector<std::string> Links() {
    std::vector<std::string> out;
    SCString r(erptest::Record(91, {{2, "PROD"}, {3, "SN1"}, {6, "COMP"}, {7, "B1"}}));
    ULONG isn = 0;
    ULONG st = DbsSelect(appl, 91, 0, 1, r, isn);
    while ((st == dbs::kOk || st == dbs::kNextDelivered) && T(91, r.str(), 3) == "SN1") {
      out.push_back(T(91, r.str(), 13) + ":" + T(91, r.str(), 4) + "/" + T(91, r.str(), 8) + T(91, r.str(), 9));
      st = DbsFetchNext(appl, 91, 0, 4, r, isn);
    }
    return out;
  }
};

TEST_F(ComponentBatchTest, RepeatedPostingsAddUpPerOrderLine) {
  EXPECT_EQ(Post("LME_CST_R", Cst("orderno=\"1001\" usstring1=\"10\" usstring2=\" 0 \""), "kept"), 0);
  EXPECT_EQ(ErrorCode(), "kept");
  EXPECT_EQ(Links(), (std::vector<std::string>{"10:1.000/0.500KG"}));
  const std::string l = Rec(91, 1, {{2, "PROD"}, {3, "SN1"}, {6, "COMP"}, {7, "B1"}, {11, "N"}, {12, "1001"},
                                    {13, "10"}, {14, "         0"}});
  EXPECT_EQ(T(91, l, 5) + T(91, l, 20) + T(91, l, 23) + T(91, l, 41), "ST20260316MM31M-CSTR");
  EXPECT_EQ(Post("LME_CST_R", Cst("orderno=\"1001\" usstring1=\"10\" usstring2=\"0\"")), 0);
  EXPECT_EQ(Links(), (std::vector<std::string>{"10:2.000/1.000KG"}));
  // Another order line (through its operation) for the same serial number
  // and batch: key 1 of the link records holds one record for both, so the
  // insert is refused as a database error and nothing is added.
  EXPECT_EQ(Post("LME_CST_R", Cst("posno=\"77\" orderno=\"9999\"")), 1);
  EXPECT_EQ(Error(), "1 CSTR 91 14");
  EXPECT_EQ(Links(), (std::vector<std::string>{"10:2.000/1.000KG"}));
  EXPECT_TRUE(Unlocked(91, 1, {{2, "PROD"}, {3, "SN1"}, {6, "COMP"}, {7, "B1"}}));
}

TEST_F(ComponentBatchTest, Refusals) {
  const struct {
    std::string doc;
    long rc;
  } cases[] = {
      {Doc("postingcode=\"200\""), 2},
      {Cst("orderno=\"1002\" usstring1=\"10\" usstring2=\"0\""), 3},
      {Cst("orderno=\"1001\" usstring1=\"11\" usstring2=\"0\""), 4},
      {Cst("posno=\"78\""), 5},
      {Cst("orderno=\"1001\" usstring1=\"30\" usstring2=\"0\""), 6},
      {Cst("orderno=\"1001\" usstring1=\"10\" usstring2=\"0\" usstring4=\"KARTON\""), 10},
      {Doc("postingcode=\"189\" usstring3=\"PROD\" serialno=\"SN2\" itemno=\"COMP\" batchno=\"B1\" orderno=\"1001\" "
           "usstring1=\"10\" usstring2=\"0\""),
       9},
      {Doc("postingcode=\"189\" usstring3=\"OTHER\" orderno=\"1001\" usstring1=\"10\" usstring2=\"0\""), 7},
      {Doc("postingcode=\"189\" usstring3=\"PROD\" itemno=\"X\" orderno=\"1001\" usstring1=\"10\" usstring2=\"0\""),
       8},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Post("LME_CST_R", c.doc), c.rc) << c.doc;
    EXPECT_EQ(ErrorCode(), std::to_string(c.rc)) << c.doc;
    EXPECT_EQ(inst.QueryErrorObject().QueryPrefixMSG().str(), "CSTR") << c.doc;
  }
  EXPECT_TRUE(Links().empty());
}

}  // namespace
