// Further fields of the position masks: the check boxes of the line, the
// delivery quantity with the invoice-quantity adjustment, the quantities in
// the base and alternative units, the sales unit, the delivery date and
// week, the serial number under a number range, and the reference fields
// (storage place, cost centre, forwarder, partial-delivery mark, metal
// rate). Also the conversion of a dispo quantity into the stock unit and the
// check of a quantity against the part's or the warehouse's limit.
#include <cmath>

#include "frame/fields.h"
#include "runlib/date.h"
#include "runlib/ini.h"
#include "runlib/mim.h"
#include "runlib/msg.h"
#include "slsdoc.h"

using namespace frame::fields;

namespace {
double Zahl(const SCString& satz, long rt, long f) { return FieldNumberIfDefined(satz, rt, f); }
}  // namespace

// A date field as typed: eight digits of a real date, or the open-date and
// no-date markers, or blank.
bool SCSLSDOC::DatumLesbar(const SCString& datum) {
  if (IsBlank(datum) || datum == "00000000" || datum == "99999999") return true;
  if (datum.GetLength() != 8) return false;
  for (long i = 1; i <= 8; ++i)
    if (!IsDigit(CharAt(datum, i))) return false;
  return rt::IsValidDate(static_cast<int>(WholeNumber(datum.Left(4))), static_cast<int>(WholeNumber(datum.Mid(4, 2))),
                         static_cast<int>(WholeNumber(datum.Mid(6, 2))));
}

// ---- Quantities in the stock unit ----

void SCSLSDOC::DispoMengeUmrechnen() {
  frame::LocalBlock blk;
  const long d = rtype::DISPOSATZ;
  MengeAktuell = Zahl(DispoSatz, d, DispoMengenfeld);
  long faktorFeld = 34;
  if (BelegSchalter(8) == 1) {
    if (DispoMengenfeld == 47 || DispoMengenfeld == 58) faktorFeld = 51;
    if (DispoMengenfeld == 48 || DispoMengenfeld == 59) faktorFeld = 52;
    if (DispoMengenfeld == 53 || DispoMengenfeld == 60) faktorFeld = 55;
  }
  Mengenfaktor = Zahl(DispoSatz, d, faktorFeld);
  if (Mengenfaktor == 0) Mengenfaktor = 1;
  MengeAktuell *= Mengenfaktor;
  FormatAnfrage.appl = static_cast<long>(appl);
  FormatAnfrage.lModus = 1;
  FormatAnfrage.dWert = MengeAktuell;
  FormatAnfrage.sFormat = DDf(rtype::TEILESTAMM, 15);
  if (SvcFormatValue(FormatAnfrage) != 0 || FormatAnfrage.lFehler != 0) {
    ParameterSetzen(Interaktion.sPar1, TrimBlanks(STR(FormatAnfrage.lFehler)));
    Interaktion.sMeldung = "F000087";
    MeldungSammelnOderZeigen();
    Antwort = -2;
  }
}

void SCSLSDOC::MengeGegenBestandPruefen(long art) {
  frame::LocalBlock blk;
  double grenze = 0;
  const SCString modus = UCASE(TrimBlanks(LBlief));
  if (modus == "G" && IsnTeil > 0) grenze = Zahl(TeilSatz, rtype::TEILESTAMM, 30);
  else if (modus == "L" && IsnLagerBestand > 1) grenze = Zahl(LagerSatz, rtype::LAGERSATZ, 8);
  else return;
  if (art == 0) {
    DispoMengenfeld = 24;
    DispoMengeUmrechnen();
    if (Antwort < 0) {
      Antwort = 0;
      return;
    }
  }
  if (MengeAktuell != 0 && MengeAktuell > grenze) {
    FormatAnfrage.appl = static_cast<long>(appl);
    FormatAnfrage.lModus = 1;
    FormatAnfrage.dWert = grenze;
    FormatAnfrage.sFormat = DDf(rtype::TEILESTAMM, 15);
    SvcFormatValue(FormatAnfrage);
    ParameterSetzen(Interaktion.sPar1, TrimBlanks(FormatAnfrage.sErgebnis) + " " +
                                           TrimBlanks(FieldTextIfDefined(DispoSatz, rtype::DISPOSATZ, 35)));
    Interaktion.sMeldung = "F435059";
    MeldungZeigen();
  }
}

