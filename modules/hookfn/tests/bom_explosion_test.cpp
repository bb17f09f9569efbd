// Bill-of-materials explosion over a three-level structure of a real
// company, depth-first and level by level, through the export and a script.
#include <map>
#include <vector>

#include "hookfn/bom_explosion.h"
#include "purch_test_fixture.h"

namespace {

using purchtest::PurchFixture;

class BomExplosionTest : public PurchFixture {
 protected:
  void SetUp() override {
    PurchFixture::SetUp();
    Buffer("SLPOS", 7, "");
    Buffer("SLUPOS", 8, "");
    // Record numbers count per record type; fillers keep those of positions
    // and sub-positions apart, so a returned number names one record.
    for (int i = 0; i < 100; ++i) recs.Rec(8, {{3, "~FILLER"}, {4, std::to_string(i)}, {5, "0"}});
  }

  void Pos(const std::string& parent, long nr, const std::string& component) {
    names[recs.Rec(7, {{3, parent}, {4, std::to_string(nr)}, {5, "0"}, {7, component}})] =
        parent + "/" + std::to_string(nr);
  }
  void Sub(const std::string& parent, long nr, long sub) {
    names[recs.Rec(8, {{3, parent}, {4, std::to_string(nr)}, {5, std::to_string(sub)}})] =
        parent + "/" + std::to_string(nr) + "." + std::to_string(sub);
  }
  // T: 10 (A) with sub-positions 10.1 and 10.2, a sub-position 15.1 without
  // position, 20 (B). A: 10 (A1), 20 (A2). A1: 10 (X). B: 10 (B1).
  void ThreeLevels() {
    Pos("T", 10, "A");
    Pos("T", 20, "B");
    Sub("T", 10, 1);
    Sub("T", 10, 2);
    Sub("T", 15, 1);
    Pos("A", 10, "A1");
    Pos("A", 20, "A2");
    Pos("A1", 10, "X");
    Pos("B", 10, "B1");
  }

  struct Step {
    long rc, status, level;
    std::string name;
  };
  Step Call(long& request, long withSub = 0, const std::string& part = "T") {
    long status = -1, level = -1, unused = 77, isn = -1;
    SCString p(part), pb("SLPOS"), sb("SLUPOS");
    long rc = SLaufloesen(appl, inst, data, request, withSub, p, status, level, unused, isn, pb, sb);
    EXPECT_EQ(unused, 77);
    return {rc, status, level, (status == 0 || status == 1) ? names[isn] : std::string()};
  }
  // Runs an explosion answering `answer` after every record; "level:name:status" per record.
  std::vector<std::string> Run(long mode, long withSub, long answer, const std::string& part = "T") {
    std::vector<std::string> out;
    long request = mode;
    for (int i = 0; i < 200; ++i) {
      Step s = Call(request, withSub, part);
      EXPECT_EQ(s.rc, 0);
      if (s.status >= 2) {
        EXPECT_EQ(s.status, 2);
        break;
      }
      out.push_back(std::to_string(s.level) + ":" + s.name + (mode == 2 ? ":" + std::to_string(s.status) : ""));
      request = answer;
    }
    return out;
  }

