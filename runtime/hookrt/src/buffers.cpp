// Named record buffers of a script instance: records laid out by the data
// dictionary, read and written through the record store, and the program
// buffers a module shows to its scripts.
#include <strings.h>

#include <algorithm>
#include <cstdio>

#include "internal.h"
#include "runlib/appl.h"
#include "runlib/b2c.h"
#include "runlib/dd.h"
#include "runlib/fmt.h"
#include "runlib/ini.h"
#include "runlib/pgi.h"

namespace {

// Buffer names compare without regard to case.
bool sameName(const std::string& a, const char* b) { return strcasecmp(a.c_str(), b) == 0; }

// The field of a buffer's record type, or null.
const rt::dd::FieldDef* fieldOf(const HookRtBuf& b, long field) {
  const rt::dd::TableDef* t = rt::dd::Table(b.rt);
  return t ? t->Field(field) : nullptr;
}

// Makes the record exactly the record length (blank-padded / cut).
void fitRecord(SCString& rec, long rt) {
  long len = SvcQueryRecordLen(rt);
  if (len > 0 && rec.GetLength() != len) rec.str().resize(static_cast<size_t>(len), ' ');
}

// Writes text left-aligned into the field, blank-padded and cut.
void placeText(HookRtBuf& b, const rt::dd::FieldDef& f, const std::string& text) {
  fitRecord(b.rec, b.rt);
  std::string v = text.substr(0, static_cast<size_t>(f.len));
  v.resize(static_cast<size_t>(f.len), ' ');
  size_t pos = static_cast<size_t>(f.pos - 1);
  if (pos >= b.rec.str().size()) return;
  b.rec.str().replace(pos, std::min(v.size(), b.rec.str().size() - pos), v.substr(0, b.rec.str().size() - pos));
}

bool numericFormat(const std::string& fmt) {
  return !fmt.empty() && (fmt[0] == 'N' || fmt[0] == 'n');
}

std::string numberText(double v) {
  char buf[64];
  if (v == static_cast<double>(static_cast<long long>(v))) std::snprintf(buf, sizeof buf, "%lld", static_cast<long long>(v));
  else std::snprintf(buf, sizeof buf, "%.10g", v);
  return buf;
}

long placeNumber(HookRtBuf& b, long field, double v) {
  const rt::dd::FieldDef* f = fieldOf(b, field);
  if (!f) return RCKYR_DD;
  if (numericFormat(f->format)) {
    bool ok = true;
    std::string text = rt::FormatField(v, f->format, f->len, &ok);
    if (!ok) return RCKYR_ErrorFormatValue;
    placeText(b, *f, text);
    return 0;
  }
  placeText(b, *f, numberText(v));
  return 0;
}

}  // namespace

HookRtBufInstance::HookRtBufInstance() : bufs_(std::make_shared<HookRtBufTable>()) {}
HookRtBufInstance::HookRtBufInstance(const HookRtBufInstance& o) : lAppl_(o.lAppl_), bufs_(o.bufs_), error_(o.error_) {}
HookRtBufInstance& HookRtBufInstance::operator=(const HookRtBufInstance& o) {
  lAppl_ = o.lAppl_;
  bufs_ = o.bufs_;
  error_ = o.error_;
  return *this;
}
HookRtBufInstance::~HookRtBufInstance() = default;

long HookRtBufInstance::DispatchFunction(long, long*, double*, SCString*) { return 2; }

void HookRtBufInstance::SetApplHandle(long appl) { lAppl_ = appl; }
long HookRtBufInstance::QueryNumBufs() const { return static_cast<long>(bufs_->bufs.size()); }
HookRtBuf* const* HookRtBufInstance::QueryKyrBufs() const { return bufs_->ptrs.data(); }

HookRtBuf* HookRtBufInstance::FindBuf(const char* name) const {
  if (!name) return nullptr;
  for (auto& b : bufs_->bufs)
    if (sameName(b->name, name)) return b.get();
  return nullptr;
}

