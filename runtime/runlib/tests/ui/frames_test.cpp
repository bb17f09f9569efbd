// Frame programs without a screen: frame descriptions, the create callback
// run by the start calls, and the script's frame steps handed to the
// program's callbacks until the application frame is closed.
#include "runlib/frames.h"

#include <gtest/gtest.h>

#include "erptest/company.h"
#include "runlib/gui.h"
#include "runlib/pgi.h"
#include "runlib/script.h"

namespace {

// What the callbacks of the little frame program below saw.
struct Seen {
  std::vector<std::string> calls;
  SCString mask = SCString(40, ' ');
  long appl = 0;
  bool released = false;
  long createAnswer = 1;
};
Seen* gSeen = nullptr;

long fieldOf(GwCore* obj) {
  void* rec = nullptr;
  if (GuiObjQueryScanData(obj, "MimCheck", &rec) != 0 || !rec) return 0;
  return *static_cast<long*>(rec);
}

int cbCreate(GwCore* obj, GwEvent*, const GwUD&) {
  gSeen->calls.push_back(std::string("create ") + obj->id());
  long frame = 0;
  GuiObjQueryFrame(obj, frame);
  GuiFrameSetData(frame, gSeen, [](void* p) { static_cast<Seen*>(p)->released = true; });
  return static_cast<int>(gSeen->createAnswer);
}
int cbShow(GwCore* obj, GwEvent*, const GwUD&) {
  gSeen->calls.push_back(std::string("show ") + obj->id());
  return 1;
}
int cbPageCreate(GwCore* obj, GwEvent*, const GwUD&) {
  gSeen->calls.push_back(std::string("page ") + obj->id());
  return 1;
}
int cbCheck(GwCore* obj, GwEvent*, const GwUD&) {
  gSeen->calls.push_back("check " + std::to_string(fieldOf(obj)) + " [" + gSeen->mask.str().substr(0, 12) + "]");
  return 1;
}
int cbAction(GwCore* obj, GwEvent*, const GwUD& ud) {
  GwCore* focus = nullptr;
  long frame = 0;
  GuiObjQueryFrame(obj, frame);
  GuiFrameQueryFocusObject(frame, focus);
  gSeen->calls.push_back("action " + ud.text().str() + " focus " + std::to_string(focus ? fieldOf(focus) : 0));
  return 1;
}
int cbClose(GwCore* obj, GwEvent*, const GwUD&) {
  gSeen->calls.push_back("close");
  GuiObjTriggerAction(obj, 1);  // action 1 closes the application frame
  return 1;
}

const GuiNamedCallback kCallbacks[] = {{"TfCreate", cbCreate}, {"TfShow", cbShow},   {"TfPage", cbPageCreate},
                                       {"TfCheck", cbCheck},   {"TfAction", cbAction}, {"TfClose", cbClose},
                                       {nullptr, nullptr}};

const char* kDescription =
    "# a frame program with one page\n"
    "frame TF_APPL resource TF create TfCreate show TfShow close TfClose\n"
    "frame TF_1 resource TF create TfPage check TfCheck action TfAction\n"
    "field TF_1_A 1 pos 1 len 4\n"
    "field TF_1_B 2 pos 5 len 8\n"
    "list TF_1_LIST\n"
    "button TF_1_OK action 109\n";

class Frames : public ::testing::Test {
 protected:
  void SetUp() override {
    c.File("masks/tf.frames", kDescription);
    appl = c.App("TF");
    seen.appl = appl;
    gSeen = &seen;
    ASSERT_EQ(GuiRegisterPrivateCBs(kCallbacks, appl), 0);
    PgiAssociateBUFINDEX(255, seen.mask, appl);
  }
  void TearDown() override { gSeen = nullptr; }
  long startAll() {
    long app = 0, page = 0;
    EXPECT_EQ(GuiStartAppl("TF", "TF_APPL", appl, &app, 1), 0);
    EXPECT_EQ(GuiStartFrame("TF", "TF_1", app, appl, &page, 4), 0);
    return app;
  }
  erptest::TestCompany c;
  Seen seen;
  long appl = 0;
};

}  // namespace

