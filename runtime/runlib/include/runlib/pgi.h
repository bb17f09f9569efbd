// Registered buffers: program strings made known to the runtime under a
// buffer index, so that masks, print forms, database views and scripts
// address them by number. The usual numbers: the record type for a record
// buffer, 1000/2000/10000/11000 + record type for further buffers of the same
// type, 255 the mask buffer, 252 the list header, free numbers for work
// strings. The runtime keeps a pointer to the caller's string: the string must
// live until it is released or the application ends, and every use reads its
// current content. All positions are 1-based.
#pragma once
#include "runlib/scstring.h"

// Registers buf under index for appl (a second registration of the same
// index replaces the first). 0 done; 3 invalid application.
long PgiAssociateBUFINDEX(long index, SCString& buf, long appl);
long PgiAssociateBUFINDEX(long index, SCString* buf, long appl);
// Forgets the registration. 0 done, 1 nothing registered under index.
long PgiReleaseBUFINDEX(long index, long appl);
// Copies len characters from position pos of buffer index into target
// (target becomes exactly len characters; positions beyond the buffer's end
// read as blanks). 0 done; 1 index not registered; 2 pos < 1 or len < 0.
long PgiQueryAreaBUFINDEX(long index, long pos, long len, SCString& target, long appl);
// Overwrites len characters at position pos of buffer index with text (cut
// or blank-padded to len); the buffer keeps its length. 0 done; 1 index not
// registered; 2 the area does not lie inside the buffer (the part inside is
// written).
long PgiSetAreaBUFINDEX(long index, long pos, long len, const SCString& text, long appl);

namespace rt {
// The string registered under index for appl, or nullptr. For the runtime's
// own areas (print forms, masks, views); valid until the registration ends.
SCString* FindBuffer(long appl, long index);
}  // namespace rt
