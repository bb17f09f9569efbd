// Completing a document's lines by hand: every open line and its dispo
// record are marked "E", their open quantities are booked out of the
// committed quantities of part and stock, the order statistics are posted,
// the header's completion mark and status range are derived again from the
// lines, and one line is appended to the interface change file "435.DAT".
// The lines and the header are written in one unit of work, so that a run
// that fails half-way leaves the document as it was.
#include <utility>
#include <vector>

#include "frame/fields.h"
#include "hookfn/hookfn_api.h"
#include "runlib/ini.h"
#include "runlib/osi.h"
#include "slsdoc.h"

using namespace frame::fields;

namespace {
long L(unsigned long s) { return static_cast<long>(s); }

bool Formatieren(EASvcFormatValue& anfrage, long appl, double wert, const SCString& format, long laenge, SCString& text) {
  anfrage.appl = appl;
  anfrage.lModus = 1;
  anfrage.dWert = wert;
  anfrage.sFormat = format;
  if (SvcFormatValue(anfrage) != 0 || anfrage.lFehler != 0) return false;
  text = FitRight(TrimBlanks(anfrage.sErgebnis), laenge);
  return true;
}

// Completion class of a line from its status (position field 3).
long Erledigungsklasse(const SCString& status) {
  if (status == SCString("10")) return 2;
  if (status < SCString("31")) return 3;
  if (status == SCString("40")) return 4;
  if (status == SCString("50")) return 5;
  if (status == SCString("60")) return 6;
  return 2;
}
}  // namespace

// Reads the dispo record of the line in PosPuffer into DispoAlt (index 4);
// F000151 when it is missing.
void SCSLSDOC::DispoLesen() {
  frame::LocalBlock blk;
  const long p = rtype::POSITION, d = rtype::DISPOSATZ;
  DispoAlt = BlankRecord(d);
  PutFieldIfDefined(DispoAlt, d, 9, FieldTextIfDefined(PosPuffer, p, 9));
  PutFieldIfDefined(DispoAlt, d, 11, FieldTextIfDefined(PosPuffer, p, 10));
  PutFieldIfDefined(DispoAlt, d, 12, FieldTextIfDefined(PosPuffer, p, 11));
  PutFieldIfDefined(DispoAlt, d, 40, FieldTextIfDefined(PosPuffer, p, 12));
  DbStatus = L(DbsSelect(static_cast<long>(appl), d, 0, 4, DispoAlt, IsnDispo));
  if (DbStatus != dbs::kOk) {
    ParameterSetzen(Interaktion.sPar1, TrimBlanks(FieldTextIfDefined(PosPuffer, p, 11)));
    Interaktion.sMeldung = "F000151";
    MeldungSammelnOderZeigen();
    Antwort = -2;
  }
}

// Books the open quantity of the dispo record in DispoPuffer (times its
// factor) out of part field 34 and stock field 12 (modes 1 deleted,
// 2 completed; mode 3 the difference in Ausbuchmenge); mode 4 books it back in. Quotes, credit notes, parts of
// kind "P", a blank warehouse and dispo states below "10" post nothing.
// Antwort -2 when a record could not be read or written.
void SCSLSDOC::BedarfsmengeAusbuchen() {
  frame::LocalBlock blk;
  const long a = static_cast<long>(appl);
  const long d = rtype::DISPOSATZ, t = rtype::TEILESTAMM, l = rtype::LAGERSATZ;
  if (KopfSatzart == rtype::ANGEBOTSKOPF || MID(Belegart, 1, 1) == GutschriftKennung) return;
  if (FieldTextIfDefined(DispoPuffer, d, 2) < SCString("10") || IsBlank(FieldTextIfDefined(DispoPuffer, d, 8))) return;
  double faktor = FieldNumberIfDefined(DispoPuffer, d, 34);
  if (faktor == 0) faktor = 1;
  double menge = (BedarfModus == 3 ? Ausbuchmenge : FieldNumberIfDefined(DispoPuffer, d, 23)) * faktor;
  if (BedarfModus == 4) menge = -menge;
  if (menge == 0) return;
  auto buchen = [&](long rt, const std::vector<std::pair<long, SCString>>& schluessel, long feld) {
    SCString satz = BlankRecord(rt);
    for (const auto& [f, w] : schluessel) PutFieldIfDefined(satz, rt, f, w);
    ULONG isn = 0;
    if (DbsSelect(a, rt, 1, 1, satz, isn) != dbs::kOk) return false;
    if (rt == t && MID(FieldTextIfDefined(satz, t, 1), 1, 1) == "P") return true;
    SCString text;
    if (!Formatieren(FormatAnfrage, a, FieldNumberIfDefined(satz, rt, feld) - menge, DDf(t, 26), DDl(rt, feld), text)) return false;
    PutFieldIfDefined(satz, rt, feld, text);
    return DbsUpdate(a, rt, satz, isn, 0) == dbs::kOk;
  };
  const SCString teil = FieldTextIfDefined(DispoPuffer, d, 7);
  if (!buchen(t, {{3, teil}}, 34) || !buchen(l, {{3, teil}, {4, FieldTextIfDefined(DispoPuffer, d, 8)}}, 12)) Antwort = -2;
}

