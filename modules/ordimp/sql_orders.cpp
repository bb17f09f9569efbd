// Posting code 896: an order that an outside ordering system has posted
// becomes one sales order of the company. ImportiereGebuchtenAuftrag reads
// the request document (order id and the five outside table names), walks
// the order's rows in status "Posted", finds or creates the customer
// (PruefeKunde), prepares the header from the customer, and lets
// ImportierePositionen lay down the positions of every row: each position
// row mapped by the column order of DISPAUF into a position record, filled
// from the part master, its texts or disposition values taken over, priced,
// and inserted with its disposition; the header goes in with the first
// kept position. After the last row the order is reconciled and the
// outside rows become "Processed" with the new order number.
//
// The whole order is built in one unit of work: a failure leaves neither
// header, positions, dispositions, texts, committed quantities nor a drawn
// number behind, and the outside rows are then put on hold by the caller.
#include <unordered_map>

#include "frame/fields.h"
#include "hookfn/reconciliation.h"
#include "modutil/input_conversion.h"
#include "ordimp.h"
#include "runlib/ini.h"

using namespace frame::fields;
using ordimp::SqlErgebnis;
using ordimp::SqlWert;

namespace ordimp {
struct ExternerAuftrag {
  SCString kopf;             // the new order's header while it is built
  SCString neueNr;           // number drawn for the order, 7 characters
  bool kopfOffen = true;     // the header is still to be inserted
  SCString externeNr, kundeId, importTyp, projekt, posId;
  char kopfzeilenArt = ' ';  // kind of the last position with sub-position 10
  SCString posTabelle, textTabelle, dispoTabelle, kopfTabelle;
  SCString textsatz;         // work record of the position texts
};
}  // namespace ordimp

namespace {
// Field of the position record that column k of DISPAUF feeds (0: none).
long PositionsfeldDerSpalte(long k) {
  if (k < 2) return 0;
  if (k <= 7) return k - 1;
  if (k <= 34) return k;
  if (k <= 59) return k + 1;
  if (k == 60) return 62;
  if (k <= 134) return k + 3;
  return k + 4;
}

}  // namespace

