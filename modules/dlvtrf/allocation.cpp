// Allocation records (record type 90) of a dispo line: collected into the
// allocation table, printed once each, stamped with the list's allocation
// number and status, compared with the quantity to deliver; the cover check
// of the selection; the allocation script and the per-line script, whose
// failures are shown and appended to "AUF-FEHL.PRO".
#include "dlvtrf.h"
#include "frame/fields.h"
#include "hooks/hook_run.h"
#include "modutil/modutil.h"
#include "runlib/dd.h"
#include "runlib/globals.h"
#include "runlib/ini.h"
#include "runlib/mil.h"
#include "runlib/pgi.h"
#include "runlib/prot.h"

namespace fld = frame::fields;

namespace {
constexpr long P47 = rtype::POSITION;
constexpr long D23 = rtype::DISPOSATZ;
constexpr long T6 = rtype::TEILESTAMM;
constexpr long K38 = rtype::AUFTRAGSKOPF;
constexpr long Z90 = rtype::ZUORDNUNG;
constexpr long C88 = 88;

SCString ZuordnungsSchluessel(const SCString& dispo) {
  namespace f = frame::fields;
  SCString z = f::BlankRecord(Z90);
  f::PutField(z, Z90, 10, f::FieldText(dispo, D23, 9));
  f::PutField(z, Z90, 11, f::FieldText(dispo, D23, 11));
  f::PutField(z, Z90, 12, f::FieldText(dispo, D23, 12));
  f::PutField(z, Z90, 13, f::FieldText(dispo, D23, 40));
  return z;
}

bool GleicherSchluessel(const SCString& z, const SCString& dispo) {
  namespace f = frame::fields;
  return f::FieldText(z, Z90, 10) == f::FitLeft(f::FieldText(dispo, D23, 9), f::BlankField(Z90, 10).GetLength()) &&
         f::FieldText(z, Z90, 11) == f::FieldText(dispo, D23, 11) &&
         f::FieldText(z, Z90, 12) == f::FieldText(dispo, D23, 12) &&
         f::FieldText(z, Z90, 13) == f::FieldText(dispo, D23, 40);
}
}  // namespace

long SCDLVTRF::sammleZuordnungen() {
  long a = static_cast<long>(appl);
  SCString z = ZuordnungsSchluessel(satz23);
  ULONG st = DbsSelect(a, Z90, 0, 1, z);
  if (st == dbs::kNotFound) return -1;
  if (st != 0 && st != dbs::kNextDelivered) SysFehler(static_cast<long>(st));
  long anzahl = 0;
  while (GleicherSchluessel(z, satz23)) {
    bool da = false;
    for (long r = 0; r < zuordnungsTabelle.row_count() && !da; ++r) da = zuordnungsTabelle.row(r).get_data(0) == z;
    if (!da) {
      long r = zuordnungsTabelle.insert_row(-1);
      zuordnungsTabelle.row(r).set_data(0, z);
      zuordnungsTabelle.row(r).set_data(1, " ");
    }
    ++anzahl;
    st = DbsFetchNext(a, Z90, 0, 1, z);
    if (st == dbs::kEndOfIndex) break;
    if (st != 0 && st != dbs::kOutsideRange) {
      SysFehler(static_cast<long>(st));
      return anzahl - 1;
    }
  }
  return anzahl - 1;
}

long SCDLVTRF::pruefeZuordnungsmenge(SCString& menge) {
  long letzte = sammleZuordnungen();
  if (letzte < 0) return 0;
  double summe = 0;
  long l15 = DDl(T6, 15);
  for (long r = 0; r <= letzte && r < zuordnungsTabelle.row_count(); ++r) {
    SCString q;
    druckeZuordnung(r, q);
    summe += VAL(q);
    formatAnfrage.dWert = summe;
    formatAnfrage.sFormat = DDf(T6, 15);
    formatAnfrage.lModus = 1;
    SvcFormatValue(formatAnfrage);
    menge = fld::FitRight(formatAnfrage.sErgebnis, DDl(D23, 24));
    summe = VAL(fld::FitRight(formatAnfrage.sErgebnis, l15));
  }
  bool teil87 = F(satz6, T6, 87) == "1";
  double soll = fld::FieldNumber(satz23, D23, (zuLiefMng == 2 && teil87) ? 23 : mengenFeld);
  if (soll > summe && zuLiefMng == 2 && teil87) return 0;
  return 1;
}

