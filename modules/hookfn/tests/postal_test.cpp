// Postal address composition and the inpayment-slip coding line, through
// the exports and through Lua scripts, against a throw-away company.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "erptest/company.h"
#include "erptest/records.h"
#include "hookfn/postal.h"
#include "hookrt/classes.h"
#include "runlib/appl.h"
#include "runlib/dd.h"
#include "runlib/pgi.h"

namespace {

// A record type of 1000 characters for the address text (what the print
// module binds to "Post").
const char* kTextType =
    "table 999 POSTTEXT\n"
    "field 1 TEXT C1000\n"
    "index 1 1(1,8)\n";

class PostalTest : public ::testing::Test {
 protected:
  void SetUp() override {
    tc.File("dictionary/999-posttext.dd", kTextType);
    rt::dd::SetProcessDictionary(nullptr);
    appl = tc.App("HOOKFN");
    scope = std::make_unique<rt::ApplScope>(appl);
    inst.SetApplHandle(appl);
  }
  void TearDown() override {
    scope.reset();
    rt::dd::SetProcessDictionary(nullptr);
  }

  // Creates buffer name holding a record of rt with the given fields.
  void Buffer(const char* name, long rt, const erptest::FieldValues& fields) {
    ASSERT_EQ(inst.CreateBuffer(name, rt), 0) << name;
    ASSERT_EQ(inst.BufSetStringAtPIS(name, 1, -1, erptest::Record(rt, fields)), 0) << name;
  }
  std::string Work(const char* name) {
    SCString r;
    EXPECT_EQ(inst.QueryBufferWork(name, r), 0) << name;
    return r.str();
  }
  // The ten 100-character lines of the output, right-trimmed.
  std::vector<std::string> Lines(const char* name = "Post") {
    std::string t = Work(name);
    std::vector<std::string> out;
    for (size_t k = 0; k < 10; ++k) {
      std::string l = t.substr(k * 100, 100);
      l.erase(l.find_last_not_of(' ') == std::string::npos ? 0 : l.find_last_not_of(' ') + 1);
      out.push_back(l);
    }
    while (!out.empty() && out.back().empty()) out.pop_back();
    return out;
  }
  long Compose(long& status, long addrRt, long contactRt = 0, const char* variant = "",
               const char* contactBuf = "ASP") {
    long a = addrRt, c = contactRt;
    return PostAnschrift(appl, inst, data, status, a, "Adr", c, contactBuf, "Post", variant);
  }
  // A supplier (the print module's address) with every field the built-in
  // template uses; box switch on with box.
  void Supplier(const std::string& country = "", const std::string& box = "0") {
    Buffer("Adr", 100,
           {{3, "L7000"}, {4, "Muster GmbH"}, {5, ""}, {6, "Abt. Einkauf"}, {10, "Hauptstr. 5"}, {12, "70173"},
            {13, "Stuttgart"}, {11, country}, {128, "12 34 56"}, {129, "70001"}, {130, box}});
    Buffer("Post", 999, {});
  }

  erptest::TestCompany tc;
  long appl = 0;
  std::unique_ptr<rt::ApplScope> scope;
  HookRtInstance inst;
  HookRtDataMWI data;
};

TEST_F(PostalTest, BuiltInTemplateAndTheMessageSetting) {
  struct Case {
    const char* ini;
    long status;
  } cases[] = {{"", 1}, {"[ADDRESS]\nMESSAGE=No\n", 0}, {"[ADDRESS]\nMESSAGE=Break\n", 2},
               {"[ADDRESS]\nMESSAGE=Yes\n", 1}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.ini);
    tc.Ini("ERP.INI", c.ini);
    Supplier();
    long status = 0;
    EXPECT_EQ(Compose(status, 100), 0);
    EXPECT_EQ(status, c.status);
    // The empty second name drops its line; the town is upper case.
    EXPECT_EQ(Lines(), (std::vector<std::string>{"Muster GmbH", "Abt. Einkauf", "Hauptstr. 5", "70173 STUTTGART"}));
  }
}

