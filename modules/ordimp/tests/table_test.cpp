// Command 204: the table file read as a tree (sections and "key\\value"
// entries) and the lookup of a source text in a section, with the fallback
// "default", the quote rules and the statuses of a missing or bad file.
#include "fixture.h"

using namespace ordimptest;

namespace {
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

const char* const kTabelle =
    "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
    "<tabelle>\n"
    "  <abschnitt>EINHEIT Mengeneinheiten\n"
    "    <eintrag>AB\\\\2</eintrag>\n"
    "    <eintrag>A  \\\\1</eintrag>\n"
    "    <eintrag>\"default\\\\0\"</eintrag>\n"
    "    <eintrag>Q\\\\\"x y\"</eintrag>\n"
    "    <eintrag>S\\\\\"</eintrag>\n"
    "    <eintrag>M\\\\Maß</eintrag>\n"
    "  </abschnitt>\n"
    "  <abschnitt>OHNE kein Ersatzwert<eintrag>K\\\\V</eintrag></abschnitt>\n"
    "</tabelle>\n";
}  // namespace

TEST_F(Lauf, TableFileLookup) {
  co.File("TAB.XML", kTabelle);
  SCORDIMP& p = Vorbereitet();
  p.Tabellendatei = "TAB.XML";
  struct Fall {
    const char* quelle;
    const char* parameter;
    long status;
    const char* wert;
  };
  const std::vector<Fall> faelle = {
      {"A", "EINHEIT", 0, "1"},        // AB matches the pattern first, its key differs
      {"AB", "EINHEIT", 0, "2"},
      {"AC", "EINHEIT", 0, "0"},       // the section's default, quoted as a whole
      {"  A", "EINHEIT", 0, "1"},      // source trimmed
      {"Q", "einheit", 0, "x y"},      // value quotes removed; section name in any case
      {"S", "EINHEIT", 0, "\""},       // a single quote character stays
      {"M", "EINHEIT", 0, "Ma\xe1"},   // UTF-8 of the file in the module's code page
      {"K", "FEHLT", 2043, ""},
      {"X", "OHNE", 2044, ""},
  };
  for (const auto& f : faelle) {
    p.Eingabezeile = f.quelle;
    p.SchreibPufferfeld(448, 1, 10, "");
    EXPECT_EQ(Ausfuehren(p, Befehl(1, ZielPos(448, 1, 10), QuellPos(0, 1, 5), std::string("204 ") + f.parameter)),
              f.status)
        << f.quelle << " " << f.parameter;
    SCString t;
    p.LiesPufferfeld(448, 1, 10, t);
    EXPECT_EQ(frame::fields::TrimBlanks(t), SCString(f.wert)) << f.quelle << " " << f.parameter;
  }
  // The tree stays loaded for the input file: a changed file is not read again.
  co.File("TAB.XML", "<tabelle><abschnitt>EINHEIT neu<eintrag>A\\\\9</eintrag></abschnitt></tabelle>");
  p.Eingabezeile = "A";
  EXPECT_EQ(Ausfuehren(p, Befehl(1, ZielPos(448, 1, 10), QuellPos(0, 1, 1), "204 EINHEIT")), 0);
  SCString t;
  p.LiesPufferfeld(448, 1, 1, t);
  EXPECT_EQ(t, SCString("1"));
  p.Tabellenbaum.reset();
  EXPECT_EQ(Ausfuehren(p, Befehl(1, ZielPos(448, 1, 10), QuellPos(0, 1, 1), "204 EINHEIT")), 0);
  p.LiesPufferfeld(448, 1, 1, t);
  EXPECT_EQ(t, SCString("9"));
}

TEST_F(Lauf, TableFileMissingShortOrBroken) {
  SCORDIMP& p = Vorbereitet();
  struct Fall {
    const char* name;
    const char* inhalt;  // null: no file
    long status;
  };
  const std::vector<Fall> faelle = {
      {"FEHLT.XML", nullptr, 2042},
      {"ZEHN.XML", "<a></a>   ", 2042},       // exactly 10 bytes: not read
      {"ELF.XML", "<a></a>    ", 2043},       // 11 bytes: read, no section
      {"KAPUTT.XML", "<tabelle><abschnitt>EINHEIT x<eintrag>A\\\\1</tabelle>", 2043},
  };
  for (const auto& f : faelle) {
    if (f.inhalt) co.File(f.name, f.inhalt);
    p.Tabellenbaum.reset();
    p.Tabellendatei = f.name;
    p.Eingabezeile = "A";
    EXPECT_EQ(Ausfuehren(p, Befehl(1, ZielPos(448, 1, 10), QuellPos(0, 1, 1), "204 EINHEIT")), f.status) << f.name;
  }
}
