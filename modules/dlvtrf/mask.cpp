// The selection mask of the allocation run: defaults, the dialog loop with
// its start of a run, the event dispatch and the field checks. Every
// criterion is a from/to pair at fixed positions of the mask buffer; a pair
// is compared over the field's dictionary length, at most the room the
// buffer layout gives it.
#include <algorithm>

#include "dlvtrf.h"
#include "frame/fields.h"
#include "runlib/dd.h"
#include "runlib/mil.h"
#include "runlib/mim.h"
#include "runlib/script.h"

namespace fld = frame::fields;

namespace {

struct Paar {
  long vonFeld, bisFeld;  // mask field numbers
  long von, bis;          // buffer positions
  long rt, feld;          // the record field compared
  long platz;             // room in the buffer layout
};

const Paar kPaare[] = {
    {2, 3, 1, 8, 47, 10, 7},      {4, 5, 15, 35, 38, 14, 20},   {6, 7, 55, 63, 47, 14, 8},
    {8, 9, 71, 74, 47, 52, 3},    {10, 11, 160, 212, 47, 53, 8}, {12, 13, 77, 79, 47, 3, 2},
    {20, 21, 282, 307, 6, 3, 25}, {22, 23, 332, 362, 6, 7, 30}, {25, 26, 460, 462, 41, 85, 2},
    {27, 28, 542, 562, 6, 5, 20}, {43, 44, 604, 606, 23, 75, 2}, {45, 46, 621, 622, 6, 10, 1},
    {47, 48, 623, 627, 6, 11, 4},
};

long Laenge(const Paar& p) {
  long l = DDl(p.rt, p.feld, 1);
  return l > 0 ? std::min(l, p.platz) : p.platz;
}

}  // namespace

long SCDLVTRF::AnzahlIndizes47() const {
  long n = 0;
  DbsDDQueryTable(rtype::POSITION, nullptr, &n);
  return n;
}

void SCDLVTRF::IndexFelder(long index, long* felder) const {
  for (int i = 0; i < 7; ++i) felder[i] = 0;
  long attr = 0, anzahl = 0;
  long f[16] = {};
  if (DbsDDQueryIndex(rtype::POSITION, index, &attr, &anzahl, f) != 0) return;
  for (long i = 0; i < anzahl && i < 6; ++i) felder[i] = f[i];
}

void SCDLVTRF::setzeMaskenvorgaben() {
  maskenPuffer = SPACE(1000);
  SetM(8, fld::FitRight(FmtQueryUHigh(DDf(rtype::AUFTRAGSKOPF, 1)), 7));
  for (const Paar& p : kPaare) {
    if (p.vonFeld == 2 || p.vonFeld == 12) continue;
    if (p.vonFeld == 43 && !hatDispo75) continue;
    SetM(p.bis, SCString(static_cast<size_t>(Laenge(p)), static_cast<char>(254)));
  }
  SetM(77, "10");
  SetM(79, "50");
  SetM(81, "00000000000000");
  SetM(95, "99999999999999");
  SetM(109, SCString(fld::CharAt(abfrtabKopie, 2)));
  SetM(168, "0");
  SetM(178, "0");
  SetM(179, zuordnungDefault ? "1" : "0");
  SetM(279, SCString(fld::CharAt(abfrtabKopie, fld::CharAt(parameterSatz, 39) == '1' ? 1 : 2)));
  SCString idx = SCString(std::to_string(indexNr));
  SetM(528, fld::FitRight(SCString("0") + idx, 2));
  SetM(530, parSortStufen);
  SetM(534, "0");
  SetM(535, "0");
  if (mitAuftragskopfNrJeKunde) SetM(646, "1");
  probelauf = 1;
  SetM(177, "1");
}

