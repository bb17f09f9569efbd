// Transfer targets of the financial-accounting transfer (programs 755,
// invoices, and 754, supplier records): the parameter records of record
// type 1 read into the target list FIBU, the run lock on the program's base
// record and on its lock record, the choice of one target with its transfer
// kind and its texts in the work record, the start values of the transfer
// selection and the PG157 values of the control record.
#include <string>

#include "frame/fields.h"
#include "purinv.h"
#include "runlib/dbs.h"
#include "runlib/dd.h"
#include "runlib/fmt.h"
#include "runlib/mim.h"
#include "runlib/svc.h"

namespace ff = frame::fields;

namespace {

// Characters pos..pos+len-1 (1-based) of a record, blank-padded.
SCString teil(const SCString& s, long pos, long len) { return ff::MidPadded(s, pos, len); }

SCString Zahl(long n) { return SCString(std::to_string(n)); }

bool istVerweis(const SCString& satz) { return ff::CharAt(satz, 9) == '[' && ff::CharAt(satz, 18) == ']'; }

// Character 254 over n characters: the highest value of a text field.
SCString hoechstwert(long n) { return n > 0 ? SCString(static_cast<size_t>(n), static_cast<char>(254)) : SCString(); }

}  // namespace

void SCPURINV::meldung(const SCString& key, const SCString& p1, const SCString& p2, const SCString& p3) {
  msg.sPar1 = p1;
  msg.sPar2 = p2;
  msg.sPar3 = p3;
  msg.sPar4 = "";
  MsgZeigen(key);
}

SCString SCPURINV::pfText(long nr, long len) const { return ff::MidPadded(dd255satz, nr, len); }

void SCPURINV::pfSetzen(long nr, long len, const SCString& text) {
  ff::OverwriteAt(dd255satz, nr, ff::FitLeft(text, len));
}

// Reads parameter record `schl` of record type 1 into `puffer`: 1 found,
// 0 missing (F000007 with the key when zeigen is 1), -1 hard failure (the
// system error is shown).
long SCPURINV::leseParSatz(SCString& puffer, const SCString& schl, long& isn, long zeigen) {
  puffer = ff::FitLeft(schl, 128);
  if (zeigen) msg.sPar1 = schl;
  if (!DbsSelectChk(puffer, 1, 0, 1, isn, zeigen, "F000007")) {
    msg.sPar1 = "";
    return -1;
  }
  if (dbStatus != 0) return 0;
  msg.sPar1 = "";
  puffer = ff::PadAtLeast(puffer, 128);
  return 1;
}

