// The main dialog of ORDIMP and the start of a run: answer switches and
// file names of the mask, the file selector, the function-key choice of the
// trace level, the list of interface kinds (import profiles), the search
// for the input files of a run (wildcards) and the protocol list header.
#include "frame/fields.h"
#include "ordimp.h"
#include "runlib/gui.h"
#include "runlib/ini.h"
#include "runlib/mil.h"
#include "runlib/mim.h"
#include "runlib/osi.h"
#include "winlib/winlib.h"

using namespace frame::fields;
using namespace ordimp;

namespace {
constexpr const char* kProfilliste = "ORDIMP_1_F9";
bool HatPlatzhalter(const SCString& s) { return s.Find('*') >= 0 || s.Find('?') >= 0; }
}  // namespace

void SCORDIMP::Dialog(bool aussen) {
  const long a = static_cast<long>(appl);
  if (aussen) {
    Maske[0] = CharAt(JaZeichen, 1);
    Maske[1] = CharAt(JaZeichen, 1);
    Maske[2] = CharAt(NeinZeichen, 1);
  }
  SperrenAufheben();
  CLOSE();
  Protokollstufe = GesicherteProtokollstufe;
  GV_mostpp = 1;
  if (HintergrundModus) {
    MimBeginDialog(a, 1, 0, 0, HilfeId1.c_str(), &Feldnummer, &Tastencode, &Auswahlantwort, nullptr, 1, 32);
    Maske[0] = 'N';
    Maske[1] = 'J';
    LaufStarten();
  }
  Feldnummer = 0;
  Tastencode = 0;
  Dialogstatus = MimBeginDialog(a, 2, 0, 0, HilfeId1.c_str(), &Feldnummer, &Tastencode, &Auswahlantwort, nullptr, 1, 0);
  if (Dialogstatus == 3 && Tastencode == 10) {
    ImportprofileLaden(Profilzeile);
    long rahmen = 0;
    MimQueryActiveFrame(a, &rahmen);
    GuiFrameQueryFrameObject(rahmen);
    ImportprofilUebernehmen(Profilzeile);
    Dialogstatus = MimContinueDialog(a, 3, 12, 0, 1000, &Feldnummer, &Tastencode, &Auswahlantwort);
  }
  for (;;) {
    if (Dialogstatus == 3) {
      EreignisBehandeln();
      Dialogstatus = 3;
      Dialogstatus =
          MimContinueDialog(a, 3, Fortsetzmodus, Feldnummer, Tastencode, &Feldnummer, &Tastencode, &Auswahlantwort);
      continue;
    }
    if (Dialogstatus == 2) {
      MaskeInGlobale();
      LaufStarten();
    }
    SvcMimError(a);
    ProgrammAbbrechen();
  }
}

void SCORDIMP::MaskeInGlobale() {
  // The mask definition keeps the file fields and their global variables
  // equal while the user types; headless, the names typed into the mask are
  // taken over here.
  SCGlbVarSTRING* globale[] = {&GV_DatErkenn, &GV_DatMove, &GV_DatEdi, &GV_DatEdiGen, &GV_DatEdiFehl, &GV_DatEdiFals};
  const long pos[] = {100, 140, 180, 220, 260, 60};
  for (long i = 0; i < 6; ++i) {
    SCString wert = TrimBlanksRight(MidPadded(Maske, pos[i], 40));
    if (TrimBlanksRight(globale[i]->Get()) != wert) *globale[i] = wert;
  }
}

