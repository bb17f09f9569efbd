#include "modutil/modutil.h"

#include "runlib/dbs.h"
#include "runlib/dd.h"

namespace modutil {

long DDFeldDefiniert(long satzart, long feld) {
  return DbsDDQueryField(satzart, feld) == dbs::kOk ? 1 : 0;
}

SCString holeJahrhundert(const SCString& jahr) {
  const std::string_view s = jahr.view();
  const std::string_view vier = s.substr(0, 4);
  if (vier == "0000") return SCString("00");
  if (vier == "9999") return SCString("99");
  return SCString(s.substr(0, 2) < "80" ? "20" : "19");
}

}  // namespace modutil
