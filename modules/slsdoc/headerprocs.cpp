// Header-side checks and helpers of the main dialog: the tax code taken
// from the ordering customer ("MWST-NEU") into header and positions, the
// payment-terms check with its confirmation for a payment-terms record,
// the deletion of a position's individual texts, the check whether the
// kind of a stored order may change, and the order-requirement record
// (file 36, kind "2") written when a position of an ordered part is stored.
#include "frame/fields.h"
#include "runlib/dbs.h"
#include "runlib/ini.h"
#include "runlib/svc.h"
#include "slsdoc.h"

using namespace frame::fields;

namespace {
// Index of the order-requirement records by kind, document and position.
constexpr long kBedarfIndex = 3;
}  // namespace

// ---- Tax code from the customer ----

void SCSLSDOC::KundenKennzeichenUebernehmen() {
  frame::LocalBlock blk;
  if (MWST_NEULaenge == 0) return;
  SCString code = MidPadded(KundenSatz, MWST_NEUKundePos, 1);
  if (code == " ") return;
  const long L = MWST_NEUWertLaenge;
  SCString wert = MidPadded(KopfSatz, MWST_NEUKopfPos, L);
  for (long pos = 14;; pos += L + 1) {
    if (pos > MWST_NEU.GetLength()) {
      if (MidPadded(FieldTextIfDefined(KopfSatz, KopfSatzart, 52), 1, 1) == code) {
        Interaktion.sMeldung = "F435720";
        MeldungZeigen();
      }
      return;
    }
    if (MidPadded(MWST_NEU, pos, L) == wert) {
      OverwriteFieldStartIfDefined(KopfSatz, KopfSatzart, 52, code);
      LieferterminAendern(7);
      return;
    }
  }
}

// ---- Payment terms ----

void SCSLSDOC::Feld88Bestaetigen() {
  if (!ZAHAUS101 || FeldGesperrt == 0 || IsBlank(FieldTextIfDefined(KopfSatz, KopfSatzart, 88))) return;
  Interaktion.sMeldung = "M435031";
  Interaktion.appl = static_cast<long>(appl);
  SvcConfirmBox(Interaktion);
}

long SCSLSDOC::SkontoPruefen() {
  frame::LocalBlock blk;
  Feld88Bestaetigen();
  auto n = [&](long f) { return FieldNumberIfDefined(KopfSatz, KopfSatzart, f); };
  double P1 = n(53), D1 = n(54), P2 = n(55), D2 = n(56), N = n(57);
  const bool S = DDFeldDefiniert(rtype::KUNDE, 149) && MidPadded(FieldTextIfDefined(KopfSatz, KopfSatzart, 150), 1, 1) == "1";
  const bool ohneNetto = IniValueIsTrue("PGM102", "AllowCashDiscountNoNetDays") != 0;
  if (D2 == 0 && P2 != 0) {
    PutFieldIfDefined(KopfSatz, KopfSatzart, 55, SPACE(6));
    P2 = 0;
  }
  const long feld = VorigesFeld;
  auto flag57 = [&](long wert) {
    FfDialog = 1;
    FfWert = wert;
    FfFeld = 57;
    FfModus = 0;
    FeldFlagSetzen();
  };
  auto fehler = [&](const char* meldung) -> long {
    if (feld == 57) {
      Interaktion.sMeldung = meldung;
      MeldungZeigen();
      return 0;
    }
    flag57(1);
    return 1;
  };
  bool falsch = (!S && D1 > 0 && P1 == 0) || (D2 > 0 && P2 == 0) || (P2 != 0 && !S && P2 >= P1);
  if (!falsch && D2 == 0 && !S) falsch = D1 >= N && D1 != 0 && !(ohneNetto && N == 0);
  if (!falsch && D2 != 0) falsch = (!S && D1 >= D2) || (N <= D2 && !(ohneNetto && N == 0));
  if (falsch) return fehler("F099024");
  if (S && ((D2 != 0 && D2 < 31) || N < 32)) return fehler("F435090");
  flag57(2);
  auto nullFeld = [&](long f) { PutFieldIfDefined(KopfSatz, KopfSatzart, f, FitRight("0", DDl(KopfSatzart, f))); };
  auto setzen221 = [&](double w) { PutFieldRightIfDefined(KopfSatz, KopfSatzart, 221, WertInFeld(w, KopfSatzart, 221)); };
  if (feld == 1220) {
    double R = n(220);
    if (R > 30) {
      nullFeld(220);
      R = 0;
    }
    if (R != 0 && n(221) <= R) setzen221(R + 1);
    if (R == 0) nullFeld(221);
  } else if (feld == 1221) {
    double R = n(220);
    if (R == 0) {
      nullFeld(221);
    } else {
      if (n(221) > 31) setzen221(31);
      if (n(221) < R + 1) setzen221(R + 1);
    }
  }
  return 1;
}

