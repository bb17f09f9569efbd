// The list "PGM108_1_LBOX" of the price-scale overview: a header and an
// underline from parameter record "P447", then one line per scale of the
// customer's price condition for the part (net price after discount and
// surcharges, gross price, discount, four surcharge columns) followed by the
// texts of the condition's surcharges, or one line with the part's base
// price when the customer has no condition. Every line is kept as well
// (at most 999) so that the list can be filled again without reading.
// The scales are read through the condition index, one record after the
// other, the surcharge texts through the text index.
#include <string>

#include "euro/euro.h"
#include "frame/fields.h"
#include "runlib/gui.h"
#include "runlib/ini.h"
#include "slsdoc.h"

using namespace frame::fields;

namespace {
constexpr long K = rtype::VKKONDITION;
constexpr long T = rtype::TEILESTAMM;
constexpr long V = rtype::TEILEVERKAUF;
constexpr const char* kStaffelListe = "PGM108_1_LBOX";

// Replaces every `von` by `nach` from the left until none is left or one
// stands at the line's first character.
void Ersetzen(SCString& zeile, const std::string& von, const std::string& nach) {
  std::string text = zeile.str();
  for (;;) {
    const size_t i = text.find(von);
    if (i == std::string::npos || i == 0) break;
    text.replace(i, von.size(), nach);
  }
  zeile = text.c_str();
}
}  // namespace

void SCSLSDOC::StaffelZeileListen(const SCString& zeile) {
  GuiScrollAddItem(static_cast<long>(appl), kStaffelListe, zeile.c_str(), -1);
  if (StaffelZeilen.size() < 999) StaffelZeilen.push_back(MidPadded(zeile, 1, 120));
}

bool SCSLSDOC::StaffelPreiseinheitErmitteln() {
  frame::LocalBlock blk;
  const long a = static_cast<long>(appl);
  auto schreiben = [&]() {
    FormatAnfrage.appl = a;
    FormatAnfrage.lModus = 0;
    FormatAnfrage.dWert = StaffelPreiseinheit;
    FormatAnfrage.sFormat = DDf(T, 23);
    if (SvcFormatValue(FormatAnfrage) == 0 && FormatAnfrage.lFehler == 0)
      OverwriteAt(StaffelPuffer, 476, FitRight(TrimBlanks(FormatAnfrage.sErgebnis), DDl(T, 23)));
  };
  StaffelPreiseinheit = FieldNumberIfDefined(StaffelTeil, T, 23);
  schreiben();
  SCString umrechnung = BlankRecord(rtype::EINHEITUMR);
  const SCString von = UCASE(FieldTextIfDefined(StaffelTeil, T, 13)), nach = UCASE(FieldTextIfDefined(StaffelTeil28, V, 2));
  if (TrimBlanks(von) == TrimBlanks(nach)) return true;
  PutFieldIfDefined(umrechnung, rtype::EINHEITUMR, 1, von);
  PutFieldIfDefined(umrechnung, rtype::EINHEITUMR, 2, nach);
  PutFieldIfDefined(umrechnung, rtype::EINHEITUMR, 3, FieldTextIfDefined(StaffelTeil, T, 3));
  ULONG isn = 0;
  if (DbsSelect(a, rtype::EINHEITUMR, 0, 1, umrechnung, isn) != dbs::kOk) {
    ParameterSetzen(Interaktion.sPar1, TrimBlanks(FieldTextIfDefined(StaffelTeil, T, 3)));
    ParameterSetzen(Interaktion.sPar2, TrimBlanks(nach));
    Interaktion.sMeldung = "F000244";
    MeldungZeigen();
    return false;
  }
  StaffelPreiseinheit = FieldNumberIfDefined(umrechnung, rtype::EINHEITUMR, 8);
  if (StaffelPreiseinheit == 0) StaffelPreiseinheit = 1;
  schreiben();
  return true;
}

