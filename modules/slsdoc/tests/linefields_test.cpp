// Fields of the position masks on a stored line of an order: the check
// boxes, the delivery quantity with the invoice quantity following it, the
// quantity limit of the part, the sales unit, the delivery week, the
// forwarder reference and the edit rule of serial numbers.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "frame/fields.h"
#include "storedorder.h"

namespace {

using erptest::Records;
using namespace frame::fields;
using slsdoctest::GespeicherteZeilen;

using Felder = GespeicherteZeilen;

// The key of the last box shown, "" when none.
std::string LetzteMeldung(const std::vector<rt::CaptureEntry>& boxen, size_t vorher) {
  return boxen.size() > vorher ? boxen.back().data.at("key") : "";
}
// The keys of the boxes shown since `vorher`, joined by commas.
std::string MeldungenSeit(const std::vector<rt::CaptureEntry>& boxen, size_t vorher) {
  std::string k;
  for (size_t i = vorher; i < boxen.size(); ++i) k += (k.empty() ? "" : ",") + boxen[i].data.at("key");
  return k;
}

TEST_F(Felder, CheckBoxesWriteTheirPositionFields) {
  SCSLSDOC& p = Geladen();
  ASSERT_EQ(p.PositionVorhanden, 1);
  struct Fall {
    long feld, spalte, positionsfeld;
    bool ja;
  };
  for (const Fall& f : {Fall{153, 1127, 47, true}, Fall{154, 1128, 17, false}, Fall{155, 1129, 18, true},
                        Fall{156, 1145, 26, false}}) {
    SCOPED_TRACE(f.feld);
    OverwriteAt(p.Maskenpuffer, f.spalte, f.ja ? p.JaZeichen : p.NeinZeichen);
    p.VorigesFeld = f.feld;
    p.FeldGesperrt = 1;
    EXPECT_EQ(p.WeiterePositionsfelder(), SCSLSDOC::sWeiter);
    EXPECT_EQ(p.FortsetzungsArt, 1);
    EXPECT_EQ(Records::Field(47, p.PosSatz.c_str(), f.positionsfeld), f.ja ? "1" : "0");
  }
  // Neither the yes nor the no letter: refused.
  const size_t vorher = Boxen().size();
  OverwriteAt(p.Maskenpuffer, 1128, "?");
  p.VorigesFeld = 154;
  p.WeiterePositionsfelder();
  EXPECT_EQ(p.FortsetzungsArt, 33);
  EXPECT_EQ(LetzteMeldung(Boxen(), vorher), "F000046");
  // VBLIEFAUSFAKT: box 153 also checks the delivery box.
  std::string ini = co.ReadFile("ini/SLSDOC.INI");
  ini.replace(ini.find("[SLSDOC]"), 8, "[SLSDOC]\r\nVBLIEFAUSFAKT=Y");
  co.File("ini/SLSDOC.INI", ini);
  rt::IniFlushCache();
  OverwriteAt(p.Maskenpuffer, 1127, p.JaZeichen);
  OverwriteAt(p.Maskenpuffer, 1145, p.NeinZeichen);
  PutField(p.PosSatz, rtype::POSITION, 26, "0");
  p.VorigesFeld = 153;
  p.WeiterePositionsfelder();
  EXPECT_EQ(p.FortsetzungsArt, 5);
  EXPECT_EQ(Records::Field(47, p.PosSatz.c_str(), 26), "1");
  EXPECT_EQ(std::string(p.Maskenpuffer.Mid(1144, 1).c_str()), std::string(p.JaZeichen.c_str()));
}

TEST_F(Felder, DeliveryQuantityCarriesTheInvoiceQuantityByTheSetting) {
  struct Fall {
    const char* name;
    long modus;
    const char* skript;
    double faktura;
  };
  // Line 10: ordered 5, to deliver 5, to invoice 5. Delivering 2 now: the
  // invoice quantity follows by 2 - 5.
  for (const Fall& f : {Fall{"adjusted without question", 3, "", 2}, Fall{"left out", 1, "", 5},
                        Fall{"asked, yes", 2, "box Q435002 1\n", 2}, Fall{"asked, no", 2, "box Q435002 2\n", 5}}) {
    SCOPED_TRACE(f.name);
    SCSLSDOC& p = Geladen(f.skript);
    ASSERT_DOUBLE_EQ(Records::Number(23, p.DispoSatz.c_str(), 26), 5);
    p.MNGFAKTAUSLIEF = f.modus;
    PutField(p.DispoSatz, rtype::DISPOSATZ, 24, "2");
    p.VorigesFeld = 124;
    p.FeldGesperrt = 1;
    EXPECT_EQ(p.WeiterePositionsfelder(), SCSLSDOC::sWeiter);
    EXPECT_EQ(p.FortsetzungsArt, 5);
    EXPECT_DOUBLE_EQ(Records::Number(23, p.DispoSatz.c_str(), 26), f.faktura);
    EXPECT_DOUBLE_EQ(p.VorherLiefermenge, 2);
  }
}

TEST_F(Felder, QuantityAboveThePartLimitIsReported) {
  SCSLSDOC& p = Geladen();
  p.LBlief = "G";  // the limit of part field 30 (80 pieces of W-100)
  p.MNGFAKTAUSLIEF = 1;
  for (const auto& [menge, gemeldet] : {std::pair{"100", true}, {"50", false}}) {
    SCOPED_TRACE(menge);
    const size_t vorher = Boxen().size();
    PutField(p.DispoSatz, rtype::DISPOSATZ, 24, menge);
    p.VorigesFeld = 124;
    p.WeiterePositionsfelder();
    EXPECT_EQ(MeldungenSeit(Boxen(), vorher).find("F435059") != std::string::npos, gemeldet);
  }
  // The limit's parameter: the limit and the stock unit.
  PutField(p.DispoSatz, rtype::DISPOSATZ, 24, "90");
  p.WeiterePositionsfelder();
  EXPECT_NE(std::string(p.Interaktion.sPar1.c_str()).find("80"), std::string::npos);
}

TEST_F(Felder, RefusedEntriesKeepTheUserInTheField) {
  SCSLSDOC& p = Geladen();
  struct Fall {
    const char* name;
    long feld;
    void (*setzen)(SCSLSDOC&);
    const char* meldung;
    long fortsetzung;
  };
  const Fall faelle[] = {
      {"blank unit", 133, [](SCSLSDOC& q) { PutField(q.DispoSatz, rtype::DISPOSATZ, 33, ""); }, "F000029", 33},
      {"unknown forwarder", 1188, [](SCSLSDOC& q) { PutField(q.PosSatz, rtype::POSITION, 188, "99999"); }, "F000122", 37},
      {"week 2654", 152, [](SCSLSDOC& q) { OverwriteAt(q.Maskenpuffer, 1103, "2654"); }, "F000095", 33},
      {"unknown storage place", 265, [](SCSLSDOC& q) { PutField(q.DispoSatz, rtype::DISPOSATZ, 65, "XYZ"); }, "F000044", 37},
  };
  for (const Fall& f : faelle) {
    SCOPED_TRACE(f.name);
    const size_t vorher = Boxen().size();
    f.setzen(p);
    p.VorigesFeld = f.feld;
    p.FeldGesperrt = 1;
    p.WeiterePositionsfelder();
    EXPECT_EQ(LetzteMeldung(Boxen(), vorher), f.meldung);
    EXPECT_EQ(p.FortsetzungsArt, f.fortsetzung);
  }
  EXPECT_EQ(p.Wochenwert, 10000);
  // Nothing was written: the stored line is as it was.
  EXPECT_DOUBLE_EQ(Records::Number(23, *Dispo("10"), 22), 5);
}

TEST_F(Felder, DeliveryWeekSetsTheDateOfTheLine) {
  SCSLSDOC& p = Geladen();
  OverwriteAt(p.Maskenpuffer, 1103, "2620");
  p.VorigesFeld = 152;
  p.FeldGesperrt = 1;
  p.WeiterePositionsfelder();
  EXPECT_EQ(p.FortsetzungsArt, 5);
  // Week 20 of 2026 ends on Sunday, 17 May.
  EXPECT_EQ(Records::Field(23, p.DispoSatz.c_str(), 31), "20260517");
  EXPECT_EQ(Records::Field(47, p.PosSatz.c_str(), 54), "20260517");
  EXPECT_EQ(p.Wochenwert, 2620);
}

TEST_F(Felder, SerialNumberEditRules) {
  SCSLSDOC& p = Geladen();
  // Template "AB####": the running number from character 3, four digits;
  // the proposal has running number 7.
  p.SnrErsteStelle = 3;
  p.SnrStellenzahl = 4;
  const SCString vorschlag = "AB0007";
  struct Fall {
    long regel;
    const char* eingabe;
    bool erlaubt;
  };
  for (const Fall& f : {Fall{2, "AB0009", true}, Fall{2, "AB0005", false}, Fall{2, "XY0009", false},
                        Fall{1, "XY0007", true}, Fall{1, "AB0008", false}, Fall{3, "XY0009", true},
                        Fall{3, "AB0006", false}, Fall{0, "AB0007", false}, Fall{3, "ABX009", false}}) {
    SCOPED_TRACE(std::to_string(f.regel) + " " + f.eingabe);
    p.SerienNrEdit = f.regel;
    EXPECT_EQ(p.SeriennummerErlaubt(f.eingabe, vorschlag), f.erlaubt);
  }
}

TEST_F(Felder, PresetListsFillTheNewLine) {
  struct Fall {
    const char* name;
    const char* liste;
    const char* feld40;
    const char* lager;
  };
  for (const Fall& f : {Fall{"two pairs", "D47F40,\"TN1\",D23F8,002", "TN1", "002"},
                        Fall{"ends at an unknown reference", "D47F40,TN2,D99F5,x,D23F8,002", "TN2", "001"},
                        Fall{"field 0 ends the list", "D47F0,x,D23F8,002", "", "001"},
                        Fall{"empty", "", "", "001"}}) {
    SCOPED_TRACE(f.name);
    std::string ini = co.ReadFile("ini/SLSDOC.INI");
    const std::string kopf = "[SLSDOC]\r\nVBPOSK=";
    if (ini.find(kopf) == std::string::npos) ini.replace(ini.find("[SLSDOC]"), 8, kopf + "\r\n");
    const size_t anfang = ini.find(kopf) + kopf.size();
    ini.replace(anfang, ini.find("\r\n", anfang) - anfang, f.liste);
    co.File("ini/SLSDOC.INI", ini);
    rt::IniFlushCache();
    SCSLSDOC& p = Start("435");
    p.VbStartKonfig();
    p.PosSatz = SCString(erptest::Record(47, {{40, ""}}).c_str());
    p.DispoSatz = SCString(erptest::Record(23, {{8, "001"}}).c_str());
    p.PositionIniVorbelegen(1);
    EXPECT_EQ(Records::Field(47, p.PosSatz.c_str(), 40), f.feld40);
    EXPECT_EQ(Records::Field(23, p.DispoSatz.c_str(), 8), f.lager);
    TearDown();
  }
}

TEST_F(Felder, AvailabilityOfAChangedLine) {
  struct Fall {
    const char* name;
    const char* lager;
    double alle;
    const char* meldung;
  };
  // W-100: 80 on hand over all warehouses, none counted in warehouse 001;
  // up to the first line's date only its open 5 is committed (the second line
  // is due later). The first line raised from 5 to 7.
  const std::string original = co.ReadFile("ini/SLSDOC.INI");
  for (const Fall& f : {Fall{"all warehouses", "N", 80 - 5 - 2, ""}, Fall{"the line's warehouse", "Y", 0, "M435027"}}) {
    SCOPED_TRACE(f.name);
    std::string ini = original;
    ini.replace(ini.find("[SLSDOC]"), 8, std::string("[SLSDOC]\r\nVRFAUTOMELD=Y\r\nVRFAUTOLAGER=") + f.lager);
    co.File("ini/SLSDOC.INI", ini);
    rt::IniFlushCache();
    SCSLSDOC& p = Geladen();
    const size_t vorher = Boxen().size();
    PutField(p.DispoSatz, rtype::DISPOSATZ, 23, "7");
    p.VerfuegbarkeitPruefen(2);
    if (f.alle != 0) {
      EXPECT_DOUBLE_EQ(std::atof(p.GV_VrfAlle.Get().c_str()), f.alle);
    }
    EXPECT_EQ(LetzteMeldung(Boxen(), vorher), f.meldung);
    // The same line and quantity again: nothing is checked twice.
    const size_t danach = Boxen().size();
    p.VerfuegbarkeitPruefen(2);
    EXPECT_EQ(Boxen().size(), danach);
    TearDown();
  }
}

TEST_F(Felder, PriceDiscountAndTaxFields) {
  SCSLSDOC& p = Geladen();
  const long pos = rtype::POSITION, d = rtype::DISPOSATZ;
  p.FeldGesperrt = 1;
  // A new unit price values the line again: 5 x 20.00 less 5 %.
  PutField(p.PosSatz, pos, 23, "20");
  p.VorigesFeld = 23;
  p.WertePositionsfelder();
  EXPECT_EQ(p.FortsetzungsArt, 5);
  EXPECT_DOUBLE_EQ(Records::Number(47, p.PosSatz.c_str(), 25), 95.00);
  // A changed line discount likewise.
  PutField(p.DispoSatz, d, 39, "10");
  p.VorigesFeld = 139;
  p.WertePositionsfelder();
  EXPECT_DOUBLE_EQ(Records::Number(47, p.PosSatz.c_str(), 25), 90.00);
  // A rolled discount of 250 gives -99 %, not -150 %.
  std::string ini = co.ReadFile("ini/SLSDOC.INI");
  ini.replace(ini.find("[SLSDOC]"), 8, "[SLSDOC]\r\nROLLRAB=Y");
  co.File("ini/SLSDOC.INI", ini);
  rt::IniFlushCache();
  PutField(p.PosSatz, pos, 66, "250");
  p.VorigesFeld = 66;
  p.WertePositionsfelder();
  EXPECT_DOUBLE_EQ(Records::Number(23, p.DispoSatz.c_str(), 39), -99);
  // An S-line's price loses its minus sign and stays in the field.
  p.ZeilenArt = 5;
  PutField(p.PosSatz, pos, 23, "-3");
  p.VorigesFeld = 23;
  size_t vorher = Boxen().size();
  p.WertePositionsfelder();
  EXPECT_EQ(LetzteMeldung(Boxen(), vorher), "F000223");
  EXPECT_EQ(p.FortsetzungsArt, 33);
  EXPECT_GE(Records::Number(47, p.PosSatz.c_str(), 23), 0);
  p.ZeilenArt = 4;
  // Tax codes: blank refused; an unknown one names the parameter record.
  struct Fall {
    long feld;
    const char* code;
    const char* meldung;
    long fortsetzung;
  };
  for (const Fall& f : {Fall{48, "", "F000199", 33}, Fall{49, "", "F000199", 33}, Fall{49, "Q", "F000246", 37}}) {
    SCOPED_TRACE(f.feld);
    PutField(p.PosSatz, pos, f.feld, f.code);
    if (f.feld == 49) PutField(p.PosSatz, pos, 48, "Q9");
    p.VorigesFeld = f.feld;
    vorher = Boxen().size();
    p.WertePositionsfelder();
    EXPECT_EQ(LetzteMeldung(Boxen(), vorher), f.meldung);
    EXPECT_EQ(p.FortsetzungsArt, f.fortsetzung);
  }
  EXPECT_EQ(std::string(p.Interaktion.sPar1.c_str()).substr(0, 5), "MW-Q9");
}

TEST_F(Felder, LineCustomerAndReplacementPart) {
  SCSLSDOC& p = Geladen();
  const long pos = rtype::POSITION;
  recs.Rec(42, {{3, "10001"}, {4, "7"}, {5, "Lager Nord"}});
  struct Fall {
    const char* name;
    const char* kunde;
    const char* adresse;
    long ergebnis;
    const char* meldung;
    const char* name1;
  };
  const std::string eigener = Records::Field(41, *recs.Find(41, 1, {{3, "10001"}}), 4);
  for (const Fall& f : {Fall{"none", "", "", 1, "", ""}, Fall{"unknown customer", "99999", "7", 0, "F000227", ""},
                        Fall{"customer's own address", "10001", "", 1, "", eigener.c_str()},
                        Fall{"known address", "10001", "7", 1, "", "Lager Nord"},
                        Fall{"unknown address", "10001", "8", 0, "F000228", eigener.c_str()}}) {
    SCOPED_TRACE(f.name);
    PutField(p.PosSatz, pos, 147, f.kunde);
    PutField(p.PosSatz, pos, 148, f.adresse);
    const size_t vorher = Boxen().size();
    EXPECT_EQ(p.PosKunde147Pruefen(), f.ergebnis);
    EXPECT_EQ(LetzteMeldung(Boxen(), vorher), f.meldung);
    EXPECT_EQ(Records::Field(42, p.AdresseSatz147.c_str(), 5), f.name1);
    if (f.ergebnis == 0) {
      EXPECT_EQ(Records::Field(47, p.PosSatz.c_str(), 148), "");
    }
  }
  // A part being replaced names its successor (PGM144 ErsetzungMelden).
  recs.Rec(6, {{1, "L"}, {3, "X-300"}, {4, "Alt"}, {108, "W-100"}});
  SCString ersatz;
  EXPECT_EQ(p.ErsatzteilMelden("X-300", ersatz), 0);
  std::string ini = co.ReadFile("ini/SLSDOC.INI");
  co.File("ini/SLSDOC.INI", ini + "\r\n[PGM144]\r\nErsetzungMelden=Y\r\n");
  rt::IniFlushCache();
  const size_t vorher = Boxen().size();
  EXPECT_EQ(p.ErsatzteilMelden("X-300", ersatz), 1);
  EXPECT_EQ(LetzteMeldung(Boxen(), vorher), "F731122");
  EXPECT_EQ(std::string(ersatz.c_str()).substr(0, 5), "W-100");
  EXPECT_EQ(ersatz.c_str()[ersatz.GetLength() - 1], '@');
  EXPECT_EQ(p.ErsatzteilMelden("W-100", ersatz), 0);
  // The delivery week of the line's own date.
  for (const auto& [datum, woche] : {std::pair{"999999", 9999L}, {"000000", 0L}}) {
    PutField(p.PosSatz, pos, 61, datum);
    p.LieferwocheAnzeigen();
    EXPECT_EQ(p.Wochenwert, woche);
  }
}

TEST_F(Felder, SLineRefusesThePartOfItsItemLine) {
  SCSLSDOC& p = Geladen();
  // A new S-line under position 10, whose item line carries W-100.
  p.PositionVorhanden = 0;
  p.ZeilenArt = 5;
  p.IsnTeil = 0;
  PutField(p.PosSatz, rtype::POSITION, 1, "S");
  PutField(p.PosSatz, rtype::POSITION, 12, "1");
  PutField(p.PosSatz, rtype::POSITION, 13, "W-100");
  p.VorigesFeld = 13;
  const size_t vorher = Boxen().size();
  p.TeilnummerFeld();
  EXPECT_EQ(LetzteMeldung(Boxen(), vorher), "F435028");
  EXPECT_EQ(p.FortsetzungsArt, 37);
}

TEST_F(Felder, WeightsFollowTheQuantityAndPartNumbersGetTheirClass) {
  SCSLSDOC& p = Geladen();
  const long pos = rtype::POSITION;
  // W-100 weighs 3.850 per piece; ten pieces.
  p.MengeAktuell = 10;
  p.GewichtVolumenBerechnen(1);
  EXPECT_EQ(p.GewichtErgebnis, 1);
  EXPECT_DOUBLE_EQ(Records::Number(47, p.PosSatz.c_str(), 39), 38.5);
  EXPECT_DOUBLE_EQ(Records::Number(47, p.PosSatz.c_str(), 88), 38.5);
  // Mode 2 keeps a weight already there.
  PutField(p.PosSatz, pos, 39, "40");
  p.MengeAktuell = 2;
  p.GewichtVolumenBerechnen(2);
  EXPECT_DOUBLE_EQ(Records::Number(47, p.PosSatz.c_str(), 39), 40);
  // Classes: a sundry prefix of GV_divers (also on an S-line), the part
  // rule (only with the FK821 option), all others.
  p.Divers = "DVXX";
  struct Fall {
    const char* teil;
    long art, fk821;
    long klasse;
  };
  for (const Fall& f : {Fall{"XX-1", 4, 1, 0}, Fall{"XX-1", 5, 1, 0}, Fall{"  1", 4, 0, 2}, Fall{"W-100", 4, 1, 2},
                        Fall{"W-100", 5, 0, 2}}) {
    SCOPED_TRACE(f.teil);
    PutField(p.PosSatz, pos, 13, f.teil);
    p.ZeilenArt = f.art;
    p.FK821Schalter = f.fk821;
    p.TeilenummerKlassifizieren();
    EXPECT_EQ(p.Teileklasse, f.klasse);
  }
}

TEST_F(Felder, TextLinesFromThePartsTexts) {
  SCSLSDOC& p = Geladen();
  // Text records keyed with blanks in their unused key fields, as the text
  // routines write them.
  recs.Raw(46, erptest::KeyRecord(46, {{1, "TN1"}, {4, "W-100"}, {10, "000001"}, {11, "Welle 25 mm, gehaertet"}}));
  recs.Raw(46, erptest::KeyRecord(46, {{1, "TKN"}, {4, "W-100"}, {13, "10001"}, {10, "000001"}, {11, "Ihre Nummer 4711"}}));
  p.ZeilentypTabelle[5][1] = 1;
  p.ZeilentypTabelle[5][2] = 6;
  p.ErstePosSatz = p.PosGelesen;
  p.ZeilenArt = 4;
  p.PositionVorhanden = 0;
  p.TextStart = 1;
  // First call: the TN1 text of the part.
  p.TeiletexteUebernehmen(1);
  ASSERT_EQ(p.TexteFertig, 0);
  EXPECT_EQ(p.ZeilenArt, 8);
  EXPECT_EQ(Records::Field(47, p.PosSatz.c_str(), 40), "TN1");
  EXPECT_EQ(Records::Field(47, p.PosSatz.c_str(), 11), "10");
  EXPECT_NE(Records::Field(47, p.PosSatz.c_str(), 12), "0");
  EXPECT_EQ(std::string(p.Maskenpuffer.Mid(1000, 22).c_str()), "Welle 25 mm, gehaertet");
  // Second call: the customer's text, copied under the line's own key.
  p.TeiletexteUebernehmen(1);
  ASSERT_EQ(p.TexteFertig, 0);
  EXPECT_EQ(Records::Field(47, p.PosSatz.c_str(), 40), "IND");
  bool individuell = false;
  for (const auto& r : recs.All(46))
    if (Records::Field(46, r, 1) == "IND" && Records::Field(46, r, 7) == "10") individuell = true;
  EXPECT_TRUE(individuell);
  // Third call: nothing left, the item line's kind comes back.
  p.TeiletexteUebernehmen(1);
  EXPECT_EQ(p.TexteFertig, 1);
  EXPECT_EQ(p.ZeilenArt, 4);
  // TextTN1=N switches the part's own text off.
  std::string ini = co.ReadFile("ini/SLSDOC.INI");
  ini.replace(ini.find("[SLSDOC]"), 8, "[SLSDOC]\r\nTextTN1=n");
  co.File("ini/SLSDOC.INI", ini);
  rt::IniFlushCache();
  p.TextStart = 1;
  p.TeiletexteUebernehmen(1);
  EXPECT_EQ(Records::Field(47, p.PosSatz.c_str(), 40), "IND");
}

TEST_F(Felder, QuantitiesOfANewLineAndOfAStoredLine) {
  SCSLSDOC& p = Geladen();
  const long d = rtype::DISPOSATZ;
  // A stored line of 5 with 1 still open: lowering it to 2 would leave -2.
  PutField(p.DispoSatz, d, 23, "1");
  PutField(p.DispoSatz, d, 22, "2");
  size_t vorher = Boxen().size();
  p.VorigesFeld = 122;
  p.MengePruefen();
  EXPECT_EQ(LetzteMeldung(Boxen(), vorher), "F435017");
  EXPECT_DOUBLE_EQ(Records::Number(23, p.DispoSatz.c_str(), 22), 5);
  // Raised to 7 instead: open 1 + 2.
  PutField(p.DispoSatz, d, 22, "7");
  p.MengePruefen();
  EXPECT_DOUBLE_EQ(Records::Number(23, p.DispoSatz.c_str(), 23), 3);
  // A new line: open, delivery and invoice quantity from the ordered one,
  // unless program switch 5 keeps them (bit 1: delivery, bit 2: invoice).
  struct Fall {
    long schalter;
    double liefer, faktura;
  };
  p.PositionVorhanden = 0;
  for (const Fall& f : {Fall{0, 4, 4}, Fall{1, 0, 4}, Fall{2, 4, 0}, Fall{3, 0, 0}}) {
    SCOPED_TRACE(f.schalter);
    p.BelegSchalter(5) = f.schalter;
    PutField(p.DispoSatz, d, 22, "4");
    PutField(p.DispoSatz, d, 24, "0");
    PutField(p.DispoSatz, d, 26, "0");
    p.DispoMengenVorbelegen();
    EXPECT_DOUBLE_EQ(Records::Number(23, p.DispoSatz.c_str(), 23), 4);
    EXPECT_DOUBLE_EQ(Records::Number(23, p.DispoSatz.c_str(), 24), f.liefer);
    EXPECT_DOUBLE_EQ(Records::Number(23, p.DispoSatz.c_str(), 26), f.faktura);
  }
}

TEST_F(Felder, CustomersPartNumberNamesThePart) {
  SCSLSDOC& p = Geladen();
  recs.Rec(83, {{1, "0"}, {2, "10001"}, {3, "W-100"}, {4, "KD-4711"}});
  PutField(p.PosSatz, rtype::POSITION, 13, "");
  PutField(p.Satz83Puffer, 83, 4, "KD-4711");
  p.VorigesFeld = 163;
  p.WeiterePositionsfelder();
  EXPECT_EQ(p.FortsetzungsArt, 5);
  EXPECT_EQ(Records::Field(47, p.PosSatz.c_str(), 13), "W-100");
  EXPECT_EQ(p.TeilGelesen, 0);
  // An unknown customer part number: F435051, the part stays.
  p.Satz83Puffer = SCString(erptest::KeyRecord(83, {{4, "KD-9999"}}).c_str());
  const size_t vorher = Boxen().size();
  p.WeiterePositionsfelder();
  EXPECT_EQ(LetzteMeldung(Boxen(), vorher), "F435051");
  EXPECT_EQ(Records::Field(47, p.PosSatz.c_str(), 13), "W-100");
}

}  // namespace

