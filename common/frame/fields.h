// The one vocabulary of field and text helpers the modules share: fields of
// fixed-width record texts laid out by the data dictionary, the text rules
// that go with them (cut, pad, trim, upper case, number texts) and reads of
// global texts. Everything works on SCString bytes (CP850); positions are
// 1-based; a blank is ' '. No helper follows the process locale.
//
// Names state the rule. Where two rules differ, both exist under their own
// names (FitLeft/FitRight/PadAtLeast, MidPadded/MidClipped,
// OverwriteAt/OverwriteAtGrowing, TrimBlanks/TrimWhitespace,
// UpperCp850/UpperAscii, CompactNumberText/WholeNumberText, GlobalText/
// GlobalTextNoCreate/GlobalTextOrProcess). A field reader or writer without
// suffix ends the run with a fatal escape when the dictionary lacks the field
// (like DDp/DDl); its "IfDefined" form reads such a field as "" (0, ' ') and
// never writes it (the quiet DDp/DDl), for callers that accept a company
// dictionary without the field.
//
// Not for: formatting numbers into a field's format (SvcFormatValue), reads
// of named script buffers, date, currency and unit conversions; those stay
// with the module that owns them.
#pragma once
#include <string>
#include <string_view>

#include "runlib/scstring.h"

namespace frame::fields {

// ---- Texts ----
// s without blanks on both sides (tabs and line ends stay).
SCString TrimBlanks(const SCString& s);
// s without blanks at its end (tabs and line ends stay).
SCString TrimBlanksRight(const SCString& s);
// s without blanks, tabs, CRs and LFs on both sides (as SCString::Trim).
SCString TrimWhitespace(const SCString& s);
// s without blanks, tabs, CRs and LFs at its end (as SCString::TrimRight).
SCString TrimWhitespaceRight(const SCString& s);
// True when s is empty or made of blanks only (a tab is not blank).
bool IsBlank(const SCString& s);
// True for the ASCII digits '0'..'9' only.
bool IsDigit(char c);
// s in upper case, umlauts and accented letters of CP850 included ('ß' stays).
SCString UpperCp850(const SCString& s);
// s with only 'a'..'z' upper-cased; umlauts and other bytes from 0x80 stay.
SCString UpperAscii(const SCString& s);
// s left-aligned in n characters: cut at the end or blank-padded ("" for n <= 0).
SCString FitLeft(const SCString& s, long n);
// s right-aligned in n characters: its rightmost n, or blanks in front ("" for n <= 0).
SCString FitRight(const SCString& s, long n);
// s blank-padded to at least n characters; a longer s stays whole.
SCString PadAtLeast(const SCString& s, long n);
// len characters from pos, blank-padded to len (all blanks beyond the end or for pos < 1; "" for len <= 0).
SCString MidPadded(const SCString& s, long pos, long len);
// len characters from pos, clipped at the end; "" for pos < 1, len <= 0 or pos past the end.
SCString MidClipped(const SCString& s, long pos, long len);
// Character n of s; a blank for n < 1 or beyond its end.
char CharAt(const SCString& s, long n);
// Writes v over s from pos; s keeps its length (what falls beyond is dropped); pos < 1 writes nothing.
void OverwriteAt(SCString& s, long pos, const SCString& v);
// Writes v over s from pos; s first grows with blanks to reach v's end; pos < 1 writes nothing.
void OverwriteAtGrowing(SCString& s, long pos, const SCString& v);

// ---- Numbers ----
// The numeric value of a text (VAL: leading number, blank or garbage is 0).
double Number(const SCString& s);
// The numeric value of a text cut toward zero (INTEGER of VAL).
long WholeNumber(const SCString& s);
// "%.0f" for whole numbers below 1e15 (-0 gives "-0"), else "%.10g" (1e15 gives "1e+15").
SCString CompactNumberText(double v);
// "%lld" for whole numbers a long long holds (1e15 gives all 16 digits, -0 gives "0"), else "%.10g".
SCString WholeNumberText(double v);

// ---- Fields ----
// True when the dictionary defines the field (with a length above 0).
bool HasField(long rt, long field);
// True when the field's dictionary format is numeric ("N…"); false for an undefined field.
bool IsNumericField(long rt, long field);
// The field's text, blank-padded to the field's length where the record is shorter.
SCString FieldText(const SCString& rec, long rt, long field);
// The field's text as FieldText; "" for an undefined field.
SCString FieldTextIfDefined(const SCString& rec, long rt, long field);
// The field's text clipped at the record's end (MID: shorter, or "", where the record ends early).
SCString FieldTextClipped(const SCString& rec, long rt, long field);
// The field's first character; a blank for an empty or undefined field.
char FieldChar1IfDefined(const SCString& rec, long rt, long field);
// The field's text read as a number (a blank field is 0).
double FieldNumber(const SCString& rec, long rt, long field);
// The field's text read as a number; 0 for an undefined field.
double FieldNumberIfDefined(const SCString& rec, long rt, long field);
// The field's number cut toward zero; 0 for an undefined field.
long FieldWholeIfDefined(const SCString& rec, long rt, long field);
// Writes text left-aligned into the field, cut or blank-padded; a shorter record first grows with blanks.
void PutField(SCString& rec, long rt, long field, const SCString& text);
// As PutField; an undefined field is not written.
void PutFieldIfDefined(SCString& rec, long rt, long field, const SCString& text);
// Writes text right-aligned into the field (FitRight); a shorter record grows; undefined: not written.
void PutFieldRightIfDefined(SCString& rec, long rt, long field, const SCString& text);
// Numeric field: the blank-trimmed text right-aligned; else text left-aligned; undefined: not written.
void PutFieldByFormatIfDefined(SCString& rec, long rt, long field, const SCString& text);
// Writes text (cut to the field) over the field's start, the rest stays; record grows; undefined: not written.
void OverwriteFieldStartIfDefined(SCString& rec, long rt, long field, const SCString& text);
// Blanks of the field's length.
SCString BlankField(long rt, long field);
// A record of blanks of the record type's length ("" for an unknown type).
SCString BlankRecord(long rt);

// ---- Globals ----
// Text of global name of application appl (0 = process-wide); binds it, so a missing one is created empty.
SCString GlobalText(const char* name, long appl = 0);
// Text of global name of application appl (0 = process-wide); "" when missing, creates nothing.
SCString GlobalTextNoCreate(const char* name, long appl = 0);
// The application's own global when it exists (appl != 0), else the process-wide one; creates nothing.
SCString GlobalTextOrProcess(const char* name, long appl);

}  // namespace frame::fields
