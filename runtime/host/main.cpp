// erphost: the client stand-in.
//
//   erphost [--root SRC] [--modules DIR] run MODULE --company DIR
//           [--input FILE] [--menu CODE] [--start STRING] [--startupdata TEXT]
//           [--login NAME] [--today YYYY-MM-DD] [--quiet]
//   erphost [--root SRC] create-company --from TEMPLATE --company DIR
//   erphost check-company --company DIR
//   erphost records --company DIR --type RT [--key TEXT] [--index N]
//           [--fields 1,2,5] [--max N]
//
// "run" opens an existing company (a folder create-company made: ini/ and
// its record store data/company.db; anything else is refused, nothing is
// created), creates an application with the standard global variables,
// loads lib<module>.so and calls its entry function. Every box, dialog, list
// and start of the run is printed as a trace unless --quiet.
// "check-company" runs SQLite's quick check on the company's record store
// (read only, also while the company is in use) and prints its findings.
// "records" prints stored records of one record type in the order of an
// index (default 1), one line each: the record number and "label=value" of
// the fields asked for (default: every field that is not blank or zero).
// --key starts at the records whose index key (its key fields one after
// the other, as stored) begins with TEXT and stops after the last of them; --max bounds the lines (default 50).
//
// Exit status: 0 done (run: the module ended without a fatal error and
// returned 0; check-company: the store is sound); 1 failed (the company
// cannot be opened, the module cannot be run or returned non-zero, the store
// is not sound); 2 bad arguments; 3 run: the module stopped on a fatal error
// (a runtime escape such as a dictionary error or an uncaught BASIC error).
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <string>
#include <vector>
#include <algorithm>

#include "runlib/appl.h"
#include "runlib/company_setup.h"
#include "runlib/dbs.h"
#include "runlib/dd.h"
#include "runlib/frames.h"
#include "runlib/script.h"
#include "runlib/svc.h"

