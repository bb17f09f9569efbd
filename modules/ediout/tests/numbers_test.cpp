// Transmission numbers of the range "NK488PN": next number, wrap, creation
// from the template or as a new range, the switch and a repeated sending.
#include <gtest/gtest.h>

#include "fixture.h"
#include "frame/fields.h"
#include "runlib/dbs.h"

namespace {

using namespace frame::fields;
using ediouttest::Programm;

void Bereich(Programm& p, const char* key, const char* letzte, const char* von, const char* bis) {
  SCString satz = FitLeft(key, 128);
  OverwriteAt(satz, 9, letzte);
  OverwriteAt(satz, 18, FitRight(von, 9));
  OverwriteAt(satz, 28, bis);
  ULONG isn = 0;
  ASSERT_EQ(DbsInsert(p.h, 1, satz, isn, 0), dbs::kOk);
}

std::string Letzte(Programm& p) {
  SCString satz = FitLeft("NK488PN", 128);
  ULONG isn = 0;
  if (DbsSelect(p.h, 1, 0, 1, satz, isn) != dbs::kOk) return "<fehlt>";
  return MidPadded(satz, 9, 9).str();
}

TEST(EdioutUebertragungsnummer, NextWrapTemplateAndNewRange) {
  {
    Programm p;
    Bereich(p, "NK488PN", "000000041", "1", "999999999");
    EXPECT_EQ(p.prog->naechsteUebertragungsNr(16).str(), "000000042");
    EXPECT_EQ(Letzte(p), "000000042");
  }
  {
    Programm p;
    Bereich(p, "NK488PN", "000000500", "100", "000000500");
    EXPECT_EQ(p.prog->naechsteUebertragungsNr(16).str(), "000000100");
  }
  {
    Programm p;
    EXPECT_EQ(p.prog->naechsteUebertragungsNr(16).str(), "000000001");
    EXPECT_EQ(p.prog->naechsteUebertragungsNr(445).str(), "000000002");
    EXPECT_TRUE(p.Boxen().empty());
  }
  {
    Programm p;
    Bereich(p, "NK499PN", "000000700", "1", "999999999");
    EXPECT_EQ(p.prog->naechsteUebertragungsNr(16).str(), "000000701");
  }
}

TEST(EdioutUebertragungsnummer, SwitchOffAndRepeatedTransmissionDrawNothing) {
  Programm p;
  Bereich(p, "NK488PN", "000000041", "1", "999999999");
  OverwriteAt(p.prog->Arbeitspuffer, 21, "0");
  EXPECT_EQ(p.prog->naechsteUebertragungsNr(16).str(), "000000000");
  OverwriteAt(p.prog->Arbeitspuffer, 21, "1");
  p.prog->wiederholModus = 2;
  p.prog->paketZeile = SCString(654, ' ');
  OverwriteAt(p.prog->paketZeile, 445, "000000777");
  EXPECT_EQ(p.prog->naechsteUebertragungsNr(445).str(), "000000777");
  EXPECT_EQ(Letzte(p), "000000041");
}

}  // namespace
