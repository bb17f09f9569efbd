// Surcharge lines (line kind 7, Z-lines) of a new item line: one line per
// call from the four surcharges of the condition taken over for the item
// line, the customer's discount for the condition's price list, the
// part-value and the broken-package surcharge; the sum of the surcharge lines
// of a position and the VAT of the current line shown in the totals area.
#include "euro/euro.h"
#include "frame/fields.h"
#include "runlib/ini.h"
#include "slsdoc.h"

using namespace frame::fields;

namespace {
bool Formatieren(EASvcFormatValue& anfrage, long appl, double wert, long rt, long f, SCString& text) {
  anfrage.appl = appl;
  anfrage.lModus = 1;
  anfrage.dWert = wert;
  anfrage.sFormat = DDf(rt, f);
  if (SvcFormatValue(anfrage) != 0 || anfrage.lFehler != 0) return false;
  text = FitRight(TrimBlanks(anfrage.sErgebnis), DDl(rt, f));
  return true;
}

// Customer price-list discount slots: key, rate and mark field.
constexpr long kKundenRabatt[][3] = {{31, 172, 198}, {95, 173, 199}, {96, 174, 200}, {97, 175, 201}};
}  // namespace

void SCSLSDOC::ZuschlagszeilenErzeugen() {
  frame::LocalBlock blk;
  const long a = static_cast<long>(appl);
  const long p = rtype::POSITION, k = rtype::VKKONDITION, kd = rtype::KUNDE;
  // Gate: the row of line kind 10 must admit new lines.
  if (ZeilentypTabelle[7][1] > 1 || ZeilentypTabelle[7][2] < 1) {
    ZuschlagSchritt = 0;
    return;
  }
  const bool datumFeld = DDFeldDefiniert(k, 104);
  const SCString& kond = ZuschlagKondition;
  if (ZuschlagSchritt == 0) {
    if (PositionVorhanden || ZeilenArt != 4) return;
    if (MID(Belegart, 1, 1) == AbrufKennung && !(ZZBEIABRUF && ZZKONDBEIABRUF)) return;
    if (KondKeine || IsBlank(kond)) ZuschlagSchritt = 5;
    ZuschlagZeilenart = ZeilenArt;
  }
  auto beenden = [&] {
    ZeilenArt = ZuschlagZeilenart;
    MaskenArt = ZeilenArt;
    ZuschlagSchritt = 0;
  };
  if (ZuschlagSchritt >= 7) return beenden();
  long rateFeld = 0, markeFeld = 0;
  bool gefunden = false;
  while (ZuschlagSchritt < 7 && !gefunden) {
    const long q = ++ZuschlagSchritt;
    if (q <= 4) {
      const long f = 7 * q + 33;
      if (FieldNumberIfDefined(kond, k, f) == 0 && FieldNumberIfDefined(kond, k, f + 1) == 0) continue;
      if (datumFeld) {
        SCString bezug = MID(GV_termin.Get(), 1, 8);
        const SCString liefer = FieldTextIfDefined(ErstePosSatz, p, 54);
        const long zahl = WholeNumber(TrimBlanks(liefer));
        if (CoLiefTerm && zahl != 0 && zahl != 99999999) bezug = liefer;
        if (FieldTextIfDefined(kond, k, 100 + q) > bezug) continue;
      }
      gefunden = true;
    } else if (q == 5) {
      const SCString liste = FieldTextIfDefined(kond, k, 4);
      if (IsBlank(liste)) continue;
      rateFeld = markeFeld = 0;
      for (const auto& slot : kKundenRabatt)
        if (DDFeldDefiniert(kd, slot[0]) && FieldTextIfDefined(KundenSatz, kd, slot[0]) == liste) {
          rateFeld = slot[1];
          markeFeld = slot[2];
        }
      if (rateFeld == 0 || FieldNumberIfDefined(KundenSatz, kd, rateFeld) == 0 || CO_KNDRAB) continue;
      gefunden = true;
    } else if (q == 6) {
      if (WkzBetrag == 0) continue;
      gefunden = true;
    } else {
      if (AnbruchFall != 1 || !DDFeldDefiniert(rtype::TEILEVERKAUF, 56) || !DDFeldDefiniert(kd, 285) || AnbruchKz != 1 ||
          FieldTextIfDefined(KundenSatz, kd, 284) != "1" || FieldNumberIfDefined(KundenSatz, kd, 285) == 0)
        continue;
      gefunden = true;
    }
  }
  if (!gefunden) return beenden();
  const long q = ZuschlagSchritt;

  // The new line under the item line.
  ZeilenArt = 7;
  MaskenArt = 7;
  PositionVorbelegen();
  if (Antwort < 0 || VorbelegAblehnung) {
    // The line kind of the item line comes back, so that the user's next
    // line is stored as what it is.
    const bool fehler = Antwort < 0;
    beenden();
    if (!fehler) Antwort = 0;
    return;
  }
  for (long f : {11L, 17L, 18L, 49L, 56L}) PutFieldIfDefined(PosSatz, p, f, FieldTextIfDefined(ErstePosSatz, p, f));
  SCString text, schluessel;
  const SCString haus = Lwkz;
  auto wert = [&](long f, double v) {
    if (Formatieren(FormatAnfrage, a, v, p, f, text)) PutFieldIfDefined(PosSatz, p, f, text);
  };
  auto zeichen = [&](const SCString& t) { return MID(TrimBlanks(t) + " ", 1, 1); };
  auto belegWaehrung = [&] {
    SCString beleg = FieldTextIfDefined(WaehrungSatz, rtype::WAEHRUNG, 1);
    return IsBlank(beleg) ? haus : beleg;
  };
  if (q <= 4) {
    const long f = 7 * q + 33;
    wert(30, FieldNumberIfDefined(kond, k, f));
    if (FieldNumberIfDefined(kond, k, f) == 0) {
      const double betrag = FieldNumberIfDefined(kond, k, f + 1);
      KursQuelle = 2;
      KursWaehrung = FieldTextIfDefined(kond, k, 19);
      KursErmitteln();
      if (Antwort < 0) return beenden();
      const SCString fremd = IsBlank(KursWaehrung) ? haus : KursWaehrung;
      double inHaus = 0, inBeleg = 0;
      EUR_Waeh(a, fremd, haus, Kurs, betrag, 1, inHaus);
      wert(29, inHaus);
      KursQuelle = 1;
      KursErmitteln();
      if (Antwort < 0) return beenden();
      EUR_Waeh(a, haus, belegWaehrung(), Kurs, inHaus, 1, inBeleg);
      wert(28, inBeleg);
      if (DDFeldDefiniert(k, 115) && FieldTextIfDefined(kond, k, 107 + q) == "1") {
        double u = FieldNumberIfDefined(kond, k, 15), b = FieldNumberIfDefined(kond, k, 18);
        double fa = FieldNumberIfDefined(ErsteDispoSatz, rtype::DISPOSATZ, 34);
        double pe = FieldNumberIfDefined(ErsteDispoSatz, rtype::DISPOSATZ, 37);
        if (u == 0) u = 1;
        if (b == 0 || FieldTextIfDefined(kond, k, 8) == "4") b = 1;
        if (fa == 0) fa = 1;
        if (pe == 0) pe = 1;
        const double je = inBeleg / (u * b) * fa * pe;
        wert(28, je);
        double jeHaus = 0;
        EUR_Waeh(a, belegWaehrung(), haus, Kurs, je, 1, jeHaus);
        wert(29, jeHaus);
        PutFieldIfDefined(PosSatz, p, 111, "1");
      }
    }
    PutFieldIfDefined(PosSatz, p, 77, zeichen(FieldTextIfDefined(kond, k, f + 4)));
    PutFieldIfDefined(PosSatz, p, 79, zeichen(FieldTextIfDefined(kond, k, f + 3)));
    PutFieldIfDefined(PosSatz, p, 32, TrimBlanks(FieldTextIfDefined(kond, k, f + 5)));
    PutFieldIfDefined(PosSatz, p, 80, zeichen(FieldTextIfDefined(kond, k, f + 6)));
    schluessel = TrimBlanks(FieldTextIfDefined(kond, k, f + 2));
  } else if (q == 5) {
    wert(30, -FieldNumberIfDefined(KundenSatz, kd, rateFeld));
    PutFieldIfDefined(PosSatz, p, 77, FieldTextIfDefined(KundenSatz, kd, markeFeld) == "1" ? "1" : "0");
    PutFieldIfDefined(PosSatz, p, 79, "0");
    PutFieldIfDefined(PosSatz, p, 80, "1");
    SCString ini;
    IniQueryValue("SLSDOC", ("ZZtextPL-" + RTRIM(FieldTextIfDefined(kond, k, 4))).c_str(), ini);
    if (!TrimBlanks(ini).IsEmpty()) schluessel = UCASE(TrimBlanks(ini));
  } else if (q == 6) {
    wert(29, WkzBetrag);
    KursQuelle = 1;
    KursErmitteln();
    if (Antwort < 0) return beenden();
    double inBeleg = 0;
    EUR_Waeh(a, haus, belegWaehrung(), Kurs, WkzBetrag, 1, inBeleg);
    wert(28, inBeleg);
    SCString ini;
    IniQueryValue("SLSDOC", "TnrWKZzzText", ini);
    if (!TrimBlanks(ini).IsEmpty()) schluessel = UCASE(TrimBlanks(ini));
  } else {
    wert(30, FieldNumberIfDefined(KundenSatz, kd, 285));
    SCString ini;
    IniQueryValue("SLSDOC", "CoAnbruchVerdeckt", ini);
    PutFieldIfDefined(PosSatz, p, 77, TrimBlanks(ini) == "1" ? "1" : " ");
    PutFieldIfDefined(PosSatz, p, 79, " ");
    IniQueryValue("SLSDOC", "CoAnbruchText", ini);
    if (!TrimBlanks(ini).IsEmpty()) schluessel = UCASE(TrimBlanks(ini));
  }

  // The surcharge text of kind "ZUS".
  if (!IsBlank(schluessel)) {
    TextSatz = BlankRecord(rtype::TEXTE);
    PutFieldIfDefined(TextSatz, rtype::TEXTE, 1, "ZUS");
    PutFieldIfDefined(TextSatz, rtype::TEXTE, 3, schluessel);
    PutFieldIfDefined(TextSatz, rtype::TEXTE, 9, FieldTextIfDefined(KopfSatz, KopfSatzart, 48));
    SCString satz = TextSatz;
    DbStatus = static_cast<long>(DbsSelect(a, rtype::TEXTE, 0, 1, satz));
    PutFieldIfDefined(PosSatz, p, 40, "ZUS");
    PutFieldIfDefined(PosSatz, p, 41, schluessel);
    OverwriteAt(Maskenpuffer, 1001, SPACE(80));
    if (DbStatus == dbs::kOk) {
      TextSatz = satz;
      PutFieldIfDefined(PosSatz, p, 42, MID(FieldTextIfDefined(TextSatz, rtype::TEXTE, 12), 1, 4));
      PutFieldIfDefined(PosSatz, p, 87, FieldTextIfDefined(TextSatz, rtype::TEXTE, 15));
      PutFieldIfDefined(PosSatz, p, 154, FieldTextIfDefined(TextSatz, rtype::TEXTE, 16));
      OverwriteAt(Maskenpuffer, 1001, MidPadded(TextSatz, DDp(rtype::TEXTE, 11), 80));
    }
  }

  // Sub-position below the item line, then the line is shown.
  PosPuffer = ErstePosSatz;
  UposDirekt = 0;
  UnterpositionErmitteln();
  if (Antwort < 0) return beenden();
  if (UposFehler) return beenden();
  GenerierteZeileZeigen();
}

