// Loading the stored lines of a document: the position list of the line
// mask built from the document's positions (start position, back-scroll
// count and the list filters of the start key), one list row refreshed, and
// the line of a row loaded for editing with its dispo, part and stock
// records and the values kept at load to see later what the user changed.
// Also the item line of the current position (ErstePositionLesen) and the
// rewrite of a table row after its line was stored. Loading takes no locks:
// every read is by ISN or by key without a lock.
#include "frame/fields.h"
#include "runlib/date.h"
#include "runlib/mim.h"
#include "slsdoc.h"

using namespace frame::fields;

namespace {
long PosNummer(const SCString& pos, long feld) {
  return WholeNumber(TrimBlanks(FieldTextIfDefined(pos, rtype::POSITION, feld)));
}
}  // namespace

void SCSLSDOC::PositionLaden() {
  frame::LocalBlock blk;
  Antwort = 0;
  ListeLeer = 0;
  LadeZeile = 1;
  switch (LadeModus) {
    case 2:
      LadeZeile = AktZeile;
      PositionBearbeitenLaden();
      return;
    case 3:
      ListenzeileErneuern();
      return;
    case 4:
      ListenzeileLaden();
      return;
    default:
      PositionslisteAufbauen();
      return;
  }
}

// Reads the position of record number `isn` into PosPuffer; a failure is
// shown as a system error and leaves Antwort -1.
bool SCSLSDOC::PositionNachIsnLesen(long isn) {
  frame::LocalBlock blk;
  const long a = static_cast<long>(appl);
  PosPuffer = BlankRecord(rtype::POSITION);
  ULONG st = isn > 0 ? DbsFilReadRecord(a, rtype::POSITION, static_cast<ULONG>(isn), PosPuffer) : dbs::kEndOfIndex;
  if (st != dbs::kOk) {
    SysFehlerAnfrage.appl = a;
    SysFehlerAnfrage.lFehler = static_cast<long>(st);
    SvcSysError(SysFehlerAnfrage);
    Antwort = -1;
    return false;
  }
  LetzteIsn = isn;
  return true;
}

// ---- Mode 2: the line of row AktZeile (or the key in PosPuffer) for editing ----

void SCSLSDOC::PositionBearbeitenLaden() {
  frame::LocalBlock blk;
  Satz83Puffer = BlankRecord(rtype::KUNDENTEIL);
  Satz83Puffer2 = BlankRecord(rtype::KUNDENTEIL);
  if (!SammelModus && !LadenOhneDialog) {
    if (!PositionNachIsnLesen(ZeilenTabelle(AktZeile, 2))) return;
  }
  // Read again by its key: the line as it stands now.
  OpPosition = 0;
  IndexPosition = 1;
  SperreWarten = 0;
  SCString schluessel = PosPuffer;
  PositionIO();
  if (Antwort < 0) return;
  if (DbStatus != dbs::kOk || PositionFremd == 2 || PosNummer(PosPuffer, 11) != PosNummer(schluessel, 11) ||
      PosNummer(PosPuffer, 12) != PosNummer(schluessel, 12)) {
    Antwort = -1;
    return;
  }
  IsnPosition = LetzteIsn;
  if (ZeileVorbereiten(2) != 0) return;
  if (SammelModus || LadenOhneDialog) {
    BearbeitungEinrichten();
    return;
  }
  MaskenArt = ZeilenArt;
  MaskeErmitteln();
  if (Antwort < 0) return;
  MaskePosition = MaskenName;
  BearbeitungEinrichten();
}

