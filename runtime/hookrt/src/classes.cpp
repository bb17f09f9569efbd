// Runtime side of the script-hook classes: constructors, the error record's
// texts and the data object base. The running of scripts is in run.cpp,
// the named buffers in buffers.cpp.
#include <cstring>
#include <string>

#include "hookrt/classes.h"
#include "hookrt/rckyr_names.h"

// ---- HookRtError ----
HookRtError::HookRtError() : elements_(std::make_shared<std::vector<std::unique_ptr<HookRtErrorElement>>>()) {}
HookRtError::~HookRtError() = default;

void HookRtError::Clear() {
  elements_ = std::make_shared<std::vector<std::unique_ptr<HookRtErrorElement>>>();
  lOutputErrFlag_ = 0;
  lRcLast_ = lRcGeneral_ = lRcIS_ = 0;
  ulRcKS_ = 0;
  sPrefixMSG_.Empty();
  sScriptFile_.Empty();
  sScriptPart_.Empty();
  sScriptLine_.Empty();
  lScriptLineNr_ = 0;
  ulDLLNum_ = 0;
  sText_.Empty();
  for (auto& s : sEnvPar_) s.Empty();
  lEnvMsgNum_[0] = lEnvMsgNum_[1] = 0;
  sEnvPrefixMSG_.Empty();
  for (auto& s : sParameter_) s.Empty();
  sMsgShort_.Empty();
  sMsgLong_.Empty();
  built_ = false;
}

HookRtErrorElement& HookRtError::AddElement(const char* cls, const char* method, long rc, const SCString& text) {
  if (!elements_) elements_ = std::make_shared<std::vector<std::unique_ptr<HookRtErrorElement>>>();
  auto e = std::make_unique<HookRtErrorElement>();
  e->SetNames(cls, method);
  e->SetRc(rc);
  e->SetMsgText(text);
  elements_->push_back(std::move(e));
  return *elements_->back();
}

namespace {
std::string codeText(long rc) {
  const char* n = hookrt::RckyrName(rc);
  return std::string(n ? n : "Fehler ") + std::to_string(rc);
}
std::string trimmed(const SCString& s) {
  SCString t = s;
  t.Trim();
  return t.str();
}
}  // namespace

void HookRtError::BuildMsgText(unsigned long) {
  std::string where = "Skript " + (sScriptFile_.IsEmpty() ? std::string("?") : sScriptFile_.str());
  if (lScriptLineNr_ > 0) where += ", Zeile " + std::to_string(lScriptLineNr_);
  // The cause: the last element's text, else the general error of a function.
  std::string cause;
  if (QueryNumErrElements() > 0) cause = QueryErrElement(QueryNumErrElements() - 1)->QueryMsgText().str();
  std::string general;
  if (lRcGeneral_ != 0) {
    general = "Fehler " + std::to_string(lRcGeneral_);
    if (!sPrefixMSG_.IsEmpty()) general += " (" + trimmed(sPrefixMSG_) + ")";
    std::string params;
    for (const auto& p : sParameter_) {
      std::string t = trimmed(p);
      if (t.empty()) continue;
      params += (params.empty() ? "" : ", ") + t;
    }
    if (!params.empty()) general += ": " + params;
  }
  if (cause.empty()) cause = general;
  else if (!general.empty() && cause.find(general) == std::string::npos) cause += "; " + general;
  if (cause.empty()) cause = lRcLast_ ? codeText(lRcLast_) : "kein Fehler";

  sMsgShort_ = where + ": " + cause;
  std::string lng = where;
  std::string line = trimmed(sScriptLine_);
  if (!line.empty()) lng += " [" + line + "]";
  lng += ": " + cause + " (" + codeText(lRcLast_) + ")";
  sMsgLong_ = lng;
  built_ = true;
}

long HookRtError::QueryMsgText(SCString& text, unsigned long kind) {
  if (!built_) {
    text.Empty();
    return 1;
  }
  text = kind == 0 ? sMsgShort_ : sMsgLong_;
  return 0;
}

