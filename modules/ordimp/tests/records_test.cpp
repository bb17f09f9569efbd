// Record commands against locks of other applications, the delivery-
// contract search (by key and by SQL through the plug-in), number ranges
// and the evaluation of failed database calls.
#include "fixture.h"
#include "runlib/appl.h"

using namespace ordimptest;

namespace {
long Ausfuehren(SCORDIMP& p, const std::string& zeile, long index = 1) {
  p.Befehlstabelle[index] = ordimp::Befehlszeile{};
  p.Zeilenindex = index;
  p.MoveZeileZerlegen(SCString(zeile), p.Befehlstabelle[index]);
  p.BefehlAnzahl = std::max(p.BefehlAnzahl, index);
  p.AktBlock = 1;
  p.ZielfeldPruefen();
  p.Arbeitsfeld = SCString(2048, ' ');
  p.Befehlsindex = index;
  p.FuehreBefehlAus();
  return p.Befehlsstatus;
}
}  // namespace

TEST_F(Lauf, UpdateOfARecordLockedByAnotherApplication) {
  recs.Rec(38, {{1, "4700001"}, {13, "10001"}});
  recs.Rec(38, {{1, "4700002"}, {13, "10002"}});
  const long andere = co.App("TEST");
  SCString gesperrt = SCString(erptest::KeyRecord(38, {{1, "4700001"}}));
  {
    rt::ApplScope s(andere);
    ASSERT_EQ(DbsSelect(andere, 38, 1, 1, gesperrt), 0u);
  }
  Beschreibung({Pruefung(1, 2, 1, 1, "K"), Pruefung(2, 2, 1, 1, "L")},
               {Befehl(1, ZielFeld(38, 1), QuellPos(0, 3, 7)), Befehl(1, ZielFeld(38, 7), kKeineQuelle, "001 X"),
                Befehl(1, ZielSatz(38), kKeineQuelle, "102"), Befehl(1, ZielSatz(38), kKeineQuelle, "082 017"),
                Befehl(2, ZielFeld(38, 1), QuellPos(0, 3, 7)), Befehl(2, ZielSatz(38), kKeineQuelle, "103")},
               {"K 4700001", "L 4700002"});
  Starte(EinLauf());
  EXPECT_EQ(flucht, "");
  // 102 reads with lock: the foreign lock answers 513 and the command ends
  // with 1022; no retry question is asked (that is the record procedures').
  EXPECT_TRUE(Boxen("Q000100").empty());
  auto fehl = Zeilen(Datei("EDI/EDI-FEHL.LOG"));
  ASSERT_EQ(fehl.size(), 1u);
  EXPECT_EQ(fehl[0].substr(9, 4), "1022");
  ASSERT_EQ(Druckzeilen(99).size(), 1u);
  EXPECT_NE(Druckzeilen(99)[0].text.find("Satz 38 nicht verarbeitet (513)"), std::string::npos);
  EXPECT_EQ(erptest::Records::Field(38, *recs.Find(38, 1, {{1, "4700001"}}), 7), "");
  // The lock taken by 103 is released at the end of the run.
  rt::ApplScope s(andere);
  SCString zweiter = SCString(erptest::KeyRecord(38, {{1, "4700002"}}));
  EXPECT_EQ(DbsSelect(andere, 38, 1, 1, zweiter), 0u);
}

