// Dialog of SHPLBL: the defaults of a new selection, the kind mask and the
// selection mask of each label kind (both stretches of the mask buffer 255),
// the dialog loop with its event and field tables, the from/to rule of the
// selection pairs and the look-up of the sender customer.
#include "frame/fields.h"
#include "runlib/mil.h"
#include "runlib/mim.h"
#include "shplbl.h"

using namespace frame::fields;

namespace {
// Help id, program code and form strings of a label kind.
struct Art {
  const char* maske;
  const char* programm;
  const char* start;
  const char* etikett;
  const char* text;
};
constexpr Art kArten[] = {
    {"H:SHPLBL,2#xx##", "SHPLBL  ", "H:SHPLBL,1#xx##", "H:SHPLBL,101#xx##", "H:SHPLBL,120#xx##"},
    {"H:SHPLBL,3#xx##", "SHPLBL  ", "H:SHPLBL,2#xx##", "H:SHPLBL,100#xx##", "H:SHPLBL,120#xx##"},
    {"H:SHPLBL,4#xx##", "SHPLBL  ", "H:SHPLBL,3#xx##", "H:SHPLBL,111#xx##", "H:SHPLBL,120#xx##"},
    {"H:SHPLBL,5#xx##", "SHPLBL  ", "H:SHPLBL,4#xx##", "H:SHPLBL,110#xx##", "H:SHPLBL,120#xx##"},
    {"H:SHPLBL,6#xx##", "SHPLBLW ", "H:SHPLBLW,1#xx##", "H:SHPLBLW,100#xx##", "H:SHPLBLW,120#xx##"},
    {"H:SHPLBL,7#xx##", "PGM185  ", "H:PGM185,1#xx##", "H:PGM185,100#xx##", "H:PGM185,120#xx##"}};

// From/to pairs of the field table: from-field, from- and to-position, and
// the length (record type and field, or a fixed length with rt 0).
struct Paar {
  long feld, von, bis, rt, rtFeld;
};
constexpr Paar kPaare[] = {{1, 10, 17, 38, 1},   {3, 24, 44, 38, 14},   {5, 64, 72, 41, 3},
                           {9, 140, 145, 47, 11}, {17, 200, 208, 0, 8},  {20, 216, 217, 0, 1},
                           {22, 433, 444, 22, 10}, {27, 411, 422, 22, 41}, {30, 460, 467, 0, 7}};
}  // namespace

// Blanks and the defaults of a new selection.
void SCSHPLBL::neueAuswahl() {
  Maskenpuffer = SCString(3000, ' ');
  const long l381 = DDl(38, 1), l4711 = DDl(47, 11), l2211 = DDl(22, 11), l418 = kundenartLaenge();
  const long l2241 = DDl(22, 41), l2210 = DDl(22, 10), l2219 = belegLaenge();
  mpSetzen(2, "N");
  mpSetzen(3, "1");
  mpSetzen(4, "0");
  mpSetzen(17, FitRight(FmtQueryUHigh(DDf(38, 1)), l381));
  mpSetzen(44, SCString(20, '\xFE'));
  mpSetzen(72, SCString(8, '\xFE'));
  mpSetzen(80, "2");
  mpSetzen(81, "10");
  mpSetzen(83, "60");
  mpSetzen(130, "10");
  mpSetzen(132, "60");
  mpSetzen(134, "    0");
  (void)l4711;
  mpSetzen(145, FitRight(FmtQueryUHigh(DDf(22, 11)), l2211));
  mpSetzen(170, FitLeft(GV_termin.Get(), 8));
  mpSetzen(179, "0");
  // The sender defaults to the own customer number of the start-up.
  mpSetzen(180, StartKundennr);
  mpSetzen(200, "00000000");
  mpSetzen(208, "99999999");
  mpSetzen(217, SCString(static_cast<size_t>(l418), '\xFE'));
  mpSetzen(422, " " + SCString(static_cast<size_t>(l2241 - 1), '9'));
  mpSetzen(444, " " + SCString(static_cast<size_t>(l2210 - 1), '9'));
  mpSetzen(467, SCString(static_cast<size_t>(l2219), '9'));
  dispoSatz = BlankRecord(23);
  posSatz = BlankRecord(47);
  kopfSatz = BlankRecord(38);
  kundenSatz = kundeArbeit = Kundenkopie = BlankRecord(41);
  adressSatz = BlankRecord(42);
}

