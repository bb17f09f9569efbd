// Record routines: one routine per record type. The caller prepares the
// buffer and the routine's operation variable; the routine makes one database
// call, accepts the statuses normal for it and hands every other status to
// DbFehlerBehandeln. DbStatus carries the outcome back. Also the hooks the
// routines run around their reads and inserts.
#include <initializer_list>

#include "frame/fields.h"
#include "runlib/ini.h"
#include "slsdoc.h"

using namespace frame::fields;

namespace {
long L(unsigned long status) { return static_cast<long>(status); }
ULONG U(long isn) { return static_cast<ULONG>(isn); }
bool In(long v, std::initializer_list<long> set) {
  for (long s : set)
    if (v == s) return true;
  return false;
}
}  // namespace

void SCSLSDOC::ProTextIO() {
  frame::LocalBlock blk;
  const long a = static_cast<long>(appl);
  ProTextFehlt = 0;
  auto melden = [&] {
    DbFehlerBehandeln();
    Antwort = 0;
  };
  switch (OpProText) {
    case 2:
      DbStatus = L(DbsLockSelected(a, rtype::TEXTE, 1, 1, TextSatz, U(IsnText)));
      if (DbStatus != dbs::kOk) ProTextFehlt = 1;
      melden();
      return;
    case 3:
      DbStatus = L(DbsDelete(a, rtype::TEXTE, TextSatz, U(IsnText)));
      if (!In(DbStatus, {dbs::kOk, dbs::kGone, 30})) melden();
      return;
    case 4:
      DbStatus = L(DbsUpdate(a, rtype::TEXTE, TextSatz, U(IsnText), 0));
      melden();
      return;
    case 5: {
      long isn = 0;  // the insert keeps its ISN nowhere
      DbStatus = L(DbsInsert(a, rtype::TEXTE, TextSatz, isn, 0));
      melden();
      return;
    }
    default:
      break;
  }
  // Select the "PRO" text of the header: field 1 "PRO", field 2 header
  // field 75, "1" in the fourth character of field 10.
  SCString schluessel = BlankRecord(rtype::TEXTE);
  PutField(schluessel, rtype::TEXTE, 1, "PRO");
  PutField(schluessel, rtype::TEXTE, 2, FieldTextClipped(KopfSatz, KopfSatzart, 75));
  long p10 = DDp(rtype::TEXTE, 10);
  MID(schluessel, p10 + 3, 1) = "1";
  TextSatz = schluessel;
  DbStatus = L(DbsSelect(a, rtype::TEXTE, 0, 1, TextSatz, IsnText));
  if (DbStatus != dbs::kOk && DbStatus != dbs::kNextDelivered) {
    ProTextFehlt = 1;
    if (DbStatus != dbs::kNotFound) melden();
    return;
  }
  if (FieldTextClipped(TextSatz, rtype::TEXTE, 1) != FieldTextClipped(schluessel, rtype::TEXTE, 1) ||
      FieldTextClipped(TextSatz, rtype::TEXTE, 2) != FieldTextClipped(schluessel, rtype::TEXTE, 2) ||
      MID(TextSatz, p10 + 3, 1) != "1")
    ProTextFehlt = 1;
}

void SCSLSDOC::ParameterLesen() {
  frame::LocalBlock blk;
  const long a = static_cast<long>(appl);
  Antwort = 0;
  if (P800Satz.GetLength() < 128) P800Satz.GetBuffer(128);
  bool select = OpParameter < 2;
  if (select) DbStatus = L(DbsSelect(a, rtype::PARAMETER, OpParameter, 1, P800Satz, LetzteIsn));
  else DbStatus = L(DbsFetchNext(a, rtype::PARAMETER, 0, 1, P800Satz, LetzteIsn));
  // 32 (nothing at or after the key) is "not found" like 10.
  if (select && In(DbStatus, {dbs::kOk, dbs::kNextDelivered, dbs::kNotFound})) return;
  if (!select && In(DbStatus, {dbs::kOk, dbs::kEndOfIndex, dbs::kOutsideRange})) return;
  SysFehlerAnfrage.appl = a;
  SysFehlerAnfrage.lFehler = DbStatus;
  long antwort = SvcSysError(SysFehlerAnfrage);
  // The read failed and was reported: the caller must not go on as if the
  // record were merely missing.
  Antwort = antwort < 0 ? antwort : -2;
}

