// The checks before writing (the update list UPDA), the writer of an invoice
// with its positions, links, order positions, receipts and order headers,
// the invoiced mark of an order's surcharge and the invoice number range.
// One save is one unit of work of the application: a failing step rolls back
// everything the save wrote before it.
#include <map>
#include <string>

#include "frame/fields.h"
#include "hookfn/purch_order.h"
#include "modutil/modutil.h"
#include "purinv.h"
#include "runlib/dbs.h"
#include "runlib/dd.h"

namespace ff = frame::fields;
using modutil::DDFeldDefiniert;

namespace {
SCString Zahl(long n) { return SCString(std::to_string(n)); }
long Wert(const SCString& s) { return ff::WholeNumber(s); }
}  // namespace

long SCPURINV::testRech(long listeNr, long ereignisNr) {
  const char* proz = "testRech-";
  auto spur = [&](const char* detail) {
    msg.sPar2 = detail;
    msg.sPar1 = proz;
    if (!meldungenAus) MsgZeigen("F000231");
    return -9L;
  };
  GridRtBase& rx = liste(listeNr);
  const long n = rx.row_count();
  const long m = RE.row_count();
  UPDA.delete_all_rows();
  // Positions taken off the invoice.
  for (long i = 0; i < m; ++i) {
    const long k = Wert(RE.row(i).get_data(0));
    isnSatz = Wert(RE.row(i).get_data(2));
    if (isnSatz == 0 || k != 0) continue;
    b128 = RE.row(i).get_data(1, 0);
    long anz = 0;
    long b = suchRowBP(1, anz);
    if (b < -1) return spur("suchRowBP");
    // A position without order reference has no order-position row.
    if (b == -1 && getS(128, 10) == "X") b = 0;
    if (b == -1) {
      msg.sPar1 = getS(128, 11);
      msg.sPar2 = getS(128, 14);
      MsgZeigen("F751045");
      return -9;
    }
    if (insUPDA(128, 1, i, b) < 0) return -9;
    long d = Wert(RE.row(i).get_data(6));
    for (long j = d; d >= 0 && j < D129.row_count(); ++j) {
      long jj = j;
      if (getD129(jj, "", "") < 0) return spur("getD129");
      if (getL(128, 97) == getL(129, 45) && insUPDA(129, 1, j, 0) < 0) return -9;
    }
  }
  // Positions on the invoice. The highest sequence number per key, kept
  // while new positions are numbered (one pass instead of a walk over every
  // position for each new one).
  // The position record is keyed by the internal number and the sequence
  // number alone, so the sequence runs over the whole invoice (not per order).
  auto schluessel = [&](long) { return SCString(); };
  std::map<std::string, double> hoechste;
  for (long x = 0; x < m; ++x) {
    // Stored positions on the invoice; new ones are numbered after them, so
    // a second check numbers them the same way again.
    if (Wert(RE.row(x).get_data(0)) == 0 || Wert(RE.row(x).get_data(2)) == 0) continue;
    bM128 = RE.row(x).get_data(1, 0);
    double f6 = getD(-128, 6);
    auto& h = hoechste[schluessel(-128).str()];
    if (f6 > h) h = f6;
  }
  for (long r = 0; r < n; ++r) {
    long b = 0, i = 0;
    if (!getRows(r, listeNr, b, i)) return spur("getRows");
    if (!getRePos("NUR_REP", b, i)) return -9;
    isnSatz = Wert(RE.row(i).get_data(2));
    const long d = Wert(RE.row(i).get_data(6));
    if (isnSatz == 0) {
      const SCString schl = schluessel(128);
      double s = 0;
      auto gefunden = hoechste.find(schl.str());
      if (gefunden != hoechste.end()) s = gefunden->second;
      if (!meldungenAus) SetToDOUBLE(128, 6, s + 1);
      if (getD(128, 6) > s) hoechste[schl.str()] = getD(128, 6);
      if (!RE.row(i).set_data(1, 0, b128)) return spur("RE,set_data1,0");
      if (insUPDA(128, 2, i, b) < 0) return -9;
      for (long j = d; d >= 0 && j < D129.row_count(); ++j) {
        long jj = j;
        if (getD129(jj, "", "") < 0) return spur("getD129");
        if (getL(128, 97) == getL(129, 45) && insUPDA(129, 2, j, 0) < 0) return -9;
      }
      continue;
    }
    for (long j = d; d >= 0 && j < D129.row_count(); ++j) {
      long jj = j;
      if (getD129(jj, "", "") < 0) return spur("getD129");
      if (getL(129, 45) != getL(128, 97)) continue;
      setToFeld(129, 1, 128, 1);
      setToFeld(129, 2, 125, 12);
      if (setArrayD129(j, -1, "") < 0) return spur("setD129pos");
      long a = isn129 == 0 ? 2 : (b129 != bM129 ? 4 : 0);
      if (isn129 < 0) a = 1;
      if (a != 0 && insUPDA(129, a, j, 0) < 0) return -9;
    }
    if (RE.row(i).get_data(1, 0) != RE.row(i).get_data(1, 1) && insUPDA(128, 4, i, b) < 0) return -9;
  }
  if (testRechANZ() < 0) return -9;
  if (ereignisNr == 999 || ereignisNr == 461) return 1;
  if (UPDA.row_count() > 0) return 1;
  if (n == 0) return -1;
  for (long j = 0; j < D129.row_count(); ++j) {
    long jj = j;
    if (getD129(jj, "", "") < 0) return -9;
    if (b129 != bM129) return 1;
  }
  return 0;
}

