// Raw cost and gross margin of a sales-document line: the raw price per
// part unit from the source chosen by character 44 of the flag string (part
// price 6.22, the prices 27.14 / 27.24 of the stock data, or the field named
// by INI PGM158 RohPreis), converted into the document currency, times the
// quantity; the gross margin (net value 50 less raw cost) goes into position
// field 51. Notices for a raw price of 0 (M435008) and a margin below the
// minimum percentage of "P435 ALL" (M435009).
#include <vector>

#include "euro/euro.h"
#include "frame/fields.h"
#include "runlib/ini.h"
#include "slsdoc.h"

using namespace frame::fields;

namespace {
// The three arguments of a field reference "(record type, field, mode)".
std::vector<long> Argumente(const SCString& text) {
  std::vector<long> werte;
  SCString rest = text;
  rest.Replace("(", " ");
  rest.Replace(")", " ");
  long start = 0;
  const std::string s = rest.str();
  for (size_t i = 0; i <= s.size(); ++i) {
    if (i == s.size() || s[i] == ',') {
      const std::string teil = s.substr(static_cast<size_t>(start), i - static_cast<size_t>(start));
      werte.push_back(WholeNumber(TrimBlanks(SCString(teil.c_str()))));
      start = static_cast<long>(i) + 1;
    }
  }
  return werte;
}
}  // namespace

