// S-lines (structure lines, line kind 5) of an item line: the part rule that
// decides whether an item line gets the alternative first page and its parts
// list, the generator that prepares one S-line per call from the item part's
// parts list, and the sub-position that places a generated line below its
// item line.
#include "frame/fields.h"
#include "runlib/mim.h"
#include "slsdoc.h"

using namespace frame::fields;

namespace {
bool Formatieren(EASvcFormatValue& anfrage, long appl, double wert, long rt, long f, SCString& text) {
  anfrage.appl = appl;
  anfrage.lModus = 1;
  anfrage.dWert = wert;
  anfrage.sFormat = DDf(rt, f);
  if (SvcFormatValue(anfrage) != 0 || anfrage.lFehler != 0) return false;
  text = FitRight(TrimBlanks(anfrage.sErgebnis), DDl(rt, f));
  return true;
}
}  // namespace

// The part rule for an item line whose part was just read into TeilSatz: a
// part-number prefix (P800 characters 9-10, unless character 68 is "1") or,
// without the prefix rule, part field 40 = "1" gives the normal first page.
void SCSLSDOC::SondermaskeSetzen() {
  frame::LocalBlock blk;
  Sondermaske = WAHR;
  if (ZeilenArt != 4) return;
  const SCString teil = MidPadded(PosSatz, DDp(rtype::POSITION, 13), 25);
  if (!P800Schalter68) {
    const SCString praefix = MID(P800Wert9 + "  ", 1, 2);
    if (!IsBlank(praefix) && MID(teil, 1, 2) == praefix) Sondermaske = FALSCH;
  } else if (FieldTextIfDefined(TeilSatz, rtype::TEILESTAMM, 40) == "1") {
    Sondermaske = FALSCH;
  }
}

// Draws the line just generated on the current row of the position list.
void SCSLSDOC::GenerierteZeileZeigen() {
  frame::LocalBlock blk;
  MaskenArt = ZeilenArt;
  MaskenSpalte = 1;
  MaskeErmitteln();
  if (Antwort < 0) return;
  MaskePosition = MaskenName;
  long feld = 0, taste = ZeilenTabelle(TabellenZeile, 1), dritte = 0;
  DbStatus = MimBeginDialog(static_cast<long>(appl), 1, feld, taste, MaskePosition.c_str(), &feld, &taste, &dritte);
}

