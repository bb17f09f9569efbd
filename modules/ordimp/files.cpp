// One input file of a run (backup copy, reading through the interpreter,
// the rewrite copy that replaces it, removal), the cancel check and the run
// counters, error lines and the error log, the protocol list, the
// generation log, and messages handed to a calling program.
#include "frame/fields.h"
#include "ordimp.h"
#include "runlib/ini.h"
#include "runlib/mil.h"
#include "runlib/osi.h"

using namespace frame::fields;
using namespace ordimp;

namespace {
// The digits of n with blanks in front, its last w characters.
SCString Rechtsbuendig(long n, long w) { return FitRight(WholeNumberText(static_cast<double>(n)), w); }
}  // namespace

void SCORDIMP::EingabedateiVerarbeiten() {
  XslSchalter = CsvSchalter = 0;
  Tabellenbaum.reset();
  UnkonvertierteDatei = Eingabedatei;
  EingabedateiKonvertieren();
  SicherungsKopie();
  try {
    OPEN("I", 1, Eingabedatei);
  } catch (const rt::BasicError& e) {
    LaufzeitFehlernummer = e.number();
    DateifehlerMelden();
  }
  const SCString kopie = Eingabedatei + "1";
  if (!OhneUpdate) {
    // A rewrite copy left over from an aborted run is started afresh, so
    // its old lines never reach the input file.
    try {
      OPEN("O", 3, kopie);
    } catch (const rt::BasicError& e) {
      CLOSE(1);
      LaufzeitFehlernummer = e.number();
      Interaktion.sMeldung = FitLeft("F" + Programmnummer + "015", 7);
      DateifehlerMelden();
    }
  }
  Eingabeschleife();
  CLOSE(1);
  if (!OhneUpdate) {
    CLOSE(3);
    // The input file is moved aside first and deleted only once the copy
    // carries its name: a failing step leaves the input file whole.
    const SCString beiseite = Eingabedatei + "~";
    bool beiseiteGelegt = false;
    try {
      if (OsiFileExists(beiseite.c_str())) KILL(beiseite);
      RENAME(Eingabedatei, beiseite);
      beiseiteGelegt = true;
      RENAME(kopie, Eingabedatei);
      KILL(beiseite);
    } catch (const rt::BasicError& e) {
      if (beiseiteGelegt && !OsiFileExists(Eingabedatei.c_str())) {
        try {
          RENAME(beiseite, Eingabedatei);
        } catch (const rt::BasicError&) {
        }
      }
      try {
        KILL(kopie);
      } catch (const rt::BasicError&) {
      }
      Interaktion.sMeldung = FitLeft("F" + Programmnummer + "015", 7);
      OverwriteAt(Interaktion.sPar1, 1, FitLeft(WholeNumberText(static_cast<double>(e.number())) + "@", 8));
      MeldungAusgeben();
      LaufzeitFehlernummer = 0;
      ProgrammAbbrechen();
    }
  }
  const bool entfernen = CharAt(Maske, 3) == CharAt(JaZeichen, 1);
  if ((entfernen && !OhneUpdate && ZaehlerSaetzeDatei > 0) || XslSchalter || CsvSchalter) {
    Interaktion.sMeldung = FitLeft("F" + Programmnummer + "020", 7);
    try {
      KILL(Eingabedatei);
      if (entfernen && !OhneUpdate && (XslSchalter || CsvSchalter) && ZaehlerSaetzeDatei >= 1)
        KILL(UnkonvertierteDatei);
    } catch (const rt::BasicError& e) {
      LaufzeitFehlernummer = e.number();
      DateifehlerMelden();
    }
  }
}

