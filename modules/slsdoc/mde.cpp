// Postings of mobile data entry devices. A program puts a posting document
// (XML, the posting as attributes) into GV_STKPST_xmldata and starts SLSDOC;
// the module then runs no dialog: MdeBuchungVerteilen switches collect mode
// on and hands the document to the procedure of its posting code. Position
// postings 890 (new position), 891 (change) and 892 (completion), quantity
// postings 900 (set) and 901 (add), serial numbers 903 and the print posting
// 908. Every message goes into GV_STKPST_errortext (-3 in
// GV_STKPST_errorcode); a refused posting writes nothing.
#include <cmath>
#include <string>

#include "frame/fields.h"
#include "hooks/xml_dom.h"
#include "runlib/dos.h"
#include "runlib/ini.h"
#include "runlib/mil.h"
#include "runlib/mim.h"
#include "slsdoc.h"

using namespace frame::fields;

namespace {

// The posting document: attribute values by XPath, UTF-8 turned into the
// module's code page; a document that does not load reads empty everywhere.
class Buchungsbeleg {
 public:
  explicit Buchungsbeleg(const SCString& xml) {
    if (dom_.Init() == 0) geladen_ = dom_.LoadXml(xml.c_str()) == 0;
  }
  ~Buchungsbeleg() { dom_.UnInit(); }
  Buchungsbeleg(const Buchungsbeleg&) = delete;
  Buchungsbeleg& operator=(const Buchungsbeleg&) = delete;
  SCString Wert(const char* xpath) {
    if (!geladen_) return SCString();
    const char* v = dom_.GetValueByXPath(xpath);
    if (!v) return SCString();
    std::string roh(v), text;
    for (std::size_t i = 0; i < roh.size();)
      text.push_back(static_cast<char>(rt::Cp850FromUnicode(rt::DecodeUtf8(roh.data(), roh.size(), i))));
    return SCString(text.c_str());
  }

 private:
  HookRt_xml_dom_impl dom_;
  bool geladen_ = false;
};

// A number as it stands in a posting; blanks around it allowed. `ok` false
// when the text is not a plain decimal number (empty counts as 0).
double PostingZahl(const SCString& text, bool* ok = nullptr) {
  std::string s = TrimBlanks(text).c_str();
  if (ok) *ok = true;
  if (s.empty()) return 0;
  std::size_t i = 0;
  if (s[0] == '-' || s[0] == '+') i = 1;
  bool ziffer = false, punkt = false;
  for (std::size_t k = i; k < s.size(); ++k) {
    if (s[k] >= '0' && s[k] <= '9') ziffer = true;
    else if ((s[k] == '.' || s[k] == ',') && !punkt) punkt = true, s[k] = '.';
    else {
      if (ok) *ok = false;
      return 0;
    }
  }
  if (!ziffer) {
    if (ok) *ok = false;
    return 0;
  }
  return std::stod(s);
}

// "DD.MM.YYYY" into "YYYYMMDD"; shorter than 10 characters gives empty.
SCString PostingDatum(const SCString& text) {
  SCString t = TrimBlanks(text);
  if (t.GetLength() < 10) return SCString();
  return MidClipped(t, 7, 4) + MidClipped(t, 4, 2) + MidClipped(t, 1, 2);
}

// Sub-position of a posting: right-aligned in the field length when shorter;
// with `nullenWeg` the leading zeros from the first character become blanks.
SCString PostingUnterposition(const SCString& text, long laenge, bool nullenWeg) {
  SCString u = TrimBlanks(text);
  if (u.GetLength() < laenge) u = FitRight(u, laenge);
  if (nullenWeg) {
    std::string s = u.c_str();
    for (auto& c : s) {
      if (c != '0') break;
      c = ' ';
    }
    u = SCString(s.c_str());
  }
  return u;
}

}  // namespace

// ---- Dispatch ----

void SCSLSDOC::MdeBuchungVerteilen() {
  frame::LocalBlock blk;
  SammelModus = 1;
  SCString code;
  {
    Buchungsbeleg beleg(GV_STKPST_xmldata.Get());
    code = TrimBlanks(beleg.Wert("//@postingcode"));
  }
  if (code == "900" || code == "901") MdeMengeBuchen();
  else if (code == "903") MdeSeriennummerBuchen();
  else if (code == "908") MdeDruck908();
  else if (code == "890") MdePositionBuchen(890);
  else if (code == "891") MdePositionBuchen(891);
  else if (code == "892") MdePositionBuchen(892);
  else {
    // An empty code leaves the parameter empty: one blank in the text.
    Interaktion.sPar1 = code.IsEmpty() ? SCString() : code + "@";
    Interaktion.sMeldung = "F435093";
    MeldungSammelnOderZeigen();
  }
}

// ---- Position postings 890-892: reading and checks ----

