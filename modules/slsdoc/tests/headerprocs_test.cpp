// Header-side procedures on the demo company: the kind change of a stored
// order refused by its statuses and accepted at the boundaries, the
// order-requirement record asked for, created and accumulated, and the
// deletion of a position's individual texts.
#include <string>

#include "fixture.h"
#include "frame/fields.h"
#include "runlib/company_setup.h"
#include "runlib/dd.h"
#include "runlib/dbs.h"
#include "runlib/ini.h"
#include "runlib/paths.h"

using namespace frame::fields;
using erptest::Records;
using slsdoctest::Programm;

namespace {

constexpr const char* kBeleg = "4600001";

class Kopfprozeduren : public Programm {
 protected:
  void SetUp() override {
    rt::CreateCompanyFromTemplate(rt::SourceRoot() / "data" / "demo", co.root());
    rt::IniFlushCache();
    // The sales documents the demo template holds for other programs go
    // first: the tests build their own order.
    for (long satzart : {rtype::AUFTRAGSKOPF, rtype::POSITION, rtype::DISPOSATZ, rtype::ZUORDNUNG, rtype::DISPOINDEX})
      DbsDeleteAll(0, satzart);
  }
  SCSLSDOC& Bereit(const std::string& skript = "") {
    SCSLSDOC& p = Start("435", skript);
    p.VbStartKonfig();
    EXPECT_GE(p.Antwort, 0);
    return p;
  }
  std::string Meldungen() const {
    std::string k;
    for (const auto& b : Boxen()) k += (k.empty() ? "" : ",") + b.data.at("key");
    return k;
  }
};

TEST_F(Kopfprozeduren, BelegartWechselNachStatus) {
  // Kind letters of the demo's GV_rest: 20 "A", 21 "B", 22 "R", 23 "G".
  struct Fall {
    const char* name;
    const char* f2;
    const char* f3;
    const char* f4;
    const char* art;    // header field 6 (with 7 and 8 its two letters)
    const char* neu;    // the kind typed
    long abgelehnt;
    const char* boxen;
  };
  const Fall faelle[] = {
      {"same kind: nothing checked", " ", "80", "90", "AN", "AN", 0, ""},
      {"completed order", "E", "10", "10", "AN", "KN", 1, "F435023"},
      {"from A, status 25", " ", "10", "25", "AN", "XN", 1, "F435023"},
      {"from A, status 20", " ", "10", "20", "AN", "XN", 0, ""},
      {"other kind, minimum status 60", " ", "60", "20", "KN", "XN", 1, "F435023"},
      {"other kind, 59, no G lines", " ", "59", "20", "KN", "XN", 0, ""},
  };
  for (const auto& f : faelle) {
    SCOPED_TRACE(f.name);
    co.company().ClearCapture();
    SCSLSDOC& p = Bereit();
    p.KopfSatz = BlankRecord(rtype::AUFTRAGSKOPF);
    PutField(p.KopfSatz, rtype::AUFTRAGSKOPF, 1, kBeleg);
    PutField(p.KopfSatz, rtype::AUFTRAGSKOPF, 2, f.f2);
    PutField(p.KopfSatz, rtype::AUFTRAGSKOPF, 3, f.f3);
    PutField(p.KopfSatz, rtype::AUFTRAGSKOPF, 4, f.f4);
    PutField(p.KopfSatz, rtype::AUFTRAGSKOPF, 6, f.art);
    PutField(p.KopfSatz, rtype::AUFTRAGSKOPF, 7, std::string(f.art).substr(0, 1));
    PutField(p.KopfSatz, rtype::AUFTRAGSKOPF, 8, std::string(f.art).substr(1, 1));
    OverwriteAt(p.Maskenpuffer, 760, f.neu);
    p.BelegStatusLagerPruefen();
    EXPECT_EQ(p.ArtAbgelehnt, f.abgelehnt);
    EXPECT_EQ(Meldungen(), f.boxen);
    prog.reset();
    scope.reset();
  }
}

TEST_F(Kopfprozeduren, AuftragsbedarfNachFrage) {
  long a = co.App("TEST");
  SCString teil(*recs.Find(rtype::TEILESTAMM, 1, {{3, "W-100"}}));
  ULONG isn = 0;
  ASSERT_EQ(DbsSelect(a, rtype::TEILESTAMM, 0, 1, teil, isn), dbs::kOk);
  PutField(teil, rtype::TEILESTAMM, 14, "B");
  ASSERT_EQ(DbsUpdate(a, rtype::TEILESTAMM, teil, isn, 0), dbs::kOk);
  auto bereit = [&](const std::string& skript) -> SCSLSDOC& {
    prog.reset();
    scope.reset();
    SCSLSDOC& p = Bereit(skript);
    p.MwiSchalter = 0;
    p.FK821Schalter = SCSLSDOC::WAHR;
    OverwriteAtGrowing(p.Mwi, 6, p.JaZeichen);
    p.ProgrammModus = 4;
    p.TeilSatz = SCString(*recs.Find(rtype::TEILESTAMM, 1, {{3, "W-100"}}));
    p.KopfSatz = BlankRecord(rtype::AUFTRAGSKOPF);
    PutField(p.KopfSatz, rtype::AUFTRAGSKOPF, 6, "KN");
    p.PosSatz = BlankRecord(rtype::POSITION);
    PutField(p.PosSatz, rtype::POSITION, 46, "1");
    p.DispoSatz = BlankRecord(rtype::DISPOSATZ);
    PutField(p.DispoSatz, rtype::DISPOSATZ, 7, "W-100");
    PutField(p.DispoSatz, rtype::DISPOSATZ, 8, "001");
    PutField(p.DispoSatz, rtype::DISPOSATZ, 11, kBeleg);
    PutField(p.DispoSatz, rtype::DISPOSATZ, 12, "10");
    PutField(p.DispoSatz, rtype::DISPOSATZ, 40, "0");
    PutField(p.DispoSatz, rtype::DISPOSATZ, 31, "20270110");
    PutFieldRightIfDefined(p.DispoSatz, rtype::DISPOSATZ, 22, "4.000");
    PutFieldRightIfDefined(p.DispoSatz, rtype::DISPOSATZ, 34, "2.00000");
    return p;
  };
  bereit("box Q000019 2\n").AuftragsbedarfSchreiben();
  EXPECT_EQ(Meldungen(), "Q000019");
  EXPECT_EQ(recs.Count(rtype::DISPOINDEX), 0) << "answered no";

  bereit("box Q000019 1\n").AuftragsbedarfSchreiben();
  ASSERT_EQ(recs.Count(rtype::DISPOINDEX), 1);
  // Field 10 holds the document number right-aligned.
  const std::string beleg = std::string(13, ' ') + kBeleg;
  auto gefunden = recs.Find(rtype::DISPOINDEX, 3, {{3, "2"}, {9, "K"}, {10, beleg}, {11, "10"}, {26, "0"}});
  ASSERT_TRUE(gefunden);
  auto satz = *gefunden;
  EXPECT_DOUBLE_EQ(Records::Number(rtype::DISPOINDEX, satz, 16), 4);
  EXPECT_EQ(Records::Field(rtype::DISPOINDEX, satz, 8), "AUF435");

  // The second store adds the quantity in base units divided by field 18.
  bereit("box Q000019 1\n").AuftragsbedarfSchreiben();
  ASSERT_EQ(recs.Count(rtype::DISPOINDEX), 1);
  gefunden = recs.Find(rtype::DISPOINDEX, 3, {{3, "2"}, {9, "K"}, {10, beleg}, {11, "10"}, {26, "0"}});
  ASSERT_TRUE(gefunden);
  satz = *gefunden;
  EXPECT_DOUBLE_EQ(Records::Number(rtype::DISPOINDEX, satz, 16), 8);

  // A second line of the same part, warehouse and date in the document
  // gets its own record; the first keeps its quantity.
  {
    SCSLSDOC& p = bereit("box Q000019 1\n");
    PutField(p.DispoSatz, rtype::DISPOSATZ, 12, "20");
    PutFieldRightIfDefined(p.DispoSatz, rtype::DISPOSATZ, 22, "3.000");
    co.company().ClearCapture();
    p.AuftragsbedarfSchreiben();
    EXPECT_EQ(Meldungen(), "Q000019") << "no database error after the question";
    ASSERT_EQ(recs.Count(rtype::DISPOINDEX), 2);
    auto zweite = recs.Find(rtype::DISPOINDEX, 3, {{3, "2"}, {9, "K"}, {10, beleg}, {11, "20"}, {26, "0"}});
    ASSERT_TRUE(zweite);
    EXPECT_DOUBLE_EQ(Records::Number(rtype::DISPOINDEX, *zweite, 16), 3);
    auto erste = recs.Find(rtype::DISPOINDEX, 3, {{3, "2"}, {9, "K"}, {10, beleg}, {11, "10"}, {26, "0"}});
    ASSERT_TRUE(erste);
    EXPECT_DOUBLE_EQ(Records::Number(rtype::DISPOINDEX, *erste, 16), 8);
  }

  // Program mode 6: nothing.
  SCSLSDOC& p = bereit("");
  p.ProgrammModus = 6;
  co.company().ClearCapture();
  p.AuftragsbedarfSchreiben();
  EXPECT_EQ(Meldungen(), "");
}

TEST_F(Kopfprozeduren, PositionstexteDerHauptzeileLoeschen) {
  // Text field 8 takes the first three characters of the sub-position
  // (position field 12, "   0" for the main line, "1000" for sub-position 1000).
  for (const char* zeile : {"1", "2", "3"})
    recs.Rec(rtype::TEXTE, {{1, "IND"}, {5, "K"}, {6, kBeleg}, {7, "10"}, {8, ""}, {9, zeile}});
  recs.Rec(rtype::TEXTE, {{1, "IND"}, {5, "K"}, {6, kBeleg}, {7, "10"}, {8, "100"}, {9, "1"}});
  long vorher = recs.Count(rtype::TEXTE);
  SCSLSDOC& p = Bereit();
  // The position as stored (its numbers in their dictionary format).
  p.PosSatz = SCString(erptest::Record(rtype::POSITION, {{9, "K"}, {10, kBeleg}, {11, "10"}, {12, "0"}}));
  p.PositionstexteLoeschen();
  EXPECT_EQ(recs.Count(rtype::TEXTE), vorher - 3);
  EXPECT_TRUE(recs.Find(rtype::TEXTE, 1, {{1, "IND"}, {5, "K"}, {6, kBeleg}, {7, "10"}, {8, "100"}, {9, "1"}}));
  EXPECT_EQ(Meldungen(), "");
}

}  // namespace