long SCORDIMP::ImportiereGebuchtenAuftrag() {
  frame::LocalBlock blk;
  const long a = static_cast<long>(appl);
  long ergebnis = 1;
  ExterneId = SCString();
  GV_STKPST_errortext = "";
  ordimp::ExternerAuftrag lauf;
  {
    HookRt_xml_dom_impl anfrage;
    anfrage.Init();
    anfrage.LoadXml(GV_STKPST_xmldata.Get().c_str());
    auto attribut = [&](const char* pfad) {
      const char* v = anfrage.GetValueByXPath(pfad);
      return SCString(v ? v : "");
    };
    ExterneId = TrimBlanks(attribut("//@linkpostingid"));
    ExterneTabelle = TrimBlanks(attribut("//@fromstoreno"));
    lauf.posTabelle = TrimBlanks(attribut("//@batchno"));
    lauf.textTabelle = TrimBlanks(attribut("//@serialno"));
    lauf.dispoTabelle = TrimBlanks(attribut("//@costcenter"));
    lauf.kopfTabelle = attribut("//@usstring1");
    anfrage.UnInit();
  }
  if (ExterneId.IsEmpty()) {
    SqlFehler("0", "Keine Auftrags-ID in der Anfrage");
    return 0;
  }
  for (const SCString* t : {&ExterneTabelle, &lauf.posTabelle, &lauf.dispoTabelle, &lauf.kopfTabelle})
    if (!SqlAnfrageZulaessig(*t, {}) || t->IsEmpty()) {
      if (t->IsEmpty()) SqlFehler("0", "Tabellenname fehlt in der Anfrage");
      return 0;
    }
  if (!SqlAnfrageZulaessig(lauf.textTabelle, {SqlWert::Text(ExterneId)})) return 0;
  SpaltenDispaufGelesen = SpaltenDispbewGelesen = false;

  SqlErgebnis auftrag;
  unsigned long status = 0;
  const SCString tabelle = ExterneTabelle;
  const SCString codeVorher = GV_STKPST_errorcode.Get();
  if (!LiesSQLErgebnis("select o.* from " + tabelle + " o where o.OrderId = ? and o.Status = 'Posted'",
                       {SqlWert::Text(ExterneId)}, "(1)", auftrag, status)) {
    // An order taken over by an earlier run has no rows in "Posted" left:
    // it is recognised and left alone.
    if (SqlLeeresErgebnis &&
        !TrimBlanks(LiesSQLWert("select o.OrderNrImp from " + tabelle + " o where o.OrderId = ? and o.Status = 'Processed'",
                                {SqlWert::Text(ExterneId)}))
             .IsEmpty()) {
      SqlFehler(codeVorher, "");
      return 1;
    }
    return static_cast<long>(status);
  }

  dbs::UnitOfWork einheit(a);
  if (!einheit.begun()) {
    SqlFehler("0", "Auftragskopf Datei 38 anlegen gescheitert");
    return 0;
  }
  auto ende = [&](const char* text) {
    SqlFehler("0", text);
    return 0L;
  };
  for (; auftrag.AufZeile(); NaechsteSQLZeile(auftrag)) {
    SCString wert;
    if (LiesSQLSpalte(auftrag, "OrderNumber", wert)) lauf.externeNr = wert;
    if (LiesSQLSpalte(auftrag, "CustomerId", wert)) lauf.kundeId = wert;
    if (LiesSQLSpalte(auftrag, "ImportType", wert)) lauf.importTyp = TrimBlanks(wert);
    if (LiesSQLSpalte(auftrag, "Project", wert)) lauf.projekt = wert;
    if (LiesSQLSpalte(auftrag, "PosID", wert)) lauf.posId = wert;
    if (!lauf.importTyp.IsEmpty()) lauf.kopfOffen = false;
    if (lauf.kopfOffen) {
      if (TrimBlanks(lauf.externeNr).IsEmpty()) return ende("Keine Auftragsnummer vorhanden");
      if (TrimBlanks(lauf.kundeId).IsEmpty()) return ende("Keine Kundennummer vorhanden");
      SCString kunde;
      if (PruefeKunde(TrimBlanks(lauf.kundeId), kunde, auftrag) == 0) return ende("Suche nach Kunde liefert Fehler");
      Satzpuffer(38) = BlankRecord(38);
      InitAuftragskopf();
      Satzpuffer(41) = kunde;
      FuelleKopfAusKunde();
      lauf.kopf = Satzpuffer(38);
      SCString schluessel;
      IniQueryValue("AUF", "NKaufNr", schluessel);
      NummernkreisSchluessel = TrimBlanks(schluessel).IsEmpty() ? SCString("NK400dis") : schluessel;
      ZieheNummer("S", "seek");
    }
    long r = 0;
    if (!ImportierePositionen(lauf, r)) return r;
  }
  if (lauf.importTyp.IsEmpty()) {
    SCString kopf = BlankRecord(38);
    PutField(kopf, 38, 1, WandleSQLWert(lauf.neueNr, 38, 1, "D"));
    ULONG isn = 0;
    LetzterStatus = static_cast<long>(DbsSelect(a, 38, 1, 1, kopf, isn));
    if (LetzterStatus != 0) return ende("Datei 38 konnte nicht gesperrt werden");
    HookRtInstance instanz;
    HookRtDataMWI daten(7201);
    SCString text1, text2;
    long zahl = 0;
    LetzterStatus = KA_AB_Abgleich(appl, instanz, daten, kopf, static_cast<long>(isn), 38, 1, 1, text1, zahl, text2);
    if (LetzterStatus != 0) return ende("Auftragsdatenabgleich gescheitert");
    DbsUnlock(a, 38, 1, isn);
  }
  if (einheit.Commit() != 0) return ende("Auftragsdatenabgleich gescheitert");
  FuehreSQLBefehlAus("update " + tabelle + " set OrderNrImp = ?, Status = 'Processed' where " + tabelle +
                         ".OrderId = ? and " + tabelle + ".Status = 'Posted'",
                     {SqlWert::Text(lauf.neueNr), SqlWert::Text(ExterneId)});
  return ergebnis;
}

