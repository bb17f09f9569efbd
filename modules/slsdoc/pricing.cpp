// Prices of a sales line: the default price from the part's sales record,
// the condition lookup over the configured levels (customer and part, price
// group, customer codes) with quantity scales and future values, applying
// the found condition to the line with currency conversion, and the
// exchange rate every price conversion uses.
#include "euro/euro.h"
#include "frame/fields.h"
#include "runlib/ini.h"
#include "slsdoc.h"

using namespace frame::fields;

namespace {
constexpr long K = rtype::VKKONDITION;

bool Formatieren(EASvcFormatValue& anfrage, long appl, double wert, const SCString& format, long laenge,
                 long modus, SCString& text) {
  anfrage.appl = appl;
  anfrage.lModus = modus;
  anfrage.dWert = wert;
  anfrage.sFormat = format;
  if (SvcFormatValue(anfrage) != 0 || anfrage.lFehler != 0) return false;
  text = FitRight(TrimBlanks(anfrage.sErgebnis), laenge);
  return true;
}
// The scale key of a condition: its quantity and value thresholds (fields 10
// and 11), compared as one text.
SCString Staffelschluessel(const SCString& kondition) { return FieldTextIfDefined(kondition, K, 10) + FieldTextIfDefined(kondition, K, 11); }
}  // namespace

void SCSLSDOC::KursErmitteln() {
  frame::LocalBlock blk;
  Kurs = 1;
  SCString gemerkt = WaehrungSatz;
  if (KursQuelle == 1) {
    Kurs = FieldNumberIfDefined(PosSatz, rtype::POSITION, 20);
  } else {
    WaehrungSatz = BlankRecord(rtype::WAEHRUNG);
    PutFieldIfDefined(WaehrungSatz, rtype::WAEHRUNG, 1, KursWaehrung);
    WaehrungOp = 2;
    WaehrungLesen();
    WaehrungOp = 0;
    if (Antwort < 0) return;
    Kurs = FieldNumberIfDefined(WaehrungSatz, rtype::WAEHRUNG, 4);
  }
  if (Kurs == 0) Kurs = 1;
  WaehrungSatz = gemerkt;
}

