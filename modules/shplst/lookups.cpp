// Record reads, selection filters, the page header and the stock figures of
// the shipping-list run. Every step keeps its record in the program buffer
// and leaves a result code that the run acts on.
#include "runlib/pgi.h"
#include "shplst.h"

using namespace frame::fields;

namespace {

// Text range test: von <= wert <= bis over w characters.
bool imBereich(const SCString& wert, const SCString& von, const SCString& bis, long w) {
  SCString v = FitLeft(wert, w);
  return v.Compare(FitLeft(von, w)) >= 0 && v.Compare(FitLeft(bis, w)) <= 0;
}

}  // namespace

// Dictionary index of a disposition access path of the run: 4 the positions
// of one order (kind, order, position, sub-position), 3 kind and part, 2 kind
// and date, 8 part and date, 11 mark, customer, date and order.
long SCSHPLST::dispoIndex(long pfad) const {
  switch (pfad) {
    case 2: return 9;
    case 8: return 10;
    default: return pfad;
  }
}

bool SCSHPLST::zwischen(const SCString& rec, long rt, long feld, long von, long bis, long len) const {
  long w = len > 0 ? len : maskenBreite(von);
  if (w <= 0) w = DDl(rt, feld);
  return imBereich(FieldText(rec, rt, feld), M(von, w), M(bis, w), w);
}

// ---------------------------------------------------------------- page header

void SCSHPLST::kopfAufbauen() {
  const long a = static_cast<long>(appl);
  OverwriteAt(Kopfpuffer, 1, SPACE(319));
  OverwriteAt(Kopfpuffer, 86, "Woche:");
  OverwriteAt(Kopfpuffer, 101, "Datum:");
  OverwriteAt(Kopfpuffer, 121, "Blatt:");
  OverwriteAt(Kopfpuffer, 184, "Datum:");
  OverwriteAt(Kopfpuffer, 200, "Uhr:");
  OverwriteAt(Kopfpuffer, 210, "Anzahl S\x84tze:");
  SCString text = BlankRecord(46);
  PutField(text, 46, 1, "MIL");
  SCString f10 = FieldText(text, 46, 10);
  f10.SetAt(3, '1');
  PutField(text, 46, 10, f10);
  const long ziele[3][2] = {{1, 80}, {81, 80}, {161, 79}};
  if (DbsSelect(a, 46, 0, 1, text) == dbs::kOk) {
    for (int i = 0; i < 3; ++i) {
      if (i > 0 && (DbsFetchNext(a, 46, 0, 1, text) != dbs::kOk || TrimBlanks(FieldText(text, 46, 1)) != "MIL")) break;
      OverwriteAt(Kopfpuffer, ziele[i][0], MidPadded(FieldText(text, 46, 11), 1, ziele[i][1]));
    }
  }
  OverwriteAt(Kopfpuffer, 1, FitLeft(ProgrammcodeStrich, 7));
  OverwriteAt(Kopfpuffer, 9, FitLeft(GV_vers.Get(), 4));
  SCString titel;
  SvcQueryFrameTitle(titel, a, nullptr, 1);
  OverwriteAt(Kopfpuffer, 18, FitLeft(titel, 68));
  SCString woche = FitLeft(GV_woche.Get(), 4);
  OverwriteAt(Kopfpuffer, 93, MidPadded(woche, 3, 2) + "." + MidPadded(woche, 1, 2));
  SCString d = FitLeft(GV_datum.Get(), 6);
  SCString datum = MidPadded(d, 5, 2) + "." + MidPadded(d, 3, 2) + "." + MidPadded(d, 1, 2);
  OverwriteAt(Kopfpuffer, 108, datum);
  OverwriteAt(Kopfpuffer, 137, FitLeft(TrimBlanksRight(Firma) + "/", 31));
  OverwriteAt(Kopfpuffer, 168, FitLeft(Loginname, 15));
  OverwriteAt(Kopfpuffer, 191, datum);
  OverwriteAt(Kopfpuffer, 204, TIME().Left(5));
}

void SCSHPLST::titelText() {
  Titeltext = SPACE(96);
  OverwriteAt(Titeltext, 1, "N451001");
  if (DbsSelect(static_cast<long>(appl), 2, 0, 1, Titeltext) == dbs::kOk)
    OverwriteAt(Kopfpuffer, 18, MidPadded(Titeltext, 8, 68));
}

