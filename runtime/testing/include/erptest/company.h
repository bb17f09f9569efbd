// A throw-away company for one test: a temp folder with the standard
// sub-folders, INI text, applications with the standard globals, a pinned
// "today" and the capture of everything shown or written. The folder is
// removed when the fixture ends (kept when ERP_KEEP_TEST_COMPANY is set).
// Several may live at once (one after the other or overlapping): the newest
// is the process's default company with its "today" pinned; when it ends,
// the one before it takes its place again.
#pragma once
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "runlib/company.h"

namespace erptest {

namespace fs = std::filesystem;

class TestCompany {
 public:
  // today: "YYYY-MM-DD" pinned for the runtime's clock (default 2026-03-16, a Monday).
  explicit TestCompany(const std::string& today = "2026-03-16");
  ~TestCompany();
  TestCompany(const TestCompany&) = delete;
  TestCompany& operator=(const TestCompany&) = delete;

  rt::Company& company() { return *company_; }
  std::shared_ptr<rt::Company> shared() { return company_; }
  const fs::path& root() const { return company_->root(); }

  // Writes an INI file (UTF-8 source text converted to CP850) into ini/.
  void Ini(const std::string& file, const std::string& text);
  // Writes any file relative to the company root (bytes as given).
  void File(const std::string& relPath, const std::string& bytes);
  std::string ReadFile(const std::string& relPath) const;

  // A new application of `module` with the standard globals filled.
  long App(const std::string& module = "TEST", const rt::StartOptions& opt = {});
  // Runs module `module`'s real entry function in a new application (input
  // script optional) and ends the application; returns the entry's result.
  // A frame program whose entry answered 1 runs in its frame callbacks until
  // its application frame is closed (runlib/frames.h).
  int Run(const std::string& module, const rt::StartOptions& opt = {}, const std::string& inputScript = "");
  // The handle of the last application App/Run created.
  long LastAppl() const { return last_; }

  std::vector<rt::CaptureEntry> Captured(const std::string& kind = "") const { return company_->Captured(kind); }

 private:
  fs::path dir_;
  rt::DateTime today_;
  std::shared_ptr<rt::Company> company_;
  std::vector<long> apps_;
  long last_ = 0;
};

// Parses "YYYY-MM-DD" into a runtime date (08:00).
rt::DateTime Day(const std::string& ymd);

}  // namespace erptest
