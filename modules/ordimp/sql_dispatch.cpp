// The background jobs of the SQL interfaces: a program that starts ORDIMP
// with a request document of posting code 894, 895, 896 or 897 gets the
// job of that code, and its outcome written back into the outside tables
// (the request status of a calculation request, the status of an outside
// order's rows) and into GV_STKPST_errorcode ("-3" when the job did not
// answer 1; for 894 the answer 2, a quote left for manual processing,
// counts as 1).
#include "frame/fields.h"
#include "ordimp.h"

using namespace frame::fields;
using ordimp::SqlWert;

void SCORDIMP::SQLSchnittstelleAusfuehren() {
  GV_STKPST_errortext = "";
  GV_STKPST_refcode = "";
  AnzahlPositionen = 0;
  long ergebnis = 0;
  if (Buchungscode == SCString("894")) {
    ergebnis = ImportiereKalkulationsanfrage();
    LetzterStatus = ergebnis;
    SetzeRechenstatus(ergebnis == 1 ? 3 : 1, ExterneId);
    if (ergebnis == 2) ergebnis = 1;
  } else if (Buchungscode == SCString("895")) {
    ergebnis = KalkPos();
    LetzterStatus = ergebnis;
    SetzeRechenstatus(ergebnis == 1 ? 4 : 5, ExterneId);
  } else if (Buchungscode == SCString("896")) {
    ergebnis = ImportiereGebuchtenAuftrag();
    LetzterStatus = ergebnis;
    if (ergebnis != 1) SetzeExternenAuftragsstatus(2, ExterneId, ExterneTabelle);
  } else if (Buchungscode == SCString("897")) {
    ergebnis = SynchronisierePositionExtern();
    LetzterStatus = ergebnis;
    SetzeExternenAuftragsstatus(ergebnis == 1 ? 3 : 4, ExterneId, ExterneTabelle);
  }
  if (ergebnis != 1) GV_STKPST_errorcode = "-3";
}

void SCORDIMP::SetzeExternenAuftragsstatus(long modus, const SCString& auftragId, const SCString& tabelle) {
  if (!SqlNameZulaessig(tabelle) || auftragId.Find('"') >= 0 || ExternePosId.Find('"') >= 0) return;
  const SCString status = modus == 3 ? "Processed" : "OnHold";
  SCString anweisung = "update " + tabelle + " set Status = '" + status + "' where " + tabelle + ".OrderId = ? and " +
                       tabelle + ".Status = 'Posted'";
  std::vector<SqlWert> werte{SqlWert::Text(auftragId)};
  if (modus == 3 || modus == 4) {
    anweisung = anweisung + " and " + tabelle + ".PosID = ?";
    werte.push_back(SqlWert::Text(ExternePosId));
  }
  FuehreSQLBefehlAus(anweisung, werte);
}
