// The script runner and the price effects of a verified invoice position:
// the price correction handed to the script and spread over the stock
// allocations (86) and batches (88) of the receipt, the pricing of the
// unpriced movements of the part and period (22), the operation records of
// the production order (65), the allocation cursor, and the posting period
// of the financial transfer.
#include <string>

#include "frame/fields.h"
#include "hookfn/production.h"
#include "modutil/modutil.h"
#include "purinv.h"
#include "runlib/dbs.h"
#include "runlib/dd.h"
#include "runlib/pgi.h"
#include "runlib/prot.h"

namespace ff = frame::fields;
using modutil::DDFeldDefiniert;

long SCPURINV::runSkript(const SCString& name) {
  HookRtError& fehler = hookInstanz.QueryErrorObject();
  fehler.Clear();
  long r = 0;
  if (name == "SonstKostFST") {
    long aus = 0;
    r = SonstKostFST(appl, hookInstanz, hookDaten, pgmNrText, b259, aus);
  } else {
    r = hookInstanz.Run(scriptDatei, hookDaten, 1);
  }
  if (r == 0) return 0;
  fehler.BuildMsgText(107);
  SCString text;
  fehler.QueryMsgText(text, 0);
  SvcMessageBox(ApplHandle(), text, 0);
  KCProt prot("EKA-FEHL.DAT", 1);
  fehler.QueryMsgText(text, 1);
  text += "\n";
  prot.Write(text);
  prot.Close();
  return 1;
}

long SCPURINV::leseZuordnung(const SCString& modus, const SCString& art) {
  long c = ausINI_Long("PURINV", "VbKostStlLPCV", 0);
  SCString r1 = getS(22, 10), r2 = getS(22, 11);
  long isn86 = 0;
  if (modus == "start") {
    setToScs(86, 0, "");
    setToScs(86, 22, weKz);
    setToScs(86, 23, r1);
    setToScs(86, 24, r2);
    if (!DbsSelectChk(b86, 86, 0, 4, isn86) || dbStatus != 0) return 0;
  } else {
    if (!DbsFetchNextChk(b86, 86, 0, 4, isn86)) return 0;
  }
  if (dbStatus != 0 || getS(86, 22) != ff::FitLeft(weKz, DDl(86, 22)) || getS(86, 23) != r1 || getS(86, 24) != r2)
    return 0;
  if (art != "PrKorr" && c != 0 && DDFeldDefiniert(86, 54) && getS(86, 54) == leer(86, 54)) {
    b84 = ff::BlankRecord(84);
    setToFeld(84, 1, 86, 14);
    setToFeld(84, 2, 86, 15);
    long i84 = 0;
    if (DbsSelectChk(b84, 84, 0, 1, i84) && dbStatus == 0 && DDFeldDefiniert(84, c)) setToFeld(86, 54, 84, c);
  }
  return isn86 == 0 ? 1 : isn86;
}

