// The module's script hooks: "435-DEL" runs for a dispo record whose
// quantity the clearing of LieferterminAendern (mode 22) has just set to
// zero; "435-ZUO" runs when a position is placed on a shipping stock place.
// Both find their ".KYR" script through the INI sections "KYR" and "PATH"
// and report a failing script in a box and in the protocol "AUF-FEHL.PRO".
#include "frame/fields.h"
#include "hooks/hook_run.h"
#include "runlib/pgi.h"
#include "slsdoc.h"

using namespace frame::fields;

long SCSLSDOC::DelHookAusfuehren() {
  frame::LocalBlock blk;
  const long a = static_cast<long>(appl);
  // Blank records of the storage-place, place-stock, batch, batch-status and
  // allocation types, bound for this run under their own numbers.
  SCString s84 = BlankRecord(rtype::LAGERPLATZ), s85 = BlankRecord(rtype::PLATZBESTAND),
           s88 = BlankRecord(rtype::CHARGE), s89 = BlankRecord(rtype::CHARGENSTATUS),
           s90 = BlankRecord(rtype::ZUORDNUNG);
  long rc = hooks::RunHook(a, hooks::HookScriptFile(a, "435-DEL"), "AUF-FEHL.PRO",
                           [&](HookRtInstance&, HookRtDataMWI&) {
                             PgiAssociateBUFINDEX(84, s84, a);
                             PgiAssociateBUFINDEX(85, s85, a);
                             PgiAssociateBUFINDEX(88, s88, a);
                             PgiAssociateBUFINDEX(89, s89, a);
                             PgiAssociateBUFINDEX(90, s90, a);
                           });
  // The five buffers end with this run.
  for (long index : {84L, 85L, 88L, 89L, 90L}) PgiReleaseBUFINDEX(index, a);
  return rc == 0 ? 1 : 0;
}
