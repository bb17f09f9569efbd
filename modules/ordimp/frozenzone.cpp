// Delivery schedules replacing earlier ones: the positions of an order are
// deleted, cut back to what was delivered, or kept inside the frozen zone
// (FrozenZoneBearbeiten, command 213); the positions in the zone are then
// taken one by one (VerarbeiteFrozenZone, command 281) with their Z-lines
// (LoescheZZeile, 282); a schedule that ends an order closes its open
// positions (AuftragspositionenAbschliessen, 266). Closing one position
// (SchliessePositionAb) writes its disposition, its committed quantities and
// the position in one unit of work.
#include "frame/fields.h"
#include "ordimp.h"

using namespace frame::fields;
using namespace ordimp;

namespace {
SCString Schluesseltext(const SCString& pos) {
  return TrimBlanks(FieldText(pos, 47, 10)) + "/" + TrimBlanks(FieldText(pos, 47, 11));
}
}  // namespace

long SCORDIMP::Tagesnummer(const SCString& datum, long& tag, SCString& woche) {
  DatumOperation.Init(static_cast<long>(appl));
  DatumOperation.lParameter = 0;
  SCString ein(64, ' ');
  OverwriteAt(ein, 7, MidPadded(datum, 1, 8));
  DatumOperation.sEingabe = ein;
  const long fehler = DatumOperation.Function(10);
  if (fehler != 0) return fehler;
  tag = static_cast<long>(VAL(MidPadded(DatumOperation.sAusgabe, 1, 6)));
  woche = MidPadded(DatumOperation.sAusgabe, 18, 4);
  return 0;
}

bool SCORDIMP::MitMenge0Abgerufen(const SCString& pos) const {
  const long feld = HasField(47, MarkerFeld) ? MarkerFeld : 133;
  if (!HasField(47, feld)) return false;
  // The mark is the character "1"; a numeric field holds it as the number 1.
  return FieldChar1IfDefined(pos, 47, feld) == '1' || (IsNumericField(47, feld) && FieldNumber(pos, 47, feld) == 1);
}

bool SCORDIMP::Hauptposition(const SCString& pos) const {
  const char art = FieldChar1IfDefined(pos, 47, 1);
  return art != ' ' && art == CharAt(RestKopie, 1);
}

SCString SCORDIMP::FrozenZoneZeile(const SCString& text, const SCString& pos) {
  SCString datum = "ScreenFormat(" + MidPadded(FieldText(pos, 47, 54), 1, 8) + ",d)";
  SilResolveString(datum, nullptr, static_cast<long>(appl), 1);
  return text + LEFT(pos, 4) + "(VZ) " + MidPadded(pos, 34, 16) + " " + datum + FieldText(Satzpuffer(23), 23, 22);
}