void SCORDIMP::EreignisBehandeln() {
  const long a = static_cast<long>(appl);
  MaskeInGlobale();
  GV_mostfeld = Feldnummer;
  auto weiter = [&](long modus, long feld, long taste) {
    Fortsetzmodus = modus;
    Feldnummer = feld;
    if (taste >= 0) Tastencode = taste;
  };
  const long t = Tastencode;
  if (t >= 0 && t <= 3) {
    FeldPruefen();
    return;
  }
  if (t >= 4 && t <= 49) {
    SvcMimError(a);
    ProgrammAbbrechen();
  }
  switch (t) {
    case 53: weiter(1, 1, -1); return;
    case 54: weiter(1, 101, -1); return;
    case 100: throw DialogNeustart{true};
    case 103: FunktionstastenWahl(); weiter(1, 0, -1); return;
    case 109: OverwriteAt(Maske, 300, SCString(96, ' ')); weiter(16, 0, -1); return;
    case 110: ProgrammBeenden();
    case 141: case 142: case 143: case 144: case 145: {
      struct Wahl { long pos; const SCString* endung; SCGlbVarSTRING* global; };
      const Wahl wahl[] = {{100, &ExtErkenn, &GV_DatErkenn}, {140, &ExtMove, &GV_DatMove},
                           {180, &ExtEdi, &GV_DatEdi}, {220, &ExtLog, &GV_DatEdiGen},
                           {260, &ExtLog, &GV_DatEdiFehl}};
      const Wahl& w = wahl[t - 141];
      SCString name = w.global->Get();
      DateiAuswaehlen(w.pos, *w.endung, name);
      *w.global = name;
      EingabePruefen(TrimBlanks(name));
      weiter(5, 1, 1000);
      return;
    }
    default:
      OsiBeep();
      weiter(1, 0, -1);
      return;
  }
}

void SCORDIMP::FeldPruefen() {
  auto weiter = [&](long modus, long feld) { Fortsetzmodus = modus; Feldnummer = feld; };
  const long feld = Feldnummer;
  if (feld < 1) return weiter(1, 0);
  switch (feld) {
    case 1: return AntwortPruefen(1) ? weiter(1, 1) : weiter(33, 0);
    case 5: return AntwortPruefen(2) ? weiter(1, 1) : weiter(33, 0);
    case 8: return AntwortPruefen(3) ? weiter(1, 1) : weiter(33, 0);
    case 2: EingabePruefen(TrimBlanks(GV_DatErkenn.Get())); break;
    case 3: EingabePruefen(TrimBlanks(GV_DatMove.Get())); break;
    case 4: {
      SCString name = TrimBlanks(GV_DatEdi.Get());
      if (!HatPlatzhalter(name)) EingabePruefen(name);
      break;
    }
    case 6: {
      SCString name = TrimBlanks(GV_DatEdiGen.Get());
      if (!name.IsEmpty()) AnhaengenPruefen(name);
      return weiter(1, 1);
    }
    case 7: AnhaengenPruefen(TrimBlanks(GV_DatEdiFehl.Get())); return weiter(1, 1);
    case 9: ImportprofilUebernehmen(Profilzeile); break;
    default: return weiter(1, 1);
  }
  Fortsetzmodus = 5;
  Feldnummer = 1;
  Tastencode = 1000;
}

bool SCORDIMP::AntwortPruefen(long pos) {
  char c = CharAt(Maske, pos);
  if (c != CharAt(NeinZeichen, 1) && c != CharAt(JaZeichen, 1)) {
    Interaktion.sMeldung = "F000046";
    MeldungAusgeben();
    return false;
  }
  if (pos == 1 && c == CharAt(NeinZeichen, 1) && GV_print.Get() == 0)
    MilTogglePrintState(static_cast<long>(appl), -1);
  return true;
}

bool SCORDIMP::EingabePruefen(const SCString& name) {
  bool ok = true;
  try {
    OPEN("I", 1, name);
    CLOSE(1);
  } catch (const rt::BasicError&) {
    ok = false;
    Interaktion.sMeldung = FitLeft("F" + Programmnummer + "001", 7);
    MeldungAusgeben();
    LaufzeitFehlernummer = 0;
  }
  if (Fehlerzustand == -1) ProgrammAbbrechen();
  return ok;
}

void SCORDIMP::AnhaengenPruefen(const SCString& name) {
  try {
    OPEN("A", 1, name);
    CLOSE(1);
  } catch (const rt::BasicError& e) {
    Interaktion.sMeldung = FitLeft("F" + Programmnummer + "010", 7);
    OverwriteAt(Interaktion.sPar1, 1, FitLeft(WholeNumberText(static_cast<double>(e.number())) + "@", 8));
    MeldungAusgeben();
    LaufzeitFehlernummer = 0;
  }
  if (Fehlerzustand == -1) ProgrammAbbrechen();
}

void SCORDIMP::FunktionstastenWahl() {
  F3Anfrage.lModus = 2;
  const long codes[] = {6, 17, 18, 19, 20, 21, 0};
  for (long i = 0; i < 7; ++i) F3Anfrage.lCodes[i] = codes[i];
  Schalterzeile[1] = ' ';
  SvcCheckF3Function(F3Anfrage);
  Auswahlantwort = F3Anfrage.lFunktion;
  if (Auswahlantwort >= 17 && Auswahlantwort <= 22) Protokollstufe = Auswahlantwort - 16;
  else if (Auswahlantwort != 0) MilTogglePrintState(static_cast<long>(appl), -1);
  else OsiBeep();
}

