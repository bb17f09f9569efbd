// The SQL side of the master-data imports: the query through the SQL plug-in
// with its answers, the rows of a result document, the column list of an
// outside table and the transfer of a row's columns into a record.
#pragma once
#include <functional>
#include <vector>

#include "hookfn/hookfn.h"

class HookRt_xml_dom_impl;

namespace hookfn::postings {

enum class SqlAnswer { kOk, kMissing, kError };

// Letters, digits and underscores (not starting with a digit), optionally
// with owner or schema parts separated by points.
bool PlainIdentifier(const SCString& name);
// A value as an argument of a plug-in call: in double quotes, inner double
// quotes doubled.
SCString SqlValue(const SCString& value);
// "SQLSelect(HOOKFN,...,/CMD/ALL/XML,values...)": the result lands in the
// application's GV_SQLSelect_XML. A missing plug-in sets errorcode "1" and
// its text; an SQL error the status and its text (unsigned or signed).
SqlAnswer SqlQuery(unsigned long appl, const SCString& statement, const std::vector<SCString>& values,
                   bool unsignedStatus);

// The Data rows of a result document, one after the other.
class ResultRows {
 public:
  explicit ResultRows(const SCString& xml);
  ~ResultRows();
  ResultRows(const ResultRows&) = delete;
  ResultRows& operator=(const ResultRows&) = delete;
  bool AtRow() const { return at_; }
  // The text of the row's column ("" when the row lacks it).
  SCString Column(const char* name);
  // True when the row has the column; its text in text.
  bool Column(const char* name, SCString& text);
  void Next();

 private:
  HookRt_xml_dom_impl* dom_;
  bool at_ = false;
};

// The column names of an outside table in their order (position 1 first);
// SYS columns are kept as empty names.
std::vector<SCString> ColumnList(unsigned long appl, const char* table, size_t capacity);
// The text a column value is stored as in the field (by the field's format).
SCString spaltenwertFormatieren(unsigned long appl, const SCString& text, long rt, long field);
// Columns 2 onwards of the current row into record, each into the field the
// rule gives (0 skips it); stops at the first SYS column.
void TransferRow(unsigned long appl, ResultRows& row, const std::vector<SCString>& columns, long rt,
                 const std::function<long(long)>& fieldOf, SCString& record);

}  // namespace hookfn::postings
