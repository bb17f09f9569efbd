// Postal address block from an address record, a contact person and an INI
// template; the coding line of the Swiss inpayment slip with its check
// digits.
#include <algorithm>
#include <string>
#include <vector>

#include "frame/fields.h"
#include "hookfn/postal.h"
#include "internal.h"
#include "runlib/b2c.h"
#include "runlib/dd.h"

namespace {

using namespace frame::fields;

// ---------------------------------------------------------------- address

// Fields of the four address record types (41, 42, 100, 117); 0 = the
// placeholder is always empty for that record type.
struct AddressPlaceholder {
  const char* name;
  long field[4];
};
constexpr AddressPlaceholder kAddress[] = {
    {"%Name1%", {4, 5, 4, 5}},          {"%Name2%", {11, 6, 5, 6}},         {"%Name3%", {12, 7, 6, 7}},
    {"%Name4%", {268, 36, 166, 32}},    {"%Name5%", {269, 37, 167, 33}},    {"%Name6%", {270, 38, 168, 34}},
    {"%Street%", {13, 8, 10, 8}},       {"%ZIP%", {15, 10, 12, 10}},        {"%Town%", {16, 11, 13, 11}},
    {"%ZIP_Ext%", {136, 23, 96, 25}},   {"%Country%", {14, 9, 11, 9}},      {"%State%", {297, 41, 0, 0}},
    {"%User1%", {61, 16, 81, 16}},      {"%User2%", {62, 17, 82, 17}},      {"%User3%", {63, 18, 83, 18}},
    {"%User4%", {86, 19, 111, 0}},      {"%User5%", {87, 20, 112, 0}},      {"%User6%", {88, 21, 113, 0}},
    {"%User7%", {89, 22, 114, 0}},      {"%User8%", {90, 0, 115, 0}},       {"%Phone%", {17, 12, 14, 12}},
    {"%Handy%", {70, 15, 17, 15}},      {"%Fax%", {18, 13, 15, 13}},        {"%Email%", {106, 24, 16, 19}},
    {"%Internet%", {107, 25, 89, 20}},  {"%AddrNo%", {3, 3, 3, 3}},
};
constexpr long kBoxStreet[4] = {168, 31, 128, 29};
constexpr long kBoxZip[4] = {169, 32, 129, 30};
constexpr long kBoxSwitch[4] = {170, 33, 130, 31};
constexpr long kCountry[4] = {14, 9, 11, 9};

// Fields of the contact-person record types 98 and 102.
struct ContactPlaceholder {
  const char* name;
  long field[2];
};
constexpr ContactPlaceholder kContact[] = {
    {"%APname%", {6, 8}},   {"%APfirst%", {20, 29}}, {"%APtitle%", {21, 30}},  {"%APsalutation%", {22, 31}},
    {"%APphone%", {8, 10}}, {"%APhandy%", {11, 13}}, {"%APfax%", {9, 11}},     {"%APemail%", {10, 12}},
    {"%APinternet%", {19, 22}},
};

const std::string kSeparator = "\\n";
constexpr const char* kBuiltInTemplate = "%Name1%\\n%Name2%\\n%Name3%\\n%Street/Postfach%\\n%ZIP% %Town/UP%\\n";
constexpr size_t kMaxLines = 10, kLineWidth = 100;

void replaceAll(std::string& s, const std::string& what, const std::string& with) {
  if (what.empty()) return;
  for (size_t at = s.find(what); at != std::string::npos; at = s.find(what, at + with.size()))
    s.replace(at, what.size(), with);
}

// Template text -> working lines: a non-empty segment is a line; every
// second empty segment in a row (the first right after a line) keeps an
// empty line, written as the separator itself.
std::vector<std::string> workingLines(const std::string& tpl) {
  std::vector<std::string> lines;
  size_t pos = 0;
  int count = 0;
  while (lines.size() < kMaxLines) {
    size_t at = tpl.find(kSeparator, pos);
    if (at == std::string::npos) break;
    std::string segment = tpl.substr(pos, at - pos);
    pos = at + kSeparator.size();
    if (!segment.empty()) {
      lines.push_back(segment);
      count = 1;
    } else if (++count > 1) {
      lines.push_back(kSeparator);
      count = 0;
    }
  }
  return lines;
}

// Replaces one placeholder in every working line. For the street, the first
// construct "%Street/<label>%" or "%Street/<label>/UP%" takes the place of
// the placeholder; with the post-office box switch on its label goes in
// front of the value.
void substitute(std::vector<std::string>& lines, const std::string& placeholder, const std::string& value,
                bool street, bool box) {
  std::string plain = placeholder;
  std::string upperForm = placeholder.substr(0, placeholder.size() - 1) + "/UP%";
  std::string v = TrimBlanks(value).str(), u = UpperCp850(v).str();
  if (street) {
    const std::string open = "%Street/";
    for (const auto& l : lines) {
      std::string construct;
      for (size_t at = l.find(open); at != std::string::npos; at = l.find(open, at + 1)) {
        if (l.compare(at + open.size(), 3, "UP%") == 0) continue;
        size_t close = l.find('%', at + open.size());
        if (close == std::string::npos) continue;
        construct = l.substr(at, close - at + 1);
        break;
      }
      if (construct.empty()) continue;
      const size_t tail = std::string("/UP%").size();
      bool upperConstruct = construct.size() >= open.size() + tail &&
                            construct.compare(construct.size() - tail, tail, "/UP%") == 0;
      plain = construct;
      upperForm.clear();
      if (box) {
        std::string label =
            TrimBlanks(construct.substr(open.size(), construct.size() - open.size() - (upperConstruct ? tail : 1)))
                .str();
        if (!label.empty() && !v.empty()) {
          v = label + " " + v;
          u = label + " " + u;
        }
        if (upperConstruct) upperForm = construct;
      }
      break;
    }
  }
  for (auto& l : lines) {
    if (v.empty()) {
      replaceAll(l, upperForm, "");
      replaceAll(l, plain, "");
    } else {
      replaceAll(l, upperForm, u);
      replaceAll(l, plain, v);
    }
  }
}

int addressIndex(long rt) {
  switch (rt) {
    case rtype::KUNDE: return 0;
    case rtype::ADRESSE: return 1;
    case rtype::LIEFERANT: return 2;
    case rtype::LIEFADRESSE: return 3;
    default: return -1;
  }
}

// ---------------------------------------------------------------- slip

// Check digit by the recursive modulo-10 method: the carry table written
// twice, so that carry plus digit needs no reduction.
char checkDigit(const std::string& digits) {
  static const int kCarry[20] = {0, 9, 4, 6, 8, 2, 7, 1, 3, 5, 0, 9, 4, 6, 8, 2, 7, 1, 3, 5};
  int carry = 0;
  for (char c : digits) {
    long v = static_cast<long>(_iSCB2C::VAL(SCString(c)));
    if (v < 0 || v > 9) v = 0;
    carry = kCarry[carry + v];
  }
  return static_cast<char>('0' + (10 - carry) % 10);
}

// A text in seven characters: left-filled with "0" (the last seven
// characters of a longer one), blanks turned into "0".
std::string sevenDigits(std::string v) {
  if (v.size() < 7) v = std::string(7 - v.size(), '0') + v;
  v = v.substr(v.size() - 7);
  std::replace(v.begin(), v.end(), ' ', '0');
  return v;
}

long PostAnschriftRoute(unsigned long appl, HookRtInstance& inst, HookRtDataMWI& data, long* longs, double*,
                        SCString* strings) {
  return PostAnschrift(appl, inst, data, longs[0], longs[1], strings[0], longs[2], strings[1], strings[2],
                       strings[3]);
}

long VesrRoute(unsigned long appl, HookRtInstance& inst, HookRtDataMWI& data, long*, double*, SCString* strings) {
  return Vesr(appl, inst, data, strings[0], strings[1], strings[2]);
}

}  // namespace

