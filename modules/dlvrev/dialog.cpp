// Selection dialog (mask 1) and the event dispatch of both masks, the field
// checks that choose an order, a customer's latest order, a delivery or one
// order position and that confirm a movement, the database view and the
// message helpers. Mask 1 is dialog level 1 (begin code 2), the movement
// mask level 2 (begin code 5); a dialog call that reports an event gives
// Dialogstatus 3, a completed mask 2.
#include "dlvrev.h"

#include "frame/fields.h"
#include "runlib/dd.h"
#include "runlib/mil.h"
#include "runlib/mim.h"
#include "winlib/winlib.h"

using namespace frame::fields;

namespace {
long Normiert(long rc, long code) {
  if (rc == code + 1) return 3;
  if (rc == code) return 2;
  return rc < 0 ? rc : 99;
}
}  // namespace

long SCDLVREV::Meldung(const char* key, const SCString& p1, const SCString& p2, const SCString& p3,
                       const SCString& p4, long frage) {
  EAInteraction ia;
  ia.appl = static_cast<long>(appl);
  ia.sMeldung = key;
  if (!p1.IsEmpty()) ia.sPar1 = p1 + "@";
  if (!p2.IsEmpty()) ia.sPar2 = p2 + "@";
  if (!p3.IsEmpty()) ia.sPar3 = p3 + "@";
  if (!p4.IsEmpty()) ia.sPar4 = p4 + "@";
  if (frage) {
    ia.lTyp = 1;
    ia.lDefault = 2;
    ia.lFlag = 0;
  }
  return SvcMessageBox(ia, frage);
}

void SCDLVREV::fehlernummerMelden() {
  Meldung("F459010", SCString(std::to_string(Fehlernummer)));
}

void SCDLVREV::Auswahldialog() {
  Naechster = Schritt::Neustart;
  while (Naechster != Schritt::Ende) {
    switch (Naechster) {
      case Schritt::Neustart: AuswahlNeustart(); break;
      case Schritt::Status1:
        if (Dialogstatus == 3) {
          EreignisVerteilen();
        } else if (Dialogstatus == 2) {
          Abschluss();
        } else {
          SvcMimError(static_cast<long>(appl));
          Naechster = Schritt::Ende;
        }
        break;
      case Schritt::Fortsetzen: Fortsetzen(); break;
      case Schritt::Laden: ListeLaden(); break;
      case Schritt::ZeileA: ZeileLesen(); break;
      case Schritt::StatusC: Bewegungsdialog(); break;
      case Schritt::Navigation: NaechsteZeile(); break;
      case Schritt::Verlassen: DialogVerlassenAusfuehren(); break;
      case Schritt::Ende: break;
    }
  }
}

void SCDLVREV::AuswahlNeustart() {
  const long a = static_cast<long>(appl);
  LieferungAbschliessen();
  MimDestroyDialog(a, 2, 0, 1);
  Maskenpuffer = SCString(1000, ' ');
  Kopf = BlankRecord(38);
  AuftragGewaehltSchalter = 0;
  bewegungsIndex = 2;
  WertGewaehlt = 0;
  bewegungsIsn = 0;
  AblehnungenGesehen = 0;
  GV_mostpp = 1;
  Dialogebene = 1;
  AuftragAlt = SCString(static_cast<size_t>(DDl(38, 1, 1)), ' ');
  AuftragGewaehlt = AuftragAlt;
  MilClosePrinter(a, 0, nullptr);
  Druckstatuszeile = SCString(200, ' ');
  Feldnummer = 0;
  Ereigniscode = 0;
  Dialogstatus = Normiert(MimBeginDialog(a, 2, 0, 0, HilfeMaske1.c_str(), &Feldnummer, &Ereigniscode, &Dritter), 2);
  Naechster = Schritt::Status1;
}

void SCDLVREV::Fortsetzen() {
  const long code = AktiverCode();
  const long rc = MimContinueDialog(static_cast<long>(appl), code + 1, Folgeaktion, Feldnummer, Ereigniscode,
                                    &Feldnummer, &Ereigniscode, &Dritter);
  Dialogstatus = Normiert(rc, code);
  Naechster = Dialogebene == 1 ? Schritt::Status1 : Schritt::StatusC;
}

