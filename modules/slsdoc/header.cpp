// Header of a sales document: the defaults of a new header, the take-over
// from the ordering customer, the document-kind settings and mask table,
// the document number drawn from its number range, the header entry flow
// over header masks 1 to 3, the header fields handled so far, and the
// write-back of the header with the order reconciliation of HOOKFN.
#include "frame/fields.h"
#include "hookfn/hookfn_api.h"
#include "runlib/dbs.h"
#include "runlib/gui.h"
#include "runlib/ini.h"
#include "runlib/mim.h"
#include "slsdoc.h"

using namespace frame::fields;

namespace {
// The built-in mask table: 24 rows of nine (first, second) mask numbers.
constexpr long kMaskentabelle[24][18] = {
    {1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 0, 0, 0, 0},
    {10, 10, 10, 10, 10, 10, 10, 10, 10, 10, 10, 10, 10, 10, 0, 0, 0, 0},
    {20, 20, 21, 20, 21, 20, 21, 20, 21, 20, 21, 20, 21, 20, 0, 0, 0, 0},
    {30, 0, 31, 0, 32, 0, 32, 0, 32, 0, 32, 0, 32, 0, 0, 0, 0, 0},
    {40, 0, 41, 0, 42, 0, 42, 0, 42, 0, 42, 0, 42, 0, 0, 0, 0, 0},
    {50, 0, 51, 0, 52, 0, 52, 0, 52, 0, 52, 0, 52, 0, 0, 0, 0, 0},
    {60, 0, 61, 0, 61, 0, 61, 0, 61, 0, 61, 0, 61, 0, 0, 0, 0, 0},
    {70, 0, 71, 0, 71, 0, 0, 0, 0, 0, 0, 0, 71, 0, 0, 0, 0, 0},
    {80, 0, 81, 0, 81, 0, 0, 0, 0, 0, 81, 0, 81, 0, 0, 0, 0, 0},
    {90, 0, 91, 0, 91, 0, 0, 0, 0, 0, 0, 0, 91, 0, 0, 0, 0, 0},
    {100, 100, 100, 100, 100, 100, 100, 100, 100, 100, 100, 100, 100, 100, 0, 0, 0, 0},
    {110, 110, 110, 110, 110, 110, 110, 110, 110, 110, 110, 110, 110, 110, 0, 0, 0, 0},
    {120, 120, 120, 120, 120, 120, 120, 120, 120, 120, 120, 120, 120, 120, 0, 0, 0, 0},
    {130, 130, 130, 130, 130, 130, 130, 130, 130, 130, 130, 130, 130, 130, 0, 0, 0, 0},
    {140, 140, 140, 140, 140, 140, 140, 140, 140, 140, 140, 140, 140, 140, 0, 0, 0, 0},
    {140, 140, 140, 140, 140, 140, 140, 140, 140, 140, 140, 140, 140, 140, 0, 0, 0, 0},
    {151, 0, 151, 0, 152, 0, 152, 0, 152, 0, 152, 0, 152, 0, 0, 0, 0, 0},
    {160, 0, 161, 0, 162, 0, 162, 0, 162, 0, 162, 0, 162, 0, 0, 0, 0, 0},
    {100, 100, 100, 100, 100, 100, 100, 100, 100, 100, 100, 100, 100, 100, 0, 0, 0, 0},
    {100, 100, 100, 100, 100, 100, 100, 100, 100, 100, 100, 100, 100, 100, 0, 0, 0, 0},
    {300, 300, 300, 300, 300, 300, 300, 300, 300, 300, 300, 300, 300, 300, 0, 0, 0, 0},
    {310, 310, 310, 310, 310, 310, 310, 310, 310, 310, 310, 310, 310, 310, 0, 0, 0, 0},
    {140, 140, 140, 140, 140, 140, 140, 140, 140, 140, 140, 140, 140, 140, 0, 0, 0, 0},
    {145, 145, 145, 145, 145, 145, 145, 145, 145, 145, 145, 145, 145, 145, 0, 0, 0, 0},
};

// Header fields taken from the ordering customer (header field, customer
// field), in the order of the take-over; a pair whose fields the dictionary
// does not define is passed over.
constexpr long kKopfAusKunde[][2] = {
    {6, 27},   {13, 3},   {17, 10},  {37, 39},  {85, 76},  {40, 31},  {101, 95}, {102, 96}, {103, 97},
    {114, 104}, {115, 105}, {43, 84}, {44, 33}, {45, 111}, {46, 32}, {47, 72}, {48, 36}, {49, 37},
    {52, 38},  {61, 56},  {66, 41},  {67, 40},  {68, 42},  {71, 182}, {76, 59}, {77, 60}, {78, 65},
    {82, 66},  {83, 67},  {88, 71},  {86, 82},  {87, 83},  {93, 93},  {118, 112},
};

// Header fields whose change needs the order reconciliation.
constexpr long kAbgleichFelder[] = {37, 85, 91, 92, 100, 104, 105, 172};
}  // namespace

// ---- Defaults of a new header ----