void SCSLSDOC::StrukturZeilenErzeugen() {
  frame::LocalBlock blk;
  const long a = static_cast<long>(appl);
  const long p = rtype::POSITION, d = rtype::DISPOSATZ, sl = rtype::STUECKLISTE;
  const SCString kopfTeil = MidPadded(ErstePosSatz, DDp(p, 13), 25);
  auto ende = [&] { SZeilenEnde = 1; };
  if (SZeilenSchritt == 1) {
    TeilSatz = BlankRecord(rtype::TEILESTAMM);
    PutFieldIfDefined(TeilSatz, rtype::TEILESTAMM, 3, kopfTeil);
    OpTeil = 0;
    TeilIO();
    if (Antwort < 0) return;
    if (DbStatus != dbs::kOk) TeilSatz = BlankRecord(rtype::TEILESTAMM);
    double faktor = FieldNumberIfDefined(ErsteDispoSatz, d, 34);
    double basis = FieldNumberIfDefined(TeilSatz, rtype::TEILESTAMM, 15);
    if (faktor == 0) faktor = 1;
    if (basis == 0) basis = 1;
    SZMenge = FieldNumberIfDefined(ErsteDispoSatz, d, 22) * faktor / basis;
    SZBasismenge = basis;
    SLLetzteZeile = SCString();
  }
  SZeilenEnde = 0;
  // The definition records of this installation carry no component lines:
  // an item line on its normal first page has no S-lines to generate.
  if (!Sondermaske) return ende();

  // The next valid line of the item part's first-level parts list.
  OverwriteAt(Maskenpuffer, 1400, kopfTeil);
  if (SZeilenSchritt == 1 || SLLetzteZeile.IsEmpty()) {
    OpSatz196 = 1;
  } else {
    Arbeitssatz = SLLetzteZeile;
    OpSatz196 = 2;
  }
  StuecklistenzeileSuchen();
  if (Antwort < 0) return;
  if (DbStatus != dbs::kOk) return ende();
  const SCString zeile = Arbeitssatz;
  SLLetzteZeile = zeile;
  const SCString komponente = MidPadded(zeile, DDp(sl, 7), 25);
  if (komponente == kopfTeil) {
    Interaktion.sMeldung = "F435028";
    MeldungSammelnOderZeigen();
    return ende();
  }

  // The new line: preset from the header, under the item's position number.
  ZeilenArt = 5;
  MaskenArt = 5;
  PositionVorbelegen();
  if (Antwort < 0) return;
  if (VorbelegAblehnung) return ende();
  PositionIniVorbelegen(2);
  PutFieldIfDefined(PosSatz, p, 11, FieldTextIfDefined(ErstePosSatz, p, 11));
  PutFieldIfDefined(DispoSatz, d, 12, FieldTextIfDefined(ErstePosSatz, p, 11));
  PutFieldIfDefined(PosSatz, p, 13, komponente);
  PutFieldIfDefined(DispoSatz, d, 7, komponente);
  UebernahmeModus = 4;
  PositionAusTeil();
  if (Antwort < 0) return;
  if (UebernahmeErgebnis == 3) {
    MeldungSammelnOderZeigen();
    return ende();
  }
  if (UebernahmeErgebnis != 0) return ende();

  // Quantity: per basis quantity of the assembly times the item quantity.
  double jeBasis = FieldNumberIfDefined(zeile, sl, 8);
  if (SLmenge0 == 1 && jeBasis == 0) jeBasis = 1;
  const double q = jeBasis * SZMenge;
  double faktor = FieldNumberIfDefined(DispoSatz, d, 34);
  if (faktor == 0) faktor = 1;
  SCString text;
  if (!Formatieren(FormatAnfrage, a, q / faktor, d, 22, text)) {
    ParameterSetzen(Interaktion.sPar1, TrimBlanks(STR(FormatAnfrage.lFehler)));
    Interaktion.sMeldung = "F000087";
    MeldungSammelnOderZeigen();
    Antwort = -2;
    return;
  }
  PutFieldIfDefined(DispoSatz, d, 22, text);
  PutFieldIfDefined(DispoSatz, d, 23, text);
  const long schalter5 = BelegSchalter(5);
  if ((schalter5 & 1) == 0) PutFieldIfDefined(DispoSatz, d, 24, text);
  if (S_ZEILEMNGLIEF > 0) {
    const double bestellt = FieldNumberIfDefined(ErsteDispoSatz, d, 22);
    const double r = bestellt == 0 ? 0 : FieldNumberIfDefined(ErsteDispoSatz, d, 24) / bestellt;
    SCString lief;
    if (Formatieren(FormatAnfrage, a, FieldNumberIfDefined(DispoSatz, d, 22) * r, d, 24, lief))
      PutFieldIfDefined(DispoSatz, d, 24, lief);
  }
  if ((schalter5 & 2) == 0 && FieldTextIfDefined(KopfPuffer, KopfSatzart, 8) != MID(RestKennungen, 28, 1))
    PutFieldIfDefined(DispoSatz, d, 26, text);

  // Price and value of the S-line from its own part's condition.
  Menge = FieldNumberIfDefined(DispoSatz, d, 22);
  KondKontext = 4;
  KonditionenErmitteln();
  if (Antwort < 0) return;
  PositionswertBerechnen();
  if (Antwort < 0) return;

  // Sub-position below the item line.
  PosPuffer = ErstePosSatz;
  UposDirekt = 0;
  UnterpositionErmitteln();
  if (Antwort < 0) return;
  if (UposFehler) return ende();
  GenerierteZeileZeigen();
  if (Antwort < 0) return;
}

// The sub-position of a generated line: the step of the menu after the last
// line of the item's position (or the next free number when the step would
// pass the largest sub-position). F435021 when the position has no room.
void SCSLSDOC::UnterpositionErmitteln() {
  frame::LocalBlock blk;
  const long a = static_cast<long>(appl);
  const long p = rtype::POSITION, d = rtype::DISPOSATZ;
  UposFehler = 0;
  const long schritt = UposSchritt > 0 ? UposSchritt : 1;
  const SCString basis = PosPuffer;
  long neu = schritt;
  if (!UposDirekt) {
    // The last line of the position: from the key above the largest
    // sub-position one step back through index 1.
    SCString suche = BlankRecord(p);
    for (long f : {9L, 10L, 11L}) PutFieldIfDefined(suche, p, f, FieldTextIfDefined(basis, p, f));
    PutFieldIfDefined(suche, p, 12, SCString(DDl(p, 12), '9'));
    ULONG isn = 0;
    SCString satz = suche;
    ULONG st = DbsSelect(a, p, 0, 1, satz, isn);
    bool belegt = st == dbs::kOk;
    long letzte = 0;
    if (!belegt) {
      st = DbsFetchPrev(a, p, 0, 1, satz, isn);
      if ((st == dbs::kOk || st == dbs::kOutsideRange) && FieldTextIfDefined(satz, p, 9) == FieldTextIfDefined(basis, p, 9) &&
          FieldTextIfDefined(satz, p, 10) == FieldTextIfDefined(basis, p, 10) &&
          FieldTextIfDefined(satz, p, 11) == FieldTextIfDefined(basis, p, 11))
        letzte = WholeNumber(TrimBlanks(FieldTextIfDefined(satz, p, 12)));
    }
    neu = letzte + schritt;
    if (neu > MaxUnterposition) neu = letzte + 1;
    if (belegt || neu > MaxUnterposition) {
      UposFehler = 1;
      Interaktion.sMeldung = "F435021";
      MeldungZeigen();
      return;
    }
  }
  SCString text;
  if (!Formatieren(FormatAnfrage, a, static_cast<double>(neu), p, 12, text)) {
    UposFehler = 1;
    Interaktion.sMeldung = "F435021";
    MeldungZeigen();
    return;
  }
  PutFieldIfDefined(PosSatz, p, 12, text);
  PutFieldIfDefined(DispoSatz, d, 12, FieldTextIfDefined(PosSatz, p, 11));
  PutFieldIfDefined(DispoSatz, d, 40, text);
}

