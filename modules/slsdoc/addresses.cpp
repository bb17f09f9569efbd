// Address records (record type 42) of the document customers, keyed by
// customer number and address number: paging through the addresses of the
// customer named in a header field, creating a new (also a one-time) address
// from the address entry area of the header mask, and tying an address to
// the current document.
#include "frame/fields.h"
#include "slsdoc.h"

using namespace frame::fields;

namespace {
long L(unsigned long status) { return static_cast<long>(status); }
}  // namespace

void SCSLSDOC::AdresseIO() {
  frame::LocalBlock blk;
  const long a = static_cast<long>(appl);
  // Writes the document number (header field 1) behind address field 14.
  auto belegNachFeld14 = [&](SCString& satz) {
    long pos = DDp(rtype::ADRESSE, 14) + DDl(rtype::ADRESSE, 14);
    SCString beleg = FieldTextClipped(KopfSatz, KopfSatzart, 1);
    if (satz.GetLength() < pos + beleg.GetLength() - 1) satz.GetBuffer(pos + beleg.GetLength() - 1);
    MID(satz, pos, beleg.GetLength()) = beleg;
  };

  switch (OpAdresse) {
    case 2:
    case 3: {
      if (OpAdresse == 2) DbStatus = L(DbsFetchPrev(a, rtype::ADRESSE, 0, 1, AdresseSatz, LetzteIsn));
      else DbStatus = L(DbsFetchNext(a, rtype::ADRESSE, 0, 1, AdresseSatz, LetzteIsn));
      if (DbStatus == dbs::kEndOfIndex) return;
      if (DbStatus != dbs::kOk && DbStatus != dbs::kOutsideRange) {
        DbFehlerBehandeln();
        return;
      }
      SCString kunde = FitLeft(FieldTextClipped(KopfSatz, KopfSatzart, AdressFeld), DDl(rtype::AUFTRAGSKOPF, 13));
      DbStatus = FitLeft(FieldTextClipped(AdresseSatz, rtype::ADRESSE, 3), DDl(rtype::AUFTRAGSKOPF, 13)) == kunde
                     ? dbs::kOk
                     : dbs::kEndOfIndex;
      return;
    }
    case 4: {
      AdresseSatz = AdresseNeu;
      PutField(AdresseSatz, rtype::ADRESSE, 2, MID(Tagesdatum, 1, 6));
      PutField(AdresseSatz, rtype::ADRESSE, 3, MID(Maskenpuffer, 1600, 8));
      // The address block: the address number (field 4) followed by the
      // name and address fields, 254 characters from field 4 on.
      {
        long p4 = DDp(rtype::ADRESSE, 4);
        if (AdresseSatz.GetLength() < p4 + 253) AdresseSatz.GetBuffer(p4 + 253);
        MID(AdresseSatz, p4, 254) = MID(Maskenpuffer, 1648, 254);
      }
      PutField(AdresseSatz, rtype::ADRESSE, 15, MID(Maskenpuffer, 2361, DDl(rtype::ADRESSE, 15)));
      if (Adresse28Definiert) {
        const SCGlbVarSTRING* werte[6] = {&GV_AdrPLZ1, &GV_AdrEmail, &GV_AdrWeb, &GV_AdrEUUSTID, &GV_AdrMW, &GV_AdrEULAND};
        for (int i = 0; i < 6; ++i) PutField(AdresseSatz, rtype::ADRESSE, 23 + i, werte[i]->Get());
      }
      if (DDFeldDefiniert(rtype::ADRESSE, 40) && DDFeldDefiniert(rtype::KUNDE, 273)) {
        PutField(AdresseSatz, rtype::ADRESSE, 39, GV_AdrGelBest.Get());
        PutField(AdresseSatz, rtype::ADRESSE, 40, GV_AdrGelBestBeleg.Get());
      }
      if (AdressFeld == 32 && Ereignis == 102) PutField(AdresseSatz, rtype::ADRESSE, 18, "435");
      if (AdressFeld < 32 || AdressFeld == 34 || AdressFeld == 114) {
        // a one-time address of this document
        PutField(AdresseSatz, rtype::ADRESSE, 14, "1");
        belegNachFeld14(AdresseSatz);
      } else {
        SCString divers = GV_AdrDivJN.Get();
        PutField(AdresseSatz, rtype::ADRESSE, 14, divers);
        if (MID(divers, 1, 1) == "1") belegNachFeld14(AdresseSatz);
      }
      DbStatus = L(DbsInsert(a, rtype::ADRESSE, AdresseSatz, LetzteIsn, 0));
      if (DbStatus == dbs::kDuplicate) {
        Interaktion.sMeldung = "F435026";
        MeldungZeigen();
        return;
      }
      DbFehlerBehandeln();
      if (DbStatus != dbs::kOk) return;
      if (AdressFeld == 13) {
        PutField(KundenSatz, rtype::KUNDE, 4, MID(Maskenpuffer, 1653, 40));
        PutField(KundenSatz, rtype::KUNDE, 11, MID(Maskenpuffer, 1693, 209));
        PutField(KopfSatz, KopfSatzart, 73, MID(Maskenpuffer, 1648, 5));
      } else {
        if (AdressSpalte > 0)
          MID(Maskenpuffer, AdressSpalte, 70) = MID(Maskenpuffer, 1653, 30) + MID(Maskenpuffer, 1816, 40);
        if (AdressFeld == 31 || AdressFeld == 34 || AdressFeld == 114)
          PutField(KopfSatz, KopfSatzart, AdressFeld + 1, MID(Maskenpuffer, 1648, 5));
      }
      return;
    }
    case 5: {
      DbStatus = L(DbsSelect(a, rtype::ADRESSE, 1, 1, AdresseSatz, LetzteIsn));
      if (DbStatus != dbs::kOk) {
        DbFehlerBehandeln();
        return;
      }
      IsnAdresse = LetzteIsn;
      belegNachFeld14(AdresseSatz);
      DbStatus = L(DbsUpdate(a, rtype::ADRESSE, AdresseSatz, static_cast<ULONG>(IsnAdresse), 0));
      DbFehlerBehandeln();
      return;
    }
    default:
      DbStatus = L(DbsSelect(a, rtype::ADRESSE, 0, 1, AdresseSatz, LetzteIsn));
      if (DbStatus != dbs::kOk && DbStatus != dbs::kNextDelivered && DbStatus != dbs::kNotFound) DbFehlerBehandeln();
      return;
  }
}
