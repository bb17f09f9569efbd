// The movements of a selection: the cursor over live (22) and archived (138)
// movements, the list line of a movement, loading and paging the list of
// Listengroesse rows (each page reads only its own rows: the cursor goes on
// from the record number of the first or last row), the per-movement dialog
// with its checks, run-through mode and leaving a dialog.
#include "dlvrev.h"

#include "frame/fields.h"
#include "runlib/dd.h"
#include "runlib/ini.h"
#include "runlib/mil.h"
#include "runlib/mim.h"

using namespace frame::fields;

namespace {
long Normiert(long rc, long code) {
  if (rc == code + 1) return 3;
  if (rc == code) return 2;
  return rc < 0 ? rc : 99;
}
SCString Gruppe(const SCString& feld) { return SCString(CharAt(feld, 1)); }
}  // namespace

// ======== Cursor ========

long SCDLVREV::bewegungSuchen(unsigned long& isn) {
  const long a = static_cast<long>(appl);
  suchErgebnis = 0;
  BewegungKopie = Bewegung;
  const SCString vorher = Bewegung;
  const long dateiVorher = bewegungsDatei;
  const SCString lieferArt = SCString(CharAt(Bukennz, 1)) + SCString(CharAt(Bukennz, 11));
  const SCString stornoArt = SCString(CharAt(Bukennz, 2)) + SCString(CharAt(Bukennz, 11));
  const SCString auftrag = TrimBlanks(AuftragText(MaskeAuftrag()));
  const SCString lieferung = Maske(50, DDl(38, 20, 1));
  const bool archivWechsel = FehlerUebergehen != 0;

  auto eigeneGruppe = [&] { return Gruppe(FieldText(Bewegung, 22, 9)) == Bewegungscode; };
  auto eigenerAuftrag = [&] { return TrimBlanks(FieldText(Bewegung, 22, 19)) == TrimBlanks(auftrag); };
  auto eigeneLieferung = [&] { return Number(FieldText(Bewegung, 22, 41)) == Number(lieferung); };
  auto stornoBewegung = [&] { return MidPadded(FieldText(Bewegung, 22, 7), 1, 2) == stornoArt; };
  auto ende = [&](long ergebnis) {
    suchErgebnis = ergebnis;
    Bewegung = vorher;
    bewegungsDatei = dateiVorher;
    dispoIsn = 0;
    isn = 0;
    return 0L;
  };
  auto annehmen = [&](unsigned long gefunden) -> long {
    bewegungsIsn = gefunden;
    isn = gefunden;
    BewegungKopie = Bewegung;
    if (bewegungSperren) {
      ULONG st = DbsLockSelected(a, bewegungsDatei, 2, bewegungsIndex, Bewegung, gefunden);
      if (Sperrstatus(st)) return -2;
      if (st != dbs::kOk) return SystemFehler(st);
    }
    return 0;
  };
  auto schluessel = [&] {
    Bewegung = BlankRecord(22);
    PutField(Bewegung, 22, 7, lieferArt);
    PutField(Bewegung, 22, 18, Bewegungscode);
    if (mitAuftragsNr) PutField(Bewegung, 22, 19, auftrag);
    if (mitLieferNr) ZahlSetzen(Bewegung, 22, 41, TrimBlanks(lieferung));
  };

  long op = bewegungsOp;
  ULONG gefunden = 0;
  ULONG st = 0;
  if (op == 3) {
    st = DbsSelectISN(a, bewegungsDatei, 0, bewegungsIndex, Bewegung, startIsn);
    if (st == dbs::kEndOfIndex || st == dbs::kNotFound) return ende(1);
    if (st != dbs::kOk && st != dbs::kNextDelivered && st != dbs::kOutsideRange) return SystemFehler(st);
    const bool gehoert = eigeneGruppe() && (!mitAuftragsNr || eigenerAuftrag()) &&
                         (!mitLieferNr || eigeneLieferung()) && !stornoBewegung();
    if (!gehoert) return ende(1);
    return annehmen(startIsn);
  }
  if (op == 6 || op == 16) {
    if (op == 16) bewegungsDatei = 138;
    schluessel();
    st = DbsSelect(a, bewegungsDatei, 0, bewegungsIndex, Bewegung, gefunden);
    // nothing at or after the key: this record type holds none of the selection
    if (st == dbs::kNotFound) return ende(2);
    if (st != dbs::kOk && st != dbs::kNextDelivered) return SystemFehler(st);
    if (mitAuftragsNr && !eigenerAuftrag() && bewegungsDatei == 22 && archivWechsel && bewegungsIndex == 2) {
      bewegungsDatei = 138;
      schluessel();
      st = DbsSelect(a, 138, 0, bewegungsIndex, Bewegung, gefunden);
      if (st != dbs::kOk && st != dbs::kNextDelivered) return st == dbs::kNotFound ? -1 : SystemFehler(st);
      if (!eigeneGruppe() || !eigenerAuftrag()) return -1;
      FehlerUebergehen = 0;
      FrageUeberspringen = 1;
      const long r = annehmen(gefunden);
      return r < 0 ? r : 99;
    }
    if (!eigeneGruppe()) return ende(2);
    if (mitLieferNr && !eigeneLieferung()) return ende(2);
    if (mitAuftragsNr && !eigenerAuftrag()) {
      if (bewegungsIndex != 8) return ende(2);
      op = 7;
    } else if (stornoBewegung()) {
      op = 7;
    } else {
      return annehmen(gefunden);
    }
  }
  if (op == 7) {
    for (;;) {
      st = DbsFetchNext(a, bewegungsDatei, 0, bewegungsIndex, Bewegung, gefunden);
      bool teilEnde = st == dbs::kEndOfIndex;
      if (!teilEnde && st != dbs::kOk && st != dbs::kOutsideRange) return SystemFehler(st);
      if (!teilEnde) {
        if (stornoBewegung()) continue;
        if (mitAuftragsNr && !eigenerAuftrag() && bewegungsIndex == 8) continue;
        teilEnde = !eigeneGruppe() || (mitAuftragsNr && !eigenerAuftrag()) || (mitLieferNr && !eigeneLieferung());
      }
      if (!teilEnde) return annehmen(gefunden);
      if (bewegungsDatei == 22) {
        // the live movements of the selection end: on with the archive
        bewegungsDatei = 138;
        schluessel();
        st = DbsSelect(a, 138, 0, bewegungsIndex, Bewegung, gefunden);
        if (st == dbs::kNotFound) return ende(1);
        if (st != dbs::kOk && st != dbs::kNextDelivered) return SystemFehler(st);
        if (!eigeneGruppe() || (mitLieferNr && !eigeneLieferung())) return ende(1);
        if (mitAuftragsNr && !eigenerAuftrag() && bewegungsIndex != 8) return ende(1);
        if (!stornoBewegung() && (!mitAuftragsNr || eigenerAuftrag())) return annehmen(gefunden);
        continue;
      }
      return ende(1);
    }
  }
  if (op == 8) {
    for (;;) {
      st = DbsFetchPrev(a, bewegungsDatei, 0, bewegungsIndex, Bewegung, gefunden);
      bool teilEnde = st == dbs::kEndOfIndex;
      if (!teilEnde && st != dbs::kOk && st != dbs::kOutsideRange) return SystemFehler(st);
      if (!teilEnde) {
        if (stornoBewegung()) continue;
        if (mitAuftragsNr && !eigenerAuftrag() && bewegungsIndex == 8) continue;
        teilEnde = !eigeneGruppe() || (mitAuftragsNr && !eigenerAuftrag()) || (mitLieferNr && !eigeneLieferung());
      }
      if (!teilEnde) return annehmen(gefunden);
      if (bewegungsDatei == 138) {
        // back from the archive to the last live movement of the key
        bewegungsDatei = 22;
        schluessel();
        SCString neun = SCString(static_cast<size_t>(Bewegung.GetLength()), '9');
        for (long f : {7L, 18L, 19L, 41L}) PutField(neun, 22, f, FieldText(Bewegung, 22, f));
        if (!mitAuftragsNr) PutField(neun, 22, 19, SCString(static_cast<size_t>(DDl(22, 19, 1)), '9'));
        if (!mitLieferNr) PutField(neun, 22, 41, SCString(static_cast<size_t>(DDl(22, 41, 1)), '9'));
        Bewegung = neun;
        st = DbsSelect(a, 22, 0, bewegungsIndex, Bewegung, gefunden);
        if (st == dbs::kNotFound) {
          st = DbsFetchPrev(a, 22, 0, bewegungsIndex, Bewegung, gefunden);
          if (st == dbs::kEndOfIndex) return ende(2);
        }
        if (st != dbs::kOk && st != dbs::kNextDelivered && st != dbs::kOutsideRange) return SystemFehler(st);
        // the record behind the key is looked at as a previous one
        const bool gehoert = eigeneGruppe() && (!mitAuftragsNr || eigenerAuftrag()) &&
                             (!mitLieferNr || eigeneLieferung()) && !stornoBewegung();
        if (gehoert) return annehmen(gefunden);
        continue;
      }
      return ende(1);
    }
  }
  return ende(1);
}

