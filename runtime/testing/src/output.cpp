// Printed lists, shown boxes and golden files of a test company (see
// erptest/output.h).
#include "erptest/output.h"

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <sstream>

namespace erptest {

std::vector<fs::path> PrintFiles(const TestCompany& co, int channel) {
  std::vector<fs::path> files;
  const fs::path folder = co.root() / "print";
  const std::string mark = "_K" + std::to_string(channel) + ".txt";
  std::error_code ec;
  if (fs::is_directory(folder, ec))
    for (const auto& e : fs::directory_iterator(folder, ec))
      if (e.path().filename().string().find(mark) != std::string::npos) files.push_back(e.path());
  std::sort(files.begin(), files.end());
  return files;
}

std::string PrintedText(const TestCompany& co, int channel) {
  std::string all;
  for (const auto& f : PrintFiles(co, channel)) {
    std::string t = co.ReadFile(fs::relative(f, co.root()).string());
    std::erase(t, '\r');
    std::erase(t, '\f');
    all += t;
  }
  return all;
}

size_t BoxCount(const TestCompany& co, const std::string& key) {
  size_t n = 0;
  for (const auto& c : co.Captured("box")) {
    auto it = c.data.find("key");
    n += it != c.data.end() && it->second == key;
  }
  return n;
}

std::string Golden(const std::string& relPath, const std::string& actual) {
  const std::string path = std::string(ERP_SOURCE_ROOT_DIR) + "/" + relPath;
  if (std::getenv("ERP_UPDATE_GOLDEN")) std::ofstream(path, std::ios::binary) << actual;
  std::ifstream in(path, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

}  // namespace erptest
