// Part creation of posting code 921 (LME_PC921): one row of an outside
// table becomes a new part. The row's columns go into the fields the
// document's field lists name (the part master may start as a copy of a
// pattern part), the records are inserted with the pattern's further part
// records, routing and bill of materials, the part number may be drawn
// from a number range, and the row's status column receives the state
// ("09" created, "04" drawing number known, "05" failed). Names from the
// document must be plain identifiers, values reach the database as bound
// parameters.
#include <string>

#include "frame/fields.h"
#include "posting_codes.h"
#include "runlib/dbs.h"
#include "runlib/dd.h"
#include "runlib/sil.h"
#include "sql_imports.h"

using namespace frame::fields;
using namespace hookfn::postings;
namespace feedback = hookfn::feedback;

namespace {

void SetTexts(const char* code, const SCString& text) {
  feedback::ResultGlobals g;
  if (code) g.errorcode = code;
  g.errortext = text;
}

bool Written(ULONG st) { return st == dbs::kOk || st == 42 || st == 44; }

// An optional sign, digits, an optional decimal point with digits.
bool DecimalNumber(const SCString& text) {
  const std::string s = text.str();
  size_t i = 0, digits = 0;
  if (i < s.size() && (s[i] == '+' || s[i] == '-')) ++i;
  for (; i < s.size() && s[i] >= '0' && s[i] <= '9'; ++i) ++digits;
  if (i < s.size() && s[i] == '.')
    for (++i; i < s.size() && s[i] >= '0' && s[i] <= '9'; ++i) ++digits;
  return digits > 0 && i == s.size() && s.size() <= 30;
}

// ---- Number range draw ----

long Whole(const SCString& text) {
  std::string s;
  for (char c : text.str())
    if (c != ' ') s += c;
  size_t i = 0;
  bool negative = false;
  if (i < s.size() && (s[i] == '+' || s[i] == '-')) negative = s[i++] == '-';
  long long v = 0;
  for (; i < s.size() && s[i] >= '0' && s[i] <= '9' && v < 100000000000LL; ++i) v = v * 10 + (s[i] - '0');
  return static_cast<long>(negative ? -v : v);
}

}  // namespace

long holeNummerAusNummernkreis(const SCString& key, unsigned long appl, SCString& number) {
  if (key.IsEmpty()) return 0;
  const long a = static_cast<long>(appl), rt = rtype::PARAMETER;
  SCString rec = PadAtLeast(key, 128).Left(128);
  ULONG isn = 0;
  ULONG st = DbsSelect(a, rt, 0, 1, rec, isn);
  if (st == dbs::kNextDelivered) {
    if (rec.Left(key.GetLength()) != key) return 1;
  } else if (st != dbs::kOk) {
    return 1;
  }
  if (DbsSelect(a, rt, 2, 1, rec, isn) != dbs::kOk) return 1;
  rec = PadAtLeast(rec, 128);
  long first = Whole(MidPadded(rec, 9, 11)), last = Whole(MidPadded(rec, 20, 11));
  long next = Whole(MidPadded(rec, 31, 11)), step = Whole(MidPadded(rec, 42, 4));
  long minLen = Whole(MidPadded(rec, 46, 3));
  const char digit = CharAt(rec, 49) == ' ' ? '#' : CharAt(rec, 49);
  const char variable = CharAt(rec, 50) == ' ' ? '*' : CharAt(rec, 50);
  const char escape = CharAt(rec, 51) == ' ' ? '\\' : CharAt(rec, 51);
  const char fill = CharAt(rec, 52);
  const char mode = CharAt(rec, 128) == '1' || CharAt(rec, 128) == '2' ? CharAt(rec, 128) : '0';
  if (last == 0 || last == first) last = 999999999;
  if (last == first) last = 0;
  if (step == 0) step = 1;
  if ((first < last && step < 0) || (first > last && step > 0)) std::swap(first, last);
  if (step > 0 ? (next < first || next > last) : (next > first || next < last)) next = first;
  if (minLen < 1) minLen = 1;
  const long toDraw = next;
  long following = next + step;
  if (step > 0 ? following > last : following < last) following = mode == '2' ? last : first;

  SCString templ = TrimBlanks(MidPadded(rec, 53, 74));
  SilResolveString(templ, nullptr, a, 1);
  const std::string t = templ.str();
  std::string out;
  size_t i = 0, placeAt = std::string::npos, rest = t.size();
  long width = -1;  // -1 variable width
  while (i < t.size()) {
    const char c = t[i];
    if (c == escape && i + 1 < t.size()) {
      out += t[i + 1];
      i += 2;
      continue;
    }
    if (c == digit) {
      placeAt = out.size();
      size_t j = i;
      while (j < t.size() && t[j] == digit) ++j;
      width = static_cast<long>(j - i);
      rest = j;
      break;
    }
    if (c == variable) {
      placeAt = out.size();
      rest = i + 1;
      break;
    }
    out += c;
    ++i;
  }
  if (placeAt != std::string::npos) {
    std::string n = std::to_string(toDraw);
    if (width >= 0) {
      if (static_cast<long>(n.size()) > width) n = std::string(static_cast<size_t>(width), digit);
      else n = std::string(static_cast<size_t>(width) - n.size(), fill) + n;
    } else if (static_cast<long>(n.size()) < minLen) {
      n = std::string(static_cast<size_t>(minLen) - n.size(), fill) + n;
    }
    out = out + n + t.substr(rest);
    std::string nextText = std::to_string(following < 0 ? -following : following);
    nextText = (following < 0 ? "-" + std::string(10 - nextText.size(), ' ') : std::string(11 - nextText.size(), ' ')) +
               nextText;
    OverwriteAt(rec, 31, SCString(nextText));
    DbsUpdate(a, rt, rec, isn, 0);
  }
  number = TrimBlanks(SCString(out));
  DbsUnlock(a, rt, 1, isn);
  return 0;
}

