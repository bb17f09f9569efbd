// Transmission history: a delivery note sent before is found, its stored
// delivery-note line restored, and its package lines walked in order.
#include <gtest/gtest.h>

#include "fixture.h"
#include "frame/fields.h"
#include "runlib/dd.h"

namespace {

using namespace frame::fields;
using ediouttest::Programm;

struct Historie : Programm {
  Historie() {
    lfd = "LFD" + std::string(1381, ' ') + "ENDE--";
    recs.Rec(173, {{1, "5001"}, {2, "4711"}, {3, "10"}, {4, "0"}, {5, "1"}, {15, "LFD"}, {16, lfd}});
    recs.Rec(173, {{1, "5001"}, {2, "4711"}, {3, "10"}, {4, "0"}, {5, "2"}, {15, "650"}, {16, "650PAKET-A"}});
    recs.Rec(173, {{1, "5001"}, {2, "4711"}, {3, "10"}, {4, "0"}, {5, "3"}, {15, "650"}, {16, "650PAKET-B"}});
    recs.Rec(173, {{1, "5001"}, {2, "4711"}, {3, "20"}, {4, "0"}, {5, "1"}, {15, "LFD"}, {16, "LFD-ANDERE"}});
    prog->lieferscheinNr = "5001";
    prog->auftragsNr = "4711";
    PutField(prog->Position, 47, 11, FitRight("10", DDl(47, 11)));
    PutField(prog->Position, 47, 12, FitRight("0", DDl(47, 12)));
  }
  std::string lfd;
};

TEST(EdioutHistorie, DeliveryNoteLineTestedThenRestored) {
  Historie h;
  auto& prog = *h.prog;
  prog.ausgabeZeile = "NEU";
  EXPECT_EQ(prog.historieLesen("LFD", "Test"), 2);
  EXPECT_EQ(prog.ausgabeZeile.str(), "NEU");
  EXPECT_EQ(prog.paketLfdNr, 1);
  EXPECT_EQ(prog.historieLesen("LFD", "Lesen"), 2);
  EXPECT_EQ(prog.ausgabeZeile.str(), h.lfd);
  // a position without history
  PutField(prog.Position, 47, 11, FitRight("30", DDl(47, 11)));
  EXPECT_EQ(prog.historieLesen("LFD", "Test"), 1);
  EXPECT_TRUE(h.Boxen().empty());
}

TEST(EdioutHistorie, PackageLinesOfThePositionInTheirOrder) {
  Historie h;
  auto& prog = *h.prog;
  ASSERT_EQ(prog.historieLesen("LFD", "Test"), 2);
  EXPECT_EQ(prog.historieLesen("650", "Lesen"), 2);
  EXPECT_EQ(TrimBlanks(prog.paketZeile).str(), "650PAKET-A");
  EXPECT_EQ(prog.paketZeile.GetLength(), 654);
  EXPECT_EQ(prog.paketLfdNr, 2);
  EXPECT_EQ(prog.historieLesen("650", "Lesen"), 2);
  EXPECT_EQ(TrimBlanks(prog.paketZeile).str(), "650PAKET-B");
  // the next position's record ends the walk
  EXPECT_EQ(prog.historieLesen("650", "Test"), 1);
  EXPECT_EQ(prog.paketLfdNr, 0);
}

}  // namespace
