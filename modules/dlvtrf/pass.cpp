// The processing pass over the work table (one pass per copy of the list):
// group changes, the follow-up of each finished order (reconciliation,
// Viadat request, closing texts, end of the host file), the two-phase mode
// of layout 7, sums and copies; and the list line: records of the line,
// quantities and value, print documents, allocation check, scripts and, in
// the last copy of a real run, transfer and release.
#include <cmath>
#include <string>

#include "dlvtrf.h"
#include "frame/fields.h"
#include "runlib/dd.h"
#include "runlib/ini.h"
#include "runlib/mil.h"

namespace fld = frame::fields;

namespace {
constexpr long P47 = rtype::POSITION;
constexpr long D23 = rtype::DISPOSATZ;
constexpr long T6 = rtype::TEILESTAMM;
constexpr long K38 = rtype::AUFTRAGSKOPF;
constexpr long C41 = rtype::KUNDE;
constexpr long A42 = rtype::ADRESSE;
constexpr long L24 = rtype::LAGERSATZ;
constexpr long WORK = 64;

struct Vorgaenger {
  SCString auftrag, f14, f52, f53, teil, f103;
};

Vorgaenger Schluessel(const SCString& s, bool mit103) {
  namespace f = frame::fields;
  return {f::MidPadded(f::FieldText(s, P47, 10), 1, 7), f::MidPadded(f::FieldText(s, P47, 14), 1, 8),
          f::MidPadded(f::FieldText(s, P47, 52), 1, 3), f::MidPadded(f::FieldTextIfDefined(s, P47, 53), 1, 8),
          f::FieldText(s, P47, 13), mit103 ? f::FieldTextIfDefined(s, P47, 103) : SCString(" ")};
}
}  // namespace

