// Maintenance-part run (menu code "12S"): owner parts stand for installed
// objects at a customer; their parts-list lines are the maintenance lines.
// The selection mask "H:SLSDOC,12S#" takes trial switch, interval, key and
// customer ranges and the due-date switch; the run walks the parts-list
// lines by their index, checks owner, life span, validity, interval,
// customer, ranges and the next due date of each line and prints every due
// line (form "SLSDOC", line 100) and every error line (line 101). A real run
// creates one sales order per owner for its customer (header on the first
// due line, line 110) and one position of the service article per due line.
#include <cmath>
#include <string>

#include "frame/fields.h"
#include "runlib/ini.h"
#include "runlib/mil.h"
#include "runlib/mim.h"
#include "runlib/pgi.h"
#include "runlib/sil.h"
#include "slsdoc.h"

using namespace frame::fields;

namespace {
constexpr long kWahlPuffer = 4502;  // buffer index of the selection buffer
}  // namespace

// The next due date after the last service (YYYYMMDD) for the interval in
// months; 0 when the interval has no rule (the line is due). The day is
// taken over as it is.
long SCSLSDOC::WartungNaechsterTermin(long letzterService, long intervall) {
  long j = letzterService / 10000, m = (letzterService / 100) % 100;
  const long t = letzterService % 100;
  switch (intervall) {
    case 1:
      if (m < 12) ++m;
      else ++j, m = 1;
      break;
    case 3:
      if (m < 10) m += 3;
      else ++j, m -= 9;
      break;
    case 6:
      if (m < 7) m += 6;
      else ++j, m -= 6;
      break;
    case 12:
      ++j;
      break;
    default:
      return 0;
  }
  return j * 10000 + m * 100 + t;
}

void SCSLSDOC::WartungslisteOeffnen() {
  const long a = static_cast<long>(appl);
  if (WartungListeOffen) return;
  MilSetForm(a, "SLSDOC", 1, nullptr);
  MilCreateStdFormHeader(a);
  MilSetErrorText(a, 0);
  MilOpenPrinter(a, 0, 1, 1, nullptr);
  WartungListeOffen = true;
}

static SCString WartungZahl(EASvcFormatValue& anfrage, long appl, double wert, const char* format, long von,
                            long laenge) {
  anfrage.appl = appl;
  anfrage.lModus = 1;
  anfrage.dWert = wert;
  anfrage.sFormat = format;
  SvcFormatValue(anfrage);
  return MidPadded(FitRight(anfrage.sErgebnis, 22), von, laenge);
}

void SCSLSDOC::WartungslaufFehlerzeile(const SCString& code, const SCString& ref1, const SCString& ref2,
                                        const SCString& status, const SCString& text) {
  frame::LocalBlock blk;
  const long a = static_cast<long>(appl);
  OverwriteAt(Wartungswahl, 362, SPACE(40));
  OverwriteAt(Wartungswahl, 362, MidPadded(code, 1, 2));
  OverwriteAt(Wartungswahl, 371, MidPadded(ref1, 1, 5));
  OverwriteAt(Wartungswahl, 376, MidPadded(ref2, 1, 5));
  OverwriteAt(Wartungswahl, 381, WartungZahl(FormatAnfrage, a, Number(status), "N5", 17, 6));
  OverwriteAt(Wartungswahl, 387, MidPadded(text, 1, 15));
  WartungslisteOeffnen();
  MilPrint(a, 101, nullptr);
  ++WartungFehler;
  OverwriteAt(Wartungswahl, 402, WartungZahl(FormatAnfrage, a, WartungFehler, "N7", 15, 8));
}