void SCDLVTRF::Dialog() {
  long a = static_cast<long>(appl);
  setzeMaskenvorgaben();
  for (;;) {
    DbsUnlock(a, rtype::DISPOSATZ, 3, 0);
    DbsUnlock(a, rtype::AUFTRAGSKOPF, 3, 0);
    DbsUnlock(a, rtype::POSITION, 3, 0);
    for (long rt = 84; rt <= 91; ++rt) DbsUnlock(a, rt, 3, 0);
    SetM(110, SPACE(50));
    SetM(180, SPACE(32));
    SetM(269, SPACE(10));
    SetM(392, SPACE(59));
    SetM(480, SPACE(20));
    SetM(582, SPACE(2));
    SetM(631, SPACE(15));
    fld::OverwriteAt(kopfPuffer, 240, SPACE(80));
    SetM(177, probelauf ? "1" : "0");
    GV_mostpp = 1;
    if (Leer(vbvz[0][0] + vbvz[0][1] + vbvz[0][2])) MimPrepareEntryFieldFlag(a, 1, 39, 1);
    // A headless session whose input has run out ends here instead of
    // starting the same selection again.
    if (rt::ScriptOf(a).DialogExhausted()) beendeProgramm();
    long feld = 0, ereignis = 0, dritte = 0;
    status = MimBeginDialog(a, 2, 0, 0, hilfeId.c_str(), &feld, &ereignis, &dritte);
    bool neu = false;
    while (status == 3) {
      long modus = 1, rf = feld, re = ereignis;
      GV_mostfeld = feld;
      if (behandleMaskenereignis(modus, rf, re) != 0) {
        neu = true;
        MimDestroyDialog(a, 1);
        break;
      }
      status = MimContinueDialog(a, 3, modus, rf, re, &feld, &ereignis, &dritte);
    }
    if (neu) continue;
    if (status != 2) {
      SvcMimError(a);
      beendeProgramm();
    }
    try {
      starteLauf();
    } catch (const ZurueckZurMaske&) {
      GV_mostpp = 1;
    }
  }
}

// Returns 1 when the dialog is to start afresh (new selection).
long SCDLVTRF::behandleMaskenereignis(long& modus, long& feld, long& ereignis) {
  long a = static_cast<long>(appl);
  long f = feld, e = ereignis;
  if (e >= 4 && e <= 49) {
    SvcMimError(a);
    beendeProgramm();
  }
  if (e == 53) {
    modus = 1;
    feld = 1;
    return 0;
  }
  if (e == 54) {
    modus = 1;
    feld = 101;
    return 0;
  }
  if (e == 100) {
    setzeMaskenvorgaben();
    return 1;
  }
  if (e == 110) beendeProgramm();
  if (e == 109) {
    modus = 16;
    feld = 0;
    return 0;
  }
  if (e == 103) {
    f3Anfrage.lModus = 6;
    SvcCheckF3Function(f3Anfrage);
    if (f3Anfrage.lFunktion == 6) {
      MilTogglePrintState(a, -1);
      probelauf = M(177, 1) == "0" ? 0 : 1;
      if (GV_print.Get() != 1 && !probelauf) {
        SetM(177, "1");
        probelauf = 1;
        modus = 6;
        feld = 0;
        ereignis = 29;
        return 0;
      }
    } else {
      BEEP();
    }
    modus = 1;
    feld = 0;
    return 0;
  }
  if (e == 104) {
    Suchhilfe(f, modus, feld, ereignis);
    return 0;
  }
  if (e > 3) {
    BEEP();
    modus = 1;
    feld = 0;
    return 0;
  }
  if (f < 1) {
    modus = 1;
    feld = 0;
    return 0;
  }
  pruefeMaskenfeld(f, e, modus, feld, ereignis);
  return 0;
}

