// Record-text helpers shared by the statistics and stock-record functions:
// fields of fixed-length record texts placed by the data dictionary, numbers
// formatted into a field's format, global texts and named-buffer reads.
#pragma once
#include <string>

#include "hookfn/hookfn.h"

namespace hookfn::stat {

// BASIC MID: len characters from the 1-based pos, clipped to the text.
// Own rule: clips, where prodrec::Mid and sales::Bytes pad with blanks.
std::string Mid(const std::string& s, long pos, long len);
// Text with trailing blanks removed / with blanks on both sides removed.
std::string TrimRight(std::string s);
std::string Trim(const std::string& s);
std::string Upper(std::string s);
// True when s is empty or made of blanks only.
bool Blank(const std::string& s);
// s cut or blank-padded to n characters.
std::string Fit(const std::string& s, long n);
// Numeric value of a text (VAL: blank or garbage is 0).
double Num(const std::string& s);

// Field text of rec (blanks of the field length when the record is shorter;
// empty when the dictionary lacks the field).
std::string Field(long rt, const std::string& rec, long field);
double FieldNum(long rt, const std::string& rec, long field);
// Writes text left-aligned into the field (cut / blank-padded); nothing when
// the dictionary lacks the field.
void PutText(long rt, std::string& rec, long field, const std::string& text);
// Writes text right-aligned into the field (its rightmost characters).
void PutRight(long rt, std::string& rec, long field, const std::string& text);

// Formats value in the format fmt (SvcFormatValue, rounding mode) and gives
// its rightmost len characters. False when it does not fit (out then holds
// the "*" text of the formatter).
bool Format(unsigned long appl, double value, const SCString& fmt, long len, std::string& out, long mode = 1);
// Formats value in the dictionary format of (fmtRt, fmtField) into field of
// rec; false (field unchanged) when it does not fit.
bool PutNumber(unsigned long appl, long rt, std::string& rec, long field, double value, long fmtRt, long fmtField);

// Process-wide global text; the application's own for appl != 0.
std::string Global(const char* name, long appl = 0);

// Whole record text of a named buffer; false when there is none.
bool BufRecord(HookRtInstance& inst, const SCString& name, std::string& rec);
// Field of a named buffer as text / number; false when it cannot be read
// (value then "" / 0).
bool BufText(HookRtInstance& inst, const SCString& name, long field, std::string& value);
double BufNum(HookRtInstance& inst, const SCString& name, long field);

// Date analysis of the date service (function 10) for an eight-digit date;
// false when it cannot be broken down.
bool DateAnalysis(unsigned long appl, const std::string& yyyymmdd, std::string& result);

}  // namespace hookfn::stat
