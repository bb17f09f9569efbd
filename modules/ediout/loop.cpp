// The movement loop of an EDIOUT run: the stock movements of posting kind
// "AK" over index 8 of record type 22 from the delivery-note number of the
// mask, the range and skip tests, the document checks of a taken movement
// (sales-order header, site window, contract type), the transfer files
// opened at the first document, the step to the next movement and the end
// of the loop with its message and the closing of the files.
#include <string>

#include "contract/contract.h"
#include "ediout.h"
#include "frame/fields.h"
#include "modutil/modutil.h"
#include "runlib/dd.h"
#include "runlib/mil.h"
#include "runlib/osi.h"

using namespace frame::fields;

namespace {
constexpr long kVon = 301, kBis = 312;
}  // namespace

void SCEDIOUT::belegZuruecksetzen() {
  dokumentFehler = 0;
  bruttoSumme = nettoSumme = 0;
  lsBegonnen = lfdOffen = rechnungOffen = dokumentOffen = 0;
  packAnzahl24 = packAnzahl27 = packAnzahl38 = packAnzahl45 = 0;
  mengenFlag1 = mengenFlag2 = 0;
  offeneTeilNr = SCString();
  for (auto* t : {&lfdTabelle, &paketTabelle, &zusatzPaketTabelle, &innenPaketTabelle, &weiterePaketTabelle,
                  &rechnungsTabelle})
    t->delete_all_rows();
  MaskeSetzen(79, 1, "");
  MaskeSetzen(86, 1, "");
}

void SCEDIOUT::DbFehler(long status) {
  SysFehlerAnfrage.lFehler = status;
  dokumentFehler = SvcSysError(SysFehlerAnfrage);
  programmEnde = 1;
}

bool SCEDIOUT::ImBereich() const {
  const long nl = DDl(82, 2, 1);
  const std::string nr = MidPadded(Feld(Bewegung, 22, 41), 1, nl).str();
  return CharAt(Feld(Bewegung, 22, 8), 1) == CharAt(buKennz, 1) &&
         CharAt(Feld(Bewegung, 22, 9), 1) == CharAt(dfueKennz, 1) && nr >= Maske(kVon, nl).str() &&
         nr <= Maske(kBis, nl).str();
}

long SCEDIOUT::auftragPruefen() {
  auftragStatus = 0;
  letzteHauptPos = letzteSetPos = 0;
  if (Number(auftragsNr) == 0) return auftragStatus = 2;
  SCString schluessel = "F000116";
  if (CharAt(Feld(Bewegung, 22, 18), 1) == 'd') {
    schluessel = "F488004";
  } else {
    Kopf = BlankRecord(38);
    ZahlFeldSetzen(Kopf, 38, 1, TrimBlanks(auftragsNr));
    ULONG isn = 0;
    const ULONG st = DbsSelect(static_cast<long>(appl), 38, 0, 1, Kopf, isn);
    if (st == dbs::kOk) return auftragStatus;
    if (st != dbs::kNextDelivered && st != dbs::kNotFound) {
      DbFehler(static_cast<long>(st));
      return auftragStatus = 8;
    }
  }
  auftragStatus = 1;
  Interaktion.sMeldung = schluessel;
  Interaktion.sPar1 = auftragsNr + "@";
  Interaktion.sPar2 = "";
  Interaktion.lTyp = 3;
  Interaktion.lDefault = 0;
  const long antwort = SvcMessageBox(Interaktion, 100);
  Interaktion.lTyp = 0;
  if (antwort == 3) auftragStatus = 8;
  return auftragStatus;
}

void SCEDIOUT::Spur(const char* label, const SCString& text) const {
  if (sysLog > 0) Trace(label, text);
}

