// The minimum order value of a customer: after an order was reconciled,
// PruefeMindestauftragswert keeps one surcharge position (a fixed surcharge
// part, or a difference part whose amount makes up the shortfall) in the
// order: it adds one, adjusts or zeroes the difference, and reconciles the
// order again. ErmittleMindestwertPosition finds the surcharge position.
#include "frame/fields.h"
#include "hookfn/reconciliation.h"
#include "modutil/input_conversion.h"
#include "ordimp.h"
#include "runlib/ini.h"

using namespace frame::fields;
using namespace ordimp;

namespace {
SCString Teileform(const char* schluessel) {
  SCString wert;
  if (IniQueryValue("SLSDOC", schluessel, wert) != 0) wert.Empty();
  return FitLeft(modutil::DatumEingabeUmwandeln(TrimBlanks(wert), 47, 13), DDl(47, 13));
}
}  // namespace

long SCORDIMP::ErmittleMindestwertPosition(double& wert, double& differenz, ULONG& satznummer, SCString& posnr,
                                           SCString& uposnr, const SCString& kopf) {
  const long a = static_cast<long>(appl);
  const SCString fix = Teileform("MinAufArtFix"), diff = Teileform("MinAufArtDiff");
  SCString w = BlankRecord(47);
  PutField(w, 47, 9, "K");
  PutField(w, 47, 10, FieldText(kopf, 38, 1));
  ULONG isn = 0;
  ULONG st = DbsSelect(a, 47, 0, 1, w, isn);
  if (st == 32) return 2;
  if (st != 0 && st != 10) {
    SysFehlerAnfrage.lFehler = static_cast<long>(st);
    SvcSysError(SysFehlerAnfrage);
    return 0;
  }
  while (FieldText(w, 47, 10) == FieldText(kopf, 38, 1)) {
    const SCString teil = FieldText(w, 47, 13);
    if (!IsBlank(fix) && teil == fix) {
      wert -= FieldNumber(w, 47, 24);
      return 0;
    }
    if (!IsBlank(diff) && teil == diff) {
      differenz = FieldNumber(w, 47, 24);
      wert -= differenz;
      satznummer = isn;
      posnr = FieldText(w, 47, 11);
      uposnr = FieldText(w, 47, 12);
      return 1;
    }
    st = DbsFetchNext(a, 47, 0, 1, w, isn);
    if (st != 0 && st != 10 && st != 18) break;
    if (st == 18) break;
  }
  return 2;
}

