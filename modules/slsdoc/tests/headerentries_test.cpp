// Further header fields on a stored order of the demo company: the unique
// reference (14), the representatives (67, 86), the tax code carried into
// the positions (52), currency and its switches (49, 101, 102), payment
// kind and date (58, 60), the other document of the customer (138) and the
// warehouse code (124).
#include <string>

#include "fixture.h"
#include "frame/fields.h"
#include "runlib/company_setup.h"
#include "runlib/dbs.h"
#include "runlib/gui.h"
#include "runlib/ini.h"
#include "runlib/paths.h"

using namespace frame::fields;
using erptest::Records;
using slsdoctest::Programm;

namespace {

constexpr const char* kBeleg = "4600001";

class Kopffelder : public Programm {
 protected:
  void SetUp() override {
    rt::CreateCompanyFromTemplate(rt::SourceRoot() / "data" / "demo", co.root());
    rt::IniFlushCache();
    for (long satzart : {rtype::AUFTRAGSKOPF, rtype::POSITION, rtype::DISPOSATZ, rtype::ZUORDNUNG, rtype::DISPOINDEX})
      DbsDeleteAll(0, satzart);
    recs.Rec(rtype::AUFTRAGSKOPF, {{1, kBeleg}, {13, "10001"}, {14, "REF-1"}, {28, "20270110"}, {52, "1"}});
    recs.Rec(rtype::POSITION, {{1, "K"}, {3, "10"}, {9, "K"}, {10, kBeleg}, {11, "10"}, {12, "0"}, {13, "W-100"}, {48, "1"}});
  }
  // The program with the stored order open in the header.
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
  long Feld(SCSLSDOC& p, long feld, long kopfFeld, const std::string& wert) {
    if (kopfFeld > 0) PutField(p.KopfSatz, rtype::AUFTRAGSKOPF, kopfFeld, wert);
    p.VorigesFeld = feld;
    return p.KopfFeld();
  }
  std::string Kopf(SCSLSDOC& p, long feld) { return FieldText(p.KopfSatz, rtype::AUFTRAGSKOPF, feld).str(); }
  std::string Meldungen() const {
    std::string k;
    for (const auto& b : Boxen()) k += (k.empty() ? "" : ",") + b.data.at("key");
    return k;
  }
};

TEST_F(Kopffelder, ReferenzNurEinmalJeKundeOderUeberall) {
  recs.Rec(rtype::AUFTRAGSKOPF, {{1, "4600002"}, {13, "10002"}, {14, "REF-2"}});
  recs.Rec(rtype::AUFTRAGSKOPF, {{1, "4600003"}, {13, "10001"}, {14, "REF-3"}});
  struct Fall {
    long checksb;
    const char* referenz;
    long fortsetzung;  // 33 refused, 1 next field
  };
  const Fall faelle[] = {
      {0, "REF-2", 1},   // no check
      {1, "REF-2", 33},  // used by another customer's document
      {2, "REF-2", 1},   // only documents of the same customer count
      {2, "REF-3", 33},
      {1, "REF-1", 1},   // the document itself never counts
      {1, "NEU", 1},
  };
  SCSLSDOC& p = Offen();
  for (const auto& f : faelle) {
    p.CHECKSB = f.checksb;
    Feld(p, 14, 14, f.referenz);
    EXPECT_EQ(p.FortsetzungsArt, f.fortsetzung) << f.checksb << " " << f.referenz;
  }
  EXPECT_EQ(Meldungen(), "F435042,F435042");
  EXPECT_EQ(Kopf(p, 1), kBeleg) << "the open header stays as it was";
}

TEST_F(Kopffelder, VertreterNachArt) {
  recs.Rec(rtype::KUNDE, {{3, "V1"}, {8, "V"}});
  recs.Rec(rtype::KUNDE, {{3, "T1"}, {8, "T"}});
  recs.Rec(rtype::KUNDE, {{3, "X1"}, {8, "X"}});
  struct Fall {
    long feld;
    const char* nummer;
    long lagerVertreter;
    const char* meldung;  // "" accepted
  };
  const Fall faelle[] = {
      {67, "V1", 0, ""},        {67, "T1", 0, "F435011"}, {67, "T1", 1, ""},
      {67, "X1", 1, "F435070"}, {86, "T1", 1, "F435011"}, {67, "FEHLT", 0, "F000156"},
  };
  SCSLSDOC& p = Offen();
  for (const auto& f : faelle) {
    const size_t vorher = Boxen().size();
    p.VbLagerVertr = f.lagerVertreter;
    p.KopfSatz = p.KopfPuffer;
    Feld(p, f.feld, f.feld, f.nummer);
    std::string neu;
    for (size_t i = vorher; i < Boxen().size(); ++i) neu += Boxen()[i].data.at("key");
    EXPECT_EQ(neu, f.meldung) << f.feld << " " << f.nummer;
    EXPECT_EQ(p.FortsetzungsArt, *f.meldung ? 37 : 5) << f.feld << " " << f.nummer;
  }
}

TEST_F(Kopffelder, VertreterEntferntLeertSeineNummer) {
  recs.Rec(rtype::KUNDE, {{3, "V1"}, {8, "V"}});
  SCSLSDOC& p = Offen("box Q435007 2\n");
  PutField(p.KopfPuffer, rtype::AUFTRAGSKOPF, 67, "V1");
  PutField(p.KopfSatz, rtype::AUFTRAGSKOPF, 68, "123456");
  OverwriteAt(p.RestKennungen, 113, "2");
  Feld(p, 67, 67, "");
  EXPECT_EQ(Kopf(p, 68), "      ");
  EXPECT_EQ(Meldungen(), "Q435007") << "the change is offered to the positions";
}

TEST_F(Kopffelder, SteuerkennzeichenInDiePositionen) {
  SCSLSDOC& p = Offen("box Q435007 1\n");
  EXPECT_EQ(Feld(p, 52, 52, " "), SCSLSDOC::sWeiter);
  EXPECT_EQ(p.FortsetzungsArt, 33);
  EXPECT_EQ(Meldungen(), "F000199");
  Feld(p, 52, 52, "2");
  EXPECT_EQ(Meldungen(), "F000199,Q435007,M435020");
  EXPECT_EQ(Records::Field(rtype::POSITION, *recs.Find(rtype::POSITION, 1, {{9, "K"}, {10, kBeleg}, {11, "10"}, {12, "0"}}), 48),
            "2");
}

TEST_F(Kopffelder, WaehrungUndSchalter) {
  SCSLSDOC& p = Offen();
  const std::string ja = p.JaZeichen.str().substr(0, 1), nein = p.NeinZeichen.str().substr(0, 1);
  // The home currency forces switch 50 off.
  const std::string haus = p.RestKennungen.str().substr(32, 3);
  PutField(p.KopfSatz, rtype::AUFTRAGSKOPF, 50, "1");
  Feld(p, 49, 49, haus);
  EXPECT_EQ(Kopf(p, 50), "0");
  EXPECT_EQ(p.Maskenpuffer.str().substr(66, 1), nein);
  // Switch 72 may only be set for the document type of character 29.
  OverwriteAt(p.Maskenpuffer, 68, ja);
  Feld(p, 102, 0, "");
  EXPECT_EQ(Kopf(p, 72), "0");
  EXPECT_EQ(p.Maskenpuffer.str().substr(67, 1), nein);
  OverwriteAt(p.Maskenpuffer, 67, ja);
  Feld(p, 101, 0, "");
  EXPECT_EQ(Kopf(p, 50), "1");
  OverwriteAt(p.Maskenpuffer, 67, "?");
  Feld(p, 101, 0, "");
  EXPECT_EQ(p.FortsetzungsArt, 33);
  EXPECT_EQ(Meldungen(), "F000046");
}

TEST_F(Kopffelder, ZahlungsartUndDatum) {
  SCSLSDOC& p = Offen();
  struct Fall {
    const char* art;
    const char* art58;  // field 58 afterwards
    const char* datum;  // fields 59 + 60 afterwards
    long fortsetzung, feld;
  };
  const Fall faelle[] = {{"1", "1", "99999999", 5, 2}, {"2", "2", "99999999", 5, 3}, {"7", "0", "        ", 5, 1}};
  for (const auto& f : faelle) {
    PutField(p.KopfSatz, rtype::AUFTRAGSKOPF, 59, "");
    PutField(p.KopfSatz, rtype::AUFTRAGSKOPF, 60, "");
    Feld(p, 58, 58, f.art);
    EXPECT_EQ(Kopf(p, 58), f.art58) << f.art;
    EXPECT_EQ(Kopf(p, 59) + Kopf(p, 60), f.datum) << f.art;
    EXPECT_EQ(p.FortsetzungsArt, f.fortsetzung) << f.art;
    EXPECT_EQ(p.FeldNr, f.feld) << f.art;
  }
  Feld(p, 60, 60, "271345");
  EXPECT_EQ(p.FortsetzungsArt, 33) << "a date that does not parse";
  EXPECT_EQ(Meldungen(), "F000015");
  Feld(p, 60, 60, "270301");
  EXPECT_EQ(Kopf(p, 59), "20");
}

TEST_F(Kopffelder, AndererBelegDesKunden) {
  recs.Rec(rtype::AUFTRAGSKOPF, {{1, "4600002"}, {13, "10001"}});
  recs.Rec(rtype::AUFTRAGSKOPF, {{1, "4600003"}, {13, "10002"}});
  SCSLSDOC& p = Offen();
  Feld(p, 138, 138, kBeleg);
  EXPECT_EQ(p.FortsetzungsArt, 37);
  Feld(p, 138, 138, "4600002");
  Feld(p, 138, 138, "4600003");
  EXPECT_EQ(Meldungen(), "F435084,M435034") << "another customer's document is not found";
  EXPECT_EQ(Kopf(p, 1), kBeleg);
}

TEST_F(Kopffelder, LagerAbgeschlossenerBelegFragtNicht) {
  SCSLSDOC& p = Offen();
  PutField(p.KopfSatz, rtype::AUFTRAGSKOPF, 3, "40");
  Feld(p, 124, 124, "002");
  EXPECT_EQ(Meldungen(), "");
  EXPECT_EQ(p.FortsetzungsArt, 5);
}

}  // namespace

