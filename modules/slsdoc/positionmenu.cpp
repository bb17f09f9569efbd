// Procedures of the position menu: the NIV check of a part against the
// customer's codes, the external part numbers (record type 83), and the
// VZ change, which gives a stored
// position another position number and renumbers everything keyed by it
// (its sub-positions, individual texts, dispo records with their statistics
// posting, and allocation records), each record locked, updated and
// released on its own.
#include "frame/fields.h"
#include "hookfn/hookfn_api.h"
#include "runlib/dbs.h"
#include "runlib/ini.h"
#include "runlib/mim.h"
#include "runlib/svc.h"
#include "slsdoc.h"

using namespace frame::fields;

namespace {
constexpr const char* kVZMaske = "H:SLSDOC,204#xx##";
}  // namespace

long SCSLSDOC::PositionVZAendern() {
  frame::LocalBlock blk;
  const long a = static_cast<long>(appl);
  const long p = rtype::POSITION;
  auto ablehnen = [&]() {
    Interaktion.sMeldung = "F435121";
    MeldungSammelnOderZeigen();
    return 1L;
  };
  if (!IsBlank(FieldTextIfDefined(KopfGesichert, KopfSatzart, 2)) || !IsBlank(FieldTextIfDefined(PosSatz, p, 2)))
    return ablehnen();
  SCString wert;
  IniQueryValue("SLSDOC", "PosAendVZnurPos", wert);
  const long nurPos = WholeNumber(TrimBlanks(wert));
  if (nurPos < 1) {
    IniQueryValue("SLSDOC", "PosAendVZ", wert);
    long s = WholeNumber(TrimBlanks(wert));
    if (s < 0 || s > 39) s = 0;
    if (WholeNumber(MidPadded(FieldTextIfDefined(KopfGesichert, KopfSatzart, 4), 1, 2)) > s) return ablehnen();
  } else if (nurPos > 39 || WholeNumber(MidPadded(FieldTextIfDefined(PosSatz, p, 3), 1, 2)) > nurPos) {
    return ablehnen();
  }
  const long mostpp = GV_mostpp.Get();
  const long breite = DDl(p, 11);
  auto ende = [&](long ergebnis) {
    GV_mostpp = mostpp;
    MimDestroyDialog(a, 4, 0, 1);
    return ergebnis;
  };
  auto systemFehler = [&](long st) {
    SysFehlerAnfrage.appl = a;
    SysFehlerAnfrage.lFehler = st;
    SvcSysError(SysFehlerAnfrage);
  };
  bool frisch = true;
  for (;;) {
    if (frisch) {
      GV_NeuePosition = FieldTextIfDefined(PosSatz, p, 11);
      // The dialog edits the number in work buffer 258.
      Arbeit258 = SPACE(400);
      OverwriteAt(Arbeit258, 1, FitLeft(TrimBlanks(GV_NeuePosition.Get()), breite));
    }
    frisch = true;
    long feld = 0, ereignis = 0, f3 = 0;
    long rc = MimBeginDialog(a, 11, 0, 0, kVZMaske, &feld, &ereignis, &f3);
    bool neuBeginnen = false;
    while (!neuBeginnen) {
      if (rc == 12) {
        const long code = ereignis;
        if (code < 4 || code == 104) {
          rc = MimContinueDialog(a, 12, 1, 0, 0, &feld, &ereignis, &f3);
          continue;
        }
        if (code == 109) {
          rc = MimContinueDialog(a, 12, 16, 0, 0, &feld, &ereignis, &f3);
          continue;
        }
        if (code == 106) return ende(1);
        if (code == 110) return ende(2);
        neuBeginnen = true;
        MimDestroyDialog(a, 4, 0, 1);
        continue;
      }
      if (rc != 11) {
        SvcMimError(a);
        return ende(1);
      }
      // Confirmed: the checks; each failure keeps the dialog open.
      GV_NeuePosition = TrimBlanks(MidPadded(Arbeit258, 1, breite));
      const char* meldung = nullptr;
      if (MidPadded(FieldTextIfDefined(TeilSatz, rtype::TEILESTAMM, 1), 1, 1) != "P") {
        SCString bew = BlankRecord(rtype::LAGERBEWEGUNG);
        PutField(bew, rtype::LAGERBEWEGUNG, 18, FieldTextIfDefined(PosSatz, p, 9));
        PutField(bew, rtype::LAGERBEWEGUNG, 19, FieldTextIfDefined(PosSatz, p, 10));
        PutField(bew, rtype::LAGERBEWEGUNG, 20, FieldTextIfDefined(PosSatz, p, 11));
        const SCString schluessel = FieldText(bew, rtype::LAGERBEWEGUNG, 18) + FieldText(bew, rtype::LAGERBEWEGUNG, 19) +
                                    FieldText(bew, rtype::LAGERBEWEGUNG, 20);
        ULONG isn = 0;
        long st = static_cast<long>(DbsSelect(a, rtype::LAGERBEWEGUNG, 0, 2, bew, isn));
        if (st != dbs::kNotFound) {
          if (st != dbs::kOk && st != dbs::kNextDelivered) {
            systemFehler(st);
            return ende(1);
          }
          if (FieldText(bew, rtype::LAGERBEWEGUNG, 18) + FieldText(bew, rtype::LAGERBEWEGUNG, 19) +
                  FieldText(bew, rtype::LAGERBEWEGUNG, 20) ==
              schluessel)
            meldung = "F435136";
        }
      }
      SCString neuesFeld = BlankRecord(p);
      PutFieldByFormatIfDefined(neuesFeld, p, 11, GV_NeuePosition.Get());
      const SCString neueNummer = FieldText(neuesFeld, p, 11);
      if (!meldung && neueNummer == FieldTextIfDefined(PosSatz, p, 11)) meldung = "F435122";
      if (!meldung) {
        SCString pos = BlankRecord(p);
        for (long f : {9L, 10L}) PutField(pos, p, f, FieldTextIfDefined(PosSatz, p, f));
        PutField(pos, p, 11, neueNummer);
        ULONG isn = 0;
        long st = static_cast<long>(DbsSelect(a, p, 0, 1, pos, isn));
        if (st != dbs::kNotFound) {
          if (st != dbs::kOk && st != dbs::kNextDelivered) {
            systemFehler(st);
            return ende(1);
          }
          if (FieldText(pos, p, 9) == FieldTextIfDefined(PosSatz, p, 9) &&
              FieldText(pos, p, 10) == FieldTextIfDefined(PosSatz, p, 10) && FieldText(pos, p, 11) == neueNummer)
            meldung = "F435120";
        }
      }
      if (meldung) {
        // The dialog opens again with the number typed.
        Interaktion.sMeldung = meldung;
        MeldungSammelnOderZeigen();
        MimDestroyDialog(a, 4, 0, 1);
        frisch = false;
        neuBeginnen = true;
        continue;
      }
      PositionUmnummerieren(neueNummer);
      return ende(0);
    }
  }
}