void SCDLVTRF::durchlaufeArbeitstabelle() {
  long a = static_cast<long>(appl);
  const long s1 = sortStufe[1], s2 = sortStufe[2];
  const bool auftragsStufe = s1 == 1 || (s1 == 2 && s2 == 1);
  const bool kopfModus = mitKopfblock || mitNrJeKunde;
  const bool produktModus = s1 == 1 && s2 == 6 && prodKenn && hatFeld47_103;
  for (;;) {
    bool zaehlPhase = layoutNr == 7;
    SCString gesichert;
    ULONG gesichertIsn = 0, isn = 0;
    satz47 = fld::BlankRecord(P47);
    bool ende = false;
    ULONG st = DbsSelect(a, WORK, 0, 1, satz47, isn);
    if (st == dbs::kNotFound) {
      ende = true;
    } else if (st != 0 && st != dbs::kNextDelivered) {
      SysFehler(static_cast<long>(st));
      beendeProgramm();
    } else {
      long r = ueberspringeMarkiertePositionen();
      if (r == -1) beendeProgramm();
      if (r == 1) ende = true;
    }
    Vorgaenger vor;
    if (!ende) {
      gesichert = satz47;
      gesichertIsn = isn;
      vor = Schluessel(satz47, hatFeld47_103);
      kennzeichenLetzter = -1;
      kennzeichenCursor = 0;
      summenZeilen = 0;
    }
    SetM(408, "  ");
    hostAuftrag = " ";
    schliesseHostdatei();
    SetM(582, RIGHT(SCString(std::to_string(restExemplare + 99)), 2));
    gruppenStart = produktModus ? 1 : 0;
    bool ersteZeile = true;
    while (!ende) {
      SetM(110, SPACE(4));
      SetM(407, " ");
      SetM(181, SPACE(16));
      Vorgaenger jetzt = Schluessel(satz47, hatFeld47_103);
      bool auftragNeu = !ersteZeile && jetzt.auftrag != vor.auftrag;
      bool empfaenger = !ersteZeile && empfaengerGewechselt() == 1;
      if (auftragNeu || empfaenger) SetM(110, "1");
      if (!ersteZeile) {
        if (jetzt.f14 != vor.f14) SetM(111, "1");
        if (jetzt.f52 != vor.f52) SetM(112, "1");
        if (jetzt.f53 != vor.f53) SetM(113, "1");
        if (jetzt.teil != vor.teil) SetM(407, "1");
        if (hatFeld47_103 && jetzt.f103 != vor.f103) SetM(584, "1");
        bool stufe = (auftragNeu && auftragsStufe) || (s1 == 2 && M(111, 1) == "1") ||
                     (s1 == 3 && M(112, 1) == "1") || (s1 == 4 && M(113, 1) == "1") || (s1 == 5 && M(407, 1) == "1");
        if (stufe || empfaenger) SetM(181, "1");
      }
      ersteZeile = false;
      if (M(110, 1) == "1") {
        if (!zaehlPhase) {
          // The follow-up of the finished order runs once per order; a change
          // of recipient inside an order only starts a new document.
          if (auftragNeu && restExemplare == 1 && !probelauf) {
            gleicheAuftragAb();
            schliesseViadatAuftrag();
          }
          if (auftragNeu && auftragsStufe) {
            SetM(181, "1");
            druckeVersandtext();
            druckeFusstexte();
          }
          if (empfaenger) SetM(181, "1");
          if (auftragNeu) schliesseHostdatei();
          if (layoutNr == 7 && auftragNeu) {
            gesichert = satz47;
            gesichertIsn = isn;
            zaehlPhase = true;
            kennzeichenLetzter = -1;
            kennzeichenCursor = 0;
            summenZeilen = 0;
          }
        } else {
          zaehlPhase = false;
          satz47 = gesichert;
          isn = gesichertIsn;
          st = DbsSelectISN(a, WORK, 0, 1, satz47, isn);
          if (st != 0 && st != 10 && st != 17 && st != 18 && st != 32) {
            SysFehler(static_cast<long>(st));
            beendeProgramm();
          }
          gruppenStart = 1;
        }
      }
      zeilenWert = 0;
      for (double& m : zeilenMenge) m = 0;
      if (zaehlPhase) {
        if (fld::CharAt(F(satz47, P47, 1), 1) != K(5)) {
          SCString w = F(satz47, P47, 103);
          bool ausgeschlossen = false;
          for (const SCString& x : pkNoListe) ausgeschlossen = ausgeschlossen || x == w;
          if (!ausgeschlossen) {
            ++summenZeilen;
            zaehleKennzeichen();
          }
        }
      } else {
        verarbeiteListenzeile();
        if (zeilenFehler) {
          GV_mostpp = 1;
          throw ZurueckZurMaske{};
        }
        if (benutzerAbbruch) break;
      }
      vor = Schluessel(satz47, hatFeld47_103);
      summenAuftrag = vor.auftrag;
      // The recipient of the line just printed is what the next line is
      // compared with (the header modes keep it in druckeAuftragskopf).
      if (!zaehlPhase && !kopfModus) satz38b = satz38;
      SetM(408, fld::FitLeft(F(satz23, D23, 35), 2));
      if (!zaehlPhase && layoutNr != 7) {
        if (M(181, 1) == "1") {
          if (kopfModus) {
            if (s1 != 9) gruppenWert = zeilenWert;
          } else {
            gruppenWert = zweitWert = 0;
          }
          for (double& m : mengenSumme) m = 0;
        }
        if (!kopfModus) gruppenWert += zeilenWert;
        for (int i = 0; i < 3; ++i) mengenSumme[i] += zeilenMenge[i];
      }
      gruppenStart = 0;
      st = DbsFetchNext(a, WORK, 0, 1, satz47, isn);
      if (st == dbs::kEndOfIndex) {
        ende = true;
      } else if (st != 0 && st != dbs::kOutsideRange) {
        SysFehler(static_cast<long>(st));
        beendeProgramm();
      } else {
        long r = ueberspringeMarkiertePositionen();
        if (r == -1) beendeProgramm();
        if (r == 1) ende = true;
      }
      if (!ende && produktModus) {
        Vorgaenger n = Schluessel(satz47, hatFeld47_103);
        if (n.auftrag != vor.auftrag || n.f103 != vor.f103) gruppenStart = 1;
      }
      if (ende && zaehlPhase) {
        zaehlPhase = false;
        satz47 = gesichert;
        isn = gesichertIsn;
        DbsSelectISN(a, WORK, 0, 1, satz47, isn);
        gruppenStart = 1;
        ende = false;
      }
    }
    // End of pass.
    if (zeilenZaehler == 0 && belegZaehler == 0) {
      restExemplare = exemplare = 1;
      Meldung("F000047");
      GV_mostpp = 1;
      return;
    }
    if (restExemplare == 1 && !probelauf) {
      gleicheAuftragAb();
      schliesseViadatAuftrag();
    }
    formatiereWertsummen();
    formatiereMengensummen();
    if (kopfModus) druckeAuftragstexte();
    if (auftragsStufe) {
      druckeVersandtext();
      druckeFusstexte();
    }
    schliesseHostdatei();
    MilClosePrinter(a, 0, nullptr);
    // A user break ends the run: no further copy is started.
    if (benutzerAbbruch) restExemplare = 1;
    --restExemplare;
    if (restExemplare <= 0) {
      GV_mostpp = 1;
      return;
    }
    zeilenZaehler = belegZaehler = 0;
    fld::OverwriteAt(kopfPuffer, 240, SPACE(80));
  }
}

