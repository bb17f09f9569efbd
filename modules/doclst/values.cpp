// The list value procedure of DOCLST (listenWerte): the amounts of every
// position by its list kind, the document totals with the two header
// charges, the run totals, the conversion into the home currency, and the
// formatting of every amount into its slot of the mask buffer. Values are
// rounded to their printed decimals before they are summed, so every total
// is the sum of the values the list shows.
#include "doclst.h"
#include "euro/euro.h"
#include "frame/fields.h"

using namespace frame::fields;

namespace {
constexpr long kLaufNullSlots[] = {1400, 1415, 1430, 1810, 1825, 1840, 1855, 1445, 1870};
constexpr long kBelegNullSlots[] = {1000, 1015, 1030, 1045, 1060, 1075, 1090, 1105, 1120, 1135, 1150, 1165, 1180,
                                    1200, 1215, 1230, 1245, 1260, 1275, 1290, 1305, 1320, 1335, 1350, 1365,
                                    2021, 2353, 1515, 1530, 2036, 2052, 1545, 1560, 1575};
}  // namespace

SCString SCDOCLST::formatWertD6F27(double wert) {
  FormatAnfrage.dWert = wert;
  FormatAnfrage.sFormat = wertFormat;
  FormatAnfrage.lModus = 1;
  if (SvcFormatValue(FormatAnfrage) != 0) {
    OverwriteAt(listenZeile, 260, MidPadded(druckTexte, 28, 20));
    ergebnis = 1;
  }
  return FitRight(FormatAnfrage.sErgebnis, wertLaenge);
}

SCString SCDOCLST::formatPreisD6F22(double wert) {
  FormatAnfrage.dWert = wert;
  FormatAnfrage.sFormat = preisFormat;
  FormatAnfrage.lModus = 1;
  if (SvcFormatValue(FormatAnfrage) != 0) {
    OverwriteAt(listenZeile, 260, MidPadded(druckTexte, 28, 20));
    ergebnis = 1;
  }
  return FitRight(FormatAnfrage.sErgebnis, preisLaenge);
}

// A value rounded to the decimals of the amount format (the number of the
// text the list shows); a value that does not fit stays as it is, so its
// slot shows the overflow.
double SCDOCLST::gerundet(double wert) {
  const SCString text = formatWertD6F27(wert);
  return FormatAnfrage.lFehler != 0 ? wert : Number(text);
}

void SCDOCLST::wertSchreiben(long pos, double wert) { mpSetzen(pos, formatWertD6F27(wert)); }

void SCDOCLST::listenWerte(const long& modus) {
  switch (modus) {
    case 1:
      laufZuruecksetzen();
      belegZuruecksetzen();
      return;
    case 2:
      belegZuruecksetzen();
      return;
    case 3:
      positionsWerte();
      return;
    case 4:
      belegEnde();
      return;
    default:
      return;
  }
}

void SCDOCLST::laufZuruecksetzen() {
  ergebnis = 0;
  ls = LaufSummen{};
  for (long p : kLaufNullSlots) mpSetzen(p, nullBetragText);
  mpSetzen(2368, "0");
}

void SCDOCLST::belegZuruecksetzen() {
  pw = PosWerte{};
  bs = BelegSummen{};
  kw = KopfWerte{};
  a6.plain = a6.restPlain = a6.summe27 = a6.m24 = a6.m26 = 0;
  for (long p : kBelegNullSlots) mpSetzen(p, nullBetragText);
  mpSetzen(1805, "0");
}

double SCDOCLST::kursPosition() {
  if (kf(50).Left(1) == "1") return belegKurs;
  if (!waehrungAlle || !kursLW) return belegKurs;
  const double k = FieldNumber(posSatz, 47, 20);
  return k == 0 ? 1 : k;
}

double SCDOCLST::umrechnen(double wert, double kurs) {
  double erg = 0;
  EUR_Waeh(static_cast<long>(appl), belegWaehrung, GV_lwkz.Get(), kurs, wert, 1, erg);
  return gerundet(erg);
}

