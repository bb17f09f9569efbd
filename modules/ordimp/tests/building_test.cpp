// The building blocks of an order on a prepared program object: position
// kinds and their refusal, blocked parts, the packaging check, the modes of
// the committed-quantity booking with unit factors and locked records, the
// e-mail fields of the header, the next position number and the commands
// 209 and 212.
#include "fixture.h"

using namespace ordimptest;
using erptest::Records;
using namespace frame::fields;

namespace {
class Baustein : public Lauf {
 protected:
  SCORDIMP& Auftrag() {
    if (!recs.Find(6, 1, {{3, "T-100"}})) {
      recs.Rec(6, {{3, "T-100"}, {13, "STK"}, {34, "10"}, {108, "T-900"}});
      recs.Rec(27, {{1, "T-100"}, {2, "001"}});
      recs.Rec(28, {{1, "T-100"}, {2, "KG"}});
      recs.Rec(104, {{1, "T-100"}});
      recs.Rec(24, {{3, "T-100"}, {4, "001"}, {12, "10"}});
      recs.Rec(25, {{1, "STK"}, {2, "KG"}, {3, "T-100"}, {4, "2"}, {5, "1"}, {8, "1"}});
    }
    SCORDIMP& p = Vorbereitet();
    auto& k = p.Satzpuffer(38);
    p.InitAuftragskopf();
    PutField(k, 38, 1, "4600009");
    PutField(k, 38, 13, "10001");
    PutField(k, 38, 6, "AB");
    p.Satzpuffer(41) = *recs.Find(41, 1, {{3, "10001"}});
    return p;
  }
  // A K line of T-100 with the quantity, filled from the part master.
  SCORDIMP& Position(double menge) {
    SCORDIMP& p = Auftrag();
    EXPECT_EQ(p.InitAuftragsposition("K", 0), 0);
    PutField(p.Satzpuffer(47), 47, 13, "T-100");
    EXPECT_EQ(p.FuellePositionAusTeil("K", 0, SCString()), 0);
    p.ZahlInFeld(p.Satzpuffer(23), 23, 22, menge);
    return p;
  }
  double Teil34() { return Records::Number(6, *recs.Find(6, 1, {{3, "T-100"}}), 34); }
  double Lager12() { return Records::Number(24, *recs.Find(24, 1, {{3, "T-100"}, {4, "001"}}), 12); }
};
}  // namespace

TEST_F(Baustein, PositionKindsAndModes) {
  struct Fall {
    const char* art;
    long ergebnis;
    std::string f40, f46, dispo2;
  };
  const std::vector<Fall> faelle = {
      {"K", 0, "", "2", "10"}, {"G", 0, "", "", "08"}, {"T", 0, "IND", "", ""}, {"Z", 2211, "", "", ""},
      {"A", 0, "", "", ""},    {"X", 2210, "", "", ""}, {"", 2210, "", "", ""},
  };
  for (const auto& f : faelle) {
    SCOPED_TRACE(f.art);
    SCORDIMP& p = Auftrag();
    p.Satzpuffer(47) = BlankRecord(47);
    PutField(p.Satzpuffer(47), 47, 11, "70");
    EXPECT_EQ(p.InitAuftragsposition(f.art, 0), f.ergebnis);
    if (f.ergebnis != 0) continue;
    const SCString& pos = p.Satzpuffer(47);
    EXPECT_EQ(FieldText(pos, 47, 1), SCString(f.art));
    EXPECT_EQ(FieldNumber(pos, 47, 11), 70);
    EXPECT_EQ(FieldText(pos, 47, 10), SCString("4600009"));
    EXPECT_EQ(TrimBlanks(FieldText(pos, 47, 40)), SCString(f.f40));
    EXPECT_EQ(TrimBlanks(FieldText(pos, 47, 46)), SCString(f.f46));
    EXPECT_EQ(TrimBlanks(FieldText(p.Satzpuffer(23), 23, 2)), SCString(f.dispo2));
  }
  EXPECT_EQ(Druckzeilen(99).size(), 3u);  // F448053 twice, F000253 once

  // A blank position number becomes the position step.
  SCORDIMP& p = Auftrag();
  p.Satzpuffer(47) = BlankRecord(47);
  EXPECT_EQ(p.InitAuftragsposition("K", 0), 0);
  EXPECT_EQ(FieldNumber(p.Satzpuffer(47), 47, 11), p.PosSchrittweite);
  // Mode 2 leaves the position and rebuilds only the disposition.
  PutField(p.Satzpuffer(47), 47, 13, "T-100");
  PutField(p.Satzpuffer(47), 47, 3, "XY");
  EXPECT_EQ(p.InitAuftragsposition("K", 2), 0);
  EXPECT_EQ(FieldText(p.Satzpuffer(47), 47, 3), SCString("XY"));
  EXPECT_EQ(TrimBlanks(FieldText(p.Satzpuffer(23), 23, 7)), SCString("T-100"));
}

