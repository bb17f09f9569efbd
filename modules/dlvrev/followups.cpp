// Follow-up records of a reversed line: the delivery contract, the
// transmission history (173), the delivery note (82), the logistics record
// (169), the position extension (94), the disposition quantity of field 42,
// the stock record's last dates, the paired consignment movement, the
// reorder proposal (36), the movement statistics (32) and the storage-place
// allocations (84-86).
#include "dlvrev.h"

#include <string>

#include "contract/contract.h"
#include "frame/fields.h"
#include "hookfn/part_stock.h"
#include "modutil/modutil.h"
#include "runlib/dd.h"
#include "runlib/ini.h"

using namespace frame::fields;

namespace {
// Day number of a date YYYYMMDD (days since 1970-01-01); 0 for no date.
long Tagnummer(const SCString& datum) {
  const long jmt = WholeNumber(MidPadded(datum, 1, 8));
  if (jmt <= 0) return 0;
  long y = jmt / 10000, m = (jmt / 100) % 100;
  const long d = jmt % 100;
  y -= m <= 2;
  const long era = (y >= 0 ? y : y - 399) / 400;
  const long yoe = y - era * 400;
  const long doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
  const long doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  return era * 146097 + doe - 719468;
}
// ISO week (01-53) of a date YYYYMMDD.
SCString Kalenderwoche(const SCString& datum) {
  const long tag = Tagnummer(datum);
  const long wochentag = ((tag % 7) + 10) % 7;  // Monday 0 (1970-01-01 was a Thursday)
  const long donnerstag = tag - wochentag + 3;
  SCString jahr;
  {
    // the year of that Thursday
    long t = donnerstag + 719468;
    const long era = (t >= 0 ? t : t - 146096) / 146097;
    const long doe = t - era * 146097;
    const long yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    long y = yoe + era * 400;
    const long doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const long mp = (5 * doy + 2) / 153;
    const long m = mp + (mp < 10 ? 3 : -9);
    y += m <= 2;
    jahr = SCString(std::to_string(y));
  }
  const long neujahr = Tagnummer(jahr + "0101");
  const long woche = (donnerstag - neujahr) / 7 + 1;
  return SCString(std::to_string(100 + woche).substr(1));
}
}  // namespace

namespace dlvrev {
namespace {
// HOOKFN's stock function with the names of the instance's buffers.
long MitHookfn(unsigned long appl, HookRtInstance& inst, HookRtDataMWI& data, const char* teil, const char* lager,
               const char* bewegung, SCString& datum, SCString& vorzeichen) {
  SCString t(teil), l(lager), b(bewegung);
  return DatumZuAbneuStorno(appl, inst, data, t, l, b, datum, vorzeichen);
}
}  // namespace
DatumZuAbneuStornoFn& DatumZuAbneuStornoFunktion() {
  static DatumZuAbneuStornoFn fn = &MitHookfn;
  return fn;
}
}  // namespace dlvrev

// ======== Delivery contract ========

long SCDLVREV::produktPruefen(const SCString& modus) {
  SCString produkt;
  IniQueryValue("EDIOUT", "Produkt", produkt);
  produkt = TrimBlanksRight(produkt);
  const bool regelIni = !produkt.IsEmpty();
  const bool regelSatz = !regelIni && HasField(28, 33);
  if (TrimBlanks(modus) == "INI") return regelIni || regelSatz ? 1 : 0;
  if (regelIni) return FieldText(TeilDispo, 27, 36) == FitLeft(produkt, DDl(27, 36, 1)) ? 1 : 0;
  if (!regelSatz) return 0;
  if (FieldText(TeilVerkauf, 28, 1) != FitLeft(FieldText(Position, 47, 13), DDl(28, 1, 1))) {
    TeilVerkauf = BlankRecord(28);
    PutField(TeilVerkauf, 28, 1, FieldText(Position, 47, 13));
    if (DbsSelect(static_cast<long>(appl), 28, 0, 1, TeilVerkauf) != dbs::kOk) {
      TeilVerkauf = BlankRecord(28);
      return 0;
    }
  }
  return CharAt(FieldText(TeilVerkauf, 28, 33), 1) == '1' ? 0 : 1;
}

