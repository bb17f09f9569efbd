// Selection dialog of DOCLST: the two masks, the event handling for every
// key and field, the range, date, week, option and currency checks with
// their messages, the look-ups through the database view and the start of a
// list run (frame title, page header, options, layouts).
#include <algorithm>

#include "doclst.h"
#include "frame/fields.h"
#include "runlib/mim.h"

using namespace frame::fields;

namespace {
// A date range of the selection: from-date, from-week, to-date, to-week.
struct DatumsBereich {
  long vd, vw, bd, bw;
};
// Date ranges by their first field number (18, 43, 51, 59).
bool datumsBereich(long feld, DatumsBereich& b, long& teil) {
  static constexpr struct {
    long feld;
    DatumsBereich b;
  } kBereiche[] = {{18, {164, 172, 178, 186}}, {43, {904, 912, 918, 926}},
                   {51, {932, 940, 946, 954}}, {59, {2249, 2257, 2263, 2271}}};
  for (const auto& e : kBereiche)
    if (feld >= e.feld && feld < e.feld + 4) {
      b = e.b;
      teil = feld - e.feld;
      return true;
    }
  return false;
}

// Range fields: from-field number, from- and to-position, length (record
// type and field of the length, or a fixed length with rt 0).
struct Bereich {
  long feld, von, bis, rt, rtFeld;
};
constexpr Bereich kBereiche[] = {
    {2, 20, 27, 38, 1},      {4, 34, 54, 38, 14},     {6, 74, 82, 41, 3},      {8, 90, 105, 41, 5},
    {10, 120, 128, 41, 9},   {12, 136, 144, 38, 67},  {16, 152, 158, 41, 15},  {38, 192, 193, 38, 9},
    {49, 2200, 2202, 41, 85}, {63, 194, 197, 41, 14}, {68, 968, 976, 0, 8},    {71, 984, 986, 38, 171},
    {73, 2444, 2452, 38, 114}, {75, 2460, 2475, 38, 75}, {78, 2490, 2510, 38, 42}, {82, 2531, 2551, 41, 88},
    {84, 2571, 2579, 0, 8}};
}  // namespace

void SCDOCLST::weiter(long modus, long feld, long taste) {
  dlgAktion = modus;
  dlgFeld = feld;
  if (taste) dlgTaste = taste;
}

// Continue mode 16 leaves the mask: the dialog counts as left (status 2 on
// the first mask, 5 on the second) without a further wait, since the
// headless mask layer takes 16 as an ordinary continuation.
void SCDOCLST::dialogLauf() {
  const long a = static_cast<long>(appl);
  vorDialog();
  bool maske1 = true;
  for (;;) {
    if (maske1) {
      // The first mask. (The preparatory begin of the second mask has no
      // counterpart in the headless mask layer: the field states of level 2
      // are prepared with MimPrepareEntryFieldFlag alone.)
      GV_mostpp = 1;
      GV_mostfeld = 0;
      GV_mostmdd = SCString(8, ' ');
      MimDestroyDialog(a, 1, 0, 1);
      dlgZustand = 1;
      // Centuries and the remembered weeks belong to the buffer as the mask
      // shows it: the first event of the begin already carries the user's
      // entries.
      jahrhunderteErgaenzen();
      wochenMerken();
      gueltigerPuffer = maskenPuffer;
      if (maskeLaufen(2, maske1Id)) continue;
      if (listeStarten) {
        listeStarten = 0;
        break;
      }
      if (optionenBehalten)
        optionenBehalten = 0;
      else
        optionenZuruecksetzen();
      maske1 = false;
    }
    // The second mask.
    GV_mostpp = 2;
    MimDestroyDialog(a, 1, 0, 1);
    long res = 0;
    if (mp(2149, 1) == "1") MimPrepareEntryFieldFlag(a, 2, 22, 1, &res);
    if (mp(962, 1) == "1") MimPrepareEntryFieldFlag(a, 2, 56, 1, &res);
    dlgZustand = 2;
    gueltigerPuffer = maskenPuffer;
    const bool neuStart = maskeLaufen(5, maske2Id);
    MimDestroyDialog(a, 2, 0, 1);
    if (neuStart) continue;
    if (zurueckMaske1) {
      zurueckMaske1 = 0;
      maske1 = true;
      continue;
    }
    break;
  }
  // List start: frame title "U" + menu + "00" + list kind + 1, page header,
  // options and layouts.
  MimDestroyDialog(a, 1, 0, 1);
  long art = static_cast<long>(Number(mp(1, 1)));
  if (art < 1 || art > 3) art = 1;
  Interaktion.sMeldung = "U" + menueNr + "00" + WholeNumberText(static_cast<double>(art + 1));
  Interaktion.sPar1 = SCString(20, ' ');
  Interaktion.sPar2 = SCString(20, ' ');
  Interaktion.sPar3 = SCString(20, ' ');
  SvcSetFrameTitle(Interaktion);
  seitenkopfAufbauen();
  listenStart();
}

