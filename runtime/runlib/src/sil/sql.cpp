// The SQL plug-in stand-in: statements of the modules run on SQLite — an
// outside database file named in the INI, or the company's record store,
// whose record types are shown as views with one column per field. Each call
// runs one statement in its own savepoint, under an authorizer that keeps
// the store's bookkeeping and the connection's settings out of reach.
// Not for: the dialect rewrites (rewrite.cpp).
#include "sql.h"

#include <sqlite3.h>

#include <cctype>
#include <charconv>
#include <cmath>
#include <map>
#include <mutex>
#include <set>
#include <string_view>

#include "../textutil.h"
#include "runlib/company.h"
#include "runlib/dd.h"
#include "runlib/ini.h"
#include "runlib/paths.h"
#include "runlib/sil.h"

namespace fs = std::filesystem;

namespace rt {
namespace sil {
namespace {

// cp850(bytes): CP850 bytes as UTF-8 text, trailing blanks and NULs removed.
void Cp850Function(sqlite3_context* ctx, int, sqlite3_value** argv) {
  if (sqlite3_value_type(argv[0]) == SQLITE_NULL) {
    sqlite3_result_null(ctx);
    return;
  }
  const char* p = static_cast<const char*>(sqlite3_value_blob(argv[0]));
  int n = sqlite3_value_bytes(argv[0]);
  std::string s(p ? p : "", p ? static_cast<size_t>(n) : 0);
  s = text::TrimPadding(std::move(s));
  std::string u = Cp850ToUtf8(s);
  sqlite3_result_text(ctx, u.c_str(), static_cast<int>(u.size()), SQLITE_TRANSIENT);
}

struct Connection {
  sqlite3* db = nullptr;
  bool store = false;      // the company's record store, with the record type views
  bool storeFile = false;  // the record store's file (also when named as an outside database)
  std::set<long> views;    // record types with a view in this connection
};

struct SqlService {
  explicit SqlService(Company&) {}
  ~SqlService() {
    for (auto& [path, c] : open)
      if (c.db) sqlite3_close(c.db);
  }
  std::mutex mu;
  std::map<std::string, Connection> open;
  std::vector<std::pair<std::string, SqlAnswer>> canned;
};

std::string Quote(const std::string& ident) {
  std::string q = "\"";
  for (char c : ident) q += c == '"' ? std::string("\"\"") : std::string(1, c);
  return q + "\"";
}

// Views of the record types whose store tables exist (made once per connection),
// as the store lists them in its table catalogue.
void EnsureViews(Connection& c) {
  sqlite3_stmt* st = nullptr;
  if (sqlite3_prepare_v2(c.db, "SELECT rt, tname FROM main.dbs_tables", -1, &st, nullptr) != SQLITE_OK) return;
  std::vector<std::pair<long, std::string>> tables;
  while (sqlite3_step(st) == SQLITE_ROW) {
    const unsigned char* name = sqlite3_column_text(st, 1);
    if (name) tables.emplace_back(static_cast<long>(sqlite3_column_int64(st, 0)), reinterpret_cast<const char*>(name));
  }
  sqlite3_finalize(st);
  for (const auto& [rt, tname] : tables) {
    if (c.views.count(rt)) continue;
    c.views.insert(rt);
    const dd::TableDef* t = nullptr;
    try {
      t = dd::Table(rt);
    } catch (const std::exception&) {
      t = nullptr;
    }
    if (!t || t->sqlName.empty()) continue;
    std::string sql = "CREATE TEMP VIEW IF NOT EXISTS " + Quote(t->sqlName) + " AS SELECT isn AS ISN";
    std::set<std::string> seen{"ISN"};
    for (const auto& f : t->fields) {
      if (f.column.empty() || !seen.insert(text::Upper(f.column)).second) continue;
      std::string part = "substr(rec," + std::to_string(f.pos) + "," + std::to_string(f.len) + ")";
      char kind = f.format.empty() ? 'C' : f.format[0];
      std::string expr;
      if (kind == 'N' || kind == 'n')
        expr = "CAST(trim(CAST(" + part + " AS TEXT)) AS NUMERIC)";
      else if (kind == 'B' || kind == 'X')
        expr = part;
      else
        expr = "cp850(" + part + ")";
      sql += ", " + expr + " AS " + Quote(f.column);
    }
    sql += " FROM main." + Quote(tname);
    sqlite3_exec(c.db, sql.c_str(), nullptr, nullptr, nullptr);
  }
}

// The connection of a database file; null with `why` on failure.
Connection* Connect(SqlService& s, const fs::path& file, bool store, bool storeFile, std::string& why) {
  auto it = s.open.find(file.string());
  if (it != s.open.end()) return &it->second;
  std::error_code ec;
  if (!fs::is_regular_file(file, ec)) {
    why = "Datenbank " + file.string() + " nicht vorhanden";
    return nullptr;
  }
  sqlite3* db = nullptr;
  if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX, nullptr) != SQLITE_OK) {
    why = db ? sqlite3_errmsg(db) : "out of memory";
    if (db) sqlite3_close(db);
    return nullptr;
  }
  sqlite3_busy_timeout(db, 5000);
  sqlite3_create_function_v2(db, "cp850", 1, SQLITE_UTF8 | SQLITE_DETERMINISTIC, nullptr, Cp850Function, nullptr,
                             nullptr, nullptr);
  Connection& c = s.open[file.string()];
  c.db = db;
  c.store = store;
  c.storeFile = store || storeFile;
  return &c;
}

std::string Hex(const unsigned char* p, int n) {
  static const char* d = "0123456789ABCDEF";
  std::string s = "0x";
  for (int i = 0; i < n; ++i) {
    s += d[p[i] >> 4];
    s += d[p[i] & 15];
  }
  return s;
}

bool Bind(sqlite3_stmt* st, int idx, const SqlParam& p) {
  switch (p.kind) {
    case SqlParam::Kind::Null:
      return sqlite3_bind_null(st, idx) == SQLITE_OK;
    case SqlParam::Kind::Blob:
      return sqlite3_bind_blob(st, idx, p.value.data(), static_cast<int>(p.value.size()), SQLITE_TRANSIENT) ==
             SQLITE_OK;
    case SqlParam::Kind::Number:
      if (p.real) return sqlite3_bind_double(st, idx, p.number) == SQLITE_OK;
      return sqlite3_bind_int64(st, idx, p.integer) == SQLITE_OK;
    case SqlParam::Kind::Text: {
      std::string u = Cp850ToUtf8(p.value);
      return sqlite3_bind_text(st, idx, u.c_str(), static_cast<int>(u.size()), SQLITE_TRANSIENT) == SQLITE_OK;
    }
  }
  return false;
}

SqlResult Fail(long status, const std::string& why) {
  SqlResult r;
  r.status = status;
  r.message = "SQL-Fehler (" + std::to_string(status) + "): " + Utf8ToCp850(why);
  return r;
}

// ---- The guard around the interpreter's statements ----

// name (ASCII case-insensitive) is / starts with `lower`.
bool HasPrefix(const char* name, std::string_view lower, bool whole) {
  if (!name) return false;
  std::string_view n(name);
  if (n.size() < lower.size() || (whole && n.size() != lower.size())) return false;
  for (size_t i = 0; i < lower.size(); ++i)
    if (std::tolower(static_cast<unsigned char>(n[i])) != lower[i]) return false;
  return true;
}
bool SameName(const char* name, std::string_view lower) { return HasPrefix(name, lower, true); }

// Names the record store keeps for itself in its file: dbs_* (the table
// directory, locks, default records and their indexes) and w64_* (work
// tables).
bool StoreName(const char* name) { return HasPrefix(name, "dbs_", false) || HasPrefix(name, "w64_", false); }

// What one interpreter statement may do, asked by SQLite while the statement
// is prepared and while it runs (the authorizer).
struct Guard {
  bool storeFile = false;        // the store's bookkeeping is in this database
  bool readsTableInfo = false;   // the statement reads pragma_table_info (the column query)
  bool dropsTable = false;       // the statement drops a table (and its record number counter)
  std::string refused;           // why the first refusal happened (UTF-8)
};

int Authorize(void* data, int action, const char* a3, const char* a4, const char*, const char*) {
  Guard& g = *static_cast<Guard*>(data);
  auto refuse = [&](const std::string& why) {
    if (g.refused.empty()) g.refused = why;
    return SQLITE_DENY;
  };
  switch (action) {
    case SQLITE_ATTACH:
    case SQLITE_DETACH:
      return refuse("ATTACH und DETACH nicht erlaubt");
    case SQLITE_TRANSACTION:
    case SQLITE_SAVEPOINT:
      return refuse("Transaktionsanweisungen nicht erlaubt (jeder Aufruf ist eine Einheit)");
    case SQLITE_PRAGMA:
      // The column list of a table (pragma_table_info, from the rewrite of
      // the information schema) only reads.
      if (g.readsTableInfo && SameName(a3, "table_info")) return SQLITE_OK;
      return refuse("PRAGMA nicht erlaubt");
    case SQLITE_FUNCTION:
      if (SameName(a4, "load_extension")) return refuse("Erweiterungen nicht erlaubt");
      return SQLITE_OK;
    case SQLITE_READ:
      if (SameName(a3, "pragma_table_info")) g.readsTableInfo = true;
      break;
    default:
      break;
  }
  if (!g.storeFile) return SQLITE_OK;
  switch (action) {
    case SQLITE_CREATE_TRIGGER:
      // It would run inside the store's own writes, where no guard is.
      return refuse("Trigger in der Datenbank des Satzspeichers nicht erlaubt");
    case SQLITE_DROP_TABLE:
      if (SameName(a3, "sqlite_sequence")) return refuse("Tabelle sqlite_sequence gehoert dem Satzspeicher");
      g.dropsTable = true;
      break;
    case SQLITE_DELETE:
      // Dropping a table removes its own counter; nothing else may.
      if (SameName(a3, "sqlite_sequence") && !g.dropsTable)
        return refuse("Tabelle sqlite_sequence gehoert dem Satzspeicher");
      break;
    case SQLITE_INSERT:
    case SQLITE_UPDATE:
      // The record number counters of the store's tables.
      if (SameName(a3, "sqlite_sequence")) return refuse("Tabelle sqlite_sequence gehoert dem Satzspeicher");
      break;
    default:
      break;
  }
  // a3 names the table, view, index or trigger (ALTER TABLE: the database);
  // a4 the table of an index or trigger, and of ALTER TABLE.
  bool a4IsTable = action == SQLITE_CREATE_INDEX || action == SQLITE_CREATE_TEMP_INDEX ||
                   action == SQLITE_DROP_INDEX || action == SQLITE_DROP_TEMP_INDEX ||
                   action == SQLITE_CREATE_TEMP_TRIGGER || action == SQLITE_DROP_TRIGGER ||
                   action == SQLITE_DROP_TEMP_TRIGGER || action == SQLITE_ALTER_TABLE;
  if (action != SQLITE_ALTER_TABLE && StoreName(a3)) return refuse(std::string(a3) + " gehoert dem Satzspeicher");
  if (a4IsTable && StoreName(a4)) return refuse(std::string(a4) + " gehoert dem Satzspeicher");
  return SQLITE_OK;
}

// The guard on the connection for as long as this object lives: only the
// interpreter's own statements run under it, not the savepoint around them
// or the views made for the record store.
class GuardScope {
 public:
  GuardScope(sqlite3* db, Guard& g) : db_(db) { sqlite3_set_authorizer(db_, Authorize, &g); }
  ~GuardScope() { sqlite3_set_authorizer(db_, nullptr, nullptr); }
  GuardScope(const GuardScope&) = delete;
  GuardScope& operator=(const GuardScope&) = delete;

