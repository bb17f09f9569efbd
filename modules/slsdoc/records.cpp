// Record routines: one routine per record type. The caller prepares the
// buffer and the routine's operation variable; the routine makes one database
// call, accepts the statuses normal for it and hands every other status to
// DbFehlerBehandeln. DbStatus carries the outcome back. Also the hooks the
// routines run around their reads and inserts.
#include <initializer_list>

#include "runlib/ini.h"
#include "slsdoc.h"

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
      DbStatus = L(DbsLockSelected(a, 46, 1, 1, TextSatz, U(IsnText)));
      if (DbStatus != 0) ProTextFehlt = 1;
      melden();
      return;
    case 3:
      DbStatus = L(DbsDelete(a, 46, TextSatz, U(IsnText)));
      if (!In(DbStatus, {0, 19, 30})) melden();
      return;
    case 4:
      DbStatus = L(DbsUpdate(a, 46, TextSatz, U(IsnText), 0));
      melden();
      return;
    case 5: {
      long isn = 0;  // the insert keeps its ISN nowhere
      DbStatus = L(DbsInsert(a, 46, TextSatz, isn, 0));
      melden();
      return;
    }
    default:
      break;
  }
  // Select the "PRO" text of the header: field 1 "PRO", field 2 header
  // field 75, "1" in the fourth character of field 10.
  SCString schluessel = LeerSatz(46);
  FeldSetzen(schluessel, 46, 1, "PRO");
  FeldSetzen(schluessel, 46, 2, Feld(KopfSatz, KopfSatzart, 75));
  long p10 = DDp(46, 10);
  MID(schluessel, p10 + 3, 1) = "1";
  TextSatz = schluessel;
  DbStatus = L(DbsSelect(a, 46, 0, 1, TextSatz, IsnText));
  if (DbStatus != 0 && DbStatus != 10) {
    ProTextFehlt = 1;
    if (DbStatus != 32) melden();
    return;
  }
  if (Feld(TextSatz, 46, 1) != Feld(schluessel, 46, 1) || Feld(TextSatz, 46, 2) != Feld(schluessel, 46, 2) ||
      MID(TextSatz, p10 + 3, 1) != "1")
    ProTextFehlt = 1;
}

void SCSLSDOC::ParameterLesen() {
  frame::LocalBlock blk;
  const long a = static_cast<long>(appl);
  Antwort = 0;
  if (P800Satz.GetLength() < 128) P800Satz.GetBuffer(128);
  bool select = OpParameter < 2;
  if (select) DbStatus = L(DbsSelect(a, 1, OpParameter, 1, P800Satz, LetzteIsn));
  else DbStatus = L(DbsFetchNext(a, 1, 0, 1, P800Satz, LetzteIsn));
  // 32 (nothing at or after the key) is "not found" like 10.
  if (select && In(DbStatus, {0, 10, 32})) return;
  if (!select && In(DbStatus, {0, 17, 18})) return;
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
      DbStatus = L(DbsLockSelected(a, 6, 1, 1, TeilSatz, U(IsnTeil)));
    } else if (op == 4) {
      if (IsnTeil == 0) {
        Antwort = -2;
        return;
      }
      DbStatus = L(DbsUpdate(a, 6, TeilSatz, U(IsnTeil), 0));
    } else if (op == 5) {
      DbStatus = L(DbsInsert(a, 6, TeilSatz, LetzteIsn, 0));
    } else if (op == 6 || op == 7) {
      if (op == 6) DbStatus = L(DbsFetchPrev(a, 6, 0, 1, TeilSatz, LetzteIsn));
      else DbStatus = L(DbsFetchNext(a, 6, 0, 1, TeilSatz, LetzteIsn));
      return;
    } else {
      DbStatus = L(DbsSelect(a, 6, op, 1, TeilSatz, LetzteIsn));
      if (In(DbStatus, {0, 10, 32})) return;
    }
    DbFehlerBehandeln();
    if (Wiederholen == 1 && op < 4) continue;
    return;
  }
}

