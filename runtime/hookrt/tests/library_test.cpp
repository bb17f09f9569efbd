// The script-function library a company's settings name ([KYR]
// FUNKTIONSBIBLIOTHEK): the default when the key is missing, another library
// by name, none when the value is empty, and none when the named library
// cannot be loaded. Two stand-in libraries register themselves under their
// names; each offers Herkunft(L), which returns the library's own number.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>

#include "erptest/company.h"
#include "hookrt/classes.h"
#include "hookrt/library.h"
#include "runlib/appl.h"

namespace {

_REFFUNCTION HerkunftRow() {
  _REFFUNCTION f;
  std::memset(&f, 0, sizeof f);
  std::strncpy(f.szName, "Herkunft", sizeof f.szName);
  f.ulId = 1;
  f.lReserved = -1;
  f.ulParamCount = 1;
  f.aParam[0].ulType = REFTYPE_LONG;
  return f;
}

// A library whose function 1 answers `number`.
template <long number>
struct StandIn {
  static long Dispatch(long id, unsigned long, HookRtInstance*, HookRtDataMWI*, long*, double*, SCString*) {
    return id == 1 ? number : 2;
  }
  static long QueryInterface(_REFFUNCTION** table, unsigned long* count, HookRtDispatchFn* dispatch) {
    static _REFFUNCTION rows[1] = {HerkunftRow()};
    if (!table || !count || !dispatch) return 0;
    *table = rows;
    *count = 1;
    *dispatch = &Dispatch;
    return 1;
  }
};
constexpr long kDefaultNumber = 7;
constexpr long kCustomerNumber = 42;

class LibraryChoiceTest : public ::testing::Test {
 protected:
  void SetUp() override {
    hookrt::RegisterFunctionLibrary(hookrt::kDefaultFunctionLibrary, &StandIn<kDefaultNumber>::QueryInterface);
    hookrt::RegisterFunctionLibrary("KUNDEFN", &StandIn<kCustomerNumber>::QueryInterface);
  }
  void TearDown() override {
    hookrt::RegisterFunctionLibrary(hookrt::kDefaultFunctionLibrary, nullptr);
    hookrt::RegisterFunctionLibrary("KUNDEFN", nullptr);
  }

  // Runs "return Herkunft(0)" in a company whose [KYR] section holds kyrLines.
  long RunIn(const std::string& kyrLines) {
    erptest::TestCompany tc;
    tc.Ini("ERP.INI", "[KYR]\nPATH=kyr\\\n" + kyrLines);
    tc.File("kyr/HERKUNFT.KYR", "return Herkunft(0)\n");
    long appl = tc.App("TEST");
    rt::ApplScope scope(appl);
    HookRtInstance inst;
    inst.SetApplHandle(appl);
    HookRtDataMWI data;
    return inst.Run(SCString("kyr\\HERKUNFT.KYR"), data, 1);
  }
};

TEST_F(LibraryChoiceTest, TheCompanysSettingNamesTheLibraryScriptsCall) {
  struct Case {
    const char* kyrLines;
    long result;
  } cases[] = {
      {"", kDefaultNumber},                                        // key missing: HOOKFN
      {"FUNKTIONSBIBLIOTHEK=KUNDEFN\n", kCustomerNumber},          // another library
      {"FUNKTIONSBIBLIOTHEK= kundefn \n", kCustomerNumber},        // names compare like module names
      {"FUNKTIONSBIBLIOTHEK=HOOKFN\n", kDefaultNumber},            // the default, named
      {"FUNKTIONSBIBLIOTHEK=\n", RCKYR_FunctionUnknown},           // none
      {"FUNKTIONSBIBLIOTHEK=GIBTSNICHT\n", RCKYR_FunctionUnknown},  // cannot be loaded: none
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.kyrLines);
    EXPECT_EQ(RunIn(c.kyrLines), c.result);
  }
}

TEST_F(LibraryChoiceTest, ADroppedRegistrationIsNoLongerCalled) {
  hookrt::RegisterFunctionLibrary("KUNDEFN", nullptr);
  EXPECT_EQ(RunIn("FUNKTIONSBIBLIOTHEK=KUNDEFN\n"), RCKYR_FunctionUnknown);
}

}  // namespace
