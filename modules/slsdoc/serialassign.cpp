// The serial-number record (record type 124) of a line: check mode tests
// whether a typed serial number may be used for the line (bound to another
// customer or order, or unknown under handling kind 2); assign mode creates
// the record for the stored line with the customer, order, position and
// ship-to address.
#include "frame/fields.h"
#include "slsdoc.h"

using namespace frame::fields;

long SCSLSDOC::SeriennummernZuordnen(long modus, const SCString& nummer) {
  frame::LocalBlock blk;
  const long a = static_cast<long>(appl);
  const long s = rtype::SERIENNR, p = rtype::POSITION, t = rtype::TEILESTAMM, k = rtype::KUNDE, d = rtype::DISPOSATZ;
  if (SERIENNR < 1 || SERIENNR > 3) return 1;
  Seriennummer124Satz = BlankRecord(s);
  if (IsBlank(nummer)) return 1;
  if (MID(FieldTextIfDefined(TeilSatz, t, 93), 1, 1) != "1") return 1;
  const bool mit78 = DDFeldDefiniert(s, 78);
  auto melden = [&](const char* schluessel, const SCString& par1, const SCString& par2) {
    ParameterSetzen(Interaktion.sPar1, par1);
    ParameterSetzen(Interaktion.sPar2, par2);
    Interaktion.sMeldung = schluessel;
    MeldungZeigen();
    return 0L;
  };
  auto systemfehler = [&](ULONG st) {
    SysFehlerAnfrage.appl = a;
    SysFehlerAnfrage.lFehler = static_cast<long>(st);
    SvcSysError(SysFehlerAnfrage);
    return 0L;
  };
  // Copies the field of `quelle` into field `ziel` of the serial-number
  // record, as many characters as the target is wide.
  auto kopieren = [&](long ziel, const SCString& quelle, long rt, long feld) {
    if (!DDFeldDefiniert(s, ziel) || !DDFeldDefiniert(rt, feld)) return;
    OverwriteAt(Seriennummer124Satz, DDp(s, ziel), MidPadded(quelle, DDp(rt, feld), DDl(s, ziel)));
  };
  if (modus == 1) {
    PutFieldIfDefined(Seriennummer124Satz, s, 1, nummer);
    kopieren(70, PosSatz, p, 13);
    const SCString schluessel = Seriennummer124Satz;
    ULONG isn = 0;
    ULONG st = DbsSelect(a, s, 0, 1, Seriennummer124Satz, isn);
    if (st == dbs::kOk && (FieldTextIfDefined(Seriennummer124Satz, s, 1) != FieldTextIfDefined(schluessel, s, 1) ||
                           FieldTextIfDefined(Seriennummer124Satz, s, 70) != FieldTextIfDefined(schluessel, s, 70)))
      st = dbs::kNextDelivered;
    if (st == dbs::kOk) {
      const SCString kunde = FieldTextIfDefined(Seriennummer124Satz, s, 39);
      if (!IsBlank(kunde) && kunde != MidPadded(PosSatz, DDp(p, 14), DDl(s, 39)))
        return melden("F454009", TrimBlanksRight(FieldTextIfDefined(Seriennummer124Satz, s, 1)), kunde);
      const SCString auftrag = FieldTextIfDefined(Seriennummer124Satz, s, 43);
      const SCString format = UCASE(MID(DDf(s, 43), 1, 1));
      const bool frei = (format == "C" && IsBlank(auftrag)) || (format == "N" && VAL(auftrag) == 0) ||
                        MidPadded(Seriennummer124Satz, DDp(s, 43), DDl(s, 43)) == MidPadded(PosSatz, DDp(p, 10), DDl(s, 43));
      if (!frei) return melden("F454010", TrimBlanksRight(FieldTextIfDefined(Seriennummer124Satz, s, 1)), auftrag);
      return 1;
    }
    if (st == dbs::kNextDelivered || st == dbs::kNotFound || st == dbs::kEndOfIndex) {
      Seriennummer124Satz = schluessel;
      if (SERIENNR == 2) return melden("F574014", TrimBlanksRight(nummer), TrimBlanks(FieldTextIfDefined(PosSatz, p, 13)));
      return 1;
    }
    return systemfehler(st);
  }
  if (modus != 4) return 1;
  // Assign mode: the record of the stored line.
  PutFieldIfDefined(Seriennummer124Satz, s, 1, nummer);
  kopieren(70, PosSatz, p, 13);
  kopieren(2, TeilSatz, t, 4);
  kopieren(8, DispoSatz, d, 36);
  PutFieldIfDefined(Seriennummer124Satz, s, 9, " ");
  kopieren(39, PosSatz, p, 14);
  kopieren(40, KundenSatz, k, 4);
  kopieren(41, KundenSatz, k, 15);
  kopieren(42, KundenSatz, k, 16);
  kopieren(43, PosSatz, p, 10);
  kopieren(79, PosSatz, p, 11);
  kopieren(80, PosSatz, p, 12);
  // Ship-to address: the document's customer, the ship-to customer of
  // header field 31, or the delivery address 31/32. The fields go by
  // their meaning: name 1 to 3, street, postcode, town, country.
  const SCString versand = FieldTextIfDefined(KopfSatz, KopfSatzart, 31);
  const SCString adresse = FieldTextIfDefined(KopfSatz, KopfSatzart, 32);
  if (IsBlank(versand) || IsBlank(adresse)) {
    SCString kunde = KundenSatz;
    if (!IsBlank(versand)) {
      kunde = BlankRecord(k);
      PutFieldIfDefined(kunde, k, 3, versand);
      if (DbsSelect(a, k, 0, 1, kunde) != dbs::kOk || TrimBlanks(FieldTextIfDefined(kunde, k, 3)) != TrimBlanks(versand))
        kunde = BlankRecord(k);
    }
    PutFieldIfDefined(Seriennummer124Satz, s, 48, IsBlank(versand) ? FieldTextIfDefined(KundenSatz, k, 3) : versand);
    for (const auto& [ziel, feld] : {std::pair{50L, 4L}, {51L, 11L}, {52L, 13L}, {53L, 15L}, {54L, 16L}, {55L, 14L}})
      kopieren(ziel, kunde, k, feld);
    if (mit78) kopieren(78, kunde, k, 12);
  } else {
    const long r = rtype::ADRESSE;
    SCString anschrift = BlankRecord(r);
    PutFieldIfDefined(anschrift, r, 3, versand);
    PutFieldIfDefined(anschrift, r, 4, adresse);
    if (DbsSelect(a, r, 0, 1, anschrift) != dbs::kOk) anschrift = BlankRecord(r);
    PutFieldIfDefined(Seriennummer124Satz, s, 48, versand);
    for (const auto& [ziel, feld] : {std::pair{50L, 5L}, {51L, 6L}, {52L, 9L}, {53L, 10L}, {54L, 11L}, {55L, 12L}})
      kopieren(ziel, anschrift, r, feld);
    if (mit78) kopieren(78, anschrift, r, 7);
  }
  kopieren(71, DispoSatz, d, 18);
  PutFieldIfDefined(Seriennummer124Satz, s, 73, MID(GV_termin.Get(), 1, 8));
  PutFieldIfDefined(Seriennummer124Satz, s, 74, GV_sbkurz.Get());
  PutFieldIfDefined(Seriennummer124Satz, s, 75, MID(GV_termin.Get(), 1, 8));
  // AusKinS: characters of the position copied into the record; positions
  // and length must lie inside both records.
  const long von = AusKinS[0], nach = AusKinS[1], laenge = AusKinS[2];
  if (von > 0 && nach > 0 && laenge > 0) {
    if (von + laenge - 1 <= PosSatz.GetLength() && nach + laenge - 1 <= Seriennummer124Satz.GetLength())
      OverwriteAt(Seriennummer124Satz, nach, MID(PosSatz, von, laenge));
  }
  ULONG isn = 0;
  SCString satz = Seriennummer124Satz;
  const ULONG st = DbsInsert(a, s, satz, isn, 0);
  if (st == dbs::kOk || st == 42 || st == 44) return 1;
  return systemfehler(st);
}
