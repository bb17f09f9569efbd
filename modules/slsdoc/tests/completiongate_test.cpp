// The completion gate of a document (the questions of the header pages and
// the line entry, the minimum and limit rules of the document value, the
// changed-line question), the additional index record of a new document
// per INDDATEI setting, and the completion marks of the lines.
#include <gtest/gtest.h>

#include <string>

#include "erptest/records.h"
#include "fixture.h"
#include "frame/fields.h"
#include "runlib/company_setup.h"
#include "runlib/dbs.h"
#include "runlib/ini.h"
#include "runlib/paths.h"

using namespace frame::fields;
using erptest::Records;

namespace {

std::string Meldungen(const erptest::TestCompany& co) {
  std::string k;
  for (const auto& b : co.Captured("box")) k += (k.empty() ? "" : ",") + b.data.at("key");
  return k;
}

class Abschluss : public slsdoctest::Programm {
 protected:
  SCSLSDOC& Bereit(const std::string& script = "") {
    SCSLSDOC& p = Start("435", script);
    p.PufferAnlegen();
    p.KopfSatzart = rtype::AUFTRAGSKOPF;
    p.RestKennungen = SCString(128, ' ');
    p.BelegSchalter.SetDimension(0, 28);
    p.KopfPuffer = p.KopfSatz = BlankRecord(rtype::AUFTRAGSKOPF);
    p.KundenSatz = BlankRecord(rtype::KUNDE);
    p.PosSatz = p.PosGelesen = BlankRecord(rtype::POSITION);
    p.DispoSatz = p.DispoPuffer = BlankRecord(rtype::DISPOSATZ);
    return p;
  }
};

TEST_F(Abschluss, HeaderPageAsksOnlyForAChangedHeader) {
  SCSLSDOC& p = Bereit("box Q435006 2\n");
  p.Hauptbereich = 2;
  p.BelegAbschlussPruefen(0);
  EXPECT_EQ(Meldungen(co), "");
  EXPECT_EQ(p.AbschlussVeto, 0);
  PutField(p.KopfSatz, rtype::AUFTRAGSKOPF, 19, "R");
  p.BelegAbschlussPruefen(0);
  EXPECT_EQ(Meldungen(co), "Q435006");
  EXPECT_EQ(p.AbschlussVeto, 1);
  // The document selection asks nothing.
  p.Hauptbereich = 1;
  p.BelegAbschlussPruefen(0);
  EXPECT_EQ(Meldungen(co), "Q435006");
  EXPECT_EQ(p.AbschlussVeto, 0);
}

TEST_F(Abschluss, DocumentValueRules) {
  struct Fall {
    const char* name;
    double mindest;
    const char* min;
    const char* wert;
    const char* obergrenze;
    const char* frage;
  } faelle[] = {
      {"no minimum record", -1, "N", "5", "0", ""},
      {"below the minimum", 10, "N", "5", "0", "Q435010"},
      {"equal to the minimum", 5, "N", "5", "0", ""},
      {"minimum 0, negative value", 0, "N", "-1", "0", "Q435010"},
      {"above the upper limit", -1, "Y", "500", "100", "Q435013"},
      {"no upper limit", -1, "Y", "500", "0", ""},
      {"MIN lower case", -1, "y", "500", "100", ""},
  };
  for (const auto& f : faelle) {
    SCOPED_TRACE(f.name);
    co.company().ClearCapture();
    SCSLSDOC& p = Bereit("box 2\n");
    p.Hauptbereich = 4;
    p.MindestBelegwert = f.mindest;
    p.MIN = f.min;
    PutField(p.KopfPuffer, rtype::AUFTRAGSKOPF, 90, f.wert);
    PutField(p.KundenSatz, rtype::KUNDE, 61, f.obergrenze);
    p.BelegAbschlussPruefen(0);
    EXPECT_EQ(Meldungen(co), f.frage);
    EXPECT_EQ(p.AbschlussVeto, *f.frage ? 1 : 0);
    TearDown();
  }
}

TEST_F(Abschluss, ChangedLineQuestion) {
  SCSLSDOC& p = Bereit("box Q435005 1\n");
  p.Hauptbereich = 4;
  p.PositionVorhanden = 1;
  // Field 84 from " " to "0" alone counts as unchanged and is reset.
  PutField(p.PosSatz, rtype::POSITION, 84, "0");
  p.BelegAbschlussPruefen(3);
  EXPECT_EQ(Meldungen(co), "");
  EXPECT_EQ(FieldTextIfDefined(p.PosSatz, rtype::POSITION, 84), SCString(" "));
  // A changed dispo record of a text line (kind 8) asks nothing; of an item line it does.
  PutField(p.DispoSatz, rtype::DISPOSATZ, 22, "7");
  p.ZeilenArt = 8;
  p.BelegAbschlussPruefen(3);
  EXPECT_EQ(Meldungen(co), "");
  p.ZeilenArt = 4;
  p.BelegAbschlussPruefen(3);
  EXPECT_EQ(Meldungen(co), "Q435005");
  EXPECT_EQ(p.AbschlussVeto, 0);
  EXPECT_EQ(p.AbschlussAufruf, 0);
  // A new line, or one stored again, is not asked about.
  p.PosGespeichert = 1;
  p.BelegAbschlussPruefen(3);
  p.PosGespeichert = 0;
  p.PositionVorhanden = 0;
  p.BelegAbschlussPruefen(3);
  EXPECT_EQ(Meldungen(co), "Q435005");
}

TEST_F(Abschluss, DocumentTypeAgainstTheList) {
  struct Fall {
    long satzart;
    const char* liste;
    const char* code;
    long fehler;
  } faelle[] = {
      {rtype::AUFTRAGSKOPF, "AUGUXX", "GU", 0}, {rtype::AUFTRAGSKOPF, "AUGU", "XY", 1},
      {rtype::AUFTRAGSKOPF, "", "AU", 1},       {rtype::ANGEBOTSKOPF, "AUGUXX", "AU", 0},
      {rtype::ANGEBOTSKOPF, "AUGUXX", "GU", 1}, {rtype::ANGEBOTSKOPF, "AUGUXX", "XX", 1},
  };
  for (const auto& f : faelle) {
    SCOPED_TRACE(std::string(f.code) + " in " + f.liste);
    co.company().ClearCapture();
    SCSLSDOC& p = Bereit();
    p.KopfSatzart = f.satzart;
    OverwriteAt(p.RestKennungen, 23, "G");
    OverwriteAt(p.RestKennungen, 28, "X");
    p.KennzeichenListe = f.liste;
    p.Arbeitskennzeichen = f.code;
    p.KennzeichenListePruefen();
    EXPECT_EQ(p.KennzeichenFehler, f.fehler);
    EXPECT_EQ(Meldungen(co), f.fehler ? "F435018" : "");
    TearDown();
  }
}

TEST_F(Abschluss, IndexRecordPerSetting) {
  // Record types 480 and 481 as customer and order index (fields 1, 2 and data).
  SCSLSDOC& p = Bereit();
  recs.Rec(480, {{1, "10001"}, {2, "A"}, {3, "Gebiet Nord"}});
  // The settings: only 230-499 without 255, with a field 2, count.
  for (const char* wert : {"255", "229", "500", "abc", "481"}) {
    co.File("ini/SLSDOC.INI", std::string("[SLSDOC]\nINDDATEI38=") + wert + "\nINDDATEI41=480\n");
    rt::IniFlushCache();
    p.EinstellungenLesen();
    EXPECT_EQ(p.INDDATEI38, std::string(wert) == "481" ? 481 : 0) << wert;
    EXPECT_EQ(p.INDDATEI41, 480);
  }
  struct Fall {
    long kunde, auftrag;
    bool eintrag;
  } faelle[] = {{480, 481, true}, {0, 481, false}, {480, 0, false}};
  for (const auto& f : faelle) {
    p.INDDATEI41 = f.kunde;
    p.INDDATEI38 = f.auftrag;
    PutField(p.KopfPuffer, rtype::AUFTRAGSKOPF, 1, "4600001");
    PutField(p.KopfPuffer, rtype::AUFTRAGSKOPF, 13, "10001");
    p.IndexsatzErneuern();
    p.IndexsatzErneuern();  // replaced, not doubled
    EXPECT_EQ(recs.All(481).size(), f.eintrag ? 1u : 0u);
    if (f.eintrag) {
      EXPECT_EQ(Records::Field(481, recs.All(481)[0], 3), "Gebiet Nord");
    }
    for (const auto& s : recs.All(481)) {
      SCString satz = s.c_str();
      ULONG isn = 0;
      DbsSelect(h, 481, 0, 1, satz, isn);
      DbsDelete(h, 481, satz, isn);
    }
  }
  EXPECT_EQ(Meldungen(co), "");
}

}  // namespace

