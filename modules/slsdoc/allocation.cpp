// Allocation of stock to positions: whether a position has an open
// allocation record (file 90) and the warning when such a position's
// quantity or unit changes; and the hand-out of the stock lying on the
// shipping stock place of the document's shipping area (the "V" places of
// file 84 with their place stock, file 85) to the open positions, each
// allocation followed by the script hook "435-ZUO".
#include "frame/fields.h"
#include "hooks/hook_run.h"
#include "runlib/dbs.h"
#include "runlib/dd.h"
#include "runlib/ini.h"
#include "runlib/pgi.h"
#include "runlib/svc.h"
#include "slsdoc.h"

using namespace frame::fields;

namespace {
constexpr long kZ = rtype::ZUORDNUNG;
// The index of the storage places that starts with the shipping area (35).
constexpr long kBereichIndex = 7;

void SystemFehler(long a, long status) {
  EASvcSysError rq;
  rq.appl = a;
  rq.lFehler = status;
  SvcSysError(rq);
}
}  // namespace

long SCSLSDOC::ReservierungVorhanden(long modus, const SCString& dispo, long) {
  frame::LocalBlock blk;
  const long a = static_cast<long>(appl);
  if (modus == 0) return 0;
  if (MidPadded(FieldTextIfDefined(TeilSatz, rtype::TEILESTAMM, 87), 1, 1) != "1") return 0;
  SCString satz = BlankRecord(kZ);
  const long felder[4][2] = {{10, 9}, {11, 11}, {12, 12}, {13, 40}};
  for (const auto& f : felder) PutField(satz, kZ, f[0], FieldTextIfDefined(dispo, rtype::DISPOSATZ, f[1]));
  auto gleich = [&](const SCString& z) {
    for (const auto& f : felder)
      if (FieldText(z, kZ, f[0]) != MidPadded(dispo, DDp(rtype::DISPOSATZ, f[1]), DDl(kZ, f[0]))) return false;
    return true;
  };
  ULONG isn = 0;
  long st = static_cast<long>(DbsSelect(a, kZ, 0, 1, satz, isn));
  if (st == dbs::kNotFound) return 0;
  if (st != dbs::kOk && st != dbs::kNextDelivered) {
    SystemFehler(a, st);
    return 0;
  }
  for (;;) {
    if (!gleich(satz)) return 0;
    if (IsBlank(FieldText(satz, kZ, 1))) return 1;
    st = static_cast<long>(DbsFetchNext(a, kZ, 0, 1, satz, isn));
    if (st == dbs::kEndOfIndex) return 0;
    if (st != dbs::kOk && st != dbs::kOutsideRange) {
      SystemFehler(a, st);
      return 0;
    }
  }
}

void SCSLSDOC::ReservierungAenderungPruefen() {
  frame::LocalBlock blk;
  if ((ZeilenArt != 4 && ZeilenArt != 5) || !PositionVorhanden) return;
  const long d = rtype::DISPOSATZ;
  // The record as changed against the record as stored.
  bool geaendert = FieldTextIfDefined(DispoSatz, d, 22) != FieldTextIfDefined(DispoAlt, d, 22) ||
                   FieldTextIfDefined(DispoSatz, d, 33) != FieldTextIfDefined(DispoAlt, d, 33);
  if (!geaendert || ReservierungVorhanden(1, SCString(DispoSatz), 0) != 1) return;
  Interaktion.sMeldung = "M435041";
  Interaktion.appl = static_cast<long>(appl);
  SvcConfirmBox(Interaktion);
}

// ---- Shipping stock place ----

