// Release of a line for delivery (status raise, release mark and date,
// configured fields; position and disposition rewritten), the order
// reconciliation after a transfer (KA_AB_Abgleich) and the delivery
// requests to the Viadat warehouse (DBSEND "VIADAT"/"Delivery").
#include <string>

#include "dlvtrf.h"
#include "extwh/extlager.h"
#include "frame/fields.h"
#include "hookfn/number_ranges.h"
#include "hookfn/reconciliation.h"
#include "modutil/modutil.h"
#include "runlib/dd.h"
#include "runlib/ini.h"
#include "runlib/sil.h"

namespace fld = frame::fields;

namespace {
constexpr long P47 = rtype::POSITION;
constexpr long D23 = rtype::DISPOSATZ;
constexpr long T6 = rtype::TEILESTAMM;
constexpr long K38 = rtype::AUFTRAGSKOPF;
}  // namespace

SCString SCDLVTRF::HebeStatus(const SCString& st, const SCString& c1, const SCString& c2, const SCString& c3) {
  long s = static_cast<long>(VAL(st));
  SCString out = st;
  const SCString* codes[3] = {&c1, &c2, &c3};
  const long von[3] = {9, 39, 49}, bis[3] = {40, 50, 60};
  for (int i = 0; i < 3; ++i) {
    const SCString& c = *codes[i];
    if (s > von[i] && s < bis[i] && !Leer(c) && VAL(c) > s) {
      s = static_cast<long>(VAL(c));
      out = c;
    }
  }
  return out;
}

void SCDLVTRF::gibZeileFrei() {
  long a = static_cast<long>(appl);
  freigabeFehler = 0;
  SCString c1 = M(536, 2), c2 = M(538, 2), c3 = M(540, 2);
  // The disposition is read and locked first: a refused lock leaves the
  // position and the disposition unwritten.
  SCString par = fld::TrimBlanks(F(satz23, D23, 11)) + "/" + fld::TrimBlanks(F(satz23, D23, 12));
  SCString dispo = satz23;
  ULONG dispoIsn = 0;
  ULONG st = DbsSelect(a, D23, 1, 4, dispo, dispoIsn);
  if (st != 0) {
    Meldung("F000151", par);
    SysFehler(static_cast<long>(st));
    DbsUnlock(a, P47, 1, positionsIsn);
    beendeProgramm();
  }
  SCString f4 = fld::PadAtLeast(F(satz47, P47, 4), 4);
  f4[3] = '1';
  P(satz47, P47, 4, f4);
  P(satz47, P47, 3, HebeStatus(F(satz47, P47, 3), c1, c2, c3));
  if (modutil::DDFeldDefiniert(P47, 203)) {
    SCString dd;
    IniQueryValue("DLVTRF", "DruckDatum", dd);
    SCString termin = GV_termin.Get();
    if (VAL(dd) == 1 || VAL(F(satz47, P47, 203)) == 0) P(satz47, P47, 203, termin);
  }
  SCString freigabeDatum = LEFT(datumKopie, 6);
  P(satz47, P47, 5, freigabeDatum);
  for (const Zuweisung& z : afListe) {
    SCString wert = fld::MidPadded(austauschPuffer, z.pos, z.len);
    if (Leer(wert)) break;
    if (!z.format.IsEmpty()) {
      if (wert == FmtQueryULow(z.format)) break;
      SCString ausdruck = SCString("ScreenFormat(") + wert + "," + z.format + ")";
      SilResolveString(ausdruck, nullptr, a, 1);
      wert = ausdruck;
    }
    P(satz47, P47, z.feld, fld::BlankField(P47, z.feld));
    P(satz47, P47, z.feld, wert);
  }
  if (VAL(zugeordneteMenge) > 0 && zuLiefMng == 2) P(satz47, P47, 26, "1");
  dispoGeaendert = "";
  st = DbsUpdate(a, P47, satz47, positionsIsn);
  if (st != 0 && st != 42 && st != 44) {
    SysFehler(static_cast<long>(st));
    DbsUnlock(a, D23, 1, dispoIsn);
    freigabeFehler = 1;
    return;
  }
  // schreibeDispoFreigabe
  P(dispo, D23, 2, HebeStatus(F(dispo, D23, 2), c1, c2, c3));
  P(dispo, D23, 6, freigabeDatum);
  if (viadatZeileAngelegt) {
    viadatDispos.push_back({dispo, F(dispo, D23, 24)});
    P(dispo, D23, 24, Formatiere(0, DDf(D23, 24), DDl(D23, 24)));
    viadatZeileAngelegt = 0;
  }
  if (!zugeordneteMenge.IsEmpty() && zuLiefMng == 2) P(dispo, D23, 24, fld::FitRight(zugeordneteMenge, DDl(D23, 24)));
  zugeordneteMenge = "";
  st = DbsUpdate(a, D23, dispo, dispoIsn);
  if (st != 0 && st != 42 && st != 44) {
    SysFehler(static_cast<long>(st));
    freigabeFehler = 1;
    return;
  }
  satz23 = dispo;
}

