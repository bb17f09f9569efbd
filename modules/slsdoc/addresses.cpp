// Address records (record type 42) of the document customers, keyed by
// customer number and address number: paging through the addresses of the
// customer named in a header field, creating a new (also a one-time) address
// from the address entry area of the header mask, and tying an address to
// the current document.
#include "slsdoc.h"

namespace {
long L(unsigned long status) { return static_cast<long>(status); }
}  // namespace

void SCSLSDOC::AdresseIO() {
  frame::LocalBlock blk;
  const long a = static_cast<long>(appl);
  // Writes the document number (header field 1) behind address field 14.
  auto belegNachFeld14 = [&](SCString& satz) {
    long pos = DDp(42, 14) + DDl(42, 14);
    SCString beleg = Feld(KopfSatz, KopfSatzart, 1);
    if (satz.GetLength() < pos + beleg.GetLength() - 1) satz.GetBuffer(pos + beleg.GetLength() - 1);
    MID(satz, pos, beleg.GetLength()) = beleg;
  };

  switch (OpAdresse) {
    case 2:
    case 3: {
      if (OpAdresse == 2) DbStatus = L(DbsFetchPrev(a, 42, 0, 1, AdresseSatz, LetzteIsn));
      else DbStatus = L(DbsFetchNext(a, 42, 0, 1, AdresseSatz, LetzteIsn));
      if (DbStatus == 17) return;
      if (DbStatus != 0 && DbStatus != 18) {
        DbFehlerBehandeln();
        return;
      }
      SCString kunde = LEFT(Feld(KopfSatz, KopfSatzart, AdressFeld) + SPACE(DDl(38, 13)), DDl(38, 13));
      DbStatus = LEFT(Feld(AdresseSatz, 42, 3) + SPACE(DDl(38, 13)), DDl(38, 13)) == kunde ? 0 : 17;
      return;
    }
    case 4: {
      AdresseSatz = AdresseNeu;
      FeldSetzen(AdresseSatz, 42, 2, MID(Tagesdatum, 1, 6));
      FeldSetzen(AdresseSatz, 42, 3, MID(Maskenpuffer, 1600, 8));
      // The address block: the address number (field 4) followed by the
      // name and address fields, 254 characters from field 4 on.
      {
        long p4 = DDp(42, 4);
        if (AdresseSatz.GetLength() < p4 + 253) AdresseSatz.GetBuffer(p4 + 253);
        MID(AdresseSatz, p4, 254) = MID(Maskenpuffer, 1648, 254);
      }
      FeldSetzen(AdresseSatz, 42, 15, MID(Maskenpuffer, 2361, DDl(42, 15)));
      if (Adresse28Definiert) {
        const SCGlbVarSTRING* werte[6] = {&GV_AdrPLZ1, &GV_AdrEmail, &GV_AdrWeb, &GV_AdrEUUSTID, &GV_AdrMW, &GV_AdrEULAND};
        for (int i = 0; i < 6; ++i) FeldSetzen(AdresseSatz, 42, 23 + i, werte[i]->Get());
      }
      if (DDFeldDefiniert(42, 40) && DDFeldDefiniert(41, 273)) {
        FeldSetzen(AdresseSatz, 42, 39, GV_AdrGelBest.Get());
        FeldSetzen(AdresseSatz, 42, 40, GV_AdrGelBestBeleg.Get());
      }
      if (AdressFeld == 32 && Ereignis == 102) FeldSetzen(AdresseSatz, 42, 18, "435");
      if (AdressFeld < 32 || AdressFeld == 34 || AdressFeld == 114) {
        // a one-time address of this document
        FeldSetzen(AdresseSatz, 42, 14, "1");
        belegNachFeld14(AdresseSatz);
      } else {
        SCString divers = GV_AdrDivJN.Get();
        FeldSetzen(AdresseSatz, 42, 14, divers);
        if (MID(divers, 1, 1) == "1") belegNachFeld14(AdresseSatz);
      }
      DbStatus = L(DbsInsert(a, 42, AdresseSatz, LetzteIsn, 0));
      if (DbStatus == 14) {
        Interaktion.sMeldung = "F435026";
        MeldungZeigen();
        return;
      }
      DbFehlerBehandeln();
      if (DbStatus != 0) return;
      if (AdressFeld == 13) {
        FeldSetzen(KundenSatz, 41, 4, MID(Maskenpuffer, 1653, 40));
        FeldSetzen(KundenSatz, 41, 11, MID(Maskenpuffer, 1693, 209));
        FeldSetzen(KopfSatz, KopfSatzart, 73, MID(Maskenpuffer, 1648, 5));
      } else {
        if (AdressSpalte > 0)
          MID(Maskenpuffer, AdressSpalte, 70) = MID(Maskenpuffer, 1653, 30) + MID(Maskenpuffer, 1816, 40);
        if (AdressFeld == 31 || AdressFeld == 34 || AdressFeld == 114)
          FeldSetzen(KopfSatz, KopfSatzart, AdressFeld + 1, MID(Maskenpuffer, 1648, 5));
      }
      return;
    }
    case 5: {
      DbStatus = L(DbsSelect(a, 42, 1, 1, AdresseSatz, LetzteIsn));
      if (DbStatus != 0) {
        DbFehlerBehandeln();
        return;
      }
      IsnAdresse = LetzteIsn;
      belegNachFeld14(AdresseSatz);
      DbStatus = L(DbsUpdate(a, 42, AdresseSatz, static_cast<ULONG>(IsnAdresse), 0));
      DbFehlerBehandeln();
      return;
    }
    default:
      DbStatus = L(DbsSelect(a, 42, 0, 1, AdresseSatz, LetzteIsn));
      if (DbStatus != 0 && DbStatus != 10 && DbStatus != 32) DbFehlerBehandeln();
      return;
  }
}
