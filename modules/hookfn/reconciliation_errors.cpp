// The findings of an order reconciliation: the error recorder (correction in
// memory, write-back, numbered entry of the error list), the write-back of
// position and disposition records and the value comparisons that decide
// several of the error numbers.
#include <cstdio>

#include "reconciliation_run.h"
#include "runlib/b2c.h"
#include "runlib/dbs.h"
#include "runlib/dd.h"
#include "runlib/msg.h"

namespace hookfn::recon {

namespace {

// Built-in texts of the error numbers 1..43 (the catalogue keys "TD040nn"
// may replace them).
const char* const kFehlertexte[44] = {
    "",
    "F1: Unzulaessiger Zeilentyp",
    "F2: Auftragsart Kopf/Position unterschiedlich",
    "F3: Disposition fehlt (Datei DISP-BEW)",
    "F4: Status fuer Abrufauftrag nicht '08'",
    "F5: Status fuer Gutschrift nicht '01'",
    "F6: Status fuer SET nicht '02'",
    "F7: Verarbeitungszustand Disposition weicht ab",
    "F8: G-Zeile: Zahl zu gross, Dispofeld",
    "F9: Menge in G-Zeile fehlerhaft, Dispofeld",
    "F10: Status Disposition weicht von Auftragsposition ab",
    "F11: K-Zeile ohne G-Zeile verboten",
    "F12: S-Zeile ohne K-Zeile verboten",
    "F13: G-Zeile nur in Abrufauftrag zulaessig",
    "F14: Z-Zeile ohne K-Zeile verboten",
    "F15: A-Zeile nur bei Rechnungsart Abschlag",
    "F16: K-Zeile als Folgezeile verboten",
    "F17: S-Zeile ohne K-Zeile verboten",
    "F18: G-Zeile als Folgezeile verboten",
    "F19: Z-Zeile ohne K-Zeile verboten",
    "F20: A-Zeile als Folgezeile verboten",
    "F21: F-Zeile als Folgezeile verboten",
    "F22: Kennung Feld 46/57 im SET fehlerhaft",
    "F23: Kennung Feld 46/57 fuer SET fehlerhaft",
    "F24: Auftragswert: Zahl zu gross, Feld",
    "F25: Auftragswert im Kopf fehlerhaft, Feld",
    "F26: Rohertrag: Zahl zu gross, Feld",
    "F27: Rohertrag im Kopf fehlerhaft, Feld",
    "F28: Status Kopf war fehlerhaft",
    "F29: SET fehlerhaft, Kennung Feld",
    "F30: Auftragswert im SET fehlerhaft, Feld",
    "F31: Zahl zu gross im SET, Feld",
    "F32: Zahl zu gross fuer Positionswert, Feld",
    "F33: Positionswert fehlerhaft, Feld",
    "F34: Auftragsgewicht: Zahl zu gross, Feld",
    "F35: Auftragsgewicht im Kopf fehlerhaft, Feld",
    "F36: Zahl zu gross fuer Positionswert, Dispofeld",
    "F37: Positionswert fehlerhaft, Dispofeld",
    "F38: Lager Disposition weicht von Auftragsposition ab",
    "F39: Konsilager im Kopf nicht angegeben",
    "F40: Konsilager im Kopf, aber kein Kommissionsauftrag",
    "F41: Konsilager in Position nicht angegeben",
    "F42: Konsilager in Position, aber kein Kommissionsauftrag",
    "F42: Projekt Disposition weicht von Auftragsposition ab",
};

constexpr size_t kSpalte = 20;  // width of the found and expected columns
constexpr size_t kText = 89;    // width of the error text

// A value column: the text left-aligned, at most 20 characters.
std::string spalte(const std::string& s) {
  std::string t = s.substr(0, kSpalte);
  t.resize(kSpalte, ' ');
  return t;
}

// The error value as the expected column shows it: a blank, then the number.
std::string wertSpalte(double v) {
  char buf[64];
  std::snprintf(buf, sizeof buf, "%.6f", v);
  std::string t = buf;
  if (t.find('.') != std::string::npos) {
    t.erase(t.find_last_not_of('0') + 1);
    if (!t.empty() && t.back() == '.') t.pop_back();
  }
  if (t == "-0") t = "0";
  return spalte(" " + t);
}

}  // namespace

std::string Run::FehlerText(long nr) {
  std::string text;
  if (modus_ == 2 || modus_ == 3) {
    char key[8];
    std::snprintf(key, sizeof key, "TD040%02ld", nr);
    // The company's message records (record type 2), filled from the
    // catalogue files when the company's catalogue is still empty.
    SCString t;
    if (SvcGetMeldung(appl_, SCString(key), t) == 0) {
      text = t.str().substr(0, kText);
      text.resize(kText, ' ');
    }
  }
  if (text.empty()) text = nr >= 1 && nr <= 43 ? kFehlertexte[nr] : "";
  return text;
}

void Run::AbgleichFehlerBehandeln(long nr, long& fehlerFeld, double fehlerWert, const std::string& erwartetText) {
  const long n = fehlerFeld;
  // The line the entry shows.
  SCString eintragSatz = zeile_;
  if (nr == 8 || nr == 9 || (nr >= 29 && nr <= 31)) eintragSatz = kopfZeile_;
  if ((nr >= 24 && nr <= 28) || nr == 34 || nr == 35 || nr == 39 || nr == 40) eintragSatz = BlankRecord(kLine);

  std::string gefunden(kSpalte, ' '), erwartet(kSpalte, ' ');
  std::string text = FehlerText(nr);

  // Corrections of the current line / disposition, kept in the head copies
  // while the line is the group's head line.
  bool kopfzeile = folgeKz_ == 0;
  auto posSetzen = [&](long feld, const std::string& t) {
    SetFld(zeile_, kLine, feld, t);
    if (kopfzeile) SetFld(kopfZeile_, kLine, feld, t);
  };
  auto dispoSetzen = [&](long feld, const std::string& t) {
    SetFld(dispo_, kDispo, feld, t);
    if (kopfzeile) SetFld(kopfDispo_, kDispo, feld, t);
  };
  enum { kNichts, kPosition, kDisposition } schreiben = kNichts;

  switch (nr) {
    case 1:
      gefunden = spalte(Fld(zeile_, kLine, 1));
      break;
    case 2: {
      std::string art = Fld(kopf_, kHead, 6);
      gefunden = spalte(Fld(zeile_, kLine, 8));
      erwartet = spalte(art);
      SetFldStart(zeile_, kLine, 8, art);
      if (kopfzeile) SetFldStart(kopfZeile_, kLine, 8, art);
      schreiben = kPosition;
      break;
    }
    case 4:
    case 5:
    case 6: {
      const char* soll = nr == 4 ? "08" : (nr == 5 ? "01" : "02");
      gefunden = spalte(Fld(dispo_, kDispo, 2));
      erwartet = spalte(soll);
      dispoSetzen(2, soll);
      schreiben = kDisposition;
      break;
    }
    case 7: {
      std::string soll = Fld(zeile_, kLine, 3);
      gefunden = spalte(Fld(dispo_, kDispo, 2));
      erwartet = spalte(soll);
      dispoSetzen(2, soll);
      schreiben = kDisposition;
      break;
    }
    case 8:
    case 9:
      gefunden = spalte(Fld(kopfDispo_, kDispo, n));
      erwartet = wertSpalte(fehlerWert);
      break;
    case 10: {
      std::string soll = Fld(zeile_, kLine, 2);
      gefunden = spalte(Fld(dispo_, kDispo, 1));
      erwartet = spalte(soll);
      dispoSetzen(1, soll);
      schreiben = kDisposition;
      break;
    }
    case 22: {
      std::string k46 = Fld(setKomponente_, kLine, 46), k57 = Fld(setKomponente_, kLine, 57);
      gefunden = spalte(std::string(1, Ch1(zeile_, kLine, 46)) + Ch1(zeile_, kLine, 57));
      erwartet = spalte(std::string(1, CharAt(k46, 1)) + CharAt(k57, 1));
      posSetzen(46, k46);
      posSetzen(57, k57);
      schreiben = kPosition;
      break;
    }
    case 23:
      gefunden = spalte(std::string("F46= ") + Ch1(zeile_, kLine, 46) + ", F57= " + Ch1(zeile_, kLine, 57));
      erwartet = spalte("F46= 2, F57= 1");
      posSetzen(46, "2");
      posSetzen(57, "1");
      schreiben = kPosition;
      break;
    case 24:
    case 25:
    case 26:
    case 27:
    case 34:
    case 35:
      gefunden = spalte(Fld(kopf_, kHead, n));
      erwartet = wertSpalte(fehlerWert);
      break;
    case 28:
      gefunden = spalte(statusVorher_);
      erwartet = spalte(kopf_.str().substr(static_cast<size_t>(DDp(kHead, 2) - 1), 5));
      break;
    case 29: {
      std::string soll = Fld(kopfZeile_, kLine, n);
      gefunden = spalte(Fld(zeile_, kLine, n).substr(0, 1));
      erwartet = spalte(soll);
      SetFld(zeile_, kLine, n, soll);
      schreiben = kPosition;
      break;
    }
    case 30:
    case 31:
      // Field 36 of a set head is the price of its disposition.
      gefunden = spalte(n == 36 ? Fld(kopfDispo_, kDispo, n) : Fld(kopfZeile_, kLine, n));
      erwartet = wertSpalte(fehlerWert);
      break;
    case 32:
      gefunden = spalte(Fld(zeile_, kLine, n));
      erwartet = wertSpalte(fehlerWert);
      break;
    case 33:
      gefunden = spalte(Fld(zeile_, kLine, n));
      erwartet = wertSpalte(fehlerWert);
      SetFldRight(zeile_, kLine, n, erwartetText);
      if (kopfzeile) SetFldRight(kopfZeile_, kLine, n, erwartetText);
      if (zurueckgestellt_ == 0) schreiben = kPosition;
      break;
    case 36:
      gefunden = spalte(Fld(dispo_, kDispo, n));
      erwartet = wertSpalte(fehlerWert);
      break;
    case 37:
      gefunden = spalte(Fld(dispo_, kDispo, n));
      erwartet = wertSpalte(fehlerWert);
      SetFldRight(dispo_, kDispo, n, erwartetText);
      if (kopfzeile) SetFldRight(kopfDispo_, kDispo, n, erwartetText);
      if (zurueckgestellt_ == 0) schreiben = kDisposition;
      break;
    case 38: {
      std::string soll = Fld(dispo_, kDispo, 8);
      gefunden = spalte(Fld(zeile_, kLine, 52));
      erwartet = spalte(soll);
      posSetzen(52, soll);
      schreiben = kPosition;
      break;
    }
    case 40:
      gefunden = spalte(Fld(kopf_, kHead, 66));
      break;
    case 41: {
      std::string soll = Fld(kopf_, kHead, 66);
      erwartet = spalte(soll);
      posSetzen(16, soll);
      schreiben = kPosition;
      break;
    }
    case 42:
      gefunden = spalte(Fld(zeile_, kLine, 16));
      posSetzen(16, "");
      schreiben = kPosition;
      break;
    case 43: {
      std::string soll = Fld(dispo_, kDispo, 18);
      gefunden = spalte(Fld(zeile_, kLine, 55));
      erwartet = spalte(soll);
      posSetzen(55, soll);
      schreiben = kPosition;
      break;
    }
    default:  // 3, 11 to 21, 39: no values, no correction
      break;
  }

  if (schreiben == kPosition) PositionSchreiben(zeile_);
  if (schreiben == kDisposition) DispoSchreiben(dispo_);

  if (fehlerFeld != 0) {
    std::string zusatz = " F" + std::to_string(fehlerFeld);
    text = TrimRight(text);
    if (text.size() + zusatz.size() > kText) text.resize(kText - zusatz.size());
    text += zusatz;
    fehlerFeld = 0;
  }
  if (modus_ == 2 || modus_ == 3) {
    text.resize(kText, ' ');
    std::string satz = eintragSatz.str();
    satz.resize(static_cast<size_t>(lenPos_), ' ');
    ++fehlerAnzahl_;
    fehlerListe_.str() += gefunden + erwartet + text + satz;
  }
}

long Run::SatzSchreiben(long rt, long index, SCString& satz, unsigned long& gespeichertIsn) {
  SCString kopie = satz;
  ULONG isn = gespeichertIsn;
  ULONG st = DbsLockSelected(appl_, rt, 1, index, kopie, isn);
  if (st == 0) {
    SetFldStart(satz, rt, rt == kDispo ? 6 : 5, datum6_);
    if (rt == kDispo) SetFld(satz, kDispo, 57, sbkurz_);
    st = DbsUpdate(appl_, rt, satz, isn, 0);
    if (st == 42 || st == 44) st = 0;
    if (st == 0) st = DbsSelect(appl_, rt, 0, index, satz, isn);
  }
  if (st != 0) {
    SysFehler(st);
    // A correction that could not be stored ends the run as failed instead
    // of being reported as done.
    abbruch_ = -1;
    return -1;
  }
  gespeichertIsn = isn;
  return 0;
}

long Run::PositionSchreiben(SCString& pos) {
  if (modus_ == 2 || modus_ == 5) return 0;
  // After a failed write the run ends; nothing further is stored.
  if (abbruch_ == -1) return -1;
  return SatzSchreiben(kLine, 1, pos, posIsn_);
}

long Run::DispoSchreiben(SCString& dispo) {
  if (modus_ == 2 || modus_ == 5) return 0;
  if (abbruch_ == -1) return -1;
  // A line without a disposition record has nothing stored to correct.
  if (!dispoDa_) return 0;
  return SatzSchreiben(kDispo, 4, dispo, dispoIsn_);
}

long Run::DispoSchreibenWennGeaendert(SCString& dispo, const SCString& alsGelesen, const SCString& schluessel) {
  if (modus_ == 2 || modus_ == 5) return 0;
  if (abbruch_ == -1) return -1;
  if (dispo == alsGelesen) return 0;
  // The head line had no disposition record: nothing stored to update.
  if (IsBlank(alsGelesen.str())) return 0;
  SCString kopie = alsGelesen;
  ULONG isn = 0;
  ULONG st = DbsSelect(appl_, kDispo, 1, 4, kopie, isn);
  if (st != 0) {
    SysFehler(st);
    return -1;
  }
  SetFldStart(dispo, kDispo, 6, datum6_);
  SetFld(dispo, kDispo, 57, sbkurz_);
  st = DbsUpdate(appl_, kDispo, dispo, isn, 0);
  if (st != 0 && st != 42 && st != 44) {
    SysFehler(st);
    return -1;
  }
  if (!IsBlank(schluessel.str())) {
    SCString s = schluessel;
    ULONG sisn = 0;
    st = DbsSelect(appl_, kDispo, 0, 4, s, sisn);
    if (st != 0) {
      SysFehler(st);
      return -1;
    }
  }
  return 0;
}

long Run::WertPruefen(long rt, long feld, long formatFehler, long abweichung, double wert, std::string& text,
                      const SCString& rec) {
  text = Fld(rec, rt, feld);
  std::string neu;
  if (!FormatForField(appl_, wert, rt, feld, neu)) return formatFehler;
  double alt = _iSCB2C::VAL(SCString(text));
  text = neu;
  return _iSCB2C::VAL(SCString(neu)) != alt ? abweichung : 0;
}

void Run::PruefenUndSetzen(long feld, double x) {
  std::string t;
  long rc = PositionswertPruefen(feld, x, t);
  if (rc == 32 || rc == 33) Fehler(rc, feld, x, t);
  SetFld(zeile_, kLine, feld, t);
}

}  // namespace hookfn::recon
