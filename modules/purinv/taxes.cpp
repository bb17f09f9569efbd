// Several tax rates per invoice: the tax table MuSt (row 0 the totals, one
// row per tax code of the items), the tax indicator and rate of a tax code
// from the key table (record type 1, "MW-" rules and "MWST " rates) and the
// input-tax key from section EKA_VSt.
#include <cstdio>
#include <string>

#include "frame/fields.h"
#include "modutil/modutil.h"
#include "purinv.h"
#include "runlib/dd.h"
#include "runlib/ini.h"

namespace ff = frame::fields;
using modutil::DDFeldDefiniert;

namespace {
SCString Zahl(long n) { return SCString(std::to_string(n)); }
// The runtime's text of a double (no rounding).
SCString DoubleText(double v) {
  char b[64];
  std::snprintf(b, sizeof b, "%.10g", v);
  return SCString(b);
}
}  // namespace

void SCPURINV::MuStNeu() {
  MuSt.delete_all_rows();
  long m = 0;
  MultiSteuer("*", m, "", "", "");
}

long SCPURINV::MultiSteuerAnzRows() { return MuSt.row_count(); }

long SCPURINV::MultiSteuerFindRow(const SCString& schl) {
  for (long i = 0; i < MuSt.row_count(); ++i)
    if (MuSt.row(i).get_data(0) == schl) return i;
  return -1;
}

long SCPURINV::MultiSteuerFirstRow() {
  for (long i = 1; i < MuSt.row_count(); ++i) {
    for (long c = 5; c <= 19; ++c) {
      if (c == 11) c = 14;
      if (MultiSteuerWert(i, c) != 0) return i;
    }
  }
  return -1;
}

double SCPURINV::MultiSteuerWert(long zeile, long spalte) {
  if (zeile < 0 || zeile >= MuSt.row_count()) return 0;
  return ff::Number(MuSt.row(zeile).get_data(spalte));
}

long SCPURINV::anzahlSteuerSaetze() {
  long n = 0;
  for (long i = 1; i < MuSt.row_count(); ++i) {
    for (long c = 5; c <= 19; ++c) {
      if (c == 11) c = 14;
      if (MultiSteuerWert(i, c) != 0) {
        ++n;
        break;
      }
    }
  }
  return n;
}

long SCPURINV::MultiSteuer(const SCString& schl, long& modus, const SCString& kz, const SCString& satz,
                           const SCString& vst) {
  const char* proz = "MultiSteuer:";
  long r = modus < 0 ? -modus : modus;
  bool zaehlen = schl.IsEmpty() && modus == -1;
  if (!zaehlen) {
    if (schl == SCString(static_cast<size_t>(DDl(107, 45, 1)), ' ') || ff::TrimBlanks(schl).IsEmpty()) {
      // A blank tax code: counting and the header still run.
      if (pgmNr != 745) {
        msg.sPar1 = Zahl(r);
        MsgZeigen("F751047");
      }
    } else {
      SCString kzT = ff::TrimBlanks(kz);
      bool weiter = !(modus < 0 && kzT.IsEmpty());
      bool gefunden = false;
      for (long i = 0; weiter && i < MuSt.row_count(); ++i) {
        const GridRt& z = MuSt.row(i);
        SCString k = z.get_data(0);
        if (k.IsEmpty()) return Spur(proz, "MuSt,get_data0"), 0;
        if (k == schl && (kzT.IsEmpty() || kzT == ff::TrimBlanks(z.get_data(1)))) {
          gefunden = true;
          break;
        }
      }
      if (weiter && !gefunden) {
        long neu = MuSt.insert_row(-1);
        if (neu < 0) return Spur(proz, "MuSt,insert_row"), 0;
        GridRt& z = MuSt.row(neu);
        if (!z.set_data(0, schl)) return Spur(proz, "MuSt,set_data0"), 0;
        for (long c = 1; c <= 4; ++c)
          if (!z.set_data(c, " ")) return Spur(proz, "MuSt,set_data" + Zahl(c)), 0;
        for (long c = 5; c <= 32; ++c)
          if (!z.set_data(c, "0")) return Spur(proz, "MuSt,set_data" + Zahl(c)), 0;
        if (schl != "*") z.set_data(4, "?");
        if (modus < 0) {
          if (!z.set_data(1, kz)) return Spur(proz, "MuSt,set_data1"), 0;
          if (!z.set_data(2, satz)) return Spur(proz, "MuSt,set_data2"), 0;
          if (!z.set_data(3, vst)) return Spur(proz, "MuSt,set_data3"), 0;
        }
        if (z.get_data(4) == "?") {
          SCString a, b, c;
          getMwst(getS(125, 17), schl, getS(125, 70), getS(125, DDFeldDefiniert(125, 83) ? 83 : 14), a, b, c);
        }
      }
    }
  }
  long anzahl = anzahlSteuerSaetze();
  if (anzahl < 2) {
    if (r == 129) {
      setToFeld(125, 68, 129, 30);
      setToFeld(125, 69, 129, 31);
      setToFeld(255, 301, 129, 30);
      setToFeld(255, 304, 129, 31);
    } else if (r == 140) {
      setToFeld(125, 68, 140, 24);
      setToFeld(125, 69, 140, 25);
      setToFeld(255, 301, 140, 24);
      setToFeld(255, 304, 140, 25);
    } else if (getS(128, 76) != leer(128, 76)) {
      setToFeld(125, 68, 128, 76);
      setToFeld(125, 69, 128, 77);
      setToFeld(255, 301, 128, 76);
      setToFeld(255, 304, 128, 77);
    }
  } else {
    setToScs(125, 68, leer(128, 76));
    SetToDOUBLE(125, 69, 0);
    setToScs(255, 304, leer(128, 77));
    ff::OverwriteAt(dd255satz, 305, "*");
    setToScs(125, 75, leer(125, 77));
    if (einSkontoBetrag) setFeldFlag1(1, 125086);
  }
  if (anzahl < 2 && einSkontoBetrag) setFeldFlag2(1, 125086);
  if (pgmNr == 751 || pgmNr == 752) DialogKopfSteuerEinAus("EIN/AUS");
  return anzahl;
}

