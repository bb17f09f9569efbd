// The parts-list explosion: the parts picked in the component list
// (AuswahlTeilNr/AuswahlMenge/AuswahlEinheit) become positions of the open
// document, one per call, so that the user checks and stores each line in
// the line dialog before the next one is made. Lines of kind "S" are not
// turned into positions; the walk descends into their own lists. Quantities
// run down the levels (SLStufenMenge) per basis quantity of each assembly.
// Before the first position of a picked part a cycle check walks its list: a
// part contained in itself stops the explosion before anything is created.
// Also the position filled from one parts-list line and the text position
// from a text sub-line.
#include <string>

#include "frame/fields.h"
#include "runlib/mim.h"
#include "slsdoc.h"

using namespace frame::fields;

namespace {
constexpr long kSL = rtype::STUECKLISTE;

bool Formatieren(EASvcFormatValue& anfrage, long appl, double wert, const SCString& format, long laenge, SCString& text) {
  anfrage.appl = appl;
  anfrage.lModus = 1;
  anfrage.dWert = wert;
  anfrage.sFormat = format;
  if (SvcFormatValue(anfrage) != 0 || anfrage.lFehler != 0) return false;
  const SCString t = TrimBlanks(anfrage.sErgebnis);
  if (static_cast<long>(t.GetLength()) > laenge) return false;
  text = FitRight(t, laenge);
  return true;
}

// The format "N    " with the field length as its second character.
SCString UposFormat(long laenge) {
  SCString f = "N    ";
  OverwriteAt(f, 2, SCString(std::to_string(laenge).c_str()));
  return f;
}
}  // namespace