long SCPURINV::buchePreisKorr(long& korrigiert, long& fehlgeschlagen) {
  if (gutschrift == 1) return 0;
  b254 = SCString(100, ' ');
  PgiAssociateBUFINDEX(254, b254, ApplHandle());
  hookInstanz.SetApplHandle(ApplHandle());
  b138 = b22;
  HookRtDataMWI& d = hookDaten;
  const SCString lw = lwkz;
  d.TextA[5] = getS(128, 19);
  d.TextA[10] = getS(22, 28);
  for (int i = 1; i <= 5; ++i) d.NumA[i] = 0;
  const SCString f69 = getS(128, 69);
  d.TextA[21] = f69;
  d.TextC[2] = "";
  if (satz146 && getS(106, 105) != leer(106, 105)) d.TextC[2] = getS(106, 105);
  double f29 = getD(22, 29);
  d.TextA[11] = umrechPreis(getS(22, 31), getS(22, 28), getS(22, 30), f29 == 0 ? SCString("1") : formatFeld(1.0 / f29, 22, 29),
                            getS(22, 32), lw, getS(22, 31), getS(128, 68), getS(128, 52), getS(128, 53), getS(128, 54),
                            lw, "1", getS(128, 19), 22, 31);
  SCString wert84 = umrechWaehrung(lw, 22, 84, getS(128, 101), getS(128, 26), getS(128, 27));
  if (getD(22, 85) == 0) {
    setToScs(22, 84, wert84);
    d.NumA[5] = getD(22, 84);
    SetToDOUBLE(22, 85, 0);
  } else {
    setToScs(22, 85, wert84);
    d.NumA[5] = getD(22, 85);
    SetToDOUBLE(22, 84, 0);
  }
  d.TextA[14] = getS(22, 24);
  d.TextA[19] = umrechWaehrung(lw, 128, 31, getS(128, 31), getS(128, 26), getS(128, 27));
  d.MwiDouble[1] = ff::Number(umrechPreis(getS(128, 105), getS(128, 68), getS(128, 52), getS(128, 53), getS(128, 54),
                                          lw, getS(128, 105), getS(6, 13), getS(27, 7), "", "", getS(128, 26),
                                          getS(128, 27), getS(128, 19), 128, 105));
  d.TextA[29] = getS(22, 2);
  const double diff = getD(-22, 33) - ff::Number(d.TextA[19]);
  d.TextA[31] = formatFeld(diff, 128, 31);
  d.TextA[8] = getS(22, 19);
  d.TextA[9] = getS(22, 20);
  d.TextA[30] = GV_sbkurz.Get();
  d.TextA[12] = getS(22, 32);
  d.TextB[13] = getS(128, 105);
  d.TextB[14] = getS(128, 52);
  d.TextB[15] = getS(128, 54);
  d.TextB[16] = getS(128, 53);
  d.TextB[17] = getS(128, 26);
  d.TextB[18] = getS(128, 27);
  if (DDFeldDefiniert(22, 78)) d.SchlussText = getS(128, 28);
  rechnePreis(4, 0);
  d.TextA[16] = getS(128, 62);
  d.TextA[13] = getS(128, 64);
  if (ff::CharAt(dd255satz, 1441) != '0' && ff::CharAt(dd255satz, 1441) != ' ') {
    b254.SetAt(20, getS(128, 69) == f69 ? '0' : '2');
    b254.SetAt(21, getS(116, 1) == leer(116, 1) ? 'J' : 'N');
  }
  d.TextB[11] = getS(116, 3);
  d.TextB[12] = DDFeldDefiniert(116, 14) ? getS(116, 14) : SCString();
  d.MwiDouble[0] = getD(128, 57);
  d.MwiDouble[2] = getD(128, 58);
  if (runSkript("") != 0) {
    ++fehlgeschlagen;
    return 1;
  }
  ++korrigiert;
  if (getL(6, 87) == 0) return 0;
  auto melden = [&]() {
    msg.sPar1 = ff::TrimBlanks(getS(22, 5));
    msg.sPar2 = getS(22, 6);
    msg.sPar3 = ff::TrimBlanks(ff::MidPadded(b86, DDp(86, 15, 1), DDl(86, 15, 1)));
    msg.sPar4 = ff::TrimBlanks(ff::MidPadded(b86, DDp(86, 5, 1), DDl(86, 5, 1)));
    MsgZeigen("F745001");
  };
  long r = leseZuordnung("start", "PrKorr");
  if (r == 0) {
    b86 = SCString(static_cast<size_t>(SvcQueryRecordLen(86)), '?');
    melden();
    return 0;
  }
  const double menge22 = getD(22, 24);
  while (r != 0) {
    bool fehler = false;
    // Lock the allocation and its batch; both are written in one unit of
    // work so that neither changes without the other.
    if (!DbsLockSelectedChk(86, 1, 4, b86, r, "Abbruch", "")) {
      melden();
      r = leseZuordnung("next", "PrKorr");
      continue;
    }
    b88 = ff::BlankRecord(88);
    setToFeld(88, 2, 86, 4);
    setToFeld(88, 3, 86, 14);
    setToFeld(88, 4, 86, 5);
    long isn88 = 0;
    if (!DbsSelectChk(b88, 88, 0, 1, isn88) || dbStatus != 0) {
      b88 = SCString(static_cast<size_t>(SvcQueryRecordLen(88)), '?');
      fehler = true;
    } else if (!DbsLockSelectedChk(88, 1, 1, b88, isn88, "Abbruch", "")) {
      fehler = true;
    }
    if (!fehler) {
      double s = menge22 == 0 ? 0 : getD(86, 39) / menge22 * diff;
      if (s != 0) {
        SetToDOUBLE(86, 10, getD(86, 10) - s);
        SetToDOUBLE(88, 12, getD(88, 12) - s);
        if (getD(88, 12) < 0) {
          SetToDOUBLE(88, 12, ff::Number(d.TextA[19]));
          // The allocation's value is its quantity share of the receipt's
          // value, not of a price.
          SetToDOUBLE(86, 10, menge22 == 0 ? 0 : getD(86, 39) / menge22 * ff::Number(d.TextA[19]));
        }
        double q = getD(88, 7) + getD(88, 8) + getD(88, 9);
        if (q != 0) {
          double p = getD(88, 12) / q;
          if (getD(88, 15) != 0) p *= getD(88, 15);
          SetToDOUBLE(88, 14, p);
        }
        setToScs(88, 24, GV_termin.Get());
        setToScs(88, 26, GV_sbkurz.Get());
        setToScs(86, 37, GV_termin.Get());
        setToScs(86, 38, GV_sbkurz.Get());
        dbs::UnitOfWork arbeit(ApplHandle());
        if (!DbsUpdateChk(b88, 88, isn88) || !DbsUpdateChk(b86, 86, r)) {
          fehler = true;
          arbeit.Rollback();
        } else {
          arbeit.Commit();
        }
      }
    }
    if (fehler) melden();
    r = leseZuordnung("next", "PrKorr");
  }
  return 0;
}

