// Headless dialogs: a scripted round trip through begin, events with field
// entries, continue modes and end; the begin/continue code arithmetic; field
// states; mask definitions; bad input.
#include "runlib/mim.h"

#include <gtest/gtest.h>

#include "erptest/company.h"
#include "erptest/script.h"
#include "runlib/dd.h"
#include "runlib/gui.h"
#include "runlib/pgi.h"
#include "runlib/script.h"
#include "runlib/svc.h"

namespace {

const char* kMasks =
    "# masks of the test program\n"
    "mask H:TEST,1#xx##\n"
    "field 1 pos 1 len 8 name TEST_1_F1\n"
    "field 2 pos 9 len 5 flag 2\n"
    "field 3 pos 14 len 4 flag 1\n"
    "field 10 buffer 257 pos 1 len 3\n"
    "mask H:TEST,2#xx##\n"
    "field 1 pos 20 len 2\n";

class Dialogs : public ::testing::Test {
 protected:
  void SetUp() override {
    c.File("masks/test.mask", kMasks);
    rt::FlushMasks();
    appl = c.App("TEST");
    PgiAssociateBUFINDEX(255, mask, appl);
    PgiAssociateBUFINDEX(257, work, appl);
  }
  long begin(long code, const char* help) { return MimBeginDialog(appl, code, 0, 0, help, &field, &event, &third, nullptr, 1, 0); }
  long cont(long code, long mode = 1) { return MimContinueDialog(appl, code, mode, field, event, &field, &event, &third); }
  long state(long level, long f) {
    long r = -1;
    MimEntryFieldFlag(appl, level, 0, f, 2, &r);
    return r;
  }
  erptest::TestCompany c;
  long appl = 0;
  SCString mask = SCString(100, ' ');
  SCString work = SCString(10, ' ');
  long field = 0, event = 0, third = 0;
};

}  // namespace

TEST_F(Dialogs, ScriptedRoundTrip) {
  erptest::Script s;
  s.Enter(1, "4711")
      .Event(0)
      .Event(53, 2, {erptest::Entry::F(2, "12"), erptest::Entry::F(10, "ABCD")}, 7)
      .Event(104, -1, {erptest::Entry::F(1, "XY")}, 0, 2)
      .End(2)
      .Event(109, 0, {erptest::Entry::At(50, "Z")})
      .End();
  rt::SetInputScript(appl, s);

  // First event: the entry is written at the field's position and marked changed.
  ASSERT_EQ(begin(2, "H:TEST  ,1#xx##"), 3);
  EXPECT_EQ(field, 1);
  EXPECT_EQ(event, 0);
  EXPECT_EQ(mask.str().substr(0, 8), "4711    ");
  EXPECT_EQ(state(1, 1), 2);
  EXPECT_EQ(state(1, 3), 1);  // protected by the definition

  // Second event: the previous mark is dropped, the new entries are marked;
  // field 2 keeps its mandatory mark; the length cuts the value.
  ASSERT_EQ(cont(3, 1), 3);
  EXPECT_EQ(field, 2);
  EXPECT_EQ(event, 53);
  EXPECT_EQ(third, 7);
  EXPECT_EQ(state(1, 1), 0);
  EXPECT_EQ(state(1, 2), 2);
  EXPECT_EQ(mask.str().substr(8, 5), "12   ");
  EXPECT_EQ(work.str(), "ABC       ");

  // A sub-dialog on level 2.
  ASSERT_EQ(begin(5, "H:TEST,2#xx##"), 6);
  EXPECT_EQ(field, 1);
  EXPECT_EQ(event, 104);
  EXPECT_EQ(mask.str().substr(19, 2), "XY");
  EXPECT_EQ(cont(6, 5), 5);  // completed
  MimDestroyDialog(appl, 2, 2, 1);
  EXPECT_EQ(rt::OpenDialogs(appl).size(), 1u);

  ASSERT_EQ(cont(3, 16), 3);
  EXPECT_EQ(event, 109);
  EXPECT_EQ(field, 0);  // a position entry names no field
  EXPECT_EQ(mask[49], 'Z');
  EXPECT_EQ(cont(3, 1), 2);  // end: the dialog is completed
  EXPECT_EQ(cont(3, 1), 2);  // and stays so once the script has run out
  EXPECT_EQ(rt::OpenDialogs(appl)[0].lastMode, 1);
  EXPECT_TRUE(rt::ScriptErrors(appl).empty()) << rt::ScriptErrors(appl)[0];
  EXPECT_FALSE(c.Captured("dialog").empty());
}

