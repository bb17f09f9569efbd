// Price rounding of a line: after a condition has put its discount into the
// line's dispo record, the discount is folded into the line's price and the
// net price is rounded by the rule the condition names (condition field 98,
// INI section "ROUNDING", key "RD-" + that key). The rule reads
// "text, mode, limit, step, ..., MAX, step": mode 0 none, 1 up, 2 down,
// 3 commercial; the step of the first limit above the net price applies,
// the step after "MAX" above the last limit. The price before and the
// discount before can be kept in position fields named by "VORNETTOPREIS"
// and "VORNETTORABATT" of section "SLSDOC". Nothing is stored here; the
// callers store the line. A faulty rule shows F435078 and changes nothing.
#include <cmath>

#include "frame/fields.h"
#include "runlib/ini.h"
#include "slsdoc.h"

using namespace frame::fields;

namespace {
constexpr long K = rtype::VKKONDITION;

// The number of a position field named in the SLSDOC section (0: none).
long RundungsZielfeld(const char* schluessel) {
  SCString wert;
  if (IniQueryValue("SLSDOC", schluessel, wert) != 0) return 0;
  const long feld = WholeNumber(TrimBlanks(wert));
  return feld > 0 && DDFeldDefiniert(rtype::POSITION, feld) ? feld : 0;
}
}  // namespace

void SCSLSDOC::PreisRundungAnwenden() {
  frame::LocalBlock blk;
  const long a = static_cast<long>(appl);
  const long p = rtype::POSITION, d = rtype::DISPOSATZ;
  const double rabatt = FieldNumberIfDefined(DispoSatz, d, 39);
  if (rabatt == 0) return;
  if (!DDFeldDefiniert(K, 98)) return;
  const SCString feld98 = FieldTextIfDefined(KondSatz, K, 98);
  if (IsBlank(feld98)) return;
  const SCString schluessel = TrimBlanksRight(feld98);
  auto fehler = [&]() {
    ParameterSetzen(Interaktion.sPar1, schluessel);
    Interaktion.sMeldung = "F435078";
    MeldungZeigen();
  };

  SCString regel;
  if (IniQueryValue("ROUNDING", ("RD-" + schluessel).c_str(), regel) != 0 || IsBlank(regel)) return fehler();
  const SCString liste = "(" + regel + ")";
  long lp = 0;
  auto naechstes = [&]() {
    if (lp >= LEN(liste)) return SCString();
    return TrimBlanks(liste.XprArgument(lp));
  };
  naechstes();  // the first element is a free text
  const long modus = static_cast<long>(std::trunc(VAL(naechstes())));
  if (modus < 0 || modus > 3) return fehler();

  const double preis = FieldNumberIfDefined(PosSatz, p, 23);
  double netto = preis - rabatt * preis / 100;
  if (netto < 0) netto = 0;

  // Limits and steps: at most nine pairs, then "MAX" and its step.
  double schritt = -1, vorige = 0;
  SCString e;
  long paare = 0;
  for (;;) {
    e = naechstes();
    if (e.IsEmpty() || UCASE(e) == SCString("MAX")) break;
    if (paare == 9) return fehler();
    const double grenze = VAL(e);
    if (grenze == 0 || (paare > 0 && grenze <= vorige)) return fehler();
    vorige = grenze;
    e = naechstes();
    if (e.IsEmpty()) return fehler();
    const double stufe = VAL(e);
    if (stufe < 0) return fehler();
    if (schritt < 0 && grenze > netto) schritt = stufe;
    ++paare;
  }
  if (UCASE(e) != SCString("MAX")) return fehler();
  e = naechstes();
  if (e.IsEmpty() || VAL(e) < 0) return fehler();
  if (schritt < 0) schritt = VAL(e);

  if (schritt != 0) {
    // Whole units of the price field's last decimal place; every
    // intermediate is fixed to eight decimals.
    const SCString format = DDf(p, 23);
    const long punkt = INSTR(format, ".");
    const long stellen = punkt > 0 ? static_cast<long>(std::trunc(VAL(MID(format, punkt + 1, 5)))) : 0;
    auto normal = [&](double wert, double& aus) {
      FormatAnfrage.appl = a;
      FormatAnfrage.dWert = wert;
      FormatAnfrage.sFormat = "N12.8";
      FormatAnfrage.lModus = 1;
      if (SvcFormatValue(FormatAnfrage) != 0 || FormatAnfrage.lFehler != 0) return false;
      aus = VAL(RIGHT(FormatAnfrage.sErgebnis, 22));
      return true;
    };
    FormatAnfrage.appl = a;
    FormatAnfrage.dWert = schritt;
    FormatAnfrage.sFormat = format;
    FormatAnfrage.lModus = 0;
    if (SvcFormatValue(FormatAnfrage) != 0 || FormatAnfrage.lFehler != 0) return fehler();
    const double u0 = VAL(RIGHT(FormatAnfrage.sErgebnis, DDl(p, 23)));
    const double zehn = std::pow(10.0, static_cast<double>(stellen));
    double P = 0, U = 0, Q = 0, C = 0;
    // A step finer than the field's last decimal place has no whole units.
    if (!normal(netto * zehn, P) || !normal(u0 * zehn, U) || U == 0 || !normal(P / U, Q) ||
        !normal(std::trunc(Q), C) || !normal(C * U, C))
      return fehler();
    if (C != P) {
      if (modus == 1) P = C + U;
      else if (modus == 2) P = C;
      else if (modus == 3) P = (P - C < U / 2) ? C : C + U;
      netto = P / zehn;
    }
  }

  if (const long f = RundungsZielfeld("VORNETTOPREIS"))
    PutFieldIfDefined(PosSatz, p, f, MidPadded(FieldTextIfDefined(PosSatz, p, 23), 1, DDl(p, f)));
  if (const long f = RundungsZielfeld("VORNETTORABATT"))
    PutFieldIfDefined(PosSatz, p, f, MidPadded(FieldTextIfDefined(DispoSatz, d, 39), 1, DDl(p, f)));
  auto schreiben = [&](SCString& satz, long rt, long feld, double wert) {
    FormatAnfrage.appl = a;
    FormatAnfrage.dWert = wert;
    FormatAnfrage.sFormat = DDf(rt, feld);
    FormatAnfrage.lModus = 0;
    SvcFormatValue(FormatAnfrage);
    PutFieldIfDefined(satz, rt, feld, FitRight(RIGHT(FormatAnfrage.sErgebnis, DDl(rt, feld)), DDl(rt, feld)));
  };
  schreiben(PosSatz, p, 23, netto);
  schreiben(DispoSatz, d, 39, 0);
}