void SCSLSDOC::PositionUmnummerieren(const SCString& neueNummer) {
  frame::LocalBlock blk;
  const long a = static_cast<long>(appl);
  const long p = rtype::POSITION, d = rtype::DISPOSATZ, t = rtype::TEXTE, z = rtype::ZUORDNUNG;
  const SCString altNummer = FieldTextIfDefined(PosSatz, p, 11);
  const SCString beleg = TrimBlanks(FieldTextIfDefined(PosSatz, p, 10));
  auto systemFehler = [&](long st) {
    SysFehlerAnfrage.appl = a;
    SysFehlerAnfrage.lFehler = st;
    SvcSysError(SysFehlerAnfrage);
  };
  auto sperrMeldung = [&](const char* satzart) {
    ParameterSetzen(Interaktion.sPar1, satzart);
    ParameterSetzen(Interaktion.sPar2, beleg);
    Interaktion.sMeldung = "F000245";
    MeldungSammelnOderZeigen();
  };
  auto erfolg = [](long st) { return st == dbs::kOk || st == 42 || st == 44; };
  for (;;) {
    // The next record of the position with the old number (main line first).
    SCString alt = PosSatz;
    PutFieldIfDefined(alt, p, 12, "");
    ULONG isn = 0;
    long st = static_cast<long>(DbsSelect(a, p, 0, 1, alt, isn));
    if (st == dbs::kNotFound) return;
    if (st != dbs::kOk && st != dbs::kNextDelivered) return systemFehler(st);
    for (long f : {9L, 10L, 11L})
      if (FieldText(alt, p, f) != FieldTextIfDefined(PosSatz, p, f)) return;
    st = static_cast<long>(DbsLockSelected(a, p, 1, 1, alt, isn));
    if (st != dbs::kOk) {
      systemFehler(st);
      return sperrMeldung("47");
    }
    SCString neu = alt;
    PutFieldIfDefined(neu, p, 5, MidPadded(Tagesdatum, 1, 6));
    PutField(neu, p, 11, neueNummer);
    st = static_cast<long>(DbsUpdate(a, p, neu, isn, 0));
    DbsUnlock(a, p, 1, isn);
    if (!erfolg(st)) return systemFehler(st);
    const SCString art = MidPadded(FieldText(alt, p, 1), 1, 1);
    auto artIst = [&](std::initializer_list<long> buchstaben) {
      for (long i : buchstaben)
        if (art == MidPadded(RestKennungen, i, 1)) return true;
      return false;
    };
    // Individual texts of a text line.
    if (artIst({4, 5}) && MidPadded(FieldTextIfDefined(alt, p, 40), 1, 3) == "IND") {
      for (;;) {
        SCString text = BlankRecord(t);
        PutField(text, t, 1, "IND");
        PutField(text, t, 5, FieldText(alt, p, 9));
        PutField(text, t, 6, FieldText(alt, p, 10));
        PutField(text, t, 7, altNummer);
        const SCString key = MidPadded(text, 1, DDp(t, 8) - 1);
        ULONG tisn = 0;
        long ts = static_cast<long>(DbsSelect(a, t, 0, 1, text, tisn));
        if (ts == dbs::kNotFound) break;
        if (ts != dbs::kOk && ts != dbs::kNextDelivered) {
          systemFehler(ts);
          break;
        }
        if (MidPadded(text, 1, DDp(t, 8) - 1) != key) break;
        ts = static_cast<long>(DbsLockSelected(a, t, 1, 1, text, tisn));
        if (ts != dbs::kOk) {
          systemFehler(ts);
          sperrMeldung("46");
          break;
        }
        PutField(text, t, 7, neueNummer);
        ts = static_cast<long>(DbsUpdate(a, t, text, tisn, 0));
        DbsUnlock(a, t, 1, tisn);
        if (!erfolg(ts)) {
          systemFehler(ts);
          break;
        }
      }
    }
    if (!artIst({1, 2, 3})) continue;
    // The dispo record with its statistics posting.
    SCString dispo = BlankRecord(d);
    PutField(dispo, d, 9, MidPadded(Belegbuchstabe, 1, 1));
    PutField(dispo, d, 11, FieldText(alt, p, 10));
    PutField(dispo, d, 12, altNummer);
    PutField(dispo, d, 40, FieldText(alt, p, 12));
    ULONG disn = 0;
    long ds = static_cast<long>(DbsSelect(a, d, 0, 4, dispo, disn));
    if (ds == dbs::kOk) ds = static_cast<long>(DbsLockSelected(a, d, 1, 4, dispo, disn));
    if (ds != dbs::kOk) {
      systemFehler(ds);
      return sperrMeldung("23");
    }
    SCString dispoAlt = dispo;
    PutField(dispo, d, 12, neueNummer);
    PutFieldIfDefined(dispo, d, 6, MidPadded(Tagesdatum, 1, 6));
    PutFieldIfDefined(dispo, d, 57, GV_sbkurz.Get());
    ds = static_cast<long>(DbsUpdate(a, d, dispo, disn, 0));
    DbsUnlock(a, d, 1, disn);
    if (!erfolg(ds)) return systemFehler(ds);
    SCString neuPos = neu, neuDispo = dispo, kopf = KopfGesichert, altPos = alt, altDispo = dispoAlt, kopf2 = KopfGesichert;
    AEstatAUF(appl, 2, neuPos, neuDispo, kopf, altPos, altDispo, kopf2, KundenSatz, TeilSatz, Teil28Satz, Teil27Satz);
    if (!artIst({1, 2})) continue;
    // Allocation records of the position.
    for (;;) {
      SCString zu = BlankRecord(z);
      PutField(zu, z, 10, FieldText(alt, p, 9));
      PutField(zu, z, 11, FieldText(alt, p, 10));
      PutField(zu, z, 12, altNummer);
      PutField(zu, z, 13, FieldText(alt, p, 12));
      const SCString key = FieldText(zu, z, 10) + FieldText(zu, z, 11) + FieldText(zu, z, 12) + FieldText(zu, z, 13);
      ULONG zisn = 0;
      long zs = static_cast<long>(DbsSelect(a, z, 0, 1, zu, zisn));
      if ((zs != dbs::kOk && zs != dbs::kNextDelivered) ||
          FieldText(zu, z, 10) + FieldText(zu, z, 11) + FieldText(zu, z, 12) + FieldText(zu, z, 13) != key)
        break;
      zs = static_cast<long>(DbsLockSelected(a, z, 1, 1, zu, zisn));
      if (zs != dbs::kOk) {
        systemFehler(zs);
        break;
      }
      PutField(zu, z, 12, neueNummer);
      PutField(zu, z, 13, FieldText(alt, p, 12));
      zs = static_cast<long>(DbsUpdate(a, z, zu, zisn, 0));
      DbsUnlock(a, z, 1, zisn);
      if (!erfolg(zs)) {
        systemFehler(zs);
        break;
      }
    }
  }
}

