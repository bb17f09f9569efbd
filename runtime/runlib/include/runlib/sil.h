// The string interpreter: expressions inside texts (INI values, message
// parameters, request texts) and the SQL plug-in reached through them; the
// parameter lists and keyword records of descriptions (SCNode trees).
//
// SilResolveString(text, none, appl, 1) replaces every known function call
// and global reference in the text by its value and returns a status:
// 0 when everything ran (also when nothing was known: plain text stays as
// it is), else the status of the first call that failed, whose message then
// stands in the call's place. SilDo(text, appl) evaluates the same way and
// returns the resulting text. appl 0 works for the running application's (or
// the default) company; an unknown handle gives status 3, text unchanged.
// No exception leaves either call: a function that fails by one gives status
// 1 and "NAME: message" in its place. Reading a text takes time linear in its
// length and no deep recursion, however hostile the text; calls nested more
// than 17 deep stay as written.
//
// Functions (names case-insensitive; arguments separated by commas; an
// argument in double quotes may contain commas and parentheses, a double
// quote inside it is written twice):
//   SQLSelect(src,"statement",/CMD)           first result row, its values
//   SQLSelect(src,"statement",/NOHEAD/CMD)    joined by commas ("" no row)
//   SQLSelect(src,"statement",/CMD/ALL/XML)   all rows into the application's
//        GV_SQLSelect_XML as <ResultSet><Data><Col>v</Col>..</Data>..</ResultSet>
//        (one Data per row, one child per column named as the column without
//        its table alias; CP1252 text; empty when no row); the call itself
//        gives ""
//   SQLExec(src,"statement",/CMD)             runs the statement; "" when it ran
//     Further arguments after the options are values for the statement's
//     parameter markers: "text" (a text), a number, 0x.. (bytes, two hex
//     digits each), NULL, or @name=value for a named marker (@name, :name,
//     $name); positional values bind the markers in order. Values are bound,
//     never put into the statement text. A number is
//     [+|-]digits[.digits][e|E[+|-]digits]: a whole number within 64 bits,
//     else a finite double not rounded away to 0. Any other value (nan, inf,
//     99999999999999999999, 1e999, 12abc, 0x-1) gives status 1 and
//     "SQL-Fehler (1): Wert 'v' nicht verwendbar".
//     One statement per call: blanks, ";" and comments may follow it; a
//     second statement gives status 1 and "SQL-Fehler (1): nur eine Anweisung
//     je Aufruf", and nothing runs. Each call is its own unit of work (a
//     savepoint): a failure leaves the database as it was, a call whose work
//     cannot be kept (the database stays busy beyond the 5 s wait) fails with
//     that status and is undone, and after every call, however it ended, the
//     interpreter holds no transaction and no lock. Refused, with SQLite's
//     status (mostly 23) and "SQL-Fehler (n): <why>": ATTACH and DETACH (so
//     also VACUUM), PRAGMA (statements, and pragma functions other than the
//     pragma_table_info of the column-list rewrite), load_extension, and
//     BEGIN/COMMIT/ROLLBACK/SAVEPOINT/RELEASE. In the record store's file
//     (also when the INI names it as an outside database) also: tables,
//     indexes, views and triggers named dbs_* or w64_* (the store's table
//     directory, locks, default records, work tables), writes to
//     sqlite_sequence (the record number counters; dropping a table still
//     removes its own), and triggers outside the temp schema (they would run
//     inside the store's own writes). The record type views, the record
//     tables and the tables made through the interpreter stay usable.
//     The statement runs as written, after these rewrites of
//     the outside database's dialect: "with(nolock)" dropped, "TOP n" ->
//     "LIMIT n", 0x.. literals -> X'..', ISNULL( -> IFNULL(, GETDATE() ->
//     datetime('now'), the column list of INFORMATION_SCHEMA.COLUMNS of one
//     table -> pragma_table_info. Statement texts are CP850 and are handed to
//     the database as UTF-8; text results come back as CP850.
//     The database: INI key SQLITE of section `src`, else of section SQL (a
//     path through the path mapper), else the company's record store, whose
//     record types appear as views named by their dictionary SQL names, with
//     ISN and one column per field (its SQL column name; texts without
//     trailing blanks, numbers as numbers). A failed statement gives the
//     SQLite result code as status and "SQL-Fehler (code): message" as text.
//     Plug-in switched off (INI section SQL, PLUGIN=N): the two functions are
//     unknown, so the call text stays unchanged (status 0; SilDo gives "").
//   SendMail(to,cc,subject,text)  writes a mail file into the company's
//        outbox/ folder (capture kind "mail"); "" ok, status 1 without a
//        recipient
//   ScreenFormat(value,format)   display form of a value (decimal point of
//        the company, dates "DD.MM.YY"/"DD.MM.YYYY", characters unchanged)
//   TRIM(text), ASCTOISO(text)   blanks removed / CP850 -> CP1252
//   DBFIELD(table,field)  the field (SQL column name or number) of the record
//        type with that SQL table name, from the buffer the application
//        registered under the record type number; trailing blanks removed;
//        an unknown table or field leaves the call, its arguments resolved
// Arguments of all functions but SQLSelect/SQLExec are resolved themselves
// first (functions inside a mail subject work). Global references $name and
// $(name) give the application's global, else the process-wide one; a name
// that is neither stays as written. A function name that is not known leaves
// its call unchanged unless a macro of that name is registered.
#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "runlib/scstring.h"

namespace rt {
class Company;
}

unsigned long SilResolveString(SCString& text, const void* functions, long appl, long flag = 1);
SCString SilDo(const SCString& text, long appl);

