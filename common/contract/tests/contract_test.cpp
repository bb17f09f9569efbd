// The delivery-contract search: keyed read and SQL search, the traces of each
// caller's variant, the lock flag of the reversal, bound key values, the
// EDIOUT message and fall-backs, the contract type of a dialog letter.
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "contract/contract.h"
#include "erptest/company.h"
#include "erptest/records.h"
#include "frame/fields.h"
#include "modutil/modutil.h"
#include "runlib/appl.h"
#include "runlib/dbs.h"
#include "runlib/sil.h"

namespace {

namespace f = frame::fields;
using contract::SuchVariante;
using contract::VertragsSchluessel;

class Vertrag : public ::testing::Test {
 protected:
  void SetUp() override {
    h = co.App("TEST");
    scope = std::make_unique<rt::ApplScope>(h);
    isnA = recs.Rec(143, {{1, "K100"}, {2, "W1"}, {3, "AB1"}, {50, "W1"}, {49, "AB1"}, {4, "T-1"}, {9, "100"}, {24, "PACK"}});
    recs.Rec(143, {{1, "K200"}, {2, "W1"}, {3, "AB1"}, {50, "W1"}, {49, "AB1"}, {4, "T-1"}, {9, "5"}});
    isnQ = recs.Rec(143, {{1, "K'\"9"}, {2, "W1"}, {3, "AB1"}, {50, "W1"}, {49, "AB1"}, {4, "T-1"}, {9, "7"}});
  }
  void TearDown() override { scope.reset(); }
  SCString Kopf(const std::string& kunde, const std::string& teil = "T-1") {
    return SCString(erptest::Record(38, {{1, "4711"}, {13, kunde}, {161, teil}, {162, "W1"}, {163, "AB1"}}));
  }
  std::vector<std::string> Spuren() const {
    std::vector<std::string> out;
    for (const auto& e : co.Captured("syslog")) out.push_back(e.data.at("source") + ":" + e.text);
    return out;
  }
  long Lesen(const SCString& kopf, const SCString& teil, const SuchVariante& v, unsigned long* isn = nullptr) {
    return contract::vertragLesen(h, kopf, SCString(), buf, contract::SchluesselAusKopf(kopf, teil), v, isn);
  }

