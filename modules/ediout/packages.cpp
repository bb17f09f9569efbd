// Package lines ("650", 654 characters) behind the LFD line of a position:
// the quantity to pack divided into packages, runs of equal packages with
// their first and last package numbers, counts, quantities and weights.
// The simple variant lists the position's own packaging (and one line of
// inner packaging); the contract variant lists the packaging levels of the
// delivery contract (fields 24, 27, 38, 45), under load-carrier splitting
// into a table per level. Collected LFD lines share packages: each package
// line goes right behind the LFD line it belongs to.
#include <cmath>
#include <string>

#include "ediout.h"
#include "frame/fields.h"
#include "runlib/dd.h"

using namespace frame::fields;

void SCEDIOUT::PaketSetzen(long pos, long len, const SCString& text) {
  OverwriteAt(paketZeile, pos, FitLeft(text, len));
}

void SCEDIOUT::paketZeileVorbereiten() {
  paketZeile = SCString(paketZeilenLaenge, ' ');
  PaketSetzen(1, 4, "650,");
  PaketSetzen(5, 3, "VDA");
  PaketSetzen(8, 8, zahlMitNullen(Number(lieferscheinNr), 8));
  if (vertragsTyp != 2) PaketSetzen(16, 9, "000000000");
  PaketSetzen(25, 9, empfaengerNr);
  PaketSetzen(34, 35, FieldTextIfDefined(Adresse, 42, 5));
  PaketSetzen(69, 6, FieldTextIfDefined(Adresse, 42, 10));
  PaketSetzen(76, 30, FieldTextIfDefined(Adresse, 42, 11));
  PaketSetzen(209, 9, lieferantenNr);
  PaketSetzen(218, 5, abladestelle);
  PaketSetzen(327, 3, "001");
  PaketSetzen(340, 1, "D");
  PaketSetzen(341, 6, BewegungKopie.IsEmpty() ? SCString() : FieldTextIfDefined(BewegungKopie, 22, 3));
  PaketSetzen(347, 10, packTeilNr);
  if (vertragsTyp != 2) {
    PaketSetzen(357, 22, kundenTeilNrPaket);
    PaketSetzen(379, 22, teilNr);
    PaketSetzen(401, 30, teileText1);
    PaketSetzen(431, 14, teileText2.Left(14));
    PaketSetzen(445, 9, "000000000");
  }
}

void SCEDIOUT::labelKennzeichen() {
  const long laenge = DDl(28, 48, 1);
  if (labelFixS == "0" && laenge >= 1)
    OverwriteAt(paketZeile, 545, FieldText(TeilVerkauf, 28, 48));
  else
    PaketSetzen(545, 1, "S");
}

void SCEDIOUT::paketSpeichern() {
  const long r = paketTabelle.insert_row(-1);
  paketTabelle.row(r).set_data(0, paketZeile);
  paketTabelle.row(r).set_data(1, positionsNr);
}

void SCEDIOUT::paketZeilenAufbauen() {
  if (packDatenGewuenscht == 0) return;
  if (lfdSammeln && vertragsTyp != 2) {
    paketSammlung();
    return;
  }
  if (uebertragungsArt != 0 && mengeProPack == 0) return;
  if (packStufe != 1 && uebertragungsArt == 0) return;
  paketPhase = 1;
  for (;;) {
    paketZeileVorbereiten();
    if (packFeld != 0 || vertragsPackung) {
      paketVertrag();
      return;
    }
    paketEinfach();
    if (paketPhase == 2) {
      innenpackMenge = 0;
      paketPhase = 0;
      return;
    }
    if (innenpackMenge != 0 && paketPhase == 1 && packDatenGewuenscht) {
      paketPhase = 2;
      continue;
    }
    return;
  }
}

