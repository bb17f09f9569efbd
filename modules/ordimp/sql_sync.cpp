// Posting code 897: a position of an order taken over from an outside
// ordering system changed there and is brought in line here.
// SynchronisierePositionExtern reads the outside order rows of the
// position and, by their import type, removes the position
// (LoeschePositionAusSQL), adds it (ErzeugePositionAusSQL) or updates the
// position and its disposition from the joined outside position and
// disposition row (BildeSyncAbfrage, UebernehmeSyncZeile: a fixed column
// list, or the field lists of INI STKPST PC897-Sync47 / PC897-Sync23).
// A changed ordered quantity re-sets the order stock of part and store and
// reconciles the order. The company key of an outside position comes from
// the order copy's table DISPAUF, the order number of an outside order from
// its table KKOPF.
//
// Each request is one unit of work: a failure leaves the order as it was.
#include <array>

#include "frame/fields.h"
#include "hookfn/reconciliation.h"
#include "modutil/input_conversion.h"
#include "ordimp.h"
#include "runlib/ini.h"

using namespace frame::fields;
using ordimp::SqlErgebnis;
using ordimp::SqlWert;

namespace {
struct SyncSpalte {
  const char* spalte;  // column with its alias
  long satzart, feld;
  const char* typ;
};
constexpr std::array<SyncSpalte, 16> kSyncSpalten{{
    {"a.Teil", 23, 7, "C"},        {"a.MngAuftr", 23, 22, "D"},    {"a.MngRest", 23, 23, "D"},
    {"a.MngZuLief", 23, 24, "D"},  {"a.MngBeweg", 23, 25, "D"},    {"a.MngZuBewert", 23, 26, "D"},
    {"a.MngBewert", 23, 27, "D"},  {"a.MngDiff", 23, 28, "D"},     {"a.AendGrund", 23, 45, "C"},
    {"a.KstStelle", 23, 14, "C"},  {"a.Lag", 23, 8, "C"},          {"a.Industry", 23, 42, "C"},
    {"a.EndTerm", 23, 31, "C"},    {"b.LiefTermB", 47, 126, "C"},  {"b.WunschTerm", 47, 125, "C"},
    {"b.ErlKonto", 47, 32, "C"},
}};

// The next comma-separated part of an answer; false when no comma is left.
bool NaechsterTeil(SCString& rest, SCString& teil) {
  const long komma = rest.Find(',');
  if (komma < 0) return false;
  teil = rest.Left(komma);
  rest = rest.Mid(komma + 1);
  return true;
}
}  // namespace

bool SCORDIMP::PositionsschluesselAusDispauf(const SCString& posId, SCString& bstArt, SCString& auftrag,
                                             SCString& pos, SCString& upos) {
  bstArt = auftrag = pos = upos = SCString();
  if (posId.Find('"') >= 0) return false;
  SCString rest = LiesSQLWert("select BstArt, Auftrag, Pos, Upos from DISPAUF with(nolock) where PosIdnr = ?",
                              {SqlWert::Text(posId)});
  if (rest.IsEmpty()) return false;
  bstArt = SCString(CharAt(rest, 1));
  SCString teil;
  if (!NaechsterTeil(rest, teil)) return true;
  if (NaechsterTeil(rest, teil)) auftrag = WandleSQLWert(teil, 47, 10, "D");
  else return true;
  if (NaechsterTeil(rest, teil)) pos = WandleSQLWert(teil, 47, 11, "D");
  else return true;
  // The sub-position is brought into its field's number form like the order
  // and position numbers: as delivered it would never match a stored key.
  upos = WandleSQLWert(rest.Left(4), 47, 12, "D");
  return true;
}

