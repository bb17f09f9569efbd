// Order building on the demo company: a whole import run that lays down a
// header from the customer, numbers it from the number range, builds
// positions from the part master with quantities, unit factors and committed
// quantities; the same run as a trial run; and tables for the building
// blocks (position kinds, blocked parts, packaging check, committed
// quantity modes, e-mail fields of the header).
#include "fixture.h"

using namespace ordimptest;
using erptest::Records;

namespace {
// Two parts of their own: T-100 sold in its stock unit, T-200 sold in KG
// with 2 STK to the KG.
void TeileAnlegen(Records& recs) {
  recs.Rec(6, {{3, "T-100"}, {4, "Bolzen"}, {13, "STK"}, {22, "4.00"}, {24, "0.500"}, {34, "2"}});
  recs.Rec(6, {{3, "T-200"}, {4, "Mutter"}, {13, "STK"}, {22, "1.00"}, {24, "0.100"}, {108, "T-100"}});
  for (const char* t : {"T-100", "T-200"}) {
    recs.Rec(27, {{1, t}, {2, "001"}});
    recs.Rec(104, {{1, t}});
  }
  recs.Rec(28, {{1, "T-100"}, {2, "STK"}, {3, "9.00"}});
  recs.Rec(28, {{1, "T-200"}, {2, "KG"}, {3, "2.00"}});
  recs.Rec(24, {{3, "T-100"}, {4, "001"}, {7, "50"}, {12, "5"}});
  recs.Rec(24, {{3, "T-200"}, {4, "001"}, {7, "50"}});
  recs.Rec(25, {{1, "STK"}, {2, "KG"}, {3, "T-200"}, {4, "2"}, {5, "1"}, {8, "1"}});
}

// Target field of text variable I n (the second bank; the first is read-only).
std::string ZielText(long n, long laenge) { return Auf("I" + Rechts(n, 3), 8) + Null8(1) + Null8(laenge) + std::string(8, ' '); }

// Header line "K" + customer (3-10) + contact person (12); position line
// "P" + part (3-27) + quantity (29-38) + customer part number (40-49) +
// position text (51-70).
std::vector<std::string> Auftragsbeschreibung() {
  return {
      // header: blank header, customer read, header from the customer, number
      Befehl(1, ZielFeld(38, 1), kKeineQuelle, "220"),
      Befehl(1, ZielSatz(41), kKeineQuelle, "901"),
      Befehl(1, ZielFeld(41, 3), QuellPos(0, 3, 8)),
      Befehl(1, ZielSatz(41), kKeineQuelle, "100"),
      Befehl(1, ZielFeld(38, 120), QuellPos(0, 12, 1)),
      Befehl(1, ZielFeld(38, 1), kKeineQuelle, "219"),
      Befehl(1, ZielFeld(38, 1), kKeineQuelle, "090"),
      Befehl(1, ZielFeld(38, 49), kKeineQuelle, "001 USD"),
      Befehl(1, ZielFeld(38, 50), kKeineQuelle, "001 1"),
      Befehl(1, ZielFeld(38, 49), kKeineQuelle, "095 1"),
      Befehl(1, ZielSatz(38), kKeineQuelle, "101"),
      // position: next number, new K line, part, quantity, committed quantity
      Befehl(2, ZielFeld(47, 11), kKeineQuelle, "091 0"),
      Befehl(2, ZielFeld(47, 1), kKeineQuelle, "221 K"),
      Befehl(2, ZielText(1, 25), QuellPos(0, 3, 25)),
      Befehl(2, ZielText(1, 25), QuellPos(0, 40, 10), "228"),
      Befehl(2, ZielPos(448, 400, 1), kKeineQuelle, "222 K"),
      Befehl(2, ZielFeld(23, 22), QuellPos(0, 29, 10)),
      Befehl(2, ZielFeld(23, 22), kKeineQuelle, "223 K"),
      Befehl(2, ZielFeld(23, 22), kKeineQuelle, "224 K"),
      Befehl(2, ZielFeld(47, 23), kKeineQuelle, "096"),
      Befehl(2, ZielFeld(47, 23), kKeineQuelle, "218"),
      Befehl(2, ZielFeld(47, 51), kKeineQuelle, "098"),
      Befehl(2, ZielSatz(23), kKeineQuelle, "101"),
      Befehl(2, ZielFeld(47, 40), kKeineQuelle, "001 IND"),
      Befehl(2, ZielFeld(47, 1), QuellPos(0, 51, 20), "225"),
      Befehl(2, ZielSatz(47), kKeineQuelle, "101"),
      // end of the order: reconcile with its minimum-order surcharge
      Befehl(3, ZielFeld(38, 1), kKeineQuelle, "207"),
  };
}
const std::vector<std::string> kErkennung = {Pruefung(1, 2, 1, 1, "K"), Pruefung(2, 2, 1, 1, "P"),
                                             Pruefung(3, 2, 1, 1, "E")};
const std::vector<std::string> kEingabe = {
    "K 10001    1", "P " + Auf("T-100", 25) + " " + Auf("4", 10) + " " + Auf("KT-100", 10) + " Erste Zeile",
    "P " + Auf("T-200", 25) + " " + Auf("3", 10) + " " + Auf("", 10) + " Zweite Zeile",
    "P " + Auf("", 25) + " " + Auf("1", 10) + " " + Auf("KT-100", 10) + " Dritte Zeile", "E"};

// The condition sequence "1000" and the search switch in GV_rest; a
// minimum order value of 100 with a difference surcharge for customer 10001.
void PreiseUndMindestwert(erptest::TestCompany& co, Records& recs) {
  std::string erp = co.ReadFile("ini/ERP.INI");
  const size_t von = erp.find("GV_rest=\""), bis = erp.find('\n', von);
  erp.replace(von, bis - von, "GV_rest=\"KSGZTAF  JJJJJ     ABRG    QP   EUR   1000              1\"");
  co.File("ini/ERP.INI", erp);
  co.Ini("ORDIMP.INI", "[SLSDOC]\nMinAufArtDiff=ZUSCHLAG\n");
  rt::IniFlushCache();
  recs.Rec(43, {{3, "1"}, {5, "10001"}, {6, "T-100"}, {8, "1"}, {13, "8.00"}, {19, "EUR"}, {20, "00000000"},
                {22, "99999999"}, {26, "1"}});
  recs.Rec(6, {{1, "P"}, {3, "ZUSCHLAG"}, {13, "STK"}});
  recs.Rec(27, {{1, "ZUSCHLAG"}});
  recs.Rec(28, {{1, "ZUSCHLAG"}, {2, "STK"}});
  recs.Rec(104, {{1, "ZUSCHLAG"}});
}
}  // namespace