void SCORDIMP::PositionAusSQLZeile(SqlErgebnis& erg, SCString& pos) {
  if (!SpaltenDispaufGelesen) {
    SpaltenDispauf = SpaltenDerTabelle("DISPAUF");
    SpaltenDispaufGelesen = true;
    SpaltenfelderDispauf.assign(SpaltenDispauf.size() + 1, 0);
    for (size_t k = 2; k <= SpaltenDispauf.size(); ++k) {
      const long f = PositionsfeldDerSpalte(static_cast<long>(k));
      if (DDFeldDefiniert(47, f)) SpaltenfelderDispauf[k] = f;
    }
  }
  // The row's columns are read in one walk over its children.
  std::unordered_map<std::string, SCString> zeile;
  HookRt_xml_dom_impl& d = *erg.dok;
  d.PushNode();
  for (const char* n = d.GetFirstChild(); n; n = d.GetNextSibling()) {
    const std::string name = n;  // the wrapper reuses its text buffer
    const char* t = d.GetText();
    zeile[name] = t ? SCString(t) : SCString();
  }
  d.PopNode();
  for (size_t k = 2; k <= SpaltenDispauf.size(); ++k) {
    const long f = SpaltenfelderDispauf[k];
    if (f == 0) continue;
    SCString wert;
    if (!SpaltenDispauf[k - 1].IsEmpty()) {
      auto it = zeile.find(SpaltenDispauf[k - 1].str());
      if (it != zeile.end()) wert = it->second;
    }
    ordimp::FeldSetzen(pos, 47, f,
                  (f >= 10 && f <= 12) ? WandleSQLWert(wert, 47, f, "D") : modutil::DatumEingabeUmwandeln(wert, 47, f));
  }
}

