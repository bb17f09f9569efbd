// The header part of the script-hook classes: error texts, error record,
// data object flags, sub-class answers and string numbering.
#include <gtest/gtest.h>

#include "hookrt/classes.h"

TEST(HookRtErrorTest, GetErrorStringNamesEveryCode) {
  struct Case {
    long rc;
    const char* text;
  } cases[] = {
      {0, "RCKYR_Ok: 0"},
      {-1, "RCKYR_Memory: -1"},
      {-2, "RCKYR_ArgPointer: -2"},
      {-3, "RCKYR_DispatchArgPointer: -3"},
      {-4, "RCKYR_ErrorIS:  -4"},
      {-5, "RCKYR_ErrorKS: -5"},
      {-100, "RCKYR_BufNotFound: -100"},
      {-101, "RCKYR_SelectLookup: -101"},
      {-102, "RCKYR_TableUndefined: -102"},
      {-103, "RCKYR_NoBufferName: -103"},
      {-200, "RCKYR_ErrorObjectPointer: -200"},
      {-201, "RCKYR_BufferNotAssociated: -201"},
      {-202, "RCKYR_ErrorOnBufferAccess: -202"},
      {-203, "RCKYR_AccessInfo: -203"},
      {-204, "RCKYR_RecordNotAccessable: -204"},
      {-205, "RCKYR_RecordNotLocked: -205"},
      {-206, "RCKYR_DD: -206"},
      {-207, "RCKYR_ErrorFormatValue: -207"},
      {-208, "RCKYR_DbsCallFailed: -208"},
      {-300, "RCKYR_RTE_LongDivByZero: -300"},
      {-301, "RCKYR_RTE_DoubleDivByZero: -301"},
      {-302, "RCKYR_RTE_IfStatement: -302"},
      {-303, "RCKYR_RTE_IfOperandTypes: -303"},
      {-304, "RCKYR_RTE_InstanceObjectPointer: -304"},
      {-305, "RCKYR_RTE_CurrentLine: -305"},
      {-306, "RCKYR_RTE_InvalidIfStatementEntry: -306"},
      {-307, "RCKYR_RTE_IsNotPrecompiled: -307"},
      {-400, "RCKYR_VariableAlreadyExists: -400"},
      {-401, "RCKYR_VariableInvalid: -401"},
      {-402, "RCKYR_VariableAdm: -402"},
      {-403, "RCKYR_StringVariableWithoutData: -403"},
      {-404, "RCKYR_LabelNotFound: -404"},
      {-405, "RCKYR_LabelAlreadyExists: -405"},
      {-406, "RCKYR_FunctionSyntax: -406"},
      {-407, "RCKYR_BadStringArgument: -407"},
      {-408, "RCKYR_VariableNotFound: -408"},
      {-409, "RCKYR_FunctionUnknown: -409"},
      {-410, "RCKYR_ModuleNotLoaded: -410"},
      {-411, "RCKYR_InterfaceNotFound: -411"},
      {-412, "RCKYR_InterfaceNotLoadable: -412"},
      {-413, "RCKYR_OpenScript: -413"},
      {-414, "RCKYR_ReadScript: -414"},
      {-415, "RCKYR_IfStatementSyntax: -415"},
      {-416, "RCKYR_StringValueNotEnclosed: -416"},
      {-417, "RCKYR_ErrorRunSubScript: -417"},
      {-500, "RCKYR_FileNotOpened: -500"},
      {-501, "RCKYR_BadFileHandle: -501"},
      {-502, "RCKYR_FileHandleInvalid: -502"},
      {-503, "RCKYR_WriteToFile: -503"},
      {-600, "RCKYR_PrepareDBSClient: -600"},
      {7, "Error is not defined yet: 7"},
      {-6, "Error is not defined yet: -6"},
      {-418, "Error is not defined yet: -418"},
  };
  for (const auto& c : cases) EXPECT_EQ(HookRtError::GetErrorString(c.rc).str(), c.text) << c.rc;
}

TEST(HookRtErrorTest, OneSharedTextOverwrittenByEachCall) {
  SCString& a = HookRtError::GetErrorString(-413);
  SCString& b = HookRtError::GetErrorString(-100);
  EXPECT_EQ(&a, &b);
  EXPECT_EQ(a.str(), "RCKYR_BufNotFound: -100");
}

