// Selection dialog of EDIOUT and the start of a run: the mask "H:AUF488"
// in work buffer 255 (delivery-note range, output switches, transmission
// software and folder, contract code, site range), its field checks and
// events, the batch control file that replaces the typed range by a list of
// delivery-note numbers, and the values a run takes from the mask.
#include <string>

#include "contract/contract.h"
#include "ediout.h"
#include "frame/fields.h"
#include "modutil/messages.h"
#include "runlib/dd.h"
#include "runlib/gui.h"
#include "runlib/mil.h"
#include "runlib/mim.h"
#include "runlib/osi.h"

using namespace frame::fields;

namespace {
constexpr long kVon = 301, kBis = 312;
}  // namespace

SCString SCEDIOUT::Maske(long pos, long len) const { return MidPadded(Arbeitspuffer, pos, len); }

void SCEDIOUT::MaskeSetzen(long pos, long len, const SCString& text) {
  OverwriteAt(Arbeitspuffer, pos, FitLeft(text, len));
}

void SCEDIOUT::MaskeInitialisieren() {
  Arbeitspuffer = SCString(1000, ' ');
  MaskeSetzen(21, 1, "1");
  MaskeSetzen(22, 1, "1");
  MaskeSetzen(23, 50, transferOrdner);
  MaskeSetzen(73, 1, SCString(std::to_string(uebertragungsArt).c_str()));
  const SCString ort = TrimBlanks(GV_standort.Get());
  if (ort.IsEmpty()) {
    MaskeSetzen(77, 2, SCString(2, static_cast<char>(254)));
  } else {
    MaskeSetzen(75, 2, ort);
    MaskeSetzen(77, 2, ort);
  }
}

void SCEDIOUT::Dialog() {
  const long a = static_cast<long>(appl);
  MaskeInitialisieren();
  bool neuerStart = true;
  for (;;) {
    if (neuerStart) {
      GV_mostpp = 1;
      GV_mostfeld = 0;
      dialogStatus = MimBeginDialog(a, 2, 0, 0, MaskenKontrolle.c_str(), &feldNummer, &ereignisCode, &funktionNr,
                                    nullptr, 1, 0);
      neuerStart = false;
    }
    if (dialogStatus == 2) {
      // the mask was confirmed: one run, then the mask again as the run left it
      Lauf();
      if (programmEnde) return;
      neuerStart = true;
      continue;
    }
    if (dialogStatus != 3 || (ereignisCode >= 4 && ereignisCode <= 49)) {
      SvcMimError(a);
      return;
    }
    aktuellesFeld = feldNummer;
    GV_mostfeld = aktuellesFeld;
    if (ereignisCode < 4) {
      FeldBehandeln();
    } else {
      switch (ereignisCode) {
        case 53: folgeModus = 1; feldNummer = 1; break;
        case 54: folgeModus = 1; feldNummer = 101; break;
        case 100:
          MaskeInitialisieren();
          neuerStart = true;
          continue;
        case 103: {
          EASvcF3Function f3;
          f3.appl = a;
          f3.lCodes[0] = 6;
          f3.lCodes[1] = 0;
          SvcCheckF3Function(f3);
          folgeModus = 1;
          feldNummer = 0;
          if (f3.lFunktion == 0) {
            OsiBeep();
            ereignisCode = 0;
          } else if (f3.lFunktion == 6) {
            MilTogglePrintState(a, -1);
          } else {
            ereignisCode = 0;
          }
          break;
        }
        case 104: Nachschlagen(); break;
        case 109: folgeModus = 16; feldNummer = 0; break;
        case 110: return;
        default:
          OsiBeep();
          folgeModus = 1;
          feldNummer = 0;
          break;
      }
    }
    dialogStatus = MimContinueDialog(a, 3, folgeModus, feldNummer, ereignisCode, &feldNummer, &ereignisCode,
                                     &funktionNr);
  }
}

