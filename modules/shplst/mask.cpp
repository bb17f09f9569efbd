// The mask handler of both work-dialog pages: maskeVerarbeiten with the
// field checks (ranges, codes, the date window of dates, weeks and a number
// of days), the page openings and the actions (F3 lookup, deleting rows, the
// output switch, taking the list over, the deferred start of the run).
#include "modutil/modutil.h"
#include "runlib/mil.h"
#include "runlib/mim.h"
#include "shplst.h"

using namespace frame::fields;

namespace {

const char* kListe = "SHPLST_2_SCRTL";

// A from/to pair of the mask buffer: field numbers, positions and the record
// field whose length the pair has. Where the dictionary's field is longer
// than the room between the two positions, the pair keeps to that room.
struct Paar {
  long von, bis, posVon, posBis, rt, feld;
};
const Paar kPaare[] = {
    {2, 3, 11, 21, 41, 3},        {4, 5, 31, 46, 41, 5},        {6, 7, 61, 71, 38, 1},
    {8, 9, 80, 100, 38, 14},      {11, 12, 125, 135, 38, 3},    {17, 18, 490, 492, 38, 3},
    {19, 20, 494, 496, 41, 85},   {21, 22, 500, 505, 23, 8},    {23, 24, 510, 515, 23, 8},
    {32, 33, 605, 607, 38, 171},  {43, 44, 637, 645, 100, 3},   {101, 102, 1001, 1008, 38, 1},
    {103, 104, 1015, 1030, 38, 75}, {105, 106, 1045, 1065, 38, 14}, {107, 108, 1085, 1093, 0, 0},
    {109, 110, 1101, 1103, 0, 0}, {111, 112, 1105, 1107, 0, 0}, {113, 114, 1109, 1114, 6, 5},
    {115, 116, 1119, 1144, 6, 3}, {117, 118, 1169, 1199, 6, 7}, {119, 120, 1229, 1230, 6, 10},
    {121, 122, 1231, 1235, 6, 11}, {123, 124, 1239, 1242, 23, 8}, {125, 126, 1245, 1253, 41, 3},
    {127, 128, 1261, 1276, 41, 5},
};

long paarBreite(const Paar& p) {
  if (p.rt == 0) return p.von == 107 ? 8 : 2;
  long l = DDl(p.rt, p.feld, 1);
  long raum = p.posBis - p.posVon;
  return l > 0 && l < raum ? l : raum;
}

const Paar* paarZu(long feld) {
  for (const Paar& p : kPaare)
    if (p.von == feld || p.bis == feld) return &p;
  return nullptr;
}

}  // namespace

// Width of the mask pair that starts at position pos (for presets and filters).
long maskenBreite(long pos) {
  for (const Paar& p : kPaare)
    if (p.posVon == pos || p.posBis == pos) return paarBreite(p);
  return 0;
}

long SCSHPLST::ergebnis(long flags, long fokus, bool geaendert) {
  RueckFlags = flags;
  RueckFeld = fokus;
  RueckCode = geaendert ? 1000 : EvCode;
  return 0;
}

long SCSHPLST::datumFunktion(long funktion, long) {
  DatumOperation.lFunktion = funktion;
  return DatumOperation.Function(-1);
}

long SCSHPLST::maskeVerarbeiten(long& art, long& feld, long& code, long& flags) {
  EvArt = art;
  EvFeld = feld;
  EvCode = code;
  EvFlags = flags;
  feld = code = flags = 0;
  RueckFeld = RueckFlags = 0;
  RueckCode = EvCode;
  long r = 0;
  if (EvArt == 2) return zweiterAufruf();
  if (EvArt != 3) {
    SvcMimError(static_cast<long>(appl));
    return 1;
  }
  AktFeld = EvFeld;
  AufgeschobeneAktion = EvCode;
  GV_mostfeld = EvFeld;
  if (EvCode < 4) r = feldPruefen();
  else if (EvCode == 10) r = seiteGeoeffnet();
  else if (EvCode == 11 || EvCode == 12) r = ergebnis(1, 1, false);
  else if (EvCode < 50) {
    SvcMimError(static_cast<long>(appl));
    return 1;
  } else {
    r = aktionAusfuehren();
  }
  if (r != 0) return r;
  art = GV_mostpp.Get() == 1 ? 3 : 6;
  feld = RueckFeld;
  code = RueckCode;
  flags = RueckFlags;
  return 0;
}

