// The XML document wrapper on our XML runtime (runtime/xml): the cursor, the
// node stack, the error record and the CP1252 side of every text; the
// company's settings for document and answer sizes, and where a stylesheet
// may read files (the company's folders, as every file service maps names).
#include "hooks/xml_dom.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <iterator>
#include <cstring>
#include <filesystem>

#include "runlib/company.h"
#include "runlib/ini.h"
#include "runlib/paths.h"

namespace fs = std::filesystem;

using rt::xml::Cp1252ToUtf8;
using rt::xml::Node;
using rt::xml::NodeType;
using rt::xml::Utf8ToCp1252;

namespace {

std::string U(const char* s) { return s ? Cp1252ToUtf8(s) : std::string(); }

void CopyCut(char (&dst)[512], std::string_view src) {
  size_t n = std::min<size_t>(src.size(), 510);
  if (n) std::memcpy(dst, src.data(), n);  // an empty view may have no data at all
  dst[n] = '\0';
}

std::string TrimTrailing(std::string s) {
  size_t e = s.find_last_not_of(" \t\r\n");
  s.resize(e == std::string::npos ? 0 : e + 1);
  return s;
}

bool IsUtf8(std::string_view s) {
  for (size_t i = 0; i < s.size();) {
    unsigned char c = static_cast<unsigned char>(s[i]);
    int len = c < 0x80 ? 1 : c >= 0xC2 && c < 0xE0 ? 2 : c >= 0xE0 && c < 0xF0 ? 3 : c >= 0xF0 && c < 0xF5 ? 4 : 0;
    if (len == 0 || i + len > s.size()) return false;
    for (int k = 1; k < len; ++k)
      if ((static_cast<unsigned char>(s[i + k]) & 0xC0) != 0x80) return false;
    i += len;
  }
  return true;
}

// A file name as the modules build it, mapped as every file service of the
// runtime maps names (the bytes go to the disk unconverted). Status 0 or the
// mapper's status for a bad name.
long FilePath(const char* name, std::string& out) {
  fs::path p;
  long st = rt::MapPath(name ? name : "", p);
  out = p.string();
  return st;
}

// Megabytes of an [XML] setting: a positive whole number, else the default.
size_t SettingMb(const char* key, size_t defaultBytes) {
  SCString v;
  if (IniQueryValue("XML", key, v) != 0) return defaultBytes;
  std::string t = v.str();
  size_t b = t.find_first_not_of(' ');
  size_t e = t.find_last_not_of(' ');
  t = b == std::string::npos ? "" : t.substr(b, e - b + 1);
  if (t.empty() || t.size() > 7 || t.find_first_not_of("0123456789") != std::string::npos) return defaultBytes;
  size_t mb = std::stoul(t);
  return mb ? mb << 20 : defaultBytes;
}

// The document limits of the current application (see xml_dom.h).
rt::xml::Limits CompanyLimits() {
  rt::xml::Limits l;
  l.maxDocumentBytes = SettingMb("MAXDOKUMENTMB", l.maxDocumentBytes);
  l.maxResponseBytes = SettingMb("MAXANTWORTMB", l.maxResponseBytes);
  return l;
}

std::string Unescape(std::string_view s) {
  std::string r;
  for (size_t i = 0; i < s.size(); ++i) {
    if (s[i] == '%' && i + 2 < s.size() && std::isxdigit(static_cast<unsigned char>(s[i + 1])) &&
        std::isxdigit(static_cast<unsigned char>(s[i + 2]))) {
      r += static_cast<char>(std::stoi(std::string(s.substr(i + 1, 2)), nullptr, 16));
      i += 2;
    } else {
      r += s[i];
    }
  }
  return r;
}

// Where a stylesheet's xsl:include, xsl:import or document() may read: the
// name mapped as the file services map names (company folder, drive map,
// never above them). libxslt hands names resolved against the stylesheet's
// own file, so an absolute path is accepted when it lies in the company
// folder or a mapped drive folder, and mapped again from there; another
// scheme than file: and any other absolute path are refused.
bool ResolveStylesheetFile(std::string_view uri, std::string& path, std::string& why) {
  std::string name(uri);
  std::string lower = name.substr(0, 7);
  std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return std::tolower(c); });
  if (lower == "file://") {
    name.erase(0, 7);
    if (name.rfind("localhost/", 0) == 0) name.erase(0, 9);
    if (name.empty() || name[0] != '/') {
      why = "only files of this machine may be read.";
      return false;
    }
  } else {
    size_t colon = name.find(':');
    bool scheme = colon != std::string::npos && colon >= 2 && std::isalpha(static_cast<unsigned char>(name[0]));
    for (size_t i = 0; scheme && i < colon; ++i)
      scheme = std::isalnum(static_cast<unsigned char>(name[i])) || name[i] == '+' || name[i] == '-' || name[i] == '.';
    if (scheme) {
      why = "only files of the company's folders may be read.";
      return false;
    }
  }
  name = Unescape(name);
  if (!name.empty() && name[0] == '/') {
    // The innermost folder holding the path: the company folder ("" before
    // the rest) or a drive folder ("X:" before the rest).
    fs::path p = fs::path(name).lexically_normal();
    bool inside = false;
    size_t depth = 0;
    auto consider = [&](const fs::path& root, const std::string& drive) {
      if (root.empty()) return;
      fs::path r = root.lexically_normal();
      fs::path rel = p.lexically_relative(r);
      if (rel.empty() || *rel.begin() == "..") return;
      size_t d = static_cast<size_t>(std::distance(r.begin(), r.end()));
      if (inside && d <= depth) return;
      inside = true;
      depth = d;
      name = drive + (rel == "." ? std::string() : rel.generic_string());
    };
    consider(rt::ApplCompany(0).root(), "");
    for (char d = 'A'; d <= 'Z'; ++d) consider(rt::DriveFolder(d), std::string(1, d) + ":");
    if (!inside) {
      why = "the file lies outside the company's folders.";
      return false;
    }
  }
  fs::path mapped;
  long st = rt::MapPath(name, mapped);
  if (st != rt::kPathOk) {
    why = "the file name is not valid (" + std::to_string(st) + ").";
    return false;
  }
  path = mapped.string();
  return true;
}

}  // namespace