namespace {

int usage() {
  std::cerr << "usage: erphost [--root SRC] [--modules DIR] run MODULE --company DIR [--input FILE]\n"
               "               [--menu CODE] [--start STRING] [--startupdata TEXT] [--login NAME]\n"
               "               [--today YYYY-MM-DD] [--quiet]\n"
               "       erphost [--root SRC] create-company --from TEMPLATE --company DIR\n"
               "       erphost check-company --company DIR\n"
               "       erphost records --company DIR --type RT [--key TEXT] [--index N] [--fields 1,2,5] [--max N]\n";
  return 2;
}

constexpr int kExitFatal = 3;

// check-company: SQLite's quick check of the company's store.
int checkCompany(const std::string& dir) {
  std::error_code ec;
  if (!std::filesystem::is_directory(dir, ec)) {
    std::cerr << "erphost: company folder " << dir << " does not exist\n";
    return 1;
  }
  rt::Company company(std::filesystem::absolute(dir, ec));
  std::string findings;
  bool sound = rt::DbsCheckStore(company, findings);
  std::cout << findings << "\n";
  std::cout << "company " << dir << ": record store " << (sound ? "sound" : "NOT sound") << "\n";
  return sound ? 0 : 1;
}

std::string u(const std::string& dos) { return rt::Cp850ToUtf8(dos); }

// records: a readable listing of stored records (demo tour, support).
int listRecords(const std::string& dir, const std::string& typeText, const std::string& key,
                const std::string& indexText, const std::string& fieldsText, const std::string& maxText) {
  auto number = [](const std::string& t, long& out) {
    char* end = nullptr;
    out = std::strtol(t.c_str(), &end, 10);
    return !t.empty() && end && *end == '\0';
  };
  long rt = 0, index = 1, max = 50;
  if (!number(typeText, rt) || (!indexText.empty() && !number(indexText, index)) ||
      (!maxText.empty() && !number(maxText, max))) {
    std::cerr << "erphost: --type, --index and --max take numbers\n";
    return 2;
  }
  auto comp = rt::OpenCompany(dir);
  rt::SetDefaultCompany(comp);
  long appl = rt::ApplCreate(comp, "RECORDS", 0, "");
  rt::ApplScope scope(appl);
  const rt::dd::TableDef* t = rt::dd::Table(rt);
  const rt::dd::IndexDef* ix = t ? t->Index(index) : nullptr;
  if (!t || !ix || ix->parts.empty()) {
    std::cerr << "erphost: record type " << rt << " or its index " << index << " is unknown\n";
    rt::ApplEnd(appl);
    return 2;
  }
  std::vector<const rt::dd::FieldDef*> fields;
  if (!fieldsText.empty()) {
    std::string rest = fieldsText;
    while (!rest.empty()) {
      size_t comma = rest.find(',');
      long n = 0;
      if (!number(rest.substr(0, comma), n) || !t->Field(n)) {
        std::cerr << "erphost: record type " << rt << " has no field " << rest.substr(0, comma) << "\n";
        rt::ApplEnd(appl);
        return 2;
      }
      fields.push_back(t->Field(n));
      rest = comma == std::string::npos ? "" : rest.substr(comma + 1);
    }
  } else {
    for (const auto& f : t->fields) fields.push_back(&f);
  }
  // The key text runs over the index's key parts one after the other.
  std::string empty = rt::dd::EmptyRecord(*t);
  SCString buf(empty);
  auto keyOf = [&](const std::string& rec) {
    std::string k;
    for (const auto& part : ix->parts) k += rec.substr(static_cast<size_t>(part.pos - 1), static_cast<size_t>(part.len));
    return k;
  };
  {
    size_t at = 0;
    for (const auto& part : ix->parts) {
      if (at >= key.size()) break;
      const std::string piece = key.substr(at, static_cast<size_t>(part.len));
      buf.str().replace(static_cast<size_t>(part.pos - 1), piece.size(), piece);
      at += static_cast<size_t>(part.len);
    }
  }
  ULONG isn = 0;
  ULONG st = DbsSelect(appl, rt, 0, index, buf, isn);
  long shown = 0;
  while ((st == dbs::kOk || st == 10 || st == 18) && shown < max) {
    const std::string& rec = buf.str();
    if (!key.empty() && keyOf(rec).compare(0, key.size(), key) != 0) break;
    std::string line = std::to_string(rt) + " #" + std::to_string(isn) + ":";
    bool firstField = true;
    for (const auto* f : fields) {
      std::string v = rt::dd::FieldText(*t, *f, rec);
      size_t b = v.find_first_not_of(' '), e = v.find_last_not_of(' ');
      v = b == std::string::npos ? "" : v.substr(b, e - b + 1);
      bool zero = f->format[0] != 'C' && v.find_first_not_of("0.,-+ ") == std::string::npos;
      if (fieldsText.empty() && (v.empty() || zero)) continue;
      line += (firstField ? " " : " | ") + u(f->name) + "=" + u(v);
      firstField = false;
    }
    std::cout << line << "\n";
    ++shown;
    st = DbsFetchNext(appl, rt, 0, index, buf, isn);
  }
  if (shown == 0) std::cout << rt << ": no records" << (key.empty() ? "" : " for " + key) << "\n";
  rt::ApplEnd(appl);
  return 0;
}

bool parseDate(const std::string& s, rt::DateTime& dt) {
  int y, m, d;
  if (std::sscanf(s.c_str(), "%d-%d-%d", &y, &m, &d) != 3 || m < 1 || m > 12 || d < 1 || d > 31) return false;
  dt = {y, m, d, 8, 0, 0};
  return true;
}

std::string get(const rt::CaptureEntry& e, const char* key) {
  auto it = e.data.find(key);
  return it == e.data.end() ? "" : it->second;
}

bool progressShown = false;

void endProgressLine() {
  if (progressShown) {
    std::cerr << "\n";
    progressShown = false;
  }
}

// One readable line per event of the run: boxes with their answers, dialogs
// opened and closed, lists written, program starts, postings, errors.
void printTrace(const rt::CaptureEntry& e) {
  const std::string& k = e.kind;
  std::string line;
  if (k == "box") {
    std::string key = get(e, "key");
    std::string src = get(e, "source");
    line = "[box] " + (key.empty() ? "" : key + ": ") + u(e.text);
    if (!get(e, "offered").empty() || get(e, "answered") == "script" || src == "SvcSysError" || src == "SvcDBError")
      line += "  -> " + get(e, "answer") + " (" + get(e, "answered") + ")";
  } else if (k == "dialog") {
    line = "[dialog] " + u(e.text);
    std::string entries = get(e, "entries");
    if (!entries.empty()) line += "  entries: " + u(entries);
    std::string op = get(e, "op");
    if (op == "scroll" || op == "refresh") return;  // list-area housekeeping
  } else if (k == "print") {
    std::string ev = get(e, "event");
    if (ev == "open") line = "[list] channel " + get(e, "channel") + " form " + get(e, "form") + " -> " + get(e, "file");
    else if (ev == "close")
      line = "[list] channel " + get(e, "channel") + " written: " + get(e, "file") + " (" + get(e, "lines") +
             " lines, " + get(e, "pages") + " pages)";
    else if (ev == "error") line = "[list] error: " + u(e.text);
    else if (ev == "break" || ev == "cancel") line = "[list] user break";
    else return;
  } else if (k == "script-error" || k == "mask-error") {
    line = "[input error] " + u(e.text);
  } else if (k == "start") {
    std::string r = get(e, "result");
    line = "[start] " + u(e.text) + (r == "refused" ? "  -> refused" + (get(e, "why").empty() ? "" : " (" + get(e, "why") + ")")
                                                    : "  -> " + get(e, "module") + " (application " + get(e, "appl") + ")");
  } else if (k == "posting") {
    line = "[posting] " + u(e.text) + "  ref " + get(e, "refcode");
  } else if (k == "frame" || k == "hint" || k == "stkpst" || k == "cancel" || k == "escape" || k == "fatal" ||
             k == "start-error" ||
             k == "macro" || k == "file-selector" || k == "system") {
    line = "[" + k + "] " + u(e.text);
  } else if (k == "choice" || k == "f3") {
    line = "[" + k + "] " + u(e.text) + "  -> " + get(e, "answer");
  } else if (k == "printstate") {
    return;
  } else if (k == "text") {
    std::string op = get(e, "op");
    if (op != "5" && op != "11" && op != "6" && u(e.text).rfind("edited", 0) != 0) return;  // reads are no news
    line = "[text] " + u(e.text) + " " + get(e, "rt") + "/" + u(get(e, "key")) + " (status " + get(e, "status") + ")";
  } else if (k == "view") {
    line = "[view] " + u(e.text);
  } else {
    line = "[" + k + "] " + u(e.text);
    for (const auto& [dk, dv] : e.data) line += "  " + dk + "=" + u(dv);
  }
  endProgressLine();
  std::cout << line << "\n";
}

// A progress line from the cancel box of long work (terminal only).
void printProgress(long appl, long checks, const std::string& text) {
  static const bool tty = isatty(fileno(stderr));
  if (!tty) return;
  if (checks < 0) {
    endProgressLine();
    return;
  }
  if (checks % 25 != 1 && !text.empty()) return;
  std::cerr << "\r[progress] application " << appl << ": " << checks << " steps"
            << (text.empty() ? "" : "  " + u(text)) << "\x1b[K" << std::flush;
  progressShown = true;
}

}  // namespace

