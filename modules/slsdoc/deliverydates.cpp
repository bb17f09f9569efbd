// Header changes carried into the positions: LieferterminAendern walks the
// positions of the document and gives each open position and its dispo
// record the changed header value of its mode (delivery date, tax code,
// site, warehouse, ...). Each record is locked right before its change and
// updated right after it; a record held by another user stops the run and
// names the record. The delivery-date change (mode 4) first reports the old
// and new date as one line of the interface change file "435.DAT".
#include "frame/fields.h"
#include "runlib/dbs.h"
#include "runlib/ini.h"
#include "runlib/osi.h"
#include "slsdoc.h"

using namespace frame::fields;

namespace {
bool Gueltig8(const SCString& datum) {
  if (datum.GetLength() < 8) return false;
  SCString d = MidPadded(datum, 1, 8);
  if (d == "00000000" || d == "99999999") return true;
  for (long i = 1; i <= 8; ++i)
    if (!IsDigit(CharAt(d, i))) return false;
  return rt::IsValidDate(static_cast<int>(WholeNumber(MidPadded(d, 1, 4))), static_cast<int>(WholeNumber(MidPadded(d, 5, 2))),
                         static_cast<int>(WholeNumber(MidPadded(d, 7, 2))));
}
}  // namespace

// ---- The change file ----

void SCSLSDOC::LieferterminZeileSchreiben() {
  frame::LocalBlock blk;
  SCString zeile = SPACE(74);
  OverwriteAt(zeile, 2, FitRight(TrimBlanksRight(FieldTextIfDefined(KopfSatz, KopfSatzart, 1)), 7));
  OverwriteAt(zeile, 10, "Liefertermin geaendert von");
  OverwriteAt(zeile, 37, MidPadded(FieldTextIfDefined(KopfPuffer, KopfSatzart, 28), 1, 8));
  OverwriteAt(zeile, 45, " nach");
  OverwriteAt(zeile, 51, MidPadded(FieldTextIfDefined(KopfSatz, KopfSatzart, 28), 1, 8));
  OverwriteAt(zeile, 60, FitLeft(GV_loginname.Get(), 15));
  // A file that cannot be opened or written turns the change file off for
  // the rest of the run; the positions change all the same.
  long handle = IoDateiOeffnen(1, 2, 3, Datendatei);
  if (handle == 0 || IoDateiSchreiben(handle, zeile + "\r\n") == 0) {
    BelegSchalter(2) = 0;
    return;
  }
  IoDateiSchliessen(handle);
}

// ---- Stopping on a held record ----

void SCSLSDOC::SperreMelden(long satzart, const SCString& position) {
  // The record routines ran without waiting: a record held by another user
  // left the answer below 0 without a box. Tell the user which record.
  if (!(DbStatus >= 40 && DbStatus <= 44) && !(DbStatus >= 512 && DbStatus <= 544)) return;
  ParameterSetzen(Interaktion.sPar1, TrimBlanks(STR(satzart)));
  ParameterSetzen(Interaktion.sPar2, TrimBlanks(FieldTextIfDefined(KopfSatz, KopfSatzart, 1)) + "/" + TrimBlanks(position));
  Interaktion.sMeldung = "F000245";
  MeldungZeigen();
}

// ---- The position loop ----

