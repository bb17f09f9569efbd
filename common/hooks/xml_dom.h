// The XML document wrapper of the modules: one DOM document behind a
// cursor-style interface of 8-bit strings. It keeps a current node, a current
// attribute, a stack of up to five saved nodes, an element list being walked
// and an HTTP request object. Failures go to the wrapper's error record
// (OrvexErrHdl), which callers read after a failed call.
//
// Texts: every 8-bit argument and result is Windows Western (CP1252); callers
// convert to and from the DOS code page themselves (SCString::IsoToAsc /
// AscToIso). Every operation that returns text returns a pointer into the
// wrapper's result text, valid until the next call on the same wrapper, or
// null when the object read is missing or the text is empty.
//
// Copying a wrapper gives a second cursor on the same document (and the same
// HTTP object): its current node, attribute and node stack are its own.
//
// COM errors of the parser (a bad element or attribute name, an attribute on
// a non-element, a second document element, a bad XPath expression, a failed
// transform) are thrown as XmlComError, as the platform's wrapper throws them.
//
// Limits (erpxml's Limits; settings of the running application, INI section
// "XML", read at every load and request): MAXDOKUMENTMB megabytes of a
// document loaded (default 64), MAXANTWORTMB megabytes of an HTTP answer
// (default 64); a missing, empty or not positive whole number means the
// default. Loads also refuse entity declarations, more than 256 attributes
// on one element and nesting deeper than 256 levels. A stylesheet given to
// TransformNode reads what it includes, imports or reads with document()
// only inside the company's folders: names (drive letters too) are mapped
// as every file name of the modules (runlib/paths.h), absolute paths must
// lie in the company folder or a mapped drive folder, other schemes are
// refused; the files are parsed as loads are (limits, no entities).
//
// Not for: anything but one document per wrapper; not thread-safe.
#pragma once
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "erpxml/xml.h"
#include "runlib/scstring.h"

// The wrapper's error record. A new wrapper's record holds errRc 0, errCode
// -1, errText "No Error" and an empty errDetail; each failure replaces the
// whole record.
struct OrvexErrHdl {
  long errRc;           // 0 clean; -1 or the failing call's result code after a failure
  long errCode;         // -1, the COM error code or the parser's error code
  char errText[512];    // NUL-terminated, at most 510 characters kept
  char errDetail[512];  // NUL-terminated, at most 510 characters kept

  OrvexErrHdl();
  // Replaces the whole record (texts cut to 510 characters).
  void Set(long rc, long code, std::string_view text, std::string_view detail = {});
};

class HookRt_xml_dom_impl {
 public:
  // An empty wrapper: no document, record "No Error", no current node, empty stack.
  HookRt_xml_dom_impl();
  ~HookRt_xml_dom_impl();
  HookRt_xml_dom_impl(const HookRt_xml_dom_impl&);
  HookRt_xml_dom_impl& operator=(const HookRt_xml_dom_impl&);

  // ---- Set-up and files (long results: 0 success) ----
  // Creates the document (preserving white space) and the HTTP object when
  // the wrapper has neither; 0, also when already initialised. -1 when no
  // parser is available (record: errRc = failure code, errCode -1, errText
  // "CreateInstance(\"msxml2.domdocument.4.0\")").
  long Init();
  // Releases document, nodes, attribute map, element list, HTTP object and
  // stack; depth and indexes 0; returns 0; the error record stays.
  long UnInit();
  // Parses a file (path through the runtime's file-name rules) or an XML
  // text. 0: the document element is current, stack emptied. Otherwise the
  // document is empty, the record holds the parse error (errRc -1, errCode =
  // parser code, errText "", errDetail "Error: ... Code: ... Sourceline ...
  // Linepos: ...") and its code is returned. -1 without a document. A
  // document over the limits above gives rt::xml::kTooLarge (size) or
  // rt::xml::kDocumentRefused (entities, attributes, depth), the limit named
  // in the error description.
  long Load(const char* fileName);
  long LoadXml(const char* xmlText);
  // Writes the document in the encoding its XML declaration names (UTF-8
  // without one). 0, record unchanged; -1 without a document or when the
  // file cannot be written (record: errRc -1, errCode, errText, errDetail).
  long Save(const char* fileName);
  // Document property ("SelectionNamespaces", "AllowDocumentFunction",
  // "SelectionLanguage"). 0 without a document and on success; -1 when
  // refused (record: errRc = failure code, errCode -1, errText "SetProperty").
  long SetProperty(const char* name, const char* value);
  // Keeping of whitespace-only text between elements for the next load
  // (on after Init). Nothing without a document.
  void SetPreserveWhiteSpace(bool on);
  OrvexErrHdl& GetKyrXmlError() { return err_; }

  // ---- Navigation: each moves the current node and returns its new name, or null ----
  const char* GetDocNode();    // the document node ("#document")
  const char* GetRootNode();   // the document element (null without one)
  // From the current node; without one null and nothing moves; a missing
  // target leaves no current node.
  const char* GetParentNode();
  const char* GetFirstChild();
  const char* GetLastChild();
  const char* GetPreviousSibling();
  const char* GetNextSibling();  // text nodes count ("#text")
  // First child, then along its siblings until one of that name; null and
  // no current node when none matches.
  const char* FindChild(const char* name);
  const char* GetNodeFromID(const char* id);
  // Saves the current node (also none) when fewer than five are saved;
  // a sixth push stores nothing. Returns the current node's name.
  const char* PushNode();
  // Makes the last saved node current when one is saved; returns the current node's name.
  const char* PopNode();