TEST_F(Dialogs, BeginAndContinueCodesOfEveryLevel) {
  struct Case {
    long begin, cont, level;
  } cases[] = {{2, 3, 1}, {5, 6, 2}, {8, 9, 3}, {11, 12, 4}, {14, 15, 5}};
  erptest::Script s;
  for (const auto& k : cases) s.Event(10 + k.level).End();
  rt::SetInputScript(appl, s);
  for (const auto& k : cases) {
    EXPECT_EQ(begin(k.begin, "H:X,1#xx##"), k.cont) << k.begin;
    EXPECT_EQ(event, 10 + k.level);
    EXPECT_EQ(cont(k.cont), k.begin) << k.begin;
  }
  EXPECT_EQ(rt::OpenDialogs(appl).size(), 5u);
  // Draw only: answered at once, nothing taken from the script.
  EXPECT_EQ(begin(1, "H:X,1#xx##"), 1);
}

TEST_F(Dialogs, WrongCodesAreErrorsThatSvcMimErrorShows) {
  EXPECT_EQ(begin(4, "H:TEST,1#xx##"), -1);
  EXPECT_EQ(cont(6), -1);  // level 2 is not open
  EXPECT_NE(rt::LastMimError(appl).find("no dialog open at level 2"), std::string::npos);
  SvcMimError(appl);
  auto boxes = c.Captured("box");
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_NE(boxes[0].text.find("no dialog open at level 2"), std::string::npos);
}

TEST_F(Dialogs, EntryFieldFlagOperations) {
  rt::SetInputScript(appl, "event 0\n");
  ASSERT_EQ(begin(2, "H:TEST,1#xx##"), 3);
  long r = 99;
  // op 1 sets; result word = level
  EXPECT_EQ(MimEntryFieldFlag(appl, 1, 1, 1, 1, &r), 1);
  EXPECT_EQ(r, 1);
  EXPECT_EQ(state(1, 1), 1);
  // op 2 with a different flag leaves it; with the same flag or 0 clears it
  EXPECT_EQ(MimEntryFieldFlag(appl, 1, 2, 1, 2, &r), 1);
  EXPECT_EQ(state(1, 1), 1);
  EXPECT_EQ(MimEntryFieldFlag(appl, 1, 2, 1, 1, &r), 1);
  EXPECT_EQ(state(1, 1), 0);
  MimEntryFieldFlag(appl, 1, 1, 1, 2, &r);
  EXPECT_EQ(MimEntryFieldFlag(appl, 1, 2, 1, 0, &r), 1);
  EXPECT_EQ(state(1, 1), 0);
  // query with whatever flag gives the whole state
  long q = -1;
  EXPECT_EQ(MimEntryFieldFlag(appl, 1, 0, 3, 1, &q), 1);
  EXPECT_EQ(q, 1);
  // unknown field (the mask defines its fields) and unknown level: 0, result unchanged
  r = 99;
  EXPECT_EQ(MimEntryFieldFlag(appl, 1, 1, 77, 1, &r), 0);
  EXPECT_EQ(MimEntryFieldFlag(appl, 3, 0, 1, 0, &r), 0);
  EXPECT_EQ(r, 99);
  int ir = 0;
  EXPECT_EQ(MimEntryFieldFlag(appl, 1, 0, 2, 0, &ir), 1);
  EXPECT_EQ(ir, 2);
}

TEST_F(Dialogs, PreparedStatesApplyAtTheNextBeginAndProtectFields) {
  long r = -1;
  EXPECT_EQ(MimPrepareEntryFieldFlag(appl, 2, 1, 1, &r), 2);
  EXPECT_EQ(r, 0);
  rt::SetInputScript(appl, "event 53 1=\"QQ\"\n");
  ASSERT_EQ(begin(5, "H:TEST,2#xx##"), 6);
  EXPECT_EQ(state(2, 1), 1);
  EXPECT_EQ(mask.str().substr(19, 2), "  ");  // refused
  auto errs = c.Captured("script-error");
  ASSERT_EQ(errs.size(), 1u);
  EXPECT_NE(errs[0].text.find("protected"), std::string::npos);
  EXPECT_NE(errs[0].text.find("line 1"), std::string::npos);
  // The preparation was used up.
  MimDestroyDialog(appl, 2);
  rt::SetInputScript(appl, "end\n");
  EXPECT_EQ(begin(5, "H:TEST,2#xx##"), 5);
  EXPECT_EQ(rt::FieldState(appl, 2, 1), 0);
  // A field the open mask does not define cannot be prepared.
  EXPECT_EQ(MimPrepareEntryFieldFlag(appl, 2, 55, 1, &r), 0);
}