void SCSLSDOC::KopfVorbelegen() {
  frame::LocalBlock blk;
  const long a = static_cast<long>(appl);
  WaehrungFehlt = 0;
  const long kopfArt = KopfSatzart;
  if (VorbelegSchritt != 1 && VorbelegSchritt != 2) {
    GV_LagerPlatz = SPACE(DDl(rtype::LAGERPLATZ, 4));
    KopfSatz = BlankRecord(kopfArt);
    KopfPuffer = KopfSatz;
    KopfGesichert = KopfSatz;
    Maskenpuffer = SPACE(2600);
    Arbeitstext203 = SPACE(3000);
    Arbeitstext205 = SPACE(3000);
    OverwriteAt(Maskenpuffer, 67, NeinZeichen);
    OverwriteAt(Maskenpuffer, 68, NeinZeichen);
    OverwriteAt(Maskenpuffer, 762, NeinZeichen);
    WaehrungSatz = BlankRecord(rtype::WAEHRUNG);
    KundenSatz = BlankRecord(rtype::KUNDE);
    Kunde67Satz = KundenSatz;
    Kunde86Satz = KundenSatz;
    AnsprechpartnerSatz = BlankRecord(rtype::ANSPRECHPARTNER);
    Ansprechpartner2Satz = AnsprechpartnerSatz;
    SpediteurSatz = BlankRecord(rtype::LIEFERANT);
    SchluesselSatz0 = BlankRecord(rtype::SCHLUESSELTEXT);
    PutFieldIfDefined(KopfSatz, kopfArt, 12, Tagesdatum);
    PutFieldIfDefined(KopfSatz, kopfArt, 11, Tagesdatum);
    PutFieldIfDefined(KopfSatz, kopfArt, 10, Jahrhundert + Tagesdatum);
    PutFieldIfDefined(KopfSatz, kopfArt, 50, "0");
    PutFieldIfDefined(KopfSatz, kopfArt, 72, "0");
    PutFieldIfDefined(KopfSatz, kopfArt, 23, "00");
    PutFieldIfDefined(KopfSatz, kopfArt, 26, "00");
    PutFieldIfDefined(KopfSatz, kopfArt, 28, "00000000");
    OverwriteAt(Maskenpuffer, 61, "000000");
    Lieferwoche = 0;
    PutFieldIfDefined(KopfSatz, kopfArt, 59, "99999999");
    for (long f : {100L, 104L, 105L}) PutFieldIfDefined(KopfSatz, kopfArt, f, "0");
    if (DDFeldDefiniert(kopfArt, 130)) PutFieldIfDefined(KopfSatz, kopfArt, 130, GV_termin.Get());
    if (DDFeldDefiniert(kopfArt, 174)) {
      PutFieldIfDefined(KopfSatz, kopfArt, 173, "00000000");
      PutFieldIfDefined(KopfSatz, kopfArt, 174, "00000000");
    }
    if (StandortFelderDefiniert) {
      PutFieldIfDefined(KopfSatz, kopfArt, 171, GV_standort.Get());
      SCString kst;
      IniQueryValue(("STANDORT-" + TrimBlanksRight(FieldTextIfDefined(KopfSatz, kopfArt, 171))).c_str(), "KST435", kst);
      if (!TrimBlanks(kst).IsEmpty()) PutFieldIfDefined(KopfSatz, kopfArt, 121, kst);
    }
    if (DDFeldDefiniert(kopfArt, 195)) {
      FormatAnfrage.appl = a;
      FormatAnfrage.lModus = 1;
      FormatAnfrage.dWert = 100;
      FormatAnfrage.sFormat = DDf(kopfArt, 195);
      SvcFormatValue(FormatAnfrage);
      PutFieldIfDefined(KopfSatz, kopfArt, 195, FitRight(TrimBlanks(FormatAnfrage.sErgebnis), DDl(kopfArt, 195)));
    }
    Antwort = 0;
    return;
  }
  if (VorbelegSchritt == 1) {
    GV_LagerPlatz = SPACE(DDl(rtype::LAGERPLATZ, 4));
    OverwriteAt(Maskenpuffer, 67, FieldTextIfDefined(KopfSatz, kopfArt, 50) == "1" ? JaZeichen : NeinZeichen);
    OverwriteAt(Maskenpuffer, 68, FieldTextIfDefined(KopfSatz, kopfArt, 72) == "1" ? JaZeichen : NeinZeichen);
    OverwriteAt(Maskenpuffer, 762, MID(FieldTextIfDefined(KopfSatz, kopfArt, 2), 1, 1) == "S" ? JaZeichen : NeinZeichen);
    WaehrungOp = 1;
    WaehrungLesen();
    WaehrungFehlt = 1;
    if (Antwort < 0) return;
    if (DbStatus != dbs::kOk && KopfDialogModus == 1) return;
    WaehrungFehlt = 0;
    Kunde183Lesen();
    AnsprechpartnerLesen();
    Ansprechpartner2Lesen();
    SpediteurLesen(2);
    Satz101Lesen();
    Kunde86Lesen();
    Kunde67Anzeigen();
    SchluesselSatz = BlankRecord(rtype::SCHLUESSELTEXT);
    OverwriteAt(SchluesselSatz, 1, "0");
    PutFieldIfDefined(SchluesselSatz, rtype::SCHLUESSELTEXT, 2, MID(FieldTextIfDefined(KopfSatz, kopfArt, 66), 1, 3));
    AnzeigeSpalte = 70;
    SchluesselTextAnzeigen();
    SchluesselText0Lesen();
    OpProText = 1;
    ProTextIO();
    OverwriteAt(Maskenpuffer, 2501, ProTextFehlt ? SPACE(78) : FitLeft(FieldTextIfDefined(TextSatz, rtype::TEXTE, 11), 78));
  }
  // Step 2: the header texts are shown by the text fields of a later step.
  Antwort = 0;
}

