// The transfer files of the financial-accounting transfer: the target's
// transfer script makes each line in the line buffer and names the file (by
// number) in the control record; this writer runs the script, opens and
// closes the target's files in the transfer folder (names through the
// runtime's path mapping, so "\" separators work everywhere), writes the
// line, keeps the running number of the CSV files in the settings record,
// tests the folder, and hands a finished transfer over with "ok.txt".
//
// The script reaches the control record as data.TextD[0] and the line
// buffer as data.TextD[1]; what it leaves there comes back into the program
// (cut or blank-padded to 300 and 3000 characters).
#include <string>

#include "frame/fields.h"
#include "modutil/modutil.h"
#include "purinv.h"
#include "runlib/dbs.h"
#include "runlib/osi.h"
#include "runlib/sil.h"

namespace ff = frame::fields;

namespace {

SCString Zahl(long n) { return SCString(std::to_string(n)); }

// Folder text with blanks trimmed and a closing "\" when not empty.
SCString mitTrenner(const SCString& ordner) {
  SCString f = ff::TrimBlanks(ordner);
  if (!f.IsEmpty() && f[f.GetLength() - 1] != '\\' && f[f.GetLength() - 1] != '/') f += "\\";
  return f;
}

// The number in a text of digits and blanks; -1 when another character stands in it.
long ziffern(const SCString& s) {
  long v = 0;
  for (long i = 0; i < s.GetLength(); ++i) {
    char c = s[i];
    if (c == ' ') continue;
    if (!ff::IsDigit(c)) return -1;
    v = v * 10 + (c - '0');
  }
  return v;
}

}  // namespace

long SCPURINV::schreibFIBUzeile(const SCString& art, long zeile, long probe, long ueberspringen) {
  if (pgmNr == 755 && zeile == 0) return 0;
  hookInstanz.SetApplHandle(ApplHandle());
  ff::OverwriteAt(steuerSatzFIBU, 1, ff::FitLeft(art, 2));
  hookDaten.TextD[0] = steuerSatzFIBU;
  hookDaten.TextD[1] = zeilenPuffer;
  long r = runSkript("");
  steuerSatzFIBU = ff::FitLeft(hookDaten.TextD[0], 300);
  // The line keeps NUL characters the script put in: pad by hand.
  {
    std::string z = hookDaten.TextD[1].str();
    z.resize(3000, ' ');
    zeilenPuffer = SCString(z);
  }
  if (r != 0) return 1;
  if (probe != 0 || ueberspringen != 0) return 0;
  const char c4 = ff::CharAt(steuerSatzFIBU, 4);
  const long n = ff::IsDigit(c4) ? c4 - '0' : 0;
  if (n <= 0) return 0;

  bool zusatz = false;
  if (fibuArt == 3 && modutil::DDFeldDefiniert(106, 105) && ff::CharAt(fibuPar, 83) == '1') {
    SCString x = getS(106, 105, "T");
    if (x != dateiZusatz) {
      dateiZusatz = x;
      dateiNr = -1;
      zusatz = true;
    }
  }
  if (n != dateiNr) {
    dateiNr = dateiSchliessen();
    const GridRt& z = FIBU.row(zeile);
    if (z.column_size(2) < n) {
      meldung("F755010", scriptDatei, SCString(1, c4));
      return -3;
    }
    SCString name = z.get_data(2, n - 1);
    if (zusatz) name = ff::TrimBlanks(name) + dateiZusatz;
    if (fibuArt == 1) {
      SCString nr = laufendeNr(16);
      // A number that cannot be read or stored would give every run the
      // same name: the run stops here instead.
      if (nr == "***") {
        meldung("F755013", ff::MidPadded(fibuPar, 1, 8), Zahl(dbStatus));
        return -1;
      }
      name = "Invoice" + nr + ".CSV";
    }
    dateiHandle = dateiOeffnen(pfText(2402, 50), name);
    if (dateiHandle == 0) return -1;
    dateiName = name;
    dateiNr = n;
  }

  long laenge = ziffern(ff::MidPadded(steuerSatzFIBU, 5, 4));
  const std::string& puffer = zeilenPuffer.str();
  if (ff::TrimBlanks(ff::MidPadded(steuerSatzFIBU, 5, 4)) == "-1") {
    size_t nul = puffer.find('\0');
    laenge = nul != std::string::npos ? static_cast<long>(nul)
                                       : ff::TrimBlanksRight(zeilenPuffer).GetLength();
  } else {
    if (laenge < 0) laenge = 0;
    size_t lf = puffer.find('\n');
    if (lf != std::string::npos && static_cast<long>(lf) + 1 > laenge) laenge = static_cast<long>(lf) + 1;
    size_t cr = puffer.find('\r');
    if (cr != std::string::npos && static_cast<long>(cr) + 1 > laenge) laenge = static_cast<long>(cr) + 1;
  }
  if (laenge > zeilenPuffer.GetLength()) laenge = zeilenPuffer.GetLength();
  if (ff::CharAt(steuerSatzFIBU, 228) == 'I') zeilenPuffer.AscToIso();
  long st = laenge > 0 ? OsiWrite(dateiHandle, zeilenPuffer.str().data(), laenge) : 0;
  if (st == 0) {
    if (n == 1) ff::OverwriteAt(steuerSatzFIBU, 103, " ");
    return 0;
  }
  SCString schl = "F755006";
  if (st == 61 || st == 192)
    schl = "F755003";
  else if (st == 70)
    schl = "F755005";
  else if (st == 191)
    schl = "F755007";
  meldung(schl, dateiName, schl == "F755006" ? Zahl(st) : SCString(), "Write");
  return -2;
}

