// The stored lines of a document on the position level: loading the line
// of the current table row into the position line, the row the user picks
// when leaving a line, the action field of the line (delete, close, insert)
// and the table closed up after a deleted line.
#include "frame/fields.h"
#include "runlib/ini.h"
#include "runlib/mim.h"
#include "slsdoc.h"

using namespace frame::fields;

// Loads the line of row AktZeile with the load mode the caller set and
// opens the position line on it; a failed load ends the document, an empty
// document starts a new one or ends.
long SCSLSDOC::TabellenzeileLaden() {
  frame::LocalBlock blk;
  const long a = static_cast<long>(appl);
  const long modus = LadeModus;
  PositionVorhanden = WAHR;
  PositionLaden();
  if (Antwort < 0) {
    Antwort = 0;
    PositionVorhanden = FALSCH;
    return sBelegEndePos;
  }
  if (modus == 1 && ListeLeer) {
    PositionVorhanden = FALSCH;
    if (ZeilentypenErlaubt && MID(FieldTextIfDefined(KopfGesichert, KopfSatzart, 2), 1, 1) != "E") {
      BelegVorhanden = FALSCH;
      return sListeNeu;
    }
    return sBelegEndePos;
  }
  PositionVorhanden = WAHR;
  NeuePosition = FALSCH;
  TabellenZeile = AktZeile;
  MimSetHideState(a, 1, 0);
  GV_VrfAlle = SPACE(DDl(rtype::TEILESTAMM, 26));
  GV_VrfLag = SPACE(DDl(rtype::TEILESTAMM, 26));
  VerfuegbarkeitZuruecksetzen();
  if (VRFAUTOAEND[5]) VerfuegbarkeitPruefen(2);
  return sZeileOeffnen;
}

// The row of the table the user picked with the list number of a leave
// event; 0 when none was picked.
void SCSLSDOC::ZeilenwahlMerken() {
  frame::LocalBlock blk;
  GewaehlteZeile = 0;
  const long zeile = F3Auswahl - 10;
  if (zeile >= 1 && zeile <= ZeilenAnzahl) GewaehlteZeile = zeile;
}

// Back on the table after a line: the picked row, or the current row again.
long SCSLSDOC::ZeileNachTabelle() {
  frame::LocalBlock blk;
  const long zeile = GewaehlteZeile;
  GewaehlteZeile = 0;
  if (zeile > 0 && ZeilenTabelle(zeile, 2) != 0) {
    AktZeile = zeile;
    LadeModus = 4;
    return TabellenzeileLaden();
  }
  if (zeile > 0) {
    // An empty row: a new line there.
    TabellenZeile = zeile;
    PositionVorhanden = FALSCH;
    ZeilenArt = StandardZeilenArt == 99 ? 4 : StandardZeilenArt;
    MaskenArt = ZeilenArt;
    return sNeueZeile;
  }
  if (!PositionVorhanden || ZeilenTabelle(TabellenZeile, 2) == 0) return sZeileOeffnen;
  AktZeile = TabellenZeile;
  LadeModus = 2;
  return TabellenzeileLaden();
}

// ---- The action field (150) ----

long SCSLSDOC::AuswahlFeld() {
  frame::LocalBlock blk;
  const long a = static_cast<long>(appl);
  if (Maskenpuffer.GetLength() < 1000) Maskenpuffer = Maskenpuffer + SPACE(1000 - Maskenpuffer.GetLength());
  Interaktion.appl = a;
  Interaktion.sAuswahl = MID(Maskenpuffer, 1000, 1);
  const long codes[5] = {9, 10, 11, 19, 0};
  for (int i = 0; i < 5; ++i) Interaktion.Modus(i) = codes[i];
  SvcCheckChoice(Interaktion);
  Antwort = Interaktion.lAntwort;
  OverwriteAt(Maskenpuffer, 1000, " ");
  if (Antwort == 0 || Antwort < 0) {
    Antwort = 0;
    Interaktion.sMeldung = "F000102";
    MeldungZeigen();
    return AusgangNeueingabe();
  }
  const long code = Antwort;
  Antwort = 0;
  switch (code) {
    case 10:
      return PositionEinfuegenAktion();
    case 11:
      return PositionLoeschenAktion();
    case 19:
      return PositionErledigenAktion();
    default:
      MimSetHideState(a, 1, 0);
      if (FocusK > 0 && PositionVorhanden && ZeilenArt == 4) return sZeileOeffnen;
      return AusgangUebernommen();
  }
}

long SCSLSDOC::PositionEinfuegenAktion() {
  frame::LocalBlock blk;
  if (!FK821Schalter) {
    ErstePositionLesen();
    if (Antwort < 0) return sEnde;
  }
  if (!ZeilentypenErlaubt) {
    Interaktion.sMeldung = "F435003";
    MeldungSammelnOderZeigen();
    return AusgangFortfahren();
  }
  return NeueZeileEinfuegen();
}