long SCSHPLST::feldPruefen() {
  const long f = EvFeld;
  if (f < 1) return ergebnis(1, 0, false);
  long flag = 0;
  MimEntryFieldFlag(static_cast<long>(appl), 1, 0, f, 2, &flag);
  if (EvCode == 0 && flag != 2) return ergebnis(1, 1, false);

  if (const Paar* p = paarZu(f)) {
    const long w = paarBreite(*p);
    if (f == 11 || f == 12 || f == 17 || f == 18) {
      if (VAL(M(f == p->von ? p->posVon : p->posBis, 2)) < 10) {
        meldung("F451006");
        return ergebnis(37, 0, true);
      }
    }
    if ((f == 32 || f == 33) && DbsDDQueryField(38, 171) != 0) return ergebnis(5, 1, true);
    SCString von = M(p->posVon, w), bis = M(p->posBis, w);
    if (f == p->von && von.Compare(bis) > 0) {
      frage("M000012", 0, 0);
      SetM(p->posBis, w, von);
      return ergebnis(5, 1, true);
    }
    if (f == p->bis && bis.Compare(von) < 0) {
      frage("M000013", 0, 0);
      SetM(p->posVon, w, bis);
      return ergebnis(5, 101, true);
    }
    return ergebnis(1, 1, false);
  }
  switch (f) {
    case 1: {
      SCString m = M(1, 1);
      if (m < SCString("1") || m > SCString("7")) {
        meldung("F000062");
        SetM(1, 1, "1");
        return ergebnis(5, 1, true);
      }
      if (m == "3") frage("M000046", 0, 0);
      return ergebnis(1, 1, false);
    }
    case 10: {
      char c = CharAt(M(120, 1), 1);
      if (c == ' ' || c == CharAt(Rest, 20) || c == CharAt(Rest, 21) || c == CharAt(Rest, 22))
        return ergebnis(5, 1, true);
      meldung("F451004");
      return ergebnis(37, 0, true);
    }
    case 13: {
      char c = CharAt(M(130, 1), 1);
      bool ok = c == ' ' || c == 'I';
      for (long i = 26; i <= 30; ++i) ok = ok || c == CharAt(Rest, i);
      if (ok) return ergebnis(5, 1, true);
      meldung("F451005");
      return ergebnis(37, 0, true);
    }
    case 25: {
      char c = CharAt(M(520, 1), 1);
      if (c == ' ' || (c >= '0' && c <= '6')) return ergebnis(1, 1, false);
      meldung("F000062");
      return ergebnis(37, 0, true);
    }
    case 35: {
      SCString v = M(4, 1);
      long druck = GV_print.Get();
      if ((v == "2" && druck != 1) || (v == "1" && druck != 0))
        if (ausgabeUmschalten() == 1) return 1;
      return ergebnis(1, 1, false);
    }
    case 14:
    case 15:
    case 16:
    case 26:
    case 27: return datumsfenster(f);
    case 131:
      if (VAL(M(1601, 5)) == 0) return ergebnis(1, 1, false);
      SetM(1606, 8, "00000000");
      return ergebnis(5, 1, true);
    case 132: {
      double neu = VAL(M(1606, 8));
      if (neu == 0) return ergebnis(1, 1, false);
      if (neu < VAL(GV_termin.Get())) {
        frage("F000100", 0, 0);
        SetM(1606, 8, "00000000");
        return ergebnis(5, 0, true);
      }
      SetM(1601, 5, "    0");
      return ergebnis(5, 1, true);
    }
    default: return ergebnis(1, 1, false);
  }
}

// Shows the number of days in field 14.
void SCSHPLST::tageZeigen() {
  FormatAnfrage.dWert = static_cast<double>(Tage);
  n3Formatieren();
}