void SCSLSDOC::KopfStatusErmitteln() {
  frame::LocalBlock blk;
  const long a = static_cast<long>(appl);
  const long p = rtype::POSITION, k = KopfSatzart;
  SCString tiefster = "60", hoechster = "10";
  long gezaehlt = 0;
  bool alleErledigt = true, eineZeile = false;
  SCString satz = BlankRecord(p);
  PutFieldIfDefined(satz, p, 9, Belegbuchstabe);
  PutFieldIfDefined(satz, p, 10, FieldTextIfDefined(KopfPuffer, k, 1));
  const SCString beleg = FieldTextIfDefined(satz, p, 10);
  ULONG st = DbsSelect(a, p, 0, 1, satz);
  while ((st == dbs::kOk || st == dbs::kNextDelivered) && FieldTextIfDefined(satz, p, 9) == Belegbuchstabe &&
         FieldTextIfDefined(satz, p, 10) == beleg) {
    eineZeile = true;
    const bool erledigt = MID(FieldTextIfDefined(satz, p, 2), 1, 1) == "E";
    if (!erledigt) alleErledigt = false;
    const SCString art = MID(FieldTextIfDefined(satz, p, 1), 1, 1);
    const SCString f57 = FieldTextIfDefined(satz, p, 57);
    const SCString status = MID(FieldTextIfDefined(satz, p, 3), 1, 2);
    const bool k4 = art == MID(RestKennungen, 1, 1), k5 = art == MID(RestKennungen, 2, 1);
    if ((k4 || k5) && !(k4 && f57 == "0") && !(k5 && f57 == "1") && !(erledigt && status < SCString("60"))) {
      ++gezaehlt;
      if (status > hoechster) hoechster = status;
      if (status < tiefster) tiefster = status;
    }
    st = DbsFetchNext(a, p, 0, 1, satz);
  }
  if (st != dbs::kOk && st != dbs::kNextDelivered && st != dbs::kEndOfIndex && st != dbs::kOutsideRange &&
      st != dbs::kNotFound) {
    Antwort = -2;
    return;
  }
  if (gezaehlt == 0) tiefster = hoechster = "10";
  PutFieldIfDefined(KopfPuffer, k, 3, tiefster);
  PutFieldIfDefined(KopfPuffer, k, 4, hoechster);
  if (alleErledigt && eineZeile) PutFieldIfDefined(KopfPuffer, k, 2, "E");
}

