// Text fields of the invoice and of the position detail: the text key
// (fields 5 and 7; a blank key becomes "$MR" with date and time), the text
// itself (fields 6 and 8; its first line is the title of the text row), and
// the choice of a text in the invoice and position text lists (61, 71).
#include <string>

#include "frame/fields.h"
#include "purinv.h"
#include "runlib/dd.h"
#include "runlib/gui.h"

namespace ff = frame::fields;

long SCPURINV::textFeld(long feld) {
  const bool kopf = feld == 5 || feld == 6;
  const long pos = kopf ? 1300 : 1400;
  const long satz = kopf ? 125 : 128, schlFeld = kopf ? 55 : 86;
  SCString& text = kopf ? textRech : textPos;
  SCString& kopie = kopf ? txtRechKopie : txtPosKopie;
  GridRtBase& texte = kopf ? TXR_K : TXR_P;
  const char* liste = kopf ? "PURINV_6_RTXT" : "PURINV_21_RPTXT";
  auto fertig = [&]() {
    if (kopf) kopfAkzeptiert();
    else naechstesFeld();
    return 0L;
  };
  auto eintragen = [&]() {
    setToFeld(satz, schlFeld, 255, pos);
    if (!pos_inArrayTXR(texte, getS(255, pos), 0, "")) return -9L;
    if (showAlleZeilenInTXR(liste, texte) != 0) return -9L;
    return fertig();
  };
  if (feld == 5 || feld == 7) {
    if (ff::IsBlank(getS(255, pos))) setToScs(255, pos, insZeitStempel("$MR"));
    if (getS(255, pos) == ff::FitLeft(getS(satz, schlFeld), DDl(114, 2))) return fertig();
    if (leseTextKopf(getS(255, pos), 1, 0) < 0) return -9;
    text = textAnfrage.sText;
    kopie = text;
    if (ff::IsBlank(text)) return fertig();
    return eintragen();
  }
  setToFeld(satz, schlFeld, 255, pos);
  if (text == kopie) return fertig();
  kopie = text;
  long lf = text.Find('\n');
  SCString titel = lf >= 0 ? text.Left(lf < 80 ? lf : 80) : text.Left(80);
  textAnfrage.sZeile = ff::FitLeft(titel, 80);
  return eintragen();
}

long SCPURINV::textListe(long feld) {
  const long a = ApplHandle();
  const bool kopf = feld == 61;
  const char* liste = kopf ? "PURINV_6_RTXT" : "PURINV_21_RPTXT";
  GridRtBase& texte = kopf ? TXR_K : TXR_P;
  if (GuiScrollQueryItemCount(a, liste) <= 0) return weiter(), 0;
  const long zeile = zeilenIndex;
  if (kopf) aktGutZeile = -1;
  SCString schl;
  if (getTIDstd(zeile, texte, schl) < -1) return -9;
  const long pos = kopf ? 1300 : 1400;
  setToScs(255, pos, schl);
  if (kopf) {
    const SCString kopie = ausINI_String("PURINV", "RTextCopy", "");
    if (!kopie.IsEmpty()) {
      for (const SCString& l : {SCString(liste), kopie}) {
        GuiScrollDeselectAllItems(a, l.c_str());
        GuiScrollSelectItem(a, l.c_str(), zeile);
      }
    }
  }
  const long teil = kopf ? 1 : 2, f1 = kopf ? 5 : 7, f2 = kopf ? 6 : 8;
  SCString& text = kopf ? textRech : textPos;
  const SCString eigen = getS(kopf ? 125 : 128, kopf ? 55 : 86);
  if (zeile == 0 && ff::TrimBlanks(schl) == ff::TrimBlanks(eigen)) {
    text = kopf ? txtRechKopie : txtPosKopie;
    setFeldFlag2(teil, f1);
    setFeldFlag2(teil, f2);
    return naechstesFeld(), 0;
  }
  if (leseTextKopf(schl, 0, 0) < 0) return -9;
  text = textAnfrage.sText;
  setFeldFlag1(teil, f1);
  setFeldFlag1(teil, f2);
  naechstesFeld();
  return 0;
}
