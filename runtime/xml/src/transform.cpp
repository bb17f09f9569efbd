// XSLT 1.0 transforms on libxslt. Both documents are copied first, so a
// transform never changes the caller's trees (xsl:strip-space would) and a
// stylesheet never writes files or reaches the network.
#include <libxml/tree.h>
#include <libxml/xmlIO.h>
#include <libxslt/security.h>
#include <libxslt/transform.h>
#include <libxslt/xslt.h>
#include <libxslt/xsltInternals.h>
#include <libxslt/xsltutils.h>

#include <mutex>

#include "internal.h"

namespace rt::xml {

namespace {

// libxslt reports stylesheet errors through one process-wide handler.
std::mutex g_xsltMutex;

struct TransformState {
  bool readDenied = false;
  std::string deniedUri;
};

int DenyRead(xsltSecurityPrefsPtr, xsltTransformContextPtr ctxt, const char* value) {
  if (ctxt && ctxt->_private) {
    auto* st = static_cast<TransformState*>(ctxt->_private);
    st->readDenied = true;
    if (st->deniedUri.empty() && value) st->deniedUri = value;
  }
  return 0;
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
    xsltSetSecurityPrefs(def, XSLT_SECPREF_READ_NETWORK, xsltSecurityForbid);
    xsltSetDefaultSecurityPrefs(def);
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
  struct Restore {
    ~Restore() { xsltSetGenericErrorFunc(nullptr, nullptr); }
  } restore;

  xmlDocPtr styDoc = CopyAsDocument(sty, styTree->doc);
  if (!styDoc) detail::Throw(kEFail, "Out of memory.");
  xsltStylesheetPtr style = xsltParseStylesheetDoc(styDoc);
  if (!style) {
    xmlFreeDoc(styDoc);
    detail::Throw(kEFail, cap.first().empty() ? "The stylesheet is not valid." : cap.first(), cap.all());
  }
  if (style->errors > 0) {
    std::string why = cap.first().empty() ? "The stylesheet is not valid." : cap.first();
    std::string all = cap.all();
    xsltFreeStylesheet(style);
    detail::Throw(kEFail, why, all);
  }
  xmlDocPtr srcDoc = CopyAsDocument(src, srcTree->doc);
  if (!srcDoc) {
    xsltFreeStylesheet(style);
    detail::Throw(kEFail, "Out of memory.");
  }

  TransformState state;
  xsltSecurityPrefsPtr sec = xsltNewSecurityPrefs();
  xsltSetSecurityPrefs(sec, XSLT_SECPREF_WRITE_FILE, xsltSecurityForbid);
  xsltSetSecurityPrefs(sec, XSLT_SECPREF_CREATE_DIRECTORY, xsltSecurityForbid);
  xsltSetSecurityPrefs(sec, XSLT_SECPREF_WRITE_NETWORK, xsltSecurityForbid);
  xsltSetSecurityPrefs(sec, XSLT_SECPREF_READ_NETWORK, &DenyRead);
  if (!styTree->props->allowDocumentFunction) xsltSetSecurityPrefs(sec, XSLT_SECPREF_READ_FILE, &DenyRead);

  xsltTransformContextPtr ctxt = xsltNewTransformContext(style, srcDoc);
  std::string result;
  std::string failure;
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
  if (!failure.empty()) detail::Throw(kEFail, failure, cap.all());
  return result;
}

}  // namespace

std::string Document::Transform(const Node& node, const Node& stylesheet) { return RunTransform(node, stylesheet, true); }

std::string Document::TransformToBytes(const Node& node, const Node& stylesheet) {
  return RunTransform(node, stylesheet, false);
}

}  // namespace rt::xml
