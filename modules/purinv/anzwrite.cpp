// Down-payment lines (record 140) and their down payments (record 139) in
// the check before writing and in the writer: new, changed and removed
// lines go into UPDA, the writer stores them with the down payment's
// amounts and state; command 461 gives back what a checked invoice took
// from its down payments before the invoice goes.
#include <string>

#include "euro/euro.h"
#include "frame/fields.h"
#include "modutil/modutil.h"
#include "purinv.h"
#include "runlib/dd.h"

namespace ff = frame::fields;
using modutil::DDFeldDefiniert;

namespace {
long Wert(const SCString& s) { return ff::WholeNumber(s); }
SCString Zahl(long n) { return SCString(std::to_string(n)); }
}  // namespace

long SCPURINV::testRechANZ() {
  const long c = anzANZ("");
  double x = 0;
  for (long p = 0; p < c; ++p) {
    bM140 = ANZ.row(p).get_data(0, 1);
    if (bM140.IsEmpty()) {
      msg.sPar1 = "testRech-";
      msg.sPar2 = "getANZ,2,1";
      if (!meldungenAus) MsgZeigen("F000231");
      return -9;
    }
    if (getD(-140, 4) > x) x = getD(-140, 4);
  }
  for (long p = 0; p < c; ++p) {
    long q = -1;
    if (!getANZ("ALLES", p, q)) return -9;
    bM140 = ANZ.row(p).get_data(0, 1);
    isnSatz = Wert(ANZ.row(p).get_data(1));
    const double a = getD(140, 18);
    long r = 0;
    if (isnSatz != 0 && a == 0) {
      r = insUPDA(140, 1, p, q);
    } else if (isnSatz == 0 && a != 0) {
      x += 1;
      SetToDOUBLE(140, 4, x);
      if (!ANZ.row(p).set_data(0, 0, b140)) return -9;
      r = insUPDA(140, 2, p, q);
    } else if (isnSatz != 0 && (b140 != bM140 || b139 != ANZb.row(q).get_data(0, 1))) {
      r = insUPDA(140, 4, p, q);
    }
    if (r < 0) return -9;
  }
  return 0;
}

