// Deleting the stored line of the current table row: the refusals (a new
// line, a status beyond the entry classes, deliveries, a locked dispo
// record), the user's confirmation, the position and dispo record deleted
// with the open quantity booked out of the committed quantities in one unit
// of work, and the follow-up for the rest of the document.
#include "frame/fields.h"
#include "hookfn/hookfn_api.h"
#include "runlib/mim.h"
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
  // The line must still be stored: another user may have deleted it since
  // it was loaded.
  {
    SCString satz = PosGelesen;
    ULONG isn = 0;
    if (DbsSelect(a, p, 0, 1, satz, isn) != dbs::kOk) return melden("F435030");
  }
  // A part of the class of the part rule ("P800") is deleted only after a
  // question, unless several rows are being deleted at once.
  if (ZeilenArt < 7 && !FK821Schalter &&
      MID(FieldTextIfDefined(DispoAlt, d, 7), 1, 2) == MID(P800Wert9 + "  ", 1, 2)) {
    const long auswahl = MimScrollMultiSelectAction(a, 1);
    if (auswahl == 0 || auswahl == 2) {
      Interaktion.sMeldung = "Q435702";
      FrageZeigen();
      if (Antwort != 1) {
        Antwort = 0;
        return 0;
      }
      Antwort = 0;
    }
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
    // The change line of the deleted line, with the values it had.
    {
      const SCString pos = PosSatz, dispo = DispoSatz;
      PosSatz = PosGelesen;
      DispoSatz = DispoAlt;
      AenderungsZeilenArt = 3;
      PositionAenderungSchreiben();
      PosSatz = pos;
      DispoSatz = dispo;
    }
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
    // The order requirement of an item line loses the deleted quantity.
    if (ZeilenArt == 4 && !MwiSchalter) {
      st = BedarfssatzVermindern();
      if (st != dbs::kOk) return fehler(st);
    }
  } else if (ZeilenArt <= 8 && FieldTextIfDefined(PosGelesen, p, 40) == "IND") {
    // A text line takes its individual text with it.
    const SCString pos = PosSatz;
    PosSatz = PosGelesen;
    PositionstexteLoeschen();
    PosSatz = pos;
    Antwort = 0;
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

// The order-requirement record (file 36, kind "2", index 3) of the deleted
// item line: its quantity (field 16) less the line's base quantity; the
// record goes when nothing is left. A missing record is no error.
ULONG SCSLSDOC::BedarfssatzVermindern() {
  frame::LocalBlock blk;
  const long a = static_cast<long>(appl);
  const long b = rtype::DISPOINDEX, d = rtype::DISPOSATZ;
  SCString satz = BlankRecord(b);
  PutField(satz, b, 3, "2");
  PutField(satz, b, 9, MidPadded(Belegbuchstabe, 1, 1));
  PutFieldRightIfDefined(satz, b, 10, TrimBlanks(FieldTextIfDefined(DispoAlt, d, 11)));
  PutField(satz, b, 11, FieldTextIfDefined(DispoAlt, d, 12));
  PutFieldIfDefined(satz, b, 26, FieldTextIfDefined(DispoAlt, d, 40));
  const SCString schluessel = satz;
  ULONG isn = 0;
  ULONG st = DbsSelect(a, b, 0, 3, satz, isn);
  if (st != dbs::kOk) return dbs::kOk;
  for (long f : {3L, 9L, 10L, 11L, 26L})
    if (FieldTextIfDefined(satz, b, f) != FieldTextIfDefined(schluessel, b, f)) return dbs::kOk;
  st = DbsLockSelected(a, b, 1, 3, satz, isn);
  if (st != dbs::kOk) return st;
  const SCString dispo = DispoSatz;
  DispoSatz = DispoAlt;
  DispoMengenfeld = 22;
  DispoMengeUmrechnen();
  DispoSatz = dispo;
  Antwort = 0;
  const double rest = FieldNumberIfDefined(satz, b, 16) - MengeAktuell;
  if (rest <= 0 || (!FK821Schalter && MID(FieldTextIfDefined(satz, b, 4), 1, 2) == MID(P800Wert9 + "  ", 1, 2)))
    return DbsDelete(a, b, satz, isn);
  FormatAnfrage.appl = a;
  FormatAnfrage.lModus = 1;
  FormatAnfrage.dWert = rest;
  FormatAnfrage.sFormat = DDf(rtype::TEILESTAMM, 15);
  SvcFormatValue(FormatAnfrage);
  PutFieldRightIfDefined(satz, b, 16, RIGHT(TrimBlanks(FormatAnfrage.sErgebnis), DDl(d, 22)));
  return DbsUpdate(a, b, satz, isn, 0);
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
