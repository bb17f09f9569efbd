// Records of a test company stated by field values and laid out through the
// data dictionary: numbers go through the field's format, texts (UTF-8 in the
// test source) become CP850 and are blank-padded. Reading back by key and
// field. Every call works on the company's record store through the Dbs
// calls of the process context (application handle 0), inside a company
// scope of this company: an application of another company that is current
// on the thread does not turn the calls to its store.
//
//   erptest::Records recs(co);
//   recs.Rec(6, {{3, "A-100"}, {12, "5.5"}});
//   auto part = recs.Find(6, 1, {{3, "A-100"}});
//   EXPECT_EQ(recs.Field(6, *part, 12), "5.500");
#pragma once
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "erptest/company.h"

namespace erptest {

using FieldValues = std::vector<std::pair<long, std::string>>;

// An empty record of rt (what DbsFormatRecord gives) with the fields set.
// Throws std::invalid_argument naming record type and field when the field is
// unknown or the value does not fit.
std::string Record(long rt, const FieldValues& values);
// A search key: a record of blanks (not the empty values of the formats) with
// the fields set; key fields left blank do not narrow a select's key range.
std::string KeyRecord(long rt, const FieldValues& values);

class Records {
 public:
  explicit Records(TestCompany& co) : co_(co) {}
  // Inserts the record; returns its record number. Throws std::runtime_error
  // with the status when the store refuses it (duplicate key, ...).
  unsigned long Rec(long rt, const FieldValues& values);
  // Inserts a record given as its whole text (padded with blanks).
  unsigned long Raw(long rt, const std::string& record);
  // The record whose key of `index` equals the key built from the values
  // (fields not named are blank/empty); nullopt when there is none.
  std::optional<std::string> Find(long rt, long index, const FieldValues& key);
  // Parameter record of record type 1 by its 8-character key.
  std::optional<std::string> Parameter(const std::string& key);
  // Writes a parameter record: key (padded to 8) followed by text at
  // position 9; replaces one with the same key.
  void SetParameter(const std::string& key, const std::string& textFrom9);
  // Records in the text form of the demo template ("record <rt> | f=v ...",
  // "param <key> | @pos=v ..."), one a line; a record whose key exists is
  // left as it is. Throws std::runtime_error naming the line on a bad one.
  void Load(const std::string& text);
  // Every record of rt in the order of `index`.
  std::vector<std::string> All(long rt, long index = 1);
  long Count(long rt);
  // Field text of a record (trailing blanks cut when trim), CP850.
  static std::string Field(long rt, const std::string& record, long field, bool trim = true);
  // Field read as a number (VAL).
  static double Number(long rt, const std::string& record, long field);

 private:
  TestCompany& co_;  // the company whose store the calls use
};

}  // namespace erptest
