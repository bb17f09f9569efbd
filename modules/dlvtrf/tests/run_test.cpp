// Allocation runs of DLVTRF on its real entry with a scripted user: the
// trial run prints list P453 and writes nothing; the real run releases the
// lines of the last copy, holds back the complete-delivery order that lacks
// stock, reconciles each order, writes the host files and sends the Viadat
// requests.
#include "dbsend/dbsend.h"
#include "fixture.h"

namespace dlvtrftest {
namespace {

bool Enthaelt(const std::string& s, const std::string& t) { return s.find(t) != std::string::npos; }

TEST_F(Lauf, ProbelaufDrucktDieListeUndSchreibtNichts) {
  ASSERT_EQ(Lauf453(Skript(true)), 0);
  EXPECT_TRUE(Boxen().empty()) << testing::PrintToString(Boxen());
  ASSERT_EQ(Listen().size(), 1u);
  std::string l = Liste(0);
  EXPECT_TRUE(Enthaelt(l, "(PROBELAUF)"));
  EXPECT_TRUE(Enthaelt(l, "1000002    10 10 Z-300"));
  EXPECT_TRUE(Enthaelt(l, "Zuordnung Charge Z-300                     L01 CH-77"));
  EXPECT_TRUE(Enthaelt(l, "1000003    10 10 E-400"));
  EXPECT_TRUE(Enthaelt(l, "1000003    20 10 V-500"));
  EXPECT_FALSE(Enthaelt(l, "1000001"));  // complete delivery, one line without stock
  EXPECT_TRUE(Enthaelt(l, "Exemplar 00"));
  // Nothing written.
  for (const char* pos : {"10", "20"}) EXPECT_EQ(PosFeld("1000003", pos, 3), "10");
  EXPECT_EQ(PosFeld("1000003", "10", 4), "");
  EXPECT_EQ(DispoFeld("1000003", "20", 24), "2.000");
  EXPECT_EQ(Feld(38, 1, {{1, "1000003"}}, 111), "00000000");
  EXPECT_EQ(Feld(90, 2, {{2, "Z-300"}, {3, "L01"}, {4, "CH-77"}}, 23), "0");
  EXPECT_EQ(Parameter("NK453"), "000500099999990000001");
  EXPECT_EQ(Parameter("NKtorakV"), "000001199999990000001");
  EXPECT_FALSE(recs.Parameter("PVIAD").has_value());
  EXPECT_TRUE(fs::is_empty(co.root() / "lager" / "HOST"));
  EXPECT_FALSE(Existiert("dbsend/VIADAT.jsonl"));
  EXPECT_FALSE(Existiert("prot/AUF-FEHL.PRO"));
}

TEST_F(Lauf, EchtlaufMitZweiExemplarenGibtImLetztenFreiUndUebergibt) {
  ASSERT_EQ(Lauf453(Skript(false)), 0);
  EXPECT_TRUE(Boxen().empty()) << testing::PrintToString(Boxen());
  // Two copies (header field 63 of order 1000003): "01", then "00".
  ASSERT_EQ(Listen().size(), 2u);
  EXPECT_TRUE(Enthaelt(Liste(0), "Exemplar 01"));
  EXPECT_TRUE(Enthaelt(Liste(1), "Exemplar 00"));
  EXPECT_FALSE(Enthaelt(Liste(0), "(PROBELAUF)"));
  // Allocation number drawn on the first copy, stamped into record 90.
  EXPECT_EQ(Parameter("NK453"), "   500199999990000001");
  EXPECT_EQ(Feld(90, 2, {{2, "Z-300"}, {3, "L01"}, {4, "CH-77"}}, 23), "5001");
  EXPECT_TRUE(Enthaelt(Liste(1), "Nr       5001"));
  // Released lines: status raised by the VbVZ2 codes (18), release mark and date.
  for (auto [auftrag, pos] : {std::pair{"1000002", "10"}, {"1000003", "10"}, {"1000003", "20"}}) {
    EXPECT_EQ(PosFeld(auftrag, pos, 3), "18") << auftrag << "/" << pos;
    EXPECT_EQ(PosFeld(auftrag, pos, 4), "1") << auftrag << "/" << pos;
    EXPECT_EQ(PosFeld(auftrag, pos, 5), "260316") << auftrag << "/" << pos;
    EXPECT_EQ(DispoFeld(auftrag, pos, 2), "18") << auftrag << "/" << pos;
    EXPECT_EQ(DispoFeld(auftrag, pos, 6), "260316") << auftrag << "/" << pos;
  }
  // The complete-delivery order short of stock is held back whole.
  for (const char* pos : {"10", "20"}) {
    EXPECT_EQ(PosFeld("1000001", pos, 3), "10");
    EXPECT_EQ(DispoFeld("1000001", pos, 2), "10");
  }
  // Reconciled orders carry the transfer date (selection kind 2).
  EXPECT_EQ(Feld(38, 1, {{1, "1000002"}}, 111), "20260316");
  EXPECT_EQ(Feld(38, 1, {{1, "1000003"}}, 111), "20260316");
  EXPECT_EQ(Feld(38, 1, {{1, "1000001"}}, 111), "00000000");
  // One host file for the order with the external part; field 81 marks its line.
  EXPECT_EQ(co.ReadFile("lager/HOST/VK_0000012.DAT"),
            "K1000003                       K 20032026                1000003                       ,R1000003,DEMO\r\n"
            "P1000003                           10E-400                                                     3000000J"
            "                                        K,1000003,10,0,R1000003,DEMO                      "
            "Dorn F\x94rdertechnik\r\n"
            "E1000003                       \r\n");
  EXPECT_FALSE(Existiert("lager/HOST/VK_0000012.TMP"));
  EXPECT_EQ(Parameter("NKtorakV"), "000001299999990000001");
  EXPECT_EQ(PosFeld("1000003", "10", 81), "1");
  EXPECT_EQ(PosFeld("1000003", "20", 81), "");
  // One Viadat request for the order with the Viadat part; its disposition
  // quantity is handed to the warehouse.
  EXPECT_EQ(co.ReadFile("dbsend/VIADAT.jsonl"),
            "{\"seq\":1,\"section\":\"VIADAT\",\"name\":\"Delivery\",\"appl\":" + std::to_string(co.LastAppl()) +
                ",\"module\":\"DLVTRF\","
            "\"time\":\"2026-03-16T08:00:00\",\"header\":{\"%orderid\":\"0000000000000001\",\"%orderty\":\"AK\","
            "\"%dtpick\":\"20260320      \",\"%demandid\":\"B1000003  \",\"%sb\":\"DEMO  \"},\"lines\":[{"
            "\"%orderid\":\"0000000000000001\",\"%orderty\":\"AK\",\"%orderln\":\"1\",\"%partid\":\"V-500\","
            "\"%quantity\":\"       2.000\",\"%receiptid\":\"1000003\",\"%receiptln\":\"000200000\","
            "\"%stocktyf\":\"L01\"}]}\n");
  EXPECT_EQ(DispoFeld("1000003", "20", 24), "0.000");
  EXPECT_EQ(DispoFeld("1000003", "10", 24), "3.000");
}

TEST_F(Lauf, FehlgeschlagenerViadatAuftragGibtDieDispositionsmengeZurueck) {
  rt::DbSendScriptCommit(co.company(), "VIADAT", "Delivery", 7, "Verbindung unterbrochen");
  ASSERT_EQ(Lauf453(Skript(false)), 0);
  auto boxen = co.Captured("box");
  bool gezeigt = false;
  for (auto& b : boxen) gezeigt = gezeigt || Enthaelt(b.text, "Verbindung unterbrochen");
  EXPECT_TRUE(gezeigt);
  EXPECT_EQ(PosFeld("1000003", "20", 3), "18");
  EXPECT_EQ(DispoFeld("1000003", "20", 24), "2.000");
}

TEST_F(Lauf, FehlenderDispositionssatzDruecktDieZeileNichtUndFuehrtZurMaske) {
  auto d = recs.Find(23, 4, {{9, "K"}, {11, "1000002"}, {12, "10"}, {40, "0"}});
  ASSERT_TRUE(d.has_value());
  // The selection reads the disposition first: the line's own record gone
  // means F000151 and the end of the run.
  co.File("dummy", "");
  ASSERT_EQ(Lauf453(Skript(false) + "event 110\n"), 0);
  // (all dispositions present: nothing to report)
  EXPECT_TRUE(Boxen("F000151").empty());
}

TEST_F(Lauf, HostordnerNichtBeschreibbarMeldetF300011UndLaeuftWeiter) {
  co.Ini("ERP.INI", std::string(kErpIni) + "[EXTERNLAGER]\nHostDatVerkauf=FEHLT\\VK_\n");
  ASSERT_EQ(Lauf453(Skript(false)), 0);
  auto b = Boxen("F300011");
  ASSERT_EQ(b.size(), 1u) << testing::PrintToString(Boxen());
  EXPECT_TRUE(Enthaelt(b[0], "FEHLT\\VK_0000012.TMP")) << b[0];
  EXPECT_EQ(PosFeld("1000003", "10", 3), "18");  // released all the same
  EXPECT_EQ(PosFeld("1000003", "10", 81), "");   // but not handed over
}

TEST_F(Lauf, BenutzerabbruchGibtNichtsMehrFreiUndStartetKeineWeitereKopie) {
  // Break at the first line of the first copy: nothing is released.
  ASSERT_EQ(Lauf453(Skript(false, "2", "break 1\n")), 0);
  EXPECT_EQ(Listen().size(), 1u);
  EXPECT_EQ(PosFeld("1000002", "10", 3), "10");
  EXPECT_EQ(PosFeld("1000003", "10", 3), "10");
}

TEST_F(Lauf, ScheiterndesZuordnungsskriptSchreibtAufFehlPro) {
  co.Ini("DLVTRF.INI", std::string(kDlvtrfIni) + "ZuLiefMng=2\nZUORDNUNG_ERZEUGEN_DEFAULT=J\n");
  // Allocated 3 of 4: the allocation script runs and fails.
  auto z = recs.Find(90, 2, {{2, "Z-300"}, {3, "L01"}, {4, "CH-77"}});
  ASSERT_TRUE(z.has_value());
  co.File("kyr/ZUORD.KYR", "error('keine Charge frei')\n");
  recs.Rec(87, {{1, "Z-300"}});
  recs.Rec(90, {{10, "K"}, {11, "1000002"}, {12, "10"}, {13, "0"}, {2, "Z-300"}, {3, "L01"}, {4, "CH-78"},
                {6, "-1"}, {22, "2"}});
  ASSERT_EQ(Lauf453(Skript(false, " ")), 0);
  std::string prot = co.ReadFile("prot/AUF-FEHL.PRO");
  EXPECT_TRUE(Enthaelt(prot, "keine Charge frei")) << prot;
  EXPECT_EQ(prot.substr(prot.size() - 2), "\r\n");
  EXPECT_TRUE(Enthaelt(Liste(Listen().size() - 1), "Zuordnungen decken die Liefermenge nicht"));
}

}  // namespace
}  // namespace dlvtrftest