void SCSLSDOC::LieferterminAendern(long modus) {
  frame::LocalBlock blk;
  const long a = static_cast<long>(appl);
  Unveraendert = 0;
  Antwort = 0;
  auto h = [&](long f) { return FieldTextIfDefined(KopfSatz, KopfSatzart, f); };

  if (modus == 2 || modus == 3 || modus == 13) {
    FreigabeVorbereiten(modus);
    if (Antwort < 0 || FreigabeAbbruch) return;
  }
  if (modus == 4 || modus == 20) {
    // A date that does not parse changes nothing: no position, no line.
    if (!Gueltig8(h(28))) {
      Interaktion.sMeldung = "F000120";
      MeldungZeigen();
      Antwort = -1;
      return;
    }
  }
  if (modus == 4 && BelegSchalter(2) == 1) LieferterminZeileSchreiben();
  if (modus == 16) {
    if (KopfDialogModus == 0 || !DDFeldDefiniert(KopfSatzart, 172)) return;
    if (FieldNumberIfDefined(KopfSatz, KopfSatzart, 172) == FieldNumberIfDefined(KopfPuffer, KopfSatzart, 172)) return;
    Interaktion.sMeldung = "Q435028";
    FrageZeigen();
    if (Antwort != 1) return;
    Antwort = 0;
  }

  static constexpr long kOhnePosition[] = {8, 9, 10, 15, 16, 17, 22};
  static constexpr long kOhneDispo[] = {7, 11, 12, 14, 18, 19, 21, 23};
  auto enthalten = [](const auto& liste, long m) {
    for (long x : liste)
      if (x == m) return true;
    return false;
  };
  const SCString buchstabe6 = MidPadded(RestKennungen, 6, 1);
  bool datumGeaendert = false;  // mode 24: a position's date changed in this run
  bool positionWeg = false;     // mode 16: the position could not be selected again

  PosPuffer = BlankRecord(rtype::POSITION);
  PutField(PosPuffer, rtype::POSITION, 9, MidPadded(Belegbuchstabe, 1, 1));
  PutField(PosPuffer, rtype::POSITION, 10, h(1));
  IndexPosition = 1;
  OpPosition = 0;
  for (;;) {
    SperreWarten = 0;
    PositionIO();
    if (Antwort < 0) return;
    if (PositionFremd == 2 || (DbStatus != dbs::kOk && DbStatus != dbs::kNextDelivered && DbStatus != dbs::kOutsideRange))
      break;
    OpPosition = 7;
    IsnPosition = LetzteIsn;
    auto p = [&](long f) { return FieldTextIfDefined(PosPuffer, rtype::POSITION, f); };
    const SCString posNr = TrimBlanks(p(11));
    if (MidPadded(p(2), 1, 1) == "E") continue;
    const SCString status = MidPadded(p(3), 1, 2);
    const SCString art = MidPadded(p(1), 1, 1);
    long artIndex = 0;
    for (long i = 1; i <= 9; ++i)
      if (art != " " && MidPadded(RestKennungen, i, 1) == art) artIndex = i;

    // Filters of the mode.
    if (modus == 16 && status.str() >= "20") continue;
    // Mode 14 weighs the open item lines that still lack a weight.
    if (modus == 14 && (status.str() >= "60" || artIndex < 1 || artIndex > 3 ||
                        (FieldNumberIfDefined(PosPuffer, rtype::POSITION, 39) != 0 &&
                         FieldNumberIfDefined(PosPuffer, rtype::POSITION, 88) != 0)))
      continue;
    if (modus == 21 && (!DDFeldDefiniert(rtype::POSITION, 127) || MidPadded(h(6), 1, 1) == MidPadded(RestKennungen, 21, 1)))
      continue;
    if (modus == 25) {
      if (IsBlank(p(52)) || FitLeft(p(52), 3) == FitLeft(h(124), 3) || status.str() >= "40" || artIndex < 1 || artIndex > 3)
        continue;
      SCString zuordnung = BlankRecord(rtype::ZUORDNUNG);
      PutField(zuordnung, rtype::ZUORDNUNG, 10, p(9));
      PutField(zuordnung, rtype::ZUORDNUNG, 11, p(10));
      PutField(zuordnung, rtype::ZUORDNUNG, 12, p(11));
      PutField(zuordnung, rtype::ZUORDNUNG, 13, p(12));
      ULONG isn = 0;
      long st = static_cast<long>(DbsSelect(a, rtype::ZUORDNUNG, 0, 1, zuordnung, isn));
      if ((st == dbs::kOk || st == dbs::kNextDelivered) &&
          MidPadded(zuordnung, DDp(rtype::ZUORDNUNG, 10), DDl(rtype::ZUORDNUNG, 10) + DDl(rtype::ZUORDNUNG, 11) +
                                                              DDl(rtype::ZUORDNUNG, 12) + DDl(rtype::ZUORDNUNG, 13)) ==
              p(9) + p(10) + p(11) + p(12)) {
        Unveraendert = 1;
        continue;
      }
      LagerSatz = BlankRecord(rtype::LAGERSATZ);
      PutField(LagerSatz, rtype::LAGERSATZ, 3, p(13));
      PutField(LagerSatz, rtype::LAGERSATZ, 4, h(124));
      if (DbsSelect(a, rtype::LAGERSATZ, 0, 1, LagerSatz, isn) != dbs::kOk) {
        Unveraendert = 1;
        continue;
      }
    }
    if (modus == 2 || modus == 3 || modus == 13) {
      if (!FreigabePositionPruefen(modus)) continue;
    }

    const bool freigabe = modus == 2 || modus == 3 || modus == 13;
    bool dispoSchritt = !freigabe || modus == 13 || MidPadded(Suchgrenze256, 19, 1) != "2";
    // A release that only acts on the dispo records leaves the position alone.
    const bool nurDispo = freigabe && FreigabeErgebnis != 2 && MidPadded(Suchgrenze256, 1, 2) == "22" &&
                          MidPadded(Suchgrenze256, 20, 2) == "22";
    if (!enthalten(kOhnePosition, modus) && !nurDispo) {
      OpPosition = 3;
      SperreWarten = 0;
      PositionIO();
      if (Antwort < 0) {
        SperreMelden(rtype::POSITION, posNr);
        return;
      }
      switch (modus) {
        case 2:
        case 3:
        case 13:
          FreigabePositionSetzen(modus);
          break;
        case 4:
        case 20:
          if (TermLiefInAZ || art != buchstabe6) PutFieldIfDefined(PosPuffer, rtype::POSITION, 54, MidPadded(h(28), 1, 8));
          if (modus == 20) PutFieldIfDefined(PosPuffer, rtype::POSITION, 126, MidPadded(h(174), 1, 8));
          break;
        case 5:
          PutFieldIfDefined(PosPuffer, rtype::POSITION, 55, h(75));
          break;
        case 6:
          PutFieldIfDefined(PosPuffer, rtype::POSITION, 6, h(10));
          PutFieldIfDefined(PosPuffer, rtype::POSITION, 124, h(119));
          break;
        case 7:
          PutFieldIfDefined(PosPuffer, rtype::POSITION, 48, h(52));
          break;
        case 11:
          PutFieldIfDefined(PosPuffer, rtype::POSITION, 31, h(68));
          break;
        case 12:
          PutFieldIfDefined(PosPuffer, rtype::POSITION, 62, h(87));
          break;
        case 18:
          PutFieldIfDefined(PosPuffer, rtype::POSITION, 125, MidPadded(h(173), 1, 8));
          break;
        case 19:
          PutFieldIfDefined(PosPuffer, rtype::POSITION, 126, MidPadded(h(174), 1, 8));
          break;
        case 21:
          PutFieldIfDefined(PosPuffer, rtype::POSITION, 127, MidPadded(h(176), 1, 1));
          break;
        case 23:
          PutFieldIfDefined(PosPuffer, rtype::POSITION, 128, " ");
          break;
        case 14:
          if (PositionGewichtNeuRechnen() == 0) {
            // Nothing to weigh with: the position stays as it was.
            DbsUnlock(a, rtype::POSITION, 1, static_cast<ULONG>(IsnPosition));
            return;
          }
          break;
        case 24:
          PutFieldIfDefined(PosPuffer, rtype::POSITION, 218, MidPadded(h(236), 1, 8));
          if (LieferterminNeuBerechnen() == 1) datumGeaendert = true;
          break;
        case 25:
          PutFieldIfDefined(PosPuffer, rtype::POSITION, 52, h(124));
          break;
        case 26:
          PutFieldIfDefined(PosPuffer, rtype::POSITION, 254, FieldTextIfDefined(Verweis124Satz, rtype::SERIENNR, 1));
          break;
        default:
          break;
      }
      SCString neu = PosPuffer;
      if (modus == 25) {
        // The warehouse moves with its committed quantity, or not at all:
        // the position, its dispo record and both stock records change in
        // one unit of work.
        long erg = LagerwechselBuchen(neu);
        if (erg == 0) {
          Unveraendert = 1;
          DbsUnlock(a, rtype::POSITION, 1, static_cast<ULONG>(IsnPosition));
        }
        if (Antwort < 0) return;
        PosPuffer = neu;
        OpPosition = 0;
        IndexPosition = 1;
        SperreWarten = 0;
        PositionIO();
        if (Antwort < 0) return;
        if (DbStatus != dbs::kOk) break;
        OpPosition = 7;
        continue;
      }
      OpPosition = 4;
      SperreWarten = 0;
      PositionIO();
      if (Antwort < 0) return;
      OpPosition = 0;
      IndexPosition = 1;
      SperreWarten = 0;
      PositionIO();
      if (Antwort < 0) return;
      if (DbStatus != dbs::kOk) break;
      OpPosition = 7;
      if (enthalten(kOhneDispo, modus) || !dispoSchritt) continue;
      if (modus == 24 && !datumGeaendert) continue;
    } else if (!dispoSchritt) {
      continue;
    }

    // Dispo step.
    if (artIndex == 0) {
      ParameterSetzen(Interaktion.sPar1, art);
      Interaktion.sMeldung = "F435001";
      MeldungSammelnOderZeigen();
      Antwort = 0;
      continue;
    }
    if (artIndex > (modus == 22 ? 2 : 3)) continue;
    DispoLesen();
    if (Antwort < 0) return;
    DispoPuffer = DispoAlt;
    OpDispo = 3;
    SperreWarten = 0;
    DispoIO();
    if (Antwort < 0) {
      SperreMelden(rtype::DISPOSATZ, posNr);
      return;
    }
    auto d = [&](long f, const SCString& wert) { PutFieldIfDefined(DispoPuffer, rtype::DISPOSATZ, f, wert); };
    switch (modus) {
      case 2:
      case 3:
      case 13:
        FreigabeDispoSetzen(modus);
        break;
      case 4:
      case 20:
        d(31, MidPadded(h(28), 1, 8));
        if (TermLiefInAF > 0 && status.str() < "20")
          d(TermLiefInAF, MidPadded(FieldTextIfDefined(DispoPuffer, rtype::DISPOSATZ, 31), 1, 8));
        break;
      case 5:
        d(18, h(75));
        break;
      case 6:
        d(4, h(10));
        d(56, GV_sbkurz.Get());
        break;
      case 8:
        d(14, h(121));
        break;
      case 9:
        d(15, h(122));
        break;
      case 10:
        d(16, h(123));
        break;
      case 15: {
        d(75, h(171));
        SCString kst;
        IniQueryValue(("STANDORT-" + TrimBlanksRight(FieldTextIfDefined(DispoPuffer, rtype::DISPOSATZ, 75))).c_str(), "KST435", kst);
        if (!kst.IsEmpty()) {
          d(14, "");
          d(14, kst);
        }
        break;
      }
      case 17:
        d(80, h(71));
        break;
      case 22: {
        PutFieldRightIfDefined(DispoPuffer, rtype::DISPOSATZ, 24, WertInFeld(0, rtype::DISPOSATZ, 24));
        TeilSatz = BlankRecord(rtype::TEILESTAMM);
        PutField(TeilSatz, rtype::TEILESTAMM, 3, FieldTextIfDefined(DispoPuffer, rtype::DISPOSATZ, 7));
        OpTeil = 0;
        SperreWarten = 0;
        TeilIO();
        if (Antwort < 0 || DbStatus != dbs::kOk) {
          Antwort = 0;
        } else if (MidPadded(FieldTextIfDefined(TeilSatz, rtype::TEILESTAMM, 87), 1, 1) == "1") {
          DispoSatz = DispoPuffer;
          if (DelHookAusfuehren() == 0) {
            // The failed script leaves this record as it was, and unlocked.
            DbsUnlock(a, rtype::DISPOSATZ, 1, static_cast<ULONG>(IsnDispo));
            Antwort = -1;
            return;
          }
        }
        break;
      }
      case 16: {
        d(39, h(172));
        const long erg = WerteNeuRechnen(artIndex);
        if (erg < 0) return;
        if (erg > 0) {
          // The position is gone: its dispo record is stored, the loop ends.
          OpDispo = 4;
          SperreWarten = 0;
          DispoIO();
          if (Antwort < 0) return;
          positionWeg = true;
        }
        break;
      }
      case 24:
        d(31, MidPadded(FieldTextIfDefined(PosPuffer, rtype::POSITION, 54), 1, 8));
        break;
      default:
        break;
    }
    if (positionWeg) break;
    OpDispo = 4;
    SperreWarten = 0;
    DispoIO();
    if (Antwort < 0) return;
  }
  if (modus == 2 || modus == 3 || modus == 13) {
    FreigabeKopfAbschliessen(modus);
    if (Antwort < 0) return;
  }
  Interaktion.sMeldung = "M435020";
  Interaktion.appl = a;
  SvcConfirmBox(Interaktion);
}

