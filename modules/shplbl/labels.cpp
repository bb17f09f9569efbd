// Labels of one record: the label count (fixed, from the field-location
// settings, per package for goods-issue notes) with the Etiwarn reaction,
// the goods-issue note data (mask buffer 300-343), the label loop with the
// label number, quantity, running number and weight of each label, the
// position text lines, the label number range "NK457PN" and the print
// channel of the kind-6 printer (INI PGM106L).
#include <cmath>

#include "frame/fields.h"
#include "modutil/ini_value.h"
#include "runlib/mil.h"
#include "shplbl.h"

using namespace frame::fields;

// The number at a field location of one of the run's records.
double SCSHPLBL::feldortWert(const Feldort& ort, const SCString& satz) const {
  if (ort.spalte <= 0 || ort.laenge <= 0) return 0;
  return Number(MidPadded(satz, ort.spalte, ort.laenge));
}

// The label count of the current record; false when it gets no labels.
bool SCSHPLBL::etikettenZaehlen() {
  const double fest = Number(mp(134, 5));
  const bool wa = Etikettenart >= 5;
  AnzahlEtiketten = 0;
  if (fest > 0 && istJa(mp(2, 1)[0])) {
    AnzahlEtiketten = fest;
    if (wa) {
      Menge = FieldNumber(waSatz, 22, 24);
      const double f29 = FieldNumber(waSatz, 22, 29);
      if (f29 != 0) Menge *= f29;
      MengeJeGebinde = AnzahlEtiketten == 0 ? 1 : static_cast<long>(Menge / AnzahlEtiketten);
    }
  } else if (wa) {
    double n = 0;
    if (anzWa.satzart == 22) {
      n = feldortWert(anzWa, waSatz);
      const double f29 = FieldNumber(waSatz, 22, 29);
      if (anzWa.flag && f29 != 0) n *= f29;
    } else if (anzWa.satzart == 23) {
      n = feldortWert(anzWa, dispoSatz);
    } else if (anzWa.satzart == 38) {
      n = feldortWert(anzWa, kopfSatz);
    }
    AnzahlEtiketten = n;
    if (Etikettenart == 6) AnzahlEtiketten = fest != 0 ? fest : 1;
    Menge = AnzahlEtiketten;
    switch (anzJeGebinde.satzart) {
      case 6:
        MengeJeGebinde = static_cast<long>(feldortWert(anzJeGebinde, teilSatz));
        break;
      case 27:
        MengeJeGebinde = static_cast<long>(feldortWert(anzJeGebinde, satz27));
        break;
      case 28:
        MengeJeGebinde = static_cast<long>(feldortWert(anzJeGebinde, satz28));
        break;
      case 104:
        MengeJeGebinde = static_cast<long>(feldortWert(anzJeGebinde, satz104));
        break;
      default:
        MengeJeGebinde = 1;
    }
    if (Etikettenart == 6 && MengeJeGebinde == 0) MengeJeGebinde = 1;
    if (MengeJeGebinde == 0) return false;
    if (MengeJeGebinde > 1) {
      const double m = static_cast<double>(MengeJeGebinde);
      const double ganz = std::floor(AnzahlEtiketten / m);
      AnzahlEtiketten = AnzahlEtiketten > ganz * m ? ganz + 1 : ganz;
    } else if (MengeJeGebinde < 0) {
      AnzahlEtiketten = 1;
    }
    AnzahlEtiketten = std::ceil(AnzahlEtiketten);
    if (AnzahlEtiketten == 0 && fest > 0) AnzahlEtiketten = fest;
  } else {
    const Feldort& ort = Etikettenart == 1   ? anzDPD
                         : Etikettenart == 2 ? anzUniversal
                         : Etikettenart == 3 ? anzAdr
                                             : anzSpedi;
    AnzahlEtiketten = std::ceil(feldortWert(ort, WholeNumber(mp(3, 1)) == 1 ? kopfSatz : dispoSatz));
    if (AnzahlEtiketten == 0 && fest > 0) AnzahlEtiketten = fest;
  }
  if (AnzahlEtiketten == 0) {
    if (Etiwarn == 1) {
      const long antwort = meldung("F457003", TrimBlanks(FieldText(kopfSatz, 38, 1)) + "@", 1, 2);
      if (antwort == 1) throw LaufEnde{};
    } else if (Etiwarn == 3) {
      ++OhneEtikett;
    }
    return false;
  }
  const SCString z = formatiert(AnzahlEtiketten, "N4   ");
  if (z.GetLength() >= 5) mpSetzen(160, z.Right(5));
  return true;
}

