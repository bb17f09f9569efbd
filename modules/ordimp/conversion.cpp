// Order files of outside systems turned into the intermediate line file that
// the import descriptions read (KonvertiereBestelldatei): one record of 3000
// characters per line, ending CR LF, with the record type in columns 1-3.
// Built are the kinds whose lines carry their record type ("1", "3", "7");
// EingabedateiKonvertieren runs the conversion of the chosen interface kind
// before an input file is read.
#include "frame/fields.h"
#include "ordimp.h"
#include "runlib/osi.h"
#include "runlib/prot.h"

using namespace frame::fields;
using namespace ordimp;

namespace {
constexpr long kSatzlaenge = 3000;

// Semicolon values of one line, read from left to right.
struct Werteleser {
  SCString zeile;
  long pos = 1;
  bool ende = false;        // a value ran to the end of the line
  bool semikolon = false;   // the last value ended at a ";"
  // One value; false when it must be followed by a ";" and is not.
  bool Wert(SCString& w, bool darfEnden) {
    semikolon = false;
    if (ende) {
      w.Empty();
      return darfEnden;
    }
    const long p = _iSCB2C::INSTR(pos, zeile, ";");
    if (p > 0) {
      w = _iSCB2C::MID(zeile, pos, p - pos);
      pos = p + 1;
      semikolon = true;
      return true;
    }
    if (!darfEnden) return false;
    w = pos <= _iSCB2C::LEN(zeile) ? _iSCB2C::MID(zeile, pos) : SCString();
    ende = true;
    return true;
  }
};

void Setze(SCString& satz, long spalte, const SCString& wert) {
  if (spalte > kSatzlaenge) return;
  OverwriteAt(satz, spalte, _iSCB2C::LEFT(wert, kSatzlaenge - spalte + 1));
}

SCString Grossbuchstaben(const SCString& s) { return UpperAscii(s); }
}  // namespace

