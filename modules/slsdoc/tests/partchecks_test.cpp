// Checks of a part typed into an item line: the same part on another item
// line (CheckDoubleArtNr warn and block), the sales block of the part's
// warehouse record with its replacement part, the customer's own parts and
// the site warning.
#include <string>

#include "fixture.h"
#include "frame/fields.h"
#include "runlib/company_setup.h"
#include "runlib/dbs.h"
#include "runlib/ini.h"
#include "runlib/paths.h"

using namespace frame::fields;
using erptest::Records;
using slsdoctest::Programm;

namespace {

constexpr const char* kBeleg = "4600001";

class Teilpruefung : public Programm {
 protected:
  void SetUp() override {
    rt::CreateCompanyFromTemplate(rt::SourceRoot() / "data" / "demo", co.root());
    rt::IniFlushCache();
    for (long satzart : {rtype::AUFTRAGSKOPF, rtype::POSITION, rtype::DISPOSATZ}) DbsDeleteAll(0, satzart);
    recs.Rec(rtype::AUFTRAGSKOPF, {{1, kBeleg}, {13, "10001"}});
    recs.Rec(rtype::POSITION, {{1, "K"}, {9, "K"}, {10, kBeleg}, {11, "10"}, {12, "0"}, {13, "W-100"}});
  }
  void Einstellungen(const std::string& zeilen) {
    std::string ini = co.ReadFile("ini/SLSDOC.INI");
    ini += "\n" + zeilen;
    co.File("ini/SLSDOC.INI", ini);
    rt::IniFlushCache();
  }
  // The program with a new line of part `teil` under position 20.
  SCSLSDOC& Zeile(const char* teil) {
    SCSLSDOC& p = Start("435");
    p.VbStartKonfig();
    p.KopfSatz = SCString(*recs.Find(rtype::AUFTRAGSKOPF, 1, {{1, kBeleg}}));
    p.KopfGesichert = p.KopfSatz;
    p.PosSatz = BlankRecord(rtype::POSITION);
    PutFieldByFormatIfDefined(p.PosSatz, rtype::POSITION, 11, "20");
    PutFieldByFormatIfDefined(p.PosSatz, rtype::POSITION, 12, "0");
    PutField(p.PosSatz, rtype::POSITION, 13, teil);
    p.TeilSatz = SCString(*recs.Find(rtype::TEILESTAMM, 1, {{3, teil}}));
    p.KundenSatz = SCString(*recs.Find(rtype::KUNDE, 1, {{3, "10001"}}));
    p.Teil27Satz = BlankRecord(rtype::TEILEDISPO);
    p.ZeilenArt = 4;
    co.company().ClearCapture();
    return p;
  }
  std::string Meldungen() const {
    std::string k;
    for (const auto& b : Boxen()) k += (k.empty() ? "" : ",") + b.data.at("key");
    return k;
  }
};

TEST_F(Teilpruefung, GleichesTeilInEinerAnderenPosition) {
  struct Fall {
    const char* name;
    const char* einstellung;
    const char* teil;
    const char* posnr;
    long ergebnis;
    const char* meldung;
  };
  const Fall faelle[] = {
      {"check off", "", "W-100", "20", 1, ""},
      {"warn", "CheckDoubleArtNr=1\n", "W-100", "20", 1, "F435733"},
      {"block", "CheckDoubleArtNr=2\n", "W-100", "20", 0, "F435733"},
      {"block, the line itself", "CheckDoubleArtNr=2\n", "W-100", "10", 1, ""},
      {"block, another part", "CheckDoubleArtNr=2\n", "A-100", "20", 1, ""},
  };
  const std::string ini = co.ReadFile("ini/SLSDOC.INI");
  for (const auto& f : faelle) {
    SCOPED_TRACE(f.name);
    co.File("ini/SLSDOC.INI", ini);
    rt::IniFlushCache();
    if (*f.einstellung) Einstellungen(std::string("[SLSDOC]\n") + f.einstellung);
    SCSLSDOC& p = Zeile(f.teil);
    PutFieldByFormatIfDefined(p.PosSatz, rtype::POSITION, 11, f.posnr);
    EXPECT_EQ(p.DoppelteTeilenummerPruefen(), f.ergebnis);
    EXPECT_EQ(Meldungen(), f.meldung);
    TearDown();
  }
}

TEST_F(Teilpruefung, SperreEigeneTeileUndStandort) {
  Einstellungen("[AUF]\nSperrV3=1\nSperrV4=2\n");
  {
    // Block code 3 with replacement: the successor part comes into the line.
    SCSLSDOC& p = Zeile("W-100");
    PutField(p.Teil27Satz, rtype::TEILEDISPO, 101, "3");
    PutField(p.TeilSatz, rtype::TEILESTAMM, 108, "A-100");
    EXPECT_EQ(p.TeilSperrenPruefen(), 1);
    EXPECT_EQ(Meldungen(), "MSPV003");
    EXPECT_EQ(Records::Field(rtype::POSITION, p.PosSatz.str(), 13), "A-100");
    EXPECT_EQ(p.IsnTeil, 0);
    // Block code 4 only shows its message.
    PutField(p.Teil27Satz, rtype::TEILEDISPO, 101, "4");
    co.company().ClearCapture();
    EXPECT_EQ(p.TeilSperrenPruefen(), 0);
    EXPECT_EQ(Meldungen(), "MSPV004");
    TearDown();
  }
  {
    // Program switch 18: a part of another customer is refused.
    SCSLSDOC& p = Zeile("W-100");
    p.BelegSchalter(18) = 1;
    EXPECT_EQ(p.TeilSperrenPruefen(), 2);
    EXPECT_EQ(Meldungen(), "F435049");
    EXPECT_EQ(Records::Field(rtype::POSITION, p.PosSatz.str(), 13), "");
    TearDown();
  }
  // The site warning: a part without site mark "1".
  Einstellungen("[SLSDOC]\nWARNVKTEIL=Y\n");
  {
    SCSLSDOC& p = Zeile("W-100");
    EXPECT_EQ(p.TeilSperrenPruefen(), 0);
    EXPECT_EQ(Meldungen(), "M435025");
    PutField(p.TeilSatz, rtype::TEILESTAMM, 52, "1");
    co.company().ClearCapture();
    EXPECT_EQ(p.TeilSperrenPruefen(), 0);
    EXPECT_EQ(Meldungen(), "");
  }
}

}  // namespace