void SCSLSDOC::KopfAusKunde() {
  frame::LocalBlock blk;
  PutFieldIfDefined(KopfSatz, KopfSatzart, 3, "1010");
  for (const auto& paar : kKopfAusKunde) {
    if (!DDFeldDefiniert(KopfSatzart, paar[0]) || !DDFeldDefiniert(rtype::KUNDE, paar[1])) continue;
    PutFieldIfDefined(KopfSatz, KopfSatzart, paar[0], FieldTextIfDefined(KundenSatz, rtype::KUNDE, paar[1]));
  }
  if (DDFeldDefiniert(rtype::KUNDE, 20) && DDFeldDefiniert(KopfSatzart, 30))
    OverwriteAt(KopfSatz, DDp(KopfSatzart, 30), MidPadded(KundenSatz, DDp(rtype::KUNDE, 20), 34));
  if (DDFeldDefiniert(rtype::KUNDE, 50) && DDFeldDefiniert(KopfSatzart, 53))
    OverwriteAt(KopfSatz, DDp(KopfSatzart, 53), MidPadded(KundenSatz, DDp(rtype::KUNDE, 50), 25));
  if (ZAHAUS101ERF && !IsBlank(FieldTextIfDefined(KopfSatz, KopfSatzart, 88))) {
    Satz101Lesen();
    if (DbStatus == dbs::kOk) {
      const long paare[][2] = {{53, 3}, {54, 2}, {55, 5}, {56, 4}, {57, 6}, {58, 7}, {61, 8}};
      for (const auto& p : paare)
        if (DDFeldDefiniert(KopfSatzart, p[0]) && DDFeldDefiniert(rtype::ZAHLBED, p[1]))
          PutFieldIfDefined(KopfSatz, KopfSatzart, p[0], FieldTextIfDefined(Satz101, rtype::ZAHLBED, p[1]));
    }
  }
  if (VERSAND == "Y" && DDFeldDefiniert(KopfSatzart, 111))
    PutFieldIfDefined(KopfSatz, KopfSatzart, 111, FieldTextIfDefined(KundenSatz, rtype::KUNDE, 16));
  DbStatus = dbs::kOk;
}

long SCSLSDOC::KopfFeld() {
  frame::LocalBlock blk;
  if (PflichtfelderPruefen(2, VorigesFeld) == 10) {
    Interaktion.sMeldung = "F435133";
    Interaktion.appl = static_cast<long>(appl);
    SvcConfirmBox(Interaktion);
    return AusgangAbgelehnt();
  }
  switch (VorigesFeld) {
    case 13: {
      if (BelegVorhanden) return KundeBelegSuchen();
      SCString kunde = MID(FieldTextIfDefined(KopfSatz, KopfSatzart, 13), 1, 8);
      auto abgelehnt = [&]() {
        // The field stays open for another customer number (its state is
        // cleared to plain).
        FfDialog = 1;
        FfWert = 2;
        FfFeld = 13;
        FfModus = 0;
        FeldFlagSetzen();
        VorbelegSchritt = 0;
        KopfVorbelegen();
        PutFieldIfDefined(KopfSatz, KopfSatzart, 13, kunde);
        return AusgangNeueingabe();
      };
      if (IsBlank(kunde)) {
        Interaktion.sMeldung = "F000152";
        MeldungSammelnOderZeigen();
        return abgelehnt();
      }
      if (FieldTextIfDefined(KundenSatz, rtype::KUNDE, 3) != FitLeft(kunde, DDl(rtype::KUNDE, 3)) || IsnKopf == 0) {
        VorbelegSchritt = 0;
        KopfVorbelegen();
        PutFieldIfDefined(KopfSatz, KopfSatzart, 13, kunde);
      }
      KundenSatz = BlankRecord(rtype::KUNDE);
      PutFieldIfDefined(KundenSatz, rtype::KUNDE, 3, kunde);
      KundeLesen();
      if (Antwort < 0) return sEnde;
      if (DbStatus != dbs::kOk) {
        KundenSatz = BlankRecord(rtype::KUNDE);
        ParameterSetzen(Interaktion.sPar1, TrimBlanks(kunde));
        Interaktion.sMeldung = "F000152";
        MeldungSammelnOderZeigen();
        return abgelehnt();
      }
      if (MID(FieldTextIfDefined(KundenSatz, rtype::KUNDE, 34), 1, 1) == "1") {
        Interaktion.sMeldung = "F000182";
        MeldungSammelnOderZeigen();
      }
      if (StandortFelderDefiniert &&
          FieldTextIfDefined(KundenSatz, rtype::KUNDE, 171) != FieldTextIfDefined(KopfSatz, KopfSatzart, 171)) {
        Interaktion.sMeldung = "M435043";
        MeldungSammelnOderZeigen();
      }
      SCString status = MID(FieldTextIfDefined(KundenSatz, rtype::KUNDE, 1), 1, 1);
      if (status != " ") {
        ParameterSetzen(Interaktion.sPar1, status);
        Interaktion.sMeldung = "F000254";
        if (!STATKNDEGAL) {
          MeldungZeigen();
          return abgelehnt();
        }
        MeldungSammelnOderZeigen();
      }
      KopfMakroAnwenden("VBKOPF");
      OverwriteAt(RestKennungen, 45, FitLeft(kunde, DDl(KopfSatzart, 13)));
      KopfAusKunde();
      // The invoice and the shipping recipient, the fields that follow them,
      // the defaults, the e-mail addresses and the customers' notes.
      AdresseLaden(34, 0, 160);
      if (Antwort < 0) return sEnde;
      AdresseLaden(31, 32, 90);
      if (Antwort < 0) return sEnde;
      KopfAusKunde34(1);
      LieferdatenPruefen(1);
      KopfMakroAnwenden("VBKOPFSPEZ");
      VorbelegSchritt = 1;
      KopfVorbelegen();
      if (Antwort < 0) return sEnde;
      EmailAdressenSetzen();
      EmailSpezAuswerten();
      AdressHinweiseZeigen();
      return AusgangUebernommen();
    }
    case 6:
      // The document kind decides the number range and the kind settings
      // when the header is completed.
      return AusgangWeiterfeld();
    default:
      return KopfFeldWeitere();
  }
}