void SCSLSDOC::PositionManuellErledigen(long modus) {
  frame::LocalBlock blk;
  const long a = static_cast<long>(appl);
  const long p = rtype::POSITION, d = rtype::DISPOSATZ, k = KopfSatzart;
  Antwort = 0;
  if (modus == 1) {
    if (MID(FieldTextIfDefined(KopfPuffer, k, 2), 1, 1) == "E") {
      BEEP();
      return;
    }
    Interaktion.sMeldung = "Q435004";
    FrageZeigen();
    if (Antwort != 1) {
      Antwort = 0;
      return;
    }
    Antwort = 0;
  }
  long alleErledigen = ALLESERL;
  bool offenGelassen = false, verarbeitet = false;
  SCString nullPos, nullDispo;
  Formatieren(FormatAnfrage, a, 0, DDf(rtype::TEILESTAMM, 27), DDl(p, 25), nullPos);
  Formatieren(FormatAnfrage, a, 0, DDf(rtype::TEILESTAMM, 15), DDl(d, 22), nullDispo);

  dbs::UnitOfWork einheit(a);
  if (!einheit.begun()) {
    SysFehlerAnfrage.appl = a;
    SysFehlerAnfrage.lFehler = static_cast<long>(einheit.status());
    SvcSysError(SysFehlerAnfrage);
    Antwort = -1;
    return;
  }
  auto abbrechen = [&] {
    einheit.Rollback();
    AlleSperrenAufheben();
    if (Antwort >= 0) Antwort = -2;
  };
  // Mode 2 works on the line in PosPuffer; mode 1 walks the document.
  SCString satz = PosPuffer;
  ULONG isn = static_cast<ULONG>(IsnPosition);
  ULONG st = dbs::kOk;
  const SCString beleg = modus == 1 ? FieldTextIfDefined(KopfSatz, k, 1) : FieldTextIfDefined(satz, p, 10);
  if (modus == 1) {
    satz = BlankRecord(p);
    PutFieldIfDefined(satz, p, 9, Belegbuchstabe);
    PutFieldIfDefined(satz, p, 10, beleg);
    st = DbsSelect(a, p, 0, 1, satz, isn);
  }
  for (;;) {
    if (modus == 1) {
      if (st != dbs::kOk && st != dbs::kNextDelivered) break;
      if (FieldTextIfDefined(satz, p, 9) != Belegbuchstabe || FieldTextIfDefined(satz, p, 10) != beleg) break;
    }
    verarbeitet = true;
    bool ueberspringen = !IsBlank(FieldTextIfDefined(satz, p, 2));
    const long klasse = Erledigungsklasse(MID(FieldTextIfDefined(satz, p, 3), 1, 2));
    long zeilenart = 0;
    if (!ueberspringen) {
      const SCString buchstabe = MID(FieldTextIfDefined(satz, p, 1), 1, 1);
      for (long i = 1; i <= 9 && zeilenart == 0; ++i)
        if (buchstabe != " " && MID(RestKennungen, i, 1) == buchstabe) zeilenart = i + 3;
      if (zeilenart == 0) {
        Interaktion.sMeldung = "F435001";
        MeldungSammelnOderZeigen();
        ueberspringen = true;
      }
    }
    SCString dispo;
    if (!ueberspringen && zeilenart < 7) {
      PosPuffer = satz;
      DispoLesen();
      if (Antwort < 0) return abbrechen();
      dispo = DispoAlt;
    }
    if (!ueberspringen) {
      bool offen = modus == 1 && DDFeldDefiniert(p, 216) && FieldNumberIfDefined(satz, p, 216) > 0;
      if (!offen && modus == 1 && zeilenart <= 5 && DDFeldDefiniert(d, 82) && FieldTextIfDefined(dispo, d, 82) == "1")
        offen = true;
      if (!offen && zeilenart <= 5 && (klasse == 4 || klasse == 6)) {
        const SCString f57 = FieldTextIfDefined(satz, p, 57);
        bool sofort = (klasse == 4 && MID(Belegart, 2, 1) == MID(RestKennungen, 28, 1)) || (f57 == "0" && zeilenart == 4) ||
                      (f57 == "1" && zeilenart == 5) || FieldNumberIfDefined(dispo, d, 27) >= FieldNumberIfDefined(dispo, d, 25);
        if (!sofort) {
          if (alleErledigen == 2 && modus == 1) {
            Interaktion.sMeldung = "Q435017";
            FrageZeigen();
            alleErledigen = Antwort == 1 ? 1 : 0;
            sofort = Antwort == 1;
            Antwort = 0;
          } else {
            sofort = alleErledigen == 1 || alleErledigen == 2;
          }
        }
        offen = !sofort;
      }
      if (offen) {
        offenGelassen = true;
        ueberspringen = true;
      }
    }
    if (!ueberspringen) {
      // The position, then its dispo record, locked and marked "E".
      if (DbsLockSelected(a, p, 1, 1, satz, isn) != dbs::kOk) return abbrechen();
      PutFieldIfDefined(satz, p, 2, "E");
      if (zeilenart < 6) {
        PutFieldIfDefined(satz, p, 24, nullPos);
        PutFieldIfDefined(satz, p, 25, nullPos);
      }
      if (DbsUpdate(a, p, satz, isn, 0) != dbs::kOk) return abbrechen();
      DispoPuffer = dispo;
      if (zeilenart <= 6) {
        ULONG dIsn = static_cast<ULONG>(IsnDispo);
        SCString neu = dispo;
        if (DbsLockSelected(a, d, 1, 4, neu, dIsn) != dbs::kOk) return abbrechen();
        PutFieldIfDefined(neu, d, 1, "E");
        PutFieldIfDefined(neu, d, 24, nullDispo);
        PutFieldIfDefined(neu, d, 26, nullDispo);
        if (DbsUpdate(a, d, neu, dIsn, 0) != dbs::kOk) return abbrechen();
        const SCString f46 = FieldTextIfDefined(satz, p, 46);
        if (!((f46 < SCString("1") && zeilenart == 4) || (f46 == "1" && zeilenart == 5))) {
          BedarfModus = 2;
          BedarfsmengeAusbuchen();
          if (Antwort < 0) {
            Antwort = 0;
            Interaktion.sMeldung = "F531046";
            MeldungSammelnOderZeigen();
          }
        }
        DispoPuffer = neu;
      }
      if (k == rtype::AUFTRAGSKOPF) {
        TeilSatz = BlankRecord(rtype::TEILESTAMM);
        PutFieldIfDefined(TeilSatz, rtype::TEILESTAMM, 3, FieldTextIfDefined(dispo, d, 7));
        StammsatzLesen(TeilSatz, rtype::TEILESTAMM, false);
        AEstatAUF(appl, 4, satz, DispoPuffer, KopfPuffer, satz, DispoPuffer, KopfPuffer, KundenSatz, TeilSatz, Teil28Satz,
                  Teil27Satz);
      }
    }
    if (modus == 2) break;
    st = DbsFetchNext(a, p, 0, 1, satz, isn);
  }
  if (modus == 1) {
    if (!verarbeitet) PutFieldIfDefined(KopfPuffer, k, 2, "E");
    KopfStatusErmitteln();
    if (Antwort < 0) return abbrechen();
    KopfSatz = KopfPuffer;
    ULONG kIsn = static_cast<ULONG>(IsnKopf);
    if (DbsUpdate(a, k, KopfPuffer, kIsn, 0) != dbs::kOk) return abbrechen();
  }
  ULONG c = einheit.Commit();
  AlleSperrenAufheben();
  if (c != dbs::kOk) {
    SysFehlerAnfrage.appl = a;
    SysFehlerAnfrage.lFehler = static_cast<long>(c);
    SvcSysError(SysFehlerAnfrage);
    Antwort = -1;
    return;
  }
  Antwort = 0;
  // The interface change file: one line per run, after the document is stored.
  if (BelegSchalter(2) == 1) {
    long handle = IoDateiOeffnen(1, 2, 3, Datendatei);
    if (handle == 0) {
      BelegSchalter(2) = 0;
    } else {
      SCString zeile = SPACE(46);
      OverwriteAt(zeile, 2, RIGHT(SPACE(7) + RTRIM(FieldTextIfDefined(KopfPuffer, k, 1)), 7));
      OverwriteAt(zeile, 10, "mit F3/E erledigt von");
      OverwriteAt(zeile, 32, MID(Loginname + SPACE(15), 1, 15));
      if (IoDateiSchreiben(handle, zeile + "\r\n") == 1) IoDateiSchliessen(handle);
      else BelegSchalter(2) = 0;
    }
  }
  if (modus == 1) {
    if (offenGelassen) {
      Interaktion.sMeldung = "F435031";
      MeldungZeigen();
    } else {
      Interaktion.sMeldung = "M435020";
      MeldungZeigen();
    }
  }
}

