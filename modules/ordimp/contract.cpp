// Delivery-contract search of the order import (record type 143, table
// AUFVERT): by key, or by an SQL query for the record number through the
// runtime's SQL plug-in (connection "EDI") when INI section EDI key
// SuchePerSQL says "Y"; and the contract of an order header, by its
// contract identifier or by customer, EDI plant, unloading point and part.
// Values enter the statements as SQL string literals with their single
// quotes doubled; a value holding a double quote (which would end the
// interpreter's argument) is refused without a query.
#include "frame/fields.h"
#include "ordimp.h"
#include "runlib/prot.h"
#include "runlib/sil.h"

using namespace frame::fields;
using namespace ordimp;

namespace {
constexpr long kVertrag = 143;

// 'text' with every single quote doubled. Trailing blanks are left out: the
// outside database compares texts padded with blanks, the stand-in without.
SCString Literal(const SCString& wert) {
  SCString t = TrimBlanksRight(wert);
  t.Replace("'", "''");
  return "'" + t + "'";
}

bool Unzulaessig(const SCString& wert) { return wert.Find('"') >= 0; }

// The first value of the first row of the statement, "" when none or when
// the statement failed (the failure text is no record number).
SCString IsnAbfrage(long appl, const SCString& anweisung) {
  SCString aufruf = "SQLSelect(EDI,\"" + anweisung + "\",/CMD)";
  if (SilResolveString(aufruf, nullptr, appl) != 0) {
    SCSysLog::Output(aufruf.c_str(), "ORDIMP-SQL", 0, 0);
    return SCString();
  }
  return TrimBlanks(aufruf);
}

SCString Feldanweisung(const SCString& kunde, const SCString& werk, const SCString& ablade, const SCString& teil) {
  return "SELECT ISN FROM AUFVERT with(nolock) WHERE Knd = " + Literal(kunde) + " AND EDIWerk = " + Literal(werk) +
         " AND EDIAbladestelle = " + Literal(ablade) + " AND Teil = " + Literal(teil);
}

bool Leer(const SCString& kennung) {
  return kennung == SCString(16, '\0') || kennung == SCString(16, ' ') || kennung.IsEmpty();
}

SCString Hex(const SCString& bytes) {
  static const char* ziffern = "0123456789ABCDEF";
  std::string h;
  for (unsigned char c : bytes.str()) {
    h += ziffern[c >> 4];
    h += ziffern[c & 15];
  }
  return SCString(h);
}

// Binary fields are visible while the search runs.
struct BinaerSichtbar {
  explicit BinaerSichtbar(long appl) : client(CDBClient::QueryObject(appl)) {
    if (client) client->SysHideBinaryFields(0);
  }
  ~BinaerSichtbar() {
    if (client) client->SysHideBinaryFields(1);
  }
  CDBClient* client;
};
}  // namespace