// One quantity of the line in another unit: target = MengeAktuell / factor
// (0 counts as 1) in the part's quantity format. false after F000087.
bool SCSLSDOC::EinheitenmengeSetzen(long faktorFeld, long zielFeld) {
  frame::LocalBlock blk;
  const long d = rtype::DISPOSATZ;
  if (!DDFeldDefiniert(d, zielFeld)) return true;
  double faktor = Zahl(DispoSatz, d, faktorFeld);
  if (faktor == 0) faktor = 1;
  FormatAnfrage.appl = static_cast<long>(appl);
  FormatAnfrage.lModus = 1;
  FormatAnfrage.dWert = MengeAktuell / faktor;
  FormatAnfrage.sFormat = DDf(rtype::TEILESTAMM, 15);
  if (SvcFormatValue(FormatAnfrage) != 0 || FormatAnfrage.lFehler != 0) {
    ParameterSetzen(Interaktion.sPar1, TrimBlanks(STR(FormatAnfrage.lFehler)));
    Interaktion.sMeldung = "F000087";
    MeldungZeigen();
    Antwort = -2;
    return false;
  }
  PutFieldIfDefined(DispoSatz, d, zielFeld, RIGHT(FitRight(TrimBlanks(FormatAnfrage.sErgebnis), DDl(d, zielFeld)),
                                                   DDl(d, zielFeld)));
  return true;
}

// The values a line starts from: quantities, delivery and invoice quantity
// and the unit as they stand now (after loading or preparing the line).
void SCSLSDOC::MengenwerteMerken() {
  const long d = rtype::DISPOSATZ;
  VorherMenge = Zahl(DispoSatz, d, 22);
  VorherLiefermenge = Zahl(DispoSatz, d, 24);
  FakturMengeWert = Zahl(DispoSatz, d, 26);
  GemerkteEinheit = MID(FieldTextIfDefined(DispoSatz, d, 33) + SPACE(6), 1, 6);
  SnrVorschlag = SPACE(DDl(rtype::POSITION, 19));
  FreieSeriennummer = FALSCH;
}

// ---- Dispatch of the fields of this file ----

long SCSLSDOC::WeiterePositionsfelder() {
  frame::LocalBlock blk;
  switch (VorigesFeld) {
    case 19:
      return SeriennummerFeld();
    case 124:
    case 159:
      return LiefermengeFeld();
    case 133:
      return EinheitFeld();
    case 132:
      return LieferdatumFeld();
    case 152:
      return LieferwocheFeld();
    case 153:
    case 154:
    case 155:
    case 156:
      return KontrollkaestchenFeld();
    case 265:
      return LagerplatzFeld();
    case 275:
      return KostenstelleFeld();
    case 1028:
      return MetallsatzFeld();
    case 1127:
      return TeillieferungFeld();
    case 1188:
      return Verweis100Feld();
    case 163:
      return KundenteilFeld();
    case 1147:
    case 1148:
    case 1201:
    case 1202: {
      if (!FeldGesperrt) return AusgangWeiterfeld();
      const long ergebnis = VorigesFeld < 1200 ? PosKunde147Pruefen() : PosKunde201Pruefen();
      if (ergebnis == 0) return VorigesFeld % 2 == 1 ? AusgangZurueckZumFeld() : AusgangNeueingabe();
      return AusgangUebernommen();
    }
    case 431066:
    case 431113:
    case 431119:
    case 431120:
      return AusgangUebernommen();
    default:
      return AusgangWeiterfeld();
  }
}

// ---- Check boxes 153 to 156 ----

long SCSLSDOC::KontrollkaestchenFeld() {
  frame::LocalBlock blk;
  const long p = rtype::POSITION;
  static constexpr long boxen[][3] = {{153, 1127, 47}, {154, 1128, 17}, {155, 1129, 18}, {156, 1145, 26}};
  long spalte = 0, feld = 0;
  for (const auto& b : boxen)
    if (b[0] == VorigesFeld) spalte = b[1], feld = b[2];
  if (Maskenpuffer.GetLength() < 1145) Maskenpuffer = Maskenpuffer + SPACE(1145 - Maskenpuffer.GetLength());
  const SCString box = MID(Maskenpuffer, spalte, 1);
  if (VorigesFeld == 153 && box == JaZeichen) {
    SCString wert;
    IniQueryValue("SLSDOC", "VBLIEFAUSFAKT", wert);
    if (UCASE(TrimBlanks(wert)) == "Y") {
      PutFieldIfDefined(PosSatz, p, 47, "1");
      PutFieldIfDefined(PosSatz, p, 26, "1");
      OverwriteAt(Maskenpuffer, 1145, JaZeichen);
      return AusgangUebernommen();
    }
  }
  if (VorigesFeld == 156 && box == JaZeichen && FeldGesperrt) MengeGegenBestandPruefen(0);
  if (box == JaZeichen) {
    PutFieldIfDefined(PosSatz, p, feld, "1");
  } else if (box == NeinZeichen) {
    PutFieldIfDefined(PosSatz, p, feld, "0");
  } else {
    Interaktion.sMeldung = "F000046";
    MeldungZeigen();
    return AusgangAbgelehnt();
  }
  return AusgangWeiterfeld();
}

// ---- Delivery quantity (124; 159 from the base quantity) ----