TEST(HookRtErrorTest, ElementsAndParameters) {
  HookRtError e;
  EXPECT_EQ(e.QueryErrElement(0), nullptr);
  e.AddElement("HookRt", "RunScript", -305, "kaputt");
  ASSERT_NE(e.QueryErrElement(0), nullptr);
  EXPECT_EQ(e.QueryErrElement(0)->QueryRc(), -305);
  EXPECT_EQ(e.QueryErrElement(e.QueryNumErrElements()), nullptr);

  e.SetEnvPar("a", "b", "c");
  e.SetEnvPar("x", nullptr, "z");
  EXPECT_EQ(e.QueryEnvPar(1).str(), "x");
  EXPECT_EQ(e.QueryEnvPar(2).str(), "b");
  EXPECT_EQ(e.QueryEnvPar(3).str(), "z");
  e.SetParameter("p1", "p2");
  e.SetParameter("q1");
  EXPECT_EQ(e.QueryParameter(1).str(), "q1");
  EXPECT_EQ(e.QueryParameter(2).str(), "p2");

  // Copies share the element list; Clear starts a fresh one.
  HookRtError copy = e;
  EXPECT_EQ(copy.QueryErrElement(0), e.QueryErrElement(0));
  e.Clear();
  EXPECT_EQ(e.QueryNumErrElements(), 0);
  EXPECT_EQ(copy.QueryNumErrElements(), 1);
  SCString t;
  EXPECT_NE(e.QueryMsgText(t, 0), 0);
}

TEST(HookRtDataTest, FlagsAndSubClasses) {
  HookRtDataMWI d;
  d.SetFlag(0x2);
  EXPECT_EQ(d.TstFlag(0x3), 0x2u);
  d.ClrFlag(0x2);
  EXPECT_EQ(d.TstFlag(0x3), 0u);

  for (unsigned long t : {0ul, 2ul}) EXPECT_TRUE(d.QueryIsSubClass(t)) << t;
  for (unsigned long t : {1ul, 3ul, 4ul}) EXPECT_FALSE(d.QueryIsSubClass(t)) << t;
  EXPECT_EQ(d.QueryKyrDataType(), 2u);

  HookRtData base;
  EXPECT_TRUE(base.QueryIsSubClass(0));
  EXPECT_FALSE(base.QueryIsSubClass(2));
  EXPECT_EQ(base.QueryKyrDataType(), 0u);
}

TEST(HookRtDataTest, ConstructorValuesAndNames) {
  HookRtDataMWI d;
  EXPECT_EQ(d.DataVersion, 7201u);
  EXPECT_EQ(d.MeldungFlag, 0);
  EXPECT_EQ(d.Satzliste, nullptr);
  for (int i = 0; i < 27; ++i) EXPECT_EQ(d.SlLong[i], i == 9 ? 1 : 0) << i;
  EXPECT_TRUE(d.TextA[38].IsEmpty());

  // One slot, several names.
  d.messageSwitch() = 1;
  EXPECT_EQ(d.MeldungsSchalter(), 1);
  d.Charge() = "C1";
  EXPECT_EQ(d.TextB[5].str(), "C1");
  EXPECT_EQ(d.C(5).str(), "C1");
  d.BuchPreis() = 2.5;
  EXPECT_EQ(d.Einkaufspreis(), 2.5);
  d.Standort() = "S";
  EXPECT_EQ(d.ExtraString(3).str(), "S");

  // Strings 1..75 in layout order.
  EXPECT_EQ(d.StringNr(1), &d.TextA[0]);
  EXPECT_EQ(d.StringNr(45), &d.TextB[5]);
  EXPECT_EQ(d.StringNr(49), &d.TextB[9]);
  EXPECT_EQ(d.StringNr(63), &d.ArtText);
  EXPECT_EQ(d.StringNr(64), &d.SchlussText);
  EXPECT_EQ(d.StringNr(68), &d.TextE[0]);
  EXPECT_EQ(d.StringNr(73), &d.TextC[3]);
  EXPECT_EQ(d.StringNr(74), &d.TextD[0]);
  EXPECT_EQ(d.StringNr(76), nullptr);
  EXPECT_EQ(d.StringNr(0), nullptr);

  // Copies carry every member; the private pointer is shared.
  int x = 0;
  d.SetPrivate(&x);
  d.NumA[3] = 4.5;
  HookRtDataMWI c = d;
  EXPECT_EQ(c.QueryPrivate(), &x);
  EXPECT_EQ(c.NumA[3], 4.5);
  EXPECT_EQ(c.TextB[5].str(), "C1");
}