long SCPURINV::leseFIBUpar(const SCString& pgm) {
  const SCString basis = "P" + pgm + "-00 ";
  const SCString prefix = "P" + pgm + "-";
  SCString letzteBasis;  // characters 1-7 of the last base record taken
  SCString endung;       // file extension of target "P755-02"
  SCString detail;
  long isn = 0;
  if (!FIBU.delete_all_rows()) {
    Spur("leseFIBUpar:", "delete_all_rows");
    return -9;
  }
  SCString satz;
  if (leseParSatz(satz, basis, isn, 1) != 1) return -3;
  if (!DbsTestLockOnISNChk(1, isn, 1, "F000162")) return -1;
  if (dbStatus != 0) return -2;
  if (!DbsLockSelectedChk(1, 2, 1, satz, isn, "Abbruch", "F000162")) return -2;

  const SCString sperrSchl = pgm == "754" ? SCString("PlckKuLi") : SCString("PlckFIBU");
  SCString sperre;
  long isnSperre = 0;
  if (leseParSatz(sperre, sperrSchl, isnSperre, 1) != 1) return -3;
  if (!DbsTestLockOnISNChk(1, isnSperre, 1, "F755009")) return -3;
  if (dbStatus != 0) return -2;
  if (!DbsLockSelectedChk(1, 2, 1, sperre, isnSperre, "Abbruch", "F755009")) return -2;

  if (leseParSatz(satz, basis, isn, 1) != 1) return -3;

  // One record into the list: a base record appends a target, a
  // continuation record gives the last target its settings. false on an
  // array failure (detail set).
  auto verarbeiten = [&](const SCString& s) -> bool {
    const SCString schl = teil(s, 1, 8);
    if (ff::CharAt(s, 8) == ' ') {
      char c = ff::CharAt(s, 59);
      long n = c == ' ' ? 0 : (ff::IsDigit(c) ? c - '0' : 9);
      if (n > 3) {
        meldung("F000007", schl);
        return true;
      }
      long r = FIBU.insert_row(-1);
      if (r < 0) return detail = "insert_row", false;
      GridRt& z = FIBU.row(r);
      if (!z.set_data(0, teil(s, 9, 40))) return detail = "set_data0", false;
      if (!z.set_data(1, teil(s, 49, 10))) return detail = "set_data1", false;
      if (!z.set_data(2, 0, "")) return detail = "set_data2,0", false;
      for (long i = 1; i <= n; ++i) {
        if (i > 1 && !z.add_column_element(2)) return detail = "add_column_element2", false;
        if (!z.set_data(2, i - 1, teil(s, 20 * i + 40, 20))) return detail = "set_data2," + Zahl(i - 1), false;
      }
      if (!z.set_data(3, "")) return detail = "set_data3", false;
      letzteBasis = teil(s, 1, 7);
      if (letzteBasis == "P755-02") {
        SCString name = z.get_data(2, 0);
        long punkt = name.Find('.');
        endung = punkt >= 0 ? ff::MidPadded(name, punkt + 2, 3) : SCString();
      }
      return true;
    }
    if (!letzteBasis.IsEmpty() && teil(s, 1, 7) == letzteBasis && FIBU.row_count() > 0) {
      if (!FIBU.row(FIBU.row_count() - 1).set_data(3, s)) return detail = "set_data3", false;
      return true;
    }
    meldung("F000007", schl);
    return true;
  };

  bool ok = true;
  if (pgm == "755") ok = verarbeiten(satz);
  while (ok) {
    if (!DbsFetchNextChk(satz, 1, 0, 1, isn)) {
      detail = "DbsFetchNext";
      ok = false;
      break;
    }
    if (dbStatus == static_cast<long>(dbs::kEndOfIndex)) break;
    satz = ff::PadAtLeast(satz, 128);
    if (pgm == "754" && teil(satz, 1, 7) == "P754-00") continue;
    if (teil(satz, 1, 5) != prefix) break;
    ok = verarbeiten(satz);
  }
  // References: a settings record "[key]" stands for the record of that key.
  for (long r = 0; ok && r < FIBU.row_count(); ++r) {
    SCString ref = FIBU.row(r).get_data(3);
    if (!istVerweis(ref)) continue;
    SCString ziel;
    long isnZiel = 0;
    long g = leseParSatz(ziel, teil(ref, 10, 8), isnZiel, 1);
    if (g < 0) return -1;
    if (g == 1 && !FIBU.row(r).set_data(3, ziel)) {
      detail = "set_data3";
      ok = false;
    }
  }
  // Checks: a "P755-02" target whose format disagrees with its file
  // extension and a reference that led nowhere take the row out; removing a
  // row leaves the next one at the same index, which is checked next.
  for (long r = 0; ok && r < FIBU.row_count();) {
    GridRt& z = FIBU.row(r);
    SCString par = z.get_data(3);
    bool weg = false;
    if (par.Left(7) == "P755-02") {
      SCString f = teil(par, 75, 3);
      bool e2 = endung == "DF2";
      if ((endung.Left(2) == "DF" && f == "DF2" && !e2) || (f != "DF2" && e2)) {
        meldung("F000007", "P755-02a");
        weg = true;
      }
    }
    if (!weg && istVerweis(par)) weg = true;
    if (weg) {
      if (!FIBU.delete_row(r)) {
        detail = "delete_row";
        ok = false;
      }
      continue;
    }
    SCString name = z.get_data(2, 0);
    if (name.Left(6) == "fffER." && !par.IsEmpty()) {
      if (!z.set_data(2, 0, teil(par, 9, 3) + name.Mid(3))) {
        detail = "set_data2,0:UPDfff";
        ok = false;
      }
    }
    ++r;
  }
  if (!ok) {
    Spur("leseFIBUpar:", detail);
    return -9;
  }
  return FIBU.row_count() - 1;
}