// Sums the surcharge lines (kind letter 4) of the position in PosPuffer;
// ZuschlagModus 1 the current line (value 25, quantity of DispoSatz),
// 2 a stored line (value 50, quantity of its dispo record). Every surcharge
// line counts, however many the position has.
void SCSLSDOC::PositionswerteSummieren() {
  frame::LocalBlock blk;
  const long a = static_cast<long>(appl);
  const long p = rtype::POSITION, d = rtype::DISPOSATZ;
  Zuschlagsumme = 0;
  const SCString basis = PosPuffer;
  double menge = 0, pe = 1;
  if (ZuschlagModus == 1) {
    menge = FieldNumberIfDefined(DispoSatz, d, 26);
    pe = FieldNumberIfDefined(DispoSatz, d, 37);
  } else {
    SCString dispo = BlankRecord(d);
    PutFieldIfDefined(dispo, d, 9, FieldTextIfDefined(basis, p, 9));
    PutFieldIfDefined(dispo, d, 11, FieldTextIfDefined(basis, p, 10));
    PutFieldIfDefined(dispo, d, 12, FieldTextIfDefined(basis, p, 11));
    PutFieldIfDefined(dispo, d, 40, FieldTextIfDefined(basis, p, 12));
    if (DbsSelect(a, d, 0, 4, dispo) == dbs::kOk) {
      menge = FieldNumberIfDefined(dispo, d, 26);
      pe = FieldNumberIfDefined(dispo, d, 37);
    }
  }
  if (pe == 0) pe = 1;
  const double b = FieldNumberIfDefined(basis, p, ZuschlagModus == 1 ? 25 : 50);
  WertMitZuschlag = b;
  const double f50 = FieldNumberIfDefined(basis, p, 50);
  double r = f50 != 0 ? FieldNumberIfDefined(basis, p, 25) / f50 : 0;
  if (r == 0) r = 1;
  const SCString z = MID(RestKennungen, 4, 1);
  const bool abruf = MID(Belegart, 1, 1) == AbrufKennung && AbrufKennung != " ";
  // Index 3 (kind, letter, document, position) reaches the position's
  // surcharge lines in sub-position order; call-off documents read index 2.
  SCString satz = basis;
  PutFieldIfDefined(satz, p, 1, z);
  PutFieldIfDefined(satz, p, 12, SPACE(DDl(p, 12)));
  const long index = abruf ? 2 : 3;
  ULONG st = DbsSelect(a, p, 0, index, satz);
  long gelesen = 0;
  while (st == dbs::kOk || st == dbs::kNextDelivered) {
    if (FieldTextIfDefined(satz, p, 9) != FieldTextIfDefined(basis, p, 9) ||
        FieldTextIfDefined(satz, p, 10) != FieldTextIfDefined(basis, p, 10) ||
        FieldTextIfDefined(satz, p, 11) != FieldTextIfDefined(basis, p, 11))
      break;
    const SCString art = MID(FieldTextIfDefined(satz, p, 1), 1, 1);
    if (art != z) {
      if (abruf && art == MID(RestKennungen, 1, 1) && gelesen > 0) break;
      if (!abruf) break;  // index 3: past the position's surcharge lines
    } else {
      ++gelesen;
      const bool erledigt = MID(FieldTextIfDefined(satz, p, 2), 1, 1) == "E";
      if (!(erledigt && (ZuschlagModus == 1 || FieldTextIfDefined(satz, p, 3) < SCString("30")))) {
        const long artFeld = DDFeldDefiniert(rtype::KUNDE, 166) ? WholeNumber(TrimBlanks(FieldTextIfDefined(satz, p, 111))) : 0;
        const double prozent = FieldNumberIfDefined(satz, p, 30), betrag = FieldNumberIfDefined(satz, p, 28);
        double s = 0;
        if (artFeld == 1) s = betrag * menge / pe;
        else if (betrag != 0) s = (FieldTextIfDefined(satz, p, 80) == "1" && ZuschlagModus == 1) ? betrag * r : betrag;
        else s = prozent / 100 * (FieldTextIfDefined(satz, p, 79) == "1" ? WertMitZuschlag : b);
        FormatAnfrage.appl = a;
        FormatAnfrage.lModus = 1;
        FormatAnfrage.dWert = s;
        FormatAnfrage.sFormat = DDf(rtype::TEILESTAMM, 27);
        if (SvcFormatValue(FormatAnfrage) == 0 && FormatAnfrage.lFehler == 0) s = Number(TrimBlanks(FormatAnfrage.sErgebnis));
        WertMitZuschlag += s;
        Zuschlagsumme += s;
      }
    }
    st = DbsFetchNext(a, p, 0, index, satz);
  }
  PosPuffer = satz;
}