SCEDIOUT::Schritt SCEDIOUT::BelegPruefen() {
  const long a = static_cast<long>(appl);
  BewegungKopie = Bewegung;
  lieferscheinNr = Feld(Bewegung, 22, 41);
  kundenNr = Feld(Bewegung, 22, 16);
  auftragsNr = Feld(Bewegung, 22, 19);
  positionsNr = Feld(Bewegung, 22, 20);
  unterPositionsNr = Feld(Bewegung, 22, 39);
  rechnungsZeileAdresse = 0;
  MaskeSetzen(86, 1, "");
  auftragPruefen();
  if (programmEnde || auftragStatus == 8) return Schritt::Ende;
  if (auftragStatus != 0) return Schritt::Verwerfen;
  if (modutil::DDFeldDefiniert(38, 171)) {
    const std::string ort = Feld(Kopf, 38, 171).str();
    if (ort < Maske(75, 2).str() || ort > Maske(77, 2).str()) return Schritt::Verwerfen;
  }
  const long typ = contract::vertragsTypAusKennzeichen(Feld(Kopf, 38, 148), "ohneVertrag", gruppierungAus, 0);
  const SCString v39 = Feld(Vertrag, 143, 39);
  if (vertragsTyp == 0) {
    vertragsTyp = typ;
    Spur("EDIOUT-3", "Neu-Typ:" + Zahl(vertragsTyp) + ", V-Typ:" + v39 + ", Anr:" + auftragsNr);
    if (vertragsTyp == 0) return Schritt::Verwerfen;
  } else {
    Spur("EDIOUT-3", "Aus-Typ:" + Zahl(vertragsTyp) + ", Neu-Typ:" + Zahl(typ) + ", V-Typ:" + v39 +
                         ", Anr:" + auftragsNr);
    if (typ != vertragsTyp) {
      if (vertragsTyp == 2 || typ == 2) {
        Meldung(vertragsTyp == 2 ? "F488001" : "F488002", (vertragsTyp == 2 ? lieferscheinNr : auftragsNr) + "@");
        return Schritt::Abbruch;
      }
      return Schritt::Verwerfen;
    }
  }
  if (vertragsTyp == 4) gruppierungAus = 0;
  empfaengerNr = Feld(Kopf, 38, 13);
  if (!TrimBlanks(Feld(Kopf, 38, 31)).IsEmpty()) empfaengerNr = Feld(Kopf, 38, 31);
  rechnungsEmpfaengerNr = Feld(Kopf, 38, 13);
  if (!TrimBlanks(Feld(Kopf, 38, 34)).IsEmpty()) rechnungsEmpfaengerNr = Feld(Kopf, 38, 34);
  if (modutil::DDFeldDefiniert(38, 171)) standort = Feld(Kopf, 38, 171);
  kundeUndAdresseLesen();
  if (modutil::DDFeldDefiniert(41, 260)) ladungsTeilung = WholeNumber(Feld(Kunde, 41, 260));
  if (programmEnde) return Schritt::Ende;
  Spur("EDIOUT-4", "Kunde:" + Feld(Kunde, 41, 3) + ", Art:" + Feld(Kunde, 41, 8) + ", Art-INI:" + kundenArten);
  if (dokumentFehler != 0) return Schritt::Verwerfen;
  if (vertragsTyp == 2 && !TrimBlanks(Feld(Kopf, 38, 166)).IsEmpty()) kopfLsNr = 1;
  if (!dateienOffen) {
    dateienOffen = 1;
    if (dateiAusgabe() != 0) {
      uebertragungsDatei = dateiLFSCH;
      if (vertragsTyp == 2) uebertragungsDatei = kopfLsNr ? dateiTFSCH : dateiJLFSCH;
      if (vertragsTyp == 3) uebertragungsDatei = dateiTFSCH;
      if (noLSDat == 0) {
        lsKanal = transferDateiOeffnen(transferOrdner, uebertragungsDatei, lsDateiZaehler);
        if (lsKanal < 0 || lsKanal == 0) {
          lsKanal = -1;
          programmEnde = 1;
          return Schritt::Ende;
        }
        if (uebertragungsArt == 0 && !SequenzDateiOeffnen()) return Schritt::Ende;
      }
    }
    if (rechnungsAusgabe != 0) {
      uebertragungsDatei = dateiRGDAT;
      reDateiZaehler = 1;
      rechnungsKanal = transferDateiOeffnen(transferOrdner, dateiRGDAT, rechnungsDateiNummer);
      if (rechnungsKanal < 1) {
        rechnungsKanal = -1;
        programmEnde = 1;
        return Schritt::Ende;
      }
    }
  }
  mitVertrag = 0;
  if (vertragsTyp != 3) {
    packDatenAnforderung = 0;
    packProLadung = 0;
    packAnzahl = 0;
    ladungsAnzahl = 0;
    MaskeSetzen(79, 1, "");
  }
  if (vertragsTyp == 1) {
    Spur("EDIOUT-5", "Knd:" + Feld(Kopf, 38, 13) + ", TeilPos:" + Feld(Bewegung, 22, 5) + ", TeilKopf:" +
                         Feld(Kopf, 38, 161) + ", Werk:" + Feld(Kopf, 38, 162) + ", Abl:" + Feld(Kopf, 38, 163) +
                         ", ANr:" + auftragsNr);
    mitVertrag = 1;
    vertragsSuche.appl = a;
    vertragsSuche.vertragsTyp = vertragsTyp;
    vertragsSuche.mitVertrag = 1;
    if (vertragsSuche.sucheVertrag(Kopf, Position) != 1) {
      mitVertrag = 0;
      return Schritt::Verwerfen;
    }
    Vertrag = vertragsSuche.vertrag;
    vertragGefunden = 1;
    if (modutil::DDFeldDefiniert(143, 41) && CharAt(Feld(Vertrag, 143, 41), 1) == '1') packDatenAnforderung = 1;
  }
  vertragsSuche.mitVertrag = mitVertrag;
  lfdSammeln = mitVertrag == 1 && modutil::DDFeldDefiniert(143, 43) && CharAt(Feld(Vertrag, 143, 43), 1) == '1' ? 1 : 0;
  vertragsPackung = mitVertrag == 1 && ladungsTeilung != 0 && lfdSammeln == 0 && packDatenAnforderung == 0 ? 1 : 0;
  if (erstbelegErledigt == 1) {
    // a run outputs one plant and unloading point only
    if (vertragsSuche.ediWerk(Kopf, Kunde) != werk || vertragsSuche.abladestelleErmitteln(Kopf) != abladestelle)
      return Schritt::Naechste;
  }
  if (erstbelegErledigt == 0) {
    erstbelegErledigt = 1;
    laufEmpfaenger = Feld(Kopf, 38, 13);
    MaskeSetzen(201, 9, laufEmpfaenger);
    werk = vertragsSuche.ediWerk(Kopf, Kunde);
    MaskeSetzen(210, 3, werk);
    abladestelle = vertragsSuche.abladestelleErmitteln(Kopf);
    MaskeSetzen(213, 5, abladestelle);
    lieferantenNr = kennungZuStandort(laufEmpfaenger, standort);
    if ((batchStatus == 2 && !druckListeOffen) || (batchStatus != 2 && !druckListeVertrag)) {
      MilOpenPrinter(a, 0, 1, 0, nullptr);
      druckListeOffen = 1;
      if (vertragsPackung == 1) druckListeVertrag = 1;
    }
  }
  dokumentOffen = 1;
  vertragArtB = modutil::DDFeldDefiniert(143, 39) && CharAt(Feld(Vertrag, 143, 39), 1) == 'B' ? 1 : 0;
  Spur("EDIOUT-6", "Linr/Anr:" + lieferscheinNr + "/" + auftragsNr + ">Anr/Knd:" + Feld(Kopf, 38, 1) + "/" +
                       kundenNr + ">Knd:" + Feld(Kunde, 41, 3));
  lsBegonnen = 1;
  return Schritt::Weiter;
}

