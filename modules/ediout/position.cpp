// The position of a taken movement: the sales-order position and its
// disposition, the position kind from the line-kind letters of GV_rest (a
// set part is replaced by its main position), the part, the quantity in the
// movement's unit and the part kind (product, packaging). A product opens a
// delivery-note line or is added to the pending line of the same part; its
// package counts come from the delivery contract or the part. Then the
// invoice line of the position and of the delivery note is looked up, with
// the closing line of its invoice; a line transferred before is sent again
// only when the user confirms (batch runs never ask).
#include <cmath>
#include <string>

#include "ediout.h"
#include "frame/fields.h"
#include "modutil/messages.h"
#include "modutil/modutil.h"
#include "runlib/dd.h"
#include "runlib/prot.h"

using namespace frame::fields;

namespace {

// Quotient rounded up to a whole number.
double Aufgerundet(double wert) {
  const double ganz = std::floor(wert);
  return wert > ganz ? ganz + 1 : ganz;
}

}  // namespace

void SCEDIOUT::positionsArtBestimmen() {
  // kind letters of GV_rest: character 1 kind 1, 3 kind 2, 5 kind 3, 2 kind 4,
  // 7 kind 5, 4 kind 6, 6 kind 7; no match keeps the kind of the last position
  static const long zeichen[] = {1, 3, 5, 2, 7, 4, 6};
  const char art = CharAt(Feld(Position, 47, 1), 1);
  for (long k = 0; k < 7; ++k)
    if (art == CharAt(rest, zeichen[k])) positionsArt = k + 1;
}

long SCEDIOUT::lsPositionPruefen() {
  const long a = static_cast<long>(appl);
  positionStatus = 0;
  Position = BlankRecord(47);
  PutField(Position, 47, 9, dfueKennz.Left(1));
  ZahlFeldSetzen(Position, 47, 10, auftragsNr);
  ZahlFeldSetzen(Position, 47, 11, positionsNr);
  ZahlFeldSetzen(Position, 47, 12, unterPositionsNr);
  ULONG isn = 0;
  ULONG st = DbsSelect(a, 47, 0, 1, Position, isn);
  auto meldung = [&] { Meldung("F574001", auftragsNr + "@", positionsNr + "@"); };
  if (st == dbs::kNextDelivered || st == dbs::kNotFound) {
    positionStatus = st == dbs::kNextDelivered ? 1 : 2;
    // no position read: the kind of the position before does not carry over
    // to this movement, which is passed over after the message
    positionsArt = 0;
    meldung();
    return positionStatus;
  }
  if (st != dbs::kOk) {
    DbFehler(static_cast<long>(st));
    return positionStatus = 1;
  }
  for (;;) {
    positionsArtBestimmen();
    const long nr = WholeNumber(Feld(Position, 47, 11));
    if (positionsArt == 1) {
      letzteHauptPos = nr;
      if (letzteHauptPos != letzteSetPos) mengenFlag1 = mengenFlag2 = 0;
      break;
    }
    if (positionsArt != 4) break;
    letzteSetPos = nr;
    mengenFlag1 = Number(Feld(Position, 47, 46)) != 0 ? 1 : 0;
    mengenFlag2 = Number(Feld(Position, 47, 57)) != 0 ? 1 : 0;
    if (letzteSetPos == letzteHauptPos || (mengenFlag1 == 0 && mengenFlag2 == 0)) break;
    // a part of a set with quantities: its main position is output instead
    const SCString auftrag = Feld(Position, 47, 10), posNr = Feld(Position, 47, 11);
    PutField(Position, 47, 1, rest.Left(1));
    PutField(Position, 47, 12, SCString(DDl(22, 39), ' '));
    st = DbsSelect(a, 47, 0, 3, Position, isn);
    // the record behind the key must be that main position (else the set part
    // would be read again and again)
    if ((st != dbs::kOk && st != dbs::kNextDelivered) || CharAt(Feld(Position, 47, 1), 1) != CharAt(rest, 1) ||
        Feld(Position, 47, 10) != auftrag || Feld(Position, 47, 11) != posNr) {
      positionStatus = 1;
      meldung();
      return positionStatus;
    }
  }
  if (CharAt(Feld(Position, 47, 9), 1) != CharAt(dfueKennz, 1) ||
      Number(Feld(Position, 47, 10)) != Number(auftragsNr)) {
    positionStatus = 2;
    meldung();
    return positionStatus;
  }
  if (positionsArt == 1 || positionsArt == 4) dispoPruefen();
  return positionStatus;
}

