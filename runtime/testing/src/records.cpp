// Records of a test company laid out through the data dictionary.
#include "erptest/records.h"

#include <sstream>
#include <stdexcept>

#include "runlib/b2c.h"
#include "runlib/company.h"
#include "runlib/company_setup.h"
#include "runlib/dbs.h"
#include "runlib/dd.h"

namespace erptest {

namespace {
// Makes the test company the one of the process-level calls when another
// company is current on the thread (an application of another company still
// in scope): its records never land in that company. Inside an application
// of the test company itself nothing changes (writes join its unit of work).
struct InCompany {
  explicit InCompany(TestCompany& co) {
    rt::Company* current = nullptr;
    try {
      current = &rt::ApplCompany(0);
    } catch (const rt::RuntimeEscape&) {
      current = nullptr;
    }
    if (current != &co.company()) scope.emplace(co.shared());
  }
  std::optional<rt::CompanyScope> scope;
};

const rt::dd::TableDef& TableOf(long rt) {
  const rt::dd::TableDef* t = rt::dd::Table(rt);
  if (!t) throw std::invalid_argument("record type " + std::to_string(rt) + " is not in the data dictionary");
  return *t;
}

std::string Fill(long rt, std::string rec, const FieldValues& values) {
  const auto& t = TableOf(rt);
  for (auto& [field, value] : values) {
    const rt::dd::FieldDef* f = t.Field(field);
    if (!f)
      throw std::invalid_argument("record type " + std::to_string(rt) + " has no field " + std::to_string(field));
    if (!rt::dd::SetField(t, *f, rec, rt::Utf8ToCp850(value)))
      throw std::invalid_argument("value \"" + value + "\" does not fit field " + std::to_string(rt) + "." +
                                  std::to_string(field) + " (" + f->format + ", " + std::to_string(f->len) + ")");
  }
  return rec;
}
}  // namespace

std::string Record(long rt, const FieldValues& values) { return Fill(rt, rt::dd::EmptyRecord(TableOf(rt)), values); }

std::string KeyRecord(long rt, const FieldValues& values) {
  return Fill(rt, std::string(static_cast<size_t>(TableOf(rt).length), ' '), values);
}

void Records::Load(const std::string& text) {
  InCompany here(co_);
  std::istringstream in(text);
  rt::LoadRecordLines(co_.company(), in, "test records");
}

unsigned long Records::Rec(long rt, const FieldValues& values) {
  InCompany here(co_);
  return Raw(rt, Record(rt, values));
}

unsigned long Records::Raw(long rt, const std::string& record) {
  InCompany here(co_);
  SCString buf(record);
  ULONG isn = 0;
  ULONG st = DbsInsert(0, rt, buf, isn, 0);
  if (st != 0)
    throw std::runtime_error("insert into record type " + std::to_string(rt) + " refused with status " +
                             std::to_string(st) + " " + rt::DbsLastError());
  return isn;
}

std::optional<std::string> Records::Find(long rt, long index, const FieldValues& key) {
  InCompany here(co_);
  SCString buf(Record(rt, key));
  ULONG isn = 0;
  ULONG st = DbsSelect(0, rt, 0, index, buf, isn);
  if (st != 0) return std::nullopt;
  return buf.str().substr(0, static_cast<size_t>(TableOf(rt).length));
}

std::optional<std::string> Records::Parameter(const std::string& key) {
  std::string k = key;
  k.resize(8, ' ');
  return Find(1, 1, {{1, k}});
}

void Records::SetParameter(const std::string& key, const std::string& textFrom9) {
  InCompany here(co_);
  std::string k = rt::Utf8ToCp850(key);
  k.resize(8, ' ');
  const auto& t = TableOf(1);
  std::string rec = k + rt::Utf8ToCp850(textFrom9);
  if (static_cast<long>(rec.size()) > t.length) throw std::invalid_argument("parameter record " + key + " too long");
  rec.resize(static_cast<size_t>(t.length), ' ');
  ULONG isn = 0;
  SCString probe(rec);
  if (DbsSelect(0, 1, 0, 1, probe, isn) == 0) {
    SCString w(rec);
    ULONG st = DbsUpdate(0, 1, w, isn, 0);
    if (st) throw std::runtime_error("parameter record " + key + ": update status " + std::to_string(st));
    return;
  }
  Raw(1, rec);
}

std::vector<std::string> Records::All(long rt, long index) {
  InCompany here(co_);
  std::vector<std::string> out;
  const auto& t = TableOf(rt);
  ULONG isn = 0;
  // A key of NUL characters lies before every record.
  SCString low(std::string(static_cast<size_t>(t.length), '\0'));
  ULONG st = DbsSelect(0, rt, 0, index, low, isn);
  if (st == 32) return out;
  while (st == 0 || st == 10 || st == 18) {
    out.push_back(low.str().substr(0, static_cast<size_t>(t.length)));
    st = DbsFetchNext(0, rt, 0, index, low, isn);
  }
  return out;
}

long Records::Count(long rt) {
  InCompany here(co_);
  long n = 0;
  CDBClient c(0);
  c.SysQueryTableRecords(rt, n);
  return n;
}

std::string Records::Field(long rt, const std::string& record, long field, bool trim) {
  const auto& t = TableOf(rt);
  const rt::dd::FieldDef* f = t.Field(field);
  if (!f) throw std::invalid_argument("record type " + std::to_string(rt) + " has no field " + std::to_string(field));
  std::string s = rt::dd::FieldText(t, *f, record);
  if (trim) {
    while (!s.empty() && (s.back() == ' ' || s.back() == '\0')) s.pop_back();
    size_t a = s.find_first_not_of(' ');
    s = a == std::string::npos ? "" : s.substr(a);
  }
  return s;
}

double Records::Number(long rt, const std::string& record, long field) {
  return _iSCB2C::VAL(SCString(Field(rt, record, field, false)));
}

}  // namespace erptest
