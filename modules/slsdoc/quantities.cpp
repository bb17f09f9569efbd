// Quantity checks of a line after its ordered quantity was entered: the
// packaging unit (INI SLSDOC MNGVPE / MNGVPEFELD), the part's minimum order
// quantity (MNGMIND), the condition's minimum quantity (MNGMINDKONDEP), the
// container unit (GEBINDE-ME) and the stock limit (LBlief). All work on the
// line quantity in the stock unit (MengeAktuell) and pass a quantity of 0.
#include <cmath>

#include "frame/fields.h"
#include "runlib/ini.h"
#include "slsdoc.h"

using namespace frame::fields;

namespace {
// A mode: the value's leading number as a whole number; 0 when missing.
long Modus(const char* key) {
  SCString wert;
  if (IniQueryValue("SLSDOC", key, wert) != 0) return 0;
  return WholeNumber(TrimBlanks(wert));
}
}  // namespace

void SCSLSDOC::MengenEinstellungenLesen() {
  frame::LocalBlock blk;
  MNGVPE = Modus("MNGVPE");
  if (MNGVPE < 1 || MNGVPE > 5) MNGVPE = 0;
  MNGVPEFELD = Modus("MNGVPEFELD");
  MNGMIND = Modus("MNGMIND");
  if (MNGMIND < 1 || MNGMIND > 4) MNGMIND = 0;
  MNGMINDKONDEP = Modus("MNGMINDKONDEP");
  if (MNGMINDKONDEP < 1 || MNGMINDKONDEP > 2) MNGMINDKONDEP = 0;
  GebindeEinheit = SCString();
  GebindeGesetzt = IniQueryValue("SLSDOC", "GEBINDE-ME", GebindeEinheit) == 0;
}

double SCSLSDOC::EinheitenFaktor(const SCString& andereEinheit) {
  frame::LocalBlock blk;
  const long e = rtype::EINHEITUMR;
  SCString satz = BlankRecord(e);
  PutFieldIfDefined(satz, e, 1, UCASE(FieldTextIfDefined(TeilSatz, rtype::TEILESTAMM, 13)));
  PutFieldIfDefined(satz, e, 2, UCASE(andereEinheit));
  PutFieldIfDefined(satz, e, 3, FieldTextIfDefined(DispoSatz, rtype::DISPOSATZ, 7));
  DbStatus = static_cast<long>(DbsSelect(static_cast<long>(appl), e, 0, 1, satz));
  if (DbStatus != dbs::kOk) return 1;
  double n = FieldNumberIfDefined(satz, e, 5);
  if (n == 0) n = 1;
  const double f = FieldNumberIfDefined(satz, e, 4) / n;
  return f == 0 ? 1 : f;
}

long SCSLSDOC::MindestmengeVergleichen() {
  frame::LocalBlock blk;
  double minimum = FieldNumberIfDefined(Teil28Satz, rtype::TEILEVERKAUF, 34);
  if (minimum == 0) return 1;
  minimum *= EinheitenFaktor(FieldTextIfDefined(Teil28Satz, rtype::TEILEVERKAUF, 2));
  return MengeAktuell >= minimum ? 1 : 0;
}

long SCSLSDOC::MindestmengePruefen() {
  frame::LocalBlock blk;
  if (PositionVorhanden || MengeAktuell == 0 || MNGMIND == 0) return 1;
  if (MindestmengeVergleichen() == 1) return 1;
  ParameterSetzen(Interaktion.sPar1, LTRIM(FieldTextIfDefined(Teil28Satz, rtype::TEILEVERKAUF, 34)) + " " +
                                         FieldTextIfDefined(Teil28Satz, rtype::TEILEVERKAUF, 2));
  if (MNGMIND == 1) {
    Interaktion.sMeldung = "M435047";
    MeldungSammelnOderZeigen();
    return 1;
  }
  if (MNGMIND == 4) {
    Interaktion.sMeldung = "F435099";
    MeldungSammelnOderZeigen();
    return 0;
  }
  Interaktion.sMeldung = "Q435026";
  Interaktion.appl = static_cast<long>(appl);
  Interaktion.Modus(0) = MNGMIND == 2 ? 1 : 2;
  Interaktion.Modus(1) = MNGMIND == 2 ? 2 : 1;
  Interaktion.Modus(2) = 0;
  SvcMessageBox(Interaktion, 0, nullptr);
  return Interaktion.lAntwort == 1 ? 1 : 0;
}

long SCSLSDOC::MindestmengeKonditionPruefen() {
  frame::LocalBlock blk;
  const long k = rtype::VKKONDITION;
  if (!DDFeldDefiniert(k, 120) || PositionVorhanden || MengeAktuell == 0 || MNGMINDKONDEP == 0) return 1;
  if (FieldTextIfDefined(TeilSatz, rtype::TEILESTAMM, 3) != FieldTextIfDefined(KondSatz, k, 6)) return 1;
  const double minimum = FieldNumberIfDefined(KondSatz, k, 120);
  if (minimum == 0 || minimum <= MengeAktuell) return 1;
  ParameterSetzen(Interaktion.sPar1, TrimBlanks(FieldTextIfDefined(KondSatz, k, 120)));
  ParameterSetzen(Interaktion.sPar2, RTRIM(FieldTextIfDefined(TeilSatz, rtype::TEILESTAMM, 13)));
  Interaktion.sMeldung = "M435059";
  MeldungSammelnOderZeigen();
  return MNGMINDKONDEP == 1 ? 1 : 0;
}