// ---------------------------------------------------------------- part and stock

void SCSHPLST::teilLesen() {
  TeilErgebnis = 0;
  SCString nr = FieldText(Dispo, 23, 7);
  if (FieldText(Teil, 6, 3) == nr && !IsBlank(nr)) return;
  Teil = BlankRecord(6);
  PutField(Teil, 6, 3, nr);
  ULONG st = DbsSelect(static_cast<long>(appl), 6, 0, 1, Teil);
  if (st == dbs::kOk) return;
  TeilErgebnis = 2;
  if (st != 10 && st != 32) {
    systemFehler(static_cast<long>(st));
    TeilErgebnis = 1;
  }
  Teil = BlankRecord(6);
  meldung("F000052", TrimBlanks(nr));
}

void SCSHPLST::lagerplaetzeLesen(bool erst) {
  const long a = static_cast<long>(appl);
  ULONG st;
  if (erst) {
    Lagersatz = BlankRecord(24);
    if (FieldChar1IfDefined(Teil, 6, 1) == 'P') return;
    PutField(Lagersatz, 24, 3, AktTeil);
    PutField(Lagersatz, 24, 4, AktLager);
    st = DbsSelect(a, 24, 0, 1, Lagersatz);
    if (st == 10 && GenauerPlatz) {
      LagerplatzStatus = 2;
      meldung("F000137", TrimBlanks(AktTeil) + "/" + TrimBlanks(AktLager));
      Lagersatz = BlankRecord(24);
      return;
    }
    if (st != dbs::kOk && st != 10 && st != 32) {
      systemFehler(static_cast<long>(st));
      LagerplatzStatus = 1;
      return;
    }
  } else {
    st = DbsFetchNext(a, 24, 0, 1, Lagersatz);
    if (st == dbs::kEndOfIndex) {
      LagerplatzStatus = 2;
      return;
    }
    if (st != dbs::kOk && st != 18) {
      systemFehler(static_cast<long>(st));
      LagerplatzStatus = 1;
      return;
    }
  }
  PlatzMenge = FieldNumber(Lagersatz, 24, 8);
  LagerplatzStatus = 0;
}

void SCSHPLST::bestandErmitteln() {
  LagerplatzStatus = 0;
  AktTeil = FieldText(DispoSicherung, 23, 7);
  if (AktTeil == LetztesTeilBestand) return;
  const long L = DDl(6, 26);
  if (LagerbereichOffen) {
    Bestand = FieldNumber(Teil, 6, 30);
    SetM(530, L, FitRight(FieldText(Teil, 6, 30), L));
  } else {
    Bestand = 0;
    const long lw = DDl(24, 4);
    AktLager = M(510, lw);
    GenauerPlatz = 0;
    lagerplaetzeLesen(true);
    while (LagerplatzStatus == 0 && FieldText(Lagersatz, 24, 3) == AktTeil &&
           FieldText(Lagersatz, 24, 4).Compare(M(515, lw)) <= 0 && !IsBlank(FieldText(Lagersatz, 24, 3))) {
      if (IsBlank(FieldText(Lagersatz, 24, 1))) Bestand += PlatzMenge;
      lagerplaetzeLesen(false);
    }
    if (LagerplatzStatus == 1) return;
    FormatAnfrage.dWert = Bestand;
    teilfeldFormatieren();
    SetM(530, L, FitRight(FormatAnfrage.sErgebnis, L));
  }
  LetztesTeilBestand = AktTeil;
}

void SCSHPLST::ersterLagerplatz() {
  AktTeil = FieldText(Dispo, 23, 7);
  AktLager = FitLeft(FieldText(Dispo, 23, 8), DDl(24, 4));
  GenauerPlatz = 1;
  lagerplaetzeLesen(true);
  ErsterLagerplatz = Lagersatz;
}

