// Pricing of an order position: the customer's special condition sequence
// (BerechnePosPreisKunde, the cheaper of two sequences), the list price and
// the condition search over record type 43 by index with quantity, weight
// and value scales (ErmittlePositionspreis), future prices, the takeover of a
// condition into the position (KonditionUebernehmen), the net price rounding
// by rounding rule (VornettopreisRunden), the raw price and gross margin
// (ErmittleRohpreisPos) and the position values in document and home
// currency (BerechnePositionswerte).
#include <cmath>

#include "frame/fields.h"
#include "ordimp.h"
#include "runlib/ini.h"

using namespace frame::fields;
using namespace ordimp;

namespace {
bool IniJa(const char* sektion, const char* schluessel) {
  SCString w;
  return IniQueryValue(sektion, schluessel, w) == 0 && _iSCB2C::UCASE(TrimBlanks(w)) == SCString("Y");
}
double EinsWennNull(double v) { return v == 0 ? 1 : v; }
}  // namespace

bool SCORDIMP::ZahlInFeldModus(SCString& satz, long satzart, long feld, double wert, long modus, long formatArt,
                               long formatFeld) {
  if (!HasField(satzart, feld)) return true;
  FormatAnfrage.dWert = wert;
  FormatAnfrage.sFormat = DDf(formatArt, formatFeld);
  FormatAnfrage.lModus = modus;
  SvcFormatValue(FormatAnfrage);
  PutField(satz, satzart, feld, FitRight(FormatAnfrage.sErgebnis, DDl(satzart, feld)));
  return FormatAnfrage.lFehler == 0;
}

SCString SCORDIMP::Staffelschluessel(const SCString& satz) {
  if (HasField(43, 9)) return FieldText(satz, 43, 9);
  const long von = DDp(43, 10), bis = DDp(43, 11) + DDl(43, 11);
  return MidPadded(satz, von, bis - von);
}

void SCORDIMP::BerechnePosPreisKunde() {
  const long a = static_cast<long>(appl);
  Konditionsfolge = MidPadded(RestKopie, 39, 4);
  KonditionssucheSchalter = WholeNumber(MidPadded(RestKopie, 57, 1));
  bool sonder = false, vergleich = false;
  if (HasField(41, 158)) {
    SCString c = Satzpuffer(41);
    const SCString kunde34 = MidPadded(FieldTextIfDefined(Satzpuffer(38), 38, 34), 1, 8);
    if (!IsBlank(kunde34)) {
      c = BlankRecord(41);
      OverwriteAt(c, DDp(41, 3), kunde34);
      if (DbsSelect(a, 41, 0, 1, c) != 0) c = Satzpuffer(41);
    }
    if (FieldChar1IfDefined(c, 41, 155) != ' ') {
      const SCString programm = LEFT(GV_menue.Get(), 3);
      const char z156 = FieldChar1IfDefined(c, 41, 156);
      const bool gesperrt = (programm != SCString("431") && z156 == '2') || (programm == SCString("431") && z156 == '1');
      if (!gesperrt && MidPadded(FieldTextIfDefined(c, 41, 157), 1, 8) <= FitLeft(GV_termin.Get(), 8)) {
        Konditionsfolge = MidPadded(FieldTextIfDefined(c, 41, 151), 1, 4);
        KonditionssucheSchalter = WholeNumber(FieldTextIfDefined(c, 41, 150)) == 1 ? 0 : 2;
        sonder = true;
        vergleich = FieldChar1IfDefined(c, 41, 158) == '1';
      }
    }
  }
  ErmittlePositionspreis();
  if (!(sonder && vergleich)) return;
  auto netto = [&]() {
    const double p = FieldNumber(Satzpuffer(47), 47, 23);
    const double r = FieldNumber(Satzpuffer(23), 23, 39);
    return (p - p * r / 100) / EinsWennNull(FieldNumber(Satzpuffer(23), 23, 37)) /
           EinsWennNull(FieldNumber(Satzpuffer(23), 23, 34));
  };
  const SCString k43 = Satzpuffer(43), k23 = Satzpuffer(23), k47 = Satzpuffer(47);
  const double s = netto();
  Konditionsfolge = MidPadded(RestKopie, 39, 4);
  KonditionssucheSchalter = WholeNumber(MidPadded(RestKopie, 57, 1));
  ErmittlePositionspreis();
  if (netto() >= s) {
    Satzpuffer(43) = k43;
    Satzpuffer(23) = k23;
    Satzpuffer(47) = k47;
  }
}