void SCSLSDOC::StandardpreisSetzen() {
  frame::LocalBlock blk;
  const long a = static_cast<long>(appl);
  const long p = rtype::POSITION, d = rtype::DISPOSATZ, v = rtype::TEILEVERKAUF;
  if (KondNurErmitteln) return;
  KondNeuPreis1 = FALSCH;
  PutFieldIfDefined(PosSatz, p, 176, "3");
  double preis = FieldNumberIfDefined(Teil28Satz, v, 3);
  SCString neu;
  IniQueryValue("SLSDOC", "COVKNEU", neu);
  if (UCASE(TrimBlanks(neu)) == "Y" && DDFeldDefiniert(v, 55) &&
      MID(FieldTextIfDefined(Teil28Satz, v, 55), 1, 8) <= MID(GV_termin.Get(), 1, 8)) {
    double n = FieldNumberIfDefined(Teil28Satz, v, 54);
    if (n > 0) {
      preis = n;
      PutFieldIfDefined(PosSatz, p, 176, "5");
      KondNeuPreis1 = WAHR;
      KondNeuPreis2 = WAHR;
    }
  }
  if (MID(FieldTextIfDefined(KundenSatz, rtype::KUNDE, 98), 1, 1) == "B" || PreisB) {
    preis = Number(MID(FieldTextIfDefined(Teil28Satz, v, 21), 1, 12));
    KondNeuPreis1 = FALSCH;
    PutFieldIfDefined(PosSatz, p, 176, "4");
  }
  double zweit = FieldNumberIfDefined(Teil28Satz, v, 20);
  double u = FieldNumberIfDefined(TeilSatz, rtype::TEILESTAMM, 23);
  if (u == 0) u = 1;
  EinheitSatz = BlankRecord(rtype::EINHEITUMR);
  PutFieldIfDefined(EinheitSatz, rtype::EINHEITUMR, 1, FieldTextIfDefined(TeilSatz, rtype::TEILESTAMM, 13));
  PutFieldIfDefined(EinheitSatz, rtype::EINHEITUMR, 2, FieldTextIfDefined(Teil28Satz, v, 2));
  PutFieldIfDefined(EinheitSatz, rtype::EINHEITUMR, 3, FieldTextIfDefined(TeilSatz, rtype::TEILESTAMM, 3));
  SperreWarten = 0;
  OpEinheit = 0;
  EinheitUmrechnungIO();
  if (Antwort < 0) return;
  double c = 1;
  if (EinheitenVerschieden && DbStatus == dbs::kOk) {
    double pe = FieldNumberIfDefined(EinheitSatz, rtype::EINHEITUMR, 8);
    u = pe == 0 ? 1 : pe;
    double n = FieldNumberIfDefined(EinheitSatz, rtype::EINHEITUMR, 5);
    c = FieldNumberIfDefined(EinheitSatz, rtype::EINHEITUMR, 4) / (n == 0 ? 1 : n);
    if (c == 0) c = 1;
  }
  preis = preis / (c * u);
  zweit = zweit / (c * u);
  double f = c;
  KursQuelle = 1;
  KursErmitteln();
  if (Antwort < 0) return;
  double k = FieldNumberIfDefined(DispoSatz, d, 37);
  if (k == 0) k = 1;
  if (UCASE(MID(FieldTextIfDefined(Teil28Satz, v, 2), 1, DDl(rtype::EINHEITUMR, 2))) !=
      UCASE(MID(FieldTextIfDefined(DispoSatz, d, 33), 1, DDl(rtype::EINHEITUMR, 2)))) {
    f = FieldNumberIfDefined(DispoSatz, d, 34);
    if (f == 0) f = 1;
  }
  Standardpreis = preis;
  const SCString haus = Lwkz, beleg = FieldTextIfDefined(WaehrungSatz, rtype::WAEHRUNG, 1);
  double t = 0;
  EUR_Waeh(static_cast<long>(appl), haus, IsBlank(beleg) ? haus : beleg, Kurs, preis, 1, t);
  Wertregister = t * k * f;
  SCString text;
  Formatieren(FormatAnfrage, a, Wertregister, DDf(rtype::TEILESTAMM, 22), DDl(p, KondPreisFeld), 0, text);
  if (KondKontext == 7) return;
  PutFieldIfDefined(PosSatz, p, KondPreisFeld, FitRight(TrimBlanks(text), DDl(p, KondPreisFeld)));
  EUR_Waeh(static_cast<long>(appl), haus, IsBlank(beleg) ? haus : beleg, Kurs, zweit, 1, t);
  if (DDFeldDefiniert(p, 68) &&
      Formatieren(FormatAnfrage, a, t * k * f, DDf(rtype::TEILESTAMM, 22), DDl(p, 68), 0, text))
    PutFieldIfDefined(PosSatz, p, 68, text);
  if (BelegSchalter(22) == 1 && !(Kopf172Definiert && WholeNumber(FieldTextIfDefined(KopfSatz, KopfSatzart, 172)) != 0))
    PutFieldIfDefined(DispoSatz, d, 39, SPACE(DDl(d, 39)));
}

void SCSLSDOC::KonditionGueltigkeitAnwenden(SCString& kondition, const SCString& datum) {
  frame::LocalBlock blk;
  KondNeuPreis1 = FALSCH;
  SCString heute = Jahrhundert + MID(Tagesdatum, 1, 6);
  SCString co;
  IniQueryValue("SLSDOC", "CoLiefTerm", co);
  SCString stichtag = heute;
  if (TrimBlanks(co) == "1" && datum != "00000000" && datum != "99999999" && !IsBlank(datum)) stichtag = datum;
  double von = FieldNumberIfDefined(kondition, K, 20), bis = FieldNumberIfDefined(kondition, K, 22);
  if (von == 0 && bis == 99999999) return;
  double tag = Number(stichtag);
  if (von <= tag && tag <= bis) {
    KondNeuPreis1 = WAHR;
    PutFieldIfDefined(kondition, K, 13, FieldTextIfDefined(kondition, K, 24));
    PutFieldIfDefined(kondition, K, 14, FieldTextIfDefined(kondition, K, 25));
    PutFieldIfDefined(kondition, K, 96, FieldTextIfDefined(kondition, K, 97));
    for (long f = 40; f <= 67; ++f) PutFieldIfDefined(kondition, K, f, FieldTextIfDefined(kondition, K, f + 28));
    if (!TeilGelesen && FieldTextIfDefined(kondition, K, 8) == "5")
      PutFieldIfDefined(kondition, K, 33, FieldTextIfDefined(kondition, K, 34));
    if (DDFeldDefiniert(K, 115))
      for (long f = 108; f <= 111; ++f) PutFieldIfDefined(kondition, K, f, FieldTextIfDefined(kondition, K, f + 4));
    if (DDFeldDefiniert(K, 119)) {
      PutFieldIfDefined(kondition, K, 116, FieldTextIfDefined(kondition, K, 118));
      PutFieldIfDefined(kondition, K, 117, FieldTextIfDefined(kondition, K, 119));
    }
  }
}

