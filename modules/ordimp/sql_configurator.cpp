// Posting code 894: a calculation request of the outside product
// configurator (table SF_CalculationRequests, one row per requested ring)
// becomes a quote. ImportiereKalkulationsanfrage finds or creates the
// customer (PruefeKunde) and its contact (PruefeAnsprechpartner), prepares
// the quote header, and per row builds one quote position: the ring
// geometry (UebernimmGeometrie), the pattern part that covers it
// (SucheMusterteil, UebernimmMusterteil, BerechneRingdurchmesser,
// BerechneGewicht), the part master defaults and the press costs of the
// part's routing (ErmittlePresskosten). The quote number and positions go
// back into the configurator rows; SetzeRechenstatus reports the outcome
// in their CalculationStatus.
//
// The whole quote is one unit of work: a failure leaves no quote and no
// drawn number behind.
#include <clocale>
#include <cmath>

#include "frame/fields.h"
#include "ordimp.h"
#include "runlib/ini.h"
#include "runlib/prot.h"

using namespace frame::fields;
using ordimp::SqlErgebnis;
using ordimp::SqlWert;

bool SCORDIMP::ZahlMitFormat(SCString& satz, long satzart, long feld, double wert, const char* format, long modus) {
  if (!HasField(satzart, feld)) return true;
  FormatAnfrage.dWert = wert;
  FormatAnfrage.sFormat = format;
  FormatAnfrage.lModus = modus;
  SvcFormatValue(FormatAnfrage);
  if (FormatAnfrage.lFehler != 0) return false;
  const long laenge = DDl(satzart, feld);
  const SCString text = FormatAnfrage.sErgebnis;
  OverwriteAtGrowing(satz, DDp(satzart, feld),
                     FitRight(text.GetLength() > laenge ? text.Right(laenge) : text, laenge));
  return true;
}

void SCORDIMP::SetzeRechenstatus(long art, const SCString& kalkulationsId) {
  const char* status = art == 3 ? "InProgress" : art == 4 ? "Processed" : "OnHold";
  const SCString t = "SF_CalculationRequests";
  if (art == 1 || art == 3) {
    if (kalkulationsId.Find('"') >= 0) return;
    FuehreSQLBefehlAus("update " + t + " set CalculationStatus = '" + status + "' where " + t +
                           ".CalculationId = ? and " + t + ".CalculationStatus = 'Recorded'",
                       {SqlWert::Text(kalkulationsId)});
    return;
  }
  long long angebot = 0, pos = 0, upos = 0;
  // Quote, position and sub-position numbers go in as whole numbers only.
  if (!ordimp::SqlGanzeZahl(KalkAngebotNr, angebot) || !ordimp::SqlGanzeZahl(KalkPosNr, pos) || !ordimp::SqlGanzeZahl(KalkUposNr, upos)) return;
  FuehreSQLBefehlAus("update " + t + " set CalculationStatus = '" + status + "' where " + t +
                         ".OfferNumber = ? and " + t + ".OrvexPos = ? and " + t + ".OrvexUpos = ? and " + t +
                         ".CalculationStatus = 'InProgress'",
                     {SqlWert::Zahl(angebot), SqlWert::Zahl(pos), SqlWert::Zahl(upos)});
}

long SCORDIMP::PruefeAnsprechpartner(const SCString& kunde, SqlErgebnis& zeile, SCString& kontakt, SCString& email) {
  const long a = static_cast<long>(appl);
  const SCString kundenNr = FieldText(kunde, 41, 3);
  IniWert = SCString();
  IniQueryValue("ORDIMP-WD", "APCheck", IniWert);
  SCString ausdruck = IniWert;
  auto literal = [](SCString w) {
    w.Replace("'", "''");
    return w;
  };
  ausdruck.Replace("%knd%", kundenNr.view());
  SCString wert;
  if (LiesSQLSpalte(zeile, "Name", wert)) ausdruck.Replace("%name%", literal(wert).view());
  if (LiesSQLSpalte(zeile, "Surname", wert)) ausdruck.Replace("%vorname%", literal(wert).view());
  if (LiesSQLSpalte(zeile, "Email", wert)) {
    ausdruck.Replace("%email%", literal(wert).view());
    email = wert;
  }
  const SCString nummer = WholeNumberText(static_cast<double>(static_cast<long long>(Number(SilDo(ausdruck, a)))));
  kontakt = BlankRecord(98);
  PutField(kontakt, 98, 3, kundenNr);
  PutField(kontakt, 98, 4, nummer);
  LetzterStatus = static_cast<long>(DbsSelect(a, 98, 0, 1, kontakt));
  return LetzterStatus == 0 ? 1 : 0;
}

