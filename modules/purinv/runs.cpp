// List and transfer runs of the purchase-invoice programs 752 to 755: the
// cycle start of a run program (form, target list, transfer selection
// values), the selection of invoice headers and the run totals, the invoice
// run that hands checked invoices to financial accounting line by line
// through the target's script (program 755) and marks and writes them back,
// the failure report of a transfer line and the end steps of the module.
//
// The run first collects the keys of the selected headers in the order of
// the chosen index and then works through them, so locking and rewriting a
// header never moves the read position of the selection.
#include <string>
#include <vector>

#include "frame/fields.h"
#include "modutil/modutil.h"
#include "purinv.h"
#include "runlib/dbs.h"
#include "runlib/dd.h"
#include "runlib/gui.h"
#include "runlib/mil.h"
#include "runlib/mim.h"

namespace ff = frame::fields;
using modutil::DDFeldDefiniert;

namespace {

SCString Zahl(long n) { return SCString(std::to_string(n)); }

long Ziffer(const SCString& s) {
  const std::string t = ff::TrimBlanks(s).str();
  return t.empty() ? 0 : ff::WholeNumber(SCString(t));
}

}  // namespace

long SCPURINV::laufVorbereiten() {
  if (pgmNr <= 751) return 0;
  initFIBUauswahl();
  if (pgmNr == 754 || pgmNr == 755) einPathFIBU = ausINI_String("PGM127", "PathFIBU", "");
  if (pgmNr == 755) {
    einDiffKto = ausINI_String("PGM127", "DiffKto", "99999999");
    einIntrastat = ausINI_Long("PGM127", "INTRASTAT", 0);
    einMwstZuAbSpez = ff::TrimBlanks(ausINI_String("PGM127-InFi", "MwstZuAbSpez", ""));
    pfSetzen(2297, 1, einIntrastat == 0 ? SCString("0") : Zahl(einIntrastat).Left(1));
    pfSetzen(2465, 8, einDiffKto);
  }
  if (pgmNr == 752) return 0;
  formName = pgmNr == 753 ? "PGM125" : pgmNr == 754 ? "PGM126" : "PGM127";
  GV_mostmdd = formName;
  if (pgmNr == 753) return 0;
  const long r = leseFIBUpar(pgmNr == 754 ? "754" : "755");
  if (r == -1) meldung("F754001", "P" + Zahl(pgmNr) + "-nn");
  if (r < 0) return -9;
  pfSetzen(2402, 50, einPathFIBU);
  if (pgmNr == 755) {
    setToScs(255, 1144, "40");
    setToScs(255, 1146, "40");
    pfSetzen(1227, 1, "4");
    pfSetzen(2464, 1, "2");
  }
  return 0;
}

long SCPURINV::pruefIndex125(long index, long vorher) {
  if (DbsDDQueryIndex(125, index) == 0) return index;
  meldung("F753002", Zahl(index));
  pfSetzen(1227, 1, Zahl(vorher).Left(1));
  return 0;
}

bool SCPURINV::ausserhalbBereich(long puffer, long feld, long von, long bis) {
  const long satz = satzNrAusPuffer(puffer);
  if (!DDFeldDefiniert(satz, feld)) return false;
  // A range whose "to" value lies closer than the field is long is compared
  // over the gap only.
  long len = DDl(satz, feld);
  if (bis > von && bis - von < len) len = bis - von;
  const SCString w = ff::FitLeft(getS(puffer, feld), len);
  return w < ff::MidPadded(dd255satz, von, len) || w > ff::MidPadded(dd255satz, bis, len);
}