long SCPURINV::holeNummer(const SCString& schl, long& nummer) {
  SCString nk = SCString(128, ' ');
  ff::OverwriteAt(nk, 1, ff::FitLeft(schl, 8));
  msg.sPar1 = schl;
  long isnNk = 0;
  if (!DbsSelectChk(nk, 1, 1, 1, isnNk, 1, "F000241") || dbStatus != 0) return dbStatus == 0 ? -2 : dbStatus;
  struct Freigabe {
    SCPURINV* p;
    ~Freigabe() { p->DbsUnlockChk(1, 3, 0); }
  } freigabe{this};
  if (nk.GetLength() < 128) nk = ff::FitLeft(nk, 128);
  const long breite = DDl(125, 12);
  const long niedrig = Wert(ff::MidPadded(nk, 20, 7));
  const long hoch = Wert(ff::MidPadded(nk, 30, 7));
  long erste = -1, versuche = 0;
  for (;;) {
    // The counter is read with the width it is written with.
    const long akt = Wert(ff::MidPadded(nk, 10, breite));
    const long naechste = akt < hoch ? akt + 1 : niedrig;
    if (naechste == erste) {
      msg.sPar1 = schl;
      MsgZeigen("F731057");
      return -99;
    }
    if (erste == -1) erste = naechste;
    SCString text = formatFeld(static_cast<double>(naechste), 125, 12);
    ff::OverwriteAt(nk, 10, ff::FitLeft(text, breite));
    SCString kopf = ff::BlankRecord(125);
    ff::PutField(kopf, 125, 12, text);
    long i125 = 0;
    if (!DbsSelectChk(kopf, 125, 0, 2, i125)) return dbStatus == 0 ? -2 : dbStatus;
    if (dbStatus != 0) break;
    if (versuche < 1) {
      msg.sPar1 = ff::TrimBlanks(text) + "@";
      if (MsgFrage("Q751012") != 1) return -99;
      versuche = 101;
    }
    --versuche;
  }
  nummer = Wert(ff::MidPadded(nk, 10, breite));
  if (!DbsUpdateChk(nk, 1, isnNk)) return dbStatus == 0 ? -2 : dbStatus;
  return 0;
}

