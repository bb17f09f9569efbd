// Values into record-field formats: EKA_Format and EKA_Formatprt format a
// number in the format of a dictionary field (or a given format), right-
// justified to the field length, and report a value that does not fit.
#include "purchasing/eka_intern.h"
#include "runlib/dd.h"
#include "runlib/fmt.h"
#include "runlib/svc.h"

using namespace frame::fields;

namespace eka {

long FormatAnwenden(long appl, double wert, const SCString& format, long laenge, SCString& out) {
  EASvcFormatValue rq;
  rq.appl = appl;
  rq.sFormat = format;
  rq.sErgebnis = _iSCB2C::SPACE(22);
  rq.dWert = wert;
  rq.lModus = 1;
  SvcFormatValue(rq);
  out = _iSCB2C::RIGHT(rq.sErgebnis, laenge);
  return rq.lFehler;
}

void FormatFehlerMelden(long appl, long fehler, unsigned long satzart, unsigned long feld, const SCString& key,
                        const SCString& parameter) {
  EAInteraction rq;
  rq.appl = appl;
  rq.sMeldung = IsBlank(key) ? SCString("F000020") : key;
  rq.sPar1 = _iSCB2C::SPACE(20);
  rq.sPar2 = _iSCB2C::SPACE(20);
  SCString par;
  if (!IsBlank(parameter))
    par = parameter;
  else if (satzart != 0 && feld != 0)
    par = "D" + SCString(std::to_string(satzart)) + "F" + SCString(std::to_string(feld));
  else
    par = SCString(std::to_string(fehler));
  par += "@";
  // The parameter starts at position 1 of the first field; a longer one is
  // kept whole rather than cut.
  if (par.GetLength() <= 20) _iSCB2C::MID(rq.sPar1, 1, par.GetLength()) = par;
  else rq.sPar1 = par;
  rq.Modus(0) = 0;
  SvcMessageBox(rq, 0);
}

}  // namespace eka

using namespace eka;

namespace {

SCString Formatieren(long appl, double wert, long meldung, unsigned long satzart, unsigned long feld,
                     const SCString& format, long laenge, const SCString& key, const SCString& parameter,
                     long* fehlerOut) {
  SCString text;
  long fehler = FormatAnwenden(appl, wert, format, laenge, text);
  if (fehlerOut) *fehlerOut = fehler;
  if (fehler != 0 && meldung != 0) FormatFehlerMelden(appl, fehler, satzart, feld, key, parameter);
  return text;
}

SCString FormatPrt(long appl, double wert, long meldung, unsigned long satzart, unsigned long feld,
                   const SCString& format, long laenge, int blankNull, double& zahl, long& fehler,
                   const SCString& key, const SCString& parameter) {
  fehler = 0;
  SCString text;
  if (blankNull != 0 && wert == 0)
    text = _iSCB2C::SPACE(laenge);
  else
    text = Formatieren(appl, wert, meldung, satzart, feld, format, laenge, key, parameter, &fehler);
  zahl = _iSCB2C::VAL(text);
  return text;
}

long Laenge(unsigned long satzart, unsigned long feld) {
  return DDl(static_cast<long>(satzart), static_cast<long>(feld), 0);
}
SCString FeldFormat(unsigned long satzart, unsigned long feld) {
  return DDf(static_cast<long>(satzart), static_cast<long>(feld));
}

}  // namespace

SCString EKA_Format(long appl, double wert, int meldung, unsigned long satzart, unsigned long feld) {
  return Formatieren(appl, wert, meldung, satzart, feld, FeldFormat(satzart, feld), Laenge(satzart, feld), "",
                     "", nullptr);
}

SCString EKA_Format(long appl, double wert, int meldung, unsigned long satzart, unsigned long feld,
                    SCString meldungsKey, SCString meldungsParameter) {
  return Formatieren(appl, wert, meldung, satzart, feld, FeldFormat(satzart, feld), Laenge(satzart, feld),
                     meldungsKey, meldungsParameter, nullptr);
}

SCString EKA_Format(long appl, double wert, int meldung, SCString format, unsigned long laenge) {
  return Formatieren(appl, wert, meldung, 0, 0, format, static_cast<long>(laenge), "", "", nullptr);
}

SCString EKA_Format(long appl, double wert, int meldung, SCString format, unsigned long laenge,
                    SCString meldungsKey, SCString meldungsParameter) {
  return Formatieren(appl, wert, meldung, 0, 0, format, static_cast<long>(laenge), meldungsKey,
                     meldungsParameter, nullptr);
}

SCString EKA_Formatprt(long appl, double wert, long meldung, unsigned long satzart, unsigned long feld,
                       int blankNull, double& zahl, long& fehler) {
  return FormatPrt(appl, wert, meldung, satzart, feld, FeldFormat(satzart, feld), Laenge(satzart, feld),
                   blankNull, zahl, fehler, "", "");
}

SCString EKA_Formatprt(long appl, double wert, long meldung, unsigned long satzart, unsigned long feld,
                       int blankNull, double& zahl, long& fehler, SCString meldungsKey,
                       SCString meldungsParameter) {
  return FormatPrt(appl, wert, meldung, satzart, feld, FeldFormat(satzart, feld), Laenge(satzart, feld),
                   blankNull, zahl, fehler, meldungsKey, meldungsParameter);
}

SCString EKA_Formatprt(long appl, double wert, long meldung, SCString format, unsigned long laenge,
                       int blankNull, double& zahl, long& fehler) {
  return FormatPrt(appl, wert, meldung, 0, 0, format, static_cast<long>(laenge), blankNull, zahl, fehler, "",
                   "");
}

SCString EKA_Formatprt(long appl, double wert, long meldung, SCString format, unsigned long laenge,
                       int blankNull, double& zahl, long& fehler, SCString meldungsKey,
                       SCString meldungsParameter) {
  return FormatPrt(appl, wert, meldung, 0, 0, format, static_cast<long>(laenge), blankNull, zahl, fehler,
                   meldungsKey, meldungsParameter);
}
