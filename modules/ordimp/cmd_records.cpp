// Record commands 100-105 and 109 (read by key, insert, update, release the
// locks of a record type, first record) and the control commands 900-999
// (trace level, dimension a record buffer, split quoted fields, message at
// the end of the input file, delivery contract of the order header, take
// over the previous status).
#include "frame/fields.h"
#include "ordimp.h"

using namespace frame::fields;
using namespace ordimp;

long SCORDIMP::SchluesselWaehlen(long satzart) {
  if (ParameterGegeben && Parameterwert != 0) return Parameterwert;
  switch (satzart) {
    case 23: return 4;
    case 6: case 27: case 28: case 38: case 47: return 1;
    default: break;
  }
  long laenge = 0, indexe = 0;
  DbsDDQueryTable(satzart, &laenge, &indexe);
  for (long i = 1; i <= indexe; ++i) {
    long art = -1;
    if (DbsDDQueryIndex(satzart, i, &art) == 0 && art == 0) return i;
  }
  return 1;
}

ULONG SCORDIMP::SatzLesen(long satzart, long sperre, long suchmodus) {
  if (satzart == 143) {
    long nummer = 0;
    long r = SucheLiefervertrag(Arbeitsfeld, SuchePerSQLSchalter, suchmodus, sperre, nummer);
    Isn = nummer;
    return r == 0 ? 0 : dbs::kNextDelivered;
  }
  ULONG isn = 0;
  ULONG st = DbsSelect(static_cast<long>(appl), satzart, sperre, SchluesselWaehlen(satzart), Arbeitsfeld, isn);
  Isn = static_cast<long>(isn);
  return st;
}

void SCORDIMP::BefehlSatz() {
  const long a = static_cast<long>(appl);
  const long c = Befehlscode;
  const long satzart = ZielPuffer;
  const long laenge = Zielpufferlaenge;
  ZielStart = 1;
  ZielLaenge = laenge;
  const Befehlszeile& vorige = Befehlstabelle[static_cast<size_t>(
      VorBefehlsindex >= 0 && VorBefehlsindex <= BefehlAnzahl ? VorBefehlsindex : 0)];
  const long vorigerCode = INTEGER(VAL(LEFT(vorige.befehlstext, 4)));
  const bool vorigerGleicherSatz = vorige.zielPuffer == satzart && VorStatus == 0;
  SCString& puffer = Satzpuffer(satzart);
  switch (c) {
    case 100:
    case 103:
    case 105: {
      Arbeitsfeld = puffer;
      const long sperre = (c == 103 && !OhneUpdate) ? 1 : 0;
      LetzterStatus = static_cast<long>(SatzLesen(satzart, sperre, 1));
      if (LetzterStatus != 0) {
        // 105 takes a missing record as no error: the store answers 10 (next
        // record delivered) or 32 (nothing at or after the key) for it
        if (!(c == 105 && (LetzterStatus == 10 || LetzterStatus == 32))) Befehlsstatus = c * 10 + 2;
        if (OhneUpdate) {
          Arbeitsfeld = puffer;
          // the record an insert or update of this run would have written counts as read
          if ((vorigerCode == 101 || vorigerCode == 102) && vorigerGleicherSatz) {
            LetzterStatus = 0;
            Befehlsstatus = 0;
          }
        } else if (LetzterStatus != 10 && c != 105) {
          Arbeitsfeld = SCString(2048, ' ');
        }
      }
      if (Befehlsstatus != 0) DbStatusBehalten = LetzterStatus;
      puffer = LEFT(Arbeitsfeld, laenge);
      return;
    }
    case 101: {
      if (Parameter != SCString("O")) {
        Arbeitsfeld = puffer;
        LetzterStatus = static_cast<long>(SatzLesen(satzart, 0, 0));
        if (LetzterStatus == 0) Befehlsstatus = 1012;
      }
      if (Befehlsstatus == 0) {
        Arbeitsfeld = puffer;
        if (!OhneUpdate) {
          ULONG isn = 0;
          LetzterStatus = static_cast<long>(DbsInsert(a, satzart, Arbeitsfeld, isn));
          Isn = static_cast<long>(isn);
          if (LetzterStatus != 0) Befehlsstatus = 1013;
        }
        SatzZaehlen();
        if (satzart >= 0 && satzart < 256) ++EingefuegtJeSatzart[satzart];
      }
      if (Befehlsstatus != 0) DbStatusBehalten = LetzterStatus;
      if (Protokollstufe >= 0) Zeilenart(satzart + 100);
      SchreibeGenLog(Arbeitsfeld, Befehlsstatus);
      return;
    }
    case 102: {
      Arbeitsfeld = puffer;
      LetzterStatus = static_cast<long>(SatzLesen(satzart, OhneUpdate ? 0 : 1, 0));
      if (LetzterStatus != 0) {
        bool fehler = true;
        if (OhneUpdate) {
          Arbeitsfeld = puffer;
          if (Option27 == 1 || ((vorigerCode == 101 || vorigerCode == 103) && vorigerGleicherSatz)) fehler = false;
        }
        if (fehler) {
          Befehlsstatus = 1022;
          DbStatusBehalten = LetzterStatus;
          return;
        }
      }
      const ULONG gelesen = static_cast<ULONG>(Isn);
      Arbeitsfeld = puffer;
      if (!OhneUpdate) {
        LetzterStatus = static_cast<long>(DbsUpdate(a, satzart, Arbeitsfeld, gelesen));
        if (LetzterStatus != 0 && LetzterStatus != 42 && LetzterStatus != 44) {
          Befehlsstatus = 1023;
          DbStatusBehalten = LetzterStatus;
        }
      }
      if (satzart >= 0 && satzart < 256) ++GeaendertJeSatzart[satzart];
      if (Updateoption != 0) {
        SatzZaehlen();
        if ((Updateoption & 1) && Protokollstufe >= 0) Zeilenart(satzart + 100);
        if (Updateoption & 2) SchreibeGenLog(Arbeitsfeld, Befehlsstatus);
      }
      return;
    }
    case 104: {
      ULONG st = DbsUnlock(a, satzart, 3, 0);
      if (st != 0) {
        SysFehlerAnfrage.lFehler = static_cast<long>(st);
        SvcSysError(SysFehlerAnfrage);
        Befehlsstatus = 1042;
        DbStatusBehalten = static_cast<long>(st);
      }
      return;
    }
    case 109: {
      ULONG st = DbsFilReadRecord(satzart, Arbeitsfeld, 1, a);
      LetzterStatus = static_cast<long>(st);
      if (st != 0) Befehlsstatus = 1092;
      else puffer = LEFT(Arbeitsfeld, laenge);
      return;
    }
    default:
      Befehlsstatus = -1;
  }
}

