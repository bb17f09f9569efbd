// Texts and accompanying lines of list P453: the order header block with its
// header texts, the closing texts of an order, the allocation number of a
// new document (number key "NK453"), the main line of a structure, position
// texts, accompanying and following text lines, the demand lines of a part
// (record type 85), the code summary of layout 7, and the text lines and
// number fields of the transfer file.
#include <string>

#include "dlvtrf.h"
#include "frame/fields.h"
#include "hookfn/number_ranges.h"
#include "modutil/modutil.h"
#include "runlib/dd.h"
#include "runlib/globals.h"
#include "runlib/ini.h"
#include "runlib/mil.h"
#include "winlib/winlib.h"

namespace fld = frame::fields;

namespace {
constexpr long P47 = rtype::POSITION;
constexpr long D23 = rtype::DISPOSATZ;
constexpr long T6 = rtype::TEILESTAMM;
constexpr long K38 = rtype::AUFTRAGSKOPF;
constexpr long X46 = rtype::TEXTE;
constexpr long L24 = rtype::LAGERSATZ;

bool NurNullen(const SCString& s) {
  std::string t = frame::fields::TrimBlanks(s).str();
  return !t.empty() && t.find_first_not_of('0') == std::string::npos;
}
}  // namespace

void SCDLVTRF::druckeAuftragskopf() {
  long a = static_cast<long>(appl);
  SCString aktuell = satz38;
  bool neu = true;
  if (zeilenZaehler != 0 || belegZaehler != 0) {
    satz38 = satz38b;
    neuerDruckauftrag = 0;
    druckeAuftragstexte();
    satz38 = aktuell;
    if (empfaengerGewechselt() != 1 && M(530, 1) == "9") neu = false;
  } else {
    neuerDruckauftrag = 1;
  }
  satz38b = aktuell;
  bool trenner = mitNrJeKunde && M(110, 1) == "1" && M(111, 1) != "1";
  if (neu) {
    if (trenner) {
      MilPrint(a, 186);
      gruppenWert = 0;
    } else {
      MilClosePrinter(a, 0, nullptr);
      gruppenWert = zweitWert = 0;
      MilSetForm(a, formularName.c_str(), layoutNr);
      MilCreateStdFormHeader(a);
      MilOpenPrinter(a, 0, 1, neuerDruckauftrag);
      zieheZuordnungsnummer();
    }
  }
  const long felder[3] = {43, 151, 152};
  for (long f : felder)
    if (druckeTextbaustein(f, "KOP")) MilPrint(a, 183);
  if (neu && !trenner) MilPrint(a, 180);
  if (M(530, 1) == "9") MilPrint(a, 185);
}

long SCDLVTRF::empfaengerGewechselt() {
  if (M(530, 1) != "9") return 0;
  if (Leer(F(satz38, K38, 1))) return 0;
  auto empfaenger = [&](const SCString& k) {
    SCString e = SPACE(13);
    fld::OverwriteAt(e, 1, F(k, K38, 13));
    if (!Leer(F(k, K38, 31))) fld::OverwriteAt(e, 1, F(k, K38, 30));
    return e;
  };
  SCString alt = empfaenger(satz38b);
  SCString k = fld::BlankRecord(K38);
  P(k, K38, 1, F(satz47, P47, 10));
  status = static_cast<long>(DbsSelect(static_cast<long>(appl), K38, 0, 1, k));
  if (status != 0) k = fld::BlankRecord(K38);
  if (!Leer(F(satz47, P47, 147))) {
    P(k, K38, 30, "");
    P(k, K38, 31, F(satz47, P47, 147));
    P(k, K38, 32, F(satz47, P47, 148));
    eigeneLieferadresse = 1;
  }
  return empfaenger(k) != alt ? 1 : 0;
}

void SCDLVTRF::druckeAuftragstexte() {
  struct {
    long feld;
    const char* art;
  } texte[] = {{46, "VRS"},  {153, "VRS"}, {154, "VRS"}, {44, "FU1"}, {155, "FU1"},
               {156, "FU1"}, {45, "FU2"},  {157, "FU2"}, {158, "FU2"}, {47, "INT"}};
  for (auto& t : texte)
    if (druckeTextbaustein(t.feld, t.art)) MilPrint(static_cast<long>(appl), 183);
}

