// Record keys as every storage engine builds them: the key of an index is
// the concatenation of its key parts taken from the record (blank where the
// record is short); a select's key range is the leading key parts the select
// buffer fills in; a record written is exactly the record type's length.
// Not for: storing keys or records (engine.h, sqlite_store.h).
#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "runlib/dd.h"
#include "runlib/scstring.h"

namespace rt {
namespace db {

struct PartSpec {
  long pos = 0, len = 0;
  std::string high;  // FmtQueryUHigh of the field's format, as long as the part ("" none)
};
struct IndexSpec {
  long number = 0;
  std::vector<PartSpec> parts;
  bool unique = false;
  bool atOrBefore = false;
  long keyLength = 0;
};

// The key layout of a dictionary index of def.
IndexSpec KeyLayoutOf(const dd::TableDef& def, const dd::IndexDef& ix);
// The highest stored value of a field's format, as long as the field; false
// when the format has none.
bool FieldHigh(const dd::FieldDef& f, std::string& out);
// The key of rec on index ix.
std::string BuildKey(const IndexSpec& ix, const std::string& rec);
// The same into `key` (its room kept: a fetch loop allocates nothing).
void BuildKeyInto(const IndexSpec& ix, std::string_view rec, std::string& key);
// The key range a select buffer sets: the key up to the last key part that is
// neither blank nor a filler (all "9", all characters 254/255, or the high
// value of its format); "" = no range.
std::string RangeOf(const IndexSpec& ix, const std::string& buf);
// buf as a record of record type rt of `length` characters in rec: padded
// with blanks, or cut when only blanks/NULs stand beyond the length; else 98
// (error text set).
unsigned long Normalize(long rt, long length, const SCString& buf, std::string& rec);

}  // namespace db
}  // namespace rt