long SCSLSDOC::StuecklistenPositionenErzeugen(long modus) {
  frame::LocalBlock blk;
  const long t = rtype::TEILESTAMM;
  const long schritt = Nummernschritt > 0 ? Nummernschritt : 10;
  StuecklisteLaeuft = 0;
  Antwort = 0;
  auto vorbereiten = [&](const char* meldung, const SCString& par) {
    Interaktion.sPar1 = SCString();
    if (!par.IsEmpty()) ParameterSetzen(Interaktion.sPar1, par);
    Interaktion.sMeldung = meldung;
    Antwort = -1;
    return 0L;
  };
  // Starts picked part AuswahlIndex; false when the explosion ends here.
  auto teilStarten = [&]() -> bool {
    const long i = AuswahlIndex;
    SLKopfTeil = FitLeft(AuswahlTeilNr[i], DDl(t, 3));
    SLMenge = AuswahlMenge[i];
    TeilSatz = BlankRecord(t);
    PutField(TeilSatz, t, 3, SLKopfTeil);
    OpTeil = 0;
    TeilIO();
    if (Antwort < 0) return false;
    if (DbStatus != dbs::kOk) {
      vorbereiten("F000052", TrimBlanksRight(SLKopfTeil));
      return false;
    }
    const long e = rtype::EINHEITUMR;
    EinheitSatz = BlankRecord(e);
    PutFieldIfDefined(EinheitSatz, e, 1, FieldTextIfDefined(TeilSatz, t, 13));
    PutFieldIfDefined(EinheitSatz, e, 2, AuswahlEinheit[i]);
    PutFieldIfDefined(EinheitSatz, e, 3, SLKopfTeil);
    OpEinheit = 0;
    SperreWarten = 0;
    EinheitUmrechnungIO();
    Antwort = 0;
    if (EinheitenVerschieden == 1) {
      if (DbStatus != dbs::kOk) {
        Interaktion.sPar1 = SCString();
        Interaktion.sPar2 = SCString();
        Interaktion.sPar3 = SCString();
        ParameterSetzen(Interaktion.sPar1, TrimBlanksRight(FieldTextIfDefined(EinheitSatz, e, 3)));
        ParameterSetzen(Interaktion.sPar2, TrimBlanks(FieldTextIfDefined(TeilSatz, t, 13)));
        ParameterSetzen(Interaktion.sPar3, TrimBlanks(AuswahlEinheit[i]));
        Interaktion.sMeldung = "F000244";
        MeldungZeigen();
        Antwort = -1;
        return false;
      }
      double nenner = FieldNumberIfDefined(EinheitSatz, e, 5);
      if (nenner == 0) nenner = 1;
      SLMenge = SLMenge * FieldNumberIfDefined(EinheitSatz, e, 4) / nenner;
    }
    SLKopfBasismenge = FieldNumberIfDefined(TeilSatz, t, 15);
    if (SLKopfBasismenge == 0) SLKopfBasismenge = 1;
    SLMenge = SLMenge / SLKopfBasismenge;
    SLStufenMenge[1] = SLMenge;
    // A part contained in its own list is found before its first position.
    const SCString kopfTeil = SLKopfTeil;
    if (StuecklisteZyklusPruefen(kopfTeil)) {
      Interaktion.sMeldung = SCString();  // shown by the check
      Antwort = -1;
      return false;
    }
    SLKopfTeil = kopfTeil;
    TeilSatz = BlankRecord(t);  // the assembly of level 1 is read again below
    PutField(TeilSatz, t, 3, SLKopfTeil);
    SLPosNr = -1;
    SLSchritt = 1;
    SLOhneUnterzeilen = 0;
    return true;
  };

  if (modus == 0) {
    if (TabellenZeile <= 1) {
      PosNrZaehler = 0;
    } else {
      PosNrZaehler = WholeNumber(TrimBlanks(FieldTextIfDefined(PosSatz, rtype::POSITION, 11))) - schritt;
      if (PosNrZaehler < 0) PosNrZaehler = 0;
    }
    UposZaehler = 0;
    AuswahlIndex = 0;
    if (AuswahlAnzahl <= 0) return 0;
    if (!teilStarten()) return 0;
  }
  SCString stichtag = MID(FieldTextIfDefined(KopfPuffer, KopfSatzart, 28) + "        ", 1, 8);
  if (Number(stichtag) == 0) stichtag = MID(GV_termin.Get() + "        ", 1, 8);

  for (;;) {
    StuecklisteWeiterlesen();
    if (SLEnde != 0) {
      if (++AuswahlIndex >= AuswahlAnzahl) return 0;
      if (!teilStarten()) return 0;
      continue;
    }
    if (SLUnterzeile == 1) {
      SLSchritt = 5;
      const long zeile = 8 - 3;
      if (1 < ZeilentypTabelle[zeile][1] || 1 > ZeilentypTabelle[zeile][2]) continue;
      if (MID(SLUnterzeileSatz + " ", 1, 1) != " ") continue;
      StuecklistenTextzeileAnlegen();
      if (Antwort < 0) return 0;
      SLPosNr = WholeNumber(TrimBlanks(FieldTextIfDefined(SLUnterzeileSatz, rtype::STLTEXT, 4)));
      StuecklisteLaeuft = 1;
      return 1;
    }
    const long L = SLStufe;
    if (L <= 1) {
      SLBasismenge = 1;
    } else if (FieldTextIfDefined(SLZeile, kSL, 3) != FitLeft(FieldTextIfDefined(TeilSatz, t, 3), DDl(kSL, 3))) {
      const SCString baugruppe = FieldTextIfDefined(SLZeile, kSL, 3);
      const SCString zeileGemerkt = SLZeile;
      TeilSatz = BlankRecord(t);
      PutField(TeilSatz, t, 3, baugruppe);
      OpTeil = 0;
      TeilIO();
      SLZeile = zeileGemerkt;
      if (Antwort < 0) return 0;
      if (DbStatus != dbs::kOk) return vorbereiten("F000053", TrimBlanksRight(baugruppe));
      SLBasismenge = FieldNumberIfDefined(TeilSatz, t, 15);
      if (SLBasismenge == 0) SLBasismenge = 1;
    }
    SLMenge = FieldNumberIfDefined(SLZeile, kSL, 8) * SLStufenMenge[L] / SLBasismenge;
    if (SLmenge0 == 1 && SLMenge == 0) SLMenge = 1;
    SLStufenMenge[L + 1] = SLMenge;
    const double baugruppenMenge = L == 1 ? SLStufenMenge[1] * SLKopfBasismenge : SLStufenMenge[L];
    double umgerechnet = 0;
    if (StuecklistenMengeUmrechnen(1, baugruppenMenge, SLZeile, umgerechnet) != 0) {
      SLMenge = umgerechnet;
      SLStufenMenge[L + 1] = umgerechnet;
    }
    if (FitLeft(FieldTextIfDefined(SLZeile, kSL, 7), DDl(kSL, 3)) == FitLeft(SLKopfTeil, DDl(kSL, 3)))
      return vorbereiten("F000117", TrimBlanksRight(SLKopfTeil));
    SLSchritt = 4;
    if (SLmenge0 == 0 && SLMenge == 0) continue;
    if (!StuecklistenzeileGueltig(SLZeile, stichtag)) continue;
    if (!IsBlank(FieldTextIfDefined(SLZeile, kSL, 1))) continue;
    SLSchritt = 5;
    if (MID(FieldTextIfDefined(SLZeile, kSL, 14) + " ", 1, 1) == "S") {
      SLPosNr = -1;
      SLSchritt = 3;
      continue;
    }
    const SCString teilGemerkt = TeilSatz;
    PositionAusStuecklistenzeile(1, SCString(), SCString());
    if (Antwort < 0) return 0;
    // The walk compares the assembly of the next line with TeilSatz.
    TeilSatz = teilGemerkt;
    SLPosNr = WholeNumber(TrimBlanks(FieldTextIfDefined(SLZeile, kSL, 4)));
    StuecklisteLaeuft = 1;
    return 1;
  }
}