void SCORDIMP::BefehlSteuerung() {
  switch (Befehlscode) {
    case 900:
      Protokollstufe = GesicherteProtokollstufe;
      if (Parameterwert > Protokollstufe) Protokollstufe = Parameterwert;
      return;
    case 901: {
      unsigned long st = DbsDDQueryTable(ZielPuffer);
      LetzterStatus = static_cast<long>(st);
      if (st != 0 || ZielPuffer < 1 || ZielPuffer > 254) {
        Befehlsstatus = 9012;
        return;
      }
      SatzpufferDimensionieren(ZielPuffer);
      return;
    }
    case 902: {
      SCString text;
      if (QuellStart == 0) text = Eingabezeile;
      else LiesPufferfeld(QuellPuffer, QuellStart, QuellLaenge == 0 ? LEN(Eingabezeile) : QuellLaenge, text);
      long ergebnis = ZerlegeFelder(text, ZielStart);
      LetzterStatus = ergebnis;
      if (ergebnis < 0) Befehlsstatus = 9022;
      else if (ergebnis < ZielLaenge) Befehlsstatus = 9023;
      return;
    }
    case 903: {
      if (!EOFILE(1)) return;
      if (LEFT(Parameter, 3) == SCString("sib")) return;
      FehlerschluesselSetzen(Parameter);
      DBFehlerParameterSetzen();
      LiesPufferfeld(ZielPuffer, ZielStart, ZielLaenge, Arbeitswert);
      OverwriteAt(Interaktion.sPar1, 1, LEFT(Arbeitswert + "@" + SCString(20, ' '), 20));
      if (Protokollstufe < 3 && !(Traceflags & 1)) {
        std::swap(Befehlsindex, VorBefehlsindex);
        BefehlszeileBeschreiben();
        std::swap(Befehlsindex, VorBefehlsindex);
        Zeilenart(98);
      }
      FehlerzeileSchreiben();
      return;
    }
    case 904: {
      SCString kopf = Satzpuffer(38);
      SucheLiefervertragZumKopf(kopf, Satzpuffer(143));
      return;
    }
    case 999:
      Befehlsstatus = VorStatus;
      return;
    default:
      Befehlsstatus = -1;
  }
}
