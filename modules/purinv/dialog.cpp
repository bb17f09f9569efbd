// Start-up and cycle loop of go, the main dialog body of programs 745, 751
// and 752 with its loop head, the field-event prologue and the dispatch of
// field and command events, the stage end of the dialog, and the save and
// reset that follow an invoice. Handlers that belong to the later dialogs
// (position detail, down payments, surcharge dialogs, totals, runs) take the
// "any other" branch of the tables until they are wired.
#include <string>

#include "frame/fields.h"
#include "frame/subframe.h"
#include "modutil/modutil.h"
#include "purinv.h"
#include "runlib/dd.h"
#include "runlib/gui.h"
#include "runlib/mim.h"

namespace ff = frame::fields;
using modutil::DDFeldDefiniert;

void SCPURINV::Body() {
  frame::LocalBlock blk;
  go();
}

int PURINV(int applHandle) { return frame::RunEntry<SCPURINV>(applHandle); }

void SCPURINV::go() {
  if (startVorbereiten() != 0) return;
  initSelektion();
  // Read before the first cycle; the settings reader of the base keeps the
  // other 751 keys.
  einBestNrSummen = ausINI_Long("PURINV", "BestNrSummen", 0);
  einBestNrSummenVerr = ausINI_Long("PURINV", "BestNrSummenVerr", 1);
  einRText = ausINI_String("PURINV", "RText", "");
  ausINI_Wareneingang();
  long fibuZeile = 0;
  // A run goes back to the selection dialog without a new cycle start.
  bool neuerZyklus = true;
  for (;;) {
    if (neuerZyklus) {
      GV_mostmdd = SCString(8, ' ');
      if (!initRech("ALL")) break;
      if (laufVorbereiten() != 0) break;
      if (pgmNr == 745 || pgmNr == 751 || pgmNr == 752) wbnKenn = setWBKenn(einBestNrSummen, einBestNrSummenVerr);
    }
    neuerZyklus = true;
    long keineUebergabe = 0;
    ereignisseImZyklus = 0;
    long rc = hauptDialog(fibuZeile, keineUebergabe);
    if (rc == -8) continue;
    if (rc == -9) break;
    if (rc == -10) {
      laufFehler(laufErgebnis);
      neuerZyklus = false;
      continue;
    }
    // A mask closed without a single event (an input that has run out)
    // would start the same empty cycle again and again: the program ends.
    if (ereignisseImZyklus == 0) break;
    if (pgmNr == 745 || pgmNr == 751) continue;
    if ((pgmNr == 754 ? lieferantenLauf() : rechnungsLauf(fibuZeile, keineUebergabe)) != 0) break;
    neuerZyklus = false;
  }
  laufEnde(fibuZeile);
  umsatzZuruecknehmen();
  DbsUnlockChk(125, 3, 0);
}

