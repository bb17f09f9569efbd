// Database error policy, message and question boxes, and collecting of
// messages while SLSDOC runs unattended.
#include "slsdoc.h"

void SCSLSDOC::DbFehlerBehandeln() {
  frame::LocalBlock blk;
  Wiederholen = 0;
  if (DbStatus == dbs::kOk) return;
  if (DbStatus == 42 || DbStatus == 44) {
    DbStatus = dbs::kOk;
    return;
  }
  if (SammelModus) {
    ParameterSetzen(Interaktion.sPar1, STR(DbStatus));
    Interaktion.sMeldung = "F435094";
    // The message lookup sets DbStatus; the caller keeps the failed status.
    long status = DbStatus;
    MeldungSammelnOderZeigen();
    DbStatus = status;
    Antwort = -2;
    return;
  }
  bool sperre = DbStatus >= 512 && DbStatus <= 544 && SperreWarten == 1;
  if (!sperre) {
    if (DbStatus < 40 || DbStatus > 44) {
      SysFehlerAnfrage.appl = static_cast<long>(appl);
      SysFehlerAnfrage.lFehler = DbStatus;
      SvcSysError(SysFehlerAnfrage);
      Antwort = -2;
      return;
    }
    if (SperreWarten == 0) {
      Antwort = -2;
      return;
    }
  }
  SperreAbfragen();
  if (Antwort == 2) Wiederholen = 1;
  else if (Antwort != -1) Antwort = -2;
}

void SCSLSDOC::SperreAbfragen() {
  frame::LocalBlock blk;
  do {
    Interaktion.sMeldung = "Q000100";
    FrageZeigen();
  } while (Antwort == 0);
}

void SCSLSDOC::MeldungZeigen() {
  frame::LocalBlock blk;
  Interaktion.appl = static_cast<long>(appl);
  Interaktion.Modus(0) = 0;
  SvcMessageBox(Interaktion, 0, nullptr);
}

void SCSLSDOC::FrageZeigen() {
  frame::LocalBlock blk;
  Interaktion.appl = static_cast<long>(appl);
  Interaktion.Modus(0) = 1;
  Interaktion.Modus(1) = 2;
  Interaktion.Modus(2) = 0;
  SvcMessageBox(Interaktion, 0, nullptr);
  Antwort = Interaktion.lAntwort;
}

namespace {
// Value of a message parameter field: the text up to its first "@", trimmed;
// one blank for an empty field.
SCString ParameterWert(const SCString& feld) {
  SCString p = feld;
  p.Trim();
  if (p.IsEmpty()) return SCString(" ");
  long at = p.Find('@');
  if (at >= 0) p = p.Left(at + 1);
  p.Replace("@", " ");
  p.Trim();
  return p;
}
}  // namespace

void SCSLSDOC::MeldungSammelnOderZeigen() {
  frame::LocalBlock blk;
  Interaktion.appl = static_cast<long>(appl);
  if (SammelModus == 0) {
    SvcConfirmBox(Interaktion);
    return;
  }
  SCString schluessel = MID(Interaktion.sMeldung, 1, 7);
  SCString puffer = SPACE(96);
  MID(puffer, 1, 7) = schluessel;
  GV_STKPST_errorcode = "-3";
  DbStatus = static_cast<long>(DbsSelect(static_cast<long>(appl), rtype::MELDUNG, 0, 1, puffer));
  if (DbStatus != dbs::kOk) {
    GV_STKPST_errortext = GV_STKPST_errortext.Get() + schluessel;
    return;
  }
  const SCString* par[3] = {&Interaktion.sPar1, &Interaktion.sPar2, &Interaktion.sPar3};
  for (int i = 0; i < 3; ++i) {
    long at = puffer.Find('@');
    if (at < 0) break;
    SCString wert = ParameterWert(*par[i]);
    puffer = puffer.Left(at) + wert + puffer.Mid(at + 1);
  }
  SCString text = MID(puffer, 8);
  text.Trim();
  GV_STKPST_errortext = GV_STKPST_errortext.Get() + text + " (" + MID(puffer, 1, 7) + ")";
}
