// The script-hook classes: what a module compiles to run customer scripts
// (".KYR" files) at its hook points and what the script-function library
// hands to the script engine.
//
// A module owns one HookRtInstance (runs hook scripts, holds the named record
// buffers the script sees) and one HookRtDataMWI (the data object handed to
// the script and to every script function), and reads failures through the
// instance's HookRtError. The constructors of the base classes and the
// running, precompiling and dispatching of scripts live in the script
// runtime (runtime/hookrt, library hookrt); the inline accessors, the
// forwarding overloads, the data object's constructor and the error-text
// table are the part each module compiles in (common/hooks, library
// erp_hooks, one copy per module).
//
// Scripts are Lua 5.4 source. What a script sees: the global `data` (the data
// object), `appl` (the application handle), the named-buffer calls of the
// instance (CreateBuffer, BufQueryField, BufSetField, SelectBuffer, ...), the
// file calls FileOpen/FileReadLine/FileWrite/FileClose (company folders
// only), ExtFormat, GetIni, SetGeneralError, and every script function of
// the script-function library and of the instance by its table name. Every
// run is held to a time limit, an instruction budget and a memory cap
// (hookrt/library.h); a metatable with __gc is refused (setmetatable raises
// an error), since Lua runs finalizers out of reach of those limits.
#pragma once
#include <memory>
#include <vector>

#include "hookrt/interface.h"
#include "runlib/scstring.h"

// ---- Errors ----
class HookRtErrorElement {
 public:
  SCString QueryClass() const { return sClass_; }
  SCString QueryMethod() const { return sMethod_; }
  SCString QueryMsgText() const { return sMsgText_; }
  long QueryRc() const { return lRc_; }
  void SetNames(const char* cls, const char* method) { sClass_ = cls; sMethod_ = method; }
  void SetRc(long rc) { lRc_ = rc; }
  void SetMsgText(const SCString& t) { sMsgText_ = t; }
  SCString sParameter_[5];

 private:
  SCString sClass_, sMethod_;
  long lRc_ = 0;
  SCString sMsgText_;
};

// The error record of the last script run (or script-function call). Copies
// share the element list.
class HookRtError {
 public:
  HookRtError();
  ~HookRtError();

  // Empties the record (codes 0, texts empty, no elements).
  void Clear();
  // Builds the short text (message box: script, line, cause) and the long
  // text (protocol line: also the code's name and the script line's source)
  // from the record. Callers pass 107.
  void BuildMsgText(unsigned long msgNo);
  // kind 0: short text, 1: long text (several lines). Returns 0, or 1 when no
  // text has been built.
  long QueryMsgText(SCString& text, unsigned long kind);

  // The code's name, ": " and the code ("RCKYR_OpenScript: -413"); unknown
  // codes "Error is not defined yet: <code>". One process-wide text,
  // overwritten by every call.
  static SCString& GetErrorString(long rc);

  long QueryOutputErrFlag() const { return lOutputErrFlag_; }
  void SetOutputErrFlag(long f) { lOutputErrFlag_ = f; }
  long QueryRcLast() const { return lRcLast_; }
  long QueryRcGeneral() const { return lRcGeneral_; }
  void SetRcGeneral(long rc) { lRcGeneral_ = rc; }
  unsigned long QueryRcKS() const { return ulRcKS_; }
  void SetRcKS(unsigned long rc) { ulRcKS_ = rc; }
  long QueryRcIS() const { return lRcIS_; }
  void SetRcIS(long rc) { lRcIS_ = rc; }
  SCString QueryPrefixMSG() const { return sPrefixMSG_; }
  void SetPrefixMSG(const SCString& s) { sPrefixMSG_ = s; }
  SCString QueryScriptFile() const { return sScriptFile_; }
  void SetScriptFile(const SCString& s) { sScriptFile_ = s; }
  SCString QueryScriptPart() const { return sScriptPart_; }
  void SetScriptPart(const SCString& s) { sScriptPart_ = s; }
  SCString QueryScriptLine() const { return sScriptLine_; }
  void SetScriptLine(const SCString& s) { sScriptLine_ = s; }
  long QueryScriptLineNr() const { return lScriptLineNr_; }
  void SetScriptLineNr(long n) { lScriptLineNr_ = n; }
  unsigned long QueryDLLNum() const { return ulDLLNum_; }
  void SetDLLNum(unsigned long n) { ulDLLNum_ = n; }
  SCString QueryEnvPrefixMSG() const { return sEnvPrefixMSG_; }
  void SetEnvPrefixMSG(const SCString& s) { sEnvPrefixMSG_ = s; }
  void SetEnvMsgNum(long n1, long n2) { lEnvMsgNum_[0] = n1; lEnvMsgNum_[1] = n2; }
  long QueryEnvMsgNum(int i) const { return (i >= 0 && i < 2) ? lEnvMsgNum_[i] : 0; }
  SCString QueryEnvPar(int i) const { return (i >= 1 && i <= 10) ? sEnvPar_[i - 1] : SCString(); }
  SCString QueryParameter(int i) const { return (i >= 1 && i <= 5) ? sParameter_[i - 1] : SCString(); }
  long QueryNumErrElements() const { return elements_ ? static_cast<long>(elements_->size()) : 0; }
  // The element at i, or null when i is not below the element count.
  HookRtErrorElement* QueryErrElement(long i) const {
    return (i >= 0 && i < QueryNumErrElements()) ? (*elements_)[static_cast<size_t>(i)].get() : nullptr;
  }

