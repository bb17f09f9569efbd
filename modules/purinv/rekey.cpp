// Supplier change on a stored invoice: an invoice is keyed by its number and
// its supplier, so a new supplier either finds the invoice stored under the
// new key (that one is opened instead) or, when the clerk does not keep the
// invoice under the new supplier, starts a new invoice with the same number
// for the new supplier. The invoice left behind is released unchanged.
#include "frame/fields.h"
#include "modutil/modutil.h"
#include "purinv.h"
#include "runlib/dd.h"

namespace ff = frame::fields;
using modutil::DDFeldDefiniert;

long SCPURINV::kopfNeuerSchluesselSuchen(SCString& gefunden, long& isnGef) {
  // Headers by invoice number and supplier (index 3). A header of the other
  // credit-note kind counts as not found.
  gefunden = ff::BlankRecord(125);
  ff::PutField(gefunden, 125, 13, getS(125, 13));
  ff::PutField(gefunden, 125, 10, getS(125, 10));
  const SCString such = gefunden;
  isnGef = 0;
  if (!DbsSelectChk(gefunden, 125, 0, 3, isnGef)) return -9;
  if (dbStatus != 0 || ff::FieldText(gefunden, 125, 13) != ff::FieldText(such, 125, 13) ||
      ff::FieldText(gefunden, 125, 10) != ff::FieldText(such, 125, 10)) {
    dbStatus = 10;
    return 0;
  }
  if (DDFeldDefiniert(125, 85)) {
    const SCString d = ff::FieldText(gefunden, 125, 85);
    const char schalter = ff::CharAt(dd255satz, 421);
    if (d != SCString(1, schalter) && !(ff::IsBlank(d) && schalter == '0') && schalter != ' ') {
      dbStatus = 10;
      return 0;
    }
  }
  return 1;
}

long SCPURINV::rechNeuerSchluessel(const SCString* gefunden, long isnGef) {
  const SCString lief = getS(125, 10);
  const SCString nr = getS(255, pf125_13a);
  const char schalter = ff::CharAt(dd255satz, 421);
  // The invoice left behind: its lock goes, a turnover its check booked is
  // taken back, nothing of it is written.
  umsatzZuruecknehmen();
  for (long rt : {128L, 125L, 114L}) DbsUnlockChk(rt, 3, 0);
  kopfSperre = 0;
  if (!initRech("ALL")) return -9;
  if (gefunden) {
    // The invoice stored under the new key: the search by number and the
    // supplier in hand opens it with its lock.
    neuLadenAnsicht = 1;
    neuLadenLief = 1;
    b125 = *gefunden;
    isn125 = isnGef;
    return rechSuchen(nr, schalter);
  }
  // A new invoice of the new supplier under the same number; the supplier is
  // its own payee until the clerk names another. The search by number and
  // supplier then finds nothing and prepares it.
  setToScs(125, 10, lief);
  setToScs(125, 72, lief);
  if (!ausZahlEmpf("")) return -9;
  neuLadenLief = 1;
  if (einReNrint) {
    setFeldFlag2(1, 125012);
    setFokusFeld(1, 125012, "", "mitCheck");
  } else {
    SetToDOUBLE(125, 12, 0);
  }
  setFeldFlag2(1, 125072);
  return rechSuchen(nr, schalter);
}
