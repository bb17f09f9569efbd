// Header changes carried into the positions on the demo company: the
// delivery-date question step and mode 4 with its change-file line, a date
// that does not parse, the clearing of mode 22 with its "435-DEL" script
// (running and failing), the release modes with and without their dialog,
// the warehouse change of mode 25 and a run stopped by a held record.
#include <filesystem>
#include <string>

#include "fixture.h"
#include "frame/fields.h"
#include "runlib/company_setup.h"
#include "runlib/dbs.h"
#include "runlib/dd.h"
#include "runlib/ini.h"
#include "runlib/paths.h"

using namespace frame::fields;
using erptest::Records;
using slsdoctest::Programm;

namespace {

constexpr const char* kBeleg = "4600001";

class Kopfaenderung : public Programm {
 protected:
  void SetUp() override {
    rt::CreateCompanyFromTemplate(rt::SourceRoot() / "data" / "demo", co.root());
    rt::IniFlushCache();
    // The sales documents the demo template holds for other programs go
    // first: the tests build their own order.
    for (long satzart : {rtype::AUFTRAGSKOPF, rtype::POSITION, rtype::DISPOSATZ, rtype::ZUORDNUNG, rtype::DISPOINDEX})
      DbsDeleteAll(0, satzart);
  }
  // Adds lines to a section of an INI file of the company (the section is
  // created when missing).
  void IniZeilen(const std::string& datei, const std::string& sektion, const std::string& zeilen) {
    std::string ini = co.ReadFile("ini/" + datei);
    auto pos = ini.find("[" + sektion + "]\n");
    if (pos == std::string::npos) ini += "\n[" + sektion + "]\n" + zeilen;
    else ini.insert(pos + sektion.size() + 3, zeilen);
    co.File("ini/" + datei, ini);
    rt::IniFlushCache();
  }
  // The order: position 10 open (item line), 20 completed, 30 of line kind
  // letter 6 ("A"); the item lines have their dispo records.
  void Auftrag() {
    recs.Rec(rtype::AUFTRAGSKOPF, {{1, kBeleg}, {13, "10001"}, {28, "20270110"}});
    Position("10", "K", " ", "10", "W-100");
    Position("20", "K", "E", "10", "W-100");
    Position("30", "A", " ", "10", "");
    Dispo("10", "10", "5", "W-100", "001", offen10);
    Dispo("20", "10", "3", "W-100", "001");
  }
  void Position(const char* nr, const char* art, const char* erledigt, const char* status, const char* teil) {
    recs.Rec(rtype::POSITION, {{1, art}, {2, erledigt}, {3, status}, {9, "K"}, {10, kBeleg}, {11, nr}, {12, "0"},
                               {13, teil}, {52, "001"}, {54, "20270110"}});
  }
  // The open quantity (23) is the ordered one unless given.
  void Dispo(const char* nr, const char* status, const char* menge, const char* teil, const char* lager,
             const char* offen = nullptr) {
    recs.Rec(rtype::DISPOSATZ, {{2, status}, {7, teil}, {8, lager}, {9, "K"}, {11, kBeleg}, {12, nr}, {40, "0"},
                                {22, menge}, {23, offen ? offen : menge}, {24, "2"}, {31, "20270110"}});
  }
  const char* offen10 = nullptr;  // open quantity of position 10 when partly delivered
  std::string Pos(const char* nr, long feld) {
    return Records::Field(rtype::POSITION, *recs.Find(rtype::POSITION, 1, {{9, "K"}, {10, kBeleg}, {11, nr}, {12, "0"}}), feld);
  }
  std::string Disp(const char* nr, long feld) {
    return Records::Field(rtype::DISPOSATZ, *recs.Find(rtype::DISPOSATZ, 4, {{9, "K"}, {11, kBeleg}, {12, nr}, {40, "0"}}), feld);
  }
  double DispZahl(const char* nr, long feld) {
    return Records::Number(rtype::DISPOSATZ, *recs.Find(rtype::DISPOSATZ, 4, {{9, "K"}, {11, kBeleg}, {12, nr}, {40, "0"}}), feld);
  }
  // A started program object with the stored order open in the header.
  SCSLSDOC& Offen(const std::string& skript = "") {
    SCSLSDOC& p = Start("435", skript);
    p.VbStartKonfig();
    EXPECT_GE(p.Antwort, 0);
    p.KopfPuffer = SCString(*recs.Find(rtype::AUFTRAGSKOPF, 1, {{1, kBeleg}}));
    p.KopfSatz = p.KopfPuffer;
    p.KopfGesichert = p.KopfPuffer;
    p.BelegVorhanden = 1;
    p.KopfDialogModus = 1;
    p.FeldGesperrt = 1;
    return p;
  }
  std::string Meldungen() const {
    std::string k;
    for (const auto& b : Boxen()) k += (k.empty() ? "" : ",") + b.data.at("key");
    return k;
  }
  std::string Aenderungsdatei() {
    auto pfad = co.root() / "export" / "435.DAT";
    return std::filesystem::exists(pfad) ? co.ReadFile("export/435.DAT") : "";
  }
};

TEST_F(Kopfaenderung, NeuerLieferterminInDieOffenenPositionen) {
  Auftrag();
  IniZeilen("ERP.INI", "PATH", "DIVERSIOFILES=export\n");
  std::filesystem::create_directories(co.root() / "export");
  SCSLSDOC& p = Offen("box Q435007 1\n");
  p.BelegSchalter(2) = 1;
  p.GV_loginname = "mueller";
  PutField(p.KopfSatz, rtype::AUFTRAGSKOPF, 28, "20270220");
  p.VorigesFeld = 28;
  p.KopfFeld();
  EXPECT_EQ(Meldungen(), "Q435007,M435020");
  EXPECT_EQ(Pos("10", 54), "20270220");
  EXPECT_EQ(Disp("10", 31), "20270220");
  EXPECT_EQ(Pos("20", 54), "20270110") << "a completed position keeps its date";
  EXPECT_EQ(Disp("20", 31), "20270110");
  EXPECT_EQ(Pos("30", 54), "20270110") << "line kind 6 without TermLiefInAZ";
  EXPECT_EQ(Aenderungsdatei(),
            " 4600001 Liefertermin geaendert von 20270110 nach 20270220 mueller        \r\n");
  EXPECT_EQ(Aenderungsdatei().size(), 76u);
}

TEST_F(Kopfaenderung, NeinAendertNurDenKopf) {
  Auftrag();
  SCSLSDOC& p = Offen("box Q435007 2\n");
  p.BelegSchalter(2) = 1;
  PutField(p.KopfSatz, rtype::AUFTRAGSKOPF, 28, "20270220");
  p.VorigesFeld = 28;
  p.KopfFeld();
  EXPECT_EQ(Meldungen(), "Q435007");
  EXPECT_EQ(Pos("10", 54), "20270110");
  EXPECT_EQ(Disp("10", 31), "20270110");
  EXPECT_EQ(FieldText(p.KopfSatz, rtype::AUFTRAGSKOPF, 28), "20270220");
  EXPECT_EQ(Aenderungsdatei(), "");
}

TEST_F(Kopfaenderung, UngueltigesDatumErreichtKeinePosition) {
  Auftrag();
  SCSLSDOC& p = Offen();
  p.BelegSchalter(2) = 1;
  // Refused in the field: the stored date comes back, nothing is asked.
  PutField(p.KopfSatz, rtype::AUFTRAGSKOPF, 28, "20271345");
  p.VorigesFeld = 28;
  p.KopfFeld();
  EXPECT_EQ(Meldungen(), "F000120");
  EXPECT_EQ(FieldText(p.KopfSatz, rtype::AUFTRAGSKOPF, 28), "20270110");
  // Called directly with such a date: the run stops before any position.
  co.company().ClearCapture();
  PutField(p.KopfSatz, rtype::AUFTRAGSKOPF, 28, "2027AB01");
  p.LieferterminAendern(4);
  EXPECT_LT(p.Antwort, 0);
  EXPECT_EQ(Meldungen(), "F000120");
  EXPECT_EQ(Pos("10", 54), "20270110");
  EXPECT_EQ(Aenderungsdatei(), "");
}

TEST_F(Kopfaenderung, TermLiefInAZUndDokumentOhnePositionen) {
  Auftrag();
  IniZeilen("SLSDOC.INI", "SLSDOC", "TermLiefInAZ=y\n");
  SCSLSDOC& p = Offen();
  EXPECT_EQ(p.TermLiefInAZ, 1);
  PutField(p.KopfSatz, rtype::AUFTRAGSKOPF, 28, "20270301");
  p.LieferterminAendern(4);
  EXPECT_EQ(Pos("30", 54), "20270301");
  EXPECT_EQ(Pos("10", 54), "20270301");
  // An order without positions: M435020 all the same.
  recs.Rec(rtype::AUFTRAGSKOPF, {{1, "4600002"}, {13, "10001"}, {28, "20270110"}});
  co.company().ClearCapture();
  p.KopfPuffer = SCString(*recs.Find(rtype::AUFTRAGSKOPF, 1, {{1, "4600002"}}));
  p.KopfSatz = p.KopfPuffer;
  p.LieferterminAendern(4);
  EXPECT_EQ(Meldungen(), "M435020");
}

TEST_F(Kopfaenderung, GesperrtePositionHaeltDenLaufAnUndNenntSie) {
  Auftrag();
  long andere = co.App("TEST");
  SCString satz(*recs.Find(rtype::POSITION, 1, {{9, "K"}, {10, kBeleg}, {11, "10"}, {12, "0"}}));
  ULONG isn = 0;
  ASSERT_EQ(DbsSelect(andere, rtype::POSITION, 0, 1, satz, isn), dbs::kOk);
  ASSERT_EQ(DbsLockSelected(andere, rtype::POSITION, 1, 1, satz, isn), dbs::kOk);
  SCSLSDOC& p = Offen();
  PutField(p.KopfSatz, rtype::AUFTRAGSKOPF, 28, "20270220");
  p.LieferterminAendern(4);
  EXPECT_LT(p.Antwort, 0);
  EXPECT_EQ(Meldungen(), "F000245");
  EXPECT_EQ(Boxen()[0].data.at("params"), "47|4600001/10");
  EXPECT_EQ(Pos("10", 54), "20270110");
  DbsUnlock(andere, rtype::POSITION, 1, isn);
}

// ---- Mode 22 and the "435-DEL" script ----

class Loeschhook : public Kopfaenderung {
 protected:
  void Vorbereiten(const std::string& skript) {
    Auftrag();
    // W-100 is place-managed: the clearing runs the script.
    SCString teil(*recs.Find(rtype::TEILESTAMM, 1, {{3, "W-100"}}));
    ULONG isn = 0;
    long a = co.App("TEST");
    ASSERT_EQ(DbsSelect(a, rtype::TEILESTAMM, 0, 1, teil, isn), dbs::kOk);
    PutField(teil, rtype::TEILESTAMM, 87, "1");
    ASSERT_EQ(DbsUpdate(a, rtype::TEILESTAMM, teil, isn, 0), dbs::kOk);
    Position("40", "K", " ", "10", "W-100");
    Dispo("40", "10", "4", "W-100", "001");
    IniZeilen("ERP.INI", "PATH", "KYR=kyr\n");
    co.File("kyr/435-DEL.KYR", skript);
  }
};

TEST_F(Loeschhook, SkriptSiehtDenGeleertenSatz) {
  // The script sees the cleared record in buffer 23 and marks it.
  Vorbereiten(R"(
UseAssocBuffer("D", 23, 0, 23, 1)
local rc, menge = BufQueryField("D", 24)
if tonumber(menge) ~= 0 then return 7 end
BufSetField("D", 70, "GELOESCHT")
SyncApplBuffer("D")
return 0
)");
  SCSLSDOC& p = Offen();
  p.LieferterminAendern(22);
  EXPECT_EQ(Meldungen(), "M435020");
  EXPECT_DOUBLE_EQ(DispZahl("10", 24), 0);
  EXPECT_DOUBLE_EQ(DispZahl("40", 24), 0);
  EXPECT_DOUBLE_EQ(DispZahl("20", 24), 2) << "completed position untouched";
  EXPECT_EQ(FieldText(p.DispoSatz, rtype::DISPOSATZ, 70), "GELOESCHT ");
}

TEST_F(Loeschhook, FehlerndesSkriptHaeltAnMitProtokoll) {
  Vorbereiten("return 5\n");
  SCSLSDOC& p = Offen();
  p.LieferterminAendern(22);
  EXPECT_LT(p.Antwort, 0);
  auto boxen = Boxen();
  ASSERT_EQ(boxen.size(), 1u) << Meldungen();
  EXPECT_EQ(Meldungen().find("M435020"), std::string::npos);
  // The failing position keeps its quantity; the later one is not reached.
  EXPECT_DOUBLE_EQ(DispZahl("10", 24), 2);
  EXPECT_DOUBLE_EQ(DispZahl("40", 24), 2);
  std::string prot = co.ReadFile("prot/AUF-FEHL.PRO");
  EXPECT_FALSE(prot.empty());
  // The record is not left locked: another user can take it.
  long andere = co.App("TEST");
  SCString satz(*recs.Find(rtype::DISPOSATZ, 4, {{9, "K"}, {11, kBeleg}, {12, "10"}, {40, "0"}}));
  ULONG isn = 0;
  ASSERT_EQ(DbsSelect(andere, rtype::DISPOSATZ, 0, 4, satz, isn), dbs::kOk);
  EXPECT_EQ(DbsLockSelected(andere, rtype::DISPOSATZ, 1, 4, satz, isn), dbs::kOk);
}

TEST_F(Loeschhook, FehlendesSkriptZaehltAlsFehler) {
  Vorbereiten("return 0\n");
  std::filesystem::remove(co.root() / "kyr" / "435-DEL.KYR");
  SCSLSDOC& p = Offen();
  p.LieferterminAendern(22);
  EXPECT_LT(p.Antwort, 0);
  EXPECT_DOUBLE_EQ(DispZahl("10", 24), 2);
  EXPECT_FALSE(co.ReadFile("prot/AUF-FEHL.PRO").empty());
}

// ---- Release modes ----

TEST_F(Kopfaenderung, FreigabeOhneDialogModus3) {
  Auftrag();
  IniZeilen("SLSDOC.INI", "SLSDOC", "LIEFFAKDIALOG=n\n");
  SCSLSDOC& p = Offen();
  // A dispo choice left by an earlier dialog does not leak into this run.
  OverwriteAt(p.Suchgrenze256, 19, "0");
  p.LieferterminAendern(3);
  EXPECT_EQ(Meldungen(), "M435020");
  EXPECT_EQ(Pos("10", 26), "1");
  EXPECT_EQ(Pos("30", 26), "1");
  EXPECT_EQ(Pos("20", 26), "") << "completed";
  EXPECT_EQ(Pos("10", 47), "");
  EXPECT_EQ(Disp("10", 70), "");
}

TEST_F(Kopfaenderung, FreigabeDialogMitPositionsbereich) {
  Auftrag();
  Position("50", "K", " ", "10", "W-100");
  Dispo("50", "10", "1", "W-100", "001");
  // Positions from 25 on, confirmed with the mode-2 defaults.
  SCSLSDOC& p = Offen("enter 5=\"25\"\nevent 100\n");
  p.LieferterminAendern(2);
  EXPECT_EQ(Meldungen(), "M435020");
  EXPECT_EQ(Pos("10", 26), "");
  EXPECT_EQ(Pos("30", 26), "1");
  EXPECT_EQ(Pos("30", 47), "1");
  EXPECT_EQ(Pos("50", 26), "1");
  EXPECT_EQ(Disp("50", 70), "") << "dispo choice: leave";
}

TEST_F(Kopfaenderung, FreigabeDialogVerlassenAendertNichts) {
  Auftrag();
  SCSLSDOC& p = Offen("event 106\n");
  p.LieferterminAendern(2);
  EXPECT_EQ(Meldungen(), "");
  EXPECT_GE(p.Antwort, 0);
  EXPECT_EQ(Pos("10", 26), "");
}

// ---- Warehouse change ----

TEST_F(Kopfaenderung, LagerwechselMitMengeOderGarNicht) {
  // Position 10 ordered 5, 1 delivered: the open 4 move with the warehouse.
  offen10 = "4";
  Auftrag();
  recs.Rec(rtype::LAGERSATZ, {{3, "W-100"}, {4, "002"}, {12, "1"}});
  auto bestand = [&](const char* lager) {
    auto s = recs.Find(rtype::LAGERSATZ, 1, {{3, "W-100"}, {4, lager}});
    return s ? Records::Number(rtype::LAGERSATZ, *s, 12) : -999.0;
  };
  double vorher001 = bestand("001");
  SCSLSDOC& p = Offen();
  PutField(p.KopfSatz, rtype::AUFTRAGSKOPF, 124, "002");
  p.LieferterminAendern(25);
  EXPECT_EQ(p.Unveraendert, 0);
  EXPECT_EQ(Pos("10", 52), "002");
  EXPECT_EQ(Disp("10", 8), "002");
  EXPECT_DOUBLE_EQ(bestand("002"), 5);
  EXPECT_DOUBLE_EQ(bestand("001"), vorher001 - 4);
  EXPECT_EQ(Pos("20", 52), "001") << "completed";

  // To warehouse 003 whose old stock record (002) is gone: neither the
  // position nor its dispo record changes.
  recs.Rec(rtype::LAGERSATZ, {{3, "W-100"}, {4, "003"}, {12, "0"}});
  long a = co.App("TEST");
  SCString alt(*recs.Find(rtype::LAGERSATZ, 1, {{3, "W-100"}, {4, "002"}}));
  ULONG isn = 0;
  ASSERT_EQ(DbsSelect(a, rtype::LAGERSATZ, 0, 1, alt, isn), dbs::kOk);
  ASSERT_EQ(DbsDelete(a, rtype::LAGERSATZ, alt, isn), dbs::kOk);
  PutField(p.KopfSatz, rtype::AUFTRAGSKOPF, 124, "003");
  p.LieferterminAendern(25);
  EXPECT_EQ(p.Unveraendert, 1);
  EXPECT_EQ(Pos("10", 52), "002");
  EXPECT_EQ(Disp("10", 8), "002");
  EXPECT_DOUBLE_EQ(bestand("003"), 0);
}

}  // namespace

