// The parts-list walk of the sales-document module: one item per call, a
// parts-list line (record type 7) or a parts-list text (record type 8) of the
// multi-level parts list of SLKopfTeil, depth first, the texts of each level
// merged into its lines by position (by sub-position with INI PGM150
// "SL-TextLautUpos"). After each line the caller decides whether the walk
// descends into the line's own list (3), passes over it with its texts (4) or
// goes on (5). The walk never goes deeper than 31 levels (F000026) and never
// descends into a part that already stands above it: such a list contains its
// own parent, which is reported (F000117) instead of being walked until the
// level limit. Also the quantity conversion of one parts-list line and the
// cycle check the explosion runs before it creates any position.
#include <cstdint>
#include <string>

#include "frame/fields.h"
#include "runlib/fmt.h"
#include "runlib/ini.h"
#include "slsdoc.h"

using namespace frame::fields;

namespace {
constexpr long kSL = rtype::STUECKLISTE;
constexpr long kST = rtype::STLTEXT;

// Line against text of one level by position: < 0 the line comes first,
// > 0 the text, 0 equal positions. A cursor without a record sorts last.
int PosVergleich(const SCSLSDOC::SLEbene& e) {
  if (e.zIsn == 0) return e.tIsn == 0 ? 0 : 1;
  if (e.tIsn == 0) return -1;
  const std::string z = e.zPos.c_str(), t = e.tPos.c_str();
  return z < t ? -1 : (z > t ? 1 : 0);
}
int UposVergleich(const SCSLSDOC::SLEbene& e) {
  const std::string z = e.zUpos.c_str(), t = e.tUpos.c_str();
  return z < t ? -1 : (z > t ? 1 : 0);
}
}  // namespace

// The walk as the explosion and the structure lines call it.
void SCSLSDOC::StuecklisteWeiterlesen() { NaechsteStuecklistenzeile(); }

