// The spare-parts explosion: the parts list of a machine or assembly walked
// into the spare-parts table, one group row per direct component and below
// it one row per spare part found under that component (part field 58 the
// spare-part class, filtered by the class of the spare-parts dialog). A
// spare part that occurs twice in one group is one row with the summed
// quantity. The walk does not look below a spare part.
#include "frame/fields.h"
#include "runlib/ini.h"
#include "slsdoc.h"

using namespace frame::fields;

long SCSLSDOC::ErsatzteileAufloesen(const SCString& teil) {
  frame::LocalBlock blk;
  const long a = static_cast<long>(appl);
  const long t = rtype::TEILESTAMM, sl = rtype::STUECKLISTE;
  ErsatzteilTabelle.set_column_count(4);
  ErsatzteilTabelle.delete_all_rows();
  ErsatzteilZeilen = 0;
  const SCString kopf = FitLeft(FieldTextIfDefined(teil, t, 3), 25);
  IniLesen("SLSDOC", "ET-STL-Menge");
  const long mengenArt = TrimBlanks(IniText) == "2" ? 2 : 1;
  double basis = FieldNumberIfDefined(teil, t, 15);
  if (basis == 0) basis = 1;
  double stufenMenge[kSLMaxStufen + 2] = {};
  stufenMenge[1] = 1 / basis;
  long ergebnis = 5, gruppe = -1;
  const SCString klasse = MID(ErsatzteilKlasse + " ", 1, 1);
  const SCString stichtag = IsBlank(ErsatzteilStichtag) ? MID(GV_termin.Get() + "        ", 1, 8) : ErsatzteilStichtag;
  auto zeigen = [&](const char* schluessel, const SCString& par1, const SCString& par2) {
    Interaktion.sPar1 = SCString(20, ' ');
    Interaktion.sPar2 = SCString(20, ' ');
    if (!par1.IsEmpty()) ParameterSetzen(Interaktion.sPar1, par1);
    if (!par2.IsEmpty()) ParameterSetzen(Interaktion.sPar2, par2);
    Interaktion.sMeldung = schluessel;
    MeldungZeigen();
  };
  auto teilLesen = [&](const SCString& nummer, SCString& satz) {
    satz = BlankRecord(t);
    PutField(satz, t, 3, nummer);
    ULONG isn = 0;
    return DbsSelect(a, t, 0, 1, satz, isn) == dbs::kOk;
  };
  auto zeileAnhaengen = [&](const SCString& isn, const char* art, const SCString& menge, const SCString& nummer) {
    const long r = ErsatzteilTabelle.insert_row(-1);
    if (r < 0) return r;
    GridRt& z = ErsatzteilTabelle.row(r);
    z.set_data(0, isn);
    z.set_data(1, art);
    z.set_data(2, menge);
    z.set_data(3, nummer);
    ErsatzteilZeilen = ErsatzteilTabelle.row_count();
    return r;
  };

  SLKopfTeil = kopf;
  SLOhneUnterzeilen = 1;
  SLSchritt = 1;
  SCString eltern = BlankRecord(t), komponente;
  for (;;) {
    NaechsteStuecklistenzeile();
    if (SLEnde == 2) return ergebnis;
    if (SLEnde != 0) {
      zeigen("F829001", SCString(), SCString());
      return 3;
    }
    AbbruchAnfrage.appl = a;
    AbbruchAnfrage.sText = TrimBlanks(FieldTextIfDefined(SLZeile, sl, 7));
    SvcCancelBox(AbbruchAnfrage);
    if (AbbruchAnfrage.lAbbruch != 0) return 5;
    const long L = SLStufe;
    double elternBasis = 1;
    if (L > 1) {
      const SCString nr = FieldTextIfDefined(SLZeile, sl, 3);
      if (FitLeft(FieldTextIfDefined(eltern, t, 3), 25) != FitLeft(nr, 25) && !teilLesen(nr, eltern)) {
        zeigen("F000053", TrimBlanks(nr), SCString());
        return 1;
      }
      elternBasis = FieldNumberIfDefined(eltern, t, 15);
      if (elternBasis == 0) elternBasis = 1;
    }
    double menge = FieldNumberIfDefined(SLZeile, sl, 8) * stufenMenge[L] / elternBasis;
    if (SLmenge0 == 1 && menge == 0) menge = 1;
    stufenMenge[L + 1] = menge;
    double umgerechnet = 0;
    if (StuecklistenMengeUmrechnen(1, L == 1 ? 1 : stufenMenge[L], SLZeile, umgerechnet) != 0) {
      menge = umgerechnet;
      stufenMenge[L + 1] = umgerechnet;
    }
    const SCString nummer = FitLeft(FieldTextIfDefined(SLZeile, sl, 7), 25);
    if (nummer == kopf) {
      zeigen("F000117", TrimBlanks(kopf), SCString());
      return 2;
    }
    SLSchritt = 4;
    if (SLmenge0 == 0 && menge == 0) continue;
    if (!StuecklistenzeileGueltig(SLZeile, stichtag)) continue;
    if (!IsBlank(FieldTextIfDefined(SLZeile, sl, 1))) continue;
    SLSchritt = 3;
    const SCString isnText = TrimBlanks(STR(static_cast<double>(SLEbenen[L].zIsn)));
    if (L == 1) {
      gruppe = zeileAnhaengen(isnText, "2", "0", nummer);
      if (gruppe < 0) {
        zeigen("F000231", "Neue SL-Tpos ", "InsertRow");
        return 4;
      }
      continue;
    }
    if (!teilLesen(nummer, komponente)) {
      zeigen("F000053", TrimBlanks(nummer), SCString());
      return 1;
    }
    const SCString ersatzKlasse = MID(FieldTextIfDefined(komponente, t, 58) + " ", 1, 1);
    if (ersatzKlasse == " ") continue;
    SLSchritt = 4;
    if (klasse == "1" && ersatzKlasse != "1") continue;
    if (klasse == "2" && ersatzKlasse != "1" && ersatzKlasse != "2") continue;
    if (klasse == "3" && ersatzKlasse != "1" && ersatzKlasse != "2" && ersatzKlasse != "3") continue;
    double ersatzMenge = FieldNumberIfDefined(SLZeile, sl, 8);
    if (mengenArt == 2 && DDFeldDefiniert(t, 213)) {
      ersatzMenge = FieldNumberIfDefined(komponente, t, 213);
      if (ersatzMenge <= 0) ersatzMenge = 1;
    }
    bool summiert = false;
    if (gruppe >= 0 && ErsatzteilTabelle.row(gruppe).get_data(1) == "1") {
      for (long r = gruppe + 1; r < ErsatzteilTabelle.row_count(); ++r) {
        GridRt& z = ErsatzteilTabelle.row(r);
        if (z.get_data(3) != nummer) continue;
        z.set_data(2, CompactNumberText(Number(z.get_data(2)) + ersatzMenge));
        summiert = true;
        break;
      }
    }
    if (summiert) continue;
    if (zeileAnhaengen(isnText, "0", CompactNumberText(ersatzMenge), nummer) < 0) {
      zeigen("F000231", "Neue SL-Pos ", "InsertRow");
      return 4;
    }
    if (gruppe >= 0) ErsatzteilTabelle.row(gruppe).set_data(1, "1");
    ergebnis = 0;
  }
}