void SCSHPLBL::artMaskeOeffnen() {
  const long a = static_cast<long>(appl);
  MimDestroyDialog(a, 1, 0, 1);
  AuswahlmaskeAktiv = 0;
  Maskenkennung = FitLeft("H:SHPLBL,1#xx##", 50);
  Status = 2;
  Feldnr = Taste = 0;
  Status = MimBeginDialog(a, 2, 0, 0, TrimBlanksRight(Maskenkennung).c_str(), &Feldnr, &Taste, &F3Anfrage.lFunktion,
                          nullptr, 1, 0);
  maskeNeu = true;
}

// The kind mask was confirmed: forms of the kind, printer of kind 6, then
// the selection mask. A kind outside 1 to 6 shows the kind mask again.
void SCSHPLBL::artGewaehlt() {
  const long a = static_cast<long>(appl);
  const long art = WholeNumber(mp(1, 1));
  if (art < 1 || art > 6) {
    BEEP();
    artMaskeOeffnen();
    return;
  }
  Etikettenart = art;
  MimDestroyDialog(a, 1, 0, 1);
  const Art& k = kArten[art - 1];
  if (art <= 4) {
    OverwriteAt(Startform, 1, FitLeft(k.start, 15));
    OverwriteAt(EtikettformArt, 1, FitLeft(k.etikett, 17));
  } else {
    Startform = FitLeft(k.start, 30);
    EtikettformArt = FitLeft(k.etikett, 30);
  }
  Textform = FitLeft(k.text, 30);
  if (art == 6) {
    mpSetzen(134, "    1");
    mpSetzen(4, "0");
    mpSetzen(460, "0");
  }
  KanalRc = 0;
  if (art <= 5) {
    AbbruchPruefen();
    DruckstatusZeigen();
  } else if (DruckerOffen == 0) {
    long kopien = 1;
    WaKanal = holeDruckkanal("DruckWA2", WaMedium, kopien);
    WaKopien = static_cast<double>(kopien);
    long zustand = WaKanal;
    SCString fehler;
    if (MilQueryChannelStatus(a, WaKanal, zustand, fehler) != 0) AbbruchboxPruefen();
  }
  Bildschirmausgabe = 1;
  auswahlmaskeOeffnen();
}

// Opens the selection mask of the kind (goods-issue kinds only when index 8
// of the goods-issue lines exists).
void SCSHPLBL::auswahlmaskeOeffnen() {
  const long a = static_cast<long>(appl);
  const Art& k = kArten[Etikettenart - 1];
  GV_mostfeld = 0;
  mostmddSetzen(k.programm);
  senderLesen();
  GV_mostpp = 1;
  long flag = mp(3, 1) == "1" ? 1 : 0;
  for (long feld : {9L, 10L}) MimPrepareEntryFieldFlag(a, 1, feld, flag, &flag);
  Maskenkennung = FitLeft(k.maske, 50);
  if (Etikettenart >= 5) {
    long details[10] = {};
    if (DbsDDQueryIndex(22, 8, details) != 0) {
      meldung("F457017", "8@");
      artMaskeOeffnen();
      return;
    }
  }
  EigeneKundennr = mp(180, 8);
  senderLesen();
  AuswahlmaskeAktiv = 1;
  Status = 2;
  Feldnr = Taste = 0;
  Status = MimBeginDialog(a, 2, 0, 0, TrimBlanksRight(Maskenkennung).c_str(), &Feldnr, &Taste, &F3Anfrage.lFunktion,
                          nullptr, 1, 0);
  maskeNeu = true;
}

// Characters 1 to 8 of GV_mostmdd: the program code of the open mask.
void SCSHPLBL::mostmddSetzen(const char* code) {
  SCString m = PadAtLeast(GV_mostmdd.Get(), 8);
  OverwriteAt(m, 1, FitLeft(code, 8));
  GV_mostmdd = m;
}

