// The dd255 work record (pseudo-fields declared at start-up), blanking the
// record buffers, field arithmetic and the formatted display of a field for
// the lists.
#include <cctype>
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

long SCPURINV::dd255init() {
  if (t255dd.set_column_count(3) != 0) {
    msg.sPar2 = "255dd,set_column_count";
    return 1;
  }
  t255dd.delete_all_rows();
  if (dd255set(1, 129, 20) < 0) return 2;
  for (long k = 0; k < 3; ++k) {
    dd255set(16 + 45 * k, 129, 21);
    dd255set(31 + 45 * k, 129, 22);
    dd255set(46 + 45 * k, 129, 20);
  }
  dd255set(151, 129, 21);
  dd255set(166, 129, 22);
  for (long k = 0; k < 4; ++k) {
    dd255set(181 + 30 * k, 129, 25);
    dd255set(196 + 30 * k, 129, 26);
  }
  dd255set(301, 125, 68);
  dd255set(304, 125, 69);
  dd255set(310, 125, 75);
  // Order numbers of the work record: seven characters (the disposition's
  // document number), so that 313/320, 700/707/708 and 840/847 stay apart.
  dd255set(313, 23, 11);
  dd255set(320, 23, 11);
  dd255set(401, 125, 13);
  dd255set(421, 125, 1);
  dd255set(700, 23, 11);
  dd255set(707, 125, 17);
  dd255set(708, 23, 11);
  dd255set(800, 22, 53);
  dd255set(820, 22, 53);
  dd255set(840, 23, 11);
  dd255set(847, 23, 11);
  dd255set(1000, 6, 3);
  dd255set(1025, 6, 3);
  dd255set(1050, 125, 57);
  dd255set(1055, 125, 57);
  dd255set(1060, 6, 5);
  dd255set(1064, 6, 5);
  dd255set(1068, 27, 13);
  dd255set(1074, 27, 13);
  dd255set(1080, 6, 10);
  dd255set(1081, 6, 10);
  dd255set(1082, 23, 8);
  dd255set(1085, 23, 8);
  for (long nr : {1088L, 1102L, 1116L, 1130L}) dd255set(nr, 125, 14);
  dd255set(1144, 125, 7);
  dd255set(1146, 125, 7);
  dd255set(1148, 23, 18);
  dd255set(1173, 23, 18);
  dd255set(1198, 107, 5);
  dd255set(1203, 107, 5);
  if (DDFeldDefiniert(125, 91)) {
    dd255set(1228, 125, 91);
    dd255set(1248, 125, 91);
  }
  dd255set(pf125_13b, 125, 13);
  dd255set(pf125_13c, 125, 13);
  dd255set(1268, 125, 10);
  dd255set(1283, 125, 10);
  dd255set(2013, 128, 9);
  dd255set(2606, 125, 12);
  dd255set(2613, 125, 12);
  dd255set(1300, 114, 2);
  dd255set(1400, 114, 2);
  for (long nr : {1427L, 1434L, 1520L}) dd255set(nr, 119, 9);
  for (long nr : {1700L, 1715L, 1730L, 1745L}) dd255set(nr, 140, 18);
  dd255set(2023, 119, 9);
  dd255set(2500, 6, 5);
  dd255set(2520, 6, 5);
  dd255set(2540, 100, 7);
  dd255set(2555, 100, 7);
  dd255set(2570, 100, 40);
  dd255set(2578, 100, 40);
  dd255set(2586, 100, 12);
  dd255set(2592, 100, 12);
  dd255set(2598, 100, 11);
  dd255set(2601, 100, 11);
  dd255set(2620, 106, 105);
  dd255set(2623, 106, 105);
  long n = 0;
  for (long nr : {3000L, 3015L, 3030L, 3045L}) dd255set(nr, 125, (n++ % 2) ? 28 : 27);
  n = 0;
  for (long nr : {3060L, 3075L, 3090L, 3105L}) dd255set(nr, 125, (n++ % 2) ? 23 : 22);
  n = 0;
  for (long nr : {3120L, 3135L, 3150L, 3165L, 3200L, 3215L}) dd255set(nr, 125, (n++ % 2) ? 28 : 27);
  dd255set(3230, 125, 37);
  dd255set(3245, 125, 38);
  dd255set(3260, 125, 22);
  dd255set(3275, 125, 23);
  dd255set(3400, 125, 27);
  dd255set(3415, 125, 28);
  dd255set(3430, 125, 37);
  dd255set(3445, 125, 38);
  dd255set(3460, 125, 22);
  dd255set(3475, 125, 23);
  dd255set(3600, 125, 27);
  dd255set(3615, 125, 28);
  dd255set(3630, 125, 22);
  dd255set(3645, 125, 23);
  dd255set(pf125_13a, 125, 13);
  return 0;
}

