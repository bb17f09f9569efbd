// Label run of SHPLBL: the checks before a run, the walk over order headers
// (kinds 1 to 4) and over the goods-issue lines of index 8 (kinds 5 and 6)
// with their filters, the order selection test, the header, position,
// disposition, customer-part and part reads, the sub-lines of kind 2, the
// recipient addresses and the text keys of the order; the closing messages.
#include "frame/fields.h"
#include "shplbl.h"

using namespace frame::fields;

namespace {
// Text comparison of equal-length stretches: a below lo or above hi.
bool ausserhalb(const SCString& wert, const SCString& von, const SCString& bis) {
  return wert.str() < von.str() || wert.str() > bis.str();
}
}  // namespace

bool SCSHPLBL::zaehlerPruefen() {
  if (istJa(mp(2, 1)[0]) && Number(mp(134, 5)) != 0) return true;
  if (Etikettenart == 6) return true;
  const Feldort* ort = Etikettenart == 1   ? &anzDPD
                       : Etikettenart == 2 ? &anzUniversal
                       : Etikettenart == 3 ? &anzAdr
                       : Etikettenart == 4 ? &anzSpedi
                                           : &anzWa;
  bool gut = ort->spalte != 0;
  if (gut && Etikettenart <= 4) gut = ort->satzart == (WholeNumber(mp(3, 1)) == 1 ? 38 : 23);
  if (!gut) meldung("F457014");
  return gut;
}

void SCSHPLBL::etikettenlauf() {
  EigeneKundennr = mp(180, 8);
  senderLesen();
  teilSatz = BlankRecord(6);
  satz27 = BlankRecord(27);
  satz28 = BlankRecord(28);
  satz104 = BlankRecord(104);
  if (!zaehlerPruefen()) return;
  Bildschirmausgabe = 1;
  OhneEtikett = EtikettenGedruckt = 0;
  const SCString null = formatiert(0, "N5   ");
  if (null.GetLength() >= 22) mpSetzen(510, null.Mid(16, 6));
  try {
    if (Etikettenart >= 5)
      warenausgangsDurchlauf();
    else
      auftragsDurchlauf();
  } catch (const LaufEnde&) {
  }
  if (OhneEtikett != 0 && Etiwarn == 3) meldung("F457004");
  if (EtikettenGedruckt == 0) meldung("F000047");
  KanaeleSchliessen();
}

void SCSHPLBL::auftragsDurchlauf() {
  Lesemodus = 1;
  KopfLesen();
  if (KeineKoepfe) return;
  for (;;) {
    AbbruchboxPruefen();
    if (Abbruch == 1) return;
    empfaengerAdressen();
    auftragPruefen();
    if (Auswahlergebnis == 0) {
      AuftragstexteSetzen();
      if (mp(3, 1) == "1") {
        etikettenEinesSatzes();
      } else {
        PositionenDurchlaufen();
        if (WalkStopp == 1) return;
      }
    } else if (Auswahlergebnis == 2) {
      return;
    }
    Lesemodus = 2;
    KopfLesen();
    if (KeineKoepfe) return;
  }
}

