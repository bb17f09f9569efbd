// Numbered buffers and the command groups: addressing of every buffer kind,
// the statuses each group sets, conversions, jumps and the error commands.
#include "fixture.h"

using namespace ordimptest;

namespace {
// Runs one command line (table entry 1) as the block run does.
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
std::string Lies(SCORDIMP& p, long puffer, long start, long laenge) {
  SCString t;
  p.LiesPufferfeld(puffer, start, laenge, t);
  return t.str();
}
}  // namespace

TEST_F(Lauf, BufferAddressing) {
  SCORDIMP& p = Vorbereitet();
  const long l47 = SvcQueryRecordLen(47);
  p.Eingabezeile = "ABCDEFGH";
  EXPECT_EQ(Lies(p, 0, 3, 4), "CDEF");
  EXPECT_EQ(Lies(p, 0, 7, 9), "GH");  // cut at the end of the line
  EXPECT_EQ(Lies(p, 1231, 12, 99), "12");
  p.SchreibPufferfeld(905, 1, 10, "3.5");
  EXPECT_EQ(Lies(p, 905, 1, 30), SCORDIMP::STR(3.5).str());
  EXPECT_EQ(Lies(p, 905, 31, 1), "");
  p.SchreibPufferfeld(1131, 5, 3, "xyz");
  EXPECT_EQ(p.Textvariablen2(1).GetLength(), 9999);
  EXPECT_EQ(Lies(p, 1131, 1, 8), "    xyz ");
  p.SchreibPufferfeld(1132, 1, 9999, "a");
  EXPECT_EQ(p.Textvariablen2(2).Mid(9997, 2), SCString("  "));  // 9998 characters written
  p.SchreibPufferfeld(0, 1, 2, "zz");
  p.SchreibPufferfeld(940, 1, 2, "zz");
  EXPECT_EQ(p.Eingabezeile, SCString("ABCDEFGH"));
  EXPECT_EQ(Lies(p, 940, 1, 2), "");
  p.SchreibPufferfeld(255, 300, 3, "abc");
  p.SchreibPufferfeld(448, 1, 2, "ef");
  EXPECT_EQ(Lies(p, 255, 300, 3) + Lies(p, 448, 1, 2), "abcef");
  p.SchreibPufferfeld(47, l47, 1, "X");
  EXPECT_EQ(Lies(p, 47, l47, 5), "X");
  EXPECT_EQ(Lies(p, 47, l47 + 1, 1), "");
  EXPECT_TRUE(Boxen().empty());
  // never dimensioned: F448013 on read, F448014 on write; unknown record type F448023
  EXPECT_EQ(Lies(p, 7, 1, 3), "");
  p.SchreibPufferfeld(7, 1, 3, "abc");
  EXPECT_EQ(Lies(p, 1, 1, 8), "");
  EXPECT_EQ(Lies(p, 253, 1, 3), "");
  EXPECT_EQ(Boxen("F448013").size(), 2u);
  EXPECT_EQ(Boxen("F448014").size(), 1u);
  ASSERT_EQ(Boxen("F448023").size(), 1u);
  EXPECT_EQ(p.Fehlerzustand, -1);
  EXPECT_EQ(Boxen("F448023")[0].data.at("params").substr(0, 8), " 99| 253");
  // quoted fields
  EXPECT_EQ(p.ZerlegeFelder(SCString("\"a\";\"\";\"b c\""), 0), 3);
  EXPECT_EQ(p.Textvariablen(2), SCString(""));
  EXPECT_EQ(p.Textvariablen(3), SCString("b c"));
  EXPECT_EQ(p.ZerlegeFelder(SCString("\"a\";\"b\""), 10), 11);
  EXPECT_EQ(p.Textvariablen(3), SCString("b c"));
  EXPECT_EQ(p.Textvariablen(11), SCString("b"));
  EXPECT_EQ(p.ZerlegeFelder(SCString("ohne"), 5), 4);
}

