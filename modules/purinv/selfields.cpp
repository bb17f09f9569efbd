// Field events of the selection masks of programs 753, 754 and 755: date
// ranges entered as date or as year and week, text ranges of the invoice
// and supplier keys, the index of the run, and the company, mode, folder and
// fiscal period of the financial transfer. All values live in the work
// record dd255; the year-and-week forms are compared with the copy of the
// selection area kept since the last accepted value.
#include <string>

#include "frame/fields.h"
#include "purinv.h"
#include "runlib/dd.h"
#include "runlib/mil.h"

namespace ff = frame::fields;

namespace {

// Century of a year-and-week entered as four characters.
SCString Jahrhundert(const SCString& vier) {
  if (vier == "0000") return "00";
  if (vier == "9999") return "99";
  return vier.Left(2) > SCString("79") ? "19" : "20";
}

}  // namespace

long SCPURINV::auswahlFeld(long feld) {
  if (auswahlKopie.GetLength() < 300) auswahlKopie = ff::MidPadded(dd255satz, 1000, 300);
  // Date pairs: 8-character field, short field, their positions, the side.
  struct Datum {
    long f8, f6, p8, p6;
    char seite;
    long dv, db, wv, wb;
  };
  static const Datum daten[] = {{212, 213, 1088, 1096, 'V', 1088, 1102, 1096, 1110},
                                {214, 215, 1102, 1110, 'B', 1088, 1102, 1096, 1110},
                                {216, 217, 1116, 1124, 'V', 1116, 1130, 1124, 1138},
                                {218, 219, 1130, 1138, 'B', 1116, 1130, 1124, 1138}};
  for (const Datum& d : daten) {
    if (feld != d.f8 && feld != d.f6) continue;
    char art = 'T';
    if (feld == d.f8) {
      const SCString kurz = datumZuWoche(ff::MidPadded(dd255satz, d.p8, 8));
      ff::OverwriteAt(dd255satz, d.p6, kurz);
      ff::OverwriteAt(auswahlKopie, d.p6 - 999, kurz);
    } else {
      art = 'W';
      const SCString vier = ff::MidPadded(dd255satz, d.p6 + 2, 4);
      const SCString kurz = Jahrhundert(vier) + vier;
      ff::OverwriteAt(dd255satz, d.p6, kurz);
      if (kurz == ff::MidPadded(auswahlKopie, d.p6 - 999, 6)) return weiter(), 0;
      ff::OverwriteAt(auswahlKopie, d.p6 - 999, kurz);
      ff::OverwriteAt(dd255satz, d.p8, wocheZuDatum(kurz));
    }
    if (pruefDatumBereich(d.seite, art, d.dv, d.db, d.wv, d.wb) != 0) {
      fCode = 5, fFeld = d.seite == 'V' ? 2 : 102, fEreignis = 1000;
      return 0;
    }
    return naechstesFeld(), 0;
  }
  struct Text {
    long von, bis, pv, pb, satz, satzFeld;
  };
  const Text texte[] = {{220, 221, 1144, 1146, 125, 7},       {228, 229, 1268, 1283, 125, 10},
                        {230, 231, pf125_13b, pf125_13c, 125, 13}, {233, 234, 2606, 2613, 125, 12},
                        {235, 236, 2620, 2623, 106, 105},     {304, 305, 2540, 2555, 100, 7},
                        {306, 307, 1050, 1055, 125, 57},      {311, 312, 2570, 2578, 100, 40},
                        {313, 314, 2586, 2592, 100, 12},      {315, 316, 2598, 2601, 100, 11}};
  for (const Text& t : texte) {
    if (feld != t.von && feld != t.bis) continue;
    const long len = DDl(t.satz, t.satzFeld);
    if (feld == t.von) {
      pruefBereich('V', t.pv, t.pb, len);
      return naechstesFeld(), 0;
    }
    if (pruefBereich('B', t.pv, t.pb, len) != 0) {
      fCode = 5, fFeld = 101, fEreignis = 1000;
      return 0;
    }
    return naechstesFeld(), 0;
  }
  switch (feld) {
    case 232: {
      const long neu = pruefIndex125(ff::WholeNumber(pfText(1227, 1)), laufIndex);
      if (neu == 0) return bleiben(), 0;
      laufIndex = neu;
      return weiter(), 0;
    }
    case 300: {
      const long firma = ff::WholeNumber(pfText(2452, 2));
      if (firma != fibuZeileAkt && uebergabeDateiSchliessen() != 0) return -10;
      const long r = holeFIBU(firma, 1);
      if (r < 0) return -9;
      fibuZeileAkt = r;
      return naechstesFeld(), 0;
    }
    case 301: {
      long modus = ff::WholeNumber(pfText(2400, 1));
      if (modus != laufModus && uebergabeDateiSchliessen() != 0) return -10;
      if (modus == 0 && GV_print.Get() == 0) {
        MilTogglePrintState(ApplHandle(), 1);
        if (GV_print.Get() == 0) {
          modus = 1;
          pfSetzen(2400, 1, "1");
        }
      }
      laufModus = modus;
      return weiter(), 0;
    }
    case 308:
      if (dateiOeffnen(pfText(2402, 50), "???") != 0) return naechstesFeld(), 0;
      return fortsetzung37(), 0;
    case 319:
    case 320: {
      const bool jahr = feld == 319;
      const SCString w = jahr ? pfText(2261, 4) : pfText(2266, 2);
      const bool falsch = jahr ? (w < SCString("2008") || w > SCString("2050"))
                               : (w < SCString(" 1") || w > SCString("12"));
      if (falsch) {
        meldung("F000130");
        if (jahr) pfSetzen(2261, 4, GV_termin.Get().Left(4));
        else pfSetzen(2266, 2, ff::MidPadded(GV_termin.Get(), 5, 2));
      }
      setFIBUperiode(fibuZeileAkt);
      return falsch ? (bleiben(), 0) : (naechstesFeld(), 0);
    }
    default:
      return weiter(), 0;
  }
}

long SCPURINV::uebergabeDateiSchliessen() {
  if (ff::CharAt(steuerSatzFIBU, 211) == '1') {
    const long rc = schreibFIBUzeile("Z#", fibuZeileAkt, laufModus, 0);
    if (rc != 0) {
      laufErgebnis = rc;
      return rc;
    }
  }
  dateiSchliessen();
  // The line state of the transfer starts again.
  ff::OverwriteAt(steuerSatzFIBU, 20, SCString(6, ' '));
  ff::OverwriteAt(steuerSatzFIBU, 209, "00");
  ff::OverwriteAt(steuerSatzFIBU, 211, " ");
  return 0;
}
