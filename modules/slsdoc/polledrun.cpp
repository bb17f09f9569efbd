// Polled delivery-report interface run (start data "/Start=45J"): another
// system reports delivered quantities of order positions in a file of
// fixed-length records (layout 1: 327 bytes guarded by a semaphore file,
// layout 2: 44 bytes). A small dialog ("H:SLSDOC,45J#") takes trial run,
// polling, poll time and the three file names; each record is checked
// against its order position and posted into the dispo record and the
// position, every note and error goes into the protocol file. A real run
// posts each record in one unit of work; when it stops on an error, the
// interface file keeps only the records not yet posted, so a rerun never
// posts a record twice.
#include <cmath>
#include <string>

#include "frame/fields.h"
#include "runlib/ini.h"
#include "runlib/mim.h"
#include "runlib/osi.h"
#include "runlib/pgi.h"
#include "slsdoc.h"

using namespace frame::fields;

namespace {

constexpr long kDialogPuffer = 4501;  // buffer index of the dialog record

// A field of an interface record taken as a number; `ok` false when it holds
// anything but blanks around a plain decimal number (blank counts as 0).
double SatzZahl(const SCString& text, bool& ok) {
  std::string s = TrimBlanks(text).c_str();
  ok = true;
  if (s.empty()) return 0;
  std::size_t i = (s[0] == '-' || s[0] == '+') ? 1 : 0;
  bool ziffer = false, punkt = false;
  for (std::size_t k = i; k < s.size(); ++k) {
    if (s[k] >= '0' && s[k] <= '9') ziffer = true;
    else if ((s[k] == '.' || s[k] == ',') && !punkt) punkt = true, s[k] = '.';
    else ok = false;
  }
  if (!ok || !ziffer) {
    ok = false;
    return 0;
  }
  return std::stod(s);
}

SCString Dezimal(long wert) { return SCString(std::to_string(wert).c_str()); }

}  // namespace

// The folder rule of the interface files: a bare name gets the folder of
// "PATH"/"DIVERSIOFILES" in front. `ergaenzt` tells whether it did.
static SCString SchnittstellenPfad(const SCString& name, bool* ergaenzt = nullptr) {
  SCString pfad = TrimBlanks(name);
  if (ergaenzt) *ergaenzt = false;
  if (pfad.Find('\\') >= 0 || pfad.Find(':') >= 0 || pfad.Find('/') >= 0) return pfad;
  SCString ordner;
  if (IniQueryValue("PATH", "DIVERSIOFILES", ordner) != 0 || TrimBlanks(ordner).IsEmpty()) return pfad;
  ordner = TrimBlanks(ordner);
  const char letztes = CharAt(ordner, ordner.GetLength());
  if (letztes != '/' && letztes != '\\') ordner += "\\";
  if (ergaenzt) *ergaenzt = true;
  return ordner + pfad;
}

long SCSLSDOC::SchnittstellenProtokollSchreiben(long probe, SCString name, SCString text, long ersteZeile) {
  frame::LocalBlock blk;
  const long a = static_cast<long>(appl);
  auto schreiben = [&](const SCString& block) -> long {
    long handle = 0;
    long st = OsiOpen(name.c_str(), name.GetLength(), 2, handle);
    if (st == 0) {
      st = OsiWrite(handle, block.c_str(), block.GetLength());
      long zu = OsiClose(handle);
      if (st == 0) st = zu;
    }
    if (st != 0) {
      SvcMsgBox(a, "F311051", name.c_str(), Dezimal(st).c_str());
      return 0;
    }
    return 1;
  };
  if (ersteZeile != 0) {
    SCString block = SCString("\r\n\r\nStart: ") + _iSCB2C::DATE() + " " + _iSCB2C::TIME() + "\r\n";
    if (probe != 0) block += SCString("                  P R O B E L A U F\r\n");
    if (schreiben(block) == 0) return 0;
  }
  return schreiben(text);
}