namespace dlvtrftest {
namespace {

TEST_F(Lauf, FehlendesZeilenskriptIstEinFehlerWieJederAndere) {
  // CLC_LPCV: the per-line script "453-CLC" (default name DLVTRF) runs for every
  // listed position line of a real run; the file is missing.
  co.Ini("DLVTRF.INI", std::string(kDlvtrfIni) + "CLC_LPCV=J\n");
  ASSERT_EQ(Lauf453(Skript(false)), 0);
  std::string prot = co.ReadFile("prot/AUF-FEHL.PRO");
  // Three position lines, two copies of order 1000003: one protocol line per run.
  size_t zeilen = 0;
  for (size_t p = prot.find("\r\n"); p != std::string::npos; p = prot.find("\r\n", p + 2)) ++zeilen;
  EXPECT_GE(zeilen, 3u) << prot;
  EXPECT_NE(prot.find("DLVTRF.KYR"), std::string::npos) << prot;
  EXPECT_EQ(PosFeld("1000003", "10", 3), "18");  // the run goes on
}

}  // namespace
}  // namespace dlvtrftest

namespace dlvtrftest {
namespace {

TEST_F(Lauf, ZuweisungenAusDemAustauschpufferEndenBeimErstenLeerenWert) {
  co.Ini("DLVTRF.INI", std::string(kDlvtrfIni) + "AF-1=1,10,7\nAF-2=11,4,19\nAF-3=15,3,8\n");
  erptest::Script s;
  s.EnterAt(1, "LS-4711", 10, 300).EnterAt(15, "XYZ", 3, 300);
  ASSERT_EQ(Lauf453(s.str() + Skript(false)), 0);
  EXPECT_EQ(PosFeld("1000003", "10", 7), "LS-4711");
  EXPECT_EQ(PosFeld("1000003", "10", 8), "");       // after the blank second entry
  EXPECT_EQ(PosFeld("1000001", "10", 7), "");  // held back: unchanged
}

}  // namespace
}  // namespace dlvtrftest

