// Checked states: the invoice (458), a position in its detail (1458) and
// the down payments of dialog 10 (2453 activate, 2454 deactivate, 2458
// checked and next). Marking an invoice checked books its amount into the
// payee's turnover of the fiscal year (supplier record 100 fields 196-198)
// at once; the booking is remembered until the invoice is saved and taken
// back when the checked state is given up, so an invoice is never counted
// twice.
#include <string>

#include "frame/fields.h"
#include "modutil/modutil.h"
#include "purinv.h"
#include "runlib/dd.h"
#include "runlib/globals.h"
#include "runlib/gui.h"
#include "runlib/ini.h"

namespace ff = frame::fields;
using modutil::DDFeldDefiniert;

namespace {
SCString Jahr(long j) { return SCString(std::to_string(j)); }
}  // namespace

long SCPURINV::befehlGeprueft() {
  if (pgmNr != 751 && pgmNr != 752) return BEEP(), wiederholen(), 0;
  long r = pruefRechWert(1, "GeprNO");
  if (r == -9) return -9;
  if (r != 0) return kopfAkzeptiert(), 0;
  // The payee's supplier record as stored: blocked for invoice checks?
  SCString lief100;
  if (DDFeldDefiniert(100, 29) && !ff::IsBlank(getS(125, 72))) {
    if (!leseLief(getS(125, 72), lief100)) return -9;
    if (dbStatus != 0) lief100 = "";
    dbStatus = 0;
  }
  if (!lief100.IsEmpty() && ff::FieldNumber(lief100, 100, 29) != 0) {
    MsgZeigen("M751018");
    BEEP();
    weiter();
    return 0;
  }
  // A repeated check takes its own earlier booking back first.
  const SCString st = umsatzOffen ? umsatzAltStatus : getS(125, 7);
  const SCString dat = umsatzOffen ? umsatzAltDatum : getS(125, 56);
  const SCString pr = umsatzOffen ? umsatzAltPruefer : getS(125, 57);
  umsatzZuruecknehmen();
  setToScs(125, 7, "40");
  setToScs(125, 56, GV_termin.Get());
  setToScs(125, 57, GV_sbkurz.Get());
  const SCString lief = getS(125, 72), datum = getS(125, 14), betrag = getS(125, 28);
  const SCString gut = DDFeldDefiniert(125, 85) ? getS(125, 85) : SCString(" ");
  long u = umsatzLiefGJ(lief, datum, gut, betrag, 0);
  if (u != 1) {
    // The turnover could not be written: the invoice stays unchecked.
    setToScs(125, 7, st);
    setToScs(125, 56, dat);
    setToScs(125, 57, pr);
    if (u == 0) return -97;
    weiter();
    return 0;
  }
  umsatzOffen = 1;
  umsatzLief = lief, umsatzDatum = datum, umsatzGutschr = gut, umsatzBetrag = betrag;
  umsatzAltStatus = st, umsatzAltDatum = dat, umsatzAltPruefer = pr;
  if (!updaShowStaZu("Geprueft", 2, STLfld_RAB, STLfld_RAL, STLfld_REM)) return -9;
  DialogKopfButtons("");
  kopfAkzeptiert();
  return 0;
}

void SCPURINV::umsatzZuruecknehmen() {
  if (!umsatzOffen) return;
  umsatzOffen = 0;
  umsatzLiefGJ(umsatzLief, umsatzDatum, umsatzGutschr, umsatzBetrag, 1);
  // The header on the screen gives up the checked state it could not keep.
  if (getS(125, 7) == "40") {
    setToScs(125, 7, umsatzAltStatus);
    setToScs(125, 56, umsatzAltDatum);
    setToScs(125, 57, umsatzAltPruefer);
  }
}

long SCPURINV::befehlPosGeprueft() {
  if (GV_mostpp.Get() != 3) return BEEP(), wiederholen(), 0;
  long r = posPreisTest(1, "GeprNO");
  if (r != 0) return weiter(), 0;
  if (getS(128, 2) < SCString("40")) {
    setToScs(128, 2, "40");
    setToScs(128, 70, GV_termin.Get());
    setToScs(128, 71, GV_sbkurz.Get());
    posGeaendert = 1;
    DialogPosButtons();
  }
  if (aktListe == 1 || aktListe == 2 || aktListe == 4) {
    posBestaetigt = 1;
    return dialogeFortsetzung(dialogStufeEnde());
  }
  weiter();
  return 0;
}

long SCPURINV::befehlAnzStatus(long befehl) {
  if (GV_mostpp.Get() != 10 || ANZ.row_count() == 0) return BEEP(), wiederholen(), 0;
  const bool frei = getS(140, 7) == "- ";
  if ((befehl == 2453 && !frei) || (befehl == 2454 && frei)) return BEEP(), wiederholen(), 0;
  setToScs(140, 7, befehl == 2453 ? "10" : "- ");
  return anzFeld(140007);
}