TEST_F(PostalTest, PostOfficeBoxLabelAndZip) {
  tc.Ini("ERP.INI", "[ADDRESS]\nNative=%Name1%\\n%Street/Postfach%\\n%ZIP% %Town%\\n\n"
                    "CH=%Name1%\\n%Street/Case postale/UP%\\n%ZIP% %Town%\\n\n");
  Supplier();
  long status = 0;
  ASSERT_EQ(Compose(status, 100), 0);
  EXPECT_EQ(Lines(), (std::vector<std::string>{"Muster GmbH", "Hauptstr. 5", "70173 Stuttgart"}));

  Supplier("", "1");
  ASSERT_EQ(Compose(status, 100), 0);
  EXPECT_EQ(Lines(), (std::vector<std::string>{"Muster GmbH", "Postfach 12 34 56", "70001 Stuttgart"}));
  EXPECT_EQ(status, 0);

  // An upper-case construct upper-cases the value, not the label.
  ASSERT_EQ(inst.BufSetField("Adr", 128, SCString("rue 3")), 0);
  ASSERT_EQ(inst.BufSetField("Adr", 11, SCString("CH")), 0);
  ASSERT_EQ(Compose(status, 100), 0);
  EXPECT_EQ(Lines()[1], "Case postale RUE 3");
}

TEST_F(PostalTest, DomesticAndForeignTemplatesAndVariants) {
  tc.Ini("ERP.INI",
         "[ADDRESS]\n"
         "Native=%Name1%\\n%Street%\\n%ZIP% %Town%\\n\n"
         "CH=%Name1%\\n\\n%Street%\\n%Country%-%ZIP% %Town/UP%\\n\n"
         "[ADDRESS-2]\n"
         "AT=%Town/UP%\\n%Name1%\\n\n"
         "[ADDRESS-3]\n"
         "Native=V3 %Name1%\\n\n");
  struct Case {
    const char* country;
    const char* variant;
    std::vector<std::string> lines;
    long status;
  } cases[] = {
      // Domestic: no country code, the "Native" template.
      {"", "", {"Muster GmbH", "Hauptstr. 5", "70173 Stuttgart"}, 0},
      // Foreign with its own template; the empty segment keeps an empty line.
      {"CH", "", {"Muster GmbH", "", "Hauptstr. 5", "CH-70173 STUTTGART"}, 0},
      // Foreign without a template of its own: "Native" of ADDRESS, status 1.
      {"FR", "", {"Muster GmbH", "Hauptstr. 5", "70173 Stuttgart"}, 1},
      // The variant's country template, although ADDRESS has none for AT.
      {"AT", "2", {"STUTTGART", "Muster GmbH"}, 0},
      // The variant's "Native" for a country it does not name.
      {"AT", "3", {"V3 Muster GmbH"}, 0},
      // A variant without any template falls back to ADDRESS.
      {"CH", "9", {"Muster GmbH", "", "Hauptstr. 5", "CH-70173 STUTTGART"}, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.country) + "/" + c.variant);
    Supplier(c.country);
    long status = 0;
    ASSERT_EQ(Compose(status, 100, 0, c.variant), 0);
    EXPECT_EQ(Lines(), c.lines);
    EXPECT_EQ(status, c.status);
  }
  // The kept empty line is two blanks at the start of its slot.
  Supplier("CH");
  long status = 0;
  ASSERT_EQ(Compose(status, 100), 0);
  EXPECT_EQ(Work("Post").substr(100, 100), std::string(100, ' '));
}

