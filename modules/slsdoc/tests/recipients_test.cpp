// Recipients of a header on the demo company: a recipient loaded with and
// without its address (the ordering customer's record untouched), missing
// recipients, the tax fields that follow the invoice or the shipping
// recipient (reported, taken over, passed on to the positions after
// Q435021), the e-mail addresses from their sources and the fields of the
// address groups.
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

class Empfaenger : public Programm {
 protected:
  void SetUp() override {
    rt::CreateCompanyFromTemplate(rt::SourceRoot() / "data" / "demo", co.root());
    rt::IniFlushCache();
    for (long satzart : {rtype::AUFTRAGSKOPF, rtype::POSITION, rtype::DISPOSATZ}) DbsDeleteAll(0, satzart);
    recs.Rec(rtype::AUFTRAGSKOPF, {{1, kBeleg}, {13, "10001"}, {52, "1"}});
    recs.Rec(rtype::POSITION, {{1, "K"}, {3, "10"}, {9, "K"}, {10, kBeleg}, {11, "10"}, {12, "0"}, {13, "W-100"}, {48, "1"}});
    // Customers with their tax codes (field 38).
    Steuer("10002", "2");
    Steuer("10003", " ");
  }
  void Steuer(const char* kunde, const char* code) {
    long a = co.App("TEST");
    SCString satz(*recs.Find(rtype::KUNDE, 1, {{3, kunde}}));
    ULONG isn = 0;
    ASSERT_EQ(DbsSelect(a, rtype::KUNDE, 1, 1, satz, isn), dbs::kOk);
    PutField(satz, rtype::KUNDE, 38, code);
    ASSERT_EQ(DbsUpdate(a, rtype::KUNDE, satz, isn, 0), dbs::kOk);
  }
  SCSLSDOC& Offen(const std::string& skript = "", bool gespeichert = true) {
    SCSLSDOC& p = Start("435", skript);
    p.VbStartKonfig();
    EXPECT_GE(p.Antwort, 0);
    p.KopfPuffer = SCString(*recs.Find(rtype::AUFTRAGSKOPF, 1, {{1, kBeleg}}));
    p.KopfSatz = p.KopfPuffer;
    p.KopfGesichert = p.KopfPuffer;
    p.KundenSatz = SCString(*recs.Find(rtype::KUNDE, 1, {{3, "10001"}}));
    p.BelegVorhanden = gespeichert ? 1 : 0;
    p.KopfDialogModus = gespeichert ? 1 : 0;
    p.FeldGesperrt = 1;
    return p;
  }
  // Address number n of customer 10001 as the records hold it.
  std::string Adressnummer(const char* n) {
    return FieldText(SCString(*recs.Find(rtype::ADRESSE, 1, {{3, "10001"}, {4, n}})), rtype::ADRESSE, 4).str();
  }
  std::string Kopf(SCSLSDOC& p, long feld) { return TrimBlanks(FieldText(p.KopfSatz, rtype::AUFTRAGSKOPF, feld)).str(); }
  std::string Meldungen() const {
    std::string k;
    for (const auto& b : Boxen()) k += (k.empty() ? "" : ",") + b.data.at("key");
    return k;
  }
};

TEST_F(Empfaenger, EmpfaengerMitUndOhneAdresse) {
  SCSLSDOC& p = Offen();
  const SCString besteller = p.KundenSatz;
  PutField(p.KopfSatz, rtype::AUFTRAGSKOPF, 31, "10001");
  PutField(p.KopfSatz, rtype::AUFTRAGSKOPF, 32, Adressnummer("1"));
  p.AdresseLaden(31, 32, 90);
  EXPECT_EQ(p.DbStatus, 0);
  EXPECT_EQ(p.Maskenpuffer.str().substr(89, 21), "Bauer Maschinenbau KG");
  EXPECT_EQ(TrimBlanks(FieldText(p.VersandAdresseSatz, rtype::ADRESSE, 11)).str(), "Bobingen");
  EXPECT_EQ(TrimBlanks(FieldText(p.VersandKundeSatz, rtype::KUNDE, 3)).str(), "10001");

  // The invoice recipient without an address: its address is built from
  // the customer record; the ordering customer's record stays.
  PutField(p.KopfSatz, rtype::AUFTRAGSKOPF, 34, "10002");
  p.AdresseLaden(34, 35, 160);
  EXPECT_EQ(p.DbStatus, 0);
  EXPECT_EQ(TrimBlanks(FieldText(p.RechnungAdresseSatz, rtype::ADRESSE, 5)).str(), "Hoffmann Anlagenbau GmbH");
  EXPECT_EQ(p.KundenSatz, besteller);

  // A missing address, a missing customer, a blank customer: status 10,
  // the display and the buffers blank.
  struct Fall {
    const char *kunde, *adresse;
  };
  for (const Fall& f : {Fall{"10001", "7"}, Fall{"99999", ""}, Fall{"", ""}}) {
    PutField(p.KopfSatz, rtype::AUFTRAGSKOPF, 31, f.kunde);
    PutField(p.KopfSatz, rtype::AUFTRAGSKOPF, 32, *f.adresse ? FitRight(f.adresse, 5) : SCString(""));
    p.AdresseLaden(31, 32, 90);
    EXPECT_EQ(p.DbStatus, 10) << f.kunde << "/" << f.adresse;
    EXPECT_EQ(p.Maskenpuffer.str().substr(89, 70), std::string(70, ' '));
    EXPECT_TRUE(IsBlank(p.VersandAdresseSatz));
  }
  EXPECT_EQ(p.KundenSatz, besteller);
}

