// Company creation from a template folder.
#include "runlib/company_setup.h"

#include <map>
#include <mutex>
#include <stdexcept>

#include "runlib/dbs.h"

namespace rt {

namespace {
std::mutex gMu;
std::map<std::string, CompanyLoader>& loaders() {
  static auto& m = *new std::map<std::string, CompanyLoader>;
  return m;
}
}  // namespace

void RegisterCompanyLoader(const char* name, CompanyLoader loader) {
  std::lock_guard<std::mutex> g(gMu);
  loaders()[name] = std::move(loader);
}

void CreateCompanyFromTemplate(const fs::path& templateDir, const fs::path& companyDir) {
  std::error_code ec;
  if (!fs::is_directory(templateDir, ec)) throw std::runtime_error("template folder " + templateDir.string() + " not found");
  auto company = OpenCompany(companyDir, CompanyOpen::kCreate);
  // INI files and scripts are copied; other template content is read by loaders.
  for (const char* sub : {"ini", "kyr", "forms"}) {
    fs::path src = templateDir / sub;
    std::error_code cec;
    if (!fs::is_directory(src, cec)) continue;
    fs::copy(src, company->root() / sub, fs::copy_options::recursive | fs::copy_options::overwrite_existing, cec);
    if (cec) throw std::runtime_error("cannot copy " + src.string() + ": " + cec.message());
  }
  std::error_code pec;
  if (fs::exists(templateDir / "programs", pec)) {
    fs::copy_file(templateDir / "programs", company->root() / "programs", fs::copy_options::overwrite_existing, pec);
    if (pec) throw std::runtime_error("cannot copy " + (templateDir / "programs").string() + ": " + pec.message());
  }
  std::map<std::string, CompanyLoader> ls;
  {
    std::lock_guard<std::mutex> g(gMu);
    ls = loaders();
  }
  for (auto& [name, fn] : ls) fn(*company, templateDir);
  // The store exists even when the template has no records: a company
  // folder is one with its record store.
  DbsOpenStore(*company);
}

}  // namespace rt