long SCDLVTRF::druckeTextbaustein(long feld, const char* art) {
  satz46 = fld::BlankRecord(X46);
  SCString wert = F(satz38, K38, feld);
  if (Leer(wert)) return 0;
  if (!NurNullen(wert)) {
    P(satz46, X46, 1, art);
    P(satz46, X46, 2, wert);
  } else {
    static const char* individuell[] = {"KO2", "KO3", "VR2", "VR3", "FU3", "FU4", "FU5", "FU6"};
    P(satz46, X46, 1, "IND");
    P(satz46, X46, 2, SCString(bukennzZeichen));
    P(satz46, X46, 6, F(satz38, K38, 1));
    P(satz46, X46, 8, (feld >= 151 && feld <= 158) ? individuell[feld - 151] : art);
  }
  if (sprachKz != "Y" || F(satz46, X46, 1) == "IND") P(satz46, X46, 9, LEFT(F(satz38, K38, 48), 3));
  SCString f10 = F(satz46, X46, 10);
  f10[f10.GetLength() - 1] = '1';
  P(satz46, X46, 10, f10);
  status = static_cast<long>(DbsSelect(static_cast<long>(appl), X46, 0, 1, satz46));
  if (status != 0) return 0;
  return fld::CharAt(F(satz46, X46, 12), 4) == K(13) ? 1 : 0;
}

void SCDLVTRF::zieheZuordnungsnummer() {
  if (restExemplare != exemplare || probelauf || !modutil::DDFeldDefiniert(rtype::ZUORDNUNG, 24)) return;
  long l23 = DDl(rtype::ZUORDNUNG, 23);
  SetM(608, SPACE(static_cast<size_t>(l23)));
  HookRtInstance inst;
  HookRtDataMWI daten(7201);
  SCString art, schluessel = "NK453", nummer, b1, b2, b3;
  Belegnummer(appl, inst, daten, art, schluessel, nummer, b1, b2, b3);
  if (!Leer(nummer)) SetM(608, fld::FitRight(fld::TrimBlanks(nummer), l23));
}

void SCDLVTRF::druckeKopfposition() {
  long a = static_cast<long>(appl);
  SCString kzus;
  IniQueryValue("DLVTRF", "KzuS", kzus);
  if (UCASE(kzus) != "Y") return;
  if (fld::CharAt(F(satz47, P47, 1), 1) != K(2) || F(satz47, P47, 46) != "0") return;
  SCString text, text2;
  if (MilReadMDDTab(a, "DLVTRF", 210, text, text2) != 0) return;
  SCString posKopie = satz47, teilKopie = satz6;
  P(satz47, P47, 1, SCString(K(1)));
  P(satz47, P47, 12, "");
  ULONG st = DbsSelect(a, P47, 0, 3, satz47);
  if ((st != 0 && st != 10) || fld::CharAt(F(satz47, P47, 1), 1) != K(1) ||
      F(satz47, P47, 11) != F(posKopie, P47, 11))
    satz47 = fld::BlankRecord(P47);
  satz6 = fld::BlankRecord(T6);
  P(satz6, T6, 3, F(satz47, P47, 13));
  if (DbsSelect(a, T6, 0, 1, satz6) != 0) satz6 = fld::BlankRecord(T6);
  MilPrint(a, 210);
  satz47 = posKopie;
  satz6 = teilKopie;
}

long SCDLVTRF::sucheTextsatz(long art) {
  satz46 = fld::BlankRecord(X46);
  if (art == 0) {
    const SCString& pos = satz250;
    if (!Leer(F(pos, P47, 2)) || fld::CharAt(F(pos, P47, 45), 1) != K(13)) return 0;
    SCString typ = F(pos, P47, 40);
    P(satz46, X46, 1, typ);
    P(satz46, X46, 3, F(pos, P47, 41));
    SCString t = fld::TrimBlanks(typ);
    if (t == "TN1" || t == "TN2") {
      P(satz46, X46, 4, F(pos, P47, 13));
    } else if (t == "IND") {
      P(satz46, X46, 5, F(pos, P47, 9));
      P(satz46, X46, 6, F(pos, P47, 10));
      P(satz46, X46, 7, F(pos, P47, 11));
      P(satz46, X46, 8, F(pos, P47, 12));
    } else if (t == "URS") {
      long l3 = DDl(X46, 3);
      P(satz46, X46, 3, SCString(static_cast<size_t>(l3 - 1), '0') + "1");
    }
    if (sprachKz != "Y" || t == "IND") P(satz46, X46, 9, F(satz38, K38, 48));
    return 1;
  }
  long feld = art == 1 ? 46 : (art == 2 ? 45 : (art == 3 ? 44 : 0));
  if (!feld) return 0;
  const char* typ = art == 1 ? "VRS" : (art == 2 ? "FU2" : "FU1");
  SCString wert = F(satz38, K38, feld);
  if (Leer(wert)) return 0;
  if (!NurNullen(wert)) {
    P(satz46, X46, 1, typ);
    P(satz46, X46, 3, wert);
  } else {
    P(satz46, X46, 1, "IND");
    P(satz46, X46, 5, SCString(fld::CharAt(bukennzKopie, 11)));
    P(satz46, X46, 6, F(satz38, K38, 1));
    P(satz46, X46, 8, typ);
  }
  SCString f10 = F(satz46, X46, 10);
  f10[f10.GetLength() - 1] = '1';
  P(satz46, X46, 10, f10);
  if (sprachKz != "Y" || F(satz46, X46, 1) == "IND") P(satz46, X46, 9, LEFT(F(satz38, K38, 48), 3));
  if (DbsSelect(static_cast<long>(appl), X46, 0, 1, satz46) != 0) return 0;
  return fld::CharAt(F(satz46, X46, 12), 4) == K(13) ? 1 : 0;
}

