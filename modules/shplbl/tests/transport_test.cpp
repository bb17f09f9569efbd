// Transport labels (kind 6, form PGM185): one label per shipping unit and
// copy, the ISO/IEC 15434 data string byte for byte, the contract of the
// position and the own address of "PG157".
#include "fixture.h"
#include "frame/fields.h"
#include "runlib/sil.h"

namespace shplbltest {
namespace {

using frame::fields::FieldText;
using frame::fields::MidPadded;

// Order, position, customer part, contract, own address and one goods-issue
// line of 12 pieces whose shipping units come in two groups.
inline const char* kTransport = R"(
param PG157 | @65=HAUPT
record 153 | 3=HAUPT | 4=Muster Metallbau GmbH
record 143 | 1=10001 | 2=werk1 | 3=tor 4 | 4=A-100 | 50=werk1 | 49=tor 4
record 83 | 1=0 | 2=10001 | 3=A-100 | 4=kt-100
record 38 | 1=4570002 | 3=10 | 4=10 | 7=A | 13=10001 | 14=BAUER | 20=77 | 162=werk1 | 163=tor 4 | 167=20261218 | 168=1200
record 47 | 1=K | 3=30 | 9=K | 10=4570002 | 11=10 | 12=0 | 13=A-100 | 14=10001 | 34=20261217 | 109=halle b
record 23 | 9=K | 11=4570002 | 12=10 | 40=0 | 7=A-100 | 17=10001
record 22 | 2=20261217 | 5=A-100 | 7=AK | 10=4 | 16=10001 | 19=4570002 | 20=10 | 39=0 | 24=12 | 41=2001
record 22 | 2=20261218 | 5=A-100 | 7=AK | 10=5 | 16=10001 | 19=4570002 | 20=10 | 39=0 | 24=3 | 41=2002
)";

class Transport : public Etiketten {
 protected:
  void SetUp() override {
    Etiketten::SetUp();
    Einstellungen("[PGM106L]\nDruckWA2=3,LIST,1\n");
    Laden(kWarenausgang);
    Laden(kTransport);
    const std::string bereich = std::string(318, ' ') + "00120034";
    auto einheit = [&](long lfd, const char* gruppe, const char* nr, const char* kopien, const char* art) {
      recs.Rec(173, {{1, "2001"}, {2, "4570002"}, {3, "10"}, {4, "0"}, {5, std::to_string(lfd)}, {8, gruppe},
                     {9, nr}, {10, kopien}, {11, "4"}, {15, art}, {16, bereich}});
    };
    einheit(1, "A", "   4711  ", "2", "");
    einheit(2, "B", "4712", "1", "");
    einheit(3, "B", "4713", "1", "LFD");
  }
  size_t Etiketten(const std::string& text) const {
    size_t n = 0;
    for (size_t p = text.find("Transportetikett "); p != std::string::npos; p = text.find("Transportetikett ", p + 1))
      ++n;
    return n;
  }
};

TEST_F(Transport, OneLabelPerUnitAndCopyUntilTheLfdUnit) {
  // The goods-issue lines from number 2001 (a line without units would end
  // the run).
  ASSERT_EQ(Lauf("enter @1=6\nend\nenter 27=\"   2001\"\nend\nevent 110\n"), 0);
  const std::string k1 = Druck(1);
  // Unit 4711 twice, 4712 of the second group once; the "LFD" unit ends
  // the line, and line 2002 without units ends the run.
  EXPECT_EQ(Etiketten(k1), 3u) << k1;
  EXPECT_NE(k1.find("Einheit 000471100"), std::string::npos) << k1;
  EXPECT_NE(k1.find("Einheit 471200000"), std::string::npos) << k1;
  EXPECT_EQ(k1.find("4713"), std::string::npos);
  EXPECT_EQ(k1, Druck(2));
  // The control bytes of the data string reach the print file unchanged.
  EXPECT_NE(k1.find("[)>\x1e" "06\x1d" "12PGTL3\x1d"), std::string::npos);
  EXPECT_EQ(Boxen("F000047"), 0u);
}

TEST_F(Transport, BarcodeDataByteForByte) {
  SCSHPLBL& p = Programm();
  p.Etikettenart = 6;
  // The records of the goods-issue line as the walk reads them.
  p.waSatz = frame::fields::BlankRecord(22);
  p.kopfSatz = *recs.Find(38, 1, {{1, "4570002"}});
  p.posSatz = *recs.Find(47, 1, {{9, "K"}, {10, "4570002"}, {11, "10"}, {12, "0"}});
  p.kundenSatz = *recs.Find(41, 1, {{3, "10001"}});
  p.satz83 = *recs.Find(83, 1, {{1, "0"}, {2, "10001"}, {3, "A-100"}});
  p.Auftragskopf2 = p.kopfSatz;
  // Contract found by the direct read; the own address of "PG157".
  p.sucheVertrag(p.vertragSatz, p.posSatz, p.kopfSatz);
  EXPECT_EQ(p.Status, 0);
  EXPECT_EQ(FieldText(p.vertragSatz, 143, 2).str(), "werk1     ");
  EXPECT_EQ(p.leseEigeneAnschrift(p.eigenAnschrift, p.posSatz, p.kopfSatz), 1);
  EXPECT_EQ(frame::fields::TrimBlanks(FieldText(p.eigenAnschrift, 153, 4)).str(), "Muster Metallbau GmbH");
  p.Einheitsatz = frame::fields::BlankRecord(173);
  p.waSatz = *recs.Find(22, 1, {{2, "20261217"}, {3, ""}, {10, "4"}, {11, ""}});
  ASSERT_EQ(p.naechsteVersandeinheit(p.einheitSatz, p.waSatz, p.Einheitsatz, p.Einheitkopie, p.Einheitnummer, 0), 1);
  p.barcodeDatenBilden();
  const std::string GS(1, '\x1d'), RS(1, '\x1e'), EOT(1, '\x04');
  const std::string erwartet = "[)>" + RS + "06" + GS + "12PGTL3" + GS + "9K01" + GS + "3L" + GS + "4LDE" + GS +
                               "8VWERK1" + GS + "2LTOR 4" + GS + "20LHALLE B" + GS + "V" + GS + "V77" + GS +
                               "8D2026121812002" + GS + "Q4.000" + GS + "3QPC" + GS + "2Q0012" + GS + "PKT-100" + GS +
                               "5JUN000471100" + GS + "BPKG" + RS + EOT + std::string(500, ' ');
  EXPECT_EQ(p.Barcodedaten.str(), erwartet);
  EXPECT_EQ(MidPadded(p.Maskenpuffer, 1521, 8).str(), "34  12  ");
  EXPECT_EQ(MidPadded(p.Maskenpuffer, 1565, 20).str(), "2026-12-182026-12-17");
  EXPECT_EQ(MidPadded(p.Einheitnummer, 9, 9).str(), "000471100");
}

TEST_F(Transport, ContractBySysuuidByKeyQueryOrNotAtAll) {
  Einstellungen("[EDI]\nSuchePerSQL=Y\n");
  SCSHPLBL& p = Programm();
  SCString kopf = *recs.Find(38, 1, {{1, "4570002"}});
  const SCString position = *recs.Find(47, 1, {{9, "K"}, {10, "4570002"}, {11, "10"}, {12, "0"}});
  auto spuren = [&]() {
    std::vector<std::string> out;
    for (const auto& e : co.Captured("syslog")) out.push_back(e.data.at("source"));
    return out;
  };
  // Without an identifier: the key query, traced under SHPLBL.
  p.vertragSatz = frame::fields::BlankRecord(143);
  p.sucheVertrag(p.vertragSatz, position, kopf);
  EXPECT_EQ(p.Status, 0);
  EXPECT_EQ(FieldText(p.vertragSatz, 143, 2).str(), "werk1     ");
  EXPECT_EQ(spuren(), (std::vector<std::string>{"SHPLBL-SUCHE", "SHPLBL-ISNOK"}));
  // By the identifier of the order: no trace.
  const unsigned long isn = recs.Rec(143, {{1, "10001"}, {2, "werk9"}, {3, "tor 9"}, {4, "A-100"}});
  std::string kennung(16, '\0');
  kennung[0] = '\x12';
  frame::fields::PutField(kopf, 38, 266, SCString(kennung));
  rt::SqlRegisterAnswer(co.company(), "SELECT ISN FROM AUFVERT with(nolock) WHERE SYSUUID = 0x12*",
                        {{"ISN"}, {{std::to_string(isn)}}, 0, ""});
  p.vertragSatz = frame::fields::BlankRecord(143);
  p.sucheVertrag(p.vertragSatz, position, kopf);
  EXPECT_EQ(p.Status, 0);
  EXPECT_EQ(FieldText(p.vertragSatz, 143, 2).str(), "werk9     ");
  EXPECT_EQ(spuren().size(), 2u);
  // Another part: not found, the buffer keeps what it held, no message.
  SCString anders = position;
  frame::fields::PutField(anders, 47, 13, "A-999");
  frame::fields::PutField(kopf, 38, 266, SCString(16, ' '));
  p.vertragSatz = frame::fields::BlankRecord(143);
  frame::fields::PutField(p.vertragSatz, 143, 2, "ALT");
  p.sucheVertrag(p.vertragSatz, anders, kopf);
  EXPECT_EQ(p.Status, 1);
  EXPECT_EQ(frame::fields::TrimBlanks(FieldText(p.vertragSatz, 143, 2)).str(), "ALT");
  EXPECT_EQ(spuren().back(), "SHPLBL-SUCHE");
  EXPECT_EQ(co.Captured("box").size(), 0u);
}

TEST_F(Etiketten, OwnAddressMissing) {
  recs.Rec(153, {{3, "HAUPT"}, {4, "Muster Metallbau GmbH"}});
  SCSHPLBL& p = Programm();
  // Without the parameter record "PG157": 0, the buffer unchanged.
  p.eigenAnschrift = frame::fields::BlankRecord(153);
  EXPECT_EQ(p.leseEigeneAnschrift(p.eigenAnschrift, p.posSatz, p.kopfSatz), 0);
  EXPECT_TRUE(frame::fields::IsBlank(p.eigenAnschrift));
  struct Fall {
    const char* schluessel;  // PG157 from column 65
    const char* feld4;
  };
  const Fall faelle[] = {{"     ", "Eigene Anschrift fehlt!"},
                         {"ANDERS", "Eigene Anschrift fehlt!"},
                         {"HAUPT", "Muster Metallbau GmbH"}};
  for (const Fall& f : faelle) {
    SCOPED_TRACE(f.schluessel);
    recs.SetParameter("PG157", std::string(56, ' ') + f.schluessel);
    p.eigenAnschrift = frame::fields::BlankRecord(153);
    EXPECT_EQ(p.leseEigeneAnschrift(p.eigenAnschrift, p.posSatz, p.kopfSatz), 1);
    EXPECT_EQ(frame::fields::TrimBlanks(FieldText(p.eigenAnschrift, 153, 4)).str(), f.feld4);
  }
}

}  // namespace
}  // namespace shplbltest
