// Position tables: an in-memory table of rows; every row has the table's
// columns, every column of a row holds one or more text elements. Modules
// keep order lines, invoice positions and work lists in them.
//
// Rows and elements are numbered from 0. Return values (callers test them
// exactly so):
//   set_column_count            0 ok, != 0 bad count
//   insert_row                  new row index >= 0, -1 failure
//   row_count, column_size      counts
//   set_data, set_column_size,
//   delete_row, delete_all_rows,
//   add_column_element          1 ok, 0 failure
//   get_data                    the text, "" out of range
// A row reference stays valid while the row exists (inserting or deleting
// other rows does not move it). row(i) of a missing row gives an inert row:
// reads give "", writes fail.
#pragma once
#include <memory>
#include <vector>

#include "runlib/scstring.h"

class GridRt {
 public:
  // Element elem (default 0) of column col.
  SCString get_data(long col, long elem = 0) const;
  long set_data(long col, const SCString& text) { return set_data(col, 0, text); }
  long set_data(long col, long elem, const SCString& text);
  long set_data(long col, const char* text) { return set_data(col, 0, SCString(text)); }
  long set_data(long col, long elem, const char* text) { return set_data(col, elem, SCString(text)); }
  // Number of elements of column col (0 for a column the row does not have).
  long column_size(long col) const;
  // Gives column col exactly n elements (n >= 1; new elements empty, surplus
  // ones dropped).
  long set_column_size(long col, long n);
  // Appends one empty element to column col.
  long add_column_element(long col);
  long column_count() const { return static_cast<long>(cols_.size()); }
  bool valid() const { return valid_; }
  // Lets callers write both row(i).get_data(..) and row(i)->get_data(..).
  GridRt* operator->() { return this; }
  const GridRt* operator->() const { return this; }

 private:
  friend class GridRtBase;
  std::vector<std::vector<SCString>> cols_;
  bool valid_ = true;
};

class GridRtBase {
 public:
  GridRtBase() = default;
  explicit GridRtBase(long columns) { set_column_count(columns); }
  GridRtBase(const GridRtBase& o);
  GridRtBase& operator=(const GridRtBase& o);
  GridRtBase(GridRtBase&&) = default;
  GridRtBase& operator=(GridRtBase&&) = default;
  virtual ~GridRtBase() = default;

  // Sets the number of columns; existing rows gain or lose columns.
  long set_column_count(long n);
  long column_count() const { return static_cast<long>(colSizes_.size()); }
  // Element count that column col gets in rows inserted from now on (n >= 1).
  long set_column_size(long col, long n);
  // Element count column col gets in new rows (0 for an unknown column).
  long column_size(long col) const;

  // -1 appends; 0 <= i <= row_count() inserts before row i (later rows move
  // down); any other i fails with -1.
  long insert_row(long i = -1);
  GridRt& row(long i);
  const GridRt& row(long i) const;
  long row_count() const { return static_cast<long>(rows_.size()); }
  // Removes row i; later rows move up.
  long delete_row(long i);
  long delete_all_rows();

 private:
  std::vector<long> colSizes_;
  std::vector<std::unique_ptr<GridRt>> rows_;
  mutable GridRt inert_;
};
