// The shipping-list run versandlisteErstellen: on page 2 the fill of the
// list control, on page 1 the print run with its set-up, the work file of the
// taken-over rows, the three print passes, the position with its
// shipping-place and movement lines, the write-back to the order position,
// the new delivery date and the print channels.
#include <unordered_map>
#include <unordered_set>

#include "runlib/ini.h"
#include "runlib/mil.h"
#include "shplst.h"

using namespace frame::fields;

namespace {

const char* kListe = "SHPLST_2_SCRTL";

// Ends the run from inside a step: 1 at once (failure), 3 normally through
// laufBeenden. A print channel that fails ends the run through laufBeenden
// too, so that every channel is closed.
struct LaufEnde {
  long ergebnis;
};
constexpr long kDruckfehler = 3;
[[noreturn]] void beenden(long ergebnis) { throw LaufEnde{ergebnis}; }

// Identity of a row (column 3): order, position, sub-position.
SCString zeilenSchluessel(const SCString& dispo) {
  return MidPadded(dispo, DDp(23, 11), 7) + MidPadded(dispo, DDp(23, 12), 5) + MidPadded(dispo, DDp(23, 40), 4);
}

}  // namespace

long SCSHPLST::PVKanal() const {
  SCGlbVarLONG kanal;
  kanal.Use("PV_Kanal", static_cast<long>(appl));
  return kanal.Get();
}

void SCSHPLST::uhrzeitEintragen() { OverwriteAt(Kopfpuffer, 204, TIME().Left(5)); }

// ---------------------------------------------------------------- run set-up and course

long SCSHPLST::versandlisteErstellen() {
  const long a = static_cast<long>(appl);
  Titeltext = SPACE(96);
  LetzterAuftrag = SPACE(DDl(23, 11));
  SCString wert;
  IniQueryValue("SHPLST", "NeueSeiteBeiSortAuftrag", wert);
  NeueSeiteProAuftrag = UCASE(TrimBlanks(wert)) == "Y" ? 1 : 0;
  BildschirmArg = 1;
  if (GV_mostpp.Get() == 2) {
    listeFuellen();
    if (ZeilenZugefuegt == 0) meldung("F000047");
    return 0;
  }
  if (pruefeVersandLager() == 0) return 3;
  Teil = BlankRecord(6);
  Kopf = BlankRecord(38);
  Kunde = BlankRecord(41);
  Satz42 = BlankRecord(42);
  Listenmodus = static_cast<long>(VAL(M(1, 1)));
  if (Listenmodus < 1 || Listenmodus > 7) Listenmodus = 1;
  const long zeilen = Zeilenzahl > 0 ? Zeilenzahl : 0;
  if (Listenmodus == 6 && zeilen == 0) {
    meldung("F451007");
    return 3;
  }
  TerminLauf = 0;
  if (Termneu && (VAL(M(1601, 5)) != 0 || VAL(M(1606, 8)) != 0)) {
    if (zeilen == 0) {
      frage("F451009", 1, 2);
      return 3;
    }
    TerminLauf = 1;
  }
  Layoutzeile = FitLeft("H:" + Programmcode + "," + SCString(std::to_string(99 + Listenmodus)) + "#xx", 50);
  if (M(262, 1) == "1" && (M(520, 1) == "3" || M(520, 1) == "4" || M(520, 1) == "6")) {
    SetM(262, 1, "2");
    meldung("F451008");
    return 3;
  }
  const long lw = DDl(23, 8);
  LagerbereichOffen = IsBlank(M(510, lw)) && M(515, lw) == Hoch(lw) ? 1 : 0;
  Druckbedingung = static_cast<long>(VAL(M(520, 1)));
  if (Druckbedingung < 0 || Druckbedingung > 6) {
    Druckbedingung = 0;
    SetM(520, 1, "0");
  }
  LetztesTeilSumme = "";
  LetzteGrenzeSumme = -1;
  LetztesTeilBestand = "";
  Restbestand = 0;
  BisDatum = VAL(M(188, 8));
  VonDatum = VAL(M(196, DDl(23, 31)));
  Mengenbedingung = static_cast<long>(VAL(M(2, 1)));
  const long pl = DDl(24, 4);
  SCString muster = M(515, pl);
  for (long i = 0; i < muster.GetLength(); ++i)
    if (static_cast<unsigned char>(muster[i]) == 254) muster.SetAt(i, '*');
  SetM(570, pl, muster);
  GV_mostfeld = 0L;
  GV_mostpp = 3L;
  VLPEntnahmen.clear();
  VLPEntnahmeIndex.clear();
  VLPGruppenEntnahmen.clear();
  VLPGesicherteEntnahmen.clear();
  VLPGesichertIndex.clear();
  VLPPositionsergebnis.clear();
  EntnahmenVoll = GruppenVoll = GesichertVoll = ErgebnisVoll = 0;
  JobPositionen = JobZeilen = 0;
  kopfAufbauen();
  titelText();
  try {
    druckLauf();
  } catch (const LaufEnde& e) {
    if (e.ergebnis == 1) {
      (void)a;
      return 1;
    }
  }
  return laufBeenden();
}

// ---------------------------------------------------------------- list fill (page 2)