void SCSLSDOC::KonditionenErmitteln() {
  frame::LocalBlock blk;
  if (DDFeldDefiniert(KopfSatzart, 237) && ZeilenArt >= 4 && ZeilenArt <= 6 &&
      FieldTextIfDefined(KopfSatz, KopfSatzart, 237) == "1")
    return;
  KondReihenfolge = MID(RestKennungen, 39, 4);
  KondSuchSchalter = WholeNumber(MID(RestKennungen, 57, 1));
  // The customer's own search order (customer fields 150 to 158) is taken
  // where the dictionary defines it.
  if ((KondKontext == 3 || KondKontext == 4) && DDFeldDefiniert(rtype::KUNDE, 158)) {
    const SCString& kunde = KundenSatz;
    if (!IsBlank(FieldTextIfDefined(kunde, rtype::KUNDE, 155))) {
      SCString f156 = FieldTextIfDefined(kunde, rtype::KUNDE, 156);
      bool aus = Menuecode == "431" ? f156 == "1" : f156 == "2";
      if (!aus && MID(FieldTextIfDefined(kunde, rtype::KUNDE, 157), 1, 8) <= MID(GV_termin.Get(), 1, 8)) {
        KondReihenfolge = MID(FieldTextIfDefined(kunde, rtype::KUNDE, 151), 1, 4);
        KondSuchSchalter = FieldNumberIfDefined(kunde, rtype::KUNDE, 150) == 1 ? 0 : 2;
      }
    }
  }
  KonditionSatzSuchen();
}