// One document line of the spare-parts take-over: mode 0 the item line of
// the machine itself, any other mode the line of the current row of the
// spare-parts table (a spare part becomes an S-line, a group a text line).
// 0 a line was made; 1 the row could not be read or the item line failed;
// 2 the text line failed; 3 the S-line failed.
long SCSLSDOC::ErsatzteilzeileAnlegen(long modus, const SCString& teil) {
  frame::LocalBlock blk;
  const long a = static_cast<long>(appl);
  const long sl = rtype::STUECKLISTE, st = rtype::STLTEXT;
  const long schritt = Nummernschritt > 0 ? Nummernschritt : 10;
  if (modus == 0) {
    PosNrZaehler = 0;
    if (TabellenZeile > 1) {
      PosNrZaehler = WholeNumber(TrimBlanks(FieldTextIfDefined(PosSatz, rtype::POSITION, 11))) - schritt;
      if (PosNrZaehler < 0) PosNrZaehler = 0;
    }
    UposZaehler = 0;
    SLMenge = 1;
    SLStufenMenge[1] = 1;
    SLZeile = BlankRecord(sl);
    PutField(SLZeile, sl, 7, FieldTextIfDefined(teil, rtype::TEILESTAMM, 3));
    PositionAusStuecklistenzeile(1, SCString(), SCString());
    if (Antwort < 0) {
      Antwort = 0;
      return 1;
    }
    ErsatzteilLauf = 1;
    return 0;
  }
  ErsatzteilLauf = 0;
  GridRt& zeile = ErsatzteilTabelle.row(ErsatzteilAktZeile);
  const ULONG isn = static_cast<ULONG>(WholeNumber(zeile.get_data(0)));
  const long art = WholeNumber(zeile.get_data(1));
  const ULONG status = isn == 0 ? dbs::kEndOfIndex : DbsSelectISN(a, sl, 0, 1, SLZeile, isn);
  if (status != dbs::kOk) {
    Interaktion.sPar1 = SCString(20, ' ');
    Interaktion.sPar2 = SCString(20, ' ');
    ParameterSetzen(Interaktion.sPar1, TrimBlanks(STR(static_cast<double>(status))));
    ParameterSetzen(Interaktion.sPar2, "7 ReadRecord");
    Interaktion.sMeldung = "F435116";
    Interaktion.appl = a;
    SvcConfirmBox(Interaktion);
    return 1;
  }
  ErsatzteilLauf = 1;
  if (art == 0) {
    SLUnterzeile = 0;
    SLMenge = Number(zeile.get_data(2));
    PositionAusStuecklistenzeile(3, SCString(), SCString());
    if (Antwort < 0) {
      Antwort = 0;
      return 3;
    }
    return 0;
  }
  SLUnterzeile = 1;
  SLUnterzeileSatz = BlankRecord(st);
  for (long f : {1L, 3L, 4L, 5L}) PutFieldIfDefined(SLUnterzeileSatz, st, f, FieldTextIfDefined(SLZeile, sl, f));
  PutFieldIfDefined(SLUnterzeileSatz, st, 6, "T");
  return ErsatzteilGruppentextAnlegen(FieldTextIfDefined(SLZeile, sl, 7), art) != 0 ? 0 : 2;
}

