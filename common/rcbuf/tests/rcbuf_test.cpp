// The record-buffer layer on a small host: field access and its traces, the
// writers, the checked database calls, messages, list definitions, settings
// and conversions.
#include <gtest/gtest.h>

#include <map>
#include <memory>

#include "erptest/company.h"
#include "erptest/records.h"
#include "erptest/script.h"
#include "frame/fields.h"
#include "purchasing/purchasing.h"
#include "rcbuf/rcbuf.h"
#include "runlib/appl.h"
#include "runlib/dd.h"
#include "runlib/ini.h"
#include "runlib/script.h"

namespace {

namespace ff = frame::fields;

// Buffers 125, 1125, -125, 128, 10128 and a 300-character work record whose
// pseudo-fields 10 (record 125 field 13) and 200 (record 128 field 31) exist.
class Host : public rcbuf::PufferHost {
 public:
  explicit Host(long appl) : appl_(appl) {
    for (long nr : {125L, 1125L, -125L, 128L, 10128L}) puffer_[nr] = ff::BlankRecord(satzNrAusPuffer(nr));
    puffer_[255] = SCString(300, ' ');
  }
  SCString* Puffer(long nr) override {
    auto it = puffer_.find(nr);
    return it == puffer_.end() ? nullptr : &it->second;
  }
  long dd255(long nr, long& satz, long& feld) override {
    if (nr == 10) {
      satz = 125, feld = 13;
      return 1;
    }
    if (nr == 200) {
      satz = 128, feld = 31;
      return 1;
    }
    Spur("dd255-", SCString("PIS:") + SCString(std::to_string(nr)));
    return 0;
  }
  long ApplHandle() const override { return appl_; }
  SCString FeldFormat(double wert, long satzart, long feld) override {
    return EKA_Format(appl_, wert, 1, static_cast<unsigned long>(satzart), static_cast<unsigned long>(feld));
  }
  std::map<long, SCString> puffer_;