void SCEDIOUT::FeldBehandeln() {
  const long nl = DDl(22, 41, 1);
  // from > to: the box, then the other end of the range follows
  auto bereich = [&](long von, long bis, long len, bool linksFuehrt) {
    if (Maske(von, len).str() <= Maske(bis, len).str()) return false;
    Interaktion.sPar1 = "";
    Interaktion.sPar2 = "";
    Interaktion.sMeldung = linksFuehrt ? "M000012" : "M000013";
    SvcConfirmBox(Interaktion);
    if (linksFuehrt) {
      MaskeSetzen(bis, len, Maske(von, len));
    } else {
      MaskeSetzen(von, len, Maske(bis, len));
    }
    return true;
  };
  folgeModus = 1;
  switch (feldNummer) {
    case 1: bereich(kVon, kBis, nl, true); feldNummer = 1; break;
    case 2: feldNummer = bereich(kVon, kBis, nl, false) ? 101 : 1; break;
    case 3:
    case 4: folgeModus = 5; feldNummer = 1; ereignisCode = 1000; break;
    case 5: bereich(75, 77, 2, true); feldNummer = 1; break;
    case 6: feldNummer = bereich(75, 77, 2, false) ? 101 : 1; break;
    case 73: {
      uebertragungsArt = WholeNumber(Maske(73, 1));
      const std::string key = "Path" + std::to_string(uebertragungsArt);
      transferOrdner = Ini(key.c_str());
      MaskeSetzen(23, 50, "");
      MaskeSetzen(23, 50, transferOrdner);
      dateiLFSCH = "LFSCH.DAT";
      dateiRGDAT = "RGDAT.DTA";
      dateiWABAR = transferOrdner + "\\WABAR.SEQ";
      folgeModus = 5;
      feldNummer = 1;
      ereignisCode = 1000;
      break;
    }
    default:
      if (feldNummer <= 0) {
        feldNummer = 0;
      } else {
        feldNummer = 1;
        ereignisCode = 0;
      }
      break;
  }
}

void SCEDIOUT::Nachschlagen() {
  const long a = static_cast<long>(appl);
  EASvcDBView sicht;
  do {
    sicht = EASvcDBView{};
    sicht.appl = a;
    sicht.lModus = 1;
    sicht.lFeld = aktuellesFeld;
    MimQueryActiveFrame(a, &sicht.lRahmen);
    sicht.tabellen[0].lSatzart = 38;
    sicht.tabellen[1].lSatzart = 47;
    sicht.tabellen[2].lSatzart = 22;
    SvcDBView(sicht);
    GV_mostpp = 1;
    GV_mostfeld = aktuellesFeld;
    GV_mostmdd = "AUF" + programmNr + "  ";
  } while (sicht.lWiederholen == 1);
  folgeModus = 5;
  feldNummer = 0;
  ereignisCode = 1000;
  if (sicht.lGewaehlt == 0) return;
  folgeModus = 37;
  if (aktuellesFeld != 1 && aktuellesFeld != 2) return;
  const long nl = DDl(22, 41, 1);
  SCString nr;
  switch (sicht.lSatzartGewaehlt) {
    case 22: nr = FieldText(sicht.sSatz, 22, 41); break;
    case 38: nr = FieldText(sicht.sSatz, 38, 20); break;
    case 47: nr = FieldText(sicht.sSatz, 47, 36); break;
    default: return;
  }
  MaskeSetzen(aktuellesFeld == 1 ? kVon : kBis, nl, nr);
}