  std::map<long, std::string> names;
};

using V = std::vector<std::string>;

TEST_F(BomExplosionTest, DepthFirstWithSubPositions) {
  ThreeLevels();
  EXPECT_EQ(Run(1, 1, 3),
            (V{"1:T/10", "1:T/10.1", "1:T/10.2", "2:A/10", "3:A1/10", "2:A/20", "1:T/15.1", "1:T/20", "2:B/10"}));
}

TEST_F(BomExplosionTest, DepthFirstAnswersFourAndFive) {
  ThreeLevels();
  // 4: neither the sub-positions nor the structure below the position.
  EXPECT_EQ(Run(1, 1, 4), (V{"1:T/10", "1:T/15.1", "1:T/20"}));
  // 5: the sub-positions, but not the structure below; after a sub-position
  // the request becomes 3.
  long request = 1;
  V got;
  bool becameThree = false;
  for (int i = 0; i < 20; ++i) {
    Step s = Call(request, 1);
    if (s.status == 2) break;
    got.push_back(s.name);
    if (got.size() == 3) becameThree = request == 3;
    // The buffer holds the record returned.
    if (s.name == "T/10") {
      EXPECT_EQ(BufField("SLPOS", 7), "A");
    }
    if (s.name == "T/10.2") {
      EXPECT_EQ(BufField("SLUPOS", 5), "2");
    }
    request = 5;
  }
  EXPECT_EQ(got, (V{"T/10", "T/10.1", "T/10.2", "T/15.1", "T/20"}));
  EXPECT_TRUE(becameThree);
}

TEST_F(BomExplosionTest, DepthFirstPositionsOnly) {
  ThreeLevels();
  EXPECT_EQ(Run(1, 0, 3), (V{"1:T/10", "2:A/10", "3:A1/10", "2:A/20", "1:T/20", "2:B/10"}));
}

TEST_F(BomExplosionTest, LevelByLevel) {
  ThreeLevels();
  EXPECT_EQ(Run(2, 0, 3), (V{"1:T/10:1", "1:T/20:0", "2:A/10:1", "2:A/20:0", "2:B/10:1", "3:A1/10:1"}));
}

TEST_F(BomExplosionTest, LevelByLevelExclusionIsKeptInTheStore) {
  ThreeLevels();
  long request = 2;
  V got;
  for (int i = 0; i < 50; ++i) {
    Step s = Call(request);
    if (s.status == 2) break;
    got.push_back(s.name);
    request = s.name == "A/10" ? 4 : 3;  // the caller excludes A/10
  }
  EXPECT_EQ(got, (V{"T/10", "T/20", "A/10", "A/20", "B/10"})) << "A1 is never listed";
  auto a10 = recs.Find(7, 1, {{3, "A"}, {4, "10"}, {5, "0"}});
  ASSERT_TRUE(a10.has_value());
  EXPECT_EQ(Trimmed(7, *a10, 13), "1");
  // The next run lists A/10 again and clears its marker.
  EXPECT_EQ(Run(2, 0, 3), (V{"1:T/10:1", "1:T/20:0", "2:A/10:1", "2:A/20:0", "2:B/10:1", "3:A1/10:1"}));
  EXPECT_EQ(Trimmed(7, *recs.Find(7, 1, {{3, "A"}, {4, "10"}, {5, "0"}}), 13), "0");
}

TEST_F(BomExplosionTest, PartWithoutStructureAndMissingBuffers) {
  long request = 1;
  Step s = Call(request, 0, "NIX");
  EXPECT_EQ(s.rc, 0);
  EXPECT_EQ(s.status, 2);
  request = 2;
  s = Call(request, 0, "NIX");
  EXPECT_EQ(s.status, 2);

  long status = 9, level = 9, unused = 0, isn = 9, withSub = 0;
  request = 1;
  SCString p("T"), pb("FEHLT"), sb("SLUPOS");
  EXPECT_EQ(SLaufloesen(appl, inst, data, request, withSub, p, status, level, unused, isn, pb, sb), 1);
  EXPECT_EQ(status, 9);
  EXPECT_EQ(level, 9);
}

TEST_F(BomExplosionTest, ThirtyTwoLevelsDeep) {
  for (int i = 0; i < 32; ++i) Pos("P" + std::to_string(i), 10, "P" + std::to_string(i + 1));
  V depth = Run(1, 0, 3, "P0");
  ASSERT_EQ(depth.size(), 31u) << "levels 1 to 31";
  EXPECT_EQ(depth.back(), "31:P30/10");
  // Level by level ends after level 30.
  V levels;
  long request = 2;
  for (int i = 0; i < 100; ++i) {
    Step s = Call(request, 0, "P0");
    if (s.status == 2) break;
    levels.push_back(std::to_string(s.level));
    request = 3;
  }
  ASSERT_EQ(levels.size(), 30u);
  EXPECT_EQ(levels.back(), "30");
}

TEST_F(BomExplosionTest, ScriptExplodesByName) {
  ThreeLevels();
  tc.File("kyr/SL.KYR", R"(
local req, sub, out = 1, 0, ""
for i = 1, 50 do
  local rc, r, s, part, status, level, u, isn = SLaufloesen(req, sub, "T", 0, 0, 0, 0, "SLPOS", "SLUPOS")
  if status == 2 then break end
  local r2, comp = BufQueryField("SLPOS", 7)
  out = out .. level .. string.gsub(comp, " +$", "") .. ";"
  req = 3
end
data.TextA[1] = out
return 0
)");
  EXPECT_EQ(inst.Run("kyr\\SL.KYR", data, 1), 0);
  EXPECT_EQ(data.TextA[1].str(), "1A;2A1;3X;2A2;1B;2B1;");
}

}  // namespace