void SCDLVTRF::pruefeMaskenfeld(long feld, long ereignis, long& modus, long& rf, long& re) {
  long a = static_cast<long>(appl);
  auto annehmen = [&]() {
    modus = 1;
    rf = 1;
  };
  auto verweigern = [&](const char* key, const SCString& p1 = "", const SCString& p2 = "") {
    Meldung(key, p1, p2);
    modus = 37;
    rf = 0;
    re = 1000;
  };
  auto neuZeigen = [&]() {
    modus = 5;
    rf = 1;
    re = 1000;
  };
  annehmen();
  for (const Paar& p : kPaare) {
    if (feld != p.vonFeld && feld != p.bisFeld) continue;
    if ((p.vonFeld == 43) && !hatDispo75) return;
    long l = Laenge(p);
    if (p.vonFeld == 12) {
      SCString c = M(feld == 12 ? p.von : p.bis, 2);
      if (c < SCString("10") || c > SCString("60")) return verweigern("F453007", "10", "60");
    }
    SCString von = M(p.von, l), bis = M(p.bis, l);
    if (von <= bis) return;
    if (feld == p.vonFeld) {
      Bestaetigung("M000012");
      SetM(p.bis, von);
      modus = 5;
      rf = 1;
      re = 1000;
    } else {
      Bestaetigung("M000013");
      SetM(p.von, bis);
      modus = 5;
      rf = 101;
      re = feld;
    }
    return;
  }
  switch (feld) {
    case 1:
    case 18: {
      char c = M(feld == 1 ? 109 : 279, 1)[0];
      if (c != fld::CharAt(abfrtabKopie, 1) && c != fld::CharAt(abfrtabKopie, 2)) verweigern("F000062");
      return;
    }
    case 14:
    case 15:
    case 16:
    case 17:
      pruefeDatumWoche(feld, modus, rf, re);
      return;
    case 19:
    case 24: {
      char c = M(feld == 19 ? 280 : 281, 1)[0];
      long erstes = feld == 19 ? 20 : 26;
      bool ok = c == ' ';
      for (long i = 0; i < 6 && !ok; ++i) ok = c == K(erstes + i);
      if (!ok) verweigern(feld == 19 ? "F453002" : "F453003");
      return;
    }
    case 29:
      probelauf = M(177, 1) == "0" ? 0 : 1;
      if (probelauf) return;
      if (GV_print.Get() == 0) {
        MilTogglePrintState(a, 1);
        GV_print = 1;
      }
      if (GV_print.Get() == 1) return;
      SetM(177, "1");
      probelauf = 1;
      neuZeigen();
      return;
    case 31:
      if (ereignis == 0) return;
      probelauf = M(177, 1) == "0" ? 0 : 1;
      if (M(179, 1) != "0" && probelauf) {
        Meldung("M453001");
        neuZeigen();
      }
      return;
    case 32:
    case 37: {
      if (feld == 37 && M(534, 1) == "0") return;
      long n = static_cast<long>(VAL(M(528, 2)));
      if (feld == 32 && n > AnzahlIndizes47()) {
        Meldung("F453004");
        modus = 33;
        rf = 0;
        return;
      }
      long f[7];
      IndexFelder(n, f);
      for (int i = 0; i < 6 && f[i]; ++i) {
        if (f[i] == 1 && M(534, 1) != "0") {
          Meldung("F453005");
          SetM(534, "0");
          neuZeigen();
          return;
        }
      }
      return;
    }
    case 33:
    case 34:
    case 35:
    case 36:
      pruefeSortierung();
      neuZeigen();
      return;
    case 38: {
      if (ereignis == 0) return;
      SCString k = M(168, 1);
      int s = k == "1" ? 1 : (k == "2" ? 2 : 0);
      SetM(535, s == 0 ? "0" : "1");
      for (int i = 0; i < 3; ++i) SetM(536 + 2 * i, s == 0 ? SCString("  ") : vbvz[s][i]);
      MimPrepareEntryFieldFlag(a, 1, 39, Leer(vbvz[s][0] + vbvz[s][1] + vbvz[s][2]) ? 1 : 0);
      neuZeigen();
      return;
    }
    case 39: {
      if (ereignis == 0) return;
      if (M(535, 1) == "1") {
        SCString k = M(168, 1);
        if (k == "0" || k == "1" || k == "2") {
          int s = static_cast<int>(VAL(k));
          for (int i = 0; i < 3; ++i) SetM(536 + 2 * i, vbvz[s][i]);
        }
        probelauf = M(177, 1) == "0" ? 0 : 1;
        if (probelauf) Meldung("M453002");
      } else {
        for (int i = 0; i < 3; ++i) SetM(536 + 2 * i, "  ");
      }
      neuZeigen();
      return;
    }
    case 40:
    case 41:
    case 42: {
      long i = feld - 40;
      SCString c = M(536 + 2 * i, 2);
      if (Leer(c)) return;
      static const long von[3] = {10, 40, 50}, bis[3] = {39, 49, 59};
      long n = static_cast<long>(VAL(c));
      if (fld::IsDigit(c[0]) && fld::IsDigit(c[1]) && n >= von[i] && n <= bis[i]) {
        neuZeigen();
        return;
      }
      Meldung("F453007", SCString(std::to_string(von[i])), SCString(std::to_string(bis[i])));
      SCString zurueck = "  ";
      if (M(535, 1) != "0") zurueck = M(168, 1) == "2" ? vbvz[2][i] : vbvz[1][i];
      SetM(536 + 2 * i, zurueck);
      modus = 33;
      rf = 0;
      return;
    }
    case 50:
    case 51: {
      SCString kunde = M(648, 8), adr = M(656, 5);
      if (feld == 51 && Leer(adr)) return;
      if (Leer(kunde)) {
        SetM(656, SPACE(5));
        if (feld == 50) MimEntryFieldFlag(a, 1, 2, 51, 2);
        neuZeigen();
        return;
      }
      if (feld == 50) {
        SCString k = fld::BlankRecord(rtype::KUNDE);
        P(k, rtype::KUNDE, 3, kunde);
        if (DbsSelect(a, rtype::KUNDE, 0, 1, k) != 0) {
          SetM(656, SPACE(5));
          MimEntryFieldFlag(a, 1, 2, 51, 2);
          verweigern("F000227", fld::TrimBlanksRight(kunde));
          return;
        }
        if (Leer(adr)) return;
      }
      SCString l = fld::BlankRecord(rtype::ADRESSE);
      P(l, rtype::ADRESSE, 3, kunde);
      P(l, rtype::ADRESSE, 4, adr);
      bool da = DbsSelect(a, rtype::ADRESSE, 0, 1, l) == 0;
      if (!da) Meldung("F000228", adr, kunde);
      if (feld == 50) {
        MimEntryFieldFlag(a, 1, da ? 2 : 1, 51, 2);
      } else if (!da) {
        modus = 33;
        rf = 0;
      }
      return;
    }
    default:
      return;
  }
}

