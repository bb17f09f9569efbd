// Position steps of the print run: whether a position is listed and as
// which kind of line, the position line itself, the closing lines of a
// document, and the change of document (count, channels opened for the
// first document and reopened with continued page numbers for the next).
#include "doclst.h"
#include "frame/fields.h"
#include "runlib/mil.h"

using namespace frame::fields;

void SCDOCLST::positionPruefen() {
  auto auslassen = [&](bool vermerk) {
    if (vermerk) mpSetzen(1806, "1");
    posAusgelassen = 1;
    if (vorHauptPosNr != hauptPosNr) ausgelHauptPosNr = hauptPosNr;
  };
  const SCString& r = restText;
  posAusgelassen = 0;
  posTyp = FieldText(posSatz, 47, 1)[0];
  if (posTyp == r[2]) posGruppe = 2;
  if (kf(7)[0] == r[21] && posTyp == r[0]) {
    ausgelHauptPosNr = 0;
    posGruppe = 1;
    vorHauptPosNr = 0;
  }
  if (!opt228 && posTyp == r[4]) return auslassen(false);
  if (mp(201, 1) != " " && FieldTextIfDefined(posSatz, 47, 103).Left(1) != mp(201, 1)) return auslassen(true);
  const bool feld2Leer = IsBlank(FieldText(posSatz, 47, 2));
  if (opt962) {
    if (feld2Leer) return auslassen(true);
  } else if (!feld2Leer && !opt961) {
    return auslassen(true);
  }
  if (ausgelHauptPosNr == hauptPosNr) return auslassen(true);
  const bool neueHauptPos = vorHauptPosNr != hauptPosNr;
  if (neueHauptPos) {
    if (posTyp != r[0] && posTyp != r[2] && posTyp != r[4] && posTyp != r[5] && posTyp != r[6])
      return auslassen(false);
  } else if (posTyp == r[5]) {
    return auslassen(false);
  }
  if (neueHauptPos && (posTyp == r[0] || posTyp == r[1] || posTyp == r[2] || posTyp == r[5] || posTyp == r[6])) {
    const SCString d54 = MidPadded(FieldText(posSatz, 47, 54), 1, 8), d6 = MidPadded(FieldText(posSatz, 47, 6), 1, 8);
    bool raus = d54 < mp(932, 8) || d54 > mp(946, 8) || d6 < mp(2249, 8) || d6 > mp(2263, 8);
    if (!raus && HasField(47, 203)) {
      const double d203 = Number(MidPadded(FieldText(posSatz, 47, 203), 1, 8));
      raus = d203 < Number(mp(2571, 8)) || d203 > Number(mp(2579, 8));
    }
    if (raus) return auslassen(true);
  }
  if (posTyp == r[5] && mp(2587, 1) == "1") return auslassen(true);
  // Kind of the line.
  if (neueHauptPos) {
    static constexpr struct { size_t zeichen; long gruppe; } kGruppen[] = {{0, 1}, {2, 2}, {4, 3}, {6, 5}, {5, 7}};
    for (const auto& g : kGruppen)
      if (posTyp == r[g.zeichen]) {
        posGruppe = g.gruppe;
        posArt = g.gruppe;
      }
  } else {
    static constexpr struct { size_t zeichen; long art; } kArten[] = {{0, 1}, {2, 2}, {4, 3}, {1, 4}, {6, 5}, {3, 6}, {5, 7}};
    for (const auto& k : kArten)
      if (posTyp == r[k.zeichen]) posArt = k.art;
  }
  if (posArt == 1) {
    folgePositionenLesen(1);
    if (scanStatus != 0) abbruchAusgang();
  }
  if (posGruppe != 1) anzahlM1 = countdownM1 = 0;
  mpSetzen(4, SCString(1, jaZeichen));
  mpSetzen(5, SCString(1, jaZeichen));
  if (FieldNumber(posSatz, 47, 17) == 0) mpSetzen(4, SCString(1, neinZeichen));
  if (FieldNumber(posSatz, 47, 18) == 0) mpSetzen(5, SCString(1, neinZeichen));
}

