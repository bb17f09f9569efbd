// Two position steps of the header change LieferterminAendern that use the
// item-line helpers: the weights of a stored position recomputed from its
// dispo quantity (mode 14, GEWICHTNEU) and the delivery date of a position
// proposed again from its new base date (mode 24, TermLZprioSpez).
#include "frame/fields.h"
#include "slsdoc.h"

using namespace frame::fields;

// Mode 14: the position in PosPuffer is locked. Reads its dispo record and
// its part, then recomputes the weights p39/p88 (the volume stays). 0 when
// the dispo record or the part is missing: the run ends there.
long SCSLSDOC::PositionGewichtNeuRechnen() {
  frame::LocalBlock blk;
  const long d = rtype::DISPOSATZ;
  DispoLesen();
  if (Antwort < 0) {
    Antwort = 0;
    return 0;
  }
  TeilSatz = BlankRecord(rtype::TEILESTAMM);
  PutField(TeilSatz, rtype::TEILESTAMM, 3, MidPadded(FieldTextIfDefined(PosPuffer, rtype::POSITION, 13), 1, 25));
  OpTeil = 0;
  SperreWarten = 0;
  TeilIO();
  if (Antwort < 0 || DbStatus != dbs::kOk) {
    Antwort = 0;
    return 0;
  }
  double faktor = FieldNumberIfDefined(DispoAlt, d, 34);
  if (faktor == 0) faktor = 1;
  const double gemerkt = MengeAktuell;
  const SCString posGemerkt = PosSatz;
  MengeAktuell = FieldNumberIfDefined(DispoAlt, d, 22) * faktor;
  // The weight procedure works on the current position: lend it the
  // position I/O buffer.
  PosSatz = PosPuffer;
  GewichtVolumenBerechnen(2);
  PosPuffer = PosSatz;
  PosSatz = posGemerkt;
  MengeAktuell = gemerkt;
  return 1;
}

long SCSLSDOC::LieferterminNeuBerechnen() {
  frame::LocalBlock blk;
  const long p = rtype::POSITION;
  if (!TermLZprioSpez) return 0;
  Teil28Satz = BlankRecord(rtype::TEILEVERKAUF);
  PutField(Teil28Satz, rtype::TEILEVERKAUF, 1, FieldTextIfDefined(PosPuffer, p, 13));
  OpSatz28 = 0;
  SperreWarten = 0;
  Satz28IO();
  if (Antwort < 0 || DbStatus != dbs::kOk) {
    Antwort = 0;
    Teil28Satz = BlankRecord(rtype::TEILEVERKAUF);
  }
  const SCString basis = MidPadded(FieldTextIfDefined(PosPuffer, p, 218), 1, 8);
  SCString vorschlag;
  LieferterminAusLieferzeit(vorschlag, 2, 2, basis);
  if (MidPadded(vorschlag, 1, 8) == MidPadded(FieldTextIfDefined(PosPuffer, p, 54), 1, 8)) return 0;
  PutFieldIfDefined(PosPuffer, p, 54, MidPadded(vorschlag, 1, 8));
  if (TERMLIEFINB != 0) PutFieldIfDefined(PosPuffer, p, 126, basis);
  return 1;
}