TEST_F(Baustein, PartFillingUnitsAndBlockedParts) {
  SCORDIMP& p = Position(3);
  EXPECT_DOUBLE_EQ(FieldNumber(p.Satzpuffer(23), 23, 34), 2);
  EXPECT_EQ(TrimBlanks(FieldText(p.Satzpuffer(23), 23, 8)), SCString("001"));
  PutField(p.Satzpuffer(47), 47, 13, "NIX");
  EXPECT_EQ(p.FuellePositionAusTeil("K", 0, SCString()), 2221);
  EXPECT_EQ(p.FuellePositionAusTeil("Q", 0, SCString()), 2220);

  // Blocking key 7 of record type 27: SperrV7 = 1 replaces the part by its
  // successor, 2 only notes it, no setting ignores it.
  struct Fall {
    std::string ini;
    long ergebnis;
    std::string teil;
  };
  for (const auto& f : std::vector<Fall>{{"[AUF]\nSperrV7=1\n", 1, "T-900"},
                                         {"[AUF]\nSperrV7=2\n", 0, "T-100"},
                                         {"[AUF]\n", 0, "T-100"}}) {
    SCOPED_TRACE(f.ini);
    co.Ini("ORDIMP.INI", f.ini);
    rt::IniFlushCache();
    SCORDIMP& q = Auftrag();
    PutField(q.Satzpuffer(27), 27, 1, "");
    {
      SCString s = *recs.Find(27, 1, {{1, "T-100"}});
      SCString such = s;
      ULONG isn = 0;
      DbsSelect(h, 27, 1, 1, such, isn);
      PutField(s, 27, 101, "7");
      DbsUpdate(h, 27, s, isn);
      DbsUnlock(h, 27, 1, isn);
    }
    q.Satzpuffer(47) = BlankRecord(47);
    PutField(q.Satzpuffer(47), 47, 13, "T-100");
    SCString teil = "T-100";
    const size_t vorher = Druckzeilen(95).size();
    EXPECT_EQ(q.PruefeTeilSperre(teil), f.ergebnis);
    EXPECT_EQ(TrimBlanks(teil), SCString(f.teil));
    EXPECT_EQ(Druckzeilen(95).size() - vorher, f.ini == "[AUF]\n" ? 0u : 1u);
    if (f.ergebnis == 1) {
      EXPECT_NE(Druckzeilen(95).back().text.find("(T-100 --> T-900)"), std::string::npos);
    }
  }
}

TEST_F(Baustein, PackagingCheck) {
  struct Fall {
    const char* modus;
    double menge;
    long ergebnis;
    double neu;
  };
  // Packaging quantity 12 in part field 35; T-100 sold in KG, 2 STK per KG:
  // the quantity is checked in the sales unit.
  const std::vector<Fall> faelle = {
      {"1", 5, 2, 12}, {"1", 12, 1, 12}, {"2", 5, 3, 5}, {"2", 12, 1, 12},
      {"3", 2, 3, 2},  {"3", 13, 2, 24}, {"0", 5, 0, 5},
  };
  for (const auto& f : faelle) {
    SCOPED_TRACE(std::string(f.modus) + " " + std::to_string(f.menge));
    co.Ini("ORDIMP.INI", std::string("[ORDIMP]\nMNGVPE=") + f.modus + "\nMNGVPEFELD=35\n");
    rt::IniFlushCache();
    SCORDIMP& p = Position(f.menge);
    PutField(p.Satzpuffer(6), 6, 35, "12");
    const long r = p.BerechnePositionsmengen("K", 1);
    EXPECT_EQ(r, f.ergebnis == 3 ? 2231 : 0);
    EXPECT_DOUBLE_EQ(FieldNumber(p.Satzpuffer(23), 23, 22), f.neu);
    if (f.ergebnis != 3) {
      EXPECT_DOUBLE_EQ(FieldNumber(p.Satzpuffer(23), 23, 23), f.neu);
    }
  }
  EXPECT_EQ(Druckzeilen(99).size(), 4u);  // M435067 and F435137 twice each
}

