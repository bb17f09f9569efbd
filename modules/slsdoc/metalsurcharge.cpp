// Metal surcharge lines of a sales document: surcharge lines (kind 7, "M"
// in character 9 of position field 4) that price the metal contained in the
// part of a newly stored item line. INI SLSDOC METALLZUS chooses the method:
// 1 one line priced by the item's weight and a surcharge part, 2 one line as
// a percentage of the item's net price, 4 one line per active metal record
// (record type 151) of the item part; 0 and 3 make no line here. The run
// prepares one line per call and is called again after that line was
// stored, until it reports that nothing is left. Also the recomputation of
// a metal line and the rounding of its amount to a step.
#include <cmath>

#include "euro/euro.h"
#include "frame/fields.h"
#include "modutil/metallzeile.h"
#include "runlib/gui.h"
#include "runlib/ini.h"
#include "runlib/mim.h"
#include "slsdoc.h"

using namespace frame::fields;

namespace {
constexpr const char* kMetallListe = "SLSDOC_60_METALL";
const SCString kKeinMetall = "Nein           ";

// Writes `wert` with the format of field `formatFeld` of `formatArt` into
// field `feld` of `satz` (rightmost characters in the field's length).
bool ZahlSchreiben(EASvcFormatValue& anfrage, long appl, SCString& satz, long rt, long feld, double wert,
                   long formatArt = 0, long formatFeld = 0) {
  if (!DDFeldDefiniert(rt, feld)) return false;
  anfrage.appl = appl;
  anfrage.lModus = 1;
  anfrage.dWert = wert;
  anfrage.sFormat = formatArt ? DDf(formatArt, formatFeld) : DDf(rt, feld);
  if (SvcFormatValue(anfrage) != 0 || anfrage.lFehler != 0) return false;
  PutFieldIfDefined(satz, rt, feld, FitRight(TrimBlanks(anfrage.sErgebnis), DDl(rt, feld)));
  return true;
}

bool Innerhalb(double von, double bis, double datum) { return von <= datum && datum <= bis; }
}  // namespace

// ---- The run ----