void SCEDIOUT::paketEinfach() {
  if (paketPhase == 2) {
    PaketSetzen(327, 3, FitRight(Formatieren(innenpackMenge, "N3"), 3));
    PaketSetzen(347, 10, innenpackCode);
    paketRestMenge = 1;
    stufenPaketAnzahl = 1;
  } else {
    paketRestMenge = packGesamtMenge;
  }
  const bool dfue = uebertragungsArt != 0;
  for (paketNr = 1; paketNr <= stufenPaketAnzahl; ++paketNr) {
    if (paketRestMenge == 0) {
      packDatenGewuenscht = 0;
      return;
    }
    if (paketPhase == 2) {
      PaketSetzen(16, 9, "");
      PaketSetzen(445, 9, "");
      paketSpeichern();
      continue;
    }
    if (vertragsTyp == 2) {
      PaketSetzen(319, 4, zahlMitNullen(bruttoSumme, 4));
      PaketSetzen(323, 4, zahlMitNullen(nettoSumme, 4));
      PaketSetzen(16, 9, FieldTextIfDefined(Position, 47, 106));
      PaketSetzen(330, 10, zahlMitNullen(18000, 10));
      PaketSetzen(445, 9, MidPadded(paketZeile, 16, 9));
      if (dfue) labelKennzeichen();
      paketSpeichern();
      continue;
    }
    if (dfue && paketNr == 1) {
      PaketSetzen(16, 9, naechsteUebertragungsNr(16));
      PaketSetzen(445, 9, MidPadded(paketZeile, 16, 9));
    }
    if (paketRestMenge >= mengeProPack) {
      paketMenge = static_cast<long>(mengeProPack);
      paketRestMenge -= mengeProPack;
      if (paketNr > 1 && dfue) {
        PaketSetzen(327, 3, zahlMitNullen(WholeNumber(MidPadded(paketZeile, 327, 3)) + 1, 3));
        PaketSetzen(445, 9, naechsteUebertragungsNr(445));
      }
    } else {
      paketMenge = static_cast<long>(paketRestMenge);
      paketRestMenge = 0;
      if (paketNr > 1 && dfue) {
        PaketSetzen(16, 9, naechsteUebertragungsNr(16));
        PaketSetzen(327, 3, "001");
        PaketSetzen(445, 9, MidPadded(paketZeile, 16, 9));
      }
    }
    const double menge = paketMenge;
    PaketSetzen(319, 4, zahlMitNullen(menge * nettoEinzelGewicht + tara, 4));
    PaketSetzen(323, 4, zahlMitNullen(menge * nettoEinzelGewicht, 4));
    PaketSetzen(330, 10, zahlMitNullen(menge * 1000, 10));
    if (dfue && paketRestMenge >= mengeProPack) continue;
    if (dfue) labelKennzeichen();
    paketSpeichern();
  }
}