void SCSHPLST::listeFuellen() {
  const long a = static_cast<long>(appl);
  ZeilenZugefuegt = 0;
  long modus = static_cast<long>(VAL(M(1000, 1)));
  if (modus > 7 || modus < 0) modus = 1;
  Listenmodus = modus;
  // The rows already listed, by their identity: a position is never listed twice.
  std::unordered_set<std::string> gelistet;
  for (long i = 0, n = GuiScrollQueryItemCount(a, kListe); i < n; ++i) {
    SCString t;
    GuiScrollQueryItem(a, kListe, t, i, 2);
    gelistet.insert(PadAtLeast(t, 16).Left(16).str());
  }
  auto anhaengen = [&]() {
    std::string k = zeilenSchluessel(Dispo).str();
    if (!gelistet.insert(k).second) return;
    zeileAnhaengen();
  };
  auto abbruch = [&]() {
    AbbruchAnfrage.lAbbruch = 0;
    SvcCancelBox(AbbruchAnfrage);
    return AbbruchAnfrage.lAbbruch != 0;
  };
  if (modus < 4) {
    KopfPfad = modus;
    Kopf = BlankRecord(38);
    PutField(Kopf, 38, 1, M(1001, DDl(38, 1)));
    PutField(Kopf, 38, 13, M(1245, maskenBreite(1245)));
    PutField(Kopf, 38, 14, M(1045, maskenBreite(1045)));
    ULONG st = DbsSelect(a, 38, 0, KopfPfad == 3 ? 7 : KopfPfad, Kopf);
    if (st == 32) return;
    if (st != dbs::kOk && st != 10) {
      systemFehler(static_cast<long>(st));
      return;
    }
    for (;;) {
      kopfFilterListe();
      if (FilterKopf == 2) return;
      if (FilterKopf == 0) {
        leseKunde();
        if (KundenErgebnis != 0) return;
        kundenFilterListe();
        if (FilterKunde == 0) {
          DispoPfad = 4;
          ersteDispoLesen();
          if (DispoErgebnis != 0) return;
          for (;;) {
            dispoFilterListe();
            if (FilterDispo == 2) break;
            if (FilterDispo == 0) {
              teilLesen();
              if (TeilErgebnis != 0) return;
              teileFilter();
              if (FilterTeil == 0) anhaengen();
            }
            if (abbruch()) return;
            DispoPfad = 4;
            naechsteDispoLesen();
            if (DispoErgebnis == 1) return;
            if (DispoErgebnis == 2) break;
          }
        }
      }
      if (abbruch()) return;
      leseKopf(2);
      if (KopfErgebnis != 0) return;
    }
  }
  DispoPfad = modus == 4 ? 3 : modus == 5 ? 2 : modus == 6 ? 8 : 11;
  Dispo = BlankRecord(23);
  if (modus != 6) PutField(Dispo, 23, 9, Art[1]);
  PutField(Dispo, 23, 7, M(1119, maskenBreite(1119)));
  PutField(Dispo, 23, 8, M(1239, maskenBreite(1239)));
  PutField(Dispo, 23, 17, M(1245, maskenBreite(1245)));
  PutField(Dispo, 23, 31, M(1085, 8));
  ULONG st = DbsSelect(a, 23, 0, dispoIndex(DispoPfad), Dispo, DispoIsn);
  if (st == 32) return;
  if (st != dbs::kOk && st != 10) {
    systemFehler(static_cast<long>(st));
    return;
  }
  for (;;) {
    const ULONG isn = DispoIsn;
    dispoFilterListe();
    if (FilterDispo == 2) return;
    if (FilterDispo == 0) {
      leseKopf(1);
      if (KopfErgebnis != 0) return;
      kopfFilterListe();
      if (FilterKopf == 2) return;
      if (FilterKopf == 0) {
        teilLesen();
        if (TeilErgebnis != 0) return;
        teileFilter();
        if (FilterTeil == 0) {
          leseKunde();
          if (KundenErgebnis != 0) return;
          kundenFilterListe();
          DispoIsn = isn;
          if (FilterKunde == 0) anhaengen();
        }
      }
    }
    if (abbruch()) return;
    DispoIsn = isn;
    naechsteDispoLesen();
    if (DispoErgebnis != 0) return;
  }
}

void SCSHPLST::zeileAnhaengen() {
  const long a = static_cast<long>(appl);
  ++ZeilenZugefuegt;
  SCString datum = MidPadded(FieldText(Dispo, 23, 31), 1, 8);
  SCString trenner(DatumTrenner);
  SCString zeile = FieldText(Dispo, 23, 7) + "|" + datum.Left(4) + trenner + datum.Mid(4, 2) + trenner +
                   datum.Mid(6, 2) + "|" + zeilenSchluessel(Dispo) + "|" + FieldText(Dispo, 23, 17) + "|" +
                   FieldText(Dispo, 23, 8) + "|" + FieldText(Dispo, 23, 24) + "|" + FieldText(Dispo, 23, 33) + "|" +
                   FieldText(Dispo, 23, 23) + "|" + FieldText(Dispo, 23, 2) + "|" + FieldText(Kopf, 38, 75) + "|" +
                   FieldText(Kopf, 38, 14) + "|" + STR(static_cast<double>(DispoIsn));
  GuiScrollAddItem(a, kListe, zeile, -1);
  Zeilenzahl = GuiScrollQueryItemCount(a, kListe);
}

// The work file: one record-23 image per taken-over row, in record type 64
// under a temporary index whose key follows the list mode. The rows are
// turned into records in one pass; the disposition's record number of each
// work record is kept beside it (ArbeitsIsn).

