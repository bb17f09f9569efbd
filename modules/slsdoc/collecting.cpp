// Merging the item lines of one document that carry the same part: the
// lines chosen in the selection (position and part ranges) are copied into
// the application's work table 64, read back by part and position number;
// each further line of a part with the same field 52 is added to the first
// (lowest-numbered) one, which is re-valued with the summed quantity, and
// then deleted with its dispo record and its surcharge lines. Each group is
// written in one unit of work, the surviving line first.
#include <vector>

#include "frame/fields.h"
#include "slsdoc.h"

using namespace frame::fields;

namespace {
constexpr long kArbeitsdatei = 64;
}

long SCSLSDOC::PositionenSammeln() {
  frame::LocalBlock blk;
  const long a = static_cast<long>(appl);
  const long p = rtype::POSITION;
  DbsDropTmpIndex(a);
  SvcConfirmBox("M000023", a);
  const long felder[7] = {13, 11, 0, 0, 0, 0, 0};
  if (DbsCreateTmpIndex(a, p, 0, 0, felder) != dbs::kOk) {
    Interaktion.sMeldung = "F000032";
    MeldungZeigen();
    return 0;
  }
  auto sysFehler = [&](ULONG st) {
    SysFehlerAnfrage.appl = a;
    SysFehlerAnfrage.lFehler = static_cast<long>(st);
    SvcSysError(SysFehlerAnfrage);
    return 0L;
  };
  SCString satz = BlankRecord(p);
  PutFieldIfDefined(satz, p, 9, Belegbuchstabe);
  PutFieldIfDefined(satz, p, 10, FieldTextIfDefined(KopfPuffer, KopfSatzart, 1));
  FormatAnfrage.appl = a;
  FormatAnfrage.lModus = 1;
  FormatAnfrage.dWert = static_cast<double>(SammelPosVon);
  FormatAnfrage.sFormat = DDf(p, 11);
  if (SvcFormatValue(FormatAnfrage) == 0 && FormatAnfrage.lFehler == 0)
    PutFieldIfDefined(satz, p, 11, FitRight(TrimBlanks(FormatAnfrage.sErgebnis), DDl(p, 11)));
  ULONG isn = 0;
  ULONG st = DbsSelect(a, p, 0, 1, satz, isn);
  long gesammelt = 0;
  if (st != dbs::kNotFound && st != dbs::kOk && st != dbs::kNextDelivered) return sysFehler(st);
  while (st == dbs::kOk || st == dbs::kNextDelivered || st == dbs::kOutsideRange) {
    const long nummer = WholeNumber(TrimBlanks(FieldTextIfDefined(satz, p, 11)));
    if (FieldTextIfDefined(satz, p, 9) != MID(Belegbuchstabe, 1, 1) ||
        FieldTextIfDefined(satz, p, 10) != FieldTextIfDefined(KopfPuffer, KopfSatzart, 1) || nummer > SammelPosBis)
      break;
    const SCString teil = FieldTextIfDefined(satz, p, 13);
    if (nummer >= SammelPosVon && MID(FieldTextIfDefined(satz, p, 1), 1, 1) == MID(RestKennungen, 1, 1) &&
        FieldTextIfDefined(satz, p, 46) == "2" && MID(FieldTextIfDefined(satz, p, 2) + " ", 1, 1) == " " &&
        !(FieldTextIfDefined(satz, p, 3) > SCString("20")) && !(teil < FitLeft(SammelTeilVon, DDl(p, 13))) &&
        !(teil > FitLeft(SammelTeilBis, DDl(p, 13)))) {
      SCString kopie = satz;
      long neu = 0;
      if (DbsInsert(a, kArbeitsdatei, kopie, neu, 0) != dbs::kOk) {
        Interaktion.sMeldung = "F000033";
        MeldungZeigen();
        return 0;
      }
      ++gesammelt;
    }
    st = DbsFetchNext(a, p, 0, 1, satz, isn);
    if (st == dbs::kEndOfIndex) break;
    if (st != dbs::kOk && st != dbs::kOutsideRange) return sysFehler(st);
  }
  if (gesammelt == 0) {
    Interaktion.sMeldung = "F000047";
    MeldungZeigen();
    return 0;
  }
  return 1;
}

