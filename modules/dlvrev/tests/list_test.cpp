// The movement list: loading a page, paging forward and back over live and
// archived movements, reversal movements never listed, the cursor's result
// codes and the line of a movement in another unit.
#include <gtest/gtest.h>

#include "dlvrev.h"
#include "fixture.h"
#include "frame/fields.h"
#include "runlib/dbs.h"

namespace dlvrevtest {
namespace {

class Liste : public Storno {
 public:
  // 14 more live movements of position 1 (running numbers 101-114), one
  // reversal movement between them, 10 archived ones (201-210).
  void Bewegungen() {
    alle.push_back(isnBew);
    for (int i = 1; i <= 14; ++i) alle.push_back(Bewegung(22, 100 + i, "-K"));
    Bewegung(22, 150, "+K");
    for (int i = 1; i <= 10; ++i) alle.push_back(Bewegung(138, 200 + i, "-K"));
  }
  unsigned long Bewegung(long rt, int lfd, const char* art) {
    return recs.Rec(rt, {{2, "20260310"}, {5, "T-100"}, {6, "L01"}, {7, art}, {9, "K"}, {10, std::to_string(lfd)},
                         {11, "1"}, {16, "K100"}, {18, "K"}, {19, "4711"}, {20, "1"}, {24, "1"}, {30, "STK"},
                         {39, "0"}, {40, "0"}, {41, "5001"}});
  }
  // The record numbers of the list rows 1 .. Listengroesse.
  std::vector<unsigned long> Zeilen() const {
    std::vector<unsigned long> out;
    for (long r = 1; r <= prog->Listengroesse; ++r) out.push_back(prog->Listenzeilen[static_cast<size_t>(r)].isn);
    return out;
  }
  std::vector<unsigned long> Erwartet(size_t von, size_t bis) const {
    return std::vector<unsigned long>(alle.begin() + static_cast<long>(von), alle.begin() + static_cast<long>(bis));
  }
  std::vector<unsigned long> alle;
};

TEST_F(Liste, PagesOfTenOverLiveAndArchivedMovements) {
  Bewegungen();
  co.Ini("DLVREV.INI", "[DLVREV]\nANZPOS=10\n");
  auto& p = Programm();
  p.MaskeSetzen(20, "4711", 7);
  p.AuftragGewaehltSchalter = 1;
  p.bewegungsDatei = 22;
  p.bewegungsOp = 6;
  p.ListeLaden();
  ASSERT_EQ(Zeilen(), Erwartet(0, 10));
  EXPECT_EQ(p.Listenzeilen[1].satzart, 22);

  p.SeiteVor = 2;
  p.SeiteVorwaerts(0);
  EXPECT_EQ(Zeilen(), Erwartet(10, 20)) << "crossing from the live movements into the archive";
  EXPECT_EQ(p.Listenzeilen[5].satzart, 22);
  EXPECT_EQ(p.Listenzeilen[6].satzart, 138);

  p.SeiteVorwaerts(0);
  EXPECT_EQ(Zeilen(), Erwartet(15, 25)) << "the last five archived movements scroll in";
  EXPECT_TRUE(Boxen("M000009").empty());
  p.SeiteVorwaerts(0);
  EXPECT_EQ(Zeilen(), Erwartet(15, 25));
  EXPECT_EQ(Boxen("M000009").size(), 1u);

  p.SeiteRueckwaerts(0);
  EXPECT_EQ(Zeilen(), Erwartet(5, 15)) << "back from the archive into the live movements";
  p.SeiteRueckwaerts(0);
  EXPECT_EQ(Zeilen(), Erwartet(0, 10));
  EXPECT_EQ(Boxen("M000008").size(), 1u);
}

TEST_F(Liste, OneRowScrollsWriteOneRow) {
  Bewegungen();
  co.Ini("DLVREV.INI", "[DLVREV]\nANZPOS=10\n");
  auto& p = Programm();
  p.MaskeSetzen(20, "4711", 7);
  p.AuftragGewaehltSchalter = 1;
  p.bewegungsDatei = 22;
  p.bewegungsOp = 6;
  p.ListeLaden();
  p.SeiteVorwaerts(p.Listengroesse - 1);
  EXPECT_EQ(Zeilen(), Erwartet(1, 11));
  EXPECT_EQ(p.Cursorzeile, 10);
  p.SeiteRueckwaerts(p.Listengroesse - 1);
  EXPECT_EQ(Zeilen(), Erwartet(0, 10));
}

TEST_F(Liste, CursorResultsAtTheEndsOfTheSelection) {
  Bewegungen();
  auto& p = Programm();
  p.MaskeSetzen(20, "4711", 7);
  p.mitAuftragsNr = 1;
  p.bewegungsDatei = 22;
  p.bewegungsOp = 6;
  unsigned long isn = 0;
  ASSERT_EQ(p.bewegungSuchen(isn), 0);
  EXPECT_EQ(isn, alle[0]);
  // another order: nothing of this selection in either record type
  p.MaskeSetzen(20, "4712", 7);
  p.bewegungsDatei = 22;
  p.bewegungsOp = 6;
  EXPECT_EQ(p.bewegungSuchen(isn), 0);
  EXPECT_EQ(p.suchErgebnis, 2);
  EXPECT_EQ(isn, 0u);
  EXPECT_EQ(p.bewegungsDatei, 22) << "the record type is given back";
}

TEST_F(Liste, LineQuantityInTheSecondUnit) {
  auto& p = Programm();
  SCString bew;
  DbsFilReadRecord(0, 22, isnBew, bew);
  frame::fields::PutField(bew, 22, 30, "kg");
  frame::fields::PutField(bew, 22, 35, "t");
  recs.Rec(25, {{1, "KG"}, {2, "T"}, {3, "T-100"}, {4, "1000"}, {5, "1"}});
  p.Bewegung = bew;
  ASSERT_EQ(p.bewegungsZeileVorbereiten(), 0);
  EXPECT_EQ(frame::fields::TrimBlanks(p.Maske(100, 14)).str(), "0.010");
  EXPECT_EQ(frame::fields::TrimBlanks(p.Maske(115, 6)).str(), "t");
}

}  // namespace
}  // namespace dlvrevtest