long SCSHPLST::arbeitsdateiAufbauen() {
  const long a = static_cast<long>(appl);
  long schluessel[6] = {0, 0, 0, 0, 0, 0};
  long dritter = 0;
  switch (Listenmodus) {
    case 1: schluessel[0] = 11; schluessel[1] = 12; schluessel[2] = 40; break;
    case 2: schluessel[0] = 17; schluessel[1] = 11; schluessel[2] = 12; schluessel[3] = 40; break;
    case 3: schluessel[0] = 68; schluessel[1] = 11; schluessel[2] = 12; schluessel[3] = 40; break;
    case 4: schluessel[0] = 7; schluessel[1] = 8; schluessel[2] = 31; dritter = 1; break;
    case 5: schluessel[0] = 31; schluessel[1] = 7; dritter = 1; break;
    case 6: schluessel[0] = 7; schluessel[1] = 31; dritter = 1; break;
    default: schluessel[0] = 1; schluessel[1] = 17; schluessel[2] = 31; schluessel[3] = 11; dritter = 1; break;
  }
  ArbeitsIsn.clear();
  if (DbsCreateTmpIndex(a, 23, dritter, 0, schluessel) != dbs::kOk) {
    meldung("F000032");
    return 1;
  }
  const long n = std::min<long>(Zeilenzahl, static_cast<long>(Zeilenliste.size()));
  for (long i = 0; i < n; ++i) {
    SCString bild = BlankRecord(23);
    const std::string& z = Zeilenliste[static_cast<size_t>(i)].str();
    std::vector<std::string> spalten;
    size_t start = 0;
    for (int s = 0; s < 11; ++s) {
      size_t p = z.find('|', start);
      if (p == std::string::npos) break;
      spalten.push_back(z.substr(start, p - start));
      start = p + 1;
    }
    if (spalten.size() < 11 || start >= z.size()) continue;
    const std::string rest = z.substr(start);
    PutField(bild, 23, 7, SCString(spalten[0]));
    SCString d = PadAtLeast(SCString(spalten[1]), 10);
    PutField(bild, 23, 31, d.Mid(0, 4) + d.Mid(5, 2) + d.Mid(8, 2));
    SCString k = PadAtLeast(SCString(spalten[2]), 16);
    PutField(bild, 23, 11, k.Mid(0, DDl(23, 11)));
    PutField(bild, 23, 12, k.Mid(7, DDl(23, 12)));
    PutField(bild, 23, 40, k.Mid(12, DDl(23, 40)));
    PutField(bild, 23, 17, SCString(spalten[3]));
    PutField(bild, 23, 8, SCString(spalten[4]));
    PutField(bild, 23, 68, SCString(spalten[10]));
    AbbruchAnfrage.lAbbruch = 0;
    SvcCancelBox(AbbruchAnfrage);
    if (AbbruchAnfrage.lAbbruch && frage("Q000015", 1, 2) != 2) return 1;
    ULONG isn = 0;
    if (DbsInsert(a, 64, bild, isn) != dbs::kOk) {
      meldung("F000033");
      return 1;
    }
    ArbeitsIsn[isn] = static_cast<ULONG>(VAL(SCString(rest)));
  }
  return 0;
}

// ---------------------------------------------------------------- print passes

long SCSHPLST::druckbedingungErfuellt() const {
  switch (Druckbedingung) {
    case 1: return Bestand > 0;
    case 2: return Zeilenmenge <= Bestand;
    case 3: return Verfuegbar > 0;
    case 4: return Verfuegbar >= 0;
    case 5: return (Listenmodus == 4 || Listenmodus == 6) ? Restbestand < 0 : Zeilenmenge > Bestand;
    case 6: return Verfuegbar < 0;
    default: return 1;
  }
}