void SCSHPLST::bedarfSummieren() {
  const long a = static_cast<long>(appl);
  SummeOk = 1;
  SCString teil = FieldText(DispoSicherung, 23, 7);
  const double grenze = EffektivDatum;
  if (!(teil == LetztesTeilSumme && grenze == LetzteGrenzeSumme)) {
    for (double& s : Summe) s = 0;
    Verfuegbar = 0;
    SetM(180, 1, " ");
    SetM(182, 1, " ");
    SetM(184, 1, " ");
    SetM(240, 1, " ");
    if (FieldChar1IfDefined(Teil, 6, 1) != 'P' && M(262, 1) != "1") {
      static const long kCodePos[6] = {0, 72, 76, 78, 80, 74};
      SCString d = BlankRecord(23);
      PutField(d, 23, 7, teil);
      ULONG st = DbsSelect(a, 23, 0, dispoIndex(8), d);
      if (st != 32) {
        if (st != dbs::kOk && st != 10) {
          systemFehler(static_cast<long>(st));
          SummeOk = 0;
          LetztesTeilSumme = "";
          LetzteGrenzeSumme = -1;
          return;
        }
        const long lw = DDl(23, 8);
        while (FieldText(d, 23, 7) == teil) {
          double datum = FieldNumber(d, 23, 31);
          if (IsBlank(FieldText(d, 23, 1)) && (grenze == 0 || datum <= grenze) &&
              imBereich(FieldText(d, 23, 8), M(510, lw), M(515, lw), lw)) {
            double faktor = FieldNumber(d, 23, 34);
            if (faktor == 0) faktor = 1;
            double menge = FieldNumber(d, 23, 23);
            char art = FieldChar1IfDefined(d, 23, 9);
            if (M(262, 1) == "3" && (art == CharAt(Art[1], 1) || art == CharAt(Art[5], 1)))
              menge = FieldNumber(d, 23, 24);
            menge *= faktor;
            for (int k = 1; k <= 5; ++k) {
              if (art != CharAt(Art[k], 1) || menge <= 0) continue;
              if (MidPadded(FieldText(d, 23, 2), 1, 2).Compare(MidPadded(Rest, kCodePos[k], 2)) >= 0) Summe[k] += menge;
              break;
            }
          }
          st = DbsFetchNext(a, 23, 0, dispoIndex(8), d);
          if (st == dbs::kEndOfIndex) break;
          if (st != dbs::kOk && st != 18) {
            systemFehler(static_cast<long>(st));
            SummeOk = 0;
            LetztesTeilSumme = "";
            LetzteGrenzeSumme = -1;
            return;
          }
        }
      }
      Verfuegbar = Bestand - Summe[1] - Summe[5] + Summe[2] - Summe[4] + Summe[3];
    }
  }
  mengenAufbereiten();
  const SCString marke = SCString(CharAt(Abfragetabelle, 2));
  if (FieldChar1IfDefined(Teil, 6, 1) != 'P' && M(262, 1) != "1") SetM(180, 1, Verfuegbar < 0 ? marke : " ");
  SetM(182, 1, FieldText(Position, 47, 26) == "1" ? SCString(" ") : marke);
  SCString f4 = FieldText(Position, 47, 4);
  SetM(240, 1, CharAt(f4, 1) == 'M' ? marke : " ");
  SetM(184, 1, CharAt(f4, 2) == 'M' ? marke : " ");
  SetM(183, 1, CharAt(f4, 4) == 'M' ? marke : " ");
  LetztesTeilSumme = teil;
  LetzteGrenzeSumme = grenze;
}

void SCSHPLST::mengenAufbereiten() {
  const long L = DDl(6, 26);
  const std::pair<double, long> werte[] = {{Verfuegbar, 160}, {Summe[2], 300}, {Summe[3], 316},
                                           {Summe[4], 332},   {Summe[1], 348}, {Summe[5], 284}};
  for (const auto& [wert, pos] : werte) {
    FormatAnfrage.dWert = wert;
    teilfeldFormatieren();
    SetM(pos, L, MidPadded(FormatAnfrage.sErgebnis, 23 - L, L));
  }
}