long SCORDIMP::UebernimmGeometrie(SqlErgebnis& zeile, SCString& pos) {
  struct Pflicht {
    const char* spalte;
    long feld;
  };
  static constexpr Pflicht kPflicht[] = {{"OuterDiameter", 123}, {"Pitch", 121},     {"InnerDiameter", 89},
                                         {"Thickness", 133},     {"Material", 65},    {"IsClockwise", 95}};
  for (const Pflicht& p : kPflicht) {
    SCString wert;
    if (!LiesSQLSpalte(zeile, p.spalte, wert) || TrimBlanks(wert).IsEmpty()) return 2;
    if (p.feld == 65) ordimp::FeldSetzen(pos, 47, 65, wert);
    else if (p.feld == 95) ordimp::FeldSetzen(pos, 47, 95, wert == SCString("False") ? "L" : "R");
    else ordimp::FeldSetzen(pos, 47, p.feld, WandleSQLWert(wert, 47, p.feld, "D"));
  }
  bool speziell = false;
  SCString fasen;
  for (const char* s : {"ChamferInner", "ChamferOuter", "ChamferCut1", "ChamferCut2"}) {
    SCString wert;
    if (!LiesSQLSpalte(zeile, s, wert)) wert = "  ";
    fasen = fasen + FitLeft(WandleSQLWert(wert, 47, 113, "F"), 2);
  }
  ordimp::FeldSetzen(pos, 47, 113, fasen);
  if (!IsBlank(fasen)) speziell = true;
  SCString wert;
  // An empty column (the plug-in's NULL) counts as a missing one.
  double segment = LiesSQLSpalte(zeile, "Segment", wert) && !IsBlank(wert) ? 360 - Number(wert) : 0;
  if (segment <= 0) segment = 1;
  ordimp::FeldSetzen(pos, 47, 131, WandleSQLWert(SCString(CompactNumberText(segment)), 47, 131, "D"));
  if (LiesSQLSpalte(zeile, "SegmentChar", wert) && wert == SCString("1")) {
    ordimp::FeldSetzen(pos, 47, 204, "1");
    speziell = true;
  }
  struct Zusatz {
    const char* spalte;
    long feld;
  };
  static constexpr Zusatz kZusatz[] = {
      {"SegmentWidth", 150}, {"ChamferPitchInner", 233}, {"ChamferPitchOuter", 234}, {"ChamferPitchCut1", 235}};
  for (const Zusatz& z : kZusatz)
    if (LiesSQLSpalte(zeile, z.spalte, wert) && Number(wert) > 0) {
      ordimp::FeldSetzen(pos, 47, z.feld, WandleSQLWert(wert, 47, z.feld, "D"));
      speziell = true;
    }
  Satzpuffer(47) = pos;
  return speziell ? 1 : 0;
}

long SCORDIMP::SucheMusterteil(SCString& pos, const SCString& dispo) {
  const long a = static_cast<long>(appl);
  SCString teil = BlankRecord(6);
  PutField(teil, 6, 3, "AN");
  LetzterStatus = static_cast<long>(DbsSelect(a, 6, 0, 1, teil));
  if (LetzterStatus != 0 && LetzterStatus != 10) return 1;
  const double aussen = Number(FieldText(pos, 47, 123)), dicke = FieldNumber(pos, 47, 133);
  while (!(FieldNumber(teil, 6, 70) >= aussen && FieldNumber(teil, 6, 73) >= dicke)) {
    LetzterStatus = static_cast<long>(DbsFetchNext(a, 6, 0, 1, teil));
    if (LetzterStatus != 0 && LetzterStatus != 18) return 1;
  }
  // A material marked "V" takes the part after the covering one.
  SCString material = BlankRecord(260);
  PutField(material, 260, 1, FieldText(pos, 47, 65));
  const ULONG st = DbsSelect(a, 260, 0, 1, material);
  if ((st == 0 || st == 10) && TrimBlanks(FieldText(material, 260, 1)) == TrimBlanks(FieldText(pos, 47, 65)) &&
      CharAt(FieldText(material, 260, 2), 1) == 'V') {
    LetzterStatus = static_cast<long>(DbsFetchNext(a, 6, 0, 1, teil));
    if (LetzterStatus != 0 && LetzterStatus != 18) return 1;
  }
  UebernimmMusterteil(teil, pos, dispo);
  return 0;
}

