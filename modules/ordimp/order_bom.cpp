// Bill-of-materials explosion of an imported position (LoeseStuecklisteAuf,
// command 229): every component valid today becomes a sub-position "S" of
// the position with its own disposition, quantity, price, values and
// committed quantity; NaechsteUnterposition numbers them. With the packing
// quantity of a parts-list line (VerpackungsMenge), the position presets of
// the INI file (SetzePositionsVorgaben) and the comma-field reader of the
// order documents (LiesCsvFeld).
#include <cmath>

#include "frame/fields.h"
#include "ordimp.h"
#include "runlib/ini.h"
#include "runlib/sil.h"

using namespace frame::fields;
using namespace ordimp;

long SCORDIMP::LiesCsvFeld(long /*start*/, long ende, long zielposition, const SCString& zeile, long& position,
                           SCString& satz, SCString& feld) {
  const long f = position + 1;
  if (f > ende) return 1;
  long s = f;
  if (CharAt(zeile, f) == '"') {
    const long q = INSTR(f + 1, zeile, "\"");
    if (q > 0) s = q;
  }
  const long c = INSTR(s, zeile, ",");
  if (c > 0 && c <= ende) {
    feld = MID(zeile, f, c - f);
    position = c;
  } else {
    feld = MID(zeile, f, ende - f + 1);
    position = ende;
  }
  feld = feld.Unwrap('"');
  if (zielposition > 0) OverwriteAtGrowing(satz, zielposition, feld);
  return 0;
}

long SCORDIMP::VerpackungsMenge(double menge, const SCString& stueckliste, double& ergebnis) {
  if (!HasField(7, 56) || CharAt(TrimBlanks(FieldText(stueckliste, 7, 54)), 1) != '1') return 0;
  const double u = FieldNumber(stueckliste, 7, 56), k = FieldNumber(stueckliste, 7, 8);
  ergebnis = k;
  if (u == 0) return 1;
  double r = menge / u;
  const char rundung = CharAt(TrimBlanks(FieldText(stueckliste, 7, 55)), 1);
  if (rundung == '1' && r != std::floor(r)) r = std::floor(r) + 1;
  else if (rundung == '2') r = std::floor(r);
  ergebnis = k * r;
  return 1;
}

void SCORDIMP::SetzePositionsVorgaben(long art) {
  if (art != 2) return;
  SCString wert;
  if (IniQueryValue("ORDIMP", "VBPOSS", wert) != 0 || TrimBlanks(wert).IsEmpty()) return;
  SilResolveString(wert, nullptr, static_cast<long>(appl), 1);
  const SCString liste = "(" + wert + ")";
  long p = 0;
  while (p < LEN(liste)) {
    const long vorher = p;
    const SCString name = TrimBlanks(liste.XprArgument(p));
    const SCString inhalt = TrimBlanks(liste.XprArgument(p)).Unwrap('"');
    if (p <= vorher || LEN(name) < 5) return;
    const SCString kopf = UCASE(LEFT(name, 4));
    if (kopf != SCString("D23F") && kopf != SCString("D47F")) return;
    const long rt = WholeNumber(MID(name, 2, 2)), feld = WholeNumber(MID(name, 5));
    if (feld <= 0 || !HasField(rt, feld)) return;
    PutField(Satzpuffer(rt), rt, feld, inhalt);
  }
}

