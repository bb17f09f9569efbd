// Stored positions of an order taken up by an incoming schedule line: the
// position of the same part (263), a stored position refilled from the part
// master with its disposition data (264), an incoming quantity merged into
// the stored sub-position of the same delivery date (269), and the call-off
// number appended to the position's "ABRUFNR" text line (270).
#include "frame/fields.h"
#include "ordimp.h"

using namespace frame::fields;
using namespace ordimp;

namespace {
void Kopiere(SCString& ziel, long art, long feld, const SCString& quelle) {
  if (HasField(art, feld)) PutField(ziel, art, feld, FieldText(quelle, art, feld));
}
// The first n characters of a field from the same field of another record.
void KopiereAnfang(SCString& ziel, long art, long feld, const SCString& quelle, long n) {
  if (!HasField(art, feld)) return;
  SCString t = FieldText(ziel, art, feld);
  OverwriteAt(t, 1, MidPadded(FieldText(quelle, art, feld), 1, std::min(n, DDl(art, feld))));
  PutField(ziel, art, feld, t);
}
}  // namespace

SCString SCORDIMP::DispoSchluessel(const SCString& pos) {
  SCString d = BlankRecord(23);
  PutField(d, 23, 9, FieldText(pos, 47, 9));
  PutField(d, 23, 11, FieldText(pos, 47, 10));
  PutField(d, 23, 12, FieldText(pos, 47, 11));
  PutField(d, 23, 40, FieldText(pos, 47, 12));
  return d;
}

void SCORDIMP::SuchePositionGleichesTeil(const SCString& parameter) {
  const long a = static_cast<long>(appl);
  Befehlsstatus = 2631;
  const SCString& pos = Satzpuffer(47);
  SCString q = BlankRecord(47);
  PutField(q, 47, 1, SCString(CharAt(RestKopie, 3)));
  PutField(q, 47, 9, Satzkennung);
  PutField(q, 47, 10, FieldText(pos, 47, 10));
  const SCString k1 = FieldText(q, 47, 1), k9 = FieldText(q, 47, 9), k10 = FieldText(q, 47, 10);
  ULONG st = DbsSelect(a, 47, 0, 3, q);
  if (st == 32) return;
  if (st != 0 && st != 10) {
    SchreibeFehlerLog("FEDI012", "047", "SB263Select");
    return;
  }
  while (FieldText(q, 47, 1) == k1 && FieldText(q, 47, 9) == k9 && FieldText(q, 47, 10) == k10) {
    if (FieldText(q, 47, 13) == FieldText(pos, 47, 13) && IsBlank(FieldText(q, 47, 2))) {
      if (INTEGER(VAL(parameter)) != 1) {
        PutField(Satzpuffer(47), 47, 11, FieldText(q, 47, 11));
        Befehlsstatus = 0;
        return;
      }
      Befehlsstatus = 2642;
      SCString d = DispoSchluessel(q);
      if (DbsSelect(a, 23, 0, 4, d) != 0) {
        SchreibeFehlerLog("F000253", FieldText(q, 47, 11), "");
        return;
      }
      if (FieldNumber(d, 23, 23) > 0) {
        PutField(Satzpuffer(47), 47, 11, FieldText(q, 47, 11));
        Befehlsstatus = 0;
        return;
      }
    }
    st = DbsFetchNext(a, 47, 0, 3, q);
    if (st == 17) return;
    if (st != 0 && st != 18) {
      SchreibeFehlerLog("FEDI012", "047", "SB263FetchNext");
      return;
    }
  }
}