int main(int argc, char** argv) {
  std::string root, modules, cmd, module, company, input, menu, start, startup, login, from, today;
  std::string type, key, index, fields, max;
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
    else if (a == "--type") ok = next(type);
    else if (a == "--key") ok = next(key);
    else if (a == "--index") ok = next(index);
    else if (a == "--fields") ok = next(fields);
    else if (a == "--max") ok = next(max);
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
    if (cmd == "check-company") {
      if (company.empty()) return usage();
      return checkCompany(company);
    }
    if (cmd == "records") {
      if (company.empty() || type.empty()) return usage();
      return listRecords(company, type, key, index, fields, max);
    }
    if (cmd != "run" || module.empty() || company.empty()) return usage();
    // The input script is checked before the company is opened: a folder
    // would otherwise run as an empty script without a word.
    if (!input.empty()) {
      std::error_code ec;
      if (!std::filesystem::exists(input, ec)) {
        std::cerr << "erphost: input script " << input << " not found\n";
        return 2;
      }
      if (std::filesystem::is_directory(input, ec)) {
        std::cerr << "erphost: input script " << input << " is a folder, not a file\n";
        return 2;
      }
    }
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
    if (!quiet) {
      comp->SetTrace(printTrace);
      rt::SetProgressSink(printProgress);
    }
    auto t0 = std::chrono::steady_clock::now();
    long appl = rt::ApplCreate(comp, module, 0, start);
    if (!input.empty()) {
      rt::ApplGet(appl).inputScript = std::filesystem::absolute(input);
      // Read now, so that a malformed line is reported before the run.
      rt::ScriptOf(appl);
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
      // A frame program's entry answers 1 once its application frame runs;
      // the run goes on in the frame's callbacks until the frame is closed.
      if (rc == 1 && rt::IsFrameProgram(appl)) {
        rt::RunFrameProgram(appl);
        rc = 0;
      }
    } catch (const rt::RuntimeEscape& ex) {
      // left the entry function (a stand-in without its own boundary)
      rt::ApplNoteEscape(appl, ex);
    } catch (const std::exception& ex) {
      rt::ApplEnd(appl);
      std::cerr << "erphost: " << ex.what() << "\n";
      return 1;
    }
    std::string fatal = rt::ApplFatalError(appl);
    if (!quiet) {
      endProgressLine();
      auto unused = rt::ScriptOf(appl).Unused();
      if (!unused.empty()) {
        std::string list;
        for (size_t i = 0; i < unused.size() && i < 10; ++i)
          list += (i ? ", " : "") + std::string("line ") + std::to_string(unused[i]->line) + " (" +
                  rt::ScriptKindName(unused[i]->kind) + ")";
        if (unused.size() > 10) list += ", ...";
        std::cout << "[input] " << unused.size() << " step(s) of the input script not used: " << list << "\n";
      }
    }
    rt::ApplEnd(appl);
    auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - t0).count();
    if (!fatal.empty()) {
      if (!quiet) std::cout << module << " stopped on a fatal error after " << ms << " ms\n";
      std::cerr << "erphost: " << module << " stopped on a fatal error: " << u(fatal) << "\n";
      return kExitFatal;
    }
    if (!quiet) std::cout << module << " ended with " << rc << " after " << ms << " ms\n";
    return rc == 0 ? 0 : 1;
  } catch (const std::exception& ex) {
    std::cerr << "erphost: " << ex.what() << "\n";
    return 1;
  }
}
