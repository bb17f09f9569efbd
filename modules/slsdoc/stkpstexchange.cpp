// Stock transfer handed to the stock-posting program STKPST: the posting
// document (posting code "193", the current part from one warehouse to
// another) goes to STKPST through hooks::StkpstBuchungStarten, which starts
// it by its start string, waits until it has ended and gives its answer as
// the one result code; an application without a frame first gets the helper
// frame "ADUMMY".
#include "frame/fields.h"
#include "hooks/stkpst_start.h"
#include "slsdoc.h"

using namespace frame::fields;

long SCSLSDOC::LagerUmbuchungStarten(const SCString& start, const SCString& vonLager, const SCString& nachLager,
                                     const SCString& menge) {
  frame::LocalBlock blk;
  const long a = static_cast<long>(appl);
  const long d = rtype::DISPOSATZ;
  // Record fields as they stand (fixed width, not trimmed).
  const hooks::StkpstAttribute attribute = {
      {"postingcode", "193"},
      {"itemno", FieldTextIfDefined(TeilSatz, rtype::TEILESTAMM, 3)},
      {"fromstoreid", vonLager},
      {"fromstockplace", ""},
      {"tostoreid", nachLager},
      {"tostockplace", ""},
      {"batchno", ""},
      {"bookquantity", menge},
      {"quantityunit", FieldTextIfDefined(DispoSatz, d, 35)},
      {"bookedquantity", menge},
      {"serialno", ""},
      {"costcenter", ""},
      {"orderno", FieldTextIfDefined(DispoSatz, d, 11)},
      {"posno", FieldTextIfDefined(DispoSatz, d, 12)},
      {"uposno", FieldTextIfDefined(DispoSatz, d, 40)},
  };
  return hooks::StkpstBuchungStarten(a, start, attribute, true);
}
