// File messages by status, the plain message box and the yes/no question.
#include <gtest/gtest.h>

#include "erptest/company.h"
#include "modutil/messages.h"
#include "runlib/appl.h"
#include "runlib/script.h"

namespace {

TEST(Dateimeldung, StatusToKey) {
  const struct {
    unsigned long code;
    const char* key;
  } faelle[] = {{0, ""},          {53, "F755002"},  {185, "F755002"}, {187, "F755002"}, {61, "F755003"},
                {192, "F755003"}, {67, "F755004"},  {186, "F755004"}, {70, "F755005"},  {164, "F755005"},
                {191, "F755005"}, {183, "F755012"}, {189, "F755012"}, {190, ""},        {113, "F755006"}};
  for (const auto& f : faelle) EXPECT_EQ(modutil::dateiFehlerSchluessel(f.code).str(), f.key) << f.code;
}

TEST(Dateimeldung, OtherStatusShownWithItsNumberAndParametersReset) {
  erptest::TestCompany co;
  const long h = co.App("TEST");
  rt::ApplScope scope(h);
  EAInteraction rq;
  rq.appl = h;
  rq.sPar3 = "Write";
  modutil::meldeDateiFehler(rq, 190, "X.DAT");
  modutil::meldeDateiFehler(rq, 114, "X.DAT");
  const auto boxen = co.Captured("box");
  ASSERT_EQ(boxen.size(), 1u);
  EXPECT_EQ(boxen[0].data.at("key"), "F755006");
  EXPECT_EQ(boxen[0].text, "Dateifehler bei X.DAT, Status 114 (Schritt Write)");
  EXPECT_EQ(rq.sPar1.str(), std::string(20, ' '));
  EXPECT_EQ(rq.sPar3.str(), "");
}

TEST(Frage, YesAndNo) {
  erptest::TestCompany co;
  const long h = co.App("TEST");
  rt::SetInputScript(h, "box Q000005 yes\nbox Q000005 no\n");
  rt::ApplScope scope(h);
  EAInteraction rq;
  rq.appl = h;
  rq.sPar1 = "K1";
  EXPECT_TRUE(modutil::frageJaNein(rq, "Q000005"));
  rq.sPar1 = "K1";
  EXPECT_FALSE(modutil::frageJaNein(rq, "Q000005"));
}

}  // namespace
