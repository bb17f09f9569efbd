// The limits of a script run ([KYR] MAXSEKUNDEN, MAXANWEISUNGEN,
// MAXSPEICHERMB): runaway scripts of every kind end as script errors within
// small limits set for the test, a stop cannot be caught by the script, the
// next run works, and the string and table functions rebuilt to count their
// steps give exactly what Lua's own give.
#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>

#include <lua.hpp>

#include "erptest/company.h"
#include "hookrt/classes.h"
#include "runlib/appl.h"
#include "runlib/ini.h"

namespace {

class LimitsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Limits("MAXANWEISUNGEN=200000\n");
    appl = tc.App("TEST");
    scope = std::make_unique<rt::ApplScope>(appl);
    inst.SetApplHandle(appl);
  }
  void TearDown() override { scope.reset(); }

  // The [KYR] section of ERP.INI with these extra lines.
  void Limits(const std::string& lines) {
    tc.Ini("ERP.INI", "[KYR]\nPATH=kyr\\\nFUNKTIONSBIBLIOTHEK=\n" + lines);
    rt::IniFlushCache();
  }
  long Run(const std::string& name, const std::string& text) {
    tc.File("kyr/" + name, text);
    inst.QueryErrorObject().Clear();
    HookRtDataMWI d;
    long rc = inst.Run(SCString("kyr\\" + name), d, 1);
    data0 = d.TextA[0].str();
    return rc;
  }
  std::string Short() {
    SCString t;
    inst.QueryErrorObject().BuildMsgText(107);
    inst.QueryErrorObject().QueryMsgText(t, 0);
    return t.str();
  }

  erptest::TestCompany tc;
  long appl = 0;
  std::unique_ptr<rt::ApplScope> scope;
  HookRtInstance inst;
  std::string data0;
};

double SecondsSince(std::chrono::steady_clock::time_point t0) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
}

TEST_F(LimitsTest, RunawayScriptsEndAtTheInstructionBudget) {
  struct Case {
    const char* name;
    const char* text;
  } cases[] = {
      {"LOOP.KYR", "while true do end\n"},
      {"PATTERN.KYR", "local s = string.rep('a', 30) .. 'b'\nreturn s:find(('a*'):rep(30) .. 'c')\n"},
      {"MATCH.KYR", "local s = string.rep('a', 40)\nreturn s:match(('a-'):rep(20) .. 'x')\n"},
      {"GMATCH.KYR", "for m in string.rep('a', 40):gmatch(('a?'):rep(40) .. 'b') do end\n"},
      {"GSUB.KYR", "return (string.rep('(', 200000)):gsub('%b()', '')\n"},
      {"PLAIN.KYR",
       "local hay = string.rep('a', 1000000)\nreturn hay:find(string.rep('a', 500000) .. 'b', 1, true)\n"},
      {"REMOVE.KYR", "local t = setmetatable({}, {__len = function() return 2^50 end})\ntable.remove(t, 1)\n"},
      {"INSERT.KYR", "local t = setmetatable({}, {__len = function() return 2^50 end})\ntable.insert(t, 1, 'x')\n"},
      {"MOVE.KYR", "table.move({}, 1, 2^50, 2)\n"},
      {"SORT.KYR",
       "local t = setmetatable({}, {__len = function() return 2^30 end, __index = function() return 1 end})\n"
       "table.sort(t, rawequal)\n"},
      // The stop cannot be caught: not by pcall, not by an error handler, not in a coroutine.
      {"PCALL.KYR", "while true do pcall(function() while true do end end) end\n"},
      {"XPCALL.KYR", "xpcall(function() error('x') end, function() while true do end end)\nwhile true do end\n"},
      {"CORO.KYR", "local co = coroutine.wrap(function() while true do end end)\nco()\n"},
      {"PCALLRET.KYR", "pcall(function() while true do end end)\nreturn 0\n"},
  };
  for (const auto& c : cases) {
    auto t0 = std::chrono::steady_clock::now();
    EXPECT_EQ(Run(c.name, c.text), RCKYR_RTE_CurrentLine) << c.name;
    EXPECT_LT(SecondsSince(t0), 5.0) << c.name;
    EXPECT_NE(Short().find("Skript abgebrochen: mehr als 200000 Anweisungen ([KYR] MAXANWEISUNGEN)"),
              std::string::npos)
        << c.name << ": " << Short();
    EXPECT_NE(Short().find(c.name), std::string::npos) << Short();
  }
}