namespace {

TEST_F(Kopfaenderung, GespeicherterAuftragImDialog) {
  // A user opens the stored order by its number, types a new delivery date
  // and answers yes: the open positions follow, the header is stored with it.
  Auftrag();
  std::string skript =
      "enter 1=\"4600001\"\nevent 0 field 1\nenter 28=\"20270220\"\nevent 0 field 28\nbox Q435007 1\nend\nevent 110\n";
  EXPECT_EQ(co.Run("SLSDOC", {.menu = "435"}, skript), 0);
  EXPECT_NE(Meldungen().find("Q435007,M435020"), std::string::npos) << Meldungen();
  EXPECT_EQ(Pos("10", 54), "20270220");
  EXPECT_EQ(Disp("10", 31), "20270220");
  EXPECT_EQ(Pos("20", 54), "20270110");
  EXPECT_EQ(Records::Field(rtype::AUFTRAGSKOPF, *recs.Find(rtype::AUFTRAGSKOPF, 1, {{1, kBeleg}}), 28), "20270220");
}

}  // namespace

namespace {

TEST_F(Kopfaenderung, StatuskaestchenUndNummernfeld) {
  SCSLSDOC& p = Start("435");
  p.VbStartKonfig();
  // Field 2: the check box sets "S" (also over "E"); clearing keeps an "E".
  struct Fall {
    const char *vorher, *box, *nachher;
  };
  const std::string ja = p.JaZeichen.str(), nein = p.NeinZeichen.str();
  const Fall faelle[] = {{"E", ja.c_str(), "S"}, {"E", nein.c_str(), "E"}, {"S", nein.c_str(), ""}};
  for (const auto& f : faelle) {
    p.KopfSatz = BlankRecord(rtype::AUFTRAGSKOPF);
    PutField(p.KopfSatz, rtype::AUFTRAGSKOPF, 2, f.vorher);
    OverwriteAt(p.Maskenpuffer, 762, f.box);
    p.VorigesFeld = 2;
    p.KopfFeld();
    EXPECT_EQ(TrimBlanks(FieldText(p.KopfSatz, rtype::AUFTRAGSKOPF, 2)).str(), f.nachher) << f.vorher << f.box;
  }
  OverwriteAt(p.Maskenpuffer, 762, "?");
  p.KopfFeld();
  EXPECT_EQ(Meldungen(), "F000046");
}

}  // namespace

