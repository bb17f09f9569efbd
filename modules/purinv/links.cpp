// Stored links (record 129) of positions taken off the invoice: removing a
// position drops its link rows from D129, so the save deletes the stored
// records it remembered, and the order surcharge each named loses its
// invoiced mark.
#include <string>

#include "frame/fields.h"
#include "purinv.h"
#include "runlib/dbs.h"

namespace ff = frame::fields;

long SCPURINV::loeLinksSchreiben() {
  for (const auto& [satz, nr] : geloeschte129_) {
    SCString such = satz;
    long i129 = nr;
    msg.sPar1 = "129";
    msg.sPar2 = ff::TrimBlanks(ff::FieldText(satz, 129, 2)) + "/" + ff::TrimBlanks(ff::FieldText(satz, 129, 3));
    if (!DbsSelectChk(such, 129, 0, 1, i129)) return -146;
    // Gone already (deleted with the whole invoice by another save).
    if (dbStatus != 0) {
      dbStatus = 0;
      continue;
    }
    b129 = such;
    bM129 = such;
    isn129 = i129;
    if (!setZuAbKenn(1)) return -147;
    if (!DbsDeleteChk(129, such, i129)) return -148;
  }
  dbStatus = 0;
  return 0;
}

void SCPURINV::d129ZeileEntfernt(long zeile) {
  auto nachruecken = [&](GridRt& z, long spalte) {
    const SCString w = z.get_data(spalte);
    if (w.IsEmpty()) return;
    const long n = ff::WholeNumber(w);
    if (n > zeile) z.set_data(spalte, SCString(std::to_string(n - 1)));
  };
  for (long r = 0; r < RE.row_count(); ++r) nachruecken(RE.row(r), 6);
  for (GridRtBase* l : {&STL_GAB, &STL_GAL})
    for (long r = 0; r < l->row_count(); ++r) nachruecken(l->row(r), 4);
}
