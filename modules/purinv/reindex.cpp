// Invoice positions by order position while the goods receipts of a
// selection are read: every receipt asks how many positions of the invoice
// already belong to its order position, and rebuilds the account memo over
// all positions. Positions are only appended to RE meanwhile, so an index by
// order-position key and a memo fed once per row answer each receipt without
// a walk over the whole invoice.
#include "frame/fields.h"
#include "purinv.h"

namespace ff = frame::fields;

void SCPURINV::reIndexAn() {
  reIndex_.clear();
  reMemo_ = SCString();
  reIndexZeilen_ = 0;
}

void SCPURINV::reIndexAus() {
  reIndex_.clear();
  reMemo_ = SCString();
  reIndexZeilen_ = -1;
}

long SCPURINV::anzPosIndex() {
  const long n = RE.row_count();
  if (n < reIndexZeilen_) reIndexAn();
  if (reIndexZeilen_ < n) {
    // The memo is fed in its own buffer, so other users of the work buffer
    // in between do not disturb it.
    std::swap(b300, reMemo_);
    for (long i = reIndexZeilen_; i < n; ++i) {
      const SCString satz = RE.row(i).get_data(1, 0);
      const SCString k = ff::FieldText(satz, 128, 16) + ff::FieldText(satz, 128, 17) + ff::FieldText(satz, 128, 18);
      reIndex_[k.str()].push_back(i);
      merkeKontierung(satz, i == 0 ? "Start" : "");
    }
    std::swap(b300, reMemo_);
    reIndexZeilen_ = n;
  }
  if (n > 0 && reMemo_.GetLength() > 200) {
    if (b300.GetLength() < 300) b300 = ff::FitLeft(b300, 300);
    ff::OverwriteAtGrowing(b300, 201, ff::MidClipped(reMemo_, 201, reMemo_.GetLength() - 200));
  }
  const SCString schl = getS(128, 16) + getS(128, 17) + getS(128, 18);
  auto it = reIndex_.find(schl.str());
  if (it == reIndex_.end()) return 0;
  long anzahl = 0;
  for (long i : it->second) {
    const long anz = ff::WholeNumber(RE.row(i).get_data(0));
    if (anz < 0) return Spur("anzPos:", "RE,get_data0"), -1;
    if (anz != 0) ++anzahl;
  }
  return anzahl;
}