long SCPURINV::MultiSteuerAddSteuerBasis(long zeile, long art, double betrag, long index) {
  if (betrag == 0 || zeile < 0) return 1;
  long spalte = art;
  if (art < 0) {
    switch (art) {
      case -1: spalte = index + 5; break;
      case -2: spalte = index + 14; break;
      case -3: spalte = index + 22; break;
      case -4: spalte = index + 26; break;
      default: spalte = 31; break;
    }
  }
  long summe = (spalte >= 5 && spalte <= 10) ? 11 : (spalte >= 14 && spalte <= 19) ? 20 : -1;
  auto addiere = [&](long z, long c, const SCString& detail) -> bool {
    double w = MultiSteuerWert(z, c) + betrag;
    if (!MuSt.row(z).set_data(c, DoubleText(w))) {
      Spur("MultiSteuerAddSteuerBasis:", detail);
      return false;
    }
    return true;
  };
  if (!addiere(0, spalte, "MuSt,set_data0/" + Zahl(spalte))) return 0;
  if (summe >= 0 && !addiere(0, summe, "MuSt,set_data0/" + Zahl(summe))) return 0;
  if (zeile != 0) {
    if (!addiere(zeile, spalte, "MuSt,set_data" + Zahl(zeile) + "/" + Zahl(spalte))) return 0;
    if (summe >= 0 && !addiere(zeile, summe, "MuSt,set_data" + Zahl(zeile) + "/" + Zahl(summe))) return 0;
  }
  long m = -1;
  MultiSteuerAnzahl = MultiSteuer("", m, "", "", "");
  return 1;
}

long SCPURINV::MultiSteuerRechne(double& steuerA, double& steuerB, double& steuerC, double& basisC, long modus) {
  const char* proz = "MultiSteuerRechne:";
  double gegeben = basisC;
  steuerExtra = 0;
  steuerA = steuerB = steuerC = basisC = 0;
  double summeA = 0, summeB = 0;
  for (long i = 1; i < MuSt.row_count(); ++i) {
    GridRt& z = MuSt.row(i);
    double satz = MultiSteuerWert(i, 2);
    double basisA = modus == 1 ? MultiSteuerWert(i, 11) - MultiSteuerWert(i, 10)
                    : modus == 2 ? MultiSteuerWert(i, 10)
                                 : MultiSteuerWert(i, 11);
    double st = basisA * satz / 100;
    steuerA += st;
    summeA += basisA + st;
    if (!z.set_data(12, DoubleText(st))) return Spur(proz, "MuSt,set_data12"), 0;
    if (!z.set_data(13, DoubleText(basisA + st))) return Spur(proz, "MuSt,set_data13"), 0;
    double basisB = modus == 1 ? MultiSteuerWert(i, 20) - MultiSteuerWert(i, 19)
                    : modus == 2 ? MultiSteuerWert(i, 19)
                                 : MultiSteuerWert(i, 20);
    st = basisB * satz / 100;
    steuerB += st;
    summeB += basisB + st;
    if (!z.set_data(21, DoubleText(st))) return Spur(proz, "MuSt,set_data21"), 0;
    if (!z.set_data(22, DoubleText(basisB + st))) return Spur(proz, "MuSt,set_data22"), 0;
    double bc = MultiSteuerWert(i, 31);
    basisC += bc;
    st = bc * satz / 100;
    steuerC += st;
    if (!z.set_data(32, DoubleText(st))) return Spur(proz, "MuSt,set_data32"), 0;
    if (modus == 3) {
      steuerExtra = gegeben * satz / 100;
      basisC = gegeben;
    }
  }
  if (modus == 3) return 1;
  if (MuSt.row_count() == 0) return 1;
  GridRt& z0 = MuSt.row(0);
  if (!z0.set_data(12, DoubleText(steuerA))) return Spur(proz, "MuSt,set_data0/12"), 0;
  if (!z0.set_data(13, DoubleText(summeA))) return Spur(proz, "MuSt,set_data0/13"), 0;
  if (!z0.set_data(21, DoubleText(steuerB))) return Spur(proz, "MuSt,set_data0/21"), 0;
  if (!z0.set_data(22, DoubleText(summeB))) return Spur(proz, "MuSt,set_data0/22"), 0;
  if (!z0.set_data(32, DoubleText(steuerC))) return Spur(proz, "MuSt,set_data0/32"), 0;
  return 1;
}

