// Commands 0-4 and 6-9 (field move with conversion letters, constants,
// fill characters, dates, upper case, clearing), 10-16 (arithmetic), 20-37
// (comparisons with a jump), 40-42 (jumps) and 80, 81 (jumps on the status
// of the previous command).
#include "frame/fields.h"
#include "ordimp.h"

using namespace frame::fields;
using namespace ordimp;

namespace {
SCString Zweistellig(long n) { return _iSCB2C::RIGHT(_iSCB2C::STR(static_cast<double>(n + 100)), 2); }
}  // namespace

void SCORDIMP::SpringeZuBlock(long block, bool neustart) {
  AktBlock = block;
  if (neustart) Befehlsindex = 0;
}

void SCORDIMP::BefehlFeld() {
  const long c = Befehlscode;
  const char p1 = CharAt(Parameter, 1);
  switch (c) {
    case 0: {
      Zeilenindex = Befehlsindex;
      QuellfeldPruefen();
      if (Quellfehler) Befehlsstatus = 1;
      LiesPufferfeld(QuellPuffer, QuellStart, QuellLaenge, Arbeitswert);
      if (p1 == 'R' && LEN(Parameter) > 1) {
        long n = INTEGER(VAL(MID(Parameter, 2, 2)));
        if (n >= 1 && n <= 30 && INTEGER(Zahlvariablen(n)) > 0) ZielStart = INTEGER(Zahlvariablen(n));
      }
      if (p1 == 'K' && !Arbeitswert.IsEmpty()) {
        long komma = INSTR(LEFT(Arbeitswert, 95), ",");
        if (komma > 0) Arbeitswert[komma - 1] = '.';
      }
      if (p1 == 'L') ZielSchreiben(SCString());
      const char f = CharAt(ZielFormat, 1);
      if (f == 'N' || f == 'n' || p1 == 'F') {
        SCString t;
        if (!Formatieren(VAL(Arbeitswert), ZielFormat, t)) Befehlsstatus = 1;
        Arbeitswert = FitRight(t, ZielLaenge);
      }
      if (p1 == 'U') Arbeitswert = UCASE(Arbeitswert);
      if (p1 == 'T') Arbeitswert = TrimBlanks(Arbeitswert);
      ZielSchreiben(Arbeitswert);
      return;
    }
    case 1:
      ZielSchreiben(LEFT(Parameter, ZielLaenge));
      return;
    case 2: {
      if (!ParameterGegeben) return;
      double wert = VAL(LEFT(Parameter, ZielLaenge));
      if (ZielNumerisch()) {
        ZielSchreiben(STR(wert));
        return;
      }
      SCString t;
      if (!Formatieren(wert, ZielFormat, t)) Befehlsstatus = 22;
      ZielSchreiben(FitRight(t, ZielLaenge));
      return;
    }
    case 3:
      if (ParameterGegeben) ZielSchreiben(STRINGS(ZielLaenge, Parameterwert));
      return;
    case 4:
      if (ParameterGegeben) ZielSchreiben(STRINGS(ZielLaenge, LEFT(Parameter, 1)));
      return;
    case 6: {
      SCString datum = GV_datum.Get();
      switch (Parameterwert) {
        case 0: ZielSchreiben(datum); return;
        case 1: ZielSchreiben(Jahrhundert + datum); return;
        case 2: {
          SCString s;
          LiesPufferfeld(QuellPuffer, QuellStart, 6, s);
          Arbeitstext2 = LEFT(s, 2) < SCString("80") ? "20" : "19";
          SchreibPufferfeld(ZielPuffer, ZielStart, 8, Arbeitstext2 + s);
          return;
        }
        case 3:
        case 4: {
          SCString s;
          LiesPufferfeld(QuellPuffer, QuellStart, QuellLaenge, s);
          s.Replace(".", " ");
          s.Replace(",", " ");
          long werte[3] = {0, 0, 0};
          long n = 0;
          for (size_t k = 0; k < s.str().size() && n < 3;) {
            while (k < s.str().size() && s.str()[k] == ' ') ++k;
            size_t ende = k;
            while (ende < s.str().size() && s.str()[ende] != ' ') ++ende;
            if (ende > k) werte[n++] = INTEGER(VAL(SCString(s.str().substr(k, ende - k))));
            k = ende;
          }
          const long tag = werte[0], monat = werte[1], jahr = werte[2];
          SCString ergebnis = Zweistellig(jahr) + Zweistellig(monat) + Zweistellig(tag);
          if (Parameterwert == 3) {
            SchreibPufferfeld(ZielPuffer, ZielStart, 6, ergebnis);
          } else {
            SCString jh = (tag == 0 || monat == 0 || jahr == 0) ? "00" : (jahr > 79 ? "19" : "20");
            SchreibPufferfeld(ZielPuffer, ZielStart, 8, jh + ergebnis);
          }
          return;
        }
        case 5: {
          SCString s;
          LiesPufferfeld(QuellPuffer, QuellStart, QuellLaenge, s);
          if (s.IsEmpty()) return;
          SCString ergebnis = MID(s, 5, 4) + MID(s, 3, 2) + MID(s, 1, 2);
          SchreibPufferfeld(ZielPuffer, ZielStart, LEN(ergebnis), ergebnis);
          return;
        }
        default:
          return;
      }
    }
    case 7: {
      SCString t;
      LiesPufferfeld(ZielPuffer, ZielStart, ZielLaenge, t);
      ZielSchreiben(UCASE(t));
      return;
    }
    case 8:
      ZielSchreiben(SCString());
      return;
    case 9:
      ZielStart = 1;
      ZielLaenge = Zielpufferlaenge;
      ZielSchreiben(SCString());
      return;
    default:
      Befehlsstatus = -1;
  }
}

