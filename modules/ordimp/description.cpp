// The two description files of a run: the recognition file (which block
// an input line belongs to, by fixed-column tests) and the MOVE file (the
// command lines of every block, each a target field, a source field and a
// command text). Loading with check codes and listing, the block
// recognition of one input line, and the target-field and source-field
// checks of a command line.
#include "frame/fields.h"
#include "ordimp.h"

using namespace frame::fields;
using namespace ordimp;

namespace {
long Spalten(const SCString& s, long pos, long len) { return WholeNumber(MidPadded(s, pos, len)); }
}  // namespace

long SCORDIMP::NumerischeLaenge(double x) {
  long k = INTEGER(x);
  double l = static_cast<double>(k) + 1.0 + (x - static_cast<double>(k)) * 10.0;
  long laenge = INTEGER(l);
  if (x != static_cast<double>(k)) ++laenge;
  return laenge;
}

long SCORDIMP::HoleDDFeld(long satzart, long feld, long& start, long& laenge, SCString& format) {
  format = SCString(5, ' ');
  return static_cast<long>(DbsDDQueryField(satzart, feld, &start, &laenge, nullptr, nullptr, &format));
}

void SCORDIMP::LadeErkennung() {
  const long a = static_cast<long>(appl);
  SvcSetFrameTitle(("U" + Programmnummer + "001").c_str(), a);
  SCString name = TrimBlanks(GV_DatErkenn.Get());
  try {
    OPEN("I", 1, name);
  } catch (const rt::BasicError& e) {
    LaufzeitFehlernummer = e.number();
    Interaktion.sMeldung = FitLeft("F" + Programmnummer + "018", 7);
    DateifehlerMelden();
  }
  long i = 1;
  while (!EOFILE(1)) {
    long code = 0;
    try {
      LINE_INPUT(1, Eingabezeile);
    } catch (const rt::BasicError& e) {
      CLOSE(1);
      LaufzeitFehlernummer = e.number();
      Interaktion.sMeldung = FitLeft("F" + Programmnummer + "005", 7);
      DateifehlerMelden();
    }
    SCString& z = Eingabezeile;
    if (z.IsEmpty()) z = "*";
    if (z[0] == '*') code = 1;
    else if (LEN(z) < 33) code = 2;
    if (code == 0) {
      Erkennung& e = Erkennungstabelle[static_cast<size_t>(i)];
      e = Erkennung{};
      e.block = Spalten(z, 1, 8);
      e.reserve = Spalten(z, 9, 8);
      e.modus = Spalten(z, 17, 8);
      e.position = Spalten(z, 25, 8);
      e.laenge = Spalten(z, 33, 8);
      if (e.modus != 1) {
        if (LEN(z) < 41) {
          Interaktion.sMeldung = FitLeft("F" + Programmnummer + "002", 7);
          MeldungAusgeben();
          code = 3;
        } else {
          e.text = MID(z, 41);
          if (e.laenge < 1) e.laenge = LEN(e.text);
        }
      }
    }
    if (ListeErkennung == 1 || (ListeErkennung == 2 && code == 0) || (ListeErkennung == 3 && code >= 2)) {
      Spurzeile = SCString(static_cast<size_t>(LEN(Spurzeile)), ' ');
      Spurzeile[0] = 'e';
      OverwriteAt(Spurzeile, 2, z);
      long status = Befehlsstatus;
      Befehlsstatus = code;
      Zeilenart(96);
      Befehlsstatus = status;
    }
    if (code == 0 && ++i > kMaxErkennung) {
      Interaktion.sMeldung = FitLeft("F" + Programmnummer + "003", 7);
      MeldungAusgeben();
      CLOSE(1);
      LaufVerlassen();
    }
  }
  CLOSE(1);
  ErkennungAnzahl = i - 1;
  if (ErkennungAnzahl < 2) {
    Interaktion.sMeldung = FitLeft("F" + Programmnummer + "004", 7);
    MeldungAusgeben();
    LaufVerlassen();
  }
}

void SCORDIMP::LadeMove() {
  const long a = static_cast<long>(appl);
  SvcSetFrameTitle(("U" + Programmnummer + "002").c_str(), a);
  SCString name = TrimBlanks(GV_DatMove.Get());
  try {
    OPEN("I", 1, name);
  } catch (const rt::BasicError& e) {
    LaufzeitFehlernummer = e.number();
    Interaktion.sMeldung = FitLeft("F" + Programmnummer + "019", 7);
    DateifehlerMelden();
  }
  long i = 1;
  while (!EOFILE(1)) {
    long code = 0;
    try {
      LINE_INPUT(1, Eingabezeile);
    } catch (const rt::BasicError& e) {
      CLOSE(1);
      LaufzeitFehlernummer = e.number();
      Interaktion.sMeldung = FitLeft("F" + Programmnummer + "005", 7);
      DateifehlerMelden();
    }
    SCString& z = Eingabezeile;
    if (z.IsEmpty()) z = "*";
    if (z[0] == '*') code = 1;
    else if (LEN(z) < 49) code = 2;
    if (code == 0) {
      Befehlstabelle[static_cast<size_t>(i)] = Befehlszeile{};
      Zeilenindex = i;
      code = MoveZeileZerlegen(z, Befehlstabelle[static_cast<size_t>(i)]);
    }
    if (ListeMove == 1 || (ListeMove == 2 && code == 0) || (ListeMove == 3 && code >= 2)) {
      Spurzeile = SCString(static_cast<size_t>(LEN(Spurzeile)), ' ');
      Spurzeile[0] = 'v';
      OverwriteAt(Spurzeile, 2, z);
      long status = Befehlsstatus;
      Befehlsstatus = code;
      Zeilenart(96);
      Befehlsstatus = status;
    }
    if (code == 0 && ++i > kMaxBefehle) {
      Interaktion.sMeldung = FitLeft("F" + Programmnummer + "006", 7);
      MeldungAusgeben();
      CLOSE(1);
      ProgrammBeenden();
    }
  }
  CLOSE(1);
  BefehlAnzahl = i - 1;
  if (BefehlAnzahl < 1) {
    Interaktion.sMeldung = FitLeft("F" + Programmnummer + "007", 7);
    MeldungAusgeben();
    LaufVerlassen();
  }
}