 private:
  sqlite3* db_;
};

// The unit of work of one call: a savepoint from construction on. Finish
// keeps the work (or undoes it); leaving in any other way (an exception)
// undoes it. Either way the connection is outside any transaction
// afterwards, so no lock and no unfinished work of the call outlives it. The
// savepoint is always the outermost one, so undoing is a plain rollback,
// which needs no lock.
class CallUnit {
 public:
  explicit CallUnit(sqlite3* db) : db_(db) { open_ = Exec("SAVEPOINT sil_call"); }
  ~CallUnit() {
    if (open_) Rollback();
  }
  CallUnit(const CallUnit&) = delete;
  CallUnit& operator=(const CallUnit&) = delete;

  bool opened() const { return open_; }
  // Keeps the work (keep) or undoes it. A failure to keep it (the database
  // stays busy beyond the wait) undoes it and is returned as a result.
  SqlResult Finish(bool keep) {
    SqlResult r;
    if (!open_) return r;
    open_ = false;
    if (keep && !Exec("RELEASE sil_call"))
      r = Fail(sqlite3_errcode(db_), std::string("Arbeit des Aufrufs nicht gespeichert: ") + sqlite3_errmsg(db_));
    Rollback();
    return r;
  }

 private:
  bool Exec(const char* sql) { return sqlite3_exec(db_, sql, nullptr, nullptr, nullptr) == SQLITE_OK; }
  // Whatever is still open goes (nothing after a successful release).
  void Rollback() {
    if (!sqlite3_get_autocommit(db_)) Exec("ROLLBACK");
  }
  sqlite3* db_;
  bool open_ = false;
};

struct Finalizer {
  sqlite3_stmt* st = nullptr;
  ~Finalizer() {
    if (st) sqlite3_finalize(st);
  }
};

// Past blanks, ";" and comments ("-- .." to the line end, "/* .. */", an open
// one to the end): what SQLite takes as no statement.
const char* SkipEmpty(const char* p) {
  for (;;) {
    if (*p == ' ' || *p == '\t' || *p == '\n' || *p == '\r' || *p == '\f' || *p == ';') {
      ++p;
    } else if (p[0] == '-' && p[1] == '-') {
      while (*p && *p != '\n') ++p;
    } else if (p[0] == '/' && p[1] == '*') {
      p += 2;
      while (*p && !(p[0] == '*' && p[1] == '/')) ++p;
      if (*p) p += 2;
    } else {
      return p;
    }
  }
}

const char kOneStatement[] = "nur eine Anweisung je Aufruf";

// The failure of the statement: the guard's reason when it refused something.
SqlResult StatementFailed(Connection& c, const Guard& g) {
  int code = sqlite3_errcode(c.db);
  if (!g.refused.empty()) return Fail(code == SQLITE_OK ? SQLITE_AUTH : code, g.refused);
  return Fail(code, sqlite3_errmsg(c.db));
}

// Prepares, binds and runs the one statement of a call.
SqlResult ExecuteOne(Connection& c, Guard& g, const std::string& statement, const std::vector<SqlParam>& params) {
  std::string sql = RewriteStatement(Cp850ToUtf8(statement));
  SqlResult r;
  Finalizer st;
  const char* rest = SkipEmpty(sql.c_str());
  if (!*rest) return r;  // only blanks or comments
  if (sqlite3_prepare_v2(c.db, rest, -1, &st.st, &rest) != SQLITE_OK) return StatementFailed(c, g);
  if (*SkipEmpty(rest)) return Fail(SQLITE_ERROR, kOneStatement);
  if (!st.st) return r;

  size_t positional = 0;
  std::set<std::string> namedUsed;
  int n = sqlite3_bind_parameter_count(st.st);
  for (int i = 1; i <= n; ++i) {
    const char* name = sqlite3_bind_parameter_name(st.st, i);
    const SqlParam* p = nullptr;
    if (name && name[0] != '?') {
      for (const auto& q : params)
        if (!q.name.empty() && (q.name == name || q.name.substr(1) == std::string(name + 1))) p = &q;
      if (p) namedUsed.insert(p->name);
    }
    if (!p) {
      while (positional < params.size() && !params[positional].name.empty()) ++positional;
      if (positional < params.size()) p = &params[positional++];
    }
    if (p && !Bind(st.st, i, *p))
      return Fail(SQLITE_MISMATCH, "Wert fuer Parameter " + std::to_string(i) + " nicht verwendbar");
  }
  size_t positionalGiven = 0;
  for (const auto& p : params) {
    if (p.name.empty()) ++positionalGiven;
    else if (!namedUsed.count(p.name)) return Fail(SQLITE_RANGE, "Parameter " + p.name + " kommt nicht vor");
  }
  size_t positionalUsed = 0;
  for (size_t i = 0; i < positional; ++i)
    if (params[i].name.empty()) ++positionalUsed;
  if (positionalUsed < positionalGiven) return Fail(SQLITE_RANGE, "mehr Werte als Parameter");

  for (int k = 0; k < sqlite3_column_count(st.st); ++k) {
    std::string col = sqlite3_column_name(st.st, k) ? sqlite3_column_name(st.st, k) : "";
    size_t dot = col.rfind('.');
    if (dot != std::string::npos) col = col.substr(dot + 1);
    r.columns.push_back(col);
  }
  int rc;
  while ((rc = sqlite3_step(st.st)) == SQLITE_ROW) {
    std::vector<std::string> row;
    for (int k = 0; k < static_cast<int>(r.columns.size()); ++k) {
      switch (sqlite3_column_type(st.st, k)) {
        case SQLITE_NULL:
          row.emplace_back();
          break;
        case SQLITE_BLOB:
          row.push_back(Hex(static_cast<const unsigned char*>(sqlite3_column_blob(st.st, k)),
                            sqlite3_column_bytes(st.st, k)));
          break;
        default:
          row.emplace_back(reinterpret_cast<const char*>(sqlite3_column_text(st.st, k)));
      }
    }
    r.rows.push_back(std::move(row));
  }
  if (rc != SQLITE_DONE) return StatementFailed(c, g);
  return r;
}

// Runs the statement of one call as a unit: a failure (of the statement, of
// its values, of keeping its work) leaves the database as it was.
SqlResult Execute(Connection& c, const std::string& statement, const std::vector<SqlParam>& params) {
  if (c.store) EnsureViews(c);
  CallUnit unit(c.db);
  if (!unit.opened()) return Fail(sqlite3_errcode(c.db), sqlite3_errmsg(c.db));
  SqlResult r;
  {
    Guard g;
    g.storeFile = c.storeFile;
    GuardScope guard(c.db, g);
    r = ExecuteOne(c, g, statement, params);
  }
  SqlResult kept = unit.Finish(r.status == 0);
  return kept.status != 0 ? kept : r;
}

}  // namespace