TEST_F(Baustein, CommittedQuantityModes) {
  struct Fall {
    long modus;
    std::string vorher;
    double teil, lager;
  };
  // Part 34 = 10, stock 12 = 10; 3 KG open at 2 STK per KG = 6 STK.
  const std::vector<Fall> faelle = {{0, "", 16, 16}, {1, "", 4, 4}, {2, "1", 12, 12}, {1, "", 0, 0}};
  for (const auto& f : faelle) {
    SCOPED_TRACE(f.modus);
    SCORDIMP& p = Position(f.modus == 1 && f.teil == 0 ? 9 : 3);
    ASSERT_EQ(p.BerechnePositionsmengen("K", 1), 0);
    OverwriteAt(p.Eigensatz, 272, FitRight("2", 15));
    const double t0 = Teil34(), l0 = Lager12();
    EXPECT_EQ(p.BucheBedarfsmenge(f.modus, "K"), 0);
    // mode 2 adds the difference to the previous quantity 2 (4 STK)
    const double soll = f.modus == 0 ? t0 + 6 : f.modus == 1 ? std::max(0.0, t0 - (f.teil == 0 ? 18 : 6)) : t0 + 2;
    EXPECT_DOUBLE_EQ(Teil34(), soll);
    EXPECT_DOUBLE_EQ(Lager12(), std::max(0.0, l0 + (soll - t0)));
  }
  EXPECT_EQ(Position(1).BucheBedarfsmenge(0, "G"), 2240);

  // A stock record locked by another application: neither record changes
  // and the part's lock is released.
  SCORDIMP& p = Position(3);
  ASSERT_EQ(p.BerechnePositionsmengen("K", 1), 0);
  const double t0 = Teil34(), l0 = Lager12();
  long andere = co.App("TEST");
  SCString sperre = *recs.Find(24, 1, {{3, "T-100"}, {4, "001"}});
  ULONG isn = 0;
  {
    rt::ApplScope sc(andere);
    ASSERT_EQ(DbsSelect(andere, 24, 1, 1, sperre, isn), 0u);
  }
  EXPECT_EQ(p.BucheBedarfsmenge(0, "K"), 2242);
  EXPECT_DOUBLE_EQ(Teil34(), t0);
  EXPECT_DOUBLE_EQ(Lager12(), l0);
  {
    rt::ApplScope sc(andere);
    DbsUnlock(andere, 24, 1, isn);
  }
  SCString teil = *recs.Find(6, 1, {{3, "T-100"}});
  ULONG tisn = 0;
  {
    rt::ApplScope sc(andere);
    EXPECT_EQ(DbsSelect(andere, 6, 1, 1, teil, tisn), 0u);  // the part is free again
    DbsUnlock(andere, 6, 1, tisn);
  }
  // Trial run: the checks run, nothing is written.
  p.OhneUpdate = 1;
  EXPECT_EQ(p.BucheBedarfsmenge(0, "K"), 0);
  EXPECT_DOUBLE_EQ(Teil34(), t0);
}

TEST_F(Baustein, HeaderEmailFields) {
  struct Fall {
    std::string ini, ansprech;
    std::string f143, f144;
  };
  const std::string kontakt = "s.kraemer@bauer-maschinenbau.example", kunde = "einkauf@bauer-maschinenbau.example";
  const std::vector<Fall> faelle = {
      {"", "1", kontakt, kontakt},
      {"", "", kunde, kunde},
      {"VBEMAILAB=3\n", "1", kunde, kontakt},
      {"VBEMAILAB=7\nVBEMAIL_IMMER=y\n", "", "", ""},
      {"VBEMAILVERSAND=2\n", "1", kontakt, ""},
  };
  for (const auto& f : faelle) {
    SCOPED_TRACE(f.ini + "|" + f.ansprech);
    co.Ini("ORDIMP.INI", "[SLSDOC]\n" + f.ini);
    rt::IniFlushCache();
    SCORDIMP& p = Auftrag();
    auto& k = p.Satzpuffer(38);
    PutField(k, 38, 120, f.ansprech);
    // 144 with VBEMAILVERSAND 2 names an address 1 of customer 10002 that has no e-mail
    PutField(k, 38, 31, "10002");
    PutField(k, 38, 32, "1");
    p.EmailAdressenVorbelegen();
    EXPECT_EQ(TrimBlanks(FieldText(k, 38, 143)), SCString(f.f143));
    if (f.ini == "VBEMAILVERSAND=2\n") {
      // no fallback needed? the address has no e-mail: contact person, then the address, then the customer
      EXPECT_EQ(TrimBlanks(FieldText(k, 38, 144)), SCString(kontakt));
    } else {
      EXPECT_EQ(TrimBlanks(FieldText(k, 38, 144)), SCString(f.f144));
    }
  }
}