void SCDOCLST::positionUmrechnen() {
  if (waehrungFehlt) {
    meldung("F436002");
    waehrungFehlt = 0;
  }
  const double kurs = kursPosition();
  for (double* w : {&pw.nettoPreis, &pw.zeile, &pw.zeile2, &pw.zeile3, &pw.zeile17, &pw.zeile18, &pw.zeileBeide,
                    &pw.rest, &pw.rest17, &pw.rest18, &pw.restBeide, &pw.anteil51, &pw.betrag27})
    *w = umrechnen(*w, kurs);
  if (posArt == 7) pw.betrag25 = umrechnen(pw.betrag25, kurs);
  pw.zaehlerBetrag = umrechnen(pw.zaehlerBetrag, kurs);
  pw.betrag27_18 = umrechnen(pw.betrag27_18, kurs);
}

void SCDOCLST::kopfUmrechnen() {
  for (double* w : {&kw.zuschlag1, &kw.zuschlag2, &kw.divisor, &kw.teil27_1, &kw.teil27_2, &kw.wert90, &kw.wert97})
    *w = umrechnen(*w, belegKurs);
}

// Mode 3: the values of the current position by its list kind.
void SCDOCLST::positionsWerte() {
  const SCString& r = restText;
  const SCString& p = posSatz;
  auto pf = [&](long f) { return FieldNumber(p, 47, f); };
  auto df = [&](long f) { return FieldNumber(dispoSatz, 23, f); };
  auto pc = [&](long f) { return FieldText(p, 47, f).Left(1); };
  const long art = posArt;
  const bool angebot = angebotsListe();
  const bool mark17 = pc(17) == "1", mark18 = pc(18) == "1";
  auto verteilen = [&](double w, double& m17, double& m18, double& beide) {
    if (mark17) m17 = w;
    if (mark18) m18 = w;
    if (mark17 && mark18) beide = w;
  };
  ergebnis = 0;
  mpSetzen(249, " ");
  pw = PosWerte{};
  if (art == 3 || art == 8) return;
  bool nurSchreiben = false;
  if (art == 1 && pf(57) == 0) {
    zaehlePositionen(2);
    nurSchreiben = true;
  } else if (art == 4 && pf(57) == 1) {
    nurSchreiben = true;
  }
  const bool posE = pc(2) == "E";
  const SCString status3 = MidPadded(FieldText(p, 47, 3), 1, 2);
  if (!nurSchreiben) {
    mwstSchluessel = pc(48) + pc(49) + MidPadded(kf(76), 1, 3);
    mwstDatum = MidPadded(datumText, 1, 6);
    mwstFehler = 0;
    leseMwstSatz();
    if (mwstFehler == 1) {
      ergebnis = 2;
      return;
    }
    mpSetzen(249, MidPadded(parameterSatz, 65, 1));
    mpSetzen(860, MidPadded(parameterSatz, 9, 6));
    if (art == 2) {
      double pe = df(37);
      if (pe == 0) pe = 1;
      pw.nettoPreis = pf(23);
      pw.rest = df(23) * pw.nettoPreis / pe;
    } else if (art == 5) {
      pw.zeile = pf(25);
      pw.zeile3 = pw.zeile;
      verteilen(pw.zeile, pw.zeile17, pw.zeile18, pw.zeileBeide);
      if (posE && status3 > SCString("40")) pw.betrag27 = pw.zeile;
      if (!posE) {
        pw.betrag27 = 0;
        pw.rest = pw.zeile;
        verteilen(pw.rest, pw.rest17, pw.rest18, pw.restBeide);
      }
    } else if (art == 6) {
      if (anzahlM2 != 0 && countdownM1 == anzahlM1) {
        a6.plain = a6.kum = summe50;
        a6.restPlain = a6.restKum = summe50minus27;
        a6.summe27 = summe50 - summe50minus27;
      }
      --countdownM1;
      const double prozent = pf(30);
      pw.zeile2 = pf(28);
      double prozentWert = prozent;
      if (posE && status3 < SCString("40")) pw.zeile2 = prozentWert = 0;
      pw.betrag27 = pf(27);
      if (pc(111) == "1") {
        pw.zeile2 = pw.zeile2 * a6.menge22 / a6.preisEinheit;
        pw.betrag27 = pw.betrag27 * a6.menge22 / a6.preisEinheit;
      }
      if (nullBeleg || (pw.betrag27 == 0 && prozentWert != 0)) {
        if (pw.zeile2 == 0)
          pw.betrag27 = a6.summe27 * prozentWert / 100;
        else if (posE)
          pw.betrag27 = pw.zeile2;
      }
      mpSetzen(3, "0");
      pw.zeile = pw.zeile2;
      const bool kumuliert = pc(79) == "1";
      if (pw.zeile2 == 0) {
        mpSetzen(3, "1");
        const double w = gerundet((kumuliert ? a6.kum : a6.plain) * prozentWert / 100);
        pw.zeile = pw.zeile2 = w;
        a6.kum += w;
      }
      pw.zeile3 = 0;
      verteilen(pw.zeile, pw.zeile17, pw.zeile18, pw.zeileBeide);
      if (posE) {
        pw.rest = pw.zeile = 0;
      } else {
        pw.zeile = gerundet(pw.zeile2 - pw.betrag27);
        if (pw.betrag27 != 0 && pc(80) != "1") pw.zeile = 0;
        if (pf(28) == 0) {
          pw.zeile = gerundet((kumuliert ? a6.restKum : a6.restPlain) * prozentWert / 100);
          a6.restKum += pw.zeile;
        }
        pw.rest = pw.zeile;
      }
      verteilen(pw.zeile, pw.rest17, pw.rest18, pw.restBeide);
      pw.anteil51 = pw.betrag27;
      if (!posE) {
        if (pf(28) != 0 || pf(30) != 0) {
          pw.menge24 = a6.m24;
          pw.menge26 = a6.m26;
          // A zero quantity 22 gives 0, never a division by zero.
          const double q22 = a6.menge22;
          if (pf(28) != 0) {
            pw.menge24 = q22 != 0 ? pf(28) / q22 * a6.menge24 : 0;
            pw.menge26 = q22 != 0 ? pf(28) / q22 * a6.menge26 : 0;
          }
          if (pc(111) == "1") {
            pw.menge24 = q22 != 0 ? pf(28) * q22 / a6.preisEinheit / q22 * a6.menge24 : 0;
            pw.menge26 = q22 != 0 ? pf(28) * q22 / a6.preisEinheit / q22 * a6.menge26 : 0;
          }
          if (pf(28) == 0) {
            pw.menge24 = gerundet((kumuliert ? a6.m24Kum : pw.menge24) * prozentWert / 100);
            a6.m24Kum += pw.menge24;
            pw.menge26 = gerundet((kumuliert ? a6.m26Kum : pw.menge26) * prozentWert / 100);
            a6.m26Kum += pw.menge26;
          }
        }
        if (mark18) {
          pw.menge24_18 = pw.menge24;
          pw.menge26_18 = pw.menge26;
        }
      }
    } else if (art == 7) {
      if (posE && status3 >= SCString("60")) {
        pw.betrag27 = pf(25);
        pw.zaehlerBetrag = -pw.betrag27;
      }
      pw.betrag25 = pf(25);
    } else {
      // Default branch: kinds 1, 4 and any other.
      if (anzahlM2 != 0) --anzahlM2;
      double pe = df(37);
      if (pe == 0) pe = 1;
      pw.nettoPreis = pf(23);
      const double rabatt = df(39);
      if (rabatt != 0) pw.nettoPreis -= rabatt / 100 * pw.nettoPreis;
      pw.zeile = df(22) * pw.nettoPreis / pe;
      pw.menge24 = df(24) * pw.nettoPreis / pe;
      pw.menge26 = df(26) * pw.nettoPreis / pe;
      a6.m24 = a6.m24Kum = pw.menge24;
      a6.m26 = a6.m26Kum = pw.menge26;
      a6.menge22 = df(22);
      a6.menge24 = df(24);
      a6.menge26 = df(26);
      a6.preisEinheit = pe;
      if (mark18) {
        pw.menge24_18 = pw.menge24;
        pw.menge26_18 = pw.menge26;
      }
      pw.zeile2 = pw.zeile;
      a6.plain = a6.kum = pw.zeile;
      pw.zeile3 = 0;
      verteilen(pw.zeile, pw.zeile17, pw.zeile18, pw.zeileBeide);
      pw.betrag27 = pf(27);
      a6.summe27 = pw.betrag27;
      if (posE) {
        pw.rest = 0;
      } else {
        pw.rest = pw.zeile - pw.betrag27;
        if (df(22) == df(27) && df(23) == 0) pw.rest = 0;
        if (kf(8)[0] == r[27]) pw.rest = df(23) * pw.nettoPreis / pe;
      }
      if (pw.rest < 0) pw.rest = 0;
      a6.restPlain = a6.restKum = pw.rest;
      verteilen(pw.rest, pw.rest17, pw.rest18, pw.restBeide);
      if (df(27) != 0 || angebot) pw.anteil51 = pf(51);
      if (pw.zeile != 0 && !angebot) pw.anteil51 = pw.anteil51 / pw.zeile * pw.betrag27;
      const double prozent = df(39);
      mpSetzen(1895, prozent > 0 ? "+" : prozent < 0 ? "-" : " ");
    }
    // Tail.
    if (mark18) pw.betrag27_18 = pw.betrag27;
    const long l49 = DDl(38, 49);
    if (IsBlank(kf(49))) PutField(kopfSatz, 38, 49, heimWaehrung(l49));
    if (waehrungAlle && kf(49) != heimWaehrung(l49)) positionUmrechnen();
    // The values as the list shows them.
    for (double* w : {&pw.zeile, &pw.zeile2, &pw.zeile3, &pw.zeile17, &pw.zeile18, &pw.zeileBeide, &pw.rest17,
                      &pw.rest18, &pw.restBeide, &pw.rest, &pw.anteil51, &pw.betrag27, &pw.betrag25, &pw.menge24,
                      &pw.menge26, &pw.menge24_18, &pw.menge26_18, &pw.zaehlerBetrag, &pw.betrag27_18})
      *w = gerundet(*w);
    const bool ohneSumme = (art == 1 || (art == 4 && angebot)) && HasField(47, 84) && pc(84) == "1";
    if (!ohneSumme) {
      const bool mitKonv = waehrungAlle != 0;
      bs.zeile += pw.zeile;
      bs.zeile2 += pw.zeile2;
      bs.zeile3 += pw.zeile3;
      bs.s17 += pw.zeile17;
      bs.s18 += pw.zeile18;
      bs.sBeide += pw.zeileBeide;
      bs.menge24_18 += pw.menge24_18;
      bs.menge26_18 += pw.menge26_18;
      if (art != 2)
        bs.rest += pw.rest + pw.zaehlerBetrag;
      else
        bs.restArt2 += pw.rest;
      bs.menge24 += gerundet(pw.menge24 * (mitKonv ? kursPosition() : 1));
      if (kf(8)[0] != r[27] || mp(202, 1) == "1") bs.menge26 += gerundet(pw.menge26 * (mitKonv ? kursPosition() : 1));
      bs.rest17 += pw.rest17;
      bs.rest18 += pw.rest18;
      bs.restBeide += pw.restBeide;
      bs.anteil51 += pw.anteil51;
      bs.betrag27 += pw.betrag27;
      bs.betrag27_18 += pw.betrag27_18;
      double vorzeichen = 1;
      if (kf(7)[0] == r[22]) {
        mpSetzen(1805, "1");
        vorzeichen = -1;
      }
      if (!(kf(8)[0] == r[27] && mp(202, 1) != "1")) {
        if (art == 2) {
          ls.b2369 += vorzeichen * pw.rest;
        } else {
          const double restZ = pw.rest + pw.zaehlerBetrag;
          ls.b1415 += vorzeichen * pw.anteil51;
          ls.b1430 += vorzeichen * restZ;
          ls.b1445 += vorzeichen * restZ;
          ls.b1400 += vorzeichen * pw.betrag27;
          ls.b1460 += vorzeichen * pw.betrag27;
          if (art == 5) {
            ls.b1840 += vorzeichen * pw.betrag27;
            ls.b1855 += vorzeichen * pw.rest;
          }
          if (vorzeichen < 0) {
            ls.b1810 += pw.betrag27;
            ls.b1475 += pw.betrag27;
            ls.b1825 += restZ;
            ls.b1870 += restZ;
          }
        }
      }
    }
  }
  // Writing step.
  const double spalten[] = {pw.zeile,  pw.zeile2,  pw.zeile3,    pw.zeile17, pw.zeile18,  pw.zeileBeide,
                            pw.rest17, pw.rest18,  pw.restBeide, pw.rest,    pw.anteil51, pw.betrag27};
  long pos = 1000;
  for (double w : spalten) {
    wertSchreiben(pos, w);
    pos += 15;
  }
  if (art == 7) wertSchreiben(1180, pw.betrag25);
  mpSetzen(866, formatPreisD6F22(pw.nettoPreis));
}