long SCPURINV::setZuAbKenn(long op) {
  if (ff::TrimBlanks(getS(129, 47)) == "U" || ff::IsBlank(getS(129, 47))) return 1;
  SCString satz = ff::BlankRecord(110);
  for (long i = 0; i < 5; ++i) ff::PutField(satz, 110, 2 + i, getS(129, 47 + i));
  long i110 = 0;
  if (!DbsSelectChk(satz, 110, 0, 1, i110)) return 0;
  // The link names the surcharge without its line (field 7): the first line
  // at or after the key is it when fields 2 to 6 agree.
  bool gleich = dbStatus == 0 || dbStatus == 10;
  for (long i = 0; i < 5 && gleich; ++i)
    gleich = ff::TrimBlanks(ff::FieldText(satz, 110, 2 + i)) == ff::TrimBlanks(getS(129, 47 + i)) ||
             (i >= 3 && ff::WholeNumber(ff::FieldText(satz, 110, 2 + i)) == getL(129, 47 + i));
  if (!gleich) return 1;
  if (!DbsLockSelectedChk(110, 1, 1, satz, i110, "Abbruch", "")) return 0;
  if (op == 1) {
    if (DDFeldDefiniert(110, 69)) ff::PutField(satz, 110, 69, formatFeld(0, 110, 69));
    ff::PutField(satz, 110, 14, "0");
  } else {
    if (DDFeldDefiniert(110, 69)) ff::PutField(satz, 110, 69, formatFeld(getD(129, 26), 110, 69));
    // Our link record keeps no state of its own: the invoice's state decides.
    if (getS(125, 7) >= SCString("40")) ff::PutField(satz, 110, 14, "1");
  }
  long ok = DbsUpdateChk(satz, 110, i110) ? 1 : 0;
  DbsUnlockChk(110, 3, 0);
  return ok;
}

