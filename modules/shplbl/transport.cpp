// Transport labels of SHPLBL (kind 6, form PGM185): the delivery contract of
// the position (shared search of common/contract with SHPLBL's own key),
// the own address of parameter record "PG157", the shipping units of a
// goods-issue line (record type 173) with the check of a further goods-issue
// line, and the ISO/IEC 15434 barcode data (format "06") of one unit.
#include <cmath>

#include "contract/contract.h"
#include "frame/fields.h"
#include "runlib/fmt.h"
#include "shplbl.h"

using namespace frame::fields;

namespace {
constexpr char RS = 30, GS = 29, EOT = 4;
}  // namespace

// The contract of the position into `vertrag`; Status 0 found, 1 not (the
// buffer keeps what it held).
long SCSHPLBL::sucheVertrag(SCString& vertrag, SCString position, SCString kopf) {
  const SCString alt = vertrag;
  vertrag = BlankRecord(143);
  PutField(vertrag, 143, 1, FieldText(position, 47, 14));
  PutField(vertrag, 143, 2, FieldTextIfDefined(kopf, 38, 162));
  PutField(vertrag, 143, 3, FieldTextIfDefined(kopf, 38, 163));
  PutField(vertrag, 143, 4, FieldText(position, 47, 13));
  Status = sucheVertragSatz(kopf, position, vertrag);
  if (Status == 1) vertrag = alt;
  return 1;
}

long SCSHPLBL::sucheVertragSatz(SCString kopf, SCString position, SCString& vertrag) {
  contract::VertragsSchluessel s{FieldText(position, 47, 14), FieldTextIfDefined(kopf, 38, 162),
                                 FieldTextIfDefined(kopf, 38, 163), FieldText(position, 47, 13)};
  contract::SuchVariante v;
  v.kennung = "SHPLBL";
  v.sperre = 0;
  return contract::vertragLesen(static_cast<long>(appl), kopf, position, vertrag, s, v) == 0 ? 0 : 1;
}

// The own address of "PG157" into `anschrift`; 0 when the parameter record
// is missing.
long SCSHPLBL::leseEigeneAnschrift(SCString& anschrift, SCString, SCString) {
  SCString par = FitLeft("PG157", 128);
  if (DbsSelect(static_cast<long>(appl), 1, 0, 1, par) != dbs::kOk || MidPadded(par, 1, 8) != FitLeft("PG157", 8))
    return 0;
  if (!modutil::DDFeldDefiniert(153, 3)) return 1;
  const SCString schluessel = MidPadded(par, 65, DDl(153, 3));
  auto fehlt = [&]() {
    PutField(anschrift, 153, 1, SCString());
    PutField(anschrift, 153, 4, "Eigene Anschrift fehlt!");
  };
  if (schluessel == SCString(5, ' ')) {
    fehlt();
    return 1;
  }
  anschrift = BlankRecord(153);
  PutField(anschrift, 153, 3, schluessel);
  if (DbsSelect(static_cast<long>(appl), 153, 0, 1, anschrift) != dbs::kOk) fehlt();
  return 1;
}