long SCSLSDOC::RohpreisErmitteln() {
  frame::LocalBlock blk;
  const long a = static_cast<long>(appl);
  const long p = rtype::POSITION, d = rtype::DISPOSATZ, t = rtype::TEILESTAMM, t27 = rtype::TEILEDISPO;
  auto eins = [](double x) { return x == 0 ? 1 : x; };
  KursQuelle = 1;
  KursErmitteln();
  if (Antwort < 0) return 1;
  double preiseinheit = eins(FieldNumberIfDefined(TeilSatz, t, 23));
  double teilpreis = FieldNumberIfDefined(TeilSatz, t, 22);
  if (!RohTeileingabe && ZeilenArt == 5) {
    if (FieldNumberIfDefined(PosSatz, p, 58) == 0 && FieldTextIfDefined(PosSatz, p, 59) != "1") {
      PutFieldIfDefined(PosSatz, p, 58, FieldTextIfDefined(TeilSatz, t, 22));
      PutFieldIfDefined(PosSatz, p, 59, "0");
    }
    teilpreis = FieldNumberIfDefined(PosSatz, p, 58);
  }
  teilpreis /= preiseinheit;
  // Unit factor between the part's unit and the unit of its stock data.
  EinheitSatz = BlankRecord(rtype::EINHEITUMR);
  PutFieldIfDefined(EinheitSatz, rtype::EINHEITUMR, 1, FieldTextIfDefined(TeilSatz, t, 13));
  PutFieldIfDefined(EinheitSatz, rtype::EINHEITUMR, 2, FieldTextIfDefined(Teil27Satz, t27, 7));
  PutFieldIfDefined(EinheitSatz, rtype::EINHEITUMR, 3, FieldTextIfDefined(TeilSatz, t, 3));
  OpEinheit = 0;
  EinheitUmrechnungIO();
  if (Antwort < 0) return 1;
  double faktor = 1;
  if (EinheitenVerschieden && DbStatus == dbs::kOk) {
    preiseinheit = eins(FieldNumberIfDefined(EinheitSatz, rtype::EINHEITUMR, 8));
    faktor = FieldNumberIfDefined(EinheitSatz, rtype::EINHEITUMR, 4) / eins(FieldNumberIfDefined(EinheitSatz, rtype::EINHEITUMR, 5));
  }
  RohFaktor = faktor;
  const double preis2 = FieldNumberIfDefined(Teil27Satz, t27, 14) / (faktor * preiseinheit);
  const double preis3 = FieldNumberIfDefined(Teil27Satz, t27, 24) / (faktor * preiseinheit);

  // The field named by PGM158 RohPreis.
  long quelle = WholeNumber(MID(RestKennungen, 44, 1));
  double feldwert = 0;
  bool verweis = false;
  SCString ini;
  IniQueryValue("PGM158", "RohPreis", ini);
  if (!TrimBlanks(ini).IsEmpty()) {
    const auto arg = Argumente(TrimBlanks(ini));
    if (arg.size() >= 2 && (arg[0] == t || arg[0] == t27 || arg[0] == rtype::TEILEEINKAUF) && DDFeldDefiniert(arg[0], arg[1])) {
      verweis = true;
      SCString satz = arg[0] == t ? TeilSatz : arg[0] == t27 ? Teil27Satz : Teil104Satz;
      if (arg[0] == rtype::TEILEEINKAUF && PositionVorhanden) {
        satz = BlankRecord(rtype::TEILEEINKAUF);
        PutFieldIfDefined(satz, rtype::TEILEEINKAUF, 1, FieldTextIfDefined(TeilSatz, t, 3));
        if (DbsSelect(a, rtype::TEILEEINKAUF, 0, 1, satz) != dbs::kOk) satz = BlankRecord(rtype::TEILEEINKAUF);
      }
      feldwert = FieldNumberIfDefined(satz, arg[0], arg[1]);
      if (arg.size() >= 3 && arg[2] == 2) feldwert /= faktor * preiseinheit;
      else feldwert /= eins(FieldNumberIfDefined(TeilSatz, t, 23));
    }
  }
  if (quelle == 4 && !verweis) quelle = 1;

  bool fertig = false;
  double rohpreis = 0;
  RohKosten = 0;
  if (RohTeileingabe || ZeilenArt != 5) {
    if (FieldNumberIfDefined(PosSatz, p, 58) != 0 && RohTeileingabe) {
      RohKosten = FieldNumberIfDefined(DispoSatz, d, 22) * FieldNumberIfDefined(PosSatz, p, 58) /
                  eins(FieldNumberIfDefined(DispoSatz, d, 37));
      fertig = true;
    } else {
      rohpreis = quelle == 1 ? teilpreis : quelle == 2 ? preis2 : quelle == 3 ? preis3 : quelle == 4 ? feldwert : 0;
      if (rohpreis == 0 && UCASE(TrimBlanks(ROHPRS0)) != "Y") {
        rohpreis = teilpreis;
        if (rohpreis == 0) rohpreis = preis2;
        if (rohpreis == 0) rohpreis = preis3;
      }
    }
  } else {
    rohpreis = teilpreis;
  }
  if (!fertig) {
    const SCString beleg = IsBlank(FieldTextIfDefined(WaehrungSatz, rtype::WAEHRUNG, 1))
                               ? Lwkz
                               : FieldTextIfDefined(WaehrungSatz, rtype::WAEHRUNG, 1);
    double umgerechnet = 0;
    EUR_Waeh(a, beleg, Lwkz, Kurs, rohpreis, 1, umgerechnet);
    rohpreis = umgerechnet;
    bool hinweis = true;
    if (!RohTeileingabe) {
      if (!PositionVorhanden && ZeilenArt == 4) {
        rohpreis = 0;
        hinweis = false;
      } else if (!RohTeilBehalten) {
        hinweis = false;
      }
    }
    if (hinweis && rohpreis == 0 && !RohLeise && UCASE(TrimBlanks(COMSGROH)) == "Y") SvcConfirmBox("M435008", a);
    RohFaktor = eins(FieldNumberIfDefined(DispoSatz, d, 34));
    RohKosten = FieldNumberIfDefined(DispoSatz, d, 22) * RohFaktor * rohpreis;
  }
  auto betrag = [&](double wert, SCString& text) {
    FormatAnfrage.appl = a;
    FormatAnfrage.lModus = 1;
    FormatAnfrage.dWert = wert;
    FormatAnfrage.sFormat = DDf(t, 27);
    if (SvcFormatValue(FormatAnfrage) != 0 || FormatAnfrage.lFehler != 0) return false;
    text = FitRight(TrimBlanks(FormatAnfrage.sErgebnis), DDl(p, 51));
    return true;
  };
  SCString text;
  if (betrag(RohKosten, text)) RohKosten = VAL(TrimBlanks(text));
  RohErtrag = FieldNumberIfDefined(PosSatz, p, 50) - RohKosten;
  if (betrag(RohErtrag, text)) PutFieldIfDefined(PosSatz, p, 51, text);
  if (RohErtrag >= RohKosten * RohProzent / 100) return 1;
  if (RohLeise || (ZeilenArt == 5 && !RohTeileingabe)) return 1;
  if (UCASE(TrimBlanks(COMSGROH)) != "N") {
    SvcConfirmBox("M435009", a);
    return 0;
  }
  return 1;
}
