// Surcharge and text lines of an imported order: metal surcharge lines of
// an item line from the part's metal records (260), one metal line prepared
// from the own record (259), their recalculation when a schedule changes the
// item's quantity, surcharge lines from the slots of the item's price
// condition (274), text positions from the header texts (258), and the
// definition commands that prepare values for them: contract units (255),
// the metal surcharge part of the part's metal code (256) and a delivery
// date moved by the lead time (261).
#include <cmath>

#include "euro/euro.h"
#include "frame/fields.h"
#include "modutil/metallzeile.h"
#include "ordimp.h"
#include "runlib/ini.h"

using namespace frame::fields;
using namespace ordimp;

namespace {
SCString StatusText(double st) { return TrimBlanks(_iSCB2C::STR(st)); }
}  // namespace

// ---- Definition commands 255, 256, 261 ----

void SCORDIMP::BerechneVertragseinheiten() {
  OverwriteAt(Eigensatz, 147, SCString(32, ' '));
  if (DbsDDQueryTable(143) != 0) return;
  SCString t;
  LiesPufferfeld(ZielPuffer, ZielStart, ZielLaenge, t);
  double q = VAL(TrimBlanks(t));
  if (q <= 0) return;
  const SCString& v = Satzpuffer(143);
  if (IsBlank(FieldTextIfDefined(v, 143, 24))) return;
  const double a = FieldNumberIfDefined(v, 143, 25);
  if (a <= 0) return;
  // A count is the quantity raised to the next whole number, in the format
  // of the disposition quantity, written from the column on.
  auto schreibe = [&](long spalte, double wert) {
    double n = std::floor(wert);
    if (wert - n > 1e-9) n += 1;
    SCString f;
    if (!Formatieren(n, DDf(23, 22), f)) return;
    OverwriteAt(Eigensatz, spalte, RIGHT(FitRight(f, DDl(23, 22)), DDl(23, 22)));
  };
  OverwriteAt(Eigensatz, 147, "1");
  const double b = IsBlank(FieldTextIfDefined(v, 143, 27)) ? 0 : FieldNumberIfDefined(v, 143, 28);
  if (b > 0) {
    OverwriteAt(Eigensatz, 148, "1");
    q /= b;
    schreibe(164, q);
  }
  q /= a;
  schreibe(149, q);
  if (HasField(143, 45)) {
    const double c = IsBlank(FieldTextIfDefined(v, 143, 45)) ? 0 : FieldNumberIfDefined(v, 143, 46);
    if (c > 0) {
      OverwriteAt(Eigensatz, 250, "1");
      q *= c;
      schreibe(251, q);
    }
  }
}

long SCORDIMP::ErmittleMetallzuschlag() {
  OverwriteAt(Eigensatz, 179, SCString(41, ' '));
  const SCString& teil = Satzpuffer(6);
  const SCString& dispo = Satzpuffer(23);
  if (FieldChar1IfDefined(Satzpuffer(38), 38, 6) == CharAt(RestKopie, 22)) return 0;
  if (FieldChar1IfDefined(Satzpuffer(41), 41, 140) == '1') return 0;
  const double gewicht = FieldNumberIfDefined(teil, 6, 50);
  if (gewicht == 0) return 0;
  const char code = FieldChar1IfDefined(teil, 6, 51);
  if (code == ' ' || code == '\0') return 0;
  double menge = gewicht;
  if (FieldNumberIfDefined(teil, 6, 46) != 0) menge /= FieldNumberIfDefined(teil, 6, 46);
  menge *= FieldNumber(dispo, 23, 22);
  if (FieldNumberIfDefined(dispo, 23, 34) != 0) menge *= FieldNumberIfDefined(dispo, 23, 34);
  SCString satz(128, ' ');
  OverwriteAt(satz, 1, "METALL" + SCString(code) + " ");
  if (DbsSelect(static_cast<long>(appl), 1, 0, 1, satz) != 0) {
    OverwriteAt(satz, 9, SCString(25, ' '));
    OverwriteAt(satz, 9, "METALLZUSCHLAG");
  }
  OverwriteAt(Eigensatz, 179, MidPadded(satz, 9, DDl(6, 3)));
  SCString f;
  if (Formatieren(menge, DDf(23, 22), f)) OverwriteAt(Eigensatz, 204, RIGHT(FitRight(f, DDl(23, 22)), DDl(23, 22)));
  OverwriteAt(Eigensatz, 219, SCString(code));
  return 0;
}