namespace {

// ---- Pattern records ----

SCString PadKey(const SCString& pattern, long rt, long field) { return PadAtLeast(pattern, DDl(rt, field)); }

// Reads the pattern's record of rt (key field, and for 24 field 4); on a
// miss the texts are set and the buffer stays as the read left it.
SCString PatternRecord(unsigned long appl, long rt, long keyField, const SCString& pattern, const SCString& f4,
                       bool& found) {
  SCString rec = BlankRecord(rt);
  PutField(rec, rt, keyField, PadKey(pattern, rt, keyField));
  if (rt == rtype::LAGERSATZ) PutField(rec, rt, 4, f4);
  ULONG isn = 0;
  const ULONG st = DbsSelect(static_cast<long>(appl), rt, 0, 1, rec, isn);
  found = st == dbs::kOk;
  if (st != dbs::kOk && st != dbs::kNotFound)
    SetTexts(feedback::CodeText(static_cast<long>(st)).c_str(),
             SCString("Musterdatensatz Datei ") + feedback::CodeText(rt) + " nicht gefunden.");
  if (st == dbs::kNotFound) {
    // Nothing at or after the key: the pattern has no such record.
    SetTexts(feedback::CodeText(static_cast<long>(st)).c_str(),
             SCString("Musterdatensatz Datei ") + feedback::CodeText(rt) + " nicht gefunden.");
    rec = BlankRecord(rt);
  }
  return rec;
}

void Blank(SCString& rec, long rt, std::initializer_list<std::pair<long, long>> ranges) {
  for (const auto& [from, to] : ranges)
    for (long f = from; f <= to; ++f) PutFieldIfDefined(rec, rt, f, "");
}

SCString bildeTeilestammAusMuster(const SCString& pattern, const SCString& given, unsigned long appl) {
  const long rt = rtype::TEILESTAMM;
  bool found = false;
  SCString rec = PatternRecord(appl, rt, 3, pattern, "", found);
  if (!found || FieldText(rec, rt, 3) != FitLeft(pattern, DDl(rt, 3))) return given;
  PutField(rec, rt, 3, "");
  Blank(rec, rt, {{24, 24}, {26, 34}, {41, 46}, {50, 50}, {54, 55}, {61, 67}, {99, 99}, {111, 111}, {120, 120},
                  {154, 159}});
  return rec;
}

// Inserts rec; false with the texts set.
bool Insert(unsigned long appl, long rt, SCString rec) {
  ULONG isn = 0;
  const ULONG st = DbsInsert(static_cast<long>(appl), rt, rec, isn, 0);
  if (Written(st)) return true;
  SetTexts(feedback::CodeText(static_cast<long>(st)).c_str(),
           SCString("Datensatz Datei ") + feedback::CodeText(rt) + " konnte nicht angelegt werden.");
  return false;
}

long pruefeSatzVorhanden(long rt, const SCString& rec, const SCString& mode, unsigned long appl) {
  if (mode != "N") return 1;
  SCString probe = rec;
  ULONG isn = 0;
  if (DbsSelect(static_cast<long>(appl), rt, 0, 1, probe, isn) != dbs::kOk) return 1;
  // A record that exists is a failure of the posting.
  SetTexts("1", SCString("Datensatz Datei ") + feedback::CodeText(rt) + " bereits vorhanden. ");
  return 0;
}

long schreibeSatzMitMuster(long rt, const SCString& rec, const SCString& mode, unsigned long appl) {
  if (mode != "N") return 1;
  if (!Insert(appl, rt, rec)) return 0;
  const SCString p = TrimBlanks(IniText("STKPST", "PC921-MusterArtikel"));
  if (rt != rtype::TEILESTAMM || p.IsEmpty()) return 1;
  const SCString part = FieldText(rec, rt, 3);
  bool found = false;
  // 27: the part master data; its field 2 keys the stock record 24.
  SCString r27 = PatternRecord(appl, rtype::TEILEDISPO, 1, p, "", found);
  PutField(r27, rtype::TEILEDISPO, 1, part);
  Blank(r27, rtype::TEILEDISPO, {{14, 21}, {55, 66}, {74, 74}, {89, 91}, {97, 100}, {106, 107}});
  if (!Insert(appl, rtype::TEILEDISPO, r27)) return 0;
  const SCString f2 = FieldText(r27, rtype::TEILEDISPO, 2);
  SCString r24 = PatternRecord(appl, rtype::LAGERSATZ, 3, p, f2, found);
  PutField(r24, rtype::LAGERSATZ, 3, part);
  PutField(r24, rtype::LAGERSATZ, 4, f2);
  Blank(r24, rtype::LAGERSATZ, {{2, 2}, {8, 25}});
  if (!Insert(appl, rtype::LAGERSATZ, r24)) return 0;
  const SCString pattern28 = PatternRecord(appl, rtype::TEILEVERKAUF, 1, p, "", found);
  SCString r28 = BlankRecord(rtype::TEILEVERKAUF);
  PutField(r28, rtype::TEILEVERKAUF, 1, part);
  for (long f : {2L, 5L, 6L, 7L, 8L, 10L, 12L, 13L, 32L})
    PutFieldIfDefined(r28, rtype::TEILEVERKAUF, f, FieldTextIfDefined(pattern28, rtype::TEILEVERKAUF, f));
  if (!Insert(appl, rtype::TEILEVERKAUF, r28)) return 0;
  const SCString pattern104 = PatternRecord(appl, rtype::TEILEEINKAUF, 1, p, "", found);
  SCString r104 = BlankRecord(rtype::TEILEEINKAUF);
  PutField(r104, rtype::TEILEEINKAUF, 1, part);
  for (long f : {16L, 17L})
    PutFieldIfDefined(r104, rtype::TEILEEINKAUF, f, FieldTextIfDefined(pattern104, rtype::TEILEEINKAUF, f));
  if (!Insert(appl, rtype::TEILEEINKAUF, r104)) return 0;
  return 1;
}

// Copies every record of the pattern part (key 1 from field 3) to the new
// part. emptyResult: the answer for a pattern without records.
long CopyPatternRecords(long rt, const SCString& part, const SCString& pattern, unsigned long appl, long emptyResult) {
  const long a = static_cast<long>(appl);
  const SCString key = FitLeft(PadKey(pattern, rt, 3), DDl(rt, 3));
  SCString rec = BlankRecord(rt);
  PutField(rec, rt, 3, key);
  ULONG isn = 0;
  ULONG st = DbsSelect(a, rt, 0, 1, rec, isn);
  if (st != dbs::kOk && st != dbs::kNextDelivered && st != dbs::kNotFound) {
    SetTexts(feedback::CodeText(static_cast<long>(st)).c_str(),
             SCString("Musterdatensatz Datei ") + feedback::CodeText(rt) + " nicht gefunden.");
    return 0;
  }
  if (st == dbs::kNotFound || FieldText(rec, rt, 3) != key) return emptyResult;
  for (;;) {
    SCString copy = rec;
    PutField(copy, rt, 3, part);
    if (!Insert(appl, rt, copy)) return 0;
    st = DbsFetchNext(a, rt, 0, 1, rec, isn);
    if (st != dbs::kOk && st != dbs::kOutsideRange) return 1;
    if (FieldText(rec, rt, 3) != key) return 1;
  }
}

}  // namespace