  erptest::TestCompany co;
  erptest::Records recs{co};
  long h = 0;
  std::unique_ptr<rt::ApplScope> scope;
  unsigned long isnA = 0, isnQ = 0;
  SCString buf;
};

TEST_F(Vertrag, KeyedReadFindsTheContractAndStopsAtAnotherCustomer) {
  SuchVariante v;
  unsigned long isn = 0;
  EXPECT_EQ(Lesen(Kopf("K100"), "T-1", v, &isn), 0);
  EXPECT_EQ(isn, isnA);
  EXPECT_EQ(f::TrimBlanks(f::FieldText(buf, 143, 24)).str(), "PACK");
  EXPECT_TRUE(Spuren().empty());
  // "K150" stops at K200's contract: another customer is not this one's
  EXPECT_EQ(Lesen(Kopf("K150"), "T-1", v), 1);
  EXPECT_EQ(Spuren(), std::vector<std::string>{"EDIOUT-SUCHE:Satz in Datei 143 (AUFVERT) nicht vorhanden."});
}

TEST_F(Vertrag, SqlSearchBindsTheKeyValuesAndTracesUnderTheCallersLabel) {
  co.Ini("ERP.INI", "[EDI]\nSuchePerSQL=Y\n");
  SuchVariante v;
  v.kennung = "DLVREV";
  unsigned long isn = 0;
  // no identifier in the header: the key query, with a quote and a double quote in the customer
  ASSERT_EQ(Lesen(Kopf("K'\"9"), "T-1", v, &isn), 0);
  EXPECT_EQ(isn, isnQ);
  EXPECT_EQ(f::Number(f::FieldText(buf, 143, 9)), 7);
  auto sp = Spuren();
  ASSERT_EQ(sp.size(), 2u);
  EXPECT_EQ(sp[0].rfind("DLVREV-SUCHE:SELECT ISN FROM AUFVERT", 0), 0u) << sp[0];
  EXPECT_EQ(sp[0].find("K'"), std::string::npos) << "values never stand in the statement";
  EXPECT_EQ(sp[1], "DLVREV-ISNOK:" + std::to_string(isnQ));
  // nothing for this key: "ISN ist leer"
  EXPECT_EQ(Lesen(Kopf("K999"), "T-1", v), 1);
  sp = Spuren();
  ASSERT_EQ(sp.size(), 5u);
  EXPECT_EQ(sp[3], "DLVREV-ISNLEER:ISN ist leer");
  EXPECT_EQ(sp[4], "DLVREV-SUCHE:Satz in Datei 143 (AUFVERT) nicht vorhanden.");
}

TEST_F(Vertrag, SqlSearchByIdentifierWritesNoTrace) {
  co.Ini("ERP.INI", "[EDI]\nSuchePerSQL=Y\n");
  rt::SqlRegisterAnswer(co.company(), "SELECT ISN FROM AUFVERT with(nolock) WHERE SYSUUID = 0x00FF41*",
                        {{"ISN"}, {{std::to_string(isnA)}}, 0, ""});
  SCString kopf = Kopf("K200");  // the identifier wins over the key
  std::string kennung(16, '\0');
  kennung[1] = '\xFF';
  kennung[2] = 'A';
  f::PutField(kopf, 38, 266, SCString(kennung));
  SuchVariante v;
  v.kennung = "SHPLBL";
  unsigned long isn = 0;
  EXPECT_EQ(Lesen(kopf, "T-1", v, &isn), 0);
  EXPECT_EQ(isn, isnA);
  EXPECT_TRUE(Spuren().empty());
}

TEST_F(Vertrag, ContractTypeThreeTakesPartAndIdentifierFromThePosition) {
  co.Ini("ERP.INI", "[EDI]\nSuchePerSQL=Y\n");
  rt::SqlRegisterAnswer(co.company(), "*SYSUUID = 0x0102*", {{"ISN"}, {{std::to_string(isnA)}}, 0, ""});
  SCString position(erptest::Record(47, {{13, "T-1"}}));
  f::PutField(position, 47, 269, SCString(std::string("\x01\x02") + std::string(14, '\0')));
  contract::Vertragssuche s;
  s.appl = h;
  s.vertragsTyp = 3;
  EXPECT_EQ(s.sucheVertrag(Kopf("K100", "OTHER"), position), 1);
  EXPECT_TRUE(Spuren().empty()) << "found by the position's identifier";
}

TEST_F(Vertrag, IdentifierTextOfBlankOrZeroIdentifiersIsEmpty) {
  EXPECT_EQ(contract::KennungAlsHex(SCString(std::string(16, '\0'))).str(), "");
  EXPECT_EQ(contract::KennungAlsHex(SCString(16, ' ')).str(), "");
  EXPECT_EQ(contract::KennungAlsHex(SCString(std::string("\x01\xab") + std::string(14, ' '))).str(),
            "01AB2020202020202020202020202020");
}

TEST_F(Vertrag, ReversalVariantLocksTheContractFoundByKeyAndBySql) {
  SuchVariante v;
  v.kennung = "DLVREV";
  v.sperre = 1;
  unsigned long isn = 0;
  ASSERT_EQ(Lesen(Kopf("K100"), "T-1", v, &isn), 0);
  const long anderer = co.App("TEST");
  long zustand = 0;
  DbsTestLockOnISN(anderer, 143, isn, zustand);
  EXPECT_NE(zustand, 0) << "held for the reversal";
  DbsUnlock(h, 143, 1, isn);
  co.Ini("ERP.INI", "[EDI]\nSuchePerSQL=Y\n");
  ASSERT_EQ(Lesen(Kopf("K200"), "T-1", v, &isn), 0);
  DbsTestLockOnISN(anderer, 143, isn, zustand);
  EXPECT_NE(zustand, 0);
}

TEST_F(Vertrag, EdioutSearchShowsF488003AndFallsBackForPlantAndUnloadingPoint) {
  contract::Vertragssuche s;
  s.appl = h;
  s.vertragsTyp = 1;
  EXPECT_EQ(s.sucheVertrag(Kopf("K100"), SCString()), 1);
  EXPECT_EQ(s.vertragGefunden, 1);
  EXPECT_EQ(f::TrimBlanks(s.vertragsPackTeil).str(), "PACK");
  s.mitVertrag = 1;
  EXPECT_EQ(f::TrimBlanks(s.abladestelleErmitteln(Kopf("K100"))).str(), "AB1");

  EXPECT_EQ(s.sucheVertrag(Kopf("K300", "T-9"), SCString()), 0);
  EXPECT_EQ(s.vertragGefunden, 0);
  EXPECT_TRUE(f::IsBlank(s.vertrag));
  auto boxen = co.Captured("box");
  ASSERT_EQ(boxen.size(), 1u);
  EXPECT_EQ(boxen[0].data.at("key"), "F488003");
  EXPECT_EQ(boxen[0].data.at("params"), "K300|W1|AB1|T-9");

  s.mitVertrag = 0;
  SCString kopf = Kopf("K300");
  f::PutField(kopf, 38, 163, "");
  f::PutField(kopf, 38, 81, "AB-81");
  f::PutField(kopf, 38, 162, "");
  SCString kunde(erptest::Record(41, {{3, "K300"}, {90, "WERK90"}}));
  EXPECT_EQ(f::TrimBlanks(s.abladestelleErmitteln(kopf)).str(), "AB-81");
  EXPECT_EQ(f::TrimBlanks(s.ediWerk(kopf, kunde)).str(), "WERK90");
}

TEST(VertragsTyp, LettersOfTheDialog) {
  const struct {
    const char* buchstabe;
    const char* text;
    long gruppierungAus;
    long erwartet;
  } faelle[] = {{"A", "", 0, 1}, {"P", "", 0, 2}, {"T", "", 0, 3}, {"M", "", 0, 4},
                {" ", "ohneVertrag", 0, 9}, {" ", "ohneVertrag", 1, 7}, {" ", "", 0, 7}, {"X", "", 0, 7}};
  for (const auto& c : faelle)
    EXPECT_EQ(contract::vertragsTypAusKennzeichen(c.buchstabe, c.text, c.gruppierungAus, 7), c.erwartet)
        << c.buchstabe << "/" << c.text;
}

}  // namespace