long SCORDIMP::FrozenZoneBearbeiten(const SCString& auftrag, const SCString& position, long modus) {
  const long a = static_cast<long>(appl);
  const SCString nr = FitLeft(MidPadded(auftrag, 1, DDl(38, 1)), DDl(47, 10));
  if (IsBlank(nr)) return 912;
  const bool einzeln = !position.IsEmpty() && modus == 1;
  const SCString posnr = FitLeft(position, DDl(47, 11));
  const SCString kz = FitLeft(Satzkennung, 1);
  // Mode 3 starts its count afresh, also for an order without positions, so
  // that command 213 never prints the count of the order before.
  if (modus == 3) {
    OverwriteAt(Eigensatz, 266, " ");
    OverwriteAt(Eigensatz, 267, "   0");
    Abrufzeilen = 0;
  }
  SCString h = BlankRecord(47);
  PutField(h, 47, 9, kz);
  PutField(h, 47, 10, nr);
  if (einzeln) PutField(h, 47, 11, posnr);
  ULONG isn = 0;
  ULONG st = DbsSelect(a, 47, 0, 1, h, isn);
  if (st == 32) return 0;
  if (st != 0 && st != 10) return SysFehler(static_cast<long>(st), 2002);
  auto gehoertZumAuftrag = [&]() {
    return FieldText(h, 47, 10) == nr && FieldText(h, 47, 9) == kz && (!einzeln || FieldText(h, 47, 11) == posnr);
  };
  if (!gehoertZumAuftrag()) return 0;

  if (modus == 3) {
    long wochen = 0;
    if (HasField(28, 79)) {
      SCString& s28 = Satzpuffer(28);
      s28 = BlankRecord(28);
      PutField(s28, 28, 1, FieldText(h, 47, 13));
      if (DbsSelect(a, 28, 0, 1, s28) != 0) {
        SchreibeFehlerLog("F000052", FieldText(h, 47, 13) + " D28", "");
        s28 = BlankRecord(28);
        return 2130;
      }
      wochen = static_cast<long>(INTEGER(VAL(FieldText(s28, 28, 79))));
    }
    if (wochen < 1) modus = 1;
    if (modus == 3) {
      long heute = 0;
      SCString woche;
      const long fehler = Tagesnummer(GV_termin.Get(), heute, woche);
      if (fehler != 0) {
        SchreibeFehlerLog("F000120", TrimBlanks(STR(fehler)) + " (Tagesdatum)", "");
        return 2130;
      }
      FrozenZoneEnde = heute + 7 * wochen;
    }
  }
  if (modus != 3 && OhneUpdate) return 0;

  const SCString termin = MidPadded(GV_termin.Get(), 1, 8);
  const SCString kontraktTeil = FieldText(Satzpuffer(143), 143, 4);

  // Deletes h with the further lines behind it; h then holds the record the
  // select of the deleted key delivers (the next one).
  auto loeschen = [&](long& ergebnis) -> bool {
    const SCString o = h;
    const SCString p = FieldText(o, 47, 11);
    for (;;) {
      st = DbsFetchNext(a, 47, 0, 1, h, isn);
      if (st == 17) break;
      if (st != 0 && st != 18) {
        ergebnis = SysFehler(static_cast<long>(st), 2002);
        return false;
      }
      if (FieldText(h, 47, 10) != nr || FieldText(h, 47, 11) != p || FieldText(h, 47, 9) != kz || Hauptposition(h))
        break;
      if (const long r = PositionLoeschen(h); r != 0) {
        ergebnis = r;
        return false;
      }
      h = o;
      if ((st = DbsSelect(a, 47, 0, 1, h, isn)) != 0) {
        ergebnis = SysFehler(static_cast<long>(st), 2002);
        return false;
      }
    }
    if (const long r = PositionLoeschen(o); r != 0) {
      ergebnis = r;
      return false;
    }
    h = o;
    st = DbsSelect(a, 47, 0, 1, h, isn);
    if (st == 32) {
      ergebnis = 0;
      return false;
    }
    if (st != 0 && st != 10) {
      ergebnis = SysFehler(static_cast<long>(st), 2002);
      return false;
    }
    return true;
  };

  for (;;) {
    if (!gehoertZumAuftrag()) return 0;
    bool weg = false;
    if (Hauptposition(h)) {
      const char erledigt = FieldChar1IfDefined(h, 47, 2);
      const SCString status = MidPadded(FieldText(h, 47, 3), 1, 2);
      const SCString liefer = MidPadded(FieldText(h, 47, 54), 1, 8);
      if (modus == 1) {
        if (erledigt != 'E') {
          if (status < SCString("40")) {
            weg = true;
          } else {
            if (const long r = SchliessePositionAb(h, 1); r != 0) return r;
            st = DbsSelect(a, 47, 0, 1, h, isn);
            if (st == 32) return 0;
            if (st != 0 && st != 10) return SysFehler(static_cast<long>(st), 2002);
          }
        }
      } else if (modus == 2) {
        if (erledigt == ' ' && status <= SCString("20") && liefer >= termin) {
          long tag = 0;
          SCString woche;
          weg = Tagesnummer(liefer, tag, woche) != 0 || TrimBlanks(woche) != TrimBlanks(LEFT(GV_woche.Get(), 4));
        }
      } else if (modus == 3) {
        if (erledigt != 'E' && liefer > termin && kontraktTeil == FieldText(h, 47, 13)) {
          bool innen = false;
          if (MidPadded(liefer, 3, 6) != SCString("999999")) {
            long tag = 0;
            SCString woche;
            const long fehler = Tagesnummer(liefer, tag, woche);
            if (fehler != 0) {
              SchreibeFehlerLog("F000120", TrimBlanks(STR(fehler)) + " (Liefertermin)", "");
              return 2130;
            }
            innen = tag <= FrozenZoneEnde;
          }
          if (innen) {
            SCString n;
            FormatAnfrage.lModus = 0;
            Formatieren(INTEGER(VAL(MidPadded(Eigensatz, 267, 4))) + 1, "n4", n);
            OverwriteAt(Eigensatz, 267, RIGHT(FitRight(n, 4), 4));
            SCString& d = Satzpuffer(23);
            d = BlankRecord(23);
            PutField(d, 23, 9, FieldText(h, 47, 9));
            PutField(d, 23, 11, FieldText(h, 47, 10));
            PutField(d, 23, 12, FieldText(h, 47, 11));
            PutField(d, 23, 40, FieldText(h, 47, 12));
            if (DbsSelect(a, 23, 0, 4, d) != 0) {
              SchreibeFehlerLog("F000151", FieldText(h, 47, 11), "");
              return 2130;
            }
            Freitextzeile(FrozenZoneZeile("Pos. in FrozenZone: ", h));
            if (MitMenge0Abgerufen(h)) {
              Freitextzeile(FrozenZoneZeile(
                  "   Position in FrozenZone wird überlesen, da bereits zuvor mit Menge 0 abgerufen. ", h));
            } else {
              if (CharAt(Eigensatz, 266) != '1') FrozenZoneCursor = h;
              OverwriteAt(Eigensatz, 266, "1");
            }
          } else if (!OhneUpdate) {
            weg = true;
          }
        }
      } else {
        weg = !(VAL(FieldText(h, 47, 3)) > 20);
      }
    }
    if (weg) {
      long ergebnis = 0;
      if (!loeschen(ergebnis)) return ergebnis;
      continue;
    }
    st = DbsFetchNext(a, 47, 0, 1, h, isn);
    if (st == 17) return 0;
    if (st != 0 && st != 18) return SysFehler(static_cast<long>(st), 2002);
  }
}