// The values kept at load; the line counts as stored and read.
void SCSLSDOC::BearbeitungEinrichten() {
  frame::LocalBlock blk;
  const long p = rtype::POSITION, d = rtype::DISPOSATZ;
  PositionVorhanden = WAHR;
  PosGelesen = PosPuffer;
  PosSatz = PosPuffer;
  DispoAlt = DispoSatz;
  Wochenwert = WholeNumber(MID(Maskenpuffer, 1103, 4));
  LadewertDispo22 = MID(FieldTextIfDefined(DispoSatz, d, 22), 1, 15);
  double faktor = FieldNumberIfDefined(DispoSatz, d, 34);
  MengeAktuell = FieldNumberIfDefined(DispoSatz, d, 22) * (faktor == 0 ? 1 : faktor);
  MengeGeladen = MengeAktuell;
  LadewertPos50 = FieldTextIfDefined(PosSatz, p, 50);
  LadewertPos51 = FieldTextIfDefined(PosSatz, p, 51);
  LadewertPos39 = FieldTextIfDefined(PosSatz, p, 39);
  LadewertPos88 = FieldTextIfDefined(PosSatz, p, 88);
  LadewertPos28 = FieldTextIfDefined(PosSatz, p, 28);
  MengeFeld24 = MID(FieldTextIfDefined(DispoSatz, d, 24), 1, 15);
  MengeFeld26 = MID(FieldTextIfDefined(DispoSatz, d, 26), 1, 15);
  LadewertMaterial = FieldNumberIfDefined(PosSatz, p, 58) * Number(LadewertDispo22);
  LadewertPos18 = MID(FieldTextIfDefined(PosSatz, p, 18), 1, 1);
  LadewertDispo33 = MID(FieldTextIfDefined(DispoSatz, d, 33), 1, 6);
  ZusatzSatzGeladen = ZusatzSatzAktuell;
  ZusatzSatzVergleich = ZusatzSatzAktuell;
  // The quantity, price and discount of a stored line count as accepted.
  Feld122Offen = WAHR;
  Feld23Gesperrt = WAHR;
  Feld25Gesperrt = WAHR;
  TeilGelesen = ZeilenArt <= 6 && IsnTeil > 0 ? WAHR : FALSCH;
  NeuBepreisen = FALSCH;
  MengenwerteMerken();
}

// ---- Mode 3: refresh the list row that shows LadeIsn ----

void SCSLSDOC::ListenzeileErneuern() {
  frame::LocalBlock blk;
  long zeile = 0;
  for (long r = 1; r <= ZeilenAnzahl && zeile == 0; ++r)
    if (ZeilenTabelle(r, 2) == LadeIsn) zeile = r;
  if (zeile == 0) return;
  LadeZeile = zeile;
  if (!PositionNachIsnLesen(LadeIsn)) return;
  if (ZeileVorbereiten(3) != 0) return;
  ListenzeileZeigen();
}

// ---- Mode 4: the line of row AktZeile, its mask first ----

void SCSLSDOC::ListenzeileLaden() {
  frame::LocalBlock blk;
  LadeZeile = AktZeile;
  if (!PositionNachIsnLesen(ZeilenTabelle(AktZeile, 2))) return;
  PosSatz = PosPuffer;
  ZeilenArt = ZeilenTabelle(AktZeile, 5);
  MaskenArt = ZeilenArt;
  SondermaskeSetzen();
  const long vorhanden = PositionVorhanden;
  PositionVorhanden = WAHR;
  StatusklasseErmitteln();
  PositionVorhanden = vorhanden;
  if (Antwort < 0) return;
  MaskeErmitteln();
  if (Antwort < 0) return;
  MaskePosition = MaskenName;
  LadeModus = 2;
  PositionBearbeitenLaden();
}

// Draws the prepared line on its list row (list number row + 10).
void SCSLSDOC::ListenzeileZeigen() {
  frame::LocalBlock blk;
  MaskenArt = ZeilenArt;
  MaskeErmitteln();
  if (Antwort < 0) return;
  long feld = 0, taste = LadeZeile + 10, dritte = 0;
  DbStatus = MimBeginDialog(static_cast<long>(appl), 1, feld, taste, MaskenName.c_str(), &feld, &taste, &dritte);
}

// ---- Mode 1: the position list ----

