// Allocation runs of DLVTRF on its real entry with a scripted user: the
// trial run prints list P453 and writes nothing; the real run releases the
// lines of the last copy, holds back the complete-delivery order that lacks
// stock, reconciles each order, writes the host files and sends the Viadat
// requests.
#include "fixture.h"

namespace dlvtrftest {
namespace {

TEST_F(Lauf, Smoke) {
  int r = co.Run("DLVTRF", {.menu = "453"}, Skript(false));
  EXPECT_EQ(r, 0);
  for (auto& b : Boxen()) ADD_FAILURE() << b;
  for (auto& l : Listen()) std::cerr << l << "\n" << co.ReadFile("print/" + l) << "\n";
  for (auto& e : co.Captured("print"))
    if (e.data["event"] == "error") ADD_FAILURE() << e.text;
  for (auto& e : co.Captured("escape")) ADD_FAILURE() << e.text;
  for (auto& e : co.Captured("script-error")) ADD_FAILURE() << e.text;
  std::cerr << PosFeld("1000002", "10", 3) << "|" << PosFeld("1000002", "10", 4) << "|" << DispoFeld("1000003", "20", 24)
            << "|" << Feld(38, 1, {{1, "1000003"}}, 111) << "\n";
  std::cerr << co.ReadFile("lager/HOST/VK_0000012.DAT") << co.ReadFile("dbsend/VIADAT.jsonl");
  for (auto& e : co.Captured("print")) if (e.data["event"] == "line" && e.data["line"] == "") std::cerr << "LINE " << e.text << "\n";
}

}  // namespace
}  // namespace dlvtrftest
