// The SQL dialect rewrites of the plug-in stand-in, statement text in and
// out: nolock hints, ISNULL, GETDATE(), hex literals, TOP n, the column
// query of the information schema; word boundaries, mixed case, and quoted
// literals and names that are never touched.
// Not for: running rewritten statements on SQLite (sil_test.cpp does that).
#include <gtest/gtest.h>

#include <cstddef>
#include <string>

#include "../../src/sil/sql.h"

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

}  // namespace