void SCORDIMP::BefehlRechnen() {
  const long c = Befehlscode;
  Zeilenindex = Befehlsindex;
  QuellfeldPruefen();
  if (Quellfehler) Befehlsstatus = c * 10 + 1;
  else LiesPufferfeld(QuellPuffer, QuellStart, QuellLaenge, Arbeitswert);
  if (QuellPuffer == 0 && Parameterwert != 0) Arbeitswert = STR(static_cast<double>(Parameterwert));
  if (Befehlsstatus != 0) return;
  const double a = VAL(Arbeitswert);
  SCString t;
  LiesPufferfeld(ZielPuffer, ZielStart, ZielLaenge, t);
  const double b = VAL(t);
  double r = 0;
  switch (c) {
    case 10: r = b + a; break;
    case 11: r = a - b; break;
    case 12: r = b - a; break;
    case 13: r = a * b; break;
    case 14:
      if (b == 0) Befehlsstatus = 142;
      else r = a / b;
      break;
    case 15:
      if (a == 0) Befehlsstatus = 152;
      else r = b / a;
      break;
    default:
      if (a == 0) Befehlsstatus = 152;
      else r = FIX(b / a);
      break;
  }
  if (Befehlsstatus != 0) return;
  if (ZielNumerisch()) {
    ZielSchreiben(STR(r));
    return;
  }
  if (!Formatieren(r, ZielFormat, t)) Befehlsstatus = c * 10 + 3;
  ZielSchreiben(FitRight(t, ZielLaenge));
}

void SCORDIMP::BefehlVergleich() {
  const long c = Befehlscode;
  Zeilenindex = Befehlsindex;
  QuellfeldPruefen();
  if (Quellfehler) {
    Befehlsstatus = c * 10 + 1;
    return;
  }
  SCString s, t;
  LiesPufferfeld(QuellPuffer, QuellStart, QuellLaenge, s);
  LiesPufferfeld(ZielPuffer, ZielStart, ZielLaenge, t);
  const double a = VAL(s), b = VAL(t);
  bool gilt = false;
  switch (c) {
    case 20: gilt = s == t; break;
    case 21: gilt = s != t; break;
    case 22: gilt = s > t; break;
    case 23: gilt = s < t; break;
    case 24: gilt = s >= t; break;
    case 25: gilt = s <= t; break;
    case 26: gilt = t.IsEmpty() || t == SCString(static_cast<size_t>(std::max(0L, ZielLaenge)), ' '); break;
    case 27: gilt = !(t.IsEmpty() || t == SCString(static_cast<size_t>(std::max(0L, ZielLaenge)), ' ')); break;
    case 30: gilt = a == b; break;
    case 31: gilt = a != b; break;
    case 32: gilt = a > b; break;
    case 33: gilt = a < b; break;
    case 34: gilt = a >= b; break;
    case 35: gilt = a <= b; break;
    case 36: gilt = b == 0; break;
    case 37: gilt = b != 0; break;
    default:
      Befehlsstatus = -1;
      return;
  }
  if (!gilt) return;
  if (ParameterGegeben && Parameterwert != 0) SpringeZuBlock(Parameterwert, true);
  else Befehlsstatus = c * 10 + 2;
}

void SCORDIMP::BefehlSprung() {
  const long c = Befehlscode;
  if (!ParameterGegeben || Parameterwert == 0) {
    Befehlsstatus = c * 10 + 2;
    return;
  }
  if (c == 42 && !OhneUpdate) return;
  SpringeZuBlock(Parameterwert, c != 41);
}

void SCORDIMP::BefehlStatussprung() {
  Befehlsstatus = VorStatus;
  LetzterStatus = VorDbStatus;
  if (!ParameterGegeben || Parameterwert == 0) {
    Interaktion.sMeldung = FitLeft("F" + Programmnummer + "009", 7);
    MeldungAusgeben();
    return;
  }
  if ((Befehlscode == 80 && VorStatus == 0) || (Befehlscode == 81 && VorStatus != 0))
    SpringeZuBlock(Parameterwert, true);
}
