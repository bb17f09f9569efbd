// Question and answer records of the price-condition lookup: the search
// levels of a module run (INI PRICE/LEVEL), blanking the question before each
// lookup and resetting the answer.
#include <cmath>

#include "purchasing/eka_intern.h"
#include "runlib/dd.h"
#include "runlib/globals.h"
#include "runlib/ini.h"
#include "runlib/record_types.h"

using namespace frame::fields;

namespace eka {

void AusgabeLeeren(EAEKA_Kond_Ausg& a) {
  a.dbStatus = 0;
  a.preisQuelle = 0;
  a.konditionsTyp = 0;
  a.waehrungsEinheit = 0;
  a.staffelErsatz = 0;
  a.preisGefunden = 0;
  a.rabattGefunden = 0;
  a.kennzeichen16 = 0;
  a.preis = a.nettoPreis = a.faktor13 = a.rabatt = a.wert29 = a.faktor12 = 0;
  a.konditionsSatz = BlankRecord(rtype::EKKONDITION);
  a.staffelSatz = BlankRecord(rtype::EKSTAFFEL);
  a.einheit = BlankField(rtype::EKKONDITION, 10);
  a.preisText = BlankField(rtype::EKSTAFFEL, 10);
  a.faktor13Text = BlankField(rtype::EKKONDITION, 13);
  a.rabattText = BlankField(rtype::EKSTAFFEL, 9);
  a.wert29Text = BlankField(rtype::EKSTAFFEL, 9);
  a.waehrungsEinheitText = BlankField(rtype::WAEHRUNG, 5);
  a.faktor12Text = BlankField(rtype::EKKONDITION, 12);
}

}  // namespace eka

using namespace eka;

void EKA_Kond_Eing_Init(EAEKA_Kond_Eing& e) {
  e.lieferant = BlankField(rtype::EKKONDITION, 1);
  e.teileNr = BlankField(rtype::EKKONDITION, 2);
  e.vertragTeileNr = BlankField(rtype::EKKONDITION, 2);
  e.teileGruppe = BlankField(rtype::EKKONDITION, 3);
  e.konditionsArt = BlankField(rtype::EKKONDITION, 4);
  e.belegArt = BlankField(rtype::EKKONDITION, 5);
  e.datum = "00000000";
  e.waehrungsCode = BlankField(rtype::EKKONDITION, 9);
  e.gewichtsEinheit = BlankField(rtype::EKKONDITION, 37);
  e.mengenEinheit = BlankField(rtype::EKKONDITION, 10);
  e.preisEinheit = BlankField(rtype::EKKONDITION, 10);
  e.menge = e.betrag10 = e.betrag11 = e.betrag12 = e.gewicht20 = e.gewicht21 = 0;
}

long EKA_Kond_Init(EAEKA_Kond_Eing& e, EAEKA_Kond_Ausg& a) {
  SCGlbVarSTRING modul;
  modul.Use("GV_modul", static_cast<long>(e.appl));

  EKA_Kond_Eing_Init(e);
  e.stufenMax = 10;
  e.stufen.SetDimension(0, 9);
  e.letzteStufe = -1;

  if (TrimBlanksRight(UpperCp850(_iSCB2C::LTRIM(modul.Get()))) == "VNK") {
    e.stufen(0) = 4;
    e.stufen(1) = 1;
    e.letzteStufe = 1;
  } else {
    SCString wert;
    if (IniQueryValue("PRICE", "LEVEL", wert) == 0) {
      SCString liste = "(" + wert + ")";
      long pos = 0;
      for (long n = 0; n < static_cast<long>(e.stufenMax); ++n) {
        SCString arg = liste.XprArgument(pos);
        arg.Trim();
        if (arg.IsEmpty()) break;
        double stufe = _iSCB2C::VAL(arg);
        if (stufe == 0) break;
        // Only the whole numbers 1 to 4 are levels; "1,5" stops at 5.
        if (stufe < 1 || stufe > 4 || stufe != std::floor(stufe)) {
          AusgabeLeeren(a);
          return 200;
        }
        e.stufen(n) = static_cast<long>(stufe);
        e.letzteStufe = n;
      }
    } else {
      for (long n = 0; n < 4; ++n) e.stufen(n) = n + 1;
      e.letzteStufe = 3;
    }
  }

  AusgabeLeeren(a);
  return e.letzteStufe < 0 ? 201 : 0;
}