// ---------------------------------------------------------------- OrvexErrHdl

OrvexErrHdl::OrvexErrHdl() : errRc(0), errCode(-1) {
  CopyCut(errText, "No Error");
  CopyCut(errDetail, "");
}

void OrvexErrHdl::Set(long rc, long code, std::string_view text, std::string_view detail) {
  errRc = rc;
  errCode = code;
  CopyCut(errText, text);
  CopyCut(errDetail, detail);
}

// ---------------------------------------------------------------- helpers

HookRt_xml_dom_impl::HookRt_xml_dom_impl() = default;
HookRt_xml_dom_impl::~HookRt_xml_dom_impl() = default;
HookRt_xml_dom_impl::HookRt_xml_dom_impl(const HookRt_xml_dom_impl&) = default;
HookRt_xml_dom_impl& HookRt_xml_dom_impl::operator=(const HookRt_xml_dom_impl&) = default;

const char* HookRt_xml_dom_impl::Text(const std::string& utf8) {
  result_ = Utf8ToCp1252(utf8);
  return result_.empty() ? nullptr : result_.c_str();
}

const char* HookRt_xml_dom_impl::NameOf(const Node& n) { return n ? Text(n.Name()) : nullptr; }

const char* HookRt_xml_dom_impl::TypeOf(const Node& n) { return n ? Text(n.TypeString()) : nullptr; }

const char* HookRt_xml_dom_impl::Move(const Node& n) {
  cur_ = n;
  return NameOf(cur_);
}

void HookRt_xml_dom_impl::ClearCursor() {
  cur_ = Node();
  for (auto& s : stack_) s = Node();
  depth_ = 0;
  curAttr_ = Node();
  attrMap_.clear();
  attrIndex_ = 0;
  elemList_.reset();
  elemIndex_ = 0;
}

// ---------------------------------------------------------------- set-up and files

long HookRt_xml_dom_impl::Init() {
  if (doc_ || http_) return 0;
  doc_ = rt::xml::Document::Create();
  if (!doc_) {
    err_.Set(rt::xml::kClassNotRegistered, -1, "CreateInstance(\"msxml2.domdocument.4.0\")");
    return -1;
  }
  doc_->SetPreserveWhiteSpace(true);
  doc_->SetFileResolver(ResolveStylesheetFile);
  http_ = std::make_shared<rt::xml::HttpRequest>();
  return 0;
}

long HookRt_xml_dom_impl::UnInit() {
  doc_.reset();
  http_.reset();
  ClearCursor();
  return 0;
}

