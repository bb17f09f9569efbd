// The header's text references and the two side dialogs of the header: the
// text fields (43-47, 98, 99, 151-158) show the first line and the print
// flags of their text, start an individual text of the document ("00000")
// or clear the reference; the attribute fields 103-109 store the flags of
// the text left last under the document's individual key. The text dialog
// (state 9, mask ",9#") edits a text and its flags; the closing header
// dialog (state 10, mask ",19#") checks its three switches against the
// header discount amounts before the header is written back.
#include "frame/fields.h"
#include "runlib/mim.h"
#include "runlib/svc.h"
#include "slsdoc.h"

using namespace frame::fields;

namespace {
struct KopfText {
  long feld;
  const char* art;          // text kind of a shared text
  const char* individuell;  // kind of the document's own text
  long spalte1, spalte2, attribute;
};
constexpr KopfText kKopfTexte[] = {
    {43, "KOP", "KOP", 330, 0, 1},    {46, "VRS", "VRS", 410, 0, 10},   {44, "FU1", "FU1", 490, 0, 20},
    {45, "FU2", "FU2", 570, 0, 30},   {47, "INT", "INT", 650, 0, 40},   {98, "ZUS", "ZU1", 2201, 0, 0},
    {99, "ZUS", "ZU2", 2281, 0, 0},   {151, "KOP", "KO2", 0, 100, 180}, {152, "KOP", "KO3", 0, 200, 280},
    {153, "VRS", "VR2", 0, 300, 380}, {154, "VRS", "VR3", 0, 400, 480}, {155, "FU1", "FU3", 0, 500, 580},
    {156, "FU1", "FU4", 0, 600, 680}, {157, "FU2", "FU5", 0, 700, 780}, {158, "FU2", "FU6", 0, 800, 880},
};
const KopfText* KopfTextSuchen(long feld) {
  for (const auto& t : kKopfTexte)
    if (t.feld == feld) return &t;
  return nullptr;
}
bool NurNullen(const SCString& text) {
  const std::string t = text.str();
  return !t.empty() && t.find_first_not_of('0') == std::string::npos;
}
}  // namespace

// ---- Text fields of the header ----

bool SCSLSDOC::KopfTextWaehlen(long feld) {
  const KopfText* t = KopfTextSuchen(feld);
  if (t == nullptr) return false;
  TextArt = t->art;
  TextSpalte1 = t->spalte1;
  TextSpalte2 = t->spalte2;
  AttributSpalte = t->attribute;
  return true;
}

void SCSLSDOC::TextAnzeigeLeeren() {
  if (TextSpalte1 > 0) OverwriteAtGrowing(Maskenpuffer, TextSpalte1, SPACE(80));
  if (TextSpalte2 > 0) OverwriteAtGrowing(Maskenpuffer2, TextSpalte2, SPACE(80));
  if (AttributSpalte > 0) OverwriteAtGrowing(Maskenpuffer2, AttributSpalte, SPACE(6));
}

void SCSLSDOC::TextAnzeigen() {
  // First line and the six flags (5, 1 to 4, 6) where the text field shows them.
  const SCString zeile = FitLeft(TextAnfrage.sZeile, 80);
  if (TextSpalte1 > 0) OverwriteAtGrowing(Maskenpuffer, TextSpalte1, zeile);
  if (TextSpalte2 > 0) OverwriteAtGrowing(Maskenpuffer2, TextSpalte2, zeile);
  if (AttributSpalte > 0)
    OverwriteAtGrowing(Maskenpuffer2, AttributSpalte,
                       MidPadded(GV_WOTEXT_AG.Get(), 1, 1) + MidPadded(Maskenpuffer, 1902, 4) + MidPadded(GV_WOTEXT_AEB.Get(), 1, 1));
}

SCString SCSLSDOC::TextAnfrageSchluessel() {
  return MidPadded(TextSatz, 1, DDp(rtype::TEXTE, 10) - 1) + SPACE(DDl(rtype::TEXTE, 10));
}

