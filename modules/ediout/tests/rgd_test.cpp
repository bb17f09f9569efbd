// The invoice transfer line: amounts with two implied decimals, the unit
// price in the same scale, the price-unit code, the packaging items, the
// sum per part under contract type 2 and the transferred mark.
#include <gtest/gtest.h>

#include <string>

#include "fixture.h"
#include "frame/fields.h"
#include "runlib/dbs.h"
#include "runlib/dd.h"
#include "runlib/osi.h"

namespace {

using namespace frame::fields;
using ediouttest::Programm;

struct Rechnung : Programm {
  Rechnung() {
    isn = recs.Rec(50, {{20, "900001"}, {8, "4711"}, {9, "10"}, {10, "0"}, {29, "10"}, {88, "100"}, {85, "19"},
                        {86, "100"}, {35, "19"}, {40, "100"}, {19, "260316"}});
    recs.Rec(41, {{3, "K200"}, {4, "Empfaenger AG"}, {16, "Ulm"}});
    auto& p = *prog;
    DbsFilReadRecord(p.appl, 50, isn, p.Rechnungszeile);
    p.RechnungszeileKopie = p.Rechnungszeile;
    p.rechnungsZeileAdresse = isn;
    PutField(p.Kunde, 41, 4, "Muster GmbH");
    PutField(p.Position, 47, 11, FitRight("10", DDl(47, 11)));
    PutField(p.Position, 47, 13, "T-1");
    p.rechnungsEmpfaengerNr = "K100";
    p.empfaengerNr = "K200";
    p.lieferscheinNr = "5001";
    p.teilNr = "T-1";
    p.kundenTeilNr = "KT-1";
  }
  std::string Z(long pos, long len) const { return MidPadded(prog->rechnungsZeile, pos, len).str(); }
  unsigned long isn = 0;
};

TEST(EdioutRechnung, AmountsUnitPriceAddressesAndTransferredMark) {
  Rechnung r;
  auto& p = *r.prog;
  p.rechnungsZeileAufbauen();
  EXPECT_EQ(p.rechnungsZeile.GetLength(), 979);
  const std::string nullen(26, '0');
  const struct {
    long pos, len;
    const char* text;
  } felder[] = {
      {1, 3, "RGD"},           {7, 9, "K100     "},     {16, 11, "00900001010"}, {27, 6, "260316"},
      {77, 8, "00005001"},     {91, 11, "Muster GmbH"}, {235, 3, "T-1"},         {257, 4, "KT-1"},
      {279, 3, "004"},         {284, 15, "0000000010000ST"},
      {582, 26, "00000000100000000000011900"}, {608, 3, "978"}, {621, 3, "190"},
      {625, 13, "0000000010000"}, {638, 26, nullen.c_str()}, {664, 2, "03"},
      {666, 13, "0000000001000"}, {679, 13, "0000000010000"}, {880, 13, "Empfaenger AG"},
  };
  for (const auto& f : felder) EXPECT_EQ(r.Z(f.pos, f.len), f.text) << f.pos;
  SCString satz;
  DbsFilReadRecord(p.appl, 50, r.isn, satz);
  EXPECT_EQ(FieldText(satz, 50, 125).str(), "1");
  EXPECT_EQ(p.rechnungOffen, 1);
}

TEST(EdioutRechnung, PriceUnitCodesAndZeroQuantity) {
  Rechnung r;
  auto& p = *r.prog;
  p.rechnungsZeileAdresse = 0;
  const struct {
    const char* pe;
    const char* code;
  } faelle[] = {{"1", "01"}, {"10", "02"}, {"100", "03"}, {"1000", "04"}, {"50", "01"}};
  for (const auto& f : faelle) {
    PutField(p.Rechnungszeile, 50, 40, FitRight(f.pe, DDl(50, 40)));
    p.rechnungsZeileAufbauen();
    EXPECT_EQ(r.Z(664, 2), f.code) << f.pe;
  }
  PutField(p.Rechnungszeile, 50, 29, FitRight("0", DDl(50, 29)));
  p.rechnungsZeileAufbauen();
  EXPECT_EQ(r.Z(666, 13), "0000000000000");
}

TEST(EdioutRechnung, AtMostFourPackagingItems) {
  Rechnung r;
  auto& p = *r.prog;
  p.rechnungsZeileAufbauen();
  PutField(p.Position, 47, 13, "PAL");
  for (long i = 1; i <= 5; ++i) {
    p.packMenge = static_cast<double>(i);
    p.rechnungsPosEintragen();
  }
  EXPECT_EQ(p.rechnungsPosZaehler, 4);
  EXPECT_EQ(r.Z(317, 16), "0000000000001PAL");
  EXPECT_EQ(r.Z(428, 16), "0000000000004PAL");
  EXPECT_EQ(r.Z(463, 40), std::string(40, ' '));
}

TEST(EdioutRechnung, ContractTypeTwoSumsThePart) {
  Rechnung r;
  auto& p = *r.prog;
  p.vertragsTyp = 2;
  p.rechnungsZeileAufbauen();
  p.rechnungsZeileAufbauen();
  ASSERT_EQ(p.rechnungsTabelle.row_count(), 1);
  const SCString z = p.rechnungsTabelle.row(0).get_data(0);
  EXPECT_EQ(MidPadded(z, 284, 13).str(), "0000000020000");
  EXPECT_EQ(MidPadded(z, 582, 13).str(), "0000000020000");
  EXPECT_EQ(MidPadded(z, 595, 13).str(), "0000000023800");
  EXPECT_EQ(MidPadded(z, 625, 13).str(), "0000000020000");
  EXPECT_EQ(MidPadded(z, 679, 13).str(), "0000000020000");
  EXPECT_EQ(MidPadded(z, 666, 13).str(), "0000000001000");
  p.teilNr = "T-2";
  p.rechnungsZeileAufbauen();
  EXPECT_EQ(p.rechnungsTabelle.row_count(), 2);
}

}  // namespace

