// Command 110, the end of the program: programs 745, 753 and 755 end at
// once; in programs 751 and 752 an invoice with changes not yet saved asks
// the clerk first when the setting AbboFragen of section PURINV is on.
#include "purinv.h"

long SCPURINV::rechHatAenderungen() {
  // The check walks every position through the position buffers: the
  // position the detail shows is kept aside, the dialog may go on.
  const bool posGeaendert = GV_mostpp.Get() == 3 && b128 != b128Start;
  const SCString p128 = b128, m128 = bM128, p129 = b129, m129 = bM129;
  long geaendert = testRech(2, 0);
  b128 = p128, bM128 = m128, b129 = p129, bM129 = m129;
  if (geaendert < -1) return -9;
  if (geaendert < 1 && rechGespeichert && (b125 != b125Gelesen || posGeaendert)) geaendert = 1;
  if (rechGespeichert) {
    SCString k;
    if (getTIDstd(-2, TXR_K, k) >= 0 && testTextKey(getS(125, 55), textRech) > 0) geaendert = 1;
  }
  return geaendert;
}

long SCPURINV::befehlEnde() {
  if (pgmNr != 751 && pgmNr != 752) return -9;
  const long geaendert = rechHatAenderungen();
  if (geaendert < -1) return -9;
  if (einAbboFragen && geaendert > 0 && MsgFrage("Q751001") != 1) {
    BEEP();
    wiederholen();
    return 0;
  }
  return -9;
}