namespace {

// ---- Quantities in the alternative units (147-149), price unit (137) ----

TEST_F(Felder, AlternativeQuantityCarriesTheOtherUnits) {
  SCSLSDOC& p = Geladen();
  p.FeldGesperrt = 1;
  // 4 of the first alternative unit at factor 2.5 (field 34): 10 in the
  // stock unit; the ordered quantity is 4, the other units take 10.
  PutFieldRightIfDefined(p.DispoSatz, rtype::DISPOSATZ, 34, "2.50000");
  PutFieldRightIfDefined(p.DispoSatz, rtype::DISPOSATZ, 47, "4.000");
  p.VorigesFeld = 147;
  p.WertePositionsfelder();
  EXPECT_GE(p.Antwort, 0);
  EXPECT_DOUBLE_EQ(Records::Number(23, p.DispoSatz.c_str(), 22), 4);
  EXPECT_DOUBLE_EQ(Records::Number(23, p.DispoSatz.c_str(), 48), 10);
  EXPECT_DOUBLE_EQ(Records::Number(23, p.DispoSatz.c_str(), 53), 10);
  // Field 146: the dictionary has no base-unit field 46, nothing to carry.
  p.VorigesFeld = 146;
  p.WertePositionsfelder();
  EXPECT_EQ(p.FortsetzungsArt, 1);
}

TEST_F(Felder, PriceUnitIsNeverZero) {
  SCSLSDOC& p = Geladen();
  p.FeldGesperrt = 1;
  PutFieldRightIfDefined(p.DispoSatz, rtype::DISPOSATZ, 37, "0.00000");
  p.Ereignis = 0;
  p.VorigesFeld = 137;
  p.WertePositionsfelder();
  EXPECT_DOUBLE_EQ(Records::Number(23, p.DispoSatz.c_str(), 37), 1);
  EXPECT_EQ(p.Ereignis, 1);
  EXPECT_EQ(p.VorigesFeld, 139) << "the price follow-up of field 139";
  // A price unit that is set stays.
  PutFieldRightIfDefined(p.DispoSatz, rtype::DISPOSATZ, 37, "5.00000");
  p.Ereignis = 0;
  p.VorigesFeld = 137;
  p.WertePositionsfelder();
  EXPECT_DOUBLE_EQ(Records::Number(23, p.DispoSatz.c_str(), 37), 5);
  EXPECT_EQ(p.Ereignis, 0);
}

}  // namespace
