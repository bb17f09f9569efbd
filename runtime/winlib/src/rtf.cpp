// RTF to plain text for the callback CBgRTFEditRTFtoText: control words and
// groups go, text stays; \par and \line become CR LF, \tab a tab, \'hh the
// byte (Windows code page, converted to the DOS code page of module texts).
#include <cctype>
#include <string>
#include <vector>

#include "runlib/scstring.h"
#include "winlib/winlib.h"

namespace {

// Destinations whose whole group is no text.
bool skippedDestination(const std::string& w) {
  static const char* kSkip[] = {"fonttbl", "colortbl", "stylesheet", "info", "pict", "object", "header",
                                "footer", "headerl", "headerr", "footerl", "footerr", "listtable",
                                "listoverridetable", "rsidtbl", "generator", "themedata", "datastore",
                                "latentstyles", "xmlnstbl", "filetbl", "revtbl"};
  for (const char* s : kSkip)
    if (w == s) return true;
  return false;
}

int hexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

}  // namespace

namespace winlib {

// Plain text of an RTF text; text that does not start with "{\rtf" is
// returned unchanged.
std::string RtfToText(const std::string& in) {
  size_t b = in.find_first_not_of(" \t\r\n");
  if (b == std::string::npos || in.compare(b, 5, "{\\rtf") != 0) return in;
  std::string out;           // CP1252 bytes
  std::vector<bool> skip{false};
  size_t i = b;
  size_t n = in.size();
  while (i < n) {
    char c = in[i];
    if (c == '{') {
      skip.push_back(skip.back());
      ++i;
      continue;
    }
    if (c == '}') {
      if (skip.size() > 1) skip.pop_back();
      ++i;
      continue;
    }
    if (c == '\r' || c == '\n') {
      ++i;
      continue;
    }
    if (c != '\\') {
      if (!skip.back()) out += c;
      ++i;
      continue;
    }
    // Control symbol or word.
    if (i + 1 >= n) break;
    char d = in[i + 1];
    if (d == '\\' || d == '{' || d == '}') {
      if (!skip.back()) out += d;
      i += 2;
      continue;
    }
    if (d == '\'') {
      int h1 = i + 2 < n ? hexValue(in[i + 2]) : -1;
      int h2 = i + 3 < n ? hexValue(in[i + 3]) : -1;
      if (h1 >= 0 && h2 >= 0 && !skip.back()) out += static_cast<char>(h1 * 16 + h2);
      i += 4;
      continue;
    }
    if (d == '*') {
      skip.back() = true;  // an ignorable destination
      i += 2;
      continue;
    }
    if (d == '~') {
      if (!skip.back()) out += ' ';
      i += 2;
      continue;
    }
    if (!std::isalpha(static_cast<unsigned char>(d))) {
      i += 2;  // other control symbols (\- \_ \:) carry no text
      continue;
    }
    size_t j = i + 1;
    std::string word;
    while (j < n && std::isalpha(static_cast<unsigned char>(in[j]))) word += in[j++];
    std::string param;
    if (j < n && (in[j] == '-' || std::isdigit(static_cast<unsigned char>(in[j])))) {
      param += in[j++];
      while (j < n && std::isdigit(static_cast<unsigned char>(in[j]))) param += in[j++];
    }
    if (j < n && in[j] == ' ') ++j;  // the delimiter blank belongs to the word
    i = j;
    if (skippedDestination(word)) {
      skip.back() = true;
      continue;
    }
    if (skip.back()) continue;
    if (word == "par" || word == "line") out += "\r\n";
    else if (word == "tab") out += '\t';
    else if (word == "u" && !param.empty()) {
      long u = std::strtol(param.c_str(), nullptr, 10);
      if (u < 0) u += 65536;
      out += u < 256 ? static_cast<char>(u) : '?';
      if (i < n && in[i] == '?') ++i;  // the replacement character of \uN
    }
  }
  // Trailing paragraph marks of the document are no text.
  while (out.size() >= 2 && out.compare(out.size() - 2, 2, "\r\n") == 0) out.resize(out.size() - 2);
  return rt::Cp1252ToCp850(out);
}

}  // namespace winlib

int CBgRTFEditRTFtoText(GwCore*, GwEvent*, const GwUD& text) {
  if (SCString* s = text.str()) *s = SCString(winlib::RtfToText(s->str()));
  return 1;
}