long SCSLSDOC::TextFeldKopf(long feld) {
  frame::LocalBlock blk;
  const long a = static_cast<long>(appl);
  KopfTextWaehlen(feld);
  if (FeldGesperrt == 0) return AusgangWeiterfeld();
  TextFeld = feld;
  const SCString nummer = MidPadded(FieldTextIfDefined(KopfSatz, KopfSatzart, feld), 1, 5);
  TextAnfrage.appl = a;
  if (IsBlank(nummer)) {
    TextAnfrage.lOperation = 1;
    if (SvcTextOperation(TextAnfrage) != 0) return sEnde;
    TextAnzeigeLeeren();
    if (feld == 47) InternerText = SPACE(3000);
    return AusgangMit(5, 2, 1000);
  }
  TextSchluesselBilden();
  if (TextSchluesselErgebnis == 0) {
    TextAnfrage.sSchluessel = TextAnfrageSchluessel();
    TextAnfrage.lOperation = 8;
    if (SvcTextOperation(TextAnfrage) == 0) {
      TextAnzeigeLeeren();
      if (feld == 47) InternerText = FitLeft(TextAnfrage.sText, 3000);
      TextAnfrage.lOperation = 7;
      SvcTextOperation(TextAnfrage);
      const SCString attribute = FitLeft(TextAnfrage.sAttribute, 6);
      OverwriteAtGrowing(Maskenpuffer, 1902, MidPadded(attribute, 1, 4));
      GV_WOTEXT_AG = MidPadded(attribute, 5, 1);
      GV_WOTEXT_AEB = MidPadded(attribute, 6, 1);
      TextAnzeigen();
      return AusgangMit(5, 2, 1000);
    }
  }
  // "00000" where the stored header had a real number starts a text of
  // this document.
  const SCString gespeichert = TrimBlanks(MidPadded(FieldTextIfDefined(KopfPuffer, KopfSatzart, feld), 1, 5));
  if (NurNullen(TrimBlanks(nummer)) && !NurNullen(gespeichert)) return IndividuellerText();
  TextAnzeigeLeeren();
  Interaktion.sMeldung = "F435010";
  MeldungZeigen();
  return AusgangZurueckZumFeld();
}

long SCSLSDOC::IndividuellerText() {
  frame::LocalBlock blk;
  if (!KopfTextWaehlen(TextFeld)) {
    Interaktion.sMeldung = "M435011";
    Interaktion.appl = static_cast<long>(appl);
    SvcConfirmBox(Interaktion);
    return AusgangBeep();
  }
  if (IsBlank(FieldTextIfDefined(KopfSatz, KopfSatzart, TextFeld))) {
    TextAnzeigeLeeren();
    return AusgangBeep();
  }
  MostppGesichert = GV_mostpp.Get();
  GV_mostpp = 52;
  return TextDialogOeffnen();
}

long SCSLSDOC::TextAttributFeldKopf(long feld) {
  frame::LocalBlock blk;
  if (FeldGesperrt == 0) return AusgangWeiterfeld();
  if (!KopfTextWaehlen(TextFeld)) return AusgangWeiterfeld();
  auto unzulaessig = [&](const SCString& erlaubt) {
    ParameterSetzen(Interaktion.sPar1, erlaubt);
    Interaktion.sMeldung = "F000154";
    MeldungZeigen();
  };
  if (feld == 103) {
    MimEntryFieldFlag(static_cast<long>(appl), 3, 2, 103, 2);
  } else if (feld <= 107) {
    const long i = feld - 104;
    const SCString zeichen = MidPadded(Maskenpuffer, 1902 + i, 1);
    const SCString erlaubt = MidPadded(RestKennungen, 10 + i, 1);
    if (zeichen != " " && zeichen != erlaubt) {
      unzulaessig(erlaubt);
      OverwriteAtGrowing(Maskenpuffer, 1902 + i, " ");
    }
  } else {
    SCGlbVarSTRING& global = feld == 108 ? GV_WOTEXT_AG : GV_WOTEXT_AEB;
    const SCString erlaubt = feld == 108 ? MidPadded(RestKennungen, 14, 1) : SCString("1");
    const SCString wert = MidPadded(global.Get(), 1, 1);
    if (wert != " " && wert != erlaubt) {
      unzulaessig(erlaubt);
      global = erlaubt;
    }
  }
  return TextAttributeSpeichern();
}