void SCSHPLST::restbestandRechnen() {
  if (Listenmodus != 4 && Listenmodus != 6) return;
  const long L = DDl(6, 26);
  if (FieldText(DispoSicherung, 23, 7) != LetztesTeilSumme) Restbestand = VAL(M(530, L));
  double faktor = FieldNumber(Dispo, 23, 34);
  if (faktor == 0) faktor = 1;
  double menge = FieldNumber(Dispo, 23, 24);
  char art = FieldChar1IfDefined(Dispo, 23, 9);
  if (M(521, 1) == "2" && (art == CharAt(Art[1], 1) || art == CharAt(Art[5], 1))) menge = FieldNumber(Dispo, 23, 23);
  Restbestand -= menge * faktor;
  FormatAnfrage.dWert = Restbestand;
  teilfeldFormatieren();
  SetM(589, L, FitRight(FormatAnfrage.sErgebnis, L));
  Restbestand = VAL(M(589, L));
}

void SCSHPLST::wocheErmitteln() {
  DatumOperation.sEingabe = SPACE(64);
  DatumOperation.sAusgabe = SPACE(96);
  SetM(205, 4, "    ");
  OverwriteAt(DatumOperation.sEingabe, 7, MidPadded(FieldText(Dispo, 23, 31), 1, 8));
  if (datumFunktion(10, 1) == 0) SetM(205, 4, MidPadded(DatumOperation.sAusgabe, 18, 4));
}

// ---------------------------------------------------------------- header, customer, dispositions

void SCSHPLST::leseKopf(long wie) {
  const long a = static_cast<long>(appl);
  KopfErgebnis = 0;
  auto kopfIndex = [](long pfad) { return pfad == 3 ? 7L : pfad; };
  if (wie == 2) {
    ULONG st = DbsFetchNext(a, 38, 0, kopfIndex(KopfPfad), Kopf);
    if (st != dbs::kOk && st != 18) {
      if (st != dbs::kEndOfIndex) systemFehler(static_cast<long>(st));
      KopfErgebnis = 1;
      NeuerKopf = 1;
      return;
    }
    NeuerKopf = 1;
    return;
  }
  Kopf = BlankRecord(38);
  const long wk = DDl(38, 1);
  switch (Listenmodus) {
    case 1:
      KopfPfad = 1;
      PutField(Kopf, 38, 1, M(61, wk));
      break;
    case 2:
      KopfPfad = 2;
      PutField(Kopf, 38, 1, M(61, wk));
      PutField(Kopf, 38, 13, M(11, maskenBreite(11)));
      break;
    case 3:
      KopfPfad = 3;
      PutField(Kopf, 38, 14, M(80, maskenBreite(80)));
      break;
    default:
      KopfPfad = 1;
      PutField(Kopf, 38, 1, FieldText(Dispo, 23, 11));
      break;
  }
  ULONG st = DbsSelect(a, 38, 0, kopfIndex(KopfPfad), Kopf);
  if (st != dbs::kOk && st != 10) {
    if (st != 32) systemFehler(static_cast<long>(st));
    KopfErgebnis = 1;
    NeuerKopf = 1;
    return;
  }
  NeuerKopf = 0;
}

void SCSHPLST::leseKopfZurDispo() {
  KopfErgebnis = 0;
  SCString nr = FieldText(Dispo, 23, 11);
  if (FieldText(Kopf, 38, 1) == nr) return;
  Kopf = BlankRecord(38);
  PutField(Kopf, 38, 1, nr);
  ULONG st = DbsSelect(static_cast<long>(appl), 38, 0, 1, Kopf);
  if (st == dbs::kOk) return;
  KopfErgebnis = 1;
  if (st != 10 && st != 32) systemFehler(static_cast<long>(st));
  Kopf = BlankRecord(38);
  meldung("F000116", TrimBlanks(nr));
}

void SCSHPLST::leseKunde() {
  KundenErgebnis = 0;
  SCString nr = FieldText(Kopf, 38, 13);
  if (FieldText(Kunde, 41, 3) == FitLeft(nr, DDl(41, 3)) && !IsBlank(nr)) return;
  Kunde = BlankRecord(41);
  PutField(Kunde, 41, 3, nr);
  ULONG st = DbsSelect(static_cast<long>(appl), 41, 0, 1, Kunde);
  if (st == dbs::kOk) return;
  KundenErgebnis = 2;
  if (st != 10 && st != 32) {
    systemFehler(static_cast<long>(st));
    KundenErgebnis = 1;
  }
  Kunde = BlankRecord(41);
  meldung("F451001", TrimBlanks(nr));
}