// The number of days from the day numbers: to date less from date (today
// while the from date is open); beyond 999 shown as 999.
long SCSHPLST::tageRechnen() {
  double basis = TagnrVon != 0 ? TagnrVon : TagnrHeute;
  double t = TagnrBis - basis;
  if (t > 999) t = 999;
  if (t < -999) t = -999;
  Tage = static_cast<long>(t);
  tageZeigen();
  return 0;
}

// From side (field 26): from date, from week and its day number. Returns 0,
// or the error outcome when pruefen and the date does not convert.
long SCSHPLST::vonSeiteRechnen(bool pruefen) {
  TagnrVon = 0;
  SCString v = M(198, 6);
  if (v == "999999") {
    SetM(196, 8, "99999999");
    SetM(256, 6, "999999");
  } else if (v == "000000") {
    SetM(196, 8, "00000000");
    SetM(256, 6, "000000");
  } else {
    DatumOperation.sEingabe = SPACE(64);
    DatumOperation.sAusgabe = SPACE(96);
    OverwriteAt(DatumOperation.sEingabe, 9, v);
    if (datumFunktion(10, 0) != 0) {
      if (!pruefen) return 0;
      meldung("F000015", SCString(std::to_string(DatumOperation.lFehler)));
      return ergebnis(37, 0, true) + 1000;
    }
    SetM(196, 8, MidPadded(DatumOperation.sAusgabe, 7, 8));
    SetM(256, 6, MidPadded(DatumOperation.sAusgabe, 16, 6));
    TagnrVon = VAL(MidPadded(DatumOperation.sAusgabe, 1, 6));
    tageRechnen();
  }
  return 0;
}

long SCSHPLST::bisDatumRechnen() { return 0; }

long SCSHPLST::datumsfenster(long f) {
  const long zurueck = (f == 15 || f == 16) ? 102 : 101;
  auto vonNachBis = [&]() {
    if (M(196, 8).Compare(M(188, 8)) > 0) {
      frage("M000013", 0, 0);
      SetM(196, 8, M(188, 8));
      SetM(256, 6, M(250, 6));
      Tage = 0;
      TagnrVon = TagnrBis;
      FormatAnfrage.dWert = 0;
      n3Formatieren();
      return ergebnis(5, zurueck, true);
    }
    tageZeigen();
    return ergebnis(5, 1, true);
  };
  auto bisDatum = [&]() -> long {
    SCString v = M(190, 6);
    if (v == "999999" || v == "000000") {
      SetM(188, 8, v == "999999" ? "99999999" : "00000000");
      SetM(250, 6, v == "999999" ? "999999" : "000000");
      TagnrBis = 0;
      Tage = 0;
      FormatAnfrage.dWert = 0;
      n3Formatieren();
    } else {
      DatumOperation.sEingabe = SPACE(64);
      DatumOperation.sAusgabe = SPACE(96);
      OverwriteAt(DatumOperation.sEingabe, 9, v);
      if (datumFunktion(10, 0) != 0) {
        meldung("F000015", SCString(std::to_string(DatumOperation.lFehler)));
        return ergebnis(37, 0, true);
      }
      TagnrBis = VAL(MidPadded(DatumOperation.sAusgabe, 1, 6));
      SetM(250, 6, MidPadded(DatumOperation.sAusgabe, 16, 6));
      SetM(188, 8, MidPadded(DatumOperation.sAusgabe, 7, 8));
      tageRechnen();
    }
    return vonNachBis();
  };
  auto bisWoche = [&]() -> long {
    SCString v = M(252, 4);
    if (v == "9999" || v == "0000") {
      SetM(250, 6, v == "9999" ? "999999" : "000000");
      SetM(188, 8, v == "9999" ? "99999999" : "00000000");
      TagnrBis = 0;
      Tage = 0;
      FormatAnfrage.dWert = 0;
      n3Formatieren();
    } else {
      DatumOperation.sEingabe = SPACE(64);
      DatumOperation.sAusgabe = SPACE(96);
      OverwriteAt(DatumOperation.sEingabe, 18, v);
      if (datumFunktion(21, 0) != 0) {
        meldung("F000095", SCString(std::to_string(DatumOperation.lFehler)));
        return ergebnis(37, 0, true);
      }
      TagnrBis = VAL(MidPadded(DatumOperation.sAusgabe, 1, 6));
      SetM(250, 6, MidPadded(DatumOperation.sAusgabe, 16, 6));
      SetM(188, 8, MidPadded(DatumOperation.sAusgabe, 7, 8));
      tageRechnen();
    }
    return vonNachBis();
  };
  switch (f) {
    case 26: {
      long r = vonSeiteRechnen(true);
      if (r >= 1000) return r - 1000;
      if (M(196, 8).Compare(M(188, 8)) > 0) {
        frage("M000012", 0, 0);
        SetM(190, 6, M(198, 6));
      }
      return bisDatum();
    }
    case 15: return bisDatum();
    case 27: {
      TagnrVon = 0;
      SCString v = M(258, 4);
      if (v == "9999" || v == "0000") {
        SetM(256, 6, v == "9999" ? "999999" : "000000");
        SetM(196, 8, v == "9999" ? "99999999" : "00000000");
      } else {
        DatumOperation.sEingabe = SPACE(64);
        DatumOperation.sAusgabe = SPACE(96);
        OverwriteAt(DatumOperation.sEingabe, 18, v);
        if (datumFunktion(22, 0) != 0) {
          meldung("F000095", SCString(std::to_string(DatumOperation.lFehler)));
          return ergebnis(37, 0, true);
        }
        SetM(196, 8, MidPadded(DatumOperation.sAusgabe, 7, 8));
        SetM(256, 6, MidPadded(DatumOperation.sAusgabe, 16, 6));
        TagnrVon = VAL(MidPadded(DatumOperation.sAusgabe, 1, 6));
        tageRechnen();
      }
      if (M(256, 6).Compare(M(250, 6)) > 0) {
        frage("M000012", 0, 0);
        SetM(252, 4, M(258, 4));
      }
      return bisWoche();
    }
    case 16: return bisWoche();
    case 14: {
      if (tageVonFeld() == 1) return 1;
      return ergebnis(5, 1, true);
    }
  }
  return ergebnis(1, 1, false);
}