long SCSLSDOC::KopfDatumFeld() {
  frame::LocalBlock blk;
  SCString datum = FieldTextIfDefined(KopfSatz, KopfSatzart, 28);
  if (datum == "00000000" || datum == "99999999" || IsBlank(datum)) return AusgangWeiterfeld();
  bool gueltig = datum.GetLength() == 8;
  for (long i = 1; gueltig && i <= 8; ++i) gueltig = IsDigit(CharAt(datum, i));
  if (gueltig) {
    int j = static_cast<int>(WholeNumber(MID(datum, 1, 4))), m = static_cast<int>(WholeNumber(MID(datum, 5, 2))),
        t = static_cast<int>(WholeNumber(MID(datum, 7, 2)));
    gueltig = rt::IsValidDate(j, m, t);
  }
  if (!gueltig) {
    Interaktion.sMeldung = "F000120";
    MeldungSammelnOderZeigen();
    PutFieldIfDefined(KopfSatz, KopfSatzart, 28, FieldTextIfDefined(KopfGesichert, KopfSatzart, 28));
    return AusgangAbgelehnt();
  }
  return AusgangWeiterfeld();
}

// ---- Document kind: switches, delivery switch, mask table ----

void SCSLSDOC::AusliefernVorbelegen() {
  frame::LocalBlock blk;
  Artschalter = "0000000000";
  Belegart = MidPadded(KopfSatz, DDp(KopfSatzart, 6), 2);
  Auslieferschalter = "1";
  auto ueberschreiben = [&]() {
    SCString wert;
    IniQueryValue("SLSDOC", "VbAusliefern", wert);
    wert = UCASE(TrimBlanks(wert));
    if (wert == "Y") Auslieferschalter = "1";
    if (wert == "N") Auslieferschalter = "0";
    if (MID(Belegart, 1, 1) == GutschriftKennung) {
      IniQueryValue("SLSDOC", "VbAusliefernG", wert);
      wert = UCASE(TrimBlanks(wert));
      if (wert == "Y") Auslieferschalter = "1";
      if (wert == "N") Auslieferschalter = "0";
    }
  };
  ueberschreiben();
  for (long z = 1; z <= 24; ++z)
    for (long s = 1; s <= 9; ++s) {
      Maskentabelle[z][s][0] = kMaskentabelle[z - 1][2 * (s - 1)];
      Maskentabelle[z][s][1] = kMaskentabelle[z - 1][2 * (s - 1) + 1];
    }
  auto passt = [&](const SCString& muster) {
    for (long i = 1; i <= 2; ++i) {
      SCString c = MID(muster, i, 1);
      if (c != "?" && c != MID(Belegart, i, 1)) return false;
    }
    return true;
  };
  // Kind record "P435" + pattern: the first that matches wins.
  P800Satz = SPACE(128);
  MID(P800Satz, 1, 8) = "P435??  ";
  OpParameter = 0;
  ParameterLesen();
  for (;;) {
    if (Antwort < 0) return;
    if (DbStatus != dbs::kOk && DbStatus != dbs::kNextDelivered) break;
    if (MID(P800Satz, 1, 4) != "P435" || MID(P800Satz, 5, 4) > Belegart + "  ") break;
    if (MID(P800Satz, 7, 2) == "  " && passt(MID(P800Satz, 5, 2))) {
      Artschalter = MID(P800Satz, 9, 10);
      Auslieferschalter = MID(P800Satz, 19, 1) == " " ? SCString("0") : SCString(MID(P800Satz, 19, 1));
      ueberschreiben();
      break;
    }
    OpParameter = 2;
    ParameterLesen();
  }
  // Mask records "P" + program code + pattern + row: all that match apply.
  P800Satz = SPACE(128);
  MID(P800Satz, 1, 8) = "P" + Menuecode + "?? 1";
  OpParameter = 0;
  ParameterLesen();
  for (;;) {
    if (Antwort < 0) return;
    if (DbStatus != dbs::kOk && DbStatus != dbs::kNextDelivered) return;
    if (MID(P800Satz, 1, 4) != "P" + Menuecode || MID(P800Satz, 5, 2) > Belegart) return;
    if (passt(MID(P800Satz, 5, 2))) {
      long zeile = WholeNumber(MID(P800Satz, 7, 2));
      if (zeile >= 1 && zeile <= 23) {
        for (long i = 1; i <= 12; ++i) {
          long p = 9 + 10 * (i - 1);
          long spalte = WholeNumber(MID(P800Satz, p, 2));
          if (spalte < 1 || spalte > 9) break;
          Maskentabelle[zeile][spalte][0] = WholeNumber(MID(P800Satz, p + 2, 4));
          Maskentabelle[zeile][spalte][1] = WholeNumber(MID(P800Satz, p + 6, 4));
        }
      }
    }
    OpParameter = 2;
    ParameterLesen();
  }
}