long SCSLSDOC::PositionenNeuBewerten() {
  frame::LocalBlock blk;
  const long a = static_cast<long>(appl);
  const long p = rtype::POSITION, d = rtype::DISPOSATZ;
  ZeilenArt = MaskenArt = 4;
  auto sysFehler = [&](ULONG st) {
    SysFehlerAnfrage.appl = a;
    SysFehlerAnfrage.lFehler = static_cast<long>(st);
    SvcSysError(SysFehlerAnfrage);
  };
  // The stored line of a work record and its dispo record; false after a
  // failure (shown).
  struct Zeile {
    SCString pos, dispo;
    ULONG posIsn = 0, dispoIsn = 0;
  };
  auto lesen = [&](const SCString& arbeit, Zeile& z) {
    z.pos = arbeit;
    ULONG st = DbsSelect(a, p, 0, 1, z.pos, z.posIsn);
    if (st != dbs::kOk) {
      sysFehler(st);
      return false;
    }
    z.dispo = BlankRecord(d);
    PutFieldIfDefined(z.dispo, d, 9, Belegbuchstabe);
    PutFieldIfDefined(z.dispo, d, 11, FieldTextIfDefined(KopfPuffer, KopfSatzart, 1));
    PutFieldIfDefined(z.dispo, d, 12, FieldTextIfDefined(z.pos, p, 11));
    PutFieldIfDefined(z.dispo, d, 40, FieldTextIfDefined(z.pos, p, 12));
    if (DbsSelect(a, d, 0, 4, z.dispo, z.dispoIsn) != dbs::kOk) {
      ParameterSetzen(Interaktion.sPar1, TrimBlanks(MID(FieldTextIfDefined(z.pos, p, 11), 1, 5)));
      Interaktion.sMeldung = "F000151";
      MeldungZeigen();
      return false;
    }
    return true;
  };
  auto faktor = [&](const SCString& dispo) {
    const double f = FieldNumberIfDefined(dispo, d, 34);
    return f == 0 ? 1 : f;
  };

  bool mengenGleich = true;
  SCString gruppe(DDl(rtype::TEILESTAMM, 3), '\0');
  std::vector<Zeile> zusammen;
  double summe = 0;
  bool ende = false;

  // One group: the lead gets the summed quantity and its values; then the
  // merged lines, their dispo records and surcharge lines go. All of it in
  // one unit of work.
  auto gruppeAbschliessen = [&]() -> bool {
    Zeile fuehrung;
    if (!lesen(SammelFuehrung, fuehrung)) return false;
    summe += FieldNumberIfDefined(fuehrung.dispo, d, 22) * faktor(fuehrung.dispo);
    PosSatz = PosGelesen = fuehrung.pos;
    DispoSatz = DispoAlt = fuehrung.dispo;
    FormatAnfrage.appl = a;
    FormatAnfrage.lModus = 0;
    FormatAnfrage.dWert = summe / faktor(fuehrung.dispo);
    FormatAnfrage.sFormat = DDf(rtype::TEILESTAMM, 15);
    if (SvcFormatValue(FormatAnfrage) != 0 || FormatAnfrage.lFehler != 0) {
      Interaktion.sMeldung = "F571006";
      MeldungZeigen();
      return false;
    }
    const SCString menge = FitRight(TrimBlanks(FormatAnfrage.sErgebnis), DDl(d, 22));
    for (long f : {22L, 23L, 24L, 26L}) PutFieldIfDefined(DispoSatz, d, f, MidPadded(menge, 1, DDl(d, f)));
    WertModus = 1;
    PositionswertBerechnen();
    if (Antwort < 0 || WertUeberlauf) return false;
    if (MID(FieldTextIfDefined(KopfSatz, KopfSatzart, 8), 1, 1) == BelegKennung28 || !mengenGleich)
      PutFieldIfDefined(DispoSatz, d, 26, SPACE(DDl(d, 26)));
    PutFieldIfDefined(PosSatz, p, 5, MID(Tagesdatum, 1, 6));
    PutFieldIfDefined(DispoSatz, d, 6, MID(Tagesdatum, 1, 6));
    PutFieldIfDefined(DispoSatz, d, 57, GV_sbkurz.Get());
    dbs::UnitOfWork einheit(a);
    ULONG st = einheit.begun() ? dbs::kOk : einheit.status();
    auto schreiben = [&](ULONG status) {
      if (st == dbs::kOk && status != dbs::kOk && status != 42 && status != 44) st = status;
    };
    SCString gesperrt = fuehrung.pos;
    if (st == dbs::kOk) schreiben(DbsLockSelected(a, p, 1, 1, gesperrt, fuehrung.posIsn));
    if (st == dbs::kOk) schreiben(DbsUpdate(a, p, PosSatz, fuehrung.posIsn, 0));
    gesperrt = fuehrung.dispo;
    if (st == dbs::kOk) schreiben(DbsLockSelected(a, d, 1, 4, gesperrt, fuehrung.dispoIsn));
    if (st == dbs::kOk) schreiben(DbsUpdate(a, d, DispoSatz, fuehrung.dispoIsn, 0));
    const SCString zuschlag = MID(RestKennungen, 4, 1);
    for (auto& z : zusammen) {
      if (st != dbs::kOk) break;
      schreiben(DbsDelete(a, p, z.pos, z.posIsn));
      if (st == dbs::kOk) schreiben(DbsDelete(a, d, z.dispo, z.dispoIsn));
      // The surcharge lines of the merged line's position.
      for (;;) {
        if (st != dbs::kOk) break;
        SCString zeile = z.pos;
        PutFieldIfDefined(zeile, p, 1, zuschlag);
        PutFieldIfDefined(zeile, p, 12, SPACE(DDl(p, 12)));
        ULONG zIsn = 0;
        ULONG s = DbsSelect(a, p, 0, 3, zeile, zIsn);
        if ((s != dbs::kOk && s != dbs::kNextDelivered) || MID(FieldTextIfDefined(zeile, p, 1), 1, 1) != zuschlag ||
            FieldTextIfDefined(zeile, p, 9) != FieldTextIfDefined(z.pos, p, 9) ||
            FieldTextIfDefined(zeile, p, 10) != FieldTextIfDefined(z.pos, p, 10) ||
            FieldTextIfDefined(zeile, p, 11) != FieldTextIfDefined(z.pos, p, 11))
          break;
        schreiben(DbsDelete(a, p, zeile, zIsn));
      }
    }
    if (st == dbs::kOk) st = einheit.Commit();
    else einheit.Rollback();
    AlleSperrenAufheben();
    if (st != dbs::kOk) {
      sysFehler(st);
      return false;
    }
    return true;
  };

  SCString arbeit = BlankRecord(p);
  ULONG st = DbsSelect(a, kArbeitsdatei, 0, 1, arbeit);
  if (st == dbs::kNotFound) return 1;
  if (st != dbs::kOk && st != dbs::kNextDelivered) {
    sysFehler(st);
    return 1;
  }
  SammelFuehrung = SCString();
  for (;;) {
    if (ende || FieldTextIfDefined(arbeit, p, 13) != gruppe) {
      if (!zusammen.empty() && !gruppeAbschliessen()) return 0;
      if (ende) return 1;
      zusammen.clear();
      summe = 0;
      SammelFuehrung = arbeit;
      gruppe = FieldTextIfDefined(arbeit, p, 13);
    } else if (FieldTextIfDefined(arbeit, p, 52) == FieldTextIfDefined(SammelFuehrung, p, 52)) {
      Zeile z;
      if (!lesen(arbeit, z)) return zusammen.empty() ? 1 : 0;
      if (FieldNumberIfDefined(z.dispo, d, 22) != FieldNumberIfDefined(z.dispo, d, 26)) mengenGleich = false;
      summe += FieldNumberIfDefined(z.dispo, d, 22) * faktor(z.dispo);
      zusammen.push_back(z);
    }
    st = DbsFetchNext(a, kArbeitsdatei, 0, 1, arbeit);
    if (st == dbs::kEndOfIndex || st == dbs::kNotFound) {
      ende = true;
    } else if (st != dbs::kOk && st != dbs::kNextDelivered && st != dbs::kOutsideRange) {
      sysFehler(st);
      return 0;
    }
  }
}
