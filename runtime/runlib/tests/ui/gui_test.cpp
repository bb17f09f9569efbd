// GUI objects without windows: list controls, controls, frames, queued
// actions and private callbacks; registered buffers.
#include "runlib/gui.h"

#include <gtest/gtest.h>

#include "erptest/company.h"
#include "runlib/pgi.h"
#include "runlib/script.h"

namespace {

class Gui : public ::testing::Test {
 protected:
  void SetUp() override { appl = c.App("TEST"); }
  std::vector<std::string> rows(const char* list) {
    std::vector<std::string> out;
    for (long i = 0; i < GuiScrollQueryItemCount(appl, list); ++i) {
      SCString t;
      GuiScrollQueryItem(appl, list, t, i, -1);
      out.push_back(t.str());
    }
    return out;
  }
  erptest::TestCompany c;
  long appl = 0;
};

}  // namespace

TEST_F(Gui, ListControlRows) {
  const char* L = "TEST_1_LB";
  EXPECT_EQ(GuiScrollAddItem(appl, L, "a|1|", -1), 0);
  EXPECT_EQ(GuiScrollAddItem(appl, L, "c|3|", -1), 0);
  EXPECT_EQ(GuiScrollAddItem(appl, L, "b|2|", 1), 0);   // insert before row 1
  EXPECT_EQ(GuiScrollAddItem(appl, L, "x|", 9), 2);     // beyond the end
  EXPECT_EQ(rows(L), (std::vector<std::string>{"a|1|", "b|2|", "c|3|"}));
  SCString t;
  EXPECT_EQ(GuiScrollQueryItem(appl, L, t, 2, 1), 0);
  EXPECT_EQ(t, "3");
  EXPECT_EQ(GuiScrollQueryItem(appl, L, t, 2, 5), 2);
  EXPECT_EQ(t, "");
  EXPECT_EQ(GuiScrollQueryItem(appl, L, t, 3, -1), 2);
  EXPECT_EQ(GuiScrollSetItem(appl, L, "B", 1, 0), 0);   // one column
  EXPECT_EQ(GuiScrollSetItem(appl, L, "x|y|z|", 0, -1), 0);
  EXPECT_EQ(GuiScrollSetItem(appl, L, "q", 7, -1), 2);
  EXPECT_EQ(rows(L), (std::vector<std::string>{"x|y|z|", "B|2|", "c|3|"}));
  EXPECT_EQ(GuiScrollQueryItemPos(appl, L, "c", 0), 2);
  EXPECT_EQ(GuiScrollQueryItemPos(appl, L, "nope", -1), -1);

  // Selection marks move with their rows.
  EXPECT_EQ(GuiScrollQueryFirstSelectedItem(appl, L), -1);
  GuiScrollSelectItem(appl, L, 2);
  GuiScrollSelectItem(appl, L, 1);
  EXPECT_EQ(GuiScrollSelectItem(appl, L, 5), 2);
  long n = 0;
  GuiScrollQuerySelectedItemCount(appl, L, n);
  EXPECT_EQ(n, 2);
  GuiScrollDeleteItem(appl, L, 0);
  EXPECT_EQ(GuiScrollQueryFirstSelectedItem(appl, L), 0);
  GuiScrollAddItem(appl, L, "new|", 0);
  long first = -5;
  GuiScrollQueryFirstSelectedItem(appl, L, first);
  EXPECT_EQ(first, 1);
  GuiScrollDeselectItem(appl, L, 1);
  EXPECT_EQ(GuiScrollQuerySelectedItemCount(appl, L), 1);
  GuiScrollDeselectAllItems(appl, L);
  EXPECT_EQ(GuiScrollQuerySelectedItemCount(appl, L), 0);

  GuiScrollSetTitle(appl, L, "Teil|Menge|", 2, nullptr, 0);
  GuiScrollSetSorting(appl, L, 1, -1, 0);
  EXPECT_EQ(GuiScrollSetFirstVisibleItem(appl, L, 2), 0);
  EXPECT_EQ(GuiScrollQueryFirstVisibleItem(appl, L), 2);
  GwCore* list = rt::FindControl(appl, L);
  ASSERT_NE(list, nullptr);
  EXPECT_EQ(list->title, "Teil|Menge|");
  EXPECT_EQ(list->sortType, 1);
  GuiScrollDeleteAllItems(appl, L);
  EXPECT_EQ(GuiScrollQueryItemCount(appl, L), 0);
  EXPECT_EQ(GuiScrollQueryFirstVisibleItem(appl, L), 0);
  // An empty name is no control.
  EXPECT_NE(GuiScrollAddItem(appl, "", "x", -1), 0);
}