TEST_F(Dialogs, BadEntriesAreScriptErrorsNotCrashes) {
  rt::SetInputScript(appl,
                     "enter 99=\"x\"\n"            // no such field in the mask
                     "enter @300.1=\"x\"\n"        // buffer not registered
                     "enter @98=\"long value\"\n"  // beyond the buffer's end
                     "event 1 level 4\n");        // wrong level: still delivered
  ASSERT_EQ(begin(2, "H:TEST,1#xx##"), 3);
  EXPECT_EQ(event, 1);
  EXPECT_EQ(mask.GetLength(), 100);
  EXPECT_EQ(mask.str().substr(97), "lon");
  auto errs = rt::ScriptErrors(appl);
  ASSERT_EQ(errs.size(), 4u);
  EXPECT_NE(errs[0].find("field 99 is not defined"), std::string::npos);
  EXPECT_NE(errs[1].find("buffer 300 is not registered"), std::string::npos);
  EXPECT_NE(errs[2].find("beyond its end"), std::string::npos);
  EXPECT_NE(errs[3].find("level 4"), std::string::npos);
}

// Lengths and positions far beyond the buffer are clipped before anything
// is sized: nothing huge is allocated, nothing escapes the dialog, no sum
// overflows; the part inside the buffer is written, the rest reported.
TEST_F(Dialogs, HugeEntryLengthsAndPositionsAreClippedAndReported) {
  struct Case {
    const char* entry;
    const char* tail;  // the mask's last five characters afterwards
  } cases[] = {
      {"@96:4000000000=abc", "abc  "},                // 3.9 GB for a 100-byte mask
      {"@98:99999999999999=xyz", "  xyz"},            // beyond what can be allocated
      {"@99:9223372036854775807=q", "   q "},          // the largest length
      {"@9223372036854775807=abc", "     "},           // the largest position: a signed sum would overflow
      {"@9223372036854775807:9223372036854775807=a", "     "},
      {"@257.9223372036854775806:3=x", "     "},       // another buffer
  };
  for (const auto& c : cases) {
    mask = SCString(100, ' ');
    rt::SetInputScript(appl, std::string("enter ") + c.entry + "\nevent 1\n");
    size_t before = rt::ScriptErrors(appl).size();
    ASSERT_EQ(begin(2, "H:TEST,1#xx##"), 3) << c.entry;
    EXPECT_EQ(event, 1) << c.entry;
    EXPECT_EQ(mask.GetLength(), 100) << c.entry;
    EXPECT_EQ(work.GetLength(), 10) << c.entry;
    EXPECT_EQ(mask.str().substr(95), c.tail) << c.entry;
    auto errs = rt::ScriptErrors(appl);
    ASSERT_EQ(errs.size(), before + 1) << c.entry;
    EXPECT_NE(errs.back().find("beyond its end"), std::string::npos) << errs.back();
    MimDestroyDialog(appl, 2, 0, 1);
  }
}

TEST_F(Dialogs, FieldCodeOfRecordTypeAndFieldUsesTheDictionary) {
  SCString msg(96, ' ');
  PgiAssociateBUFINDEX(2, msg, appl);
  rt::SetInputScript(appl, "event 0 2002=\"Hallo\"\n");
  ASSERT_EQ(begin(2, "H:NODEF,1#xx##"), 3);
  EXPECT_EQ(field, 2002);
  EXPECT_EQ(msg.str().substr(DDp(2, 2) - 1, 5), "Hallo");
}

TEST_F(Dialogs, ListSelectionAndRowsBeforeAnEvent) {
  GuiScrollAddItem(appl, "TEST_LB", "a|", -1);
  GuiScrollAddItem(appl, "TEST_LB", "b|", -1);
  GuiScrollAddItem(appl, "TEST_LB", "c|", -1);
  rt::SetInputScript(appl, "select TEST_LB 0 2\nrows 2\nevent 12 third 2\nselect TEST_LB none\nrows 0\nevent 11\n");
  EXPECT_EQ(MimScrollMultiSelectAction(appl, 1), 1);  // default: the cursor row
  ASSERT_EQ(begin(2, "H:X,1#xx##"), 3);
  EXPECT_EQ(GuiScrollQueryFirstSelectedItem(appl, "TEST_LB"), 0);
  EXPECT_EQ(GuiScrollQuerySelectedItemCount(appl, "TEST_LB"), 2);
  EXPECT_EQ(MimScrollMultiSelectAction(appl, 1), 2);
  EXPECT_EQ(third, 2);
  ASSERT_EQ(cont(3), 3);
  EXPECT_EQ(GuiScrollQueryFirstSelectedItem(appl, "TEST_LB"), -1);
  EXPECT_EQ(MimScrollMultiSelectAction(appl, 1), 0);
}