void SCDLVTRF::druckeVersandtext() {
  if (!sucheTextsatz(1)) return;
  SetM(180, "1");
  if (!mitKopfblock && !mitNrJeKunde) MilPrint(static_cast<long>(appl), static_cast<long>(VAL(formZeile2)));
  if (hostLayout == 1) {
    hostSatzart = 2;
    schreibeHostsatz();
  }
}

void SCDLVTRF::druckeFusstexte() {
  if (sucheTextsatz(2)) {
    SetM(180, "1");
    if (!mitKopfblock && !mitNrJeKunde) MilPrint(static_cast<long>(appl), static_cast<long>(VAL(formZeile2)));
    if (hostLayout == 1) {
      hostSatzart = 3;
      schreibeHostsatz();
    }
  }
  if (sucheTextsatz(3)) {
    SetM(180, "1");
    if (!mitKopfblock && !mitNrJeKunde) MilPrint(static_cast<long>(appl), static_cast<long>(VAL(formZeile2)));
  }
}

void SCDLVTRF::druckeBegleitzeile() {
  long a = static_cast<long>(appl);
  if (fld::CharAt(parameterSatz, 41) != '1') return;
  satz250 = fld::BlankRecord(P47);
  P(satz250, P47, 9, SCString(bukennzZeichen));
  P(satz250, P47, 1, SCString(K(4)));
  P(satz250, P47, 10, F(satz47, P47, 10));
  P(satz250, P47, 11, F(satz47, P47, 11));
  ULONG st = DbsSelect(a, P47, 0, 3, satz250);
  if (st == dbs::kNotFound) return;
  if (st != 0 && st != 10) {
    SysFehler(static_cast<long>(st));
    return;
  }
  if (fld::CharAt(F(satz250, P47, 9), 1) == bukennzZeichen && fld::CharAt(F(satz250, P47, 1), 1) == K(4) &&
      F(satz250, P47, 10) == F(satz47, P47, 10) && F(satz250, P47, 11) == F(satz47, P47, 11)) {
    MilPrint(a, static_cast<long>(VAL(formZeile4)));
    if (sucheTextsatz(0)) {
      SetM(180, "1");
      MilPrint(a, static_cast<long>(VAL(formZeile2)));
    }
  }
}