// Runs one mask from its begin (code `beginn`; the dialog answers beginn + 1
// while an event waits) until it ends; true when the user asked for a new
// start (event 100 with action 4). A mask error ends the program.
bool SCDOCLST::maskeLaufen(long beginn, const SCString& maskeId) {
  const long a = static_cast<long>(appl);
  status = MimBeginDialog(a, beginn, 0, 0, maskeId.c_str(), &dlgFeld, &dlgTaste, &dlgAntwort, nullptr, 1, 0);
  for (;;) {
    if (status == beginn + 1) {
      ereignis();
      if (dlgTaste == 100 && dlgAktion == 4) return true;
      status = dlgAktion == 16 ? beginn
                               : MimContinueDialog(a, beginn + 1, dlgAktion, dlgFeld, dlgTaste, &dlgFeld, &dlgTaste,
                                                   &dlgAntwort);
      continue;
    }
    if (status == beginn) return false;
    SvcMimError(a);
    throw ProgrammEnde{};
  }
}

// A rejected value: the message, and the field (and the week or date that
// goes with it) takes back the value of the last accepted event, so the
// buffer never keeps a value that failed its check.
void SCDOCLST::abweisen(const char* key, long pos, long len, long pos2, long len2) {
  meldung(key, key[0] == 'F' && (std::string_view(key) == "F000015" || std::string_view(key) == "F000095")
                   ? WholeNumberText(static_cast<double>(DatumOperation.lFehler))
                   : SCString());
  mpSetzen(pos, MidPadded(gueltigerPuffer, pos, len));
  if (len2 > 0) mpSetzen(pos2, MidPadded(gueltigerPuffer, pos2, len2));
  abgewiesen = true;
}

void SCDOCLST::ereignis() {
  abgewiesen = false;
  ereignisBehandeln();
  if (!abgewiesen) gueltigerPuffer = maskenPuffer;
}

void SCDOCLST::ereignisBehandeln() {
  listeStarten = optionenBehalten = zurueckMaske1 = 0;
  GV_mostfeld = dlgFeld;
  if (dlgTaste >= 4 && dlgTaste <= 49) {
    SvcMimError(static_cast<long>(appl));
    throw ProgrammEnde{};
  }
  if (dlgTaste >= 50) {
    tasteBehandeln();
    return;
  }
  if (dlgFeld >= 101 && dlgFeld <= 700) {
    const long modus = dlgFeld <= 400 ? 1 : 2;
    const long r = kopfBereichPruefen(modus, kopfSatzMin, kopfSatzMax, dlgFeld);
    if (r == 1) weiter(1, 1);
    else if (r == 2) weiter(5, 1, 1000);
    else weiter(1, 101);
    return;
  }
  feldPruefen();
}

void SCDOCLST::tasteBehandeln() {
  const long a = static_cast<long>(appl);
  switch (dlgTaste) {
    case 50:
      if (dlgZustand == 2) {
        zurueckMaske1 = 1;
        weiter(16, 0);
      } else {
        BEEP();
        weiter(1, 0);
      }
      return;
    case 51:
      if (dlgZustand == 1) {
        optionenBehalten = 1;
        weiter(16, 0);
      } else {
        BEEP();
        weiter(1, 0);
      }
      return;
    case 53:
      weiter(1, 1);
      return;
    case 54:
      weiter(1, 101);
      return;
    case 100:
      // Reset: the caller starts the mask anew (continue mode 4 marks it).
      if (dlgZustand == 1) {
        selektionZuruecksetzen();
      } else {
        optionenZuruecksetzen();
      }
      dlgAktion = 4;
      return;
    case 103:
      F3Anfrage.appl = a;
      F3Anfrage.lModus = 6;
      F3Anfrage.lCodes[0] = 0;
      F3Anfrage.lFunktion = 0;
      SvcCheckF3Function(F3Anfrage);
      if (F3Anfrage.lFunktion == 6) {
        pvKanalLesen();
        GV_print = GV_print.Get() == 0 ? 1 : 0;
        druckStatusZeigen();
        if (GV_print.Get() == 1)
          druckZustandPruefen();
        else
          kanaeleSchliessen();
      } else {
        BEEP();
      }
      weiter(1, 0);
      return;
    case 104:
      nachschlagen();
      return;
    case 109:
      listeStarten = 1;
      weiter(16, 0);
      return;
    case 110:
      throw ProgrammEnde{};
    default:
      BEEP();
      weiter(1, 0);
      return;
  }
}