// ======== List line ========

long SCDLVREV::bewegungsZeileVorbereiten() {
  const long a = static_cast<long>(appl);
  const bool auslassen = FehlerUebergehen != 0;
  MaskeSetzen(1, "", 1);
  long r = bewegungsTeilLesen();
  if (r < 0) return r;
  if (r == 9 && auslassen) return 9;
  r = lagerLesen();
  if (r < 0) return r;
  if (r == 9 && auslassen) return 9;
  lagerTextLesen();
  ohneFehlerMeldung = 0;
  r = dispoUndPositionLesen();
  if (r < 0) return r;
  if (r == 1 && auslassen) return 9;

  Bewegungsmenge = FieldNumber(Bewegung, 22, 24);
  const SCString einheit1 = UpperCp850(FitLeft(FieldText(Bewegung, 22, 30), 6));
  const SCString einheit2 = UpperCp850(FitLeft(FieldText(Bewegung, 22, 35), 6));
  bool gezeigt = false;
  if (!IsBlank(einheit2) && einheit1 != einheit2) {
    Einheit = BlankRecord(25);
    PutField(Einheit, 25, 1, einheit1);
    PutField(Einheit, 25, 2, einheit2);
    PutField(Einheit, 25, 3, FieldText(Teil, 6, 3));
    ULONG st = DbsSelect(a, 25, 0, 1, Einheit);
    if (st == dbs::kOk) {
      double zaehler = FieldNumber(Einheit, 25, 4), nenner = FieldNumber(Einheit, 25, 5);
      if (zaehler == 0) zaehler = 1;
      if (nenner == 0) nenner = 1;
      SCString text;
      if (wertFormatieren(Bewegungsmenge * nenner / zaehler, DDf(6, 15, 1), text, 0, 0) == 0) {
        MaskeSetzen(100, FitRight(text, DDl(22, 24, 1)), DDl(22, 24, 1));
        MaskeSetzen(115, FieldText(Bewegung, 22, 35), 6);
        gezeigt = true;
      }
    } else if (st != dbs::kNextDelivered && st != dbs::kNotFound) {
      SystemFehler(st);
    }
  }
  if (!gezeigt) {
    MaskeSetzen(100, FieldText(Bewegung, 22, 24), DDl(22, 24, 1));
    MaskeSetzen(115, FieldText(Bewegung, 22, 30), 6);
  }
  return 0;
}