long SCPURINV::preisNach22() {
  const SCString k22 = b22, kM22 = bM22;
  auto ende = [&](long r) {
    b22 = k22;
    bM22 = kM22;
    return r;
  };
  if (getD(-22, 31) != 0) return ende(1);
  bM22 = b22;
  if (!leseBew(22)) return ende(0);
  SCString bk = GV_bukennz.Get();
  SCString preisKz = SCString(1, ff::CharAt(bk, 14)) + SCString(1, ff::CharAt(bk, 1));
  SCString von = ff::MidPadded(dd255satz, 1444, 8), bis = ff::MidPadded(dd255satz, 1452, 8);
  const double preis = getD(-22, 24) == 0 || getD(-22, 29) == 0
                           ? 0
                           : getD(-22, 33) / getD(-22, 24) * getD(-22, 32) / getD(-22, 29);
  const SCString teil = getS(-22, 5);
  SCString art65 = SCString(1, ff::CharAt(GV_rest.Get(), 60));
  bool erster = true;
  long isn22 = isn;
  for (;;) {
    if (!erster) {
      if (!DbsFetchNextChk(b22, 22, 0, 5, isn22)) return ende(0);
      if (dbStatus == dbs::kEndOfIndex) return ende(1);
    } else {
      isn22 = isn;
      if (dbStatus != 0 && dbStatus != 10) return ende(1);
    }
    erster = false;
    if (getS(22, 5) != teil) return ende(1);
    if (getS(22, 7) != preisKz || getS(22, 2) < von || getS(22, 2) > bis || getD(22, 31) != 0) continue;
    msg.sPar1 = teil;
    if (!DbsLockSelectedChk(22, 1, 5, b22, isn22, "Weiter", "F751027") || dbStatus != 0) continue;
    double u = getD(22, 32);
    setToFeld(22, 26, 22, 24);
    SetToDOUBLE(22, 31, preis);
    SetToDOUBLE(22, 33, u == 0 ? 0 : getD(22, 31) * getD(22, 24) / u);
    setToScs(22, 4, GV_datum.Get());
    setToScs(22, 49, GV_sbkurz.Get());
    if (!DbsUpdateChk(b22, 22, isn22) || dbStatus != 0) continue;
    // Operation totals of the priced movements of the same operation.
    const SCString k = b22;
    const SCString s18 = getS(22, 18), s19 = getS(22, 19), s20 = getS(22, 20), s39 = getS(22, 39);
    double v = 0, m = 0;
    long isnOp = 0;
    SCString op = k;
    if (!DbsSelectChk(op, 22, 0, 2, isnOp)) return ende(0);
    while (dbStatus == 0 || dbStatus == 10) {
      if (ff::FieldText(op, 22, 18) != s18 || ff::FieldText(op, 22, 19) != s19 || ff::FieldText(op, 22, 20) != s20 ||
          ff::FieldText(op, 22, 39) != s39)
        break;
      if (ff::FieldText(op, 22, 7) == preisKz && ff::FieldNumber(op, 22, 31) != 0) {
        v += ff::FieldNumber(op, 22, 33);
        m += ff::FieldNumber(op, 22, 24);
      }
      if (!DbsFetchNextChk(op, 22, 0, 2, isnOp)) return ende(0);
    }
    double a = m == 0 ? 0 : v / m * u;
    b22 = k;
    if (DbsSelectISN(ApplHandle(), 22, 0, 5, b22, static_cast<unsigned long>(isn22)) != 0) return ende(0);
    b65 = ff::BlankRecord(65);
    setToScs(65, 1, art65);
    SetToDOUBLE(65, 6, getD(22, 19));
    SetToDOUBLE(65, 7, getD(22, 20));
    SetToDOUBLE(65, 8, getD(22, 39));
    const SCString schl65 = getS(65, 1) + getS(65, 6) + getS(65, 7) + getS(65, 8);
    long isn65 = 0;
    if (!DbsSelectChk(b65, 65, 0, 4, isn65)) continue;
    if ((dbStatus != 0 && dbStatus != 10) || getS(65, 1) + getS(65, 6) + getS(65, 7) + getS(65, 8) != schl65 ||
        getL(65, 5) != 0)
      continue;
    msg.sPar1 = "65";
    msg.sPar2 = getS(22, 19);
    SCString gesperrt = b65;
    auto fehler65 = [&]() {
      msg.sPar1 = getS(65, 4);
      msg.sPar2 = getS(65, 5);
      msg.sPar3 = getS(22, 19);
      msg.sPar4 = getS(22, 20);
      MsgZeigen("F751044");
    };
    if (!DbsLockSelectedChk(65, 1, 4, b65, isn65, "Abbruch", "") || dbStatus != 0) {
      fehler65();
      continue;
    }
    setToScs(65, 29, formatZahl(v, "N11.2"));  // the value field of 65 is a text field
    SetToDOUBLE(65, 80, a);
    setToScs(65, 11, GV_datum.Get());
    setToScs(65, 91, GV_sbkurz.Get());
    if (!DbsUpdateChk(b65, 65, isn65)) fehler65();
  }
}

