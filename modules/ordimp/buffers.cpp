// The numbered buffers every command line addresses: 0 the input line,
// 1-254 the record buffers by record type, 255 the mask, 448 the own record,
// 901-930 numeric variables, 931-1130 and 1131-1230 text variables, 1231 a
// numeric constant. Reading, writing and splitting quoted fields.
#include "frame/fields.h"
#include "ordimp.h"
#include "runlib/pgi.h"

using namespace frame::fields;
using namespace ordimp;

long SCORDIMP::SatzLaenge(long satzart) {
  long laenge = 0;
  unsigned long st = DbsDDQueryTable(satzart, &laenge);
  if (st == 0) return laenge;
  LetzterStatus = static_cast<long>(st);
  Interaktion.sMeldung = FitLeft("F" + Programmnummer + "023", 7);
  OverwriteAt(Interaktion.sPar1, 1, STR(static_cast<double>(st)) + "@");
  OverwriteAt(Interaktion.sPar2, 1, STR(static_cast<double>(satzart)) + "@");
  MeldungAusgeben();
  Fehlerzustand = -1;
  return -1;
}

void SCORDIMP::SatzpufferDimensionieren(long satzart) {
  long laenge = SvcQueryRecordLen(satzart);
  Satzpuffer(satzart) = SCString(static_cast<size_t>(std::max(0L, laenge)), ' ');
  PgiAssociateBUFINDEX(satzart, Satzpuffer(satzart), static_cast<long>(appl));
}

void SCORDIMP::LiesPufferfeld(long puffer, long start, long laenge, SCString& text) {
  text.Empty();
  if (puffer == kKonstante) {
    text = TrimBlanks(STR(static_cast<double>(start)));
    return;
  }
  long grenze = 0;
  if (puffer >= 1 && puffer <= 254) {
    grenze = SatzLaenge(puffer);
    if (grenze < 0) return;
  } else if (puffer == kEingabezeile) {
    grenze = LEN(Eingabezeile);
  } else if (puffer == kMaske) {
    grenze = LEN(Maske);
  } else if (puffer == kEigensatz) {
    grenze = LEN(Eigensatz);
  } else if (puffer >= kZahlVon && puffer <= kZahlBis) {
    grenze = 30;
  } else if (puffer >= kTextVon && puffer <= kTextBis) {
    grenze = LEN(Textvariablen(puffer - 930));
  } else if (puffer >= kText2Von && puffer <= kText2Bis) {
    grenze = LEN(Textvariablen2(puffer - 1130));
  }
  if (start < 1 || laenge < 1 || start > grenze) return;
  if (start + laenge - 1 > grenze) laenge = grenze - start + 1;
  if (puffer >= kZahlVon && puffer <= kZahlBis) {
    text = STR(Zahlvariablen(puffer - 900));
  } else if (puffer >= kTextVon && puffer <= kTextBis) {
    text = MidClipped(Textvariablen(puffer - 930), start, laenge);
  } else if (puffer >= kText2Von && puffer <= kText2Bis) {
    text = MidClipped(Textvariablen2(puffer - 1130), start, laenge);
  } else if (puffer >= 2 && puffer <= 254 && !Satzpuffer(puffer).IsEmpty()) {
    text = MidClipped(Satzpuffer(puffer), start, laenge);
  } else if (puffer == kEingabezeile) {
    text = MidClipped(Eingabezeile, start, laenge);
  } else if (puffer == kMaske) {
    text = MidClipped(Maske, start, laenge);
  } else if (puffer == kEigensatz) {
    text = MidClipped(Eigensatz, start, laenge);
  } else {
    // buffer 1 or a record buffer that was never dimensioned
    Interaktion.sMeldung = FitLeft("F" + Programmnummer + "013", 7);
    OverwriteAt(Interaktion.sPar1, 1, FitLeft(WholeNumberText(static_cast<double>(puffer)) + "@", 8));
    MeldungAusgeben();
  }
}

void SCORDIMP::SchreibPufferfeld(long puffer, long start, long laenge, const SCString& text) {
  if (laenge < 1) return;
  SCString wert = FitLeft(text, laenge);
  long grenze = 0;
  if (puffer >= 1 && puffer <= 254) {
    grenze = SatzLaenge(puffer);
    if (grenze < 0) return;
  } else if (puffer == kMaske) {
    grenze = LEN(Maske);
  } else if (puffer == kEigensatz) {
    grenze = LEN(Eigensatz);
  } else if (puffer >= kZahlVon && puffer <= kZahlBis) {
    grenze = 30;
  } else if (puffer >= kText2Von && puffer <= kText2Bis) {
    grenze = 9999;
    if (laenge == 9999) {
      laenge = 9999 - start;
      wert = FitLeft(text, laenge);
    }
  }
  // A field beyond its buffer (and the input line, the first text bank and
  // unknown numbers, whose bound is 0) is not written; nor a start below 1.
  if (start < 1 || start + laenge - 1 > grenze) return;
  if (puffer >= kZahlVon && puffer <= kZahlBis) {
    Zahlvariablen(puffer - 900) = VAL(wert);
  } else if (puffer >= kText2Von && puffer <= kText2Bis) {
    SCString& v = Textvariablen2(puffer - 1130);
    if (v.IsEmpty()) v = SCString(9999, ' ');
    OverwriteAt(v, start, wert);
  } else if (puffer >= 2 && puffer <= 254 && !Satzpuffer(puffer).IsEmpty()) {
    OverwriteAt(Satzpuffer(puffer), start, wert);
  } else if (puffer == kMaske) {
    OverwriteAt(Maske, start, wert);
  } else if (puffer == kEigensatz) {
    OverwriteAt(Eigensatz, start, wert);
  } else {
    Interaktion.sMeldung = FitLeft("F" + Programmnummer + "014", 7);
    OverwriteAt(Interaktion.sPar1, 1,
                FitLeft(WholeNumberText(static_cast<double>(LaufzeitFehlernummer)) + "@", 8));
    MeldungAusgeben();
  }
}

long SCORDIMP::ZerlegeFelder(const SCString& zeile, long erster) {
  long i = erster == 0 ? 0 : erster - 1;
  long offen = -1;
  const std::string& s = zeile.str();
  for (size_t k = 0; k < s.size(); ++k) {
    if (s[k] != '"') continue;
    if (offen < 0) {
      offen = static_cast<long>(k) + 1;
      continue;
    }
    ++i;
    // fields beyond the 200th text variable are not stored
    if (i >= 1 && i <= 200) Textvariablen(i) = SCString(s.substr(static_cast<size_t>(offen), k - static_cast<size_t>(offen)));
    offen = -1;
  }
  long ergebnis = i;
  for (long k = std::max(1L, i + 1); k <= 200; ++k) Textvariablen(k).Empty();
  return ergebnis;
}