long SCPURINV::dateiOeffnen(const SCString& ordner, const SCString& name) {
  pfSetzen(2240, 20, name);
  const bool test = name == "???";
  const SCString pfad = ff::TrimBlanks(mitTrenner(ordner) + (test ? SCString("TestFB.fil") : name));
  SCString schritt = "Open";
  long handle = 0;
  long st = OsiOpen(pfad.str().c_str(), pfad.GetLength(), 2, handle);
  if (test && st == 0) {
    schritt = "Write";
    st = OsiWrite(handle, pfad.str().data(), pfad.GetLength());
    // The test file never stays open or behind, whatever step failed.
    long zu = OsiClose(handle);
    if (st == 0) {
      schritt = "Close";
      st = zu;
    }
    OsiDeleteFile(pfad.str().c_str());
  }
  if (st == 0) return handle;
  SCString schl = "F755006";
  if (st == 53 || st == 185 || st == 187)
    schl = "F755002";
  else if (st == 61 || st == 192)
    schl = "F755003";
  else if (st == 67 || st == 186)
    schl = "F755004";
  else if (st == 70 || st == 164 || st == 191)
    schl = "F755005";
  meldung(schl, pfad, schl == "F755006" ? Zahl(st) : SCString(), schritt);
  return 0;
}

long SCPURINV::dateiSchliessen() {
  if (dateiHandle != 0) dateiHandle = OsiClose(dateiHandle);
  return dateiHandle;
}

void SCPURINV::resetSteuerSatz() {
  ff::OverwriteAt(steuerSatzFIBU, 20, SCString(6, ' '));
  ff::OverwriteAt(steuerSatzFIBU, 209, "00 ");
}

SCString SCPURINV::pruefeErsteDatei(long zeile) {
  const GridRt& z = FIBU.row(zeile);
  SCString name = ff::TrimBlanks(z.get_data(2, 0));
  if (name.IsEmpty()) return " ";
  SCString pfad = mitTrenner(pfText(2402, 50)) + name;
  long long groesse = 0;
  if (OsiGetFileInfo64(pfad.str().c_str(), groesse) == 0 && groesse != 0) return " ";
  return "1";
}

SCString SCPURINV::laufendeNr(long pos) {
  SCString satz = ff::FitLeft(ff::MidPadded(fibuPar, 1, 8), 128);
  ULONG isnPar = 0;
  dbStatus = static_cast<long>(DbsSelect(ApplHandle(), 1, 1, 1, satz, isnPar));
  if (dbStatus != 0) return "***";
  satz = ff::PadAtLeast(satz, 128);
  long v = ziffern(ff::MidPadded(satz, pos, 8));
  if (v < 0) {
    DbsUnlock(ApplHandle(), 1, 1, isnPar);
    return "***";
  }
  v += 1;
  if (v > 99999999) v = 1;
  SCString text = ff::FitRight("0000000" + Zahl(v), 8);
  ff::OverwriteAt(satz, pos, text);
  dbStatus = static_cast<long>(DbsUpdate(ApplHandle(), 1, satz, isnPar));
  DbsUnlock(ApplHandle(), 1, 1, isnPar);
  if (dbStatus != 0) return "***";
  fibuPar = satz;
  return text;
}

long SCPURINV::pruefeOKDatei() {
  if (fibuArt != 8 || ausINI_Long("PGM127-SAP", "OKDATEI", 0) == 0) return 0;
  SCString pfad = mitTrenner(pfText(2402, 50)) + "ok.txt";
  long long groesse = 0;
  if (OsiGetFileInfo64(pfad.str().c_str(), groesse) != 0) return 0;
  const SCString betreff = "PGM127: FIBU-Uebergabe gescheitert.";
  const SCString text = "OK-Datei ist noch vorhanden. Bitte pruefen.";
  SCString adresse = ff::TrimBlanks(ausINI_String("PGM127-SAP", "EMAIL", ""));
  if (!adresse.IsEmpty()) {
    SCString aufruf = "SendMail(" + adresse + ",," + betreff + "," + text + " )";
    SilResolveString(aufruf, nullptr, ApplHandle(), 1);
  }
  // The user learns of the refusal too, mail address or not.
  meldung("F755014", pfad);
  okDateiErlaubt = 0;
  return 1;
}

long SCPURINV::schreibOKDatei() {
  if (fibuArt != 8 || ausINI_Long("PGM127-SAP", "OKDATEI", 0) == 0 || okDateiErlaubt != 1) return 0;
  SCString pfad = mitTrenner(pfText(2402, 50)) + ff::TrimBlanks(pfText(2300, 50));
  if (!OsiFileExists(pfad.str().c_str())) return 0;
  long h = dateiOeffnen(pfText(2402, 50), "ok.txt");
  if (h == 0) return 0;
  OsiClose(h);
  return 1;
}
