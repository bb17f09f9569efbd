// Master-data readers, text records, addresses, the line table, list rows,
// GUI callbacks and the press costs of a quote line.
#include "fixture.h"
#include "frame/fields.h"
#include "runlib/gui.h"

using namespace frame::fields;

using slsdoctest::Programm;

class Ablauf : public Programm {
 protected:
  // A started program object with sized buffers, orders (menu 435).
  SCSLSDOC& Bereit(const std::string& menu = "435", const std::string& script = "") {
    SCSLSDOC& p = Start(menu, script);
    p.PufferAnlegen();
    p.KopfSatzart = menu == "431" ? rtype::ANGEBOTSKOPF : rtype::AUFTRAGSKOPF;
    p.Belegbuchstabe = "K";
    p.RestKennungen = SCString(128, ' ');
    p.Tagesdatum = "260316";
    p.Jahrhundert = "20";
    p.ProgrammGlobaleBinden();
    return p;
  }
  static SCString T(SCString s) { return s.TrimRight(); }
};

// ---- readers ----

TEST_F(Ablauf, BlankKeyLeavesBufferBlankWithoutDatabaseCall) {
  SCSLSDOC& p = Bereit();
  recs.Rec(rtype::KUNDE, {{3, "K1"}});
  p.Kunde86Satz = "old";
  p.DbStatus = 55;
  p.Kunde86Lesen();  // header field 86 is blank
  EXPECT_EQ(p.DbStatus, dbs::kOk);
  EXPECT_EQ(p.Kunde86Satz, BlankRecord(rtype::KUNDE));
  PutField(p.KopfSatz, rtype::AUFTRAGSKOPF, 86, "K1");
  p.Kunde86Lesen();
  EXPECT_EQ(p.DbStatus, dbs::kOk);
  EXPECT_EQ(T(FieldTextClipped(p.Kunde86Satz, rtype::KUNDE, 3)), "K1");
  PutField(p.KopfSatz, rtype::AUFTRAGSKOPF, 86, "K9");
  p.Kunde86Lesen();
  EXPECT_NE(p.DbStatus, dbs::kOk);
  EXPECT_EQ(p.Kunde86Satz, BlankRecord(rtype::KUNDE));
}

TEST_F(Ablauf, Kunde67ShowsTheNameAt300) {
  SCSLSDOC& p = Bereit();
  recs.Rec(rtype::KUNDE, {{3, "V7"}, {4, "Vertreter Sieben"}});
  p.MID(p.Maskenpuffer, 300, 30) = SCString(30, 'x');
  PutField(p.KopfSatz, rtype::AUFTRAGSKOPF, 67, "V7");
  p.Kunde67Anzeigen();
  EXPECT_EQ(p.MID(p.Maskenpuffer, 300, 30), "Vertreter Sieben              ");
  PutField(p.KopfSatz, rtype::AUFTRAGSKOPF, 67, "V8");
  p.Kunde67Anzeigen();
  EXPECT_EQ(p.MID(p.Maskenpuffer, 300, 30), SCString(30, ' '));
}

TEST_F(Ablauf, KeyTextOfKind7Has40Characters) {
  SCSLSDOC& p = Bereit();
  recs.Rec(rtype::SCHLUESSELTEXT, {{1, "7"}, {2, "AB"}, {3, "1234567890123456789012345678901234567890"}});
  recs.Rec(rtype::SCHLUESSELTEXT, {{1, "3"}, {2, "AB"}, {3, "1234567890123456789012345678901234567890"}});
  for (auto [art, breite] : {std::pair{"7", 40}, std::pair{"3", 20}}) {
    p.Maskenpuffer = SCString(2600, '.');
    p.SchluesselSatz = erptest::KeyRecord(rtype::SCHLUESSELTEXT, {{1, art}, {2, "AB"}});
    p.AnzeigeSpalte = 100;
    p.SchluesselTextAnzeigen();
    EXPECT_EQ(SCString(p.MID(p.Maskenpuffer, 100, breite)).str(),
              std::string("1234567890123456789012345678901234567890").substr(0, breite));
    EXPECT_EQ(p.MID(p.Maskenpuffer, 100 + breite, 1), ".");
  }
  // not found: the same range is blanked
  p.SchluesselSatz = erptest::KeyRecord(rtype::SCHLUESSELTEXT, {{1, "7"}, {2, "ZZ"}});
  p.SchluesselTextAnzeigen();
  EXPECT_EQ(p.MID(p.Maskenpuffer, 100, 40), SCString(40, ' '));
}