void SCSLSDOC::KonditionSatzSuchen() {
  frame::LocalBlock blk;
  const long a = static_cast<long>(appl);
  const long p = rtype::POSITION, d = rtype::DISPOSATZ;
  const bool sperre = Kopf172Definiert && WholeNumber(FieldTextIfDefined(KopfSatz, KopfSatzart, 172)) != 0;
  KondBestaetigen = FALSCH;
  KondRundung = FALSCH;
  long gruppe = ((CO_RAB == 1 || CO_RAB == 2 || BelegSchalter(9) == 1) && !sperre) ? 1 : 0;
  if (KondKontext == 1 || KondKontext == 2 || KondKontext == 7) {
    KondPreisFeld = KondKontext == 1 ? 25 : 23;
    StandardpreisSetzen();
    return;
  }
  KondKeine = WAHR;
  if (ZeilenArt == 4 && MID(Belegart, 1, 1) == AbrufKennung && AbrufKennung != " " && !KondNurErmitteln) return;
  if (PositionVorhanden && !KondErzwingen && (BelegSchalter(22) != 1 || !NeuBepreisen)) return;
  KondPreisFeld = (BelegSchalter(19) == 1 && KondKontext == 5) ? 25 : 23;
  if (!CO_OHNEVK) {
    StandardpreisSetzen();
    if (Antwort < 0) return;
  }
  // The customer key of levels 1, 2 and 9.
  SCString kundenSchluessel = MID(FieldTextIfDefined(KundenSatz, rtype::KUNDE, 3), 1, 8);
  if (DDFeldDefiniert(KopfSatzart, 183) && !IsBlank(FieldTextIfDefined(KopfPuffer, KopfSatzart, 183)))
    kundenSchluessel = FieldTextIfDefined(KopfPuffer, KopfSatzart, 183);
  else if (!IsBlank(MID(FieldTextIfDefined(KopfPuffer, KopfSatzart, 34), 1, 8)) && BelegSchalter(2) != 2)
    kundenSchluessel = MID(FieldTextIfDefined(KopfPuffer, KopfSatzart, 34), 1, 8);
  long teilLaenge = DDl(rtype::TEILESTAMM, 3);
  if (BelegSchalter(1) == 4) teilLaenge = 10;
  SCString teilSchluessel = MID(FieldTextIfDefined(TeilSatz, rtype::TEILESTAMM, 3), 1, teilLaenge);
  SCString preisgruppe = MID(FieldTextIfDefined(Teil28Satz, rtype::TEILEVERKAUF, 5), 1, 4);

  SCString gruppenSatz;
  double gruppenRabatt = 0;
  bool angewandt = false;
  if (KondSuchSchalter >= 1) {
    long r = 1, n = 1;
    SCString code = FieldTextIfDefined(KopfSatz, KopfSatzart, 40);
    const long codeGrenze = (DDFeldDefiniert(rtype::KUNDE, 317) && DDFeldDefiniert(KopfSatzart, 245)) ? 10 : 4;
    // Without header field 40 the header carries no customer codes.
    const long codeLaenge = DDFeldDefiniert(KopfSatzart, 40) ? DDl(KopfSatzart, 40) : 0;
    for (long versuch = 0; versuch < 200 && !angewandt; ++versuch) {
      if (gruppe == 2) {
        r = 1;
        gruppe = 0;
      }
      SCString ziffer = MID(KondReihenfolge, r, 1);
      if (ziffer == " " || ziffer == "0" || ziffer.IsEmpty()) break;
      long stufe = WholeNumber(ziffer);
      bool naechster = false;
      if (BelegSchalter(23) == 1 && Ereignis == 65 && stufe != 1 && stufe != 3) naechster = true;
      if (!naechster) {
        KondSatz = BlankRecord(K);
        PutFieldIfDefined(KondSatz, K, 3, ziffer);
        if (gruppe == 1) {
          gruppe = 2;
          stufe = 2;
          PutFieldIfDefined(KondSatz, K, 3, "2");
        }
        switch (stufe) {
          case 1:
            PutFieldIfDefined(KondSatz, K, 6, teilSchluessel);
            PutFieldIfDefined(KondSatz, K, 5, kundenSchluessel);
            break;
          case 2:
            PutFieldIfDefined(KondSatz, K, 7, preisgruppe);
            PutFieldIfDefined(KondSatz, K, 5, kundenSchluessel);
            break;
          case 3:
            PutFieldIfDefined(KondSatz, K, 6, teilSchluessel);
            PutFieldIfDefined(KondSatz, K, 4, code);
            break;
          case 4:
            PutFieldIfDefined(KondSatz, K, 7, preisgruppe);
            PutFieldIfDefined(KondSatz, K, 4, code);
            break;
          default:
            naechster = true;
            break;
        }
      }
      if (!naechster) {
        SCString schluessel = KondSatz;
        OpKondition = 1;
        IndexKondition = 1;
        KonditionLesen(1);
        if (Antwort < 0) return;
        naechster = DbStatus != dbs::kOk;
        SCString typ = FieldTextIfDefined(KondSatz, K, 8);
        if (!naechster && BelegSchalter(23) == 1 && Ereignis == 65 && typ != "2") naechster = true;
        if (!naechster && typ == "2") {
          // Quantity scale: select again at the scale threshold.
          double f18 = FieldNumberIfDefined(KondSatz, K, 18);
          if (f18 == 0) f18 = 1;
          double wert = Menge / f18;
          SCString text;
          if (!Formatieren(FormatAnfrage, a, wert, DDf(rtype::TEILESTAMM, 15), DDl(K, 10), 0, text)) {
            Interaktion.sMeldung = "F435036";
            MeldungSammelnOderZeigen();
            return;
          }
          SCString staffel = schluessel;
          PutFieldIfDefined(staffel, K, 10, text);
          SCString gesucht = Staffelschluessel(staffel);
          KondSatz = staffel;
          KonditionLesen(1);
          if (Antwort < 0) return;
          if (BelegSchalter(16) == 1) {
            if (DbStatus == dbs::kOk && Staffelschluessel(KondSatz) <= gesucht) {
              // accepted
            } else if (DbStatus == dbs::kNotFound) {
              naechster = true;
            } else {
              OpKondition = 3;
              KonditionLesen(1);
              OpKondition = 1;
              if (Antwort < 0) return;
              naechster = DbStatus != dbs::kOk || Staffelschluessel(KondSatz) > gesucht;
              for (long f = 3; !naechster && f <= 7; ++f)
                if (FieldTextIfDefined(KondSatz, K, f) != FieldTextIfDefined(schluessel, K, f)) naechster = true;
            }
          } else {
            naechster = !(DbStatus == dbs::kOk && Staffelschluessel(KondSatz) >= gesucht);
          }
        } else if (!naechster && typ != "1") {
          naechster = true;  // value and weight scales come with the scale step
        }
        if (!naechster) {
          SCString freigabe = FieldTextIfDefined(KondSatz, K, 26);
          if (freigabe < SCString("1")) {
            naechster = true;
          } else if (freigabe != "2" && (KondKontext == 3 || KondKontext == 5)) {
            KondBestaetigen = WAHR;
            break;
          }
        }
        if (!naechster) {
          SCString datum = KondKontext == 5 ? FieldTextIfDefined(PosSatz, p, 54) : FieldTextIfDefined(DispoSatz, d, 31);
          KonditionGueltigkeitAnwenden(KondSatz, datum);
          if (gruppe == 2) {
            gruppenRabatt = FieldNumberIfDefined(KondSatz, K, 14);
            gruppenSatz = KondSatz;
            gruppe = 3;
            r = 1;
            continue;
          }
          if (gruppe == 3) {
            if (CO_RAB == 0) {
              SCString text;
              if (Formatieren(FormatAnfrage, a, gruppenRabatt, DDf(K, 14), DDl(K, 14), 1, text))
                PutFieldIfDefined(KondSatz, K, 14, text);
            } else if (!(CO_RAB == 2 && FieldTextIfDefined(KondSatz, K, 3) == "1")) {
              bool eigene = false;
              for (long f : {14L, 40L, 41L, 47L, 48L, 54L, 55L, 61L, 62L})
                if (FieldNumberIfDefined(KondSatz, K, f) != 0) eigene = true;
              if (!eigene) {
                PutFieldIfDefined(KondSatz, K, 14, FieldTextIfDefined(gruppenSatz, K, 14));
                for (long f = 40; f <= 67; ++f) PutFieldIfDefined(KondSatz, K, f, FieldTextIfDefined(gruppenSatz, K, f));
              }
            }
          }
          if (KondNurErmitteln) {
            KondKeine = FALSCH;
            return;
          }
          if (!sperre && !(BelegSchalter(19) == 1 && KondKontext == 5)) {
            PutFieldIfDefined(DispoSatz, d, 39, MID(FieldTextIfDefined(KondSatz, K, 14), 1, DDl(d, 39)));
            PutFieldIfDefined(PosSatz, p, 176, "1");
            if (DDFeldDefiniert(p, 180)) {
              PutFieldIfDefined(PosSatz, p, 179, FieldTextIfDefined(KondSatz, K, 122));
              PutFieldIfDefined(PosSatz, p, 180, FieldTextIfDefined(KondSatz, K, 3));
            }
            KondRundung = WAHR;
          }
          PutFieldIfDefined(PosSatz, p, 77, FieldTextIfDefined(KondSatz, K, 39));
          PutFieldIfDefined(PosSatz, p, 17, FieldTextIfDefined(KondSatz, K, 27));
          PutFieldIfDefined(PosSatz, p, 18, FieldTextIfDefined(KondSatz, K, 28));
          OverwriteAt(Maskenpuffer, 1128, FieldTextIfDefined(PosSatz, p, 17) == "1" ? JaZeichen : NeinZeichen);
          OverwriteAt(Maskenpuffer, 1129, FieldTextIfDefined(PosSatz, p, 18) == "1" ? JaZeichen : NeinZeichen);
          if (COMSGTYP == "1") {
            Interaktion.sMeldung = "M435016";
            MeldungSammelnOderZeigen();
          }
          KondKeine = FALSCH;
          if (FieldTextIfDefined(KondSatz, K, 8) != "3") KonditionAufPositionAnwenden();
          angewandt = true;
          break;
        }
      }
      // Next key: further customer codes for levels 3 and 4, then the next level.
      if (stufe == 3 || stufe == 4) {
        bool weiter = false;
        while (n < codeGrenze) {
          long feld = n <= 3 ? 100 + n : 236 + n;
          ++n;
          SCString c = MID(FieldTextIfDefined(KopfSatz, KopfSatzart, feld), 1, codeLaenge);
          if (!IsBlank(c)) {
            code = c;
            weiter = true;
            break;
          }
        }
        if (weiter) continue;
      }
      n = 1;
      code = FieldTextIfDefined(KopfSatz, KopfSatzart, 40);
      if (r < 4) ++r;
      else break;
    }
  }
  // Finish: a condition discount taken into the line is folded into its
  // price by the condition's rounding rule.
  if (KondRundung) PreisRundungAnwenden();
  NeuBepreisen = FALSCH;
}