long SCDLVREV::ZeileSchreiben(long zeile) {
  return MimBeginDialog(static_cast<long>(appl), 1, 0, zeile, HilfeMaske2.c_str(), &Feldnummer, &Ereigniscode,
                        &Dritter);
}

// ======== Loading the list ========

void SCDLVREV::ListeLaden() {
  const long a = static_cast<long>(appl);
  mitAuftragsNr = AuftragGewaehltSchalter || !WertGewaehlt ? 1 : 0;
  mitLieferNr = WertGewaehlt ? 1 : 0;
  if (Number(MaskeAuftrag()) == 0) mitAuftragsNr = 0;
  for (;;) {
    unsigned long isn = 0;
    const long r = bewegungSuchen(isn);
    if (r == -1) {
      Naechster = Schritt::Ende;
      return;
    }
    if (r == -2) {
      Naechster = Schritt::Verlassen;
      return;
    }
    if (suchErgebnis == 2) {
      if (bewegungsDatei == 22) {
        bewegungsDatei = 138;
        bewegungsOp = 16;
        continue;
      }
      Meldung("F459015");
      sperrenAufheben(bewegungsDatei);
      Naechster = Schritt::Neustart;
      return;
    }
    if (suchErgebnis == 1) {
      Meldung("F000008");
      Naechster = Schritt::Ende;
      return;
    }
    break;
  }
  if (Wertsuche) {
    // a value in mask field 1: the order data of its first movement
    PutField(Kopf, 38, 24, FieldText(Bewegung, 22, 3));
    MaskeSetzen(900, FieldText(Kopf, 38, 13), DDl(38, 13, 1));
    Kundensicherung = Maske(900, DDl(38, 13, 1));
    WertGewaehlt = 1;
    Wertsuche = 0;
    Naechster = Schritt::Fortsetzen;
    return;
  }
  MimDestroyDialog(a, 1, 0, 1);
  StatusUnter40Gesehen = statusUnter40;
  Cursorzeile = 1;
  for (;;) {
    if (IsBlank(FieldText(Bewegung, 22, 1))) StatusUnter40Gesehen = 0;
    auto& z = Listenzeilen[static_cast<size_t>(Cursorzeile)];
    z.satzart = bewegungsDatei;
    z.isn = bewegungsIsn;
    leseModus = 0;
    if (bewegungsZeileVorbereiten() == -1) {
      Naechster = Schritt::Ende;
      return;
    }
    ZeileSchreiben(Cursorzeile);
    if (++Cursorzeile > Listengroesse) break;
    bewegungsOp = 7;
    bewegungSperren = 0;
    unsigned long isn = 0;
    const long r = bewegungSuchen(isn);
    if (r == -1) {
      Naechster = Schritt::Ende;
      return;
    }
    if (r == -2) {
      Naechster = Schritt::Verlassen;
      return;
    }
    if (suchErgebnis != 0) break;
  }
  Cursorzeile = 1;
  if (StatusUnter40Gesehen && WholeNumber(MidPadded(Druckstatuszeile, 2, 8)) == 0) {
    Meldung("F459006");
    Naechster = Schritt::Neustart;
    return;
  }
  AuftragAlt = SCString(static_cast<size_t>(DDl(38, 1, 1)), ' ');
  AuftragGewaehlt = FitLeft(TrimBlanks(FieldText(Bewegung, 22, 19)), DDl(38, 1, 1));
  if (Listenzeilen[1].satzart == 138) bewegungsOp = 16;
  Naechster = Schritt::ZeileA;
}

