// Surcharge and text lines of an imported order on a prepared program
// object: contract units (255), the metal surcharge part (256), metal lines
// from the part's metal records (260) with their recalculation after a
// quantity change, a metal line from the own record (259), surcharge lines
// from the price condition's slots (274), text positions from header texts
// (258) and the delivery date by lead time (261).
#include "fixture.h"

using namespace ordimptest;
using erptest::Records;
using namespace frame::fields;

namespace {
constexpr const char* kAuftrag = "4600021";

class Zuschlag : public Lauf {
 protected:
  // Item part T-M containing copper (2 kg per unit, rate 5) and brass
  // (1 kg, credited, rate 3); tin is locked and never priced.
  void Metalle() {
    recs.Rec(6, {{3, "T-M"}, {13, "STK"}});
    for (auto [teil, satz] : std::vector<std::pair<const char*, const char*>>{{"M-CU", "5"}, {"M-MS", "3"}, {"M-SN", "9"}}) {
      recs.Rec(6, {{3, teil}, {13, "KG"}, {23, "1"}});
      recs.Rec(28, {{1, teil}, {2, "KG"}, {3, satz}, {40, "1"}});
    }
    recs.Rec(151, {{1, "T-M"}, {2, "M-CU"}, {7, "2"}, {8, "1"}});
    recs.Rec(151, {{1, "T-M"}, {2, "M-MS"}, {6, "1"}, {7, "1"}, {8, "1"}});
    recs.Rec(151, {{1, "T-M"}, {2, "M-SN"}, {3, "X"}, {7, "1"}, {8, "1"}});
  }
  // The item line 10/0 of T-M with 10 ordered, in buffers 47 and 23.
  SCORDIMP& Posten(long probe = 0) {
    SCORDIMP& p = Vorbereitet();
    p.OhneUpdate = probe;
    auto& k = p.Satzpuffer(38);
    p.InitAuftragskopf();
    PutField(k, 38, 1, kAuftrag);
    PutField(k, 38, 13, "10001");
    PutField(k, 38, 6, "AB");
    p.Satzpuffer(41) = *recs.Find(41, 1, {{3, "10001"}});
    EXPECT_EQ(p.InitAuftragsposition("K", 0), 0);
    auto& pos = p.Satzpuffer(47);
    p.ZahlInFeld(pos, 47, 11, 10);
    p.ZahlInFeld(pos, 47, 12, 0);
    PutField(pos, 47, 13, "T-M");
    p.ZahlInFeld(pos, 47, 23, 10);
    auto& d = p.Satzpuffer(23);
    PutField(d, 23, 7, "T-M");
    p.ZahlInFeld(d, 23, 22, 10);
    return p;
  }
  std::vector<std::string> Zeilen(char art = 'Z') {
    std::vector<std::string> r;
    for (auto& x : recs.All(47))
      if (Records::Field(47, x, 10) == kAuftrag && Records::Field(47, x, 1) == std::string(1, art)) r.push_back(x);
    return r;
  }
  // A count written in the format of the disposition quantity, as a whole number.
  static std::string Zahl(const SCORDIMP& p, long von) {
    const SCString t = TrimBlanks(p.Eigensatz.Mid(von - 1, DDl(23, 22)));
    return t.IsEmpty() ? std::string() : std::to_string(static_cast<long>(SCORDIMP::VAL(t)));
  }
  static std::string Spalten(const SCORDIMP& p, long von, long laenge) {
    return TrimBlanks(p.Eigensatz.Mid(von - 1, laenge)).str();
  }
};
}  // namespace

