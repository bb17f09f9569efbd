// The record-buffer layer of the purchasing modules: field access by buffer
// and field number, writers, checked database calls, messages, list
// definitions, settings readers and conversions (see rcbuf.h).
#include "rcbuf/rcbuf.h"

#include <cmath>
#include <cstdlib>
#include <string>

#include "frame/fields.h"
#include "modutil/modutil.h"
#include "runlib/dbs.h"
#include "runlib/dd.h"
#include "runlib/fmt.h"
#include "runlib/gui.h"
#include "runlib/ini.h"
#include "runlib/prot.h"

namespace rcbuf {

namespace ff = frame::fields;

namespace {
SCString Zahl(long n) { return SCString(std::to_string(n)); }
SCString PufferFeld(long puffer, long feld) { return Zahl(puffer) + "," + Zahl(feld); }
bool SperreAndererNutzer(unsigned long st) { return st >= 640 && st <= 671; }
}  // namespace

long PufferHost::satzNrAusPuffer(long nr) { return std::labs(nr) % 1000; }

SCString PufferHost::feldAusSatz(const SCString& satz, long satzart, long feld) {
  long pos = DDp(satzart, feld, 1);
  long len = DDl(satzart, feld, 1);
  if (pos < 1 || len < 1) return SCString();
  return ff::MidClipped(satz, pos, len);
}

bool PufferHost::feldOrt(long puffer, long feld, long& pos, long& len) {
  if (puffer == 255) {
    long satz = 0, f = 0;
    if (!dd255(feld, satz, f)) return false;
    len = DDl(satz, f, 1);
    pos = feld;
    return len > 0;
  }
  long satz = satzNrAusPuffer(puffer);
  if (!modutil::DDFeldDefiniert(satz, feld)) return false;
  pos = DDp(satz, feld, 1);
  len = DDl(satz, feld, 1);
  return len > 0;
}

SCString PufferHost::getS(long puffer, long feld, const SCString& modus) {
  SCString text;
  bool ok = false;
  if (puffer == 255) {
    long satz = 0, f = 0;
    if (dd255(feld, satz, f)) {
      SCString* w = Puffer(255);
      long len = DDl(satz, f, 1);
      if (w && len > 0 && w->GetLength() >= feld + len - 1) {
        text = ff::MidClipped(*w, feld, len);
        ok = true;
      }
    }
  } else {
    long satz = satzNrAusPuffer(puffer);
    SCString* b = Puffer(puffer);
    if (b && modutil::DDFeldDefiniert(satz, feld)) {
      text = feldAusSatz(*b, satz, feld);
      ok = true;
    }
  }
  if (!ok || text.IsEmpty()) {
    Spur("getS:", PufferFeld(puffer, feld));
    return SCString();
  }
  if (modus == "T") return ff::TrimBlanks(text);
  if (modus == "U") return ff::UpperCp850(text);
  return text;
}

double PufferHost::getD(long puffer, long feld) { return ff::Number(getS(puffer, feld)); }

long PufferHost::getL(long puffer, long feld) { return static_cast<long>(std::trunc(getD(puffer, feld))); }

SCString PufferHost::leer(long satzart, long feld) {
  long len = 0;
  if (satzart == 255) {
    long satz = 0, f = 0;
    if (dd255(feld, satz, f)) {
      SCString* w = Puffer(255);
      long l = DDl(satz, f, 1);
      if (w && w->GetLength() >= feld + l - 1) len = l;
    }
  } else if (modutil::DDFeldDefiniert(satzart, feld)) {
    len = DDl(satzart, feld, 1);
  }
  if (len <= 0) {
    Spur("leer:", PufferFeld(satzart, feld));
    return SCString();
  }
  return SCString(static_cast<size_t>(len), ' ');
}

void PufferHost::setToScs(long puffer, long feld, const SCString& text) {
  SCString* b = Puffer(puffer);
  long pos = 0, len = 0;
  bool ok = b != nullptr;
  SCString wert = text;
  if (ok && feld == 0) {
    if (puffer == 255) {
      ok = false;
    } else {
      pos = 1;
      len = SvcQueryRecordLen(satzNrAusPuffer(puffer));
      ok = len > 0;
      wert = SCString(static_cast<size_t>(len > 0 ? len : 0), ' ');
    }
  } else if (ok) {
    ok = feldOrt(puffer, feld, pos, len);
    if (ok && puffer == 255 && b->GetLength() < pos + len - 1) ok = false;
  }
  if (!ok) {
    Spur("setToScs:", PufferFeld(puffer, feld));
    return;
  }
  if (feld == 0) {
    *b = wert;
    return;
  }
  // The field keeps its length: the text is cut or padded; a buffer that
  // does not reach the field grows with blanks. A numeric field keeps the
  // runtime's right-aligned digit text, so a key copied from a text field
  // selects the stored record.
  SCString feldText = ff::FitLeft(wert, len);
  if (puffer != 255) {
    SCString t = ff::TrimBlanks(wert);
    if (!t.IsEmpty() && t.GetLength() <= len && ff::IsNumericField(satzNrAusPuffer(puffer), feld))
      feldText = ff::FitRight(t, len);
  }
  ff::OverwriteAtGrowing(*b, pos, feldText);
}

void PufferHost::SetToDOUBLE(long puffer, long feld, double wert) {
  long satz = 0, f = feld;
  bool ok = true;
  if (puffer == 255) {
    ok = dd255(feld, satz, f) != 0;
  } else {
    satz = satzNrAusPuffer(puffer);
    ok = modutil::DDFeldDefiniert(satz, feld) != 0;
  }
  SCString text = ok ? FeldFormat(wert, satz, f) : SCString();
  if (text.IsEmpty()) {
    Spur("SetToDOUBLE:", PufferFeld(puffer, feld));
    return;
  }
  // A value that does not fit its field has been reported by the formatter
  // and is not stored.
  if (text.Left(2) == "**") return;
  setToScs(puffer, feld, text);
}

void PufferHost::setToFeld(long zielPuffer, long zielFeld, long quellPuffer, long quellFeld) {
  setToScs(zielPuffer, zielFeld, getS(quellPuffer, quellFeld));
}

void PufferHost::setTeilString(long puffer, long feld, long pos, const SCString& text) {
  long n = text.GetLength();
  if (n == 0 || pos < 1) return;
  SCString feldText = getS(puffer, feld);
  long l = feldText.GetLength();
  if (pos + n > l + 1) n = l - pos + 1;
  if (n <= 0) return;
  ff::OverwriteAt(feldText, pos, text.Left(n));
  setToScs(puffer, feld, feldText);
}

long PufferHost::vorbelegen(GridRtBase& liste) {
  for (long i = 0; i < liste.row_count(); ++i) {
    const GridRt& r = liste.row(i);
    setToFeld(ff::WholeNumber(r.get_data(2)), ff::WholeNumber(r.get_data(3)), ff::WholeNumber(r.get_data(0)),
              ff::WholeNumber(r.get_data(1)));
  }
  return 1;
}

// ---- Checked database calls ----

long PufferHost::DbsSelectChk(SCString& puffer, long satzart, long modus, long index, long& isn, long zeigen,
                              const SCString& meldung) {
  unsigned long st = DbsSelect(ApplHandle(), satzart, modus, index, puffer, isn);
  dbStatus = static_cast<long>(st);
  if (st == dbs::kOk) return 1;
  if (st == dbs::kNextDelivered || st == dbs::kNotFound) {
    if (zeigen) {
      msg.sMeldung = meldung.IsEmpty() ? SCString("F000008") : meldung;
      MsgZeigen("");
      puffer = ff::BlankRecord(satzart);
    }
    return 1;
  }
  sysFehler.appl = ApplHandle();
  sysFehler.lFehler = dbStatus;
  SvcSysError(sysFehler);
  puffer = ff::BlankRecord(satzart);
  return 0;
}

long PufferHost::DbsFetchNextChk(SCString& puffer, long satzart, long modus, long index, long& isn) {
  unsigned long st = DbsFetchNext(ApplHandle(), satzart, modus, index, puffer, isn);
  if (st == dbs::kOutsideRange) st = dbs::kOk;
  dbStatus = static_cast<long>(st);
  if (st == dbs::kOk || st == dbs::kEndOfIndex) return 1;
  sysFehler.appl = ApplHandle();
  sysFehler.lFehler = dbStatus;
  SvcSysError(sysFehler);
  return 0;
}

long PufferHost::DbsFetchPrevChk(SCString& puffer, long satzart, long modus, long index, long& isn) {
  unsigned long st = DbsFetchPrev(ApplHandle(), satzart, modus, index, puffer, isn);
  if (st == dbs::kOutsideRange) st = dbs::kOk;
  dbStatus = static_cast<long>(st);
  if (st == dbs::kOk || st == dbs::kEndOfIndex) return 1;
  sysFehler.appl = ApplHandle();
  sysFehler.lFehler = dbStatus;
  SvcSysError(sysFehler);
  return 0;
}

long PufferHost::DbsInsertChk(SCString& puffer, long satzart, long& isn) {
  unsigned long st = DbsInsert(ApplHandle(), satzart, puffer, isn, 0);
  dbStatus = static_cast<long>(st);
  if (st == dbs::kOk) return 1;
  if (st >= 40 && st <= 44) {
    dbFehler.appl = ApplHandle();
    dbFehler.lFehler = dbStatus;
    SvcDBError(dbFehler);
    if (dbFehler.lAntwort == 0) {
      dbStatus = 0;
      return 1;
    }
    return 0;
  }
  sysFehler.appl = ApplHandle();
  sysFehler.lFehler = dbStatus;
  SvcSysError(sysFehler);
  if (st == dbs::kDuplicate) {
    msg.sPar1 = ff::MidClipped(puffer, 1, 30);
    msg.sPar2 = ff::MidClipped(puffer, 31, 30);
    if (satzart == 129) msg.sPar2 += "+" + ff::MidClipped(puffer, 391, 32);
    MsgZeigen("F000243");
  }
  return 0;
}

long PufferHost::DbsUpdateChk(SCString& puffer, long satzart, long isn) {
  unsigned long st = DbsUpdate(ApplHandle(), satzart, puffer, static_cast<unsigned long>(isn), 0);
  dbStatus = static_cast<long>(st);
  if (st == dbs::kOk) return 1;
  if (st >= 40 && st <= 44) {
    dbFehler.appl = ApplHandle();
    dbFehler.lFehler = dbStatus;
    SvcDBError(dbFehler);
    if (dbFehler.lAntwort == 0) {
      dbStatus = 0;
      return 1;
    }
    return 0;
  }
  sysFehler.appl = ApplHandle();
  sysFehler.lFehler = dbStatus;
  SvcSysError(sysFehler);
  return 0;
}

long PufferHost::DbsDeleteChk(long satzart, SCString& puffer, long isn) {
  unsigned long st = DbsDelete(ApplHandle(), satzart, puffer, static_cast<unsigned long>(isn));
  dbStatus = static_cast<long>(st);
  if (st == dbs::kOk || st == dbs::kGone || st == 30) return 1;
  sysFehler.appl = ApplHandle();
  sysFehler.lFehler = dbStatus;
  SvcSysError(sysFehler);
  return 0;
}

long PufferHost::DbsLockSelectedChk(long satzart, long modus, long index, SCString& puffer, long isn,
                                    const SCString& aktion, const SCString& meldung) {
  unsigned long st = DbsLockSelected(ApplHandle(), satzart, modus, index, puffer, static_cast<unsigned long>(isn));
  dbStatus = static_cast<long>(st);
  if (st == dbs::kOk) return 1;
  bool abbruch = aktion == "Abbruch";
  if (SperreAndererNutzer(st)) {
    if (!meldung.IsEmpty()) {
      msg.sMeldung = meldung;
      MsgZeigen("");
    } else {
      sysFehler.appl = ApplHandle();
      sysFehler.lFehler = dbStatus;
      SvcSysError(sysFehler);
    }
    return abbruch ? 0 : 1;
  }
  sysFehler.appl = ApplHandle();
  sysFehler.lFehler = dbStatus;
  SvcSysError(sysFehler);
  return 0;
}

long PufferHost::DbsTestLockOnISNChk(long satzart, long isn, long zeigen, const SCString& meldung) {
  long zustand = 0;
  unsigned long st = DbsTestLockOnISN(ApplHandle(), satzart, static_cast<unsigned long>(isn), zustand);
  dbStatus = st == 0 ? zustand : static_cast<long>(st);
  if (dbStatus == 0) return 1;
  if (SperreAndererNutzer(static_cast<unsigned long>(dbStatus))) {
    if (zeigen) {
      msg.sMeldung = meldung.IsEmpty() ? SCString("F000037") : meldung;
      MsgZeigen("");
    }
    return 1;
  }
  sysFehler.appl = ApplHandle();
  sysFehler.lFehler = dbStatus;
  SvcSysError(sysFehler);
  return 0;
}

long PufferHost::DbsUnlockChk(long satzart, long modus, long isn) {
  return static_cast<long>(DbsUnlock(ApplHandle(), satzart, modus, static_cast<unsigned long>(isn)));
}

// ---- Messages ----

void PufferHost::MsgZeigen(const SCString& key) {
  if (meldungenAus == 1) return;
  if (!key.IsEmpty()) msg.sMeldung = key;
  msg.appl = ApplHandle();
  msg.sPar1 += "@";
  msg.sPar2 += "@";
  msg.sPar3 += "@";
  msg.sPar4 += "@";
  msg.Modus(0) = 0;
  SvcMessageBox(msg, 0);
  msg.sPar1 = SCString(20, ' ');
  msg.sPar2 = SCString(20, ' ');
  msg.sPar3 = SCString();
  msg.sPar4 = SCString();
}

long PufferHost::MsgFrage(const SCString& key) {
  msg.sMeldung = key;
  msg.appl = ApplHandle();
  msg.Modus(0) = 1;
  msg.Modus(1) = 2;
  msg.Modus(2) = 0;
  SvcMessageBox(msg, 0);
  long antwort = msg.lAntwort;
  msg.Modus(0) = 0;
  msg.Modus(1) = 0;
  return antwort == 1 ? 1 : 0;
}

void PufferHost::Spur(const SCString& prozedur, const SCString& detail) {
  msg.sPar1 = prozedur;
  msg.sPar2 = detail;
  MsgZeigen("F000231");
}

void PufferHost::SysLogCheck(long& schalter, const SCString& name, const SCString& alt, const SCString& neu) {
  if (schalter == 0) return;
  SCString zeile = "Check:" + name + ", Old:!" + alt + "!, New:!" + neu + "!";
  SCSysLog::Output(zeile, menuePgm, 0, 0);
}

// ---- List definitions ----

long PufferHost::setFeldDef(GridRtBase& feld, const SCString& titel, long puffer, long feldNr,
                            const SCString& format, long nummer, long trimmen) {
  long r = feld.insert_row(-1);
  if (r < 0) return 8;
  GridRt& z = feld.row(r);
  if (!z.set_data(0, titel)) return 9;
  if (!z.set_data(1, Zahl(puffer))) return 9;
  if (!z.set_data(2, Zahl(feldNr))) return 9;
  if (!z.set_data(3, format)) return 9;
  if (!z.set_data(4, Zahl(nummer))) return 9;
  if (!z.set_data(5, Zahl(trimmen))) return 9;
  return 0;
}

long PufferHost::setListTitel(const SCString& liste, GridRtBase& feld) {
  SCString titel;
  for (long i = 0; i < feld.row_count(); ++i) {
    if (i > 0) titel += "|";
    titel += feld.row(i).get_data(0);
  }
  if (GuiScrollSetTitle(ApplHandle(), liste, titel, 0, nullptr, 0) != 0) {
    msg.sPar1 = liste;
    MsgZeigen("F751008");
  }
  return 0;
}

SCString PufferHost::formatKDT(const SCString& text, const SCString& format, long trimmen) {
  SCString aus;
  SCKDT::FormatText(text, aus, format);
  if (trimmen == 1) aus = ff::TrimBlanks(aus);
  return aus;
}

// ---- Settings ----

long PufferHost::ausINI_Long(const SCString& sektion, const SCString& key, long vorgabe) {
  SCString wert;
  if (IniQueryValue(sektion, key, wert) != 0) return vorgabe;
  return static_cast<long>(std::trunc(ff::Number(wert)));
}

double PufferHost::ausINI_Double(const SCString& sektion, const SCString& key, double vorgabe) {
  SCString wert;
  if (IniQueryValue(sektion, key, wert) != 0) return vorgabe;
  return ff::Number(wert);
}

SCString PufferHost::ausINI_String(const SCString& sektion, const SCString& key, const SCString& vorgabe) {
  SCString wert;
  if (IniQueryValue(sektion, key, wert) != 0) return vorgabe;
  return wert;
}

long PufferHost::ausINI_Bool(const SCString& sektion, const SCString& key, long vorgabe) {
  return IniValueIsTrue(sektion, key) ? 1 : vorgabe;
}

// ---- Conversions ----

double PufferHost::umrechMenge(const SCString& einheit1, const SCString& faktor1, const SCString& wert,
                               const SCString& einheit2, const SCString& faktor2) {
  double w = ff::Number(wert);
  double f1 = ff::Number(faktor1);
  double f2 = ff::Number(faktor2);
  if (einheit1 == einheit2 && f1 == f2) return w;
  // A factor of 0 would divide by zero: the quantity is then kept.
  if (f1 == 0) return w;
  return w * f2 / f1;
}

SCString PufferHost::setJahrhundert(const SCString& datum) { return modutil::holeJahrhundert(datum); }

}  // namespace rcbuf