void SCEDIOUT::paketVertrag() {
  for (;;) {
    paketRestMenge = packGesamtMenge;
    stufenPaketAnzahl = static_cast<long>(packMenge);
    if (!ladungsTeilung) {
      einzelnNummerieren = 0;
      innenProAussen = 0;
    }
    if (vertragsPackung) {
      const long naechstes[] = {24, 27, 38, 45};
      const long anzahlen[] = {packAnzahl24, packAnzahl27, packAnzahl38, packAnzahl45};
      long i = 0;
      while (i < 4 && naechstes[i] <= packFeld) ++i;
      packFeld = naechstes[i];
      stufenPaketAnzahl = anzahlen[i];
      packTeilNr = FieldText(Vertrag, 143, packFeld);
      PutField(Dispo, 23, 7, FitLeft(packTeilNr, DDl(6, 3)));
      PutField(Position, 47, 13, packTeilNr);
      PutField(Bewegung, 22, 5, packTeilNr);
      teilLesen();
      PaketSetzen(347, 10, packTeilNr);
    }
    const double f25 = Number(FieldText(Vertrag, 143, 25));
    const double f28 = Number(FieldText(Vertrag, 143, 28));
    innenZaehler = weitereZaehler = 0;
    if (packFeld == 24 || packFeld == 38) {
      mengeProPack = f25;
      if (ladungsTeilung) {
        einzelnNummerieren = 1;
        innenProAussen = static_cast<long>(f25);
      }
      if (f28 != 0 && !IsBlank(FieldText(Vertrag, 143, 27))) mengeProPack *= f28;
    } else if (packFeld == 27) {
      mengeProPack = f28;
      einzelnNummerieren = 0;
    } else if (packFeld == 45) {
      const double f46 = Number(FieldText(Vertrag, 143, 46));
      if (f46 != 0 && !IsBlank(FieldText(Vertrag, 143, 45))) mengeProPack = f46;
    }
    for (paketNr = 1; paketNr <= stufenPaketAnzahl; ++paketNr) {
      if (paketRestMenge == 0) {
        packDatenGewuenscht = 0;
        return;
      }
      if (packFeld == 27) ++innenZaehler;
      if (packFeld == 45) ++weitereZaehler;
      if (paketNr == 1 || einzelnNummerieren == 1) {
        PaketSetzen(16, 9, naechsteUebertragungsNr(16));
        PaketSetzen(327, 3, "001");
        PaketSetzen(445, 9, MidPadded(paketZeile, 16, 9));
      }
      if (paketRestMenge >= mengeProPack) {
        paketMenge = static_cast<long>(mengeProPack);
        paketRestMenge -= mengeProPack;
        if (paketNr > 1 && einzelnNummerieren == 0) {
          PaketSetzen(327, 3, zahlMitNullen(WholeNumber(MidPadded(paketZeile, 327, 3)) + 1, 3));
          PaketSetzen(445, 9, naechsteUebertragungsNr(445));
        }
      } else {
        paketMenge = static_cast<long>(paketRestMenge);
        paketRestMenge = 0;
        if (paketNr > 1) {
          PaketSetzen(16, 9, naechsteUebertragungsNr(16));
          PaketSetzen(327, 3, "001");
          PaketSetzen(445, 9, MidPadded(paketZeile, 16, 9));
        }
      }
      const double menge = paketMenge;
      PaketSetzen(319, 4, zahlMitNullen(menge * nettoEinzelGewicht + tara, 4));
      PaketSetzen(323, 4, zahlMitNullen(menge * nettoEinzelGewicht, 4));
      PaketSetzen(330, 10, zahlMitNullen(menge * 1000, 10));
      PaketSetzen(347, 10, uebersetzeCode(TrimBlanks(MidPadded(paketZeile, 347, 10))));
      labelKennzeichen();
      if (packFeld == 27) einzelnNummerieren = 0;
      if (!ladungsTeilung) {
        if (paketRestMenge >= mengeProPack) continue;
        paketSpeichern();
      } else if (packFeld == 24) {
        const long r = paketTabelle.insert_row(-1);
        paketTabelle.row(r).set_data(0, paketZeile);
        ++aussenPaketZaehler;
      } else if (packFeld == 38) {
        if (mengeProPack <= paketMenge) zusatzPaketTabelle.row(zusatzPaketTabelle.insert_row(-1)).set_data(0, paketZeile);
      } else if (packFeld == 45) {
        if (weitereZaehler <= ladungsAnzahl)
          weiterePaketTabelle.row(weiterePaketTabelle.insert_row(-1)).set_data(0, paketZeile);
      } else if (packFeld == 27) {
        if (innenZaehler >= innenProAussen || paketNr >= stufenPaketAnzahl || mengeProPack > paketRestMenge) {
          innenPaketTabelle.row(innenPaketTabelle.insert_row(-1)).set_data(0, paketZeile);
          innenZaehler = 0;
          einzelnNummerieren = 1;
        }
      }
    }
    weitereZaehler = 0;
    if (vertragsPackung && packFeld < 45) continue;
    packFeld = 0;
    return;
  }
}