TEST_F(Empfaenger, SteuerdatenVomRechnungsempfaenger) {
  for (bool gespeichert : {true, false}) {
    SCSLSDOC& p = Offen("", gespeichert);
    const size_t vorher = Boxen().size();
    p.AUSRECHNRMW = 1;
    PutField(p.KopfSatz, rtype::AUFTRAGSKOPF, 34, "10002");
    p.AdresseLaden(34, 0, 160);
    p.KopfAusKunde34(1);
    std::string neu;
    for (size_t i = vorher; i < Boxen().size(); ++i) neu += Boxen()[i].data.at("key");
    EXPECT_EQ(neu, gespeichert ? "M435030" : "");
    EXPECT_EQ(Kopf(p, 52), gespeichert ? "1" : "2") << "a stored document only reports";
    TearDown();
  }
}

TEST_F(Empfaenger, SteuerkennzeichenVomLieferempfaengerInDiePositionen) {
  struct Fall {
    long aendern;
    const char* antwort;
    const char* kunde;
    const char* meldungen;
    const char* kopf52;
    const char* pos48;
  };
  const Fall faelle[] = {
      {0, "", "10002", "M435033", "1", "1"},                  // only reported
      {1, "box Q435021 2\n", "10002", "Q435021", "2", "1"},   // header only
      {1, "", "10003", "M435032", "1", "1"},                  // recipient without a tax code
      {1, "box Q435021 3\n", "10002", "Q435021", "2", "1"},   // cancelled counts as no
      {1, "box Q435021 1\n", "10002", "Q435021,M435020", "2", "2"},
  };
  for (const auto& f : faelle) {
    SCSLSDOC& p = Offen(f.antwort);
    const size_t vorher = Boxen().size();
    p.AUSVERSANDMW = 1;
    p.AUSVERSANDMWAEND = f.aendern;
    PutField(p.KopfSatz, rtype::AUFTRAGSKOPF, 31, f.kunde);
    p.AdresseLaden(31, 0, 90);
    p.LieferdatenPruefen(3);
    std::string neu;
    for (size_t i = vorher; i < Boxen().size(); ++i) neu += (neu.empty() ? "" : ",") + Boxen()[i].data.at("key");
    EXPECT_EQ(neu, f.meldungen) << f.aendern << f.antwort;
    EXPECT_EQ(Kopf(p, 52), f.kopf52) << f.aendern << f.antwort;
    EXPECT_EQ(Records::Field(rtype::POSITION, *recs.Find(rtype::POSITION, 1, {{9, "K"}, {10, kBeleg}, {11, "10"}, {12, "0"}}), 48),
              f.pos48)
        << f.aendern << f.antwort;
    TearDown();
  }
}