SCString SCORDIMP::ErmittleLieferterminLZ(long modus, long zeitcode, const SCString& datum) {
  LetzterStatus = 0;
  if (modus < 1 || modus > 2) modus = 2;
  if (VAL(datum) == 0 || MidPadded(datum, 3, 6) == SCString("999999") || DDl(28, 47, 1) <= 0 ||
      DDl(41, 208, 1) <= 0)
    return datum;
  long prio[2] = {0, 0};
  SCString wert;
  if (IniQueryValue("SLSDOC", "TermLZprio", wert) == 0) {
    const SCString liste = "(" + wert + ")";
    long pos = 0;
    for (long n = 0; n < 2 && pos < LEN(liste); ++n) {
      const long vorher = pos;
      const SCString arg = TrimBlanks(liste.XprArgument(pos));
      if (arg.IsEmpty() || VAL(arg) == 0 || pos <= vorher) break;
      prio[n] = static_cast<long>(VAL(arg));
    }
  }
  const SCString& p28 = Satzpuffer(28);
  const SCString& k41 = Satzpuffer(41);
  double lz = 0;
  for (long quelle : prio) {
    if (quelle == 1 && modus != 1) {
      lz = FieldNumberIfDefined(p28, 28, 47);
      if (HasField(28, 75) && VAL(MidPadded(FieldText(p28, 28, 74), 1, 8)) > 0 &&
          MidPadded(FieldText(p28, 28, 74), 1, 8) <= LEFT(datum, 8))
        lz = FieldNumberIfDefined(p28, 28, 75);
      if (lz > 0) break;
    } else if (quelle == 2) {
      lz = FieldNumberIfDefined(k41, 41, 208);
      if (HasField(41, 340) && VAL(MidPadded(FieldText(k41, 41, 339), 1, 8)) > 0 &&
          MidPadded(FieldText(k41, 41, 339), 1, 8) <= LEFT(datum, 8))
        lz = FieldNumberIfDefined(k41, 41, 340);
      SCString zr;
      if (IniQueryValue("SLSDOC", "LZZeitraum", zr) == 0 && VAL(zr) > 0)
        lz = static_cast<double>(PrioritaetVorlaufzeit(static_cast<long>(VAL(zr)), datum, static_cast<long>(lz)));
      if (lz > 0) break;
    }
  }
  if (lz <= 0) return datum;
  SCString anfrage(65, ' ');
  OverwriteAt(anfrage, 1, MidPadded(datum, 3, 6));
  if (zeitcode == 2) OverwriteAt(anfrage, 24, MidPadded(anfrage, 1, 10));
  else lz += 1;
  SCString f;
  if (!Formatieren(lz, "N5.5", f)) return datum;
  OverwriteAt(anfrage, 11, RIGHT(FitRight(f, 22), 12));
  OverwriteAt(anfrage, 23, "T");
  ZeitAnfrage.appl = appl;
  ZeitAnfrage.lOperation = zeitcode;
  ZeitAnfrage.lModus = 2;
  ZeitAnfrage.lVariante = 1;
  ZeitAnfrage.sEingabe = anfrage;
  if (SvcTimeOperation(ZeitAnfrage) != 0) return datum;
  return MidPadded(ZeitAnfrage.sAusgabe, 7, 8);
}

// ---- Metal surcharge lines ----

SCString SCORDIMP::WertAufSchrittRunden(const SCString& wert, double schritt) {
  return modutil::MetallBetragAufSchritt(static_cast<long>(appl), wert, schritt);
}

long SCORDIMP::ZuschlagSchritt() {
  return FieldChar1IfDefined(Satzpuffer(38), 38, 6) == CharAt(RestKopie, 22) ? UposSchrittweite : PosSchrittweite;
}

void SCORDIMP::ZuschlagszeileGeschrieben() {
  ++ZaehlerSaetze;
  ++Zaehler47;
  ++EingefuegtJeSatzart[47];
  ZielPuffer = 47;
  SchreibeGenLog(Satzpuffer(47), 0);
}

void SCORDIMP::KonditionsMetallpreis(const SCString& kunde, const SCString& teil, double& q, long& c,
                                     bool fehlerZuruecksetzen) {
  const long a = static_cast<long>(appl);
  c = 0;
  SCString k = BlankRecord(43);
  OverwriteAt(k, DDp(43, 3), "1");
  PutField(k, 43, 5, kunde);
  PutField(k, 43, 6, teil);
  const SCString such = k;
  const ULONG st = DbsSelect(a, 43, 0, 2, k);
  if (st != 0 && st != 10) return;
  if (FieldChar1IfDefined(k, 43, 1) != ' ' || FieldChar1IfDefined(k, 43, 3) != '1' ||
      FieldText(k, 43, 5) != FieldText(such, 43, 5) || FieldText(k, 43, 6) != FieldText(such, 43, 6) ||
      FieldChar1IfDefined(k, 43, 8) != '1')
    return;
  const double d = VAL(MidPadded(GV_termin.Get(), 1, 8));
  const double f = VAL(MidPadded(FieldText(k, 43, 20), 1, 8)), t = VAL(MidPadded(FieldText(k, 43, 22), 1, 8));
  if ((f != 0 || t != 99999999) && f <= d && d <= t) PutField(k, 43, 13, FieldText(k, 43, 24));
  if (FieldNumber(k, 43, 13) <= 0) return;
  c = 1;
  q = FieldNumber(k, 43, 13);
  double n = FieldNumber(k, 43, 15), kf = FieldNumber(k, 43, 18);
  if (n == 0) n = 1;
  if (kf == 0) kf = 1;
  // The currency of the condition found here (not of whatever condition the
  // interpreter's buffer 43 holds) converts its price.
  SCString& b43 = Satzpuffer(43);
  const SCString b43Kopie = b43;
  b43 = k;
  const long quelle = Waehrungsquelle;
  Waehrungsquelle = 2;
  ErmittleWaehrung();
  Fehlerzustand = 0;
  q = Umrechnen(FieldText(k, 43, 19), GV_lwkz.Get(), q) / (n * kf);
  b43 = b43Kopie;
  Waehrungsquelle = 1;
  ErmittleWaehrung();
  Waehrungsquelle = quelle;
  if (fehlerZuruecksetzen) Fehlerzustand = 0;
  SCString mt = BlankRecord(6);
  PutField(mt, 6, 3, teil);
  double pe = 0;
  if (DbsSelect(a, 6, 0, 1, mt) == 0) pe = FieldNumber(mt, 6, 23);
  q *= pe == 0 ? 1 : pe;
}