void SCSLSDOC::MdePositionBuchen(long code) {
  frame::LocalBlock blk;
  const long a = static_cast<long>(appl);
  const long p = rtype::POSITION, k = KopfSatzart;
  auto melden = [&](const char* key) {
    Interaktion.sMeldung = key;
    MeldungSammelnOderZeigen();
  };
  auto formatiert = [&](double wert, long rt, long f) {
    FormatAnfrage.appl = a;
    FormatAnfrage.lModus = 1;
    FormatAnfrage.dWert = wert;
    FormatAnfrage.sFormat = DDf(rt, f);
    SvcFormatValue(FormatAnfrage);
    return RIGHT(FitRight(FormatAnfrage.sErgebnis, DDl(rt, f)), DDl(rt, f));
  };
  Mde = MdePosting{};
  Mde.Code = code;
  SCString belegText, posText, uposText;
  {
    Buchungsbeleg beleg(GV_STKPST_xmldata.Get());
    belegText = beleg.Wert("//@orderno");
    posText = beleg.Wert("//@posno");
    uposText = beleg.Wert("//@usstring1");
    Mde.Teil = TrimBlanksRight(beleg.Wert("//@itemno"));
    Mde.Menge = beleg.Wert("//@bookquantity");
    Mde.Status = beleg.Wert("//@usflag1");
    Mde.Preis = beleg.Wert("//@price");
    Mde.Datum[1] = PostingDatum(beleg.Wert("//@usdate1"));
    Mde.Datum[2] = PostingDatum(beleg.Wert("//@usdate2"));
    Mde.Datum[3] = PostingDatum(beleg.Wert("//@usdate3"));
    for (int i = 2; i <= 10; ++i) Mde.Zusatz[i] = beleg.Wert(("//@usstring" + std::to_string(i)).c_str());
    Mde.Benutzer = TrimBlanksRight(beleg.Wert("//@clientname"));
    if (Mde.Benutzer.IsEmpty()) Mde.Benutzer = GV_sbkurz.Get();
  }
  GV_STKPST_refcode = "";
  GV_STKPST_errortext = "";
  BelegVorhanden = WAHR;
  PositionVorhanden = code == 890 ? FALSCH : WAHR;
  NeuBepreisen = WAHR;
  // A quantity, price or status that is not a number is refused rather than
  // posted as 0.
  for (const SCString* zahl : {&Mde.Menge, &Mde.Preis, &Mde.Status}) {
    bool ok = true;
    PostingZahl(*zahl, &ok);
    if (!ok) {
      ParameterSetzen(Interaktion.sPar1, TrimBlanks(*zahl));
      melden("F435190");
      return;
    }
  }
  Mde.Beleg = formatiert(std::trunc(PostingZahl(belegText)), k, 1);
  Mde.PosNr = formatiert(std::trunc(PostingZahl(posText)), p, 11);
  Mde.UPos = PostingUnterposition(uposText, DDl(p, 12), true);

  KopfPuffer = BlankRecord(k);
  PutFieldIfDefined(KopfPuffer, k, 1, Mde.Beleg);
  OpKopf = 2;
  IndexKopf = 1;
  Antwort = 0;
  KopfIO();
  if (Antwort < 0) return;
  if (DbStatus != dbs::kOk) return melden("F435007");
  IsnKopf = LetzteIsn;
  KopfSatz = KopfGesichert = KopfPuffer;
  Belegart = MID(FieldTextIfDefined(KopfPuffer, k, 6), 1, 2);
  Mde.KopfZustand = Belegart;
  const SCString zustand = MID(Mde.KopfZustand, 1, 1);
  if (zustand == GutschriftKennung) return melden("F24A002");
  const SCString art1 = MID(RestKennungen, 1, 1), art3 = MID(RestKennungen, 3, 1);
  auto schluessel = [&](bool mitUpos) {
    SCString s = BlankRecord(p);
    PutFieldIfDefined(s, p, 9, Belegbuchstabe);
    PutFieldIfDefined(s, p, 10, Mde.Beleg);
    PutFieldIfDefined(s, p, 11, Mde.PosNr);
    if (mitUpos) PutFieldIfDefined(s, p, 12, Mde.UPos);
    return s;
  };
  auto gleichePosition = [&](const SCString& x, const SCString& y) {
    for (long f : {9L, 10L, 11L})
      if (FieldTextIfDefined(x, p, f) != FieldTextIfDefined(y, p, f)) return false;
    return true;
  };
  if (zustand == AbrufKennung && (code == 890 || code == 891)) {
    if (PostingZahl(Mde.PosNr) == 0) return melden("F435143");
    SCString haupt = schluessel(false);
    SCString such = haupt;
    ULONG isn = 0;
    long st = static_cast<long>(DbsSelect(a, p, 0, 1, haupt, isn));
    if ((st != dbs::kOk && st != dbs::kNextDelivered) || !gleichePosition(haupt, such) ||
        FieldTextIfDefined(haupt, p, 1) != art3)
      return melden("F435144");
    if (Mde.Teil.IsEmpty()) Mde.Teil = TrimBlanksRight(FieldTextIfDefined(haupt, p, 13));
    if (TrimBlanksRight(FieldTextIfDefined(haupt, p, 13)) != Mde.Teil) return melden("F435145");
    Mde.HauptPosition = haupt;
  }
  PosPuffer = schluessel(true);
  const SCString gesucht = PosPuffer;
  ULONG isn = 0;
  DbStatus = static_cast<long>(DbsSelect(a, p, 0, 1, PosPuffer, isn));
  IsnPosition = static_cast<long>(isn);
  if (code == 890) {
    if (PostingZahl(Mde.PosNr) > 0 && DbStatus == dbs::kOk && !IsBlank(Mde.UPos)) {
      ParameterSetzen(Interaktion.sPar1, TrimBlanks(Mde.PosNr));
      ParameterSetzen(Interaktion.sPar2, TrimBlanks(Mde.UPos));
      return melden("F435142");
    }
    if (Mde.Teil.IsEmpty()) return melden("F435146");
    PosPuffer = Mde.HauptPosition.IsEmpty() ? BlankRecord(p) : Mde.HauptPosition;
    MdePositionAnlegen();
    return;
  }
  if (DbStatus != dbs::kOk) {
    bool erste = IsBlank(Mde.UPos) && DbStatus == dbs::kNextDelivered && gleichePosition(PosPuffer, gesucht);
    if (!erste) {
      ParameterSetzen(Interaktion.sPar1, TrimBlanks(Mde.Beleg));
      ParameterSetzen(Interaktion.sPar2, TrimBlanks(Mde.PosNr));
      return melden("F574001");
    }
  }
  const SCString posTeil = TrimBlanksRight(FieldTextIfDefined(PosPuffer, p, 13));
  if (Mde.Teil.IsEmpty()) Mde.Teil = posTeil;
  if (Mde.Teil != posTeil) {
    ParameterSetzen(Interaktion.sPar1, posTeil);
    return melden("F435117");
  }
  if (FieldTextIfDefined(PosPuffer, p, 1) != art1) return melden("F435141");
  if (!IsBlank(FieldTextIfDefined(PosPuffer, p, 2))) {
    ParameterSetzen(Interaktion.sPar1, FieldTextIfDefined(PosPuffer, p, 2));
    return melden("F435002");
  }
  if (MID(FieldTextIfDefined(PosPuffer, p, 3), 1, 2) > SCString("39")) {
    ParameterSetzen(Interaktion.sPar1, "39");
    return melden("F731053");
  }
  if (code == 891) MdePositionAendern();
  else MdePositionErledigen();
}

// ---- Position postings: the work on the document ----

// Loads the position in PosPuffer (IsnPosition) with its dispo, part and
// stock records as the working copies of a change.
long SCSLSDOC::PositionFuerAenderungLaden() {
  SCSLSDOC& s = *this;
  const long a = static_cast<long>(s.appl);
  const long p = rtype::POSITION, d = rtype::DISPOSATZ;
  s.PosSatz = s.PosGelesen = s.PosPuffer;
  s.DispoLesen();
  if (s.Antwort < 0) return -1;
  s.DispoSatz = s.DispoAlt;
  s.TeilSatz = BlankRecord(rtype::TEILESTAMM);
  PutFieldIfDefined(s.TeilSatz, rtype::TEILESTAMM, 3, FieldTextIfDefined(s.PosSatz, p, 13));
  ULONG isn = 0;
  if (DbsSelect(a, rtype::TEILESTAMM, 0, 1, s.TeilSatz, isn) == dbs::kOk) s.IsnTeil = static_cast<long>(isn);
  s.TeilGeladen = s.TeilSatz;
  s.LagerSatz = BlankRecord(rtype::LAGERSATZ);
  PutFieldIfDefined(s.LagerSatz, rtype::LAGERSATZ, 3, FieldTextIfDefined(s.TeilSatz, rtype::TEILESTAMM, 3));
  PutFieldIfDefined(s.LagerSatz, rtype::LAGERSATZ, 4, MID(FieldTextIfDefined(s.DispoSatz, d, 8), 1, 3));
  if (DbsSelect(a, rtype::LAGERSATZ, 0, 1, s.LagerSatz, isn) == dbs::kOk) s.IsnLagerBestand = static_cast<long>(isn);
  s.LagerGeladen = s.LagerSatz;
  s.IsnLagerGeladen = s.IsnLagerBestand;
  s.IsnTeilGeladen = s.IsnTeil;
  s.PositionVorhanden = WAHR;
  s.ZeilenArt = 4;
  return 0;
}