namespace {

class VZAenderung : public Kopfprozeduren {
 protected:
  // Without "PosAendVZ" only a header of status 0 allows the change.
  void Auftrag(const char* status = "00") {
    recs.Rec(rtype::AUFTRAGSKOPF, {{1, kBeleg}, {4, status}, {13, "10001"}});
    for (const char* up : {"0", "1"}) {
      recs.Rec(rtype::POSITION, {{1, "K"}, {3, "10"}, {9, "K"}, {10, kBeleg}, {11, "10"}, {12, up}, {13, "W-100"}});
      recs.Rec(rtype::DISPOSATZ, {{2, "10"}, {7, "W-100"}, {9, "K"}, {11, kBeleg}, {12, "10"}, {40, up}, {22, "1"}});
    }
    recs.Rec(rtype::ZUORDNUNG, {{2, "W-100"}, {10, "K"}, {11, kBeleg}, {12, "10"}, {13, "0"}, {6, "1"}, {22, "1"}});
    recs.Rec(rtype::POSITION, {{1, "T"}, {3, "10"}, {9, "K"}, {10, kBeleg}, {11, "20"}, {12, "0"}, {40, "IND"}});
    for (const char* zeile : {"1", "2"})
      recs.Rec(rtype::TEXTE, {{1, "IND"}, {5, "K"}, {6, kBeleg}, {7, "20"}, {8, ""}, {9, zeile}});
  }
  SCSLSDOC& Position(const std::string& skript, const char* nr) {
    prog.reset();
    scope.reset();
    SCSLSDOC& p = Bereit(skript);
    p.KopfGesichert = SCString(*recs.Find(rtype::AUFTRAGSKOPF, 1, {{1, kBeleg}}));
    p.KopfSatz = p.KopfGesichert;
    p.PosSatz = SCString(*recs.Find(rtype::POSITION, 1, {{9, "K"}, {10, kBeleg}, {11, nr}, {12, "0"}}));
    p.TeilSatz = SCString(*recs.Find(rtype::TEILESTAMM, 1, {{3, "W-100"}}));
    return p;
  }
  bool Pos(const char* nr, const char* up) {
    return recs.Find(rtype::POSITION, 1, {{9, "K"}, {10, kBeleg}, {11, nr}, {12, up}}).has_value();
  }
};

TEST_F(VZAenderung, VerweigertNachKopfstatus) {
  Auftrag("10");
  std::string ini = co.ReadFile("ini/SLSDOC.INI");
  ini.replace(ini.find("[SLSDOC]\n") + 9, 0, "PosAendVZ=5\n");
  co.File("ini/SLSDOC.INI", ini);
  rt::IniFlushCache();
  EXPECT_EQ(Position("", "10").PositionVZAendern(), 1);
  EXPECT_EQ(Meldungen(), "F435121");
  EXPECT_TRUE(Pos("10", "0"));
}

TEST_F(VZAenderung, NummerMitUnterpositionenDisposUndTexten) {
  Auftrag();
  // The number of another position is refused, then 40 is taken.
  EXPECT_EQ(Position("enter 11=\"20\"\nend\nenter 11=\"40\"\nend\n", "10").PositionVZAendern(), 0);
  EXPECT_EQ(Meldungen(), "F435120");
  EXPECT_FALSE(Pos("10", "0"));
  EXPECT_FALSE(Pos("10", "1"));
  EXPECT_TRUE(Pos("40", "0"));
  EXPECT_TRUE(Pos("40", "1"));
  for (const char* up : {"0", "1"})
    EXPECT_TRUE(recs.Find(rtype::DISPOSATZ, 4, {{9, "K"}, {11, kBeleg}, {12, "40"}, {40, up}})) << up;
  EXPECT_TRUE(recs.Find(rtype::ZUORDNUNG, 1, {{10, "K"}, {11, kBeleg}, {12, "40"}, {13, "0"}, {22, "1"}}));

  // A text line takes its individual texts along.
  co.company().ClearCapture();
  EXPECT_EQ(Position("enter 11=\"50\"\nend\n", "20").PositionVZAendern(), 0);
  EXPECT_TRUE(Pos("50", "0"));
  EXPECT_TRUE(recs.Find(rtype::TEXTE, 1, {{1, "IND"}, {5, "K"}, {6, kBeleg}, {7, "50"}, {8, ""}, {9, "1"}}));
  EXPECT_TRUE(recs.Find(rtype::TEXTE, 1, {{1, "IND"}, {5, "K"}, {6, kBeleg}, {7, "50"}, {8, ""}, {9, "2"}}));
  EXPECT_EQ(Meldungen(), "");
}

}  // namespace