// The user completed mask 1: order number or selection value chooses the
// movements, the list is loaded.
void SCDLVREV::Abschluss() {
  Auswahlwert = Maske(50, DDl(38, 20, 1));
  const double auftrag = Number(MaskeAuftrag());
  const long wert = WholeNumber(Auswahlwert);
  if (auftrag == 0 && wert == 0) {
    Meldung("F459017");
    Naechster = Schritt::Neustart;
    return;
  }
  if (auftrag != 0) AuftragGewaehltSchalter = 1;
  if (auftrag == 0 && wert != 0) {
    bewegungsIndex = 8;
    WertGewaehlt = 1;
    AuftragGewaehltSchalter = 0;
  }
  if (wert == 0) {
    bewegungsIndex = 2;
    WertGewaehlt = 0;
  }
  if (AuftragGewaehltSchalter) Auswahlwert = "0";
  AuftragGewaehlt = MaskeAuftrag();
  MimSetHideState(static_cast<long>(appl), 1, ListeVerborgen);
  FehlerUebergehen = 0;
  for (auto& z : Listenzeilen) {
    z.satzart = 0;
    z.isn = 0;
  }
  Cursorzeile = 1;
  HauptpositionErledigt = 0;
  bewegungSperren = 0;
  Wertsuche = 0;
  bewegungsDatei = 22;
  bewegungsOp = 6;
  Naechster = Schritt::Laden;
}

void SCDLVREV::EreignisVerteilen() {
  const long a = static_cast<long>(appl);
  SeiteZurueck = SeiteZurueck == 2 ? 2 : 0;
  SeiteVor = SeiteVor == 2 ? 2 : 0;
  CursorHoch = CursorRunter = 0;
  GV_mostfeld = Feldnummer;
  Naechster = Schritt::Fortsetzen;
  if (Ereigniscode > 3) {
    if (Ereigniscode < 50) {
      SvcMimError(a);
      Naechster = Schritt::Ende;
      return;
    }
    FehlerUebergehen = 0;
    const long e = Ereigniscode;
    if (Dialogebene == 2) {
      if (e == 50 || e == 51) {
        long& anfrage = e == 50 ? SeiteZurueck : SeiteVor;
        if (anfrage != 2) anfrage = 1;
        Abschluss20();
        return;
      }
      if (e == 55 || e == 56) {
        (e == 55 ? CursorHoch : CursorRunter) = 1;
        Abschluss20();
        return;
      }
      if (e == 522) {
        if (Meldung("Q459001", SCString(), SCString(), SCString(), SCString(), 1) == 1) {
          FehlerUebergehen = 1;
          bewegungsDatei = 22;
          Abschluss20();
          return;
        }
      }
    }
    switch (e) {
      case 53:
        if (Feldnummer == 2 || Feldnummer == 6 || Feldnummer == 11) {
          Folgeaktion = 1;
          FeldPruefen(Feldnummer);
        } else {
          Folgeaktion = 1;
          Feldnummer = 1;
        }
        return;
      case 54:
        Folgeaktion = 1;
        Feldnummer = 101;
        return;
      case 100:
        Naechster = Schritt::Verlassen;
        return;
      case 102:
        if (AuftragGewaehltSchalter == 1 || Dialogebene == 2) {
          AuftragGewaehlt = MaskeAuftrag();
          const long alteDatei = bewegungsDatei;
          bewegungsDatei = 138;
          bewegungsOp = 16;
          bewegungSperren = 0;
          mitAuftragsNr = 1;
          mitLieferNr = 0;
          unsigned long isn = 0;
          const long r = bewegungSuchen(isn);
          bewegungsDatei = alteDatei;
          if (r == -1) {
            Naechster = Schritt::Ende;
          } else if (r == -2) {
            Naechster = Schritt::Verlassen;
          } else if (suchErgebnis == 0) {
            Meldung("M459001");
            Abschluss20();
          } else {
            Meldung("F459012");
            Naechster = Schritt::Verlassen;
          }
          return;
        }
        break;
      case 103:
        F3Anfrage.lModus = 6;
        F3Anfrage.lCodes[0] = 0;
        SvcCheckF3Function(F3Anfrage);
        if (F3Anfrage.lFunktion == 6) {
          if (AuftragAlt != AuftragGewaehlt) {
            AuftragAlt = SCString(static_cast<size_t>(DDl(38, 1, 1)), ' ');
            MilClosePrinter(a, 0, nullptr);
          }
          MilTogglePrintState(a, -1);
          Folgeaktion = 6;
          Feldnummer = 0;
          Ereigniscode = 2;
        } else {
          GwSound::beep();
          Folgeaktion = 1;
          Feldnummer = 0;
          Ereigniscode = 0;
        }
        return;
      case 104:
        Datenbankansicht();
        return;
      case 106:
        sperrenAufheben(22);
        Naechster = Schritt::Neustart;
        return;
      case 109:
        Abschluss20();
        return;
      case 110:
        Naechster = Schritt::Ende;
        return;
      default: break;
    }
    GwSound::beep();
    Folgeaktion = 1;
    Feldnummer = 0;
    return;
  }
  if (Feldnummer < 1) {
    Folgeaktion = 1;
    Feldnummer = 0;
    return;
  }
  const long feld = Feldnummer;
  Folgeaktion = 1;
  Feldnummer = 1;
  if (feld < 1 || feld > 7) {
    Feldnummer = 0;
    return;
  }
  FeldPruefen(feld);
}