void SCDLVTRF::formatiereWertsummen() {
  long l = DDl(T6, 28);
  SCString fmt = DDf(T6, 28);
  SetM(197, Formatiere(gruppenWert, fmt, l));
  SetM(631, Formatiere(zweitWert, fmt, l));
}

void SCDLVTRF::formatiereMengensummen() {
  long l = DDl(T6, 15);
  SCString fmt = DDf(T6, 15);
  SetM(392, Formatiere(mengenSumme[0], fmt, l));
  SetM(239, Formatiere(mengenSumme[1], fmt, l));
  formatAnfrage.dWert = mengenSumme[2];
  formatAnfrage.sFormat = "N8   ";
  formatAnfrage.lModus = 1;
  if (SvcFormatValue(formatAnfrage) == 0) SetM(490, RIGHT(formatAnfrage.sErgebnis, 9));
}

void SCDLVTRF::formatiereZeilenzahl() {
  formatAnfrage.dWert = static_cast<double>(zeilenZaehler);
  formatAnfrage.sFormat = "N5   ";
  formatAnfrage.lModus = GV_print.Get();
  SvcFormatValue(formatAnfrage);
  SetM(269, fld::MidPadded(formatAnfrage.sErgebnis, 17, 6));
}

void SCDLVTRF::NeuesDokument() {
  long a = static_cast<long>(appl);
  MilClosePrinter(a, 0, nullptr);
  MilSetForm(a, formularName.c_str(), layoutNr);
  MilCreateStdFormHeader(a);
  neuerDruckauftrag = zeilenZaehler == 0 && belegZaehler == 0 ? 1 : 0;
  MilOpenPrinter(a, 0, 1, neuerDruckauftrag);
  zieheZuordnungsnummer();
}

void SCDLVTRF::Gruppenwechsel(bool textZeile) {
  bool nichtsGedruckt = zeilenZaehler == 0 && belegZaehler == 0;
  if (mitKopfblock) {
    if (M(110, 1) == "1" || nichtsGedruckt) druckeAuftragskopf();
    return;
  }
  if (mitNrJeKunde) {
    if (M(111, 1) == "1" || M(110, 1) == "1" || nichtsGedruckt) druckeAuftragskopf();
    return;
  }
  bool p51 = fld::CharAt(parameterSatz, 51) == '2';
  if (!(gruppenStart || nichtsGedruckt || (p51 && M(110, 1) == "1"))) return;
  if (gruppenStart) {
    formatiereWertsummen();
    formatiereMengensummen();
    gruppenWert = zweitWert = 0;
    for (double& m : mengenSumme) m = 0;
  }
  if (layoutNr == 7) {
    MilClosePrinter(static_cast<long>(appl), 0, nullptr);
    druckeKennzeichensumme();
  } else {
    NeuesDokument();
    if (textZeile) ++belegZaehler;
  }
}

