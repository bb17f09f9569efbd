// Intrastat arrivals of a purchase invoice: one statistics record (record
// type 61) for every position whose goods come from another member state,
// numbered on from the month's highest running number. A reported position
// carries "1" in character 10 of its field 21, the invoice header the same
// in its field 4 once every position went through.
//
// The records of one call are written in one unit of work: after any error
// none of them stays and no position keeps its mark, so an invoice is never
// half reported. A position refused as a duplicate key leaves the header
// unmarked, so the next save reports it.
#include <string>
#include <vector>

#include "frame/fields.h"
#include "modutil/modutil.h"
#include "purinv.h"
#include "runlib/dbs.h"
#include "runlib/dd.h"
#include "runlib/ini.h"

namespace ff = frame::fields;
using modutil::DDFeldDefiniert;

namespace {

SCString Zahl(long n) { return SCString(std::to_string(n)); }

}  // namespace

long SCPURINV::intrastat(long listeNr, long probe) {
  if (gutschrift == 1) return 0;
  const long spezial = ausINI_Long("PURINV", "IntrastatSpezial", 0);
  const bool mit117 = DDFeldDefiniert(117, 41) && getS(125, 11) != leer(125, 11);
  // A field of a buffer when the dictionary knows it, blanks trimmed; "" otherwise.
  auto wert = [this](long puffer, long feld) -> SCString {
    return DDFeldDefiniert(satzNrAusPuffer(puffer), feld) ? getS(puffer, feld, "T") : SCString();
  };
  auto aus117 = [&](long feld, SCString& ziel) {
    if (!mit117) return;
    SCString v = wert(117, feld);
    if (!v.IsEmpty()) ziel = v;
  };
  SCString eigen = ff::MidPadded(parSatzPG157, 9, 2);
  if (ff::IsBlank(eigen)) eigen = ff::MidPadded(parSatzPG157, 12, 2);
  const SCString datum = getS(125, 14);
  const SCString monat = ff::MidPadded(datum, 5, 2);
  const SCString jahr = ff::MidPadded(datum, 3, 2);
  const bool mitJahr = DDFeldDefiniert(61, 31);
  const bool mitPos = DDFeldDefiniert(61, 34);
  auto gleicherMonat = [&](const SCString& satz) {
    return ff::FieldText(satz, 61, 4) == monat && (!mitJahr || ff::FieldText(satz, 61, 31) == jahr);
  };

  dbs::UnitOfWork einheit(ApplHandle());
  if (!probe && !einheit.begun()) {
    dbStatus = static_cast<long>(einheit.status());
    meldung("F755011");
    return dbStatus;
  }
  // RE rows marked in this call, with their position as it was.
  std::vector<std::pair<long, SCString>> markiert;
  long fehler = 0;          // 9 numbering, a database status, -9 or -1
  bool doppelt = false;     // a position refused as a duplicate key
  long letzteNr = 0;        // highest running number of the month known, 0 none
  GridRtBase& l = liste(listeNr);
  for (long zeile = 0; zeile < l.row_count(); ++zeile) {
    long bp = -1, re = -1;
    // Order and invoice data of the position; its print copies are not
    // needed here (program 751 keeps none).
    if (!getRows(zeile, listeNr, bp, re) || !getRePos("", bp, re)) {
      fehler = -9;
      break;
    }
    if (DDFeldDefiniert(104, 47) && ff::Number(getS(104, 47)) != 0) continue;
    if (ff::CharAt(getS(128, 21), 10) == '1') continue;
    SCString land = wert(1100, 169);
    aus117(41, land);
    if (land.IsEmpty() ? getS(125, 16).Left(2) == eigen : land == eigen) continue;
    long bst = suchRowBST(getS(128, 9));
    if (bst < 0 || !getBkoAusBST(bst)) {
      fehler = -9;
      break;
    }

    // Running number: one past the highest of the month.
    b61 = ff::BlankRecord(61);
    setToScs(61, 4, monat);
    setToScs(61, 5, "00");
    setToScs(61, 6, "999999");
    if (mitJahr) setToScs(61, 31, jahr);
    if (!probe) {
      SCString such = b61;
      long isn61 = 0;
      if (!DbsSelectChk(such, 61, 0, 1, isn61)) {
        fehler = dbStatus;
        break;
      }
      if (dbStatus == 0) {
        fehler = 9;
      } else {
        bool gefunden = dbStatus == static_cast<long>(dbs::kNextDelivered) && gleicherMonat(such);
        // The record before the search key; at the end of the table that is
        // the last record, which may well be of this month.
        if (!gefunden) {
          if (!DbsFetchPrevChk(such, 61, 0, 1, isn61))
            fehler = 9;
          else
            gefunden = dbStatus == 0 && gleicherMonat(such);
        }
        if (gefunden) letzteNr = ff::WholeNumber(ff::FieldText(such, 61, 6));
      }
      if (fehler == 0 && letzteNr + 1 > 999999) fehler = 9;
      if (fehler != 0) {
        if (fehler == 9) meldung("F465005");
        break;
      }
    }
    const SCString nr = ff::FitRight("00000" + Zahl(letzteNr + 1), 6);

    SCString warenNr = wert(107, 67);
    if (warenNr.IsEmpty()) warenNr = wert(6, 35);
    warenNr = ff::FitLeft(warenNr, DDl(61, 19, 1));
    SCString text46 = ff::BlankRecord(46);
    ff::PutField(text46, 46, 1, "EGW");
    ff::PutField(text46, 46, 2, warenNr);
    ff::PutField(text46, 46, 10, "   1");
    {
      long isn46 = 0;
      if (!DbsSelectChk(text46, 46, 0, 1, isn46)) {
        fehler = dbStatus;
        break;
      }
      if (dbStatus != 0) text46 = ff::BlankRecord(46);
    }
    const SCString posEinheit = getS(128, 68);
    SCString zusEinheit = ff::MidPadded(text46, 110, DDl(25, 2, 1));
    if (ff::IsBlank(zusEinheit)) zusEinheit = posEinheit;
    double f1 = 1, f2 = 1;
    {
      SCString e1 = posEinheit, e2 = zusEinheit;
      if (holeUmrechFaktor(getS(128, 19), e1, e2, "", "", f1, f2) != 0) f1 = f2 = 1;
    }
    const double menge = umrechMenge(getS(128, 63), "1", getS(128, 62), posEinheit, getS(128, 64));

    setToScs(61, 1, "1");
    setToScs(61, 2, "1");
    setToScs(61, 6, nr);
    setToScs(61, 8, ff::MidPadded(parSatzPG157, 31, DDl(61, 8, 1)));
    setToScs(61, 9, ff::MidPadded(parSatzPG157, 45, DDl(61, 9, 1)));
    setToScs(61, 10, ff::MidPadded(parSatzPG157, 35, DDl(61, 10, 1)));
    if (IniValueIsTrue("INTRASTAT", "StandortEK") && DDFeldDefiniert(148, 11) && !wert(106, 105).IsEmpty()) {
      SCString ort = ff::BlankRecord(148);
      ff::PutField(ort, 148, 1, getS(106, 105));
      if (DbsSelect(ApplHandle(), 148, 0, 1, ort) == dbs::kOk) {
        for (auto [ziel, quelle] : {std::pair<long, long>{10, 5}, {9, 7}, {8, 6}}) {
          SCString v = ff::FieldText(ort, 148, quelle);
          if (!ff::IsBlank(v)) setToScs(61, ziel, v);
        }
      }
    }
    SCString versand = land;
    if (versand.IsEmpty()) versand = wert(106, 46);
    if (versand.IsEmpty()) versand = wert(1100, 39);
    aus117(40, versand);
    setToScs(61, 12, versand);
    setToScs(61, 13, ff::MidPadded(parSatzPG157, 38, DDl(61, 13, 1)));
    SCString geschArt;
    if (long g = ausINI_Long("PURINV", "IntrastatGeschArt", 0); g != 0) {
      geschArt = Zahl(g);
    } else {
      geschArt = wert(107, 68);
      if (geschArt.IsEmpty()) geschArt = wert(106, 42);
      if (geschArt.IsEmpty()) geschArt = wert(1100, 36);
      aus117(38, geschArt);
    }
    setToScs(61, 15, geschArt);
    SCString verkehr;
    if (long v = ausINI_Long("PURINV", "IntrastatVerkZweig", 0); v != 0) {
      verkehr = Zahl(v);
    } else {
      verkehr = wert(106, 44);
      if (verkehr.IsEmpty()) verkehr = wert(1100, 38);
      aus117(39, verkehr);
    }
    setToScs(61, 16, verkehr);
    setToScs(61, 19, warenNr);
    SCString ursprung = wert(107, 69);
    if (einFeldUrsprungsland != 0) ursprung = wert(128, einFeldUrsprungsland);
    if (ursprung.IsEmpty()) ursprung = wert(6, 37);
    if (ursprung.IsEmpty() || ursprung.Left(2) == eigen) ursprung = versand;
    setToScs(61, 20, ursprung);
    SCString bez = ff::MidPadded(text46, 89, DDl(61, 21, 1));
    if (ff::IsBlank(bez)) bez = ff::MidPadded(text46, 94, DDl(61, 21, 1));
    setToScs(61, 21, bez);
    const double gewicht = getD(6, 24);
    double bezug = getD(6, 46);
    if (bezug == 0) bezug = 1;
    const double proStueck = ausINI_Double("PURINV", "IntrastatGewicht", 0);
    SetToDOUBLE(61, 22, gewicht == 0 && proStueck != 0 ? menge * proStueck / 1000 : gewicht * menge / bezug);
    SetToDOUBLE(61, 23, spezial != 0 ? 0 : umrechMenge(posEinheit, formatFeld(f1, 128, 64), formatFeld(menge, 128, 62),
                                                          zusEinheit, "1"));
    // The amount the position has now, which the save that follows stores:
    // the copy as last written is still the take-over image of a new position.
    const SCString betrag = umrechWaehrung(lwkz, 128, 31, getS(128, 31), getS(128, 26), getS(128, 27));
    setToScs(1128, 31, betrag);
    SetToDOUBLE(61, 25, ff::Number(betrag));
    if (spezial != 0)
      SetToDOUBLE(61, 26, 0);
    else
      setToFeld(61, 26, 61, 25);
    setToScs(61, 27, monat + jahr);
    setToScs(61, 28, "2");
    if (mitJahr) setToScs(61, 31, jahr);
    if (mitPos) {
      setToFeld(61, 32, 128, 4);
      setToFeld(61, 33, 128, 11);
      setToFeld(61, 34, 128, 14);
    }
    if (!probe) {
      long isnNeu = 0;
      if (!DbsInsertChk(b61, 61, isnNeu)) {
        if (dbStatus == static_cast<long>(dbs::kDuplicate)) {
          doppelt = true;
          continue;
        }
        fehler = dbStatus;
        break;
      }
      letzteNr += 1;
    }
    const SCString vorher = RE.row(re).get_data(1, 0);
    setTeilString(128, 21, 10, "1");
    if (!RE.row(re).set_data(1, 0, b128)) {
      Spur("intrastat:", "RE,set_data1,0");
      fehler = -1;
      break;
    }
    markiert.emplace_back(re, vorher);
  }

  if (fehler != 0) {
    einheit.Rollback();
    for (auto it = markiert.rbegin(); it != markiert.rend(); ++it) RE.row(it->first).set_data(1, 0, it->second);
    if (fehler > 0) {
      meldung("F755011", getS(128, 9, "T") + "/" + getS(128, 14, "T"), getS(128, 4, "T"));
    }
    return fehler;
  }
  if (!probe && einheit.Commit() != dbs::kOk) {
    for (auto it = markiert.rbegin(); it != markiert.rend(); ++it) RE.row(it->first).set_data(1, 0, it->second);
    meldung("F755011", getS(128, 9, "T") + "/" + getS(128, 14, "T"), getS(128, 4, "T"));
    return static_cast<long>(dbs::kDatabaseError);
  }
  if (!doppelt) setTeilString(125, 4, 10, "1");
  return 0;
}
