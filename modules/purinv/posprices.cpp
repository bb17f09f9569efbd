// What a written invoice position carries beyond its order position and
// receipt: the converted invoice prices into the order position, the price
// record 65 of a corrected price, the part master prices (record 27, the
// PreisTSS settings) and the part's purchase price (record 104); and the
// writer of positions without order reference (schreibPosOhneBest).
#include <string>

#include "frame/fields.h"
#include "modutil/modutil.h"
#include "purchasing/purchasing.h"
#include "purinv.h"
#include "runlib/dd.h"

namespace ff = frame::fields;
using modutil::DDFeldDefiniert;

namespace {
long Wert(const SCString& s) { return ff::WholeNumber(s); }
}  // namespace

void SCPURINV::ausINI_PreisTSS() {
  einPreisTSS = ausINI_Long("PURINV", "PreisTSS", 0);
  einPreisTSS14 = ff::TrimBlanks(ausINI_String("PURINV", "PreisTSS14", "*"));
  einPreisTSS15 = ff::TrimBlanks(ausINI_String("PURINV", "PreisTSS15", "*"));
  if (einPreisTSS14 != "*" || einPreisTSS15 != "*") einPreisTSS = 0;
}

long SCPURINV::stufe107(long op, SCString& netto, SCString& brutto) {
  // The invoice's prices in the order's unit for a checked position; the
  // level says what the order position takes: above 1 its invoiced figures,
  // above 9 also the gross price.
  netto = SCString();
  brutto = SCString();
  if (getS(128, 2) == "40") {
    netto = umrechPreisEinheit(getS(128, 52), getD(128, 53), getD(128, 54), getS(128, 105), getS(107, 76),
                               getD(23, 34), getD(107, 57), 107, DDFeldDefiniert(107, 90) ? 90 : 58);
    brutto = umrechPreisEinheit(getS(128, 52), getD(128, 53), getD(128, 54), getS(128, 57), getS(107, 76),
                                getD(23, 34), getD(107, 57), 107, DDFeldDefiniert(107, 90) ? 90 : 58);
  }
  long stufe = DDFeldDefiniert(107, 98) ? 1 : 0;
  if (stufe == 1 && brutto != getS(107, 98)) stufe += 10;
  const bool mit90 = DDFeldDefiniert(107, 90);
  if (b107 != bM107 || (mit90 && !netto.IsEmpty() && netto != getS(107, 90))) stufe += 2;
  if (op == 1 && stufe < 2) stufe = 2;
  return stufe;
}

void SCPURINV::preiseNach107(long stufe, const SCString& netto, const SCString& brutto) {
  if (netto.IsEmpty() || ff::Number(netto) == 0 || !DDFeldDefiniert(107, 90)) return;
  setToScs(107, 90, netto);
  if (stufe > 9) {
    if (DDFeldDefiniert(107, 97)) setToFeld(107, 97, 128, 58);
    if (DDFeldDefiniert(107, 98)) setToScs(107, 98, brutto);
  }
}

