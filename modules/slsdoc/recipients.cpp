// The further recipients of a document header: the shipping recipient
// (header fields 31/32), the invoice recipient (34/35), the customer of field
// 36 and the order-confirmation recipient (114/115). AdresseInKopf loads one
// recipient into its own customer and address buffers and shows it in the
// header mask string; the ordering customer's record is never touched. The
// invoice-recipient takeover (KopfAusKunde34) and the delivery-data check
// (LieferdatenPruefen) let header fields follow a recipient; on a stored
// document a changed tax code is reported or passed on to the positions
// (mode 7 of LieferterminAendern). The field handlers of the address groups
// read a changed recipient and check its address.
#include "frame/fields.h"
#include "runlib/dbs.h"
#include "slsdoc.h"

using namespace frame::fields;

namespace {
long L(unsigned long status) { return static_cast<long>(status); }
}  // namespace

void SCSLSDOC::AdresseAusKunde(const SCString& kunde, SCString& adresse) {
  // The customer's own address by meaning (names, street, postcode, town,
  // country, e-mail) in the address layout of record 42.
  const long a = rtype::ADRESSE, k = rtype::KUNDE;
  adresse = BlankRecord(a);
  static constexpr long felder[][2] = {{3, 3},   {5, 4},   {6, 11},  {7, 12},  {9, 13},
                                       {10, 15}, {11, 16}, {12, 14}, {15, 70}, {24, 106}};
  for (const auto& f : felder) PutFieldIfDefined(adresse, a, f[0], FieldTextIfDefined(kunde, k, f[1]));
}

SCString* SCSLSDOC::EmpfKundenPuffer(long feld) {
  switch (feld) {
    case 31: return &VersandKundeSatz;
    case 34: return &RechnungKundeSatz;
    case 36: return &Kunde36Satz;
    case 114: return &ABKundeSatz;
    default: return nullptr;
  }
}

SCString* SCSLSDOC::EmpfAdressPuffer(long feld) {
  switch (feld) {
    case 31: return &VersandAdresseSatz;
    case 34: return &RechnungAdresseSatz;
    case 114: return &ABAdresseSatz;
    default: return nullptr;
  }
}