void SCDOCLST::bereichPruefen(long von, long bis, long len, bool vonFeld) {
  weiter(1, 1);
  const SCString v = mp(von, len), b = mp(bis, len);
  if (v <= b) return;
  if (vonFeld) {
    bestaetigung("M000012");
    mpSetzen(bis, v);
    weiter(5, 1, 1000);
  } else {
    bestaetigung("M000013");
    mpSetzen(von, b);
    weiter(1, 101);
  }
}

void SCDOCLST::datumPruefen(long d, long w, long dGegen, long wGegen, bool vonFeld) {
  const double v = Number(mp(d + 2, 6));
  if (v == 0) {
    mpSetzen(w, "000000");
    mpSetzen(d, "00");
  } else if (v == 999999) {
    mpSetzen(w, "999999");
    mpSetzen(d, "99");
  } else {
    DatumOperation.lParameter = datumsModus;
    DatumOperation.sEingabe = SCString(64, ' ');
    OverwriteAt(DatumOperation.sEingabe, 9, mp(d + 2, 6));
    if (DatumOperation.Function(10) != 0) {
      abweisen("F000015", d, 8, w, 6);
      weiter(33, 0);
      return;
    }
    mpSetzen(d, MidPadded(DatumOperation.sAusgabe, 7, 8));
    mpSetzen(w, MidPadded(DatumOperation.sAusgabe, 16, 6));
  }
  weiter(5, 1, 1000);
  wocheMerker(w) = static_cast<long>(Number(mp(w, 6)));
  const long vd = vonFeld ? d : dGegen, vw = vonFeld ? w : wGegen;
  const long bd = vonFeld ? dGegen : d, bw = vonFeld ? wGegen : w;
  if (mp(vd, 8) <= mp(bd, 8)) return;
  if (vonFeld) {
    bestaetigung("M000012");
    mpSetzen(bd, mp(vd, 8));
    mpSetzen(bw, mp(vw, 6));
    weiter(5, 2, 1000);
  } else {
    bestaetigung("M000013");
    mpSetzen(vd, mp(bd, 8));
    mpSetzen(vw, mp(bw, 6));
    weiter(5, 102, 1000);
  }
}

void SCDOCLST::wochePruefen(long d, long w, long dGegen, long wGegen, bool vonFeld) {
  weiter(5, 1, 1000);
  if (static_cast<long>(Number(mp(w, 6))) == wocheMerker(w)) return;
  const double v = Number(mp(w + 2, 4));
  if (v == 0) {
    mpSetzen(d, "00000000");
    mpSetzen(w, "00");
  } else if (v == 9999) {
    mpSetzen(d, "99999999");
    mpSetzen(w, "99");
  } else {
    DatumOperation.lParameter = datumsModus;
    DatumOperation.sEingabe = SCString(64, ' ');
    OverwriteAt(DatumOperation.sEingabe, 18, mp(w + 2, 4));
    if (DatumOperation.Function(vonFeld ? 22 : 21) != 0) {
      abweisen("F000095", w, 6, d, 8);
      weiter(33, 0);
      return;
    }
    mpSetzen(w, MidPadded(DatumOperation.sAusgabe, 16, 6));
    mpSetzen(d, MidPadded(DatumOperation.sAusgabe, 7, 8));
  }
  wocheMerker(w) = static_cast<long>(Number(mp(w, 6)));
  const long vd = vonFeld ? d : dGegen, vw = vonFeld ? w : wGegen;
  const long bd = vonFeld ? dGegen : d, bw = vonFeld ? wGegen : w;
  if (mp(vw, 6) <= mp(bw, 6)) return;
  if (vonFeld) {
    bestaetigung("M000012");
    mpSetzen(bd, mp(vd, 8));
    mpSetzen(bw, mp(vw, 6));
    weiter(5, 2, 1000);
  } else {
    bestaetigung("M000013");
    mpSetzen(vd, mp(bd, 8));
    mpSetzen(vw, mp(bw, 6));
    weiter(5, 102, 1000);
  }
}

