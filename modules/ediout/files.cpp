// Transfer files of EDIOUT: the test that the transfer folder takes a new
// file, the exclusive open of a transfer file (numbered while earlier files
// wait to be collected), the line writer and the empty-file test. Every
// failed file step is shown through the file messages "F755002".."F755012"
// with the step ("Open", "Write", "Close") in parameter 3.
#include <string>

#include "ediout.h"
#include "frame/fields.h"
#include "modutil/messages.h"
#include "runlib/mil.h"
#include "runlib/osi.h"

using namespace frame::fields;

long SCEDIOUT::dateiOeffnen(const SCString& ordnerIn, const SCString& name, const SCString& modus,
                            unsigned long& code) {
  SCString ordner = TrimBlanks(ordnerIn);
  if (!ordner.IsEmpty() && CharAt(ordner, ordner.GetLength()) != '\\') ordner = ordner + "\\";
  const bool test = name == "???";
  const SCString voll = TrimBlanks(ordner + (test ? SCString("TestFB.fil") : name));
  Interaktion.sPar3 = "Open";
  long handle = 0;
  code = static_cast<unsigned long>(OsiOpen(voll.c_str(), voll.GetLength(), 2, modus == "Lock" ? 0 : 3, handle));
  if (test && code == 0) {
    Interaktion.sPar3 = "Write";
    code = static_cast<unsigned long>(OsiWrite(handle, voll.c_str(), voll.GetLength()));
    if (code == 0) {
      Interaktion.sPar3 = "Close";
      code = static_cast<unsigned long>(OsiClose(handle));
      if (code == 0) code = static_cast<unsigned long>(OsiDeleteFile(voll.c_str()));
    } else {
      // the test file is not left open behind a failed write
      OsiClose(handle);
    }
  }
  modutil::meldeDateiFehler(Interaktion, code, voll);
  if (code != 0) handle = 0;
  return handle;
}

namespace {

// "LFSCH.DAT" with number 3 is "LFSCH3.DAT"; a name without "." or one
// beginning with "." takes the number at its end.
SCString NummerEinfuegen(const SCString& name, long nummer) {
  const SCString n = TrimBlanks(name);
  const SCString z(std::to_string(nummer).c_str());
  const long punkt = n.Find('.');
  if (punkt <= 0) return n + z;
  return n.Left(punkt) + z + n.Mid(punkt);
}

}  // namespace

long SCEDIOUT::transferDateiOeffnen(const SCString& ordner, const SCString& name, long& zaehler) {
  const long a = static_cast<long>(appl);
  const bool nummern = IniZahl("FileName") != 0 || TrimBlanks(Ini("FileProRE")) == "Y";
  SCString ordnerVoll = TrimBlanks(ordner);
  if (!ordnerVoll.IsEmpty() && CharAt(ordnerVoll, ordnerVoll.GetLength()) != '\\') ordnerVoll = ordnerVoll + "\\";
  for (;;) {
    SCString datei = name;
    if (nummern) datei = NummerEinfuegen(name, ++zaehler);
    unsigned long code = 0;
    long handle = dateiOeffnen(ordner, datei, "Lock", code);
    const SCString voll = TrimBlanks(ordnerVoll + datei);
    if (handle != 0) {
      long long groesse = 0;
      if (nummern && dateiIstLeer(voll, groesse) != "1") {
        // the numbered file still waits to be collected
        letzterDateiStatus = static_cast<unsigned long>(OsiClose(handle));
        continue;
      }
      return handle;
    }
    if (code == 183) {
      if (MilAllowUserBreak(a) == 1) {
        Interaktion.sPar3 = "Open";
        modutil::meldeDateiFehler(Interaktion, 183, voll);
        return -1;
      }
      if (nummern) continue;
    }
    return -1;
  }
}

long SCEDIOUT::zeileSchreiben(long handle, const SCString& zeileIn, const SCString& name) {
  SCString zeile = zeileIn;
  if (zeile.Find('\r') < 0) zeile += '\r';
  if (zeile.Find('\n') < 0) zeile += '\n';
  Interaktion.sPar3 = "Write";
  const unsigned long code = static_cast<unsigned long>(OsiWrite(handle, zeile.c_str(), zeile.GetLength()));
  modutil::meldeDateiFehler(Interaktion, code, name);
  return code != 0 ? -2 : 0;
}

SCString SCEDIOUT::dateiIstLeer(const SCString& name, long long& groesse) {
  groesse = 0;
  if (OsiGetFileInfo64(name.c_str(), groesse) != 0 || groesse == 0) return "1";
  return " ";
}