TEST_F(Ablauf, SchluesselText3GoesIntoGvVzmax) {
  SCSLSDOC& p = Bereit();
  recs.Rec(rtype::SCHLUESSELTEXT, {{1, "3"}, {2, "KAB1"}, {3, "Auftrag Standard"}});
  PutField(p.KopfSatz, rtype::AUFTRAGSKOPF, 2, "A");
  PutField(p.KopfSatz, rtype::AUFTRAGSKOPF, 4, "B1");
  p.SchluesselText3Lesen(1);
  EXPECT_EQ(p.GV_VZmax.Get(), SCString("Auftrag Standard    "));
  p.SchluesselText3Lesen(2);  // the header record is blank
  EXPECT_EQ(p.GV_VZmax.Get(), SCString(20, ' '));
}

TEST_F(Ablauf, WaehrungLesen) {
  SCSLSDOC& p = Bereit();
  p.Lwkz = "EUR";
  p.MID(p.RestKennungen, 33, 6) = "EUR   ";
  recs.Rec(rtype::WAEHRUNG, {{1, "CHF"}, {4, "1.05"}, {5, "1"}});
  // the home currency without a currency record: filled from GV_lwkz, no message
  PutField(p.KopfSatz, rtype::AUFTRAGSKOPF, 49, "EUR");
  p.WaehrungLesen();
  EXPECT_EQ(p.DbStatus, dbs::kOk);
  EXPECT_EQ(T(FieldTextClipped(p.WaehrungSatz, rtype::WAEHRUNG, 1)), "EUR");
  EXPECT_TRUE(Boxen().empty());
  // a known currency: rate and unit go into header fields 74 and 51 of a new document
  PutField(p.KopfSatz, rtype::AUFTRAGSKOPF, 49, "CHF");
  p.WaehrungLesen();
  EXPECT_EQ(p.DbStatus, dbs::kOk);
  EXPECT_EQ(p.VAL(FieldTextClipped(p.KopfSatz, rtype::AUFTRAGSKOPF, 74)), 1.05);
  // an unknown currency: F000150 with the code
  PutField(p.KopfSatz, rtype::AUFTRAGSKOPF, 49, "XYZ");
  p.WaehrungLesen();
  ASSERT_EQ(Boxen().size(), 1u);
  EXPECT_EQ(Boxen()[0].data.at("key"), "F000150");
  EXPECT_EQ(Boxen()[0].data.at("params"), "XYZ");
  EXPECT_EQ(p.WaehrungSatz, BlankRecord(rtype::WAEHRUNG));
}

TEST_F(Ablauf, StuecklistenzeileSuchenValidFromDates) {
  SCSLSDOC& p = Bereit();
  p.Abfragetabelle = "JN    AB";  // 7 valid from, 8 valid until
  recs.Rec(rtype::STUECKLISTE, {{3, "B-100"}, {4, "10"}, {8, "1"}, {11, "A"}, {12, "790101"}});  // 2079: later
  recs.Rec(rtype::STUECKLISTE, {{3, "B-100"}, {4, "20"}, {8, "0"}});                             // quantity 0
  recs.Rec(rtype::STUECKLISTE, {{3, "B-100"}, {4, "30"}, {8, "2"}, {11, "A"}, {12, "800101"}});  // 1980
  recs.Rec(rtype::STUECKLISTE, {{3, "B-100"}, {4, "40"}, {8, "3"}, {11, "B"}, {12, "250101"}});  // valid until 2025
  recs.Rec(rtype::STUECKLISTE, {{3, "B-200"}, {4, "10"}, {8, "1"}});
  p.MID(p.Maskenpuffer, 1400, 25) = SCString("B-100") + SCString(20, ' ');
  p.SLmenge0 = 0;
  p.OpSatz196 = 0;
  p.StuecklistenzeileSuchen();
  EXPECT_EQ(p.DbStatus, dbs::kOk);
  EXPECT_EQ(p.VAL(FieldTextClipped(p.Arbeitssatz, rtype::STUECKLISTE, 4)), 30);
  p.OpSatz196 = 2;  // next line: valid until 2025 is past, then another assembly
  p.StuecklistenzeileSuchen();
  EXPECT_EQ(p.DbStatus, dbs::kEndOfIndex);
}

