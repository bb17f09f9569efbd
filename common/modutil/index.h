// Index queries of the data dictionary that modules share: whether a record
// type has an index of a given number, so a reader can take a better access
// path where the installation's dictionary offers it.
#pragma once

namespace modutil {

// The index number when the dictionary gives record type `satzart` an index
// `index` (DbsDDQueryIndex answers 0), else 0. No message, no side effect.
long pruefeIndex(long satzart, long index);

}  // namespace modutil