void SCSHPLST::ersteDispoLesen() {
  Dispo = BlankRecord(23);
  PutField(Dispo, 23, 11, FieldText(Kopf, 38, 1));
  PutField(Dispo, 23, 9, Art[1]);
  DispoErgebnis = 0;
  ULONG st = DbsSelect(static_cast<long>(appl), 23, 0, dispoIndex(DispoPfad), Dispo, DispoIsn);
  if (st == dbs::kOk || st == 10) {
    DatumNr = static_cast<long>(FieldNumber(Dispo, 23, 31));
    return;
  }
  if (st == 32) {
    DispoErgebnis = 2;
    return;
  }
  systemFehler(static_cast<long>(st));
  DispoErgebnis = 1;
}

void SCSHPLST::naechsteDispoLesen() {
  DispoErgebnis = 0;
  ULONG st = DbsFetchNext(static_cast<long>(appl), 23, 0, dispoIndex(DispoPfad), Dispo, DispoIsn);
  if (st == dbs::kEndOfIndex) {
    DispoErgebnis = 2;
    return;
  }
  if (st == dbs::kOk || st == 18) {
    DatumNr = static_cast<long>(FieldNumber(Dispo, 23, 31));
    return;
  }
  systemFehler(static_cast<long>(st));
  DispoErgebnis = 1;
}

void SCSHPLST::codeTextHolen(long art) {
  Schluessel35 = BlankRecord(35);
  SCString tabelle, code;
  long ziel = 0, breite = 0;
  switch (art) {
    case 1: tabelle = "7"; code = SCString(CharAt(FieldText(Kopf, 38, 7), 1)); ziel = 370; breite = 40; break;
    case 2: tabelle = "7"; code = SCString(" ") + SCString(CharAt(FieldText(Kopf, 38, 8), 1)); ziel = 410; breite = 40; break;
    case 3:
      tabelle = "3";
      code = Art[1] + SCString(CharAt(FieldText(Kopf, 38, 2), 1)) + MidPadded(FieldText(Kopf, 38, 3), 1, 2);
      ziel = 450;
      breite = 20;
      break;
    case 4:
      tabelle = "3";
      code = Art[1] + SCString(CharAt(FieldText(Dispo, 23, 1), 1)) + MidPadded(FieldText(Dispo, 23, 2), 1, 2);
      ziel = 470;
      breite = 20;
      break;
    case 5: tabelle = "0"; code = MidPadded(FieldText(Dispo, 23, 8), 1, 3); ziel = 550; breite = 20; break;
    default: return;
  }
  PutField(Schluessel35, 35, 1, tabelle);
  OverwriteFieldStartIfDefined(Schluessel35, 35, 2, code);
  ULONG st = DbsSelect(static_cast<long>(appl), 35, 0, 1, Schluessel35);
  if (st != dbs::kOk) {
    if (st != 10 && st != 32) systemFehler(static_cast<long>(st));
    Schluessel35 = BlankRecord(35);
  }
  SetM(ziel, breite, MidPadded(Schluessel35, DDp(35, 3), breite));
}

void SCSHPLST::zaehlerEintragen() {
  FormatAnfrage.dWert = JobPositionen;
  n5Formatieren();
  SetM(220, 6, MidPadded(FormatAnfrage.sErgebnis, 17, 6));
  FormatAnfrage.dWert = JobZeilen;
  n5Formatieren();
  SetM(230, 6, MidPadded(FormatAnfrage.sErgebnis, 17, 6));
}

// ---------------------------------------------------------------- filters of the list fill (page 2)

