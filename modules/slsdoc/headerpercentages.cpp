// The two header percentages (header fields 248 and 249) after one of them
// was entered: the second is allowed only with a first above 0 (otherwise
// both go to 0), and together they must not exceed 99. The entered field is
// written back in the format "N2.2 ".
#include "frame/fields.h"
#include "slsdoc.h"

using namespace frame::fields;

long SCSLSDOC::KopfProzentePruefen(long argument) {
  frame::LocalBlock blk;
  const long k = KopfSatzart;
  const double a = FieldNumberIfDefined(KopfSatz, k, 248), b = FieldNumberIfDefined(KopfSatz, k, 249);
  if (a == 0 && b == 0) return 1;
  auto schreiben = [&](long feld, double wert) {
    FormatAnfrage.appl = static_cast<long>(appl);
    FormatAnfrage.lModus = 1;
    FormatAnfrage.dWert = wert;
    FormatAnfrage.sFormat = "N2.2 ";
    if (SvcFormatValue(FormatAnfrage) != 0 || FormatAnfrage.lFehler != 0) return false;
    PutFieldIfDefined(KopfSatz, k, feld, RIGHT(FormatAnfrage.sErgebnis, DDl(k, feld)));
    return true;
  };
  if (a <= 0) {
    if (!schreiben(249, 0) || !schreiben(248, 0)) return 0;
    if (argument == 2) {
      Interaktion.sMeldung = "M411268";
      MeldungZeigen();
    }
    return 1;
  }
  if (!(argument == 1 ? schreiben(248, a) : schreiben(249, b))) return 0;
  if (a + b > 99) {
    Interaktion.sMeldung = "M411269";
    MeldungZeigen();
    return 0;
  }
  return 1;
}