void SCEDIOUT::bewegungsSchleife() {
  const long a = static_cast<long>(appl);
  belegZuruecksetzen();
  vertragGefunden = 0;
  const long nl = DDl(22, 41, 1);
  lieferscheinNr = Maske(kVon, nl);
  ersteLsNr = Maske(kVon, DDl(82, 2, 1));
  vorigeLsNr = SCString();
  endeGrund = 0;
  kopfLsNr = 0;
  laufAbgebrochen = 0;
  laufEmpfaenger = SCString();
  gruppierungAus = kundenArten.IsEmpty() || produktGruppe.IsEmpty() || verpackungsGruppe.IsEmpty() ? 1 : 0;
  archivStatus = 0;
  packFeld = 0;
  offeneTeilNr = SCString();
  zuschlagVon = zuschlagAdresse = 0;
  Spur("EDIOUT-1", "W-Lnr:" + lieferscheinNr);
  if (MilAllowUserBreak(a) == 1) return;
  dokumentFehler = 0;
  frachtFaellig = fracht != 0 ? 1 : 0;
  frachtGeschrieben = 0;
  Bewegung = BlankRecord(22);
  PutField(Bewegung, 22, 18, dfueKennz);
  PutField(Bewegung, 22, 7, "AK");
  PutField(Bewegung, 22, 41, lieferscheinNr);
  ULONG isn = 0;
  ULONG st = DbsSelect(a, 22, 0, 8, Bewegung, isn);
  if (st == dbs::kNotFound) {
    endeGrund = 1;
    return;
  }
  if (st != dbs::kOk && st != dbs::kNextDelivered) {
    DbFehler(static_cast<long>(st));
    return;
  }
  vorigeBewegung = neueBewegung = Bewegung;
  Spur("EDIOUT-2", "BuArt:" + Feld(Bewegung, 22, 7) + ", L/R:" + Feld(Bewegung, 22, 40) +
                       ", Lnr:" + Feld(Bewegung, 22, 41) + ", DiKenn:" + Feld(Bewegung, 22, 18) +
                       ", Anr:" + Feld(Bewegung, 22, 19));
  auto uebergehen = [&] {
    const SCString r40 = Feld(Bewegung, 22, 40);
    return !TrimBlanks(Feld(Bewegung, 22, 1)).IsEmpty() || TrimBlanks(r40).IsEmpty() || CharAt(r40, 1) == '1' ||
           Number(Feld(Bewegung, 22, 41)) == 0;
  };
  // Nehmen: take the movement; Naechste: read the next one; LsEnde: end of
  // a delivery note; Verwerfen: drop the document
  enum class Ziel { Nehmen, Naechste, LsEnde, Verwerfen };
  Ziel ziel = Ziel::Nehmen;
  if (!ImBereich()) {
    endeGrund = 1;
    return;
  }
  if (CharAt(Feld(Bewegung, 22, 18), 1) != CharAt(dfueKennz, 1) || uebergehen()) ziel = Ziel::Naechste;
  while (!programmEnde) {
    switch (ziel) {
      case Ziel::Nehmen: {
        Schritt s = BelegPruefen();
        if (s == Schritt::Weiter) s = PositionVerarbeiten();
        if (s == Schritt::Ende) return;
        if (s == Schritt::Abbruch) {
          laufAbgebrochen = 1;
          return;
        }
        ziel = s == Schritt::Verwerfen ? Ziel::Verwerfen : Ziel::Naechste;
        break;
      }
      case Ziel::Verwerfen:
        belegZuruecksetzen();
        if (MilAllowUserBreak(a) == 1 || endeGrund != 0) return;
        ziel = Ziel::Naechste;
        break;
      case Ziel::Naechste: {
        dokumentFehler = 0;
        vorigeBewegung = Bewegung;
        st = DbsFetchNext(a, 22, 0, 8, Bewegung, isn);
        neueBewegung = Bewegung;
        if (st == dbs::kEndOfIndex) {
          endeGrund = 1;
          ziel = Ziel::LsEnde;
          break;
        }
        if (st != dbs::kOk && st != dbs::kOutsideRange) {
          DbFehler(static_cast<long>(st));
          return;
        }
        zuschlagPruefen();
        if (programmEnde) return;
        if (!ImBereich()) {
          endeGrund = 1;
          ziel = Ziel::LsEnde;
          break;
        }
        if (CharAt(Feld(Bewegung, 22, 18), 1) != CharAt(dfueKennz, 1)) break;
        if (dokumentOffen == 1 && Feld(Bewegung, 22, 19) != auftragsNr) {
          if (vertragsTyp == 9 || vertragsTyp == 3) {
            ziel = Ziel::LsEnde;
            break;
          }
          if (vertragsPackung == 1 && lfdOffen == 1) vertragsPackungAbschliessen();
          if (programmEnde) return;
          dokumentOffen = 0;
        }
        if (uebergehen() ||
            (erstbelegErledigt == 1 && TrimBlanks(Feld(Bewegung, 22, 16)) != TrimBlanks(laufEmpfaenger)))
          break;
        if (Feld(Bewegung, 22, 41) != lieferscheinNr) {
          if (vertragsTyp == 2) endeGrund = 1;
          ziel = Ziel::LsEnde;
          break;
        }
        Spur("EDIOUT-10", "Lnr:" + Feld(Bewegung, 22, 41) + ", Anr/Pos:" + Feld(Bewegung, 22, 19) + "/" + positionsNr);
        ziel = Ziel::Nehmen;
        break;
      }
      case Ziel::LsEnde:
        if (!lieferscheinEnde()) return;
        if (vertragsTyp == 2) {
          // a run of contract type 2 outputs one delivery note
          if (belegZaehler == 0) {
            Meldung("F488001", lieferscheinNr + "@");
            laufAbgebrochen = 1;
          }
          return;
        }
        if (endeGrund == 0) {
          // the movement that ended the delivery note is taken, unless it is
          // one the skip tests pass over (an order change ends the delivery
          // note before those tests ran)
          const bool weglassen =
              uebergehen() ||
              (erstbelegErledigt == 1 && TrimBlanks(Feld(Bewegung, 22, 16)) != TrimBlanks(laufEmpfaenger));
          ziel = weglassen ? Ziel::Naechste : Ziel::Nehmen;
        } else {
          ziel = Ziel::Verwerfen;
        }
        break;
    }
  }
}