long SCORDIMP::MetallzuschlagZeilenAnlegen() {
  const long a = static_cast<long>(appl);
  if (SvcIsInstalled(a, 34) == 0) return 0;
  const SCString& kunde = Satzpuffer(41);
  const SCString& kopf = Satzpuffer(38);
  const bool s = HasField(6, 157) && HasField(47, 171) && HasField(151, 26) && HasField(41, 266) &&
                 FieldChar1IfDefined(kunde, 41, 266) == '1';
  // InitAuftragsposition empties the part, stock and price buffers: they
  // are given back as they were.
  const long gesichert[] = {6, 24, 25, 27, 28, 83, 104};
  std::vector<SCString> kopien;
  for (long rt : gesichert) kopien.push_back(Satzpuffer(rt));
  SCString posKopie = Satzpuffer(47);
  const SCString dispoKopie = Satzpuffer(23);
  auto zurueck = [&](long ergebnis) {
    for (size_t i = 0; i < kopien.size(); ++i) Satzpuffer(gesichert[i]) = kopien[i];
    Satzpuffer(47) = posKopie;
    Satzpuffer(23) = dispoKopie;
    return ergebnis;
  };
  const SCString teilnr = FieldText(dispoKopie, 23, 7);
  SCString m = BlankRecord(151);
  PutField(m, 151, 1, teilnr);
  ULONG st = DbsSelect(a, 151, 0, 1, m);
  if (st != 0 && st != 10) return zurueck(0);
  double sub = FieldNumber(posKopie, 47, 12);
  const double termin = VAL(MidPadded(GV_termin.Get(), 1, 8));
  long ergebnis = 0;
  while (FieldText(m, 151, 1) == teilnr) {
    Satzpuffer(47) = posKopie;
    Satzpuffer(23) = dispoKopie;
    const SCString metallteil = FieldText(m, 151, 2);
    bool zeile = FieldChar1IfDefined(m, 151, 3) == ' ' && FieldChar1IfDefined(m, 151, 5) == ' ';
    if (zeile) {
      SCString kt = BlankRecord(83);
      PutField(kt, 83, 1, "0");
      PutField(kt, 83, 2, FieldText(kopf, 38, 13));
      PutField(kt, 83, 3, metallteil);
      if (DbsSelect(a, 83, 0, 1, kt) == 0 && FieldChar1IfDefined(kt, 83, 9) == '1') zeile = false;
    }
    if (zeile) {
      SCString mt = BlankRecord(6), m28 = BlankRecord(28), m104 = BlankRecord(104);
      PutField(mt, 6, 3, metallteil);
      st = DbsSelect(a, 6, 0, 1, mt);
      if (st != 0) {
        SchreibeFehlerLog("F435060", StatusText(st), metallteil);
        ergebnis = 2601;
        break;
      }
      PutField(m28, 28, 1, metallteil);
      st = DbsSelect(a, 28, 0, 1, m28);
      if (st != 0) {
        SchreibeFehlerLog("F435060", StatusText(st), metallteil);
        ergebnis = 2602;
        break;
      }
      const bool mit104 = FieldChar1IfDefined(m28, 28, 40) == ' ';
      if (mit104) {
        PutField(m104, 104, 1, metallteil);
        st = DbsSelect(a, 104, 0, 1, m104);
        if (st != 0) {
          SchreibeFehlerLog("F435060", StatusText(st), metallteil);
          ergebnis = 2603;
          break;
        }
      }
      auto fenster = [&](const SCString& satz, long rt, long von, long bis) {
        return FieldNumberIfDefined(satz, rt, von) <= termin && termin <= FieldNumberIfDefined(satz, rt, bis);
      };
      const bool w6 = fenster(mt, 6, 155, 156), w151 = fenster(m, 151, 25, 26);
      long c = 0;
      double q = FieldNumber(m28, 28, 3), r = q;
      if (s && w6) r = FieldNumberIfDefined(mt, 6, 154);
      double b = FieldNumber(m28, 28, 29), b2 = b, mb = 0, mb2 = 0;
      if (HasField(151, 18)) {
        mb = mb2 = FieldNumber(m, 151, 18);
        if (s && w151) mb2 = FieldNumberIfDefined(m, 151, 24);
        if (s && w6) b2 = FieldNumberIfDefined(mt, 6, 157);
      }
      const double p = FieldNumber(m28, 28, 30);
      if (mb > 0 && b > 0) q = b + (p > 0 ? b * p / 100 : 0) - mb;
      if (mb2 > 0 && b2 > 0) r = b2 + (p > 0 ? b2 * p / 100 : 0) - mb2;
      KonditionsMetallpreis(FieldText(kunde, 41, 3), FieldText(mt, 6, 3), q, c, true);
      if (q != 0) {
        if (const long e = MetallzuschlagZeileFuellen(m, mt, m28, mit104 ? &m104 : nullptr, s, w6, w151, q, r, c,
                                                      posKopie, dispoKopie, sub);
            e != 0) {
          ergebnis = e;
          break;
        }
      }
    }
    st = DbsFetchNext(a, 151, 0, 1, m);
    if (st != 0 && st != 18) break;
  }
  return zurueck(ergebnis);
}