// ---- The interface change file ----

long SCSLSDOC::IoDateiOeffnen(long art, long zugriff, long teilen, const SCString& name) {
  frame::LocalBlock blk;
  SCString pfad = TrimBlanks(name);
  // A bare name gets the folder of "PATH"/"DIVERSIOFILES"; the change file
  // keeps its completed name for the rest of the run.
  if (pfad.Find('\\') < 0 && pfad.Find(':') < 0 && pfad.Find('/') < 0) {
    SCString ordner;
    if (IniQueryValue("PATH", "DIVERSIOFILES", ordner) == 0 && !TrimBlanks(ordner).IsEmpty()) {
      ordner = TrimBlanks(ordner);
      const char letztes = CharAt(ordner, ordner.GetLength());
      if (letztes != '/' && letztes != '\\') ordner += "\\";
      pfad = ordner + pfad;
    }
    if (art == 1 && TrimBlanks(name) == TrimBlanks(Datendatei)) Datendatei = pfad;
  }
  long handle = 0;
  long code = OsiOpen(pfad.c_str(), pfad.GetLength(), zugriff, teilen, handle);
  if (code == 0) return handle;
  if (art == 3 && code == 185) return 0;
  ParameterSetzen(Interaktion.sPar1, pfad);
  ParameterSetzen(Interaktion.sPar2, TrimBlanks(STR(code)));
  Interaktion.sMeldung = "F435079";
  MeldungZeigen();
  if (handle > 0) OsiClose(handle);
  return 0;
}

long SCSLSDOC::IoDateiSchreiben(long handle, const SCString& text) {
  frame::LocalBlock blk;
  if (handle == 0) return 0;
  long code = OsiWrite(handle, text.c_str(), text.GetLength());
  if (code == 0) return 1;
  ParameterSetzen(Interaktion.sPar1, TrimBlanks(STR(code)));
  Interaktion.sMeldung = "F435080";
  MeldungZeigen();
  OsiClose(handle);
  return 0;
}

long SCSLSDOC::IoDateiSchliessen(long handle) {
  frame::LocalBlock blk;
  if (handle == 0) return 0;
  long code = OsiClose(handle);
  if (code == 0) return 1;
  ParameterSetzen(Interaktion.sPar1, TrimBlanks(STR(code)));
  Interaktion.sMeldung = "F435081";
  MeldungZeigen();
  return 0;
}
