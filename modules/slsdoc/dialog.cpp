// Main dialog of SLSDOC: the set-up of the event loop, the start modes, the
// three restart levels (document, document defaults, header), the dialog
// states with their begin and continue codes, the exits every handler ends
// at, the top-level event dispatch and the module end. The loop is a state
// machine: each handler returns the step (Schritt) the loop takes next.
#include "frame/fields.h"
#include "runlib/gui.h"
#include "runlib/ini.h"
#include "runlib/mim.h"
#include "slsdoc.h"

using namespace frame::fields;

// ---- Exits ----

long SCSLSDOC::AusgangWeiterfeld() {
  FortsetzungsArt = 1;
  FeldNr = 1;
  return sWeiter;
}

long SCSLSDOC::AusgangFortfahren() {
  FortsetzungsArt = 1;
  FeldNr = 0;
  return sWeiter;
}

long SCSLSDOC::AusgangBeep() {
  BEEP();
  return AusgangFortfahren();
}

long SCSLSDOC::AusgangAbgelehnt() {
  FortsetzungsArt = 33;
  FeldNr = 0;
  return sWeiter;
}

long SCSLSDOC::AusgangNeueingabe() {
  FortsetzungsArt = 5;
  FeldNr = 0;
  EreignisCode = 1000;
  return sWeiter;
}

long SCSLSDOC::AusgangUebernommen() {
  FortsetzungsArt = 5;
  FeldNr = 1;
  EreignisCode = 1000;
  return sWeiter;
}

long SCSLSDOC::AusgangZurueckZumFeld() {
  FortsetzungsArt = 37;
  FeldNr = 0;
  EreignisCode = 1000;
  return sWeiter;
}

long SCSLSDOC::AusgangPositionVerlassen() {
  FortsetzungsArt = 16;
  FeldNr = 0;
  NeuePosition = FALSCH;
  return sWeiter;
}

// ---- Body ----

void SCSLSDOC::Body() {
  frame::LocalBlock blk;
  {
    SCGlbVarSTRING start;
    start.Use("GV_startupdata", static_cast<long>(appl));
    Startdaten = start.Get();
  }
  StandardGlobaleBinden();
  GV_vers = SPACE(GV_vers.Get().GetLength());
  VbVariablenInit();
  VbStartKonfig();
  if (Antwort < 0) return;  // a failed start-up ends the module at once
  VbHauptDialog();
}

int SLSDOC(int applHandle) { return frame::RunEntry<SCSLSDOC>(applHandle); }

// ---- The loop ----