void SCSLSDOC::WartungslaufDialog() {
  frame::LocalBlock blk;
  const long a = static_cast<long>(appl);
  GV_mostpp = 1;
  Wartungswahl = SPACE(500);
  PgiAssociateBUFINDEX(kWahlPuffer, Wartungswahl, a);
  const long lk = DDl(rtype::TEILESTAMM, 7), lkd = DDl(rtype::KUNDE, 3);
  auto vorbelegen = [&] {
    Wartungswahl = SPACE(500);
    OverwriteAt(Wartungswahl, 1, "1");
    OverwriteAt(Wartungswahl, 2, "  1");
    OverwriteAt(Wartungswahl, 35, SCString(std::string(lk, '\xfe').c_str()));
    OverwriteAt(Wartungswahl, 73, SCString(std::string(lkd, '\xfe').c_str()));
    OverwriteAt(Wartungswahl, 81, "1");
  };
  vorbelegen();
  for (;;) {
    GV_menue = "12S";
    long feld = 0, taste = 0, f3 = 0;
    long rc = MimBeginDialog(a, 2, 0, 0, "H:SLSDOC,12S#", &feld, &taste, &f3);
    bool neu = false;
    while (rc == 3) {
      GV_mostfeld = feld;
      long modus = 1, f = 1, k = 0;
      if (taste < 4) {
        auto bereich = [&](long von, long bis, long laenge, bool vonFeld) {
          if (MidPadded(Wartungswahl, von, laenge) <= MidPadded(Wartungswahl, bis, laenge)) return;
          SvcConfirmBox(vonFeld ? "M000012" : "M000013", a);
          if (vonFeld) OverwriteAt(Wartungswahl, bis, MidPadded(Wartungswahl, von, laenge));
          else OverwriteAt(Wartungswahl, von, MidPadded(Wartungswahl, bis, laenge));
        };
        if (feld == 1) {
          if (MID(Wartungswahl, 1, 1) == "0" && GV_print.Get() == 0) MilTogglePrintState(a, -1);
          modus = 5, f = 1, k = 1000;
        } else if (feld == 3 || feld == 5) {
          bereich(feld == 3 ? 5 : 65, feld == 3 ? 35 : 73, feld == 3 ? lk : lkd, true);
        } else if (feld == 4 || feld == 6) {
          bereich(feld == 4 ? 5 : 65, feld == 4 ? 35 : 73, feld == 4 ? lk : lkd, false);
          f = 101, k = taste;
        }
      } else if (taste == 54) {
        f = 101, k = taste;
      } else if (taste == 100) {
        neu = true;
        break;
      } else if (taste == 109) {
        modus = 16, f = 0;
      } else if (taste == 110) {
        return;
      } else if (taste != 11 && taste != 12 && taste != 53) {
        BEEP();
        f = 0;
      }
      rc = MimContinueDialog(a, 3, modus, f, k, &feld, &taste, &f3);
    }
    if (neu) {
      vorbelegen();
      continue;
    }
    if (rc != 2) {
      SvcMimError(a);
      return;
    }
    // Service article.
    SCString wasser, wasserTeil;
    IniQueryValue("PGM154", "WASSER", wasser);
    const bool wasserArtikel = UCASE(TrimBlanks(wasser)) == "Y";
    TeilSatz = BlankRecord(rtype::TEILESTAMM);
    PutFieldIfDefined(TeilSatz, rtype::TEILESTAMM, 3, "PFLEGE");
    if (wasserArtikel) {
      IniQueryValue("PGM154", "WasserTeil", wasserTeil);
      if (TrimBlanks(wasserTeil).IsEmpty()) wasserTeil = "WASSER";
      PutFieldIfDefined(TeilSatz, rtype::TEILESTAMM, 3, wasserTeil);
    }
    ULONG isn = 0;
    const SCString artikel = TrimBlanksRight(FieldTextIfDefined(TeilSatz, rtype::TEILESTAMM, 3));
    if (DbsSelect(a, rtype::TEILESTAMM, 0, 1, TeilSatz, isn) != dbs::kOk) {
      Interaktion.appl = a;
      Interaktion.sPar1 = artikel + "@";
      Interaktion.sMeldung = "F000052";
      SvcConfirmBox(Interaktion);
      continue;
    }
    if (wasserArtikel) {
      Teil28Satz = BlankRecord(rtype::TEILEVERKAUF);
      PutFieldIfDefined(Teil28Satz, rtype::TEILEVERKAUF, 1, artikel);
      if (DbsSelect(a, rtype::TEILEVERKAUF, 0, 1, Teil28Satz, isn) != dbs::kOk) {
        Interaktion.appl = a;
        Interaktion.sPar1 = artikel + "@";
        Interaktion.sMeldung = "F000252";
        SvcConfirmBox(Interaktion);
        continue;
      }
    }
    WartungArtikel = artikel;
    WartungslaufAusfuehren();
    DbStatus = static_cast<long>(DbsUnlock(a, KopfSatzart, 3, 0));
    DateiEntsperren(KopfSatzart, DbStatus);
  }
}

