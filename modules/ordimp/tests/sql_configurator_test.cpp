// Posting codes 894 and 895 through the host's start with a request
// document: a two-row calculation request becomes a quote with two
// positions (geometry, pattern part, ring weight, press costs of the
// pattern part's routing), the request rows "InProgress" with the quote
// number and positions; a request left for manual processing; the
// recalculation of one position ("Processed") and its failure ("OnHold",
// errorcode "-3"); the press costs and ring diameters on their own.
#include <clocale>

#include "sql_fixture.h"

namespace ordimptest {
namespace {

using erptest::Records;

class Kalkulation : public SqlLauf {
 protected:
  void SetUp() override {
    ini_ += "[ORDIMP-WD]\nAPCheck=1\n";
    SqlLauf::SetUp();
    // The pattern part AN-100 covers rings up to 100 mm and 10 mm; its
    // routing (itself) has one press operation of 30 minutes set-up and 2
    // minutes per piece at 120 per hour.
    recs.Rec(6, {{3, "AN-100"}, {13, "STK"}, {24, "0.500"}, {25, "AN-100"}, {70, "100"}, {73, "10"}});
    recs.Rec(27, {{1, "AN-100"}, {2, "001"}});
    recs.Rec(28, {{1, "AN-100"}, {2, "STK"}, {3, "5.00"}});
    recs.Rec(104, {{1, "AN-100"}});
    recs.Rec(24, {{3, "AN-100"}, {4, "001"}});
    recs.Rec(10, {{3, "AN-100"}, {4, "10"}, {5, "1"}, {6, "PRESSE1"}, {7, "1"}, {10, "M"}, {11, "30"}, {12, "2"},
                  {16, "MA"}});
    recs.Rec(9, {{16, "MA"}, {3, "PRESSE1"}, {11, "120"}});
    Sql("CREATE TABLE SF_CalculationRequests(CustomerId TEXT, CalculationId TEXT, CalculationStatus TEXT, "
        "CompanyName TEXT, Street TEXT, HouseNumber TEXT, Country TEXT, PostalCode TEXT, City TEXT, VATNumber TEXT, "
        "TelephoneNumber TEXT, Name TEXT, Surname TEXT, Email TEXT, OfferNumber INTEGER, Margin TEXT, OfferDate TEXT, "
        "OfferPositionNumber TEXT, Quantity TEXT, OuterDiameter TEXT, Pitch TEXT, InnerDiameter TEXT, "
        "Thickness TEXT, Material TEXT, IsClockwise TEXT, ChamferInner TEXT, ChamferOuter TEXT, ChamferCut1 TEXT, "
        "ChamferCut2 TEXT, Segment TEXT, SegmentChar TEXT, SegmentWidth TEXT, ChamferPitchInner TEXT, "
        "ChamferPitchOuter TEXT, ChamferPitchCut1 TEXT, HasAttachments TEXT, AutomaticProcessing TEXT, "
        "OrvexPos INTEGER, OrvexUpos INTEGER)");
    Zeile("1", "10", "True", "True");
    Zeile("2", "20", "False", "True");
  }
  void Zeile(const std::string& pos, const std::string& menge, const std::string& rechts, const std::string& auto_) {
    Sql("INSERT INTO SF_CalculationRequests(CustomerId, CalculationId, CalculationStatus, Email, "
        "OfferPositionNumber, Quantity, OuterDiameter, Pitch, InnerDiameter, Thickness, Material, IsClockwise, "
        "ChamferInner, HasAttachments, AutomaticProcessing) VALUES('10001','K-1','Recorded','neu@kunde.example',?,?,"
        "'80','5','40','4','ST',?,'1','False',?)",
        {pos, menge, rechts, auto_});
  }
  static std::string Anfrage894() { return "postingcode=\"894\" linkpostingid=\"K-1\""; }
  std::vector<std::string> Positionen() {
    std::vector<std::string> r;
    for (auto& p : recs.All(47))
      if (Records::Field(47, p, 9) == "A") r.push_back(p);
    return r;
  }
};

TEST_F(Kalkulation, RequestBecomesQuoteWithGeometryAndPressCosts) {
  Anfrage(Anfrage894());
  EXPECT_EQ(flucht, "");
  EXPECT_EQ(Fehlercode(), "0") << Fehlertext();
  auto kopf = recs.Find(49, 1, {{1, "2600001"}});
  ASSERT_TRUE(kopf);
  EXPECT_EQ(Records::Field(49, *kopf, 13), "10001");
  EXPECT_EQ(Records::Field(49, *kopf, 143), "neu@kunde.example");
  EXPECT_EQ(Records::Field(49, *kopf, 180), "1");
  // the marks: no customer mark, customer 10001 found, special geometry
  // (a chamfer), no attachments
  EXPECT_EQ(kopf->substr(DDp(49, 254) - 1, 4), " 11 ");
  auto pos = Positionen();
  ASSERT_EQ(pos.size(), 2u);
  struct Soll {
    const char* posNr;
    const char* hand;
    double menge, kosten, zeit;
  } soll[] = {{"10", "R", 10, 10, 5}, {"20", "L", 20, 7, 3.5}};
  for (size_t i = 0; i < 2; ++i) {
    SCOPED_TRACE(i);
    const std::string& p = pos[i];
    EXPECT_EQ(Records::Number(47, p, 10), 2600001);
    EXPECT_EQ(Records::Field(47, p, 11), soll[i].posNr);
    EXPECT_EQ(Records::Field(47, p, 12), "10");
    EXPECT_EQ(Records::Field(47, p, 13), "AN-100");
    EXPECT_EQ(Records::Field(47, p, 95), soll[i].hand);
    EXPECT_EQ(Records::Field(47, p, 113), "1");
    EXPECT_EQ(Records::Number(47, p, 66), soll[i].kosten);
    EXPECT_EQ(Records::Number(47, p, 97), soll[i].zeit);
    // Ring diameters computed (the pattern part has none), weight from them.
    EXPECT_EQ(Records::Field(47, p, 134) + "|" + Records::Field(47, p, 132) + "|" + Records::Field(47, p, 131), "80.0|40.0|1");
    EXPECT_EQ(Records::Number(47, p, 159), 0.118);
    EXPECT_NEAR(Records::Number(47, p, 39), Records::Number(47, p, 159) * soll[i].menge, 0.01);
    auto d = recs.Find(23, 4, {{9, "A"}, {11, "2600001"}, {12, soll[i].posNr}, {40, "10"}});
    ASSERT_TRUE(d);
    EXPECT_EQ(Records::Number(23, *d, 22), soll[i].menge);
  }
  EXPECT_EQ(Wert("select group_concat(CalculationStatus || ':' || OfferNumber || ':' || OrvexPos || ':' || OrvexUpos, "
                 "'|') from SF_CalculationRequests"),
            "InProgress:2600001:10:10|InProgress:2600001:20:10");

  // 895: position 10 costed again; then a failing recalculation.
  Anfrage("postingcode=\"895\" orderno=\"2600001\" usflag1=\"1\" usstring1=\"10\" usstring2=\"10\"");
  EXPECT_EQ(Fehlercode(), "0") << Fehlertext();
  EXPECT_EQ(Wert("select CalculationStatus from SF_CalculationRequests where OrvexPos = 10"), "Processed");
  Anfrage("postingcode=\"895\" orderno=\"2600001\" usflag1=\"0\" usstring1=\"20\" usstring2=\"10\"");
  EXPECT_EQ(Fehlercode(), "-3");
  EXPECT_EQ(Fehlertext(), "Fehler bei Ermittlung Materialpreis");
  EXPECT_EQ(Wert("select CalculationStatus from SF_CalculationRequests where OrvexPos = 20"), "OnHold");
}

TEST_F(Kalkulation, OperationWithoutFirstSurchargeTakesTheCatalogueOperationsOne) {
  // 10 pieces: run cost 4, set-up cost 6 before surcharges (see SetUp).
  const struct {
    const char *zuschlag1, *katalog44;
    double kosten;
  } faelle[] = {
      {"", "", 10},       // neither: no surcharge
      {"", "50", 15},     // the catalogue operation's 50 percent
      {"10", "50", 11},   // the operation's own surcharge wins
      {"0", "25", 12.5},  // a surcharge of 0 counts as none
  };
  int nr = 0;
  for (const auto& fall : faelle) {
    SCOPED_TRACE(std::string(fall.zuschlag1) + "/" + fall.katalog44);
    // a part of its own whose routing has the press operation of SetUp on a
    // press of its own
    const std::string teil = "AN-Z" + std::to_string(++nr), presse = "PRESSE-Z" + std::to_string(nr);
    recs.Rec(6, {{3, teil}, {25, teil}});
    recs.Rec(10, {{3, teil}, {4, "10"}, {5, "1"}, {6, presse}, {7, "1"}, {10, "M"}, {11, "30"}, {12, "2"},
                  {16, "MA"}, {23, fall.zuschlag1}});
    recs.Rec(9, {{16, "MA"}, {3, presse}, {11, "120"}, {44, fall.katalog44}});
    const size_t vorher = co.Captured("syslog").size();
    SCORDIMP& p = Neu();
    SCString pos = frame::fields::BlankRecord(47), dispo = frame::fields::BlankRecord(23);
    frame::fields::PutField(pos, 47, 13, teil);
    frame::fields::PutField(dispo, 23, 22, "10");
    ASSERT_EQ(p.ErmittlePresskosten(pos, dispo), 1);
    EXPECT_DOUBLE_EQ(frame::fields::FieldNumber(pos, 47, 66), fall.kosten);
    // the two decimal-point traces of the operation: the client's (a comma
    // by default) and the C runtime's
    std::vector<std::string> spuren;
    const auto alle = co.Captured("syslog");
    for (size_t i = vorher; i < alle.size(); ++i) spuren.push_back(alle[i].text);
    const std::string punktC = std::localeconv()->decimal_point;
    EXPECT_EQ(spuren, (std::vector<std::string>{"DecPoint: ,", "localeconv: " + punktC}));
  }
}

TEST_F(Kalkulation, RequestForManualProcessingIsOnHoldWithoutFailure) {
  Zeile("3", "5", "True", "False");
  Anfrage(Anfrage894());
  EXPECT_EQ(Fehlercode(), "0") << Fehlertext();
  EXPECT_EQ(Positionen().size(), 3u);
  EXPECT_EQ(Wert("select group_concat(DISTINCT CalculationStatus) from SF_CalculationRequests"), "OnHold");
}

TEST_F(Kalkulation, FailedRequestLeavesNoQuote) {
  const std::string nk = *recs.Parameter("NKangeb");
  Sql("UPDATE SF_CalculationRequests SET Thickness = '' WHERE OfferPositionNumber = '2'");
  Anfrage(Anfrage894());
  EXPECT_EQ(Fehlercode(), "-3");
  EXPECT_EQ(Fehlertext(), "Prüfung auf spezielle Spezifikationen lieferte ein Problem");
  EXPECT_FALSE(recs.Find(49, 1, {{1, "2600001"}}));
  EXPECT_TRUE(Positionen().empty());
  EXPECT_EQ(*recs.Parameter("NKangeb"), nk);
  EXPECT_EQ(Wert("select group_concat(DISTINCT CalculationStatus) from SF_CalculationRequests"), "OnHold");
}

}  // namespace
}  // namespace ordimptest