namespace {
long applOf(long appl) { return appl ? appl : rt::CurrentAppl(); }

HookRtBuf& addBuf(HookRtBufTable& t, const char* name) {
  for (auto& b : t.bufs)
    if (sameName(b->name, name)) {
      *b = HookRtBuf{};
      b->name = name;
      return *b;
    }
  t.bufs.push_back(std::make_unique<HookRtBuf>());
  t.bufs.back()->name = name;
  t.ptrs.push_back(t.bufs.back().get());
  return *t.bufs.back();
}
}  // namespace

long HookRtBufInstance::CreateBuffer(const char* name, long rt, long, long) {
  if (!name || !*name) return RCKYR_NoBufferName;
  if (SvcQueryRecordLen(rt) <= 0) return RCKYR_TableUndefined;
  HookRtBuf& b = addBuf(*bufs_, name);
  b.rt = rt;
  b.rec = SCString(static_cast<size_t>(SvcQueryRecordLen(rt)), ' ');
  return 0;
}

long HookRtBufInstance::RemoveBuffer(const char* name) {
  auto& v = bufs_->bufs;
  for (size_t i = 0; i < v.size(); ++i)
    if (sameName(v[i]->name, name ? name : "")) {
      auto& p = bufs_->ptrs;
      p.erase(std::remove(p.begin(), p.end(), v[i].get()), p.end());
      v.erase(v.begin() + static_cast<long>(i));
      return 0;
    }
  return RCKYR_BufNotFound;
}

long HookRtBufInstance::UseAssocBuffer(const char* name, long index, long, long rt, long, long, long) {
  if (!name || !*name) return RCKYR_NoBufferName;
  if (SvcQueryRecordLen(rt) <= 0) return RCKYR_TableUndefined;
  SCString* prog = rt::FindBuffer(applOf(lAppl_), index);
  if (!prog) return RCKYR_BufferNotAssociated;
  HookRtBuf& b = addBuf(*bufs_, name);
  b.rt = rt;
  b.assocIndex = index;
  b.rec = *prog;
  fitRecord(b.rec, rt);
  return 0;
}

void HookRtBufInstance::RefreshAssociated() {
  for (auto& b : bufs_->bufs) {
    if (!b->assocIndex) continue;
    if (SCString* prog = rt::FindBuffer(applOf(lAppl_), b->assocIndex)) {
      b->rec = *prog;
      fitRecord(b->rec, b->rt);
    }
  }
}

long HookRtBufInstance::SyncApplBuffer(const char* name) {
  HookRtBuf* b = FindBuf(name);
  if (!b) return RCKYR_BufNotFound;
  if (!b->assocIndex) return 0;
  SCString* prog = rt::FindBuffer(applOf(lAppl_), b->assocIndex);
  if (!prog) return RCKYR_BufferNotAssociated;
  if (prog->IsEmpty()) {
    *prog = b->rec;
  } else {
    // The program buffer keeps its length.
    std::string v = b->rec.str();
    v.resize(static_cast<size_t>(prog->GetLength()), ' ');
    *prog = v;
  }
  return 0;
}

long HookRtBufInstance::QueryBufferWork(const char* name, SCString& record) {
  HookRtBuf* b = FindBuf(name);
  if (!b) return RCKYR_BufNotFound;
  record = b->rec;
  return 0;
}

long HookRtBufInstance::BufQueryField(const char* name, long field, SCString& value) {
  HookRtBuf* b = FindBuf(name);
  if (!b) return RCKYR_BufNotFound;
  const rt::dd::TableDef* t = rt::dd::Table(b->rt);
  const rt::dd::FieldDef* f = t ? t->Field(field) : nullptr;
  if (!f) return RCKYR_DD;
  value = rt::dd::FieldText(*t, *f, b->rec.str());  // blanks where the record is short
  return 0;
}

long HookRtBufInstance::BufQueryField(const char* name, long field, double& value) {
  SCString text;
  long rc = BufQueryField(name, field, text);
  if (rc == 0) value = _iSCB2C::VAL(text);
  return rc;
}

long HookRtBufInstance::BufQueryField(const char* name, long field, long& value) {
  double d = 0;
  long rc = BufQueryField(name, field, d);
  if (rc == 0) value = static_cast<long>(d);
  return rc;
}