// ---- Document numbers ----

void SCSLSDOC::NummernkreisFreigeben() {
  if (!NummernkreisGesperrt) return;
  DbsUnlock(static_cast<long>(appl), rtype::PARAMETER, 1, static_cast<ULONG>(IsnNummernkreis));
  NummernkreisGesperrt = FALSCH;
}

void SCSLSDOC::BelegnummerVergeben() {
  frame::LocalBlock blk;
  const long a = static_cast<long>(appl);
  const bool angebot = KopfSatzart == rtype::ANGEBOTSKOPF;
  const bool gutschrift = !angebot && MID(Belegart, 1, 1) == GutschriftKennung;
  SCString name = angebot ? NKANGNR : gutschrift ? NKGUTNR : NKAUFNR;
  if (TrimBlanks(name).IsEmpty()) name = angebot ? "NKangeb " : "NK400dis";
  P800Satz = SPACE(128);
  MID(P800Satz, 1, 8) = FitLeft(name, 8);
  SCString standort = TrimBlanksRight(FieldTextIfDefined(KopfSatz, KopfSatzart, 171));
  if (!standort.IsEmpty()) {
    SCString wert;
    IniQueryValue(("STANDORT-" + standort).c_str(), angebot ? "NKangS" : "NK400S", wert);
    if (WholeNumber(TrimBlanks(wert)) == 1) {
      SCString kopie = P800Satz;
      MID(P800Satz, 1, 8) = FitLeft((angebot ? "NKangS" : "NK400S") + FieldTextIfDefined(KopfSatz, KopfSatzart, 171), 8);
      OpParameter = 0;
      ParameterLesen();
      if (Antwort < 0) return;
      if (DbStatus != dbs::kOk) P800Satz = kopie;
    }
  }
  const bool behalten = BelegSchalter(25) == 1 && WholeNumber(FieldTextIfDefined(KopfSatz, KopfSatzart, 1)) != 0;
  long sperre = (KopfDialogModus == 1 || behalten) ? 0 : 1;
  SCString kreis = MID(P800Satz, 1, 8);
  ParameterSetzen(Interaktion.sPar1, kreis);
  OpParameter = sperre;
  ParameterLesen();
  if (Antwort < 0 || DbStatus != dbs::kOk) {
    // A lock held by another user was reported by the read already; a record
    // delivered in place of the missing range is not kept locked.
    if (sperre == 1 && Antwort >= 0 && LetzteIsn > 0)
      DbsUnlock(a, rtype::PARAMETER, 1, static_cast<ULONG>(LetzteIsn));
    ParameterSetzen(Interaktion.sPar1, kreis);
    Interaktion.sMeldung = "F000241";
    MeldungZeigen();
    Antwort = -1;
    return;
  }
  if (sperre == 1) {
    IsnNummernkreis = LetzteIsn;
    NummernkreisGesperrt = WAHR;
  }
  Nummernschritt = WholeNumber(MID(P800Satz, 35, 5));
  if (Nummernschritt == 0) Nummernschritt = 10;
  PosNrErste = WholeNumber(MID(P800Satz, 30, 5));
  if (PosNrErste == 0) PosNrErste = Nummernschritt;
  if (KopfDialogModus == 1 || behalten) return;

  const long isn = LetzteIsn;
  const long laenge = DDl(rtype::DISPOSATZ, 11);
  for (;;) {
    double letzte = Number(MID(P800Satz, 9, 7));
    double hoechste = Number(MID(P800Satz, 16, 7));
    double naechste = letzte >= hoechste ? Number(MID(P800Satz, 23, 7)) : letzte + 1;
    FormatAnfrage.appl = a;
    FormatAnfrage.lModus = 1;
    FormatAnfrage.dWert = naechste;
    FormatAnfrage.sFormat = DDf(rtype::DISPOSATZ, 11);
    if (SvcFormatValue(FormatAnfrage) != 0 || FormatAnfrage.lFehler != 0) {
      NummernkreisFreigeben();
      ParameterSetzen(Interaktion.sPar1, kreis);
      Interaktion.sMeldung = "F000242";
      MeldungZeigen();
      Antwort = -1;
      return;
    }
    OverwriteAt(P800Satz, 9, RIGHT(FormatAnfrage.sErgebnis, laenge));
    SCString nummer = MID(P800Satz, 9, DDl(KopfSatzart, 1));
    PutFieldIfDefined(KopfSatz, KopfSatzart, 1, nummer);
    KopfPuffer = BlankRecord(KopfSatzart);
    PutFieldIfDefined(KopfPuffer, KopfSatzart, 1, nummer);
    IndexKopf = 1;
    OpKopf = 0;
    KopfIO();
    if (Antwort < 0) {
      NummernkreisFreigeben();
      return;
    }
    if (DbStatus != dbs::kOk) {
      DbStatus = static_cast<long>(DbsUpdate(a, rtype::PARAMETER, P800Satz, static_cast<ULONG>(isn), 0));
      NummernkreisGesperrt = FALSCH;  // the update released the lock, or it is released below
      if (DbStatus == dbs::kOk) return;
      DbsUnlock(a, rtype::PARAMETER, 1, static_cast<ULONG>(isn));
      if (DbStatus >= 40 && DbStatus <= 44) {
        DbFehlerAnfrage.appl = a;
        DbFehlerAnfrage.lFehler = DbStatus;
        SvcDBError(DbFehlerAnfrage);
        if (DbFehlerAnfrage.lAntwort != 0) Antwort = -1;
      } else {
        SysFehlerAnfrage.appl = a;
        SysFehlerAnfrage.lFehler = DbStatus;
        SvcSysError(SysFehlerAnfrage);
        Antwort = -1;
      }
      return;
    }
    ParameterSetzen(Interaktion.sPar1, MID(P800Satz, 9, 7));
    Interaktion.sMeldung = "Q000029";
    FrageZeigen();
    if (Antwort != 1) {
      NummernkreisFreigeben();
      Antwort = -1;
      return;
    }
  }
}