long SCSLSDOC::LiefermengeFeld() {
  frame::LocalBlock blk;
  const long a = static_cast<long>(appl);
  const long p = rtype::POSITION, d = rtype::DISPOSATZ;
  const bool zusatz = BelegSchalter(24) == 1;
  if (VorigesFeld == 159 && DDFeldDefiniert(d, 28) && BelegSchalter(8) == 1) {
    MengeAktuell = Zahl(DispoSatz, d, 28);
    for (const auto& [f, m] : {std::pair{34L, 24L}, {51L, 58L}, {52L, 59L}, {55L, 60L}})
      if (!EinheitenmengeSetzen(f, m)) return AusgangAbgelehnt();
  }
  double menge = Zahl(DispoSatz, d, 24);
  SCString wert;
  IniQueryValue("SLSDOC", "MeldMgRm", wert);
  if (UCASE(TrimBlanks(wert)) == "Y" && menge > Zahl(DispoSatz, d, 23)) {
    Interaktion.sMeldung = "M435081";
    MeldungZeigen();
  }
  if (menge == VorherLiefermenge) {
    MengeGegenBestandPruefen(0);
    return zusatz ? AusgangUebernommen() : AusgangWeiterfeld();
  }
  DispoMengenfeld = 24;
  DispoMengeUmrechnen();
  if (Antwort < 0) {
    Antwort = 0;
    return zusatz ? AusgangZurueckZumFeld() : AusgangAbgelehnt();
  }
  if (DDFeldDefiniert(p, 127) && menge != 0 && FieldTextIfDefined(PosSatz, p, 127) == "1" &&
      (Zahl(PosSatz, p, 38) > 0 || menge != Zahl(DispoSatz, d, 23))) {
    Interaktion.sMeldung = "F435111";
    MeldungZeigen();
    menge = Zahl(DispoSatz, d, 23);
    PutFieldIfDefined(DispoSatz, d, 24, FieldTextIfDefined(DispoSatz, d, 23));
    DispoMengenfeld = 24;
    DispoMengeUmrechnen();
    Antwort = 0;
  }
  MengeGegenBestandPruefen(1);
  // The invoice quantity follows the delivery quantity by MNGFAKTAUSLIEF.
  bool anpassen = true;
  if (MID(FieldTextIfDefined(KopfPuffer, KopfSatzart, 8), 1, 1) == BelegKennung28 && DDFeldDefiniert(KopfSatzart, 175) &&
      IsBlank(FieldTextIfDefined(KopfPuffer, KopfSatzart, 175)))
    anpassen = false;
  auto fragen = [&]() {
    Interaktion.sMeldung = "Q435002";
    FrageZeigen();
    const long antwort = Antwort;
    Antwort = 0;
    if (antwort < 0) return -1L;
    return antwort == 2 ? 0L : 1L;
  };
  if (anpassen) {
    switch (MNGFAKTAUSLIEF) {
      case 1:
        anpassen = false;
        break;
      case 2: {
        long r = fragen();
        if (r < 0) return sEnde;
        anpassen = r == 1;
        break;
      }
      case 3:
        break;
      default:
        if ((BelegSchalter(5) & 2) != 0) {
          anpassen = false;
        } else if (RestWert56 != 0 && VorherLiefermenge != FakturMengeWert) {
          long r = fragen();
          if (r < 0) return sEnde;
          anpassen = r == 1;
        } else {
          Interaktion.sMeldung = "M435006";
          MeldungZeigen();
        }
        break;
    }
  }
  if (anpassen) {
    double neu = FakturMengeWert + menge - VorherLiefermenge;
    if (neu < 0) {
      BEEP();
      neu = 0;
    }
    FormatAnfrage.appl = a;
    FormatAnfrage.lModus = 1;
    FormatAnfrage.dWert = neu;
    FormatAnfrage.sFormat = DDf(rtype::TEILESTAMM, 15);
    if (SvcFormatValue(FormatAnfrage) == 0 && FormatAnfrage.lFehler == 0) {
      const SCString text = RIGHT(FitRight(TrimBlanks(FormatAnfrage.sErgebnis), DDl(d, 26)), DDl(d, 26));
      PutFieldIfDefined(DispoSatz, d, 26, text);
      FakturMengeWert = neu;
      PositionswertBerechnen();
      // The line value keeps the invoice quantity just set.
      PutFieldIfDefined(DispoSatz, d, 26, text);
      if (Antwort < 0) return sEnde;
      EingabeSperrePosFelder();
    }
  }
  DispoMengenPruefen();
  Antwort = 0;
  VorherLiefermenge = menge;
  return AusgangUebernommen();
}

// ---- Sales unit (133) ----