long SCSLSDOC::MdeWerteUebernehmen() {
  frame::LocalBlock blk;
  const long a = static_cast<long>(appl);
  const long p = rtype::POSITION, d = rtype::DISPOSATZ;
  auto formatiert = [&](double wert, long rt, long f) {
    FormatAnfrage.appl = a;
    FormatAnfrage.lModus = 1;
    FormatAnfrage.dWert = wert;
    FormatAnfrage.sFormat = DDf(rt, f);
    SvcFormatValue(FormatAnfrage);
    return RIGHT(FitRight(FormatAnfrage.sErgebnis, DDl(rt, f)), DDl(rt, f));
  };
  const double menge = PostingZahl(Mde.Menge);
  if (Mde.Code == 891 && menge > 0) {
    const double q22 = FieldNumberIfDefined(DispoAlt, d, 22), q24 = FieldNumberIfDefined(DispoAlt, d, 24),
                 q26 = FieldNumberIfDefined(DispoAlt, d, 26);
    const double diff = menge - q22;
    const double n23 = std::max(0.0, q24 + diff);
    const double n26 = q26 > 0 ? q26 + diff : q26;
    const double n24 = q24 > 0 ? q24 + diff : q24;
    PutFieldIfDefined(DispoSatz, d, 22, formatiert(menge, d, 22));
    PutFieldIfDefined(DispoSatz, d, 23, formatiert(n23, d, 23));
    PutFieldIfDefined(DispoSatz, d, 26, formatiert(n26, d, 26));
    PutFieldIfDefined(DispoSatz, d, 24, formatiert(n24, d, 24));
    if (n26 < 0 || n24 < 0) {
      ParameterSetzen(Interaktion.sPar1, TrimBlanks(FieldTextIfDefined(DispoSatz, d, 24)));
      ParameterSetzen(Interaktion.sPar2, TrimBlanks(FieldTextIfDefined(DispoSatz, d, 26)));
      Interaktion.sMeldung = "F435140";
      MeldungSammelnOderZeigen();
      return 0;
    }
  }
  if (Mde.Code == 891) {
    const double status = PostingZahl(Mde.Status);
    if (status >= 10 && status <= 39) {
      SCString text = FitRight(TrimBlanks(Mde.Status), 2);
      PutFieldIfDefined(PosSatz, p, 3, text);
      if (text > SCString("09")) PutFieldIfDefined(DispoSatz, d, 2, text);
    }
  }
  if (Mde.Code == 890) {
    const SCString text = formatiert(menge, d, 22);
    for (long f : {22L, 23L, 26L, 24L}) PutFieldIfDefined(DispoSatz, d, f, RIGHT(FitRight(text, DDl(d, f)), DDl(d, f)));
  }
  const double preis = PostingZahl(Mde.Preis);
  if (MID(Mde.KopfZustand, 1, 1) != AbrufKennung && (preis > 0 || (Mde.Code == 890 && preis == 0)))
    PutFieldIfDefined(PosSatz, p, 23, formatiert(preis, p, 23));
  if (!Mde.Datum[1].IsEmpty()) {
    PutFieldIfDefined(DispoSatz, d, 31, Mde.Datum[1]);
    PutFieldIfDefined(PosSatz, p, 54, Mde.Datum[1]);
  }
  if (!Mde.Datum[2].IsEmpty()) PutFieldIfDefined(PosSatz, p, 126, Mde.Datum[2]);
  if (!Mde.Datum[3].IsEmpty()) PutFieldIfDefined(PosSatz, p, 125, Mde.Datum[3]);
  for (int i = 2; i <= 10; ++i) MdeZusatzfeldSetzen("PC89x-USSTRING" + STR(static_cast<long>(i)).Trim(), Mde.Zusatz[i]);
  return 1;
}

void SCSLSDOC::MdeZusatzfeldSetzen(const SCString& schluessel, const SCString& wert) {
  frame::LocalBlock blk;
  SCString w = TrimBlanks(wert);
  if (w.IsEmpty()) return;
  SCString ziel;
  IniQueryValue("STKPST", schluessel, ziel);
  ziel = TrimBlanks(ziel);
  if (ziel.GetLength() <= 4) return;
  long rt = 0;
  if (MID(ziel, 1, 4) == "D23F") rt = rtype::DISPOSATZ;
  else if (MID(ziel, 1, 4) == "D47F") rt = rtype::POSITION;
  else return;
  bool ok = true;
  const long feld = static_cast<long>(PostingZahl(MID(ziel, 5), &ok));
  if (!ok || feld <= 0 || !DDFeldDefiniert(rt, feld)) return;
  SCString& satz = rt == rtype::DISPOSATZ ? DispoSatz : PosSatz;
  const SCString format = DDf(rt, feld);
  if (MID(format, 1, 1) == "N" || MID(format, 1, 1) == "n") {
    FormatAnfrage.appl = static_cast<long>(appl);
    FormatAnfrage.lModus = 1;
    FormatAnfrage.dWert = PostingZahl(w);
    FormatAnfrage.sFormat = format;
    SvcFormatValue(FormatAnfrage);
    w = FormatAnfrage.sErgebnis;
  }
  PutFieldIfDefined(satz, rt, feld, BlankField(rt, feld));
  OverwriteFieldStartIfDefined(satz, rt, feld, w);
}

long SCSLSDOC::PositionsnummerErmitteln() {
  frame::LocalBlock blk;
  const long a = static_cast<long>(appl);
  const long p = rtype::POSITION;
  long schritt = Nummernschritt > 0 ? Nummernschritt : 10;
  SCString s = BlankRecord(p);
  PutFieldIfDefined(s, p, 9, Belegbuchstabe);
  PutFieldIfDefined(s, p, 10, Mde.Beleg);
  PutFieldIfDefined(s, p, 11, SCString(std::string(DDl(p, 11), '\xff').c_str()));
  PutFieldIfDefined(s, p, 12, SCString(std::string(DDl(p, 12), '\xff').c_str()));
  ULONG isn = 0;
  long st = static_cast<long>(DbsSelect(a, p, 0, 1, s, isn));
  auto gehoert = [&] {
    return FieldTextIfDefined(s, p, 9) == Belegbuchstabe && FieldTextIfDefined(s, p, 10) == Mde.Beleg;
  };
  bool fehler = false, gefunden = false;
  if (st == dbs::kOk || st == dbs::kNextDelivered || st == dbs::kNotFound) {
    if (st != dbs::kNotFound && gehoert()) gefunden = true;
    else {
      if (st == dbs::kNotFound) s = BlankRecord(p);
      st = static_cast<long>(DbsFetchPrev(a, p, 0, 1, s, isn));
      if (st == dbs::kOk || st == dbs::kOutsideRange) gefunden = gehoert();
      else if (st != dbs::kEndOfIndex) fehler = true;
    }
  } else {
    fehler = true;
  }
  long nummer = schritt;
  if (!fehler && gefunden) nummer = static_cast<long>(FieldNumberIfDefined(s, p, 11)) + schritt;
  const double grenze = std::pow(10.0, DDl(p, 11)) - 1;
  if (fehler || nummer > grenze) {
    ParameterSetzen(Interaktion.sPar1, TrimBlanks(Mde.Beleg));
    ParameterSetzen(Interaktion.sPar2, fehler ? TrimBlanks(STR(st)) : SCString());
    Interaktion.sMeldung = "F435148";
    MeldungSammelnOderZeigen();
    return 0;
  }
  Mde.PosNr = FitRight(TrimBlanks(STR(nummer)), DDl(p, 11));
  return 1;
}

