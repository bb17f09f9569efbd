// Texts of an imported order: the individual or keyed text of the current
// position (SchreibePositionstext, command 225; in mode "S" gathered from
// the text lines of record type 135) and the header texts by kind
// (SchreibeKopftext, command 226), stored through the text service.
#include "frame/fields.h"
#include "ordimp.h"

using namespace frame::fields;
using namespace ordimp;

namespace {
const SCString kZeilentrenner = SCString(" ") + SCString(1, '\n');
}  // namespace

long SCORDIMP::TextSpeichern(const SCString& text, const SCString& attribut) {
  SCString voll(3000, ' ');
  OverwriteAt(voll, 1, LEFT(text, 3000));
  // "\n" written as two characters becomes the line separator (also two characters).
  for (long i = 1; i < 3000; ++i)
    if (voll[i - 1] == '\\' && voll[i] == 'n') {
      voll[i - 1] = kZeilentrenner[0];
      voll[i] = kZeilentrenner[1];
    }
  EASvcText rq;
  rq.appl = static_cast<long>(appl);
  rq.lSatzart = 46;
  rq.sText = voll;
  rq.sAttribute = attribut;
  rq.sSchluessel = LEFT(Satzpuffer(46), DDp(46, 11) - 1);
  rq.lOperation = 11;
  const long r = SvcTextOperation(rq);
  return r == 0 || r == 5 ? 0 : r;
}

// PositionstextAnlegen
long SCORDIMP::SchreibePositionstext(const SCString& modus, const SCString& text) {
  const long a = static_cast<long>(appl);
  const SCString& pos = Satzpuffer(47);
  SCString& t46 = Satzpuffer(46);
  const SCString attrA = MidPadded(FieldText(pos, 47, 42), 1, 4), attrB = FieldTextIfDefined(pos, 47, 87);
  // An empty record as the text store writes it (zeros in its number fields).
  DbsFormatRecord(46, t46);
  PutField(t46, 46, 1, FieldText(pos, 47, 40));
  if (LEFT(FieldText(pos, 47, 40), 3) != SCString("IND")) {
    PutField(t46, 46, 3, FieldText(pos, 47, 41));
  } else {
    PutField(t46, 46, 5, Satzkennung);
    PutField(t46, 46, 6, FieldText(pos, 47, 10));
    PutField(t46, 46, 7, FieldText(pos, 47, 11));
    PutField(t46, 46, 8, FieldText(pos, 47, 12));
  }
  FeldKopieren(t46, 46, 9, Satzpuffer(38), 38, 48);
  OverwriteAt(t46, DDp(46, 10) + DDl(46, 10) - 1, "1");
  if (OhneUpdate) {
    PutField(t46, 46, 11, text);
    return 0;
  }
  SCString inhalt = text;
  const SCString gemerkt = t46;
  if (modus == SCString("S")) {
    const char marke = CharAt(Maske, 304);
    SCString k = BlankRecord(135);
    PutFieldIfDefined(k, 135, 1, MidPadded(Maske, 351, 9));
    bool ok = HasField(135, 11);
    SCString f;
    if (ok && HasField(135, 2)) {
      ok = Formatieren(FieldNumber(pos, 47, 11), DDf(135, 2), f);
      PutField(k, 135, 2, RIGHT(f, DDl(135, 2)));
    }
    if (ok && HasField(135, 3)) {
      ok = Formatieren(FieldNumber(pos, 47, 12), DDf(135, 3), f);
      PutField(k, 135, 3, RIGHT(f, DDl(135, 3)));
    }
    if (ok && DbsSelect(a, 135, 0, 1, k) == 0 && FieldChar1IfDefined(k, 135, 4) == marke) {
      std::vector<std::pair<SCString, char>> zeilen;
      const SCString erste = k;
      zeilen.push_back({FieldText(k, 135, 11), FieldChar1IfDefined(k, 135, 12)});
      while (zeilen.size() < 20) {
        const ULONG st = DbsFetchPrev(a, 135, 0, 1, k);
        if (st != 0 && st != 18) break;
        if (FieldTextIfDefined(k, 135, 1) != FieldTextIfDefined(erste, 135, 1) ||
            FieldTextIfDefined(k, 135, 2) != FieldTextIfDefined(erste, 135, 2) ||
            FieldTextIfDefined(k, 135, 4) != FieldTextIfDefined(erste, 135, 4))
          break;
        const char flag = FieldChar1IfDefined(k, 135, 12);
        if (flag == ' ' || FieldChar1IfDefined(k, 135, 4) != marke) break;
        zeilen.push_back({FieldText(k, 135, 11), flag});
      }
      inhalt.Empty();
      for (size_t i = zeilen.size(); i >= 1; --i) {
        if (zeilen[i - 1].second == '2' && i != 1) inhalt += TrimBlanksRight(zeilen[i - 1].first) + kZeilentrenner;
        else inhalt += zeilen[i - 1].first;
      }
    }
  } else {
    SCString such = t46;
    const ULONG st = DbsSelect(a, 46, 0, 1, such);
    if (st != 0 && st != 10 && st != 32) {
      SchreibeFehlerLog("F448023", WholeNumberText(static_cast<double>(st)), "46");
      return 2250;
    }
    if (st == 0 && modus != SCString("1")) {
      SchreibeFehlerLog("F000113", "", "");
      return 2251;
    }
  }
  t46 = gemerkt;
  PutField(t46, 46, 11, inhalt);
  PutField(t46, 46, 12, attrA);
  PutFieldIfDefined(t46, 46, 15, LEFT(attrB, 1));
  if (TextSpeichern(inhalt, attrA + attrB) != 0) {
    SchreibeFehlerLog("F000034", "46", "");
    return 2253;
  }
  return 0;
}