// Field 14: the to side from the number of days. 1 when the date operation
// failed (F000120 shown), else 0.
long SCSHPLST::tageVonFeld() {
  long n = static_cast<long>(VAL(M(140, 4)));
  bool vonOffen = TagnrVon == 0;
  if (n != 0) {
    TagnrBis = (vonOffen ? TagnrHeute : TagnrVon) + n;
    FormatAnfrage.dWert = TagnrBis;
    n5Formatieren();
    DatumOperation.sEingabe = SPACE(64);
    DatumOperation.sAusgabe = SPACE(96);
    OverwriteAt(DatumOperation.sEingabe, 1, MidPadded(FormatAnfrage.sErgebnis, 17, 6));
    if (datumFunktion(0, 0) != 0) {
      meldung("F000120", SCString(std::to_string(DatumOperation.lFehler)));
      return 1;
    }
    SetM(188, 8, MidPadded(DatumOperation.sAusgabe, 7, 8));
    SetM(250, 6, MidPadded(DatumOperation.sAusgabe, 16, 6));
    TagnrBis = VAL(MidPadded(DatumOperation.sAusgabe, 1, 6));
  } else if (!vonOffen) {
    SetM(188, 8, M(196, 8));
    SetM(250, 6, M(256, 6));
    TagnrBis = TagnrVon;
  } else {
    SetM(188, 8, GV_termin.Get());
    SetM(250, 6, Jahrhundert + FitLeft(GV_woche.Get(), 4));
    TagnrBis = TagnrHeute;
  }
  Tage = n;
  return 0;
}

