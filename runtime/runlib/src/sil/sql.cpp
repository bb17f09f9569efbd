// The SQL plug-in stand-in: statements of the modules run on SQLite — an
// outside database file named in the INI, or the company's record store,
// whose record types are shown as views with one column per field.
// Not for: the dialect rewrites (rewrite.cpp).
#include "sql.h"

#include <sqlite3.h>

#include <map>
#include <mutex>
#include <set>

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
  bool store = false;
  std::set<long> views;  // record types with a view in this connection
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
Connection* Connect(SqlService& s, const fs::path& file, bool store, std::string& why) {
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
      if (p.value.find_first_of(".eE") == std::string::npos)
        return sqlite3_bind_int64(st, idx, std::stoll(p.value)) == SQLITE_OK;
      return sqlite3_bind_double(st, idx, std::stod(p.value)) == SQLITE_OK;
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

SqlResult ExecuteAll(Connection& c, const std::string& statement, const std::vector<SqlParam>& params);

// Runs the statements of one call as a unit: a failure (of a statement or of
// its values) leaves the database as it was.
SqlResult Execute(Connection& c, const std::string& statement, const std::vector<SqlParam>& params) {
  if (c.store) EnsureViews(c);
  bool savepoint = sqlite3_exec(c.db, "SAVEPOINT sil_call", nullptr, nullptr, nullptr) == SQLITE_OK;
  SqlResult r = ExecuteAll(c, statement, params);
  if (savepoint) {
    if (r.status != 0) sqlite3_exec(c.db, "ROLLBACK TO sil_call", nullptr, nullptr, nullptr);
    sqlite3_exec(c.db, "RELEASE sil_call", nullptr, nullptr, nullptr);
  }
  return r;
}

SqlResult ExecuteAll(Connection& c, const std::string& statement, const std::vector<SqlParam>& params) {
  std::string sql = RewriteStatement(Cp850ToUtf8(statement));
  SqlResult r;
  size_t positional = 0;
  std::set<std::string> namedUsed;
  const char* tail = sql.c_str();
  bool haveRows = false;
  while (tail && *tail) {
    sqlite3_stmt* st = nullptr;
    const char* next = nullptr;
    if (sqlite3_prepare_v2(c.db, tail, -1, &st, &next) != SQLITE_OK)
      return Fail(sqlite3_errcode(c.db), sqlite3_errmsg(c.db));
    tail = next;
    if (!st) continue;  // only blanks or a comment
    int n = sqlite3_bind_parameter_count(st);
    for (int i = 1; i <= n; ++i) {
      const char* name = sqlite3_bind_parameter_name(st, i);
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
      if (p && !Bind(st, i, *p)) {
        sqlite3_finalize(st);
        return Fail(SQLITE_MISMATCH, "Wert fuer Parameter " + std::to_string(i) + " nicht verwendbar");
      }
    }
    int rc;
    bool collect = !haveRows && sqlite3_column_count(st) > 0;
    if (collect) {
      haveRows = true;
      for (int k = 0; k < sqlite3_column_count(st); ++k) {
        std::string col = sqlite3_column_name(st, k) ? sqlite3_column_name(st, k) : "";
        size_t dot = col.rfind('.');
        if (dot != std::string::npos) col = col.substr(dot + 1);
        r.columns.push_back(col);
      }
    }
    while ((rc = sqlite3_step(st)) == SQLITE_ROW) {
      if (!collect) continue;
      std::vector<std::string> row;
      for (int k = 0; k < static_cast<int>(r.columns.size()); ++k) {
        switch (sqlite3_column_type(st, k)) {
          case SQLITE_NULL:
            row.emplace_back();
            break;
          case SQLITE_BLOB:
            row.push_back(Hex(static_cast<const unsigned char*>(sqlite3_column_blob(st, k)), sqlite3_column_bytes(st, k)));
            break;
          default:
            row.emplace_back(reinterpret_cast<const char*>(sqlite3_column_text(st, k)));
        }
      }
      r.rows.push_back(std::move(row));
    }
    if (rc != SQLITE_DONE) {
      SqlResult f = Fail(sqlite3_errcode(c.db), sqlite3_errmsg(c.db));
      sqlite3_finalize(st);
      return f;
    }
    sqlite3_finalize(st);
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
  return r;
}

}  // namespace

bool PluginEnabled(long appl) {
  ApplScope scope(appl);
  SCString v;
  if (IniQueryValue("SQL", "PLUGIN", v) != 0) return true;
  std::string t = text::Upper(text::Trim(v.str()));
  return !(t.rfind("N", 0) == 0 || t == "0" || t.rfind("F", 0) == 0 || t == "OFF");
}

SqlResult RunSql(long appl, const std::string& src, const std::string& statement,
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
    bool store = path.empty();
    if (store) {
      dbFile = company.dataDir() / "company.db";
    } else if (MapPath(path, dbFile, appl) != kPathOk) {
      r = Fail(SQLITE_CANTOPEN, "Datenbankname " + path + " nicht verwendbar");
    }
    if (r.status == 0) {
      std::lock_guard<std::mutex> g(s.mu);
      std::string why;
      Connection* c = Connect(s, dbFile, store, why);
      r = c ? Execute(*c, statement, params) : Fail(SQLITE_CANTOPEN, why);
    }
    file = dbFile.string();
  }
  company.Capture({"sql", appl, statement,
                   {{"source", src}, {"status", std::to_string(r.status)}, {"rows", std::to_string(r.rows.size())},
                    {"database", canned ? "canned" : file}, {"message", r.message}}});
  return r;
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