long SCORDIMP::UebernimmMusterteil(const SCString& teil, SCString& pos, const SCString& dispo) {
  const double innen = FieldNumber(teil, 6, 74), aussen = FieldNumber(teil, 6, 78);
  PutField(pos, 47, 13, FieldText(teil, 6, 3));
  ordimp::FeldSetzen(pos, 47, 134, FieldText(teil, 6, 78));
  ordimp::FeldSetzen(pos, 47, 132, FieldText(teil, 6, 74));
  ordimp::FeldSetzen(pos, 47, 159, FieldText(teil, 6, 24));
  ZahlMitFormat(pos, 47, 39, FieldNumber(dispo, 23, 22) * FieldNumber(teil, 6, 24), DDf(47, 39).c_str(), 0);
  if (innen == 0 && aussen == 0) BerechneRingdurchmesser(pos, dispo);
  return 1;
}

long SCORDIMP::BerechneRingdurchmesser(SCString& pos, const SCString& dispo) {
  constexpr double pi = 3.14159265358979;
  const double D = Number(FieldText(pos, 47, 123)), d = Number(FieldText(pos, 47, 89)),
               h = Number(FieldText(pos, 47, 121));
  const double la = std::sqrt(std::pow(pi * D, 2) + h * h), li = std::sqrt(std::pow(pi * d, 2) + h * h);
  // Equal helix lengths give no ring: nothing is computed.
  if (la == li) return 0;
  const double A = (D - d) * pi / (la - li) * D;
  const double B = std::sqrt(std::pow(pi * D, 2) + std::pow(2 * h, 2)) / pi;
  const double da = (A + B) / 2, di = da - D + d;
  if (!ZahlMitFormat(pos, 47, 134, SCDouble::Round(da, 0), "N4.1 ", 1)) return 0;
  if (!ZahlMitFormat(pos, 47, 132, SCDouble::Round(di, 0), "N4.1 ", 1)) return 0;
  BerechneGewicht(pos, dispo);
  return 1;
}

void SCORDIMP::BerechneGewicht(SCString& pos, const SCString& dispo) {
  const double t = FieldNumber(pos, 47, 133), da = Number(FieldText(pos, 47, 134)),
               di = Number(FieldText(pos, 47, 132)), s = Number(FieldText(pos, 47, 131)),
               q = FieldNumber(dispo, 23, 22);
  const double aussen = (da / 1000) * (da / 1000) * 7.874 * 0.785 * t;
  const double innen = (di / 1000) * (di / 1000) * 7.874 * 0.785 * t;
  const double w = (aussen - innen) * ((360 - s) / 360);
  if (!ZahlMitFormat(pos, 47, 159, w, "N8.3 ", 1)) return;
  ZahlMitFormat(pos, 47, 39, w * q, "N8.3 ", 1);
}

