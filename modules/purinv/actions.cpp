// Action routines that the main dialog and the invoice import share: the
// re-check of a position after its price field 104 changed, the reset
// before an imported invoice, the order-position row of an imported line,
// and the cost-accounting defaults of a surcharge kind from the price
// settings.
#include <string>

#include "frame/fields.h"
#include "purinv.h"
#include "runlib/dd.h"
#include "runlib/ini.h"

namespace ff = frame::fields;

long SCPURINV::akzptPreisAbw() {
  const SCString f104 = getS(128, 104);
  if (f104 == ff::FieldText(b11128, 128, 104) && f104 == getS(-128, 104)) return 11;
  // The price test decides; a refused price goes back to the stored value
  // and is tested once more. A stored value refused as well stays: the
  // repetition ends there instead of running on without end.
  SCString gemerkt;
  for (long durchlauf = 0; durchlauf < 2; ++durchlauf) {
    gemerkt = getS(128, 104);
    if (!rechnePreis(2, 0) || !posBetrMitZuAbPos(0)) return -9;
    if (posPreisTest(1, "akzptNO") == 0) break;
    setToFeld(128, 104, -128, 104);
  }
  if (getS(128, 104) != gemerkt || getS(128, 104) != f104) {
    if (!meldungenAus) MsgZeigen("M751019");
  }
  setPosStatus20();
  if (!summeRechnungGesamt(listAuswahl, 0, aktZeile, 1, 0)) return -9;
  testPrKorr("", aktListe);
  return 12;
}

long SCPURINV::initXmlRechnung() {
  if (!initRech("ALL")) return -9;
  DbsUnlockChk(125, 3, 0);
  kopfSperre = 0;
  wbnKenn = setWBKenn(einBestNrSummen, einBestNrSummenVerr);
  const SCString nr12 = getS(-125, 12);
  setToScs(125, 0, "");
  setToScs(125, 12, nr12);
  b11125 = b125;
  isn125 = 0;
  GV_mostpp = 1;
  dialogTeil = 1;
  return 0;
}

long SCPURINV::suchRowBP2(long, long& anzahl, const SCString& bestNr, const SCString& teil) {
  anzahl = 0;
  const SCString t = ff::TrimBlanks(teil);
  for (long r = 0; r < BP.row_count(); ++r) {
    const SCString satz = BP.row(r).get_data(1, 0);
    const SCString f3 = ff::FieldText(satz, 107, 3);
    if (satz.IsEmpty() || ff::IsBlank(f3)) {
      msg.sPar1 = "suchRowBP2/";
      msg.sPar2 = "BP,get_data";
      return -2;
    }
    if (f3 == ff::FitLeft(bestNr, DDl(107, 3)) && ff::TrimBlanks(ff::FieldText(satz, 107, 8)) == t) {
      anzahl = ff::WholeNumber(BP.row(r).get_data(0));
      return r;
    }
  }
  return -1;
}

SCString SCPURINV::holeZuAbPKontierung(const SCString& name, const SCString& art) {
  SCString wert;
  const SCString key = "ZuAbP-" + ff::TrimBlanks(art);
  if (IniQueryValue("PRICE", key.c_str(), wert) != 0) return SCString(8, ' ');
  long nr = name == "KoKenn" ? 10 : name == "KoSt" ? 11 : name == "KoTr" ? 12 : name == "KoArt" ? 13 : 0;
  SCString ergebnis;
  if (nr > 0) {
    const SCString ausdruck = "(" + wert + ",,,,,,,,,,,," + ")";
    long pos = 0;
    for (long i = 1; i <= nr; ++i) ergebnis = ausdruck.XprArgument(pos);
  }
  if (ergebnis.GetLength() < 8) ergebnis += SCString(10, ' ');
  return ergebnis;
}
