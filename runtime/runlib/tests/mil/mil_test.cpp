#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "erptest/company.h"
#include "runlib/globals.h"
#include "runlib/mil.h"
#include "runlib/pgi.h"
#include "runlib/script.h"

namespace {

std::string Slurp(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

// Print events of kind "print" with the given event name.
std::vector<rt::CaptureEntry> Events(erptest::TestCompany& c, const std::string& event) {
  std::vector<rt::CaptureEntry> out;
  for (auto& e : c.Captured("print"))
    if (e.data["event"] == event) out.push_back(e);
  return out;
}

std::string FileOf(erptest::TestCompany& c, const std::string& channel) {
  for (auto& e : Events(c, "close"))
    if (e.data["channel"] == channel) return Slurp(e.data["file"]);
  return "<no list>";
}

const char* kPartsList =
    "# parts list for the tests\n"
    "PAGE 5\n"
    "WIDTH 40\n"
    "HEADER 1\n"
    "\n"
    "[1]\n"
    "Teileliste  Blatt {PAGE,3}\n"
    "\n"
    "[100]\n"
    "{255,1,10}|{255,11,8,N9.2}|\n"
    "\n"
    "[900]\n"
    "Ende der Liste\n";

struct MilTest : ::testing::Test {
  erptest::TestCompany c;
  long appl = 0;
  SCString mask = SCString(100, ' ');
  void SetUp() override {
    c.File("forms/PARTS", kPartsList);
    appl = c.App("PRDMAT");
    PgiAssociateBUFINDEX(255, mask, appl);
  }
  void Part(const std::string& no, const std::string& qty) {
    std::string m(100, ' ');
    m.replace(0, no.size(), no);
    m.replace(10 + 8 - qty.size(), qty.size(), qty);
    mask = m;
  }
};

TEST_F(MilTest, FormListOverTwoPagesEndsAtUserBreak) {
  rt::SetInputScript(appl, "break 6\n");
  ASSERT_EQ(MilSetForm(appl, "parts", 1), 0);  // names are case-insensitive
  ASSERT_EQ(MilOpenPrinter(appl, 0, 1, 1), 0);
  int printed = 0;
  for (int i = 1; i <= 20; ++i) {
    Part("T" + std::to_string(i), std::to_string(i) + ".5");
    ASSERT_EQ(MilPrint(appl, 100, 0), 0);
    ++printed;
    if (MilAllowUserBreak(appl)) {
      MilSetErrorText(appl, 1);
      break;
    }
  }
  EXPECT_EQ(printed, 6);
  EXPECT_EQ(MilClosePrinter(appl, 0), 0);
  EXPECT_EQ(FileOf(c, "0"),
            "Teileliste  Blatt   1\r\n"
            "T1        |    1,50|\r\n"
            "T2        |    2,50|\r\n"
            "T3        |    3,50|\r\n"
            "T4        |    4,50|\r\n"
            "\fTeileliste  Blatt   2\r\n"
            "T5        |    5,50|\r\n"
            "T6        |    6,50|\r\n"
            "*** Liste abgebrochen ***\r\n");
  auto lines = Events(c, "line");
  ASSERT_EQ(lines.size(), 9u);
  EXPECT_EQ(lines[1].text, "T1        |    1,50|");
  EXPECT_EQ(lines[1].data["line"], "100");
  EXPECT_EQ(lines[1].data["page"], "1");
  EXPECT_EQ(lines[1].data["255:1:10"], "T1        ");
  EXPECT_EQ(lines[1].data["255:11:8"], "     1.5");
  EXPECT_EQ(lines[6].data["page"], "2");
  EXPECT_EQ(Events(c, "page").size(), 2u);
  EXPECT_EQ(Events(c, "break").size(), 1u);
  EXPECT_EQ(Events(c, "close")[0].data["mark"], "1");
  EXPECT_EQ(Events(c, "close")[0].data["pages"], "2");
}

TEST_F(MilTest, FormErrorsAndMissingLines) {
  c.File("forms/BROKEN", "PAGE 5\n[100]\nText {255,1}\n");
  EXPECT_EQ(MilSetForm(appl, "BROKEN", 1), 1);
  auto errors = Events(c, "error");
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_NE(errors[0].text.find("BROKEN:3:"), std::string::npos) << errors[0].text;
  EXPECT_EQ(MilSetForm(appl, "NOSUCHFORM", 1), 1);
  EXPECT_EQ(MilSetForm(appl, "../PARTS", 1), 1);
  EXPECT_EQ(MilPrint(appl, 100, 0), 1);     // no form set
  EXPECT_EQ(MilOpenPrinter(appl, 0, 1, 1), 1);
  ASSERT_EQ(MilSetForm(appl, "PARTS", 1), 0);
  EXPECT_EQ(MilPrint(appl, 555, 0), 1);     // no such line
  EXPECT_EQ(MilPrint(appl, 11, 100, 0), 1);  // no such channel
  SCString first, rest;
  EXPECT_EQ(MilReadMDDTab(appl, "PARTS", 100, first, rest), 0);
  EXPECT_EQ(first, "{255,1,10}|{255,11,8,N9.2}|");
  EXPECT_EQ(MilReadMDDTab("PARTS", 101, first), 1);
  EXPECT_EQ(MilReadMDDTab("NOSUCHFORM", 100, first), 1);
}

TEST_F(MilTest, HeaderLongerThanThePageStillPrintsEveryLine) {
  c.File("forms/TINY", "PAGE 1\nHEADER 1\n[1]\nKopf 1\nKopf 2\n[100]\nZeile\n");
  ASSERT_EQ(MilSetForm(appl, "TINY", 1), 0);
  MilPrint(appl, 100);
  MilPrint(appl, 100);
  MilClosePrinter(appl);
  EXPECT_EQ(FileOf(c, "0"), "Kopf 1\r\nKopf 2\r\nZeile\r\n\fKopf 1\r\nKopf 2\r\nZeile\r\n");
}

TEST_F(MilTest, PrintWithoutOpenJobContinuesTheListAndAppEndClosesIt) {
  ASSERT_EQ(MilSetForm(appl, "PARTS", 1), 0);
  ASSERT_EQ(MilOpenPrinter(appl, 0, 1, 1), 0);
  Part("A", "1");
  MilPrint(appl, 100);
  MilClosePrinter(appl, 0);
  // The list is closed; a further line continues it on a new page.
  Part("B", "2");
  EXPECT_EQ(MilPrint(appl, 100), 0);
  long page = 0;
  EXPECT_EQ(MilCurrentPageNumber(appl, 0, 0, page), 0);
  EXPECT_EQ(page, 2);
  rt::ApplEnd(appl);
  auto closes = Events(c, "close");
  ASSERT_EQ(closes.size(), 2u);
  EXPECT_EQ(closes[0].data["file"], closes[1].data["file"]);
  EXPECT_EQ(Slurp(closes[1].data["file"]),
            "Teileliste  Blatt   1\r\nA         |    1,00|\r\n\fTeileliste  Blatt   2\r\nB         |    2,00|\r\n");
}

TEST_F(MilTest, PageNumbersCanBeSetAndAsked) {
  ASSERT_EQ(MilSetForm(appl, "PARTS", 1), 0);
  long page = -1;
  EXPECT_EQ(MilCurrentPageNumber(appl, 0, 0, page), 0);
  EXPECT_EQ(page, 0);  // nothing printed yet
  MilCurrentPageNumber(appl, 0, 7);  // the next list starts at page 7
  MilOpenPrinter(appl, 0, 1, 1);
  for (int i = 0; i < 5; ++i) MilPrint(appl, 100);
  MilCurrentPageNumber(appl, 0, 0, page);
  EXPECT_EQ(page, 8);
  // Asked on another channel: the application's current list answers.
  MilCurrentPageNumber(appl, 1, -1, page);
  EXPECT_EQ(page, 8);
  MilClosePrinter(appl);
  EXPECT_NE(FileOf(c, "0").find("Blatt   8"), std::string::npos);
}

TEST_F(MilTest, StandardHeaderAndHeaderBuffer) {
  c.File("forms/PLAIN", "WIDTH 60\n[100]\n{252,1,7} {252,93,5} {252,108,8} {252,204,5}\n");
  ASSERT_EQ(MilSetForm(appl, "PLAIN", 1), 0);
  ASSERT_EQ(MilCreateStdFormHeader(appl), 0);
  ASSERT_EQ(MilUpdateFormHeader(appl), 0);  // no buffer 252 registered: the runtime's own
  MilOpenPrinter(appl, 0, 1, 1);
  MilPrint(appl, 100);
  MilClosePrinter(appl);
  std::string list = FileOf(c, "0");
  std::string week = SCGlbVar::GetText("GV_woche", appl).str();
  EXPECT_NE(list.find("Datum: 16.03.2026  Blatt: 1\r\n" + std::string(60, '-') + "\r\n"), std::string::npos) << list;
  EXPECT_NE(list.find(c.company().name()), std::string::npos);
  EXPECT_NE(list.find("PRDMAT  " + week.substr(2, 2) + "." + week.substr(0, 2) + " 16.03.26 08:00"), std::string::npos)
      << list;
}

TEST_F(MilTest, DescriptionLanguageOnChannels) {
  SCString rows(30, ' ');
  SCString count("      2");
  PgiAssociateBUFINDEX(2000, rows, appl);
  PgiAssociateBUFINDEX(999, count, appl);
  SCString err;
  // Set-up before the channel is opened; the list starts when it opens.
  ASSERT_EQ(MilInterpret(appl, 2, "W:1#P:12,6#Z:1,1,6,6#K:,#U:,#O:,#A:,##", err), 0);
  ASSERT_EQ(MilOpenChannel(appl, 2, err), 0);
  const char* row =
      "Q:!L+1,!5,2,M:Z5#Q:!L,!5,1,J:>nopage#S:10,Seite#V:16,,,P#D:1#l:nopage#"
      "Q:!L,!S,2,J:>data#S:1,Teil#S:12,Bestand#D:1#F:1,C-,20#D:1#l:data#"
      "T:1#V:1, 2000,1,C10#V:13, 2000,11,N6#D:0#T:1#D:1##";
  for (int i = 0; i < 4; ++i) {
    rows = SCString("Teil" + std::to_string(i) + "     " + "   " + std::to_string(10 * i));
    ASSERT_EQ(MilInterpret(appl, 2, row, err), 0) << err.c_str();
  }
  ASSERT_EQ(MilInterpret(appl, 2, "S:1,Anzahl:#V:9,999,1,N6#D:1##", err), 0);
  EXPECT_EQ(MilInterpret(appl, 2, "S:1#D:1##", err), 2);  // malformed fragment
  EXPECT_NE(std::string(err.c_str()).find("S:1"), std::string::npos);
  MilCloseChannel(appl, 2, err);
  EXPECT_EQ(FileOf(c, "2"),
            "Teil       Bestand\r\n"
            "--------------------\r\n"
            "Teil0             0\r\n"
            "Teil1            10\r\n"
            "         Seite 1\r\n"
            "\fTeil       Bestand\r\n"
            "--------------------\r\n"
            "Teil2            20\r\n"
            "Teil3            30\r\n"
            "Anzahl:       2\r\n");
}

TEST_F(MilTest, FormCallsAndChannelStates) {
  c.File("forms/LABEL", "PAGE 3\n[1]\nEtiketten\n[101]\nEtikett {255,1,5}\n");
  SCString err;
  long state = 0;
  ASSERT_EQ(MilQueryChannelStatus(appl, 1, state, err), 0);
  EXPECT_EQ(state, 2);
  EXPECT_EQ(MilQueryChannelStatus(appl, 12, state, err), 1);
  EXPECT_FALSE(err.IsEmpty());
  ASSERT_EQ(MilInterpret(appl, 1, "H:LABEL,1#xx##", err), 0);
  ASSERT_EQ(MilOpenChannel(appl, 1, err), 0);
  MilQueryChannelStatus(appl, 1, state, err);
  EXPECT_EQ(state, 1);
  Part("00001", "");
  ASSERT_EQ(MilInterpret(appl, 1, "H:LABEL,101#xx##", err), 0);
  EXPECT_EQ(MilInterpret(appl, 1, "H:LABEL,102#Formular fehlt##", err), 1);
  EXPECT_NE(std::string(err.c_str()).find("Formular fehlt"), std::string::npos);
  EXPECT_EQ(MilInterpret(appl, 1, "H:NOFORM,1#xx##", err), 1);
  // The user cancels in the preview: reported once, then ready again.
  rt::MilCancelChannel(appl, 1);
  EXPECT_EQ(MilInterpret(appl, 1, "H:LABEL,101#xx##", err), 4);
  MilQueryChannelStatus(appl, 1, state, err);
  EXPECT_EQ(state, 4);
  MilQueryChannelStatus(appl, 1, state, err);
  EXPECT_EQ(state, 2);
  EXPECT_EQ(FileOf(c, "1"), "Etiketten\r\nEtikett 00001\r\n*** Druck abgebrochen ***\r\n");
  // Toggling: off (a job on it ends), on again; the flag tells the new state.
  long flag = 7;
  ASSERT_EQ(MilToggleChannel(appl, 2, flag, err), 0);
  EXPECT_EQ(flag, 0);
  MilQueryChannelStatus(appl, 2, state, err);
  EXPECT_EQ(state, 3);
  EXPECT_EQ(MilInterpret(appl, 2, "H:LABEL,1#xx##", err), 3);
  EXPECT_EQ(MilOpenChannel(appl, 2, err), 3);
  MilToggleChannel(appl, 2, flag, err);
  EXPECT_EQ(flag, 1);
  MilChangeChannelState(appl, 2, 0);
  MilQueryChannelStatus(appl, 2, state, err);
  EXPECT_EQ(state, 3);
}

TEST_F(MilTest, SecondChannelPrintsAlongWithTheFormPrinter) {
  c.File("forms/DOC2", "[100]\nKopie {255,1,10}\n");
  ASSERT_EQ(MilSetForm(appl, "PARTS", 1), 0);
  ASSERT_EQ(MilSetForm(appl, 2, "DOC2", 1), 0);
  MilChangeChannelState(appl, 2, 1);
  MilOpenPrinter(appl, 0, 1, 1);
  Part("X1", "1");
  MilPrint(appl, 100, 0);
  MilPrint(appl, 900, 0);  // DOC2 has no line 900: only the first list prints it
  MilClosePrinter(appl, 0);
  EXPECT_EQ(FileOf(c, "2"), "Kopie X1\r\n");
  EXPECT_NE(FileOf(c, "0").find("Ende der Liste"), std::string::npos);
}

TEST_F(MilTest, PrintStateAndMedia) {
  SCGlbVar::SetText("GV_print", appl, "0");
  MilTogglePrintState(appl, -1);
  EXPECT_EQ(SCGlbVar::GetText("GV_print", appl), "1");
  MilTogglePrintState(appl, 1);
  EXPECT_EQ(SCGlbVar::GetText("GV_print", appl), "1");
  MilTogglePrintState(appl, 0);
  EXPECT_EQ(SCGlbVar::GetText("GV_print", appl), "0");
  EXPECT_EQ(Events(c, "state").size(), 3u);

  SCString medium, err;
  MilQueryChannelMedium(appl, 1, medium);
  EXPECT_EQ(medium, "SCREEN");
  c.Ini("ERP.INI", "[MEDIA]\nLASER1=Laserdrucker Halle 1;1;\\\\srv\\laser1\nETIK=Etikettendrucker;2;\n");
  EXPECT_EQ(MilSetChannelMedium(appl, 1, "laser1"), 0);
  EXPECT_EQ(MilSetChannelMedium(appl, 1, "NOSUCH"), 1);
  MilQueryChannelMedium(appl, 1, medium);
  EXPECT_EQ(medium, "LASER1");
  MilSaveMedia(appl, 0);
  long selected = 0;
  EXPECT_EQ(MilSelectChannel(appl, 1, 2, selected, err), 0);
  MilQueryChannelMedium(appl, 1, medium);
  EXPECT_EQ(medium, "ETIK");
  EXPECT_EQ(MilSelectChannel(appl, 1, 0, selected, err), 0);
  EXPECT_EQ(selected, 2);
  EXPECT_EQ(MilSelectChannel(appl, 1, 3, selected, err), 1);
  MilRestoreMedia(appl, 0);
  MilQueryChannelMedium(appl, 1, medium);
  EXPECT_EQ(medium, "LASER1");
  SCString dir;
  {
    rt::ApplScope scope(appl);
    MilQueryPRDIR(dir);
    EXPECT_EQ(dir, "LASER1                  ETIK                    ");
    SCString name, desc, loc;
    long type = 0;
    std::vector<std::string> names;
    for (MilQueryFirstMedia(name); !name.IsEmpty(); MilQueryNextMedia(name)) names.push_back(name.str());
    EXPECT_EQ(names, (std::vector<std::string>{"LASER1", "ETIK"}));
    ASSERT_EQ(MilQueryMediaInfo("ETIK", desc, type, loc), 0);
    EXPECT_EQ(desc, "Etikettendrucker");
    EXPECT_EQ(type, 2);
  }
}

}  // namespace