long SCPURINV::schreibPos(long u, long op) {
  GridRt& zu = UPDA.row(u);
  const long re = Wert(zu.get_data(2));
  const long bp = Wert(zu.get_data(3));
  auto fehler = [&](long code, const char* detail) {
    msg.sPar1 = "schreibRech:";
    msg.sPar2 = detail;
    if (!meldungenAus) MsgZeigen("F000231");
    return code;
  };
  if (re < 0) return fehler(-21, "UPDA,get_data2");
  if (bp < 0) return fehler(-22, "UPDA,get_data3");
  bM128 = RE.row(re).get_data(1, 1);
  if (bM128.IsEmpty()) return fehler(-24, "RE,get_data1");
  // A position without order reference is written on its own; taken off
  // the invoice it is deleted.
  if (ff::FieldText(bM128, 128, 10) == "X") {
    if (op != 1) {
      if (schreibPosOhneBest(u)) return 0;
      const std::string detail = msg.sPar2.str();
      return fehler(-20, detail.c_str());
    }
    isn128 = Wert(RE.row(re).get_data(2));
    SCString such = bM128;
    if (!DbsSelectChk(such, 128, 0, 1, isn128, 1, "F000245") || dbStatus != 0) return -40;
    if (!DbsDeleteChk(128, such, isn128)) return -41;
    return 0;
  }
  if (!getRePos("ALLES", bp, re)) return -23;
  bM128 = RE.row(re).get_data(1, 1);
  bM22 = RE.row(re).get_data(3, 1);
  if (bM22.IsEmpty()) return fehler(-25, "RE,get_data3");
  bM107 = BP.row(bp).get_data(1, 1);
  if (bM107.IsEmpty()) return fehler(-26, "BP,get_data1");
  // The order header is locked once per save; positions of an order that
  // another user holds make the save fail instead of being left out.
  long o = suchRowBST(getS(128, 9));
  if (o == -1) return fehler(-27, "suchRowBST,-1");
  if (o < -1) return -27;
  SCString zustand = BST.row(o).get_data(2);
  if (zustand.IsEmpty()) return fehler(-28, "BST,get_data2");
  if (zustand == "0") {
    SCString bestSchl = BST.row(o).get_data(1);
    if (bestSchl.IsEmpty()) return fehler(-29, "BST,get_data1");
    long i106 = 0;
    if (!leseBestPos106(bestSchl, 0, i106, 0, 0)) return -30;
    if (dbStatus != 0) {
      zustand = "3";
    } else {
      msg.sPar1 = bestSchl;
      long r = DbsLockSelectedChk(106, 2, 1, b106, i106, "Weiter", "F751026");
      zustand = (r != 0 && dbStatus == 0) ? "1" : "2";
    }
    if (!BST.row(o).set_data(2, zustand)) return -31;
  }
  if (zustand == "2") return -32;
  if (zustand != "1") return 0;
  isn128 = Wert(RE.row(re).get_data(2));
  msg.sPar1 = "128";
  msg.sPar2 = getS(128, 4) + "/" + getS(128, 6);
  auto schreiben = [&](long fehlerCode) -> long {
    SCString such = b128;
    if (!DbsSelectChk(such, 128, 0, 1, isn128)) return fehlerCode;
    if (dbStatus != 0) {
      if (!DbsInsertChk(b128, 128, isn128)) return dbStatus == 14 ? 14 : fehlerCode;
    } else if (!DbsUpdateChk(b128, 128, isn128)) {
      return -44;
    }
    if (!RE.row(re).set_data(2, Zahl(isn128))) return fehlerCode;
    return 0;
  };
  if (op == 1) {
    if (!DbsSelectChk(bM128, 128, 0, 1, isn128, 1, "F000245") || dbStatus != 0) return -40;
    if (!DbsDeleteChk(128, bM128, isn128)) return -41;
  } else if (op == 2 || op == 3 || op == 4) {
    if (op == 2) setToFeld(128, 4, 125, 12);
    if (getS(128, 91) == "2") {
      const SCString k22 = b22;
      long korr = 0, verw = 0;
      long r = buchePreisKorr(korr, verw);
      b22 = k22;
      setToScs(128, 91, r != 0 ? "9" : "3");
    }
    if (op == 4) {
      // Date and clerk of the change, where the dictionary has them.
      if (DDFeldDefiniert(128, 72)) setToScs(128, 72, GV_termin.Get());
      if (DDFeldDefiniert(128, 74)) setToScs(128, 74, GV_sbkurz.Get());
    }
    long r = schreiben(op == 2 ? -42 : -43);
    if (r != 0) return r;
    if (!RE.row(re).set_data(1, 0, b128) || !RE.row(re).set_data(1, 1, b128)) return fehler(-42, "RE,set_data1");
  } else {
    return fehler(-45, "UPDA,get_data1");
  }
  // The order position takes the change of its invoiced figures, applied to
  // the record as read again.
  SCString netto, brutto;
  const long stufe = stufe107(op, netto, brutto);
  if (stufe > 1) {
    const double d91 = getD(107, 91) - getD(-107, 91);
    const double d92 = getD(107, 92) - getD(-107, 92);
    msg.sPar1 = "107";
    msg.sPar2 = getS(107, 3) + "/" + getS(107, 5);
    long i107 = 0;
    SCString such = bM107;
    if (!DbsSelectChk(such, 107, 0, 1, i107, 1, "F000245")) return -50;
    if (dbStatus == 0) {
      b107 = such;
      double n91 = getD(107, 91) + d91, n92 = getD(107, 92) + d92;
      SetToDOUBLE(107, 91, n91 < 0 ? 0 : n91);
      SetToDOUBLE(107, 92, n92 < 0 ? 0 : n92);
      if (getD(23, 22) <= getD(107, 92) || (getS(128, 2) == "40" && getS(23, 1) == "E")) setToScs(107, 22, "1");
      else if (getD(107, 92) != 0 || getS(128, 2) == "30") setToScs(107, 22, "2");
      else if (getD(107, 91) == 0) setToScs(107, 22, "0");
      else setToScs(107, 22, "3");
      if (getS(107, 35) == leer(107, 35)) setToFeld(107, 35, 128, 7);
      if (op == 1) {
        if (ff::TrimBlanks(getS(128, 5)) == ff::TrimBlanks(getS(107, 37))) {
          setToScs(107, 37, "");
          setToScs(107, 38, keinDatum);
        }
      } else if (getL(107, 38) == 0 || getS(107, 38) < getS(125, 14) || getS(107, 37) == leer(107, 37)) {
        setToFeld(107, 37, 128, 5);
        setToFeld(107, 38, 125, 14);
      }
      preiseNach107(stufe, netto, brutto);
      if (!DbsUpdateChk(b107, 107, i107)) return -51;
      if (!BP.row(bp).set_data(1, 0, b107) || !BP.row(bp).set_data(1, 1, b107)) return fehler(-51, "BP,set_data1");
    }
  }
  // The receipt likewise.
  if (b22 != bM22) {
    const double d73 = getD(22, 73) - getD(-22, 73);
    const double d74 = getD(22, 74) - getD(-22, 74);
    const long rt = ff::IsBlank(getS(-22, 6)) ? 138 : 22;
    msg.sPar1 = Zahl(rt);
    msg.sPar2 = getS(22, 7) + "/" + getS(22, 10);
    long i22 = 0;
    SCString such = bM22;
    if (!DbsSelectChk(such, rt, 0, 4, i22, 1, "F000245")) return -60;
    if (dbStatus == 0) {
      b22 = such;
      double n73 = getD(22, 73) + d73, n74 = getD(22, 74) + d74;
      SetToDOUBLE(22, 73, n73 < 0 ? 0 : n73);
      SetToDOUBLE(22, 74, n74 < 0 ? 0 : n74);
      b138 = b22;
      if (!DbsUpdateChk(b22, rt, i22)) return -61;
      if (!RE.row(re).set_data(3, 0, b22) || !RE.row(re).set_data(3, 1, b22)) return fehler(-61, "RE,set_data3");
    }
  }
  // A corrected price of a production order's purchase into price record
  // 65; the part's prices from a checked position.
  if (ff::CharAt(dd255satz, 1443) == '1' && getL(107, 93) != 0 && !preisNach65()) return -62;
  if (op >= 2) {
    long r = PreisTSS(op);
    if (r != 0) return r;
    preisNach104(op);
  }
  dbStatus = 0;
  return 0;
}

