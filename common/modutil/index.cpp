// Index queries of the data dictionary (see index.h).
#include "modutil/index.h"

#include "runlib/dbs.h"
#include "runlib/dd.h"

namespace modutil {

long pruefeIndex(long satzart, long index) {
  return DbsDDQueryIndex(satzart, index) == dbs::kOk ? index : 0;
}

}  // namespace modutil