void SCSHPLBL::warenausgangsDurchlauf() {
  const long a = static_cast<long>(appl);
  WaOption = WholeNumber(mp(4, 1));
  const SCString firma = SCString(1, bukennz1) + SCString(1, bukennz11);
  waSatz = BlankRecord(22);
  PutField(waSatz, 22, 7, firma);
  const long l41 = DDl(22, 41);
  OverwriteAt(waSatz, DDp(22, 41), mp(411, l41));
  ULONG st = DbsSelect(a, 22, 0, 8, waSatz);
  if (st == dbs::kNotFound) return;
  if (st != dbs::kOk && st != dbs::kNextDelivered) Systemfehlerende(st);
  auto feld = [&](long f) { return FieldText(waSatz, 22, f); };
  const long l19 = belegLaenge(), l2 = DDl(22, 2), l10 = DDl(22, 10), l16 = DDl(22, 16), l418 = kundenartLaenge();
  for (;;) {
    AbbruchboxPruefen();
    if (Abbruch == 1) return;
    bool nehmen = true;
    if (feld(18) == FitLeft("d", DDl(22, 18))) {
      nehmen = false;
    } else {
      if (feld(7) != firma) return;
      if (ausserhalb(feld(41), mp(411, l41), mp(422, l41))) return;
      if (Etikettenart == 6 && ausserhalb(MidPadded(feld(19), 1, l19), mp(460, l19), mp(467, l19)))
        nehmen = false;
      else if (!IsBlank(feld(1)))
        nehmen = false;
      else if (ausserhalb(feld(2), mp(200, l2), mp(208, l2)))
        nehmen = false;
      else if (ausserhalb(feld(10), mp(433, l10), mp(444, l10)))
        nehmen = false;
      else if (ausserhalb(feld(16), mp(64, l16), mp(72, l16)))
        nehmen = false;
      else if (WaOption == 0 && TrimBlanks(feld(40)) == "1")
        nehmen = false;
      else if (WaOption == 1 && TrimBlanks(feld(40)) != "1")
        nehmen = false;
    }
    if (nehmen) {
      Lesemodus = 3;
      KopfLesen();
      if (KeineKoepfe) return;
      Auftragskopf2 = kopfSatz;
      empfaengerAdressen();
      if (!ausserhalb(MidPadded(FieldText(kundenSatz, 41, 8), 1, l418), mp(216, l418), mp(217, l418))) {
        AuftragstexteSetzen();
        PositionenDurchlaufen();
        if (WalkStopp == 1) return;
      }
    }
    st = DbsFetchNext(a, 22, 0, 8, waSatz);
    if (st == dbs::kEndOfIndex) return;
    if (st != dbs::kOk && st != dbs::kOutsideRange) Systemfehlerende(st);
  }
}

void SCSHPLBL::KopfLesen() {
  const long a = static_cast<long>(appl);
  KeineKoepfe = 0;
  ULONG st;
  if (Lesemodus == 2) {
    st = DbsFetchNext(a, 38, 0, 1, kopfSatz);
    if (st == dbs::kOk || st == dbs::kOutsideRange) return;
    if (st != dbs::kEndOfIndex) sysFehler(st);
    KeineKoepfe = 1;
    return;
  }
  kopfSatz = BlankRecord(38);
  if (Lesemodus == 3) {
    const SCString nr = TrimBlanks(FieldText(waSatz, 22, 19));
    if (nr.IsEmpty()) return;
    // The document number (text) into the numeric order number.
    PutFieldRightIfDefined(kopfSatz, 38, 1, nr);
  } else {
    PutField(kopfSatz, 38, 1, mp(10, DDl(38, 1)));
    PutField(kopfSatz, 38, 13, mp(64, 8));
    PutField(kopfSatz, 38, 14, mp(24, 20));
  }
  st = DbsSelect(a, 38, 0, 1, kopfSatz);
  if (Lesemodus == 3 && st != dbs::kOk) kopfSatz = BlankRecord(38);
  if (st == dbs::kOk || st == dbs::kNextDelivered) return;
  if (st != dbs::kNotFound) sysFehler(st);
  KeineKoepfe = 1;
}

// A position that fails the filters 1 to 4 of the walk.
bool SCSHPLBL::positionFaellt(const SCString& pos) const {
  const SCString f2 = FieldText(pos, 47, 2);
  if (!IsBlank(f2) && (mp(179, 1) == "0" || f2 != "E")) return true;
  if (ausserhalb(FieldText(pos, 47, 3), mp(130, 2), mp(132, 2))) return true;
  if (ausserhalb(FieldText(pos, 47, 54), mp(200, 8), mp(208, 8))) return true;
  return false;
}

