// Description files: check codes of MOVE lines and the forms of their
// fields, the limits and messages of both loaders, and the recognition of
// the blocks of an input line.
#include "fixture.h"

using namespace ordimptest;

namespace {
struct Moveform {
  const char* was;
  std::string zeile;
  long code;
  long zielPuffer, zielStart, zielLaenge;
  const char* zielFormat;
  long quellPuffer, quellStart, quellLaenge;
};
}  // namespace

TEST_F(Lauf, MoveLinesCheckCodesAndFieldForms) {
  SCORDIMP& p = Vorbereitet();
  const long l47 = SvcQueryRecordLen(47);
  const std::vector<Moveform> faelle = {
      {"R7 target", Befehl(1, ZielR(7), QuellPos(0, 1, 5)), 0, 907, 1, 30, "R7", 0, 1, 5},
      {"F5 target, blank start/length/format", Befehl(1, Auf("F  5", 32), QuellPos(0, 1, 5)), 0, 935, 1, 9999,
       "C9999", 0, 1, 5},
      {"I100 target", Befehl(1, Auf("I100", 32), QuellPos(0, 1, 5)), 0, 1230, 1, 9999, "C9999", 0, 1, 5},
      {"N12.3 format", Befehl(1, R8(448) + Null8(1) + "        " + Auf("N12.3", 8), QuellPos(0, 1, 5)), 0, 448, 1, 17,
       "N12.3", 0, 1, 5},
      {"N12.2 format", Befehl(1, R8(448) + Null8(1) + "        " + Auf("N12.2", 8), QuellPos(0, 1, 5)), 0, 448, 1, 15,
       "N12.2", 0, 1, 5},
      {"column 25 overrides", Befehl(1, R8(448) + Null8(1) + Null8(3) + Auf("N12.2", 8), QuellPos(0, 1, 5)), 0, 448, 1,
       3, "N12.2", 0, 1, 5},
      {"I47 length", Befehl(1, R8(448) + Null8(1) + "        " + Auf("I047", 8), QuellPos(0, 1, 5)), 0, 448, 1, l47,
       "I047", 0, 1, 5},
      {"source N042", Befehl(1, ZielR(1), QuellN(42)), 0, 901, 1, 30, "R1", 1231, 42, 0},
      {"source without start", Befehl(1, ZielR(1), R8(47) + std::string(16, ' ')), 0, 901, 1, 30, "R1", 47, 0, 0},
      {"source start, target length", Befehl(1, ZielPos(448, 1, 9), R8(47) + Null8(3) + std::string(8, ' ')), 0, 448,
       1, 9, "", 47, 3, 9},
      {"source DD field", Befehl(1, ZielR(1), QuellFeld(47, 13)), 0, 901, 1, 30, "R1", 47, DDp(47, 13), 25},
      // later checks overwrite earlier codes: an unknown start field leaves
      // start 0, which the target-field check refuses
      {"code 3 then 5: unknown target start field", Befehl(1, ZielFeld(47, 999), kKeineQuelle), 5, 47, 0, 0, "", 0, 0,
       0},
      {"code 4: unknown target length field", Befehl(1, R8(47) + Null8(1) + Null8(2) + "F    999", kKeineQuelle), 4,
       47, 1, 2, "", 0, 0, 0},
      {"code 5: R31", Befehl(1, ZielR(31), kKeineQuelle), 5, 0, 0, 0, "", 0, 0, 0},
      {"code 5: beyond the record", Befehl(1, ZielPos(47, l47, 2), kKeineQuelle), 5, 47, l47, 2, "", 0, 0, 0},
      {"code 6: unknown source field", Befehl(1, ZielR(1), QuellFeld(0, 5)), 6, 901, 1, 30, "R1", 0, 0, 30},
      {"code 6 then 7", Befehl(1, ZielR(1), QuellFeld(47, 999)), 7, 901, 1, 30, "R1", 47, 0, 30},
      {"code 7: source start 0", Befehl(1, ZielR(1), R8(47) + Null8(0) + Null8(5)), 7, 901, 1, 30, "R1", 47, 0, 5},
  };
  for (const auto& f : faelle) {
    p.Befehlstabelle[1] = ordimp::Befehlszeile{};
    p.Zeilenindex = 1;
    long code = p.MoveZeileZerlegen(SCString(f.zeile), p.Befehlstabelle[1]);
    const auto& b = p.Befehlstabelle[1];
    EXPECT_EQ(code, f.code) << f.was;
    EXPECT_EQ(b.zielPuffer, f.zielPuffer) << f.was;
    EXPECT_EQ(b.zielStart, f.zielStart) << f.was;
    EXPECT_EQ(b.zielLaenge, f.zielLaenge) << f.was;
    if (std::string(f.zielFormat) != "") {
      EXPECT_EQ(b.zielFormat, SCString(f.zielFormat)) << f.was;
    }
    EXPECT_EQ(b.quellPuffer, f.quellPuffer) << f.was;
    EXPECT_EQ(b.quellStart, f.quellStart) << f.was;
    EXPECT_EQ(b.quellLaenge, f.quellLaenge) << f.was;
  }
  // Command text: from column 65 on; a line of 64 characters has none.
  p.MoveZeileZerlegen(SCString(Befehl(1, ZielR(1), QuellPos(0, 1, 5))), p.Befehlstabelle[1]);
  EXPECT_EQ(p.Befehlstabelle[1].befehlstext, SCString(""));
  p.MoveZeileZerlegen(SCString(Befehl(1, ZielR(1), QuellPos(0, 1, 5), "9")), p.Befehlstabelle[1]);
  EXPECT_EQ(p.Befehlstabelle[1].befehlstext, SCString("9"));
  EXPECT_EQ(SCORDIMP::NumerischeLaenge(5), 6);
  EXPECT_EQ(SCORDIMP::NumerischeLaenge(9.5), 16);
  EXPECT_EQ(SCORDIMP::NumerischeLaenge(8.2), 11);
}

