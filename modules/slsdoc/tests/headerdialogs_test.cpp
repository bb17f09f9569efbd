// Header text fields and the two header side dialogs on a stored order of
// the demo company: a shared text shown with its first line and flags, a
// cleared internal text, a missing text, "00000" starting the text dialog,
// a flag that is not allowed stored under the document's own key, and the
// checks of the closing header dialog.
#include <string>
#include <utility>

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

class Kopfdialoge : public Programm {
 protected:
  void SetUp() override {
    rt::CreateCompanyFromTemplate(rt::SourceRoot() / "data" / "demo", co.root());
    rt::IniFlushCache();
    for (long satzart : {rtype::AUFTRAGSKOPF, rtype::POSITION, rtype::DISPOSATZ}) DbsDeleteAll(0, satzart);
    recs.Rec(rtype::AUFTRAGSKOPF, {{1, kBeleg}, {13, "10001"}, {43, "00012"}, {48, "D"}});
    // A shared text as the text service stores it (its key fields blank
    // where unused).
    SCString text = BlankRecord(rtype::TEXTE);
    for (auto [feld, wert] : {std::pair<long, const char*>{1, "KOP"}, {3, "00012"}, {9, "D"}, {10, "000001"},
                              {11, "Lieferung frei Haus"}, {12, "XY  "}})
      PutField(text, rtype::TEXTE, feld, wert);
    recs.Raw(rtype::TEXTE, text.str());
  }
  SCSLSDOC& Offen() {
    SCSLSDOC& p = Start("435");
    p.VbStartKonfig();
    EXPECT_GE(p.Antwort, 0);
    p.KopfPuffer = SCString(*recs.Find(rtype::AUFTRAGSKOPF, 1, {{1, kBeleg}}));
    p.KopfSatz = p.KopfPuffer;
    p.KopfGesichert = p.KopfPuffer;
    p.BelegVorhanden = 1;
    p.KopfDialogModus = 1;
    p.FeldGesperrt = 1;
    p.ZeilenArt = 1;
    p.ProgrammModus = 2;
    p.GV_mostpp = 2;
    return p;
  }
  long Feld(SCSLSDOC& p, long feld, long kopfFeld, const std::string& wert) {
    if (kopfFeld > 0) PutField(p.KopfSatz, rtype::AUFTRAGSKOPF, kopfFeld, wert);
    p.VorigesFeld = feld;
    return p.KopfFeld();
  }
  std::string Meldungen() const {
    std::string k;
    for (const auto& b : Boxen()) k += (k.empty() ? "" : ",") + b.data.at("key");
    return k;
  }
};

TEST_F(Kopfdialoge, TextfeldZeigtZeileUndKennzeichen) {
  SCSLSDOC& p = Offen();
  Feld(p, 43, 43, "00012");
  EXPECT_EQ(p.Maskenpuffer.str().substr(329, 19), "Lieferung frei Haus");
  EXPECT_EQ(p.Maskenpuffer.str().substr(1901, 4), "XY  ");
  EXPECT_EQ(p.FortsetzungsArt, 5);
  EXPECT_EQ(p.FeldNr, 2);
  EXPECT_EQ(Meldungen(), "");

  // A number without a text, and the internal text cleared.
  Feld(p, 43, 43, "00099");
  EXPECT_EQ(Meldungen(), "F435010");
  EXPECT_EQ(p.FortsetzungsArt, 37);
  EXPECT_EQ(p.Maskenpuffer.str().substr(329, 19), std::string(19, ' '));
  p.InternerText = "alt";
  Feld(p, 47, 47, "");
  EXPECT_EQ(p.InternerText.str(), std::string(3000, ' '));
}

TEST_F(Kopfdialoge, NullenStartenDenTextdialog) {
  SCSLSDOC& p = Offen();
  EXPECT_EQ(Feld(p, 43, 43, "00000"), SCSLSDOC::sRueckkehr);
  EXPECT_EQ(p.ProgrammModus, 9);
  EXPECT_EQ(p.GV_mostpp.Get(), 52);
  // The script has run out: the dialog is completed and closed again.
  EXPECT_EQ(p.SeitendialogRueckkehr(p.DbStatus), SCSLSDOC::sWeiter);
  EXPECT_EQ(p.ProgrammModus, 2);
  EXPECT_EQ(p.GV_mostpp.Get(), 2);
  // "00000" over a stored "00000" without a text is a missing text.
  p.FeldGesperrt = 1;
  PutField(p.KopfPuffer, rtype::AUFTRAGSKOPF, 43, "00000");
  Feld(p, 43, 43, "00000");
  EXPECT_EQ(Meldungen(), "F435010");
}