// ---- Individual texts of a position ----

void SCSLSDOC::PositionstexteLoeschen() {
  frame::LocalBlock blk;
  const long a = static_cast<long>(appl);
  Antwort = 0;
  const long t = rtype::TEXTE;
  const long schluesselLaenge = DDp(t, 9) - 1;
  SCString schluessel = SPACE(schluesselLaenge);
  OverwriteAt(schluessel, 1, "IND");
  SCString satz = BlankRecord(t);
  PutField(satz, t, 5, MidPadded(FieldTextIfDefined(PosSatz, rtype::POSITION, 9), 1, 1));
  PutField(satz, t, 6, FieldTextIfDefined(PosSatz, rtype::POSITION, 10));
  PutField(satz, t, 7, FieldTextIfDefined(PosSatz, rtype::POSITION, 11));
  PutField(satz, t, 8, FieldTextIfDefined(PosSatz, rtype::POSITION, 12));
  for (long f = 5; f <= 8; ++f) OverwriteAt(schluessel, DDp(t, f), FieldText(satz, t, f));
  auto fehler = [&](long st) {
    SysFehlerAnfrage.appl = a;
    SysFehlerAnfrage.lFehler = st;
    SvcSysError(SysFehlerAnfrage);
  };
  for (;;) {
    TextSatz = BlankRecord(t);
    OverwriteAt(TextSatz, 1, schluessel);
    ULONG isn = 0;
    long st = static_cast<long>(DbsSelect(a, t, 0, 1, TextSatz, isn));
    if (st == dbs::kNotFound) return;
    if (st != dbs::kOk && st != dbs::kNextDelivered) return fehler(st);
    if (MidPadded(TextSatz, 1, schluesselLaenge) != schluessel) return;
    st = static_cast<long>(DbsLockSelected(a, t, 1, 1, TextSatz, isn));
    if (st != dbs::kOk) return fehler(st);
    st = static_cast<long>(DbsDelete(a, t, TextSatz, isn));
    if (st != dbs::kOk && st != dbs::kGone && st != 30) return fehler(st);
  }
}

// ---- Kind change of a stored order ----

