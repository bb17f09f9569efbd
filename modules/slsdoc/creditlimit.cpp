// Credit-limit check of a customer's open orders: the customer's credit
// limit against the open values of its orders (each from the order
// reconciliation, credit notes counted negative, completed positions of
// scanned orders deducted) and the amount of the KREDOPMAKRO macro. Display
// mode fills the credit display (buffer 260); check mode asks Q435025 when
// the limit is exceeded.
#include <string>

#include "frame/fields.h"
#include "hookfn/reconciliation.h"
#include "runlib/ini.h"
#include "runlib/sil.h"
#include "slsdoc.h"

using namespace frame::fields;

SCString SCSLSDOC::DezimalpunktAnpassen(const SCString& text) {
  const char trenner = SCCfg::DecPoint();
  if (trenner == '.') return text;
  std::string s = text.c_str();
  const std::size_t p = s.find('.');
  if (p != std::string::npos && p > 0) s[p] = trenner;
  return SCString(s.c_str());
}

long SCSLSDOC::KreditlimitPruefen(long art) {
  frame::LocalBlock blk;
  const long a = static_cast<long>(appl);
  const long kd = rtype::KUNDE, k = rtype::AUFTRAGSKOPF, p = rtype::POSITION;
  Arbeit260 = SPACE(400);
  if (art == 1 && KREDANZ == 0) return 1;
  if (art == 2 && KREDPRUEF < 1) return 1;
  if (KopfSatzart == rtype::ANGEBOTSKOPF) return 1;
  if (MID(FieldTextIfDefined(KundenSatz, kd, 10), 1, 1) == "1") return 1;
  const double limit = Number(FieldTextIfDefined(KundenSatz, kd, 102));
  if (art == 2 && KREDPRUEF == 2 && limit <= 0) return 1;
  OverwriteAt(Arbeit260, 1, FieldTextIfDefined(KundenSatz, kd, 102));
  const long l = DDl(rtype::TEILESTAMM, 27);
  auto formatiert = [&](double wert) {
    FormatAnfrage.appl = a;
    FormatAnfrage.lModus = 1;
    FormatAnfrage.dWert = wert;
    FormatAnfrage.sFormat = DDf(rtype::TEILESTAMM, 27);
    SvcFormatValue(FormatAnfrage);
    return RIGHT(FitRight(FormatAnfrage.sErgebnis, l), l);
  };
  auto fehler = [&](long st) {
    SysFehlerAnfrage.appl = a;
    SysFehlerAnfrage.lFehler = st;
    SvcSysError(SysFehlerAnfrage);
    return 1L;
  };
  const SCString kunde = FieldTextIfDefined(KundenSatz, kd, 3);
  const SCString gutschrift = MID(RestKennungen, 23, 1), scan = MID(RestKennungen, 29, 1),
                 zeilenArt = MID(RestKennungen, 6, 1);
  double summe = 0, abzug = 0;
  SCString kopf = BlankRecord(k);
  PutFieldIfDefined(kopf, k, 13, kunde);
  ULONG isn = 0;
  long st = static_cast<long>(DbsSelect(a, k, 0, 5, kopf, isn));
  if (st != dbs::kNotFound) {
    if (st != dbs::kOk && st != dbs::kNextDelivered) return fehler(st);
    bool weiter = true;
    while (weiter && MID(FieldTextIfDefined(kopf, k, 2), 1, 1) == " " && FieldTextIfDefined(kopf, k, 13) == kunde) {
      double faktor = FieldNumberIfDefined(kopf, k, 74);
      if (faktor == 0) faktor = 1;
      SCString kopie = kopf, wert, liste;
      long fehlerZahl = 0;
      KA_AB_Abgleich(appl, HookInstanz, HookDaten, kopie, static_cast<long>(isn), k, 5, 0, wert, fehlerZahl, liste);
      GV_ZuFaktAuftrag = wert;
      double v = Number(TrimBlanks(wert));
      if (MID(FieldTextIfDefined(kopf, k, 7), 1, 1) == gutschrift) v = -v;
      if (faktor != 1) v *= faktor;
      summe += v;
      if (MID(FieldTextIfDefined(kopf, k, 8), 1, 1) == scan) {
        SCString pos = BlankRecord(p);
        PutFieldIfDefined(pos, p, 1, zeilenArt);
        PutFieldIfDefined(pos, p, 9, Belegbuchstabe);
        PutFieldIfDefined(pos, p, 10, FieldTextIfDefined(kopf, k, 1));
        const SCString schluessel = pos;
        ULONG pisn = 0;
        long ps = static_cast<long>(DbsSelect(a, p, 0, 3, pos, pisn));
        if (ps == dbs::kNotFound) break;  // ends the whole order scan
        if (ps != dbs::kOk && ps != dbs::kNextDelivered) return fehler(ps);
        while (FieldTextIfDefined(pos, p, 1) == FieldTextIfDefined(schluessel, p, 1) &&
               FieldTextIfDefined(pos, p, 9) == FieldTextIfDefined(schluessel, p, 9) &&
               FieldTextIfDefined(pos, p, 10) == FieldTextIfDefined(schluessel, p, 10)) {
          if (FieldTextIfDefined(pos, p, 2) == "E" && MID(FieldTextIfDefined(pos, p, 3), 1, 2) >= SCString("60"))
            abzug += FieldNumberIfDefined(pos, p, 25) * (faktor != 1 ? faktor : 1);
          ps = static_cast<long>(DbsFetchNext(a, p, 0, 3, pos, pisn));
          if (ps == dbs::kEndOfIndex) break;
          if (ps != dbs::kOk && ps != dbs::kOutsideRange) return fehler(ps);
        }
      }
      st = static_cast<long>(DbsFetchNext(a, k, 0, 5, kopf, isn));
      if (st == dbs::kEndOfIndex) weiter = false;
      else if (st != dbs::kOk && st != dbs::kOutsideRange) return fehler(st);
    }
  }
  OverwriteAt(Arbeit260, 16, formatiert(summe - abzug));
  SCString makro;
  double makroBetrag = 0;
  if (IniQueryValue("SLSDOC", "KREDOPMAKRO", makro) == 0 && !TrimBlanks(makro).IsEmpty())
    makroBetrag = Number(TrimBlanks(SilDo(makro, a)));
  OverwriteAt(Arbeit260, 31, formatiert(makroBetrag));
  OverwriteAt(Arbeit260, 46, formatiert(limit - summe - makroBetrag));
  if (art == 1) return 1;
  if (Number(MID(Arbeit260, 46, l)) >= 0) return 1;
  Interaktion.appl = a;
  Interaktion.sPar1 = DezimalpunktAnpassen(TrimBlanks(MidPadded(Arbeit260, 1, DDl(kd, 102))) + "@");
  Interaktion.sPar2 = DezimalpunktAnpassen(TrimBlanks(MID(Arbeit260, 47, l - 1)) + "@");
  Interaktion.sMeldung = "Q435025";
  Interaktion.Modus(0) = 2;
  Interaktion.Modus(1) = 1;
  Interaktion.Modus(2) = 0;
  SvcMessageBox(Interaktion, 0, nullptr);
  Antwort = Interaktion.lAntwort;
  return Antwort == 1 ? 1 : 0;
}