long SCDLVREV::vertragKorrigieren(long schreibSchalter, const SCString& modus, double menge) {
  const long a = static_cast<long>(appl);
  if (modutil::DDFeldDefiniert(38, 148) != 1 || SvcQueryRecordLen(143) <= 0) return 1;
  const char art = CharAt(FieldText(Kopf, 38, 148), 1);
  if (art != 'A' && art != 'P' && art != 'T') return 1;
  if (produktPruefen("Produkt") == 0) return 1;
  const bool korrigieren = TrimBlanks(modus) == "UPD";
  contract::SuchVariante v;
  v.kennung = "DLVREV";
  v.sperre = korrigieren && schreibSchalter == 0 ? 1 : 0;
  const SCString teil = art == 'T' ? FieldText(Dispo, 23, 7) : FieldText(Kopf, 38, 161);
  const contract::VertragsSchluessel s = contract::SchluesselAusKopf(Kopf, teil);
  unsigned long isn = 0;
  auto parameter = [&](const char* key) {
    Meldung(key, TrimBlanksRight(s.kunde), TrimBlanksRight(s.werk), TrimBlanksRight(s.abladestelle),
            TrimBlanksRight(s.teil));
  };
  if (contract::vertragLesen(a, Kopf, Position, Vertrag, s, v, &isn) != 0) {
    Vertrag = BlankRecord(143);
    if ((art == 'A' || art == 'T') && korrigieren) parameter("M43A034");
    return 0;
  }
  if (!korrigieren) return 1;
  if (wertFormatieren(FieldNumber(Vertrag, 143, 9) - menge, DDf(143, 9, 1), Vertrag, 143, 9) != 0) {
    parameter("M43A035");
    return 1;
  }
  if (schreibSchalter != 0) return 1;
  if (DbsUpdate(a, 143, Vertrag, isn) != dbs::kOk) parameter("M43A035");
  return 1;
}

// ======== Transmission history, delivery note, logistics ========

long SCDLVREV::uebertragungLoeschen(long schreibSchalter) {
  const long a = static_cast<long>(appl);
  if (modutil::DDFeldDefiniert(173, 43) != 1) return 1;
  const long sperre = schreibSchalter == 0 ? 1 : 0;
  const SCString nummer = TrimBlanks(FieldText(Bewegung, 22, 41));
  for (;;) {
    SCString satz = BlankRecord(173);
    ZahlSetzen(satz, 173, 1, nummer);
    PutField(satz, 173, 2, FieldText(Kopf, 38, 1));
    PutField(satz, 173, 3, FieldText(Position, 47, 11));
    PutField(satz, 173, 4, FieldText(Position, 47, 12));
    const SCString schluessel = satz;
    ULONG isn = 0;
    ULONG st = DbsSelect(a, 173, sperre, 1, satz, isn);
    if (st == dbs::kNextDelivered) {
      bool gleich = true;
      for (long f = 1; f <= 4; ++f) gleich = gleich && FieldText(satz, 173, f) == FieldText(schluessel, 173, f);
      if (!gleich) {
        if (sperre) DbsUnlock(a, 173, 1, isn);
        return 1;
      }
    } else if (st == dbs::kNotFound) {
      return 1;
    } else if (st != dbs::kOk) {
      SystemFehler(st);
      return 0;
    }
    if (schreibSchalter != 0) return 1;
    st = DbsDelete(a, 173, satz, isn);
    if (st != dbs::kOk && st != dbs::kGone && st != 30) {
      SystemFehler(st);
      return 0;
    }
  }
}

long SCDLVREV::logistikStatusSetzen(const SCString& referenz) {
  const long a = static_cast<long>(appl);
  Logistik = BlankRecord(169);
  PutField(Logistik, 169, 1, referenz);
  PutField(Logistik, 169, 3, FieldText(Position, 47, 10));
  PutField(Logistik, 169, 4, FieldText(Position, 47, 11));
  PutField(Logistik, 169, 5, FieldText(Position, 47, 12));
  const long l6 = DDl(169, 6, 1);
  PutField(Logistik, 169, 6, SCString(static_cast<size_t>(l6 - 1), ' ') + "0");
  ULONG isn = 0;
  ULONG st = DbsSelect(a, 169, 1, 1, Logistik, isn);
  if (st != dbs::kOk) {
    if (st == dbs::kNextDelivered) DbsUnlock(a, 169, 1, isn);
    Meldung("F000245", "169", TrimBlanks(referenz) + "/" + TrimBlanks(FieldText(Position, 47, 10)) + "/" +
                                  TrimBlanks(FieldText(Position, 47, 11)));
    return 0;
  }
  PutField(Logistik, 169, 12, "20");
  if (DbsUpdate(a, 169, Logistik, isn) != dbs::kOk) {
    Meldung("F458008");
    return 0;
  }
  return 1;
}