void SCSHPLBL::PositionenDurchlaufen() {
  const long a = static_cast<long>(appl);
  WalkStopp = 0;
  const SCString nr = FieldText(kopfSatz, 38, 1);
  posSatz = BlankRecord(47);
  PutField(posSatz, 47, 9, SCString(1, bukennz11));
  PutField(posSatz, 47, 1, SCString(1, rest1));
  PutField(posSatz, 47, 10, nr);
  auto ohnePosition = [&]() {
    dispoSatz = BlankRecord(23);
    PutField(dispoSatz, 23, 7, FieldText(waSatz, 22, 5));
    PutField(dispoSatz, 23, 17, FieldText(waSatz, 22, 16));
  };
  const bool wa = Etikettenart >= 5;
  bool ohnePos = false;
  ULONG st = dbs::kOk;
  if (wa) {
    if (IsBlank(nr) || IsBlank(FieldText(waSatz, 22, 20)) || IsBlank(FieldText(waSatz, 22, 39))) {
      ohnePosition();
      ohnePos = true;
    } else {
      PutField(posSatz, 47, 11, FieldText(waSatz, 22, 20));
      PutField(posSatz, 47, 12, FieldText(waSatz, 22, 39));
    }
  } else {
    PutField(posSatz, 47, 11, mp(140, DDl(47, 11)));
    PutField(posSatz, 47, 12, BlankField(47, 12));
  }
  if (!ohnePos) {
    st = DbsSelect(a, 47, 0, 3, posSatz);
    if (st != dbs::kOk && st != dbs::kNextDelivered) {
      if (st != dbs::kNotFound) sysFehler(st);
      if (!wa) {
        WalkStopp = 1;
        return;
      }
    }
  }
  const long l11 = DDl(47, 11);
  for (;;) {
    AbbruchboxPruefen();
    if (Abbruch == 1) {
      WalkStopp = 1;
      return;
    }
    bool nehmen = true;
    if (wa) {
      if (!ohnePos && st != dbs::kOk) {
        posSatz = BlankRecord(47);
        ohnePosition();
        ohnePos = true;
      }
    } else {
      if (FieldText(posSatz, 47, 9) != SCString(1, bukennz11) || FieldText(posSatz, 47, 1) != SCString(1, rest1) ||
          FieldText(posSatz, 47, 10) != nr)
        return;
      if (ausserhalb(FieldText(posSatz, 47, 11), mp(140, l11), mp(145, l11))) return;
      nehmen = !positionFaellt(posSatz);
      if (nehmen && Etikettenart == 2) {
        const SCString o = mp(455, 1), f46 = FieldText(posSatz, 47, 46);
        if ((o == "1" && f46 == "0") || (o == "2" && f46 == "1") || (o == "3" && f46 != "2")) nehmen = false;
      }
    }
    if (nehmen) {
      if (!ohnePos) {
        DispoLesen();
        if (Meldungsantwort < 0) {
          WalkStopp = 1;
          return;
        }
      }
      KundenteilLesen();
      TeilLesen();
      if (Etikettenart == 6) {
        // Label data of the shipping unit; a missing own address or first
        // unit ends the run.
        sucheVertrag(vertragSatz, posSatz, kopfSatz);
        if (leseEigeneAnschrift(eigenAnschrift, posSatz, kopfSatz) == 0 ||
            naechsteVersandeinheit(einheitSatz, waSatz, Einheitsatz, Einheitkopie, Einheitnummer, 0) == 0)
          throw LaufEnde{};
        barcodeDatenBilden();
      }
      etikettenEinesSatzes();
      if (wa) return;
    }
    UnterzeilenDrucken();
    if (WalkStopp == 1) return;
    st = DbsFetchNext(a, 47, 0, 3, posSatz);
    if (st == dbs::kEndOfIndex) return;
    if (st != dbs::kOk && st != dbs::kOutsideRange) {
      sysFehler(st);
      WalkStopp = 1;
      return;
    }
  }
}

