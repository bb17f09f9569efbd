// Order header building: a blank new order header with the defaults of a
// new document (InitAuftragskopf, command 220), the header fields a new
// order inherits from its customer (FuelleKopfAusKunde, command 219) and the
// three e-mail address fields of the header (EmailAdressenVorbelegen). None
// of them writes to the database: the description inserts the header.
#include "frame/fields.h"
#include "ordimp.h"
#include "runlib/ini.h"

using namespace frame::fields;
using namespace ordimp;

void SCORDIMP::FeldKopieren(SCString& ziel, long zielArt, long zielFeld, const SCString& quelle, long quellArt,
                            long quellFeld) {
  if (!HasField(zielArt, zielFeld) || !HasField(quellArt, quellFeld)) return;
  OverwriteFieldStartIfDefined(ziel, zielArt, zielFeld, FieldText(quelle, quellArt, quellFeld));
}

bool SCORDIMP::ZahlInFeld(SCString& satz, long satzart, long feld, double wert) {
  if (!HasField(satzart, feld)) return true;
  SCString text;
  const bool ok = Formatieren(wert, DDf(satzart, feld), text);
  if (ok) PutField(satz, satzart, feld, FitRight(text, DDl(satzart, feld)));
  return ok;
}

SCString SCORDIMP::Uhrzeit4() {
  const SCString t = TIME();
  return MidPadded(t, 1, 2) + MidPadded(t, 4, 2);
}

void SCORDIMP::InitAuftragskopf() {
  SCString& kopf = Satzpuffer(38);
  kopf = BlankRecord(38);
  PutFieldIfDefined(kopf, 38, 3, "1010");
  PutFieldIfDefined(kopf, 38, 5, "0000000000");
  PutFieldIfDefined(kopf, 38, 12, GV_datum.Get());
  PutFieldIfDefined(kopf, 38, 10, GV_termin.Get());
  PutFieldIfDefined(kopf, 38, 119, Uhrzeit4());
  PutFieldIfDefined(kopf, 38, 50, "0");
  PutFieldIfDefined(kopf, 38, 72, "0");
  for (long f : {23L, 26L, 28L}) PutFieldIfDefined(kopf, 38, f, "00000000");
  PutFieldIfDefined(kopf, 38, 59, "99999999");
  for (long f : {100L, 104L, 105L}) PutFieldIfDefined(kopf, 38, f, "0");
  PutFieldIfDefined(kopf, 38, 130, GV_termin.Get());
  if (HasField(38, 195)) {
    SCString t;
    Formatieren(100, DDf(38, 195), t);
    PutField(kopf, 38, 195, FitRight(t, DDl(38, 195)));
  }
}

void SCORDIMP::FuelleKopfAusKunde() {
  const long a = static_cast<long>(appl);
  SCString& kopf = Satzpuffer(38);
  const SCString& kunde = Satzpuffer(41);
  auto k = [&](long zf, long qf) { FeldKopieren(kopf, 38, zf, kunde, 41, qf); };
  const bool schalterA = HasField(41, 149);
  const bool schalterB = HasField(41, 167) && HasField(38, 169);
  auto sonderfelderLeeren = [&]() {
    if (schalterA) PutFieldIfDefined(kopf, 38, 150, " ");
    if (schalterB) PutField(kopf, 38, 169, SCString(static_cast<size_t>(DDl(41, 167)), ' '));
  };
  k(6, 27); k(13, 3); k(17, 10); k(30, 20); k(37, 39); k(85, 76); k(40, 31);
  k(101, 95); k(102, 96); k(103, 97); k(114, 104); k(115, 105);
  if (HasField(41, 145)) {
    k(42, 145); k(133, 141); k(134, 142); k(135, 143); k(136, 144);
    if (FieldChar1IfDefined(kopf, 38, 133) == 'P') PutFieldIfDefined(kopf, 38, 137, "1");
  }
  k(43, 84); k(44, 33); k(45, 111); k(46, 32); k(47, 72);
  for (long i = 0; i < 8; ++i) k(151 + i, 159 + i);
  k(48, 36); k(49, 37); k(52, 38); k(53, 50); k(61, 56);
  if (schalterA) k(150, 149);
  if (schalterB) k(169, 167);
  if (FieldChar1IfDefined(kunde, 41, 49) == '1') {
    PutFieldIfDefined(kopf, 38, 53, MidPadded(VkParameterText, 1, 25));
    PutFieldIfDefined(kopf, 38, 61, MidPadded(VkParameterText, 26, 4));
    sonderfelderLeeren();
  }
  k(62, 43); k(66, 41); k(67, 40); k(68, 42);
  k(71, 182);
  k(76, 59); k(77, 60); k(78, 65); k(82, 66); k(83, 67);
  if (HasField(41, 262) && HasField(38, 221)) { k(220, 261); k(221, 262); }
  if (HasField(41, 342) && HasField(38, 251)) { k(250, 341); k(251, 342); }
  k(88, 71);
  if (ZahAus101Erf && HasField(38, 88) && !IsBlank(FieldText(kopf, 38, 88))) {
    SCString z = BlankRecord(101);
    PutFieldIfDefined(z, 101, 1, FieldText(kopf, 38, 88));
    if (DbsSelect(a, 101, 0, 1, z) == 0) {
      auto z101 = [&](long zf, long qf) { FeldKopieren(kopf, 38, zf, z, 101, qf); };
      z101(53, 3); z101(54, 2); z101(55, 5); z101(56, 4); z101(57, 6); z101(58, 7); z101(61, 8);
      sonderfelderLeeren();
      if (HasField(101, 23) && HasField(38, 221)) { z101(220, 22); z101(221, 23); }
    }
  }
  k(86, 82); k(87, 83); k(93, 93); k(118, 112);
  if (HasField(41, 205) && HasField(38, 193)) { k(191, 203); k(192, 204); k(193, 205); }
  k(120, 113);
  if (CharAt(RestKopie, 55) == '2') k(124, 57);
  if (HasField(41, 183) && HasField(38, 176)) k(176, 183);
  k(183, 239);
  if (HasField(41, 190) && HasField(38, 190)) k(190, 190);
  EmailAdressenVorbelegen();
  if (HasField(41, 258) && HasField(38, 218))
    for (long i = 1; i <= 12; ++i) k(206 + i, 246 + i);
  if (HasField(41, 273) && HasField(38, 225)) { k(224, 272); k(225, 273); }
  if (HasField(41, 295) && HasField(38, 233)) k(233, 295);
  if (HasField(41, 304) && HasField(38, 235)) k(235, 304);
  if (HasField(41, 309) && HasField(38, 239)) {
    k(239, 309);
    if (!IsBlank(FieldText(kopf, 38, 239)) && HasField(100, 3)) {
      SCString sped = BlankRecord(100);
      PutField(sped, 100, 3, FieldText(kopf, 38, 239));
      if (DbsSelect(a, 100, 0, 1, sped) == 0) {
        SCString wert;
        const long n = IniQueryValue("SLSDOC", "VbKopfAusSped", wert) == 0 ? INTEGER(VAL(wert)) : 0;
        if (n > 0 && HasField(38, n) && HasField(100, 19)) {
          PutField(kopf, 38, n, "");
          FeldKopieren(kopf, 38, n, sped, 100, 19);
        }
      }
    }
  }
  if (HasField(41, 317) && HasField(38, 245))
    for (long i = 0; i < 6; ++i) k(240 + i, 312 + i);
  if (HasField(41, 337) && HasField(38, 249)) { k(248, 336); k(249, 337); }
  if (HasField(41, 343) && HasField(38, 253)) k(253, 343);
}