void SCDLVREV::Abschluss20() {
  Folgeaktion = 20;
  Feldnummer = 0;
  Ereigniscode = 1000;
  Naechster = Schritt::Fortsetzen;
}

void SCDLVREV::Datenbankansicht() {
  const long a = static_cast<long>(appl);
  const long feld = GV_mostfeld.Get();
  do {
    DbViewAnfrage.lModus = 1;
    DbViewAnfrage.lFeld = feld;
    DbViewAnfrage.lWiederholen = 0;
    for (auto& t : DbViewAnfrage.tabellen) t = EASvcDBViewTable{};
    if (feld == 3) DbViewAnfrage.tabellen[0].lSatzart = 41;
    if (feld == 4) {
      DbViewAnfrage.tabellen[0].lSatzart = 38;
      DbViewAnfrage.tabellen[1].lSatzart = 22;
    }
    MimQueryActiveFrame(a, &DbViewAnfrage.lRahmen);
    SvcDBView(DbViewAnfrage);
    GV_mostpp = 1;
    GV_mostfeld = feld;
    GV_mostmdd = Programmname + "  ";
  } while (DbViewAnfrage.lWiederholen == 1);
  Folgeaktion = 1;
  Feldnummer = 0;
  if (DbViewAnfrage.lGewaehlt == 0) return;
  const SCString& satz = DbViewAnfrage.sSatz;
  if (DbViewAnfrage.lSatzartGewaehlt == 38 && feld == 4) {
    MaskeSetzen(20, FieldText(satz, 38, 1), DDl(38, 1, 1));
    Folgeaktion = 33;
  } else if (DbViewAnfrage.lSatzartGewaehlt == 41 && feld == 3) {
    MaskeSetzen(10, FieldText(satz, 41, 3), DDl(41, 3, 1));
    Folgeaktion = 33;
  } else if (DbViewAnfrage.lSatzartGewaehlt == 22 && feld == 4 &&
             CharAt(FieldText(satz, 22, 18), 1) == CharAt(Bewegungscode, 1)) {
    MaskeSetzen(20, TrimBlanks(FieldText(satz, 22, 19)), DDl(38, 1, 1));
    Folgeaktion = 33;
  }
}