long HookRtBufInstance::BufSetField(const char* name, long field, const SCString& value) {
  HookRtBuf* b = FindBuf(name);
  if (!b) return RCKYR_BufNotFound;
  const rt::dd::FieldDef* f = fieldOf(*b, field);
  if (!f) return RCKYR_DD;
  placeText(*b, *f, value.str());
  return 0;
}

long HookRtBufInstance::BufSetField(const char* name, long field, const char* value) {
  return BufSetField(name, field, SCString(value));
}

long HookRtBufInstance::BufSetField(const char* name, long field, long value) {
  HookRtBuf* b = FindBuf(name);
  if (!b) return RCKYR_BufNotFound;
  return placeNumber(*b, field, static_cast<double>(value));
}

long HookRtBufInstance::BufSetField(const char* name, long field, double value) {
  HookRtBuf* b = FindBuf(name);
  if (!b) return RCKYR_BufNotFound;
  return placeNumber(*b, field, value);
}

long HookRtBufInstance::BufSetStringAtPIS(const char* name, long pos, long len, const SCString& value) {
  HookRtBuf* b = FindBuf(name);
  if (!b) return RCKYR_BufNotFound;
  if (pos < 1) return RCKYR_ErrorOnBufferAccess;
  fitRecord(b->rec, b->rt);
  std::string& r = b->rec.str();
  size_t start = static_cast<size_t>(pos - 1);
  if (start >= r.size()) return RCKYR_ErrorOnBufferAccess;
  size_t n = len < 0 ? r.size() - start : (len == 0 ? static_cast<size_t>(value.GetLength()) : static_cast<size_t>(len));
  n = std::min(n, r.size() - start);
  std::string v = value.str().substr(0, n);
  v.resize(n, ' ');
  r.replace(start, n, v);
  return 0;
}

long HookRtBufInstance::BufAssignStringAtPIS(const char* name, const SCString& value, long pos, long len) {
  return BufSetStringAtPIS(name, pos, len, value);
}

long HookRtBufInstance::CopyField(const char* target, long targetField, const char* source, long sourceField, long) {
  SCString v;
  long rc = BufQueryField(source, sourceField, v);
  if (rc) return rc;
  return BufSetField(target, targetField, v);
}

namespace {
// Select/fetch result by mode (see the header).
long selectResult(ULONG st, ULONG isn, long& out, long mode) {
  if (mode == 1) {
    out = static_cast<long>(isn);
    return static_cast<long>(st);
  }
  out = static_cast<long>(st);
  return (st == 0 || st == 10 || st == 32 || st == 17 || st == 18) ? 0 : static_cast<long>(st);
}

using CursorCall = ULONG (*)(long, long, long, long, SCString&, ULONG&);

// Reads the buffer's record with a cursor call (no lock) by the index, which
// the buffer keeps.
ULONG readByCursor(HookRtBuf& b, long appl, long index, CursorCall call, ULONG& isn) {
  fitRecord(b.rec, b.rt);
  isn = 0;
  ULONG st = call(appl, b.rt, 0, index, b.rec, isn);
  b.index = index;
  return st;
}

// The unsigned form of a select/fetch: the long form, its result converted.
template <class F>
long unsignedOut(unsigned long& out, F&& call) {
  long o = 0;
  long rc = call(o);
  out = static_cast<unsigned long>(o);
  return rc;
}
}  // namespace

long HookRtBufInstance::SelectBuffer(const char* name, long index, long& out, long mode) {
  HookRtBuf* b = FindBuf(name);
  if (!b) return RCKYR_BufNotFound;
  ULONG isn;
  ULONG st = readByCursor(*b, applOf(lAppl_), index, DbsSelect, isn);
  if (st == 0 || st == 10) b->isn = isn;
  else if (st == 32) b->isn = 0;
  return selectResult(st, b->isn, out, mode);
}

long HookRtBufInstance::SelectBuffer(const char* name, long index, unsigned long& out, long mode) {
  return unsignedOut(out, [&](long& o) { return SelectBuffer(name, index, o, mode); });
}

