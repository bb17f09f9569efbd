// A stored order of two item lines (W-100, 5 and 3 pieces) entered by a
// scripted user on the demo company, for the tests of stored lines and of
// the fields of the position masks.
#pragma once
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "erptest/records.h"
#include "fixture.h"
#include "runlib/company_setup.h"
#include "runlib/dbs.h"
#include "runlib/ini.h"
#include "runlib/paths.h"

namespace slsdoctest {

using erptest::Records;

class GespeicherteZeilen : public slsdoctest::Programm {
 protected:
  void SetUp() override {
    rt::CreateCompanyFromTemplate(rt::SourceRoot() / "data" / "demo", co.root());
    rt::IniFlushCache();
    // Item lines of orders are edited up to status class 6 (the demo menu
    // record allows new lines only).
    std::string menue = *recs.Parameter("P435");
    menue.replace(21, 2, "06");
    recs.SetParameter("P435", menue.substr(8));
    ASSERT_EQ(co.Run("SLSDOC", {.menu = "435"},
                     "event 106\nenter 13=\"10001\"\nevent 0 field 13\nend\nenter 19=\"R\"\nevent 0 field 19\nend\nend\n"
                     "enter 13=\"W-100\"\nevent 0 field 13\nenter 122=\"5\"\nevent 0 field 122\nend\n"
                     "enter 13=\"W-100\"\nevent 0 field 13\nenter 122=\"3\"\nevent 0 field 122\n"
                     "enter 54=\"20260415\"\nevent 0 field 54\nend\n"
                     "event 106\nevent 110\n"),
              0);
    ASSERT_TRUE(co.Captured("box").empty());
    beleg = recs.Parameter("NK400dis")->substr(8, 7);
    ASSERT_TRUE(Position("10"));
    ASSERT_TRUE(Position("20"));
  }
  // Opens the stored order by its number, passes header masks 2 and 3 and
  // runs `zeilen` on the position level; then the document and the program end.
  int Oeffnen(const std::string& zeilen) {
    boxenVorher = co.Captured("box").size();
    dialogeVorher = co.Captured("dialog").size();
    return co.Run("SLSDOC", {.menu = "435"},
                  "enter 1=\"" + beleg + "\"\nevent 0 field 1\nend\nend\nend\n" + zeilen + "event 106\nevent 110\n");
  }
  std::optional<std::string> Position(const std::string& nr) {
    return recs.Find(rtype::POSITION, 1, {{9, "K"}, {10, beleg}, {11, nr}, {12, "0"}});
  }
  std::optional<std::string> Dispo(const std::string& nr) {
    return recs.Find(rtype::DISPOSATZ, 4, {{9, "K"}, {11, beleg}, {12, nr}, {40, "0"}});
  }
  double Bedarf(const std::string& teil) { return Records::Number(6, *recs.Find(rtype::TEILESTAMM, 1, {{3, teil}}), 34); }
  double LagerBedarf(const std::string& teil) {
    return Records::Number(24, *recs.Find(rtype::LAGERSATZ, 1, {{3, teil}, {4, "001"}}), 12);
  }
  // Message keys of the boxes the last run showed.
  std::string Meldungen() const {
    std::string k;
    auto boxen = co.Captured("box");
    for (size_t i = boxenVorher; i < boxen.size(); ++i) k += (k.empty() ? "" : ",") + boxen[i].data.at("key");
    return k;
  }
  // Lines the last run drew into the list.
  int GezeichneteZeilen() const {
    int n = 0;
    auto d = co.Captured("dialog");
    for (size_t i = dialogeVorher; i < d.size(); ++i) n += d[i].data.count("result") && d[i].data.at("result") == "drawn";
    return n;
  }

  // The program object with the stored order as the current document and
  // its lines listed; the line of row 1 is loaded for editing.
  SCSLSDOC& Geladen(const std::string& skript = "") {
    SCSLSDOC& p = Start("435", skript);
    p.VbStartKonfig();
    SCString kopf = SCString(recs.Find(rtype::AUFTRAGSKOPF, 1, {{1, beleg}})->c_str());
    ULONG isn = 0;
    DbsSelect(h, rtype::AUFTRAGSKOPF, 0, 1, kopf, isn);
    p.KopfSatz = p.KopfPuffer = p.KopfGesichert = kopf;
    p.IsnKopf = static_cast<long>(isn);
    p.Belegart = SCString(Records::Field(38, kopf.c_str(), 6, false).c_str());
    p.AusliefernVorbelegen();
    p.KundenSatz = SCString(recs.Find(rtype::KUNDE, 1, {{3, Records::Field(38, kopf.c_str(), 13)}})->c_str());
    p.ZeilenAnzahl = 10;
    p.LadeModus = 1;
    p.AktZeile = 1;
    p.PositionLaden();
    p.ProgrammModus = 4;
    return p;
  }

  std::string beleg;
  size_t boxenVorher = 0, dialogeVorher = 0;
};

}  // namespace slsdoctest