// The sender customer EigeneKundennr into the sender block 1160-1360.
void SCSHPLBL::senderLesen() {
  SenderFehlt = 0;
  if (IsBlank(EigeneKundennr)) {
    kundeArbeit = BlankRecord(41);
    mpSetzen(1160, SCString(201, ' '));
    SenderFehlt = 1;
    return;
  }
  if (!kundeLesen(kundeArbeit, EigeneKundennr)) {
    kundeArbeit = BlankRecord(41);
    mpSetzen(1160, SCString(201, ' '));
    SenderFehlt = 1;
    return;
  }
  mpSetzen(1320, SCString(41, ' '));
  ortsZeile(1320, kundeArbeit, 41, 14, 15, 16);
  mpSetzen(1160, 40, FieldText(kundeArbeit, 41, 4));
  mpSetzen(1200, 40, FieldText(kundeArbeit, 41, 11));
  mpSetzen(1240, 40, FieldText(kundeArbeit, 41, 12));
  mpSetzen(1280, 40, FieldText(kundeArbeit, 41, 13));
}

// The loop of both masks: routes the dialog result, handles events and
// fields, hands the continuation back. Ends only through Fehlerende.
void SCSHPLBL::dialogSchleife() {
  const long a = static_cast<long>(appl);
  artMaskeOeffnen();
  for (;;) {
    if (Status == 2) {
      if (AuswahlmaskeAktiv == 0) {
        artGewaehlt();
      } else {
        etikettenlauf();
        auswahlmaskeOeffnen();
      }
      continue;
    }
    if (Status != 3) Maskenfehlerende();
    GV_mostfeld = Feldnr;
    Fortsetzung = 1;
    maskeNeu = false;
    if (Taste >= 4) {
      ereignisBehandeln();
    } else if (Feldnr <= 0) {
      weiter(1, 0);
    } else {
      feldBehandeln();
    }
    // Events that opened a mask (100, 106) already hold its result.
    if (maskeNeu) continue;
    if (Fortsetzung == 16) {
      // Event 109: the mask is left as confirmed.
      Status = 2;
      continue;
    }
    Status = 3;
    Status = MimContinueDialog(a, 3, Fortsetzung, Feldnr, Taste, &Feldnr, &Taste, &F3Anfrage.lFunktion);
  }
}

void SCSHPLBL::ereignisBehandeln() {
  const long a = static_cast<long>(appl);
  const long t = Taste;
  if (t < 50) Maskenfehlerende();
  switch (t) {
    case 53:
      weiter(1, 1);
      return;
    case 54:
      weiter(1, 101);
      return;
    case 100:
      neueAuswahl();
      artMaskeOeffnen();
      return;
    case 103:
      F3Anfrage.appl = a;
      F3Anfrage.lModus = 6;
      F3Anfrage.lCodes[0] = 6;
      F3Anfrage.lCodes[1] = 0;
      SvcCheckF3Function(F3Anfrage);
      if (F3Anfrage.lFunktion == 6)
        DruckUmschalten();
      else
        BEEP();
      weiter(1, 0);
      return;
    case 104:
      suchen();
      return;
    case 106:
      if (Feldnr == 13) {
        BEEP();
        weiter(1, 0);
        return;
      }
      artMaskeOeffnen();
      return;
    case 109:
      weiter(16, 0);
      return;
    case 110:
      Fehlerende();
    default:
      BEEP();
      weiter(1, 0);
  }
}

