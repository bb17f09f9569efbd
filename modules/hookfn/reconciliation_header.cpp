// The header phase of an order reconciliation: consignment store, order
// sums, header discounts, net values and processing state; storing the
// header; carrying the header discounts into the lines' net values. Also the
// two helpers of the run: rounding an amount to a field's format and the raw
// price of a part taken from its production-order dispositions.
#include <algorithm>

#include "frame/fields.h"
#include "reconciliation_run.h"
#include "runlib/b2c.h"
#include "runlib/dbs.h"
#include "runlib/dd.h"
#include "runlib/svc.h"

namespace hookfn::recon {

using namespace frame::fields;

namespace {
// Index of record type 23 in (kind, due date, part) order: the production
// order dispositions of one kind walked by due date.
constexpr long kDispoTerminIndex = 7;
}  // namespace

long Run::FeldwertRunden(double& wert, long rt, long feld) {
  wert = _iSCB2C::VAL(FeldwertFormatieren(applU_, inst_, data_, wert, rt, feld, "", ""));
  return 1;
}

void Run::KopfAbgleichen() {
  // Consignment store of the header.
  if (konsiAuftrag_) {
    if (IsBlank(FieldTextIfDefined(kopf_, kHead, 66))) Fehler(39);
  } else if (!IsBlank(FieldTextIfDefined(kopf_, kHead, 66))) {
    Fehler(40);
  }

  auto pruefen = [&](long feld, long n, double wert) {
    SCString text;
    long rc = KopfwertPruefen(feld, n, wert, text);
    if (rc != 0) Fehler(rc, feld, wert);
    PutFieldIfDefined(kopf_, kHead, feld, text);
  };
  pruefen(38, 24, WertSumme);
  pruefen(94, 24, BruttowertSumme);
  pruefen(95, 24, WertKz18Summe);
  if (HasField(kHead, 219)) pruefen(219, 24, GruppenwertSumme);
  if (HasField(kHead, 252)) pruefen(252, 24, GruppenrabattSumme);
  pruefen(96, 24, WertKz17Summe);
  pruefen(39, 26, RohertragSumme);
  pruefen(69, 34, Gewicht39Summe);
  pruefen(125, 34, Gewicht88Summe);
  if (HasField(kHead, 222)) pruefen(222, 24, Dispo81Summe);

  // Header discounts.
  const double p1 = FieldNumberIfDefined(kopf_, kHead, 37), p2 = FieldNumberIfDefined(kopf_, kHead, 85);
  const double a1 = FieldNumberIfDefined(kopf_, kHead, 91), a2 = FieldNumberIfDefined(kopf_, kHead, 92);
  const double feld95 = FieldNumberIfDefined(kopf_, kHead, 95);
  auto gerundet = [&](double v) {
    FeldwertRunden(v, rtype::TEILESTAMM, 27);
    return v;
  };
  // Share of the remaining value in the value of the lines that take header
  // discounts; no share when that value is 0.
  auto anteil = [&]() { return feld95 != 0 ? WertTeilKz18Summe / feld95 : 0.0; };
  double wertRabatt = 0, restRabatt = 0;
  if (p1 == 0 && a1 != 0) {
    wertRabatt = a1;
    if (FieldChar1IfDefined(kopf_, kHead, 104) == '1') {
      double x = 0;
      if (WertTeilKz18Summe == 0)
        wertRabatt = 0;
      else
        x = anteil();
      restRabatt = gerundet(x * a1);
    } else {
      restRabatt = FieldNumberIfDefined(kopf_, kHead, 106) != 0 ? 0 : a1;
    }
  }
  if (p1 != 0) {
    wertRabatt = gerundet(WertKz18Summe / 100 * p1);
    restRabatt = gerundet(WertTeilKz18Summe / 100 * p1);
  }
  if (p2 == 0 && a2 != 0) {
    wertRabatt += a2;
    if (FieldChar1IfDefined(kopf_, kHead, 105) == '1') {
      double x = 0;
      if (WertTeilKz18Summe == 0)
        wertRabatt = 0;
      else
        x = anteil();
      restRabatt += gerundet(x * a2);
    } else if (FieldNumberIfDefined(kopf_, kHead, 107) == 0) {
      restRabatt += a2;
    }
  }
  if (p2 != 0) {
    double wertBasis = WertKz18Summe, restBasis = WertTeilKz18Summe;
    if (FieldChar1IfDefined(kopf_, kHead, 100) == '1') {
      wertBasis -= wertRabatt;
      restBasis -= restRabatt;
    }
    wertRabatt = gerundet(wertBasis / 100 * p2 + wertRabatt);
    restRabatt = gerundet(restBasis / 100 * p2 + restRabatt);
  }
  const double netto = WertSumme - wertRabatt - GruppenrabattSumme;
  const double restwert = WertTeilSumme - restRabatt;

  if (modus_ != 5) {
    pruefen(90, 24, netto);
    if (HasField(kHead, 195)) {
      pruefen(194, 24, TeilewertSumme);
      pruefen(195, 24, netto <= 0 ? 100 : TeilewertSumme * 100 / netto);
    }
    pruefen(97, 26, RohertragSumme - wertRabatt - GruppenrabattSumme);

    // Processing state of the header (fields 2, 3 and 4 stand together).
    const long block = DDp(kHead, 2);
    const SCString vorher = MidClipped(kopf_, block, 5);
    PutFieldIfDefined(kopf_, kHead, 3, niedrigsterOffen_);
    PutFieldIfDefined(kopf_, kHead, 4, hoechsterZustand_);
    if (alleErledigt_ == 1) PutFieldIfDefined(kopf_, kHead, 3, niedrigsterZustand_);
    if (gezaehlteZeilen_ == 0) {
      PutFieldIfDefined(kopf_, kHead, 3, "10");
      PutFieldIfDefined(kopf_, kHead, 4, "10");
    }
    if (typisierteZeile_ == 1) {
      if (alleErledigt_ == 1)
        PutFieldIfDefined(kopf_, kHead, 2, "E");
      else if (FieldChar1IfDefined(kopf_, kHead, 2) == 'E')
        PutFieldIfDefined(kopf_, kHead, 2, " ");
    }
    if (MidClipped(kopf_, block, 5) != vorher) {
      statusVorher_ = vorher;
      Fehler(28);
    }
  }

  if (modus_ == 1 || modus_ == 3) {
    if (FieldChar1IfDefined(kopf_, kHead, 100) == ' ') {
      PutFieldIfDefined(kopf_, kHead, 100, "0");
      PutFieldIfDefined(kopf_, kHead, 104, "0");
      PutFieldIfDefined(kopf_, kHead, 105, "0");
    }
    SCString gespeichert = BlankRecord(kHead);
    DbsFilReadRecord(kopfSatzart_, gespeichert, static_cast<ULONG>(kopfIsn_), appl_);
    std::string alt = gespeichert.str(), neu = kopf_.str();
    size_t len = std::max(alt.size(), neu.size());
    alt.resize(len, ' ');
    neu.resize(len, ' ');
    if (alt != neu) {
      OverwriteFieldStartIfDefined(kopf_, kHead, 12, datum6_);
      ULONG st = DbsUpdate(appl_, kopfSatzart_, kopf_, static_cast<ULONG>(kopfIsn_), 0);
      if (st != dbs::kOk && st != 42 && st != 44) {
        SysFehler(st);
        abbruch_ = -1;
        return;
      }
      ULONG isn = 0;
      st = DbsSelect(appl_, kopfSatzart_, 0, 1, kopf_, isn);
      if (st != dbs::kOk) {
        SysFehler(st);
        abbruch_ = -1;
        return;
      }
    }
    if (nettoSchalter_ && (p1 != 0 || a1 != 0 || p2 != 0 || a2 != 0)) NettowerteVerteilen();
  }

  if (modus_ == 5)
    wertText_ = FeldwertFormatieren(applU_, inst_, data_, std::max(restwert, 0.0), rtype::POSITION, 25, "", "");
}

void Run::NettowerteVerteilen() {
  double p1 = FieldNumberIfDefined(kopf_, kHead, 37), p2 = FieldNumberIfDefined(kopf_, kHead, 85);
  double a1 = FieldNumberIfDefined(kopf_, kHead, 91), a2 = FieldNumberIfDefined(kopf_, kHead, 92);
  if (p1 == 0 && a1 == 0 && p2 == 0 && a2 == 0) return;
  if (p1 != 0) a1 = 0;
  if (p2 != 0) a2 = 0;
  double basis = FieldNumberIfDefined(kopf_, kHead, 95);
  if (basis <= 0) return;
  const bool vomRest = FieldChar1IfDefined(kopf_, kHead, 100) == '1';
  if (a1 != 0) p1 = 100 * a1 / basis;
  if (vomRest && p1 != 0) basis = basis - p1 * basis / 100;
  if (a2 != 0) p2 = basis > 0 ? 100 * a2 / basis : 0;
  if (p1 == 0 && p2 == 0) return;

  for (long typ : {static_cast<long>(kK), static_cast<long>(kS)}) {
    const char buchstabe = zeilenart_[static_cast<size_t>(typ)];
    SCString z = BlankRecord(rtype::POSITION);
    PutFieldIfDefined(z, rtype::POSITION, 9, SCString(praefix_));
    PutFieldIfDefined(z, rtype::POSITION, 1, SCString(buchstabe));
    PutFieldIfDefined(z, rtype::POSITION, 10, FieldTextIfDefined(kopf_, kHead, 1));
    ULONG isn = 0;
    ULONG st = DbsSelect(appl_, rtype::POSITION, 0, 3, z, isn);
    if (st == dbs::kNotFound) return;
    // A net value that cannot be read, locked or stored ends the run as
    // failed: the lines before it would keep theirs, the lines after it not.
    if (st != dbs::kOk && st != dbs::kNextDelivered) {
      SysFehler(st);
      abbruch_ = -1;
      return;
    }
    while (FieldChar1IfDefined(z, rtype::POSITION, 9) == praefix_ &&
           FieldChar1IfDefined(z, rtype::POSITION, 1) == buchstabe &&
           FieldTextIfDefined(z, rtype::POSITION, 10) == FieldTextIfDefined(kopf_, kHead, 1)) {
      const char s57 = FieldChar1IfDefined(z, rtype::POSITION, 57);
      bool nehmen = typ == kK ? s57 == '1' : s57 != '1';
      if (FieldChar1IfDefined(z, rtype::POSITION, 2) == 'E' &&
          FieldTextIfDefined(z, rtype::POSITION, 3) < erledigtSchwelle_)
        nehmen = false;
      if (FieldChar1IfDefined(z, rtype::POSITION, 18) != '1') nehmen = false;
      const double n = FieldNumberIfDefined(z, rtype::POSITION, 112);
      if (nehmen && n != 0) {
        ULONG lisn = isn;
        st = DbsLockSelected(appl_, rtype::POSITION, 1, 3, z, lisn);
        if (st != dbs::kOk) {
          EAInteraction rq;
          rq.appl = appl_;
          rq.sMeldung = "F000245";
          std::string par1 = "47/Error: " + std::to_string(st) + "@";
          std::string par2 = FieldTextIfDefined(z, rtype::POSITION, 10).str();
          par2.erase(0, std::min(par2.size(), par2.find_first_not_of(' ')));
          par2 += "@";
          rq.sPar1 = PadAtLeast(par1, 20);
          rq.sPar2 = PadAtLeast(par2, 20);
          SvcMessageBox(rq, 0);
          abbruch_ = -1;
          return;
        }
        double nach1 = n;
        if (p1 != 0) nach1 = n - p1 * n / 100;
        double neu = nach1;
        if (p2 != 0) neu = neu - p2 * (vomRest ? nach1 : n) / 100;
        PutFieldIfDefined(z, rtype::POSITION, 112,
                          FeldwertFormatieren(applU_, inst_, data_, neu, rtype::POSITION, 112, "", ""));
        OverwriteFieldStartIfDefined(z, rtype::POSITION, 5, datum6_);
        st = DbsUpdate(appl_, rtype::POSITION, z, lisn, 0);
        if (st != dbs::kOk && st != 42 && st != 44) {
          SysFehler(st);
          abbruch_ = -1;
          return;
        }
      }
      st = DbsFetchNext(appl_, rtype::POSITION, 0, 3, z, isn);
      if (st == dbs::kEndOfIndex) break;
      if (st != dbs::kOk && st != dbs::kOutsideRange) {
        SysFehler(st);
        abbruch_ = -1;
        return;
      }
    }
  }
}

double Run::RohpreisAusFADispo(double vorgabe, const SCString& zeile) {
  auto monat = [](const SCString& d) { return _iSCB2C::VAL(MidClipped(d, 1, 6)); };
  auto jahr = [](const SCString& d) { return static_cast<long>(_iSCB2C::VAL(MidClipped(d, 1, 4))); };
  auto mm = [](const SCString& d) { return d.GetLength() >= 6 ? d.str().substr(4, 2) : std::string(); };
  const SCString l = FieldTextIfDefined(zeile, rtype::POSITION, 6);
  const double ml = monat(l);
  if (ml <= 0 || ml == 999999) return vorgabe;
  const SCString teil = FieldTextIfDefined(zeile, rtype::POSITION, 13);

  SCString schluessel = BlankRecord(rtype::DISPOSATZ);
  PutFieldIfDefined(schluessel, rtype::DISPOSATZ, 9, "F");
  PutFieldIfDefined(schluessel, rtype::DISPOSATZ, 4, MidClipped(l, 1, 8));
  PutFieldIfDefined(schluessel, rtype::DISPOSATZ, 7, teil);
  SCString r = schluessel;
  ULONG st = DbsSelect(appl_, rtype::DISPOSATZ, 0, kDispoTerminIndex, r);
  if (st != dbs::kOk && st != dbs::kNextDelivered) return vorgabe;
  auto ergebnis = [&]() {
    return FieldNumberIfDefined(r, rtype::DISPOSATZ, 36) / Or1(FieldNumberIfDefined(r, rtype::DISPOSATZ, 37)) /
           Or1(FieldNumberIfDefined(r, rtype::DISPOSATZ, 34));
  };

  // Forward: from the line's date to the end of the following month.
  bool direktRueckwaerts = false;
  for (;;) {
    if (FieldChar1IfDefined(r, rtype::DISPOSATZ, 9) != 'F') break;
    const SCString d = FieldTextIfDefined(r, rtype::DISPOSATZ, 4);
    if (monat(d) < ml) {
      direktRueckwaerts = true;
      break;
    }
    bool kandidat;
    if (jahr(d) == jahr(l))
      kandidat = monat(d) <= ml + 1;
    else
      kandidat = jahr(d) <= jahr(l) + 1 && mm(d) == "01" && mm(l) == "12";
    if (!kandidat) break;
    if (FieldTextIfDefined(r, rtype::DISPOSATZ, 7) == teil) return ergebnis();
    st = DbsFetchNext(appl_, rtype::DISPOSATZ, 0, kDispoTerminIndex, r);
    if (st == dbs::kEndOfIndex) break;
    if (st != dbs::kOk && st != dbs::kOutsideRange) return vorgabe;
  }

  if (!direktRueckwaerts) {
    r = schluessel;
    st = DbsSelect(appl_, rtype::DISPOSATZ, 0, kDispoTerminIndex, r);
    if (st != dbs::kOk && st != dbs::kNextDelivered) return vorgabe;
    if (FieldChar1IfDefined(r, rtype::DISPOSATZ, 9) < 'F') return vorgabe;
    if (FieldChar1IfDefined(r, rtype::DISPOSATZ, 9) > 'F') {
      st = DbsFetchPrev(appl_, rtype::DISPOSATZ, 0, kDispoTerminIndex, r);
      if (st != dbs::kOk && st != dbs::kOutsideRange) return vorgabe;
    }
  }

  // Backward: the last one of the month before the line's month.
  for (;;) {
    if (FieldChar1IfDefined(r, rtype::DISPOSATZ, 9) != 'F') return vorgabe;
    const SCString d = FieldTextIfDefined(r, rtype::DISPOSATZ, 4);
    if (monat(d) >= ml) {
      st = DbsFetchPrev(appl_, rtype::DISPOSATZ, 0, kDispoTerminIndex, r);
      if (st != dbs::kOk && st != dbs::kOutsideRange) return vorgabe;
      continue;
    }
    bool kandidat;
    if (jahr(d) == jahr(l))
      kandidat = monat(d) + 1 >= ml;
    else
      kandidat = jahr(d) == jahr(l) - 1 && mm(d) == "12" && mm(l) == "01";
    if (!kandidat) return vorgabe;
    if (FieldTextIfDefined(r, rtype::DISPOSATZ, 7) == teil) return ergebnis();
    st = DbsFetchPrev(appl_, rtype::DISPOSATZ, 0, kDispoTerminIndex, r);
    if (st != dbs::kOk && st != dbs::kOutsideRange) return vorgabe;
  }
}

}  // namespace hookfn::recon
