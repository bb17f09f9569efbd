// Surcharge and discount lines of a purchase position (record 110 on record
// 106): the line values on three base values and the print code of the line;
// and the weight of a position in its weight unit.
#include "purchasing/eka_intern.h"
#include "runlib/dd.h"
#include "runlib/ini.h"
#include "runlib/record_types.h"

using namespace eka;
using namespace frame::fields;

long EKA_Zzeile(long appl, const SCString& position106, const SCString& zuschlag110, const double& basis1,
                const double& basis2, const double& basis3, int /*unbenutzt*/, double* ergebnisse,
                SCString& zeilenKennung, double basisBetrag, double /*unbenutzt2*/, double divisor) {
  zeilenKennung = _iSCB2C::SPACE(200);
  for (int i = 0; i < 6; ++i) ergebnisse[i] = 0;

  double f = FieldNumber(position106, rtype::BESTELLUNG, 56);
  double g = FieldNumber(position106, rtype::BESTELLUNG, 91);
  long t4 = static_cast<long>(FieldNumber(zuschlag110, rtype::ZUSCHLAG, 4));
  long art = static_cast<long>(FieldNumber(zuschlag110, rtype::ZUSCHLAG, 19));
  double a = FieldNumber(zuschlag110, rtype::ZUSCHLAG, 25);
  double r = FieldNumber(zuschlag110, rtype::ZUSCHLAG, 26);
  double b52 = FieldNumber(zuschlag110, rtype::ZUSCHLAG, 52);
  long methode = static_cast<long>(FieldNumber(zuschlag110, rtype::ZUSCHLAG, 18));
  SCString zeichen = _iSCB2C::RTRIM(_iSCB2C::LTRIM(FieldTextClipped(zuschlag110, rtype::ZUSCHLAG, 17)));
  double vorzeichen = zeichen == "-" ? -1.0 : 1.0;
  bool kopieren = FieldNumber(zuschlag110, rtype::ZUSCHLAG, 20) != 0;

  const double basis[3] = {basis1, basis2, basis3};
  double o[3] = {0, 0, 0};
  double res[3] = {0, 0, 0};
  long fehler = 0;
  switch (art) {
    case 1: case 2: case 3: case 4: case 10: case 11: case 12: case 13: case 15: case 20:
      for (int i = 0; i < 3; ++i) o[i] = basis[i];
      break;
    case 5:
    case 14: {
      // The base scaled by a ÷ f (kind 5) or a ÷ g (kind 14), unless the
      // line's type is 5 or the divisor is 0.
      double teiler = art == 5 ? f : g;
      bool unveraendert = t4 == 5 || teiler == 0;
      for (int i = 0; i < 3; ++i) o[i] = unveraendert ? basis[i] : basis[i] * a / teiler;
      break;
    }
    case 6:
    case 7: {
      for (int i = 0; i < 3; ++i) o[i] = basis[i];
      double d = basisBetrag * r / 100 * vorzeichen;
      double zahl = 0;
      EKA_Formatprt(appl, d - basisBetrag, 1, static_cast<unsigned long>(rtype::BESTELLPOS), 58UL, 0, zahl, fehler);
      methode = 0;
      // A divisor of 0 leaves the values 0 rather than infinite.
      for (int i = 0; i < 3; ++i) res[i] = divisor != 0 ? d * basis[i] / divisor : 0;
      break;
    }
    default:
      break;
  }

  switch (methode) {
    case 1:  // percent
      for (int i = 0; i < 3; ++i) res[i] = o[i] * r / 100 * vorzeichen;
      break;
    case 2: {  // per unit
      for (int i = 0; i < 3; ++i) res[i] = o[i] * r * vorzeichen;
      if (art == 15) {
        double teiler = FieldNumber(zuschlag110, rtype::ZUSCHLAG, 64);
        for (int i = 0; i < 3; ++i) {
          res[i] /= 1000;
          if (teiler > 0) res[i] /= teiler;
        }
      }
      zeilenKennung[51] = '1';
      break;
    }
    case 3:  // fixed amount
      if (t4 == 5 || f == 0) {
        res[0] = vorzeichen * r;
        res[1] = (r - b52) * vorzeichen;
        res[2] = vorzeichen * b52;
        if (t4 == 5 && basis[0] == basis[1]) res[0] = res[1];
      } else {
        for (int i = 0; i < 3; ++i) res[i] = r / f * basis[i] * vorzeichen;
      }
      break;
    default:
      break;
  }

  char typ = ' ';
  switch (art) {
    case 1: case 2: case 3: case 4: case 5: typ = '1'; break;
    case 6: case 7: typ = '5'; break;
    case 10: case 11: case 14: typ = '2'; break;
    case 12: typ = '3'; break;
    case 13: typ = '4'; break;
    case 15: typ = methode == 2 ? '2' : '1'; break;
    case 20: typ = '0'; break;
    default: break;
  }
  zeilenKennung[0] = typ;

  for (int i = 0; i < 3; ++i) {
    ergebnisse[6 + i] = o[i];
    ergebnisse[i] = res[i];
    if (kopieren) ergebnisse[3 + i] = res[i];
  }
  return fehler;
}

double gewicht(long /*appl*/, const SCString& position106, const SCString& teil6, double& menge, double& faktor) {
  double w = FieldNumber(teil6, rtype::TEILESTAMM, 24) * menge * faktor;
  double teiler = FieldNumber(teil6, rtype::TEILESTAMM, 46);
  if (teiler != 0) w /= teiler;
  SCString einheit = _iSCB2C::UCASE(_iSCB2C::MID(position106, DDp(rtype::BESTELLUNG, 68, 0), 2));
  if (einheit == "T ") {
    w /= 1000;
  } else if (einheit == "G ") {
    w *= 1000;
  } else if (einheit != "KG") {
    SCString wert;
    if (IniQueryValue("WEIGHT", _iSCB2C::RTRIM(einheit), wert) == 0) {
      double f = _iSCB2C::VAL(wert);
      if (f > 0) w /= f;
    }
  }
  return w;
}
