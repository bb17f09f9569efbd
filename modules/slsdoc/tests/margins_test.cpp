// The negative gross-margin mark of item lines (position field 257, where the
// company's dictionary defines it as a one-character mark) and the header's
// summary mark over the lines of its own document.
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "fixture.h"
#include "frame/fields.h"
#include "runlib/company_setup.h"
#include "runlib/dd.h"
#include "runlib/ini.h"
#include "runlib/paths.h"

namespace {

namespace ff = frame::fields;

class Rohertrag : public slsdoctest::Programm {
 protected:
  void SetUp() override {
    rt::CreateCompanyFromTemplate(rt::SourceRoot() / "data" / "demo", co.root());
    std::ifstream in(rt::SourceRoot() / "data" / "dictionary" / "047-position.dd");
    std::string dd((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    co.File("dictionary/047-position.dd", dd + "field 257 ROHNEG C1 label Negativer Rohertrag\n");
    rt::dd::SetProcessDictionary(nullptr);
    Ini("NegRohCheck=y\nNegRohTolProz=0\n");
  }
  void TearDown() override {
    Programm::TearDown();
    rt::dd::SetProcessDictionary(nullptr);
  }
  void Ini(const std::string& zeilen) {
    std::string ini = co.ReadFile("ini/SLSDOC.INI");
    ini.insert(ini.find("[SLSDOC]\n") + 9, zeilen);
    co.File("ini/SLSDOC.INI", ini);
    rt::IniFlushCache();
  }
  // An order header 9000001 with the given status mark, and the program on it.
  SCSLSDOC& Beleg(const std::string& marke) {
    recs.Rec(38, {{1, "9000001"}, {2, marke}, {13, "10001"}});
    SCSLSDOC& p = Start("435");
    p.VbStartKonfig();
    p.Belegbuchstabe = "K";
    SCString kopf = ff::BlankRecord(rtype::AUFTRAGSKOPF);
    ff::PutField(kopf, rtype::AUFTRAGSKOPF, 1, "9000001");
    ULONG isn = 0;
    EXPECT_EQ(DbsSelect(h, rtype::AUFTRAGSKOPF, 0, 1, kopf, isn), dbs::kOk);
    p.IsnKopf = static_cast<long>(isn);
    p.KopfPuffer = p.KopfSatz = kopf;
    p.Maskenpuffer = SCString(2600, ' ');
    p.Abfragetabelle = "JN";
    return p;
  }
  void Zeile(const std::string& beleg, const std::string& pos, const std::string& marke) {
    recs.Rec(47, {{1, "K"}, {9, "K"}, {10, beleg}, {11, pos}, {12, "0"}, {257, marke}});
  }
  std::string KopfMarke() {
    return erptest::Records::Field(38, *recs.Find(rtype::AUFTRAGSKOPF, 1, {{1, "9000001"}}), 2, false);
  }
};

TEST_F(Rohertrag, LineMarkFromDiscountedNetAgainstCost) {
  struct Fall {
    double netto, kosten, rabatt1, rabatt2, toleranz;
    const char* marke;
  } faelle[] = {
      {100, 80, 0, 0, 0, " "},
      {100, 150, 0, 0, 0, "1"},   // sold below cost
      {100, 20, 90, 0, 0, "1"},   // 10 after the header discount
      {100, 95, 10, 0, 0, "1"},   // 90 < 95
      {100, 95, 10, 0, 10, " "},  // limit 85.50
      {100, 90, 5, 5, 0, " "},    // 90.25 after both discounts
      {100, 91, 5, 5, 0, "1"},
  };
  SCSLSDOC& p = Beleg(" ");
  std::string bisher = "NegRohTolProz=0";
  for (const auto& f : faelle) {
    SCOPED_TRACE(std::to_string(f.netto) + " / " + std::to_string(f.kosten) + " / " + std::to_string(f.toleranz));
    const std::string neu = "NegRohTolProz=" + std::to_string(f.toleranz);
    std::string ini = co.ReadFile("ini/SLSDOC.INI");
    ini.replace(ini.find(bisher), bisher.size(), neu);
    co.File("ini/SLSDOC.INI", ini);
    rt::IniFlushCache();
    bisher = neu;
    for (SCString* k : {&p.KopfPuffer, &p.KopfSatz}) {
      ff::PutField(*k, rtype::AUFTRAGSKOPF, 37, std::to_string(f.rabatt1).c_str());
      ff::PutField(*k, rtype::AUFTRAGSKOPF, 85, std::to_string(f.rabatt2).c_str());
    }
    p.PosSatz = ff::BlankRecord(rtype::POSITION);
    ff::PutField(p.PosSatz, rtype::POSITION, 11, "10");
    ff::PutField(p.PosSatz, rtype::POSITION, 50, std::to_string(f.netto).c_str());
    // Field 51 holds the gross margin.
    ff::PutField(p.PosSatz, rtype::POSITION, 51, std::to_string(f.netto - f.kosten).c_str());
    p.RohertragKennzeichnen();
    EXPECT_EQ(ff::FieldText(p.PosSatz, rtype::POSITION, 257).str(), f.marke);
    // The document has no stored lines: its mark follows the edited line.
    EXPECT_EQ(KopfMarke(), std::string(f.marke) == "1" ? "S" : " ");
    if (std::string(f.marke) == "1") {
      EXPECT_EQ(p.Maskenpuffer.str().substr(761, 1), "J");
    }
  }
}

TEST_F(Rohertrag, HeaderMarkFollowsTheLinesOfItsOwnDocument) {
  // Line 10 is marked, line 20 not; the next document has a marked line.
  Zeile("9000001", "10", "1");
  Zeile("9000001", "20", " ");
  Zeile("9000002", "10", "1");
  SCSLSDOC& p = Beleg("S");
  p.PosSatz = ff::BlankRecord(rtype::POSITION);
  ff::PutField(p.PosSatz, rtype::POSITION, 11, "20");
  ff::PutField(p.PosSatz, rtype::POSITION, 12, "0");
  // Line 20 stays unmarked: line 10 keeps the header mark.
  p.RohertragNegativPruefen(" ");
  EXPECT_EQ(KopfMarke(), "S");
  // Line 10 loses its mark: the last marked line of the document is gone,
  // whatever the next document holds.
  ff::PutField(p.PosSatz, rtype::POSITION, 11, "10");
  p.RohertragNegativPruefen(" ");
  EXPECT_EQ(KopfMarke(), " ");
  EXPECT_EQ(p.Maskenpuffer.str().substr(761, 1), "N");
  // Re-evaluating the whole document finds the stored mark of line 10.
  p.RohertragNegativPruefen("X");
  EXPECT_EQ(KopfMarke(), "S");
  // An excluded document is never touched.
  ff::PutField(p.KopfSatz, rtype::AUFTRAGSKOPF, 2, "E");
  p.RohertragNegativPruefen(" ");
  EXPECT_EQ(ff::FieldText(p.KopfSatz, rtype::AUFTRAGSKOPF, 2).str(), "E");
  EXPECT_EQ(KopfMarke(), "S");
}

TEST_F(Rohertrag, SwitchedOffOrExemptLeavesLineAndHeader) {
  SCSLSDOC& p = Beleg(" ");
  auto zeile = [&] {
    p.PosSatz = ff::BlankRecord(rtype::POSITION);
    ff::PutField(p.PosSatz, rtype::POSITION, 50, "100");
    ff::PutField(p.PosSatz, rtype::POSITION, 51, "-50");
    p.RohertragKennzeichnen();
    return ff::FieldText(p.PosSatz, rtype::POSITION, 257).str();
  };
  if (DDFeldDefiniert(rtype::KUNDE, 186)) {
    ff::PutField(p.KundenSatz, rtype::KUNDE, 186, "1");
    EXPECT_EQ(zeile(), " ");
  }
  p.KundenSatz = ff::BlankRecord(rtype::KUNDE);
  std::string ini = co.ReadFile("ini/SLSDOC.INI");
  ini.replace(ini.find("NegRohCheck=y"), 13, "NegRohCheck=N");
  co.File("ini/SLSDOC.INI", ini);
  rt::IniFlushCache();
  EXPECT_EQ(zeile(), " ");
  EXPECT_EQ(KopfMarke(), " ");
}

}  // namespace