  // ---- Reading ----
  const char* GetNodeName();
  const char* GetNodeTypeString();
  const char* GetXML();        // the current node's markup
  const char* GetDocuAsXML();  // the whole document's markup (null without document or when empty)
  const char* GetText();       // the current node's text, trailing blanks removed
  // Attribute walk: GetFirstAttribute takes the current node's attributes and
  // makes the first current (its name; null when none). GetNextAttribute
  // moves on (null past the end or without a current attribute).
  const char* GetFirstAttribute();
  const char* GetNextAttribute();
  // Makes the current node's attribute of that name current; its name, or
  // null (and no current attribute) when absent.
  const char* GetAttribute(const char* name);
  const char* GetAttrNodeName();
  const char* GetAttrNodeTypeString();
  const char* GetAttrText();   // the current attribute's value, not trimmed
  // Element lists: build the document's list (elements of that tag, "*" all;
  // or nodes the XPath selects from the document), make the first current and
  // return its type string; null when empty.
  const char* GetFirstElementsByTagName(const char* tag);
  const char* GetFirstElementsByXPath(const char* xpath);
  // Next list entry current (past the end: no current node, null); type string.
  const char* GetNextElementsByTagName();
  const char* GetNextElementsByXPath();
  // Entry `index` current (0-based); null for an empty list or index at or
  // past its end; the stored index is not changed.
  const char* GetElementsByXPath(long index);
  // From the current node (the document element when there is none); the
  // first match becomes current; its name, or null (no current node).
  const char* GetNodeByXPath(const char* xpath);
  // Evaluated on the document; the first match becomes current (none: no
  // current node); its text trimmed as GetText, or its markup.
  const char* GetValueByXPath(const char* xpath);
  const char* GetXMLByXPath(const char* xpath);

  // ---- Writing ----
  // Replaces the current node's text; its name; null without current node or for a null text.
  const char* SetText(const char* text);
  // Sets the attribute (no namespace) on the current element; an existing
  // attribute keeps its position. The element's name; null without current node.
  const char* SetAttribute(const char* name, const char* value);
  // The current attribute's value; its name; null without current attribute.
  const char* SetAttrText(const char* text);
  // New element appended to the current node (the document element when
  // there is none; null when there is none either) and made current; null
  // without a document. With a namespace URI the element belongs to it.
  const char* AppendNode(const char* name);
  const char* AppendNode(const char* name, const char* nsUri);
  // The same, appended to the document itself (its document element).
  const char* AppendNodeToDoc(const char* name);
  const char* AppendNodeToDoc(const char* name, const char* nsUri);
  // Appends a given element (a copy when it belongs to another document) to
  // the current node (the document element when none) and makes it current;
  // a null element leaves no current node.
  const char* AppendChild(const rt::xml::Node& element);
  // New child element holding the text under the current node; the current
  // node stays; returns the new element's name; null without current node.
  const char* AddTextNode(const char* name, const char* text);
  // Processing instruction appended to the document and made current
  // ("xml" with "version='1.0' encoding='UTF-8'" is the XML declaration).
  const char* CreateProcessingInstruction(const char* target, const char* data);
  // Deep copy of the current node appended to its parent and made current;
  // null without current node or parent.
  const char* CloneNodeAddToParent();
  // Copy of the current node (deep when deep == 1) appended to the target's
  // current node (to its document node when it has none); both current nodes
  // stay; 0 also when nothing was done.
  long CloneNode(HookRt_xml_dom_impl& target, long deep);
  // Removes the current node from its parent; no current node afterwards; 0.
  long RemoveNode();
  // An element of the new name takes the current node's place and children
  // (not its attributes); an attribute is renamed on its element. The
  // document node becomes current. Always 0.
  long RenameNode(const char* name);
  // The document element of this wrapper's document (a stylesheet for
  // TransformNode); no node without a document.
  rt::xml::Node GetDocumentElement() const;
  // Applies the XSLT 1.0 stylesheet element to the current node (the
  // document node when none) and returns the result text; null without a
  // document, stylesheet or result. Throws XmlComError when the transform
  // fails (the record then holds the failure too).
  const char* TransformNode(const rt::xml::Node& stylesheet);
  // The same; the result is taken as the UTF-8 bytes of the transform output
  // and converted; "" when that conversion fails.
  const char* TransformNodeAnsi(const rt::xml::Node& stylesheet);
  // GET url + "?" + query, synchronously, with a time limit. 0: status 200,
  // the answer is the result text and is copied to `result`. -1: no HTTP
  // object; the address cannot be opened (errText "Error open: " + address);
  // another status, no answer or an answer over MAXANTWORTMB (errText
  // "Error sending: " + address; errCode rt::xml::kTooLarge for the size).
  long GetFromWebServer(const char* url, const char* query, SCString& result);

 private:
  const char* Text(const std::string& utf8);
  const char* NameOf(const rt::xml::Node& n);
  const char* Move(const rt::xml::Node& n);
  const char* TypeOf(const rt::xml::Node& n);
  long HandleParseError(const rt::xml::ParseError& pe);
  void ClearCursor();
  const char* Append(const char* name, const char* nsUri, bool toDoc);
  const char* Transform(const rt::xml::Node& stylesheet, bool ansi);

  std::shared_ptr<rt::xml::Document> doc_;
  OrvexErrHdl err_;
  long elemIndex_ = 0;
  long attrIndex_ = 0;
  long depth_ = 0;
  std::string result_;
  rt::xml::Node cur_;
  rt::xml::Node stack_[5];
  rt::xml::Node curAttr_;
  std::vector<rt::xml::Node> attrMap_;
  std::shared_ptr<const std::vector<rt::xml::Node>> elemList_;
  std::shared_ptr<rt::xml::HttpRequest> http_;
};

// The stock-allocation module's name for the same wrapper.
using CXmlDoc = HookRt_xml_dom_impl;
