// The down-payment dialog on the program object: activating and
// deactivating a down payment, its state rules, a changed amount, and
// "checked and next" through to the last down payment.
#include "fixture.h"

using purinvtest::Programm;
namespace ff = frame::fields;

namespace {

class Anzahlung : public Programm {
 protected:
  // Two down payments of a down-payment invoice: "- " without amount and
  // "10" with 50.00, each with its own agreement.
  SCPURINV& Aufbauen() {
    auto& p = Start();
    p.anzModus = 1;
    p.GV_mostpp = 10;
    p.GV_termin = "20260316";
    const char* stand[] = {"- ", "10"};
    const double betrag[] = {0, 50};
    for (long i = 0; i < 2; ++i) {
      p.setToScs(139, 0, "");
      p.setToScs(139, 3, "4711");
      p.SetToDOUBLE(139, 13, betrag[i]);
      p.setToScs(140, 0, "");
      p.setToScs(140, 7, stand[i]);
      p.SetToDOUBLE(140, 18, betrag[i]);
      long b = p.ANZb.insert_row(-1);
      EXPECT_TRUE(p.ANZb.row(b).set_data(0, 0, p.b139));
      long r = p.ANZ.insert_row(-1);
      EXPECT_TRUE(p.ANZ.row(r).set_data(0, 0, p.b140));
      EXPECT_TRUE(p.ANZ.row(r).set_data(3, SCString(std::to_string(b))));
    }
    long zb = 0;
    EXPECT_TRUE(p.getANZ("ALLES", 0, zb));
    p.bM140 = p.b140;
    p.anzGeladen = p.aktAnzZeile = 0;
    p.SetToDOUBLE(255, 1715, 80);
    return p;
  }
  long Befehl(SCPURINV& p, long befehl) {
    p.ereignisCode = befehl;
    p.weiter();
    long rc = 0;
    EXPECT_TRUE(p.pruefBefehl(rc));
    return rc;
  }
  SCString Zeile(SCPURINV& p, long r, long feld) { return ff::FieldText(p.ANZ.row(r).get_data(0, 0), 140, feld); }
};

TEST_F(Anzahlung, ActivateCheckAndMoveOnToTheLast) {
  auto& p = Aufbauen();
  // Deactivating a down payment that is not used beeps.
  EXPECT_EQ(Befehl(p, 2454), 0);
  EXPECT_EQ(p.fCode, 1);
  EXPECT_EQ(p.fFeld, 0);
  EXPECT_EQ(p.getS(140, 7), "- ");
  // Activated: the amount comes back from the restore field.
  EXPECT_EQ(Befehl(p, 2453), 0);
  EXPECT_EQ(p.getS(140, 7), "10");
  EXPECT_DOUBLE_EQ(p.getD(140, 18), 80);
  EXPECT_DOUBLE_EQ(p.getD(139, 13), 80);
  // Checked: state, date, clerk and the checked amount of the agreement;
  // the next down payment is loaded.
  EXPECT_EQ(Befehl(p, 2458), 0);
  EXPECT_EQ(Zeile(p, 0, 7), "40");
  EXPECT_EQ(ff::TrimBlanks(Zeile(p, 0, 27)), "TST");
  EXPECT_DOUBLE_EQ(ff::FieldNumber(p.ANZb.row(0).get_data(0, 0), 139, 35), 80);
  EXPECT_EQ(p.aktAnzZeile, 1);
  EXPECT_EQ(p.getS(140, 7), "10");
  // The last down payment checked closes the dialog (continuation 16).
  p.SetToDOUBLE(255, 1700, 50);
  EXPECT_EQ(Befehl(p, 2458), 0);
  EXPECT_EQ(Zeile(p, 1, 7), "40");
  EXPECT_EQ(p.fCode, 16);
}

TEST_F(Anzahlung, StateRulesAndChangedAmount) {
  auto& p = Aufbauen();
  long zb = 0;
  ASSERT_TRUE(p.getANZ("ALLES", 1, zb));
  p.bM140 = p.b140;
  p.anzGeladen = p.aktAnzZeile = 1;
  struct Fall {
    const char* neu;
    const char* meldung;
  };
  const Fall faelle[] = {{"40", "F751023"}, {"60", "F751033"}};
  for (const auto& f : faelle) {
    p.setToScs(140, 7, f.neu);
    p.aktFeld = 140007;
    long rc = 0;
    ASSERT_TRUE(p.pruefFeld(rc));
    EXPECT_EQ(p.getS(140, 7), "10") << f.neu;
    auto b = Boxen();
    EXPECT_NE(std::find(b.begin(), b.end(), std::string(f.meldung) + ":"), b.end()) << ::testing::PrintToString(b);
  }
  // A changed amount: the row takes it and the state becomes "20".
  p.SetToDOUBLE(255, 1700, 65);
  p.aktFeld = 50;
  long rc = 0;
  ASSERT_TRUE(p.pruefFeld(rc));
  EXPECT_DOUBLE_EQ(ff::FieldNumber(p.ANZ.row(1).get_data(0, 0), 140, 18), 65);
  EXPECT_EQ(p.getS(140, 7), "20");
}

}  // namespace