// The first (mode 0) or next (mode 1) shipping unit of the goods-issue
// line; 1 when a unit is ready in Einheitkopie / Einheitnummer.
long SCSHPLBL::naechsteVersandeinheit(SCString& einheit, SCString wa, SCString& satz, SCString& kopie,
                                      SCString& nummer, long modus) {
  const long a = static_cast<long>(appl);
  nummer = SCString(128, ' ');
  const SCString wa41 = FieldText(wa, 22, 41);
  const SCString gruppe = FieldText(satz, 173, 8);
  ULONG st;
  if (modus == 0) {
    satz = BlankRecord(173);
    PutFieldRightIfDefined(satz, 173, 1, TrimBlanks(FieldText(wa, 22, 41)));
    PutFieldRightIfDefined(satz, 173, 2, TrimBlanks(FieldText(wa, 22, 19)));
    PutFieldRightIfDefined(satz, 173, 3, TrimBlanks(FieldText(wa, 22, 20)));
    PutFieldRightIfDefined(satz, 173, 4, TrimBlanks(FieldText(wa, 22, 39)));
    st = DbsSelect(a, 173, 0, 1, satz);
    if (st == dbs::kNotFound) return 0;
    if (st != dbs::kOk && st != dbs::kNextDelivered) {
      sysFehler(st);
      return 0;
    }
    einheit = satz;
  } else {
    st = DbsFetchNext(a, 173, 0, 1, satz);
    if (st == dbs::kEndOfIndex || st == dbs::kOutsideRange) return 0;
    // A read error is no unit: no label may carry the previous unit's data.
    if (st != dbs::kOk) {
      sysFehler(st);
      return 0;
    }
  }
  if (FieldText(satz, 173, 1) != FitRight(TrimBlanks(wa41), DDl(173, 1)) &&
      TrimBlanks(FieldText(satz, 173, 1)) != TrimBlanks(wa41))
    return 0;
  if (TrimBlanks(FieldText(satz, 173, 15)) == "LFD" && modus == 1) return 0;
  kopie = FitLeft(satz, 128 > satz.GetLength() ? 128 : satz.GetLength());
  OverwriteAt(nummer, 9, SCString(9, ' '));
  OverwriteAt(nummer, 9, FieldText(satz, 173, 9));
  if (modus == 1 && FieldText(satz, 173, 8) == gruppe) return 1;
  if (modus == 1) {
    // A new group: the goods-issue line after this one, read into the copy;
    // the walk's position on index 8 is restored afterwards.
    SCString naechste = wa;
    st = DbsSelect(a, 22, 0, 8, naechste);
    if (st == dbs::kOk || st == dbs::kNextDelivered) st = DbsFetchNext(a, 22, 0, 8, naechste);
    SCString walk = waSatz;
    DbsSelect(a, 22, 0, 8, walk);
    if (st != dbs::kOk && st != dbs::kOutsideRange) return 0;
    if (pruefeWarenausgang() == 0) return 0;
  }
  return 1;
}

// The goods-issue line of the buffer against the selection, with the reads
// a transport label needs; 1 when it passes.
long SCSHPLBL::pruefeWarenausgang() {
  const long a = static_cast<long>(appl);
  auto f = [&](long feld) { return FieldText(waSatz, 22, feld); };
  auto aus = [&](const SCString& w, long von, long bis, long l) {
    const SCString t = MidPadded(w, 1, l);
    return t.str() < mp(von, l).str() || t.str() > mp(bis, l).str();
  };
  if (f(18) == FitLeft("d", DDl(22, 18))) return 0;
  if (f(7) != SCString(1, bukennz1) + SCString(1, bukennz11)) return 0;
  if (aus(f(41), 411, 422, DDl(22, 41)) || aus(f(19), 460, 467, belegLaenge())) return 0;
  if (!IsBlank(f(1))) return 0;
  if (aus(f(2), 200, 208, DDl(22, 2)) || aus(f(10), 433, 444, DDl(22, 10)) || aus(f(16), 64, 72, DDl(22, 16)))
    return 0;
  const long option = WholeNumber(mp(4, 1));
  if (option == 0 && TrimBlanks(f(40)) == "1") return 0;
  if (option == 1 && TrimBlanks(f(40)) != "1") return 0;
  kopfSatz = BlankRecord(38);
  if (IsBlank(f(19))) return 0;
  PutFieldRightIfDefined(kopfSatz, 38, 1, TrimBlanks(f(19)));
  ULONG st = DbsSelect(a, 38, 0, 1, kopfSatz);
  if (st != dbs::kOk && st != dbs::kNextDelivered) return 0;
  if (aus(FieldText(kundenSatz, 41, 8), 216, 217, kundenartLaenge())) return 0;
  posSatz = BlankRecord(47);
  PutField(posSatz, 47, 9, SCString(1, bukennz11));
  PutField(posSatz, 47, 1, SCString(1, rest1));
  PutField(posSatz, 47, 10, FieldText(kopfSatz, 38, 1));
  if (IsBlank(FieldText(kopfSatz, 38, 1)) || IsBlank(f(20)) || IsBlank(f(39))) {
    dispoSatz = BlankRecord(23);
    PutField(dispoSatz, 23, 7, f(5));
    PutField(dispoSatz, 23, 17, f(16));
    return 0;
  }
  PutField(posSatz, 47, 11, f(20));
  PutField(posSatz, 47, 12, f(39));
  st = DbsSelect(a, 47, 0, 3, posSatz);
  if (st != dbs::kOk && st != dbs::kNextDelivered) return 0;
  DispoLesen();
  if (Meldungsantwort < 0) return 0;
  KundenteilLesen();
  TeilLesen();
  sucheVertrag(vertragSatz, posSatz, kopfSatz);
  return leseEigeneAnschrift(eigenAnschrift, posSatz, kopfSatz);
}