namespace rt {

// A macro: a function of the interpreter added at run time (script macros).
// args are the resolved argument texts; result replaces the call; status 0
// ok. Registered process-wide; a later registration of the name replaces it.
using SilMacro = std::function<std::string(long appl, const std::vector<std::string>& args, long& status)>;
void SilRegisterMacro(const std::string& name, SilMacro fn);
void SilUnregisterMacro(const std::string& name);

// Canned answers of the SQL plug-in for tests: a statement (as the caller
// built it) that matches `pattern` (wildcards * and ?, case-insensitive)
// gets these rows instead of running; status != 0 makes it fail with
// message. First matching registration wins; they stay until cleared.
struct SqlAnswer {
  std::vector<std::string> columns;
  std::vector<std::vector<std::string>> rows;  // CP850 texts
  long status = 0;
  std::string message;
};
void SqlRegisterAnswer(Company& c, const std::string& pattern, SqlAnswer answer);
void SqlClearAnswers(Company& c);

// A value as one quoted argument of an interpreter call: "..." with every
// double quote doubled.
std::string SilQuote(const std::string& value);

}  // namespace rt

// ---- Description trees ----
// A node of a parsed description or parameter list: an element text and
// child positions 1..GetMaxNrOfChildren() (a position may be empty after a
// child was removed). A node owns its children.
class SCNode {
 public:
  explicit SCNode(const SCString& element = SCString()) : element_(element) {}
  ~SCNode();
  SCNode(const SCNode&) = delete;
  SCNode& operator=(const SCNode&) = delete;

  const SCString& GetElement() const { return element_; }
  SCString* GetElementPtr() { return &element_; }
  const char* GetElementBuffer() const { return element_.c_str(); }
  void SetElement(const SCString& e) { element_ = e; }
  SCNode* GetParent() const { return parent_; }
  long GetNrOfChildren() const;     // non-empty positions
  long GetMaxNrOfChildren() const { return static_cast<long>(children_.size()); }
  SCNode* GetChildAt(long pos) const;  // 1-based; null for an empty or missing position
  // Appends a child (new node with the element / the given node, whose
  // ownership passes to this node); returns it.
  SCNode* AddChild(const SCString& element);
  SCNode* AddChild(SCNode* child);
  // Deletes the child at pos; the position stays (empty).
  void DeleteChildAt(long pos);
  void DeleteAllChildren();
  // The first non-empty child after `after` (null: from the start).
  SCNode* NextChild(const SCNode* after = nullptr) const;
  SCNode* NextChildEqual(const SCString& element, const SCNode* after = nullptr) const;
  // Element matching a pattern (* and ?, case-insensitive).
  SCNode* NextChildLike(const SCString& pattern, const SCNode* after = nullptr) const;
  // Deep copy (without parent).
  SCNode* Clone() const;

 private:
  SCString element_;
  SCNode* parent_ = nullptr;
  std::vector<SCNode*> children_;
};

// Splits a comma-separated parameter list into a new node whose children are
// the parameters, in order: blanks around a parameter removed, one pair of
// surrounding double quotes removed (a doubled quote inside stands for one);
// parentheses and quotes group (a parameter "(a,b)" stays one parameter with
// its parentheses). An empty parameter is an empty child. null when quotes
// or parentheses do not close. The caller owns the node.
SCNode* SilTokenizeParams(const SCString& text);
// Splits "key = data" at the first "=": key and data trimmed, one pair of
// quotes around data removed. 0 ok; 1 no "=" or empty key (key, data "").
long SilGetKeyAndData(const SCString& element, SCString& key, SCString& data);
long SilGetKeyAndData(const SCNode* node, SCString& key, SCString& data);

// Keyword records: a setter fills one field of a record from an entry's data.
// field points into the record; arg is the entry's argument. 0 ok, else the
// data does not fit the field (the field is left unchanged).
typedef long (*SilSetter)(void* field, const SCString& data, unsigned long arg, long appl);
struct _KEYLIST {
  const char* keyword;   // compared case-insensitively; null ends the table
  SilSetter setter;
  unsigned long arg;
  size_t offset;         // offset of the field in the record (offsetof)
};
// uint32_t: a decimal number.
long SilSetULong(void* field, const SCString& data, unsigned long arg, long appl);
// uint32_t: the code of the first character (0 for empty data).
long SilSetChar(void* field, const SCString& data, unsigned long arg, long appl);
// uint32_t flag word: bit mask `arg` set by Y/YES/J/JA/T/TRUE/1/ON, cleared
// by N/NO/NEIN/F/FALSE/0/OFF.
long SilDefineBit32(void* field, const SCString& data, unsigned long arg, long appl);
// uint32_t[arg]: up to arg numbers of a parameter list, the rest 0.
long SilSetULArray(void* field, const SCString& data, unsigned long arg, long appl);
// uint32_t*: new array [count, n1, n2, ...] (delete[] by the record's owner).
long SilSetVarULArray(void* field, const SCString& data, unsigned long arg, long appl);
// SCString*: a new string holding the data (delete by the owner).
long SilSetSCSptr(void* field, const SCString& data, unsigned long arg, long appl);
// SCString*[arg]: new strings for up to arg parameters, the rest null.
long SilSetSCSpArray(void* field, const SCString& data, unsigned long arg, long appl);
// SCNode*: the parameter list of the data (SilTokenizeParams; delete by the owner).
long SilSetSCNptr(void* field, const SCString& data, unsigned long arg, long appl);
// Applies every entry (child "key = data") of `section` whose key names a
// keyword of `table` to `record`; entries without a keyword are passed over.
// 0 ok; 1 an entry has no key; 2 a setter refused its data.
long SilSetElements(const SCNode* section, const _KEYLIST* table, void* record, long appl, long flags = 0);
