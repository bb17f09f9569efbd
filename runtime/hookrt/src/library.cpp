// The script-function library of a run: the name the application's settings
// give (hookrt/library.h), looked up among the libraries that registered
// themselves, else loaded once by that name from the module folders. A
// library that cannot be loaded leaves the scripts with the functions of
// their instance, as a company without a library.
#include <dlfcn.h>

#include <cctype>
#include <exception>
#include <map>
#include <mutex>
#include <set>
#include <string>

#include "engine.h"
#include "hookrt/library.h"
#include "runlib/appl.h"
#include "runlib/company.h"
#include "runlib/ini.h"

namespace hookrt {

namespace {
std::mutex g_libMu;
std::map<std::string, HookRtQueryInterfaceFn> g_libs;  // by library name (upper case)
std::set<std::string> g_searched;                       // names loaded (or tried) once

// Library names compare like module names: trimmed, upper case.
std::string libraryKey(const std::string& name) {
  size_t b = name.find_first_not_of(' ');
  size_t e = name.find_last_not_of(' ');
  std::string key = b == std::string::npos ? "" : name.substr(b, e - b + 1);
  for (auto& c : key) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return key;
}

// The library the current application's settings name ("" for none).
std::string configuredLibrary() {
  SCString v;
  if (IniQueryValue("KYR", "FUNKTIONSBIBLIOTHEK", v) != 0) return kDefaultFunctionLibrary;
  return libraryKey(v.str());
}

void searchLibrary(const std::string& name) {
  void* h = nullptr;
  try {
    h = rt::LoadModuleLibrary(name);  // its static init registers it
  } catch (const std::exception&) {
    return;  // not there: scripts get only their own functions
  }
  auto fn = reinterpret_cast<HookRtQueryInterfaceFn>(dlsym(h, "QueryInterface"));
  std::lock_guard<std::mutex> g(g_libMu);
  if (fn) g_libs.emplace(name, fn);  // a registration of the library itself stays
}

HookRtQueryInterfaceFn findLibrary(const std::string& name) {
  {
    std::lock_guard<std::mutex> g(g_libMu);
    auto it = g_libs.find(name);
    if (it != g_libs.end()) return it->second;
    if (!g_searched.insert(name).second) return nullptr;
  }
  searchLibrary(name);  // without the lock: loading runs the library's registration
  std::lock_guard<std::mutex> g(g_libMu);
  auto it = g_libs.find(name);
  return it == g_libs.end() ? nullptr : it->second;
}
}  // namespace

void RegisterFunctionLibrary(const std::string& name, HookRtQueryInterfaceFn fn) {
  std::string key = libraryKey(name);
  std::lock_guard<std::mutex> g(g_libMu);
  if (fn) {
    g_libs[key] = fn;
  } else {
    g_libs.erase(key);
    g_searched.erase(key);
  }
}

bool queryLibrary(Library& out) {
  std::string name = configuredLibrary();
  if (name.empty()) return false;
  HookRtQueryInterfaceFn fn = findLibrary(name);
  if (!fn) return false;
  return fn(&out.table, &out.count, &out.dispatch) == 1 && out.table && out.dispatch;
}

}  // namespace hookrt
