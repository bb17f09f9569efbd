// Readers of orders, order positions, dispositions, stock movements and
// master data into the record buffers, and the merged movement cursor over
// record types 22 and 138. A reader returns 0 only when the database call
// failed; a missing record shows in dbStatus.
#include <string>

#include "frame/fields.h"
#include "purinv.h"
#include "modutil/modutil.h"
#include "runlib/dd.h"
#include "runlib/sil.h"

namespace ff = frame::fields;

namespace {
SCString Zahl(long n) { return SCString(std::to_string(n)); }
}  // namespace

long SCPURINV::leseBestPos106(const SCString& schl, long sperre, long& isnVar, long wiederher, long meldung) {
  if (ff::CharAt(schl, 1) == 'X') return 1;
  dbStatus = 0;
  auto schluessel = [&]() {
    setToScs(106, 0, "");
    setToScs(106, 2, schl.Left(DDl(106, 2)));
    setToScs(106, 3, schl.Mid(2));
  };
  schluessel();
  msg.sPar1 = getS(106, 2) + "/" + getS(106, 3);
  if (!DbsSelectChk(b106, 106, sperre, 1, isnVar, meldung, "F000116")) return 0;
  if (dbStatus != 0 && wiederher == 1) schluessel();
  return 1;
}

long SCPURINV::leseBepo(long quelle) {
  dbStatus = 0;
  setToScs(107, 0, "");
  if (getS(128, 10) == "X") return 1;
  if (quelle == 22) {
    setToFeld(107, 2, 22, 18);
    setToFeld(107, 3, 22, 19);
    setToScs(107, 4, "5");
    setToFeld(107, 5, 22, 20);
    setToFeld(107, 6, 22, 39);
    if (getS(107, 2) == leer(107, 2)) {
      setToFeld(107, 7, 22, 16);
      setToFeld(107, 8, 22, 5);
      setToFeld(107, 45, 104, 16);
      setToFeld(23, 14, 22, 13);
      setToFeld(23, 15, 22, 14);
      setToFeld(23, 16, 22, 15);
      setToFeld(23, 18, 22, 17);
      setToFeld(23, 33, 22, 28);
      double f = getD(22, 29);
      SetToDOUBLE(23, 34, f == 0 ? 1.0 : 1.0 / f);
      setToFeld(23, 35, 22, 30);
      bepoGefunden = 0;
      return 1;
    }
    if (!DbsSelectChk(b107, 107, 0, 1, isn)) return 0;
    if (dbStatus == 0) {
      bepoGefunden = 1;
    } else {
      msg.sPar1 = getS(22, 19);
      msg.sPar2 = getS(22, 20);
      MsgZeigen("F751045");
    }
    return 1;
  }
  if (quelle == 106) {
    setToFeld(107, 2, 106, 2);
    setToFeld(107, 3, 106, 3);
    if (!DbsSelectChk(b107, 107, 0, 1, isn)) return 0;
    if (dbStatus == 0) bepoGefunden = 1;
    return 1;
  }
  if (quelle == 128) {
    setToFeld(107, 2, 128, 10);
    setToFeld(107, 3, 128, 11);
    setToFeld(107, 4, 128, 12);
    setToFeld(107, 5, 128, 14);
    setToFeld(107, 6, 128, 15);
    if (!DbsSelectChk(b107, 107, 0, 1, isn)) return 0;
    if (dbStatus != 0) {
      setToScs(107, 0, "");
      msg.sPar1 = getS(128, 11);
      msg.sPar2 = getS(128, 14);
      MsgZeigen("F751045");
    }
    return 1;
  }
  Spur("leseBepo-", Zahl(quelle));
  return 0;
}

long SCPURINV::leseDis(long quelle) {
  dbStatus = 0;
  setToScs(23, 0, "");
  bepoGefunden = 0;
  if (getS(128, 10) == "X") return 1;
  msg.sPar1 = getS(107, 2) + getS(107, 3) + "/" + getS(107, 5);
  if (quelle == 107) {
    setToFeld(23, 9, 107, 2);
    setToFeld(23, 11, 107, 3);
    setToFeld(23, 12, 107, 5);
    setToFeld(23, 40, 107, 6);
  } else if (quelle == 128) {
    setToFeld(23, 9, 128, 10);
    setToFeld(23, 11, 128, 11);
    setToFeld(23, 12, 128, 14);
    setToFeld(23, 40, 128, 15);
  } else {
    Spur("leseDis/", Zahl(quelle));
    return 0;
  }
  if (!DbsSelectChk(b23, 23, 0, 4, isn, 1, "F751010")) return 0;
  if (quelle == 107 && dbStatus == 0) bepoGefunden = 1;
  if (quelle == 128 && dbStatus != 0) setToScs(23, 0, "");
  return 1;
}

