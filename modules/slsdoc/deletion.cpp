// Deleting the stored line of the current table row: the refusals (a new
// line, a status beyond the entry classes, deliveries, a locked dispo
// record), the user's confirmation, the position and dispo record deleted
// with the open quantity booked out of the committed quantities in one unit
// of work, and the follow-up for the rest of the document.
#include "frame/fields.h"
#include "hookfn/hookfn_api.h"
#include "slsdoc.h"

using namespace frame::fields;

long SCSLSDOC::PositionLoeschen() {
  frame::LocalBlock blk;
  const long a = static_cast<long>(appl);
  const long p = rtype::POSITION, d = rtype::DISPOSATZ;
  auto melden = [&](const char* schluessel, const SCString& par = SCString()) {
    if (!par.IsEmpty()) ParameterSetzen(Interaktion.sPar1, par);
    Interaktion.sMeldung = schluessel;
    MeldungZeigen();
    return 0L;
  };
  if (!PositionVorhanden) return melden("F435030");
  if (MaskenSpalte >= 4 && ZeilenArt != 8) return melden("M353001", FieldTextIfDefined(PosGelesen, p, 2));
  if (DDFeldDefiniert(p, 216) && FieldNumberIfDefined(PosGelesen, p, 216) > 0)
    return melden("M435068", TrimBlanks(FieldTextIfDefined(PosGelesen, p, 216)));
  if (ZeilenArt < 7) {
    if (!MBPDELETE && ZeilenArt != 6 && MID(FieldTextIfDefined(DispoAlt, d, 3), 6, 1) == "1") return melden("M435029");
    if (MID(FieldTextIfDefined(DispoAlt, d, 82), 1, 1) == "1") return melden("F435129");
  }
  Interaktion.sMeldung = "Q000017";
  FrageZeigen();
  if (Antwort != 1) {
    Antwort = 0;
    return 0;
  }
  Antwort = 0;

  dbs::UnitOfWork einheit(a);
  if (!einheit.begun()) {
    SysFehlerAnfrage.appl = a;
    SysFehlerAnfrage.lFehler = static_cast<long>(einheit.status());
    SvcSysError(SysFehlerAnfrage);
    return -1;
  }
  auto fehler = [&](ULONG st) {
    einheit.Rollback();
    SysFehlerAnfrage.appl = a;
    SysFehlerAnfrage.lFehler = static_cast<long>(st);
    SvcSysError(SysFehlerAnfrage);
    AlleSperrenAufheben();
    return -1L;
  };
  PosPuffer = PosGelesen;
  ULONG st = DbsLockSelected(a, p, 1, 1, PosPuffer, static_cast<ULONG>(IsnPosition));
  if (st != dbs::kOk) return fehler(st);
  st = DbsDelete(a, p, PosPuffer, static_cast<ULONG>(IsnPosition));
  if (st != dbs::kOk) return fehler(st);
  AenderungErlaubt = 1;
  PositionAenderbar(1);
  DispoPuffer = DispoAlt;
  if (ZeilenArt < 7) {
    SCString dispo = DispoAlt;
    st = DbsLockSelected(a, d, 1, 4, dispo, static_cast<ULONG>(IsnDispo));
    if (st != dbs::kOk) return fehler(st);
    st = DbsDelete(a, d, dispo, static_cast<ULONG>(IsnDispo));
    if (st != dbs::kOk) return fehler(st);
    const SCString f46 = FieldTextIfDefined(PosGelesen, p, 46);
    if (!((f46 < SCString("1") && ZeilenArt == 4) || (f46 == "1" && ZeilenArt == 5))) {
      BedarfModus = 1;
      BedarfsmengeAusbuchen();
      if (Antwort < 0) {
        Antwort = 0;
        Interaktion.sMeldung = "F531046";
        MeldungSammelnOderZeigen();
      }
    }
  }
  if (KopfSatzart == rtype::AUFTRAGSKOPF)
    AEstatAUF(appl, 3, PosPuffer, DispoPuffer, KopfPuffer, PosPuffer, DispoPuffer, KopfPuffer, KundenSatz, TeilSatz,
              Teil28Satz, Teil27Satz);
  st = einheit.Commit();
  if (st != dbs::kOk) return fehler(st);
  AlleSperrenAufheben();
  NachPositionLoeschen();
  return 1;
}

void SCSLSDOC::NachPositionLoeschen() {
  frame::LocalBlock blk;
  Antwort = 0;
  if (AENDUNSZEICH) {
    PutFieldIfDefined(KopfPuffer, KopfSatzart, 41, FieldTextIfDefined(BenutzerSatz, rtype::BENUTZER, 12));
    PutFieldIfDefined(KopfSatz, KopfSatzart, 41, FieldTextIfDefined(BenutzerSatz, rtype::BENUTZER, 12));
  }
  if (AENDSB42) {
    PutFieldIfDefined(KopfPuffer, KopfSatzart, 42, FieldTextIfDefined(BenutzerSatz, rtype::BENUTZER, 12));
    PutFieldIfDefined(KopfSatz, KopfSatzart, 42, FieldTextIfDefined(BenutzerSatz, rtype::BENUTZER, 12));
  }
  if (ListenPositionen < ANZPOSOHNEAKT) KopfAbgleichen();
  ZeileErste = TabellenZeile;
  ZeileLetzte = TabellenZeile;
  TabellenzeilenLeeren();
  PositionVorhanden = FALSCH;
}

void SCSLSDOC::PositionGeloeschtNachbearbeiten() { NachPositionLoeschen(); }