long SCORDIMP::MetallzuschlagZeileFuellen(const SCString& m, const SCString& mt, const SCString& m28,
                                          const SCString* m104, bool s, bool w6, bool w151, double q, double r,
                                          long c, SCString& posKopie, const SCString& dispoKopie, double& sub) {
  const long a = static_cast<long>(appl);
  const SCString& kopf = Satzpuffer(38);
  if (FieldChar1IfDefined(m, 151, 6) == '1') {
    q = -q;
    r = -r;
  }
  if (const long st = InitAuftragsposition("Z", 1); st != 0) {
    SchreibeFehlerLog("F448054", StatusText(static_cast<double>(st)), "");
    return st;
  }
  SCString& pos = Satzpuffer(47);
  PutField(pos, 47, 13, FieldText(mt, 6, 3));
  if (m104) {
    const long von[] = {37, 38, 39}, nach[] = {139, 140, 141};
    for (int i = 0; i < 3; ++i)
      if (!IsBlank(FieldTextIfDefined(*m104, 104, von[i]))) PutFieldIfDefined(pos, 47, nach[i], FieldText(*m104, 104, von[i]));
  }
  const bool sw151 = s && w151;
  PutFieldIfDefined(pos, 47, 144, FieldTextIfDefined(m, 151, 8));
  PutFieldIfDefined(pos, 47, 145, FieldTextIfDefined(mt, 6, 13));
  PutFieldIfDefined(pos, 47, 146, FieldTextIfDefined(m, 151, sw151 ? 23 : 17));
  PutFieldIfDefined(pos, 47, 149, FieldTextIfDefined(m, 151, sw151 ? 22 : 7));
  if (HasField(47, 157)) {
    PutFieldIfDefined(pos, 47, 156, FieldTextIfDefined(m, 151, 20));
    PutFieldIfDefined(pos, 47, 157, FieldTextIfDefined(m, 151, 21));
  }
  const double w = modutil::MetallGewicht(pos, dispoKopie);
  SCString f4 = FitLeft(FieldText(pos, 47, 4), DDl(47, 4));
  OverwriteAt(f4, 9, "M");
  PutField(pos, 47, 4, f4);
  SCString k43;
  if (c == 1) {
    k43 = BlankRecord(43);
    OverwriteAt(k43, DDp(43, 3), "1");
    PutField(k43, 43, 5, FieldText(Satzpuffer(41), 41, 3));
    PutField(k43, 43, 6, FieldText(mt, 6, 3));
    DbsSelect(a, 43, 0, 2, k43);
  }
  PutField(pos, 47, 17, SCString(c == 1 ? FieldChar1IfDefined(k43, 43, 27) : FieldChar1IfDefined(m28, 28, 12)));
  PutField(pos, 47, 18, SCString(c == 1 ? FieldChar1IfDefined(k43, 43, 28) : FieldChar1IfDefined(m28, 28, 13)));
  PutField(pos, 47, 32, MidPadded(m28, DDp(28, 10), 10));
  PutFieldIfDefined(pos, 47, 49, SCString(FieldChar1IfDefined(posKopie, 47, 49)));
  PutFieldIfDefined(pos, 47, 56, FieldTextIfDefined(posKopie, 47, 56));
  const double kurs = FieldNumber(posKopie, 47, 20);
  SCString beleg = FieldText(Satzpuffer(44), 44, 1);
  if (IsBlank(beleg)) beleg = GV_lwkz.Get();
  auto waeh = [&](const SCString& von, const SCString& nach, double betrag) {
    double e = betrag;
    EUR_Waeh(a, von, nach, kurs == 0 ? 1 : kurs, betrag, 1, e);
    return e;
  };
  ZahlInFeld(pos, 47, 142, waeh(GV_lwkz.Get(), beleg, q));
  if (s) {
    PutFieldIfDefined(pos, 47, 162, FieldTextIfDefined(pos, 47, 142));
    ZahlInFeld(pos, 47, 163, waeh(GV_lwkz.Get(), beleg, r));
    if (w6) PutFieldIfDefined(pos, 47, 142, FieldTextIfDefined(pos, 47, 163));
  }
  PutFieldIfDefined(pos, 47, 143, FitRight(TrimBlanks(FieldText(mt, 6, 23)), DDl(47, 143)));
  if (FieldNumberIfDefined(pos, 47, 143) == 0) ZahlInFeld(pos, 47, 143, 1);
  ZahlInFeld(pos, 47, 28, modutil::MetallBetrag(pos, w));
  if (HasField(47, 157)) PutField(pos, 47, 28, WertAufSchrittRunden(FieldText(pos, 47, 28), FieldNumber(pos, 47, 157)));
  ZahlInFeld(pos, 47, 29, waeh(GV_lwkz.Get(), beleg, FieldNumber(pos, 47, 28)));
  ZahlInFeld(pos, 47, 39, w * 1000);
  PutFieldIfDefined(pos, 47, 79, "0");
  PutFieldIfDefined(pos, 47, 77, ZZmetVD ? "1" : "0");
  PutFieldIfDefined(pos, 47, 80, "1");
  PutFieldIfDefined(pos, 47, 99, FieldTextIfDefined(m28, 28, 28));
  PutFieldIfDefined(pos, 47, 100, FieldTextIfDefined(m28, 28, 29));
  PutFieldIfDefined(pos, 47, 101, FieldTextIfDefined(m28, 28, 30));
  if (!HasField(151, 18)) {
    PutFieldIfDefined(pos, 47, 102, FieldTextIfDefined(m28, 28, 31));
  } else {
    double mw = FieldNumber(m, 151, 18);
    if (s) {
      if (w151) mw = FieldNumberIfDefined(m, 151, 24);
      if (w6) PutFieldIfDefined(pos, 47, 100, FieldTextIfDefined(mt, 6, 157));
    }
    if (mw > 0) PutFieldIfDefined(pos, 47, 102, FieldTextIfDefined(m, 151, sw151 ? 24 : 18));
  }
  if (s) {
    PutFieldIfDefined(pos, 47, 164, FieldTextIfDefined(m, 151, 7));
    PutFieldIfDefined(pos, 47, 165, FieldTextIfDefined(m, 151, 22));
    PutFieldIfDefined(pos, 47, 166, FieldTextIfDefined(m, 151, 17));
    PutFieldIfDefined(pos, 47, 167, FieldTextIfDefined(m, 151, 23));
    PutFieldIfDefined(pos, 47, 168, FieldNumber(m, 151, 18) > 0 ? FieldTextIfDefined(m, 151, 18)
                                                                 : FieldTextIfDefined(m28, 28, 31));
    PutFieldIfDefined(pos, 47, 169, FieldTextIfDefined(m, 151, 24));
    PutFieldIfDefined(pos, 47, 170, FieldTextIfDefined(m28, 28, 29));
    PutFieldIfDefined(pos, 47, 171, FieldTextIfDefined(mt, 6, 157));
    if (!w6) {
      PutFieldIfDefined(pos, 47, 163, FieldTextIfDefined(pos, 47, 162));
      PutFieldIfDefined(pos, 47, 171, FieldTextIfDefined(pos, 47, 170));
    } else if (FieldNumberIfDefined(pos, 47, 100) > 0) {
      PutFieldIfDefined(pos, 47, 99, FieldTextIfDefined(m, 151, 25));
    }
    if (!w151) {
      PutFieldIfDefined(pos, 47, 165, FieldTextIfDefined(pos, 47, 164));
      PutFieldIfDefined(pos, 47, 167, FieldTextIfDefined(pos, 47, 166));
      PutFieldIfDefined(pos, 47, 169, FieldTextIfDefined(pos, 47, 168));
    }
  }
  PutFieldIfDefined(pos, 47, 176, "6");
  const long zusatz[] = {14, 15, 16};
  for (int i = 0; i < 3; ++i) {
    SCString wert;
    if (IniQueryValue("PGM149", ("AF" + std::to_string(i + 1)).c_str(), wert) != 0 || TrimBlanks(wert).IsEmpty())
      continue;
    const long feld = static_cast<long>(VAL(TrimBlanks(wert)));
    if (feld > 0 && HasField(47, feld)) PutField(pos, 47, feld, FieldTextIfDefined(m, 151, zusatz[i]));
  }
  sub += static_cast<double>(ZuschlagSchritt());
  ZahlInFeld(pos, 47, 12, sub);
  ZahlInFeld(posKopie, 47, 12, sub);
  // The metal part's standard text becomes the line's individual text.
  EASvcText rq;
  rq.appl = a;
  rq.lSatzart = 46;
  SCString schluessel = BlankRecord(46);
  PutField(schluessel, 46, 1, "TN1");
  PutField(schluessel, 46, 2, FieldText(mt, 6, 3));
  PutFieldIfDefined(schluessel, 46, 9, LEFT(FieldTextIfDefined(kopf, 38, 48), 3));
  rq.sSchluessel = LEFT(schluessel, DDp(46, 11) - 1);
  rq.lOperation = 8;
  if (SvcTextOperation(rq) != 0) {
    PutField(pos, 47, 40, "   ");
    PutField(pos, 47, 41, "");
  } else {
    PutField(pos, 47, 40, "IND");
    PutField(pos, 47, 41, SCString(static_cast<size_t>(DDl(47, 41)), '0'));
    OverwriteAt(pos, DDp(47, 42), MidPadded(rq.sAttribute, 1, 4));
    if (HasField(47, 87)) OverwriteAt(pos, DDp(47, 87), SCString(CharAt(rq.sAttribute, 5)));
    schluessel = BlankRecord(46);
    PutField(schluessel, 46, 1, "IND");
    PutField(schluessel, 46, 5, Textkennung());
    PutField(schluessel, 46, 6, FieldText(kopf, 38, 1));
    PutField(schluessel, 46, 7, LEFT(FieldText(pos, 47, 11), 5));
    PutField(schluessel, 46, 8, LEFT(FieldText(pos, 47, 12), 4));
    PutFieldIfDefined(schluessel, 46, 9, LEFT(FieldTextIfDefined(kopf, 38, 48), 3));
    rq.sSchluessel = LEFT(schluessel, DDp(46, 11) - 1);
    rq.lOperation = 11;
    if (!OhneUpdate) SvcTextOperation(rq);
  }
  Zeilenart(147);
  if (!OhneUpdate) {
    ULONG isn = 0;
    if (const ULONG st = DbsInsert(a, 47, pos, isn); st != 0) {
      SchreibeFehlerLog("F448054", StatusText(st), "");
      return 2604;
    }
  }
  ZuschlagszeileGeschrieben();
  return 0;
}

