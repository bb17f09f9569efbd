// Print forms: parsing of the form files (format in data/forms/README) and
// their lookup by name. Internal to the print lists.
#pragma once
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace rt {
class Company;
namespace mil {

// One piece of a template line: literal text, a buffer field or a run value.
struct Piece {
  enum class Kind { Text, Field, Special } kind = Kind::Text;
  std::string text;        // Text: the characters; Special: PAGE, DATE, TIME, COMPANY, PROGRAM, USER, FORM
  long buf = 0, pos = 0, len = 0;
  std::string fmt;         // Field: optional format ("" = as stored)
  long width = 0;          // Special: 0 = natural width
};

// One line of a section: a template or a description-language text.
struct FormLine {
  bool description = false;  // line started with '>'
  std::string raw;           // as written (without the marker)
  std::vector<Piece> pieces; // template pieces
};

struct Section {
  long id = 0;
  int sourceLine = 0;
  std::vector<FormLine> lines;
};

struct Form {
  std::string name;
  std::filesystem::path file;
  long pageLength = 72;
  long width = 132;
  long header = 0;          // section printed at the top of every page (0 none)
  bool stdHeader = true;    // accepts the standard page header
  std::map<long, std::map<long, Section>> layouts;  // layout 0 = common
  // Section of `layout` or, failing that, the common one; null when none.
  const Section* Find(long layout, long id) const;
};

// Parses form text; throws std::runtime_error "<file>:<line>: what".
std::shared_ptr<const Form> ParseForm(const std::string& name, const std::filesystem::path& file,
                                      const std::string& text);
// The form of that name (blanks trimmed): the company's forms/<name> first,
// then <source root>/data/forms/<name> (names compared case-insensitively).
// null and `why` filled when there is none or it is bad. Files are read
// again when they change.
std::shared_ptr<const Form> LoadForm(Company& c, const std::string& name, std::string& why);

}  // namespace mil
}  // namespace rt
