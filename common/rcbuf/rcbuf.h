// Record buffers of the purchasing modules (PURINV, PURRCV, STKALC): the
// field access by buffer number and field number through the data dictionary,
// the writers built on it, the checked database calls, the message boxes and
// a few small conversions and settings readers that go with them.
//
// A program object that holds numbered record buffers derives from
// rcbuf::PufferHost and tells it which buffers it accepts (`Puffer`) and
// where the pseudo-fields of its work record 255 lie (`dd255`). Buffer
// numbers: the record type, or the record type plus 1000, 2000, 10000 or
// 11000 for copies, negative for the copy as stored; the record type is the
// absolute value modulo 1000 (`satzNrAusPuffer`). Buffer 255 is the work
// record whose fields are pseudo-fields.
//
// Nothing here throws across procedures: a buffer or field that does not
// exist shows the error trace (message F000231, parameter 1 the procedure
// with its closing character, parameter 2 the detail) and the procedure gives
// its neutral result. Values that do not fit their field ("**" from the
// formatter) are never stored.
#pragma once
#include "gridrt/gridrt.h"
#include "runlib/scstring.h"
#include "runlib/svc.h"

namespace rcbuf {

class PufferHost {
 public:
  virtual ~PufferHost() = default;

  // ---- What the program object provides ----
  // The buffer of number nr when the access procedures accept it, else null.
  virtual SCString* Puffer(long nr) = 0;
  // Pseudo-field lookup of the work record 255: 1 with the template's record
  // type and field, 0 after its own trace.
  virtual long dd255(long nr, long& satz, long& feld) = 0;
  // The application handle of the run.
  virtual long ApplHandle() const = 0;
  // The value in the format of a record field, the formatter reporting a
  // value that does not fit (EKA_Format with report flag 1; the module links
  // its own variant of the purchasing library, so the host calls it).
  virtual SCString FeldFormat(double wert, long satzart, long feld) = 0;

  // ---- State shared by every procedure ----
  EAInteraction msg;       // message key, parameters 1..4, answer
  EASvcSysError sysFehler; // system-error request
  EASvcDBError dbFehler;   // database-error request
  long dbStatus = 0;       // status of the last checked database call
  long meldungenAus = 0;   // 1: MsgZeigen shows nothing (unattended import)
  SCString menuePgm;       // program name for the system log

  // ---- Field access ----
  // Record type of a buffer number: |nr| modulo 1000.
  static long satzNrAusPuffer(long nr);
  // Field text of a record image at the dictionary's position and length
  // (clipped where the image ends).
  static SCString feldAusSatz(const SCString& satz, long satzart, long feld);
  // Field text; "T" trims blanks, "U" upper-cases; "" after the trace "getS:".
  SCString getS(long puffer, long feld, const SCString& modus = "");
  // getS converted to a number (a failed read gives 0).
  double getD(long puffer, long feld);
  // getD cut toward zero.
  long getL(long puffer, long feld);
  // Blanks of the field's length (255: the pseudo-field's); "" after the trace "leer:".
  SCString leer(long satzart, long feld);

  // ---- Writers ----
  // Writes the text into the field (cut or padded to its length); field 0
  // blanks the whole record (not for 255). Trace "setToScs:" on a bad buffer
  // or field; the buffer stays unchanged.
  void setToScs(long puffer, long feld, const SCString& text);
  // The value in the field's format; a value that does not fit is not
  // written (the formatter reports it); trace "SetToDOUBLE:" when nothing
  // can be formatted.
  void SetToDOUBLE(long puffer, long feld, double wert);
  // Copies a field between buffers.
  void setToFeld(long zielPuffer, long zielFeld, long quellPuffer, long quellFeld);
  // Overwrites the field's text from position pos on, cut at the field's end.
  void setTeilString(long puffer, long feld, long pos, const SCString& text);
  // For each row (source buffer, source field, target buffer, target field)
  // copies the field; always 1.
  long vorbelegen(GridRtBase& liste);

  // ---- Checked database calls (status in dbStatus) ----
  long DbsSelectChk(SCString& puffer, long satzart, long modus, long index, long& isn, long zeigen = 0,
                    const SCString& meldung = "");
  long DbsFetchNextChk(SCString& puffer, long satzart, long modus, long index, long& isn);
  long DbsFetchPrevChk(SCString& puffer, long satzart, long modus, long index, long& isn);
  long DbsInsertChk(SCString& puffer, long satzart, long& isn);
  long DbsUpdateChk(SCString& puffer, long satzart, long isn);
  long DbsDeleteChk(long satzart, SCString& puffer, long isn);
  long DbsLockSelectedChk(long satzart, long modus, long index, SCString& puffer, long isn,
                          const SCString& aktion, const SCString& meldung);
  long DbsTestLockOnISNChk(long satzart, long isn, long zeigen, const SCString& meldung);
  long DbsUnlockChk(long satzart, long modus, long isn);

  // ---- Messages ----
  // Shows the message with the current parameters (each closed by "@"), then
  // resets them; nothing at all while meldungenAus is 1.
  void MsgZeigen(const SCString& key);
  // Yes/no question; 1 for yes.
  long MsgFrage(const SCString& key);
  // The error trace: parameter 1 the procedure text, parameter 2 the detail, F000231.
  void Spur(const SCString& prozedur, const SCString& detail);
  // A change line in the system log when the switch is set.
  void SysLogCheck(long& schalter, const SCString& name, const SCString& alt, const SCString& neu);

  // ---- List definitions ----
  // Appends a row: title, buffer, field, format, number, trim flag. 0, 8 no
  // row, 9 a cell not set.
  long setFeldDef(GridRtBase& feld, const SCString& titel, long puffer, long feldNr, const SCString& format,
                  long nummer, long trimmen);
  // Column titles of a scroll list from column 0 of the definitions; 0.
  long setListTitel(const SCString& liste, GridRtBase& feld);
  // Text formatted by the runtime's picture; blanks trimmed when trimmen is 1.
  static SCString formatKDT(const SCString& text, const SCString& format, long trimmen);

  // ---- Settings ----
  static long ausINI_Long(const SCString& sektion, const SCString& key, long vorgabe);
  static double ausINI_Double(const SCString& sektion, const SCString& key, double vorgabe);
  static SCString ausINI_String(const SCString& sektion, const SCString& key, const SCString& vorgabe);
  static long ausINI_Bool(const SCString& sektion, const SCString& key, long vorgabe);

  // ---- Conversions ----
  // value × factor2 ÷ factor1; the value itself for equal units and factors.
  static double umrechMenge(const SCString& einheit1, const SCString& faktor1, const SCString& wert,
                            const SCString& einheit2, const SCString& faktor2);
  // Century of a date whose year has two digits: "20", "19" above "79",
  // "00" for "0000", "99" for "9999".
  static SCString setJahrhundert(const SCString& datum);

 private:
  // Position and length of a field of a buffer (for 255 of the pseudo-field);
  // false when there is none (no trace).
  bool feldOrt(long puffer, long feld, long& pos, long& len);
};

}  // namespace rcbuf
