// What the postings that append a finished operation line to a production
// order share (other costs from a purchase invoice, an added operation from
// the shop floor): the status pair of header and line, the position behind
// the order's last line, the feedback reference number from "NKref1", the
// new line built from its feedback record and the header's status step.
// Internal to HOOKFN.
#pragma once
#include "hookfn/hookfn.h"

namespace hookfn::production {

// Writes a two-character status into field 3 and, where the record keeps the
// status twice (four characters from field 3, or a field 4), the second too.
void PutStatus(SCString& rec, long rt, const SCString& pair);

// A field copied between record types of different layouts: a numeric
// target gets the value in its format, a numeric source its digits
// left-aligned, otherwise the text itself.
void CopyField(unsigned long appl, HookRtInstance& inst, HookRtDataMWI& data, SCString& to, long toRt, long toField,
               const SCString& from, long fromRt, long fromField);
// A whole number into a field: in its format when it is numeric, else as text.
void PutWholeNumber(unsigned long appl, HookRtInstance& inst, HookRtDataMWI& data, SCString& rec, long rt, long field,
                    long v);

// The position of a line appended to the order (record type 53): the last
// line's position cut to tens plus 10, in the format of field 7. The last
// line is read with `lock`; `st` is the store status of a failed read (then
// the result is empty), else 0.
SCString NewLinePosition(unsigned long appl, HookRtInstance& inst, HookRtDataMWI& data, const SCString& order,
                         long lock, long& st);

// Draws the next feedback reference from the counter record "NKref1"
// (characters 39-48 the last number, 49-58 the highest, 59-68 the restart)
// under its lock and writes it back. 0 and the reference in the format of
// record 65 field 4; else the failing store status.
long DrawReference(unsigned long appl, HookRtInstance& inst, HookRtDataMWI& data, SCString& reference);

// True when a feedback record of this client letter and reference (sequence
// 0) exists already.
bool ReferenceTaken(unsigned long appl, const SCString& client, const SCString& reference);

// The finished line (record type 53) of a feedback record: kind `client`,
// "E", status 60, order and position, the fields copied from the feedback
// record, counts 1 and zero quantities.
SCString LineFromFeedback(unsigned long appl, HookRtInstance& inst, HookRtDataMWI& data, const SCString& client,
                          const SCString& order, const SCString& position, const SCString& feedback);

// The header's status after a line was added: below "50" it becomes 50,
// then below "55" with [PRDFBK] Vzkopf55 "Y" 55. True when it changed.
bool StepHeaderStatus(SCString& header);

}  // namespace hookfn::production
