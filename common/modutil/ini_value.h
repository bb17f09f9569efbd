// INI values with their placeholders resolved: the settings that the EDI
// modules and the delivery-contract search read through one call.
#pragma once
#include "runlib/scstring.h"

namespace modutil {

// Value of `key` in INI section `section`; `standard` unchanged when the key
// is missing, else the value with its placeholders (functions, $globals)
// resolved by the string interpreter for application `appl`.
SCString holeIniWert(long appl, const char* section, const char* key, const SCString& standard);

}  // namespace modutil