void SCPURINV::MultiSteuerVStSchl(const SCString& reNr, long satzart, const SCString& schl, const SCString& vst,
                                  const SCString& text) {
  long r = MultiSteuerFindRow(schl);
  if (r >= 1) {
    MuSt.row(r).set_data(3, vst);
    if (!ff::TrimBlanks(text).IsEmpty()) MuSt.row(r).set_data(33, text);
    return;
  }
  Spur("MultiSteuerVStSchl:", "ReNrInt=" + reNr + ", Di=" + Zahl(satzart) + ", StKnTl=" + schl + ", VSt=" + vst);
}

long SCPURINV::getMwst(const SCString& gruppe, const SCString& code, const SCString& land, const SCString& datum,
                       SCString& kz, SCString& satz, SCString& flag) {
  const char* proz = "getMwst:";
  long zeilen = MuSt.row_count();
  SCString inland = ausINI_String("GENERAL", "Inland", "DE");
  long landLaenge = DDl(128, 78, 1);
  SCString landKopie = land;
  bool inlaendisch = false;
  SCString landT = ff::TrimBlanks(land);
  if (!landT.IsEmpty() && landT == ff::TrimBlanks(inland)) {
    inlaendisch = true;
    landKopie = SCString(static_cast<size_t>(landLaenge), ' ');
  } else if (landT.IsEmpty()) {
    inlaendisch = true;
  }
  bool test = code == "Test";
  long merke = meldungenAus;
  if (pgmNr == 745 || test) meldungenAus = 1;
  SCString schl(128, ' ');
  ff::OverwriteAt(schl, 1, "MW-");
  ff::OverwriteAt(schl, 4, ff::FitLeft(gruppe, 1));
  if (!test) ff::OverwriteAt(schl, 5, ff::FitLeft(code, 1));
  if (!inlaendisch) ff::OverwriteAt(schl, 6, ff::FitLeft(land, landLaenge));
  msg.sPar1 = gruppe;
  msg.sPar2 = code;
  msg.sPar3 = landKopie;
  SCString regel = schl;
  long st = DbsSelectChk(regel, 1, 0, 1, isn, 1, "F751016");
  meldungenAus = merke;
  if (!st) return 0;
  if (test) {
    if (dbStatus == 0) return 1;
    if (dbStatus != 10) return 1;
    // Test mode: the entries of the tax group from the position reached.
    for (;;) {
      if (regel.Left(3) != "MW-" || ff::CharAt(regel, 4) != ff::CharAt(gruppe, 1)) return 0;
      SCString l = ff::MidPadded(regel, 6, landLaenge);
      if (inlaendisch ? l == SCString(static_cast<size_t>(landLaenge), ' ') : l == ff::FitLeft(land, landLaenge))
        return 1;
      if (!DbsFetchNextChk(regel, 1, 0, 1, isn) || dbStatus != 0) return 0;
    }
  }
  if (dbStatus != 0) return 1;
  SCString refKz = ff::MidPadded(regel, 6, 3);
  SCString wechsel = ff::MidPadded(regel, 9, 8);
  if (ff::Number(wechsel) == 0) wechsel = maxDatum;
  SCString kzNeu = datum > wechsel ? ff::MidPadded(regel, 20, 3) : ff::MidPadded(regel, 17, 3);
  SCString satzSchl(128, ' ');
  ff::OverwriteAt(satzSchl, 1, "MWST ");
  ff::OverwriteAt(satzSchl, 6, kzNeu);
  msg.sPar1 = satzSchl.Left(8);
  merke = meldungenAus;
  if (pgmNr == 745) meldungenAus = 1;
  st = DbsSelectChk(satzSchl, 1, 0, 1, isn, 1, "F751017");
  meldungenAus = merke;
  if (!st) return 0;
  if (dbStatus != 0) return 1;
  kz = ff::MidPadded(satzSchl, 6, 3);
  satz = ff::MidPadded(satzSchl, 9, 6);
  flag = ff::MidPadded(satzSchl, 65, 1);
  bool geaendert = kz != refKz;
  for (long i = 0; i < zeilen && i < MuSt.row_count(); ++i) {
    GridRt& z = MuSt.row(i);
    SCString c1 = z.get_data(1);
    if (c1.IsEmpty()) return Spur(proz, "MuSt,get_data1"), 0;
    if (c1 != " " && z.get_data(4) != "?" && !geaendert) continue;
    SCString c0 = z.get_data(0);
    if (c0.IsEmpty()) return Spur(proz, "MuSt,get_data0"), 0;
    if (c0 != code) continue;
    if (c1 == " ") {
      if (!z.set_data(1, kz)) return Spur(proz, "MuSt,set_data1"), 0;
      if (!z.set_data(2, satz)) return Spur(proz, "MuSt,set_data2"), 0;
    }
    if (!z.set_data(4, flag)) return Spur(proz, "MuSt,set_data4"), 0;
    if (geaendert && steuerDatGeaendert) {
      z.set_data(1, kz);
      z.set_data(2, satz);
      z.set_data(4, flag);
    }
  }
  return 1;
}