long SCEDIOUT::dispoPruefen() {
  Dispo = BlankRecord(23);
  PutField(Dispo, 23, 9, dfueKennz.Left(1));
  PutField(Dispo, 23, 17, Feld(Position, 47, 14));
  PutField(Dispo, 23, 11, Feld(Position, 47, 10));
  PutField(Dispo, 23, 12, Feld(Position, 47, 11));
  PutField(Dispo, 23, 40, Feld(Position, 47, 12));
  ULONG isn = 0;
  // index 12 of record 23: kind, order, position, field 17, sub-position
  const ULONG st = DbsSelect(static_cast<long>(appl), 23, 0, 12, Dispo, isn);
  if (st == dbs::kOk) return 0;
  if (st == dbs::kNextDelivered || st == dbs::kNotFound) {
    Dispo = BlankRecord(23);
    positionStatus = 1;
    Meldung("F442003", auftragsNr + "@");
    return 1;
  }
  DbFehler(static_cast<long>(st));
  positionStatus = 1;
  return 1;
}

SCEDIOUT::Schritt SCEDIOUT::PositionVerarbeiten() {
  lsPositionPruefen();
  if (programmEnde) return Schritt::Ende;
  if (positionStatus == 1) return Schritt::Verwerfen;
  if (lieferscheinNr != vorigeLsNr) abgelehnteRechnungsNr = SCString();
  vorigeLsNr = lieferscheinNr;
  Spur("EDIOUT-7", "Anr/Pos:" + Feld(Position, 47, 10) + "/" + Feld(Position, 47, 11) + ", Typ:" +
                       Feld(Position, 47, 1));
  if (positionsArt != 1) return Schritt::Naechste;
  positionenZusammengefasst = 0;
  teilLesen();
  if (programmEnde) return Schritt::Ende;
  const long gl = DDl(27, 36, 1);
  Spur("EDIOUT-8", "Teil:" + Feld(Teil, 6, 3) + ", ProdGr:" + Feld(TeilDispo, 27, 36) + ", Kenn-Teil:" +
                       FitLeft(produktGruppe, gl) + "-Ver:" + FitLeft(verpackungsGruppe, gl) + ", T/V:" +
                       Feld(TeilVerkauf, 28, 33) + ", ANr:" + auftragsNr);
  if (dokumentFehler != 0) return Schritt::Naechste;
  packMenge = Number(Feld(Bewegung, 22, 24));
  if (mengeME == 1 && Feld(Bewegung, 22, 28) != Feld(Bewegung, 22, 30)) {
    const long laenge = DDl(22, 24);
    SCString menge = Formatieren(Number(Feld(Bewegung, 22, 29)) * packMenge, DDf(22, 24));
    menge = menge.GetLength() > laenge ? menge.Right(laenge) : FitRight(menge, laenge);
    PutField(Bewegung, 22, 24, menge);
    packMenge = Number(Feld(Bewegung, 22, 24));
  }
  teileArt = 0;
  if (gruppierungAus == 0) {
    const SCString gruppe = Feld(TeilDispo, 27, 36);
    if (gruppe == FitLeft(produktGruppe, gl)) teileArt = 1;
    if (gruppe == FitLeft(verpackungsGruppe, gl)) teileArt = 2;
    if (vertragsTyp == 4) teileArt = 1;
  } else if (modutil::DDFeldDefiniert(28, 33)) {
    teileArt = CharAt(Feld(TeilVerkauf, 28, 33), 1) == '1' ? 2 : 1;
  }
  if (sysLog > 0)
    SCSysLog::Output(("Teil:" + MidPadded(Feld(Dispo, 23, 7), 1, DDl(6, 3)) + ", Tart:" + Zahl(teileArt)).c_str(),
                     "EDIOUT-9", teileArt, 0);
  if (teileArt == 1) return produktPosition();
  if (teileArt == 2) return packPosition();
  return Schritt::Naechste;
}

