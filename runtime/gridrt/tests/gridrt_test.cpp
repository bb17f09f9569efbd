#include <gtest/gtest.h>

#include "gridrt/gridrt.h"

namespace {

// Table with n rows whose column 0 holds "r0", "r1", ...
GridRtBase Numbered(long n, long cols = 3) {
  GridRtBase t;
  t.set_column_count(cols);
  for (long i = 0; i < n; ++i) {
    long r = t.insert_row(-1);
    t.row(r).set_data(0, ("r" + std::to_string(i)).c_str());
  }
  return t;
}

std::string Col0(const GridRtBase& t) {
  std::string s;
  for (long i = 0; i < t.row_count(); ++i) s += std::string(t.row(i).get_data(0).c_str()) + " ";
  return s;
}

TEST(GridRt, ReturnValuesOfEveryOperation) {
  GridRtBase t;
  EXPECT_EQ(t.set_column_count(4), 0);
  EXPECT_NE(t.set_column_count(-1), 0);
  EXPECT_EQ(t.insert_row(-1), 0);
  EXPECT_EQ(t.insert_row(-1), 1);
  EXPECT_EQ(t.row_count(), 2);
  EXPECT_EQ(t.row(1).set_data(3, "x"), 1);
  EXPECT_EQ(t.row(1).set_data(4, "x"), 0);       // no such column
  EXPECT_EQ(t.row(1).set_data(0, 1, "x"), 0);    // no such element
  EXPECT_EQ(t.row(1).add_column_element(0), 1);
  EXPECT_EQ(t.row(1).column_size(0), 2);
  EXPECT_EQ(t.row(1).set_data(0, 1, "y"), 1);
  EXPECT_EQ(t.row(1).get_data(0, 1), "y");
  EXPECT_EQ(t.row(1).get_data(0, 5), "");
  EXPECT_EQ(t.row(7).get_data(0), "");
  EXPECT_EQ(t.row(7).set_data(0, "z"), 0);        // missing row: inert
  EXPECT_EQ(t.row(7)->column_size(0), 0);
  EXPECT_EQ(t.delete_row(5), 0);
  EXPECT_EQ(t.delete_row(0), 1);
  EXPECT_EQ(t.delete_all_rows(), 1);
  EXPECT_EQ(t.row_count(), 0);
}

TEST(GridRt, InsertAndDeleteMoveLaterRows) {
  struct Case {
    long at;
    long result;
    const char* order;
  } cases[] = {
      {-1, 3, "r0 r1 r2 new "},
      {0, 0, "new r0 r1 r2 "},   // insert at the top
      {2, 2, "r0 r1 new r2 "},   // between collected lines
      {3, 3, "r0 r1 r2 new "},   // before the end = append
      {4, -1, "r0 r1 r2 "},      // beyond the row count
      {-2, -1, "r0 r1 r2 "},
  };
  for (const auto& c : cases) {
    GridRtBase t = Numbered(3);
    long r = t.insert_row(c.at);
    EXPECT_EQ(r, c.result) << c.at;
    if (r >= 0) t.row(r).set_data(0, "new");
    EXPECT_EQ(Col0(t), c.order) << c.at;
  }
  GridRtBase t = Numbered(4);
  t.delete_row(1);
  EXPECT_EQ(Col0(t), "r0 r2 r3 ");
}

TEST(GridRt, RowReferenceSurvivesOtherInserts) {
  GridRtBase t = Numbered(2);
  GridRt& r1 = t.row(1);
  t.insert_row(0);
  t.insert_row(0);
  r1.set_data(1, "kept");
  EXPECT_EQ(t.row(3).get_data(1), "kept");
}

TEST(GridRt, ColumnSizesOfTableAndRow) {
  GridRtBase t;
  t.set_column_count(8);
  EXPECT_EQ(t.set_column_size(0, 2), 1);
  EXPECT_EQ(t.set_column_size(4, 2), 1);
  EXPECT_EQ(t.set_column_size(8, 2), 0);
  long r = t.insert_row(-1);
  EXPECT_EQ(t.row(r).column_size(0), 2);
  EXPECT_EQ(t.row(r).column_size(1), 1);
  EXPECT_EQ(t.row(r).set_data(4, 1, "second"), 1);
  // A row column reset to one element drops the others.
  EXPECT_EQ(t.row(r).set_column_size(4, 1), 1);
  EXPECT_EQ(t.row(r).get_data(4, 1), "");
  EXPECT_EQ(t.row(r).column_size(4), 1);
  // More columns later: existing rows grow.
  t.set_column_count(10);
  EXPECT_EQ(t.row(r).set_data(9, "late"), 1);
}

TEST(GridRt, CopyIsDeep) {
  GridRtBase a = Numbered(2);
  GridRtBase b = a;
  b.row(0).set_data(0, "changed");
  EXPECT_EQ(a.row(0).get_data(0), "r0");
  EXPECT_EQ(b.row(0).get_data(0), "changed");
}

}  // namespace
