// Order commands 207-218 of the MOVE file: reconcile an order with its
// minimum-order surcharge (207), time to seconds (209), a default value
// (211), five related numbers (212), the structure value (214), the login
// name (215), the report of the previous command's error (216) and the list
// price of a part (217); with the small procedures they call
// (ZahlfeldFormatieren, StrukturwertSummieren, ListenpreisLesen).
#include "frame/fields.h"
#include "hookfn/reconciliation.h"
#include "ordimp.h"

using namespace frame::fields;
using namespace ordimp;

double SCORDIMP::ZahlfeldFormatieren(long satzart, long feld, long laenge, double wert, const SCString& format) {
  SCString& satz = Satzpuffer(satzart);
  long start = feld;
  SCString f = format;
  if (f.IsEmpty()) {
    start = DDp(satzart, feld);
    laenge = DDl(satzart, feld);
    f = DDf(satzart, feld);
  }
  const double alt = VAL(MidPadded(satz, start, laenge));
  SCString t;
  Formatieren(wert, f, t);
  OverwriteAt(satz, start, FitRight(t, laenge));
  return alt;
}

long SCORDIMP::StrukturwertSummieren(SCString& dispo) {
  const long a = static_cast<long>(appl);
  if (IsBlank(FieldText(dispo, 23, 11))) return 912;
  SCString o;
  LiesPufferfeld(ZielPuffer, ZielStart, ZielLaenge, o);
  const SCString q = FitLeft(FieldText(dispo, 23, 12), DDl(47, 11));
  SCString p = BlankRecord(47);
  PutField(p, 47, 9, Satzkennung);
  PutField(p, 47, 10, o);
  PutField(p, 47, 11, q);
  ULONG st = DbsSelect(a, 47, 0, 1, p);
  if (st != 0 && st != 10 && st != 32) {
    SysFehlerAnfrage.lFehler = static_cast<long>(st);
    SvcSysError(SysFehlerAnfrage);
    return 0;
  }
  if (st == 32 || FieldChar1IfDefined(p, 47, 1) != 'K') return 0;
  double s = 0;
  bool struktur = false;
  while (VAL(FieldText(p, 47, 11)) == VAL(q) && VAL(FieldText(p, 47, 10)) == VAL(o)) {
    const char art = FieldChar1IfDefined(p, 47, 1);
    if (art == 'K' || art == 'S') {
      SCString d = BlankRecord(23);
      PutField(d, 23, 9, FieldText(p, 47, 9));
      PutField(d, 23, 11, FieldText(p, 47, 10));
      PutField(d, 23, 12, FieldText(p, 47, 11));
      PutField(d, 23, 40, FieldText(p, 47, 12));
      st = DbsSelect(a, 23, 0, 4, d);
      if (st != 0) {
        SysFehlerAnfrage.lFehler = static_cast<long>(st);
        SvcSysError(SysFehlerAnfrage);
        return 0;
      }
      if (art == 'K') {
        s = FieldNumber(d, 23, 36);
      } else {
        s += FieldNumber(d, 23, 36);
        struktur = true;
      }
    }
    if (DbsFetchNext(a, 47, 0, 1, p) != 0) break;
  }
  if (struktur) {
    FormatAnfrage.dWert = s;
    FormatAnfrage.sFormat = DDf(6, 27);
    FormatAnfrage.lModus = 0;
    SvcFormatValue(FormatAnfrage);
    PutField(dispo, 23, 36, RIGHT(FormatAnfrage.sErgebnis, DDl(23, 36)));
  }
  return 0;
}

double SCORDIMP::ListenpreisLesen(const SCString& teil) {
  if (TrimBlanks(teil).IsEmpty()) return 0;
  SCString v = BlankRecord(28);
  PutField(v, 28, 1, teil);
  if (DbsSelect(static_cast<long>(appl), 28, 0, 1, v) != 0) return 0;
  return FieldNumber(v, 28, 3);
}