TEST_F(Zuschlag, ContractUnitsRaiseEachCountToTheNextWholeNumber) {
  struct Fall {
    const char* menge;
    const char* einheitB;  // quantity of unit B (blank code when empty)
    const char* mengeA;
    const char* faktorC;
    const char* spalte147, *spalte148, *anzahlB, *anzahlA, *anzahlC;
  };
  const Fall faelle[] = {
      {"1000", "50", "10", "", "1", "1", "20", "2", ""},
      {"1001", "50", "10", "", "1", "1", "21", "3", ""},
      {"25", "", "12", "", "1", "", "", "3", ""},
      {"32", "", "10", "0.5", "1", "", "", "4", "2"},
      {"0", "50", "10", "", "", "", "", "", ""},
  };
  SCORDIMP& p = Vorbereitet();
  for (const Fall& f : faelle) {
    SCString& v = p.Satzpuffer(143);
    v = BlankRecord(143);
    PutField(v, 143, 24, "KAR");
    PutField(v, 143, 25, f.mengeA);
    if (*f.einheitB) {
      PutField(v, 143, 27, "PAL");
      PutField(v, 143, 28, f.einheitB);
    }
    if (*f.faktorC) {
      PutField(v, 143, 45, "LAG");
      PutField(v, 143, 46, f.faktorC);
    }
    p.Eigensatz = SCString(500, 'x');
    p.Textvariablen(1) = SCString(f.menge);
    p.ZielPuffer = ordimp::kTextVon;
    p.ZielStart = 1;
    p.ZielLaenge = 10;
    p.BerechneVertragseinheiten();
    EXPECT_EQ(Spalten(p, 147, 1), f.spalte147) << f.menge;
    EXPECT_EQ(Spalten(p, 148, 1), f.spalte148) << f.menge;
    EXPECT_EQ(Zahl(p, 164), f.anzahlB) << f.menge;
    EXPECT_EQ(Zahl(p, 149), f.anzahlA) << f.menge;
    if (*f.faktorC) {
      EXPECT_EQ(Zahl(p, 251), f.anzahlC) << f.menge;
    }
  }
}

TEST_F(Zuschlag, MetalSurchargePartOfThePartsMetalCode) {
  recs.Rec(1, {{1, "METALLC "}, {2, "CU-ZUS"}});
  SCORDIMP& p = Posten();
  p.Satzpuffer(6) = BlankRecord(6);
  PutField(p.Satzpuffer(6), 6, 50, "2");
  PutField(p.Satzpuffer(6), 6, 51, "C");
  EXPECT_EQ(p.ErmittleMetallzuschlag(), 0);
  EXPECT_EQ(Spalten(p, 179, DDl(6, 3)), "CU-ZUS");
  EXPECT_DOUBLE_EQ(SCORDIMP::VAL(p.Eigensatz.Mid(203, DDl(23, 22))), 20);
  EXPECT_EQ(Spalten(p, 219, 1), "C");
  // Without a parameter record the part number is "METALLZUSCHLAG".
  PutField(p.Satzpuffer(6), 6, 51, "B");
  EXPECT_EQ(p.ErmittleMetallzuschlag(), 0);
  EXPECT_EQ(Spalten(p, 179, DDl(6, 3)), "METALLZUSCHLAG");
  // A customer without surcharge leaves the columns blank.
  PutField(p.Satzpuffer(41), 41, 140, "1");
  EXPECT_EQ(p.ErmittleMetallzuschlag(), 0);
  EXPECT_EQ(Spalten(p, 179, 41), "");
}

