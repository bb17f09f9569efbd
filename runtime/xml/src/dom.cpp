// DOM documents and nodes on libxml2: loading, saving, serialising,
// navigation, building and XPath. The parse itself and its limits live in
// parse.cpp, transforms in transform.cpp, HTTP in http.cpp.
#include <libxml/parser.h>
#include <libxml/tree.h>
#include <libxml/valid.h>
#include <libxml/xmlIO.h>
#include <libxml/xmlsave.h>
#include <libxml/xpath.h>
#include <libxml/xpathInternals.h>
#include <iconv.h>

#include <algorithm>
#include <atomic>
#include <cctype>
#include <cerrno>
#include <cstdarg>
#include <cstring>
#include <fstream>
#include <mutex>
#include <sstream>

#include "internal.h"

XmlComError::XmlComError(long hr, std::string source, std::string description, std::string message)
    : std::runtime_error(description.empty() ? source : description),
      hr_(hr),
      source_(std::move(source)),
      description_(std::move(description)),
      message_(std::move(message)) {}

namespace rt::xml {

namespace {
std::atomic<bool> g_noParser{false};

const xmlChar* X(const char* s) { return reinterpret_cast<const xmlChar*>(s); }
std::string S(const xmlChar* s) { return s ? reinterpret_cast<const char*>(s) : ""; }
// Takes ownership of a libxml2 string.
std::string Take(xmlChar* s) {
  std::string r = S(s);
  if (s) xmlFree(s);
  return r;
}

std::string TrimRightWs(std::string s) {
  while (!s.empty() && (s.back() == '\n' || s.back() == '\r' || s.back() == ' ' || s.back() == '\t')) s.pop_back();
  return s;
}

bool IsContainer(xmlNodePtr n) {
  return n->type == XML_ELEMENT_NODE || n->type == XML_DOCUMENT_NODE || n->type == XML_DOCUMENT_FRAG_NODE ||
         n->type == XML_HTML_DOCUMENT_NODE;
}
bool IsDocumentType(xmlElementType t) { return t == XML_DOCUMENT_NODE || t == XML_HTML_DOCUMENT_NODE; }

// Links n as the last child of parent without merging adjacent text nodes
// (libxml2's own append would merge and free n, invalidating handles).
void LinkLast(xmlNodePtr parent, xmlNodePtr n) {
  n->parent = parent;
  n->next = nullptr;
  n->prev = parent->last;
  if (parent->last) parent->last->next = n;
  else parent->children = n;
  parent->last = n;
}

xmlDocPtr NewEmptyDoc() {
  xmlDocPtr d = xmlNewDoc(X("1.0"));
  d->encoding = xmlStrdup(X("UTF-8"));
  return d;
}

// Removes whitespace-only text between elements (preserveWhiteSpace off),
// except under xml:space="preserve".
void StripBlanks(xmlNodePtr parent) {
  for (xmlNodePtr c = parent->children; c;) {
    xmlNodePtr next = c->next;
    if (c->type == XML_TEXT_NODE && xmlIsBlankNode(c) && xmlNodeGetSpacePreserve(parent) != 1) {
      xmlUnlinkNode(c);
      xmlFreeNode(c);
    } else if (c->type == XML_ELEMENT_NODE) {
      StripBlanks(c);
    }
    c = next;
  }
}

// The data of an XML declaration at the very start of the text, if any.
bool LeadingDeclaration(std::string_view text, std::string& data) {
  if (text.size() < 6 || text.substr(0, 5) != "<?xml") return false;
  char c = text[5];
  if (c != ' ' && c != '\t' && c != '\r' && c != '\n') return false;
  size_t end = text.find("?>", 5);
  if (end == std::string_view::npos) return false;
  std::string_view d = text.substr(5, end - 5);
  size_t b = d.find_first_not_of(" \t\r\n");
  size_t e = d.find_last_not_of(" \t\r\n");
  data = b == std::string_view::npos ? "" : std::string(d.substr(b, e - b + 1));
  return true;
}

long ErrnoToHr(int e) {
  switch (e) {
    case ENOENT:
    case ENOTDIR:
      return kPathNotFound;
    case EACCES:
    case EPERM:
    case EROFS:
      return kAccessDenied;
    default:
      return kEFail;
  }
}

std::string QualifiedName(const xmlChar* name, xmlNsPtr ns) {
  std::string n = S(name);
  if (ns && ns->prefix) return S(ns->prefix) + ":" + n;
  return n;
}

bool IsAncestorOrSelf(xmlNodePtr a, xmlNodePtr n) {
  for (xmlNodePtr p = n; p; p = p->parent)
    if (p == a) return true;
  return false;
}

bool HasDocumentElement(xmlDocPtr d) {
  for (xmlNodePtr c = d->children; c; c = c->next)
    if (c->type == XML_ELEMENT_NODE) return true;
  return false;
}

// A freshly created element declares its own namespace; under a parent that
// already has the same prefix bound to the same URI the declaration is dropped.
void TidyNamespace(xmlNodePtr e) {
  if (e->type != XML_ELEMENT_NODE || !e->nsDef || e->nsDef->next || e->ns != e->nsDef || e->children ||
      e->properties || !e->parent || e->parent->type != XML_ELEMENT_NODE)
    return;
  xmlNsPtr own = e->nsDef;
  xmlNsPtr outer = xmlSearchNs(e->doc, e->parent, own->prefix);
  if (outer && xmlStrEqual(outer->href, own->href)) {
    e->ns = outer;
    e->nsDef = nullptr;
    xmlFreeNs(own);
  }
}

void CollectByName(xmlNodePtr n, const std::string& name, std::vector<xmlNodePtr>& out) {
  for (xmlNodePtr c = n->children; c; c = c->next) {
    if (c->type != XML_ELEMENT_NODE) continue;
    if (name == "*" || QualifiedName(c->name, c->ns) == name) out.push_back(c);
    CollectByName(c, name, out);
  }
}

}  // namespace

void ForceNoParser(bool on) { g_noParser = on; }
bool NoParserForced() { return g_noParser; }

namespace detail {

namespace {
// The parser reports the failed load itself ("failed to load external entity").
xmlParserInputPtr RefuseExternalEntity(const char*, const char*, xmlParserCtxtPtr) { return nullptr; }
}  // namespace

void InitLibraries() {
  static std::once_flag once;
  std::call_once(once, [] {
    xmlInitParser();
    // Nothing a document references (external entities, DTDs) is ever loaded:
    // documents are parsed from memory, stylesheets load through our own loader.
    xmlSetExternalEntityLoader(RefuseExternalEntity);
  });
}

Tree::Tree(xmlDocPtr d, std::shared_ptr<Props> p) : doc(d), props(std::move(p)) {
  if (!doc->encoding) doc->encoding = xmlStrdup(X("UTF-8"));  // attributes serialise as UTF-8, not char refs
}

Tree::~Tree() {
  // Detached nodes first: they use the document's dictionary and ID table.
  for (xmlNodePtr n : detached) {
    if (n->parent) continue;  // linked again by other means: freed with its parent
    if (n->type == XML_ATTRIBUTE_NODE) xmlFreeProp(reinterpret_cast<xmlAttrPtr>(n));
    else xmlFreeNode(n);
  }
  xmlFreeDoc(doc);
}

void Tree::Keep(xmlNodePtr n) { detached.insert(n); }

void Tree::Adopt(xmlNodePtr n) { detached.erase(n); }

ErrorCapture::ErrorCapture() {
  prevStructured_ = xmlStructuredError;
  prevStructuredCtx_ = xmlStructuredErrorContext;
  prevGeneric_ = xmlGenericError;
  prevGenericCtx_ = xmlGenericErrorContext;
  xmlSetStructuredErrorFunc(this, &ErrorCapture::Structured);
  xmlSetGenericErrorFunc(this, &ErrorCapture::Generic);
}

ErrorCapture::~ErrorCapture() {
  xmlSetStructuredErrorFunc(prevStructuredCtx_, prevStructured_);
  xmlSetGenericErrorFunc(prevGenericCtx_, prevGeneric_);
}

void ErrorCapture::Add(int level, int code, const std::string& msg, int line, int column, const char* file) {
  std::string m = TrimRightWs(msg);
  while (!m.empty() && (m.front() == ' ' || m.front() == '\n')) m.erase(0, 1);
  if (m.empty()) return;
  if (!all_.empty()) all_ += '\n';
  all_ += m;
  if (level < XML_ERR_ERROR || have_) return;
  have_ = true;
  code_ = code;
  first_ = m;
  line_ = line;
  column_ = column;
  file_ = file ? file : "";
}

void ErrorCapture::Structured(void* self, xmlErrorPtr e) {
  if (!self || !e) return;
  static_cast<ErrorCapture*>(self)->Add(e->level, e->code, e->message ? e->message : "", e->line, e->int2, e->file);
}

void ErrorCapture::Generic(void* self, const char* fmt, ...) {
  if (!self) return;
  auto* cap = static_cast<ErrorCapture*>(self);
  char buf[2048];
  va_list ap;
  va_start(ap, fmt);
  vsnprintf(buf, sizeof buf, fmt, ap);
  va_end(ap);
  cap->pending_ += buf;
  size_t nl;
  while ((nl = cap->pending_.find('\n')) != std::string::npos) {
    std::string line = cap->pending_.substr(0, nl);
    cap->pending_.erase(0, nl + 1);
    cap->Add(XML_ERR_ERROR, 1, line, 0, 0, nullptr);
  }
}

void Throw(long hr, const std::string& description, const std::string& message) {
  throw XmlComError(hr, "erpxml", Utf8ToCp1252(description), Utf8ToCp1252(message));
}

std::string PseudoAttr(std::string_view data, std::string_view name, bool* found) {
  if (found) *found = false;
  size_t i = 0;
  auto ws = [&] {
    while (i < data.size() && (data[i] == ' ' || data[i] == '\t' || data[i] == '\r' || data[i] == '\n')) ++i;
  };
  while (true) {
    ws();
    size_t b = i;
    while (i < data.size() && data[i] != '=' && data[i] != ' ' && data[i] != '\t' && data[i] != '\r' &&
           data[i] != '\n')
      ++i;
    if (i == b) return "";
    std::string_view key = data.substr(b, i - b);
    ws();
    if (i >= data.size() || data[i] != '=') return "";
    ++i;
    ws();
    if (i >= data.size() || (data[i] != '"' && data[i] != '\'')) return "";
    char q = data[i++];
    size_t e = data.find(q, i);
    if (e == std::string_view::npos) return "";
    std::string_view val = data.substr(i, e - i);
    i = e + 1;
    if (key == name) {
      if (found) *found = true;
      return std::string(val);
    }
  }
}

std::string DeclarationText(std::string_view data, bool withEncoding) {
  bool hasVersion = false, hasEncoding = false, hasStandalone = false;
  std::string version = PseudoAttr(data, "version", &hasVersion);
  std::string encoding = PseudoAttr(data, "encoding", &hasEncoding);
  std::string standalone = PseudoAttr(data, "standalone", &hasStandalone);
  if (!hasVersion) return "<?xml " + std::string(data) + "?>";
  std::string r = "<?xml version=\"" + version + "\"";
  if (withEncoding && hasEncoding) r += " encoding=\"" + encoding + "\"";
  if (hasStandalone) r += " standalone=\"" + standalone + "\"";
  return r + "?>";
}

bool IsDeclaration(xmlNodePtr n) {
  return n && n->type == XML_PI_NODE && n->parent && IsDocumentType(n->parent->type) && xmlStrEqual(n->name, X("xml"));
}

std::string DumpNode(xmlDocPtr doc, xmlNodePtr n) {
  if (IsDeclaration(n)) return DeclarationText(S(n->content), false);
  xmlBufferPtr buf = xmlBufferCreate();
  xmlOutputBufferPtr out = xmlOutputBufferCreateBuffer(buf, nullptr);
  xmlNodeDumpOutput(out, doc, n, 0, 0, "UTF-8");
  xmlOutputBufferClose(out);
  std::string r(reinterpret_cast<const char*>(xmlBufferContent(buf)), static_cast<size_t>(xmlBufferLength(buf)));
  xmlBufferFree(buf);
  if (n->type == XML_ATTRIBUTE_NODE && !r.empty() && r.front() == ' ') r.erase(0, 1);
  return r;
}

std::string DocumentXml(xmlDocPtr doc) {
  std::string r;
  for (xmlNodePtr c = doc->children; c; c = c->next) {
    r += DumpNode(doc, c);
    r += "\r\n";
  }
  return r;
}

}  // namespace detail

using detail::Tree;

// ---------------------------------------------------------------- Node

NodeType Node::Type() const {
  if (!node_) return NodeType::None;
  switch (static_cast<xmlNodePtr>(node_)->type) {
    case XML_ELEMENT_NODE: return NodeType::Element;
    case XML_ATTRIBUTE_NODE: return NodeType::Attribute;
    case XML_TEXT_NODE: return NodeType::Text;
    case XML_CDATA_SECTION_NODE: return NodeType::CData;
    case XML_ENTITY_REF_NODE: return NodeType::EntityReference;
    case XML_ENTITY_NODE:
    case XML_ENTITY_DECL: return NodeType::Entity;
    case XML_PI_NODE: return NodeType::ProcessingInstruction;
    case XML_COMMENT_NODE: return NodeType::Comment;
    case XML_DOCUMENT_NODE:
    case XML_HTML_DOCUMENT_NODE: return NodeType::Document;
    case XML_DOCUMENT_TYPE_NODE:
    case XML_DTD_NODE: return NodeType::DocumentType;
    case XML_DOCUMENT_FRAG_NODE: return NodeType::DocumentFragment;
    case XML_NOTATION_NODE: return NodeType::Notation;
    default: return NodeType::None;
  }
}

std::string Node::Name() const {
  if (!node_) return "";
  xmlNodePtr n = static_cast<xmlNodePtr>(node_);
  switch (Type()) {
    case NodeType::Element: return QualifiedName(n->name, n->ns);
    case NodeType::Attribute: {
      auto a = reinterpret_cast<xmlAttrPtr>(n);
      return QualifiedName(a->name, a->ns);
    }
    case NodeType::Text: return "#text";
    case NodeType::CData: return "#cdata-section";
    case NodeType::Comment: return "#comment";
    case NodeType::Document: return "#document";
    case NodeType::DocumentFragment: return "#document-fragment";
    case NodeType::None: return "";
    default: return S(n->name);
  }
}

std::string Node::TypeString() const {
  switch (Type()) {
    case NodeType::Element: return "element";
    case NodeType::Attribute: return "attribute";
    case NodeType::Text: return "text";
    case NodeType::CData: return "cdatasection";
    case NodeType::EntityReference: return "entityreference";
    case NodeType::Entity: return "entity";
    case NodeType::ProcessingInstruction: return "processinginstruction";
    case NodeType::Comment: return "comment";
    case NodeType::Document: return "document";
    case NodeType::DocumentType: return "documenttype";
    case NodeType::DocumentFragment: return "documentfragment";
    case NodeType::Notation: return "notation";
    default: return "";
  }
}

std::string Node::Text() const {
  if (!node_) return "";
  NodeType t = Type();
  if (t == NodeType::DocumentType || t == NodeType::None) return "";
  return Take(xmlNodeGetContent(static_cast<xmlNodePtr>(node_)));
}

std::string Node::Xml() const {
  if (!node_) return "";
  xmlNodePtr n = static_cast<xmlNodePtr>(node_);
  if (IsDocumentType(n->type)) return detail::DocumentXml(reinterpret_cast<xmlDocPtr>(n));
  return detail::DumpNode(tree_->doc, n);
}

Node Node::Parent() const {
  if (!node_) return {};
  xmlNodePtr n = static_cast<xmlNodePtr>(node_);
  if (n->type == XML_ATTRIBUTE_NODE) return {};
  return Tree::Make(tree_, n->parent);
}

Node Node::FirstChild() const {
  if (!node_) return {};
  xmlNodePtr n = static_cast<xmlNodePtr>(node_);
  if (!IsContainer(n) && n->type != XML_ATTRIBUTE_NODE) return {};
  return Tree::Make(tree_, n->children);
}

Node Node::LastChild() const {
  if (!node_) return {};
  xmlNodePtr n = static_cast<xmlNodePtr>(node_);
  if (!IsContainer(n) && n->type != XML_ATTRIBUTE_NODE) return {};
  return Tree::Make(tree_, n->last);
}

Node Node::PreviousSibling() const {
  if (!node_) return {};
  xmlNodePtr n = static_cast<xmlNodePtr>(node_);
  if (n->type == XML_ATTRIBUTE_NODE || IsDocumentType(n->type)) return {};
  return Tree::Make(tree_, n->prev);
}

Node Node::NextSibling() const {
  if (!node_) return {};
  xmlNodePtr n = static_cast<xmlNodePtr>(node_);
  if (n->type == XML_ATTRIBUTE_NODE || IsDocumentType(n->type)) return {};
  return Tree::Make(tree_, n->next);
}

Node Node::OwnerElement() const {
  if (!node_) return {};
  xmlNodePtr n = static_cast<xmlNodePtr>(node_);
  if (n->type != XML_ATTRIBUTE_NODE) return {};
  return Tree::Make(tree_, n->parent);
}

Node Node::DocumentNode() const {
  if (!node_) return {};
  return Tree::Make(tree_, tree_->doc);
}

bool Node::IsDocumentElement() const {
  return node_ && static_cast<xmlNodePtr>(node_)->type == XML_ELEMENT_NODE &&
         xmlDocGetRootElement(tree_->doc) == static_cast<xmlNodePtr>(node_);
}

std::vector<Node> Node::Attributes() const {
  std::vector<Node> r;
  if (Type() != NodeType::Element) return r;
  for (xmlAttrPtr a = static_cast<xmlNodePtr>(node_)->properties; a; a = a->next) r.push_back(Tree::Make(tree_, a));
  return r;
}

Node Node::Attribute(std::string_view name) const {
  if (Type() != NodeType::Element) return {};
  for (xmlAttrPtr a = static_cast<xmlNodePtr>(node_)->properties; a; a = a->next)
    if (QualifiedName(a->name, a->ns) == name) return Tree::Make(tree_, a);
  return {};
}

void Node::SetText(std::string_view text) {
  if (!node_) detail::Throw(kEInvalidArg, "No node to set the text of.");
  xmlNodePtr n = static_cast<xmlNodePtr>(node_);
  std::string t(text);
  switch (n->type) {
    case XML_ELEMENT_NODE:
    case XML_DOCUMENT_FRAG_NODE:
    case XML_ATTRIBUTE_NODE: {
      // The old children are unlinked and kept, so handles on them stay valid.
      while (xmlNodePtr c = n->children) {
        xmlUnlinkNode(c);
        tree_->Keep(c);
      }
      if (!t.empty() || n->type == XML_ATTRIBUTE_NODE) LinkLast(n, xmlNewDocTextLen(tree_->doc, X(t.c_str()), static_cast<int>(t.size())));
      break;
    }
    case XML_TEXT_NODE:
    case XML_CDATA_SECTION_NODE:
    case XML_COMMENT_NODE:
    case XML_PI_NODE:
      xmlNodeSetContentLen(n, X(t.c_str()), static_cast<int>(t.size()));
      break;
    default:
      detail::Throw(kEFail, "This operation cannot be performed on a node of type " + TypeString() + ".");
  }
}

void Node::SetAttribute(std::string_view name, std::string_view value) {
  if (Type() != NodeType::Element)
    detail::Throw(kEFail, "Attributes can only be set on an element, not on a node of type " + TypeString() + ".");
  std::string nm(name), v(value);
  if (nm.empty() || xmlValidateQName(X(nm.c_str()), 0) != 0)
    detail::Throw(kEFail, "The name '" + nm + "' is not a valid attribute name.");
  xmlNodePtr n = static_cast<xmlNodePtr>(node_);
  Node existing = Attribute(nm);
  if (existing) {
    // Same position: only the value changes.
    xmlNodePtr a = static_cast<xmlNodePtr>(existing.node_);
    while (xmlNodePtr c = a->children) {
      xmlUnlinkNode(c);
      tree_->Keep(c);
    }
    LinkLast(a, xmlNewDocTextLen(tree_->doc, X(v.c_str()), static_cast<int>(v.size())));
    return;
  }
  xmlNewProp(n, X(nm.c_str()), X(v.c_str()));
}

Node Node::AppendChild(const Node& child) {
  if (!node_) detail::Throw(kEInvalidArg, "No node to append to.");
  if (!child) detail::Throw(kEInvalidArg, "No node to append.");
  xmlNodePtr parent = static_cast<xmlNodePtr>(node_);
  xmlNodePtr c = static_cast<xmlNodePtr>(child.node_);
  if (!IsContainer(parent))
    detail::Throw(kEFail, "This operation cannot be performed with a node of type " + TypeString() + ".");
  if (c->type == XML_ATTRIBUTE_NODE || IsDocumentType(c->type) || c->type == XML_DTD_NODE)
    detail::Throw(kEFail, "A node of type " + child.TypeString() + " cannot be inserted here.");
  bool foreign = child.tree_ != tree_;
  if (!foreign && IsAncestorOrSelf(c, parent))
    detail::Throw(kEFail, "A node cannot be inserted under itself or one of its descendants.");
  if (IsDocumentType(parent->type)) {
    xmlDocPtr d = reinterpret_cast<xmlDocPtr>(parent);
    if (c->type == XML_ELEMENT_NODE && HasDocumentElement(d) && !(c->parent == parent))
      detail::Throw(kEFail, "Only one top level element is allowed in an XML document.");
    if (c->type == XML_TEXT_NODE || c->type == XML_CDATA_SECTION_NODE || c->type == XML_ENTITY_REF_NODE)
      detail::Throw(kEFail, "Text cannot be inserted at the top level of an XML document.");
    if (c->type == XML_PI_NODE && xmlStrEqual(c->name, X("xml")) && parent->children && parent->children != c)
      detail::Throw(kEFail, "The XML declaration must be the first node of the document.");
  }
  if (foreign) {
    c = xmlDocCopyNode(c, tree_->doc, 1);
    if (!c) detail::Throw(kEFail, "The node could not be copied into the document.");
  } else {
    bool moved = c->parent != nullptr;
    if (moved) xmlUnlinkNode(c);
    tree_->Adopt(c);
  }
  LinkLast(parent, c);
  if (c->type == XML_ELEMENT_NODE) {
    TidyNamespace(c);
    if (!foreign) xmlReconciliateNs(tree_->doc, c);
  }
  return Tree::Make(tree_, c);
}

Node Node::ReplaceWith(const Node& with) {
  if (!node_ || !with) detail::Throw(kEInvalidArg, "No node to replace.");
  xmlNodePtr old = static_cast<xmlNodePtr>(node_);
  if (!old->parent || old->type == XML_ATTRIBUTE_NODE) detail::Throw(kEFail, "The node has no parent.");
  xmlNodePtr w = static_cast<xmlNodePtr>(with.node_);
  if (with.tree_ != tree_) {
    w = xmlDocCopyNode(w, tree_->doc, 1);
    if (!w) detail::Throw(kEFail, "The node could not be copied into the document.");
  } else {
    if (w == old) return with;
    if (IsAncestorOrSelf(w, old->parent)) detail::Throw(kEFail, "A node cannot replace one of its ancestors.");
    if (w->parent) xmlUnlinkNode(w);
    tree_->Adopt(w);
  }
  xmlReplaceNode(old, w);
  tree_->Keep(old);
  if (w->type == XML_ELEMENT_NODE) xmlReconciliateNs(tree_->doc, w);
  return Tree::Make(tree_, w);
}

Node Node::Clone(bool deep) const {
  if (!node_) return {};
  xmlNodePtr n = static_cast<xmlNodePtr>(node_);
  if (IsDocumentType(n->type)) detail::Throw(kEFail, "The document node cannot be copied into itself.");
  xmlNodePtr c;
  if (n->type == XML_ATTRIBUTE_NODE)
    c = reinterpret_cast<xmlNodePtr>(xmlCopyProp(nullptr, reinterpret_cast<xmlAttrPtr>(n)));
  else
    c = xmlDocCopyNode(n, tree_->doc, deep ? 1 : 2);
  if (!c) detail::Throw(kEFail, "The node could not be copied.");
  tree_->Keep(c);
  return Tree::Make(tree_, c);
}

void Node::Remove() {
  if (!node_) return;
  xmlNodePtr n = static_cast<xmlNodePtr>(node_);
  if (IsDocumentType(n->type)) detail::Throw(kEFail, "The document node cannot be removed.");
  if (!n->parent) return;
  xmlUnlinkNode(n);
  tree_->Keep(n);
}

std::vector<Node> Node::SelectNodes(std::string_view xpath) const {
  std::vector<Node> r;
  if (!node_) return r;
  detail::InitLibraries();
  std::string expr(xpath);
  detail::ErrorCapture cap;
  xmlXPathContextPtr ctx = xmlXPathNewContext(tree_->doc);
  if (!ctx) detail::Throw(kEFail, "Out of memory.");
  for (const auto& [prefix, uri] : tree_->props->namespaces)
    xmlXPathRegisterNs(ctx, X(prefix.c_str()), X(uri.c_str()));
  ctx->node = static_cast<xmlNodePtr>(node_);
  ctx->error = &detail::ErrorCapture::Structured;
  ctx->userData = &cap;
  xmlXPathObjectPtr res = xmlXPathEvalExpression(X(expr.c_str()), ctx);
  xmlXPathFreeContext(ctx);
  if (!res) {
    std::string why = cap.first().empty() ? "Invalid XPath expression" : cap.first();
    detail::Throw(kEFail, why + ": " + expr);
  }
  if (res->type != XPATH_NODESET) {
    xmlXPathFreeObject(res);
    detail::Throw(kEFail, "Expression does not return a DOM node: " + expr);
  }
  if (res->nodesetval) {
    for (int i = 0; i < res->nodesetval->nodeNr; ++i) {
      xmlNodePtr n = res->nodesetval->nodeTab[i];
      if (!n || n->type == XML_NAMESPACE_DECL) continue;
      r.push_back(Tree::Make(tree_, n));
    }
  }
  xmlXPathFreeObject(res);
  return r;
}

Node Node::SelectSingleNode(std::string_view xpath) const {
  auto all = SelectNodes(xpath);
  return all.empty() ? Node() : all.front();
}

// ---------------------------------------------------------------- Document

std::shared_ptr<Document> Document::Create() {
  if (g_noParser) return nullptr;
  detail::InitLibraries();
  return std::shared_ptr<Document>(new Document());
}

Document::Document() : tree_(std::make_shared<Tree>(NewEmptyDoc(), std::make_shared<detail::Props>())) {}

Document::~Document() = default;

namespace {

bool Parse(std::string_view text, const std::string& url, bool fromText, bool preserveWhiteSpace,
           std::shared_ptr<Tree>& tree, ParseError& err) {
  auto props = tree->props;
  xmlDocPtr d = detail::ParseDocument(text, url, fromText, props->limits, nullptr, 0, err);
  if (!d) {
    err.url = url;
    tree = std::make_shared<Tree>(NewEmptyDoc(), props);
    return false;
  }
  if (!preserveWhiteSpace) StripBlanks(reinterpret_cast<xmlNodePtr>(d));
  std::string decl;
  if (LeadingDeclaration(text, decl)) {
    // The DOM shows the XML declaration as a processing instruction in front.
    xmlNodePtr pi = xmlNewDocPI(d, X("xml"), X(decl.c_str()));
    if (d->children) xmlAddPrevSibling(d->children, pi);
    else LinkLast(reinterpret_cast<xmlNodePtr>(d), pi);
  }
  tree = std::make_shared<Tree>(d, props);
  err = ParseError{};
  return true;
}

}  // namespace

bool Document::LoadXml(std::string_view utf8, ParseError& err) {
  if (utf8.size() >= 3 && utf8.substr(0, 3) == "\xEF\xBB\xBF") utf8.remove_prefix(3);
  return Parse(utf8, "", true, preserveWhiteSpace_, tree_, err);
}

void Document::Clear() { tree_ = std::make_shared<Tree>(NewEmptyDoc(), tree_->props); }

bool Document::Load(const std::string& path, ParseError& err) {
  std::string bytes;
  if (!detail::ReadLimited(path, tree_->props->limits.maxDocumentBytes, bytes, err)) {
    tree_ = std::make_shared<Tree>(NewEmptyDoc(), tree_->props);
    return false;
  }
  return LoadBytes(bytes, path, err);
}

bool Document::LoadBytes(std::string_view bytes, const std::string& url, ParseError& err) {
  return Parse(bytes, url, false, preserveWhiteSpace_, tree_, err);
}

void Document::SetLimits(const Limits& limits) { tree_->props->limits = limits; }

const Limits& Document::GetLimits() const { return tree_->props->limits; }

void Document::SetFileResolver(FileResolver resolver) { tree_->props->resolver = std::move(resolver); }

namespace {

// Text in UTF-8 → bytes of a UTF-16 encoding with its byte-order mark.
std::string ToUtf16(const std::string& utf8, bool bigEndian) {
  iconv_t cd = iconv_open(bigEndian ? "UTF-16BE" : "UTF-16LE", "UTF-8");
  if (cd == reinterpret_cast<iconv_t>(-1)) detail::Throw(kEFail, "UTF-16 is not available.");
  std::string out(bigEndian ? "\xFE\xFF" : "\xFF\xFE");
  std::string in = utf8;
  char* ip = in.data();
  size_t il = in.size();
  std::string buf(in.size() * 4 + 16, '\0');
  char* op = buf.data();
  size_t ol = buf.size();
  size_t rc = iconv(cd, &ip, &il, &op, &ol);
  iconv_close(cd);
  if (rc == static_cast<size_t>(-1)) detail::Throw(kEFail, "The document could not be converted to UTF-16.");
  out.append(buf.data(), buf.size() - ol);
  return out;
}

}  // namespace

std::string Document::SaveBytes() const {
  xmlDocPtr d = tree_->doc;
  xmlNodePtr decl = detail::IsDeclaration(d->children) ? d->children : nullptr;
  std::string encoding = decl ? detail::PseudoAttr(S(decl->content), "encoding") : "";
  if (encoding.empty()) encoding = "UTF-8";
  std::string upper = encoding;
  std::transform(upper.begin(), upper.end(), upper.begin(), [](unsigned char c) { return std::toupper(c); });

  std::string bytes;
  if (upper.rfind("UTF-16", 0) == 0 || upper == "UNICODE" || upper.rfind("UCS-2", 0) == 0) {
    std::string text;
    if (decl) text += detail::DeclarationText(S(decl->content), true) + "\r\n";
    for (xmlNodePtr c = d->children; c; c = c->next)
      if (c != decl) text += detail::DumpNode(d, c) + "\r\n";
    bytes = ToUtf16(text, upper == "UTF-16BE");
  } else {
    if (decl) bytes += detail::DeclarationText(S(decl->content), true) + "\r\n";
    for (xmlNodePtr c = d->children; c; c = c->next) {
      if (c == decl) continue;
      xmlBufferPtr buf = xmlBufferCreate();
      xmlSaveCtxtPtr sc = xmlSaveToBuffer(buf, encoding.c_str(), XML_SAVE_NO_DECL | XML_SAVE_AS_XML);
      if (!sc) {
        xmlBufferFree(buf);
        detail::Throw(kEFail, "Unsupported encoding '" + encoding + "'.");
      }
      xmlSaveTree(sc, c);
      xmlSaveClose(sc);
      bytes.append(reinterpret_cast<const char*>(xmlBufferContent(buf)), static_cast<size_t>(xmlBufferLength(buf)));
      xmlBufferFree(buf);
      bytes += "\r\n";
    }
  }
  return bytes;
}

void Document::Save(const std::string& path) const {
  std::string bytes = SaveBytes();
  errno = 0;
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  if (!out) {
    int e = errno;
    detail::Throw(ErrnoToHr(e), "The file '" + path + "' cannot be written.", e ? std::strerror(e) : "");
  }
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  out.close();
  if (!out) {
    int e = errno;
    detail::Throw(ErrnoToHr(e), "The file '" + path + "' could not be written completely.", e ? std::strerror(e) : "");
  }
}

void Document::SetProperty(std::string_view name, std::string_view value) {
  std::string v(value);
  if (name == "SelectionNamespaces") {
    // xmlns:p='uri' declarations separated by white space.
    std::vector<std::pair<std::string, std::string>> ns;
    size_t i = 0;
    while (i < v.size()) {
      while (i < v.size() && std::isspace(static_cast<unsigned char>(v[i]))) ++i;
      if (i >= v.size()) break;
      size_t eq = v.find('=', i);
      if (eq == std::string::npos) detail::Throw(kEInvalidArg, "SelectionNamespaces property value is invalid.");
      std::string key = v.substr(i, eq - i);
      while (!key.empty() && std::isspace(static_cast<unsigned char>(key.back()))) key.pop_back();
      size_t q = eq + 1;
      while (q < v.size() && std::isspace(static_cast<unsigned char>(v[q]))) ++q;
      if (q >= v.size() || (v[q] != '\'' && v[q] != '"'))
        detail::Throw(kEInvalidArg, "SelectionNamespaces property value is invalid.");
      size_t end = v.find(v[q], q + 1);
      if (end == std::string::npos) detail::Throw(kEInvalidArg, "SelectionNamespaces property value is invalid.");
      std::string uri = v.substr(q + 1, end - q - 1);
      i = end + 1;
      if (key == "xmlns") continue;  // a default namespace does not apply to XPath names
      if (key.rfind("xmlns:", 0) != 0 || key.size() == 6 || xmlValidateNCName(X(key.c_str() + 6), 0) != 0)
        detail::Throw(kEInvalidArg, "SelectionNamespaces property value is invalid.");
      ns.emplace_back(key.substr(6), uri);
    }
    tree_->props->namespaces = std::move(ns);
    return;
  }
  if (name == "AllowDocumentFunction") {
    if (v == "true" || v == "1") tree_->props->allowDocumentFunction = true;
    else if (v == "false" || v == "0") tree_->props->allowDocumentFunction = false;
    else detail::Throw(kEInvalidArg, "AllowDocumentFunction property value is invalid.");
    return;
  }
  if (name == "SelectionLanguage") {
    if (v != "XPath") detail::Throw(kEInvalidArg, "SelectionLanguage property value is invalid.");
    return;
  }
  detail::Throw(kEInvalidArg, "Property name is invalid: " + std::string(name));
}

Node Document::DocumentNode() const { return Tree::Make(tree_, tree_->doc); }

Node Document::DocumentElement() const { return Tree::Make(tree_, xmlDocGetRootElement(tree_->doc)); }

std::string Document::Xml() const { return detail::DocumentXml(tree_->doc); }

Node Document::CreateElement(std::string_view name, std::string_view nsUri) {
  std::string nm(name), uri(nsUri);
  if (nm.empty() || xmlValidateQName(X(nm.c_str()), 0) != 0)
    detail::Throw(kEFail, "The name '" + nm + "' is not a valid element name.");
  xmlNodePtr e;
  if (!uri.empty()) {
    size_t colon = nm.find(':');
    std::string prefix = colon == std::string::npos ? "" : nm.substr(0, colon);
    std::string local = colon == std::string::npos ? nm : nm.substr(colon + 1);
    e = xmlNewDocNode(tree_->doc, nullptr, X(local.c_str()), nullptr);
    xmlNsPtr ns = xmlNewNs(e, X(uri.c_str()), prefix.empty() ? nullptr : X(prefix.c_str()));
    xmlSetNs(e, ns);
  } else {
    e = xmlNewDocNode(tree_->doc, nullptr, X(nm.c_str()), nullptr);
  }
  if (!e) detail::Throw(kEFail, "Out of memory.");
  tree_->Keep(e);
  return Tree::Make(tree_, e);
}

Node Document::CreateProcessingInstruction(std::string_view target, std::string_view data) {
  std::string t(target), dt(data);
  std::string lower = t;
  std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return std::tolower(c); });
  if (t.empty() || xmlValidateNCName(X(t.c_str()), 0) != 0 || (lower == "xml" && t != "xml"))
    detail::Throw(kEFail, "The name '" + t + "' is not a valid processing instruction target.");
  if (dt.find("?>") != std::string::npos)
    detail::Throw(kEFail, "The data of a processing instruction cannot contain '?>'.");
  xmlNodePtr pi = xmlNewDocPI(tree_->doc, X(t.c_str()), X(dt.c_str()));
  if (!pi) detail::Throw(kEFail, "Out of memory.");
  tree_->Keep(pi);
  return Tree::Make(tree_, pi);
}

Node Document::CreateTextNode(std::string_view text) {
  std::string t(text);
  xmlNodePtr n = xmlNewDocTextLen(tree_->doc, X(t.c_str()), static_cast<int>(t.size()));
  if (!n) detail::Throw(kEFail, "Out of memory.");
  tree_->Keep(n);
  return Tree::Make(tree_, n);
}

Node Document::NodeFromId(std::string_view id) const {
  std::string i(id);
  xmlAttrPtr a = xmlGetID(tree_->doc, X(i.c_str()));
  return a ? Tree::Make(tree_, a->parent) : Node();
}

std::vector<Node> Document::ElementsByTagName(std::string_view name) const {
  std::vector<xmlNodePtr> found;
  CollectByName(reinterpret_cast<xmlNodePtr>(tree_->doc), std::string(name), found);
  std::vector<Node> r;
  r.reserve(found.size());
  for (xmlNodePtr n : found) r.push_back(Tree::Make(tree_, n));
  return r;
}

}  // namespace rt::xml
