// Value selection (command 104): the records offered for the field the user
// stands on, by program number and field code, shown in the runtime's
// database view; the key of the chosen record goes into the field.
#include <string>
#include <vector>

#include "frame/fields.h"
#include "purinv.h"
#include "runlib/dd.h"
#include "runlib/mim.h"

namespace ff = frame::fields;

namespace {

// One way of taking a chosen record: its type, the source field, the target
// (record buffer and field, or a work-record position when satz is 255).
struct Ziel {
  long typ, quelle, satz, feld;
};
struct Auswahl {
  long feld, anfrageFeld;
  std::vector<long> angeboten;
  std::vector<Ziel> ziele;
};

const std::vector<Auswahl>& Tabelle(long pgm) {
  static const std::vector<Auswahl> p745 = {
      {525, 525, {22}, {{22, 53, 255, 800}}},
      {526, 526, {106, 107, 22}, {{22, 19, 255, 840}, {106, 3, 255, 840}, {107, 3, 255, 840}}},
  };
  static const std::vector<Auswahl> p753 = {
      {228, 228, {100}, {{100, 3, 255, 1268}}},
      {229, 229, {100}, {{100, 3, 255, 1283}}},
      {233, 233, {125, 128}, {{125, 12, 255, 2606}, {128, 4, 255, 2606}}},
      {234, 234, {125, 128}, {{125, 12, 255, 2613}, {128, 4, 255, 2613}}},
      {304, 304, {100}, {{100, 7, 255, 2540}}},
      {305, 305, {100}, {{100, 7, 255, 2555}}},
  };
  static const std::vector<Auswahl> p754 = {
      {228, 228, {100}, {{100, 3, 255, 1268}}}, {229, 229, {100}, {{100, 3, 255, 1283}}},
      {304, 304, {100}, {{100, 7, 255, 2540}}}, {305, 305, {100}, {{100, 7, 255, 2555}}},
      {311, 311, {100}, {{100, 40, 255, 2570}}}, {312, 312, {100}, {{100, 40, 255, 2578}}},
      {313, 313, {100}, {{100, 12, 255, 2586}}}, {314, 314, {100}, {{100, 12, 255, 2592}}},
      {315, 315, {100}, {{100, 11, 255, 2598}}}, {316, 316, {100}, {{100, 11, 255, 2601}}},
  };
  static const std::vector<Auswahl> p751 = {
      {5, 5, {114}, {{114, 2, 255, 1300}}},
      {7, 7, {114}, {{114, 2, 255, 1400}}},
      {11, 11, {106, 107, 22}, {{22, 19, 255, 313}, {106, 3, 255, 313}, {107, 3, 255, 313}}},
      {21, 21, {106, 107, 22}, {{22, 19, 255, 700}, {106, 3, 255, 700}, {107, 3, 255, 700}}},
      {25, 25, {22}, {{22, 53, 255, 800}}},
      {26, 26, {106, 107, 22}, {{22, 19, 255, 840}, {106, 3, 255, 840}, {107, 3, 255, 840}}},
      {125010, 100, {100, 125}, {{125, 10, 125, 10}, {100, 3, 125, 10}}},
      {125011, 104, {117}, {{117, 4, 125, 11}}},
      {125045, 125045, {101}, {{101, 1, 125, 45}}},
      {125072, 102, {100}, {{100, 3, 125, 72}}},
      {128007, 103, {22}, {{22, 53, 128, 7}}},
      {259001, 259001, {40}, {{40, 1, 40, 1}}},
  };
  static const std::vector<Auswahl> leer;
  switch (pgm) {
    case 745: return p745;
    case 753:
    case 755: return p753;
    case 754: return p754;
    case 751:
    case 752: return p751;
    default: return leer;
  }
}

}  // namespace

long SCPURINV::wertAuswahl() {
  const long a = ApplHandle();
  const long feld = aktFeld;
  // Fields whose target needs more than a copy: the invoice number, the
  // text areas and the currency.
  struct Sonder {
    long feld, anfrageFeld, typ;
  };
  static const Sonder sonder[] = {{1, 1, 125}, {6, 6, 114}, {8, 8, 114}, {125018, 101, 44}, {230, 230, 125},
                                  {231, 231, 125}};
  const Auswahl* zeile = nullptr;
  for (const auto& z : Tabelle(pgmNr))
    if (z.feld == feld) zeile = &z;
  const Sonder* sz = nullptr;
  for (const auto& s : sonder) {
    const bool rechnung = pgmNr == 751 || pgmNr == 752;
    const bool bereich = (pgmNr == 753 || pgmNr == 755) && (s.feld == 230 || s.feld == 231);
    if (s.feld == feld && (bereich || (rechnung && s.feld != 230 && s.feld != 231))) sz = &s;
  }
  // The answer for the invoice number is kept for the header search; a view
  // for any other field leaves no header answer behind.
  dbAnsicht = EASvcDBView{};
  EASvcDBView andere;
  EASvcDBView& anfrage = feld == 1 ? dbAnsicht : andere;
  anfrage.appl = a;
  anfrage.lProgTeil = GV_mostpp.Get();
  anfrage.lFeld = zeile ? zeile->anfrageFeld : sz ? sz->anfrageFeld : feld;
  long n = 0;
  if (zeile)
    for (long t : zeile->angeboten) anfrage.tabellen[n++].lSatzart = t;
  if (sz) {
    anfrage.tabellen[n++].lSatzart = sz->typ;
    if (feld == 1 || feld == 230 || feld == 231) anfrage.tabellen[n++].lSatzart = 128;
  }
  MimQueryActiveFrame(a, &anfrage.lRahmen);
  if (SvcDBView(anfrage) == 0 || anfrage.lGewaehlt == 0) return wiederholen(), 0;
  const long typ = anfrage.lSatzartGewaehlt;
  const SCString& satz = anfrage.sSatz;
  auto quelle = [&](long f) { return ff::FieldText(satz, typ, f); };
  if (sz) {
    if (feld == 230 || feld == 231) {
      // The from/to invoice-number positions of the selection masks.
      if (typ != 125 && typ != 128) return weiter(), 0;
      setToScs(255, feld == 230 ? pf125_13b : pf125_13c, quelle(typ == 125 ? 13 : 5));
    } else if (feld == 1) {
      if (typ != 125 && typ != 128) return weiter(), 0;
      setToScs(255, pf125_13a, quelle(typ == 125 ? 13 : 5));
      // A picked header opens as it is, even under the number already open.
      if (typ == 125) return neuLadenAnsicht = 1, feldRechNr();
    } else if (feld == 6 || feld == 8) {
      if (typ != 114) return weiter(), 0;
      if (leseTextKopf(quelle(2), 0, 0) < 0) return -9;
      SCString& text = feld == 6 ? textRech : textPos;
      text = textAnfrage.sText;
      (feld == 6 ? txtRechKopie : txtPosKopie) = text;
    } else {
      if (typ != 44) return weiter(), 0;
      setRechWaehrung(quelle(1));
    }
    fortsetzung37();
    return 0;
  }
  if (!zeile) return weiter(), 0;
  for (const auto& z : zeile->ziele) {
    if (z.typ != typ) continue;
    if (z.satz == 40 && z.feld == 1) {
      ff::OverwriteAtGrowing(b259, 1, ff::FitLeft(quelle(1), DDl(40, 1)));
      b40 = satz;
    } else {
      setToScs(z.satz, z.feld, quelle(z.quelle));
    }
    fortsetzung37();
    return 0;
  }
  weiter();
  return 0;
}