TEST_F(Lauf, CommandGroupsAndTheirStatuses) {
  SCORDIMP& p = Vorbereitet();
  p.Eingabezeile = "12,5 01.02.99 05,3,2024 31122024 260318";
  struct Fall {
    const char* was;
    std::string zeile;
    long status;
    long puffer, start, laenge;
    std::string erwartet;
  };
  const std::vector<Fall> faelle = {
      {"move with K", Befehl(1, ZielPos(448, 1, 6), QuellPos(0, 1, 4), "000 K"), 0, 448, 1, 6, "12.5  "},
      {"move U", Befehl(1, ZielPos(448, 1, 3), QuellPos(1231, 0, 0), "000"), 0, 448, 1, 3, "0  "},
      {"constant cut", Befehl(1, ZielPos(448, 1, 2), kKeineQuelle, "001 ABC"), 0, 448, 1, 3, "AB "},
      {"constant empty", Befehl(1, ZielPos(448, 1, 3), kKeineQuelle, "001"), 0, 448, 1, 3, "   "},
      {"number into N8.2", Befehl(1, R8(448) + Null8(1) + Null8(11) + Auf("N8.2", 8), kKeineQuelle, "002 12.5"), 0,
       448, 1, 11, "      12.50"},
      {"character code", Befehl(1, ZielPos(448, 1, 5), kKeineQuelle, "003 48"), 0, 448, 1, 5, "00000"},
      {"fill", Befehl(1, ZielPos(448, 1, 4), kKeineQuelle, "004 -"), 0, 448, 1, 4, "----"},
      {"date 1", Befehl(1, ZielPos(448, 1, 8), kKeineQuelle, "006 1"), 0, 448, 1, 8, "20260316"},
      {"date 2 of 99", Befehl(1, ZielPos(448, 1, 8), QuellPos(0, 34, 6), "006 2"), 0, 448, 1, 8, "20260318"},
      {"date 4 of 01.02.99", Befehl(1, ZielPos(448, 1, 8), QuellPos(0, 6, 8), "006 4"), 0, 448, 1, 8, "19990201"},
      {"date 4 of 05,3,2024", Befehl(1, ZielPos(448, 1, 8), QuellPos(0, 15, 9), "006 4"), 0, 448, 1, 8, "19240305"},
      {"date 3 of blanks", Befehl(1, ZielPos(448, 1, 8), QuellPos(0, 100, 5), "006 3"), 0, 448, 1, 8, "00000005"},
      {"date 5", Befehl(1, ZielPos(448, 1, 8), QuellPos(0, 25, 8), "006 5"), 0, 448, 1, 8, "20241231"},
      {"date 7 writes nothing", Befehl(1, ZielPos(448, 1, 8), QuellPos(0, 25, 8), "006 7"), 0, 448, 1, 8,
       "20241231"},
      {"add parameter", Befehl(1, ZielR(2), kKeineQuelle, "010 5"), 0, 902, 1, 30, SCORDIMP::STR(5).str()},
      {"subtract a - b", Befehl(1, ZielR(2), QuellN(10), "011"), 0, 902, 1, 30, SCORDIMP::STR(5).str()},
      {"divide by zero target", Befehl(1, ZielR(3), QuellN(1), "014"), 142, 903, 1, 30, SCORDIMP::STR(0).str()},
      {"divide by zero source", Befehl(1, ZielR(2), QuellN(0), "015"), 152, 902, 1, 30, SCORDIMP::STR(5).str()},
      {"whole division", Befehl(1, ZielR(2), QuellN(2), "016"), 0, 902, 1, 30, SCORDIMP::STR(2).str()},
      {"too big for the format", Befehl(1, R8(448) + Null8(1) + Null8(4) + Auf("N3", 8), QuellN(999), "013"), 133,
       448, 1, 4, ""},
      {"compare texts, no block", Befehl(1, ZielPos(0, 1, 2), QuellPos(0, 1, 2), "020"), 202, 0, 0, 0, ""},
      {"compare 28", Befehl(1, ZielPos(0, 1, 2), QuellPos(0, 1, 2), "028 2"), -1, 0, 0, 0, ""},
      {"jump without block", Befehl(1, ZielPos(0, 1, 2), kKeineQuelle, "040"), 402, 0, 0, 0, ""},
      {"no command 5", Befehl(1, ZielPos(0, 1, 2), kKeineQuelle, "005"), -1, 0, 0, 0, ""},
      {"no command 230", Befehl(1, ZielPos(0, 1, 2), kKeineQuelle, "230"), -1, 0, 0, 0, ""},
      {"no command 1000", Befehl(1, ZielPos(0, 1, 2), kKeineQuelle, "1000"), -1, 0, 0, 0, ""},
      {"status 89", Befehl(1, ZielPos(0, 1, 2), kKeineQuelle, "089 7"), 7, 0, 0, 0, ""},
      {"status 999 takes the previous", Befehl(1, ZielPos(0, 1, 2), kKeineQuelle, "999"), 7, 0, 0, 0, ""},
      {"901 unknown", Befehl(1, ZielPos(300, 1, 1), kKeineQuelle, "901"), 9012, 0, 0, 0, ""},
      {"902 too few fields", Befehl(1, ZielPos(931, 1, 2), QuellPos(0, 0, 0), "902"), 9023, 0, 0, 0, ""},
  };
  for (const auto& f : faelle) {
    long status = Ausfuehren(p, f.zeile);
    EXPECT_EQ(status, f.status) << f.was;
    if (f.laenge > 0 && !f.erwartet.empty()) {
      EXPECT_EQ(Lies(p, f.puffer, f.start, f.laenge), f.erwartet) << f.was;
    }
  }
  // Jumps: a comparison that holds restarts at its block; 41 goes onwards;
  // 42 only in a trial run.
  Ausfuehren(p, Befehl(1, ZielPos(0, 1, 2), QuellPos(0, 1, 2), "020 7"));
  EXPECT_EQ(p.AktBlock, 7);
  EXPECT_EQ(p.Befehlsindex, 0);
  Ausfuehren(p, Befehl(1, ZielPos(0, 1, 2), kKeineQuelle, "041 4"));
  EXPECT_EQ(p.AktBlock, 4);
  EXPECT_EQ(p.Befehlsindex, 1);
  p.OhneUpdate = 0;
  Ausfuehren(p, Befehl(1, ZielPos(0, 1, 2), kKeineQuelle, "042 9"));
  EXPECT_EQ(p.AktBlock, 1);
  // 80/81 on the previous status; a status set by 89 counts.
  Ausfuehren(p, Befehl(1, ZielPos(0, 1, 2), kKeineQuelle, "089 7"));
  Ausfuehren(p, Befehl(1, ZielPos(0, 1, 2), kKeineQuelle, "081 6"));
  EXPECT_EQ(p.AktBlock, 6);
  Ausfuehren(p, Befehl(1, ZielPos(0, 1, 2), kKeineQuelle, "080 5"));
  EXPECT_EQ(p.AktBlock, 1);
  Ausfuehren(p, Befehl(1, ZielPos(0, 1, 2), kKeineQuelle, "080"));
  EXPECT_EQ(Boxen("F448009").size(), 1u);
  // 900 raises the trace level over the saved one, and goes back to it.
  p.GesicherteProtokollstufe = p.Protokollstufe = 2;
  Ausfuehren(p, Befehl(1, ZielPos(0, 1, 2), kKeineQuelle, "900 9 * Kommentar"));
  EXPECT_EQ(p.Protokollstufe, 9);
  Ausfuehren(p, Befehl(1, ZielPos(0, 1, 2), kKeineQuelle, "900"));
  EXPECT_EQ(p.Protokollstufe, 2);
}

TEST_F(Lauf, MessageKeysAndParameters) {
  SCORDIMP& p = Vorbereitet();
  struct Fall {
    const char* code;
    const char* schluessel;
  };
  for (const Fall& f : std::vector<Fall>{{"17", "FEDI000"},
                                         {"017 Text", "FEDI017"},
                                         {"1234", "FEDI234"},
                                         {"!F448099", "F448099"},
                                         {"abc", "FEDI000"},
                                         {"sibxx", "FEDI234"}}) {
    if (std::string(f.code) == "sibxx") p.Interaktion.sMeldung = "FEDI234";
    p.FehlerschluesselSetzen(f.code);
    EXPECT_EQ(p.Interaktion.sMeldung, SCString(f.schluessel)) << f.code;
  }
  p.ZielPuffer = 47;
  p.LetzterStatus = 10;
  p.DBFehlerParameterSetzen();
  EXPECT_EQ(p.Interaktion.sPar1.Left(3), SCString("47@"));
  EXPECT_EQ(p.Interaktion.sPar2.Left(3), SCString("10@"));
}