TEST_F(Ablauf, LagerPlatzLesenOnlyForPlaceManagedParts) {
  SCSLSDOC& p = Bereit();
  recs.Rec(rtype::LAGERSATZ, {{3, "A-100"}, {4, "001"}, {52, "R01"}});
  recs.Rec(rtype::LAGERPLATZ, {{1, "001"}, {2, "R01"}, {5, "Regal 1"}});
  p.ZeilenArt = 4;
  PutField(p.PosSatz, rtype::POSITION, 13, "A-100");
  PutField(p.DispoSatz, rtype::DISPOSATZ, 8, "001");
  p.LagerPlatzLesen();  // part field 87 is not "1"
  EXPECT_EQ(p.LagerSatz, BlankRecord(rtype::LAGERSATZ));
  PutField(p.TeilSatz, rtype::TEILESTAMM, 87, "1");
  p.LagerPlatzLesen();
  EXPECT_EQ(T(FieldTextClipped(p.LagerSatz, rtype::LAGERSATZ, 52)), "R01");
  EXPECT_EQ(T(FieldTextClipped(p.LagerPlatzSatz, rtype::LAGERPLATZ, 5)), "Regal 1");
}

// ---- texts ----

TEST_F(Ablauf, HeaderTextKeys) {
  SCSLSDOC& p = Bereit();
  p.ZeilenArt = 1;
  PutField(p.KopfSatz, rtype::AUFTRAGSKOPF, 1, "1234");
  p.TextArt = "KOP";
  p.TextFeld = 43;
  p.DbStatus = 0;
  p.OpText = 0;
  p.TexteIO();  // blank text number: no key, nothing read
  EXPECT_EQ(p.DbStatus, dbs::kNotFound);
  EXPECT_EQ(p.TextSchluesselErgebnis, 99);
  PutField(p.KopfSatz, rtype::AUFTRAGSKOPF, 43, "00000");
  p.TextFeld = 43;
  p.TextSchluesselBilden();
  EXPECT_EQ(p.TextSchluesselErgebnis, 0);
  EXPECT_EQ(T(FieldTextClipped(p.TextSatz, rtype::TEXTE, 1)), "IND");
  EXPECT_EQ(T(FieldTextClipped(p.TextSatz, rtype::TEXTE, 5)), "K");
  EXPECT_EQ(FieldTextClipped(p.TextSatz, rtype::TEXTE, 6), FieldTextClipped(p.KopfSatz, rtype::AUFTRAGSKOPF, 1));
  EXPECT_EQ(T(FieldTextClipped(p.TextSatz, rtype::TEXTE, 8)), "KOP");
  // a listed header text field gets its individual kind
  PutField(p.KopfSatz, rtype::AUFTRAGSKOPF, 43, "");
  p.TextFeld = 98;
  PutField(p.KopfSatz, rtype::AUFTRAGSKOPF, 98, "00000");
  p.TextSchluesselBilden();
  EXPECT_EQ(T(FieldTextClipped(p.TextSatz, rtype::TEXTE, 8)), "ZU1");
}

TEST_F(Ablauf, TexteIOReadsLinesOfOneTextAndTexteLoeschenDeletesThem) {
  SCSLSDOC& p = Bereit();
  for (const char* zeile : {"1", "2", "3"})
    recs.Raw(
        rtype::TEXTE,
        erptest::KeyRecord(rtype::TEXTE, {{1, "URS"}, {3, "00001"}, {10, zeile}, {11, std::string("Zeile ") + zeile}}));
  recs.Raw(rtype::TEXTE, erptest::KeyRecord(rtype::TEXTE, {{1, "URS"}, {3, "00002"}, {10, "1"}, {11, "andere"}}));
  p.ZeilenArt = 4;
  p.ProgrammModus = 4;
  PutField(p.PosSatz, rtype::POSITION, 40, "URS");
  p.TextSpalte1 = 10;
  p.OpText = 0;
  p.TexteIO();
  EXPECT_EQ(p.DbStatus, dbs::kOk);
  EXPECT_EQ(T(p.MID(p.Maskenpuffer, 10, 80)), "Zeile 1");
  long gelesen = 1;
  for (;;) {
    p.OpText = 2;
    p.TexteIO();
    if (p.DbStatus != 0) break;
    ++gelesen;
  }
  EXPECT_EQ(gelesen, 3);
  EXPECT_EQ(p.DbStatus, dbs::kEndOfIndex);  // the next record belongs to another text

  p.TextSchluesselBilden();
  p.Antwort = 0;
  p.TexteLoeschen();
  EXPECT_EQ(recs.Count(rtype::TEXTE), 1);
  EXPECT_GE(p.Antwort, 0);
}

