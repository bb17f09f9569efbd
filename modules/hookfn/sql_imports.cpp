// Master data from an outside SQL database through the SQL plug-in of the
// string interpreter: the query step with its missing-plug-in and SQL-error
// answers, the walk over the rows of a result document, the column list of
// a table and the transfer of one row's columns into a record; and the
// customer and supplier import of posting code 922. Values reach the
// database only as bound parameters; table names must be plain identifiers.
#include "sql_imports.h"

#include <string>

#include "frame/fields.h"
#include "hooks/xml_dom.h"
#include "posting_codes.h"
#include "runlib/dbs.h"
#include "runlib/dd.h"
#include "runlib/fmt.h"
#include "runlib/sil.h"

using namespace frame::fields;
namespace feedback = hookfn::feedback;

namespace hookfn::postings {

bool PlainIdentifier(const SCString& name) {
  const std::string s = name.str();
  if (s.empty() || s.size() > 128) return false;
  bool partStart = true;
  for (char c : s) {
    if (c == '.') {
      if (partStart) return false;
      partStart = true;
      continue;
    }
    const bool letter = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_';
    if (!letter && !(c >= '0' && c <= '9')) return false;
    if (partStart && !letter) return false;
    partStart = false;
  }
  return !partStart;
}

SCString SqlValue(const SCString& value) {
  std::string out = "\"";
  for (char c : value.str()) {
    if (c == '"') out += '"';
    out += c;
  }
  return SCString(out + "\"");
}

SqlAnswer SqlQuery(unsigned long appl, const SCString& statement, const std::vector<SCString>& values,
                   bool unsignedStatus) {
  feedback::ResultGlobals g;
  SCString command = SCString("SQLSelect(HOOKFN,") + SqlValue(statement) + ",/CMD/ALL/XML";
  for (const SCString& v : values) command = command + "," + SqlValue(v);
  command = command + ")";
  const unsigned long st = SilResolveString(command, nullptr, static_cast<long>(appl), 1);
  if (st == 0 && command.Left(10) == "SQLSelect(") {
    g.errorcode = "1";
    g.errortext = "Das Programm erfordert das QUELMAADO-Plugin!";
    return SqlAnswer::kMissing;
  }
  if (st != 0) {
    const SCString status = unsignedStatus ? SCString(std::to_string(st)) : SCString(std::to_string(static_cast<long>(st)));
    g.errorcode = status;
    g.errortext = SCString("Die durch das Programm angeforderte SQL-Abfrage lieferte folgenden Fehler (") + status +
                  "):\n" + command;
    return SqlAnswer::kError;
  }
  return SqlAnswer::kOk;
}

ResultRows::ResultRows(const SCString& xml) : dom_(new HookRt_xml_dom_impl) {
  dom_->Init();
  if (xml.IsEmpty() || dom_->LoadXml(xml.c_str()) != 0) return;
  dom_->GetDocNode();
  const char* first = dom_->GetNodeByXPath("ResultSet/Data");
  at_ = first != nullptr && std::string(first) == "Data";
}

ResultRows::~ResultRows() {
  dom_->UnInit();
  delete dom_;
}

SCString ResultRows::Column(const char* name) {
  SCString text;
  Column(name, text);
  return text;
}

bool ResultRows::Column(const char* name, SCString& text) {
  // The row stays current: a column is looked up from it and the row made
  // current again.
  dom_->PushNode();
  text = SCString();
  const bool found = dom_->FindChild(name) != nullptr;
  if (found) {
    const char* t = dom_->GetText();
    if (t) text = t;
  }
  dom_->PopNode();
  return found;
}

void ResultRows::Next() {
  // One layout text node between two rows is skipped.
  const char* name = dom_->GetNextSibling();
  if (name && std::string(name) == "#text") name = dom_->GetNextSibling();
  at_ = name != nullptr && std::string(name) == "Data";
}

std::vector<SCString> ColumnList(unsigned long appl, const char* table, size_t capacity) {
  std::vector<SCString> names;
  SCGlbVar::SetText("GV_SQLSelect_XML", static_cast<long>(appl), "");
  SqlQuery(appl, SCString("select COLUMN_NAME from INFORMATION_SCHEMA.COLUMNS WHERE TABLE_NAME = '") + table + "'",
           {}, false);
  ResultRows rows(SCGlbVar::GetText("GV_SQLSelect_XML", static_cast<long>(appl)));
  for (; rows.AtRow() && names.size() < capacity; rows.Next()) {
    const SCString name = rows.Column("COLUMN_NAME");
    // A SYS column keeps its place but no name: the transfer stops there.
    names.push_back(name.Left(3) == "SYS" ? SCString() : name);
  }
  return names;
}

SCString spaltenwertFormatieren(unsigned long appl, const SCString& text, long rt, long field) {
  SCString format = TrimBlanks(DDf(rt, field));
  const char letter = format.IsEmpty() ? 'C' : CharAt(format, 1);
  const long len = DDl(rt, field);
  if (letter == 'D' || letter == 'd') {
    const SCString shown = letter == 'D'
                               ? MidPadded(text, 7, 2) + "." + MidPadded(text, 5, 2) + "." + MidPadded(text, 3, 2)
                               : MidPadded(text, 7, 2) + "." + MidPadded(text, 5, 2) + "." + MidPadded(text, 1, 4);
    SCString stored;
    FmtUnFormatText(stored, shown, SCString(1, letter), 0);
    return stored;
  }
  // Whole numbers ("n") are numbers as well: a key number must stand
  // right-aligned like the store keeps it.
  if (letter == 'N' || letter == 'n') {
    SCString out = FormatField(appl, Number(text), rt, field);
    return out.IsoToAsc();
  }
  if (letter == 'C') {
    SCString out = PadAtLeast(text, len);
    return out.IsoToAsc();
  }
  return text;
}

void TransferRow(unsigned long appl, ResultRows& row, const std::vector<SCString>& columns, long rt,
                 const std::function<long(long)>& fieldOf, SCString& record) {
  for (size_t p = 2; p <= columns.size(); ++p) {
    const SCString& name = columns[p - 1];
    if (name.IsEmpty()) break;
    const long field = fieldOf(static_cast<long>(p));
    if (field <= 0 || !DDFeldVorhanden(rt, field)) continue;
    const SCString value = spaltenwertFormatieren(appl, row.Column(name.c_str()), rt, field);
    OverwriteAtGrowing(record, DDp(rt, field), FitLeft(value, DDl(rt, field)));
  }
}

}  // namespace hookfn::postings