void SCSLSDOC::AdresseInKopf() {
  frame::LocalBlock blk;
  const long k = KopfSatzart, R = EmpfKundenFeld, A = EmpfAdressFeld, C = EmpfAnzeigeSpalte;
  const long ad = rtype::ADRESSE, ku = rtype::KUNDE;
  EmpfMerkmal = 0;
  EmpfKennzGesetzt = 0;
  SCString* kundenPuffer = EmpfKundenPuffer(R);
  SCString* adressPuffer = EmpfAdressPuffer(R);
  if (kundenPuffer == nullptr) return;
  auto h = [&](long f) { return FieldTextIfDefined(KopfSatz, k, f); };
  const SCString kunde = FitLeft(h(R), DDl(k, 13));
  bool kundeFehlt = IsBlank(kunde), adresseFehlt = false;
  if (!kundeFehlt) {
    if (A != 0) {
      AdresseSatz = BlankRecord(ad);
      PutField(AdresseSatz, ad, 3, h(R));
      PutField(AdresseSatz, ad, 4, h(A));
      OpAdresse = 1;
      AdresseIO();
      if (Antwort < 0) return;
      adresseFehlt = DbStatus != dbs::kOk;
    }
    if (A == 0 || R != 114) {
      // The recipient goes into its own buffer: the ordering customer's
      // record stays as it is.
      SCString satz = BlankRecord(ku);
      PutField(satz, ku, 3, h(R));
      DbStatus = L(DbsSelect(static_cast<long>(appl), ku, 0, 1, satz, LetzteIsn));
      if (DbStatus != dbs::kOk && DbStatus != dbs::kNextDelivered && DbStatus != dbs::kNotFound) {
        DbFehlerBehandeln();
        if (Antwort < 0) return;
      }
      kundeFehlt = DbStatus != dbs::kOk;
      *kundenPuffer = satz;
    }
  }
  if (kundeFehlt || adresseFehlt) {
    DbStatus = dbs::kNextDelivered;
    OverwriteAtGrowing(Maskenpuffer, C, SPACE(70));
    if (R == 36 || kundeFehlt) *kundenPuffer = BlankRecord(ku);
    if (adressPuffer) *adressPuffer = BlankRecord(ad);
    return;
  }
  const SCString& empf = *kundenPuffer;
  if (A != 0) {
    if (R == 34 && DDFeldDefiniert(ad, 43) && DDFeldDefiniert(k, 253) && (!BelegVorhanden || GV_mostpp.Get() != 1) &&
        !IsBlank(FieldTextIfDefined(AdresseSatz, ad, 43)))
      PutField(KopfSatz, k, 253, FieldTextIfDefined(AdresseSatz, ad, 43));
    if (C == 90 && VRSLISTE && !IsBlank(FieldTextIfDefined(AdresseSatz, ad, 10))) {
      PutFieldIfDefined(KopfSatz, k, 81, FieldTextIfDefined(AdresseSatz, ad, 9));
      PutFieldIfDefined(KopfSatz, k, 112, FieldTextIfDefined(AdresseSatz, ad, 10));
    }
    OverwriteAtGrowing(Maskenpuffer, C, MidPadded(AdresseSatz, DDp(ad, 5), 30));
    OverwriteAtGrowing(Maskenpuffer, C + 30, MidPadded(AdresseSatz, DDp(ad, 10), 40));
    if (C == 90 && VERSAND == "Y") PutFieldIfDefined(KopfSatz, k, 111, FieldTextIfDefined(AdresseSatz, ad, 11));
    EmpfMerkmal = MidPadded(FieldTextIfDefined(AdresseSatz, ad, 14), 1, 1) == "1" ? 1 : 0;
    const SCString kennz = MidPadded(FieldTextIfDefined(AdresseSatz, ad, 1), 1, 1);
    if (kennz != " ") {
      EmpfKennzGesetzt = 1;
      EmpfKennzeichen = kennz;
    }
    if (LiefAdrPrio) {
      const long paare[][2] = {{79, 19}, {80, 20}, {109, 21}};
      for (const auto& p : paare)
        if (!IsBlank(FieldTextIfDefined(AdresseSatz, ad, p[1]))) PutFieldIfDefined(KopfSatz, k, p[0], FieldTextIfDefined(AdresseSatz, ad, p[1]));
    }
  } else {
    if (VRSLISTE && C == 90 && !IsBlank(FieldTextIfDefined(empf, ku, 15))) {
      PutFieldIfDefined(KopfSatz, k, 81, FieldTextIfDefined(empf, ku, 14));
      PutFieldIfDefined(KopfSatz, k, 112, FieldTextIfDefined(empf, ku, 15));
    }
    OverwriteAtGrowing(Maskenpuffer, C, MidPadded(empf, DDp(ku, 4), 30));
    OverwriteAtGrowing(Maskenpuffer, C + 30, MidPadded(empf, DDp(ku, 15), 40));
    if (C == 90 && VERSAND == "Y") PutFieldIfDefined(KopfSatz, k, 111, FieldTextIfDefined(empf, ku, 16));
    EmpfMerkmal = MidPadded(FieldTextIfDefined(empf, ku, 10), 1, 1) == "1" ? 1 : 0;
    const SCString kennz = MidPadded(FieldTextIfDefined(empf, ku, 1), 1, 1);
    if (kennz != " ") {
      EmpfKennzGesetzt = 1;
      EmpfKennzeichen = kennz;
    }
  }
  if (adressPuffer) {
    if (A != 0) {
      *adressPuffer = AdresseSatz;
    } else {
      AdresseAusKunde(empf, *adressPuffer);
    }
  }
  DbStatus = dbs::kOk;
}

bool SCSLSDOC::AdressnummerLeer(long feld) {
  // Address numbers are numeric: blank and zero both mean none.
  const SCString nummer = FieldTextIfDefined(KopfSatz, KopfSatzart, feld);
  return IsBlank(nummer) || Number(nummer) == 0;
}

void SCSLSDOC::AdresseLaden(long kundenFeld, long adressFeld, long spalte) {
  EmpfKundenFeld = kundenFeld;
  EmpfAdressFeld = adressFeld > 0 && !AdressnummerLeer(adressFeld) ? adressFeld : 0;
  EmpfAnzeigeSpalte = spalte;
  AdresseInKopf();
}

// ---- Header fields that follow the invoice recipient ----

