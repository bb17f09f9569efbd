// Site-specific part values from the part-per-site record (record type 152).
#include "hookfn/site_values.h"
#include "purch_records.h"
#include "runlib/dbs.h"
#include "runlib/dd.h"

using namespace hookfn::purch;

int StandortWert(unsigned long appl, long kind, SCString site, SCString part, SCString& value) {
  value.Empty();
  if (DDl(152, 31, 1) <= 0) return 0;
  if (IsBlank(site.str()) || kind < 0 || kind > 5) return 0;
  SCString rec = BlankRecord(152);
  Put(rec, 152, 1, part.str());
  Put(rec, 152, 2, site.str());
  ULONG isn = 0;
  if (DbsSelect(static_cast<long>(appl), 152, 0, 1, rec, isn) != 0) return 0;
  static const long kSwitch[6] = {27, 30, 23, 23, 23, 27};
  static const long kValue[6] = {28, 31, 24, 25, 26, 29};
  if (Whole(rec, 152, kSwitch[kind]) == 0) return 0;
  value = Text(rec, 152, kValue[kind]);
  return 1;
}
