// Print channels of DOCLST: the page header line (buffer 252), opening and
// closing channels 1 (with its screen frame) and 2, printing a list layout
// on both, the channel states and errors, the cancel box, and the abort exit
// of the print. PV_Kanal 2 leaves channel 1 untouched.
#include "doclst.h"
#include "frame/fields.h"
#include "runlib/mil.h"

using namespace frame::fields;

namespace {
SCString ohneBlanks(const SCString& s) { return TrimBlanksRight(s); }
}  // namespace

void SCDOCLST::pvKanalLesen() {
  pvKanal = WholeNumber(GlobalTextOrProcess("PV_Kanal", static_cast<long>(appl)));
}

void SCDOCLST::uhrzeitSetzen() {
  if (spalteUhrzeit != 0) OverwriteAt(listenZeile, spalteUhrzeit, TIME().Left(5));
}

void SCDOCLST::seitenkopfAufbauen() {
  const long a = static_cast<long>(appl);
  OverwriteAt(listenZeile, 1, SCString(319, ' '));
  OverwriteAt(listenZeile, 86, "Woche:");
  OverwriteAt(listenZeile, 101, "Datum:");
  OverwriteAt(listenZeile, 121, "Blatt:");
  OverwriteAt(listenZeile, 184, "Datum:");
  OverwriteAt(listenZeile, 200, "Uhr:");
  OverwriteAt(listenZeile, 210, "Anzahl S\x84tze:");  // CP850 "ä"
  // Header texts of record type 46, kind "MIL".
  SCString schluessel = BlankRecord(46);
  PutField(schluessel, 46, 1, "MIL");
  SCString f10 = BlankField(46, 10);
  if (f10.GetLength() >= 4) f10[3] = '1';
  PutField(schluessel, 46, 10, f10);
  ULONG st = DbsSelect(a, 46, 0, 1, schluessel);
  if ((st == dbs::kOk || st == dbs::kNextDelivered) && FieldText(schluessel, 46, 1) == "MIL") {
    OverwriteAt(listenZeile, 1, MidPadded(FieldText(schluessel, 46, 11), 1, 80));
    st = DbsFetchNext(a, 46, 0, 1, schluessel);
    if ((st == dbs::kOk || st == dbs::kOutsideRange) && FieldText(schluessel, 46, 1) == "MIL") {
      OverwriteAt(listenZeile, 81, MidPadded(FieldText(schluessel, 46, 11), 1, 80));
      st = DbsFetchNext(a, 46, 0, 1, schluessel);
      if ((st == dbs::kOk || st == dbs::kOutsideRange) && FieldText(schluessel, 46, 1) == "MIL")
        OverwriteAt(listenZeile, 161, MidPadded(FieldText(schluessel, 46, 11), 1, 79));
    }
  }
  OverwriteAt(listenZeile, 1, listenKennung);
  OverwriteAt(listenZeile, 9, MidPadded(GV_vers.Get(), 1, 4));
  SCString titel;
  SvcQueryFrameTitle(titel, a, nullptr, 1);
  OverwriteAt(listenZeile, 18, MidPadded(titel, 1, 68));
  const SCString woche = MidPadded(wocheText, 1, 4);
  OverwriteAt(listenZeile, 93, woche.Mid(2, 2) + "." + woche.Mid(0, 2));
  const SCString datum = MidPadded(datumText, 1, 6);
  OverwriteAt(listenZeile, 108, datum.Mid(4, 2) + "." + datum.Mid(2, 2) + "." + datum.Mid(0, 2));
  OverwriteAt(listenZeile, 137, FitLeft(TrimBlanksRight(firmaText) + "/", 31));
  OverwriteAt(listenZeile, 168, FitLeft(loginText, 15));
  OverwriteAt(listenZeile, 191, MidPadded(listenZeile, 108, 8));
  uhrzeitSetzen();
}

void SCDOCLST::kanalStatusLesen() {
  const long a = static_cast<long>(appl);
  kanalStatus1 = 1;
  if (pvKanal != 2 && MilQueryChannelStatus(a, 1, kanalStatus1, milFehlertext1) != 0)
    SvcMilasError(a, 1, milFehlertext1.c_str());
  if (MilQueryChannelStatus(a, 2, kanalStatus2, milFehlertext2) != 0) SvcMilasError(a, 2, milFehlertext2.c_str());
}

void SCDOCLST::druckStatusZeigen() { SvcShowPrintState(static_cast<long>(appl)); }

void SCDOCLST::druckZustandPruefen() {
  milStatus = 0;
  kanalStatusLesen();
  if (kanalStatus1 < 3) return;
  milStatus = 99;
  GV_print = 0;
  druckStatusZeigen();
  Interaktion.sMeldung = "F000200";
  Interaktion.sPar1 = SCString(20, ' ');
  Interaktion.sPar2 = SCString(20, ' ');
  Interaktion.lTyp = 0;
  if (SvcMessageBox(Interaktion) == -1) abbruchAusgang();
}