long SCPURINV::getMwstVSt(const SCString& gruppe, const SCString& code, const SCString& land, SCString& kz,
                          SCString& satz, SCString& flag, SCString& vst, SCString& text) {
  SCString datum = getS(125, DDFeldDefiniert(125, 83) ? 83 : 14);
  dbStatus = 0;
  if (!getMwst(gruppe, code, land, datum, kz, satz, flag)) return -9;
  if (dbStatus != 0) return 0;
  SCString wert;
  if (IniQueryValue("EKA_VSt", "MWSt_" + kz, wert) != 0) {
    vst = kz;
    return 1;
  }
  SCString liste = "(" + wert + ")";
  long pos = 0;
  SCString erstes = liste.XprArgument(pos);
  if (erstes.IsEmpty()) {
    vst = kz;
    return 1;
  }
  SCString blank(static_cast<size_t>(DDl(129, 41, 1)), ' ');
  vst = erstes + blank;
  for (int i = 0; i < 3; ++i) text = liste.XprArgument(pos);
  text = text + blank;
  return 1;
}

long SCPURINV::setMwstPositionen(long listeNr) {
  GridRtBase& l = liste(listeNr);
  for (long i = 0; i < l.row_count(); ++i) {
    long reZeile = ff::WholeNumber(l.row(i).get_data(1));
    b128 = RE.row(reZeile).get_data(1, 0);
    long r = getMwstVSt(getS(125, 17), getS(128, 20), getS(128, 78), steuerKz, steuerSatz, steuerFlag, vstSchl,
                        vstText);
    if (r == 0) return 1;
    if (r != 1) return 0;
    setToScs(128, 76, steuerKz);
    setToScs(128, 77, steuerSatz);
    setToScs(128, 88, vstSchl);
    setToScs(128, 89, vstText);
    MultiSteuerVStSchl(getS(125, 12), 128, getS(128, 20), getS(128, 88), getS(128, 89));
    RE.row(reZeile).set_data(1, 0, b128);
    if (MultiSteuerAnzahl < 2) {
      setToFeld(255, 301, 128, 76);
      setToFeld(255, 304, 128, 77);
      setToFeld(125, 68, 128, 76);
      setToFeld(125, 69, 128, 77);
      setToScs(125, 75, vstSchl);
    }
    merkeKontierung(b128, i == 0 ? "Start" : "");
  }
  long n = anzANZ("");
  for (long i = 0; i < n && i < ANZ.row_count(); ++i) {
    b2140 = ANZ.row(i).get_data(2, 0);
    long r = getMwstVSt(getS(125, 17), getS(2140, 23), getS(125, 70), steuerKz, steuerSatz, steuerFlag, vstSchl,
                        vstText);
    if (r == 0) return 1;
    if (r != 1) return 0;
    setToScs(2140, 24, steuerKz);
    setToScs(2140, 25, steuerSatz);
    setToScs(2140, 40, vstSchl);
    setToScs(2140, 41, vstText);
    MultiSteuerVStSchl(getS(125, 12), 140, getS(2140, 23), getS(2140, 40), getS(2140, 41));
    ANZ.row(i).set_data(2, 0, b2140);
    if (MultiSteuerAnzahl < 2) {
      setToFeld(255, 301, 2140, 24);
      setToFeld(255, 304, 2140, 25);
      setToFeld(125, 68, 2140, 24);
      setToFeld(125, 69, 2140, 25);
    }
  }
  return 1;
}