// ======== Per-movement dialog ========

void SCDLVREV::ZeileLesen() {
  const long a = static_cast<long>(appl);
  const auto& z = Listenzeilen[static_cast<size_t>(Cursorzeile)];
  bewegungsDatei = z.satzart ? z.satzart : 22;
  bewegungsIsn = z.isn;
  Bewegung = BlankRecord(22);
  if (z.isn == 0 || DbsFilReadRecord(a, bewegungsDatei, z.isn, Bewegung) != dbs::kOk) {
    Meldung("F000008");
    Naechster = Schritt::Ende;
    return;
  }
  if (AblehnungenGesehen) {
    Meldung("M459002");
    ZweiterSkriptlauf = 0;
  }
  BewegungKopie = Bewegung;
  AuftragProBewegung = 0;
  leseModus = 0;
  const long r = bewegungsZeileVorbereiten();
  if (r == -1) {
    Naechster = Schritt::Ende;
    return;
  }
  if (!AuftragGewaehltSchalter) {
    bewegungSperren = 0;
    kopfSuche = 1;
    MaskeSetzen(20, TrimBlanks(FieldText(Bewegung, 22, 19)), DDl(38, 1, 1));
    if (auftragsKopfLesen() < 0) {
      Naechster = Schritt::Ende;
      return;
    }
    DbsUnlock(a, 38, 1, kopfIsn);
    schluesselTexteSetzen();
    MaskeSetzen(10, FieldText(Bewegung, 22, 16), DDl(41, 3, 1));
    MaskeSetzen(900, Maske(10, DDl(41, 3, 1)), DDl(41, 3, 1));
    kundenAdresseSetzen();
  }
  // B: open mask 2
  Dialogebene = 2;
  MaskenSicherung = MidPadded(Maskenpuffer, 1, 1000);
  Bestaetigt = 0;
  MimSetHideState(a, 1, ListeVerborgen);
  Feldnummer = 0;
  Ereigniscode = Cursorzeile;
  Dialogstatus = Normiert(MimBeginDialog(a, 5, 0, Cursorzeile, HilfeMaske2.c_str(), &Feldnummer, &Ereigniscode,
                                         &Dritter),
                          5);
  Naechster = Schritt::StatusC;
}