void SCSHPLBL::DispoLesen() {
  const long a = static_cast<long>(appl);
  Meldungsantwort = 0;
  dispoSatz = BlankRecord(23);
  PutField(dispoSatz, 23, 9, SCString(1, bukennz11));
  PutField(dispoSatz, 23, 11, FieldText(posSatz, 47, 10));
  PutField(dispoSatz, 23, 12, FieldText(posSatz, 47, 11));
  PutField(dispoSatz, 23, 40, FieldText(posSatz, 47, 12));
  const ULONG st = DbsSelect(a, 23, 0, 4, dispoSatz);
  if (st == dbs::kOk) return;
  dispoSatz = BlankRecord(23);
  if (st == dbs::kNextDelivered || st == dbs::kNotFound) {
    meldung("F000093");
  } else {
    sysFehler(st);
  }
  Meldungsantwort = -1;
}

void SCSHPLBL::KundenteilLesen() {
  satz83 = BlankRecord(83);
  PutField(satz83, 83, 1, "0");
  PutField(satz83, 83, 2, FieldText(dispoSatz, 23, 17));
  PutField(satz83, 83, 3, FieldText(dispoSatz, 23, 7));
  if (DbsSelect(static_cast<long>(appl), 83, 0, 1, satz83) != dbs::kOk) satz83 = BlankRecord(83);
}

void SCSHPLBL::TeilLesen() {
  const long a = static_cast<long>(appl);
  const SCString teil = FieldText(dispoSatz, 23, 7);
  struct Ziel {
    SCString* puffer;
    long rt, feld;
  };
  for (const Ziel& z : {Ziel{&teilSatz, 6, 3}, Ziel{&satz27, 27, 1}, Ziel{&satz28, 28, 1}, Ziel{&satz104, 104, 1}}) {
    *z.puffer = BlankRecord(z.rt);
    if (!HasField(z.rt, z.feld)) continue;
    PutField(*z.puffer, z.rt, z.feld, teil);
    if (DbsSelect(a, z.rt, 0, 1, *z.puffer) != dbs::kOk) *z.puffer = BlankRecord(z.rt);
  }
}

void SCSHPLBL::UnterzeilenDrucken() {
  if (Etikettenart != 2) return;
  const long a = static_cast<long>(appl);
  WalkStopp = 0;
  const SCString option = mp(455, 1), f46 = FieldText(posSatz, 47, 46);
  if (IsBlank(option) || (option == "1" && f46 != "0") || (option == "2" && f46 != "1")) return;
  const SCString kopie = posSatz;
  const SCString nr = FieldText(kopfSatz, 38, 1);
  PutField(posSatz, 47, 1, SCString(1, rest2));
  PutField(posSatz, 47, 12, BlankField(47, 12));
  ULONG st = DbsSelect(a, 47, 0, 3, posSatz);
  if (st != dbs::kOk && st != dbs::kNextDelivered) {
    if (st != dbs::kNotFound) sysFehler(st);
    WalkStopp = 1;
  } else {
    for (;;) {
      AbbruchboxPruefen();
      if (Abbruch == 1) {
        WalkStopp = 1;
        break;
      }
      if (FieldText(posSatz, 47, 9) != SCString(1, bukennz11) || FieldText(posSatz, 47, 1) != SCString(1, rest2) ||
          FieldText(posSatz, 47, 10) != nr || FieldText(posSatz, 47, 11) != FieldText(kopie, 47, 11))
        break;
      if (!positionFaellt(posSatz)) {
        DispoLesen();
        if (Meldungsantwort < 0) {
          WalkStopp = 1;
          break;
        }
        KundenteilLesen();
        TeilLesen();
        etikettenEinesSatzes();
      }
      st = DbsFetchNext(a, 47, 0, 3, posSatz);
      if (st == dbs::kEndOfIndex) break;
      if (st != dbs::kOk && st != dbs::kOutsideRange) {
        sysFehler(st);
        WalkStopp = 1;
        break;
      }
    }
  }
  posSatz = kopie;
  st = DbsSelect(a, 47, 0, 3, posSatz);
  if (st != dbs::kOk) {
    Interaktion.appl = a;
    Interaktion.sMeldung = "F45L003";
    Interaktion.sPar1 = WholeNumberText(static_cast<double>(st)) + "," + TrimBlanks(nr) + "/" +
                        TrimBlanks(FieldText(kopie, 47, 11)) + "@";
    Interaktion.sPar2 = SCString(20, ' ');
    Interaktion.sPar3 = SCString(20, ' ');
    SvcConfirmBox(Interaktion);
    Meldungsantwort = -1;
    posSatz = kopie;
  }
}

