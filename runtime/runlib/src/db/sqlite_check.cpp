// The store file of a company as a file: whether it is there and holds a
// store (checked before the engine opens it, so a missing or emptied file is
// never taken for a new empty company), and SQLite's quick check of it for
// the host's check-company command.
// Not for: opening the store (sqlite_store.cpp).
#include <sqlite3.h>

#include <string>

#include "runlib/company.h"
#include "runlib/dbs.h"
#include "sqlite_store.h"

namespace rt {
namespace db {

std::string StoreFileProblem(const fs::path& file) {
  std::error_code ec;
  auto st = fs::status(file, ec);
  if (!fs::exists(st)) return "record store " + file.string() + " is missing";
  if (!fs::is_regular_file(st)) return "record store " + file.string() + " is not a file";
  auto size = fs::file_size(file, ec);
  if (ec) return "record store " + file.string() + " cannot be read: " + ec.message();
  if (size == 0) return "record store " + file.string() + " is empty (0 bytes)";
  return "";
}

void RequireStoreTables(sqlite3* db) {
  Stmt q;
  q.Prepare(db, "SELECT 1 FROM sqlite_master WHERE type='table' AND name='dbs_tables'");
  if (StepRead(db, q.get(), "schema") != SQLITE_ROW)
    throw std::runtime_error("not a company's record store (it has no table dbs_tables)");
}

}  // namespace db

bool DbsCheckStore(Company& company, std::string& findings) {
  fs::path file = company.dataDir() / "company.db";
  findings = db::StoreFileProblem(file);
  if (!findings.empty()) return false;
  sqlite3* h = nullptr;
  if (sqlite3_open_v2(file.c_str(), &h, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
    findings = "record store " + file.string() + " cannot be opened: " + (h ? sqlite3_errmsg(h) : "out of memory");
    sqlite3_close(h);
    return false;
  }
  sqlite3_busy_timeout(h, 5000);
  bool sound = false;
  try {
    db::RequireStoreTables(h);
    db::Stmt q;
    q.Prepare(h, "PRAGMA quick_check");
    std::string lines;
    long rows = 0;
    while (db::StepRead(h, q.get(), "quick check") == SQLITE_ROW) {
      std::string line = db::ColText(q.get(), 0);
      lines += (rows++ ? "\n" : "") + line;
      sound = rows == 1 && line == "ok";
    }
    sound = sound && rows == 1;
    findings = lines;
  } catch (const std::exception& e) {
    findings = "record store " + file.string() + ": " + e.what();
    sound = false;
  }
  sqlite3_close_v2(h);
  return sound;
}

}  // namespace rt
