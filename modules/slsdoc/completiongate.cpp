// The completion gate of a document: before the dialog leaves the document
// selection, a header page or the line entry, or finishes the document, the
// questions that let the user go back (changed header Q435006, document value
// below the customer's lower limit Q435011, below the minimum document value
// Q435010, above the customer's upper limit Q435013, changed line Q435005)
// The gate only sets AbschlussVeto; the caller stays in the document when
// it is 1. Also the additional index record of a new document.
#include "frame/fields.h"
#include "runlib/fmt.h"
#include "slsdoc.h"

using namespace frame::fields;

void SCSLSDOC::BelegAbschlussPruefen(long schalter) {
  frame::LocalBlock blk;
  const long k = KopfSatzart, p = rtype::POSITION, kd = rtype::KUNDE;
  AbschlussAufruf = schalter;
  AbschlussVeto = 0;
  auto frage = [&](const char* schluessel, const SCString& par1, const SCString& par2) {
    Interaktion.sPar1 = SCString(20, ' ');
    Interaktion.sPar2 = SCString(20, ' ');
    if (!par1.IsEmpty()) ParameterSetzen(Interaktion.sPar1, par1);
    if (!par2.IsEmpty()) ParameterSetzen(Interaktion.sPar2, par2);
    Interaktion.sMeldung = schluessel;
    FrageZeigen();
    if (Antwort == 2) AbschlussVeto = 1;
  };
  auto zahlText = [](double w) { return TrimBlanks(STR(w)); };

  if (Hauptbereich == 1) {
    // the document selection asks nothing
  } else if (Hauptbereich < 4) {
    if (KopfSatz != KopfPuffer) frage("Q435006", SCString(), SCString());
  } else {
    bool zeilenfrage = AbschlussAufruf != 0;
    if (AbschlussAufruf == 0) {
      const double wert = FieldNumberIfDefined(KopfPuffer, k, 90);
      bool weiter = true;
      if (BelegSchalter(19) == 1 && FieldNumberIfDefined(KundenSatz, kd, 86) > wert) {
        SCString waehrung = FieldTextIfDefined(KopfPuffer, k, 49);
        if (IsBlank(waehrung)) waehrung = MID(RestKennungen, 33, DDl(k, 49));
        frage("Q435011", zahlText(wert), TrimBlanks(waehrung));
        weiter = AbschlussVeto == 0;
      }
      if (weiter) {
        const double grenze = FieldNumberIfDefined(KundenSatz, kd, 61);
        if (MindestBelegwert >= 0 && wert < MindestBelegwert) {
          frage("Q435010", SCString(), SCString());
        } else if (MIN == "Y" && wert > grenze && grenze > 0) {
          frage("Q435013", zahlText(wert), zahlText(grenze));
        } else {
          zeilenfrage = true;
        }
      }
    }
    if (zeilenfrage && AbschlussVeto == 0 && PositionVorhanden == 1 && PosGespeichert != 1) {
      if (FieldTextIfDefined(PosGelesen, p, 84) == " " && FieldTextIfDefined(PosSatz, p, 84) == "0")
        PutFieldIfDefined(PosSatz, p, 84, " ");
      const bool unveraendert = PosSatz == PosGelesen && (ZeilenArt > 6 || DispoSatz == DispoPuffer);
      if (!unveraendert) frage("Q435005", SCString(), SCString());
    }
  }
  AbschlussAufruf = 0;
}