void SCORDIMP::ErmittlePositionspreis() {
  Preisergebnis = 0;
  Fehlerzustand = 0;
  OverwriteAt(Eigensatz, 247, " ");
  SCString& pos = Satzpuffer(47);
  SCString& dispo = Satzpuffer(23);
  const SCString& kopf = Satzpuffer(38);
  const SCString& kunde = Satzpuffer(41);
  const SCString& teil = Satzpuffer(6);
  const SCString& verkauf = Satzpuffer(28);
  SCString& kond = Satzpuffer(43);
  // List price in the order's currency.
  FeldKopieren(pos, 47, 17, verkauf, 28, 12);
  FeldKopieren(pos, 47, 18, verkauf, 28, 13);
  PutFieldIfDefined(pos, 47, 176, "3");
  double p = VAL(MidPadded(FieldText(verkauf, 28, 3), 1, 12));
  if (IniJa("SLSDOC", "COVKNEU") && HasField(28, 55) &&
      MidPadded(FieldText(verkauf, 28, 55), 1, 8) <= FitLeft(GV_termin.Get(), 8) &&
      FieldNumberIfDefined(verkauf, 28, 54) > 0) {
    p = FieldNumberIfDefined(verkauf, 28, 54);
    PutFieldIfDefined(pos, 47, 176, "5");
  }
  if (FieldChar1IfDefined(kunde, 41, 98) == 'B') {
    p = VAL(MidPadded(FieldTextIfDefined(verkauf, 28, 21), 1, 12));
    PutFieldIfDefined(pos, 47, 176, "4");
  }
  double q = FieldNumberIfDefined(verkauf, 28, 20);
  double u = EinsWennNull(FieldNumber(teil, 6, 23));
  SCString& umr = Satzpuffer(25);
  umr = BlankRecord(25);
  PutField(umr, 25, 1, FieldText(teil, 6, 13));
  PutField(umr, 25, 2, FieldText(verkauf, 28, 2));
  PutField(umr, 25, 3, FieldText(teil, 6, 3));
  const long zugriff = ZugriffSatz25;
  ZugriffSatz25 = 0;
  LeseSatz25();
  ZugriffSatz25 = zugriff;
  if (Fehlerzustand < 0) return;
  double f = 1;
  if (SuchungGemacht && LetzterStatus == 0) {
    u = EinsWennNull(FieldNumber(umr, 25, 8));
    f = FieldNumber(umr, 25, 4) / EinsWennNull(FieldNumber(umr, 25, 5));
  }
  Umrechnungsfaktor = f;
  p = p / (f * u);
  q = q / (f * u);
  Waehrungsquelle = 1;
  ErmittleWaehrung();
  if (Fehlerzustand < 0) return;
  const double pe = EinsWennNull(FieldNumber(dispo, 23, 37));
  Umrechnungsfaktor = EinsWennNull(FieldNumber(dispo, 23, 34));
  ZahlInFeldModus(pos, 47, 23, Umrechnen(GV_lwkz.Get(), AktWaehrung, p * pe * Umrechnungsfaktor), 0, 6, 22);
  ZahlInFeldModus(pos, 47, 68, Umrechnen(GV_lwkz.Get(), AktWaehrung, q * pe * Umrechnungsfaktor), 0, 6, 22);

  // Condition search.
  bool runden = false;
  if (KonditionssucheSchalter >= 1) {
    long v = 1, t = 1;
    Preislistenschluessel = FieldTextIfDefined(kopf, 38, 40);
    const long listen = HasField(41, 317) && HasField(38, 245) ? 10 : 4;
    for (;;) {
      const long m = WholeNumber(MidPadded(Konditionsfolge, v, 1));
      if (m == 0) break;
      bool anwenden = false;
      long k = 0;
      kond = SCString(static_cast<size_t>(LEN(kond)), ' ');
      PutField(kond, 43, 3, MidPadded(Konditionsfolge, v, 1));
      bool suchen = true;
      if (m == 1 || m == 3) PutField(kond, 43, 6, FieldText(teil, 6, 3));
      else if (m == 2 || m == 4) OverwriteAt(kond, DDp(43, 7), MidPadded(FieldTextIfDefined(verkauf, 28, 5), 1, 4));
      else suchen = false;
      if (m == 1 || m == 2) {
        OverwriteAt(kond, DDp(43, 5), MidPadded(FieldText(kunde, 41, 3), 1, 8));
        if (HasField(38, 183) && !IsBlank(FieldText(kopf, 38, 183))) PutField(kond, 43, 5, FieldText(kopf, 38, 183));
        else if (!IsBlank(MidPadded(FieldTextIfDefined(kopf, 38, 34), 1, 8)))
          OverwriteAt(kond, DDp(43, 5), MidPadded(FieldText(kopf, 38, 34), 1, 8));
      } else if (m == 3 || m == 4) {
        PutField(kond, 43, 4, Preislistenschluessel);
      }
      if (suchen) {
        ZugriffsartSatz43 = 1;
        LeseSatz43(1);
        if (Fehlerzustand < 0) return;
        if (LetzterStatus == 0) {
          k = WholeNumber(FieldText(kond, 43, 8));
          double staffel = 0;
          long format1 = 6, format2 = 15, staffelfeld = 10;
          bool mitStaffel = true;
          if (k == 1) {
            anwenden = true;
            mitStaffel = false;
          } else if (k == 4) {
            staffel = FieldNumber(pos, 47, 39);
          } else if (k == 2) {
            Umrechnungsfaktor = EinsWennNull(VAL(MidPadded(FieldText(kond, 43, 18), 1, 12)));
            staffel = Positionsmenge / Umrechnungsfaktor;
          } else if (k == 3) {
            staffel = p * Positionsmenge;
            Waehrungsquelle = 2;
            ErmittleWaehrung();
            if (Fehlerzustand < 0) return;
            staffel = Umrechnen(GV_lwkz.Get(), AktWaehrung, staffel);
            format2 = 27;
            staffelfeld = 11;
          } else {
            mitStaffel = false;
          }
          if (mitStaffel) {
            FormatAnfrage.dWert = staffel;
            FormatAnfrage.sFormat = DDf(format1, format2);
            FormatAnfrage.lModus = 0;
            SvcFormatValue(FormatAnfrage);
            if (FormatAnfrage.lFehler != 0) {
              Interaktion.sMeldung = "F435036";
              Preisergebnis = 2;
              return;
            }
            PutField(kond, 43, staffelfeld, FitRight(FormatAnfrage.sErgebnis, DDl(43, staffelfeld)));
            const SCString such = kond;
            ZugriffsartSatz43 = 1;
            LeseSatz43(1);
            if (Fehlerzustand < 0) return;
            const SCString sk = Staffelschluessel(such);
            if (VkOption89 == 1) {
              if (LetzterStatus == 0 && sk >= Staffelschluessel(kond)) {
                anwenden = true;
              } else {
                // The scale below: read backwards from where the search
                // stopped; at the end of the index (32) that is the last
                // record, so a value above the highest scale takes it.
                bool weiter = true;
                kond = such;
                if (LetzterStatus == 17) weiter = DbsSelect(static_cast<long>(appl), 43, 0, IndexSatz43, kond) <= 10;
                if (weiter) {
                  kond = such;
                  ZugriffsartSatz43 = 3;
                  LeseSatz43(1);
                  if (Fehlerzustand < 0) return;
                  if (LetzterStatus == 0 && Staffelschluessel(kond) <= sk) anwenden = true;
                }
              }
            } else if (LetzterStatus == 0 && sk <= Staffelschluessel(kond)) {
              anwenden = true;
            }
          }
        }
      }
      if (anwenden && FieldChar1IfDefined(kond, 43, 26) >= '1') {
        ZukunftspreiseUebernehmen();
        FeldKopieren(dispo, 23, 39, kond, 43, 14);
        runden = true;
        PutFieldIfDefined(pos, 47, 77, LEFT(FieldTextIfDefined(kond, 43, 39), 1));
        PutFieldIfDefined(pos, 47, 17, LEFT(FieldTextIfDefined(kond, 43, 27), 1));
        PutFieldIfDefined(pos, 47, 18, LEFT(FieldTextIfDefined(kond, 43, 28), 1));
        OverwriteAt(Eigensatz, 247, "1");
        if (k != 3) {
          KonditionUebernehmen();
          if (Fehlerzustand < 0) return;
        }
        break;
      }
      // Next level: the alternative price lists of kinds 3 and 4, then the next digit.
      bool naechsteListe = false;
      if (m == 3 || m == 4) {
        while (t < listen) {
          const long feld = t <= 3 ? 100 + t : 236 + t;
          ++t;
          const SCString liste = MidPadded(FieldTextIfDefined(kopf, 38, feld), 1, HasField(38, 40) ? DDl(38, 40) : 0);
          if (!IsBlank(liste)) {
            Preislistenschluessel = liste;
            naechsteListe = true;
            break;
          }
        }
      }
      if (naechsteListe) continue;
      t = 1;
      Preislistenschluessel = FieldTextIfDefined(kopf, 38, 40);
      if (v >= 4) break;
      ++v;
    }
  }
  if (runden) VornettopreisRunden();
}