bool SCORDIMP::BildeSyncAbfrage(const SCString& posTabelle, const SCString& dispoTabelle, const SCString& posId,
                                SCString& anweisung, std::vector<SqlWert>& werte, GridRtBase& mappe) {
  const SCString verbund = " from " + posTabelle + " b join " + dispoTabelle +
                           " a on b.BstArt = a.BstArt and b.Auftrag = a.Auftrag and b.Pos = a.Pos and b.Upos = a.Upos";
  werte = {SqlWert::Text(posId)};
  if (FesteSpaltenlisten) {
    SCString spalten;
    for (const SyncSpalte& s : kSyncSpalten) spalten = spalten.IsEmpty() ? SCString(s.spalte) : spalten + ", " + s.spalte;
    anweisung = "select " + spalten + verbund + " where b.PosIdnr = ?";
    return true;
  }
  SCString liste47, liste23;
  IniQueryValue("STKPST", "PC897-Sync47", liste47);
  IniQueryValue("STKPST", "PC897-Sync23", liste23);
  liste47 = TrimBlanks(liste47);
  liste23 = TrimBlanks(liste23);
  if (liste47.IsEmpty() && liste23.IsEmpty()) return false;
  GridRtBase feldliste{8};
  mappe.delete_all_rows();
  mappe.set_column_count(8);
  // LiesFeldliste of the other share is LeseDDSpalten here.
  LeseDDSpalten(feldliste, 47);
  LeseDDSpalten(feldliste, 23);
  SCString schluesselspalte, ungenutzt;
  const SCString b = BildeSpaltenliste(mappe, feldliste, liste47, "b", 47, 255, schluesselspalte);
  const SCString a = BildeSpaltenliste(mappe, feldliste, liste23, "a", 23, 0, ungenutzt);
  anweisung = "select " + b + ", " + a + verbund + " where " + schluesselspalte + " = ?";
  return true;
}

void SCORDIMP::UebernehmeSyncZeile(SqlErgebnis& erg, GridRtBase& mappe, SCString& pos, SCString& dispo,
                                   double& vorher, double& nachher, bool& mengeGebracht) {
  vorher = nachher = 0;
  mengeGebracht = false;
  if (FesteSpaltenlisten) {
    for (const SyncSpalte& s : kSyncSpalten) {
      SCString wert;
      const bool da = LiesSQLSpalte(erg, s.spalte + 2, wert);
      if (s.satzart == 23 && s.feld == 22 && da) {
        vorher = FieldNumber(dispo, 23, 22);
        nachher = Number(wert);
        mengeGebracht = true;
      }
      SCString& satz = s.satzart == 23 ? dispo : pos;
      ordimp::FeldSetzen(satz, s.satzart, s.feld, WandleSQLWert(wert, s.satzart, s.feld, s.typ));
      if (s.satzart == 23 && s.feld == 7) ordimp::FeldSetzen(pos, 47, 13, WandleSQLWert(wert, 47, 13, s.typ));
    }
    return;
  }
  for (long i = 0; i < mappe.row_count(); ++i) {
    GridRt& r = mappe.row(i);
    const long satzart = WholeNumber(r.get_data(0)), feld = WholeNumber(r.get_data(1));
    const SCString wert = LiesSQLSpalte(erg, r.get_data(2).c_str());
    if (TrimBlanks(wert).IsEmpty()) continue;
    SCString& satz = satzart == 23 ? dispo : pos;
    if (satzart == 23 && feld == 22) {
      vorher = FieldNumber(dispo, 23, 22);
      nachher = Number(wert);
      mengeGebracht = true;
    }
    ordimp::FeldSetzen(satz, satzart, feld, modutil::DatumEingabeUmwandeln(wert, satzart, feld));
  }
}

