// Account checks before an invoice goes into the financial transfer: every
// position, surcharge or discount line and down payment gets its G/L and
// input-tax account completed from the part data, the INI settings and the
// account determination; what is still missing becomes "???" and raises the
// error level of the invoice (1 input-tax account, 2 account, 3 both).
#include <algorithm>

#include "frame/fields.h"
#include "purinv.h"
#include "runlib/ini.h"

namespace ff = frame::fields;

namespace {

// A field holding the tax key itself, or nothing, has no input-tax account.
bool ohneVstKonto(const SCString& konto, const SCString& schl) {
  return ff::IsBlank(konto) || ff::TrimBlanks(konto) == ff::TrimBlanks(schl);
}

}  // namespace

// Input-tax account and text of the record's tax key from [EKA_VSt]
// MWSt_<key>: true when either field now differs from the local-currency copy.
bool SCPURINV::vstAusSchluessel(long satz, long fSchl, long fKonto, long fText) {
  SCString wert;
  const SCString key = "MWSt_" + getS(satz, fSchl);
  if (IniQueryValue("EKA_VSt", key.str().c_str(), wert) == 0) {
    SCString liste = "(" + wert + ")";
    long pos = 0;
    SCString konto = liste.XprArgument(pos);
    if (!ff::IsBlank(konto)) {
      liste.XprArgument(pos);
      liste.XprArgument(pos);
      SCString text = liste.XprArgument(pos);
      setToScs(satz, fKonto, ff::TrimBlanks(konto));
      setToScs(satz, fText, ff::TrimBlanks(text));
    }
  }
  return getS(satz, fKonto) != getS(1000 + satz, fKonto) || getS(satz, fText) != getS(1000 + satz, fText);
}

long SCPURINV::testPos(long listeNr, long& stufe) {
  const char* proz = "testPos:";
  const long kontoAusTS = ausINI_Long("PGM127-SAP", "KontoausTS", 0);
  GridRtBase& l = liste(listeNr);
  for (long zeile = 0; zeile < l.row_count(); ++zeile) {
    long bp = -1, re = -1;
    if (!getRows(zeile, listeNr, bp, re) || !getRePos("akt128+LW", bp, re)) return -9;
    long e = 0;
    SCString flags = ff::PadAtLeast(RE.row(re).get_data(5), 4);
    bool geaendert = vstAusSchluessel(128, 76, 88, 89);
    if (ohneVstKonto(getS(128, 88), getS(128, 76))) {
      setToScs(128, 88, "???");
      e += 1;
    } else if (getS(125, 75) == leer(125, 75)) {
      setToFeld(125, 75, 128, 88);
    }
    const long konto128 = pgmNr > 751 ? ausINI_Long("PURINV", "Konto128", 0) : 0;
    b104 = BP.row(bp).get_data(4);
    if (konto128 == 0 && !ff::IsBlank(getS(104, 17)) && (getD(128, 92) == 0 || ff::IsBlank(getS(128, 82)))) {
      setToFeld(128, 82, 104, 17);
      setToScs(128, 92, "0");
    }
    ff::OverwriteAt(flags, 4, " ");
    long c = konto128 != 0 ? -128 : 0;
    SCString ergebnis;
    if (!KontoErmitteln(getS(128, 3), getS(128, 87), getS(128, 82), getS(128, 88), ergebnis, c)) return -9;
    if (c >= 0) setToScs(128, 82, ergebnis);
    if (c > 0) {
      if (getD(128, 92) != 0) c = 5;
      ff::OverwriteAt(flags, 4, SCString(1, static_cast<char>('0' + std::min(c, 9L))));
    }
    geaendert = geaendert || getS(128, 82) != getS(1128, 82);
    if (ff::IsBlank(getS(128, 82))) {
      setToScs(128, 82, "???");
      e += 2;
    }
    stufe = std::max(stufe, e);
    if (konto128 != 0 && kontoAusTS != 0) kostenAus104();
    const SCString ersteZuAb = RE.row(re).get_data(6);
    e = testZuAb(e, ersteZuAb.IsEmpty() ? -1 : ff::WholeNumber(ersteZuAb));
    if (e < 0) return -9;
    stufe = std::max(stufe, e);
    if (e != 0 || geaendert) {
      if (!RE.row(re).set_data(1, 0, b128)) return Spur(proz, "RE,set_data1,0"), -9;
      if (!RE.row(re).set_data(5, flags)) return Spur(proz, "RE,set_data5"), -9;
    }
  }
  return stufe;
}