long PostAnschrift(unsigned long, HookRtInstance& inst, HookRtDataMWI&, long& status, long& addressRt,
                   const SCString& addressBuf, long& contactRt, const SCString& contactBuf, const SCString& outputBuf,
                   SCString variant) {
  SCString address, contact, output;
  if (inst.QueryBufferWork(addressBuf.c_str(), address) != 0) return 1;
  const long contactType = contactRt;
  if (contactType == 0) {
    contact = SCString(
        static_cast<size_t>(std::max(SvcQueryRecordLen(rtype::ANSPRECHPARTNER), SvcQueryRecordLen(rtype::KONTAKT))),
        ' ');
  } else if (inst.QueryBufferWork(contactBuf.c_str(), contact) != 0) {
    return 1;
  }
  if (inst.QueryBufferWork(outputBuf.c_str(), output) != 0) return 1;

  long rt = addressRt;
  while (rt > 1000) rt -= 1000;

  if (long rc = inst.BufAssignStringAtPIS(outputBuf.c_str(), " ", 1, 1000)) return rc;
  std::string text(kMaxLines * kLineWidth, ' ');

  SCString message;
  inst.GetIni(message, "ADDRESS", "MESSAGE");
  const int messageMode = message.str() == "No" ? 1 : message.str() == "Break" ? 3 : 2;

  const int ai = addressIndex(rt);
  if (ai < 0) return 3;
  const bool box = Number(FieldTextIfDefined(address, rt, kBoxSwitch[ai])) != 0;
  const std::string country = FieldTextIfDefined(address, rt, kCountry[ai]).str();
  if (contactType != 0 && contactType != rtype::ANSPRECHPARTNER && contactType != rtype::KONTAKT) return 4;
  const long contactRecordType = contactType == rtype::KONTAKT ? rtype::KONTAKT : rtype::ANSPRECHPARTNER;

  // Template: the variant's section, then section ADDRESS, then built in.
  // Keys are the country code without surrounding blanks, or "Native".
  const std::string key = TrimBlanks(country).IsEmpty() ? "Native" : TrimBlanks(country).str();
  SCString tpl;
  bool found = false;
  const std::string var = TrimBlanks(variant).str();
  if (!var.empty()) {
    const std::string section = "ADDRESS-" + var;
    found = inst.GetIni(tpl, section.c_str(), key.c_str()) == 0;
    if (!found && key != "Native") found = inst.GetIni(tpl, section.c_str(), "Native") == 0;
  }
  if (!found) {
    found = inst.GetIni(tpl, "ADDRESS", key.c_str()) == 0;
    if (!found) {
      status = 1;
      if (key != "Native") found = inst.GetIni(tpl, "ADDRESS", "Native") == 0;
    }
  }
  if (!found) tpl = kBuiltInTemplate;

  std::vector<std::string> lines = workingLines(tpl.str());
  for (const auto& p : kAddress) {
    long field = p.field[ai];
    std::string value;
    if (std::string(p.name) == "%AddrNo%" && (rt == rtype::ADRESSE || rt == rtype::LIEFADRESSE)) {
      value =
          (TrimBlanks(FieldTextIfDefined(address, rt, 3)) + "/" + TrimBlanks(FieldTextIfDefined(address, rt, 4))).str();
    } else {
      bool street = std::string(p.name) == "%Street%";
      if (box && street) field = kBoxStreet[ai];
      if (box && std::string(p.name) == "%ZIP%") field = kBoxZip[ai];
      if (field != 0) value = FieldTextIfDefined(address, rt, field).str();
    }
    substitute(lines, p.name, value, std::string(p.name) == "%Street%", box);
  }
  for (const auto& p : kContact)
    substitute(
        lines, p.name,
        FieldTextIfDefined(contact, contactRecordType, p.field[contactRecordType == rtype::KONTAKT ? 1 : 0]).str(),
        false, false);

  size_t written = 0;
  for (const auto& l : lines) {
    if (IsBlank(l)) continue;
    std::string t = l.substr(0, kLineWidth);  // a longer line is cut at its slot
    text.replace(written * kLineWidth, t.size(), t);
    ++written;
  }
  replaceAll(text, kSeparator, "  ");

  if (long rc = inst.BufSetStringAtPIS(outputBuf.c_str(), 1, 0, text)) return rc;
  if (long rc = inst.SyncApplBuffer(outputBuf.c_str())) return rc;
  if (status != 0) status = messageMode == 1 ? 0 : messageMode == 2 ? 1 : 2;
  return 0;
}