long SCPURINV::leseBew(long quelle) {
  dbStatus = 0;
  setToScs(22, 0, "");
  if (quelle == 22) {
    setToFeld(22, 5, -22, 5);
    return DbsSelectChk(b22, 22, 0, 5, isn) ? 1 : 0;
  }
  if (quelle == 128) {
    if (getS(128, 16) == leer(128, 16)) return 1;
    setToFeld(22, 7, 128, 16);
    setToFeld(22, 10, 128, 17);
    setToFeld(22, 11, 128, 18);
    long rt = getS(6, 1) == "P" ? 138 : 22;
    if (!DbsSelectChk(b22, rt, 0, 4, isn)) return 0;
    if (dbStatus != 0) setToScs(22, 0, "");
    if (einMaterialKorrektur) {
      long st = 0;
      ff::OverwriteAt(dd255satz, 1444, ff::FitLeft(testDatum(GV_termin.Get(), -einMaterialKorrekturVon, st), 8));
      ff::OverwriteAt(dd255satz, 1452, ff::FitLeft(GV_termin.Get(), 8));
    }
    return 1;
  }
  Spur("leseBew/", Zahl(quelle));
  return 0;
}

long SCPURINV::leseBewFolge(const SCString& modus, const SCString& filter) {
  // Status of a stream after its select or fetch: 10 counts as a record.
  auto status = [&]() { return dbStatus == 10 ? 0L : dbStatus; };
  if (modus == "start") {
    setToScs(-22, 0, "");
    setToScs(-22, 18, bestKz);
    setToFeld(-22, 19, 255, 840);
    setToFeld(-22, 53, 255, 800);
    bewPuffer22 = bM22;
    b138 = bM22;
    bewZuBestellung = 1;
    bewSchluessel = getL(255, 840) == 0 ? 7 : 2;
    if (!DbsSelectChk(bewPuffer22, 22, 0, bewSchluessel, isn)) return 0;
    bM22 = bewPuffer22;
    bewStatus22 = status();
    if (!DbsSelectChk(b138, 138, 0, bewSchluessel, isn)) return 0;
    bewStatus138 = status();
    bewQuelle = 22;
  } else {
    if (bewQuelle == 22) {
      if (bewStatus22 < 1) {
        if (!DbsFetchNextChk(bewPuffer22, 22, 0, bewSchluessel, isn)) return 0;
        bewStatus22 = dbStatus;
      }
      bM22 = bewPuffer22;
    } else {
      if (bewStatus138 < 1) {
        if (!DbsFetchNextChk(b138, 138, 0, bewSchluessel, isn)) return 0;
        bewStatus138 = dbStatus;
      }
      if (bewStatus22 < 1) bM22 = bewPuffer22;
    }
  }
  for (;;) {
    dbStatus = 0;
    if (bewStatus22 != 0 && bewStatus138 != 0) {
      dbStatus = bewStatus22;
      return 1;
    }
    const SCString pf800 = getS(255, 800), pf840 = getS(255, 840);
    const SCString filterT = ff::TrimBlanks(filter);
    auto pruefe = [&](const SCString& s, long& st) {
      if (st != 0) return;
      SCString f53 = ff::FieldText(s, 22, 53), f19 = ff::FieldText(s, 22, 19);
      SCString f18 = ff::TrimBlanks(ff::FieldText(s, 22, 18));
      if (bewSchluessel == 2) {
        if (!ff::IsBlank(pf800) && f53 != pf800) st = -1;
        if (f18 != ff::TrimBlanks(bestKz) || f19 != ff::FitLeft(pf840, f19.GetLength())) st = 17;
      } else if (f53 != pf800) {
        st = 17;
      }
      if (st != 0) return;
      if (ff::FieldText(s, 22, 1) != " ") st = -1;
      else if (ff::IsBlank(ff::FieldText(s, 22, 51))) st = -1;
      else if (ff::FieldText(s, 22, 7) != weKz) st = -1;
      else if (f18 != ff::TrimBlanks(bestKz) || ff::IsBlank(f19) || ff::WholeNumber(f19) == 0) {
        if (bewSchluessel == 2) {
          st = 17;
        } else {
          st = -1;
          bewZuBestellung = 0;
        }
      } else if (bewSchluessel == 7 && !filterT.IsEmpty() && ff::TrimBlanks(ff::FieldText(s, 22, 16)) != filterT) {
        st = -1;
      }
    };
    pruefe(bM22, bewStatus22);
    pruefe(b138, bewStatus138);
    if (bewStatus22 < 0) {
      bewQuelle = 22;
      if (!DbsFetchNextChk(bewPuffer22, 22, 0, bewSchluessel, isn)) return 0;
      bewStatus22 = dbStatus;
      bM22 = bewPuffer22;
      continue;
    }
    if (bewStatus138 < 0) {
      bewQuelle = 138;
      if (!DbsFetchNextChk(b138, 138, 0, bewSchluessel, isn)) return 0;
      bewStatus138 = dbStatus;
      if (bewStatus22 < 1) bM22 = bewPuffer22;
      continue;
    }
    break;
  }
  bewQuelle = 22;
  dbStatus = 0;
  if (bewStatus22 == 0 && bewStatus138 == 0) {
    long f = bewSchluessel == 2 ? 20 : 5;
    if (ff::FieldText(bM22, 22, f) > ff::FieldText(b138, 138, f)) {
      bM22 = b138;
      bewQuelle = 138;
    }
  } else if (bewStatus138 == 0) {
    bM22 = b138;
    bewQuelle = 138;
  } else {
    dbStatus = bewStatus22;
  }
  return 1;
}