long SCORDIMP::SynchronisierePositionExtern() {
  frame::LocalBlock blk;
  const long a = static_cast<long>(appl);
  ExterneId = SCString();
  GV_STKPST_errortext = "";
  SCString posTabelle, textTabelle, dispoTabelle;
  {
    HookRt_xml_dom_impl anfrage;
    anfrage.Init();
    anfrage.LoadXml(GV_STKPST_xmldata.Get().c_str());
    auto attribut = [&](const char* pfad) {
      const char* v = anfrage.GetValueByXPath(pfad);
      return TrimBlanks(SCString(v ? v : ""));
    };
    ExterneId = attribut("//@linkpostingid");
    ExternePosId = attribut("//@itemno");
    ExterneTabelle = attribut("//@fromstoreno");
    posTabelle = attribut("//@batchno");
    textTabelle = attribut("//@serialno");
    dispoTabelle = attribut("//@costcenter");
    anfrage.UnInit();
  }
  if (ExterneId.IsEmpty() || ExternePosId.IsEmpty()) {
    SqlFehler("0", "Keine Auftrags- oder Positions-ID in der Anfrage");
    return 0;
  }
  for (const SCString* t : {&ExterneTabelle, &posTabelle, &dispoTabelle})
    if (t->IsEmpty() || !SqlAnfrageZulaessig(*t, {})) {
      if (t->IsEmpty()) SqlFehler("0", "Tabellenname fehlt in der Anfrage");
      return 0;
    }
  if (!SqlAnfrageZulaessig(textTabelle, {SqlWert::Text(ExterneId), SqlWert::Text(ExternePosId)})) return 0;
  SpaltenDispaufGelesen = SpaltenDispbewGelesen = false;

  SqlErgebnis auftrag;
  unsigned long status = 0;
  if (!LiesSQLErgebnis("select o.* from " + ExterneTabelle +
                           " o where o.OrderId = ? and o.Status = 'Posted' and o.PosID = ?",
                       {SqlWert::Text(ExterneId), SqlWert::Text(ExternePosId)}, " (11)", auftrag, status))
    return static_cast<long>(status);

  dbs::UnitOfWork einheit(a);
  if (!einheit.begun()) {
    SqlFehler("0", "Fehler bei Update Datei 47");
    return 0;
  }
  auto ende = [&](const char* code, const char* text) {
    SqlFehler(code, text);
    return 0L;
  };
  auto abschliessen = [&](long ergebnis) {
    if (ergebnis == 1 && einheit.Commit() != 0) return ende("0", "Auftragsdatenabgleich gescheitert");
    return ergebnis;
  };
  SCString importTyp, projekt, posId;
  for (; auftrag.AufZeile(); NaechsteSQLZeile(auftrag)) {
    SCString wert;
    if (LiesSQLSpalte(auftrag, "ImportType", wert)) importTyp = TrimBlanks(wert);
    if (LiesSQLSpalte(auftrag, "Project", wert)) projekt = wert;
    if (LiesSQLSpalte(auftrag, "PosID", wert)) posId = wert;
    if (importTyp == SCString("L")) {
      // LoeschePositionExtern of the other share is LoeschePositionAusSQL here.
      LetzterStatus = LoeschePositionAusSQL(posId);
      return abschliessen(LetzterStatus);
    }
    if (importTyp == SCString("N")) {
      // ErgaenzePositionExtern of the other share is ErzeugePositionAusSQL here.
      LetzterStatus = ErzeugePositionAusSQL(posId, ExterneId, posTabelle, textTabelle, dispoTabelle, projekt);
      return abschliessen(LetzterStatus);
    }
    SCString anweisung;
    std::vector<SqlWert> werte;
    GridRtBase mappe{8};
    if (posId.Find('"') >= 0 || !BildeSyncAbfrage(posTabelle, dispoTabelle, posId, anweisung, werte, mappe))
      return ende("-3", "Keine INI-Einträge für Synchronisation vorhanden.");
    SqlErgebnis zeilen;
    if (!LiesSQLErgebnis(anweisung, werte, "(12)", zeilen, status)) return static_cast<long>(status);
    for (; zeilen.AufZeile(); NaechsteSQLZeile(zeilen)) {
      SCString bstArt, nr, posNr, upos;
      if (!PositionsschluesselAusDispauf(posId, bstArt, nr, posNr, upos))
        return ende("", "Kein passender Auftrag gefunden.");
      SCString pos = BlankRecord(47), dispo = BlankRecord(23);
      PutField(pos, 47, 9, bstArt);
      PutField(pos, 47, 10, nr);
      PutField(pos, 47, 11, posNr);
      PutField(pos, 47, 12, upos);
      ULONG posIsn = 0, dispoIsn = 0;
      LetzterStatus = static_cast<long>(DbsSelect(a, 47, 0, 1, pos, posIsn));
      if (LetzterStatus != 0) return ende("", "Kein passender Auftrag (47) gefunden.");
      PutField(dispo, 23, 9, bstArt);
      PutField(dispo, 23, 11, nr);
      PutField(dispo, 23, 12, posNr);
      PutField(dispo, 23, 40, upos);
      LetzterStatus = static_cast<long>(DbsSelect(a, 23, 0, 4, dispo, dispoIsn));
      if (LetzterStatus != 0) return ende("", "Kein passender Auftrag (23) gefunden.");
      double vorher = 0, nachher = 0;
      bool mengeGebracht = false;
      const SCString dispoAlt = dispo;
      if (importTyp == SCString("K")) {
        UebernehmeSyncZeile(zeilen, mappe, pos, dispo, vorher, nachher, mengeGebracht);
        SCString posGelesen = pos;
        if (DbsLockSelected(a, 47, 1, 1, posGelesen, posIsn) != 0)
          return ende("", "Auftragsposition (Datei 47) konnte nicht gesperrt werden");
        LetzterStatus = static_cast<long>(DbsUpdate(a, 47, pos, posIsn, 0));
        if (LetzterStatus != 0 && LetzterStatus != 42 && LetzterStatus != 44) {
          LetzterStatus = 7;
          return ende("7", "Fehler bei Update Datei 47");
        }
        SCString gelesen = dispoAlt;
        if (DbsLockSelected(a, 23, 1, 4, gelesen, dispoIsn) != 0)
          return ende("", "Auftragsposition (Datei 23) konnte nicht gesperrt werden");
        LetzterStatus = static_cast<long>(DbsUpdate(a, 23, dispo, dispoIsn, 0));
        if (LetzterStatus != 0 && LetzterStatus != 42 && LetzterStatus != 44) {
          LetzterStatus = 7;
          return ende("7", "Fehler bei Update Datei 23");
        }
        DbsUnlock(a, 47, 1, posIsn);
        DbsUnlock(a, 23, 1, dispoIsn);
      }
      if (mengeGebracht && nachher != vorher) {
        // The order stock is re-set: the position's former open quantity
        // comes off, its new one goes on (adding the whole new quantity to
        // what is booked already would count it twice).
        Satzpuffer(47) = pos;
        Satzpuffer(23) = dispoAlt;
        LetzterStatus = SetzeAuftragsbestand(1, 1);
        if (LetzterStatus == 0) {
          Satzpuffer(23) = dispo;
          LetzterStatus = SetzeAuftragsbestand(0, 1);
        }
        if (LetzterStatus != 0) return ende("0", "Auftragsbestand neu setzen ist gescheitert");
        SCString kopf = BlankRecord(38);
        PutField(kopf, 38, 1, WandleSQLWert(nr, 38, 1, "D"));
        ULONG kopfIsn = 0;
        if (DbsSelect(a, 38, 1, 1, kopf, kopfIsn) != 0) return ende("", "Kein passender Auftrag gefunden.");
        HookRtInstance instanz;
        HookRtDataMWI daten(7201);
        SCString text1, text2;
        long zahl = 0;
        LetzterStatus =
            KA_AB_Abgleich(appl, instanz, daten, kopf, static_cast<long>(kopfIsn), 38, 4, 0, text1, zahl, text2);
        DbsUnlock(a, 38, 1, kopfIsn);
        if (LetzterStatus != 0) return ende("0", "Auftragsdatenabgleich gescheitert");
      }
      ++AnzahlPositionen;
      if (!FesteSpaltenlisten) break;
    }
  }
  return abschliessen(1);
}