bool SCORDIMP::ImportierePositionen(ordimp::ExternerAuftrag& lauf, long& ergebnis) {
  const long a = static_cast<long>(appl);
  ergebnis = 0;
  auto ende = [&](const char* text) {
    SqlFehler("0", text);
    return false;
  };
  long long schluessel = 0;
  const bool neu = lauf.importTyp.IsEmpty();
  if (!ordimp::SqlGanzeZahl(neu ? lauf.externeNr : lauf.posId, schluessel)) {
    SqlFehler("0", SCString(neu ? "Auftragsnummer" : "Positions-ID") + " ist keine ganze Zahl: " +
                       (neu ? lauf.externeNr : lauf.posId));
    return false;
  }
  SqlErgebnis positionen;
  unsigned long status = 0;
  if (!LiesSQLErgebnis("select p.* from " + lauf.posTabelle + " p where p." + (neu ? "Auftrag" : "PosIdnr") + " = ?",
                       {SqlWert::Zahl(schluessel)}, "(2)", positionen, status)) {
    ergebnis = static_cast<long>(status);
    return false;
  }
  SCString pos = BlankRecord(47);
  const long teilLaenge = DDl(6, 3);
  for (; positionen.AufZeile(); NaechsteSQLZeile(positionen)) {
    PositionAusSQLZeile(positionen, pos);
    Satzpuffer(23) = BlankRecord(23);
    Satzpuffer(47) = pos;
    if (lauf.importTyp == SCString("K") || lauf.importTyp == SCString("L")) return true;
    const char art = CharAt(pos, DDp(47, 1));
    const long upos = WholeNumber(FieldText(pos, 47, 12));
    if (upos == 10) lauf.kopfzeilenArt = art;
    const bool ueberspringen = art == 'F' || (lauf.kopfzeilenArt == 'F' && upos > 10) || art == 'A' ||
                               (lauf.kopfzeilenArt == 'A' && upos > 10);
    if (ueberspringen) {
      pos = BlankRecord(47);
      continue;
    }
    const SCString artText(art);
    if (InitAuftragsposition(artText, 2) != 0)
      return ende("Dispo zur Auftragsposition konnte nicht initialisiert werden");
    SCString dispo = Satzpuffer(23);
    const SCString feld32 = MidPadded(Satzpuffer(47), DDp(47, 32), 10);
    if (art != 'T' && FuellePositionAusTeil(artText, 0, SCString()) != 0)
      return ende("Weitere Vorbelegung Artikel gescheitert");
    dispo = Satzpuffer(23);
    pos = Satzpuffer(47);
    OverwriteAt(pos, DDp(47, 32), feld32);
    if (lauf.kopfOffen) {
      SCString schl;
      IniQueryValue("AUF", "NKaufNr", schl);
      NummernkreisSchluessel = TrimBlanks(schl).IsEmpty() ? SCString("NK400dis") : schl;
      if (ZieheNummer("S", "write") != 0) return ende("Nummernkreis Auftrag nicht gefunden!!! ");
      lauf.neueNr = MidPadded(NummernkreisSatz, 9, 7);
      // UebernehmeKopfExtern of the other share is UebernehmeKopfAusSQL here.
      if (UebernehmeKopfAusSQL(lauf.kopfTabelle, lauf.neueNr, lauf.kopf, lauf.externeNr, lauf.textTabelle) != 0)
        return ende("Kopf nicht gefunden!!! ");
    }
    SCString projekt = TrimBlanks(lauf.projekt);
    if (neu) {
      if (projekt.IsEmpty()) projekt = FieldText(lauf.kopf, 38, 75);
      PutField(lauf.kopf, 38, 1, WandleSQLWert(lauf.neueNr, 38, 1, "D"));
      PutField(lauf.kopf, 38, 2, " ");
      PutField(lauf.kopf, 38, 19, lauf.externeNr);
      PutField(lauf.kopf, 38, 75, projekt);
    } else {
      projekt = lauf.projekt;
    }
    dispo = Satzpuffer(23);
    if (art == 'T') {
      if (UebernehmeTexteExtern(lauf.textTabelle, pos, lauf.textsatz, lauf.neueNr, lauf.kopf, 0, 0) != 0)
        return ende("Text zur Position nicht gefunden!!! ");
    } else if (art != 'Z') {
      if (UebernehmeDispoExtern(lauf.dispoTabelle, pos, dispo) != 0)
        return ende("Dispositionen zur Position nicht gefunden!!! ");
    }
    PutField(dispo, 23, 11, WandleSQLWert(lauf.neueNr, 23, 11, "D"));
    PutFieldIfDefined(dispo, 23, 18, projekt);
    PutField(pos, 47, 10, WandleSQLWert(lauf.neueNr, 47, 10, "D"));
    PutFieldIfDefined(pos, 47, 55, projekt);
    if (neu && HasField(47, 48) && HasField(38, 52)) PutField(pos, 47, 48, FieldText(lauf.kopf, 38, 52));
    SCString& s43 = Satzpuffer(43);
    s43 = BlankRecord(43);
    PutField(s43, 43, 3, "1");
    PutField(s43, 43, 5, FieldText(Satzpuffer(41), 41, 3));
    PutField(s43, 43, 6, MidPadded(pos, DDp(47, 13), teilLaenge));
    Satzpuffer(23) = dispo;
    Satzpuffer(47) = pos;
    Satzpuffer(38) = lauf.kopf;
    if (art != 'T') {
      ZugriffsartSatz43 = 1;
      IndexSatz43 = 1;
      LeseSatz43(1);
      Preisberechnungsart = 4;
      BerechnePosPreisKunde();
      BerechnePositionswerte();
      dispo = Satzpuffer(23);
      pos = Satzpuffer(47);
    }
    ULONG isn = 0;
    if (lauf.kopfOffen) {
      LetzterStatus = static_cast<long>(DbsInsert(a, 38, lauf.kopf, isn, 0));
      if (LetzterStatus != 0) return ende("Auftragskopf Datei 38 anlegen gescheitert");
      lauf.kopfOffen = false;
    }
    if (art != 'T' && art != 'Z') {
      isn = 0;
      LetzterStatus = static_cast<long>(DbsInsert(a, 23, dispo, isn, 0));
      if (LetzterStatus != 0) return ende("Positionssdatz Datei 23 anlegen gescheitert");
    }
    isn = 0;
    LetzterStatus = static_cast<long>(DbsInsert(a, 47, pos, isn, 0));
    if (LetzterStatus != 0) return ende("Positionssatz Datei 47 anlegen gescheitert");
    Satzpuffer(38) = lauf.kopf;
    Satzpuffer(47) = pos;
    Satzpuffer(23) = dispo;
    if (SetzeAuftragsbestand(0, 1) != 0) return ende("Auftragsbestand neu setzen ist gescheitert");
    ++AnzahlPositionen;
    pos = BlankRecord(47);
  }
  return true;
}

