// The reversal of one confirmed movement: the allocation checks, then in one
// unit of work the posting stornoBuchen (contract, history, part, stock
// record, consignment stock, disposition, position extension, logistics
// record, position, the movement marked "S", reorder proposal and
// statistics, the paired consignment movement), the script hook, the third-
// kind, sub- and main positions and the reconciliation of the order. A step
// that fails rolls the unit back: the order stays as it was, nothing is
// half reversed, and a retry never corrects stock twice. The ZF posting
// through STKPST follows the committed unit.
#include "dlvrev.h"

#include "frame/fields.h"
#include "euro/euro.h"
#include "runlib/dd.h"
#include "runlib/ini.h"
#include "runlib/mim.h"

using namespace frame::fields;

void SCDLVREV::Stornosequenz() {
  const long a = static_cast<long>(appl);
  Fehlernummer = 0;
  paarIsn = 0;
  ZweiterSkriptlauf = 0;
  ZfErgebnis = 0;
  ZfBewegung = SCString();
  SvcConfirmBox("M000015", a);
  // blocked storage places stop the line before anything is written
  if (lagerplatzZuordnungenStornieren(" ?!normBew?! ") != 0 ||
      lagerplatzZuordnungenStornieren(" ?!KonsiBew?! ") != 0) {
    positionsSperrenAufheben(bewegungsDatei, bewegungsIsn);
    return;
  }

  dbs::UnitOfWork einheit(a);
  if (!einheit.begun()) {
    SystemFehler(dbs::kDatabaseError);
    Naechster = Schritt::Ende;
    return;
  }
  auto abbrechen = [&] {
    einheit.Rollback();
    if (Fehlernummer != 0) fehlernummerMelden();
    Fehlernummer = 0;
    positionsSperrenAufheben(bewegungsDatei, bewegungsIsn);
    if (paarIsn) DbsUnlock(a, 22, 1, paarIsn);
    DbsUnlock(a, 38, 1, kopfIsn);
  };
  if (Parameterschalter1) dispoMengeMindern();
  stornoBuchen();
  if (Naechster == Schritt::Ende || Naechster == Schritt::Verlassen) {
    einheit.Rollback();
    return;
  }
  if (Fehlernummer != 0) {
    abbrechen();
    return;
  }
  BewegungGebucht = Bewegung;
  stornoZeileDrucken(101, "");
  Bewegung = BewegungGeschrieben;
  if (stornoSkriptAusfuehren() != 0) {
    Fehlernummer = 903;
    abbrechen();
    return;
  }
  const SCString projekt = GV_ProjVersand.Get();
  if (!projekt.IsEmpty() && projekt != LetzterProjektText) {
    Meldung("F459019", FieldText(Platz, 84, 1), FieldText(Platz, 84, 2), projekt);
    LetzterProjektText = projekt;
  }
  if (ZweiterSkriptlauf) {
    const SCString lager = Lager;
    Bewegung = GegenbewegungKopie;
    Lager = LagerKopie2;
    const long r = stornoSkriptAusfuehren();
    Bewegung = BewegungGeschrieben;
    Lager = LagerKopie1;
    if (r != 0) {
      Fehlernummer = 903;
      abbrechen();
      return;
    }
  }
  nebenpositionStornieren();
  if (Fehlernummer != 0 || Naechster == Schritt::Ende) {
    abbrechen();
    return;
  }
  Position = PositionKopie;
  Dispo = DispoNachher;
  Anteil = 0;
  if (CharAt(FieldText(Position, 47, 1), 1) == CharAt(Rest, 2)) {
    if (FehlerUebergehen && BestellMenge != 0 && MengeZuLiefernAusSModus == 3) Anteil = StornoMenge / BestellMenge;
    hauptpositionStornieren();
  } else if (TrimBlanks(FieldText(Position, 47, 46)) != "2") {
    unterpositionenStornieren();
  }
  if (Fehlernummer != 0 || Naechster == Schritt::Ende) {
    abbrechen();
    return;
  }
  auftragAbgleichen();
  if (Fehlernummer != 0) {
    abbrechen();
    return;
  }
  if (Naechster == Schritt::Ende) {
    einheit.Rollback();
    return;
  }
  if (einheit.Commit() != dbs::kOk) {
    SystemFehler(dbs::kDatabaseError);
    Naechster = Schritt::Ende;
    return;
  }
  {
    // the delivery of the line; the end of another delivery handles that one's note
    const SCString lieferung = FieldText(BewegungGeschrieben, 22, 41);
    if (LieferungStorniert && Number(Lieferscheinnummer) != 0 && Number(Lieferscheinnummer) != Number(lieferung))
      LieferungAbschliessen();
    Lieferscheinnummer = lieferung;
    LieferungStorniert = 1;
  }
  // after the committed unit: the follow-up posting of STKPST
  if (!ZfBewegung.IsEmpty()) {
    const SCString jetzt = Bewegung;
    Bewegung = ZfBewegung;
    ZfErgebnis = zfBuchen();
    if (ZfErgebnis != 0 && ZfErgebnis != 1)
      Meldung("M459003", TrimBlanks(FieldText(Bewegung, 22, 98)), TrimBlanks(FieldText(Bewegung, 22, 99)));
    Bewegung = jetzt;
  }
  if (Number(FieldText(Bewegung, 22, 41)) != Number(Auswahlwert)) Auswahlwert = "0";
  if (!FehlerUebergehen) {
    const SCString gelesen = Bewegung;
    Bewegung = BewegungGebucht;
    MimRefreshDialog(a, 1, Cursorzeile, HilfeMaske2.c_str());
    Bewegung = gelesen;
  }
}

