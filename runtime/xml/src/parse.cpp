// Parsing under limits: every document this library reads (Document::Load
// and LoadXml, and what a stylesheet includes or reads with document()) goes
// through ParseDocument. It refuses what would cost without bound before
// libxml2 spends it: input over the size cap, an element with very many
// attributes (libxml2 checks attributes for duplicates pairwise, and 20,000
// on one element took seconds), nesting deeper than allowed, and any entity
// declaration (an internal entity referenced many times amplifies a small
// document to gigabytes of text, under libxml2's own loop check). No caller
// needs entities, so none are accepted.
//
// Not for: what happens with the tree afterwards (dom.cpp).
#include <libxml/parser.h>
#include <libxml/parserInternals.h>
#include <iconv.h>
#include <sys/stat.h>

#include <fstream>

#include "internal.h"

namespace rt::xml::detail {

namespace {

// The source line `line` (1-based) of text, cut to a readable length.
std::string SourceLine(std::string_view text, long line) {
  if (line <= 0) return "";
  size_t pos = 0;
  for (long l = 1; l < line; ++l) {
    pos = text.find('\n', pos);
    if (pos == std::string_view::npos) return "";
    ++pos;
  }
  size_t end = text.find('\n', pos);
  std::string s(text.substr(pos, end == std::string_view::npos ? std::string_view::npos : end - pos));
  if (!s.empty() && s.back() == '\r') s.pop_back();
  if (s.size() > 200) s.resize(200);
  return s;
}

bool StartsWith(std::string_view s, size_t at, std::string_view what) { return s.compare(at, what.size(), what) == 0; }

// End of the markup that starts at `at` and ends with `close`; npos when open.
size_t After(std::string_view s, size_t at, std::string_view close) {
  size_t e = s.find(close, at);
  return e == std::string_view::npos ? e : e + close.size();
}

// End of a declaration "<!..." (a DOCTYPE with its internal subset: quoted
// literals, comments and processing instructions inside are skipped).
size_t AfterDeclaration(std::string_view s, size_t at) {
  int bracket = 0;
  char quote = 0;
  for (size_t j = at + 2; j < s.size();) {
    char c = s[j];
    if (quote) {
      if (c == quote) quote = 0;
      ++j;
    } else if (c == '"' || c == '\'') {
      quote = c;
      ++j;
    } else if (StartsWith(s, j, "<!--")) {
      j = After(s, j + 4, "-->");
    } else if (StartsWith(s, j, "<?")) {
      j = After(s, j + 2, "?>");
    } else {
      if (c == '[') ++bracket;
      else if (c == ']') --bracket;
      else if (c == '>' && bracket <= 0) return j + 1;
      ++j;
    }
  }
  return std::string_view::npos;
}

struct ScanFault {
  size_t at = std::string_view::npos;  // offset of the offending start tag
  std::string what;
};

// Attributes per start tag and nesting depth, read from the markup of the
// text (for well-formed text exactly what the parser will find; malformed
// text fails in the parser anyway).
bool ScanMarkup(std::string_view s, const Limits& limits, ScanFault& fault) {
  long depth = 0;
  for (size_t i = s.find('<'); i != std::string_view::npos && i < s.size(); i = s.find('<', i)) {
    if (StartsWith(s, i, "<!--")) i = After(s, i + 4, "-->");
    else if (StartsWith(s, i, "<![CDATA[")) i = After(s, i + 9, "]]>");
    else if (StartsWith(s, i, "<?")) i = After(s, i + 2, "?>");
    else if (StartsWith(s, i, "<!")) i = AfterDeclaration(s, i);
    else if (StartsWith(s, i, "</")) {
      --depth;
      i = After(s, i + 2, ">");
    } else {
      long attributes = 0;
      char quote = 0;
      size_t j = i + 1;
      for (; j < s.size(); ++j) {
        char c = s[j];
        if (quote) {
          if (c == quote) quote = 0;
        } else if (c == '"' || c == '\'') {
          quote = c;
        } else if (c == '=') {
          if (++attributes > limits.maxAttributes) {
            fault = {i, "An element has more than " + std::to_string(limits.maxAttributes) + " attributes."};
            return false;
          }
        } else if (c == '>') {
          break;
        }
      }
      if (j >= s.size()) return true;
      if (s[j - 1] != '/' && ++depth > limits.maxDepth) {
        fault = {i, "Elements are nested deeper than " + std::to_string(limits.maxDepth) + " levels."};
        return false;
      }
      i = j + 1;
    }
  }
  return true;
}

// UTF-16 text (by its byte-order mark or its first "<") as UTF-8 for the scan.
bool Utf16AsUtf8(std::string_view s, std::string& out) {
  const char* from = nullptr;
  if (s.size() >= 2 && s[0] == '\xFF' && s[1] == '\xFE') from = "UTF-16LE";
  else if (s.size() >= 2 && s[0] == '\xFE' && s[1] == '\xFF') from = "UTF-16BE";
  else if (s.size() >= 2 && s[0] == '<' && s[1] == '\0') from = "UTF-16LE";
  else if (s.size() >= 2 && s[0] == '\0' && s[1] == '<') from = "UTF-16BE";
  if (!from) return false;
  iconv_t cd = iconv_open("UTF-8", from);
  if (cd == reinterpret_cast<iconv_t>(-1)) return false;
  std::string in(s);
  out.assign(in.size() * 2 + 16, '\0');
  char* ip = in.data();
  size_t il = in.size();
  char* op = out.data();
  size_t ol = out.size();
  while (il > 0 && iconv(cd, &ip, &il, &op, &ol) == static_cast<size_t>(-1)) {
    if (ol < 4 || il < 2) break;
    *op++ = '?';  // an unpaired surrogate: the parser reports it
    --ol;
    ip += 2;
    il -= 2;
  }
  iconv_close(cd);
  out.resize(out.size() - ol);
  return true;
}

// Line and column (1-based) of a byte offset.
void Position(std::string_view s, size_t at, long& line, long& column) {
  line = 1;
  size_t lineStart = 0;
  for (size_t k = 0; k < at && k < s.size(); ++k)
    if (s[k] == '\n') {
      ++line;
      lineStart = k + 1;
    }
  column = static_cast<long>(at - lineStart) + 1;
}

// Entity declarations stop the parse.
struct EntityRefusal {
  bool refused = false;
  std::string name;
  long line = 0;
  long column = 0;
};

void Refuse(void* ctx, const xmlChar* name) {
  auto* ctxt = static_cast<xmlParserCtxtPtr>(ctx);
  auto* r = static_cast<EntityRefusal*>(ctxt->_private);
  if (!r || r->refused) return;
  r->refused = true;
  r->name = name ? reinterpret_cast<const char*>(name) : "";
  if (ctxt->input) {
    r->line = ctxt->input->line;
    r->column = ctxt->input->col;
  }
  xmlStopParser(ctxt);
}

void OnEntityDecl(void* ctx, const xmlChar* name, int, const xmlChar*, const xmlChar*, xmlChar*) { Refuse(ctx, name); }
void OnUnparsedEntityDecl(void* ctx, const xmlChar* name, const xmlChar*, const xmlChar*, const xmlChar*) {
  Refuse(ctx, name);
}

}  // namespace

xmlDocPtr ParseDocument(std::string_view bytes, const std::string& url, bool fromText, const Limits& limits,
                        xmlDictPtr dict, int options, ParseError& err) {
  err = ParseError{};
  if (bytes.size() > limits.maxDocumentBytes) {
    err.code = kTooLarge;
    err.reason = "The document is larger than " + std::to_string(limits.maxDocumentBytes) + " bytes.";
    return nullptr;
  }
  ScanFault fault;
  std::string converted;
  std::string_view scanned = !fromText && Utf16AsUtf8(bytes, converted) ? std::string_view(converted) : bytes;
  if (!ScanMarkup(scanned, limits, fault)) {
    err.code = kDocumentRefused;
    err.reason = fault.what;
    Position(scanned, fault.at, err.line, err.linepos);
    err.srcText = SourceLine(scanned, err.line);
    return nullptr;
  }

  ErrorCapture cap;
  xmlParserCtxtPtr ctxt = xmlNewParserCtxt();
  if (!ctxt) {
    err.code = kEFail;
    err.reason = "Out of memory.";
    return nullptr;
  }
  if (dict) {  // the caller's dictionary (libxslt compares names by pointer)
    if (ctxt->dict) xmlDictFree(ctxt->dict);
    ctxt->dict = dict;
    xmlDictReference(dict);
  }
  EntityRefusal refusal;
  ctxt->_private = &refusal;
  ctxt->sax->entityDecl = OnEntityDecl;
  ctxt->sax->unparsedEntityDecl = OnUnparsedEntityDecl;
  options &= ~(XML_PARSE_NOENT | XML_PARSE_DTDLOAD | XML_PARSE_DTDATTR | XML_PARSE_DTDVALID | XML_PARSE_XINCLUDE |
               XML_PARSE_HUGE);
  options |= XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING;
  if (fromText) options |= XML_PARSE_IGNORE_ENC;
  xmlDocPtr d = xmlCtxtReadMemory(ctxt, bytes.data(), static_cast<int>(bytes.size()), url.empty() ? nullptr : url.c_str(),
                                  fromText ? "UTF-8" : nullptr, options);
  bool wellFormed = ctxt->wellFormed != 0;
  xmlFreeParserCtxt(ctxt);
  if (refusal.refused) {
    if (d) xmlFreeDoc(d);
    err.code = kDocumentRefused;
    err.reason = "The document declares the entity '" + refusal.name +
                 "'; documents with entity declarations are not accepted.";
    err.line = refusal.line;
    err.linepos = refusal.column;
    err.srcText = SourceLine(scanned, err.line);
    return nullptr;
  }
  if (!d || !wellFormed || !xmlDocGetRootElement(d)) {
    if (d) xmlFreeDoc(d);
    err.code = cap.HasError() ? cap.code() : XML_ERR_DOCUMENT_EMPTY;
    if (err.code == 0) err.code = XML_ERR_INTERNAL_ERROR;
    err.reason = cap.HasError() ? cap.first() : !cap.all().empty() ? cap.all() : "The document has no document element.";
    err.line = cap.line();
    err.linepos = cap.column();
    err.srcText = SourceLine(scanned, err.line);
    return nullptr;
  }
  return d;
}

bool ReadLimited(const std::string& path, size_t limit, std::string& bytes, ParseError& err) {
  err = ParseError{};
  struct stat st {};
  if (::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode) && static_cast<unsigned long long>(st.st_size) > limit) {
    err = ParseError{kTooLarge, "The file is larger than " + std::to_string(limit) + " bytes.", "", path, 0, 0};
    return false;
  }
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    err = ParseError{kObjectNotFound, "The system cannot locate the object specified.", "", path, 0, 0};
    return false;
  }
  bytes.clear();
  char buf[65536];
  while (in.read(buf, sizeof buf) || in.gcount() > 0) {
    if (bytes.size() + static_cast<size_t>(in.gcount()) > limit) {
      bytes.clear();
      err = ParseError{kTooLarge, "The file is larger than " + std::to_string(limit) + " bytes.", "", path, 0, 0};
      return false;
    }
    bytes.append(buf, static_cast<size_t>(in.gcount()));
  }
  return true;
}

}  // namespace rt::xml::detail
