// Storing a position of a sales document: the committed quantities of part
// and stock, the dispo record with its circulation number, the position
// record with the order statistics, all in one unit of work of the record
// store; then the line enters the position table and the header is
// reconciled. Also the release of the record locks a line took.
#include "frame/fields.h"
#include "hookfn/hookfn_api.h"
#include "runlib/ini.h"
#include "slsdoc.h"

using namespace frame::fields;

namespace {
bool Formatieren(EASvcFormatValue& anfrage, long appl, double wert, long rt, long f, long laenge, SCString& text) {
  anfrage.appl = appl;
  anfrage.lModus = 1;
  anfrage.dWert = wert;
  anfrage.sFormat = DDf(rt, f);
  if (SvcFormatValue(anfrage) != 0 || anfrage.lFehler != 0) return false;
  text = FitRight(TrimBlanks(anfrage.sErgebnis), laenge);
  return true;
}
}  // namespace

// ---- Locks ----

void SCSLSDOC::AlleSperrenAufheben() {
  frame::LocalBlock blk;
  const long a = static_cast<long>(appl);
  DbStatus = static_cast<long>(DbsUnlock(a, rtype::TEILESTAMM, 2, 0));
  if (DbStatus == dbs::kOk) DbStatus = static_cast<long>(DbsUnlock(a, rtype::LAGERSATZ, 2, 0));
  if (DbStatus == dbs::kOk) DbStatus = static_cast<long>(DbsUnlock(a, rtype::DISPOSATZ, 0, 0));
  if (DbStatus == dbs::kOk) DbStatus = static_cast<long>(DbsUnlock(a, rtype::TEXTE, 0, 0));
  if (DbStatus == dbs::kOk) DbStatus = static_cast<long>(DbsUnlock(a, rtype::POSITION, 0, 0));
}

void SCSLSDOC::DateiEntsperren(long satzart, long modus) {
  DbStatus = static_cast<long>(DbsUnlock(static_cast<long>(appl), satzart, modus, 0));
}

// ---- Committed quantities ----

