// Field procedures of the transfer records: number texts, weights, position
// numbers, transliteration, code translation and the identification.
#include <gtest/gtest.h>

#include "fixture.h"
#include "frame/fields.h"

namespace {

using namespace frame::fields;
using ediouttest::Programm;

TEST(EdioutFeldprozeduren, NumberTexts) {
  Programm p;
  auto& prog = *p.prog;
  const struct {
    double wert;
    long breite;
    const char* text;
  } zahlen[] = {{1234, 13, "0000000001234"}, {7, 3, "007"}, {12345, 3, "345"}, {0, 5, "00000"},
                {123456789012345.0, 15, "123456789012345"}};
  for (const auto& z : zahlen) EXPECT_EQ(prog.zahlMitNullen(z.wert, z.breite).str(), z.text) << z.wert;
  const struct {
    const char* pos;
    const char* text;
  } positionen[] = {{"10", "010"}, {"1230", "123"}, {"1001", "001"}, {"999", "999"}, {"20", "020"}, {"1000", "100"}};
  for (const auto& z : positionen) EXPECT_EQ(prog.positionDreistellig(z.pos).str(), z.text) << z.pos;
  prog.einzGewNk = 3;
  EXPECT_EQ(prog.einzelGewichtText(1.5).str(), "0001,500");
  prog.einzGewNk = 0;
  EXPECT_EQ(prog.einzelGewichtText(2).str(), "00000002");
}

TEST(EdioutFeldprozeduren, UmlautsOfTheRecordsCodePageWrittenOut) {
  EXPECT_EQ(SCEDIOUT::umlauteErsetzen("Gr\x94\xE1" "e_A-\x8E\x99\x9A\x84\x81").str(), "Groesse_A-AeOeUeaeue");
}

TEST(EdioutFeldprozeduren, CodeTranslationAndIdentification) {
  Programm p;
  auto& prog = *p.prog;
  p.recs.Rec(83, {{1, "0"}, {2, "K100"}, {3, "T-1"}, {4, "KT-1"}});
  p.recs.Rec(83, {{1, "0"}, {2, "K100"}, {3, "T-2"}});
  PutField(prog.Position, 47, 14, "K100");
  EXPECT_EQ(TrimBlanks(prog.uebersetzeCode("T-1")).str(), "KT-1");
  EXPECT_EQ(prog.uebersetzeCode("T-2").str(), "T-2");
  EXPECT_EQ(prog.uebersetzeCode("T-3").str(), "T-3");

  PutField(prog.Kunde, 41, 62, "LIEF62");
  EXPECT_EQ(TrimBlanks(prog.kennungZuStandort("K100", "01")).str(), "LIEF62");
  PutField(prog.Kunde, 41, 58, "LIEF58");
  EXPECT_EQ(TrimBlanks(prog.kennungZuStandort("K100", "01")).str(), "LIEF58");
  if (prog.satz145Vorhanden) {
    p.recs.Rec(145, {{1, "K100"}, {2, "01"}, {3, "STANDORT1"}});
    EXPECT_EQ(TrimBlanks(prog.kennungZuStandort("K100", "01")).str(), "STANDORT1");
  }
}

TEST(EdioutFeldprozeduren, MissingCustomerBlanksTheBufferWithMessage) {
  Programm p;
  p.recs.Rec(41, {{3, "K100"}, {4, "Muster"}});
  p.prog->kundeLesen("K100");
  EXPECT_EQ(TrimBlanks(FieldText(p.prog->Kunde3, 41, 4)).str(), "Muster");
  p.prog->kundeLesen("K999");
  EXPECT_TRUE(IsBlank(p.prog->Kunde3));
  ASSERT_EQ(p.Boxen().size(), 1u);
  EXPECT_EQ(p.Boxen()[0], "F000227 Kunde K999 ist nicht vorhanden");
}

}  // namespace
