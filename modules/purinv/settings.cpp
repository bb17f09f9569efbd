// Start values of the program variables and the settings of the run: the
// single INI values, the list-field definitions, the default assignments of
// new records, the position-state reactions, the test limits and the
// standard texts.
#include <string>
#include <vector>

#include "frame/fields.h"
#include "modutil/modutil.h"
#include "purinv.h"
#include "runlib/dd.h"
#include "runlib/ini.h"
#include "runlib/msg.h"

namespace ff = frame::fields;
using modutil::DDFeldDefiniert;

namespace {
SCString Zahl(long n) { return SCString(std::to_string(n)); }

// The comma-separated arguments of a value, each trimmed of blanks.
std::vector<SCString> Argumente(const SCString& wert) {
  std::vector<SCString> v;
  SCString liste = "(" + wert + ")";
  if (liste == "()") return v;
  long pos = 0;
  while (pos < liste.GetLength()) v.push_back(ff::TrimBlanks(liste.XprArgument(pos)));
  return v;
}
}  // namespace

void SCPURINV::initVariablen() {
  anzModus = 0;
  gutschrift = 0;
  einMultiSteuer = 0;
  MultiSteuerAnzahl = 0;
  rechGespeichert = 0;
  ohneBestModus = 0;
  verteilBasis = 0;
  SCString bk = GV_bukennz.Get();
  bestKz = SCString(1, ff::CharAt(bk, 12));
  weKz = SCString(1, ff::CharAt(bk, 2)) + SCString(1, ff::CharAt(bk, 12));
  keinDatum = "00000000";
  maxDatum = "99999999";
  dd255satz = SCString(4200, ' ');
  b252 = SCString(512, ' ');
  b260 = SCString(300, ' ');
  b1260 = b260;
  b10260 = b260;
  b11260 = b260;
  for (auto& f : einTestFlag) f[0] = f[1] = "Y";
}

void SCPURINV::ausINI_Einstellungen() {
  ausINI_Konten();
  einRabattPos = ausINI_Long("EKA", "RabattPos", 0);
  einPreisZuAbAbschl = ff::UpperAscii(ausINI_String("PURRCV", "PreisZuAbAbschluss", "N")) == "Y" ? 1 : 0;
  einZASFracht = ausINI_String("PGM123", "ZAS-Fracht", "*");
  einZASPorto = ausINI_String("PGM123", "ZAS-Porto", "*");
  einZASVerpackung = ausINI_String("PGM123", "ZAS-Verpackung", "*");
  einZASZuAb = ausINI_String("PGM123", "ZAS-ZuAb", "*");
  einMultiSteuer = pgmNr == 745 ? 0 : ausINI_Long("PURINV", "MultiSteuer", 0);
  einFeldUrsprungsland = ausINI_Long("PURINV", "FeldUrsprungsland", 0);
  einRechDatKurs = ausINI_Long("PURINV", "RechDatKurs", 0);
  einSkontoBetrag = ausINI_Long("PGM127-DIA", "SkontoBetrag", 0);
  if (pgmNr == 745 || pgmNr == 751 || pgmNr == 752) {
    einMaterialKorrektur = ausINI_Long("PGM120", "MaterialKorrektur", 0);
    einMaterialKorrekturVon = ausINI_Long("PGM120", "MaterialKorrekturVon", 0);
  }
  if (pgmNr == 745) einTLB_Auto = ausINI_Bool("PGM120", "TLB_Auto", 0);
  if (pgmNr == 751) {
    einMarkAbZuB = ausINI_String("PURINV", "MarkAbZuB", "40");
    einVbBetr = ausINI_Long("PURINV", "VbBetr", 1);
    einVbMngPlanB = ausINI_Long("PURINV", "VbMngPlanB", 2);
    einVbMngPlanWE = ausINI_Long("PURINV", "VbMngPlanWE", 3);
  }
  if (pgmNr == 751 || pgmNr == 752) {
    einReNrint = ausINI_Long("PURINV", "ReNrint", 0);
    einAbboFragen = ausINI_Bool("PURINV", "AbboFragen", 0);
    einVbRechDat = ausINI_Long("PURINV", "VbRechDat", 0);
    einTLB_Auto = ausINI_Bool("PURINV", "TLB_Auto", 0);
    ausINI_Test("TestPosWert", einTestPosWert, einTestFlag[0][0], einTestFlag[0][1]);
    ausINI_Test("TestPosWert%", einTestPosWertP, einTestFlag[1][0], einTestFlag[1][1]);
    ausINI_Test("TestRechWert", einTestRechWert, einTestFlag[2][0], einTestFlag[2][1]);
    ausINI_Test("TestRechWert%", einTestRechWertP, einTestFlag[3][0], einTestFlag[3][1]);
    ausINI_Test("TestPreis%", einTestPreisP, einTestFlag[4][0], einTestFlag[4][1]);
    einVbMngRech = ausINI_Long("PURINV", "VbMngRech", 1);
    ausINI_Vb("PURINV", "Vb128B", 128, 107, Vb128B);
    ausINI_Vb("PURINV", "Vb140A", 140, 139, Vb140A);
    ladeStdTexte();
  }
  if (pgmNr == 755) {
    einBuText = ausINI_Long("PGM127", "BuText", 0);
    einKontoNichtVerdichten = ausINI_String("PGM127", "KontoNichtVerdichten", "");
  }
}