void SCSLSDOC::NaechsteStuecklistenzeile() {
  frame::LocalBlock blk;
  const long a = static_cast<long>(appl);
  const long posLaenge = DDl(kSL, 4), uposLaenge = DDl(kSL, 5), teilLaenge = DDl(kSL, 3);

  auto dbFehler = [&](ULONG st) {
    SysFehlerAnfrage.appl = a;
    SysFehlerAnfrage.lFehler = static_cast<long>(st);
    SvcSysError(SysFehlerAnfrage);
    SLEnde = 3;
  };
  auto zeileMerken = [&](SLEbene& e, ULONG isn) {
    e.zIsn = isn;
    e.zPos = MidPadded(SLZeile, DDp(kSL, 4), posLaenge);
    e.zUpos = MidPadded(SLZeile, DDp(kSL, 5), uposLaenge);
    e.zKomponente = MidPadded(SLZeile, DDp(kSL, 7), teilLaenge);
  };
  auto textMerken = [&](SLEbene& e, ULONG isn) {
    e.tIsn = isn;
    e.tPos = MidPadded(SLUnterzeileSatz, DDp(kST, 4), posLaenge);
    e.tUpos = MidPadded(SLUnterzeileSatz, DDp(kST, 5), uposLaenge);
  };
  auto eigeneZeile = [&](const SLEbene& e) { return MidPadded(SLZeile, DDp(kSL, 3), teilLaenge) == e.teil; };
  auto eigenerText = [&](const SLEbene& e) { return MidPadded(SLUnterzeileSatz, DDp(kST, 3), teilLaenge) == e.teil; };
  // Next line / text of the level's part; false after a database error.
  auto zeileWeiter = [&](SLEbene& e) {
    ULONG isn = 0;
    ULONG st = DbsFetchNext(a, kSL, 0, 1, SLZeile, isn);
    if (st == dbs::kOk || st == dbs::kOutsideRange) {
      if (eigeneZeile(e)) {
        zeileMerken(e, isn);
        return true;
      }
      e.zIsn = 0;
      return true;
    }
    if (st == dbs::kEndOfIndex) {
      e.zIsn = 0;
      return true;
    }
    dbFehler(st);
    return false;
  };
  auto textWeiter = [&](SLEbene& e) {
    ULONG isn = 0;
    ULONG st = DbsFetchNext(a, kST, 0, 1, SLUnterzeileSatz, isn);
    if ((st == dbs::kOk || st == dbs::kOutsideRange) && eigenerText(e))
      textMerken(e, isn);
    else
      e.tIsn = 0;
  };
  // Re-reads the level's current line and text: the caller may have read or
  // written records of types 7 and 8 since the last call.
  auto neuLesen = [&](SLEbene& e, bool zeile, bool text) {
    if (zeile && e.zIsn != 0) {
      ULONG st = DbsSelectISN(a, kSL, 0, 1, SLZeile, e.zIsn);
      if (st != dbs::kOk) {
        dbFehler(st);
        return false;
      }
    }
    if (text && e.tIsn != 0) {
      ULONG st = DbsSelectISN(a, kST, 0, 1, SLUnterzeileSatz, e.tIsn);
      if (st != dbs::kOk) {
        dbFehler(st);
        return false;
      }
    }
    return true;
  };
  // 0 the level is exhausted, 1 its line comes next, 2 its text.
  auto wahl = [&](const SLEbene& e) {
    if (e.zIsn == 0 && e.tIsn == 0) return 0;
    const int v = PosVergleich(e);
    if (v > 0 || (v == 0 && SLTexteUpos && UposVergleich(e) > 0)) return 2;
    return 1;
  };
  auto liefern = [&](long art) {
    SLUnterzeile = art;
    SLStufe = SLAktStufe;
    SLEnde = 0;
  };
  // Advances the level past the item delivered last and delivers the next
  // one, moving up through exhausted levels.
  auto fortsetzen = [&](bool uebergehen) {
    for (;;) {
      SLEbene& e = SLEbenen[SLAktStufe];
      if (!neuLesen(e, true, true)) return;
      for (;;) {
        if (e.zIsn == 0 && e.tIsn == 0) break;
        const int v = PosVergleich(e);
        if (v > 0 || (v == 0 && SLTexteUpos && UposVergleich(e) > 0)) {
          textWeiter(e);
        } else {
          if (!zeileWeiter(e)) return;
        }
        const int w = wahl(e);
        if (w == 0) break;
        if (w == 1) return liefern(0);
        if (uebergehen && Number(e.tPos) == SLUebergangen) continue;
        return liefern(1);
      }
      if (SLAktStufe <= 1) {
        SLEnde = 2;
        return;
      }
      --SLAktStufe;
    }
  };
  // Starts the current level at the first line and text of its part.
  auto starten = [&]() {
    SLEbene& e = SLEbenen[SLAktStufe];
    e.zIsn = e.tIsn = 0;
    SLZeile = BlankRecord(kSL);
    PutField(SLZeile, kSL, 3, e.teil);
    ULONG isn = 0;
    ULONG st = DbsSelect(a, kSL, 0, 1, SLZeile, isn);
    if (st == dbs::kOk || st == dbs::kNextDelivered) {
      if (eigeneZeile(e)) zeileMerken(e, isn);
    } else if (st != dbs::kNotFound) {
      return dbFehler(st);
    }
    if (!SLOhneTexte) {
      SLUnterzeileSatz = BlankRecord(kST);
      PutField(SLUnterzeileSatz, kST, 3, e.teil);
      isn = 0;
      st = DbsSelect(a, kST, 0, 1, SLUnterzeileSatz, isn);
      if ((st == dbs::kOk || st == dbs::kNextDelivered) && eigenerText(e)) textMerken(e, isn);
    }
    const int w = wahl(e);
    if (w == 0) return fortsetzen(false);  // nothing here: up (the level above advances)
    liefern(w == 1 ? 0 : 1);
  };
  // Descends into the component of the level's current line; a component
  // that already stands on a level above is a cycle and is not walked.
  auto absteigen = [&]() {
    const SCString komponente = SLEbenen[SLAktStufe].zKomponente;
    for (long l = 1; l <= SLAktStufe; ++l) {
      if (SLEbenen[l].teil != komponente) continue;
      SLZyklusTeil = komponente;
      if (!SLLeise) {
        Interaktion.sPar1 = SCString();
        ParameterSetzen(Interaktion.sPar1, TrimBlanks(komponente));
        Interaktion.sMeldung = "F000117";
        MeldungZeigen();
      }
      return fortsetzen(false);
    }
    ++SLAktStufe;
    SLEbenen[SLAktStufe] = SLEbene{};
    SLEbenen[SLAktStufe].teil = komponente;
    starten();
  };
  // With equal positions, whether the level's current text still belongs to
  // the line the caller descends into (texts that precede its own list).
  auto textGehoertZurZeile = [&](const SLEbene& e) {
    if (e.zIsn == 0 || e.tIsn == 0 || e.zPos != e.tPos) return false;
    return !SLTexteUpos || Number(e.tUpos) - Number(e.zUpos) <= 1;
  };

  if (SLSchritt < 3) {
    for (auto& e : SLEbenen) e = SLEbene{};
    SLTexteUpos = IniValueIsTrue("PGM150", "SL-TextLautUpos") ? 1 : 0;
    SLOhneTexte = SLOhneUnterzeilen == 1 ? 1 : 0;
    SLAktStufe = 1;
    SLAbstiegOffen = 0;
    SLUebergangen = -1;
    SLZyklusTeil = SCString();
    SLEbenen[1].teil = FitLeft(SLKopfTeil, teilLaenge);
    return starten();
  }
  if (SLEnde != 0 || SLAktStufe < 1) return;  // ended: only a new start walks again

  SLEbene& e = SLEbenen[SLAktStufe];
  if (SLUnterzeile == 1) {
    SLSchritt = 3;
    if (!SLAbstiegOffen) return fortsetzen(false);
    // A text of the line the caller descends into was delivered: the next
    // text of that line, or the line's own list.
    if (!neuLesen(e, false, true)) return;
    textWeiter(e);
    if (textGehoertZurZeile(e)) return liefern(1);
    SLAbstiegOffen = 0;
    return absteigen();
  }
  if (SLSchritt >= 4) {
    SLUebergangen = SLSchritt == 4 ? Number(MidPadded(SLZeile, DDp(kSL, 4), posLaenge)) : -1;
    SLAbstiegOffen = 0;
    return fortsetzen(SLSchritt == 4);
  }
  // Mode 3 after a line.
  if (SLAktStufe >= kSLMaxStufen) {
    if (!SLLeise) {
      Interaktion.sPar1 = SCString();
      Interaktion.sMeldung = "F000026";
      MeldungZeigen();
    }
    return fortsetzen(false);
  }
  if (textGehoertZurZeile(e)) {
    if (!neuLesen(e, false, true)) return;
    SLAbstiegOffen = 1;
    return liefern(1);
  }
  absteigen();
}

