// The shared action routines: the order-position row of an imported line,
// the cost-accounting defaults of a surcharge kind from the price settings,
// and the reset before an imported invoice.
#include "fixture.h"

using purinvtest::Programm;
namespace ff = frame::fields;

namespace {

class Aktionen : public Programm {};

}  // namespace

TEST_F(Aktionen, CostAccountingOfASurchargeKind) {
  co.Ini("PURINV.INI",
         "[PRICE]\nZuAbP-FR=(a,b,c,d,e,f,g,h,i,K1,S2,T3,A4)\nZuAbP-KU=(a,b,c,d,e,f,g,h,i)\n"
         "ZuAbP-ZW=(a,b,c,d,e,f,g,h,i,j,KS)\n");
  SCPURINV& p = Start("751");
  struct Fall {
    const char* name;
    const char* art;
    std::string erwartet;
  };
  const Fall faelle[] = {
      {"KoKenn", "FR", "K1" + std::string(10, ' ')},
      {"KoSt", "FR", "S2" + std::string(10, ' ')},
      {"KoTr", "FR", "T3" + std::string(10, ' ')},
      {"KoArt", "FR", "A4" + std::string(10, ' ')},
      {"KoSt", "ZW", "KS" + std::string(10, ' ')},
      {"KoSt", "KU", std::string(10, ' ')},
      {"KoKenn", "KU", std::string(10, ' ')},
      {"Anders", "FR", std::string(10, ' ')},
      {"KoSt", "XX", std::string(8, ' ')},
  };
  for (const auto& f : faelle)
    EXPECT_EQ(p.holeZuAbPKontierung(f.name, f.art).str(), f.erwartet) << f.name << " " << f.art;
}

TEST_F(Aktionen, OrderPositionRowOfAnImportedLine) {
  SCPURINV& p = Start("751");
  long anz = 7;
  EXPECT_EQ(p.suchRowBP2(2, anz, "4711", "T-1"), -1);
  EXPECT_EQ(anz, 0);
  const char* zeilen[][2] = {{"4711", "T-1"}, {"4711", "T-2"}, {"4712", "T-2"}};
  for (const auto& z : zeilen) {
    p.setToScs(107, 0, "");
    p.setToScs(107, 2, "E");
    p.setToScs(107, 3, z[0]);
    p.setToScs(107, 8, z[1]);
    ASSERT_GE(p.pos_inArrayBP(-1, 3), 0);
  }
  EXPECT_EQ(p.suchRowBP2(2, anz, "4711", "T-2"), 1);
  EXPECT_EQ(anz, 3);
  EXPECT_EQ(p.suchRowBP2(2, anz, "4712", " T-2 "), 2);
  EXPECT_EQ(p.suchRowBP2(2, anz, "4712", "T-1"), -1);
  // A row without order number ends the search.
  p.setToScs(107, 3, "");
  p.BP.row(0).set_data(1, 0, p.b107);
  EXPECT_EQ(p.suchRowBP2(2, anz, "4712", "T-2"), -2);
  EXPECT_EQ(p.msg.sPar1, "suchRowBP2/");
}

TEST_F(Aktionen, ResetBeforeAnImportedInvoice) {
  SCPURINV& p = Start("751");
  p.setToScs(125, 13, "X-1");
  p.isn125 = 5;
  p.GV_mostpp = 2;
  EXPECT_EQ(p.initXmlRechnung(), 0);
  EXPECT_TRUE(ff::IsBlank(p.getS(125, 13)));
  EXPECT_EQ(p.isn125, 0);
  EXPECT_EQ(p.GV_mostpp.Get(), 1);
  EXPECT_EQ(p.b11125, p.b125);
}
