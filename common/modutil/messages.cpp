// Plain message box, yes/no question and file messages of the modules.
#include "modutil/messages.h"

#include <string>

namespace modutil {

namespace {

void ParameterAbschliessen(EAInteraction& rq) {
  rq.sPar1 = rq.sPar1 + "@";
  rq.sPar2 = rq.sPar2 + "@";
  rq.sPar3 = rq.sPar3 + "@";
  rq.sPar4 = rq.sPar4 + "@";
}

}  // namespace

void MeldungBoxZeigen(EAInteraction& rq, const SCString& key) {
  if (!key.IsEmpty()) rq.sMeldung = key;
  ParameterAbschliessen(rq);
  rq.lTyp = 0;
  rq.lDefault = 0;
  SvcMessageBox(rq, 0);
  rq.sPar1 = SCString(20, ' ');
  rq.sPar2 = SCString(20, ' ');
  rq.sPar3 = SCString();
  rq.sPar4 = SCString();
}

bool frageJaNein(EAInteraction& rq, const SCString& key) {
  rq.sMeldung = key;
  rq.lTyp = 1;
  rq.lDefault = 2;
  rq.lFlag = 0;
  ParameterAbschliessen(rq);
  return SvcMessageBox(rq, 1) == 1;
}

SCString dateiFehlerSchluessel(unsigned long code) {
  switch (code) {
    case 0:
    case 190:
      return SCString();
    case 53:
    case 185:
    case 187:
      return "F755002";
    case 61:
    case 192:
      return "F755003";
    case 67:
    case 186:
      return "F755004";
    case 70:
    case 164:
    case 191:
      return "F755005";
    case 183:
    case 189:
      return "F755012";
    default:
      return "F755006";
  }
}

void meldeDateiFehler(EAInteraction& rq, unsigned long code, const SCString& datei) {
  const SCString key = dateiFehlerSchluessel(code);
  if (key.IsEmpty()) return;
  rq.sPar1 = datei;
  if (key == "F755006") rq.sPar2 = SCString(std::to_string(code).c_str());
  MeldungBoxZeigen(rq, key);
}

}  // namespace modutil