namespace {
namespace f = frame::fields;

TEST(VertragOhneKennungsfeld, SqlSettingFallsBackToTheKeyedRead) {
  erptest::TestCompany co;
  // the installation's header has no contract identifier (field 266)
  std::ifstream in(std::string(ERP_SOURCE_ROOT) + "/data/dictionary/038-auftragskopf.dd");
  std::string zeile, text;
  while (std::getline(in, zeile))
    if (zeile.rfind("field 266 ", 0) != 0) text += zeile + "\n";
  co.File("dictionary/038-auftragskopf.dd", text);
  co.Ini("ERP.INI", "[EDI]\nSuchePerSQL=Y\n");
  const long h = co.App("TEST");
  rt::ApplScope scope(h);
  ASSERT_EQ(modutil::DDFeldDefiniert(38, 266), 0);
  erptest::Records recs(co);
  recs.Rec(143, {{1, "K100"}, {2, "W1"}, {3, "AB1"}, {50, "W1"}, {49, "AB1"}, {4, "T-1"}, {9, "100"}});
  SCString kopf(erptest::Record(38, {{1, "4711"}, {13, "K100"}, {161, "T-1"}, {162, "W1"}, {163, "AB1"}}));
  SCString vertrag;
  contract::SuchVariante v;
  EXPECT_EQ(contract::vertragLesen(h, kopf, SCString(), vertrag,
                                   contract::SchluesselAusKopf(kopf, f::FieldText(kopf, 38, 161)), v),
            0);
  EXPECT_TRUE(co.Captured("syslog").empty()) << "no SQL query was traced";
}

}  // namespace
