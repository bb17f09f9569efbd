// holeIniWert: an INI value read through IniQueryValue and resolved by the
// string interpreter; the default stands only for a key that is missing.
#include "modutil/ini_value.h"

#include "runlib/ini.h"
#include "runlib/sil.h"

namespace modutil {

SCString holeIniWert(long appl, const char* section, const char* key, const SCString& standard) {
  SCString wert;
  if (IniQueryValue(section, key, wert) != 0) return standard;
  SilResolveString(wert, nullptr, appl, 1);
  return wert;
}

}  // namespace modutil
