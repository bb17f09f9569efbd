// Commands 212 (the payment-terms numbers of the order header kept in their
// relations) and 210 (schedule records of record type 37 deleted by a range
// of their date field, beside request text lines of the same record type).
#include "fixture.h"

using namespace ordimptest;
using namespace frame::fields;

namespace {
long Ausfuehren(SCORDIMP& p, const std::string& zeile) {
  p.Befehlstabelle[1] = ordimp::Befehlszeile{};
  p.Zeilenindex = 1;
  EXPECT_EQ(p.MoveZeileZerlegen(SCString(zeile), p.Befehlstabelle[1]), 0) << zeile;
  p.BefehlAnzahl = std::max(p.BefehlAnzahl, 1L);
  p.AktBlock = 1;
  p.ZielfeldPruefen();
  p.Arbeitsfeld = SCString(2048, ' ');
  p.Befehlsindex = 1;
  p.FuehreBefehlAus();
  return p.Befehlsstatus;
}
}  // namespace

TEST_F(Lauf, PaymentTermsKeptInTheirRelations) {
  SCORDIMP& p = Vorbereitet();
  struct Fall {
    const char* was;
    std::vector<const char*> vorher;  // header fields 53-57
    long status;
    std::vector<double> nachher;
  };
  const std::vector<Fall> faelle = {
      {"second discount not below the first", {"5", "3", "7", "2", "0"}, 2123, {5, 3, 0, 0, 4}},
      {"consistent terms stay", {"3", "10", "2", "20", "30"}, 0, {3, 10, 2, 20, 30}},
      {"negative values become 0", {"-2", "-1", "", "", "14"}, 2122, {0, 0, 0, 0, 14}},
      {"days 2 not after days 1", {"3", "10", "2", "8", "30"}, 2122, {3, 10, 0, 0, 30}},
      {"net days after the second discount", {"3", "10", "2", "20", "15"}, 2121, {3, 10, 2, 20, 21}},
  };
  for (const auto& f : faelle) {
    SCString& k = p.Satzpuffer(38);
    k = BlankRecord(38);
    for (long i = 0; i < 5; ++i) PutField(k, 38, 53 + i, f.vorher[static_cast<size_t>(i)]);
    const SCString rest = k;
    EXPECT_EQ(Ausfuehren(p, Befehl(1, ZielSatz(38), kKeineQuelle, "212")), f.status) << f.was;
    for (long i = 0; i < 5; ++i)
      EXPECT_DOUBLE_EQ(FieldNumber(k, 38, 53 + i), f.nachher[static_cast<size_t>(i)]) << f.was << " field " << 53 + i;
    // Field 53 is text in the dictionary: the number stands right-aligned.
    EXPECT_EQ(FieldText(k, 38, 53), FitRight(TrimBlanks(SCORDIMP::STR(f.nachher[0])), DDl(38, 53))) << f.was;
    // Nothing outside the five fields changes.
    SCString a = k, b = rest;
    for (long i = 53; i <= 57; ++i) PutField(a, 38, i, ""), PutField(b, 38, i, "");
    EXPECT_EQ(a, b) << f.was;
  }
  // Another buffer, or the customer whose terms the dictionary does not
  // hold as numbers (fields 50, 51, 53, 54): 2120 and nothing written.
  for (long puffer : {47L, 41L}) {
    SCString& s = p.Satzpuffer(puffer);
    s = BlankRecord(puffer);
    const SCString vorher = s;
    EXPECT_EQ(Ausfuehren(p, Befehl(1, ZielSatz(puffer), kKeineQuelle, "212")), 2120) << puffer;
    EXPECT_EQ(s, vorher);
  }
}

TEST_F(Lauf, ScheduleRecordsDeletedByDateRange) {
  auto termin = [&](const char* kunde, const char* teil, const char* datum) {
    recs.Rec(37, {{2, kunde}, {3, teil}, {16, datum}});
  };
  termin("10001", "T-100", "20260401");
  termin("10001", "T-100", "20260408");
  termin("10001", "T-100", "20260415");
  termin("10001", "T-200", "20260408");
  termin("10002", "T-100", "20260408");
  // A request text line of the text service in the same record type.
  recs.Rec(37, {{1, "KOP00001"}, {2, "1"}, {3, "Kopftext"}});
  auto anzahl = [&](const char* kunde, const char* teil) {
    long n = 0;
    for (const auto& r : recs.All(37))
      if (erptest::Records::Field(37, r, 2) == SCString(kunde).str() &&
          erptest::Records::Field(37, r, 3) == teil && erptest::Records::Field(37, r, 1).empty())
        ++n;
    return n;
  };
  SCORDIMP& p = Vorbereitet();
  const std::string zeile = Befehl(1, ZielSatz(37), kKeineQuelle, "210");
  // Buffer 37 never filled: 2102; a parameter other than 0 and 1: 2103.
  EXPECT_EQ(Ausfuehren(p, zeile), 2102);
  SCString& t = p.Satzpuffer(37);
  t = BlankRecord(37);
  PutField(t, 37, 2, "10001");
  PutField(t, 37, 3, "T-100");
  PutField(t, 37, 16, "20260408");
  EXPECT_EQ(Ausfuehren(p, zeile + " 2"), 2103);
  EXPECT_EQ(recs.Count(37), 6);

  // A record in the range held by another application: 2104, nothing deleted.
  long andere = co.App("TEST");
  SCString gesperrt = *recs.Find(37, 1, {{2, "10001"}, {3, "T-100"}, {16, "20260415"}});
  ULONG isn = 0;
  {
    rt::ApplScope sc(andere);
    ASSERT_EQ(DbsSelect(andere, 37, 1, 1, gesperrt, isn), 0u);
  }
  EXPECT_EQ(Ausfuehren(p, zeile + " 1"), 2104);
  EXPECT_EQ(recs.Count(37), 6);
  {
    rt::ApplScope sc(andere);
    DbsUnlock(andere, 37, 1, isn);
  }

  // Parameter 0: the one date of buffer 37.
  EXPECT_EQ(Ausfuehren(p, zeile), 0);
  EXPECT_EQ(p.LetzterStatus, 0);
  EXPECT_EQ(anzahl("10001", "T-100"), 2);
  EXPECT_FALSE(recs.Find(37, 1, {{2, "10001"}, {3, "T-100"}, {16, "20260408"}}));
  // Parameter 1: every date of the customer and part; the other part, the
  // other customer and the text line stay.
  EXPECT_EQ(Ausfuehren(p, zeile + " 1"), 0);
  EXPECT_EQ(anzahl("10001", "T-100"), 0);
  EXPECT_EQ(anzahl("10001", "T-200"), 1);
  EXPECT_EQ(anzahl("10002", "T-100"), 1);
  EXPECT_EQ(recs.Count(37), 3);
  // Nothing left in the range: done, nothing to delete.
  EXPECT_EQ(Ausfuehren(p, zeile + " 1"), 0);
  EXPECT_EQ(recs.Count(37), 3);
}
