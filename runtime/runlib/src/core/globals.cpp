// Global variables: one text value (plus data pointer) per name, per table.
#include "runlib/globals.h"

#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <mutex>

#include "runlib/appl.h"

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
  static Tables t;
  return t;
}

// Global names compare case-insensitively.
std::string key(const char* name) {
  std::string k = name ? name : "";
  for (auto& c : k) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return k;
}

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

// VAL semantics for the typed views: leading blanks, sign, digits, point.
double textValue(const SCString& s) { return std::strtod(s.c_str(), nullptr); }

std::string numberText(double v) {
  if (v == std::floor(v) && std::fabs(v) < 1e15) {
    char b[32];
    std::snprintf(b, sizeof b, "%.0f", v);
    return b;
  }
  char b[64];
  std::snprintf(b, sizeof b, "%.15g", v);
  return b;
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
  // it to end sees it end.
  rt::Yield();
  if (appl != 0 && rt::ApplFind(appl) == nullptr) return false;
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

long SCGlbVarLONG::Get() const { return static_cast<long>(textValue(Text())); }
SCGlbVarLONG& SCGlbVarLONG::operator=(long v) {
  SetTextValue(SCString(std::to_string(v)));
  return *this;
}
unsigned long SCGlbVarULONG::Get() const { return static_cast<unsigned long>(textValue(Text())); }
SCGlbVarULONG& SCGlbVarULONG::operator=(unsigned long v) {
  SetTextValue(SCString(std::to_string(v)));
  return *this;
}
double SCGlbVarDOUBLE::Get() const { return textValue(Text()); }
SCGlbVarDOUBLE& SCGlbVarDOUBLE::operator=(double v) {
  SetTextValue(SCString(numberText(v)));
  return *this;
}