namespace {

TEST_F(Kopfprozeduren, AdresshinweiseDerDreiKunden) {
  struct Fall {
    const char* name;
    const char* kd[2];  // number, note of the ordering customer
    const char* vs[2];  // shipping recipient
    const char* re[2];  // invoice recipient
    const char* params; // the three texts, "" when nothing is shown
  };
  const Fall faelle[] = {
      {"no notes", {"10001", ""}, {"10002", ""}, {"", ""}, ""},
      {"only the shipping recipient", {"10001", ""}, {"10002", "Rampe"}, {"", ""},
       "\t10001|\t10002    - Rampe"},
      {"shipping like ordering", {"10001", "Bar"}, {"10001", "Bar"}, {"", ""},
       "\t10001    - Bar|\t10001    - wie KD"},
      {"invoice like shipping", {"10001", ""}, {"10002", "Rampe"}, {"10002", "Rampe"},
       "\t10001|\t10002    - Rampe|\t10002    - wie VS"},
      {"invoice without note", {"10001", "Bar"}, {"", ""}, {"10003", ""}, "\t10001    - Bar||\t10003    -"},
  };
  std::string ini = co.ReadFile("ini/SLSDOC.INI");
  ini.replace(ini.find("[SLSDOC]\n") + 9, 0, "SpezKunde=1\n");
  co.File("ini/SLSDOC.INI", ini);
  rt::IniFlushCache();
  for (const auto& f : faelle) {
    SCOPED_TRACE(f.name);
    co.company().ClearCapture();
    prog.reset();
    scope.reset();
    SCSLSDOC& p = Bereit();
    auto kunde = [](const char* const* werte) {
      SCString s = BlankRecord(rtype::KUNDE);
      PutField(s, rtype::KUNDE, 3, werte[0]);
      PutField(s, rtype::KUNDE, 107, werte[1]);
      return s;
    };
    p.KundenSatz = kunde(f.kd);
    p.VersandKundeSatz = kunde(f.vs);
    p.RechnungKundeSatz = kunde(f.re);
    p.AdressHinweiseZeigen();
    if (std::string(f.params).empty()) {
      EXPECT_EQ(Meldungen(), "");
      continue;
    }
    ASSERT_EQ(Meldungen(), "M435057");
    // Notes are whole fields: each text compared without its trailing blanks.
    auto ohneEnde = [](std::string text) {
      std::string aus, teil;
      text += "|";
      for (char c : text) {
        if (c != '|') {
          teil += c;
          continue;
        }
        while (!teil.empty() && teil.back() == ' ') teil.pop_back();
        aus += teil + "|";
        teil.clear();
      }
      while (!aus.empty() && aus.back() == '|') aus.pop_back();
      return aus;
    };
    EXPECT_EQ(ohneEnde(Boxen()[0].data.at("params")), ohneEnde(f.params));
  }
}

}  // namespace