long HookRt_xml_dom_impl::HandleParseError(const rt::xml::ParseError& pe) {
  if (!doc_) {
    err_.Set(-1, -1, "HookRt_xml_dom_impl::HandleParseError: DOMDocPtr == NULL");
    return -1;
  }
  std::string d = "Error:               ";
  d += "\nCode:              " + std::to_string(pe.code);
  if (pe.line != 0) {
    d += "\nSourceline         " + std::to_string(pe.line);
    d += "\nLinepos:           " + std::to_string(pe.linepos);
  }
  if (!pe.reason.empty()) d += "\nError Description: " + Utf8ToCp1252(pe.reason);
  if (!pe.srcText.empty()) d += "\nError Source:      " + Utf8ToCp1252(pe.srcText);
  if (!pe.url.empty()) d += "\nError URL:         " + Utf8ToCp1252(pe.url);
  err_.Set(-1, pe.code, "", d);
  return pe.code;
}

long HookRt_xml_dom_impl::Load(const char* fileName) {
  if (!doc_) {
    err_.Set(-1, -1, "HookRt_xml_dom_impl::Load: DOMDocPtr == NULL");
    return -1;
  }
  rt::xml::ParseError pe;
  std::string path;
  long st = FilePath(fileName, path);
  doc_->SetLimits(CompanyLimits());
  bool ok;
  if (st != rt::kPathOk) {
    doc_->Clear();  // as after any failed load
    pe = rt::xml::ParseError{rt::xml::kObjectNotFound, "The file name is not valid (" + std::to_string(st) + ").", "",
                             "", 0, 0};
    ok = false;
  } else {
    // read below the company: a link never leads outside
    std::string bytes;
    if (rt::ReadConfined(path, bytes) != 0) {
      doc_->Clear();
      pe = rt::xml::ParseError{rt::xml::kObjectNotFound, "The system cannot locate the object specified.", "", path,
                               0, 0};
      ok = false;
    } else {
      ok = doc_->LoadBytes(bytes, path, pe);
    }
  }
  ClearCursor();
  if (ok) {
    cur_ = doc_->DocumentElement();
    return 0;
  }
  pe.url = U(fileName);  // the name as the caller gave it
  return HandleParseError(pe);
}

long HookRt_xml_dom_impl::LoadXml(const char* xmlText) {
  if (!doc_) {
    err_.Set(-1, -1, "HookRt_xml_dom_impl::LoadXml: DOMDocPtr == NULL");
    return -1;
  }
  rt::xml::ParseError pe;
  doc_->SetLimits(CompanyLimits());
  bool ok = doc_->LoadXml(U(xmlText), pe);
  ClearCursor();
  if (!ok) return HandleParseError(pe);
  cur_ = doc_->DocumentElement();
  return 0;
}

long HookRt_xml_dom_impl::Save(const char* fileName) {
  if (!doc_) return -1;
  std::string path;
  if (long st = FilePath(fileName, path); st != rt::kPathOk) {
    err_.Set(-1, rt::xml::kPathNotFound, "The file name is not valid (" + std::to_string(st) + ").",
             fileName ? fileName : "");
    return -1;
  }
  std::string bytes;
  try {
    bytes = doc_->SaveBytes();
  } catch (const XmlComError& e) {
    err_.Set(-1, e.Error(), e.Description(), e.ErrorMessage());
    return -1;
  }
  // written below the company: a link never leads outside
  if (int e = rt::WriteConfined(path, bytes)) {
    long code = e == ENOENT || e == ENOTDIR || rt::IsConfinementError(e) ? rt::xml::kPathNotFound
                : e == EACCES || e == EPERM || e == EROFS                  ? rt::xml::kAccessDenied
                                                                           : rt::xml::kEFail;
    err_.Set(-1, code, "The file '" + path + "' cannot be written.", std::strerror(e));
    return -1;
  }
  return 0;
}

long HookRt_xml_dom_impl::SetProperty(const char* name, const char* value) {
  if (!doc_) return 0;
  try {
    doc_->SetProperty(U(name), U(value));
  } catch (const XmlComError& e) {
    err_.Set(e.Error(), -1, "SetProperty", e.Description());
    return -1;
  }
  return 0;
}

void HookRt_xml_dom_impl::SetPreserveWhiteSpace(bool on) {
  if (doc_) doc_->SetPreserveWhiteSpace(on);
}

