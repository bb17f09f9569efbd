// Request numbers of the Viadat warehouse link: the number-key record "PVIAD"
// of record type 1 holds the last number drawn (positions 9-24).
#pragma once
#include "runlib/scstring.h"
#include "runlib/svc.h"

namespace extwh {

// Draws the next request number (16 digits with leading zeros) under a lock
// on "PVIAD" (the record is created when missing). 1 with the number in
// nummer; 0 after a failure, shown as "FVIA001".."FVIA005" with the database
// status through the caller's message request (nummer unchanged).
long HoleExtLagerNummer(long appl, EAInteraction& meldung, SCString& nummer);

}  // namespace extwh