TEST_F(LimitsTest, WallClockLimitStopsALongRun) {
  Limits("MAXSEKUNDEN=0,3\n");
  auto t0 = std::chrono::steady_clock::now();
  EXPECT_EQ(Run("ZEIT.KYR", "local n = 0\nwhile true do n = n + 1 end\n"), RCKYR_RTE_CurrentLine);
  double s = SecondsSince(t0);
  EXPECT_GE(s, 0.25);
  EXPECT_LT(s, 5.0);
  EXPECT_NE(Short().find("ZEIT.KYR, Zeile 2: Skript abgebrochen: laeuft laenger als 0.3 Sekunden ([KYR] MAXSEKUNDEN)"),
            std::string::npos)
      << Short();
  // A pattern that backtracks inside one library call is stopped by the clock as well.
  t0 = std::chrono::steady_clock::now();
  EXPECT_EQ(Run("MUSTER.KYR", "return (string.rep('a', 30) .. 'b'):find(('a*'):rep(30) .. 'c')\n"),
            RCKYR_RTE_CurrentLine);
  EXPECT_LT(SecondsSince(t0), 5.0);
  EXPECT_NE(Short().find("laeuft laenger als 0.3 Sekunden"), std::string::npos) << Short();
}

TEST_F(LimitsTest, MemoryCapEndsTheRunAsMemoryError) {
  Limits("MAXSPEICHERMB=16\n");
  struct Case {
    const char* name;
    const char* text;
  } cases[] = {
      {"TABELLE.KYR", "local t = {}\nfor i = 1, 1e8 do t[i] = i end\n"},
      {"REP.KYR", "local s = string.rep('x', 2^30)\n"},
      {"TEXT.KYR", "local s = 'x'\nwhile true do s = s .. s end\n"},
      {"CORO.KYR", "local ok, e = coroutine.resume(coroutine.create(function() return string.rep('x', 2^30) end))\n"
                   "error(e)\n"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Run(c.name, c.text), RCKYR_Memory) << c.name << ": " << Short();
    EXPECT_NE(Short().find("Skript abgebrochen: braucht mehr als 16 MB Speicher ([KYR] MAXSPEICHERMB)"),
              std::string::npos)
        << c.name << ": " << Short();
  }
  // A script that catches the memory error and goes on is not stopped.
  EXPECT_EQ(Run("FAENGT.KYR", "local ok = pcall(string.rep, 'x', 2^30)\ndata.TextA[0] = tostring(ok)\nreturn 0\n"), 0);
  EXPECT_EQ(data0, "false");
}

TEST_F(LimitsTest, NextRunAfterAStopWorksNormally) {
  EXPECT_EQ(Run("ENDLOS.KYR", "while true do end\n"), RCKYR_RTE_CurrentLine);
  EXPECT_EQ(Run("GUT.KYR", "local n = 0\nfor i = 1, 1000 do n = n + i end\ndata.TextA[0] = tostring(n)\nreturn 0\n"),
            0)
      << Short();
  EXPECT_EQ(data0, "500500");
  // The same script file again: its compiled chunk is reused and stopped again.
  EXPECT_EQ(Run("ENDLOS.KYR", "while true do end\n"), RCKYR_RTE_CurrentLine);
}

