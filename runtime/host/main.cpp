// erphost: the client stand-in.
//
//   erphost [--root SRC] [--modules DIR] run MODULE --company DIR
//           [--input FILE] [--menu CODE] [--start STRING] [--startupdata TEXT]
//           [--login NAME] [--today YYYY-MM-DD] [--quiet]
//   erphost [--root SRC] create-company --from TEMPLATE --company DIR
//
// "run" opens the company, creates an application with the standard global
// variables, loads lib<module>.so and calls its entry function. Every box,
// dialog, list and start of the run is printed as a trace unless --quiet.
#include <chrono>
#include <cstdio>
#include <cstring>
#include <iostream>
#include <string>

#include "runlib/appl.h"
#include "runlib/company_setup.h"

namespace {

int usage() {
  std::cerr << "usage: erphost [--root SRC] [--modules DIR] run MODULE --company DIR [--input FILE]\n"
               "               [--menu CODE] [--start STRING] [--startupdata TEXT] [--login NAME]\n"
               "               [--today YYYY-MM-DD] [--quiet]\n"
               "       erphost [--root SRC] create-company --from TEMPLATE --company DIR\n";
  return 2;
}

bool parseDate(const std::string& s, rt::DateTime& dt) {
  int y, m, d;
  if (std::sscanf(s.c_str(), "%d-%d-%d", &y, &m, &d) != 3 || m < 1 || m > 12 || d < 1 || d > 31) return false;
  dt = {y, m, d, 8, 0, 0};
  return true;
}

void printTrace(const rt::CaptureEntry& e) {
  std::string text = rt::Cp850ToUtf8(e.text);
  std::cout << "[" << e.kind << "] " << text;
  for (const auto& [k, v] : e.data) std::cout << "  " << k << "=" << rt::Cp850ToUtf8(v);
  std::cout << "\n";
}

}  // namespace

int main(int argc, char** argv) {
  std::string root, modules, cmd, module, company, input, menu, start, startup, login, from, today;
  bool quiet = false;
  for (int i = 1; i < argc; ++i) {
    std::string a = argv[i];
    auto next = [&](std::string& out) {
      if (i + 1 >= argc) return false;
      out = argv[++i];
      return true;
    };
    bool ok = true;
    if (a == "--root") ok = next(root);
    else if (a == "--modules") ok = next(modules);
    else if (a == "--company") ok = next(company);
    else if (a == "--input") ok = next(input);
    else if (a == "--menu") ok = next(menu);
    else if (a == "--start") ok = next(start);
    else if (a == "--startupdata") ok = next(startup);
    else if (a == "--login") ok = next(login);
    else if (a == "--from") ok = next(from);
    else if (a == "--today") ok = next(today);
    else if (a == "--quiet") quiet = true;
    else if (cmd.empty()) cmd = a;
    else if (cmd == "run" && module.empty()) module = a;
    else {
      std::cerr << "erphost: unknown argument " << a << "\n";
      return usage();
    }
    if (!ok) {
      std::cerr << "erphost: " << a << " needs a value\n";
      return usage();
    }
  }
  if (!root.empty()) rt::SetSourceRoot(root);
  if (!modules.empty()) rt::AddModuleDir(modules);

  try {
    if (cmd == "create-company") {
      if (from.empty() || company.empty()) return usage();
      rt::CreateCompanyFromTemplate(from, company);
      std::cout << "company created in " << company << "\n";
      return 0;
    }
    if (cmd != "run" || module.empty() || company.empty()) return usage();
    if (!today.empty()) {
      rt::DateTime dt;
      if (!parseDate(today, dt)) {
        std::cerr << "erphost: --today needs YYYY-MM-DD\n";
        return 2;
      }
      rt::PinNow(dt);
    }
    auto comp = rt::OpenCompany(company);
    rt::SetDefaultCompany(comp);
    if (!quiet) comp->SetTrace(printTrace);
    auto t0 = std::chrono::steady_clock::now();
    long appl = rt::ApplCreate(comp, module, 0, start);
    if (!input.empty()) {
      if (!std::filesystem::exists(input)) {
        std::cerr << "erphost: input script " << input << " not found\n";
        return 2;
      }
      rt::ApplGet(appl).inputScript = std::filesystem::absolute(input);
    }
    rt::StartOptions opt;
    opt.menu = menu;
    opt.startupData = startup;
    opt.login = login;
    rt::FillStandardGlobals(appl, opt);
    int rc = 0;
    try {
      rc = rt::RunModule(module, appl);
      rt::Yield();
    } catch (const std::exception& ex) {
      rt::ApplEnd(appl);
      std::cerr << "erphost: " << ex.what() << "\n";
      return 1;
    }
    rt::ApplEnd(appl);
    auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - t0).count();
    if (!quiet) std::cout << module << " ended with " << rc << " after " << ms << " ms\n";
    return rc == 0 ? 0 : 1;
  } catch (const std::exception& ex) {
    std::cerr << "erphost: " << ex.what() << "\n";
    return 1;
  }
}