void SCSLSDOC::BedarfsmengeFortschreiben() {
  frame::LocalBlock blk;
  const long a = static_cast<long>(appl);
  const long d = rtype::DISPOSATZ, t = rtype::TEILESTAMM, l = rtype::LAGERSATZ;
  BedarfFehler = 0;
  TeilGeaendert = 0;
  LagerGeaendert = 0;
  if (FieldTextIfDefined(DispoAlt, d, 7) != FieldTextIfDefined(DispoSatz, d, 7)) TeilGeaendert = LagerGeaendert = 1;
  if (FieldTextIfDefined(DispoAlt, d, 8) != FieldTextIfDefined(DispoSatz, d, 8)) LagerGeaendert = 1;
  const SCString art1 = MID(Belegart, 1, 1);
  const bool gutschrift = art1 == GutschriftKennung;
  double altMenge = 0;
  double teilDelta = 0, lagerDelta = 0;
  const bool nichtBuchen = MID(FieldTextIfDefined(TeilSatz, t, 1), 1, 1) == "P";
  auto formatiertSchreiben = [&](SCString& satz, long rt, long feld, double wert, bool sammeln) {
    SCString text;
    if (!Formatieren(FormatAnfrage, a, wert, t, 26, DDl(rt, feld), text)) {
      Interaktion.sMeldung = "F000040";
      if (sammeln) MeldungSammelnOderZeigen();
      else MeldungZeigen();
      return;
    }
    PutFieldIfDefined(satz, rt, feld, text);
  };
  if (!nichtBuchen) {
    SCString f46 = FieldTextIfDefined(PosSatz, rtype::POSITION, 46);
    bool ohne = gutschrift || KopfSatzart == rtype::ANGEBOTSKOPF || (f46 < SCString("1") && ZeilenArt == 4) ||
                (f46 == "1" && ZeilenArt == 5) ||
                (art1 == BelegKennung21 && FieldNumberIfDefined(DispoSatz, d, 25) > 0);
    if (!ohne) {
      double neuF = FieldNumberIfDefined(DispoSatz, d, 34);
      if (neuF == 0) neuF = 1;
      double altF = FieldNumberIfDefined(DispoAlt, d, 34);
      if (altF == 0) altF = 1;
      Mengenfaktor = neuF;
      teilDelta = lagerDelta = FieldNumberIfDefined(DispoSatz, d, 23) * neuF;
      altMenge = FieldNumberIfDefined(DispoAlt, d, 23) * altF;
      if (PositionVorhanden) {
        if (!TeilGeaendert) teilDelta -= altMenge;
        if (!LagerGeaendert) lagerDelta -= altMenge;
        if (MID(FieldTextIfDefined(DispoAlt, d, 1), 1, 1) != "E" && MID(FieldTextIfDefined(DispoSatz, d, 1), 1, 1) == "E")
          teilDelta -= FieldNumberIfDefined(DispoSatz, d, 23) * neuF;
      }
      if (teilDelta != 0) {
        SperreWarten = 0;
        if (IsnTeil > 1) {
          OpTeil = 1;
          SCString schluessel = TeilSatz;
          TeilIO();
          if (DbStatus != dbs::kOk) {
            Antwort = 0;
            BedarfFehler = 1;
            return;
          }
        }
        formatiertSchreiben(TeilSatz, t, 34, FieldNumberIfDefined(TeilSatz, t, 34) + teilDelta, true);
      }
      if (lagerDelta != 0) {
        SperreWarten = 0;
        if (IsnLagerBestand > 1) {
          OpLagerBestand = 1;
          LagerBestandIO();
          if (DbStatus != dbs::kOk) {
            BedarfFehler = 1;
            lagerDelta = 0;
            Antwort = 0;
          }
        }
        if (lagerDelta != 0) formatiertSchreiben(LagerSatz, l, 12, FieldNumberIfDefined(LagerSatz, l, 12) + lagerDelta, true);
      }
    }
    // Writing the part and stock records of the line.
    if (TeilGelesen || (PositionVorhanden && !TeilGeaendert)) {
      if (!gutschrift) {
        if (teilDelta != 0) {
          SperreWarten = 0;
          OpTeil = 4;
          TeilIO();
          if (DbStatus != dbs::kOk) {
            Antwort = 0;
            BedarfFehler = 1;
          }
          Teilnummer = FieldTextIfDefined(TeilSatz, t, 3);
        }
        if (lagerDelta != 0 && IsnLagerBestand > 1) {
          SperreWarten = 0;
          OpLagerBestand = 4;
          LagerBestandIO();
          if (DbStatus != dbs::kOk) {
            Antwort = 0;
            BedarfFehler = 1;
          }
        }
      }
    }
  }
  // The old quantity leaves the old part or warehouse of a changed line.
  if (!PositionVorhanden || KopfSatzart == rtype::ANGEBOTSKOPF || gutschrift || ZeilenArt == 6 ||
      MID(FieldTextIfDefined(TeilGeladen, t, 1), 1, 1) == "P" || altMenge == 0)
    return;
  auto abbuchen = [&](long rt, long feld, SCString& satz, long isn) {
    SCString puffer = satz;
    long nr = isn;
    DbStatus = static_cast<long>(DbsSelect(a, rt, 1, 1, puffer, nr));
    if (DbStatus != dbs::kOk) {
      DbFehlerBehandeln();
      BedarfFehler = 1;
      Antwort = 0;
      return false;
    }
    formatiertSchreiben(puffer, rt, feld, FieldNumberIfDefined(puffer, rt, feld) - altMenge, false);
    DbStatus = static_cast<long>(DbsUpdate(a, rt, puffer, static_cast<ULONG>(nr), 0));
    if (DbStatus != dbs::kOk) {
      DbFehlerBehandeln();
      BedarfFehler = 1;
      Antwort = 0;
    }
    return true;
  };
  if (TeilGeaendert) abbuchen(t, 34, TeilGeladen, IsnTeilGeladen);
  if (LagerGeaendert) abbuchen(l, 12, LagerGeladen, IsnLagerGeladen);
}

