// The SQL dialect rewrites of the plug-in stand-in, statement text in and
// out: nolock hints, ISNULL, GETDATE(), hex literals, TOP n, the column
// query of the information schema; word boundaries, mixed case, and quoted
// literals and names that are never touched; hostile texts of megabytes
// that must take linear time and no deep recursion.
// Not for: running rewritten statements on SQLite (sil_test.cpp does that).
#include <gtest/gtest.h>

#include <chrono>
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "../../src/sil/sql.h"
#include "watchdog.h"

namespace {

struct RewriteCase {
  const char* in;
  const char* out;
};

template <size_t N>
void ExpectRewrites(const RewriteCase (&cases)[N]) {
  for (const RewriteCase& k : cases) EXPECT_EQ(rt::sil::RewriteStatement(k.in), k.out) << "statement: " << k.in;
}

TEST(SqlRewrite, NolockHintsAreDropped) {
  const RewriteCase cases[] = {
      {"SELECT a FROM T with(nolock)", "SELECT a FROM T "},
      {"SELECT a FROM T WITH ( NOLOCK ) WHERE x=1", "SELECT a FROM T  WHERE x=1"},
      {"SELECT a FROM T With\t(\nNoLock\r)", "SELECT a FROM T "},
      {"with(nolock)", ""},
      {"SELECT 1 FROM T with(nolock)with(nolock)", "SELECT 1 FROM T "},
      // no word boundary before "with": a longer name stays
      {"SELECT a FROM Twith(nolock)", "SELECT a FROM Twith(nolock)"},
      {"SELECT a FROM T_with(nolock)", "SELECT a FROM T_with(nolock)"},
      // a byte of a UTF-8 letter is no word character
      {"SELECT T\xc3\xa9with(nolock)", "SELECT T\xc3\xa9"},
      // other hints stay
      {"SELECT a FROM T with(nolock,index(i))", "SELECT a FROM T with(nolock,index(i))"},
  };
  ExpectRewrites(cases);
}

TEST(SqlRewrite, IsnullAndGetdateBecomeSqliteFunctions) {
  const RewriteCase cases[] = {
      {"SELECT ISNULL(a,'') FROM T", "SELECT IFNULL(a,'') FROM T"},
      {"SELECT isnull  (a,0)", "SELECT IFNULL(a,0)"},
      {"SELECT isnull(isnull(a,b),c)", "SELECT IFNULL(IFNULL(a,b),c)"},
      {"SELECT myisnull(a), isnullx(b), isnull", "SELECT myisnull(a), isnullx(b), isnull"},
      {"SELECT 1isnull(a)", "SELECT 1isnull(a)"},
      {"SELECT GETDATE(), getdate ( ), GetDate(1), xgetdate()",
       "SELECT datetime('now'), datetime('now'), GetDate(1), xgetdate()"},
  };
  ExpectRewrites(cases);
}

TEST(SqlRewrite, HexLiteralsBecomeBlobLiterals) {
  const RewriteCase cases[] = {
      {"WHERE b = 0x4142 OR b=0xdeadBEEF", "WHERE b = X'4142' OR b=X'deadBEEF'"},
      {"VALUES (0x41G, 0x41,0x42)", "VALUES (X'41'G, X'41',X'42')"},
      // upper-case X, no boundary before the 0, no digits: unchanged
      {"WHERE b = 0X41 OR b = a0x41 OR b = 10x41 OR b = 0x OR b = 0xZZ",
       "WHERE b = 0X41 OR b = a0x41 OR b = 10x41 OR b = 0x OR b = 0xZZ"},
  };
  ExpectRewrites(cases);
}

TEST(SqlRewrite, QuotedLiteralsAndNamesStayAsWritten) {
  const RewriteCase cases[] = {
      {"SELECT 'it''s isnull(' , isnull(a,1)", "SELECT 'it''s isnull(' , IFNULL(a,1)"},
      {"SELECT \"with(nolock)\", [isnull(], '0x41'", "SELECT \"with(nolock)\", [isnull(], '0x41'"},
      // "]]" does not continue a bracketed name
      {"SELECT [a]]isnull(", "SELECT [a]]IFNULL("},
      // an open literal runs to the end
      {"SELECT 'abc isnull(", "SELECT 'abc isnull("},
  };
  ExpectRewrites(cases);
}

TEST(SqlRewrite, TopBecomesLimit) {
  const RewriteCase cases[] = {
      {"SELECT TOP 5 a FROM T", "SELECT a FROM T LIMIT 5"},
      {"select top(10) * from T;", "select * from T LIMIT 10"},
      {"SELECT DISTINCT TOP 3 a FROM T", "SELECT DISTINCT a FROM T LIMIT 3"},
      {"SELECT DISTINCT  TOP 2 a", "SELECT DISTINCT  a LIMIT 2"},
      {"  select   top   ( 7 )   a from T  ;  ", "  select   a from T LIMIT 7"},
      {"SELECT TOP5 a", "SELECT a LIMIT 5"},
      {"SELECT\tTOP\t2\ta", "SELECT\ta LIMIT 2"},
      {"SELECT top 2 a FROM T ;;", "SELECT a FROM T LIMIT 2"},
      {"SELECT TOP 12 3 FROM T", "SELECT 3 FROM T LIMIT 12"},
      {"SELECT TOP 1 a FROM T with(nolock) ORDER BY a DESC;", "SELECT a FROM T  ORDER BY a DESC LIMIT 1"},
      // only a TOP right after the leading SELECT [DISTINCT] counts
      {"SELECT a FROM T WHERE x IN (SELECT TOP 1 b FROM U)", "SELECT a FROM T WHERE x IN (SELECT TOP 1 b FROM U)"},
      {"SELECT  ALL TOP 2 a", "SELECT  ALL TOP 2 a"},
      {"SELECT DISTINCTTOP 2 a", "SELECT DISTINCTTOP 2 a"},
      {"SELECT TOP a FROM T", "SELECT TOP a FROM T"},
      // a blank must follow the count
      {"SELECT TOP 5", "SELECT TOP 5"},
      {"SELECT TOP 5\n", "SELECT LIMIT 5"},
      {"SELECT TOP (5 )x FROM T", "SELECT )x FROM T LIMIT 5"},
  };
  ExpectRewrites(cases);
}

TEST(SqlRewrite, InformationSchemaColumnQueryReadsTheTableInfo) {
  const RewriteCase cases[] = {
      {"SELECT COLUMN_NAME FROM INFORMATION_SCHEMA.COLUMNS WHERE TABLE_NAME = 'AUFVERT'",
       "SELECT name AS COLUMN_NAME FROM pragma_table_info('AUFVERT')"},
      {"  select column_name from information_schema.columns where table_name='t1' ; ",
       "SELECT name AS COLUMN_NAME FROM pragma_table_info('t1')"},
      {"select column_name\nfrom information_schema.columns\nwhere table_name = 'x y'\n",
       "SELECT name AS COLUMN_NAME FROM pragma_table_info('x y')"},
      {"SELECT COLUMN_NAME FROM INFORMATION_SCHEMA.COLUMNS WHERE TABLE_NAME = ''",
       "SELECT name AS COLUMN_NAME FROM pragma_table_info('')"},
      // anything more than the one condition is left to SQLite
      {"SELECT COLUMN_NAME FROM INFORMATION_SCHEMA.COLUMNS WHERE TABLE_NAME = 'A' AND x=1",
       "SELECT COLUMN_NAME FROM INFORMATION_SCHEMA.COLUMNS WHERE TABLE_NAME = 'A' AND x=1"},
      {"SELECT COLUMN_NAME FROM INFORMATION_SCHEMAxCOLUMNS WHERE TABLE_NAME = 'A'",
       "SELECT COLUMN_NAME FROM INFORMATION_SCHEMAxCOLUMNS WHERE TABLE_NAME = 'A'"},
      {"select column_name from information_schema.columns where table_name='t1';x",
       "select column_name from information_schema.columns where table_name='t1';x"},
      {"select column_name from information_schema.columns where table_name='t1';;",
       "select column_name from information_schema.columns where table_name='t1';;"},
      {"SELECT TOP 1 column_name from information_schema.columns where table_name='t'",
       "SELECT column_name from information_schema.columns where table_name='t' LIMIT 1"},
  };
  ExpectRewrites(cases);
}

TEST(SqlRewrite, EmptyAndBlankStatementsStay) {
  const RewriteCase cases[] = {
      {"", ""},
      {"   ", "   "},
  };
  ExpectRewrites(cases);
}


std::string Repeat(std::string_view s, size_t times) {
  std::string out;
  out.reserve(s.size() * times);
  for (size_t i = 0; i < times; ++i) out += s;
  return out;
}

// Texts of 1-5 MB built to make a matcher backtrack, rescan or recurse: long
// runs of blanks where a rewrite may follow, parentheses, open literals,
// partial rewrites over and over. Each must be rewritten within a generous
// time (a quadratic matcher needs hours) without running out of stack.
TEST(SqlRewrite, HostileTextsTakeLinearTimeAndNoDeepRecursion) {
  const size_t mb = size_t(1) << 20;
  const std::string blanks(2 * mb, ' ');
  struct Hostile {
    const char* name;
    std::string text;
  } texts[] = {
      {"blanks", "SELECT" + std::string(5 * mb, ' ') + "a FROM T"},
      {"blanks around the count of TOP", "SELECT TOP" + blanks + "5" + blanks + "a"},
      {"blanks inside a hint", "SELECT a FROM T with" + blanks + "(" + blanks + "nolock" + blanks},
      {"blanks after ISNULL", "SELECT isnull" + blanks + "x"},
      {"blanks inside GETDATE", "SELECT getdate" + blanks + "(" + blanks},
      {"blanks in the column query", "select" + blanks + "column_name" + blanks + "from information_schema.columns"},
      {"opening parentheses", std::string(2 * mb, '(')},
      {"closing parentheses", std::string(2 * mb, ')')},
      {"nested parentheses", "SELECT " + std::string(mb, '(') + "1" + std::string(mb, ')')},
      {"open literal", "SELECT '" + std::string(2 * mb, 'x')},
      {"open quoted name", "SELECT \"" + std::string(2 * mb, 'x')},
      {"open bracketed name", "SELECT [" + std::string(2 * mb, 'x')},
      {"single quotes", std::string(2 * mb + 1, '\'')},
      {"double quotes", std::string(2 * mb + 1, '"')},
      {"open column query", "select column_name from information_schema.columns where table_name = '" +
                                std::string(2 * mb, 'x')},
      {"0x run", Repeat("0x", mb)},
      {"0x words", Repeat(" 0x", mb)},
      {"long hex literal", "0x" + std::string(2 * mb, 'a')},
      {"open hints", Repeat("with(nolock", 200000)},
      {"open hints with blanks", Repeat("with ( ", 300000)},
      {"ISNULL without parenthesis", Repeat("isnull ", 300000)},
      {"open GETDATE", Repeat("getdate ( ", 200000)},
      {"SELECT TOP repeated", Repeat("SELECT TOP ", 300000)},
      {"SELECT DISTINCT repeated", Repeat("SELECT DISTINCT ", 200000)},
      {"rewrites between literals", Repeat("isnull('x')", 200000)},
  };
  for (const Hostile& h : texts)
    EXPECT_TRUE(siltest::FinishesWithin(std::chrono::seconds(10), [&] { rt::sil::RewriteStatement(h.text); }))
        << h.name;

  // What the rewrites of such texts give.
  EXPECT_EQ(rt::sil::RewriteStatement(texts[0].text), texts[0].text);
  EXPECT_EQ(rt::sil::RewriteStatement("0x" + std::string(2 * mb, 'a')), "X'" + std::string(2 * mb, 'a') + "'");
  EXPECT_EQ(rt::sil::RewriteStatement(Repeat(" 0x", mb)), Repeat(" 0x", mb));
  EXPECT_EQ(rt::sil::RewriteStatement(Repeat("isnull(", 300000)), Repeat("IFNULL(", 300000));
  EXPECT_EQ(rt::sil::RewriteStatement(Repeat("with ( nolock ) ", 200000)), std::string(200000, ' '));
  EXPECT_EQ(rt::sil::RewriteStatement("SELECT TOP" + blanks + "5" + blanks + "a"), "SELECT a LIMIT 5");
}

}  // namespace