void SCSHPLST::kopfFilterListe() {
  FilterKopf = 0;
  switch (Listenmodus) {
    case 1:
      if (!zwischen(Kopf, 38, 1, 1001, 1008)) FilterKopf = 2;
      break;
    case 2:
      if (!zwischen(Kopf, 38, 13, 1245, 1253)) FilterKopf = 2;
      else if (FitLeft(FieldText(Kopf, 38, 13), maskenBreite(1253)) == M(1253, maskenBreite(1253)) &&
               !zwischen(Kopf, 38, 1, 1001, 1008))
        FilterKopf = 2;
      break;
    case 3:
      if (!zwischen(Kopf, 38, 14, 1045, 1065)) FilterKopf = 2;
      break;
    case 4:
    case 5:
    case 6:
    case 7:
      if (FieldText(Kopf, 38, 1) != FieldText(Dispo, 23, 11)) FilterKopf = 2;
      break;
    default: break;
  }
  if (FilterKopf == 2) return;
  char status = FieldChar1IfDefined(Kopf, 38, 2);
  bool ok = zwischen(Kopf, 38, 1, 1001, 1008) && zwischen(Kopf, 38, 13, 1245, 1253) &&
            zwischen(Kopf, 38, 14, 1045, 1065) && zwischen(Kopf, 38, 75, 1015, 1030) &&
            (status == ' ' || (status == 'S' && StatusGesperrtKopf)) &&
            TrimBlanks(FieldText(Kopf, 38, 7)) != TrimBlanks(SCString(CharAt(Rest, 23)));
  if (ok) {
    SCString von = M(1101, 2), bis = M(1103, 2);
    SCString f3 = MidPadded(FieldText(Kopf, 38, 3), 1, 2), f4 = MidPadded(FieldText(Kopf, 38, 4), 1, 2);
    switch (static_cast<long>(VAL(M(1291, 1)))) {
      case 1: ok = imBereich(f4, von, bis, 2); break;
      case 2: ok = VAL(f3) <= VAL(bis) && VAL(f4) >= VAL(von); break;
      case 3: ok = VAL(f3) >= VAL(von) && VAL(f4) <= VAL(bis); break;
      default: ok = imBereich(f3, von, bis, 2); break;
    }
  }
  if (!ok) FilterKopf = 1;
}

void SCSHPLST::kundenFilterListe() { FilterKunde = zwischen(Kunde, 41, 5, 1261, 1276) ? 0 : 1; }

void SCSHPLST::dispoFilterListe() {
  FilterDispo = 0;
  const long k = DispoPfad;
  if (FieldText(Dispo, 23, 9) != FitLeft(Art[1], 1)) {
    FilterDispo = k == 8 ? 1 : 2;
    return;
  }
  switch (k) {
    case 4:
      if (FieldText(Dispo, 23, 11) != FieldText(Kopf, 38, 1)) FilterDispo = 2;
      break;
    case 2: {
      double d = FieldNumber(Dispo, 23, 31);
      if (VAL(M(1085, 8)) > d || VAL(M(1093, 8)) < d) FilterDispo = 2;
      break;
    }
    case 3:
    case 8:
      if (!zwischen(Dispo, 23, 7, 1119, 1144)) FilterDispo = 2;
      break;
    case 11:
      if (!(IsBlank(FieldText(Dispo, 23, 1)) && zwischen(Dispo, 23, 17, 1245, 1253))) FilterDispo = 2;
      break;
  }
  if (FilterDispo == 2) return;
  if (k != 4 && !(zwischen(Dispo, 23, 11, 1001, 1008) && zwischen(Dispo, 23, 17, 1245, 1253))) {
    FilterDispo = 1;
    return;
  }
  double d = FieldNumber(Dispo, 23, 31);
  bool ok = IsBlank(FieldText(Dispo, 23, 1)) && VAL(M(1085, 8)) <= d && d <= VAL(M(1093, 8)) &&
            zwischen(Dispo, 23, 8, 1239, 1242) && VAL(M(1105, 2)) <= FieldNumber(Dispo, 23, 2) &&
            FieldNumber(Dispo, 23, 2) <= VAL(M(1107, 2)) &&
            (FieldNumber(Dispo, 23, 23) > 0 || FieldNumber(Dispo, 23, 24) > 0) && zwischen(Dispo, 23, 7, 1119, 1144);
  if (!ok) FilterDispo = 1;
}