long SCPURINV::leseKonto121(SCString& puffer) {
  if (!DbsSelectChk(puffer, 121, 0, 1, isn)) {
    puffer = ff::BlankRecord(121);
    return 0;
  }
  if (dbStatus != 0) puffer = ff::BlankRecord(121);
  return 1;
}

long SCPURINV::leseSatz27(const SCString& schl, long meldung) {
  setToScs(27, 0, "");
  setToScs(27, 1, schl);
  msg.sPar1 = schl;
  return DbsSelectChk(b27, 27, 0, 1, isn27, meldung, "F000043") ? 1 : 0;
}

long SCPURINV::leseTeil(const SCString& modus, const SCString& teil, const SCString& zweit, const SCString& platz,
                        long meldung) {
  if (modus == "nur116") {
    setToScs(116, 0, "");
    setToScs(116, 1, zweit);
    setToScs(116, 3, teil);
    if (!DbsSelectChk(b116, 116, 0, 2, isn)) return 0;
    if (dbStatus != 0) {
      dbStatus = 0;
      setToScs(116, 0, "");
      return 0;
    }
    return 1;
  }
  if (modus != "ohne006" && modus != "nur104") {
    setToScs(6, 0, "");
    setToScs(6, 3, teil);
    msg.sPar1 = teil;
    if (!DbsSelectChk(b6, 6, 0, 1, isn, meldung, "F000052")) return 0;
    if (modus == "XML006" && dbStatus != 0) return 0;
    if (modus == "nur006" || modus == "XML006") return 1;
  }
  setToScs(104, 0, "");
  setToScs(104, 1, teil);
  msg.sPar1 = teil;
  if (!DbsSelectChk(b104, 104, 0, 1, isn, meldung, "F000238")) return 0;
  if (modus == "nur104") return 1;
  if (!leseSatz27(teil, meldung)) return 0;
  setToScs(24, 0, "");
  if (modus != "ohne024") {
    if (!platz.IsEmpty() && !ff::IsBlank(platz)) {
      setToScs(24, 3, teil);
      setToScs(24, 4, platz);
      msg.sPar1 = teil;
      msg.sPar2 = platz;
      if (!DbsSelectChk(b24, 24, 0, 1, isn, meldung, "F000137")) return 0;
    }
    if (zweit.IsEmpty()) return 1;
  }
  setToScs(116, 0, "");
  setToScs(116, 1, zweit);
  setToScs(116, 2, teil);
  if (!DbsSelectChk(b116, 116, 0, 1, isn)) return 0;
  if (dbStatus != 0) {
    dbStatus = 0;
    setToScs(116, 0, "");
  }
  return 1;
}

