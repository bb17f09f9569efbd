// Taking order and receipt data into the invoice: a new position from the
// header, a position from a goods-receipt movement or an order position, the
// header from the order, the G/L account of a position and the accounts the
// financial transfer must not condense.
#include <string>

#include "frame/fields.h"
#include "modutil/modutil.h"
#include "purinv.h"
#include "runlib/dd.h"

namespace ff = frame::fields;
using modutil::DDFeldDefiniert;

SCString SCPURINV::holeSAPbewKennz() { return ausINI_String("PGM127", "SAPbewKennz", "  "); }

void SCPURINV::initPos() {
  setToScs(128, 0, "");
  vorbelegen(Vb128B);
  setToScs(128, 2, "00");
  setToFeld(128, 3, 125, 10);
  setToFeld(128, 4, 125, 12);
  setToFeld(128, 5, 125, 13);
  setToScs(128, 24, "1");
  setToScs(128, 25, "751");
  setToFeld(128, 26, 125, 18);
  setToFeld(128, 27, 125, 19);
  setToFeld(128, 28, 125, 20);
  setToFeld(128, 29, 125, 21);
  setToScs(128, 73, GV_termin.Get());
  setToScs(128, 75, GV_sbkurz.Get());
  setToFeld(128, 87, 125, 65);
  if (DDFeldDefiniert(128, 93)) setToScs(128, 93, holeSAPbewKennz());
}

