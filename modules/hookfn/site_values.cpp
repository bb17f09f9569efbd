// Site-specific part values from the part-per-site record (record type 152).
#include "frame/fields.h"
#include "hookfn/site_values.h"
#include "runlib/dbs.h"
#include "runlib/dd.h"

using namespace frame::fields;

int StandortWert(unsigned long appl, long kind, SCString site, SCString part, SCString& value) {
  value.Empty();
  if (DDl(rtype::TEILSTANDORT, 31, 1) <= 0) return 0;
  if (IsBlank(site) || kind < 0 || kind > 5) return 0;
  SCString rec = BlankRecord(rtype::TEILSTANDORT);
  PutFieldIfDefined(rec, rtype::TEILSTANDORT, 1, part);
  PutFieldIfDefined(rec, rtype::TEILSTANDORT, 2, site);
  ULONG isn = 0;
  if (DbsSelect(static_cast<long>(appl), rtype::TEILSTANDORT, 0, 1, rec, isn) != dbs::kOk) return 0;
  static const long kSwitch[6] = {27, 30, 23, 23, 23, 27};
  static const long kValue[6] = {28, 31, 24, 25, 26, 29};
  if (FieldWholeIfDefined(rec, rtype::TEILSTANDORT, kSwitch[kind]) == 0) return 0;
  value = FieldTextIfDefined(rec, rtype::TEILSTANDORT, kValue[kind]);
  return 1;
}