// The ISO/IEC 15434 data string of the current unit into Barcodedaten, and
// the numbers and dates of the label at 1521-1584 of the mask buffer.
void SCSHPLBL::bildeBarcodedaten(SCString& maske, SCString kopf, SCString position, SCString kunde, SCString vertrag,
                                 SCString kopf2, SCString& einheit, SCString& bereich, SCString& nummer,
                                 SCString kundenteil, SCString& daten) {
  bereich = MidPadded(einheit, DDp(173, 16), 654);
  OverwriteAt(maske, 1521, SCString(4, ' '));
  OverwriteAt(maske, 1521, WholeNumberText(std::trunc(Number(MidPadded(bereich, 323, 4)))));
  OverwriteAt(maske, 1525, SCString(4, ' '));
  OverwriteAt(maske, 1525, WholeNumberText(std::trunc(Number(MidPadded(bereich, 319, 4)))));
  SCString d1, d2;
  FmtFormatText(FieldTextIfDefined(kopf, 38, 167), d1, "dJJJJ-MM-TT");
  FmtFormatText(FieldTextIfDefined(position, 47, 34), d2, "dJJJJ-MM-TT");
  OverwriteAt(maske, 1565, FitLeft(d1, 10));
  OverwriteAt(maske, 1575, FitLeft(d2, 10));
  auto t = [](const SCString& s) { return TrimBlanks(s).str(); };
  const std::string k58 = t(FieldTextIfDefined(kunde, 41, 58));
  for (char& c : nummer.str())
    if (c == ' ') c = '0';
  std::string s;
  auto el = [&](const std::string& e) { s += e + GS; };
  s += "[)>";
  s += RS;
  el("06");
  el("12PGTL3");
  el("9K01");
  el("3L" + k58);
  el("4LDE");
  el("8V" + t(FieldText(vertrag, 143, 2)));
  el("2L" + t(FieldTextIfDefined(kopf, 38, 163)));
  el("20L" + t(FieldTextIfDefined(position, 47, 109)));
  el("V" + k58);
  el("V" + t(FieldText(kopf2, 38, 20)));
  el("8D" + FieldTextIfDefined(kopf, 38, 167).str() + FieldTextIfDefined(kopf, 38, 168).str() + "2");
  el("Q" + t(FieldText(einheit, 173, 11)));
  el("3QPC");
  el("2Q" + MidPadded(bereich, 319, 4).str());
  el("P" + t(FieldText(kundenteil, 83, 4)));
  el("5JUN" + k58 + MidPadded(nummer, 9, 9).str());
  s += "BPKG";
  s += RS;
  s += EOT;
  s += std::string(500, ' ');
  for (char& c : s)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  daten = SCString(s);
}