namespace {

TEST_F(Kopffelder, KundeOeffnetSeinenLetztenBeleg) {
  recs.Rec(rtype::AUFTRAGSKOPF, {{1, "4600005"}, {13, "10001"}});
  recs.Rec(rtype::AUFTRAGSKOPF, {{1, "4600003"}, {13, "10002"}});
  recs.Rec(rtype::KUNDE, {{3, "99999"}, {4, "Letzter Kunde"}});
  recs.Rec(rtype::AUFTRAGSKOPF, {{1, "4600007"}, {13, "99999"}});
  struct Fall {
    const char* kunde;
    const char* beleg;    // opened document, "" none
    const char* meldung;
  };
  const Fall faelle[] = {
      {"10001", "4600005", ""},
      {"99999", "4600007", ""},  // the last customer of the index
      {"10003", "", "M435001"},
      {"77777", "", "F000152"},
  };
  for (const auto& f : faelle) {
    SCSLSDOC& p = Start("435");
    p.VbStartKonfig();
    p.BelegVorhanden = 1;
    p.KopfDialogModus = 1;
    p.FeldGesperrt = 1;
    p.KopfSatz = BlankRecord(rtype::AUFTRAGSKOPF);
    const size_t vorher = Boxen().size();
    Feld(p, 13, 13, f.kunde);
    std::string neu;
    for (size_t i = vorher; i < Boxen().size(); ++i) neu += Boxen()[i].data.at("key");
    EXPECT_EQ(neu, f.meldung) << f.kunde;
    if (*f.beleg) {
      EXPECT_EQ(Kopf(p, 1), f.beleg) << f.kunde;
      EXPECT_NE(p.IsnKopf, 0) << f.kunde;
      EXPECT_EQ(p.FortsetzungsArt, 5) << f.kunde;
    } else {
      EXPECT_EQ(p.IsnKopf, 0) << f.kunde;
    }
    TearDown();
  }
}

}  // namespace