// ---- Header write-back and reconciliation ----

void SCSLSDOC::KopfZurueckschreiben(long aufruf) {
  frame::LocalBlock blk;
  const long a = static_cast<long>(appl);
  if (KopfPuffer == KopfSatz && !(aufruf == 1 && GEWICHTNEU)) return;
  if (AENDUNSZEICH) PutFieldIfDefined(KopfSatz, KopfSatzart, 41, FieldTextIfDefined(BenutzerSatz, rtype::BENUTZER, 12));
  if (AENDSB42) PutFieldIfDefined(KopfSatz, KopfSatzart, 42, FieldTextIfDefined(BenutzerSatz, rtype::BENUTZER, 12));
  bool abgleichen = GEWICHTNEU && aufruf == 1;
  if (!abgleichen && aufruf != 1) {
    // A changed header value 172 goes into the open positions (it asks).
    LieferterminAendern(16);
    Antwort = 0;
  }
  for (long f : kAbgleichFelder) {
    if (abgleichen) break;
    if (DDFeldDefiniert(KopfSatzart, f) && FieldTextIfDefined(KopfPuffer, KopfSatzart, f) != FieldTextIfDefined(KopfSatz, KopfSatzart, f))
      abgleichen = true;
  }
  if (abgleichen) {
    KopfPuffer = KopfSatz;
    KopfAbgleichen();
    return;
  }
  PutFieldIfDefined(KopfSatz, KopfSatzart, 12, MID(Tagesdatum, 1, 6));
  KopfPuffer = KopfSatz;
  DbStatus = static_cast<long>(DbsUpdate(a, KopfSatzart, KopfPuffer, static_cast<ULONG>(IsnKopf), 0));
  if (DbStatus != dbs::kOk && DbStatus != 42 && DbStatus != 44) {
    SysFehlerAnfrage.appl = a;
    SysFehlerAnfrage.lFehler = DbStatus;
    SvcSysError(SysFehlerAnfrage);
  }
  KopfSatz = KopfPuffer;
}