namespace {

// ---- Text lines of a new document (TEXTGENIDK "KOP,FU1" in the demo) ----

TEST_F(Teilpruefung, TextzeilenDesNeuenBelegsAusDenKundentexten) {
  DbsDeleteAll(0, rtype::POSITION);
  // The customer has a text of kind "FU1" only.
  {
    SCString text = BlankRecord(rtype::TEXTE);
    PutField(text, rtype::TEXTE, 1, "FU1");
    PutField(text, rtype::TEXTE, 2, "10001");
    PutField(text, rtype::TEXTE, 10, "000001");
    PutField(text, rtype::TEXTE, 11, "Lieferung frei Haus");
    PutField(text, rtype::TEXTE, 12, "1000");
    recs.Raw(rtype::TEXTE, text.str());
  }
  SCSLSDOC& p = Zeile("W-100");
  // An order ("KN") with its mask table.
  PutField(p.KopfSatz, rtype::AUFTRAGSKOPF, 6, "KN");
  p.AusliefernVorbelegen();
  p.KopfPuffer = p.KopfSatz;
  p.BelegVorhanden = 0;
  p.PosNrErste = 10;
  p.Nummernschritt = 10;
  // Text lines are allowed in status class 1 of the document kind.
  p.ZeilentypTabelle[5][1] = 1;
  p.ZeilentypTabelle[5][2] = 7;
  p.TextzeilenNeuerBeleg();
  EXPECT_EQ(p.Antwort, 0);
  EXPECT_EQ(p.BelegVorhanden, 1) << "a line was stored";
  // One text line, numbered as the first position of the document.
  const auto zeilen = recs.All(rtype::POSITION);
  ASSERT_EQ(zeilen.size(), 1u);
  EXPECT_EQ(Records::Field(rtype::POSITION, zeilen[0], 11), "10");
  EXPECT_EQ(Records::Field(rtype::POSITION, zeilen[0], 10), kBeleg);
  EXPECT_EQ(Records::Field(rtype::POSITION, zeilen[0], 40), "IND");
  EXPECT_EQ(Records::Field(rtype::POSITION, zeilen[0], 42), "1000");
  // The customer's text became the line's individual text.
  bool ind = false;
  for (const auto& r : recs.All(rtype::TEXTE))
    ind = ind || (Records::Field(rtype::TEXTE, r, 1) == "IND" && Records::Field(rtype::TEXTE, r, 11) == "Lieferung frei Haus");
  EXPECT_TRUE(ind);
  // Without a customer text nothing is created.
  DbsDeleteAll(0, rtype::POSITION);
  DbsDeleteAll(0, rtype::TEXTE);
  p.BelegVorhanden = 0;
  p.TextzeilenNeuerBeleg();
  EXPECT_EQ(p.BelegVorhanden, 0);
  EXPECT_EQ(recs.Count(rtype::POSITION), 0);
}

}  // namespace