bool PluginEnabled(long appl) {
  ApplScope scope(appl);
  SCString v;
  if (IniQueryValue("SQL", "PLUGIN", v) != 0) return true;
  std::string t = text::Upper(text::Trim(v.str()));
  return !(t.rfind("N", 0) == 0 || t == "0" || t.rfind("F", 0) == 0 || t == "OFF");
}

bool ParseNumber(const std::string& text, SqlParam& p) {
  auto digit = [](char c) { return c >= '0' && c <= '9'; };
  size_t i = 0, n = text.size(), digits = 0;
  if (i < n && (text[i] == '+' || text[i] == '-')) ++i;
  for (; i < n && digit(text[i]); ++i) ++digits;
  bool point = i < n && text[i] == '.';
  if (point)
    for (++i; i < n && digit(text[i]); ++i) ++digits;
  if (digits == 0) return false;
  bool exponent = i < n && (text[i] == 'e' || text[i] == 'E');
  if (exponent) {
    ++i;
    if (i < n && (text[i] == '+' || text[i] == '-')) ++i;
    size_t expDigits = 0;
    for (; i < n && digit(text[i]); ++i) ++expDigits;
    if (expDigits == 0) return false;
  }
  if (i != n) return false;
  // from_chars: no locale, no exception; it takes no '+'.
  const char* from = text.data() + (text[0] == '+' ? 1 : 0);
  const char* to = text.data() + n;
  if (!point && !exponent) {
    long long v = 0;
    auto res = std::from_chars(from, to, v);
    if (res.ec != std::errc() || res.ptr != to) return false;  // beyond 64 bits
    p.real = false;
    p.integer = v;
  } else {
    double v = 0;
    auto res = std::from_chars(from, to, v);
    if (res.ec != std::errc() || res.ptr != to || !std::isfinite(v)) return false;  // overflow, underflow
    p.real = true;
    p.number = v;
  }
  p.kind = SqlParam::Kind::Number;
  p.value = text;
  return true;
}

