// Every message key the order import hands to its logs and dialogs must have
// a catalogue text: a missing one shows "Message ... not found" in the
// protocol instead of the situation. The module's sources are scanned for
// quoted keys and each is looked up in the catalogue files.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <sstream>
#include <string>

#include "runlib/company.h"
#include "runlib/msg.h"

namespace {
namespace fs = std::filesystem;

std::set<std::string> SchluesselDerQuellen(const fs::path& ordner) {
  const std::regex muster("\"([FMQ][0-9A-Z]{3}[0-9]{3})\"");
  std::set<std::string> schluessel;
  for (const auto& e : fs::directory_iterator(ordner)) {
    const auto ext = e.path().extension();
    if (ext != ".cpp" && ext != ".h") continue;
    std::ifstream f(e.path(), std::ios::binary);
    std::stringstream s;
    s << f.rdbuf();
    const std::string text = s.str();
    for (std::sregex_iterator i(text.begin(), text.end(), muster), ende; i != ende; ++i)
      schluessel.insert((*i)[1].str());
  }
  return schluessel;
}

TEST(OrdimpMessages, EveryKeyOfTheModuleHasACatalogueText) {
  const auto schluessel = SchluesselDerQuellen(rt::SourceRoot() / "modules" / "ordimp");
  ASSERT_FALSE(schluessel.empty());
  std::set<std::string> katalog;
  for (const auto& [k, text] : rt::CatalogueFileMessages()) {
    EXPECT_FALSE(text.empty()) << k;
    katalog.insert(k);
  }
  for (const auto& k : schluessel) EXPECT_TRUE(katalog.count(k)) << "no catalogue text for " << k;
}

// The packaging notice is filled from the packaging text and the new quantity.
TEST(OrdimpMessages, PackagingNoticeTakesBothParameters) {
  std::string text;
  for (const auto& [k, t] : rt::CatalogueFileMessages())
    if (k == "M435067") text = t;
  EXPECT_EQ(rt::FillPlaceholders(text, {"12 ST", "36 ST"}), "Menge auf Verpackungsmenge 12 ST aufgerundet: 36 ST");
}
}  // namespace