void SCDLVREV::FeldPruefen(long feld) {
  const long a = static_cast<long>(appl);
  const long kl = DDl(41, 3, 1);
  auto adressen = [&] {
    if (!IsBlank(FieldText(Kopf, 38, 31))) lieferAdresseSetzen();
    else if (CharAt(FieldTextIfDefined(Kopf, 38, 17), 1) == '1') auftraggeberAdresseSetzen();
  };
  switch (feld) {
    case 1: {  // selection value (delivery number)
      Folgeaktion = 5;
      Feldnummer = 1;
      Ereigniscode = 1000;
      WertGewaehlt = 0;
      HauptpositionErledigt = 0;
      if (Number(Maske(50, DDl(38, 20, 1))) == 0) {
        PutField(Kopf, 38, 24, "000000");
        return;
      }
      bewegungsIndex = 8;
      Wertsuche = 1;
      WertGewaehlt = 1;
      bewegungsDatei = 22;
      bewegungsOp = 6;
      Naechster = Schritt::Laden;
      return;
    }
    case 2: {  // mark of the movement shown
      FehlerUebergehen = 0;
      const SCString marke = Maske(1, 1);
      if (IsBlank(marke)) {
        ListeVerborgen = 0;
        MimSetHideState(a, 1, 0);
        Folgeaktion = 1;
        Feldnummer = 1;
        return;
      }
      auto ablehnen = [&](const char* key) {
        MaskeSetzen(1, "", 1);
        Meldung(key);
        Folgeaktion = 5;
        Feldnummer = 1;
        Ereigniscode = 1000;
      };
      if (marke != Bestaetigungszeichen) {
        ablehnen("F459002");
        return;
      }
      for (;;) {
        if (!IsBlank(FieldText(Bewegung, 22, 1))) return ablehnen("F459001");
        const SCString st40 = TrimBlanks(FieldText(Bewegung, 22, 40));
        if (st40 != "0" && st40 != "3" && st40 != "00" && st40 != "03") return ablehnen("F459009");
        if (CharAt(FieldText(Position, 47, 8), 2) != CharAt(Rest, 28) && !IsBlank(FieldText(Position, 47, 2)))
          return ablehnen("F459009");
        if (FrageUeberspringen) {
          FrageUeberspringen = 0;
          break;
        }
        const long antwort = Meldung("Q459013", SCString(), SCString(), SCString(), SCString(), 1);
        if (antwort == 1) break;
        if (antwort == 0) {
          GwSound::beep();
          continue;
        }
        MaskeSetzen(1, "", 1);
        Folgeaktion = 4;
        Feldnummer = 1;
        Ereigniscode = 1000;
        return;
      }
      Bestaetigt = 1;
      leseModus = 1;
      const long r = bewegungsZeileVorbereiten();
      if (r == -1) {
        Naechster = Schritt::Ende;
        return;
      }
      if (r == -2) {
        Bestaetigt = 0;
        Naechster = Schritt::Verlassen;
        return;
      }
      Abschluss20();
      return;
    }
    case 3: {  // customer: the latest order of the customer
      HauptpositionErledigt = 0;
      Kundensicherung = Maske(900, kl);
      if (!IsBlank(Maske(900, kl)) && Maske(900, kl) == Maske(10, kl)) return;
      if (IsBlank(Maske(10, kl))) {
        Kunde = BlankRecord(41);
        return;
      }
      kundenAdresseSetzen();
      if (kundenStatus != 0) {
        Meldung("F459003");
        Folgeaktion = 33;
        Feldnummer = 0;
        return;
      }
      kopfSuche = 9;
      if (auftragsKopfLesen() < 0) {
        Naechster = Schritt::Ende;
        return;
      }
      if (kopfStatus == 1) {
        Meldung("F459008");
        Folgeaktion = 33;
        Feldnummer = 0;
        return;
      }
      MaskeSetzen(20, FieldText(Kopf, 38, 1), DDl(38, 1, 1));
      adressen();
      schluesselTexteSetzen();
      MaskeSetzen(900, Maske(10, kl), kl);
      Folgeaktion = 5;
      Feldnummer = 1;
      Ereigniscode = 1000;
      return;
    }
    case 4: {  // order number
      AuftragGewaehltSchalter = 0;
      HauptpositionErledigt = 0;
      if (Number(MaskeAuftrag()) == 0) {
        Folgeaktion = 5;
        Feldnummer = 1;
        Ereigniscode = 1000;
        return;
      }
      bewegungsIndex = 2;
      kopfSuche = 1;
      if (auftragsKopfLesen() < 0) {
        Naechster = Schritt::Ende;
        return;
      }
      const char* key = kopfStatus == 1 ? "F459004" : kopfStatus == 2 ? "F459005" : kopfStatus == 5 ? "F459007" : nullptr;
      if (key) {
        Meldung(key);
        Folgeaktion = 33;
        Feldnummer = 0;
        return;
      }
      MaskeSetzen(900, FieldText(Kopf, 38, 13), kl);
      Kundensicherung = Maske(900, kl);
      if (andererKunde) {
        MaskeSetzen(10, FieldText(Kopf, 38, 13), kl);
        MaskeSetzen(900, Maske(10, kl), kl);
        kundenAdresseSetzen();
        if (kundenStatus == 1) {
          Meldung("F459004");
          Folgeaktion = 33;
          Feldnummer = 0;
          return;
        }
        Kundensicherung = Maske(900, kl);
      }
      adressen();
      AuftragGewaehltSchalter = 1;
      schluesselTexteSetzen();
      Folgeaktion = 5;
      Feldnummer = 1;
      Ereigniscode = 1000;
      return;
    }
    case 5:
      if (Number(Maske(40, 5)) <= 0) {
        Meldung("F000027");
        Folgeaktion = 37;
        Feldnummer = 0;
        return;
      }
      PositionPruefen(5);
      return;
    case 6: PositionPruefen(6); return;
    case 7: {
      const SCString jn = Maske(2, 1);
      if (jn != JaZeichen && jn != NeinZeichen) {
        Meldung("F000046");
        Folgeaktion = 37;
        Feldnummer = 0;
      } else if (jn == JaZeichen) {
        PositionPruefen(7);
      } else {
        Folgeaktion = 5;
        Feldnummer = 1;
      }
      return;
    }
    default: break;
  }
}

