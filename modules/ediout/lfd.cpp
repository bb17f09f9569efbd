// The delivery-note line ("LFD", 1390 characters) of a delivered position:
// keys of the delivery note, goods recipient, dates and times, quantity,
// weights, up to four packaging levels and part texts, at fixed positions.
// Under load-carrier splitting one line per load carrier, its packaging
// levels taken from the delivery contract; otherwise the caller fills the
// levels one by one (lfdPackstufeEintragen).
#include <cmath>
#include <cstdio>
#include <string>

#include "ediout.h"
#include "frame/fields.h"
#include "modutil/modutil.h"
#include "runlib/dd.h"
#include "runlib/osi.h"

using namespace frame::fields;

void SCEDIOUT::Setzen(long pos, long len, const SCString& text) { OverwriteAt(ausgabeZeile, pos, FitLeft(text, len)); }

SCString SCEDIOUT::Feld(const SCString& satz, long rt, long feld) const { return FieldTextIfDefined(satz, rt, feld); }

namespace {

SCString ZweiOder(const SCString& s, const char* ersatz) { return s.Left(2) == "  " || s.IsEmpty() ? SCString(ersatz) : s; }

SCString Uhrzeit() {
  unsigned long datum = 0, zeit = 0;
  OsiGetDateTime(datum, zeit);
  char buf[8];
  std::snprintf(buf, sizeof buf, "%02lu%02lu", (zeit >> 24) & 0xFF, (zeit >> 16) & 0xFF);
  return buf;
}

}  // namespace