TEST_F(Lauf, OrderFromHeaderAndPositionCommands) {
  TeileAnlegen(recs);
  const long kundenteile = recs.Count(83);
  PreiseUndMindestwert(co, recs);
  {
    auto k = *recs.Find(41, 1, {{3, "10001"}});
    SCString ks(k);
    frame::fields::PutField(ks, 41, 364, "100.00");
    frame::fields::PutField(ks, 41, 365, "2");
    ULONG isn = 0;
    SCString such = ks;
    long a = co.App("ORDIMP", {.menu = "448"});
    rt::ApplScope sc(a);
    DbsSelect(a, 41, 1, 1, such, isn);
    DbsUpdate(a, 41, ks, isn);
  }
  Beschreibung(kErkennung, Auftragsbeschreibung(), kEingabe);
  SCORDIMP& p = Starte(EinLauf());
  EXPECT_EQ(flucht, "");

  // Header: number drawn from "NK400dis", customer, contact e-mail.
  auto koepfe = recs.All(38);
  ASSERT_EQ(koepfe.size(), 1u);
  const std::string& kopf = koepfe[0];
  EXPECT_EQ(Records::Field(38, kopf, 1), "4600001");
  EXPECT_EQ(Records::Field(38, kopf, 13), "10001");
  EXPECT_EQ(Records::Field(38, kopf, 143), "s.kraemer@bauer-maschinenbau.example");
  EXPECT_EQ(Records::Field(38, kopf, 144), "s.kraemer@bauer-maschinenbau.example");
  EXPECT_EQ(Records::Field(38, kopf, 145), "s.kraemer@bauer-maschinenbau.example");
  EXPECT_EQ(Records::Field(38, kopf, 10), "20260316");
  EXPECT_EQ(recs.Parameter("NK400dis")->substr(8, 7), "4600001");

  // Positions 10 and 20 with their dispositions.
  auto pos = recs.All(47);
  ASSERT_EQ(pos.size(), 4u);
  EXPECT_EQ(Records::Number(47, pos[0], 11), 10);
  EXPECT_EQ(Records::Number(47, pos[1], 11), 20);
  // The third line names only the customer part number learnt on the first.
  EXPECT_EQ(Records::Field(47, pos[2], 13), "T-100");
  auto kt = recs.Find(83, 2, {{1, "0"}, {2, "10001"}, {4, "KT-100"}});
  ASSERT_TRUE(kt);
  EXPECT_EQ(Records::Field(83, *kt, 3), "T-100");
  EXPECT_EQ(recs.Count(83), kundenteile + 1);
  // Individual position texts.
  long texte = 0;
  for (auto& t : recs.All(46))
    if (Records::Field(46, t, 1) == "IND" && Records::Field(46, t, 6) == "4600001") {
      ++texte;
      if (Records::Number(46, t, 7) == 10) {
        EXPECT_EQ(Records::Field(46, t, 11), "Erste Zeile");
      }
    }
  EXPECT_EQ(texte, 3);
  EXPECT_EQ(Records::Field(47, pos[0], 1), "K");
  EXPECT_EQ(Records::Field(47, pos[0], 13), "T-100");
  EXPECT_EQ(Records::Field(47, pos[0], 14), "10001");
  EXPECT_EQ(Records::Field(47, pos[0], 52), "001");
  EXPECT_DOUBLE_EQ(Records::Number(47, pos[0], 39), 2.0);  // 4 x 0.5
  // Prices in the order's currency USD (rate 1.08): T-100 from its condition
  // (8.00 EUR), T-200 from its list price (2.00 EUR per KG); values.
  EXPECT_DOUBLE_EQ(Records::Number(47, pos[0], 23), 8.64);
  EXPECT_DOUBLE_EQ(Records::Number(47, pos[1], 23), 2.16);
  EXPECT_DOUBLE_EQ(Records::Number(47, pos[0], 25), 34.56);
  EXPECT_DOUBLE_EQ(Records::Number(47, pos[0], 24), 32.0);  // home currency
  EXPECT_DOUBLE_EQ(Records::Number(47, pos[1], 25), 6.48);
  EXPECT_DOUBLE_EQ(Records::Number(47, pos[0], 51), 34.56 - 4 * 4.00 * 1.08);  // margin
  // The minimum order value 100: a difference surcharge position 30/10
  // makes up the shortfall; the reconciled header carries the order value.
  EXPECT_EQ(Records::Field(47, pos[3], 13), "ZUSCHLAG");
  EXPECT_EQ(Records::Number(47, pos[3], 11), 40);
  EXPECT_EQ(Records::Number(47, pos[3], 12), 10);
  EXPECT_DOUBLE_EQ(Records::Number(47, pos[3], 23), 100 - 34.56 - 6.48 - 8.64);
  EXPECT_DOUBLE_EQ(Records::Number(38, *recs.Find(38, 1, {{1, "4600001"}}), 90), 100);
  auto dispo = [&](double posnr) -> std::optional<std::string> {
    for (auto& d : recs.All(23))
      if (Records::Field(23, d, 11) == "4600001" && Records::Number(23, d, 12) == posnr) return d;
    return std::nullopt;
  };
  auto d1 = dispo(10), d2 = dispo(20);
  ASSERT_TRUE(d1 && d2);
  EXPECT_EQ(Records::Field(23, *d1, 2), "10");
  EXPECT_EQ(Records::Field(23, *d1, 8), "001");
  EXPECT_DOUBLE_EQ(Records::Number(23, *d1, 23), 4);
  EXPECT_DOUBLE_EQ(Records::Number(23, *d1, 34), 1);
  EXPECT_DOUBLE_EQ(Records::Number(23, *d2, 23), 3);
  EXPECT_DOUBLE_EQ(Records::Number(23, *d2, 34), 2);
  EXPECT_EQ(Records::Field(23, *d2, 33), "KG");

  // Committed quantities in stock units on the part and its stock record.
  EXPECT_DOUBLE_EQ(Records::Number(6, *recs.Find(6, 1, {{3, "T-100"}}), 34), 7);
  EXPECT_DOUBLE_EQ(Records::Number(24, *recs.Find(24, 1, {{3, "T-100"}, {4, "001"}}), 12), 10);
  EXPECT_DOUBLE_EQ(Records::Number(6, *recs.Find(6, 1, {{3, "T-200"}}), 34), 6);
  EXPECT_DOUBLE_EQ(Records::Number(24, *recs.Find(24, 1, {{3, "T-200"}, {4, "001"}}), 12), 6);

  auto zaehler = [&](long stelle) { return SCORDIMP::VAL(p.Maske.Mid(stelle - 1, 10)); };
  EXPECT_EQ(zaehler(500), 8);
  EXPECT_EQ(zaehler(510), 3);
  EXPECT_EQ(zaehler(520), 1);
  EXPECT_EQ(zaehler(530), 4);
  EXPECT_EQ(zaehler(550), 0);
  EXPECT_EQ(Zeilen(Datei("EDI/EDI-GEN.LOG")).size(), 8u);
}