// The entry of a new document in the index file of its kind (INI
// INDDATEI38 / INDDATEI49), with the data of the customer's entry in the
// customer index (INDDATEI41). An existing entry of the document is
// replaced in one unit of work, so a failed insert leaves the old one.
void SCSLSDOC::IndexsatzErneuern() {
  frame::LocalBlock blk;
  const long a = static_cast<long>(appl);
  const long k = KopfSatzart;
  if (INDDATEI41 == 0) return;
  const long n = k == rtype::AUFTRAGSKOPF ? INDDATEI38 : (k == rtype::ANGEBOTSKOPF ? INDDATEI49 : 0);
  if (n == 0) return;
  if (MID(Belegart, 1, 1) == MID(RestKennungen, 23, 1)) return;
  auto fehler = [&](ULONG st) {
    SysFehlerAnfrage.appl = a;
    SysFehlerAnfrage.lFehler = static_cast<long>(st);
    SvcSysError(SysFehlerAnfrage);
  };
  const SCString kunde = FieldTextIfDefined(KopfPuffer, k, 13), beleg = FieldTextIfDefined(KopfPuffer, k, 1);
  SCString c = BlankRecord(INDDATEI41);
  PutField(c, INDDATEI41, 1, kunde);
  PutField(c, INDDATEI41, 2, FitLeft(FmtQueryULow(DDf(INDDATEI41, 2)), DDl(INDDATEI41, 2)));
  ULONG isn = 0;
  ULONG st = DbsSelect(a, INDDATEI41, 0, 1, c, isn);
  // The search starts below every second key part: the customer's first
  // entry comes as the next record.
  if (st == dbs::kNextDelivered && FieldTextIfDefined(c, INDDATEI41, 1) == FitLeft(kunde, DDl(INDDATEI41, 1))) st = dbs::kOk;
  if (st != dbs::kOk) {
    if (st != dbs::kNextDelivered && st != dbs::kNotFound) fehler(st);
    c = BlankRecord(INDDATEI41);
  }
  dbs::UnitOfWork einheit(a);
  if (!einheit.begun()) return fehler(dbs::kNoWork);
  SCString x = BlankRecord(n);
  PutField(x, n, 1, kunde);
  PutField(x, n, 2, beleg);
  isn = 0;
  st = DbsSelect(a, n, 0, 1, x, isn);
  if (st == dbs::kOk) {
    st = DbsLockSelected(a, n, 1, 1, x, isn);
    if (st != dbs::kOk) {
      einheit.Rollback();
      return;
    }
    st = DbsDelete(a, n, x, isn);
    if (st != dbs::kOk && st != dbs::kGone && st != 30) {
      fehler(st);
      einheit.Rollback();
      return;
    }
  }
  x = BlankRecord(n);
  OverwriteAt(x, 1, MID(c, 1, x.GetLength()));
  PutField(x, n, 1, kunde);
  PutField(x, n, 2, beleg);
  isn = 0;
  st = DbsInsert(a, n, x, isn, 0);
  if (st != dbs::kOk && st != 42 && st != 44) {
    fehler(st);
    einheit.Rollback();
    return;
  }
  if ((st = einheit.Commit()) != dbs::kOk) fehler(st);
}

// The document type in Arbeitskennzeichen against the list of parameter
// record "P435 KOM": an order accepts every listed type; a quote refuses a
// type whose first letter is the kind letter 23 or whose second letter is
// the kind letter 28 of the flag string. KennzeichenFehler 1 and F435018 for
// a refused type.
void SCSLSDOC::KennzeichenListePruefen() {
  frame::LocalBlock blk;
  KennzeichenFehler = 0;
  const SCString code = MID(Arbeitskennzeichen + "  ", 1, 2);
  const SCString liste = FitLeft(KennzeichenListe, 120);
  bool gefunden = false;
  for (long i = 1; i <= 60 && !gefunden; ++i) gefunden = MID(liste, 2 * i - 1, 2) == code;
  bool abgelehnt = !gefunden;
  if (gefunden && KopfSatzart != rtype::AUFTRAGSKOPF)
    abgelehnt = MID(code, 1, 1) == MID(RestKennungen, 23, 1) || MID(code, 2, 1) == MID(RestKennungen, 28, 1);
  if (!abgelehnt) return;
  KennzeichenFehler = 1;
  Interaktion.sMeldung = "F435018";
  MeldungZeigen();
}
