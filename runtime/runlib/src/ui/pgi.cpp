// Registered buffers of an application (buffer index -> caller's string).
#include "runlib/pgi.h"

#include <map>

#include "runlib/company.h"

namespace {

struct BufferTable {
  std::map<long, SCString*> byIndex;
};

BufferTable* tableOf(long appl, bool create) {
  rt::Application* a = rt::ApplFind(appl ? appl : rt::CurrentAppl());
  if (!a) return nullptr;
  return create ? &a->State<BufferTable>() : a->FindState<BufferTable>();
}

}  // namespace

long PgiAssociateBUFINDEX(long index, SCString& buf, long appl) {
  BufferTable* t = tableOf(appl, true);
  if (!t) return 3;
  t->byIndex[index] = &buf;
  return 0;
}

long PgiAssociateBUFINDEX(long index, SCString* buf, long appl) {
  if (!buf) {
    PgiReleaseBUFINDEX(index, appl);
    return 0;
  }
  return PgiAssociateBUFINDEX(index, *buf, appl);
}

long PgiReleaseBUFINDEX(long index, long appl) {
  BufferTable* t = tableOf(appl, false);
  if (!t) return 1;
  return t->byIndex.erase(index) ? 0 : 1;
}

long PgiQueryAreaBUFINDEX(long index, long pos, long len, SCString& target, long appl) {
  SCString* b = rt::FindBuffer(appl, index);
  if (!b) return 1;
  if (pos < 1 || len < 0) return 2;
  std::string out(static_cast<size_t>(len), ' ');
  const std::string& s = b->str();
  for (long i = 0; i < len; ++i) {
    size_t at = static_cast<size_t>(pos - 1 + i);
    if (at < s.size()) out[static_cast<size_t>(i)] = s[at];
  }
  target = SCString(std::move(out));
  return 0;
}

long PgiSetAreaBUFINDEX(long index, long pos, long len, const SCString& text, long appl) {
  SCString* b = rt::FindBuffer(appl, index);
  if (!b) return 1;
  if (pos < 1 || len < 0) return 2;
  std::string& s = b->str();
  long status = 0;
  for (long i = 0; i < len; ++i) {
    size_t at = static_cast<size_t>(pos - 1 + i);
    if (at >= s.size()) {
      status = 2;
      break;
    }
    s[at] = i < text.GetLength() ? text[i] : ' ';
  }
  return status;
}

namespace rt {

SCString* FindBuffer(long appl, long index) {
  BufferTable* t = tableOf(appl, false);
  if (!t) return nullptr;
  auto it = t->byIndex.find(index);
  return it == t->byIndex.end() ? nullptr : it->second;
}

}  // namespace rt