void SCDLVREV::Bewegungsdialog() {
  const long a = static_cast<long>(appl);
  if (Dialogstatus == 3) {
    EreignisVerteilen();
    return;
  }
  if (Dialogstatus != 2) {
    SvcMimError(a);
    Naechster = Schritt::Ende;
    return;
  }
  GV_ProjVersand = "";
  LetzterProjektText = "";
  leseModus = 1;
  if (FehlerUebergehen) {
    Durchlauf();
    return;
  }
  if (WertGewaehlt && !AuftragGewaehltSchalter && Bestaetigt) {
    AuftragProBewegung = 1;
    kopfSuche = 1;
    MaskeSetzen(20, TrimBlanks(FieldText(Bewegung, 22, 19)), DDl(38, 1, 1));
    if (auftragsKopfLesen() < 0) {
      Naechster = Schritt::Ende;
      return;
    }
    const char* key = kopfStatus == 1 ? "F459004" : kopfStatus == 2 ? "F459005" : kopfStatus == 5 ? "F459007" : nullptr;
    if (!key) {
      MaskeSetzen(10, FieldText(Bewegung, 22, 16), DDl(41, 3, 1));
      MaskeSetzen(900, Maske(10, DDl(41, 3, 1)), DDl(41, 3, 1));
      kundenAdresseSetzen();
      if (kundenStatus == 1) key = "F459004";
    }
    if (key) {
      // H: message, then the next movement
      Meldung(key);
      AuftragProBewegung = 0;
      Naechster = Schritt::Navigation;
      return;
    }
    AuftragProBewegung = 0;
  }
  if (Bestaetigt) {
    // the order of the line, read and locked before anything is written
    if (AuftragGewaehltSchalter || !WertGewaehlt) {
      kopfSuche = 1;
      MaskeSetzen(20, TrimBlanks(FieldText(Bewegung, 22, 19)), DDl(38, 1, 1));
      if (auftragsKopfLesen() < 0) {
        Naechster = Schritt::Ende;
        return;
      }
      if (kopfStatus != 0) {
        Meldung(kopfStatus == 2 ? "F459005" : kopfStatus == 5 ? "F459007" : "F459004");
        Naechster = Schritt::Navigation;
        return;
      }
    }
    Stornosequenz();
    if (Naechster == Schritt::Ende || Naechster == Schritt::Verlassen) return;
    if (!IsBlank(Maske(121, 1))) {
      AblehnungenGesehen = 1;
      stornoZeileDrucken(110, "");
    }
    MilRefreshPreview(a);
    if (IniValueIsTrue("DLVREV", "PRINTFF")) {
      MilClosePrinter(a, 0, nullptr);
      Druckstatuszeile = SCString(200, ' ');
      AuftragAlt = SCString(static_cast<size_t>(DDl(38, 1, 1)), ' ');
    }
  }
  Naechster = Schritt::Navigation;
}