TEST_F(Baustein, PositionNumbersAndConversions) {
  SCORDIMP& p = Auftrag();
  auto lauf = [&](const std::string& zeile) {
    p.Befehlstabelle[1] = ordimp::Befehlszeile{};
    p.Zeilenindex = 1;
    EXPECT_EQ(p.MoveZeileZerlegen(SCString(zeile), p.Befehlstabelle[1]), 0) << zeile;
    p.BefehlAnzahl = std::max(p.BefehlAnzahl, 1L);
    p.AktBlock = 1;
    p.ZielfeldPruefen();
    p.Arbeitsfeld = SCString(2048, ' ');
    p.Befehlsindex = 1;
    p.FuehreBefehlAus();
    return p.Befehlsstatus;
  };
  // No position yet: the first number of "NK400dis" (10); then after 30: 40.
  EXPECT_EQ(lauf(Befehl(1, ZielFeld(47, 11), kKeineQuelle, "091 0")), 0);
  EXPECT_DOUBLE_EQ(FieldNumber(p.Satzpuffer(47), 47, 11), 10);
  recs.Rec(47, {{9, "K"}, {10, "4600009"}, {11, "30"}, {12, ""}});
  EXPECT_EQ(lauf(Befehl(1, ZielFeld(47, 11), kKeineQuelle, "091 0")), 0);
  EXPECT_DOUBLE_EQ(FieldNumber(p.Satzpuffer(47), 47, 11), 40);
  p.Eingabezeile = "5";
  EXPECT_EQ(lauf(Befehl(1, ZielFeld(47, 11), QuellPos(0, 1, 1), "091 0")), 0);
  EXPECT_DOUBLE_EQ(FieldNumber(p.Satzpuffer(47), 47, 11), 35);
  PutField(p.Satzpuffer(38), 38, 1, "");
  EXPECT_EQ(lauf(Befehl(1, ZielFeld(47, 11), kKeineQuelle, "091 0")), 912);
  EXPECT_EQ(lauf(Befehl(1, ZielFeld(47, 11), kKeineQuelle, "091 7")), 912);

  // 209: time to seconds.
  struct Zeit {
    const char* text;
    long status;
    const char* ergebnis;
  };
  for (const auto& z : std::vector<Zeit>{{"1:2:3", 0, "3723"}, {"12:30", 2094, ""}, {"7", 2092, ""}}) {
    p.Eingabezeile = z.text;
    PutField(p.Satzpuffer(38), 38, 19, "");
    EXPECT_EQ(lauf(Befehl(1, ZielFeld(38, 19), QuellPos(0, 1, 10), "209")), z.status) << z.text;
    EXPECT_EQ(TrimBlanks(FieldText(p.Satzpuffer(38), 38, 19)), SCString(z.ergebnis));
  }
  // 203 needs a target of length 4.
  EXPECT_EQ(lauf(Befehl(1, ZielPos(448, 1, 5), kKeineQuelle, "203")), 2032);
  // 202 with a parameter of four characters.
  EXPECT_EQ(lauf(Befehl(1, ZielFeld(46, 1), kKeineQuelle, "202 ABCD")), 2023);
}

