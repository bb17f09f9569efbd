// Position tables. Rows are held by pointer so that a row reference handed to
// a caller survives inserts and deletes of other rows.
#include "gridrt/gridrt.h"

SCString GridRt::get_data(long col, long elem) const {
  if (!valid_ || col < 0 || col >= column_count()) return SCString();
  const auto& c = cols_[static_cast<size_t>(col)];
  if (elem < 0 || elem >= static_cast<long>(c.size())) return SCString();
  return c[static_cast<size_t>(elem)];
}

long GridRt::set_data(long col, long elem, const SCString& text) {
  if (!valid_ || col < 0 || col >= column_count()) return 0;
  auto& c = cols_[static_cast<size_t>(col)];
  if (elem < 0 || elem >= static_cast<long>(c.size())) return 0;
  c[static_cast<size_t>(elem)] = text;
  return 1;
}

long GridRt::column_size(long col) const {
  if (!valid_ || col < 0 || col >= column_count()) return 0;
  return static_cast<long>(cols_[static_cast<size_t>(col)].size());
}

long GridRt::set_column_size(long col, long n) {
  if (!valid_ || col < 0 || col >= column_count() || n < 1) return 0;
  cols_[static_cast<size_t>(col)].resize(static_cast<size_t>(n));
  return 1;
}

long GridRt::add_column_element(long col) {
  if (!valid_ || col < 0 || col >= column_count()) return 0;
  cols_[static_cast<size_t>(col)].emplace_back();
  return 1;
}

GridRtBase::GridRtBase(const GridRtBase& o) : colSizes_(o.colSizes_) {
  rows_.reserve(o.rows_.size());
  for (const auto& r : o.rows_) rows_.push_back(std::make_unique<GridRt>(*r));
}

GridRtBase& GridRtBase::operator=(const GridRtBase& o) {
  if (this != &o) {
    GridRtBase copy(o);
    *this = std::move(copy);
  }
  return *this;
}

long GridRtBase::set_column_count(long n) {
  if (n < 0) return 1;
  colSizes_.resize(static_cast<size_t>(n), 1);
  for (auto& r : rows_) r->cols_.resize(static_cast<size_t>(n), std::vector<SCString>(1));
  return 0;
}

long GridRtBase::set_column_size(long col, long n) {
  if (col < 0 || col >= column_count() || n < 1) return 0;
  colSizes_[static_cast<size_t>(col)] = n;
  return 1;
}

long GridRtBase::column_size(long col) const {
  if (col < 0 || col >= column_count()) return 0;
  return colSizes_[static_cast<size_t>(col)];
}

long GridRtBase::insert_row(long i) {
  long count = row_count();
  if (i < -1 || i > count) return -1;
  auto r = std::make_unique<GridRt>();
  r->cols_.reserve(colSizes_.size());
  for (long n : colSizes_) r->cols_.emplace_back(static_cast<size_t>(n));
  if (i == -1) i = count;
  rows_.insert(rows_.begin() + i, std::move(r));
  return i;
}

GridRt& GridRtBase::row(long i) {
  if (i >= 0 && i < row_count()) return *rows_[static_cast<size_t>(i)];
  inert_ = GridRt();
  inert_.valid_ = false;
  return inert_;
}

const GridRt& GridRtBase::row(long i) const { return const_cast<GridRtBase*>(this)->row(i); }

long GridRtBase::delete_row(long i) {
  if (i < 0 || i >= row_count()) return 0;
  rows_.erase(rows_.begin() + i);
  return 1;
}

long GridRtBase::delete_all_rows() {
  rows_.clear();
  return 1;
}