// D: the checks of run-through mode; a refused movement gets its reason.
void SCDLVREV::Pruefungen(SCString& grund) {
  grund = " ";
  leseModus = 1;
  const long r = bewegungsZeileVorbereiten();
  if (r == -1 || r == -2) {
    grund = r == -1 ? "-" : "=";
    return;
  }
  if (r == 9) {
    grund = "1";
    return;
  }
  const SCString st40 = TrimBlanks(FieldText(Bewegung, 22, 40));
  if (!IsBlank(FieldText(Bewegung, 22, 1))) grund = "2";
  else if (st40 != "0" && st40 != "3" && st40 != "00" && st40 != "03") grund = "3";
  else if (!IsBlank(FieldText(Position, 47, 2)) && CharAt(FieldText(Position, 47, 8), 2) != CharAt(Rest, 28))
    grund = "4";
  if (grund != " ") return;
  kopfSuche = 1;
  MaskeSetzen(20, TrimBlanks(FieldText(Bewegung, 22, 19)), DDl(38, 1, 1));
  if (auftragsKopfLesen() < 0) {
    grund = "-";
    return;
  }
  if (kopfStatus == 1) grund = "5";
  else if (kopfStatus == 2) grund = "6";
  else if (kopfStatus == 5) grund = "8";
  if (grund != " ") return;
  MaskeSetzen(10, FieldText(Bewegung, 22, 16), DDl(41, 3, 1));
  kundenAdresseSetzen();
  if (kundenStatus == 1) grund = "9";
}

