// Creating a company folder from a template folder (data/demo): copies the
// INI files and other files as they are. Later areas add their own loaders
// (records, messages) through RegisterCompanyLoader; each runs once on the
// new company after the copy.
#pragma once
#include <filesystem>
#include <functional>
#include <istream>
#include <string>

#include "runlib/company.h"

namespace rt {
using CompanyLoader = std::function<void(Company& company, const fs::path& templateDir)>;
void RegisterCompanyLoader(const char* name, CompanyLoader loader);
// Loads record lines of the template's text form ("record <rt> | f=v ...",
// "param <key> | @pos=v ...") into the company's store; a record whose key
// exists is left as it is. Throws std::runtime_error naming source and line
// on a bad line.
void LoadRecordLines(Company& company, std::istream& in, const std::string& source);
// The company folder (new or existing) gets the template's files, the
// loaders' records and always its record store data/company.db, so it opens
// as a company (CompanyOpen::kExisting) afterwards. Throws
// std::runtime_error with a clear text on a missing template or a loader
// failure.
void CreateCompanyFromTemplate(const fs::path& templateDir, const fs::path& companyDir);
}  // namespace rt