void SCDLVREV::stornoBuchen() {
  const long a = static_cast<long>(appl);
  DispoVorher = Dispo;
  Fehlernummer = 0;
  FormatAnfrage.lModus = 1;
  BestellMenge = FieldNumber(Dispo, 23, 22);
  OffenMenge = FieldNumber(Dispo, 23, 23);
  OffenVerhaeltnis = BestellMenge != 0 ? OffenMenge / BestellMenge : 0;
  Menge24 = FieldNumber(Dispo, 23, 24);
  Menge26 = FieldNumber(Dispo, 23, 26);
  Menge27 = FieldNumber(Dispo, 23, 27);
  Einheitsfaktor = FieldNumber(Dispo, 23, 34);
  if (Einheitsfaktor == 0) Einheitsfaktor = 1;
  Bewegungsmenge = FieldNumber(Bewegung, 22, 24);
  StornoMenge = Bewegungsmenge / Einheitsfaktor;

  vertragKorrigieren(0, "UPD", StornoMenge);
  if (uebertragungLoeschen(0) == 0) {
    Fehlernummer = 173;
    return;
  }
  paarModus = 1;
  const long paar = gegenbewegungSuchen();
  if (paar == -2) {
    Naechster = Schritt::Verlassen;
    return;
  }
  if (paarFehlt && konsignation && !pTeil) {
    Fehlernummer = 997;
    return;
  }

  const double alt = OffenMenge < 0 ? 0 : OffenMenge;
  OffenNeu = OffenMenge + StornoMenge;
  if (OffenNeu > BestellMenge) OffenNeu = BestellMenge;
  OffenZuwachs = (OffenNeu - alt) < 0 ? 0 : (OffenNeu - alt) * Einheitsfaktor;

  if (!pTeil) {
    const double teilBestandAlt = FieldNumber(Teil, 6, 30);
    if (dispoArt == 0) {
      const double neu = teilBestandAlt + Bewegungsmenge;
      statistikWert = teilBestandAlt;
      statistikWertLager = neu;
      if (!konsignation && bestandFormatieren(neu, Teil, 6, 30) != 0) {
        Fehlernummer = 5;
        return;
      }
    }
    if (dispoArt == 0 && lagerIsn != 0) {
      LagerVorher = FieldNumber(Lager, 24, 8);
      LagerNachher = LagerVorher + Bewegungsmenge;
      if (bestandFormatieren(LagerNachher, Lager, 24, 8) != 0) {
        Fehlernummer = 6;
        return;
      }
    }
    if (OffenNeu > 0 && OffenZuwachs > 0) {
      const double res = FieldNumber(Teil, 6, 34) + OffenZuwachs;
      if (bestandFormatieren(res < 0 ? 0 : res, Teil, 6, 34) != 0) {
        Fehlernummer = 7;
        return;
      }
      if (lagerIsn != 0) {
        const double lres = FieldNumber(Lager, 24, 12) + OffenZuwachs;
        if (bestandFormatieren(lres < 0 ? 0 : lres, Lager, 24, 12) != 0) {
          Fehlernummer = 8;
          return;
        }
        if (dispoArt == 0 && CharAt(FieldTextIfDefined(Bewegung, 22, 34), 1) == 'S' &&
            bestandFormatieren(FieldNumber(Lager, 24, 13) + Bewegungsmenge, Lager, 24, 13) != 0) {
          Fehlernummer = 11;
          return;
        }
      }
    }
    ULONG st = DbsUpdate(a, 6, Teil, teilIsn);
    if (st != dbs::kOk) {
      if (st >= 40 && st <= 44) {
        DbFehlerAnfrage.lFehler = static_cast<long>(st);
        SvcDBError(DbFehlerAnfrage);
      } else {
        SystemFehler(st);
      }
      Fehlernummer = 99;
      return;
    }
    DbsUnlock(a, 6, 1, teilIsn);
    if (lagerIsn != 0) {
      letztesDatumKorrigieren();
      st = DbsUpdate(a, 24, Lager, lagerIsn);
      if (st != dbs::kOk) {
        if (st >= 40 && st <= 44) {
          DbFehlerAnfrage.lFehler = static_cast<long>(st);
          SvcDBError(DbFehlerAnfrage);
        } else {
          SystemFehler(st);
        }
        Fehlernummer = 109;
        return;
      }
      DbsUnlock(a, 24, 1, lagerIsn);
      LagerKopie1 = Lager;
    }
    if (konsignation) {
      // the consignment stock place of the position's warehouse goes down
      SCString konsi = BlankRecord(24);
      PutField(konsi, 24, 3, MidPadded(FieldText(Bewegung, 22, 5), 1, 25));
      PutField(konsi, 24, 4, MidPadded(FieldText(Position, 47, 16), 1, 3));
      ULONG konsiIsn = 0;
      st = DbsSelect(a, 24, 1, 1, konsi, konsiIsn);
      if (st == dbs::kNextDelivered || st == dbs::kNotFound) {
        Meldung("F000137", TrimBlanksRight(FieldText(Dispo, 23, 7)), TrimBlanksRight(FieldText(Position, 47, 16)));
        Fehlernummer = 204;
        return;
      }
      if (Sperrstatus(st)) {
        SystemFehler(st);
        Naechster = Schritt::Verlassen;
        return;
      }
      if (st != dbs::kOk) {
        SystemFehler(st);
        Naechster = Schritt::Ende;
        return;
      }
      const char art = FieldChar1IfDefined(konsi, 24, 1);
      if (art != ' ' && art != 'L') {
        DbsUnlock(a, 24, 1, konsiIsn);
        Fehlernummer = 201;
        return;
      }
      KonsiVorher = FieldNumber(konsi, 24, 8);
      KonsiNachher = KonsiVorher - Bewegungsmenge;
      if (bestandFormatieren(KonsiNachher, konsi, 24, 8) != 0) {
        Fehlernummer = 203;
        return;
      }
      st = DbsUpdate(a, 24, konsi, konsiIsn);
      if (st != dbs::kOk) {
        SystemFehler(st);
        Fehlernummer = 205;
        return;
      }
      DbsUnlock(a, 24, 1, konsiIsn);
      LagerKopie2 = konsi;
    }
  }
  if (DispoUndPositionSchreiben() != 0) return;
  if (pTeil && bewegungsDatei != 138) return;
  BewegungMarkieren();
}