long SCSLSDOC::TextAttributeSpeichern() {
  frame::LocalBlock blk;
  const long k = KopfSatzart;
  const KopfText* t = KopfTextSuchen(TextFeld);
  if (t == nullptr) return AusgangWeiterfeld();
  // The flags belong to this document: its text becomes the individual one.
  PutFieldIfDefined(KopfSatz, k, TextFeld, STRINGS(DDl(rtype::TEXTE, 3), '0'));
  TextSatz = BlankRecord(rtype::TEXTE);
  PutField(TextSatz, rtype::TEXTE, 1, "IND");
  PutField(TextSatz, rtype::TEXTE, 5, MidPadded(Belegbuchstabe, 1, 1));
  PutField(TextSatz, rtype::TEXTE, 6, FieldTextIfDefined(KopfSatz, k, 1));
  PutField(TextSatz, rtype::TEXTE, 8, t->individuell);
  PutField(TextSatz, rtype::TEXTE, 9, FieldTextIfDefined(KopfSatz, k, 48));
  TextAnfrage.appl = static_cast<long>(appl);
  TextAnfrage.sSchluessel = TextAnfrageSchluessel();
  TextAnfrage.sAttribute =
      MidPadded(Maskenpuffer, 1902, 4) + MidPadded(GV_WOTEXT_AG.Get(), 1, 1) + MidPadded(GV_WOTEXT_AEB.Get(), 1, 1);
  TextAnfrage.lOperation = 5;
  SvcTextOperation(TextAnfrage);
  TextAnfrage.lOperation = 7;
  SvcTextOperation(TextAnfrage);
  TextAnzeigen();
  return AusgangUebernommen();
}

// ---- Text dialog (state 9) ----

long SCSLSDOC::TextDialogOeffnen() {
  frame::LocalBlock blk;
  const long a = static_cast<long>(appl);
  const bool angebot = Menuecode == "431";
  OverwriteAtGrowing(Maskenpuffer, 1902, MidPadded(RestKennungen, 10, 4));
  GV_WOTEXT_AG = angebot ? MidPadded(RestKennungen, 14, 1) : SCString(" ");
  GV_WOTEXT_AEB = "1";
  if (TextFeld == 43 || TextFeld == 151 || TextFeld == 152) OverwriteAtGrowing(Maskenpuffer, 1905, " ");
  if (TextFeld == 47) {
    OverwriteAtGrowing(Maskenpuffer, 1902, SPACE(4));
    GV_WOTEXT_AG = " ";
    GV_WOTEXT_AEB = " ";
  } else {
    if (angebot && VbWoTextInd[1] != 0) GV_WOTEXT_AG = VbWoTextInd[1] == 1 ? MidPadded(RestKennungen, 14, 1) : SCString(" ");
    if (VbWoTextInd[2] != 0) GV_WOTEXT_AEB = VbWoTextInd[2] == 1 ? "1" : " ";
    for (long i = 0; i < 4; ++i)
      if (VbWoTextInd[3 + i] != 0)
        OverwriteAtGrowing(Maskenpuffer, 1902 + i, VbWoTextInd[3 + i] == 1 ? MidPadded(RestKennungen, 10 + i, 1) : SCString(" "));
  }
  TextSchluesselBilden();
  TextAnfrage.appl = a;
  bool gefunden = false;
  if (TextSchluesselErgebnis == 0) {
    TextAnfrage.sSchluessel = TextAnfrageSchluessel();
    TextAnfrage.lOperation = 8;
    if (SvcTextOperation(TextAnfrage) == 0) {
      const SCString attribute = FitLeft(TextAnfrage.sAttribute, 6);
      OverwriteAtGrowing(Maskenpuffer, 1902, MidPadded(attribute, 1, 4));
      GV_WOTEXT_AG = MidPadded(attribute, 5, 1);
      GV_WOTEXT_AEB = MidPadded(attribute, 6, 1);
      TextAnfrage.lOperation = 7;
      SvcTextOperation(TextAnfrage);
      TextAnzeigen();
      gefunden = true;
    }
  }
  if (!gefunden) {
    TextAnfrage.lOperation = 1;
    SvcTextOperation(TextAnfrage);
    TextAnfrage.sZeile = SPACE(80);
    TextAnzeigen();
  }
  if (ProgrammModus != 9) TextDialogModus = ProgrammModus;
  ProgrammModus = 9;
  FeldNr = 0;
  EreignisCode = 0;
  DbStatus = MimBeginDialog(a, 8, 0, 0, HilfeId9.c_str(), &FeldNr, &EreignisCode, &F3Auswahl);
  return sRueckkehr;
}