void SCSLSDOC::LagerBestandIO() {
  frame::LocalBlock blk;
  const long a = static_cast<long>(appl);
  for (;;) {
    long op = OpLagerBestand;
    if (op == 3) {
      DbStatus = L(DbsLockSelected(a, 24, 1, 1, LagerSatz, U(IsnLagerBestand)));
    } else if (op == 4) {
      if (IsnLagerBestand == 0) {
        Antwort = -2;
        return;
      }
      DbStatus = L(DbsUpdate(a, 24, LagerSatz, U(IsnLagerBestand), 0));
    } else if (op == 5) {
      FeldSetzen(LagerSatz, 24, 1, "E");
      FeldSetzen(LagerSatz, 24, 2, MID(Tagesdatum, 1, 6));
      FeldSetzen(LagerSatz, 24, 3, MID(Feld(TeilSatz, 6, 3), 1, 25));
      FeldSetzen(LagerSatz, 24, 4, MID(Feld(Teil27Satz, 27, 2), 1, 3));
      DbStatus = L(DbsInsert(a, 24, LagerSatz, LetzteIsn, 0));
    } else {
      DbStatus = L(DbsSelect(a, 24, op, 1, LagerSatz, LetzteIsn));
      if (In(DbStatus, {0, 10, 32})) return;
    }
    DbFehlerBehandeln();
    if (Wiederholen == 1 && op < 4) continue;
    return;
  }
}

void SCSLSDOC::EinheitUmrechnungIO() {
  frame::LocalBlock blk;
  const long a = static_cast<long>(appl);
  long p1 = DDp(25, 1);
  long p2 = DDp(25, 2);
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
      DbStatus = L(DbsInsert(a, 25, EinheitSatz, LetzteIsn, 0));
    } else {
      DbStatus = L(DbsSelect(a, 25, op, 1, EinheitSatz, LetzteIsn));
      if (In(DbStatus, {0, 10, 32})) return;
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
        DbStatus = L(DbsLockSelected(a, 23, 1, 4, DispoPuffer, U(IsnDispo)));
        break;
      case 4:
        DbStatus = L(DbsUpdate(a, 23, DispoPuffer, U(IsnDispo), 0));
        break;
      case 5:
        DbStatus = L(DbsInsert(a, 23, DispoPuffer, LetzteIsn, 0));
        break;
      case 6:
        DbStatus = L(DbsDelete(a, 23, DispoPuffer, U(IsnDispo)));
        if (In(DbStatus, {0, 19, 30})) return;
        break;
      case 8:
      case 10:
        DbStatus = L(DbsFetchNext(a, 23, 0, op == 8 ? 8 : 9, DispoPuffer, LetzteIsn));
        if (In(DbStatus, {0, 17, 18})) return;
        break;
      default: {
        long modus = op, index = 4;
        if (op == 7) modus = 0, index = 8;
        if (op == 9) modus = 0, index = 9;
        DbStatus = L(DbsSelect(a, 23, modus, index, DispoPuffer, LetzteIsn));
        if (In(DbStatus, {0, 10, 32})) return;
        break;
      }
    }
    DbFehlerBehandeln();
    if (Wiederholen == 1 && op < 4) continue;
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
        DbStatus = L(DbsLockSelected(a, 47, 1, IndexPosition, PosPuffer, U(IsnPosition)));
        break;
      case 4:
        DbStatus = L(DbsUpdate(a, 47, PosPuffer, U(IsnPosition), 0));
        break;
      case 5: {
        SCString presskosten;
        IniQueryValue("PGM105", "Presskosten", presskosten);
        if (presskosten == "Y") PresskostenBerechnen(PosPuffer);
        DatBestIDSetzen(PosPuffer, 1, 47);
        DbStatus = L(DbsInsert(a, 47, PosPuffer, LetzteIsn, 0));
        break;
      }
      case 6:
        DbStatus = L(DbsDelete(a, 47, PosPuffer, U(IsnPosition)));
        if (In(DbStatus, {0, 19, 30})) return;
        break;
      case 7:
      case 8:
        if (op == 7) DbStatus = L(DbsFetchNext(a, 47, 0, IndexPosition, PosPuffer, LetzteIsn));
        else DbStatus = L(DbsFetchPrev(a, 47, 0, IndexPosition, PosPuffer, LetzteIsn));
        if (DbStatus == 17) {
          PositionFremd = 2;
          return;
        }
        pruefen = DbStatus == 0 || DbStatus == 18;
        break;
      default:
        DbStatus = L(DbsSelect(a, 47, op, IndexPosition, PosPuffer, LetzteIsn));
        if (DbStatus == 32) {
          PositionFremd = 2;
          return;
        }
        pruefen = DbStatus == 0 || DbStatus == 10;
        break;
    }
    if (pruefen) {
      if (Feld(PosPuffer, 47, 9) != MID(Belegbuchstabe, 1, 1) ||
          Feld(PosPuffer, 47, 10) != MID(Feld(KopfPuffer, KopfSatzart, 1), 1, DDl(47, 10))) {
        PositionFremd = 2;
        return;
      }
      if (Feld(PosPuffer, 47, 11) != Feld(PosSatz, 47, 11)) PositionFremd = 1;
      // The hook reads into its own buffers; the routine's status stays.
      long status = DbStatus;
      Verweissatz124Lesen(47, 254, "P");
      DbStatus = status;
      return;
    }
    DbFehlerBehandeln();
    if (Wiederholen == 1 && op < 4) continue;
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
      if (Antwort >= 0 && DbStatus == 0) {
        OpKopf = 2;  // reread the new header with search mode 2
        continue;
      }
      return;
    }
    if (op == 6 || op == 7) {
      if (op == 6) DbStatus = L(DbsFetchNext(a, KopfSatzart, 0, IndexKopf, KopfPuffer, LetzteIsn));
      else DbStatus = L(DbsFetchPrev(a, KopfSatzart, 0, IndexKopf, KopfPuffer, LetzteIsn));
      if (!In(DbStatus, {0, 17, 18})) DbFehlerBehandeln();
      return;
    }
    DbStatus = L(DbsSelect(a, KopfSatzart, op, IndexKopf, KopfPuffer, LetzteIsn));
    if (!In(DbStatus, {0, 10, 32})) {
      DbFehlerBehandeln();
      return;
    }
    long status = DbStatus;
    if (BelegSchalter.IsDimensioned() && BelegSchalter(24) != 0) {
      KopfZusatzsatzLesen(9);
      KopfZusatzsatzLesen(2);
      DbStatus = status;
    }
    if (DbStatus == 0 && KopfSatzart == 38) {
      Verweissatz124Lesen(38, 255, "K");
      DbStatus = status;
    }
    return;
  }
}