// ---- addresses ----

TEST_F(Ablauf, AddressesPagingInsertAndOneTimeAddress) {
  SCSLSDOC& p = Bereit("435", "");
  recs.Rec(rtype::ADRESSE, {{3, "K1"}, {4, "1"}, {5, "Erste"}});
  recs.Rec(rtype::ADRESSE, {{3, "K1"}, {4, "2"}, {5, "Zweite"}});
  recs.Rec(rtype::ADRESSE, {{3, "K2"}, {4, "1"}, {5, "Fremde"}});
  PutField(p.KopfSatz, rtype::AUFTRAGSKOPF, 13, "K1");
  PutField(p.KopfSatz, rtype::AUFTRAGSKOPF, 1, "4711");
  p.AdressFeld = 13;
  p.AdresseSatz = erptest::KeyRecord(rtype::ADRESSE, {{3, "K1"}});
  p.OpAdresse = 1;
  p.AdresseIO();
  EXPECT_EQ(p.DbStatus, dbs::kNextDelivered);
  p.OpAdresse = 3;
  p.AdresseIO();
  EXPECT_EQ(p.DbStatus, dbs::kOk);
  p.AdresseIO();  // past the customer's last address
  EXPECT_EQ(p.DbStatus, dbs::kEndOfIndex);

  // a new one-time address of the sold-to customer
  p.AdresseNeu = BlankRecord(rtype::ADRESSE);
  p.MID(p.Maskenpuffer, 1600, 8) = "K1      ";
  p.MID(p.Maskenpuffer, 1648, 5) = "    3";
  p.MID(p.Maskenpuffer, 1653, 40) = SCString("Neue Anschrift") + SCString(26, ' ');
  p.OpAdresse = 4;
  p.AdresseIO();
  EXPECT_EQ(p.DbStatus, dbs::kOk);
  auto neu = recs.Find(rtype::ADRESSE, 1, {{3, "K1"}, {4, "3"}});
  ASSERT_TRUE(neu);
  EXPECT_EQ(erptest::Records::Field(rtype::ADRESSE, *neu, 5), "Neue Anschrift");
  long p14 = DDp(rtype::ADRESSE, 14);
  EXPECT_EQ(neu->substr(p14 - 1, 1), "1");
  EXPECT_EQ(neu->substr(p14 - 1 + DDl(rtype::ADRESSE, 14), DDl(rtype::AUFTRAGSKOPF, 1)),
            std::string(FieldTextClipped(p.KopfSatz, rtype::AUFTRAGSKOPF, 1).str()));
  EXPECT_EQ(p.VAL(FieldTextClipped(p.KopfSatz, rtype::AUFTRAGSKOPF, 73)), 3);
  // the same key again is refused with F435026
  p.AdresseIO();
  EXPECT_EQ(p.DbStatus, dbs::kDuplicate);
  ASSERT_EQ(Boxen().size(), 1u);
  EXPECT_EQ(Boxen()[0].data.at("key"), "F435026");

  // a further address reference 31 writes its number into header field 32
  p.AdressFeld = 31;
  p.AdressSpalte = 500;
  p.MID(p.Maskenpuffer, 1648, 5) = "    4";
  p.AdresseIO();
  EXPECT_EQ(p.DbStatus, dbs::kOk);
  EXPECT_EQ(p.VAL(FieldTextClipped(p.KopfSatz, rtype::AUFTRAGSKOPF, 32)), 4);
  EXPECT_EQ(p.MID(p.Maskenpuffer, 500, 14), "Neue Anschrift");
  // a reference of 32 or above other than 34 and 114 takes GV_AdrDivJN
  p.AdressFeld = 36;
  p.GV_AdrDivJN = "0";
  p.MID(p.Maskenpuffer, 1648, 5) = "    5";
  p.AdresseIO();
  auto divers = recs.Find(rtype::ADRESSE, 1, {{3, "K1"}, {4, "5"}});
  ASSERT_TRUE(divers);
  EXPECT_EQ(divers->substr(p14 - 1, DDl(rtype::ADRESSE, 14)), "0" + std::string(DDl(rtype::ADRESSE, 14) - 1, ' '));
}