long SCORDIMP::NaechsteUnterposition(SCString satz, long start, SCString& ergebnis) {
  const long a = static_cast<long>(appl);
  double s = static_cast<double>(start);
  if (start < 1) {
    PutField(satz, 47, 12, SCString(static_cast<size_t>(DDl(47, 12)), static_cast<char>(255)));
    SCString w = satz;
    ULONG st = DbsSelect(a, 47, 0, 1, w);
    // Position numbers compare as numbers: "005" and "00005" are one position.
    auto vergleich = [&](const SCString& x) {
      if (FieldText(x, 47, 9) != FieldText(satz, 47, 9)) return FieldText(x, 47, 9) < FieldText(satz, 47, 9) ? -1 : 1;
      for (long f : {10L, 11L}) {
        const double vx = FieldNumber(x, 47, f), vs = FieldNumber(satz, 47, f);
        if (vx != vs) return vx < vs ? -1 : 1;
      }
      return 0;
    };
    if (st != 0 && st != 10 && st != 32) return static_cast<long>(st);
    {
      // Nothing at or after the key (32) leaves the cursor at the end of the
      // index: the last record may still be the position's last sub-position.
      const long v = st == 32 ? 1 : vergleich(w);
      if (v < 0) {
        s = 0;
      } else if (v == 0) {
        s = FieldNumber(w, 47, 12);
      } else {
        st = DbsFetchPrev(a, 47, 0, 1, w);
        if (st == 17) s = 0;
        else if (st != 0 && st != 18) return static_cast<long>(st);
        else s = vergleich(w) == 0 ? FieldNumber(w, 47, 12) : 0;
      }
    }
  }
  s += static_cast<double>(FieldChar1IfDefined(Satzpuffer(38), 38, 6) == CharAt(RestKopie, 22) ? UposSchrittweite
                                                                                              : PosSchrittweite);
  SCString t;
  if (!Formatieren(s, DDf(47, 12), t)) return -1;
  ergebnis = FitRight(t, DDl(47, 12));
  return 0;
}