long SCORDIMP::PruefeMindestauftragswert(SCString& kopf, ULONG kopfIsn) {
  const long a = static_cast<long>(appl);
  if (FieldChar1IfDefined(kopf, 38, 7) == CharAt(RestKopie, 23) || FieldChar1IfDefined(kopf, 38, 6) == CharAt(RestKopie, 22) ||
      FieldChar1IfDefined(kopf, 38, 2) == 'E')
    return 1;
  const SCString& kunde = Satzpuffer(41);
  double v = FieldNumber(kopf, 38, 90);
  if (FieldNumber(kopf, 38, 38) > v && FieldNumber(kopf, 38, 37) != 0) v = FieldNumber(kopf, 38, 38);
  const double m = FieldNumberIfDefined(kunde, 41, 364);
  const SCString art = TrimBlanks(FieldTextIfDefined(kunde, 41, 365));
  if (art.IsEmpty() || m == 0) return 1;
  double d = 0;
  ULONG isn = 0;
  SCString posnr, uposnr;
  const long r = ErmittleMindestwertPosition(v, d, isn, posnr, uposnr, kopf);
  SCString& pos = Satzpuffer(47);
  SCString& dispo = Satzpuffer(23);
  auto differenzSetzen = [&](double betrag) {
    SCString w = BlankRecord(47);
    PutField(w, 47, 9, "K");
    PutField(w, 47, 10, FieldText(kopf, 38, 1));
    PutField(w, 47, 11, posnr);
    PutField(w, 47, 12, uposnr);
    ULONG gelesen = 0;
    LetzterStatus = static_cast<long>(DbsSelect(a, 47, 1, 1, w, gelesen));
    if (LetzterStatus != 0) {
      SysFehlerAnfrage.lFehler = LetzterStatus;
      SvcSysError(SysFehlerAnfrage);
      return false;
    }
    ZahlInFeld(w, 47, 23, betrag);
    LetzterStatus = static_cast<long>(DbsUpdate(a, 47, w, gelesen));
    if (LetzterStatus != 0 && LetzterStatus != 42 && LetzterStatus != 44) {
      SysFehlerAnfrage.lFehler = LetzterStatus;
      SvcSysError(SysFehlerAnfrage);
      DbsUnlock(a, 47, 1, gelesen);
      return false;
    }
    DbsUnlock(a, 47, 1, gelesen);
    LetzterStatus = 0;
    pos = w;
    return true;
  };
  if (v >= m) {
    if (r != 1) return 1;
    if (!differenzSetzen(0)) return 1;
  } else if (r == 0) {
    return 1;
  } else if (r == 1) {
    if (m - v == d) return 1;
    if (!differenzSetzen(m - v)) return 1;
  } else {
    const bool fest = art == SCString("1");
    const SCString teil = Teileform(fest ? "MinAufArtFix" : "MinAufArtDiff");
    const double betrag = fest ? FieldNumberIfDefined(kunde, 41, 366) : m - v;
    if (IsBlank(teil)) {
      Befehlsstatus = 914;
      return 1;
    }
    const double letzte = FieldNumber(pos, 47, 11);
    SCString nummer;
    if (letzte >= 99999 || !Formatieren(letzte + static_cast<double>(PosSchrittweite), DDf(47, 11), nummer) ||
        LEN(TrimBlanks(nummer)) > DDl(47, 11)) {
      Befehlsstatus = 914;
      return 1;
    }
    nummer = FitRight(nummer, DDl(47, 11));
    dispo = BlankRecord(23);
    pos = BlankRecord(47);
    PutField(pos, 47, 13, teil);
    PutField(dispo, 23, 7, teil);
    LetzterStatus = InitAuftragsposition("K", 0);
    PutField(pos, 47, 13, teil);
    PutField(dispo, 23, 7, teil);
    LetzterStatus = FuellePositionAusTeil("K", 0, SCString());
    SCString t;
    Formatieren(betrag, DDf(47, 25), t);
    PutField(pos, 47, 25, RIGHT(t, DDl(47, 25)));
    PutField(pos, 47, 50, RIGHT(t, DDl(47, 50)));
    PutField(pos, 47, 23, RIGHT(t, DDl(47, 23)));
    PutField(pos, 47, 11, nummer);
    PutField(pos, 47, 12, FitRight("10", DDl(47, 12)));
    Formatieren(1, DDf(23, 22), t);
    for (long f : {22L, 23L, 24L, 26L}) PutField(dispo, 23, f, RIGHT(t, DDl(23, f)));
    PutField(dispo, 23, 12, nummer);
    PutField(dispo, 23, 40, FieldText(pos, 47, 12));
    PutField(dispo, 23, 36, FieldText(pos, 47, 25));
    ULONG neu = 0;
    if (DbsInsert(a, 23, dispo, neu) != 0) {
      SchreibeFehlerLog("F000034", "23", "");
      return 1;
    }
    if (DbsInsert(a, 47, pos, neu) != 0) {
      SchreibeFehlerLog("F000034", "47", "");
      return 1;
    }
  }
  Zeilenart(123);
  Zeilenart(147);
  const long ziel = ZielPuffer;
  ZielPuffer = 47;
  SatzZaehlen();
  ZielPuffer = ziel;
  ++EingefuegtJeSatzart[47];
  SchreibeGenLog(pos, 0);
  HookRtInstance instanz;
  HookRtDataMWI daten(7201);
  SCString leer1, leer2;
  long anzahl = 0;
  KA_AB_Abgleich(appl, instanz, daten, kopf, static_cast<long>(kopfIsn), KopfDatei, 4, 0, leer1, anzahl, leer2);
  return 1;
}