void SCSLSDOC::VbHauptDialog() {
  frame::LocalBlock blk;
  const long a = static_cast<long>(appl);

  // Position change protocol bounds ("P435PROT", program switch 2).
  if (BelegSchalter(2) == 1) {
    MID(P800Satz, 1, 8) = "P435PROT";
    OpParameter = 0;
    ParameterLesen();
    if (Antwort < 0) return ModulBeenden();
    if (DbStatus == dbs::kOk) {
      ProtUntergrenze = WholeNumber(MID(P800Satz, 9, 2));
      ProtObergrenze = WholeNumber(MID(P800Satz, 11, 2));
      ProtSchalter = MID(P800Satz, 13, 4);
    }
  }
  NeuePosition = FALSCH;
  KopfNeustartAnfrage = FALSCH;
  MwiSchalter = MID(Mwi, 5, 1) == MID(Abfragetabelle, 2, 1) ? WAHR : FALSCH;

  // The line table: row r has list number r + 10.
  ZeilenAnzahl = ANZPOS;
  for (long r = 1; r <= ZeilenAnzahl + 1; ++r) {
    ZeilenTabelle(r, 1) = r + 10;
    for (long c = 2; c <= 5; ++c) ZeilenTabelle(r, c) = 0;
  }
  // Position-entry control buffer (buffer 257).
  {
    Arbeit257 = SPACE(400);
    SCString wert;
    IniQueryValue("SLSDOC", "ANZPOS-N", wert);
    long n = WholeNumber(TrimBlanks(wert));
    if (n < 0) n = 0;
    auto formatiert = [&](long zahl) {
      FormatAnfrage.appl = a;
      FormatAnfrage.lModus = 1;
      FormatAnfrage.dWert = static_cast<double>(zahl);
      FormatAnfrage.sFormat = DDf(rtype::POSITION, 11);
      SvcFormatValue(FormatAnfrage);
      return RIGHT(FormatAnfrage.sErgebnis, DDl(rtype::POSITION, 11));
    };
    OverwriteAt(Arbeit257, 6, formatiert(n));
    OverwriteAt(Arbeit257, 11, formatiert(ZeilenAnzahl));
    IniQueryValue("SLSDOC", "VBERL", wert);
    OverwriteAt(Arbeit257, 16, UCASE(TrimBlanks(wert)) == "N" ? "0" : "1");
    IniQueryValue("SLSDOC", "VBNURSTARTPOS", wert);
    OverwriteAt(Arbeit257, 17, UCASE(TrimBlanks(wert)) == "N" ? "0" : "1");
    OverwriteAt(Arbeit257, 83, " ");
  }
  StandardZeilenArt = ZTYP;

  long startFeld = 0;
  long schritt = sBeleg;
  for (;;) {
    switch (schritt) {
      case sBeleg:
        GV_mostpp = 1;
        GV_mostfeld = 0;
        Antwort = 0;
        BelegVorhanden = WAHR;
        SeitenUeberspringen = FALSCH;
        schritt = sVorgaben;
        break;

      case sVorgaben: {
        ZeilenArt = 1;
        MaskenArt = 1;
        MaskenSpalte = 0;
        IsnKopf = 0;
        KopfDialogModus = BelegVorhanden ? 1 : 0;
        VorbelegSchritt = 0;
        KopfVorbelegen();
        // Start modes: the unattended runs end the module without a mask.
        if (!TrimBlanks(GV_STKPST_xmldata.Get()).IsEmpty()) {
          ProgrammModus = 1;
          MdeBuchungVerteilen();
          return ModulBeenden();
        }
        if (Menuecode == "12S") {
          Menuecode = "435";
          GV_menue = "435" + MID(GV_menue.Get(), 4);
          WartungslaufDialog();
          return ModulBeenden();
        }
        if (Startdaten.Find("/Start=45J") >= 0) {
          AuslieferungsmengenEinlesen();
          return ModulBeenden();
        }

        // Last document number of the user's profile.
        SCString letzte;
        bool angebot = Menuecode == "431";
        if (ANRJESTATION) {  // read from [PGM105] for quotes, [SLSDOC] otherwise
          GuiPrfQueryValue("LASTNUMBERS", angebot ? "ANR431" : "ANR435", letzte);
          letzte.Replace("\"", "");
        }
        if (!TrimBlanks(letzte).IsEmpty() && BelegVorhanden) {
          PutFieldIfDefined(KopfSatz, KopfSatzart, 1, FitRight(TrimBlanks(letzte), DDl(KopfSatzart, 1)));
          startFeld = 1;
          VfDialog = 1;
          VfFeld = 1;
          VfWert = 2;
          FeldFlagVorbereiten();
        } else {
          startFeld = 0;
          PutFieldIfDefined(KopfSatz, KopfSatzart, 13, MID(RestKennungen, 45, DDl(KopfSatzart, 13)));
        }
        if (angebot) MaskeKopf1 = BelegVorhanden ? HilfeId4 : HilfeId3;
        else MaskeKopf1 = BelegVorhanden ? HilfeId2 : HilfeId1;
        ProgrammModus = 1;
        schritt = sKopfEbene;
        break;
      }

      case sKopfEbene: {
        GutschriftSchalter = MID(FieldTextIfDefined(KopfSatz, KopfSatzart, 7), 1, 1) == GutschriftKennung ? WAHR : FALSCH;
        for (long ebene = 1; ebene <= 5; ++ebene) MimDestroyDialog(a, ebene, 0, 1);
        if (Menuecode == "443" || Menuecode == "452" || Menuecode == "462") {
          if (MID(FieldTextIfDefined(KopfSatz, KopfSatzart, 6), 1, 1) != GutschriftKennung) {
            MaskeKopf1 = HilfeId7;
            long f = 0, e = 0, d = 0;
            MimBeginDialog(a, 1, 0, 0, MaskeKopf1.c_str(), &f, &e, &d);
            SvcSetFrameTitle(("N" + Menuecode + "001").c_str(), a, "SLSDOC_7", 1);
          } else {
            MaskeKopf1 = HilfeId8;
          }
        }
        if (!BelegVorhanden) {
          for (long z = 1; z <= 30; ++z) PflichtfeldTabelle[z][3] = 0;
          PflichtfelderPruefen(0);
          if (BelegSchalter(25) == 1) {
            VfDialog = 1;
            VfFeld = 1;
            VfWert = 0;
            FeldFlagVorbereiten();
          }
        }
        ProgrammModus = 1;
        GV_mostpp = 1;
        FeldNr = startFeld;
        EreignisCode = 0;
        DbStatus = MimBeginDialog(a, 2, FeldNr, 0, MaskeKopf1.c_str(), &FeldNr, &EreignisCode, &F3Auswahl);
        startFeld = 0;
        schritt = sRueckkehr;
        break;
      }

      case sRueckkehr: {
        long code = DbStatus;
        switch (ProgrammModus) {
          case 1:
            EingabeFeldFlagAbfragen(1);
            schritt = code == 3 ? sEreignis : code == 2 ? sKopfFertig : sDialogFehler;
            break;
          case 2:
          case 3:
            EingabeFeldFlagAbfragen(2);
            if (code == 6) {
              schritt = sEreignis;
            } else if (code == 5) {
              MimDestroyDialog(a, 2, 0, 1);
              schritt = ProgrammModus == 2 ? sKopf2Fertig : sKopf3Fertig;
            } else {
              schritt = sDialogFehler;
            }
            break;
          case 4:
            EingabeFeldFlagAbfragen(1);
            schritt = code == 3 ? sEreignis : code == 2 ? sZeileFertig : sDialogFehler;
            break;
          case 9:
          case 10:
            schritt = SeitendialogRueckkehr(code);
            break;
          default:
            schritt = sDialogFehler;
            break;
        }
        DbStatus = code;
        break;
      }

      case sWeiter: {
        switch (ProgrammModus) {
          case 1:
          case 4:
            DbStatus = 3;
            break;
          case 9:
            DbStatus = 9;
            break;
          case 10:
            DbStatus = 12;
            break;
          default:
            DbStatus = 6;
            break;
        }
        if (KopfNeustartAnfrage) {
          KopfNeustartAnfrage = FALSCH;
          SeitenUeberspringen = FALSCH;
          schritt = sKopf2;
          break;
        }
        DbStatus = MimContinueDialog(a, DbStatus, FortsetzungsArt, FeldNr, EreignisCode, &FeldNr, &EreignisCode,
                                     &F3Auswahl);
        schritt = sRueckkehr;
        break;
      }

      case sEreignis:
        schritt = EreignisVerteilen();
        break;
      case sKopfFertig:
        schritt = KopfMaske1Fertig();
        break;
      case sKopf2:
        schritt = KopfMaske2Oeffnen(2);
        break;
      case sKopf3:
        schritt = KopfMaske2Oeffnen(3);
        break;
      case sKopf2Fertig:
        schritt = KopfMaske2Fertig(2);
        break;
      case sKopf3Fertig:
        schritt = KopfMaske2Fertig(3);
        break;
      case sPositionsebene:
        schritt = PositionsebeneBetreten();
        break;
      case sListeNeu:
        schritt = PositionslisteNeu();
        break;
      case sNeueZeile:
        schritt = NeueZeileVorbereiten();
        break;
      case sZeileOeffnen:
        schritt = PositionszeileOeffnen();
        break;
      case sZeileFertig:
        schritt = PositionszeileFertig();
        break;
      case sSpeichern:
        schritt = PositionSpeichern();
        break;
      case sZurTabelle:
        schritt = ZurueckZurTabelle();
        break;
      case sBelegEndePos:
        schritt = BelegEndeAusPosition();
        break;
      case sDialogFehler:
        SvcMimError(a);
        return ModulBeenden();
      case sEnde:
      default:
        return ModulBeenden();
    }
  }
}