// Run-through mode: every remaining movement of the selection, without the
// user; a movement that cannot be reversed gets its reason at mask position
// 121 and a list line 110.
void SCDLVREV::Durchlauf() {
  const long a = static_cast<long>(appl);
  if (bewegungsDatei == 22) {
    AuftragAlt = SCString(static_cast<size_t>(DDl(38, 1, 1)), ' ');
    AuftragGewaehlt = FitLeft(TrimBlanks(FieldText(Bewegung, 22, 19)), DDl(38, 1, 1));
  }
  bewegungsOp = 6;
  bewegungsDatei = 22;
  for (;;) {
    bewegungSperren = 1;
    unsigned long isn = 0;
    long r = bewegungSuchen(isn);
    if (r == -1) {
      Naechster = Schritt::Ende;
      return;
    }
    if (r == -2) {
      Naechster = Schritt::Verlassen;
      return;
    }
    if (suchErgebnis == 2 && bewegungsDatei == 22) {
      bewegungsDatei = 138;
      bewegungsOp = 16;
      continue;
    }
    if (suchErgebnis != 0) break;
    SCString grund;
    Pruefungen(grund);
    if (grund == "-") {
      Naechster = Schritt::Ende;
      return;
    }
    if (grund == "=") {
      Naechster = Schritt::Verlassen;
      return;
    }
    MaskeSetzen(121, grund, 1);
    if (grund == " ") {
      Bestaetigt = 1;
      Stornosequenz();
      if (Naechster == Schritt::Ende || Naechster == Schritt::Verlassen) return;
    } else {
      AblehnungenGesehen = 1;
      stornoZeileDrucken(110, "");
      positionsSperrenAufheben(bewegungsDatei, bewegungsIsn);
    }
    MilRefreshPreview(a);
    if (IniValueIsTrue("DLVREV", "PRINTFF")) {
      MilClosePrinter(a, 0, nullptr);
      Druckstatuszeile = SCString(200, ' ');
      AuftragAlt = SCString(static_cast<size_t>(DDl(38, 1, 1)), ' ');
    }
    // on from the movement just handled (the posting moved the cursors)
    startIsn = bewegungsIsn;
    bewegungsOp = 3;
    bewegungSperren = 0;
    r = bewegungSuchen(isn);
    if (r == -1) {
      Naechster = Schritt::Ende;
      return;
    }
    bewegungsOp = 7;
  }
  FehlerUebergehen = 0;
  MaskeSetzen(121, "", 1);
  if (WholeNumber(MidPadded(Druckstatuszeile, 2, 8)) != 0 || LieferungStorniert) {
    if (Number(Lieferscheinnummer) == 0) Lieferscheinnummer = Auswahlwert;
    LieferungAbschliessen();
    Naechster = Schritt::Neustart;
    return;
  }
  Meldung("F459015");
  sperrenAufheben(22);
  Naechster = Schritt::Neustart;
}

// G: the next row (or the page the user asked for).
void SCDLVREV::NaechsteZeile() {
  if (SeiteVor == 1) {
    SeiteVor = 2;
    SeiteVorwaerts(0);
    SeiteVor = 0;
    return;
  }
  if (SeiteZurueck == 1) {
    SeiteZurueck = 2;
    SeiteRueckwaerts(0);
    SeiteZurueck = 0;
    return;
  }
  if (CursorHoch) {
    CursorHoch = 0;
    if (--Cursorzeile < 1) {
      Cursorzeile = 1;
      SeiteRueckwaerts(Listengroesse - 1);
      return;
    }
    Naechster = Schritt::ZeileA;
    return;
  }
  CursorRunter = 0;
  if (++Cursorzeile > Listengroesse) {
    Cursorzeile = Listengroesse;
    SeiteVorwaerts(Listengroesse - 1);
    return;
  }
  if (Listenzeilen[static_cast<size_t>(Cursorzeile)].isn == 0) {
    SvcConfirmBox("M000009", static_cast<long>(appl));
    --Cursorzeile;
  }
  Naechster = Schritt::ZeileA;
}

// Pages forward from the last row; `zaehler` rows are taken as written
// already (Listengroesse - 1 scrolls by one row).
long SCDLVREV::SeiteVorwaerts(long zaehler) {
  const long a = static_cast<long>(appl);
  const auto letzte = Listenzeilen[static_cast<size_t>(Listengroesse)];
  bool gefunden = false;
  if (letzte.isn != 0) {
    bewegungsDatei = letzte.satzart;
    startIsn = letzte.isn;
    bewegungsOp = 3;
    bewegungSperren = 0;
    unsigned long isn = 0;
    long r = bewegungSuchen(isn);
    if (r == -1 || suchErgebnis != 0) {
      if (r != -1) Meldung("F000008");
      Naechster = Schritt::Ende;
      return -1;
    }
    if (r == -2) {
      Naechster = Schritt::Verlassen;
      return -2;
    }
    for (; zaehler < Listengroesse; ++zaehler) {
      bewegungsOp = 7;
      r = bewegungSuchen(isn);
      if (r == -1) {
        Naechster = Schritt::Ende;
        return -1;
      }
      if (r == -2) {
        Naechster = Schritt::Verlassen;
        return -2;
      }
      if (suchErgebnis != 0) break;
      gefunden = true;
      positionsSperrenAufheben(Listenzeilen[1].satzart, Listenzeilen[1].isn);
      for (long z = 1; z <= Listengroesse; ++z) {
        Listenzeilen[static_cast<size_t>(z)].satzart = Listenzeilen[static_cast<size_t>(z + 1)].satzart;
        Listenzeilen[static_cast<size_t>(z)].isn = Listenzeilen[static_cast<size_t>(z + 1)].isn;
      }
      MimScrollLB(a, 100, Listengroesse * 100, 1, 1);
      leseModus = 0;
      if (bewegungsZeileVorbereiten() == -1) {
        Naechster = Schritt::Ende;
        return -1;
      }
      ZeileSchreiben(Listengroesse);
      Listenzeilen[static_cast<size_t>(Listengroesse)] = {bewegungsDatei, Listengroesse, isn};
    }
  }
  if (!gefunden) SvcConfirmBox("M000009", a);
  Cursorzeile = Listengroesse;
  if (SeiteVor) Cursorzeile = 1;
  CursorRunter = 0;
  Naechster = Schritt::ZeileA;
  return 0;
}

