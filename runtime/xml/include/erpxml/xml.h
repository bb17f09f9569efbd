// erpxml: our stand-in for the platform's XML parser (DOM documents, XPath,
// XSL transforms) and its HTTP request object, built on libxml2, libxslt and
// libcurl. It knows nothing of modules, records or code pages other than the
// Windows Western one (CP1252) that the XML wrapper of the modules speaks.
//
// Texts here are UTF-8 unless a call says otherwise. Failures that the
// platform reports as COM errors throw XmlComError; a failed parse is not an
// exception but a ParseError the caller reads.
//
// Lifetime: a Document owns the parsed tree; a Node is a handle that keeps its
// tree alive (nodes removed from a tree stay valid until the last handle to
// the tree goes), so handles never dangle. Not thread-safe per document;
// different documents may be used on different threads.
#pragma once
#include <cstddef>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

// A COM-style failure of the XML parser, a transform or an HTTP request.
// Texts are CP1252 (what the modules' side of the wrapper reads).
class XmlComError : public std::runtime_error {
 public:
  XmlComError(long hr, std::string source, std::string description, std::string message = "");
  long Error() const { return hr_; }          // status code (HRESULT form, negative)
  long WCode() const { return 0; }            // IDispatch code (never set here)
  const std::string& Source() const { return source_; }
  const std::string& Description() const { return description_; }
  const std::string& ErrorMessage() const { return message_; }  // the system's text for the code

 private:
  long hr_;
  std::string source_;
  std::string description_;
  std::string message_;
};

namespace rt::xml {

// Status codes in HRESULT form used by XmlComError and the error records.
constexpr long kEFail = static_cast<long>(static_cast<int>(0x80004005u));          // unspecified failure
constexpr long kEInvalidArg = static_cast<long>(static_cast<int>(0x80070057u));    // bad argument
constexpr long kClassNotRegistered = static_cast<long>(static_cast<int>(0x80040154u));
constexpr long kObjectNotFound = static_cast<long>(static_cast<int>(0x800C0006u)); // file or address not found
constexpr long kAccessDenied = static_cast<long>(static_cast<int>(0x80070005u));
constexpr long kPathNotFound = static_cast<long>(static_cast<int>(0x80070003u));
constexpr long kHttpTimeout = static_cast<long>(static_cast<int>(0x80072EE2u));
constexpr long kHttpCannotConnect = static_cast<long>(static_cast<int>(0x80072EFDu));
constexpr long kHttpNameNotResolved = static_cast<long>(static_cast<int>(0x80072EE7u));
// A document or an answer larger than its limit (Windows "file too large").
constexpr long kTooLarge = static_cast<long>(static_cast<int>(0x800700DFu));
// A document refused for what it holds: an entity declaration, an element with
// too many attributes, nesting too deep (Windows "invalid data").
constexpr long kDocumentRefused = static_cast<long>(static_cast<int>(0x8007000Du));
// A stylesheet's xsl:include/xsl:import or document() names a file outside
// the folders its document's FileResolver allows.
constexpr long kOutsideFolders = kAccessDenied;

// What a document may be and what an HTTP answer may hold. Each document and
// request has its own (the defaults until the caller sets others).
struct Limits {
  size_t maxDocumentBytes = size_t{64} << 20;  // bytes of the text or file parsed
  long maxAttributes = 256;                    // attributes (namespace declarations too) of one element
  long maxDepth = 256;                         // nesting of elements
  size_t maxResponseBytes = size_t{64} << 20;  // body of one HTTP answer
};

// Maps a file name a stylesheet asks for (xsl:include, xsl:import, document();
// the URI as libxslt resolved it against the stylesheet's own location, UTF-8)
// to the local file to read. false refuses the read, `why` saying why.
using FileResolver = std::function<bool(std::string_view uri, std::string& path, std::string& why)>;

// ---- Test harness switches (process-wide) ----
// While on, Document::Create() gives null: "no XML parser installed".
void ForceNoParser(bool on);
bool NoParserForced();
// Whole-request time limit of HTTP requests in milliseconds (default 60000;
// connecting alone may take at most half of it). Values <= 0 restore the default.
void SetHttpTimeout(long ms);
long HttpTimeout();

// ---- Code page of the 8-bit side ----
// CP1252 bytes → UTF-8. The five bytes CP1252 leaves undefined map to the
// C1 control characters of the same value (as the Windows conversion does).
std::string Cp1252ToUtf8(std::string_view s);
// UTF-8 → CP1252; characters CP1252 lacks and invalid UTF-8 become '?'.
// When `exact` is given it is set to false if anything was replaced.
std::string Utf8ToCp1252(std::string_view s, bool* exact = nullptr);

namespace detail {
struct Tree;
}

// DOM node types (the numbers of the DOM).
enum class NodeType {
  None = 0, Element = 1, Attribute = 2, Text = 3, CData = 4, EntityReference = 5, Entity = 6,
  ProcessingInstruction = 7, Comment = 8, Document = 9, DocumentType = 10, DocumentFragment = 11,
  Notation = 12
};

// A handle on one node of a document (element, attribute, text, the document
// node itself, ...). A default-constructed Node is "no node"; every query on
// it gives the empty answer. Mutations throw XmlComError.
class Node {
 public:
  Node() = default;
  explicit operator bool() const { return node_ != nullptr; }
  friend bool operator==(const Node& a, const Node& b) { return a.node_ == b.node_; }
  friend bool operator!=(const Node& a, const Node& b) { return a.node_ != b.node_; }