long SCPURINV::hauptDialog(long& /*fibuZeile*/, long& /*keineUebergabe*/) {
  const long a = ApplHandle();
  // The program names of the help ids: 745 PGM120, 751 PURINV, 752 to 755
  // PGM124 to PGM127.
  SCString name = pgmNr == 745 ? SCString("PGM120")
                  : pgmNr == 751 ? SCString("PURINV")
                  : pgmNr >= 752 && pgmNr <= 755 ? "PGM" + SCString(std::to_string(pgmNr - 628))
                                                  : menuePgm;
  hilfeId = "H:" + name + ",1#";
  hilfeId21 = pgmNr == 752 ? "H:PGM124,21#" : "H:PURINV,21#";
  if (DDl(125, 13) == 40 && (pgmNr == 751 || pgmNr == 755)) {
    hilfeId = "H:" + name + ",5#";
    maskenName = "PURINV_5";
  }
  aktGutZeile = -1;
  aktAnzZeile = -1;
  unmarkiert = 0;
  GV_mostpp = 1;
  dlgEbene = 1;
  GV_mostfeld = 0;
  long f = 0, e = 0, z = 0;
  dlgErgebnis = MimBeginDialog(a, 1, 0, 0, hilfeId.c_str(), &f, &e, &z);
  if (pgmNr == 745) setEingabePRK("nichtEingabeVorDia");
  if (pgmNr == 751 || pgmNr == 752) {
    DialogKopfEinAus();
    zeigeStatus();
    struct Titel {
      const char* liste;
      GridRtBase* felder;
    };
    const Titel titel[] = {{"PURINV_2_GAB", &STLfld_GAB}, {"PURINV_2_RAB", &STLfld_RAB},
                           {"PURINV_3_GAL", &STLfld_GAL}, {"PURINV_3_RAL", &STLfld_RAL},
                           {"PURINV_4_REM", &STLfld_REM}};
    for (const auto& t : titel)
      if (setListTitel(t.liste, *t.felder) != 0) return -9;
  }
  if (laufMaskeVorbereiten() != 0) return -9;
  // The fields the program relies on must be in the data dictionary.
  if (pgmNr != 754) {
    const long pruef[][2] = {{22, 85}, {104, 63}, {110, 65}, {128, 105}, {129, 79}};
    long fehlt = 0;
    for (const auto& p : pruef) {
      if (DDFeldDefiniert(p[0], p[1])) continue;
      msg.sPar1 = SCString(std::to_string(p[1]));
      msg.sPar2 = SCString(std::to_string(p[0]));
      MsgZeigen("F751048");
      ++fehlt;
    }
    if (fehlt) return -9;
  }
  GV_mostpp = 1;
  dlgEbene = 1;
  GV_mostfeld = 0;
  feldCode = 0, ereignisCode = 0;
  dlgErgebnis = MimBeginDialog(a, 2, 0, 0, hilfeId.c_str(), &feldCode, &ereignisCode, &zeilenIndex);
  if (laufMaskeGeoeffnet() != 0) return -9;
  if (dlgErgebnis == 3 && ereignisCode == 10 && pgmNr <= 752) {
    fCode = 12, fFeld = 0, fEreignis = 1000;
  } else if (dlgErgebnis == 3) {
    long rc = ereignisVerteilen();
    if (rc != 0) return rc;
  } else if (dlgErgebnis == 2) {
    return 0;
  } else {
    return -9;
  }
  for (;;) {
    herkunftFarbe();
    if (ergebnisLiegtVor) {
      // A sub-dialog was just opened: its result is handled without asking.
      ergebnisLiegtVor = 0;
    } else {
      dlgErgebnis = dlgEbene * 3;
      dlgErgebnis =
          MimContinueDialog(a, dlgErgebnis, fCode, fFeld, fEreignis, &feldCode, &ereignisCode, &zeilenIndex);
    }
    long pp = GV_mostpp.Get();
    if (pp == 1 || pp == 2) {
      if (dlgErgebnis == 3) {
        long rc = ereignisVerteilen();
        if (rc != 0) return rc;
        continue;
      }
      if (dlgErgebnis == 2) return 0;
      return -9;
    }
    long rc = unterDialogSchritt();
    if (rc != 0) return rc;
  }
}

long SCPURINV::ereignisVerteilen() {
  ++ereignisseImZyklus;
  aktFeld = feldCode;
  GV_mostfeld = feldCode;
  const long e = ereignisCode;
  const bool feldEreignis = e < 4 || e == 11 || e == 12 || e == 55 || e == 56;
  return feldEreignis ? feldVerteilen() : befehlVerteilen();
}

long SCPURINV::feldVerteilen() {
  weiter();
  if (pgmNr == 745) {
    if (aktFeld == 525) return feldWE25();
    if (aktFeld == 526) return feldWE26();
    long rc = 0;
    pruefFeld745(rc);
    return rc;
  }
  if (pgmNr >= 753) return auswahlFeld(aktFeld);
  if (pgmNr != 751 && pgmNr != 752) return 0;
  switch (aktFeld) {
    case 22:
    case 23:
    case 27:
    case 28:
    case 31:
      return listenZeile(aktFeld);
    case 25:
      return feldWE25();
    case 26:
      return feldWE26();
    case 1:
    case 9:
      return feldRechNr();
    case 11:
    case 21: {
      if (aktFeld == 11) {
        if (getL(255, 313) == 0) return naechstesFeld(), 0;
        if (getS(255, 313) == getS(255, 320)) return 0;
        setToFeld(255, 320, 255, 313);
        setToFeld(255, 700, 255, 313);
      }
      interaktiv = (aktFeld == 11 && wbnKenn == 2) ? 0 : 1;
      // Receipt mode ("W") selects the receipts of the order instead.
      if (aktFeld == 11 && wbnKenn == 1 && anzModus != 1) return feldWE11();
      long rc = L_t1c21(aktFeld == 11 ? 1 : 0);
      switch (rc) {
        case 10: weiter(); return 0;
        case 11: naechstesFeld(); return 0;
        case 12: wiederholen(); return 0;
        case 13:
          if (!initAuftrag(0, 1, 2, TXR_K, einRText)) return -9;
          setToScs(255, 700, "");
          setToScs(255, 708, "");
          setToFeld(255, 313, 255, 700);
          setToFeld(255, 320, 255, 700);
          naechstesFeld();
          return 0;
        case 15: return uebernahmeStart(0);
        case -9: return -9;
        default: kopfAkzeptiert(); return 0;
      }
    }
    default: {
      long rc = 0;
      pruefFeld(rc);
      return rc;
    }
  }
}

