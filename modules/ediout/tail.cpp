// What follows a position in the movement loop: the invoice line and the
// protocol line of a product, the delivery-note counter, the packaging
// levels of the delivery contract (load carrier 24, inner packaging 27,
// additional packaging 38) with their LFD levels and package lines, the
// packaging positions of a delivery note, and the end of a delivery note,
// where the pending delivery-note, package and invoice lines are written.
#include <cmath>
#include <string>

#include "ediout.h"
#include "frame/fields.h"
#include "modutil/modutil.h"
#include "runlib/dd.h"
#include "runlib/mil.h"
#include "runlib/prot.h"

using namespace frame::fields;

void SCEDIOUT::protokollZeile(long element) {
  MaskeSetzen(87, 1, archivStatus == 2 ? "*" : " ");
  MilPrint(static_cast<long>(appl), element);
}

void SCEDIOUT::belegZaehlerZeigen() {
  MaskeSetzen(820, 6, MidPadded(Formatieren(static_cast<double>(belegZaehler), "N5"), 17, 6));
}

bool SCEDIOUT::packStufeAusgeben(long feld, double anzahl) {
  packTeilNr = Feld(Vertrag, 143, feld);
  PutField(Dispo, 23, 7, FitLeft(packTeilNr, DDl(6, 3)));
  PutField(Position, 47, 13, packTeilNr);
  PutField(Bewegung, 22, 5, packTeilNr);
  teilLesen();
  if (dokumentFehler != 0 || programmEnde) return false;
  packMenge = anzahl;
  bewegungsWertSetzen(anzahl);
  bruttoSumme += anzahl * einzelGewicht;
  lfdPackstufeEintragen();
  paketZeilenAufbauen();
  return true;
}

SCEDIOUT::Schritt SCEDIOUT::produktEnde() {
  if (rechnungsZeileStatus == 0) {
    rechnungsZeileAufbauen();
    if (programmEnde) return Schritt::Ende;
    if (positionenZusammengefasst == 0 && vertragsTyp == 3) {
      if (rechnungsZeileSchreiben() != 0) return Schritt::Ende;
      rechnungGeschrieben = 1;
    }
  }
  protokollZeile(100);
  if (lsBegonnen == 1) {
    ++belegZaehler;
    belegZaehlerZeigen();
    lsBegonnen = 0;
  }
  if (packDatenAnforderung == 1) {
    packDatenGewuenscht = 1;
    auto leer = [&](long feld) { return IsBlank(FitLeft(Feld(Vertrag, 143, feld), DDl(143, feld))); };
    bool weiter = true;
    if (!leer(24)) {
      packFeld = 24;
      weiter = packStufeAusgeben(24, static_cast<double>(ladungsAnzahl));
      if (weiter) protokollZeile(110);
    }
    if (weiter && modutil::DDFeldDefiniert(143, 27) && waUnterVerpackung != 0 && !leer(27) && packAnzahl != 0) {
      packFeld = 27;
      weiter = packStufeAusgeben(27, static_cast<double>(packAnzahl));
      if (weiter) protokollZeile(110);
    }
    if (weiter && modutil::DDFeldDefiniert(143, 38) && waZusatzVerpackung != 0 && !leer(38)) {
      packFeld = 38;
      const double anzahl = static_cast<double>(ladungsTeilung != 0 ? volleLadungen : ladungsAnzahl);
      weiter = packStufeAusgeben(38, anzahl);
      if (weiter && anzahl != 0) protokollZeile(110);
    }
    if (programmEnde) return Schritt::Ende;
    // a missing packaging part skips the remaining levels
    if (!weiter) return Schritt::Naechste;
    packGesamtMenge = 0;
  }
  if (sysLog > 0 && (rechnungUebertragen == 1 || lfdGebaut == 1) && (dateiAusgabe() != 0 || rechnungsAusgabe != 0)) {
    const SCString ls = dateiAusgabe() != 0 && lfdGebaut == 1 ? lieferscheinNr : SCString(DDl(22, 41), '-');
    const SCString re = rechnungsAusgabe != 0 && rechnungUebertragen == 1 ? rechnungsNr : SCString(DDl(50, 20), '-');
    SCSysLog::Output(("BEW:" + auftragsNr + "/" + positionsNr + "/" + unterPositionsNr + " LiNr:" + lieferscheinNr +
                      " UEB-LiNr:" + ls + " UEB-ReNr:" + re)
                         .c_str(),
                     "EDIOUT", 0, 0);
  }
  rechnungUebertragen = 0;
  lfdGebaut = 0;
  return Schritt::Naechste;
}