  // Environment parameter 1 from p1 always, 2..9 from the others where not
  // null; parameter 10 is never set here.
  void SetEnvPar(const char* p1, const char* p2 = nullptr, const char* p3 = nullptr, const char* p4 = nullptr,
                 const char* p5 = nullptr, const char* p6 = nullptr, const char* p7 = nullptr,
                 const char* p8 = nullptr, const char* p9 = nullptr) {
    sEnvPar_[0] = p1;
    const char* rest[8] = {p2, p3, p4, p5, p6, p7, p8, p9};
    for (int i = 0; i < 8; ++i)
      if (rest[i]) sEnvPar_[i + 1] = rest[i];
  }
  // Parameter 1 always, 2..5 where not null.
  void SetParameter(const char* p1, const char* p2 = nullptr, const char* p3 = nullptr, const char* p4 = nullptr,
                    const char* p5 = nullptr) {
    sParameter_[0] = p1;
    const char* rest[4] = {p2, p3, p4, p5};
    for (int i = 0; i < 4; ++i)
      if (rest[i]) sParameter_[i + 1] = rest[i];
  }

  // ---- Filled by the script runtime ----
  void SetRcLast(long rc) { lRcLast_ = rc; }
  // Appends an element (class, method, code, cause text).
  HookRtErrorElement& AddElement(const char* cls, const char* method, long rc, const SCString& text);

 private:
  std::shared_ptr<std::vector<std::unique_ptr<HookRtErrorElement>>> elements_;
  long lWord1_ = 0, lWord2_ = 0;
  long lOutputErrFlag_ = 0;
  long lRcLast_ = 0;
  long lRcGeneral_ = 0;
  unsigned long ulRcKS_ = 0;
  long lRcIS_ = 0;
  SCString sPrefixMSG_;
  SCString sScriptFile_, sScriptPart_, sScriptLine_;
  long lScriptLineNr_ = 0;
  unsigned long ulDLLNum_ = 0;
  SCString sText_;
  SCString sEnvPar_[10];
  long lEnvMsgNum_[2] = {0, 0};
  SCString sEnvPrefixMSG_;
  SCString sParameter_[5];
  SCString sMsgShort_, sMsgLong_;  // built by BuildMsgText
  bool built_ = false;
};

// ---- Data objects ----
// Base data object. Copies carry every member except the runtime's word; the
// private pointer is shared, never owned.
class HookRtData {
 public:
  HookRtData();
  HookRtData(const HookRtData& o);
  HookRtData& operator=(const HookRtData& o);
  virtual ~HookRtData();
  virtual unsigned long QueryKyrDataType() { return 0; }
  // True for type 0.
  virtual bool QueryIsSubClass(unsigned long type);

  void SetFlag(unsigned long f) { ulFlags_ |= f; }
  void ClrFlag(unsigned long f) { ulFlags_ &= ~f; }
  unsigned long TstFlag(unsigned long f) const { return ulFlags_ & f; }
  void SetModul(const SCString& m) { sModul_ = m; }
  SCString QueryModul() const { return sModul_; }
  void SetPrivate(void* p) { pPrivate_ = p; }
  void* QueryPrivate() const { return pPrivate_; }

  // Context numbers 0..19 (D0..D19 of the goods-receipt numbering).
  double NumA[20];
  // Base strings 0..19 (A0..A19).
  SCString DataText[20];

  double& ContextNumber(int i) { return NumA[i]; }
  SCString& A(int i) { return DataText[i]; }
  double& D(int i) { return NumA[i]; }