long SCPURINV::befehlAnzGeprueft() {
  const long a = ApplHandle();
  if (GV_mostpp.Get() != 10 || ANZ.row_count() == 0) return BEEP(), wiederholen(), 0;
  const long betragFeld = anzModus == 1 ? 1700 : 1730;
  const long summeFeld = anzModus == 1 ? 35 : 36;
  if (getS(140, 7) < SCString("40")) {
    setToScs(140, 7, "40");
    setToScs(140, 26, GV_termin.Get());
    setToScs(140, 27, GV_sbkurz.Get());
    if (DDFeldDefiniert(139, summeFeld)) SetToDOUBLE(139, summeFeld, getD(139, summeFeld) + getD(255, betragFeld));
    if (!setANZbetr(aktAnzZeile)) return -9;
  }
  zeigeANZZeile(aktAnzZeile);
  if (aktAnzZeile + 1 >= ANZ.row_count()) {
    if (!pos_inArrayANZ(aktAnzZeile)) return -9;
    ereignisCode = 1111;
    return dialogeFortsetzung(dialogStufeEnde());
  }
  if (!pos_inArrayANZ(aktAnzZeile)) return -9;
  ++aktAnzZeile;
  long zb = 0;
  if (!getANZ("ALLES", aktAnzZeile, zb)) return -9;
  anzGeladen = aktAnzZeile;
  GuiScrollDeselectAllItems(a, "PURINV_10_LANZ");
  GuiScrollSelectItem(a, "PURINV_10_LANZ", aktAnzZeile);
  DialogANZButtons();
  bM140 = b140;
  naechstesFeld();
  return 0;
}

// ---- Turnover of the payee by fiscal year ----

void SCPURINV::gjZuordnung(long& art, long& a, long& b, long& c, long gjSchalter, const SCString& s,
                           const SCString& y, const SCString& yVor, const SCString& gjBeginn,
                           const SCString& termin) {
  art = a = b = c = 0;
  const long jy = ff::WholeNumber(y);
  (void)yVor;
  const SCString y1 = Jahr(jy + 1), ym1 = Jahr(jy - 1), ym2 = Jahr(jy - 2), ym3 = Jahr(jy - 3);
  const bool kalender =
      gjSchalter == 0 || ff::MidPadded(gjBeginn, 5, 4) == "0101" || !(termin < gjBeginn);
  if (kalender) {
    if (s == y) art = 1;
    else if (s == y1) art = 4;
    else if (y1 < s) art = 0;
    else if (s == ym1) art = 2, a = 1;
    else art = 3, a = 1, c = s == ym2;
  } else {
    if (s == y) art = 4;
    else if (y < s) art = 0;
    else if (s == ym1) art = 1;
    else if (s == ym2) art = 2, b = 1;
    else art = 3, b = 1, c = s == ym3;
  }
}

long SCPURINV::umsatzLiefGJ(const SCString& lief, const SCString& datum, const SCString& gutschr,
                            const SCString& betrag, long umkehr) {
  if (!DDFeldDefiniert(100, 196)) return 1;
  if (ff::TrimBlanks(lief).IsEmpty()) return 1;
  const long gjSchalter = IniValueIsTrue("NEUJAHR", "GJlif") ? 1 : 0;
  const long jy = ff::WholeNumber(datum.Left(4));
  const SCString y = Jahr(jy), yVor = Jahr(jy - 1);
  setToScs(1100, 0, "");
  setToScs(1100, 3, lief);
  long isnL = 0;
  if (!DbsSelectChk(b1100, 100, 1, 1, isnL, 0, "")) return 0;
  // A payee without a supplier record: nothing to book, no other record
  // is touched.
  if (dbStatus != 0 || !(ff::TrimBlanks(getS(1100, 3)) == ff::TrimBlanks(lief))) {
    dbStatus = 0;
    return 1;
  }
  SCString s = ff::TrimBlanks(getS(1100, 196));
  if (s.IsEmpty()) {
    s = y;
    setToScs(1100, 196, y);
  }
  SCString gjBeginn = SCGlbVar::GetText("GV_gjbeginn", ApplHandle());
  if (ff::IsBlank(gjBeginn)) gjBeginn = SCGlbVar::GetText("GV_gjbeginn", 0);
  long art = 0, a = 0, b = 0, c = 0;
  gjZuordnung(art, a, b, c, gjSchalter, s, y, yVor, ff::TrimBlanks(gjBeginn), ff::TrimBlanks(GV_termin.Get()));
  // Field 196 names the fiscal year the current figure belongs to: the
  // invoice year under the calendar rule, the year before it while the
  // fiscal year started in the previous calendar year.
  if (a) setToScs(1100, 196, y);
  if (b) setToScs(1100, 196, yVor);
  long ziel = 197;
  switch (art) {
    case 1: break;
    case 2:
      setToFeld(1100, 198, 1100, 197);
      SetToDOUBLE(1100, 197, 0);
      break;
    case 3:
      SetToDOUBLE(1100, 198, 0);
      SetToDOUBLE(1100, 197, 0);
      break;
    case 4: ziel = 198; break;
    default: return 1;
  }
  auto runden = [&](double v, long satz, long feld) { return ff::Number(formatFeld(v, satz, feld)); };
  double betragA = runden(ff::Number(betrag), 125, 28);
  if (aenderModus == 1 || rechGespeichert == 1) {
    // Only an invoice stored as checked was counted: then only the
    // difference to its stored amount is booked.
    SCString gespeichert = b125;
    long isnG = 0;
    if (!DbsSelectChk(gespeichert, 125, 0, 2, isnG, 0, "")) return 0;
    if (dbStatus == 0 && !(ff::FieldText(gespeichert, 125, 7) < SCString("40")))
      betragA = runden(betragA - ff::FieldNumber(gespeichert, 125, 28), 125, 28);
    dbStatus = 0;
  }
  double vz = ff::TrimBlanks(gutschr) == "1" ? -1 : 1;
  if (umkehr == 1) vz = -vz;
  SetToDOUBLE(1100, ziel, runden(getD(1100, ziel) + vz * betragA, 100, ziel));
  if (DbsUpdateChk(b1100, 100, isnL)) return 1;
  return dbStatus == 14 ? 14 : -42;
}