long SCPURINV::holeFIBU(long n, long dialog) {
  const bool modul51 = SvcIsInstalled(ApplHandle(), 51) != 0;
  if (pgmNr == 754 && !modul51) {
    meldung("F935007");
    return -1;
  }
  if (n != 0 && !modul51) {
    pfSetzen(2452, 2, "00");
    meldung("F755001");
    n = 0;
  }
  if (FIBU.row_count() == 0) {
    meldung("F754001", "P" + Zahl(pgmNr) + "-nn");
    return -2;
  }
  if (n > FIBU.row_count() - 1) n = FIBU.row_count() - 1;
  if (n < 0) n = 0;
  const GridRt& z = FIBU.row(n);
  if (z.get_data(0).IsEmpty()) {
    Spur("holeFIBU-", "get_data0");
    return -9;
  }
  pfSetzen(2200, 40, z.get_data(0));
  pfSetzen(2454, 20, z.get_data(1));
  pfSetzen(2300, 100, "");
  SCString namen;
  const long anzahl = z.column_size(2);
  for (long i = 0; i < anzahl; ++i) {
    namen = ff::TrimBlanks(namen + z.get_data(2, i));
    if (i + 1 < anzahl) namen += "\n";
  }
  ff::OverwriteAt(dd255satz, 2300, namen);
  fibuPar = z.get_data(3).IsEmpty() ? SCString(128, ' ') : ff::PadAtLeast(z.get_data(3), 128);
  fibuArt = -1;
  pfSetzen(2260, 8, "");
  const SCString art = teil(fibuPar, 1, 8);
  if (art == "P465-4  ") {
    fibuArt = 3;
  } else if (art == "P755-10a") {
    fibuArt = 10;
    pfSetzen(2261, 4, teil(fibuPar, 9, 4));
    pfSetzen(2266, 2, teil(fibuPar, 13, 2));
  } else if (art == "P755-07a") {
    if (ff::TrimBlanks(ausINI_String("PGM127-DIA", "F8", "N")) == "Y") {
      fibuArt = 7;
      pfSetzen(2261, 4, teil(fibuPar, 20, 4));
      pfSetzen(2266, 2, teil(fibuPar, 24, 2));
    }
  } else if (art == "P465-11 ") {
    if (teil(fibuPar, 9, 7) == "CSV1.85") fibuArt = 1;
  } else if (art == "P755-08a") {
    fibuArt = 8;
  }
  if (pgmNr == 755) {
    for (long feld : {319L, 320L}) {
      if (fibuArt != 7 && fibuArt != 10) {
        if (dialog == 1)
          MimEntryFieldFlag(ApplHandle(), 1, 1, feld, 1);
        else
          MimPrepareEntryFieldFlag(ApplHandle(), 1, feld, 1);
      } else if (dialog == 1) {
        MimEntryFieldFlag(ApplHandle(), 1, 2, feld, 1);
      }
    }
  }
  // The run's transfer script: the target's script in the script folder.
  long trenner = scriptDatei.ReverseFind('\\');
  SCString ordner = trenner >= 0 ? scriptDatei.Left(trenner + 1) : SCString();
  scriptDatei = ordner + ff::TrimBlanks(z.get_data(1)) + ".KYR";
  return n;
}

void SCPURINV::initFIBUauswahl() {
  auto hoch = [](long satz, long feld) { return hoechstwert(DDl(satz, feld, 1)); };
  pfSetzen(1228, 70, "");
  pfSetzen(pf125_13b, 80, "");
  pfSetzen(2500, 200, "");
  for (long nr : {1102L, 1130L}) setToScs(255, nr, GV_termin.Get());
  for (long nr : {1110L, 1138L}) pfSetzen(nr, 6, "20" + GV_woche.Get());
  setToScs(255, 1144, "00");
  setToScs(255, 1146, "99");
  pfSetzen(1227, 1, "3");
  pfSetzen(pf125_13c, DDl(125, 13, 1), hoch(125, 13));
  setToScs(255, 1283, hoch(125, 10));
  pfSetzen(1298, 1, "2");
  pfSetzen(1299, 1, "1");
  pfSetzen(2400, 1, "1");
  pfSetzen(2401, 1, "0");
  pfSetzen(2452, 2, "00");
  pfSetzen(2464, 1, "0");
  setToScs(255, 2555, hoch(100, 7));
  // The "to" values of the statistics field and the postal code end where
  // the next "from" value begins.
  pfSetzen(2578, 8, hoch(100, 40));
  pfSetzen(2592, 6, hoch(100, 12));
  setToScs(255, 2601, hoch(100, 11));
  pfSetzen(2604, 2, "11");
  setToScs(255, 2613, FmtQueryUHigh(DDf(125, 12, 1)));
  setToScs(255, 2623, hoch(106, 105));
  ff::OverwriteAt(steuerSatzFIBU, 3, "0");
  leseParameterPG157();
}

void SCPURINV::leseParameterPG157() {
  parSatzPG157 = ff::FitLeft(ff::FitLeft("PG157", 8), 128);
  long isn157 = 0;
  if (!DbsSelectChk(parSatzPG157, 1, 0, 1, isn157, 0, "")) return;
  if (dbStatus != 0) parSatzPG157 = SCString(128, ' ');
  parSatzPG157 = ff::PadAtLeast(parSatzPG157, 128);
  ff::OverwriteAt(steuerSatzFIBU, 26, teil(parSatzPG157, 12, 15));
}