// ---- NIV part check ----

long SCSLSDOC::NivSucheAusfuehren() {
  frame::LocalBlock blk;
  const long a = static_cast<long>(appl);
  const long N = NIVTEST;
  if (N < 1) return 1;
  SCString liste;
  if (IniQueryValue("SLSDOC", "NIVSUCH", liste) == 0) {
    // The values of "NIVSUCH", comma-separated, each maybe in double quotes.
    const SCString feld14 = UCASE(TrimBlanks(FieldTextIfDefined(KopfSatz, KopfSatzart, 14)));
    std::string text = liste.str() + ",";
    std::string element;
    bool inAnfz = false, gefunden = false;
    for (char c : text) {
      if (c == '"') inAnfz = !inAnfz;
      if (c != ',' || inAnfz) {
        element += c;
        continue;
      }
      SCString e = TrimBlanks(SCString(element));
      element.clear();
      if (e.IsEmpty()) break;
      if (e.GetLength() >= 2 && e.Left(1) == "\"" && e.Right(1) == "\"") e = e.Mid(1, e.GetLength() - 2);
      if (UCASE(TrimBlanks(e)) == feld14) {
        gefunden = true;
        break;
      }
    }
    if (!gefunden) return 1;
  }
  auto fehler = [&](long st) {
    SysFehlerAnfrage.appl = a;
    SysFehlerAnfrage.lFehler = st;
    SvcSysError(SysFehlerAnfrage);
    return 1L;
  };
  const SCString teil = FieldTextIfDefined(PosSatz, rtype::POSITION, 13);
  SCString teilCode = BlankRecord(N);
  PutField(teilCode, N, 1, teil);
  const SCString teilKey = FieldText(teilCode, N, 1);
  ULONG isnT = 0;
  long st = static_cast<long>(DbsSelect(a, N, 0, 1, teilCode, isnT));
  if (st == dbs::kNotFound) return 1;
  if (st != dbs::kOk && st != dbs::kNextDelivered) return fehler(st);
  if (FieldText(teilCode, N, 1) != teilKey) return 1;
  for (;;) {
    SCString kunde = BlankRecord(N + 1);
    PutField(kunde, N + 1, 1, FieldTextIfDefined(KopfSatz, KopfSatzart, 13));
    const SCString kundeKey = FieldText(kunde, N + 1, 1);
    ULONG isnK = 0;
    long ks = static_cast<long>(DbsSelect(a, N + 1, 0, 1, kunde, isnK));
    if (ks == dbs::kNotFound) return 0;
    if (ks != dbs::kOk && ks != dbs::kNextDelivered) return fehler(ks);
    if (FieldText(kunde, N + 1, 1) != kundeKey) return 0;
    for (;;) {
      if (FieldText(kunde, N + 1, 2) == FieldText(teilCode, N, 2)) return 1;
      ks = static_cast<long>(DbsFetchNext(a, N + 1, 0, 1, kunde, isnK));
      if (ks == dbs::kEndOfIndex) break;
      if (ks != dbs::kOk && ks != dbs::kOutsideRange) return fehler(ks);
      if (FieldText(kunde, N + 1, 1) != kundeKey) break;
    }
    st = static_cast<long>(DbsFetchNext(a, N, 0, 1, teilCode, isnT));
    if (st == dbs::kEndOfIndex) return 0;
    if (st != dbs::kOk && st != dbs::kOutsideRange) return fehler(st);
    if (FieldText(teilCode, N, 1) != teilKey) return 0;
  }
}