SCString SCORDIMP::Textkennung() {
  const char c = CharAt(GV_bukennz.Get(), 11);
  return SCString(c == ' ' || c == '\0' ? 'K' : c);
}

long SCORDIMP::MetallzuschlagZeileAusSatz() {
  const long a = static_cast<long>(appl);
  const SCString posKopie = Satzpuffer(47);
  const SCString metallteil = MidPadded(Eigensatz, 179, DDl(6, 3));
  SCString mt = BlankRecord(6), m28 = BlankRecord(28);
  PutField(mt, 6, 3, metallteil);
  ULONG st = DbsSelect(a, 6, 0, 1, mt);
  if (st == 0) {
    PutField(m28, 28, 1, metallteil);
    st = DbsSelect(a, 28, 0, 1, m28);
  }
  if (st != 0) {
    SchreibeFehlerLog("F435060", StatusText(st), metallteil);
    return 2591;
  }
  double q = FieldNumber(m28, 28, 3);
  long c = 0;
  KonditionsMetallpreis(FieldText(Satzpuffer(41), 41, 3), metallteil, q, c, false);
  const double menge = VAL(MidPadded(Eigensatz, 204, DDl(23, 22)));
  if (const long r = InitAuftragsposition("Z", 0); r != 0) {
    SchreibeFehlerLog("F448035", StatusText(static_cast<double>(r)), "");
    return 2592;
  }
  SCString& pos = Satzpuffer(47);
  PutField(pos, 47, 11, FieldText(posKopie, 47, 11));
  SCString f4 = FitLeft(FieldText(pos, 47, 4), DDl(47, 4));
  OverwriteAt(f4, 9, "M");
  PutField(pos, 47, 4, f4);
  PutField(pos, 47, 17, SCString(FieldChar1IfDefined(posKopie, 47, 17)));
  PutField(pos, 47, 18, "0");
  PutField(pos, 47, 32, MidPadded(m28, DDp(28, 10), 10));
  PutFieldIfDefined(pos, 47, 49, SCString(FieldChar1IfDefined(posKopie, 47, 49)));
  PutFieldIfDefined(pos, 47, 56, FieldTextIfDefined(posKopie, 47, 56));
  const double kurs = FieldNumber(posKopie, 47, 20);
  SCString beleg = FieldText(Satzpuffer(44), 44, 1);
  if (IsBlank(beleg)) beleg = GV_lwkz.Get();
  ZahlInFeld(pos, 47, 58, EUR_Waeh(a, GV_lwkz.Get(), beleg, kurs == 0 ? 1 : kurs, q, 1));
  PutField(pos, 47, 53, FitRight(TrimBlanks(FieldText(mt, 6, 23)), DDl(47, 53)));
  double u = FieldNumber(pos, 47, 53);
  if (u == 0) {
    u = 1;
    SCString t;
    if (Formatieren(1, DDf(6, 23), t)) PutField(pos, 47, 53, FitRight(t, DDl(6, 23)));
  }
  ZahlInFeld(pos, 47, 28, FieldNumber(pos, 47, 58) * menge / u);
  ZahlInFeld(pos, 47, 29, menge * q / u);
  ZahlInFeld(pos, 47, 39, menge);
  PutFieldIfDefined(pos, 47, 79, "0");
  PutFieldIfDefined(pos, 47, 77, ZZmetVD ? "1" : "0");
  PutFieldIfDefined(pos, 47, 80, "1");
  PutFieldIfDefined(pos, 47, 99, FieldTextIfDefined(m28, 28, 28));
  PutFieldIfDefined(pos, 47, 100, FieldTextIfDefined(m28, 28, 29));
  PutFieldIfDefined(pos, 47, 101, FieldTextIfDefined(m28, 28, 30));
  PutFieldIfDefined(pos, 47, 102, FieldTextIfDefined(m28, 28, 31));
  PutField(pos, 47, 40, "ZUS");
  PutField(pos, 47, 41, "MZ" + SCString(CharAt(Eigensatz, 219)));
  SCString t = BlankRecord(46);
  PutField(t, 46, 1, "ZUS");
  PutField(t, 46, 3, FieldText(pos, 47, 41));
  PutFieldIfDefined(t, 46, 9, FieldTextIfDefined(Satzpuffer(38), 38, 48));
  if (DbsSelect(a, 46, 0, 1, t) == 0) {
    OverwriteAt(pos, DDp(47, 42), MidPadded(FieldText(t, 46, 12), 1, 4));
    if (HasField(47, 87)) OverwriteAt(pos, DDp(47, 87), SCString(FieldChar1IfDefined(t, 46, 15)));
  }
  return 0;
}

