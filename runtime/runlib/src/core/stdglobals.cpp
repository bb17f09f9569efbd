// The standard global variables every module binds at its start.
#include <cstdio>
#include <ctime>

#include "runlib/company.h"
#include "runlib/globals.h"
#include "runlib/ini.h"

namespace rt {

namespace {
std::string two(int v) {
  char b[8];
  std::snprintf(b, sizeof b, "%02d", v % 100);
  return b;
}

// ISO 8601 week and its year.
void isoWeek(int y, int m, int d, int& wy, int& wk) {
  std::tm tm{};
  tm.tm_year = y - 1900;
  tm.tm_mon = m - 1;
  tm.tm_mday = d;
  tm.tm_hour = 12;
  std::mktime(&tm);
  char buf[16];
  std::strftime(buf, sizeof buf, "%G %V", &tm);
  std::sscanf(buf, "%d %d", &wy, &wk);
}
}  // namespace

void FillStandardGlobals(long appl, const StartOptions& opt) {
  Application& app = ApplGet(appl);
  ApplScope scope(appl);
  DateTime now = Now();
  char termin[16];
  std::snprintf(termin, sizeof termin, "%04d%02d%02d", now.year, now.month, now.day);
  std::string datum = two(now.year) + two(now.month) + two(now.day);
  int wy, wk;
  isoWeek(now.year, now.month, now.day, wy, wk);
  std::string woche = two(wy) + two(wk);

  SCString firma, lwkz, user;
  if (IniQueryValue("GENERAL", "FIRMA", firma) != 0 || firma.IsEmpty()) firma = app.company->name();
  if (IniQueryValue("GENERAL", "LWKZ", lwkz) != 0 || lwkz.IsEmpty()) lwkz = "EUR";
  if (!opt.login.empty()) user = opt.login;
  else if (IniQueryValue("GENERAL", "USER", user) != 0 || user.IsEmpty()) user = "ERP";

  auto set = [&](const char* n, long a, const std::string& v) { SCGlbVar::SetText(n, a, SCString(v)); };
  set("GV_modul", appl, app.module);
  set("GV_vers", appl, "1.0");
  set("GV_datum", appl, datum);
  set("GV_woche", appl, woche);
  set("GV_termin", appl, termin);
  set("GV_menue", appl, opt.menu);
  set("GV_print", appl, std::to_string(opt.print));
  set("GV_startupdata", appl, opt.startupData);
  set("GV_inipath", appl, app.company->iniDir().string());
  for (const char* n : {"GV_mostpp", "GV_mostfeld", "GV_auskeing"})
    if (!SCGlbVar::Exists(n, appl)) set(n, appl, "0");
  if (!SCGlbVar::Exists("GV_mostmdd", appl)) set("GV_mostmdd", appl, "");
  set("GV_firma", 0, firma.str());
  set("GV_loginname", 0, user.str());
  set("GV_lwkz", 0, lwkz.str());
  // Company-wide configuration strings (GV_rest, GV_bukennz, GV_sbkurz, ...):
  // every entry of ERP.INI section GLOBALS is bound process-wide. A value in
  // double quotes keeps its blanks.
  SCString key, value;
  for (long n = 1; IniQueryEntry("GLOBALS", n, key, value) == 0; ++n) {
    std::string v = value.str();
    if (v.size() >= 2 && v.front() == '"' && v.back() == '"') v = v.substr(1, v.size() - 2);
    set(key.c_str(), 0, v);
  }
  if (!SCGlbVar::Exists("GV_rest", 0)) set("GV_rest", 0, "");
  set("GV_datum", 0, datum);
  set("GV_woche", 0, woche);
  set("GV_termin", 0, termin);
}

}  // namespace rt