// ---- Event dispatch ----

long SCSLSDOC::EreignisVerteilen() {
  frame::LocalBlock blk;
  VorigesFeld = FeldNr;
  GV_mostfeld = FeldNr;
  Ereignis = EreignisCode;
  const long e = EreignisCode;
  if (e >= 0 && e <= 3) return FeldEreignis();
  if (e == 10) return AusgangWeiterfeld();
  if (e >= 4 && e <= 28) return sDialogFehler;
  if (e == 55 && ProgrammModus == 9) return TextDialogSchliessen();
  switch (e) {
    case 29:
      // Renumbering an existing header comes with the document-number field.
      return AusgangBeep();
    case 50:
    case 51:
    case 55:
    case 56:
      return VerlassenEreignis();
    case 53:
      if (MaskenSpalte == 7 ||
          (ProgrammModus == 4 && (VorigesFeld == 1 || VorigesFeld == 11 || VorigesFeld == 13 || VorigesFeld == 150)))
        return FeldEreignis();
      return AusgangWeiterfeld();
    case 54:
      FortsetzungsArt = 1;
      FeldNr = 101;
      return sWeiter;
    case 100:
      return MaskenEnde();
    case 109:
      return PositionPruefenVorVerlassen();
    case 63:
    case 64:
      // Release of the stored document for invoicing (63) or delivery (64).
      if (IsnKopf > 0) {
        LieferterminAendern(e == 64 ? 2 : 3);
        if (Antwort < 0) Antwort = 0;
      }
      return AusgangFortfahren();
    case 106:
      return Ereignis106();
    case 346:
      return AbschlussDialogAufrufen();
    case 110:
      return ModulVerlassen();
    case 657:
    case 658:
    case 659:
    case 660:
    case 661:
    case 662:
    case 663:
      if (ProgrammModus == 4) return ZeilenartEreignis(e);
      return AusgangFortfahren();
    case 517:
      // The stock of the shipping stock place to the positions.
      if (IsnKopf > 0 && GV_mostpp.Get() > 1) VersandlagerplatzZuordnen();
      return AusgangFortfahren();
    default:
      // Function menu, lookups, side dialogs and the further function keys
      // are taken by later steps; here they proceed.
      return AusgangFortfahren();
  }
}