 private:
  [[maybe_unused]] long lRuntimeWord_ = 0;  // the runtime's own, never copied
  char block1_[80];
  char block2_[80];
  long lWord_ = 0;
  SCString sModul_;
  unsigned long ulFlags_ = 0;
  void* pPrivate_ = nullptr;
};

// One record of the data object's list of three-string records.
struct DreiTextSatz {
  SCString Text1, Text2, Text3;
};

// The data object of every module and of every script function. Members in
// layout order; the strings are numbered 1..75 in this order by modules that
// count them (TextA 1-39, TextB 40-62, ArtText 63, SchlussText 64, SlText
// 65-67, TextE 68-69, TextC 70-73, TextD 74-75). Named accessors give the
// names the various callers use for the same slot.
class HookRtDataMWI : public HookRtData {
 public:
  explicit HookRtDataMWI(unsigned long dataVersion = 7201);
  ~HookRtDataMWI() override;
  HookRtDataMWI(const HookRtDataMWI&) = default;
  HookRtDataMWI& operator=(const HookRtDataMWI&) = default;
  unsigned long QueryKyrDataType() override { return 2; }
  // True for 0 and 2.
  bool QueryIsSubClass(unsigned long type) override;

  // Three longs.
  long MeldungFlag;        // message switch: mode-0 messages are shown only when set
  long KopfGeaendert;      // header buffer changed by a header update
  long SatzlisteAktiv;     // records of the document come from Satzliste, not the store
  // Five doubles ("MWI doubles" 0..4) and seven longs.
  double MwiDouble[5];     // 0 document price, 1 purchase/posting price, 2 further value,
                           // 3 value of the current posting, 4 value for the supplier's turnover
  long PosErledigt;        // completion flag: the order position has just been completed
  long OhneDispo;          // the posting has no disposition record
  long SchrittE;           // step of the movement sub-numbers, mode E (-1 = new main number)
  long SchrittL;           // step of the movement sub-numbers, mode L
  long SatzlisteAnzahl;    // entries in Satzliste
  long SatzlisteVon;       // first valid index of Satzliste (-1 none)
  long SatzlisteBis;       // last valid index of Satzliste (-1 none)
  SCString TextA[39];      // first string array (context texts)
  SCString TextB[23];      // second string array (second context texts)
  DreiTextSatz** Satzliste;  // list of three-string records, owned by the module that fills it
  unsigned long DataVersion;  // the constructor's argument (7201)
  SCString ArtText;        // kind text (string 63)
  long UmsatzPosAnzahl;    // turnover position count
  SCString SchlussText;    // trailing text (string 64)
  // Working state of the multi-level parts-list explosion between its calls.
  long SlLong[27];
  SCString SlText[3];
  long SlTabA[93];
  long SlTabB[96];
  SCString TextE[2];       // delivery-note and invoice number
  double UnterNullMenge;   // under-zero quantity of the last stock check
  SCString TextC[4];       // extra strings 0..3 (3 = site)
  SCString TextD[2];

  // ---- Names of the same slots ----
  long& messageSwitch() { return MeldungFlag; }
  long& MeldungsSchalter() { return MeldungFlag; }
  long& MessageFlag() { return MeldungFlag; }
  double& Belegpreis() { return MwiDouble[0]; }
  double& Einkaufspreis() { return MwiDouble[1]; }
  double& BuchPreis() { return MwiDouble[1]; }
  double& Zusatzwert() { return MwiDouble[2]; }
  double& Buchungswert() { return MwiDouble[3]; }
  double& LieferantenWert() { return MwiDouble[4]; }
  long& ErledigtKz() { return PosErledigt; }
  long& CompletionFlag() { return PosErledigt; }
  long& NoDispoFlag() { return OhneDispo; }
  unsigned long& Version() { return DataVersion; }
  SCString& KindText() { return ArtText; }
  SCString& TrailingText() { return SchlussText; }
  long& TurnoverPosCount() { return UmsatzPosAnzahl; }
  double& UnderZeroQuantity() { return UnterNullMenge; }
  SCString& Lieferscheinnummer() { return TextE[0]; }
  SCString& Rechnungsnummer() { return TextE[1]; }
  SCString& Standort() { return TextC[3]; }
  SCString& ExtraString(int i) { return TextC[i]; }
  SCString& ContextText(int i) { return TextA[i]; }
  SCString& SecondContextText(int i) { return TextB[i]; }
  // Goods-receipt letters: B n = TextA[n], C n = TextB[n] (A and D in the base).
  SCString& B(int i) { return TextA[i]; }
  SCString& C(int i) { return TextB[i]; }
  // String n (1..75) in layout order; null outside.
  SCString* StringNr(int n);

