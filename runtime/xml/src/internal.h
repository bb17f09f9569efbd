// Shared inside erpxml: the tree behind Document and Node handles, library
// set-up, error capture of libxml2/libxslt. Not a public header.
#pragma once
#include <libxml/tree.h>
#include <libxml/dict.h>
#include <libxml/xmlerror.h>

#include <memory>
#include <string>
#include <unordered_set>
#include <utility>
#include <vector>

#include "erpxml/xml.h"

namespace rt::xml::detail {

// Settings of a Document that outlive each load.
struct Props {
  std::vector<std::pair<std::string, std::string>> namespaces;  // prefix, URI for XPath
  bool allowDocumentFunction = false;
  Limits limits;
  FileResolver resolver;  // files a stylesheet of this document may read (none when empty)
};

// Parses bytes into a new libxml2 document, or null with err filled. Refuses,
// before parsing, input larger than limits.maxDocumentBytes and an element
// with more attributes or deeper nesting than allowed (a scan of the text),
// and while parsing any entity declaration. fromText: UTF-8 whose declared
// encoding is ignored. dict: the dictionary to parse into (libxslt's loader),
// null for a new one. options: further XML_PARSE_* flags (never entity
// substitution or DTD loading). err.url is left to the caller.
xmlDocPtr ParseDocument(std::string_view bytes, const std::string& url, bool fromText, const Limits& limits,
                        xmlDictPtr dict, int options, ParseError& err);
// Reads a file of at most limit bytes; false with err filled (kObjectNotFound
// when it cannot be opened, kTooLarge when it is larger).
bool ReadLimited(const std::string& path, size_t limit, std::string& bytes, ParseError& err);

// One parsed libxml2 document. Nodes unlinked from it (removed, replaced,
// created but not yet placed) are kept until the tree goes, so a handle on
// such a node never dangles.
struct Tree {
  Tree(xmlDocPtr d, std::shared_ptr<Props> p);
  ~Tree();
  Tree(const Tree&) = delete;
  Tree& operator=(const Tree&) = delete;

  // n has just been unlinked (or created without parent): keep it.
  void Keep(xmlNodePtr n);
  // n is being linked into the tree again: no longer ours to free.
  void Adopt(xmlNodePtr n);

  static Node Make(const std::shared_ptr<Tree>& t, void* n) { return n ? Node(t, n) : Node(); }
  static xmlNodePtr Raw(const Node& n) { return static_cast<xmlNodePtr>(n.node_); }
  static const std::shared_ptr<Tree>& Of(const Node& n) { return n.tree_; }

  xmlDocPtr doc;
  std::shared_ptr<Props> props;
  std::unordered_set<xmlNodePtr> detached;
};

// libxml2/libxslt/libcurl global set-up, once per process.
void InitLibraries();

// Collects the messages libxml2 (and libxslt) report while it lives, on this
// thread, instead of printing them.
class ErrorCapture {
 public:
  ErrorCapture();
  ~ErrorCapture();
  ErrorCapture(const ErrorCapture&) = delete;
  ErrorCapture& operator=(const ErrorCapture&) = delete;

  bool HasError() const { return have_; }
  int code() const { return code_; }
  int line() const { return line_; }
  int column() const { return column_; }
  const std::string& file() const { return file_; }
  const std::string& first() const { return first_; }  // first error message (UTF-8, trimmed)
  const std::string& all() const { return all_; }      // every message, one a line

  void Add(int level, int code, const std::string& msg, int line, int column, const char* file);
  static void Structured(void* self, xmlErrorPtr e);
  static void Generic(void* self, const char* fmt, ...);

 private:
  xmlStructuredErrorFunc prevStructured_;
  void* prevStructuredCtx_;
  xmlGenericErrorFunc prevGeneric_;
  void* prevGenericCtx_;
  bool have_ = false;
  int code_ = 0, line_ = 0, column_ = 0;
  std::string file_, first_, all_;
  std::string pending_;  // generic messages come in pieces up to a newline
};

// UTF-8 text for a failure description in an XmlComError (which holds CP1252).
[[noreturn]] void Throw(long hr, const std::string& description, const std::string& message = "");

// Value of a pseudo-attribute (version, encoding, standalone) of an XML
// declaration's data; found = false when absent.
std::string PseudoAttr(std::string_view data, std::string_view name, bool* found = nullptr);
// The declaration as the DOM prints it: <?xml version="..."[ encoding][ standalone]?>.
std::string DeclarationText(std::string_view data, bool withEncoding);
bool IsDeclaration(xmlNodePtr n);

std::string DumpNode(xmlDocPtr doc, xmlNodePtr n);
std::string DocumentXml(xmlDocPtr doc);

}  // namespace rt::xml::detail
