// The data dictionary: record types (number, name, SQL table name, record
// length), their fields (number, label, SQL column, position, length, format)
// and indexes (number, key fields, attributes). Loaded once per process from
// the files in <source root>/data/dictionary (one file per record type), with
// an optional company folder data/dictionary that adds or replaces record
// types. A bad file is a clear error naming file and line; so is a width,
// length or position that would put a field beyond 32767 characters, the
// longest record a dictionary file may describe.
//
// Positions are 1-based. Record type 1 (parameter records) has only its key
// field; every reader lays out the rest by character position.
#pragma once
#include <memory>
#include <string>
#include <vector>

#include "runlib/scstring.h"

// ---- Field positions, lengths, formats ----
// DDl/DDp(rt, field[, quiet, 0]): length / 1-based position. Non-quiet
// (quiet 0, the default): an unknown record type or field is a fatal escape.
// Quiet (third argument 1): 0 for an undefined field.
long DDl(long rt, long field, long quiet = 0, long reserved = 0);
long DDp(long rt, long field, long quiet = 0, long reserved = 0);
// The field's 5-character format ("N9.2 ", "C    ", "d    "); non-quiet form
// escapes on an unknown field, quiet form gives "".
SCString DDf(long rt, long field, long quiet = 0, long reserved = 0);

// 0 when the dictionary has the field, else 1 (unknown field) / 99 (unknown
// record type). Outputs (each may be null): position, length, storage size
// (= length), control word (1 = key field of an index, else 0), format text
// (5 characters), type (0 character, 1 number, 2 date).
unsigned long DbsDDQueryField(long rt, long field, long* pos = nullptr, long* len = nullptr,
                              long* size = nullptr, long* ctrl = nullptr, SCString* fmt = nullptr,
                              long* type = nullptr);
// 0 when the index exists. attr: 0 normal, 1 special ("select at or before"
// or an index whose key is not made of whole fields); count: number of key
// fields; other: 1 unique, 0 duplicates allowed; fields: up to 10 key field
// numbers in key order, 0 after the last (room for 10 + 1 entries needed only
// when the index has 10 fields; the dictionary keeps keys at 6 fields or fewer).
unsigned long DbsDDQueryIndex(long rt, long index, long* attr = nullptr, long* count = nullptr,
                              long* other = nullptr, long* fields = nullptr);
// 0 when the record type exists: record length, number of indexes, number of
// fields (highest field number), name.
unsigned long DbsDDQueryTable(long rt, long* reclen = nullptr, long* indexCount = nullptr,
                              long* fieldCount = nullptr, SCString* name = nullptr);
// Record length of a record type; 0 unknown.
long SvcQueryRecordLen(long rt);
long SvcQueryRecordLen(long appl, long rt);
// Fills buf with an empty record of rt: blanks, each numeric field holding
// its empty value (FmtQueryULow of its format), date fields zeros. 0 / 99.
unsigned long DbsFormatRecord(long rt, SCString& buf);
unsigned long DbsFormatRecord(long appl, long rt, SCString& buf);
// SQL table name of a record type ("" unknown).
SCString DbsSysQueryTableNames(long rt);

// ---- Dictionary objects (the data-dictionary browser's view) ----
class SCEdf {
 public:
  SCString KFormat;   // 5-character format
  long KSize = 0;     // storage size
  SCString SQLFormat; // SQL type word, e.g. "CHAR(25)", "NUMERIC(9,2)", "DATE"
};
class SCKCol {
 public:
  long Column = 0;    // field number
  long PIS = 0;       // 1-based position in the record
  long Ctrl = 0;      // control word (1 = key field)
  SCString ColName;   // SQL column name
  SCString Label;     // field label
  SCEdf* EDF() { return &edf_; }
  SCEdf edf_;
};
class SCKTable {
 public:
  long RecordType = 0;
  long RecordLength = 0;
  SCString Name;      // dictionary name
  SCString SQLName;   // SQL table name
  // The column of a field; null when the field is unknown.
  SCKCol* KColumn(long field);
  std::vector<SCKCol> cols_;
};
class CDBDaDictMgr {
 public:
  // The table description of a record type; null when unknown.
  static SCKTable* KTable(long rt);
};

namespace rt {
namespace dd {

// A field of a record type.
struct FieldDef {
  long number = 0;
  std::string name;      // label (CP850)
  std::string column;    // SQL column name
  long pos = 0;          // 1-based
  long len = 0;
  std::string format;    // 5 characters, blank-padded
  bool key = false;      // part of an index key
  bool overlay = false;  // another view of bytes other fields hold ("over")
};
// One part of an index key: a whole field or some characters of it.
struct KeyPart {
  long field = 0;
  long pos = 0;          // 1-based position in the record
  long len = 0;
  bool partial = false;  // only some characters of the field
};
struct IndexDef {
  long number = 0;
  std::vector<long> fields;      // key fields in key order
  std::vector<KeyPart> parts;    // the same with positions
  bool unique = false;
  bool atOrBefore = false;       // select delivers the last record at or before the key
  long keyLength = 0;            // sum of key part lengths
};
struct TableDef {
  long rt = 0;
  std::string name;        // dictionary name
  std::string label;       // description
  std::string sqlName;     // SQL table name
  long length = 0;
  bool parameter = false;  // record type 1: key + free text
  bool workTable = false;  // record type 64: layout given per application run
  std::vector<FieldDef> fields;    // in field-number order
  std::vector<IndexDef> indexes;   // in index-number order
  std::vector<int> byNumber;       // field number -> entry of fields (-1 none)
  std::string file;        // source file
  const FieldDef* Field(long n) const;
  const IndexDef* Index(long n) const;   // 0 = 1
};

// The dictionary of the process (loaded on first use from SourceRoot()).
// Throws std::runtime_error naming file and line when a file is bad.
const TableDef* Table(long rt);
// All record types, ascending.
std::vector<long> RecordTypes();
// Loads a dictionary folder (plus an optional override folder whose files add
// or replace record types) into a fresh dictionary; throws std::runtime_error
// "<file>:<line>: <what>" on the first bad line. Used by the process
// dictionary and by tests.
struct Dictionary;
std::shared_ptr<Dictionary> LoadDictionary(const std::string& folder, const std::string& overrideFolder = "");
const TableDef* Find(const Dictionary& d, long rt);
// Replaces the dictionary of the process (tests; nullptr = reload on next use).
void SetProcessDictionary(std::shared_ptr<Dictionary> d);
// The dictionary of the running application's company (the process
// dictionary plus the company's own "dictionary" folder, whose files add or
// replace record types); the process dictionary outside every company.
std::shared_ptr<Dictionary> Current();

// Field text of rec (positions clipped to the record).
std::string FieldText(const TableDef& t, const FieldDef& f, const std::string& rec);
// Writes value into the field: text fields left-aligned and blank-padded,
// numeric fields through the value formatter (mode 1). Returns false when the
// value does not fit (nothing written).
bool SetField(const TableDef& t, const FieldDef& f, std::string& rec, const std::string& value);
// An empty record of the type (what DbsFormatRecord gives).
std::string EmptyRecord(const TableDef& t);

}  // namespace dd
}  // namespace rt