// Search (event 104) over orders and customers.
void SCSHPLBL::suchen() {
  const long a = static_cast<long>(appl);
  const long feld = Feldnr;
  for (;;) {
    DbViewAnfrage.appl = a;
    DbViewAnfrage.lModus = 1;
    DbViewAnfrage.lFeld = feld;
    DbViewAnfrage.lWiederholen = 0;
    for (auto& t : DbViewAnfrage.tabellen) t = EASvcDBViewTable{};
    if (feld >= 1 && feld <= 4 && Etikettenart != 5) DbViewAnfrage.tabellen[0].lSatzart = 38;
    if (feld == 5 || feld == 6) {
      DbViewAnfrage.tabellen[0].lSatzart = 38;
      DbViewAnfrage.tabellen[1].lSatzart = 41;
    }
    if (feld == 11) DbViewAnfrage.tabellen[0].lSatzart = 41;
    MimQueryActiveFrame(a, &DbViewAnfrage.lRahmen);
    SvcDBView(DbViewAnfrage);
    GV_mostpp = AuswahlmaskeAktiv;
    GV_mostfeld = feld;
    mostmddSetzen("SHPLBL  ");
    if (DbViewAnfrage.lWiederholen == 1) continue;
    break;
  }
  if (DbViewAnfrage.lGewaehlt == 0) {
    weiter(1, 0);
    return;
  }
  const SCString& s = DbViewAnfrage.sSatz;
  if (DbViewAnfrage.lSatzartGewaehlt == 38) {
    if (feld == 1 || feld == 2)
      mpSetzen(feld == 1 ? 10 : 17, FieldText(s, 38, 1));
    else if (feld == 3 || feld == 4)
      mpSetzen(feld == 3 ? 24 : 44, FieldText(s, 38, 14));
    else if (feld == 5 || feld == 6)
      mpSetzen(feld == 5 ? 64 : 72, FieldText(s, 38, 13));
    else
      return weiter(1, 0);
  } else if (DbViewAnfrage.lSatzartGewaehlt == 41 && (feld == 5 || feld == 6 || feld == 11)) {
    mpSetzen(feld == 5 ? 64 : feld == 6 ? 72 : 180, FieldText(s, 41, 3));
  } else {
    return weiter(1, 0);
  }
  bleiben();
}

// The from/to rule: a from-value above the to-value is corrected after
// M000012 (leaving the from-field) or M000013 (leaving the to-field).
void SCSHPLBL::vonBisRegel(long laenge, long vonPos, long bisPos, bool vonFeld) {
  const SCString von = mp(vonPos, laenge), bis = mp(bisPos, laenge);
  weiter(1, 1);
  if (!(von.str() > bis.str())) return;
  if (vonFeld) {
    bestaetigung("M000012");
    mpSetzen(bisPos, von);
  } else {
    bestaetigung("M000013");
    mpSetzen(vonPos, bis);
    weiter(1, 101);
  }
}

// Status fields 7, 8, 25, 26: "10" to "60" as texts.
void SCSHPLBL::statusPruefen(long feld) {
  bool falsch;
  if (feld == 7 || feld == 8) {
    const std::string w = mp(feld == 7 ? 130 : 132, 2).str();
    falsch = w < "10" || w > "60";
  } else {
    falsch = mp(81, 2).str() < "10" || mp(83, 2).str() > "60";
  }
  if (falsch) {
    meldung("F457001");
    bleiben();
    return;
  }
  if (feld == 7 || feld == 8)
    vonBisRegel(2, 130, 132, feld == 7);
  else
    vonBisRegel(2, 81, 83, feld == 25);
}

void SCSHPLBL::feldBehandeln() {
  const long a = static_cast<long>(appl);
  const long feld = Feldnr;
  for (const Paar& p : kPaare) {
    if (feld == p.feld || feld == p.feld + 1) {
      vonBisRegel(p.rt ? DDl(p.rt, p.rtFeld) : p.rtFeld, p.von, p.bis, feld == p.feld);
      return;
    }
  }
  switch (feld) {
    case 7:
    case 8:
    case 25:
    case 26:
      statusPruefen(feld);
      return;
    case 11:
      EigeneKundennr = mp(180, 8);
      if (IsBlank(EigeneKundennr)) {
        mpSetzen(1160, SCString(201, ' '));
        EigeneKundennr = SCString(8, ' ');
      } else {
        senderLesen();
        if (SenderFehlt) {
          mpSetzen(1160, SCString(201, ' '));
          mpSetzen(180, SCString(8, ' '));
          EigeneKundennr = SCString(8, ' ');
          meldung("F457015");
        }
      }
      nachgefuellt();
      return;
    case 14:
      if (istJa(mp(2, 1)[0]) && Number(mp(134, 5)) == 0) {
        meldung("F457016");
        mpSetzen(2, SCString(1, Abfrtab[1]));
        nachgefuellt();
        return;
      }
      weiter(1, 1);
      return;
    case 15: {
      long flag = 1;
      const long modus = mp(3, 1) == "1" ? 1 : 2;
      MimEntryFieldFlag(a, 1, modus, 9, 1, &flag);
      MimEntryFieldFlag(a, 1, modus, 10, 1, &flag);
      weiter(1, 1);
      return;
    }
    default:
      weiter(1, 1);
  }
}
