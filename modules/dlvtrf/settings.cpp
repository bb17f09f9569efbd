// Settings of the allocation run (INI), the print parameter record "P453",
// the message record of the overflow note, the trial-run title, the layout
// choice at the start of a run and the list heading.
#include "dlvtrf.h"

#include <string>

#include "frame/fields.h"
#include "runlib/dd.h"
#include "runlib/globals.h"
#include "runlib/ini.h"
#include "runlib/mil.h"

namespace fld = frame::fields;

namespace {

// The comma-separated arguments of a value, each trimmed and unquoted.
std::vector<SCString> Argumente(const SCString& wert) {
  std::vector<SCString> out;
  std::string cur;
  bool quote = false;
  for (char c : wert.str()) {
    if (c == '"') quote = !quote;
    if (c == ',' && !quote) {
      out.push_back(SCString(cur).Trim().Unwrap('"'));
      cur.clear();
    } else {
      cur.push_back(c);
    }
  }
  out.push_back(SCString(cur).Trim().Unwrap('"'));
  return out;
}

SCString Wert(const char* sektion, const char* schluessel) {
  SCString v;
  if (IniQueryValue(sektion, schluessel, v) != 0) v = "";
  return v;
}

}  // namespace

SCString SCDLVTRF::PruefeVbVZ(const SCString& wert, int satz) {
  // Accepted ranges of the three codes: VbVZ and VbVZ1 11-39, 41-49, 51-59;
  // VbVZ2 11-59, 41-59, 51-59. Out of range: two blanks.
  static const long von[3] = {11, 41, 51};
  static const long bisNormal[3] = {39, 49, 59};
  static const long bis2[3] = {59, 59, 59};
  SCString out;
  for (int i = 0; i < 3; ++i) {
    SCString code = fld::MidPadded(wert, 1 + 3 * i, 2);
    bool ziffern = fld::IsDigit(code[0]) && fld::IsDigit(code[1]);
    long n = ziffern ? static_cast<long>(VAL(code)) : -1;
    long bis = satz == 2 ? bis2[i] : bisNormal[i];
    out += (ziffern && n >= von[i] && n <= bis) ? code : SCString("  ");
  }
  return out;
}