long SCORDIMP::LoeschePositionAusSQL(const SCString& posId) {
  const long a = static_cast<long>(appl);
  auto ende = [&](const char* code, const char* text) {
    SqlFehler(code, text);
    return 0L;
  };
  SCString bstArt, nr, posNr, upos;
  if (!PositionsschluesselAusDispauf(posId, bstArt, nr, posNr, upos))
    return ende("", "Keine passende Auftragposition gefunden.");
  SCString pos = BlankRecord(47), dispo = BlankRecord(23);
  PutField(pos, 47, 9, bstArt);
  PutField(pos, 47, 10, nr);
  PutField(pos, 47, 11, posNr);
  PutField(pos, 47, 12, upos);
  ULONG posIsn = 0, dispoIsn = 0;
  LetzterStatus = static_cast<long>(DbsSelect(a, 47, 0, 1, pos, posIsn));
  if (LetzterStatus != 0) return ende("", "Kein passender Auftrag gefunden.");
  PutField(dispo, 23, 9, bstArt);
  PutField(dispo, 23, 11, nr);
  PutField(dispo, 23, 12, posNr);
  PutField(dispo, 23, 40, upos);
  LetzterStatus = static_cast<long>(DbsSelect(a, 23, 0, 4, dispo, dispoIsn));
  if (LetzterStatus != 0) return ende("", "Kein passender Auftrag gefunden.");
  Satzpuffer(47) = pos;
  Satzpuffer(23) = dispo;
  if (SetzeAuftragsbestand(1, 1) != 0) return ende("0", "Auftragsbestand neu setzen ist gescheitert");
  struct Satz {
    long satzart, index;
    SCString* satz;
    ULONG isn;
  } saetze[] = {{47, 1, &pos, posIsn}, {23, 4, &dispo, dispoIsn}};
  for (Satz& s : saetze) {
    if (DbsLockSelected(a, s.satzart, 1, s.index, *s.satz, s.isn) != 0)
      return ende("", "Auftragsposition konnte nicht gesperrt werden");
    LetzterStatus = static_cast<long>(DbsDelete(a, s.satzart, *s.satz, s.isn));
    if (LetzterStatus != 0 && LetzterStatus != 19) return ende("", "Auftragsposition konnte nicht gelöscht werden");
    DbsUnlock(a, s.satzart, 1, s.isn);
  }
  SCString kopf = BlankRecord(38);
  PutField(kopf, 38, 1, WandleSQLWert(nr, 38, 1, "D"));
  ULONG kopfIsn = 0;
  if (DbsSelect(a, 38, 1, 1, kopf, kopfIsn) != 0) return ende("0", "Datei 38 konnte nicht gesperrt werden");
  HookRtInstance instanz;
  HookRtDataMWI daten(7201);
  SCString text1, text2;
  long zahl = 0;
  LetzterStatus = KA_AB_Abgleich(appl, instanz, daten, kopf, static_cast<long>(kopfIsn), 38, 4, 0, text1, zahl, text2);
  DbsUnlock(a, 38, 1, kopfIsn);
  if (LetzterStatus != 0) return ende("0", "Auftragsdatenabgleich gescheitert");
  return 1;
}