long SCSHPLST::druckLauf() {
  const long a = static_cast<long>(appl);
  const long zeilen = Zeilenzahl > 0 ? Zeilenzahl : 0;
  auto effektiv = [&]() {
    double heute = VAL(GV_termin.Get());
    EffektivDatum = DatumNr < heute ? heute : DatumNr;
  };
  auto woche = [&]() {
    SCString f32 = FieldText(Dispo, 23, 32);
    if (f32 == "000000") SetM(205, 4, "0000");
    else if (f32 == "999999") SetM(205, 4, "9999");
    else wocheErmitteln();
  };
  // pass: 1 order headers, 2 dispositions, 3 work file. Returns false when
  // the disposition is passed over.
  auto schritte = [&](long pass) -> bool {
    if (pass != 3) {
      teilLesen();
      if (TeilErgebnis == 1) beenden(1);
      if (TeilErgebnis == 2) return false;
      if (pass == 1 && M(4, 1) == "2") {
        char k = FieldChar1IfDefined(Teil, 6, 1);
        if (k != ' ' && k != 'E' && k != 'P') return false;
      }
      leseAuftragsposition();
      if (PositionErgebnis == 1) beenden(1);
      if (PositionErgebnis == 2) return false;
    }
    bestandErmitteln();
    if (LagerplatzStatus == 1) beenden(pass == 3 ? 3 : 1);
    if (pass != 1) restbestandRechnen();
    bedarfSummieren();
    if (!SummeOk) beenden(3);
    Dispo = DispoSicherung;
    if (!druckbedingungErfuellt()) return false;
    if (pass == 1) {
      codeTextHolen(5);
      ersterLagerplatz();
      woche();
      codeTextHolen(4);
    } else {
      woche();
      for (long k = 1; k <= 5; ++k) codeTextHolen(k);
      ersterLagerplatz();
    }
    if (pass == 3) {
      terminNeuBerechnen();
    } else {
      SetM(1615, 8, SPACE(8));
      SetM(1623, 1, "0");
    }
    if (pass != 2 && Listenmodus == 1 && NeueSeiteProAuftrag && JobPositionen > 0 && !IsBlank(LetzterAuftrag) &&
        LetzterAuftrag != FieldText(Dispo, 23, 11)) {
      kanaeleSchliessen();
      kanaeleOeffnen();
      JobPositionen = JobZeilen = 0;
    }
    positionDrucken();
    if (pass != 2) {
      BildschirmArg = 0;
      LetzterAuftrag = FieldText(Dispo, 23, 11);
    }
    positionZurueckschreiben();
    if (RueckFehler) beenden(3);
    return true;
  };

  if (zeilen > 0) {
    if (arbeitsdateiAufbauen() != 0) beenden(-3);
    Kopf = BlankRecord(38);
    Kunde = BlankRecord(41);
    Satz42 = BlankRecord(42);
    Teil = BlankRecord(6);
    Dispo = BlankRecord(23);
    SCString arbeit = BlankRecord(23);
    ULONG wisn = 0;
    ULONG st = DbsSelect(a, 64, 0, 1, arbeit, wisn);
    if (st == 32) return 0;
    if (st != dbs::kOk && st != 10) {
      systemFehler(static_cast<long>(st));
      return 0;
    }
    DispoPfad = 4;
    for (;;) {
      auto it = ArbeitsIsn.find(wisn);
      ULONG disn = it == ArbeitsIsn.end() ? 0 : it->second;
      bool gelesen = disn != 0 && DbsSelectISN(a, 23, 0, 1, Dispo, disn) == dbs::kOk;
      if (gelesen) {
        DispoIsn = disn;
        DatumNr = static_cast<long>(FieldNumber(Dispo, 23, 31));
        double f24 = FieldNumber(Dispo, 23, 24);
        bool mengeOk = Mengenbedingung == 1 || (Mengenbedingung == 2 ? f24 == 0 : f24 > 0);
        if (mengeOk) {
          char art = FieldChar1IfDefined(Dispo, 23, 9);
          double faktor = FieldNumber(Dispo, 23, 34);
          if (faktor == 0) faktor = 1;
          double menge = (M(521, 1) == "2" && (art == CharAt(Art[1], 1) || art == CharAt(Art[5], 1)))
                             ? FieldNumber(Dispo, 23, 23)
                             : f24;
          Zeilenmenge = menge * faktor;
          DispoSicherung = Dispo;
          effektiv();
          leseKopfZurDispo();
          if (KopfErgebnis != 0) return 0;
          leseKunde();
          if (KundenErgebnis != 0) return 0;
          satz42Lesen();
          teilLesen();
          if (TeilErgebnis != 0) return 0;
          leseAuftragsposition();
          if (PositionErgebnis != 0) return 0;
          schritte(3);
        }
      }
      if (abbruchPruefen()) beenden(3);
      st = DbsFetchNext(a, 64, 0, 1, arbeit, wisn);
      if (st == dbs::kEndOfIndex) return 0;
      if (st != dbs::kOk && st != 18) {
        systemFehler(static_cast<long>(st));
        return 0;
      }
    }
  }

  if (Listenmodus <= 3) {
    leseKopf(1);
    if (KopfErgebnis != 0) return 0;
    for (;;) {
      kopfFilterDruck();
      if (FilterKopf == 2) return 0;
      if (FilterKopf == 0) {
        codeTextHolen(1);
        codeTextHolen(2);
        codeTextHolen(3);
        leseKunde();
        if (KundenErgebnis == 1) beenden(1);
        if (KundenErgebnis == 0) {
          kundenFilterDruck();
          if (FilterKunde == 0) {
            satz42Lesen();
            DispoPfad = 4;
            ersteDispoLesen();
            if (DispoErgebnis == 1) beenden(1);
            if (DispoErgebnis == 2) return 0;
            if (FieldText(Dispo, 23, 11) == FieldText(Kopf, 38, 1) && FieldText(Dispo, 23, 9) == FitLeft(Art[1], 1)) {
              for (;;) {
                long f = dispoFilterDruck();
                if (f == 2) break;
                if (f == 0) {
                  DispoSicherung = Dispo;
                  effektiv();
                  schritte(1);
                }
                if (abbruchPruefen()) beenden(3);
                DispoPfad = 4;
                naechsteDispoLesen();
                if (DispoErgebnis == 1) beenden(1);
                if (DispoErgebnis == 2) break;
              }
            }
          }
        }
      }
      if (abbruchPruefen()) beenden(3);
      leseKopf(2);
      if (KopfErgebnis != 0) return 0;
    }
  }

  DispoPfad = Listenmodus == 4 ? 3 : Listenmodus == 5 ? 2 : Listenmodus == 6 ? 8 : 11;
  Dispo = BlankRecord(23);
  if (DispoPfad != 8) PutField(Dispo, 23, 9, Art[1]);
  if (DispoPfad == 2) PutField(Dispo, 23, 31, M(196, DDl(23, 31)));
  ULONG st = DbsSelect(a, 23, 0, dispoIndex(DispoPfad), Dispo, DispoIsn);
  if (st == 32) return 0;
  if (st != dbs::kOk && st != 10) {
    systemFehler(static_cast<long>(st));
    beenden(1);
  }
  DatumNr = static_cast<long>(FieldNumber(Dispo, 23, 31));
  for (;;) {
    long f = dispoFilterDruck();
    if (f == 2) return 0;
    if (f == 0) {
      const ULONG isn = DispoIsn;
      DispoSicherung = Dispo;
      effektiv();
      leseKopf(1);
      if (KopfErgebnis != 0) return 0;
      bool nimm = FieldText(Kopf, 38, 1) == FieldText(Dispo, 23, 11);
      if (nimm) {
        kopfFilterDruck();
        nimm = FilterKopf == 0;
      }
      if (nimm) {
        leseKunde();
        if (KundenErgebnis == 1) beenden(1);
        nimm = KundenErgebnis == 0;
      }
      if (nimm) {
        kundenFilterDruck();
        nimm = FilterKunde == 0;
      }
      if (nimm) {
        satz42Lesen();
        schritte(2);
        if (DbsSelectISN(a, 23, 0, dispoIndex(DispoPfad), Dispo, isn) != dbs::kOk) {
          systemFehler(static_cast<long>(dbs::kEndOfIndex));
          beenden(1);
        }
      }
      DispoIsn = isn;
    }
    if (abbruchPruefen()) beenden(3);
    naechsteDispoLesen();
    if (DispoErgebnis == 1) beenden(1);
    if (DispoErgebnis == 2) return 0;
  }
}

