// Commands 70-75 (protocol lines, messages, log lines) and 82-89 (error
// handling after a failed command, message parameters, statuses), with the
// message-key and message-parameter helpers they share.
#include "frame/fields.h"
#include "ordimp.h"

using namespace frame::fields;
using namespace ordimp;

void SCORDIMP::MeldungsparameterSetzen(SCString& feld, const SCString& wert) {
  if (LEN(feld) < 20) feld = PadAtLeast(feld, 20);
  OverwriteAt(feld, 1, wert + "@");
}

void SCORDIMP::FehlerschluesselSetzen(const SCString& code) {
  SCString c = LEN(code) < 3 ? SCString("   ") : code;
  if (LEFT(c, 3) == SCString("sib")) return;
  long n = INTEGER(VAL(c));
  if (CharAt(c, 1) == '!') {
    Interaktion.sMeldung = FitLeft(MID(c, 2, 7), 7);
    return;
  }
  SCString ziffern = n != 0 ? RIGHT(STR(static_cast<double>(n + 1000)), 3) : SCString("000");
  Interaktion.sMeldung = "FEDI" + ziffern;
}

void SCORDIMP::DBFehlerParameterSetzen() {
  OverwriteAt(Interaktion.sPar1, 1, FitLeft(WholeNumberText(static_cast<double>(ZielPuffer)) + "@", 8));
  OverwriteAt(Interaktion.sPar2, 1, FitLeft(WholeNumberText(static_cast<double>(LetzterStatus)) + "@", 8));
}

void SCORDIMP::BefehlProtokoll() {
  const long c = Befehlscode;
  switch (c) {
    case 70:
    case 71:
      Zeilenart(Parameterwert != 0 ? Parameterwert : ZielPuffer + 100);
      return;
    case 72:
      FehlerschluesselSetzen(Parameter);
      if (VorBefehlscode != 87) DBFehlerParameterSetzen();
      Zeilenart(98);
      return;
    case 73: {
      Interaktion.sMeldung = SCString(7, ' ');
      if (ParameterGegeben) OverwriteAt(Interaktion.sMeldung, 1, LEFT(Parameter, 7));
      SCString z, q;
      LiesPufferfeld(ZielPuffer, ZielStart, ZielLaenge, z);
      LiesPufferfeld(QuellPuffer, QuellStart, QuellLaenge, q);
      Interaktion.sPar1 = LEFT(z + "@" + SCString(20, ' '), 20);
      Interaktion.sPar2 = LEFT(q + "@" + SCString(20, ' '), 20);
      if (CharAt(Maske, 2) == CharAt(NeinZeichen, 1)) {
        SCString p1 = Interaktion.sPar1, p2 = Interaktion.sPar2;
        MeldungAusgeben();
        Interaktion.sPar1 = p1;
        Interaktion.sPar2 = p2;
      }
      Zeilenart(99);
      return;
    }
    case 74:
      Zeilenart(95);
      return;
    default: {  // 75: log line
      SCGlbVarSTRING* log = nullptr;
      long spalte = 18;
      SCString schluessel = "F" + Programmnummer + "011";
      if (Parameterwert == 1) log = &GV_DatEdiFehl;
      else if (Parameterwert == 2) log = &GV_DatEdiFals;
      else if (Parameterwert == 3) {
        log = &GV_DatEdiGen;
        spalte = 24;
        schluessel = "F" + Programmnummer + "012";
      }
      // 0 and any value but 1-3 write nothing.
      if (!log) return;
      Interaktion.sMeldung = FitLeft(schluessel, 7);
      Logdateiname = TrimBlanks(log->Get());
      if (Logdateiname.IsEmpty()) return;
      SCString z;
      LiesPufferfeld(ZielPuffer, ZielStart, ZielLaenge, z);
      Fehlerzeile = SCString(2072, ' ');
      OverwriteAt(Fehlerzeile, 1, MidPadded(GV_datum.Get(), 1, 6));
      OverwriteAt(Fehlerzeile, 7, MidPadded(GV_menue.Get(), 1, 3));
      OverwriteAt(Fehlerzeile, spalte, z);
      LogzeileAnhaengen();
      return;
    }
  }
}

void SCORDIMP::BefehlFehler() {
  const long c = Befehlscode;
  switch (c) {
    case 87: {
      Befehlsstatus = VorStatus;
      LetzterStatus = VorDbStatus;
      DBFehlerParameterSetzen();
      SCString z, q;
      LiesPufferfeld(ZielPuffer, ZielStart, ZielLaenge, z);
      if (Parameterwert == 1) {
        Interaktion.sPar1 = LEFT(z + "@" + SCString(20, ' '), 20);
      } else if (Parameterwert == 2) {
        Interaktion.sPar2 = LEFT(z + "@" + SCString(20, ' '), 20);
      } else if (Parameterwert == 3) {
        LiesPufferfeld(QuellPuffer, QuellStart, QuellLaenge, q);
        Interaktion.sPar1 = LEFT(z + "@" + SCString(20, ' '), 20);
        Interaktion.sPar2 = LEFT(q + "@" + SCString(20, ' '), 20);
      }
      return;
    }
    case 88:
      if (OhneUpdate) VorStatus = 0;
      Befehlsstatus = VorStatus;
      return;
    case 89:
      Befehlsstatus = ParameterGegeben ? Parameterwert : 9997;
      VorStatus = Befehlsstatus;
      LetzterStatus = Befehlsstatus;
      return;
    default:
      break;
  }
  // 82-86: after a failed command
  Befehlsstatus = VorStatus;
  LetzterStatus = VorDbStatus;
  if (c <= 85 && VorStatus == 0) return;
  if (LEFT(Parameter, 3) != SCString("sib")) {
    FehlerschluesselSetzen(Parameter);
    if (VorBefehlscode != 87) DBFehlerParameterSetzen();
  }
  if (Protokollstufe < 3 && c >= 83 && !(Traceflags & 1)) {
    std::swap(Befehlsindex, VorBefehlsindex);
    BefehlszeileBeschreiben();
    std::swap(Befehlsindex, VorBefehlsindex);
    if (c <= 85) Zeilenart(98);
  }
  if (c <= 85) FehlerzeileSchreiben();
  if (c >= 83) Befehlsindex = BefehlAnzahl + 1;
  if (c >= 84) AktBlock = -1;
  if (c >= 85) {
    SCString q;
    LiesPufferfeld(QuellPuffer, QuellStart, QuellLaenge, q);
    long n = INTEGER(VAL(q));
    BlockVon = 1;
    BlockBis = n > 0 ? n : 9;
    if (c == 86) StillUeberspringen = 1;
  }
  ++ZaehlerFehler;
}