void SCEDIOUT::lfdZeileAufbauen() {
  restMenge = packMenge;
  if (vertragsPackung) {
    restMenge = zeilenMenge;
    packAnzahl = packAnzahl27;
  }
  const bool vertrag = mitVertrag != 0;
  for (;;) {
    if (restMenge > mengeProLadung && ladungsTeilung) {
      ladungsMenge = mengeProLadung;
      restMenge -= mengeProLadung;
    } else {
      ladungsMenge = restMenge;
      restMenge = 0;
    }
    ausgabeZeile = SCString(zeilenLaenge, ' ');
    Setzen(1, 3, "LFD");
    Setzen(4, 2, standort);
    Setzen(7, 9, empfaengerNr);
    if (vertragsTyp == 3 || kopfLsNr == 1)
      Setzen(16, 8, Feld(Kopf, 38, 166));
    else
      Setzen(16, 8, zahlMitNullen(Number(ersteLsNr), 8));
    Setzen(24, 5, abladestelle);
    Setzen(29, 8, zahlMitNullen(Number(lieferscheinNr), 8));
    Setzen(37, 3, positionDreistellig(Feld(Position, 47, 11)));
    while (archivStatus < 2) {
      archivStatus = historieLesen("LFD", "Test");
      if (archivStatus != 2) break;
    }
    if ((vertragsTyp == 3 || kopfLsNr == 1) && belegZaehler == 0) Setzen(40, 9, Feld(Kopf, 38, 170).Left(9));
    Setzen(49, 8, empfaengerNr.Left(8));
    Setzen(58, 9, lieferantenNr);
    Setzen(67, 3, werk);
    Setzen(70, 14, vertrag ? Feld(Vertrag, 143, 20) : Feld(Kopf, 38, 110));
    Setzen(84, 6, datum);
    Setzen(90, 4, Uhrzeit());
    if (vertragsTyp == 2) {
      Setzen(94, 7, zahlMitNullen(packMenge * einzelGewicht, 7));
      Setzen(101, 7, zahlMitNullen(packGesamtMenge * nettoEinzelGewicht, 7));
    }
    if (ladungsTeilung) {
      Setzen(94, 7, zahlMitNullen(ladungsMenge * einzelGewicht, 7));
      Setzen(101, 7, zahlMitNullen(ladungsMenge * nettoEinzelGewicht, 7));
    }
    Setzen(108, 2, ZweiOder(vertrag ? Feld(Vertrag, 143, 19) : Feld(Kopf, 38, 113), "01"));
    Setzen(111, 14, vertrag ? Feld(Vertrag, 143, 20) : Feld(Kopf, 38, 110));
    Setzen(125, 2, ZweiOder(vertrag ? Feld(Vertrag, 143, 18) : Feld(Kopf, 38, 109), "01"));
    if (MidPadded(ausgabeZeile, 125, 2) == "01") Setzen(127, 3, "LKW");
    // delivery date: "LiefTerm" 174 when its first character is 1 to 8
    long datumsFeld = 167;
    if (liefTerm != 0) {
      const char c = CharAt(Feld(Kopf, 38, liefTerm), 1);
      if (c > '0' && c < '9') datumsFeld = liefTerm;
    }
    const SCString gespeichert = modutil::DDFeldDefiniert(173, 16) ? MidPadded(Historie, DDp(173, 16), zeilenLaenge)
                                                                   : SCString();
    if (!IsBlank(gespeichert)) {
      Setzen(161, 6, MidPadded(gespeichert, 161, 6));
      Setzen(167, 4, MidPadded(gespeichert, 167, 4));
    } else {
      Setzen(161, 6, MidPadded(Feld(Kopf, 38, datumsFeld), 3, 6));
      Setzen(167, 4, Feld(Kopf, 38, 168));
    }
    Setzen(171, 6, Feld(Bewegung, 22, 3));
    Setzen(177, 30, Feld(Adresse, 42, 5));
    Setzen(207, 30, Feld(Adresse, 42, 8));
    Setzen(237, 30, Feld(Adresse, 42, 11));
    Setzen(267, 3, Feld(Adresse, 42, 9));
    Setzen(270, 6, Feld(Adresse, 42, 10));
    if (uebertragungsArt != 0) Setzen(276, 21, Feld(Position, 47, 109));
    Setzen(297, 2, ZweiOder(vertrag ? Feld(Vertrag, 143, 18) : Feld(Kopf, 38, 79), "03"));
    Setzen(299, 4, Feld(Kopf, 38, 19).Left(4));
    if (!vertrag) {
      Setzen(303, 12, vertragGefunden ? Feld(Vertrag, 143, 6) : Feld(Kopf, 38, 19));
    } else if (vertragArtB) {
      Setzen(303, 12, Feld(Position, 47, 89));
      Setzen(326, 5, Feld(Dispo, 23, 44));
    } else {
      Setzen(303, 12, Feld(Vertrag, 143, 6));
    }
    Setzen(315, 3, werk);
    if (vertragsTyp == 3) Setzen(331, 1, "J");
    Setzen(332, 1, uebertragungsDatei.Left(1));
    Setzen(343, 16, teilNr);
    Setzen(365, 16, kundenTeilNr);
    kundenTeilNrPaket = kundenTeilNr;
    Setzen(387, 3, "004");
    Setzen(390, 13, zahlMitNullen((ladungsTeilung ? ladungsMenge : packMenge) * 1000, 13));
    const SCString einheit = mengeME == 0 ? SCString("ST") : Feld(Bewegung, 22, 28);
    Setzen(403, 2, einheit);
    OverwriteAt(Arbeitspuffer, 80, FitLeft(MidPadded(ausgabeZeile, 403, 2), 2));
    if (uebertragungsArt != 0) Setzen(405, 12, Feld(Position, 47, 104));
    Setzen(440, 1, "S");
    if (verwendung != 0 && modutil::DDFeldDefiniert(47, 153) && !IsBlank(Feld(Position, 47, 153)))
      Setzen(440, 1, Feld(Position, 47, 153));
    if (uebertragungsArt != 0) {
      Setzen(441, 8, einzelGewichtText(nettoEinzelGewicht));
      Setzen(486, 13, zahlMitNullen(mengeProPack * 1000, 13));
      if (vertragsTyp == 2 && kopfLsNr == 0) Setzen(499, 3, Feld(Position, 47, 105));
      Setzen(632, 18, zahlMitNullen(Number(Feld(Vertrag, 143, 9)), 18));
    }
    Setzen(721, 40, teileText2);
    Setzen(761, 30, Feld(Adresse, 42, 6));
    Setzen(796, 6, Feld(Adresse, 42, 23));
    if (asnNummer != 0 && modutil::DDFeldDefiniert(41, asnNummer))
      Setzen(802, 10, MidPadded(Kunde, DDp(41, asnNummer), 10));
    packStufe = 0;
    Setzen(988, 10, "6");
    Setzen(1038, 1, "T");
    Setzen(1284, 14, teileText2.Left(14));
    Setzen(1301, 15, Feld(Kopf, 38, 80));
    if (ladungsTeilung) {
      vertragsStufenEintragen();
      Setzen(1316, 30, umlauteErsetzen(Feld(Teil, 6, 4)));
      Setzen(1346, 30, umlauteErsetzen(Feld(Teil, 6, 57)));
    }
    lfdOffen = 1;
    lfdGebaut = 1;
    if (lfdSammeln || ladungsTeilung) {
      const long r = lfdTabelle.insert_row(-1);
      lfdTabelle.row(r).set_data(0, ausgabeZeile);
      lfdTabelle.row(r).set_data(1, CompactNumberText(mengeProPack));
      lfdTabelle.row(r).set_data(2, teileText1);
      lfdTabelle.row(r).set_data(3, positionsNr);
    }
    if (!ladungsTeilung || restMenge == 0) return;
  }
}

