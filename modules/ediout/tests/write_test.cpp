// Writing the delivery-note transfer file "LFSCH.DAT": the interleaved
// order of collected lines byte for byte, the weight sums of a single line,
// "NoLSDat", the output switch, and a failed write.
#include <gtest/gtest.h>

#include "fixture.h"
#include "frame/fields.h"
#include "runlib/osi.h"

namespace {

using namespace frame::fields;
using ediouttest::Programm;

std::string Zeile(const std::string& anfang, long laenge, const std::string& nummern = "") {
  std::string z = anfang + std::string(static_cast<size_t>(laenge) - anfang.size(), ' ');
  if (!nummern.empty()) z.replace(444, nummern.size(), nummern);
  return z;
}

void Zeilen(GridRtBase& t, const std::vector<std::string>& zeilen, long spalte = -1, const std::string& pos = "") {
  for (const auto& z : zeilen) {
    const long r = t.insert_row(-1);
    t.row(r).set_data(0, SCString(z));
    if (spalte > 0) t.row(r).set_data(spalte, SCString(pos));
  }
}

TEST(EdioutSchreiben, CollectedLinesInterleavedByteForByte) {
  Programm p;
  auto& prog = *p.prog;
  long zaehler = 0;
  prog.lsKanal = prog.transferDateiOeffnen(prog.transferOrdner, "LFSCH.DAT", zaehler);
  ASSERT_GT(prog.lsKanal, 0);
  const std::string lfd1 = Zeile("LFD01 K1", 1390), lfd2 = Zeile("LFD01 K2", 1390);
  const std::string a1 = Zeile("650A1", 654, "000000001"), a2 = Zeile("650A2", 654, "000000002"),
                    a3 = Zeile("650A3", 654, "000000003");
  const std::string i1 = Zeile("650I1", 654), w1 = Zeile("650W1", 654);
  Zeilen(prog.lfdTabelle, {lfd1, lfd2}, 3, "10");
  Zeilen(prog.paketTabelle, {a1, a2, a3}, 1, "10");
  Zeilen(prog.innenPaketTabelle, {i1});
  Zeilen(prog.weiterePaketTabelle, {w1});
  prog.zeilenMenge = 250;
  prog.bruttoSumme = 12;
  EXPECT_EQ(prog.transferZeilenSchreiben(), 0);
  OsiClose(prog.lsKanal);
  std::string erste = lfd1;
  erste.replace(389, 13, "0000000250000");
  const std::string crlf = "\r\n";
  EXPECT_EQ(p.Datei("LFSCH.DAT"), erste + crlf + a1 + crlf + i1 + crlf + w1 + crlf + lfd2 + crlf + a2 + crlf +
                                      a3 + crlf);
  EXPECT_EQ(prog.lfdTabelle.row_count() + prog.paketTabelle.row_count() + prog.innenPaketTabelle.row_count(), 0);
  EXPECT_DOUBLE_EQ(prog.bruttoSumme, 0);
  EXPECT_TRUE(p.Boxen().empty());
}

TEST(EdioutSchreiben, PackageLineWithoutNumbersGetsZeroQuantity) {
  Programm p;
  auto& prog = *p.prog;
  long zaehler = 0;
  prog.lsKanal = prog.transferDateiOeffnen(prog.transferOrdner, "LFSCH.DAT", zaehler);
  std::string z = Zeile("650X", 654);
  z.replace(544, 1, "L");
  Zeilen(prog.paketTabelle, {z}, 1, "10");
  EXPECT_EQ(prog.transferZeilenSchreiben(), 0);
  OsiClose(prog.lsKanal);
  z.replace(544, 1, " ");
  z.replace(329, 10, "0000000000");
  EXPECT_EQ(p.Datei("LFSCH.DAT"), z + "\r\n");
}

TEST(EdioutSchreiben, SingleLineTakesTheWeightSumsAndNoLSDatWritesNothing) {
  for (const char* ini : {"DFUE-SW=1\nPath1=EDI\n", "DFUE-SW=1\nPath1=EDI\nNoLSDat=1\n"}) {
    Programm p(ini);
    auto& prog = *p.prog;
    long zaehler = 0;
    prog.lsKanal = prog.transferDateiOeffnen(prog.transferOrdner, "LFSCH.DAT", zaehler);
    prog.ausgabeZeile = SCString(Zeile("LFD", 1390));
    prog.bruttoSumme = 123;
    prog.nettoSumme = 45;
    prog.vertragsTyp = 3;
    EXPECT_EQ(prog.lfdZeilenSchreiben(), 0);
    OsiClose(prog.lsKanal);
    std::string z = Zeile("LFD", 1390);
    z.replace(93, 14, "00001230000045");
    z.replace(330, 1, "J");
    EXPECT_EQ(p.Datei("LFSCH.DAT"), prog.noLSDat ? "" : z + "\r\n") << ini;
    EXPECT_DOUBLE_EQ(prog.bruttoSumme, 0);
  }
}

TEST(EdioutSchreiben, OutputSwitchOffKeepsTablesAndFailedWriteEndsTheRun) {
  Programm p;
  auto& prog = *p.prog;
  Zeilen(prog.lfdTabelle, {Zeile("LFD1", 1390), Zeile("LFD2", 1390)}, 3, "10");
  OverwriteAt(prog.Arbeitspuffer, 21, "0");
  EXPECT_EQ(prog.transferZeilenSchreiben(), 0);
  EXPECT_EQ(prog.lfdTabelle.row_count(), 2);
  OverwriteAt(prog.Arbeitspuffer, 21, "1");
  prog.lsKanal = 9999;  // not an open file
  EXPECT_EQ(prog.transferZeilenSchreiben(), -2);
  EXPECT_EQ(prog.programmEnde, 1);
  EXPECT_EQ(prog.lfdTabelle.row_count(), 0);
  ASSERT_EQ(p.Boxen().size(), 1u);
  EXPECT_EQ(p.Boxen()[0].substr(0, 7), "F755005");
}

}  // namespace

namespace {

TEST(EdioutEnde, OpenFilesClosedAndPartNumberGivenBack) {
  for (const char* ini : {"DFUE-SW=1\nPath1=EDI\n", "DFUE-SW=1\nPath1=EDI\nNoLSDat=1\n"}) {
    Programm p(ini);
    auto& prog = *p.prog;
    long z1 = 0, z2 = 0;
    prog.lsKanal = prog.noLSDat ? -1 : prog.transferDateiOeffnen(prog.transferOrdner, "LFSCH.DAT", z1);
    prog.rechnungsKanal = prog.transferDateiOeffnen(prog.transferOrdner, "RGDAT.DTA", z2);
    prog.GV_teilnr = SCString("ANDERS");
    prog.Ende();
    EXPECT_EQ(prog.lsKanal, -1);
    EXPECT_EQ(prog.rechnungsKanal, -1);
    EXPECT_EQ(prog.GV_teilnr.Get().str(), prog.teilNrAlt.str());
    // closed: another exclusive open succeeds
    long h = 0;
    EXPECT_EQ(OsiOpen("EDI\\RGDAT.DTA", 0, 2, 0, h), 0) << ini;
    OsiClose(h);
  }
}

}  // namespace
