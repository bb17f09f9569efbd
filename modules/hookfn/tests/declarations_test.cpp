// Time and quantity declarations from Lua scripts: a start opens the
// person's running entry and posts the start, the end finds it, computes
// working time (work-centre calendar) and elapsed time (24-hour day), posts
// the feedback into operation, line and header, and removes the entry; the
// refusals and the all-or-nothing end.
#include "posting_fixture.h"

namespace {

class DeclarationTest : public PostingTest {
 protected:
  void SetUp() override {
    PostingTest::SetUp();
    std::string rest(120, ' ');
    rest[60] = 'A';  // key prefix of the operation records
    rest[68] = '1';  // declarations allowed
    SCGlbVar::SetText("GV_rest", 0, SCString(rest));
    tc.Ini("ERP.INI", "[STKPST]\nPC213-PS=N\nPC214-PS=N\nPC215-PS=N\n");
    recs.Rec(40, {{1, "1001"}, {3, "30"}});
    recs.Rec(53, {{6, "1001"}, {7, "0"}, {3, "30"}});  // the order's position-0 line (no sub-line)
    recs.Rec(53, {{6, "1001"}, {7, "10"}, {8, "0"}, {3, "30"}, {57, "AP"}, {58, "W1"}, {63, "H"}, {71, "10"},
                  {47, "100"}, {68, "P1"}});
    recs.Rec(65, {{1, "A"}, {4, "10"}, {5, "0"}, {6, "1001"}, {7, "10"}, {8, "0"}, {26, "ST"}});
    recs.Rec(23, {{9, "F"}, {11, "1001"}, {12, "0"}, {2, "30"}});
    recs.Rec(9, {{16, "AP"}, {3, "W1"}, {20, "8"}, {12, "KS"}});
    recs.Rec(9, {{16, "PS"}, {3, "P1"}, {12, "PK"}});
    recs.Rec(9, {{16, "PS"}, {3, "P2"}});
  }
  static std::string Decl(const char* code, const char* dateAttr, const char* when, const char* more = "") {
    return Doc(std::string("postingcode=\"") + code + "\" orderno=\"1001\" posno=\"10\" staffnumber=\"P1\" " +
               dateAttr + "=\"" + when + "\" " + more);
  }
  std::string Operation() { return Rec(65, 1, {{1, "A"}, {4, "10"}, {5, "0"}}); }
  std::string Line() { return Rec(53, 1, {{6, "1001"}, {7, "10"}, {8, "0"}}); }
  bool Running(const char* staff, const char* kind) {
    return Has(77, 1, {{2, "1001"}, {3, "10"}, {4, staff}, {1, kind}});
  }
  // Header, line, operation, the position record and running entries are free.
  bool AllUnlocked() {
    bool free = Unlocked(40, 1, {{1, "1001"}}) && Unlocked(53, 1, {{6, "1001"}, {7, "10"}, {8, "0"}}) &&
                Unlocked(53, 1, {{6, "1001"}, {7, "0"}}) && Unlocked(65, 1, {{1, "A"}, {4, "10"}, {5, "0"}});
    if (Has(23, 4, {{9, "F"}, {11, "1001"}, {12, "0"}}))
      free = free && Unlocked(23, 4, {{9, "F"}, {11, "1001"}, {12, "0"}});
    if (Running("P1", "1")) free = free && Unlocked(77, 1, {{2, "1001"}, {3, "10"}, {4, "P1"}, {1, "1"}});
    return free;
  }
  std::string Feedback(const char* seq) { return Rec(65, 3, {{6, "1001"}, {7, "10"}, {8, "0"}, {5, seq}}); }
};

TEST_F(DeclarationTest, SetUpStartThenEndPostsTimesOverTheNight) {
  EXPECT_EQ(Post("LME_PC213", Decl("213", "startdateprep", "16.03.2026 06:00:00", "user1=\"u1\""), "kept"), 0);
  EXPECT_EQ(ErrorCode(), "kept");
  EXPECT_TRUE(Running("P1", "1"));
  const std::string start = Feedback("1");
  EXPECT_EQ(T(65, start, 17) + T(65, start, 19) + "|" + T(65, start, 40) + T(65, start, 42), "202603160600|202603160600");
  EXPECT_EQ(T(65, start, 100) + T(65, start, 62) + T(65, start, 76) + T(65, start, 2), "PC213P1u1E");
  // A second start of the same person on the line is refused.
  EXPECT_EQ(Post("LME_PC215", Decl("215", "startdateexec", "16.03.2026 07:00:00")), 1);
  EXPECT_EQ(ErrorCode(), "20");

  EXPECT_EQ(Post("LME_PC214", Decl("214", "duedateprep", "17.03.2026 02:00:00", "terminated=\"e\" preptimeid=\"AB\"")),
            0);
  EXPECT_FALSE(Running("P1", "1"));
  const std::string end = Feedback("2");
  EXPECT_EQ(T(65, end, 17) + T(65, end, 19) + "|" + T(65, end, 43) + T(65, end, 45), "202603160600|202603170200");
  EXPECT_EQ(T(65, end, 97), "A");
  // Elapsed 20 hours on the 24-hour day; working time: 06:00-08:00 and
  // 00:00-02:00 of the work centre's 8-hour days.
  EXPECT_EQ(T(65, end, 38) + "|" + T(65, end, 36), "20.000|20.000");
  EXPECT_EQ(T(65, end, 39) + "|" + T(65, end, 37), "4.000|4.000");

  const std::string op = Operation();
  EXPECT_EQ(T(65, op, 2), "E");
  EXPECT_EQ(T(65, op, 40) + T(65, op, 42) + "|" + T(65, op, 43) + T(65, op, 45), "202603160600|202603170200");
  EXPECT_EQ(T(65, op, 38) + "|" + T(65, op, 39), "20.000|4.000");
  const std::string line = Line();
  EXPECT_EQ(T(53, line, 2) + T(53, line, 3) + "|" + T(53, line, 41) + "|" + T(53, line, 75) + "|" + T(53, line, 72),
            "E60|2.000|4.000|6.000");
  const std::string header = Rec(40, 1, {{1, "1001"}});
  EXPECT_EQ(T(40, header, 3) + "|" + T(40, header, 45), "50|202603160600");
  EXPECT_EQ(T(53, Rec(53, 1, {{6, "1001"}, {7, "0"}}), 3), "50");
  EXPECT_EQ(T(23, Rec(23, 4, {{9, "F"}, {11, "1001"}, {12, "0"}}), 2), "50");
  EXPECT_TRUE(AllUnlocked());
}

TEST_F(DeclarationTest, ExecutionEndWithQuantitiesAndAPersonnelCopy) {
  tc.Ini("ERP.INI", "[STKPST]\nPC215-OhneAM=1\nPC216-copy-Extra=76,2\n");
  EXPECT_EQ(Post("LME_PC215", Decl("215", "startdateexec", "16.03.2026 01:00:00")), 0);
  // Without posting at the start: the running entry only.
  EXPECT_FALSE(Has(65, 3, {{6, "1001"}, {7, "10"}, {8, "0"}, {5, "1"}}));
  EXPECT_TRUE(Running("P1", "2"));
  EXPECT_EQ(Post("LME_PC216", Decl("216", "duedateexec", "16.03.2026 03:30:00",
                                   "bookquantity=\"30\" qtyscrapped=\"2\" qtyscrappedcase=\"S1\" extra=\"xyz\"")),
            0);
  const std::string fb = Feedback("1");
  EXPECT_EQ(T(65, fb, 48) + T(65, fb, 50) + "|" + T(65, fb, 51) + T(65, fb, 53), "202603160100|202603160330");
  EXPECT_EQ(T(65, fb, 46) + "|" + T(65, fb, 47) + "|" + T(65, fb, 24) + "|" + T(65, fb, 25) + "|" + T(65, fb, 74),
            "2.500|2.500|30.000|2.000|S1");
  EXPECT_EQ(erptest::Records::Field(65, fb, 76, false).substr(0, 5), "  xyz");
  // The person's copy: sequence 2, the person's cost fields.
  const std::string copy = Feedback("2");
  EXPECT_EQ(T(65, copy, 3).substr(2, 1) + T(65, copy, 102), "1PK");
  EXPECT_EQ(T(65, fb, 102), "KS");
  const std::string line = Line();
  EXPECT_EQ(T(53, line, 46) + "|" + T(53, line, 47) + "|" + T(53, line, 76) + "|" + T(53, line, 3),
            "30.000|70.000|2.500|50");
  EXPECT_FALSE(Running("P1", "2"));
}

TEST_F(DeclarationTest, RefusalsLeaveNothingLocked) {
  const struct {
    const char* fn;
    std::string doc;
    long rc;
    const char* code;
    const char* error;
  } cases[] = {
      {"LME_PC213", Decl("215", "startdateprep", "16.03.2026 06:00:00"), 5, "5", "5 FAG 215"},
      {"LME_PC213", Decl("217", "startdateprep", "16.03.2026 06:00:00"), 24, "24", "24 FAG startdateprep"},
      {"LME_PC214", Decl("218", "duedateprep", "16.03.2026 06:00:00"), 24, "24", "24 FAG duedateprep"},
      {"LME_PC215", Decl("215", "startdateexec", "00.00.0000 06:00:00"), 24, "24", "24 FAG startdateexec"},
      {"LME_PC215", Doc("postingcode=\"215\" orderno=\"1001\" posno=\"10\" startdateexec=\"16.03.2026\""), 24, "24",
       "24 FAG staffnumber"},
      {"LME_PC216", Decl("216", "duedateexec", "16.03.2026 06:00:00"), 1, "25", "25 FAG 1001 10"},
      {"LME_PC215", Doc("postingcode=\"215\" posno=\"99\" staffnumber=\"P1\" startdateexec=\"16.03.2026\""), 2, "2",
       "2 FAG 99"},
      {"LME_PC215", Decl("215", "startdateexec", "16.03.2026 06:00:00", "moptype=\"AP\" mopno=\"NONE\""), 8, "8",
       "8 FAG AP NONE 10 1001"},
      {"LME_PC215", Doc("postingcode=\"215\" posno=\"10\" staffnumber=\"P9\" startdateexec=\"16.03.2026\""), 8, "8",
       "8 FAG PS P1 10 1001"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Post(c.fn, c.doc), c.rc) << c.doc;
    EXPECT_EQ(ErrorCode(), c.code) << c.doc;
    std::string e = Error(), compact;
    for (size_t i = 0; i < e.size(); ++i)
      if (e[i] != ' ' || (i > 0 && e[i - 1] != ' ')) compact += e[i];
    EXPECT_EQ(compact, c.error) << c.doc;
    EXPECT_TRUE(AllUnlocked()) << c.doc;
  }
  std::string rest(60, ' ');
  SCGlbVar::SetText("GV_rest", 0, SCString(rest));
  EXPECT_EQ(Post("LME_PC213", Decl("213", "startdateprep", "16.03.2026 06:00:00")), 23);
}

TEST_F(DeclarationTest, AFailedEndPostsNothingAndCanBeRepeated) {
  tc.Ini("ERP.INI", "[STKPST]\nPC213-OhneAM=1\nPC214-PS=N\n");
  EXPECT_EQ(Post("LME_PC213", Decl("213", "startdateprep", "16.03.2026 01:00:00")), 0);
  // Without the order's position record the header cannot be passed on.
  {
    SCString d(Rec(23, 4, {{9, "F"}, {11, "1001"}, {12, "0"}}));
    ULONG isn = 0;
    ASSERT_EQ(DbsSelect(appl, 23, 0, 4, d, isn), dbs::kOk);
    ASSERT_EQ(DbsDelete(appl, 23, d, isn), dbs::kOk);
  }
  recs.Rec(40, {{1, "1002"}});
  const std::string headerBefore = Rec(40, 1, {{1, "1001"}});
  EXPECT_EQ(Post("LME_PC214", Decl("214", "duedateprep", "16.03.2026 02:00:00")), 9);
  EXPECT_EQ(Error(), "9 FAG 23 9    1001");
  EXPECT_TRUE(Running("P1", "1"));
  EXPECT_FALSE(Has(65, 3, {{6, "1001"}, {7, "10"}, {8, "0"}, {5, "1"}}));
  EXPECT_EQ(Rec(40, 1, {{1, "1001"}}), headerBefore);  // nothing of the end stays
  EXPECT_TRUE(AllUnlocked());
  recs.Rec(23, {{9, "F"}, {11, "1001"}, {12, "0"}, {2, "30"}});
  EXPECT_EQ(Post("LME_PC214", Decl("214", "duedateprep", "16.03.2026 02:00:00")), 0);
  EXPECT_FALSE(Running("P1", "1"));
  EXPECT_TRUE(Has(65, 3, {{6, "1001"}, {7, "10"}, {8, "0"}, {5, "1"}}));
  EXPECT_FALSE(Has(65, 3, {{6, "1001"}, {7, "10"}, {8, "0"}, {5, "2"}}));
  EXPECT_EQ(T(40, Rec(40, 1, {{1, "1001"}}), 3), "50");
}

}  // namespace