void SCEDIOUT::vertragsStufenEintragen() {
  double d = Number(Feld(Vertrag, 143, 25));
  if (d == 0) d = 1;
  const long teilLaenge = DDl(143, 24);
  for (long k = 0; k <= 3; ++k) {
    packStufe = k;
    SCString packTeil;
    double anzahl = 1;
    if (k == 0) {
      packTeil = Feld(Vertrag, 143, 24);
    } else if (k == 1) {
      if (packAnzahl == 0) continue;
      packTeil = Feld(Vertrag, 143, 27);
      anzahl = std::ceil(ladungsMenge / d);
    } else if (k == 2) {
      if (mengeProLadung > ladungsMenge) continue;
      packTeil = Feld(Vertrag, 143, 38);
    } else {
      packTeil = Feld(Vertrag, 143, 45);
      paketMenge = static_cast<long>(Number(Feld(Vertrag, 143, 46)));
    }
    if (IsBlank(FitLeft(packTeil, teilLaenge))) continue;
    if (k == 0) Setzen(486, 13, zahlMitNullen(d * 1000, 13));
    if (k == 1) Setzen(554, 13, zahlMitNullen(Number(Feld(Vertrag, 143, 28)) * 1000, 13));
    bewegungsWertSetzen(anzahl);
    bruttoSumme += anzahl * einzelGewicht;
    const long p = 449 + 68 * k;
    Setzen(p + 2, 13, zahlMitNullen(1, 13));
    PutField(Dispo, 23, 7, FitLeft(packTeil, DDl(6, 3)));
    PutField(Position, 47, 13, packTeil);
    PutField(Bewegung, 22, 5, packTeil);
    teilLesen();
    Setzen(p + 15, 22, Feld(Position, 47, 13));
    Setzen(p + 50, 8, einzelGewichtText(einzelGewicht));
  }
  packMenge = packGesamtMenge;
  bewegungsWertSetzen(packMenge);
  PutField(Dispo, 23, 7, FitLeft(teilNr, DDl(6, 3)));
  PutField(Position, 47, 13, teilNr);
  PutField(Bewegung, 22, 5, teilNr);
  teilLesen();
}

void SCEDIOUT::lfdPackstufeEintragen() {
  if (packStufe >= 4 || ladungsTeilung) return;
  const long zeilen = lfdSammeln ? lfdTabelle.row_count() : 1;
  if (lfdSammeln && zeilen == 0) return;
  for (long r = 0; r < zeilen; ++r) {
    if (lfdSammeln) {
      ausgabeZeile = lfdTabelle.row(r).get_data(0);
      mengeProPack = Number(lfdTabelle.row(r).get_data(1));
      positionsNr = lfdTabelle.row(r).get_data(3);
    }
    if (packStufe == 0) {
      stufenPaketAnzahl = static_cast<long>(packMenge);
      tara = einzelGewicht;
      packTeilNr = uebersetzeCode(Feld(Position, 47, 13));
      if (uebertragungsArt != 0) Setzen(486, 13, zahlMitNullen(mengeProPack * 1000, 13));
    }
    if (packStufe == 1 && gruppierungAus == 1 && modutil::DDFeldDefiniert(143, 28))
      Setzen(554, 13, zahlMitNullen(Number(Feld(Vertrag, 143, 28)) * 1000, 13));
    const long p = 449 + 68 * packStufe;
    Setzen(p + 2, 13, zahlMitNullen(packMenge, 13));
    Setzen(p + 15, 22, Feld(Position, 47, 13));
    if (uebertragungsArt != 0) {
      Setzen(p + 50, 8, einzelGewichtText(einzelGewicht));
      if (packStufe == 1) {
        innenpackMenge = packMenge;
        innenpackGewicht = einzelGewicht;
        innenpackCode = uebersetzeCode(Feld(Position, 47, 13));
      }
    }
    if (lfdSammeln) {
      lfdTabelle.row(r).set_data(0, ausgabeZeile);
      lfdTabelle.row(r).set_data(3, positionsNr);
    }
  }
  ++packStufe;
}

void SCEDIOUT::teilLesen() {
  const long a = static_cast<long>(appl);
  TeilDispo = BlankRecord(27);
  TeilVerkauf = BlankRecord(28);
  einzelGewicht = 0;
  verpackungsEinheit = 1;
  const SCString nr = FitLeft(FieldText(Dispo, 23, 7), DDl(6, 3));
  Teil = BlankRecord(6);
  PutField(Teil, 6, 3, nr);
  ULONG isn = 0;
  ULONG st = DbsSelect(a, 6, 0, 1, Teil, isn);
  if (st == 10 || st == 32) {
    Meldung("F000052", FieldText(Dispo, 23, 7));
    dokumentFehler = 1;
    return;
  }
  if (st != dbs::kOk) {
    SvcSysError(a, static_cast<long>(st));
    programmEnde = 1;
    return;
  }
  PutField(TeilDispo, 27, 1, nr);
  st = DbsSelect(a, 27, 0, 1, TeilDispo, isn);
  if (st != dbs::kOk) TeilDispo = BlankRecord(27);
  PutField(TeilVerkauf, 28, 1, nr);
  st = DbsSelect(a, 28, 0, 1, TeilVerkauf, isn);
  if (st != dbs::kOk) TeilVerkauf = BlankRecord(28);
  einzelGewicht = Number(FieldText(Teil, 6, 24));
  verpackungsEinheit = static_cast<long>(Number(FieldTextIfDefined(Teil, 6, 46)));
  if (verpackungsEinheit > 0) einzelGewicht = Number(FieldText(Teil, 6, 24)) / verpackungsEinheit;
  letzteTeilNr = nr;
}
