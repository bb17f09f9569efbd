// A posting handed to the stock-posting program STKPST: the posting document
// (one "row" element of the given attributes under "data") goes into
// GV_STKPST_xmldata, STKPST is started by its start string through the GUI
// callback "CBsCallModProc", and the caller waits until the started
// application has ended. What STKPST left in GV_STKPST_errorcode and
// GV_STKPST_errortext becomes the one result:
//   STKPST's error code (0 posted), -1001 no XML parser, -1002 no callback,
//   -1003 the start was refused, -1004 STKPST never answered (or, with
//   mitRahmen, the helper frame "ADUMMY" of MENROT could not be started;
//   its code is then in GV_STKPST_errorcode).
#pragma once
#include <utility>
#include <vector>

#include "runlib/scstring.h"

namespace hooks {

using StkpstAttribute = std::vector<std::pair<const char*, SCString>>;

// attribute: name and value of each attribute in order (values in the
// program's code page, fixed width as they stand). mitRahmen: an
// application without a frame first starts "ADUMMY" of MENROT to get one.
long StkpstBuchungStarten(long appl, const SCString& startString, const StkpstAttribute& attribute,
                          bool mitRahmen = false);

}  // namespace hooks