long SCORDIMP::MetallzuschlagZeilenNachrechnen(const SCString& position, const SCString& dispo) {
  const long a = static_cast<long>(appl);
  if (!HasField(47, 149)) return 0;
  const SCString zeilenart(1, CharAt(RestKopie, 4));
  SCString r = position;
  PutField(r, 47, 1, zeilenart);
  auto melden = [&](const char* schluessel, ULONG st) {
    SchreibeFehlerLog(schluessel, "047/" + StatusText(st),
                      TrimBlanks(FieldText(r, 47, 10)) + "/" + TrimBlanks(FieldText(r, 47, 11)));
    return static_cast<long>(st == 0 ? 1 : st);
  };
  ULONG isn = 0;
  ULONG st = DbsSelect(a, 47, 0, 3, r, isn);
  if (st == 32) return 0;
  if (st != 0 && st != 10) return melden("FEDI017", st);
  for (;;) {
    if (FieldText(r, 47, 1) != FitLeft(zeilenart, DDl(47, 1)) || FieldText(r, 47, 9) != FieldText(position, 47, 9) ||
        FieldText(r, 47, 10) != FieldText(position, 47, 10) || FieldText(r, 47, 11) != FieldText(position, 47, 11))
      return 0;
    const bool metall = FieldChar1IfDefined(r, 47, 2) != 'E' && CharAt(FitLeft(FieldText(r, 47, 4), 9), 9) == 'M' &&
                        !IsBlank(FieldTextIfDefined(r, 47, 145)) && FieldNumber(r, 47, 30) == 0;
    if (metall) {
      SCString z = r;
      ULONG zisn = isn;
      st = DbsSelect(a, 47, 1, 3, z, zisn);
      if (st != 0) return melden("FEDI017", st);
      const double w = modutil::MetallGewicht(z, dispo);
      ZahlInFeld(z, 47, 39, w * 1000);
      ZahlInFeld(z, 47, 28, modutil::MetallBetrag(z, w));
      if (HasField(47, 157)) PutField(z, 47, 28, WertAufSchrittRunden(FieldText(z, 47, 28), FieldNumber(z, 47, 157)));
      // Without a current currency record the document is in home currency.
      const double kurs = FieldNumber(z, 47, 20);
      SCString beleg = FieldText(Satzpuffer(44), 44, 1);
      if (IsBlank(beleg)) beleg = GV_lwkz.Get();
      ZahlInFeld(z, 47, 29, EUR_Waeh(a, GV_lwkz.Get(), beleg, kurs, FieldNumber(z, 47, 28), 1));
      st = DbsUpdate(a, 47, z, zisn, 0);
      DbsUnlock(a, 47, 1, zisn);
      if (st != 0 && st != 42 && st != 44) return melden("FEDI025", st);
      r = z;
    }
    st = DbsFetchNext(a, 47, 0, 3, r, isn);
    if (st == 17) return 0;
    if (st != 0 && st != 18) return melden("FEDI017", st);
  }
}

// ---- Surcharge lines from the price condition ----