long SCORDIMP::SchliessePositionAb(SCString position, long modus) {
  const long a = static_cast<long>(appl);
  SCString& pos = Satzpuffer(47);
  SCString& dispo = Satzpuffer(23);
  SCString& teil = Satzpuffer(6);
  pos = position;
  const SCString text = Schluesseltext(pos);
  dispo = BlankRecord(23);
  PutField(dispo, 23, 9, FieldText(pos, 47, 9));
  PutField(dispo, 23, 11, FieldText(pos, 47, 10));
  PutField(dispo, 23, 12, FieldText(pos, 47, 11));
  PutField(dispo, 23, 40, FieldText(pos, 47, 12));
  ULONG disn = 0, pisn = 0;
  if (DbsSelect(a, 23, 0, 4, dispo, disn) != 0) {
    SchreibeFehlerLog("F000151", FieldText(pos, 47, 11), "");
    return 2130;
  }
  teil = BlankRecord(6);
  PutField(teil, 6, 3, FieldText(pos, 47, 13));
  if (DbsSelect(a, 6, 0, 1, teil) != 0) {
    SchreibeFehlerLog("F000052", FieldText(pos, 47, 13), "");
    teil = BlankRecord(6);
    return 2130;
  }
  // Disposition, committed quantities and position are written together or
  // not at all; the locks taken here are released on every path.
  dbs::UnitOfWork arbeit(a);
  auto ende = [&](long ergebnis) {
    arbeit.Rollback();
    if (disn) DbsUnlock(a, 23, 1, disn);
    if (pisn) DbsUnlock(a, 47, 1, pisn);
    return ergebnis;
  };
  if (DbsSelect(a, 23, 1, 4, dispo, disn) != 0) {
    disn = 0;
    SchreibeFehlerLog("F732004", "023", text);
    return ende(2130);
  }
  if (DbsSelect(a, 47, 1, 1, pos, pisn) != 0) {
    pisn = 0;
    SchreibeFehlerLog("F732004", "047", text);
    return ende(2130);
  }
  auto setze = [&](SCString& satz, long art, long feld, double wert) {
    SCString t;
    Formatieren(wert, DDf(art, feld), t);
    PutField(satz, art, feld, FitRight(t, DDl(art, feld)));
  };
  setze(dispo, 23, 24, 0);
  double d = 0;
  if (modus == 2) {
    d = std::max(0.0, FieldNumber(dispo, 23, 23));
  } else {
    const double bestellt = FieldNumber(dispo, 23, 22), geliefert = FieldNumber(dispo, 23, 25);
    if (geliefert < bestellt) {
      d = bestellt - geliefert;
      PutField(dispo, 23, 22, FieldText(dispo, 23, 25));
      setze(dispo, 23, 24, 0);
      setze(dispo, 23, 23, 0);
    }
    if (const long r = BerechnePositionsmengen("K", 2); r != 0) {
      SchreibeFehlerLog("F448048", TrimBlanks(STR(r)), "");
      return ende(r);
    }
    if (const long r = BerechnePositionswerte(); r != 0) {
      SchreibeFehlerLog("F448050", TrimBlanks(STR(r)), "");
      return ende(r);
    }
    SCString& td = Satzpuffer(27);
    td = BlankRecord(27);
    PutField(td, 27, 1, FieldText(pos, 47, 13));
    if (DbsSelect(a, 27, 0, 1, td) != 0) {
      SchreibeFehlerLog("F471003", FieldText(pos, 47, 13), "");
      td = BlankRecord(27);
      return ende(2224);
    }
    ErmittleRohpreisPos();
    if (Rohpreisergebnis == 1) {
      SchreibeFehlerLog("F448050", "982", "");
      return ende(982);
    }
  }
  if (FieldChar1IfDefined(teil, 6, 1) != 'P' && d != 0) {
    SCString& lager = Satzpuffer(24);
    lager = BlankRecord(24);
    PutField(lager, 24, 3, FieldText(teil, 6, 3));
    PutField(lager, 24, 4, FieldText(dispo, 23, 8));
    if (DbsSelect(a, 24, 0, 1, lager) != 0) {
      SchreibeFehlerLog("F000157", FieldText(dispo, 23, 8), "");
      lager = BlankRecord(24);
      return ende(2130);
    }
    const SCString offen = FieldText(dispo, 23, 23);
    setze(dispo, 23, 23, d);
    const long r = BucheBedarfsmenge(1, "K");
    PutField(dispo, 23, 23, offen);
    if (r != 0) return ende(r);
  }
  if (modus == 2 || FieldNumber(dispo, 23, 27) >= FieldNumber(dispo, 23, 25)) {
    SCString s1 = FieldText(dispo, 23, 1), s2 = FieldText(pos, 47, 2);
    OverwriteAt(s1, 1, "E");
    OverwriteAt(s2, 1, "E");
    PutField(dispo, 23, 1, s1);
    PutField(pos, 47, 2, s2);
    setze(dispo, 23, 26, 0);
  }
  ULONG st = DbsUpdate(a, 23, dispo, disn, 0);
  if (st != 0 && st != 42 && st != 44) {
    SchreibeFehlerLog("FEDI025", "023/" + TrimBlanks(STR(static_cast<double>(st))), text);
    return ende(2130);
  }
  st = DbsUpdate(a, 47, pos, pisn, 0);
  if (st != 0 && st != 42 && st != 44) {
    SchreibeFehlerLog("FEDI025", "047/" + TrimBlanks(STR(static_cast<double>(st))), text);
    return ende(2130);
  }
  // The item's metal surcharge lines follow its new quantity in the same
  // unit of work.
  if (MetallzuschlagZeilenNachrechnen(pos, dispo) != 0) return ende(2130);
  arbeit.Commit();
  DbsUnlock(a, 23, 1, disn);
  DbsUnlock(a, 47, 1, pisn);
  return 0;
}