void SCSLSDOC::BelegStatusLagerPruefen() {
  frame::LocalBlock blk;
  const long a = static_cast<long>(appl);
  ArtAbgelehnt = 0;
  auto h = [&](long f) { return FieldTextIfDefined(KopfSatz, KopfSatzart, f); };
  auto L = [&](long i) { return MidPadded(RestKennungen, i, 1); };
  const SCString E1 = MidPadded(Maskenpuffer, 760, 1), E2 = MidPadded(Maskenpuffer, 761, 1);
  const SCString H7 = MidPadded(h(7), 1, 1), H8 = MidPadded(h(8), 1, 1);
  auto ablehnen = [&]() {
    ArtAbgelehnt = 1;
    Interaktion.sMeldung = "F435023";
    MeldungZeigen();
  };
  auto kundenCode = [&]() {
    if (!VbInternLager || E2 != L(31)) return;
    PutFieldIfDefined(KopfSatz, KopfSatzart, 124, FieldTextIfDefined(KundenSatz, rtype::KUNDE, 41));
    SchluesselText0Lesen();
  };
  // True when the document has a position of line-kind letter n (a failed
  // look-up counts as true: the change is refused).
  auto hatPositionen = [&](long n) {
    SCString pos = PosSatz;
    PutFieldIfDefined(PosSatz, rtype::POSITION, 11, "");
    ZeilentypIndex = n;
    PositionLesen();
    PosSatz = pos;
    PutFieldIfDefined(PosPuffer, rtype::POSITION, 11, "");
    if (Antwort < 0) {
      Antwort = 0;
      return true;
    }
    return PositionStatus < 2;
  };
  if (MidPadded(h(6), 1, 2) == E1 + E2) return;
  if (MidPadded(h(2), 1, 1) == "E") return ablehnen();
  if (!KopfModusSchalter) return kundenCode();
  const SCString s3 = MidPadded(h(3), 1, 2), s4 = MidPadded(h(4), 1, 2);
  if (E1 != L(23) && H7 != L(23) && H7 != E1) {
    auto regelA = [&]() { return s3.str() >= "60" || hatPositionen(1); };
    if (H7 == L(20)) {
      if (E1 == L(22) ? regelA() : s4.str() > "20") return ablehnen();
    } else if (H7 == L(21)) {
      if (E1 == L(22) && regelA()) return ablehnen();
    } else if (s3.str() >= "60" || hatPositionen(3)) {
      return ablehnen();
    }
  }
  if (E2 == H8) return;
  if (FieldNumberIfDefined(KopfSatz, KopfSatzart, 25) != 0 || FieldNumberIfDefined(KopfSatz, KopfSatzart, 26) != 0)
    return ablehnen();
  if (H8 != L(29) && E2 != L(28)) return kundenCode();
  if (hatPositionen(6)) return ablehnen();
  if (E2 != L(28)) return kundenCode();
  if (MidPadded(KopfSatz, DDp(KopfSatzart, 2), 4).str() > "19") return ablehnen();
  const SCString konsi = MidPadded(GV_KonsiLag.Get(), 1, 3);
  if (IsBlank(konsi)) {
    ArtAbgelehnt = 1;
    Interaktion.sMeldung = "F435104";
    MeldungZeigen();
    return;
  }
  if (hatPositionen(1)) {
    SCString dispo = BlankRecord(rtype::DISPOSATZ);
    PutField(dispo, rtype::DISPOSATZ, 9, MidPadded(Belegbuchstabe, 1, 1));
    PutField(dispo, rtype::DISPOSATZ, 11, h(1));
    const SCString kopfKey = FieldText(dispo, rtype::DISPOSATZ, 9) + FieldText(dispo, rtype::DISPOSATZ, 11);
    ULONG isn = 0;
    long st = static_cast<long>(DbsSelect(a, rtype::DISPOSATZ, 0, 4, dispo, isn));
    for (bool erster = true;; erster = false) {
      if (!erster) st = static_cast<long>(DbsFetchNext(a, rtype::DISPOSATZ, 0, 4, dispo, isn));
      if (st == dbs::kEndOfIndex || st == dbs::kNotFound) break;
      if (st != dbs::kOk && st != static_cast<long>(erster ? dbs::kNextDelivered : dbs::kOutsideRange)) {
        SysFehlerAnfrage.appl = a;
        SysFehlerAnfrage.lFehler = st;
        SvcSysError(SysFehlerAnfrage);
        ArtAbgelehnt = 1;
        return;
      }
      if (FieldText(dispo, rtype::DISPOSATZ, 9) + FieldText(dispo, rtype::DISPOSATZ, 11) != kopfKey) break;
      if (IsBlank(FieldText(dispo, rtype::DISPOSATZ, 8))) continue;
      SCString lager = BlankRecord(rtype::LAGERSATZ);
      PutField(lager, rtype::LAGERSATZ, 3, FieldText(dispo, rtype::DISPOSATZ, 7));
      PutField(lager, rtype::LAGERSATZ, 4, konsi);
      ULONG isnL = 0;
      long ls = static_cast<long>(DbsSelect(a, rtype::LAGERSATZ, 0, 1, lager, isnL));
      if (ls != dbs::kOk) {
        ArtAbgelehnt = 1;
        ParameterSetzen(Interaktion.sPar1, TrimBlanks(FieldText(dispo, rtype::DISPOSATZ, 7)));
        ParameterSetzen(Interaktion.sPar2, konsi);
        Interaktion.sMeldung = "F000137";
        MeldungZeigen();
        return;
      }
    }
  }
  PutFieldIfDefined(KopfSatz, KopfSatzart, 66, konsi);
  SchluesselSatz = BlankRecord(rtype::SCHLUESSELTEXT);
  OverwriteAt(SchluesselSatz, 1, "0");
  PutFieldIfDefined(SchluesselSatz, rtype::SCHLUESSELTEXT, 2, h(66));
  AnzeigeSpalte = 70;
  SchluesselTextAnzeigen();
}