TEST_F(Lauf, OrderTrialRunWritesNothing) {
  TeileAnlegen(recs);
  PreiseUndMindestwert(co, recs);
  Beschreibung(kErkennung, Auftragsbeschreibung(), kEingabe);
  const std::string nk = *recs.Parameter("NK400dis");
  const long dispos = recs.Count(23);
  const long kundenteile = recs.Count(83);
  SCORDIMP& p = Starte(EinLauf("J"));
  EXPECT_EQ(flucht, "");
  EXPECT_EQ(recs.Count(38), 0);
  EXPECT_EQ(recs.Count(47), 0);
  EXPECT_EQ(recs.Count(23), dispos);
  EXPECT_EQ(*recs.Parameter("NK400dis"), nk);
  EXPECT_DOUBLE_EQ(Records::Number(6, *recs.Find(6, 1, {{3, "T-100"}}), 34), 2);
  EXPECT_DOUBLE_EQ(Records::Number(24, *recs.Find(24, 1, {{3, "T-100"}, {4, "001"}}), 12), 5);
  auto zaehler = [&](long stelle) { return SCORDIMP::VAL(p.Maske.Mid(stelle - 1, 10)); };
  EXPECT_EQ(zaehler(500), 7);  // the same protocol: every record counts as written
  EXPECT_EQ(recs.Count(83), kundenteile);
  EXPECT_EQ(zaehler(550), 0);
  EXPECT_FALSE(Existiert("EDI/EDI-GEN.LOG"));
}