void SCSLSDOC::WartungslaufAusfuehren() {
  frame::LocalBlock blk;
  const long a = static_cast<long>(appl);
  const long sl = rtype::STUECKLISTE, t = rtype::TEILESTAMM, tv = rtype::TEILEVERKAUF;
  WartungListeOffen = false;
  bool gedruckt = false;
  long faellig = 0;
  WartungFehler = 0;
  long auftraege = 0;
  const bool probe = MID(Wartungswahl, 1, 1) != "0";
  bool kopfDa = false;  // an order exists for the current owner
  PgiAssociateBUFINDEX(7, SLZeile, a);
  PgiAssociateBUFINDEX(kWahlPuffer, Wartungswahl, a);
  auto ini = [](const char* key) {
    SCString v;
    IniQueryValue("PGM154", key, v);
    return UCASE(TrimBlanks(v));
  };
  const bool wassermodus = ini("Wasser") == "Y";
  const bool lebensdauer = ini("Lebensdauer") == "Y";
  const bool ohneGueltigkeit = wassermodus && ini("WasserOhneGuelt") == "Y";
  const long feldLtzGen = WholeNumber(ini("FeldLtzGen"));
  const SCString nullText = WartungZahl(FormatAnfrage, a, 0, "N7", 15, 8);
  OverwriteAt(Wartungswahl, 300, nullText);
  OverwriteAt(Wartungswahl, 308, nullText);
  OverwriteAt(Wartungswahl, 402, nullText);
  const SCString termin = GV_termin.Get();
  const long terminZahl = WholeNumber(termin);
  const long intervall = WholeNumber(MID(Wartungswahl, 2, 3));
  const long lk = DDl(t, 7), lkd = DDl(rtype::KUNDE, 3);

  SCString owner = SPACE(DDl(sl, 3)), ownerSatz, ownerVerkauf;
  bool ownerGefunden = false, kundeOk = false;
  long letzteGeneration = 0;
  SLZeile = BlankRecord(sl);
  ULONG isn = 0;
  long st = static_cast<long>(DbsSelect(a, sl, 0, 1, SLZeile, isn));
  auto ende = [&] {
    MilClosePrinter(a, 0, nullptr);
    Antwort = 0;
  };
  if (st == dbs::kNotFound) {
    SvcConfirmBox("F000047", a);
    return;
  }
  if (st != dbs::kOk && st != dbs::kNextDelivered) {
    WartungslaufFehlerzeile("01", "", "    7", SCString(std::to_string(st).c_str()), "DbsSelect");
    return ende();
  }
  for (;;) {
    if (MilAllowUserBreak(a) == 1) {
      OverwriteAt(Wartungswahl, 1, "1");
      return ende();
    }
    const SCString zeileOwner = FieldTextIfDefined(SLZeile, sl, 3);
    if (zeileOwner != owner) {
      if (faellig > 0 && !probe && ownerGefunden && kundeOk && kopfDa) KopfAbgleichen();
      kopfDa = false;
      if (WartungListeOffen) MilClosePrinter(a, 0, nullptr);
      faellig = 0;
      OverwriteAt(Wartungswahl, 300, WartungZahl(FormatAnfrage, a, 0, "N7", 15, 8));
      owner = zeileOwner;
      TeilSatz = BlankRecord(t);
      PutFieldIfDefined(TeilSatz, t, 3, MidPadded(owner, 1, DDl(t, 3)));
      OpTeil = 0;
      Antwort = 0;
      TeilIO();
      if (Antwort < 0 || DbStatus != dbs::kOk) {
        ownerGefunden = kundeOk = false;
        ownerSatz = BlankRecord(t);
        ownerVerkauf = BlankRecord(tv);
        Antwort = 0;
      } else {
        ownerGefunden = kundeOk = true;
        ownerSatz = TeilSatz;
        ownerVerkauf = BlankRecord(tv);
        PutFieldIfDefined(ownerVerkauf, tv, 1, FieldTextIfDefined(ownerSatz, t, 3));
        ULONG i2 = 0;
        if (DbsSelect(a, tv, 0, 1, ownerVerkauf, i2) != dbs::kOk) {
          Interaktion.appl = a;
          Interaktion.sPar1 = TrimBlanksRight(owner) + "@";
          Interaktion.sMeldung = "F000252";
          SvcConfirmBox(Interaktion);
          ownerVerkauf = BlankRecord(tv);
        }
      }
      letzteGeneration = 0;
      if (feldLtzGen > 0 && DDFeldDefiniert(t, feldLtzGen)) letzteGeneration = WholeNumber(FieldTextIfDefined(ownerSatz, t, feldLtzGen));
      KundenSatz = BlankRecord(rtype::KUNDE);
    }
    bool ueberspringen = false;
    // Life span of the owner (record 104: begin 18; end 19 when it is a date).
    if (lebensdauer) {
      SCString leben = BlankRecord(rtype::TEILEEINKAUF);
      PutFieldIfDefined(leben, rtype::TEILEEINKAUF, 1, MidPadded(owner, 1, DDl(rtype::TEILEEINKAUF, 1)));
      ULONG i3 = 0;
      if (DbsSelect(a, rtype::TEILEEINKAUF, 0, 1, leben, i3) == dbs::kOk) {
        if (FieldTextIfDefined(leben, rtype::TEILEEINKAUF, 18) > termin) ueberspringen = true;
        if (DDl(rtype::TEILEEINKAUF, 19) == 8 && FieldTextIfDefined(leben, rtype::TEILEEINKAUF, 19) < termin) ueberspringen = true;
      }
    }
    if (!ueberspringen && !IsBlank(FieldTextIfDefined(SLZeile, sl, 1))) ueberspringen = true;
    // Validity.
    if (!ueberspringen) {
      bool pruefen = true;
      if (ohneGueltigkeit) {
        const double diff = FieldNumberIfDefined(SLZeile, sl, 52) - FieldNumberIfDefined(SLZeile, sl, 51);
        if (std::ceil(diff) > 0) pruefen = false;
      }
      if (pruefen) {
        const SCString roh = MidPadded(FieldTextIfDefined(SLZeile, sl, 12), 1, 6);
        if (WholeNumber(roh) != 0) {
          const SCString datum = (MID(roh, 1, 2) < SCString("80") ? "20" : "19") + roh;
          const SCString art = FieldTextIfDefined(SLZeile, sl, 11);
          if (art == MID(Abfragetabelle, 7, 1) && datum > termin) ueberspringen = true;
          if (art == MID(Abfragetabelle, 8, 1) && datum < termin) ueberspringen = true;
        }
      }
    }
    // Owner and customer.
    if (!ueberspringen) {
      if (!ownerGefunden) {
        if (faellig > 0) ueberspringen = true;
      } else {
        const SCString kunde = FieldTextIfDefined(ownerSatz, t, 148);
        const SCString schluessel = FieldTextIfDefined(ownerSatz, t, 7);
        if (!kundeOk && faellig > 0) ueberspringen = true;
        else if (WholeNumber(FieldTextIfDefined(ownerSatz, t, 147)) != intervall) ueberspringen = true;
        else if (IsBlank(kunde)) ueberspringen = true;
        else if (MidPadded(kunde, 1, lkd) < MidPadded(Wartungswahl, 65, lkd) || MidPadded(kunde, 1, lkd) > MidPadded(Wartungswahl, 73, lkd))
          ueberspringen = true;
        else if (MidPadded(schluessel, 1, lk) < MidPadded(Wartungswahl, 5, lk) || MidPadded(schluessel, 1, lk) > MidPadded(Wartungswahl, 35, lk))
          ueberspringen = true;
        else if (faellig == 0) {
          KundenSatz = BlankRecord(rtype::KUNDE);
          PutFieldIfDefined(KundenSatz, rtype::KUNDE, 3, kunde);
          Antwort = 0;
          KundeLesen();
          if (Antwort < 0 || DbStatus != dbs::kOk) {
            kundeOk = false;
            KundenSatz = BlankRecord(rtype::KUNDE);
            Antwort = 0;
          } else {
            kundeOk = true;
          }
        }
      }
    }
    // A due line.
    if (!ueberspringen) {
      WartungslisteOeffnen();
      MilPrint(a, 100, nullptr);
      gedruckt = true;
      ++faellig;
      OverwriteAt(Wartungswahl, 300, WartungZahl(FormatAnfrage, a, faellig, "N7", 15, 8));
      const SCString zeilenNr = TrimBlanks(FieldTextIfDefined(SLZeile, sl, 4));
      if (!ownerGefunden) {
        if (faellig == 1) WartungslaufFehlerzeile("05", zeilenNr, "", "0", "Teil Owner fehlt");
      } else {
        bool weiter = true;
        if (MID(Wartungswahl, 81, 1) == "1" && DDl(tv, 50) >= 1) {
          const long letzter = WholeNumber(FieldTextIfDefined(ownerVerkauf, tv, 50));
          if (letzter != 0 && letzteGeneration != 0) {
            if (letzter < letzteGeneration) {
              WartungslaufFehlerzeile("10", zeilenNr, "", "0", owner);
              weiter = false;
            } else {
              const long naechster = WartungNaechsterTermin(letzter, intervall);
              if (naechster != 0 && terminZahl < naechster) {
                WartungslaufFehlerzeile("11", zeilenNr, "", "0", owner);
                weiter = false;
              }
            }
          }
        }
        if (weiter && faellig == 1) {
          // The order header on the owner's first due line.
          ++auftraege;
          OverwriteAt(Wartungswahl, 308, WartungZahl(FormatAnfrage, a, auftraege, "N7", 15, 8));
          const long k = WartungKopfAnlegen(ownerSatz, zeilenNr, kundeOk, probe);
          if (k < 0) return ende();
          kopfDa = k == 1;
          if (!kundeOk) weiter = false;
        } else if (weiter && !kundeOk) {
          weiter = false;
        }
        if (weiter && (kopfDa || probe)) {
          if (WartungPositionAnlegen(intervall, zeilenNr, probe) < 0) return ende();
        }
      }
    }
    st = static_cast<long>(DbsFetchNext(a, sl, 0, 1, SLZeile, isn));
    if (st == dbs::kOk || st == dbs::kOutsideRange) continue;
    if (st == dbs::kEndOfIndex) break;
    WartungslaufFehlerzeile("01", "", "    7", SCString(std::to_string(st).c_str()), "DbsFetchNext");
    return ende();
  }
  if (!gedruckt) {
    SvcConfirmBox("F000047", a);
    return;
  }
  if (faellig > 0 && !probe && ownerGefunden && kundeOk && kopfDa) KopfAbgleichen();
  ende();
}