long SCPURINV::befehlVerteilen() {
  const long pp = GV_mostpp.Get();
  if (long rc = 0; pruefBefehl(rc)) return rc;
  switch (ereignisCode) {
    case 110:
      return befehlEnde();
    case 100:
      if (pgmNr == 753 || pgmNr == 755 || pp == 1) return -8;
      break;
    case 111:
    case 3111:
    case 1111: {
      long rc = dialogStufeEnde();
      switch (rc) {
        case 10: fortsetzung37(); return 0;
        case 11: BEEP(); wiederholen(); return 0;
        case 12: fCode = 5, fFeld = 1, fEreignis = 1000; return 0;
        case 13: Spur("Dialoge:", msg.sPar2); fCode = 16, fFeld = 0, fEreignis = 0; return 0;
        case -9: return -9;
        default: fCode = 16, fFeld = 0, fEreignis = 0; return 0;
      }
    }
    case 451:
      return uebernahmeStart(3);
    case 452:
      return uebernahmeStart(0);
    case 453:
      return uebernahmeAuswahl();
    case 339:
      return dialog20Schliessen();
    case 457:
      return positionenZuruecksetzen();
    case 454:
    case 1454:
    case 461:
      return positionenEntfernen(ereignisCode);
    case 1030:
    case 1031:
      return speichern(ereignisCode);
    default:
      break;
  }
  BEEP();
  wiederholen();
  return 0;
}

long SCPURINV::uebernahmeStart(long modus) {
  uebModus = modus;
  if (aktGutZeile == -1) {
    BEEP();
    wiederholen();
    return 0;
  }
  endeZeile = aktListe == 0 ? STL_GAB.row_count() : aktListe == 3 ? STL_GAL.row_count() : -1;
  if (endeZeile < 0) {
    BEEP();
    wiederholen();
    return 0;
  }
  startZeile = 0;
  if (L_t1f451_453() == -9) return -9;
  naechstesFeld();
  return 0;
}

long SCPURINV::dialogStufeEnde() {
  if (pgmNr != 745 && pgmNr != 751 && pgmNr != 752) return 14;
  const long pp = GV_mostpp.Get();
  if (pgmNr != 745) {
    if (pp == 99) {
      resetFeldFlag1(dialogTeil, 259001);
      return 14;
    }
    if (getS(125, 10) == leer(125, 10)) {
      setToFeld(125, 10, 125, 72);
      b100 = b1100;
      if (!ausZahlEmpf("mitZE")) return -9;
    }
    bool ohneEigene = true;
    for (long r = 0; r < D129.row_count() && ohneEigene; ++r)
      if (ff::FieldText(D129.row(r).get_data(0, 0), 129, 47).Left(1) == "U") ohneEigene = false;
    if (!rechGespeichert && MultiSteuerAnzRows() < 2 && getS(125, 10) != leer(125, 10) && ohneEigene) {
      // The four closing lines of a new invoice (postage, freight, packing,
      // other); made once: a stage left again finds them in place.
      for (long k = 0; k < 4; ++k) {
        insAbschlZuAb(k, "");
        const SCString steuer = ff::TrimBlanks(getS(255, 707));
        if (ausKopfNach129(steuer) < 0) return -9;
        if (!steuer.IsEmpty()) setToScs(129, 6, steuer);
        setToFeld(255, 304, 129, 31);
        if (setArrayD129(-1, 0, "") < 0) return -9;
      }
    }
    if (einReNrint != 0 && pp == 1 && getL(125, 12) == 0) {
      MsgZeigen("F751039");
      setFokusFeld(1, 125012, "", "noCheck");
      return 10;
    }
    if (pp >= 31 && pp <= 34) {
      if (ereignisCode == 1111 && setArrayD129(aktD129Zeile, -1, "") < 0) return -9;
      return 14;
    }
    if (pp == 90) return 14;
  }
  if (pp == 1) {
    if (ff::IsBlank(getS(255, pf125_13a)) || getL(125, 14) == 0) {
      MsgZeigen("F751004");
      return 11;
    }
    bM125 = b125;
    if (!rechGespeichert) setToScs(-125, 14, keinDatum);
    GV_mostpp = 2;
    DialogKopfEinAus();
    DialogKopfButtons("");
    setFokusFeld(1, 255313, "", "noCheck");
    setAbwFarbe();
    return 12;
  }
  if (pp == 10) return anzStufeEnde();
  return 14;
}