long SCPURINV::PreisTSS(long op) {
  // Part master prices (record 27) from a checked position.
  if (op < 2 || op > 4) return 0;
  if (gutschrift != 0 || !ff::IsBlank(getS(128, 1)) || getS(128, 2) != "40") return 0;
  long s14 = einPreisTSS14 == "BRUTTO" ? 1 : einPreisTSS14 == "NETTO" ? 2 : 0;
  long s15 = einPreisTSS15 == "BRUTTO" ? 1 : einPreisTSS15 == "NETTO" ? 2 : 0;
  if (einPreisTSS == 0 && s14 == 0 && s15 == 0) return 0;
  if (!leseTeil("ohne024", getS(128, 19), getS(128, 69), "", 1)) return -70;
  if (dbStatus != 0) {
    dbStatus = 0;
    return 0;
  }
  const SCString alt14 = getS(27, 14), alt15 = getS(27, 15);
  const SCString brutto = umrechPreis(alt14, getS(128, 68), getS(128, 52), getS(128, 53), getS(128, 54), lwkz,
                                      getS(128, 57), getS(6, 13), getS(27, 7), "", "", getS(128, 26),
                                      getS(128, 27), getS(128, 19), 27, 14);
  const SCString netto = umrechPreis(alt15, getS(128, 68), getS(128, 52), getS(128, 53), getS(128, 54), lwkz,
                                     getS(128, 105), getS(6, 13), getS(27, 7), "", "", getS(128, 26),
                                     getS(128, 27), getS(128, 19), 27, 15);
  long geaendert = (alt14 != brutto ? 1 : 0) + (alt15 != netto ? 2 : 0);
  if ((s14 == 1 && alt14 == brutto) || (s14 == 2 && alt14 == netto)) s14 = 0;
  if ((s15 == 1 && alt15 == brutto) || (s15 == 2 && alt15 == netto)) s15 = 0;
  if (s14 == 0 && s15 == 0 && (geaendert == 0 || einPreisTSS == 0)) return 0;
  msg.sPar1 = getS(128, 19);
  long i27 = isn27;
  if (!DbsLockSelectedChk(27, 1, 1, b27, i27, "Weiter", "F751027") || dbStatus != 0) {
    dbStatus = 0;
    return 0;
  }
  isn27 = i27;
  if (s14 == 1 || einPreisTSS == 1 || einPreisTSS == 3) setToScs(27, 14, brutto);
  if (s14 == 2) setToScs(27, 14, netto);
  if (s15 == 1) setToScs(27, 15, brutto);
  if (s15 == 2 || einPreisTSS > 1) setToScs(27, 15, netto);
  if (DDFeldDefiniert(27, 56)) {
    if (DDFeldDefiniert(27, 55) && getS(27, 14) != alt14) setToScs(27, 55, GV_termin.Get());
    if (getS(27, 15) != alt15) setToScs(27, 56, GV_termin.Get());
  }
  DbsUpdateChk(b27, 27, isn27);
  DbsUnlockChk(27, 3, 0);
  SCString such = b128;
  long i128 = isn128;
  if (!DbsSelectChk(such, 128, 0, 1, i128, 1, "F000245") || dbStatus != 0) return -20;
  b128 = such;
  SCString f21 = ff::FitLeft(getS(128, 21), DDl(128, 21));
  if (f21.GetLength() >= 20) {
    ff::OverwriteAt(f21, 20, "1");
    setToScs(128, 21, f21);
  }
  DbsUpdateChk(b128, 128, i128);
  return 0;
}

long SCPURINV::preisNach104(long op) {
  // The part's purchase price (record 104) from a checked position, net of
  // the condition discount.
  if (op < 2 || op > 4) return 0;
  if (gutschrift != 0 || !ff::IsBlank(getS(128, 1)) || getS(128, 2) != "40") return 0;
  if (!DDFeldDefiniert(104, 69) || !DDFeldDefiniert(119, 29)) return 0;
  if (!leseSatz27(getS(128, 19), 1) || !leseTeil("nur104", getS(128, 19), getS(128, 69), "", 1) || dbStatus != 0) {
    dbStatus = 0;
    return 0;
  }
  long i104 = isn;
  EAEKA_Kond_Eing ein;
  EAEKA_Kond_Ausg aus;
  EKA_Kond_Init(ein, aus);
  EKA_Kond_Eing_Init(ein);
  ein.appl = static_cast<unsigned long>(ApplHandle());
  ein.lieferant = ff::FitLeft(getS(125, 10), DDl(118, 1));
  ein.teileNr = ff::FitLeft(getS(128, 19), DDl(118, 2));
  ein.teileGruppe = ff::FitLeft(getS(27, 13), DDl(118, 3));
  ein.konditionsArt = "5";
  ein.belegArt = "B";
  ein.waehrungsCode = ff::FitLeft(lwkz, DDl(118, 9));
  ein.mengenEinheit = ff::FitLeft(getS(128, 63), DDl(118, 10));
  ein.preisEinheit = ff::FitLeft(getS(128, 52), DDl(118, 10));
  ein.datum = GV_termin.Get();
  ein.menge = getD(128, 62);
  EKA_Kond_Get(ein, aus);
  double rabatt = aus.rabatt;
  if (rabatt == 0) rabatt = getD(104, 67);
  double preis = getD(128, 54) == 0 ? getD(128, 51) : getD(128, 51) / getD(128, 54);
  if (rabatt != 0) preis -= preis * rabatt / 100;
  if (formatFeld(preis, 104, 68) == getS(104, 68)) return 0;
  msg.sPar1 = getS(128, 19);
  if (!DbsLockSelectedChk(104, 1, 1, b104, i104, "Weiter", "F006002") || dbStatus != 0) {
    dbStatus = 0;
    return 0;
  }
  SetToDOUBLE(104, 68, preis);
  setToScs(104, 69, GV_termin.Get());
  DbsUpdateChk(b104, 104, i104);
  DbsUnlockChk(104, 3, 0);
  return 0;
}

