// The header search behind the invoice number: a header picked in the value
// selection of field 1 opens directly (no second view) unless its
// credit-note switch differs from the mask's, the search by number and the
// supplier in hand (as the document import and the supplier change use it)
// counts that supplier's headers only, and a forced reload runs the search
// again although the number did not change. Scripted users on menu 751.
#include "fixture.h"
#include "runlib/dbs.h"

using purinvtest::Programm;
namespace ff = frame::fields;

namespace {

class KopfSuche : public Programm {
 protected:
  struct Kopf {
    const char* nummer;
    const char* lieferant;
    const char* schalter;  // credit-note switch, field 85
  };
  void Koepfe(std::initializer_list<Kopf> koepfe) {
    recs.Rec(100, {{3, "L100"}});
    recs.Rec(100, {{3, "L200"}});
    long intern = 0;
    for (const auto& k : koepfe)
      recs.Rec(125, {{12, std::to_string(++intern)}, {13, k.nummer}, {10, k.lieferant}, {72, k.lieferant},
                     {7, "10"}, {85, k.schalter}});
  }
  // Menu 751 with the script's answers, the number in field 1 and the mask's
  // credit-note switch.
  SCPURINV& Maske(const std::string& nummer, const std::string& antworten, const char* schalter = "0") {
    SCPURINV& p = Start("751", antworten);
    EXPECT_TRUE(p.initRech("ALL"));
    p.setToScs(255, p.pf125_13a, nummer);
    ff::OverwriteAt(p.dd255satz, 421, schalter);
    p.aktFeld = 1;
    return p;
  }
  static std::string T(const SCString& s) { return ff::TrimBlanks(s).str(); }
  long Ansichten() { return static_cast<long>(co.Captured("view").size()); }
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
};

TEST_F(KopfSuche, AHeaderPickedInTheValueSelectionOpensWithoutASecondView) {
  // RE-1 is stored by two suppliers: entered by hand it would offer the view
  // again; picked in the value selection it opens at once.
  Koepfe({{"RE-1", "L100", "0"}, {"RE-1", "L200", "0"}});
  const long isn = Isn("RE-1", "L200"), isn100 = Isn("RE-1", "L100");
  SCPURINV& p = Maske("", "pick 125 key 2\npick 125 key 1\n");
  EXPECT_EQ(p.wertAuswahl(), 0);
  auto v = co.Captured("view");
  ASSERT_EQ(v.size(), 1u);
  EXPECT_EQ(v[0].data.at("offered"), "125,128");
  EXPECT_EQ(p.rechGespeichert, 1) << ::testing::PrintToString(Boxen());
  EXPECT_EQ(T(p.getS(125, 10)), "L200");
  EXPECT_EQ(T(p.getS(255, p.pf125_13a)), "RE-1");
  EXPECT_EQ(p.isn125, isn);
  EXPECT_EQ(p.kopfSperre, isn);
  EXPECT_EQ(p.neuLadenAnsicht, 0);
  // Picking the other header of the same number, now open, switches to it.
  EXPECT_EQ(p.wertAuswahl(), 0);
  EXPECT_EQ(Ansichten(), 2);
  EXPECT_EQ(T(p.getS(125, 10)), "L100");
  EXPECT_EQ(p.kopfSperre, isn100);
}

TEST_F(KopfSuche, APickedHeaderOfTheOtherCreditNoteKindIsRefusedWithTheSwitchChanged) {
  Koepfe({{"GS-1", "L100", "1"}});
  SCPURINV& p = Maske("", "pick 125 key 1\n", "0");
  p.neuLadenAnsicht = 1;
  p.dbAnsicht = EASvcDBView{};
  p.dbAnsicht.tabellen[0].lSatzart = 125;
  ASSERT_EQ(SvcDBView(p.dbAnsicht), 6);
  p.setToScs(255, p.pf125_13a, "GS-1");
  EXPECT_EQ(p.suchKopf125(1, 0), -1);
  EXPECT_EQ(p.dbStatus, -1);
  EXPECT_EQ(ff::CharAt(p.dd255satz, 421), '1');
  // Through the value selection: M751017, the number cleared, nothing open
  // or locked.
  TearDown();
  SCPURINV& q = Maske("", "pick 125 key 1\n", "0");
  const long vorher = Ansichten();
  EXPECT_EQ(q.wertAuswahl(), 0);
  EXPECT_EQ(Ansichten(), vorher + 1);
  EXPECT_EQ(Boxen().back().substr(0, 7), "M751017");
  EXPECT_EQ(ff::CharAt(q.dd255satz, 421), '1');
  EXPECT_EQ(q.rechGespeichert, 0);
  EXPECT_EQ(q.kopfSperre, 0);
  EXPECT_TRUE(ff::IsBlank(q.getS(125, 13)));
}

TEST_F(KopfSuche, ViewAnswerCountsOnlyForAHeaderAndOnlyOnce) {
  // RE-1 of two suppliers: searched by its number it offers the view.
  Koepfe({{"RE-1", "L100", "0"}, {"RE-1", "L200", "0"}});
  const long isn = Isn("RE-1", "L200");
  SCString satz = ff::BlankRecord(125);
  {
    const long leser = co.App("PURINV", {.menu = "751"});
    rt::ApplScope s(leser);
    ASSERT_EQ(DbsSelectISN(leser, 125, 0, 1, satz, static_cast<ULONG>(isn)), 0u);
  }
  SCPURINV& p = Maske("RE-1", "pick none\npick none\n");
  // An answer of another record type: the number is searched.
  p.dbAnsicht = EASvcDBView{};
  p.dbAnsicht.lGewaehlt = 6;
  p.dbAnsicht.lSatzartGewaehlt = 128;
  EXPECT_EQ(p.suchKopf125(1, 0), 0);
  EXPECT_EQ(Ansichten(), 1);
  EXPECT_EQ(T(p.getS(125, 10)), "L100");
  // A header answer is taken as it is, without the view ...
  p.dbAnsicht = EASvcDBView{};
  p.dbAnsicht.lGewaehlt = 6;
  p.dbAnsicht.lSatzartGewaehlt = 125;
  p.dbAnsicht.ulIsn = static_cast<unsigned long>(isn);
  p.dbAnsicht.sSatz = satz;
  EXPECT_EQ(p.suchKopf125(1, 0), 0);
  EXPECT_EQ(Ansichten(), 1);
  EXPECT_EQ(T(p.getS(125, 10)), "L200");
  EXPECT_EQ(p.isn125, isn);
  // ... once: the next search goes by the number again.
  EXPECT_EQ(p.suchKopf125(1, 0), 0);
  EXPECT_EQ(Ansichten(), 2);
  EXPECT_EQ(T(p.getS(125, 10)), "L100");
}

TEST_F(KopfSuche, WithTheSupplierOnlyItsOwnHeadersCount) {
  // RE-1 of L100 and L200; RE-2 of L100 twice (not unique); RE-3 of L200
  // only; GS-1 of L100 as a credit note.
  Koepfe({{"RE-1", "L100", "0"},
          {"RE-1", "L200", "0"},
          {"RE-2", "L100", "0"},
          {"RE-2", "L100", "0"},
          {"RE-3", "L200", "0"},
          {"GS-1", "L100", "1"}});
  struct Fall {
    const char* nummer;
    const char* lieferant;
    long ergebnis;
    const char* gefunden;
  } faelle[] = {
      {"RE-1", "L100", 0, "L100"},  // another supplier's header does not make it ambiguous
      {"RE-1", "L200", 0, "L200"},
      {"RE-2", "L100", 10, ""},  // two headers of the supplier: not unique
      {"RE-3", "L100", 10, ""},  // only another supplier's header
      {"RE-0", "L100", 10, ""},  // no header of that number
      {"RE-9", "L100", 32, ""},  // nothing at or after the key
      {"GS-1", "L100", -1, ""},  // the supplier's header is a credit note
  };
  for (const auto& f : faelle) {
    TearDown();
    const long isn = f.ergebnis == 0 ? Isn(f.nummer, f.lieferant) : 0;
    SCPURINV& p = Maske(f.nummer, "");
    p.b100 = ff::BlankRecord(100);
    ff::PutField(p.b100, 100, 3, f.lieferant);
    EXPECT_EQ(p.suchKopf125(0, 1), f.ergebnis) << f.nummer << " " << f.lieferant;
    EXPECT_EQ(Ansichten(), 0) << f.nummer;
    if (f.ergebnis == 0) {
      EXPECT_EQ(T(p.getS(125, 10)), f.gefunden) << f.nummer;
      EXPECT_EQ(p.isn125, isn) << f.nummer;
    }
  }
}

TEST_F(KopfSuche, AForcedReloadSearchesAgainUnderTheSameNumber) {
  Koepfe({{"RE-1", "L200", "0"}});
  SCPURINV& p = Maske("RE-1", "");
  EXPECT_EQ(p.feldRechNr(), 0);
  ASSERT_EQ(p.rechGespeichert, 1);
  const long isn = p.kopfSperre;
  // Changed in the mask, not saved.
  p.setToScs(125, 7, "20");
  // Leaving the field without a change keeps the invoice as it is.
  EXPECT_EQ(p.feldRechNr(), 0);
  EXPECT_EQ(T(p.getS(125, 7)), "20");
  // A forced reload reads the stored header again, and clears itself.
  p.neuLadenLief = 1;
  EXPECT_EQ(p.feldRechNr(), 0);
  EXPECT_EQ(T(p.getS(125, 7)), "10");
  EXPECT_EQ(p.rechGespeichert, 1);
  EXPECT_EQ(p.kopfSperre, isn);
  EXPECT_EQ(p.neuLadenLief, 0);
  EXPECT_EQ(p.neuLadenAnsicht, 0);
}

TEST_F(KopfSuche, ValueSelectionOnFieldOneInADialogRun) {
  // The whole road: the clerk asks for the value selection on field 1 and
  // picks L200's header; the run shows one view only and no message.
  Koepfe({{"RE-1", "L100", "0"}, {"RE-1", "L200", "0"}});
  EXPECT_EQ(co.Run("PURINV", {.menu = "751"},
                   "pick 125 key 2\nevent 104 field 1\nevent 1031\nevent 110\n"),
            0);
  EXPECT_EQ(Ansichten(), 1);
  for (const auto& b : Boxen()) {
    EXPECT_NE(b.substr(0, 7), "M751017");
    EXPECT_NE(b.substr(0, 7), "F751018");
  }
}

}  // namespace