void SCSLSDOC::MetallzuschlagErmitteln() {
  frame::LocalBlock blk;
  const long a = static_cast<long>(appl);
  const long p = rtype::POSITION, t = rtype::TEILESTAMM, m = rtype::METALL;
  if (METALLZUS < 1 || METALLZUS == 3 || METALLZUS > 4) return;
  auto zeilenartZurueck = [&] {
    ZeilenArt = MetallZeilenart;
    MaskenArt = MetallZeilenart;
  };
  auto ende = [&] {
    Antwort = 0;
    if (!MetallFortsetzung) {
      MetallDurchlauf = 0;
      zeilenartZurueck();
    }
  };
  auto zeileOeffnen = [&] {
    GenerierteZeileZeigen();
    MetallFortsetzung = WAHR;
  };
  const SCString teilSchluessel = FieldTextIfDefined(MetallDispo, rtype::DISPOSATZ, 7);
  // The next metal record of the walk: from the one the walk stands on.
  auto naechstesMetall = [&]() -> bool {
    SCString satz = MetallSatz;
    ULONG st = DbsSelect(a, m, 0, 1, satz);
    if (st != dbs::kOk) return false;
    st = DbsFetchNext(a, m, 0, 1, satz);
    if (st != dbs::kOk && st != dbs::kOutsideRange) return false;
    MetallSatz = satz;
    return true;
  };
  // One line per active metal record not excluded for the customer.
  auto walk = [&](bool weiter) {
    for (;;) {
      if (weiter && !naechstesMetall()) return ende();
      weiter = true;
      if (FieldTextIfDefined(MetallSatz, m, 1) != teilSchluessel) return ende();
      if (!IsBlank(FieldTextIfDefined(MetallSatz, m, 3)) || !IsBlank(FieldTextIfDefined(MetallSatz, m, 5))) continue;
      SCString kt = BlankRecord(rtype::KUNDENTEIL);
      PutFieldIfDefined(kt, rtype::KUNDENTEIL, 1, "0");
      PutFieldIfDefined(kt, rtype::KUNDENTEIL, 2, FieldTextIfDefined(KopfSatz, KopfSatzart, 13));
      PutFieldIfDefined(kt, rtype::KUNDENTEIL, 3, FieldTextIfDefined(MetallSatz, m, 2));
      if (DbsSelect(a, rtype::KUNDENTEIL, 0, 1, kt) == dbs::kOk && FieldTextIfDefined(kt, rtype::KUNDENTEIL, 9) == "1")
        continue;
      if (MetallzuschlagBerechnen(1, MetallSatz) != 0) return ende();
      if (!WartungsLauf) zeileOeffnen();
      MetallFortsetzung = WAHR;
      MetallDurchlauf = WAHR;
      Antwort = 0;
      return;
    }
  };

  if (MetallFortsetzung) {
    // The line of the previous call has been stored meanwhile.
    MetallFortsetzung = FALSCH;
    if (METALLZUS != 4 || !MetallDurchlauf) return zeilenartZurueck();
    return walk(true);
  }

  // Preconditions of a fresh run.
  if (ZeilentypTabelle[7][1] > 1 || ZeilentypTabelle[7][2] < 1) return;
  if (PositionVorhanden) return;
  if (ZeilenArt != 4) return;
  if (MID(Belegart, 1, 1) == AbrufKennung && !ZZMETBEIABRUF) return;
  SCString kopfTeil = BlankRecord(t);
  PutFieldIfDefined(kopfTeil, t, 3, FieldTextIfDefined(ErstePosSatz, p, 13));
  if (DbsSelect(a, t, 0, 1, kopfTeil) != dbs::kOk) kopfTeil = BlankRecord(t);
  if (METALLZUS == 1 && FieldNumberIfDefined(kopfTeil, t, 50) <= 0) return;
  if ((Kopf145Definiert && FieldTextIfDefined(KundenSatz, rtype::KUNDE, 140) == "1") ||
      (Satz83Feld9Definiert && FieldTextIfDefined(Satz83Puffer, rtype::KUNDENTEIL, 9) == "1")) {
    Metallcode = " ";
    return;
  }

  if (METALLZUS == 4) {
    if (!WartungsLauf && SvcIsInstalled(a, 34) == 0) return;
    MetallSatz = BlankRecord(m);
    PutFieldIfDefined(MetallSatz, m, 1, teilSchluessel);
    ULONG st = DbsSelect(a, m, 0, 1, MetallSatz);
    if (st != dbs::kOk && st != dbs::kNextDelivered) return;
    MetallZeilenart = ZeilenArt;
    ZeilenArt = MaskenArt = 7;
    return walk(false);
  }

  // Methods 1 and 2: one line from the surcharge part of the metal code.
  Metallcode = MID(FieldTextIfDefined(kopfTeil, t, 51) + " ", 1, 1);
  if (IsBlank(Metallcode)) return;
  P800Satz = SPACE(128);
  OverwriteAt(P800Satz, 1, "METALL" + Metallcode + " ");
  OpParameter = 0;
  ParameterLesen();
  if (Antwort < 0) {
    Antwort = 0;
    return;
  }
  if (DbStatus != dbs::kOk) return;
  const SCString zuschlagTeil = MidPadded(P800Satz, 9, DDl(t, 3));
  MetallZeilenart = ZeilenArt;
  ZeilenArt = MaskenArt = 7;

  const SCString haus = Lwkz;
  const SCString beleg = IsBlank(FieldTextIfDefined(WaehrungSatz, rtype::WAEHRUNG, 1))
                             ? haus
                             : FieldTextIfDefined(WaehrungSatz, rtype::WAEHRUNG, 1);
  SCString zTeil = BlankRecord(t), z28 = BlankRecord(rtype::TEILEVERKAUF), kond;
  PutFieldIfDefined(zTeil, t, 3, zuschlagTeil);
  PutFieldIfDefined(z28, rtype::TEILEVERKAUF, 1, zuschlagTeil);
  auto fehlt = [&](ULONG st) {
    ParameterSetzen(Interaktion.sPar1,
                    TrimBlanks(MidPadded(FieldTextIfDefined(PosGelesen, p, 13), 1, DDl(rtype::TEILEVERKAUF, 1))));
    ParameterSetzen(Interaktion.sPar2, TrimBlanks(STR(static_cast<long>(st))));
    Interaktion.sMeldung = "F435060";
    MeldungZeigen();
  };
  // The customer's condition of the surcharge part: with the validity window
  // applied, the record counts only when it is active and of type "1".
  auto kondition = [&](long fensterFeld, long zielFeld) -> bool {
    const long k = rtype::VKKONDITION;
    kond = BlankRecord(k);
    PutFieldIfDefined(kond, k, 3, "1");
    PutFieldIfDefined(kond, k, 5, FieldTextIfDefined(KundenSatz, rtype::KUNDE, 3));
    PutFieldIfDefined(kond, k, 6, zuschlagTeil);
    SCString schluessel = kond;
    ULONG st = DbsSelect(a, k, 0, 2, kond);
    if (st == dbs::kNotFound) return false;
    if (st != dbs::kOk && st != dbs::kNextDelivered) {
      SysFehlerAnfrage.appl = a;
      SysFehlerAnfrage.lFehler = static_cast<long>(st);
      SvcSysError(SysFehlerAnfrage);
      return false;
    }
    if (!IsBlank(FieldTextIfDefined(kond, k, 1)) || FieldTextIfDefined(kond, k, 3) != "1" ||
        FieldTextIfDefined(kond, k, 5) != FieldTextIfDefined(schluessel, k, 5) ||
        FieldTextIfDefined(kond, k, 6) != FieldTextIfDefined(schluessel, k, 6) || FieldTextIfDefined(kond, k, 8) != "1")
      return false;
    const double von = FieldNumberIfDefined(kond, k, 20), bis = FieldNumberIfDefined(kond, k, 22);
    const double datum = VAL(MID(GV_termin.Get(), 1, 8));
    if ((von != 0 || bis != 99999999) && Innerhalb(von, bis, datum))
      PutFieldIfDefined(kond, k, zielFeld, FieldTextIfDefined(kond, k, fensterFeld));
    return true;
  };

  if (METALLZUS == 1) {
    ULONG st = DbsSelect(a, t, 0, 1, zTeil);
    if (st == dbs::kOk) st = DbsSelect(a, rtype::TEILEVERKAUF, 0, 1, z28);
    if (st != dbs::kOk) {
      fehlt(st);
      return ende();
    }
    double preis = FieldNumberIfDefined(z28, rtype::TEILEVERKAUF, 3);
    const long k = rtype::VKKONDITION;
    if (kondition(24, 13) && FieldNumberIfDefined(kond, k, 13) > 0) {
      preis = FieldNumberIfDefined(kond, k, 13);
      double pe = FieldNumberIfDefined(kond, k, 15), fa = FieldNumberIfDefined(kond, k, 18);
      if (pe == 0) pe = 1;
      if (fa == 0) fa = 1;
      KursQuelle = 2;
      KursWaehrung = FieldTextIfDefined(kond, k, 19);
      KursErmitteln();
      Antwort = 0;
      double r = 0;
      EUR_Waeh(a, IsBlank(KursWaehrung) ? haus : KursWaehrung, haus, Kurs, preis, 1, r);
      preis = r / (pe * fa);
      KursQuelle = 1;
      KursErmitteln();
      Antwort = 0;
      double teilPe = FieldNumberIfDefined(zTeil, t, 23);
      preis *= teilPe == 0 ? 1 : teilPe;
    }
    if (preis == 0) return ende();
    double gewicht = FieldNumberIfDefined(kopfTeil, t, 50);
    if (FieldNumberIfDefined(kopfTeil, t, 46) != 0) gewicht /= FieldNumberIfDefined(kopfTeil, t, 46);
    gewicht *= FieldNumberIfDefined(MetallDispo, rtype::DISPOSATZ, 22);
    if (FieldNumberIfDefined(MetallDispo, rtype::DISPOSATZ, 34) != 0)
      gewicht *= FieldNumberIfDefined(MetallDispo, rtype::DISPOSATZ, 34);
    PositionVorbelegen();
    if (Antwort < 0 || VorbelegAblehnung) return ende();
    SCString f4 = FitLeft(FieldTextIfDefined(PosSatz, p, 4), DDl(p, 4));
    OverwriteAt(f4, 9, "M");
    PutFieldIfDefined(PosSatz, p, 4, f4);
    PutFieldIfDefined(PosSatz, p, 11, FieldTextIfDefined(ErstePosSatz, p, 11));
    PutFieldIfDefined(PosSatz, p, 17, FieldTextIfDefined(ErstePosSatz, p, 17));
    PutFieldIfDefined(PosSatz, p, 18, "0");
    PutFieldIfDefined(PosSatz, p, 32, MidPadded(z28, DDp(rtype::TEILEVERKAUF, 10), 10));
    PutFieldIfDefined(PosSatz, p, 49, FieldTextIfDefined(ErstePosSatz, p, 49));
    PutFieldIfDefined(PosSatz, p, 56, FieldTextIfDefined(ErstePosSatz, p, 56));
    const double faktor = FieldNumberIfDefined(ErstePosSatz, p, 20);
    double inBeleg = 0;
    EUR_Waeh(a, haus, beleg, faktor, preis, 1, inBeleg);
    ZahlSchreiben(FormatAnfrage, a, PosSatz, p, 58, inBeleg);
    PutFieldIfDefined(PosSatz, p, 53, FitRight(TrimBlanks(FieldTextIfDefined(zTeil, t, 23)), DDl(p, 53)));
    double teiler = FieldNumberIfDefined(PosSatz, p, 53);
    if (teiler == 0) {
      teiler = 1;
      ZahlSchreiben(FormatAnfrage, a, PosSatz, p, 53, 1, t, 23);
    }
    ZahlSchreiben(FormatAnfrage, a, PosSatz, p, 28, FieldNumberIfDefined(PosSatz, p, 58) * gewicht / teiler);
    ZahlSchreiben(FormatAnfrage, a, PosSatz, p, 29, gewicht * preis / teiler);
    ZahlSchreiben(FormatAnfrage, a, PosSatz, p, 39, gewicht);
    PutFieldIfDefined(PosSatz, p, 79, "0");
    PutFieldIfDefined(PosSatz, p, 77, ZZmetVD ? "1" : "0");
    PutFieldIfDefined(PosSatz, p, 80, "1");
    if (DDFeldDefiniert(p, 102))
      for (long f = 0; f < 4; ++f)
        PutFieldIfDefined(PosSatz, p, 99 + f, FieldTextIfDefined(z28, rtype::TEILEVERKAUF, 28 + f));
  } else {
    const long k = rtype::VKKONDITION;
    double prozent = 0;
    if (kondition(68, 40)) {
      prozent = FieldNumberIfDefined(kond, k, 40);
    } else {
      ULONG st = DbsSelect(a, t, 0, 1, zTeil);
      if (st != dbs::kOk) {
        fehlt(st);
        return ende();
      }
      prozent = FieldNumberIfDefined(zTeil, t, 48);
    }
    if (prozent == 0) return ende();
    SCString text = FieldTextIfDefined(BlankRecord(p), p, 30);
    SCString hilf = BlankRecord(p);
    if (ZahlSchreiben(FormatAnfrage, a, hilf, p, 30, prozent)) prozent = FieldNumberIfDefined(hilf, p, 30);
    const double betrag = VAL(TrimBlanks(GV_NettPrsFW.Get())) * prozent / 100;
    PositionVorbelegen();
    if (Antwort < 0 || VorbelegAblehnung) return ende();
    PutFieldIfDefined(PosSatz, p, 176, "6");
    ZahlSchreiben(FormatAnfrage, a, PosSatz, p, 30, prozent);
    ZahlSchreiben(FormatAnfrage, a, PosSatz, p, 58, betrag);
    SCString f4 = FitLeft(FieldTextIfDefined(PosSatz, p, 4), DDl(p, 4));
    OverwriteAt(f4, 9, "M");
    PutFieldIfDefined(PosSatz, p, 4, f4);
    PutFieldIfDefined(PosSatz, p, 11, FieldTextIfDefined(ErstePosSatz, p, 11));
    PutFieldIfDefined(PosSatz, p, 17, FieldTextIfDefined(ErstePosSatz, p, 17));
    PutFieldIfDefined(PosSatz, p, 18, "0");
    PutFieldIfDefined(PosSatz, p, 49, FieldTextIfDefined(ErstePosSatz, p, 49));
    PutFieldIfDefined(PosSatz, p, 56, FieldTextIfDefined(ErstePosSatz, p, 56));
    PutFieldIfDefined(PosSatz, p, 77, ZZmetVD ? "1" : "0");
    PutFieldIfDefined(PosSatz, p, 79, "0");
  }

  // Text reference of the surcharge, then the place below the item line.
  PutFieldIfDefined(PosSatz, p, 40, "ZUS");
  PutFieldIfDefined(PosSatz, p, 41, "MZ" + Metallcode);
  const long tx = rtype::TEXTE;
  TextSatz = BlankRecord(tx);
  PutFieldIfDefined(TextSatz, tx, 1, "ZUS");
  PutFieldIfDefined(TextSatz, tx, 3, "MZ" + Metallcode);
  PutFieldIfDefined(TextSatz, tx, 9, FieldTextIfDefined(KopfSatz, KopfSatzart, 48));
  SCString satz = TextSatz;
  ULONG st = DbsSelect(a, tx, 0, 1, satz);
  if (st != dbs::kOk && st != dbs::kNextDelivered && st != dbs::kNotFound) {
    DbStatus = static_cast<long>(st);
    DbFehlerBehandeln();
    return ende();
  }
  if (st == dbs::kOk) {
    TextSatz = satz;
    PutFieldIfDefined(PosSatz, p, 42, MID(FieldTextIfDefined(TextSatz, tx, 12), 1, 4));
    PutFieldIfDefined(PosSatz, p, 87, FieldTextIfDefined(TextSatz, tx, 15));
    if (DDFeldDefiniert(tx, 16)) PutFieldIfDefined(PosSatz, p, 154, FieldTextIfDefined(TextSatz, tx, 16));
    OverwriteAt(Maskenpuffer, 1001, MidPadded(TextSatz, DDp(tx, 11), 80));
  }
  PosPuffer = ErstePosSatz;
  UposDirekt = 0;
  UnterpositionErmitteln();
  if (Antwort >= 0 && !UposFehler) zeileOeffnen();
  ende();
}