TEST_F(Frames, DescriptionsParseAndReportBadLines) {
  std::vector<std::string> errors;
  auto ds = rt::ParseFrameDescriptions(std::string(kDescription) +
                                           "wheel TF_1_W\n"
                                           "field TF_1_C 3 pos 20 len 2\n"
                                           "frame X_1 resource X colour red\n"
                                           "field X_1_F 3 pos 1 len 2\n"
                                           "field TF_1_D 4 pos 1\n",
                                       "t.frames", &errors);
  ASSERT_EQ(ds.size(), 2u);  // the frame with a bad setting is left out
  EXPECT_EQ(ds[1].name, "TF_1");
  ASSERT_EQ(ds[1].controls.size(), 5u);
  EXPECT_EQ(ds[1].controls[1].field, 2);
  EXPECT_EQ(ds[1].controls[1].pos, 5);
  EXPECT_EQ(ds[1].controls[3].action, "109");
  EXPECT_EQ(ds[1].controls[4].name, "TF_1_C");
  EXPECT_EQ(errors, (std::vector<std::string>{"t.frames:8: unknown line \"wheel\"",
                                              "t.frames:10: unknown frame setting \"colour\"",
                                              "t.frames:11: control line without a frame",
                                              "t.frames:12: control line without a frame"}));
}

TEST_F(Frames, StartRunsTheCreateCallbackAndGivesControlsTheirFields) {
  long app = startAll();
  EXPECT_EQ(seen.calls, (std::vector<std::string>{"create TF_APPL", "page TF_1"}));
  EXPECT_TRUE(rt::IsFrameProgram(appl));
  GwCore* b = rt::FindControl(appl, "TF_1_B");
  ASSERT_NE(b, nullptr);
  EXPECT_EQ(fieldOf(b), 2);
  EXPECT_EQ(fieldOf(rt::FindControl(appl, "TF_1_OK")), 0);  // buttons are no fields
  long frame = 0;
  GuiObjQueryFrame(b, frame);
  SCString name;
  GuiFrameQueryName(frame, name);
  EXPECT_EQ(name, "TF_1");
  (void)app;

  // A create callback answering 0 fails the start and leaves no frame.
  seen.createAnswer = 0;
  long other = 0;
  EXPECT_EQ(GuiStartAppl("TF", "TF_APPL", appl, &other, 1), 1);
  EXPECT_EQ(rt::FrameObject(other), nullptr);
}

TEST_F(Frames, ScriptStepsReachTheCallbacksAndTheEndClosesTheApplication) {
  startAll();
  GuiScrollAddItem(appl, "TF_1_LIST", "a|", -1);
  GuiScrollAddItem(appl, "TF_1_LIST", "b|", -1);
  rt::SetInputScript(appl,
                     "type TF_1_A 12345\n"   // cut to the field's four characters
                     "type TF_1_B \"x y\"\n"
                     "leave TF_1_B\n"
                     "select TF_1_LIST 1\n"
                     "press TF_1_OK\n"
                     "action F3.6\n"
                     "event 53\n");        // no step of a frame program: reported, skipped
  rt::RunFrameProgram(appl);
  EXPECT_EQ(seen.mask.str().substr(0, 12), "1234x y     ");
  EXPECT_EQ(seen.calls, (std::vector<std::string>{"create TF_APPL", "page TF_1", "show TF_APPL",
                                                  "check 2 [1234x y     ]", "action 109 focus 2",
                                                  "action F3.6 focus 2", "close"}));
  EXPECT_EQ(GuiScrollQueryFirstSelectedItem(appl, "TF_1_LIST"), 1);
  EXPECT_TRUE(seen.released);  // the application frame was closed: its data released
  EXPECT_FALSE(rt::IsFrameProgram(appl));
  auto errors = rt::ScriptErrors(appl);
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_NE(errors[0].find("\"event\" is no step of a frame program"), std::string::npos);
  bool traced = false;
  for (const auto& e : c.Captured("frame")) traced |= e.text == "leave TF_1_B (field 2) -> 1";
  EXPECT_TRUE(traced);
}

TEST_F(Frames, BadStepsAreReportedAndAnExplicitCloseEndsTheRun) {
  startAll();
  rt::SetInputScript(appl,
                     "type TF_1_NONE 1\n"
                     "press TF_1_A\n"  // a field, no button
                     "close\n"
                     "type TF_1_A 9\n");  // after the close: never taken
  rt::RunFrameProgram(appl);
  EXPECT_EQ(seen.calls.back(), "close");
  EXPECT_EQ(seen.mask.str().substr(0, 4), "    ");
  EXPECT_EQ(rt::ScriptErrors(appl).size(), 2u);
  EXPECT_EQ(rt::ScriptOf(appl).Unused().size(), 1u);
}