long SCPURINV::ausINI_STL(const SCString& sektion, const SCString& prefix, GridRtBase& feld) {
  long ergebnis = 0;
  SCString key, wert;
  for (long i = 1; IniQueryEntry(sektion, i, key, wert) == 0; ++i) {
    if (key.GetLength() <= prefix.GetLength() || key.Left(prefix.GetLength()) != prefix) continue;
    msg.sPar1 = key + "=" + wert;
    long nummer = ff::WholeNumber(key.Mid(prefix.GetLength()));
    if (nummer == 0) continue;
    std::vector<SCString> a = Argumente(wert);
    a.resize(6 > a.size() ? 6 : a.size());
    SCString titel = a[0];
    long puffer = ff::WholeNumber(a[1]);
    long feldNr = ff::WholeNumber(a[2]);
    long trimmen = ff::UpperAscii(a[3]) == "TRIM" ? 1 : 0;
    long satz5 = ff::WholeNumber(a[4]);
    SCString format = satz5 == 0 ? a[4] : SCString();
    long feld6 = ff::WholeNumber(a[5]);
    if (titel.IsEmpty()) continue;
    if (puffer == 255) {
      if (feldNr > dd255satz.GetLength()) puffer = 0;
    } else if (DbsDDQueryField(satzNrAusPuffer(puffer), feldNr) != 0) {
      puffer = 0;
    } else {
      format = ff::TrimBlanks(DDf(satzNrAusPuffer(puffer), feldNr, 1));
    }
    if (format.IsEmpty() && satz5 != 0 && DbsDDQueryField(satz5, feld6) == 0)
      format = ff::TrimBlanks(DDf(satz5, feld6, 1));
    if (puffer == 0 || feldNr == 0 || format.IsEmpty()) {
      MsgZeigen("F751009");
      continue;
    }
    long r = setFeldDef(feld, titel, puffer, feldNr, format, nummer, trimmen);
    if (r != 0) {
      msg.sPar1 = "ausINI_STL," + prefix + ":";
      msg.sPar2 = r == 9 ? "acpbSTLfld,set_data" : "acpbSTLfld,insert_row";
      MsgZeigen("F000231");
      return r;
    }
  }
  if (feld.row_count() == 0) ergebnis = 1;
  if (ergebnis == 1 && prefix == "STL_SUMM") {
    setFeldDef(feld, "VSt %", 260, 4, ff::TrimBlanks(DDf(125, 69, 1)), 0, 0);
    setFeldDef(feld, "Netto", 260, 30, ff::TrimBlanks(DDf(125, 28, 1)), 0, 0);
    setFeldDef(feld, "Vorsteuer", 260, 75, ff::TrimBlanks(DDf(125, 38, 1)), 0, 0);
    setFeldDef(feld, "Gesamt", 260, 120, ff::TrimBlanks(DDf(125, 33, 1)), 0, 0);
    ergebnis = 0;
  }
  return ergebnis;
}

