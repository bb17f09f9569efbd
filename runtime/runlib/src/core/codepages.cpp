// Code pages: CP850 (DOS Latin, the modules' own texts), CP1252 (Windows
// Western, the XML side) and ISO-8859-1, all mapped through Unicode; and the
// upper/lower case of CP850 letters.
#include <array>
#include <string>
#include <unordered_map>

#include "runlib/dos.h"
#include "runlib/scstring.h"

namespace rt {

namespace {

constexpr std::array<char32_t, 128> kCp1252 = {
    0x20AC, 0x0000, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x0000, 0x017D, 0x0000,
    0x0000, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x0000, 0x017E, 0x0178,
    0x00A0, 0x00A1, 0x00A2, 0x00A3, 0x00A4, 0x00A5, 0x00A6, 0x00A7,
    0x00A8, 0x00A9, 0x00AA, 0x00AB, 0x00AC, 0x00AD, 0x00AE, 0x00AF,
    0x00B0, 0x00B1, 0x00B2, 0x00B3, 0x00B4, 0x00B5, 0x00B6, 0x00B7,
    0x00B8, 0x00B9, 0x00BA, 0x00BB, 0x00BC, 0x00BD, 0x00BE, 0x00BF,
    0x00C0, 0x00C1, 0x00C2, 0x00C3, 0x00C4, 0x00C5, 0x00C6, 0x00C7,
    0x00C8, 0x00C9, 0x00CA, 0x00CB, 0x00CC, 0x00CD, 0x00CE, 0x00CF,
    0x00D0, 0x00D1, 0x00D2, 0x00D3, 0x00D4, 0x00D5, 0x00D6, 0x00D7,
    0x00D8, 0x00D9, 0x00DA, 0x00DB, 0x00DC, 0x00DD, 0x00DE, 0x00DF,
    0x00E0, 0x00E1, 0x00E2, 0x00E3, 0x00E4, 0x00E5, 0x00E6, 0x00E7,
    0x00E8, 0x00E9, 0x00EA, 0x00EB, 0x00EC, 0x00ED, 0x00EE, 0x00EF,
    0x00F0, 0x00F1, 0x00F2, 0x00F3, 0x00F4, 0x00F5, 0x00F6, 0x00F7,
    0x00F8, 0x00F9, 0x00FA, 0x00FB, 0x00FC, 0x00FD, 0x00FE, 0x00FF};

char32_t toUnicode(const std::array<char32_t, 128>& t, unsigned char b) {
  return b < 0x80 ? b : t[b - 0x80];
}

struct Reverse {
  std::unordered_map<char32_t, unsigned char> m;
  explicit Reverse(const std::array<char32_t, 128>& t) {
    for (int i = 0; i < 128; ++i)
      if (t[i]) m[t[i]] = static_cast<unsigned char>(0x80 + i);
  }
  // '?' for characters the target code page lacks.
  unsigned char from(char32_t u) const {
    if (u < 0x80) return static_cast<unsigned char>(u);
    auto it = m.find(u);
    return it == m.end() ? '?' : it->second;
  }
};

const Reverse& rev850() {
  static Reverse r(kCp850Unicode);
  return r;
}
const Reverse& rev1252() {
  static Reverse r(kCp1252);
  return r;
}

void appendUtf8(std::string& out, char32_t u) {
  if (u < 0x80) {
    out += static_cast<char>(u);
  } else if (u < 0x800) {
    out += static_cast<char>(0xC0 | (u >> 6));
    out += static_cast<char>(0x80 | (u & 0x3F));
  } else {
    out += static_cast<char>(0xE0 | (u >> 12));
    out += static_cast<char>(0x80 | ((u >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (u & 0x3F));
  }
}

// Upper and lower case of every CP850 byte, derived from the Unicode letters
// of the code page (Latin-1 letters: lower = upper + 0x20).
struct CaseTables {
  unsigned char up[256], low[256];
  CaseTables() {
    for (int b = 0; b < 256; ++b) up[b] = low[b] = static_cast<unsigned char>(b);
    for (int b = 'a'; b <= 'z'; ++b) {
      up[b] = static_cast<unsigned char>(b - 32);
      low[b - 32] = static_cast<unsigned char>(b);
    }
    for (int b = 0x80; b < 256; ++b) {
      char32_t u = kCp850Unicode[b - 0x80];
      if (u >= 0xE0 && u <= 0xFE && u != 0xF7) {
        unsigned char other = rev850().from(u - 0x20);
        if (other != '?') {
          up[b] = other;
          low[other] = static_cast<unsigned char>(b);
        }
      }
    }
  }
};

const CaseTables& caseTables() {
  static const CaseTables t;
  return t;
}

}  // namespace

unsigned char Cp850Upper(unsigned char c) { return caseTables().up[c]; }
unsigned char Cp850Lower(unsigned char c) { return caseTables().low[c]; }

std::string Utf8ToCp850(std::string_view s) {
  std::string out;
  out.reserve(s.size());
  for (size_t i = 0; i < s.size();) out += static_cast<char>(rev850().from(DecodeUtf8(s.data(), s.size(), i)));
  return out;
}

std::string Cp850ToUtf8(std::string_view s) {
  std::string out;
  out.reserve(s.size());
  for (unsigned char c : s) {
    char32_t u = toUnicode(kCp850Unicode, c);
    appendUtf8(out, u ? u : U'?');
  }
  return out;
}

namespace {
// Byte-to-byte tables of the single-byte conversions (built once).
struct ByteTables {
  unsigned char w2d[256], d2w[256], l2d[256], d2l[256];
  ByteTables() {
    for (int b = 0; b < 256; ++b) {
      auto c = static_cast<unsigned char>(b);
      if (b < 0x80) {
        w2d[b] = d2w[b] = l2d[b] = d2l[b] = c;
        continue;
      }
      char32_t w = toUnicode(kCp1252, c);
      w2d[b] = w ? rev850().from(w) : '?';
      char32_t d = toUnicode(kCp850Unicode, c);
      d2w[b] = rev1252().from(d);
      l2d[b] = b < 0xA0 ? '?' : rev850().from(static_cast<char32_t>(b));
      d2l[b] = d >= 0xA0 && d <= 0xFF ? static_cast<unsigned char>(d) : '?';
    }
  }
};

const ByteTables& bytes() {
  static const ByteTables t;
  return t;
}

std::string mapBytes(std::string_view s, const unsigned char* table) {
  std::string out(s);
  for (auto& ch : out) ch = static_cast<char>(table[static_cast<unsigned char>(ch)]);
  return out;
}
}  // namespace

std::string Cp1252ToCp850(std::string_view s) { return mapBytes(s, bytes().w2d); }
std::string Cp850ToCp1252(std::string_view s) { return mapBytes(s, bytes().d2w); }
std::string Latin1ToCp850(std::string_view s) { return mapBytes(s, bytes().l2d); }
std::string Cp850ToLatin1(std::string_view s) { return mapBytes(s, bytes().d2l); }

void Cp1252ToCp850InPlace(char* p, size_t n) {
  const unsigned char* t = bytes().w2d;
  for (size_t i = 0; i < n; ++i) p[i] = static_cast<char>(t[static_cast<unsigned char>(p[i])]);
}

void Cp850ToCp1252InPlace(char* p, size_t n) {
  const unsigned char* t = bytes().d2w;
  for (size_t i = 0; i < n; ++i) p[i] = static_cast<char>(t[static_cast<unsigned char>(p[i])]);
}

}  // namespace rt