long SCSLSDOC::UnterpositionsnummerErmitteln() {
  frame::LocalBlock blk;
  const long a = static_cast<long>(appl);
  const long p = rtype::POSITION;
  long schritt = UPOSBEIABRUF != 0 ? UPOSBEIABRUF : (UposSchritt >= 1 ? UposSchritt : 20);
  SCString s = BlankRecord(p);
  PutFieldIfDefined(s, p, 9, Belegbuchstabe);
  PutFieldIfDefined(s, p, 10, Mde.Beleg);
  PutFieldIfDefined(s, p, 11, Mde.PosNr);
  PutFieldIfDefined(s, p, 12, SCString(std::string(DDl(p, 12), '\xff').c_str()));
  ULONG isn = 0;
  long st = static_cast<long>(DbsSelect(a, p, 0, 1, s, isn));
  auto gehoert = [&] {
    return FieldTextIfDefined(s, p, 9) == Belegbuchstabe && FieldTextIfDefined(s, p, 10) == Mde.Beleg &&
           FieldTextIfDefined(s, p, 11) == Mde.PosNr;
  };
  bool gefunden = false;
  if (st == dbs::kOk || st == dbs::kNextDelivered || st == dbs::kNotFound) {
    if (st != dbs::kNotFound && gehoert()) gefunden = true;
    else {
      st = static_cast<long>(DbsFetchPrev(a, p, 0, 1, s, isn));
      gefunden = (st == dbs::kOk || st == dbs::kOutsideRange) && gehoert();
    }
  }
  long nummer = gefunden ? static_cast<long>(FieldNumberIfDefined(s, p, 12)) + schritt : 0;
  if (!gefunden || nummer > std::pow(10.0, DDl(p, 12)) - 1) {
    ParameterSetzen(Interaktion.sPar1, TrimBlanks(Mde.PosNr));
    ParameterSetzen(Interaktion.sPar2, st != 0 ? TrimBlanks(STR(st)) : SCString());
    Interaktion.sMeldung = "F435147";
    MeldungSammelnOderZeigen();
    return 0;
  }
  Mde.UPos = FitRight(TrimBlanks(STR(nummer)), DDl(p, 12));
  return 1;
}

void SCSLSDOC::MdePositionAnlegen() {
  frame::LocalBlock blk;
  const long p = rtype::POSITION, d = rtype::DISPOSATZ;
  // Kind defaults of the document (mask table, delivery switch) and the
  // position step of its number range; a stored document draws no number.
  KopfSatz = KopfPuffer;
  KopfDialogModus = 1;
  AusliefernVorbelegen();
  if (Nummernschritt == 0) {
    Antwort = 0;
    BelegnummerVergeben();
    if (Antwort < 0) {
      Antwort = 0;
      Nummernschritt = 10;
    }
  }
  const long uposSchritt = UposSchritt >= 1 ? UposSchritt : 20;
  const long posNr = static_cast<long>(PostingZahl(Mde.PosNr));
  const long uposNr = static_cast<long>(PostingZahl(Mde.UPos));
  SCString neuUpos = FitRight(TrimBlanks(STR(uposSchritt)), DDl(p, 12));
  if (posNr < 1) {
    if (PositionsnummerErmitteln() == 0) return;
    if (uposNr > 0) neuUpos = FitRight(TrimBlanks(STR(uposNr)), DDl(p, 12));
  } else if (uposNr < 1) {
    if (MID(Mde.KopfZustand, 1, 1) == AbrufKennung) {
      if (UnterpositionsnummerErmitteln() == 0) return;
      neuUpos = Mde.UPos;
    }
  } else {
    neuUpos = FitRight(TrimBlanks(STR(uposNr)), DDl(p, 12));
  }
  // The new line from the part, as the position line fills it.
  ZeilenArt = 4;
  PositionVorbelegen();
  if (VorbelegAblehnung != 0 || Antwort < 0) return;
  PutFieldIfDefined(PosSatz, p, 1, MID(RestKennungen, 1, 1));
  PutFieldIfDefined(PosSatz, p, 9, Belegbuchstabe);
  PutFieldIfDefined(PosSatz, p, 10, Mde.Beleg);
  PutFieldIfDefined(PosSatz, p, 11, Mde.PosNr);
  PutFieldIfDefined(PosSatz, p, 12, neuUpos);
  PutFieldIfDefined(PosSatz, p, 13, Mde.Teil);
  PutFieldIfDefined(DispoSatz, d, 9, Belegbuchstabe);
  PutFieldIfDefined(DispoSatz, d, 11, Mde.Beleg);
  PutFieldIfDefined(DispoSatz, d, 12, Mde.PosNr);
  PutFieldIfDefined(DispoSatz, d, 40, neuUpos);
  PositionAusTeil();
  if (Antwort < 0 || UebernahmeErgebnis != 0) {
    if (UebernahmeErgebnis != 0 && Antwort >= 0) {
      ParameterSetzen(Interaktion.sPar1, Mde.Teil);
      Interaktion.sMeldung = "F000052";
      MeldungSammelnOderZeigen();
    }
    Antwort = 0;
    return;
  }
  PositionVorhanden = FALSCH;
  if (MdeWerteUebernehmen() == 0) return;
  for (long stufe : {1L, 4L}) {
    WertModus = stufe;
    PositionswertBerechnen();
    if (Antwort < 0 || WertUeberlauf != 0) return;
  }
  if (PositionBedarfBuchen() == -1) return;
  if (DispoSatzSchreiben(1) == -1) return;
  if (PositionSatzSchreiben(1) == -1) return;
  AlleSperrenAufheben();
  KopfAbgleichen();
}

void SCSLSDOC::MdePositionAendern() {
  frame::LocalBlock blk;
  const long p = rtype::POSITION, d = rtype::DISPOSATZ;
  Antwort = 0;
  if (PositionFuerAenderungLaden() < 0) return;
  if (MdeWerteUebernehmen() == 0) return;
  for (long stufe : {1L, 4L}) {
    WertModus = stufe;
    PositionswertBerechnen();
    if (Antwort < 0 || WertUeberlauf != 0) return;
  }
  BedarfsmengeFortschreiben();
  if (BedarfFehler != 0) {
    Interaktion.sMeldung = "F531046";
    MeldungSammelnOderZeigen();
  }
  DispoPuffer = DispoSatz;
  PutFieldIfDefined(DispoPuffer, d, 6, MID(Tagesdatum, 1, 6));
  PutFieldIfDefined(DispoPuffer, d, 57, Mde.Benutzer);
  OpDispo = 4;
  Antwort = 0;
  DispoIO();
  if (Antwort < 0) return;
  PosPuffer = PosSatz;
  PutFieldIfDefined(PosPuffer, p, 5, MID(Tagesdatum, 1, 6));
  OpPosition = 4;
  SperreWarten = 1;
  PositionIO();
  SperreWarten = 0;
  if (Antwort < 0) return;
  KopfAbgleichen();
}