void SCDLVTRF::druckeFolgetexte() {
  long a = static_cast<long>(appl);
  auto gleich = [&](const SCString& z) {
    return fld::CharAt(F(z, P47, 9), 1) == bukennzZeichen && F(z, P47, 10) == F(satz47, P47, 10) &&
           F(z, P47, 11) == F(satz47, P47, 11);
  };
  if (fld::CharAt(parameterSatz, 50) != '0' && fld::CharAt(parameterSatz, 50) != ' ' &&
      fld::TrimBlanks(F(satz47, P47, 8)) == SCString(K(22)) && fld::CharAt(F(satz47, P47, 1), 1) == K(1)) {
    satz250 = fld::BlankRecord(P47);
    P(satz250, P47, 9, SCString(bukennzZeichen));
    P(satz250, P47, 10, F(satz47, P47, 10));
    P(satz250, P47, 11, F(satz47, P47, 11));
    ULONG st = DbsSelect(a, P47, 0, 1, satz250);
    if (st != 0 && st != 10) {
      SysFehler(static_cast<long>(st));
      return;
    }
    if (fld::CharAt(F(satz250, P47, 1), 1) == K(3)) {
      for (;;) {
        st = DbsFetchNext(a, P47, 0, 1, satz250);
        if (st == dbs::kEndOfIndex) break;
        if (st != 0 && st != 18) {
          SysFehler(static_cast<long>(st));
          return;
        }
        if (!gleich(satz250) || fld::CharAt(F(satz250, P47, 1), 1) != K(5)) break;
        if (sucheTextsatz(0)) {
          SetM(180, "1");
          MilPrint(a, static_cast<long>(VAL(formZeile3)));
        }
      }
    }
  }
  satz250 = fld::BlankRecord(P47);
  P(satz250, P47, 9, SCString(bukennzZeichen));
  P(satz250, P47, 10, F(satz47, P47, 10));
  P(satz250, P47, 11, F(satz47, P47, 11));
  P(satz250, P47, 12, F(satz47, P47, 12));
  ULONG st = DbsSelect(a, P47, 0, 1, satz250);
  if (st != 0) {
    SysFehler(static_cast<long>(st));
    return;
  }
  for (;;) {
    st = DbsFetchNext(a, P47, 0, 1, satz250);
    if (st == dbs::kEndOfIndex) return;
    if (st != 0 && st != 18) {
      SysFehler(static_cast<long>(st));
      return;
    }
    if (!gleich(satz250)) return;
    char art = fld::CharAt(F(satz250, P47, 1), 1);
    if (art == K(4)) continue;
    if (art != K(5)) return;
    if (sucheTextsatz(0)) {
      SetM(180, "1");
      MilPrint(a, static_cast<long>(VAL(formZeile2)));
      if (hostLayout == 1) {
        SCString pos = satz47;
        hostSatzart = 1;
        schreibeHostsatz();
        satz47 = pos;
      }
    }
  }
}

void SCDLVTRF::druckeBedarfszeilen() {
  long a = static_cast<long>(appl);
  if (VAL(fld::MidPadded(parameterSatz, 52, 1)) == 0) return;
  double s = fld::FieldNumber(satz24, L24, 8);
  double d = fld::FieldNumber(satz23, D23, (zuLiefMng == 2 && F(satz6, T6, 87) == "1") ? 23 : mengenFeld);
  long n = 0, k = 0;
  double c = 0;
  auto formatiere = [&]() {
    SetM(410, Formatiere(static_cast<double>(n), "N4   ", 5));
    SetM(445, Formatiere(static_cast<double>(k), "N4   ", 5));
    long l15 = DDl(T6, 15);
    SetM(415, Formatiere(s - c, DDf(T6, 15), l15));
    SetM(430, Formatiere(d - c, DDf(T6, 15), l15));
  };
  satz85 = fld::BlankRecord(85);
  P(satz85, 85, 4, F(satz47, P47, 13));
  ULONG st = DbsSelect(a, 85, 0, 1, satz85);
  if (st == dbs::kNotFound) return;
  if (st != 0 && st != 10) {
    SysFehler(static_cast<long>(st));
    beendeProgramm();
  }
  while (fld::TrimBlanksRight(F(satz85, 85, 4)) == fld::TrimBlanksRight(F(satz23, D23, 7))) {
    if (fld::TrimBlanks(F(satz85, 85, 2)) == fld::TrimBlanks(F(satz23, D23, 8))) {
      ++n;
      c += fld::FieldNumber(satz85, 85, 6);
      if (d - c < 0) ++k;
      formatiere();
      MilPrint(a, 160);
      if (MilAllowUserBreak(a) == 1) {
        benutzerAbbruch = 1;
        return;
      }
    }
    st = DbsFetchNext(a, 85, 0, 1, satz85);
    if (st == dbs::kEndOfIndex) break;
    if (st != 0 && st != 18) {
      SysFehler(static_cast<long>(st));
      beendeProgramm();
    }
  }
  if (n == 0) return;
  formatiere();
  MilPrint(a, 161);
  if (MilAllowUserBreak(a) == 1) benutzerAbbruch = 1;
}