// ---------------------------------------------------------------- order position

void SCSHPLST::leseAuftragsposition() {
  PositionErgebnis = 0;
  Position = BlankRecord(47);
  PutField(Position, 47, 10, FieldText(Dispo, 23, 11));
  PutField(Position, 47, 9, FieldText(Dispo, 23, 9));
  PutField(Position, 47, 11, FieldText(Dispo, 23, 12));
  PutField(Position, 47, 12, FieldText(Dispo, 23, 40));
  ULONG st = DbsSelect(static_cast<long>(appl), 47, 0, 1, Position, PositionIsn);
  if (st == dbs::kOk) return;
  if (st == 10 || st == 32) {
    PositionErgebnis = 2;
    Position = BlankRecord(47);
    meldung("F451003", TrimBlanks(FieldText(Dispo, 23, 11)));
    DbsUnlock(static_cast<long>(appl), 47, 0, 0);
    return;
  }
  systemFehler(static_cast<long>(st));
  PositionErgebnis = 1;
}

void SCSHPLST::positionZurueckschreiben() {
  const long a = static_cast<long>(appl);
  RueckFehler = 0;
  SCString satz = BlankRecord(47);
  for (long f : {9L, 10L, 11L, 12L}) PutField(satz, 47, f, FieldText(Dispo, 23, f == 9 ? 9 : f == 10 ? 11 : f == 11 ? 12 : 40));
  ULONG isn = 0;
  ULONG st = DbsSelect(a, 47, 1, 1, satz, isn);
  if (st != dbs::kOk && st != 10 && st != 32) {
    systemFehler(static_cast<long>(st));
    RueckFehler = 1;
    return;
  }
  if (st != dbs::kOk) {
    RueckFehler = 1;
    PositionErgebnis = 2;
    Position = BlankRecord(47);
    meldung("F451003", TrimBlanks(FieldText(Dispo, 23, 11)));
    DbsUnlock(a, 47, 0, 0);
    return;
  }
  Position = satz;
  SCString f4 = FieldText(Position, 47, 4);
  f4.SetAt(2, '1');
  PutField(Position, 47, 4, f4);
  if (Rueckschreiben) {
    PutField(Position, 47, 54, M(1615, 8));
    LetzteGrenzeSumme = -1;
  }
  st = DbsUpdate(a, 47, Position, isn);
  DbsUnlock(a, 47, 0, isn);
  if (st != dbs::kOk && st != 42 && st != 44) {
    systemFehler(static_cast<long>(st));
    RueckFehler = 1;
    return;
  }
  if (!TerminLauf || !Rueckschreiben) return;
  SCString d = BlankRecord(23);
  for (long f : {9L, 11L, 12L, 40L}) PutField(d, 23, f, FieldText(Dispo, 23, f));
  ULONG disn = 0;
  st = DbsSelect(a, 23, 1, 4, d, disn);
  if (st != dbs::kOk && st != 10 && st != 32) {
    systemFehler(static_cast<long>(st));
    RueckFehler = 1;
    return;
  }
  if (st != dbs::kOk) {
    meldung("F000151", LTRIM(FieldText(Position, 47, 10)) + "/" + LTRIM(FieldText(Position, 47, 11)));
    DbsUnlock(a, 23, 0, 0);
    RueckFehler = 1;
    return;
  }
  OverwriteAt(d, DDp(23, 31), M(1615, 8));
  st = DbsUpdate(a, 23, d, disn);
  DbsUnlock(a, 23, 0, disn);
  if (st != dbs::kOk && st != 42 && st != 44) {
    systemFehler(static_cast<long>(st));
    RueckFehler = 1;
    return;
  }
  Dispo = d;
  DbStatus = 0;
}

void SCSHPLST::terminNeuBerechnen() {
  Rueckschreiben = 0;
  SetM(1615, 8, SPACE(8));
  SetM(1623, 1, "0");
  if (!TerminLauf) return;
  const char k = FieldChar1IfDefined(Position, 47, 1);
  const SCString wahl = M(1614, 1);
  if (wahl == "0") {
    if (k != CharAt(Rest, 1) && k != CharAt(Rest, 2)) return;
  } else if (wahl == "1") {
    if (k != CharAt(Rest, 1)) return;
  } else if (wahl == "2") {
    if (k != CharAt(Rest, 2)) return;
  } else {
    return;
  }
  // The offset is the whole five places typed; what a five-place field can
  // hold beyond the date operation's four places of days is refused.
  const double versatz = VAL(M(1601, 5));
  if (versatz != 0) {
    SCString f54 = MidPadded(FieldText(Position, 47, 54), 1, 8);
    if (VAL(f54) == 0 || MidPadded(f54, 3, 6) == "999999") {
      SetM(1623, 1, "3");
      return;
    }
    const long tage = static_cast<long>(versatz < 0 ? -versatz : versatz);
    DatumOperation.sEingabe = SPACE(64);
    DatumOperation.sAusgabe = SPACE(96);
    OverwriteAt(DatumOperation.sEingabe, 7, MidPadded(FieldText(Dispo, 23, 31), 1, 8));
    OverwriteAt(DatumOperation.sEingabe, 44, FitRight(SCString(std::to_string(tage)), 9));
    if (tage > 9999 || datumFunktion(versatz < 0 ? 62 : 61, 1) != 0) {
      SetM(1623, 1, "4");
      return;
    }
    SetM(1615, 8, MidPadded(DatumOperation.sAusgabe, 7, 8));
    if (M(1615, 8).Compare(FitLeft(GV_termin.Get(), 8)) < 0) {
      SetM(1615, 8, GV_termin.Get());
      SetM(1623, 1, "2");
    } else {
      SetM(1623, 1, "1");
    }
    if (M(1600, 1) == "1") Rueckschreiben = 1;
    return;
  }
  if (VAL(M(1606, 8)) == 0) return;
  SetM(1615, 8, M(1606, 8));
  SetM(1623, 1, "1");
  if (M(1600, 1) == "1") Rueckschreiben = 1;
}