namespace {

TEST_F(Kopfprozeduren, ZielwertRechnetDenKopfrabattZurueck) {
  struct Fall {
    const char* name;
    long vorhanden;
    const char *wert, *basis, *ziel;
    const char* boxen;
    double prozent, rest;
  };
  const Fall faelle[] = {
      {"exact", 1, "50", "50", "45", "", 10, 0},
      {"percentage with too many decimals", 1, "1000", "1000", "123.45", "F435135", 87.66, -0.05},
      {"a new document", 0, "50", "50", "45", "F435134", 0, 0},
  };
  for (const auto& f : faelle) {
    SCOPED_TRACE(f.name);
    co.company().ClearCapture();
    prog.reset();
    scope.reset();
    SCSLSDOC& p = Bereit();
    p.BelegVorhanden = f.vorhanden;
    p.FeldGesperrt = 1;
    p.KopfSatz = SCString(erptest::Record(rtype::AUFTRAGSKOPF, {{1, kBeleg}, {38, f.wert}, {95, f.basis}, {90, f.ziel}}));
    p.KopfPuffer = SCString(erptest::Record(rtype::AUFTRAGSKOPF, {{1, kBeleg}}));
    p.VorigesFeld = 90;
    p.KopfFeld();
    EXPECT_EQ(Meldungen(), f.boxen);
    EXPECT_DOUBLE_EQ(FieldNumber(p.KopfSatz, rtype::AUFTRAGSKOPF, 37), f.prozent);
    EXPECT_NEAR(FieldNumber(p.KopfSatz, rtype::AUFTRAGSKOPF, 92), f.rest, 1e-9);
    if (!f.vorhanden) {
      EXPECT_DOUBLE_EQ(FieldNumber(p.KopfSatz, rtype::AUFTRAGSKOPF, 90), 0) << "restored";
    }
  }
}

}  // namespace