long SCDLVTRF::druckeZuordnung(long zeile, SCString& menge) {
  long a = static_cast<long>(appl);
  SCString status = "  ";
  SCString zs;
  if (IniQueryValue(iniSektion.c_str(), "ZuoStat", zs) == 0) status = fld::FitLeft(zs, 2);
  PgiAssociateBUFINDEX(90, satz90, a);
  PgiAssociateBUFINDEX(88, satz88, a);
  GridRt& row = zuordnungsTabelle.row(zeile);
  satz90 = row.get_data(0);
  if (row.get_data(1) != "D") {
    if (MilPrint(a, 200) != 0) {
      Meldung("F000202");
      return 0;
    }
    if (pruefeZNR(satz90, satz88) == 1 && MilPrint(a, 201) != 0) {
      Meldung("F000202");
      return 0;
    }
    row.set_data(1, "D");
  }
  menge = F(satz90, Z90, 6);
  bool hat24 = modutil::DDFeldDefiniert(Z90, 24) != 0;
  SCString f23 = F(satz90, Z90, 23), f24 = hat24 ? F(satz90, Z90, 24) : SCString();
  bool nummerDa = VAL(f23) != 0;
  bool status24Leer = Leer(f24) || VAL(f24) == 0;
  if (probelauf || !hat24 || (nummerDa && (!status24Leer || status == "  "))) return 1;
  ULONG isn = 0;
  SCString gesperrt = satz90;
  if (DbsSelect(a, Z90, 1, 1, gesperrt, isn) != 0) return 1;
  if (VAL(F(gesperrt, Z90, 23)) == 0) {
    long l23 = DDl(Z90, 23);
    P(gesperrt, Z90, 23, Formatiere(VAL(M(608, l23)), DDf(Z90, 23), l23));
  }
  SCString g24 = F(gesperrt, Z90, 24);
  if ((Leer(g24) || VAL(g24) == 0) && status != "  ") P(gesperrt, Z90, 24, fld::FitRight(fld::TrimBlanks(status), DDl(Z90, 24)));
  row.set_data(0, gesperrt);
  satz90 = gesperrt;
  DbsUpdate(a, Z90, gesperrt, isn);
  return 1;
}

long SCDLVTRF::pruefeZNR(const SCString& zuordnung, SCString& charge) {
  SCString v;
  if (IniQueryValue("DLVTRF", "PruefZNR", v) != 0 || VAL(v) == 0) return 0;
  charge = fld::BlankRecord(C88);
  P(charge, C88, 2, F(zuordnung, Z90, 2));
  P(charge, C88, 3, F(zuordnung, Z90, 3));
  P(charge, C88, 4, F(zuordnung, Z90, 4));
  if (DbsSelect(static_cast<long>(appl), C88, 0, 1, charge) != 0) return 0;
  if (!modutil::DDFeldDefiniert(C88, 68)) return 0;
  if (fld::TrimBlanks(F(charge, C88, 68)) != fld::TrimBlanks(F(satz23, D23, 76))) return 1;
  if (fld::TrimBlanks(F(charge, C88, 69)) != fld::TrimBlanks(F(satz23, D23, 77))) return 1;
  return 0;
}

long SCDLVTRF::zuordnungDeckt() {
  long a = static_cast<long>(appl);
  SCString z = ZuordnungsSchluessel(satz23);
  double summe = 0;
  ULONG st = DbsSelect(a, Z90, 0, 1, z);
  if (st != dbs::kNotFound) {
    if (st != 0 && st != dbs::kNextDelivered) {
      SysFehler(static_cast<long>(st));
      SetM(647, " ");
      return 0;
    }
    while (GleicherSchluessel(z, satz23)) {
      if (fld::CharAt(F(z, Z90, 1), 1) == ' ') {
        double f8 = fld::FieldNumber(z, Z90, 8);
        summe += fld::FieldNumber(z, Z90, 6) * ((f8 == 0 || f8 == 1) ? 1 : f8);
      }
      st = DbsFetchNext(a, Z90, 0, 1, z);
      if (st == dbs::kEndOfIndex) break;
      if (st != 0 && st != dbs::kOutsideRange) {
        SysFehler(static_cast<long>(st));
        SetM(647, " ");
        return 0;
      }
    }
  }
  double f34 = fld::FieldNumber(satz23, D23, 34);
  double menge = fld::FieldNumber(satz23, D23, 24) * ((f34 == 0 || f34 == 1) ? 1 : f34);
  return menge > summe ? 0 : 1;
}

void SCDLVTRF::MeldeSkriptfehler() {
  HookRtError& fehler = hookInstanz.QueryErrorObject();
  fehler.BuildMsgText(107);
  SCString kurz, lang;
  fehler.QueryMsgText(kurz, 0);
  fehler.QueryMsgText(lang, 1);
  SvcMessageBox(static_cast<long>(appl), kurz.c_str(), 0);
  KCProt prot("AUF-FEHL.PRO", 1);
  prot.Write((lang + "\n").c_str());
  prot.Close();
}