long SCORDIMP::ZuschlagZeilenAusKondition() {
  const long a = static_cast<long>(appl);
  // The running price keeps to its twelve columns: a longer price field
  // would run into column 247, the mark of the applied condition.
  const long lp = std::min(12L, DDl(47, 23));
  OverwriteAt(Eigensatz, 235, SCString(12, ' '));
  OverwriteAt(Eigensatz, 235, RIGHT(FieldText(Satzpuffer(47), 47, 23), lp));
  double c = VAL(MidPadded(Eigensatz, 235, 12));
  if (CharAt(Eigensatz, 247) != '1') return 0;
  const SCString k = Satzpuffer(43);
  if (FieldChar1IfDefined(k, 43, 3) == ' ') return 0;
  SCString posKopie = Satzpuffer(47);
  const SCString dispoKopie = Satzpuffer(23);
  const long gesichert[] = {6, 24, 25, 27, 28, 83, 104};
  std::vector<SCString> kopien;
  for (long rt : gesichert) kopien.push_back(Satzpuffer(rt));
  double sub = FieldNumber(posKopie, 47, 12);
  long ergebnis = 0;
  const bool stueckFeld = HasField(43, 115);
  const SCString termin = MidPadded(GV_termin.Get(), 1, 8);
  for (long i = 1; i <= 4 && ergebnis == 0; ++i) {
    const long b = 40 + 7 * (i - 1);
    if (FieldNumberIfDefined(k, 43, b) == 0 && FieldNumberIfDefined(k, 43, b + 1) == 0) continue;
    if (MidPadded(FieldTextIfDefined(k, 43, 100 + i), 1, 8) > termin) continue;
    Satzpuffer(47) = posKopie;
    Satzpuffer(23) = dispoKopie;
    if (const long r = InitAuftragsposition("Z", 1); r != 0) {
      SchreibeFehlerLog("F448035", StatusText(static_cast<double>(r)), "");
      ergebnis = 2740;
      break;
    }
    SCString& pos = Satzpuffer(47);
    PutField(pos, 47, 17, SCString(FieldChar1IfDefined(posKopie, 47, 17)));
    PutField(pos, 47, 18, SCString(FieldChar1IfDefined(posKopie, 47, 18)));
    PutFieldIfDefined(pos, 47, 49, SCString(FieldChar1IfDefined(posKopie, 47, 49)));
    PutFieldIfDefined(pos, 47, 56, FieldTextIfDefined(posKopie, 47, 56));
    PutField(pos, 47, 30, FieldTextIfDefined(k, 43, b));
    if (FieldNumberIfDefined(k, 43, b) == 0) {
      PutField(pos, 47, 28, FieldTextIfDefined(k, 43, b + 1));
      const long quelle = Waehrungsquelle;
      Waehrungsquelle = 2;
      ErmittleWaehrung();
      Waehrungsquelle = quelle;
      if (Fehlerzustand < 0) {
        Fehlerzustand = 0;
        ergebnis = 2741;
        break;
      }
      const SCString kondWaehrung = FieldText(k, 43, 19);
      double v = FieldNumberIfDefined(k, 43, b + 1);
      v = EUR_Waeh(a, kondWaehrung, GV_lwkz.Get(), Wechselkurs, v, 1);
      ZahlInFeld(pos, 47, 29, v);
      Waehrungsquelle = 1;
      ErmittleWaehrung();
      Waehrungsquelle = quelle;
      if (Fehlerzustand < 0) {
        Fehlerzustand = 0;
        ergebnis = 2741;
        break;
      }
      v = EUR_Waeh(a, GV_lwkz.Get(), AktWaehrung, Wechselkurs, v, 1);
      ZahlInFeld(pos, 47, 28, v);
      if (stueckFeld && FieldChar1IfDefined(k, 43, 107 + i) == '1') {
        double n = FieldNumber(k, 43, 15), kf = FieldNumber(k, 43, 18);
        if (n == 0) n = 1;
        if (kf == 0 || FieldChar1IfDefined(k, 43, 8) == '4') kf = 1;
        v = FieldNumber(pos, 47, 28) / (n * kf);
        double f = FieldNumberIfDefined(dispoKopie, 23, 34), g = FieldNumberIfDefined(dispoKopie, 23, 37);
        if (f == 0) f = 1;
        if (g == 0) g = 1;
        ZahlInFeld(pos, 47, 28, v * g * f);
        ZahlInFeld(pos, 47, 29, EUR_Waeh(a, AktWaehrung, GV_lwkz.Get(), Wechselkurs, FieldNumber(pos, 47, 28), 1));
        PutFieldIfDefined(pos, 47, 111, FieldTextIfDefined(k, 43, 107 + i));
      }
    }
    PutFieldIfDefined(pos, 47, 77, SCString(FieldChar1IfDefined(k, 43, b + 4)));
    PutFieldIfDefined(pos, 47, 79, SCString(FieldChar1IfDefined(k, 43, b + 3)));
    PutField(pos, 47, 32, FieldTextIfDefined(k, 43, b + 5));
    PutFieldIfDefined(pos, 47, 80, SCString(FieldChar1IfDefined(k, 43, b + 6)));
    const SCString textschluessel = FieldTextIfDefined(k, 43, b + 2);
    PutField(pos, 47, 40, "   ");
    if (!IsBlank(textschluessel)) {
      SCString t = BlankRecord(46);
      PutField(t, 46, 1, "ZUS");
      PutField(t, 46, 3, textschluessel);
      PutFieldIfDefined(t, 46, 9, FieldTextIfDefined(Satzpuffer(38), 38, 48));
      SCString f10 = FitLeft(FieldText(t, 46, 10), DDl(46, 10));
      f10[static_cast<size_t>(DDl(46, 10) - 1)] = '1';
      PutField(t, 46, 10, f10);
      if (DbsSelect(a, 46, 0, 1, t) == 0) {
        PutField(pos, 47, 40, "ZUS");
        PutField(pos, 47, 41, textschluessel);
        OverwriteAt(pos, DDp(47, 42), MidPadded(FieldText(t, 46, 12), 1, 4));
        if (HasField(47, 87)) OverwriteAt(pos, DDp(47, 87), SCString(FieldChar1IfDefined(t, 46, 15)));
        if (HasField(47, 154) && HasField(46, 16))
          OverwriteAt(pos, DDp(47, 154), SCString(FieldChar1IfDefined(t, 46, 16)));
      }
    }
    sub += static_cast<double>(ZuschlagSchritt());
    ZahlInFeld(pos, 47, 12, sub);
    ZahlInFeld(posKopie, 47, 12, sub);
    if (!OhneUpdate) {
      ULONG isn = 0;
      if (const ULONG st = DbsInsert(a, 47, pos, isn); st != 0) {
        SchreibeFehlerLog("F849003", StatusText(st), "47 (Z-Zeile)");
        ergebnis = 2742;
        break;
      }
    }
    if (i == 1) {
      if (FieldChar1IfDefined(pos, 47, 111) == '1') c += FieldNumber(pos, 47, 28);
      else if (FieldNumber(pos, 47, 30) != 0) c = c * FieldNumber(pos, 47, 30) / 100 + c;
      SCString preis;
      OverwriteAt(Eigensatz, 235, SCString(12, ' '));
      if (Formatieren(c, DDf(47, 23), preis)) OverwriteAt(Eigensatz, 235, RIGHT(FitRight(preis, lp), lp));
    }
    ++ZaehlerSaetze;
    ++Zaehler47;
    ++EingefuegtJeSatzart[47];
    Zeilenart(147);
    ZielPuffer = 47;
    SchreibeGenLog(pos, 0);
  }
  for (size_t j = 0; j < kopien.size(); ++j) Satzpuffer(gesichert[j]) = kopien[j];
  Satzpuffer(47) = posKopie;
  Satzpuffer(23) = dispoKopie;
  return ergebnis;
}