void SCSLSDOC::KopfAusKunde34(long art) {
  frame::LocalBlock blk;
  const long k = KopfSatzart, ku = rtype::KUNDE;
  auto h = [&](long f) { return FieldTextIfDefined(KopfSatz, k, f); };
  auto setzen = [&](long kf, const SCString& wert) { PutFieldIfDefined(KopfSatz, k, kf, wert); };
  const bool leer = IsBlank(h(34));
  if (art == 1 && (leer || FitLeft(h(34), DDl(ku, 3)) == FieldTextIfDefined(KundenSatz, ku, 3))) return;
  const bool ersatz = art == 2 && leer;
  if (ersatz) RechnungKundeSatz = KundenSatz;
  const SCString& r = RechnungKundeSatz;
  auto rk = [&](long f) { return FieldTextIfDefined(r, ku, f); };
  setzen(78, rk(65));
  setzen(82, rk(66));
  setzen(83, rk(67));
  if (DDFeldDefiniert(ku, 343) && DDFeldDefiniert(k, 253) && !IsBlank(rk(343)) &&
      ((art == 1 && !BelegVorhanden) || art == 2))
    setzen(253, rk(343));
  if (AUSRECHNRMW) {
    const long paare[][2] = {{52, 38}, {76, 59}, {77, 60}};
    bool anders = false;
    for (const auto& p : paare)
      if (FitLeft(h(p[0]), DDl(k, p[0])) != FitLeft(rk(p[1]), DDl(k, p[0]))) anders = true;
    if (anders) {
      if (BelegVorhanden) {
        ParameterSetzen(Interaktion.sPar1, TrimBlanks(h(52)) + "/" + TrimBlanks(h(76)) + "/" + TrimBlanks(h(77)));
        ParameterSetzen(Interaktion.sPar2, TrimBlanks(rk(38)) + "/" + TrimBlanks(rk(59)) + "/" + TrimBlanks(rk(60)));
        Interaktion.sMeldung = "M435030";
        MeldungZeigen();
      } else {
        for (const auto& p : paare) setzen(p[0], rk(p[1]));
      }
    }
  }
  if (AUSRECHNR) {
    setzen(40, rk(31));
    for (long i = 0; i < 3; ++i) setzen(101 + i, rk(95 + i));
    if (DDFeldDefiniert(ku, 317) && DDFeldDefiniert(k, 245))
      for (long i = 0; i < 6; ++i) setzen(240 + i, rk(312 + i));
    if (DDFeldDefiniert(ku, 342) && DDFeldDefiniert(k, 251)) {
      setzen(250, FieldTextIfDefined(KundenSatz, ku, 341));
      setzen(251, FieldTextIfDefined(KundenSatz, ku, 342));
    }
    const bool s150 = DDFeldDefiniert(ku, 149), s169 = DDFeldDefiniert(ku, 167) && DDFeldDefiniert(k, 169);
    // The payment-terms block (cash discount, days, payment kind) from 53.
    const long block[] = {53, 54, 55, 56, 57, 58};
    if (DDFeldDefiniert(ku, 50))
      for (long i = 0; i < 6; ++i) setzen(block[i], rk(50 + i));
    setzen(61, rk(56));
    if (s150) setzen(150, rk(149));
    if (s169) setzen(169, rk(167));
    if (MidPadded(rk(49), 1, 1) == "1") {
      // The payment-terms default of "P435 ALL", field by field.
      long pos = 1;
      for (long f : block) {
        if (!DDFeldDefiniert(k, f)) continue;
        setzen(f, MidPadded(KundenVorgabe, pos, DDl(k, f)));
        pos += DDl(k, f);
      }
      setzen(61, MidPadded(KundenVorgabe, 26, 4));
      if (s150) setzen(150, " ");
      if (s169) setzen(169, SPACE(DDl(ku, 167)));
    }
    if (DDFeldDefiniert(ku, 262) && DDFeldDefiniert(k, 221)) {
      setzen(220, rk(261));
      setzen(221, rk(262));
    }
    setzen(88, rk(71));
    if (ZAHAUS101ERF && !IsBlank(h(88))) {
      Satz101Lesen();
      if (DbStatus == dbs::kOk) {
        const long paare[][2] = {{53, 3}, {54, 2}, {55, 5}, {56, 4}, {57, 6}, {58, 7}, {61, 8}};
        for (const auto& p : paare) setzen(p[0], FieldTextIfDefined(Satz101, rtype::ZAHLBED, p[1]));
        if (s150) setzen(150, " ");
        if (s169) setzen(169, SPACE(DDl(ku, 167)));
        if (DDFeldDefiniert(rtype::ZAHLBED, 23) && DDFeldDefiniert(k, 221)) {
          setzen(220, FieldTextIfDefined(Satz101, rtype::ZAHLBED, 22));
          setzen(221, FieldTextIfDefined(Satz101, rtype::ZAHLBED, 23));
        }
      }
    }
    setzen(37, rk(39));
    setzen(85, rk(76));
    if (DDFeldDefiniert(ku, 258) && DDFeldDefiniert(k, 218))
      for (long i = 1; i <= 12; ++i) setzen(206 + i, rk(246 + i));
  }
  if (ersatz) RechnungKundeSatz = BlankRecord(ku);
}

