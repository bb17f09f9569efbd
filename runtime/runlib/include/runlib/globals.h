// Global variables (GV_*): the channel through which programs hand data to
// each other. A global stores one text value plus an optional data pointer;
// the typed bindings are views of that text (a LONG reads VAL(text) and writes
// decimal digits). Handle 0 binds the process-wide table, any other handle the
// application's own table, which disappears when the application ends.
#pragma once
#include <string>

#include "runlib/scstring.h"

class SCGlbVar {
 public:
  SCGlbVar() = default;
  virtual ~SCGlbVar() = default;
  // Binds to global `name` of application appl (0 = process-wide); creates it
  // empty when missing. Returns 0.
  long Use(const char* name, long appl);
  // True while the global exists: process-wide once created, per-application
  // until the application ends. Asking for a global of a started program that
  // has not run yet is a yield point (the program runs first).
  static bool Exists(const char* name, long appl);
  static void Remove(const char* name, long appl);
  // Raw text access by name (no binding needed).
  static SCString GetText(const char* name, long appl);
  static void SetText(const char* name, long appl, const SCString& v);

  bool IsBound() const { return !name_.empty(); }
  const std::string& Name() const { return name_; }
  long Appl() const { return appl_; }
  SCString Text() const;
  void SetTextValue(const SCString& v);
  void* GetDataPointer() const;
  void SetDataPointer(void* p);
  // Called with the data pointer when the owning application ends.
  void RegisterDestruktor(void (*fn)(void*));

 protected:
  std::string name_;
  long appl_ = 0;
};

class SCGlbVarSTRING : public SCGlbVar {
 public:
  operator SCString() const { return Text(); }
  SCString Get() const { return Text(); }
  SCGlbVarSTRING& operator=(const SCString& v) { SetTextValue(v); return *this; }
  SCGlbVarSTRING& operator=(const char* v) { SetTextValue(SCString(v)); return *this; }
};

class SCGlbVarLONG : public SCGlbVar {
 public:
  operator long() const { return Get(); }
  long Get() const;
  SCGlbVarLONG& operator=(long v);
};

class SCGlbVarULONG : public SCGlbVar {
 public:
  operator unsigned long() const { return Get(); }
  unsigned long Get() const;
  SCGlbVarULONG& operator=(unsigned long v);
};

class SCGlbVarDOUBLE : public SCGlbVar {
 public:
  operator double() const { return Get(); }
  double Get() const;
  SCGlbVarDOUBLE& operator=(double v);
};

// A string global holding several lines/entries separated by '\n'.
class SCGlbVarDynSTRING : public SCGlbVar {
 public:
  operator SCString() const { return Text(); }
  SCString Get() const { return Text(); }
  SCGlbVarDynSTRING& operator=(const SCString& v) { SetTextValue(v); return *this; }
};
