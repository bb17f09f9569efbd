// Record buffers of the program object: the dd255 work record, blanking,
// field arithmetic, the list formatting and the set-up of the tables.
#include "fixture.h"

using purinvtest::Programm;
namespace ff = frame::fields;

class Puffer : public Programm {};

TEST_F(Puffer, SetUpSizesEveryTableAndDefinesTheWorkRecord) {
  SCPURINV& p = Start();
  EXPECT_EQ(p.RE.column_count(), 8);
  EXPECT_EQ(p.RE.column_size(1), 5);
  EXPECT_EQ(p.RE.column_size(3), 2);
  EXPECT_EQ(p.D129.column_size(0), 5);
  EXPECT_EQ(p.MuSt.column_count(), 34);
  EXPECT_EQ(p.ANZb.column_size(0), 2);
  // Record 125 field 13 is 40 long: the invoice number lies at 4001, 4041, 4081.
  EXPECT_EQ(p.pf125_13a, 4001);
  long satz = 0, feld = 0;
  EXPECT_EQ(p.dd255(4081, satz, feld), 1);
  EXPECT_EQ(satz, 125);
  EXPECT_EQ(feld, 13);
  EXPECT_EQ(p.dd255(1434, satz, feld), 1);
  EXPECT_EQ(satz, 119);
  // Every pseudo-field reads blanks of its template's width after the start values.
  EXPECT_EQ(p.getS(255, 1300), SCString(static_cast<size_t>(DDl(114, 2)), ' '));
  EXPECT_EQ(p.leer(255, 1434).GetLength(), DDl(119, 9));
  // Every template is known to the dictionary: the start-up shows no box.
  EXPECT_EQ(Boxen(), std::vector<std::string>{});
  EXPECT_EQ(p.pgmNr, 751);
  EXPECT_EQ(p.bestKz, "E");
  EXPECT_EQ(p.weKz, "WE");
}

TEST_F(Puffer, ProgramNumberFromTheFirstThreeCharactersOfTheMenu) {
  const std::pair<const char*, long> faelle[] = {{"7555", 755}, {"999", 751}, {"745", 745}, {"752", 752}};
  for (const auto& [menu, nr] : faelle) {
    SCOPED_TRACE(menu);
    EXPECT_EQ(Start(menu).pgmNr, nr);
    TearDown();
  }
}

TEST_F(Puffer, DirectPositionsAreNoPseudoFields) {
  SCPURINV& p = Start();
  co.company().ClearCapture();
  EXPECT_EQ(p.getS(255, 327), "");
  EXPECT_EQ(Boxen(), (std::vector<std::string>{"F000231:dd255-|PIS:327", "F000231:getS:|255,327"}));
}

TEST_F(Puffer, InitPufferMode2KeepsPayeeAndInvoiceNumbers) {
  SCPURINV& p = Start();
  p.setToScs(125, 13, "RE-99");
  p.setToScs(125, 10, "L100");
  p.setToScs(125, 72, "L200");
  p.setToScs(100, 3, "L100");
  p.initPuffer(2);
  EXPECT_EQ(p.getS(125, 13, "T"), "RE-99");
  EXPECT_EQ(p.getS(125, 10, "T"), "L100");
  EXPECT_EQ(p.getS(125, 72, "T"), "");
  EXPECT_EQ(p.bM125, p.b125);
  EXPECT_EQ(p.getS(100, 3, "T"), "L100");
  p.initPuffer(0);
  EXPECT_EQ(p.b125, ff::BlankRecord(125));
  EXPECT_EQ(p.b100, ff::BlankRecord(100));
}

TEST_F(Puffer, ArithmeticAndListFormatting) {
  SCPURINV& p = Start();
  p.SetToDOUBLE(125, 28, 100.5);
  p.SetToDOUBLE(125, 27, 90.25);
  EXPECT_EQ(p.rechne(125, 29, 28, '-', 27), 1);
  EXPECT_DOUBLE_EQ(p.getD(125, 29), 10.25);
  co.company().ClearCapture();
  SCString vorher = p.b125;
  EXPECT_EQ(p.rechne(125, 29, 28, '*', 27), 0);
  EXPECT_EQ(p.b125, vorher);
  EXPECT_EQ(Boxen(), (std::vector<std::string>{"F000231:rechne,Operand:|*"}));
  SCString label = "Spalte";
  p.SetToDOUBLE(255, 1434, 12.5);
  EXPECT_EQ(p.formatAusPuffer(255, 1434, "N3.2", 1, label), "12,50");
  co.company().ClearCapture();
  EXPECT_EQ(p.formatAusPuffer(255, 1434, "X3", 1, label), "*");
  EXPECT_EQ(Boxen(), (std::vector<std::string>{"F751009:1434|255|X3|Spalte"}));
}