namespace {

// Completion marks on the demo company: an order with an item line and a
// text line, both of status "10".
class Abschlussmarken : public ::testing::Test {
 protected:
  erptest::TestCompany co;
  Records recs{co};
};

TEST_F(Abschlussmarken, OpenLinesMarkedAndRaisedTo25) {
  rt::CreateCompanyFromTemplate(rt::SourceRoot() / "data" / "demo", co.root());
  recs.Rec(6, {{3, "K-1"}, {13, "STK"}});
  recs.Rec(24, {{3, "K-1"}, {4, "001"}, {7, "100"}});
  recs.Rec(27, {{1, "K-1"}, {2, "001"}});
  recs.Rec(28, {{1, "K-1"}, {2, "STK"}, {3, "4.00"}});
  ASSERT_EQ(co.Run("SLSDOC", {.menu = "435"},
                   "event 106\nenter 13=\"10001\"\nevent 0 field 13\nend\nenter 19=\"R\"\nevent 0 field 19\nend\nend\n"
                   "enter 13=\"K-1\"\nevent 0 field 13\nenter 122=\"1\"\nevent 0 field 122\nend\nevent 106\nevent 110\n"),
            0);
  const std::string beleg = recs.Parameter("NK400dis")->substr(8, 7);
  long h = co.App("SLSDOC", {.menu = "435"});
  rt::ApplScope scope(h);
  SCSLSDOC p;
  p.appl = static_cast<unsigned long>(h);
  p.StandardGlobaleBinden();
  p.VbVariablenInit();
  p.VbStartKonfig();
  p.KopfSatz = p.KopfPuffer = SCString(recs.Find(rtype::AUFTRAGSKOPF, 1, {{1, beleg}})->c_str());
  // The stored item line, and a second one made a text line of kind 8 by hand.
  SCString pos = SCString(recs.Find(rtype::POSITION, 1, {{9, "K"}, {10, beleg}, {11, "10"}, {12, "0"}})->c_str());
  ULONG isn = 0;
  ASSERT_EQ(DbsSelect(h, rtype::POSITION, 0, 1, pos, isn), dbs::kOk);
  SCString text = pos;
  PutFieldRightIfDefined(text, rtype::POSITION, 11, "20");
  ULONG isnText = 0;
  ASSERT_EQ(DbsInsert(h, rtype::POSITION, text, isnText, 0), dbs::kOk);
  p.ZeilenAnzahl = 2;
  p.ZeilenTabelle(1, 2) = static_cast<long>(isn);
  p.ZeilenTabelle(1, 5) = 4;
  p.ZeilenTabelle(2, 2) = static_cast<long>(isnText);
  p.ZeilenTabelle(2, 5) = 8;
  p.BelegPositionenAbschliessen();
  auto zeile = recs.Find(rtype::POSITION, 1, {{9, "K"}, {10, beleg}, {11, "10"}, {12, "0"}});
  EXPECT_EQ(Records::Field(47, *zeile, 3), "25");
  EXPECT_EQ(Records::Field(47, *zeile, 47), "1");
  EXPECT_EQ(Records::Field(47, *zeile, 26), "1");
  auto dispo = recs.Find(rtype::DISPOSATZ, 4, {{9, "K"}, {11, beleg}, {12, "10"}, {40, "0"}});
  EXPECT_EQ(Records::Field(23, *dispo, 2), "25");
  auto t = recs.Find(rtype::POSITION, 1, {{9, "K"}, {10, beleg}, {11, "20"}, {12, "0"}});
  ASSERT_TRUE(t.has_value());
  EXPECT_EQ(Records::Field(47, *t, 3), "10");
  EXPECT_EQ(Records::Field(47, *t, 47), "1");
  // Without field 256 in the dictionary no line is marked on its own.
  EXPECT_EQ(p.PositionKennzeichnen(), 0);
}

}  // namespace