using namespace hookfn::postings;

namespace {

struct Kind {
  long master, address;
  const char* partnerColumn;
  const char* masterTable;
  const char* addressTable;
  const char* word;
  const char* exclusionKey;
};
constexpr Kind kCustomer{41, 42, "Knd", "KUNDE", "ADRESSEN", "Kunde", "PC922-NoSync41"};
constexpr Kind kSupplier{100, 117, "Lief", "EKALIEF", "EKAADR", "Lieferant", "PC922-NoSync100"};

long MasterField(const Kind& k, long p) {
  if (p <= 1) return 0;
  if (k.master == 100) return p <= 8 ? p - 1 : p + 1;
  if (p <= 6) return p - 1;
  if (p <= 18) return p + 1;
  if (p <= 20) return p + 2;
  if (p <= 24) return p + 3;
  if (p <= 41) return p + 6;
  if (p <= 117) return p + 7;
  return p + 8;
}

// Sets the result texts of a failed import step; false for the caller.
bool Failed(const char* code, const SCString& text) {
  feedback::ResultGlobals g;
  g.errorcode = code;
  g.errortext = text;
  return false;
}

// The key record of rec by the fields of the record type's index 1.
SCString KeyOf(const SCString& rec, long rt) {
  long fields[11] = {0};
  SCString key = BlankRecord(rt);
  if (DbsDDQueryIndex(rt, 1, nullptr, nullptr, nullptr, fields) != 0) return key;
  for (int i = 0; i < 10 && fields[i] != 0; ++i) PutField(key, rt, fields[i], FieldText(rec, rt, fields[i]));
  return key;
}

}  // namespace

// Imports every address of the partner (mode "A") or the one address
// (mode "E"); true when done.
static bool adressenImportieren(unsigned long appl, const SCString& addressNo, const SCString& partner,
                                const SCString& table, char mode, const Kind& k) {
  const long a = static_cast<long>(appl), rt = k.address;
  SCGlbVar::SetText("GV_SQLSelect_XML", a, "");
  SCString statement = SCString("select a.* from ") + table + " a where a." + k.partnerColumn + " = ?";
  std::vector<SCString> values{partner};
  if (mode == 'E') {
    statement = statement + " and a.AdrNr = ?";
    values.push_back(addressNo);
  }
  if (SqlQuery(appl, statement, values, true) != SqlAnswer::kOk) return false;
  const SCString xml = SCGlbVar::GetText("GV_SQLSelect_XML", a);
  if (xml.IsEmpty()) {
    if (mode == 'A') return true;  // a partner without addresses
    return Failed("1", "Die durch das Programm angeforderte SQL-Abfrage(2) lieferte kein Ergebnis");
  }
  ResultRows rows(xml);
  const std::vector<SCString> columns = ColumnList(appl, k.addressTable, 90);
  const SCString t = feedback::CodeText(rt);
  for (; rows.AtRow(); rows.Next()) {
    SCString rec = BlankRecord(rt);
    TransferRow(appl, rows, columns, rt, [](long p) { return p - 1; }, rec);
    SCString found = KeyOf(rec, rt);
    ULONG isn = 0;
    if (DbsSelect(a, rt, 0, 1, found, isn) != dbs::kOk) {
      if (DbsInsert(a, rt, rec, isn, 0) != dbs::kOk)
        return Failed("1", SCString("Satz Datei ") + t + " anlegen gescheitert");
    } else {
      if (DbsLockSelected(a, rt, 1, 1, found, isn) != dbs::kOk)
        return Failed("", SCString("Datei ") + t + " konnte nicht gesperrt werden");
      if (DbsUpdate(a, rt, rec, isn, 0) != dbs::kOk) return Failed("7", SCString("Fehler bei Update Datei ") + t);
    }
  }
  return true;
}