long SCSHPLST::seiteGeoeffnet() {
  const long a = static_cast<long>(appl);
  if (GV_mostpp.Get() == 2) {
    GuiScrollSetSorting(a, kListe, 1, -1, 0);
    for (long i = 0; i < static_cast<long>(Zeilenliste.size()) && i < Zeilenzahl; ++i)
      GuiScrollAddItem(a, kListe, Zeilenliste[static_cast<size_t>(i)], -1);
    return ergebnis(5, 1, true);
  }
  SetM(188, 2, modutil::holeJahrhundert(M(190, 6)));
  SetM(250, 2, modutil::holeJahrhundert(M(252, 4)));
  SetM(196, 2, modutil::holeJahrhundert(M(198, 6)));
  SetM(256, 2, modutil::holeJahrhundert(M(258, 4)));
  vonSeiteRechnen(false);
  if (M(188, 8) == "99999999") {
    SetM(250, 6, "999999");
    Tage = 0;
  } else if (tageVonFeld() == 1) {
    return 1;
  }
  GuiApplControlsUpdate(a);
  return ergebnis(12, 0, true);
}

long SCSHPLST::aktionAusfuehren() {
  const long seite = GV_mostpp.Get();
  switch (EvCode) {
    case 50: return seite == 2 ? ergebnis(16, 0, false) : ergebnis(1, 0, false);
    case 409: return seite == 1 ? ergebnis(16, 0, false) : ergebnis(1, 0, false);
    case 109: return ergebnis(16, 0, false);
    case 53: return ergebnis(1, 1, false);
    case 54: return ergebnis(1, 101, false);
    case 100: return 2;
    case 110: return 1;
    case 103:
      F3Anfrage.lModus = 6;
      F3Anfrage.lCodes[0] = 0;
      SvcCheckF3Function(F3Anfrage);
      if (EvFlags == 6) {
        if (ausgabeUmschalten() == 1) return 1;
      } else {
        BEEP();
      }
      return ergebnis(1, 0, false);
    case 104: return f3Suche();
    case 1005: return zeilenLoeschen();
    case 1090:
      gibVLPMarkenFrei();
      return ergebnis(1, 0, false);
    default: return ergebnis(1, 0, false);
  }
}

long SCSHPLST::zweiterAufruf() {
  const long a = static_cast<long>(appl);
  Mengenbedingung = static_cast<long>(VAL(M(2, 1)));
  const long seite = GV_mostpp.Get();
  switch (AufgeschobeneAktion) {
    case 109: {
      long r = versandlisteErstellen();
      if (seite == 2) {
        SvcDestroyCancelBox(a);
        return r == 0 ? 4 : r;
      }
      return r;
    }
    case 50: {
      long n = GuiScrollQueryItemCount(a, kListe);
      if (static_cast<long>(Zeilenliste.size()) < n) Zeilenliste.resize(static_cast<size_t>(n));
      for (long i = 0; i < n; ++i) {
        SCString t;
        GuiScrollQueryItem(a, kListe, t, i, -1);
        Zeilenliste[static_cast<size_t>(i)] = t;
      }
      Zeilenzahl = n;
      return 3;
    }
    case 409: return 4;
    default: return 0;
  }
}

long SCSHPLST::zeilenLoeschen() {
  const long a = static_cast<long>(appl);
  long n = GuiScrollQueryItemCount(a, kListe);
  Zeilenzahl = n;
  if (n == 0 || GuiScrollQuerySelectedItemCount(a, kListe) == 0) {
    BEEP();
    return ergebnis(1, 0, false);
  }
  for (;;) {
    long gewaehlt = GuiScrollQuerySelectedItemCount(a, kListe);
    if (gewaehlt == 0) return ergebnis(1, 0, false);
    if (gewaehlt == n) {
      GuiScrollDeleteAllItems(a, kListe);
      return ergebnis(5, 0, true);
    }
    long erste = GuiScrollQueryFirstSelectedItem(a, kListe);
    if (erste < 0) return ergebnis(5, 0, true);
    GuiScrollDeleteItem(a, kListe, erste);
  }
}

