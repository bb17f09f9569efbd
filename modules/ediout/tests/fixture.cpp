// The program object of EDIOUT after its start-up (see fixture.h).
#include "fixture.h"

#include <filesystem>

namespace ediouttest {

Programm::Programm(const std::string& ini, const std::string& weiteres) {
  co.Ini("ERP.INI", "[GLOBALS]\nGV_bukennz=\"-+        K\"\n[EDIOUT]\n" + ini + weiteres);
  std::filesystem::create_directories(co.root() / "EDI");
  h = co.App("EDIOUT", {.menu = "488"});
  scope = std::make_unique<rt::ApplScope>(h);
  prog = std::make_unique<SCEDIOUT>();
  prog->appl = static_cast<unsigned long>(h);
  prog->GlobaleBinden();
  gestartet = prog->StartUp();
}

std::vector<std::string> Programm::Boxen() const {
  std::vector<std::string> out;
  for (const auto& b : co.Captured("box")) out.push_back(b.data.at("key") + " " + b.text);
  return out;
}

std::string Programm::Datei(const std::string& name) const {
  const auto p = co.root() / "EDI" / name;
  if (!std::filesystem::exists(p)) return "<fehlt>";
  return co.ReadFile("EDI/" + name);
}

}  // namespace ediouttest