// ---- One metal line from a metal record ----

long SCSLSDOC::MetallzuschlagBerechnen(long modus, const SCString& metall) {
  frame::LocalBlock blk;
  const long a = static_cast<long>(appl);
  const long p = rtype::POSITION, t = rtype::TEILESTAMM, v = rtype::TEILEVERKAUF, m = rtype::METALL,
             k = rtype::VKKONDITION, kt = rtype::KUNDENTEIL;
  long ergebnis = 1;
  SCString metallSatz = metall;
  auto schluss = [&]() -> long {
    Antwort = 0;
    if (modus == 1) return ergebnis;
    PutFieldIfDefined(PosSatz, p, 13, SPACE(DDl(p, 13)));
    if (ergebnis == 1) {
      for (long f : {25L, 28L, 30L, 111L}) MimEntryFieldFlag(a, 1, 2, f, 1);
      for (long f : {1028L, 1142L, 1146L, 1156L, 1157L}) MimEntryFieldFlag(a, 1, 1, f, 1);
      for (long f : {142L, 143L, 144L, 145L, 146L, 156L, 157L, 39L, 149L})
        if (f < 156 || DDFeldDefiniert(p, 157)) PutFieldIfDefined(PosSatz, p, f, SPACE(DDl(p, f)));
      MetallAuswahl = kKeinMetall;
      GuiScrollSelectItem(a, kMetallListe, 0);
    } else {
      PutFieldIfDefined(PosSatz, p, 13, MidPadded(MetallAuswahl, 1, DDl(p, 13)));
      for (long f : {25L, 28L, 30L, 111L}) MimEntryFieldFlag(a, 1, 1, f, 1);
      for (long f : {1028L, 1142L, 1146L, 1156L, 1157L}) MimEntryFieldFlag(a, 1, 2, f, 1);
      for (long f : {24L, 25L, 30L}) PutFieldIfDefined(PosSatz, p, f, SPACE(DDl(p, f)));
    }
    return ergebnis;
  };

  // Mode 2: the metal chosen in the list of the surcharge-line mask.
  if (modus == 2) {
    if (MidPadded(MetallAuswahl, 1, 15) == kKeinMetall) return schluss();
    PosPuffer = ErstePosSatz;
    DispoLesen();
    if (Antwort < 0) return schluss();
    MetallDispo = DispoAlt;
    const SCString code = MidPadded(MetallAuswahl, 1, DDl(m, 2));
    const SCString teilSchluessel =
        WartungsLauf ? FieldTextIfDefined(ErstePosSatz, p, 152) : FieldTextIfDefined(MetallDispo, rtype::DISPOSATZ, 7);
    auto ausgeschlossen = [&](const SCString& teil) {
      SCString satz = BlankRecord(kt);
      PutFieldIfDefined(satz, kt, 1, "0");
      PutFieldIfDefined(satz, kt, 2, FieldTextIfDefined(KopfSatz, KopfSatzart, 13));
      PutFieldIfDefined(satz, kt, 3, teil);
      return DbsSelect(a, kt, 0, 1, satz) == dbs::kOk && FieldTextIfDefined(satz, kt, 9) == "1";
    };
    if (FieldTextIfDefined(KundenSatz, rtype::KUNDE, 140) == "1" || ausgeschlossen(code) || ausgeschlossen(teilSchluessel)) {
      Interaktion.sMeldung = "M435058";
      MeldungZeigen();
      Antwort = 0;
    }
    metallSatz = BlankRecord(m);
    PutFieldIfDefined(metallSatz, m, 1, teilSchluessel);
    PutFieldIfDefined(metallSatz, m, 2, code);
    if (DbsSelect(a, m, 0, 1, metallSatz) != dbs::kOk) {
      ParameterSetzen(Interaktion.sPar1, TrimBlanks(teilSchluessel));
      ParameterSetzen(Interaktion.sPar2, TrimBlanks(code));
      Interaktion.sMeldung = "F435112";
      MeldungZeigen();
      return schluss();
    }
  }

  // The metal part: master, sales and extension record.
  const SCString code = FieldTextIfDefined(metallSatz, m, 2);
  SCString mTeil = BlankRecord(t), m28 = BlankRecord(v), m104 = BlankRecord(rtype::TEILEEINKAUF);
  PutFieldIfDefined(mTeil, t, 3, code);
  PutFieldIfDefined(m28, v, 1, code);
  PutFieldIfDefined(m104, rtype::TEILEEINKAUF, 1, code);
  ULONG st = DbsSelect(a, t, 0, 1, mTeil);
  if (st == dbs::kOk) st = DbsSelect(a, v, 0, 1, m28);
  if (st == dbs::kOk) st = DbsSelect(a, rtype::TEILEEINKAUF, 0, 1, m104);
  if (st != dbs::kOk) {
    ParameterSetzen(Interaktion.sPar1, TrimBlanks(code));
    ParameterSetzen(Interaktion.sPar2, TrimBlanks(STR(static_cast<long>(st))));
    Interaktion.sMeldung = "F435060";
    MeldungZeigen();
    return schluss();
  }

  // The rate: the fixed rate, or quotation plus surcharge less the metal
  // base already contained in the item price.
  double satzWert = FieldNumberIfDefined(m28, v, 3);
  const double notierung = FieldNumberIfDefined(m28, v, 29);
  const double prozent = FieldNumberIfDefined(m28, v, 30);
  const double basis = DDFeldDefiniert(m, 18) ? FieldNumberIfDefined(metallSatz, m, 18) : 0;
  if (basis > 0 && notierung > 0) satzWert = notierung + (prozent > 0 ? notierung * prozent / 100 : 0) - basis;

  // The customer's price condition of the metal part replaces the rate.
  bool kondFlag = false;
  SCString kond = BlankRecord(k);
  PutFieldIfDefined(kond, k, 3, "1");
  PutFieldIfDefined(kond, k, 5, FieldTextIfDefined(KundenSatz, rtype::KUNDE, 3));
  PutFieldIfDefined(kond, k, 6, FieldTextIfDefined(mTeil, t, 3));
  const SCString kondSchluessel = kond;
  st = DbsSelect(a, k, 0, 2, kond);
  if ((st == dbs::kOk || st == dbs::kNextDelivered) && IsBlank(FieldTextIfDefined(kond, k, 1)) &&
      FieldTextIfDefined(kond, k, 3) == "1" && FieldTextIfDefined(kond, k, 5) == FieldTextIfDefined(kondSchluessel, k, 5) &&
      FieldTextIfDefined(kond, k, 6) == FieldTextIfDefined(kondSchluessel, k, 6) && FieldTextIfDefined(kond, k, 8) == "1") {
    const double von = FieldNumberIfDefined(kond, k, 20), bis = FieldNumberIfDefined(kond, k, 22);
    if ((von != 0 || bis != 99999999) && Innerhalb(von, bis, VAL(MID(GV_termin.Get(), 1, 8))))
      PutFieldIfDefined(kond, k, 13, FieldTextIfDefined(kond, k, 24));
    if (FieldNumberIfDefined(kond, k, 13) > 0) {
      kondFlag = true;
      satzWert = FieldNumberIfDefined(kond, k, 13);
      double pe = FieldNumberIfDefined(kond, k, 15), fa = FieldNumberIfDefined(kond, k, 18);
      if (pe == 0) pe = 1;
      if (fa == 0) fa = 1;
      KursQuelle = 2;
      KursWaehrung = FieldTextIfDefined(kond, k, 19);
      KursErmitteln();
      Antwort = 0;
      double r = 0;
      EUR_Waeh(a, IsBlank(KursWaehrung) ? Lwkz : KursWaehrung, Lwkz, Kurs, satzWert, 1, r);
      satzWert = r / (pe * fa);
      KursQuelle = 1;
      KursErmitteln();
      Antwort = 0;
      const double mpe = FieldNumberIfDefined(mTeil, t, 23);
      satzWert *= mpe == 0 ? 1 : mpe;
    }
  }
  if (FieldTextIfDefined(metallSatz, m, 6) == "1") satzWert = -satzWert;

  if (modus == 1) {
    PositionVorbelegen();
    if (Antwort < 0 || VorbelegAblehnung) return schluss();
    PutFieldIfDefined(PosSatz, p, 11, FieldTextIfDefined(ErstePosSatz, p, 11));
  }

  // The line fields.
  PutFieldIfDefined(PosSatz, p, 13, FieldTextIfDefined(mTeil, t, 3));
  for (long f = 0; f < 3; ++f) {
    const SCString w = FieldTextIfDefined(m104, rtype::TEILEEINKAUF, 37 + f);
    if (!IsBlank(w)) PutFieldIfDefined(PosSatz, p, 139 + f, w);
  }
  ZahlSchreiben(FormatAnfrage, a, PosSatz, p, 144, FieldNumberIfDefined(metallSatz, m, 8));
  PutFieldIfDefined(PosSatz, p, 145, FieldTextIfDefined(mTeil, t, 13));
  ZahlSchreiben(FormatAnfrage, a, PosSatz, p, 146, FieldNumberIfDefined(metallSatz, m, 17));
  ZahlSchreiben(FormatAnfrage, a, PosSatz, p, 149, FieldNumberIfDefined(metallSatz, m, 7));
  const bool schritt = DDFeldDefiniert(p, 157);
  if (schritt) {
    ZahlSchreiben(FormatAnfrage, a, PosSatz, p, 156, FieldNumberIfDefined(metallSatz, m, 20));
    ZahlSchreiben(FormatAnfrage, a, PosSatz, p, 157, FieldNumberIfDefined(metallSatz, m, 21));
  }
  double gewicht = FieldNumberIfDefined(PosSatz, p, 149);
  if (FieldNumberIfDefined(PosSatz, p, 144) != 0) gewicht /= FieldNumberIfDefined(PosSatz, p, 144);
  if (!WartungsLauf) gewicht *= FieldNumberIfDefined(MetallDispo, rtype::DISPOSATZ, 22);
  if (FieldNumberIfDefined(MetallDispo, rtype::DISPOSATZ, 34) != 0)
    gewicht *= FieldNumberIfDefined(MetallDispo, rtype::DISPOSATZ, 34);
  Metallgewicht = gewicht;
  SCString f4 = FitLeft(FieldTextIfDefined(PosSatz, p, 4), DDl(p, 4));
  OverwriteAt(f4, 9, "M");
  PutFieldIfDefined(PosSatz, p, 4, f4);
  PutFieldIfDefined(PosSatz, p, 17, FieldTextIfDefined(kondFlag ? kond : m28, kondFlag ? k : v, kondFlag ? 27 : 12));
  PutFieldIfDefined(PosSatz, p, 18, FieldTextIfDefined(kondFlag ? kond : m28, kondFlag ? k : v, kondFlag ? 28 : 13));
  PutFieldIfDefined(PosSatz, p, 32, MidPadded(m28, DDp(v, 10), 10));
  PutFieldIfDefined(PosSatz, p, 49, FieldTextIfDefined(ErstePosSatz, p, 49));
  PutFieldIfDefined(PosSatz, p, 56, FieldTextIfDefined(ErstePosSatz, p, 56));
  const SCString beleg = IsBlank(FieldTextIfDefined(WaehrungSatz, rtype::WAEHRUNG, 1))
                             ? Lwkz
                             : FieldTextIfDefined(WaehrungSatz, rtype::WAEHRUNG, 1);
  const double faktor = FieldNumberIfDefined(ErstePosSatz, p, 20);
  double inBeleg = 0;
  EUR_Waeh(a, Lwkz, beleg, faktor, satzWert, 1, inBeleg);
  ZahlSchreiben(FormatAnfrage, a, PosSatz, p, 142, inBeleg);
  PutFieldIfDefined(PosSatz, p, 143, FitRight(TrimBlanks(FieldTextIfDefined(mTeil, t, 23)), DDl(p, 143)));
  double teiler = FieldNumberIfDefined(PosSatz, p, 143);
  if (teiler == 0) {
    teiler = 1;
    ZahlSchreiben(FormatAnfrage, a, PosSatz, p, 143, 1);
  }
  double betrag = FieldNumberIfDefined(PosSatz, p, 142) * gewicht / teiler;
  if (FieldNumberIfDefined(PosSatz, p, 146) != 0) betrag *= FieldNumberIfDefined(PosSatz, p, 146);
  if (schritt && FieldNumberIfDefined(PosSatz, p, 156) != 0) betrag *= FieldNumberIfDefined(PosSatz, p, 156);
  ZahlSchreiben(FormatAnfrage, a, PosSatz, p, 28, betrag);
  if (schritt)
    PutFieldIfDefined(PosSatz, p, 28,
                      AufFeldformatRunden(FieldTextIfDefined(PosSatz, p, 28), FieldNumberIfDefined(PosSatz, p, 157)));
  double inHaus = 0;
  EUR_Waeh(a, Lwkz, beleg, faktor, FieldNumberIfDefined(PosSatz, p, 28), 1, inHaus);
  ZahlSchreiben(FormatAnfrage, a, PosSatz, p, 29, inHaus);
  ZahlSchreiben(FormatAnfrage, a, PosSatz, p, 39, gewicht * 1000);
  PutFieldIfDefined(PosSatz, p, 79, "0");
  PutFieldIfDefined(PosSatz, p, 77, ZZmetVD ? "1" : "0");
  PutFieldIfDefined(PosSatz, p, 80, "1");
  for (long f = 0; f < 4; ++f) PutFieldIfDefined(PosSatz, p, 99 + f, FieldTextIfDefined(m28, v, 28 + f));
  if (basis > 0) PutFieldIfDefined(PosSatz, p, 102, FitRight(TrimBlanks(FieldTextIfDefined(metallSatz, m, 18)), DDl(p, 102)));
  PutFieldIfDefined(PosSatz, p, 176, "6");

  // Additional fields named in PGM149 AF1-AF3.
  for (long i = 1; i <= 3; ++i) {
    SCString wert;
    IniQueryValue("PGM149", ("AF" + std::to_string(i)).c_str(), wert);
    if (TrimBlanks(wert).IsEmpty()) continue;
    const long feld = static_cast<long>(std::floor(VAL(TrimBlanks(wert))));
    if (feld <= 0 || !DDFeldDefiniert(p, feld)) continue;
    PutFieldIfDefined(PosSatz, p, feld, SPACE(DDl(p, feld)));
    PutFieldIfDefined(PosSatz, p, feld, FieldTextIfDefined(metallSatz, m, 13 + i));
  }

  if (modus == 1 && !WartungsLauf) {
    PosPuffer = ErstePosSatz;
    UposDirekt = 0;
    UnterpositionErmitteln();
    if (Antwort < 0 || UposFehler) return schluss();
  }

  // The metal part's text "TN1" becomes the individual text of the line.
  const long tx = rtype::TEXTE;
  SCString tn1 = BlankRecord(tx);
  PutFieldIfDefined(tn1, tx, 1, "TN1");
  PutFieldIfDefined(tn1, tx, 2, MidPadded(FieldTextIfDefined(mTeil, t, 3), 1, DDl(tx, 2)));
  PutFieldIfDefined(tn1, tx, 9, MidPadded(KopfSatz, DDp(KopfSatzart, 48), 3));
  EASvcText anfrage;
  anfrage.appl = a;
  anfrage.sSchluessel = MID(tn1, 1, DDp(tx, 11) - 1);
  anfrage.lOperation = 8;
  OverwriteAt(Maskenpuffer, 1001, SPACE(80));
  if (SvcTextOperation(anfrage) != 0) {
    PutFieldIfDefined(PosSatz, p, 40, SPACE(3));
    PutFieldIfDefined(PosSatz, p, 41, SPACE(DDl(p, 41)));
  } else {
    PutFieldIfDefined(PosSatz, p, 40, "IND");
    PutFieldIfDefined(PosSatz, p, 41, SCString(DDl(p, 41), '0'));
    PutFieldIfDefined(PosSatz, p, 42, MID(anfrage.sAttribute, 1, 4));
    PutFieldIfDefined(PosSatz, p, 87, MID(anfrage.sAttribute, 5, 1));
    SCString ind = BlankRecord(tx);
    PutFieldIfDefined(ind, tx, 1, "IND");
    PutFieldIfDefined(ind, tx, 5, Belegbuchstabe);
    PutFieldIfDefined(ind, tx, 6, FieldTextIfDefined(KopfSatz, KopfSatzart, 1));
    PutFieldIfDefined(ind, tx, 7, MidPadded(FieldTextIfDefined(PosSatz, p, 11), 1, 5));
    PutFieldIfDefined(ind, tx, 8, MidPadded(FieldTextIfDefined(PosSatz, p, 12), 1, 4));
    PutFieldIfDefined(ind, tx, 9, MidPadded(KopfSatz, DDp(KopfSatzart, 48), 3));
    anfrage.sSchluessel = MID(ind, 1, DDp(tx, 11) - 1);
    anfrage.lOperation = 5;
    SvcTextOperation(anfrage);
    anfrage.lOperation = 7;
    SvcTextOperation(anfrage);
    OverwriteAt(Maskenpuffer, 1001, MidPadded(anfrage.sText, 1, 80));
  }
  ergebnis = 0;
  return schluss();
}