long SCORDIMP::ErmittlePresskosten(SCString& pos, const SCString& dispo) {
  const long a = static_cast<long>(appl);
  const double q = FieldNumber(dispo, 23, 22);
  if (q == 0) return 1;
  SCString teil = BlankRecord(6);
  PutField(teil, 6, 3, FieldText(pos, 47, 13));
  LetzterStatus = static_cast<long>(DbsSelect(a, 6, 0, 1, teil));
  if (LetzterStatus != 0) return 0;
  const SCString plan = FieldText(teil, 6, 25);
  if (IsBlank(plan)) return 0;
  SCString ag = BlankRecord(10);
  PutField(ag, 10, 3, plan);
  LetzterStatus = static_cast<long>(DbsSelect(a, 10, 0, 1, ag));
  if ((LetzterStatus != 0 && LetzterStatus != 10) || FieldText(ag, 10, 3) != FieldText(teil, 6, 25)) return 0;
  double kosten = 0, zeit = 0;
  for (;;) {
    const SCString typ(CharAt(FieldText(ag, 10, 6), 1));
    if (modutil::MaschinentypErlaubt(typ) != 0) {
      SCString katalog = BlankRecord(9);
      PutField(katalog, 9, 16, FieldText(ag, 10, 16));
      PutField(katalog, 9, 3, FieldText(ag, 10, 6));
      LetzterStatus = static_cast<long>(DbsSelect(a, 9, 0, 1, katalog));
      if (LetzterStatus == 0) {
        const char einheit = CharAt(FieldText(ag, 10, 10), 1);
        double satz = FieldNumber(katalog, 9, 11);
        if (einheit == 'M') satz /= 60;
        else if (einheit == 'S') satz /= 3600;
        const double stueck = FieldNumber(ag, 10, 12), ruest = FieldNumber(ag, 10, 11);
        // An operation without a first surcharge takes the one that its
        // catalogue operation suggests (field 44).
        double z1 = FieldNumber(ag, 10, 23);
        if (z1 == 0) z1 = FieldNumberIfDefined(katalog, 9, 44);
        const double z2 = FieldNumber(ag, 10, 24);
        zeit += (stueck * q + ruest) / q;
        double lauf = stueck * satz * FieldNumber(ag, 10, 7);
        lauf += lauf / 100 * z1;
        lauf += lauf / 100 * z2;
        double ruestkosten = ruest / q * satz;
        ruestkosten += ruestkosten / 100 * z1;
        ruestkosten += ruestkosten / 100 * z2;
        kosten += lauf + ruestkosten;
        // The decimal points of the client and of the C runtime, for
        // tracing costs that come out scaled wrongly.
        SCSysLog::Output((SCString("DecPoint: ") + SCString(SCCfg::DecPoint())).c_str(), "ORDIMP", 0, 0);
        const std::lconv* lc = std::localeconv();
        SCSysLog::Output((SCString("localeconv: ") + SCString(lc && lc->decimal_point ? lc->decimal_point : "")).c_str(),
                         "ORDIMP", 0, 0);
      }
    }
    LetzterStatus = static_cast<long>(DbsFetchNext(a, 10, 0, 1, ag));
    if ((LetzterStatus != 0 && LetzterStatus != 18) || FieldText(ag, 10, 3) != FieldText(teil, 6, 25)) break;
  }
  if (!ZahlMitFormat(pos, 47, 66, kosten, "N6.2 ", 1)) return 0;
  if (!ZahlMitFormat(pos, 47, 97, zeit, "N6.2 ", 1)) return 0;
  return 1;
}