// ---- Text positions from header texts ----

void SCORDIMP::TextPositionenAnlegen() {
  const long a = static_cast<long>(appl);
  SCString liste;
  std::vector<SCString> arten;
  if (IniQueryValue("SLSDOC", "TEXTGENIDK", liste) == 0 && !TrimBlanks(liste).IsEmpty()) {
    const SCString l = "(" + liste + ")";
    long p = 0;
    while (arten.size() < 3 && p < LEN(l)) {
      const long vorher = p;
      const SCString art = TrimBlanks(l.XprArgument(p));
      if (art.IsEmpty() || p <= vorher) break;
      arten.push_back(art);
    }
  }
  if (arten.empty()) return;
  double n = 0, d = 0;
  SCString wert;
  if (IniQueryValue("SLSDOC", "TEXTGENPOS", wert) == 0 && VAL(TrimBlanks(wert)) > 0) {
    SCString f;
    if (Formatieren(VAL(TrimBlanks(wert)), DDf(47, 11), f)) {
      n = std::floor(VAL(TrimBlanks(f)));
      d = 2;
    }
  }
  if (d == 0) {
    n = static_cast<double>(NkErsteNummer);
    d = static_cast<double>(NkSchritt);
  }
  const SCString& kopf = Satzpuffer(38);
  const long schluesselLaenge = DDp(46, 11) - 1;
  for (const SCString& art : arten) {
    EASvcText rq;
    rq.appl = a;
    rq.lSatzart = 46;
    SCString schluessel(static_cast<size_t>(schluesselLaenge), ' ');
    OverwriteAt(schluessel, 1, LEFT(art, 3));
    OverwriteAt(schluessel, 4, FieldText(kopf, 38, 13));
    if (HasField(38, 48)) OverwriteAt(schluessel, DDp(46, 9), FieldText(kopf, 38, 48));
    rq.sSchluessel = LEFT(schluessel, schluesselLaenge);
    rq.lOperation = 4;
    if (SvcTextOperation(rq) != 0) continue;
    rq.lOperation = 2;
    SvcTextOperation(rq);
    if (const long r = InitAuftragsposition("T", 0); r != 0) {
      SchreibeFehlerLog("F448054", StatusText(static_cast<double>(r)), "");
      return;
    }
    SCString& pos = Satzpuffer(47);
    ZahlInFeld(pos, 47, 11, n);
    n += d;
    ZahlInFeld(pos, 47, 12, static_cast<double>(ZuschlagSchritt()));
    PutField(pos, 47, 40, "IND");
    PutField(pos, 47, 41, SCString(static_cast<size_t>(DDl(47, 41)), '0'));
    OverwriteAt(pos, DDp(47, 42), MidPadded(rq.sAttribute, 1, 4));
    if (HasField(47, 87)) OverwriteAt(pos, DDp(47, 87), SCString(CharAt(rq.sAttribute, 5)));
    PutField(Satzpuffer(46), 46, 11, rq.sZeile);
    Zeilenart(147);
    if (!OhneUpdate) {
      ULONG isn = 0;
      if (const ULONG st = DbsInsert(a, 47, pos, isn); st != 0) {
        SchreibeFehlerLog("F448054", StatusText(st), "");
        return;
      }
    }
    ++ZaehlerSaetze;
    ++Zaehler47;
    ++ZaehlerTextpos;
    ++EingefuegtJeSatzart[47];
    ZielPuffer = 47;
    SchreibeGenLog(pos, 0);
    SCString ziel = BlankRecord(46);
    PutField(ziel, 46, 1, "IND");
    PutField(ziel, 46, 5, Textkennung());
    PutField(ziel, 46, 6, LEFT(FieldText(kopf, 38, 1), 7));
    PutField(ziel, 46, 7, LEFT(FieldText(pos, 47, 11), 5));
    PutField(ziel, 46, 8, LEFT(FieldText(pos, 47, 12), 4));
    PutFieldIfDefined(ziel, 46, 9, LEFT(FieldTextIfDefined(kopf, 38, 48), 3));
    rq.sSchluessel = LEFT(ziel, schluesselLaenge);
    rq.lOperation = 11;
    if (!OhneUpdate) SvcTextOperation(rq);
  }
}
