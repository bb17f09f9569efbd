// Site-specific part values: a site may override some values of a part
// (record type 152, part x site) when it switches them on.
#pragma once
#include "hookfn/hookfn.h"

// One value of the part at the site: kind 0 field 28 (switch 27), 1 field 31
// (switch 30), 2 field 24, 3 field 25, 4 field 26 (switch 23), 5 field 29
// (switch 27). Returns 1 and the value (possibly blank) when the site has the
// record and the value is switched on; else 0 with an empty value. Nothing
// is reported.
ERP_EXPORT int StandortWert(unsigned long appl, long kind, SCString site, SCString part, SCString& value);