long SCPURINV::selektRech(long k, long wiederholen) {
  auto ausserhalb = [this](long puffer, long feld, long von, long bis) {
    return ausserhalbBereich(puffer, feld, von, bis);
  };
  if (ausserhalb(125, 10, 1268, 1283)) return k == 3 || k == 5 ? 2 : 0;
  if (ausserhalb(125, 12, 2606, 2613)) return k == 2 ? 2 : 0;
  if (ausserhalb(125, 13, pf125_13b, pf125_13c)) return k == 1 ? 2 : 0;
  if (ausserhalb(125, 14, 1088, 1102)) return k == 4 || k == 7 ? 2 : 0;
  if (ausserhalb(125, 56, 1116, 1130)) return k == 6 ? 2 : 0;
  if (ausserhalb(125, 7, 1144, 1146)) return 0;
  if (pgmNr != 755) return 1;
  const SCString kenn = getS(125, 1);
  if (kenn == "S") return 0;
  if (wiederholen == 0 && !ff::IsBlank(kenn)) return 0;
  if (ausserhalb(1100, 7, 2540, 2555)) return 0;
  if (ausserhalb(125, 57, 1050, 1055)) return 0;
  return 1;
}

void SCPURINV::summenLoeschen(long stufe) {
  for (auto& w : laufSummen[stufe])
    for (double& x : w) x = 0;
  if (stufe == 2) pfSetzen(3600, 60, "");
}

void SCPURINV::summeRechAddieren() {
  static const long felder[] = {27, 28, 37, 38, 22, 23};
  const double vz = gutschrift == 1 ? -1 : 1;
  for (long w = 0; w < 2; ++w)
    for (long k = 0; k < 6; ++k) laufSummen[1][w][k] += vz * getD(w == 0 ? 125 : 1125, felder[k]);
}

void SCPURINV::gesamtSummeAddieren() {
  for (long w = 0; w < 2; ++w)
    for (long k = 0; k < 7; ++k) laufSummen[2][w][k] += laufSummen[1][w][k];
}

long SCPURINV::laufFehler(long rc) {
  if (rc < 1) {
    pfSetzen(2481, 1, "2");
    pfSetzen(2482, 3, ff::FitRight(Zahl(-rc), 3));
  } else {
    pfSetzen(2481, 1, "1");
  }
  // The printed control list is not part of this build: the report stays
  // in the work record until the next run blanks it.
  laufErgebnis = rc;
  dateiSchliessen();
  DbsUnlockChk(125, 3, 0);
  return 0;
}

bool SCPURINV::rechZuruecksetzen() {
  // The target list stays loaded for the whole run.
  GridRtBase ziele = FIBU;
  const bool ok = initRech("ALL");
  FIBU = ziele;
  return ok;
}