void SCSLSDOC::PositionslisteAufbauen() {
  frame::LocalBlock blk;
  const long p = rtype::POSITION;
  ListeLeer = 1;
  Satz83Puffer = BlankRecord(rtype::KUNDENTEIL);
  Satz83Puffer2 = BlankRecord(rtype::KUNDENTEIL);
  const long nrLaenge = DDl(p, 11);
  SCString& start = Arbeit257;  // the start key and filters of the list
  if (start.GetLength() < 83) start = start + SPACE(83 - start.GetLength());
  const long m = WholeNumber(TrimBlanks(MID(start, 1, nrLaenge)));
  if (m > 0 && TZnachK == 1) TZnachKAktiv = WAHR;
  LagerFilter = MID(start, 18, 5);
  DispoFilter = MID(start, 23, DDl(rtype::DISPOSATZ, 42) < 25 ? DDl(rtype::DISPOSATZ, 42) : 25);
  TeilFilter = MID(start, 58, 25);
  const bool nurStart = MID(start, 17, 1) == "1";
  const bool ohneErledigte = MID(start, 16, 1) == "0";
  OverwriteAt(start, 1, SPACE(5));
  OverwriteAt(start, 18, SPACE(5));
  OverwriteAt(start, 23, SPACE(25));
  OverwriteAt(start, 58, SPACE(25));
  long b = 0;
  if (m != 0 && (IsBlank(LagerFilter) || !IsBlank(DispoFilter) || !IsBlank(TeilFilter)))
    b = WholeNumber(TrimBlanks(MID(start, 6, 5)));
  VersteckteNummer = -1;
  LetzteKZeile = -1;

  PosPuffer = BlankRecord(p);
  PutFieldIfDefined(PosPuffer, p, 9, Belegbuchstabe);
  PutFieldIfDefined(PosPuffer, p, 10, FieldTextIfDefined(KopfSatz, KopfSatzart, 1));
  PutFieldIfDefined(PosPuffer, p, 11, FitRight(TrimBlanks(STR(m)), nrLaenge));
  PutFieldIfDefined(PosPuffer, p, 12, b > 0 ? SCString(DDl(p, 12), '9') : FitRight("0", DDl(p, 12)));
  OpPosition = 0;
  IndexPosition = 1;
  SperreWarten = 0;
  PositionIO();
  if (Antwort < 0) return;
  auto keineZeile = [&]() {
    Interaktion.sMeldung = "F435004";
    MeldungZeigen();
  };
  bool gefunden = PositionFremd != 2 && (DbStatus == dbs::kOk || DbStatus == dbs::kNextDelivered);
  if (b < 1) {
    if (!gefunden) return keineZeile();
    const long n = PosNummer(PosPuffer, 11);
    bool anfang = m == 0 || (nurStart ? n == m : n <= m);
    if (!anfang) return keineZeile();
  } else {
    // Walk back from behind the last line of the start position: the list
    // starts b listable lines back.
    SCString kandidat;
    long gezaehlt = 0;
    bool ersteZeile = gefunden;
    if (!gefunden) {
      // Behind the document's last line: step back from there.
      OpPosition = 8;
      PositionIO();
      if (Antwort < 0) return;
      gefunden = PositionFremd != 2;
      ersteZeile = false;
    }
    while (gefunden) {
      const long n = PosNummer(PosPuffer, 11);
      if (ersteZeile && n != m) {
        ersteZeile = false;
      } else {
        ersteZeile = false;
        if (m > 0 && nurStart && n != m) break;
        PosSatz = PosPuffer;
        ZeilenartErmitteln();
        if (Antwort < 0) return;
        ZeilenArt = ZeilenartErgebnis;
        const long vorhanden = PositionVorhanden;
        PositionVorhanden = WAHR;
        StatusklasseErmitteln();
        PositionVorhanden = vorhanden;
        if (Antwort < 0) return;
        bool erledigt = MID(FieldTextIfDefined(PosPuffer, p, 2), 1, 1) == "E";
        if (!StatusklasseGesperrt && !(erledigt && ohneErledigte)) {
          kandidat = PosPuffer;
          if (n <= m && ++gezaehlt >= b) break;
        }
      }
      OpPosition = 8;
      PositionIO();
      if (Antwort < 0) return;
      gefunden = PositionFremd != 2;
    }
    if (kandidat.IsEmpty()) return keineZeile();
    PosPuffer = kandidat;
    OpPosition = 0;
    PositionIO();
    if (Antwort < 0) return;
    if (DbStatus != dbs::kOk || PositionFremd == 2) return keineZeile();
  }

  // The list loop: one row per listable line.
  for (;;) {
    long ergebnis = ZeileVorbereiten(1);
    if (ergebnis < 0) return;
    if (ergebnis == 0) {
      ListenzeileZeigen();
      if (Antwort < 0) return;
      ListeLeer = 0;
      ZeilenTabelle(LadeZeile, 2) = LadeIsn;
      ZeilenTabelle(LadeZeile, 3) = PosNummer(PosPuffer, 11);
      ZeilenTabelle(LadeZeile, 4) = PosNummer(PosPuffer, 12);
      ZeilenTabelle(LadeZeile, 5) = ZeilenArt;
      ++ListenPositionen;
      if (LadeZeile >= ZeilenAnzahl) break;
      ++LadeZeile;
    }
    // PositionIO reads the next line behind the one in PosPuffer.
    OpPosition = 7;
    PositionIO();
    if (Antwort < 0) return;
    if (PositionFremd == 2) break;
    if (m > 0 && nurStart && PosNummer(PosPuffer, 11) != m) break;
  }
  if (ListeLeer) return keineZeile();
  LadeModus = 4;
  ListenzeileLaden();
}