TEST_F(Dialogs, MalformedMaskDefinitionMakesBeginFail) {
  c.File("masks/bad.mask", "mask H:BAD,1#xx##\nfield 1 pos 1\nfield 2 pos 3 len 2\n");
  rt::FlushMasks();
  EXPECT_EQ(begin(2, "H:BAD,1#xx##"), -1);
  EXPECT_NE(rt::LastMimError(appl).find("bad.mask:2"), std::string::npos);
  auto errs = c.Captured("mask-error");
  ASSERT_FALSE(errs.empty());
  // The good masks of other files still work.
  rt::SetInputScript(appl, "end\n");
  EXPECT_EQ(begin(2, "H:TEST,1#xx##"), 2);
}

TEST(MaskParse, Errors) {
  struct Case {
    const char* text;
    const char* expect;
  } cases[] = {
      {"mask\n", "exactly one help id"},
      {"field 1 pos 1 len 1\n", "before the first"},
      {"mask H:A,1#xx##\nfield x\n", "needs a field number"},
      {"mask H:A,1#xx##\nfield 1 pos 1 len 0\n", "positive"},
      {"mask H:A,1#xx##\nfield 1 pos 1 len 2 rt 6 field 3\n", "either pos/len"},
      {"mask H:A,1#xx##\nfield 1 flag 1\n", "needs pos/len"},
      {"mask H:A,1#xx##\nfield 1 field 3\n", "record type"},
      {"mask H:A,1#xx##\nfield 1 pos 1 len 1 flag 3\n", "0, 1 or 2"},
      {"mask H:A,1#xx##\nfield 1 pos 1 len 1\nfield 1 pos 2 len 1\n", "twice"},
      {"mask H:A,1#xx##\nfield 1 pos one len 1\n", "needs a number"},
      {"mask H:A,1#xx##\nfield 1 size 1\n", "unknown word"},
      {"mask H:A,1#xx##\nwhat\n", "unknown line"},
  };
  for (const auto& k : cases) {
    std::vector<std::string> errors;
    rt::ParseMasks(k.text, "m.mask", &errors);
    ASSERT_EQ(errors.size(), 1u) << k.text;
    EXPECT_NE(errors[0].find(k.expect), std::string::npos) << errors[0];
  }
  std::vector<std::string> errors;
  auto ms = rt::ParseMasks("mask H:A,1#xx##\nfield 7 buffer 1041 field 3 name X\n", "m.mask", &errors);
  EXPECT_TRUE(errors.empty());
  ASSERT_EQ(ms.size(), 1u);
  EXPECT_EQ(ms[0].fields.at(7).rt, 41);
  EXPECT_EQ(ms[0].fields.at(7).rtField, 3);
  EXPECT_EQ(ms[0].fields.at(7).control, "X");
  EXPECT_EQ(rt::NormalizeHelpId(" h:slsdoc  ,1#xx##rest"), "H:SLSDOC,1#XX##");
}

TEST_F(Dialogs, AScriptThatRunsOutStopsADialogThatKeepsAsking) {
  ASSERT_EQ(begin(2, "H:X,1#xx##"), 2);
  EXPECT_THROW(
      {
        for (int i = 0; i < 2000; ++i) cont(3);
      },
      rt::RuntimeEscape);
  EXPECT_FALSE(c.Captured("script-error").empty());
}

TEST_F(Dialogs, ActiveFrameAndHideState) {
  long frame = -1;
  MimQueryActiveFrame(appl, &frame);
  EXPECT_EQ(frame, 0);
  rt::SetInputScript(appl, "event 1\nevent 2\n");
  begin(2, "H:TEST,1#xx##");
  begin(5, "H:TEST,2#xx##");
  MimQueryActiveFrame(appl, frame);
  ASSERT_NE(frame, 0);
  GwCore* obj = GuiFrameQueryFrameObject(frame);
  ASSERT_NE(obj, nullptr);
  EXPECT_STREQ(obj->id(), "H:TEST,2#xx##");
  MimSetHideState(appl, 1, 1);
  EXPECT_EQ(rt::HideState(appl, 1), 1);
  MimDestroyDialog(appl, 2, 0, 1);
  EXPECT_EQ(GuiFrameQueryFrameObject(frame), nullptr);
}