// ---- line table, list rows, callbacks ----

TEST_F(Ablauf, LineTableMoves) {
  SCSLSDOC& p = Bereit();
  p.ZeilenTabelle.SetDimension(0, 10, 0, 6);
  for (long i = 1; i <= 5; ++i)
    for (long c = 1; c <= 5; ++c) p.ZeilenTabelle(i, c) = i * 10 + c;
  p.ZeileErste = 4;
  p.ZeileLetzte = 3;
  p.TabellenzeilenLeeren();  // first above last: nothing
  EXPECT_EQ(p.ZeilenTabelle(3, 2), 32);
  p.ZeileVon = 2;
  p.ZeileBis = 3;
  p.TabellenzeilenSchieben();  // from below to: nothing
  EXPECT_EQ(p.ZeilenTabelle(3, 2), 32);
  p.ZeileVon = 3;
  p.ZeileBis = 3;
  p.TabellenzeilenSchieben();  // exactly one row
  EXPECT_EQ(p.ZeilenTabelle(3, 2), 22);
  EXPECT_EQ(p.ZeilenTabelle(3, 1), 31);  // column 1 stays
  EXPECT_EQ(p.ZeilenTabelle(2, 2), 22);
  p.ZeileVon = 1;
  p.ZeileBis = 4;
  p.TabellenzeilenAufruecken();
  EXPECT_EQ(p.ZeilenTabelle(1, 5), 25);
  EXPECT_EQ(p.ZeilenTabelle(4, 3), 53);
  p.ZeileErste = 1;
  p.ZeileLetzte = 2;
  p.TabellenzeilenLeeren();
  EXPECT_EQ(p.ZeilenTabelle(2, 5), 0);
  EXPECT_EQ(p.ZeilenTabelle(2, 1), 21);
}

TEST_F(Ablauf, ListRowsAndPositionComparison) {
  SCSLSDOC& p = Bereit();
  long zeile = 77, weiter = 0;
  SCString pos = erptest::Record(rtype::POSITION, {{9, "K"}, {1, "K"}, {10, "100"}, {13, "A-100"}});
  p.KZeileInListe(&zeile, pos, &weiter);
  weiter = 1;
  p.KZeileInListe(&zeile, pos, &weiter);
  p.KZeileInListe(&zeile, pos, &weiter);
  EXPECT_EQ(zeile, 2);
  EXPECT_EQ(GuiScrollQueryItemCount(h, "SCH435E_KZEIL_SC"), 3);
  SCString text;
  GuiScrollQueryItem(h, "SCH435E_KZEIL_SC", text, 0, 3);
  EXPECT_EQ(T(text), "A-100");

  SCString andere = pos;
  EXPECT_EQ(p.PositionenGleich(pos, andere), 1);
  p.MID(andere, 639, 1) = "X";
  EXPECT_EQ(p.PositionenGleich(pos, andere), 0);
}

TEST_F(Ablauf, RtfReferencesAndMacroFiles) {
  SCSLSDOC& p = Bereit();
  SCString ohne = "kein Verweis\r\n";
  p.RtfTextAufloesen(ohne);
  EXPECT_EQ(ohne, "kein Verweis\r\n");
  SCGlbVar::SetText("GV_TEXT1", h, "{\\rtf1 Hallo\\par Welt}");
  SCString mit = "$RTF$[GV_TEXT1]";
  p.RtfTextAufloesen(mit);
  EXPECT_EQ(mit.str().find('\r'), std::string::npos);
  EXPECT_NE(mit.str().find("Hallo"), std::string::npos);
  EXPECT_EQ(mit.str().find("\\rtf1"), std::string::npos);

  p.KopfSatzart = rtype::AUFTRAGSKOPF;
  EXPECT_EQ(p.MakroDateiAusfuehren("X.MAK"), 1);
  EXPECT_TRUE(co.Captured("macro").empty());
  p.KopfSatzart = rtype::ANGEBOTSKOPF;
  EXPECT_EQ(p.MakroDateiAusfuehren("X.MAK"), 1);
  EXPECT_EQ(co.Captured("macro").size(), 1u);
}

