// Fields of fixed-width record texts laid out by the data dictionary, and the
// small text helpers that go with them. Positions are 1-based; a blank is ' '.
//
// Every reader/writer comes in two forms: the plain one ends the run with a
// fatal escape when the dictionary lacks the field (like DDp/DDl), the
// "IfDefined" one reads such a field as "" and never writes it (the quiet
// DDp/DDl), for callers that accept a company dictionary without the field.
#pragma once
#include <string>
#include <string_view>

#include "runlib/scstring.h"

namespace frame::fields {

// ---- Texts ----
// s without blanks on both sides / at its end.
std::string Trim(std::string_view s);
std::string TrimRight(std::string_view s);
// True when s is empty or made of blanks only.
bool IsBlank(std::string_view s);
// s in upper case, umlauts and accented letters of CP850 included.
std::string Upper(std::string_view s);
// s cut or blank-padded to n characters ("" for n <= 0).
std::string Fit(std::string_view s, long n);
// The numeric value of a text (VAL: blank or garbage is 0).
double Number(std::string_view s);
// A number in plain form: whole numbers below 1e15 without decimals, others
// with up to ten significant digits.
std::string NumberText(double v);

// ---- Fields ----
// True when the dictionary defines the field (with a length above 0).
bool HasField(long rt, long field);
// True when the field's dictionary format is numeric ("N…"); false for an
// undefined field.
bool IsNumericField(long rt, long field);
// The field's text, always of the field's length (blanks where the record is
// shorter).
std::string FieldText(const std::string& rec, long rt, long field);
std::string FieldTextIfDefined(const std::string& rec, long rt, long field);
// The field's text read as a number (a blank field is 0).
double FieldNumber(const std::string& rec, long rt, long field);
double FieldNumberIfDefined(const std::string& rec, long rt, long field);
// Writes text left-aligned into the field, cut or blank-padded to its length;
// a record shorter than the field's end is first filled up with blanks.
void PutField(std::string& rec, long rt, long field, std::string_view text);
void PutFieldIfDefined(std::string& rec, long rt, long field, std::string_view text);
// Writes text right-aligned into the field: blanks in front, or only its
// rightmost characters when it is longer than the field.
void PutFieldRightIfDefined(std::string& rec, long rt, long field, std::string_view text);
// A record of blanks of the record type's length ("" for an unknown type).
SCString BlankRecord(long rt);

// ---- Globals ----
// Text of global variable `name` of application appl (0 = process-wide);
// binding creates it empty when it does not exist yet.
SCString GlobalText(const char* name, long appl = 0);

}  // namespace frame::fields