// ---------------------------------------------------------------- position with its lines

long SCSHPLST::positionDrucken() {
  const bool drucker = M(4, 1) == "2";
  const long L = DDl(6, 26);
  auto drucke = [&](const char* nummer) {
    SCString gesichert = Layoutzeile;
    Layoutzeile = FitLeft("H:" + Programmcode + "," + nummer + "#xx", 50);
    zeileAusgeben();
    Layoutzeile = gesichert;
    EtwasGedruckt = 1;
  };
  auto setzeZeile = [&](long pos, const SCString& v) { OverwriteAt(VLPZeile, pos, v); };
  if (drucker) {
    VLPUmlagerungGeprueft = 0;
    if (FieldText(Teil, 6, 87) != "1") return 0;
    VLPRestmenge = FieldNumber(Dispo, 23, 23);
    if (VLPRestmenge <= 0) return 0;
    VLPGesamtmenge = VLPRestmenge;
    VLPZeile = SPACE(200);
    if (ermittleVersandLP(1) != 0 || VLPRestmenge <= 0) return 0;
    VLPGesamtmenge = VLPRestmenge;
    VLPZeileSicherung = VLPZeile;
    long aus = 0;
    VLPGruppenlauf = 1;
    long g = pruefePositionsgruppe(aus);
    VLPGruppenlauf = 0;
    if (g != 0) return 0;
    VLPUeberschuss = 0;
    VLPGedeckt = 0;
    setzeZeile(51, " ");
    long k = sucheQuellbestand(1);
    while (k == 0) {
      VLPUmlagerungGeprueft = 1;
      if (umlagernZumVersandLP(1) != 0) return 0;
      if (VLPGedeckt) break;
      k = sucheQuellbestand(2);
    }
    if (VLPRestmenge > 0 && !(IsBlank(FieldText(Position, 47, 127)) && VLPUmlagerungGeprueft)) return 0;
  }
  // The position line; every shipping list starts a print job of its own.
  if (JobPositionen == 0) {
    holeVLPNummer();
    kanaeleSchliessen();
    kanaeleOeffnen();
  }
  char art = FieldChar1IfDefined(Teil, 6, 1);
  SetM(522, 1, (art == ' ' || art == 'E' || art == 'P') ? "1" : "0");
  zaehlerEintragen();
  ermittleVersanddatum();
  zeileAusgeben();
  EtwasGedruckt = 1;
  ++JobPositionen;
  ++JobZeilen;
  zaehlerEintragen();
  if (abbruchPruefen()) beenden(3);

  if (!IsBlank(M(4, 1)) && FieldText(Teil, 6, 87) == "1" && FieldNumber(Dispo, 23, 23) > 0) {
    VLPRestmenge = FieldNumber(Dispo, 23, 23);
    long aus = 0;
    VLPGruppenlauf = 1;
    long g = pruefePositionsgruppe(aus);
    VLPGruppenlauf = 0;
    bool quellen = true;
    if (g != 0) {
      setzeZeile(51, "4");
      if (g == 1 && aus == 1) setzeZeile(77, "1");
      else if (g == 1 && aus == 2) setzeZeile(77, "2");
      else {
        setzeZeile(77, g == 1 ? "3" : g == 2 ? "4" : "5");
        setzeZeile(52, FitLeft(SCString(std::to_string(aus)), 25));
      }
      drucke("113");
      setzeZeile(51, " ");
      if (g == 2) return 0;
      quellen = false;
    }
    if (quellen) {
      VLPZeile = SPACE(200);
      long e = ermittleVersandLP(0);
      if (e != 1) {
        if (e != 0) setzeZeile(1, FitRight("0" + SCString(std::to_string(e)), 2));
        VLPUeberschuss = 0;
        VLPGedeckt = 0;
        if (VLPRestmenge <= 0) {
          setzeZeile(51, "2");
          VLPGedeckt = 1;
        }
        drucke("111");
        if (IsBlank(MidPadded(VLPZeile, 1, 2)) && !VLPGedeckt) {
          setzeZeile(51, " ");
          long k = sucheQuellbestand(1);
          for (;;) {
            if (k != 0) {
              if (VLPRestmenge > 0) {
                setzeZeile(51, "3");
                setzeZeile(35, formatiert(VLPRestmenge, 6, 26));
                drucke("113");
              }
              break;
            }
            drucke("112");
            if (abbruchPruefen()) beenden(3);
            long u = umlagernZumVersandLP(0);
            if (u == 123456) {
              Zeile257 = SPACE(200);
              OverwriteAt(Zeile257, 1, "1");
              OverwriteAt(Zeile257, 2, MidPadded(FieldText(Platzbestand2, 85, 21), 4, 8));
              drucke("114");
              break;
            }
            if (u != 0) {
              Zeile257 = SPACE(200);
              OverwriteAt(Zeile257, 100, FitLeft(GV_STKPST_errortext.Get(), 100));
              drucke("114");
              break;
            }
            if (drucker && VLPGedeckt) break;
            if (VLPGedeckt) setzeZeile(51, "1");
            if (VLPUeberschuss > 0) {
              setzeZeile(35, formatiert(VLPUeberschuss, 6, 26));
              VLPUeberschuss = 0;
              drucke("112");
            }
            k = sucheQuellbestand(2);
          }
        }
      }
    }
  }
  (void)L;
  if (M(3, 1) == "1") bewegungenDrucken();
  return 0;
}