bool SCEDIOUT::SchleifenEnde() {
  if (programmEnde) return false;
  if (belegZaehler == 0 && (batchStatus == 0 || endeGrund == 2) && laufAbgebrochen == 0) {
    Meldung("F000047");
  }
  if (dateienOffen) {
    dateienOffen = 0;
    if (lsKanal >= 0 && noLSDat == 0) {
      letzterDateiStatus = static_cast<unsigned long>(OsiClose(lsKanal));
      if (letzterDateiStatus == 0) lsKanal = -1;
    }
    rechnungsDateienSchliessen();
    if (rechnungsKanal >= 0) {
      letzterDateiStatus = static_cast<unsigned long>(OsiClose(rechnungsKanal));
      if (letzterDateiStatus == 0) rechnungsKanal = -1;
    }
  }
  return true;
}

bool SCEDIOUT::SequenzDateiOeffnen() {
  _iSCLocalBlock blk(this);
  blk.ErrRegisterErrorHandle();
  try {
    OPEN("A", 65, dateiWABAR);
  } catch (const rt::BasicError& e) {
    blk.ErrNumber = e.number();
    const SCString name = dateiWABAR.GetLength() > 15 ? dateiWABAR.Right(15) : dateiWABAR;
    Meldung("F417001", Zahl(blk.ErrNumber) + "/" + name + "@");
    blk.ErrNumber = 0;
    programmEnde = 1;
  }
  blk.ErrReleaseErrorHandle();
  return programmEnde == 0;
}