  // First string array.
  SCString& BewHauptnummer() { return TextA[0]; }
  SCString& BewUnternummer() { return TextA[1]; }
  SCString& LplHauptnummer() { return TextA[2]; }
  SCString& LplUnternummer() { return TextA[3]; }
  SCString& Buchungsart() { return TextA[4]; }
  SCString& Teilenummer() { return TextA[5]; }
  SCString& Zusatzschluessel() { return TextA[6]; }
  SCString& Auftragsnummer() { return TextA[8]; }
  SCString& Positionsnummer() { return TextA[9]; }
  SCString& VbpPreis() { return TextA[11]; }
  SCString& VbpPreiseinheit() { return TextA[12]; }
  SCString& VbpFaktorKehrwert() { return TextA[13]; }
  SCString& BuchMngIntern() { return TextA[14]; }
  SCString& Buchungsmenge() { return TextA[15]; }
  SCString& Zusatzpreis() { return TextA[18]; }
  SCString& VbpWert() { return TextA[19]; }
  SCString& Kunde() { return TextA[20]; }
  SCString& Lieferant() { return TextA[21]; }
  SCString& OffeneMenge() { return TextA[23]; }
  SCString& Buchungsdatum() { return TextA[29]; }
  SCString& Benutzer() { return TextA[30]; }
  SCString& Dispositionszustand() { return TextA[33]; }
  SCString& VbpPreisBasiseinheit() { return TextA[38]; }
  // Second string array.
  SCString& VbpPreiseinheitBasis() { return TextB[1]; }
  SCString& Charge() { return TextB[5]; }
  SCString& LplBuchungsart() { return TextB[8]; }
  SCString& BewMngInternSum() { return TextB[9]; }
  SCString& Auftragsart() { return TextB[10]; }
  SCString& TlbFeld3() { return TextB[11]; }
  SCString& TlbFeld14() { return TextB[12]; }
  SCString& PreisME() { return TextB[14]; }
  SCString& Preiseinheit() { return TextB[15]; }
  SCString& PreisFaktor() { return TextB[16]; }
  SCString& Waehrung() { return TextB[17]; }
  SCString& Kurs() { return TextB[18]; }
  SCString& BPosZusatz1() { return TextB[19]; }
  SCString& BPosZusatz2() { return TextB[20]; }
  SCString& BPosZusatz3() { return TextB[21]; }
  SCString& BPosZusatz4() { return TextB[22]; }
};

// ---- Script classes ----
class HookRtScript {
 public:
  explicit HookRtScript(int mode = 1);
  HookRtScript(const HookRtScript& o);
  HookRtScript& operator=(const HookRtScript& o);
  virtual ~HookRtScript();
  // Routes a call of a function registered on this script (ids of its own
  // table). Default: 2 (no route).
  virtual long iAcInternalDispatchFunction(long id, long* longs, double* doubles, SCString* strings);

  // Compiles the script file into the process-wide chunk cache (by file and
  // modification time). 0, RCKYR_OpenScript, RCKYR_FunctionSyntax.
  long Precompile(SCString& script, unsigned long flags, HookRtScript* parent, int last);
  long Precompile(SCString& script, unsigned long flags) { return Precompile(script, flags, nullptr, 0); }
  long Precompile(SCString& script, unsigned long flags, HookRtScript*) { return Precompile(script, flags, nullptr, 0); }

  // Makes the functions of a table callable by name from scripts run by this
  // object (through iAcInternalDispatchFunction). Returns the number of
  // functions registered now.
  int RegisterFunction(_REFFUNCTION* table, unsigned long count);
  int RegisterFunction(_REFFUNCTION& one);

  // Formats value by an edit format ("U(0)8", "U12", "N9.2", ...) into result.
  // 0 ok, != 0 overflow / bad format.
  static long ExtFormat(SCString& result, double value, const SCString& format);
  static long ExtFormat(SCString& result, const SCString& value, const SCString& format);

  long GetApplHandle() const { return alWords_[0]; }
  void SetApplHandle(long appl) { alWords_[0] = appl; }
  unsigned long GetNumFunctions() const { return ulNumFunctions_; }
  long GetNumIvarsLong() const { return alWords_[1]; }
  long GetNumIvarsString() const { return alWords_[2]; }
  long GetNumIvarsDouble() const { return alWords_[3]; }
  HookRtError& QueryErrorObject() { return error_; }
  const std::vector<_REFFUNCTION>& RegisteredFunctions() const { return functions_; }