void SCDLVTRF::zaehleKennzeichen() {
  SCString w = F(satz47, P47, 103);
  for (long i = 0; i <= kennzeichenLetzter; ++i)
    if (kennzeichenWerte[i] == w) {
      ++kennzeichenZaehler[i];
      return;
    }
  if (kennzeichenLetzter < 99) {
    ++kennzeichenLetzter;
    kennzeichenWerte[kennzeichenLetzter] = w;
    kennzeichenZaehler[kennzeichenLetzter] = 1;
  }
}

long SCDLVTRF::naechstesKennzeichen(SCString& wert, long& anzahl) {
  wert = "";
  anzahl = 0;
  if (kennzeichenLetzter < 0 || kennzeichenCursor > kennzeichenLetzter) return 0;
  wert = kennzeichenWerte[kennzeichenCursor];
  anzahl = kennzeichenZaehler[kennzeichenCursor];
  ++kennzeichenCursor;
  return 1;
}

void SCDLVTRF::druckeKennzeichensumme() {
  long a = static_cast<long>(appl);
  long letzter = kennzeichenLetzter;
  if (mitKennzeichensumme) {
    MilSetForm(a, formularName.c_str(), layoutNr);
    MilCreateStdFormHeader(a);
    neuerDruckauftrag = zeilenZaehler == 0 ? 1 : 0;
    MilOpenPrinter(a, 0, 1, neuerDruckauftrag);
    zieheZuordnungsnummer();
    if (summenZeilen != 0) {
      SetM(590, fld::FitLeft(summenAuftrag, 7));
      SetM(600, Formatiere(static_cast<double>(summenZeilen), "N3", 4));
      MilPrint(a, 176);
    }
    SCString w;
    long n = 0;
    while (naechstesKennzeichen(w, n)) {
      SetM(586, Formatiere(static_cast<double>(n), "N3", 4));
      SetM(585, fld::FitLeft(w, 1));
      MilPrint(a, 175);
    }
  }
  kennzeichenLetzter = letzter;
  kennzeichenCursor = 0;
}

void SCDLVTRF::leseTextzeilen(const SCString& textSatz) {
  long a = static_cast<long>(appl);
  textZeilenAnzahl = 0;
  long p10 = DDp(X46, 10), p11 = DDp(X46, 11), l11 = DDl(X46, 11);
  EASvcText rq;
  rq.appl = a;
  rq.lOperation = 8;
  rq.lSatzart = X46;
  rq.sSchluessel = SPACE(static_cast<size_t>(p11 - 1));
  fld::OverwriteAt(rq.sSchluessel, 1, fld::MidPadded(textSatz, 1, p10 - 1));
  rq.sText = SPACE(3000);
  SCString text;
  if (SvcTextOperation(rq) == 0) {
    text = rq.sText;
    long m = text.Find("$RTF$");
    if (m >= 0) {
      if (m + 5 < text.GetLength() && text[m + 5] == '[') {
        long ende = text.Find(']', m + 6);
        SCString name = ende > 0 ? text.Mid(m + 6, ende - m - 6) : text.Mid(m + 6);
        text = SCGlbVar::GetText(name.c_str(), a);
        GwCallbackFn cb = gw_def_mgr.function("CBgRTFEditRTFtoText");
        if (cb) {
          GwUD ud(&text);
          cb(nullptr, nullptr, ud);
        }
      } else {
        text = "";
      }
    }
  }
  text = fld::TrimBlanksRight(text);
  text.Replace("\r", " ");
  long pos = 0;
  const std::string& s = text.str();
  while (textZeilenAnzahl < 200) {
    size_t lf = s.find('\n', static_cast<size_t>(pos));
    if (lf == std::string::npos) {
      ++textZeilenAnzahl;
      textZeilen[textZeilenAnzahl] = fld::FitLeft(SCString(s.substr(static_cast<size_t>(pos))), l11);
      break;
    }
    ++textZeilenAnzahl;
    textZeilen[textZeilenAnzahl] = fld::FitLeft(SCString(s.substr(static_cast<size_t>(pos), lf - pos)), l11);
    pos = static_cast<long>(lf) + 1;
    if (pos >= static_cast<long>(s.size())) break;
  }
  if (textZeilenAnzahl == 0) {
    textZeilenAnzahl = 1;
    textZeilen[1] = SPACE(static_cast<size_t>(l11));
  }
}

SCString SCDLVTRF::zahlRechtsbuendig(const SCString& wert, long breite) {
  SCString w = fld::TrimBlanks(wert);
  w.Replace(".", "");
  if (w.GetLength() < breite) w = SPACE(static_cast<size_t>(breite - w.GetLength())) + w;
  return w;
}