TEST_F(Lauf, DeliveryContractByKeyAndBySql) {
  recs.Rec(143, {{1, "10001"}, {2, "W1"}, {3, "A1"}, {4, "A-100"}, {49, "ABL-EDI"}, {50, "WERK-EDI"}, {5, "7"}});
  recs.Rec(143, {{1, "10002"}, {2, "W1"}, {3, "A1"}, {4, "A-100"}});
  SCORDIMP& p = Vorbereitet();
  auto such = [](const erptest::FieldValues& v) { return SCString(erptest::KeyRecord(143, v)); };
  long nummer = 0;
  // by key: a blank plant and unloading point come from fields 50 and 49
  SCString s = such({{1, "10001"}, {4, "A-100"}, {50, "W1"}, {49, "A1"}});
  EXPECT_EQ(p.SucheLiefervertrag(s, "N", 1, 0, nummer), 0);
  EXPECT_EQ(erptest::Records::Field(143, s.str(), 2), "W1");
  EXPECT_EQ(erptest::Records::Number(143, p.Satzpuffer(143).str(), 5), 7);
  // the next contract of another customer is no match
  s = such({{1, "10000"}, {2, "W1"}, {3, "A1"}, {4, "A-100"}});
  EXPECT_EQ(p.SucheLiefervertrag(s, "N", 1, 0, nummer), 1);
  // by SQL on the EDI plant and unloading point; the keep flag 0 takes field 5 from the search
  s = such({{1, "10001"}, {50, "WERK-EDI"}, {49, "ABL-EDI"}, {4, "A-100"}, {5, "99"}});
  EXPECT_EQ(p.SucheLiefervertrag(s, "Y", 0, 0, nummer), 0);
  EXPECT_GT(nummer, 0);
  EXPECT_EQ(erptest::Records::Field(143, s.str(), 3), "A1");
  EXPECT_EQ(erptest::Records::Number(143, s.str(), 5), 99);
  // values are literals: a quote stays inside its value, a double quote is refused
  for (const char* kunde : {"10'01", "10\"01", "'OR 1=1"}) {
    s = such({{1, kunde}, {50, "WERK-EDI"}, {49, "ABL-EDI"}, {4, "A-100"}});
    EXPECT_EQ(p.SucheLiefervertrag(s, "Y", 1, 0, nummer), 1) << kunde;
  }
  // command 100 on record type 143 reads through the search
  p.SuchePerSQLSchalter = "Y";
  p.Satzpuffer(143) = such({{1, "10001"}, {50, "WERK-EDI"}, {49, "ABL-EDI"}, {4, "A-100"}});
  EXPECT_EQ(Ausfuehren(p, Befehl(1, ZielSatz(143), kKeineQuelle, "100")), 0);
  EXPECT_EQ(erptest::Records::Field(143, p.Satzpuffer(143).str(), 2), "W1");
  // the order header's contract (command 904) by customer, plant, unloading point and part
  p.Satzpuffer(38) = SCString(erptest::KeyRecord(38, {{13, "10001"}, {161, "A-100"}, {162, "WERK-EDI"}, {163, "ABL-EDI"}}));
  p.Satzpuffer(143) = SCString(erptest::KeyRecord(143, {}));
  EXPECT_EQ(Ausfuehren(p, Befehl(1, ZielSatz(38), kKeineQuelle, "904")), 0);
  EXPECT_EQ(erptest::Records::Field(143, p.Satzpuffer(143).str(), 1), "10001");
}

TEST_F(Lauf, NumberRangeDrawsFreeNumbersAndStopsWhenAllAreUsed) {
  SCORDIMP& p = Vorbereitet();
  p.ZieheNummer();
  EXPECT_EQ(p.Satzpuffer(1).Mid(8, 7), SCString("4600001"));
  EXPECT_EQ(recs.Parameter("NK400dis")->substr(8, 7), "4600001");
  // a trial run draws the same number again and writes nothing
  p.OhneUpdate = 1;
  p.ZieheNummer();
  p.ZieheNummer();
  EXPECT_EQ(p.Satzpuffer(1).Mid(8, 7), SCString("4600002"));
  EXPECT_EQ(recs.Parameter("NK400dis")->substr(8, 7), "4600001");
  // every number in use: one pass, then F000090
  p.OhneUpdate = 0;
  recs.SetParameter("NK400dis", "0000041000004300000410001000010");
  for (const char* n : {"0000041", "0000042", "0000043"}) recs.Rec(38, {{1, n}});
  p.ZieheNummer();
  EXPECT_EQ(p.Fehlerzustand, -1);
  EXPECT_EQ(Boxen("F000163").size(), 3u);
  EXPECT_EQ(Boxen("F000090").size(), 1u);
}

TEST_F(Lauf, DatabaseErrorsAndTheRetryQuestion) {
  SCORDIMP& p = Vorbereitet("box Q000100 2\ndberror 0\n");
  p.LetzterStatus = 530;
  p.WartenErlaubt = 0;
  p.BehandleDBFehler();
  EXPECT_EQ(p.Fehlerzustand, -2);
  EXPECT_EQ(co.Captured("syserror").size() + Boxen().size() > 0, true);
  p.Fehlerzustand = 0;
  p.WartenErlaubt = 1;
  p.LetzterStatus = 513;
  p.BehandleDBFehler();
  EXPECT_EQ(p.Wiederholen, 1);
  EXPECT_EQ(Boxen("Q000100").size(), 1u);
  p.LetzterStatus = 42;
  p.BehandleDBFehler();
  EXPECT_EQ(p.LetzterStatus, 0);
  EXPECT_EQ(p.Wiederholen, 0);
}

