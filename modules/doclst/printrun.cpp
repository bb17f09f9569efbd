// Print run of DOCLST: the document loop over the headers in the order of
// the list kind, the position loop with stock-movement lines, the end of a
// run; and the preparation of each listed document (texts, document key,
// address copies, currency, rate and the five header amounts).
#include "doclst.h"
#include "euro/euro.h"
#include "frame/fields.h"

using namespace frame::fields;

namespace {
// Text kinds of the header texts: header field, kind, buffer index - 4600.
struct KopfText {
  long feld;
  const char* art;
  size_t puffer;
};
constexpr KopfText kKopfTexte[] = {{43, "KOP", 7},  {44, "FU1", 0},  {45, "FU2", 3},  {46, "VRS", 11},
                                   {47, "INT", 6},  {98, "ZUS", 14}, {99, "ZUS", 15}, {151, "KOP", 8},
                                   {152, "KOP", 9}, {153, "VRS", 12}, {154, "VRS", 13}, {155, "FU1", 1},
                                   {156, "FU1", 2}, {157, "FU2", 4},  {158, "FU2", 5}};
}  // namespace

void SCDOCLST::druckLauf() {
  GV_mostpp = 3;
  GV_mostfeld = 0;
  folgeBeleg = belegAnzahl = belegBegonnen = posZaehler = 0;
  posGesamt = 0;
  ueberlaufGemeldet = 0;
  belegAnzahlAnzeigen();
  posZaehlerAnzeigen();
  hauptPosNr = ausgelHauptPosNr = vorHauptPosNr = -1;
  aktBelegNr = mp(20, 7);
  aktSuchName = mp(34, 20);
  aktKundenNr = mp(74, 8);
  kopfLeseModus = 1;
  kopfSatzLesen();
  if (kopfEnde) {
    meldung("F000047");
    return;
  }
  for (;;) {
    abbruchPruefen();
    if (abbruch) throw StoppAusgang{};
    kundenAdressenLesen();
    belegPruefen();
    if (auswahlErgebnis == 2) {
      if (belegAnzahl == 0) {
        meldung("F000047");
        return;
      }
      break;
    }
    if (auswahlErgebnis == 0) {
      belegVorbereiten();
      artTypTextLesen(1);
      artTypTextLesen(2);
      kopfStatusTextLesen(1);
      kopfStatusTextLesen(0);
      hauptPosNr = vorHauptPosNr = ausgelHauptPosNr = -1;
      posGruppe = 0;
      posArt = 0;
      mpSetzen(1806, " ");
      posLeseModus = 1;
      posSatzLesen();
      while (!posEnde) {
        abbruchPruefen();
        if (abbruch) throw StoppAusgang{};
        positionPruefen();
        if (!posAusgelassen) {
          teilSatzLesen();
          dispoCodeTextLesen();
          posStatusTextLesen();
          if (posArt == 1 || posArt == 2 || posArt == 4) {
            const SCString f4 = MidPadded(FieldText(posSatz, 47, 4), 1, 10);
            for (auto [zeichen, pos] : {std::pair<long, long>{3, 1802}, {4, 1803}, {7, 1804}}) {
              const char c = f4[zeichen];
              if (c == '0') mpSetzen(pos, SCString(1, neinZeichen));
              else if (c == '1') mpSetzen(pos, SCString(1, jaZeichen));
              else if (c == 'M') mpSetzen(pos, "M");
            }
          }
          positionBeginnen();
          if (abbruch) throw StoppAusgang{};
          const long feld57 = static_cast<long>(FieldNumber(posSatz, 47, 57));
          if (kopfSatzart == 38 && opt229 && (posArt == 1 || posArt == 4) &&
              ((posArt == 1 && feld57 != 0) || (posArt == 4 && feld57 == 1)) &&
              FieldNumber(posSatz, 47, 3) >= 20) {
            const long gemerkt = posArt;
            bewegungLeseModus = 1;
            bewegungLesen();
            while (bewegungsStatus == 0 || bewegungsStatus == 1) {
              if (bewegungsStatus == 0) {
                posArt = 8;
                positionDrucken();
                if (abbruch) throw StoppAusgang{};
              }
              bewegungLeseModus = 2;
              bewegungLesen();
            }
            posArt = gemerkt;
          }
        }
        posLeseModus = 2;
        posSatzLesen();
      }
      belegAbschliessen();
      if (abbruch) throw StoppAusgang{};
      posZaehler = 0;
    }
    kopfLeseModus = 2;
    kopfSatzLesen();
    if (kopfEnde) {
      if (belegAnzahl == 0 || belegBegonnen == 0) {
        meldung("F000047");
        return;
      }
      break;
    }
  }
  // End of the run: the closing layout with the last prepared header.
  kopfSatz = gespeicherterKopf;
  aktBelegNr = FitLeft(kf(1), 7);
  aktKundenNr = FitLeft(kf(13), 8);
  aktSuchName = FitLeft(kf(14), 20);
  if (!IsBlank(aktKundenNr)) kundenAdressenLesen();
  druckLayout1 = layout221;
  layoutDrucken();
  kanaeleSchliessen();
}