long SCPURINV::schreibRech(long nummerGegeben, long ereignisNr, long posRest) {
  // The running number of a new link: one above the highest of the invoice.
  auto naechsteLfdNr = [&]() {
    long hoechste = 0;
    for (long k = 0; k < D129.row_count(); ++k) {
      long n = ff::WholeNumber(ff::FieldText(D129.row(k).get_data(0, 0), 129, 3));
      if (n > hoechste) hoechste = n;
    }
    return hoechste + 1;
  };
  dbs::UnitOfWork einheit(ApplHandle());
  if (!einheit.begun()) return -97;
  auto fehler = [&](long code, const char* detail) {
    msg.sPar1 = "schreibRech:";
    msg.sPar2 = detail;
    if (!meldungenAus) MsgZeigen("F000231");
    return code;
  };
  for (long i = 0; i < BST.row_count(); ++i) BST.row(i).set_data(2, "0");
  // Header.
  msg.sPar1 = "125";
  msg.sPar2 = ff::TrimBlanks(getS(125, 13));
  if (isn125 != 0) {
    // Date and clerk of the change, where the dictionary has them.
    if (DDFeldDefiniert(125, 58)) setToScs(125, 58, GV_termin.Get());
    if (DDFeldDefiniert(125, 60)) setToScs(125, 60, GV_sbkurz.Get());
    if (!DbsUpdateChk(b125, 125, isn125)) return -1;
  } else if (!(ereignisNr == 461 && posRest == 0)) {
    if (nummerGegeben == 0) {
      long nummer = 0;
      long r = holeNummer("NK750RE", nummer);
      if (r == -99) return -99;
      if (r != 0) return -2;
      SetToDOUBLE(125, 12, static_cast<double>(nummer));
    }
    msg.sPar1 = "125";
    msg.sPar2 = ff::TrimBlanks(getS(125, 12));
    if (!DbsInsertChk(b125, 125, isn125)) return dbStatus == 14 ? 14 : -3;
  }
  // Positions carry the internal number from here on.
  for (long i = 0; i < RE.row_count(); ++i) {
    SCString p = RE.row(i).get_data(1, 0);
    ff::PutField(p, 128, 4, getS(125, 12));
    RE.row(i).set_data(1, 0, p);
  }
  // Links of the whole invoice.
  for (long j = 0; j < D129.row_count(); ++j) {
    long jj = j;
    if (getD129(jj, "", "") < 0) return -11;
    if (getL(129, 45) != 0) continue;
    setToFeld(129, 1, 125, 1);
    setToFeld(129, 2, 125, 12);
    if (isn129 != 0 && b129 == bM129 && !(ereignisNr == 461 && posRest == 0)) continue;
    msg.sPar1 = "129";
    msg.sPar2 = ff::TrimBlanks(getS(129, 2)) + "/" + ff::TrimBlanks(getS(129, 3));
    if (ereignisNr == 461 && posRest == 0) {
      if (isn129 != 0) {
        setZuAbKenn(1);
        if (!DbsDeleteChk(129, bM129, isn129)) return -92;
      }
      continue;
    }
    if (isn129 != 0) {
      SCString such = bM129;
      if (!DbsSelectChk(such, 129, 0, 1, isn129, 1, "F000245") || dbStatus != 0) return -12;
      if (DDFeldDefiniert(129, 34)) setToScs(129, 34, GV_termin.Get());
      if (DDFeldDefiniert(129, 36)) setToScs(129, 36, GV_sbkurz.Get());
      if (!DbsUpdateChk(b129, 129, isn129)) return -8;
    } else {
      if (getL(129, 3) == 0) SetToDOUBLE(129, 3, static_cast<double>(naechsteLfdNr()));
      if (!DbsInsertChk(b129, 129, isn129)) return dbStatus == 14 ? 14 : -13;
    }
    setZuAbKenn(0);
    bM129 = b129;
    if (setArrayD129(j, isn129, "") < 0) return -13;
  }
  // Positions.
  for (long u = 0; u < UPDA.row_count(); ++u) {
    const long art = Wert(UPDA.row(u).get_data(0));
    if (art == 0) return fehler(-20, "UPDA,get_data0");
    if (art != 128) continue;
    long r = schreibPos(u, Wert(UPDA.row(u).get_data(1)));
    if (r != 0) return r;
  }
  // Links of positions.
  for (long u = 0; u < UPDA.row_count(); ++u) {
    const long art = Wert(UPDA.row(u).get_data(0));
    if (art != 129) continue;
    const long op = Wert(UPDA.row(u).get_data(1));
    long j = Wert(UPDA.row(u).get_data(2));
    if (j < 0) return fehler(-121, "UPDA-ZuAb,get_data2");
    if (getD129(j, "", "") < 0) return fehler(-123, "getD129");
    msg.sPar1 = "129";
    msg.sPar2 = ff::TrimBlanks(getS(129, 2)) + "/" + ff::TrimBlanks(getS(129, 45)) + "/" +
                ff::TrimBlanks(getS(129, 46));
    if (op == 1) {
      SCString such = bM129;
      if (!DbsSelectChk(such, 129, 0, 1, isn129, 1, "F000245") || dbStatus != 0) return -140;
      setZuAbKenn(1);
      if (!DbsDeleteChk(129, bM129, isn129)) return -141;
      continue;
    }
    if (op < 2 || op > 4) return fehler(-145, "UPDA-ZuAb,get_data1");
    setToFeld(129, 2, 125, 12);
    if (getL(129, 3) == 0) SetToDOUBLE(129, 3, static_cast<double>(naechsteLfdNr()));
    if (op == 4) {
      if (DDFeldDefiniert(129, 34)) setToScs(129, 34, GV_termin.Get());
      if (DDFeldDefiniert(129, 36)) setToScs(129, 36, GV_sbkurz.Get());
    }
    SCString such = b129;
    long i129 = isn129;
    if (!DbsSelectChk(such, 129, 0, 1, i129)) return -143;
    if (dbStatus != 0) {
      if (!DbsInsertChk(b129, 129, i129)) return dbStatus == 14 ? 14 : -142;
    } else if (!DbsUpdateChk(b129, 129, i129)) {
      return -144;
    }
    isn129 = i129;
    setZuAbKenn(op);
    if (setArrayD129(j, i129, "") < 0) return -142;
  }
  // Links of positions taken off the invoice; down-payment lines.
  {
    long r = loeLinksSchreiben();
    if (r == 0) r = schreibANZ();
    if (r != 0) return r;
  }
  // Order headers: their totals through the purchasing script function.
  if (ereignisNr != 461 && (RE.row_count() > 0 || anzANZ("") > 0) && BST.row_count() == 0) return -80;
  for (long i = 0; i < BST.row_count(); ++i) {
    if (BST.row(i).get_data(2) != "1") continue;
    long i106 = 0;
    if (!leseBestPos106(BST.row(i).get_data(1), 0, i106, 0, 1) || dbStatus != 0) return -81;
    hookInstanz.SetApplHandle(ApplHandle());
    hookInstanz.UseAssocBuffer("Bestellkopf", 10699, 0, 106, 1, 0, 0);
    hookDaten.MeldungFlag = 1;
    hookDaten.SatzlisteAktiv = 0;
    hookDaten.SatzlisteVon = -1;
    hookDaten.SatzlisteBis = -1;
    hookDaten.Auftragsart() = getS(106, 2);
    hookDaten.Auftragsnummer() = getS(106, 3);
    hookDaten.Benutzer() = GV_sbkurz.Get();
    SCString modus = "750", puffer = "Bestellkopf";
    long rc = KopfupdEKA(static_cast<unsigned long>(ApplHandle()), hookInstanz, hookDaten, modus, puffer);
    hookInstanz.SyncApplBuffer("Bestellkopf");
    if (rc != 0 && rc != 2) {
      msg.sPar1 = "schreibRech:KopfupdEKA/" + Zahl(rc);
      msg.sPar2 = ff::TrimBlanks(getS(106, 3));
      if (!meldungenAus) MsgZeigen("F000231");
      return -82;
    }
    if (ereignisNr == 461 && getS(106, 30) == ff::FitLeft(getS(125, 13), DDl(106, 30))) {
      setToScs(106, 30, "");
      setToScs(106, 31, keinDatum);
    }
    if (!DbsUpdateChk(b106, 106, i106)) return -83;
  }
  // Deleting the whole invoice.
  if (ereignisNr == 461 && posRest == 0 && isn125 != 0) {
    SCString such = b125;
    if (!DbsSelectChk(such, 125, 0, 1, isn125) ) return -95;
    if (dbStatus == 0 && !DbsDeleteChk(125, such, isn125)) return -96;
  }
  if (einheit.Commit() != 0) return -97;
  geloeschte129_.clear();
  DbsUnlockChk(106, 3, 0);
  bM125 = b125;
  for (long i = 0; i < RE.row_count(); ++i) RE.row(i).set_data(1, 1, RE.row(i).get_data(1, 0));
  if (ereignisNr != 461) rechGeaendert = 0;
  aenderModus = 0;
  dbStatus = 0;
  return 0;
}