void SCSLSDOC::TeilIO() {
  frame::LocalBlock blk;
  const long a = static_cast<long>(appl);
  for (;;) {
    long op = OpTeil;
    if (op == 3) {
      DbStatus = L(DbsLockSelected(a, rtype::TEILESTAMM, 1, 1, TeilSatz, U(IsnTeil)));
    } else if (op == 4) {
      if (IsnTeil == 0) {
        Antwort = -2;
        return;
      }
      DbStatus = L(DbsUpdate(a, rtype::TEILESTAMM, TeilSatz, U(IsnTeil), 0));
    } else if (op == 5) {
      DbStatus = L(DbsInsert(a, rtype::TEILESTAMM, TeilSatz, LetzteIsn, 0));
    } else if (op == 6 || op == 7) {
      if (op == 6) DbStatus = L(DbsFetchPrev(a, rtype::TEILESTAMM, 0, 1, TeilSatz, LetzteIsn));
      else DbStatus = L(DbsFetchNext(a, rtype::TEILESTAMM, 0, 1, TeilSatz, LetzteIsn));
      return;
    } else {
      DbStatus = L(DbsSelect(a, rtype::TEILESTAMM, op, 1, TeilSatz, LetzteIsn));
      if (In(DbStatus, {dbs::kOk, dbs::kNextDelivered, dbs::kNotFound})) return;
    }
    DbFehlerBehandeln();
    // Retry after the lock question: the selects and the lock (below 4) and
    // the update (4), which would otherwise be skipped as if it had landed.
    if (Wiederholen == 1 && op <= 4) continue;
    return;
  }
}

void SCSLSDOC::LagerBestandIO() {
  frame::LocalBlock blk;
  const long a = static_cast<long>(appl);
  for (;;) {
    long op = OpLagerBestand;
    if (op == 3) {
      DbStatus = L(DbsLockSelected(a, rtype::LAGERSATZ, 1, 1, LagerSatz, U(IsnLagerBestand)));
    } else if (op == 4) {
      if (IsnLagerBestand == 0) {
        Antwort = -2;
        return;
      }
      DbStatus = L(DbsUpdate(a, rtype::LAGERSATZ, LagerSatz, U(IsnLagerBestand), 0));
    } else if (op == 5) {
      PutField(LagerSatz, rtype::LAGERSATZ, 1, "E");
      PutField(LagerSatz, rtype::LAGERSATZ, 2, MID(Tagesdatum, 1, 6));
      PutField(LagerSatz, rtype::LAGERSATZ, 3, MID(FieldTextClipped(TeilSatz, rtype::TEILESTAMM, 3), 1, 25));
      PutField(LagerSatz, rtype::LAGERSATZ, 4, MID(FieldTextClipped(Teil27Satz, rtype::TEILEDISPO, 2), 1, 3));
      DbStatus = L(DbsInsert(a, rtype::LAGERSATZ, LagerSatz, LetzteIsn, 0));
    } else {
      DbStatus = L(DbsSelect(a, rtype::LAGERSATZ, op, 1, LagerSatz, LetzteIsn));
      if (In(DbStatus, {dbs::kOk, dbs::kNextDelivered, dbs::kNotFound})) return;
    }
    DbFehlerBehandeln();
    // Retry after the lock question: the selects and the lock (below 4) and
    // the update (4), which would otherwise be skipped as if it had landed.
    if (Wiederholen == 1 && op <= 4) continue;
    return;
  }
}

void SCSLSDOC::EinheitUmrechnungIO() {
  frame::LocalBlock blk;
  const long a = static_cast<long>(appl);
  long p1 = DDp(rtype::EINHEITUMR, 1);
  long p2 = DDp(rtype::EINHEITUMR, 2);
  if (EinheitSatz.GetLength() < p1 + 11) EinheitSatz.GetBuffer(p1 + 11);
  MID(EinheitSatz, p1, 12) = UCASE(MID(EinheitSatz, p1, 12));
  if (MID(EinheitSatz, p2, 6) == MID(EinheitSatz, p1, 6)) {
    EinheitenVerschieden = 0;
    return;
  }
  EinheitenVerschieden = 1;
  for (;;) {
    long op = OpEinheit;
    if (op == 2) {
      DbStatus = L(DbsInsert(a, rtype::EINHEITUMR, EinheitSatz, LetzteIsn, 0));
    } else {
      DbStatus = L(DbsSelect(a, rtype::EINHEITUMR, op, 1, EinheitSatz, LetzteIsn));
      if (In(DbStatus, {dbs::kOk, dbs::kNextDelivered, dbs::kNotFound})) return;
    }
    DbFehlerBehandeln();
    if (Wiederholen == 1 && op < 2) continue;
    return;
  }
}