long SCSLSDOC::EinheitFeld() {
  frame::LocalBlock blk;
  const long d = rtype::DISPOSATZ, t = rtype::TEILESTAMM;
  const SCString einheit = MID(FieldTextIfDefined(DispoSatz, d, 33) + SPACE(6), 1, 6);
  if (IsBlank(einheit)) {
    Interaktion.sMeldung = "F000029";
    MeldungZeigen();
    return AusgangAbgelehnt();
  }
  if (IsnTeil == 0) {
    Interaktion.sMeldung = "F000142";
    MeldungZeigen();
    FortsetzungsArt = 33;
    FeldNr = 1;
    return sWeiter;
  }
  if (einheit == GemerkteEinheit && !(ZeilenArt == 5 && !FK821Schalter)) return AusgangUebernommen();
  // The factor to the stock unit (MengenfaktorErmitteln keeps factor 1
  // when the two units have no conversion record).
  PutFieldIfDefined(DispoSatz, d, 37, FieldTextIfDefined(TeilSatz, t, 23));
  MengenfaktorErmitteln();
  if (Antwort < 0) return sEnde;
  if (Zahl(DispoSatz, d, 37) == 0) {
    FormatAnfrage.appl = static_cast<long>(appl);
    FormatAnfrage.lModus = 1;
    FormatAnfrage.dWert = 1;
    FormatAnfrage.sFormat = DDf(t, 23);
    SvcFormatValue(FormatAnfrage);
    PutFieldIfDefined(DispoSatz, d, 37, RIGHT(FitRight(TrimBlanks(FormatAnfrage.sErgebnis), DDl(d, 37)), DDl(d, 37)));
  }
  if (ZeilenArt == 4 && MID(Belegart, 1, 1) == AbrufKennung && AbrufKennung != " ") {
    Interaktion.sMeldung = "M435042";
    MeldungZeigen();
  }
  DispoMengenfeld = 22;
  DispoMengeUmrechnen();
  if (Antwort < 0) {
    Antwort = 0;
    GemerkteEinheit = SPACE(6);
    return AusgangAbgelehnt();
  }
  if (MengenPruefungen() != 0) {
    GemerkteEinheit = SPACE(6);
    return AusgangAbgelehnt();
  }
  GemerkteEinheit = MID(FieldTextIfDefined(DispoSatz, d, 33) + SPACE(6), 1, 6);
  // The line is priced again in the new unit.
  if (TeilGelesen && Zahl(DispoSatz, d, 22) != 0) {
    Menge = Zahl(DispoSatz, d, 22);
    KondKontext = PositionVorhanden ? 3 : 4;
    KonditionenErmitteln();
    if (Antwort < 0) return sEnde;
    PositionswertBerechnen();
  }
  return AusgangUebernommen();
}

// ---- Delivery date (54, 132) and delivery week (152) ----

long SCSLSDOC::LieferdatumFeld() {
  frame::LocalBlock blk;
  const long p = rtype::POSITION, d = rtype::DISPOSATZ;
  if (VorigesFeld == 54) PutFieldIfDefined(DispoSatz, d, 31, MID(FieldTextIfDefined(PosSatz, p, 54) + SPACE(8), 1, 8));
  if (!FeldGesperrt) return AusgangWeiterfeld();
  const SCString datum = MID(FieldTextIfDefined(DispoSatz, d, 31) + SPACE(8), 1, 8);
  if (VorigesFeld == 54 && !DatumLesbar(datum)) {
    // An unreadable date: the line keeps the date it had.
    Interaktion.sMeldung = "F000120";
    MeldungSammelnOderZeigen();
    PutFieldIfDefined(PosSatz, p, 54, FieldTextIfDefined(DispoSatz, d, 31) == datum ? FieldTextIfDefined(DispoAlt, d, 31)
                                                                                      : FieldTextIfDefined(DispoSatz, d, 31));
    PutFieldIfDefined(DispoSatz, d, 31, FieldTextIfDefined(PosSatz, p, 54));
    return AusgangAbgelehnt();
  }
  const long pruefung = DatumEingabePruefen(datum, MID(FieldTextIfDefined(PosSatz, p, 6) + SPACE(8), 1, 8));
  if (pruefung == 2) {
    // An unreadable date: the line keeps the date it had.
    PutFieldIfDefined(DispoSatz, d, 31, FieldTextIfDefined(DispoAlt, d, 31));
    PutFieldIfDefined(PosSatz, p, 54, FieldTextIfDefined(DispoAlt, d, 31));
    return AusgangAbgelehnt();
  }
  return LieferdatumUebernehmen();
}

long SCSLSDOC::LieferwocheFeld() {
  frame::LocalBlock blk;
  const long p = rtype::POSITION;
  if (!FeldGesperrt) return AusgangWeiterfeld();
  if (Maskenpuffer.GetLength() < 1106) Maskenpuffer = Maskenpuffer + SPACE(1106 - Maskenpuffer.GetLength());
  const SCString woche = MID(Maskenpuffer, 1103, 4);
  if (WholeNumber(TrimBlanks(woche)) == Wochenwert && !IsBlank(woche)) return AusgangWeiterfeld();
  DatumOperation.Init(static_cast<long>(appl));
  DatumOperation.sEingabe = SPACE(64);
  OverwriteAt(DatumOperation.sEingabe, 18, woche);
  WochenEingabe = 1;
  Sonderdatum();
  WochenEingabe = 0;
  if (!SonderdatumGefunden) {
    DatumOperation.lParameter = DatumsArt;
    if (DatumOperation.Function(21) != 0) {
      ParameterSetzen(Interaktion.sPar1, TrimBlanks(STR(DatumOperation.lFehler)));
      Interaktion.sMeldung = "F000095";
      MeldungZeigen();
      Wochenwert = 10000;
      return AusgangAbgelehnt();
    }
    AuslieferdatumWerktag();
    if (MID(DatumOperation.sAusgabe, 7, 8) < MID(FieldTextIfDefined(PosSatz, p, 6) + SPACE(8), 1, 8)) {
      Interaktion.sMeldung = "M000033";
      MeldungZeigen();
    }
  }
  return LieferdatumUebernehmen();
}

