// Running real ".KYR" scripts (Lua) in a test company: data object, record
// buffers, registered functions, failures with their texts, the sandbox and
// the speed of a run. The hook run of the modules is tested beside it
// (common/hooks/tests).
#include <gtest/gtest.h>

#include <chrono>
#include <cstring>
#include <filesystem>
#include <fstream>

#include "erptest/company.h"
#include "hookrt/classes.h"
#include "hookrt/library.h"
#include "runlib/appl.h"
#include "runlib/dbs.h"
#include "runlib/dd.h"
#include "runlib/globals.h"
#include "runlib/ini.h"
#include "runlib/pgi.h"

namespace {

// A table of one function with a by-reference text, a by-reference long, and
// an optional double and an optional text.
_REFFUNCTION MakeRow(const char* name, uint32_t id, std::initializer_list<uint32_t> types, uint32_t flags = 0) {
  _REFFUNCTION f;
  std::memset(&f, 0, sizeof f);
  std::strncpy(f.szName, name, sizeof f.szName);
  f.ulId = id;
  f.ulFlags = flags;
  f.lReserved = -1;
  f.ulParamCount = static_cast<uint32_t>(types.size());
  int i = 0;
  for (uint32_t t : types) f.aParam[i++].ulType = t;
  return f;
}

// An instance whose own functions are answered here.
class TestInstance : public HookRtInstance {
 public:
  long DispatchFunction(long id, long* longs, double* doubles, SCString* strings) override {
    calls++;
    if (id == 7) {  // Verdoppeln(S&, L&, D?, S?)
      lastDouble = doubles[0];
      lastOptText = strings[1].str();
      strings[0] = strings[0].str() + strings[0].str();
      longs[0] *= 2;
      return 5;
    }
    if (id == 8) {  // Melden(S): a general error with area and parameters
      return SetGeneralError(3, "ZAG", strings[0].c_str(), "zwei");
    }
    return 2;
  }
  int calls = 0;
  double lastDouble = -1;
  std::string lastOptText = "unset";
};

class ScriptTest : public ::testing::Test {
 protected:
  void SetUp() override {
    tc.File("data/dictionary/t906.dd",
            "table 906 TESTTEIL\n"
            "field 1 KZ C1\n"
            "field 3 TEILNR C15\n"
            "field 15 MENGE N9.3\n"
            "index 1 unique 3\n");
    rt::dd::SetProcessDictionary(rt::dd::LoadDictionary((rt::SourceRoot() / "data/dictionary").string(),
                                                        (tc.root() / "data/dictionary").string()));
    tc.Ini("ERP.INI", "[KYR]\nPATH=kyr\\\nTEST-HOOK=HOOK1\n[SKRIPT]\nWERT=abc\n");
    appl = tc.App("TEST");
    scope = std::make_unique<rt::ApplScope>(appl);
    rows[0] = MakeRow("Verdoppeln", 7,
                      {REFTYPE_STRING | REFTYPE_BYREF, REFTYPE_LONG | REFTYPE_BYREF,
                       REFTYPE_DOUBLE | REFTYPE_OPTIONAL, REFTYPE_STRING | REFTYPE_OPTIONAL},
                      REFFUNC_OPTARGS);
    rows[1] = MakeRow("Melden", 8, {REFTYPE_STRING});
    inst.RegisterFunction(rows, 2);
    inst.SetApplHandle(appl);
  }
  void TearDown() override {
    scope.reset();
    rt::dd::SetProcessDictionary(nullptr);
  }
  void Script(const std::string& name, const std::string& text) { tc.File("kyr/" + name, text); }
  long Run(const std::string& name, HookRtData& d) { return inst.Run(SCString("kyr\\" + name), d, 1); }
  std::string Short() {
    SCString t;
    inst.QueryErrorObject().BuildMsgText(107);
    inst.QueryErrorObject().QueryMsgText(t, 0);
    return t.str();
  }
  std::string Long() {
    SCString t;
    inst.QueryErrorObject().BuildMsgText(107);
    inst.QueryErrorObject().QueryMsgText(t, 1);
    return t.str();
  }