// ---- press costs of a quote line ----

TEST_F(Ablauf, PresskostenOfOneOperation) {
  SCSLSDOC& p = Bereit("431");
  recs.Rec(rtype::TEILESTAMM, {{3, "A-100"}, {25, "AP1"}});
  recs.Rec(rtype::ARBEITSPLAN,
           {{3, "AP1"}, {4, "10"}, {6, "MSAEGE"}, {16, "MA"}, {10, "M"}, {12, "2"}, {11, "10"}, {7, "1"}});
  recs.Rec(rtype::RESSOURCE, {{16, "MA"}, {3, "MSAEGE"}, {11, "60"}});
  PutField(p.DispoSatz, rtype::DISPOSATZ, 22, "5");
  SCString pos = erptest::Record(rtype::POSITION, {{1, "K"}, {13, "A-100"}});
  EXPECT_EQ(p.PresskostenBerechnen(pos), 1);
  EXPECT_DOUBLE_EQ(p.VAL(FieldTextClipped(pos, rtype::POSITION, 66)), 4.0);
  EXPECT_DOUBLE_EQ(p.VAL(FieldTextClipped(pos, rtype::POSITION, 97)), 4.0);
  // an excluded kind code leaves the operation out
  co.Ini("SLSDOC.INI", "[PGM105]\nMaTypNot=a,X\n");
  EXPECT_EQ(p.MaTypZugelassen("M"), 1);
  EXPECT_EQ(p.MaTypZugelassen("A"), 0);
  EXPECT_EQ(p.MaTypZugelassen("a"), 1);
  // orders never get the figures
  p.KopfSatzart = rtype::AUFTRAGSKOPF;
  SCString leer = erptest::Record(rtype::POSITION, {{1, "K"}, {13, "A-100"}});
  EXPECT_EQ(p.PresskostenBerechnen(leer), 1);
  EXPECT_EQ(leer, SCString(erptest::Record(rtype::POSITION, {{1, "K"}, {13, "A-100"}})));
}

// ---- substitution of foreign part numbers ----

TEST_F(Ablauf, FremdTeilnummerUmsetzen) {
  SCSLSDOC& p = Bereit();
  recs.Rec(rtype::TEILNRSUCHE, {{1, "KD-4711"}, {2, "A-100"}});
  p.TnrUmsetzen = SCSLSDOC::WAHR;
  p.TnrMarker = "#";
  p.TnrSatzart = rtype::TEILNRSUCHE;
  p.TnrIndex = 1;
  p.TnrSchluesselFeld = 1;
  p.TnrErgebnisFeld = 2;
  struct Fall {
    const char* eingabe;
    const char* ergebnis;
  } faelle[] = {{"#KD-4711", "A-100"}, {"#KD-0000", "#KD-0000"}, {"KD-4711", "KD-4711"}};
  for (const auto& f : faelle) {
    p.PosPuffer = BlankRecord(rtype::POSITION);
    PutField(p.PosPuffer, rtype::POSITION, 13, f.eingabe);
    p.FremdTeilnummerUmsetzen();
    EXPECT_EQ(T(FieldTextClipped(p.PosPuffer, rtype::POSITION, 13)), f.ergebnis) << f.eingabe;
  }
  // a table the dictionary does not know is a system error; the position stays
  p.TnrSatzart = 998;
  p.PosPuffer = BlankRecord(rtype::POSITION);
  PutField(p.PosPuffer, rtype::POSITION, 13, "#KD-4711");
  p.FremdTeilnummerUmsetzen();
  EXPECT_EQ(T(FieldTextClipped(p.PosPuffer, rtype::POSITION, 13)), "#KD-4711");
  ASSERT_EQ(Boxen().size(), 1u);
  EXPECT_EQ(Boxen()[0].data.at("source"), "SvcSysError");
}