TEST_F(Lauf, LoaderLimitsAndListing) {
  const std::string eineZeile = Befehl(1, ZielR(1), QuellPos(0, 1, 5));
  struct Fall {
    const char* was;
    std::vector<std::string> erkennung, move;
    const char* meldung;
  };
  std::vector<std::string> neunundneunzig, hundert, tausend;
  for (int i = 0; i < 99; ++i) neunundneunzig.push_back(Pruefung(1, 1, 1, 1));
  hundert = neunundneunzig;
  hundert.push_back(Pruefung(2, 1, 1, 1));
  for (int i = 0; i < 1000; ++i) tausend.push_back(eineZeile);
  const std::vector<Fall> faelle = {
      {"one test", {Pruefung(1, 2, 1, 1, "K")}, {eineZeile}, "F448004"},
      {"100 tests", hundert, {eineZeile}, "F448003"},
      {"99 tests load", neunundneunzig, {eineZeile}, ""},
      {"comments only", {Pruefung(1, 1, 1, 1), "", Pruefung(2, 1, 1, 1)}, {"* nur", "", "* Kommentare"}, "F448007"},
      {"1000 command lines", {Pruefung(1, 1, 1, 1), Pruefung(2, 1, 1, 1)}, tausend, "F448006"},
      {"test text missing", {Pruefung(1, 2, 1, 1), Pruefung(2, 1, 1, 1), Pruefung(3, 1, 1, 1)}, {eineZeile}, "F448002"},
  };
  for (const auto& f : faelle) {
    Beschreibung(f.erkennung, f.move, {"K"});
    SCORDIMP& p = Vorbereitet();
    p.Protokollstufe = -1;
    try {
      p.LadeErkennung();
      p.LadeMove();
    } catch (const ordimp::DialogNeustart&) {
    } catch (const ordimp::ProgrammEndeSignal&) {
    }
    auto boxen = Boxen();
    if (std::string(f.meldung).empty()) {
      EXPECT_TRUE(boxen.empty()) << f.was;
      EXPECT_EQ(p.ErkennungAnzahl, 99) << f.was;
    } else {
      ASSERT_FALSE(boxen.empty()) << f.was;
      EXPECT_EQ(boxen.back().data.at("key"), f.meldung) << f.was;
    }
    co.company().ClearCapture();
  }
}

TEST_F(Lauf, RecognitionGroupsInFileOrder) {
  SCORDIMP& p = Vorbereitet();
  auto tabelle = [&](const std::vector<ordimp::Erkennung>& e) {
    for (size_t i = 0; i < e.size(); ++i) p.Erkennungstabelle[i + 1] = e[i];
    p.ErkennungAnzahl = static_cast<long>(e.size());
  };
  auto bloecke = [&](const std::string& zeile, const std::string& vorige) {
    p.Eingabezeile = zeile;
    p.VorigeZeile = vorige;
    std::vector<long> r;
    long wieder = 0;
    for (long b; (b = p.ErkenneBlock(wieder)) != -1;) r.push_back(b);
    return r;
  };
  using E = ordimp::Erkennung;
  // group 1: "K" at 1 and anything but "X" at 3; group 2: changed 5-6;
  // group 3: "K" at 1 again (a second block for the same line)
  tabelle({E{1, 0, 2, 1, 1, "K"}, E{1, 0, 3, 3, 1, "X"}, E{2, 0, 1, 5, 2, ""}, E{3, 0, 2, 1, 1, "K"}});
  EXPECT_EQ(bloecke("K A 11", ""), (std::vector<long>{1, 2, 3}));       // first line: mode 1 holds
  EXPECT_EQ(bloecke("K A 11", "K A 11"), (std::vector<long>{1, 3}));    // field unchanged
  EXPECT_EQ(bloecke("K X 22", "K A 11"), (std::vector<long>{2, 3}));    // mode 3 fails group 1
  EXPECT_EQ(bloecke("P A 22", "K A 11"), (std::vector<long>{2}));
  EXPECT_EQ(bloecke("K", "K A 11"), (std::vector<long>{1, 3}));         // later tests beyond the line pass over
  // A group whose first test lies beyond the line is not assigned.
  tabelle({E{1, 0, 2, 5, 1, "A"}, E{1, 0, 2, 1, 1, "K"}, E{2, 0, 2, 1, 1, "K"}});
  EXPECT_EQ(bloecke("K", ""), (std::vector<long>{2}));
  // Unknown mode: F448008, not satisfied.
  tabelle({E{1, 0, 7, 1, 1, "K"}, E{2, 0, 2, 1, 1, "K"}});
  EXPECT_EQ(bloecke("K", ""), (std::vector<long>{2}));
  EXPECT_EQ(Boxen("F448008").size(), 1u);
}