// BelegtextAnlegen
long SCORDIMP::SchreibeKopftext(const SCString& modus, const SCString& text) {
  const long a = static_cast<long>(appl);
  SCString& t46 = Satzpuffer(46);
  const SCString& kopf = Satzpuffer(38);
  const SCString art = LEFT(FieldText(t46, 46, 1), 3);
  const SCString f12 = FieldText(t46, 46, 12), f15 = FieldTextIfDefined(t46, 46, 15);
  static const struct {
    const char* art;
    long feld;
  } tabelle[] = {{"KOP", 43},  {"KO2", 151}, {"KO3", 152}, {"FU1", 44},  {"FU2", 45},
                 {"FU3", 155}, {"FU4", 156}, {"FU5", 157}, {"FU6", 158}, {"VRS", 46},
                 {"VR2", 153}, {"VR3", 154}, {"INT", 47},  {"ZU1", 98},  {"ZU2", 99}};
  long feld = 0;
  for (const auto& e : tabelle)
    if (art == SCString(e.art)) feld = e.feld;
  if (feld == 0 || !HasField(38, feld) || IsBlank(FieldText(kopf, 38, feld))) return 2260;
  const SCString schluessel = FieldText(kopf, 38, feld);
  DbsFormatRecord(46, t46);
  if (LEFT(schluessel, 3) == SCString("000")) {
    PutField(t46, 46, 1, "IND");
    PutField(t46, 46, 5, Satzkennung);
    PutField(t46, 46, 6, FieldText(kopf, 38, 1));
    PutField(t46, 46, 8, art);
  } else {
    SCString gespeichert = art;
    if (LEFT(art, 2) == SCString("ZU") || LEFT(art, 2) == SCString("VR")) gespeichert[2] = 'S';
    if (LEFT(art, 2) == SCString("KO")) gespeichert[2] = 'P';
    if (art == SCString("FU3") || art == SCString("FU4")) gespeichert = "FU1";
    if (art == SCString("FU5") || art == SCString("FU6")) gespeichert = "FU2";
    PutField(t46, 46, 1, gespeichert);
    PutField(t46, 46, 3, schluessel);
  }
  FeldKopieren(t46, 46, 9, kopf, 38, 48);
  OverwriteAt(t46, DDp(46, 10) + DDl(46, 10) - 1, "1");
  if (OhneUpdate) {
    PutField(t46, 46, 11, text);
    return 0;
  }
  const SCString gemerkt = t46;
  SCString such = t46;
  const ULONG st = DbsSelect(a, 46, 0, 1, such);
  if (st != 0 && st != 10 && st != 32) {
    SchreibeFehlerLog("F448023", WholeNumberText(static_cast<double>(st)), "46");
    return 2261;
  }
  if (st == 0 && modus != SCString("1")) {
    SchreibeFehlerLog("F000113", "", "");
    return 2262;
  }
  t46 = gemerkt;
  PutField(t46, 46, 11, text);
  OverwriteAt(t46, DDp(46, 12), LEFT(f12 + "    ", 4));
  PutFieldIfDefined(t46, 46, 15, LEFT(f15, 1));
  if (TextSpeichern(text, LEFT(f12 + "    ", 4) + f15) != 0) {
    SchreibeFehlerLog("F000034", "46", "");
    return 2264;
  }
  return 0;
}
