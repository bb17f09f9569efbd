// The payee's turnover by fiscal year: the assignment of an invoice year to
// the current or previous figure (calendar rule and early-year rule), and
// the booking into supplier record 100 with the year change, credit notes,
// the reverse switch, an unknown payee and a dictionary without the fields.
#include "fixture.h"
#include "store_faults.h"

using purinvtest::Programm;
namespace ff = frame::fields;

namespace {

struct Fall {
  long schalter;
  const char *s, *beginn, *termin;
  long art, a, b, c;
};

TEST(GjZuordnung, KindsAndFlagsByRule) {
  // Invoice year 2024; fiscal year from 0401 where the rule needs it.
  const Fall faelle[] = {
      {0, "2024", "20240101", "20240316", 1, 0, 0, 0},  // current year
      {0, "2025", "20240101", "20240316", 4, 0, 0, 0},  // previous year
      {0, "2026", "20240101", "20240316", 0, 0, 0, 0},  // too new: not booked
      {0, "2023", "20240101", "20240316", 2, 1, 0, 0},  // one year on
      {0, "2022", "20240101", "20240316", 3, 1, 0, 1},  // two years on
      {0, "2019", "20240101", "20240316", 3, 1, 0, 0},  // older
      {1, "2024", "20240101", "20240316", 1, 0, 0, 0},  // GJlif but fiscal year 0101
      {1, "2024", "20240401", "20240501", 1, 0, 0, 0},  // after the start: calendar rule
      {1, "2024", "20240401", "20240316", 4, 0, 0, 0},  // early-year rule
      {1, "2023", "20240401", "20240316", 1, 0, 0, 0},
      {1, "2022", "20240401", "20240316", 2, 0, 1, 0},
      {1, "2021", "20240401", "20240316", 3, 0, 1, 1},
      {1, "2025", "20240401", "20240316", 0, 0, 0, 0},
  };
  for (const auto& f : faelle) {
    long art = -1, a = -1, b = -1, c = -1;
    SCPURINV::gjZuordnung(art, a, b, c, f.schalter, f.s, "2024", "2023", f.beginn, f.termin);
    EXPECT_EQ(art, f.art) << f.s << " " << f.beginn << " " << f.termin;
    EXPECT_EQ(a, f.a) << f.s;
    EXPECT_EQ(b, f.b) << f.s;
    EXPECT_EQ(c, f.c) << f.s;
  }
}

class Umsatz : public Programm {
 protected:
  void Lief(const std::string& jahr, const std::string& gj, const std::string& vj, const std::string& nr = "L100") {
    recs.Rec(100, {{3, nr}, {196, jahr}, {197, gj}, {198, vj}});
  }
  std::string F(long feld, const std::string& nr = "L100") {
    auto s = recs.Find(100, 1, {{3, nr}});
    return s ? erptest::Records::Field(100, *s, feld) : "?";
  }
  double N(long feld, const std::string& nr = "L100") {
    auto s = recs.Find(100, 1, {{3, nr}});
    return s ? erptest::Records::Number(100, *s, feld) : -1;
  }
};

TEST_F(Umsatz, CalendarRuleBooksIntoTheFigureOfTheInvoiceYear) {
  struct Z {
    const char* jahr;
    double gj, vj;
    const char* neuJahr;
    double neuGj, neuVj;
  };
  // Amount 100.00, invoice of 2024, stored figures 500 / 300.
  const Z zeilen[] = {{"2024", 500, 300, "2024", 600, 300}, {"2025", 500, 300, "2025", 500, 400},
                      {"2026", 500, 300, "2026", 500, 300}, {"2023", 500, 300, "2024", 100, 500},
                      {"2019", 500, 300, "2024", 100, 0},   {"", 500, 300, "2024", 600, 300},
                      // two years old: the figures belong to 2024 afterwards, and so does the label
                      {"2022", 500, 300, "2024", 100, 0}};
  long n = 0;
  for (const auto& z : zeilen) Lief(z.jahr, std::to_string(z.gj), std::to_string(z.vj), "L" + std::to_string(++n));
  auto& p = Start();
  n = 0;
  for (const auto& z : zeilen) {
    const std::string nr = "L" + std::to_string(++n);
    EXPECT_EQ(p.umsatzLiefGJ(SCString(nr), "20240510", " ", "100.00", 0), 1) << z.jahr;
    EXPECT_EQ(F(196, nr), z.neuJahr) << z.jahr;
    EXPECT_DOUBLE_EQ(N(197, nr), z.neuGj) << z.jahr;
    EXPECT_DOUBLE_EQ(N(198, nr), z.neuVj) << z.jahr;
  }
}

TEST_F(Umsatz, TheNextInvoiceAfterAGapStaysInTheCurrentYear) {
  Lief("2022", "500", "300");
  auto& p = Start();
  ASSERT_EQ(p.umsatzLiefGJ("L100", "20240510", " ", "100.00", 0), 1);
  ASSERT_EQ(p.umsatzLiefGJ("L100", "20240610", " ", "50.00", 0), 1);
  EXPECT_EQ(F(196), "2024");
  EXPECT_DOUBLE_EQ(N(197), 150);
  EXPECT_DOUBLE_EQ(N(198), 0);
}

TEST_F(Umsatz, CreditNoteAndReverseSwitchTurnTheSign) {
  Lief("2024", "500", "0");
  auto& p = Start();
  ASSERT_EQ(p.umsatzLiefGJ("L100", "20240510", "1", "100.00", 0), 1);
  EXPECT_DOUBLE_EQ(N(197), 400);
  ASSERT_EQ(p.umsatzLiefGJ("L100", "20240510", "1", "100.00", 1), 1);
  EXPECT_DOUBLE_EQ(N(197), 500);
  ASSERT_EQ(p.umsatzLiefGJ("L100", "20240510", " ", "100.00", 1), 1);
  EXPECT_DOUBLE_EQ(N(197), 400);
}

TEST_F(Umsatz, EarlyYearRuleWithFiscalYearFromApril) {
  co.Ini("ERP.INI", std::string("[GLOBALS]\nGV_bukennz=") + kBukennz + "\nGV_sbkurz=TST\n[NEUJAHR]\nGJlif=Y\n");
  // The fiscal year that began in April 2023 is labelled 2023; an invoice of
  // February 2025 belongs to the fiscal year 2024: the figures move on once.
  Lief("2023", "500", "300");
  auto& p = Start();
  p.GV_termin = "20250210";
  SCGlbVar::SetText("GV_gjbeginn", h, "20250401");
  ASSERT_EQ(p.umsatzLiefGJ("L100", "20250205", " ", "100.00", 0), 1);
  EXPECT_EQ(F(196), "2024");
  EXPECT_DOUBLE_EQ(N(197), 100);
  EXPECT_DOUBLE_EQ(N(198), 500);
  // The next invoice of the same fiscal year adds to the current figure.
  ASSERT_EQ(p.umsatzLiefGJ("L100", "20250206", " ", "10.00", 0), 1);
  EXPECT_DOUBLE_EQ(N(197), 110);
}

TEST_F(Umsatz, UnknownOrBlankPayeeBooksNothing) {
  Lief("2024", "500", "0");
  auto& p = Start();
  EXPECT_EQ(p.umsatzLiefGJ("L999", "20240510", " ", "100.00", 0), 1);
  EXPECT_EQ(p.umsatzLiefGJ("   ", "20240510", " ", "100.00", 0), 1);
  EXPECT_DOUBLE_EQ(N(197), 500);
}

TEST_F(Umsatz, FailedSupplierRewriteLeavesTheInvoiceUnchecked) {
  Lief("2026", "0", "0");
  auto& p = Start();
  // The first rewrite of the supplier arms the fault, the next one fails.
  ASSERT_TRUE(purinvtest::FailWritesAfter(co, 100, 100));
  ASSERT_EQ(p.umsatzLiefGJ("L100", "20260316", " ", "10.00", 0), 1);
  p.setToScs(125, 72, "L100");
  p.setToScs(125, 14, "20260316");
  p.SetToDOUBLE(125, 28, 100);
  p.setToScs(125, 7, "20");
  p.bM125 = p.b125;
  p.GV_mostpp = 2;
  p.ereignisCode = 458;
  long rc = 0;
  ASSERT_TRUE(p.pruefBefehl(rc));
  EXPECT_EQ(rc, 0);
  EXPECT_EQ(p.getS(125, 7), "20");
  EXPECT_TRUE(ff::IsBlank(p.getS(125, 57)));
  EXPECT_EQ(p.umsatzOffen, 0);
  EXPECT_DOUBLE_EQ(N(197), 10);
}

}  // namespace