void SCSLSDOC::MdePositionErledigen() {
  frame::LocalBlock blk;
  const long p = rtype::POSITION, d = rtype::DISPOSATZ;
  if (DDFeldDefiniert(p, 216) && FieldNumberIfDefined(PosPuffer, p, 216) > 0) {
    ParameterSetzen(Interaktion.sPar1, TrimBlanks(FieldTextIfDefined(PosPuffer, p, 216)));
    Interaktion.sMeldung = "M435068";
    MeldungSammelnOderZeigen();
    return;
  }
  const SCString art = FieldTextIfDefined(PosPuffer, p, 1);
  if (art == MID(RestKennungen, 1, 1) || art == MID(RestKennungen, 2, 1)) {
    Antwort = 0;
    DispoLesen();
    if (Antwort < 0) return;
    if (ReservierungVorhanden(1, DispoAlt, 0) != 0) {
      Interaktion.sMeldung = "F435087";
      MeldungSammelnOderZeigen();
      return;
    }
    if (DDFeldDefiniert(d, 82) && FieldTextIfDefined(DispoAlt, d, 82) == "1") {
      Interaktion.sMeldung = "F435129";
      MeldungSammelnOderZeigen();
      return;
    }
  }
  PositionManuellErledigen(2);
  Antwort = 0;
  KopfAbgleichen();
}

// ---- Quantity postings 900 and 901 ----

void SCSLSDOC::MdeMengeBuchen() {
  frame::LocalBlock blk;
  const long a = static_cast<long>(appl);
  const long p = rtype::POSITION, d = rtype::DISPOSATZ, k = KopfSatzart;
  auto melden = [&](const char* key) {
    Interaktion.sMeldung = key;
    MeldungSammelnOderZeigen();
  };
  auto formatiert = [&](double wert, long rt, long f) {
    FormatAnfrage.appl = a;
    FormatAnfrage.lModus = 1;
    FormatAnfrage.dWert = wert;
    FormatAnfrage.sFormat = DDf(rt, f);
    SvcFormatValue(FormatAnfrage);
    return RIGHT(FitRight(FormatAnfrage.sErgebnis, DDl(rt, f)), DDl(rt, f));
  };
  SCString code, belegText, posText, uposText, menge, vonLager, snr, text4, text5;
  {
    Buchungsbeleg beleg(GV_STKPST_xmldata.Get());
    code = TrimBlanks(beleg.Wert("//@postingcode"));
    belegText = beleg.Wert("//@orderno");
    posText = beleg.Wert("//@posno");
    uposText = beleg.Wert("//@usstring1");
    menge = beleg.Wert("//@bookquantity");
    vonLager = beleg.Wert("//@fromstoreid");
    snr = beleg.Wert("//@serialno");
    text4 = beleg.Wert("//@usstring4");
    text5 = beleg.Wert("//@usstring5");
  }
  GV_STKPST_refcode = "";
  GV_STKPST_errortext = "";
  BelegVorhanden = WAHR;
  PositionVorhanden = WAHR;
  NeuBepreisen = WAHR;
  // A reported quantity that is not a number is refused, not posted as 0.
  bool mengeOk = true;
  double q = PostingZahl(menge, &mengeOk);
  if (!mengeOk) {
    ParameterSetzen(Interaktion.sPar1, TrimBlanks(menge));
    return melden("F435190");
  }
  const SCString belegNr = formatiert(std::trunc(PostingZahl(belegText)), k, 1);
  const SCString posNr = formatiert(std::trunc(PostingZahl(posText)), p, 11);
  if (TrimBlanks(uposText).IsEmpty()) uposText = SPACE(DDl(d, 40) - 2) + "10";
  const SCString upos = PostingUnterposition(uposText, DDl(p, 12), true);

  KopfPuffer = BlankRecord(k);
  PutFieldIfDefined(KopfPuffer, k, 1, belegNr);
  OpKopf = 0;
  IndexKopf = 1;
  Antwort = 0;
  KopfIO();
  if (Antwort < 0) return;
  if (DbStatus != dbs::kOk) return melden("F435007");
  IsnKopf = LetzteIsn;
  KopfSatz = KopfGesichert = KopfPuffer;
  Belegart = MID(FieldTextIfDefined(KopfPuffer, k, 6), 1, 2);
  KundenSatz = BlankRecord(rtype::KUNDE);
  PutFieldIfDefined(KundenSatz, rtype::KUNDE, 3, FieldTextIfDefined(KopfPuffer, k, 13));
  KundeLesen();
  if (Antwort < 0) return;
  if (DbStatus != dbs::kOk) return melden("F000152");
  IsnKunde = LetzteIsn;
  VorbelegSchritt = 1;
  KopfDialogModus = 1;
  KopfVorbelegen();
  if (Antwort < 0) return;
  KopfPuffer = KopfSatz;
  OpKopf = 3;
  KopfIO();
  if (Antwort < 0 || DbStatus != dbs::kOk) return;

  PosPuffer = BlankRecord(p);
  PutFieldIfDefined(PosPuffer, p, 9, Belegbuchstabe);
  PutFieldIfDefined(PosPuffer, p, 10, FieldTextIfDefined(KopfPuffer, k, 1));
  PutFieldIfDefined(PosPuffer, p, 11, posNr);
  PutFieldIfDefined(PosPuffer, p, 12, upos);
  ULONG isn = 0;
  if (DbsSelect(a, p, 0, 1, PosPuffer, isn) != dbs::kOk) {
    ParameterSetzen(Interaktion.sPar1, FieldTextIfDefined(KopfPuffer, k, 1));
    ParameterSetzen(Interaktion.sPar2, posNr);
    return melden("F574001");
  }
  IsnPosition = static_cast<long>(isn);
  if (FieldTextIfDefined(PosPuffer, p, 2) == "E") return melden("F000184");
  Antwort = 0;
  if (PositionFuerAenderungLaden() < 0) return;

  SCString viadat, lager = vonLager, vertrieb, zuFakt;
  const long l52 = DDl(p, 52);
  IniQueryValue("Viadat", "Lager", viadat);
  viadat = UCASE(viadat);
  if (!viadat.IsEmpty() && viadat.GetLength() < l52) viadat = FitLeft(viadat, l52);
  if (!viadat.IsEmpty()) {
    IniQueryValue("PGM109", "Vertriebslager", vertrieb);
    vertrieb = UCASE(vertrieb);
    lager = vertrieb;
    vertrieb = FitLeft(vertrieb, l52);
    double faktor = FieldNumberIfDefined(DispoSatz, d, 34);
    if (faktor == 0) faktor = 1;
    if (faktor != 1) q /= faktor;
    IniQueryValue("PGM109", "ZuFaktJN", zuFakt);
    PutFieldIfDefined(PosSatz, p, 47, "1");
  }
  double fakt = q, neu24 = q;
  if (code != "900") {
    fakt = FieldNumberIfDefined(DispoSatz, d, 26) + q;
    neu24 = FieldNumberIfDefined(DispoSatz, d, 24) + q;
  }
  if (zuFakt == "0") fakt = 0;
  else if (zuFakt == "N") fakt = FieldNumberIfDefined(DispoSatz, d, 26);
  PutFieldIfDefined(DispoSatz, d, 26, formatiert(fakt, d, 26));
  PutFieldIfDefined(DispoSatz, d, 24, formatiert(neu24, d, 24));
  PutFieldIfDefined(PosSatz, p, 26, "1");

  if (!TrimBlanksRight(lager).IsEmpty()) {
    SCString neu = UCASE(FitLeft(TrimBlanksRight(lager), l52));
    if (neu != UCASE(FieldTextIfDefined(PosSatz, p, 52))) {
      PutFieldIfDefined(PosSatz, p, 52, neu);
      PutFieldIfDefined(DispoSatz, d, 8, neu);
      LagerSatz = BlankRecord(rtype::LAGERSATZ);
      PutFieldIfDefined(LagerSatz, rtype::LAGERSATZ, 3, MidPadded(FieldTextIfDefined(TeilSatz, rtype::TEILESTAMM, 3), 1, 25));
      PutFieldIfDefined(LagerSatz, rtype::LAGERSATZ, 4, MID(FieldTextIfDefined(DispoSatz, d, 8), 1, 3));
      OpLagerBestand = 0;
      LagerBestandIO();
      if (Antwort < 0) return;
      if (DbStatus != dbs::kOk) {
        ParameterSetzen(Interaktion.sPar1, TrimBlanksRight(FieldTextIfDefined(TeilSatz, rtype::TEILESTAMM, 3)));
        ParameterSetzen(Interaktion.sPar2, TrimBlanksRight(neu));
        return melden("F000137");
      }
      IsnLagerBestand = LetzteIsn;
      BedarfsmengeFortschreiben();
      if (BedarfFehler != 0) return melden("F531046");
    }
  }
  if (!viadat.IsEmpty() && viadat != vertrieb) {
    DbStatus = LagerUmbuchungStarten("3193:/StartBV=311-4  /StartDialog=PGM139_4", viadat, vertrieb, menge);
    if (DbStatus != 0) return;
  }
  if (!viadat.IsEmpty()) {
    PutFieldIfDefined(DispoSatz, d, 44, FitLeft(FieldTextIfDefined(DispoAlt, d, 8), DDl(d, 8)));
    if (MID(FieldTextIfDefined(DispoAlt, d, 2), 1, 2) < SCString("39"))
      PutFieldIfDefined(DispoSatz, d, 2, FieldNumberIfDefined(DispoSatz, d, 23) > q ? "32" : "35");
  }
  if (!TrimBlanksRight(snr).IsEmpty()) {
    PutFieldIfDefined(PosSatz, p, 19, BlankField(p, 19));
    OverwriteFieldStartIfDefined(PosSatz, p, 19, snr);
  }
  if (!TrimBlanksRight(text4).IsEmpty()) {
    PutFieldIfDefined(PosSatz, p, 134, BlankField(p, 134));
    OverwriteFieldStartIfDefined(PosSatz, p, 134, text4);
  }
  if (!TrimBlanksRight(text5).IsEmpty()) {
    PutFieldIfDefined(PosSatz, p, 135, BlankField(p, 135));
    OverwriteFieldStartIfDefined(PosSatz, p, 135, text5);
  }
  // The value computation also sets the quantity to invoice from the ordered
  // quantity; the posting's own quantity to invoice stays.
  const SCString zuFakturieren = FieldTextIfDefined(DispoSatz, d, 26);
  WertModus = 1;
  Antwort = 0;
  PositionswertBerechnen();
  if (Antwort < 0 || WertUeberlauf != 0) return;
  PutFieldIfDefined(DispoSatz, d, 26, zuFakturieren);
  SCString vz;
  IniQueryValue("STKPST", code == "900" ? "PC900-VZ" : "PC901-VZ", vz);
  const long n = static_cast<long>(std::trunc(PostingZahl(vz)));
  if (n >= 10 && n <= 40 && FieldNumberIfDefined(PosSatz, p, 3) < n) {
    PutFieldIfDefined(PosSatz, p, 3, FitRight(TrimBlanks(STR(n)), 2));
    if (MID(FieldTextIfDefined(DispoSatz, d, 2), 1, 2) > SCString("09"))
      PutFieldIfDefined(DispoSatz, d, 2, FieldTextIfDefined(PosSatz, p, 3));
  }
  DispoPuffer = DispoSatz;
  PutFieldIfDefined(DispoPuffer, d, 6, MID(Tagesdatum, 1, 6));
  PutFieldIfDefined(DispoPuffer, d, 57, GV_sbkurz.Get());
  OpDispo = 4;
  DispoIO();
  if (Antwort < 0) return;
  PosPuffer = PosSatz;
  PutFieldIfDefined(PosPuffer, p, 5, MID(Tagesdatum, 1, 6));
  OpPosition = 4;
  SperreWarten = 1;
  PositionIO();
  SperreWarten = 0;
  if (Antwort < 0) return;
  KopfAbgleichen();
}