void SCSLSDOC::KonditionAufPositionAnwenden() {
  frame::LocalBlock blk;
  const long a = static_cast<long>(appl);
  const long p = rtype::POSITION, d = rtype::DISPOSATZ;
  KondNeuPreis2 = FALSCH;
  double pu = FieldNumberIfDefined(KondSatz, K, 15);
  if (pu == 0) pu = 1;
  double f = FieldNumberIfDefined(KondSatz, K, 18);
  if (f == 0 || FieldTextIfDefined(KondSatz, K, 8) == "4") f = 1;
  KursWaehrung = FieldTextIfDefined(KondSatz, K, 19);
  KursQuelle = 2;
  KursErmitteln();
  if (Antwort < 0) return;
  double b = FieldNumberIfDefined(KondSatz, K, 13);
  if (MID(FieldTextIfDefined(KundenSatz, rtype::KUNDE, 98), 1, 1) == "B" || PreisB)
    b = FieldNumberIfDefined(KondSatz, K, 96);
  const SCString haus = Lwkz;
  SCString kondWaehrung = IsBlank(FieldTextIfDefined(KondSatz, K, 19)) ? haus : FieldTextIfDefined(KondSatz, K, 19);
  double t = 0;
  // The condition currency into the home currency: the rate of the
  // condition currency divides.
  EUR_Waeh(a, kondWaehrung, haus, Kurs, b, 1, t);
  Wertregister = t / (pu * f);
  double zweit = 0;
  EUR_Waeh(a, kondWaehrung, haus, Kurs, FieldNumberIfDefined(KondSatz, K, 38), 1, zweit);
  zweit = zweit / (pu * f);
  double fd = FieldNumberIfDefined(DispoSatz, d, 34);
  if (fd == 0) fd = 1;
  KursQuelle = 1;
  KursErmitteln();
  if (Antwort < 0) return;
  double pu2 = FieldNumberIfDefined(DispoSatz, d, 37);
  if (pu2 == 0) pu2 = 1;
  SCString beleg = FieldTextIfDefined(WaehrungSatz, rtype::WAEHRUNG, 1);
  if (IsBlank(beleg)) beleg = haus;
  EUR_Waeh(a, haus, beleg, Kurs, Wertregister, 1, t);
  Wertregister = t * pu2 * fd;
  EUR_Waeh(a, haus, beleg, Kurs, zweit, 1, t);
  zweit = t * pu2 * fd;
  SCString text;
  if (Wertregister != 0 || COPREIS0) {
    if (Formatieren(FormatAnfrage, a, Wertregister, DDf(p, 23), DDl(p, 23), 1, text)) PutFieldIfDefined(PosSatz, p, 23, text);
    if (KondNeuPreis1) KondNeuPreis2 = WAHR;
    PutFieldIfDefined(PosSatz, p, 176, "1");
  }
  PutFieldIfDefined(PosSatz, p, 22, "0");
  OverwriteAt(PosSatz, DDp(p, 4) + 8, "1");
  if (DDFeldDefiniert(p, 68) && !(BelegSchalter(21) == 1 && zweit == 0) &&
      Formatieren(FormatAnfrage, a, zweit, DDf(p, 68), DDl(p, 68), 0, text))
    PutFieldIfDefined(PosSatz, p, 68, text);
}