TEST_F(Baustein, MinimumOrderValueSurcharge) {
  co.Ini("ORDIMP.INI", "[SLSDOC]\nMinAufArtDiff=DIFF\nMinAufArtFix=FIX\n");
  rt::IniFlushCache();
  for (const char* t : {"DIFF", "FIX"}) {
    recs.Rec(6, {{1, "P"}, {3, t}, {13, "STK"}});
    recs.Rec(27, {{1, t}});
    recs.Rec(28, {{1, t}, {2, "STK"}});
    recs.Rec(104, {{1, t}});
  }
  struct Fall {
    const char* name;
    std::string art;
    double wert;                  // order value 38/90 with the surcharge position
    std::string vorhanden;        // part of an existing surcharge position
    double vorhandenWert;         // its value 47/24
    long positionen;              // surcharge positions afterwards
    double betrag;                // 47/23 of the surcharge position afterwards
  };
  const std::vector<Fall> faelle = {
      {"difference added", "2", 80, "", 0, 1, 20},
      {"fixed amount added", "1", 80, "", 0, 1, 7.5},
      {"difference adjusted", "2", 105, "DIFF", 15, 1, 10},
      {"difference unchanged", "2", 100, "DIFF", 10, 1, 10},
      {"difference zeroed", "2", 130, "DIFF", 10, 1, 0},
      {"fixed stays", "1", 130, "FIX", 7.5, 1, 7.5},
      {"minimum reached", "2", 120, "", 0, 0, 0},
  };
  long nummer = 4600100;
  for (const auto& f : faelle) {
    SCOPED_TRACE(f.name);
    SCORDIMP& p = Auftrag();
    const std::string nr = std::to_string(++nummer);
    auto& k = p.Satzpuffer(38);
    PutField(k, 38, 1, nr);
    p.ZahlInFeld(k, 38, 90, f.wert);
    ULONG kisn = 0;
    ASSERT_EQ(DbsInsert(h, 38, k, kisn), 0u);
    auto& kunde = p.Satzpuffer(41);
    PutField(kunde, 41, 364, "100.00");
    PutField(kunde, 41, 365, f.art);
    PutField(kunde, 41, 366, "7.50");
    recs.Rec(47, {{1, "K"}, {9, "K"}, {10, nr}, {11, "10"}, {13, "T-100"}, {24, std::to_string(f.wert - f.vorhandenWert)}});
    if (!f.vorhanden.empty())
      recs.Rec(47, {{1, "K"}, {9, "K"}, {10, nr}, {11, "20"}, {12, "10"}, {13, f.vorhanden},
                    {23, std::to_string(f.vorhandenWert)}, {24, std::to_string(f.vorhandenWert)}});
    p.Satzpuffer(47) = *recs.Find(47, 1, {{9, "K"}, {10, nr}, {11, "10"}});
    EXPECT_EQ(p.PruefeMindestauftragswert(k, kisn), 1);
    long anzahl = 0;
    double betrag = 0;
    for (auto& pos : recs.All(47)) {
      if (Records::Field(47, pos, 10) != nr) continue;
      const std::string teil = Records::Field(47, pos, 13);
      if (teil == "DIFF" || teil == "FIX") {
        ++anzahl;
        betrag = Records::Number(47, pos, 23);
        if (f.vorhanden.empty()) {
          EXPECT_EQ(Records::Number(47, pos, 11), 10 + p.PosSchrittweite);
        }
      }
    }
    EXPECT_EQ(anzahl, f.positionen);
    EXPECT_DOUBLE_EQ(betrag, f.betrag);
  }
}