SCEDIOUT::Schritt SCEDIOUT::packPosition() {
  if (packDatenAnforderung == 1) return Schritt::Naechste;
  positionsNr = Feld(Position, 47, 11);
  if (archivStatus < 2) archivStatus = historieLesen("650", "Test") == 2 ? 2 : archivStatus;
  if (vertragsPackung == 1) {
    const long menge = static_cast<long>(packMenge);
    const SCString teil = TrimBlanks(letzteTeilNr);
    if (teil == TrimBlanks(Feld(Vertrag, 143, 24))) packAnzahl24 += menge;
    if (teil == TrimBlanks(Feld(Vertrag, 143, 27))) packAnzahl27 += menge;
    if (teil == TrimBlanks(Feld(Vertrag, 143, 38))) packAnzahl38 += menge;
    if (teil == TrimBlanks(Feld(Vertrag, 143, 45))) packAnzahl45 += static_cast<long>(Number(Feld(Vertrag, 143, 46)));
  } else {
    // the packaging closes the pending line: a later movement of the same
    // part opens a line of its own
    offeneTeilNr = SCString();
  }
  packDatenGewuenscht = 1;
  packFeld = 0;
  if (mengeProPack == 0 && gruppierungAus == 0) {
    // a part text "part:quantity" names the quantity per package of the part
    const SCString teil = TrimBlanks(Feld(Position, 47, 13));
    for (const SCString& text : teileTexte) {
      const long p = text.Find(':') + 1;
      if (p > 1 && p < 10 && TrimBlanks(text.Left(p - 1)) == teil) {
        const SCString zehn = FitLeft(text, 10);
        mengeProPack = Number(TrimBlanks(zehn.Right(10 - p)));
        break;
      }
    }
  }
  if (mengeProPack == 0 && packMenge != 0 && gruppierungAus == 0) {
    const double q = packGesamtMenge / packMenge;
    mengeProPack = std::floor(q) + (q > std::floor(q) ? 1 : 0);
  }
  if (lfdSammeln == 0 && vertragsPackung == 0 && (waUnterVerpackung != 0 || waZusatzVerpackung != 0) &&
      vertragsTyp != 2) {
    const SCString teil = TrimBlanks(Feld(Position, 47, 13));
    if (teil == TrimBlanks(Feld(Vertrag, 143, 24))) {
      packFeld = 24;
      paketZeilenAufbauen();
    }
    if (waUnterVerpackung != 0 && teil == TrimBlanks(Feld(Vertrag, 143, 27))) {
      packFeld = 27;
      paketZeilenAufbauen();
    }
    if (waZusatzVerpackung != 0 && teil == TrimBlanks(Feld(Vertrag, 143, 38))) {
      packFeld = 38;
      paketZeilenAufbauen();
    }
  }
  protokollZeile(110);
  if (dateiAusgabe() != 0 && lfdOffen == 1) {
    bruttoSumme += packMenge * einzelGewicht;
    lfdPackstufeEintragen();
    if (uebertragungsArt == 0 || vertragsTyp == 2) {
      paketZeilenAufbauen();
      if (transferZeilenSchreiben() != 0) return Schritt::Ende;
    } else if (lfdSammeln == 1) {
      paketZeilenAufbauen();
      if (transferZeilenSchreiben() != 0 || lfdZeilenSchreiben() != 0) return Schritt::Ende;
    }
  }
  if (rechnungOffen == 1) rechnungsPosEintragen();
  vertragsSuche.vertragsPackTeil = SCString();
  return Schritt::Naechste;
}

void SCEDIOUT::vertragsPackungAbschliessen() {
  Bewegung = vorigeBewegung;
  lfdZeileAufbauen();
  paketZeilenAufbauen();
  transferZeilenSchreiben();
  belegZuruecksetzen();
  positionenZusammengefasst = 0;
  Bewegung = neueBewegung;
  erstbelegErledigt = 0;
}

bool SCEDIOUT::lieferscheinEnde() {
  Spur("EDIOUT-11", "Ende Anr/Ponr:" + Feld(Position, 47, 10) + "/" + Feld(Position, 47, 11) + ", Ztyp:" +
                        Feld(Position, 47, 1));
  if (vertragsTyp != 2) {
    if (vertragsPackung == 1 && lfdOffen == 1) vertragsPackungAbschliessen();
    if (programmEnde) return false;
    if (dateiAusgabe() != 0 && vertragsPackung == 0 && lfdOffen == 1) {
      if (lfdZeilenSchreiben() != 0) return false;
      if (uebertragungsArt != 0 && lfdSammeln == 0) {
        if (packFeld == 0) paketZeilenAufbauen();
        if (transferZeilenSchreiben() != 0) return false;
      }
    }
    if (rechnungsAusgabe != 0 || rechnungOffen == 1) {
      // the freight of every invoice of the run: another invoice than the one
      // whose freight was added is due again
      if (frachtGeschrieben == 1 && FieldText(RechnungszeileKopie, 50, 20) != frachtRechnungsNr) frachtGeschrieben = 0;
      frachtFaellig = fracht != 0 && frachtGeschrieben == 0 ? 1 : 0;
      if (rechnungsZeileSchreiben() != 0) return false;
      rechnungGeschrieben = 1;
    }
  } else {
    const long zeilen = rechnungsTabelle.row_count();
    for (long r = 0; r < zeilen; ++r) {
      rechnungsZeile = rechnungsTabelle.row(r).get_data(0);
      rechnungOffen = 1;
      rechnungGeschrieben = 0;
      if (rechnungsZeileSchreiben() != 0) return false;
    }
    rechnungsTabelle.delete_all_rows();
  }
  archivStatus = 0;
  return !programmEnde;
}