// Lua runs finalizers with hooks off, out of reach of every limit: a script
// may not set one. Other metatables work as before.
TEST_F(LimitsTest, FinalizersAreRefused) {
  EXPECT_EQ(Run("GC.KYR", "setmetatable({}, {__gc = function() while true do end end})\ncollectgarbage()\nreturn 0\n"),
            RCKYR_RTE_CurrentLine);
  EXPECT_NE(Short().find("GC.KYR, Zeile 1: setmetatable: __gc ist in Skripten nicht erlaubt"), std::string::npos)
      << Short();
  EXPECT_EQ(Run("MT.KYR", "local t = setmetatable({}, {__index = function(_, k) return k .. '!' end})\n"
                          "data.TextA[0] = t.x .. tostring(getmetatable(t) ~= nil)\nreturn 0\n"),
            0)
      << Short();
  EXPECT_EQ(data0, "x!true");
}

TEST_F(LimitsTest, BadOrMissingSettingsMeanTheDefaults) {
  const char* settings[] = {"", "MAXANWEISUNGEN=\n", "MAXANWEISUNGEN=viele\n", "MAXANWEISUNGEN=-5\n",
                            "MAXSEKUNDEN=0\nMAXSPEICHERMB=x\n"};
  for (const char* s : settings) {
    Limits(s);
    // Two million instructions: more than the test's budget, well within the default.
    EXPECT_EQ(Run("VIEL.KYR", "local n = 0\nfor i = 1, 500000 do n = n + 1 end\nreturn 0\n"), 0) << s << Short();
  }
}