void SCEDIOUT::paketSammlung() {
  const bool dfue = uebertragungsArt != 0;
  offeneMenge = 0;
  paketNr = 0;
  nummerBeiPaket = 0;
  bool erste = true;
  for (long zeile = 0;; ++zeile) {
    vorigeTeilNr = teilNr;
    if (zeile >= lfdTabelle.row_count()) {
      packDatenGewuenscht = 0;
      return;
    }
    const SCString lfd = lfdTabelle.row(zeile).get_data(0);
    if (lfd.Left(3) != "LFD") continue;
    teilNr = MidPadded(lfd, 343, 16);
    if (erste) vorigeTeilNr = teilNr;
    erste = false;
    if (teilNr != vorigeTeilNr) anteil = offeneMenge > 0 && mengeProPack != 0 ? offeneMenge / mengeProPack : 1;
    mengeProPack = Number(lfdTabelle.row(zeile).get_data(1));
    if (dfue && mengeProPack == 0) return;
    teileText1 = lfdTabelle.row(zeile).get_data(2);
    lieferscheinNr = MidPadded(lfd, 29, 8);
    empfaengerNr = MidPadded(lfd, 7, 9);
    lieferantenNr = MidPadded(lfd, 58, 9);
    abladestelle = MidPadded(lfd, 24, 5);
    kundenTeilNr = MidPadded(lfd, 365, 16);
    teileText2 = MidPadded(lfd, 721, 40);
    packGesamtMenge = Number(MidPadded(lfd, 390, 13)) / 1000;
    SCString gewicht = MidPadded(lfd, 441, 8);
    gewicht.Replace(",", ".");
    nettoEinzelGewicht = Number(gewicht);
    paketPhase = 1;
    paketRestMenge = packGesamtMenge;
    long einfuegen = zeile + 1;
    while (true) {
      // step 4: the next package of the row
      gleicheVolle = 1;
      if (teilNr != vorigeTeilNr) {
        gleicheVolle = 0;
        vorigeTeilNr = teilNr;
      }
      if (anteil == 1) {
        if (offeneMenge <= 0) {
          if (paketNr < stufenPaketAnzahl) ++paketNr;
          offeneMenge = mengeProPack;
        }
      } else {
        offeneMenge = static_cast<long>(std::abs(mengeProPack * anteil));
      }
      paketZeileVorbereiten();
      if (paketRestMenge <= 0) {
        packDatenGewuenscht = 0;
        break;
      }
      laufFortsetzen = 0;
      laufAnzahl = 1;
      for (;;) {
        if (dfue) {
          if (paketNr != nummerBeiPaket && laufFortsetzen == 0) {
            aktuelleNr = naechsteUebertragungsNr(16);
            nummerBeiPaket = paketNr;
          }
          PaketSetzen(16, 9, aktuelleNr);
          PaketSetzen(445, 9, MidPadded(paketZeile, 16, 9));
        }
        if (paketRestMenge >= offeneMenge && offeneMenge > 0) {
          paketMenge = static_cast<long>(offeneMenge);
          if (offeneMenge != mengeProPack) gleicheVolle = 0;
          anteil = 1;
          offeneMenge = 0;
          paketRestMenge -= paketMenge;
          if (dfue && laufFortsetzen == 1) {
            laufAnzahl = WholeNumber(MidPadded(paketZeile, 327, 3)) + 1;
            PaketSetzen(327, 3, zahlMitNullen(laufAnzahl, 3));
            aktuelleNr = naechsteUebertragungsNr(445);
            PaketSetzen(445, 9, aktuelleNr);
            nummerBeiPaket = 0;
            laufFortsetzen = 0;
          }
        } else {
          paketMenge = static_cast<long>(paketRestMenge);
          offeneMenge -= paketRestMenge;
          paketRestMenge = 0;
          PaketSetzen(327, 3, "001");
        }
        const double menge = paketMenge;
        PaketSetzen(319, 4, zahlMitNullen((menge * nettoEinzelGewicht + tara) * laufAnzahl, 4));
        PaketSetzen(323, 4, zahlMitNullen(menge * nettoEinzelGewicht * laufAnzahl, 4));
        PaketSetzen(330, 10, zahlMitNullen(menge * 1000, 10));
        if (dfue && paketRestMenge >= mengeProPack && gleicheVolle == 1 && offeneMenge <= 0) {
          ++paketNr;
          offeneMenge = mengeProPack;
          laufFortsetzen = 1;
          continue;
        }
        break;
      }
      labelKennzeichen();
      const long r = lfdTabelle.insert_row(einfuegen++);
      lfdTabelle.row(r).set_data(0, paketZeile);
      lfdTabelle.row(zeile).set_data(3, positionsNr);
      if (paketRestMenge <= 0) break;
    }
  }
}
