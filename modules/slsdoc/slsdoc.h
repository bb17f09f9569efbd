// SLSDOC program object: every program variable of one run of the
// sales-document module is a member; the object lives on the entry
// function's stack.
#pragma once
#include "runlib/b2c.h"
#include "runlib/globals.h"

#define ERP_EXPORT extern "C" __attribute__((visibility("default")))

class SCSLSDOC : public _iSCB2C {
 public:
  SCSLSDOC();
  ~SCSLSDOC() override;
  void Body();

  SCGlbVarSTRING GV_modul, GV_datum, GV_menue;
  long Antwort = 0;
};

// The running program object (null between runs).
extern SCSLSDOC* pSLSDOC;

ERP_EXPORT int SLSDOC(int appl);
