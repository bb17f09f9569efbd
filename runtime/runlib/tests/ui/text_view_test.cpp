// The text service over the text stores and the database view's scripted
// picks, both through the record store.
#include <gtest/gtest.h>

#include "erptest/company.h"
#include "erptest/script.h"
#include "runlib/dbs.h"
#include "runlib/dd.h"
#include "runlib/script.h"
#include "runlib/svc.h"
#include "message_records.h"

namespace {

class Texts : public ::testing::Test {
 protected:
  void SetUp() override { appl = c.App("TEST"); }
  EASvcText request(long rt, const std::string& key, long appl_) {
    EASvcText rq;
    rq.appl = appl_;
    rq.lSatzart = rt;
    rq.sSchluessel = SCString(key);
    return rq;
  }
  long op(EASvcText& rq, long o) {
    rq.lOperation = o;
    return SvcTextOperation(rq);
  }
  std::string text(const EASvcText& rq) {
    std::string t = rq.sText.str();
    while (!t.empty() && t.back() == ' ') t.pop_back();
    return t;
  }
  std::string line(const EASvcText& rq) {
    std::string t = rq.sZeile.str();
    while (!t.empty() && t.back() == ' ') t.pop_back();
    return t;
  }
  long records(long rt) {
    SCString b;
    ULONG isn = 0;
    long n = 0;
    for (ULONG st = DbsFetchNext(appl, rt, 0, 1, b, isn); st == 0 || st == 18; st = DbsFetchNext(appl, rt, 0, 1, b, isn))
      ++n;
    return n;
  }
  erptest::TestCompany c;
  long appl = 0;
};

}  // namespace

TEST_F(Texts, StoreReadAndNotNeeded) {
  EASvcText rq = request(46, "IND", appl);
  EXPECT_EQ(op(rq, 2), 2);  // no text, no edit
  EXPECT_EQ(op(rq, 4), 5);
  rq.sText = SCString(std::string("Zeile 1\r\nZeile 2   \r\n\r\n") + std::string(100, ' '));
  rq.sAttribute = "J   ";
  EXPECT_EQ(op(rq, 5), 0);
  EXPECT_EQ(records(46), 2);
  EXPECT_EQ(op(rq, 11), 5);  // the same text: nothing to store
  EASvcText rd = request(46, "IND", appl);
  EXPECT_EQ(op(rd, 8), 0);
  EXPECT_EQ(text(rd), "Zeile 1\r\nZeile 2");
  EXPECT_EQ(line(rd), "Zeile 1");
  EXPECT_EQ(rd.sAttribute.str().substr(0, 1), "J");
  EXPECT_EQ(rd.sText.GetLength(), 3000);
  // Another key is another text.
  EASvcText other = request(46, "KOP", appl);
  EXPECT_EQ(op(other, 8), 5);
  // Long lines wrap at the text field.
  other.sText = SCString(std::string(100, 'x'));
  EXPECT_EQ(op(other, 5), 0);
  EXPECT_EQ(op(other, 8), 0);
  EXPECT_EQ(text(other), std::string(80, 'x') + "\r\n" + std::string(20, 'x'));
  // Delete.
  EXPECT_EQ(op(rd, 6), 0);
  EXPECT_EQ(op(rd, 6), 5);
  EXPECT_EQ(op(rd, 8), 5);
}

TEST_F(Texts, ScriptedEditOfOperation2) {
  EASvcText rq = request(46, "PRO", appl);
  rq.sText = "alt";
  op(rq, 5);
  rt::SetInputScript(appl, erptest::Script().Text("neu\nzweite Zeile").Text("neu\nzweite Zeile"));
  EXPECT_EQ(op(rq, 2), 5);  // changed by the edit
  EXPECT_EQ(text(rq), "neu\r\nzweite Zeile");
  EXPECT_EQ(rq.sKennung[1], '1');
  EASvcText rd = request(46, "PRO", appl);
  EXPECT_EQ(op(rd, 8), 0);
  EXPECT_EQ(text(rd), "alt");  // not stored by 2
  EXPECT_EQ(op(rq, 5), 0);    // the caller stores; the second edit is the same text
  EXPECT_EQ(op(rd, 8), 0);
  EXPECT_EQ(text(rd), "neu\r\nzweite Zeile");
  EXPECT_EQ(op(rd, 2), 0);  // no edit left: loaded, unchanged
}