TEST_F(Kopfdialoge, KennzeichenWerdenAlsEigenerTextGespeichert) {
  SCSLSDOC& p = Offen();
  Feld(p, 43, 43, "00012");
  const std::string erlaubt = p.RestKennungen.str().substr(9, 1);
  OverwriteAt(p.Maskenpuffer, 1902, erlaubt == "?" ? "!" : "?");
  Feld(p, 104, 0, "");
  EXPECT_EQ(Meldungen(), "F000154");
  EXPECT_EQ(TrimBlanks(FieldText(p.KopfSatz, rtype::AUFTRAGSKOPF, 43)).str(), "00000");
  // The document's own text: key IND, kind letter, number, kind, field 48.
  SCString satz = BlankRecord(rtype::TEXTE);
  for (auto [feld, wert] : {std::pair<long, const char*>{1, "IND"}, {5, "K"}, {6, kBeleg}, {8, "KOP"}, {9, "D"}})
    PutField(satz, rtype::TEXTE, feld, wert);
  const size_t laenge = static_cast<size_t>(DDp(rtype::TEXTE, 10) - 1);
  const std::string schluessel = satz.str().substr(0, laenge);
  ULONG isn = 0;
  const ULONG st = DbsSelect(co.App("TEST"), rtype::TEXTE, 0, 1, satz, isn);
  ASSERT_TRUE(st == dbs::kOk || st == dbs::kNextDelivered);
  ASSERT_EQ(satz.str().substr(0, laenge), schluessel) << "the document's own text";
  EXPECT_EQ(TrimBlanks(FieldText(satz, rtype::TEXTE, 11)).str(), "Lieferung frei Haus");
  EXPECT_EQ(FieldText(satz, rtype::TEXTE, 12).str(), " Y  ");
}

TEST_F(Kopfdialoge, AbschlussdialogPrueftSchalterGegenBetraege) {
  SCSLSDOC& p = Offen();
  struct Fall {
    const char *s100, *s104, *s105, *b91, *b92;
    const char* meldung;  // "" closes
    long zurueck;         // the switch set back to "0"
  };
  const Fall faelle[] = {
      {"1", "0", "0", "0", "5", "F435073", 100},  // 100 with an amount in 92
      {"1", "0", "0", "5", "0", "F435073", 100},  // 100 with 91 and without 104
      {"1", "1", "0", "5", "0", "", 0},           // 104 allows 91
      {"0", "1", "0", "0", "0", "F435074", 104},
      {"0", "0", "1", "0", "0", "F435074", 105},
  };
  for (const auto& f : faelle) {
    const size_t vorher = Boxen().size();
    for (auto [feld, wert] : {std::pair<long, const char*>{100, f.s100}, {104, f.s104}, {105, f.s105}, {91, f.b91}, {92, f.b92}})
      PutField(p.KopfSatz, rtype::AUFTRAGSKOPF, feld, wert);
    p.KopfPuffer = p.KopfSatz;  // nothing to write back
    p.ProgrammModus = 2;
    p.GV_mostpp = 2;
    EXPECT_EQ(p.AbschlussDialogAufrufen(), SCSLSDOC::sRueckkehr);
    EXPECT_EQ(p.ProgrammModus, 10);
    EXPECT_EQ(p.GV_mostpp.Get(), 54);
    const long schritt = p.AbschlussDialogFertig();
    std::string neu;
    for (size_t i = vorher; i < Boxen().size(); ++i) neu += Boxen()[i].data.at("key");
    EXPECT_EQ(neu, f.meldung) << f.s100 << f.s104 << f.s105;
    if (*f.meldung) {
      EXPECT_EQ(FieldText(p.KopfSatz, rtype::AUFTRAGSKOPF, f.zurueck), "0");
      EXPECT_EQ(p.ProgrammModus, 10) << "the dialog stays open";
    } else {
      EXPECT_EQ(schritt, SCSLSDOC::sWeiter);
      EXPECT_EQ(p.ProgrammModus, 2) << "back in the header mask";
      EXPECT_EQ(p.GV_mostpp.Get(), 2);
    }
  }
}

}  // namespace