// Order selection test of kinds 1 to 4: 0 take, 1 skip, 2 beyond the
// order-number range.
void SCSHPLBL::auftragPruefen() {
  auto f = [&](long feld) { return FieldText(kopfSatz, 38, feld); };
  const long l1 = DDl(38, 1), l14 = std::min<long>(DDl(38, 14), 20), l13 = DDl(38, 13);
  Auswahlergebnis = 2;
  if (ausserhalb(f(1), mp(10, l1), mp(17, l1))) return;
  Auswahlergebnis = 1;
  if (ausserhalb(FitLeft(f(14), l14), mp(24, l14), mp(44, l14))) return;
  if (ausserhalb(f(13), mp(64, l13), mp(72, l13))) return;
  const SCString f2 = f(2);
  if (!IsBlank(f2) && (mp(179, 1) == "0" || f2 != "E")) return;
  if (MidPadded(f(7), 1, 1)[0] == rest23) return;
  if (static_cast<long>(Number(FieldText(kundenSatz, 41, 34))) == 1) return;
  if (mp(3, 1) == "1") {
    const SCString von = mp(81, 2), bis = mp(83, 2), f3 = f(3), f4 = f(4);
    switch (WholeNumber(mp(80, 1))) {
      case 0:
        if (f3.str() < von.str() || f3.str() > bis.str()) return;
        break;
      case 1:
        if (f4.str() < von.str() || f4.str() > bis.str()) return;
        break;
      case 2:
        if (f4.str() < von.str() || f3.str() > bis.str()) return;
        break;
      case 3:
        if (f3.str() < von.str() || f4.str() > bis.str()) return;
        break;
      default:
        break;
    }
    if (ausserhalb(f(28), mp(200, 8), mp(208, 8))) return;
  }
  Auswahlergebnis = 0;
}

bool SCSHPLBL::kundeLesen(SCString& puffer, const SCString& nr) {
  puffer = BlankRecord(41);
  PutField(puffer, 41, 3, nr);
  const ULONG st = DbsSelect(static_cast<long>(appl), 41, 0, 1, puffer);
  if (st != dbs::kOk && st != dbs::kNextDelivered && st != dbs::kNotFound) sysFehler(st);
  return st == dbs::kOk;
}

bool SCSHPLBL::adresseLesen(const SCString& nr, const SCString& adrNr) {
  adressSatz = BlankRecord(42);
  PutField(adressSatz, 42, 3, nr);
  PutField(adressSatz, 42, 4, adrNr);
  const ULONG st = DbsSelect(static_cast<long>(appl), 42, 0, 1, adressSatz);
  if (st != dbs::kOk && st != dbs::kNextDelivered && st != dbs::kNotFound) sysFehler(st);
  return st == dbs::kOk;
}