TEST_F(Zuschlag, MetalLinesPerMetalAndTheirRecalculation) {
  Metalle();
  SCORDIMP& p = Posten();
  const long vorher = p.Zaehler47;
  ASSERT_EQ(p.MetallzuschlagZeilenAnlegen(), 0);
  auto z = Zeilen();
  ASSERT_EQ(z.size(), 2u);
  // Copper: 2 kg × 10 at 5; brass: 1 kg × 10 at 3, credited.
  EXPECT_EQ(Records::Field(47, z[0], 13), "M-CU");
  EXPECT_DOUBLE_EQ(Records::Number(47, z[0], 12), 10);
  EXPECT_DOUBLE_EQ(Records::Number(47, z[0], 28), 100);
  EXPECT_DOUBLE_EQ(Records::Number(47, z[0], 29), 100);
  EXPECT_DOUBLE_EQ(Records::Number(47, z[0], 39), 20000);
  EXPECT_EQ(Records::Field(47, z[0], 4).substr(8, 1), "M");
  EXPECT_EQ(Records::Field(47, z[1], 13), "M-MS");
  EXPECT_DOUBLE_EQ(Records::Number(47, z[1], 12), 20);
  EXPECT_DOUBLE_EQ(Records::Number(47, z[1], 28), -30);
  EXPECT_EQ(p.Zaehler47, vorher + 2);
  // The item line keeps its place and continues the numbering.
  EXPECT_EQ(TrimBlanks(FieldText(p.Satzpuffer(47), 47, 13)), SCString("T-M"));
  EXPECT_DOUBLE_EQ(FieldNumber(p.Satzpuffer(47), 47, 12), 20);
  EXPECT_DOUBLE_EQ(FieldNumber(p.Satzpuffer(23), 23, 22), 10);

  // A schedule halves the quantity: the metal lines follow.
  SCString item = p.Satzpuffer(47), dispo = p.Satzpuffer(23);
  p.ZahlInFeld(item, 47, 12, 0);
  p.ZahlInFeld(dispo, 23, 22, 5);
  EXPECT_EQ(p.MetallzuschlagZeilenNachrechnen(item, dispo), 0);
  z = Zeilen();
  EXPECT_DOUBLE_EQ(Records::Number(47, z[0], 28), 50);
  EXPECT_DOUBLE_EQ(Records::Number(47, z[0], 39), 10000);
  EXPECT_DOUBLE_EQ(Records::Number(47, z[1], 28), -15);
  // With a rounding step of 7 the amount goes up to the next multiple.
  SCString cu = z[0];
  PutField(cu, 47, 157, "7");
  ULONG isn = 0;
  SCString such = cu;
  ASSERT_EQ(DbsSelect(h, 47, 1, 1, such, isn), 0u);
  ASSERT_EQ(DbsUpdate(h, 47, cu, isn, 0), 0u);
  DbsUnlock(h, 47, 1, isn);
  EXPECT_EQ(p.MetallzuschlagZeilenNachrechnen(item, dispo), 0);
  EXPECT_DOUBLE_EQ(Records::Number(47, Zeilen()[0], 28), 56);
  // Quantity 0: weight and values 0.
  p.ZahlInFeld(dispo, 23, 22, 0);
  EXPECT_EQ(p.MetallzuschlagZeilenNachrechnen(item, dispo), 0);
  for (auto& x : Zeilen()) EXPECT_DOUBLE_EQ(Records::Number(47, x, 28), 0);
}

TEST_F(Zuschlag, MetalLinesLeftOutByCustomerModuleAndTrialRun) {
  Metalle();
  // The customer takes no copper surcharge.
  recs.Rec(83, {{1, "0"}, {2, "10001"}, {3, "M-CU"}, {9, "1"}});
  EXPECT_EQ(Posten().MetallzuschlagZeilenAnlegen(), 0);
  auto z = Zeilen();
  ASSERT_EQ(z.size(), 1u);
  EXPECT_EQ(Records::Field(47, z[0], 13), "M-MS");
  DbsDeleteAll(0, 47);
  // A trial run counts the line but writes nothing.
  SCORDIMP& p = Posten(1);
  const long vorher = p.Zaehler47;
  EXPECT_EQ(p.MetallzuschlagZeilenAnlegen(), 0);
  EXPECT_EQ(p.Zaehler47, vorher + 1);
  EXPECT_TRUE(Zeilen().empty());
  // Without module 34 nothing happens.
  co.Ini("ORDIMP.INI", "[INSTALLED]\n34=N\n");
  rt::IniFlushCache();
  EXPECT_EQ(Posten().MetallzuschlagZeilenAnlegen(), 0);
  EXPECT_TRUE(Zeilen().empty());
  // A metal without quotation is reported and stops the walk.
  co.Ini("ORDIMP.INI", "");
  rt::IniFlushCache();
  recs.Rec(151, {{1, "T-M"}, {2, "AL"}, {7, "1"}, {8, "1"}});
  recs.Rec(6, {{3, "AL"}});
  EXPECT_EQ(Posten().MetallzuschlagZeilenAnlegen(), 2602);
}