void SCDLVTRF::verarbeiteListenzeile() {
  long a = static_cast<long>(appl);
  zeilenFehler = 0;
  if (GV_print.Get() == 0 || probelauf) {
    restExemplare = exemplare = 1;
    probelauf = 1;
  }
  const bool letzteKopie = restExemplare == 1 && !probelauf;
  if (fld::CharAt(F(satz47, P47, 1), 1) == K(5)) {
    satz250 = satz47;
    if (F(satz38, K38, 1) != F(satz47, P47, 10)) {
      satz38 = fld::BlankRecord(K38);
      P(satz38, K38, 1, F(satz47, P47, 10));
      if (DbsSelect(a, K38, 0, 1, satz38) != 0) satz38 = fld::BlankRecord(K38);
    }
    if (!sucheTextsatz(0)) return;
    SetM(500, fld::FitLeft(F(satz46, rtype::TEXTE, 2), 25));
    SetM(525, fld::FitLeft(F(satz46, rtype::TEXTE, 9), 3));
    SCString textKopie = satz46;
    leseZeilensaetze(false);
    if (zeilenFehler) return;
    Gruppenwechsel(true);
    long zeile = 170;
    if (mitKopfblock || mitNrJeKunde) {
      ++belegZaehler;
      satz46 = textKopie;
      zeile = 183;
    }
    MilPrint(a, zeile);
    if (hostAuftragstexte == 1) {
      long layout = hostLayout;
      SCString t89 = F(satz6, T6, 89);
      hostLayout = 1;
      P(satz6, T6, 89, "1");
      hostSatzart = 1;
      schreibeHostsatz();
      P(satz6, T6, 89, t89);
      hostLayout = layout;
    }
    return;
  }
  if (letzteKopie) {
    ULONG isn = 0;
    ULONG st = DbsSelect(a, P47, 1, 1, satz47, isn);
    if (st != 0) {
      SysFehler(static_cast<long>(st));
      beendeProgramm();
    }
    positionsIsn = isn;
  }
  leseZeilensaetze(true);
  if (zeilenFehler) return;
  Gruppenwechsel(false);
  leseSatz83();
  berechneMengen();
  if (mitKopfblock || mitNrJeKunde || layoutNr == 7) {
    gruppenWert += zeilenWert;
    zweitWert += zeilenWert;
  }
  if (layoutNr == 7)
    for (int i = 0; i < 3; ++i) mengenSumme[i] += zeilenMenge[i];
  formatiereWertsummen();
  formatiereMengensummen();
  formatiereZeilenzahl();
  if (jeZeile) NeuesDokument();
  SCString kvors;
  IniQueryValue(iniSektion.c_str(), "KvorS", kvors);
  bool vorher = kvors == "Y";
  if (F(satz47, P47, 103) != letzterLeitSchluessel && prodKenn) {
    druckeKopfposition();
    letzterLeitSchluessel = F(satz47, P47, 103);
  }
  MilPrint(a, static_cast<long>(VAL(formZeile1)));
  if (!vorher) druckeKopfposition();
  zugeordneteMenge = "";
  dispoGeaendert = "";
  zuordnungsTabelle.set_column_count(2);
  zuordnungsTabelle.delete_all_rows();
  if (zuordnung && F(satz6, T6, 87) == "1") {
    long ok = pruefeZuordnungsmenge(zugeordneteMenge);
    double zugeordnet = VAL(zugeordneteMenge);
    if (ok == 0 && M(179, 1) == "1" && !probelauf) {
      starteZuordnungsskript(zugeordneteMenge);
      pruefeZuordnungsmenge(zugeordneteMenge);
      zugeordnet = VAL(zugeordneteMenge);
      if (zuLiefMng == 2) {
        if (fld::FieldNumber(satz23, D23, 24) != zugeordnet) {
          P(satz23, D23, 24, fld::FitRight(zugeordneteMenge, DDl(D23, 24)));
          dispoGeaendert = "1";
        } else {
          dispoGeaendert = "";
        }
      }
    }
    double offen = fld::FieldNumber(satz23, D23, zuLiefMng == 2 ? 23 : mengenFeld);
    if (offen > zugeordnet) {
      MilPrint(a, 205);
      if (skriptAntwort == "Z") {
        MilPrint(a, 206);
        skriptAntwort = "";
      }
    }
  }
  if (clcLpcv) starteZeilenskript();
  ++zeilenZaehler;
  formatiereZeilenzahl();
  if (MilAllowUserBreak(a) == 1) {
    benutzerAbbruch = 1;
    return;
  }
  if (letzteKopie) {
    hostSatzart = 0;
    schreibeHostsatz();
    sendeLieferauftragViadat();
    gibZeileFrei();
    if (freigabeFehler) beendeProgramm();
  }
  druckeBedarfszeilen();
  if (benutzerAbbruch) return;
  druckeBegleitzeile();
  druckeFolgetexte();
}