long SCSLSDOC::PositionBedarfBuchen() {
  frame::LocalBlock blk;
  if (ZeilenArt > 5) return 0;  // only item and structure lines commit stock
  // Generated part numbers (P800ZaehlerZiehen) come with the part-number
  // classification of the FK821 option.
  BedarfsmengeFortschreiben();
  if (BedarfFehler) {
    Antwort = 0;
    Interaktion.sMeldung = "F531046";
    MeldungSammelnOderZeigen();
  }
  return 0;
}

// ---- Dispo record ----

long SCSLSDOC::UmlaufnummerZiehen() {
  frame::LocalBlock blk;
  const long a = static_cast<long>(appl);
  if (UmlaufGezogen) return 1;
  SCString name;
  IniQueryValue("SLSDOC", "UmlaufAuto", name);
  name = TrimBlanks(name);
  if (name.IsEmpty()) return 0;
  SCString satz = SPACE(128);
  OverwriteAt(satz, 1, FitLeft(name, 8));
  long isn = 0;
  DbStatus = static_cast<long>(DbsSelect(a, rtype::PARAMETER, 1, 1, satz, isn));
  if (DbStatus != dbs::kOk || MID(satz, 1, 8) != FitLeft(name, 8)) {
    if (isn > 0) DbsUnlock(a, rtype::PARAMETER, 1, static_cast<ULONG>(isn));
    ParameterSetzen(Interaktion.sPar1, name);
    Interaktion.sMeldung = "F931001";
    MeldungZeigen();
    return 0;
  }
  double aktuell = Number(MID(satz, 9, 10)), hoechste = Number(MID(satz, 19, 10));
  double naechste = aktuell >= hoechste ? Number(MID(satz, 29, 10)) : aktuell + 1;
  FormatAnfrage.appl = a;
  FormatAnfrage.lModus = 1;
  FormatAnfrage.dWert = naechste;
  FormatAnfrage.sFormat = "N5   ";
  SvcFormatValue(FormatAnfrage);
  SCString text = FitRight(TrimBlanks(FormatAnfrage.sErgebnis), 10);
  OverwriteAt(satz, 9, text);
  Umlaufnummer = RIGHT(text, 5);
  Umlaufnummer.Replace(" ", "0");
  DbStatus = static_cast<long>(DbsUpdate(a, rtype::PARAMETER, satz, static_cast<ULONG>(isn), 0));
  if (DbStatus != dbs::kOk && DbStatus != 42 && DbStatus != 44) {
    DbsUnlock(a, rtype::PARAMETER, 1, static_cast<ULONG>(isn));
    SysFehlerAnfrage.appl = a;
    SysFehlerAnfrage.lFehler = DbStatus;
    SvcSysError(SysFehlerAnfrage);
    return 0;
  }
  UmlaufGezogen = WAHR;
  return 1;
}