long SCDLVREV::lieferscheinStornieren(const SCString& nummer) {
  const long a = static_cast<long>(appl);
  if (LieferscheinsatzModus == 0 || Number(nummer) == 0) return 0;
  Lieferschein = BlankRecord(82);
  PutField(Lieferschein, 82, 1, "0");
  ZahlSetzen(Lieferschein, 82, 2, TrimBlanks(nummer));
  ULONG isn = 0;
  ULONG st = DbsSelect(a, 82, 1, 1, Lieferschein, isn);
  if (st != dbs::kOk) {
    if (st == dbs::kNextDelivered) DbsUnlock(a, 82, 1, isn);
    return 0;
  }
  if (LieferscheinsatzModus == 1) {
    st = DbsDelete(a, 82, Lieferschein, isn);
  } else {
    PutField(Lieferschein, 82, 13, "S");
    st = DbsUpdate(a, 82, Lieferschein, isn);
  }
  if (st == dbs::kOk) return 0;
  if (st >= 40 && st <= 44) {
    DbFehlerAnfrage.lFehler = static_cast<long>(st);
    SvcDBError(DbFehlerAnfrage);
    return 0;
  }
  return SystemFehler(st);
}

void SCDLVREV::dispoMengeMindern() {
  if (!Parameterschalter1) return;
  const double v = FieldNumber(Dispo, 23, 42) - FieldNumber(Bewegung, 22, 24);
  bestandFormatieren(v < 0 ? 0 : v, Dispo, 23, 42);
}

long SCDLVREV::letztesDatumKorrigieren() {
  HookInstanz.SetApplHandle(static_cast<long>(appl));
  HookInstanz.UseAssocBuffer("Bewegung", 22, 0, 22, 1);
  HookInstanz.UseAssocBuffer("Lager", 24, 0, 24, 1);
  HookInstanz.UseAssocBuffer("Teil", 6, 0, 6, 1);
  SCString datum, vorzeichen;
  const long r = dlvrev::DatumZuAbneuStornoFunktion()(appl, HookInstanz, HookDaten, "Teil", "Lager", "Bewegung",
                                                       datum, vorzeichen);
  if (r == 0 && !IsBlank(datum)) {
    if (TrimBlanks(vorzeichen) == "+") PutField(Lager, 24, 21, datum);
    else if (TrimBlanks(vorzeichen) == "-") PutField(Lager, 24, 23, datum);
  }
  return r;
}

// ======== Position extension (94) ========

void SCDLVREV::posZusatzIO(long op) {
  const long a = static_cast<long>(appl);
  ULONG st = 0;
  switch (op) {
    case 0:
    case 1:
      st = DbsSelect(a, 94, op, 1, PosZusatz, zusatzIsn);
      if (st == dbs::kNextDelivered || st == dbs::kNotFound) return;
      break;
    case 2: st = DbsFilReadRecord(a, 94, zusatzIsn, PosZusatz); break;
    case 3: st = DbsLockSelected(a, 94, 1, 1, PosZusatz, zusatzIsn); break;
    case 4: st = DbsUpdate(a, 94, PosZusatz, zusatzIsn); break;
    case 5: {
      ULONG neu = 0;
      st = DbsInsert(a, 94, PosZusatz, neu);
      zusatzIsn = neu;
      break;
    }
    case 6:
      st = DbsDelete(a, 94, PosZusatz, zusatzIsn);
      if (st == dbs::kGone || st == 30) return;
      break;
    case 8:
      st = DbsFetchNext(a, 94, 0, 1, PosZusatz, zusatzIsn);
      if (st == dbs::kEndOfIndex || st == dbs::kOutsideRange) return;
      break;
    case 98:
      PosZusatz = BlankRecord(94);
      [[fallthrough]];
    case 99:
      PutField(PosZusatz, 94, 1, FieldText(Dispo, 23, 11));
      PutField(PosZusatz, 94, 2, FieldText(Dispo, 23, 12));
      PutField(PosZusatz, 94, 3, FieldText(Dispo, 23, 40));
      return;
    default: return;
  }
  if (st != dbs::kOk) SystemFehler(st);
}

void SCDLVREV::posZusatzMengen(long modus) {
  if (modus < 1 || modus > 3) return;
  for (long g = 1; g <= 15; ++g) {
    const long f1 = 4 * g + 1, f2 = 4 * g + 2, f3 = 4 * g + 3;
    if (!HasField(94, f3)) continue;
    if (modus == 1) mengeFormatieren(FieldNumber(PosZusatz, 94, f3) - FieldNumber(PosZusatz, 94, f1), PosZusatz, 94, f3);
    if (modus == 2) mengeFormatieren(0, PosZusatz, 94, f1);
    if (modus == 3) mengeFormatieren(0, PosZusatz, 94, f2);
  }
}

// ======== Paired consignment movement ========