long SCSLSDOC::FeldEreignis() {
  frame::LocalBlock blk;
  const bool positionsMaske = ProgrammModus > 3 && ProgrammModus != 9 && ProgrammModus != 10;
  // The action field of the position line: its choice comes first.
  if (positionsMaske && VorigesFeld == 150) return AuswahlFeld();
  // Completed documents and positions (mask column 7) take no entries; the
  // first header mask keeps fields 1 and 13 open to find another document.
  bool ersterKopf = ProgrammModus == 1 && (VorigesFeld == 1 || VorigesFeld == 13);
  if (!ersterKopf && MaskenSpalte == 7 && EreignisCode != 0) {
    Interaktion.sMeldung = "F531021";
    MeldungZeigen();
    KopfSatz = KopfGesichert;
    if (positionsMaske) {
      PosSatz = PosGelesen;
      DispoSatz = DispoAlt;
    }
    return AusgangNeueingabe();
  }
  if (VorigesFeld == 0) return AusgangWeiterfeld();
  if (positionsMaske) {
    if (DDFeldDefiniert(rtype::DISPOSATZ, 82) && EreignisCode != 0 && VorigesFeld != 150 && ZeilenArt >= 4 &&
        ZeilenArt <= 6 && MID(FieldTextIfDefined(DispoSatz, rtype::DISPOSATZ, 82), 1, 1) == "1") {
      Interaktion.sMeldung = "F435129";
      MeldungSammelnOderZeigen();
      return MaskenEnde();
    }
    switch (VorigesFeld) {
      case 1:
        return ZeilenartFeld();
      case 13:
        return TeilnummerFeld();
      case 122:
        return MengenFeld();
      case 54:
        return LieferdatumFeld();
      case 3:
        return PositionsStatusFeld();
      case 7:
        return PositionsDatumFeld();
      case 11:
        return PositionsnummerFeld();
      case 12:
        return UnterpositionFeld();
      case 108:
        return LagerFeld();
      default:
        return WertePositionsfelder();
    }
  }
  if (PflichtfelderPruefen(2, VorigesFeld) == 10) {
    Interaktion.sMeldung = "F435133";
    MeldungSammelnOderZeigen();
    return AusgangAbgelehnt();
  }
  return KopfFeld();
}

long SCSLSDOC::MaskenEnde() {
  frame::LocalBlock blk;
  if (ProgrammModus == 9 || ProgrammModus == 10) return SeitendialogEnde();
  DbStatus = PflichtfelderPruefen(0);
  if (DbStatus > 0) {
    Interaktion.sMeldung = "F435132";
    MeldungSammelnOderZeigen();
    return AusgangFortfahren();
  }
  if (ProgrammModus >= 1 && ProgrammModus <= 3) {
    DateiEntsperren(KopfSatzart, 3);
    NummernkreisFreigeben();
    return sBeleg;
  }
  if (ProgrammModus == 4) return sZurTabelle;
  if ((ProgrammModus >= 5 && ProgrammModus <= 8) || ProgrammModus == 99) {
    ProgrammModus = 4;
    MaskenArt = ZeilenArt;
    GV_mostpp = ZeilenArt;
    return sZurTabelle;
  }
  return AusgangFortfahren();
}