void SCDOCLST::belegVorbereiten() {
  // 1: texts of the header.
  const bool mitFeld158 = modutil::DDFeldDefiniert(38, 158) == 1;
  for (const KopfText& t : kKopfTexte) {
    if (t.feld >= 151 && !mitFeld158) continue;
    textLesen(t.feld, t.art, texte[t.puffer]);
  }
  // 2: document key.
  mpSetzen(2135, "K ");
  mpSetzen(2137, kf(1));
  mpSetzen(2137 + DDl(38, 1), SCString(5, ' '));
  // 3-4
  nullBeleg = (FieldNumber(kopfSatz, 38, 94) == 0 && FieldNumber(kopfSatz, 38, 97) == 0) ? 1 : 0;
  gespeicherterKopf = kopfSatz;
  // 5: addresses.
  adressenLesen();
  // 6
  long modus = 2;
  belegWerteRechnen(modus);
  // 7: currency and rate.
  const long l49 = DDl(38, 49);
  if (IsBlank(kf(49))) PutField(kopfSatz, 38, 49, heimWaehrung(l49));
  const SCString heim = heimWaehrung(l49);
  waehrungFehlt = 0;
  waehrungSatz = BlankRecord(44);
  belegWaehrung = kf(49);
  PutField(waehrungSatz, 44, 1, kf(49));
  if (DbsSelect(static_cast<long>(appl), 44, 0, 1, waehrungSatz) != dbs::kOk) {
    waehrungSatz = BlankRecord(44);
    if (heim != kf(49)) waehrungFehlt = 1;
  }
  belegKurs = FieldNumber(kopfSatz, 38, 74);
  kursEinheit = FieldNumber(kopfSatz, 38, 51);
  mpSetzen(670, MidPadded(kf(51), 1, 6));
  if (kf(50).Left(1) == "1" && waehrungFehlt == 0) {
    belegKurs = FieldNumber(waehrungSatz, 44, 4);
    kursEinheit = FieldNumber(waehrungSatz, 44, 5);
    mpSetzen(670, MidPadded(FieldText(waehrungSatz, 44, 5), 1, 6));
  }
  mpSetzen(878, MidPadded(kf(49), 1, 6));
  if (istJa(19)) {
    mpSetzen(878, MidPadded(heim, 1, 6));
    kursEinheit = 1;
  }
  if (kf(49) == heim || IsBlank(kf(49))) belegKurs = kursEinheit = 1;
  if (istJa(19) && TrimBlanks(FieldText(waehrungSatz, 44, 1)) != TrimBlanks(GV_lwkz.Get()))
    waehrungSatz = BlankRecord(44);
  if (belegKurs == 0) belegKurs = 1;
  if (kursEinheit == 0) kursEinheit = 1;
  mpSetzen(2, kursEinheit != 1 ? "1" : " ");
  if (kursEinheit == 1) mpSetzen(670, "    1");
  // 8: the five header amounts.
  static constexpr long kFelder[] = {94, 90, 95, 96, 97};
  for (size_t i = 0; i < 5; ++i) belegBetrag[i] = FieldNumber(kopfSatz, 38, kFelder[i]);
  if (waehrungAlle && kf(49) != heim) {
    for (double& b : belegBetrag) {
      double erg = 0;
      EUR_Waeh(static_cast<long>(appl), belegWaehrung, GV_lwkz.Get(), belegKurs, b, 1, erg);
      b = gerundet(erg);
    }
  }
  static constexpr long kSpalten[] = {2277, 2292, 2307, 2322, 2337};
  for (size_t i = 0; i < 5; ++i) {
    FormatAnfrage.dWert = belegBetrag[i];
    FormatAnfrage.sFormat = DDf(6, 27);
    FormatAnfrage.lModus = 1;
    SvcFormatValue(FormatAnfrage);
    mpSetzen(kSpalten[i], FitRight(FormatAnfrage.sErgebnis, DDl(6, 27)));
  }
}

// A customer's address into an address copy (fields 3, 5-13, 15).
void SCDOCLST::adresseAusKunde(SCString& ziel, const SCString& kundenNr) {
  kundeArbeit = BlankRecord(41);
  PutField(kundeArbeit, 41, 3, kundenNr);
  if (adressLesen(41, kundeArbeit) != dbs::kOk) return;
  static constexpr std::pair<long, long> kFelder[] = {{3, 3},   {5, 4},   {6, 11},  {7, 12},  {8, 13}, {9, 14},
                                                      {10, 15}, {11, 16}, {12, 17}, {13, 18}, {15, 70}};
  for (auto [adr, kd] : kFelder) PutField(ziel, 42, adr, FieldText(kundeArbeit, 41, kd));
}

void SCDOCLST::adressenLesen() {
  lieferAdresseLesen();
  for (auto [feldKunde, feldAdr, ziel] : {std::tuple<long, long, SCString*>{34, 35, &adresse222}, {114, 115, &adresse220}}) {
    *ziel = BlankRecord(42);
    if (IsBlank(kf(feldKunde))) {
      if (feldKunde == 114) return;
      continue;
    }
    if (!kopfLeer(feldAdr)) {
      PutField(*ziel, 42, 3, kf(feldKunde));
      PutField(*ziel, 42, 4, kf(feldAdr));
      if (adressLesen(42, *ziel) != dbs::kOk) *ziel = BlankRecord(42);
    } else {
      adresseAusKunde(*ziel, kf(feldKunde));
    }
  }
}