long SCSLSDOC::DispoSatzSchreiben(long) {
  frame::LocalBlock blk;
  const long d = rtype::DISPOSATZ;
  PosVorher = PosPuffer;
  DispoVorher = DispoAlt;
  // Change switches of the side steps: reset here, set by
  // PosAenderungenErmitteln when the dispo record changed.
  DatumGeaendert = Pos126Geaendert = Pos125Geaendert = MengeGeaendert = 0;
  Feld24Geaendert = Feld26Geaendert = 0;
  MengenVerhaeltnis = 1;
  Feld24Verhaeltnis = -1;
  // Allocation notice, dispo quantity reconciliation and the zero-value
  // warning come with their own steps.
  ReservierungAenderungPruefen();  // changed quantity or unit with open allocations: M435041
  AenderungsZeilenArt = 0;         // the change line takes its kind from the position
  if (ZeilenArt > 6) return 0;  // text, percentage and freight lines have no dispo record
  DispoVorgaenger = DispoAlt;
  if (DispoSatz == DispoAlt) return 0;
  PosAenderungenErmitteln();
  // The customer's condition follows a typed price (COUPD); the position is
  // stored whatever happens to the condition.
  KonditionAusPositionAendern();
  Antwort = 0;
  if (!PositionVorhanden) {
    KonditionGenerieren();
    Antwort = 0;
  }
  LetzteVerkaufsmengeSchreiben();
  if (AENDUNSZEICH) {
    PutFieldIfDefined(KopfSatz, KopfSatzart, 41, FieldTextIfDefined(BenutzerSatz, rtype::BENUTZER, 12));
    PutFieldIfDefined(KopfGesichert, KopfSatzart, 41, FieldTextIfDefined(BenutzerSatz, rtype::BENUTZER, 12));
  }
  if (AENDSB42) {
    PutFieldIfDefined(KopfSatz, KopfSatzart, 42, FieldTextIfDefined(BenutzerSatz, rtype::BENUTZER, 12));
    PutFieldIfDefined(KopfGesichert, KopfSatzart, 42, FieldTextIfDefined(BenutzerSatz, rtype::BENUTZER, 12));
  }
  PositionAenderungSchreiben();
  PutFieldIfDefined(DispoSatz, d, 6, MID(Tagesdatum, 1, 6));
  PutFieldIfDefined(DispoSatz, d, 57, GV_sbkurz.Get());
  DispoPuffer = DispoSatz;
  DispoVorgaenger = DispoPuffer;
  SperreWarten = 1;
  if (PositionVorhanden) {
    OpDispo = 4;
    DispoIO();
    if (Antwort < 0 || DbStatus != dbs::kOk) return -1;
  } else {
    if (KopfSatzart == rtype::AUFTRAGSKOPF && MID(FieldTextIfDefined(KopfSatz, KopfSatzart, 7), 1, 1) != GutschriftKennung &&
        UmlaufnummerZiehen())
      PutFieldIfDefined(DispoPuffer, d, 44, Umlaufnummer);
    OpDispo = 5;
    DispoIO();
    if (Antwort < 0 || DbStatus != dbs::kOk) return -1;
    IsnDispo = LetzteIsn;
  }
  DispoSatz = DispoPuffer;
  DispoAlt = DispoPuffer;
  Teilnummer = FieldTextIfDefined(DispoSatz, d, 7);
  GV_teilnr = Teilnummer;
  return 0;
}

// ---- Position record ----

long SCSLSDOC::PositionSatzSchreiben(long) {
  frame::LocalBlock blk;
  const long p = rtype::POSITION;
  bool neu = !PositionVorhanden;
  if (PosSatz != PosGelesen || neu) {
    if (AENDUNSZEICH) PutFieldIfDefined(KopfSatz, KopfSatzart, 41, FieldTextIfDefined(BenutzerSatz, rtype::BENUTZER, 12));
    if (AENDSB42) PutFieldIfDefined(KopfSatz, KopfSatzart, 42, FieldTextIfDefined(BenutzerSatz, rtype::BENUTZER, 12));
    // A position whose dispo record wrote no change line writes its own.
    if (AenderungsZeilenArt == 0 && ZeilenArt <= 6) PositionAenderungSchreiben();
    PutFieldIfDefined(PosSatz, p, 5, MID(Tagesdatum, 1, 6));
    PosPuffer = PosSatz;
    SperreWarten = 1;
    if (!neu) {
      OpPosition = 4;
      PositionIO();
      if (Antwort < 0 || DbStatus != dbs::kOk) return -1;
    } else {
      OpPosition = 5;
      PositionIO();
      if (Antwort < 0 || DbStatus != dbs::kOk) return -1;
      IsnPosition = LetzteIsn;
    }
    PosGelesen = PosPuffer;
    // A serial number of the line that the serial-number file does not
    // hold yet gets its record, in the same unit of work as the line.
    const SCString nummer = FieldTextIfDefined(PosSatz, p, 19);
    if (SERIENNR >= 1 && SERIENNR <= 3 && !IsBlank(nummer) &&
        MID(FieldTextIfDefined(TeilSatz, rtype::TEILESTAMM, 93), 1, 1) == "1") {
      SCString satz = BlankRecord(rtype::SERIENNR);
      PutFieldIfDefined(satz, rtype::SERIENNR, 1, nummer);
      PutFieldIfDefined(satz, rtype::SERIENNR, 70, FieldTextIfDefined(PosSatz, p, 13));
      const SCString schluessel = satz;
      const ULONG st = DbsSelect(static_cast<long>(appl), rtype::SERIENNR, 0, 1, satz);
      const bool vorhanden = st == dbs::kOk && FieldTextIfDefined(satz, rtype::SERIENNR, 1) == FieldTextIfDefined(schluessel, rtype::SERIENNR, 1) &&
                             FieldTextIfDefined(satz, rtype::SERIENNR, 70) == FieldTextIfDefined(schluessel, rtype::SERIENNR, 70);
      if (!vorhanden && SeriennummernZuordnen(4, nummer) == 0) return -1;
    }
  }
  // A changed item line brings its metal and surcharge lines up to date.
  PositionNebenschritte();
  if (Antwort < 0) return -1;
  // Order statistics (orders only).
  if (KopfSatzart == rtype::AUFTRAGSKOPF) {
    long art = neu ? 1 : 2;
    if (!neu && MID(FieldTextIfDefined(PosVorher, p, 2), 1, 1) != "E" && MID(FieldTextIfDefined(PosPuffer, p, 2), 1, 1) == "E") art = 4;
    AEstatAUF(appl, art, PosPuffer, DispoPuffer, KopfPuffer, PosVorher, DispoVorher, KopfPuffer, KundenSatz, TeilSatz,
              Teil28Satz, Teil27Satz);
  }
  if (PositionVorhanden && ListenPositionen < ANZPOSOHNEAKT) KopfAbgleichen();
  return 0;
}

