// The SQL plug-in behind SQLSelect/SQLExec of the string interpreter:
// connections (SQLite files, the record store with its views), the dialect
// rewrites, parameter binding and canned answers. Internal to the
// interpreter.
#pragma once
#include <string>
#include <vector>

namespace rt {
namespace sil {

struct SqlParam {
  enum class Kind { Text, Number, Blob, Null } kind = Kind::Text;
  std::string name;   // "" positional, else the marker with its prefix ("@Auftrag")
  std::string value;  // Text: CP850; Number: digits; Blob: the bytes
};

struct SqlResult {
  long status = 0;                              // 0 ok, else the SQLite result code
  std::string message;                          // CP850 error text
  std::vector<std::string> columns;             // UTF-8
  std::vector<std::vector<std::string>> rows;   // UTF-8
};

// Runs a statement (CP850) of source `src` for the application.
SqlResult RunSql(long appl, const std::string& src, const std::string& statement,
                 const std::vector<SqlParam>& params);
// The dialect rewrites (UTF-8 in and out); exposed for the tests.
std::string RewriteStatement(const std::string& sql);
// False when the company switched the plug-in off (INI section SQL, PLUGIN=N).
bool PluginEnabled(long appl);

}  // namespace sil
}  // namespace rt