namespace {

// ---- The place of a new line under its head line ----

TEST_F(Teilpruefung, NeueZeileUnterIhrerHauptzeile) {
  // Position 10 is an item line; position 20 a text line; 40 a completed
  // item line.
  recs.Rec(rtype::POSITION, {{1, "T"}, {9, "K"}, {10, kBeleg}, {11, "20"}, {12, "0"}});
  recs.Rec(rtype::POSITION, {{1, "K"}, {2, "E"}, {9, "K"}, {10, kBeleg}, {11, "40"}, {12, "0"}, {13, "W-100"}});
  struct Fall {
    const char* name;
    long art;
    const char* nummer;
    long ergebnis;
    const char* meldung;  // prepared (1) or shown (8)
  };
  const Fall faelle[] = {
      {"item line without number", 4, "0", 1, "F000027"},
      {"item line on a used number", 4, "10", 1, "F435016"},
      {"item line on a free number", 4, "30", 7, ""},
      {"S-line without head line", 5, "30", 8, "F435015"},
      {"S-line under an item line", 5, "10", 5, ""},
      {"Z-line under an item line", 7, "10", 7, ""},
      {"Z-line under a text line", 7, "20", 8, "F435015"},
      {"percentage line on a used number", 9, "10", 1, "F435016"},
      {"freight line under an item line", 10, "10", 7, ""},
      {"freight line under a text line", 10, "20", 1, "F435016"},
      {"S-line under a completed item line", 5, "40", 1, "F435032"},
  };
  for (const auto& f : faelle) {
    SCOPED_TRACE(f.name);
    SCSLSDOC& p = Zeile("W-100");
    PutField(p.KopfSatz, rtype::AUFTRAGSKOPF, 6, "KN");
    p.AusliefernVorbelegen();
    p.KopfPuffer = p.KopfSatz;
    p.ZeilenArt = f.art;
    p.MaskenArt = f.art;
    p.Interaktion.sMeldung = "";
    PutField(p.PosSatz, rtype::POSITION, 9, "K");
    PutField(p.PosSatz, rtype::POSITION, 10, kBeleg);
    PutFieldByFormatIfDefined(p.PosSatz, rtype::POSITION, 11, f.nummer);
    co.company().ClearCapture();
    EXPECT_EQ(p.NeueZeileZuordnen(), f.ergebnis);
    const std::string gezeigt = Meldungen();
    EXPECT_EQ(f.ergebnis == 1 ? std::string(p.Interaktion.sMeldung.str()) : gezeigt, f.meldung);
    if (f.ergebnis == 7 && std::string(f.nummer) == "10") {
      EXPECT_GT(Records::Number(rtype::POSITION, p.PosSatz.str(), 12), 0) << "a sub-position under the head line";
    }
    TearDown();
  }
}

}  // namespace