void SCORDIMP::ZukunftspreiseUebernehmen() {
  SCString& k = Satzpuffer(43);
  const SCString datum = GV_datum.Get();
  const double heute = VAL((LEFT(datum, 2) < SCString("80") ? SCString("20") : SCString("19")) + datum);
  const double von = VAL(MidPadded(FieldText(k, 43, 20), 1, 8)), bis = VAL(MidPadded(FieldText(k, 43, 22), 1, 8));
  if ((von == 0 && bis == 99999999) || von > heute || bis < heute) return;
  PutField(k, 43, 13, MidPadded(FieldText(k, 43, 24), 1, DDl(43, 13)));
  PutField(k, 43, 14, MidPadded(k, DDp(43, 25), DDl(43, 14)));
  FeldKopieren(k, 43, 96, k, 43, 97);
  for (long i = 1; i <= 28; ++i) FeldKopieren(k, 43, 39 + i, k, 43, 67 + i);
  if (HasField(43, 115))
    for (long i = 0; i < 4; ++i) FeldKopieren(k, 43, 108 + i, k, 43, 112 + i);
  if (HasField(43, 119)) {
    FeldKopieren(k, 43, 116, k, 43, 118);
    FeldKopieren(k, 43, 117, k, 43, 119);
  }
}

void SCORDIMP::KonditionUebernehmen() {
  SCString& pos = Satzpuffer(47);
  SCString& dispo = Satzpuffer(23);
  const SCString& kunde = Satzpuffer(41);
  const SCString& kond = Satzpuffer(43);
  const bool verpackung = IniJa("SLSDOC", "CO-Verpackung") && HasField(43, 119) && DDl(43, 119) >= 2;
  const bool ohneUmrechnung = IniJa("ORDIMP", "COPEUME") && FieldChar1IfDefined(kond, 43, 8) < '3';
  const double pe = EinsWennNull(FieldNumber(kond, 43, 15));
  Umrechnungsfaktor = EinsWennNull(FieldNumber(kond, 43, 18));
  const char typ = FieldChar1IfDefined(kond, 43, 8);
  if (typ == '4') Umrechnungsfaktor = 1;
  Waehrungsquelle = 2;
  ErmittleWaehrung();
  if (Fehlerzustand < 0) return;
  double x = FieldChar1IfDefined(kunde, 41, 98) == 'B' ? FieldNumberIfDefined(kond, 43, 96) : FieldNumber(kond, 43, 13);
  if (verpackung) {
    double y = FieldNumberIfDefined(kond, 43, 116);
    if (y > 0 && FieldChar1IfDefined(kond, 43, 3) == '1' && typ == '1') {
      y *= Umrechnungsfaktor;
      FormatAnfrage.dWert = y;
      FormatAnfrage.sFormat = DDf(43, 116);
      FormatAnfrage.lModus = 1;
      SvcFormatValue(FormatAnfrage);
      y = VAL(RIGHT(FormatAnfrage.sErgebnis, DDl(43, 116)));
      if (y != 0 && std::floor(Positionsmenge / y) * y == Positionsmenge) x = FieldNumberIfDefined(kond, 43, 117);
    }
  }
  const SCString heim = GV_lwkz.Get();
  double v = Umrechnen(AktWaehrung, heim, x);
  double w = Umrechnen(AktWaehrung, heim, FieldNumberIfDefined(kond, 43, 38));
  if (!ohneUmrechnung) {
    v /= pe * Umrechnungsfaktor;
    w /= pe * Umrechnungsfaktor;
  }
  Umrechnungsfaktor = EinsWennNull(FieldNumber(dispo, 23, 34));
  if (typ == '4') {
    const double g = EinsWennNull(FieldNumber(pos, 47, 39)), n = EinsWennNull(FieldNumber(dispo, 23, 22));
    v = v * g / n;
    w = w * g / n;
    Umrechnungsfaktor = 1;
  }
  if (HasField(43, 106) && HasField(47, 130)) FeldKopieren(pos, 47, 130, kond, 43, 106);
  Waehrungsquelle = 1;
  ErmittleWaehrung();
  if (Fehlerzustand < 0) return;
  const double pu = EinsWennNull(FieldNumber(dispo, 23, 37));
  v = Umrechnen(heim, AktWaehrung, v);
  w = Umrechnen(heim, AktWaehrung, w);
  if (!ohneUmrechnung) {
    v *= pu * Umrechnungsfaktor;
    w *= pu * Umrechnungsfaktor;
  }
  if (v != 0) {
    ZahlInFeldModus(pos, 47, 23, v, 1, 6, 22);
    if (HasField(47, 176)) {
      PutField(pos, 47, 176, "1");
      if (HasField(47, 180)) {
        if (HasField(43, 122)) FeldKopieren(pos, 47, 179, kond, 43, 122);
        PutField(pos, 47, 180, LEFT(FieldText(kond, 43, 3), 1));
      }
    }
  }
  PutField(pos, 47, 22, "0");
  if (HasField(47, 4)) {
    SCString f4 = FieldText(pos, 47, 4);
    if (LEN(f4) >= 9) f4[8] = '1';
    PutField(pos, 47, 4, f4);
  }
  ZahlInFeldModus(pos, 47, 68, w, 0, 6, 22);
  if (ohneUmrechnung) {
    FeldKopieren(dispo, 23, 37, kond, 43, 15);
    FeldKopieren(dispo, 23, 34, kond, 43, 18);
    FeldKopieren(dispo, 23, 33, kond, 43, 17);
  }
  const char stufe = FieldChar1IfDefined(kond, 43, 3);
  if (HasField(41, 245) && (stufe == '3' || stufe == '4') && !IsBlank(FieldText(kond, 43, 4))) {
    const long l4 = DDl(43, 4);
    const SCString liste = FieldText(kond, 43, 4);
    long s = 0;
    const long paare[10][2] = {{31, 242}, {95, 243}, {96, 244}, {97, 245}, {330, 330},
                               {331, 331}, {332, 332}, {333, 333}, {334, 334}, {335, 335}};
    const long anzahl = HasField(41, 335) ? 10 : 4;
    for (long i = 0; i < anzahl; ++i)
      if (MidPadded(FieldTextIfDefined(kunde, 41, paare[i][0]), 1, l4) == liste) s = paare[i][1];
    if (s != 0 && FieldNumberIfDefined(kunde, 41, s) != 0) FeldKopieren(pos, 47, 31, kunde, 41, s);
  }
  if (HasField(43, 121) && stufe == '1' && typ <= '2' && FieldNumber(kond, 43, 121) != 0)
    FeldKopieren(pos, 47, 31, kond, 43, 121);
}

