// The table file of command 204: an XML file (INI ORDIMP "Tabellendatei")
// read into a tree of nodes, whose first level are the sections and whose
// second level are the entries "key\\value" of a section; command 204 looks
// a key up in a section and writes the value found into the target field.
//
// Tree notation: the document element is the root node; each child element
// becomes a child node whose text is the element's own text (its text and
// CDATA children, white space around them removed), converted to the
// module's code page. Attributes and element names carry no meaning.
#include <memory>
#include <string>

#include "erpxml/xml.h"
#include "ordimp.h"
#include "runlib/dos.h"
#include "runlib/osi.h"
#include "runlib/sil.h"

namespace {

SCString InModulzeichen(const std::string& utf8) {
  std::string out;
  out.reserve(utf8.size());
  for (size_t i = 0; i < utf8.size();) {
    const char32_t u = rt::DecodeUtf8(utf8.data(), utf8.size(), i);
    out += static_cast<char>(rt::Cp850FromUnicode(u));
  }
  return SCString(out);
}

// The element's own text: its text and CDATA children, trimmed.
SCString EigenerText(const rt::xml::Node& element) {
  std::string text;
  for (rt::xml::Node k = element.FirstChild(); k; k = k.NextSibling())
    if (k.Type() == rt::xml::NodeType::Text || k.Type() == rt::xml::NodeType::CData) text += k.Text();
  SCString t = InModulzeichen(text);
  t.Trim();
  return t;
}

void KinderAnhaengen(SCNode& knoten, const rt::xml::Node& element) {
  for (rt::xml::Node k = element.FirstChild(); k; k = k.NextSibling()) {
    if (k.Type() != rt::xml::NodeType::Element) continue;
    SCNode* kind = knoten.AddChild(EigenerText(k));
    KinderAnhaengen(*kind, k);
  }
}

}  // namespace

// The whole file read into a tree; none when the file is missing, not longer
// than 10 bytes or cannot be read completely. A file that does not parse
// still gives a root node, without children.
SCNode* SCORDIMP::XmlDateiLesen(const SCString& name) {
  long long groesse = 0;
  if (OsiGetFileInfo64(name.c_str(), groesse) != 0 || groesse <= 10) return nullptr;
  long handle = 0;
  if (OsiOpen(name.c_str(), 0, 0, handle) != 0) return nullptr;
  SCString inhalt;
  long gelesen = 0;
  const long st = OsiRead(handle, inhalt, static_cast<long>(groesse), gelesen);
  OsiClose(handle);
  if (st != 0 || gelesen != groesse) return nullptr;
  inhalt.ReleaseBuffer(gelesen);
  auto wurzel = std::make_unique<SCNode>();
  auto dokument = rt::xml::Document::Create();
  rt::xml::ParseError fehler;
  if (dokument && dokument->LoadBytes(inhalt.view(), name.c_str(), fehler)) {
    const rt::xml::Node element = dokument->DocumentElement();
    wurzel->SetElement(EigenerText(element));
    KinderAnhaengen(*wurzel, element);
  }
  return wurzel.release();
}

// Command 204: the value of the source field's key in the parameter's
// section, else the section's "default" entry.
void SCORDIMP::TabellenwertSuchen() {
  if (!Tabellenbaum) Tabellenbaum.reset(XmlDateiLesen(Tabellendatei));
  if (!Tabellenbaum) {
    Befehlsstatus = 2042;
    return;
  }
  SCString name = Parameter;
  name.Trim();
  SCNode* abschnitt = Tabellenbaum->NextChildLike(name + " *");
  if (!abschnitt) {
    Befehlsstatus = 2043;
    return;
  }
  for (SCNode* e = abschnitt->NextChild(); e; e = abschnitt->NextChild(e)) e->SetElement(e->GetElement().Unwrap('"'));
  LiesPufferfeld(QuellPuffer, QuellStart, QuellLaenge, Arbeitswert);
  Arbeitswert.Trim();
  SCNode* treffer = nullptr;
  const SCString muster = Arbeitswert + "*\\\\*";
  for (SCNode* e = abschnitt->NextChildLike(muster); e; e = abschnitt->NextChildLike(muster, e)) {
    const long b = e->GetElement().Find('\\');
    if (b < 0) break;
    SCString schluessel = e->GetElement().Left(b);
    schluessel.TrimRight();
    if (schluessel == Arbeitswert) {
      treffer = e;
      break;
    }
  }
  if (!treffer) treffer = abschnitt->NextChildLike("default*\\\\*");
  if (!treffer) {
    Befehlsstatus = 2044;
    return;
  }
  const long b = treffer->GetElement().Find("\\\\");
  SCString wert = b < 0 ? SCString() : treffer->GetElement().Mid(b + 2);
  if (wert.GetLength() > 1 && wert[0] == '"' && wert[wert.GetLength() - 1] == '"') wert = wert.Mid(1, wert.GetLength() - 2);
  ZielSchreiben(wert);
}
