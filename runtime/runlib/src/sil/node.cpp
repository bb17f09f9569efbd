// Description trees: SCNode, parameter lists and the keyword setters that
// fill records from "key = data" entries.
#include <cctype>
#include <cstdlib>
#include <cstring>

#include "../textutil.h"
#include "quoting.h"
#include "runlib/sil.h"

// ---------------------------------------------------------------- SCNode

SCNode::~SCNode() { DeleteAllChildren(); }

long SCNode::GetNrOfChildren() const {
  long n = 0;
  for (auto* c : children_) n += c != nullptr;
  return n;
}

SCNode* SCNode::GetChildAt(long pos) const {
  if (pos < 1 || pos > GetMaxNrOfChildren()) return nullptr;
  return children_[static_cast<size_t>(pos - 1)];
}

SCNode* SCNode::AddChild(const SCString& element) { return AddChild(new SCNode(element)); }

SCNode* SCNode::AddChild(SCNode* child) {
  if (!child) return nullptr;
  child->parent_ = this;
  children_.push_back(child);
  return child;
}

void SCNode::DeleteChildAt(long pos) {
  if (pos < 1 || pos > GetMaxNrOfChildren()) return;
  delete children_[static_cast<size_t>(pos - 1)];
  children_[static_cast<size_t>(pos - 1)] = nullptr;
}

void SCNode::DeleteAllChildren() {
  for (auto* c : children_) delete c;
  children_.clear();
}

namespace {
// Index of the first position after `after` (0 when after is null).
size_t StartAfter(const std::vector<SCNode*>& children, const SCNode* after) {
  if (!after) return 0;
  for (size_t i = 0; i < children.size(); ++i)
    if (children[i] == after) return i + 1;
  return children.size();
}
}  // namespace

SCNode* SCNode::NextChild(const SCNode* after) const {
  for (size_t i = StartAfter(children_, after); i < children_.size(); ++i)
    if (children_[i]) return children_[i];
  return nullptr;
}

SCNode* SCNode::NextChildEqual(const SCString& element, const SCNode* after) const {
  for (size_t i = StartAfter(children_, after); i < children_.size(); ++i)
    if (children_[i] && children_[i]->element_ == element) return children_[i];
  return nullptr;
}

SCNode* SCNode::NextChildLike(const SCString& pattern, const SCNode* after) const {
  for (size_t i = StartAfter(children_, after); i < children_.size(); ++i)
    if (children_[i] && children_[i]->element_.isLike(pattern, 1)) return children_[i];
  return nullptr;
}

SCNode* SCNode::Clone() const {
  auto* n = new SCNode(element_);
  for (auto* c : children_)
    if (c) n->AddChild(c->Clone());
  return n;
}

// ---------------------------------------------------------------- parameter lists

namespace {

using rt::sil::Unquote;
using rt::text::Trim;

// Splits at top-level commas; false when quotes or parentheses do not close.
bool Split(const std::string& t, std::vector<std::string>& out) { return rt::sil::SplitTopLevel(t, true, out); }

bool ParseU32(const std::string& s, uint32_t& v) {
  std::string t = Trim(s);
  if (t.empty()) return false;
  for (char c : t)
    if (!std::isdigit(static_cast<unsigned char>(c))) return false;
  unsigned long long n = std::strtoull(t.c_str(), nullptr, 10);
  if (n > 0xFFFFFFFFull) return false;
  v = static_cast<uint32_t>(n);
  return true;
}

std::vector<std::string> Params(const SCString& data, bool& ok) {
  std::vector<std::string> parts;
  ok = Trim(data.str()).empty() || Split(data.str(), parts);
  for (auto& p : parts) p = Unquote(p);
  return parts;
}

}  // namespace

SCNode* SilTokenizeParams(const SCString& text) {
  std::vector<std::string> parts;
  if (!Split(text.str(), parts)) return nullptr;
  auto* n = new SCNode(text);
  if (parts.size() == 1 && Trim(parts[0]).empty()) return n;  // no parameters
  for (const auto& p : parts) n->AddChild(SCString(Unquote(p)));
  return n;
}

