// The invoice transfer line ("RGD", 979 characters) of an invoice line
// (record type 50) that belongs to a delivered position: invoice and
// delivery-note keys, customer and goods-recipient addresses, quantity,
// amounts with two implied decimals, unit price, part texts and up to four
// packaging items. Under contract type 2 the lines of one part are summed.
// The invoice line is marked as transferred (field 125 "1").
#include <algorithm>
#include <string>

#include "ediout.h"
#include "frame/fields.h"
#include "modutil/modutil.h"
#include "runlib/dd.h"
#include "runlib/osi.h"

using namespace frame::fields;

void SCEDIOUT::RgdSetzen(long pos, long len, const SCString& text) {
  OverwriteAt(rechnungsZeile, pos, FitLeft(text, len));
}

void SCEDIOUT::rechnungsZeileAufbauen() {
  const long a = static_cast<long>(appl);
  auto F = [](const SCString& satz, long rt, long feld) { return FieldTextIfDefined(satz, rt, feld); };
  auto W = [&](const SCString& satz, long rt, long feld) { return Number(F(satz, rt, feld)); };
  vorigeZeileOffen = 0;
  if (zuschlagZeile == 1) {
    vorigeRechnungsZeile = rechnungsZeile;
    // a line already written (contract type 3) is not written again
    vorigeZeileOffen = rechnungOffen;
    SCString text2;
    if (rechnungsPositionLesen(Position, Teil, Uebersetzung, kundenTeilNr, text2) == 0) {
      zuschlagZeile = 0;
      return;
    }
    teilNr = F(Position, 47, 13);
    if (IsBlank(FieldText(Uebersetzung, 83, 4))) kundenTeilNr = teilNr;
  }
  rechnungsZeile = SCString(rechnungsZeilenLaenge, ' ');
  rechnungGeschrieben = 0;
  RgdSetzen(1, 3, "RGD");
  RgdSetzen(4, 2, standort);
  RgdSetzen(7, 9, rechnungsEmpfaengerNr);
  RgdSetzen(16, 8, zahlMitNullen(W(Rechnungszeile, 50, 20), 8));
  RgdSetzen(24, 3, positionDreistellig(F(Position, 47, 11)));
  RgdSetzen(27, 6, F(Rechnungszeile, 50, 19));
  RgdSetzen(33, 9, empfaengerNr);
  const SCString f58 = F(Kunde, 41, 58);
  RgdSetzen(42, 9, IsBlank(f58) ? F(Kunde, 41, 62) : f58);
  RgdSetzen(77, 8, zahlMitNullen(Number(lieferscheinNr), 8));
  RgdSetzen(85, 8, F(Bewegung, 22, 3));
  RgdSetzen(91, 30, F(Kunde, 41, 4));
  RgdSetzen(121, 30, F(Kunde, 41, 13));
  RgdSetzen(151, 30, F(Kunde, 41, 16));
  RgdSetzen(181, 3, F(Kunde, 41, 14));
  RgdSetzen(184, 6, F(Kunde, 41, 15));
  RgdSetzen(211, 5, abladestelle);
  RgdSetzen(216, 4, F(Kopf, 38, 19).Left(4));
  // order reference: contract, customer code record, header field, disposition field
  if (mitVertrag == 0) {
    if (vertragGefunden == 1) {
      RgdSetzen(220, 12, F(Vertrag, 143, 6));
    } else {
      RgdSetzen(220, 12, F(Uebersetzung, 83, 7));
      const long feld = IniZahl("FldNrBoV");
      if (feld != 0) RgdSetzen(220, 12, F(Kopf, 38, feld));
    }
  } else {
    RgdSetzen(220, 12, vertragArtB == 1 ? F(Position, 47, 89) : F(Vertrag, 143, 6));
  }
  if (feldBestNrDispo != 0) RgdSetzen(220, 12, F(Dispo, 23, feldBestNrDispo));
  RgdSetzen(232, 3, werk);
  RgdSetzen(235, 22, teilNr);
  RgdSetzen(257, 22, kundenTeilNr);
  RgdSetzen(279, 3, "004");
  rechnungsMenge = W(Rechnungszeile, 50, 29);
  SCString einheit;
  if (zuschlagZeile == 1) {
    einheit = F(Rechnungszeile, 50, 48);
  } else if (mengeME == 0) {
    einheit = "ST";
  } else if (F(Bewegung, 22, 30) != F(Bewegung, 22, 28)) {
    const long laenge = DDl(50, 29);
    const SCString menge = FitRight(Formatieren(rechnungsMenge * W(Bewegung, 22, 29), DDf(50, 29)), laenge);
    PutField(Rechnungszeile, 50, 29, menge);
    rechnungsMenge = Number(menge);
    einheit = F(Bewegung, 22, 28);
  }
  RgdSetzen(284, 13, zahlMitNullen(rechnungsMenge * 1000, 13));
  if (!einheit.IsEmpty()) RgdSetzen(297, 2, einheit);
  // tax total (field 88), gross total (88 + 85), net total (86), in hundredths
  const double steuer = W(Rechnungszeile, 50, 88), netto = W(Rechnungszeile, 50, 85);
  RgdSetzen(582, 13, zahlMitNullen(steuer * 100, 13));
  RgdSetzen(595, 13, zahlMitNullen((steuer + netto) * 100, 13));
  RgdSetzen(608, 3, "978");
  RgdSetzen(621, 3, zahlMitNullen(W(Rechnungszeile, 50, 35) * 10, 3));
  RgdSetzen(625, 13, zahlMitNullen(W(Rechnungszeile, 50, 86) * 100, 13));
  RgdSetzen(638, 13, "0000000000000");
  RgdSetzen(651, 13, "0000000000000");
  const double pe = W(Rechnungszeile, 50, 40);
  RgdSetzen(664, 2, pe == 10 ? "02" : pe == 100 ? "03" : pe == 1000 ? "04" : "01");
  // the unit price in the scale of the line's amounts (two implied decimals)
  const double wert = Number(MidPadded(rechnungsZeile, 625, 13));
  stueckPreis = rechnungsMenge != 0 ? wert / rechnungsMenge : 0;
  RgdSetzen(666, 13, zahlMitNullen(stueckPreis, 13));
  RgdSetzen(679, 13, MidPadded(rechnungsZeile, 625, 13));
  RgdSetzen(694, 8, F(Dispo, 23, 45));
  RgdSetzen(702, 30, umlauteErsetzen(F(Teil, 6, 4)));
  RgdSetzen(732, 30, umlauteErsetzen(F(Teil, 6, 57)));
  RgdSetzen(762, 15, F(Kopf, 38, 77));
  RgdSetzen(867, 13, F(Kopf, 38, 33));
  kundeLesen(empfaengerNr);
  RgdSetzen(880, 30, F(Kunde3, 41, 4));
  RgdSetzen(910, 30, F(Kunde3, 41, 13));
  RgdSetzen(940, 30, F(Kunde3, 41, 16));
  RgdSetzen(970, 3, F(Kunde3, 41, 14));
  RgdSetzen(973, 6, F(Kunde3, 41, 15));
  rechnungsPosZaehler = 0;
  rechnungOffen = 1;
  rechnungUebertragen = 1;
  // the surcharge line is built: the next line is a product line again
  zuschlagZeile = 0;

  if (vertragsTyp == 2) {
    // the part number in its field of the line (22 characters at most)
    const long laenge = std::min(DDl(47, 13), 22L);
    const SCString teil = FitLeft(teilNr, laenge);
    long gefunden = -1;
    for (long r = 0; r < rechnungsTabelle.row_count() && gefunden < 0; ++r)
      if (MidPadded(rechnungsTabelle.row(r).get_data(0), 235, laenge) == teil) gefunden = r;
    if (gefunden >= 0) {
      SCString zeile = rechnungsTabelle.row(gefunden).get_data(0);
      for (long pos : {284L, 582L, 595L, 625L})
        OverwriteAt(zeile, pos,
                    zahlMitNullen(Number(MidPadded(zeile, pos, 13)) + Number(MidPadded(rechnungsZeile, pos, 13)), 13));
      OverwriteAt(zeile, 679, MidPadded(zeile, 625, 13));
      rechnungsTabelle.row(gefunden).set_data(0, zeile);
    } else {
      rechnungsTabelle.row(rechnungsTabelle.insert_row(-1)).set_data(0, rechnungsZeile);
    }
  }

  if (rechnungsZeileAdresse != 0 && rechnungsAusgabe != 0 && modutil::DDFeldDefiniert(50, 125)) {
    rechnungsZeileAdresse = 0;
    if (FieldText(Rechnungszeile, 50, 125) < SCString("1")) {
      ULONG isn = 0;
      if (DbsSelect(a, 50, 1, 1, RechnungszeileKopie, isn) == dbs::kOk) {
        rechnungsZeileAdresse = isn;
        PutField(RechnungszeileKopie, 50, 125, "1");
        const ULONG st = DbsUpdate(a, 50, RechnungszeileKopie, isn, 0);
        if (st != dbs::kOk) SvcSysError(a, static_cast<long>(st));
      }
    }
  }
}