long SCPURINV::schreibANZ() {
  auto fehler = [&](long code, const char* detail) {
    msg.sPar1 = "schreibRech:";
    msg.sPar2 = detail;
    if (!meldungenAus) MsgZeigen("F000231");
    return code;
  };
  auto setze = [&](long satz, long feld, const SCString& wert) {
    if (DDFeldDefiniert(satz, feld)) setToScs(satz, feld, wert);
  };
  for (long u = 0; u < UPDA.row_count(); ++u) {
    const long art = Wert(UPDA.row(u).get_data(0));
    if (art == 0) return fehler(-20, "UPDA,get_data0");
    if (art != 140) continue;
    const long op = Wert(UPDA.row(u).get_data(1));
    const long p = Wert(UPDA.row(u).get_data(2));
    if (p < 0) return fehler(-21, "UPDA-ANZ,get_data2");
    long q = -1;
    if (!getANZ("ALLES", p, q)) return -23;
    bM140 = ANZ.row(p).get_data(0, 1);
    bM139 = ANZb.row(q).get_data(0, 1);
    msg.sPar1 = "140";
    msg.sPar2 = ff::TrimBlanks(getS(140, 3)) + "/" + ff::TrimBlanks(getS(140, 4));
    long i140 = Wert(ANZ.row(p).get_data(1));
    if (op == 1) {
      SCString such = bM140;
      if (!DbsSelectChk(such, 140, 0, 1, i140, 1, "F000245") || dbStatus != 0) return -40;
      if (!DbsDeleteChk(140, such, i140)) return -41;
      if (!ANZ.row(p).set_data(1, "0")) return fehler(-41, "ANZ,set_data1");
    } else if (op >= 2 && op <= 4) {
      if (op == 2) {
        setToFeld(140, 3, 125, 12);
        setToFeld(140, 5, 125, 13);
        setze(139, anzModus == 1 ? 18 : 19, getS(125, 13));
      }
      if (op == 4) {
        setze(140, 32, GV_termin.Get());
        setze(140, 33, GV_sbkurz.Get());
      }
      SCString such = b140;
      if (!DbsSelectChk(such, 140, 0, 1, i140)) return op == 2 ? -42 : -43;
      if (dbStatus != 0) {
        if (!DbsInsertChk(b140, 140, i140)) return dbStatus == 14 ? 14 : -42;
      } else if (!DbsUpdateChk(b140, 140, i140)) {
        return -44;
      }
      if (!ANZ.row(p).set_data(1, Zahl(i140)) || !ANZ.row(p).set_data(0, 0, b140) ||
          !ANZ.row(p).set_data(0, 1, b140))
        return fehler(-42, "ANZ,set_data0");
    } else {
      return fehler(-45, "UPDA-ANZ,get_data1");
    }
    // The down payment behind the line.
    auto zustand = [&](const char* z) { setze(139, 7, z); };
    if (anzModus == 1) {
      if (DDFeldDefiniert(139, 14) && DDFeldDefiniert(139, 31))
        setToScs(139, 14, umrechWaehrung(lwkz, 139, 14, getS(139, 13), getS(139, 31), getS(139, 32)));
      if (DDFeldDefiniert(139, 7) && getS(139, 7) < SCString("87") && getD(139, 13) > 0)
        zustand(getD(139, 11) <= getD(139, 13) ? "85" : "82");
      setze(139, 20, GV_termin.Get());
    } else if (anzModus == 2) {
      bM2140 = ANZ.row(p).get_data(2, 1);
      if (DDFeldDefiniert(139, 16) && DDFeldDefiniert(139, 31))
        setToScs(139, 16, umrechWaehrung(lwkz, 139, 16, getS(139, 15), getS(139, 31), getS(139, 32)));
      if (DDFeldDefiniert(139, 7)) {
        if (getS(139, 7) <= SCString("89") && getD(139, 15) > 0)
          zustand(getD(139, 11) <= getD(139, 15) ? "89" : "87");
        if (getS(139, 7) > SCString("85") && getD(139, 15) <= 0)
          zustand(getD(139, 11) <= getD(139, 13) ? "85" : "82");
      }
      if (!bM2140.IsEmpty() && b2140 != bM2140) {
        msg.sPar1 = "140/ANZ";
        msg.sPar2 = ff::TrimBlanks(getS(2140, 3)) + "/" + ff::TrimBlanks(getS(2140, 4));
        SCString such = bM2140;
        long i2140 = 0;
        if (!DbsSelectChk(such, 140, 0, 1, i2140, 1, "F000245")) return -60;
        if (dbStatus == 0 && DDFeldDefiniert(140, 44) && DDFeldDefiniert(140, 45) &&
            getS(140, 44) == ff::FitLeft(getS(2140, 3), DDl(140, 44)) &&
            getS(140, 45) == ff::FitLeft(getS(2140, 4), DDl(140, 45)) && getL(2140, 2) == 0)
          DbsUpdateChk(b2140, 140, i2140);
        dbStatus = 0;
      }
      setze(139, 21, GV_termin.Get());
    }
    if (DDFeldDefiniert(139, 7) && getD(139, 13) <= 0) zustand("80");
    if (b139 != bM139) {
      setze(139, 28, GV_termin.Get());
      setze(139, 29, GV_sbkurz.Get());
      msg.sPar1 = "139";
      msg.sPar2 = ff::TrimBlanks(getS(139, 3)) + "/" + ff::TrimBlanks(getS(139, 5));
      SCString such = bM139;
      long i139 = 0;
      if (!DbsSelectChk(such, 139, 0, 1, i139, 1, "F000245")) return -50;
      if (dbStatus == 0) {
        DbsUpdateChk(b139, 139, i139);
        if (!ANZb.row(q).set_data(0, 0, b139) || !ANZb.row(q).set_data(0, 1, b139))
          return fehler(-50, "ANZb,set_data0");
      }
      dbStatus = 0;
    }
  }
  dbStatus = 0;
  return 0;
}

long SCPURINV::anzZurueckVor461() {
  // Before the whole invoice goes: every active down-payment line gives back
  // its amount; a checked one also what it took from its down payment.
  const long c = anzANZ("");
  for (long p = 0; p < c; ++p) {
    long q = -1;
    if (!getANZ("ALLES", p, q)) return 0;
    if (getS(140, 7) == "- ") continue;
    const long feld139 = anzModus == 1 ? 35 : 36;
    const long feld255 = anzModus == 1 ? 1700 : 1730;
    if (getS(140, 7) == "40" && DDFeldDefiniert(139, feld139))
      SetToDOUBLE(139, feld139, getD(139, feld139) - getD(255, feld255));
    SetToDOUBLE(255, feld255, 0);
    if (!setANZbetr(p)) return 0;
  }
  return 1;
}

long SCPURINV::anzStufeEnde() {
  // Leaving the down-payment stage: 1111 keeps the current line, any other
  // event puts every line and its down payment back as they were read.
  if (ereignisCode == 1111) {
    if (!pos_inArrayANZ(aktAnzZeile)) return -9;
  } else {
    const long n = anzANZ("");
    for (long r = 0; r < n; ++r) {
      GridRt& z = ANZ.row(r);
      if (!z.set_data(0, 0, z.get_data(0, 1))) return msg.sPar2 = "Abo,set_data0,0", 13;
      if (anzModus == 2 && !z.set_data(2, 0, z.get_data(2, 1))) return msg.sPar2 = "Abo,set_data2,0", 13;
      const long q = Wert(z.get_data(3));
      if (q < 0 || q >= ANZb.row_count() || !ANZb.row(q).set_data(0, 0, ANZb.row(q).get_data(0, 1)))
        return msg.sPar2 = "ANZb-Abo,set_data0,0", 13;
    }
  }
  return setANZbetr(-1) ? 14 : -9;
}