void SCSLSDOC::DispoIO() {
  frame::LocalBlock blk;
  const long a = static_cast<long>(appl);
  for (;;) {
    long op = OpDispo;
    switch (op) {
      case 3:
        DbStatus = L(DbsLockSelected(a, rtype::DISPOSATZ, 1, 4, DispoPuffer, U(IsnDispo)));
        break;
      case 4:
        DbStatus = L(DbsUpdate(a, rtype::DISPOSATZ, DispoPuffer, U(IsnDispo), 0));
        break;
      case 5:
        DbStatus = L(DbsInsert(a, rtype::DISPOSATZ, DispoPuffer, LetzteIsn, 0));
        break;
      case 6:
        DbStatus = L(DbsDelete(a, rtype::DISPOSATZ, DispoPuffer, U(IsnDispo)));
        if (In(DbStatus, {dbs::kOk, dbs::kGone, 30})) return;
        break;
      case 8:
      case 10:
        DbStatus = L(DbsFetchNext(a, rtype::DISPOSATZ, 0, op == 8 ? 8 : 9, DispoPuffer, LetzteIsn));
        if (In(DbStatus, {dbs::kOk, dbs::kEndOfIndex, dbs::kOutsideRange})) return;
        break;
      default: {
        long modus = op, index = 4;
        if (op == 7) modus = 0, index = 8;
        if (op == 9) modus = 0, index = 9;
        DbStatus = L(DbsSelect(a, rtype::DISPOSATZ, modus, index, DispoPuffer, LetzteIsn));
        if (In(DbStatus, {dbs::kOk, dbs::kNextDelivered, dbs::kNotFound})) return;
        break;
      }
    }
    DbFehlerBehandeln();
    // Retry after the lock question: the selects and the lock (below 4) and
    // the update (4), which would otherwise be skipped as if it had landed.
    if (Wiederholen == 1 && op <= 4) continue;
    return;
  }
}

void SCSLSDOC::PositionIO() {
  frame::LocalBlock blk;
  const long a = static_cast<long>(appl);
  PositionFremd = 0;
  for (;;) {
    long op = OpPosition;
    bool pruefen = false;
    switch (op) {
      case 3:
        DbStatus = L(DbsLockSelected(a, rtype::POSITION, 1, IndexPosition, PosPuffer, U(IsnPosition)));
        break;
      case 4:
        DbStatus = L(DbsUpdate(a, rtype::POSITION, PosPuffer, U(IsnPosition), 0));
        break;
      case 5: {
        SCString presskosten;
        IniQueryValue("PGM105", "Presskosten", presskosten);
        if (presskosten == "Y") PresskostenBerechnen(PosPuffer);
        DatBestIDSetzen(PosPuffer, 1, rtype::POSITION);
        DbStatus = L(DbsInsert(a, rtype::POSITION, PosPuffer, LetzteIsn, 0));
        break;
      }
      case 6:
        DbStatus = L(DbsDelete(a, rtype::POSITION, PosPuffer, U(IsnPosition)));
        if (In(DbStatus, {dbs::kOk, dbs::kGone, 30})) return;
        break;
      case 7:
      case 8:
        if (op == 7) DbStatus = L(DbsFetchNext(a, rtype::POSITION, 0, IndexPosition, PosPuffer, LetzteIsn));
        else DbStatus = L(DbsFetchPrev(a, rtype::POSITION, 0, IndexPosition, PosPuffer, LetzteIsn));
        if (DbStatus == dbs::kEndOfIndex) {
          PositionFremd = 2;
          return;
        }
        pruefen = DbStatus == dbs::kOk || DbStatus == dbs::kOutsideRange;
        break;
      default:
        DbStatus = L(DbsSelect(a, rtype::POSITION, op, IndexPosition, PosPuffer, LetzteIsn));
        if (DbStatus == dbs::kNotFound) {
          PositionFremd = 2;
          return;
        }
        pruefen = DbStatus == dbs::kOk || DbStatus == dbs::kNextDelivered;
        break;
    }
    if (pruefen) {
      if (FieldTextClipped(PosPuffer, rtype::POSITION, 9) != MID(Belegbuchstabe, 1, 1) ||
          FieldTextClipped(PosPuffer, rtype::POSITION, 10) !=
              MID(FieldTextClipped(KopfPuffer, KopfSatzart, 1), 1, DDl(rtype::POSITION, 10))) {
        PositionFremd = 2;
        return;
      }
      if (FieldTextClipped(PosPuffer, rtype::POSITION, 11) != FieldTextClipped(PosSatz, rtype::POSITION, 11))
        PositionFremd = 1;
      // The hook reads into its own buffers; the routine's status stays.
      long status = DbStatus;
      Verweissatz124Lesen(rtype::POSITION, 254, "P");
      DbStatus = status;
      return;
    }
    DbFehlerBehandeln();
    // Retry after the lock question: the selects and the lock (below 4) and
    // the update (4), which would otherwise be skipped as if it had landed.
    if (Wiederholen == 1 && op <= 4) continue;
    return;
  }
}

