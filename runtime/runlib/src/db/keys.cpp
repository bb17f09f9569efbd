// Record keys of the storage engines: key layouts from the dictionary, keys
// and key ranges of records and select buffers, records cut or padded to
// their record type's length.
#include "keys.h"

#include <algorithm>
#include <string_view>

#include "engine.h"
#include "runlib/fmt.h"

namespace rt {
namespace db {

IndexSpec KeyLayoutOf(const dd::TableDef& def, const dd::IndexDef& ix) {
  IndexSpec s;
  s.number = ix.number;
  s.unique = ix.unique;
  s.atOrBefore = ix.atOrBefore;
  s.keyLength = ix.keyLength;
  for (auto& p : ix.parts) {
    PartSpec ps;
    ps.pos = p.pos;
    ps.len = p.len;
    const dd::FieldDef* f = def.Field(p.field);
    std::string h;
    if (f && FieldHigh(*f, h)) ps.high = h.substr(static_cast<size_t>(p.pos - f->pos), static_cast<size_t>(p.len));
    s.parts.push_back(ps);
  }
  return s;
}

bool FieldHigh(const dd::FieldDef& f, std::string& out) {
  SCString high;
  if (FmtQueryUHigh(high, f.format) != 0) return false;
  const std::string& h = high.str();
  out = static_cast<long>(h.size()) >= f.len ? h.substr(h.size() - static_cast<size_t>(f.len))
                                              : std::string(static_cast<size_t>(f.len) - h.size(), ' ') + h;
  return true;
}

std::string BuildKey(const IndexSpec& ix, const std::string& rec) {
  std::string k;
  BuildKeyInto(ix, rec, k);
  return k;
}

void BuildKeyInto(const IndexSpec& ix, std::string_view rec, std::string& k) {
  k.clear();
  k.reserve(static_cast<size_t>(ix.keyLength));
  for (auto& p : ix.parts) {
    size_t from = static_cast<size_t>(p.pos - 1);
    size_t n = static_cast<size_t>(p.len);
    if (from >= rec.size()) {
      k.append(n, ' ');
    } else {
      size_t have = std::min(n, rec.size() - from);
      k.append(rec.substr(from, have));
      if (have < n) k.append(n - have, ' ');
    }
  }
}

std::string RangeOf(const IndexSpec& ix, const std::string& buf) {
  std::string key = BuildKey(ix, buf);
  size_t off = 0, prefix = 0;
  for (auto& p : ix.parts) {
    std::string_view v(key.data() + off, static_cast<size_t>(p.len));
    off += static_cast<size_t>(p.len);
    bool blank = true, nines = true, highChars = true;
    for (char c : v) {
      unsigned char u = static_cast<unsigned char>(c);
      if (c != ' ' && c != '\0') blank = false;
      if (c != '9') nines = false;
      if (u != 254 && u != 255) highChars = false;
    }
    bool filler = nines || highChars || (!p.high.empty() && v == p.high);
    if (!blank && !filler) prefix = off;
  }
  return key.substr(0, prefix);
}

unsigned long Normalize(long rt, long length, const SCString& buf, std::string& rec) {
  rec = buf.str();
  if (static_cast<long>(rec.size()) > length) {
    for (size_t i = static_cast<size_t>(length); i < rec.size(); ++i)
      if (rec[i] != ' ' && rec[i] != '\0') {
        SetLastError("record of type " + std::to_string(rt) + " is " + std::to_string(rec.size()) +
                     " characters long, the record type holds " + std::to_string(length));
        return kTooLong;
      }
    rec.resize(static_cast<size_t>(length));
  } else if (static_cast<long>(rec.size()) < length) {
    rec.resize(static_cast<size_t>(length), ' ');
  }
  return kOk;
}

}  // namespace db
}  // namespace rt