// Mode 16: the header value 172 has gone into the dispo working buffer (d39);
// the position is locked and its values are computed again from it. 0 done,
// -1 stop the run, 1 the position could not be selected again.
long SCSLSDOC::WerteNeuRechnen(long artIndex) {
  frame::LocalBlock blk;
  const long p = rtype::POSITION, d = rtype::DISPOSATZ;
  const SCString posNr = TrimBlanks(FieldTextIfDefined(PosPuffer, p, 11));
  OpPosition = 3;
  SperreWarten = 0;
  PositionIO();
  if (Antwort < 0) {
    SperreMelden(p, posNr);
    return -1;
  }
  DispoSatz = DispoPuffer;
  PosSatz = PosPuffer;
  PosGelesen = PosPuffer;
  const double alt50 = FieldNumberIfDefined(DispoSatz, d, 50);
  const double alt36 = FieldNumberIfDefined(DispoSatz, d, 36);
  const long zeilenArt = ZeilenArt;
  ZeilenArt = artIndex + 3;
  for (long wertModus : {3L, 4L}) {
    WertModus = wertModus;
    PositionswertBerechnen();
    if (Antwort < 0 || WertUeberlauf) {
      ZeilenArt = zeilenArt;
      if (Antwort >= 0) Antwort = -2;
      return -1;
    }
  }
  if (FieldNumberIfDefined(DispoSatz, d, 36) != alt36 && DDFeldDefiniert(p, 4)) {
    SCString f4 = FitLeft(FieldText(PosSatz, p, 4), DDl(p, 4));
    OverwriteAt(f4, 9, "1");
    PutField(PosSatz, p, 4, f4);
  }
  const double neu50 = FieldNumberIfDefined(DispoSatz, d, 50);
  if (neu50 != alt50 && alt50 != 0 && DDFeldDefiniert(p, 51))
    PutFieldRightIfDefined(PosSatz, p, 51, WertInFeld(FieldNumber(PosSatz, p, 51) * neu50 / alt50, p, 51));
  ZeilenArt = zeilenArt;
  DispoPuffer = DispoSatz;
  PosPuffer = PosSatz;
  OpPosition = 4;
  SperreWarten = 0;
  PositionIO();
  if (Antwort < 0) return -1;
  OpPosition = 0;
  IndexPosition = 1;
  SperreWarten = 0;
  PositionIO();
  if (Antwort < 0) return -1;
  if (DbStatus != dbs::kOk) return 1;
  OpPosition = 7;
  return 0;
}