TEST_F(Puffer, InitSaetzeKeepsTheRecordsOfItsMode) {
  SCPURINV& p = Start();
  struct Fall {
    long modus;
    bool blank23, blank22;
  } faelle[] = {{0, true, true}, {1, false, true}, {2, true, false}};
  for (const auto& f : faelle) {
    p.setToScs(23, 7, "T");
    p.setToScs(107, 8, "T");
    p.setToScs(22, 5, "T");
    p.setToScs(6, 3, "T");
    p.initSaetze(f.modus);
    EXPECT_EQ(p.b6, ff::BlankRecord(6));
    EXPECT_EQ(p.b23 == ff::BlankRecord(23), f.blank23) << f.modus;
    EXPECT_EQ(p.b107 == ff::BlankRecord(107), f.blank23) << f.modus;
    EXPECT_EQ(p.b22 == ff::BlankRecord(22), f.blank22) << f.modus;
  }
}

TEST_F(Puffer, ReceiptOrderMarkAndHeaderStates) {
  SCPURINV& p = Start();
  struct Fall {
    long art, flag, wert;
    char kz;
    long ergebnis;
  } faelle[] = {{2, 0, 1, 'W', 1}, {2, 0, 0, 'B', 0}, {2, 0, 7, 'N', 2}, {0, 5, 0, 'W', 1}, {0, 0, 0, 'B', 0},
                {1, 5, 1, 'N', 2}};
  for (const auto& f : faelle) {
    p.anzModus = f.art;
    EXPECT_EQ(p.setWBKenn(f.flag, f.wert), f.ergebnis);
    EXPECT_EQ(ff::CharAt(p.dd255satz, 327), f.kz);
  }
  // The header tax fields switch off with several rates and on again with one.
  p.GV_mostpp = 2;
  p.MuSt.insert_row(-1);
  p.kopfSteuerEin = 1;
  ff::OverwriteAt(p.dd255satz, 305, "*");
  p.DialogKopfSteuerEinAus("EIN/AUS");
  EXPECT_EQ(p.kopfSteuerEin, 0);
  ff::OverwriteAt(p.dd255satz, 305, " ");
  p.DialogKopfSteuerEinAus("EIN/AUS");
  EXPECT_EQ(p.kopfSteuerEin, 1);
  // A stored (transferred) header turns the entry controls off.
  p.setToScs(125, 1, "X");
  p.eingabeEin = 1;
  p.DialogKopfButtons("");
  EXPECT_EQ(p.eingabeEin, 0);
  p.DialogKopfButtons("ohne Test");
  EXPECT_EQ(p.eingabeEin, 1);
}

TEST_F(Puffer, EntryRunsTheStartUpOnACompany) {
  EXPECT_EQ(co.Run("PURINV", {.menu = "751"}), 0);
}

TEST_F(Puffer, SettingsListsAndTestLimits) {
  co.Ini("PURINV.INI",
         "[PURINV]\nSTL_GAB2=Menge,128,62\nSTL_GAB1=Teil,128,19,trim\nSTL_GAB=Ohne,128,19\n"
         "STL_GABX=Nicht,128,19\nSTL_GAB3=Falsch,128,999\nVb128B=79,14,5,999\nTestPreis%=5,N\n"
         "TestPosWert=\"12.5\",n,x\n");
  SCPURINV& p = Start();
  co.company().ClearCapture();
  EXPECT_EQ(p.ausINI_STL("PURINV", "STL_GAB", p.STLfld_GAB), 0);
  ASSERT_EQ(p.STLfld_GAB.row_count(), 2);
  EXPECT_EQ(p.STLfld_GAB.row(0).get_data(0), "Menge");
  EXPECT_EQ(p.STLfld_GAB.row(0).get_data(4), "2");
  EXPECT_EQ(p.STLfld_GAB.row(1).get_data(4), "1");
  EXPECT_EQ(p.STLfld_GAB.row(1).get_data(5), "1");
  EXPECT_EQ(p.STLfld_GAB.row(0).get_data(3), ff::TrimBlanks(DDf(128, 62, 1)));
  EXPECT_EQ(Boxen(), (std::vector<std::string>{"F751009:STL_GAB3=Falsch,128,999"}));
  // No STL_SUMM entries: the four built-in columns.
  EXPECT_EQ(p.ausINI_STL("PURINV", "STL_SUMM", p.STLfld_SUMM), 0);
  EXPECT_EQ(p.STLfld_SUMM.row_count(), 4);
  EXPECT_EQ(p.ausINI_STL("PURINV", "STL_RAB", p.STLfld_RAB), 1);
  // Default assignments: the pair with a field unknown to record 107 is reported and left out.
  ASSERT_EQ(p.Vb128B.row_count(), 1);
  EXPECT_EQ(p.Vb128B.row(0).get_data(1), "14");
  EXPECT_EQ(p.Vb128B.row(0).get_data(3), "79");
  EXPECT_DOUBLE_EQ(p.einTestPreisP, 5);
  EXPECT_EQ(p.einTestFlag[4][0], "N");
  EXPECT_EQ(p.einTestFlag[4][1], "Y");
  EXPECT_DOUBLE_EQ(p.einTestPosWert, 12.5);
  EXPECT_EQ(p.einTestFlag[0][0], "Y");
}