// Steps after a checked date: allocation warning, the week shown, the date
// into the line.
long SCSLSDOC::LieferdatumUebernehmen() {
  frame::LocalBlock blk;
  const long p = rtype::POSITION, d = rtype::DISPOSATZ;
  SCString ausgabe = MID(DatumOperation.sAusgabe + SPACE(96), 1, 96);
  const SCString datum = MID(ausgabe, 7, 8);
  if ((ZeilenArt == 4 || ZeilenArt == 5) && PositionVorhanden &&
      datum != MID(FieldTextIfDefined(DispoAlt, d, 31) + SPACE(8), 1, 8) &&
      ReservierungVorhanden(1, DispoSatz, PositionVorhanden) == 1) {
    Interaktion.sMeldung = "M435069";
    MeldungZeigen();
  }
  if (Maskenpuffer.GetLength() < 1106) Maskenpuffer = Maskenpuffer + SPACE(1106 - Maskenpuffer.GetLength());
  OverwriteAt(Maskenpuffer, 1101, MID(ausgabe, 16, 6));
  Wochenwert = WholeNumber(TrimBlanks(MID(Maskenpuffer, 1103, 4)));
  PutFieldIfDefined(DispoSatz, d, 31, datum);
  PutFieldIfDefined(PosSatz, p, 54, datum);
  if (ZeilenArt < 7 && TermLiefInAF > 0 && MID(FieldTextIfDefined(PosSatz, p, 3), 1, 2) < SCString("20"))
    PutFieldIfDefined(DispoSatz, d, TermLiefInAF, datum);
  if ((PositionVorhanden && VRFAUTOAEND[3]) || (!PositionVorhanden && VRFAUTOERF[3])) VerfuegbarkeitPruefen(2);
  if (TERMLIEFINB > 0) LiefertermineNachLieferzeit(datum);
  return AusgangUebernommen();
}

// The second date field (TERMB1FELD) and the lead-time date (position
// field 126) after a delivery date, by TERMLIEFINB and TERMBINLIEF.
void SCSLSDOC::LiefertermineNachLieferzeit(const SCString& datum) {
  frame::LocalBlock blk;
  const long p = rtype::POSITION;
  const bool feldB1 = TERMB1FELD > 0 && DDFeldDefiniert(p, TERMB1FELD);
  SCString lieferzeitDatum;
  Antwort = 0;
  if (TERMLIEFINB == 2 && feldB1 && PositionVorhanden) {
    SCString text;
    if (SCSysMsg::StdQueryMessage("AUF_1", text, 1) == 0 || TrimBlanks(text).IsEmpty())
      text = "In LANG*.MSG fehlt Meldung AUF_1 und ggf. in INI-Sektion [QUESTION] die Eintr\x84ge 91-93";
    Interaktion.appl = static_cast<long>(appl);
    Interaktion.sMeldung = text;
    const long codes[4] = {91, 92, 93, 0};
    for (int i = 0; i < 4; ++i) Interaktion.Modus(i) = codes[i];
    const long antwort = SvcMessageBox(Interaktion);
    for (int i = 0; i < 4; ++i) Interaktion.Modus(i) = 0;
    if (antwort == 3 || antwort < 91 || antwort > 93) return;
    LieferterminAusLieferzeit(lieferzeitDatum, 2, 1, datum);
    if (antwort == 91 || antwort == 92) PutFieldIfDefined(PosSatz, p, 126, lieferzeitDatum);
    if (antwort == 91 || antwort == 93) PutFieldIfDefined(PosSatz, p, TERMB1FELD, datum);
    return;
  }
  long antwort = 0;
  if (TERMLIEFINB == 2) {
    Interaktion.sMeldung = "Q435033";
    FrageZeigen();
    antwort = Antwort;
    Antwort = 0;
  }
  if (TERMBINLIEF == 2 && feldB1 && !PositionVorhanden) PutFieldIfDefined(PosSatz, p, TERMB1FELD, datum);
  if (antwort == 1 || TERMLIEFINB == 1) {
    LieferterminAusLieferzeit(lieferzeitDatum, 2, 1, datum);
    PutFieldIfDefined(PosSatz, p, 126, lieferzeitDatum);
  }
}

// ---- Serial number (19) under the number range ----