void SCORDIMP::SicherungsKopie() {
  const long a = static_cast<long>(appl);
  SCString ordner;
  if (OhneUpdate || CharAt(Maske, 3) != CharAt(JaZeichen, 1) || IniQueryValue("ORDIMP", "SichDatei", ordner) != 0)
    return;
  const SCString name = TrimBlanks(Eingabedatei);
  ordner = TrimBlanks(ordner);
  if (name.IsEmpty() || ordner.IsEmpty()) return;
  const char letztes = CharAt(ordner, LEN(ordner));
  if (letztes != '\\' && letztes != '/') ordner += "\\";
  long schnitt = std::max({name.ReverseFind(':'), name.ReverseFind('\\'), name.ReverseFind('/')});
  const SCString kopie = ordner + MID(name, schnitt + 2);
  auto fehler = [&](const char* schluessel, const SCString& p1, long status) {
    if (HintergrundModus) {
      Meldung(schluessel, p1, WholeNumberText(static_cast<double>(status)));
      MeldungAnAufrufer();
      ProgrammBeenden();
    }
    SvcMsgBox(a, schluessel, p1.c_str(), WholeNumberText(static_cast<double>(status)).c_str());
  };
  long st = OsiCopyFile(name.c_str(), kopie.c_str(), 0);
  if (st != 0) {
    fehler("F000259", name, st);
    return;
  }
  SCString muster;
  if (IniQueryValue(("ORDIMP-" + (Schnittstellenart.IsEmpty() ? SCString("0") : Schnittstellenart)).c_str(),
                    "SichDateiFormat", muster) != 0 || TrimBlanks(muster).IsEmpty())
    return;
  const SCString termin = GV_termin.Get(), zeit = TIME();
  SCString neu = TrimBlanks(muster);
  neu.Replace("JJJJ", MidPadded(termin, 1, 4).view());
  neu.Replace("JJ", MidPadded(termin, 3, 2).view());
  neu.Replace("MM", MidPadded(termin, 5, 2).view());
  neu.Replace("TT", MidPadded(termin, 7, 2).view());
  neu.Replace("HH", MidPadded(zeit, 1, 2).view());
  neu.Replace("MI", MidPadded(zeit, 4, 2).view());
  neu.Replace("SS", MidPadded(zeit, 7, 2).view());
  neu = ordner + neu;
  st = OsiRenameFile(kopie.c_str(), neu.c_str());
  if (st != 0) fehler("F000258", neu, st);
}

void SCORDIMP::AbbruchPruefen() {
  ++AbbruchZaehler;
  Abbruchanfrage = 0;
  AbbruchAnfrage.lAbbruch = 0;
  SvcCancelBox(AbbruchAnfrage);
  Abbruchanfrage = AbbruchAnfrage.lAbbruch;
  if (Abbruchanfrage == 0) return;
  const long zustand = Fehlerzustand;
  Interaktion.sMeldung = "Q000013";
  FrageZeigen();
  const long antwort = Fehlerzustand;
  Fehlerzustand = zustand;
  if (antwort == 1) {
    OverwriteAt(Listenkopf, 260, MidPadded(Listentexte, 8, 20));
    LaufAbschliessen();
  }
  SvcConfirmBox("M000016", static_cast<long>(appl));
}

void SCORDIMP::SatzZaehlen() {
  ++ZaehlerSaetze;
  ++ZaehlerSaetzeDatei;
  switch (ZielPuffer) {
    case 23: ++Zaehler23; break;
    case 38: ++Zaehler38; break;
    case 47:
      ++Zaehler47;
      if (FieldText(Satzpuffer(47), 47, 1) == FitLeft(SCString(CharAt(RestKopie, 5)), DDl(47, 1))) ++ZaehlerTextpos;
      break;
    default: ++ZaehlerAndere; break;
  }
}