long SCSLSDOC::TextDialogSchliessen() {
  frame::LocalBlock blk;
  ProgrammModus = TextDialogModus;
  GlobalwertWiederherstellen();
  MimDestroyDialog(static_cast<long>(appl), 3, 2, 1);
  return AusgangNeueingabe();
}

// ---- Closing header dialog (state 10) ----

long SCSLSDOC::AbschlussDialogAufrufen() {
  frame::LocalBlock blk;
  if (PflichtfelderPruefen(0) != 0) {
    Interaktion.sMeldung = "F435132";
    Interaktion.appl = static_cast<long>(appl);
    SvcConfirmBox(Interaktion);
    return AusgangFortfahren();
  }
  AbschlussMostpp = GV_mostpp.Get();
  AbschlussModus = ProgrammModus;
  GV_mostpp = 54;
  return AbschlussDialogOeffnen();
}

long SCSLSDOC::AbschlussDialogOeffnen() {
  frame::LocalBlock blk;
  ProgrammModus = 10;
  FeldNr = 0;
  EreignisCode = 0;
  DbStatus = MimBeginDialog(static_cast<long>(appl), 11, 0, 0, HilfeId19.c_str(), &FeldNr, &EreignisCode, &F3Auswahl);
  return sRueckkehr;
}

long SCSLSDOC::AbschlussDialogFertig() {
  frame::LocalBlock blk;
  const long k = KopfSatzart;
  auto schalter = [&](long f) { return MidPadded(FieldTextIfDefined(KopfSatz, k, f), 1, 1) == "1"; };
  auto n = [&](long f) { return FieldNumberIfDefined(KopfSatz, k, f); };
  auto zuruecknehmen = [&](const char* meldung, long f) {
    Interaktion.sMeldung = meldung;
    MeldungZeigen();
    PutFieldIfDefined(KopfSatz, k, f, "0");
    return AusgangNeueingabe();
  };
  if (schalter(100) && (n(92) != 0 || (n(91) != 0 && !schalter(104)))) return zuruecknehmen("F435073", 100);
  if (schalter(104) && n(91) == 0) return zuruecknehmen("F435074", 104);
  if (schalter(105) && n(92) == 0) return zuruecknehmen("F435074", 105);
  if (KopfUmschreiben) {
    KopfUmschreiben = 0;
    KopfZurueckschreiben(0);
    return AusgangNeueingabe();
  }
  GV_mostpp = AbschlussMostpp;
  ProgrammModus = AbschlussModus;
  MimDestroyDialog(static_cast<long>(appl), 4, 2, 1);
  KopfZurueckschreiben(0);
  if (ProgrammModus < 4) return AusgangNeueingabe();
  return sZurTabelle;
}

long SCSLSDOC::SeitendialogRueckkehr(long code) {
  frame::LocalBlock blk;
  if (ProgrammModus == 9) {
    EingabeFeldFlagAbfragen(3);
    if (code == 9) return sEreignis;
    if (code == 8) return TextDialogSchliessen();
    return sDialogFehler;
  }
  GV_mostpp = 54;
  EingabeFeldFlagAbfragen(4);
  if (code == 12) return sEreignis;
  if (code == 11) return AbschlussDialogFertig();
  return sDialogFehler;
}

long SCSLSDOC::SeitendialogEnde() {
  frame::LocalBlock blk;
  const long a = static_cast<long>(appl);
  if (ProgrammModus == 9) {
    // The text dialog starts over with the text as stored.
    MimDestroyDialog(a, 3, 2, 1);
    return TextDialogOeffnen();
  }
  MimDestroyDialog(a, 4, 2, 1);
  if (AbschlussMostpp < 4) {
    GV_mostpp = AbschlussMostpp;
    ProgrammModus = AbschlussModus;
    DateiEntsperren(KopfSatzart, 3);
    NummernkreisFreigeben();
    return sBeleg;
  }
  KopfSatz = KopfGesichert;
  return AbschlussDialogOeffnen();
}