void SCDLVTRF::leseZeilensaetze(bool voll) {
  long a = static_cast<long>(appl);
  zeilenFehler = 0;
  if (LEFT(F(satz47, P47, 10), 7) != letzterKopfSchluessel || eigeneLieferadresse) {
    eigeneLieferadresse = 0;
    satz38 = fld::BlankRecord(K38);
    P(satz38, K38, 1, F(satz47, P47, 10));
    ULONG st = DbsSelect(a, K38, 0, 1, satz38);
    if (st != 0) {
      Meldung("F576004", F(satz47, P47, 10));
      if (st != 10 && st != 32) SysFehler(static_cast<long>(st));
      satz38 = fld::BlankRecord(K38);
      letzterKopfSchluessel = "";
      zeilenFehler = 1;
      return;
    }
    letzterKopfSchluessel = LEFT(F(satz38, K38, 1), 7);
    if (M(530, 1) == "9" && !Leer(F(satz47, P47, 147))) {
      eigeneLieferadresse = 1;
      P(satz38, K38, 30, "");
      P(satz38, K38, 31, F(satz47, P47, 147));
      P(satz38, K38, 32, F(satz47, P47, 148));
    }
    satz46c = fld::BlankRecord(rtype::TEXTE);
    SCString f43 = F(satz38, K38, 43);
    if (!Leer(f43)) {
      bool nullen = fld::TrimBlanks(f43).str().find_first_not_of('0') == std::string::npos;
      if (!nullen) {
        P(satz46c, rtype::TEXTE, 1, "KOP");
        P(satz46c, rtype::TEXTE, 2, f43);
      } else {
        P(satz46c, rtype::TEXTE, 1, "IND");
        P(satz46c, rtype::TEXTE, 2, SCString(fld::CharAt(bukennzKopie, 11)));
        P(satz46c, rtype::TEXTE, 6, F(satz38, K38, 1));
        P(satz46c, rtype::TEXTE, 8, "KOP");
      }
      if (sprachKz != "Y" || F(satz46c, rtype::TEXTE, 1) == "IND")
        P(satz46c, rtype::TEXTE, 9, LEFT(F(satz38, K38, 48), 3));
    }
    leerPuffer41 = fld::BlankRecord(C41);
    satz42 = fld::BlankRecord(A42);
    leerPuffer41b = fld::BlankRecord(C41);
    auto kunde = [&](SCString& puf, const SCString& nr) -> bool {
      if (F(puf, C41, 3) == fld::FitLeft(nr, DDl(C41, 3)) && !Leer(nr)) return true;
      puf = fld::BlankRecord(C41);
      P(puf, C41, 3, nr);
      SCString schl = puf;
      ULONG s = DbsSelect(a, C41, 0, 1, puf);
      if (s == 10 || s == 32) {
        puf = schl;
        return true;
      }
      if (s != 0) {
        SysFehler(static_cast<long>(s));
        zeilenFehler = 1;
        return false;
      }
      return true;
    };
    if (!kunde(satz41, F(satz38, K38, 13)) || !kunde(satz41b, F(satz38, K38, 13))) return;
    SCString adrKunde, adrNr;
    if (Leer(F(satz38, K38, 31))) {
      if (F(satz38, K38, 17) == "1") {
        if (!Leer(F(satz38, K38, 73))) {
          adrKunde = F(satz38, K38, 13);
          adrNr = F(satz38, K38, 73);
        }
      } else {
        leerPuffer41 = satz41;
        if (!Leer(LEFT(F(satz38, K38, 32), 5)) && F(satz38, K38, 32) != fld::FitRight("0", DDl(K38, 32))) {
          adrKunde = F(satz38, K38, 31);
          adrNr = F(satz38, K38, 32);
        }
      }
    } else {
      if (!kunde(leerPuffer41, LEFT(F(satz38, K38, 31), 8))) return;
      adrKunde = F(satz38, K38, 31);
      adrNr = F(satz38, K38, 32);
    }
    if (!adrKunde.IsEmpty() && !Leer(adrKunde)) {
      P(satz42, A42, 3, adrKunde);
      P(satz42, A42, 4, adrNr);
      ULONG s = DbsSelect(a, A42, 0, 1, satz42);
      if (s == 10 || s == 32) {
        satz42 = fld::BlankRecord(A42);
      } else if (s != 0) {
        SysFehler(static_cast<long>(s));
        zeilenFehler = 1;
        return;
      }
    }
    if (!Leer(F(satz38, K38, 114))) {
      leerPuffer41b = fld::BlankRecord(C41);
      if (!kunde(leerPuffer41b, F(satz38, K38, 114))) return;
    }
  }
  if (!voll) return;
  if (fld::CharAt(F(satz47, P47, 1), 1) == K(5)) return;
  satz23 = fld::BlankRecord(D23);
  P(satz23, D23, 9, F(satz47, P47, 9));
  P(satz23, D23, 11, F(satz47, P47, 10));
  P(satz23, D23, 12, F(satz47, P47, 11));
  P(satz23, D23, 40, F(satz47, P47, 12));
  SCString schl = satz23;
  ULONG st = DbsSelect(a, D23, 0, 4, satz23);
  if (st != 0) {
    satz23 = schl;
    Meldung("F000151", fld::TrimBlanks(F(satz47, P47, 10)) + "/" + fld::TrimBlanks(F(satz47, P47, 11)));
    SysFehler(static_cast<long>(st));
    zeilenFehler = 1;
    return;
  }
  datumOperation.lParameter = static_cast<long>(VAL(fld::MidPadded(parameterSatz, 19, 1)));
  datumOperation.sEingabe = SPACE(64);
  fld::OverwriteAt(datumOperation.sEingabe, 9, fld::MidPadded(F(satz23, D23, 31), 3, 6));
  if (datumOperation.Function(10) == 0) SetM(474, fld::MidPadded(datumOperation.sAusgabe, 16, 6));
  if (F(satz6, T6, 3) != F(satz23, D23, 7)) {
    satz6 = fld::BlankRecord(T6);
    P(satz6, T6, 3, F(satz23, D23, 7));
    st = DbsSelect(a, T6, 0, 1, satz6);
    if (st != 0) {
      satz6 = fld::BlankRecord(T6);
      Meldung("F000052", fld::TrimBlanksRight(F(satz23, D23, 7)));
      SysFehler(static_cast<long>(st));
      zeilenFehler = 1;
      return;
    }
  }
  if (F(satz24, L24, 3) != F(satz23, D23, 7) || F(satz24, L24, 4) != F(satz23, D23, 8)) {
    satz24 = fld::BlankRecord(L24);
    P(satz24, L24, 3, F(satz23, D23, 7));
    P(satz24, L24, 4, F(satz23, D23, 8));
    SCString k = satz24;
    if (DbsSelect(a, L24, 0, 1, satz24) != 0) satz24 = k;
  }
  long l52 = DDl(P47, 52);
  if (F(satz35, 35, 1) != "0" || fld::FitLeft(F(satz35, 35, 2), l52) != F(satz47, P47, 52)) {
    satz35 = fld::BlankRecord(35);
    P(satz35, 35, 1, "0");
    P(satz35, 35, 2, F(satz47, P47, 52));
    SCString k = satz35;
    if (DbsSelect(a, 35, 0, 1, satz35) != 0) satz35 = k;
  }
  SetM(129, fld::FitLeft(F(satz35, 35, 5), 20));
}