void SCSHPLST::teileFilter() {
  FilterTeil = 1;
  if (!zwischen(Teil, 6, 21, 637, 645)) return;
  if (M(10, 1) == "1" && FieldChar1IfDefined(Teil, 6, 129) == '1') return;
  if (!zwischen(Teil, 6, 7, 1169, 1199) || !zwischen(Teil, 6, 5, 1109, 1114) || !zwischen(Teil, 6, 10, 1229, 1230) ||
      !zwischen(Teil, 6, 11, 1231, 1235))
    return;
  bool f52 = FieldChar1IfDefined(Teil, 6, 52) == '1', f53 = FieldChar1IfDefined(Teil, 6, 53) == '1';
  if (M(5, 1) == "1" && f53 && !f52) return;
  if (M(6, 1) == "1" && f53 && f52) return;
  if (M(7, 1) == "1" && !f53 && !f52) return;
  if (M(8, 1) == "1" && !f53 && f52) return;
  FilterTeil = 0;
}

// ---------------------------------------------------------------- filters of the print run (page 1)

void SCSHPLST::kopfFilterDruck() {
  FilterKopf = 0;
  switch (Listenmodus) {
    case 1:
      if (!zwischen(Kopf, 38, 1, 61, 71)) FilterKopf = 2;
      break;
    case 2:
      if (!zwischen(Kopf, 38, 13, 11, 21)) FilterKopf = 2;
      else if (FitLeft(FieldText(Kopf, 38, 13), maskenBreite(21)) == M(21, maskenBreite(21)) &&
               !zwischen(Kopf, 38, 1, 61, 71))
        FilterKopf = 2;
      break;
    case 3:
      if (!zwischen(Kopf, 38, 14, 80, 100)) FilterKopf = 2;
      break;
    default: break;
  }
  if (FilterKopf == 2) return;
  char status = FieldChar1IfDefined(Kopf, 38, 2);
  bool ok = zwischen(Kopf, 38, 1, 61, 71) && zwischen(Kopf, 38, 13, 11, 21) && zwischen(Kopf, 38, 14, 80, 100) &&
            (status == ' ' || (status == 'S' && StatusGesperrtKopf)) &&
            TrimBlanks(FieldText(Kopf, 38, 7)) != TrimBlanks(SCString(CharAt(Rest, 23)));
  if (ok && DbsDDQueryField(38, 171) == 0) ok = zwischen(Kopf, 38, 171, 605, 607);
  if (ok) {
    SCString von = M(125, 2), bis = M(135, 2);
    SCString f3 = MidPadded(FieldText(Kopf, 38, 3), 1, 2), f4 = MidPadded(FieldText(Kopf, 38, 4), 1, 2);
    switch (static_cast<long>(VAL(M(124, 1)))) {
      case 1: ok = imBereich(f4, von, bis, 2); break;
      case 2: ok = VAL(f3) <= VAL(bis) && VAL(f4) >= VAL(von); break;
      case 3: ok = f3.Compare(von) >= 0 && f4.Compare(bis) <= 0; break;
      default: ok = imBereich(f3, von, bis, 2); break;
    }
  }
  if (ok && !IsBlank(M(120, 1))) ok = CharAt(FieldText(Kopf, 38, 7), 1) == CharAt(M(120, 1), 1);
  if (ok && !IsBlank(M(130, 1))) ok = CharAt(FieldText(Kopf, 38, 8), 1) == CharAt(M(130, 1), 1);
  if (!ok) FilterKopf = 1;
}

void SCSHPLST::kundenFilterDruck() {
  FilterKunde = zwischen(Kunde, 41, 5, 31, 46) && zwischen(Kunde, 41, 85, 494, 496) ? 0 : 1;
}