// ---- Order requirement ----

void SCSLSDOC::AuftragsbedarfSchreiben() {
  frame::LocalBlock blk;
  const long a = static_cast<long>(appl);
  const long b = rtype::DISPOINDEX, d = rtype::DISPOSATZ;
  const SCString p46 = MidPadded(FieldTextIfDefined(PosSatz, rtype::POSITION, 46), 1, 1);
  const long modus = ProgrammModus;
  if (MwiSchalter || modus > 5 || (modus == 5 && p46 == "1") || (modus == 4 && p46.str() < "1") ||
      MidPadded(FieldTextIfDefined(KopfSatz, KopfSatzart, 6), 1, 1) == MidPadded(RestKennungen, 23, 1) ||
      MidPadded(FieldTextIfDefined(TeilSatz, rtype::TEILESTAMM, 14), 1, 1) != "B")
    return;
  // A stored position adds only the change of its quantity (DispoVorher: the
  // dispo record as loaded); storing it unchanged adds nothing.
  double faktor = FieldNumberIfDefined(DispoSatz, d, 34);
  if (faktor == 0) faktor = 1;
  double basis = FieldNumberIfDefined(DispoSatz, d, 22) * faktor;
  if (PositionVorhanden) {
    double faktorVorher = FieldNumberIfDefined(DispoVorher, d, 34);
    if (faktorVorher == 0) faktorVorher = 1;
    basis -= FieldNumberIfDefined(DispoVorher, d, 22) * faktorVorher;
    if (basis == 0) return;
  }
  bool fragen;
  if (!FK821Schalter) {
    SCString p800;
    if (ParameterSatzLesen("P800    ")) p800 = P800Satz;
    fragen = !(FieldTextIfDefined(TeilSatz, rtype::TEILESTAMM, 3) == MidPadded(p800, 9, 2) ||
               MidPadded(FieldTextIfDefined(TeilSatz, rtype::TEILESTAMM, 40), 1, 1) == "1");
  } else {
    fragen = MidPadded(Mwi, 6, 1) == JaZeichen;
  }
  if (fragen) {
    Interaktion.sMeldung = "Q000019";
    FrageZeigen();
    if (Antwort == 2) return;
    Antwort = 0;
  }
  Datei36Satz = BlankRecord(b);
  PutField(Datei36Satz, b, 3, "2");
  PutField(Datei36Satz, b, 9, MidPadded(Belegbuchstabe, 1, 1));
  PutFieldRightIfDefined(Datei36Satz, b, 10, TrimBlanks(FieldTextIfDefined(DispoSatz, d, 11)));
  PutField(Datei36Satz, b, 11, FieldTextIfDefined(DispoSatz, d, 12));
  PutFieldIfDefined(Datei36Satz, b, 26, FieldTextIfDefined(DispoSatz, d, 40));
  // One record per document position: found by kind, document and
  // position (index 3), locked for the update.
  SCString schluessel = Datei36Satz;
  ULONG isn = 0;
  DbStatus = static_cast<long>(DbsSelect(a, b, 0, kBedarfIndex, Datei36Satz, isn));
  if (DbStatus == dbs::kOk) {
    IsnDatei36 = static_cast<long>(isn);
    DbStatus = static_cast<long>(DbsLockSelected(a, b, 1, kBedarfIndex, Datei36Satz, isn));
    if (DbStatus != dbs::kOk) {
      SperreWarten = 1;
      DbFehlerBehandeln();
      return;
    }
  } else if (DbStatus != dbs::kNextDelivered && DbStatus != dbs::kNotFound) {
    DbFehlerBehandeln();
    return;
  }
  if (DbStatus != dbs::kOk) {
    Datei36Satz = schluessel;
    PutFieldIfDefined(Datei36Satz, b, 2, MidPadded(Tagesdatum, 1, 6));
    PutFieldIfDefined(Datei36Satz, b, 4, FieldTextIfDefined(DispoSatz, d, 7));
    PutFieldIfDefined(Datei36Satz, b, 5, FieldTextIfDefined(DispoSatz, d, 8));
    PutFieldIfDefined(Datei36Satz, b, 6, MidPadded(FieldTextIfDefined(DispoSatz, d, 31), 1, 8));
    PutFieldIfDefined(Datei36Satz, b, 8, "AUF" + Menuecode);
    PutFieldIfDefined(Datei36Satz, b, 12, MidPadded(FieldTextIfDefined(DispoSatz, d, 4), 1, 8));
    PutFieldByFormatIfDefined(Datei36Satz, b, 16, FieldTextIfDefined(DispoSatz, d, 22));
    PutFieldByFormatIfDefined(Datei36Satz, b, 17, FieldTextIfDefined(DispoSatz, d, 33));
    PutFieldByFormatIfDefined(Datei36Satz, b, 18, FieldTextIfDefined(DispoSatz, d, 34));
    PutFieldByFormatIfDefined(Datei36Satz, b, 19, FieldTextIfDefined(DispoSatz, d, 35));
    PutFieldByFormatIfDefined(Datei36Satz, b, 20, FieldTextIfDefined(DispoSatz, d, 17));
    PutFieldByFormatIfDefined(Datei36Satz, b, 21, FieldTextIfDefined(DispoSatz, d, 18));
    OpDatei36 = 3;
    Datei36IO();
    return;
  }
  double F = FieldNumberIfDefined(Datei36Satz, b, 18);
  if (F == 0) F = 1;
  const double neu = (FieldNumberIfDefined(Datei36Satz, b, 16) * F + basis) / F;
  FormatAnfrage.appl = a;
  FormatAnfrage.lModus = 1;
  FormatAnfrage.dWert = neu;
  FormatAnfrage.sFormat = DDf(rtype::TEILESTAMM, 15);
  if (SvcFormatValue(FormatAnfrage) != 0 || FormatAnfrage.lFehler != 0) {
    // The found record is not left locked.
    DbsUnlock(a, b, 1, static_cast<ULONG>(IsnDatei36));
    return;
  }
  PutFieldRightIfDefined(Datei36Satz, b, 16, FitRight(TrimBlanks(FormatAnfrage.sErgebnis), DDl(d, 22)));
  OpDatei36 = 2;
  Datei36IO();
}