void SCSLSDOC::KopfIO() {
  frame::LocalBlock blk;
  const long a = static_cast<long>(appl);
  SperreWarten = 0;
  for (;;) {
    long op = OpKopf;
    if (op == 3 || op == 4) {
      if (op == 3) DbStatus = L(DbsLockSelected(a, KopfSatzart, 2, IndexKopf, KopfPuffer, U(IsnKopf)));
      else DbStatus = L(DbsUpdate(a, KopfSatzart, KopfPuffer, U(IsnKopf), 0));
      DbFehlerBehandeln();
      return;
    }
    if (op == 5) {
      DatBestIDSetzen(KopfPuffer, 2, KopfSatzart);
      DbStatus = L(DbsInsert(a, KopfSatzart, KopfPuffer, LetzteIsn, 0));
      DbFehlerBehandeln();
      if (Antwort >= 0 && DbStatus == dbs::kOk) {
        OpKopf = 2;  // reread the new header with search mode 2
        continue;
      }
      return;
    }
    if (op == 6 || op == 7) {
      if (op == 6) DbStatus = L(DbsFetchNext(a, KopfSatzart, 0, IndexKopf, KopfPuffer, LetzteIsn));
      else DbStatus = L(DbsFetchPrev(a, KopfSatzart, 0, IndexKopf, KopfPuffer, LetzteIsn));
      if (!In(DbStatus, {dbs::kOk, dbs::kEndOfIndex, dbs::kOutsideRange})) DbFehlerBehandeln();
      return;
    }
    DbStatus = L(DbsSelect(a, KopfSatzart, op, IndexKopf, KopfPuffer, LetzteIsn));
    if (!In(DbStatus, {dbs::kOk, dbs::kNextDelivered, dbs::kNotFound})) {
      DbFehlerBehandeln();
      return;
    }
    long status = DbStatus;
    if (BelegSchalter.IsDimensioned() && BelegSchalter(24) != 0) {
      KopfZusatzsatzLesen(9);
      KopfZusatzsatzLesen(2);
      DbStatus = status;
    }
    if (DbStatus == dbs::kOk && KopfSatzart == rtype::AUFTRAGSKOPF) {
      Verweissatz124Lesen(rtype::AUFTRAGSKOPF, 255, "K");
      DbStatus = status;
    }
    return;
  }
}

void SCSLSDOC::KundeLesen() {
  frame::LocalBlock blk;
  DbStatus = L(DbsSelect(static_cast<long>(appl), rtype::KUNDE, 0, 1, KundenSatz, LetzteIsn));
  if (!In(DbStatus, {dbs::kOk, dbs::kNextDelivered, dbs::kNotFound})) DbFehlerBehandeln();
}

