// Global variables: one text value (plus data pointer) per name, per table.
#include "runlib/globals.h"

#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <map>
#include <mutex>

#include "../textutil.h"
#include "runlib/company.h"
#include "runlib/b2c.h"

namespace {

struct Value {
  SCString text;
  void* data = nullptr;
  void (*destruktor)(void*) = nullptr;
};

struct Tables {
  std::recursive_mutex mu;
  std::map<long, std::map<std::string, Value>> byAppl;  // 0 = process-wide
  bool hooked = false;
};

Tables& tables() {
  static Tables& t = *new Tables;
  return t;
}

// Global names compare case-insensitively.
std::string key(const char* name) { return rt::text::Lower(name ? name : ""); }

void ensureHook() {
  auto& t = tables();
  std::lock_guard<std::recursive_mutex> g(t.mu);
  if (t.hooked) return;
  t.hooked = true;
  rt::OnApplEnd([](rt::Application& app) {
    std::map<std::string, Value> gone;
    {
      std::lock_guard<std::recursive_mutex> g2(tables().mu);
      auto it = tables().byAppl.find(app.handle);
      if (it == tables().byAppl.end()) return;
      gone = std::move(it->second);
      tables().byAppl.erase(it);
    }
    for (auto& [n, v] : gone)
      if (v.destruktor && v.data) v.destruktor(v.data);
  });
}

Value& slot(const std::string& k, long appl) {
  ensureHook();
  return tables().byAppl[appl][k];
}

Value* find(const std::string& k, long appl) {
  auto& t = tables();
  auto it = t.byAppl.find(appl);
  if (it == t.byAppl.end()) return nullptr;
  auto v = it->second.find(k);
  return v == it->second.end() ? nullptr : &v->second;
}

// The typed views read the text with BASIC VAL (leading blanks, sign,
// digits, point, exponent; no number = 0).
double textValue(const SCString& s) { return _iSCB2C::VAL(s); }

// Whole-number views cut toward zero and stop at the limits of the type.
template <class T>
T wholeValue(double v) {
  if (!(v == v)) return 0;
  double t = std::trunc(v);
  if (t <= static_cast<double>(std::numeric_limits<T>::min())) return std::numeric_limits<T>::min();
  if (t >= static_cast<double>(std::numeric_limits<T>::max())) return std::numeric_limits<T>::max();
  return static_cast<T>(t);
}

// Decimal text of a number: STR without its leading blank.
std::string numberText(double v) {
  SCString t = _iSCB2C::STR(v);
  return t.GetLength() > 0 && t[0] == ' ' ? t.str().substr(1) : t.str();
}

}  // namespace

long SCGlbVar::Use(const char* name, long appl) {
  name_ = key(name);
  appl_ = appl;
  std::lock_guard<std::recursive_mutex> g(tables().mu);
  slot(name_, appl_);
  return 0;
}

bool SCGlbVar::Exists(const char* name, long appl) {
  if (appl != 0 && rt::ApplFind(appl) == nullptr) return false;
  // A started program that has not run yet runs now, so a caller waiting for
  // it to end sees it end. Other lookups are no yield point.
  if (appl != 0 && rt::IsStartPending(appl)) {
    rt::Yield();
    if (rt::ApplFind(appl) == nullptr) return false;
  }
  std::lock_guard<std::recursive_mutex> g(tables().mu);
  return find(key(name), appl) != nullptr;
}

void SCGlbVar::Remove(const char* name, long appl) {
  std::lock_guard<std::recursive_mutex> g(tables().mu);
  auto it = tables().byAppl.find(appl);
  if (it != tables().byAppl.end()) it->second.erase(key(name));
}

SCString SCGlbVar::GetText(const char* name, long appl) {
  std::lock_guard<std::recursive_mutex> g(tables().mu);
  Value* v = find(key(name), appl);
  return v ? v->text : SCString();
}

void SCGlbVar::SetText(const char* name, long appl, const SCString& v) {
  std::lock_guard<std::recursive_mutex> g(tables().mu);
  slot(key(name), appl).text = v;
}

SCString SCGlbVar::Text() const {
  std::lock_guard<std::recursive_mutex> g(tables().mu);
  Value* v = find(name_, appl_);
  return v ? v->text : SCString();
}

void SCGlbVar::SetTextValue(const SCString& v) {
  std::lock_guard<std::recursive_mutex> g(tables().mu);
  slot(name_, appl_).text = v;
}

void* SCGlbVar::GetDataPointer() const {
  std::lock_guard<std::recursive_mutex> g(tables().mu);
  Value* v = find(name_, appl_);
  return v ? v->data : nullptr;
}

void SCGlbVar::SetDataPointer(void* p) {
  std::lock_guard<std::recursive_mutex> g(tables().mu);
  slot(name_, appl_).data = p;
}

void SCGlbVar::RegisterDestruktor(void (*fn)(void*)) {
  std::lock_guard<std::recursive_mutex> g(tables().mu);
  slot(name_, appl_).destruktor = fn;
}

long SCGlbVarLONG::Get() const { return wholeValue<long>(textValue(Text())); }
SCGlbVarLONG& SCGlbVarLONG::operator=(long v) {
  SetTextValue(SCString(std::to_string(v)));
  return *this;
}
unsigned long SCGlbVarULONG::Get() const { return wholeValue<unsigned long>(textValue(Text())); }
SCGlbVarULONG& SCGlbVarULONG::operator=(unsigned long v) {
  SetTextValue(SCString(std::to_string(v)));
  return *this;
}
double SCGlbVarDOUBLE::Get() const { return textValue(Text()); }
SCGlbVarDOUBLE& SCGlbVarDOUBLE::operator=(double v) {
  SetTextValue(SCString(numberText(v)));
  return *this;
}