long SilGetKeyAndData(const SCString& element, SCString& key, SCString& data) {
  const std::string& e = element.str();
  size_t eq = e.find('=');
  std::string k = eq == std::string::npos ? "" : Trim(e.substr(0, eq));
  if (k.empty()) {
    key = "";
    data = "";
    return 1;
  }
  key = k;
  data = Unquote(e.substr(eq + 1));
  return 0;
}

long SilGetKeyAndData(const SCNode* node, SCString& key, SCString& data) {
  if (!node) {
    key = "";
    data = "";
    return 1;
  }
  return SilGetKeyAndData(node->GetElement(), key, data);
}

// ---------------------------------------------------------------- setters

long SilSetULong(void* field, const SCString& data, unsigned long, long) {
  uint32_t v = 0;
  if (!ParseU32(data.str(), v)) return 1;
  std::memcpy(field, &v, sizeof v);
  return 0;
}

long SilSetChar(void* field, const SCString& data, unsigned long, long) {
  std::string t = Trim(data.str());
  uint32_t v = t.empty() ? 0 : static_cast<unsigned char>(t[0]);
  std::memcpy(field, &v, sizeof v);
  return 0;
}

long SilDefineBit32(void* field, const SCString& data, unsigned long arg, long) {
  SCString t(Trim(data.str()));
  t.MakeUpper();
  uint32_t v;
  std::memcpy(&v, field, sizeof v);
  for (const char* y : {"Y", "YES", "J", "JA", "T", "TRUE", "1", "ON"})
    if (t == y) {
      v |= static_cast<uint32_t>(arg);
      std::memcpy(field, &v, sizeof v);
      return 0;
    }
  for (const char* n : {"N", "NO", "NEIN", "F", "FALSE", "0", "OFF"})
    if (t == n) {
      v &= ~static_cast<uint32_t>(arg);
      std::memcpy(field, &v, sizeof v);
      return 0;
    }
  return 1;
}

long SilSetULArray(void* field, const SCString& data, unsigned long arg, long) {
  bool ok = false;
  auto parts = Params(data, ok);
  if (!ok) return 1;
  std::vector<uint32_t> v(arg, 0);
  for (size_t i = 0; i < parts.size() && i < arg; ++i)
    if (!ParseU32(parts[i], v[i])) return 1;
  if (arg) std::memcpy(field, v.data(), arg * sizeof(uint32_t));
  return 0;
}

long SilSetVarULArray(void* field, const SCString& data, unsigned long, long) {
  bool ok = false;
  auto parts = Params(data, ok);
  if (!ok) return 1;
  auto* v = new uint32_t[parts.size() + 1];
  v[0] = static_cast<uint32_t>(parts.size());
  for (size_t i = 0; i < parts.size(); ++i)
    if (!ParseU32(parts[i], v[i + 1])) {
      delete[] v;
      return 1;
    }
  std::memcpy(field, &v, sizeof v);
  return 0;
}

long SilSetSCSptr(void* field, const SCString& data, unsigned long, long) {
  auto* s = new SCString(data);
  std::memcpy(field, &s, sizeof s);
  return 0;
}

long SilSetSCSpArray(void* field, const SCString& data, unsigned long arg, long) {
  bool ok = false;
  auto parts = Params(data, ok);
  if (!ok) return 1;
  auto** slots = static_cast<SCString**>(field);
  for (unsigned long i = 0; i < arg; ++i) slots[i] = i < parts.size() ? new SCString(parts[i]) : nullptr;
  return 0;
}

long SilSetSCNptr(void* field, const SCString& data, unsigned long, long) {
  SCNode* n = SilTokenizeParams(data);
  if (!n) return 1;
  std::memcpy(field, &n, sizeof n);
  return 0;
}

long SilSetElements(const SCNode* section, const _KEYLIST* table, void* record, long appl, long) {
  if (!section || !table || !record) return 2;
  for (long pos = 1; pos <= section->GetMaxNrOfChildren(); ++pos) {
    const SCNode* e = section->GetChildAt(pos);
    if (!e) continue;
    SCString key, data;
    if (SilGetKeyAndData(e, key, data) != 0) return 1;
    for (const _KEYLIST* k = table; k->keyword; ++k) {
      if (key.CompareNoCase(SCString(k->keyword)) != 0) continue;
      if (k->setter(static_cast<char*>(record) + k->offset, data, k->arg, appl) != 0) return 2;
      break;
    }
  }
  return 0;
}