// Country, postcode and city at the base position, one blank between the
// parts, cut at its 41 characters.
void SCSHPLBL::ortsZeile(long basis, const SCString& satz, long rt, long fLand, long fPlz, long fOrt) {
  const SCString land = FieldText(satz, rt, fLand), plz = FieldText(satz, rt, fPlz), ort = FieldText(satz, rt, fOrt);
  std::string zeile;
  if (!IsBlank(land)) zeile = TrimBlanksRight(land).str() + " ";
  const size_t plzStart = zeile.size();
  zeile += plz.str();
  const SCString plzRechts = TrimBlanksRight(plz);
  if (IsBlank(plz))
    zeile.resize(plzStart + 1, ' ');
  else
    zeile.resize(plzStart + static_cast<size_t>(plzRechts.GetLength()) + 1, ' ');
  zeile += ort.str();
  mpSetzen(basis, 41, SCString(zeile));
}

void SCSHPLBL::empfaengerAdressen() {
  auto k = [&](long feld) { return FieldText(kopfSatz, 38, feld); };
  auto kundeBlock = [&](const SCString& kunde, long basis) {
    ortsZeile(basis + 160, kunde, 41, 14, 15, 16);
    mpSetzen(basis, 40, FieldText(kunde, 41, 4));
    mpSetzen(basis + 40, 40, FieldText(kunde, 41, 11));
    mpSetzen(basis + 80, 40, FieldText(kunde, 41, 12));
    mpSetzen(basis + 120, 40, FieldText(kunde, 41, 13));
  };
  auto adressBlock = [&](long basis) {
    ortsZeile(basis + 160, adressSatz, 42, 9, 10, 11);
    for (long i = 0; i < 4; ++i) mpSetzen(basis + 40 * i, 40, FieldText(adressSatz, 42, 5 + i));
  };
  mpSetzen(190, 8, k(13));
  mpSetzen(530, SCString(201, ' '));
  mpSetzen(1400, SCString(20, ' '));
  if (k(17) != "1") {
    if (kundeLesen(kundenSatz, k(13))) {
      kundeBlock(kundenSatz, 530);
      mpSetzen(1400, 20, FieldText(kundenSatz, 41, 17));
    } else {
      kundenSatz = BlankRecord(41);
    }
  } else {
    if (!kundeLesen(kundenSatz, k(13))) kundenSatz = BlankRecord(41);
    if (adresseLesen(k(13), k(73))) {
      adressBlock(530);
      mpSetzen(1400, 20, FieldText(adressSatz, 42, 12));
    }
  }
  Anschriftkopie = BlankRecord(42);
  for (long i = 0; i < 7; ++i)
    PutField(Anschriftkopie, 42, 5 + i, FieldText(kundenSatz, 41, i == 0 ? 4 : 10 + i));
  mpSetzen(740, SCString(201, ' '));
  Anschriftsicherung = mp(530, 201);
  const bool mitEmpfaenger = !IsBlank(k(31)) && !(k(31) == k(13) && IsBlank(k(32)));
  if (mitEmpfaenger) {
    if (!IsBlank(k(32))) {
      if (adresseLesen(k(31), k(32))) {
        Anschriftkopie = adressSatz;
        mpSetzen(190, 8, k(31));
        mpSetzen(690, SCString(41, ' '));
        adressBlock(530);
        mpSetzen(1400, 20, FieldText(adressSatz, 42, 12));
        mpSetzen(740, Anschriftsicherung);
      }
    } else if (kundeLesen(kundeArbeit, k(31))) {
      Kundenkopie = kundeArbeit;
      mpSetzen(190, 8, k(31));
      mpSetzen(690, SCString(41, ' '));
      kundeBlock(kundeArbeit, 530);
      mpSetzen(1400, 20, FieldText(kundeArbeit, 41, 17));
      mpSetzen(740, Anschriftsicherung);
    }
  }
  mpSetzen(950, SCString(201, ' '));
  if (IsBlank(k(34))) return;
  if (k(34) == k(31) && k(35) == k(32)) return;
  if (k(34) == k(13) && IsBlank(k(35))) {
    mpSetzen(950, mp(740, 201));
    return;
  }
  if (!IsBlank(k(35))) {
    if (!adresseLesen(k(34), k(35))) return;
    mpSetzen(190, 8, k(34));
    mpSetzen(1110, SCString(41, ' '));
    adressBlock(950);
    return;
  }
  if (!kundeLesen(kundeArbeit, k(34))) return;
  mpSetzen(190, 8, k(34));
  kundeBlock(kundeArbeit, 950);
}

