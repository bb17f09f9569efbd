// Weights of sales lines: the weight of a ring or tube section (hollow
// cylinder, optionally with a sector cut out) from the line's dimensions,
// and the check that a metal surcharge line's stored metal weight still
// matches its item line's quantity when the line is loaded.
#include "frame/fields.h"
#include "runlib/ini.h"
#include "slsdoc.h"

using namespace frame::fields;

void SCSLSDOC::RinggewichtBerechnen(SCString& position, SCString& dispo) {
  frame::LocalBlock blk;
  const long p = rtype::POSITION;
  const double aussen = FieldNumberIfDefined(position, p, 134), innen = FieldNumberIfDefined(position, p, 132);
  const double laenge = FieldNumberIfDefined(position, p, 133), winkel = FieldNumberIfDefined(position, p, 131);
  const double menge = FieldNumberIfDefined(dispo, rtype::DISPOSATZ, 22);
  const double grob = (aussen / 1000) * (aussen / 1000) * 0.785 * laenge * 8 * 1.35 / 360 * (360 - winkel);
  const double gAussen = (aussen / 1000) * (aussen / 1000) * 7.874 * 0.785 * laenge;
  const double gInnen = (innen / 1000) * (innen / 1000) * 7.874 * 0.785 * laenge;
  const double stueck = (gAussen - gInnen) * ((360 - winkel) / 360);
  const double gesamt = stueck * menge;
  for (const auto& [feld, wert] : {std::pair<long, double>{160, grob}, {159, stueck}, {39, gesamt}}) {
    FormatAnfrage.appl = static_cast<long>(appl);
    FormatAnfrage.lModus = 1;
    FormatAnfrage.dWert = wert;
    FormatAnfrage.sFormat = "N8.3 ";
    if (SvcFormatValue(FormatAnfrage) != 0 || FormatAnfrage.lFehler != 0) return;
    if (DDFeldDefiniert(p, feld)) PutFieldIfDefined(position, p, feld, RIGHT(FormatAnfrage.sErgebnis, DDl(p, feld)));
  }
}

void SCSLSDOC::ZZeileMetallgewichtPruefen(const SCString& dispo) {
  frame::LocalBlock blk;
  const long p = rtype::POSITION, d = rtype::DISPOSATZ;
  if (IsBlank(dispo) || MID(FieldTextIfDefined(dispo, d, 1), 1, 1) == "E") return;
  SCString wasser, ini;
  IniQueryValue("PGM154", "WasserTeil", wasser);
  if (TrimBlanks(wasser).IsEmpty()) wasser = "WASSER";
  IniQueryValue("PGM154", "WASSER", ini);
  if (UCASE(TrimBlanks(ini)) == "Y" &&
      MidPadded(FieldTextIfDefined(dispo, d, 7), 1, DDl(rtype::TEILESTAMM, 3)) ==
          FitLeft(TrimBlanks(wasser), DDl(rtype::TEILESTAMM, 3)))
    return;
  double gewicht = FieldNumberIfDefined(PosSatz, p, 149);
  if (FieldNumberIfDefined(PosSatz, p, 144) != 0) gewicht /= FieldNumberIfDefined(PosSatz, p, 144);
  gewicht *= FieldNumberIfDefined(dispo, d, 22);
  if (FieldNumberIfDefined(dispo, d, 34) != 0) gewicht *= FieldNumberIfDefined(dispo, d, 34);
  FormatAnfrage.appl = static_cast<long>(appl);
  FormatAnfrage.lModus = 1;
  FormatAnfrage.dWert = gewicht * 1000;
  FormatAnfrage.sFormat = DDf(p, 39);
  SvcFormatValue(FormatAnfrage);
  const SCString text = RIGHT(FormatAnfrage.sErgebnis, DDl(p, 39));
  if (VAL(TrimBlanks(text)) != FieldNumberIfDefined(PosSatz, p, 39)) {
    const SCString meldung = "Metallanteil Z-Zeile falsch! In K-Zeile Menge hin und her aendern, Position Z-Zeile:" +
                             RTRIM(FieldTextIfDefined(PosSatz, p, 11));
    SvcMsgBox(static_cast<long>(appl), meldung.c_str());
  }
}
