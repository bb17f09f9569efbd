// The position line of the interface change file "435.DAT": one line per
// stored or deleted position (kind 1 new, 2 changed, 3 deleted), the
// changed position followed by a second line with its old values. Written
// only while change-file switch 2 is on, for dispo states from "10" and
// header states within the bounds of "P435PROT". A file that cannot be
// opened or written costs the line, never the stored position.
#include "frame/fields.h"
#include "slsdoc.h"

using namespace frame::fields;

void SCSLSDOC::PositionAenderungSchreiben() {
  frame::LocalBlock blk;
  const long p = rtype::POSITION, d = rtype::DISPOSATZ;
  if (BelegSchalter(2) != 1) return;
  if (MidPadded(FieldTextIfDefined(DispoSatz, d, 2), 1, 2) < SCString("10")) return;
  const long kopfStatus = WholeNumber(TrimBlanks(MidPadded(FieldTextIfDefined(KopfPuffer, KopfSatzart, 4), 1, 2)));
  if (kopfStatus < ProtUntergrenze || kopfStatus > ProtObergrenze) return;
  if (AenderungsZeilenArt == 0) AenderungsZeilenArt = PositionVorhanden ? 2 : 1;

  SCString zeile = SPACE(1024);
  OverwriteAt(zeile, 1, TrimBlanks(STR(AenderungsZeilenArt)));
  OverwriteAt(zeile, 2, FitRight(TrimBlanksRight(FieldTextIfDefined(PosSatz, p, 10)), 7));
  OverwriteAt(zeile, 9, FitLeft(FieldTextIfDefined(PosSatz, p, 11), 5));
  OverwriteAt(zeile, 14, FitLeft(FieldTextIfDefined(PosSatz, p, 12), 4));
  OverwriteAt(zeile, 19, MidPadded(DispoSatz, DDp(d, 2), 3));
  OverwriteAt(zeile, 519, MidPadded(DispoAlt, DDp(d, 2), 3));
  long spalte = 23;
  // Each value in its own width, the old one 500 columns further on.
  auto wert = [&](const SCString& neu, const SCString& alt, long breite) {
    OverwriteAt(zeile, spalte, FitLeft(neu, breite));
    OverwriteAt(zeile, spalte + 500, FitLeft(alt, breite));
    spalte += breite + 1;
  };
  auto feld = [&](const SCString& neu, const SCString& alt, long rt, long f) {
    if (!DDFeldDefiniert(rt, f)) return;
    wert(FieldTextIfDefined(neu, rt, f), FieldTextIfDefined(alt, rt, f), DDl(rt, f));
  };
  feld(DispoSatz, DispoAlt, d, 7);
  feld(DispoSatz, DispoAlt, d, 22);
  feld(DispoSatz, DispoAlt, d, 33);
  feld(PosSatz, PosGelesen, p, 23);
  feld(DispoSatz, DispoAlt, d, 37);
  feld(DispoSatz, DispoAlt, d, 39);
  if (DDFeldDefiniert(p, 19)) {
    const long breite = PROTSNRLNG > 0 ? PROTSNRLNG : DDl(p, 19);
    wert(FieldTextIfDefined(PosSatz, p, 19), FieldTextIfDefined(PosGelesen, p, 19), breite);
  }
  wert(Tagesdatum, FieldTextIfDefined(PosGelesen, p, 5), DDl(p, 5));
  wert(GV_loginname.Get(), "", 15);
  auto schalter = [&](long i) { return MidPadded(ProtSchalter, i, 1) == "1"; };
  if (schalter(1)) feld(DispoSatz, DispoAlt, d, 32);
  if (schalter(2)) feld(DispoSatz, DispoAlt, d, 24);
  if (schalter(3)) feld(KopfSatz, KopfPuffer, KopfSatzart, 14);
  if (schalter(4)) feld(DispoSatz, DispoAlt, d, 18);

  const long handle = IoDateiOeffnen(1, 2, 3, Datendatei);
  if (handle == 0) return;
  if (IoDateiSchreiben(handle, MID(zeile, 1, spalte - 1) + "\r\n") == 0) return;
  if (AenderungsZeilenArt == 2 && IoDateiSchreiben(handle, MID(zeile, 501, spalte - 1) + "\r\n") == 0) return;
  IoDateiSchliessen(handle);
}
