// Builds input-script text (the format of runlib/script.h) for tests:
//   erptest::Script s;
//   s.Enter(13, "10001").Event(53, 13).Box("Q000100", 2).Pick(6, 1).End();
//   company.Run("SLSDOC", {}, s);    or    rt::SetInputScript(appl, s);
// Values are UTF-8 (converted to CP850 when the script is read) and are
// always written quoted, so blanks and quotes in them are safe.
#pragma once
#include <initializer_list>
#include <string>
#include <vector>

namespace erptest {

// One field entry of an event or "enter" step.
struct Entry {
  bool byField = true;
  long field = 0;
  long buffer = 255;
  long pos = 0;
  long len = -1;
  std::string value;
  // Mask field n.
  static Entry F(long field, const std::string& value);
  // Position pos (1-based) of a buffer (default: the mask buffer 255).
  static Entry At(long pos, const std::string& value, long len = -1, long buffer = 255);
};

class Script {
 public:
  // ---- dialog steps ----
  // event CODE [field N] [third V] [level L] [entries]; field -1 = not given.
  Script& Event(long code, long field = -1, std::initializer_list<Entry> entries = {}, long third = 0,
                long level = 0);
  Script& End(long level = 0);
  Script& Enter(long field, const std::string& value);
  Script& EnterAt(long pos, const std::string& value, long len = -1, long buffer = 255);
  Script& Select(const std::string& list, const std::vector<long>& rows);
  Script& SelectNone(const std::string& list);
  Script& Rows(long n);
  // ---- answers ----
  Script& Box(long answer);
  Script& Box(const std::string& key, long answer);
  Script& SysError(long answer);
  Script& DbError(long answer);
  Script& Choice(long value);
  Script& ChoiceCancel();
  Script& Pick(long row);
  Script& Pick(long rt, long row);
  Script& PickKey(long rt, const std::vector<std::string>& keyValues);
  Script& PickNone();
  Script& F3(long code);
  Script& F3None();
  Script& Text(const std::string& text);
  Script& Modal(long code);
  Script& File(const std::string& path);
  Script& FileCancel();
  Script& CancelAt(long check);
  Script& BreakAt(long check);
  Script& Stkpst(long errorcode, const std::string& errortext = "", const std::string& ref = "");
  Script& StkpstIgnore();
  // Any line as it stands (also for testing bad input).
  Script& Line(const std::string& raw);
  Script& Comment(const std::string& text);

  const std::string& str() const { return text_; }
  operator const std::string&() const { return text_; }

  // "text" with \ and " escaped, control characters as \n \t \r.
  static std::string Quote(const std::string& value);

 private:
  Script& add(const std::string& line);
  std::string text_;
};

}  // namespace erptest