void SCSLSDOC::KundeLesen() {
  frame::LocalBlock blk;
  DbStatus = L(DbsSelect(static_cast<long>(appl), 41, 0, 1, KundenSatz, LetzteIsn));
  if (!In(DbStatus, {0, 10, 32})) DbFehlerBehandeln();
}

void SCSLSDOC::KonditionLesen(long nurLeere) {
  frame::LocalBlock blk;
  const long a = static_cast<long>(appl);
  SCString schluessel = KondSatz;
  long modus = OpKondition;
  for (;;) {
    if (modus == 2 || modus == 3) {
      if (modus == 2) DbStatus = L(DbsFetchNext(a, 43, 0, IndexKondition, KondSatz, LetzteIsn));
      else DbStatus = L(DbsFetchPrev(a, 43, 0, IndexKondition, KondSatz, LetzteIsn));
      if (DbStatus == 17) return;
      if (DbStatus != 0 && DbStatus != 18) {
        DbFehlerBehandeln();
        return;
      }
    } else {
      DbStatus = L(DbsSelect(a, 43, 0, IndexKondition, KondSatz, LetzteIsn));
      if (DbStatus == 32) return;
      if (DbStatus != 0 && DbStatus != 10) {
        DbFehlerBehandeln();
        return;
      }
    }
    for (long f = 3; f <= 7; ++f) {
      if (Feld(KondSatz, 43, f) != Feld(schluessel, 43, f)) {
        DbStatus = 10;
        return;
      }
    }
    DbStatus = 0;
    if (nurLeere != 0 && MID(Feld(KondSatz, 43, 1), 1, 1) != " ") {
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
  SCString schluessel2 = MID(schluessel, DDp(196, 2), DDl(196, 2));
  for (;;) {
    long op = OpSatz196;
    DbStatus = L(DbsSelect(a, 196, op, 1, Arbeitssatz, LetzteIsn));
    if (In(DbStatus, {0, 10, 32})) {
      if (DbStatus == 0 && (Feld(Arbeitssatz, 196, 2) != schluessel2 || MID(Feld(Arbeitssatz, 196, 1), 1, 1) == "D"))
        DbStatus = 10;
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
  SCString schluessel = Feld(Arbeitssatz, 199, 2);
  if (OpSatz199 == 2) {
    DbStatus = L(DbsFetchNext(a, 199, 0, 1, Arbeitssatz, LetzteIsn));
    if (DbStatus == 17) return;  // no further record
    if (DbStatus != 0 && DbStatus != 18) {
      DbFehlerBehandeln();
      return;
    }
  } else {
    DbStatus = L(DbsSelect(a, 199, 0, 1, Arbeitssatz, LetzteIsn));
    if (DbStatus == 32) return;  // no record: the buffer was not replaced
    if (DbStatus != 0 && DbStatus != 10) {
      DbFehlerBehandeln();
      return;
    }
  }
  DbStatus = Feld(Arbeitssatz, 199, 2) == schluessel ? 0 : 17;
}

void SCSLSDOC::Datei36IO() {
  frame::LocalBlock blk;
  const long a = static_cast<long>(appl);
  SperreWarten = 1;
  for (;;) {
    long op = OpDatei36;
    if (op == 2) {
      DbStatus = L(DbsUpdate(a, 36, Datei36Satz, U(IsnDatei36), 0));
    } else if (op == 3) {
      DbStatus = L(DbsInsert(a, 36, Datei36Satz, LetzteIsn, 0));
    } else if (op == 4) {
      DbStatus = L(DbsDelete(a, 36, Datei36Satz, U(IsnDatei36)));
      if (In(DbStatus, {0, 19, 30})) return;
    } else {
      DbStatus = L(DbsSelect(a, 36, 0, 2, Datei36Satz, LetzteIsn));
      if (DbStatus == 10 || DbStatus == 32) return;
      if (DbStatus == 0) {
        IsnDatei36 = LetzteIsn;
        DbStatus = L(DbsLockSelected(a, 36, 1, 2, Datei36Satz, U(IsnDatei36)));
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
      DbStatus = L(DbsInsert(a, 27, Teil27Satz, LetzteIsn, 0));
    } else {
      DbStatus = L(DbsSelect(a, 27, op, 1, Teil27Satz, LetzteIsn));
      if (In(DbStatus, {0, 10, 32})) return;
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
      DbStatus = L(DbsInsert(a, 28, Teil28Satz, LetzteIsn, 0));
    } else {
      DbStatus = L(DbsSelect(a, 28, op, 1, Teil28Satz, LetzteIsn));
      if (In(DbStatus, {0, 10, 32})) return;
    }
    DbFehlerBehandeln();
    if (Wiederholen == 1 && op < 2) continue;
    return;
  }
}

// ---- Hooks of the record routines ----

long SCSLSDOC::DDFeldDefiniert(long satzart, long feld) {
  return DbsDDQueryField(satzart, feld) == 0 ? 1 : 0;
}

void SCSLSDOC::Verweissatz124Lesen(long satzart, long feld, const SCString& art) {
  frame::LocalBlock blk;
  const long a = static_cast<long>(appl);
  if (!DDFeldDefiniert(satzart, feld)) return;
  bool kopf = art == "K";
  SCString wert = Feld(kopf ? KopfPuffer : PosSatz, satzart, feld);
  if (Leer(wert)) return;
  if (kopf) Verweis124Kopf = wert;
  Verweis124Satz = LeerSatz(124);
  FeldSetzen(Verweis124Satz, 124, 1, wert);
  SCString schluessel = Feld(Verweis124Satz, 124, 1);
  ULONG isn = 0;
  DbStatus = L(DbsSelect(a, 124, 0, 1, Verweis124Satz, isn));
  if (!(DbStatus == 0 || (DbStatus == 10 && Feld(Verweis124Satz, 124, 1) == schluessel)))
    Verweis124Satz = LeerSatz(124);
  Verweis124Teil = LeerSatz(6);
  FeldSetzen(Verweis124Teil, 6, 3, Feld(Verweis124Satz, 124, 70));
  DbStatus = L(DbsSelect(a, 6, 0, 1, Verweis124Teil, isn));
  if (DbStatus != 0) Verweis124Teil = LeerSatz(6);
}

void SCSLSDOC::DatBestIDSetzen(SCString& satz, long typ, long satzart) {
  frame::LocalBlock blk;
  if (!DDFeldDefiniert(47, 255) || !DDFeldDefiniert(satzart, 257)) return;
  SCString praefix;
  IniQueryValue("STKPST", "PC897-DatBestID", praefix);
  praefix.Trim();
  SCString jahrhundert = MID(Tagesdatum, 1, 2) < SCString("80") ? "20" : "19";
  SCString zeit = TIME();
  SCString stempel = jahrhundert + MID(Tagesdatum, 1, 6) + MID(zeit, 1, 2) + MID(zeit, 4, 2);
  if (typ == 1) {
    SCString id = praefix + Feld(satz, 47, 9) + Feld(satz, 47, 10) + Feld(satz, 47, 11) + Feld(satz, 47, 12) + stempel;
    FeldSetzen(satz, 47, 255, id);
  } else if (typ == 2) {
    SCString id = praefix + Feld(satz, satzart, 7) + Feld(satz, satzart, 1) + stempel;
    FeldSetzen(satz, satzart, 257, id);
  }
}

void SCSLSDOC::KopfZusatzsatzLesen(long art) {
  frame::LocalBlock blk;
  if (!BelegSchalter.IsDimensioned() || BelegSchalter(24) == 0) return;
  if (KopfZusatzSatz.GetLength() < SvcQueryRecordLen(93)) KopfZusatzSatz = LeerSatz(93);
  if (art == 0) KopfZusatzSatz = LeerSatz(93);
  if (art == 0 || art == 1 || art == 9) {
    const SCString& kopf = art == 9 ? KopfPuffer : KopfSatz;
    SCString f93 = Feld(kopf, KopfSatzart, 93);
    if (!Leer(f93)) {
      FeldSetzen(KopfZusatzSatz, 93, 1, Feld(kopf, KopfSatzart, 13));
      FeldSetzen(KopfZusatzSatz, 93, 2, f93);
    }
    if (art == 9) return;
  }
  if (Leer(Feld(KopfZusatzSatz, 93, 1)) || Leer(Feld(KopfZusatzSatz, 93, 2))) return;
  ULONG isn = 0;
  DbStatus = L(DbsSelect(static_cast<long>(appl), 93, 0, 1, KopfZusatzSatz, isn));
  if (DbStatus == 10 || DbStatus == 32) {
    KopfZusatzSatz = LeerSatz(93);
  } else if (DbStatus != 0) {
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
  if (KopfSatzart == 38) return 1;
  if (MID(Feld(position, 47, 1), 1, 1) != "K") return 1;
  double q = VAL(Feld(DispoSatz, 23, 22));
  if (q == 0) return 1;
  SCString teil = LeerSatz(6);
  FeldSetzen(teil, 6, 3, Feld(position, 47, 13));
  DbStatus = L(DbsSelect(a, 6, 0, 0, teil));
  if (DbStatus != 0) return 0;
  SCString arbeitsplan = Feld(teil, 6, 25);
  if (Leer(arbeitsplan)) return 0;
  SCString ag = LeerSatz(10);
  FeldSetzen(ag, 10, 3, arbeitsplan);
  const SCString planSchluessel = Feld(ag, 10, 3);
  DbStatus = L(DbsSelect(a, 10, 0, 0, ag));
  if (DbStatus != 0 && DbStatus != 10) return 0;
  if (Feld(ag, 10, 3) != planSchluessel) return 0;
  double zeit = 0, kosten = 0;
  for (;;) {
    SCString art = MID(Feld(ag, 10, 6), 1, 1);
    if (MaTypZugelassen(art)) {
      SCString kat = LeerSatz(9);
      FeldSetzen(kat, 9, 16, Feld(ag, 10, 16));
      FeldSetzen(kat, 9, 3, Feld(ag, 10, 6));
      if (DbsSelect(a, 9, 0, 0, kat) == 0) {
        double tl = VAL(Feld(ag, 10, 11)), tp = VAL(Feld(ag, 10, 12)), n = VAL(Feld(ag, 10, 7));
        double p1 = VAL(Feld(ag, 10, 23)), p2 = VAL(Feld(ag, 10, 24));
        SCString einheit = MID(Feld(ag, 10, 10), 1, 1);
        double r = VAL(Feld(kat, 9, 11));
        if (p1 == 0) p1 = VAL(Feld(kat, 9, 44));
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
    DbStatus = L(DbsFetchNext(a, 10, 0, 0, ag));
    if ((DbStatus != 0 && DbStatus != 10 && DbStatus != 18) || Feld(ag, 10, 3) != planSchluessel) break;
  }
  FormatAnfrage.appl = a;
  FormatAnfrage.lModus = 1;
  FormatAnfrage.sFormat = "N6.2 ";
  FormatAnfrage.dWert = kosten;
  if (SvcFormatValue(FormatAnfrage) != 0) return 0;
  FeldSetzen(position, 47, 66, RIGHT(FormatAnfrage.sErgebnis, DDl(47, 66)));
  FormatAnfrage.dWert = zeit;
  if (SvcFormatValue(FormatAnfrage) != 0) return 0;
  FeldSetzen(position, 47, 97, RIGHT(FormatAnfrage.sErgebnis, DDl(47, 97)));
  return 1;
}
