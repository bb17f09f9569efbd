// Choice of an order among the customer's open orders that share the value
// of header field 109 (command 275): one match is taken at once, several are
// offered in the list box "ORDIMP_LBSPEZ1"; the choice of a trial run is
// remembered and preselected in the real run that follows.
#include "frame/fields.h"
#include "ordimp.h"
#include "runlib/gui.h"
#include "runlib/mim.h"

using namespace frame::fields;
using namespace ordimp;

void SCORDIMP::AuftragAuswahlListe() {
  const long a = static_cast<long>(appl);
  const char* liste = "ORDIMP_LBSPEZ1";
  const long l1 = DDl(38, 1);
  SCString ergebnis(static_cast<size_t>(l1), ' ');
  if (OhneUpdate) GemerkteAuswahl = ergebnis;
  SCString v;
  LiesPufferfeld(QuellPuffer, QuellStart, QuellLaenge, v);
  std::vector<SCString> eintraege;
  auto ende = [&]() {
    if (OhneUpdate) GemerkteAuswahl = ergebnis;
    ZielSchreiben(ergebnis);
    MimDestroyDialog(a, 2, 0, 0);
  };
  if (IsBlank(v)) return ende();
  v = TrimBlanksRight(v);
  const SCString kunde = FitLeft(FieldText(Satzpuffer(41), 41, 3), DDl(38, 13));
  SCString k = BlankRecord(KopfDatei);
  PutField(k, KopfDatei, 13, kunde);
  LetzterStatus = static_cast<long>(DbsSelect(a, KopfDatei, 0, 5, k));
  if (LetzterStatus == 32) return ende();
  if (LetzterStatus != 0 && LetzterStatus != 10) {
    SchreibeFehlerLog("FEDI012", "038", "SB275Select");
    return ende();
  }
  // The customer's headers in the order of index 5; those with field 2
  // filled are passed over. At most 100 entries are offered.
  while (FieldText(k, KopfDatei, 13) == kunde) {
    if (IsBlank(FieldText(k, KopfDatei, 2)) && TrimBlanksRight(FieldTextIfDefined(k, KopfDatei, 109)) == v &&
        eintraege.size() < 100) {
      if (eintraege.empty()) ergebnis = FieldText(k, KopfDatei, 1);
      eintraege.push_back(FieldText(k, KopfDatei, 1) + FieldTextIfDefined(k, KopfDatei, 42));
    }
    LetzterStatus = static_cast<long>(DbsFetchNext(a, KopfDatei, 0, 5, k));
    if (LetzterStatus == 17) break;
    if (LetzterStatus != 0 && LetzterStatus != 18) {
      SchreibeFehlerLog("FEDI012", "038", "SB275FetchNext");
      return ende();
    }
  }
  if (eintraege.size() < 2) return ende();
  long feld = 0, ereignis = 0, auswahl = 0;
  long status = MimBeginDialog(a, 5, 0, 0, "H:ORDIMP,SPEZ1#", &feld, &ereignis, &auswahl);
  while (status == 6) {
    long modus = 1, weiterFeld = 1, weiterEreignis = 0;
    switch (ereignis) {
      case 0: case 1: case 2: case 3: case 53:
        break;
      case 10: {
        long vorwahl = 0;
        GuiScrollDeleteAllItems(a, liste);
        for (size_t j = 0; j < eintraege.size(); ++j) {
          const SCString nr = LEFT(eintraege[j], l1);
          GuiScrollAddItem(a, liste, (nr + "|" + MID(eintraege[j], l1 + 1) + "|" + v + "|").c_str(), -1);
          if (!OhneUpdate && nr == GemerkteAuswahl) vorwahl = static_cast<long>(j);
        }
        GuiScrollSetSorting(a, liste, 1, -1, 0);
        GuiScrollSelectItem(a, liste, vorwahl);
        GuiScrollQueryItem(a, liste, ergebnis, vorwahl, 0);
        break;
      }
      case 11: case 12: {
        long zeile = GuiScrollQueryFirstSelectedItem(a, liste);
        if (zeile < 0) zeile = auswahl;
        GuiScrollQueryItem(a, liste, ergebnis, zeile, 0);
        break;
      }
      case 54:
        weiterFeld = 101;
        weiterEreignis = 54;
        break;
      case 109:
        modus = 16;
        weiterFeld = 0;
        weiterEreignis = 109;
        break;
      case 110:
        ergebnis = SCString(static_cast<size_t>(l1), ' ');
        return ende();
      default:
        BEEP();
        weiterFeld = 0;
        break;
    }
    status = MimContinueDialog(a, 6, modus, weiterFeld, weiterEreignis, &feld, &ereignis, &auswahl);
  }
  if (status != 5) SvcMimError(a);
  ende();
}
