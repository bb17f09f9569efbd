// The runtime's option query: company options kept in ERP.INI [OPTIONS].
#include "runlib/appl.h"
#include "runlib/ini.h"

namespace rt {

long PgiQueryKO(long group, long option, long mode, long& status, SCString& value) {
  (void)mode;
  std::string key = std::to_string(group) + "." + std::to_string(option);
  SCString v;
  if (IniQueryValue("OPTIONS", key.c_str(), v) == 0) value = v;
  status = 0;
  return 0;
}

long PgiQueryKO(long group, long option, long mode, SCString& value) {
  long status = 0;
  return PgiQueryKO(group, option, mode, status, value);
}

}  // namespace rt