  NodeType Type() const;
  // DOM node name: the qualified name of an element or attribute, the target
  // of a processing instruction, "#text", "#cdata-section", "#comment",
  // "#document", "#document-fragment"; "" for no node.
  std::string Name() const;
  // DOM type name: "element", "attribute", "text", "cdatasection",
  // "entityreference", "entity", "processinginstruction", "comment",
  // "document", "documenttype", "documentfragment", "notation".
  std::string TypeString() const;
  // Text content: all descendant text of an element or document, the value of
  // an attribute, the data of a text, comment or processing instruction.
  std::string Text() const;
  // Markup of the node (the whole document for the document node: see
  // Document::Xml).
  std::string Xml() const;

  // Tree navigation; an attribute has no parent and no siblings (use Owner).
  Node Parent() const;
  Node FirstChild() const;
  Node LastChild() const;
  Node PreviousSibling() const;
  Node NextSibling() const;
  Node OwnerElement() const;   // of an attribute
  Node DocumentNode() const;   // the document this node belongs to
  bool IsDocumentElement() const;

  // Attributes of an element in document order (namespace declarations are
  // not attributes here); empty for other nodes.
  std::vector<Node> Attributes() const;
  // The attribute of that qualified name, or no node.
  Node Attribute(std::string_view name) const;

  // Replaces the text content: an element's children become one text node;
  // for an attribute its value; for text, comment or processing instruction
  // its data. Throws for a document or document type.
  void SetText(std::string_view text);
  // Sets an attribute (no namespace) on an element; an existing attribute of
  // that name keeps its position. Throws for a bad name or a non-element.
  void SetAttribute(std::string_view name, std::string_view value);
  // Appends child as the last child and returns what was appended: child
  // itself (moved when it already has a parent) or, for a node of another
  // document, a deep copy. Throws when the DOM forbids it (e.g. a second
  // document element, a child under a text node, a node under itself).
  Node AppendChild(const Node& child);
  // Replaces this node in its parent by `with`; returns `with`.
  Node ReplaceWith(const Node& with);
  // A copy without parent in the same document (children too when deep).
  Node Clone(bool deep) const;
  // Detaches the node from its parent (or an attribute from its element).
  void Remove();

  // XPath 1.0 from this node as context, with the namespace prefixes of the
  // document's SelectionNamespaces. Nodes in document order. Throws for a
  // bad expression or one that does not give a node set.
  std::vector<Node> SelectNodes(std::string_view xpath) const;
  Node SelectSingleNode(std::string_view xpath) const;

 private:
  friend class Document;
  friend struct detail::Tree;
  Node(std::shared_ptr<detail::Tree> tree, void* node) : tree_(std::move(tree)), node_(node) {}
  std::shared_ptr<detail::Tree> tree_;
  void* node_ = nullptr;  // libxml2 node (xmlNode, xmlAttr or xmlDoc)
};

// What went wrong in a load. code != 0 after a failed load.
struct ParseError {
  long code = 0;          // the parser's error code (kObjectNotFound for a missing file)
  std::string reason;     // the parser's message
  std::string srcText;    // the source line the error stands in
  std::string url;        // the file of Load, "" for LoadXml
  long line = 0;          // 1-based, 0 when unknown
  long linepos = 0;       // 1-based column
};

// One DOM document with its settings.
class Document {
 public:
  // A new empty document; null while ForceNoParser is on.
  static std::shared_ptr<Document> Create();
  ~Document();
  Document(const Document&) = delete;
  Document& operator=(const Document&) = delete;

  // Parses UTF-8 text (an encoding declared in the text is ignored; a leading
  // byte-order mark is skipped). On success the document holds the new tree
  // and true is returned; on failure the document is empty, err is filled and
  // false is returned. An XML declaration becomes a processing instruction
  // "xml" in front, as the DOM shows it. No network access, no external
  // entities, no DTD loaded. Refused under the document's Limits: text
  // larger than maxDocumentBytes (kTooLarge), an element with more than
  // maxAttributes attributes or nested deeper than maxDepth, and any entity
  // declaration (<!ENTITY ...> in a DOCTYPE; kDocumentRefused): err names
  // the limit and, where there is one, the line.
  bool LoadXml(std::string_view utf8, ParseError& err);
  // The same for a file (its bytes decoded by its own declaration); a file
  // larger than maxDocumentBytes is refused before it is read.
  bool Load(const std::string& path, ParseError& err);
  // The same for the bytes of a file the caller has read; url names the file
  // in errors.
  bool LoadBytes(std::string_view bytes, const std::string& url, ParseError& err);
  // Limits of the next loads (Limits{} until set).
  void SetLimits(const Limits& limits);
  const Limits& GetLimits() const;
  // How a stylesheet held in this document finds the files it includes,
  // imports or reads with document(): every such name passes the resolver,
  // and is then read and parsed as Load does (same limits, no entities).
  // Without a resolver a stylesheet of this document reads no file at all.
  void SetFileResolver(FileResolver resolver);
  // Empties the document (as a failed load does).
  void Clear();
  // Writes the document to a file in the encoding its XML declaration names
  // (UTF-8 when it has none or names none). Throws XmlComError on failure.
  void Save(const std::string& path) const;
  // The bytes Save writes, for a caller that writes the file itself. Throws
  // XmlComError when the declared encoding cannot be written.
  std::string SaveBytes() const;

