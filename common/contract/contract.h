// The delivery-contract search: a sales order that a customer calls off by
// EDI belongs to a delivery contract (record type 143, SQL table AUFVERT),
// found by customer, EDI plant, unloading point and part, either by a keyed
// read (fields 1 to 4) or, with INI "EDI" / "SuchePerSQL" = "Y", through the
// SQL plug-in (first by the contract identifier of the order, then by the
// columns Knd, EDIWerk, EDIAbladestelle and Teil, fields 1, 50, 49 and 4,
// whose values are bound, never put into the statement text).
//
// One search serves every caller; a caller's variant (the trace labels, the
// source of the identifier, the lock flag) is a parameter:
//   EDIOUT  Vertragssuche::sucheVertrag (message F488003 when none is found)
//   DLVREV  vertragLesen with trace "DLVREV", its lock flag and the record
//           number handed back
//   SHPLBL  vertragLesen with trace "SHPLBL" and the key of the position
//           (customer position field 14, part position field 13); the caller
//           puts its old buffer back when nothing is found
// Not for: the correction of the cumulative quantity (the callers' own).
#pragma once
#include "runlib/scstring.h"

namespace contract {

// Customer, EDI plant, unloading point and part: fields 1 to 4 of the
// contract and the values a keyed read that stopped behind the key is
// compared with.
struct VertragsSchluessel {
  SCString kunde;
  SCString werk;
  SCString abladestelle;
  SCString teil;
};

// What differs between the callers of the one search.
struct SuchVariante {
  // Trace labels "<kennung>-SUCHE", "<kennung>-ISNLEER", "<kennung>-ISNOK".
  const char* kennung = "EDIOUT";
  // The identifier of the SQL search comes from position field 269 instead
  // of header field 266 (EDIOUT with contract type 3).
  bool kennungAusPosition = false;
  // Lock flag of the keyed read and of the read by record number.
  long sperre = 0;
};

// The key of an order header: customer header field 13, plant 162,
// unloading point 163 and the given part.
VertragsSchluessel SchluesselAusKopf(const SCString& kopf, const SCString& teil);

// The database search. Blanks `vertrag` and puts the key into its fields 1
// to 4 (field 990 binary zeros for the keyed read when header field 266 is
// defined); 0 when found (the contract in `vertrag`, its record number in
// *isn when isn is given), 1 when not: every failure counts as not found and
// is traced to the system log.
long vertragLesen(long appl, const SCString& kopf, const SCString& position, SCString& vertrag,
                  const VertragsSchluessel& schluessel, const SuchVariante& variante,
                  unsigned long* isn = nullptr);

// The contract identifier (16 bytes) as upper-case hexadecimal text; ""
// when it is 16 binary zeros or 16 blanks (no identifier).
SCString KennungAlsHex(const SCString& kennung);

// The contract type of a dialog letter: "A" 1, "P" 2, "T" 3, "M" 4; a blank
// letter with text "ohneVertrag" and grouping switch 0 gives 9; any other
// letter gives `aktuell` unchanged.
long vertragsTypAusKennzeichen(const SCString& buchstabe, const SCString& text, long gruppierungAus, long aktuell);

// The search state of a document run (EDIOUT): the contract buffer and what
// the transfer records take from it.
struct Vertragssuche {
  long appl = 0;
  SCString vertrag;          // record type 143 (blank when none)
  SCString vertragsPackTeil; // contract field 24 after a successful search
  long vertragGefunden = 0;  // 1 after a successful search
  long vertragsTyp = 0;      // 1-4, 9 without contract (3: part and identifier of the position)
  long mitVertrag = 0;       // the document has a contract (set by the document loop)
  SuchVariante variante;     // EDIOUT: lock 0, identifier of the position with type 3

  // The contract of header `kopf` (and position `position`): 1 found and
  // loaded, 0 not (message F488003 with the four trimmed key values).
  long sucheVertrag(const SCString& kopf, const SCString& position);
  // Unloading point of the transfer records: contract field 3 with a
  // contract, else header field 163, or 81 when 163 is blank.
  SCString abladestelleErmitteln(const SCString& kopf) const;
  // EDI plant: contract field 2 with a contract, else header field 162, or
  // customer field 90 when 162 is blank.
  SCString ediWerk(const SCString& kopf, const SCString& kunde) const;
};

}  // namespace contract