namespace {

TEST_F(Kopfprozeduren, NivPruefungDerTeilecodes) {
  // Part codes in record type 990, customer codes in 991.
  co.File("dictionary/990-nivteil.dd", "table 990 NIVTEIL\nfield 1 TEIL C25\nfield 2 CODE C4\nindex 1 unique 1 2\n");
  co.File("dictionary/991-nivkunde.dd", "table 991 NIVKUNDE\nfield 1 KUNDE C8\nfield 2 CODE C4\nindex 1 unique 1 2\n");
  rt::dd::SetProcessDictionary(nullptr);
  std::string ini = co.ReadFile("ini/SLSDOC.INI");
  ini.replace(ini.find("[SLSDOC]\n") + 9, 0, "NIVTEST=990\nNIVSUCH=\"A\", b\n");
  co.File("ini/SLSDOC.INI", ini);
  rt::IniFlushCache();
  recs.Rec(990, {{1, "W-100"}, {2, "X"}});
  recs.Rec(990, {{1, "W-100"}, {2, "Y"}});
  recs.Rec(990, {{1, "W-200"}, {2, "X"}});
  recs.Rec(991, {{1, "10001"}, {2, "Y"}});
  recs.Rec(991, {{1, "10002"}, {2, "Z"}});
  struct Fall {
    const char *name, *teil, *kunde, *feld14;
    long ergebnis;
  };
  const Fall faelle[] = {
      {"common code Y", "W-100", "10001", "B", 1},
      {"customer codes Z only", "W-100", "10002", "b  ", 0},
      {"customer without codes", "W-100", "10003", "A", 0},
      {"part without codes", "W-300", "10002", "A", 1},
      {"document outside the filter", "W-200", "10001", "C", 1},
  };
  SCSLSDOC& p = Bereit();
  ASSERT_EQ(p.NIVTEST, 990);
  for (const auto& f : faelle) {
    SCOPED_TRACE(f.name);
    p.PosSatz = BlankRecord(rtype::POSITION);
    PutField(p.PosSatz, rtype::POSITION, 13, f.teil);
    p.KopfSatz = BlankRecord(rtype::AUFTRAGSKOPF);
    PutField(p.KopfSatz, rtype::AUFTRAGSKOPF, 13, f.kunde);
    PutField(p.KopfSatz, rtype::AUFTRAGSKOPF, 14, f.feld14);
    EXPECT_EQ(p.NivSucheAusfuehren(), f.ergebnis);
  }
  rt::dd::SetProcessDictionary(nullptr);
}

}  // namespace

