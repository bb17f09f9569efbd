// HoleExtLagerNummer: the request numbers of the Viadat warehouse link from
// the number-key record "PVIAD" (see extlager.h).
#include "extwh/extlager.h"

#include <string>

#include "runlib/b2c.h"
#include "runlib/dbs.h"
#include "runlib/fmt.h"

namespace extwh {

namespace {

SCString PviadSatz() {
  SCString s(128, ' ');
  const char* k = "PVIAD";
  for (int i = 0; i < 5; ++i) s[i] = k[i];
  return s;
}

// Shows the message with the database status as first parameter; result 0.
long Melde(EAInteraction& meldung, const char* schluessel, unsigned long status) {
  meldung.sMeldung = schluessel;
  meldung.sPar1 = SCString(std::to_string(status) + "@");
  SvcMessageBox(meldung, 0);
  meldung.sPar1 = SCString(20, ' ');
  return 0;
}

}  // namespace

long HoleExtLagerNummer(long appl, EAInteraction& meldung, SCString& nummer) {
  meldung.lTyp = 0;
  meldung.appl = appl;
  SCString satz = PviadSatz();
  ULONG isn = 0;
  ULONG st = DbsSelect(appl, rtype::PARAMETER, 0, 1, satz, isn);
  if (st == dbs::kNextDelivered || st == dbs::kNotFound) {
    // Missing: create it blank except the key, then read it again.
    SCString neu = PviadSatz();
    ULONG neuIsn = 0;
    ULONG ins = DbsInsert(appl, rtype::PARAMETER, neu, neuIsn);
    if (ins != 0 && ins != dbs::kDuplicate) return Melde(meldung, "FVIA001", ins);
    satz = PviadSatz();
    st = DbsSelect(appl, rtype::PARAMETER, 0, 1, satz, isn);
  }
  if (st != 0) return Melde(meldung, "FVIA002", st);
  st = DbsLockSelected(appl, rtype::PARAMETER, 1, 1, satz, isn);
  if (st != 0) return Melde(meldung, (st >= 640 && st <= 767) ? "FVIA003" : "FVIA002", st);
  if (satz.GetLength() < 128) satz += SCString(static_cast<size_t>(128 - satz.GetLength()), ' ');
  EASvcFormatValue fmt;
  fmt.appl = appl;
  fmt.lModus = 1;
  fmt.dWert = _iSCB2C::VAL(satz.Mid(8, 16)) + 1;
  fmt.sFormat = "N16  ";
  SvcFormatValue(fmt);
  SCString neu = _iSCB2C::RIGHT(fmt.sErgebnis, 16);
  neu.Replace(" ", "0");
  for (long i = 0; i < 16; ++i) satz[8 + i] = neu[i];
  st = DbsUpdate(appl, rtype::PARAMETER, satz, isn);
  if (st != 0) {
    DbsUnlock(appl, rtype::PARAMETER, 1, isn);
    return Melde(meldung, "FVIA004", st);
  }
  st = DbsUnlock(appl, rtype::PARAMETER, 1, isn);
  if (st != 0) return Melde(meldung, "FVIA005", st);
  nummer = neu;
  return 1;
}

}  // namespace extwh