long SCDLVREV::gegenbewegungSuchen() {
  const long a = static_cast<long>(appl);
  paarFehlt = 0;
  if (!konsignation || pTeil) return 0;
  if (paarModus == 2 || paarModus == 3) {
    // 2: the pair found (and locked) before the first write; 3: back on the
    // movement the posting started with
    const unsigned long isn = paarModus == 2 ? paarIsn : ursprungIsn;
    if (isn == 0) {
      paarFehlt = 1;
      return 0;
    }
    ULONG st = DbsLockSelected(a, 22, paarModus == 3 ? 0 : 2, 2, Bewegung, isn);
    if (Sperrstatus(st)) return -2;
    if (st != dbs::kOk) {
      SystemFehler(st);
      paarFehlt = 1;
      return 0;
    }
    bewegungsIsn = isn;
    return 0;
  }
  // 1: the other movement of the delivery (same order line and running
  // number, the other warehouse), searched on both sides of this one
  paarIsn = 0;
  ursprungIsn = bewegungsIsn;
  const SCString vergleich = Bewegung;
  const unsigned long start = bewegungsIsn;
  auto gehoert = [&] {
    for (long f : {18L, 19L, 20L, 39L})
      if (FieldText(Bewegung, 22, f) != FieldText(vergleich, 22, f)) return false;
    return true;
  };
  for (long richtung : {2L, 1L}) {
    ULONG st = DbsSelectISN(a, 22, 0, 2, Bewegung, start);
    if (st != dbs::kOk) {
      SystemFehler(st);
      paarFehlt = 1;
      Bewegung = vergleich;
      return 0;
    }
    for (;;) {
      ULONG isn = 0;
      st = richtung == 1 ? DbsFetchNext(a, 22, 0, 2, Bewegung, isn) : DbsFetchPrev(a, 22, 0, 2, Bewegung, isn);
      if (st == dbs::kEndOfIndex || ((st == dbs::kOk || st == dbs::kOutsideRange) && !gehoert())) break;
      if (st != dbs::kOk && st != dbs::kOutsideRange) {
        SystemFehler(st);
        paarFehlt = 1;
        Bewegung = vergleich;
        return 0;
      }
      if (isn != start && FieldText(Bewegung, 22, 10) == FieldText(vergleich, 22, 10) &&
          MidPadded(FieldText(Bewegung, 22, 6), 1, 3) != MidPadded(FieldText(vergleich, 22, 6), 1, 3)) {
        paarIsn = isn;
        break;
      }
    }
    if (paarIsn) break;
  }
  Bewegung = vergleich;
  if (paarIsn == 0) {
    paarFehlt = 1;
    return 0;
  }
  SCString paar;
  ULONG st = DbsLockSelected(a, 22, 2, 2, paar, paarIsn);
  if (Sperrstatus(st)) return -2;
  if (st != dbs::kOk) {
    SystemFehler(st);
    paarFehlt = 1;
  }
  return 0;
}

// ======== Reorder proposal (36) ========