// Fills PosSatz and DispoSatz for a new line from the parts-list line in
// SLZeile with the quantity SLMenge: mode 1 an item line under a new position
// number, mode 3 an S-line under the next sub-position of the current
// position. The line dialog is begun on it.
void SCSLSDOC::PositionAusStuecklistenzeile(long modus, const SCString& teil, const SCString& zeile) {
  frame::LocalBlock blk;
  (void)teil;
  (void)zeile;
  const long a = static_cast<long>(appl);
  const long p = rtype::POSITION, d = rtype::DISPOSATZ;
  const SCString slZeile = SLZeile;
  Sondermaske = WAHR;
  ZeilenArt = modus == 3 ? 5 : 4;
  MaskenArt = ZeilenArt;
  GV_mostpp = 4;
  PositionVorbelegen();
  if (Antwort < 0) return;
  if (VorbelegAblehnung) {
    Antwort = -1;
    return;
  }
  const long schritt = Nummernschritt > 0 ? Nummernschritt : 10;
  if (modus == 1 || modus == 2) PosNrZaehler += schritt;
  if (modus == 1 || modus == 2) UposZaehler = UposSchritt;
  if (modus == 3) UposZaehler += UposSchritt;
  SCString nr, upos;
  if (!Formatieren(FormatAnfrage, a, static_cast<double>(PosNrZaehler), DDf(rtype::LAGERBEWEGUNG, 11), DDl(p, 11), nr) ||
      !Formatieren(FormatAnfrage, a, static_cast<double>(UposZaehler), UposFormat(DDl(p, 12)), DDl(p, 12), upos)) {
    Interaktion.sMeldung = "F531001";
    MeldungSammelnOderZeigen();
    Antwort = -1;
    return;
  }
  PutField(PosSatz, p, 11, nr);
  PutFieldIfDefined(DispoSatz, d, 12, nr);
  PutField(PosSatz, p, 12, upos);
  PutFieldIfDefined(DispoSatz, d, 40, upos);
  const SCString komponente = FitLeft(FieldTextIfDefined(slZeile, kSL, 7), DDl(rtype::TEILESTAMM, 3));
  PutField(PosSatz, p, 13, komponente);
  PutFieldIfDefined(DispoSatz, d, 7, komponente);
  UebernahmeModus = 4;
  PositionAusTeil();
  if (Antwort < 0) return;
  if (UebernahmeErgebnis == 3) {
    MeldungSammelnOderZeigen();
    Antwort = -1;
    return;
  }
  // Parts-list reference of the dispo record, where both records carry it.
  if (DDFeldDefiniert(kSL, 43) && DDFeldDefiniert(d, 74)) {
    for (long f = 0; f < 4; ++f) PutFieldIfDefined(DispoSatz, d, 71 + f, FieldTextIfDefined(slZeile, kSL, 40 + f));
  }
  Mengenfaktor = FieldNumberIfDefined(DispoSatz, d, 34);
  if (Mengenfaktor == 0) Mengenfaktor = 1;
  SCString menge;
  if (!Formatieren(FormatAnfrage, a, SLMenge / Mengenfaktor, DDf(d, 22), DDl(d, 22), menge)) {
    Interaktion.sMeldung = "F571006";
    MeldungSammelnOderZeigen();
    Antwort = -1;
    return;
  }
  PutFieldIfDefined(DispoSatz, d, 22, menge);
  PutFieldIfDefined(DispoSatz, d, 23, menge);
  const long schalter5 = BelegSchalter(5);
  if ((schalter5 & 1) == 0) PutFieldIfDefined(DispoSatz, d, 24, menge);
  if ((schalter5 & 2) == 0 && FieldTextIfDefined(KopfPuffer, KopfSatzart, 8) != MID(RestKennungen, 28, 1))
    PutFieldIfDefined(DispoSatz, d, 26, menge);
  if (modus == 4) return;
  Menge = FieldNumberIfDefined(DispoSatz, d, 22);
  KondKontext = modus == 3 ? 2 : 4;
  if (modus == 3)
    KonditionSatzSuchen();
  else
    KonditionenErmitteln();
  if (Antwort < 0) return;
  PositionswertBerechnen();
  if (Antwort < 0) return;
  if (modus == 2) return;
  SLZeile = slZeile;
  GenerierteZeileZeigen();
}