void SCORDIMP::VornettopreisRunden() {
  SCString& pos = Satzpuffer(47);
  SCString& dispo = Satzpuffer(23);
  const SCString& kond = Satzpuffer(43);
  if (FieldNumber(dispo, 23, 39) == 0) return;
  if (!HasField(43, 98) || IsBlank(FieldText(kond, 43, 98))) return;
  const SCString schluessel = TrimBlanksRight(FieldText(kond, 43, 98));
  auto schlecht = [&]() {
    Meldung("F435078", schluessel);
    MeldungAusgeben();
  };
  SCString regel;
  if (IniQueryValue("ROUNDING", ("RD-" + schluessel).c_str(), regel) != 0 || TrimBlanks(regel).IsEmpty()) {
    schlecht();
    return;
  }
  const SCString liste = "(" + regel + ")";
  long lp = 0;
  auto naechstes = [&]() {
    if (lp >= LEN(liste)) return SCString();
    return TrimBlanks(liste.XprArgument(lp));
  };
  naechstes();
  const long methode = INTEGER(VAL(naechstes()));
  if (methode < 0 || methode > 3) {
    schlecht();
    return;
  }
  const double preis = FieldNumber(pos, 47, 23), rabatt = FieldNumber(dispo, 23, 39);
  double n = preis - rabatt * preis / 100;
  if (n < 0) n = 0;
  double c = -1, vorige = 0;
  SCString e;
  long r = 0;
  for (; r < 9; ++r) {
    e = naechstes();
    if (e.IsEmpty() || UCASE(e) == SCString("MAX")) break;
    const double grenze = VAL(e);
    if (grenze == 0 || (r > 0 && grenze <= vorige)) {
      schlecht();
      return;
    }
    vorige = grenze;
    e = naechstes();
    if (e.IsEmpty()) break;
    const double einheit = VAL(e);
    if (einheit < 0) {
      schlecht();
      return;
    }
    if (c < 0 && grenze > n) c = einheit;
  }
  if (r == 9) e = naechstes();
  if (UCASE(e) != SCString("MAX")) {
    schlecht();
    return;
  }
  e = naechstes();
  if (e.IsEmpty() || VAL(e) < 0) {
    schlecht();
    return;
  }
  if (c < 0) c = VAL(e);
  if (c != 0) {
    const SCString format = DDf(47, 23);
    const long punkt = INSTR(format, ".");
    const long d = punkt > 0 ? INTEGER(VAL(MID(format, punkt + 1, 5))) : 0;
    auto n128 = [&](double wert, double& aus) {
      FormatAnfrage.dWert = wert;
      FormatAnfrage.sFormat = "N12.8";
      FormatAnfrage.lModus = 1;
      SvcFormatValue(FormatAnfrage);
      aus = VAL(RIGHT(FormatAnfrage.sErgebnis, 22));
      return FormatAnfrage.lFehler == 0;
    };
    FormatAnfrage.dWert = c;
    FormatAnfrage.sFormat = format;
    FormatAnfrage.lModus = 0;
    SvcFormatValue(FormatAnfrage);
    c = VAL(RIGHT(FormatAnfrage.sErgebnis, DDl(47, 23)));
    const double zehn = std::pow(10.0, static_cast<double>(d));
    double N = 0, C = 0, qv = 0, F = 0;
    if (!n128(n * zehn, N) || !n128(c * zehn, C) || C == 0 || !n128(N / C, qv) || !n128(std::floor(qv), qv) ||
        !n128(qv * C, F)) {
      schlecht();
      return;
    }
    if (F != N) {
      if (methode == 1) N = F + C;
      else if (methode == 2) N = F;
      else if (methode == 3) N = (N - F < C / 2) ? F : F + C;
      n = N / zehn;
    }
  }
  SCString wert;
  const long kv = IniQueryValue("SLSDOC", "VORNETTOPREIS", wert) == 0 ? WholeNumber(wert) : 0;
  if (kv != 0 && HasField(47, kv)) PutField(pos, 47, kv, FieldText(pos, 47, 23));
  const long kw = IniQueryValue("SLSDOC", "VORNETTORABATT", wert) == 0 ? WholeNumber(wert) : 0;
  if (kw != 0 && HasField(47, kw)) PutField(pos, 47, kw, FieldText(dispo, 23, 39));
  ZahlInFeldModus(pos, 47, 23, n, 0, 47, 23);
  ZahlInFeldModus(dispo, 23, 39, 0, 0, 23, 39);
}