// The header of a maintenance order for the owner's customer. 1 stored (or
// built in a trial run), 0 the owner gets no order (error 02/03), -1 the run
// ends (error 06/07/04/05).
long SCSLSDOC::WartungKopfAnlegen(const SCString& ownerSatz, const SCString& zeilenNr, bool& kundeOk, bool probe) {
  frame::LocalBlock blk;
  const long a = static_cast<long>(appl);
  const long k = KopfSatzart, t = rtype::TEILESTAMM;
  const SCString kunde = KundenSatz;
  ZeilenArt = 1;
  VorbelegSchritt = 0;
  KopfDialogModus = 0;
  BelegVorhanden = FALSCH;
  Antwort = 0;
  KopfVorbelegen();
  AusliefernVorbelegen();
  PutFieldIfDefined(KopfSatz, k, 13, FieldTextIfDefined(ownerSatz, t, 148));
  KundenSatz = kunde;
  if (!kundeOk) {
    WartungslaufFehlerzeile("02", zeilenNr, "", "0", FieldTextIfDefined(ownerSatz, t, 148));
    return 0;
  }
  const SCString sperre = MID(FieldTextIfDefined(KundenSatz, rtype::KUNDE, 1), 1, 1);
  if (!IsBlank(sperre)) {
    WartungslaufFehlerzeile("03", zeilenNr, "", "0", sperre);
    kundeOk = false;
    return 0;
  }
  KopfAusKunde();
  PutFieldIfDefined(KopfSatz, k, 5, MidPadded(Artschalter, 1, 10));
  VorbelegSchritt = 1;
  KopfVorbelegen();
  SCString such;
  const bool suchDa = IniQueryValue("PGM154", "SUCHBEGRIFF", such) == 0;
  PutFieldIfDefined(KopfSatz, k, 14, BlankField(k, 14));
  PutFieldIfDefined(KopfSatz, k, 14, suchDa ? UCASE(TrimBlanks(such)) : SCString("WARTUNG"));
  PutFieldIfDefined(KopfSatz, k, 41, BlankField(k, 41));
  PutFieldIfDefined(KopfSatz, k, 41, FieldTextIfDefined(KundenSatz, rtype::KUNDE, 145));
  PutFieldIfDefined(KopfSatz, k, 43, BlankField(k, 43));
  const SCString iv = MID(Wartungswahl, 2, 3);
  const char* kennung = iv == "  1" ? "M" : iv == "  3" ? "Q" : iv == "  6" ? "H" : iv == " 12" ? "J" : "";
  OverwriteFieldStartIfDefined(KopfSatz, k, 43, kennung);
  // Header presets "VBKOPF": pairs of field number and value.
  SCString vorgaben;
  if (IniQueryValue("PGM154", "VBKOPF", vorgaben) != 0) IniQueryValue("SLSDOC", "VBKOPF", vorgaben);
  if (!TrimBlanks(vorgaben).IsEmpty()) {
    SilResolveString(vorgaben, nullptr, a, 1);
    const SCString liste = "(" + vorgaben + ")";
    long stelle = 0;
    for (;;) {
      const long n = WholeNumber(TrimBlanks(liste.XprArgument(stelle)));
      SCString wert = TrimBlanks(liste.XprArgument(stelle));
      if (n <= 0) break;
      if (wert.GetLength() > 2) {
        if (MID(wert, 1, 1) == "\"") wert = MID(wert, 2);
        if (MID(wert, wert.GetLength(), 1) == "\"") wert = wert.Left(wert.GetLength() - 1);
      }
      PutFieldIfDefined(KopfSatz, k, n, BlankField(k, n));
      PutFieldIfDefined(KopfSatz, k, n, wert);
    }
  }
  SCString datum = MidPadded(GV_termin.Get(), 1, 8);
  OverwriteAt(datum, 7, "01");
  PutFieldIfDefined(KopfSatz, k, 28, datum);
  SCString tnr;
  long refFeld = 116;
  if (IniQueryValue("PGM154", "TNRzu12S", tnr) == 0) {
    refFeld = WholeNumber(TrimBlanks(tnr));
    if (!DDFeldDefiniert(k, refFeld)) refFeld = 116;
  }
  PutFieldIfDefined(KopfSatz, k, refFeld, FieldTextIfDefined(SLZeile, rtype::STUECKLISTE, 3));
  if (probe) return 1;
  Antwort = 0;
  BelegnummerVergeben();
  if (Antwort < 0) {
    WartungslaufFehlerzeile("06", zeilenNr, "", "0", "Auftragsnummer");
    return -1;
  }
  KopfPuffer = KopfSatz;
  OpKopf = 5;
  KopfIO();
  NummernkreisFreigeben();
  if (Antwort < 0) {
    WartungslaufFehlerzeile("07", zeilenNr, "", SCString(std::to_string(DbStatus).c_str()), "Schreibe Kopf");
    return -1;
  }
  KopfSatz = KopfGesichert = KopfPuffer;
  IsnKopf = LetzteIsn;
  BelegVorhanden = WAHR;
  MilPrint(a, 110, nullptr);
  SCString feldText;
  IniQueryValue("PGM154", "FeldLtzGen", feldText);
  const long n = WholeNumber(TrimBlanks(feldText));
  if (n > 0 && DDFeldDefiniert(t, n)) {
    SCString owner = ownerSatz;
    ULONG isn = 0;
    const SCString ownerNr = TrimBlanks(FieldTextIfDefined(ownerSatz, t, 3));
    if (DbsSelect(a, t, 1, 1, owner, isn) != dbs::kOk) {
      WartungslaufFehlerzeile("05", ownerNr, "", "0", "Teil Owner fehlt bei Lock");
      return -1;
    }
    PutFieldIfDefined(owner, t, n, GV_termin.Get());
    const long st = static_cast<long>(DbsUpdate(a, t, owner, isn, 0));
    if (st != dbs::kOk && st != 42 && st != 44) {
      WartungslaufFehlerzeile("04", ownerNr, "", "0", "Update Teil Owner");
      return -1;
    }
    DbsUnlock(a, t, 1, isn);
  }
  return 1;
}