void SCSLSDOC::KonditionLesen(long nurLeere) {
  frame::LocalBlock blk;
  const long a = static_cast<long>(appl);
  SCString schluessel = KondSatz;
  long modus = OpKondition;
  for (;;) {
    if (modus == 2 || modus == 3) {
      if (modus == 2) DbStatus = L(DbsFetchNext(a, rtype::VKKONDITION, 0, IndexKondition, KondSatz, LetzteIsn));
      else DbStatus = L(DbsFetchPrev(a, rtype::VKKONDITION, 0, IndexKondition, KondSatz, LetzteIsn));
      if (DbStatus == dbs::kEndOfIndex) return;
      if (DbStatus != dbs::kOk && DbStatus != dbs::kOutsideRange) {
        DbFehlerBehandeln();
        return;
      }
    } else {
      DbStatus = L(DbsSelect(a, rtype::VKKONDITION, 0, IndexKondition, KondSatz, LetzteIsn));
      if (DbStatus == dbs::kNotFound) return;
      if (DbStatus != dbs::kOk && DbStatus != dbs::kNextDelivered) {
        DbFehlerBehandeln();
        return;
      }
    }
    for (long f = 3; f <= 7; ++f) {
      if (FieldTextClipped(KondSatz, rtype::VKKONDITION, f) != FieldTextClipped(schluessel, rtype::VKKONDITION, f)) {
        DbStatus = dbs::kNextDelivered;
        return;
      }
    }
    DbStatus = dbs::kOk;
    if (nurLeere != 0 && MID(FieldTextClipped(KondSatz, rtype::VKKONDITION, 1), 1, 1) != " ") {
      modus = OpKondition == 3 ? 3 : 2;  // pass the record over
      continue;
    }
    return;
  }
}

void SCSLSDOC::Satz196Lesen() {
  frame::LocalBlock blk;
  const long a = static_cast<long>(appl);
  SCString schluessel = MID(Arbeitssatz, 1, 70);
  SCString schluessel2 = MID(schluessel, DDp(rtype::ARTIKELNR, 2), DDl(rtype::ARTIKELNR, 2));
  for (;;) {
    long op = OpSatz196;
    DbStatus = L(DbsSelect(a, rtype::ARTIKELNR, op, 1, Arbeitssatz, LetzteIsn));
    if (In(DbStatus, {dbs::kOk, dbs::kNextDelivered, dbs::kNotFound})) {
      if (DbStatus == dbs::kOk && (FieldTextClipped(Arbeitssatz, rtype::ARTIKELNR, 2) != schluessel2 ||
                                   MID(FieldTextClipped(Arbeitssatz, rtype::ARTIKELNR, 1), 1, 1) == "D"))
        DbStatus = dbs::kNextDelivered;
      return;
    }
    DbFehlerBehandeln();
    if (Wiederholen == 1 && op < 2) continue;
    return;
  }
}

void SCSLSDOC::Satz199Lesen() {
  frame::LocalBlock blk;
  const long a = static_cast<long>(appl);
  SCString schluessel = FieldTextClipped(Arbeitssatz, rtype::SCHLUESSELDEF, 2);
  if (OpSatz199 == 2) {
    DbStatus = L(DbsFetchNext(a, rtype::SCHLUESSELDEF, 0, 1, Arbeitssatz, LetzteIsn));
    if (DbStatus == dbs::kEndOfIndex) return;  // no further record
    if (DbStatus != dbs::kOk && DbStatus != dbs::kOutsideRange) {
      DbFehlerBehandeln();
      return;
    }
  } else {
    DbStatus = L(DbsSelect(a, rtype::SCHLUESSELDEF, 0, 1, Arbeitssatz, LetzteIsn));
    if (DbStatus == dbs::kNotFound) return;  // no record: the buffer was not replaced
    if (DbStatus != dbs::kOk && DbStatus != dbs::kNextDelivered) {
      DbFehlerBehandeln();
      return;
    }
  }
  DbStatus = FieldTextClipped(Arbeitssatz, rtype::SCHLUESSELDEF, 2) == schluessel ? dbs::kOk : dbs::kEndOfIndex;
}

void SCSLSDOC::Datei36IO() {
  frame::LocalBlock blk;
  const long a = static_cast<long>(appl);
  SperreWarten = 1;
  for (;;) {
    long op = OpDatei36;
    if (op == 2) {
      DbStatus = L(DbsUpdate(a, rtype::DISPOINDEX, Datei36Satz, U(IsnDatei36), 0));
    } else if (op == 3) {
      DbStatus = L(DbsInsert(a, rtype::DISPOINDEX, Datei36Satz, LetzteIsn, 0));
    } else if (op == 4) {
      DbStatus = L(DbsDelete(a, rtype::DISPOINDEX, Datei36Satz, U(IsnDatei36)));
      if (In(DbStatus, {dbs::kOk, dbs::kGone, 30})) return;
    } else {
      DbStatus = L(DbsSelect(a, rtype::DISPOINDEX, 0, 2, Datei36Satz, LetzteIsn));
      if (DbStatus == dbs::kNextDelivered || DbStatus == dbs::kNotFound) return;
      if (DbStatus == dbs::kOk) {
        IsnDatei36 = LetzteIsn;
        DbStatus = L(DbsLockSelected(a, rtype::DISPOINDEX, 1, 2, Datei36Satz, U(IsnDatei36)));
      }
    }
    DbFehlerBehandeln();
    if (Wiederholen == 1 && op < 2) continue;
    return;
  }
}