TEST_F(Gui, ControlsByName) {
  EXPECT_EQ(GuiControlSetText(appl, "TEST_1_F5", "Hallo"), 0);
  SCString t;
  GuiControlQueryText(appl, "TEST_1_F5", t);
  EXPECT_EQ(t, "Hallo");
  GuiControlDisable(appl, "TEST_1", "PB_OKAY");
  EXPECT_FALSE(rt::FindControl(appl, "PB_OKAY")->enabled);
  GuiControlEnable(appl, "PB_OKAY");
  EXPECT_TRUE(rt::FindControl(appl, "PB_OKAY")->enabled);
  GuiControlSetColor(appl, "TEST_1_F96", "Default", "red");
  EXPECT_EQ(rt::FindControl(appl, "TEST_1_F96")->color2, "red");
  GuiControlSetFocus(appl, "TEST_1_F5", 1, 1);
  long focus = 0;
  GuiApplQueryFocusFrame(appl, &focus);
  GwCore* obj = nullptr;
  EXPECT_EQ(GuiFrameQueryFocusObject(focus, &obj), 0);
  EXPECT_EQ(obj, rt::FindControl(appl, "TEST_1_F5"));
  GuiApplSetRollPrefix(appl, "RA");
  EXPECT_EQ(rt::RollPrefix(appl), "RA");
}

namespace {
int gReleased = 0;
void release(void* p) {
  ++gReleased;
  delete static_cast<int*>(p);
}
int gCallbackArg = -1;
int namedCallback(GwCore*, GwEvent*, const GwUD& ud) {
  gCallbackArg = static_cast<int>(ud.integer());
  return 1;
}
long gAction = 0;
long actionHandler(GwCore*, long action, void*) {
  gAction = action;
  return 0;
}
}  // namespace

TEST_F(Gui, FramesDataAndChildren) {
  long f = 0;
  ASSERT_EQ(GuiStartFrame("PLNRUN.CGW", "PLNRUN_PROTOKOLL", 0, appl, &f, 0), 0);
  ASSERT_NE(f, 0);
  long found = 0;
  EXPECT_EQ(GuiNameQueryFrame("PLNRUN", "PROTOKOLL", &found, appl), 0);
  EXPECT_EQ(found, f);
  EXPECT_EQ(GuiNameQueryFrame("PLNRUN", "NONE", &found, appl), 1);
  GwCore* obj = nullptr;
  ASSERT_EQ(GuiFrameQueryFrameObject(f, &obj), 0);
  EXPECT_EQ(GuiObjQueryApplHandle(obj), appl);
  // A child found by name is the application's control of that name.
  GwCore* child = GuiFrameFindChild(f, "PROT_LIST", 0);
  ASSERT_NE(child, nullptr);
  EXPECT_EQ(child->frame(), obj);
  GuiObjAddItem(child, "Zeile 1", -1);
  EXPECT_EQ(GuiScrollQueryItemCount(appl, "PROT_LIST"), 1);
  long of = 0;
  EXPECT_EQ(GuiObjQueryFrame(child, &of), 0);
  EXPECT_EQ(of, f);
  GuiFrameSetHintText(f, "Lauf 3 von 9");
  EXPECT_EQ(obj->hint, "Lauf 3 von 9");
  // Frame data is released when the frame closes.
  gReleased = 0;
  EXPECT_EQ(GuiFrameSetData(f, new int(5), release), 0);
  EXPECT_EQ(*static_cast<int*>(GuiFrameQueryData(f)), 5);
  EXPECT_EQ(GuiCloseFrame(f, 0), 0);
  EXPECT_EQ(gReleased, 1);
  EXPECT_EQ(GuiCloseFrame(f, 0), 1);
  EXPECT_EQ(GuiFrameQueryFrameObject(f), nullptr);
  EXPECT_EQ(GuiFrameFindChild(f, "PROT_LIST"), nullptr);
  // The application frame exists on demand.
  long af = 0;
  EXPECT_EQ(GuiApplQueryFrame(appl, &af), 0);
  EXPECT_NE(af, 0);
  EXPECT_EQ(GuiApplQueryFrame(appl), af);
}

