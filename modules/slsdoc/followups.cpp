// The lines that follow a new item line once it is stored: its metal
// surcharge lines, its surcharge lines (from the condition taken over for
// it) and then its S-lines (from its part's parts list). Each generator
// prepares one line per call; the
// line is stored like a new line the user completed and enters the position
// table, and the generator is called again until it reports that nothing is
// left. Afterwards the next new line is an item line again.
#include "frame/fields.h"
#include "slsdoc.h"

using namespace frame::fields;

long SCSLSDOC::FolgezeileSpeichern() {
  frame::LocalBlock blk;
  const long a = static_cast<long>(appl);
  PositionVorhanden = FALSCH;
  NeuePosition = WAHR;
  if (PositionEinheitSchreiben() < 0) return -1;
  AlleSperrenAufheben();
  if (DbStatus != dbs::kOk) {
    SysFehlerAnfrage.appl = a;
    SysFehlerAnfrage.lFehler = DbStatus;
    SvcSysError(SysFehlerAnfrage);
    return -1;
  }
  NeueZeileInTabelle();
  Antwort = 0;
  return 0;
}

long SCSLSDOC::NeuePositionFolgezeilen() {
  frame::LocalBlock blk;
  if (ZeilenArt != 4) return 0;
  // The item line as stored: its dependent lines take position number,
  // quantities and dates from it.
  ErstePosSatz = PosGelesen;
  ErsteDispoSatz = DispoSatz;
  ZuschlagKondition = KondKeine ? SCString() : KondSatz;
  const long kopfArt = ZeilenArt;
  StrukturZeilenOffen = Sondermaske;

  // Metal surcharge lines, one per call of the run.
  MetallDispo = ErsteDispoSatz;
  MetallFortsetzung = MetallDurchlauf = FALSCH;
  for (;;) {
    MetallzuschlagErmitteln();
    if (Antwort < 0) return -1;
    if (!MetallFortsetzung) break;
    if (FolgezeileSpeichern() < 0) return -1;
  }
  ZeilenArt = kopfArt;

  // Surcharge lines, one per call.
  ZuschlagSchritt = 0;
  for (;;) {
    ZuschlagszeilenErzeugen();
    if (Antwort < 0) return -1;
    if (ZuschlagSchritt < 1 || ZuschlagSchritt > 7) break;
    if (FolgezeileSpeichern() < 0) return -1;
  }
  ZeilenArt = kopfArt;

  // Text lines from the part's texts, one per call.
  TextStart = 1;
  ErsteAusGeladen = 0;
  for (;;) {
    TeiletexteUebernehmen(1);
    if (Antwort < 0) return -1;
    if (TexteFertig) break;
    if (FolgezeileSpeichern() < 0) return -1;
  }
  ZeilenArt = kopfArt;

  // S-lines, one per call.
  if (StrukturZeilenOffen) {
    SZeilenSchritt = 1;
    for (;;) {
      ZeilenArt = kopfArt;
      StrukturZeilenErzeugen();
      if (Antwort < 0) return -1;
      if (SZeilenEnde) break;
      if (FolgezeileSpeichern() < 0) return -1;
      SZeilenSchritt = 2;
    }
    StrukturZeilenOffen = FALSCH;
  }
  ZeilenArt = kopfArt;
  MaskenArt = kopfArt;
  // The buffers hold the item line again for what follows its storing.
  PosGelesen = ErstePosSatz;
  DispoSatz = ErsteDispoSatz;
  return 0;
}