long SCPURINV::rechnungsLauf(long& fibuZeile, long& keineUebergabe) {
  const bool uebergabe = pgmNr == 755;
  laufProbe = pfText(2400, 1) == "1" ? 1 : 0;
  pfSetzen(2000, 1, "");
  pfSetzen(2030, 1, "0");
  pfSetzen(2481, 4, "");
  long index = Ziffer(pfText(1227, 1));
  if (index < 1) index = 1;
  const long wiederholen = Ziffer(pfText(2401, 1));
  long parZeile = 0;
  if (uebergabe) {
    parZeile = holeFIBU(Ziffer(pfText(2452, 2)), 0);
    if (parZeile < 0) return -9;
    if (pruefeOKDatei() != 0) return -9;
    setToScs(255, 1146, wiederholen != 0 ? "60" : "40");
    ff::OverwriteAt(steuerSatzFIBU, 103, pruefeErsteDatei(parZeile).Left(1));
    for (long p : {111L, 206L, 208L}) ff::OverwriteAt(steuerSatzFIBU, p, " ");
  }
  if (!uebergabe || parZeile < 1) {
    ff::OverwriteAt(steuerSatzFIBU, 111, "A");
    ff::OverwriteAt(steuerSatzFIBU, 206, "G");
    ff::OverwriteAt(steuerSatzFIBU, 208, "S");
  } else if (long rc = schreibFIBUzeile("F?", parZeile, laufProbe, 0); rc != 0) {
    return laufFehler(rc);
  }
  const bool optA = ff::CharAt(steuerSatzFIBU, 111) == 'A';
  const bool optG = ff::CharAt(steuerSatzFIBU, 206) == 'G';
  const bool optS = ff::CharAt(steuerSatzFIBU, 208) == 'S';
  const bool proRechnung = ff::MidPadded(steuerSatzFIBU, 172, 2) == "C1";
  const bool wertSpalten = ff::MidPadded(steuerSatzFIBU, 174, 2) == "V+";
  pfSetzen(2037, 1, optA ? "0" : "1");
  pfSetzen(2038, 1, optG ? "1" : "0");
  laufBelege = 0;
  for (long s = 0; s < 3; ++s) summenLoeschen(s);
  ff::OverwriteAt(steuerSatzFIBU, 41, " ");
  intrastatGemeldet = 0;
  if (!rechZuruecksetzen()) return -9;

  // The selected headers by their internal number, in the order of the index.
  std::vector<SCString> auswahl;
  {
    SCString kopf = ff::BlankRecord(125);
    ff::PutField(kopf, 125, 10, getS(255, 1268));
    ff::PutField(kopf, 125, 12, getS(255, 2606));
    ff::PutField(kopf, 125, 13, getS(255, pf125_13b));
    ff::PutField(kopf, 125, 14, getS(255, 1088));
    ff::PutField(kopf, 125, 56, getS(255, 1116));
    long isn = 0;
    if (!DbsSelectChk(kopf, 125, 0, index, isn)) return -9;
    if (dbStatus != 0 && dbStatus != 10 && dbStatus != 32) return -9;
    while (dbStatus == 0 || dbStatus == 10) {
      b125 = kopf;
      if (!leseLief(getS(125, 10), b1100)) return -9;
      const long s = selektRech(index, wiederholen);
      if (s == 2) break;
      if (s == 1) auswahl.push_back(getS(125, 12));
      if (!DbsFetchNextChk(kopf, 125, 0, index, isn)) return -9;
    }
  }

  for (const SCString& intern : auswahl) {
    if (!rechZuruecksetzen()) return -9;
    b125 = ff::BlankRecord(125);
    setToScs(125, 12, intern);
    long isn = 0;
    if (!DbsSelectChk(b125, 125, 0, 1, isn)) return -9;
    if (dbStatus != 0) continue;
    if (uebergabe && !laufProbe) {
      // A header another user holds is passed over.
      if (!DbsLockSelectedChk(125, 2, 1, b125, isn, "", "F751018")) return -9;
      if (dbStatus != 0) continue;
      kopfSperre = isn;
    }
    isn125 = isn;
    rechGespeichert = 1;
    b1125 = b125;
    if (!leseLief(getS(125, 10), b1100)) return -9;
    gutschrift = DDFeldDefiniert(125, 85) && getS(125, 85) == "1" ? 1 : 0;
    const long gelesen = leseRech(2, laufProbe);
    if (gelesen < 0) return -9;
    if (gelesen > 0) continue;
    bM125 = b125;
    fibuZeile = parZeile;
    if (gutschrift == 1 && !optG) fibuZeile = 0;
    long schalter = 3;
    if (!optS && MuSt.row_count() > 1) schalter = 0, fibuZeile = 0;
    pfSetzen(2039, 1, Zahl(schalter));
    for (auto& w : laufSummen[0])
      for (double& x : w) x = 0;
    keineUebergabe = 0;
    if (testPos(2, keineUebergabe) < 0) return -9;
    keineUebergabe = testZuAb(keineUebergabe, -2);
    if (keineUebergabe < 0) return -9;
    if (testANZ(keineUebergabe) < 0) return -9;
    if (ff::CharAt(steuerSatzFIBU, 3) == '1' && verdichtRech(2) < 0) return -9;
    lwUmrechKopf();
    pfSetzen(2030, 1, getS(125, 18) != getS(1125, 18) ? "1" : "0");
    pfSetzen(2298, 1, keineUebergabe ? "1" : "0");
    summeRechAddieren();
    if (!uebergabe) {
      if (pgmNr == 753) {
        const long j = journalRechnung();
        if (j < 0) return -9;
        // A print error closes the printer and goes back to the selection.
        if (j == 0) return druckSchliessen(), DbsUnlockChk(125, 3, 0), 0;
      }
      ++laufBelege;
      gesamtSummeAddieren();
      summenLoeschen(1);
      continue;
    }

    // Transfer lines of the invoice.
    auto zeile = [&](const char* art) { return schreibFIBUzeile(art, fibuZeile, laufProbe, keineUebergabe); };
    ff::OverwriteAt(steuerSatzFIBU, 102, " ");
    ff::OverwriteAt(steuerSatzFIBU, 207, gutschrift == 1 ? "1" : " ");
    const long dateiWahl = Ziffer(ff::MidPadded(steuerSatzFIBU, 209, 2));
    if (!laufProbe && dateiWahl != 0 && ff::CharAt(steuerSatzFIBU, 103) != '1') {
      SCString n = dateiWahl < 10 ? "0" + Zahl(dateiWahl) : Zahl(dateiWahl);
      meldung("M7559" + n, ff::TrimBlanks(dateiName));
      dateiSchliessen();
      DbsUnlockChk(125, 3, 0);
      return 0;
    }
    if (keineUebergabe == 0) ff::OverwriteAt(steuerSatzFIBU, 209, "00");
    valutaDatum(getS(125, 14), 3, "MntBgEnd");
    if (long rc = zeile("VS"); rc != 0) return laufFehler(rc);
    if (laufProbe) ff::OverwriteAt(steuerSatzFIBU, 103, " ");
    GridRtBase& l = liste(2);
    long posZeilen = 0;
    auto posZeile = [&]() -> long {
      if (posZeilen++ == 0)
        for (const char* art : {"A1", "P1", "A2"})
          if (long rc = zeile(art); rc != 0) return rc;
      for (const char* art : {"BS", "B1", "KR"})
        if (long rc = zeile(art); rc != 0) return rc;
      return 0;
    };
    for (long e = 0; e < l.row_count(); ++e) {
      long bp = -1, re = -1;
      if (!getRows(e, 2, bp, re) || !getRePos("DRUCK", bp, re)) return -9;
      if (getD(128, 31) == 0 || getS(128, 1) == "V") continue;
      if (e == l.row_count() - 1) ff::OverwriteAt(steuerSatzFIBU, 102, "1");
      if (long rc = posZeile(); rc != 0) return laufFehler(rc);
      // Surcharge lines of the position that are not carried in its amount.
      const double posIntern = getD(128, 97);
      const SCString pos128 = b128, pos1128 = b1128;
      for (long d = 0; d < D129.row_count(); ++d) {
        if (long z = d; getD129(z, "", "") < 0) return -9;
        if (getD(129, 45) != posIntern || getS(129, 49) == "5" || getS(129, 1) == "V" || getD(129, 21) == 0 ||
            getD(129, 62) != 0)
          continue;
        posAusZuAb();
        if (long rc = posZeile(); rc != 0) return laufFehler(rc);
        b128 = pos128, b1128 = pos1128;
      }
    }
    // Closing surcharges of the invoice as positions.
    for (long d = 0; d < D129.row_count(); ++d) {
      if (long z = d; getD129(z, "", "") < 0) return -9;
      if (getD(129, 45) != 0 || getD(129, 21) == 0 || getS(129, 1) == "V") continue;
      posAusZuAb();
      if (long rc = posZeile(); rc != 0) return laufFehler(rc);
    }
    if (posZeilen > 0) {
      std::vector<const char*> arten = {"SR"};
      if (wertSpalten) arten.push_back("S1");
      arten.push_back("S#");
      arten.push_back("A9");
      if (!(fibuArt == 8 && schalter != 0)) arten.push_back("P#");
      arten.push_back("A#");
      for (const char* art : arten)
        if (long rc = zeile(art); rc != 0) return laufFehler(rc);
      for (long t = 1; t < MuSt.row_count(); ++t) {
        if (setUstVstBuf(t) == 0) continue;
        if (fibuArt == 8 && schalter == 0) continue;
        if (long rc = zeile("Sx"); rc != 0) return laufFehler(rc);
      }
      if (einSkontoBetrag != 0 && DDFeldDefiniert(125, 86) && getD(125, 86) != getD(125, 23))
        if (long rc = zeile("SB"); rc != 0) return laufFehler(rc);
      ++laufBelege;
    }
    if (keineUebergabe == 0) {
      if (!laufProbe && setZustandInFIBU(2, fibuZeile, optA ? 0 : 1) < 0) return -9;
      if (einIntrastat == 1 && intrastatGemeldet == 0 && !ff::IsBlank(getS(125, 16)) &&
          ff::CharAt(getS(125, 4), 10) != '1') {
        const long r = intrastat(2, laufProbe);
        if (r < 0) return -9;
        if (r > 0) intrastatGemeldet = 1;
      }
      if (!laufProbe) {
        const long t = testRech(2, 0);
        if (t < -1) return -9;
        if (t == 1) {
          const long st = schreibRech(0, 0, 1);
          if (st != 0 && st != 14) return -9;
        }
      }
    }
    gesamtSummeAddieren();
    summenLoeschen(1);
    if (proRechnung) dateiSchliessen();
  }
  if (!rechZuruecksetzen()) return -9;
  if (laufBelege == 0) meldung("F000047");
  // The journal's totals go into the work record; the printer is closed
  // before the selection mask opens again.
  if (pgmNr == 753) {
    druckSummen(2);
    druckSchliessen();
  }
  DbsUnlockChk(125, 3, 0);
  kopfSperre = 0;
  return 0;
}