long SCSLSDOC::VersandlagerplatzErmitteln(long& A, long& B, long& C, long& D, SCString& platzOhne, SCString& platzMit) {
  frame::LocalBlock blk;
  const long a = static_cast<long>(appl);
  A = B = C = D = 0;
  platzOhne = BlankRecord(rtype::LAGERPLATZ);
  platzMit = platzOhne;
  const bool merkmal = VersandMerkmalAn();
  SCString satz = BlankRecord(rtype::LAGERPLATZ);
  const SCString bereich = FieldTextIfDefined(KopfPuffer, KopfSatzart, 75);
  PutField(satz, rtype::LAGERPLATZ, 35, bereich);
  ULONG isn = 0;
  long st = static_cast<long>(DbsSelect(a, rtype::LAGERPLATZ, 0, kBereichIndex, satz, isn));
  if (st == dbs::kNotFound) return 1;
  if (st != dbs::kOk && st != dbs::kNextDelivered) {
    SystemFehler(a, st);
    return 0;
  }
  while (FieldText(satz, rtype::LAGERPLATZ, 35) == FitLeft(bereich, DDl(rtype::LAGERPLATZ, 35))) {
    bool nutzbar = IsBlank(FieldText(satz, rtype::LAGERPLATZ, 10)) && MidPadded(FieldText(satz, rtype::LAGERPLATZ, 33), 1, 1) == "V";
    bool ohne = !merkmal || IsBlank(FieldTextIfDefined(satz, rtype::LAGERPLATZ, 38));
    if (nutzbar && ohne) {
      if (A++ == 0) platzOhne = satz;
    } else if (nutzbar) {
      if (B++ == 0) platzMit = satz;
    } else if (ohne) {
      ++C;
    } else {
      ++D;
    }
    st = static_cast<long>(DbsFetchNext(a, rtype::LAGERPLATZ, 0, kBereichIndex, satz, isn));
    if (st == dbs::kEndOfIndex) break;
    if (st != dbs::kOk && st != dbs::kOutsideRange) {
      SystemFehler(a, st);
      return 0;
    }
  }
  auto melden = [&](const char* schluessel) {
    Interaktion.sMeldung = schluessel;
    MeldungSammelnOderZeigen();
    return 0L;
  };
  if (!merkmal) {
    if (A == 0) return melden(C == 0 ? "F435095" : "F435098");
    if (A == 1 && C == 0) return 1;
    ParameterSetzen(Interaktion.sPar1, TrimBlanks(STR(A)));
    ParameterSetzen(Interaktion.sPar2, TrimBlanks(STR(C)));
    Interaktion.sMeldung = "Q435022";
    FrageZeigen();
    return Antwort == 1 ? 1 : 0;
  }
  if (A == 0 && B == 0 && C == 0 && D == 0) return melden("F435095");
  if (A > 0 || B > 0) return 1;
  return melden("F435098");
}

bool SCSLSDOC::VersandMerkmalAn() {
  SCString wert;
  IniQueryValue("LPCV", "VersandLP-Merkmal", wert);
  return DDFeldDefiniert(rtype::LAGERPLATZ, 38) && TrimBlanks(wert) == "1";
}