void SCSLSDOC::Satz27IO() {
  frame::LocalBlock blk;
  const long a = static_cast<long>(appl);
  for (;;) {
    long op = OpSatz27;
    if (op == 2) {
      DbStatus = L(DbsInsert(a, rtype::TEILEDISPO, Teil27Satz, LetzteIsn, 0));
    } else {
      DbStatus = L(DbsSelect(a, rtype::TEILEDISPO, op, 1, Teil27Satz, LetzteIsn));
      if (In(DbStatus, {dbs::kOk, dbs::kNextDelivered, dbs::kNotFound})) return;
    }
    DbFehlerBehandeln();
    if (Wiederholen == 1 && op < 2) continue;
    return;
  }
}

void SCSLSDOC::Satz28IO() {
  frame::LocalBlock blk;
  const long a = static_cast<long>(appl);
  for (;;) {
    long op = OpSatz28;
    if (op == 2) {
      DbStatus = L(DbsInsert(a, rtype::TEILEVERKAUF, Teil28Satz, LetzteIsn, 0));
    } else {
      DbStatus = L(DbsSelect(a, rtype::TEILEVERKAUF, op, 1, Teil28Satz, LetzteIsn));
      if (In(DbStatus, {dbs::kOk, dbs::kNextDelivered, dbs::kNotFound})) return;
    }
    DbFehlerBehandeln();
    if (Wiederholen == 1 && op < 2) continue;
    return;
  }
}

// ---- Hooks of the record routines ----

void SCSLSDOC::Verweissatz124Lesen(long satzart, long feld, const SCString& art) {
  frame::LocalBlock blk;
  const long a = static_cast<long>(appl);
  if (!DDFeldDefiniert(satzart, feld)) return;
  bool kopf = art == "K";
  SCString wert = FieldTextClipped(kopf ? KopfPuffer : PosSatz, satzart, feld);
  if (IsBlank(wert)) return;
  if (kopf) Verweis124Kopf = wert;
  Verweis124Satz = BlankRecord(rtype::SERIENNR);
  PutField(Verweis124Satz, rtype::SERIENNR, 1, wert);
  SCString schluessel = FieldTextClipped(Verweis124Satz, rtype::SERIENNR, 1);
  ULONG isn = 0;
  DbStatus = L(DbsSelect(a, rtype::SERIENNR, 0, 1, Verweis124Satz, isn));
  if (!(DbStatus == dbs::kOk ||
        (DbStatus == dbs::kNextDelivered && FieldTextClipped(Verweis124Satz, rtype::SERIENNR, 1) == schluessel)))
    Verweis124Satz = BlankRecord(rtype::SERIENNR);
  Verweis124Teil = BlankRecord(rtype::TEILESTAMM);
  PutField(Verweis124Teil, rtype::TEILESTAMM, 3, FieldTextClipped(Verweis124Satz, rtype::SERIENNR, 70));
  DbStatus = L(DbsSelect(a, rtype::TEILESTAMM, 0, 1, Verweis124Teil, isn));
  if (DbStatus != dbs::kOk) Verweis124Teil = BlankRecord(rtype::TEILESTAMM);
}