void SCDLVREV::bestellvorschlagPflegen() {
  const long a = static_cast<long>(appl);
  prozedurFehler = 0;
  const bool proLager = CharAt(Mwi, 2) == 'L';
  const double jetzt = proLager ? FieldNumber(Lager, 24, 8) : FieldNumber(Teil, 6, 30);
  const double meldebestand = proLager ? FieldNumber(Lager, 24, 6) : FieldNumberIfDefined(TeilDispo, 27, 22);
  const double limit = proLager ? FieldNumber(Lager, 24, 7) : FieldNumberIfDefined(TeilDispo, 27, 23);
  const double vorher = bestandsModus == 1 ? jetzt + buchungsMenge : jetzt - buchungsMenge;
  if (bestandsModus == 1) {
    unterLimitMenge = 0;
    if (jetzt < limit) unterLimitMenge = std::min(buchungsMenge, limit - jetzt);
  }
  const char art = FieldChar1IfDefined(Teil, 6, 1);
  if (art != ' ' && art != 'L') return;
  if (CharAt(Mwi, 4) != CharAt(Abfragetabelle, 2) || CharAt(FieldText(Teil, 6, 14), 1) != 'V') return;
  const double R = meldebestand, N = jetzt, V = vorher;

  if (R == 0 || (R < V && R < N)) return;
  Meldesatz = BlankRecord(36);
  PutField(Meldesatz, 36, 3, "1");
  PutField(Meldesatz, 36, 4, FieldText(Teil, 6, 3));
  PutField(Meldesatz, 36, 5, FieldText(Lager, 24, 4));
  const SCString schluessel = Meldesatz;
  ULONG isn = 0;
  ULONG st = DbsSelect(a, 36, 0, 1, Meldesatz, isn);
  if (st != dbs::kOk && st != dbs::kNextDelivered && st != dbs::kNotFound) {
    SystemFehler(st);
    prozedurFehler = -1;
    return;
  }
  const bool vorhanden = st != dbs::kNotFound && FieldText(Meldesatz, 36, 3) == FieldText(schluessel, 36, 3) &&
                         FieldText(Meldesatz, 36, 4) == FieldText(schluessel, 36, 4) &&
                         FieldText(Meldesatz, 36, 5) == FieldText(schluessel, 36, 5);
  auto schreibfehler = [&](ULONG s) {
    if (s >= 40 && s <= 44) {
      DbFehlerAnfrage.lFehler = static_cast<long>(s);
      SvcDBError(DbFehlerAnfrage);
      if (DbFehlerAnfrage.lAntwort != 0) prozedurFehler = -1;
    } else {
      SystemFehler(s);
      prozedurFehler = -1;
    }
  };
  auto sperren = [&]() -> bool {
    ULONG s = DbsLockSelected(a, 36, 1, 1, Meldesatz, isn);
    if (s == dbs::kOk) return true;
    if (!Sperrstatus(s)) SystemFehler(s);
    return false;
  };
  const bool loeschen = (R > V && R <= N) || (R <= V && R <= N);
  if (loeschen) {
    if (!vorhanden || !sperren()) return;
    st = DbsDelete(a, 36, Meldesatz, isn);
    if (st != dbs::kOk && st != dbs::kGone && st != 30) schreibfehler(st);
    return;
  }
  if (R > V && R > N && vorhanden) {
    if (!IsBlank(FieldText(Meldesatz, 36, 1))) return;
    // the lock reads the record again: changes follow it
    if (!sperren()) return;
    PutField(Meldesatz, 36, 2, Arbeitsdatum);
    double z = FieldNumber(Meldesatz, 36, 14) + (bestandsModus == 1 ? 1 : -1);
    if (z <= 0) z = 1;
    wertFormatieren(z, DDf(36, 14, 1), Meldesatz, 36, 14);
    st = DbsUpdate(a, 36, Meldesatz, isn);
    if (st != dbs::kOk) schreibfehler(st);
    return;
  }
  // create, or refresh an existing proposal
  if (vorhanden && !sperren()) return;
  if (!vorhanden) Meldesatz = schluessel;
  PutField(Meldesatz, 36, 2, Arbeitsdatum);
  PutField(Meldesatz, 36, 3, "1");
  PutField(Meldesatz, 36, 8, MidPadded(GV_modul.Get(), 1, 3) + Menuecode);
  PutField(Meldesatz, 36, 9, FieldText(Bewegung, 22, 7));
  PutField(Meldesatz, 36, 10, FieldText(Bewegung, 22, 10));
  PutField(Meldesatz, 36, 11, FieldText(Bewegung, 22, 11));
  wertFormatieren(1, DDf(36, 14, 1), Meldesatz, 36, 14);
  const double bestellmenge = FieldNumberIfDefined(TeilDispo, 27, 8);
  double faktor = 1;
  SCString einheit = FieldText(Teil, 6, 13);
  if (bestellmenge != 0) {
    ZahlSetzen(Meldesatz, 36, 16, FieldText(TeilDispo, 27, 8));
    const SCString e7 = FieldTextIfDefined(TeilDispo, 27, 7);
    if (UpperCp850(FitLeft(einheit, 6)) != UpperCp850(FitLeft(e7, 6))) {
      Einheit = BlankRecord(25);
      PutField(Einheit, 25, 1, einheit);
      PutField(Einheit, 25, 2, e7);
      PutField(Einheit, 25, 3, FieldText(Teil, 6, 3));
      if (DbsSelect(a, 25, 0, 1, Einheit) == dbs::kOk) {
        double z = FieldNumber(Einheit, 25, 4), n = FieldNumber(Einheit, 25, 5);
        faktor = (z == 0 ? 1 : z) / (n == 0 ? 1 : n);
        einheit = e7;
      }
    }
  } else {
    mengeFormatieren(buchungsMenge, Meldesatz, 36, 16);
  }
  PutFieldIfDefined(Meldesatz, 36, 17, einheit);
  wertFormatieren(faktor, DDf(22, 29, 1), Meldesatz, 36, 18);
  PutFieldIfDefined(Meldesatz, 36, 19, FieldText(Teil, 6, 13));
  if (vorhanden) {
    st = DbsUpdate(a, 36, Meldesatz, isn);
    if (st != dbs::kOk) schreibfehler(st);
    return;
  }
  PutField(Meldesatz, 36, 6, "00000000");
  PutFieldIfDefined(Meldesatz, 36, 12, FieldText(Bewegung, 22, 2));
  PutFieldIfDefined(Meldesatz, 36, 20, FieldText(Teil, 6, 21));
  PutFieldIfDefined(Meldesatz, 36, 21, FieldText(Bewegung, 22, 17));
  PutFieldIfDefined(Meldesatz, 36, 22, SCString(CharAt(FieldText(Bewegung, 22, 18), 1)) + " ");
  PutFieldIfDefined(Meldesatz, 36, 23, FieldText(Bewegung, 22, 19));
  PutFieldIfDefined(Meldesatz, 36, 24, FieldText(Bewegung, 22, 20));
  ULONG neu = 0;
  st = DbsInsert(a, 36, Meldesatz, neu);
  if (st != dbs::kOk) schreibfehler(st);
}

