// Text positions from part texts (TeiletextPositionenAnlegen, command 97):
// behind an item position, one text position "T" for each text of the part
// ("TN1"-"TN3", the origin text "URS") and of the customer's part texts
// ("TKN", "TK2"), with an individual copy of the text where asked for.
#include "frame/fields.h"
#include "ordimp.h"
#include "runlib/ini.h"

using namespace frame::fields;
using namespace ordimp;

long SCORDIMP::TeiletextPositionenAnlegen(long modus) {
  const long a = static_cast<long>(appl);
  auto schalter = [&](const char* key) {
    SCString w;
    return IniQueryValue("SLSDOC", key, w) == 0 && UCASE(TrimBlanks(w)) == SCString("Y");
  };
  const bool ind[3] = {schalter("TextTN1ind"), schalter("TextTN2ind"), schalter("TextTN3ind")};
  double n = FieldNumber(Satzpuffer(47), 47, 12);
  const long u = WholeNumber(MidPadded(FieldTextIfDefined(Satzpuffer(28), 28, 11), 1, 1));
  const SCString teil = FieldText(Satzpuffer(47), 47, 13);
  const SCString& kopf = Satzpuffer(38);
  const long schritt = FieldChar1IfDefined(kopf, 38, 6) == CharAt(RestKopie, 22) ? UposSchrittweite : PosSchrittweite;
  struct Schritt {
    const char* art;
    bool kunde, kopie;
  };
  const Schritt schritte[6] = {{"TN1", false, ind[0]}, {"TN2", false, ind[1]}, {"TN3", false, ind[2]},
                               {"URS", false, false},  {"TKN", true, true},    {"TK2", true, true}};
  const long von = modus == 1 ? 4 : 0, bis = modus == 0 ? 4 : 6;
  SCString kennung = SCString(CharAt(GV_bukennz.Get(), 11));
  if (kennung == SCString(" ")) kennung = "K";
  for (long i = von; i < bis; ++i) {
    const Schritt& s = schritte[i];
    if (i == 3 && u != 1) continue;
    SCString& t = Satzpuffer(46);
    // The key is built on an empty record as the text store writes it (its
    // number fields hold zeros), so that the prefix compares equal.
    DbsFormatRecord(46, t);
    PutField(t, 46, 1, s.art);
    if (i == 3) PutField(t, 46, 3, "001");
    else PutField(t, 46, 4, teil);
    if (s.kunde) PutField(t, 46, 13, FieldText(kopf, 38, 13));
    FeldKopieren(t, 46, 9, kopf, 38, 48);
    // The text's identity is everything before its line number (field 10).
    const long praefix = DDp(46, 10);
    const SCString k = LEFT(t, praefix - 1);
    SCString such = t;
    const ULONG st = DbsSelect(a, 46, 0, 1, such);
    if (st == 32) continue;
    if (st != 0 && st != 10) {
      SchreibeFehlerLog("F448054", WholeNumberText(static_cast<double>(st)), "");
      return 972;
    }
    if (LEFT(such, praefix - 1) != k) continue;
    t = such;
    const long r = InitAuftragsposition("T", 0);
    if (r != 0) {
      SchreibeFehlerLog("F448054", WholeNumberText(static_cast<double>(r)), "");
      return 972;
    }
    SCString& pos = Satzpuffer(47);
    n += static_cast<double>(schritt);
    ZahlInFeld(pos, 47, 12, n);
    PutField(pos, 47, 40, FieldText(t, 46, 1));
    PutField(pos, 47, 41, "");
    OverwriteAt(pos, DDp(47, 42), MidPadded(FieldText(t, 46, 12), 1, 4));
    if (HasField(47, 87)) OverwriteAt(pos, DDp(47, 87), SCString(FieldChar1IfDefined(t, 46, 15)));
    if (HasField(47, 154) && HasField(46, 16)) OverwriteAt(pos, DDp(47, 154), SCString(FieldChar1IfDefined(t, 46, 16)));
    if (i != 3) PutField(pos, 47, 13, teil);
    if (s.kopie) {
      EASvcText rq;
      rq.appl = a;
      rq.lSatzart = 46;
      rq.sSchluessel = LEFT(t, praefix - 1) + SCString(static_cast<size_t>(DDl(46, 10)), ' ');
      rq.lOperation = 8;
      SvcTextOperation(rq);
      OverwriteAt(pos, DDp(47, 40), "IND");
      PutField(pos, 47, 41, SCString(static_cast<size_t>(DDl(47, 41)), '0'));
      if (rq.lStatus == 0 && !OhneUpdate) {
        SCString schluessel = BlankRecord(46);
        PutField(schluessel, 46, 1, "IND");
        PutField(schluessel, 46, 5, kennung);
        PutField(schluessel, 46, 6, FieldText(kopf, 38, 1));
        PutField(schluessel, 46, 7, LEFT(FieldText(pos, 47, 11), 5));
        PutField(schluessel, 46, 8, LEFT(FieldText(pos, 47, 12), 4));
        PutField(schluessel, 46, 9, LEFT(FieldTextIfDefined(kopf, 38, 48), 3));
        rq.sSchluessel = LEFT(schluessel, praefix - 1) + SCString(static_cast<size_t>(DDl(46, 10)), ' ');
        rq.lOperation = 5;
        SvcTextOperation(rq);
      }
    }
    Zeilenart(147);
    if (!OhneUpdate) {
      ULONG isn = 0;
      const ULONG ins = DbsInsert(a, 47, pos, isn);
      if (ins != 0) {
        SchreibeFehlerLog("F448054", WholeNumberText(static_cast<double>(ins)), "");
        return 972;
      }
    }
    ++ZaehlerSaetze;
    ++Zaehler47;
    ++ZaehlerTextpos;
    ++EingefuegtJeSatzart[47];
    ZielPuffer = 47;
    SchreibeGenLog(pos, 0);
  }
  return 0;
}
