// Small text helpers shared by the areas of the runtime library (private to
// it). Upper and lower case here are ASCII only; CP850 letters have their own
// tables (runlib/scstring.h).
#pragma once
#include <cctype>
#include <string>
#include <string_view>
#include <vector>

namespace rt::text {

// Blanks, tabs and line ends.
inline constexpr std::string_view kWhite = " \t\r\n";

// s without the characters of lead at its start and those of trail at its
// end.
inline std::string Trim(std::string_view s, std::string_view lead, std::string_view trail) {
  size_t a = s.find_first_not_of(lead);
  size_t b = s.find_last_not_of(trail);
  // nothing left when everything from the first kept character on is trailing padding
  if (a == std::string_view::npos || b == std::string_view::npos || b < a) return {};
  return std::string(s.substr(a, b - a + 1));
}

inline std::string Trim(std::string_view s, std::string_view chars = kWhite) { return Trim(s, chars, chars); }

// s without the characters of chars at its end.
inline std::string TrimEnd(std::string s, std::string_view chars) {
  while (!s.empty() && chars.find(s.back()) != std::string_view::npos) s.pop_back();
  return s;
}

// Without the blanks and NULs that pad a text to its field.
inline std::string TrimPadding(std::string s) { return TrimEnd(std::move(s), std::string_view(" \0", 2)); }

inline std::string Upper(std::string s) {
  for (char& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return s;
}

inline std::string Lower(std::string s) {
  for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return s;
}

// The pieces of s between the separators (n separators: n + 1 pieces).
inline std::vector<std::string> Split(std::string_view s, char sep) {
  std::vector<std::string> out;
  size_t start = 0;
  for (size_t at; (at = s.find(sep, start)) != std::string_view::npos; start = at + 1)
    out.emplace_back(s.substr(start, at - start));
  out.emplace_back(s.substr(start));
  return out;
}

}  // namespace rt::text