SCString SCSLSDOC::WertInFeld(double wert, long satzart, long feld) {
  FormatAnfrage.appl = static_cast<long>(appl);
  FormatAnfrage.lModus = 1;
  FormatAnfrage.dWert = wert;
  FormatAnfrage.sFormat = DDf(satzart, feld);
  SvcFormatValue(FormatAnfrage);
  return FitRight(FormatAnfrage.sErgebnis, DDl(satzart, feld));
}

// ---- Warehouse change (mode 25) ----

long SCSLSDOC::LagerwechselBuchen(const SCString& position) {
  frame::LocalBlock blk;
  const long a = static_cast<long>(appl);
  // The position (already locked), its dispo record and the two stock
  // records change together or not at all.
  dbs::UnitOfWork einheit(a);
  DispoLesen();
  if (Antwort < 0) return 0;
  DispoPuffer = DispoAlt;
  OpDispo = 3;
  SperreWarten = 0;
  DispoIO();
  if (Antwort < 0) {
    SperreMelden(rtype::DISPOSATZ, TrimBlanks(FieldTextIfDefined(PosPuffer, rtype::POSITION, 11)));
    return 0;
  }
  PosPuffer = position;
  if (LagerBedarfsmengeKorrigieren() == 0) {
    einheit.Rollback();
    DbsUnlock(a, rtype::DISPOSATZ, 1, static_cast<ULONG>(IsnDispo));
    if (Antwort < 0) Antwort = 0;
    return 0;
  }
  PutFieldIfDefined(DispoPuffer, rtype::DISPOSATZ, 8, FieldTextIfDefined(KopfSatz, KopfSatzart, 124));
  OpDispo = 4;
  SperreWarten = 0;
  DispoIO();
  if (Antwort < 0) return 0;
  OpPosition = 4;
  SperreWarten = 0;
  PositionIO();
  if (Antwort < 0) return 0;
  if (einheit.Commit() != dbs::kOk) {
    Antwort = -2;
    return 0;
  }
  return 1;
}