long SCORDIMP::ImportiereKalkulationsanfrage() {
  frame::LocalBlock blk;
  const long a = static_cast<long>(appl);
  ExterneId = SCString();
  {
    HookRt_xml_dom_impl anfrage;
    anfrage.Init();
    anfrage.LoadXml(GV_STKPST_xmldata.Get().c_str());
    const char* v = anfrage.GetValueByXPath("//@linkpostingid");
    ExterneId = TrimBlanks(SCString(v ? v : ""));
    anfrage.UnInit();
  }
  if (ExterneId.IsEmpty() || ExterneId.Find('"') >= 0) {
    SqlFehler("0", "Keine Kalkulations-ID in der Anfrage");
    return 0;
  }
  SqlErgebnis zeilen;
  unsigned long status = 0;
  if (!LiesSQLErgebnis(
          "select c.CustomerId, c.CalculationId, c.CalculationStatus, c.CompanyName, c.Street, c.HouseNumber, "
          "c.Country, c.PostalCode, c.City, c.VATNumber, c.TelephoneNumber, c.Name, c.Surname, c.Email, "
          "c.OfferNumber, c.Margin, c.OfferDate, c.OfferPositionNumber, c.Quantity, c.OuterDiameter, c.Pitch, "
          "c.InnerDiameter, c.Thickness, c.Material, c.IsClockwise, c.ChamferInner, c.ChamferOuter, c.ChamferCut1, "
          "c.ChamferCut2, c.Segment, c.SegmentChar, c.SegmentWidth, c.ChamferPitchInner, c.ChamferPitchOuter, "
          "c.ChamferPitchCut1, c.HasAttachments, c.AutomaticProcessing from SF_CalculationRequests c where "
          "c.CalculationId = ? and c.CalculationStatus = 'Recorded' and c.CustomerId <> ''",
          {SqlWert::Text(ExterneId)}, "", zeilen, status))
    return static_cast<long>(status);
  dbs::UnitOfWork einheit(a);
  auto ende = [&](const char* text) {
    SqlFehler("0", text);
    return 0L;
  };
  if (!einheit.begun()) return ende("Angebotskopf Datei 49 anlegen gescheitert");
  bool erste = true;
  SCString angebotNr, kopf, email, g(" "), f(" "), e(" "), d(" "), c(" ");
  long schritt = 0, posNr = 0;
  const long upos = 10;
  std::vector<std::vector<SqlWert>> rueckmeldungen;
  auto nummernkreis = [&]() {
    SCString schl;
    IniQueryValue("AUF", "NKANGNR", schl);
    NummernkreisSchluessel = TrimBlanks(schl).IsEmpty() ? SCString("NKangeb ") : schl;
  };
  for (; zeilen.AufZeile(); NaechsteSQLZeile(zeilen)) {
    if (erste) {
      SCString kundeId;
      if (!LiesSQLSpalte(zeilen, "CustomerId", kundeId)) return ende("Keine Kundennummer vorhanden");
      SCString kunde;
      const long k = PruefeKunde(TrimBlanks(kundeId), kunde, zeilen);
      if (k == 0) return ende("Suche nach Kunde liefert Fehler");
      if (k != 3) f = "1";
      if (DDFeldDefiniert(41, 343)) g = FieldText(kunde, 41, 343);
      SCString kontakt;
      PruefeAnsprechpartner(kunde, zeilen, kontakt, email);
      Satzpuffer(38) = BlankRecord(49);
      InitAuftragskopf();
      Satzpuffer(41) = kunde;
      FuelleKopfAusKunde();
      kopf = Satzpuffer(38);
      nummernkreis();
      ZieheNummer("S", "seek");
      schritt = WholeNumber(MidPadded(NummernkreisSatz, 35, 5));
      if (schritt == 0) schritt = 10;
      posNr = WholeNumber(MidPadded(NummernkreisSatz, 30, 5));
      if (posNr == 0) posNr = schritt;
    } else {
      posNr += schritt;
    }
    if (InitAuftragsposition("K", 0) != 0) return ende("Auftragsposition konnte nicht initialisiert werden");
    const SCString angebotsPos = LiesSQLSpalte(zeilen, "OfferPositionNumber");
    const SCString menge = LiesSQLSpalte(zeilen, "Quantity");
    SCString dispo = Satzpuffer(23), pos = Satzpuffer(47);
    // The quantity is part of the weight and press cost computations.
    ordimp::FeldSetzen(dispo, 23, 22, WandleSQLWert(menge, 23, 22, "D"));
    const long geo = UebernimmGeometrie(zeilen, pos);
    if (geo == 2) return ende("Prüfung auf spezielle Spezifikationen lieferte ein Problem");
    if (geo == 1) e = "1";
    if (SucheMusterteil(pos, dispo) != 0) return ende("Musterartikel konnte nicht gefunden werden");
    Satzpuffer(23) = dispo;
    Satzpuffer(47) = pos;
    if (FuellePositionAusTeil("K", 0, SCString()) != 0) return ende("Weitere Vorbelegung Artikel gescheitert");
    dispo = Satzpuffer(23);
    pos = Satzpuffer(47);
    ordimp::FeldSetzen(dispo, 23, 22, WandleSQLWert(menge, 23, 22, "D"));
    if (ErmittlePresskosten(pos, dispo) == 0) return ende("Presskostenberechnung gescheitert");
    if (erste) {
      nummernkreis();
      if (ZieheNummer("S", "write") != 0) return ende("Nummernkreis Angebot nicht gefunden!!! ");
      angebotNr = MidPadded(NummernkreisSatz, 9, 7);
    }
    PutField(kopf, 49, 1, WandleSQLWert(angebotNr, 49, 1, "D"));
    OverwriteAt(kopf, DDp(49, 2), " ");
    if (!TrimBlanks(email).IsEmpty()) PutFieldIfDefined(kopf, 49, 143, email);
    const SCString posText(std::to_string(posNr)), uposText(std::to_string(upos));
    ordimp::FeldSetzen(dispo, 23, 22, WandleSQLWert(menge, 23, 22, "D"));
    ordimp::FeldSetzen(dispo, 23, 11, WandleSQLWert(angebotNr, 23, 11, "D"));
    ordimp::FeldSetzen(dispo, 23, 12, WandleSQLWert(posText, 23, 12, "D"));
    ordimp::FeldSetzen(dispo, 23, 40, WandleSQLWert(uposText, 23, 40, "D"));
    ordimp::FeldSetzen(dispo, 23, 9, "A");
    ordimp::FeldSetzen(pos, 47, 10, WandleSQLWert(angebotNr, 47, 10, "D"));
    ordimp::FeldSetzen(pos, 47, 11, WandleSQLWert(posText, 47, 11, "D"));
    ordimp::FeldSetzen(pos, 47, 12, WandleSQLWert(uposText, 47, 12, "D"));
    ordimp::FeldSetzen(pos, 47, 9, "A");
    ULONG isn = 0;
    if (erste) {
      LetzterStatus = static_cast<long>(DbsInsert(a, 49, kopf, isn, 0));
      if (LetzterStatus != 0) return ende("Angebotskopf Datei 49 anlegen gescheitert");
      erste = false;
    }
    isn = 0;
    LetzterStatus = static_cast<long>(DbsInsert(a, 23, dispo, isn, 0));
    if (LetzterStatus != 0) return ende("Positionssdatz Datei 23 anlegen gescheitert");
    isn = 0;
    LetzterStatus = static_cast<long>(DbsInsert(a, 47, pos, isn, 0));
    if (LetzterStatus != 0) return ende("Positionssatz Datei 47 anlegen gescheitert");
    ++AnzahlPositionen;
    // The configurator rows learn their quote position once the quote is
    // stored for good.
    if (angebotsPos.Find('"') < 0)
      rueckmeldungen.push_back({SqlWert::Text(TrimBlanks(angebotNr)), SqlWert::Text(posText), SqlWert::Text(uposText),
                                SqlWert::Text(ExterneId), SqlWert::Text(angebotsPos)});
    if (LiesSQLSpalte(zeilen, "HasAttachments") == SCString("True")) d = "1";
    if (LiesSQLSpalte(zeilen, "AutomaticProcessing") == SCString("False")) c = "1";
  }
  ULONG kopfIsn = 0;
  LetzterStatus = static_cast<long>(DbsSelect(a, 49, 1, 1, kopf, kopfIsn));
  if (LetzterStatus != 0) return ende("Satz in Datei 49 nicht gefunden.");
  PutField(kopf, 49, 180, "1");
  // The flags g, f, e, d: the field holds as much of them as it is long.
  if (DDFeldDefiniert(49, 254)) PutField(kopf, 49, 254, g + f + e + d);
  LetzterStatus = static_cast<long>(DbsUpdate(a, 49, kopf, kopfIsn, 0));
  DbsUnlock(a, 49, 1, kopfIsn);
  if (LetzterStatus != 0 && LetzterStatus != 42 && LetzterStatus != 44)
    return ende("Kennung Übergabe an MOK konnte nicht gesetzt werden.");
  if (einheit.Commit() != 0) return ende("Angebotskopf Datei 49 anlegen gescheitert");
  for (const auto& werte : rueckmeldungen)
    FuehreSQLBefehlAus("update SF_CalculationRequests set OfferNumber = ?, OrvexPos = ?, OrvexUpos = ? where "
                       "SF_CalculationRequests.CalculationId = ? and SF_CalculationRequests.OfferPositionNumber = ?",
                       werte);
  return c == SCString("1") ? 2 : 1;
}