void SCORDIMP::LaufStarten() {
  const long a = static_cast<long>(appl);
  Platzhaltersuche = 0;
  ListeOffen = 0;
  ZaehlerDateien = ZaehlerZeilen = ZaehlerSaetze = Zaehler23 = Zaehler38 = Zaehler47 = ZaehlerTextpos = 0;
  ZaehlerAndere = ZaehlerSaetzeDatei = ZaehlerFehler = ZaehlerPreisabweichung = 0;
  Sammelzeilen = 0;
  Sammeltabelle.delete_all_rows();
  char b11 = CharAt(GV_bukennz.Get(), 11);
  Satzkennung = SCString(b11 == ' ' ? 'K' : b11);
  KopfDatei = rtype::AUFTRAGSKOPF;
  Eigensatz[248] = ' ';
  OverwriteAt(Eigensatz, 266, "     ");
  if (HintergrundModus && Buchungscode != SCString("893")) {
    // Posting codes 894-897: the job of the SQL interfaces, then the end.
    SQLSchnittstelleAusfuehren();
    LaufAbschliessen();
  }
  bool erste = true;
  for (;;) {
    ZaehlerSaetzeDatei = 0;
    GesicherteProtokollstufe = Protokollstufe;
    for (long i = 1; i <= 30; ++i) Zahlvariablen(i) = 0;
    std::fill(std::begin(EingefuegtJeSatzart), std::end(EingefuegtJeSatzart), 0L);
    std::fill(std::begin(GeaendertJeSatzart), std::end(GeaendertJeSatzart), 0L);
    Eingabezeile.Empty();
    VorigeZeile.Empty();
    BaueListenkopf();
    OhneUpdate = CharAt(Maske, 1) == CharAt(JaZeichen, 1) ? 1 : 0;
    Laufbeginn = LaufzeitSekunden();
    LadeErkennung();
    LadeMove();
    SvcSetFrameTitle(("U" + Programmnummer + "003").c_str(), a);
    BlockVon = 1;
    BlockBis = 999;
    VorStatus = VorDbStatus = VorBefehlscode = 0;
    Verarbeitungsbeginn = LaufzeitSekunden();
    Ladezeit = Verarbeitungsbeginn - Laufbeginn;
    Interaktion.sMeldung = FitLeft("F" + Programmnummer + "017", 7);
    EingabedateiFinden(erste);
    erste = false;
    ++ZaehlerDateien;
    if (!HintergrundModus) {
      Interaktion.sMeldung = FitLeft("H" + Programmnummer + "100", 7);
      MeldungsparameterSetzen(Interaktion.sPar1, Eingabedatei);
      MeldungsparameterSetzen(Interaktion.sPar2, WholeNumberText(static_cast<double>(ZaehlerDateien)));
      SvcShowHint(Interaktion);
      // the hint used the message key; a failing open reports F448017
      Interaktion.sMeldung = FitLeft("F" + Programmnummer + "017", 7);
    }
    EingabedateiVerarbeiten();
    if (!Platzhaltersuche) LaufAbschliessen();
  }
}

bool SCORDIMP::EingabedateiFinden(bool ersterVersuch) {
  (void)ersterVersuch;
  SCString muster = TrimBlanks(GV_DatEdi.Get());
  if (Platzhaltersuche || HatPlatzhalter(muster)) {
    SCString puffer = muster;
    puffer.str().resize(260, '\0');
    if (Platzhaltersuche) {
      if (OsiFindNextFile(puffer, 260) != 0) {
        Platzhaltersuche = 0;
        LaufAbschliessen();
      }
    } else {
      long antwort = OsiFindFirstFile(puffer, 260);
      LaufzeitFehlernummer = antwort;
      if (antwort != 0) DateifehlerMelden();
      Platzhaltersuche = 1;
    }
    SCString name(puffer.c_str());
    long schnitt = std::max(muster.ReverseFind('\\'), muster.ReverseFind('/'));
    if (schnitt >= 0) name = LEFT(muster, schnitt + 1) + name;
    Eingabedatei = TrimBlanks(name);
    return true;
  }
  Eingabedatei = muster;
  return true;
}