long SCDLVREV::DispoUndPositionSchreiben() {
  const long a = static_cast<long>(appl);
  SCString text;
  if (mengeFormatieren(OffenNeu, Dispo, 23, 23) != 0) return Fehlernummer = 301;
  if (Parameterschalter2 == 2) posZusatzMengen(4);
  double liefern = MengeZuLiefernModus == 0 ? 0 : MengeZuLiefernModus == 1 ? Menge24 : Menge24 + StornoMenge;
  if (mengeFormatieren(liefern, Dispo, 23, 24) != 0) return Fehlernummer = 302;
  liefern = FieldNumber(Dispo, 23, 24);
  if (Parameterschalter2 == 2) posZusatzMengen(2);
  if (mengeFormatieren(FieldNumber(Dispo, 23, 25) - StornoMenge, Dispo, 23, 25) != 0) return Fehlernummer = 302;
  const double geliefert = FieldNumber(Dispo, 23, 25);
  double fakt = MengeZuFakturierenModus == 0   ? 0
                : MengeZuFakturierenModus == 1 ? Menge26 - StornoMenge
                : MengeZuFakturierenModus == 2 ? geliefert - Menge27
                                               : Menge26;
  if (MengeZuFakturierenModus != 2 && fakt > liefern) fakt = liefern;
  if (fakt < 0) fakt = 0;
  if (mengeFormatieren(fakt, Dispo, 23, 26) != 0) return Fehlernummer = 303;

  double preiseinheit = FieldNumber(Dispo, 23, 37);
  if (preiseinheit == 0) preiseinheit = 1;
  double wert = FieldNumber(Position, 47, 25);
  if (fakt != 0) {
    wert = FieldNumber(Position, 47, 23) * fakt / preiseinheit;
    wert -= FieldNumber(Dispo, 23, 39) * wert / 100;
  }
  if (wertFormatieren(wert, DDf(6, 27, 1), Position, 47, 25) != 0) return Fehlernummer = 26;
  PutField(Position, 47, 22, "0");
  double kurs = FieldNumber(Position, 47, 20);
  if (kurs == 0) kurs = 1;
  double haus = 0;
  EUR_Waeh(a, FieldText(Position, 47, 21), Hauswaehrung, kurs, FieldNumber(Position, 47, 25), 1, haus);
  if (wertFormatieren(haus, DDf(6, 27, 1), Position, 47, 24) != 0) return Fehlernummer = 26;

  SCString status = FieldNumber(Dispo, 23, 23) != BestellMenge ? "40" : "20";
  if (Menge27 > 0) status = "50";
  PutField(Dispo, 23, 2, status);
  PutField(Dispo, 23, 1, " ");
  PutField(Dispo, 23, 6, Arbeitsdatum);
  PutField(Dispo, 23, 57, Benutzerkurz);
  ULONG st = DbsUpdate(a, 23, Dispo, dispoIsn);
  if (st != dbs::kOk) {
    if (st >= 40 && st <= 44) {
      DbFehlerAnfrage.lFehler = static_cast<long>(st);
      SvcDBError(DbFehlerAnfrage);
    } else {
      SystemFehler(st);
    }
    return Fehlernummer = 320;
  }
  if (Parameterschalter2 != 0) {
    posZusatzIO(4);
    Meldung((SCString("F") + Menuecode + "016").c_str());
  }
  DispoNachher = Dispo;
  DbsUnlock(a, 23, 1, dispoIsn);

  PutField(Position, 47, 3, FieldText(Dispo, 23, 2));
  PutField(Position, 47, 2, FieldText(Dispo, 23, 1));
  if (Menge27 >= geliefert) {
    SCString f4 = FieldText(Position, 47, 4);
    OverwriteAt(f4, 5, SCString(CharAt(FieldText(Kopf, 38, 5), 5)));
    PutField(Position, 47, 4, f4);
  }
  PutField(Position, 47, 47, "0");
  PutField(Position, 47, 26, "0");
  PutField(Position, 47, 5, Arbeitsdatum);
  if (Number(FieldText(Position, 47, 37)) == 0) {
    SCString null36;
    if (wertFormatieren(0, DDf(47, 36, 1), Position, 47, 36) != 0) PutField(Position, 47, 36, "");
    PutField(Position, 47, 37, "0");
    if (wertFormatieren(0, "N2   ", null36, 0, 0) == 0) PutField(Position, 47, 38, MidPadded(null36, 20, 3));
  }
  if (HasField(47, 216)) {
    SCString wertIni;
    IniQueryValue("LogBase", "M459", wertIni);
    if (WholeNumber(wertIni) != 0) {
      wertIni = "";
      IniQueryValue("LogBase", "M458", wertIni);
      if (WholeNumber(wertIni) < 2 && !IsBlank(FieldText(Position, 47, 216)) &&
          Number(FieldText(Position, 47, 216)) != 0) {
        PutField(Position, 47, 26, "1");
        logistikStatusSetzen(FieldText(Position, 47, 216));
      }
    }
  }
  st = DbsUpdate(a, 47, Position, positionsIsn);
  if (st != dbs::kOk) {
    if (st >= 40 && st <= 44) {
      DbFehlerAnfrage.lFehler = static_cast<long>(st);
      SvcDBError(DbFehlerAnfrage);
    } else {
      SystemFehler(st);
    }
    return Fehlernummer = 321;
  }
  DbsUnlock(a, 47, 1, positionsIsn);
  PositionKopie = Position;
  Gegenbewegung = 0;
  return 0;
}