// ---- Serial-number postings 903 ----

void SCSLSDOC::MdeSeriennummerBuchen() {
  frame::LocalBlock blk;
  const long a = static_cast<long>(appl);
  const long p = rtype::POSITION, d = rtype::DISPOSATZ, k = KopfSatzart, s = rtype::SERIENNR,
             kd = rtype::KUNDE, t = rtype::TEILESTAMM;
  auto melden = [&](const char* key) {
    Interaktion.sMeldung = key;
    MeldungSammelnOderZeigen();
  };
  auto formatiert = [&](double wert, long rt, long f) {
    FormatAnfrage.appl = a;
    FormatAnfrage.lModus = 1;
    FormatAnfrage.dWert = wert;
    FormatAnfrage.sFormat = DDf(rt, f);
    SvcFormatValue(FormatAnfrage);
    return RIGHT(FitRight(FormatAnfrage.sErgebnis, DDl(rt, f)), DDl(rt, f));
  };
  auto kopie = [&](SCString& ziel, long zrt, long zf, const SCString& quelle, long qrt, long qf) {
    PutFieldIfDefined(ziel, zrt, zf, MidPadded(FieldTextIfDefined(quelle, qrt, qf), 1, DDl(zrt, zf)));
  };
  SCString snr, teil, belegText, posText, uposText, menge, name, datum, zuordnen, markieren;
  {
    Buchungsbeleg beleg(GV_STKPST_xmldata.Get());
    snr = beleg.Wert("//@serialno");
    teil = TrimBlanksRight(beleg.Wert("//@itemno"));
    belegText = beleg.Wert("//@orderno");
    posText = beleg.Wert("//@posno");
    uposText = beleg.Wert("//@usstring1");
    menge = beleg.Wert("//@bookquantity");
    name = TrimBlanksRight(beleg.Wert("//@clientname"));
    datum = TrimBlanks(beleg.Wert("//@usdate1"));
    zuordnen = beleg.Wert("//@usflag1");
    markieren = beleg.Wert("//@usflag2");
  }
  GV_STKPST_refcode = "";
  GV_STKPST_errortext = "";
  if (name.IsEmpty()) name = GV_sbkurz.Get();
  datum = datum.GetLength() >= 10 ? MID(datum, 7, 4) + MID(datum, 4, 2) + MID(datum, 1, 2) : SCString(GV_termin.Get());
  const bool zuordnung = zuordnen == "1";
  if (TrimBlanks(snr).IsEmpty()) return melden("F574025");
  bool mengeOk = true;
  const double q = PostingZahl(menge, &mengeOk);
  if (!mengeOk) {
    ParameterSetzen(Interaktion.sPar1, TrimBlanks(menge));
    return melden("F435190");
  }
  const SCString belegNr = formatiert(std::trunc(PostingZahl(belegText)), k, 1);
  const SCString posNr = formatiert(std::trunc(PostingZahl(posText)), p, 11);
  if (TrimBlanks(uposText).IsEmpty()) uposText = SPACE(DDl(d, 40) - 2) + "10";
  const SCString upos = PostingUnterposition(uposText, DDl(p, 12), false);

  ULONG isn = 0;
  KopfPuffer = BlankRecord(k);
  PutFieldIfDefined(KopfPuffer, k, 1, belegNr);
  if (DbsSelect(a, k, 0, 1, KopfPuffer, isn) != dbs::kOk) return melden("F435007");
  IsnKopf = static_cast<long>(isn);
  KundenSatz = BlankRecord(kd);
  PutFieldIfDefined(KundenSatz, kd, 3, FieldTextIfDefined(KopfPuffer, k, 13));
  if (DbsSelect(a, kd, 0, 1, KundenSatz, isn) != dbs::kOk) return melden("F000152");
  IsnKunde = static_cast<long>(isn);
  BelegVorhanden = WAHR;
  KopfSatz = KopfGesichert = KopfPuffer;
  Belegart = MID(FieldTextIfDefined(KopfPuffer, k, 6), 1, 2);
  VorbelegSchritt = 1;
  KopfDialogModus = 1;
  Antwort = 0;
  KopfVorbelegen();
  if (Antwort < 0) return;

  SCString pos = BlankRecord(p);
  PutFieldIfDefined(pos, p, 9, Belegbuchstabe);
  PutFieldIfDefined(pos, p, 10, FieldTextIfDefined(KopfPuffer, k, 1));
  PutFieldIfDefined(pos, p, 11, posNr);
  PutFieldIfDefined(pos, p, 12, upos);
  if (DbsSelect(a, p, 0, 1, pos, isn) != dbs::kOk) {
    ParameterSetzen(Interaktion.sPar1, FieldTextIfDefined(KopfPuffer, k, 1));
    ParameterSetzen(Interaktion.sPar2, posNr);
    return melden("F574001");
  }
  SCString dispo = BlankRecord(d);
  PutFieldIfDefined(dispo, d, 9, Belegbuchstabe);
  PutFieldIfDefined(dispo, d, 11, MidPadded(FieldTextIfDefined(KopfPuffer, k, 1), 1, DDl(d, 11)));
  PutFieldIfDefined(dispo, d, 12, FieldTextIfDefined(pos, p, 11));
  PutFieldIfDefined(dispo, d, 40, FieldTextIfDefined(pos, p, 12));
  if (DbsSelect(a, d, 0, 4, dispo, isn) != dbs::kOk) {
    ParameterSetzen(Interaktion.sPar1, TrimBlanks(FieldTextIfDefined(KopfPuffer, k, 1)) + "/" + TrimBlanks(posNr));
    return melden("F000151");
  }
  const SCString posTeil = TrimBlanksRight(FieldTextIfDefined(pos, p, 13));
  if (posTeil != teil) {
    ParameterSetzen(Interaktion.sPar1, posTeil);
    return melden("F435117");
  }
  TeilSatz = BlankRecord(t);
  PutFieldIfDefined(TeilSatz, t, 3, FieldTextIfDefined(pos, p, 13));
  if (DbsSelect(a, t, 0, 1, TeilSatz, isn) != dbs::kOk) {
    ParameterSetzen(Interaktion.sPar1, posTeil);
    return melden("F000052");
  }
  SCString mngText;
  IniQueryValue("STKPST", "PC903-MNG", mngText);
  const long mngFeld = static_cast<long>(std::trunc(PostingZahl(mngText)));
  const bool mengeSchreiben = mngFeld > 0 && DDFeldDefiniert(s, mngFeld);
  const SCString mengeText = formatiert(q, d, 22);
  auto datenbankFehler = [&](long st) {
    ParameterSetzen(Interaktion.sPar1, TrimBlanks(STR(st)));
    melden("F435094");
  };

  SCString satz = BlankRecord(s);
  PutFieldIfDefined(satz, s, 1, snr);
  PutFieldIfDefined(satz, s, 70, FieldTextIfDefined(pos, p, 13));
  long st = static_cast<long>(DbsSelect(a, s, 0, 1, satz, isn));
  if (st == dbs::kNextDelivered || st == dbs::kNotFound) {
    if (zuordnung) {
      ParameterSetzen(Interaktion.sPar1, snr);
      ParameterSetzen(Interaktion.sPar2, TrimBlanks(FieldTextIfDefined(KopfPuffer, k, 1)));
      Interaktion.sPar3 = posNr + "@" + SPACE(20);
      return melden("F454013");
    }
    satz = BlankRecord(s);
    PutFieldIfDefined(satz, s, 1, snr);
    PutFieldIfDefined(satz, s, 70, teil);
    kopie(satz, s, 2, TeilSatz, t, 4);
    kopie(satz, s, 8, dispo, d, 36);
    PutFieldIfDefined(satz, s, 9, "3");
    kopie(satz, s, 39, pos, p, 14);
    kopie(satz, s, 40, KundenSatz, kd, 4);
    kopie(satz, s, 41, KundenSatz, kd, 15);
    kopie(satz, s, 42, KundenSatz, kd, 16);
    kopie(satz, s, 43, pos, p, 10);
    kopie(satz, s, 79, pos, p, 11);
    kopie(satz, s, 80, pos, p, 12);
    const long adr[7] = {50, 51, 52, 53, 54, 55, 78};
    if (IsBlank(FieldTextIfDefined(KopfPuffer, k, 31))) {
      kopie(satz, s, 48, KundenSatz, kd, 3);
      const long kf[7] = {4, 11, 12, 14, 15, 16, 13};
      for (int i = 0; i < 7; ++i) kopie(satz, s, adr[i], KundenSatz, kd, kf[i]);
    } else {
      kopie(satz, s, 48, KopfPuffer, k, 31);
      if (IsBlank(FieldTextIfDefined(KopfPuffer, k, 32))) {
        const long kf[7] = {4, 11, 12, 14, 15, 16, 13};
        for (int i = 0; i < 7; ++i) kopie(satz, s, adr[i], Kunde86Satz, kd, kf[i]);
      } else {
        const long af[7] = {5, 6, 7, 9, 10, 11, 8};
        for (int i = 0; i < 7; ++i) kopie(satz, s, adr[i], AdresseSatz, rtype::ADRESSE, af[i]);
      }
    }
    kopie(satz, s, 71, dispo, d, 18);
    PutFieldIfDefined(satz, s, 73, datum);
    PutFieldIfDefined(satz, s, 74, name);
    PutFieldIfDefined(satz, s, 75, datum);
    if (mengeSchreiben) PutFieldIfDefined(satz, s, mngFeld, RIGHT(mengeText, DDl(s, mngFeld)));
    st = static_cast<long>(DbsInsert(a, s, satz, isn, 0));
    if (st != dbs::kOk && st != 42 && st != 44) return datenbankFehler(st);
  } else if (st != dbs::kOk) {
    return datenbankFehler(st);
  } else {
    const bool gleich = FieldTextIfDefined(satz, s, 43) == MidPadded(FieldTextIfDefined(pos, p, 10), 1, DDl(s, 43)) &&
                        FieldTextIfDefined(satz, s, 79) == MidPadded(FieldTextIfDefined(pos, p, 11), 1, DDl(s, 79)) &&
                        FieldTextIfDefined(satz, s, 80) == MidPadded(FieldTextIfDefined(pos, p, 12), 1, DDl(s, 80));
    const SCString f43 = FieldTextIfDefined(satz, s, 43);
    const bool frei = IsBlank(f43) || PostingZahl(f43) == 0;
    if (zuordnung ? (!frei && !gleich) : !gleich) {
      ParameterSetzen(Interaktion.sPar1, FieldTextIfDefined(satz, s, 43) + "/" + FieldTextIfDefined(satz, s, 79) + "/" +
                                             FieldTextIfDefined(satz, s, 80));
      return melden("F435118");
    }
    const SCString f39 = FieldTextIfDefined(satz, s, 39);
    const SCString p14 = MidPadded(FieldTextIfDefined(pos, p, 14), 1, DDl(s, 39));
    if (zuordnung ? (f39 != p14 && !IsBlank(f39)) : f39 != p14) {
      ParameterSetzen(Interaktion.sPar1, f39);
      ParameterSetzen(Interaktion.sPar2, FieldTextIfDefined(pos, p, 14));
      return melden("F435119");
    }
    st = static_cast<long>(DbsSelect(a, s, 1, 1, satz, isn));
    if (st != dbs::kOk) {
      ParameterSetzen(Interaktion.sPar1, "124");
      ParameterSetzen(Interaktion.sPar2, FieldTextIfDefined(pos, p, 10));
      return melden("F000245");
    }
    kopie(satz, s, 8, dispo, d, 36);
    kopie(satz, s, 71, dispo, d, 18);
    PutFieldIfDefined(satz, s, 73, datum);
    PutFieldIfDefined(satz, s, 74, BlankField(s, 74));
    PutFieldIfDefined(satz, s, 74, name);
    if (zuordnung) {
      kopie(satz, s, 43, pos, p, 10);
      kopie(satz, s, 79, pos, p, 11);
      kopie(satz, s, 80, pos, p, 12);
      kopie(satz, s, 39, pos, p, 14);
    }
    if (mengeSchreiben) PutFieldIfDefined(satz, s, mngFeld, RIGHT(mengeText, DDl(s, mngFeld)));
    st = static_cast<long>(DbsUpdate(a, s, satz, isn, 0));
    if (st != dbs::kOk && st != 42 && st != 44) return datenbankFehler(st);
  }

  SCString snrFeld;
  IniQueryValue("STKPST", "PC903-SNRfeld", snrFeld);
  const bool snrSchreiben = UCASE(MID(snrFeld, 1, 1)) != "N";
  bool marke = markieren == "1";
  if (!snrSchreiben && !marke) return;
  if (DbsSelect(a, p, 1, 1, pos, isn) != dbs::kOk) {
    ParameterSetzen(Interaktion.sPar1, "47");
    ParameterSetzen(Interaktion.sPar2, FieldTextIfDefined(KopfPuffer, k, 1));
    return melden("F000245");
  }
  if (marke && FieldTextIfDefined(pos, p, 26) == "1") marke = false;
  if (!snrSchreiben && !marke) {
    DbsUnlock(a, p, 0, isn);
    return;
  }
  if (snrSchreiben) {
    PutFieldIfDefined(pos, p, 19, BlankField(p, 19));
    OverwriteFieldStartIfDefined(pos, p, 19, snr);
  }
  if (marke) PutFieldIfDefined(pos, p, 26, "1");
  PutFieldIfDefined(pos, p, 5, MID(Tagesdatum, 1, 6));
  st = static_cast<long>(DbsUpdate(a, p, pos, isn, 0));
  if (st != dbs::kOk && st != 42 && st != 44) return datenbankFehler(st);
}