// Goods-issue note data at 300-343: number, date, customer reference,
// disposition text and quantity, without blanks.
void SCSHPLBL::warenausgangsDaten() {
  SCString nr = SCString(8, ' ') + FieldText(waSatz, 22, 41);
  OverwriteAt(Maskenpuffer, 300, " " + nr.Right(7));
  const SCString d = FitLeft(FieldText(waSatz, 22, 2), 8);
  mpSetzen(308, d.Mid(6, 2) + d.Mid(4, 2) + d.Mid(0, 4));
  mpSetzen(320, SCString(14, ' '));
  mpSetzen(320, 10, TrimBlanks(FieldTextIfDefined(kopfSatz, 38, 19)).Left(10));
  mpSetzen(330, 4, TrimBlanks(FieldTextIfDefined(dispoSatz, 23, 44)).Left(4));
  const SCString m = formatiert(Menge, DDf(22, 24));
  mpSetzen(334, m.GetLength() >= 22 ? m.Mid(11, 7) + m.Right(3) : SCString(10, ' '));
  for (long p : {300L, 320L}) {
    const long bis = p == 300 ? 307 : 343;
    for (long i = p; i <= bis; ++i)
      if (Maskenpuffer[static_cast<size_t>(i - 1)] == ' ') Maskenpuffer[static_cast<size_t>(i - 1)] = '0';
  }
}

// The quantity of a label at 350-361 in the format of the goods-issue
// quantity; trailing zeros of the decimals (and a bare separator) are
// blanked, only where the format has decimals.
void SCSHPLBL::mengeMitNullen(long pos, double wert, const SCString& format) {
  const SCString m = formatiert(wert, format);
  if (m.GetLength() < 12) return;
  mpSetzen(pos, m.Right(12));
  if (format.str().find('.') == std::string::npos) return;
  long i = pos + 11;
  while (i >= pos + 8 && Maskenpuffer[static_cast<size_t>(i - 1)] == '0') Maskenpuffer[static_cast<size_t>(i-- - 1)] = ' ';
  if (i == pos + 8) Maskenpuffer[static_cast<size_t>(i - 1)] = ' ';
}

// Label subroutine of one record: count, goods-issue note data, labels.
void SCSHPLBL::etikettenEinesSatzes() {
  if (!etikettenZaehlen()) return;
  if (Etikettenart == 5) warenausgangsDaten();
  etikettenSchleife();
}

void SCSHPLBL::etikettenSchleife() {
  const long a = static_cast<long>(appl);
  for (EtikettNr = 1; AnzahlEtiketten >= EtikettNr; EtikettNr += 1) {
    if (EtikettenGedruckt == 0) {
      KanaeleOeffnen();
      Bildschirmausgabe = 0;
    }
    ++EtikettenGedruckt;
    const SCString nr = formatiert(EtikettNr, "N4   ");
    if (nr.GetLength() >= 5) mpSetzen(150, nr.Right(5));
    if (Etikettenart == 5) {
      double menge = Menge;
      Menge -= static_cast<double>(MengeJeGebinde);
      if (Menge > 0 && AnzahlEtiketten > 1) menge = static_cast<double>(MengeJeGebinde);
      const double gewicht = FieldNumber(teilSatz, 6, 24) * menge;
      mengeMitNullen(350, menge, DDf(22, 24));
      mpSetzen(375, naechsteEtikettNr());
      const SCString g = formatiert(std::ceil(gewicht - 1e-9), "N4   ");
      if (g.GetLength() >= 4) mpSetzen(385, g.Right(4));
    }
    if (Etikettenart == 6 && DruckerOffen == 0) {
      if (MilSetForm(a, WaKanal, "PGM185", 1, nullptr) != 0) AbbruchboxPruefen();
      if (MilSetChannelMedium(a, WaKanal, WaMedium.c_str()) != 0) AbbruchboxPruefen();
      if (MilOpenPrinter(a, WaKanal, 1, 0, nullptr) != 0) AbbruchboxPruefen();
      DruckerOffen = 1;
    }
    Etikettform = EtikettformArt;
    EinheitDrucken();
    if (Etikettenart == 6) {
      double kopien = Number(MidPadded(Einheitkopie, DDp(173, 10, 1), DDl(173, 10, 1)));
      for (double w = 1; kopien > w; w += 1) EinheitDrucken();
      // The further shipping units of the line, each copy-count times.
      for (;;) {
        if (naechsteVersandeinheit(einheitSatz, waSatz, Einheitsatz, Einheitkopie, Einheitnummer, 1) == 0) return;
        barcodeDatenBilden();
        kopien = Number(MidPadded(Einheitkopie, DDp(173, 10, 1), DDl(173, 10, 1)));
        EinheitDrucken();
        if (kopien >= EtikettNr)
          for (double w = 1; kopien > w; w += 1) EinheitDrucken();
        AbbruchboxPruefen();
        if (Abbruch == 1) throw LaufEnde{};
      }
    }
    if (Etikettenart == 5) {
      Etikettform = FitLeft("H:SHPLBLW,101#xx##", 30);
      EinheitDrucken();
    }
    if (PosText == 1) {
      LetzteZeilennr = -1;
      posSatz2 = posSatz;
      ULONG st = DbsSelect(a, 47, 0, 1, posSatz2);
      if (st == dbs::kOk) {
        for (;;) {
          st = DbsFetchNext(a, 47, 0, 1, posSatz2);
          if (st != dbs::kOk && st != dbs::kOutsideRange) break;
          if (FieldText(posSatz2, 47, 9) != SCString(1, bukennz11) ||
              FieldText(posSatz2, 47, 10) != FieldText(posSatz, 47, 10) ||
              FieldText(posSatz2, 47, 11) != FieldText(posSatz, 47, 11) ||
              FieldText(posSatz2, 47, 1) != SCString(1, rest5))
            break;
          LetzteZeilennr = static_cast<long>(FieldNumber(posSatz2, 47, 12));
        }
      }
      PositionstexteDrucken();
    }
    AbbruchboxPruefen();
    if (Abbruch == 1) throw LaufEnde{};
  }
}

