// XSLT 1.0 transforms on libxslt. Both documents are copied first, so a
// transform never changes the caller's trees (xsl:strip-space would) and a
// stylesheet never writes files or reaches the network. Files a stylesheet
// includes, imports or reads with document() come through our own loader:
// the name passes the stylesheet document's FileResolver, the file is read
// and parsed as Document::Load does (limits, no entities, no DTD), never by
// libxslt's loader, which substitutes entities and loads external ones.
#include <libxml/tree.h>
#include <libxml/xmlIO.h>
#include <libxslt/documents.h>
#include <libxslt/security.h>
#include <libxslt/transform.h>
#include <libxslt/xslt.h>
#include <libxslt/xsltInternals.h>
#include <libxslt/xsltutils.h>

#include <cctype>
#include <mutex>

#include "internal.h"

namespace rt::xml {

namespace {

// libxslt reports stylesheet errors through one process-wide handler.
std::mutex g_xsltMutex;

// The transform running on this thread (under g_xsltMutex), seen by the
// loader and the security callbacks.
struct TransformState {
  bool readDenied = false;
  std::string deniedUri;
  const detail::Props* styleProps = nullptr;  // settings of the stylesheet's document
  long refusedCode = 0;                       // a file the loader refused, and why
  std::string refused;
};
thread_local TransformState* t_state = nullptr;

void RefuseLoad(TransformState* st, long code, const std::string& text) {
  if (st && !st->refusedCode) {
    st->refusedCode = code;
    st->refused = text;
  }
}

xmlDocPtr ConfinedLoader(const xmlChar* uri, xmlDictPtr dict, int options, void*, xsltLoadType) {
  TransformState* st = t_state;
  std::string name = uri ? reinterpret_cast<const char*>(uri) : "";
  if (!st || !st->styleProps || !st->styleProps->resolver) {
    RefuseLoad(st, kOutsideFolders, "The stylesheet may not read '" + name + "': no files may be read.");
    return nullptr;
  }
  std::string path, why;
  if (!st->styleProps->resolver(name, path, why)) {
    RefuseLoad(st, kOutsideFolders, "The stylesheet may not read '" + name + "': " + why);
    return nullptr;
  }
  const Limits& limits = st->styleProps->limits;
  std::string bytes;
  ParseError err;
  xmlDocPtr d = nullptr;
  if (detail::ReadLimited(path, limits.maxDocumentBytes, bytes, err))
    d = detail::ParseDocument(bytes, path, false, limits, dict, options, err);
  // A file missing or malformed stays libxslt's case (a failed include, an
  // empty document()); a refused one fails the transform.
  if (!d && (err.code == kTooLarge || err.code == kDocumentRefused))
    RefuseLoad(st, err.code, "The stylesheet cannot use '" + name + "': " + err.reason);
  return d;
}

int DenyRead(xsltSecurityPrefsPtr, xsltTransformContextPtr ctxt, const char* value) {
  if (ctxt && ctxt->_private) {
    auto* st = static_cast<TransformState*>(ctxt->_private);
    st->readDenied = true;
    if (st->deniedUri.empty() && value) st->deniedUri = value;
  }
  return 0;
}

// A name with a drive letter ("S:/x.xsl") is a file name of the company's
// drive map, not an address: libxslt takes the letter for a scheme.
bool IsDriveName(const char* v) {
  return v && std::isalpha(static_cast<unsigned char>(v[0])) && v[1] == ':' && !(v[2] == '/' && v[3] == '/');
}

int DriveOnly(xsltSecurityPrefsPtr, xsltTransformContextPtr, const char* value) { return IsDriveName(value) ? 1 : 0; }

int DriveElseDeny(xsltSecurityPrefsPtr sec, xsltTransformContextPtr ctxt, const char* value) {
  return IsDriveName(value) ? 1 : DenyRead(sec, ctxt, value);
}

void InitXslt() {
  static std::once_flag once;
  std::call_once(once, [] {
    detail::InitLibraries();
    // Stylesheets may import local stylesheets, nothing more.
    xsltSecurityPrefsPtr def = xsltNewSecurityPrefs();
    xsltSetSecurityPrefs(def, XSLT_SECPREF_WRITE_FILE, xsltSecurityForbid);
    xsltSetSecurityPrefs(def, XSLT_SECPREF_CREATE_DIRECTORY, xsltSecurityForbid);
    xsltSetSecurityPrefs(def, XSLT_SECPREF_WRITE_NETWORK, xsltSecurityForbid);
    xsltSetSecurityPrefs(def, XSLT_SECPREF_READ_NETWORK, &DriveOnly);
    xsltSetDefaultSecurityPrefs(def);
    xsltSetLoaderFunc(ConfinedLoader);
  });
}

// A document of its own holding `n` (the whole document when n is the
// document node or its document element, else a copy of n as root).
xmlDocPtr CopyAsDocument(xmlNodePtr n, xmlDocPtr owner) {
  if (n->type == XML_DOCUMENT_NODE || n->type == XML_HTML_DOCUMENT_NODE ||
      (n->type == XML_ELEMENT_NODE && xmlDocGetRootElement(owner) == n))
    return xmlCopyDoc(owner, 1);
  if (n->type != XML_ELEMENT_NODE) return xmlCopyDoc(owner, 1);
  xmlDocPtr d = xmlNewDoc(reinterpret_cast<const xmlChar*>("1.0"));
  if (!d) return nullptr;
  if (owner->URL) d->URL = xmlStrdup(owner->URL);
  xmlNodePtr copy = xmlDocCopyNode(n, d, 1);
  if (!copy) {
    xmlFreeDoc(d);
    return nullptr;
  }
  xmlDocSetRootElement(d, copy);
  return d;
}

std::string RunTransform(const Node& node, const Node& stylesheet, bool asUtf8) {
  if (!node || !stylesheet) detail::Throw(kEInvalidArg, "No node or no stylesheet to transform with.");
  InitXslt();
  xmlNodePtr src = detail::Tree::Raw(node);
  xmlNodePtr sty = detail::Tree::Raw(stylesheet);
  const auto& srcTree = detail::Tree::Of(node);
  const auto& styTree = detail::Tree::Of(stylesheet);
  if (sty->type != XML_ELEMENT_NODE && sty->type != XML_DOCUMENT_NODE)
    detail::Throw(kEInvalidArg, "The stylesheet must be an element or a document.");

  std::lock_guard<std::mutex> lock(g_xsltMutex);
  detail::ErrorCapture cap;
  xsltSetGenericErrorFunc(&cap, &detail::ErrorCapture::Generic);
  TransformState state;
  state.styleProps = styTree->props.get();
  t_state = &state;
  struct Restore {
    ~Restore() {
      xsltSetGenericErrorFunc(nullptr, nullptr);
      t_state = nullptr;
    }
  } restore;

  xmlDocPtr styDoc = CopyAsDocument(sty, styTree->doc);
  if (!styDoc) detail::Throw(kEFail, "Out of memory.");
  xsltStylesheetPtr style = xsltParseStylesheetDoc(styDoc);
  if (!style) {
    xmlFreeDoc(styDoc);
    if (state.refusedCode) detail::Throw(state.refusedCode, state.refused, cap.all());
    detail::Throw(kEFail, cap.first().empty() ? "The stylesheet is not valid." : cap.first(), cap.all());
  }
  if (style->errors > 0 || state.refusedCode) {
    long code = state.refusedCode ? state.refusedCode : kEFail;
    std::string why = state.refusedCode ? state.refused
                      : cap.first().empty() ? "The stylesheet is not valid." : cap.first();
    std::string all = cap.all();
    xsltFreeStylesheet(style);
    detail::Throw(code, why, all);
  }
  xmlDocPtr srcDoc = CopyAsDocument(src, srcTree->doc);
  if (!srcDoc) {
    xsltFreeStylesheet(style);
    detail::Throw(kEFail, "Out of memory.");
  }

  xsltSecurityPrefsPtr sec = xsltNewSecurityPrefs();
  xsltSetSecurityPrefs(sec, XSLT_SECPREF_WRITE_FILE, xsltSecurityForbid);
  xsltSetSecurityPrefs(sec, XSLT_SECPREF_CREATE_DIRECTORY, xsltSecurityForbid);
  xsltSetSecurityPrefs(sec, XSLT_SECPREF_WRITE_NETWORK, xsltSecurityForbid);
  if (styTree->props->allowDocumentFunction) {
    xsltSetSecurityPrefs(sec, XSLT_SECPREF_READ_NETWORK, &DriveElseDeny);
  } else {
    xsltSetSecurityPrefs(sec, XSLT_SECPREF_READ_NETWORK, &DenyRead);
    xsltSetSecurityPrefs(sec, XSLT_SECPREF_READ_FILE, &DenyRead);
  }

  xsltTransformContextPtr ctxt = xsltNewTransformContext(style, srcDoc);
  std::string result;
  std::string failure;
  long failureCode = kEFail;
  if (!ctxt) {
    failure = "Out of memory.";
  } else {
    ctxt->_private = &state;
    xsltSetCtxtSecurityPrefs(sec, ctxt);
    xsltSetTransformErrorFunc(ctxt, &cap, &detail::ErrorCapture::Generic);
    xmlDocPtr res = xsltApplyStylesheetUser(style, srcDoc, nullptr, nullptr, nullptr, ctxt);
    // Non-ASCII attribute values are written as characters, not references.
    if (res && !res->encoding)
      res->encoding = xmlStrdup(style->encoding ? style->encoding : reinterpret_cast<const xmlChar*>("UTF-8"));
    if (state.readDenied) {
      failure = "The stylesheet may not read '" + state.deniedUri + "' (document() is not allowed).";
    } else if (state.refusedCode) {
      failure = state.refused;
      failureCode = state.refusedCode;
    } else if (!res || ctxt->state != XSLT_STATE_OK) {
      failure = cap.first().empty() ? "The transformation failed." : cap.first();
    } else if (asUtf8) {
      xmlBufferPtr buf = xmlBufferCreate();
      xmlOutputBufferPtr out = xmlOutputBufferCreateBuffer(buf, nullptr);
      xsltSaveResultTo(out, res, style);
      xmlOutputBufferClose(out);
      result.assign(reinterpret_cast<const char*>(xmlBufferContent(buf)), static_cast<size_t>(xmlBufferLength(buf)));
      xmlBufferFree(buf);
    } else {
      xmlChar* txt = nullptr;
      int len = 0;
      if (xsltSaveResultToString(&txt, &len, res, style) == 0 && txt) result.assign(reinterpret_cast<char*>(txt), len);
      if (txt) xmlFree(txt);
    }
    if (res) xmlFreeDoc(res);
    xsltFreeTransformContext(ctxt);
  }
  xsltFreeSecurityPrefs(sec);
  xmlFreeDoc(srcDoc);
  xsltFreeStylesheet(style);
  if (!failure.empty()) detail::Throw(failureCode, failure, cap.all());
  return result;
}

}  // namespace

std::string Document::Transform(const Node& node, const Node& stylesheet) { return RunTransform(node, stylesheet, true); }

std::string Document::TransformToBytes(const Node& node, const Node& stylesheet) {
  return RunTransform(node, stylesheet, false);
}

}  // namespace rt::xml
