// Value positions a sales document gets without the position dialog: the
// freight position (the freight part, FRACHTTNR, valued with the header's
// freight percentage of the reconciled document value; at most one per
// document) and the percentage positions (up to three, from the header's
// percentages 134-136 of its value 90). Percentage positions made by an
// earlier run are replaced by the new ones.
#include <vector>

#include "frame/fields.h"
#include "hookfn/hookfn_api.h"
#include "runlib/ini.h"
#include "slsdoc.h"

using namespace frame::fields;

namespace {
bool ZahlSchreiben(EASvcFormatValue& anfrage, long appl, SCString& satz, long rt, long feld, double wert) {
  if (!DDFeldDefiniert(rt, feld)) return false;
  anfrage.appl = appl;
  anfrage.lModus = 1;
  anfrage.dWert = wert;
  anfrage.sFormat = DDf(rt, feld);
  if (SvcFormatValue(anfrage) != 0 || anfrage.lFehler != 0) return false;
  PutFieldIfDefined(satz, rt, feld, FitRight(TrimBlanks(anfrage.sErgebnis), DDl(rt, feld)));
  return true;
}
}  // namespace

// Walks the document's positions of one kind letter (index 3); `schritt`
// returns false to end the walk. A document without such positions is an
// empty walk. Returns false after a database error (shown).
bool SCSLSDOC::PositionsartDurchlaufen(const SCString& buchstabe,
                                       const std::function<bool(SCString& satz, ULONG isn)>& schritt) {
  frame::LocalBlock blk;
  const long a = static_cast<long>(appl);
  const long p = rtype::POSITION;
  SCString schluessel = BlankRecord(p);
  PutFieldIfDefined(schluessel, p, 1, buchstabe);
  PutFieldIfDefined(schluessel, p, 9, Belegbuchstabe);
  PutFieldIfDefined(schluessel, p, 10, FieldTextIfDefined(KopfPuffer, KopfSatzart, 1));
  SCString satz = schluessel;
  ULONG isn = 0;
  ULONG st = DbsSelect(a, p, 0, 3, satz, isn);
  auto fehler = [&](ULONG status) {
    SysFehlerAnfrage.appl = a;
    SysFehlerAnfrage.lFehler = static_cast<long>(status);
    SvcSysError(SysFehlerAnfrage);
    return false;
  };
  if (st == dbs::kNotFound) return true;
  if (st != dbs::kOk && st != dbs::kNextDelivered) return fehler(st);
  for (;;) {
    for (long f : {1L, 9L, 10L})
      if (FieldTextIfDefined(satz, p, f) != FieldTextIfDefined(schluessel, p, f)) return true;
    if (!schritt(satz, isn)) return true;
    st = DbsFetchNext(a, p, 0, 3, satz, isn);
    if (st == dbs::kEndOfIndex) return true;
    if (st != dbs::kOk && st != dbs::kOutsideRange) return fehler(st);
  }
}

// Prepares one generated position of program mode 10 (freight) or 9
// (percentage) in PosSatz; false when it cannot be made (message shown).
bool SCSLSDOC::GenerierteWertzeileVorbereiten(long art) {
  frame::LocalBlock blk;
  const long a = static_cast<long>(appl);
  const long p = rtype::POSITION;
  GV_mostpp = 4;
  ZeilenArt = MaskenArt = art;
  PositionVorbelegen();
  if (VorbelegAblehnung || Antwort < 0) return false;
  if (art == 10) {
    PutFieldIfDefined(PosSatz, p, 18, "1");
    PutFieldIfDefined(PosSatz, p, 22, "1");
  }
  const long nummer = NeuePositionsnummer(Nummernschritt);
  if (nummer == 0) {
    if (DbStatus == 1) {
      Interaktion.sMeldung = "F531001";
      MeldungZeigen();
    }
    return false;
  }
  ZahlSchreiben(FormatAnfrage, a, PosSatz, p, 11, static_cast<double>(nummer));
  ZahlSchreiben(FormatAnfrage, a, PosSatz, p, 12, static_cast<double>(UposSchritt < 1 ? 20 : UposSchritt));
  if (art == 10) {
    PutFieldIfDefined(PosSatz, p, 13, FRACHTTNR);
    PositionAusTeil();
    if (Antwort < 0) return false;
    if (UebernahmeErgebnis == 3) {
      MeldungZeigen();
      return false;
    }
  }
  return true;
}