// A text position from the text sub-line in SLUnterzeileSatz: under the
// position last created when it carries that line's position number, else
// under a position of its own; its text is the "STL" text the sub-line names
// or the sub-line's own line.
void SCSLSDOC::StuecklistenTextzeileAnlegen() {
  frame::LocalBlock blk;
  const long a = static_cast<long>(appl);
  const long p = rtype::POSITION, st = rtype::STLTEXT, tx = rtype::TEXTE;
  const SCString unterzeile = SLUnterzeileSatz;
  GV_mostpp = 8;
  ZeilenArt = 8;
  MaskenArt = 8;
  PositionVorbelegen();
  if (Antwort < 0) return;
  if (VorbelegAblehnung) {
    Antwort = -1;
    return;
  }
  const long schritt = Nummernschritt > 0 ? Nummernschritt : 10;
  if (WholeNumber(TrimBlanks(FieldTextIfDefined(unterzeile, st, 4))) != SLPosNr) {
    PosNrZaehler += schritt;
    UposZaehler = UposSchritt;
  } else {
    UposZaehler += UposSchritt;
  }
  SCString nr, upos;
  if (!Formatieren(FormatAnfrage, a, static_cast<double>(PosNrZaehler), DDf(rtype::LAGERBEWEGUNG, 11), DDl(p, 11), nr) ||
      !Formatieren(FormatAnfrage, a, static_cast<double>(UposZaehler), UposFormat(DDl(p, 12)), DDl(p, 12), upos)) {
    Interaktion.sMeldung = "F531001";
    MeldungZeigen();
    Antwort = -1;
    return;
  }
  PutField(PosSatz, p, 11, nr);
  PutField(PosSatz, p, 12, upos);
  // The text: the "STL" text of the sub-line, else its own line.
  TextAnfrage.appl = a;
  TextAnfrage.sSchluessel = SCString(DDp(tx, 10) + DDl(tx, 10) - 1, ' ');
  OverwriteAt(TextAnfrage.sSchluessel, 1, "STL");
  if (DDFeldDefiniert(st, 13))
    OverwriteAt(TextAnfrage.sSchluessel, DDp(tx, 2), FitLeft(FieldTextIfDefined(unterzeile, st, 13), DDl(tx, 2)));
  TextAnfrage.lOperation = 8;
  if (SvcTextOperation(TextAnfrage) != 0) {
    TextAnfrage.lOperation = 1;
    SvcTextOperation(TextAnfrage);
    TextAnfrage.sText = TrimBlanksRight(FieldTextIfDefined(unterzeile, st, 7));
    TextAnfrage.sZeile = FitLeft(FieldTextIfDefined(unterzeile, st, 7), 80);
  }
  TextSatz = BlankRecord(tx);
  PutField(TextSatz, tx, 1, "IND");
  PutField(TextSatz, tx, 5, Belegbuchstabe);
  PutField(TextSatz, tx, 6, FieldTextIfDefined(PosSatz, p, 10));
  PutField(TextSatz, tx, 7, MID(FieldTextIfDefined(PosSatz, p, 11), 1, 5));
  PutField(TextSatz, tx, 8, MID(FieldTextIfDefined(PosSatz, p, 12), 1, 4));
  PutField(TextSatz, tx, 10, "   1");
  TextAnfrage.sAttribute = FitLeft(MID(FieldTextIfDefined(PosSatz, p, 42) + "    ", 1, 4) +
                                       MID(FieldTextIfDefined(PosSatz, p, 87) + " ", 1, 1) +
                                       (DDFeldDefiniert(p, 154) ? MID(FieldTextIfDefined(PosSatz, p, 154) + " ", 1, 1) : SCString("  ")),
                                   6);
  TextAnfrage.sSchluessel = MID(TextSatz, 1, DDp(tx, 10) - 1) + SCString(DDl(tx, 10), ' ');
  TextAnfrage.lOperation = 5;
  const long ergebnis = SvcTextOperation(TextAnfrage);
  if (ergebnis != 0 && ergebnis != 5) {
    Interaktion.sPar1 = SCString();
    ParameterSetzen(Interaktion.sPar1, TrimBlanks(STR(ergebnis)));
    Interaktion.sMeldung = "F531039";
    MeldungZeigen();
  }
  OverwriteAtGrowing(Maskenpuffer, 1001, SCString(80, ' '));
  OverwriteAt(Maskenpuffer, 1001, FitLeft(TrimBlanksRight(TextAnfrage.sZeile), DDl(st, 7)));
  Antwort = 0;
  GenerierteZeileZeigen();
}
