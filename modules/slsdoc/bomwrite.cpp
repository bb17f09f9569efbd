// Writing a parts list from document lines: the rows of list "SLSDOC_SL_LB"
// marked for take-over become the parts-list lines (record type 7) of the new
// parent part in TeilSatz, numbered in steps of 10; a row marked for
// resolving is replaced by the first level of its own parts list with its
// texts (record type 8). When the user agreed to replace an existing list
// (SLErsetzen), the old lines and texts are deleted in the same unit of work
// as the new ones are written: a list that ends with nothing written, or
// with a failure, leaves the old list as it was.
#include "frame/fields.h"
#include "runlib/gui.h"
#include "slsdoc.h"

using namespace frame::fields;

namespace {
constexpr long kSL = rtype::STUECKLISTE;
constexpr long kST = rtype::STLTEXT;
constexpr const char* kListe = "SLSDOC_SL_LB";

SCString Zelle(long appl, long zeile, long spalte) {
  SCString wert;
  GuiScrollQueryItem(appl, kListe, wert, zeile, spalte);
  return wert;
}

bool Geschrieben(ULONG st) { return st == dbs::kOk || st == 42 || st == 44; }
}  // namespace

long SCSLSDOC::StuecklisteAusBelegSchreiben(long zeilen) {
  frame::LocalBlock blk;
  const long a = static_cast<long>(appl);
  const long t = rtype::TEILESTAMM;
  const SCString eltern = FitLeft(FieldTextIfDefined(TeilSatz, t, 3), DDl(kSL, 3));
  const SCString termin8 = MID(GV_termin.Get() + "        ", 1, 8);
  long anzahl = 0, posZaehler = 0, uposZaehler = 0;
  double letzteQuelle = -1;

  auto sysFehler = [&](ULONG st) {
    SysFehlerAnfrage.appl = a;
    SysFehlerAnfrage.lFehler = static_cast<long>(st);
    SvcSysError(SysFehlerAnfrage);
  };
  auto selbstEnthalten = [&]() {
    Interaktion.sPar1 = SCString();
    ParameterSetzen(Interaktion.sPar1, TrimBlanks(eltern));
    Interaktion.sMeldung = "F000117";
    MeldungZeigen();
  };
  auto zahl = [&](double wert, long rt, long feld, SCString& text) {
    FormatAnfrage.appl = a;
    FormatAnfrage.lModus = 1;
    FormatAnfrage.dWert = wert;
    FormatAnfrage.sFormat = DDf(rt, feld);
    if (SvcFormatValue(FormatAnfrage) != 0 || FormatAnfrage.lFehler != 0) return false;
    text = FitRight(TrimBlanks(FormatAnfrage.sErgebnis), DDl(rt, feld));
    return true;
  };
  // Position and sub-position of a record taken from a resolved part: a new
  // source position opens the next position number.
  auto umnummerieren = [&](SCString& satz, long rt) {
    const double quelle = Number(FieldTextIfDefined(satz, rt, 4));
    if (quelle != letzteQuelle) {
      posZaehler += 10;
      uposZaehler = 1;
    } else {
      ++uposZaehler;
    }
    letzteQuelle = quelle;
    SCString pos, upos;
    if (!zahl(static_cast<double>(posZaehler), rt, 4, pos) || !zahl(static_cast<double>(uposZaehler), rt, 5, upos)) return false;
    PutField(satz, rt, 4, pos);
    PutField(satz, rt, 5, upos);
    return true;
  };

  dbs::UnitOfWork einheit(a);
  if (!einheit.begun()) {
    sysFehler(dbs::kNoWork);
    return -1;
  }
  // The old list of the parent part goes within this unit of work.
  if (SLErsetzen) {
    for (long rt : {kSL, kST}) {
      for (;;) {
        SCString satz = BlankRecord(rt);
        PutField(satz, rt, 3, eltern);
        ULONG isn = 0;
        ULONG st = DbsSelect(a, rt, 0, 1, satz, isn);
        if (st == dbs::kNotFound) break;
        if (st != dbs::kOk && st != dbs::kNextDelivered) {
          sysFehler(st);
          einheit.Rollback();
          return -1;
        }
        if (MidPadded(satz, DDp(rt, 3), DDl(rt, 3)) != eltern) break;
        st = DbsLockSelected(a, rt, 1, 1, satz, isn);
        if (st == dbs::kOk) st = DbsDelete(a, rt, satz, isn);
        // A delete that fails ends the replacement; selecting again would
        // find the same record for ever.
        if (st != dbs::kOk) {
          sysFehler(st);
          einheit.Rollback();
          return -1;
        }
      }
    }
  }
  SCString teil27 = BlankRecord(rtype::TEILEDISPO);
  PutFieldIfDefined(teil27, rtype::TEILEDISPO, 1, FieldTextIfDefined(TeilSatz, t, 3));
  {
    ULONG isn = 0;
    if (DbsSelect(a, rtype::TEILEDISPO, 0, 1, teil27, isn) != dbs::kOk) teil27 = BlankRecord(rtype::TEILEDISPO);
  }
  auto einfuegen = [&](SCString& satz, long rt) {
    ULONG isn = 0;
    ULONG st = DbsInsert(a, rt, satz, isn, 0);
    if (Geschrieben(st)) {
      ++anzahl;
      return true;
    }
    sysFehler(st);
    return false;
  };

  for (long z = 0; z < zeilen; ++z) {
    if (TrimBlanks(Zelle(a, z, 10)) != "J") continue;
    const SCString variante = FitLeft(TrimBlanks(Zelle(a, z, 9)), DDl(kSL, 1));
    const SCString teil = FitLeft(TrimBlanks(Zelle(a, z, 3)), DDl(kSL, 3));
    SCString menge;
    if (!zahl(Number(TrimBlanks(Zelle(a, z, 11))), kSL, 8, menge)) menge = BlankField(kSL, 8);
    const SCString kennz = Zelle(a, z, 8);
    const bool aufloesen = TrimBlanks(Zelle(a, z, 7)) == "J";

    if (!aufloesen) {
      if (teil == eltern) {
        selbstEnthalten();
        continue;
      }
      SCString satz = BlankRecord(kSL);
      PutField(satz, kSL, 2, MID(GV_datum.Get(), 1, DDl(kSL, 2)));
      PutField(satz, kSL, 3, eltern);
      posZaehler += 10;
      SCString pos;
      if (!zahl(static_cast<double>(posZaehler), kSL, 4, pos)) break;
      PutField(satz, kSL, 4, pos);
      PutField(satz, kSL, 5, FitRight("1", DDl(kSL, 5)));
      PutField(satz, kSL, 6, "S");
      PutField(satz, kSL, 7, teil);
      PutField(satz, kSL, 8, menge);
      PutField(satz, kSL, 9, FieldTextIfDefined(TeilSatz, t, 13));
      PutField(satz, kSL, 14, MID(kennz + " ", 1, 1));
      const long td = rtype::TEILEDISPO;
      PutFieldIfDefined(satz, kSL, 15, FieldTextIfDefined(teil27, td, 38));
      for (long f = 0; f < 4; ++f) PutFieldIfDefined(satz, kSL, 19 + f, FieldTextIfDefined(teil27, td, 32 + f));
      PutFieldIfDefined(satz, kSL, 23, MID(FieldTextIfDefined(teil27, td, 44) + " ", 1, 1));
      PutFieldIfDefined(satz, kSL, 24, MID(FieldTextIfDefined(teil27, td, 45) + " ", 1, 1));
      PutFieldIfDefined(satz, kSL, 25, FieldTextIfDefined(TeilSatz, t, 58));
      PutFieldIfDefined(satz, kSL, 39, termin8);
      PutFieldIfDefined(satz, kSL, 45, "SLSDOC");
      PutFieldIfDefined(satz, kSL, 46, termin8);
      if (!einfuegen(satz, kSL)) {
        einheit.Rollback();
        return -1;
      }
      continue;
    }

    // Resolved: the first level of the row's own list, lines and texts.
    letzteQuelle = -1;
    SLKopfTeil = teil;
    SLOhneUnterzeilen = 0;
    SLSchritt = 1;
    for (;;) {
      NaechsteStuecklistenzeile();
      if (SLEnde != 0) break;
      if (SLUnterzeile == 1) {
        SLSchritt = 5;
        SCString text = SLUnterzeileSatz;
        const SCString v = TrimBlanksRight(FieldTextIfDefined(text, kST, 1));
        if (DDFeldDefiniert(kST, 1) && !v.IsEmpty() && v != TrimBlanksRight(variante)) continue;
        PutField(text, kST, 3, eltern);
        PutFieldIfDefined(text, kST, 9, termin8);
        PutFieldIfDefined(text, kST, 10, GV_sbkurz.Get());
        if (!umnummerieren(text, kST) || !einfuegen(text, kST)) {
          einheit.Rollback();
          return -1;
        }
        continue;
      }
      if (MidPadded(SLZeile, DDp(kSL, 7), DDl(kSL, 3)) == eltern) {
        selbstEnthalten();
        break;
      }
      SCString satz = SLZeile;
      SLSchritt = 4;
      const SCString v = TrimBlanksRight(FieldTextIfDefined(satz, kSL, 1));
      if (!StuecklistenzeileGueltig(satz, termin8)) continue;
      if (!v.IsEmpty() && v != TrimBlanksRight(variante)) continue;
      SLSchritt = 5;
      PutField(satz, kSL, 3, eltern);
      if (!umnummerieren(satz, kSL)) {
        einheit.Rollback();
        return -1;
      }
      PutField(satz, kSL, 2, MID(GV_datum.Get(), 1, DDl(kSL, 2)));
      PutField(satz, kSL, 8, menge);
      PutFieldIfDefined(satz, kSL, 39, termin8);
      PutFieldIfDefined(satz, kSL, 45, "SLSDOC");
      PutFieldIfDefined(satz, kSL, 46, termin8);
      if (!einfuegen(satz, kSL)) {
        einheit.Rollback();
        return -1;
      }
    }
    if (SLEnde == 3) {
      // The walk has shown its database error; the row ends.
      continue;
    }
  }

  if (anzahl == 0) {
    einheit.Rollback();
    Interaktion.sMeldung = "F435004";
    MeldungZeigen();
    return 0;
  }
  const ULONG st = einheit.Commit();
  if (st != dbs::kOk) {
    sysFehler(st);
    return -1;
  }
  Interaktion.sPar1 = SCString();
  ParameterSetzen(Interaktion.sPar1, TrimBlanks(STR(anzahl)));
  Interaktion.sMeldung = "M435060";
  MeldungZeigen();
  SLErsetzen = 0;
  return anzahl;
}