TEST_F(Baustein, PartsListExplosionIntoSubPositions) {
  // Parent B-1 (5 ordered) with the components T-100 (2 each) and T-200 (3
  // each), one line valid only until 2025 that is skipped.
  recs.Rec(6, {{3, "B-1"}, {13, "STK"}});
  recs.Rec(27, {{1, "B-1"}, {2, "001"}});
  recs.Rec(28, {{1, "B-1"}, {2, "STK"}});
  recs.Rec(104, {{1, "B-1"}});
  recs.Rec(24, {{3, "B-1"}, {4, "001"}});
  recs.Rec(6, {{3, "T-200"}, {13, "STK"}});
  recs.Rec(27, {{1, "T-200"}, {2, "001"}});
  recs.Rec(28, {{1, "T-200"}, {2, "STK"}});
  recs.Rec(104, {{1, "T-200"}});
  recs.Rec(24, {{3, "T-200"}, {4, "001"}});
  SCORDIMP& p = Auftrag();
  recs.Rec(7, {{3, "B-1"}, {4, "10"}, {7, "T-100"}, {8, "2"}});
  recs.Rec(7, {{3, "B-1"}, {4, "20"}, {7, "T-200"}, {8, "3"}});
  recs.Rec(7, {{3, "B-1"}, {4, "30"}, {7, "T-200"}, {8, "9"}, {11, "B"}, {12, "251231"}});
  ASSERT_EQ(p.InitAuftragsposition("K", 0), 0);
  PutField(p.Satzpuffer(47), 47, 11, "10");
  PutField(p.Satzpuffer(47), 47, 13, "B-1");
  ASSERT_EQ(p.FuellePositionAusTeil("K", 0, SCString()), 0);
  p.ZahlInFeld(p.Satzpuffer(23), 23, 22, 5);
  ASSERT_EQ(p.BerechnePositionsmengen("K", 1), 0);
  // A set article (46 = "0"): the components carry the committed quantity.
  PutField(p.Satzpuffer(47), 47, 46, "0");
  const double t100 = Teil34();
  EXPECT_EQ(p.LoeseStuecklisteAuf(), 0);
  std::vector<std::string> unter;
  for (auto& pos : recs.All(47))
    if (Records::Field(47, pos, 10) == "4600009" && Records::Field(47, pos, 1) == "S") unter.push_back(pos);
  ASSERT_EQ(unter.size(), 2u);
  EXPECT_EQ(Records::Field(47, unter[0], 13), "T-100");
  EXPECT_EQ(Records::Number(47, unter[0], 11), 10);
  EXPECT_EQ(Records::Number(47, unter[0], 12), 10);
  EXPECT_EQ(Records::Field(47, unter[1], 13), "T-200");
  EXPECT_EQ(Records::Number(47, unter[1], 12), 20);
  auto dispo = [&](double upos) -> std::optional<std::string> {
    for (auto& d : recs.All(23))
      if (Records::Field(23, d, 11) == "4600009" && Records::Number(23, d, 40) == upos) return d;
    return std::nullopt;
  };
  ASSERT_TRUE(dispo(10) && dispo(20));
  // T-100 is sold in KG with 2 STK per KG: 10 STK are 5 KG.
  EXPECT_DOUBLE_EQ(Records::Number(23, *dispo(10), 22), 5);
  EXPECT_DOUBLE_EQ(Records::Number(23, *dispo(20), 22), 15);
  EXPECT_DOUBLE_EQ(Teil34(), t100 + 10);

  // A parts list naming its own parent stops there.
  recs.Rec(7, {{3, "T-200"}, {4, "10"}, {7, "T-200"}, {8, "1"}});
  PutField(p.Satzpuffer(47), 47, 13, "T-200");
  EXPECT_EQ(p.LoeseStuecklisteAuf(), 2293);
  // A part without a parts list changes nothing.
  PutField(p.Satzpuffer(47), 47, 13, "T-100");
  EXPECT_EQ(p.LoeseStuecklisteAuf(), 0);
  // Packing units of a parts-list line: quantity 25, unit 10, factor 2.
  SCString z = BlankRecord(7);
  PutField(z, 7, 8, "2");
  PutField(z, 7, 54, "1");
  PutField(z, 7, 56, "10");
  double m = 0;
  for (auto [rundung, soll] : std::vector<std::pair<const char*, double>>{{"1", 6}, {"2", 4}, {"", 5}}) {
    PutField(z, 7, 55, rundung);
    EXPECT_EQ(p.VerpackungsMenge(25, z, m), 1);
    EXPECT_DOUBLE_EQ(m, soll) << rundung;
  }
}

TEST_F(Baustein, DeliveryAddressNumbersAndMatching) {
  SCORDIMP& p = Auftrag();
  ASSERT_EQ(DDl(42, 4), 5);
  auto adressen = [&](const std::string& kunde, const std::vector<std::string>& nummern) {
    for (auto& n : nummern) {
      SCString r = BlankRecord(42);
      PutField(r, 42, 3, SCString(kunde));
      PutField(r, 42, 4, SCString(n));
      ULONG isn = 0;
      ASSERT_EQ(DbsInsert(h, 42, r, isn), 0u) << n;
    }
  };
  struct Fall {
    std::string kunde, modus;
    std::vector<std::string> nummern;
    std::string naechste;
  };
  const std::vector<Fall> faelle = {
      {"K1", " ", {}, "00001"},
      {"K2", " ", {"00017"}, "00018"},
      {"K3", " ", {"00099"}, "00100"},
      {"K4", "1", {"0001Z"}, "00020"},
      {"K5", "1", {"00ZZZ"}, "01000"},
      {"K6", " ", {"0001A"}, "00001"},  // a letter in decimal mode: gap search from the first number
      {"K7", " ", {"00001", "00002", "00004", "99999"}, "00003"},
      {"K8", " ", {"00002", "00003"}, "00004"},
      {"K9", " ", {"00002", "00003", "99999"}, "00001"},
  };
  for (const auto& f : faelle) {
    SCOPED_TRACE(f.kunde);
    adressen(f.kunde, f.nummern);
    PutField(p.Satzpuffer(42), 42, 3, "unverändert");
    EXPECT_EQ(p.NaechsteAdressnummer(SCString(f.kunde), SCString(f.modus)), SCString(f.naechste));
  }

  // Matching by contents ignores case and blanks; an address that matches
  // nothing is inserted under the next number.
  SCString r = BlankRecord(42);
  PutField(r, 42, 3, "K2");
  PutField(r, 42, 4, "00030");
  PutField(r, 42, 5, "Bauer KG");
  PutField(r, 42, 10, "86150");
  PutField(r, 42, 11, "Augsburg");
  ULONG isn = 0;
  ASSERT_EQ(DbsInsert(h, 42, r, isn), 0u);
  auto& b = p.Satzpuffer(42);
  b = BlankRecord(42);
  PutField(b, 42, 3, "K2");
  PutField(b, 42, 5, "BAUER  kg ");
  PutField(b, 42, 10, "86150");
  PutField(b, 42, 11, " augs burg");
  EXPECT_EQ(p.LieferadresseErmitteln(278), SCString("00030"));
  b = BlankRecord(42);
  PutField(b, 42, 3, "K2");
  PutField(b, 42, 5, "Neu GmbH");
  PutField(b, 42, 11, "Ulm");
  EXPECT_EQ(p.LieferadresseErmitteln(278), SCString("00031"));
  long neu = 0;
  for (auto& x : recs.All(42))
    if (Records::Field(42, x, 3) == "K2" && Records::Field(42, x, 4) == "00031" && Records::Field(42, x, 5) == "Neu GmbH") ++neu;
  EXPECT_EQ(neu, 1);
  b = BlankRecord(42);
  PutField(b, 42, 3, "K2");
  PutField(b, 42, 5, "Ohne Ort");
  EXPECT_EQ(p.LieferadresseErmitteln(278), SCString("     "));
}