long SCPURINV::preisNach65() {
  double w = ff::Number(umrechWaehrung(lwkz, 128, 31, getS(128, 31), getS(128, 26), getS(128, 27)));
  b65 = ff::BlankRecord(65);
  setToScs(65, 1, SCString(1, ff::CharAt(GV_rest.Get(), 61)));
  setToFeld(65, 6, 107, 93);
  setToFeld(65, 7, 107, 94);
  setToFeld(65, 8, 107, 95);
  const SCString schl = getS(65, 1) + getS(65, 6) + getS(65, 7) + getS(65, 8);
  auto schluessel = [&]() { return getS(65, 1) + getS(65, 6) + getS(65, 7) + getS(65, 8); };
  long isn65 = 0;
  if (!DbsSelectChk(b65, 65, 0, 4, isn65)) return 1;
  if ((dbStatus != 0 && dbStatus != 10) || schluessel() != schl || getL(65, 5) != 0) return 1;
  auto fehler65 = [&]() {
    msg.sPar1 = getS(65, 4);
    msg.sPar2 = getS(65, 5);
    msg.sPar3 = getS(107, 93);
    msg.sPar4 = getS(107, 94);
    MsgZeigen("F751044");
  };
  msg.sPar1 = "65";
  msg.sPar2 = getS(107, 93);
  if (!DbsLockSelectedChk(65, 1, 4, b65, isn65, "Abbruch", "") || dbStatus != 0) {
    fehler65();
    return 1;
  }
  setToScs(65, 29, formatZahl(getD(65, 29) - getD(-22, 33) + w, "N11.2"));
  setToScs(65, 11, GV_datum.Get());
  setToScs(65, 91, GV_sbkurz.Get());
  if (!DbsUpdateChk(b65, 65, isn65)) {
    fehler65();
    return 1;
  }
  for (;;) {
    if (!DbsFetchNextChk(b65, 65, 0, 4, isn65) || dbStatus != 0 || schluessel() != schl) return 1;
    if (getD(65, 24) != getD(22, 24) || ff::TrimBlanks(getS(65, 15)) != getS(22, 2)) continue;
    msg.sPar1 = "65";
    msg.sPar2 = getS(107, 93);
    if (!DbsLockSelectedChk(65, 1, 4, b65, isn65, "Abbruch", "") || dbStatus != 0) {
      fehler65();
      return 1;
    }
    setToScs(65, 29, formatZahl(w, "N11.2"));
    setToFeld(65, 83, 22, 32);
    double pe = getD(65, 24);
    setToScs(65, 80, formatFeld(pe == 0 ? 0 : w / pe * getD(65, 83), 65, 80));
    setToScs(65, 11, GV_datum.Get());
    setToScs(65, 91, GV_sbkurz.Get());
    if (!DbsUpdateChk(b65, 65, isn65)) {
      fehler65();
      return 1;
    }
  }
}

