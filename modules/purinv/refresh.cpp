// Prices of the invoice positions taken over again from their order
// positions (HolePreisNeuBELS, after question Q751016), and the field
// accessors on record images held in local texts (getString, setString).
#include <cstdlib>
#include <string>

#include "frame/fields.h"
#include "modutil/modutil.h"
#include "purinv.h"
#include "runlib/dd.h"

namespace ff = frame::fields;
using modutil::DDFeldDefiniert;

namespace {
SCString Zahl(long n) { return SCString(std::to_string(n)); }
}  // namespace

SCString SCPURINV::getString(long puffer, long feld, const SCString& modus, SCString satz) {
  const long rt = std::labs(puffer) % 1000;
  const long p = DDFeldDefiniert(rt, feld) ? DDp(rt, feld, 1) : 0;
  const long l = p > 0 ? DDl(rt, feld) : 0;
  if (p <= 0 || satz.GetLength() < p + l - 1) {
    msg.sPar1 = "getString:";
    msg.sPar2 = Zahl(rt) + "," + Zahl(feld);
    MsgZeigen("F000231");
    return SCString();
  }
  SCString t = satz.Mid(p - 1, l);
  if (modus == "T") return ff::TrimBlanks(t);
  if (modus == "U") return ff::UpperCp850(t);
  if (modus == "D") return SCString(std::to_string(ff::Number(t)));
  if (modus == "L") return Zahl(static_cast<long>(ff::Number(t)));
  return t;
}

void SCPURINV::setString(long puffer, long feld, const SCString& wert, SCString& satz) {
  const long rt = std::labs(puffer) % 1000;
  if (!DDFeldDefiniert(rt, feld)) {
    msg.sPar1 = "setString:";
    msg.sPar2 = Zahl(rt) + "," + Zahl(feld);
    MsgZeigen("F000231");
    return;
  }
  ff::PutField(satz, rt, feld, wert);
}

long SCPURINV::HolePreisNeuBELS() {
  auto ausgang = [&]() {
    msg.sPar1 = "HolePreisNeuBELS:";
    MsgZeigen("F000231");
    return 0L;
  };
  if (getS(125, 1) != leer(125, 1) || getS(125, 7) > SCString("10")) {
    MsgZeigen("F751057");
    return 0;
  }
  // Every position takes its prices from its order position; a position
  // whose order position or disposition is missing keeps its prices.
  const long anzahl = STL_REM.row_count();
  for (long r = 0; r < anzahl; ++r) {
    long a = 0, b = 0;
    if (!getRows(r, 2, a, b) || !getRePos("NUR_REP", a, b)) return ausgang();
    SCString satz = RE.row(b).get_data(1, 1);
    if (satz.IsEmpty()) {
      msg.sPar2 = "D128,get_data7/" + Zahl(r);
      return ausgang();
    }
    const SCString kopie = satz;
    bool gespeichert = true;
    long i128 = 0;
    if (!DbsSelectChk(satz, 128, 0, 1, i128) || dbStatus != 0) {
      gespeichert = false;
      satz = kopie;
    }
    dbStatus = 0;
    if (!ff::IsBlank(ff::FieldText(satz, 128, 1)) || ff::FieldText(satz, 128, 2) > SCString("10")) continue;
    b107 = ff::BlankRecord(107);
    const long k107[][2] = {{2, 10}, {3, 11}, {4, 12}, {5, 14}, {6, 15}};
    for (const auto& k : k107) setToScs(107, k[0], ff::FieldText(satz, 128, k[1]));
    long i = 0;
    if (!DbsSelectChk(b107, 107, 0, 1, i)) {
      msg.sPar2 = "RE, Lese Satz 107";
      return ausgang();
    }
    if (dbStatus != 0) continue;
    b23 = ff::BlankRecord(23);
    const long k23[][2] = {{9, 10}, {11, 11}, {12, 14}, {40, 15}};
    for (const auto& k : k23) setToScs(23, k[0], ff::FieldText(satz, 128, k[1]));
    if (!DbsSelectChk(b23, 23, 0, 4, i)) {
      msg.sPar2 = "RE, Lese Satz 23";
      return ausgang();
    }
    if (dbStatus != 0) continue;
    b128 = satz;
    setToFeld(128, 47, 107, 58);
    setToFeld(128, 103, 128, 47);
    setToFeld(128, 48, 107, 76);
    setToFeld(128, 49, 107, 77);
    setToFeld(128, 50, 107, 57);
    if (ff::UpperCp850(ff::TrimBlanks(getS(107, 76))) == "U" && ff::UpperCp850(ff::TrimBlanks(getS(23, 33))) == "U")
      setToFeld(128, 49, 23, 34);
    if (einVbBetr != 0) {
      setToFeld(128, 51, 128, 47);
      setToFeld(128, 103, 128, 47);
    }
    setToFeld(128, 52, 128, 48);
    setToFeld(128, 53, 128, 49);
    setToFeld(128, 54, 128, 50);
    setToFeld(128, 105, 128, 51);
    setToFeld(128, 55, 107, 59);
    setToFeld(128, 56, 23, 39);
    if (einVbBetr != 0) {
      setToFeld(128, 57, 107, 59);
      setToFeld(128, 58, 23, 39);
    }
    if (!posBetrMitZuAbPos(0)) {
      msg.sPar2 = "RE, PosBetraege";
      return ausgang();
    }
    satz = b128;
    if (gespeichert) {
      // The lock reads the record again: into a buffer of its own, so the
      // refreshed image is what gets written.
      long j128 = i128;
      SCString gesperrt = satz;
      long r1 = DbsLockSelectedChk(128, 1, 1, gesperrt, j128, "", "");
      if (r1 != 0 && dbStatus == 0) {
        DbsUpdateChk(satz, 128, j128);
        DbsUnlockChk(128, 3, 0);
      } else if (r1 != 0) {
        msg.sPar2 = "RE, Update Satz 128";
        return ausgang();
      }
      dbStatus = 0;
    }
    if (!RE.row(b).set_data(1, 0, satz)) {
      msg.sPar2 = "RE,set_data1,1/" + Zahl(b);
      return ausgang();
    }
    if (!RE.row(b).set_data(1, 1, satz)) {
      msg.sPar2 = "RE,set_data1,2/" + Zahl(b);
      return ausgang();
    }
    showZuAbZeilen("PURINV_4_REM", r, STLfld_REM);
  }
  return 1;
}