namespace {

// A new order entered by a scripted user gets its entry in the order index
// (INI INDDATEI38) with the data of the customer's entry (INDDATEI41).
TEST(Belegindex, NewOrderEntersTheIndexFile) {
  erptest::TestCompany co;
  Records recs{co};
  rt::CreateCompanyFromTemplate(rt::SourceRoot() / "data" / "demo", co.root());
  std::string ini = co.ReadFile("ini/SLSDOC.INI");
  ini.replace(ini.find("INDDATEI38=0"), 12, "INDDATEI38=481\nINDDATEI41=480");
  co.File("ini/SLSDOC.INI", ini);
  rt::IniFlushCache();
  recs.Rec(480, {{1, "10001"}, {2, "A"}, {3, "Gebiet Nord"}});
  ASSERT_EQ(co.Run("SLSDOC", {.menu = "435"},
                   "event 106\nenter 13=\"10001\"\nevent 0 field 13\nend\nenter 19=\"R\"\nevent 0 field 19\nend\nend\n"
                   "event 106\nevent 110\n"),
            0);
  const std::string beleg = recs.Parameter("NK400dis")->substr(8, 7);
  auto eintrag = recs.All(481);
  ASSERT_EQ(eintrag.size(), 1u);
  EXPECT_EQ(Records::Field(481, eintrag[0], 1), "10001");
  EXPECT_EQ(Records::Field(481, eintrag[0], 2), beleg);
  EXPECT_EQ(Records::Field(481, eintrag[0], 3), "Gebiet Nord");
}

}  // namespace
