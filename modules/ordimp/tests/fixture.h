// A throw-away demo company with the order import's description files in
// its folder EDI, and one ORDIMP program object run through its body with a
// scripted user, for tests of whole runs and of single procedures.
#pragma once
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <iostream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "erptest/company.h"
#include "erptest/records.h"
#include "erptest/script.h"
#include "frame/fields.h"
#include "ordimp.h"
#include "runlib/company_setup.h"
#include "runlib/ini.h"
#include "runlib/script.h"

namespace ordimptest {

inline std::string Lesen(const std::filesystem::path& p) {
  std::ifstream f(p, std::ios::binary);
  std::stringstream s;
  s << f.rdbuf();
  return s.str();
}

// Lines of a text (CR LF or LF), without the line ends.
inline std::vector<std::string> Zeilen(const std::string& text) {
  std::vector<std::string> z;
  std::string zeile;
  for (char c : text) {
    if (c == '\n') {
      if (!zeile.empty() && zeile.back() == '\r') zeile.pop_back();
      z.push_back(zeile);
      zeile.clear();
    } else {
      zeile += c;
    }
  }
  if (!zeile.empty()) z.push_back(zeile);
  return z;
}

// The record-type-free form of a numbered-buffer line of a MOVE file.
inline std::string R8(long v) {
  std::string s = std::to_string(v);
  return std::string(s.size() < 8 ? 8 - s.size() : 0, ' ') + s;
}

inline std::string Rechts(long v, size_t w) {
  std::string s = std::to_string(v);
  return std::string(s.size() < w ? w - s.size() : 0, ' ') + s;
}
inline std::string Null8(long v) {
  std::string s = std::to_string(v);
  return std::string(s.size() < 8 ? 8 - s.size() : 0, '0') + s;
}
inline std::string Auf(std::string s, size_t w) {
  s.resize(w, ' ');
  return s;
}
// Target fields of a MOVE line (columns 9-40).
inline std::string ZielSatz(long puffer) { return R8(puffer) + Null8(1) + Null8(1) + std::string(8, ' '); }
inline std::string ZielFeld(long puffer, long feld) { return R8(puffer) + "F" + Rechts(feld, 7) + std::string(16, ' '); }
inline std::string ZielPos(long puffer, long start, long laenge) {
  return R8(puffer) + Null8(start) + Null8(laenge) + std::string(8, ' ');
}
inline std::string ZielR(long n) { return Auf("R" + Rechts(n, 2), 32); }
// Source fields (columns 41-64).
inline std::string QuellFeld(long puffer, long feld) { return R8(puffer) + "F" + Rechts(feld, 7) + std::string(8, ' '); }
inline std::string QuellPos(long puffer, long start, long laenge) { return R8(puffer) + Null8(start) + Null8(laenge); }
inline std::string QuellR(long n) { return Auf("R" + Rechts(n, 3), 24); }
inline std::string QuellN(long n) { return Auf("N" + std::string(n < 10 ? "00" : n < 100 ? "0" : "") + std::to_string(n), 24); }
inline const std::string kKeineQuelle(24, ' ');
// One MOVE line: block, target, source, command text.
inline std::string Befehl(long block, const std::string& ziel, const std::string& quelle, const std::string& text = "") {
  return R8(block) + ziel + quelle + text;
}
// One recognition line.
inline std::string Pruefung(long block, long modus, long pos, long laenge, const std::string& text = "") {
  return R8(block) + R8(0) + R8(modus) + R8(pos) + R8(laenge) + text;
}
inline std::string Text(const std::vector<std::string>& zeilen) {
  std::string t;
  for (auto& z : zeilen) t += z + "\r\n";
  return t;
}

class Lauf : public ::testing::Test {
 protected:
  void SetUp() override {
    rt::CreateCompanyFromTemplate(rt::SourceRoot() / "data" / "demo", co.root());
    rt::IniFlushCache();
    // The tests count the order headers and positions the import writes: the
    // sales documents the demo template holds for other programs go first.
    DbsDeleteAll(0, 38);
    DbsDeleteAll(0, 47);
    for (const char* name : {"ERKENN.INF", "MOVE.INF", "EDI.INF"})
      co.File(std::string("EDI/") + name, Lesen(rt::SourceRoot() / "data" / "demo" / "input" / "ordimp" / name));
  }
  // A new application of menu 448 with the script; its program object is
  // built as the entry builds it.
  SCORDIMP& Neu(const std::string& script = "") {
    prog.reset();
    scope.reset();
    h = co.App("ORDIMP", {.menu = "448"});
    rt::SetInputScript(h, script);
    scope = std::make_unique<rt::ApplScope>(h);
    prog = std::make_unique<SCORDIMP>();
    prog->appl = static_cast<unsigned long>(h);
    return *prog;
  }
  // Runs the body (start-up, dialog, runs) to its end.
  SCORDIMP& Starte(const std::string& script) {
    SCORDIMP& p = Neu(script);
    try {
      p.Body();
    } catch (const rt::RuntimeEscape& e) {
      flucht = e.what();
    }
    return p;
  }
  // Start-up only: the program object ready for single procedures.
  SCORDIMP& Vorbereitet(const std::string& script = "") {
    SCORDIMP& p = Neu(script);
    p.Startvorbereitung();
    p.EinstellungenLesen();
    p.ParametersaetzeLesen();
    return p;
  }
  std::vector<rt::CaptureEntry> Boxen(const std::string& key = "") const {
    std::vector<rt::CaptureEntry> r;
    for (auto& b : co.Captured("box"))
      if (key.empty() || b.data.at("key") == key) r.push_back(b);
    return r;
  }
  // Printed protocol lines of form line n (0 = all).
  std::vector<rt::CaptureEntry> Druckzeilen(long n = 0) const {
    std::vector<rt::CaptureEntry> r;
    for (auto& e : co.Captured("print"))
      if (e.data.count("event") && e.data.at("event") == "line" &&
          (n == 0 || (e.data.count("line") && e.data.at("line") == std::to_string(n))))
        r.push_back(e);
    return r;
  }
  // Description files and input file of a test in the company's folder EDI.
  void Beschreibung(const std::vector<std::string>& erkennung, const std::vector<std::string>& move,
                    const std::vector<std::string>& eingabe) {
    co.File("EDI/ERKENN.INF", Text(erkennung));
    co.File("EDI/MOVE.INF", Text(move));
    co.File("EDI/EDI.INF", Text(eingabe));
  }
  std::string Datei(const std::string& rel) const { return co.ReadFile(rel); }
  bool Existiert(const std::string& rel) const { return std::filesystem::exists(co.root() / rel); }
  void TearDown() override {
    // A failed test shows what the run showed and printed.
    if (HasFailure() && std::getenv("ORDIMP_SPUR")) {
      for (auto& e : co.Captured()) {
        std::string d;
        for (auto& [k, v] : e.data) d += " " + k + "=" + v;
        std::cerr << e.kind << ": " << e.text << " |" << d << "\n";
      }
    }
    prog.reset();
    scope.reset();
  }

  erptest::TestCompany co;
  erptest::Records recs{co};
  long h = 0;
  std::string flucht;
  std::unique_ptr<rt::ApplScope> scope;
  std::unique_ptr<SCORDIMP> prog;
};

// The scripted user of one real run: field 1 answered with the no letter
// (no trial run), the dialog completed, then the program left.
inline std::string EinLauf(const std::string& probe = "N") {
  erptest::Script s;
  s.Enter(1, probe).End().Event(110);
  return s.str();
}

}  // namespace ordimptest