namespace {

// ---- Header value 172 (mode 16) ----

TEST_F(Kopfaenderung, Kopfwert172BewertetOffenePositionenNeu) {
  Auftrag();
  // Position 10: 5 pieces at 20.00 (status 10); position 40 of status 20 is
  // left alone.
  recs.Rec(rtype::POSITION, {{1, "K"}, {3, "20"}, {9, "K"}, {10, kBeleg}, {11, "40"}, {12, "0"}, {13, "W-100"}, {23, "20"}});
  Dispo("40", "10", "2", "W-100", "001");
  SCString pos(*recs.Find(rtype::POSITION, 1, {{9, "K"}, {10, kBeleg}, {11, "10"}, {12, "0"}}));
  ULONG isn = 0;
  long a = co.App("TEST");
  ASSERT_EQ(DbsSelect(a, rtype::POSITION, 1, 1, pos, isn), dbs::kOk);
  PutField(pos, rtype::POSITION, 23, "20");
  ASSERT_EQ(DbsUpdate(a, rtype::POSITION, pos, isn), dbs::kOk);

  // The same value in another spelling: no question, nothing changes.
  SCSLSDOC& p = Offen("box Q435028 1\n");
  PutField(p.KopfPuffer, rtype::AUFTRAGSKOPF, 172, "5");
  p.KopfSatz = p.KopfPuffer;
  PutField(p.KopfSatz, rtype::AUFTRAGSKOPF, 172, "5.0");
  p.LieferterminAendern(16);
  EXPECT_EQ(Meldungen(), "");

  PutField(p.KopfSatz, rtype::AUFTRAGSKOPF, 172, "10");
  p.LieferterminAendern(16);
  EXPECT_EQ(Meldungen(), "Q435028,M435020");
  EXPECT_DOUBLE_EQ(DispZahl("10", 39), 10);
  EXPECT_DOUBLE_EQ(DispZahl("10", 36), 18) << "net price after the discount";
  EXPECT_DOUBLE_EQ(Records::Number(rtype::POSITION, *recs.Find(rtype::POSITION, 1, {{9, "K"}, {10, kBeleg}, {11, "10"}, {12, "0"}}), 25), 90);
  SCString gespeichert(*recs.Find(rtype::POSITION, 1, {{9, "K"}, {10, kBeleg}, {11, "10"}, {12, "0"}}));
  EXPECT_EQ(FieldText(gespeichert, rtype::POSITION, 4).str().substr(8, 1), "1") << "net price changed";
  EXPECT_DOUBLE_EQ(DispZahl("40", 39), 0) << "status 20";
  EXPECT_DOUBLE_EQ(DispZahl("20", 39), 0) << "completed";
}

TEST_F(Kopfaenderung, Kopfwert172OhneJaOderBeiNeuemBeleg) {
  Auftrag();
  SCSLSDOC& p = Offen("box Q435028 2\n");
  PutField(p.KopfSatz, rtype::AUFTRAGSKOPF, 172, "10");
  p.LieferterminAendern(16);
  EXPECT_EQ(Meldungen(), "Q435028");
  EXPECT_DOUBLE_EQ(DispZahl("10", 39), 0);
  p.KopfDialogModus = 0;
  p.LieferterminAendern(16);
  EXPECT_EQ(Meldungen(), "Q435028") << "a new document asks nothing";
}

// ---- The change file through the module's file procedures ----

TEST_F(Kopfaenderung, AenderungsdateiBehaeltIhrenVollstaendigenNamen) {
  Auftrag();
  IniZeilen("ERP.INI", "PATH", "DIVERSIOFILES=export\\\n");
  std::filesystem::create_directories(co.root() / "export");
  SCSLSDOC& p = Offen();
  p.BelegSchalter(2) = 1;
  p.GV_loginname = "mueller";
  PutField(p.KopfSatz, rtype::AUFTRAGSKOPF, 28, "20270220");
  p.LieferterminAendern(4);
  EXPECT_EQ(p.Datendatei.str(), "export\\435.DAT") << "no second backslash";
  PutField(p.KopfPuffer, rtype::AUFTRAGSKOPF, 28, "20270220");
  PutField(p.KopfSatz, rtype::AUFTRAGSKOPF, 28, "20270301");
  p.LieferterminAendern(4);
  EXPECT_EQ(p.Datendatei.str(), "export\\435.DAT");
  EXPECT_EQ(Aenderungsdatei(),
            " 4600001 Liefertermin geaendert von 20270110 nach 20270220 mueller        \r\n"
            " 4600001 Liefertermin geaendert von 20270220 nach 20270301 mueller        \r\n");
}

}  // namespace