void SCORDIMP::ErmittleRohpreisPos() {
  Rohpreisergebnis = 0;
  Fehlerzustand = 0;
  Waehrungsquelle = 1;
  ErmittleWaehrung();
  SCString& pos = Satzpuffer(47);
  const SCString& dispo = Satzpuffer(23);
  const SCString& teil = Satzpuffer(6);
  const SCString& td = Satzpuffer(27);
  const double pe6 = EinsWennNull(FieldNumber(teil, 6, 23));
  const double pc = FieldNumber(teil, 6, 22) / pe6;
  SCString& umr = Satzpuffer(25);
  umr = BlankRecord(25);
  PutField(umr, 25, 1, FieldText(teil, 6, 13));
  PutField(umr, 25, 2, FieldTextIfDefined(td, 27, 7));
  PutField(umr, 25, 3, FieldText(teil, 6, 3));
  const long zugriff = ZugriffSatz25;
  ZugriffSatz25 = 0;
  LeseSatz25();
  ZugriffSatz25 = zugriff;
  if (Fehlerzustand < 0) return;
  double faktor = 1, teiler = pe6;
  if (SuchungGemacht && LetzterStatus == 0) {
    teiler = EinsWennNull(FieldNumber(umr, 25, 8));
    faktor = FieldNumber(umr, 25, 4) / EinsWennNull(FieldNumber(umr, 25, 5));
  }
  Umrechnungsfaktor = faktor;
  double roh = 0;
  if (FieldNumberIfDefined(pos, 47, 58) != 0) {
    roh = FieldNumber(dispo, 23, 22) * FieldNumber(pos, 47, 58) / EinsWennNull(FieldNumber(dispo, 23, 37));
  } else {
    const double a2 = FieldNumberIfDefined(td, 27, 14) / (faktor * teiler);
    const double a3 = FieldNumberIfDefined(td, 27, 24) / (faktor * teiler);
    double a4 = 0;
    bool a4da = false;
    SCString w;
    if (IniQueryValue("PGM158", "RohPreis", w) == 0 && !TrimBlanks(w).IsEmpty()) {
      const SCString liste = "(" + w + ")";
      long lp = 0;
      const long rt = WholeNumber(TrimBlanks(liste.XprArgument(lp)));
      const long feld = lp < LEN(liste) ? WholeNumber(TrimBlanks(liste.XprArgument(lp))) : 0;
      const long art = lp < LEN(liste) ? WholeNumber(TrimBlanks(liste.XprArgument(lp))) : 0;
      if ((rt == 6 || rt == 27 || rt == 104) && HasField(rt, feld)) {
        SCString satz;
        if (rt == 104) {
          satz = BlankRecord(104);
          PutField(satz, 104, 1, FieldText(teil, 6, 3));
          if (DbsSelect(static_cast<long>(appl), 104, 0, 1, satz) != 0) satz = BlankRecord(104);
        } else {
          satz = Satzpuffer(rt);
        }
        a4 = FieldNumber(satz, rt, feld) / (art == 2 ? faktor * teiler : pe6);
        a4da = true;
      }
    }
    const long rohart = WholeNumber(MidPadded(RestKopie, 44, 1));
    double s = rohart == 1 ? pc : rohart == 2 ? a2 : rohart == 3 ? a3 : rohart == 4 ? (a4da ? a4 : pc) : 0;
    if (s == 0 && !IniJa("SLSDOC", "ROHPRS0")) s = pc != 0 ? pc : a2 != 0 ? a2 : a3;
    s = Umrechnen(GV_lwkz.Get(), AktWaehrung, s);
    if (s == 0) {
      LetzterStatus = 0;
      if (CharAt(Maske, 4) != '1') SchreibeFehlerLog("M435008", "", "");
    }
    Umrechnungsfaktor = EinsWennNull(FieldNumber(dispo, 23, 34));
    roh = FieldNumber(dispo, 23, 22) * Umrechnungsfaktor * s;
  }
  FormatAnfrage.dWert = roh;
  FormatAnfrage.sFormat = DDf(6, 27);
  FormatAnfrage.lModus = 1;
  SvcFormatValue(FormatAnfrage);
  if (FormatAnfrage.lFehler == 0) roh = VAL(RIGHT(FormatAnfrage.sErgebnis, DDl(47, 51)));
  const double marge = FieldNumberIfDefined(pos, 47, 50) - roh;
  ZahlInFeldModus(pos, 47, 51, marge, 1, 6, 27);
  if (marge < roh * VkProzent / 100) {
    LetzterStatus = 0;
    if (CharAt(Maske, 4) != '1') SchreibeFehlerLog("M435009", "", "");
  }
}