void SCSLSDOC::DatBestIDSetzen(SCString& satz, long typ, long satzart) {
  frame::LocalBlock blk;
  if (!DDFeldDefiniert(rtype::POSITION, 255) || !DDFeldDefiniert(satzart, 257)) return;
  SCString praefix;
  IniQueryValue("STKPST", "PC897-DatBestID", praefix);
  praefix.Trim();
  SCString jahrhundert = MID(Tagesdatum, 1, 2) < SCString("80") ? "20" : "19";
  SCString zeit = TIME();
  SCString stempel = jahrhundert + MID(Tagesdatum, 1, 6) + MID(zeit, 1, 2) + MID(zeit, 4, 2);
  if (typ == 1) {
    SCString id = praefix + FieldTextClipped(satz, rtype::POSITION, 9) + FieldTextClipped(satz, rtype::POSITION, 10) +
                  FieldTextClipped(satz, rtype::POSITION, 11) + FieldTextClipped(satz, rtype::POSITION, 12) + stempel;
    PutField(satz, rtype::POSITION, 255, id);
  } else if (typ == 2) {
    SCString id = praefix + FieldTextClipped(satz, satzart, 7) + FieldTextClipped(satz, satzart, 1) + stempel;
    PutField(satz, satzart, 257, id);
  }
}

void SCSLSDOC::KopfZusatzsatzLesen(long art) {
  frame::LocalBlock blk;
  if (!BelegSchalter.IsDimensioned() || BelegSchalter(24) == 0) return;
  if (KopfZusatzSatz.GetLength() < SvcQueryRecordLen(rtype::KOPFZUSATZ))
    KopfZusatzSatz = BlankRecord(rtype::KOPFZUSATZ);
  if (art == 0) KopfZusatzSatz = BlankRecord(rtype::KOPFZUSATZ);
  if (art == 0 || art == 1 || art == 9) {
    const SCString& kopf = art == 9 ? KopfPuffer : KopfSatz;
    SCString f93 = FieldTextClipped(kopf, KopfSatzart, 93);
    if (!IsBlank(f93)) {
      PutField(KopfZusatzSatz, rtype::KOPFZUSATZ, 1, FieldTextClipped(kopf, KopfSatzart, 13));
      PutField(KopfZusatzSatz, rtype::KOPFZUSATZ, 2, f93);
    }
    if (art == 9) return;
  }
  if (IsBlank(FieldTextClipped(KopfZusatzSatz, rtype::KOPFZUSATZ, 1)) ||
      IsBlank(FieldTextClipped(KopfZusatzSatz, rtype::KOPFZUSATZ, 2)))
    return;
  ULONG isn = 0;
  DbStatus = L(DbsSelect(static_cast<long>(appl), rtype::KOPFZUSATZ, 0, 1, KopfZusatzSatz, isn));
  if (DbStatus == dbs::kNextDelivered || DbStatus == dbs::kNotFound) {
    KopfZusatzSatz = BlankRecord(rtype::KOPFZUSATZ);
  } else if (DbStatus != dbs::kOk) {
    SysFehlerAnfrage.appl = static_cast<long>(appl);
    SysFehlerAnfrage.lFehler = DbStatus;
    Antwort = SvcSysError(SysFehlerAnfrage);
  }
}

// ---- Press costs of a quote line (also called MaterialkostenSummieren) ----

namespace {
// Splits an INI list "a,b,..." into a blank buffer of fixed-width entries
// (upper-cased, cut to `breite`); at most 10 entries.
SCString IniListeZerlegen(const SCString& wert, long& anzahl, long breite) {
  SCString liste = "(" + wert + ")";
  SCString puffer = _iSCB2C::SPACE(150);
  anzahl = 0;
  long pos = 0;
  while (anzahl < 10) {
    SCString arg = liste.XprArgument(pos);
    arg.Trim();
    arg = arg.Unwrap('"');
    arg.Trim();
    if (arg.IsEmpty()) break;
    _iSCB2C::MID(puffer, anzahl * breite + 1, breite) = _iSCB2C::LEFT(_iSCB2C::UCASE(arg), breite);
    ++anzahl;
  }
  return puffer;
}
}  // namespace

long SCSLSDOC::MaTypZugelassen(const SCString& art) {
  SCString wert;
  IniQueryValue("PGM105", "MaTypNot", wert);
  long anzahl = 0;
  SCString liste = IniListeZerlegen(wert, anzahl, 1);
  liste.Trim();
  for (long i = 0; i < liste.GetLength(); ++i)
    if (SCString(liste[i]) == MID(art, 1, 1)) return 0;
  return 1;
}