namespace {

// ---- Weights (mode 14) and the base date (mode 24) ----

class Positionstermine : public Kopfaenderung {
 protected:
  void Einstellungen(const std::string& zeilen) {
    std::string ini = co.ReadFile("ini/SLSDOC.INI");
    ini.replace(ini.find("[SLSDOC]"), 8, "[SLSDOC]\r\n" + zeilen);
    co.File("ini/SLSDOC.INI", ini);
    rt::IniFlushCache();
  }
  void Verkaufsdaten(const char* teil, long feld, const char* wert) {
    long a = co.App("TEST");
    SCString satz(*recs.Find(rtype::TEILEVERKAUF, 1, {{1, teil}}));
    ULONG isn = 0;
    ASSERT_EQ(DbsSelect(a, rtype::TEILEVERKAUF, 1, 1, satz, isn), dbs::kOk);
    PutField(satz, rtype::TEILEVERKAUF, feld, wert);
    ASSERT_EQ(DbsUpdate(a, rtype::TEILEVERKAUF, satz, isn), dbs::kOk);
  }
  double PosZahl(const char* nr, long feld) {
    return Records::Number(rtype::POSITION, *recs.Find(rtype::POSITION, 1, {{9, "K"}, {10, kBeleg}, {11, nr}, {12, "0"}}), feld);
  }
};

TEST_F(Positionstermine, GewichteDerOffenenPositionenAusDerDispomenge) {
  Auftrag();
  // Position 10: 5 pieces of W-100 (3.850 kg) at factor 2 weigh 38.5 kg.
  SCString dispo(*recs.Find(rtype::DISPOSATZ, 4, {{9, "K"}, {11, kBeleg}, {12, "10"}, {40, "0"}}));
  ULONG isn = 0;
  long a = co.App("TEST");
  ASSERT_EQ(DbsSelect(a, rtype::DISPOSATZ, 1, 4, dispo, isn), dbs::kOk);
  PutFieldRightIfDefined(dispo, rtype::DISPOSATZ, 34, "2.00000");
  ASSERT_EQ(DbsUpdate(a, rtype::DISPOSATZ, dispo, isn), dbs::kOk);
  // Position 40 already weighed: left as it is.
  recs.Rec(rtype::POSITION, {{1, "K"}, {3, "10"}, {9, "K"}, {10, kBeleg}, {11, "40"}, {12, "0"}, {13, "W-100"},
                             {39, "1"}, {88, "1"}});
  SCSLSDOC& p = Offen();
  p.LieferterminAendern(14);
  EXPECT_EQ(Meldungen(), "M435020");
  EXPECT_DOUBLE_EQ(PosZahl("10", 39), 38.5);
  EXPECT_DOUBLE_EQ(PosZahl("10", 88), 38.5) << "no second weight: the first one";
  EXPECT_DOUBLE_EQ(PosZahl("20", 39), 0) << "completed";
  EXPECT_DOUBLE_EQ(PosZahl("30", 39), 0) << "line kind 6";
  EXPECT_DOUBLE_EQ(PosZahl("40", 39), 1);

  // A line without its dispo record ends the run: no confirmation, the
  // line unchanged and not left locked.
  recs.Rec(rtype::POSITION, {{1, "K"}, {3, "10"}, {9, "K"}, {10, kBeleg}, {11, "50"}, {12, "0"}, {13, "W-100"}});
  co.company().ClearCapture();
  p.LieferterminAendern(14);
  EXPECT_EQ(p.Antwort, 0);
  EXPECT_EQ(Meldungen(), "F000151");
  EXPECT_DOUBLE_EQ(PosZahl("50", 39), 0);
  SCString pos50(*recs.Find(rtype::POSITION, 1, {{9, "K"}, {10, kBeleg}, {11, "50"}, {12, "0"}}));
  ASSERT_EQ(DbsSelect(a, rtype::POSITION, 0, 1, pos50, isn), dbs::kOk);
  EXPECT_EQ(DbsLockSelected(a, rtype::POSITION, 1, 1, pos50, isn), dbs::kOk);
}

TEST_F(Positionstermine, BasisdatumRechnetDieLiefertermineNeu) {
  Einstellungen("TermLZprio=1\r\nTermLZprioSpez=Y\r\nTERMLIEFINB=Y\r\n");
  Verkaufsdaten("W-100", 47, "10");
  recs.Rec(rtype::AUFTRAGSKOPF, {{1, kBeleg}, {13, "10001"}, {28, "20270110"}});
  // Ten working days before 16 March 2026: 2 March. Position 10 is already
  // there, position 20 is not; position 30 is completed.
  recs.Rec(rtype::POSITION, {{1, "K"}, {3, "10"}, {9, "K"}, {10, kBeleg}, {11, "10"}, {12, "0"}, {13, "W-100"}, {54, "20260302"}});
  Position("20", "K", " ", "10", "W-100");
  Position("30", "K", "E", "10", "W-100");
  for (const char* nr : {"10", "20", "30"}) Dispo(nr, "10", "1", "W-100", "001");
  SCSLSDOC& p = Offen();
  PutField(p.KopfSatz, rtype::AUFTRAGSKOPF, 236, "20260316");
  p.LieferterminAendern(24);
  EXPECT_EQ(Meldungen(), "M435020");
  EXPECT_EQ(Pos("10", 218), "20260316");
  EXPECT_EQ(Disp("10", 31), "20270110") << "no date changed before this position";
  EXPECT_EQ(Pos("20", 54), "20260302");
  EXPECT_EQ(Pos("20", 126), "20260316") << "TERMLIEFINB: the base date";
  EXPECT_EQ(Disp("20", 31), "20260302");
  EXPECT_EQ(Pos("30", 218), "00000000") << "completed";
  EXPECT_EQ(Disp("30", 31), "20270110");
}

TEST_F(Positionstermine, OhneTermLZprioSpezNurDasBasisdatum) {
  Verkaufsdaten("W-100", 47, "10");
  Auftrag();
  SCSLSDOC& p = Offen();
  PutField(p.KopfSatz, rtype::AUFTRAGSKOPF, 236, "20260316");
  p.LieferterminAendern(24);
  EXPECT_EQ(Pos("10", 218), "20260316");
  EXPECT_EQ(Pos("10", 54), "20270110");
  EXPECT_EQ(Disp("10", 31), "20270110");
}

}  // namespace

