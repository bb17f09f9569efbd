// The spare-parts explosion: the parts list of a machine or assembly walked
// into the spare-parts table, one group row per direct component and below
// it one row per spare part found under that component (part field 58 the
// spare-part class, filtered by the class of the spare-parts dialog). A
// spare part that occurs twice in one group is one row with the summed
// quantity. The walk does not look below a spare part.
#include "frame/fields.h"
#include "runlib/ini.h"
#include "slsdoc.h"

using namespace frame::fields;

long SCSLSDOC::ErsatzteileAufloesen(const SCString& teil) {
  frame::LocalBlock blk;
  const long a = static_cast<long>(appl);
  const long t = rtype::TEILESTAMM, sl = rtype::STUECKLISTE;
  ErsatzteilTabelle.set_column_count(4);
  ErsatzteilTabelle.delete_all_rows();
  ErsatzteilZeilen = 0;
  const SCString kopf = FitLeft(FieldTextIfDefined(teil, t, 3), 25);
  IniLesen("SLSDOC", "ET-STL-Menge");
  const long mengenArt = TrimBlanks(IniText) == "2" ? 2 : 1;
  double basis = FieldNumberIfDefined(teil, t, 15);
  if (basis == 0) basis = 1;
  double stufenMenge[kSLMaxStufen + 2] = {};
  stufenMenge[1] = 1 / basis;
  long ergebnis = 5, gruppe = -1;
  const SCString klasse = MID(ErsatzteilKlasse + " ", 1, 1);
  const SCString stichtag = IsBlank(ErsatzteilStichtag) ? MID(GV_termin.Get() + "        ", 1, 8) : ErsatzteilStichtag;
  auto zeigen = [&](const char* schluessel, const SCString& par1, const SCString& par2) {
    Interaktion.sPar1 = SCString(20, ' ');
    Interaktion.sPar2 = SCString(20, ' ');
    if (!par1.IsEmpty()) ParameterSetzen(Interaktion.sPar1, par1);
    if (!par2.IsEmpty()) ParameterSetzen(Interaktion.sPar2, par2);
    Interaktion.sMeldung = schluessel;
    MeldungZeigen();
  };
  auto teilLesen = [&](const SCString& nummer, SCString& satz) {
    satz = BlankRecord(t);
    PutField(satz, t, 3, nummer);
    ULONG isn = 0;
    return DbsSelect(a, t, 0, 1, satz, isn) == dbs::kOk;
  };
  auto zeileAnhaengen = [&](const SCString& isn, const char* art, const SCString& menge, const SCString& nummer) {
    const long r = ErsatzteilTabelle.insert_row(-1);
    if (r < 0) return r;
    GridRt& z = ErsatzteilTabelle.row(r);
    z.set_data(0, isn);
    z.set_data(1, art);
    z.set_data(2, menge);
    z.set_data(3, nummer);
    ErsatzteilZeilen = ErsatzteilTabelle.row_count();
    return r;
  };

  SLKopfTeil = kopf;
  SLOhneUnterzeilen = 1;
  SLSchritt = 1;
  SCString eltern = BlankRecord(t), komponente;
  for (;;) {
    NaechsteStuecklistenzeile();
    if (SLEnde == 2) return ergebnis;
    if (SLEnde != 0) {
      zeigen("F829001", SCString(), SCString());
      return 3;
    }
    AbbruchAnfrage.appl = a;
    AbbruchAnfrage.sText = TrimBlanks(FieldTextIfDefined(SLZeile, sl, 7));
    SvcCancelBox(AbbruchAnfrage);
    if (AbbruchAnfrage.lAbbruch != 0) return 5;
    const long L = SLStufe;
    double elternBasis = 1;
    if (L > 1) {
      const SCString nr = FieldTextIfDefined(SLZeile, sl, 3);
      if (FitLeft(FieldTextIfDefined(eltern, t, 3), 25) != FitLeft(nr, 25) && !teilLesen(nr, eltern)) {
        zeigen("F000053", TrimBlanks(nr), SCString());
        return 1;
      }
      elternBasis = FieldNumberIfDefined(eltern, t, 15);
      if (elternBasis == 0) elternBasis = 1;
    }
    double menge = FieldNumberIfDefined(SLZeile, sl, 8) * stufenMenge[L] / elternBasis;
    if (SLmenge0 == 1 && menge == 0) menge = 1;
    stufenMenge[L + 1] = menge;
    double umgerechnet = 0;
    if (StuecklistenMengeUmrechnen(1, L == 1 ? 1 : stufenMenge[L], SLZeile, umgerechnet) != 0) {
      menge = umgerechnet;
      stufenMenge[L + 1] = umgerechnet;
    }
    const SCString nummer = FitLeft(FieldTextIfDefined(SLZeile, sl, 7), 25);
    if (nummer == kopf) {
      zeigen("F000117", TrimBlanks(kopf), SCString());
      return 2;
    }
    SLSchritt = 4;
    if (SLmenge0 == 0 && menge == 0) continue;
    if (!StuecklistenzeileGueltig(SLZeile, stichtag)) continue;
    if (!IsBlank(FieldTextIfDefined(SLZeile, sl, 1))) continue;
    SLSchritt = 3;
    const SCString isnText = TrimBlanks(STR(static_cast<double>(SLEbenen[L].zIsn)));
    if (L == 1) {
      gruppe = zeileAnhaengen(isnText, "2", "0", nummer);
      if (gruppe < 0) {
        zeigen("F000231", "Neue SL-Tpos ", "InsertRow");
        return 4;
      }
      continue;
    }
    if (!teilLesen(nummer, komponente)) {
      zeigen("F000053", TrimBlanks(nummer), SCString());
      return 1;
    }
    const SCString ersatzKlasse = MID(FieldTextIfDefined(komponente, t, 58) + " ", 1, 1);
    if (ersatzKlasse == " ") continue;
    SLSchritt = 4;
    if (klasse == "1" && ersatzKlasse != "1") continue;
    if (klasse == "2" && ersatzKlasse != "1" && ersatzKlasse != "2") continue;
    if (klasse == "3" && ersatzKlasse != "1" && ersatzKlasse != "2" && ersatzKlasse != "3") continue;
    double ersatzMenge = FieldNumberIfDefined(SLZeile, sl, 8);
    if (mengenArt == 2 && DDFeldDefiniert(t, 213)) {
      ersatzMenge = FieldNumberIfDefined(komponente, t, 213);
      if (ersatzMenge <= 0) ersatzMenge = 1;
    }
    bool summiert = false;
    if (gruppe >= 0 && ErsatzteilTabelle.row(gruppe).get_data(1) == "1") {
      for (long r = gruppe + 1; r < ErsatzteilTabelle.row_count(); ++r) {
        GridRt& z = ErsatzteilTabelle.row(r);
        if (z.get_data(3) != nummer) continue;
        z.set_data(2, CompactNumberText(Number(z.get_data(2)) + ersatzMenge));
        summiert = true;
        break;
      }
    }
    if (summiert) continue;
    if (zeileAnhaengen(isnText, "0", CompactNumberText(ersatzMenge), nummer) < 0) {
      zeigen("F000231", "Neue SL-Pos ", "InsertRow");
      return 4;
    }
    if (gruppe >= 0) ErsatzteilTabelle.row(gruppe).set_data(1, "1");
    ergebnis = 0;
  }
}