void SCSHPLST::naechsteBewegungLesen(long& modus) {
  const long a = static_cast<long>(appl);
  if (abbruchPruefen()) {
    BewegungsStatus = 8;
    return;
  }
  BewegungsStatus = 0;
  ULONG st;
  if (modus == 0) {
    Dispo2 = BlankRecord(23);
    PutField(Dispo2, 23, 7, FieldText(ErsterLagerplatz, 24, 3).IsEmpty() ? AktTeil : AktTeil);
    st = DbsSelect(a, 23, 0, dispoIndex(8), Dispo2);
  } else {
    st = DbsFetchNext(a, 23, 0, dispoIndex(8), Dispo2);
  }
  if (st == 17 || st == 32) {
    BewegungsStatus = 7;
    return;
  }
  if (st != dbs::kOk && st != 10 && st != 18) {
    systemFehler(static_cast<long>(st));
    BewegungsStatus = 9;
    return;
  }
  if (FieldText(Dispo2, 23, 7) != AktTeil || !IsBlank(FieldText(Dispo2, 23, 1))) {
    BewegungsStatus = 7;
    return;
  }
  const SCString f2 = MidPadded(FieldText(Dispo2, 23, 2), 1, 2);
  const double d = VAL(MidPadded(FieldText(Dispo2, 23, 31), 1, 8));
  const long lw = DDl(23, 8);
  if (f2.Compare("50") > 0 || f2.Compare("10") < 0 || FieldNumber(Dispo2, 23, 23) <= 0 || d <= 0 || d >= 99999999 ||
      FitLeft(FieldText(Dispo2, 23, 8), lw).Compare(M(510, lw)) < 0 ||
      FitLeft(FieldText(Dispo2, 23, 8), lw).Compare(M(515, lw)) > 0)
    BewegungsStatus = 1;
}

long SCSHPLST::bewegungenDrucken() {
  const long L6 = DDl(6, 26);
  const long L22 = DDl(23, 22);
  double saldo = VAL(M(530, L6));
  SetM(941, 1, " ");
  long modus = 0;
  for (;;) {
    naechsteBewegungLesen(modus);
    switch (BewegungsStatus) {
      case 7: return 0;
      case 8: beenden(3);
      case 9: beenden(1);
      case 1: modus = 1; continue;
      default: break;
    }
    modus = 1;
    SetM(810, 130, SPACE(130));
    double faktor = FieldNumber(Dispo2, 23, 34);
    if (faktor == 0) faktor = 1;
    double menge = FieldNumber(Dispo2, 23, 23) * faktor;
    const char art = FieldChar1IfDefined(Dispo2, 23, 9);
    long spalte = 0;
    if (art == CharAt(Art[1], 1)) {
      menge = -menge;
      spalte = 820;
    } else if (art == CharAt(Art[2], 1)) {
      spalte = 840;
    } else if (art == CharAt(Art[3], 1)) {
      spalte = 860;
    } else if (art == CharAt(Art[4], 1)) {
      menge = -menge;
      spalte = 880;
    } else {
      continue;
    }
    saldo += menge;
    if (VAL(MidPadded(FieldText(Dispo2, 23, 3), 6, 1)) != 0) SetM(spalte + 19, 1, "!");
    FormatAnfrage.dWert = menge;
    FormatAnfrage.sFormat = FitLeft(DDf(6, 15, 1).IsEmpty() ? DDf(23, 22) : DDf(6, 15, 1), 5);
    FormatAnfrage.lModus = GV_print.Get();
    SvcFormatValue(FormatAnfrage);
    if (FormatAnfrage.lFehler != 0) OverwriteAt(Kopfpuffer, 260, MidPadded(Textsatz, 28, 20));
    SetM(900, L22, MidPadded(FormatAnfrage.sErgebnis, 23 - L22, L22));
    SetM(spalte, L22, M(900, L22));
    FormatAnfrage.dWert = saldo;
    teilfeldFormatieren();
    SetM(920, L6, MidPadded(FormatAnfrage.sErgebnis, 23 - L6, L6));
    if (FieldNumber(Dispo2, 23, 25) > 0) SetM(810, 1, "T");
    if (MidPadded(FieldText(Dispo2, 23, 31), 1, 8).Compare(FitLeft(GV_termin.Get(), 8)) < 0) SetM(812, 1, "*");
    SCString gesichert = Layoutzeile;
    Layoutzeile = FitLeft("H:" + Programmcode + ",110#xx", 50);
    zeileAusgeben();
    Layoutzeile = gesichert;
    EtwasGedruckt = 1;
    if (abbruchPruefen()) beenden(3);
    SetM(941, 1, "1");
  }
}

// ---------------------------------------------------------------- print channels

void SCSHPLST::kanalstatusAbfragen() {
  const long a = static_cast<long>(appl);
  Kanal1Status = 1;
  if (Druckmodus != 2) {
    long s = 1;
    if (MilQueryChannelStatus(a, 1, s, Kanal1Text) != 0) SvcMilasError(a, 1, Kanal1Text);
    else Kanal1Status = s;
  }
  Kanal2Status = 2;
  long s = 2;
  if (MilQueryChannelStatus(a, 2, s, Kanal2Text) != 0) SvcMilasError(a, 2, Kanal2Text);
  else Kanal2Status = s;
}

long SCSHPLST::kanalstatusPruefen() {
  Druckergebnis = 0;
  kanalstatusAbfragen();
  if (Kanal1Status >= 3) {
    Druckergebnis = 99;
    GV_print = 0L;
    druckstatusZeigen();
    Interaktion.sMeldung = "F000200";
    if (SvcMessageBox(Interaktion, 0) == -1) beenden(1);
  }
  return Druckergebnis;
}

void SCSHPLST::druckstatusZeigen() { SvcShowPrintState(static_cast<long>(appl)); }

