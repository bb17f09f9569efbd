// The throw-away company of a test.
#include "erptest/company.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <random>
#include <sstream>
#include <stdexcept>

#include "runlib/frames.h"
#include "runlib/ini.h"

namespace erptest {

rt::DateTime Day(const std::string& ymd) {
  int y = 0, m = 0, d = 0;
  if (std::sscanf(ymd.c_str(), "%d-%d-%d", &y, &m, &d) != 3) throw std::invalid_argument("date " + ymd);
  return {y, m, d, 8, 0, 0};
}

namespace {
// The test companies alive, oldest first: the newest is the process's
// default company and its "today" is pinned; when it ends, the one before it
// is again. Never destroyed: companies held by static objects end during
// process exit, after the objects of this file.
std::vector<TestCompany*>& Live() {
  static auto* live = new std::vector<TestCompany*>;
  return *live;
}
}  // namespace

TestCompany::TestCompany(const std::string& today) : today_(Day(today)) {
  static std::mt19937_64 rng{std::random_device{}()};
  fs::path base = fs::temp_directory_path() / "erp-test";
  fs::create_directories(base);
  dir_ = base / ("c" + std::to_string(rng()));
  company_ = rt::OpenCompany(dir_, rt::CompanyOpen::kCreate);
  rt::SetDefaultCompany(company_);
  if (const char* mod = std::getenv("ERP_MODULE_DIR")) rt::AddModuleDir(mod);
#ifdef ERP_MODULE_DIR
  rt::AddModuleDir(ERP_MODULE_DIR);
#endif
#ifdef ERP_SOURCE_ROOT_DIR
  if (!std::getenv("ERP_SOURCE_ROOT")) rt::SetSourceRoot(ERP_SOURCE_ROOT_DIR);
#endif
  rt::PinNow(today_);
  rt::IniFlushCache();
  Live().push_back(this);
}

TestCompany::~TestCompany() {
  for (auto it = apps_.rbegin(); it != apps_.rend(); ++it) rt::ApplEnd(*it);
  auto& live = Live();
  bool newest = !live.empty() && live.back() == this;
  live.erase(std::remove(live.begin(), live.end(), this), live.end());
  if (live.empty()) {
    rt::SetDefaultCompany(nullptr);
    rt::UnpinNow();
  } else if (newest) {
    rt::SetDefaultCompany(live.back()->company_);
    rt::PinNow(live.back()->today_);
  }
  company_.reset();
  if (!std::getenv("ERP_KEEP_TEST_COMPANY")) {
    std::error_code ec;
    fs::remove_all(dir_, ec);
  }
}

void TestCompany::Ini(const std::string& file, const std::string& text) {
  File("ini/" + file, rt::Utf8ToCp850(text));
  rt::IniFlushCache();
}

void TestCompany::File(const std::string& relPath, const std::string& bytes) {
  fs::path p = root() / relPath;
  fs::create_directories(p.parent_path());
  std::ofstream o(p, std::ios::binary | std::ios::trunc);
  o << bytes;
}

std::string TestCompany::ReadFile(const std::string& relPath) const {
  std::ifstream in(root() / relPath, std::ios::binary);
  if (!in) return {};
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

long TestCompany::App(const std::string& module, const rt::StartOptions& opt) {
  long h = rt::ApplCreate(company_, module);
  rt::FillStandardGlobals(h, opt);
  apps_.push_back(h);
  last_ = h;
  return h;
}

int TestCompany::Run(const std::string& module, const rt::StartOptions& opt, const std::string& inputScript) {
  long h = rt::ApplCreate(company_, module);
  last_ = h;
  if (!inputScript.empty()) {
    fs::path p = root() / ("input-" + std::to_string(h) + ".txt");
    std::ofstream(p, std::ios::binary) << inputScript;
    rt::ApplGet(h).inputScript = p;
  }
  rt::FillStandardGlobals(h, opt);
  int rc = rt::RunModule(module, h);
  rt::Yield();
  if (rc == 1 && rt::IsFrameProgram(h)) rt::RunFrameProgram(h);
  rt::ApplEnd(h);
  return rc;
}

}  // namespace erptest