// ---- External part numbers (record type 83) ----

void SCSLSDOC::Satz83Fortschreiben() {
  frame::LocalBlock blk;
  const long a = static_cast<long>(appl);
  const long r = rtype::KUNDENTEIL;
  SperreWarten = 0;
  Satz83Ergebnis = 1;
  auto h = [&](long f) { return FieldTextIfDefined(KopfSatz, KopfSatzart, f); };
  SCString kundenKey = EXTTNRALLEKND ? SPACE(DDl(rtype::POSITION, 14)) : FieldTextIfDefined(PosSatz, rtype::POSITION, 14);
  const bool feld183 = EXTTNRFELD183 && !IsBlank(h(183));
  if (feld183) kundenKey = h(183);
  const SCString teil = FieldTextIfDefined(PosSatz, rtype::POSITION, 13);
  auto schluessel = [&](SCString& satz, const SCString& kunde) {
    satz = BlankRecord(r);
    PutField(satz, r, 1, "0");
    PutField(satz, r, 2, kunde);
    PutField(satz, r, 3, teil);
  };
  auto lesen = [&](SCString& satz, long index) {
    ULONG isn = 0;
    DbStatus = static_cast<long>(DbsSelect(a, r, 0, index, satz, isn));
    LetzteIsn = static_cast<long>(isn);
    return DbStatus;
  };
  auto keinTreffer = [](long st) { return st == dbs::kNextDelivered || st == dbs::kNotFound; };
  if (Satz83Modus == 1) {
    schluessel(Satz83Puffer2, h(36));
    if (lesen(Satz83Puffer2, 1) != dbs::kOk) Satz83Puffer2 = BlankRecord(r);
    const SCString teilVorher = FieldText(Satz83Puffer, r, 3), nummerVorher = FieldText(Satz83Puffer, r, 4);
    schluessel(Satz83Puffer, kundenKey);
    long st = lesen(Satz83Puffer, 1);
    if (st == dbs::kOk) {
      Satz83Ergebnis = 0;
      return;
    }
    if (!keinTreffer(st)) return DbFehlerBehandeln();
    if (EXTTNRLIESALLEKND) {
      schluessel(Satz83Puffer, "");
      if (lesen(Satz83Puffer, 1) == dbs::kOk) {
        Satz83Ergebnis = 0;
        return;
      }
    }
    Satz83Puffer = BlankRecord(r);
    if (IsBlank(teilVorher)) PutField(Satz83Puffer, r, 4, nummerVorher);
    Satz83Ergebnis = 0;
    return;
  }
  if (Satz83Modus == 2) {
    PutField(Satz83Puffer, r, 1, "0");
    PutField(Satz83Puffer, r, 2, kundenKey);
    const SCString nummer = FieldText(Satz83Puffer, r, 4);
    long st = lesen(Satz83Puffer, 2);
    if (st == dbs::kOk) {
      Satz83Ergebnis = 0;
      return;
    }
    if (!keinTreffer(st)) return DbFehlerBehandeln();
    Satz83Puffer = BlankRecord(r);
    PutField(Satz83Puffer, r, 4, nummer);
    if (EXTTNRLIESALLEKND) {
      PutField(Satz83Puffer, r, 1, "0");
      if (lesen(Satz83Puffer, 2) == dbs::kOk) {
        Satz83Ergebnis = 0;
        return;
      }
      Satz83Puffer = BlankRecord(r);
      PutField(Satz83Puffer, r, 4, nummer);
    }
    return;
  }
  if (Satz83Modus != 3 || IsBlank(FieldText(Satz83Puffer, r, 4))) return;
  const SCString nummer = FieldText(Satz83Puffer, r, 4);
  schluessel(Satz83Puffer, kundenKey);
  long st = lesen(Satz83Puffer, 1);
  long schreib = 0;
  if (st == dbs::kOk) {
    if (FieldText(Satz83Puffer, r, 4) == nummer) return;
    ULONG isn = static_cast<ULONG>(LetzteIsn);
    DbStatus = static_cast<long>(DbsLockSelected(a, r, 1, 1, Satz83Puffer, isn));
    if (DbStatus != dbs::kOk) return DbFehlerBehandeln();
    PutField(Satz83Puffer, r, 4, nummer);
    schreib = static_cast<long>(DbsUpdate(a, r, Satz83Puffer, isn, 0));
  } else if (keinTreffer(st)) {
    if (!feld183 && EXTTNRLIESALLEKND) {
      SCString alle = BlankRecord(r);
      PutField(alle, r, 1, "0");
      PutField(alle, r, 4, nummer);
      if (lesen(alle, 2) == dbs::kOk) return;
    }
    schluessel(Satz83Puffer, kundenKey);
    PutField(Satz83Puffer, r, 4, nummer);
    ULONG isn = 0;
    schreib = static_cast<long>(DbsInsert(a, r, Satz83Puffer, isn, 0));
  } else {
    return DbFehlerBehandeln();
  }
  if (schreib == 14) {
    SvcMsgBox(a, "M000058", (EXTTNRALLEKND ? SCString("") : FieldText(Satz83Puffer, r, 2)).c_str(),
              FieldText(Satz83Puffer, r, 3).c_str(), FieldText(Satz83Puffer, r, 4).c_str());
  } else if (schreib != dbs::kOk && schreib != 42 && schreib != 44) {
    DbStatus = schreib;
    DbFehlerBehandeln();
  }
}