void SCDLVTRF::leseEinstellungen() {
  const char* sek = iniSektion.c_str();
  SCString nl = Wert(sek, "NOLIST");
  nolistPos = nolistLen = 0;
  nolistWert = "";
  if (nl.GetLength() > 7) {
    long n = static_cast<long>(VAL(fld::MidPadded(nl, 5, 2)));
    if (n > 0) {
      nolistPos = static_cast<long>(VAL(nl));
      nolistLen = n;
      nolistWert = fld::MidClipped(nl, 8, n);
    }
  }
  sprachKz = Wert(sek, "SPRKZ");
  zuordnung = IniValueIsTrue(sek, "ZUORDNUNG") ? 1 : 0;
  zuordnungDefault = IniValueIsTrue(sek, "ZUORDNUNG_ERZEUGEN_DEFAULT") ? 1 : 0;
  clcLpcv = IniValueIsTrue(sek, "CLC_LPCV") ? 1 : 0;
  const char* vbNamen[3] = {"VbVZ", "VbVZ1", "VbVZ2"};
  for (int s = 0; s < 3; ++s) {
    SCString codes = PruefeVbVZ(Wert(sek, vbNamen[s]), s);
    for (int i = 0; i < 3; ++i) vbvz[s][i] = codes.Mid(2 * i, 2);
  }
  uebergabeDatum = Wert(sek, "Uebergabe_Datum") == "Y" ? 1 : 0;
  hostLayout = static_cast<long>(VAL(Wert("EXTERNLAGER", "DLVTRFERW")));
  trkK38.clear();
  trkP47.clear();
  if (hostLayout == 1) {
    leseEintraege("TRK-SPEZK38-", 13, rtype::AUFTRAGSKOPF, trkK38);
    leseEintraege("TRK-SPEZP47-", 13, rtype::POSITION, trkP47);
  }
  mitAuftragskopf = UCASE(Wert(sek, "MitAuftragskopf")) == "Y" ? 1 : 0;
  mitAuftragskopfNrJeKunde = UCASE(Wert(sek, "MitAuftragskopfNrJeKunde")) == "Y" ? 1 : 0;
  if (mitAuftragskopfNrJeKunde) mitAuftragskopf = 0;
  prodKenn = Wert(sek, "ProdKenn") == "Y" ? 1 : 0;

  // Script file: folder of section PATH key KYR (else the calling
  // application's INI folder), name of section KYR.
  SCString ordner = Wert("PATH", "KYR").Trim();
  if (ordner.IsEmpty()) {
    long aufrufer = static_cast<long>(VAL(SCGlbVar::GetText("GV_applcaller", static_cast<long>(appl))));
    ordner = SCGlbVar::GetText("GV_inipath", aufrufer ? aufrufer : static_cast<long>(appl)).Trim();
  }
  if (ordner.IsEmpty() || ordner[ordner.GetLength() - 1] != '\\') ordner += "\\";
  SCString name = Wert("KYR", "453-ZUO").Trim();
  if (name.IsEmpty()) name = "453-ZUO";
  if (clcLpcv) {
    name = Wert("KYR", "453-CLC").Trim();
    if (name.IsEmpty()) name = "DLVTRF";
  }
  skriptDatei = ordner + name + ".KYR";

  hostAuftragstexte = static_cast<long>(VAL(Wert("EXTERNLAGER", "DLVTRFFTEXT")));
  jeZeile = UCASE(Wert(sek, "JEZEILE")) == "Y" ? 1 : 0;
  zuLiefMng = static_cast<long>(VAL(Wert(sek, "ZuLiefMng")));
  pkNoListe.clear();
  if (hatFeld47_103) {
    long l103 = DDl(rtype::POSITION, 103, 1);
    for (const SCString& v : Argumente(Wert("DLVTRF", "PKNOLIST"))) {
      if (v.IsEmpty() || pkNoListe.size() >= 100) break;
      pkNoListe.push_back(fld::FitLeft(v, l103));
    }
  }
  leseAfEintraege();
  indexNr = 5;
  SCString ind = Wert(sek, "IndPfad");
  if (!Leer(ind)) {
    long i = static_cast<long>(VAL(Argumente(ind)[0]));
    if (i != 0 && i <= AnzahlIndizes47()) indexNr = i;
  }
}

void SCDLVTRF::leseEintraege(const char* praefix, long minLen, long rt, std::vector<Zusatzfeld>& ziel) {
  long satzLaenge = SvcQueryRecordLen(rt);
  SCString schluessel, wert;
  for (long n = 1; IniQueryEntry("DLVTRF", n, schluessel, wert) == 0; ++n) {
    SCString k = UCASE(SCString(schluessel).Trim());
    if (k.GetLength() < minLen || k.Left(static_cast<long>(std::string(praefix).size())) != SCString(praefix)) continue;
    std::vector<SCString> a = Argumente(wert);
    if (a.size() < 3) return;
    long ziel1 = static_cast<long>(VAL(a[0])), quelle = static_cast<long>(VAL(a[1])),
         laenge = static_cast<long>(VAL(a[2]));
    if (ziel1 < 1 || quelle < 1 || laenge < 1 || quelle + laenge - 1 > satzLaenge || ziel1 + laenge - 1 < 299)
      return;  // an invalid entry ends this kind; earlier entries stay
    ziel.push_back({ziel1, quelle, laenge});
    if (ziel.size() >= 50) return;
  }
}

void SCDLVTRF::leseAfEintraege() {
  afListe.clear();
  SCString schluessel, wert;
  for (long n = 1; IniQueryEntry("DLVTRF", n, schluessel, wert) == 0; ++n) {
    SCString k = UCASE(SCString(schluessel).Trim());
    if (k.GetLength() < 4 || k.Left(3) != "AF-") continue;
    std::vector<SCString> a = Argumente(wert);
    if (a.size() < 3) return;
    long p = static_cast<long>(VAL(a[0])), l = static_cast<long>(VAL(a[1])), f = static_cast<long>(VAL(a[2]));
    if (p < 1 || l < 1 || f < 1 || p + l - 1 > 500 || !fld::HasField(rtype::POSITION, f)) return;
    afListe.push_back({p, l, f, a.size() > 3 ? a[3] : SCString()});
    if (afListe.size() >= 50) return;
  }
}

