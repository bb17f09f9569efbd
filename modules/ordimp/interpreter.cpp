// The command interpreter: the input loop over the lines of one input file,
// the block run over the command table, the dispatch of one command line on
// its command code, the common end of every command and the description of
// a command line for the protocol list; the debug pause box.
#include "frame/fields.h"
#include "ordimp.h"
#include "runlib/gui.h"

using namespace frame::fields;
using namespace ordimp;

bool SCORDIMP::Formatieren(double wert, const SCString& format, SCString& ergebnis) {
  FormatAnfrage.dWert = wert;
  FormatAnfrage.sFormat = format;
  FormatAnfrage.lModus = 1;
  SvcFormatValue(FormatAnfrage);
  ergebnis = FormatAnfrage.sErgebnis;
  return FormatAnfrage.lFehler == 0;
}

void SCORDIMP::ZielSchreiben(const SCString& wert) { SchreibPufferfeld(ZielPuffer, ZielStart, ZielLaenge, wert); }

void SCORDIMP::Eingabeschleife() {
  for (;;) {
    if (EOFILE(1)) break;
    if (Abbruchmodus == 3) AbbruchPruefen();
    try {
      LINE_INPUT(1, Eingabezeile);
    } catch (const rt::BasicError& e) {
      LaufzeitFehlernummer = e.number();
      Interaktion.sMeldung = FitLeft("F" + Programmnummer + "015", 7);
      DateifehlerMelden();
    }
    Ausgabezeile = Eingabezeile;
    if (TrimBlanksRight(Eingabezeile).IsEmpty()) continue;
    ++ZaehlerZeilen;
    Listenzeile = SCString(static_cast<size_t>(LEN(Listenzeile)), ' ');
    OverwriteAt(Listenzeile, 1, Eingabezeile);
    if (Protokollstufe >= 2) {
      Befehlsstatus = 0;
      Zeilenart(97);
    }
    AktBlock = 0;
    Wiederaufnahme = 0;
    BloeckeDerZeile = 0;
    while (AktBlock >= 0) {
      if (Abbruchmodus == 2) AbbruchPruefen();
      AktBlock = ErkenneBlock(Wiederaufnahme);
      if (AktBlock >= BlockVon && AktBlock <= BlockBis) {
        StillUeberspringen = 0;
        BlockVon = 1;
        BlockBis = 999;
        ++BloeckeDerZeile;
        if (Protokollstufe == 1) {
          Befehlsstatus = 0;
          Zeilenart(97);
        }
        FuehreBlockAus();
      } else if (AktBlock == -1) {
        break;
      } else {
        if (!(Traceflags & 2)) {
          Befehlsstatus = 9999;
          Interaktion.sMeldung = FitLeft("F" + Programmnummer + "022", 7);
          // The error concerns the input line, not a command line.
          VorBefehlsindex = 0;
          if (!StillUeberspringen) FehlerzeileSchreiben();
        }
        ++BloeckeDerZeile;
        break;
      }
    }
    if (BloeckeDerZeile == 0) {
      Befehlsstatus = 9999;
      Interaktion.sMeldung = FitLeft("F" + Programmnummer + "021", 7);
      // The error line names no command: the previous command index still
      // points into an earlier block run.
      VorBefehlsindex = 0;
      FehlerzeileSchreiben();
    } else {
      VorigeZeile = Eingabezeile;
    }
    if (!OhneUpdate && !FehlerdateiModus) PRINTFILE(3, Ausgabezeile);
  }
}

void SCORDIMP::FuehreBlockAus() {
  if (Eingabezeile.IsEmpty() || AktBlock < 1) return;
  Befehlsindex = 0;
  VorBefehlsindex = 0;
  bool lief = false;
  for (long i = 1; i <= BefehlAnzahl; ++i) {
    if (Abbruchmodus == 0 || (Abbruchmodus == 1 && i % Abbruchintervall == 1)) AbbruchPruefen();
    if (Befehlstabelle[static_cast<size_t>(i)].block != AktBlock) continue;
    Zeilenindex = i;
    ZielfeldPruefen();
    if (Ueberspringen) continue;
    Arbeitsfeld = SCString(2048, ' ');
    Befehlsindex = i;
    FuehreBefehlAus();
    i = Befehlsindex;
    lief = true;
    if (VorBefehlsindex >= 0 && VorBefehlsindex <= BefehlAnzahl &&
        Befehlstabelle[static_cast<size_t>(VorBefehlsindex)].block != AktBlock)
      lief = false;
  }
  if (!lief && AktBlock >= 0) {
    Befehlsstatus = 9998;
    Interaktion.sMeldung = FitLeft("F" + Programmnummer + "016", 7);
    OverwriteAt(Interaktion.sPar1, 1, FitLeft(WholeNumberText(static_cast<double>(AktBlock)) + "@", 8));
    FehlerzeileSchreiben();
  }
  if (Protokollstufe >= 6) PauseBoxZeigen("Pause nach Zeile");
}