void SCORDIMP::BaueListenkopf() {
  const long a = static_cast<long>(appl);
  OverwriteAt(Listenkopf, 1, SCString(319, ' '));
  OverwriteAt(Listenkopf, 86, "Woche:");
  OverwriteAt(Listenkopf, 101, "Datum:");
  OverwriteAt(Listenkopf, 121, "Blatt:");
  OverwriteAt(Listenkopf, 184, "Datum:");
  OverwriteAt(Listenkopf, 200, "Uhr:");
  OverwriteAt(Listenkopf, 210, SCString("Anzahl S\x84tze:"));
  long laenge = SvcQueryRecordLen(46);
  SCString satz(static_cast<size_t>(std::max(0L, laenge)), ' ');
  if (laenge > 0) {
    OverwriteAt(satz, DDp(46, 1), "MIL");
    OverwriteAt(satz, DDp(46, 10) + 3, "1");
    long p11 = DDp(46, 11);
    if (DbsSelect(a, 46, 0, 1, satz) == 0) {
      OverwriteAt(Listenkopf, 1, MidPadded(satz, p11, 80));
      if (DbsFetchNext(a, 46, 0, 1, satz) == 0 && MidPadded(satz, DDp(46, 1), 3) == SCString("MIL")) {
        OverwriteAt(Listenkopf, 81, MidPadded(satz, p11, 80));
        if (DbsFetchNext(a, 46, 0, 1, satz) == 0 && MidPadded(satz, DDp(46, 1), 3) == SCString("MIL"))
          OverwriteAt(Listenkopf, 161, MidPadded(satz, p11, 79));
      }
    }
  }
  SCString titel;
  SvcQueryFrameTitle(titel, a, nullptr, 1);
  SCString woche = GV_woche.Get(), datum = GV_datum.Get();
  SCString datumText = MidPadded(datum, 5, 2) + "." + MidPadded(datum, 3, 2) + "." + MidPadded(datum, 1, 2);
  OverwriteAt(Listenkopf, 1, FitLeft(ProgrammnameBindestrich, 7));
  OverwriteAt(Listenkopf, 9, FitLeft(GV_vers.Get(), 4));
  OverwriteAt(Listenkopf, 18, FitLeft(titel, 68));
  OverwriteAt(Listenkopf, 93, MidPadded(woche, 3, 2) + "." + MidPadded(woche, 1, 2));
  OverwriteAt(Listenkopf, 108, datumText);
  OverwriteAt(Listenkopf, 137, FitLeft(GV_firma.Get() + "/", 31));
  OverwriteAt(Listenkopf, 168, FitLeft(GV_loginname.Get(), 15));
  OverwriteAt(Listenkopf, 191, datumText);
  OverwriteAt(Listenkopf, 204, LEFT(TIME(), 5));
}

long SCORDIMP::DateiAuswaehlen(long maskenpos, const SCString& endungen, SCString& name) {
  const long a = static_cast<long>(appl);
  long rahmen = 0;
  MimQueryActiveFrame(a, &rahmen);
  GwCore* objekt = GuiFrameQueryFrameObject(rahmen);
  SCString pfad = TrimBlanks(name);
  SCString laufwerk, ordner, datei, endung;
  GwSplitpath(pfad.c_str(), laufwerk, ordner, datei, endung);
  SCString muster = endungen;
  muster.Replace(";", ";*.");
  muster = "*." + muster;
  if (GwFileSelector(pfad, objekt, ordner.c_str(), muster.c_str(), 0) != 0) {
    pfad.IsoToAsc();
    name = pfad;
    OverwriteAt(Maske, maskenpos, FitLeft(pfad, 40));
  }
  return 0;
}