void SCSLSDOC::KopfAbgleichen() {
  frame::LocalBlock blk;
  SCString wert;
  long fehler = 0;
  SCString liste;
  // The reconciliation writes the header and its lines in its own unit of
  // work: all of it lands, or none of it.
  KA_AB_Abgleich(appl, HookInstanz, HookDaten, KopfPuffer, IsnKopf, KopfSatzart, 1, 0, wert, fehler, liste);
  // The header as stored now (the reconciliation may have rewritten it).
  if (IsnKopf > 0) {
    SCString gelesen = KopfPuffer;
    if (DbsSelectISN(static_cast<long>(appl), KopfSatzart, 0, 1, gelesen, static_cast<ULONG>(IsnKopf)) == dbs::kOk)
      KopfPuffer = gelesen;
  }
  KopfSatz = KopfPuffer;
  KopfGesichert = KopfPuffer;
  SchluesselSatz = SPACE(26);
  OverwriteAt(SchluesselSatz, 1, "3");
  if (SchluesselSatz.GetLength() < SvcQueryRecordLen(rtype::SCHLUESSELTEXT))
    SchluesselSatz = PadAtLeast(SchluesselSatz, SvcQueryRecordLen(rtype::SCHLUESSELTEXT));
  PutFieldIfDefined(SchluesselSatz, rtype::SCHLUESSELTEXT, 2, Belegbuchstabe + MID(FieldTextIfDefined(KopfSatz, KopfSatzart, 2), 1, 3));
  AnzeigeSpalte = 41;
  SchluesselTextAnzeigen();
  SchluesselText3Lesen(2);
}

void SCSLSDOC::ProTextSchreiben() {
  frame::LocalBlock blk;
  OpProText = 1;
  ProTextIO();
  if (!ProTextFehlt) return;
  TextSatz = BlankRecord(rtype::TEXTE);
  PutFieldIfDefined(TextSatz, rtype::TEXTE, 1, "PRO");
  PutFieldIfDefined(TextSatz, rtype::TEXTE, 2, FieldTextIfDefined(KopfSatz, KopfSatzart, 75));
  OverwriteAt(TextSatz, DDp(rtype::TEXTE, 10) + 3, "1");
  PutFieldIfDefined(TextSatz, rtype::TEXTE, 11, MidPadded(Maskenpuffer, 2501, 78));
  SCString f75 = MID(FieldTextIfDefined(KopfSatz, KopfSatzart, 75), 1, 1);
  if ((Zediz && f75 == "3") || f75 == "F") PutFieldIfDefined(TextSatz, rtype::TEXTE, 12, "J");
  OpProText = 5;
  ProTextIO();
}

// ---- Header entry flow ----