long SCSLSDOC::VerpackungseinheitPruefen() {
  frame::LocalBlock blk;
  const long a = static_cast<long>(appl);
  const long d = rtype::DISPOSATZ, t = rtype::TEILESTAMM, v = rtype::TEILEVERKAUF;
  if (PositionVorhanden || MengeAktuell == 0) return 1;
  if (MNGVPE == 0 || MNGVPEFELD <= 0 || !DDFeldDefiniert(t, MNGVPEFELD)) return 0;
  const double vpe = FieldNumberIfDefined(TeilSatz, t, MNGVPEFELD);
  if (vpe <= 0) return 0;
  const double faktor = EinheitenFaktor(FieldTextIfDefined(Teil28Satz, v, 2));
  // The quantity in the sales unit, with the decimals of dispo field 22.
  auto format22 = [&](double wert, SCString& text) {
    FormatAnfrage.appl = a;
    FormatAnfrage.lModus = 1;
    FormatAnfrage.dWert = wert;
    FormatAnfrage.sFormat = DDf(d, 22);
    if (SvcFormatValue(FormatAnfrage) != 0 || FormatAnfrage.lFehler != 0) return false;
    text = RIGHT(FitRight(TrimBlanks(FormatAnfrage.sErgebnis), DDl(d, 22)), DDl(d, 22));
    return true;
  };
  SCString text;
  double q = MengeAktuell / faktor;
  if (format22(q, text)) q = Number(TrimBlanks(text));
  const double n = q / vpe;
  const double ganz = std::floor(n + 1e-9);
  if (std::fabs(n - ganz) < 1e-9) return 1;
  double f34 = FieldNumberIfDefined(DispoSatz, d, 34);
  if (f34 == 0) f34 = 1;
  SCString gerundet;
  if (!format22((ganz + 1) * vpe * faktor / f34, gerundet)) return 1;
  ParameterSetzen(Interaktion.sPar1, TrimBlanks(FieldTextIfDefined(TeilSatz, t, MNGVPEFELD)) + " " +
                                         RTRIM(FieldTextIfDefined(Teil28Satz, v, 2)));
  ParameterSetzen(Interaktion.sPar2, TrimBlanks(gerundet) + " " + RTRIM(FieldTextIfDefined(DispoSatz, d, 33)));
  const bool unterEins = ganz < 1;
  if (MNGVPE == 1) {
    Interaktion.sMeldung = unterEins ? "M435064" : "M435065";
    MeldungSammelnOderZeigen();
    return 1;
  }
  if (MNGVPE == 5) {
    Interaktion.sMeldung = unterEins ? "F435123" : "F435124";
    MeldungSammelnOderZeigen();
    return 4;
  }
  static const long kAntworten[3][3] = {{1, 2, 101}, {2, 1, 101}, {101, 2, 1}};
  Interaktion.sMeldung = unterEins ? "Q435037" : "Q435038";
  Interaktion.appl = a;
  for (long i = 0; i < 3; ++i) Interaktion.Modus(i) = kAntworten[MNGVPE - 2][i];
  Interaktion.Modus(3) = 0;
  SvcMessageBox(Interaktion, 0, nullptr);
  if (Interaktion.lAntwort == 101) return 1;
  if (Interaktion.lAntwort == 2) return 3;
  PutFieldIfDefined(DispoSatz, d, 22, gerundet);
  MengeAktuell = FieldNumberIfDefined(DispoSatz, d, 22) * f34;
  return 2;
}

void SCSLSDOC::GebindeMengePruefen() {
  frame::LocalBlock blk;
  if (MID(Belegart, 1, 1) == GutschriftKennung || !GebindeGesetzt) return;
  if (UCASE(FieldTextIfDefined(DispoSatz, rtype::DISPOSATZ, 33)) != UCASE(FieldTextIfDefined(TeilSatz, rtype::TEILESTAMM, 13)))
    return;
  const double faktor = EinheitenFaktor(UCASE(TrimBlanks(GebindeEinheit)));
  if (DbStatus != dbs::kOk) return;
  const double c = MengeAktuell / faktor;
  if (std::fabs(c - std::round(c)) < 1e-9) return;
  ParameterSetzen(Interaktion.sPar1, TrimBlanks(STR(faktor)));
  ParameterSetzen(Interaktion.sPar2, UCASE(TrimBlanks(GebindeEinheit)));
  Interaktion.sMeldung = "M435063";
  MeldungZeigen();
}

// The checks of an entered quantity in their order; the exit to take when
// the user has to return to the quantity, 0 when the entry passes.
long SCSLSDOC::MengenPruefungen() {
  frame::LocalBlock blk;
  double f34 = FieldNumberIfDefined(DispoSatz, rtype::DISPOSATZ, 34);
  if (f34 == 0) f34 = 1;
  MengeAktuell = FieldNumberIfDefined(DispoSatz, rtype::DISPOSATZ, 22) * f34;
  if (!TeilGelesen) return 0;
  const long vpe = VerpackungseinheitPruefen();
  if (vpe >= 2) return 1;
  if (MindestmengePruefen() == 0) return 1;
  GebindeMengePruefen();
  return 0;
}