long SCPURINV::setFIBUperiode(long fibuZeile) {
  long jahrPos = 0, periodePos = 0;
  if (fibuArt == 10) {
    jahrPos = 9, periodePos = 13;
  } else if (fibuArt == 7) {
    if (ausINI_String("PGM127-DIA", "F8", "N") != "Y") return 1;
    jahrPos = 20, periodePos = 24;
  } else {
    return 1;
  }
  SCString jahr = ff::MidPadded(dd255satz, 2261, 4), periode = ff::MidPadded(dd255satz, 2266, 2);
  if (ff::Number(jahr) == ff::Number(ff::MidPadded(b1, jahrPos, 4)) &&
      ff::Number(periode) == ff::Number(ff::MidPadded(b1, periodePos, 2)))
    return 1;
  msg.sPar1 = b1.Left(8);
  SCString kopie = b1;
  long isn1 = 0;
  if (!DbsSelectChk(kopie, 1, 1, 1, isn1, 1, "F000007") || dbStatus != 0) return 0;
  periode.Replace(" ", "0");
  if (b1.GetLength() < 128) b1 = ff::FitLeft(b1, 128);
  ff::OverwriteAt(b1, jahrPos, jahr);
  ff::OverwriteAt(b1, periodePos, periode);
  if (fibuZeile >= 0 && fibuZeile < FIBU.row_count()) FIBU.row(fibuZeile).set_data(3, b1);
  return DbsUpdateChk(b1, 1, isn1) ? 1 : 0;
}
