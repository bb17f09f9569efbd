// CP1252 ↔ UTF-8: the 8-bit side of the XML wrapper is the Windows Western
// code page; the parser works in Unicode (UTF-8 here).
#include <array>
#include <unordered_map>

#include "erpxml/xml.h"

namespace rt::xml {

namespace {

// Code points of bytes 0x80..0x9F; the undefined ones keep their own value.
constexpr std::array<char32_t, 32> kHigh = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

char32_t ToUnicode(unsigned char b) {
  if (b >= 0x80 && b < 0xA0) return kHigh[b - 0x80];
  return b;  // ASCII and 0xA0..0xFF equal their code points
}

const std::unordered_map<char32_t, unsigned char>& Reverse() {
  static const std::unordered_map<char32_t, unsigned char> m = [] {
    std::unordered_map<char32_t, unsigned char> r;
    for (int i = 0; i < 32; ++i) r[kHigh[i]] = static_cast<unsigned char>(0x80 + i);
    return r;
  }();
  return m;
}

void AppendUtf8(std::string& out, char32_t u) {
  if (u < 0x80) {
    out += static_cast<char>(u);
  } else if (u < 0x800) {
    out += static_cast<char>(0xC0 | (u >> 6));
    out += static_cast<char>(0x80 | (u & 0x3F));
  } else if (u < 0x10000) {
    out += static_cast<char>(0xE0 | (u >> 12));
    out += static_cast<char>(0x80 | ((u >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (u & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (u >> 18));
    out += static_cast<char>(0x80 | ((u >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((u >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (u & 0x3F));
  }
}

}  // namespace

std::string Cp1252ToUtf8(std::string_view s) {
  std::string out;
  out.reserve(s.size() + s.size() / 8);
  for (unsigned char c : s) AppendUtf8(out, ToUnicode(c));
  return out;
}

std::string Utf8ToCp1252(std::string_view s, bool* exact) {
  std::string out;
  out.reserve(s.size());
  bool ok = true;
  size_t i = 0;
  while (i < s.size()) {
    unsigned char c = static_cast<unsigned char>(s[i]);
    if (c < 0x80) {
      out += static_cast<char>(c);
      ++i;
      continue;
    }
    int len = c >= 0xF0 && c < 0xF8 ? 4 : c >= 0xE0 ? 3 : c >= 0xC2 && c < 0xE0 ? 2 : 0;
    char32_t u = len == 4 ? c & 0x07 : len == 3 ? c & 0x0F : c & 0x1F;
    bool valid = len > 0 && i + len <= s.size();
    for (int k = 1; valid && k < len; ++k) {
      unsigned char cc = static_cast<unsigned char>(s[i + k]);
      if ((cc & 0xC0) != 0x80) valid = false;
      else u = (u << 6) | (cc & 0x3F);
    }
    if (!valid) {
      out += '?';
      ok = false;
      ++i;
      continue;
    }
    i += len;
    if (u >= 0xA0 && u <= 0xFF) {
      out += static_cast<char>(u);
    } else {
      auto it = Reverse().find(u);
      if (it != Reverse().end()) {
        out += static_cast<char>(it->second);
      } else {
        out += '?';
        ok = false;
      }
    }
  }
  if (exact) *exact = ok;
  return out;
}

}  // namespace rt::xml