long SCDLVTRF::starteZuordnungsskript(SCString& menge) {
  long a = static_cast<long>(appl);
  SCString b84 = fld::BlankRecord(84), b85 = fld::BlankRecord(85), b87 = fld::BlankRecord(87),
           b88 = fld::BlankRecord(C88), b89 = fld::BlankRecord(89), b90 = fld::BlankRecord(Z90);
  SCString parameter = SPACE(200), block(1400, ' '), d323 = fld::BlankRecord(D23);
  PgiAssociateBUFINDEX(84, b84, a);
  PgiAssociateBUFINDEX(85, b85, a);
  PgiAssociateBUFINDEX(87, b87, a);
  PgiAssociateBUFINDEX(88, b88, a);
  PgiAssociateBUFINDEX(89, b89, a);
  PgiAssociateBUFINDEX(90, b90, a);
  PgiAssociateBUFINDEX(254, parameter, a);
  PgiAssociateBUFINDEX(256, block, a);
  PgiAssociateBUFINDEX(323, d323, a);
  auto zurueck = [&]() {
    PgiAssociateBUFINDEX(256, leerPuffer41b, a);
    PgiAssociateBUFINDEX(85, satz85, a);
    PgiAssociateBUFINDEX(88, satz88, a);
    PgiAssociateBUFINDEX(90, satz90, a);
  };
  bool teil87 = F(satz6, T6, 87) == "1";
  double basis = fld::FieldNumber(satz23, D23, mengenFeld);
  if (zuLiefMng == 2 && teil87) basis = fld::FieldNumber(satz23, D23, 23) - VAL(menge);
  if (basis == 0) {
    zurueck();
    return 1;
  }
  double f34 = fld::FieldNumber(satz23, D23, 34);
  double fak = f34 == 0 ? 1 : f34;
  long l24 = DDl(D23, 24);
  SCString zuzuordnen = Formatiere(basis * fak, DDf(D23, 24), l24);
  SetM(220, zuzuordnen);
  P(d323, D23, 24, zuzuordnen);
  hookDaten.TextA[13] = Formatiere(1.0 / fak, DDf(22, 29), DDl(22, 29));
  SCString s27 = fld::BlankRecord(27);
  P(s27, 27, 1, F(satz23, D23, 7));
  if (DbsSelect(a, 27, 0, 1, s27) != 0) s27 = fld::BlankRecord(27);
  hookDaten.TextA[5] = F(satz23, D23, 7);
  hookDaten.TextA[6] = F(satz23, D23, 8);
  hookDaten.TextA[8] = F(satz47, P47, 10);
  hookDaten.TextA[9] = F(satz47, P47, 11);
  hookDaten.TextA[20] = F(satz38, K38, 13);
  hookDaten.TextA[22] = F(satz47, P47, 55);
  if (modutil::DDFeldDefiniert(P47, 178)) {
    if (modutil::DDFeldDefiniert(27, 104)) fld::OverwriteAt(parameter, 96, F(s27, 27, 104));
    SCString p95 = F(satz47, P47, 178);
    if (VAL(fld::MidPadded(parameter, 96, DDl(27, 104, 1))) <= 0) p95 = " ";
    fld::OverwriteAt(parameter, 95, fld::FitLeft(p95, 1));
  }
  if (modutil::DDFeldDefiniert(D23, 76)) {
    hookDaten.DataText[3] = F(satz23, D23, 76);
    hookDaten.DataText[4] = F(satz23, D23, 77);
    hookDaten.DataText[5] = "";
  }
  fld::OverwriteAt(block, 699, zuzuordnen);
  hookDaten.TextA[30] = SCGlbVar::GetText("GV_sbkurz", 0);
  hookInstanz.QueryErrorObject().Clear();
  hookInstanz.SetApplHandle(a);
  P(b87, 87, 1, F(satz6, T6, 3));
  ULONG st = DbsSelect(a, 87, 0, 1, b87);
  if (st != 0) {
    if (st != 10 && st != 32) SysFehler(static_cast<long>(st));
    zurueck();
    return 0;
  }
  SetM(619, "  ");
  SCString zs;
  if (IniQueryValue(iniSektion.c_str(), "ZuoStat", zs) == 0) {
    SetM(619, fld::FitLeft(zs, 2));
    if (modutil::DDFeldDefiniert(Z90, 24)) {
      fld::OverwriteAt(parameter, 106, "453");
      fld::OverwriteAt(parameter, 109, fld::FitLeft(zs, 2));
      long l23 = DDl(Z90, 23);
      fld::OverwriteAt(parameter, 111, M(608, l23));
    }
  }
  if (hookInstanz.Run(skriptDatei, hookDaten, 1) != 0) MeldeSkriptfehler();
  skriptAntwort = hookDaten.DataText[5];
  zurueck();
  return 1;
}

void SCDLVTRF::starteZeilenskript() {
  if (!clcLpcv || probelauf) return;
  hookInstanz.QueryErrorObject().Clear();
  hookInstanz.SetApplHandle(static_cast<long>(appl));
  hookDaten.TextA[4] = F(satz47, P47, 9);
  hookDaten.TextA[5] = F(satz47, P47, 13);
  hookDaten.TextA[6] = F(satz47, P47, 52);
  hookDaten.TextA[8] = F(satz47, P47, 10);
  hookDaten.TextA[9] = F(satz47, P47, 11);
  hookDaten.TextA[14] = F(satz23, D23, 24);
  hookDaten.TextA[20] = F(satz47, P47, 14);
  hookDaten.VkaText[0] = F(satz47, P47, 19);
  hookDaten.VkaText[3] = F(satz23, D23, 24);
  hookDaten.VkaZahl = fld::FieldNumber(satz23, D23, 24);
  if (hookInstanz.Run(skriptDatei, hookDaten, 1) != 0) MeldeSkriptfehler();
}