void SCORDIMP::FehlerzeileSchreiben() {
  if (CharAt(Maske, 2) == CharAt(NeinZeichen, 1)) {
    SCString p1 = Interaktion.sPar1, p2 = Interaktion.sPar2;
    MeldungAusgeben();
    Interaktion.sPar1 = p1;
    Interaktion.sPar2 = p2;
  }
  if (Protokollflags & 1) Zeilenart(97);
  Zeilenart(99);
  Fehlerzeile = SCString(250, ' ');
  OverwriteAt(Fehlerzeile, 1, MidPadded(Tagesdatum, 1, 6));
  OverwriteAt(Fehlerzeile, 7, FitLeft(Programmnummer, 3));
  OverwriteAt(Fehlerzeile, 10, RIGHT("0000" + TrimBlanks(STR(static_cast<double>(Befehlsstatus))), 4));
  OverwriteAt(Fehlerzeile, 14, RIGHT("    " + STR(static_cast<double>(VorBefehlsindex)), 4));
  if (VorBefehlsindex >= 1 && VorBefehlsindex <= BefehlAnzahl) {
    const Befehlszeile& b = Befehlstabelle[static_cast<size_t>(VorBefehlsindex)];
    auto zahl = [&](long pos, long wert, long breite) {
      OverwriteAt(Fehlerzeile, pos, RIGHT("    " + STR(static_cast<double>(wert)), breite));
    };
    zahl(18, b.block, 3);
    zahl(21, b.zielPuffer, 4);
    zahl(25, b.zielStart, 4);
    zahl(29, b.zielLaenge, 4);
    OverwriteAt(Fehlerzeile, 33, LEFT(b.zielFormat + "     ", 5));
    zahl(38, b.quellPuffer, 4);
    zahl(42, b.quellStart, 4);
    zahl(46, b.quellLaenge, 4);
    OverwriteAt(Fehlerzeile, 50, Befehlscode == 216 ? Arbeitswert : b.befehlstext);
  } else if (Befehlsstatus == 9999) {
    OverwriteAt(Fehlerzeile, 50, Eingabezeile);
  }
  FehlerlogSchreiben();
  if ((Protokollflags & 2) && Optionsflags != 0) {
    const long k = Optionsflags & 3;
    if (k != 0) {
      const long p = k == 1 ? 1 : (k == 2 ? 10 : 14);
      const long q[] = {1, p, 10, 14};
      const long ab = q[Ausblendoption & 3];
      OverwriteAt(Fehlerzeile, ab, SCString(static_cast<size_t>(std::max(0L, 251 - ab)), ' '));
      OverwriteAt(Fehlerzeile, p, Eingabezeile);
      FehlerlogSchreiben();
    }
    if (Optionsflags & 4) {
      Fehlerzeile = SCString(250, ' ');
      OverwriteAt(Fehlerzeile, 1, Eingabezeile);
      Logdateiname = TrimBlanks(GV_DatEdiFals.Get());
      if (!Logdateiname.IsEmpty()) {
        Interaktion.sMeldung = FitLeft("F" + Programmnummer + "011", 7);
        LogzeileAnhaengen();
      }
    }
  }
}

void SCORDIMP::FehlerlogSchreiben() {
  Logdateiname = TrimBlanks(GV_DatEdiFehl.Get());
  Interaktion.sMeldung = FitLeft("F" + Programmnummer + "011", 7);
  LogzeileAnhaengen();
}

void SCORDIMP::LogzeileAnhaengen() {
  if (CharAt(Maske, 1) == CharAt(JaZeichen, 1)) return;
  frame::LocalBlock blk;
  blk->ErrRegisterErrorHandle();
  try {
    OPEN("A", 2, Logdateiname);
    PRINTFILE(2, TrimBlanksRight(Fehlerzeile));
    CLOSE(2);
  } catch (const rt::BasicError& e) {
    CLOSE(2);
    blk->ErrReleaseErrorHandle();
    LaufzeitFehlernummer = e.number();
    DateifehlerMelden();
  }
  blk->ErrReleaseErrorHandle();
}

SCString SCORDIMP::Meldungstext(const SCString& schluessel, bool& gefunden) {
  SCString satz(96, ' ');
  OverwriteAt(satz, 1, FitLeft(schluessel, 7));
  const SCString suche = LEFT(satz, 7);
  LetzterStatus = static_cast<long>(DbsSelect(static_cast<long>(appl), 2, 0, 1, satz));
  gefunden = LetzterStatus == 0 && LEFT(satz, 7) == suche;
  return satz;
}

void SCORDIMP::DruckeProtokollzeile() {
  const long a = static_cast<long>(appl);
  if (!ListeOffen) {
    Listenstatus = MilClosePrinter(a, 0);
    Listenstatus = MilSetForm(a, 0, Programmname.c_str(), Formularnummer);
    Listenstatus = MilOpenPrinter(a, 0, 1, 1);
    ListeOffen = 1;
  }
  if (Listenzeilenart == 99) {
    Meldungspuffer = SCString(200, ' ');
    OverwriteAt(Meldungspuffer, 1, FitLeft(Interaktion.sMeldung, 7));
    bool gefunden = false;
    SCString satz = Meldungstext(Interaktion.sMeldung, gefunden);
    if (gefunden) OverwriteAt(Meldungspuffer, 8, MID(satz, 8));
    else OverwriteAt(Meldungspuffer, 8, FitLeft(Interaktion.sMeldung, 7));
    long p = INSTR(8, LEFT(Meldungspuffer, 95), "@");
    for (const SCString* feld : {&Interaktion.sPar1, &Interaktion.sPar2}) {
      if (p < 1) break;
      long at = INSTR(*feld, "@");
      long n = at == 0 ? 20 : at - 1;
      SCString neu = LEFT(Meldungspuffer, p - 1) + LEFT(*feld, n) + MID(Meldungspuffer, p + 1);
      Meldungspuffer = FitLeft(neu, 200);
      p = INSTR(p + 1, Meldungspuffer, "@");
    }
  }
  LaufzaehlerInMaske();
  Listenstatus = MilPrint(a, Listenzeilenart, nullptr);
  MilRefreshPreview(a);
}