// Marks the movement (and, for consignment, its pair) as reversed, with the
// follow-ups of each: header delivery-note reference, reorder proposal and
// statistics.
long SCDLVREV::BewegungMarkieren() {
  const long a = static_cast<long>(appl);
  auto markieren = [&] {
    PutField(Bewegung, 22, 1, "S");
    PutField(Bewegung, 22, 4, Arbeitsdatum);
    PutField(Bewegung, 22, 49, Benutzerkurz);
  };
  markieren();
  ULONG st = DbsUpdate(a, bewegungsDatei, Bewegung, bewegungsIsn);
  if (st != dbs::kOk) {
    if (st >= 40 && st <= 44) {
      DbFehlerAnfrage.lFehler = static_cast<long>(st);
      SvcDBError(DbFehlerAnfrage);
    } else {
      SystemFehler(st);
    }
    return Fehlernummer = 404;
  }
  ZfBewegung = Bewegung;
  DbsUnlock(a, bewegungsDatei, 1, bewegungsIsn);
  BewegungGeschrieben = Bewegung;
  lieferscheinbezugLoeschen();
  if (bewegungsDatei == 138) return 0;

  Lager = LagerKopie1;
  unterLimitMenge = 0;
  bestandsModus = 2;
  buchungsMenge = Bewegungsmenge;
  statistikBestandLager = LagerNachher;
  bestellvorschlagPflegen();
  if (prozedurFehler) return Fehlernummer = 406;
  statistikFortschreiben();
  if (prozedurFehler) return Fehlernummer = 407;
  if (!konsignation || pTeil) return 0;

  // the paired consignment movement
  paarModus = 2;
  const long r = gegenbewegungSuchen();
  if (r == -2) {
    Naechster = Schritt::Verlassen;
    return -2;
  }
  if (paarFehlt) return Fehlernummer = 998;
  markieren();
  ULONG paarIsnJetzt = bewegungsIsn;
  st = DbsUpdate(a, 22, Bewegung, paarIsnJetzt);
  if (st != dbs::kOk) {
    SystemFehler(st);
    return Fehlernummer = 405;
  }
  GegenbewegungKopie = Bewegung;
  Gegenbewegung = 1;
  ZweiterSkriptlauf = 1;
  DbsUnlock(a, 22, 1, paarIsnJetzt);
  lieferscheinbezugLoeschen();
  Lager = LagerKopie2;
  bestandsModus = 1;
  buchungsMenge = FieldNumber(Bewegung, 22, 24);
  bestellvorschlagPflegen();
  if (prozedurFehler) return Fehlernummer = 406;
  const SCString gesichert = Statistikparameter;
  SCString p = Statistikparameter;
  if (CharAt(p, 3) != '0') OverwriteAt(p, 1, SCString(CharAt(p, 3)));
  if (CharAt(p, 4) != '0') OverwriteAt(p, 2, SCString(CharAt(p, 4)));
  OverwriteAt(p, 3, "00");
  Statistikparameter = p;
  statistikBestandLager = KonsiNachher;
  statistikFortschreiben();
  Statistikparameter = gesichert;
  if (prozedurFehler) return Fehlernummer = 407;
  // back on the movement the posting started with
  paarModus = 3;
  if (gegenbewegungSuchen() == -2) {
    Naechster = Schritt::Verlassen;
    return -2;
  }
  if (paarFehlt) return Fehlernummer = 999;
  Lager = LagerKopie1;
  return 0;
}