long SCSLSDOC::SeriennummerFeld() {
  frame::LocalBlock blk;
  const long p = rtype::POSITION, d = rtype::DISPOSATZ;
  const long laenge = DDl(p, 19);
  if (MID(FieldTextIfDefined(TeilSatz, rtype::TEILESTAMM, 93), 1, 1) != "1") return AusgangWeiterfeld();
  // The modes without a number range check a changed number against the
  // serial-number file.
  if (SERIENNR != 3) {
    const SCString nummer = FieldTextIfDefined(PosSatz, p, 19);
    if (nummer != FieldTextIfDefined(PosGelesen, p, 19) && SeriennummernZuordnen(1, nummer) == 0)
      return AusgangZurueckZumFeld();
    return AusgangWeiterfeld();
  }
  const SCString gespeichert = FieldTextIfDefined(PosGelesen, p, 19);
  if (PositionVorhanden && !IsBlank(gespeichert)) {
    PutFieldIfDefined(PosSatz, p, 19, gespeichert);
    return AusgangUebernommen();
  }
  SCString feld = FitLeft(FieldTextIfDefined(PosSatz, p, 19), laenge);
  auto sperreFrei = [&]() {
    if (SnrSperre) SnrBereichFreigeben();
    SnrSperre = 0;
  };
  if (IsBlank(feld)) {
    PutFieldIfDefined(PosSatz, p, 19, SPACE(laenge));
    SnrVorschlag = SPACE(laenge);
    SnrVorlage = SPACE(laenge);
    sperreFrei();
    return AusgangUebernommen();
  }
  if (!PositionVorhanden && feld == FitLeft(SnrVorschlag, laenge)) return AusgangWeiterfeld();
  if (MID(feld, 1, 1) == "?") {
    FreieSeriennummer = FALSCH;
    if (SeriennummerZiehen() < 0) return sEnde;
    feld = FitLeft(SnrVorschlag, laenge);
    PutFieldIfDefined(PosSatz, p, 19, feld);
  }
  SeriennummerVorhanden();
  if (SnrGefunden) {
    sperreFrei();
    ParameterSetzen(Interaktion.sPar1, TrimBlanks(feld));
    Interaktion.sMeldung = "F435717";
    MeldungZeigen();
    PutFieldIfDefined(PosSatz, p, 19, SPACE(laenge));
    SnrVorschlag = SPACE(laenge);
    return AusgangZurueckZumFeld();
  }
  const SCString vorschlag = FitLeft(SnrVorschlag, laenge);
  if (feld == vorschlag) return AusgangUebernommen();
  if (SnrSperre) {
    SnrVorlageLesen(false);
    if (SeriennummerErlaubt(feld, vorschlag)) return AusgangWeiterfeld();
    ParameterSetzen(Interaktion.sPar1, TrimBlanks(feld));
    Interaktion.sMeldung = "Q435704";
    MeldungZeigen();
    PutFieldIfDefined(PosSatz, p, 19, vorschlag);
    return AusgangZurueckZumFeld();
  }
  if (Zahl(DispoSatz, d, 22) != 1) {
    Interaktion.sMeldung = "F435718";
    MeldungZeigen();
    PutFieldIfDefined(PosSatz, p, 19, SPACE(laenge));
    SnrVorschlag = SPACE(laenge);
    return AusgangUebernommen();
  }
  FreieSeriennummer = WAHR;
  return AusgangUebernommen();
}

// The edit rule (SerienNrEdit) for a typed serial number against the
// proposed one: the running number (at SnrErsteStelle, SnrStellenzahl
// characters) and the prefix before it.
bool SCSLSDOC::SeriennummerErlaubt(const SCString& feld, const SCString& vorschlag) const {
  if (SnrErsteStelle < 1 || SnrStellenzahl < 1) return false;
  const SCString laufF = MID(feld, SnrErsteStelle, SnrStellenzahl), laufV = MID(vorschlag, SnrErsteStelle, SnrStellenzahl);
  const SCString praefixF = MID(feld, 1, SnrErsteStelle - 1), praefixV = MID(vorschlag, 1, SnrErsteStelle - 1);
  auto zahl = [](const SCString& s) {
    for (long i = 1; i <= s.GetLength(); ++i)
      if (!IsDigit(CharAt(s, i)) && CharAt(s, i) != ' ') return -1.0;
    return VAL(s);
  };
  switch (SerienNrEdit) {
    case 1:
      return laufF == laufV;
    case 2:
      return praefixF == praefixV && zahl(laufF) >= 0 && zahl(laufF) >= zahl(laufV);
    case 3:
      return zahl(laufF) >= 0 && zahl(laufF) >= zahl(laufV);
    default:
      return false;
  }
}

// ---- Reference fields ----