TEST_F(Gui, ModalFrameEndCodeComesFromTheScript) {
  rt::SetInputScript(appl, "modal 888\n");
  long code = -1;
  EXPECT_EQ(GuiModalFrame("SYSTEM", "QUERY_EXTENSION", 0, appl, &code, 0, -1, 0), 0);
  EXPECT_EQ(code, 888);
  EXPECT_EQ(GuiModalFrame("PURORD", "PURORD_9", 0, appl, &code, 0, appl, 0), 0);
  EXPECT_EQ(code, 0);  // no step left
  auto frames = c.Captured("frame");
  ASSERT_GE(frames.size(), 2u);
}

TEST_F(Gui, QueuedActionsRunAtTheNextYieldPoint) {
  static const GuiNamedCallback table[] = {{"CBpTestAfter", namedCallback}, {nullptr, nullptr}};
  ASSERT_EQ(GuiRegisterPrivateCBs(table, appl), 0);
  EXPECT_EQ(GuiFindPrivateCallback("CBpTestAfter", appl), &namedCallback);
  EXPECT_EQ(GuiFindPrivateCallback("CBpOther", appl), nullptr);
  ASSERT_EQ(GuiRegisterPrivateActionHandler(actionHandler, appl), 0);
  long f = 0;
  GuiStartFrame("X", "X_1", 0, appl, &f, 0);
  GwCore* obj = GuiFrameQueryFrameObject(f);
  gCallbackArg = -1;
  gAction = 0;
  {
    rt::ApplScope scope(appl);
    auto* call = new GuiPostedCall{"CBpTestAfter", 42, ""};
    GuiObjTriggerAction(nullptr, 18, call);
  }
  GuiObjTriggerAction(obj, 3001, nullptr);
  GuiObjTriggerAction(obj, 1, nullptr);
  EXPECT_EQ(gCallbackArg, -1);  // nothing ran yet
  EXPECT_NE(GuiFrameQueryFrameObject(f), nullptr);
  obj->process_pending_events();
  EXPECT_EQ(gCallbackArg, 42);
  EXPECT_EQ(gAction, 3001);
  EXPECT_EQ(GuiFrameQueryFrameObject(f), nullptr);  // action 1 closed the frame
}

TEST_F(Gui, RegisteredBuffers) {
  SCString buf(10, '.');
  EXPECT_EQ(PgiAssociateBUFINDEX(1006, buf, appl), 0);
  SCString t;
  EXPECT_EQ(PgiQueryAreaBUFINDEX(1006, 9, 4, t, appl), 0);
  EXPECT_EQ(t, "..  ");  // beyond the end reads blanks
  EXPECT_EQ(PgiSetAreaBUFINDEX(1006, 3, 3, "AB", appl), 0);
  EXPECT_EQ(buf, "..AB .....");  // blank-padded to the area
  EXPECT_EQ(PgiSetAreaBUFINDEX(1006, 9, 4, "WXYZ", appl), 2);
  EXPECT_EQ(buf, "..AB ...WX");  // the part inside is written, the length kept
  EXPECT_EQ(PgiQueryAreaBUFINDEX(1006, 0, 1, t, appl), 2);
  // Every use sees the string's current content.
  buf = "0123456789";
  PgiQueryAreaBUFINDEX(1006, 2, 3, t, appl);
  EXPECT_EQ(t, "123");
  EXPECT_EQ(rt::FindBuffer(appl, 1006), &buf);
  EXPECT_EQ(PgiReleaseBUFINDEX(1006, appl), 0);
  EXPECT_EQ(PgiReleaseBUFINDEX(1006, appl), 1);
  EXPECT_EQ(PgiQueryAreaBUFINDEX(1006, 1, 1, t, appl), 1);
  EXPECT_EQ(PgiAssociateBUFINDEX(1, buf, 999999), 3);
}