namespace {

TEST_F(Kopffelder, KopfmakroSetztFelderPaarweise) {
  std::string ini = co.ReadFile("ini/SLSDOC.INI");
  auto pos = ini.find("[SLSDOC]\n");
  ASSERT_NE(pos, std::string::npos);
  ini.insert(pos + 9, "VBKOPF=19,\"ABC\",45,X,46,\"Y\",98,\"\",0,Z,99,nie\n");
  co.File("ini/SLSDOC.INI", ini);
  rt::IniFlushCache();
  SCSLSDOC& p = Offen();
  PutField(p.KopfSatz, rtype::AUFTRAGSKOPF, 99, "alt");
  p.KopfMakroAnwenden("VBKOPF");
  EXPECT_EQ(TrimBlanks(FieldText(p.KopfSatz, rtype::AUFTRAGSKOPF, 19)).str(), "ABC");
  EXPECT_EQ(TrimBlanks(FieldText(p.KopfSatz, rtype::AUFTRAGSKOPF, 45)).str(), "X");
  EXPECT_EQ(TrimBlanks(FieldText(p.KopfSatz, rtype::AUFTRAGSKOPF, 46)).str(), "Y") << "a quoted letter loses its quotes";
  EXPECT_EQ(TrimBlanks(FieldText(p.KopfSatz, rtype::AUFTRAGSKOPF, 98)).str(), "\"\"") << "an empty quoted value keeps them";
  EXPECT_EQ(TrimBlanks(FieldText(p.KopfSatz, rtype::AUFTRAGSKOPF, 99)).str(), "alt") << "the pairs end at field 0";
}

}  // namespace

