// Completion marks of stored lines: completing a document marks every open
// line (position fields 47 and 26), raises line status and dispo status
// below "25" to "25" (text lines keep their status) and reconciles the
// header; a single line gets the mark of field 256 after Q435717.
#include "frame/fields.h"
#include "slsdoc.h"

using namespace frame::fields;

void SCSLSDOC::BelegPositionenAbschliessen() {
  frame::LocalBlock blk;
  const long a = static_cast<long>(appl);
  const long p = rtype::POSITION, d = rtype::DISPOSATZ;
  auto fehler = [&](ULONG st) {
    SysFehlerAnfrage.appl = a;
    SysFehlerAnfrage.lFehler = static_cast<long>(st);
    SvcSysError(SysFehlerAnfrage);
  };
  const SCString beleg = FieldTextIfDefined(KopfSatz, KopfSatzart, 1);
  bool dispoGeaendert = false;
  for (long z = 1; z <= ZeilenAnzahl; ++z) {
    const ULONG isn = static_cast<ULONG>(ZeilenTabelle(z, 2));
    const long art = ZeilenTabelle(z, 5);
    ULONG st = DbsSelectISN(a, p, 0, 1, PosPuffer, isn);
    if (st != dbs::kOk) return fehler(st);
    if (FieldTextIfDefined(PosPuffer, p, 9) != Belegbuchstabe || FieldTextIfDefined(PosPuffer, p, 10) != beleg) break;
    if (MID(FieldTextIfDefined(PosPuffer, p, 2) + " ", 1, 1) == "E") continue;
    st = DbsLockSelected(a, p, 1, 1, PosPuffer, isn);
    if (st != dbs::kOk) return fehler(st);
    PutFieldIfDefined(PosPuffer, p, 47, "1");
    PutFieldIfDefined(PosPuffer, p, 26, "1");
    const std::string status = FieldTextIfDefined(PosPuffer, p, 3).c_str();
    const bool darunter = status < std::string(FitRight("25", DDl(p, 3)).c_str());
    if (darunter && art != 8) PutField(PosPuffer, p, 3, FitRight("25", DDl(p, 3)));
    st = DbsUpdate(a, p, PosPuffer, isn, 0);
    DbsUnlock(a, p, 1, isn);
    if (st != dbs::kOk) return fehler(st);
    if (darunter && art < 7) {
      DispoLesen();
      if (Antwort < 0) return;
      ULONG dIsn = static_cast<ULONG>(IsnDispo);
      st = DbsLockSelected(a, d, 1, 4, DispoAlt, dIsn);
      if (st == dbs::kOk) {
        PutField(DispoAlt, d, 2, FitRight("25", DDl(d, 2)));
        st = DbsUpdate(a, d, DispoAlt, dIsn, 0);
      }
      DbsUnlock(a, d, 1, dIsn);
      if (st != dbs::kOk) return fehler(st);
      dispoGeaendert = true;
    }
  }
  if (dispoGeaendert) {
    KopfPuffer = KopfSatz;
    KopfAbgleichen();
  }
}

long SCSLSDOC::PositionKennzeichnen() {
  frame::LocalBlock blk;
  const long a = static_cast<long>(appl);
  const long p = rtype::POSITION;
  if (!DDFeldDefiniert(p, 256)) return 0;
  if (!IsBlank(FieldTextIfDefined(PosSatz, p, 256))) return 1;
  Interaktion.sMeldung = "Q435717";
  FrageZeigen();
  if (Antwort == 2) return 0;
  Antwort = 0;
  SCString satz = PosPuffer;
  ULONG isn = static_cast<ULONG>(IsnPosition);
  if (DbsLockSelected(a, p, 1, 1, satz, isn) != dbs::kOk) return 0;
  PutField(satz, p, 256, "1");
  const ULONG st = DbsUpdate(a, p, satz, isn, 0);
  DbsUnlock(a, p, 1, isn);
  if (st != dbs::kOk) {
    SysFehlerAnfrage.appl = a;
    SysFehlerAnfrage.lFehler = static_cast<long>(st);
    SvcSysError(SysFehlerAnfrage);
    return 0;
  }
  PutFieldIfDefined(PosSatz, p, 256, "1");
  return 1;
}