long SCORDIMP::ErzeugePositionAusSQL(const SCString& posId, const SCString& auftragId, const SCString& posTabelle,
                                     const SCString& textTabelle, const SCString& dispoTabelle,
                                     const SCString& projekt) {
  const long a = static_cast<long>(appl);
  auto ende = [&](const char* code, const char* text) {
    SqlFehler(code, text);
    return 0L;
  };
  if (!SqlAnfrageZulaessig(posTabelle, {SqlWert::Text(posId), SqlWert::Text(auftragId)})) return 0;
  SqlErgebnis zeilen;
  unsigned long status = 0;
  if (!LiesSQLErgebnis("select p.* from " + posTabelle + " p where p.PosIdnr = ?", {SqlWert::Text(posId)}, "(22)",
                       zeilen, status))
    return static_cast<long>(status);
  SCString pos = BlankRecord(47), kopf, textsatz;
  ULONG kopfIsn = 0;
  bool kopfGelesen = false;
  char hauptArt = ' ';
  for (; zeilen.AufZeile(); NaechsteSQLZeile(zeilen)) {
    PositionAusSQLZeile(zeilen, pos);
    Satzpuffer(23) = BlankRecord(23);
    Satzpuffer(47) = pos;
    const SCString auftragNr = LiesSQLWert("select Auftrag from KKOPF with(nolock) where AuftragID = ?",
                                           {SqlWert::Text(auftragId)});
    long long nummer = 0;
    if (!ordimp::SqlGanzeZahl(auftragNr, nummer)) return ende("", "Kein passender Auftrag gefunden.");
    const char art = CharAt(FieldText(pos, 47, 1), 1);
    long p = WholeNumber(FieldText(pos, 47, 11)), u = WholeNumber(FieldText(pos, 47, 12));
    // A position number already taken in the order gives way to the
    // highest one plus 10, sub-position 10.
    const SCString belegt =
        LiesSQLWert("select Auftrag from DISPAUF where Auftrag = ? and Pos = ? and Upos = ?",
                    {SqlWert::Zahl(nummer), SqlWert::Zahl(p), SqlWert::Text(FieldText(pos, 47, 12))});
    if (!belegt.IsEmpty()) {
      const SCString hoechste =
          LiesSQLWert("select Pos, Upos, Auftrag from DISPAUF where Auftrag = ? order by Pos desc", {SqlWert::Zahl(nummer)});
      p = hoechste.IsEmpty() ? 10 : WholeNumber(hoechste.Left(hoechste.Find(',') < 0 ? hoechste.GetLength() : hoechste.Find(','))) + 10;
      u = 10;
      PutField(pos, 47, 11, WandleSQLWert(SCString(std::to_string(p)), 47, 11, "D"));
      PutField(pos, 47, 12, WandleSQLWert(SCString(std::to_string(u)), 47, 12, "D"));
    }
    const SCString nrFeld = WandleSQLWert(SCString(std::to_string(nummer)), 38, 1, "D");
    if (!kopfGelesen) {
      kopf = BlankRecord(38);
      PutField(kopf, 38, 1, nrFeld);
      if (DbsSelect(a, 38, 1, 1, kopf, kopfIsn) != 0) return ende("", "Kein passender Auftrag gefunden.");
      kopfGelesen = true;
    }
    u = WholeNumber(FieldText(pos, 47, 12));
    if (u == 10) hauptArt = art;
    if (art == 'F' || (hauptArt == 'F' && u > 10)) {
      pos = BlankRecord(47);
      continue;
    }
    const SCString artText(art);
    Satzpuffer(47) = pos;
    Satzpuffer(38) = kopf;
    if (InitAuftragsposition(artText, 2) != 0)
      return ende("0", "Dispo zur Auftragsposition konnte nicht initialisiert werden");
    SCString dispo = Satzpuffer(23);
    const SCString feld32 = MidPadded(Satzpuffer(47), DDp(47, 32), 10);
    if (art != 'T' && FuellePositionAusTeil(artText, 0, SCString()) != 0)
      return ende("0", "Weitere Vorbelegung Artikel gescheitert oder Artikel nicht vorhanden");
    dispo = Satzpuffer(23);
    pos = Satzpuffer(47);
    OverwriteAt(pos, DDp(47, 32), feld32);
    if (art == 'T') {
      // UebernehmeTexteAusSQL of the other share is UebernehmeTexteExtern here.
      if (UebernehmeTexteExtern(textTabelle, pos, textsatz, nrFeld, kopf, p, u) != 0)
        return ende("0", "Text zur Position nicht gefunden!!! ");
    } else if (art != 'Z' && art != 'A') {
      // UebernehmeDisposAusSQL of the other share is UebernehmeDispoExtern here.
      if (UebernehmeDispoExtern(dispoTabelle, pos, dispo) != 0)
        return ende("0", "Dispositionen zur Position nicht gefunden!!! ");
    }
    PutField(dispo, 23, 11, WandleSQLWert(nrFeld, 23, 11, "D"));
    PutFieldIfDefined(dispo, 23, 18, projekt);
    PutField(dispo, 23, 12, WandleSQLWert(SCString(std::to_string(p)), 23, 12, "D"));
    PutField(dispo, 23, 40, WandleSQLWert(SCString(std::to_string(u)), 23, 40, "D"));
    PutField(pos, 47, 10, WandleSQLWert(nrFeld, 47, 10, "D"));
    PutFieldIfDefined(pos, 47, 55, projekt);
    PutField(pos, 47, 11, WandleSQLWert(SCString(std::to_string(p)), 47, 11, "D"));
    PutField(pos, 47, 12, WandleSQLWert(SCString(std::to_string(u)), 47, 12, "D"));
    if (HasField(47, 48) && HasField(38, 52)) PutField(pos, 47, 48, FieldText(kopf, 38, 52));
    SCString kunde = BlankRecord(41);
    PutField(kunde, 41, 3, FieldText(kopf, 38, 13));
    if (DbsSelect(a, 41, 0, 1, kunde) != 0) return ende("0", "Kundennummer unbekannt.");
    Satzpuffer(41) = kunde;
    SCString& s43 = Satzpuffer(43);
    s43 = BlankRecord(43);
    PutField(s43, 43, 3, "1");
    PutField(s43, 43, 5, FieldText(kunde, 41, 3));
    PutField(s43, 43, 6, MidPadded(pos, DDp(47, 13), DDl(6, 3)));
    Satzpuffer(23) = dispo;
    Satzpuffer(47) = pos;
    Satzpuffer(38) = kopf;
    if (art != 'T') {
      ZugriffsartSatz43 = 1;
      IndexSatz43 = 1;
      LeseSatz43(1);
      Preisberechnungsart = 4;
      BerechnePosPreisKunde();
      dispo = Satzpuffer(23);
      pos = Satzpuffer(47);
    }
    ULONG isn = 0;
    if (art != 'T' && art != 'Z' && art != 'A' && art != 'F') {
      LetzterStatus = static_cast<long>(DbsInsert(a, 23, dispo, isn, 0));
      if (LetzterStatus != 0) return ende("0", "Positionssdatz Datei 23 anlegen gescheitert");
    }
    isn = 0;
    LetzterStatus = static_cast<long>(DbsInsert(a, 47, pos, isn, 0));
    if (LetzterStatus != 0) return ende("0", "Positionssatz Datei 47 anlegen gescheitert");
    Satzpuffer(38) = kopf;
    Satzpuffer(47) = pos;
    Satzpuffer(23) = dispo;
    if (SetzeAuftragsbestand(0, 1) != 0) return ende("0", "Auftragsbestand neu setzen ist gescheitert");
    ++AnzahlPositionen;
    pos = BlankRecord(47);
  }
  // Without a single row there is no order to reconcile: the request ends
  // with the message of the empty answer.
  if (!kopfGelesen) return ende("0", "Die durch das Programm angeforderte SQL-Abfrage(22) lieferte kein Ergebnis");
  HookRtInstance instanz;
  HookRtDataMWI daten(7201);
  SCString text1, text2;
  long zahl = 0;
  LetzterStatus = KA_AB_Abgleich(appl, instanz, daten, kopf, static_cast<long>(kopfIsn), 38, 4, 0, text1, zahl, text2);
  DbsUnlock(a, 38, 1, kopfIsn);
  if (LetzterStatus != 0) return ende("0", "Auftragsdatenabgleich gescheitert");
  return 1;
}