void SCORDIMP::UebernehmePosition() {
  const long a = static_cast<long>(appl);
  Befehlsstatus = 2641;
  SCString& pos = Satzpuffer(47);
  SCString& dispo = Satzpuffer(23);
  SCString s = BlankRecord(47);
  PutField(s, 47, 1, SCString(CharAt(RestKopie, 3)));
  PutField(s, 47, 9, Satzkennung);
  PutField(s, 47, 10, FieldText(pos, 47, 10));
  PutField(s, 47, 11, FieldText(pos, 47, 11));
  const SCString schluessel = s;
  ULONG st = DbsSelect(a, 47, 0, 3, s);
  if (st == 32) return;
  if (st != 0 && st != 10) {
    SchreibeFehlerLog("FEDI012", "047", "SB264Select");
    return;
  }
  for (long f : {1, 9, 10, 11})
    if (FieldText(s, 47, f) != FieldText(schluessel, 47, f)) return;
  Befehlsstatus = 2642;
  SCString p = DispoSchluessel(s);
  if (DbsSelect(a, 23, 0, 4, p) != 0) {
    SchreibeFehlerLog("F000253", FieldText(s, 47, 11), "");
    return;
  }
  if (const long r = FuellePositionAusTeil("S", 1, FieldText(p, 23, 8)); r != 0) {
    Befehlsstatus = 2643;
    SchreibeFehlerLog("F448074", TrimBlanks(STR(static_cast<double>(r))), "");
    return;
  }
  for (long f : {23, 31, 52, 53, 55, 56, 62, 65, 68, 129, 177, 178}) Kopiere(pos, 47, f, s);
  for (long f : {26, 33, 47, 48, 49, 77, 79, 80, 127}) KopiereAnfang(pos, 47, f, s, 1);
  KopiereAnfang(pos, 47, 17, s, 2);
  KopiereAnfang(pos, 47, 32, s, 10);
  KopiereAnfang(pos, 47, 54, s, 8);
  if (HasField(47, 176)) {
    SCString t = FieldText(pos, 47, 176);
    OverwriteAt(t, 1, "2");
    PutField(pos, 47, 176, t);
  }
  for (long f : {7, 8, 13, 14, 15, 16, 18, 33, 34, 35, 37, 39, 65, 67}) Kopiere(dispo, 23, f, p);
  KopiereAnfang(dispo, 23, 31, p, 8);
  if (FieldNumber(p, 23, 23) < 0)
    PutField(dispo, 23, 22, NullMenge);
  else
    PutField(dispo, 23, 22, FieldText(p, 23, 23));
  if (HasField(23, 41) && HasField(47, 56)) PutField(dispo, 23, 41, FieldText(s, 47, 56));
  if (HasField(23, 78))
    for (long f : {76, 77, 78}) Kopiere(dispo, 23, f, p);
  Kopiere(dispo, 23, 80, p);
  Befehlsstatus = 0;
}

void SCORDIMP::VerdichteUnterposition() {
  const long a = static_cast<long>(appl);
  ZielSchreiben("0");
  SCString& pos = Satzpuffer(47);
  SCString& dispo = Satzpuffer(23);
  SCString b = BlankRecord(47);
  PutField(b, 47, 1, SCString(CharAt(RestKopie, 1)));
  PutField(b, 47, 9, Satzkennung);
  PutField(b, 47, 10, FieldText(pos, 47, 10));
  PutField(b, 47, 11, FieldText(pos, 47, 11));
  const SCString schluessel = b;
  ULONG bisn = 0;
  ULONG st = DbsSelect(a, 47, 0, 3, b, bisn);
  if (st == 32) return;
  if (st != 0 && st != 10) {
    SchreibeFehlerLog("FEDI012", "047", "SB269Select");
    return;
  }
  for (;;) {
    for (long f : {1, 9, 10, 11})
      if (FieldText(b, 47, f) != FieldText(schluessel, 47, f)) return;
    if (IsBlank(FieldText(b, 47, 2)) && MidPadded(FieldText(b, 47, 3), 1, 2) < SCString("40") &&
        MidPadded(FieldText(b, 47, 54), 1, 8) == MidPadded(FieldTextIfDefined(dispo, 23, 31), 1, 8))
      break;
    st = DbsFetchNext(a, 47, 0, 3, b, bisn);
    if (st == 17) return;
    if (st != 0 && st != 18) {
      SchreibeFehlerLog("FEDI012", "047", "SB269FetchNext");
      return;
    }
  }
  const char art66 = FieldChar1IfDefined(b, 47, 66);
  if (art66 == 's') {
    SCString d = DispoSchluessel(b);
    if (DbsSelect(a, 23, 1, 4, d) != 0) d = BlankRecord(23);
    pos = b;
    dispo = d;
    ZielSchreiben("2");
    return;
  }
  if (art66 != ' ' && art66 != 'p') {
    ZielSchreiben("4");
    return;
  }
  SCString s = DispoSchluessel(b);
  if (DbsSelect(a, 23, OhneUpdate ? 0 : 1, 4, s) != 0) {
    SchreibeFehlerLog("F000253", FieldText(b, 47, 11), "");
    return;
  }
  if (!OhneUpdate) {
    st = DbsSelect(a, 47, 1, 3, b, bisn);
    if (st != 0) {
      SchreibeFehlerLog("FEDI017", "047/" + TrimBlanks(STR(static_cast<double>(st))),
                        TrimBlanks(FieldText(s, 23, 11)) + "/" + TrimBlanks(FieldText(s, 23, 12)));
      return;
    }
  }
  if (const long r = FuellePositionAusTeil("K", 1, FieldText(s, 23, 8)); r != 0) {
    SchreibeFehlerLog("F448074", TrimBlanks(STR(static_cast<double>(r))), "");
    return;
  }
  OverwriteAt(Eigensatz, 220, FitLeft(FieldText(s, 23, 22), 15));
  const double n = FieldNumber(dispo, 23, 22), alt = FieldNumber(s, 23, 22);
  double d = 0;
  if (art66 == 'p') {
    d = n - alt;
    PutField(s, 23, 22, FieldText(dispo, 23, 22));
    PutField(s, 23, 26, FieldText(dispo, 23, 26));
    ZielSchreiben("3");
  } else {
    d = n;
    SCString t;
    Formatieren(n + alt, DDf(23, 22), t);
    PutField(s, 23, 22, FitRight(t, DDl(23, 22)));
    ZielSchreiben("1");
  }
  pos = b;
  dispo = s;
  const SCString offen = FieldText(dispo, 23, 23);
  SCString t;
  Formatieren(d, DDf(23, 23), t);
  PutField(dispo, 23, 23, FitRight(t, DDl(23, 23)));
  BucheBedarfsmenge(0, "K");
  PutField(dispo, 23, 23, offen);
}

