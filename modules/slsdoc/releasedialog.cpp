// Delivery and invoice release: the small dialog (help id
// "H:SLSDOC,18#xx##" on the release mask buffer 256) in which the user
// chooses per flag whether it is set, cleared or left, and narrows the
// positions by warehouse and position number; and what the release modes 2,
// 3 and 13 of LieferterminAendern do with those choices on each position,
// its dispo record and the header.
#include "frame/fields.h"
#include "runlib/dbs.h"
#include "runlib/ini.h"
#include "runlib/mim.h"
#include "slsdoc.h"

using namespace frame::fields;

namespace {
constexpr const char* kFreigabeMaske = "H:SLSDOC,18#xx##";
// Events of the release dialog: the mask completed, the reset function, and
// the two ways of leaving it without confirming.
constexpr long kBestaetigt = 100, kZuruecksetzen = 107, kVerlassen1 = 106, kVerlassen2 = 110;

// "0" set (value), "1" clear, "2" leave: the new field text, or "" to leave.
SCString Wahl(const SCString& spalte, const char* setzen, const char* loeschen) {
  if (spalte == "0") return setzen;
  if (spalte == "1") return loeschen;
  return "";
}
}  // namespace

void SCSLSDOC::FreigabeBereichZuruecksetzen() {
  Suchgrenze256 = SPACE(500);
  OverwriteAt(Suchgrenze256, 6, STRINGS(DDl(rtype::LAGERSATZ, 4), 254));
  OverwriteAt(Suchgrenze256, 15, STRINGS(DDl(rtype::POSITION, 11) - 1, '9'));
}

long SCSLSDOC::LieferFakturaDialog() {
  frame::LocalBlock blk;
  const long a = static_cast<long>(appl);
  OverwriteAt(Suchgrenze256, 20, "22");
  if (FreigabeModus != 13) {
    SCString wert;
    IniQueryValue("SLSDOC", "LIEFFAKDIALOG", wert);
    if (UCASE(TrimBlanks(wert)) == "N") return 2;
  }
  const long mostpp = GV_mostpp.Get();
  for (;;) {
    OverwriteAt(Suchgrenze256, 1, "02");
    OverwriteAt(Suchgrenze256, 19, "2");
    OverwriteAt(Suchgrenze256, 20, "22");
    if (FreigabeModus == 2) OverwriteAt(Suchgrenze256, 2, "0");
    if (FreigabeModus == 13) {
      OverwriteAt(Suchgrenze256, 1, "22");
      OverwriteAt(Suchgrenze256, 19, IsBlank(MidPadded(FieldTextIfDefined(KopfSatz, KopfSatzart, 137), 1, 1)) ? "1" : "0");
    }
    GV_mostpp = 68;
    long feld = 0, ereignis = 0, f3 = 0;
    long rc = MimBeginDialog(a, 8, 0, 0, kFreigabeMaske, &feld, &ereignis, &f3);
    long ergebnis = -1;
    while (ergebnis < 0) {
      if (rc == 8) {
        ergebnis = 0;
      } else if (rc == 9) {
        if (ereignis == kBestaetigt) ergebnis = 0;
        else if (ereignis == kZuruecksetzen) ergebnis = 3;
        else if (ereignis == kVerlassen1 || ereignis == kVerlassen2) ergebnis = 1;
        else rc = MimContinueDialog(a, 9, 1, 0, 0, &feld, &ereignis, &f3);
      } else {
        ergebnis = -2;  // the dialog could not run: aborted
      }
    }
    GV_mostpp = mostpp;
    if (ergebnis == -2) {
      Antwort = 0;
      MimDestroyDialog(a, 3, 0, 1);
      return 3;
    }
    if (ergebnis == 3) {
      MimDestroyDialog(a, 3, 0, 1);
      FreigabeBereichZuruecksetzen();
      continue;
    }
    MimDestroyDialog(a, 3, 0, 1);
    return ergebnis;
  }
}