long SCSLSDOC::VerlassenEreignis() {
  frame::LocalBlock blk;
  const long e = Ereignis;
  if (ProgrammModus == 4) {
    ZeilenwahlMerken();
    if (PositionVorhanden) return PositionPruefenVorVerlassen();
    // A new line left for a stored row: the unstored line is dropped.
    if (GewaehlteZeile > 0 && ZeilenTabelle(GewaehlteZeile, 2) != 0) return ZeileNachTabelle();
    // A new line not yet stored: on the empty first line the document ends.
    if (TabellenZeile == 1) return sBelegEndePos;
    // Closing up the table after an unstored line comes with the table
    // paging of a later step.
    return AusgangBeep();
  }
  bool pruefen = false;
  switch (e) {
    case 50:
      pruefen = ProgrammModus == 3;
      break;
    case 51:
      pruefen = ProgrammModus == 2;
      break;
    default:
      break;
  }
  if (pruefen) return PositionPruefenVorVerlassen();
  return AusgangBeep();
}

long SCSLSDOC::PositionPruefenVorVerlassen() {
  frame::LocalBlock blk;
  const long a = static_cast<long>(appl);
  if (ProgrammModus == 4 || (ProgrammModus >= 5 && ProgrammModus <= 8)) {
    if (BelegSchalter(7) == 1 && ZeilenArt == 9 && Number(MID(FieldTextIfDefined(PosSatz, rtype::POSITION, 25), 1, 15)) == 0) {
      Interaktion.sMeldung = "F435043";
      MeldungSammelnOderZeigen();
      return AusgangAbgelehnt();
    }
    if (ZeilenArt == 4 && MID(FieldTextIfDefined(KopfSatz, KopfSatzart, 8), 1, 1) == BelegKennung28 &&
        !IsBlank(FieldTextIfDefined(KopfSatz, KopfSatzart, 66))) {
      SCString lager = BlankRecord(rtype::LAGERSATZ);
      PutFieldIfDefined(lager, rtype::LAGERSATZ, 3, FieldTextIfDefined(PosSatz, rtype::POSITION, 13));
      PutFieldIfDefined(lager, rtype::LAGERSATZ, 4, FieldTextIfDefined(KopfSatz, KopfSatzart, 66));
      if (DbsSelect(a, rtype::LAGERSATZ, 0, 1, lager) == dbs::kOk &&
          MID(FieldTextIfDefined(lager, rtype::LAGERSATZ, 1), 1, 1) != " ") {
        Interaktion.sMeldung = "FR00201";
        MeldungSammelnOderZeigen();
      }
    }
    if (ZeilenArt >= 4 && ZeilenArt <= 6 && BelegSchalter(24) == 1 &&
        FieldNumberIfDefined(DispoSatz, rtype::DISPOSATZ, 22) == 0 && MID(Belegart, 1, 1) != GutschriftKennung) {
      Interaktion.sMeldung = "F435056";
      MeldungSammelnOderZeigen();
      return AusgangZurueckZumFeld();
    }
  }
  return AusgangPositionVerlassen();
}

long SCSLSDOC::Ereignis106() {
  frame::LocalBlock blk;
  if (ProgrammModus == 1) {
    // Switch between change mode and new entry.
    if (BelegVorhanden) {
      if (!ZeilentypenErlaubt) {
        Interaktion.sMeldung = "F435003";
        MeldungSammelnOderZeigen();
        return AusgangFortfahren();
      }
      BelegVorhanden = FALSCH;
    } else {
      BelegVorhanden = WAHR;
    }
    return sVorgaben;
  }
  if (ProgrammModus == 2 || ProgrammModus == 3) {
    if (PflichtfelderPruefen(0) > 0) {
      Interaktion.sMeldung = "F435132";
      MeldungSammelnOderZeigen();
      return AusgangFortfahren();
    }
    DbStatus = 3;
    NeuePosition = FALSCH;
    DateiEntsperren(KopfSatzart, 3);
    NummernkreisFreigeben();
    return sBeleg;
  }
  return sBelegEndePos;
}

long SCSLSDOC::ModulVerlassen() {
  frame::LocalBlock blk;
  DbStatus = PflichtfelderPruefen(1);
  if (DbStatus >= 1 && DbStatus <= 8) {
    Interaktion.sMeldung = "F435132";
    MeldungSammelnOderZeigen();
    return AusgangFortfahren();
  }
  if (ProgrammModus >= 4 && ListenPositionen >= ANZPOSOHNEAKT) KopfAbgleichen();
  return sEnde;
}

void SCSLSDOC::ModulBeenden() {
  frame::LocalBlock blk;
  const long a = static_cast<long>(appl);
  DbsDropTmpIndex(a);
  DateiEntsperren(rtype::PARAMETER, 0);
  NummernkreisGesperrt = FALSCH;
  if (RestKennungen.GetLength() > 0) GV_rest = TrimBlanksRight(RestKennungen);
  GV_teilnr = Teilnummer;
}