TEST_F(Baustein, TextPositionsFromPartTexts) {
  co.Ini("ORDIMP.INI", "[SLSDOC]\nTextTN1ind=y\n");
  rt::IniFlushCache();
  SCORDIMP& p = Position(2);
  // the part's texts as the text service stores them
  for (auto [art, text] : std::vector<std::pair<const char*, const char*>>{{"TN1", "Bolzen gehärtet"}, {"TKN", "Kundentext"}}) {
    SCString k;
    DbsFormatRecord(46, k);
    PutField(k, 46, 1, art);
    PutField(k, 46, 4, "T-100");
    if (std::string(art) == "TKN") PutField(k, 46, 13, "10001");
    EASvcText rq;
    rq.appl = h;
    rq.lSatzart = 46;
    rq.sSchluessel = k.Left(DDp(46, 10) - 1);
    rq.sText = SCString(text);
    rq.lOperation = 11;
    ASSERT_EQ(SvcTextOperation(rq), 0);
  }
  PutField(p.Satzpuffer(47), 47, 11, "10");
  struct Fall {
    long modus;
    long neu;
  };
  long vorher = recs.Count(47);
  EXPECT_EQ(p.TeiletextPositionenAnlegen(0), 0);  // TN1 with its individual copy
  EXPECT_EQ(recs.Count(47), vorher + 1);
  EXPECT_EQ(p.TeiletextPositionenAnlegen(1), 0);  // TKN
  EXPECT_EQ(recs.Count(47), vorher + 2);
  std::vector<std::string> t;
  for (auto& x : recs.All(47))
    if (Records::Field(47, x, 10) == "4600009" && Records::Field(47, x, 1) == "T") t.push_back(x);
  ASSERT_EQ(t.size(), 2u);
  EXPECT_EQ(Records::Field(47, t[0], 40), "IND");
  EXPECT_EQ(Records::Number(47, t[0], 12), 10);
  EXPECT_EQ(Records::Number(47, t[1], 12), 20);
  EXPECT_EQ(Records::Field(47, t[0], 13), "T-100");
  // the individual copy of TN1 under the order's key
  long kopien = 0;
  for (auto& x : recs.All(46))
    if (Records::Field(46, x, 1) == "IND" && Records::Field(46, x, 6) == "4600009" && Records::Field(46, x, 11) == "Bolzen gehärtet") ++kopien;
  EXPECT_EQ(kopien, 1);
  // a part without texts: nothing
  PutField(p.Satzpuffer(47), 47, 13, "T-900");
  EXPECT_EQ(p.TeiletextPositionenAnlegen(2), 0);
  EXPECT_EQ(recs.Count(47), vorher + 2);
}