// ---------------------------------------------------------------- navigation

const char* HookRt_xml_dom_impl::GetDocNode() {
  if (!doc_) return nullptr;
  return Move(doc_->DocumentNode());
}

const char* HookRt_xml_dom_impl::GetRootNode() {
  if (!doc_) return nullptr;
  return Move(doc_->DocumentElement());
}

const char* HookRt_xml_dom_impl::GetParentNode() { return cur_ ? Move(cur_.Parent()) : nullptr; }
const char* HookRt_xml_dom_impl::GetFirstChild() { return cur_ ? Move(cur_.FirstChild()) : nullptr; }
const char* HookRt_xml_dom_impl::GetLastChild() { return cur_ ? Move(cur_.LastChild()) : nullptr; }
const char* HookRt_xml_dom_impl::GetPreviousSibling() { return cur_ ? Move(cur_.PreviousSibling()) : nullptr; }
const char* HookRt_xml_dom_impl::GetNextSibling() { return cur_ ? Move(cur_.NextSibling()) : nullptr; }

const char* HookRt_xml_dom_impl::FindChild(const char* name) {
  if (!cur_) return nullptr;
  std::string wanted = U(name);
  for (cur_ = cur_.FirstChild(); cur_; cur_ = cur_.NextSibling())
    if (cur_.Name() == wanted) return NameOf(cur_);
  return nullptr;
}

const char* HookRt_xml_dom_impl::GetNodeFromID(const char* id) {
  if (!doc_) return nullptr;
  return Move(doc_->NodeFromId(U(id)));
}

const char* HookRt_xml_dom_impl::PushNode() {
  if (depth_ < 5) stack_[depth_++] = cur_;
  return NameOf(cur_);
}

const char* HookRt_xml_dom_impl::PopNode() {
  if (depth_ > 0) {
    --depth_;
    cur_ = stack_[depth_];
    stack_[depth_] = Node();
  }
  return NameOf(cur_);
}

// ---------------------------------------------------------------- reading

const char* HookRt_xml_dom_impl::GetNodeName() { return NameOf(cur_); }
const char* HookRt_xml_dom_impl::GetNodeTypeString() { return TypeOf(cur_); }
const char* HookRt_xml_dom_impl::GetXML() { return cur_ ? Text(cur_.Xml()) : nullptr; }

const char* HookRt_xml_dom_impl::GetDocuAsXML() {
  if (!doc_) return nullptr;
  return Text(doc_->Xml());
}

const char* HookRt_xml_dom_impl::GetText() { return cur_ ? Text(TrimTrailing(cur_.Text())) : nullptr; }

const char* HookRt_xml_dom_impl::GetFirstAttribute() {
  attrIndex_ = 0;
  attrMap_ = cur_.Attributes();
  curAttr_ = attrMap_.empty() ? Node() : attrMap_.front();
  return NameOf(curAttr_);
}

const char* HookRt_xml_dom_impl::GetNextAttribute() {
  if (!curAttr_) return nullptr;
  ++attrIndex_;
  curAttr_ = attrIndex_ < static_cast<long>(attrMap_.size()) ? attrMap_[attrIndex_] : Node();
  return NameOf(curAttr_);
}

const char* HookRt_xml_dom_impl::GetAttribute(const char* name) {
  curAttr_ = cur_ ? cur_.Attribute(U(name)) : Node();
  return NameOf(curAttr_);
}

const char* HookRt_xml_dom_impl::GetAttrNodeName() { return NameOf(curAttr_); }
const char* HookRt_xml_dom_impl::GetAttrNodeTypeString() { return TypeOf(curAttr_); }
const char* HookRt_xml_dom_impl::GetAttrText() { return curAttr_ ? Text(curAttr_.Text()) : nullptr; }

const char* HookRt_xml_dom_impl::GetFirstElementsByTagName(const char* tag) {
  elemIndex_ = 0;
  if (!doc_) {
    elemList_.reset();
    return nullptr;
  }
  elemList_ = std::make_shared<const std::vector<Node>>(doc_->ElementsByTagName(U(tag)));
  if (elemList_->empty()) return nullptr;
  cur_ = elemList_->front();
  return TypeOf(cur_);
}