namespace {

TEST_F(Kopfprozeduren, FremdteilnummernSpeichernLesenSuchen) {
  DbsDeleteAll(0, rtype::KUNDENTEIL);
  SCSLSDOC& p = Bereit();
  p.KopfSatz = BlankRecord(rtype::AUFTRAGSKOPF);
  p.PosSatz = BlankRecord(rtype::POSITION);
  PutField(p.PosSatz, rtype::POSITION, 13, "W-100");
  PutField(p.PosSatz, rtype::POSITION, 14, "10001");
  auto speichern = [&](const char* nummer) {
    p.Satz83Puffer = BlankRecord(rtype::KUNDENTEIL);
    PutField(p.Satz83Puffer, rtype::KUNDENTEIL, 4, nummer);
    p.Satz83Modus = 3;
    p.Satz83Fortschreiben();
  };
  speichern("");
  EXPECT_EQ(recs.Count(rtype::KUNDENTEIL), 0) << "a blank number stores nothing";
  speichern("KD-4711");
  ASSERT_EQ(recs.Count(rtype::KUNDENTEIL), 1);
  speichern("KD-4712");
  EXPECT_EQ(recs.Count(rtype::KUNDENTEIL), 1);
  EXPECT_EQ(Records::Field(rtype::KUNDENTEIL, *recs.Find(rtype::KUNDENTEIL, 1, {{1, "0"}, {2, "10001"}, {3, "W-100"}}), 4),
            "KD-4712");
  // Read for the position's part.
  p.Satz83Puffer = BlankRecord(rtype::KUNDENTEIL);
  p.Satz83Modus = 1;
  p.Satz83Fortschreiben();
  EXPECT_EQ(p.Satz83Ergebnis, 0);
  EXPECT_EQ(TrimBlanks(FieldText(p.Satz83Puffer, rtype::KUNDENTEIL, 4)), "KD-4712");
  // Look up the company's part by the customer's number; an unknown one
  // keeps the typed number and the result 1.
  p.Satz83Puffer = BlankRecord(rtype::KUNDENTEIL);
  PutField(p.Satz83Puffer, rtype::KUNDENTEIL, 4, "KD-4712");
  p.Satz83Modus = 2;
  p.Satz83Fortschreiben();
  EXPECT_EQ(p.Satz83Ergebnis, 0);
  EXPECT_EQ(TrimBlanks(FieldText(p.Satz83Puffer, rtype::KUNDENTEIL, 3)), "W-100");
  p.Satz83Puffer = BlankRecord(rtype::KUNDENTEIL);
  PutField(p.Satz83Puffer, rtype::KUNDENTEIL, 4, "KD-9999");
  p.Satz83Fortschreiben();
  EXPECT_EQ(p.Satz83Ergebnis, 1);
  EXPECT_EQ(TrimBlanks(FieldText(p.Satz83Puffer, rtype::KUNDENTEIL, 4)), "KD-9999");
  EXPECT_EQ(Meldungen(), "");
}

}  // namespace