void SCORDIMP::ErgaenzeAbrufnummer() {
  const long a = static_cast<long>(appl);
  if (OhneUpdate) return;
  SCString v;
  LiesPufferfeld(QuellPuffer, QuellStart, QuellLaenge, v);
  v = TrimBlanksRight(v);
  if (TrimBlanks(v).IsEmpty()) return;
  const SCString& pos = Satzpuffer(47);
  SCString r = pos;
  ULONG st = DbsSelect(a, 47, 0, 1, r);
  if (st == 32) return;
  if (st != 0 && st != 10) {
    SchreibeFehlerLog("FEDI012", "047", "SB270Select");
    return;
  }
  for (;;) {
    st = DbsFetchNext(a, 47, 0, 1, r);
    if (st == 17) return;
    if (st != 0 && st != 18) {
      SchreibeFehlerLog("FEDI012", "047", "SB270FetchNext");
      return;
    }
    const char art = FieldChar1IfDefined(r, 47, 1);
    if (FieldText(r, 47, 9) != FieldText(pos, 47, 9) || FieldText(r, 47, 10) != FieldText(pos, 47, 10) ||
        FieldText(r, 47, 11) != FieldText(pos, 47, 11) || art == CharAt(RestKopie, 1) || art == CharAt(RestKopie, 2))
      return;
    if (art != CharAt(RestKopie, 5)) continue;
    if (MidPadded(FieldTextIfDefined(r, 47, 89), 1, 7) == SCString("ABRUFNR")) break;
  }
  // The key as the text store writes it (zeros in its number fields).
  SCString satz;
  DbsFormatRecord(46, satz);
  PutField(satz, 46, 1, "IND");
  PutField(satz, 46, 5, Satzkennung);
  PutField(satz, 46, 6, FieldText(r, 47, 10));
  PutField(satz, 46, 7, FieldText(r, 47, 11));
  PutField(satz, 46, 8, FieldText(r, 47, 12));
  PutField(satz, 46, 9, FieldTextIfDefined(Satzpuffer(38), 38, 48));
  EASvcText rq;
  rq.appl = a;
  rq.lSatzart = 46;
  rq.sSchluessel = LEFT(satz, DDp(46, 11) - 1);
  rq.lOperation = 8;
  if (SvcTextOperation(rq) != 0 || rq.lStatus != 0) return;
  SCString text = rq.sText;
  if (INSTR(text, TrimBlanks(v)) > 0) return;
  text = TrimBlanksRight(text);
  while (!text.IsEmpty() && (text[LEN(text) - 1] == '\n' || text[LEN(text) - 1] == '\r')) text = LEFT(text, LEN(text) - 1);
  rq.sText = text + v;
  rq.sAttribute = MidPadded(FieldTextIfDefined(r, 47, 42), 1, 4) + MidPadded(FieldTextIfDefined(r, 47, 87), 1, 1);
  rq.lOperation = 11;
  SvcTextOperation(rq);
  if (rq.lStatus != 0 && rq.lStatus != 5) SchreibeFehlerLog("F000034", "46", "");
}