void SCORDIMP::BefehlAuftragsabgleich() {
  if (OhneUpdate) return;
  const long a = static_cast<long>(appl);
  SCString nummer;
  LiesPufferfeld(ZielPuffer, ZielStart, ZielLaenge, nummer);
  SCString& kopf = Satzpuffer(38);
  kopf = SCString(static_cast<size_t>(LEN(kopf)), ' ');
  PutField(kopf, 38, 1, nummer);
  ULONG isn = 0;
  LetzterStatus = static_cast<long>(DbsSelect(a, KopfDatei, 2, 1, kopf, isn));
  if (LetzterStatus != 0) {
    Befehlsstatus = 2072;
    return;
  }
  SCString kopie = kopf, text1, text2;
  long zahl = 0;
  const long r = KA_AB_Abgleich(appl, HookInstanz, HookDaten, kopie, static_cast<long>(isn), KopfDatei, 1, 1, text1,
                                zahl, text2);
  kopf = kopie;
  if (r != 0) {
    LetzterStatus = r;
    Befehlsstatus = 2073;
  }
  if (DDFeldDefiniert(41, 364) && FieldNumber(Satzpuffer(41), 41, 364) != 0 &&
      !TrimBlanks(FieldText(Satzpuffer(41), 41, 365)).IsEmpty())
    PruefeMindestauftragswert(kopf, isn);
  // The header stays read for the following commands; its lock is not kept.
  DbsUnlock(a, KopfDatei, 1, isn);
}