SCEDIOUT::Schritt SCEDIOUT::produktPosition() {
  if (vertragsTyp == 3) {
    vertragsSuche.appl = static_cast<long>(appl);
    vertragsSuche.vertragsTyp = vertragsTyp;
    if (vertragsSuche.sucheVertrag(Kopf, Position) == 1) {
      Vertrag = vertragsSuche.vertrag;
      vertragGefunden = 1;
      if (CharAt(Feld(Vertrag, 143, 41), 1) == '1') {
        packDatenAnforderung = 1;
      } else {
        packDatenAnforderung = 0;
        packProLadung = vertragsMengeProPack = 0;
        packAnzahl = ladungsAnzahl = 0;
        MaskeSetzen(79, 1, "");
      }
    }
  }
  zeilenMenge = packMenge;
  const bool ausgabe = dateiAusgabe() != 0 || (vertragsPackung == 1 && lfdOffen == 1);
  if (vertragsTyp != 2 && ausgabe && lfdSammeln == 0 && lfdOffen == 1) {
    if (packFeld == 0 && !offeneTeilNr.IsEmpty() && TrimBlanks(offeneTeilNr) == TrimBlanks(Feld(Position, 47, 13))) {
      // the same part again: added to the pending delivery-note line
      packGesamtMenge += packMenge;
      zeilenMenge = packGesamtMenge;
      bruttoSumme += packMenge * einzelGewicht;
      nettoSumme += packMenge * einzelGewicht;
      positionenZusammengefasst = 1;
      packMenge = packGesamtMenge;
    } else {
      offeneTeilNr = SCString();
      if (dateiAusgabe() != 0 || vertragsPackung == 0) {
        if (lfdZeilenSchreiben() != 0) return Schritt::Ende;
        if (uebertragungsArt != 0) {
          if (packFeld == 0) paketZeilenAufbauen();
          if (transferZeilenSchreiben() != 0) return Schritt::Ende;
        }
      }
    }
  }
  if (rechnungOffen == 1 && vertragsTyp != 2) {
    if (rechnungsZeileSchreiben() != 0) return Schritt::Ende;
    rechnungGeschrieben = 1;
  }
  teilNr = Feld(Position, 47, 13);
  teileText1 = umlauteErsetzen(Feld(Teil, 6, 4));
  teileText2 = umlauteErsetzen(Feld(Teil, 6, 57));
  if (modutil::DDFeldDefiniert(23, 77) && !IsBlank(Feld(Dispo, 23, 77))) teileText2 = umlauteErsetzen(Feld(Dispo, 23, 77));
  kundenTeilNrLesen();
  if (programmEnde) return Schritt::Ende;
  if (positionenZusammengefasst == 0) packGesamtMenge = packMenge;
  nettoEinzelGewicht = einzelGewicht;
  mengeProPack = 0;
  mengeProLadung = packMenge;
  // The "part:quantity" texts come only from fields 70-79 that the
  // dictionary keeps as texts: in ours they are numeric dimensions and ring
  // diameters of the part (or other programs' fields), which never name a
  // quantity per package.
  for (long i = 0; i < 10; ++i) {
    long typ = -1;
    const bool text = DbsDDQueryField(6, 70 + i, nullptr, nullptr, nullptr, nullptr, nullptr, &typ) == 0 && typ == 0;
    teileTexte[i] = text ? Feld(Teil, 6, 70 + i) : SCString();
  }
  const SCString feld70 = Feld(Teil, 6, 70);
  if (gruppierungAus == 1) {
    // packaging from the delivery-contract buffer; blank fields count as 0
    const double f25 = Number(Feld(Vertrag, 143, 25));
    const double f28 = Number(Feld(Vertrag, 143, 28));
    mengeProPack = modutil::DDFeldDefiniert(143, 28) && f28 != 0 ? f28 : f25;
    if (mengeProPack == 0) mengeProPack = 1;
    vertragsMengeProPack = modutil::DDFeldDefiniert(143, 28) ? f28 : 0;
    if (vertragsMengeProPack == 0) vertragsMengeProPack = 1;
    packAnzahl = static_cast<long>(Aufgerundet(packMenge / vertragsMengeProPack));
    if (packAnzahl == 0) packAnzahl = 1;
    packProLadung = f25 != 0 ? f25 : 1;
    ladungsAnzahl = static_cast<long>(Aufgerundet(packAnzahl / packProLadung));
    mengeProLadung = packProLadung * vertragsMengeProPack;
    if (mengeProLadung == 0) mengeProLadung = packMenge;
    volleLadungen = static_cast<long>(std::floor(packMenge / mengeProLadung));
  } else if (vertragsTyp == 2) {
    mengeProPack = 18;
  } else if (feld70.Find(':') < 0) {
    mengeProPack = Number(TrimBlanks(feld70));
  }
  if (vertragsPackung == 0) {
    lfdZeileAufbauen();
  } else {
    lfdOffen = 1;
  }
  offeneTeilNr = teilNr;
  if (dateiAusgabe() != 0 && vertragsTyp == 2 && lfdZeilenSchreiben() != 0) return Schritt::Ende;
  if (positionenZusammengefasst == 0) {
    bruttoSumme += packMenge * einzelGewicht;
    nettoSumme += packMenge * einzelGewicht;
  }
  rechnungsZeileSuchen();
  if (programmEnde) return Schritt::Ende;
  return produktEnde();
}