// ---- The preparation of one line (all modes) ----

// 0 prepared, 1 skipped by a list filter (mode 1), -1 the load stops.
long SCSLSDOC::ZeileVorbereiten(long modus) {
  frame::LocalBlock blk;
  const long a = static_cast<long>(appl);
  const long p = rtype::POSITION, d = rtype::DISPOSATZ, t = rtype::TEILESTAMM, l = rtype::LAGERSATZ;
  LadeIsn = LetzteIsn;
  PosSatz = PosPuffer;
  ZeilenartErmitteln();
  if (Antwort < 0) return -1;
  ZeilenArt = ZeilenartErgebnis;
  MaskenArt = ZeilenArt;
  const long vorhanden = PositionVorhanden;
  PositionVorhanden = WAHR;
  StatusklasseErmitteln();
  PositionVorhanden = vorhanden;
  if (Antwort < 0) return -1;
  if (modus == 2 && StatusklasseGesperrt) {
    Interaktion.sMeldung = "F435012";
    MeldungSammelnOderZeigen();
    Antwort = -2;
    return -1;
  }
  const long nummer = PosNummer(PosPuffer, 11);
  if (modus == 1) {
    if (ZeilenArt > 6 && nummer == VersteckteNummer) return 1;
    if (ZeilenArt >= 4 && ZeilenArt <= 6) {
      VersteckteNummer = -1;
      if (ZeilenArt == 5 && SZeilenSchalter == 0) VersteckteNummer = nummer;
    }
    if (StatusklasseGesperrt) return 1;
    if (MID(FieldTextIfDefined(PosPuffer, p, 2), 1, 1) == "E" && MID(Arbeit257, 16, 1) == "0") return 1;
    if (!IsBlank(TeilFilter) && MidPadded(PosPuffer, DDp(p, 13), 25) != TeilFilter &&
        (MID(Arbeit257, 83, 1) == "1" || LadeZeile == 1))
      return 1;
    if (!IsBlank(LagerFilter) || !IsBlank(DispoFilter)) {
      if (!(ZeilenArt == 8 && nummer == LetzteKZeile)) {
        if (ZeilenArt != 4) return 1;
        LetzteKZeile = -1;
        SCString dispo = BlankRecord(d);
        PutFieldIfDefined(dispo, d, 9, FieldTextIfDefined(PosPuffer, p, 9));
        PutFieldIfDefined(dispo, d, 11, FieldTextIfDefined(KopfSatz, KopfSatzart, 1));
        PutFieldIfDefined(dispo, d, 12, FieldTextIfDefined(PosPuffer, p, 11));
        PutFieldIfDefined(dispo, d, 40, FieldTextIfDefined(PosPuffer, p, 12));
        if (DbsSelect(a, d, 0, 4, dispo) != dbs::kOk) dispo = BlankRecord(d);
        if (!IsBlank(LagerFilter)) {
          if (MID(FieldTextIfDefined(dispo, d, 44) + SPACE(5), 1, 5) != LagerFilter) return 1;
        } else if (MID(FieldTextIfDefined(dispo, d, 42) + SPACE(25), 1, DispoFilter.GetLength()) != DispoFilter) {
          return 1;
        }
        LetzteKZeile = nummer;
      }
    }
  }
  IsnLagerBestand = 1;
  PosSatz = PosPuffer;
  DispoSatz = BlankRecord(d);
  OverwriteAt(Maskenpuffer, 1000, SPACE(400));
  OverwriteAt(Maskenpuffer, 1430, SPACE(771));
  OverwriteAt(Maskenpuffer, 2451, SPACE(20));
  SondermaskeSetzen();

  if (ZeilenArt >= 4 && ZeilenArt <= 6) {
    DispoPuffer = BlankRecord(d);
    PutFieldIfDefined(DispoPuffer, d, 9, FieldTextIfDefined(PosPuffer, p, 9));
    PutFieldIfDefined(DispoPuffer, d, 11, FieldTextIfDefined(KopfSatz, KopfSatzart, 1));
    PutFieldIfDefined(DispoPuffer, d, 12, FieldTextIfDefined(PosPuffer, p, 11));
    PutFieldIfDefined(DispoPuffer, d, 40, FieldTextIfDefined(PosPuffer, p, 12));
    OpDispo = 0;
    SperreWarten = 0;
    SCString schluessel = DispoPuffer;
    DispoIO();
    if (Antwort < 0) return -1;
    bool da = DbStatus == dbs::kOk;
    if (da) {
      for (long f : {9L, 11L, 12L, 40L})
        if (FieldTextIfDefined(DispoPuffer, d, f) != FieldTextIfDefined(schluessel, d, f)) da = false;
    }
    if (!da) {
      if (modus == 2) {
        ParameterSetzen(Interaktion.sPar1, MID(FieldTextIfDefined(PosPuffer, p, 11), 1, 5));
        Interaktion.sMeldung = "F000151";
        MeldungSammelnOderZeigen();
        Antwort = -2;
        return -1;
      }
      DispoPuffer = BlankRecord(d);
    } else {
      IsnDispo = LetzteIsn;
    }
    DispoSatz = DispoPuffer;
    // Net price and gross value of the line for other programs.
    double preis = FieldNumberIfDefined(PosSatz, p, 23);
    double netto = preis - preis * FieldNumberIfDefined(DispoSatz, d, 39) / 100;
    GV_NettPrsFW = FormatiertRechts(netto, DDf(t, 22), DDl(d, 36));
    double pe = FieldNumberIfDefined(DispoSatz, d, 37);
    if (FieldNumberIfDefined(DispoSatz, d, 26) == 0 && MID(Belegart, 1, 1) == GutschriftKennung &&
        FieldNumberIfDefined(DispoSatz, d, 22) == 0 && MID(FieldTextIfDefined(DispoSatz, d, 1), 1, 1) != "E")
      GV_BruttWertFaktFW = FieldTextIfDefined(PosSatz, p, 78);
    else
      GV_BruttWertFaktFW = FormatiertRechts(preis * FieldNumberIfDefined(DispoSatz, d, 26) / (pe == 0 ? 1 : pe),
                                            DDf(t, 27), DDl(d, 36));
  }

  if (ZeilenArt != 7 && ZeilenArt != 8) {
    TeilSatz = BlankRecord(t);
    Teil27Satz = BlankRecord(rtype::TEILEDISPO);
    Teil28Satz = BlankRecord(rtype::TEILEVERKAUF);
    LagerSatz = BlankRecord(l);
    LagerPlatzSatz = BlankRecord(rtype::LAGERPLATZ);
    PutFieldIfDefined(TeilSatz, t, 3, MidPadded(PosSatz, DDp(p, 13), 25));
    OpTeil = 0;
    SperreWarten = 0;
    TeilIO();
    if (Antwort < 0) return -1;
    IsnTeil = 0;
    if (DbStatus != dbs::kOk) {
      if (modus == 2) {
        ParameterSetzen(Interaktion.sPar1, TrimBlanks(FieldTextIfDefined(PosSatz, p, 13)));
        Interaktion.sMeldung = "F000053";
        MeldungSammelnOderZeigen();
        Antwort = -2;
        return -1;
      }
      TeilSatz = BlankRecord(t);
    } else {
      IsnTeil = LetzteIsn;
    }
    IsnTeilGeladen = IsnTeil;
    TeilGeladen = TeilSatz;
    PutFieldIfDefined(Teil27Satz, rtype::TEILEDISPO, 1, MidPadded(PosSatz, DDp(p, 13), 25));
    OpSatz27 = 0;
    Satz27IO();
    Antwort = 0;
    if (DbStatus != dbs::kOk) Teil27Satz = BlankRecord(rtype::TEILEDISPO);
    LagerPlatzLesen();
    if (modus == 1 && !IsBlank(GV_LagerPlatz.Get())) {
      const long n = DDl(rtype::LAGERPLATZ, 4);
      if (MID(GV_LagerPlatz.Get() + SPACE(n), 1, n) != MidPadded(LagerPlatzSatz, DDp(rtype::LAGERPLATZ, 4), n)) {
        VersteckteNummer = nummer;
        return 1;
      }
    }
    if (modus == 2) {
      if (LadeStatusPruefen() != 0) return -1;
    }
    // Name of the warehouse beside the line.
    SchluesselSatz = BlankRecord(rtype::SCHLUESSELTEXT);
    OverwriteAt(SchluesselSatz, 1, "0");
    PutFieldIfDefined(SchluesselSatz, rtype::SCHLUESSELTEXT, 2, FieldTextIfDefined(DispoSatz, d, 8));
    AnzeigeSpalte = 1081;
    SchluesselTextAnzeigen();
    Antwort = 0;
  }

  // Display columns: status text, check marks, delivery week.
  SchluesselSatz = BlankRecord(rtype::SCHLUESSELTEXT);
  OverwriteAt(SchluesselSatz, 1, "3");
  PutFieldIfDefined(SchluesselSatz, rtype::SCHLUESSELTEXT, 2,
                    Belegbuchstabe + MID(FieldTextIfDefined(PosSatz, p, 2), 1, 1) + MID(FieldTextIfDefined(PosSatz, p, 3), 1, 2));
  AnzeigeSpalte = 1107;
  SchluesselTextAnzeigen();
  Antwort = 0;
  const long marken[][2] = {{1127, 47}, {1128, 17}, {1129, 18}, {1145, 26}};
  for (const auto& mk : marken)
    OverwriteAt(Maskenpuffer, mk[0], FieldTextIfDefined(PosSatz, p, mk[1]) == "1" ? JaZeichen : NeinZeichen);
  LadewertPos25 = FieldTextIfDefined(PosSatz, p, 25);
  OverwriteAt(Maskenpuffer, 1101, LieferwocheText(MID(FieldTextIfDefined(DispoSatz, d, 32) + SPACE(6), 1, 6)));
  return 0;
}