TEST_F(Lauf, RecordReadersOfUnitsCurrenciesAndAddresses) {
  SCORDIMP& p = Vorbereitet();
  // 25: the same unit in fields 1 and 2 needs no lookup
  p.Satzpuffer(25) = SCString(erptest::KeyRecord(25, {{1, "stk"}, {2, "STK"}}));
  p.LeseSatz25();
  EXPECT_EQ(p.SuchungGemacht, 0);
  EXPECT_EQ(erptest::Records::Field(25, p.Satzpuffer(25).str(), 1), "STK");
  // the demo unit conversion M -> KG for part M-100
  p.Satzpuffer(25) = SCString(erptest::KeyRecord(25, {{1, "m"}, {2, "KG"}, {3, "M-100"}}));
  p.ZugriffSatz25 = 0;
  p.LeseSatz25();
  EXPECT_EQ(p.SuchungGemacht, 1);
  EXPECT_EQ(p.LetzterStatus, 0);
  // 44: a blank header currency needs no lookup; the home currency without
  // a record gives GV_lwkz and result 2; an unknown one prepares F000150
  p.Satzpuffer(38) = SCString(erptest::KeyRecord(38, {}));
  p.LeseWaehrungssatz();
  EXPECT_EQ(p.Waehrungsergebnis, 0);
  p.Satzpuffer(38) = SCString(erptest::KeyRecord(38, {{49, "EUR"}}));
  DbsDeleteAll(h, 44);
  p.LeseWaehrungssatz();
  EXPECT_EQ(p.Waehrungsergebnis, 2);
  EXPECT_EQ(p.LetzterStatus, 0);
  EXPECT_EQ(erptest::Records::Field(44, p.Satzpuffer(44).str(), 1), "EUR");
  p.Satzpuffer(38) = SCString(erptest::KeyRecord(38, {{49, "XYZ"}}));
  p.LeseWaehrungssatz();
  EXPECT_EQ(p.Waehrungsergebnis, 1);
  EXPECT_EQ(p.Interaktion.sMeldung, SCString("F000150"));
  EXPECT_TRUE(Boxen("F000150").empty());  // prepared, not shown
}

TEST_F(Lauf, RecordCommandsReadInsertUpdateUnlock) {
  recs.Rec(41, {{3, "20001"}, {4, "Erster"}});
  SCORDIMP& p = Vorbereitet();
  auto kunde = [&](const char* nr) { frame::fields::PutField(p.Satzpuffer(41), 41, 3, nr); };
  struct Fall {
    const char* was;
    const char* kundennr;
    const char* befehl;
    long status;
  };
  const std::vector<Fall> faelle = {
      {"read", "20001", "100", 0},           {"read missing", "29999", "100", 1002},
      {"read missing, 105", "29999", "105", 0}, {"insert existing", "20001", "101", 1012},
      {"insert new", "20002", "101", 0},     {"insert duplicate with O", "20002", "101 O", 1013},
      {"read with lock", "20002", "103", 0}, {"update", "20002", "102", 0},
      {"update missing", "29998", "102", 1022}, {"unlock", "20002", "104", 0},
      {"first record", "", "109", 0},
  };
  for (const auto& f : faelle) {
    p.Satzpuffer(41) = SCString(erptest::KeyRecord(41, {}));
    if (*f.kundennr) kunde(f.kundennr);
    EXPECT_EQ(Ausfuehren(p, Befehl(1, ZielSatz(41), kKeineQuelle, f.befehl)), f.status) << f.was;
  }
  EXPECT_EQ(recs.Count(41), 6);  // the demo customers, 20001 and 20002
  EXPECT_EQ(p.ZaehlerSaetze, 2);  // the new one and the failed duplicate
  // in a trial run a read right after the insert of the same record type counts as read
  p.OhneUpdate = 1;
  p.Satzpuffer(41) = SCString(erptest::KeyRecord(41, {{3, "20003"}}));
  EXPECT_EQ(Ausfuehren(p, Befehl(1, ZielSatz(41), kKeineQuelle, "101")), 0);
  EXPECT_EQ(Ausfuehren(p, Befehl(1, ZielSatz(41), kKeineQuelle, "103"), 2), 0);
  EXPECT_EQ(recs.Count(41), 6);
}

TEST_F(Lauf, ContractOfTheHeaderByItsIdentifier) {
  SCORDIMP& p = Vorbereitet();
  SCString kopf(erptest::KeyRecord(38, {{13, "10001"}}));
  SCString vertrag(erptest::KeyRecord(143, {{1, "10001"}}));
  frame::fields::PutField(kopf, 38, 266, "KENNUNG-0000001");
  frame::fields::PutField(vertrag, 143, 990, "KENNUNG-0000001");
  // the contract at hand carries the header's identifier: no search at all
  EXPECT_EQ(p.SucheLiefervertragZumKopf(kopf, vertrag), 0);
  EXPECT_TRUE(co.Captured("syslog").empty());
  // no contract with the header's fields: not found, written to the system log
  frame::fields::PutField(kopf, 38, 266, "");
  EXPECT_EQ(p.SucheLiefervertragZumKopf(kopf, vertrag), 1);
  bool leer = false;
  for (auto& e : co.Captured("syslog"))
    if (e.text.find("ISN ist leer") != std::string::npos) leer = true;
  EXPECT_TRUE(leer);
}