// Next number of the range "NK457PN" (parameter record, columns 9-17 the
// current number, 18-26 the bound, 28-36 the start value), nine digits;
// "000000000" when none could be drawn.
SCString SCSHPLBL::naechsteEtikettNr() {
  const long a = static_cast<long>(appl);
  const SCString schluessel = FitLeft("NK457PN", 8);
  bool angelegt = false;
  for (;;) {
    SCString satz = FitLeft(schluessel, 128);
    ULONG isn = 0;
    const ULONG st = DbsSelect(a, 1, 1, 1, satz, isn);
    if (st == dbs::kOk && MidPadded(satz, 1, 8) == schluessel) {
      satz = FitLeft(satz, 128);
      const long aktuell = WholeNumber(MidPadded(satz, 9, 9));
      const long grenze = WholeNumber(MidPadded(satz, 18, 9));
      const long start = WholeNumber(MidPadded(satz, 28, 9));
      const long naechste = aktuell < grenze ? aktuell + 1 : start;
      const SCString text = WholeNumberText(static_cast<double>(naechste) + 1000000000.0).Mid(1, 9);
      OverwriteAt(satz, 9, text);
      const ULONG us = DbsUpdate(a, 1, satz, isn);
      if (us != dbs::kOk) sysFehler(us);
      return text;
    }
    ULONG fehler = st;
    if ((st == dbs::kOk || st == dbs::kNextDelivered || st == dbs::kNotFound) && !angelegt) {
      // A new range: blanks at 9-17, bound 999999999, start value 1.
      if (st == dbs::kOk || st == dbs::kNextDelivered) DbsUnlock(a, 1, 3, 0);
      SCString neu = FitLeft(schluessel, 128);
      OverwriteAt(neu, 18, "999999999");
      OverwriteAt(neu, 29, "1");
      ULONG neuIsn = 0;
      fehler = DbsInsert(a, 1, neu, neuIsn);
      angelegt = true;
      if (fehler == dbs::kOk) continue;
    }
    sysFehler(fehler == dbs::kOk ? dbs::kNotFound : fehler);
    meldung("F000007", "NK457PN@");
    DbsUnlock(a, 1, 3, 0);
    return SCString("000000000");
  }
}

// Print channel of a key of INI section PGM106L: "channel,medium,copies";
// a value without a comma gives medium "nix" and F000250.
long SCSHPLBL::holeDruckkanal(const char* schluessel, SCString& medium, long& kopien) {
  const long a = static_cast<long>(appl);
  medium = SCString();
  const SCString wert = modutil::holeIniWert(a, "PGM106L", schluessel, SCString());
  const std::string w = wert.str();
  const size_t komma = w.find(',');
  const long kanal = static_cast<long>(Number(SCString(komma == std::string::npos ? w : w.substr(0, komma))));
  if (kanal < 1) return 0;
  if (komma == std::string::npos) {
    medium = "nix";
    meldung("F000250", "[PGM106L]," + SCString(schluessel) + "=" + wert + "@");
    return kanal;
  }
  const SCString liste = "(" + wert + ")";
  long pos = 0;
  SCString arg[3];
  for (int i = 0; i < 3 && pos < liste.GetLength(); ++i) arg[i] = liste.XprArgument(pos);
  medium = TrimBlanks(arg[1]);
  kopien = static_cast<long>(Number(TrimBlanks(arg[2])));
  if (kopien == 0) kopien = 1;
  return kanal;
}