long SCORDIMP::AuftragspositionenAbschliessen(const SCString& auftrag) {
  const long a = static_cast<long>(appl);
  const SCString nr = FitLeft(MidPadded(auftrag, 1, DDl(38, 1)), DDl(47, 10));
  if (IsBlank(nr)) return 912;
  const SCString kz = FitLeft(Satzkennung, 1);
  SCString r = BlankRecord(47);
  PutField(r, 47, 9, kz);
  PutField(r, 47, 10, nr);
  ULONG isn = 0;
  ULONG st = DbsSelect(a, 47, 0, 1, r, isn);
  if (st == 32) return 0;
  auto text = [&]() { return TrimBlanks(nr) + "/" + FieldText(r, 47, 11); };
  if (st != 0 && st != 10) {
    SchreibeFehlerLog("F732004", "047", text());
    return 2661;
  }
  long ergebnis = 0;
  SCString letzte(static_cast<size_t>(DDl(47, 11)), ' ');
  bool schliessen = false;
  for (;;) {
    if (FieldText(r, 47, 10) != nr || FieldText(r, 47, 9) != kz) return ergebnis;
    if (FieldText(r, 47, 11) != letzte) {
      letzte = FieldText(r, 47, 11);
      schliessen = false;
      if (Hauptposition(r) && FieldChar1IfDefined(r, 47, 2) != 'E') {
        if (MidPadded(FieldText(r, 47, 3), 1, 2) >= SCString("40")) {
          SchreibeFehlerLog("F448075", nr, FieldText(r, 47, 11));
          ergebnis = 2666;
        } else if (!OhneUpdate) {
          schliessen = true;
          if (const long e = SchliessePositionAb(r, 2); e != 0) {
            LetzterStatus = e;
            return e;
          }
          if (DbsSelect(a, 47, 0, 1, r, isn) != 0) {
            SchreibeFehlerLog("F732004", "047", text());
            return 2664;
          }
        }
      }
    } else if (schliessen) {
      if (DbsSelect(a, 47, 1, 1, r, isn) != 0) {
        SchreibeFehlerLog("F732004", "047", text());
        return 2662;
      }
      SCString s2 = FieldText(r, 47, 2);
      OverwriteAt(s2, 1, "E");
      PutField(r, 47, 2, s2);
      PutField(r, 47, 5, MidPadded(GV_datum.Get(), 1, DDl(47, 5)));
      st = DbsUpdate(a, 47, r, isn, 0);
      DbsUnlock(a, 47, 1, isn);
      if (st != 0 && st != 42 && st != 44) {
        SchreibeFehlerLog("FEDI025", "047/" + TrimBlanks(STR(static_cast<double>(st))), text());
        return 2663;
      }
      if (DbsSelect(a, 47, 0, 1, r, isn) != 0) {
        SchreibeFehlerLog("F732004", "047", text());
        return 2664;
      }
    }
    st = DbsFetchNext(a, 47, 0, 1, r, isn);
    if (st == 17) return ergebnis;
    if (st != 0 && st != 18) {
      SchreibeFehlerLog("FEDI017", "047/" + TrimBlanks(STR(static_cast<double>(st))), text());
      return 2665;
    }
  }
}