long HookRtBufInstance::FetchNextBuffer(const char* name, long index, long& out, long mode) {
  HookRtBuf* b = FindBuf(name);
  if (!b) return RCKYR_BufNotFound;
  ULONG isn;
  ULONG st = readByCursor(*b, applOf(lAppl_), index, DbsFetchNext, isn);
  if (st == 0 || st == 18) b->isn = isn;
  return selectResult(st, b->isn, out, mode);
}

long HookRtBufInstance::FetchNextBuffer(const char* name, long index, unsigned long& out, long mode) {
  return unsignedOut(out, [&](long& o) { return FetchNextBuffer(name, index, o, mode); });
}

long HookRtBufInstance::LockBuffer(const char* name, long reread, long) {
  HookRtBuf* b = FindBuf(name);
  if (!b) return RCKYR_BufNotFound;
  if (!b->isn) return RCKYR_RecordNotAccessable;
  SCString rec = b->rec;
  ULONG st = DbsLockSelected(applOf(lAppl_), b->rt, 1, b->index, rec, b->isn);
  if (st == 0 && reread) b->rec = rec;
  return static_cast<long>(st);
}

long HookRtBufInstance::UnlockBuffer(const char* name) {
  HookRtBuf* b = FindBuf(name);
  if (!b) return RCKYR_BufNotFound;
  if (!b->isn) return RCKYR_RecordNotAccessable;
  return static_cast<long>(DbsUnlock(applOf(lAppl_), b->rt, 1, b->isn));
}

long HookRtBufInstance::UpdateBuffer(const char* name) {
  HookRtBuf* b = FindBuf(name);
  if (!b) return RCKYR_BufNotFound;
  if (!b->isn) return RCKYR_RecordNotAccessable;
  fitRecord(b->rec, b->rt);
  return static_cast<long>(DbsUpdate(applOf(lAppl_), b->rt, b->rec, b->isn, 0));
}

long HookRtBufInstance::InsertBuffer(const char* name) {
  HookRtBuf* b = FindBuf(name);
  if (!b) return RCKYR_BufNotFound;
  fitRecord(b->rec, b->rt);
  ULONG isn = 0;
  ULONG st = DbsInsert(applOf(lAppl_), b->rt, b->rec, isn);
  if (st == 0) b->isn = isn;
  return static_cast<long>(st);
}

long HookRtBufInstance::SaveBuffer(const char* name) {
  HookRtBuf* b = FindBuf(name);
  if (!b) return RCKYR_BufNotFound;
  b->saved = b->rec;
  b->savedIsn = b->isn;
  b->hasSaved = true;
  return 0;
}

long HookRtBufInstance::RestoreBuffer(const char* name) {
  HookRtBuf* b = FindBuf(name);
  if (!b) return RCKYR_BufNotFound;
  if (!b->hasSaved) return RCKYR_ErrorOnBufferAccess;
  b->rec = b->saved;
  b->isn = b->savedIsn;
  return 0;
}

long HookRtBufInstance::SetGeneralError(long code, const char* area, const char* p1, const char* p2, const char* p3,
                                        const char* p4, const char* p5) {
  error_.SetRcGeneral(code);
  error_.SetPrefixMSG(area ? area : "");
  if (code == 0) error_.SetParameter("", "", "", "", "");
  else error_.SetParameter(p1, p2, p3, p4, p5);
  if (code != 0) {
    if (long line = hookrt::CurrentScriptLine()) error_.SetScriptLineNr(line);
  }
  return code;
}

long HookRtBufInstance::GetIni(SCString& value, const char* section, const char* key) {
  SCString v;
  long rc = IniQueryValue(section, key, v);
  if (rc == 0) value = v;
  return rc;
}

long HookRtBufInstance::GetIni(long& value, const char* section, const char* key) {
  SCString v;
  long rc = IniQueryValue(section, key, v);
  if (rc == 0) value = static_cast<long>(_iSCB2C::VAL(v));
  return rc;
}

long HookRtBufInstance::GetIni(double& value, const char* section, const char* key) {
  SCString v;
  long rc = IniQueryValue(section, key, v);
  if (rc == 0) value = _iSCB2C::VAL(v);
  return rc;
}
