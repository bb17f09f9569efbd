// The part's sales data and a sales line: the sales block of a part taken
// into a line (code 27.101, reaction per code in INI AUF "SperrV<code>",
// message "MSPV0<code>", reaction 1 switches to the replacement part 6.108),
// and the quantity and unit of the last stored line in the part's sales
// record (28.67, 28.68).
#include <string>

#include "frame/fields.h"
#include "runlib/ini.h"
#include "slsdoc.h"

using namespace frame::fields;

long SCSLSDOC::VerkaufssperrePruefen(SCString& text) {
  frame::LocalBlock blk;
  const long p = rtype::POSITION;
  if (!DDFeldDefiniert(rtype::TEILEDISPO, 101)) return 0;
  const long code = static_cast<long>(FieldNumberIfDefined(Teil27Satz, rtype::TEILEDISPO, 101));
  if (code <= 0) return 0;
  SCString wert;
  IniQueryValue("AUF", ("SperrV" + std::to_string(code)).c_str(), wert);
  const long reaktion = WholeNumber(TrimBlanks(wert));
  if (reaktion <= 0) return 0;
  const bool felder = DDFeldDefiniert(p, 175);
  if (felder) {
    PutFieldIfDefined(PosSatz, p, 174, SPACE(DDl(p, 174)));
    PutFieldIfDefined(PosSatz, p, 175, SPACE(DDl(p, 175)));
  }
  const std::string nummer = (code < 10 ? "0" : "") + std::to_string(code);
  SvcConfirmBox(("MSPV0" + nummer).c_str(), static_cast<long>(appl));
  if (reaktion != 1) return 0;
  text = TrimBlanks(FieldTextIfDefined(TeilSatz, rtype::TEILESTAMM, 108)) + "@";
  if (felder) {
    PutFieldIfDefined(PosSatz, p, 174, FieldTextIfDefined(Teil27Satz, rtype::TEILEDISPO, 101));
    PutFieldIfDefined(PosSatz, p, 175, FieldTextIfDefined(PosSatz, p, 13));
  }
  return 1;
}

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