long SCPURINV::schreibPosOhneBest(long zeile) {
  auto fehler = [&](const char* detail) {
    msg.sPar2 = detail;
    return 0L;
  };
  const long von = zeile < 0 ? 0 : zeile, bis = zeile < 0 ? UPDA.row_count() : zeile + 1;
  for (long u = von; u < bis; ++u) {
    const long art = Wert(UPDA.row(u).get_data(0));
    if (art == 0) return fehler("UPDA,get_data0");
    if (art != 128) continue;
    const long re = Wert(UPDA.row(u).get_data(2)), bp = Wert(UPDA.row(u).get_data(3));
    if (re < 0) return fehler("UPDA,get_data2");
    if (bp < 0) return fehler("UPDA,get_data3");
    if (!getRePos(ohneBestModus || bp >= BP.row_count() ? "ZuAbOBE" : "ALLES", bp, re)) return 0;
    bM128 = RE.row(re).get_data(1, 0);
    if (bM128.IsEmpty()) return fehler("RE,get_data1");
    bM22 = RE.row(re).get_data(3, 1);
    if (bM22.IsEmpty() && !ohneBestModus) return fehler("RE,get_data3");
    isn128 = Wert(RE.row(re).get_data(2));
    msg.sPar1 = "128";
    msg.sPar2 = getS(128, 4) + "/" + getS(128, 6);
    b128 = bM128;
    setToFeld(128, 4, 125, 12);
    setToFeld(128, 11, 125, 12);
    bM128 = b128;
    SCString such = b128;
    long i128 = isn128;
    if (!DbsSelectChk(such, 128, 0, 1, i128)) return 0;
    if (dbStatus != 0) {
      if (!DbsInsertChk(b128, 128, i128)) return 0;
    } else if (!DbsUpdateChk(b128, 128, i128)) {
      return 0;
    }
    isn128 = i128;
    if (!RE.row(re).set_data(2, SCString(std::to_string(i128))) || !RE.row(re).set_data(1, 0, b128) ||
        !RE.row(re).set_data(1, 1, b128))
      return fehler("RE,set_data1");
    if (PreisTSS(2) != 0 || preisNach104(2) != 0) return 0;
  }
  for (long u = von; u < bis; ++u) {
    const long art = Wert(UPDA.row(u).get_data(0));
    if (art == 0) return fehler("UPDA,get_data0");
    if (art != 129) continue;
    long j = Wert(UPDA.row(u).get_data(2));
    if (j < 0) return fehler("UPDA-ZuAb,get_data2");
    if (getD129(j, "", "") < 0) return fehler("getD129");
    msg.sPar1 = "129";
    msg.sPar2 = ff::TrimBlanks(getS(129, 4)) + "/" + ff::TrimBlanks(getS(129, 45)) + "/" +
                ff::TrimBlanks(getS(129, 46));
    setToFeld(129, 2, 125, 12);
    if (meldungenAus) setToFeld(129, 5, 125, 13);
    SCString such = b129;
    long i129 = isn129;
    if (!DbsSelectChk(such, 129, 0, 1, i129)) return 0;
    if (dbStatus != 0) {
      if (!DbsInsertChk(b129, 129, i129)) return 0;
    } else if (!DbsUpdateChk(b129, 129, i129)) {
      return 0;
    }
    bM129 = b129;
    if (setArrayD129(j, i129, "") < 0) return fehler("setArrayD129");
    setZuAbKenn(0);
  }
  DbsUnlockChk(128, 3, 0);
  dbStatus = 0;
  return 1;
}