long SCPURINV::ausSatzNach128(double& restMenge, long quelle, const SCString& modus) {
  long R = 1;
  bool lpcv = false;
  const bool q22 = quelle == 22;
  auto gleich = [](const SCString& a, const SCString& b) { return ff::TrimBlanks(a) == ff::TrimBlanks(b); };
  if (q22) {
    setToFeld(128, 7, 22, 53);
    if (getL(6, 87) != 0 && modus.Left(4) == "LPCV" && ff::CharAt(dd255satz, 854) == '1') {
      SCString schritt = modus.Mid(4);
      long r = leseZuordnung(schritt, "");
      dbStatus = 0;
      if (r != 0) {
        lpcv = true;
        R = 2;
      } else if (schritt == "next") {
        return 3;
      }
    }
  }
  setToFeld(128, 10, 107, 2);
  setToFeld(128, 11, 107, 3);
  setToFeld(128, 12, 107, 4);
  setToFeld(128, 14, 107, 5);
  setToFeld(128, 15, 107, 6);
  if (q22) {
    setToFeld(128, 16, 22, 7);
    setToFeld(128, 17, 22, 10);
    setToFeld(128, 18, 22, 11);
  }
  setToFeld(128, 19, 107, 8);
  setToFeld(128, 20, 107, 45);
  setToScs(128, 24, q22 ? "3" : "2");
  if (q22 && pgmNr == 745 && einRabattPos)
    setToScs(128, 31, umrechWaehrung(getS(22, 71), 128, 31, formatFeld(getD(22, 33), 128, 31), lwkz, getS(22, 72)));
  setToFeld(128, 47, 107, 58);
  setToFeld(128, 103, 128, 47);
  setToFeld(128, 48, 107, 76);
  setToFeld(128, 49, 107, 77);
  setToFeld(128, 50, 107, 57);
  auto korrekturMarke = [&]() {
    setToScs(128, 91, "2");
    if (einTLB_Auto) ff::OverwriteAt(dd255satz, 1441, "1");
  };
  if (q22) {
    if (getD(22, 66) != 0 && gleich(getS(22, 68), getS(22, 28))) setToFeld(22, 70, 22, 66);
    if (getD(22, 69) != 0) {
      if (pgmNr == 745) {
        SetToDOUBLE(128, 51, getD(22, 67));
        setToScs(128, 26, ff::TrimBlanks(getS(22, 71)));
        SetToDOUBLE(128, 27, getD(22, 72));
        setToScs(128, 99, umrechWaehrung(getS(22, 71), 128, 31, formatFeld(getD(22, 84) + getD(22, 85), 128, 31),
                                         lwkz, getS(22, 72)));
        setToFeld(128, 101, 128, 99);
      } else if (gleich(getS(22, 71), getS(128, 26)) && getD(128, 27) == getD(22, 72)) {
        SetToDOUBLE(128, 51, getD(22, 67));
      } else if (einRechDatKurs) {
        SetToDOUBLE(128, 51, getD(22, 67));
        korrekturMarke();
      } else {
        double v = ff::Number(umrechWaehrung(lwkz, 128, 51, formatFeld(getD(22, 67), 128, 51), getS(22, 71),
                                             getS(22, 72)));
        setToScs(128, 51, umrechWaehrung(getS(128, 26), 128, 51, formatFeld(v, 128, 51), lwkz, getS(128, 27)));
        korrekturMarke();
      }
      setToScs(128, 52, ff::TrimBlanks(getS(22, 68)));
      SetToDOUBLE(128, 53, getD(22, 70));
      SetToDOUBLE(128, 54, getD(22, 69));
    } else {
      double v = getD(22, 31);
      if (getD(22, 24) != 0 && getD(22, 64) != 0) v -= getD(22, 64) / getD(22, 24) * getD(22, 32);
      setToScs(128, 51, umrechWaehrung(getS(128, 26), 128, 51, formatFeld(v, 128, 51), lwkz, getS(128, 27)));
      setToFeld(128, 52, 22, 28);
      double f = getD(22, 29);
      SetToDOUBLE(128, 53, f == 0 ? 1.0 : 1.0 / f);
      SetToDOUBLE(128, 54, getD(22, 32));
    }
    if (ff::UpperCp850(ff::TrimBlanks(getS(23, 33))) == ff::UpperCp850(ff::TrimBlanks(getS(22, 68))))
      setToFeld(128, 49, 23, 34);
    if (einMaterialKorrektur) {
      long st = 0;
      ff::OverwriteAt(dd255satz, 1444, ff::FitLeft(testDatum(GV_termin.Get(), -einMaterialKorrekturVon, st), 8));
      ff::OverwriteAt(dd255satz, 1452, ff::FitLeft(GV_termin.Get(), 8));
    }
  } else {
    if (ff::UpperCp850(ff::TrimBlanks(getS(23, 33))) == ff::UpperCp850(ff::TrimBlanks(getS(107, 76))))
      setToFeld(128, 49, 23, 34);
    if (einVbBetr) {
      setToFeld(128, 51, 128, 47);
      setToFeld(128, 103, 128, 47);
    }
    setToFeld(128, 52, 128, 48);
    setToFeld(128, 53, 128, 49);
    setToFeld(128, 54, 128, 50);
  }
  setToFeld(128, 105, 128, 51);
  setToFeld(128, 55, 107, 59);
  setToFeld(128, 56, 23, 39);
  if (q22) {
    double rabatt = getD(22, 36);
    SetToDOUBLE(128, 57, rabatt >= 100 ? getD(128, 51) : getD(128, 51) / (1 - rabatt / 100));
    SetToDOUBLE(128, 58, rabatt);
  } else if (einVbBetr) {
    setToFeld(128, 57, 107, 59);
    setToFeld(128, 58, 23, 39);
  }
  if (q22) {
    double berechnet = pgmNr == 745 ? 0 : getD(22, 73);
    setToFeld(128, 60, 22, 28);
    double q = 0;
    if (getD(22, 66) != 0) {
      q = getD(22, 65);
      setToFeld(128, 61, 22, 66);
    } else {
      double f = getD(22, 29);
      q = getD(22, 24) * f;
      SetToDOUBLE(128, 61, f == 0 ? 1.0 : 1.0 / f);
    }
    if (lpcv) {
      if (modus == "LPCVstart") restMenge = q - berechnet;
      q = getD(86, 7);
      restMenge -= q;
      if (restMenge < 0) q = 0;
    } else {
      q -= berechnet;
      if (q < 0) q = 0;
    }
    if (pgmNr != 745 && einVbMngPlanWE != 3) q = 0;
    SetToDOUBLE(128, 59, q);
  } else {
    double basis = getD(107, 91);
    double q = einVbMngPlanB == 1 ? getD(23, 22) - basis : einVbMngPlanB == 2 ? getD(23, 25) - basis : 0;
    if (q < 0) q = 0;
    SetToDOUBLE(128, 59, q);
    setToFeld(128, 60, 23, 33);
    setToFeld(128, 61, 23, 34);
  }
  if (q22 || einVbMngRech) setToFeld(128, 62, 128, 59);
  setToFeld(128, 63, 128, 60);
  setToFeld(128, 64, 128, 61);
  setToFeld(128, 68, 23, 35);
  setToFeld(128, 69, 107, 7);
  setToFeld(128, 78, 106, 40);
  if (q22) {
    setToFeld(128, 79, 22, 13);
    setToFeld(128, 80, 22, 14);
    setToFeld(128, 81, 22, 15);
    if (lpcv && DDFeldDefiniert(86, 54) && getS(86, 54) != leer(86, 54)) setToFeld(128, 79, 86, 54);
    if (getS(128, 79) == leer(128, 79)) setToFeld(128, 79, 104, 37);
  } else {
    setToFeld(128, 79, 23, 14);
    setToFeld(128, 80, 23, 15);
    setToFeld(128, 81, 23, 16);
  }
  if (DDFeldDefiniert(107, 101) && getS(107, 101) != leer(107, 101)) {
    setToFeld(128, 82, 107, 101);
    if (getS(104, 17) != getS(107, 101)) setToScs(128, 92, "1");
  }
  if (getS(128, 82) == leer(128, 82)) setToFeld(128, 82, 104, 17);
  setToFeld(128, 90, 23, 18);
  if (q22) {
    if (gutschrift == 0) {
      if (einRechDatKurs == 0) setToScs(128, 91, "1");
      else if (getS(128, 91) < SCString("2")) setToScs(128, 91, "1");
      if (ausINI_Long("PURINV", "VbPreiskorrektur", 0) == 1) korrekturMarke();
    }
  } else {
    setToScs(128, 91, "0");
  }
  if (pgmNr == 745) return R;
  long r = getMwstVSt(getS(125, 17), getS(128, 20), getS(128, 78), steuerKz, steuerSatz, steuerFlag, vstSchl,
                      vstText);
  if (r == 0) return R;
  if (r != 1) return 0;
  setToScs(128, 76, steuerKz);
  SetToDOUBLE(128, 77, ff::Number(steuerSatz));
  setToScs(128, 88, vstSchl);
  setToScs(128, 89, vstText);
  if (getS(125, 75) == leer(125, 75)) setToFeld(125, 75, 128, 88);
  MultiSteuerVStSchl(getS(125, 12), 128, getS(128, 20), getS(128, 88), getS(128, 89));
  long code = (pgmNr > 751 && ausINI_Long("PURINV", "Konto128", 0) != 0) ? -128 : 0;
  if (!KontoErmitteln(getS(128, 3), getS(128, 87), getS(128, 82), getS(128, 88), kontoVar, code)) return 0;
  dbStatus = 0;
  if (code > -1) setToScs(128, 82, kontoVar);
  if (ff::UpperAscii(ausINI_String("PURINV", "Feld106ausM72C", "N")) == "Y" && DDFeldDefiniert(128, 106) &&
      getS(128, 106) == leer(128, 106))
    setToScs(128, 106, ff::MidPadded(konto121Puffer, DDp(121, 7, 1), DDl(128, 106, 1)));
  if (DDFeldDefiniert(128, 108)) {
    setToFeld(128, 108, 107, 52);
    long s = ausINI_Long("PURINV", "VbSktFaehig", 0);
    if (s == 1 || s == 2) setToScs(128, 108, "1");
  }
  if (einFeldUrsprungsland != 0) setToFeld(128, einFeldUrsprungsland, 6, 37);
  return R;
}