namespace {

// The position pick list of a call-off order: its positions of line kind
// letter 3 with part, quantity, unit and status; a number above the
// maximum is replaced by it (F435085).
TEST_F(Kopffelder, PositionsauswahlListeUndHoechstwert) {
  recs.Rec(rtype::POSITION, {{1, "G"}, {2, " "}, {3, "10"}, {9, "K"}, {10, kBeleg}, {11, "20"}, {12, "0"}, {13, "A-100"}});
  recs.Rec(rtype::POSITION, {{1, "G"}, {3, "20"}, {9, "K"}, {10, kBeleg}, {11, "30"}, {12, "0"}, {13, "A-200"}});
  recs.Rec(rtype::DISPOSATZ, {{9, "K"}, {11, kBeleg}, {12, "20"}, {17, "10001"}, {40, "0"}, {22, "4"}, {33, "STK"}});
  SCSLSDOC& p = Offen("event 10\nenter 9003=\"400\"\nevent 0 field 9003\nend\n");
  p.Belegart = p.RestKennungen.str().substr(21, 1) + " ";
  p.GV_mostpp = 4;
  EXPECT_EQ(p.PositionAuswahlListe(), 0);
  EXPECT_EQ(GuiScrollQueryItemCount(p.appl, "SLSDOC_203_LBGZ"), 2) << "the item line of kind K is not listed";
  SCString zeile;
  GuiScrollQueryItem(p.appl, "SLSDOC_203_LBGZ", zeile, 0, -1);
  EXPECT_NE(zeile.str().find("A-100"), std::string::npos) << zeile.str();
  EXPECT_NE(zeile.str().find("STK"), std::string::npos) << zeile.str();
  GuiScrollQueryItem(p.appl, "SLSDOC_203_LBGZ", zeile, 1, 2);
  EXPECT_TRUE(IsBlank(zeile)) << "a position without dispo record";
  EXPECT_EQ(Meldungen(), "F435085");
  EXPECT_EQ(p.ANZPOS, p.ANZPOSStart);
  EXPECT_EQ(p.PositionsFeldNr, p.ANZPOSStart * 100 + 1079);
  EXPECT_EQ(p.GV_mostpp.Get(), 4);
}

}  // namespace

namespace {

TEST_F(Kopffelder, Datum173UngueltigBleibtAlt) {
  SCSLSDOC& p = Offen("box Q435007 2\n");
  PutField(p.KopfPuffer, rtype::AUFTRAGSKOPF, 10, "20270101");
  PutField(p.KopfSatz, rtype::AUFTRAGSKOPF, 10, "20270101");
  PutField(p.KopfPuffer, rtype::AUFTRAGSKOPF, 173, "20270115");
  Feld(p, 173, 173, "20271345");
  EXPECT_EQ(p.FortsetzungsArt, 33);
  EXPECT_EQ(Kopf(p, 173), "20270115");
  EXPECT_EQ(Meldungen(), "F000015");
  Feld(p, 173, 173, "20270120");
  EXPECT_EQ(Meldungen(), "F000015,Q435007") << "a valid date is offered to the positions";
}

}  // namespace

namespace {

TEST_F(Kopffelder, ZahlungsbedingungAusSatz101) {
  recs.Rec(rtype::ZAHLBED, {{1, "Z30"}, {2, "30 Tage netto"}, {7, "2"}, {8, "30"}});
  SCSLSDOC& p = Offen();
  p.ZAHAUS101 = 1;
  PutField(p.KopfSatz, rtype::AUFTRAGSKOPF, 54, "14");
  Feld(p, 88, 88, "Z30");
  EXPECT_EQ(Kopf(p, 58), "2") << "payment kind";
  EXPECT_DOUBLE_EQ(FieldNumber(p.KopfSatz, rtype::AUFTRAGSKOPF, 61), 0) << "kind 2: the value is cleared";
  EXPECT_EQ(TrimBlanks(FieldText(p.KopfSatz, rtype::AUFTRAGSKOPF, 54)).str(), "14") << "no text into a number";
  EXPECT_EQ(p.FeldNr, 3);
  Feld(p, 88, 88, "XXX");
  EXPECT_EQ(Meldungen(), "F000237");
}

}  // namespace