// ---- Print posting 908 ----

void SCSLSDOC::MdeDruck908() {
  frame::LocalBlock blk;
  const long a = static_cast<long>(appl);
  SCString texte[6], snr, medium;
  {
    Buchungsbeleg beleg(GV_STKPST_xmldata.Get());
    for (int i = 1; i <= 5; ++i) texte[i] = beleg.Wert(("//@usstring" + std::to_string(i)).c_str());
    snr = beleg.Wert("//@serialno");
    medium = beleg.Wert("//@documentno");
  }
  GV_STKPST_refcode = "";
  GV_STKPST_errortext = "";
  SCString t1, t2;
  if (MilReadMDDTab(a, "PC908", 100, t1, t2) != 0) {
    Interaktion.sMeldung = "FPC9082";
    MeldungSammelnOderZeigen();
    return;
  }
  const long l = DDl(rtype::SERIENNR, 1);
  Druckpuffer = SPACE(549);
  long n = 0;
  auto ablegen = [&](const SCString& text) {
    OverwriteAt(Druckpuffer, 50 + 25 * n, MidPadded(text, 1, l));
    ++n;
  };
  for (int i = 1; i <= 5 && n < 20; ++i)
    if (!TrimBlanksRight(texte[i]).IsEmpty()) ablegen(texte[i]);
  if (!TrimBlanksRight(snr).IsEmpty()) {
    SCString liste = "(" + TrimBlanksRight(snr) + ")";
    long stelle = 0;
    while (n < 20) {
      SCString arg = liste.XprArgument(stelle);
      if (arg.IsEmpty()) break;
      ablegen(arg);
    }
  }
  if (n == 0) {
    Interaktion.sMeldung = "FPC9081";
    MeldungSammelnOderZeigen();
    return;
  }
  FormatAnfrage.appl = a;
  FormatAnfrage.lModus = 1;
  FormatAnfrage.dWert = static_cast<double>(n);
  FormatAnfrage.sFormat = "n2   ";
  SvcFormatValue(FormatAnfrage);
  OverwriteAt(Druckpuffer, 1, RIGHT(FitRight(FormatAnfrage.sErgebnis, 2), 2));
  MilSetForm(a, "PC908", 1, nullptr);
  MilCreateStdFormHeader(a);
  MilSetErrorText(a, 0);
  if (!TrimBlanks(medium).IsEmpty()) {
    long rc = MilSetChannelMedium(a, 1, TrimBlanks(medium).c_str());
    if (rc != 0) {
      Interaktion.sPar1 = TrimBlanks(medium) + "@";
      Interaktion.sPar2 = TrimBlanks(STR(rc)) + "@";
      Interaktion.sPar3 = "1@" + SPACE(18);
      Interaktion.sMeldung = "FPC9083";
      MeldungSammelnOderZeigen();
      return;
    }
  }
  GV_print = 1L;
  MilTogglePrintState(a, 1);
  MilOpenPrinter(a, 0, 1, 1, nullptr);
  for (long i = 1; i <= n; ++i) {
    OverwriteAt(Druckpuffer, 25, MID(Druckpuffer, 25 + 25 * i, l));
    MilPrint(a, 100, nullptr);
  }
  MilClosePrinter(a, 0, nullptr);
}