// A position of the service article for a due line: the quantity is the
// interval in months. 0 done, -1 the run ends (error 04/08/09).
long SCSLSDOC::WartungPositionAnlegen(long intervall, const SCString& zeilenNr, bool probe) {
  frame::LocalBlock blk;
  const long p = rtype::POSITION, d = rtype::DISPOSATZ, k = KopfSatzart;
  const SCString slZeile = SLZeile;
  Mde = MdePosting{};
  Mde.Beleg = FieldTextIfDefined(KopfSatz, k, 1);
  if (probe) return 0;  // a trial run builds no position
  if (PositionsnummerErmitteln() == 0) {
    WartungslaufFehlerzeile("08", zeilenNr, "", "0", "Pos. versorgen");
    return -1;
  }
  ZeilenArt = 4;
  PositionVorbelegen();
  const SCString upos = FitRight(TrimBlanks(STR(UposSchritt >= 1 ? UposSchritt : 20)), DDl(p, 12));
  PutFieldIfDefined(PosSatz, p, 1, MID(RestKennungen, 1, 1));
  PutFieldIfDefined(PosSatz, p, 9, Belegbuchstabe);
  PutFieldIfDefined(PosSatz, p, 10, Mde.Beleg);
  PutFieldIfDefined(PosSatz, p, 11, Mde.PosNr);
  PutFieldIfDefined(PosSatz, p, 12, upos);
  PutFieldIfDefined(PosSatz, p, 13, WartungArtikel);
  PutFieldIfDefined(DispoSatz, d, 9, Belegbuchstabe);
  PutFieldIfDefined(DispoSatz, d, 11, Mde.Beleg);
  PutFieldIfDefined(DispoSatz, d, 12, Mde.PosNr);
  PutFieldIfDefined(DispoSatz, d, 40, upos);
  Antwort = 0;
  PositionAusTeil();
  SLZeile = slZeile;
  if (Antwort < 0 || UebernahmeErgebnis != 0) {
    WartungslaufFehlerzeile("08", zeilenNr, "", "0", "Pos. versorgen");
    return -1;
  }
  Mde.Code = 890;
  Mde.Menge = SCString(std::to_string(intervall).c_str());
  Mde.KopfZustand = MID(FieldTextIfDefined(KopfSatz, k, 6), 1, 2);
  Mde.Preis = SCString(std::to_string(FieldNumberIfDefined(PosSatz, p, 23)).c_str());
  PositionVorhanden = FALSCH;
  MdeWerteUebernehmen();
  WertModus = 1;
  PositionswertBerechnen();
  if (PositionBedarfBuchen() == -1) {
    WartungslaufFehlerzeile("04", zeilenNr, "", "0", "Update Teil/Lag");
    return -1;
  }
  if (DispoSatzSchreiben(1) == -1) {
    WartungslaufFehlerzeile("09", zeilenNr, "   23", "0", "Insert Dispo");
    return -1;
  }
  if (PositionSatzSchreiben(1) == -1) {
    WartungslaufFehlerzeile("09", zeilenNr, "   47", "0", "Insert Dispo");
    return -1;
  }
  AlleSperrenAufheben();
  SLZeile = slZeile;
  return 0;
}