TEST_F(Zuschlag, MetalLineFromTheOwnRecordWithTheCustomersCondition) {
  Metalle();
  SCORDIMP& p = Posten();
  // The line is numbered among the stored positions of the order.
  ULONG isn = 0;
  SCString gespeichert = p.Satzpuffer(47);
  ASSERT_EQ(DbsInsert(h, 47, gespeichert, isn), 0u);
  SCString dgespeichert = p.Satzpuffer(23);
  PutField(dgespeichert, 23, 9, "K");
  PutField(dgespeichert, 23, 11, kAuftrag);
  p.ZahlInFeld(dgespeichert, 23, 12, 10);
  p.ZahlInFeld(dgespeichert, 23, 40, 0);
  ASSERT_EQ(DbsInsert(h, 23, dgespeichert, isn), 0u);
  OverwriteAt(p.Eigensatz, 179, FitLeft(SCString("M-CU"), DDl(6, 3)));
  OverwriteAt(p.Eigensatz, 204, FitRight(SCString("4"), DDl(23, 22)));
  OverwriteAt(p.Eigensatz, 219, "C");
  EXPECT_EQ(p.MetallzuschlagZeileAusSatz(), 0);
  SCString& z = p.Satzpuffer(47);
  EXPECT_EQ(FieldText(z, 47, 1), SCString("Z"));
  EXPECT_DOUBLE_EQ(FieldNumber(z, 47, 11), 10);
  EXPECT_DOUBLE_EQ(FieldNumber(z, 47, 28), 20);
  EXPECT_EQ(TrimBlanks(FieldText(z, 47, 41)), SCString("MZC"));
  EXPECT_TRUE(Zeilen().empty());  // prepared, not written
  // A valid customer condition for copper replaces the quotation rate.
  recs.Rec(43, {{3, "1"}, {5, "10001"}, {6, "M-CU"}, {8, "1"}, {13, "8"}, {15, "1"}, {18, "1"}});
  SCORDIMP& q = Posten();
  q.Satzpuffer(47) = gespeichert;
  OverwriteAt(q.Eigensatz, 179, FitLeft(SCString("M-CU"), DDl(6, 3)));
  OverwriteAt(q.Eigensatz, 204, FitRight(SCString("4"), DDl(23, 22)));
  EXPECT_EQ(q.MetallzuschlagZeileAusSatz(), 0);
  EXPECT_DOUBLE_EQ(FieldNumber(q.Satzpuffer(47), 47, 28), 32);
  // An unknown metal part.
  OverwriteAt(q.Eigensatz, 179, FitLeft(SCString("XX"), DDl(6, 3)));
  EXPECT_EQ(q.MetallzuschlagZeileAusSatz(), 2591);
}

TEST_F(Zuschlag, SurchargeLinesFromTheConditionSlots) {
  SCORDIMP& p = Posten();
  SCString& k = p.Satzpuffer(43);
  k = BlankRecord(43);
  PutField(k, 43, 3, "1");
  PutField(k, 43, 40, "5");     // slot 1: 5 percent
  PutField(k, 43, 54, "0");     // slot 3: an amount
  PutField(k, 43, 55, "2.5");
  OverwriteAt(p.Eigensatz, 247, " ");
  EXPECT_EQ(p.ZuschlagZeilenAusKondition(), 0);  // no condition applied to the item
  EXPECT_TRUE(Zeilen().empty());
  EXPECT_DOUBLE_EQ(SCORDIMP::VAL(p.Eigensatz.Mid(234, 12)), 10);
  OverwriteAt(p.Eigensatz, 247, "1");
  EXPECT_EQ(p.ZuschlagZeilenAusKondition(), 0);
  auto z = Zeilen();
  ASSERT_EQ(z.size(), 2u);
  EXPECT_DOUBLE_EQ(Records::Number(47, z[0], 30), 5);
  EXPECT_DOUBLE_EQ(Records::Number(47, z[0], 28), 0);
  EXPECT_DOUBLE_EQ(Records::Number(47, z[1], 28), 2.5);
  EXPECT_DOUBLE_EQ(Records::Number(47, z[1], 12), 20);
  // Slot 1 raised the running price by its percentage.
  EXPECT_DOUBLE_EQ(SCORDIMP::VAL(p.Eigensatz.Mid(234, 12)), 10.5);
  EXPECT_DOUBLE_EQ(FieldNumber(p.Satzpuffer(47), 47, 12), 20);
}

