// The findings of an order reconciliation: the error recorder (correction in
// memory, write-back, numbered entry of the error list), the write-back of
// position and disposition records and the value comparisons that decide
// several of the error numbers.
#include <cstdio>

#include "frame/fields.h"
#include "reconciliation_run.h"
#include "runlib/b2c.h"
#include "runlib/dbs.h"
#include "runlib/dd.h"
#include "runlib/msg.h"

namespace hookfn::recon {

using namespace frame::fields;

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

// The error value as the expected column shows it: a blank, then the number,
// left-aligned in the column.
SCString wertSpalte(double v) {
  char buf[64];
  std::snprintf(buf, sizeof buf, "%.6f", v);
  std::string t = buf;
  if (t.find('.') != std::string::npos) {
    t.erase(t.find_last_not_of('0') + 1);
    if (!t.empty() && t.back() == '.') t.pop_back();
  }
  if (t == "-0") t = "0";
  return FitLeft(" " + t, kSpalte);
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
      text = FitLeft(t, kText).str();
    }
  }
  if (text.empty()) text = nr >= 1 && nr <= 43 ? kFehlertexte[nr] : "";
  return text;
}

void Run::AbgleichFehlerBehandeln(long nr, long& fehlerFeld, double fehlerWert, const SCString& erwartetText) {
  const long n = fehlerFeld;
  // The line the entry shows.
  SCString eintragSatz = zeile_;
  if (nr == 8 || nr == 9 || (nr >= 29 && nr <= 31)) eintragSatz = kopfZeile_;
  if ((nr >= 24 && nr <= 28) || nr == 34 || nr == 35 || nr == 39 || nr == 40)
    eintragSatz = BlankRecord(rtype::POSITION);

  SCString gefunden(kSpalte, ' '), erwartet(kSpalte, ' ');
  std::string text = FehlerText(nr);

  // Corrections of the current line / disposition, kept in the head copies
  // while the line is the group's head line.
  bool kopfzeile = folgeKz_ == 0;
  auto posSetzen = [&](long feld, const SCString& t) {
    PutFieldIfDefined(zeile_, rtype::POSITION, feld, t);
    if (kopfzeile) PutFieldIfDefined(kopfZeile_, rtype::POSITION, feld, t);
  };
  auto dispoSetzen = [&](long feld, const SCString& t) {
    PutFieldIfDefined(dispo_, rtype::DISPOSATZ, feld, t);
    if (kopfzeile) PutFieldIfDefined(kopfDispo_, rtype::DISPOSATZ, feld, t);
  };
  enum { kNichts, kPosition, kDisposition } schreiben = kNichts;

  switch (nr) {
    case 1:
      gefunden = FitLeft(FieldTextIfDefined(zeile_, rtype::POSITION, 1), kSpalte);
      break;
    case 2: {
      const SCString art = FieldTextIfDefined(kopf_, kHead, 6);
      gefunden = FitLeft(FieldTextIfDefined(zeile_, rtype::POSITION, 8), kSpalte);
      erwartet = FitLeft(art, kSpalte);
      OverwriteFieldStartIfDefined(zeile_, rtype::POSITION, 8, art);
      if (kopfzeile) OverwriteFieldStartIfDefined(kopfZeile_, rtype::POSITION, 8, art);
      schreiben = kPosition;
      break;
    }
    case 4:
    case 5:
    case 6: {
      const char* soll = nr == 4 ? "08" : (nr == 5 ? "01" : "02");
      gefunden = FitLeft(FieldTextIfDefined(dispo_, rtype::DISPOSATZ, 2), kSpalte);
      erwartet = FitLeft(soll, kSpalte);
      dispoSetzen(2, soll);
      schreiben = kDisposition;
      break;
    }
    case 7: {
      const SCString soll = FieldTextIfDefined(zeile_, rtype::POSITION, 3);
      gefunden = FitLeft(FieldTextIfDefined(dispo_, rtype::DISPOSATZ, 2), kSpalte);
      erwartet = FitLeft(soll, kSpalte);
      dispoSetzen(2, soll);
      schreiben = kDisposition;
      break;
    }
    case 8:
    case 9:
      gefunden = FitLeft(FieldTextIfDefined(kopfDispo_, rtype::DISPOSATZ, n), kSpalte);
      erwartet = wertSpalte(fehlerWert);
      break;
    case 10: {
      const SCString soll = FieldTextIfDefined(zeile_, rtype::POSITION, 2);
      gefunden = FitLeft(FieldTextIfDefined(dispo_, rtype::DISPOSATZ, 1), kSpalte);
      erwartet = FitLeft(soll, kSpalte);
      dispoSetzen(1, soll);
      schreiben = kDisposition;
      break;
    }
    case 22: {
      const SCString k46 = FieldTextIfDefined(setKomponente_, rtype::POSITION, 46);
      const SCString k57 = FieldTextIfDefined(setKomponente_, rtype::POSITION, 57);
      gefunden = FitLeft(std::string(1, FieldChar1IfDefined(zeile_, rtype::POSITION, 46)) +
                             FieldChar1IfDefined(zeile_, rtype::POSITION, 57),
                         kSpalte);
      erwartet = FitLeft(std::string(1, CharAt(k46, 1)) + CharAt(k57, 1), kSpalte);
      posSetzen(46, k46);
      posSetzen(57, k57);
      schreiben = kPosition;
      break;
    }
    case 23:
      gefunden = FitLeft(std::string("F46= ") + FieldChar1IfDefined(zeile_, rtype::POSITION, 46) +
                             ", F57= " + FieldChar1IfDefined(zeile_, rtype::POSITION, 57),
                         kSpalte);
      erwartet = FitLeft("F46= 2, F57= 1", kSpalte);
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
      gefunden = FitLeft(FieldTextIfDefined(kopf_, kHead, n), kSpalte);
      erwartet = wertSpalte(fehlerWert);
      break;
    case 28:
      gefunden = FitLeft(statusVorher_, kSpalte);
      erwartet = FitLeft(MidClipped(kopf_, DDp(kHead, 2), 5), kSpalte);
      break;
    case 29: {
      const SCString soll = FieldTextIfDefined(kopfZeile_, rtype::POSITION, n);
      gefunden = FitLeft(MidClipped(FieldTextIfDefined(zeile_, rtype::POSITION, n), 1, 1), kSpalte);
      erwartet = FitLeft(soll, kSpalte);
      PutFieldIfDefined(zeile_, rtype::POSITION, n, soll);
      schreiben = kPosition;
      break;
    }
    case 30:
    case 31:
      // Field 36 of a set head is the price of its disposition.
      gefunden = FitLeft(n == 36 ? FieldTextIfDefined(kopfDispo_, rtype::DISPOSATZ, n)
                                 : FieldTextIfDefined(kopfZeile_, rtype::POSITION, n),
                         kSpalte);
      erwartet = wertSpalte(fehlerWert);
      break;
    case 32:
      gefunden = FitLeft(FieldTextIfDefined(zeile_, rtype::POSITION, n), kSpalte);
      erwartet = wertSpalte(fehlerWert);
      break;
    case 33:
      gefunden = FitLeft(FieldTextIfDefined(zeile_, rtype::POSITION, n), kSpalte);
      erwartet = wertSpalte(fehlerWert);
      PutFieldRightIfDefined(zeile_, rtype::POSITION, n, erwartetText);
      if (kopfzeile) PutFieldRightIfDefined(kopfZeile_, rtype::POSITION, n, erwartetText);
      if (zurueckgestellt_ == 0) schreiben = kPosition;
      break;
    case 36:
      gefunden = FitLeft(FieldTextIfDefined(dispo_, rtype::DISPOSATZ, n), kSpalte);
      erwartet = wertSpalte(fehlerWert);
      break;
    case 37:
      gefunden = FitLeft(FieldTextIfDefined(dispo_, rtype::DISPOSATZ, n), kSpalte);
      erwartet = wertSpalte(fehlerWert);
      PutFieldRightIfDefined(dispo_, rtype::DISPOSATZ, n, erwartetText);
      if (kopfzeile) PutFieldRightIfDefined(kopfDispo_, rtype::DISPOSATZ, n, erwartetText);
      if (zurueckgestellt_ == 0) schreiben = kDisposition;
      break;
    case 38: {
      const SCString soll = FieldTextIfDefined(dispo_, rtype::DISPOSATZ, 8);
      gefunden = FitLeft(FieldTextIfDefined(zeile_, rtype::POSITION, 52), kSpalte);
      erwartet = FitLeft(soll, kSpalte);
      posSetzen(52, soll);
      schreiben = kPosition;
      break;
    }
    case 40:
      gefunden = FitLeft(FieldTextIfDefined(kopf_, kHead, 66), kSpalte);
      break;
    case 41: {
      const SCString soll = FieldTextIfDefined(kopf_, kHead, 66);
      erwartet = FitLeft(soll, kSpalte);
      posSetzen(16, soll);
      schreiben = kPosition;
      break;
    }
    case 42:
      gefunden = FitLeft(FieldTextIfDefined(zeile_, rtype::POSITION, 16), kSpalte);
      posSetzen(16, "");
      schreiben = kPosition;
      break;
    case 43: {
      const SCString soll = FieldTextIfDefined(dispo_, rtype::DISPOSATZ, 18);
      gefunden = FitLeft(FieldTextIfDefined(zeile_, rtype::POSITION, 55), kSpalte);
      erwartet = FitLeft(soll, kSpalte);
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
    text = TrimBlanksRight(text).str();
    if (text.size() + zusatz.size() > kText) text.resize(kText - zusatz.size());
    text += zusatz;
    fehlerFeld = 0;
  }
  if (modus_ == 2 || modus_ == 3) {
    text.resize(kText, ' ');
    ++fehlerAnzahl_;
    fehlerListe_ += gefunden + erwartet + text + FitLeft(eintragSatz, lenPos_);
  }
}

long Run::SatzSchreiben(long rt, long index, SCString& satz, unsigned long& gespeichertIsn) {
  SCString kopie = satz;
  ULONG isn = gespeichertIsn;
  ULONG st = DbsLockSelected(appl_, rt, 1, index, kopie, isn);
  if (st == dbs::kOk) {
    OverwriteFieldStartIfDefined(satz, rt, rt == rtype::DISPOSATZ ? 6 : 5, datum6_);
    if (rt == rtype::DISPOSATZ) PutFieldIfDefined(satz, rtype::DISPOSATZ, 57, sbkurz_);
    st = DbsUpdate(appl_, rt, satz, isn, 0);
    if (st == 42 || st == 44) st = dbs::kOk;
    if (st == dbs::kOk) st = DbsSelect(appl_, rt, 0, index, satz, isn);
  }
  if (st != dbs::kOk) {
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
  return SatzSchreiben(rtype::POSITION, 1, pos, posIsn_);
}

long Run::DispoSchreiben(SCString& dispo) {
  if (modus_ == 2 || modus_ == 5) return 0;
  if (abbruch_ == -1) return -1;
  // A line without a disposition record has nothing stored to correct.
  if (!dispoDa_) return 0;
  return SatzSchreiben(rtype::DISPOSATZ, 4, dispo, dispoIsn_);
}

long Run::DispoSchreibenWennGeaendert(SCString& dispo, const SCString& alsGelesen, const SCString& schluessel) {
  if (modus_ == 2 || modus_ == 5) return 0;
  if (abbruch_ == -1) return -1;
  if (dispo == alsGelesen) return 0;
  // The head line had no disposition record: nothing stored to update.
  if (IsBlank(alsGelesen)) return 0;
  SCString kopie = alsGelesen;
  ULONG isn = 0;
  ULONG st = DbsSelect(appl_, rtype::DISPOSATZ, 1, 4, kopie, isn);
  if (st != dbs::kOk) {
    SysFehler(st);
    return -1;
  }
  OverwriteFieldStartIfDefined(dispo, rtype::DISPOSATZ, 6, datum6_);
  PutFieldIfDefined(dispo, rtype::DISPOSATZ, 57, sbkurz_);
  st = DbsUpdate(appl_, rtype::DISPOSATZ, dispo, isn, 0);
  if (st != dbs::kOk && st != 42 && st != 44) {
    SysFehler(st);
    return -1;
  }
  if (!IsBlank(schluessel)) {
    SCString s = schluessel;
    ULONG sisn = 0;
    st = DbsSelect(appl_, rtype::DISPOSATZ, 0, 4, s, sisn);
    if (st != dbs::kOk) {
      SysFehler(st);
      return -1;
    }
  }
  return 0;
}

long Run::WertPruefen(long rt, long feld, long formatFehler, long abweichung, double wert, SCString& text,
                      const SCString& rec) {
  text = FieldTextIfDefined(rec, rt, feld);
  SCString neu;
  if (!FormatForField(appl_, wert, rt, feld, neu)) return formatFehler;
  double alt = _iSCB2C::VAL(text);
  text = neu;
  return _iSCB2C::VAL(neu) != alt ? abweichung : 0;
}

void Run::PruefenUndSetzen(long feld, double x) {
  SCString t;
  long rc = PositionswertPruefen(feld, x, t);
  if (rc == 32 || rc == 33) Fehler(rc, feld, x, t);
  PutFieldIfDefined(zeile_, rtype::POSITION, feld, t);
}

}  // namespace hookfn::recon