// StuecklistenpositionenAnlegen
long SCORDIMP::LoeseStuecklisteAuf() {
  const long a = static_cast<long>(appl);
  const SCString P = Satzpuffer(47), D = Satzpuffer(23);
  SCString& teil = Satzpuffer(6);
  teil = BlankRecord(6);
  PutField(teil, 6, 3, FieldText(P, 47, 13));
  LetzterStatus = static_cast<long>(DbsSelect(a, 6, 0, 1, teil));
  if (LetzterStatus != 0) {
    ++ZaehlerSaetze;
    SchreibeFehlerLog("F000052", FieldText(P, 47, 13), "");
    teil = BlankRecord(6);
    return 2291;
  }
  const SCString T = teil;
  auto eins = [](double v) { return v == 0 ? 1.0 : v; };
  const double e = eins(FieldNumber(T, 6, 15));
  const double q = FieldNumber(D, 23, 22) * eins(FieldNumber(D, 23, 34)) / e;
  SCString stl = BlankRecord(7);
  PutField(stl, 7, 3, FieldText(T, 6, 3));
  ULONG st = DbsSelect(a, 7, 0, 1, stl);
  if (st == 32) return 0;
  if (st != 0 && st != 10) {
    SchreibeFehlerLog("F448045", STR(static_cast<double>(st)), "");
    return 2292;
  }
  const SCString abfrtab = GV_abfrtab.Get();
  const SCString termin = FitLeft(GV_termin.Get(), 8);
  bool ersteKomponente = true;
  for (;;) {
    if (FieldText(stl, 7, 3) != FieldText(T, 6, 3)) return 0;
    bool gilt = true;
    const SCString d6 = MidPadded(FieldText(stl, 7, 12), 1, 6);
    if (VAL(d6) != 0) {
      const SCString datum = (LEFT(d6, 2) < SCString("80") ? SCString("20") : SCString("19")) + d6;
      const char art = FieldChar1IfDefined(stl, 7, 11);
      if (art == CharAt(abfrtab, 7) && datum > termin) gilt = false;
      if (art == CharAt(abfrtab, 8) && datum < termin) gilt = false;
    }
    if (gilt) {
      const SCString komponente = FieldText(stl, 7, 7);
      if (TrimBlanks(komponente) == TrimBlanks(FieldText(T, 6, 3))) {
        SchreibeFehlerLog("F435028", "", "");
        return 2293;
      }
      Satzpuffer(23) = D;
      Satzpuffer(47) = P;
      long r = InitAuftragsposition("S", 1);
      if (r != 0) {
        SchreibeFehlerLog("F448046", STR(static_cast<double>(r)), "");
        return 2294;
      }
      PutField(Satzpuffer(47), 47, 13, komponente);
      PutField(Satzpuffer(23), 23, 7, komponente);
      r = FuellePositionAusTeil("S", 0, SCString());
      if (r != 0) {
        SchreibeFehlerLog("F448047", STR(static_cast<double>(r)), "");
        return 2295;
      }
      double menge = eins(FieldNumber(stl, 7, 8)) * q / eins(FieldNumber(Satzpuffer(23), 23, 34));
      double verpackt = 0;
      if (VerpackungsMenge(q * e, stl, verpackt) != 0) menge = verpackt;
      FormatAnfrage.dWert = menge;
      FormatAnfrage.sFormat = DDf(23, 22);
      FormatAnfrage.lModus = 0;
      SvcFormatValue(FormatAnfrage);
      PutField(Satzpuffer(23), 23, 22, RIGHT(FormatAnfrage.sErgebnis, DDl(23, 22)));
      r = BerechnePositionsmengen("S", 1);
      if (r != 0) {
        SchreibeFehlerLog("F448048", STR(static_cast<double>(r)), "");
        return 2296;
      }
      Positionsmenge = FieldNumber(Satzpuffer(23), 23, 22);
      Preisberechnungsart = 4;
      BerechnePosPreisKunde();
      if (Preisergebnis == 2 || Fehlerzustand < 0) {
        SchreibeFehlerLog("F448049", "", "");
        return 2297;
      }
      SetzePositionsVorgaben(2);
      r = BerechnePositionswerte();
      if (r != 0) {
        SchreibeFehlerLog("F448050", STR(static_cast<double>(r)), "");
        return 2298;
      }
      ErmittleRohpreisPos();
      SCString upos;
      r = NaechsteUnterposition(P, 0, upos);
      if (r == -1) {
        SchreibeFehlerLog("F448051", "", "");
        return 2299;
      }
      if (r != 0) {
        SchreibeFehlerLog("F448052", STR(static_cast<double>(r)), "");
        return 22910;
      }
      PutField(Satzpuffer(47), 47, 12, upos);
      PutField(Satzpuffer(23), 23, 40, upos);
      Zeilenart(123);
      Zeilenart(147);
      ZaehlerSaetze += 2;
      ++Zaehler23;
      ++Zaehler47;
      if (!OhneUpdate) {
        ULONG isn = 0;
        st = DbsInsert(a, 47, Satzpuffer(47), isn);
        if (st != 0 && st != 42 && st != 44) {
          SchreibeFehlerLog("F000034", "47", "");
          return 22911;
        }
        st = DbsInsert(a, 23, Satzpuffer(23), isn);
        if (st != 0 && st != 42 && st != 44) {
          SchreibeFehlerLog("F000034", "23", "");
          return 22912;
        }
      }
      BucheBedarfsmenge(0, "S");
      TeiletextPositionenAnlegen(2);
      if (ersteKomponente && FieldChar1IfDefined(P, 47, 46) == '0') {
        Satzpuffer(23) = D;
        Satzpuffer(47) = P;
        Satzpuffer(6) = T;
        SCString& l = Satzpuffer(24);
        l = BlankRecord(24);
        PutField(l, 24, 3, FieldText(P, 47, 13));
        PutField(l, 24, 4, FieldText(P, 47, 52));
        BucheBedarfsmenge(1, "K");
      }
      ersteKomponente = false;
    }
    st = DbsFetchNext(a, 7, 0, 1, stl);
    if (st == 17) return 0;
    if (st != 0 && st != 18) {
      SchreibeFehlerLog("F448045", STR(static_cast<double>(st)), "");
      return 2292;
    }
  }
}