long SCPURINV::dd255set(long nr, long satz, long feld) {
  bool ok = nr != 0 && (DDFeldDefiniert(satz, feld) || nr == 1228 || nr == 1248);
  if (ok) {
    long breite = (nr == 1228 || nr == 1248) ? 20 : DDl(satz, feld, 1);
    ok = dd255satz.GetLength() >= nr + breite - 1;
  }
  if (ok) {
    long r = t255dd.insert_row(-1);
    if (r < 0) {
      msg.sPar2 = "255dd,insert_row";
      ok = false;
    } else {
      GridRt& z = t255dd.row(r);
      if (!z.set_data(0, Zahl(nr))) {
        msg.sPar2 = "255dd,set_data0";
        ok = false;
      } else if (!z.set_data(1, Zahl(satz))) {
        msg.sPar2 = "255dd,set_data1";
        ok = false;
      } else if (!z.set_data(2, Zahl(feld))) {
        msg.sPar2 = "255dd,set_data2";
        ok = false;
      }
      if (ok) return r;
    }
  }
  msg.sPar1 = "dd255set:" + Zahl(nr) + "/";
  MsgZeigen("F000231");
  return -1;
}

long SCPURINV::dd255(long nr, long& satz, long& feld) {
  bool ok = false;
  if (nr != 0 && t255dd.row_count() > 0) {
    const SCString text = Zahl(nr);
    for (long i = 0; i < t255dd.row_count(); ++i) {
      const GridRt& z = t255dd.row(i);
      if (z.get_data(0) != text) continue;
      satz = ff::WholeNumber(z.get_data(1));
      feld = ff::WholeNumber(z.get_data(2));
      ok = satz != 0 && feld != 0;
      break;
    }
  }
  if (!ok) {
    Spur("dd255-", "PIS:" + Zahl(nr));
    return 0;
  }
  return 1;
}

long SCPURINV::satz146Vorhanden() {
  if (!DDFeldDefiniert(23, 75)) return 0;
  if (!DDFeldDefiniert(100, 138)) return 0;
  if (!DDFeldDefiniert(106, 105)) return 0;
  return DbsDDQueryTable(146) == 0 ? 1 : 0;
}