void SCORDIMP::FuehreBefehlAus() {
  const Befehlszeile& b = Befehlstabelle[static_cast<size_t>(Befehlsindex)];
  ZielPuffer = b.zielPuffer;
  ZielStart = b.zielStart;
  ZielLaenge = b.zielLaenge;
  ZielFormat = b.zielFormat;
  QuellPuffer = b.quellPuffer;
  QuellStart = b.quellStart;
  QuellLaenge = b.quellLaenge;
  Befehlstext = b.befehlstext.IsEmpty() ? SCString("000") : b.befehlstext;
  Befehlsstatus = 0;
  DbStatusBehalten = -1;
  BefehlszeileBeschreiben();
  if (Protokollstufe >= 3) Zeilenart(98);
  Befehlscode = INTEGER(VAL(LEFT(Befehlstext, 4)));
  if (Protokollstufe >= 5 && Befehlscode != 901) {
    auto spur = [&](long puffer, long start, long laenge) {
      LiesPufferfeld(puffer, start, laenge, Arbeitsfeld);
      Spurzeile = SCString(static_cast<size_t>(LEN(Spurzeile)), ' ');
      Spurzeile[0] = '<';
      OverwriteAt(Spurzeile, 2, LEFT(Arbeitsfeld, laenge) + Spurendemarke);
      Zeilenart(96);
    };
    spur(ZielPuffer, ZielStart, ZielLaenge);
    spur(QuellPuffer, QuellStart, QuellLaenge);
  }
  Parameter.Empty();
  if (LEN(Befehlstext) >= 5) {
    Parameter = MID(Befehlstext, 5);
    long stern = INSTR(Parameter, "*");
    if (stern > 1) Parameter = LEFT(Parameter, stern - 1);
    Parameter = TrimBlanksRight(Parameter);
  }
  ParameterGegeben = Parameter.IsEmpty() ? 0 : 1;
  Parameterwert = INTEGER(VAL(Parameter));
  const long c = Befehlscode;
  if ((c >= 0 && c <= 4) || (c >= 6 && c <= 9)) BefehlFeld();
  else if (c >= 10 && c <= 16) BefehlRechnen();
  else if (c >= 20 && c <= 37) BefehlVergleich();
  else if (c >= 40 && c <= 42) BefehlSprung();
  else if (c >= 70 && c <= 75) BefehlProtokoll();
  else if (c == 80 || c == 81) BefehlStatussprung();
  else if (c >= 82 && c <= 89) BefehlFehler();
  else if ((c >= 90 && c <= 99) || c == 200) BefehlAuftragsdaten();
  else if ((c >= 100 && c <= 105) || c == 109) BefehlSatz();
  else if ((c >= 201 && c <= 205) || (c >= 218 && c <= 229)) BefehlAuftrag();
  else if ((c >= 206 && c <= 212) || (c >= 214 && c <= 217)) BefehlAuftrag2();
  else if (c == 213 || (c >= 250 && c <= 282)) BefehlLieferplan();
  else if (c >= 900 && c <= 999) BefehlSteuerung();
  else Befehlsstatus = -1;  // no command with this code
  BefehlAbschliessen();
}

void SCORDIMP::BefehlAbschliessen() {
  if (Protokollstufe >= 4) {
    LiesPufferfeld(ZielPuffer, ZielStart, ZielLaenge, Arbeitsfeld);
    Spurzeile = SCString(static_cast<size_t>(LEN(Spurzeile)), ' ');
    Spurzeile[0] = '>';
    OverwriteAt(Spurzeile, 2, LEFT(Arbeitsfeld, ZielLaenge) + Spurendemarke);
    Zeilenart(96);
  }
  if (Protokollstufe >= 7) PauseBoxZeigen("Pause nach Befehl");
  if (DbStatusBehalten != -1) LetzterStatus = DbStatusBehalten;
  if (Befehlscode < 80 || Befehlscode > 89) {
    VorStatus = Befehlsstatus;
    VorDbStatus = LetzterStatus;
    if (Befehlsindex >= 1 && Befehlsindex <= 999) VorBefehlsindex = Befehlsindex;
  }
  VorBefehlscode = Befehlscode;
}

void SCORDIMP::BefehlszeileBeschreiben() {
  const Befehlszeile& b = Befehlstabelle[static_cast<size_t>(
      Befehlsindex >= 0 && Befehlsindex <= BefehlAnzahl ? Befehlsindex : 0)];
  // Numbers as the value format "N3" shows them, the rightmost 4 characters.
  auto zahl = [&](long pos, long wert) {
    SCString t;
    Formatieren(static_cast<double>(wert), "N3   ", t);
    OverwriteAt(Maske, pos, FitRight(t, 4));
  };
  zahl(396, Befehlsindex);
  zahl(400, b.block);
  zahl(404, b.zielPuffer);
  zahl(408, b.zielStart);
  zahl(412, b.zielLaenge);
  OverwriteAt(Maske, 416, LEFT(b.zielFormat + "     ", 5));
  zahl(421, b.quellPuffer);
  zahl(425, b.quellStart);
  zahl(429, b.quellLaenge);
  OverwriteAt(Maske, 433, FitLeft(b.befehlstext, 60));
}

void SCORDIMP::PauseBoxZeigen(const SCString& text) {
  const long a = static_cast<long>(appl);
  struct Knopf {
    long id;
    const char* text;
  } knoepfe[1] = {{100, "Debug"}};
  SvcDestroyCancelBox(a);
  GwCore* box = nullptr;
  GuiMsgBox(text.c_str(), 6, "Unmodale Message Box", 1, knoepfe, a, "", &box, 0);
  // Headless, nobody keeps the box open: it is closed at once, which lets
  // the run go on as after the user closed it.
  SvcDestroyCancelBox(a);
}