void SCDLVTRF::pruefeSortierung() {
  auto erlaubt = [](int stufe, char c) {
    if (c >= '1' && c <= '5') return true;
    if (c == '8') return true;
    return (stufe == 1 && c == '9') || (stufe == 2 && c == '6') || (stufe == 3 && c == '7');
  };
  char s[5] = {' ', M(530, 1)[0], M(531, 1)[0], M(532, 1)[0], M(533, 1)[0]};
  for (int i = 1; i <= 4; ++i) {
    if (erlaubt(i, s[i])) break;
    s[i] = '0';
  }
  if (s[1] == '0') s[1] = '3';
  if (s[1] == '9') s[2] = '1';
  for (int i = 1; i <= 4; ++i)
    for (int j = i + 1; j <= 4; ++j) {
      if (s[j] == s[i]) s[j] = '0';
      if (s[i] == '9' && s[j] == '2') s[j] = '0';
    }
  for (int i = 1; i <= 4; ++i)
    if (s[i] == '0')
      for (int j = i + 1; j <= 4; ++j) s[j] = '0';
  if (s[2] == '6' && !(s[1] == '1' && prodKenn && hatFeld47_103)) s[2] = '0';
  for (int i = 1; i <= 4; ++i) SetM(529 + i, SCString(s[i]));
}