// Moves the committed quantity of the line in DispoPuffer (open quantity
// times its factor) from the stock record of the dispo's warehouse to the
// stock record of the header's warehouse. 1 when done or nothing to move,
// 0 when a stock record is missing or could not be written.
int SCSLSDOC::LagerBedarfsmengeKorrigieren() {
  frame::LocalBlock blk;
  const long a = static_cast<long>(appl);
  const long d = rtype::DISPOSATZ, l = rtype::LAGERSATZ;
  if (KopfSatzart == rtype::ANGEBOTSKOPF) return 1;
  if (MidPadded(FieldTextIfDefined(PosPuffer, rtype::POSITION, 1), 1, 1) == MidPadded(RestKennungen, 3, 1)) return 1;
  if (MidPadded(FieldTextIfDefined(KopfSatz, KopfSatzart, 6), 1, 1) == MidPadded(RestKennungen, 23, 1)) return 1;
  if (MidPadded(FieldTextIfDefined(DispoPuffer, d, 2), 1, 2).str() < "10") return 1;
  double faktor = FieldNumberIfDefined(DispoPuffer, d, 34);
  if (faktor == 0) faktor = 1;
  const double menge = FieldNumberIfDefined(DispoPuffer, d, 23) * faktor;
  if (menge <= 0) return 1;
  auto buchen = [&](const SCString& lager, double betrag) -> bool {
    LagerSatz = BlankRecord(l);
    PutField(LagerSatz, l, 3, FieldTextIfDefined(DispoPuffer, d, 7));
    PutField(LagerSatz, l, 4, lager);
    ULONG isn = 0;
    if (DbsSelect(a, l, 1, 1, LagerSatz, isn) != dbs::kOk) return false;
    IsnLagerBestand = static_cast<long>(isn);
    PutFieldRightIfDefined(LagerSatz, l, 12, WertInFeld(FieldNumber(LagerSatz, l, 12) + betrag, l, 12));
    OpLagerBestand = 4;
    SperreWarten = 0;
    LagerBestandIO();
    return Antwort >= 0 && (DbStatus == dbs::kOk || DbStatus == 42 || DbStatus == 44);
  };
  if (!buchen(FieldTextIfDefined(KopfSatz, KopfSatzart, 124), menge)) return 0;
  if (!buchen(FieldTextIfDefined(DispoPuffer, d, 8), -menge)) return 0;
  return 1;
}