long SCORDIMP::BerechnePositionswerte() {
  LetzterStatus = 0;
  SCString& pos = Satzpuffer(47);
  SCString& dispo = Satzpuffer(23);
  const char art = FieldChar1IfDefined(pos, 47, 1);
  bool bekannt = false;
  for (long i = 1; i <= 4; ++i)
    if (art == CharAt(RestKopie, i)) bekannt = true;
  if (!bekannt) return 2180;
  Wechselkurs = EinsWennNull(FieldNumber(pos, 47, 20));
  const SCString von = FieldText(Satzpuffer(38), 38, 49), heim = GV_lwkz.Get();
  if (art == CharAt(RestKopie, 4)) {
    if (!ZahlInFeldModus(pos, 47, 24, Umrechnen(von, heim, FieldNumber(pos, 47, 25)), 1, 47, 24)) return 2182;
    if (!ZahlInFeldModus(pos, 47, 29, Umrechnen(von, heim, FieldNumber(pos, 47, 28)), 1, 47, 29)) return 2182;
    return 0;
  }
  const double p = FieldNumber(pos, 47, 23), u = EinsWennNull(FieldNumber(dispo, 23, 37)),
               r = FieldNumber(dispo, 23, 39);
  auto weniger = [&](double x) { return x - x * r / 100; };
  if (!ZahlInFeldModus(pos, 47, 25, weniger(p * FieldNumber(dispo, 23, 26) / u), 1, 6, 27)) return 2181;
  PutField(pos, 47, 22, "0");
  if (!ZahlInFeldModus(dispo, 23, 36, weniger(Umrechnen(von, heim, p)), 1, 6, 22)) return 2182;
  if (!ZahlInFeldModus(pos, 47, 24, Umrechnen(von, heim, FieldNumber(pos, 47, 25)), 1, 6, 27)) return 2183;
  if (!ZahlInFeldModus(pos, 47, 78, p * FieldNumber(dispo, 23, 22) / u, 1, 6, 27)) return 2184;
  if (!ZahlInFeldModus(pos, 47, 50, weniger(p * FieldNumber(dispo, 23, 22) / u), 1, 6, 27)) return 2185;
  return 0;
}
