// Down payments of the invoice: the rows of ANZ (record 140 per down
// payment, column 2 the settled down-payment invoice, column 3 the ANZb row
// of its agreement 139), their edited amounts and their share of the tax
// table and of the header totals.
#include <string>

#include "frame/fields.h"
#include "purinv.h"

namespace ff = frame::fields;

long SCPURINV::anzANZ(const SCString& auswahl) {
  if (auswahl.IsEmpty()) return ANZ.row_count();
  long n = 0;
  for (long i = 0; i < ANZ.row_count(); ++i) {
    b140 = ANZ.row(i).get_data(0, 0);
    if (getS(140, 7) == "- ") continue;
    if (auswahl == "?aktiv" || getS(140, 8) == auswahl) ++n;
  }
  return n;
}

void SCPURINV::setANZdiff() {
  SetToDOUBLE(255, 1715, getD(139, 11) - getD(139, 13));
  if (anzModus == 1) SetToDOUBLE(255, 1745, getD(139, 13) - getD(139, 15));
  else SetToDOUBLE(255, 1745, getD(2140, 18) - getD(2140, 43));
}

long SCPURINV::setANZbetr(long zeile) {
  const char* proz = "setANZbetr/";
  if (zeile >= 0) {
    double alt = getD(140, 18);
    if (anzModus == 1) {
      SetToDOUBLE(139, 13, getD(139, 13) - alt + getD(255, 1700));
      SetToDOUBLE(140, 18, getD(255, 1700));
    } else {
      SetToDOUBLE(139, 15, getD(139, 15) + alt + getD(255, 1730));
      SetToDOUBLE(140, 18, -getD(255, 1730));
      SetToDOUBLE(2140, 43, getD(2140, 43) + alt + getD(255, 1730));
      if (!ANZ.row(zeile).set_data(2, 0, b2140)) return Spur(proz, "ANZ,set_data2,0"), 0;
    }
    rechne(140, 19, 18, '-', 17);
    if (!ANZ.row(zeile).set_data(0, 0, b140)) return Spur(proz, "ANZ,set_data0,0"), 0;
    long k = ff::WholeNumber(ANZ.row(zeile).get_data(3));
    if (k < 0) return Spur(proz, "ANZb,row"), 0;
    if (!ANZb.row(k).set_data(0, 0, b139)) return Spur(proz, "ANZb,set_data0,0"), 0;
    setANZdiff();
  }
  for (long i = 0; i < MuSt.row_count(); ++i) {
    if (!MuSt.row(i).set_data(10, "0") || !MuSt.row(i).set_data(19, "0")) return Spur(proz, "MuSt,set_data"), 0;
  }
  double s17 = 0, s18 = 0;
  long n = anzANZ("");
  for (long q = 0; q < n; ++q) {
    SCString satz = ANZ.row(q).get_data(0, 0);
    if (ff::FieldText(satz, 140, 7) == "- ") continue;
    // Each down payment with its own tax code (the row's record, not the
    // record last loaded into buffer 140).
    SCString kz = ff::FieldText(satz, 140, 23);
    long m = 140;
    MultiSteuerAnzahl = MultiSteuer(kz, m, "", "", "");
    long r = MultiSteuerFindRow(kz);
    double v = ff::FieldNumber(satz, 140, 17);
    s17 += v;
    if (!MultiSteuerAddSteuerBasis(r, 10, v, 0)) return 0;
    double w = ff::FieldNumber(satz, 140, 18);
    s18 += w;
    if (!MultiSteuerAddSteuerBasis(r, 19, w, 0)) return 0;
  }
  SetToDOUBLE(125, 42, s17);
  SetToDOUBLE(125, 43, s18);
  return 1;
}