void SCORDIMP::EmailAdressenVorbelegen() {
  const long a = static_cast<long>(appl);
  if (!HasField(41, 145)) return;
  SCString& kopf = Satzpuffer(38);
  const SCString& kunde = Satzpuffer(41);
  auto lesen = [&](long satzart, SCString& satz) {
    LetzterStatus = static_cast<long>(DbsSelect(a, satzart, 0, 1, satz));
    if (LetzterStatus != 0) satz = BlankRecord(satzart);
  };
  SCString ansprech = BlankRecord(98);
  if (HasField(38, 120) && !IsBlank(FieldText(kopf, 38, 120))) {
    PutField(ansprech, 98, 3, FieldText(kunde, 41, 3));
    PutField(ansprech, 98, 4, FieldText(kopf, 38, 120));
    lesen(98, ansprech);
  }
  struct Quelle {
    long ziel, modus, kundeFeld, adressFeld;
    SCString kunde, adresse;
  } q[3] = {{143, VbEmailAb, 114, 115, BlankRecord(41), BlankRecord(42)},
            {144, VbEmailVersand, 31, 32, BlankRecord(41), BlankRecord(42)},
            {145, VbEmailRech, 34, 35, BlankRecord(41), BlankRecord(42)}};
  for (auto& e : q) {
    const SCString c = FieldTextIfDefined(kopf, 38, e.kundeFeld), n = FieldTextIfDefined(kopf, 38, e.adressFeld);
    if (!IsBlank(c)) {
      PutField(e.kunde, 41, 3, c);
      lesen(41, e.kunde);
    }
    if (!IsBlank(n)) {
      PutField(e.adresse, 42, 3, c);
      PutField(e.adresse, 42, 4, n);
      lesen(42, e.adresse);
    }
  }
  for (auto& e : q) {
    if (!HasField(38, e.ziel)) continue;
    const bool ohneAdresse = IsBlank(FieldTextIfDefined(kopf, 38, e.adressFeld));
    auto ausAdresse = [&]() {
      return ohneAdresse ? FieldTextIfDefined(e.kunde, 41, 106) : FieldTextIfDefined(e.adresse, 42, 24);
    };
    SCString wert;
    if (e.modus == 2) wert = ausAdresse();
    else if (e.modus == 3) wert = FieldTextIfDefined(kunde, 41, 106);
    else wert = FieldTextIfDefined(ansprech, 98, 10);
    if (!VbEmailImmer) {
      if (IsBlank(wert)) wert = FieldTextIfDefined(ansprech, 98, 10);
      if (IsBlank(wert)) wert = ausAdresse();
      if (IsBlank(wert)) wert = FieldTextIfDefined(kunde, 41, 106);
    }
    PutField(kopf, 38, e.ziel, wert);
  }
}