long SCSLSDOC::KopfMaske1Fertig() {
  frame::LocalBlock blk;
  const long a = static_cast<long>(appl);
  DbStatus = PflichtfelderPruefen(1);
  if (DbStatus == 9) return AusgangFortfahren();
  if (BelegVorhanden && IsnKopf == 0) {
    // The first mask in change mode was closed without opening a stored
    // document: the user leaves the program. (Opening a stored document by
    // its number or customer comes with the header search step.)
    return sEnde;
  }
  if (!IsBlank(MID(Arbeit257, 1, DDl(rtype::POSITION, 11)))) MimSetHideState(a, 1, 0);
  OverwriteAt(RestKennungen, 45, FieldTextIfDefined(KopfSatz, KopfSatzart, 13));
  if (MID(P800Satz, 67, 1) == "1") OverwriteAt(Maskenpuffer, 2150, MidPadded(KundenSatz, DDp(rtype::KUNDE, 3), 8));
  if (MID(FieldTextIfDefined(KopfSatz, KopfSatzart, 2), 1, 1) == "E") {
    Interaktion.sMeldung = Menuecode == "431" ? "F435715" : "F435039";
    MeldungZeigen();
  }
  SCString art = MidPadded(KopfSatz, DDp(KopfSatzart, 6), 2);
  if (art != Belegart || MID(art, 2, 1) == BelegKennung29 || Belegart.IsEmpty()) {
    AusliefernVorbelegen();
    if (Antwort < 0) return sEnde;
  }
  if (!BelegVorhanden || Nummernschritt == 0) {
    BelegnummerVergeben();
    if (Antwort < 0) return sEnde;
  }
  GuiPrfSetValue("LASTNUMBERS", Menuecode == "431" ? "ANR431" : "ANR435",
                 ("\"" + FieldTextIfDefined(KopfSatz, KopfSatzart, 1) + "\"").c_str());
  if (BelegVorhanden) {
    if (GEWICHTNEU) {
      // The weights of the open lines follow their quantities again.
      LieferterminAendern(14);
      if (Antwort < 0) return sEnde;
      LieferterminAendern(16);
      Antwort = 0;
    }
    if (DDFeldDefiniert(KopfSatzart, 247) && MID(FieldTextIfDefined(KopfGesichert, KopfSatzart, 2), 1, 1) != "S" &&
        MID(FieldTextIfDefined(KopfSatz, KopfSatzart, 2), 1, 1) == "S") {
      PutFieldIfDefined(KopfSatz, KopfSatzart, 246, GV_sbkurz.Get());
      OverwriteAt(KopfSatz, DDp(KopfSatzart, 247), MID(GV_termin.Get(), 1, 8));
    }
    KopfZurueckschreiben(1);
    if (WaehrungFehlt == 1) return sBeleg;
    return sKopf2;
  }
  for (long z = 1; z <= 30; ++z) PflichtfeldTabelle[z][3] = 0;
  if (AENDUNSZEICH) PutFieldIfDefined(KopfSatz, KopfSatzart, 41, FieldTextIfDefined(BenutzerSatz, rtype::BENUTZER, 12));
  if (AENDSB42) PutFieldIfDefined(KopfSatz, KopfSatzart, 42, FieldTextIfDefined(BenutzerSatz, rtype::BENUTZER, 12));
  if (WaehrungFehlt == 1) OverwriteAt(KopfSatz, DDp(KopfSatzart, 49), SPACE(6));
  OverwriteAt(KopfSatz, DDp(KopfSatzart, 5), FitLeft(Artschalter, 10));
  if (DDFeldDefiniert(rtype::KUNDE, 293)) {
    const long paare[][2] = {{291, 2}, {292, 4}, {293, 5}};
    for (const auto& p : paare) {
      SCString c = MID(FieldTextIfDefined(KundenSatz, rtype::KUNDE, p[0]), 1, 1);
      if (c != " ") OverwriteAt(KopfSatz, DDp(KopfSatzart, 5) + p[1] - 1, c);
    }
  }
  if (BelegSchalter(4) == 1) PutFieldIfDefined(KopfSatz, KopfSatzart, 75, TrimBlanks(FieldTextIfDefined(KopfSatz, KopfSatzart, 1)));
  if (DDFeldDefiniert(rtype::KUNDE, 337) && DDFeldDefiniert(KopfSatzart, 249)) {
    PutFieldIfDefined(KopfSatz, KopfSatzart, 248, FieldTextIfDefined(KundenSatz, rtype::KUNDE, 336));
    PutFieldIfDefined(KopfSatz, KopfSatzart, 249, FieldTextIfDefined(KundenSatz, rtype::KUNDE, 337));
    if (!IsBlank(FieldTextIfDefined(KopfSatz, KopfSatzart, 248)) && !IsBlank(FieldTextIfDefined(KopfSatz, KopfSatzart, 249)))
      PutFieldIfDefined(KopfSatz, KopfSatzart, 75,
               TrimBlanks(FieldTextIfDefined(KopfSatz, KopfSatzart, 249)) + "-" +
                   TrimBlanks(FieldTextIfDefined(KopfSatz, KopfSatzart, 1)));
  }
  // Store the header.
  KopfGesichert = KopfSatz;
  KopfPuffer = KopfGesichert;
  SperreWarten = 0;
  OpKopf = 5;
  IndexKopf = 1;
  KopfIO();
  if (Antwort < 0 || DbStatus != dbs::kOk) {
    Antwort = 0;
    return sBeleg;
  }
  KopfSatz = KopfPuffer;
  KopfGesichert = KopfPuffer;
  IsnKopf = LetzteIsn;
  IndexsatzErneuern();  // the installation's index file of the document kind (INDDATEIxx)
  MimRefreshDialog(a, 1, 0, MaskeKopf1.c_str());
  if (MID(FieldTextIfDefined(KundenSatz, rtype::KUNDE, 10), 1, 1) == "1") {
    OpAdresse = 5;
    AdresseIO();
    if (Antwort < 0 || DbStatus != dbs::kOk) return sEnde;
  }
  return sKopf2;
}

long SCSLSDOC::KopfMaske2Oeffnen(long stufe) {
  frame::LocalBlock blk;
  if (stufe == 2) {
    KopfZusatzsatzLesen(0);
    if (Antwort < 0) return sEnde;
  }
  ZeilenArt = stufe;
  MaskenArt = stufe;
  StatusklasseErmitteln();
  if (Antwort < 0) return sEnde;
  MaskeErmitteln();
  if (Antwort < 0) return sEnde;
  (stufe == 2 ? MaskeKopf2 : MaskeKopf3) = MaskenName;
  GV_mostpp = stufe;
  if (stufe == 2 && SeitenUeberspringen) return sKopf2Fertig;
  KopfFelderFreigeben();
  PflichtfelderPruefen(0);
  ProgrammModus = stufe;
  FeldNr = 0;
  EreignisCode = 0;
  DbStatus = MimBeginDialog(static_cast<long>(appl), 5, 0, 0, MaskenName.c_str(), &FeldNr, &EreignisCode, &F3Auswahl);
  return sRueckkehr;
}

long SCSLSDOC::KopfMaske2Fertig(long stufe) {
  frame::LocalBlock blk;
  KundenKennzeichenUebernehmen();
  KopfZurueckschreiben(0);
  long seite = PflichtfelderPruefen(1);
  if (seite == 1) return sKopf2;
  if (seite == 2) return sKopf3;
  if (stufe == 2) {
    if (Ereignis == 109 || SeitenUeberspringen) return sPositionsebene;
    return sKopf3;
  }
  if (Ereignis == 50) return sKopf2;
  return sPositionsebene;
}