// A new line after the current row: the rows below move down by one.
long SCSLSDOC::NeueZeileEinfuegen() {
  frame::LocalBlock blk;
  const long a = static_cast<long>(appl);
  if (MID(FieldTextIfDefined(KopfGesichert, KopfSatzart, 2), 1, 1) == "E") {
    SCString wert;
    IniQueryValue("SLSDOC", "ErlHinzuBisVZ", wert);
    const long bis = WholeNumber(TrimBlanks(wert));
    if (bis < 1 || bis < WholeNumber(MID(FieldTextIfDefined(KopfGesichert, KopfSatzart, 4), 1, 2))) {
      Interaktion.sMeldung = "F435037";
      MeldungSammelnOderZeigen();
      return AusgangFortfahren();
    }
  }
  AlleSperrenAufheben();
  if (DbStatus != dbs::kOk) {
    SysFehlerAnfrage.appl = a;
    SysFehlerAnfrage.lFehler = DbStatus;
    SvcSysError(SysFehlerAnfrage);
    return sEnde;
  }
  MimRefreshDialog(a, 1, ZeilenTabelle(TabellenZeile, 1), MaskePosition.c_str());
  PositionVorhanden = FALSCH;
  if (TabellenZeile >= ZeilenAnzahl) {
    ScrollFeld = 1102;
    ScrollWert = ZeilenAnzahl * 100 + 1079;
    ScrollSchritt = 1;
    ListeScrollen();
    ZeileVon = 1;
    ZeileBis = ZeilenAnzahl - 1;
    TabellenzeilenAufruecken();
  } else {
    ScrollFeld = ZeilenTabelle(TabellenZeile, 1) * 100 + 102;
    ScrollWert = ZeilenAnzahl * 100 + 1079;
    ScrollSchritt = -1;
    ListeScrollen();
    ZeileVon = ZeilenAnzahl;
    ZeileBis = TabellenZeile + 1;
    TabellenzeilenSchieben();
    ++TabellenZeile;
  }
  ZeileErste = TabellenZeile;
  ZeileLetzte = TabellenZeile;
  TabellenzeilenLeeren();
  ZeilenArt = StandardZeilenArt == 99 ? 4 : StandardZeilenArt;
  MaskenArt = ZeilenArt;
  return sNeueZeile;
}

long SCSLSDOC::PositionLoeschenAktion() {
  frame::LocalBlock blk;
  const long p = rtype::POSITION;
  if (PositionVorhanden && !FK821Schalter) {
    ErstePositionLesen();
    if (Antwort < 0) return sEnde;
    if (ZeilenArt == 5 && PositionFremd == 0 && FieldTextIfDefined(ErstePosSatz, p, 60) == "1") {
      Interaktion.sMeldung = "F435704";
      MeldungZeigen();
      return AusgangFortfahren();
    }
  }
  if (PositionVorhanden && ZeilenArt <= 5 && ZeilenArt >= 4 &&
      ReservierungVorhanden(1, DispoAlt, 0) == 1) {
    Interaktion.sMeldung = "F435087";
    MeldungZeigen();
    return AusgangFortfahren();
  }
  const long zeile = TabellenZeile;
  const long ergebnis = PositionLoeschen();
  if (ergebnis < 0) return sEnde;
  if (ergebnis == 0) return AusgangFortfahren();
  Feld23Gesperrt = Feld25Gesperrt = Feld122Offen = WAHR;
  if (!IsBlank(GV_LagerPlatz.Get())) return sListeNeu;
  return TabelleNachLoeschen(zeile);
}

// Closes the table up over the row of a deleted line and loads the line
// that now stands on the current row.
long SCSLSDOC::TabelleNachLoeschen(long zeile) {
  frame::LocalBlock blk;
  const bool voll = ZeilenTabelle(ZeilenAnzahl, 2) != 0;
  ScrollFeld = ZeilenTabelle(zeile, 1) * 100 + 2;
  ScrollWert = ZeilenAnzahl * 100 + 1079;
  ScrollSchritt = 1;
  ListeScrollen();
  ZeileVon = zeile;
  ZeileBis = ZeilenAnzahl - 1;
  TabellenzeilenAufruecken();
  ZeileErste = ZeilenAnzahl;
  ZeileLetzte = ZeilenAnzahl;
  TabellenzeilenLeeren();
  if (voll) {
    // The line behind the last listed one moves into the freed last row.
    BlaetterRichtung = 0;
    BlaetterStartzeile = ZeilenAnzahl - 1;
    BlaetterWeiter = 0;
    BlaetterPruefung = 0;
    BlaetterUmlauf = 0;
    BlaetterStill = 1;
    SchiebeStart = ZeilenAnzahl;
    SchiebeEnde = ZeilenAnzahl;
    PositionenBlaettern();
    if (Antwort < 0) return sEnde;
    if (!BlaetterEnde) {
      TabZeileAendern = ZeilenAnzahl;
      TeilPruefungWiederholen();
      if (Antwort < 0) return sEnde;
    }
  }
  long aktuell = zeile;
  while (aktuell > 1 && ZeilenTabelle(aktuell, 2) == 0) --aktuell;
  if (ZeilenTabelle(aktuell, 2) == 0) {
    // No line left in the list: the list starts again.
    PositionVorhanden = FALSCH;
    BelegVorhanden = WAHR;
    return sListeNeu;
  }
  AktZeile = aktuell;
  LadeModus = 4;
  return TabellenzeileLaden();
}