void SCDOCLST::positionBeginnen() {
  belegBegonnen = 1;
  if (posZaehler == 0 || folgeBeleg) {
    belegWechsel();
    if (abbruch) return;
  }
  const SCString woche = MidPadded(FieldText(dispoSatz, 23, 32), 1, 6);
  if (woche == "999999" || woche == "000000") {
    mpSetzen(239, woche);
  } else {
    DatumOperation.sEingabe = SCString(64, ' ');
    OverwriteAt(DatumOperation.sEingabe, 9, woche);
    DatumOperation.lFunktion = 10;
    DatumOperation.Function(-1);
    mpSetzen(239, MidPadded(DatumOperation.sAusgabe, 16, 6));
  }
  positionDrucken();
}

void SCDOCLST::positionDrucken() {
  positionsLayoutWaehlen();
  if (posArt != 3) {
    long modus = 3;
    belegWerteRechnen(modus);
    if (ergebnis == 2) abbruchAusgang();
  }
  if (posArt == 6 || posArt == 3) {
    const long l = DDl(46, 1);
    textLesen(0, MidPadded(FieldText(posSatz, 47, 40), 1, l), texte[10]);
  }
  if (abbruch) return;
  layoutDrucken();
  if (opt230 && (posArt == 1 || posArt == 2 || posArt == 4)) {
    druckLayout1 = layout211;
    if (abbruch) return;
    layoutDrucken();
  }
  ++posZaehler;
  posGesamt += 1;
  posZaehlerAnzeigen();
  abbruchPruefen();
}

void SCDOCLST::positionsLayoutWaehlen() {
  switch (posArt) {
    case 0: abbruchAusgang();
    case 1: druckLayout1 = layout201; break;
    case 2: druckLayout1 = layout202; break;
    case 3: druckLayout1 = layout203; break;
    case 4: druckLayout1 = layout204; break;
    case 5: druckLayout1 = layout205; break;
    case 6: druckLayout1 = layout206; break;
    case 7: druckLayout1 = layout207; break;
    case 8: druckLayout1 = layout215; break;
    default: break;
  }
}

void SCDOCLST::belegAbschliessen() {
  belegBegonnen = 1;
  if (posZaehler == 0 && !opt963) return;
  if (posZaehler == 0 || folgeBeleg) {
    belegWechsel();
    if (abbruch) return;
  }
  long modus = 4;
  belegWerteRechnen(modus);
  if (ergebnis == 2) abbruchAusgang();
  mpSetzen(248, "1");
  mpSetzen(9, posZaehler == 0 ? "1" : " ");
  if (abbruch) return;
  druckLayout1 = layout220;
  layoutDrucken();
  druckLayout1 = layout222;
  layoutDrucken();
  abbruchPruefen();
}

void SCDOCLST::belegWechsel() {
  const long a = static_cast<long>(appl);
  if (aktBelegNr != letzteBelegNr) {
    ++belegAnzahl;
    belegAnzahlAnzeigen();
    letzteBelegNr = aktBelegNr;
  }
  if (belegAnzahl == 1) {
    kanaeleSchliessen();
    abbruchPruefen();
    if (abbruch) return;
    kanaeleOeffnen();
    rahmenNeu = 0;
  } else if (folgeBeleg) {
    long modus = 2;
    if (opt6) {
      belegWerteRechnen(modus);
    } else {
      MilCurrentPageNumber(a, 1, 0, letzteSeite);
      kanaeleSchliessen();
      abbruchPruefen();
      if (abbruch) return;
      belegWerteRechnen(modus);
      if (letzteSeite > 32766) letzteSeite = 32766;
      // The start layout (page header) is printed when the channels open:
      // the continued page number is set for the next job first as well.
      for (long kanal : {1L, 2L}) {
        long seite = letzteSeite + 1;
        MilCurrentPageNumber(a, kanal, seite, seite);
      }
      kanaeleOeffnen();
      rahmenNeu = 0;
      long seite = letzteSeite + 1;
      MilCurrentPageNumber(a, 1, seite, seite);
      seite = letzteSeite + 1;
      MilCurrentPageNumber(a, 2, seite, seite);
    }
  }
  if (belegAnzahl != 1 && folgeBeleg == 0) return;
  folgeBeleg = 0;
  if (!opt230 || abbruch) return;
  druckLayout1 = layout12;
  layoutDrucken();
  abbruchPruefen();
  if (abbruch) return;
  druckLayout1 = layout13;
  layoutDrucken();
  abbruchPruefen();
}