// Posts one interface record into its order position. Result 0 next record,
// 1 record skipped, 2 error (the file's processing ends).
long SCSLSDOC::AuslieferungssatzBuchen(const SCString& satz, long layout, long probe, const SCString& protokoll,
                                       long& ersteZeile) {
  frame::LocalBlock blk;
  const long a = static_cast<long>(appl);
  const long p = rtype::POSITION, d = rtype::DISPOSATZ, k = KopfSatzart;
  constexpr long kWeiter = 0, kUebergehen = 1, kFehler = 2;
  auto protokollieren = [&](const SCString& text) {
    long ok = SchnittstellenProtokollSchreiben(probe, protokoll, text, ersteZeile);
    ersteZeile = 0;
    return ok != 0;
  };
  auto fehler = [&](const SCString& text, long ergebnis) { return protokollieren("  ***Error***  " + text) ? ergebnis : kFehler; };
  auto hinweisen = [&](const SCString& text) { return protokollieren("  **Hinweis**  " + text); };
  auto zeigen = [&](const char* key) {
    Interaktion.appl = a;
    Interaktion.sMeldung = key;
    SvcConfirmBox(Interaktion);
  };
  auto formatiert = [&](double wert, long rt, long f) {
    FormatAnfrage.appl = a;
    FormatAnfrage.lModus = 1;
    FormatAnfrage.dWert = wert;
    FormatAnfrage.sFormat = DDf(rt, f);
    SvcFormatValue(FormatAnfrage);
    return RIGHT(FitRight(FormatAnfrage.sErgebnis, DDl(rt, f)), DDl(rt, f));
  };
  SCString belegText, posText, uposText, teil, mengeText, marke26, marke47;
  if (layout == 2) {
    belegText = MID(satz, 1, 5);
    posText = MID(satz, 9, 5);
    mengeText = MID(satz, 15, 10);
    teil = MID(satz, 26, 15);
  } else {
    belegText = MID(satz, 1, 8);
    posText = MID(satz, 9, 5);
    uposText = MID(satz, 14, 3);
    teil = MID(satz, 17, 15);
    mengeText = MID(satz, 32, 12);
    marke26 = MID(satz, 44, 1);
    marke47 = MID(satz, 45, 1);
  }
  // Numbers that do not parse are refused: no posting of a quantity 0.
  bool okBeleg = true, okPos = true, okMenge = true;
  const double belegNr = SatzZahl(belegText, okBeleg);
  const double posNr = SatzZahl(posText, okPos);
  const double menge = SatzZahl(mengeText, okMenge);
  if (!okBeleg || !okPos || !okMenge)
    return fehler("Satz enthaelt keine gueltige Zahl: " + TrimBlanks(!okMenge ? mengeText : !okBeleg ? belegText : posText),
                  kUebergehen);

  // 1. Header.
  KopfPuffer = BlankRecord(k);
  PutFieldIfDefined(KopfPuffer, k, 1, formatiert(std::trunc(belegNr), k, 1));
  OpKopf = 0;
  IndexKopf = 1;
  Antwort = 0;
  KopfIO();
  if (Antwort < 0) return fehler("Fehler beim Lesen Auftragskopf: " + Dezimal(DbStatus), kFehler);
  if (DbStatus != dbs::kOk) {
    zeigen("F435007");
    return fehler("Fehler beim Lesen Auftragskopf: " + Dezimal(DbStatus), kFehler);
  }
  // 2. Customer.
  IsnKopf = LetzteIsn;
  KopfSatz = KopfGesichert = KopfPuffer;
  Belegart = MID(FieldTextIfDefined(KopfPuffer, k, 6), 1, 2);
  KundenSatz = BlankRecord(rtype::KUNDE);
  PutFieldIfDefined(KundenSatz, rtype::KUNDE, 3, FieldTextIfDefined(KopfPuffer, k, 13));
  KundeLesen();
  const SCString kundeNr = TrimBlanks(FieldTextIfDefined(KopfPuffer, k, 13));
  if (Antwort < 0) return fehler("Fehler beim Lesen Kundenstamm " + kundeNr + ": " + Dezimal(DbStatus), kFehler);
  if (DbStatus != dbs::kOk) {
    zeigen("F000152");
    return fehler("Fehler beim Lesen Kundenstamm " + kundeNr + ": " + Dezimal(DbStatus), kFehler);
  }
  // 3. Defaults from the header.
  IsnKunde = LetzteIsn;
  VorbelegSchritt = 1;
  KopfDialogModus = 1;
  KopfVorbelegen();
  if (Antwort < 0) return fehler("Fehler beim Vorbelegen aus Kopf: " + Dezimal(Antwort), kFehler);
  // 4. Position.
  const SCString posFormatiert = formatiert(std::trunc(posNr), p, 11);
  PosPuffer = BlankRecord(p);
  PutFieldIfDefined(PosPuffer, p, 9, Belegbuchstabe);
  PutFieldIfDefined(PosPuffer, p, 10, FieldTextIfDefined(KopfPuffer, k, 1));
  PutFieldIfDefined(PosPuffer, p, 11, posFormatiert);
  if (layout != 2 && !TrimBlanks(uposText).IsEmpty()) PutFieldIfDefined(PosPuffer, p, 12, FitRight(TrimBlanks(uposText), DDl(p, 12)));
  ULONG isn = 0;
  long st = static_cast<long>(DbsSelect(a, p, 0, 1, PosPuffer, isn));
  bool gefunden = st == dbs::kOk;
  if (!gefunden && layout == 2 && st == dbs::kNextDelivered)
    gefunden = FieldTextIfDefined(PosPuffer, p, 10) == FieldTextIfDefined(KopfPuffer, k, 1) &&
               FieldTextIfDefined(PosPuffer, p, 11) == posFormatiert;
  if (!gefunden) {
    ParameterSetzen(Interaktion.sPar1, FieldTextIfDefined(KopfPuffer, k, 1));
    ParameterSetzen(Interaktion.sPar2, posFormatiert);
    zeigen("F574001");
    return fehler("Fehler beim Lesen Position (Datei 47): " + Dezimal(st), layout == 2 ? kUebergehen : kFehler);
  }
  IsnPosition = static_cast<long>(isn);
  if (layout == 2 && MID(FieldTextIfDefined(PosPuffer, p, 1), 1, 1) != MID(RestKennungen, 1, 1)) {
    ParameterSetzen(Interaktion.sPar1, FieldTextIfDefined(KopfPuffer, k, 1));
    ParameterSetzen(Interaktion.sPar2, FieldTextIfDefined(PosPuffer, p, 11));
    zeigen("F435125");
    return fehler("keine K-Zeile, Position (Datei 47): " + FieldTextIfDefined(PosPuffer, p, 11), kFehler);
  }
  if (FieldTextIfDefined(PosPuffer, p, 2) == "E") return fehler("Position schon erledigt", kUebergehen);
  if (layout != 2 && FieldTextIfDefined(PosPuffer, p, 3) == "60") return fehler("Position schon voll geliefert", kUebergehen);

  // From the lock on, every way out releases what this record took.
  bool gesperrt = false;
  auto freigeben = [&] {
    if (gesperrt) DbsUnlock(a, k, 1, static_cast<ULONG>(IsnKopf));
    AlleSperrenAufheben();
    gesperrt = false;
  };
  // 8. Lock the header (real run).
  if (probe == 0) {
    const long isnPos = IsnPosition;
    OpKopf = 3;
    KopfIO();
    IsnPosition = isnPos;
    if (Antwort < 0 || DbStatus != dbs::kOk) {
      const long status = DbStatus;
      if (Antwort >= 0) zeigen("F435007");
      freigeben();
      return fehler("Fehler beim Sperren Auftragskopf: " + TrimBlanks(FieldTextIfDefined(PosPuffer, p, 10)) +
                        " Fehler: " + Dezimal(status),
                    kFehler);
    }
    gesperrt = true;
  }
  auto ende = [&](long ergebnis) {
    freigeben();
    return ergebnis;
  };
  // 9. Position with its dispo record.
  Antwort = 0;
  if (PositionFuerAenderungLaden() < 0) return ende(fehler("Fehler beim Lesen von Daten zur Position", kFehler));
  // 10. Part.
  if (teil != MID(FieldTextIfDefined(DispoSatz, d, 7), 1, 15))
    return ende(fehler("Teilenummer " + teil + " aus Schnittstelle nicht identisch mit Position", kFehler));
  // 11-13. New delivered quantity.
  const double geliefert = FieldNumberIfDefined(DispoSatz, d, 24);
  const SCString status = MID(FieldTextIfDefined(PosSatz, p, 3), 1, 2);
  if (layout != 2 && geliefert > 0 && status < SCString("30")) {
    if (!hinweisen("Auslieferungsmenge war schon versorgt")) return ende(kFehler);
  }
  double q = menge;
  if (layout != 2 && status > SCString("29")) q += geliefert;
  if (q > FieldNumberIfDefined(DispoSatz, d, 23)) {
    if (layout != 2 || status >= SCString("60")) return ende(fehler("Ueberlieferung nicht erlaubt", kUebergehen));
    if (!hinweisen("Ueberlieferung")) return ende(kFehler);
  }
  PutFieldIfDefined(DispoSatz, d, 24, formatiert(q, d, 24));
  // 15. Status.
  if (layout != 2 && status <= SCString("35")) {
    PutFieldIfDefined(PosSatz, p, 3,
                      FieldNumberIfDefined(DispoSatz, d, 24) == FieldNumberIfDefined(DispoSatz, d, 22) ? "35" : "32");
    if (FieldTextIfDefined(DispoSatz, d, 3) >= SCString("10"))
      PutFieldIfDefined(DispoSatz, d, 3, FieldTextIfDefined(PosSatz, p, 3));
  }
  // 16. Quantity to invoice.
  SCString regelText;
  IniQueryValue("PGM110", "MngFakt", regelText);
  bool regelOk = true;
  long regel = static_cast<long>(std::trunc(SatzZahl(regelText, regelOk)));
  if (!regelOk || regel > 2) regel = 0;
  if (regel != 2) {
    double fakt = 0;
    if (regel == 0)
      fakt = FieldNumberIfDefined(DispoSatz, d, 24) + FieldNumberIfDefined(DispoSatz, d, 25) -
             FieldNumberIfDefined(DispoSatz, d, 27);
    else if (regel < 0) fakt = q;
    PutFieldIfDefined(DispoSatz, d, 26, formatiert(std::max(0.0, fakt), d, 26));
  }
  // 17. Marks.
  if (layout == 2) {
    PutFieldIfDefined(PosSatz, p, 26, "1");
  } else {
    PutFieldIfDefined(PosSatz, p, 26, marke26 == "1" ? "1" : "0");
    PutFieldIfDefined(PosSatz, p, 47, marke47 == "1" ? "1" : "0");
  }
  // 18. Values.
  // The value computation also sets the quantity to invoice from the ordered
  // quantity; the rule's quantity to invoice stays.
  const SCString zuFakturieren = FieldTextIfDefined(DispoSatz, d, 26);
  WertModus = 1;
  Antwort = 0;
  PositionswertBerechnen();
  if (Antwort < 0 || WertUeberlauf != 0) return ende(fehler("Fehler beim Berechnen Wert/Gewicht", kFehler));
  PutFieldIfDefined(DispoSatz, d, 26, zuFakturieren);
  // 19-21. Dispo and position in one unit of work (real run).
  DispoPuffer = DispoSatz;
  PutFieldIfDefined(DispoPuffer, d, 6, MID(Tagesdatum, 1, 6));
  PutFieldIfDefined(DispoPuffer, d, 57, GV_sbkurz.Get());
  if (probe != 0) return ende(kWeiter);
  dbs::UnitOfWork einheit(a);
  if (!einheit.begun()) return ende(fehler("Fehler beim Update Position (Datei 23): " + Dezimal(static_cast<long>(einheit.status())), kFehler));
  OpDispo = 4;
  DispoIO();
  if (Antwort < 0) {
    const long s = DbStatus;
    einheit.Rollback();
    return ende(fehler("Fehler beim Update Position (Datei 23): " + Dezimal(s), kFehler));
  }
  PosPuffer = PosSatz;
  PutFieldIfDefined(PosPuffer, p, 5, MID(Tagesdatum, 1, 6));
  OpPosition = 4;
  SperreWarten = 1;
  PositionIO();
  SperreWarten = 0;
  if (Antwort < 0) {
    const long s = DbStatus;
    einheit.Rollback();
    return ende(fehler("Fehler beim Update Position (Datei 47): " + Dezimal(s), kFehler));
  }
  const ULONG c = einheit.Commit();
  if (c != dbs::kOk) return ende(fehler("Fehler beim Update Position (Datei 47): " + Dezimal(static_cast<long>(c)), kFehler));
  KopfAbgleichen();
  return ende(kWeiter);
}

