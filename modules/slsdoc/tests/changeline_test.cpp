// The position line of the change file "435.DAT": a changed position gives
// its new values and a second line of its old values, a deleted one a
// single line of kind 3; dispo states below "10" and header states outside
// the bounds of "P435PROT" give none.
#include <filesystem>
#include <string>

#include "fixture.h"
#include "frame/fields.h"
#include "runlib/company_setup.h"
#include "runlib/dbs.h"
#include "runlib/dd.h"
#include "runlib/ini.h"
#include "runlib/paths.h"

using namespace frame::fields;
using slsdoctest::Programm;

namespace {

class Aenderungszeile : public Programm {
 protected:
  void SetUp() override {
    rt::CreateCompanyFromTemplate(rt::SourceRoot() / "data" / "demo", co.root());
    std::string ini = co.ReadFile("ini/ERP.INI");
    auto pos = ini.find("[PATH]\n");
    if (pos == std::string::npos) ini += "\n[PATH]\nDIVERSIOFILES=export\n";
    else ini.insert(pos + 7, "DIVERSIOFILES=export\n");
    co.File("ini/ERP.INI", ini);
    rt::IniFlushCache();
    std::filesystem::create_directories(co.root() / "export");
  }
  SCSLSDOC& Bereit() {
    SCSLSDOC& p = Start("435");
    p.VbStartKonfig();
    p.BelegSchalter(2) = 1;
    p.GV_loginname = "mueller";
    p.KopfPuffer = BlankRecord(rtype::AUFTRAGSKOPF);
    PutField(p.KopfPuffer, rtype::AUFTRAGSKOPF, 1, "4600001");
    PutField(p.KopfPuffer, rtype::AUFTRAGSKOPF, 4, "20");
    p.KopfSatz = p.KopfPuffer;
    p.PosGelesen = BlankRecord(rtype::POSITION);
    for (auto [f, w] : std::initializer_list<std::pair<long, const char*>>{{9, "K"}, {10, "4600001"}, {11, "10"}, {12, "0"}})
      PutFieldByFormatIfDefined(p.PosGelesen, rtype::POSITION, f, w);
    p.PosSatz = p.PosGelesen;
    p.DispoAlt = BlankRecord(rtype::DISPOSATZ);
    PutField(p.DispoAlt, rtype::DISPOSATZ, 2, "10");
    PutField(p.DispoAlt, rtype::DISPOSATZ, 7, "W-100");
    PutFieldRightIfDefined(p.DispoAlt, rtype::DISPOSATZ, 22, "5.000");
    p.DispoSatz = p.DispoAlt;
    PutFieldRightIfDefined(p.DispoSatz, rtype::DISPOSATZ, 22, "7.000");
    PutField(p.DispoSatz, rtype::DISPOSATZ, 2, "20");
    return p;
  }
  std::string Datei() {
    auto pfad = co.root() / "export" / "435.DAT";
    return std::filesystem::exists(pfad) ? co.ReadFile("export/435.DAT") : "";
  }
};

TEST_F(Aenderungszeile, GeaendertePositionMitAltenWerten) {
  SCSLSDOC& p = Bereit();
  p.PositionVorhanden = 1;
  p.AenderungsZeilenArt = 0;
  p.PositionAenderungSchreiben();
  const std::string datei = Datei();
  auto ende = datei.find("\r\n");
  ASSERT_NE(ende, std::string::npos);
  const std::string neu = datei.substr(0, ende), alt = datei.substr(ende + 2, datei.size() - ende - 4);
  EXPECT_EQ(datei.substr(datei.size() - 2), "\r\n");
  EXPECT_EQ(neu.substr(0, 22), "24600001   10   0 20  ");
  EXPECT_EQ(neu.substr(22, 26), std::string("W-100") + std::string(21, ' '));
  EXPECT_EQ(alt.size(), neu.size());
  EXPECT_EQ(alt.substr(0, 22), std::string(18, ' ') + "10  ");
  EXPECT_EQ(alt.substr(22, 5), "W-100");
  // The quantity follows the part: new 7, old 5.
  const long menge = 22 + DDl(rtype::DISPOSATZ, 7) + 1;
  EXPECT_EQ(TrimBlanks(SCString(neu.substr(menge, DDl(rtype::DISPOSATZ, 22)).c_str())).str(), "7.000");
  EXPECT_EQ(TrimBlanks(SCString(alt.substr(menge, DDl(rtype::DISPOSATZ, 22)).c_str())).str(), "5.000");
  EXPECT_NE(neu.find("mueller"), std::string::npos);
  EXPECT_EQ(alt.find("mueller"), std::string::npos) << "the user slot only in the new half";
  EXPECT_EQ(neu.back(), ' ') << "each value followed by one blank";
}

TEST_F(Aenderungszeile, GeloeschtNeuOderAusserhalbDerGrenzen) {
  struct Fall {
    const char* name;
    long art;            // preset line kind (3 deleted, 0 clear)
    long vorhanden;      // PositionVorhanden
    const char* dispo2;  // new dispo status
    const char* kopf4;   // header status of the stored header
    const char* erwartet;  // first character of each line written
  };
  const Fall faelle[] = {
      {"deleted", 3, 1, "20", "20", "3"},
      {"new position", 0, 0, "20", "20", "1"},
      {"dispo status 05", 0, 0, "05", "20", ""},
      {"header status 15", 0, 1, "20", "15", ""},
  };
  for (const auto& f : faelle) {
    SCOPED_TRACE(f.name);
    std::filesystem::remove(co.root() / "export" / "435.DAT");
    SCSLSDOC& p = Bereit();
    p.PositionVorhanden = f.vorhanden;
    p.AenderungsZeilenArt = f.art;
    PutField(p.DispoSatz, rtype::DISPOSATZ, 2, f.dispo2);
    PutField(p.KopfPuffer, rtype::AUFTRAGSKOPF, 4, f.kopf4);
    p.PositionAenderungSchreiben();
    std::string ersteZeichen;
    const std::string datei = Datei();
    for (size_t i = 0; i < datei.size();) {
      ersteZeichen += datei[i];
      const size_t ende = datei.find("\r\n", i);
      if (ende == std::string::npos) break;
      i = ende + 2;
    }
    EXPECT_EQ(ersteZeichen, f.erwartet);
    TearDown();
  }
}

}  // namespace
