// Opening an invoice by a number that several suppliers have stored: one
// header with the entered credit-note switch opens directly, several are
// offered in the database view where the clerk picks one (opened and locked,
// the others stay free), and a view closed without a choice opens the first
// of them in key order. Scripted users on menu 751.
#include <algorithm>

#include "fixture.h"
#include "runlib/dbs.h"

using purinvtest::Programm;
namespace ff = frame::fields;

namespace {

class GleicheNummer : public Programm {
 protected:
  struct Kopf {
    const char* nummer;
    const char* lieferant;
    const char* schalter;  // credit-note switch, field 85
  };
  // Suppliers L100 and L200 and the stored headers (internal numbers from 1).
  void Koepfe(std::initializer_list<Kopf> koepfe) {
    recs.Rec(100, {{3, "L100"}});
    recs.Rec(100, {{3, "L200"}});
    long intern = 0;
    for (const auto& k : koepfe)
      recs.Rec(125, {{12, std::to_string(++intern)}, {13, k.nummer}, {10, k.lieferant}, {72, k.lieferant},
                     {7, "10"}, {85, k.schalter}});
  }
  // Menu 751 with the script's answers: the number entered in field 1, the
  // credit-note switch 0.
  SCPURINV& Oeffnen(const std::string& nummer, const std::string& antworten) {
    SCPURINV& p = Start("751", antworten);
    EXPECT_TRUE(p.initRech("ALL"));
    p.setToScs(255, p.pf125_13a, nummer);
    ff::OverwriteAt(p.dd255satz, 421, "0");
    p.aktFeld = 1;
    EXPECT_EQ(p.feldRechNr(), 0);
    return p;
  }
  static std::string T(const SCString& s) { return ff::TrimBlanks(s).str(); }
  long Ansichten() { return static_cast<long>(co.Captured("view").size()); }
  // Record number of the stored header of this number and supplier (read
  // before the header is locked).
  long Isn(const std::string& nummer, const std::string& lieferant) {
    const long leser = co.App("PURINV", {.menu = "751"});
    rt::ApplScope s(leser);
    SCString such = ff::BlankRecord(125);
    ff::PutField(such, 125, 13, nummer);
    ff::PutField(such, 125, 10, lieferant);
    ULONG isn = 0;
    EXPECT_EQ(DbsSelect(leser, 125, 0, 3, such, isn), 0u) << nummer << " " << lieferant;
    return static_cast<long>(isn);
  }
  // A second clerk enters the number and picks (or closes the view): true
  // when the header was refused as locked.
  bool AndererGesperrt(const std::string& nummer, const std::string& wahl) {
    const size_t vorher = co.Captured("box").size();
    EXPECT_EQ(co.Run("PURINV", {.menu = "751"},
                     "enter 1=\"" + nummer + "\"\nevent 1 field 1\n" + wahl + "event 1031\nevent 110\n"),
              0);
    auto boxen = co.Captured("box");
    return std::any_of(boxen.begin() + static_cast<long>(vorher), boxen.end(),
                       [](const auto& b) { return b.data.at("key") == "F751018"; });
  }
};

}  // namespace

TEST_F(GleicheNummer, OneMatchingHeaderOpensWithoutTheView) {
  // RE-1 stored once; RE-2 twice, but only L200's header is not a credit
  // note (the entered switch is 0).
  Koepfe({{"RE-1", "L200", "0"}, {"RE-2", "L100", "1"}, {"RE-2", "L200", "0"}});
  for (const char* nummer : {"RE-1", "RE-2"}) {
    TearDown();
    const long isn = Isn(nummer, "L200");
    SCPURINV& p = Oeffnen(nummer, "");
    EXPECT_EQ(Ansichten(), 0) << nummer;
    EXPECT_EQ(p.rechGespeichert, 1) << nummer << ::testing::PrintToString(Boxen());
    EXPECT_EQ(T(p.getS(125, 10)), "L200") << nummer;
    EXPECT_NE(p.kopfSperre, 0) << nummer;
    EXPECT_EQ(p.kopfSperre, isn) << nummer;
  }
}

TEST_F(GleicheNummer, SeveralHeadersThePickedOneOpensLocked) {
  Koepfe({{"RE-1", "L100", "0"}, {"RE-1", "L200", "0"}});
  const long isn = Isn("RE-1", "L200");
  SCPURINV& p = Oeffnen("RE-1", "pick 125 key RE-1 L200\n");
  auto v = co.Captured("view");
  ASSERT_EQ(v.size(), 1u);
  EXPECT_EQ(v[0].data.at("offered"), "125");
  EXPECT_EQ(v[0].data.at("chosen"), "6");
  EXPECT_EQ(p.rechGespeichert, 1) << ::testing::PrintToString(Boxen());
  EXPECT_EQ(T(p.getS(125, 10)), "L200");
  EXPECT_EQ(T(p.getS(255, p.pf125_13a)), "RE-1");
  EXPECT_EQ(p.isn125, isn);
  EXPECT_EQ(p.kopfSperre, p.isn125);
  // Another clerk finds the picked header locked, the other one free.
  EXPECT_TRUE(AndererGesperrt("RE-1", "pick 125 key RE-1 L200\n"));
  EXPECT_FALSE(AndererGesperrt("RE-1", "pick 125 key RE-1 L100\n"));
}

TEST_F(GleicheNummer, APickedHeaderOfAnotherNumberPutsItsNumberIntoTheField) {
  Koepfe({{"RE-1", "L100", "0"}, {"RE-1", "L200", "0"}, {"RE-9", "L100", "0"}});
  const long isn = Isn("RE-9", "L100");
  SCPURINV& p = Oeffnen("RE-1", "pick 125 key RE-9 L100\n");
  EXPECT_EQ(p.rechGespeichert, 1);
  EXPECT_EQ(T(p.getS(125, 13)), "RE-9");
  EXPECT_EQ(T(p.getS(255, p.pf125_13a)), "RE-9");
  EXPECT_EQ(p.kopfSperre, isn);
}

TEST_F(GleicheNummer, ViewClosedWithoutAChoiceOpensTheFirstHeader) {
  Koepfe({{"RE-1", "L200", "0"}, {"RE-1", "L100", "0"}});
  const long isn = Isn("RE-1", "L100");
  SCPURINV& p = Oeffnen("RE-1", "pick none\n");
  auto v = co.Captured("view");
  ASSERT_EQ(v.size(), 1u);
  EXPECT_EQ(v[0].data.at("chosen"), "0");
  // The first in key order (number, supplier), whatever order they were stored in.
  EXPECT_EQ(p.rechGespeichert, 1) << ::testing::PrintToString(Boxen());
  EXPECT_EQ(T(p.getS(125, 10)), "L100");
  EXPECT_EQ(T(p.getS(255, p.pf125_13a)), "RE-1");
  EXPECT_EQ(p.kopfSperre, isn);
  EXPECT_TRUE(AndererGesperrt("RE-1", "pick none\n"));
}