void SCPURINV::laufEnde(long fibuZeile) {
  if (pgmNr == 754) dateiSchliessen();
  if (pgmNr != 755) return;
  if (ff::CharAt(steuerSatzFIBU, 211) == '1') {
    const long rc = schreibFIBUzeile("Z#", fibuZeile, laufProbe, 0);
    if (rc != 0) laufFehler(rc);
  }
  dateiSchliessen();
  schreibOKDatei();
}

long SCPURINV::intrastatBeimSpeichern() {
  if (ausINI_Long("PGM127", "INTRASTAT", 0) != 1) return 0;
  if (ff::IsBlank(getS(125, 16)) || ff::CharAt(getS(125, 4), 10) == '1') return 0;
  return intrastat(2, 0);
}

long SCPURINV::laufMaskeVorbereiten() {
  if (pgmNr == 754 || pgmNr == 755) {
    const char* liste = pgmNr == 754 ? "PGM126_1_FIBU" : "PGM127_1_FIBU";
    GuiScrollDeleteAllItems(ApplHandle(), liste);
    for (long z = 0; z < FIBU.row_count(); ++z) GuiScrollAddItem(ApplHandle(), liste, FIBU.row(z).get_data(0).c_str(), -1);
    const long r = holeFIBU(ff::WholeNumber(pfText(2452, 2)), 0);
    if (r < 0) return -9;
    fibuZeileAkt = r;
  }
  laufIndex = ff::WholeNumber(pfText(1227, 1));
  laufModus = ff::WholeNumber(pfText(2400, 1));
  auswahlKopie = ff::MidPadded(dd255satz, 1000, 300);
  return 0;
}