long SCPURINV::testZuAb(long stufe, long start) {
  const char* proz = "testZuAb:";
  if (start == -1) return stufe;
  const bool posModus = start >= 0;
  for (long d = posModus ? start : 0; d < D129.row_count(); ++d) {
    if (getD129(d, "", "") < 0) return -9;
    if (posModus) {
      if (getD(129, 45) != getD(128, 97) || getD(129, 62) != 0) continue;
    } else if (getD(129, 45) != 0) {
      continue;
    }
    if (getD(129, 21) == 0 || getD(129, 62) != 0) continue;
    long e = 0;
    bool geaendert = false;
    SCString flags = ff::PadAtLeast(D129.row(d).get_data(3), 4);
    if (posModus) {
      if (ff::IsBlank(getS(129, 29))) setToScs(129, 29, ff::TrimBlanks(holeZuAbPKontierung("KoKenn", getS(129, 8))));
      if (ff::IsBlank(getS(129, 29))) setToFeld(129, 29, 128, 82);
      if (ohneVstKonto(getS(129, 41), getS(129, 30))) setToFeld(129, 41, 128, 88);
    } else if (getL(129, 78) == 4) {
      setzeKontoZuAb();
      geaendert = true;
    }
    geaendert = vstAusSchluessel(129, 30, 41, 79) || geaendert;
    if (ohneVstKonto(getS(129, 41), getS(129, 30))) {
      setToScs(129, 41, "???");
      e += 1;
    } else {
      MultiSteuerVStSchl(getS(125, 12), 129, getS(129, 6), getS(129, 41), getS(129, 79));
    }
    ff::OverwriteAt(flags, 4, " ");
    long c = 0;
    SCString ergebnis;
    if (!KontoErmitteln(getS(129, 3), getS(125, 65), getS(129, 29), getS(129, 41), ergebnis, c)) return -9;
    if (c >= 0) setToScs(129, 29, ergebnis);
    if (c > 0) ff::OverwriteAt(flags, 4, SCString(1, static_cast<char>('0' + std::min(c, 9L))));
    geaendert = geaendert || getS(129, 29) != getS(1129, 29);
    if (ff::IsBlank(getS(129, 29))) {
      setToScs(129, 29, "???");
      e += 2;
    }
    stufe = std::max(stufe, e);
    if (e != 0 || geaendert) {
      if (!D129.row(d).set_data(0, 0, b129)) return Spur(proz, "D129,set_data1,0"), -9;
      if (!D129.row(d).set_data(3, flags)) return Spur(proz, "D129,set_data3"), -9;
    }
  }
  return stufe;
}

// The account of an invoice-level "ZU_AB" line: the set of the kind, or
// with "1.Pos" the account of the first invoice position.
void SCPURINV::setzeKontoZuAb() {
  const auto& satz = kontenZuAb[3];
  if (ff::TrimBlanks(satz[5]) != "1.Pos") {
    ausZASNach129(4, "konto");
    return;
  }
  GridRtBase& l = liste(2);
  if (l.row_count() == 0 || !ff::IsBlank(getS(129, 29))) return;
  long bp = -1, re = -1;
  if (!getRows(0, 2, bp, re)) return;
  setToScs(129, 29, ff::FieldText(RE.row(re).get_data(1, 0), 128, 82));
}

long SCPURINV::testANZ(long& stufe) {
  const char* proz = "testANZ:";
  for (long k = 0; k < anzANZ(""); ++k) {
    long kb = -1;
    if (!getANZ("DRUCK", k, kb)) return -9;
    if (getD(140, 18) == 0 || getS(140, 7) == "- ") continue;
    long s = 0;
    bM140 = ANZ.row(k).get_data(0, 1);
    SCString flags = ff::PadAtLeast(ANZ.row(k).get_data(4), 4);
    if (ohneVstKonto(getS(140, 40), getS(140, 24))) {
      setToScs(140, 40, "???");
      s += 1;
    }
    ff::OverwriteAt(flags, 4, " ");
    long c = 0;
    SCString ergebnis;
    if (!KontoErmitteln(getS(140, 35), getS(140, 22), getS(140, 21), getS(140, 40), ergebnis, c)) return -9;
    if (c >= 0) setToScs(140, 20, ergebnis);
    if (c > 0) ff::OverwriteAt(flags, 4, SCString(1, static_cast<char>('0' + std::min(c, 9L))));
    const bool geaendert = getS(140, 20) != getS(1140, 20);
    if (ff::IsBlank(getS(140, 20))) {
      setToScs(140, 20, "???");
      s += 2;
    }
    stufe = std::max(stufe, s);
    if (s != 0 || geaendert) {
      if (!ANZ.row(k).set_data(0, 0, b140)) return Spur(proz, "ANZ,set_data0,1"), -9;
      if (!ANZ.row(k).set_data(4, flags)) return Spur(proz, "ANZ,set_data4"), -9;
    }
  }
  return stufe;
}

long SCPURINV::kostenAus104() {
  const bool m1 = ff::IsBlank(getS(128, 79)) || ff::IsBlank(getS(128, 80)) || ff::IsBlank(getS(128, 81));
  const bool m2 = ff::IsBlank(getS(128, 20));
  if (!m1 && !m2) return 1;
  b104 = ff::BlankRecord(104);
  setToFeld(104, 1, 128, 19);
  long isn104 = 0;
  if (!DbsSelectChk(b104, 104, 0, 1, isn104) || dbStatus != 0) return 1;
  if (m1)
    for (long i = 0; i < 3; ++i) setToFeld(128, 79 + i, 104, 37 + i);
  if (m2) {
    setToFeld(128, 20, 104, 16);
    if (ff::IsBlank(getS(128, 20))) setToScs(128, 20, "1");
  }
  return 1;
}