TEST_F(Empfaenger, EmailAdressenAusIhrenQuellen) {
  SCSLSDOC& p = Offen("", false);
  PutField(p.KopfSatz, rtype::AUFTRAGSKOPF, 34, "10002");
  p.AdresseLaden(34, 0, 160);
  p.VBEMAILAB = 1;      // contact person: there is none
  p.VBEMAILVERSAND = 3; // the ordering customer
  p.VBEMAILRECH = 2;    // the invoice recipient
  p.EmailAdressenSetzen();
  EXPECT_EQ(Kopf(p, 143), "einkauf@bauer-maschinenbau.example") << "filled from the ordering customer";
  EXPECT_EQ(Kopf(p, 144), "einkauf@bauer-maschinenbau.example");
  EXPECT_EQ(Kopf(p, 145), "bestellung@hoffmann-anlagenbau.example");
  p.VBEMAIL_IMMER = 1;
  p.EmailAdressenSetzen();
  EXPECT_EQ(Kopf(p, 143), "") << "only its own source";

  // A changed invoice recipient offers its address for field 145.
  PutField(p.KopfSatz, rtype::AUFTRAGSKOPF, 145, "alt@example");
  p.EmpfKundenFeld = 34;
  p.EmailUebernahmeFragen();
  EXPECT_EQ(Meldungen(), "Q435018");
}

TEST_F(Empfaenger, FelderDerAdressgruppen) {
  SCSLSDOC& p = Offen();
  struct Fall {
    long feld;
    const char* kunde;
    const char* adresse;
    const char* meldung;
    long fortsetzung;
  };
  const Fall faelle[] = {
      {31, "10003", "", "", 5},
      {31, "99999", "", "F000152", 5},
      {32, "10001", "1", "", 5},
      {32, "10001", "7", "M435010", 37},
      {31, "", "", "", 5},
  };
  for (const auto& f : faelle) {
    const size_t vorher = Boxen().size();
    PutField(p.KopfSatz, rtype::AUFTRAGSKOPF, 31, f.kunde);
    PutField(p.KopfSatz, rtype::AUFTRAGSKOPF, 32, std::string(f.adresse) == "1" ? Adressnummer("1") : std::string(f.adresse));
    p.VorigesFeld = f.feld;
    p.KopfFeld();
    std::string neu;
    for (size_t i = vorher; i < Boxen().size(); ++i) neu += Boxen()[i].data.at("key");
    EXPECT_EQ(neu, f.meldung) << f.feld << " " << f.kunde << "/" << f.adresse;
    EXPECT_EQ(p.FortsetzungsArt, f.fortsetzung) << f.feld << " " << f.kunde << "/" << f.adresse;
  }
}

}  // namespace

namespace {

TEST_F(Empfaenger, NeueAdressnummer) {
  SCSLSDOC& p = Offen();
  auto neu = [&](const char* kunde) {
    PutField(p.KopfSatz, rtype::AUFTRAGSKOPF, 31, kunde);
    p.EmpfKundenFeld = 31;
    p.EmpfAnzeigeSpalte = 90;
    p.AdressnummerErmitteln();
    return TrimBlanks(SCString(p.Maskenpuffer.str().substr(1647, 5))).str();
  };
  EXPECT_EQ(neu("10003"), "1") << "no address yet";
  recs.Rec(rtype::ADRESSE, {{3, "10003"}, {4, "1"}});
  recs.Rec(rtype::ADRESSE, {{3, "10003"}, {4, "2"}});
  recs.Rec(rtype::ADRESSE, {{3, "10003"}, {4, "5"}});
  EXPECT_EQ(neu("10003"), "6") << "behind the highest";
  recs.Rec(rtype::ADRESSE, {{3, "10003"}, {4, "99999"}});
  EXPECT_EQ(neu("10003"), "3") << "after the last number: the first gap from 1";
  EXPECT_EQ(p.Maskenpuffer.str().substr(1599, 5), "10003");
  EXPECT_EQ(p.AdresseKeineNummer, 0);
}

}  // namespace

namespace {

TEST_F(Empfaenger, Kunde36ZeigtNameOderFehlt) {
  SCSLSDOC& p = Offen();
  auto feld36 = [&](const char* kunde) {
    PutField(p.KopfSatz, rtype::AUFTRAGSKOPF, 36, kunde);
    p.VorigesFeld = 36;
    p.KopfFeld();
    return p.Maskenpuffer.str().substr(229, 24);
  };
  EXPECT_EQ(feld36("10002"), "Hoffmann Anlagenbau GmbH");
  EXPECT_EQ(p.FortsetzungsArt, 5);
  EXPECT_EQ(feld36("99999"), std::string(24, ' '));
  EXPECT_EQ(p.FortsetzungsArt, 37);
  EXPECT_EQ(Meldungen(), "F000152");
  EXPECT_EQ(feld36(""), std::string(24, ' '));
  EXPECT_EQ(p.FortsetzungsArt, 5);
}

}  // namespace