long SCSLSDOC::LagerplatzFeld() {
  frame::LocalBlock blk;
  const long d = rtype::DISPOSATZ, l = rtype::LAGERSATZ;
  const SCString platz = FieldTextIfDefined(DispoSatz, d, 65);
  if (Maskenpuffer.GetLength() < 2470) Maskenpuffer = Maskenpuffer + SPACE(2470 - Maskenpuffer.GetLength());
  if (IsBlank(platz)) {
    OverwriteAt(Maskenpuffer, 2451, SPACE(20));
    return AusgangUebernommen();
  }
  SCString satz = BlankRecord(l);
  PutFieldIfDefined(satz, l, 3, MidPadded(TeilSatz, DDp(rtype::TEILESTAMM, 3), 25));
  PutFieldIfDefined(satz, l, 4, MID(platz + SPACE(3), 1, 3));
  if (DbsSelect(static_cast<long>(appl), l, 0, 1, satz) != dbs::kOk) {
    Interaktion.sMeldung = "F000044";
    MeldungZeigen();
    return AusgangZurueckZumFeld();
  }
  SchluesselSatz = BlankRecord(rtype::SCHLUESSELTEXT);
  OverwriteAt(SchluesselSatz, 1, "0");
  PutFieldIfDefined(SchluesselSatz, rtype::SCHLUESSELTEXT, 2, MID(platz + SPACE(3), 1, 3));
  AnzeigeSpalte = 2451;
  SchluesselTextAnzeigen();
  Antwort = 0;
  return AusgangUebernommen();
}

// Field 163: the customer's part number (record type 83) names the part
// of the line.
long SCSLSDOC::KundenteilFeld() {
  frame::LocalBlock blk;
  const long r = rtype::KUNDENTEIL, p = rtype::POSITION;
  if (IsBlank(FieldTextIfDefined(Satz83Puffer, r, 4))) {
    Satz83Puffer = BlankRecord(r);
    return AusgangUebernommen();
  }
  Satz83Modus = 2;
  Satz83Fortschreiben();
  if (Antwort < 0) return sEnde;
  if (Satz83Ergebnis != 0) {
    Interaktion.sMeldung = "F435051";
    MeldungZeigen();
    return AusgangWeiterfeld();
  }
  const SCString teil = MidPadded(Satz83Puffer, DDp(r, 3), 25);
  if (MidPadded(PosSatz, DDp(p, 13), 25) == teil) return AusgangWeiterfeld();
  PutFieldIfDefined(PosSatz, p, 13, teil);
  IsnTeil = 0;
  TeilGelesen = FALSCH;
  FfDialog = 1;
  FfWert = 1;
  FfFeld = 13;
  FfModus = 1;
  FeldFlagSetzen();
  return AusgangUebernommen();
}

long SCSLSDOC::KostenstelleFeld() {
  frame::LocalBlock blk;
  const long d = rtype::DISPOSATZ;
  if (!StandortFelderDefiniert || !FeldGesperrt) return AusgangWeiterfeld();
  SCString wert;
  const SCString abschnitt = "STANDORT-" + TrimBlanksRight(FieldTextIfDefined(DispoSatz, d, 75));
  IniQueryValue(abschnitt.c_str(), "KST435", wert);
  if (!TrimBlanks(wert).IsEmpty()) {
    PutFieldIfDefined(DispoSatz, d, 14, SPACE(DDl(d, 14)));
    PutFieldIfDefined(DispoSatz, d, 14, TrimBlanks(wert));
  }
  return AusgangUebernommen();
}

long SCSLSDOC::TeillieferungFeld() {
  frame::LocalBlock blk;
  const long p = rtype::POSITION, d = rtype::DISPOSATZ;
  if (FeldGesperrt && !IsBlank(FieldTextIfDefined(PosSatz, p, 127)) &&
      (Zahl(PosSatz, p, 38) > 0 || Zahl(DispoSatz, d, 24) != Zahl(DispoSatz, d, 23))) {
    Interaktion.sMeldung = "F435111";
    MeldungZeigen();
  }
  return AusgangWeiterfeld();
}

long SCSLSDOC::Verweis100Feld() {
  frame::LocalBlock blk;
  const long p = rtype::POSITION, r = rtype::LIEFERANT;
  LieferantSatzPos = BlankRecord(r);
  const SCString nummer = FieldTextIfDefined(PosSatz, p, 188);
  if (IsBlank(nummer)) return AusgangWeiterfeld();
  PutFieldIfDefined(LieferantSatzPos, r, 3, nummer);
  if (DbsSelect(static_cast<long>(appl), r, 0, 1, LieferantSatzPos) != dbs::kOk ||
      FieldTextIfDefined(LieferantSatzPos, r, 3) != nummer) {
    LieferantSatzPos = BlankRecord(r);
    ParameterSetzen(Interaktion.sPar1, TrimBlanks(nummer));
    Interaktion.sMeldung = "F000122";
    MeldungZeigen();
    return AusgangZurueckZumFeld();
  }
  return AusgangUebernommen();
}