namespace {

// ---- Header delivery dates with the lead-time proposal ----

TEST_F(Positionstermine, TERMLIEFINBSchlaegtFeld174VorUndFragtQ435031) {
  // No lead time counts for the header (skip-part flag): field 174 takes
  // the delivery date itself; mode 20 carries both, without a change-file line.
  Einstellungen("TermLZprio=1\r\nTERMLIEFINB=Q\r\n");
  Auftrag();
  IniZeilen("ERP.INI", "PATH", "DIVERSIOFILES=export\n");
  std::filesystem::create_directories(co.root() / "export");
  SCSLSDOC& p = Offen("box Q435033 1\nbox Q435031 1\n");
  p.BelegSchalter(2) = 1;
  PutField(p.KopfSatz, rtype::AUFTRAGSKOPF, 28, "20270220");
  p.VorigesFeld = 28;
  p.KopfFeld();
  EXPECT_EQ(Meldungen(), "Q435033,Q435031,M435020");
  EXPECT_EQ(p.FortsetzungsArt, 5);
  EXPECT_EQ(Records::Field(rtype::AUFTRAGSKOPF, p.KopfSatz.str(), 174), "20270220");
  EXPECT_EQ(Pos("10", 54), "20270220");
  EXPECT_EQ(Pos("10", 126), "20270220");
  EXPECT_EQ(Disp("10", 31), "20270220");
  EXPECT_EQ(Aenderungsdatei(), "");

  // Answered no: the question of change reason 4 as before.
  TearDown();
  co.company().ClearCapture();
  SCSLSDOC& q = Offen("box Q435033 2\nbox Q435007 2\n");
  PutField(q.KopfSatz, rtype::AUFTRAGSKOPF, 28, "20270301");
  q.VorigesFeld = 28;
  q.KopfFeld();
  EXPECT_EQ(Meldungen(), "Q435033,Q435007");
  EXPECT_EQ(Pos("10", 54), "20270220");
}

TEST_F(Positionstermine, Feld174MitUndOhneLiefertermin) {
  Auftrag();
  {
    // The demo's TERMBINLIEF is "Q": answered no, the date goes to the
    // positions' field 126 (reason 19).
    SCSLSDOC& p = Offen("box Q435030 2\nbox Q435007 1\n");
    PutField(p.KopfSatz, rtype::AUFTRAGSKOPF, 174, "20270115");
    p.VorigesFeld = 174;
    p.KopfFeld();
    EXPECT_EQ(Meldungen(), "Q435030,Q435007,M435020");
    EXPECT_EQ(Pos("10", 126), "20270115");
    EXPECT_EQ(Pos("10", 54), "20270110");
    TearDown();
  }
  // Answered yes: the delivery date follows from field 174.
  co.company().ClearCapture();
  SCSLSDOC& p = Offen("box Q435030 1\nbox Q435031 1\n");
  PutField(p.KopfSatz, rtype::AUFTRAGSKOPF, 174, "20270301");
  p.VorigesFeld = 174;
  p.KopfFeld();
  EXPECT_EQ(Meldungen(), "Q435030,Q435031,M435020");
  EXPECT_EQ(Records::Field(rtype::AUFTRAGSKOPF, p.KopfSatz.str(), 28), "20270301");
  EXPECT_EQ(Pos("10", 54), "20270301");
  EXPECT_EQ(Pos("10", 126), "20270301");
  // A date that does not parse is refused and the stored one comes back.
  co.company().ClearCapture();
  PutField(p.KopfSatz, rtype::AUFTRAGSKOPF, 174, "20271345");
  p.KopfFeld();
  EXPECT_EQ(p.FortsetzungsArt, 33);
  EXPECT_EQ(Records::Field(rtype::AUFTRAGSKOPF, p.KopfSatz.str(), 174), "00000000");
}

TEST_F(Positionstermine, Basisdatum236SchlaegtDenLieferterminVor) {
  Einstellungen("TermLZprio=1\r\nTermLZprioSpez=Y\r\nTERMLIEFINB=Y\r\n");
  Auftrag();
  SCSLSDOC& p = Offen("box Q435041 2\n");
  PutField(p.KopfSatz, rtype::AUFTRAGSKOPF, 236, "20270305");
  p.VorigesFeld = 1236;
  p.KopfFeld();
  EXPECT_EQ(Meldungen(), "Q435041");
  EXPECT_EQ(p.FortsetzungsArt, 5);
  EXPECT_EQ(Records::Field(rtype::AUFTRAGSKOPF, p.KopfSatz.str(), 28), "20270305");
  EXPECT_EQ(Records::Field(rtype::AUFTRAGSKOPF, p.KopfSatz.str(), 174), "20270305");
  EXPECT_EQ(Pos("10", 218), "00000000") << "answered no: the positions keep theirs";
}

TEST_F(Positionstermine, LieferwocheImKopf) {
  Auftrag();
  SCSLSDOC& p = Offen("box Q435007 2\n");
  if (p.Maskenpuffer.GetLength() < 66) p.Maskenpuffer = p.Maskenpuffer + SCString(std::string(66, ' ').c_str());
  OverwriteAt(p.Maskenpuffer, 63, "2720");
  p.VorigesFeld = 100;
  p.KopfFeld();
  // Week 20 of 2027 ends on Sunday, 23 May.
  EXPECT_EQ(Records::Field(rtype::AUFTRAGSKOPF, p.KopfSatz.str(), 28), "20270523");
  EXPECT_EQ(p.Lieferwoche, 2720);
  EXPECT_EQ(Meldungen(), "M000022,Q435007") << "a Sunday; the question of reason 4";
  // The same week again: nothing.
  co.company().ClearCapture();
  p.KopfFeld();
  EXPECT_EQ(Meldungen(), "");
  EXPECT_EQ(p.FortsetzungsArt, 1);
  // A week that does not exist.
  OverwriteAt(p.Maskenpuffer, 63, "2760");
  p.KopfFeld();
  EXPECT_EQ(Meldungen(), "F000095");
  EXPECT_EQ(p.Lieferwoche, 10000);
}

}  // namespace