// The text line of a group row: the template text "AUF"/"ET1" (group with
// spare parts) or "ET2" (without) with %1 part number, %2 name, %3 second
// name line; without a template a banner line of the part.
long SCSLSDOC::ErsatzteilGruppentextAnlegen(const SCString& teil, long art) {
  frame::LocalBlock blk;
  const long a = static_cast<long>(appl);
  const long p = rtype::POSITION, t = rtype::TEILESTAMM, tx = rtype::TEXTE, k = KopfSatzart;
  GV_mostpp = 8;
  ZeilenArt = 8;
  MaskenArt = 8;
  PositionVorbelegen();
  if (Antwort < 0 || VorbelegAblehnung) {
    Antwort = 0;
    return 0;
  }
  UposZaehler += UposSchritt;
  FormatAnfrage.appl = a;
  FormatAnfrage.lModus = 1;
  FormatAnfrage.dWert = static_cast<double>(PosNrZaehler);
  FormatAnfrage.sFormat = DDf(rtype::LAGERBEWEGUNG, 11);
  bool ok = SvcFormatValue(FormatAnfrage) == 0 && FormatAnfrage.lFehler == 0;
  const SCString nr = FitRight(TrimBlanks(FormatAnfrage.sErgebnis), DDl(p, 11));
  FormatAnfrage.dWert = static_cast<double>(UposZaehler);
  FormatAnfrage.sFormat = SCString("N") + TrimBlanks(STR(static_cast<double>(DDl(p, 12))));
  ok = ok && SvcFormatValue(FormatAnfrage) == 0 && FormatAnfrage.lFehler == 0;
  if (!ok) {
    Interaktion.sMeldung = "F531001";
    MeldungZeigen();
    return 0;
  }
  PutField(PosSatz, p, 11, nr);
  PutField(PosSatz, p, 12, FitRight(TrimBlanks(FormatAnfrage.sErgebnis), DDl(p, 12)));
  PutFieldIfDefined(PosSatz, p, 40, "IND");
  PutFieldIfDefined(PosSatz, p, 41, SCString(DDFeldDefiniert(p, 41) ? DDl(p, 41) : 0, '0'));
  SCString teilSatz = BlankRecord(t);
  PutField(teilSatz, t, 3, teil);
  if (DbsSelect(a, t, 0, 1, teilSatz) != dbs::kOk) teilSatz = SCString(teilSatz.GetLength(), '?');
  const SCString kopf48 = FieldTextIfDefined(KopfSatz, k, 48);
  auto schluessel = [&](const SCString& satz) { return MID(satz, 1, DDp(tx, 10) - 1) + SCString(DDl(tx, 10), ' '); };
  SCString vorlage = BlankRecord(tx);
  PutField(vorlage, tx, 1, "AUF");
  PutField(vorlage, tx, 2, art == 2 ? "ET2" : "ET1");
  PutField(vorlage, tx, 9, kopf48);
  TextAnfrage.appl = a;
  TextAnfrage.sSchluessel = schluessel(vorlage);
  TextAnfrage.lOperation = 8;
  const bool mitVorlage = SvcTextOperation(TextAnfrage) == 0;
  TextSatz = BlankRecord(tx);
  PutField(TextSatz, tx, 1, "IND");
  PutField(TextSatz, tx, 5, Belegbuchstabe);
  PutField(TextSatz, tx, 6, FieldTextIfDefined(KopfSatz, k, 1));
  PutField(TextSatz, tx, 7, FieldTextIfDefined(PosSatz, p, 11));
  PutField(TextSatz, tx, 8, MID(FieldTextIfDefined(PosSatz, p, 12), 1, DDl(tx, 8)));
  PutField(TextSatz, tx, 9, kopf48);
  SCString f10 = BlankField(tx, 10);
  OverwriteAt(f10, 4, "1");
  PutField(TextSatz, tx, 10, f10);
  if (!mitVorlage) {
    SCString zeile = "===================== " + FieldTextIfDefined(teilSatz, t, 3) + " " + FieldTextIfDefined(teilSatz, t, 4) + " " +
                     FieldTextIfDefined(teilSatz, t, 57);
    zeile = FitLeft(zeile, DDl(tx, 11));
    if (art == 2) OverwriteAt(zeile, 4, "Ohne Ersatzteile");
    PutField(TextSatz, tx, 11, zeile);
    PutFieldIfDefined(TextSatz, tx, 12, MID(FieldTextIfDefined(PosSatz, p, 42) + "    ", 1, 4));
    PutFieldIfDefined(TextSatz, tx, 15, FieldTextIfDefined(PosSatz, p, 87));
    if (DDFeldDefiniert(tx, 16) && DDFeldDefiniert(p, 154)) PutField(TextSatz, tx, 16, FieldTextIfDefined(PosSatz, p, 154));
    OverwriteAtGrowing(Maskenpuffer, 1001, FitLeft(zeile, 80));
    ULONG isn = 0;
    const ULONG st = DbsInsert(a, tx, TextSatz, isn, 0);
    if (st != dbs::kOk && st != 42 && st != 44) {
      Interaktion.sPar1 = SCString(20, ' ');
      ParameterSetzen(Interaktion.sPar1, TrimBlanks(STR(static_cast<double>(st))));
      Interaktion.sMeldung = "F531039";
      MeldungZeigen();
    }
  } else {
    SCString name = BlankRecord(tx);
    PutField(name, tx, 1, "TNB");
    PutField(name, tx, 2, teil);
    PutField(name, tx, 9, kopf48);
    PutField(name, tx, 10, f10);
    if (DbsSelect(a, tx, 0, 1, name) != dbs::kOk || FieldTextIfDefined(name, tx, 1) != FitLeft("TNB", DDl(tx, 1))) {
      SCString z = FitLeft(FieldTextIfDefined(teilSatz, t, 4), DDl(tx, 11));
      OverwriteAt(z, 31, FitLeft(FieldTextIfDefined(teilSatz, t, 57), DDl(tx, 11) - 30));
      PutField(name, tx, 11, z);
    }
    const SCString n11 = FieldTextIfDefined(name, tx, 11);
    SCString text = TextAnfrage.sText;
    PlatzhalterErsetzen("%1", text, teil);
    PlatzhalterErsetzen("%2", text, MID(n11, 1, DDl(t, 4)));
    PlatzhalterErsetzen("%3", text, MID(n11 + SCString(40, ' '), 31, DDFeldDefiniert(t, 57) ? DDl(t, 57) : 0));
    TextAnfrage.sText = text;
    TextAnfrage.sSchluessel = schluessel(TextSatz);
    TextAnfrage.lOperation = 5;
    SvcTextOperation(TextAnfrage);
  }
  GenerierteZeileZeigen();
  return 1;
}

// Replaces every `platzhalter` in `text` by `ersatz` trimmed of blanks; the
// text keeps its length.
void SCSLSDOC::PlatzhalterErsetzen(const SCString& platzhalter, SCString& text, const SCString& ersatz) {
  const std::string r = TrimBlanks(ersatz).c_str(), ph = platzhalter.c_str();
  std::string s = text.c_str();
  const size_t laenge = s.size();
  if (ph.empty()) return;
  for (size_t pos = s.find(ph); pos != std::string::npos; pos = s.find(ph, pos + r.size())) s.replace(pos, ph.size(), r);
  s.resize(laenge, ' ');
  text = SCString(s.c_str());
}