namespace {

// ---- Checks of an opened or entered header ----

TEST_F(Kopffelder, StandortrechtBeimOeffnen) {
  std::string ini = co.ReadFile("ini/ERP.INI");
  co.File("ini/ERP.INI", ini + "\n[STANDORT]\nPRUEFRECHT435=Y\n\n[DENY]\nStandort=S1\n");
  rt::IniFlushCache();
  recs.Rec(rtype::AUFTRAGSKOPF, {{1, "4600002"}, {13, "10001"}, {171, "S1"}});
  recs.Rec(rtype::AUFTRAGSKOPF, {{1, "4600003"}, {13, "10001"}, {171, "S2"}});
  SCSLSDOC& p = Offen();
  p.IsnKopf = 0;
  Feld(p, 1, 1, "4600002");
  EXPECT_EQ(p.FortsetzungsArt, 33);
  EXPECT_EQ(Meldungen(), "F435110");
  EXPECT_EQ(p.IsnKopf, 0) << "the document is not opened";
  Feld(p, 1, 1, "4600003");
  EXPECT_EQ(Meldungen(), "F435110");
  EXPECT_NE(p.IsnKopf, 0);
}

TEST_F(Kopffelder, KundenstatusZurBelegart) {
  SCSLSDOC& p = Offen();
  p.KundenStatusPruefen();
  EXPECT_EQ(Meldungen(), "") << "an ordinary document and customer";
  // A header kind of letter 28 expects a customer of status "V".
  PutField(p.KopfSatz, rtype::AUFTRAGSKOPF, 8, p.RestKennungen.str().substr(27, 1));
  p.KundenSatz = SCString(*recs.Find(rtype::KUNDE, 1, {{3, "10001"}}));
  p.KundenStatusPruefen();
  EXPECT_EQ(Meldungen(), "M435002");
  PutField(p.KundenSatz, rtype::KUNDE, 8, "V");
  p.KundenStatusPruefen();
  EXPECT_EQ(Meldungen(), "M435002");
}

TEST_F(Kopffelder, KundenreferenzDoppelt) {
  recs.Rec(rtype::AUFTRAGSKOPF, {{1, "4600002"}, {13, "10001"}, {19, "BEST-7"}});
  recs.Rec(rtype::AUFTRAGSKOPF, {{1, "4600003"}, {13, "10002"}, {19, "BEST-9"}});
  SCSLSDOC& p = Offen();
  struct Fall {
    long checkib;
    const char *referenz, *art7, *meldung;
    long fortsetzung;
  };
  const std::string gutschrift = p.RestKennungen.str().substr(22, 1);
  const Fall faelle[] = {
      {0, "BEST-7", " ", "", 1},
      {1, "BEST-7", " ", "M435051", 1},
      {2, "BEST-7", " ", "M435051", 33},
      {2, "BEST-7", gutschrift.c_str(), "M435051", 1},  // allowed for this kind
      {2, "BEST-9", " ", "", 1},                        // another customer's document
  };
  for (const auto& f : faelle) {
    const size_t vorher = Boxen().size();
    p.CHECKIB = f.checkib;
    PutField(p.KopfSatz, rtype::AUFTRAGSKOPF, 7, f.art7);
    Feld(p, 19, 19, f.referenz);
    std::string neu;
    for (size_t i = vorher; i < Boxen().size(); ++i) neu += Boxen()[i].data.at("key");
    EXPECT_EQ(neu, f.meldung) << f.checkib << f.referenz;
    EXPECT_EQ(p.FortsetzungsArt, f.fortsetzung) << f.checkib << f.referenz;
  }
}

TEST_F(Kopffelder, BewegungZurNummerVorhanden) {
  recs.Rec(rtype::LAGERBEWEGUNG, {{7, "-K"}, {10, "1"}, {40, "0"}, {41, "4711"}});
  recs.Rec(rtype::LAGERBEWEGUNG, {{7, "-K"}, {10, "2"}, {40, "1"}, {41, "4712"}});
  SCSLSDOC& p = Offen();
  Feld(p, 164, 164, "4712");
  EXPECT_EQ(Meldungen(), "") << "state 1 does not count";
  Feld(p, 164, 164, "4711");
  EXPECT_EQ(Meldungen(), "M435050");
  EXPECT_EQ(p.FortsetzungsArt, 1);
}

}  // namespace