void SCDLVTRF::leseListenparameter() {
  long a = static_cast<long>(appl);
  SCString schl = SCString("P") + menueId + "    ";
  bool ersetzt = false;
  if (!extraMenue && menueId != "453") {
    schl = "P453    ";
    ersetzt = true;
  }
  SCString satz = SPACE(128);
  fld::OverwriteAt(satz, 1, schl);
  ULONG st = DbsSelect(a, rtype::PARAMETER, 0, 1, satz);
  bool gefunden = st == 0;
  if (gefunden && ersetzt) {
    SCString zweit = SPACE(128);
    fld::OverwriteAt(zweit, 1, SCString("P") + fld::MidPadded(satz, 101, 3) + "    ");
    gefunden = DbsSelect(a, rtype::PARAMETER, 0, 1, zweit) == 0;
    satz = zweit;
  }
  parameterSatz = gefunden ? fld::FitLeft(satz, 128) : SPACE(128);
  if (!gefunden) {
    fld::OverwriteAt(parameterSatz, 1, schl);
    fld::OverwriteAt(parameterSatz, 20, "3421");
    fld::OverwriteAt(parameterSatz, 24, "010014052053013");
    fld::OverwriteAt(parameterSatz, 53, "103");
  }
  // Sort criteria 1-6 from the record, 7-9 fixed.
  const long std[6] = {10, 14, 52, 53, 13, 103};
  for (int i = 0; i < 5; ++i) {
    long f = static_cast<long>(VAL(fld::MidPadded(parameterSatz, 24 + 3 * i, 3)));
    sortFelder[i + 1] = f > 0 ? f : std[i];
  }
  long f6 = static_cast<long>(VAL(fld::MidPadded(parameterSatz, 53, 3)));
  sortFelder[6] = f6 > 0 ? f6 : 103;
  parSortStufen = fld::MidPadded(parameterSatz, 20, 4);
  if (Leer(parSortStufen)) parSortStufen = "3421";
  long p51 = static_cast<long>(VAL(fld::MidPadded(parameterSatz, 51, 1)));
  if (p51 == 1 || p51 == 2) parSortStufen = "1234";

  meldungsSatz = SPACE(96);
  fld::OverwriteAt(meldungsSatz, 1, "F122100");
  if (DbsSelect(a, 2, 0, 1, meldungsSatz) != 0) {
    meldungsSatz = SPACE(96);
    fld::OverwriteAt(meldungsSatz, 1, "F122100");
    fld::OverwriteAt(meldungsSatz, 28, "*** = Feldueberlauf ");
  }
  meldungsSatz = fld::FitLeft(meldungsSatz, 96);

  SCString titel = SPACE(96);
  fld::OverwriteAt(titel, 1, "T000001");
  if (DbsSelect(a, 2, 0, 1, titel) == 0) {
    probelaufTitel = fld::TrimBlanks(RIGHT(fld::FitLeft(titel, 96), 89));
  } else {
    probelaufTitel = "(PROBELAUF)";
  }
  hilfeId = LEFT(SCString("H:") + programmName + ",1,1000#Syntaxfehler##", 30);
  MilShowPrintState(a);
}