// ---- Storing and moving on ----

long SCSLSDOC::PositionSpeichern() {
  frame::LocalBlock blk;
  const long a = static_cast<long>(appl);
  // Serial-number mode 3: a new serial number of an item line is checked
  // against the serial-number file and the range counter written back.
  if (SERIENNR == 3 && ZeilenArt == 4 && IsBlank(FieldTextIfDefined(PosGelesen, rtype::POSITION, 19)) &&
      !IsBlank(FieldTextIfDefined(PosSatz, rtype::POSITION, 19)) &&
      FieldTextIfDefined(TeilSatz, rtype::TEILESTAMM, 93) == "1") {
    SeriennummerVorhanden();
    if (SnrGefunden) {
      SnrBereichFreigeben();
      ParameterSetzen(Interaktion.sPar1, TrimBlanks(FieldTextIfDefined(PosSatz, rtype::POSITION, 19)));
      Interaktion.sMeldung = "Q435703";
      FrageZeigen();
      if (Antwort != 1) {
        Antwort = 0;
        return sNeueZeile;
      }
      Antwort = 0;
    } else if (SnrZaehlerZurueckschreiben() != 0) {
      return sNeueZeile;
    }
  }
  // Gross margin of item and structure lines (quietly: the notices belong to
  // the price and quantity fields), then the negative-margin mark of an item
  // line and the header's summary mark.
  if (ZeilenArt == 4 || ZeilenArt == 5) {
    RohTeileingabe = !PositionVorhanden;
    RohLeise = WAHR;
    RohpreisErmitteln();
    RohLeise = FALSCH;
    if (Antwort < 0) Antwort = 0;
  }
  if (ZeilenArt == 4) RohertragKennzeichnen();
  bool speichern = !PositionVorhanden ||
                   (MaskenSpalte != 7 && (PosSatz != PosGelesen || (ZeilenArt <= 6 && DispoSatz != DispoAlt)));
  if (speichern) {
    // An existing position is locked before the unit of work begins, so that
    // the lock question is asked while no unit holds the store.
    if (PositionVorhanden) {
      SCString satz = PosSatz;
      SperreWarten = 1;
      OpPosition = 3;
      PosPuffer = PosGelesen;
      PositionIO();
      PosSatz = satz;
      if (Antwort < 0 || (DbStatus != dbs::kOk && DbStatus != dbs::kNextDelivered)) return sEnde;
    }
    if (PositionEinheitSchreiben() < 0) return sEnde;
    // A changed item line carries its changes into its open S-lines.
    if (PositionVorhanden) SZeilenDispoAnpassen();
  }
  AlleSperrenAufheben();
  if (DbStatus != dbs::kOk) {
    SysFehlerAnfrage.appl = a;
    SysFehlerAnfrage.lFehler = DbStatus;
    SvcSysError(SysFehlerAnfrage);
    return sEnde;
  }
  // The order requirement of an ordered part follows the stored position;
  // a failure there leaves the position stored.
  AuftragsbedarfSchreiben();
  if (Antwort < 0) Antwort = 0;
  if (PositionVorhanden) return sZurTabelle;
  // The new position enters the table; its dependent lines follow it.
  NeueZeileInTabelle();
  Antwort = 0;
  if (NeuePositionFolgezeilen() < 0) return sEnde;
  Antwort = 0;
  if (ListenPositionen < ANZPOSOHNEAKT) KopfAbgleichen();
  if (ZeilenArt != 5 && StandardZeilenArt != 99) {
    ZeilenArt = StandardZeilenArt;
    MaskenArt = StandardZeilenArt;
  }
  PositionVorhanden = FALSCH;
  return sNeueZeile;
}