void SCDOCLST::jaNeinPruefen(long pos, long feld) {
  weiter(5, 1, 1000);
  const char c = mp(pos, 1)[0];
  if (c != jaZeichen && c != neinZeichen) {
    abweisen("F000046", pos, 1);
    weiter(37, 0);
    return;
  }
  if ((feld == 32 || feld == 34) && c == jaZeichen) {
    mpSetzen(6, SCString(1, neinZeichen));
    mpSetzen(7, "0");
  }
}

void SCDOCLST::nullEinsPruefen(long pos) {
  weiter(5, 1, 1000);
  const char c = mp(pos, 1)[0];
  if (c != '0' && c != '1' && c != ' ') {
    abweisen("F000046", pos, 1);
    weiter(37, 0);
  }
}

// Locks (or releases) a field of the second mask; a call that does not
// answer with the level ends the program.
void SCDOCLST::feldSperren(long feld, bool sperren) {
  long res = 0;
  MimEntryFieldFlag(static_cast<long>(appl), 2, sperren ? 1 : 2, feld, sperren ? 1 : 0, &res);
  if (res != 2) {
    SvcMimError(static_cast<long>(appl));
    throw ProgrammEnde{};
  }
}

void SCDOCLST::feldPruefen() {
  const long f = dlgFeld;
  if (f < 1) {
    weiter(1, 0);
    return;
  }
  for (const Bereich& b : kBereiche) {
    if (f == b.feld || f == b.feld + 1) {
      // The dictionary length of the field, at most the length the mask
      // positions are laid out for.
      const long len = b.rt ? std::min(DDl(b.rt, b.rtFeld), b.bis - b.von) : b.rtFeld;
      bereichPruefen(b.von, b.bis, len, f == b.feld);
      return;
    }
  }
  DatumsBereich db{};
  long teil = 0;
  if (datumsBereich(f, db, teil)) {
    switch (teil) {
      case 0: datumPruefen(db.vd, db.vw, db.bd, db.bw, true); break;
      case 1: wochePruefen(db.vd, db.vw, db.bd, db.bw, true); break;
      case 2: datumPruefen(db.bd, db.bw, db.vd, db.vw, false); break;
      default: wochePruefen(db.bd, db.bw, db.vd, db.vw, false); break;
    }
    return;
  }
  const SCString ja(1, jaZeichen), nein(1, neinZeichen);
  switch (f) {
    case 1: {
      const char c = mp(1, 1)[0];
      if (c == '1' || c == '2' || c == '3') {
        if (angebotsListe() && c == '3') bestaetigung("M432001");
        weiter(5, 1, 1000);
      } else {
        mpSetzen(1, "1");
        meldung("F000104");
        weiter(37, 0);
      }
      return;
    }
    case 14:
    case 15: {
      const SCString wert = mp(f == 14 ? 214 : 216, 2);
      if (wert < SCString("10") || wert > SCString(angebotsListe() ? "20" : "60")) {
        abweisen(("F" + menueNr + "001").c_str(), f == 14 ? 214 : 216, 2);
        weiter(33, 0);
        return;
      }
      bereichPruefen(214, 216, 2, f == 14);
      return;
    }
    case 35: {
      const char c = mp(18, 1)[0];
      if (c == jaZeichen) {
        mpSetzen(19, ja);
        mpSetzen(231, 6, GV_lwkz.Get());
        feldSperren(36, true);
        feldSperren(37, true);
      } else if (c == neinZeichen) {
        mpSetzen(231, SCString(6, ' '));
        feldSperren(36, false);
        feldSperren(37, false);
      } else {
        abweisen("F000046", 18, 1);
      }
      weiter(5, 1, 1000);
      return;
    }
    case 36:
      jaNeinPruefen(19, f);
      return;
    case 37: {
      if (!IsBlank(mp(231, 6))) {
        waehrungSatz = BlankRecord(44);
        PutField(waehrungSatz, 44, 1, mp(231, 6));
        const ULONG st = DbsSelect(static_cast<long>(appl), 44, 0, 1, waehrungSatz);
        if (st == dbs::kNextDelivered || st == dbs::kNotFound) {
          meldung("F436002");
          waehrungSatz = BlankRecord(44);
          mpSetzen(231, SCString(6, ' '));
        } else if (st != dbs::kOk) {
          sysFehler(st);
          throw ProgrammEnde{};
        }
      }
      weiter(5, 1, 1000);
      return;
    }
    case 42: {
      const char c = mp(6, 1)[0];
      mpSetzen(7, "0");
      if (c == jaZeichen || c == neinZeichen) {
        const bool ja6 = c == jaZeichen;
        if (ja6) {
          mpSetzen(228, nein);
          mpSetzen(229, nein);
          mpSetzen(230, nein);
        } else {
          mpSetzen(7, "1");
        }
        feldSperren(32, ja6);
        if (!angebotsListe()) feldSperren(33, ja6);
        feldSperren(34, ja6);
      } else {
        abweisen("F000046", 6, 1);
      }
      weiter(5, 1, 1000);
      return;
    }
    case 47:
      weiter(5, 1, 1000);
      return;
    case 48: {
      const char c = mp(2149, 1)[0];
      if (c == '1') {
        mpSetzen(218, ja);
        feldSperren(22, true);
      } else if (c == '0' || c == ' ') {
        feldSperren(22, false);
      } else {
        abweisen("F000046", 2149, 1);
      }
      weiter(5, 1, 1000);
      return;
    }
    case 55:
      nullEinsPruefen(960);
      return;
    case 56:
      nullEinsPruefen(961);
      return;
    case 57: {
      const char c = mp(962, 1)[0];
      if (c == '1') {
        mpSetzen(961, "1");
        if (menueNr == "436") feldSperren(56, true);
      } else if (c == '0' || c == ' ') {
        if (menueNr == "436") feldSperren(56, false);
      } else {
        abweisen("F000046", 962, 1);
      }
      weiter(5, 1, 1000);
      return;
    }
    case 58:
      nullEinsPruefen(963);
      return;
    default:
      break;
  }
  if (f >= 22 && f <= 34) {
    jaNeinPruefen(f + 196, f);
    return;
  }
  weiter(1, 1);
}