long SCORDIMP::MoveZeileZerlegen(const SCString& z, Befehlszeile& b) {
  long code = 0;
  long start = 0, laenge = 0;
  SCString format;
  b.block = Spalten(z, 1, 8);
  const char c9 = CharAt(z, 9);
  if (c9 == 'R') {
    long n = Spalten(z, 10, 2);
    if (n >= 1 && n <= 30) {
      b.zielPuffer = 900 + n;
      b.zielStart = 1;
      b.zielLaenge = 30;
      b.zielFormat = "R" + WholeNumberText(static_cast<double>(n));
    }
  } else if (c9 == 'F' || c9 == 'I') {
    long n = Spalten(z, 10, 3);
    if (n >= 1 && n <= (c9 == 'F' ? 200 : 100)) {
      b.zielPuffer = (c9 == 'F' ? 930 : 1130) + n;
      b.zielStart = Spalten(z, 17, 8);
      if (b.zielStart == 0) b.zielStart = 1;
      b.zielLaenge = Spalten(z, 25, 8);
      if (b.zielLaenge == 0) b.zielLaenge = 9999;
      b.zielFormat = TrimBlanksRight(MidPadded(z, 33, 5));
      if (b.zielFormat.IsEmpty()) b.zielFormat = "C9999";
    }
  } else {
    b.zielPuffer = Spalten(z, 9, 8);
    if (CharAt(z, 17) == 'F') {
      if (HoleDDFeld(b.zielPuffer, Spalten(z, 18, 7), start, laenge, format) != 0) {
        code = 3;
      } else {
        b.zielStart = start;
        b.zielLaenge = laenge;
        b.zielFormat = TrimBlanksRight(format);
      }
    } else {
      b.zielStart = Spalten(z, 17, 8);
    }
    const char c33 = CharAt(z, 33);
    if (c33 == 'F') {
      if (HoleDDFeld(b.zielPuffer, Spalten(z, 34, 7), start, laenge, format) != 0) {
        code = 4;
      } else {
        b.zielLaenge = laenge;
        b.zielFormat = TrimBlanksRight(format);
      }
    } else if (c33 != ' ') {
      b.zielFormat = TrimBlanksRight(MidPadded(z, 33, 8));
      if (c33 == 'I') b.zielLaenge = SvcQueryRecordLen(Spalten(z, 34, 3));
      else if (c33 == 'C') b.zielLaenge = Spalten(z, 34, 4);
      else if (c33 == 'N') b.zielLaenge = NumerischeLaenge(VAL(MidPadded(z, 34, 4)));
    }
    if (CharAt(z, 25) != ' ') b.zielLaenge = Spalten(z, 25, 8);
  }
  ZielfeldPruefen();
  if (Ueberspringen) code = 5;

  const char c41 = CharAt(z, 41);
  if (c41 == 'R') {
    long n = Spalten(z, 42, 3);
    if (n >= 1 && n <= 30) {
      b.quellPuffer = 900 + n;
      b.quellStart = 1;
      b.quellLaenge = 30;
    }
  } else if (c41 == 'F' || c41 == 'I') {
    long n = Spalten(z, 42, 3);
    if (n >= 1 && n <= (c41 == 'F' ? 200 : 100)) {
      b.quellPuffer = (c41 == 'F' ? 930 : 1130) + n;
      b.quellStart = Spalten(z, 49, 8);
      if (b.quellStart == 0) b.quellStart = 1;
      b.quellLaenge = Spalten(z, 57, 8);
      if (b.quellLaenge == 0) b.quellLaenge = 9999;
    }
  } else if (c41 == 'N') {
    b.quellPuffer = kKonstante;
    b.quellStart = Spalten(z, 42, 3);
    b.quellLaenge = 0;
  } else {
    b.quellPuffer = Spalten(z, 41, 8);
    if (CharAt(z, 49) == ' ') {
      b.quellStart = 0;
      b.quellLaenge = 0;
    } else {
      if (CharAt(z, 49) == 'F') {
        if (HoleDDFeld(b.quellPuffer, Spalten(z, 50, 7), start, laenge, format) != 0) {
          code = 6;
        } else {
          b.quellStart = start;
          b.quellLaenge = laenge;
        }
      } else {
        b.quellStart = Spalten(z, 49, 8);
      }
      const char c57 = CharAt(z, 57);
      if (c57 == 'C') b.quellLaenge = Spalten(z, 58, 4);
      else if (c57 == 'N') b.quellLaenge = NumerischeLaenge(VAL(MidPadded(z, 58, 4)));
      else if (c57 != ' ') b.quellLaenge = Spalten(z, 57, 8);
      if (b.quellLaenge == 0) b.quellLaenge = b.zielLaenge;
      QuellfeldPruefen();
      if (Quellfehler) code = 7;
    }
  }
  if (LEN(z) > 64) b.befehlstext = MID(z, 65, Textlaenge);
  return code;
}