// Writes the value of a generated position (rounded by the currency rules
// where they are on) into its value fields and inserts the position.
bool SCSLSDOC::GenerierteWertzeileSpeichern(double wert, bool mitWert) {
  frame::LocalBlock blk;
  const long a = static_cast<long>(appl);
  const long p = rtype::POSITION;
  if (mitWert) {
    if (Rundung.RundungAktiv() == 1) wert = Rundung.RundenWaehrung(wert, FieldTextIfDefined(PosSatz, p, 21));
    ZahlSchreiben(FormatAnfrage, a, PosSatz, p, 25, wert);
    ZahlSchreiben(FormatAnfrage, a, PosSatz, p, 50, wert);
  }
  PosPuffer = PosSatz;
  OpPosition = 5;
  SperreWarten = 1;
  PositionIO();
  if (Antwort < 0 || DbStatus != dbs::kOk) return false;
  PosGelesen = PosPuffer;
  return true;
}

void SCSLSDOC::FrachtpositionAnlegen() {
  frame::LocalBlock blk;
  const long p = rtype::POSITION;
  const SCString fracht = MID(RestKennungen, 7, 1);
  bool vorhanden = false;
  if (!PositionsartDurchlaufen(fracht, [&](SCString& satz, ULONG) {
        if (MID(FieldTextIfDefined(satz, p, 2), 1, 1) != "E" && FieldTextIfDefined(satz, p, 13) == FRACHTTNR)
          vorhanden = true;
        return !vorhanden;
      }))
    return;
  if (vorhanden) return;
  const long gemerkt = ZeilenArt;
  if (!GenerierteWertzeileVorbereiten(10)) {
    ZeilenArt = MaskenArt = gemerkt;
    return;
  }
  PutFieldIfDefined(PosSatz, p, 25, SPACE(DDl(p, 25)));
  double prozent = DDFeldDefiniert(KopfSatzart, 131) ? FieldNumberIfDefined(KopfPuffer, KopfSatzart, 131) : 0;
  bool mitWert = false;
  double wert = 0;
  if (prozent > 0) {
    SCString ergebnis;
    long fehler = 0;
    SCString liste;
    KA_AB_Abgleich(appl, HookInstanz, HookDaten, KopfPuffer, IsnKopf, KopfSatzart, 5, 0, ergebnis, fehler, liste);
    GV_ZuFaktAuftrag = ergebnis;
    wert = VAL(TrimBlanks(ergebnis)) * prozent / 100;
    mitWert = true;
  }
  GenerierteWertzeileSpeichern(wert, mitWert);
  ZeilenArt = MaskenArt = gemerkt;
}

