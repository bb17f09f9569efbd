// Changes that go over every position of the open invoice at once: a new
// exchange rate of the header into positions, links and down-payment lines
// (updaPosit), and the header's transfer mark or checked state into the
// positions and down payments with their list rows (updaShowStaZu). The
// database is written later by the writer.
#include <string>

#include "frame/fields.h"
#include "purinv.h"
#include "runlib/dd.h"

namespace ff = frame::fields;

long SCPURINV::updaPosit(const SCString&, long listeNr, GridRtBase& felder) {
  const char* proz = "updaPosit:";
  const long r0 = aktZeile;
  if (listeNr != 2 && listeNr != 3) return Spur(proz, "Array"), 0;
  const SCString block = ff::MidPadded(dd255satz, 1441, 60);
  GridRtBase& l = liste(listeNr);
  for (long s = 0; s < l.row_count(); ++s) {
    if (listeNr == 2) {
      long b = 0, i = 0;
      if (!getRows(s, 2, b, i) || !getRePos("ALLES", b, i)) return 0;
      setToFeld(128, 27, 125, 19);
      setToFeld(128, 28, 125, 20);
      if (gutschrift == 0 && getD(128, 91) != 0 && getS(128, 27) != getS(-128, 27)) {
        setToScs(128, 91, "2");
        if (einTLB_Auto) ff::OverwriteAt(dd255satz, 1441, "1");
      }
      if (!RE.row(i).set_data(1, 0, b128)) return Spur(proz, "RE,set_data1,0"), 0;
      if (!RE.row(i).set_data(4, ff::MidPadded(dd255satz, 1441, 60))) return Spur(proz, "RE,set_data4"), 0;
    } else {
      aktZeile = s;
      stlGalZeile = s;
      if (!getCursorPos()) return 0;
      setToFeld(128, 27, 125, 19);
      setToFeld(128, 28, 125, 20);
      if (getD(125, 19) != getD(22, 72)) {
        if (gutschrift == 0) {
          setToScs(128, 1, "*");
          setToScs(128, 91, "2");
          if (einTLB_Auto) ff::OverwriteAt(dd255satz, 1441, "1");
        }
        showZuAbZeilen("PGM120_1_PRK", aktZeile, felder);
      }
      if (!l.row(aktZeile).set_data(1, b128)) return Spur(proz, "GAL,set_data,1"), 0;
      if (!l.row(aktZeile).set_data(3, ff::MidPadded(dd255satz, 1441, 60))) return Spur(proz, "GAL,set_data,3"), 0;
    }
  }
  for (long k = 0; k < D129.row_count(); ++k) {
    long kk = k;
    if (getD129(kk, "", "") < 0) return 0;
    setToFeld(129, 17, 125, 19);
    setToFeld(129, 18, 125, 20);
    if (!D129.row(k).set_data(0, 0, b129)) return Spur(proz, "D129,set_data0,0"), 0;
  }
  if (listeNr == 3) {
    // Back to the row the clerk stood on; none while the list was empty.
    aktZeile = r0;
    stlGalZeile = r0;
    if (r0 < 0) return 1;
    return getCursorPos() ? 1 : 0;
  }
  ff::OverwriteAt(dd255satz, 1441, block);
  const long n = anzANZ("");
  for (long p = 0; p < n; ++p) {
    long pb = -1;
    if (!getANZ("ALLES", p, pb)) return 0;
    bM140 = ANZ.row(p).get_data(0, 1);
    setToFeld(140, 37, 125, 19);
    setToFeld(140, 38, 125, 20);
    if (!pos_inArrayANZ(p)) return Spur(proz, "ANZ,set_data0,0"), 0;
  }
  return 1;
}

long SCPURINV::updaShowStaZu(const SCString& modus, long listeNr, GridRtBase& felderRAB, GridRtBase& felderRAL,
                             GridRtBase& felderREM) {
  const char* proz = "updaShowStaZu:";
  const bool geprueft = modus == "Geprueft";
  GridRtBase& l = liste(listeNr);
  for (long s = 0; s < l.row_count(); ++s) {
    long b = 0, i = 0;
    if (!getRows(s, listeNr, b, i) || !getRePos("ALLES", b, i)) return 0;
    const long o = suchRowBST(getS(128, 9));
    if (o < -1 || (o >= 0 && !getBkoAusBST(o))) return 0;
    if (!(getS(128, 2) < SCString("40") || getS(128, 1) != getS(125, 1))) continue;
    if (!geprueft) {
      setToFeld(128, 1, 125, 1);
    } else if (getS(128, 2) < SCString("40")) {
      setToFeld(128, 2, 125, 7);
      setToScs(128, 70, GV_termin.Get());
      setToScs(128, 71, GV_sbkurz.Get());
      if (!setMengenBpo_Bew(b, i, getD(128, 62), 1)) return 0;
    }
    if (!RE.row(i).set_data(1, 0, b128)) {
      msg.sPar1 = proz;
      msg.sPar2 = "RE,set_data1,0";
      MsgZeigen("F000231");
      return 0;
    }
    showZuAbZeilen("PURINV_4_REM", s, felderREM);
    const long t1 = suchRx_uebRE(0, 1, i);
    if (t1 < -1) return 0;
    if (t1 >= 0) showZuAbZeilen("PURINV_2_RAB", t1, felderRAB);
    const long t4 = suchRx_uebRE(0, 4, i);
    if (t4 < -1) return 0;
    if (t4 >= 0) showZuAbZeilen("PURINV_3_RAL", t4, felderRAL);
  }
  const long n = anzANZ("");
  for (long p = 0; p < n; ++p) {
    long pb = -1;
    if (!getANZ("ALLES", p, pb)) return 0;
    if (getS(140, 7) == "- ") continue;
    bM140 = ANZ.row(p).get_data(0, 1);
    if (!(getS(140, 7) < SCString("40") || getS(140, 1) != getS(125, 1))) continue;
    if (!geprueft) {
      setToFeld(140, 1, 125, 1);
    } else if (getS(140, 7) < SCString("40")) {
      setToFeld(140, 7, 125, 7);
      setToScs(140, 26, GV_termin.Get());
      setToScs(140, 27, GV_sbkurz.Get());
      if (anzModus == 1) SetToDOUBLE(139, 35, getD(139, 35) + getD(140, 18));
      else SetToDOUBLE(139, 36, getD(139, 36) - getD(140, 18));
    }
    if (!pos_inArrayANZ(p)) {
      msg.sPar1 = proz;
      msg.sPar2 = "ANZ,set_data0,0";
      MsgZeigen("F000231");
      return 0;
    }
  }
  minMaxBelegNr(2);
  return 1;
}
