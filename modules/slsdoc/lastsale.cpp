// The part's sales data after a sales line is stored: the quantity and unit
// of the last stored line in the part's sales record (28.67, 28.68). The
// sales block of a part is checked with the part (partchecks.cpp).

#include "frame/fields.h"
#include "slsdoc.h"

using namespace frame::fields;

void SCSLSDOC::LetzteVerkaufsmengeSchreiben() {
  frame::LocalBlock blk;
  const long a = static_cast<long>(appl);
  const long v = rtype::TEILEVERKAUF, d = rtype::DISPOSATZ;
  if (!DDFeldDefiniert(v, 68) || (ZeilenArt != 4 && ZeilenArt != 5)) return;
  if (MID(FieldTextIfDefined(KopfSatz, KopfSatzart, 7), 1, 1) == GutschriftKennung || KopfSatzart == rtype::ANGEBOTSKOPF)
    return;
  if (PositionVorhanden && FieldTextIfDefined(DispoSatz, d, 22) == FieldTextIfDefined(DispoAlt, d, 22) &&
      FieldTextIfDefined(DispoSatz, d, 33) == FieldTextIfDefined(DispoAlt, d, 33))
    return;
  // The sales record of the line's part.
  SCString satz = BlankRecord(v);
  PutFieldIfDefined(satz, v, 1, FieldTextIfDefined(DispoSatz, d, 7));
  ULONG isn = 0;
  ULONG st = DbsSelect(a, v, 1, 1, satz, isn);
  if (st != dbs::kOk) {
    SvcConfirmBox("F000149", a);
    DbsUnlock(a, v, 3, 0);
    return;
  }
  PutFieldIfDefined(satz, v, 67, FieldTextIfDefined(DispoSatz, d, 22));
  PutFieldIfDefined(satz, v, 68, FieldTextIfDefined(DispoSatz, d, 33));
  st = DbsUpdate(a, v, satz, isn, 0);
  if (st != dbs::kOk && st != 42 && st != 44) {
    SysFehlerAnfrage.appl = a;
    SysFehlerAnfrage.lFehler = static_cast<long>(st);
    SvcSysError(SysFehlerAnfrage);
  }
  DbsUnlock(a, v, 1, isn);
  if (FieldTextIfDefined(Teil28Satz, v, 1) == FieldTextIfDefined(satz, v, 1)) Teil28Satz = satz;
}
