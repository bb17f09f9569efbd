// Order files converted into intermediate records (kinds "1", "3", "7"):
// the records byte for byte, the refusals with their results, and an import
// whose interface kind converts its input file first.
#include "fixture.h"

using namespace ordimptest;

namespace {
// One intermediate record: values at their columns, CR LF at 2999.
std::string Satz(const std::vector<std::pair<size_t, std::string>>& werte) {
  std::string s(3000, ' ');
  for (const auto& [spalte, w] : werte) s.replace(spalte - 1, w.size(), w);
  s[2998] = '\r';
  s[2999] = '\n';
  return s;
}
}  // namespace

TEST_F(Lauf, OrderFilesConvertedToIntermediateRecords) {
  SCORDIMP& p = Vorbereitet();
  const std::string ein = "EDI/BESTELL.CSV", aus = "EDI/BESTELL.INF";
  const auto ausPfad = co.root() / "EDI" / "BESTELL.INF";
  struct Fall {
    const char* was;
    const char* art;
    std::vector<std::string> zeilen;
    long ergebnis;
    std::string erwartet;
  };
  const std::string pos1 = "200;T-100;Teil;  5 ;STK;12,50;EUR;KOM1;01.04.2026;02.04.2026;1.4.26;Text der Position";
  const std::vector<Fall> faelle = {
      {"kind 1 head", "1", {"100;K4711;abc;X"}, 0, Satz({{1, "100"}, {4, "K4711"}, {12, "ABC"}, {18, "X"}})},
      {"kind 1 head without more values", "1", {"100;K4711"}, 0, Satz({{1, "100"}, {4, "K4711"}})},
      {"kind 1 position",
       "1",
       {pos1},
       0,
       Satz({{1, "200"},
             {4, "T-100"},
             {29, "Teil"},
             {54, "5"},
             {69, "STK"},
             {75, "12,50"},
             {87, "EUR"},
             {92, "KOM1"},
             {98, "20260401"},
             {106, "260402"},
             {114, "99999999"},
             {122, "Text der Position"}})},
      {"kind 1 value 11 without separator", "1", {"200;A;B;1;ST;1;EUR;K;01.04.2026;01.04.2026;01.04.2026"}, 297, ""},
      {"kind 1 unknown record type after a good line", "1", {"100;K1", "300;X"}, 298, Satz({{1, "100"}, {4, "K1"}})},
      {"kind 1 line without a semicolon", "1", {"ohne"}, 298, ""},
      {"kind 3 alternative position",
       "3",
       {"200;T-1;Z;Teil;1;ST;2;EUR;K;01.04.2026;01.04.2026;01.04.2026;Text;alternativ"},
       0,
       Satz({{1, "200"},
             {4, "T-1"},
             {151, "Z"},
             {29, "Teil"},
             {54, "1"},
             {69, "ST"},
             {75, "2"},
             {87, "EUR"},
             {92, "K"},
             {98, "20260401"},
             {106, "260401"},
             {114, "20260401"},
             {122, "Text"},
             {250, "1"}})},
      {"kind 7 head", "7", {"100;A;B;C"}, 0, Satz({{1, "100"}, {4, "A"}, {12, "B"}, {32, "C"}, {52, "B-C"}})},
      {"kind 7 head of two values", "7", {"100;A;B", ""}, 0, Satz({{1, "100"}, {4, "A"}, {12, "B"}, {52, "B-"}})},
      {"kind 7 position", "7", {"200;T-1;  7 ;Teil;20260401"}, 0,
       Satz({{1, "200"}, {4, "T-1"}, {29, "7"}, {44, "Teil"}, {54, "20260401"}})},
      {"a tab in a line", "1", {"100;A\tB"}, 299, ""},
      {"kind outside 1-8", "9", {"100;A"}, 0, ""},
  };
  for (const auto& f : faelle) {
    std::filesystem::remove(ausPfad);
    co.File("EDI/BESTELL.CSV", Text(f.zeilen));
    EXPECT_EQ(p.KonvertiereBestelldatei(SCString(ein.c_str()), f.art, SCString(aus.c_str())), f.ergebnis) << f.was;
    EXPECT_EQ(Datei("EDI/BESTELL.INF"), f.erwartet) << f.was;
  }
  // The output file there already: 100; the input missing: 206.
  EXPECT_EQ(p.KonvertiereBestelldatei(SCString(ein.c_str()), "1", SCString(aus.c_str())), 100);
  std::filesystem::remove(ausPfad);
  EXPECT_EQ(p.KonvertiereBestelldatei(SCString((ein + "X").c_str()), "1", SCString(aus.c_str())), 206);
  EXPECT_FALSE(Existiert("EDI/BESTELL.INF"));
}

TEST_F(Lauf, ImportOfAConvertedOrderFile) {
  co.Ini("ORDIMP.INI",
         "[ORDIMP]\nTYP5=Kunde Fuenf\n[ORDIMP-5]\nErkDaten=EDI\\ERKENN.INF\nSteDaten=EDI\\MOVE.INF\n"
         "UebDaten=EDI\\BESTELL.CSV\nCSVart=1\nTempINFDatei=EDI\\BESTELL.TMP\n");
  rt::IniFlushCache();
  // Every intermediate record collects its record type and columns 4-8.
  Beschreibung({Pruefung(1, 2, 1, 3, "100"), Pruefung(2, 2, 1, 3, "200")},
               {Befehl(1, ZielPos(0, 1, 3), QuellPos(0, 4, 5), "271"), Befehl(2, ZielPos(0, 1, 3), QuellPos(0, 4, 5), "271")},
               {});
  co.File("EDI/BESTELL.CSV", Text({"100;K4711;abc", "200;T-100;Teil;5;STK;1;EUR;K;01.04.2026;01.04.2026;01.04.2026;x"}));
  erptest::Script s;
  s.Event(10).Select("ORDIMP_1_F9", {1}).Event(0, 9).Enter(1, "J").End().Event(110);
  SCORDIMP& p = Starte(s);
  EXPECT_EQ(flucht, "");
  ASSERT_EQ(p.Sammelzeilen, 2);
  EXPECT_EQ(p.Sammeltabelle.row(0).get_data(0), SCString("100     K4711"));
  EXPECT_EQ(p.Sammeltabelle.row(1).get_data(0), SCString("200     T-100"));
  // The intermediate file is removed after the run, the order file stays.
  EXPECT_FALSE(Existiert("EDI/BESTELL.TMP"));
  EXPECT_TRUE(Existiert("EDI/BESTELL.CSV"));

  // A line with a tab: F448299 with the three names, nothing imported, no
  // intermediate file left.
  co.File("EDI/BESTELL.CSV", Text({"100;K4711\tabc"}));
  SCORDIMP& q = Starte(s);
  ASSERT_EQ(Boxen("F448299").size(), 1u);
  EXPECT_NE(Boxen("F448299")[0].data.at("params").find("BESTELL.TMP"), std::string::npos);
  EXPECT_EQ(q.Sammelzeilen, 0);
  EXPECT_FALSE(Existiert("EDI/BESTELL.TMP"));
}