long SCSHPLST::zeileAusgeben() {
  const long a = static_cast<long>(appl);
  Druckmodus = PVKanal();
  uhrzeitEintragen();
  if (kanalstatusPruefen() != 0) beenden(kDruckfehler);
  if (Kanal1Status >= 2 && Druckmodus != 2) {
    Druckergebnis = 87;
    kanal1Fehler();
    beenden(kDruckfehler);
  }
  const bool leer = IsBlank(Layoutzeile);
  if (Druckmodus != 2 && !leer) {
    Druckergebnis = MilInterpret(a, 1, TrimBlanksRight(Layoutzeile), Kanal1Text);
    if (Druckergebnis != 0) {
      kanal1Fehler();
      beenden(kDruckfehler);
    }
  }
  if (Kanal2Status >= 2 || leer) return 0;
  Druckergebnis = MilInterpret(a, 2, TrimBlanksRight(Layoutzeile), Kanal2Text);
  if (Druckergebnis != 0) kanal2Fehler();
  return 0;
}

long SCSHPLST::seitenformAusgeben() {
  const long a = static_cast<long>(appl);
  if (kanalstatusPruefen() != 0) beenden(kDruckfehler);
  SCString id = TrimBlanksRight(FormularId);
  if (Druckmodus != 2 && !IsBlank(id)) {
    Druckergebnis = MilInterpret(a, 1, id, Kanal1Text);
    if (Druckergebnis != 0) {
      kanal1Fehler();
      beenden(kDruckfehler);
    }
  }
  if (Kanal2Status > 2 || IsBlank(id)) return 0;
  Druckergebnis = MilInterpret(a, 2, id, Kanal2Text);
  if (Druckergebnis != 0) kanal2Fehler();
  return 0;
}

long SCSHPLST::kanaeleOeffnen() {
  const long a = static_cast<long>(appl);
  Druckmodus = PVKanal();
  Druckergebnis = 0;
  if (kanalstatusPruefen() != 0) beenden(kDruckfehler);
  if (Druckmodus != 2 && Kanal1Status != 2) MilCloseChannel(a, 1, Kanal1Text);
  if (Kanal2Status < 2) MilCloseChannel(a, 2, Kanal2Text);
  kanalstatusAbfragen();
  seitenformAusgeben();
  if (Druckmodus != 2) {
    Druckergebnis = MilOpenChannel(a, 1, Kanal1Text);
    if (Druckergebnis == 0) {
      SvcDestroyCancelBox(a);
      Druckergebnis = MilOpenScreenFrame(a, 1, Kanal1Text, BildschirmArg);
    }
    if (Druckergebnis != 0) {
      kanal1Fehler();
      return 0;
    }
  }
  if (Kanal2Status == 2) {
    Druckergebnis = MilOpenChannel(a, 2, Kanal2Text);
    if (Druckergebnis != 0) kanal2Fehler();
  }
  return 0;
}

long SCSHPLST::kanaeleSchliessen() {
  const long a = static_cast<long>(appl);
  Druckmodus = PVKanal();
  uhrzeitEintragen();
  kanalstatusAbfragen();
  if (Kanal2Status < 2) MilCloseChannel(a, 2, Kanal2Text);
  Druckergebnis = 0;
  if (!(Kanal1Status >= 2 || Druckmodus == 2)) Druckergebnis = MilCloseChannel(a, 1, Kanal1Text);
  return Druckergebnis;
}

void SCSHPLST::kanal1Fehler() {
  const long a = static_cast<long>(appl);
  if (!IsBlank(Kanal1Text) && Druckergebnis != 99) SvcMilasError(a, 1, Kanal1Text);
  else SvcMilasError(a, 1, Druckergebnis);
  if (Druckergebnis == 77) OverwriteAt(Kopfpuffer, 240, MidPadded(Textsatz, 8, 20));
  kanalstatusAbfragen();
  if (Kanal1Status < 2) MilCloseChannel(a, 1, Kanal1Text);
  Druckergebnis = 99;
  GV_print = 0L;
  druckstatusZeigen();
}

void SCSHPLST::kanal2Fehler() {
  const long a = static_cast<long>(appl);
  if (!IsBlank(Kanal2Text) && Druckergebnis != 99) SvcMilasError(a, 2, Kanal2Text);
  else SvcMilasError(a, 2, Druckergebnis);
  if (Druckergebnis == 77) OverwriteAt(Kopfpuffer, 240, MidPadded(Textsatz, 8, 20));
  kanalstatusAbfragen();
  if (Kanal2Status < 2) MilCloseChannel(a, 2, Kanal2Text);
  Druckergebnis = 2;
  if (Druckmodus != 2) {
    long wert = 0;
    if (MilToggleChannel(a, 2, wert, Kanal2Text) != 0) {
      SvcMilasError(a, 2, Kanal2Text);
    } else if (wert != 0) {
      if (MilToggleChannel(a, 2, wert, Kanal2Text) == 0) Druckergebnis = wert;
    }
  }
}

long SCSHPLST::abbruchPruefen() {
  Abgebrochen = 0;
  AbbruchAnfrage.lAbbruch = 0;
  SvcCancelBox(AbbruchAnfrage);
  if (!AbbruchAnfrage.lAbbruch) return 0;
  Druckmodus = PVKanal();
  Abgebrochen = 1;
  GV_print = 0L;
  druckstatusZeigen();
  OverwriteAt(Kopfpuffer, 240, MidPadded(Textsatz, 8, 20));
  kanaeleSchliessen();
  return 1;
}

long SCSHPLST::laufBeenden() {
  kanaeleSchliessen();
  if (!EtwasGedruckt) meldung("F451002", M(194, 2) + "." + M(192, 2) + "." + M(190, 2));
  return 3;
}