void SCEDIOUT::kundenTeilNrLesen() {
  kundenTeilNr = teilNr;
  Uebersetzung = BlankRecord(83);
  PutField(Uebersetzung, 83, 1, "0");
  PutField(Uebersetzung, 83, 2, Feld(Position, 47, 14));
  PutField(Uebersetzung, 83, 3, Feld(Position, 47, 13));
  ULONG isn = 0;
  const ULONG st = DbsSelect(static_cast<long>(appl), 83, 0, 1, Uebersetzung, isn);
  if (st == dbs::kOk) {
    if (!IsBlank(Feld(Uebersetzung, 83, 4))) kundenTeilNr = Feld(Uebersetzung, 83, 4);
    return;
  }
  if (st == dbs::kNextDelivered || st == dbs::kNotFound) {
    Uebersetzung = BlankRecord(83);
    return;
  }
  SysFehlerAnfrage.lFehler = static_cast<long>(st);
  SvcSysError(SysFehlerAnfrage);
  programmEnde = 1;
}

SCString SCEDIOUT::LeereRechnungszeile() const {
  SCString satz = BlankRecord(50);
  const long laenge = DDl(50, 20);
  if (laenge > 1) PutField(satz, 50, 20, " " + SCString(laenge - 1, '0'));
  return satz;
}