// After a changed item line was stored: a changed ordered quantity (INI
// S-ZEILEMNG), delivered quantity (S-ZEILEMNGLIEF) or delivery date
// (S-ZEILETERM) is carried into the open S-lines of its position, after a
// question where the setting is 1. DispoVorher holds the item's dispo record
// as it was, DispoSatz and PosSatz the item line as stored. The S-lines, their
// dispo records and the committed quantities change in one unit of work;
// F435072 names the S-line at which a failure stopped it.
void SCSLSDOC::SZeilenDispoAnpassen() {
  frame::LocalBlock blk;
  const long a = static_cast<long>(appl);
  const long p = rtype::POSITION, d = rtype::DISPOSATZ;
  if (!PositionVorhanden || !Sondermaske || ZeilenArt != 4 || FieldTextIfDefined(PosSatz, p, 46) == "2") return;
  if (S_ZEILEMNG == 0 && S_ZEILEMNGLIEF == 0 && S_ZEILETERM == 0) return;
  const double alt22 = FieldNumberIfDefined(DispoVorher, d, 22), neu22 = FieldNumberIfDefined(DispoSatz, d, 22);
  const double verhaeltnis = alt22 == 0 ? 1 : neu22 / alt22;
  bool q = S_ZEILEMNG > 0 && verhaeltnis != 0 && verhaeltnis != 1;
  const bool lief24 = FieldTextIfDefined(DispoVorher, d, 24) != FieldTextIfDefined(DispoSatz, d, 24);
  bool f = S_ZEILEMNGLIEF > 0 && lief24;
  const double liefVerhaeltnis = neu22 == 0 ? 0 : FieldNumberIfDefined(DispoSatz, d, 24) / neu22;
  const bool termin31 = FieldTextIfDefined(DispoVorher, d, 31) != FieldTextIfDefined(DispoSatz, d, 31);
  bool t = S_ZEILETERM > 0 && termin31;
  if (t && S_ZEILETERM == 1) {
    Interaktion.sMeldung = "Q435036";
    FrageZeigen();
    if (Antwort == 2) t = false;
    Antwort = 0;
  }
  if (!q && !f && !t) return;
  const bool fragQ = S_ZEILEMNG == 1 && q, fragF = S_ZEILEMNGLIEF == 1 && f;
  if (fragQ || fragF) {
    Interaktion.sMeldung = fragQ && fragF ? "Q435024" : fragQ ? "Q435016" : "Q435023";
    FrageZeigen();
    if (Antwort == 2) q = f = false;
    Antwort = 0;
  }
  if (!q && !f && !t) return;

  // The item line's buffers come back after the walk.
  const SCString posGemerkt = PosSatz, dispoGemerkt = DispoSatz, gelesenGemerkt = PosGelesen, altGemerkt = DispoAlt,
                 teilGemerkt = TeilSatz;
  const long isnPos = IsnPosition, isnDispo = IsnDispo;
  const SCString buchstabe = MID(RestKennungen, 2, 1);
  SCString upos, teilNr;
  dbs::UnitOfWork einheit(a);
  bool fehler = !einheit.begun();
  SCString satz = posGemerkt;
  PutFieldIfDefined(satz, p, 1, buchstabe);
  PutFieldIfDefined(satz, p, 12, SPACE(DDl(p, 12)));
  ULONG isn = 0;
  ULONG st = fehler ? dbs::kNotFound : DbsSelect(a, p, 0, 3, satz, isn);
  auto zahl = [&](SCString& r, long rt, long feld, double wert) {
    SCString text;
    FormatAnfrage.appl = a;
    FormatAnfrage.lModus = 1;
    FormatAnfrage.dWert = wert;
    FormatAnfrage.sFormat = DDf(rt, feld);
    if (SvcFormatValue(FormatAnfrage) != 0 || FormatAnfrage.lFehler != 0) return false;
    PutFieldIfDefined(r, rt, feld, FitRight(TrimBlanks(FormatAnfrage.sErgebnis), DDl(rt, feld)));
    return true;
  };
  while (!fehler && (st == dbs::kOk || st == dbs::kNextDelivered)) {
    if (FieldTextIfDefined(satz, p, 9) != FieldTextIfDefined(posGemerkt, p, 9) ||
        FieldTextIfDefined(satz, p, 10) != FieldTextIfDefined(posGemerkt, p, 10) ||
        FieldTextIfDefined(satz, p, 11) != FieldTextIfDefined(posGemerkt, p, 11) ||
        MID(FieldTextIfDefined(satz, p, 1), 1, 1) != buchstabe)
      break;
    if (MID(FieldTextIfDefined(satz, p, 2), 1, 1) != "E") {
      PosPuffer = satz;
      DispoLesen();
      if (Antwort < 0) {
        fehler = true;
        break;
      }
      const SCString vorher = DispoAlt;
      PosSatz = satz;
      DispoSatz = DispoAlt;
      ULONG dIsn = static_cast<ULONG>(IsnDispo);
      if (DbsLockSelected(a, p, 1, 1, PosSatz, isn) != dbs::kOk || DbsLockSelected(a, d, 1, 4, DispoSatz, dIsn) != dbs::kOk) {
        fehler = true;
        break;
      }
      if (f && !zahl(DispoSatz, d, 24, FieldNumberIfDefined(DispoSatz, d, 22) * liefVerhaeltnis)) fehler = true;
      if (t) {
        PutFieldIfDefined(DispoSatz, d, 31, FieldTextIfDefined(dispoGemerkt, d, 31));
        PutFieldIfDefined(PosSatz, p, 54, FieldTextIfDefined(dispoGemerkt, d, 31));
      }
      if (q && !fehler) {
        const double menge = FieldNumberIfDefined(DispoSatz, d, 22) * verhaeltnis;
        fehler = !zahl(DispoSatz, d, 22, menge) ||
                 !zahl(DispoSatz, d, 23, FieldNumberIfDefined(DispoSatz, d, 22) - FieldNumberIfDefined(DispoSatz, d, 25));
        if (!fehler && FieldTextIfDefined(vorher, d, 24) == FieldTextIfDefined(vorher, d, 22))
          PutFieldIfDefined(DispoSatz, d, 24, FieldTextIfDefined(DispoSatz, d, 22));
        if (!fehler && FieldTextIfDefined(vorher, d, 26) == FieldTextIfDefined(vorher, d, 22))
          PutFieldIfDefined(DispoSatz, d, 26, FieldTextIfDefined(DispoSatz, d, 22));
        if (!fehler) {
          PositionswertBerechnen();
          fehler = WertUeberlauf != 0 || Antwort < 0;
        }
      }
      if (!fehler && (DbsUpdate(a, p, PosSatz, isn, 0) != dbs::kOk || DbsUpdate(a, d, DispoSatz, dIsn, 0) != dbs::kOk))
        fehler = true;
      if (!fehler && q && FieldTextIfDefined(posGemerkt, p, 46) != "1") {
        DispoPuffer = DispoSatz;
        Ausbuchmenge = FieldNumberIfDefined(vorher, d, 23) - FieldNumberIfDefined(DispoSatz, d, 23);
        BedarfModus = 3;
        BedarfsmengeAusbuchen();
        if (Antwort < 0) {
          Antwort = 0;
          Interaktion.sMeldung = "F531046";
          MeldungZeigen();
        }
      }
      if (fehler) break;
      upos = RTRIM(FieldTextIfDefined(PosSatz, p, 12));
      teilNr = LTRIM(FieldTextIfDefined(PosSatz, p, 13));
    }
    st = DbsFetchNext(a, p, 0, 3, satz, isn);
  }
  if (fehler) {
    if (einheit.begun()) einheit.Rollback();
    ParameterSetzen(Interaktion.sPar1, upos);
    ParameterSetzen(Interaktion.sPar2, teilNr);
    Interaktion.sMeldung = "F435072";
    MeldungZeigen();
  } else if (einheit.Commit() != dbs::kOk) {
    Interaktion.sMeldung = "F435072";
    MeldungZeigen();
  }
  AlleSperrenAufheben();
  PosSatz = posGemerkt;
  DispoSatz = dispoGemerkt;
  PosGelesen = gelesenGemerkt;
  DispoAlt = altGemerkt;
  TeilSatz = teilGemerkt;
  IsnPosition = isnPos;
  IsnDispo = isnDispo;
  ZeilenArt = 4;
  Antwort = 0;
}