void SCSLSDOC::VersandlagerplatzZuordnen() {
  frame::LocalBlock blk;
  const long a = static_cast<long>(appl);
  PositionVorhanden = 1;
  if (!DDFeldDefiniert(rtype::LAGERPLATZ, 35)) return;
  if (IsBlank(FieldTextIfDefined(KopfPuffer, KopfSatzart, 75))) {
    Interaktion.sMeldung = "F435096";
    MeldungSammelnOderZeigen();
    return;
  }
  long A = 0, B = 0, C = 0, D = 0;
  SCString platzOhne, platzMit;
  if (!VersandlagerplatzErmitteln(A, B, C, D, platzOhne, platzMit)) return;
  const bool merkmal = VersandMerkmalAn();
  bool markiert = A == 0;
  if (markiert && (!merkmal || B == 0)) return;
  const SCString skript = hooks::HookScriptFile(a, "435-ZUO");
  long R = 0, P = 0;
  const SCString zeilenart = MidPadded(RestKennungen, 1, 1);
  for (;;) {
    SCString platz = markiert ? platzMit : platzOhne;
    SCString bestand = BlankRecord(rtype::PLATZBESTAND);
    PutField(bestand, rtype::PLATZBESTAND, 3, FieldText(platz, rtype::LAGERPLATZ, 1));
    PutField(bestand, rtype::PLATZBESTAND, 4, FieldText(platz, rtype::LAGERPLATZ, 2));
    SCString klein = WertInFeld(0, rtype::PLATZBESTAND, 7);
    if (!klein.IsEmpty()) OverwriteAt(klein, klein.GetLength(), "1");
    PutFieldRightIfDefined(bestand, rtype::PLATZBESTAND, 7, klein);
    ULONG isnB = 0;
    long st = static_cast<long>(DbsSelect(a, rtype::PLATZBESTAND, 0, 2, bestand, isnB));
    bool passEnde = false;
    for (bool erster = true; !passEnde; erster = false) {
      if (!erster) st = static_cast<long>(DbsFetchNext(a, rtype::PLATZBESTAND, 0, 2, bestand, isnB));
      if (st == dbs::kEndOfIndex || st == dbs::kNotFound) break;
      if (st != dbs::kOk && st != dbs::kNextDelivered && st != dbs::kOutsideRange) {
        SystemFehler(a, st);
        break;
      }
      if (FieldText(bestand, rtype::PLATZBESTAND, 3) != FieldText(platz, rtype::LAGERPLATZ, 1).Left(DDl(rtype::PLATZBESTAND, 3)) ||
          FieldText(bestand, rtype::PLATZBESTAND, 4) != FitLeft(FieldText(platz, rtype::LAGERPLATZ, 2), DDl(rtype::PLATZBESTAND, 4)) ||
          FieldNumber(bestand, rtype::PLATZBESTAND, 7) <= 0)
        break;
      SCString zustand = MidPadded(FieldText(bestand, rtype::PLATZBESTAND, 2), 1, 1);
      if (zustand != " " && zustand != "L") continue;
      const double frei = FieldNumber(bestand, rtype::PLATZBESTAND, 7) - FieldNumberIfDefined(bestand, rtype::PLATZBESTAND, 9);
      if (frei <= 0) continue;
      ++R;
      // The open positions of the document with this part and warehouse.
      SCString pos = BlankRecord(rtype::POSITION);
      PutField(pos, rtype::POSITION, 9, MidPadded(Belegbuchstabe, 1, 1));
      PutField(pos, rtype::POSITION, 1, zeilenart);
      PutField(pos, rtype::POSITION, 10, FieldTextIfDefined(KopfPuffer, KopfSatzart, 1));
      const SCString schluessel = FieldText(pos, rtype::POSITION, 9) + FieldText(pos, rtype::POSITION, 1) + FieldText(pos, rtype::POSITION, 10);
      ULONG isnP = 0;
      long ps = static_cast<long>(DbsSelect(a, rtype::POSITION, 0, 3, pos, isnP));
      if (ps == dbs::kNotFound) {
        passEnde = true;
        break;
      }
      for (bool ersteP = true;; ersteP = false) {
        if (!ersteP) ps = static_cast<long>(DbsFetchNext(a, rtype::POSITION, 0, 3, pos, isnP));
        if (ps == dbs::kEndOfIndex) break;
        if (ps != dbs::kOk && ps != dbs::kNextDelivered && ps != dbs::kOutsideRange) {
          SystemFehler(a, ps);
          passEnde = true;
          break;
        }
        if (FieldText(pos, rtype::POSITION, 9) + FieldText(pos, rtype::POSITION, 1) + FieldText(pos, rtype::POSITION, 10) != schluessel)
          break;
        if (MidPadded(FieldText(pos, rtype::POSITION, 2), 1, 1) == "E") continue;
        if (FieldText(pos, rtype::POSITION, 13) != FitLeft(FieldText(bestand, rtype::PLATZBESTAND, 5), DDl(rtype::POSITION, 13)))
          continue;
        if (FitLeft(FieldText(pos, rtype::POSITION, 52), 3) != FitLeft(FieldText(bestand, rtype::PLATZBESTAND, 3), 3)) continue;
        TeilSatz = BlankRecord(rtype::TEILESTAMM);
        PutField(TeilSatz, rtype::TEILESTAMM, 3, FieldText(pos, rtype::POSITION, 13));
        ULONG isnT = 0;
        if (DbsSelect(a, rtype::TEILESTAMM, 0, 1, TeilSatz, isnT) != dbs::kOk) TeilSatz = BlankRecord(rtype::TEILESTAMM);
        bool beide = MidPadded(FieldTextIfDefined(TeilSatz, rtype::TEILESTAMM, 52), 1, 1) == "1" &&
                     MidPadded(FieldTextIfDefined(TeilSatz, rtype::TEILESTAMM, 53), 1, 1) == "1";
        if (!markiert && merkmal ? beide : !beide) continue;
        // Load the position and its dispo record for the change.
        PosPuffer = pos;
        IsnPosition = static_cast<long>(isnP);
        DispoLesen();
        if (Antwort < 0) {
          Antwort = 0;
          passEnde = true;
          break;
        }
        DispoPuffer = DispoAlt;
        PosSatz = pos;
        PosGelesen = pos;
        DispoSatz = DispoPuffer;
        double faktor = FieldNumberIfDefined(DispoSatz, rtype::DISPOSATZ, 34);
        if (faktor == 0) faktor = 1;
        double Q = frei;
        if (UCASE(FieldTextIfDefined(DispoSatz, rtype::DISPOSATZ, 33)) != UCASE(FieldTextIfDefined(bestand, rtype::PLATZBESTAND, 8))) {
          SCString einheit = BlankRecord(rtype::EINHEITUMR);
          PutField(einheit, rtype::EINHEITUMR, 1, UCASE(FieldTextIfDefined(DispoSatz, rtype::DISPOSATZ, 35)));
          PutField(einheit, rtype::EINHEITUMR, 2, UCASE(FieldTextIfDefined(bestand, rtype::PLATZBESTAND, 8)));
          PutField(einheit, rtype::EINHEITUMR, 3, FieldTextIfDefined(DispoSatz, rtype::DISPOSATZ, 7));
          ULONG isnE = 0;
          if (DbsSelect(a, rtype::EINHEITUMR, 0, 1, einheit, isnE) == dbs::kOk) {
            double nenner = FieldNumberIfDefined(einheit, rtype::EINHEITUMR, 5);
            if (nenner == 0) nenner = 1;
            Q = frei * FieldNumberIfDefined(einheit, rtype::EINHEITUMR, 4) / nenner / faktor;
          }
        }
        // Quantity the open allocation records of the position cover.
        double S = 0;
        SCString zu = BlankRecord(kZ);
        const long felder[4][2] = {{10, 9}, {11, 11}, {12, 12}, {13, 40}};
        for (const auto& f : felder) PutField(zu, kZ, f[0], FieldTextIfDefined(DispoSatz, rtype::DISPOSATZ, f[1]));
        const SCString zuKey = FieldText(zu, kZ, 10) + FieldText(zu, kZ, 11) + FieldText(zu, kZ, 12) + FieldText(zu, kZ, 13);
        ULONG isnZ = 0;
        long zs = static_cast<long>(DbsSelect(a, kZ, 0, 1, zu, isnZ));
        while ((zs == dbs::kOk || zs == dbs::kNextDelivered || zs == dbs::kOutsideRange) &&
               FieldText(zu, kZ, 10) + FieldText(zu, kZ, 11) + FieldText(zu, kZ, 12) + FieldText(zu, kZ, 13) == zuKey) {
          if (IsBlank(FieldText(zu, kZ, 1)) && FieldNumber(zu, kZ, 6) > 0) {
            double m = FieldNumber(zu, kZ, 6);
            if (UCASE(FieldText(zu, kZ, 7)) != UCASE(FieldTextIfDefined(DispoSatz, rtype::DISPOSATZ, 33))) {
              double f8 = FieldNumber(zu, kZ, 8);
              m = m * (f8 == 0 ? 1 : f8) / faktor;
            }
            S += m;
          }
          zs = static_cast<long>(DbsFetchNext(a, kZ, 0, 1, zu, isnZ));
        }
        const double X = FieldNumberIfDefined(DispoSatz, rtype::DISPOSATZ, 24) + Q;
        if (FieldNumberIfDefined(DispoSatz, rtype::DISPOSATZ, 25) + X > FieldNumberIfDefined(DispoSatz, rtype::DISPOSATZ, 22)) {
          ParameterSetzen(Interaktion.sPar1, FieldTextIfDefined(DispoSatz, rtype::DISPOSATZ, 12));
          Interaktion.sMeldung = "F435097";
          MeldungSammelnOderZeigen();
          continue;
        }
        PutFieldRightIfDefined(DispoSatz, rtype::DISPOSATZ, 24, WertInFeld(X, rtype::DISPOSATZ, 24));
        PutFieldIfDefined(PosSatz, rtype::POSITION, 26, "1");
        WertModus = 1;
        PositionswertBerechnen();
        if (Antwort < 0 || WertUeberlauf) {
          passEnde = true;
          break;
        }
        DispoPuffer = DispoSatz;
        PutFieldIfDefined(DispoPuffer, rtype::DISPOSATZ, 6, MidPadded(Tagesdatum, 1, 6));
        PutFieldIfDefined(DispoPuffer, rtype::DISPOSATZ, 57, GV_sbkurz.Get());
        OpDispo = 4;
        DispoIO();
        if (Antwort < 0) {
          passEnde = true;
          break;
        }
        PutFieldIfDefined(PosSatz, rtype::POSITION, 5, MidPadded(Tagesdatum, 1, 6));
        PosGelesen = PosSatz;
        PosPuffer = PosSatz;
        OpPosition = 4;
        SperreWarten = 1;
        PositionIO();
        if (Antwort < 0) {
          passEnde = true;
          break;
        }
        ++P;
        double H = Q < X - S ? Q : X - S;
        // The hook sees the place, the place stock, blank batch records and
        // the allocation buffer as the scan left it.
        SCString s84 = platz, s85 = bestand, s88 = BlankRecord(rtype::CHARGE), s89 = BlankRecord(rtype::CHARGENSTATUS),
                 s90 = zu;
        Arbeit259 = SPACE(400);
        OverwriteAt(Arbeit259, 1, WertInFeld(H, rtype::TEILESTAMM, 26));
        const SCString kehrwert = WertInFeld(1 / faktor, rtype::LAGERBEWEGUNG, 29);
        const SCString kurz = GV_sbkurz.Get();
        long rc = hooks::RunHook(a, skript, "AUF-FEHL.PRO", [&](HookRtInstance&, HookRtDataMWI& daten) {
          PgiAssociateBUFINDEX(84, s84, a);
          PgiAssociateBUFINDEX(85, s85, a);
          PgiAssociateBUFINDEX(88, s88, a);
          PgiAssociateBUFINDEX(89, s89, a);
          PgiAssociateBUFINDEX(90, s90, a);
          daten.TextA[13] = kehrwert;
          daten.TextA[30] = kurz;
          daten.TextB[6] = "FR";
        });
        for (long index : {84L, 85L, 88L, 89L, 90L}) PgiReleaseBUFINDEX(index, a);
        if (rc != 0) passEnde = true;
        break;  // the next place stock record
      }
    }
    Antwort = 0;
    if (!markiert && merkmal && B > 0) {
      markiert = true;
      continue;
    }
    break;
  }
  if (P > 0) {
    KopfAbgleichen();
  }
  ParameterSetzen(Interaktion.sPar1, TrimBlanks(STR(R)));
  ParameterSetzen(Interaktion.sPar2, TrimBlanks(STR(P)));
  Interaktion.sMeldung = "M435045";
  MeldungSammelnOderZeigen();
}