long SCSHPLST::f3Suche() {
  const long a = static_cast<long>(appl);
  const long f = AktFeld;
  auto in = [f](std::initializer_list<long> l) {
    for (long x : l)
      if (x == f) return true;
    return false;
  };
  DbViewAnfrage.lWiederholen = 1;
  while (DbViewAnfrage.lWiederholen == 1) {
    DbViewAnfrage.lProgTeil = GV_mostpp.Get();
    DbViewAnfrage.lFeld = f;
    DbViewAnfrage.lWiederholen = 0;
    std::vector<long> arten;
    if (in({2, 3, 125, 126})) arten = {41, 38, 23, 47};
    else if (in({4, 5, 127, 128})) arten = {41};
    else if (in({6, 7, 101, 102})) arten = {38, 23, 47};
    else if (in({8, 9, 105, 106})) arten = {38};
    else if (in({103, 104})) arten = {46, 38, 23, 47};
    else if (in({115, 116})) arten = {6, 23, 47};
    else if (in({117, 118})) arten = {6};
    for (auto& t : DbViewAnfrage.tabellen) t = EASvcDBViewTable{};
    for (size_t i = 0; i < arten.size(); ++i) DbViewAnfrage.tabellen[i].lSatzart = arten[i];
    long frame = 0;
    MimQueryActiveFrame(a, &frame);
    DbViewAnfrage.lRahmen = frame;
    SvcDBView(DbViewAnfrage);
    GV_mostpp = DbViewAnfrage.lProgTeil;
    GV_mostfeld = f;
    GV_mostmdd = Programmcode + "  ";
  }
  if (DbViewAnfrage.lGewaehlt == 0) return ergebnis(1, 0, false);
  const long rt = DbViewAnfrage.lSatzartGewaehlt;
  long quelle = 0;
  if (rt == 41) quelle = in({2, 3, 125, 126}) ? 3 : in({4, 5, 127, 128}) ? 5 : 0;
  else if (rt == 38)
    quelle = in({2, 3, 125, 126}) ? 13 : in({6, 7, 101, 102}) ? 1 : in({8, 9, 105, 106}) ? 14 : in({103, 104}) ? 75 : 0;
  else if (rt == 47)
    quelle = in({2, 3, 125, 126}) ? 14 : in({6, 7, 101, 102}) ? 10 : in({103, 104}) ? 55 : in({115, 116}) ? 13 : 0;
  else if (rt == 23)
    quelle = in({2, 3, 125, 126}) ? 17 : in({6, 7, 101, 102}) ? 11 : in({103, 104}) ? 18 : in({115, 116}) ? 7 : 0;
  else if (rt == 6) quelle = in({115, 116}) ? 3 : in({117, 118}) ? 7 : 0;
  else if (rt == 46 && in({103, 104})) quelle = -1;
  if (quelle == 0) return ergebnis(1, 0, false);
  const Paar* p = paarZu(f);
  if (!p) return ergebnis(1, 0, false);
  const long pos = f == p->von ? p->posVon : p->posBis;
  const long w = paarBreite(*p);
  SCString wert = quelle == -1 ? MidPadded(DbViewAnfrage.sSatz, DDp(38, 75), DDl(38, 75))
                               : FieldText(DbViewAnfrage.sSatz, rt, quelle);
  SetM(pos, w, wert);
  return ergebnis(37, 0, true);
}

long SCSHPLST::ausgabeUmschalten() {
  const long a = static_cast<long>(appl);
  Druckmodus = PVKanal();
  GV_print = 1 - GV_print.Get();
  SvcShowPrintState(a);
  auto pruefen = [&]() -> long {
    kanalstatusAbfragen();
    if (Kanal1Status >= 3) {
      GV_print = 0L;
      SvcShowPrintState(a);
      Interaktion.sMeldung = "F000200";
      if (SvcMessageBox(Interaktion, 0) == -1) return 1;
    }
    return 0;
  };
  if (GV_print.Get() == 1) return pruefen();
  uhrzeitEintragen();
  if (pruefen() == 1) return 1;
  if (Kanal2Status <= 1) MilCloseChannel(a, 2, Kanal2Text);
  if (Kanal1Status <= 1 && Druckmodus != 2) MilCloseChannel(a, 1, Kanal1Text);
  return 0;
}
