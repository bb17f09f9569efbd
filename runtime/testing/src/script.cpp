// Builder of input-script text for tests (format: runlib/script.h).
#include "erptest/script.h"

namespace erptest {

namespace {
std::string entryText(const Entry& e) {
  std::string lhs;
  if (e.byField) {
    lhs = std::to_string(e.field);
  } else {
    lhs = "@";
    if (e.buffer != 255) lhs += std::to_string(e.buffer) + ".";
    lhs += std::to_string(e.pos);
    if (e.len >= 0) lhs += ":" + std::to_string(e.len);
  }
  return lhs + "=" + Script::Quote(e.value);
}
}  // namespace

Entry Entry::F(long field, const std::string& value) {
  Entry e;
  e.byField = true;
  e.field = field;
  e.value = value;
  return e;
}

Entry Entry::At(long pos, const std::string& value, long len, long buffer) {
  Entry e;
  e.byField = false;
  e.pos = pos;
  e.len = len;
  e.buffer = buffer;
  e.value = value;
  return e;
}

std::string Script::Quote(const std::string& v) {
  std::string q = "\"";
  for (char c : v) {
    switch (c) {
      case '"': q += "\\\""; break;
      case '\\': q += "\\\\"; break;
      case '\n': q += "\\n"; break;
      case '\t': q += "\\t"; break;
      case '\r': q += "\\r"; break;
      default: q += c;
    }
  }
  return q + "\"";
}

Script& Script::add(const std::string& line) {
  text_ += line;
  text_ += "\n";
  return *this;
}

Script& Script::Event(long code, long field, std::initializer_list<Entry> entries, long third, long level) {
  std::string l = "event " + std::to_string(code);
  if (field >= 0) l += " field " + std::to_string(field);
  if (third) l += " third " + std::to_string(third);
  if (level) l += " level " + std::to_string(level);
  for (const auto& e : entries) l += " " + entryText(e);
  return add(l);
}

Script& Script::End(long level) { return add(level ? "end level " + std::to_string(level) : "end"); }
Script& Script::Enter(long field, const std::string& value) { return add("enter " + entryText(Entry::F(field, value))); }
Script& Script::EnterAt(long pos, const std::string& value, long len, long buffer) {
  return add("enter " + entryText(Entry::At(pos, value, len, buffer)));
}
Script& Script::Select(const std::string& list, const std::vector<long>& rows) {
  std::string l = "select " + Quote(list);
  for (long r : rows) l += " " + std::to_string(r);
  return add(l);
}
Script& Script::SelectNone(const std::string& list) { return add("select " + Quote(list) + " none"); }
Script& Script::Rows(long n) { return add("rows " + std::to_string(n)); }
Script& Script::Box(long answer) { return add("box " + std::to_string(answer)); }
Script& Script::Box(const std::string& key, long answer) {
  return add("box " + Quote(key) + " " + std::to_string(answer));
}
Script& Script::SysError(long answer) { return add("syserror " + std::to_string(answer)); }
Script& Script::DbError(long answer) { return add("dberror " + std::to_string(answer)); }
Script& Script::Choice(long value) { return add("choice " + std::to_string(value)); }
Script& Script::ChoiceCancel() { return add("choice cancel"); }
Script& Script::Pick(long row) { return add("pick " + std::to_string(row)); }
Script& Script::Pick(long rt, long row) { return add("pick " + std::to_string(rt) + " " + std::to_string(row)); }
Script& Script::PickKey(long rt, const std::vector<std::string>& keyValues) {
  std::string l = "pick " + std::to_string(rt) + " key";
  for (const auto& v : keyValues) l += " " + Quote(v);
  return add(l);
}
Script& Script::PickNone() { return add("pick none"); }
Script& Script::F3(long code) { return add("f3 " + std::to_string(code)); }
Script& Script::F3None() { return add("f3 none"); }
Script& Script::Text(const std::string& text) { return add("text " + Quote(text)); }
Script& Script::Modal(long code) { return add("modal " + std::to_string(code)); }
Script& Script::File(const std::string& path) { return add("file " + Quote(path)); }
Script& Script::FileCancel() { return add("file cancel"); }
Script& Script::CancelAt(long check) { return add("cancel " + std::to_string(check)); }
Script& Script::BreakAt(long check) { return add("break " + std::to_string(check)); }
Script& Script::Stkpst(long errorcode, const std::string& errortext, const std::string& ref) {
  std::string l = "stkpst " + std::to_string(errorcode);
  if (!errortext.empty()) l += " " + Quote(errortext);
  if (!ref.empty()) l += " ref " + Quote(ref);
  return add(l);
}
Script& Script::StkpstIgnore() { return add("stkpst ignore"); }
Script& Script::Line(const std::string& raw) { return add(raw); }
Script& Script::Comment(const std::string& text) { return add("# " + text); }

}  // namespace erptest