// ---- Notes of the document's customers ----

void SCSLSDOC::AdressHinweiseZeigen() {
  frame::LocalBlock blk;
  if (SpezKunde != 1) return;
  if (BelegVorhanden && GV_mostpp.Get() == 1) return;
  const long k = rtype::KUNDE;
  auto nummer = [&](const SCString& s) { return FieldTextIfDefined(s, k, 3); };
  auto hinweis = [&](const SCString& s) { return FieldTextIfDefined(s, k, 107); };
  const bool KD = !IsBlank(hinweis(KundenSatz)), VS = !IsBlank(hinweis(VersandKundeSatz)),
             RE = !IsBlank(hinweis(RechnungKundeSatz));
  if (!KD && !VS && !RE) return;
  const SCString tab = "\t";
  SCString text1 = tab + nummer(KundenSatz);
  if (KD) text1 = text1 + " - " + hinweis(KundenSatz);
  SCString text2, text3;
  if (!IsBlank(nummer(VersandKundeSatz))) {
    text2 = tab + nummer(VersandKundeSatz) + " - ";
    if (VS) text2 = text2 + (nummer(VersandKundeSatz) == nummer(KundenSatz) ? SCString("wie KD") : hinweis(VersandKundeSatz));
  }
  if (!IsBlank(nummer(RechnungKundeSatz))) {
    text3 = tab + nummer(RechnungKundeSatz) + " - ";
    if (RE) {
      if (nummer(RechnungKundeSatz) == nummer(KundenSatz)) text3 = text3 + "wie KD";
      else if (nummer(RechnungKundeSatz) == nummer(VersandKundeSatz)) text3 = text3 + "wie VS";
      else text3 = text3 + hinweis(RechnungKundeSatz);
    }
  }
  SvcMsgBox(static_cast<long>(appl), "M435057", text1.c_str(), text2.c_str(), text3.c_str(), nullptr, nullptr, 0);
}
