// The polled delivery-report interface run ("/Start=45J") over small
// interface files of both layouts against an order entered by a scripted
// user: real run posting and deleting the file, trial run changing nothing,
// refused records protocolled and skipped, a run stopped by an error keeping
// only the records not yet posted, and the protocol file itself.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "erptest/records.h"
#include "fixture.h"
#include "runlib/company_setup.h"
#include "runlib/ini.h"
#include "runlib/paths.h"

namespace {

using erptest::Records;

class Schnittstelle : public slsdoctest::Programm {
 protected:
  void SetUp() override {
    rt::CreateCompanyFromTemplate(rt::SourceRoot() / "data" / "demo", co.root());
    // A number range of five digits, so that layout 2 can name the order.
    recs.SetParameter("NK400dis", "00010000009999000101000010000010");
    std::filesystem::create_directories(std::filesystem::path(co.root()) / "io");
    Ini("[PATH]\nDIVERSIOFILES=io\n[PGM110]\nDatei=LIEF.DAT\nSEM-Datei=LIEF.SEM\nPROT-Datei=LIEF.PRO");
    ASSERT_EQ(co.Run("SLSDOC", {.menu = "435"},
                     "event 106\nenter 13=\"10001\"\nevent 0 field 13\nend\nenter 19=\"R\"\nevent 0 field 19\nend\nend\n"
                     "enter 13=\"W-100\"\nevent 0 field 13\nenter 122=\"5\"\nevent 0 field 122\nend\n"
                     "event 106\nevent 110\n"),
              0);
    beleg = std::to_string(std::stol(recs.Parameter("NK400dis")->substr(8, 7)));
  }
  void Ini(const std::string& text) {
    std::string ini = co.ReadFile("ini/ERP.INI");
    co.File("ini/ERP.INI", ini + "\n" + text + "\n");
    rt::IniFlushCache();
  }
  static std::string Feld(const std::string& v, std::size_t n, bool rechts = false) {
    std::string s = v.substr(0, n);
    return rechts ? std::string(n - s.size(), ' ') + s : s + std::string(n - s.size(), ' ');
  }
  // Layout 1: order 8, position 5, sub-position 3, part 15, quantity 12, marks.
  std::string Satz1(const std::string& menge, const std::string& teil = "W-100") {
    std::string s = Feld(beleg, 8, true) + Feld("10", 5, true) + Feld("0", 3, true) + Feld(teil, 15) +
                    Feld(menge, 12, true) + "11";
    return s + std::string(325 - s.size(), ' ') + "\r\n";
  }
  // Layout 2: order 5, position 5 at 9, quantity 10 at 15, part 15 at 26.
  std::string Satz2(const std::string& menge, const std::string& pos = "10") {
    std::string s = Feld(beleg, 5, true) + "   " + Feld(pos, 5, true) + " " + Feld(menge, 10, true) + " " +
                    Feld("W-100", 15) + "  ";
    return s + "\r\n";
  }
  void Starten(const std::string& skript) { co.Run("SLSDOC", {.menu = "435", .startupData = "/Start=45J"}, skript); }
  std::string Dispo(long f) {
    return Records::Field(23, *recs.Find(rtype::DISPOSATZ, 4, {{9, "K"}, {11, beleg}, {12, "10"}, {40, "0"}}), f);
  }
  std::string Pos(long f) {
    return Records::Field(47, *recs.Find(rtype::POSITION, 1, {{9, "K"}, {10, beleg}, {11, "10"}, {12, "0"}}), f);
  }
  bool Da(const char* name) { return std::filesystem::exists(std::filesystem::path(co.root()) / "io" / name); }
  std::string beleg;
};

TEST_F(Schnittstelle, RealRunLayout1PostsRefusesAndDeletes) {
  co.File("io/LIEF.DAT", Satz1("2") + Satz1("abc") + Satz1("3"));
  Starten("enter 1=\"0\"\nend\nevent 110\n");
  EXPECT_DOUBLE_EQ(std::stod(Dispo(24)), 5);
  EXPECT_EQ(Pos(3), "35");
  EXPECT_EQ(Pos(26), "1");
  EXPECT_FALSE(Da("LIEF.DAT"));
  EXPECT_FALSE(Da("LIEF.SEM"));
  const std::string prot = co.ReadFile("io/LIEF.PRO");
  EXPECT_EQ(prot.rfind("\r\n\r\nStart: ", 0), 0u);
  EXPECT_EQ(prot.find("P R O B E L A U F"), std::string::npos);
  EXPECT_NE(prot.find("\r\n" + Satz1("abc").substr(0, 325) + "  ***Error***  Satz enthaelt keine gueltige Zahl: abc"),
            std::string::npos);
  // Summary: three read, one left out.
  bool summe = false;
  for (const auto& b : Boxen())
    if (b.data.at("key") == "M435061") summe = b.data.count("text") ? b.data.at("text").find("3") != std::string::npos : true;
  EXPECT_TRUE(summe);
}

TEST_F(Schnittstelle, TrialRunLayout2ChangesNothing) {
  Ini("[PGM110]\nSchnittTyp=2");
  const std::string inhalt = Satz2("1") + Satz2("1", "99") + Satz2("2");
  co.File("io/LIEF.DAT", inhalt);
  const std::string vorher = Dispo(24);
  Starten("end\nevent 110\n");
  EXPECT_EQ(Dispo(24), vorher);
  EXPECT_EQ(co.ReadFile("io/LIEF.DAT"), inhalt);
  const std::string prot = co.ReadFile("io/LIEF.PRO");
  EXPECT_NE(prot.find("Start: "), std::string::npos);
  EXPECT_NE(prot.find("\r\n                  P R O B E L A U F\r\n\r\n" + Satz2("1").substr(0, 42)), std::string::npos);
  // Layout 2: a missing position is protocolled and skipped, the run goes on.
  EXPECT_NE(prot.find(Satz2("1", "99").substr(0, 42) + "  ***Error***  Fehler beim Lesen Position (Datei 47): "),
            std::string::npos);
  EXPECT_NE(prot.find(Satz2("2").substr(0, 42)), std::string::npos);
}

TEST_F(Schnittstelle, RunStoppedByAnErrorKeepsOnlyWhatWasNotPosted) {
  const std::string rest = Satz1("1", "X-999") + Satz1("1");
  co.File("io/LIEF.DAT", Satz1("2") + rest);
  Starten("enter 1=\"0\"\nend\nevent 110\n");
  EXPECT_DOUBLE_EQ(std::stod(Dispo(24)), 2);
  ASSERT_TRUE(Da("LIEF.DAT"));
  EXPECT_EQ(co.ReadFile("io/LIEF.DAT"), rest);
  EXPECT_NE(co.ReadFile("io/LIEF.PRO").find("  ***Error***  Teilenummer X-999"), std::string::npos);
  // The header lock of the failing record was released: the header can be locked.
  SCString kopf = SCString(recs.Find(rtype::AUFTRAGSKOPF, 1, {{1, beleg}})->c_str());
  ULONG isn = 0;
  EXPECT_EQ(DbsSelect(0, rtype::AUFTRAGSKOPF, 2, 1, kopf, isn), dbs::kOk);
  DbsUnlock(0, rtype::AUFTRAGSKOPF, 3, 0);
  // The rerun of the corrected rest does not post the first record again.
  co.File("io/LIEF.DAT", Satz1("1"));
  Starten("enter 1=\"0\"\nend\nevent 110\n");
  EXPECT_DOUBLE_EQ(std::stod(Dispo(24)), 3);
}

TEST_F(Schnittstelle, ProtocolBlocksAndUnwritableFile) {
  SCSLSDOC& p = Start();
  const std::string name = "io\\P.PRO";
  EXPECT_EQ(p.SchnittstellenProtokollSchreiben(1, name.c_str(), "\r\nSATZ", 1), 1);
  EXPECT_EQ(p.SchnittstellenProtokollSchreiben(1, name.c_str(), "  **Hinweis**  Ueberlieferung", 0), 1);
  const std::string text = co.ReadFile("io/P.PRO");
  EXPECT_EQ(text.rfind("\r\n\r\nStart: ", 0), 0u);
  EXPECT_NE(text.find("P R O B E L A U F\r\n\r\nSATZ  **Hinweis**  Ueberlieferung"), std::string::npos);
  const std::string fehlt = "fehlt/P.PRO";
  EXPECT_EQ(p.SchnittstellenProtokollSchreiben(0, fehlt.c_str(), "X", 1), 0);
  ASSERT_FALSE(Boxen().empty());
  EXPECT_EQ(Boxen().back().data.at("key"), "F311051");
}

}  // namespace
