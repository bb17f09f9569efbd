// Writing the delivery-note transfer lines: the LFD line of a position (or
// the collected lines) at once, and everything collected for a delivery
// note interleaved: per round one LFD line, one outer package line, one
// additional, one inner and one further package line. A delivery note sent
// before is written with its stored lines. A failed write ends the run; the
// lines written so far stay whole in the file.
#include "ediout.h"
#include "frame/fields.h"

using namespace frame::fields;

long SCEDIOUT::dateiAusgabe() const { return WholeNumber(MidPadded(Arbeitspuffer, 21, 1)); }

bool SCEDIOUT::ZeileAusgeben(const SCString& zeile) {
  if (noLSDat != 0) return true;
  if (zeileSchreiben(lsKanal, zeile, transferOrdner + uebertragungsDatei) == 0) return true;
  programmEnde = 1;
  return false;
}

long SCEDIOUT::lfdZeilenSchreiben() {
  if (ladungsTeilung) return 0;
  if (vertragsTyp != 2) {
    Setzen(94, 7, zahlMitNullen(bruttoSumme, 7));
    Setzen(101, 7, zahlMitNullen(nettoSumme, 7));
  }
  const long ende = lfdTabelle.row_count();
  long r = 0;
  for (;;) {
    SCString aktuellePos = positionsNr;
    if (lfdSammeln && r < lfdTabelle.row_count()) {
      ausgabeZeile = lfdTabelle.row(r).get_data(0);
      aktuellePos = lfdTabelle.row(r).get_data(3);
    }
    if (vertragsTyp == 3) Setzen(331, 1, "J");
    if (!ZeileAusgeben(ausgabeZeile)) return -2;
    vorigePositionsNr = aktuellePos;
    if (!lfdSammeln) break;
    if (++r >= ende) {
      lfdTabelle.delete_all_rows();
      break;
    }
  }
  if (vertragsTyp != 2) {
    lfdOffen = 0;
    bruttoSumme = nettoSumme = 0;
  }
  return 0;
}

long SCEDIOUT::transferZeilenSchreiben() {
  if (dateiAusgabe() == 0) return 0;
  GridRtBase* quellen[] = {&lfdTabelle, &paketTabelle, &zusatzPaketTabelle, &innenPaketTabelle,
                           &weiterePaketTabelle};
  long anzahl[5], index[5] = {0, 0, 0, 0, 0};
  for (int i = 0; i < 5; ++i) anzahl[i] = quellen[i]->row_count();
  long ergebnis = 0;
  const SCString leer9(9, ' ');
  bool weiter = true;
  while (weiter && ergebnis == 0) {
    if (index[0] < anzahl[0]) {
      const long r = index[0]++;
      ausgabeZeile = lfdTabelle.row(r).get_data(0);
      const SCString pos = lfdTabelle.row(r).get_data(3);
      // the mode is the previous line's position number: a stored line is fetched
      const SCString modus = vorigePositionsNr.IsEmpty() ? SCString(" ") : vorigePositionsNr;
      historieLesen("LFD", modus, pos);
      // The first line carries the quantity of the whole line, except under
      // load-carrier splitting, where each line already holds the quantity
      // of its own load carrier (the whole quantity there would count the
      // first carrier's share twice over).
      if (r == 0 && archivStatus != 2 && ladungsTeilung == 0)
        Setzen(390, 13, zahlMitNullen(zeilenMenge * 1000, 13));
      if (vertragsTyp == 3) Setzen(331, 1, "J");
      if (!ZeileAusgeben(ausgabeZeile)) {
        ergebnis = -2;
        break;
      }
      vorigePositionsNr = pos;
    }
    if (index[1] < anzahl[1]) {
      const long r = index[1]++;
      paketZeile = paketTabelle.row(r).get_data(0);
      const SCString pos = paketTabelle.row(r).get_data(1);
      positionsNr = pos;
      historieFund = historieLesen("650", pos);
      const bool ohneNummern = MidPadded(paketZeile, 445, 9) == leer9;
      if (ohneNummern) {
        OverwriteAt(paketZeile, 545, " ");
        OverwriteAt(paketZeile, 330, "0000000000");
      }
      if (vertragsTyp != 2 && historieFund == 2) OverwriteAt(paketZeile, 357, FitLeft(kundenTeilNrPaket, 22));
      if (historieFund == 2)
        OverwriteAt(paketZeile, 347, FitLeft(ohneNummern ? innenpackCode : packTeilNr, 10));
      if (!ZeileAusgeben(paketZeile)) {
        ergebnis = -2;
        break;
      }
    }
    for (int i = 2; i < 5 && ergebnis == 0; ++i) {
      if (index[i] >= anzahl[i]) continue;
      paketZeile = quellen[i]->row(index[i]++).get_data(0);
      if (!ZeileAusgeben(paketZeile)) ergebnis = -2;
    }
    weiter = false;
    for (int i = 0; i < 5; ++i)
      if (index[i] < anzahl[i]) weiter = true;
  }
  for (auto* t : quellen) t->delete_all_rows();
  // the package lines of this line are written; the next line asks anew
  packDatenGewuenscht = 0;
  lfdOffen = 0;
  bruttoSumme = nettoSumme = 0;
  packAnzahl24 = packAnzahl27 = packAnzahl38 = packAnzahl45 = 0;
  archivStatus = 0;
  return ergebnis;
}