namespace {

// Header values that the dispo records of a stored document carry: the
// question step passes them on (modes 8, 9, 15).
TEST_F(Kopffelder, KopfwerteInDieDispos) {
  recs.Rec(rtype::DISPOSATZ, {{2, "10"}, {7, "W-100"}, {8, "001"}, {9, "K"}, {11, kBeleg}, {12, "10"}, {40, "0"}, {22, "1"}});
  struct Fall {
    long feld;
    const char* wert;
    long dispoFeld;
  };
  const Fall faelle[] = {{121, "KST9", 14}, {122, "K22", 15}};
  for (const auto& f : faelle) {
    SCSLSDOC& p = Offen("box Q435007 1\n");
    Feld(p, f.feld, f.feld, f.wert);
    EXPECT_EQ(Meldungen().substr(Meldungen().size() - 15), "Q435007,M435020") << f.feld;
    EXPECT_EQ(Records::Field(rtype::DISPOSATZ, *recs.Find(rtype::DISPOSATZ, 4, {{9, "K"}, {11, kBeleg}, {12, "10"}, {40, "0"}}), f.dispoFeld),
              f.wert)
        << f.feld;
    TearDown();
  }
}

}  // namespace

namespace {

TEST_F(Kopffelder, GesperrteSeriennummerDesKopfes) {
  recs.Rec(rtype::SERIENNR, {{1, "SN-1"}, {70, "A-100"}, {68, "1"}});
  recs.Rec(rtype::SERIENNR, {{1, "SN-2"}, {70, "A-100"}});
  SCSLSDOC& p = Offen();
  struct Fall {
    const char *nummer, *teil, *meldung;
  };
  const Fall faelle[] = {{"SN-1", "A-100", "F435716"}, {"SN-2", "A-100", ""}, {"SN-9", "A-100", ""}};
  for (const auto& f : faelle) {
    const size_t vorher = Boxen().size();
    p.SeriennummerAusListe = 0;
    PutField(p.KopfSatz, rtype::AUFTRAGSKOPF, 79, f.nummer);
    Feld(p, 80, 80, f.teil);
    std::string neu;
    for (size_t i = vorher; i < Boxen().size(); ++i) neu += Boxen()[i].data.at("key");
    EXPECT_EQ(neu, f.meldung) << f.nummer;
    EXPECT_EQ(p.FortsetzungsArt, 5);
  }
  // After a lookup the part field checks nothing.
  p.SeriennummerAusListe = 1;
  PutField(p.KopfSatz, rtype::AUFTRAGSKOPF, 79, "SN-1");
  const size_t vorher = Boxen().size();
  Feld(p, 80, 80, "A-100");
  EXPECT_EQ(Boxen().size(), vorher);
}

}  // namespace

namespace {

// Base date 236 of a stored document: into position field 218 after
// Q435041 (mode 24); without TermLZprioSpez no dispo record changes.
TEST_F(Kopffelder, BasisdatumInDiePositionen) {
  recs.Rec(rtype::DISPOSATZ, {{2, "10"}, {7, "W-100"}, {8, "001"}, {9, "K"}, {11, kBeleg}, {12, "10"}, {40, "0"}, {31, "20270110"}});
  SCSLSDOC& p = Offen("box Q435041 1\n");
  PutField(p.KopfSatz, rtype::AUFTRAGSKOPF, 10, "20270101");
  Feld(p, 1236, 236, "20271399");
  EXPECT_EQ(p.FortsetzungsArt, 33) << "a date that does not parse";
  Feld(p, 1236, 236, "20270201");
  EXPECT_EQ(Meldungen(), "F000015,Q435041,M435020");
  auto pos = recs.Find(rtype::POSITION, 1, {{9, "K"}, {10, kBeleg}, {11, "10"}, {12, "0"}});
  EXPECT_EQ(Records::Field(rtype::POSITION, *pos, 218), "20270201");
  EXPECT_EQ(Records::Field(rtype::DISPOSATZ, *recs.Find(rtype::DISPOSATZ, 4, {{9, "K"}, {11, kBeleg}, {12, "10"}, {40, "0"}}), 31),
            "20270110");
}

}  // namespace