long SCORDIMP::SucheLiefervertrag(SCString& suchsatz, const SCString& sqlSchalter, long behalten, long sperre,
                                  long& satznummer) {
  const long a = static_cast<long>(appl);
  BinaerSichtbar sichtbar(a);
  const SCString uebergeben = suchsatz;
  SCString w = PadAtLeast(suchsatz, SvcQueryRecordLen(kVertrag));
  bool gefunden = false;
  const bool feld49 = DDFeldDefiniert(kVertrag, 49) == 1;
  if (TrimBlanks(sqlSchalter) == SCString("Y") && feld49) {
    const SCString kunde = FieldText(w, kVertrag, 1), teil = FieldText(w, kVertrag, 4);
    SCString werk = FieldTextIfDefined(w, kVertrag, 50);
    if (IsBlank(werk)) werk = FieldText(w, kVertrag, 2);
    SCString ablade = FieldText(w, kVertrag, 49);
    if (IsBlank(ablade)) ablade = FieldText(w, kVertrag, 3);
    SCString antwort;
    if (!Unzulaessig(kunde) && !Unzulaessig(werk) && !Unzulaessig(ablade) && !Unzulaessig(teil))
      antwort = IsnAbfrage(a, Feldanweisung(kunde, werk, ablade, teil));
    if (!antwort.IsEmpty() && INTEGER(VAL(antwort)) > 0) {
      satznummer = INTEGER(VAL(antwort));
      ULONG st = DbsFilReadRecord(kVertrag, w, static_cast<ULONG>(satznummer), a);
      if (st == 0) st = DbsSelectISN(a, kVertrag, sperre, 1, w, static_cast<ULONG>(satznummer));
      LetzterStatus = static_cast<long>(st);
      if (st == 0 || st == 10) {
        if (behalten == 0) {
          for (long f : {5, 6, 8, 9, 12, 13, 14, 15, 16, 21})
            PutFieldIfDefined(w, kVertrag, f, FieldTextIfDefined(uebergeben, kVertrag, f));
        }
        gefunden = st == 0 || (FieldText(w, kVertrag, 1) == kunde && FieldTextIfDefined(w, kVertrag, 50) == werk &&
                               FieldText(w, kVertrag, 49) == ablade && FieldText(w, kVertrag, 4) == teil);
      }
    }
  } else {
    const SCString kunde = FieldText(w, kVertrag, 1), teil = FieldText(w, kVertrag, 4);
    SCString werk = FieldText(w, kVertrag, 2), ablade = FieldText(w, kVertrag, 3);
    if (IsBlank(werk)) {
      werk = FitLeft(FieldTextIfDefined(w, kVertrag, 50), DDl(kVertrag, 2));
      PutField(w, kVertrag, 2, werk);
    }
    if (IsBlank(ablade)) {
      ablade = FitLeft(FieldTextIfDefined(w, kVertrag, 49), DDl(kVertrag, 3));
      PutField(w, kVertrag, 3, ablade);
    }
    if (feld49 && DDp(kVertrag, 990, 1) > 0) OverwriteAt(w, DDp(kVertrag, 990), SCString(16, '\0'));
    ULONG isn = 0;
    ULONG st = DbsSelect(a, kVertrag, sperre, 1, w, isn);
    LetzterStatus = static_cast<long>(st);
    satznummer = static_cast<long>(isn);
    gefunden = st == 0 || (st == 10 && FieldText(w, kVertrag, 1) == kunde && FieldText(w, kVertrag, 2) == werk &&
                           FieldText(w, kVertrag, 3) == ablade && FieldText(w, kVertrag, 4) == teil);
  }
  if (!gefunden) {
    SCSysLog::Output("Satz in Datei 143 (AUFVERT) nicht vorhanden.", "PGM106-SUCHE", 0, 0);
    return 1;
  }
  suchsatz = w;
  Satzpuffer(kVertrag) = w;
  return 0;
}

long SCORDIMP::SucheLiefervertragZumKopf(const SCString& kopf, SCString& vertrag) {
  const long a = static_cast<long>(appl);
  BinaerSichtbar sichtbar(a);
  const bool kopf266 = DDFeldDefiniert(38, 266) == 1;
  if (!kopf266 && TrimBlanks(SuchePerSQLSchalter) == SCString("Y")) return 0;
  SCString kopfKennung = FieldTextIfDefined(kopf, 38, 266);
  SCString vertragKennung = FieldTextIfDefined(vertrag, kVertrag, 990);
  SCString satznummer;
  if (!Leer(kopfKennung)) {
    if (!Leer(vertragKennung) && Hex(vertragKennung) == Hex(kopfKennung)) return 0;
    satznummer = IsnAbfrage(a, "SELECT ISN FROM AUFVERT with(nolock) WHERE SYSUUID = 0x" + Hex(kopfKennung));
  }
  if (satznummer.IsEmpty()) {
    const SCString kunde = FieldText(kopf, 38, 13), teil = FieldText(kopf, 38, 161), werk = FieldText(kopf, 38, 162),
                   ablade = FieldText(kopf, 38, 163);
    if (Unzulaessig(kunde) || Unzulaessig(teil) || Unzulaessig(werk) || Unzulaessig(ablade)) {
      SCSysLog::Output("Satz in Datei 143 (AUFVERT) nicht vorhanden.", "ORDIMP-SUCHE", 0, 0);
      return 1;
    }
    SCString anweisung = Feldanweisung(kunde, werk, ablade, teil);
    SCSysLog::Output(anweisung.c_str(), "ORDIMP-SUCHE", 0, 0);
    satznummer = IsnAbfrage(a, anweisung);
    if (satznummer.IsEmpty()) {
      SCSysLog::Output("ISN ist leer", "ORDIMP-ISNLEER", 0, 0);
      return 1;
    }
    SCSysLog::Output(satznummer.c_str(), "ORDIMP-ISNOK", 0, 0);
  }
  const long nummer = INTEGER(VAL(satznummer));
  SCString w = vertrag;
  if (nummer > 0 && DbsFilReadRecord(kVertrag, w, static_cast<ULONG>(nummer), a) == 0 &&
      DbsSelectISN(a, kVertrag, 0, 1, w, static_cast<ULONG>(nummer)) == 0) {
    vertrag = w;
    return 0;
  }
  SCSysLog::Output("Satz in Datei 143 (AUFVERT) nicht vorhanden.", "ORDIMP-SUCHE", 0, 0);
  return 1;
}