void SCEDIOUT::BatchListeLaden() {
  if (batchStatus == 0 || WholeNumber(Maske(kVon, DDl(22, 41, 1))) != 0 ||
      WholeNumber(Maske(kBis, DDl(22, 41, 1))) != 0)
    return;
  // the list is only read: opened for reading, shared
  const SCString voll = TrimBlanks(batchOrdner) + batchName;
  long kanal = 0;
  const long code = OsiOpen(voll.c_str(), voll.GetLength(), 0, 3, kanal);
  if (code != 0) {
    // a missing list switches batch mode off without a message
    if (code != 2 && code != 3) {
      Interaktion.sPar3 = "Open";
      modutil::meldeDateiFehler(Interaktion, static_cast<unsigned long>(code), voll);
    }
    batchStatus = 0;
    return;
  }
  sperrKanal = kanal;
  long long groesse = 0;
  if (dateiIstLeer(voll, groesse) == "1") {
    batchStatus = 0;
  } else {
    SCString text;
    long gelesen = 0;
    const long rc = OsiRead(sperrKanal, text, static_cast<long>(groesse), gelesen);
    if (rc != 0) {
      Interaktion.sPar3 = "Read";
      modutil::meldeDateiFehler(Interaktion, static_cast<unsigned long>(rc), voll);
      batchStatus = 0;
    } else {
      batchStatus = 2;
      batchListe = text.Left(gelesen);
    }
  }
  if (sperrKanal != 0) sperrKanal = OsiClose(sperrKanal) == 0 ? -1 : sperrKanal;
}

long SCEDIOUT::naechsterBatchEintrag() {
  const long cr = batchListe.Find('\r');
  const long lf = batchListe.Find('\n');
  long ende = -1;
  if (cr >= 0 && lf >= 0) {
    ende = cr > lf ? cr : lf;
  } else {
    ende = cr >= 0 ? cr : lf;
  }
  SCString eintrag;
  if (ende < 0) {
    eintrag = batchListe;
    batchListe = SCString();
  } else {
    eintrag = batchListe.Left(ende + 1);
    batchListe = batchListe.Mid(ende + 1);
  }
  eintrag.Replace("\r", "");
  eintrag.Replace("\n", "");
  return WholeNumber(TrimBlanks(eintrag));
}

bool SCEDIOUT::BatchSchritt() {
  if (batchStatus != 2) return true;
  const long nr = naechsterBatchEintrag();
  if (nr == 0) return false;
  const long nl = DDl(22, 41, 1);
  SCString text(std::to_string(nr).c_str());
  const SCString format = DDf(22, 41, 1);
  if (!TrimBlanks(format).IsEmpty()) text = Formatieren(static_cast<double>(nr), format);
  text = text.Right(nl);
  if (text.GetLength() < nl) text = FitRight(text, nl);
  MaskeSetzen(kVon, nl, text);
  MaskeSetzen(kBis, nl, text);
  return true;
}

void SCEDIOUT::Lauf() {
  const long a = static_cast<long>(appl);
  BatchListeLaden();
  GuiControlSetText(a, "EDIOUT_1_FORMULAR", "");
  druckListeOffen = 0;
  druckListeVertrag = 0;
  archivStatus = 0;
  for (;;) {
    endeGrund = 0;
    const bool mitNummer = BatchSchritt();
    MimRefreshDialog(a, 1, 0, MaskenKontrolle.c_str());
    MaskeSetzen(201, 17, "");
    erstbelegErledigt = 0;
    vertragsTyp = 0;
    rechnungsAusgabe = WholeNumber(Maske(22, 1));
    vertragsTyp = contract::vertragsTypAusKennzeichen(Maske(74, 1), "", 0, 0);
    GV_mostpp = 2;
    GV_mostfeld = 0;
    belegZaehler = 0;
    if (mitNummer) {
      bewegungsSchleife();
    } else {
      endeGrund = 2;
    }
    if (programmEnde) return;
    if (!SchleifenEnde()) return;
    if (batchStatus == 2 && endeGrund != 2) continue;
    if (batchStatus == 2) batchStatus = 1;
    MilClosePrinter(a, 0, nullptr);
    druckListeOffen = 0;
    druckListeVertrag = 0;
    return;
  }
}