long SCORDIMP::VerarbeiteFrozenZone() {
  const long a = static_cast<long>(appl);
  OverwriteAt(Eigensatz, 303, " ");
  if (CharAt(Eigensatz, 266) == '2') {
    OverwriteAt(Eigensatz, 266, " ");
    return 0;
  }
  if (CharAt(Eigensatz, 266) != '1') return 0;
  SCString& pos = Satzpuffer(47);
  const SCString p = FrozenZoneCursor;
  pos = p;
  const SCString kz = FitLeft(Satzkennung, 1);
  const SCString termin = MidPadded(GV_termin.Get(), 1, 8);
  auto fehler = [&](const char* schluessel, const SCString& p1, const SCString& p2, long ergebnis) {
    OverwriteAt(Eigensatz, 266, " ");
    SchreibeFehlerLog(schluessel, p1, p2);
    return ergebnis;
  };
  auto stat = [](ULONG s) { return TrimBlanks(STR(static_cast<double>(s))); };
  // Moves the cursor on to the next position of the order inside the zone.
  for (bool weiter = true; weiter;) {
    ULONG st = DbsSelect(a, 47, 0, 3, FrozenZoneCursor);
    if (st != 0) return fehler("FEDI017", "047/Fehler" + stat(st), Schluesseltext(FrozenZoneCursor), 2810);
    st = DbsFetchNext(a, 47, 0, 3, FrozenZoneCursor);
    if (st == 17) {
      OverwriteAt(Eigensatz, 266, "2");
      break;
    }
    if (st != 0 && st != 18) return fehler("FEDI017", "047/" + stat(st), Schluesseltext(p), 2810);
    const SCString& c = FrozenZoneCursor;
    if (FieldText(c, 47, 9) != kz || !Hauptposition(c) || FieldText(c, 47, 10) != FitLeft(FieldText(Satzpuffer(38), 38, 1), DDl(47, 10))) {
      OverwriteAt(Eigensatz, 266, "2");
      break;
    }
    const SCString liefer = MidPadded(FieldText(c, 47, 54), 1, 8);
    if (FieldChar1IfDefined(c, 47, 2) == 'E' || liefer <= termin ||
        FieldText(c, 47, 13) != FieldText(Satzpuffer(143), 143, 4) || MidPadded(liefer, 3, 6) == SCString("999999"))
      continue;
    long tag = 0;
    SCString woche;
    if (const long f = Tagesnummer(liefer, tag, woche); f != 0)
      return fehler("F000120", TrimBlanks(STR(f)) + " (Liefertermin)", "", 2130);
    if (tag > FrozenZoneEnde) continue;
    if (MitMenge0Abgerufen(c)) {
      Freitextzeile(FrozenZoneZeile(
          "   Position in FrozenZone wird überlesen, da bereits zuvor mit Menge 0 abgerufen. ", c));
      continue;
    }
    weiter = false;
  }
  ULONG isn = 0;
  ULONG st = DbsSelect(a, 47, 1, 1, pos, isn);
  if (st != 0) return fehler("FEDI017", "047/" + stat(st), Schluesseltext(p), 2810);
  SCString& d = Satzpuffer(23);
  d = BlankRecord(23);
  PutField(d, 23, 9, FieldText(p, 47, 9));
  PutField(d, 23, 11, FieldText(p, 47, 10));
  PutField(d, 23, 12, FieldText(p, 47, 11));
  PutField(d, 23, 40, FieldText(p, 47, 12));
  if (DbsSelect(a, 23, 0, 4, d) != 0) return fehler("F000151", FieldText(p, 47, 11), "", 2810);
  const double q = VAL(MidPadded(Eigensatz, 288, 15));
  ++FrozenZoneZeilen;
  const SCString zaehler = TrimBlanks(STR(static_cast<double>(FrozenZoneZeilen)));
  if (q == 0 && MidPadded(FieldText(p, 47, 3), 1, 2) < SCString("40")) {
    Freitextzeile(FrozenZoneZeile(zaehler + ". Position in FrozenZone gelöscht, Menge 0  ", p));
    OverwriteAt(Eigensatz, 303, "1");
    if (OhneUpdate) return 0;
    return FrozenZoneBearbeiten(FieldText(p, 47, 10), FieldText(p, 47, 11), 1);
  }
  Freitextzeile(FrozenZoneZeile(zaehler + ". Position in FrozenZone wird aktualisiert: ", p));
  return 0;
}

