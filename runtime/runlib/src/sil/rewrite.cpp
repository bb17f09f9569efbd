// The dialect rewrites of the SQL plug-in: statements written for the
// original database server become SQLite statements. A small matcher reads
// the few patterns by hand (ASCII case-insensitive keywords, blanks between
// tokens, a word boundary before each rewrite), so the plug-in needs no
// regular-expression engine:
//   SELECT COLUMN_NAME FROM INFORMATION_SCHEMA.COLUMNS WHERE TABLE_NAME = 'x'
//                                      → the table info of x
//   SELECT [DISTINCT] TOP n / TOP (n)  → ... LIMIT n
//   WITH (NOLOCK)                      → dropped
//   ISNULL(                            → IFNULL(
//   GETDATE()                          → datetime('now')
//   0x4142                             → X'4142'
// The last four never touch quoted literals and names ('...', "...", [...]).
// Not for: connections and running statements (sql.cpp).
#include <string>
#include <string_view>

#include "sql.h"

namespace rt {
namespace sil {
namespace {

// Blank characters of the statement text: space, tab, line ends, vertical
// tab, form feed.
bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r'; }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }
bool IsHexDigit(char c) { return IsDigit(c) || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F'); }
// Letters, digits and '_' (ASCII; a byte of a UTF-8 letter is none).
bool IsWordChar(char c) { return IsDigit(c) || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_'; }
char AsciiLower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

// A read position in a text; each step moves on only when it matches.
struct Cursor {
  std::string_view s;
  size_t at = 0;

  bool AtEnd() const { return at >= s.size(); }
  // Any number of blanks.
  void Blanks() {
    while (at < s.size() && IsBlank(s[at])) ++at;
  }
  // At least one blank.
  bool SomeBlanks() {
    size_t from = at;
    Blanks();
    return at > from;
  }
  bool Char(char c) {
    if (at >= s.size() || s[at] != c) return false;
    ++at;
    return true;
  }
  // `lower` (lower case) in any case.
  bool Keyword(std::string_view lower) {
    if (s.size() - at < lower.size()) return false;
    for (size_t i = 0; i < lower.size(); ++i)
      if (AsciiLower(s[at + i]) != lower[i]) return false;
    at += lower.size();
    return true;
  }
  // One or more characters of a class; the run read, empty when none.
  template <class Pred>
  std::string_view Run(Pred in) {
    size_t from = at;
    while (at < s.size() && in(s[at])) ++at;
    return s.substr(from, at - from);
  }
};

// The rewrite of one position of text outside literals, where a word starts
// (a word boundary before it): true with the replacement and the end of the
// replaced text.
bool RewriteAt(std::string_view part, size_t at, std::string& out, size_t& end) {
  Cursor c{part, at};
  switch (AsciiLower(part[at])) {
    case 'w':  // WITH (NOLOCK)
      if (c.Keyword("with") && (c.Blanks(), c.Char('(')) && (c.Blanks(), c.Keyword("nolock")) &&
          (c.Blanks(), c.Char(')'))) {
        end = c.at;
        return true;
      }
      return false;
    case 'i':  // ISNULL(
      if (c.Keyword("isnull") && (c.Blanks(), c.Char('('))) {
        out += "IFNULL(";
        end = c.at;
        return true;
      }
      return false;
    case 'g':  // GETDATE()
      if (c.Keyword("getdate") && (c.Blanks(), c.Char('(')) && (c.Blanks(), c.Char(')'))) {
        out += "datetime('now')";
        end = c.at;
        return true;
      }
      return false;
    case '0': {  // 0x<hex digits>, lower-case x only
      if (!c.Char('0') || !c.Char('x')) return false;
      std::string_view digits = c.Run(IsHexDigit);
      if (digits.empty()) return false;
      out += "X'";
      out += digits;
      out += '\'';
      end = c.at;
      return true;
    }
    default:
      return false;
  }
}

// Rewrites of a stretch of text between literals. The stretch starts after a
// quote or bracket (or at the statement's start), so its start is a word
// boundary.
void RewritePlain(std::string_view part, std::string& out) {
  for (size_t i = 0; i < part.size();) {
    size_t end = 0;
    if ((i == 0 || !IsWordChar(part[i - 1])) && RewriteAt(part, i, out, end)) {
      i = end;
      continue;
    }
    out += part[i++];
  }
}

// Rewrites inside the parts of a statement that are not literals or quoted
// names ('...' and "..." with doubled quotes inside, [...]); an open literal
// runs to the end of the statement.
std::string RewriteOutsideLiterals(std::string_view sql) {
  std::string out;
  out.reserve(sql.size() + 16);
  size_t plainFrom = 0;
  for (size_t i = 0; i < sql.size();) {
    char c = sql[i];
    if (c != '\'' && c != '"' && c != '[') {
      ++i;
      continue;
    }
    RewritePlain(sql.substr(plainFrom, i - plainFrom), out);
    char close = c == '[' ? ']' : c;
    size_t j = i + 1;
    for (; j < sql.size(); ++j) {
      if (sql[j] != close) continue;
      if (close != ']' && j + 1 < sql.size() && sql[j + 1] == close) {
        ++j;
        continue;
      }
      break;
    }
    size_t next = j < sql.size() ? j + 1 : sql.size();
    out.append(sql.substr(i, next - i));
    i = plainFrom = next;
  }
  RewritePlain(sql.substr(plainFrom), out);
  return out;
}

// SELECT COLUMN_NAME FROM INFORMATION_SCHEMA.COLUMNS WHERE TABLE_NAME = 'name'
// as the whole statement (blanks around, one ';' at the end allowed): true
// with the table name.
bool ColumnQuery(std::string_view sql, std::string& table) {
  Cursor c{sql};
  c.Blanks();
  if (!c.Keyword("select") || !c.SomeBlanks() || !c.Keyword("column_name") || !c.SomeBlanks() ||
      !c.Keyword("from") || !c.SomeBlanks() || !c.Keyword("information_schema.columns") || !c.SomeBlanks() ||
      !c.Keyword("where") || !c.SomeBlanks() || !c.Keyword("table_name"))
    return false;
  c.Blanks();
  if (!c.Char('=')) return false;
  c.Blanks();
  if (!c.Char('\'')) return false;
  std::string_view name = c.Run([](char ch) { return ch != '\''; });
  if (!c.Char('\'')) return false;
  c.Blanks();
  c.Char(';');
  c.Blanks();
  if (!c.AtEnd()) return false;
  table = std::string(name);
  return true;
}

// "SELECT [DISTINCT] TOP n " or "... TOP (n) " at the statement's start:
// true with the count, the end of "SELECT [DISTINCT] " and the end of the
// TOP clause (with the blanks after it). A blank must follow the count or
// its closing parenthesis.
bool TopClause(std::string_view sql, std::string& count, size_t& keepEnd, size_t& clauseEnd) {
  Cursor c{sql};
  c.Blanks();
  if (!c.Keyword("select") || !c.SomeBlanks()) return false;
  Cursor distinct = c;
  if (distinct.Keyword("distinct") && distinct.SomeBlanks()) c = distinct;
  keepEnd = c.at;
  if (!c.Keyword("top")) return false;
  c.Blanks();
  if (c.Char('(')) c.Blanks();
  std::string_view digits = c.Run(IsDigit);
  if (digits.empty()) return false;
  size_t afterCount = c.at;
  c.Blanks();
  size_t afterBlanks = c.at;
  if (c.Char(')') && c.SomeBlanks()) {
    clauseEnd = c.at;
  } else if (afterBlanks > afterCount) {
    clauseEnd = afterBlanks;  // a ")" without a blank after it stays in the statement
  } else {
    return false;
  }
  count = std::string(digits);
  return true;
}

}  // namespace

std::string RewriteStatement(const std::string& in) {
  std::string table;
  if (ColumnQuery(in, table)) return "SELECT name AS COLUMN_NAME FROM pragma_table_info('" + table + "')";
  std::string sql = in;
  std::string limit;
  size_t keepEnd = 0, clauseEnd = 0;
  if (TopClause(sql, limit, keepEnd, clauseEnd)) sql.erase(keepEnd, clauseEnd - keepEnd);
  sql = RewriteOutsideLiterals(sql);
  if (!limit.empty()) {
    size_t end = sql.find_last_not_of(" \t\r\n;");
    sql = sql.substr(0, end + 1) + " LIMIT " + limit;
  }
  return sql;
}

}  // namespace sil
}  // namespace rt