// ======== Movement statistics (32) ========

void SCDLVREV::statistikFortschreiben() {
  frame::LocalBlock blk;
  const long a = static_cast<long>(appl);
  prozedurFehler = 0;
  if (FieldChar1IfDefined(Teil, 6, 1) == 'P') return;
  const SCString stufeText = FieldTextIfDefined(TeilDispo, 27, 12);
  long stufe = WholeNumber(stufeText);
  if (stufe <= 0) return;
  const long startStufe = stufe;
  const char periodenArt = CharAt(Mwistat1, 38);
  const SCString datum = FieldText(Bewegung, 22, 2);
  SCString ausgeschlossen;
  IniQueryValue("INVENTUR", "LAGEREXKL", ausgeschlossen);
  const SCString lager = MidPadded(FieldText(Bewegung, 22, 6), 1, 3);
  const bool inventurRelevant = ausgeschlossen.view().find("\"" + std::string(TrimBlanks(lager).view()) + "\"") ==
                                std::string_view::npos;
  const double q = Bewegungsmenge, w = FieldNumber(Bewegung, 22, 33);
  const bool anlegenVerboten = MidPadded(GV_modul.Get(), 1, 3) == "459" || Menuecode == "459" ||
                               MidPadded(GV_modul.Get(), 1, 3) == "464";
  for (;;) {
    const long paesse = periodenArt == '4' ? 1 : 2;
    for (long pass = 1; pass <= paesse; ++pass) {
      SCString satz = BlankRecord(32);
      PutField(satz, 32, 1, MidPadded(datum, 1, 4));
      // period of the first pass: 1 the calendar week, 2 the month, 3 the quarter
      SCString periode = "00";
      if (pass == 1 && periodenArt == '1') periode = Kalenderwoche(datum);
      if (pass == 1 && periodenArt == '2') periode = MidPadded(datum, 5, 2);
      if (pass == 1 && periodenArt == '3')
        periode = SCString("0") + SCString(std::to_string((WholeNumber(MidPadded(datum, 5, 2)) + 2) / 3));
      PutField(satz, 32, 2, periode);
      PutField(satz, 32, 3, FieldText(Bewegung, 22, 5));
      if (stufe == 2 || stufe == 4) PutField(satz, 32, 4, lager);
      if (stufe == 3 || stufe == 4) {
        PutField(satz, 32, 5, "1");
        PutField(satz, 32, 6, FieldText(Bewegung, 22, 16));
      }
      PutFieldIfDefined(satz, 32, 24, SCString(std::to_string(stufe)));
      ULONG isn = 0;
      ULONG st = DbsSelect(a, 32, 1, 1, satz, isn);
      bool vorhanden = st == dbs::kOk;
      if (st == dbs::kNextDelivered || st == dbs::kNotFound) {
        if (st == dbs::kNextDelivered) DbsUnlock(a, 32, 1, isn);
        if (anlegenVerboten) continue;
      } else if (st != dbs::kOk) {
        SystemFehler(st);
        prozedurFehler = -1;
        return;
      }
      if (!vorhanden) {
        const SCString neu = satz;
        satz = BlankRecord(32);
        for (long f : {1L, 2L, 3L, 4L, 5L, 6L, 24L}) PutFieldIfDefined(satz, 32, f, FieldTextIfDefined(neu, 32, f));
      }
      PutFieldIfDefined(satz, 32, 25, FieldText(Teil, 6, 13));
      auto buchen = [&](long feld, double wert, long fmtRt, long fmtFeld, long slot) {
        if (!HasField(32, feld)) return;
        SCString ziel = satz;
        const SCString fmt = fmtRt ? DDf(fmtRt, fmtFeld, 1) : DDf(32, feld, 1);
        if (wertFormatieren(FieldNumber(satz, 32, feld) + wert, fmt, ziel, 32, feld) != 0) {
          Meldung("F311045", SCString(std::to_string(slot)));
          prozedurFehler = -1;
          return;
        }
        satz = ziel;
      };
      const double wertFeld21 = (stufe == 1 || stufe == 3) ? statistikWert : statistikWertLager;
      wertFormatieren(wertFeld21, DDf(6, 26, 1), satz, 32, 21);
      bool abbrechen = false;
      for (long slot = 1; slot <= 10 && !abbrechen; ++slot) {
        const char code = CharAt(Statistikparameter, slot);
        if (code == '0' || code == ' ') continue;
        const double vz = code == '2' ? -1 : 1;
        switch (slot) {
          case 1:
            if (code == '3') {
              if (q < 0) abbrechen = true;
              else buchen(7, q, 6, 26, 1);
            } else {
              buchen(7, vz * q, 6, 26, 1);
            }
            break;
          case 2:
            buchen(8, vz * q, 6, 26, 2);
            buchen(9, vz * w, 6, 27, 2);
            break;
          case 3: {
            if (code == '3' && q > 0) {
              abbrechen = true;
              break;
            }
            const double s = code == '1' ? q : -q;
            buchen(10, s, 0, 0, 3);
            if (inventurRelevant && HasField(32, 27)) buchen(27, s, 0, 0, 3);
            break;
          }
          case 4:
            buchen(11, vz * q, 6, 26, 4);
            buchen(12, vz * w, 6, 27, 4);
            break;
          case 6: buchen(16, vz * q, 6, 15, 6); break;
          case 7:
            if (unterLimitMenge != 0) {
              buchen(18, unterLimitMenge, 6, 15, 7);
              buchen(17, 1, 0, 0, 7);
            }
            break;
          case 10: {
            const double bestand = (stufe == 2 || stufe == 4) ? statistikBestandLager : FieldNumber(Teil, 6, 30);
            if (HasField(32, 22)) wertFormatieren(bestand, DDf(6, 26, 1), satz, 32, 22);
            break;
          }
          case 5: {
            const long kz = WholeNumber(FieldTextIfDefined(DispoNachher, 23, 30));
            if (kz == 0 || kz == 999999) break;
            const long differenz = Tagnummer(datum) - Tagnummer(FieldTextIfDefined(DispoNachher, 23, 29));
            if (differenz == 0) break;
            buchen(13, static_cast<double>(differenz), 6, 29, 5);
            buchen(14, q, 6, 26, 5);
            if (HasField(32, 15)) {
              SCString ziel = satz;
              if (wertFormatieren(FieldNumber(satz, 32, 15) + 1, "N4   ", ziel, 32, 15) == 0) satz = ziel;
            }
            break;
          }
          default: break;  // slots 8 and 9 do nothing
        }
      }
      if (abbrechen) {
        if (vorhanden) DbsUnlock(a, 32, 1, isn);
        return;
      }
      ULONG neu = 0;
      st = vorhanden ? DbsUpdate(a, 32, satz, isn) : DbsInsert(a, 32, satz, neu);
      if (st == dbs::kOk) continue;
      if (st >= 40 && st <= 44) {
        DbFehlerAnfrage.lFehler = static_cast<long>(st);
        SvcDBError(DbFehlerAnfrage);
        if (DbFehlerAnfrage.lAntwort != 0) {
          prozedurFehler = -1;
          return;
        }
        continue;
      }
      SystemFehler(st);
      prozedurFehler = -1;
      return;
    }
    if (stufe == 4) stufe = 3;
    else if (stufe == 3) stufe = startStufe == 4 ? 2 : 1;
    else if (stufe == 2) stufe = 1;
    else break;
  }
  unterLimitMenge = 0;
}

