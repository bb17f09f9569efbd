// The delivery-contract search: keyed read or SQL plug-in, the fall-backs
// for plant and unloading point, and the contract type of a dialog letter.
#include "contract/contract.h"

#include <string>

#include "frame/fields.h"
#include "modutil/ini_value.h"
#include "modutil/modutil.h"
#include "runlib/dbs.h"
#include "runlib/dd.h"
#include "runlib/prot.h"
#include "runlib/sil.h"
#include "runlib/svc.h"

namespace contract {

namespace f = frame::fields;

namespace {

constexpr long kVertrag = 143;
constexpr long kKopf = 38;
constexpr long kPosition = 47;

void Spur(const SuchVariante& v, const char* teil, const SCString& text) {
  const std::string quelle = std::string(v.kennung) + "-" + teil;
  SCSysLog::Output(text.c_str(), quelle.c_str(), 0, 0);
}

// The record number the plug-in answers ("" none; a text that is no
// positive number counts as none).
unsigned long IsnAusAntwort(const SCString& antwort) {
  const SCString t = f::TrimWhitespace(antwort);
  if (t.IsEmpty()) return 0;
  for (char c : t.view())
    if (!f::IsDigit(c)) return 0;
  return static_cast<unsigned long>(f::WholeNumber(t));
}

// Reads the contract by record number and selects it by that number on
// index 1 (with the caller's lock flag); 0 when both succeed.
ULONG LeseNachIsn(long appl, SCString& vertrag, unsigned long isn, long sperre) {
  ULONG st = DbsFilReadRecord(appl, kVertrag, isn, vertrag);
  if (st != dbs::kOk) return st;
  return DbsSelectISN(appl, kVertrag, sperre, 1, vertrag, isn);
}

// Hiding of binary fields switched off for the duration of a search.
class BinaerSichtbar {
 public:
  explicit BinaerSichtbar(long appl) : client_(CDBClient::QueryObject(appl)) {
    if (client_) client_->SysHideBinaryFields(0);
  }
  ~BinaerSichtbar() {
    if (client_) client_->SysHideBinaryFields(1);
  }
  BinaerSichtbar(const BinaerSichtbar&) = delete;
  BinaerSichtbar& operator=(const BinaerSichtbar&) = delete;