long LME_PC921(unsigned long appl, HookRtInstance& inst, HookRtDataMWI& data, SCString) {
  Run run(appl, inst, data,
          {"linkpostingid", "itemno", "fromstoreno", "account1", "fromstoreid", "usflag1", "usflag2", "usflag3",
           "usflag4", "usflag5", "usstring1", "usstring2", "usstring3", "usstring4", "usstring5"},
          true);
  const long a = static_cast<long>(appl);
  const SCString keyValue = TrimBlanks(run.Attr("linkpostingid")), keyColumn = TrimBlanks(run.Attr("itemno"));
  const SCString table = run.Attr("fromstoreno"), statusColumn = run.Attr("account1");
  SCString mode = TrimBlanks(run.Attr("fromstoreid"));
  if (mode.IsEmpty()) mode = "N";
  long types[5];
  for (int i = 0; i < 5; ++i) types[i] = WholeNumber(run.Attr(("usflag" + std::to_string(i + 1)).c_str()));

  // The source row: names must be identifiers, the key a decimal number.
  if (!PlainIdentifier(table) || !PlainIdentifier(keyColumn) || !PlainIdentifier(statusColumn) ||
      !DecimalNumber(keyValue)) {
    SetTexts("1", SCString("Ungueltiger Name oder Wert in der Buchung"));
    return 1;
  }
  SCString command = SCString("SQLSelect(HOOKFN,") +
                     SqlValue(SCString("select s.* from ") + table + " s where s." + keyColumn + " = ? and s." +
                              statusColumn + " = ''") +
                     ",/CMD/ALL/XML," + keyValue + ")";
  const unsigned long st = SilResolveString(command, nullptr, a, 1);
  if (st == 0 && command.Left(10) == "SQLSelect(") {
    SetTexts("1", "Das Programm erfordert das QUELMAADO-Plugin!");
    return 1;
  }
  if (st != 0) {
    const SCString s(std::to_string(static_cast<long>(st)));
    SetTexts(s.c_str(), SCString("Die durch das Programm angeforderte SQL-Abfrage lieferte folgenden Fehler (") + s +
                            "):\n" + command);
    return static_cast<long>(st);
  }
  const SCString xml = SCGlbVar::GetText("GV_SQLSelect_XML", a);
  if (xml.IsEmpty()) {
    SetTexts("1", "Die durch das Programm angeforderte SQL-Abfrage lieferte kein Ergebnis.");
    return 1;
  }
  ResultRows row(xml);

  long rc = 0;
  SCString state;
  auto fail = [&](const char* code, const SCString& text) {
    SetTexts(code, text);
    return false;
  };
  auto work = [&]() -> bool {
    const SCString pattern = TrimBlanks(IniText("STKPST", "PC921-MusterArtikel"));
    const SCString rangeKey = TrimBlanks(IniText("STKPST", "PC921-ArtNrGen"));
    const bool newPart = mode == "N";
    long rt = types[0];
    SCString work = BlankRecord(rt);
    if (!pattern.IsEmpty() && newPart && rt == rtype::TEILESTAMM) work = bildeTeilestammAusMuster(pattern, work, appl);
    SCString drawn;
    if (!rangeKey.IsEmpty() && newPart && rt == rtype::TEILESTAMM) {
      if (holeNummerAusNummernkreis(rangeKey, appl, drawn) != 0)
        return fail(nullptr, "Abruf neue Nummer aus Nummernkreis gescheitert");
    }
    bool partGiven = false;
    SCString partNo, drawingNo;
    SCString stored[5];
    bool hasStored[5] = {false, false, false, false, false};
    bool anyStored = false;
    if (row.AtRow()) {
      for (int i = 0; i < 5; ++i) {
        std::string list = run.Attr(("usstring" + std::to_string(i + 1)).c_str()).str();
        auto element = [&]() {
          const size_t comma = list.find(',');
          std::string e = comma == std::string::npos ? list : list.substr(0, comma);
          list = comma == std::string::npos ? std::string() : list.substr(comma + 1);
          return TrimBlanks(SCString(e));
        };
        for (;;) {
          const long field = WholeNumber(element());
          const SCString column = element();
          if (field == 0 || column.IsEmpty()) break;
          SCString value;
          if (!row.Column(column.c_str(), value) || rt <= 0 || !HasField(rt, field)) continue;
          if (rt == rtype::TEILESTAMM && field == 3) {
            partGiven = true;
            if (!drawn.IsEmpty()) value = drawn;
            partNo = value;
          }
          OverwriteAtGrowing(work, DDp(rt, field), FitLeft(spaltenwertFormatieren(appl, value, rt, field), DDl(rt, field)));
          if (rt == rtype::TEILESTAMM && field == 162) drawingNo = value;
        }
        const long nextRt = i < 4 ? types[i + 1] : 0;
        if (i == 4 || nextRt == 0) {
          if (anyStored || i == 4) {
            stored[i] = work;
            hasStored[i] = anyStored = true;
          }
          break;
        }
        if (nextRt != rt) {
          stored[i] = work;
          hasStored[i] = anyStored = true;
          rt = nextRt;
          work = BlankRecord(rt);
        }
      }
    }
    if (newPart) {
      if (!partGiven) return fail("1", "Datensatz kann ohne Artikelnummer nicht gespeichert werden.");
      if (IniText("STKPST", "PC921-CheckBen35") == "Y" && !drawingNo.IsEmpty()) {
        SCString check = SCString("SQLSelect(HOOKFN,\"select Teil from TEILE where Ben35 = ?\",/NOHEAD/CMD,") +
                         SqlValue(drawingNo) + ")";
        SilResolveString(check, nullptr, a, 1);
        if (!TrimBlanks(check).IsEmpty()) {
          state = "04";
          return fail("0", "Datensatz mit dieser Zeichnungsnummer bereits vorhanden. ");
        }
      }
    }
    if (!anyStored) {
      if (pruefeSatzVorhanden(types[0], work, mode, appl) == 0)
        return fail(nullptr, "Prüfung auf Artikel fehlgeschlagen");
      if (schreibeSatzMitMuster(types[0], work, mode, appl) == 0) return fail(nullptr, "Schreiben Artikel fehlgeschlagen");
    } else {
      for (int i = 0; i < 5; ++i) {
        if (!hasStored[i]) continue;
        const long t = types[i] > 0 ? types[i] : rt;
        if (pruefeSatzVorhanden(t, stored[i], mode, appl) == 0 || schreibeSatzMitMuster(t, stored[i], mode, appl) == 0)
          return false;
      }
    }
    if (newPart) {
      const SCString routing = TrimBlanks(IniText("STKPST", "PC921-MusterAPlan"));
      if (!routing.IsEmpty()) {
        if (!CopyPatternRecords(rtype::ARBEITSPLAN, partNo, routing, appl, 1))
          return fail(nullptr, "Kopieren Muster-APL fehlgeschlagen");
        if (!CopyPatternRecords(rtype::APLMATERIAL, partNo, routing, appl, 1))
          return fail(nullptr, "Kopieren Material aus Muster-APL fehlgeschlagen");
        if (!CopyPatternRecords(rtype::APLTEXT, partNo, routing, appl, 1))
          return fail(nullptr, "Kopieren AG-Texte aus Muster-APL fehlgeschlagen");
      }
      const SCString bom = TrimBlanks(IniText("STKPST", "PC921-MusterSTL"));
      if (!bom.IsEmpty() && !CopyPatternRecords(rtype::STUECKLISTE, partNo, bom, appl, 0))
        return fail(nullptr, "Kopieren Muster-STL fehlgeschlagen");
    }
    return true;
  };
  if (work()) {
    run.CloseDocument();
    state = "09";
    rc = 0;
  } else {
    rc = state == "04" ? 0 : 1;
    if (state.IsEmpty()) state = "05";
  }
  // The row's state: the table's status column of the row with this key.
  const SCString update = SCString("SQLExec(STKPST,") +
                          SqlValue(SCString("update ") + table + " set " + statusColumn + " = ? where " + table + "." +
                                   keyColumn + " = ? and " + table + "." + statusColumn + " = ''") +
                          ",/CMD," + SqlValue(state) + "," + SqlValue(keyValue) + ")";
  if (!SilDo(update, a).IsEmpty()) rc = 1;
  return rc;
}