long SCPURINV::initPuffer(long modus) {
  satz146 = satz146Vorhanden();
  b6 = ff::BlankRecord(6);
  b22 = ff::BlankRecord(22);
  b88 = ff::BlankRecord(88);
  b23 = ff::BlankRecord(23);
  b24 = ff::BlankRecord(24);
  b25 = ff::BlankRecord(25);
  b27 = ff::BlankRecord(27);
  b40 = ff::BlankRecord(40);
  b44 = ff::BlankRecord(44);
  b61 = ff::BlankRecord(61);
  b65 = ff::BlankRecord(65);
  b84 = ff::BlankRecord(84);
  b86 = ff::BlankRecord(86);
  b1100 = ff::BlankRecord(100);
  if (modus != 2) b100 = b1100;
  b101 = ff::BlankRecord(101);
  b104 = ff::BlankRecord(104);
  b106 = ff::BlankRecord(106);
  b107 = ff::BlankRecord(107);
  b110 = ff::BlankRecord(110);
  b114 = ff::BlankRecord(114);
  b116 = ff::BlankRecord(116);
  b117 = ff::BlankRecord(117);
  if (modus == 2) {
    bM125 = b125;
    setToScs(125, 0, "");
    setToFeld(125, 13, -125, 13);
    setToFeld(125, 10, -125, 10);
    bM125 = b125;
  } else {
    setToScs(125, 0, "");
  }
  setToScs(1125, 0, "");
  b10125 = b125;
  b11125 = b125;
  b128 = ff::BlankRecord(128);
  b1128 = b128;
  b10128 = b128;
  b11128 = b128;
  b129 = ff::BlankRecord(129);
  b1129 = b129;
  b10129 = b129;
  b11129 = b129;
  b138 = ff::BlankRecord(138);
  b139 = ff::BlankRecord(139);
  b140 = ff::BlankRecord(140);
  bM140 = b140;
  b1140 = b140;
  b10140 = b140;
  b11140 = b140;
  b2140 = b140;
  bM2140 = b140;
  return 1;
}

void SCPURINV::initSaetze(long modus) {
  for (long nr : {6L, 27L, 104L, 116L}) setToScs(nr, 0, "");
  if (modus != 1) {
    setToScs(23, 0, "");
    setToScs(107, 0, "");
  }
  if (modus != 2) setToScs(22, 0, "");
}

long SCPURINV::rechne(long puffer, long ziel, long f1, char op, long f2) {
  double wert = 0;
  if (op == '+') {
    wert = getD(puffer, f1) + getD(puffer, f2);
  } else if (op == '-') {
    wert = getD(puffer, f1) - getD(puffer, f2);
  } else {
    msg.sPar1 = "rechne,Operand:";
    msg.sPar2 = SCString(1, op);
    MsgZeigen("F000231");
    return 0;
  }
  SetToDOUBLE(puffer, ziel, wert);
  return 1;
}

SCString SCPURINV::formatAusPuffer(long puffer, long feld, const SCString& format, long trimmen, SCString& label) {
  SCString text;
  SCString fmt = format;
  bool fehler = false;
  switch (puffer) {
    case 6: case 22: case 23: case 100: case 104: case 106: case 107: case 116: case 117: case 125: case 128:
    case 129: case 139: case 140: case 1100: case 2140:
      text = getS(puffer, feld, "");
      if (text.IsEmpty()) fehler = true;
      else fmt = DDf(satzNrAusPuffer(puffer), feld, 1);
      break;
    case 255:
    case 260: {
      long laenge = -1;
      char c = format.IsEmpty() ? ' ' : format[0];
      if (c == 'C') {
        laenge = ff::WholeNumber(format.Mid(1));
      } else if (c == 'N' || c == 'n') {
        SCString rest = format.Mid(1);
        long punkt = rest.Find('.');
        long ganz = ff::WholeNumber(punkt >= 0 ? rest.Left(punkt) : rest);
        laenge = punkt >= 0 ? ganz + ff::WholeNumber(rest.Mid(punkt + 1)) + 1 : ganz;
        if (c == 'N') laenge += 1;
      } else if (c == 'D') {
        laenge = 6;
      } else if (c == 'd') {
        laenge = 8;
      }
      if (laenge < 0) fehler = true;
      else text = ff::MidPadded(puffer == 255 ? dd255satz : b260, feld, laenge);
      break;
    }
    default:
      fehler = true;
  }
  if (fehler) {
    msg.sPar1 = Zahl(feld);
    msg.sPar2 = Zahl(puffer);
    msg.sPar3 = format;
    msg.sPar4 = label;
    MsgZeigen("F751009");
    return "*";
  }
  return formatKDT(text, fmt, trimmen);
}