void SCSLSDOC::FreigabeVorbereiten(long modus) {
  frame::LocalBlock blk;
  FreigabeModus = modus;
  FreigabeAbbruch = 0;
  // Every run decides the dispo choice anew: a value left in the buffer by
  // an earlier dialog never reaches a run without the dialog.
  OverwriteAt(Suchgrenze256, 19, "2");
  FreigabeErgebnis = LieferFakturaDialog();
  if (FreigabeErgebnis == 1) {
    FreigabeAbbruch = 1;
    return;
  }
  if (FreigabeErgebnis == 3) {
    Antwort = -1;
    FreigabeAbbruch = 1;
    return;
  }
  if (FreigabeErgebnis == 2) {
    OverwriteAt(Suchgrenze256, 1, modus == 2 ? "00" : "02");
    OverwriteAt(Suchgrenze256, 19, "2");
    OverwriteAt(Suchgrenze256, 20, "22");
  }
  if (!Kopf145Definiert) OverwriteAt(Suchgrenze256, 19, "2");
  if (FreigabeErgebnis != 2 && MidPadded(Suchgrenze256, 1, 2) == "22" && MidPadded(Suchgrenze256, 19, 3) == "222") {
    FreigabeAbbruch = 1;
    return;
  }
  if (AENDUNSZEICH) PutFieldIfDefined(KopfSatz, KopfSatzart, 41, FieldTextIfDefined(BenutzerSatz, rtype::BENUTZER, 12));
  if (AENDSB42) PutFieldIfDefined(KopfSatz, KopfSatzart, 42, FieldTextIfDefined(BenutzerSatz, rtype::BENUTZER, 12));
}

bool SCSLSDOC::FreigabePositionPruefen(long) {
  if (FreigabeErgebnis == 2) return true;
  const long lw = DDl(rtype::POSITION, 52), pw = DDl(rtype::POSITION, 11);
  SCString lager = FieldTextIfDefined(PosPuffer, rtype::POSITION, 52);
  if (lager.str() < MidPadded(Suchgrenze256, 3, lw).str() || lager.str() > MidPadded(Suchgrenze256, 6, lw).str()) return false;
  double nr = FieldNumberIfDefined(PosPuffer, rtype::POSITION, 11);
  if (nr < Number(MidPadded(Suchgrenze256, 9, pw)) || nr > Number(MidPadded(Suchgrenze256, 14, pw))) return false;
  if (MidPadded(Suchgrenze256, 1, 2) == "22" && MidPadded(Suchgrenze256, 19, 3) == "222") return false;
  return true;
}

bool SCSLSDOC::FreigabePositionSetzen(long modus) {
  SCString art = MidPadded(FieldTextIfDefined(PosPuffer, rtype::POSITION, 1), 1, 1);
  if (FreigabeErgebnis == 2) {
    if (modus == 2) PutFieldIfDefined(PosPuffer, rtype::POSITION, 47, "1");
    PutFieldIfDefined(PosPuffer, rtype::POSITION, 26, "1");
  } else {
    SCString w = Wahl(MidPadded(Suchgrenze256, 1, 1), "1", "0");
    if (!w.IsEmpty()) PutFieldIfDefined(PosPuffer, rtype::POSITION, 26, w);
    w = Wahl(MidPadded(Suchgrenze256, 2, 1), "1", "0");
    if (!w.IsEmpty()) PutFieldIfDefined(PosPuffer, rtype::POSITION, 47, w);
    bool kopfArt = false;
    for (long i = 1; i <= 4; ++i)
      if (art != " " && MidPadded(RestKennungen, i, 1) == art) kopfArt = true;
    if (kopfArt) {
      w = Wahl(MidPadded(Suchgrenze256, 20, 1), "1", "0");
      if (!w.IsEmpty()) PutFieldIfDefined(PosPuffer, rtype::POSITION, 17, w);
      w = Wahl(MidPadded(Suchgrenze256, 21, 1), "1", "0");
      if (!w.IsEmpty()) PutFieldIfDefined(PosPuffer, rtype::POSITION, 18, w);
    }
  }
  if (modus == 13) return true;
  return MidPadded(Suchgrenze256, 19, 1) != "2";
}

void SCSLSDOC::FreigabeDispoSetzen(long) {
  SCString w = Wahl(MidPadded(Suchgrenze256, 19, 1), "1", " ");
  if (!w.IsEmpty()) PutFieldIfDefined(DispoPuffer, rtype::DISPOSATZ, 70, w);
}

void SCSLSDOC::FreigabeKopfAbschliessen(long) {
  if (MidPadded(Suchgrenze256, 20, 2) == "22") return;
  KopfPuffer = KopfSatz;
  KopfAbgleichen();
}