// ---- Delivery data from the shipping recipient ----

void SCSLSDOC::LieferdatenPruefen(long art) {
  frame::LocalBlock blk;
  const long k = KopfSatzart, ku = rtype::KUNDE, ad = rtype::ADRESSE;
  auto h = [&](long f) { return FieldTextIfDefined(KopfSatz, k, f); };
  auto setzen = [&](long kf, const SCString& wert) { PutFieldIfDefined(KopfSatz, k, kf, wert); };
  // The source of the mode: the shipping recipient's address or customer
  // record, or the ordering customer.
  bool ausAdresse = art == 4 || art == 6 || (art == 1 && !AdressnummerLeer(32));
  const SCString& quelle = ausAdresse ? VersandAdresseSatz : art == 2 ? KundenSatz : VersandKundeSatz;
  if (art == 1 && IsBlank(h(31))) return;
  if (DDFeldDefiniert(ku, 273) && DDFeldDefiniert(k, 225) && DDFeldDefiniert(ad, 40)) {
    setzen(224, ausAdresse ? FieldTextIfDefined(quelle, ad, 39) : FieldTextIfDefined(quelle, ku, 272));
    setzen(225, ausAdresse ? FieldTextIfDefined(quelle, ad, 40) : FieldTextIfDefined(quelle, ku, 273));
  }
  if (!AUSVERSANDMW) return;
  const SCString steuer = ausAdresse ? FieldTextIfDefined(quelle, ad, 27) : FieldTextIfDefined(quelle, ku, 38);
  auto uebernehmen = [&]() {
    if (ausAdresse) {
      setzen(52, FieldTextIfDefined(quelle, ad, 27));
      setzen(76, FieldTextIfDefined(quelle, ad, 28));
      setzen(77, FieldTextIfDefined(quelle, ad, 26));
    } else {
      setzen(52, FieldTextIfDefined(quelle, ku, 38));
      setzen(76, FieldTextIfDefined(quelle, ku, 59));
      setzen(77, FieldTextIfDefined(quelle, ku, 60));
    }
  };
  auto ohneKennzeichen = [&]() {
    Interaktion.sMeldung = "M435032";
    Interaktion.appl = static_cast<long>(appl);
    SvcConfirmBox(Interaktion);
  };
  if (art == 1) {
    if (MidPadded(steuer, 1, 1) == " ") return ohneKennzeichen();
    uebernehmen();
    return;
  }
  const SCString alt = h(52);
  ParameterSetzen(Interaktion.sPar1, alt);
  Interaktion.sMeldung = "M435033";
  if (BelegVorhanden && !AUSVERSANDMWAEND) {
    if (MidPadded(steuer, 1, 1) == MidPadded(alt, 1, 1)) return;
    ParameterSetzen(Interaktion.sPar2, MidPadded(steuer, 1, 1));
    MeldungZeigen();
    return;
  }
  if (MidPadded(steuer, 1, 1) == " ") return ohneKennzeichen();
  uebernehmen();
  if (!BelegVorhanden || h(52) == alt) return;
  ParameterSetzen(Interaktion.sPar1, alt);
  ParameterSetzen(Interaktion.sPar2, steuer);
  Interaktion.sMeldung = "Q435021";
  FrageZeigen();
  // Only yes passes the tax code on; a cancelled question counts as no.
  if (Antwort != 1) {
    if (Antwort > 0) Antwort = 0;
    return;
  }
  Antwort = 0;
  LieferterminAendern(7);
}

// ---- Field handlers of the address groups ----