// Committed quantities, dispo record and position record of the line in the
// buffers, written in one unit of work; -1 after a failure that ends the
// module (the unit is rolled back, the system error shown).
long SCSLSDOC::PositionEinheitSchreiben() {
  frame::LocalBlock blk;
  const long a = static_cast<long>(appl);
  dbs::UnitOfWork einheit(a);
  if (!einheit.begun()) {
    SysFehlerAnfrage.appl = a;
    SysFehlerAnfrage.lFehler = static_cast<long>(einheit.status());
    SvcSysError(SysFehlerAnfrage);
    return -1;
  }
  DbStatus = PositionBedarfBuchen();
  if (DbStatus == -1 || DispoSatzSchreiben(1) == -1 || PositionSatzSchreiben(1) == -1) {
    einheit.Rollback();
    return -1;
  }
  ULONG st = einheit.Commit();
  if (st != dbs::kOk) {
    SysFehlerAnfrage.appl = a;
    SysFehlerAnfrage.lFehler = static_cast<long>(st);
    SvcSysError(SysFehlerAnfrage);
    return -1;
  }
  return 0;
}

// Enters the position just stored as a new row of the position table.
void SCSLSDOC::NeueZeileInTabelle() {
  frame::LocalBlock blk;
  const long p = rtype::POSITION;
  ++ListenPositionen;
  PosPuffer = PosGelesen;
  ZeilenTabelle(TabellenZeile, 2) = IsnPosition;
  ZeilenTabelle(TabellenZeile, 3) = WholeNumber(TrimBlanks(FieldTextIfDefined(PosPuffer, p, 11)));
  ZeilenTabelle(TabellenZeile, 4) = WholeNumber(TrimBlanks(FieldTextIfDefined(PosPuffer, p, 12)));
  ZeilenTabelle(TabellenZeile, 5) = ZeilenArt;
  if (TabellenZeile >= ZeilenAnzahl) {
    ScrollFeld = 1102;
    ScrollWert = 0;
    ScrollSchritt = 1;
    ListeScrollen();
    ZeileVon = 1;
    ZeileBis = ZeilenAnzahl - 1;
    TabellenzeilenAufruecken();
  } else {
    ++TabellenZeile;
    if (ZeilenTabelle(TabellenZeile, 2) != 0) {
      ScrollFeld = ZeilenTabelle(TabellenZeile, 1) * 100 + 2;
      ScrollSchritt = -1;
      ListeScrollen();
      ZeileVon = ZeilenAnzahl;
      ZeileBis = TabellenZeile + 1;
      TabellenzeilenSchieben();
    }
  }
  ZeileErste = TabellenZeile;
  ZeileLetzte = TabellenZeile;
  TabellenzeilenLeeren();
}