// Part and stock checks of a line loaded for editing: 0 loaded (a shown
// status message lets the load go on), -1 the load stops (Antwort < 0).
long SCSLSDOC::LadeStatusPruefen() {
  frame::LocalBlock blk;
  const long p = rtype::POSITION, d = rtype::DISPOSATZ, t = rtype::TEILESTAMM, l = rtype::LAGERSATZ;
  const bool ohneDialog = SammelModus || LadenOhneDialog;
  const SCString teil = MidPadded(PosSatz, DDp(p, 13), 25);
  const SCString status = MID(FieldTextIfDefined(TeilSatz, t, 1) + " ", 1, 1);
  if (status != "P") {
    if (ZeilenArt > 6) {
      ParameterSetzen(Interaktion.sPar1, status);
      Interaktion.sMeldung = "F435014";
      MeldungSammelnOderZeigen();
    } else if (!(status == " " || status == "L" || status == "E" || (status == "A" && KopfSatzart == rtype::ANGEBOTSKOPF))) {
      ParameterSetzen(Interaktion.sPar1, status);
      Interaktion.sMeldung = "F000028";
      MeldungSammelnOderZeigen();
      if (ohneDialog) {
        Antwort = -1;
        return -1;
      }
    }
  }
  if (ZeilenArt < 4 || ZeilenArt > 6) return 0;
  if (ZeilenArt == 4 || ZeilenArt == 5) {
    PosKunde147Pruefen();
    PosKunde201Pruefen();
  }
  Teil28Satz = BlankRecord(rtype::TEILEVERKAUF);
  PutFieldIfDefined(Teil28Satz, rtype::TEILEVERKAUF, 1, teil);
  OpSatz28 = 0;
  Satz28IO();
  if (Antwort < 0) return -1;
  if (DbStatus != dbs::kOk) Teil28Satz = BlankRecord(rtype::TEILEVERKAUF);
  if (status == "P") return 0;
  LagerSatz = BlankRecord(l);
  PutFieldIfDefined(LagerSatz, l, 3, teil);
  PutFieldIfDefined(LagerSatz, l, 4, MID(FieldTextIfDefined(DispoSatz, d, 8), 1, 3));
  OpLagerBestand = 0;
  SperreWarten = 0;
  LagerBestandIO();
  if (Antwort < 0) return -1;
  if (DbStatus != dbs::kOk) {
    ParameterSetzen(Interaktion.sPar1, TrimBlanks(teil));
    ParameterSetzen(Interaktion.sPar2, TrimBlanks(FieldTextIfDefined(DispoSatz, d, 8)));
    Interaktion.sMeldung = "F000137";
    MeldungSammelnOderZeigen();
    Antwort = -2;
    return -1;
  }
  IsnLagerBestand = LetzteIsn;
  IsnLagerGeladen = LetzteIsn;
  LagerGeladen = LagerSatz;
  if (!ohneDialog) VerfuegbarkeitAnzeigen();
  const SCString lagerStatus = MID(FieldTextIfDefined(LagerSatz, l, 1) + " ", 1, 1);
  if (!(lagerStatus == " " || lagerStatus == "L" || lagerStatus == "E")) {
    ParameterSetzen(Interaktion.sPar1, lagerStatus);
    Interaktion.sMeldung = "F000045";
    MeldungSammelnOderZeigen();
    if (ohneDialog) {
      Antwort = -1;
      return -1;
    }
  }
  return 0;
}