void SCDLVTRF::waehleLayout() {
  mitKopfblock = mitNrJeKunde = 0;
  mitKennzeichensumme = 0;
  long s1 = sortStufe[1], s2 = sortStufe[2];
  auto ids = [&](const char* a, const char* b, const char* c, const char* d) {
    formZeile1 = a;
    formZeile2 = b;
    formZeile3 = c;
    formZeile4 = d;
  };
  long p51 = static_cast<long>(VAL(fld::MidPadded(parameterSatz, 51, 1)));
  if (mitAuftragskopf && (s1 == 1 || (s1 == 2 && s2 == 1) || (s1 == 9 && s2 == 1))) {
    mitKopfblock = 1;
    layoutNr = s1 == 9 ? 9 : 8;
    ids("181", "182", "183", "184");
  } else if (mitAuftragskopfNrJeKunde && s1 == 2 && s2 == 1) {
    mitNrJeKunde = 1;
    layoutNr = 8;
    ids("181", "182", "183", "184");
  } else if (p51 == 1 || p51 == 2) {
    layoutNr = 6;
    ids("151", "152", "153", "154");
  } else {
    switch (s1) {
      case 1: layoutNr = 2; ids("111", "112", "113", "114"); break;
      case 2: layoutNr = 3; ids("121", "122", "123", "124"); break;
      case 4: layoutNr = 4; ids("131", "132", "133", "134"); break;
      case 5: layoutNr = 5; ids("141", "142", "143", "144"); break;
      default: layoutNr = 1; ids("101", "102", "103", "104"); break;
    }
    if (s1 == 1 && s2 == 6 && prodKenn && hatFeld47_103) {
      layoutNr = 7;
      mitKennzeichensumme = 1;
      ids("171", "172", "173", "174");
    }
  }
  formularName = iniSektion;
}

void SCDLVTRF::bildeListenkopf() {
  long a = static_cast<long>(appl);
  fld::OverwriteAt(kopfPuffer, 1, SPACE(319));
  fld::OverwriteAt(kopfPuffer, 86, "Woche:");
  fld::OverwriteAt(kopfPuffer, 101, "Datum:");
  fld::OverwriteAt(kopfPuffer, 121, "Blatt:");
  fld::OverwriteAt(kopfPuffer, 184, "Datum:");
  fld::OverwriteAt(kopfPuffer, 200, "Uhr:");
  fld::OverwriteAt(kopfPuffer, 210, "Anzahl S\x84tze:");
  // Heading text lines: text records of kind "MIL" with "1" as fourth character of field 10.
  SCString t = fld::BlankRecord(rtype::TEXTE);
  P(t, rtype::TEXTE, 1, "MIL");
  SCString f10 = fld::BlankField(rtype::TEXTE, 10);
  if (f10.GetLength() >= 4) f10[3] = '1';
  P(t, rtype::TEXTE, 10, f10);
  if (DbsSelect(a, rtype::TEXTE, 0, 1, t) <= 10 && F(t, rtype::TEXTE, 1) == "MIL") {
    const long pos[3] = {1, 81, 161}, len[3] = {80, 80, 79};
    for (int i = 0; i < 3; ++i) {
      fld::OverwriteAt(kopfPuffer, pos[i], fld::FitLeft(F(t, rtype::TEXTE, 11), len[i]));
      ULONG st = DbsFetchNext(a, rtype::TEXTE, 0, 1, t);
      if ((st != 0 && st != 18) || F(t, rtype::TEXTE, 1) != "MIL") break;
    }
  }
  fld::OverwriteAt(kopfPuffer, 1, fld::FitLeft(listenKennung, 7));
  fld::OverwriteAt(kopfPuffer, 9, fld::FitLeft(GV_vers.Get(), 4));
  SvcQueryFrameTitle(fensterTitel, a, nullptr, 1);
  SCString titel = LEFT(fensterTitel, 68);
  if (probelauf) titel = fld::TrimBlanks(titel) + " " + probelaufTitel;
  fld::OverwriteAt(kopfPuffer, 18, fld::FitLeft(titel, 68));
  SCString w = fld::FitLeft(wocheKopie, 4);
  fld::OverwriteAt(kopfPuffer, 93, w.Mid(2, 2) + "." + w.Mid(0, 2));
  SCString d = fld::FitLeft(datumKopie, 6);
  SCString datum = d.Mid(4, 2) + "." + d.Mid(2, 2) + "." + d.Mid(0, 2);
  fld::OverwriteAt(kopfPuffer, 108, datum);
  fld::OverwriteAt(kopfPuffer, 137, fld::FitLeft(firmaKopie + "/", 31));
  fld::OverwriteAt(kopfPuffer, 168, fld::FitLeft(loginKopie, 15));
  fld::OverwriteAt(kopfPuffer, 191, datum);
  fld::OverwriteAt(kopfPuffer, 204, LEFT(TIME(), 5));
}
