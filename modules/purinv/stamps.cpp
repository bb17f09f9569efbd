// Stamps of the invoice's texts (setAenderStempel: the creation or change
// stamp written with the text through the text service, a changed text under
// a new "$MR" key) and the defaults of a link record from the surcharge's
// part and the additional-cost kind (ausTeilNach129, ausZASNach129), with
// the account identifier of a position or link (holeKontoKenn).
#include <string>

#include "frame/fields.h"
#include "modutil/modutil.h"
#include "purinv.h"
#include "runlib/dd.h"
#include "runlib/svc.h"

namespace ff = frame::fields;
using modutil::DDFeldDefiniert;

namespace {
long Laenge(long feld, long vorgabe) { return DDFeldDefiniert(114, feld) ? DDl(114, feld) : vorgabe; }
}  // namespace

long SCPURINV::setAenderStempel(long modus, SCString& schl, const SCString& text) {
  const long l7 = Laenge(7, 30), l8 = Laenge(8, 10), l9 = Laenge(9, 8);
  SCString stempel = textAnfrage.sZusatz;
  if (modus == 1) {
    stempel = SCString(30, ' ') + ff::FitLeft(GV_menue.Get(), 3) + SCString(7, ' ') + GV_termin.Get() +
              GV_sbkurz.Get() + GV_termin.Get() + SCString(5, ' ');
    textAnfrage.sKennung = "00";
  } else {
    if (ff::CharAt(textAnfrage.sKennung, 2) == '1') {
      schl = insZeitStempel("$MR");
      textAnfrage.sKennung = "00";
    }
    ff::OverwriteAtGrowing(stempel, l7 + l8 + 1, ff::FitLeft(GV_termin.Get(), l9));
    ff::OverwriteAtGrowing(stempel, l7 + l8 + l9 + 1, GV_sbkurz.Get());
  }
  textAnfrage.appl = ApplHandle();
  textAnfrage.lSatzart = 114;
  textAnfrage.sZusatz = stempel;
  textAnfrage.sSchluessel = ff::FitLeft(schl, DDl(114, 2));
  textAnfrage.sText = text;
  textAnfrage.lOperation = 5;
  const long r = SvcTextOperation(textAnfrage);
  if (r == 0 || r == 5) return 1;
  msg.sPar1 = SCString(std::to_string(r));
  MsgZeigen("F531039");
  return 0;
}

long SCPURINV::kopfTextStempel(long& geaendert) {
  // The header text before a save: a new or changed text gets its stamp;
  // one stamped under a new key becomes the header's text key.
  SCString k;
  if (getTIDstd(-2, TXR_K, k) < 0) return 1;
  const long r = testTextKey(getS(125, 55), textRech);
  if (r <= 0) return 1;
  SCString schl = ff::TrimBlanks(getS(125, 55));
  if (!setAenderStempel(r, schl, textRech)) return 1;
  if (ff::FitLeft(schl, DDl(125, 55)) != getS(125, 55)) {
    setToScs(125, 55, schl);
    geaendert = 1;
    if (showAlleZeilenInTXR("PURINV_6_RTXT", TXR_K) < 0) return 0;
  }
  return 1;
}

long SCPURINV::ausTeilNach129(const SCString& teil, const SCString& konto, const SCString& modus) {
  const bool nurKonto = modus == "konto";
  if (!ff::TrimBlanks(konto).IsEmpty() && getS(129, 29) == leer(129, 29)) setToScs(129, 29, konto);
  if (ff::IsBlank(teil)) return 0;
  if (!leseTeil("nur104", teil, "", "", 1)) return -9;
  if (dbStatus != 0) {
    dbStatus = 0;
    return 0;
  }
  if (!nurKonto) {
    if (getS(129, 6) == leer(129, 6)) setToFeld(129, 6, 104, 16);
    setToFeld(129, 9, 110, 24);
    if (einMultiSteuer && getS(129, 6) == leer(129, 6)) {
      setToFeld(129, 6, 104, 16);
      if (!ff::IsBlank(getS(110, 35))) setToFeld(129, 6, 110, 35);
    }
    for (long j = 38; j <= 40; ++j)
      if (DDFeldDefiniert(104, j - 1) && getS(129, j) == leer(129, j)) setToFeld(129, j, 104, j - 1);
  }
  if (getS(129, 29) == leer(129, 29)) setToFeld(129, 29, 104, 17);
  return 1;
}

void SCPURINV::ausZASNach129(long art, const SCString& modus) {
  // Blank fields of the link from the account setting of its kind
  // (1 PORTO, 2 FRACHT, 3 VERPACKUNG, 4 ZU_AB).
  if (art < 1 || art > 4) return;
  const auto& t = kontenZuAb[static_cast<size_t>(art - 1)];
  auto fuellen = [&](long feld, const SCString& wert) {
    if (getS(129, feld) == leer(129, feld) && !ff::IsBlank(wert)) setToScs(129, feld, wert);
  };
  if (modus != "konto") fuellen(6, t[6]);
  if (art == 4 && ff::TrimBlanks(t[5]) == "1.Pos") return;
  fuellen(29, t[0]);
  if (modus == "konto") return;
  for (long j = 38; j <= 40; ++j) fuellen(j, t[static_cast<size_t>(j - 37)]);
  fuellen(9, t[7]);
}

SCString SCPURINV::holeKontoKenn(long satzart, const SCString& vorgabe) {
  if (satzart == 128) {
    SCString k = DDFeldDefiniert(107, 101) ? ff::TrimBlanks(getS(107, 101)) : SCString();
    if (k.IsEmpty()) k = ff::TrimBlanks(getS(104, 17));
    if (k.IsEmpty()) return vorgabe;
    return ff::FitLeft(k, DDl(128, 82));
  }
  if (satzart == 129) {
    if (ff::TrimBlanks(getS(129, 47)) == "U") {
      setToScs(129, 29, "");
      if (ausTeilNach129(getS(129, 9), leer(129, 29), "konto") != 1) ausZASNach129(getL(129, 78), "konto");
      return ff::IsBlank(getS(129, 29)) ? vorgabe : getS(129, 29);
    }
    return ff::IsBlank(getS(110, 54)) ? vorgabe : getS(110, 54);
  }
  msg.sPar1 = "holeKontoKenn:";
  msg.sPar2 = SCString(std::to_string(satzart)) + "nicht vorhanden";
  MsgZeigen("F000231");
  return vorgabe;
}