TEST_F(Texts, LineModeAndTextLock) {
  EASvcText rq = request(114, "T4711", appl);
  rq.sText = "eins\r\nzwei";
  ASSERT_EQ(op(rq, 5), 0);
  EASvcText rd = request(114, "T4711", appl);
  EXPECT_EQ(op(rd, 9), 0);
  EXPECT_EQ(line(rd), "eins");
  EXPECT_EQ(op(rd, 8), 0);
  EXPECT_EQ(line(rd), "zwei");
  EXPECT_EQ(op(rd, 8), 5);  // end of text ends line mode
  EXPECT_EQ(op(rd, 8), 0);  // a plain read by key again
  EXPECT_EQ(line(rd), "eins");
  // The lock of appl refuses another application.
  long other = c.App("OTHER");
  EASvcText ro = request(114, "T4711", other);
  EXPECT_EQ(op(ro, 9), -2);
  ro.sText = "fremd";
  EXPECT_EQ(op(ro, 5), -2);
  EXPECT_EQ(op(rd, 10), 0);
  EXPECT_EQ(op(rd, 10), 1);  // nothing held
  EXPECT_EQ(op(ro, 9), 0);
  EXPECT_EQ(op(ro, 10), 0);
  ro.sText = "fremd";
  EXPECT_EQ(op(ro, 5), 0);
}

TEST_F(Texts, OtherOperationsAndStores) {
  EASvcText rq = request(37, "ANF0001", appl);
  rq.sText = "Anfrage\r\nText";
  EXPECT_EQ(op(rq, 11), 0);
  EXPECT_EQ(records(37), 2);
  op(rq, 1);  // reset keeps the key
  EXPECT_EQ(text(rq), "");
  EXPECT_EQ(rt::Utf8ToCp850("ANF0001"), rq.sSchluessel.str());
  EXPECT_EQ(op(rq, 8), 0);
  EXPECT_EQ(text(rq), "Anfrage\r\nText");
  rq.sText = "Erste\r\nZweite";
  EXPECT_EQ(op(rq, 7), 0);
  EXPECT_EQ(line(rq), "Erste");
  EASvcText bad = request(99, "X", appl);
  EXPECT_EQ(op(bad, 8), 1);
  EASvcText unknownOp = request(46, "X", appl);
  EXPECT_EQ(op(unknownOp, 42), 1);
}

TEST_F(Texts, DatabaseViewPicks) {
  AddMessage(appl, "F000003", "drei");
  AddMessage(appl, "F000001", "eins");
  AddMessage(appl, "F000002", "zwei");
  rt::SetInputScript(appl, erptest::Script()
                               .Pick(2)
                               .PickKey(2, {"F000002"})
                               .PickKey(2, {"F000009"})
                               .Pick(41, 1)
                               .Pick(2, 9)
                               .PickNone());
  EASvcDBView v;
  v.appl = appl;
  v.lFeld = 13;
  v.tabellen[0].lSatzart = 2;
  v.lWiederholen = 1;
  // Row 2 in index order.
  EXPECT_EQ(SvcDBView(v), 6);
  EXPECT_EQ(v.lGewaehlt, 6);
  EXPECT_EQ(v.lSatzartGewaehlt, 2);
  EXPECT_EQ(v.lWiederholen, 0);
  EXPECT_EQ(v.sSatz.str().substr(0, 7), "F000002");
  EXPECT_EQ(v.sSatz.GetLength(), 2048);
  EXPECT_NE(v.ulIsn, 0u);
  // By key.
  EXPECT_EQ(SvcDBView(&v), 6);
  EXPECT_EQ(v.sSatz.str().substr(7, 4), "zwei");
  // Nothing at or after the key, a record type not offered, a row beyond the
  // end: script errors, nothing chosen.
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(SvcDBView(v), 0);
    EXPECT_EQ(v.sSatz.str(), std::string(2048, ' '));
  }
  EXPECT_EQ(c.Captured("script-error").size(), 3u);
  // Closed by the user, and no step left.
  EXPECT_EQ(SvcDBView(v), 0);
  EXPECT_EQ(SvcDBView(v), 0);
  EXPECT_EQ(c.Captured("view").size(), 7u);
  // The caller's own cursor did not move.
  SCString b;
  ULONG isn = 0;
  ASSERT_EQ(DbsFetchNext(appl, 2, 0, 1, b, isn), 0u);
  EXPECT_EQ(b.str().substr(0, 7), "F000001");
}