 private:
  CDBClient* client_;
};

}  // namespace

VertragsSchluessel SchluesselAusKopf(const SCString& kopf, const SCString& teil) {
  return {f::FieldText(kopf, kKopf, 13), f::FieldText(kopf, kKopf, 162), f::FieldText(kopf, kKopf, 163), teil};
}

SCString KennungAlsHex(const SCString& kennung) {
  const std::string_view k = kennung.view().substr(0, 16);
  if (k.empty() || k.find_first_not_of('\0') == std::string_view::npos ||
      k.find_first_not_of(' ') == std::string_view::npos)
    return SCString();
  static const char* ziffern = "0123456789ABCDEF";
  std::string hex;
  for (unsigned char c : k) {
    hex += ziffern[c >> 4];
    hex += ziffern[c & 15];
  }
  return SCString(hex);
}

long vertragLesen(long appl, const SCString& kopf, const SCString& position, SCString& vertrag,
                  const VertragsSchluessel& schluessel, const SuchVariante& variante, unsigned long* isn) {
  if (isn) *isn = 0;
  BinaerSichtbar binaer(appl);
  const bool mitKennung = modutil::DDFeldDefiniert(kKopf, 266) == 1;
  SCString perSql = f::TrimBlanks(modutil::holeIniWert(appl, "EDI", "SuchePerSQL", "N"));
  if (!mitKennung) perSql = "N";

  vertrag = f::BlankRecord(kVertrag);
  f::PutField(vertrag, kVertrag, 1, schluessel.kunde);
  f::PutField(vertrag, kVertrag, 2, schluessel.werk);
  f::PutField(vertrag, kVertrag, 3, schluessel.abladestelle);
  f::PutField(vertrag, kVertrag, 4, schluessel.teil);

  bool gefunden = false;
  unsigned long gefundenIsn = 0;
  if (perSql == "N") {
    if (mitKennung && f::HasField(kVertrag, 990))
      f::PutField(vertrag, kVertrag, 990, SCString(std::string(static_cast<size_t>(DDl(kVertrag, 990, 1)), '\0')));
    ULONG st = DbsSelect(appl, kVertrag, variante.sperre, 1, vertrag, gefundenIsn);
    if (st == dbs::kOk) {
      gefunden = true;
    } else if (st == dbs::kNextDelivered) {
      // the read stopped behind the key: only the same four values count
      gefunden = f::FieldText(vertrag, kVertrag, 1) == f::FitLeft(schluessel.kunde, DDl(kVertrag, 1, 1)) &&
                 f::FieldText(vertrag, kVertrag, 2) == f::FitLeft(schluessel.werk, DDl(kVertrag, 2, 1)) &&
                 f::FieldText(vertrag, kVertrag, 3) == f::FitLeft(schluessel.abladestelle, DDl(kVertrag, 3, 1)) &&
                 f::FieldText(vertrag, kVertrag, 4) == f::FitLeft(schluessel.teil, DDl(kVertrag, 4, 1));
      if (!gefunden && variante.sperre != 0 && gefundenIsn != 0) DbsUnlock(appl, kVertrag, 1, gefundenIsn);
    }
  } else {
    const SCString kennung = variante.kennungAusPosition ? f::FieldTextIfDefined(position, kPosition, 269)
                                                         : f::FieldText(kopf, kKopf, 266);
    const SCString hex = KennungAlsHex(kennung);
    unsigned long sqlIsn = 0;
    if (!hex.IsEmpty()) {
      // the identifier is made of hexadecimal digits only: safe as a literal
      const SCString befehl = SCString("SQLSelect(EDI,\"SELECT ISN FROM AUFVERT with(nolock) WHERE SYSUUID = 0x") +
                              hex + "\",/CMD)";
      sqlIsn = IsnAusAntwort(SilDo(befehl, appl));
    }
    if (sqlIsn == 0) {
      const SCString anweisung(
          "SELECT ISN FROM AUFVERT with(nolock) WHERE Knd = ? AND EDIWerk = ? AND EDIAbladestelle = ? "
          "AND Teil = ?");
      Spur(variante, "SUCHE", anweisung);
      const std::string befehl =
          "SQLSelect(EDI," + rt::SilQuote(anweisung.str()) + ",/CMD," +
          rt::SilQuote(f::TrimBlanksRight(schluessel.kunde).str()) + "," +
          rt::SilQuote(f::TrimBlanksRight(schluessel.werk).str()) + "," +
          rt::SilQuote(f::TrimBlanksRight(schluessel.abladestelle).str()) + "," +
          rt::SilQuote(f::TrimBlanksRight(schluessel.teil).str()) + ")";
      const SCString antwort = SilDo(SCString(befehl), appl);
      sqlIsn = IsnAusAntwort(antwort);
      if (sqlIsn == 0) {
        Spur(variante, "ISNLEER", "ISN ist leer");
      } else {
        Spur(variante, "ISNOK", f::TrimWhitespace(antwort));
      }
    }
    if (sqlIsn != 0 && LeseNachIsn(appl, vertrag, sqlIsn, variante.sperre) == dbs::kOk) {
      gefunden = true;
      gefundenIsn = sqlIsn;
    }
  }

  if (!gefunden) {
    Spur(variante, "SUCHE", "Satz in Datei 143 (AUFVERT) nicht vorhanden.");
    return 1;
  }
  if (isn) *isn = gefundenIsn;
  return 0;
}

long vertragsTypAusKennzeichen(const SCString& buchstabe, const SCString& text, long gruppierungAus, long aktuell) {
  const char b = f::CharAt(buchstabe, 1);
  switch (b) {
    case 'A': return 1;
    case 'P': return 2;
    case 'T': return 3;
    case 'M': return 4;
    default: break;
  }
  if (b == ' ' && f::TrimBlanks(text) == "ohneVertrag" && gruppierungAus == 0) return 9;
  return aktuell;
}

long Vertragssuche::sucheVertrag(const SCString& kopf, const SCString& position) {
  const SCString teil =
      vertragsTyp == 3 ? f::FieldText(position, kPosition, 13) : f::FieldText(kopf, kKopf, 161);
  VertragsSchluessel s = SchluesselAusKopf(kopf, teil);
  vertragGefunden = 0;
  SuchVariante v = variante;
  v.kennungAusPosition = vertragsTyp == 3;
  if (vertragLesen(appl, kopf, position, vertrag, s, v) == 0) {
    vertragsPackTeil = f::FieldText(vertrag, kVertrag, 24);
    vertragGefunden = 1;
    return 1;
  }
  vertrag = f::BlankRecord(kVertrag);
  vertragsPackTeil = SCString();
  EAInteraction ia;
  ia.appl = appl;
  ia.sMeldung = "F488003";
  ia.sPar1 = f::TrimBlanks(s.kunde) + "@";
  ia.sPar2 = f::TrimBlanks(s.werk) + "@";
  ia.sPar3 = f::TrimBlanks(s.abladestelle) + "@";
  ia.sPar4 = f::TrimBlanks(s.teil) + "@";
  SvcMessageBox(ia, 0);
  return 0;
}

SCString Vertragssuche::abladestelleErmitteln(const SCString& kopf) const {
  if (mitVertrag) return f::FieldText(vertrag, kVertrag, 3);
  const SCString stelle = f::FieldText(kopf, kKopf, 163);
  return f::IsBlank(stelle) ? f::FieldText(kopf, kKopf, 81) : stelle;
}

SCString Vertragssuche::ediWerk(const SCString& kopf, const SCString& kunde) const {
  if (mitVertrag) return f::FieldText(vertrag, kVertrag, 2);
  const SCString werk = f::FieldText(kopf, kKopf, 162);
  return f::IsBlank(werk) ? f::FieldTextIfDefined(kunde, 41, 90) : werk;
}

}  // namespace contract