// The delivery week of a dispo date (YYMMDD) as six characters: the open
// date "999999" stays, a date not above "000000" shows "000000".
SCString SCSLSDOC::LieferwocheText(const SCString& datum) {
  frame::LocalBlock blk;
  if (datum == "999999") return datum;
  if (IsBlank(datum) || datum <= SCString("000000")) return "000000";
  DatumOperation.Init(static_cast<long>(appl));
  DatumOperation.lParameter = DatumsArt;
  OverwriteAtGrowing(DatumOperation.sEingabe, 9, datum);
  if (DatumOperation.Function(10) != 0) return "000000";
  return MID(DatumOperation.sAusgabe + SPACE(21), 16, 6);
}

// A value in format `format`, its rightmost `laenge` characters.
SCString SCSLSDOC::FormatiertRechts(double wert, const SCString& format, long laenge) {
  FormatAnfrage.appl = static_cast<long>(appl);
  FormatAnfrage.lModus = 1;
  FormatAnfrage.dWert = wert;
  FormatAnfrage.sFormat = format;
  SvcFormatValue(FormatAnfrage);
  return RIGHT(FitRight(TrimBlanks(FormatAnfrage.sErgebnis), laenge), laenge);
}

// ---- Companions ----

void SCSLSDOC::ErstePositionLesen() {
  frame::LocalBlock blk;
  const long p = rtype::POSITION;
  Antwort = 0;
  PositionFremd = 0;
  if (!ErsteLesen && ZeilenArt != 5) return;
  PosPuffer = PosSatz;
  PutFieldIfDefined(PosPuffer, p, 1, MID(RestKennungen, 1, 1));
  PutFieldIfDefined(PosPuffer, p, 12, SPACE(DDl(p, 12)));
  OpPosition = 0;
  IndexPosition = 3;
  SperreWarten = 0;
  const SCString schluessel = PosPuffer;
  PositionIO();
  IndexPosition = 1;
  if (Antwort < 0) return;
  if (PositionFremd == 0 && (DbStatus != dbs::kOk && DbStatus != dbs::kNextDelivered)) PositionFremd = 2;
  if (PositionFremd == 0 && (FieldTextIfDefined(PosPuffer, p, 1) != FieldTextIfDefined(schluessel, p, 1) ||
                             PosNummer(PosPuffer, 11) != PosNummer(schluessel, 11)))
    PositionFremd = 2;
  if (PositionFremd != 0) return;
  ErstePosSatz = PosPuffer;
  // DispoLesen reads into DispoAlt: the current line keeps its own copy.
  const SCString pos = PosPuffer, dispoAlt = DispoAlt;
  const long isnDispo = IsnDispo;
  DispoLesen();
  PosPuffer = pos;
  if (Antwort >= 0) ErsteDispoSatz = DispoAlt;
  DispoAlt = dispoAlt;
  IsnDispo = isnDispo;
}

void SCSLSDOC::TeilPruefungWiederholen() {
  frame::LocalBlock blk;
  ZeilenTabelle(TabZeileAendern, 2) = LetzteIsn;
  ZeilenTabelle(TabZeileAendern, 3) = PosNummer(PosPuffer, 11);
  ZeilenTabelle(TabZeileAendern, 4) = PosNummer(PosPuffer, 12);
  ZeilenTabelle(TabZeileAendern, 5) = ZeilenArt;
  LadeIsn = LetzteIsn;
  LadeModus = 3;
  PositionLaden();
}
