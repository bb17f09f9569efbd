// The input script: parsing, bad lines with their line numbers, the order in
// which answers are taken, and the test builder producing the same format.
#include "runlib/script.h"

#include <gtest/gtest.h>

#include "erptest/company.h"
#include "erptest/script.h"

using rt::InputScript;
using rt::ScriptStep;
using Kind = rt::ScriptStep::Kind;

namespace {

std::shared_ptr<InputScript> parse(const std::string& text, std::vector<std::string>* errors = nullptr) {
  return InputScript::Parse(text, errors);
}

}  // namespace

TEST(ScriptParse, EventWithEntriesFieldThirdAndLevel) {
  auto s = parse("event 53 field 13 third 4 level 2 13=\"A B\" @120:3=x @257.6=\"q\\\"t\"\n");
  ASSERT_EQ(s->steps().size(), 1u);
  const ScriptStep& st = s->steps()[0];
  EXPECT_EQ(st.kind, Kind::Event);
  EXPECT_EQ(st.code, 53);
  EXPECT_EQ(st.field, 13);
  EXPECT_EQ(st.third, 4);
  EXPECT_EQ(st.level, 2);
  ASSERT_EQ(st.entries.size(), 3u);
  EXPECT_TRUE(st.entries[0].byField);
  EXPECT_EQ(st.entries[0].field, 13);
  EXPECT_EQ(st.entries[0].value, "A B");
  EXPECT_FALSE(st.entries[1].byField);
  EXPECT_EQ(st.entries[1].buffer, 255);
  EXPECT_EQ(st.entries[1].pos, 120);
  EXPECT_EQ(st.entries[1].len, 3);
  EXPECT_EQ(st.entries[1].value, "x");
  EXPECT_EQ(st.entries[2].buffer, 257);
  EXPECT_EQ(st.entries[2].pos, 6);
  EXPECT_EQ(st.entries[2].value, "q\"t");
}

TEST(ScriptParse, UmlautsBecomeDosCodePage) {
  auto s = parse("enter 5=\"Größe\"\n");
  ASSERT_EQ(s->steps().size(), 1u);
  EXPECT_EQ(s->steps()[0].entries[0].value, rt::Utf8ToCp850("Größe"));
}

TEST(ScriptParse, BadLinesAreReportedWithLineNumberAndSkipped) {
  struct Case {
    const char* line;
    const char* expect;  // part of the error text
  } cases[] = {
      {"evnt 3", "unknown step"},
      {"event", "event code"},
      {"event x", "event code"},
      {"event 3 13", "unexpected"},
      {"event 3 field", "field"},
      {"enter 13", "N=VALUE"},
      {"enter @0=x", "bad buffer position"},
      {"enter q=1", "bad field number"},
      {"box maybe", "not a number"},
      {"box A B C", "unexpected"},
      {"pick 0", "rows count from 1"},
      {"pick 6 key", "key needs values"},
      {"select L -1", "rows count from 0"},
      {"cancel 0", "count from 1"},
      {"rows -1", "not be negative"},
      {"text \"open", "missing closing quote"},
      {"stkpst 0 ref", "ref needs a value"},
  };
  for (const auto& c : cases) {
    std::vector<std::string> errors;
    auto s = parse(std::string("# comment\n\nevent 1\n") + c.line + "\nend\n", &errors);
    ASSERT_EQ(errors.size(), 1u) << c.line;
    EXPECT_EQ(errors[0].rfind("line 4: ", 0), 0u) << errors[0];
    EXPECT_NE(errors[0].find(c.expect), std::string::npos) << c.line << " -> " << errors[0];
    EXPECT_EQ(s->steps().size(), 2u) << c.line;  // the good lines stay
  }
}

TEST(ScriptParse, AnswerWords) {
  auto s = parse("box yes\nbox no\nbox cancel\nbox ok\nbox 101\nbox Q000100 2\nsyserror 5\ndberror 1\n");
  std::vector<long> codes;
  for (const auto& st : s->steps()) codes.push_back(st.code);
  EXPECT_EQ(codes, (std::vector<long>{1, 2, -1, 0, 101, 2, 5, 1}));
  EXPECT_EQ(s->steps()[5].key, "Q000100");
}

TEST(ScriptTake, KindsAreTakenInTheirOwnOrderAndKeyedBoxesFirst) {
  auto s = parse("box 1\nf3 7\nbox Q000100 2\nbox 3\nf3 none\nevent 5\n");
  EXPECT_EQ(s->TakeBox("Q000100")->code, 2);  // keyed answer although it stands later
  EXPECT_EQ(s->TakeBox("F000001")->code, 1);  // in order
  EXPECT_EQ(s->TakeBox("Q000100")->code, 3);  // keyed ones used up: in order
  EXPECT_EQ(s->TakeBox(""), nullptr);
  EXPECT_EQ(s->Take(Kind::F3)->code, 7);
  EXPECT_TRUE(s->Take(Kind::F3)->none);
  EXPECT_EQ(s->Take(Kind::F3), nullptr);
  // The dialog stream is independent of the answers.
  EXPECT_EQ(s->NextDialogStep()->code, 5);
  EXPECT_TRUE(s->DialogExhausted());
  EXPECT_TRUE(s->Unused().empty());
}