void SCSLSDOC::PreisStaffelListeAufbauen() {
  frame::LocalBlock blk;
  const long a = static_cast<long>(appl);
  GuiScrollDeleteAllItems(a, kStaffelListe);
  StaffelZeilen.clear();
  auto dezimal = [&](SCString& zeile) {
    if (StaffelDezimal != ".") Ersetzen(zeile, ".", StaffelDezimal.str());
  };
  auto format = [&](double wert, const SCString& fmt, SCString& text) {
    FormatAnfrage.appl = a;
    FormatAnfrage.lModus = 0;
    FormatAnfrage.dWert = wert;
    FormatAnfrage.sFormat = fmt;
    if (SvcFormatValue(FormatAnfrage) != 0 || FormatAnfrage.lFehler != 0) return false;
    text = TrimBlanks(FormatAnfrage.sErgebnis);
    return true;
  };
  auto runden = [&](double wert) {
    SCString text;
    return format(wert, DDf(T, 22), text) ? VAL(text) : wert;
  };

  const SCString kopf = MID(StaffelParameter, 12, LEN(StaffelParameter) - 11);
  StaffelZeileListen(TrimBlanksRight(kopf));
  StaffelZeileListen(SCString(LEN(kopf), '-'));

  SCString kond;
  long keine = 1;
  const SCString kunde = MidPadded(StaffelPuffer, 26, DDl(rtype::KUNDE, 3));
  if (!IsBlank(kunde)) keine = StaffelKonditionSuchen(kond, StaffelKunde, StaffelTeil, StaffelTeil28);
  StaffelAnzeige = BlankRecord(K);
  StaffelPreiseinheitErmitteln();
  const SCString je = MID(StaffelParameter, 9, 3);

  // The part's base price, under COVKNEU its new price from its date on.
  SCString basis = FieldTextIfDefined(StaffelTeil28, V, 3);
  SCString covkneu;
  IniQueryValue("SLSDOC", "COVKNEU", covkneu);
  if (UCASE(TrimBlanks(covkneu)) == "Y" && DDFeldDefiniert(V, 55) &&
      !(MID(FieldTextIfDefined(StaffelTeil28, V, 55), 3, 6) > MidPadded(StaffelPuffer, 36, 6)) &&
      FieldNumberIfDefined(StaffelTeil28, V, 54) > 0)
    basis = FieldTextIfDefined(StaffelTeil28, V, 54);
  const SCString verkaufseinheit = FieldTextIfDefined(StaffelTeil28, V, 2);

  if (keine != 0) {
    SCString zeile = SPACE(19) + basis + " " + MID(RestKennungen, 33, 3) + " " + je + STR(StaffelPreiseinheit) + " " +
                     verkaufseinheit;
    dezimal(zeile);
    StaffelZeileListen(zeile);
    return;
  }

  // The base price in the condition's currency.
  SCString preiseinheitText;
  if (format(StaffelPreiseinheit, DDf(T, 23), preiseinheitText)) preiseinheitText = FitRight(preiseinheitText, DDl(K, 15));
  const SCString waehrung = FieldTextIfDefined(kond, K, 19);
  if (MID(RestKennungen, 33, 3) != MidPadded(waehrung, 1, 3)) {
    SCString w = BlankRecord(rtype::WAEHRUNG);
    PutFieldIfDefined(w, rtype::WAEHRUNG, 1, waehrung);
    ULONG isn = 0;
    if (DbsSelect(a, rtype::WAEHRUNG, 0, 1, w, isn) == dbs::kOk) {
      const double kurs = FieldNumberIfDefined(w, rtype::WAEHRUNG, 4);
      double umgerechnet = 0;
      SCString text;
      if (kurs != 0) {
        EUR_Waeh(a, Lwkz, waehrung, kurs, VAL(basis), 1, umgerechnet);
        if (format(umgerechnet, DDf(T, 22), text)) basis = FitRight(text, DDl(K, 13));
      }
    }
  }
  StaffelAnzeige = kond;
  const SCString erste = kond;
  const long l41 = DDl(K, 41);
  // The index stands on the condition found; its scales follow it.
  ULONG isn = 0;
  {
    SCString satz = erste;
    if (DbsSelect(a, K, 0, 1, satz, isn) != dbs::kOk) isn = 0;
  }
  for (;;) {
    // Inside its validity window the condition's replacing values count.
    const double von = FieldNumberIfDefined(kond, K, 20), bis = FieldNumberIfDefined(kond, K, 22);
    const double datum = VAL(MidPadded(StaffelPuffer, 34, 8));
    if ((von != 0 || bis != 99999999) && datum >= von && datum <= bis) {
      const long paare[][2] = {{13, 24}, {14, 25}, {96, 97}, {33, 34}};
      for (const auto& pr : paare) PutFieldIfDefined(kond, K, pr[0], FieldTextIfDefined(kond, K, pr[1]));
      for (long f = 40; f <= 67; ++f) PutFieldIfDefined(kond, K, f, FieldTextIfDefined(kond, K, f + 28));
    }
    const SCString typ = FieldTextIfDefined(kond, K, 8);
    if (typ == "3" || FieldNumberIfDefined(kond, K, 13) == 0) {
      PutFieldIfDefined(kond, K, 13, basis);
      PutFieldIfDefined(kond, K, 15, preiseinheitText);
      PutFieldIfDefined(kond, K, 17, verkaufseinheit);
    }
    // Net price, then the four surcharges on it.
    const double brutto = FieldNumberIfDefined(kond, K, 13);
    const double netto = runden(brutto - brutto / 100 * FieldNumberIfDefined(kond, K, 14));
    double laufend = netto;
    SCString spalten;
    for (long t = 1; t <= 4; ++t) {
      SCString spalte = SPACE(l41);
      double wert = 0;
      const double betrag = VAL(MidPadded(kond, DDp(K, 7 * t + 34), l41));
      if (betrag != 0) {
        spalte = MidPadded(kond, DDp(K, 7 * t + 34), l41);
        wert = betrag;
      } else {
        const SCString prozentText = MidPadded(kond, DDp(K, 7 * t + 33), DDl(K, 40));
        const double prozent = VAL(prozentText);
        if (prozent != 0) {
          const double basiswert = VAL(MidPadded(kond, DDp(K, 7 * t + 36), DDl(K, 40))) == 1 ? laufend : netto;
          wert = runden(basiswert / 100 * prozent);
          const long luecke = l41 - DDl(K, 40) - 1;
          spalte = (luecke > 0 ? SPACE(luecke) : SCString()) + prozentText + "%";
        }
      }
      laufend += wert;
      spalten += spalte;
    }
    SCString nettoText;
    if (format(laufend, DDf(T, 22), nettoText)) nettoText = FitRight(nettoText, DDl(K, 13));

    // The scale quantity: characters 2-16 of field 9 where the dictionary
    // has it, else the scale quantity of field 10.
    SCString zeile = (DDFeldDefiniert(K, 9) ? TrimBlanksRight(MID(FieldTextIfDefined(kond, K, 9), 2, 15))
                                            : TrimBlanks(FieldTextIfDefined(kond, K, 10))) +
                     " ";
    zeile += typ == "3" ? FieldTextIfDefined(kond, K, 19) : typ == "5" ? FieldTextIfDefined(kond, K, 35)
                                                                      : FieldTextIfDefined(kond, K, 17);
    if (LEN(zeile) < 19) zeile += SPACE(19 - LEN(zeile));
    zeile += nettoText + " " + FieldTextIfDefined(kond, K, 19) + " " + TrimBlanksRight(je) + " ";
    const SCString einheit = LTRIM(FieldTextIfDefined(kond, K, 15));
    zeile += einheit + " " + FieldTextIfDefined(kond, K, 17);
    const long fuell = DDl(K, 15) - LEN(einheit) - 1;
    if (fuell > 0) zeile += SPACE(fuell);
    zeile += FieldTextIfDefined(kond, K, 13) + " " + FieldTextIfDefined(kond, K, 14) + "%" + spalten;
    Ersetzen(zeile, "- ", " -");
    dezimal(zeile);
    StaffelZeileListen(zeile);

    // The next scale of the same condition key; marked records are passed.
    bool weiter = false;
    for (;;) {
      SCString naechster = kond;
      const ULONG st = DbsFetchNext(a, K, 0, 1, naechster, isn);
      if (st == dbs::kEndOfIndex || st == dbs::kNotFound) break;
      if (st != dbs::kOk && st != dbs::kOutsideRange) {
        SysFehlerAnfrage.appl = a;
        SysFehlerAnfrage.lFehler = static_cast<long>(st);
        SvcSysError(SysFehlerAnfrage);
        return;
      }
      bool gleich = true;
      for (long f = 3; f <= 7; ++f)
        if (FieldTextIfDefined(naechster, K, f) != FieldTextIfDefined(StaffelAnzeige, K, f)) gleich = false;
      if (!gleich) break;
      kond = naechster;
      if (!IsBlank(FieldTextIfDefined(kond, K, 1))) continue;
      weiter = true;
      break;
    }
    if (!weiter) break;
  }

  // The texts of the surcharges named by the condition as found.
  const long tx = rtype::TEXTE;
  const long l42 = DDl(K, 42);
  const SCString textKunde = FieldTextIfDefined(StaffelKunde, rtype::KUNDE, 36);
  for (long t = 1; t <= 4; ++t) {
    const SCString code = MidPadded(erste, DDp(K, 7 * t + 35), l42);
    // No code: blank, or 0 where the dictionary keeps the code as a number.
    if (IsBlank(code) || (MID(DDf(K, 42), 1, 1) == "N" && VAL(code) == 0)) continue;
    SCString zeile = code + " ";
    SCString text = BlankRecord(tx);
    PutFieldIfDefined(text, tx, 1, "ZUS");
    PutFieldIfDefined(text, tx, 3, code);
    PutFieldIfDefined(text, tx, 9, textKunde);
    ULONG tisn = 0;
    ULONG st = DbsSelect(a, tx, 0, 1, text, tisn);
    auto passt = [&]() {
      return MID(FieldTextIfDefined(text, tx, 1), 1, 3) == "ZUS" &&
             MidPadded(FieldTextIfDefined(text, tx, 3), 1, l42) == code && FieldTextIfDefined(text, tx, 9) == textKunde;
    };
    bool gefunden = false;
    while ((st == dbs::kOk || st == dbs::kNextDelivered || st == dbs::kOutsideRange) && passt()) {
      gefunden = true;
      StaffelZeileListen(zeile + FieldTextIfDefined(text, tx, 11));
      zeile = SPACE(l42 + 1);
      st = DbsFetchNext(a, tx, 0, 1, text, tisn);
    }
    if (!gefunden) StaffelZeileListen(zeile + SCString(20, '?'));
  }
}