TEST_F(PostalTest, OtherRecordTypesContactsAndLineLimits) {
  tc.Ini("ERP.INI",
         "[ADDRESS]\n"
         "Native=%AddrNo%\\n%APsalutation% %APtitle% %APfirst% %APname%\\n%Name1%\\n%APemail%\\n\n"
         "DE=1\\n2\\n3\\n4\\n5\\n6\\n7\\n8\\n9\\n10\\n11\\n12\\n\n");
  // A further address of a customer (record type 42): number "customer/address".
  Buffer("Adr", 42, {{3, "K1000"}, {4, "2"}, {5, "Lager Nord"}});
  Buffer("ASP", 102, {{8, "Huber"}, {29, "Anna"}, {30, "Dr."}, {31, "Frau"}, {12, "a.huber@example.com"}});
  Buffer("Post", 999, {});
  long status = 0;
  ASSERT_EQ(Compose(status, 42, 102), 0);
  EXPECT_EQ(Lines(), (std::vector<std::string>{"K1000/2", "Frau Dr. Anna Huber", "Lager Nord",
                                               "a.huber@example.com"}));
  // Without a contact person its placeholders vanish; 1117 is read as 117.
  Buffer("Adr", 117, {{3, "L7000"}, {4, "1"}, {5, "Zulieferer AG"}});
  ASSERT_EQ(Compose(status, 1117, 0), 0);
  EXPECT_EQ(Lines(), (std::vector<std::string>{"L7000/1", "Zulieferer AG"}));
  // A customer (record type 41) given as 1041.
  Buffer("Adr", 41, {{3, "K1000"}, {4, "Kunde KG"}});
  ASSERT_EQ(Compose(status, 1041, 0), 0);
  EXPECT_EQ(Lines(), (std::vector<std::string>{"K1000", "Kunde KG"}));
  // A template of twelve lines: ten are kept.
  Buffer("Adr", 100, {{3, "L7000"}, {4, "Zulieferer AG"}, {11, "DE"}});
  ASSERT_EQ(Compose(status, 100), 0);
  EXPECT_EQ(Lines(), (std::vector<std::string>{"1", "2", "3", "4", "5", "6", "7", "8", "9", "10"}));
}

TEST_F(PostalTest, ContactRecordType98) {
  tc.Ini("ERP.INI", "[ADDRESS]\nNative=%Name1%\\nz.Hd. %APfirst% %APname%\\nTel. %APphone%\\n\n");
  Supplier();
  Buffer("ASP", 98, {{6, "Maier"}, {20, "Otto"}, {8, "0711 123"}});
  long status = 0;
  ASSERT_EQ(Compose(status, 100, 98), 0);
  EXPECT_EQ(Lines(), (std::vector<std::string>{"Muster GmbH", "z.Hd. Otto Maier", "Tel. 0711 123"}));
}

TEST_F(PostalTest, MissingBuffersAndUnknownRecordTypes) {
  Supplier();
  ASSERT_EQ(inst.BufSetStringAtPIS("Post", 1, 5, "ALTES"), 0);
  long status = 0;
  long a = 100, c = 0;
  // A missing buffer: 1 and nothing written.
  EXPECT_EQ(PostAnschrift(appl, inst, data, status, a, "Fehlt", c, "", "Post", ""), 1);
  EXPECT_EQ(PostAnschrift(appl, inst, data, status, a, "Adr", c, "", "Fehlt", ""), 1);
  c = 98;
  EXPECT_EQ(PostAnschrift(appl, inst, data, status, a, "Adr", c, "Fehlt", "Post", ""), 1);
  EXPECT_EQ(Work("Post").substr(0, 5), "ALTES");
  EXPECT_EQ(status, 0);
  // Unknown record types: 3 and 4, the output blanked.
  EXPECT_EQ(Compose(status, 55), 3);
  EXPECT_EQ(Work("Post"), std::string(1000, ' '));
  ASSERT_EQ(inst.BufSetStringAtPIS("Post", 1, 5, "ALTES"), 0);
  EXPECT_EQ(Compose(status, 100, 55, "", "Adr"), 4);
  EXPECT_EQ(Work("Post"), std::string(1000, ' '));
}

TEST_F(PostalTest, FieldsTheDictionaryLacksAreEmpty) {
  // A supplier record type without the post-office box switch and the
  // further name lines.
  tc.File("dictionary/100-lieferant.dd",
          "table 100 LIEFERANT\n"
          "field 3 LIEFERANT C10\nfield 4 NAME1 C40\nfield 5 NAME2 C40\nfield 6 NAME3 C40\n"
          "field 10 STRASSE C40\nfield 11 LAND C3\nfield 12 PLZ C10\nfield 13 ORT C30\n"
          "field 128 POSTFACH C40\nfield 129 PLZPF C10\n"
          "index 1 unique 3\n");
  rt::dd::SetProcessDictionary(nullptr);
  tc.Ini("ERP.INI", "[ADDRESS]\nMESSAGE=No\nNative=%Name1%\\n%Name4%\\n%Street/Postfach%\\n%ZIP% %Town%\\n\n");
  Buffer("Adr", 100, {{4, "Muster GmbH"}, {10, "Hauptstr. 5"}, {12, "70173"}, {13, "Stuttgart"},
                      {128, "1"}, {129, "70001"}});
  Buffer("Post", 999, {});
  long status = 0;
  ASSERT_EQ(Compose(status, 100), 0);
  EXPECT_EQ(Lines(), (std::vector<std::string>{"Muster GmbH", "Hauptstr. 5", "70173 Stuttgart"}));
}

