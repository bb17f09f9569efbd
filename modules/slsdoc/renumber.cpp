// Renumbering of the positions of the current document: position numbers
// become one, two, three ... position steps in their present order, the
// sub-positions within a position one, two ... sub-steps. The dispo record
// and the allocation records follow each position, the order statistics are
// told. The positions first move to temporary sub-positions ("A001" ...)
// and then to their final ones. The whole renumbering is one unit of work:
// a stop in the middle leaves the document as it was.
#include <cmath>
#include <string>
#include <unordered_map>

#include "frame/fields.h"
#include "hookfn/sales_stats.h"
#include "runlib/ini.h"
#include "slsdoc.h"

using namespace frame::fields;

long SCSLSDOC::PositionenNeuNummerieren() {
  frame::LocalBlock blk;
  const long a = static_cast<long>(appl);
  const long p = rtype::POSITION, d = rtype::DISPOSATZ, r = rtype::ZUORDNUNG, k = KopfSatzart;
  auto box = [&](const char* key, const SCString& p1, const SCString& p2) {
    Interaktion.appl = a;
    Interaktion.sPar1 = p1;
    Interaktion.sPar2 = p2;
    Interaktion.sMeldung = key;
    SvcConfirmBox(Interaktion);
  };
  // 1-2. Status limit and refusal.
  SCString wert;
  long grenze = 0;
  if (k == rtype::ANGEBOTSKOPF) {
    IniQueryValue("PGM105", "NeuNumVZ", wert);
    grenze = WholeNumber(TrimBlanks(wert));
    if (grenze <= 0) grenze = 19;
  } else {
    IniQueryValue("SLSDOC", "NeuNumVZ", wert);
    grenze = WholeNumber(TrimBlanks(wert));
    if (grenze < 1) grenze = 19;
    if (grenze > 39) grenze = 39;
  }
  const SCString art = MID(FieldTextIfDefined(KopfPuffer, k, 2), 1, 1);
  const SCString status = MID(FieldTextIfDefined(KopfPuffer, k, 4), 1, 2);
  if ((art != " " && art != "P") || WholeNumber(status) > grenze) {
    box("F435126", art + status + "@", "");
    return 0;
  }
  const long schritt = Nummernschritt > 0 ? Nummernschritt : 10;
  long unterschritt = UposSchritt >= 1 ? UposSchritt : 20;
  if (MID(FieldTextIfDefined(KopfPuffer, k, 6), 1, 1) == AbrufKennung && UPOSBEIABRUF != 0) unterschritt = UPOSBEIABRUF;
  const SCString beleg = FieldTextIfDefined(KopfPuffer, k, 1);
  const long l11 = DDl(p, 11), l12 = DDl(p, 12);
  const double grenze11 = std::pow(10.0, l11) - 1;

  long gezaehlt = 0, verarbeitet = 0;
  // The walk over the document's positions (index 1); `schritt` handles one
  // record and tells whether it was changed (then the walk re-positions on
  // the before image). false from `schritt` stops.
  auto gehoert = [&](const SCString& s) {
    return FieldTextIfDefined(s, p, 9) == Belegbuchstabe && FieldTextIfDefined(s, p, 10) == beleg;
  };
  enum Ausgang { kWeiter, kGeaendert, kStopp };
  auto gehen = [&](auto&& tun) -> bool {
    SCString satz = BlankRecord(p);
    PutFieldIfDefined(satz, p, 9, Belegbuchstabe);
    PutFieldIfDefined(satz, p, 10, beleg);
    ULONG isn = 0;
    long st = static_cast<long>(DbsSelect(a, p, 0, 1, satz, isn));
    if (st == dbs::kNotFound) return true;
    for (;;) {
      if (st != dbs::kOk && st != dbs::kNextDelivered) {
        SysFehlerAnfrage.appl = a;
        SysFehlerAnfrage.lFehler = st;
        SvcSysError(SysFehlerAnfrage);
        return false;
      }
      if (!gehoert(satz)) return true;
      const SCString vorher = satz;
      const Ausgang aus = tun(satz, isn);
      if (aus == kStopp) return false;
      if (aus == kGeaendert) {
        satz = vorher;
        st = static_cast<long>(DbsSelect(a, p, 0, 1, satz, isn));
        if (st == dbs::kNotFound) return true;
      } else {
        st = static_cast<long>(DbsFetchNext(a, p, 0, 1, satz, isn));
        if (st == dbs::kEndOfIndex) return true;
        if (st == dbs::kOutsideRange) st = dbs::kOk;
      }
    }
  };
  auto formatiert = [&](long zahl, long rt, long f, SCString& text) {
    FormatAnfrage.appl = a;
    FormatAnfrage.lModus = 1;
    FormatAnfrage.dWert = static_cast<double>(zahl);
    FormatAnfrage.sFormat = DDf(rt, f);
    if (SvcFormatValue(FormatAnfrage) != 0 || FormatAnfrage.lFehler != 0) {
      Interaktion.appl = a;
      Interaktion.sMeldung = "F435127";
      SvcMessageBox(Interaktion, 0, nullptr);
      return false;
    }
    text = RIGHT(FitRight(FormatAnfrage.sErgebnis, DDl(rt, f)), DDl(rt, f));
    return true;
  };
  auto sysFehler = [&](long st) {
    SysFehlerAnfrage.appl = a;
    SysFehlerAnfrage.lFehler = st;
    SvcSysError(SysFehlerAnfrage);
    return kStopp;
  };
  // 8. One position to its new key, with dispo and allocation records.
  auto aendern = [&](SCString& satz, ULONG isn, const SCString& neuPos, const SCString& neuUpos) -> Ausgang {
    const SCString sicher = PosSatz;
    PosSatz = satz;
    Antwort = 0;
    ZeilenartErmitteln();
    PosSatz = sicher;
    if (Antwort < 0) return kStopp;
    const long rang = ZeilenartErgebnis - 3;
    const SCString altPos = FieldTextIfDefined(satz, p, 11), altUpos = FieldTextIfDefined(satz, p, 12);
    long st = static_cast<long>(DbsLockSelected(a, p, 1, 1, satz, isn));
    if (st != dbs::kOk) return sysFehler(st);
    SCString dispo, dispoVorher;
    ULONG disn = 0;
    if (rang <= 3) {
      dispo = BlankRecord(d);
      PutFieldIfDefined(dispo, d, 9, Belegbuchstabe);
      PutFieldIfDefined(dispo, d, 11, beleg);
      PutFieldIfDefined(dispo, d, 12, altPos);
      PutFieldIfDefined(dispo, d, 40, altUpos);
      st = static_cast<long>(DbsSelect(a, d, 1, 4, dispo, disn));
      if (st != dbs::kOk) return sysFehler(st);
      dispoVorher = dispo;
    }
    const SCString posVorher = satz;
    PutFieldIfDefined(satz, p, 5, MID(Tagesdatum, 1, 6));
    PutFieldIfDefined(satz, p, 11, neuPos);
    PutFieldIfDefined(satz, p, 12, neuUpos);
    st = static_cast<long>(DbsUpdate(a, p, satz, isn, 0));
    if (st != dbs::kOk && st != 42 && st != 44) return sysFehler(st);
    if (rang <= 3) {
      PutFieldIfDefined(dispo, d, 6, MID(Tagesdatum, 1, 6));
      PutFieldIfDefined(dispo, d, 57, GV_sbkurz.Get());
      PutFieldIfDefined(dispo, d, 12, neuPos);
      PutFieldIfDefined(dispo, d, 40, neuUpos);
      st = static_cast<long>(DbsUpdate(a, d, dispo, disn, 0));
      if (st != dbs::kOk && st != 42 && st != 44) return sysFehler(st);
      AEstatAUF(appl, 2, satz, dispo, KopfPuffer, posVorher, dispoVorher, KopfPuffer, KundenSatz, TeilSatz, Teil28Satz,
                Teil27Satz);
    }
    if (rang <= 2) {
      for (;;) {
        SCString res = BlankRecord(r);
        PutFieldIfDefined(res, r, 10, Belegbuchstabe);
        PutFieldIfDefined(res, r, 11, beleg);
        PutFieldIfDefined(res, r, 12, altPos);
        PutFieldIfDefined(res, r, 13, altUpos);
        const SCString schluessel = res;
        ULONG risn = 0;
        st = static_cast<long>(DbsSelect(a, r, 0, 1, res, risn));
        if (st != dbs::kOk && st != dbs::kNextDelivered) break;
        bool gleich = true;
        for (long f : {10L, 11L, 12L, 13L})
          if (FieldTextIfDefined(res, r, f) != FieldTextIfDefined(schluessel, r, f)) gleich = false;
        if (!gleich) break;
        if (DbsLockSelected(a, r, 1, 1, res, risn) != dbs::kOk) {
          sysFehler(static_cast<long>(DbsLockSelected(a, r, 1, 1, res, risn)));
          break;
        }
        PutFieldIfDefined(res, r, 12, neuPos);
        PutFieldIfDefined(res, r, 13, neuUpos);
        st = static_cast<long>(DbsUpdate(a, r, res, risn, 0));
        if (st != dbs::kOk && st != 42 && st != 44) {
          sysFehler(st);
          break;
        }
      }
    }
    ++verarbeitet;
    return kGeaendert;
  };

  // 4. First pass: the number map.
  std::unordered_map<long, long> karte;
  long neu = 0, vorige = -1;
  bool ok = gehen([&](SCString& satz, ULONG) {
    ++gezaehlt;
    const long nr = WholeNumber(FieldTextIfDefined(satz, p, 11));
    if (nr != vorige) {
      neu += schritt;
      karte[nr] = neu;
      vorige = nr;
    }
    return kWeiter;
  });
  auto stopp = [&] {
    box("M731029", TrimBlanks(STR(verarbeitet)) + "@", TrimBlanks(STR(gezaehlt)) + "@");
    return 0L;
  };
  if (!ok) return stopp();
  if (neu > grenze11) {
    box("F731121", "", "");
    return 0;
  }
  dbs::UnitOfWork einheit(a);
  if (!einheit.begun()) {
    SysFehlerAnfrage.appl = a;
    SysFehlerAnfrage.lFehler = static_cast<long>(einheit.status());
    SvcSysError(SysFehlerAnfrage);
    return 0;
  }
  auto abbrechen = [&] {
    einheit.Rollback();
    verarbeitet = 0;
    return stopp();
  };
  // 6. Second pass: temporary sub-positions.
  verarbeitet = 0;
  char buchstabe = 'A';
  long zaehler = 0;
  const long zaehlerGrenze = static_cast<long>(std::pow(10.0, DDl(d, 40) - 1)) - 1;
  ok = gehen([&](SCString& satz, ULONG isn) {
    if (MID(FieldTextIfDefined(satz, p, 12), 1, 1) > SCString("@")) return kWeiter;
    SCString neuPos;
    if (!formatiert(karte[WholeNumber(FieldTextIfDefined(satz, p, 11))], p, 11, neuPos)) return kStopp;
    if (zaehler >= zaehlerGrenze) ++buchstabe, zaehler = 0;
    ++zaehler;
    const std::string temp = std::string(1, buchstabe) + std::to_string(10000 + zaehler).substr(2);
    return aendern(satz, isn, neuPos, FitLeft(SCString(temp.c_str()), l12));
  });
  if (!ok) return abbrechen();
  // 7. Third pass: final sub-positions.
  verarbeitet = 0;
  long zaehlerUpos = 0;
  SCString letztePos;
  const double grenze40 = std::pow(10.0, DDl(d, 40)) - 1;
  bool zuGross = false;
  ok = gehen([&](SCString& satz, ULONG isn) {
    if (MID(FieldTextIfDefined(satz, p, 12), 1, 1) < SCString("A")) return kWeiter;
    const SCString pos = FieldTextIfDefined(satz, p, 11);
    zaehlerUpos = pos == letztePos ? zaehlerUpos + unterschritt : unterschritt;
    letztePos = pos;
    if (zaehlerUpos > grenze40) {
      zuGross = true;
      return kStopp;
    }
    SCString neuUpos;
    if (!formatiert(zaehlerUpos, p, 12, neuUpos)) return kStopp;
    return aendern(satz, isn, pos, neuUpos);
  });
  if (!ok) {
    if (zuGross) box("F731121", "", "");
    return abbrechen();
  }
  einheit.Commit();
  box("M731028", TrimBlanks(STR(gezaehlt)) + "@", "");
  return 1;
}
