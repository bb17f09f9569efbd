#include "modutil/modutil.h"

#include "runlib/dbs.h"
#include "runlib/dd.h"
#include "runlib/ini.h"

namespace modutil {

long DDFeldDefiniert(long satzart, long feld) {
  return DbsDDQueryField(satzart, feld) == dbs::kOk ? 1 : 0;
}

SCString holeJahrhundert(const SCString& jahr) {
  const std::string_view s = jahr.view();
  const std::string_view vier = s.substr(0, 4);
  if (vier == "0000") return SCString("00");
  if (vier == "9999") return SCString("99");
  return SCString(s.substr(0, 2) < "80" ? "20" : "19");
}

}  // namespace modutil

namespace modutil {

SCString ZerlegeKuerzelListe(const SCString& liste, long& anzahl, long breite) {
  SCString ergebnis(150, ' ');
  anzahl = 0;
  if (breite <= 0) return ergebnis;
  const SCString argumente = "(" + liste + ")";
  long pos = 0;
  while (anzahl < 10 && anzahl * breite < 150) {
    SCString eintrag = argumente.XprArgument(pos);
    eintrag.Trim();
    eintrag = eintrag.Unwrap('"');
    eintrag.Trim();
    eintrag.MakeUpper();
    if (eintrag.IsEmpty()) break;
    const long stelle = anzahl * breite;
    for (long i = 0; i < breite && stelle + i < 150; ++i) ergebnis[stelle + i] = i < eintrag.GetLength() ? eintrag[i] : ' ';
    ++anzahl;
    if (pos >= argumente.GetLength()) break;  // past the closing parenthesis
  }
  return ergebnis;
}

long MaschinentypErlaubt(const SCString& typ) {
  SCString liste;
  if (IniQueryValue("PGM105", "MaTypNot", liste) != 0) liste = SCString();
  long anzahl = 0;
  const SCString eintraege = ZerlegeKuerzelListe(liste, anzahl, 1);
  const char t = typ.IsEmpty() ? ' ' : typ[0];
  for (long i = 0; i < anzahl; ++i)
    if (eintraege[i] == t) return 0;
  return 1;
}

}  // namespace modutil