// ---- Recomputing a metal line ----

void SCSLSDOC::MetallzuschlagZeileRechnen(long modus, SCString& position) {
  frame::LocalBlock blk;
  const long a = static_cast<long>(appl);
  const long p = rtype::POSITION;
  SCString dispo = MetallDispo;
  if (modus == 1) {
    // The item line: the last item line of the position before this line.
    SCString satz = position;
    PutFieldIfDefined(satz, p, 1, MID(RestKennungen, 1, 1));
    PutFieldIfDefined(satz, p, 12, SPACE(DDl(p, 12)));
    auto gleichePosition = [&](const SCString& s) {
      return FieldTextIfDefined(s, p, 9) == FieldTextIfDefined(position, p, 9) &&
             FieldTextIfDefined(s, p, 10) == FieldTextIfDefined(position, p, 10) &&
             FieldTextIfDefined(s, p, 11) == FieldTextIfDefined(position, p, 11);
    };
    ULONG st = DbsSelect(a, p, 0, 3, satz);
    if ((st != dbs::kOk && st != dbs::kNextDelivered) || !gleichePosition(satz) ||
        MID(FieldTextIfDefined(satz, p, 1), 1, 1) != MID(RestKennungen, 1, 1))
      return;
    SCString kopf = satz;
    for (;;) {
      st = DbsFetchNext(a, p, 0, 3, satz);
      if ((st != dbs::kOk && st != dbs::kOutsideRange) || !gleichePosition(satz) ||
          MID(FieldTextIfDefined(satz, p, 1), 1, 1) != MID(RestKennungen, 1, 1) ||
          !(FieldTextIfDefined(satz, p, 12) < FieldTextIfDefined(position, p, 12)))
        break;
      kopf = satz;
    }
    PosPuffer = kopf;
    DispoLesen();
    if (Antwort < 0) {
      Antwort = 0;
      return;
    }
    dispo = DispoAlt;
  }
  const double gewicht = modutil::MetallGewicht(position, dispo);
  if (modus == 2) ZahlSchreiben(FormatAnfrage, a, position, p, 39, gewicht * 1000);
  ZahlSchreiben(FormatAnfrage, a, position, p, 28, modutil::MetallBetrag(position, gewicht));
  if (DDFeldDefiniert(p, 157))
    PutFieldIfDefined(position, p, 28,
                      AufFeldformatRunden(FieldTextIfDefined(position, p, 28), FieldNumberIfDefined(position, p, 157)));
  const SCString beleg = IsBlank(FieldTextIfDefined(WaehrungSatz, rtype::WAEHRUNG, 1))
                             ? Lwkz
                             : FieldTextIfDefined(WaehrungSatz, rtype::WAEHRUNG, 1);
  double inHaus = 0;
  EUR_Waeh(a, Lwkz, beleg, FieldNumberIfDefined(position, p, 20), FieldNumberIfDefined(position, p, 28), 1, inHaus);
  ZahlSchreiben(FormatAnfrage, a, position, p, 29, inHaus);
  Metallgewicht = 0;
}

