// DOS Latin (CP850) at compile time: the table of the code page and the
// user-defined literal that turns UTF-8 source text into CP850 bytes.
//
//   const char* t = "Lieferschein für"_dos;   // 'ü' becomes byte 0x81
//   SCString s = "Größe"_dos;                  // usable wherever a C string is
//
// The result is a NUL-terminated array with static storage (one per distinct
// literal), so the pointer stays valid for the whole run. Characters that
// CP850 lacks (and malformed UTF-8) become '?'. Nothing here allocates.
#pragma once
#include <array>
#include <cstddef>

namespace rt {

// Unicode code point of each CP850 byte 0x80..0xFF.
inline constexpr std::array<char32_t, 128> kCp850Unicode = {
    0x00C7, 0x00FC, 0x00E9, 0x00E2, 0x00E4, 0x00E0, 0x00E5, 0x00E7,
    0x00EA, 0x00EB, 0x00E8, 0x00EF, 0x00EE, 0x00EC, 0x00C4, 0x00C5,
    0x00C9, 0x00E6, 0x00C6, 0x00F4, 0x00F6, 0x00F2, 0x00FB, 0x00F9,
    0x00FF, 0x00D6, 0x00DC, 0x00F8, 0x00A3, 0x00D8, 0x00D7, 0x0192,
    0x00E1, 0x00ED, 0x00F3, 0x00FA, 0x00F1, 0x00D1, 0x00AA, 0x00BA,
    0x00BF, 0x00AE, 0x00AC, 0x00BD, 0x00BC, 0x00A1, 0x00AB, 0x00BB,
    0x2591, 0x2592, 0x2593, 0x2502, 0x2524, 0x00C1, 0x00C2, 0x00C0,
    0x00A9, 0x2563, 0x2551, 0x2557, 0x255D, 0x00A2, 0x00A5, 0x2510,
    0x2514, 0x2534, 0x252C, 0x251C, 0x2500, 0x253C, 0x00E3, 0x00C3,
    0x255A, 0x2554, 0x2569, 0x2566, 0x2560, 0x2550, 0x256C, 0x00A4,
    0x00F0, 0x00D0, 0x00CA, 0x00CB, 0x00C8, 0x0131, 0x00CD, 0x00CE,
    0x00CF, 0x2518, 0x250C, 0x2588, 0x2584, 0x00A6, 0x00CC, 0x2580,
    0x00D3, 0x00DF, 0x00D4, 0x00D2, 0x00F5, 0x00D5, 0x00B5, 0x00FE,
    0x00DE, 0x00DA, 0x00DB, 0x00D9, 0x00FD, 0x00DD, 0x00AF, 0x00B4,
    0x00AD, 0x00B1, 0x2017, 0x00BE, 0x00B6, 0x00A7, 0x00F7, 0x00B8,
    0x00B0, 0x00A8, 0x00B7, 0x00B9, 0x00B3, 0x00B2, 0x25A0, 0x00A0};

// CP850 byte of a code point; '?' when the code page lacks it.
constexpr unsigned char Cp850FromUnicode(char32_t u) {
  if (u < 0x80) return static_cast<unsigned char>(u);
  for (unsigned i = 0; i < 128; ++i)
    if (kCp850Unicode[i] == u) return static_cast<unsigned char>(0x80 + i);
  return '?';
}

// Decodes one UTF-8 sequence at s[i] (n bytes available); returns the code
// point (0xFFFD for malformed input) and advances i past the sequence.
constexpr char32_t DecodeUtf8(const char* s, std::size_t n, std::size_t& i) {
  auto byte = [&](std::size_t k) { return static_cast<unsigned char>(s[k]); };
  unsigned char c = byte(i);
  std::size_t len = c < 0x80 ? 1 : (c & 0xE0) == 0xC0 ? 2 : (c & 0xF0) == 0xE0 ? 3 : (c & 0xF8) == 0xF0 ? 4 : 0;
  if (len == 0 || i + len > n) {
    ++i;
    return 0xFFFD;
  }
  char32_t u = len == 1 ? c : len == 2 ? (c & 0x1F) : len == 3 ? (c & 0x0F) : (c & 0x07);
  for (std::size_t k = 1; k < len; ++k) {
    if ((byte(i + k) & 0xC0) != 0x80) {
      ++i;
      return 0xFFFD;
    }
    u = (u << 6) | (byte(i + k) & 0x3F);
  }
  i += len;
  return u;
}

namespace dos_detail {

// A string literal as a structural template argument.
template <std::size_t N>
struct Utf8Text {
  char s[N]{};
  constexpr Utf8Text(const char (&a)[N]) {
    for (std::size_t i = 0; i < N; ++i) s[i] = a[i];
  }
};

// The converted bytes; never longer than the UTF-8 source.
template <std::size_t N>
struct Cp850Text {
  char s[N]{};
};

template <Utf8Text T>
constexpr auto Convert() {
  constexpr std::size_t N = sizeof(T.s);
  Cp850Text<N> out{};
  std::size_t o = 0;
  std::size_t n = N - 1;  // without the terminating NUL
  for (std::size_t i = 0; i < n;) {
    char32_t u = DecodeUtf8(T.s, n, i);
    out.s[o++] = static_cast<char>(Cp850FromUnicode(u));
  }
  out.s[o] = '\0';
  return out;
}

template <Utf8Text T>
struct Holder {
  static constexpr auto value = Convert<T>();
};

}  // namespace dos_detail
}  // namespace rt

// "text"_dos: the CP850 bytes of a UTF-8 source literal (static storage).
template <rt::dos_detail::Utf8Text T>
constexpr const char* operator""_dos() {
  return rt::dos_detail::Holder<T>::value.s;
}
