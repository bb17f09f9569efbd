// The three e-mail addresses of a document header: 143 order confirmation,
// 144 shipping, 145 invoice. Each is filled from its configured source (the
// contact person, its recipient or the ordering customer), empty ones from
// the other sources unless VBEMAIL_IMMER; a configured expression may replace
// them; a changed contact or recipient offers its address (Q435019, Q435018).
#include "frame/fields.h"
#include "runlib/ini.h"
#include "runlib/sil.h"
#include "runlib/svc.h"
#include "slsdoc.h"

using namespace frame::fields;

namespace {
struct EmailFeld {
  long feld, kundenFeld, adressFeld;
};
constexpr EmailFeld kEmailFelder[] = {{143, 114, 115}, {144, 31, 32}, {145, 34, 35}};
}  // namespace

long SCSLSDOC::EmailQuelle(long feld) const {
  return feld == 143 ? VBEMAILAB : feld == 144 ? VBEMAILVERSAND : VBEMAILRECH;
}

SCString SCSLSDOC::EmailAnsprechpartner() {
  const long ap = rtype::ANSPRECHPARTNER;
  if (DDFeldDefiniert(KopfSatzart, 230) && !IsBlank(FieldTextIfDefined(KopfSatz, KopfSatzart, 229)) &&
      !IsBlank(FieldTextIfDefined(KopfSatz, KopfSatzart, 230)))
    return FieldTextIfDefined(Ansprechpartner2Satz, ap, 10);
  return FieldTextIfDefined(AnsprechpartnerSatz, ap, 10);
}

SCString SCSLSDOC::EmailEmpfaenger(long kundenFeld, long adressFeld) {
  const SCString* kunde = EmpfKundenPuffer(kundenFeld);
  const SCString* adresse = EmpfAdressPuffer(kundenFeld);
  if (AdressnummerLeer(adressFeld))
    return kunde ? FieldTextIfDefined(*kunde, rtype::KUNDE, 106) : SCString();
  return adresse ? FieldTextIfDefined(*adresse, rtype::ADRESSE, 24) : SCString();
}

bool SCSLSDOC::EmailOhneFrage() {
  SCString wert;
  IniQueryValue(KopfSatzart == rtype::ANGEBOTSKOPF ? "PGM105" : "SLSDOC", "OhneFrageEmailAP", wert);
  return wert == "Y";
}

void SCSLSDOC::EmailAdressenSetzen() {
  frame::LocalBlock blk;
  const long k = KopfSatzart;
  if (!DDFeldDefiniert(k, 145)) return;
  for (const auto& e : kEmailFelder) {
    auto nehmen = [&](const SCString& wert) {
      PutField(KopfSatz, k, e.feld, "");
      PutField(KopfSatz, k, e.feld, wert);
    };
    const long quelle = EmailQuelle(e.feld);
    if (quelle == 1) nehmen(EmailAnsprechpartner());
    else if (quelle == 2) nehmen(EmailEmpfaenger(e.kundenFeld, e.adressFeld));
    else nehmen(FieldTextIfDefined(KundenSatz, rtype::KUNDE, 106));
    if (VBEMAIL_IMMER) continue;
    if (IsBlank(FieldText(KopfSatz, k, e.feld))) nehmen(EmailAnsprechpartner());
    if (IsBlank(FieldText(KopfSatz, k, e.feld))) nehmen(EmailEmpfaenger(e.kundenFeld, e.adressFeld));
    if (IsBlank(FieldText(KopfSatz, k, e.feld))) nehmen(FieldTextIfDefined(KundenSatz, rtype::KUNDE, 106));
  }
}

void SCSLSDOC::EmailSpezAuswerten() {
  frame::LocalBlock blk;
  const long k = KopfSatzart;
  if (!DDFeldDefiniert(k, 145)) return;
  const std::pair<const char*, long> schluessel[] = {{"VbEmailABspez", 143}, {"VbEmailVersandSpez", 144}, {"VbEmailRechSpez", 145}};
  for (const auto& [name, feld] : schluessel) {
    SCString wert;
    if (IniQueryValue("SLSDOC", name, wert) != 0) continue;
    SilResolveString(wert, nullptr, static_cast<long>(appl), 1);
    PutField(KopfSatz, k, feld, "");
    PutField(KopfSatz, k, feld, MidPadded(wert, 1, DDl(k, feld)));
  }
}

void SCSLSDOC::EmailAnsprechpartnerFragen() {
  frame::LocalBlock blk;
  const long k = KopfSatzart, ap = rtype::ANSPRECHPARTNER;
  if (!DDFeldDefiniert(k, 145) || !FeldGesperrt) return;
  const bool fragen = !EmailOhneFrage();
  SCString adresse;
  if (DDFeldDefiniert(k, 230) && !IsBlank(FieldTextIfDefined(KopfSatz, k, 229)) && !IsBlank(FieldTextIfDefined(KopfSatz, k, 230))) {
    adresse = FieldTextIfDefined(Ansprechpartner2Satz, ap, 10);
  } else {
    if (IsBlank(FieldTextIfDefined(AnsprechpartnerSatz, ap, 4)) || IsBlank(FieldTextIfDefined(AnsprechpartnerSatz, ap, 10))) return;
    adresse = FieldTextIfDefined(AnsprechpartnerSatz, ap, 10);
  }
  adresse = TrimBlanksRight(adresse);
  long antwort = 0;  // 0 not asked yet
  for (const auto& e : kEmailFelder) {
    const SCString feld = FieldText(KopfSatz, k, e.feld);
    if (IsBlank(feld)) {
      PutField(KopfSatz, k, e.feld, adresse);
      continue;
    }
    if (EmailQuelle(e.feld) != 1 || TrimBlanksRight(feld) == adresse) continue;
    if (antwort == 0) {
      antwort = 1;
      if (fragen) antwort = SvcMsgBox(static_cast<long>(appl), "Q435019", adresse.c_str(), nullptr, nullptr, nullptr, nullptr, 4);
      DbStatus = antwort;
    }
    if (antwort != 1) break;
    PutField(KopfSatz, k, e.feld, "");
    PutField(KopfSatz, k, e.feld, adresse);
  }
}

void SCSLSDOC::EmailUebernahmeFragen() {
  frame::LocalBlock blk;
  const long k = KopfSatzart;
  if (!DDFeldDefiniert(k, 145) || !FeldGesperrt || EmpfKundenFeld == 36) return;
  const EmailFeld* ziel = nullptr;
  for (const auto& e : kEmailFelder)
    if (e.kundenFeld == EmpfKundenFeld) ziel = &e;
  if (ziel == nullptr || IsBlank(FieldTextIfDefined(KopfSatz, k, ziel->kundenFeld))) return;
  const SCString feld = FieldText(KopfSatz, k, ziel->feld);
  if (EmailQuelle(ziel->feld) != 2 && !IsBlank(feld)) return;
  SCString adresse = EmailEmpfaenger(ziel->kundenFeld, ziel->adressFeld);
  if (IsBlank(adresse)) return;
  if (!IsBlank(feld)) {
    adresse = TrimBlanksRight(adresse);
    if (TrimBlanksRight(feld) == adresse) return;
    long antwort = 1;
    if (!EmailOhneFrage())
      antwort = SvcMsgBox(static_cast<long>(appl), "Q435018", adresse.c_str(), nullptr, nullptr, nullptr, nullptr, 4);
    DbStatus = antwort;
    if (antwort != 1) return;
  }
  PutField(KopfSatz, k, ziel->feld, "");
  PutField(KopfSatz, k, ziel->feld, adresse);
}