const char* HookRt_xml_dom_impl::GetFirstElementsByXPath(const char* xpath) {
  elemIndex_ = 0;
  if (!doc_) {
    elemList_.reset();
    return nullptr;
  }
  elemList_ = std::make_shared<const std::vector<Node>>(doc_->DocumentNode().SelectNodes(U(xpath)));
  if (elemList_->empty()) return nullptr;
  cur_ = elemList_->front();
  return TypeOf(cur_);
}

const char* HookRt_xml_dom_impl::GetNextElementsByTagName() {
  if (!elemList_) return nullptr;
  ++elemIndex_;
  cur_ = elemIndex_ < static_cast<long>(elemList_->size()) ? (*elemList_)[elemIndex_] : Node();
  return TypeOf(cur_);
}

const char* HookRt_xml_dom_impl::GetNextElementsByXPath() {
  ++elemIndex_;
  return GetElementsByXPath(elemIndex_);
}

const char* HookRt_xml_dom_impl::GetElementsByXPath(long index) {
  if (!elemList_ || index < 0 || index >= static_cast<long>(elemList_->size())) return nullptr;
  cur_ = (*elemList_)[index];
  return TypeOf(cur_);
}

const char* HookRt_xml_dom_impl::GetNodeByXPath(const char* xpath) {
  if (!doc_) return nullptr;
  if (!cur_) {
    cur_ = doc_->DocumentElement();
    if (!cur_) return nullptr;
  }
  return Move(cur_.SelectSingleNode(U(xpath)));
}

const char* HookRt_xml_dom_impl::GetValueByXPath(const char* xpath) {
  if (!doc_) return nullptr;
  cur_ = doc_->DocumentNode().SelectSingleNode(U(xpath));
  return cur_ ? Text(TrimTrailing(cur_.Text())) : nullptr;
}

const char* HookRt_xml_dom_impl::GetXMLByXPath(const char* xpath) {
  if (!doc_) return nullptr;
  cur_ = doc_->DocumentNode().SelectSingleNode(U(xpath));
  return cur_ ? Text(cur_.Xml()) : nullptr;
}

// ---------------------------------------------------------------- writing

const char* HookRt_xml_dom_impl::SetText(const char* text) {
  if (!cur_ || !text) return nullptr;
  cur_.SetText(Cp1252ToUtf8(text));
  return NameOf(cur_);
}

const char* HookRt_xml_dom_impl::SetAttribute(const char* name, const char* value) {
  if (!cur_) return nullptr;
  cur_.SetAttribute(U(name), U(value));
  return NameOf(cur_);
}

const char* HookRt_xml_dom_impl::SetAttrText(const char* text) {
  if (!curAttr_) return nullptr;
  curAttr_.SetText(U(text));
  return NameOf(curAttr_);
}

const char* HookRt_xml_dom_impl::Append(const char* name, const char* nsUri, bool toDoc) {
  if (!doc_) return nullptr;
  Node parent;
  if (toDoc) {
    parent = doc_->DocumentNode();
  } else {
    if (!cur_) cur_ = doc_->DocumentElement();
    if (!cur_) return nullptr;
    parent = cur_;
  }
  Node created;
  try {
    created = doc_->CreateElement(U(name), U(nsUri));
  } catch (const XmlComError&) {
    cur_ = Node();  // creation failed: no current node
    throw;
  }
  return Move(parent.AppendChild(created));
}

const char* HookRt_xml_dom_impl::AppendNode(const char* name) { return Append(name, nullptr, false); }
const char* HookRt_xml_dom_impl::AppendNode(const char* name, const char* nsUri) { return Append(name, nsUri, false); }
const char* HookRt_xml_dom_impl::AppendNodeToDoc(const char* name) { return Append(name, nullptr, true); }
const char* HookRt_xml_dom_impl::AppendNodeToDoc(const char* name, const char* nsUri) {
  return Append(name, nsUri, true);
}

const char* HookRt_xml_dom_impl::AppendChild(const Node& element) {
  if (!element) return Move(Node());
  Node parent = cur_;
  if (!parent && doc_) parent = doc_->DocumentElement();
  if (!parent) return nullptr;
  return Move(parent.AppendChild(element));
}

const char* HookRt_xml_dom_impl::AddTextNode(const char* name, const char* text) {
  if (!cur_ || !doc_) return nullptr;
  Node e = doc_->CreateElement(U(name));
  if (text && *text) e.SetText(U(text));
  return NameOf(cur_.AppendChild(e));
}