// Rounds the amount text of position field 28 up to the next multiple of
// `schritt`, in the decimals of the field's format; the text comes back
// unchanged when no rounding is due or the value cannot be formatted.
SCString SCSLSDOC::AufFeldformatRunden(const SCString& betrag, double schritt) {
  return modutil::MetallBetragAufSchritt(static_cast<long>(appl), betrag, schritt);
}

// ---- The metal choice list of the surcharge-line mask ----

void SCSLSDOC::MetallListeFuellen() {
  frame::LocalBlock blk;
  const long a = static_cast<long>(appl);
  const long m = rtype::METALL;
  GuiScrollDeleteAllItems(a, kMetallListe);
  GuiScrollAddItem(a, kMetallListe, kKeinMetall.c_str(), -1);
  MetallAuswahl = kKeinMetall;
  if (METALLZUS != 4 || SvcIsInstalled(a, 34) == 0) return;
  const SCString teil = FieldTextIfDefined(ErstePosSatz, rtype::POSITION, 13);
  SCString satz = BlankRecord(m);
  PutFieldIfDefined(satz, m, 1, teil);
  ULONG st = DbsSelect(a, m, 0, 1, satz);
  if (st != dbs::kOk && st != dbs::kNextDelivered) return;
  while ((st == dbs::kOk || st == dbs::kNextDelivered || st == dbs::kOutsideRange) &&
         FieldTextIfDefined(satz, m, 1) == teil) {
    if (IsBlank(FieldTextIfDefined(satz, m, 3)) && IsBlank(FieldTextIfDefined(satz, m, 5)))
      GuiScrollAddItem(a, kMetallListe, FieldTextIfDefined(satz, m, 2).c_str(), -1);
    st = DbsFetchNext(a, m, 0, 1, satz);
  }
}