TEST_F(Zuschlag, TextPositionsFromHeaderTexts) {
  co.Ini("ORDIMP.INI", "[SLSDOC]\nTEXTGENIDK=KT1,KT2,KT3,KT4\nTEXTGENPOS=5\n");
  rt::IniFlushCache();
  SCORDIMP& p = Posten();
  for (const char* art : {"KT2", "KT4"}) {
    SCString key(static_cast<size_t>(DDp(46, 11) - 1), ' ');
    OverwriteAt(key, 1, art);
    OverwriteAt(key, 4, FieldText(p.Satzpuffer(38), 38, 13));
    EASvcText rq;
    rq.appl = h;
    rq.lSatzart = 46;
    rq.sSchluessel = key;
    rq.sText = SCString(std::string("Kopftext ") + art);
    rq.lOperation = 11;
    ASSERT_EQ(SvcTextOperation(rq), 0);
  }
  const long vorher = p.ZaehlerTextpos;
  p.TextPositionenAnlegen();
  // Only the second kind has a text; the fourth is past the list's end.
  auto t = Zeilen('T');
  ASSERT_EQ(t.size(), 1u);
  EXPECT_DOUBLE_EQ(Records::Number(47, t[0], 11), 5);
  EXPECT_EQ(Records::Field(47, t[0], 40), "IND");
  EXPECT_EQ(p.ZaehlerTextpos, vorher + 1);
  long kopien = 0;
  for (auto& x : recs.All(46))
    if (Records::Field(46, x, 1) == "IND" && Records::Field(46, x, 6) == kAuftrag &&
        Records::Field(46, x, 11) == "Kopftext KT2")
      ++kopien;
  EXPECT_EQ(kopien, 1);
}

TEST_F(Zuschlag, DeliveryDateByLeadTime) {
  SCORDIMP& p = Posten();
  SCString& p28 = p.Satzpuffer(28);
  p28 = BlankRecord(28);
  PutField(p28, 28, 47, "5");
  const SCString datum("20260420");
  EXPECT_EQ(p.ErmittleLieferterminLZ(2, 2, datum), datum);  // no TermLZprio
  co.Ini("ORDIMP.INI", "[SLSDOC]\nTermLZprio=2,1\n");
  rt::IniFlushCache();
  const SCString verschoben = p.ErmittleLieferterminLZ(2, 2, datum);
  EXPECT_EQ(verschoben.GetLength(), 8);
  EXPECT_LT(verschoben, datum);
  EXPECT_EQ(p.ErmittleLieferterminLZ(7, 2, datum), verschoben);  // mode 7 counts as 2
  EXPECT_EQ(p.ErmittleLieferterminLZ(1, 2, datum), datum);        // mode 1: no part lead time
  EXPECT_EQ(p.ErmittleLieferterminLZ(2, 2, SCString("99999999")), SCString("99999999"));
}

// The delivery-schedule demo's description: header and positions built from
// the masters, then the metal lines of the frame R-100 (copper with its
// metal base, brass with a rounding step); a trial run writes nothing.
TEST_F(Lauf, MetalLinesOfAWholeImport) {
  recs.Load(Lesen(rt::SourceRoot() / "data" / "demo" / "lieferabruf" / "records" / "10-metall.txt"));
  for (const char* name : {"ERKENN.INF", "MOVE.INF", "EDI.INF"})
    co.File(std::string("EDI/") + name, Lesen(rt::SourceRoot() / "data" / "demo" / "lieferabruf" / name));
  auto zeilen = [&]() {
    std::vector<std::string> r;
    for (auto& x : recs.All(47))
      if (Records::Field(47, x, 10) == "4700021") r.push_back(x);
    return r;
  };
  Starte(EinLauf("J"));
  EXPECT_TRUE(zeilen().empty());
  Starte(EinLauf("N"));
  const auto z = zeilen();
  ASSERT_EQ(z.size(), 4u);
  // Copper: (812.50 + 2 % - 150) per 100 kg × 1.5 kg × 2; brass: 310 × 2 kg × 2.
  struct Soll {
    const char* art;
    long pos, upos;
    const char* teil;
    double wert;
  };
  const Soll soll[] = {{"K", 10, 0, "R-100", -1}, {"Z", 10, 10, "CU", 20.36}, {"Z", 10, 20, "MS", 12.40},
                       {"K", 20, 0, "R-200", -1}};
  for (size_t i = 0; i < z.size(); ++i) {
    EXPECT_EQ(Records::Field(47, z[i], 1), soll[i].art) << i;
    EXPECT_DOUBLE_EQ(Records::Number(47, z[i], 11), soll[i].pos) << i;
    EXPECT_DOUBLE_EQ(Records::Number(47, z[i], 12), soll[i].upos) << i;
    EXPECT_EQ(Records::Field(47, z[i], 13), soll[i].teil) << i;
    if (soll[i].wert >= 0) {
      EXPECT_DOUBLE_EQ(Records::Number(47, z[i], 28), soll[i].wert) << i;
    }
  }
}