// Mode 4: header charges, document totals and run totals of a document.
void SCDOCLST::belegEnde() {
  const SCString& r = restText;
  auto kn = [&](long f) { return FieldNumber(kopfSatz, 38, f); };
  auto ganz = [](double v) { return static_cast<long>(v); };
  ergebnis = 0;
  kw.prozent1 = -kn(37);
  kw.prozent2 = -kn(85);
  mpSetzen(1395, "00");
  mpSetzen(1807, "00");
  kw.zuschlag1 = kn(91);
  kw.zuschlag2 = kn(92);
  long flagA = ganz(kn(104));
  if (kw.prozent1 != 0) flagA = 0;
  mpSetzen(1397, flagA ? "1" : "0");
  long flagB = ganz(kn(105));
  if (kw.prozent2 != 0) flagB = 0;
  mpSetzen(1398, flagB ? "1" : "0");
  long flagC = ganz(kn(100));
  if (!(kw.zuschlag2 == 0 && (kw.zuschlag1 == 0 || flagA != 0))) flagC = 0;
  mpSetzen(1399, flagC ? "1" : "0");
  mpSetzen(2352, "0");
  if (bs.restArt2 != 0 && kf(7)[0] == r[21]) {
    mpSetzen(2352, "1");
    mpSetzen(2368, "1");
  }
  const long l49 = DDl(38, 49);
  const bool umrechnenAn = waehrungAlle && kf(49) != heimWaehrung(l49);
  kw.wert97 = kn(97);
  kw.wert90 = kn(90) + (umrechnenAn ? bs.restArt2 / belegKurs : bs.restArt2);
  kw.divisor = kn(95);
  const long flagD = ganz(Number(mp(1806, 1)));
  kw.teil27_1 = kn(106);
  kw.teil27_2 = kn(107);
  if (umrechnenAn) kopfUmrechnen();
  auto zuschlag = [&](double prozent, double& betrag, long flag, double& teil27, double& restTeil, double basisZeile,
                      double basisRest, double basisB27, long posMarke) {
    if (betrag == 0) {
      if (prozent != 0) mpSetzen(posMarke, "1");
      betrag = basisZeile * prozent / 100;
      if (flagD != 0) teil27 = gerundet(basisB27 * prozent / 100);
      restTeil = gerundet(basisRest * prozent / 100);
    } else {
      if (flagD != 0 && flag != 0) teil27 = kw.divisor != 0 ? basisB27 * betrag / kw.divisor : 0;
      if (flag != 0)
        restTeil = kw.divisor != 0 ? basisRest * betrag / kw.divisor : 0;
      else
        restTeil = teil27 == 0 ? betrag : 0;
    }
    if (nullBeleg || (teil27 == 0 && prozent != 0)) teil27 = gerundet(basisB27 * prozent / 100);
  };
  zuschlag(kw.prozent1, kw.zuschlag1, flagA, kw.teil27_1, kw.restTeil1, bs.s18, bs.rest18, bs.betrag27_18, 1395);
  kw.basis2Zeile = bs.s18;
  kw.basis2Rest = bs.rest18;
  kw.basis2Betrag27 = bs.betrag27_18;
  if (flagC != 0) {
    kw.basis2Zeile += kw.zuschlag1;
    kw.basis2Rest += kw.restTeil1;
    kw.basis2Betrag27 += kw.teil27_1;
  }
  zuschlag(kw.prozent2, kw.zuschlag2, flagB, kw.teil27_2, kw.restTeil2, kw.basis2Zeile, kw.basis2Rest,
           kw.basis2Betrag27, 1396);
  mpSetzen(1807, (kw.prozent1 == 0 && kw.zuschlag1 == 0 && kw.teil27_1 == 0 && kw.restTeil1 == 0) ? "1" : "0");
  mpSetzen(1808, (kw.prozent2 == 0 && kw.zuschlag2 == 0 && kw.teil27_2 == 0 && kw.restTeil2 == 0) ? "1" : "0");
  kw.zuschlag1 = gerundet(kw.zuschlag1);
  kw.zuschlag2 = gerundet(kw.zuschlag2);
  kw.restTeil1 = gerundet(kw.restTeil1);
  kw.restTeil2 = gerundet(kw.restTeil2);
  kw.teil27_1 = gerundet(kw.teil27_1);
  kw.teil27_2 = gerundet(kw.teil27_2);
  kw.wert90 = gerundet(kw.wert90);
  kw.wert97 = gerundet(kw.wert97);
  const double vorzeichen = kf(7)[0] == r[22] ? -1 : 1;
  const double g1545 = bs.zeile + kw.zuschlag1 + kw.zuschlag2;
  const double g1560 = bs.zeile2 + kw.zuschlag1 + kw.zuschlag2;
  const double g1575 = bs.rest + kw.restTeil1 + kw.restTeil2;
  const double teile27 = kw.teil27_1 + kw.teil27_2, restTeile = kw.restTeil1 + kw.restTeil2;
  bs.betrag27Kopf = bs.betrag27 + teile27;
  bs.anteil51 += teile27;
  const bool ausgenommen = kf(8)[0] == r[27] && mp(202, 1) != "1";
  if (!ausgenommen) {
    ls.b1415 += vorzeichen * teile27;
    ls.b1445 += vorzeichen * restTeile;
    ls.b1460 += vorzeichen * teile27;
    ls.b2234 += vorzeichen * kw.wert90;
    ls.b2219 += vorzeichen * kw.wert97;
  }
  if (vorzeichen < 0) {
    ls.b1475 += teile27;
    ls.b1870 += restTeile;
  }
  const double summeProzent = kw.prozent1 + kw.prozent2;
  const double v24 = gerundet(summeProzent * bs.menge24_18 / 100 * (waehrungAlle ? belegKurs : 1));
  bs.menge24 += v24;
  const double v26 = gerundet(summeProzent * bs.menge26_18 / 100 * (waehrungAlle ? kursPosition() : 1));
  if (!ausgenommen) {
    bs.menge26 += v26;
    ls.b2414 += vorzeichen * bs.menge24;
    ls.b2429 += vorzeichen * bs.menge26;
  }
  const std::pair<long, double> belegSpalten[] = {
      {1200, bs.zeile},      {1215, bs.zeile2},     {1230, bs.zeile3},       {1245, bs.s17},
      {1260, bs.s18},        {2021, kw.basis2Zeile}, {1275, bs.sBeide},      {1290, bs.rest17},
      {1305, bs.rest18},     {2067, kw.basis2Rest}, {1320, bs.restBeide},    {1335, bs.rest},
      {1350, bs.anteil51},   {1365, bs.betrag27},   {1380, bs.betrag27Kopf}, {2097, bs.betrag27_18},
      {2082, kw.basis2Betrag27}, {1515, kw.zuschlag1}, {2036, kw.zuschlag2}, {1500, kw.teil27_1},
      {2005, kw.teil27_2},   {1530, kw.restTeil1},  {2052, kw.restTeil2},    {1545, g1545},
      {1560, g1560},         {1575, g1575},         {2353, bs.restArt2},     {2384, bs.menge24},
      {2399, bs.menge26}};
  for (auto [pos, wert] : belegSpalten) wertSchreiben(pos, wert);
  if (summenFortlaufend == 0) ls = LaufSummen{};
  const std::pair<long, double> laufSpalten[] = {
      {1400, ls.b1400}, {1460, ls.b1460}, {1810, ls.b1810}, {1475, ls.b1475}, {1840, ls.b1840},
      {1415, ls.b1415}, {1430, ls.b1430}, {1445, ls.b1445}, {1825, ls.b1825}, {1870, ls.b1870},
      {1855, ls.b1855}, {2369, ls.b2369}, {2414, ls.b2414}, {2429, ls.b2429}, {2112, kw.wert90},
      {2204, kw.wert97}, {2219, ls.b2219}, {2234, ls.b2234}};
  for (auto [pos, wert] : laufSpalten) wertSchreiben(pos, wert);
}