TEST_F(PostalTest, ProgramBufferOfThePrintModule) {
  // The print module binds a text of 1000 characters and takes it back.
  SCString post(1000, 'x');
  ASSERT_EQ(PgiAssociateBUFINDEX(300, post, appl), 0);
  Supplier();
  ASSERT_EQ(inst.UseAssocBuffer("Post", 300, 0, 999, 1), 0);
  long status = 0;
  ASSERT_EQ(Compose(status, 100), 0);
  EXPECT_EQ(post.GetLength(), 1000);
  EXPECT_EQ(post.str().substr(0, 11), "Muster GmbH");
  EXPECT_EQ(post.str().substr(300, 15), "70173 STUTTGART");
  EXPECT_EQ(post.str().substr(400), std::string(600, ' '));
  PgiReleaseBUFINDEX(300, appl);
}

TEST_F(PostalTest, ScriptCallsPostAnschrift) {
  tc.Ini("ERP.INI", "[ADDRESS]\nCH=%Name1%\\n%ZIP% %Town/UP%\\n\n");
  Supplier("CH");
  tc.File("kyr/ADR.KYR", R"(
local rc, status, out, variant = PostAnschrift(0, 100, "Adr", 0, "", "Post", "")
data.TextA[0] = rc .. "|" .. status
local rc2, status2 = PostAnschrift(0, 100, "Fehlt", 0, "", "Post", "")
data.TextA[1] = rc2 .. "|" .. status2
return 0
)");
  EXPECT_EQ(inst.Run("kyr\\ADR.KYR", data, 1), 0);
  EXPECT_EQ(data.TextA[0].str(), "0|0");
  EXPECT_EQ(data.TextA[1].str(), "1|0");
  EXPECT_EQ(Lines(), (std::vector<std::string>{"Muster GmbH", "70173 STUTTGART"}));
}

// ---------------------------------------------------------------- Vesr

// Check digit of the recursive modulo-10 method, computed digit by digit.
char Esr(const std::string& s) {
  static const int table[10] = {0, 9, 4, 6, 8, 2, 7, 1, 3, 5};
  int carry = 0;
  for (char c : s) carry = table[(carry + (c >= '0' && c <= '9' ? c - '0' : 0)) % 10];
  return static_cast<char>('0' + (10 - carry) % 10);
}

class VesrTest : public PostalTest {
 protected:
  void Order(std::initializer_list<std::pair<long, std::string>> fields) {
    Buffer("Kopf", 38, fields);
    Buffer("Zeile", 999, {});
    ASSERT_EQ(inst.BufSetStringAtPIS("Zeile", 1, 70, std::string(70, 'x')), 0);
  }
  std::string Line() { return Work("Zeile").substr(0, 70); }
};

TEST_F(VesrTest, PublishedExampleOfTheCheckDigits) {
  // The example of the ESR standard: amount 3949.75 gives "0100003949753",
  // reference 21 00000 00003 13947 14300 0901 gives the check digit 7.
  EXPECT_EQ(Esr("010000394975"), '3');
  EXPECT_EQ(Esr("21000000000313947143000901"), '7');
  tc.Ini("ERP.INI", "[VESR]\nKNDNR1=210000\nKNDNR2=010001628\n");
  Order({{13, "K1"}, {14, "3"}, {34, "1394714"}, {25, "3000901"}});
  SCString amount("      3949.75"), kopf("Kopf"), zeile("Zeile");
  ASSERT_EQ(Vesr(appl, inst, data, kopf, amount, zeile), 0);
  EXPECT_EQ(Line().substr(0, 63), "0100003949753>210000000003139471430009017+ 010001628>0000394975");
}