TEST_F(Baustein, DeletingAPositionTakesBackItsCommittedQuantity) {
  SCORDIMP& p = Position(3);  // 3 KG at 2 STK per KG: 6 STK open
  ASSERT_EQ(p.BerechnePositionsmengen("K", 1), 0);
  ASSERT_EQ(p.BucheBedarfsmenge(0, "K"), 0);
  PutField(p.Satzpuffer(47), 47, 11, "   10");
  PutField(p.Satzpuffer(23), 23, 12, "   10");
  ULONG isn = 0;
  ASSERT_EQ(DbsInsert(h, 47, p.Satzpuffer(47), isn), 0u);
  ASSERT_EQ(DbsInsert(h, 23, p.Satzpuffer(23), isn), 0u);
  const double t0 = Teil34(), l0 = Lager12();
  const long pos0 = recs.Count(47), dispo0 = recs.Count(23);
  EXPECT_EQ(p.PositionLoeschen(p.Satzpuffer(47)), 0);
  EXPECT_EQ(recs.Count(47), pos0 - 1);
  EXPECT_EQ(recs.Count(23), dispo0 - 1);
  EXPECT_DOUBLE_EQ(Teil34(), t0 - 6);
  EXPECT_DOUBLE_EQ(Lager12(), l0 - 6);
  // The disposition is gone: a second deletion finds nothing to take back.
  SCString d = BlankRecord(23);
  PutField(d, 23, 9, "K");
  PutField(d, 23, 11, "4600009");
  PutField(d, 23, 12, "   10");
  EXPECT_EQ(p.DispositionLoeschen(d), -1);
  EXPECT_DOUBLE_EQ(Teil34(), t0 - 6);
}

TEST_F(Baustein, PartNumbersFromPatternsAndTextCopies) {
  SCORDIMP& p = Auftrag();
  recs.Rec(6, {{3, "ABC"}, {4, "Muster"}});
  recs.Rec(27, {{1, "ABC"}, {2, "001"}});
  recs.Rec(28, {{1, "ABC"}, {2, "STK"}});
  for (int i = 1; i <= 17; ++i) recs.Rec(6, {{3, "ABC" + std::to_string(i)}});
  recs.Rec(6, {{3, "XY"}});
  recs.Rec(6, {{3, "XY9"}});
  recs.Rec(6, {{3, "XY17"}});
  struct Fall {
    const char* muster;
    long modus, laenge, ergebnis;
    const char* neu;
  };
  for (const auto& f : std::vector<Fall>{{"ABC", 1, 0, 0, "ABC18"},
                                         {"XY", 0, 0, 0, "XY10"},
                                         {"NIX", 0, 0, 2, ""},
                                         {"ABC", 0, 25, 1, ""}}) {
    SCOPED_TRACE(f.muster);
    PutField(p.Satzpuffer(6), 6, 3, f.muster);
    EXPECT_EQ(p.TeilnummerAusMuster(f.modus, f.laenge, p.Satzpuffer(6), p.Satzpuffer(27), p.Satzpuffer(28)), f.ergebnis);
    if (f.ergebnis == 0) {
      EXPECT_EQ(TrimBlanks(FieldText(p.Satzpuffer(6), 6, 3)), SCString(f.neu));
    }
  }
  EXPECT_EQ(TrimBlanks(FieldText(p.Satzpuffer(28), 28, 2)), SCString("STK"));

  // Part texts TN1 and TN2 copied to the new part number.
  for (const char* art : {"TN1", "TN2"}) {
    SCString k;
    DbsFormatRecord(46, k);
    PutField(k, 46, 1, art);
    PutField(k, 46, 4, "ABC");
    EASvcText rq;
    rq.appl = h;
    rq.lSatzart = 46;
    rq.sSchluessel = k.Left(DDp(46, 10) - 1);
    rq.sText = SCString("Zeile eins\r\nZeile zwei");
    rq.lOperation = 11;
    ASSERT_EQ(SvcTextOperation(rq), 0);
  }
  auto texte = [&](const char* teil) {
    long n = 0;
    for (auto& x : recs.All(46))
      if (Records::Field(46, x, 4) == teil) ++n;
    return n;
  };
  const long alt = texte("ABC");
  ASSERT_GT(alt, 0);
  EXPECT_EQ(p.TeiletexteKopieren("ABC", "ABC18", 0), 0);
  EXPECT_EQ(texte("ABC18"), alt);
  EXPECT_EQ(p.TeiletexteKopieren("ABC", "ABC   ", 0), 2);
  EXPECT_EQ(p.TeiletexteKopieren("", "ABC18", 0), 1);
}