const char* HookRt_xml_dom_impl::CreateProcessingInstruction(const char* target, const char* data) {
  if (!doc_) return nullptr;
  Node pi = doc_->CreateProcessingInstruction(U(target), U(data));
  return Move(doc_->DocumentNode().AppendChild(pi));
}

const char* HookRt_xml_dom_impl::CloneNodeAddToParent() {
  if (!cur_) return nullptr;
  Node parent = cur_.Parent();
  if (!parent) return nullptr;
  return Move(parent.AppendChild(cur_.Clone(true)));
}

long HookRt_xml_dom_impl::CloneNode(HookRt_xml_dom_impl& target, long deep) {
  if (!doc_ || !cur_) return 0;
  Node to = target.cur_;
  if (!to && target.doc_) to = target.doc_->DocumentNode();
  if (!to) return 0;
  to.AppendChild(cur_.Clone(deep == 1));
  return 0;
}

long HookRt_xml_dom_impl::RemoveNode() {
  if (!doc_ || !cur_) return 0;
  bool hasParent = cur_.Type() == NodeType::Attribute ? static_cast<bool>(cur_.OwnerElement())
                                                        : static_cast<bool>(cur_.Parent());
  if (!hasParent) return 0;
  cur_.Remove();
  cur_ = Node();
  return 0;
}

long HookRt_xml_dom_impl::RenameNode(const char* name) {
  if (!doc_ || !cur_) return 0;
  std::string newName = U(name);
  if (Node parent = cur_.Parent()) {
    Node e = doc_->CreateElement(newName);
    while (Node child = cur_.FirstChild()) e.AppendChild(child);
    cur_.ReplaceWith(e);
  } else if (cur_.Type() == NodeType::Attribute) {
    std::string oldName = cur_.Name();
    std::string value = cur_.Text();
    if (Node owner = cur_.SelectSingleNode("..")) {
      owner.SetAttribute(newName, value);
      if (Node old = owner.Attribute(oldName); old && oldName != newName) old.Remove();
    }
  }
  GetDocNode();
  return 0;
}

rt::xml::Node HookRt_xml_dom_impl::GetDocumentElement() const {
  return doc_ ? doc_->DocumentElement() : Node();
}

const char* HookRt_xml_dom_impl::Transform(const Node& stylesheet, bool ansi) {
  if (ansi) result_.clear();
  if (!doc_ || !stylesheet) return nullptr;
  Node node = cur_ ? cur_ : doc_->DocumentNode();
  std::string out;
  try {
    out = ansi ? rt::xml::Document::TransformToBytes(node, stylesheet) : rt::xml::Document::Transform(node, stylesheet);
  } catch (const XmlComError& e) {
    err_.Set(-1, e.Error(), e.Description(), e.ErrorMessage());
    throw;
  }
  if (!ansi) return Text(out);
  // The output bytes are read as UTF-8; bytes that are no UTF-8 (another
  // xsl:output encoding) fail the conversion: empty text.
  result_ = IsUtf8(out) ? Utf8ToCp1252(out) : std::string();
  return result_.empty() ? nullptr : result_.c_str();
}

const char* HookRt_xml_dom_impl::TransformNode(const Node& stylesheet) { return Transform(stylesheet, false); }
const char* HookRt_xml_dom_impl::TransformNodeAnsi(const Node& stylesheet) { return Transform(stylesheet, true); }

long HookRt_xml_dom_impl::GetFromWebServer(const char* url, const char* query, SCString& result) {
  if (!http_) return -1;
  std::string address = std::string(url ? url : "") + "?" + (query ? query : "");
  try {
    http_->Open("GET", Cp1252ToUtf8(address));
  } catch (const XmlComError& e) {
    err_.Set(e.Error(), -1, "Error open: " + address, e.Description());
    return -1;
  }
  try {
    http_->SetMaxResponseBytes(CompanyLimits().maxResponseBytes);
    http_->Send();
  } catch (const XmlComError& e) {
    err_.Set(-1, e.Error(), "Error sending: " + address, e.ErrorMessage().empty() ? e.Description() : e.ErrorMessage());
    return -1;
  }
  if (http_->Status() != 200) {
    std::string status = "HTTP status " + std::to_string(http_->Status());
    if (!http_->StatusText().empty()) status += " " + Utf8ToCp1252(http_->StatusText());
    err_.Set(0, -1, "Error sending: " + address, status);
    return -1;
  }
  result_ = Utf8ToCp1252(http_->ResponseText());
  result = SCString(result_);
  return 0;
}
