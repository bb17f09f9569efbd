// Fills a new company's record store from the text files of its template
// folder (<template>/records/*.txt), one record a line:
//
//   record <rt> | <field>=<value> | <field>=<value> ...
//   param <key> | @<pos>=<value> | @<pos>=<value> ...
//
// "record" lays the values out through the data dictionary (numbers in the
// field's format, texts blank-padded; fields not named hold their empty
// value). "param" builds a parameter record of record type 1: the key in
// characters 1-8, each value written from the given character position.
// Files are UTF-8 and become CP850. A record whose key exists already is
// left as it is (creating a company again over an existing folder loses
// nothing); a bad line stops the creation with file and line.
#include <algorithm>
#include <fstream>
#include <stdexcept>

#include "../textutil.h"
#include "dbimpl.h"
#include "engine.h"
#include "runlib/company_setup.h"
#include "runlib/dd.h"

namespace rt {
namespace {

// Without blanks around (and the carriage return of a Windows line end).
std::string Trim(std::string_view s) { return text::Trim(s, " \t", " \t\r"); }

std::vector<std::string> SplitBars(const std::string& line) {
  std::vector<std::string> parts = text::Split(line, '|');
  for (auto& p : parts) p = Trim(p);
  return parts;
}

}  // namespace

void LoadRecordLines(Company& company, std::istream& in, const std::string& source) {
  auto dict = dd::ForCompany(company);
  auto& store = db::StoreOf(company);
  std::string line;
  int no = 0;
  while (std::getline(in, line)) {
    ++no;
    std::string where = source + ":" + std::to_string(no) + ": ";
    std::string t = Trim(line);
    if (t.empty() || t[0] == '#') continue;
    auto parts = SplitBars(t);
    std::string head = parts[0];
    std::string rec;
    long rt = 0;
    if (head.rfind("record ", 0) == 0) {
      rt = std::atol(head.substr(7).c_str());
      const dd::TableDef* def = dict->Find(rt);
      if (!def) throw std::runtime_error(where + "record type " + head.substr(7) + " is not in the data dictionary");
      rec = dd::EmptyRecord(*def);
      for (size_t i = 1; i < parts.size(); ++i) {
        size_t eq = parts[i].find('=');
        if (eq == std::string::npos) throw std::runtime_error(where + "expected <field>=<value>, found \"" + parts[i] + "\"");
        long field = std::atol(parts[i].substr(0, eq).c_str());
        const dd::FieldDef* f = def->Field(field);
        if (!f)
          throw std::runtime_error(where + "record type " + std::to_string(rt) + " has no field " + parts[i].substr(0, eq));
        std::string value = Utf8ToCp850(Trim(parts[i].substr(eq + 1)));
        if (!dd::SetField(*def, *f, rec, value))
          throw std::runtime_error(where + "value \"" + parts[i].substr(eq + 1) + "\" does not fit field " +
                                   std::to_string(field) + " (" + f->format + ", " + std::to_string(f->len) + ")");
      }
    } else if (head.rfind("param ", 0) == 0) {
      rt = 1;
      const dd::TableDef* def = dict->Find(1);
      if (!def) throw std::runtime_error(where + "record type 1 is not in the data dictionary");
      std::string key = Utf8ToCp850(line.substr(line.find("param ") + 6, 8));
      size_t bar = key.find('|');
      if (bar != std::string::npos) key = key.substr(0, bar);
      key.resize(8, ' ');
      rec.assign(static_cast<size_t>(def->length), ' ');
      rec.replace(0, 8, key);
      for (size_t i = 1; i < parts.size(); ++i) {
        size_t eq = parts[i].find('=');
        if (parts[i].empty() || parts[i][0] != '@' || eq == std::string::npos)
          throw std::runtime_error(where + "expected @<position>=<value>, found \"" + parts[i] + "\"");
        long pos = std::atol(parts[i].substr(1, eq - 1).c_str());
        std::string value = Utf8ToCp850(parts[i].substr(eq + 1));
        if (pos < 9 || pos + static_cast<long>(value.size()) - 1 > def->length)
          throw std::runtime_error(where + "position " + std::to_string(pos) + " with " + std::to_string(value.size()) +
                                   " characters lies outside 9-" + std::to_string(def->length));
        rec.replace(static_cast<size_t>(pos - 1), value.size(), value);
      }
    } else {
      throw std::runtime_error(where + "a line starts with \"record <rt>\" or \"param <key>\"");
    }
    SCString buf(rec);
    unsigned long isn = 0;
    unsigned long st = store.Insert(0, rt, buf, isn);
    if (st != 0 && st != db::kDuplicate)
      throw std::runtime_error(where + "record refused with status " + std::to_string(st) + " " + db::LastError());
  }
}

namespace {

void LoadFile(Company& company, const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  if (!in) throw std::runtime_error(file.string() + ": cannot be read");
  LoadRecordLines(company, in, file.string());
}

struct RegisterRecords {
  RegisterRecords() {
    RegisterCompanyLoader("10-records", [](Company& company, const fs::path& templateDir) {
      fs::path dir = templateDir / "records";
      std::error_code ec;
      if (!fs::is_directory(dir, ec)) return;
      std::vector<fs::path> files;
      for (auto& e : fs::directory_iterator(dir, ec))
        if (e.path().extension() == ".txt") files.push_back(e.path());
      std::sort(files.begin(), files.end());
      for (auto& f : files) LoadFile(company, f);
    });
  }
} gRegisterRecords;

}  // namespace
}  // namespace rt