TEST(ScriptTake, CancelAndBreakCountChecks) {
  auto s = parse("cancel 2\ncancel 4\nbreak 1\n");
  std::vector<bool> c;
  for (int i = 0; i < 5; ++i) c.push_back(s->CountCancelCheck());
  EXPECT_EQ(c, (std::vector<bool>{false, true, false, true, false}));
  EXPECT_TRUE(s->CountBreakCheck());
  EXPECT_FALSE(s->CountBreakCheck());
}

TEST(ScriptBuilder, ProducesTheFormatTheParserReads) {
  erptest::Script b;
  b.Comment("a run")
      .Enter(13, "10 \"001\"")
      .EnterAt(120, "X", 3)
      .Event(53, 13, {erptest::Entry::F(14, "a\\b"), erptest::Entry::At(6, "7", -1, 257)}, 2, 1)
      .Select("LIST_1", {0, 2})
      .SelectNone("LIST_2")
      .Rows(2)
      .End(1)
      .Box(1)
      .Box("Q000100", 2)
      .SysError(3)
      .DbError(1)
      .Choice(10)
      .ChoiceCancel()
      .Pick(2)
      .Pick(6, 3)
      .PickKey(6, {"4711", "A B"})
      .PickNone()
      .F3(6)
      .F3None()
      .Text("Zeile 1\nZeile 2")
      .Modal(888)
      .File("C:\\IMPORT\\A.CSV")
      .FileCancel()
      .CancelAt(3)
      .BreakAt(2)
      .Stkpst(-5, "Lager gesperrt", "R1")
      .StkpstIgnore();
  std::vector<std::string> errors;
  auto s = parse(b.str(), &errors);
  EXPECT_TRUE(errors.empty()) << errors[0];
  ASSERT_EQ(s->steps().size(), 27u);
  EXPECT_EQ(s->steps()[0].entries[0].value, "10 \"001\"");
  EXPECT_EQ(s->steps()[2].entries[0].value, "a\\b");
  EXPECT_EQ(s->steps()[2].entries[1].buffer, 257);
  EXPECT_EQ(s->steps()[3].rows, (std::vector<long>{0, 2}));
  EXPECT_EQ(s->steps()[15].values, (std::vector<std::string>{"4711", "A B"}));
  EXPECT_EQ(s->steps()[19].text, "Zeile 1\nZeile 2");
  EXPECT_EQ(s->steps()[21].text, "C:\\IMPORT\\A.CSV");
  EXPECT_TRUE(s->steps()[22].none);
  EXPECT_EQ(s->steps()[26].ref, "");
  EXPECT_EQ(s->steps()[25].code, -5);
  EXPECT_EQ(s->steps()[25].text, "Lager gesperrt");
  EXPECT_EQ(s->steps()[25].ref, "R1");
  EXPECT_TRUE(s->steps()[26].none);
}

TEST(ScriptOfApplication, ErrorsAreCapturedAndStartedProgramsShareTheScript) {
  erptest::TestCompany c;
  long a = c.App("TEST");
  rt::SetInputScript(a, "box 1\nwhat 2\n");
  auto errs = c.Captured("script-error");
  ASSERT_EQ(errs.size(), 1u);
  EXPECT_NE(errs[0].text.find("line 2: unknown step \"what\""), std::string::npos);
  long b = rt::ApplCreate(c.shared(), "OTHER", a, "");
  EXPECT_EQ(&rt::ScriptOf(a), &rt::ScriptOf(b));
  rt::ApplEnd(b);
}

TEST(ScriptParse, LeadingByteOrderMarkIsSkipped) {
  std::vector<std::string> errors;
  auto s = parse("\xEF\xBB\xBF" "event 3 5=\"Größe\"\nend\n", &errors);
  EXPECT_TRUE(errors.empty()) << errors[0];
  ASSERT_EQ(s->steps().size(), 2u);
  EXPECT_EQ(s->steps()[0].kind, Kind::Event);
  EXPECT_EQ(s->steps()[0].line, 1);
  EXPECT_EQ(s->steps()[0].entries[0].value, rt::Utf8ToCp850("Größe"));
  // only at the very start: elsewhere the bytes are an unknown step
  parse("event 3\n\xEF\xBB\xBF" "end\n", &errors);
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_EQ(errors[0].rfind("line 2: unknown step", 0), 0u) << errors[0];
}

TEST(ScriptOfApplication, FolderAsScriptIsAnErrorNotAnEmptyScript) {
  erptest::TestCompany c;
  long a = c.App("TEST");
  rt::ApplGet(a).inputScript = c.root() / "ini";
  EXPECT_TRUE(rt::ScriptOf(a).DialogExhausted());
  auto errs = c.Captured("script-error");
  ASSERT_EQ(errs.size(), 1u);
  EXPECT_NE(errs[0].text.find("is a folder"), std::string::npos) << errs[0].text;
}

TEST(ScriptOfApplication, MissingScriptFileIsAnErrorNotACrash) {
  erptest::TestCompany c;
  long a = c.App("TEST");
  rt::ApplGet(a).inputScript = c.root() / "nope.txt";
  EXPECT_TRUE(rt::ScriptOf(a).DialogExhausted());
  auto errs = c.Captured("script-error");
  ASSERT_EQ(errs.size(), 1u);
  EXPECT_NE(errs[0].text.find("cannot be read"), std::string::npos);
}