long SCORDIMP::LoescheZZeile() {
  const long a = static_cast<long>(appl);
  if (OhneUpdate) return 0;
  const SCString& pos = Satzpuffer(47);
  SCString z = pos;
  PutField(z, 47, 1, SCString(CharAt(RestKopie, 4)));
  auto fehler = [&](ULONG st) {
    OverwriteAt(Eigensatz, 266, " ");
    SchreibeFehlerLog("FEDI017", "047Z/" + TrimBlanks(STR(static_cast<double>(st))), Schluesseltext(pos));
    return 2810L;
  };
  ULONG isn = 0;
  ULONG st = DbsSelect(a, 47, 0, 3, z, isn);
  // Nothing at or after the key: the position has no Z-line.
  if (st == 32) return 0;
  if (st != 0 && st != 10) return fehler(st);
  if (FieldText(z, 47, 9) == FieldText(pos, 47, 9) && FieldChar1IfDefined(z, 47, 1) == CharAt(RestKopie, 4) &&
      FieldText(z, 47, 10) == FieldText(pos, 47, 10) && FieldText(z, 47, 11) == FieldText(pos, 47, 11)) {
    st = DbsSelect(a, 47, 2, 3, z, isn);
    if (st != 0 && st != 10) return fehler(st);
    st = DbsDelete(a, 47, z, isn);
    if (st != 0 && st != 19) SchreibeFehlerLog("F000035", TrimBlanks(STR(static_cast<double>(st))) + "/Z-Zeile", "");
  }
  return 0;
}