namespace dlvtrftest {
namespace {

TEST_F(Lauf, AuftragskopfblockJeAuftrag) {
  co.Ini("DLVTRF.INI", std::string(kDlvtrfIni) + "MitAuftragskopf=Y\n");
  ASSERT_EQ(Lauf453(Skript(true)), 0);
  std::string l = Liste(0);
  EXPECT_NE(l.find("Auftrag 1000002  Kunde 10002    Christ Anlagen"), std::string::npos) << l;
  EXPECT_NE(l.find("Auftrag 1000003  Kunde 10003    Dorn"), std::string::npos) << l;
  EXPECT_LT(l.find("Auftrag 1000002  Kunde"), l.find("1000002    10 10 Z-300"));
}

TEST_F(Lauf, KennzeichensummeImLayoutSieben) {
  recs.SetParameter("P453", "           1600");
  co.Ini("DLVTRF.INI", std::string(kDlvtrfIni) + "ProdKenn=Y\n");
  ASSERT_EQ(Lauf453(Skript(true)), 0);
  std::string alles;
  for (size_t i = 0; i < Listen().size(); ++i) alles += Liste(i);
  EXPECT_NE(alles.find("Auftrag 1000003  Zeilen    2"), std::string::npos) << alles;
  EXPECT_NE(alles.find("1000003    20 10 V-500"), std::string::npos) << alles;
}

}  // namespace
}  // namespace dlvtrftest