SCString SCEDIOUT::Zahl(long wert) { return SCString(std::to_string(wert).c_str()); }

// Customer of the movement, goods recipient and delivery address of the
// document; a missing customer or address sets `dokumentFehler` 9, a
// customer kind outside setting "Kunde" sets 1 (contract type 4 excepted).
void SCEDIOUT::kundeUndAdresseLesen() {
  const long a = static_cast<long>(appl);
  auto lesen = [&](SCString& puffer, long rt) -> long {
    ULONG isn = 0;
    const ULONG st = DbsSelect(a, rt, 0, 1, puffer, isn);
    if (st == dbs::kOk) return 0;
    if (st == dbs::kNextDelivered || st == dbs::kNotFound) return 1;
    DbFehler(static_cast<long>(st));
    return -1;
  };
  Kunde = BlankRecord(41);
  PutField(Kunde, 41, 3, kundenNr);
  long r = lesen(Kunde, 41);
  if (r < 0) return;
  if (r == 1) {
    Kunde = BlankRecord(41);
    Meldung("F000227", TrimBlanks(kundenNr) + "@");
    dokumentFehler = 9;
  } else {
    const SCString art = TrimBlanks(Feld(Kunde, 41, 8));
    if (gruppierungAus == 0 && !kundenArten.IsEmpty() && (art.IsEmpty() || kundenArten.str().find(art.str()) == std::string::npos))
      dokumentFehler = 1;
    if (vertragsTyp == 4) dokumentFehler = 0;
  }
  Kunde2 = Kunde;
  // the order's delivery-address number; a stored 0 is no number
  SCString adressNr = TrimBlanks(Feld(Kopf, 38, 32));
  if (Number(adressNr) == 0) adressNr = SCString();
  if (TrimBlanks(kundenNr) != TrimBlanks(empfaengerNr) && TrimBlanks(adressNr).IsEmpty()) {
    Kunde2 = BlankRecord(41);
    PutField(Kunde2, 41, 3, empfaengerNr);
    r = lesen(Kunde2, 41);
    if (r < 0) return;
    if (r == 1) {
      Kunde2 = BlankRecord(41);
      Meldung("F000227", TrimBlanks(empfaengerNr) + "@");
      dokumentFehler = 9;
      return;
    }
  }
  Adresse = BlankRecord(42);
  if (!TrimBlanks(adressNr).IsEmpty()) {
    PutField(Adresse, 42, 3, empfaengerNr);
    PutField(Adresse, 42, 4, adressNr);
    r = lesen(Adresse, 42);
    if (r == 1) {
      Adresse = BlankRecord(42);
      Meldung("F000228", TrimBlanks(adressNr) + "@", TrimBlanks(empfaengerNr) + "@");
      dokumentFehler = 9;
    }
    return;
  }
  auto von = [&](long adressFeld, long kundenFeld) {
    PutField(Adresse, 42, adressFeld, Feld(Kunde2, 41, kundenFeld));
  };
  von(3, 21);
  von(4, 22);
  von(5, 4);
  for (long f = 6; f <= 12; ++f) von(f, f + 5);
  for (long f = 16; f <= 18; ++f) von(f, f + 45);
  von(23, 136);
}