long SCORDIMP::PruefeKunde(const SCString& kundeNr, SCString& kunde, SqlErgebnis& zeile) {
  const long a = static_cast<long>(appl);
  SCString ausdruck;
  IniQueryValue("ORDIMP-WD", "KundenCheck", ausdruck);
  kunde = BlankRecord(41);
  OverwriteAt(kunde, DDp(41, 3), FitLeft(WandleSQLWert(kundeNr, 41, 3, "K"), 8));
  LetzterStatus = static_cast<long>(DbsSelect(a, 41, 0, 1, kunde));
  if (LetzterStatus == 0) return 1;

  // Values of the row; each one put into the search expression as an SQL
  // text literal (single quotes doubled).
  auto literal = [](SCString w) {
    w.Replace("'", "''");
    return w;
  };
  SCString wert, name, strasse, land, plz, ort, ust;
  if (LiesSQLSpalte(zeile, "CompanyName", wert)) {
    ausdruck.Replace("%bez%", literal(wert).view());
    name = wert;
  }
  SCString strassenText;
  if (LiesSQLSpalte(zeile, "Street", wert)) strassenText = wert;
  if (LiesSQLSpalte(zeile, "HouseNumber", wert)) strassenText = strassenText + " " + wert;
  ausdruck.Replace("%strasse%", literal(strassenText).view());
  strasse = strassenText;
  if (LiesSQLSpalte(zeile, "Country", wert)) {
    ausdruck.Replace("%land%", literal(wert).view());
    land = wert;
  }
  if (LiesSQLSpalte(zeile, "PostalCode", wert)) {
    ausdruck.Replace("%plz%", literal(wert).view());
    plz = wert;
  }
  if (LiesSQLSpalte(zeile, "City", wert)) {
    ausdruck.Replace("%ort%", literal(wert).view());
    ort = wert;
  }
  if (LiesSQLSpalte(zeile, "VATNumber", wert)) ust = wert;

  if (!TrimBlanks(ausdruck).IsEmpty()) {
    const SCString gefunden = SilDo(ausdruck, a);
    kunde = BlankRecord(41);
    PutField(kunde, 41, 3, WholeNumberText(static_cast<double>(static_cast<long long>(Number(gefunden)))));
    LetzterStatus = static_cast<long>(DbsSelect(a, 41, 0, 1, kunde));
    if (LetzterStatus == 0) return 2;
  }

  kunde = BlankRecord(41);
  SCString muster, kreis;
  IniQueryValue("ORDIMP-WD", "Musteradresse", muster);
  if (TrimBlanks(muster).IsEmpty()) return 0;
  PutField(kunde, 41, 3, muster);
  LetzterStatus = static_cast<long>(DbsSelect(a, 41, 0, 1, kunde));
  if (LetzterStatus != 0) return 0;
  IniQueryValue("ORDIMP-WD", "NummerkreisKD", kreis);
  if (TrimBlanks(kreis).IsEmpty()) return 0;
  NummernkreisSchluessel = kreis;
  SCString neu;
  // A range whose every number belongs to a customer would never end the
  // search: it gives up after one pass over a range of that size.
  for (long versuch = 0;; ++versuch) {
    if (versuch >= 100000 || ZieheNummer("F", "write") != 0) return 0;
    neu = kunde;
    OverwriteAt(neu, DDp(41, 3), FitLeft(WandleSQLWert(MidPadded(NummernkreisSatz, 35, 10), 41, 3, "K"), DDl(41, 3)));
    SCString probe = neu;
    if (DbsSelect(a, 41, 0, 1, probe) != 0) break;
  }
  PutField(neu, 41, 4, WandleSQLWert(name, 41, 4, "C"));
  PutField(neu, 41, 13, WandleSQLWert(strasse, 41, 13, "C"));
  PutField(neu, 41, 14, WandleSQLWert(land, 41, 14, "C"));
  PutField(neu, 41, 15, WandleSQLWert(plz, 41, 15, "C"));
  PutField(neu, 41, 16, WandleSQLWert(ort, 41, 16, "C"));
  PutFieldIfDefined(neu, 41, 60, WandleSQLWert(ust, 41, 60, "C"));
  ULONG isn = 0;
  LetzterStatus = static_cast<long>(DbsInsert(a, 41, neu, isn, 0));
  if (LetzterStatus != 0) return 0;
  kunde = neu;
  return 3;
}