void SCPURINV::setFokusFeld(long maske, long feld, const SCString& name, const SCString&) {
  if (!name.IsEmpty()) {
    GuiControlSetFocus(ApplHandle(), name.c_str());
    return;
  }
  if (feld == 0) return;
  const long r = feld % 1000;
  SCString ctl = maskenName + "_F" + SCString(std::to_string(maske)) + "_" + SCString(std::to_string(r));
  GuiControlSetFocus(ApplHandle(), ctl.c_str());
}

void SCPURINV::zeigeStatus() {
  GuiControlSetText(ApplHandle(), "PGM159_STATE", (rechGespeichert ? txtAendern : txtErfassen).c_str());
}

long SCPURINV::speichern(long ereignisNr) {
  if (einRechDatKurs != 0 && getD(125, 19) == 0 && STL_REM.row_count() > 0) {
    msg.sPar1 = ff::TrimBlanks(getS(125, 18));
    msg.sPar2 = ff::TrimBlanks(getS(125, 14));
    MsgZeigen("F751055");
    MimEntryFieldFlag(ApplHandle(), 1, 1, 125019, 2);
    setFokusFeld(1, 125019, "", "noCheck");
    fortsetzung37();
    return 0;
  }
  // Intrastat arrivals are reported before the checks fill the write list,
  // so the marks they set on positions and header are saved with them.
  if (intrastatBeimSpeichern() < 0) return -9;
  long geaendert = testRech(2, ereignisNr);
  if (geaendert < -1) return -9;
  if (geaendert < 1) {
    if (rechGespeichert) geaendert = 0;
    else if (getS(125, 10) == leer(125, 10)) geaendert = 0;
    else geaendert = MsgFrage("Q751011") == 1 ? 1 : 0;
  }
  // A stored invoice whose header was changed since it was opened.
  if (geaendert == 0 && rechGespeichert && b125 != b125Gelesen) geaendert = 1;
  if (ereignisNr == 1031 && geaendert == 1) {
    if (MsgFrage("Q751005") != 1) {
      weiter();
      return 0;
    }
    return naechsteRechnung();
  }
  if (geaendert == 1 || rechGespeichert) {
    if (!kopfTextStempel(geaendert)) return -9;
  }
  if (geaendert == 1) {
    long st = schreibRech(einReNrint, ereignisNr, STL_REM.row_count());
    // No number drawn, or a key that exists already (F000243 was shown):
    // the save's unit of work is rolled back and the invoice stays on the
    // screen as it was.
    if (st == -99 || st == 14) {
      // A checked state that could not be saved is given up with its turnover.
      umsatzZuruecknehmen();
      BEEP();
      wiederholen();
      return 0;
    }
    if (st != 0 && st != 14) {
      umsatzZuruecknehmen();
      return -9;
    }
    umsatzGespeichert();
  } else {
    rechGespeichert = 0;
  }
  return naechsteRechnung();
}

long SCPURINV::naechsteRechnung() {
  // An invoice left without saving takes back the turnover its check booked.
  umsatzZuruecknehmen();
  if (!initRech("ALL")) return -9;
  DbsUnlockChk(125, 3, 0);
  kopfSperre = 0;
  wbnKenn = setWBKenn(einBestNrSummen, einBestNrSummenVerr);
  SCString nr12 = getS(-125, 12);
  setToScs(125, 0, "");
  setToScs(125, 12, nr12);
  bM125 = b125;
  DialogKopfEinAus();
  setFokusFeld(1, 255000 + pf125_13a, "", "noCheck");
  GV_mostpp = 1;
  dlgEbene = 1;
  naechstesFeld();
  return 0;
}