 private:
  long appl_;
};

class RcBuf : public ::testing::Test {
 protected:
  void SetUp() override { Start(""); }
  void Start(const std::string& script) {
    host.reset();
    scope.reset();
    h = co.App("PURINV");
    if (!script.empty()) rt::SetInputScript(h, script);
    scope = std::make_unique<rt::ApplScope>(h);
    host = std::make_unique<Host>(h);
  }
  void TearDown() override {
    host.reset();
    scope.reset();
  }
  // "key:param1|param2" of every box so far (parameters trimmed, trailing empty ones left out).
  std::vector<std::string> Boxen() {
    std::vector<std::string> v;
    for (const auto& b : co.Captured("box")) {
      std::vector<std::string> teile;
      std::string p = b.data.at("params") + "|";
      for (size_t a = 0, e; (e = p.find('|', a)) != std::string::npos; a = e + 1)
        teile.push_back(ff::TrimBlanks(SCString(p.substr(a, e - a))).str());
      while (!teile.empty() && teile.back().empty()) teile.pop_back();
      std::string t;
      for (size_t i = 0; i < teile.size(); ++i) t += (i ? "|" : "") + teile[i];
      v.push_back(b.data.at("key") + ":" + t);
    }
    return v;
  }
  erptest::TestCompany co;
  long h = 0;
  std::unique_ptr<rt::ApplScope> scope;
  std::unique_ptr<Host> host;
};

TEST_F(RcBuf, BufferNumbersGiveTheirRecordType) {
  EXPECT_EQ(rcbuf::PufferHost::satzNrAusPuffer(-2140), 140);
  EXPECT_EQ(rcbuf::PufferHost::satzNrAusPuffer(11128), 128);
  EXPECT_EQ(rcbuf::PufferHost::satzNrAusPuffer(255), 255);
  EXPECT_EQ(rcbuf::PufferHost::satzNrAusPuffer(0), 0);
}

TEST_F(RcBuf, FieldsReadAndWriteThroughTheDictionary) {
  host->setToScs(125, 13, "RE-4711");
  EXPECT_EQ(host->getS(125, 13, "T"), "RE-4711");
  EXPECT_EQ(host->getS(125, 13).GetLength(), DDl(125, 13));
  host->setToScs(-125, 13, "other");
  EXPECT_EQ(host->getS(125, 13, "T"), "RE-4711");  // same layout, another buffer
  host->setToScs(125, 72, "lief1");
  EXPECT_EQ(host->getS(125, 72, "U"), SCString("LIEF1").str() + std::string(DDl(125, 72) - 5, ' '));
  host->SetToDOUBLE(128, 31, -3.9);
  EXPECT_EQ(host->getL(128, 31), -3);
  EXPECT_DOUBLE_EQ(host->getD(128, 31), -3.9);
  host->setToFeld(10128, 31, 128, 31);
  EXPECT_DOUBLE_EQ(host->getD(10128, 31), -3.9);
  // Field 0 blanks the whole record, whatever the text.
  host->setToScs(128, 0, "xyz");
  EXPECT_EQ(host->puffer_[128], ff::BlankRecord(128));
  // A blank field with "T" is an empty text without a trace.
  EXPECT_EQ(host->getS(128, 9, "T"), "");
  EXPECT_TRUE(Boxen().empty());
  // Pseudo-fields: position and template length.
  host->setToScs(255, 10, "ABC");
  EXPECT_EQ(host->puffer_[255].Mid(9, 3), "ABC");
  EXPECT_EQ(host->leer(255, 10).GetLength(), DDl(125, 13));
  EXPECT_EQ(host->leer(125, 13).GetLength(), DDl(125, 13));
}

TEST_F(RcBuf, BadBuffersAndFieldsTraceAndGiveTheNeutralResult) {
  struct Fall {
    const char* name;
    std::function<void()> tun;
    std::vector<std::string> boxen;
  };
  SCString vorher128 = host->puffer_[128];
  const Fall faelle[] = {
      {"getS unknown field", [&] { EXPECT_EQ(host->getS(128, 999), ""); }, {"F000231:getS:|128,999"}},
      {"getD unknown field", [&] { EXPECT_EQ(host->getD(128, 999), 0.0); }, {"F000231:getS:|128,999"}},
      {"getS no buffer", [&] { EXPECT_EQ(host->getS(999, 1), ""); }, {"F000231:getS:|999,1"}},
      {"getS direct position", [&] { EXPECT_EQ(host->getS(255, 327), ""); },
       {"F000231:dd255-|PIS:327", "F000231:getS:|255,327"}},
      {"setToScs 255 field 0", [&] { host->setToScs(255, 0, "x"); }, {"F000231:setToScs:|255,0"}},
      {"setToScs no buffer", [&] { host->setToScs(999, 5, "x"); }, {"F000231:setToScs:|999,5"}},
      {"setToScs unknown field", [&] { host->setToScs(128, 999, "x"); }, {"F000231:setToScs:|128,999"}},
      {"SetToDOUBLE unknown field", [&] { host->SetToDOUBLE(128, 999, 1); }, {"F000231:SetToDOUBLE:|128,999"}},
      {"leer unknown field", [&] { EXPECT_EQ(host->leer(128, 999), ""); }, {"F000231:leer:|128,999"}},
  };
  for (const auto& f : faelle) {
    SCOPED_TRACE(f.name);
    co.company().ClearCapture();
    f.tun();
    EXPECT_EQ(Boxen(), f.boxen);
  }
  EXPECT_EQ(host->puffer_[128], vorher128);
  EXPECT_EQ(host->puffer_[255], SCString(300, ' '));
}

TEST_F(RcBuf, AValueThatDoesNotFitIsNeverStored) {
  host->SetToDOUBLE(128, 31, 12.5);
  SCString vorher = host->puffer_[128];
  host->SetToDOUBLE(128, 31, 1e30);
  EXPECT_EQ(host->puffer_[128], vorher);
  EXPECT_FALSE(Boxen().empty());  // the formatter reported it
}

TEST_F(RcBuf, PartialStringsAndDefaultAssignments) {
  // Field 16 of record 125 has 10 characters: a text from position 5 is cut at the end.
  host->setToScs(125, 16, "abcdefghij");
  host->setTeilString(125, 16, 5, "0123456789");
  EXPECT_EQ(host->getS(125, 16), "abcd012345");
  host->setTeilString(125, 16, 2, "");
  EXPECT_EQ(host->getS(125, 16), "abcd012345");
  GridRtBase vb(4);
  long r = vb.insert_row(-1);
  vb.row(r).set_data(0, "125");
  vb.row(r).set_data(1, "16");
  vb.row(r).set_data(2, "1125");
  vb.row(r).set_data(3, "16");
  EXPECT_EQ(host->vorbelegen(vb), 1);
  EXPECT_EQ(host->getS(1125, 16), "abcd012345");
}

TEST_F(RcBuf, MessagesCloseAndResetTheirParametersUnlessSwitchedOff) {
  host->meldungenAus = 1;
  host->msg.sPar1 = "eins";
  host->MsgZeigen("F000231");
  EXPECT_TRUE(Boxen().empty());
  EXPECT_EQ(host->msg.sPar1, "eins");
  host->meldungenAus = 0;
  host->MsgZeigen("F000231");
  ASSERT_EQ(Boxen().size(), 1u);
  EXPECT_EQ(Boxen()[0], "F000231:eins");
  EXPECT_EQ(host->msg.sPar1, SCString(20, ' '));
  EXPECT_EQ(host->msg.sPar2, SCString(20, ' '));
  EXPECT_EQ(host->msg.sPar3, "");
  EXPECT_EQ(host->msg.sPar4, "");
  long aus = 0, an = 1;
  host->SysLogCheck(aus, "L_t1c1", "a", "b");
  EXPECT_TRUE(co.Captured("syslog").empty());
  host->SysLogCheck(an, "L_t1c1", "a", "b");
  ASSERT_EQ(co.Captured("syslog").size(), 1u);
  EXPECT_NE(co.Captured("syslog")[0].text.find("Check:L_t1c1, Old:!a!, New:!b!"), std::string::npos);
}

TEST_F(RcBuf, QuestionsAnswerYesOnlyForOne) {
  Start(erptest::Script().Box("Q751015", 1).Box("Q751015", 2).str());
  EXPECT_EQ(host->MsgFrage("Q751015"), 1);
  EXPECT_EQ(host->MsgFrage("Q751015"), 0);
}

TEST_F(RcBuf, CheckedSelectAndFetch) {
  erptest::Records recs(co);
  recs.Rec(25, {{1, "ST"}, {2, "KG"}, {3, "TEIL-1"}, {4, "2"}, {5, "1"}});
  SCString b = SCString(erptest::KeyRecord(25, {{1, "ST"}, {2, "KG"}, {3, "TEIL-1"}}));
  long isn = 0;
  EXPECT_EQ(host->DbsSelectChk(b, 25, 0, 1, isn), 1);
  EXPECT_EQ(host->dbStatus, 0);
  EXPECT_EQ(ff::FieldNumber(b, 25, 4), 2.0);
  // Not found: flag 0 leaves the buffer, flag 1 shows F000008 and blanks it.
  SCString k = SCString(erptest::KeyRecord(25, {{1, "XX"}, {2, "YY"}, {3, "ZZ"}}));
  SCString k0 = k;
  EXPECT_EQ(host->DbsSelectChk(k, 25, 0, 1, isn, 0), 1);
  EXPECT_TRUE(host->dbStatus == 10 || host->dbStatus == 32);
  EXPECT_TRUE(Boxen().empty());
  k = k0;
  EXPECT_EQ(host->DbsSelectChk(k, 25, 0, 1, isn, 1, ""), 1);
  ASSERT_EQ(Boxen().size(), 1u);
  EXPECT_EQ(Boxen()[0].substr(0, 8), "F000008:");
  EXPECT_EQ(k, ff::BlankRecord(25));
  // The fetch past the end returns 1 with status 17.
  b = SCString(erptest::KeyRecord(25, {{1, "ST"}, {2, "KG"}, {3, "TEIL-1"}}));
  host->DbsSelectChk(b, 25, 0, 1, isn);
  EXPECT_EQ(host->DbsFetchNextChk(b, 25, 0, 1, isn), 1);
  EXPECT_EQ(host->dbStatus, 17);
  // Unlock never changes the status.
  host->dbStatus = 5;
  host->DbsUnlockChk(25, 3, isn);
  EXPECT_EQ(host->dbStatus, 5);
}

TEST_F(RcBuf, ListDefinitionsAndTitles) {
  GridRtBase def(6);
  EXPECT_EQ(host->setFeldDef(def, "Menge", 128, 62, "N9.3", 1, 1), 0);
  EXPECT_EQ(host->setFeldDef(def, "Preis", 128, 57, "N9.2", 2, 0), 0);
  ASSERT_EQ(def.row_count(), 2);
  EXPECT_EQ(def.row(0).get_data(1), "128");
  EXPECT_EQ(def.row(0).get_data(5), "1");
  GridRtBase zuKlein(3);
  EXPECT_EQ(host->setFeldDef(zuKlein, "x", 1, 2, "C", 0, 0), 9);
  EXPECT_EQ(host->setListTitel("PURINV_4_REM", def), 0);
}

TEST_F(RcBuf, SettingsReadersTakeTheirDefaults) {
  co.Ini("PURINV.INI", "[PURINV]\nMultiSteuer=2.9\nName=abc\nJa=Y\n");
  rt::IniFlushCache();
  EXPECT_EQ(rcbuf::PufferHost::ausINI_Long("PURINV", "MultiSteuer", 0), 2);
  EXPECT_EQ(rcbuf::PufferHost::ausINI_Long("PURINV", "Fehlt", 7), 7);
  EXPECT_EQ(rcbuf::PufferHost::ausINI_String("PURINV", "Name", "x"), "abc");
  EXPECT_EQ(rcbuf::PufferHost::ausINI_String("PURINV", "Fehlt", "x"), "x");
  EXPECT_EQ(rcbuf::PufferHost::ausINI_Bool("PURINV", "Ja", 0), 1);
  EXPECT_EQ(rcbuf::PufferHost::ausINI_Bool("PURINV", "Name", 0), 0);
  EXPECT_DOUBLE_EQ(rcbuf::PufferHost::ausINI_Double("PURINV", "MultiSteuer", 0), 2.9);
}

TEST_F(RcBuf, QuantityConversionAndCentury) {
  struct Fall {
    const char *e1, *f1, *wert, *e2, *f2;
    double ergebnis;
  } faelle[] = {
      {"ST", "3", "10", "ST", "3", 10},    // equal units and factors: the value itself
      {"ST", "1", "10", "ST", "2", 20},    // equal units, other factors convert
      {"KG", "1", "10", "kg", "1", 10},    // units compared exactly, equal factors: 10 × 1 ÷ 1
      {"ST", "4", "10", "KG", "2", 5},
      {"ST", "0", "10", "KG", "2", 10},    // a zero factor keeps the value
  };
  for (const auto& f : faelle)
    EXPECT_DOUBLE_EQ(rcbuf::PufferHost::umrechMenge(f.e1, f.f1, f.wert, f.e2, f.f2), f.ergebnis) << f.e1 << f.f1;
  EXPECT_EQ(rcbuf::PufferHost::setJahrhundert("790101"), "20");
  EXPECT_EQ(rcbuf::PufferHost::setJahrhundert("800101"), "19");
  EXPECT_EQ(rcbuf::PufferHost::setJahrhundert("00001231"), "00");
  EXPECT_EQ(rcbuf::PufferHost::setJahrhundert("99991231"), "99");
  EXPECT_EQ(rcbuf::PufferHost::formatKDT("    12.50", "N9.2", 1), "12,50");  // the company decimal point
}

}  // namespace