long SCSHPLST::dispoFilterDruck() {
  const long k = DispoPfad;
  if (FieldText(Dispo, 23, 9) != FitLeft(Art[1], 1)) return k == 8 ? 1 : 2;
  if (k == 4 && FieldNumber(Dispo, 23, 11) != FieldNumber(Kopf, 38, 1)) return 2;
  if (k == 11 && !IsBlank(FieldText(Dispo, 23, 1))) return 2;
  if (k == 2 && DatumNr > BisDatum) return 2;
  if (!zwischen(Dispo, 23, 7, 1119, 1144)) return 1;
  if (!IsBlank(FieldText(Dispo, 23, 1))) return 1;
  if (Listenmodus >= 4 && (!zwischen(Dispo, 23, 11, 61, 71, DDl(38, 1)) || !zwischen(Dispo, 23, 17, 11, 21, DDl(38, 13))))
    return 1;
  if (DatumNr < VonDatum || DatumNr > BisDatum) return 1;
  if (!zwischen(Dispo, 23, 8, 500, 505)) return 1;
  if (FieldNumber(Dispo, 23, 2) > VAL(M(492, 2)) || FieldNumber(Dispo, 23, 2) < VAL(M(490, 2))) return 1;
  if (DbsDDQueryField(23, 75) == 0 && !zwischen(Dispo, 23, 75, 605, 607, maskenBreite(605))) return 1;
  double f23 = FieldNumber(Dispo, 23, 23), f24 = FieldNumber(Dispo, 23, 24);
  if (f23 <= 0 && f24 <= 0) return 1;
  if (Mengenbedingung == 2 ? f24 != 0 : (Mengenbedingung != 1 && f24 <= 0)) return 1;
  teilLesen();
  if (TeilErgebnis != 0) return 1;
  teileFilter();
  if (FilterTeil == 1) return 1;
  char art = FieldChar1IfDefined(Dispo, 23, 9);
  double faktor = FieldNumber(Dispo, 23, 34);
  if (faktor == 0) faktor = 1;
  double menge = (M(521, 1) == "2" && (art == CharAt(Art[1], 1) || art == CharAt(Art[5], 1))) ? f23 : f24;
  Zeilenmenge = menge * faktor;
  return 0;
}

// ---------------------------------------------------------------- order record 42, dispatch date

void SCSHPLST::satz42Lesen() {
  PutField(Satz42, 42, 3, FieldText(Kopf, 38, 13));
  PutFieldByFormatIfDefined(Satz42, 42, 4, TrimBlanks(FieldText(Kopf, 38, 73)));
  ULONG st = DbsSelect(static_cast<long>(appl), 42, 0, 1, Satz42);
  if (st == dbs::kOk) return;
  if (st == 10 || st == 32) Satz42 = BlankRecord(42);
  else systemFehler(static_cast<long>(st));
}

void SCSHPLST::ermittleVersanddatum() {
  Lagersatz3 = BlankRecord(24);
  PutField(Lagersatz3, 24, 3, FieldText(Lagersatz, 24, 3));
  PutField(Lagersatz3, 24, 4, "P");
  if (DbsSelect(static_cast<long>(appl), 24, 0, 1, Lagersatz3) != dbs::kOk) Lagersatz3 = BlankRecord(24);
  SCString datum = MidPadded(FieldText(Dispo, 23, 31), 1, 8);
  SetM(950, 8, datum);
  double n = VAL(datum);
  if (n == 0 || n == 99999999) return;
  long tage = static_cast<long>(FieldNumberIfDefined(Kunde, 41, 190));
  FormatAnfrage.dWert = tage;
  if (DbsDDQueryField(41, 271) == 0 && FieldChar1IfDefined(Kunde, 41, 271) == '1') {
    DatumOperation.sEingabe = SPACE(64);
    DatumOperation.sAusgabe = SPACE(96);
    OverwriteAt(DatumOperation.sEingabe, 7, datum);
    if (datumFunktion(10, 0) != 0) return;
    long nr = static_cast<long>(VAL(MidPadded(DatumOperation.sAusgabe, 1, 6))) - tage - 1;
    FormatAnfrage.dWert = nr;
    n5Formatieren();
    DatumOperation.sEingabe = SPACE(64);
    DatumOperation.sAusgabe = SPACE(96);
    OverwriteAt(DatumOperation.sEingabe, 1, FitRight(FormatAnfrage.sErgebnis, 6));
    if (datumFunktion(3, 0) == 0) SetM(950, 8, MidPadded(DatumOperation.sAusgabe, 7, 8));
    return;
  }
  n5Formatieren();
  DatumOperation.sEingabe = SPACE(64);
  DatumOperation.sAusgabe = SPACE(96);
  OverwriteAt(DatumOperation.sEingabe, 7, datum);
  OverwriteAt(DatumOperation.sEingabe, 44, FitRight(FormatAnfrage.sErgebnis, 6));
  if (datumFunktion(62, 1) == 0) SetM(950, 8, MidPadded(DatumOperation.sAusgabe, 7, 8));
}