long SCSLSDOC::EmpfaengerKundeFeld(long feld, long spalte) {
  frame::LocalBlock blk;
  const long k = KopfSatzart;
  auto flag = [&](long f, long wert) {
    FfDialog = 2;
    FfWert = wert;
    FfFeld = f;
    FfModus = 2;
    FeldFlagSetzen();
  };
  const bool geaendert34 = feld == 34 && FieldTextIfDefined(RechnungKundeSatz, rtype::KUNDE, 3) != FitLeft(FieldTextIfDefined(KopfSatz, k, 34), DDl(rtype::KUNDE, 3));
  EmpfKundenFeld = feld;
  EmpfAdressFeld = 0;
  EmpfAnzeigeSpalte = spalte;
  AdresseInKopf();
  if (Antwort < 0) return sEnde;
  const long adressFeld = feld == 36 ? 0 : feld + 1;
  if (IsBlank(MidPadded(FieldTextIfDefined(KopfSatz, k, feld), 1, 8))) {
    if (spalte == 90 && VRSLISTE) {
      PutFieldIfDefined(KopfSatz, k, 81, FieldTextIfDefined(KundenSatz, rtype::KUNDE, 14));
      PutFieldIfDefined(KopfSatz, k, 112, FieldTextIfDefined(KundenSatz, rtype::KUNDE, 15));
    }
    if (spalte == 90 && VERSAND == "Y") PutFieldIfDefined(KopfSatz, k, 111, FieldTextIfDefined(KundenSatz, rtype::KUNDE, 16));
    if (adressFeld > 0) {
      PutFieldIfDefined(KopfSatz, k, adressFeld, SPACE(DDl(k, 32)));
      flag(adressFeld, 2);
    }
    if (geaendert34) KopfAusKunde34(2);
    if (FeldGesperrt && feld == 31) LieferdatenPruefen(2);
    return AusgangMit(5, 2, 1000);
  }
  if (DbStatus != dbs::kOk) {
    Interaktion.sMeldung = "F000152";
    Interaktion.appl = static_cast<long>(appl);
    SvcConfirmBox(Interaktion);
    flag(feld, 1);
    return AusgangNeueingabe();
  }
  if (geaendert34) KopfAusKunde34(2);
  const bool mitAdresse = adressFeld > 0 && !AdressnummerLeer(adressFeld);
  if (!mitAdresse && FeldGesperrt && feld == 31) LieferdatenPruefen(3);
  EmpfAdressFeld = mitAdresse ? adressFeld : 0;
  AdresseInKopf();
  if (Antwort < 0) return sEnde;
  if (DbStatus != dbs::kOk) {
    Interaktion.sMeldung = "M435010";
    Interaktion.appl = static_cast<long>(appl);
    SvcConfirmBox(Interaktion);
    if (adressFeld > 0) flag(adressFeld, 1);
    return AusgangUebernommen();
  }
  if (adressFeld > 0) flag(adressFeld, 2);
  if ((feld == 31 || feld == 34) && Ereignis != 0) AdressHinweiseZeigen();
  return EmpfaengerAdressePruefen(feld, mitAdresse);
}