// Dates (eight digits) and weeks (six digits, year and week) of the from
// pair at 81/89 and the to pair at 95/103: the changed one is converted into
// the other through the date service, then the pair's order is checked and,
// when violated, the other side takes its values.
bool SCDLVTRF::pruefeDatumWoche(long feld, long& modus, long& rf, long& re) {
  const bool von = feld <= 15, woche = feld == 15 || feld == 17;
  const long datumPos = von ? 81 : 95, wochePos = von ? 89 : 103;
  double& gespeichert = von ? vonWoche : bisWoche;
  datumOperation.lParameter = static_cast<long>(VAL(fld::MidPadded(parameterSatz, 19, 1)));
  auto uebernehmen = [&]() {
    SetM(datumPos, fld::MidPadded(datumOperation.sAusgabe, 7, 8));
    SetM(wochePos, fld::MidPadded(datumOperation.sAusgabe, 16, 6));
    gespeichert = VAL(M(wochePos, 6));
  };
  if (!woche) {
    SCString tag = M(datumPos + 2, 6);
    if (tag == "000000" || tag == "999999") {
      SCString z = tag.Left(2);
      SetM(wochePos, tag);
      SetM(datumPos, z);
      gespeichert = VAL(tag);
    } else {
      datumOperation.sEingabe = SPACE(64);
      fld::OverwriteAt(datumOperation.sEingabe, 9, tag);
      if (datumOperation.Function(10) != 0) {
        Meldung("F000015");
        modus = 37;
        rf = 0;
        re = 1000;
        return false;
      }
      uebernehmen();
    }
  } else {
    if (VAL(M(wochePos, 6)) == gespeichert) return true;
    SCString w = M(wochePos + 2, 4);
    if (w == "0000" || w == "9999") {
      SetM(datumPos, SCString(8, w[0]));
      SetM(wochePos, w.Left(2));
      gespeichert = VAL(M(wochePos, 6));
    } else {
      datumOperation.sEingabe = SPACE(64);
      fld::OverwriteAt(datumOperation.sEingabe, 18, w);
      if (datumOperation.Function(von ? 22 : 21) != 0) {
        gespeichert = -1;
        Meldung("F000095");
        modus = 37;
        rf = 0;
        re = 1000;
        return false;
      }
      uebernehmen();
    }
  }
  const long vglPos = woche ? 89 : 81, vglLen = woche ? 6 : 8, bisVgl = woche ? 103 : 95;
  modus = 5;
  rf = 1;
  if (M(vglPos, vglLen) > M(bisVgl, vglLen)) {
    if (von) {
      Bestaetigung("M000012");
      SetM(95, M(81, 14));
      bisWoche = vonWoche;
      rf = 2;
    } else {
      Bestaetigung("M000013");
      SetM(81, M(95, 14));
      vonWoche = bisWoche;
      rf = 102;
    }
    re = 1000;
  }
  return true;
}

// Search help of a selection field: the records offered by field, the key of
// the chosen record copied into the field by the record type chosen.
void SCDLVTRF::Suchhilfe(long f, long& modus, long& rf, long& re) {
  long a = static_cast<long>(appl);
  std::vector<long> arten;
  if (f == 2 || f == 3) arten = {38, 47};
  else if (f == 4 || f == 5) arten = {38};
  else if (f == 6 || f == 7) arten = {41, 38, 47};
  else if (f >= 8 && f <= 11) arten = {47};
  else if (f >= 20 && f <= 23) arten = {6};
  modus = 1;
  rf = 0;
  if (arten.empty()) return;
  EASvcDBView sicht;
  sicht.appl = a;
  sicht.lFeld = f;
  sicht.lProgTeil = GV_mostpp.Get();
  for (size_t i = 0; i < arten.size(); ++i) sicht.tabellen[i].lSatzart = arten[i];
  SCString menue = GV_menue.Get();
  GV_menue = "453";
  do {
    sicht.lWiederholen = 0;
    SvcDBView(sicht);
  } while (sicht.lWiederholen == 1);
  GV_menue = menue;
  GV_mostpp = 1;
  GV_mostfeld = f;
  GV_mostmdd = programmName + "  ";
  if (sicht.lGewaehlt != 6) return;
  struct Kopie {
    long rt, feld1, feld2, quelle, ziel1, ziel2;
  } kopien[] = {{6, 20, 21, 3, 282, 307},  {6, 22, 23, 7, 332, 362},  {47, 2, 3, 10, 1, 8},
                {47, 6, 7, 14, 55, 63},    {47, 8, 9, 52, 71, 74},    {47, 10, 11, 53, 160, 212},
                {41, 6, 7, 3, 55, 63},     {38, 2, 3, 1, 1, 8},       {38, 4, 5, 14, 15, 35},
                {38, 6, 7, 13, 55, 63}};
  for (const Kopie& k : kopien) {
    if (k.rt != sicht.lSatzartGewaehlt || (f != k.feld1 && f != k.feld2)) continue;
    SCString wert = F(sicht.sSatz, k.rt, k.quelle);
    SetM(f == k.feld1 ? k.ziel1 : k.ziel2, wert);
    modus = 37;
    rf = 0;
    re = 1000;
    return;
  }
}
