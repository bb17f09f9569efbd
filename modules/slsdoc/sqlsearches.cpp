// Searches of SLSDOC through the SQL plug-in (the interpreter's
// SQLSelect): the duplicate part check of a position by a configured
// statement. Values typed by the
// user or read from records reach the statement only as bound parameters,
// never as part of its text; a configured statement stays configuration.
#include <string>

#include "frame/fields.h"
#include "runlib/ini.h"
#include "runlib/sil.h"
#include "slsdoc.h"

using namespace frame::fields;

namespace {

// A parameter name that a configured statement writes in single quotes
// stands for the same bound value.
std::string OhneNamensQuotes(std::string anweisung, const std::string& name) {
  const std::string gequotet = "'" + name + "'";
  for (std::size_t p = anweisung.find(gequotet); p != std::string::npos; p = anweisung.find(gequotet, p))
    anweisung.replace(p, gequotet.size(), name);
  return anweisung;
}

}  // namespace

// The duplicate part check through a configured statement (INI SLSDOC
// "CheckDoubleArtNr_SQL", quotes around it taken off): the number of other
// lines of the document with the part; no plug-in, an SQL error or no row
// count as none.
long SCSLSDOC::DoppelteTeileSqlZaehlen(SCString anweisung) {
  frame::LocalBlock blk;
  const long a = static_cast<long>(appl);
  const long p = rtype::POSITION;
  const SCString auftrag = TrimBlanks(FieldTextIfDefined(PosSatz, p, 10));
  const SCString teil = FieldTextIfDefined(PosSatz, p, 13);
  const SCString pos = TrimBlanks(FieldTextIfDefined(PosSatz, p, 11));
  const SCString upos = TrimBlanks(FieldTextIfDefined(PosSatz, p, 12));
  if (anweisung.GetLength() >= 2 && MID(anweisung, 1, 1) == "\"" && MID(anweisung, anweisung.GetLength(), 1) == "\"")
    anweisung = TrimBlanks(MID(anweisung, 2, anweisung.GetLength() - 2));
  std::string text = anweisung.c_str();
  for (const char* name : {"@Auftrag", "@Teil", "@Pos", "@Upos"}) text = OhneNamensQuotes(text, name);
  const std::string aufruf = "SQLSelect(SLSDOC," + rt::SilQuote(text) + ",/CMD,@Auftrag=" + rt::SilQuote(auftrag.c_str()) +
                             ",@Teil=" + rt::SilQuote(teil.c_str()) + ",@Pos=" + rt::SilQuote(pos.c_str()) +
                             ",@Upos=" + rt::SilQuote(upos.c_str()) + ")";
  const SCString ergebnis = SilDo(SCString(aufruf.c_str()), a);
  if (TrimBlanks(ergebnis).Left(10) == "SQLSelect(") return 0;
  return static_cast<long>(Number(TrimBlanks(ergebnis)));
}