long SCSLSDOC::EmpfaengerAdressFeld(long feld, long spalte) {
  frame::LocalBlock blk;
  const long k = KopfSatzart;
  const long kundenFeld = feld - 1;
  const bool mitAdresse = !AdressnummerLeer(feld);
  EmpfKundenFeld = kundenFeld;
  EmpfAdressFeld = mitAdresse ? feld : 0;
  EmpfAnzeigeSpalte = spalte;
  AdresseInKopf();
  if (Antwort < 0) return sEnde;
  if (IsBlank(MidPadded(FieldTextIfDefined(KopfSatz, k, kundenFeld), 1, 8))) {
    PutFieldIfDefined(KopfSatz, k, feld, "");
    return AusgangUebernommen();
  }
  if (DbStatus == dbs::kOk) {
    if (feld == 32 && FeldGesperrt && DDFeldDefiniert(rtype::ADRESSE, 42) && PL1ausVersand) {
      const SCString f42 = FieldTextIfDefined(VersandAdresseSatz, rtype::ADRESSE, 42);
      if (mitAdresse && !BelegVorhanden && !IsBlank(f42)) {
        PutFieldIfDefined(KopfSatz, k, 40, f42);
      } else {
        Interaktion.sMeldung = "M435070";
        Interaktion.appl = static_cast<long>(appl);
        SvcConfirmBox(Interaktion);
      }
    }
    if (Menue72 == 1 && mitAdresse && spalte == 90) {
      OverwriteAtGrowing(KopfSatz, DDp(k, 44), MidPadded(AdresseSatz, 295, DDl(k, 44)));
      VorbelegSchritt = 2;
      KopfVorbelegen();
      if (Antwort < 0) return sEnde;
    }
    return EmpfaengerAdressePruefen(kundenFeld, mitAdresse);
  }
  if (mitAdresse) {
    SCString kunde = BlankRecord(rtype::KUNDE);
    PutField(kunde, rtype::KUNDE, 3, FieldTextIfDefined(KopfSatz, k, kundenFeld));
    DbStatus = L(DbsSelect(static_cast<long>(appl), rtype::KUNDE, 0, 1, kunde));
    if (DbStatus == dbs::kOk && MidPadded(FieldTextIfDefined(kunde, rtype::KUNDE, 10), 1, 1) == "1") {
      Interaktion.sMeldung = "F435038";
      MeldungZeigen();
      return AusgangZurueckZumFeld();
    }
    // The address dialog of a new address comes with the position detail
    // dialog; until then the number is refused.
    Interaktion.sMeldung = "M435010";
    MeldungZeigen();
    return AusgangZurueckZumFeld();
  }
  Interaktion.sMeldung = "F000152";
  MeldungZeigen();
  return AusgangZurueckZumFeld();
}

long SCSLSDOC::EmpfaengerAdressePruefen(long kundenFeld, bool mitAdresse) {
  frame::LocalBlock blk;
  const long k = KopfSatzart;
  if (EmpfKennzGesetzt) {
    if (!STATKNDEGAL) {
      Interaktion.sMeldung = "F000153";
      MeldungZeigen();
      return AusgangZurueckZumFeld();
    }
    ParameterSetzen(Interaktion.sPar1, EmpfKennzeichen);
    Interaktion.sMeldung = "F435091";
    Interaktion.appl = static_cast<long>(appl);
    SvcConfirmBox(Interaktion);
  }
  if (EmpfMerkmal) {
    // An address bound to one document: only this document may use it.
    const bool gleicherKunde =
        MidPadded(FieldTextIfDefined(KopfSatz, k, kundenFeld), 1, 8) == MidPadded(FieldTextIfDefined(KopfSatz, k, 13), 1, 8);
    const long pos = DDp(rtype::ADRESSE, 14) + DDl(rtype::ADRESSE, 14);
    const bool dieserBeleg = mitAdresse && MidPadded(AdresseSatz, pos, DDl(k, 1)) == FitLeft(FieldTextIfDefined(KopfSatz, k, 1), DDl(k, 1));
    if (gleicherKunde && !mitAdresse) {
      // A new address of this document is made in the address dialog of
      // the position detail dialog, which is not part of the header entry.
      return AusgangZurueckZumFeld();
    }
    if (!(gleicherKunde && dieserBeleg)) {
      Interaktion.sMeldung = "F435009";
      MeldungZeigen();
      return AusgangAbgelehnt();
    }
  }
  EmailUebernahmeFragen();
  if (FeldGesperrt && kundenFeld == 31) {
    if (VorigesFeld == 31 && mitAdresse) {
      LieferdatenPruefen(4);
      if (PL1ausVersand && DDFeldDefiniert(rtype::ADRESSE, 42)) {
        const SCString f42 = FieldTextIfDefined(VersandAdresseSatz, rtype::ADRESSE, 42);
        if (!BelegVorhanden && !IsBlank(f42)) {
          PutFieldIfDefined(KopfSatz, k, 40, f42);
        } else {
          Interaktion.sMeldung = "M435070";
          Interaktion.appl = static_cast<long>(appl);
          SvcConfirmBox(Interaktion);
        }
      }
    } else if (VorigesFeld == 32) {
      LieferdatenPruefen(mitAdresse ? 6 : 5);
    }
  }
  return AusgangUebernommen();
}

// ---- Next free address number of a customer ----