// The rebuilt string and table functions against Lua's own, in a plain state.
TEST_F(LimitsTest, CountedLibraryFunctionsGiveWhatLuasOwnGive) {
  Limits("");
  const std::string probe = R"LUA(
local out = {}
local function put(...)
  local t = table.pack(...)
  for i = 1, t.n do out[#out + 1] = tostring(t[i]) end
  out[#out + 1] = "|"
end
local function try(f, ...)
  local r = table.pack(pcall(f, ...))
  put(table.unpack(r, 1, r.n))
end
local s = "Auftrag 4711: Teil A-12 (Menge 5) [Lager 3] hallo welt %d"
put(s:find("Teil"), s:find("%d+"), s:find("(%a+) (%d+)"), s:find("x"), s:find("", 100), s:find("", 59))
put(s:find("%d", -5), s:find("a.", 10, true), s:find("^Auf"), s:find("^Teil"), s:find("()Teil()"))
put(s:match("(%w+)%-(%d+)"), s:match("%b()"), s:match("%b[]"), s:match("%f[%a]%a+", 20), s:match("(h)(a)%2?"))
put(s:match("^(.-)%s"), s:match("(.*)%s"), s:match("[%a-]+", 14), s:match("[^%s]+$"), s:match("%%d"))
put(("  x  "):match("^%s*(.-)%s*$"), ("abcabc"):match("(abc)%1"), ("k=v; a=b"):match("(%w+)=(%w+)$"))
put(("THE (quick) fox"):find("%f[%a]%a+%f[%A]"), ("aaa"):match("a-b"), ("aaab"):match("a-b"), ("x"):match("()"))
for k, v in ("a=1, b=22, c=333"):gmatch("(%w+)=(%w+)") do put(k, v) end
for w in ("eins zwei  drei"):gmatch("%a+") do put(w) end
for p in ("abc"):gmatch("()") do put(p) end
for w in ("abc def"):gmatch("%a+", 3) do put(w) end
put(("hallo welt"):gsub("o", "0"), ("hallo welt"):gsub("(%w+)", "<%1>"), ("hallo welt"):gsub("%w+", "%0 %0", 1))
put(("abc"):gsub("", "-"), ("abc"):gsub("%w", {a = "1", b = false}), ("abc"):gsub(".", function(c) return c:upper() end))
put(("a,b,,c"):gsub(",", ";"), ("x = 1"):gsub("^%s*(%w+)%s*=", "%1:"), ("abc"):gsub("b*", "#"))
put(("$1.50"):gsub("%$", "EUR "), ("a.b"):gsub("%.", "%%"), ("hello"):gsub("l+", function() end))
try(string.find, s, "[a")
try(string.find, s, "%")
try(string.match, s, "(()")
try(string.gsub, s, "a", "%2")
try(string.gsub, s, "(a)", "%9")
try(string.gsub, s, "a", {a = {}})
try(string.gsub, s, "a", true)
try(string.match, s, "%g(%1)")
try(string.find, s, "%f")
try(string.match, string.rep("a", 300), string.rep("(a)", 33))
try(string.match, string.rep("a", 300), string.rep("a?", 250) .. string.rep("a", 250))
put(string.rep("ab", 3, ","), string.rep("", 5), string.rep("x", 0), string.rep("", 3, ""), string.rep("x", -1, ","))
try(string.rep, "x", 2^62)
local t = {1, 2, 3}
table.insert(t, 4) table.insert(t, 1, 0) table.insert(t, #t + 1, 9) put(table.concat(t, ","))
put(table.remove(t), table.remove(t, 1), table.remove(t, #t + 1), table.concat(t, ","), table.remove({}), table.remove({}, 0))
try(table.insert, t, 9, 1)
try(table.insert, t, 1, 2, 3)
try(table.remove, t, 9)
try(table.insert, nil, 1)
local m = table.move({1, 2, 3, 4, 5}, 2, 4, 1) put(table.concat(m, ","))
m = table.move({1, 2, 3, 4, 5}, 1, 3, 3) put(table.concat(m, ","))
m = table.move({1, 2, 3}, 1, 3, 2, {9, 9, 9, 9}) put(table.concat(m, ","))
put(#table.move({1, 2}, 2, 1, 5))
try(table.move, {}, -1, math.maxinteger, 1)
try(table.move, {}, 1, 2, math.maxinteger)
local p = setmetatable({}, {__index = function(_, k) return k * 10 end, __newindex = function(t, k, v) rawset(t, k, v + 1) end,
                             __len = function() return 4 end})
table.insert(p, 2, 7) put(rawget(p, 2), rawget(p, 3), rawget(p, 4), rawget(p, 5))
local q = {5, 3, 8, 1, 9, 2, 7} table.sort(q) put(table.concat(q, ","))
table.sort(q, function(a, b) return a > b end) put(table.concat(q, ","))
local words = {"b", "a", "c", "a"} table.sort(words) put(table.concat(words, ","))
try(table.sort, {3, 1, "x"})
try(table.sort, {1, 2, 3}, 5)
local big = {} for i = 1, 500 do big[i] = (i * 7919) % 101 end table.sort(big) put(big[1], big[250], big[500])
local co = coroutine.wrap(function(a)
  local ok, v = xpcall(function() return coroutine.yield(a + 1) * 2 end, function(e) return "h:" .. tostring(e) end)
  local ok2, e2 = xpcall(function() coroutine.yield(0) error("x", 0) end, function(e) return "h:" .. e end)
  return tostring(ok) .. v .. tostring(ok2) .. e2
end)
put(co(1), co(20), co())
try(xpcall)
put(xpcall(function(...) return select("#", ...), ... end, print, "a", nil, "c"))
return table.concat(out, " ")
)LUA";
  // Lua's own.
  lua_State* L = luaL_newstate();
  luaL_openlibs(L);
  ASSERT_EQ(luaL_dostring(L, probe.c_str()), LUA_OK) << lua_tostring(L, -1);
  std::string expected = lua_tostring(L, -1);
  lua_close(L);
  // The run's.
  ASSERT_EQ(Run("PROBE.KYR", "data.TextA[0] = (function()\n" + probe + "\nend)()\nreturn 0\n"), 0) << Short();
  EXPECT_EQ(data0, expected);
}

}  // namespace
