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
  bool real = false;  // Number: bound as `number` when true, else as `integer`
  long long integer = 0;
  double number = 0;
};

// An unquoted number of a call: [+|-] digits [. digits] [e|E [+|-] digits]
// (digits on at least one side of the point). Without point and exponent it
// must fit 64 bits, else it must be a finite double that is not rounded away
// to 0 (1e-999). True with p's kind, value and number set; false (p
// unchanged) for anything else, such as nan, inf or 0x1p3.
bool ParseNumber(const std::string& text, SqlParam& p);

struct SqlResult {
  long status = 0;                              // 0 ok, else the SQLite result code
  std::string message;                          // CP850 error text
  std::vector<std::string> columns;             // UTF-8
  std::vector<std::vector<std::string>> rows;   // UTF-8
};

// Runs one statement (CP850) of source `src` for the application; never
// throws (a failure of any kind is a status and message).
SqlResult RunSql(long appl, const std::string& src, const std::string& statement,
                 const std::vector<SqlParam>& params);
// The dialect rewrites (UTF-8 in and out); exposed for the tests.
std::string RewriteStatement(const std::string& sql);
// False when the company switched the plug-in off (INI section SQL, PLUGIN=N).
bool PluginEnabled(long appl);

}  // namespace sil
}  // namespace rt