void SCSLSDOC::AdressnummerErmitteln() {
  frame::LocalBlock blk;
  const long k = KopfSatzart, ad = rtype::ADRESSE;
  AdresseKeineNummer = 0;
  AdressFeld = EmpfKundenFeld;
  AdressSpalte = EmpfAnzeigeSpalte;
  const long w = DDl(ad, 4);
  long N = 1;
  for (long i = 0; i < w; ++i) N *= 10;
  // Numbers are written as the address field's format writes them.
  auto numerisch = [&](const SCString& nummer) {
    const SCString t = TrimBlanks(nummer);
    if (t.IsEmpty()) return false;
    for (long i = 1; i <= t.GetLength(); ++i)
      if (!IsDigit(CharAt(t, i))) return false;
    return true;
  };
  auto nummerText = [&](long v) { return WertInFeld(static_cast<double>(v), ad, 4); };
  const SCString kunde = FieldTextIfDefined(KopfSatz, k, AdressFeld);
  auto schluessel = [&](const SCString& nummer) {
    AdresseSatz = BlankRecord(ad);
    PutField(AdresseSatz, ad, 3, kunde);
    OverwriteAt(AdresseSatz, DDp(ad, 4), nummer);
  };
  // The customer's highest number: behind every number, then one back.
  long kandidat = 0;
  schluessel(STRINGS(w, 255));
  OpAdresse = 1;
  AdresseIO();
  if (Antwort < 0) return;
  // Nothing behind the key: the customer may hold the last addresses of the
  // file, so the search goes back from its end all the same.
  if (DbStatus == dbs::kNotFound || FieldText(AdresseSatz, ad, 3) != FitLeft(kunde, DDl(ad, 3))) {
    OpAdresse = 2;
    AdresseIO();
    if (Antwort < 0) return;
    if (DbStatus != dbs::kOk) kandidat = 1;
  }
  if (kandidat == 0) {
    const SCString nummer = MidPadded(AdresseSatz, DDp(ad, 4), w);
    kandidat = numerisch(nummer) ? WholeNumber(nummer) + 1 : 1;
  }
  if (kandidat == N) kandidat = 1;
  // The first free number from the candidate on.
  schluessel(nummerText(kandidat));
  OpAdresse = 1;
  AdresseIO();
  if (Antwort < 0) return;
  if (DbStatus == dbs::kOk) {
    for (;;) {
      const long letzte = kandidat;
      OpAdresse = 3;
      AdresseIO();
      if (Antwort < 0) return;
      if (DbStatus != dbs::kOk) {
        kandidat = letzte + 1;
        break;
      }
      const SCString nummer = MidPadded(AdresseSatz, DDp(ad, 4), w);
      if (!numerisch(nummer)) {
        kandidat = letzte;
        continue;
      }
      kandidat = WholeNumber(nummer);
      if (kandidat != letzte + 1) {
        kandidat = letzte + 1;
        break;
      }
    }
  }
  if (kandidat >= N) {
    Interaktion.sMeldung = "F435025";
    MeldungZeigen();
    AdresseKeineNummer = 1;
    return;
  }
  OverwriteAtGrowing(Maskenpuffer, 1600, FitLeft(kunde, DDl(ad, 3)));
  OverwriteAtGrowing(Maskenpuffer, 1608,
                     AdressFeld == 13 ? MidPadded(FieldTextIfDefined(KundenSatz, rtype::KUNDE, 4), 1, 30)
                                      : MidPadded(Maskenpuffer, AdressSpalte, 30));
  OverwriteAtGrowing(Maskenpuffer, 1648, nummerText(kandidat));
  OverwriteAtGrowing(Maskenpuffer, 1653, SPACE(249));
  if (DDFeldDefiniert(ad, 15)) OverwriteAtGrowing(Maskenpuffer, 2361, SPACE(DDl(ad, 15)));
  GV_AdrDivJN = " ";
  if (DDFeldDefiniert(ad, 28)) {
    SCGlbVarSTRING* werte[6] = {&GV_AdrPLZ1, &GV_AdrEmail, &GV_AdrWeb, &GV_AdrEUUSTID, &GV_AdrMW, &GV_AdrEULAND};
    for (long i = 0; i < 6; ++i) *werte[i] = SPACE(DDl(ad, 23 + i));
  }
  if (AdressFeld == 13 && DDFeldDefiniert(ad, 40) && DDFeldDefiniert(rtype::KUNDE, 273)) {
    GV_AdrGelBest = FieldTextIfDefined(KundenSatz, rtype::KUNDE, 272);
    GV_AdrGelBestBeleg = FieldTextIfDefined(KundenSatz, rtype::KUNDE, 273);
  }
  AdresseNeu = BlankRecord(ad);
}
