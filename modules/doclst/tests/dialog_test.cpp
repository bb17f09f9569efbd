// The selection dialog of DOCLST: range pairs left in the wrong order (text
// and header bounds), dates with the week derived, invalid dates and weeks,
// option and code checks, the currency check, and the defaults of the
// selection.
#include <functional>

#include "fixture.h"
#include "frame/fields.h"

namespace doclsttest {
namespace {

using frame::fields::FieldText;
using frame::fields::TrimBlanks;

class Dialog : public Liste {
 protected:
  void SetUp() override {
    Liste::SetUp();
    Laden("record 44 | 1=USD | 4=1.08 | 5=1\n");
  }
  // Runs the selection dialog with the script up to its key 110.
  SCDOCLST& Dialoglauf(const std::string& script, const std::string& menue = "436") {
    SCDOCLST& p = Programm(menue, script + "event 110\n");
    EXPECT_THROW(p.dialogLauf(), SCDOCLST::ProgrammEnde);
    return p;
  }
};

struct DialogFall {
  const char* name;
  const char* menue;
  const char* script;
  const char* box;  // the message shown ("" none)
  std::function<void(SCDOCLST&)> pruefen;
};

const DialogFall kFaelle[] = {
    {"from document number above the to-value", "436",
     "event 1 field 3 3=\"4360001\"\nevent 1 field 2 2=\"4360005\"\n", "M000012",
     [](SCDOCLST& p) {
       EXPECT_EQ(p.mp(20, 7).str(), "4360005");
       EXPECT_EQ(p.mp(27, 7).str(), "4360005");
       EXPECT_EQ(p.dlgAktion, 5);
     }},
    {"to search name below the from-value", "436",
     "event 1 field 4 4=\"MUELLER\"\nevent 1 field 5 5=\"BAUER\"\n", "M000013",
     [](SCDOCLST& p) {
       EXPECT_EQ(TrimBlanks(p.mp(34, 20)).str(), "BAUER");
       EXPECT_EQ(TrimBlanks(p.mp(54, 20)).str(), "BAUER");
     }},
    {"header bound: upper below lower", "436", "event 1 field 107 107=\"B\"\nevent 1 field 407 407=\"A\"\n",
     "M000013",
     [](SCDOCLST& p) {
       EXPECT_EQ(TrimBlanks(FieldText(p.kopfSatzMin, 38, 7)).str(), "A");
       EXPECT_EQ(TrimBlanks(FieldText(p.kopfSatzMax, 38, 7)).str(), "A");
     }},
    {"numeric header bound: lower above upper", "436", "event 1 field 490 490=\"100\"\nevent 1 field 190 190=\"500\"\n",
     "M000012",
     [](SCDOCLST& p) { EXPECT_DOUBLE_EQ(frame::fields::Number(FieldText(p.kopfSatzMax, 38, 90)), 500); }},
    {"from-date with its week", "436", "event 1 field 18 18=\"260316\"\n", "",
     [](SCDOCLST& p) {
       EXPECT_EQ(p.mp(164, 8).str(), "20260316");
       EXPECT_EQ(p.mp(172, 6).str(), "202612");
     }},
    {"to-date before the from-date", "436", "event 1 field 18 18=\"260316\"\nevent 1 field 20 20=\"260301\"\n",
     "M000013",
     [](SCDOCLST& p) {
       EXPECT_EQ(p.mp(164, 8).str(), "20260301");
       EXPECT_EQ(p.mp(172, 6).str(), "202609");
     }},
    {"to-week gives the week's Sunday", "436", "event 1 field 21 21=\"2614\"\n", "",
     [](SCDOCLST& p) {
       EXPECT_EQ(p.mp(178, 8).str(), "20260405");
       EXPECT_EQ(p.mp(186, 6).str(), "202614");
     }},
    {"date 000000 without the date operation", "436", "event 1 field 18 18=\"000000\"\n", "",
     [](SCDOCLST& p) { EXPECT_EQ(p.mp(164, 14).str(), "00000000000000"); }},
    {"invalid date", "436", "event 1 field 18 18=\"261399\"\n", "F000015",
     [](SCDOCLST& p) {
       EXPECT_EQ(p.dlgAktion, 33);
       // The field takes back its last valid value.
       EXPECT_EQ(p.mp(164, 14).str(), "00000000000000");
     }},
    {"invalid week", "436", "event 1 field 18 18=\"260316\"\nevent 1 field 19 19=\"2660\"\n", "F000095",
     [](SCDOCLST& p) {
       EXPECT_EQ(p.dlgAktion, 33);
       EXPECT_EQ(p.mp(164, 14).str(), "20260316202612");
     }},
    {"list kind outside 1 to 3", "436", "event 1 field 1 1=\"5\"\n", "F000104",
     [](SCDOCLST& p) { EXPECT_EQ(p.mp(1, 1).str(), "1"); }},
    {"quote list by search name", "433", "event 1 field 1 1=\"3\"\n", "M432001",
     [](SCDOCLST& p) { EXPECT_EQ(p.mp(1, 1).str(), "3"); }},
    {"code below 10", "436", "event 1 field 14 14=\"05\"\n", "F436001",
     [](SCDOCLST& p) {
       EXPECT_EQ(p.dlgAktion, 33);
       EXPECT_EQ(p.mp(214, 2).str(), "10");
     }},
    {"quote code above 20", "433", "event 1 field 15 15=\"30\"\n", "F433001", [](SCDOCLST&) {}},
    {"order code 30 is allowed", "436", "event 1 field 15 15=\"30\"\n", "", [](SCDOCLST&) {}},
    {"option neither yes nor no", "436", "end level 1\nevent 1 field 22 22=\"X\" level 2\n", "F000046",
     [](SCDOCLST& p) {
       EXPECT_EQ(p.dlgAktion, 37);
       EXPECT_EQ(p.mp(218, 1).str(), "J");
     }},
    {"0/1 option with another value", "436", "end level 1\nevent 1 field 55 55=\"7\" level 2\n", "F000046",
     [](SCDOCLST&) {}},
    {"currency without a rate record", "436", "end level 1\nevent 1 field 37 37=\"XYZ\" level 2\n", "F436002",
     [](SCDOCLST& p) { EXPECT_EQ(p.mp(231, 6).str(), "      "); }},
    {"currency with a rate record", "436", "end level 1\nevent 1 field 37 37=\"USD\" level 2\n", "",
     [](SCDOCLST& p) { EXPECT_EQ(p.mp(231, 6).str(), "USD   "); }},
    {"home currency only locks the currency", "436", "end level 1\nevent 1 field 35 35=\"J\" level 2\n", "",
     [](SCDOCLST& p) {
       EXPECT_EQ(p.mp(19, 1).str(), "J");
       EXPECT_EQ(p.mp(231, 6).str(), "EUR   ");
     }},
};

TEST_F(Dialog, FieldChecksAndTheirMessages) {
  for (const DialogFall& f : kFaelle) {
    SCOPED_TRACE(f.name);
    co.company().ClearCapture();
    SCDOCLST& p = Dialoglauf(f.script, f.menue);
    for (const char* key : {"M000012", "M000013", "F000015", "F000095", "F000104", "F000046", "F436001", "F433001",
                            "F436002", "M432001"})
      EXPECT_EQ(Boxen(key), std::string(f.box) == key ? 1u : 0u) << key;
    f.pruefen(p);
    TearDown();
  }
}

TEST_F(Dialog, DefaultsOfTheSelection) {
  SCDOCLST& p = Dialoglauf("");
  EXPECT_EQ(p.mp(1, 1).str(), "1");
  EXPECT_EQ(p.mp(27, 7).str(), "9999999");
  EXPECT_EQ(p.mp(54, 20).str(), std::string(20, '\xFE'));
  EXPECT_EQ(p.mp(164, 8).str(), "00000000");  // century "00" for "0000"
  EXPECT_EQ(p.mp(178, 8).str(), "99999999");  // century "99" for "9999"
  EXPECT_EQ(p.mp(216, 2).str(), "60");
  EXPECT_EQ(p.mp(202, 1).str(), "0");
  // Numeric header fields: the most negative value as lower bound.
  EXPECT_EQ(TrimBlanks(FieldText(p.kopfSatzMin, 38, 90)).str(), "-99999999999.99");
  EXPECT_EQ(TrimBlanks(FieldText(p.kopfSatzMin, 38, 13)).str(), "");
  TearDown();
  Einstellungen("[DOCLST]\nSUMKOMM=y\n");
  SCDOCLST& q = Dialoglauf("", "433");
  EXPECT_EQ(q.mp(216, 2).str(), "20");
  EXPECT_EQ(q.mp(202, 1).str(), "1");
  EXPECT_EQ(q.kopfSatzart, 49);
  EXPECT_EQ(q.maske1Id.str(), "H:PGM220,1#xx#      ");
}

}  // namespace
}  // namespace doclsttest
