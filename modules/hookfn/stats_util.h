// Helpers shared by the statistics and stock-record functions beside the
// field vocabulary of frame/fields.h: numbers formatted into a field's
// format, whole records and fields of named script buffers, and the date
// analysis of the date service.
#pragma once
#include "hookfn/hookfn.h"
#include <string>

namespace hookfn::stat {

// Formats value in the format fmt (SvcFormatValue, rounding mode) and gives
// its rightmost len characters. False when it does not fit (out then holds
// the "*" text of the formatter).
bool Format(unsigned long appl, double value, const SCString& fmt, long len, SCString& out, long mode = 1);
// Formats value in the dictionary format of (fmtRt, fmtField) into field of
// rec; false (field unchanged) when it does not fit.
bool PutNumber(unsigned long appl, long rt, SCString& rec, long field, double value, long fmtRt, long fmtField);

// Whole record text of a named buffer; false when there is none.
bool BufRecord(HookRtInstance& inst, const SCString& name, SCString& rec);
// Field of a named buffer as text / number; false when it cannot be read
// (value then "" / 0).
bool BufText(HookRtInstance& inst, const SCString& name, long field, SCString& value);
double BufNum(HookRtInstance& inst, const SCString& name, long field);

// Date analysis of the date service (function 10) for an eight-digit date;
// false when it cannot be broken down.
bool DateAnalysis(unsigned long appl, const SCString& yyyymmdd, SCString& result);

}  // namespace hookfn::stat