  // Whitespace-only text between elements: kept on load when true (default
  // false, like the platform's document; the XML wrapper switches it on).
  void SetPreserveWhiteSpace(bool on) { preserveWhiteSpace_ = on; }
  bool PreserveWhiteSpace() const { return preserveWhiteSpace_; }
  // Document properties: "SelectionNamespaces" (xmlns:p='uri' ... for XPath),
  // "SelectionLanguage" ("XPath" only), "AllowDocumentFunction" ("true"/"false":
  // whether a stylesheet held in this document may read documents with the
  // XSLT document() function). Throws XmlComError(kEInvalidArg) for an unknown
  // name or a bad value.
  void SetProperty(std::string_view name, std::string_view value);

  // The document node, and its document element (no node when none).
  Node DocumentNode() const;
  Node DocumentElement() const;
  // Serialisation as the DOM's xml text: every top-level node followed by
  // "\r\n"; the XML declaration without its encoding (the text is no longer
  // in any byte encoding). "" for an empty document.
  std::string Xml() const;

  // New nodes without parent (throw XmlComError for a bad name). An element
  // name may carry a prefix; with a namespace URI the element belongs to it.
  Node CreateElement(std::string_view name, std::string_view nsUri = {});
  Node CreateProcessingInstruction(std::string_view target, std::string_view data);
  Node CreateTextNode(std::string_view text);

  // The element whose ID attribute (declared in the DTD or xml:id) has the value.
  Node NodeFromId(std::string_view id) const;
  // Elements of that qualified name ("*" = all) in document order.
  std::vector<Node> ElementsByTagName(std::string_view name) const;

  // Applies an XSLT 1.0 stylesheet (the element, normally the document
  // element of another document) to `node` (the whole document when it is
  // the document node or the document element, else the node's subtree) and
  // returns the serialised result as UTF-8 text. Throws XmlComError when the
  // stylesheet does not compile or the transform fails. Stylesheets never
  // write files; document() reads files only when the stylesheet's document
  // allows it (AllowDocumentFunction) and never reads from the network.
  // xsl:include, xsl:import and document() read only what the stylesheet
  // document's FileResolver gives; a refused name fails the transform
  // (kOutsideFolders, the name and the resolver's reason in the text).
  static std::string Transform(const Node& node, const Node& stylesheet);
  // The same, but the result's bytes in the encoding the stylesheet's
  // xsl:output names (UTF-8 by default).
  static std::string TransformToBytes(const Node& node, const Node& stylesheet);

 private:
  Document();
  std::shared_ptr<detail::Tree> tree_;
  bool preserveWhiteSpace_ = false;
};

// The HTTP request object: synchronous requests over libcurl, http and https
// only, to exactly the address given (redirects are not followed), limited by
// HttpTimeout().
class HttpRequest {
 public:
  HttpRequest();
  ~HttpRequest();
  HttpRequest(const HttpRequest&) = delete;
  HttpRequest& operator=(const HttpRequest&) = delete;

  // Prepares a request ("GET" or "POST"). Throws XmlComError(kEInvalidArg)
  // for a malformed address, another scheme or another method. Blanks and
  // non-ASCII characters of the address are percent-encoded (as UTF-8).
  void Open(std::string_view method, std::string_view url);
  // Sends the request with the body (POST only) and waits for the answer.
  // Throws XmlComError when no answer arrives (no connection, time-out, ...)
  // and kTooLarge when the answer's body would pass the request's
  // maxResponseBytes (nothing of it is kept); any other answer, also an
  // error status, is a success here.
  void Send(std::string_view body = {});
  // The most bytes an answer's body may have (Limits{}.maxResponseBytes until set).
  void SetMaxResponseBytes(size_t bytes) { maxResponse_ = bytes; }
  long Status() const { return status_; }
  const std::string& StatusText() const { return statusText_; }
  // The answer decoded by the charset of its Content-Type (UTF-8 by default) as UTF-8.
  std::string ResponseText() const;
  const std::string& ResponseBody() const { return body_; }

 private:
  std::string method_;
  std::string url_;
  bool opened_ = false;
  long status_ = 0;
  std::string statusText_;
  std::string contentType_;
  std::string body_;
  size_t maxResponse_ = Limits{}.maxResponseBytes;
};

}  // namespace rt::xml