void SCDOCLST::kanaeleOeffnen() {
  const long a = static_cast<long>(appl);
  pvKanalLesen();
  milStatus = 0;
  druckZustandPruefen();
  if (milStatus != 0) abbruchAusgang();
  if (pvKanal != 2 && kanalStatus1 != 2) MilCloseChannel(a, 1, milFehlertext1);
  if (kanalStatus2 <= 1) MilCloseChannel(a, 2, milFehlertext2);
  startLayoutDrucken();
  if (pvKanal != 2) {
    milStatus = MilOpenChannel(a, 1, milFehlertext1);
    if (milStatus == 0) {
      SvcDestroyCancelBox(a);
      milStatus = MilOpenScreenFrame(a, 1, milFehlertext1, rahmenNeu);
    }
    if (milStatus != 0) {
      kanal1Fehler();
      return;
    }
  }
  if (kanalStatus2 == 2 && MilOpenChannel(a, 2, milFehlertext2) != 0) kanal2Fehler();
}

void SCDOCLST::startLayoutDrucken() {
  const long a = static_cast<long>(appl);
  druckZustandPruefen();
  if (milStatus != 0) abbruchAusgang();
  const SCString text = ohneBlanks(layout3);
  if (pvKanal != 2 && !text.str().empty()) {
    milStatus = MilInterpret(a, 1, text.c_str(), milFehlertext1);
    if (milStatus != 0) {
      kanal1Fehler();
      abbruchAusgang();
    }
  }
  if (kanalStatus2 > 2) return;
  if (!text.str().empty() && MilInterpret(a, 2, text.c_str(), milFehlertext2) != 0) kanal2Fehler();
}

void SCDOCLST::layoutDrucken() {
  const long a = static_cast<long>(appl);
  pvKanalLesen();
  uhrzeitSetzen();
  druckZustandPruefen();
  if (milStatus != 0) abbruchAusgang();
  if (kanalStatus1 > 1 && pvKanal != 2) {
    milStatus = 87;
    kanal1Fehler();
    abbruchAusgang();
  }
  const SCString text = ohneBlanks(druckLayout1);
  if (pvKanal != 2 && !text.str().empty()) {
    milStatus = MilInterpret(a, 1, text.c_str(), milFehlertext1);
    if (milStatus != 0) {
      kanal1Fehler();
      abbruchAusgang();
    }
  }
  if (kanalStatus2 > 1) return;
  if (!text.str().empty() && MilInterpret(a, 2, text.c_str(), milFehlertext2) != 0) kanal2Fehler();
}

void SCDOCLST::kanaeleSchliessen() {
  const long a = static_cast<long>(appl);
  pvKanalLesen();
  uhrzeitSetzen();
  druckZustandPruefen();
  if (kanalStatus2 <= 1) MilCloseChannel(a, 2, milFehlertext2);
  milStatus = 0;
  if (kanalStatus1 > 1 || pvKanal == 2) return;
  MilCloseChannel(a, 1, milFehlertext1);
}

void SCDOCLST::kanal1Fehler() {
  const long a = static_cast<long>(appl);
  if (!milFehlertext1.str().empty() && milStatus != 99)
    SvcMilasError(a, 1, milFehlertext1.c_str());
  else
    SvcMilasError(a, 1, milStatus);
  if (milStatus == 77) OverwriteAt(listenZeile, spalteAbbruch, MidPadded(druckTexte, 8, 20));
  kanalStatusLesen();
  if (kanalStatus1 < 2) MilCloseChannel(a, 1, milFehlertext1);
  milStatus = 99;
  GV_print = 0;
  druckStatusZeigen();
}

void SCDOCLST::kanal2Fehler() {
  const long a = static_cast<long>(appl);
  if (!milFehlertext2.str().empty() && milStatus != 99)
    SvcMilasError(a, 2, milFehlertext2.c_str());
  else
    SvcMilasError(a, 2, milStatus);
  if (milStatus == 77) OverwriteAt(listenZeile, spalteAbbruch, MidPadded(druckTexte, 8, 20));
  kanalStatusLesen();
  if (kanalStatus2 < 2) MilCloseChannel(a, 2, milFehlertext2);
  milStatus = 2;
  if (pvKanal == 2) return;
  long flag = 0;
  if (MilToggleChannel(a, 2, flag, milFehlertext2) != 0) {
    SvcMilasError(a, 2, milFehlertext2.c_str());
  } else if (flag != 0) {
    if (MilToggleChannel(a, 2, flag, milFehlertext2) != 0)
      SvcMilasError(a, 2, milFehlertext2.c_str());
    else
      milStatus = flag;
  }
}

void SCDOCLST::abbruchPruefen() {
  abbruch = 0;
  AbbruchBox.appl = static_cast<long>(appl);
  AbbruchBox.lAbbruch = 0;
  SvcCancelBox(AbbruchBox);
  if (AbbruchBox.lAbbruch == 0) return;
  pvKanalLesen();
  abbruch = 1;
  GV_print = 0;
  druckStatusZeigen();
  OverwriteAt(listenZeile, spalteAbbruch, MidPadded(druckTexte, 8, 20));
  kanaeleSchliessen();
}

// The abort exit: the cancelled text in the page header, channels closed,
// end of the program.
void SCDOCLST::abbruchAusgang() {
  if (!imAbbruch) {
    imAbbruch = true;
    OverwriteAt(listenZeile, spalteAbbruch, MidPadded(druckTexte, 8, 20));
    kanaeleSchliessen();
  }
  throw AbbruchAusgang{};
}