long SCPURINV::laufMaskeGeoeffnet() {
  if (pgmNr == 753) ff::OverwriteAt(steuerSatzFIBU, 111, "A");
  if (pgmNr != 754 && pgmNr != 755) return 0;
  const long r = holeFIBU(ff::WholeNumber(pfText(2452, 2)), 1);
  if (r < 0) return -9;
  fibuZeileAkt = r;
  // A transfer folder that cannot be written is marked on the mask.
  if (r > 0 && dateiOeffnen(pfText(2402, 50), "???") == 0) MimEntryFieldFlag(ApplHandle(), 1, 1, 308, 2);
  MimRefreshDialog(ApplHandle(), 1, 0, hilfeId.c_str());
  return 0;
}

long SCPURINV::selektLief() {
  if (ausserhalbBereich(100, 3, 1268, 1283)) return 2;
  const long bereiche[][3] = {{7, 2540, 2555},  {40, 2570, 2578}, {42, 1080, 1081}, {12, 2586, 2592},
                              {11, 2598, 2601}, {2, 1116, 1130},  {40, 1050, 1055}};
  for (const auto& b : bereiche)
    if (ausserhalbBereich(100, b[0], b[1], b[2])) return 0;
  return 1;
}

long SCPURINV::lieferantenLauf() {
  laufProbe = pfText(2400, 1) == "1" ? 1 : 0;
  pfSetzen(2000, 1, "");
  const long parZeile = holeFIBU(Ziffer(pfText(2452, 2)), 0);
  if (parZeile < 0) return -9;
  if (!laufProbe && GV_print.Get() == 0) {
    MilTogglePrintState(ApplHandle(), 1);
    if (GV_print.Get() == 0) {
      pfSetzen(2400, 1, "1");
      laufProbe = 1;
    }
  }
  laufBelege = 0;
  const bool markieren = DDFeldDefiniert(100, 116);
  b100 = ff::BlankRecord(100);
  setToScs(100, 3, getS(255, 1268));
  b1100 = b100;
  long isn = 0;
  if (!DbsSelectChk(b1100, 100, 0, 1, isn)) return -9;
  if (dbStatus != 0 && dbStatus != 10 && dbStatus != 32) return -9;
  ff::OverwriteAt(steuerSatzFIBU, 103, pruefeErsteDatei(parZeile).Left(1));
  while (dbStatus == 0 || dbStatus == 10) {
    b100 = b1100;
    const long s = selektLief();
    if (s == 2) break;
    if (s == 1) {
      b258 = SCString(b258.GetLength(), ' ');
      if (markieren) ff::OverwriteAt(steuerSatzFIBU, 110, getD(100, 116) != 0 ? "1" : "0");
      // The script chains further lines by putting another kind code into
      // the control record; a chain that never settles is cut off.
      SCString art = "D1";
      for (long n = 0; n < 100; ++n) {
        if (long rc = schreibFIBUzeile(art, parZeile, laufProbe, 0); rc != 0) return laufFehler(rc);
        if (laufProbe) ff::OverwriteAt(steuerSatzFIBU, 103, " ");
        const SCString naechste = ff::MidPadded(steuerSatzFIBU, 1, 2);
        if (naechste == art) break;
        art = naechste;
      }
      if (markieren && !laufProbe) {
        msg.sPar1 = getS(100, 3);
        SCString satz = b1100;
        if (!DbsLockSelectedChk(100, 2, 1, satz, isn, "Weiter", "F754002")) return -9;
        if (dbStatus == 0) {
          b1100 = satz;
          setToScs(1100, 116, GV_termin.Get());
          if (!DbsUpdateChk(b1100, 100, isn)) return -9;
          DbsUnlockChk(100, 1, isn);
        }
      }
      ++laufBelege;
    }
    if (!DbsFetchNextChk(b1100, 100, 0, 1, isn)) return -9;
    if (dbStatus != 0 && dbStatus != 17) return -9;
  }
  if (laufBelege == 0) meldung("F000047");
  DbsUnlockChk(125, 3, 0);
  return 0;
}