void SCEDIOUT::rechnungsPosEintragen() {
  if (rechnungsPosZaehler >= 4) return;
  const long p = 315 + 37 * rechnungsPosZaehler;
  RgdSetzen(p + 2, 13, zahlMitNullen(packMenge, 13));
  RgdSetzen(p + 15, 22, FieldTextIfDefined(Position, 47, 13));
  ++rechnungsPosZaehler;
}

long SCEDIOUT::rechnungsZeileSchreiben() {
  if (frachtFaellig == 1) {
    frachtSummieren();
    frachtFaellig = 0;
  }
  if (rechnungsAusgabe == 0) return 0;
  // only a line that was built is written (no invoice line found: nothing)
  if (rechnungGeschrieben != 1 && rechnungOffen == 1) {
    if (TrimBlanks(Ini("FileProRE")) == "Y") {
      const auto it = rechnungsDateien.find(rechnungsNrWert);
      if (it != rechnungsDateien.end()) {
        // a further line of an invoice already begun: into its file
        rechnungsKanal = it->second;
      } else {
        if (reDateiZaehler > 1) {
          rechnungsKanal = transferDateiOeffnen(transferOrdner, dateiRGDAT, rechnungsDateiNummer);
          if (rechnungsKanal < 1) {
            programmEnde = 1;
            return -2;
          }
        }
        rechnungsDateien[rechnungsNrWert] = rechnungsKanal;
        ++reDateiZaehler;
      }
    }
    if (vorigeZeileOffen == 1 && zeileSchreiben(rechnungsKanal, vorigeRechnungsZeile, dateiRGDAT) != 0) {
      programmEnde = 1;
      return -2;
    }
    vorigeZeileOffen = 0;
    if (zeileSchreiben(rechnungsKanal, rechnungsZeile, dateiRGDAT) != 0) {
      programmEnde = 1;
      return -2;
    }
  }
  rechnungOffen = 0;
  rechnungGeschrieben = 0;
  return 0;
}

void SCEDIOUT::rechnungsDateienSchliessen() {
  for (const auto& [nr, kanal] : rechnungsDateien)
    if (kanal >= 0 && kanal != rechnungsKanal) letzterDateiStatus = static_cast<unsigned long>(OsiClose(kanal));
  rechnungsDateien.clear();
}