void SCSLSDOC::ProzentpositionAnlegen(long abschluss) {
  frame::LocalBlock blk;
  const long a = static_cast<long>(appl);
  const long p = rtype::POSITION, k = KopfSatzart;
  const SCString prozentArt = MID(RestKennungen, 6, 1);
  bool gefragt = false, abziehen = false, abbruch = false, vorhanden = false;
  double gehalten = 0;
  std::vector<SCString> alte;
  auto fragen = [&] {
    if (gefragt) return true;
    gefragt = true;
    Interaktion.appl = a;
    Interaktion.sMeldung = "Q435020";
    Interaktion.Modus(0) = 1;
    Interaktion.Modus(1) = 2;
    Interaktion.Modus(2) = 3;
    Interaktion.Modus(3) = 0;
    SvcMessageBox(Interaktion, 0, nullptr);
    Antwort = 0;
    if (Interaktion.lAntwort == 3) return false;
    abziehen = Interaktion.lAntwort == 1;
    return true;
  };
  if (!PositionsartDurchlaufen(prozentArt, [&](SCString& satz, ULONG) {
        vorhanden = true;
        if (abschluss == 1) return false;
        const SCString typ = MID(FieldTextIfDefined(satz, p, 2) + " ", 1, 1), status = FieldTextIfDefined(satz, p, 3);
        const bool behalten = (typ != " " && status >= SCString("60")) ||
                              (typ == "E" && status < SCString("40") && !IsBlank(FieldTextIfDefined(satz, p, 94)));
        if (behalten) {
          if (!fragen()) return !(abbruch = true);
          if (abziehen) gehalten += FieldNumberIfDefined(satz, p, 25);
        } else if (typ == " ") {
          if (!fragen()) return !(abbruch = true);
          alte.push_back(satz);
        }
        return true;
      }))
    return;
  if (abbruch || (abschluss == 1 && vorhanden)) return;
  double fracht = 0;
  SCString ab;
  IniQueryValue("SLSDOC", "ABmitFZ", ab);
  if (UCASE(TrimBlanks(ab)) == "Y" &&
      !PositionsartDurchlaufen(MID(RestKennungen, 7, 1), [&](SCString& satz, ULONG) {
        if (MID(FieldTextIfDefined(satz, p, 2) + " ", 1, 1) == " ") fracht += FieldNumberIfDefined(satz, p, 25);
        return true;
      }))
    return;
  // The percentage positions of the earlier run give way only to new ones.
  if (FieldNumberIfDefined(KopfPuffer, k, 134) <= 0) return;
  const long gemerkt = ZeilenArt;
  dbs::UnitOfWork einheit(a);
  if (!einheit.begun()) {
    SysFehlerAnfrage.appl = a;
    SysFehlerAnfrage.lFehler = static_cast<long>(einheit.status());
    SvcSysError(SysFehlerAnfrage);
    return;
  }
  for (SCString satz : alte) {
    ULONG isn = 0;
    ULONG st = DbsSelect(a, p, 0, 1, satz, isn);
    if (st == dbs::kOk) st = DbsDelete(a, p, satz, isn);
    if (st != dbs::kOk && st != dbs::kGone && st != 30) {
      einheit.Rollback();
      SysFehlerAnfrage.appl = a;
      SysFehlerAnfrage.lFehler = static_cast<long>(st);
      SvcSysError(SysFehlerAnfrage);
      return;
    }
  }
  bool gemeldet = false;
  long geschrieben = 0;
  for (long r : {134L, 135L, 136L}) {
    const double prozent = FieldNumberIfDefined(KopfPuffer, k, r);
    if (prozent <= 0) break;
    if (!GenerierteWertzeileVorbereiten(9)) break;
    if (r == 134) {
      PutFieldIfDefined(PosSatz, p, 54, MID(GV_termin.Get(), 1, 8));
      PutFieldIfDefined(PosSatz, p, 47, "1");
    } else {
      if (r == 136) PutFieldIfDefined(PosSatz, p, 54, "99999999");
      PutFieldIfDefined(PosSatz, p, 47, "0");
    }
    PutFieldIfDefined(PosSatz, p, 22, "1");
    const double wert = (FieldNumberIfDefined(KopfPuffer, k, 90) - gehalten + fracht) * prozent / 100;
    if (!GenerierteWertzeileSpeichern(wert, true)) {
      einheit.Rollback();
      ZeilenArt = MaskenArt = gemerkt;
      return;
    }
    ++geschrieben;
    if (abschluss == 1 && r == 134) gemeldet = true;
  }
  if (geschrieben == 0) {
    einheit.Rollback();
    ZeilenArt = MaskenArt = gemerkt;
    return;
  }
  ULONG st = einheit.Commit();
  ZeilenArt = MaskenArt = gemerkt;
  if (st != dbs::kOk) {
    SysFehlerAnfrage.appl = a;
    SysFehlerAnfrage.lFehler = static_cast<long>(st);
    SvcSysError(SysFehlerAnfrage);
    return;
  }
  if (gemeldet) {
    Interaktion.sMeldung = "M435040";
    MeldungZeigen();
  }
}