long SCSLSDOC::PresskostenBerechnen(SCString& position) {
  frame::LocalBlock blk;
  const long a = static_cast<long>(appl);
  if (KopfSatzart == rtype::AUFTRAGSKOPF) return 1;
  if (MID(FieldTextClipped(position, rtype::POSITION, 1), 1, 1) != "K") return 1;
  double q = VAL(FieldTextClipped(DispoSatz, rtype::DISPOSATZ, 22));
  if (q == 0) return 1;
  SCString teil = BlankRecord(rtype::TEILESTAMM);
  PutField(teil, rtype::TEILESTAMM, 3, FieldTextClipped(position, rtype::POSITION, 13));
  DbStatus = L(DbsSelect(a, rtype::TEILESTAMM, 0, 0, teil));
  if (DbStatus != dbs::kOk) return 0;
  SCString arbeitsplan = FieldTextClipped(teil, rtype::TEILESTAMM, 25);
  if (IsBlank(arbeitsplan)) return 0;
  SCString ag = BlankRecord(rtype::ARBEITSPLAN);
  PutField(ag, rtype::ARBEITSPLAN, 3, arbeitsplan);
  const SCString planSchluessel = FieldTextClipped(ag, rtype::ARBEITSPLAN, 3);
  DbStatus = L(DbsSelect(a, rtype::ARBEITSPLAN, 0, 0, ag));
  if (DbStatus != dbs::kOk && DbStatus != dbs::kNextDelivered) return 0;
  if (FieldTextClipped(ag, rtype::ARBEITSPLAN, 3) != planSchluessel) return 0;
  double zeit = 0, kosten = 0;
  for (;;) {
    SCString art = MID(FieldTextClipped(ag, rtype::ARBEITSPLAN, 6), 1, 1);
    if (MaTypZugelassen(art)) {
      SCString kat = BlankRecord(rtype::RESSOURCE);
      PutField(kat, rtype::RESSOURCE, 16, FieldTextClipped(ag, rtype::ARBEITSPLAN, 16));
      PutField(kat, rtype::RESSOURCE, 3, FieldTextClipped(ag, rtype::ARBEITSPLAN, 6));
      if (DbsSelect(a, rtype::RESSOURCE, 0, 0, kat) == dbs::kOk) {
        double tl = VAL(FieldTextClipped(ag, rtype::ARBEITSPLAN, 11)),
               tp = VAL(FieldTextClipped(ag, rtype::ARBEITSPLAN, 12)),
               n = VAL(FieldTextClipped(ag, rtype::ARBEITSPLAN, 7));
        double p1 = VAL(FieldTextClipped(ag, rtype::ARBEITSPLAN, 23)),
               p2 = VAL(FieldTextClipped(ag, rtype::ARBEITSPLAN, 24));
        SCString einheit = MID(FieldTextClipped(ag, rtype::ARBEITSPLAN, 10), 1, 1);
        double r = VAL(FieldTextClipped(kat, rtype::RESSOURCE, 11));
        if (p1 == 0) p1 = VAL(FieldTextClipped(kat, rtype::RESSOURCE, 44));
        if (einheit == "M") r /= 60;
        else if (einheit == "S") r /= 3600;
        double t1 = (tp * q + tl) / q;
        double aa = tp * r * n;
        aa += aa / 100 * p1;
        aa += aa / 100 * p2;
        double b = tl / q * r;
        b += b / 100 * p1;
        b += b / 100 * p2;
        zeit += t1;
        kosten += aa + b;
      }
    }
    DbStatus = L(DbsFetchNext(a, rtype::ARBEITSPLAN, 0, 0, ag));
    if ((DbStatus != dbs::kOk && DbStatus != dbs::kNextDelivered && DbStatus != dbs::kOutsideRange) ||
        FieldTextClipped(ag, rtype::ARBEITSPLAN, 3) != planSchluessel)
      break;
  }
  FormatAnfrage.appl = a;
  FormatAnfrage.lModus = 1;
  FormatAnfrage.sFormat = "N6.2 ";
  FormatAnfrage.dWert = kosten;
  if (SvcFormatValue(FormatAnfrage) != 0) return 0;
  PutField(position, rtype::POSITION, 66, RIGHT(FormatAnfrage.sErgebnis, DDl(rtype::POSITION, 66)));
  FormatAnfrage.dWert = zeit;
  if (SvcFormatValue(FormatAnfrage) != 0) return 0;
  PutField(position, rtype::POSITION, 97, RIGHT(FormatAnfrage.sErgebnis, DDl(rtype::POSITION, 97)));
  return 1;
}