namespace {

TEST(EdioutRechnung, OneFilePerInvoiceFurtherLinesIntoTheirInvoicesFile) {
  Programm p("DFUE-SW=1\nPath1=EDI\nFileProRE=Y\n");
  auto& prog = *p.prog;
  prog.rechnungsKanal = prog.transferDateiOeffnen(prog.transferOrdner, prog.dateiRGDAT, prog.rechnungsDateiNummer);
  ASSERT_GT(prog.rechnungsKanal, 0);
  prog.reDateiZaehler = 1;
  const struct {
    long rechnung;
    const char* zeile;
  } zeilen[] = {{900001, "RGD-A1"}, {900002, "RGD-B1"}, {900001, "RGD-A2"}, {900003, "RGD-C1"}};
  for (const auto& z : zeilen) {
    prog.rechnungsNrWert = z.rechnung;
    prog.rechnungsZeile = z.zeile;
    prog.rechnungOffen = 1;
    EXPECT_EQ(prog.rechnungsZeileSchreiben(), 0);
  }
  prog.rechnungsDateienSchliessen();
  OsiClose(prog.rechnungsKanal);
  EXPECT_EQ(p.Datei("RGDAT1.DTA"), "RGD-A1\r\nRGD-A2\r\n");
  EXPECT_EQ(p.Datei("RGDAT2.DTA"), "RGD-B1\r\n");
  EXPECT_EQ(p.Datei("RGDAT3.DTA"), "RGD-C1\r\n");
}

TEST(EdioutRechnung, SurchargeLineWritesThePendingLineFirstButNeverTwice) {
  for (long schonGeschrieben : {0L, 1L}) {
    Rechnung r;
    auto& p = *r.prog;
    long zaehler = 0;
    p.rechnungsKanal = p.transferDateiOeffnen(p.transferOrdner, p.dateiRGDAT, zaehler);
    p.rechnungsZeileAdresse = 0;
    p.rechnungsZeileAufbauen();
    const std::string produkt = p.rechnungsZeile.str();
    if (schonGeschrieben) {
      ASSERT_EQ(p.rechnungsZeileSchreiben(), 0);
      p.rechnungGeschrieben = 1;
    }
    // the surcharge line of the same invoice (its position is position 10)
    r.recs.Rec(47, {{9, "K"}, {10, "4711"}, {11, "10"}, {12, "0"}, {13, "T-1"}});
    r.recs.Rec(6, {{1, "L"}, {3, "T-1"}});
    p.zuschlagZeile = 1;
    p.rechnungsZeileAufbauen();
    EXPECT_EQ(p.zuschlagZeile, 0);
    ASSERT_EQ(p.rechnungsZeileSchreiben(), 0);
    OsiClose(p.rechnungsKanal);
    EXPECT_EQ(r.Datei("RGDAT.DTA"), produkt + "\r\n" + p.rechnungsZeile.str() + "\r\n") << schonGeschrieben;
  }
}

}  // namespace