void SCDLVTRF::leseSatz83() {
  satz83 = fld::BlankRecord(83);
  if (fld::CharAt(parameterSatz, 42) != '1') return;
  P(satz83, 83, 1, "0");
  P(satz83, 83, 2, F(satz47, P47, 14));
  P(satz83, 83, 3, F(satz47, P47, 13));
  if (DbsSelect(static_cast<long>(appl), 83, 0, 1, satz83) != 0) satz83 = fld::BlankRecord(83);
}

void SCDLVTRF::berechneMengen() {
  long a = static_cast<long>(appl);
  bool teil87 = F(satz6, T6, 87) == "1";
  double offen = fld::FieldNumber(satz23, D23, (zuLiefMng == 2 && teil87) ? 23 : mengenFeld);
  double f34 = fld::FieldNumber(satz23, D23, 34);
  faktor = f34 == 0 ? 1 : f34;
  double umgerechnet = offen * faktor;
  double menge23 = fld::FieldNumber(satz23, D23, 23) * faktor;
  long l15 = DDl(T6, 15);
  SCString fmt15 = DDf(T6, 15);
  SetM(114, Formatiere(umgerechnet, fmt15, l15));
  SetM(224, Formatiere(menge23, fmt15, l15));
  if (F(satz28, 28, 1) != F(satz23, D23, 7)) {
    satz28 = fld::BlankRecord(28);
    P(satz28, 28, 1, F(satz23, D23, 7));
    SCString k = satz28;
    if (DbsSelect(a, 28, 0, 1, satz28) != 0) {
      satz28 = k;
      Meldung("F000225", fld::TrimBlanksRight(F(satz23, D23, 7)));
    }
  }
  SetM(480, SPACE(9));
  if (!Leer(LEFT(F(satz28, 28, 15), 6))) {
    satz25 = fld::BlankRecord(25);
    P(satz25, 25, 1, UCASE(LEFT(F(satz23, D23, 35), 6)));
    P(satz25, 25, 2, UCASE(LEFT(F(satz28, 28, 15), 6)));
    P(satz25, 25, 3, F(satz23, D23, 7));
    if (DbsSelect(a, 25, 0, 1, satz25) == 0) {
      double z = fld::FieldNumber(satz25, 25, 4);
      double pe = umgerechnet * fld::FieldNumber(satz25, 25, 5) / (z == 0 ? 1 : z);
      pe = std::ceil(pe - 1e-9);
      formatAnfrage.dWert = pe;
      formatAnfrage.sFormat = "N8   ";
      formatAnfrage.lModus = 1;
      if (SvcFormatValue(formatAnfrage) == 0) SetM(480, RIGHT(formatAnfrage.sErgebnis, 9));
    }
  }
  double pe = VAL(M(480, 9));
  double f22 = fld::FieldNumber(satz23, D23, 22), f39 = fld::FieldNumber(satz47, P47, 39);
  zeilenWert = (f22 == 0 || offen == 0 || f39 == 0) ? 0 : f39 / f22 * offen;
  SetM(182, Formatiere(zeilenWert, DDf(T6, 28), DDl(T6, 28)));
  zeilenMenge[0] = umgerechnet;
  zeilenMenge[1] = menge23;
  zeilenMenge[2] = pe;
}