 protected:
  long lRuntimeWord_ = 0;  // never copied
  long lWord1_ = 0;
  HookRtError error_;
  std::vector<_REFFUNCTION> functions_;
  unsigned long ulNumFunctions_ = 0;
  long lWord2_ = 0;
  SCString sText_;
  long alWords_[24] = {};  // [0] application handle, [1..3] instance-variable counts
};

class HookRtInst : public HookRtScript {
 public:
  explicit HookRtInst(int mode = 1) : HookRtScript(mode) {}
  void SetApplHandle(long appl) { lApplInst_ = appl; }
  long QueryInstApplHandle() const { return lApplInst_; }
  void SetFlag(long f) { lFlags_ |= f; }
  long QueryFlags() const { return lFlags_; }

  // Runs a script file (path as given; see HookRtInstance::Run for the path
  // mapping) with the data object: 0, the script's own non-zero numeric
  // return value, or an RCKYR_* code; the error object describes a failure.
  long RunScript(SCString script, HookRtData& data, int mode, void* user, HookRtScript* parent, int last);
  long RunScript(SCString script, HookRtData& data, int mode) { return RunScript(script, data, mode, nullptr, nullptr, 0); }
  long RunScript(SCString script, HookRtData& data, int mode, void* user) { return RunScript(script, data, mode, user, nullptr, 0); }
  long RunScript(SCString script, HookRtData& data, void* user) { return RunScript(script, data, 0, user, nullptr, 0); }
  long RunScript(SCString script, HookRtData& data, void* user, HookRtScript* parent) {
    return RunScript(script, data, 0, user, parent, 0);
  }
  long RunScript(SCString script, HookRtData& data, void* user, HookRtScript* parent, int last) {
    return RunScript(script, data, 0, user, parent, last);
  }

 protected:
  long lFlags_ = 0;
  SCString sInstText_;
  long lApplInst_ = 0;
};

class HookRtBufInstance;
// The engine an instance drives: its dispatch reaches the instance.
class HookRt : public HookRtInst {
 public:
  explicit HookRt(int mode = 1) : HookRtInst(mode) {}
  long iAcInternalDispatchFunction(long id, long* longs, double* doubles, SCString* strings) override;
  void SetOwner(HookRtBufInstance* owner) { owner_ = owner; }
  HookRtBufInstance* QueryOwner() const { return owner_; }

 private:
  HookRtBufInstance* owner_ = nullptr;
};

// One named record buffer of an instance and the instance's list of them
// (opaque to modules).
struct HookRtBuf;
struct HookRtBufTable;

// Named record buffers of a script run. Buffers belong to the instance and
// are shared by its copies. Each call returns 0 on success; failures are
// RCKYR_* codes (negative) or the store's status (positive).
class HookRtBufInstance {
 public:
  HookRtBufInstance();
  HookRtBufInstance(const HookRtBufInstance& o);
  HookRtBufInstance& operator=(const HookRtBufInstance& o);
  virtual ~HookRtBufInstance();
  // Functions registered on the instance reach this; default 2 (no route).
  virtual long DispatchFunction(long id, long* longs, double* doubles, SCString* strings);

  void SetApplHandle(long appl);
  long QueryApplHandle() const { return lAppl_; }
  long QueryNumBufs() const;
  HookRtBuf* const* QueryKyrBufs() const;
  HookRtError& QueryErrorObject() { return error_; }

  // An empty buffer (blank record of the record type's length) under name;
  // an existing buffer of that name is replaced. RCKYR_TableUndefined for an
  // unknown record type, RCKYR_NoBufferName for an empty name.
  long CreateBuffer(const char* name, long rt, long reserved = 0, long mode = 1);
  long RemoveBuffer(const char* name);
  // Shows the program buffer registered under index (PgiAssociateBUFINDEX)
  // as record type rt: the script works on a copy, loaded now and at the start
  // of every run; SyncApplBuffer writes it back. RCKYR_BufferNotAssociated
  // when nothing is registered under index.
  long UseAssocBuffer(const char* name, long index, long reserved, long rt, long mode, long r2 = 0, long r3 = 0);
  // Copies the buffer back into the program buffer it is associated with
  // (0 also for a buffer of the instance's own).
  long SyncApplBuffer(const char* name);