void SCSLSDOC::AuslieferungsmengenEinlesen() {
  frame::LocalBlock blk;
  const long a = static_cast<long>(appl);
  GV_mostpp = 1;
  Schnittstellendialog = SPACE(1000);
  PgiAssociateBUFINDEX(kDialogPuffer, Schnittstellendialog, a);
  auto ini = [](const char* key) {
    SCString v;
    IniQueryValue("PGM110", key, v);
    return v;
  };
  auto pollZeit = [](const SCString& text) {
    bool ok = true;
    long s = static_cast<long>(std::trunc(SatzZahl(text, ok)));
    return (!ok || s < 1) ? 60L : s;
  };
  FormatAnfrage.appl = a;
  FormatAnfrage.lModus = 1;
  FormatAnfrage.dWert = static_cast<double>(pollZeit(ini("PollZeit")));
  FormatAnfrage.sFormat = "n7   ";
  SvcFormatValue(FormatAnfrage);
  OverwriteAt(Schnittstellendialog, 3, RIGHT(FitRight(FormatAnfrage.sErgebnis, 7), 7));
  OverwriteAt(Schnittstellendialog, 10, MidPadded(ini("Datei"), 1, 200));
  OverwriteAt(Schnittstellendialog, 210, MidPadded(ini("SEM-Datei"), 1, 200));
  OverwriteAt(Schnittstellendialog, 410, MidPadded(ini("PROT-Datei"), 1, 200));
  bool ok = true;
  const long layout = static_cast<long>(std::trunc(SatzZahl(ini("SchnittTyp"), ok))) == 2 ? 2 : 1;
  const long laenge = layout == 2 ? 44 : 327;

  bool neu = true;
  for (;;) {
    if (neu) {
      OverwriteAt(Schnittstellendialog, 1, "1");
      OverwriteAt(Schnittstellendialog, 2, "0");
      neu = false;
    }
    GV_menue = "45J";
    long feld = 0, ereignis = 0, f3 = 0;
    long rc = MimBeginDialog(a, 2, 0, 0, "H:SLSDOC,45J#", &feld, &ereignis, &f3);
    GV_menue = "435";
    bool neuAufsetzen = false, verlassen = false;
    while (rc == 3) {
      GV_mostfeld = feld;
      long aktion = 1, f = 0, c = 0;
      const bool beide = MID(Schnittstellendialog, 1, 1) != "0" && MID(Schnittstellendialog, 2, 1) != "0";
      if (ereignis < 4) {
        if (feld == 1 && beide) {
          OverwriteAt(Schnittstellendialog, 2, "0");
          BEEP();
          aktion = 5, f = 1, c = 1000;
        } else if (feld == 2 && beide) {
          OverwriteAt(Schnittstellendialog, 2, "0");
          BEEP();
        } else {
          f = 1;
        }
      } else if (ereignis == 11 || ereignis == 12 || ereignis == 53) {
        f = 1;
      } else if (ereignis == 54) {
        f = 101, c = 54;
      } else if (ereignis == 100) {
        neuAufsetzen = true;
        break;
      } else if (ereignis == 109) {
        aktion = 16, c = 109;
      } else if (ereignis == 110) {
        verlassen = true;
        break;
      } else {
        BEEP();
      }
      rc = MimContinueDialog(a, 3, aktion, f, c, &feld, &ereignis, &f3);
    }
    if (verlassen) return;
    if (neuAufsetzen) {
      neu = true;
      continue;
    }
    if (rc != 2) {
      SvcMimError(a);
      return;
    }
    // Start of a run.
    if (IsBlank(MID(Schnittstellendialog, 10, 200)) || IsBlank(MID(Schnittstellendialog, 210, 200)) ||
        IsBlank(MID(Schnittstellendialog, 410, 200))) {
      SvcConfirmBox("F435114", a);
      continue;
    }
    const long probe = MID(Schnittstellendialog, 1, 1) != "0" ? 1 : 0;
    long polling = MID(Schnittstellendialog, 2, 1) != "0" ? 1 : 0;
    if (probe && polling) {
      OverwriteAt(Schnittstellendialog, 2, "0");
      polling = 0;
    }
    bool ergaenzt = false;
    const SCString protokoll = SchnittstellenPfad(MID(Schnittstellendialog, 410, 200), &ergaenzt);
    if (ergaenzt) OverwriteAt(Schnittstellendialog, 410, MidPadded(protokoll, 1, 200));
    const SCString datei = SchnittstellenPfad(MID(Schnittstellendialog, 10, 200));
    const SCString semName = SchnittstellenPfad(MID(Schnittstellendialog, 210, 200));

    for (;;) {  // passes
      long ersteZeile = 1, gelesen = 0, fehler = 0, uebergangen = 0;
      long handle = 0, semHandle = 0;
      long versatz = 0, rest = -1;  // byte offset of the current record / of the first record not posted
      bool abgebrochen = false, warten = false;
      auto vorhanden = [](const SCString& name) {
        SCString puffer = name;
        return OsiFindFirstFile(puffer, 260) == 0;
      };
      if (!vorhanden(datei)) {
        if (polling) warten = true;
        else SvcMsgBox(a, "F435115", datei.c_str());
      } else if (layout != 2 && vorhanden(semName)) {
        if (polling) warten = true;
        else SvcMsgBox(a, "F435113", semName.c_str());
      } else {
        bool weiter = true;
        if (layout != 2) {
          semHandle = IoDateiOeffnen(2, 1, 3, semName);
          OverwriteAt(Schnittstellendialog, 210, MidPadded(semName, 1, 200));
          if (semHandle == 0) {
            SchnittstellenProtokollSchreiben(probe, protokoll, "  ***Error***  SEM-Datei kann nicht angelegt werden",
                                             ersteZeile);
            ersteZeile = 0;
            ++fehler;
            weiter = false;
          }
        }
        if (weiter) {
          handle = IoDateiOeffnen(3, 0, layout == 2 ? 0 : 3, datei);
          OverwriteAt(Schnittstellendialog, 10, MidPadded(datei, 1, 200));
          if (handle == 0) {
            // In polling mode a file that exists but cannot be opened yet is
            // waited for like a missing one.
            if (polling) warten = true;
            else SvcMsgBox(a, "F435115", datei.c_str());
          } else {
            for (;;) {
              Antwort = 0;
              SCString puffer = SPACE(laenge);
              long anzahl = 0;
              long st = OsiRead(handle, puffer, laenge, anzahl);
              if (st != 0 && st != 190) {
                SvcMsgBox(a, "F435116", Dezimal(st).c_str(), datei.c_str());
                SchnittstellenProtokollSchreiben(probe, protokoll,
                                                 "  ***Error***  Fehler beim Lesen Schnittstellensatz: " + Dezimal(st),
                                                 ersteZeile);
                ersteZeile = 0;
                ++fehler;
                rest = versatz;
                break;
              }
              if (anzahl < laenge - 2) break;
              ++gelesen;
              const long ok2 = SchnittstellenProtokollSchreiben(probe, protokoll, "\r\n" + MID(puffer, 1, laenge - 2), ersteZeile);
              ersteZeile = 0;
              if (!ok2) {
                ++fehler;
                rest = versatz;
                break;
              }
              SammelModus = 1;
              BelegVorhanden = PositionVorhanden = NeuePosition = WAHR;
              const long ergebnis = AuslieferungssatzBuchen(puffer, layout, probe, protokoll, ersteZeile);
              if (ergebnis == 2) {
                ++fehler;
                rest = versatz;
                break;
              }
              if (ergebnis == 1) ++uebergangen;
              versatz += anzahl;
            }
          }
        }
        // Summary.
        if (!warten) {
          if (!probe) DbsUnlock(a, KopfSatzart, 1, static_cast<ULONG>(IsnKopf));
          Interaktion.appl = a;
          Interaktion.sPar1 = Dezimal(gelesen) + "@";
          Interaktion.sPar2 = Dezimal(fehler + uebergangen) + "@";
          Interaktion.sPar3 = "";
          Interaktion.sMeldung = polling ? "M435062" : "M435061";
          SvcConfirmBox(Interaktion);
        }
        if (handle != 0) {
          IoDateiSchliessen(handle);
          if (!probe && fehler == 0) {
            OsiDeleteFile(datei.c_str());
          } else if (!probe && rest > 0) {
            // Keep only the records from the failing one on: those before it
            // are posted and must not be posted again by the next run.
            std::string alles;
            long h = 0;
            if (OsiOpen(datei.c_str(), datei.GetLength(), 0, h) == 0) {
              char block[4096];
              for (;;) {
                long n = 0;
                long s = OsiRead(h, block, sizeof block, n);
                if (n > 0) alles.append(block, static_cast<std::size_t>(n));
                if (s != 0 || n < static_cast<long>(sizeof block)) break;
              }
              OsiClose(h);
              if (static_cast<long>(alles.size()) >= rest && OsiOpen(datei.c_str(), datei.GetLength(), 1, h) == 0) {
                OsiWrite(h, alles.data() + rest, static_cast<long>(alles.size()) - rest);
                OsiClose(h);
              }
            }
          }
        }
        if (semHandle != 0) {
          IoDateiSchliessen(semHandle);
          OsiDeleteFile(semName.c_str());
        }
      }
      if (warten) {
        bool zahlOk = true;
        long sekunden = static_cast<long>(std::trunc(SatzZahl(MID(Schnittstellendialog, 3, 7), zahlOk)));
        if (!zahlOk || sekunden < 1) sekunden = 60;
        AbbruchAnfrage.lAbbruch = 0;
        for (long s = 0; s < sekunden && !abgebrochen; ++s) {
          unsigned long frist = OsiGetTickCount() + 1000;
          while (frist < OsiGetTickCount()) frist = OsiGetTickCount() + 1000;
          while (OsiGetTickCount() < frist) {
            AbbruchAnfrage.appl = a;
            SvcCancelBox(AbbruchAnfrage);
            if (AbbruchAnfrage.lAbbruch != 0) {
              abgebrochen = true;
              break;
            }
            OsiSleep(10);
          }
        }
        if (abgebrochen) {
          OverwriteAt(Schnittstellendialog, 1, "1");
          OverwriteAt(Schnittstellendialog, 2, "0");
          break;
        }
        continue;  // look again
      }
      if (!polling) break;
      if (fehler == 0) continue;
      OverwriteAt(Schnittstellendialog, 1, "1");
      OverwriteAt(Schnittstellendialog, 2, "0");
      break;
    }
  }
}