long Vesr(unsigned long, HookRtInstance& inst, HookRtDataMWI&, SCString& orderBuf, SCString& amount,
          SCString& outputBuf) {
  SCString order, output;
  if (inst.QueryBufferWork(orderBuf.c_str(), order) != 0 || inst.QueryBufferWork(outputBuf.c_str(), output) != 0)
    return 1;
  SCString customer, participant;
  inst.GetIni(customer, "VESR", "KNDNR1");
  inst.GetIni(participant, "VESR", "KNDNR2");
  {
    std::string& a = amount.str();
    for (size_t i = 0; i < a.size() && i < 10; ++i)
      if (a[i] == ' ') a[i] = '0';
  }
  const std::string& a = amount.str();
  const long length = output.GetLength();
  std::string line = output.str();
  if (line.size() < 63) line.resize(63, ' ');
  auto put = [&line](size_t pos, const std::string& v) { line.replace(pos - 1, v.size(), v); };

  put(1, "01");
  put(3, MidPadded(a, 3, 8).str());
  put(11, MidPadded(a, 12, 2).str());
  put(13, std::string(1, checkDigit(line.substr(0, 12))));
  put(14, ">");
  if (!customer.IsEmpty()) put(15, customer.str().substr(0, 6));
  put(21, "000000000");
  char kind = FieldChar1IfDefined(order, rtype::AUFTRAGSKOPF, 14);
  put(26, std::string(1, IsDigit(kind) ? kind : '0'));
  std::string party = TrimBlanks(FieldTextIfDefined(order, rtype::AUFTRAGSKOPF, 34)).str();
  if (party.empty()) party = TrimBlanks(FieldTextIfDefined(order, rtype::AUFTRAGSKOPF, 13)).str();
  put(27, sevenDigits(party));
  std::string document = FieldTextIfDefined(order, rtype::AUFTRAGSKOPF, 25).str();
  if (document.size() > 7) document = TrimBlanksRight(document).str();
  put(34, sevenDigits(document));
  put(41, std::string(1, checkDigit(line.substr(14, 26))));
  put(42, "+ ");
  if (!participant.IsEmpty()) put(44, participant.str().substr(0, 9));
  put(53, ">");
  put(54, line.substr(2, 10));

  inst.BufSetStringAtPIS(outputBuf.c_str(), 1, length, line);
  inst.SyncApplBuffer(outputBuf.c_str());
  return 0;
}

// The script functions of this file, by their names in the function table.
std::span<const hookfn::RouteEntry> hookfn::PostalRoutes() {
  static constexpr RouteEntry kRoutes[] = {
      {"PostAnschrift", &PostAnschriftRoute},
      {"Vesr", &VesrRoute},
  };
  return kRoutes;
}