  // A copy of the buffer's record. RCKYR_BufNotFound when there is none.
  long QueryBufferWork(const char* name, SCString& record);
  // One field, placed by the dictionary. RCKYR_BufNotFound / RCKYR_DD.
  long BufQueryField(const char* name, long field, SCString& value);
  long BufQueryField(const char* name, long field, long& value);
  long BufQueryField(const char* name, long field, double& value);
  // Sets one field: text left-aligned, blank-padded and cut to the field;
  // numbers in the field's format (RCKYR_ErrorFormatValue when they do not fit).
  long BufSetField(const char* name, long field, const SCString& value);
  long BufSetField(const char* name, long field, const char* value);
  long BufSetField(const char* name, long field, long value);
  long BufSetField(const char* name, long field, int value) { return BufSetField(name, field, static_cast<long>(value)); }
  long BufSetField(const char* name, long field, double value);
  // Writes value at pos (1-based) for len characters (blank-padded / cut);
  // len 0 = the value's length; len < 0 = to the end of the record ((1, -1)
  // replaces the whole record). Nothing is written beyond the record length.
  long BufSetStringAtPIS(const char* name, long pos, long len, const SCString& value);
  long BufAssignStringAtPIS(const char* name, const SCString& value, long pos, long len);
  long CopyField(const char* target, long targetField, const char* source, long sourceField, long reserved = 0);

  // Reads the record whose key stands in the buffer's key fields of index
  // (lock 0). mode 1: out = record number, result = store status (0 found,
  // 10 next record delivered, 32 none). mode 0: out = store status, result 0
  // for 0/10/32, else the status.
  long SelectBuffer(const char* name, long index, long& out, long mode);
  long SelectBuffer(const char* name, long index, unsigned long& out, long mode);
  // Next record in index order after the buffer's record; statuses as
  // SelectBuffer (17 end, 18 outside the selected key range).
  long FetchNextBuffer(const char* name, long index, long& out, long mode);
  long FetchNextBuffer(const char* name, long index, unsigned long& out, long mode);
  // Locks the buffer's record for this application; reread 1 also reads it
  // into the buffer again. RCKYR_RecordNotAccessable when the buffer holds no
  // record read from the store.
  long LockBuffer(const char* name, long reread, long reserved = 0);
  long UnlockBuffer(const char* name);
  // Writes the buffer over its record (the store's status).
  long UpdateBuffer(const char* name);
  // Inserts the buffer as a new record (the store's status).
  long InsertBuffer(const char* name);
  // One saved copy of the record (and its record number) per buffer.
  long SaveBuffer(const char* name);
  long RestoreBuffer(const char* name);

  // Records a script function's error: code (0 clears), area text and up to
  // five parameters (null where absent); the line of the script is taken
  // from the running script.
  long SetGeneralError(long code, const char* area, const char* p1 = nullptr, const char* p2 = nullptr,
                       const char* p3 = nullptr, const char* p4 = nullptr, const char* p5 = nullptr);
  // INI value (module INI chain); a missing key keeps what value held and
  // gives != 0.
  long GetIni(SCString& value, const char* section, const char* key);
  long GetIni(long& value, const char* section, const char* key);
  long GetIni(double& value, const char* section, const char* key);

  // ---- For the script runtime ----
  HookRtBuf* FindBuf(const char* name) const;
  void RefreshAssociated();

 protected:
  long lAppl_ = 0;
  std::shared_ptr<HookRtBufTable> bufs_;
  HookRtError error_;
};

class HookRtInstance : public HookRtBufInstance {
 public:
  HookRtInstance();
  HookRtInstance(const HookRtInstance& o);
  HookRtInstance& operator=(const HookRtInstance& o);
  ~HookRtInstance() override;

  // Runs the script file (path-mapped: "\" and drive letters as the company
  // maps them, components matched case-insensitively) with the data object.
  // 0 success; the script's own non-zero numeric return value; or an RCKYR_*
  // code with the error object filled (script, line, cause). A run over its
  // limits (hookrt/library.h) ends as RCKYR_RTE_CurrentLine or RCKYR_Memory.
  long Run(SCString scriptFile, HookRtData& data, int mode = 1);

  int RegisterFunction(_REFFUNCTION* table, unsigned long count) { return hookRt_.RegisterFunction(table, count); }
  void RegisterFunction(_REFFUNCTION& one) { hookRt_.RegisterFunction(one); }
  HookRt& Engine() { return hookRt_; }

 private:
  HookRt hookRt_;
};
