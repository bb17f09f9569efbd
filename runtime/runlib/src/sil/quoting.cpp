// Quoted parameter texts: see quoting.h.
#include "quoting.h"

#include "../textutil.h"

namespace rt::sil {

bool ClosesQuote(const std::string& t, size_t i) {
  size_t k = i + 1;
  while (k < t.size() && (t[k] == ' ' || t[k] == '\t')) ++k;
  return k >= t.size() || t[k] == ',' || t[k] == ')';
}

bool SplitTopLevel(const std::string& t, bool strict, std::vector<std::string>& out) {
  std::string cur;
  int depth = 0;
  bool quoted = false;
  for (size_t i = 0; i < t.size(); ++i) {
    char c = t[i];
    if (quoted) {
      cur += c;
      if (c == '"') {
        if (i + 1 < t.size() && t[i + 1] == '"') cur += t[++i];
        else if (strict || ClosesQuote(t, i)) quoted = false;
      }
      continue;
    }
    if (c == '"') {
      quoted = true;
    } else if (c == '(') {
      ++depth;
    } else if (c == ')') {
      if (--depth < 0 && strict) return false;
    } else if (c == ',' && depth == 0) {
      out.push_back(cur);
      cur.clear();
      continue;
    }
    cur += c;
  }
  if (strict && (quoted || depth != 0)) return false;
  out.push_back(cur);
  return true;
}

std::string Unquote(const std::string& text, bool* wasQuoted) {
  std::string t = text::Trim(text);
  if (wasQuoted) *wasQuoted = false;
  if (t.size() < 2 || t.front() != '"' || t.back() != '"') return t;
  if (wasQuoted) *wasQuoted = true;
  std::string in = t.substr(1, t.size() - 2), out;
  for (size_t i = 0; i < in.size(); ++i) {
    out += in[i];
    if (in[i] == '"' && i + 1 < in.size() && in[i + 1] == '"') ++i;
  }
  return out;
}

}  // namespace rt::sil