long SCPURINV::leseKurs(const SCString& waehrung) {
  dbStatus = 0;
  setToScs(44, 0, "");
  kursGelesen = 0;
  if (!ff::IsBlank(waehrung) && ff::TrimBlanks(waehrung) != ff::TrimBlanks(lwkz)) {
    setToScs(44, 1, waehrung);
    msg.sPar1 = getS(44, 1);
    if (!DbsSelectChk(b44, 44, 0, 1, isn, 1, "F000150")) return 0;
    kursGelesen = 1;
  }
  if (dbStatus != 0 || kursGelesen == 0) {
    SetToDOUBLE(44, 4, 1.0);
    SetToDOUBLE(44, 5, 1.0);
    if (modutil::DDFeldDefiniert(44, 7)) setToScs(44, 7, keinDatum);
  }
  if (kursGelesen && dbStatus == 0 && modutil::DDFeldDefiniert(44, 7) && modutil::DDFeldDefiniert(44, 8)) {
    SCString d = "19" + getS(44, 8);
    if (d.Mid(2, 2) < SCString("80")) d = "20" + d.Mid(2);
    setToScs(44, 7, d);
  }
  if (rechGespeichert == 0 && getL(106, 48) == 2) {
    setToFeld(125, 19, 44, 4);
    if (modutil::DDFeldDefiniert(44, 7)) setToFeld(125, 20, 44, 7);
    setToFeld(125, 21, 44, 5);
  }
  return 1;
}

long SCPURINV::leseWaehrung(const SCString& schl, const SCString& modus) {
  setToScs(101, 0, "");
  if (!ff::IsBlank(schl)) {
    setToScs(101, 1, schl);
    msg.sPar1 = schl;
    if (!DbsSelectChk(b101, 101, 0, 1, isn, 1, "F000237")) return 0;
    if (dbStatus != 0) {
      setToScs(101, 0, "");
    } else if (modus == "To125") {
      const long paare[][2] = {{47, 2}, {48, 3}, {50, 4}, {51, 5}, {53, 6}, {71, 10}};
      for (const auto& p : paare)
        if (modutil::DDFeldDefiniert(101, p[1])) setToFeld(125, p[0], 101, p[1]);
      if (getL(101, 7) < 2) setToFeld(125, 46, 125, 14);
    }
  }
  if (getS(125, 45) != ff::FitLeft(schl, DDl(125, 45)) || modus == "To125") valutaDatum(getS(125, 14), 0, "");
  return 1;
}

SCString SCPURINV::leseSatz35(const SCString& wert) {
  SCString satz = ff::BlankRecord(35);
  if (ff::IsBlank(wert)) return satz;
  ff::OverwriteAt(satz, DDp(35, 1), "0");
  ff::OverwriteAt(satz, DDp(35, 2), wert.Left(satz.GetLength() - DDp(35, 2) + 1));
  long i35 = 0;
  DbsSelectChk(satz, 35, 0, 1, i35);
  if (dbStatus != 0) satz = ff::BlankRecord(35);
  return satz;
}

long SCPURINV::leseLief(const SCString& nummer, SCString& puffer) {
  if (satz146) {
    satz146Schluessel = "";
    if (getS(106, 105) != leer(106, 105)) satz146Schluessel = getS(106, 105);
  }
  puffer = ff::BlankRecord(100);
  if (ff::IsBlank(nummer)) {
    dbStatus = -1;
    return 1;
  }
  if (ff::TrimBlanks(nummer).GetLength() > DDl(100, 3)) {
    dbStatus = -2;
    return 1;
  }
  ff::PutField(puffer, 100, 3, ff::TrimBlanks(nummer));
  msg.sPar1 = nummer;
  long i100 = 0;
  if (!DbsSelectChk(puffer, 100, 0, 1, i100, 1, "F000122")) return 0;
  if (dbStatus != 0) ff::PutField(puffer, 100, 3, ff::TrimBlanks(nummer));
  return 1;
}

long SCPURINV::leseSatz117() {
  setToScs(117, 0, "");
  if (getS(125, 11) == leer(125, 11)) {
    dbStatus = -1;
    return 1;
  }
  msg.sPar1 = getS(125, 11);
  msg.sPar2 = getS(125, 72);
  setToFeld(117, 3, 125, 72);
  setToFeld(117, 4, 125, 11);
  long i117 = 0;
  if (!DbsSelectChk(b117, 117, 0, 1, i117, 1, "F751051") || dbStatus != 0) {
    setToScs(117, 0, "");
    return 0;
  }
  return 1;
}

long SCPURINV::kursAbfrage() {
  if (einRechDatKurs == 0 || ff::TrimBlanks(getS(125, 18)) == ff::TrimBlanks(lwkz)) return 1;
  setToFeld(125, 20, 125, 14);
  SCString ausdruck = ausINI_String("PURINV", "KURSABFRAGE", "");
  double kurs = ff::Number(SilDo(ausdruck, ApplHandle()));
  SetToDOUBLE(125, 19, kurs);
  if (kurs == 0) {
    msg.sPar1 = getS(125, 18, "T");
    msg.sPar2 = getS(125, 14, "T");
    MsgZeigen("F751055");
    setFeldFlag1Wert2(1, 125019);
    return 0;
  }
  return 1;
}