// Fields 5 to 7: may the order position of the mask be reversed?
void SCDLVREV::PositionPruefen(long feld) {
  Bewegung = BlankRecord(22);
  PutField(Bewegung, 22, 18, Bewegungscode);
  PutField(Bewegung, 22, 19, TrimBlanks(AuftragText(MaskeAuftrag())));
  PutField(Bewegung, 22, 20, Maske(40, 5));
  PutField(Bewegung, 22, 39, Maske(45, 4));
  leseModus = 1;
  ohneFehlerMeldung = 1;
  long r = dispoUndPositionLesen();
  ohneFehlerMeldung = 0;
  if (r < 0) {
    Naechster = r == -2 ? Schritt::Verlassen : Schritt::Ende;
    return;
  }
  const char* key = nullptr;
  if (dispoFehlt) {
    Teil = BlankRecord(6);
    Position = BlankRecord(47);
    Dispo = BlankRecord(23);
    key = "F459011";
  } else {
    PutField(Bewegung, 22, 5, FieldText(Dispo, 23, 7));
    PutField(Bewegung, 22, 6, FieldText(Dispo, 23, 8));
    r = bewegungsTeilLesen();
    if (r < 0) {
      Naechster = r == -2 ? Schritt::Verlassen : Schritt::Ende;
      return;
    }
    if (r != 1) {
      Teil = BlankRecord(6);
      key = "F459012";
    } else {
      r = lagerLesen();
      if (r < 0) {
        Naechster = r == -2 ? Schritt::Verlassen : Schritt::Ende;
        return;
      }
      if (r != 1) {
        key = "F459012";
      } else {
        const SCString status = MidPadded(FieldText(Position, 47, 3), 1, 2);
        const char art = CharAt(FieldText(Position, 47, 1), 1);
        const SCString kz46 = TrimBlanks(FieldText(Position, 47, 46));
        if (status.view() >= "50" && status.view() < "60") key = "F459009";
        else if (status != "40" && status != "60") key = "F459001";
        else if (art == CharAt(Rest, 1) && kz46 == "0") key = "F459014";
        else if (art == CharAt(Rest, 2) && kz46.view() > "0") key = "F459014";
      }
    }
  }
  if (!key) {
    Folgeaktion = 5;
    Feldnummer = 1;
    Ereigniscode = 1000;
    return;
  }
  Meldung(key);
  dispoIsn = 0;
  Ereigniscode = 1000;
  if (feld == 5) {
    Folgeaktion = 5;
    Feldnummer = 1;
  } else {
    Folgeaktion = 37;
    Feldnummer = 0;
  }
}