long SCSLSDOC::PositionErledigenAktion() {
  frame::LocalBlock blk;
  const long p = rtype::POSITION, d = rtype::DISPOSATZ;
  if (!PositionVorhanden || MaskenSpalte == 7) return AusgangBeep();
  if (DDFeldDefiniert(p, 216) && FieldNumberIfDefined(PosGelesen, p, 216) > 0) {
    ParameterSetzen(Interaktion.sPar1, TrimBlanks(FieldTextIfDefined(PosGelesen, p, 216)));
    Interaktion.sMeldung = "M435068";
    MeldungZeigen();
    return AusgangFortfahren();
  }
  if (ZeilenArt == 4 || ZeilenArt == 5) {
    if (ReservierungVorhanden(1, DispoAlt, 0) == 1) {
      Interaktion.sMeldung = "F435087";
      MeldungZeigen();
      return AusgangFortfahren();
    }
    if (MID(FieldTextIfDefined(DispoAlt, d, 82), 1, 1) == "1") {
      Interaktion.sMeldung = "F435129";
      MeldungZeigen();
      return AusgangFortfahren();
    }
  }
  if (ZeilenArt < 6 && (MaskenSpalte == 4 || MaskenSpalte > 5)) {
    const SCString f57 = FieldTextIfDefined(PosGelesen, p, 57);
    const bool ohne = (MaskenSpalte == 4 && MID(Belegart, 2, 1) == BelegKennung28) ||
                      (ZeilenArt == 4 && f57 < SCString("1")) || (ZeilenArt == 5 && f57 == "1");
    if (!ohne && FieldNumberIfDefined(DispoAlt, d, 25) > FieldNumberIfDefined(DispoAlt, d, 27)) {
      Interaktion.sMeldung = "Q435009";
      MeldungZeigen();
    }
  }
  Interaktion.sMeldung = "Q435003";
  FrageZeigen();
  if (Antwort != 1) {
    Antwort = 0;
    return AusgangFortfahren();
  }
  Antwort = 0;
  // The line as stored is completed with its dispo record in one unit of
  // work; changes typed into the line before are not taken over.
  PosPuffer = PosGelesen;
  PositionManuellErledigen(2);
  if (Antwort == -1) return sEnde;
  if (Antwort < 0) {
    Antwort = 0;
    return AusgangFortfahren();
  }
  Feld23Gesperrt = Feld25Gesperrt = Feld122Offen = WAHR;
  AenderungErlaubt = 1;
  PositionAenderbar(2);
  Antwort = 0;
  if (ListenPositionen < ANZPOSOHNEAKT) KopfAbgleichen();
  AktZeile = TabellenZeile;
  LadeModus = 2;
  return TabellenzeileLaden();
}

// Events 657 to 663: a new line of kind K, S, G, Z, T, A or F. On a new
// line the kind letter goes into field 1 and the line-kind step runs; on a
// stored line a new line of that kind is inserted after it.
long SCSLSDOC::ZeilenartEreignis(long ereignis) {
  frame::LocalBlock blk;
  const long p = rtype::POSITION;
  static const char* const kBuchstaben = "KSGZTAF";
  const long art = ereignis - 657 + 4;
  if (!PositionVorhanden) {
    const SCString vorher = FieldTextIfDefined(PosSatz, p, 1);
    PutFieldIfDefined(PosSatz, p, 1, SCString(1, kBuchstaben[ereignis - 657]));
    const long ausgang = ZeilenartFeld();
    if (FortsetzungsArt == 33 || FortsetzungsArt == 37) PutFieldIfDefined(PosSatz, p, 1, vorher);
    return ausgang;
  }
  const SCString art1 = MID(Belegart, 1, 1);
  const bool abruf = art1 == AbrufKennung && AbrufKennung != " ";
  auto ablehnen = [&](const char* meldung) {
    Interaktion.sMeldung = meldung;
    MeldungZeigen();
    return AusgangFortfahren();
  };
  if ((art == 6 && !abruf) || (art == 5 && abruf) || (art == 7 && abruf && !ZZBEIABRUF) ||
      (art == 9 && (art1 == GutschriftKennung || MID(Belegart, 2, 1) == BelegKennung28)))
    return ablehnen("F435012");
  if (art >= 4 && art <= 6 && art1 == BelegKennung21 && MID(FieldTextIfDefined(KopfSatz, KopfSatzart, 3), 1, 2) > SCString("20"))
    return ablehnen("F435020");
  const long schritt = NeueZeileEinfuegen();
  if (schritt == sNeueZeile) {
    ZeilenArt = art;
    MaskenArt = art;
  }
  return schritt;
}