void SCORDIMP::LaufzaehlerInMaske() {
  SCString t;
  Formatieren(static_cast<double>(Befehlsstatus), "N4   ", t);
  OverwriteAt(Maske, 495, FitRight(t, 5));
  const long zaehler[] = {ZaehlerSaetze, Zaehler23,    Zaehler38,      Zaehler47,             ZaehlerAndere,
                          ZaehlerFehler, ZaehlerZeilen, ZaehlerTextpos, ZaehlerPreisabweichung};
  for (long i = 0; i < 9; ++i) {
    Formatieren(static_cast<double>(zaehler[i]), "N9   ", t);
    OverwriteAt(Maske, 500 + 10 * i, FitRight(t, 10));
  }
}

void SCORDIMP::SchreibeFehlerLog(const SCString& schluessel, const SCString& p1, const SCString& p2) {
  Interaktion.sMeldung = FitLeft(schluessel, 7);
  MeldungsparameterSetzen(Interaktion.sPar1, p1);
  MeldungsparameterSetzen(Interaktion.sPar2, p2);
  Zeilenart(99);
  SCString zeile = TrimBlanks(MidPadded(Tagesdatum, 1, 6) + Programmnummer + SCString(8, ' ') + Meldungspuffer);
  if (OhneUpdate) return;
  try {
    OPEN("A", 2, TrimBlanks(GV_DatEdiFehl.Get()));
    PRINTFILE(2, zeile);
    CLOSE(2);
  } catch (const rt::BasicError& e) {
    CLOSE(2);
    Interaktion.sMeldung = "F448011";
    OverwriteAt(Interaktion.sPar1, 1, WholeNumberText(static_cast<double>(e.number())) + "@");
    Zeilenart(99);
  }
}

void SCORDIMP::SchreibeGenLog(const SCString& text, long nummer) {
  const SCString name = TrimBlanks(GV_DatEdiGen.Get());
  if (name.IsEmpty() || OhneUpdate) return;
  SCString zeile = MidPadded(Tagesdatum, 1, 6) + Programmnummer + Rechtsbuendig(nummer, 4) + "   0" +
                   Rechtsbuendig(Befehlscode, 3) + Rechtsbuendig(ZielPuffer, 3) + text;
  try {
    OPEN("A", 2, name);
    PRINTFILE(2, TrimBlanks(zeile));
    CLOSE(2);
  } catch (const rt::BasicError& e) {
    CLOSE(2);
    Interaktion.sMeldung = FitLeft("F" + Programmnummer + "012", 7);
    OverwriteAt(Interaktion.sPar1, 1, WholeNumberText(static_cast<double>(e.number())) + "@");
    Zeilenart(99);
  }
}

void SCORDIMP::MeldungAnAufrufer() {
  if (HintergrundModus == 0) {
    SvcConfirmBox(Interaktion);
    return;
  }
  GV_STKPST_errorcode = "-3";
  bool gefunden = false;
  SCString satz = Meldungstext(Interaktion.sMeldung, gefunden);
  const SCString schluessel = FitLeft(Interaktion.sMeldung, 7);
  if (!gefunden) {
    GV_STKPST_errortext = GV_STKPST_errortext.Get() + TrimBlanks(schluessel);
    return;
  }
  for (const SCString* feld : {&Interaktion.sPar1, &Interaktion.sPar2, &Interaktion.sPar3}) {
    long stelle = INSTR(satz, "@");
    if (stelle == 0) stelle = INSTR(satz, "%");
    if (stelle == 0) break;
    SCString wert = TrimBlanks(*feld);
    long at = INSTR(wert, "@");
    if (at > 0) wert = TrimBlanks(LEFT(wert, at - 1));
    if (wert.IsEmpty()) wert = " ";
    satz = LEFT(satz, stelle - 1) + wert + MID(satz, stelle + 1);
  }
  GV_STKPST_errortext = GV_STKPST_errortext.Get() + TrimBlanks(MID(satz, 8)) + " (" + schluessel + ")";
}