void SCORDIMP::ImportprofileLaden(long& zeile) {
  if (zeile >= 0) return;
  const long a = static_cast<long>(appl);
  SCString name0;
  GuiScrollQueryItem(a, kProfilliste, name0, 0);
  if (TrimBlanks(name0).IsEmpty()) name0 = "EDI";
  GuiScrollDeleteAllItems(a, kProfilliste);
  GuiScrollAddItem(a, kProfilliste, name0.c_str(), -1);
  OverwriteAt(Eigensatz, 127, FitLeft(name0, 20));
  GuiScrollSelectItem(a, kProfilliste, 0);
  if (Profiltabelle.set_column_count(11) < 0) return;
  Profiltabelle.delete_all_rows();
  auto neueZeile = [&](const SCString& name, const SCString& nummer) -> long {
    long r = Profiltabelle.insert_row(-1);
    if (r < 0) return r;
    GridRt& z = Profiltabelle.row(r);
    z.set_data(0, name);
    z.set_data(1, nummer);
    const SCString werte[] = {GV_DatErkenn.Get(), GV_DatMove.Get(), GV_DatEdi.Get(),
                              GV_DatEdiGen.Get(), GV_DatEdiFehl.Get(), GV_DatEdiFals.Get()};
    for (long c = 0; c < 6; ++c) z.set_data(2 + c, werte[c]);
    return r;
  };
  if (neueZeile(name0, "0") < 0) return;
  SCString schluessel, wert;
  for (long n = 1; IniQueryEntry("ORDIMP", n, schluessel, wert) == 0; ++n) {
    if (schluessel.GetLength() < 4 || UCASE(LEFT(schluessel, 3)) != SCString("TYP") || wert.IsEmpty()) continue;
    SCString nummer = MID(schluessel, 4);
    if (nummer == SCString("0")) {
      GuiScrollSetItem(a, kProfilliste, wert.c_str(), 0);
      Profiltabelle.row(0).set_data(0, wert);
      OverwriteAt(Eigensatz, 127, FitLeft(wert, 20));
      continue;
    }
    GuiScrollAddItem(a, kProfilliste, wert.c_str(), -1);
    if (neueZeile(wert, nummer) < 0) return;
  }
  for (long r = 0; r < Profiltabelle.row_count(); ++r) {
    GridRt& z = Profiltabelle.row(r);
    SCString nummer = z.get_data(1);
    if (nummer == SCString("0")) continue;
    SCString abschnitt = "ORDIMP-" + nummer;
    const char* keys[] = {"ErkDaten", "SteDaten", "UebDaten", "GenDaten", "FehDaten"};
    for (long k = 0; k < 5; ++k)
      if (IniQueryValue(abschnitt.c_str(), keys[k], wert) == 0 && !wert.IsEmpty()) z.set_data(2 + k, wert);
    SCString xsl;
    if (IniQueryValue(abschnitt.c_str(), "XSLDatei", xsl) == 0 && !TrimBlanks(xsl).IsEmpty())
      z.set_data(8, TrimBlanks(xsl));
    if (IniQueryValue(abschnitt.c_str(), "TempINFDatei", wert) != 0) wert.Empty();
    wert = TrimBlanks(wert);
    if (wert.IsEmpty()) {
      SCString x = TrimBlanks(xsl);
      long schnitt = x.ReverseFind('\\');
      wert = (schnitt >= 0 ? LEFT(x, schnitt + 1) : SCString()) + "XMLtmp.INF";
    }
    z.set_data(9, wert);
    if (IniQueryValue(abschnitt.c_str(), "CSVart", wert) == 0) {
      wert = TrimBlanks(wert);
      if (wert >= SCString("1") && wert <= SCString("8")) z.set_data(10, wert);
    }
  }
}

void SCORDIMP::ImportprofilUebernehmen(long& zeile) {
  const long a = static_cast<long>(appl);
  long gewaehlt = GuiScrollQueryFirstSelectedItem(a, kProfilliste);
  if (gewaehlt == zeile || gewaehlt < 0 || gewaehlt >= Profiltabelle.row_count()) return;
  GridRt& z = Profiltabelle.row(gewaehlt);
  Profilname = z.get_data(0);
  Schnittstellenart = z.get_data(1);
  SCGlbVarSTRING* globale[] = {&GV_DatErkenn, &GV_DatMove, &GV_DatEdi, &GV_DatEdiGen, &GV_DatEdiFehl, &GV_DatEdiFals};
  const long pos[] = {100, 140, 180, 220, 260, 60};
  for (long c = 0; c < 6; ++c) {
    SCString wert = FitLeft(z.get_data(2 + c), 40);
    OverwriteAt(Maske, pos[c], wert);
    *globale[c] = wert;
  }
  zeile = gewaehlt;
  if (!z.get_data(8).IsEmpty()) XslSchalter = 1;
  else if (z.get_data(10) == SCString("1")) CsvSchalter = 1;
}

double SCORDIMP::LaufzeitSekunden() { return static_cast<double>(OsiGetTickCount()) / 1000.0; }