// A parts-list line applies on `stichtag` (8 characters YYYYMMDD): its
// validity date (YYMMDD, years below 80 in this century) against the kinds
// "valid from" (GV_abfrtab character 7) and "valid until" (character 8).
bool SCSLSDOC::StuecklistenzeileGueltig(const SCString& zeile, const SCString& stichtag) const {
  const SCString datum = MID(FieldTextIfDefined(zeile, kSL, 12) + "      ", 1, 6);
  if (Number(datum) == 0) return true;
  const SCString voll = SCString(LEFT(datum, 2) < SCString("80") ? "20" : "19") + datum;
  const SCString art = MID(FieldTextIfDefined(zeile, kSL, 11) + " ", 1, 1);
  if (art == MID(Abfragetabelle, 7, 1) && voll > stichtag) return false;
  if (art == MID(Abfragetabelle, 8, 1) && voll < stichtag) return false;
  return true;
}

// The cycle check of an explosion, before any position is created: walks
// the lines of `teil` the explosion would descend into ("S" lines of every
// variant) and reports a part that contains itself (F000117). The walk's
// state is lost; the explosion starts it afresh.
long SCSLSDOC::StuecklisteZyklusPruefen(const SCString& teil) {
  frame::LocalBlock blk;
  SLKopfTeil = teil;
  SLOhneUnterzeilen = 1;
  SLLeise = 1;
  SLSchritt = 1;
  for (;;) {
    NaechsteStuecklistenzeile();
    if (SLEnde != 0 || !IsBlank(SLZyklusTeil)) break;
    const bool ab = MID(FieldTextIfDefined(SLZeile, kSL, 14) + " ", 1, 1) == "S";
    SLSchritt = ab ? 3 : 4;
  }
  SLLeise = 0;
  if (IsBlank(SLZyklusTeil)) return 0;
  Interaktion.sPar1 = SCString();
  ParameterSetzen(Interaktion.sPar1, TrimBlanks(SLZyklusTeil));
  Interaktion.sMeldung = "F000117";
  MeldungZeigen();
  return 1;
}

// Quantity of a line with a quantity rule (field 54 = 1): forward, a quantity
// of the owning part into the component quantity (reference quantity 56, per
// quantity 8, rounding rule 55); reverse (mode 2), a component quantity into
// the quantity of the owning part it suffices for. 0: no rule, `ergebnis`
// untouched.
long SCSLSDOC::StuecklistenMengeUmrechnen(long modus, double menge, const SCString& zeile, double& ergebnis) {
  frame::LocalBlock blk;
  if (DDl(kSL, 56, 1) < 1) return 0;
  if (FieldNumberIfDefined(zeile, kSL, 54) != 1) return 0;
  const double bezug = FieldNumberIfDefined(zeile, kSL, 56);
  double je = FieldNumberIfDefined(zeile, kSL, 8);
  const long regel = static_cast<long>(FieldNumberIfDefined(zeile, kSL, 55));
  auto ganz = [](double q) { return static_cast<double>(static_cast<int32_t>(q)); };
  if (modus != 2) {
    if (bezug == 0) {
      ergebnis = je;
      return 1;
    }
    double q = menge / bezug;
    if (q != ganz(q)) {
      if (regel == 1) q = ganz(q) + 1;
      if (regel == 2) q = ganz(q);
    }
    ergebnis = je * q;
    return 1;
  }
  if (bezug == 0) {
    ergebnis = menge >= je ? Number(FmtQueryUHigh(DDf(rtype::TEILESTAMM, 26))) : 0;
    return 1;
  }
  if (je == 0) je = 1;
  double q = menge / je;
  if (q != ganz(q)) {
    if (regel == 1) q = ganz(q);
    if (regel == 2) q = ganz(q) + 1;
  }
  ergebnis = bezug * q;
  return 1;
}
