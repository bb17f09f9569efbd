// Checks of a header that is opened or entered: the user's right on the
// document's site, the customer's status against the document kind, a
// customer reference used on another document of the same customer, and a
// stock movement that already carries the header's reference number. Only
// the site right and (by setting) the duplicate reference refuse; the other
// checks warn. The searches read into buffers of their own, so the open
// document's header and the records read with it stay as they are.
#include "frame/fields.h"
#include "runlib/dbs.h"
#include "runlib/ini.h"
#include "runlib/mim.h"
#include "runlib/svc.h"
#include "slsdoc.h"

using namespace frame::fields;

namespace {
long L(unsigned long status) { return static_cast<long>(status); }
}  // namespace

long SCSLSDOC::StandortBerechtigungPruefen() {
  frame::LocalBlock blk;
  if (!IniValueIsTrue("STANDORT", "PRUEFRECHT435")) return 1;
  const SCString standort = FieldTextIfDefined(KopfPuffer, KopfSatzart, 171);
  if (SvcIsUserAllowed("Standort", TrimBlanks(standort).c_str()) == 1) return 1;
  ParameterSetzen(Interaktion.sPar1, standort);
  Interaktion.sMeldung = "F435110";
  Interaktion.appl = static_cast<long>(appl);
  SvcConfirmBox(Interaktion);
  return 0;
}

void SCSLSDOC::KundenStatusPruefen() {
  frame::LocalBlock blk;
  const long k = KopfSatzart;
  const SCString art8 = MidPadded(FieldTextIfDefined(KopfSatz, k, 8), 1, 1);
  if (DDFeldDefiniert(k, 145) && art8 == MidPadded(RestKennungen, 29, 1) &&
      MidPadded(FieldTextIfDefined(KopfSatz, k, 133), 1, 1) == "P") {
    Interaktion.sMeldung = "M435037";
    Interaktion.appl = static_cast<long>(appl);
    SvcConfirmBox(Interaktion);
  }
  const SCString erwartet = art8 == MidPadded(RestKennungen, 28, 1) ? "V" : " ";
  const SCString status = MidPadded(FieldTextIfDefined(KundenSatz, rtype::KUNDE, 8), 1, 1);
  if (status == erwartet) return;
  ParameterSetzen(Interaktion.sPar1, status);
  ParameterSetzen(Interaktion.sPar2, erwartet);
  if (!BelegVorhanden && k == rtype::ANGEBOTSKOPF) {
    Interaktion.sMeldung = "F435040";
    MeldungZeigen();
    return;
  }
  Interaktion.sMeldung = "M435002";
  Interaktion.appl = static_cast<long>(appl);
  SvcConfirmBox(Interaktion);
}

long SCSLSDOC::KundenreferenzDoppeltPruefen() {
  frame::LocalBlock blk;
  const long a = static_cast<long>(appl), k = KopfSatzart;
  if (CHECKIB == 0 || FeldGesperrt == 0) return 1;
  DbStatus = MimEntryFieldFlag(a, 2, 2, 19, 2);
  const SCString referenz = FieldTextIfDefined(KopfSatz, k, 19);
  if (IsBlank(referenz)) return 1;
  // The customer's headers with this reference (index on 13, 19).
  SCString satz = BlankRecord(k);
  PutFieldIfDefined(satz, k, 13, FieldTextIfDefined(KopfSatz, k, 13));
  PutFieldIfDefined(satz, k, 19, referenz);
  long st = L(DbsSelect(a, k, 0, 5, satz));
  bool erste = true;
  while (erste ? (st == dbs::kOk || st == dbs::kNextDelivered) : (st == dbs::kOk || st == dbs::kOutsideRange)) {
    if (FieldText(satz, k, 13) != FieldTextIfDefined(KopfSatz, k, 13) || FieldText(satz, k, 19) != referenz) return 1;
    if (FieldText(satz, k, 1) != FieldTextIfDefined(KopfSatz, k, 1)) {
      ParameterSetzen(Interaktion.sPar1, TrimBlanks(FieldText(satz, k, 1)));
      Interaktion.sMeldung = "M435051";
      Interaktion.appl = a;
      SvcConfirmBox(Interaktion);
      if (CHECKIB == 1) return 1;
      return MidPadded(FieldTextIfDefined(KopfSatz, k, 7), 1, 1) == MidPadded(RestKennungen, 23, 1) ? 1 : 0;
    }
    erste = false;
    st = L(DbsFetchNext(a, k, 0, 5, satz));
  }
  if (st != dbs::kOk && st != dbs::kNextDelivered && st != dbs::kNotFound && st != dbs::kEndOfIndex &&
      st != dbs::kOutsideRange) {
    DbStatus = st;
    DbFehlerBehandeln();
    Antwort = 0;
  }
  return 1;
}

void SCSLSDOC::Bewegungsnummer164Pruefen() {
  frame::LocalBlock blk;
  const long k = KopfSatzart, b = rtype::LAGERBEWEGUNG;
  if (FeldGesperrt == 0 || FieldNumberIfDefined(KopfSatz, k, 164) == 0) return;
  SCString bewegung = BlankRecord(b);
  const SCString art = MidPadded(GV_bukennz.Get(), 1, 1) + MidPadded(GV_bukennz.Get(), 11, 1);
  PutField(bewegung, b, 7, art);
  PutField(bewegung, b, 41, WertInFeld(FieldNumberIfDefined(KopfSatz, k, 164), b, 41));
  const long st = L(DbsSelect(static_cast<long>(appl), b, 0, 10, bewegung));
  if (st != dbs::kOk && st != dbs::kNextDelivered) return;
  const SCString zustand = MidPadded(FieldText(bewegung, b, 40), 1, 1);
  if (zustand != "0" && zustand != "2") return;
  if (Number(FieldText(bewegung, b, 41)) != FieldNumberIfDefined(KopfSatz, k, 164)) return;
  if (FieldText(bewegung, b, 7) != FitLeft(art, DDl(b, 7))) return;
  Interaktion.sMeldung = "M435050";
  Interaktion.appl = static_cast<long>(appl);
  SvcConfirmBox(Interaktion);
}