// The totals area of the current line: surcharges, net value with them,
// VAT text, rate and amount, gross value (parameter records "MW-" and "MWST ").
void SCSLSDOC::MwstErmitteln() {
  frame::LocalBlock blk;
  const long a = static_cast<long>(appl);
  const long p = rtype::POSITION;
  MwstFehlt = 0;
  if (MwstMeldeModus > 3) return;
  SCString satz;
  bool gefunden = ParameterSatzLesen(MID("MW-" + MidPadded(PosSatz, DDp(p, 48), 2) +
                                          MidPadded(KopfPuffer, DDp(KopfSatzart, 76), 3) + "        ", 1, 8));
  if (Antwort < 0) return;
  if (gefunden) {
    SCString schluessel = "MWST " + MID(P800Satz, 17, 3);
    if (VAL(MID(P800Satz, 9, 8)) < VAL(Jahrhundert + MID(Tagesdatum, 1, 6))) schluessel = "MWST " + MID(P800Satz, 20, 3);
    gefunden = ParameterSatzLesen(schluessel);
    if (Antwort < 0) return;
  }
  if (!gefunden) {
    MwstFehlt = 1;
    P800Satz = SPACE(128);
    OverwriteAt(Maskenpuffer, 1175, SPACE(56));
    if (MwstMeldeModus == 3) return;
    if (MwstMeldeModus != 2) {
      Interaktion.sMeldung = "M000045";
      MeldungZeigen();
    }
  }
  if (!PositionVorhanden) {
    Zuschlagsumme = 0;
  } else {
    PosPuffer = PosSatz;
    ZuschlagModus = 1;
    PositionswerteSummieren();
    if (Antwort < 0) return;
  }
  const SCString waehrung = FieldTextIfDefined(PosSatz, p, 21);
  const long laenge = DDl(rtype::DISPOSATZ, 38);
  auto zeigen = [&](long spalte, double wert) {
    FormatAnfrage.appl = a;
    FormatAnfrage.lModus = 0;
    FormatAnfrage.dWert = Rundung.RundenWaehrung(wert, waehrung);
    FormatAnfrage.sFormat = DDf(rtype::TEILESTAMM, 27);
    SvcFormatValue(FormatAnfrage);
    OverwriteAt(Maskenpuffer, spalte, FitRight(TrimBlanks(FormatAnfrage.sErgebnis), laenge));
  };
  zeigen(1160, Zuschlagsumme);
  double netto = FieldNumberIfDefined(PosSatz, p, 25) + Zuschlagsumme;
  zeigen(1231, netto);
  if (!MwstFehlt) {
    OverwriteAt(Maskenpuffer, 1190, MID(P800Satz, 15, 10) + SPACE(10));
    OverwriteAt(Maskenpuffer, 1210, MID(P800Satz, 9, 6));
  }
  const double satzProzent = MwstFehlt ? 0 : VAL(TrimBlanks(MID(P800Satz, 9, 6)));
  MwstBetrag = Rundung.RundenWaehrung(satzProzent * netto / 100, waehrung);
  zeigen(1216, MwstBetrag);
  BruttoMitZuschlag = netto + MwstBetrag;
  zeigen(1175, BruttoMitZuschlag);
}
