// The delivery-note line: its fixed positions, load-carrier splitting, the
// delivery date and time (also of a first transmission), the transport
// defaults and the packaging levels filled by the caller.
#include <gtest/gtest.h>

#include "fixture.h"
#include "frame/fields.h"
#include "runlib/dd.h"

namespace {

using namespace frame::fields;
using ediouttest::Programm;

struct Zeile : Programm {
  explicit Zeile(const std::string& ini = "DFUE-SW=1\nPath1=EDI\n") : Programm(ini) {
    recs.Rec(6, {{1, "L"}, {3, "T-1"}, {4, "Größe"}, {24, "2"}});
    recs.Rec(6, {{1, "L"}, {3, "PAL"}, {24, "20"}});
    auto& p = *prog;
    PutField(p.Kopf, 38, 167, "20260320");
    PutField(p.Kopf, 38, 168, "1130");
    PutField(p.Kopf, 38, 19, "BEST-4711");
    PutField(p.Position, 47, 11, FitRight("10", DDl(47, 11)));
    PutField(p.Position, 47, 13, "T-1");
    PutField(p.Dispo, 23, 7, "T-1");
    PutField(p.Bewegung, 22, 28, "KG");
    PutField(p.Adresse, 42, 5, "Muster GmbH");
    p.standort = "01";
    p.empfaengerNr = "K100";
    p.lieferscheinNr = "5001";
    p.auftragsNr = "4711";
    p.ersteLsNr = "5001";
    p.abladestelle = "AB1";
    p.werk = "W1";
    p.lieferantenNr = "LIEF1";
    p.teilNr = "T-1";
    p.kundenTeilNr = "KT-1";
    p.teileText2 = "Text zwei";
    p.packMenge = p.packGesamtMenge = p.zeilenMenge = 250;
    p.datum = "260316";
    // transmission software 0: the fields of the other software stay blank
    p.uebertragungsArt = 0;
  }
  std::string Z(long pos, long len) const { return MidPadded(prog->ausgabeZeile, pos, len).str(); }
  std::string T(long row, long pos, long len) const {
    return MidPadded(prog->lfdTabelle.row(row).get_data(0), pos, len).str();
  }
};

TEST(EdioutLfd, FixedPositionsOfALine) {
  Zeile z;
  z.prog->lfdZeileAufbauen();
  EXPECT_EQ(z.prog->ausgabeZeile.GetLength(), 1390);
  const struct {
    long pos, len;
    const char* text;
  } felder[] = {
      {1, 5, "LFD01"},          {7, 9, "K100     "},     {16, 8, "00005001"}, {24, 5, "AB1  "},
      {29, 8, "00005001"},      {37, 3, "010"},           {49, 8, "K100    "}, {58, 9, "LIEF1    "},
      {67, 3, "W1 "},           {84, 10, "2603160800"},    {108, 2, "01"},      {125, 5, "01LKW"},
      {161, 10, "2603201130"},  {177, 11, "Muster GmbH"}, {297, 2, "03"},      {299, 4, "BEST"},
      {303, 12, "BEST-4711   "}, {332, 1, "L"},           {343, 4, "T-1 "},    {365, 5, "KT-1 "},
      {387, 18, "0040000000250000ST"}, {440, 1, "S"},     {441, 8, "        "}, {721, 10, "Text zwei "},
      {988, 10, "6         "},  {1038, 1, "T"},           {1284, 14, "Text zwei     "},
  };
  for (const auto& f : felder) EXPECT_EQ(z.Z(f.pos, f.len), f.text) << f.pos;
  EXPECT_EQ(z.prog->lfdTabelle.row_count(), 0);
  EXPECT_EQ(z.prog->lfdOffen, 1);
}

TEST(EdioutLfd, UnitDeliveryDateAndTransportOfTheContract) {
  Zeile z("DFUE-SW=1\nPath1=EDI\nMengeME=1\nLiefTerm=174\n");
  auto& p = *z.prog;
  p.mitVertrag = 1;
  PutField(p.Vertrag, 143, 20, "TOR 3");
  PutField(p.Kopf, 38, 174, "20260401");
  p.lfdZeileAufbauen();
  EXPECT_EQ(z.Z(403, 2), "KG");
  EXPECT_EQ(MidPadded(p.Arbeitspuffer, 80, 2).str(), "KG");
  EXPECT_EQ(z.Z(161, 6), "260401");
  EXPECT_EQ(z.Z(70, 5), "TOR 3");
  EXPECT_EQ(z.Z(108, 2) + z.Z(125, 5) + z.Z(297, 2), "0101LKW03");
  // a date beginning with 0 or 9 is not a delivery date: field 167 stands
  for (const char* d : {"09990101", "99991231"}) {
    PutField(p.Kopf, 38, 174, d);
    p.lfdZeileAufbauen();
    EXPECT_EQ(z.Z(161, 6), "260320") << d;
  }
}

TEST(EdioutLfd, FirstTransmissionKeepsItsDateAndTime) {
  Zeile z;
  std::string alt(1390, ' ');
  alt.replace(160, 10, "2501020915");
  z.recs.Rec(173, {{1, "5001"}, {2, "4711"}, {3, "10"}, {4, "0"}, {5, "1"}, {15, "LFD"}, {16, alt}});
  z.prog->lfdZeileAufbauen();
  EXPECT_EQ(z.prog->archivStatus, 2);
  EXPECT_EQ(z.Z(161, 10), "2501020915");
}

TEST(EdioutLfd, LoadCarrierSplittingGivesOneLinePerCarrier) {
  Zeile z;
  auto& p = *z.prog;
  p.ladungsTeilung = 1;
  p.mengeProLadung = 100;
  p.einzelGewicht = p.nettoEinzelGewicht = 2;
  PutField(p.Vertrag, 143, 24, "PAL");
  PutField(p.Vertrag, 143, 25, "100");
  p.lfdZeileAufbauen();
  ASSERT_EQ(p.lfdTabelle.row_count(), 3);
  const char* mengen[] = {"0000000100000", "0000000100000", "0000000050000"};
  for (long r = 0; r < 3; ++r) {
    EXPECT_EQ(z.T(r, 390, 13), mengen[r]) << r;
    EXPECT_EQ(z.T(r, 1316, 30).substr(0, 7), "Groesse") << r;
    // level 0 from the contract: count 1, the pallet and its weight
    EXPECT_EQ(z.T(r, 451, 13), "0000000000001");
    EXPECT_EQ(z.T(r, 464, 3), "PAL");
    EXPECT_EQ(z.T(r, 486, 13), "0000000100000");
    EXPECT_EQ(z.T(r, 499, 8), "00000020");
  }
  EXPECT_EQ(z.T(0, 94, 7), "0000200");
  EXPECT_EQ(z.T(2, 94, 7), "0000100");
  // the buffers describe the delivered part again
  EXPECT_EQ(TrimBlanks(FieldText(p.Position, 47, 13)).str(), "T-1");
  EXPECT_DOUBLE_EQ(p.einzelGewicht, 2);
}

TEST(EdioutLfd, CallerFilledLevelsOnEveryCollectedLine) {
  Zeile z;
  auto& p = *z.prog;
  p.lfdSammeln = 1;
  p.lfdZeileAufbauen();
  p.packMenge = 100;
  p.lfdZeileAufbauen();
  ASSERT_EQ(p.lfdTabelle.row_count(), 2);
  PutField(p.Position, 47, 13, "PAL");
  p.packMenge = 4;
  p.lfdPackstufeEintragen();
  EXPECT_EQ(p.packStufe, 1);
  for (long r = 0; r < 2; ++r) {
    EXPECT_EQ(z.T(r, 451, 13), "0000000000004") << r;
    EXPECT_EQ(z.T(r, 464, 3), "PAL") << r;
  }
  EXPECT_EQ(TrimBlanks(p.packTeilNr).str(), "PAL");
  p.packStufe = 4;
  p.lfdPackstufeEintragen();
  EXPECT_EQ(p.packStufe, 4);
}

}  // namespace