long SCPURINV::ausINI_Vb(const SCString& sektion, const SCString& key, long zielSatz, long quellSatz,
                         GridRtBase& feld) {
  SCString wert;
  if (IniQueryValue(sektion, key, wert) != 0) return 1;
  std::vector<SCString> a = Argumente(wert);
  for (size_t i = 0; i + 1 < a.size() + 1 && i < a.size(); i += 2) {
    long ziel = ff::WholeNumber(a[i]);
    long quelle = i + 1 < a.size() ? ff::WholeNumber(a[i + 1]) : 0;
    long qs = satzNrAusPuffer(quellSatz), zs = satzNrAusPuffer(zielSatz);
    if (!DDFeldDefiniert(qs, quelle) || !DDFeldDefiniert(zs, ziel)) {
      msg.sPar1 = "[" + sektion + "]," + key;
      msg.sPar2 = Zahl(quelle) + "=>" + Zahl(ziel);
      MsgZeigen("F751042");
      continue;
    }
    long r = feld.insert_row(-1);
    long fehler = r < 0 ? 8 : 0;
    if (!fehler) {
      GridRt& z = feld.row(r);
      if (!z.set_data(0, Zahl(quellSatz)) || !z.set_data(1, Zahl(quelle)) || !z.set_data(2, Zahl(zielSatz)) ||
          !z.set_data(3, Zahl(ziel)))
        fehler = 9;
    }
    if (fehler) {
      msg.sPar1 = "ausINI_Vb," + key + ":";
      msg.sPar2 = fehler == 9 ? "acpbVb,set_data" : "acpbVb,insert_row";
      MsgZeigen("F000231");
      return 0;
    }
  }
  return 1;
}

double SCPURINV::ausINI_Test(const SCString& key, double& wert, SCString& flag1, SCString& flag2) {
  flag1 = "Y";
  flag2 = "Y";
  std::vector<SCString> a = Argumente(ausINI_String("PURINV", key, ""));
  a.resize(a.size() < 3 ? 3 : a.size());
  wert = ff::Number(ff::TrimBlanks(a[0].Unwrap('"')));
  flag1 = a[1].Unwrap('"') == "N" ? "N" : "Y";
  flag2 = a[2].Unwrap('"') == "N" ? "N" : "Y";
  return wert;
}

long SCPURINV::ladeStdTexte() {
  SCString t;
  if (!SCSysMsg::StdQueryMessage("EKA_CREATE", t)) t = "Erfassen";
  t.Replace("&", "");
  txtErfassen = t;
  if (!SCSysMsg::StdQueryMessage("EKA_MODIFY", t)) t = "Aendern";
  t.Replace("&", "");
  txtAendern = t;
  if (!SCSysMsg::StdQueryMessage("Txt", "Yes", t) || t.Left(5) == "Messa") t = "Ja";
  txtJa = t;
  if (!SCSysMsg::StdQueryMessage("Txt", "No", t) || t.Left(5) == "Messa") t = "Nein";
  txtNein = t;
  return 1;
}

