// Message boxes the modules show the same way: a plain message with its
// parameters terminated by "@", a yes/no question, and the file messages
// "F755002" to "F755012" for the status of a failed file service.
#pragma once
#include "runlib/scstring.h"
#include "runlib/svc.h"

namespace modutil {

// Shows the message of `rq` (key `key` when it is not empty) as a plain box:
// "@" is appended to each of the four parameters; afterwards parameters 1
// and 2 are 20 blanks again and parameters 3 and 4 empty.
void MeldungBoxZeigen(EAInteraction& rq, const SCString& key);

// Asks question `key` (yes/no, default yes) with the parameters the caller
// put into `rq`, each terminated by "@"; true when the answer is yes.
bool frageJaNein(EAInteraction& rq, const SCString& key);

// The message key of a file status: "F755002" .. "F755012", "" for 0 and
// for 190 (end of file, silent).
SCString dateiFehlerSchluessel(unsigned long code);

// Shows the file message of `code` with the file name in parameter 1 (and
// the code as decimal text in parameter 2 for "F755006"); parameter 3, the
// step being done, is the caller's. Nothing for 0 and 190.
void meldeDateiFehler(EAInteraction& rq, unsigned long code, const SCString& datei);

}  // namespace modutil