void SCORDIMP::BefehlAuftrag2() {
  const long c = Befehlscode;
  switch (c) {
    case 206: {
      const long r = TeilnummerAusMuster(Parameterwert, ZielLaenge, Satzpuffer(6), Satzpuffer(27), Satzpuffer(28));
      if (r != 0) Befehlsstatus = 2060 + r;
      return;
    }
    case 207:
      BefehlAuftragsabgleich();
      return;
    case 208: {
      Zeilenindex = Befehlsindex;
      QuellfeldPruefen();
      if (Quellfehler) {
        Befehlsstatus = 2081;
        return;
      }
      SCString alt, neu;
      LiesPufferfeld(QuellPuffer, QuellStart, QuellLaenge, alt);
      LiesPufferfeld(ZielPuffer, ZielStart, ZielLaenge, neu);
      LetzterStatus = TeiletexteKopieren(alt, neu, Parameterwert);
      if (LetzterStatus != 0) Befehlsstatus = 2082;
      return;
    }
    case 209: {
      SCString t;
      LiesPufferfeld(QuellPuffer, QuellStart, QuellLaenge, t);
      if (LEN(t) < 3) {
        Befehlsstatus = 2092;
        return;
      }
      t = t + " ";
      long k = INSTR(t, ":");
      if (k == 0) {
        Befehlsstatus = 2093;
        return;
      }
      const long stunden = INTEGER(VAL(LEFT(t, k - 1)));
      t = MID(t, k + 1);
      k = INSTR(t, ":");
      if (k == 0) {
        Befehlsstatus = 2094;
        return;
      }
      const long minuten = INTEGER(VAL(LEFT(t, k - 1)));
      const long sekunden = INTEGER(VAL(MID(t, k + 1)));
      ZielSchreiben(TrimBlanks(STR(static_cast<double>((stunden * 60 + minuten) * 60 + sekunden))));
      return;
    }
    case 210: {
      const SCString& t37 = Satzpuffer(37);
      // Without field 16 the dictionary's record type 37 holds no schedule records.
      if (t37.IsEmpty() || !HasField(37, 16)) {
        Befehlsstatus = 2102;
        return;
      }
      SCString von, bis;
      if (Parameterwert == 0) {
        von = bis = FieldText(t37, 37, 16);
      } else if (Parameterwert == 1) {
        von = SCString(static_cast<size_t>(DDl(37, 16)), ' ');
        bis = SCString(static_cast<size_t>(DDl(37, 16)), static_cast<char>(255));
      } else {
        Befehlsstatus = 2103;
        return;
      }
      const SCString w2 = FieldText(t37, 37, 2), w3 = FieldText(t37, 37, 3);
      LetzterStatus = LoescheSaetze37(1, w2, w3, von, bis);
      if (LetzterStatus != 0) {
        LetzterStatus = LoescheSaetze37(0, w2, w3, von, bis);
        Befehlsstatus = 2104;
        return;
      }
      LetzterStatus = LoescheSaetze37(2, w2, w3, von, bis);
      if (LetzterStatus != 0) Befehlsstatus = 2105;
      return;
    }
    case 211: {
      SCString t;
      LiesPufferfeld(ZielPuffer, ZielStart, ZielLaenge, t);
      if (VAL(t) <= 0) ZielSchreiben(Parameter);
      return;
    }
    case 212: {
      long felder[5];
      if (ZielPuffer == 41) {
        for (long i = 0; i < 5; ++i) felder[i] = 50 + i;
      } else if (ZielPuffer == 38) {
        for (long i = 0; i < 5; ++i) felder[i] = 53 + i;
      } else {
        Befehlsstatus = 2120;
        return;
      }
      for (long f : felder)
        if (!HasField(ZielPuffer, f)) {
          Befehlsstatus = 2120;
          return;
        }
      double w[5];
      for (long i = 0; i < 5; ++i) {
        w[i] = FieldNumber(Satzpuffer(ZielPuffer), ZielPuffer, felder[i]);
        if (w[i] < 0) w[i] = 0;
      }
      double& a = w[0];
      double& b = w[1];
      double& cc = w[2];
      double& d = w[3];
      double& e = w[4];
      if (!(e > b + 1)) e = b + 1;
      if (!(e > d)) e = d;
      if (cc >= a) cc = 0;
      if (cc == 0) d = 0;
      if (b >= d) d = 0;
      if (d == 0) cc = 0;
      if (!(e > d + 1)) e = d + 1;
      // A field the dictionary keeps as text (header field 53) takes the
      // number as plain digits, right-aligned in its width.
      auto schreiben = [&](long feld, double wert) {
        const SCString f = DDf(ZielPuffer, feld);
        if (f.IsEmpty() || (f[0] != 'C' && f[0] != 'c')) return ZahlfeldFormatieren(ZielPuffer, feld, 0, wert, SCString());
        SCString& satz = Satzpuffer(ZielPuffer);
        const double alt = FieldNumber(satz, ZielPuffer, feld);
        PutField(satz, ZielPuffer, feld, FitRight(TrimBlanks(STR(wert)), DDl(ZielPuffer, feld)));
        return alt;
      };
      long n = 0;
      for (long i = 0; i < 5; ++i)
        if (schreiben(felder[i], w[i]) != w[i]) ++n;
      if (n != 0) Befehlsstatus = 2120 + n;
      return;
    }
    case 214: {
      SCString kopie = Satzpuffer(23);
      Befehlsstatus = StrukturwertSummieren(kopie);
      Satzpuffer(23) = kopie;
      return;
    }
    case 215:
      ZielSchreiben(GV_loginname.Get());
      return;
    case 216: {
      SCString t;
      LiesPufferfeld(ZielPuffer, ZielStart, ZielLaenge, t);
      Befehlsstatus = VorStatus;
      LetzterStatus = VorDbStatus;
      if (Befehlsstatus == 0) return;
      if (LEFT(Parameter, 3) != SCString("sib")) {
        FehlerschluesselSetzen(Parameter);
        Interaktion.sPar1 = SCString(20, ' ');
        OverwriteAt(Interaktion.sPar1, 1, LEFT(TrimBlanks(t) + "@", 8));
      }
      if (Protokollstufe < 3 && !(Traceflags & 1)) {
        const long index = Befehlsindex;
        Befehlsindex = VorBefehlsindex;
        BefehlszeileBeschreiben();
        Befehlsindex = index;
        Zeilenart(98);
      }
      FehlerzeileSchreiben();
      ++ZaehlerFehler;
      return;
    }
    case 217: {
      SCString t;
      LiesPufferfeld(QuellPuffer, QuellStart, QuellLaenge, t);
      ZielSchreiben(STR(ListenpreisLesen(t)));
      return;
    }
    default:
      Befehlsstatus = -1;
  }
}