void SCEDIOUT::rechnungsZeileSuchen() {
  const long a = static_cast<long>(appl);
  rechnungsZeileStatus = 0;
  rechnungsZeileAdresse = 0;
  zuschlagAdresse = 0;
  auto ende = [&] {
    if (rechnungsZeileStatus != 0 || ZeileAusgeschlossen(Rechnungszeile)) {
      Rechnungszeile = Abschlusszeile = LeereRechnungszeile();
      zuschlagAdresse = 0;
    }
  };
  Rechnungszeile = BlankRecord(50);
  ZahlFeldSetzen(Rechnungszeile, 50, 8, auftragsNr);
  ZahlFeldSetzen(Rechnungszeile, 50, 9, positionsNr);
  ZahlFeldSetzen(Rechnungszeile, 50, 10, unterPositionsNr);
  ULONG isn = 0;
  ULONG st = DbsSelect(a, 50, 0, 2, Rechnungszeile, isn);
  if (st == dbs::kNotFound) {
    rechnungsZeileStatus = 9;
    return ende();
  }
  if (st != dbs::kOk && st != dbs::kNextDelivered) return DbFehler(static_cast<long>(st));
  const double auftrag = Number(auftragsNr), pos = Number(positionsNr), upos = Number(unterPositionsNr);
  const double lsNr = Number(lieferscheinNr);
  for (;;) {
    if (Number(Feld(Rechnungszeile, 50, 8)) != auftrag || Number(Feld(Rechnungszeile, 50, 9)) != pos ||
        Number(Feld(Rechnungszeile, 50, 10)) != upos) {
      rechnungsZeileStatus = 2;
      return ende();
    }
    const SCString kennung = MidPadded(Rechnungszeile, DDp(50, 6), 2);
    if (Number(Feld(Rechnungszeile, 50, 23)) == lsNr && CharAt(kennung, 1) != 'P' && CharAt(kennung, 2) != 'S') break;
    st = DbsFetchNext(a, 50, 0, 2, Rechnungszeile, isn);
    if (st == dbs::kEndOfIndex) {
      rechnungsZeileStatus = 2;
      return ende();
    }
    if (st != dbs::kOk && st != dbs::kOutsideRange) return DbFehler(static_cast<long>(st));
  }
  rechnungsNr = Feld(Rechnungszeile, 50, 20);
  if (modutil::DDFeldDefiniert(50, 125)) {
    rechnungsNrWert = WholeNumber(rechnungsNr);
    if (!abgelehnteRechnungsNr.IsEmpty() && rechnungsNr == abgelehnteRechnungsNr) {
      rechnungsZeileStatus = 1;
      return ende();
    }
    if (CharAt(Feld(Rechnungszeile, 50, 125), 1) == '1') {
      if (batchStatus == 0) {
        Interaktion.sPar1 = TrimBlanks(rechnungsNr) + "@";
        Interaktion.sPar2 = "";
        if (modutil::frageJaNein(Interaktion, "Q488001")) {
          MaskeSetzen(86, 1, "1");
        } else {
          rechnungsZeileStatus = 1;
          abgelehnteRechnungsNr = rechnungsNr;
          return ende();
        }
      } else {
        MaskeSetzen(86, 1, "1");
      }
    }
  }
  RechnungszeileKopie = Rechnungszeile;
  rechnungsZeileAdresse = zuschlagAdresse = isn;
  // the closing line of the invoice: kept from an earlier position or read
  auto abschlussPasst = [&] {
    return CharAt(Feld(Abschlusszeile, 50, 4), 1) == 'S' && Feld(Abschlusszeile, 50, 20) == rechnungsNr &&
           Number(Feld(Abschlusszeile, 50, 23)) == lsNr;
  };
  if (!Abschlusszeile.IsEmpty() && abschlussPasst()) return ende();
  Abschlusszeile = BlankRecord(50);
  PutField(Abschlusszeile, 50, 1, Feld(Rechnungszeile, 50, 1));
  PutField(Abschlusszeile, 50, 3, " 999999");
  PutField(Abschlusszeile, 50, 20, rechnungsNr);
  ULONG isn2 = 0;
  st = DbsSelect(a, 50, 0, 4, Abschlusszeile, isn2);
  if (st == dbs::kNotFound) {
    rechnungsZeileStatus = 9;
    return ende();
  }
  if (st != dbs::kOk && st != dbs::kNextDelivered) return DbFehler(static_cast<long>(st));
  if (abschlussPasst()) return ende();
  st = DbsFetchPrev(a, 50, 0, 4, Abschlusszeile, isn2);
  if (st == dbs::kOk || st == dbs::kOutsideRange) {
    if (Feld(Abschlusszeile, 50, 20) != rechnungsNr) rechnungsZeileStatus = 2;
    return ende();
  }
  if (st == dbs::kEndOfIndex) {
    rechnungsZeileStatus = 2;
    return ende();
  }
  DbFehler(static_cast<long>(st));
}