// ---- HookRtData ----
HookRtData::HookRtData() : NumA{} {
  std::memset(block1_, 0, sizeof block1_);
  std::memset(block2_, 0, sizeof block2_);
}
// A copy keeps its own runtime word (0), as an assignment does.
HookRtData::HookRtData(const HookRtData& o) : HookRtData() { *this = o; }
HookRtData& HookRtData::operator=(const HookRtData& o) {
  if (this == &o) return *this;
  for (int i = 0; i < 20; ++i) {
    NumA[i] = o.NumA[i];
    DataText[i] = o.DataText[i];
  }
  std::memcpy(block1_, o.block1_, sizeof block1_);
  std::memcpy(block2_, o.block2_, sizeof block2_);
  lWord_ = o.lWord_;
  sModul_ = o.sModul_;
  ulFlags_ = o.ulFlags_;
  pPrivate_ = o.pPrivate_;
  return *this;
}
HookRtData::~HookRtData() = default;
bool HookRtData::QueryIsSubClass(unsigned long type) { return type == 0; }

// ---- HookRtScript ----
HookRtScript::HookRtScript(int mode) { lWord1_ = mode; }
HookRtScript::HookRtScript(const HookRtScript& o)
    : lRuntimeWord_(0),
      lWord1_(o.lWord1_),
      error_(o.error_),
      functions_(o.functions_),
      ulNumFunctions_(o.ulNumFunctions_),
      lWord2_(o.lWord2_),
      sText_(o.sText_) {
  std::memcpy(alWords_, o.alWords_, sizeof alWords_);
}
HookRtScript& HookRtScript::operator=(const HookRtScript& o) {
  if (this == &o) return *this;
  lWord1_ = o.lWord1_;
  error_ = o.error_;
  functions_ = o.functions_;
  ulNumFunctions_ = o.ulNumFunctions_;
  lWord2_ = o.lWord2_;
  sText_ = o.sText_;
  std::memcpy(alWords_, o.alWords_, sizeof alWords_);
  return *this;
}
HookRtScript::~HookRtScript() = default;

long HookRtScript::iAcInternalDispatchFunction(long, long*, double*, SCString*) { return 2; }

int HookRtScript::RegisterFunction(_REFFUNCTION* table, unsigned long count) {
  if (!table) return 0;
  int n = 0;
  for (unsigned long i = 0; i < count; ++i) {
    const _REFFUNCTION& f = table[i];
    if (f.szName[0] == '\0' || f.ulParamCount > 20) continue;
    // A second registration of a name replaces the first.
    bool replaced = false;
    for (auto& g : functions_)
      if (std::strncmp(g.szName, f.szName, sizeof g.szName) == 0) {
        g = f;
        replaced = true;
      }
    if (!replaced) functions_.push_back(f);
    ++n;
  }
  ulNumFunctions_ = static_cast<unsigned long>(functions_.size());
  return n;
}

int HookRtScript::RegisterFunction(_REFFUNCTION& one) { return RegisterFunction(&one, 1); }

long HookRt::iAcInternalDispatchFunction(long id, long* longs, double* doubles, SCString* strings) {
  return owner_ ? owner_->DispatchFunction(id, longs, doubles, strings) : 2;
}

// ---- HookRtInstance ----
HookRtInstance::HookRtInstance() { hookRt_.SetOwner(this); }
HookRtInstance::HookRtInstance(const HookRtInstance& o) : HookRtBufInstance(o), hookRt_(o.hookRt_) {
  hookRt_.SetOwner(this);
}
HookRtInstance& HookRtInstance::operator=(const HookRtInstance& o) {
  if (this == &o) return *this;
  HookRtBufInstance::operator=(o);
  hookRt_ = o.hookRt_;
  hookRt_.SetOwner(this);
  return *this;
}
HookRtInstance::~HookRtInstance() = default;
