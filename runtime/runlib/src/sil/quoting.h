// Quoted parameter texts of the string interpreter and of description
// trees: splitting at top-level commas and taking the quotes off (private to
// the interpreter).
#pragma once
#include <string>
#include <vector>

namespace rt::sil {

// Inside double quotes at i (t[i] == '"', not doubled): true when the quote
// closes, that is when (after blanks) "," or ")" or the end follows; any other
// quote is taken as a character.
bool ClosesQuote(const std::string& t, size_t i);

// Splits t at its top-level commas into out ("" inside quotes is a quote).
// strict (parameter lists): every quote that is not doubled closes, and the
// result is false when quotes or parentheses do not close. Otherwise (the
// interpreter's arguments) a quote closes as ClosesQuote says and nothing is
// refused.
bool SplitTopLevel(const std::string& t, bool strict, std::vector<std::string>& out);

// The text without its surrounding white space and one pair of quotes
// ("" inside = "); wasQuoted tells whether there were quotes.
std::string Unquote(const std::string& text, bool* wasQuoted = nullptr);

}  // namespace rt::sil