void SCORDIMP::ZielfeldPruefen() {
  const Befehlszeile& b = Befehlstabelle[static_cast<size_t>(Zeilenindex)];
  Ueberspringen = 0;
  Zielpufferlaenge = -1;
  if (b.zielPuffer < 0 || b.zielStart < 1 || b.zielLaenge < 1) {
    Ueberspringen = 1;
    return;
  }
  const long p = b.zielPuffer;
  if (p >= 1 && p <= 254) {
    long laenge = 0;
    LetzterStatus = static_cast<long>(DbsDDQueryTable(p, &laenge));
    if (LetzterStatus != 0) {
      Interaktion.sMeldung = FitLeft("F" + Programmnummer + "023", 7);
      OverwriteAt(Interaktion.sPar1, 1, STR(static_cast<double>(LetzterStatus)) + "@");
      OverwriteAt(Interaktion.sPar2, 1, STR(static_cast<double>(p)) + "@");
      MeldungAusgeben();
      ProgrammBeenden();
    }
    if (b.zielStart + b.zielLaenge - 1 > laenge) Ueberspringen = 1;
    else Zielpufferlaenge = laenge;
    return;
  }
  if (p == kEingabezeile) Zielpufferlaenge = LEN(Eingabezeile);
  else if (p == kMaske) Zielpufferlaenge = LEN(Maske);
  else if (p == kEigensatz) Zielpufferlaenge = LEN(Eigensatz);
  else if (p >= kZahlVon && p <= kZahlBis) Zielpufferlaenge = 9999;
  else Zielpufferlaenge = 0;
}

void SCORDIMP::QuellfeldPruefen() {
  const Befehlszeile& b = Befehlstabelle[static_cast<size_t>(Zeilenindex)];
  Quellfehler = 0;
  if (b.quellPuffer < 6 || b.quellPuffer > 254) return;
  if (b.quellStart < 1 || b.quellLaenge < 1) {
    Quellfehler = 1;
    return;
  }
  LetzterStatus = static_cast<long>(DbsDDQueryTable(b.quellPuffer));
  if (LetzterStatus != 0) {
    Interaktion.sMeldung = FitLeft("F" + Programmnummer + "023", 7);
    OverwriteAt(Interaktion.sPar1, 1, STR(static_cast<double>(LetzterStatus)) + "@");
    OverwriteAt(Interaktion.sPar2, 1, STR(static_cast<double>(b.quellPuffer)) + "@");
    MeldungAusgeben();
    ProgrammBeenden();
  }
}

long SCORDIMP::ErkenneBlock(long& wiederaufnahme) {
  long kandidat = -1, vorigerBlock = -1;
  if (wiederaufnahme < 1) wiederaufnahme = 1;
  long i = wiederaufnahme;
  const long lz = LEN(Eingabezeile);
  for (; i <= ErkennungAnzahl; ++i) {
    const Erkennung& e = Erkennungstabelle[static_cast<size_t>(i)];
    if (e.block != vorigerBlock && kandidat != -1) break;
    const long p = e.position, n = e.laenge;
    if (lz >= p + n - 1) {
      bool erfuellt = false;
      switch (e.modus) {
        case 1:
          if (VorigeZeile.IsEmpty()) erfuellt = true;
          else erfuellt = LEN(VorigeZeile) >= p + n - 1 && MID(VorigeZeile, p, n) != MID(Eingabezeile, p, n);
          break;
        case 2: erfuellt = MID(Eingabezeile, p, n) == FitLeft(e.text, n); break;
        case 3: erfuellt = MID(Eingabezeile, p, n) != FitLeft(e.text, n); break;
        default:
          Interaktion.sMeldung = FitLeft("F" + Programmnummer + "008", 7);
          MeldungsparameterSetzen(Interaktion.sPar1, WholeNumberText(static_cast<double>(e.modus)));
          MeldungAusgeben();
          break;
      }
      if (erfuellt) {
        if (e.block != vorigerBlock) kandidat = e.block;
      } else {
        kandidat = -1;
      }
    }
    vorigerBlock = e.block;
  }
  if (kandidat != -1) {
    wiederaufnahme = i;
    return kandidat;
  }
  wiederaufnahme = -1;
  return -1;
}