long SCPURINV::ausINI_ZU(const SCString& sektion, const SCString& prefix, const SCString&, GridRtBase& feld) {
  SCString pf = ff::UpperAscii(prefix);
  SCString key, wert;
  for (long i = 1; IniQueryEntry(sektion, i, key, wert) == 0; ++i) {
    // Keys come back as written in the file: compared in upper case.
    if (key.GetLength() <= pf.GetLength() || ff::UpperAscii(key.Left(pf.GetLength())) != pf) continue;
    SCString zustand = ff::TrimBlanks(key.Mid(pf.GetLength()));
    long reaktion = ff::WholeNumber(ff::TrimBlanks(wert));
    if (zustand.GetLength() != 2 || reaktion < 0 || reaktion > 2 || ff::TrimBlanks(wert).IsEmpty()) {
      msg.sPar1 = key + "=" + wert;
      MsgZeigen("F751024");
      continue;
    }
    const char* schl = reaktion == 0 ? "M751007" : reaktion == 1 ? "Q751006" : "F751025";
    long r = -1;
    for (long j = 0; j < feld.row_count(); ++j)
      if (ff::WholeNumber(feld.row(j).get_data(0)) == reaktion) r = j;
    if (r < 0) r = feld.insert_row(-1);
    long fehler = r < 0 ? 8 : 0;
    if (!fehler) {
      GridRt& z = feld.row(r);
      if (!z.set_data(0, Zahl(reaktion)) || !z.set_data(1, zustand) || !z.set_data(2, schl)) fehler = 9;
    }
    if (fehler) {
      msg.sPar1 = "ausINI_ZU:";
      msg.sPar2 = fehler == 9 ? "acpbZUST,set_data" : "acpbZUST,insert_row";
      MsgZeigen("F000231");
      return 1;
    }
  }
  return 0;
}

long SCPURINV::testPosInRech(const SCString& zustand, const SCString& posText, GridRtBase& feld) {
  if (feld.row_count() == 0) return 1;
  for (long i = 0; i < feld.row_count(); ++i) {
    const GridRt& z = feld.row(i);
    SCString code = z.get_data(1), key = z.get_data(2);
    if (code.IsEmpty() || key.IsEmpty()) return Spur("testPosInRech/", "acpbZUST,get_data"), -1;
    if (code <= zustand) continue;
    msg.sPar1 = posText;
    msg.sPar2 = zustand;
    msg.sPar3 = code;
    long art = ff::WholeNumber(z.get_data(0));
    if (art == 0) {
      MsgZeigen(key);
      return 1;
    }
    if (art == 1) return MsgFrage(key) == 1 ? 1 : 0;
    MsgZeigen(key);
    return 0;
  }
  return 1;
}

void SCPURINV::ausINI_Konto(const SCString& art, std::array<SCString, 8>& texte) {
  for (auto& t : texte) t = "";
  std::vector<SCString> a = Argumente(ausINI_String("PGM127", "Konto" + art, ""));
  size_t i = 0;
  auto naechstes = [&]() { return i < a.size() ? a[i++] : SCString(); };
  SCString teil = naechstes();
  if (!teil.IsEmpty()) {
    texte[7] = ff::FitLeft(teil, DDl(104, 1));
    if (!leseTeil("nur104", texte[7], "", "", 0) || dbStatus != 0) {
      msg.sPar1 = teil;
      MsgZeigen("F755008");
    } else {
      texte[0] = getS(104, 17);
      texte[1] = getS(104, 37);
      texte[2] = getS(104, 38);
      texte[3] = getS(104, 39);
      texte[5] = getS(104, 16);
      texte[4] = "3";
    }
  }
  SCString konto = naechstes();
  if (!konto.IsEmpty()) {
    texte[0] = konto;
    texte[4] = "4";
  }
  for (int k = 1; k <= 3; ++k) {
    SCString w = naechstes();
    if (texte[4] != "3") texte[static_cast<size_t>(k)] = w;
  }
  SCString st = naechstes();
  if (!st.IsEmpty()) texte[5] = st;
  const long breiten[] = {DDl(129, 29), DDl(129, 38), DDl(129, 39), DDl(129, 40)};
  for (int k = 0; k < 4; ++k) texte[static_cast<size_t>(k)] = ff::PadAtLeast(texte[static_cast<size_t>(k)], breiten[k]);
  texte[6] = ausINI_String("PURINV", "VstKenn" + art, "");
}

void SCPURINV::ausINI_Konten() {
  const char* arten[] = {"PORTO", "FRACHT", "VERPACKUNG", "ZU_AB"};
  for (size_t k = 0; k < 4; ++k) ausINI_Konto(arten[k], kontenZuAb[k]);
}