// Field 1028: the metal rate (field 142) computed back from the line
// amount (28) for the weight (39) per price unit (143) and the divisors 146
// and 156.
long SCSLSDOC::MetallsatzFeld() {
  frame::LocalBlock blk;
  const long p = rtype::POSITION;
  if (!DDFeldDefiniert(p, 142)) return AusgangUebernommen();
  const double gewicht = Zahl(PosSatz, p, 39);
  double satz = 0;
  if (gewicht != 0) {
    double pe = Zahl(PosSatz, p, 143);
    if (pe == 0) pe = 1;
    satz = Zahl(PosSatz, p, 28) * pe / (gewicht / 1000);
  }
  if (Zahl(PosSatz, p, 146) != 0) satz /= Zahl(PosSatz, p, 146);
  if (Zahl(PosSatz, p, 156) != 0) satz /= Zahl(PosSatz, p, 156);
  FormatAnfrage.appl = static_cast<long>(appl);
  FormatAnfrage.lModus = 1;
  FormatAnfrage.dWert = satz;
  FormatAnfrage.sFormat = DDf(p, 142);
  if (SvcFormatValue(FormatAnfrage) == 0 && FormatAnfrage.lFehler == 0)
    PutFieldIfDefined(PosSatz, p, 142, RIGHT(FitRight(TrimBlanks(FormatAnfrage.sErgebnis), DDl(p, 142)), DDl(p, 142)));
  return AusgangUebernommen();
}

// ---- Quantities of a new line from its ordered quantity ----

// The open quantity, the delivery quantity (24) and the invoice quantity
// (26) of a line from its ordered quantity (22), by the credit-note rule
// (VbMngGutschrift), the special field (VbMngSpezFeld), program switch 5
// and the limit shown in the mask (SpezMenge).
void SCSLSDOC::DispoMengenVorbelegen() {
  frame::LocalBlock blk;
  const long d = rtype::DISPOSATZ, p = rtype::POSITION, k = KopfSatzart;
  const SCString bestellt = FieldTextIfDefined(DispoSatz, d, 22);
  PutFieldIfDefined(DispoSatz, d, 23, bestellt);
  MengeFeld24 = bestellt;
  MengeFeld26 = bestellt;
  if (ZeilenArt == 6) return;
  const bool gutschrift = MID(FieldTextIfDefined(KopfPuffer, k, 7), 1, 1) == GutschriftKennung;
  if (Maskenpuffer.GetLength() < 2500) Maskenpuffer = Maskenpuffer + SPACE(2500 - Maskenpuffer.GetLength());
  // The limit of the mask (SpezMenge) for a new line.
  auto begrenzen = [&](long feld, SCString& gemerkt) {
    if (PositionVorhanden || SpezMenge != 1 || (Menuecode != "435" && Menuecode != "452") || gutschrift) return;
    double grenze = VAL(MID(Maskenpuffer, 2471, DDl(rtype::TEILESTAMM, 26)));
    if (grenze < 0) grenze = 0;
    if (FieldNumberIfDefined(DispoSatz, d, feld) <= grenze) return;
    PutFieldIfDefined(DispoSatz, d, feld, FormatiertRechts(grenze, DDf(d, feld), DDl(d, feld)));
    gemerkt = FieldTextIfDefined(DispoSatz, d, feld);
  };
  bool regel = false;
  if (gutschrift && VbMngGutschrift == 1) {
    PutFieldIfDefined(DispoSatz, d, 24, bestellt);
    PutFieldIfDefined(DispoSatz, d, 26, bestellt);
    regel = true;
  } else if (!gutschrift && VbMngSpezFeld > 0 && DDFeldDefiniert(k, VbMngSpezFeld) &&
             FieldTextIfDefined(KopfPuffer, k, VbMngSpezFeld) == "1") {
    if (!PositionVorhanden) {
      PutFieldIfDefined(DispoSatz, d, 24, SPACE(DDl(d, 24)));
      PutFieldIfDefined(DispoSatz, d, 26, bestellt);
      PutFieldIfDefined(PosSatz, p, 26, "0");
      OverwriteAt(Maskenpuffer, 1145, NeinZeichen);
      PutFieldIfDefined(PosSatz, p, 47, "1");
      OverwriteAt(Maskenpuffer, 1127, JaZeichen);
    }
    regel = true;
  }
  if (!regel) {
    if ((BelegSchalter(5) & 2) != 0) {
      MengeFeld26 = "0";
    } else if (MID(FieldTextIfDefined(KopfPuffer, k, 8), 1, 1) == BelegKennung28 &&
               !(DDFeldDefiniert(k, 175) && FieldTextIfDefined(KopfPuffer, k, 175) == "1")) {
      MengeFeld26 = "0";
    } else {
      PutFieldIfDefined(DispoSatz, d, 26, bestellt);
      begrenzen(26, MengeFeld26);
    }
    if ((BelegSchalter(5) & 1) != 0) {
      MengeFeld24 = "0";
    } else {
      PutFieldIfDefined(DispoSatz, d, 24, bestellt);
      begrenzen(24, MengeFeld24);
    }
  }
  if (BelegSchalter(8) == 1) {
    for (const auto& [ziel, quelle] : {std::pair{28L, 46L}, {58L, 47L}, {59L, 48L}, {60L, 53L}})
      if (DDFeldDefiniert(d, quelle)) PutFieldIfDefined(DispoSatz, d, ziel, FieldTextIfDefined(DispoSatz, d, quelle));
  }
}