void SCDOCLST::nachschlagen() {
  const long a = static_cast<long>(appl);
  const long f = dlgFeld;
  DbViewAnfrage = EASvcDBView{};
  DbViewAnfrage.appl = a;
  DbViewAnfrage.lModus = 1;
  DbViewAnfrage.lFeld = f;
  if (dlgZustand == 1) {
    if (f == 8 || f == 9) {
      DbViewAnfrage.tabellen[0].lSatzart = 41;
    } else if ((f >= 2 && f <= 9) || (f >= 101 && f <= 700)) {
      DbViewAnfrage.tabellen[0].lSatzart = kopfSatzart;
      if (f == 6 || f == 7) DbViewAnfrage.tabellen[1].lSatzart = 41;
    } else if (f == 49 || f == 50) {
      DbViewAnfrage.tabellen[0].lSatzart = 41;
      DbViewAnfrage.tabellen[0].lIndex = 1;
    }
  }
  do {
    MimQueryActiveFrame(a, &DbViewAnfrage.lRahmen);
    DbViewAnfrage.lProgTeil = dlgZustand;
    SvcDBView(DbViewAnfrage);
    GV_mostpp = dlgZustand;
    GV_mostfeld = f;
    GV_mostmdd = FitLeft(programmName + "  ", 8);
  } while (DbViewAnfrage.lWiederholen != 0);
  weiter(5, 0, 1000);
  if (dlgZustand != 1 || DbViewAnfrage.lGewaehlt != 6) return;
  const SCString& satz = DbViewAnfrage.sSatz;
  const long rtGewaehlt = DbViewAnfrage.lSatzartGewaehlt;
  if (rtGewaehlt == kopfSatzart) {
    if (f >= 101 && f <= 400) PutField(kopfSatzMin, 38, f - 100, FieldText(satz, 38, f - 100));
    else if (f >= 401 && f <= 700) PutField(kopfSatzMax, 38, f - 400, FieldText(satz, 38, f - 400));
    else if (f == 2 || f == 3) mpSetzen(f == 2 ? 20 : 27, FieldText(satz, 38, 1));
    else if (f == 4 || f == 5) mpSetzen(f == 4 ? 34 : 54, 20, FieldText(satz, 38, 14));
    else if (f == 6 || f == 7) mpSetzen(f == 6 ? 74 : 82, 8, FieldText(satz, 38, 13));
    weiter(37, 0);
  } else if (rtGewaehlt == 41) {
    if (f == 6 || f == 7) mpSetzen(f == 6 ? 74 : 82, 8, FieldText(satz, 41, 3));
    else if (f == 49 || f == 50) mpSetzen(f == 49 ? 2200 : 2202, 2, FieldText(satz, 41, 85));
    else mpSetzen(f == 8 ? 90 : 105, 15, FieldText(satz, 41, 5));
    weiter(37, 0);
  }
}