long SCDLVREV::SeiteRueckwaerts(long zaehler) {
  const long a = static_cast<long>(appl);
  const auto erste = Listenzeilen[1];
  bewegungsDatei = erste.satzart ? erste.satzart : 22;
  startIsn = erste.isn;
  bewegungsOp = 3;
  bewegungSperren = 0;
  unsigned long isn = 0;
  long r = bewegungSuchen(isn);
  if (r == -1 || (r == 0 && suchErgebnis != 0)) {
    if (r != -1) Meldung("F000008");
    Naechster = Schritt::Ende;
    return -1;
  }
  if (r == -2) {
    Naechster = Schritt::Verlassen;
    return -2;
  }
  for (; zaehler < Listengroesse; ++zaehler) {
    bewegungsOp = 8;
    r = bewegungSuchen(isn);
    if (r == -1) {
      Naechster = Schritt::Ende;
      return -1;
    }
    if (r == -2) {
      Naechster = Schritt::Verlassen;
      return -2;
    }
    if (suchErgebnis != 0) {
      SvcConfirmBox("M000008", a);
      break;
    }
    const auto& letzte = Listenzeilen[static_cast<size_t>(Listengroesse)];
    if (letzte.isn) positionsSperrenAufheben(letzte.satzart, letzte.isn);
    for (long z = Listengroesse; z >= 2; --z) {
      Listenzeilen[static_cast<size_t>(z)].satzart = Listenzeilen[static_cast<size_t>(z - 1)].satzart;
      Listenzeilen[static_cast<size_t>(z)].isn = Listenzeilen[static_cast<size_t>(z - 1)].isn;
    }
    MimScrollLB(a, 100, Listengroesse * 100, -1, 1);
    leseModus = 0;
    if (bewegungsZeileVorbereiten() == -1) {
      Naechster = Schritt::Ende;
      return -1;
    }
    ZeileSchreiben(1);
    Listenzeilen[1] = {bewegungsDatei, 1, isn};
  }
  Cursorzeile = 1;
  Naechster = Schritt::ZeileA;
  return 0;
}

// Leaving a dialog: level 1 releases the order's locks and starts anew;
// level 2 reopens the movement mask with the contents it had.
void SCDLVREV::DialogVerlassenAusfuehren() {
  const long a = static_cast<long>(appl);
  if (Dialogebene == 1) sperrenAufheben(22);
  Maskenpuffer = MidPadded(MaskenSicherung, 1, 1000);
  if (Dialogebene == 2) {
    MimDestroyDialog(a, 2, 0, 1);
    ListeVerborgen = 1;
    Naechster = Schritt::ZeileA;
    return;
  }
  Kopf = BlankRecord(38);
  Naechster = Schritt::Neustart;
}