long SCORDIMP::KonvertiereBestelldatei(SCString eingabe, SCString art, SCString ausgabe) {
  eingabe = TrimBlanks(eingabe);
  art = TrimBlanks(art);
  ausgabe = TrimBlanks(ausgabe);
  auto spur = [&](const SCString& text, long status) { SCSysLog::Output(text.c_str(), "ORDIMP", status, 3); };
  if (OsiFileExists(ausgabe.c_str())) return 100;
  if (!OsiFileExists(eingabe.c_str())) return 206;
  long ein = 0, aus = 0;
  long st = OsiOpen(eingabe.c_str(), LEN(eingabe), 0, ein);
  if (st != 0) {
    spur("open file " + eingabe + " failed!", st);
    return 207;
  }
  st = OsiOpen(ausgabe.c_str(), LEN(ausgabe), 1, aus);
  if (st != 0) {
    spur("open file " + ausgabe + " failed!", st);
    OsiClose(ein);
    return 212;
  }
  const char k = LEN(art) == 1 ? CharAt(art, 1) : ' ';
  long ergebnis = 0;
  for (long nr = 1; ergebnis == 0; ++nr) {
    SCString satz(kSatzlaenge, ' ');
    SCString zeile;
    if (OsiTextReadLine(eingabe.c_str(), nr, zeile) != 0) break;
    zeile = TrimBlanks(zeile);
    if (INSTR(zeile, CHR(9)) > 0) {
      ergebnis = 299;
      break;
    }
    if (k < '1' || k > '8') break;
    if (k != '1' && k != '3' && k != '7') {
      // Kinds of printed documents, lists and tagged lines are not built:
      // their files are refused rather than imported empty.
      spur("conversion kind " + art + " not available", 0);
      ergebnis = 298;
      break;
    }
    Werteleser l{zeile};
    SCString w;
    bool schreiben = true;
    if (k == '1' || k == '3') {
      if (!l.Wert(w, false)) {
        ergebnis = 298;
        break;
      }
      w = TrimBlanks(w);
      if (w == SCString("100")) {
        Setze(satz, 1, "100");
        l.Wert(w, true);
        Setze(satz, 4, TrimBlanksRight(w));
        if (l.semikolon) {
          l.Wert(w, true);
          Setze(satz, 12, Grossbuchstaben(TrimBlanks(w)));
          if (l.semikolon) {
            l.Wert(w, true);
            Setze(satz, 18, TrimBlanks(w));
          }
        }
      } else if (w == SCString("200")) {
        Setze(satz, 1, "200");
        // Column and reading of every value after the record type.
        enum Lesart { kRechts, kBeide, kDatum8, kDatum6 };
        struct Wertspalte {
          long spalte;
          Lesart lesart;
        };
        std::vector<Wertspalte> werte = {{4, kRechts}, {29, kRechts}, {54, kBeide}, {69, kRechts}, {75, kBeide},
                                         {87, kBeide}, {92, kRechts}, {98, kDatum8}, {106, kDatum6}, {114, kDatum8}};
        if (k == '3') werte.insert(werte.begin() + 1, {151, kRechts});
        for (const auto& v : werte) {
          if (!l.Wert(w, false)) {
            ergebnis = 297;
            break;
          }
          if (v.lesart == kRechts) {
            Setze(satz, v.spalte, TrimBlanksRight(w));
          } else if (v.lesart == kBeide) {
            Setze(satz, v.spalte, TrimBlanks(w));
          } else {
            w = TrimBlanks(w);
            const bool acht = v.lesart == kDatum8;
            if (LEN(w) > 9) {
              const SCString jahr = acht ? MidPadded(w, 7, 4) : MidPadded(w, 9, 2);
              Setze(satz, v.spalte, jahr + MidPadded(w, 4, 2) + MidPadded(w, 1, 2));
            } else {
              Setze(satz, v.spalte, acht ? SCString("99999999") : SCString("999999"));
            }
          }
        }
        if (ergebnis != 0) break;
        l.Wert(w, true);
        Setze(satz, 122, LEFT(TrimBlanksRight(w), 29));
        if (k == '3' && l.semikolon) {
          l.Wert(w, true);
          if (Grossbuchstaben(TrimBlanks(w)) == SCString("ALTERNATIV")) Setze(satz, 250, "1");
        }
      } else {
        ergebnis = 298;
        break;
      }
    } else {  // kind 7
      if (zeile.IsEmpty()) {
        schreiben = false;
      } else {
        if (!l.Wert(w, false)) {
          ergebnis = 298;
          break;
        }
        Setze(satz, 1, TrimBlanksRight(w));
        if (LEFT(satz, 3) == SCString("200")) {
          const long spalten[] = {4, 29, 44};
          for (long i = 0; i < 3 && ergebnis == 0; ++i) {
            if (!l.Wert(w, false)) ergebnis = 297;
            else Setze(satz, spalten[i], i == 1 ? TrimBlanks(w) : TrimBlanksRight(w));
          }
          if (ergebnis != 0) break;
          l.Wert(w, true);
          w = TrimBlanks(w);
          Setze(satz, 54, LEN(w) == 8 ? w : SCString("99999999"));
          l.Wert(w, true);
          Setze(satz, 62, TrimBlanksRight(w));
        } else {
          if (!l.Wert(w, false)) {
            ergebnis = 298;
            break;
          }
          Setze(satz, 4, TrimBlanksRight(w));
          l.Wert(w, true);
          Setze(satz, 12, TrimBlanksRight(w));
          l.Wert(w, true);
          Setze(satz, 32, TrimBlanksRight(w));
          Setze(satz, 52, TrimBlanksRight(TrimBlanksRight(MidPadded(satz, 12, 20)) + "-" + MidPadded(satz, 32, 20)));
        }
      }
    }
    if (!schreiben) continue;
    OverwriteAt(satz, kSatzlaenge - 1, SCString("\r\n"));
    long n = 0;
    if (OsiWrite(aus, satz.c_str(), kSatzlaenge, n) != 0 || n != kSatzlaenge) ergebnis = 213;
  }
  if ((st = OsiClose(ein)) != 0) {
    spur("close file " + eingabe + " failed!", st);
    ergebnis = 215;
  }
  if ((st = OsiClose(aus)) != 0) {
    spur("close file " + ausgabe + " failed!", st);
    ergebnis = 214;
  }
  return ergebnis;
}

void SCORDIMP::EingabedateiKonvertieren() {
  if (Profilzeile < 0 || Profilzeile >= Profiltabelle.row_count()) return;
  GridRt& z = Profiltabelle.row(Profilzeile);
  const SCString xsl = TrimBlanks(z.get_data(8)), temp = TrimBlanks(z.get_data(9)), art = TrimBlanks(z.get_data(10));
  // The XSL transformation of an interface kind is not built here: its
  // files are read as they are, as before.
  if (!xsl.IsEmpty() || art.IsEmpty()) return;
  CsvSchalter = 1;
  const long r = KonvertiereBestelldatei(Eingabedatei, art, temp);
  if (r == 0) {
    Eingabedatei = temp;
    return;
  }
  // A failed conversion leaves no intermediate file behind to be read by a
  // later run (an output file that was there before is not touched).
  if (r != 100 && OsiFileExists(temp.c_str())) OsiDeleteFile(temp.c_str());
  Interaktion.sMeldung = "F" + Programmnummer + RIGHT(TrimBlanks(STR(static_cast<double>(1000 + r))), 3);
  Interaktion.sPar1 = Eingabedatei + "@";
  Interaktion.sPar2 = art + "@";
  Interaktion.sPar3 = temp + "@";
  if (HintergrundModus) MeldungAnAufrufer();
  else MeldungAusgeben();
  LaufAbschliessen();
}