void SCDLVTRF::gleicheAuftragAb() {
  long a = static_cast<long>(appl);
  if (Leer(F(satz38, K38, 1))) return;
  SCString auftrag = F(satz38, K38, 1);
  ULONG isn = 0;
  SCString kopf = fld::BlankRecord(K38);
  P(kopf, K38, 1, auftrag);
  ULONG st = DbsSelect(a, K38, 1, 1, kopf, isn);
  if (st != 0) {
    Meldung("F576004", auftrag);
    if (st != 10 && st != 32) SysFehler(static_cast<long>(st));
    DbsUnlock(a, K38, 3, 0);
    return;
  }
  satz38 = kopf;
  if (uebergabeDatum && F(satz38, K38, 111) == "00000000" && M(168, 1) == "2") {
    SCString d = fld::FitLeft(datumKopie, 6);
    P(satz38, K38, 111, SCString(d.Left(2) < SCString("80") ? "20" : "19") + d);
  }
  HookRtInstance inst;
  HookRtDataMWI daten(7201);
  SCString text1, text2;
  long anzahl = 0;
  // The reconciliation lands whole or not at all; a failed one is reported
  // and leaves the header as it was (its transfer date is set on the retry).
  dbs::UnitOfWork einheit(a);
  long r = KA_AB_Abgleich(static_cast<unsigned long>(a), inst, daten, satz38, static_cast<long>(isn), K38, 1, 1,
                          text1, anzahl, text2);
  if (r == 0 && einheit.begun()) {
    if (einheit.Commit() != 0) r = -1;
  } else if (einheit.begun()) {
    einheit.Rollback();
  }
  if (r != 0) Meldung("F453009", fld::TrimBlanks(auftrag));
  DbsUnlock(a, K38, 3, 0);
}

long SCDLVTRF::sendeLieferauftragViadat() {
  long a = static_cast<long>(appl);
  viadatZeileAngelegt = 0;
  if (probelauf || F(satz6, T6, 89) != "2" || fld::TrimBlanks(F(satz47, P47, 8)) == SCString(K(23))) return 1;
  SCString lager;
  IniQueryValue("Viadat", "Lager", lager);
  if (Leer(lager)) return 1;
  long l15 = DDl(T6, 15);
  double menge = VAL(M(114, l15));
  if (menge <= 0) menge = fld::FieldNumber(satz23, D23, 23);
  if (menge <= 0) return 1;
  if (!viadatOffen) {
    viadatExport.set_appl(a);
    viadatExport.set_section("VIADAT");
    viadatExport.set_name("Delivery");
    SCString nr;
    if (extwh::HoleExtLagerNummer(a, interaktion, nr) != 1) nr = "???";
    viadatAuftragsNr = nr;
    DbSendParams kopf;
    kopf.add(SCString("%orderid"), viadatAuftragsNr);
    kopf.add(SCString("%orderty"), SCString("AK"));
    kopf.add(SCString("%dtpick"), F(satz38, K38, 28) + SPACE(6));
    kopf.add(SCString("%demandid"), F(satz38, K38, 75));
    kopf.add(SCString("%sb"), F(satz38, K38, 42));
    viadatExport.begin(kopf);
    viadatOffen = 1;
    viadatZeilenNr = 0;
    viadatDispos.clear();
  }
  viadatZeileAngelegt = 1;
  ++viadatZeilenNr;
  formatAnfrage.dWert = menge;
  formatAnfrage.sFormat = DDf(T6, 15);
  formatAnfrage.lModus = 1;
  SvcFormatValue(formatAnfrage);
  SCString zeile = F(satz23, D23, 12) + F(satz23, D23, 40);
  zeile.Replace(" ", "0");
  DbSendParams p;
  p.add(SCString("%orderid"), viadatAuftragsNr);
  p.add(SCString("%orderty"), SCString("AK"));
  p.add(SCString("%orderln"), SCString(std::to_string(viadatZeilenNr)));
  p.add(SCString("%partid"), fld::TrimBlanks(F(satz23, D23, 7)));
  p.add(SCString("%quantity"), RIGHT(formatAnfrage.sErgebnis, 12));
  p.add(SCString("%receiptid"), fld::TrimBlanks(F(satz23, D23, 11)));
  p.add(SCString("%receiptln"), zeile);
  p.add(SCString("%stocktyf"), F(satz23, D23, 8));
  viadatExport.add(p);
  return 1;
}

long SCDLVTRF::schliesseViadatAuftrag() {
  long a = static_cast<long>(appl);
  if (!viadatOffen) return 1;
  viadatOffen = 0;
  status = viadatExport.commit();
  if (status != 0) {
    SCString text = viadatExport.result();
    text.IsoToAsc();
    SvcMessageBox(a, text.c_str(), 2);
    // The request did not reach the warehouse: the dispositions get back the
    // quantities the release set to 0.
    for (ViadatDispo& d : viadatDispos) {
      SCString satz = d.schluessel;
      ULONG isn = 0;
      if (DbsSelect(a, D23, 1, 4, satz, isn) != 0) continue;
      P(satz, D23, 24, d.menge24);
      DbsUpdate(a, D23, satz, isn);
    }
  }
  viadatDispos.clear();
  return 1;
}