long LME_PC922(unsigned long appl, HookRtInstance& inst, HookRtDataMWI& data, SCString) {
  Run run(appl, inst, data, {"linkpostingid", "itemno", "fromstoreno", "tostoreno", "usflag1", "postingcode"});
  const long a = static_cast<long>(appl);
  const Kind& k = WholeNumber(run.Attr("usflag1")) == 100 ? kSupplier : kCustomer;
  const SCString partner = TrimBlanks(run.Attr("linkpostingid"));
  const SCString addressNo = TrimBlanks(run.Attr("itemno"));
  const SCString masterTable = TrimBlanks(run.Attr("fromstoreno")), addressTable = TrimBlanks(run.Attr("tostoreno"));
  // Table names come from the document: plain identifiers only.
  if (!PlainIdentifier(masterTable) || !PlainIdentifier(addressTable)) {
    Failed("1", SCString("Ungueltiger Tabellenname: ") + (PlainIdentifier(masterTable) ? addressTable : masterTable));
    return 1;
  }
  const SqlAnswer answer =
      SqlQuery(appl, SCString("select k.* from ") + masterTable + " k where k." + k.partnerColumn + " = ?", {partner},
               false);
  if (answer == SqlAnswer::kMissing) return 1;
  if (answer == SqlAnswer::kError) return WholeNumber(run.globals.errorcode.Get());
  const SCString xml = SCGlbVar::GetText("GV_SQLSelect_XML", a);
  if (xml.IsEmpty()) {
    Failed("1", "Die durch das Programm angeforderte SQL-Abfrage(1) lieferte kein Ergebnis.");
    return 1;
  }
  ResultRows rows(xml);

  SCString stored = BlankRecord(k.master);
  PutField(stored, k.master, 3, partner);
  ULONG isn = 0;
  const bool exists = DbsSelect(a, k.master, 0, 1, stored, isn) == dbs::kOk;
  if (!addressNo.IsEmpty()) {
    if (!exists) {
      Failed("1", SCString(k.word) + " für Anlage der Adresse unbekannt. Bitte prüfen!");
      return 1;
    }
    return adressenImportieren(appl, addressNo, partner, addressTable, 'E', k) ? 0 : 1;
  }
  const std::vector<SCString> columns = ColumnList(appl, k.masterTable, 360);
  const SCString exclusion = SCString(",") + TrimBlanks(IniText("STKPST", k.exclusionKey)) + ",";
  const SCString t = feedback::CodeText(k.master);
  SCString base = exists ? stored : BlankRecord(k.master);
  for (; rows.AtRow(); rows.Next()) {
    TransferRow(appl, rows, columns, k.master,
                [&](long p) {
                  const long f = MasterField(k, p);
                  const std::string framed = "," + std::to_string(f) + ",";
                  if (f != 3 && exclusion.str().find(framed) != std::string::npos) return 0L;
                  return f;
                },
                base);
    if (!exists) {
      ULONG newIsn = 0;
      if (DbsInsert(a, k.master, base, newIsn, 0) != dbs::kOk) {
        Failed("1", SCString("Satz Datei ") + t + " anlegen gescheitert");
        return 1;
      }
    } else {
      if (DbsLockSelected(a, k.master, 1, 1, stored, isn) != dbs::kOk) {
        Failed("", SCString("Datei ") + t + " konnte nicht gesperrt werden");
        return 1;
      }
      if (DbsUpdate(a, k.master, base, isn, 0) != dbs::kOk) {
        Failed("7", SCString("Fehler bei Update Datei ") + t);
        return 1;
      }
    }
    if (!adressenImportieren(appl, SCString(), partner, addressTable, 'A', k)) return 1;
    base = BlankRecord(k.master);
  }
  return 0;
}