long SCPURINV::ausBPosNach125() {
  setToFeld(125, 16, 106, 39);
  setToFeld(125, 17, 106, 45);
  if (pgmNr == 745) {
    setToFeld(125, 19, 106, 49);
    setToFeld(125, 20, 106, 51);
    setToFeld(125, 21, 106, 50);
  } else {
    setRechWaehrung(getS(106, 47));
    if (getL(106, 48) == 2) {
      if (!leseKurs(getS(125, 18))) return -1;
      if (dbStatus != 0) return dbStatus;
    } else {
      setToFeld(125, 19, 106, 49);
      setToFeld(125, 20, 106, 51);
      setToFeld(125, 21, 106, 50);
    }
  }
  setToFeld(125, 45, 106, 52);
  setToFeld(125, 46, 125, 14);
  if (ausINI_Long("PURINV", "VbValuta", 0) != 0 && getL(106, 53) > getL(125, 46)) setToFeld(125, 46, 106, 53);
  if (!leseWaehrung(getS(125, 45), "To125")) return -1;
  setToFeld(125, 70, 106, 40);
  if (DDFeldDefiniert(101, 10)) setToFeld(125, 71, 101, 10);
  return 0;
}

long SCPURINV::KontoErmitteln(const SCString& schl1, const SCString& art, const SCString& konto,
                              const SCString& steuerSchl, SCString& ergebnis, long& code) {
  long kontoAusTS = ausINI_Long("PGM127-SAP", "KontoausTS", 0);
  konto121Puffer = ff::BlankRecord(121);
  const bool kontoLeer = ff::IsBlank(konto);
  if (code == -128 && !kontoLeer) {
    ergebnis = konto;
    code = 5;
    return 1;
  }
  if (code == -128 && kontoLeer && kontoAusTS == 1) {
    setToScs(104, 0, "");
    setToFeld(104, 1, 128, 19);
    if (!DbsSelectChk(b104, 104, 0, 1, isn)) {
      ergebnis = konto;
      code = -1;
    } else {
      ergebnis = getS(104, 17);
      code = 5;
    }
    return 1;
  }
  code = -1;
  dbStatus = -1;
  auto lies = [&](bool mit1, bool mitKonto) -> long {
    konto121Puffer = ff::BlankRecord(121);
    if (mit1) ff::PutField(konto121Puffer, 121, 1, schl1);
    if (mitKonto) ff::PutField(konto121Puffer, 121, 2, konto);
    ff::PutField(konto121Puffer, 121, 3, steuerSchl);
    if (!leseKonto121(konto121Puffer)) return -1;
    return dbStatus == 0 ? 1 : 0;
  };
  if (ff::TrimBlanks(art) == "1") {
    long r = lies(true, true);
    if (r < 0) return 0;
    if (r == 1) {
      code = 1;
    } else {
      r = lies(true, false);
      if (r < 0) return 0;
      if (r == 1) code = 2;
    }
  }
  if (code < 0) {
    long r = lies(false, true);
    if (r < 0) return 0;
    if (r == 1) {
      code = 0;
    } else {
      r = lies(false, false);
      if (r < 0) return 0;
      if (r == 1) code = 2;
      else if (!kontoLeer) code = 3;
    }
  }
  if (code < 0) {
    ergebnis = ausINI_String("PURINV", "VbVKonto", "*******");
    if (ergebnis != "*******") code = 4;
  } else if (code == 3) {
    ergebnis = konto;
  } else {
    ergebnis = ff::FieldText(konto121Puffer, 121, 4);
  }
  ergebnis = ergebnis + SCString(static_cast<size_t>(DDl(128, 82, 1)), ' ');
  return 1;
}

long SCPURINV::istKontoNichtVerdichten(const SCString& konto) {
  SCString liste = "(" + einKontoNichtVerdichten + ")";
  long pos = 0;
  while (liste.GetLength() - pos >= 2) {
    SCString arg = ff::TrimBlanks(liste.XprArgument(pos));
    if (arg.IsEmpty()) break;
    if (konto.Left(arg.GetLength()) == arg) return 1;
  }
  return 0;
}