void SCSHPLBL::AuftragstexteSetzen() {
  struct Text {
    const char* art;
    long feld;
    size_t puffer;  // 244 + index
  };
  for (auto& t : texte) t = BlankRecord(46);
  for (const Text& t : {Text{"KOP", 43, 3}, Text{"VRS", 46, 2}, Text{"FU1", 44, 0}, Text{"FU2", 45, 1}}) {
    if (!HasField(38, t.feld)) continue;
    const SCString wert = FieldText(kopfSatz, 38, t.feld);
    if (IsBlank(wert)) continue;
    SCString& p = texte[t.puffer];
    if (wert != SCString(static_cast<size_t>(wert.GetLength()), '0')) {
      PutField(p, 46, 1, t.art);
      PutField(p, 46, 2, wert);
    } else {
      PutField(p, 46, 1, "IND");
      PutField(p, 46, 5, SCString(1, bukennz11));
      PutField(p, 46, 6, FieldText(kopfSatz, 38, 1));
      PutField(p, 46, 8, t.art);
    }
    PutFieldIfDefined(p, 46, 9, FieldTextIfDefined(kopfSatz, 38, 48));
  }
}

void SCSHPLBL::PositionstexteDrucken() {
  const long a = static_cast<long>(appl);
  posSatz2 = posSatz;
  PutField(posSatz2, 47, 1, SCString(1, rest5));
  ULONG st = DbsSelect(a, 47, 0, 3, posSatz2);
  if (st != dbs::kOk && st != dbs::kNextDelivered && st != dbs::kNotFound) sysFehler(st);
  Etikettform = Textform;
  const SCString b11(1, bukennz11);
  if (st == dbs::kOk || st == dbs::kNextDelivered) {
    for (;;) {
      if (FieldText(posSatz2, 47, 9) != b11 || FieldText(posSatz2, 47, 10) != FieldText(posSatz, 47, 10) ||
          FieldText(posSatz2, 47, 11) != FieldText(posSatz, 47, 11) ||
          FieldText(posSatz2, 47, 12).str() < FieldText(posSatz, 47, 12).str() ||
          FieldNumber(posSatz2, 47, 12) > static_cast<double>(LetzteZeilennr))
        break;
      if (FieldText(posSatz2, 47, 1) == SCString(1, rest5)) {
        mpSetzen(390, SCString(21, ' '));
        const SCString art = FieldText(posSatz2, 47, 40);
        mpSetzen(390, art);
        SCString text;
        if (TrimBlanks(art) == "IND")
          text = b11 + " " + FieldText(posSatz2, 47, 10) + FieldText(posSatz2, 47, 11) + FieldText(posSatz2, 47, 12);
        else if (art.Left(2) == "TN")
          text = FieldText(posSatz2, 47, 13);
        else if (TrimBlanks(art) == "URS")
          text = "001";
        else
          text = FieldText(posSatz2, 47, 41);
        mpSetzen(393, text);
        EinheitDrucken();
      }
      st = DbsFetchNext(a, 47, 0, 3, posSatz2);
      if (st == dbs::kEndOfIndex) break;
      if (st != dbs::kOk && st != dbs::kOutsideRange) {
        sysFehler(st);
        break;
      }
    }
  }
  st = DbsSelect(a, 47, 0, 3, posSatz);
  if (st != dbs::kOk && st != dbs::kNextDelivered && st != dbs::kNotFound) sysFehler(st);
}