  erptest::TestCompany tc;
  long appl = 0;
  std::unique_ptr<rt::ApplScope> scope;
  _REFFUNCTION rows[2];
  TestInstance inst;
};

TEST_F(ScriptTest, ScriptReadsBufferWritesDataCallsFunctionAndReturns) {
  // The module's record, shown to the script as buffer "Teil".
  SCString teil(std::string(" 4711           ") + std::string(8, ' ') + "12.500");
  ASSERT_EQ(teil.GetLength(), 30);
  ASSERT_EQ(PgiAssociateBUFINDEX(906, teil, appl), 0);
  ASSERT_EQ(inst.UseAssocBuffer("Teil", 906, 0, 906, 1, 0, 0), 0);

  Script("ABLAUF.KYR", R"(
local rc, nr = BufQueryField("Teil", 3)
assert(rc == 0)
data.TextA[5] = nr
data.MeldungFlag = 1
data.Charge = "CH-" .. appl
local frc, s, n = Verdoppeln("ab", 21)
data.TextB[0] = s .. "/" .. n .. "/" .. frc
local rc2, s2, n2 = Verdoppeln("x", 1, 2.5, "opt")
data.NumA[2] = n2
assert(BufSetField("Teil", 15, 7.25) == 0)
assert(SyncApplBuffer("Teil") == 0)
local menge = select(2, BufQueryField("Teil", 15))
return 18
)");
  HookRtDataMWI d;
  EXPECT_EQ(Run("ABLAUF.KYR", d), 18);
  EXPECT_EQ(d.TextA[5].str(), "4711           ");
  EXPECT_EQ(d.MeldungFlag, 1);
  EXPECT_EQ(d.TextB[5].str(), "CH-" + std::to_string(appl));
  EXPECT_EQ(d.TextB[0].str(), "abab/42/5");
  EXPECT_EQ(d.NumA[2], 2.0);
  EXPECT_EQ(inst.lastDouble, 2.5);
  EXPECT_EQ(inst.lastOptText, "opt");
  EXPECT_EQ(inst.calls, 2);
  // The number went into the field in its format and back to the module.
  EXPECT_EQ(teil.str().substr(16), "         7.250");
}

TEST_F(ScriptTest, OmittedOptionalParametersAndCountChecks) {
  Script("OPT.KYR", "local rc, s, n = Verdoppeln('q', 2)\nreturn 0\n");
  HookRtDataMWI d;
  EXPECT_EQ(Run("OPT.KYR", d), 0);
  EXPECT_EQ(inst.lastDouble, 0.0);
  EXPECT_EQ(inst.lastOptText, "");

  Script("FEHLT.KYR", "\nVerdoppeln('q')\n");
  EXPECT_EQ(Run("FEHLT.KYR", d), RCKYR_FunctionSyntax);
  EXPECT_NE(Short().find("Zeile 2"), std::string::npos) << Short();
  EXPECT_NE(Short().find("Argument 2 fehlt"), std::string::npos) << Short();

  Script("ZUVIEL.KYR", "Verdoppeln('q', 1, 2, 'x', 5)\n");
  EXPECT_EQ(Run("ZUVIEL.KYR", d), RCKYR_FunctionSyntax);
}

TEST_F(ScriptTest, EachFailureKindGivesItsCodeAndTexts) {
  struct Case {
    const char* file;
    const char* text;  // nullptr: no file
    long rc;
    const char* shortPart;
    const char* longPart;
  } cases[] = {
      {"FEHLT.KYR", nullptr, RCKYR_OpenScript, "Skriptdatei nicht gefunden", "RCKYR_OpenScript: -413"},
      {"SYNTAX.KYR", "local a = 1\nif a then\n", RCKYR_FunctionSyntax, "Zeile 3", "RCKYR_FunctionSyntax: -406"},
      {"LAUF.KYR", "local t = nil\nlocal x = 1\nreturn t.feld\n", RCKYR_RTE_CurrentLine, "Zeile 3: attempt to index",
       "[return t.feld]"},
      {"ERROR.KYR", "error('Bestand fehlt')\n", RCKYR_RTE_CurrentLine, "Zeile 1: Bestand fehlt", "RCKYR_RTE_CurrentLine"},
      {"UNBEK.KYR", "\n\nGibtEsNicht(1)\n", RCKYR_FunctionUnknown, "Zeile 3", "RCKYR_FunctionUnknown: -409"},
      {"GENERAL.KYR", "local a = 0\nlocal rc = Melden('Teil 4711')\nreturn 0\n", RCKYR_ErrorIS,
       "Zeile 2: Fehler 3 (ZAG): Teil 4711, zwei", "RCKYR_ErrorIS:  -4"},
      {"DATA.KYR", "data.Unbekannt = 1\n", RCKYR_VariableNotFound, "data.Unbekannt", "RCKYR_VariableNotFound"},
      {"INDEX.KYR", "data.TextA[39] = 'x'\n", RCKYR_VariableInvalid, "0..38", "RCKYR_VariableInvalid"},
      {"DIV.KYR", "local n = 0\nreturn 1 // n\n", RCKYR_RTE_LongDivByZero, "zero", "RCKYR_RTE_LongDivByZero"},
  };
  for (const auto& c : cases) {
    if (c.text) Script(c.file, c.text);
    HookRtDataMWI d;
    inst.QueryErrorObject().Clear();
    EXPECT_EQ(Run(c.file, d), c.rc) << c.file;
    EXPECT_EQ(inst.QueryErrorObject().QueryRcLast(), c.rc) << c.file;
    std::string s = Short(), l = Long();
    EXPECT_NE(s.find(c.file), std::string::npos) << c.file << ": " << s;
    EXPECT_NE(s.find(c.shortPart), std::string::npos) << c.file << ": " << s;
    EXPECT_NE(l.find(c.longPart), std::string::npos) << c.file << ": " << l;
  }
}

TEST_F(ScriptTest, ScriptReturnValueIsPassedThrough) {
  Script("RET.KYR", "return 18\n");
  Script("NULL.KYR", "return 'text'\n");
  HookRtDataMWI d;
  EXPECT_EQ(Run("RET.KYR", d), 18);
  EXPECT_EQ(Run("NULL.KYR", d), 0);
}

TEST_F(ScriptTest, SandboxOffersNoProcessEnvironmentOrNativeLoading) {
  Script("SANDBOX.KYR", R"(
assert(io == nil, "io")
assert(os.execute == nil, "os.execute")
assert(os.getenv == nil, "os.getenv")
assert(os.remove == nil and os.rename == nil and os.exit == nil, "os files")
assert(require == nil and package == nil, "require")
assert(dofile == nil and loadfile == nil, "dofile")
assert(debug == nil, "debug")
assert(type(os.time()) == "number", "os.time")
local f = load("return 1 + 1")
assert(f() == 2, "load text")
local bin = string.dump(function() return 1 end)
local g, err = load(bin)
assert(g == nil, "binary chunk loaded")
return 0
)");
  HookRtDataMWI d;
  EXPECT_EQ(Run("SANDBOX.KYR", d), 0) << Short();

  Script("POPEN.KYR", "io.popen('id')\n");
  EXPECT_EQ(Run("POPEN.KYR", d), RCKYR_RTE_CurrentLine);
  Script("EXEC.KYR", "os.execute('id')\n");
  EXPECT_EQ(Run("EXEC.KYR", d), RCKYR_RTE_CurrentLine);
}

TEST_F(ScriptTest, FilesOnlyThroughTheCompanyFolders) {
  Script("DATEI.KYR", R"(
local h, rc = FileOpen("EXPORT\\UEBERGABE.TXT", "w")
assert(h and rc == 0, "open")
assert(FileWrite(h, "Zeile 1\r\nZeile 2\r\n") == 0)
assert(FileClose(h) == 0)
assert(FileClose(h) == -501)
local r = FileOpen("export\\uebergabe.txt", "r")
assert(FileWrite(r, "x") == -502)
local a = FileReadLine(r)
local b = FileReadLine(r)
local c, crc = FileReadLine(r)
assert(c == nil and crc == 0)
data.TextA[0] = a .. "|" .. b
local bad, brc = FileOpen("..\\..\\..\\etc\\passwd", "r")
assert(bad == nil and brc == -500, "outside")
local miss, mrc = FileOpen("export\\nix.txt", "r")
assert(miss == nil and mrc == -500)
return 0
)");
  HookRtDataMWI d;
  EXPECT_EQ(Run("DATEI.KYR", d), 0) << Short();
  EXPECT_EQ(d.TextA[0].str(), "Zeile 1|Zeile 2");
  EXPECT_EQ(tc.ReadFile("export/UEBERGABE.TXT"), "Zeile 1\r\nZeile 2\r\n");
}

// Links in the company folders never lead a script, or the script file
// itself, outside the company.
TEST_F(ScriptTest, LinksLeadingOutsideAreRefused) {
  namespace fs = std::filesystem;
  fs::path outside = tc.root().parent_path() / (tc.root().filename().string() + "-outside");
  fs::create_directories(outside);
  std::ofstream(outside / "secret.txt") << "secret";
  std::ofstream(outside / "FREMD.KYR") << "data.TextA[0] = 'fremd'\nreturn 0\n";
  tc.File("export/.keep", "");
  fs::create_directory_symlink(outside, tc.root() / "export/aus");
  fs::create_symlink(outside / "FREMD.KYR", tc.root() / "kyr/FREMD.KYR");
  Script("LINKS.KYR", R"(
local r, rrc = FileOpen("export\\aus\\secret.txt", "r")
local w, wrc = FileOpen("export\\aus\\neu.txt", "w")
local a, arc = FileOpen("export\\aus\\secret.txt", "a")
data.TextA[0] = tostring(r) .. rrc .. "|" .. tostring(w) .. wrc .. "|" .. tostring(a) .. arc
return 0
)");
  HookRtDataMWI d;
  EXPECT_EQ(Run("LINKS.KYR", d), 0) << Short();
  EXPECT_EQ(d.TextA[0].str(), "nil-500|nil-500|nil-500");
  HookRtDataMWI f;
  EXPECT_EQ(Run("FREMD.KYR", f), RCKYR_OpenScript);
  EXPECT_EQ(f.TextA[0].str(), "");
  EXPECT_FALSE(fs::exists(outside / "neu.txt"));
  std::ifstream in(outside / "secret.txt");
  std::string kept;
  std::getline(in, kept);
  EXPECT_EQ(kept, "secret");
  std::error_code ec;
  fs::remove_all(outside, ec);
}

TEST_F(ScriptTest, ServicesIniAndExtFormat) {
  Script("DIENST.KYR", R"(
local v, rc = GetIni("SKRIPT", "WERT")
local w, rc2 = GetIni("SKRIPT", "FEHLT", "vorher")
local frc, txt = ExtFormat(42, "U(0)8")
data.TextA[1] = v .. "|" .. rc .. "|" .. w .. "|" .. (rc2 ~= 0 and "miss" or "hit") .. "|" .. frc .. "|" .. txt
return 0
)");
  HookRtDataMWI d;
  EXPECT_EQ(Run("DIENST.KYR", d), 0) << Short();
  EXPECT_EQ(d.TextA[1].str(), "abc|0|vorher|miss|0|00000042");
}

TEST_F(ScriptTest, OwnBuffersAndBaseDataObject) {
  Script("PUFFER.KYR", R"(
assert(CreateBuffer("W", 906, 0, 1) == 0)
assert(BufSetField("W", 3, "A-1") == 0)
assert(BufSetField("W", 15, 9999999999) == -207)
assert(BufSetStringAtPIS("W", 1, 1, "X") == 0)
local rc, rec = QueryBufferWork("W")
data.DataText[0] = rec
assert(SaveBuffer("W") == 0)
BufSetField("W", 3, "B")
assert(RestoreBuffer("W") == 0)
data.DataText[1] = select(2, BufQueryField("W", 3))
assert(BufQueryField("W", 99) == -206)
assert(BufQueryField("Nix", 1) == -100)
assert(CreateBuffer("X", 12345) == -102)
assert(RemoveBuffer("W") == 0 and RemoveBuffer("W") == -100)
data.NumA[0] = 1.5
return 0
)");
  HookRtData d;  // a plain data object: base slots only
  EXPECT_EQ(Run("PUFFER.KYR", d), 0) << Short();
  EXPECT_EQ(d.DataText[0].str().substr(0, 16), "XA-1            ");
  EXPECT_EQ(d.DataText[1].str(), "A-1            ");
  EXPECT_EQ(d.NumA[0], 1.5);

  Script("MWIONLY.KYR", "data.TextA[0] = 'x'\n");
  EXPECT_EQ(Run("MWIONLY.KYR", d), RCKYR_VariableNotFound);
}

TEST_F(ScriptTest, BuffersReadAndWriteTheRecordStore) {
  Script("LAGER.KYR", R"(
assert(CreateBuffer("T", 906) == 0)
BufSetField("T", 3, "A1")
BufSetField("T", 15, 5)
assert(InsertBuffer("T") == 0)
BufSetField("T", 3, "B2")
BufSetField("T", 15, 7)
assert(InsertBuffer("T") == 0)
assert(CreateBuffer("S", 906) == 0)
assert(LockBuffer("S") == -204)
BufSetField("S", 3, "A1")
local rc, isn = SelectBuffer("S", 1, 1)
assert(rc == 0 and isn > 0, "select " .. rc)
assert(LockBuffer("S", 1) == 0)
assert(BufSetField("S", 15, 6.5) == 0)
assert(UpdateBuffer("S") == 0)
local rc2, st2 = FetchNextBuffer("S", 1, 0)
assert(rc2 == 0 and (st2 == 0 or st2 == 18), "next " .. st2)
data.TextA[0] = select(2, BufQueryField("S", 3))
local rc3, st3 = FetchNextBuffer("S", 1, 0)
assert(rc3 == 0 and st3 == 17, "end " .. st3)
BufSetField("S", 3, "ZZ")
local rc4, st4 = SelectBuffer("S", 1, 0)
assert(rc4 == 0 and st4 == 32, "none " .. st4)
BufSetField("T", 3, "A1")
assert(InsertBuffer("T") == 14, "duplicate key")
return 0
)");
  HookRtDataMWI d;
  ASSERT_EQ(Run("LAGER.KYR", d), 0) << Short();
  EXPECT_EQ(d.TextA[0].str(), "B2             ");
  SCString rec(30, ' ');
  rec.str().replace(1, 15, "A1             ");
  ULONG isn = 0;
  ASSERT_EQ(DbsSelect(appl, 906, 0, 1, rec, isn), 0u);
  EXPECT_EQ(rec.str().substr(16), "         6.500");
}

TEST_F(ScriptTest, ChangedScriptIsCompiledAgain) {
  Script("NEU.KYR", "return 1\n");
  HookRtDataMWI d;
  EXPECT_EQ(Run("NEU.KYR", d), 1);
  Script("NEU.KYR", "return 22\n");
  // A different size tells the cache the file changed even within one tick.
  EXPECT_EQ(Run("NEU.KYR", d), 22);
  SCString name("kyr\\NEU.KYR");
  EXPECT_EQ(inst.Engine().Precompile(name, 0), 0);
  Script("NEU.KYR", "if then\n");
  EXPECT_EQ(inst.Engine().Precompile(name, 0), RCKYR_FunctionSyntax);
  SCString missing("kyr\\NICHTDA.KYR");
  EXPECT_EQ(inst.Engine().Precompile(missing, 0), RCKYR_OpenScript);
}

TEST_F(ScriptTest, RunOfASmallScriptTakesLessThanAMillisecond) {
  Script("KLEIN.KYR", R"(
local rc, s, n = Verdoppeln("ab", 2)
data.TextA[3] = s
data.MeldungFlag = n
return 0
)");
  HookRtDataMWI d;
  ASSERT_EQ(Run("KLEIN.KYR", d), 0) << Short();  // first run compiles
  const int runs = 200;
  auto t0 = std::chrono::steady_clock::now();
  for (int i = 0; i < runs; ++i) {
    TestInstance one;
    one.RegisterFunction(rows, 2);
    one.SetApplHandle(appl);
    HookRtDataMWI data;
    ASSERT_EQ(one.Run(SCString("kyr\\KLEIN.KYR"), data, 1), 0);
  }
  double perRun = std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - t0).count() / runs;
  RecordProperty("microseconds_per_run", std::to_string(perRun));
  std::printf("hook run of a small script: %.1f us\n", perRun);
#ifdef ERP_SANITIZE
  // Sanitizer builds run several times slower: there the limit only catches
  // runs gone far off.
  EXPECT_LT(perRun, 5000.0);
#else
  EXPECT_LT(perRun, 1000.0);
#endif
}

}  // namespace