TEST_F(VesrTest, CodingLineAgainstHandComputedCheckDigits) {
  tc.Ini("ERP.INI", "[VESR]\nKNDNR1=123456\nKNDNR2=010001628\n");
  struct Case {
    std::string f13, f14, f34, f25;
    std::string amount;
    std::string digit26, party, document;
  } cases[] = {
      // eight blanks, 1, 2, ".", 5, 0; field 34 blank: field 13 instead
      {"K4711", "3AB", "", "1234", "        12.50", "3", "00K4711", "0001234"},
      // field 34 wins over field 13; a letter at the start of field 14 gives 0
      {"K4711", "X9", "R 77", "7654321", "    123456.05", "0", "000R077", "7654321"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.amount);
    Order({{13, c.f13}, {14, c.f14}, {34, c.f34}, {25, c.f25}});
    SCString amount(c.amount), kopf("Kopf"), zeile("Zeile");
    ASSERT_EQ(Vesr(appl, inst, data, kopf, amount, zeile), 0);
    // blanks of the first ten characters became "0" in the caller's text
    std::string fixed = c.amount;
    for (size_t i = 0; i < 10; ++i)
      if (fixed[i] == ' ') fixed[i] = '0';
    EXPECT_EQ(amount.str(), fixed);

    std::string expected = "01" + fixed.substr(2, 8) + fixed.substr(11, 2);
    expected += Esr(expected);
    expected += ">";
    std::string ref = "123456" "00000" + c.digit26 + c.party + c.document;
    ASSERT_EQ(ref.size(), 26u);
    expected += ref;
    expected += Esr(ref);
    expected += "+ 010001628>";
    expected += expected.substr(2, 10);
    EXPECT_EQ(Line().substr(0, 63), expected);
    EXPECT_EQ(Line().substr(63), "xxxxxxx");
  }
}

TEST_F(VesrTest, MissingSettingsKeepTheRecordsCharacters) {
  tc.Ini("ERP.INI", "");
  Order({{13, "K4711"}, {25, "1"}});
  SCString amount("        12.50"), kopf("Kopf"), zeile("Zeile");
  ASSERT_EQ(Vesr(appl, inst, data, kopf, amount, zeile), 0);
  std::string line = Line();
  EXPECT_EQ(line.substr(14, 6), "xxxxxx");     // no KNDNR1
  EXPECT_EQ(line.substr(43, 9), "xxxxxxxxx");  // no KNDNR2
  EXPECT_EQ(line.substr(20, 20), "00000" "0" "00K4711" "0000001");
  EXPECT_EQ(line[40], Esr(line.substr(14, 26)));
}

TEST_F(VesrTest, MissingBufferWritesNothing) {
  Order({{13, "K4711"}});
  SCString amount("        12.50"), fehlt("Fehlt"), kopf("Kopf"), zeile("Zeile");
  EXPECT_EQ(Vesr(appl, inst, data, fehlt, amount, zeile), 1);
  EXPECT_EQ(Vesr(appl, inst, data, kopf, amount, fehlt), 1);
  EXPECT_EQ(amount.str(), "        12.50");
  EXPECT_EQ(Line(), std::string(70, 'x'));
}

TEST_F(VesrTest, ScriptCallsVesr) {
  tc.Ini("ERP.INI", "[VESR]\nKNDNR1=123456\nKNDNR2=010001628\n");
  Order({{13, "K4711"}, {14, "3"}, {25, "1234"}});
  tc.File("kyr/ESR.KYR", R"(
local rc, out = Vesr("Kopf", "        12.50", "Zeile")
data.TextA[0] = rc .. "|" .. out
local rc2 = Vesr("Fehlt", "        12.50", "Zeile")
data.TextA[1] = tostring(rc2)
return 0
)");
  EXPECT_EQ(inst.Run("kyr\\ESR.KYR", data, 1), 0);
  EXPECT_EQ(data.TextA[0].str(), "0|Zeile");
  EXPECT_EQ(data.TextA[1].str(), "1");
  EXPECT_EQ(Line().substr(0, 14), std::string("010000001250") + Esr("010000001250") + ">");
}

}  // namespace