namespace {

SqlResult RunSqlOnce(long appl, const std::string& src, const std::string& statement,
                     const std::vector<SqlParam>& params) {
  Company& company = ApplCompany(appl);
  SqlService& s = company.Service<SqlService>();
  SqlResult r;
  std::string file;
  bool canned = false;
  {
    std::lock_guard<std::mutex> g(s.mu);
    for (const auto& [pattern, answer] : s.canned) {
      if (!SCString(statement).isLike(SCString(pattern), 1)) continue;
      canned = true;
      if (answer.status != 0) {
        r.status = answer.status;
        r.message = answer.message;
      } else {
        for (const auto& col : answer.columns) r.columns.push_back(Cp850ToUtf8(col));
        for (const auto& row : answer.rows) {
          std::vector<std::string> u;
          for (const auto& v : row) u.push_back(Cp850ToUtf8(v));
          r.rows.push_back(std::move(u));
        }
      }
      break;
    }
  }
  if (!canned) {
    std::string path;
    {
      ApplScope scope(appl);
      SCString v;
      if (IniQueryValue(src.c_str(), "SQLITE", v) == 0 && !text::Trim(v.str()).empty()) path = text::Trim(v.str());
      else if (IniQueryValue("SQL", "SQLITE", v) == 0 && !text::Trim(v.str()).empty()) path = text::Trim(v.str());
    }
    fs::path dbFile;
    fs::path storeFile = company.dataDir() / "company.db";
    bool store = path.empty();
    if (store) {
      dbFile = storeFile;
    } else if (MapPath(path, dbFile, appl) != kPathOk) {
      r = Fail(SQLITE_CANTOPEN, "Datenbankname " + path + " nicht verwendbar");
    }
    if (r.status == 0) {
      std::error_code ec;
      bool isStoreFile = store || fs::equivalent(dbFile, storeFile, ec);
      std::lock_guard<std::mutex> g(s.mu);
      std::string why;
      Connection* c = Connect(s, dbFile, store, isStoreFile, why);
      r = c ? Execute(*c, statement, params) : Fail(SQLITE_CANTOPEN, why);
    }
    file = dbFile.string();
  }
  company.Capture({"sql", appl, statement,
                   {{"source", src}, {"status", std::to_string(r.status)}, {"rows", std::to_string(r.rows.size())},
                    {"database", canned ? "canned" : file}, {"message", r.message}}});
  return r;
}

}  // namespace

SqlResult RunSql(long appl, const std::string& src, const std::string& statement,
                 const std::vector<SqlParam>& params) {
  try {
    return RunSqlOnce(appl, src, statement, params);
  } catch (const std::exception& e) {
    return Fail(SQLITE_ERROR, e.what());
  } catch (...) {
    return Fail(SQLITE_ERROR, "unbekannter Fehler");
  }
}

}  // namespace sil

void SqlRegisterAnswer(Company& c, const std::string& pattern, SqlAnswer answer) {
  auto& s = c.Service<sil::SqlService>();
  std::lock_guard<std::mutex> g(s.mu);
  s.canned.emplace_back(pattern, std::move(answer));
}

void SqlClearAnswers(Company& c) {
  auto& s = c.Service<sil::SqlService>();
  std::lock_guard<std::mutex> g(s.mu);
  s.canned.clear();
}

}  // namespace rt