// ======== Storage-place allocations ========

long SCDLVREV::lagerplatzZuordnungenStornieren(const SCString& modus) {
  const long a = static_cast<long>(appl);
  if (bewegungsDatei == 138 || CharAt(FieldText(Teil, 6, 87), 1) != '1' || !HasField(84, 34)) return 0;
  const bool normal = modus == " ?!normBew?! ";
  const bool konsi = modus == " ?!KonsiBew?! ";
  const bool umlagern = !normal && !konsi;
  if (umlagern && (!HasField(84, 35) || IsBlank(modus))) return 0;
  if (konsi && CharAt(FieldText(Kopf, 38, 8), 1) != CharAt(Rest, 28)) return 0;
  SCString art = FieldText(Bewegung, 22, 7);
  if (konsi) {
    const SCString liefer = SCString(CharAt(Bukennz, 1)) + SCString(CharAt(Bukennz, 11));
    const SCString storno = SCString(CharAt(Bukennz, 2)) + SCString(CharAt(Bukennz, 11));
    art = MidPadded(art, 1, 2) == liefer ? storno : liefer;
  }
  Zuordnung = BlankRecord(86);
  PutField(Zuordnung, 86, 22, art);
  PutField(Zuordnung, 86, 23, FieldText(Bewegung, 22, 10));
  PutField(Zuordnung, 86, 24, FieldText(Bewegung, 22, 11));
  const SCString schluessel = Zuordnung;
  ULONG zIsn = 0;
  ULONG st = DbsSelect(a, 86, 0, 4, Zuordnung, zIsn);
  if (st == dbs::kNotFound) return 0;
  if (st != dbs::kOk && st != dbs::kNextDelivered) return SystemFehler(st);
  long bewegt = 0;
  for (;;) {
    for (long f : {22L, 23L, 24L})
      if (FieldText(Zuordnung, 86, f) != FieldText(schluessel, 86, f)) return umlagern && bewegt ? 1 : 0;
    Platz = BlankRecord(84);
    PutField(Platz, 84, 1, FieldText(Zuordnung, 86, 14));
    PutField(Platz, 84, 2, FieldText(Zuordnung, 86, 15));
    st = DbsSelect(a, 84, 0, 1, Platz);
    if (st != dbs::kOk) return SystemFehler(st);
    if (!umlagern) {
      if (CharAt(FieldText(Platz, 84, 34), 1) == '1') {
        Meldung("F000262", TrimBlanks(FieldText(Platz, 84, 1)), TrimBlanks(FieldText(Platz, 84, 2)));
        return 1;
      }
    } else if (CharAt(FieldText(Platz, 84, 33), 1) == 'V' && !IsBlank(FieldText(Platz, 84, 35)) &&
               FieldText(Platz, 84, 35) != FitLeft(FieldText(Bewegung, 22, 17), DDl(84, 35, 1))) {
      if (DbsLockSelected(a, 86, 1, 4, Zuordnung, zIsn) != dbs::kOk) return 0;
      const SCString alterPlatz = FieldText(Zuordnung, 86, 15);
      PutField(Zuordnung, 86, 15, modus);
      PutFieldIfDefined(Zuordnung, 86, 19, modus);
      st = DbsUpdate(a, 86, Zuordnung, zIsn);
      if (st != dbs::kOk && !(st >= 40 && st <= 44)) {
        SystemFehler(st);
        return 0;
      }
      SCString ziel = BlankRecord(84);
      PutField(ziel, 84, 1, FieldText(Zuordnung, 86, 14));
      PutField(ziel, 84, 2, modus);
      st = DbsSelect(a, 84, 0, 1, ziel);
      const bool zielFehlt = st == dbs::kNextDelivered || st == dbs::kNotFound;
      if (!zielFehlt && st != dbs::kOk) return SystemFehler(st);
      SCString bestand = BlankRecord(85);
      PutField(bestand, 85, 3, FieldText(Bewegung, 22, 6));
      PutField(bestand, 85, 4, modus);
      PutField(bestand, 85, 5, FieldText(Bewegung, 22, 5));
      PutField(bestand, 85, 6, FieldText(Zuordnung, 86, 5));
      const SCString bestandSchluessel = bestand;
      st = DbsSelect(a, 85, 0, 1, bestand);
      if (st != dbs::kOk) {
        SCString alt = bestandSchluessel;
        PutField(alt, 85, 4, alterPlatz);
        SCString neu;
        if (DbsSelect(a, 85, 0, 1, alt) == dbs::kOk) {
          neu = BlankRecord(85);
          for (long f : {3L, 5L, 6L, 10L, 17L}) PutFieldIfDefined(neu, 85, f, FieldTextIfDefined(alt, 85, f));
        } else {
          neu = bestandSchluessel;
        }
        PutField(neu, 85, 4, modus);
        PutFieldIfDefined(neu, 85, 8, FieldTextIfDefined(Zuordnung, 86, 41));
        PutFieldIfDefined(neu, 85, 14, GV_termin.Get());
        PutFieldIfDefined(neu, 85, 16, Benutzerkurz);
        ULONG n = 0;
        st = DbsInsert(a, 85, neu, n);
        if (st != dbs::kOk && !(st >= 40 && st <= 44)) return SystemFehler(st);
      }
      if (zielFehlt) {
        SCString neu = BlankRecord(84);
        if (FieldText(Platz, 84, 2) == FitLeft(alterPlatz, DDl(84, 2, 1))) neu = Platz;
        else PutField(neu, 84, 1, FieldText(Bewegung, 22, 6));
        PutField(neu, 84, 2, modus);
        PutFieldIfDefined(neu, 84, 3, "Storno");
        PutFieldIfDefined(neu, 84, 11, "1");
        for (long f : {18L, 19L, 20L, 33L}) PutFieldIfDefined(neu, 84, f, "");
        PutFieldIfDefined(neu, 84, 24, "1");
        PutFieldIfDefined(neu, 84, 26, GV_termin.Get());
        PutFieldIfDefined(neu, 84, 32, "2");
        PutFieldIfDefined(neu, 84, 35, FieldText(Bewegung, 22, 17));
        ULONG n = 0;
        st = DbsInsert(a, 84, neu, n);
        if (st != dbs::kOk && !(st >= 40 && st <= 44)) return SystemFehler(st);
      }
      bewegt = 1;
    }
    st = DbsFetchNext(a, 86, 0, 4, Zuordnung, zIsn);
    if (st == dbs::kEndOfIndex) return 0;
    if (st != dbs::kOk && st != dbs::kOutsideRange) return SystemFehler(st);
  }
}
