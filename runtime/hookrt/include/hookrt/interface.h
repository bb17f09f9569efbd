// The interface between the script engine and a script-function library:
// the return codes of script-hook calls (RCKYR_*), the layout of the table
// of script functions a library hands to the engine, and the types of the
// library's two entry points (QueryInterface and the dispatcher). The table
// layout crosses the boundary to customer scripts and stays byte for byte.
//
// Not for: the script-hook classes themselves (hookrt/classes.h) or how the
// engine finds a library (hookrt/library.h).
#pragma once
#include <cstdint>

#include "runlib/scstring.h"

// ---- Return codes of script-hook calls (RCKYR_*) ----
enum : long {
  RCKYR_Ok = 0,
  RCKYR_Memory = -1,
  RCKYR_ArgPointer = -2,
  RCKYR_DispatchArgPointer = -3,
  RCKYR_ErrorIS = -4,                  // a script function reported a general error
  RCKYR_ErrorKS = -5,
  RCKYR_BufNotFound = -100,            // no buffer of that name
  RCKYR_SelectLookup = -101,
  RCKYR_TableUndefined = -102,         // record type unknown to the dictionary
  RCKYR_NoBufferName = -103,
  RCKYR_ErrorObjectPointer = -200,
  RCKYR_BufferNotAssociated = -201,    // no program buffer under that index
  RCKYR_ErrorOnBufferAccess = -202,
  RCKYR_AccessInfo = -203,
  RCKYR_RecordNotAccessable = -204,    // the buffer holds no record read from the store
  RCKYR_RecordNotLocked = -205,
  RCKYR_DD = -206,                     // field unknown to the dictionary
  RCKYR_ErrorFormatValue = -207,       // value does not fit the field's format
  RCKYR_DbsCallFailed = -208,
  RCKYR_RTE_LongDivByZero = -300,
  RCKYR_RTE_DoubleDivByZero = -301,
  RCKYR_RTE_IfStatement = -302,
  RCKYR_RTE_IfOperandTypes = -303,
  RCKYR_RTE_InstanceObjectPointer = -304,
  RCKYR_RTE_CurrentLine = -305,        // run-time error of the script at its current line
  RCKYR_RTE_InvalidIfStatementEntry = -306,
  RCKYR_RTE_IsNotPrecompiled = -307,
  RCKYR_VariableAlreadyExists = -400,
  RCKYR_VariableInvalid = -401,
  RCKYR_VariableAdm = -402,
  RCKYR_StringVariableWithoutData = -403,
  RCKYR_LabelNotFound = -404,
  RCKYR_LabelAlreadyExists = -405,
  RCKYR_FunctionSyntax = -406,         // the script does not compile / bad call of a function
  RCKYR_BadStringArgument = -407,
  RCKYR_VariableNotFound = -408,
  RCKYR_FunctionUnknown = -409,        // call of a function nobody offers
  RCKYR_ModuleNotLoaded = -410,
  RCKYR_InterfaceNotFound = -411,
  RCKYR_InterfaceNotLoadable = -412,
  RCKYR_OpenScript = -413,             // script file missing or not readable
  RCKYR_ReadScript = -414,
  RCKYR_IfStatementSyntax = -415,
  RCKYR_StringValueNotEnclosed = -416,
  RCKYR_ErrorRunSubScript = -417,
  RCKYR_FileNotOpened = -500,
  RCKYR_BadFileHandle = -501,
  RCKYR_FileHandleInvalid = -502,
  RCKYR_WriteToFile = -503,
  RCKYR_PrepareDBSClient = -600,
};

// ---- One script-callable function (the table handed to the script engine) ----
// Fixed 212-byte record: customer scripts and the engine depend on it.
enum : uint32_t {
  REFTYPE_LONG = 0x1,
  REFTYPE_STRING = 0x2,
  REFTYPE_DOUBLE = 0x4,
  REFTYPE_BYREF = 0x200,      // the function may change the script's variable
  REFTYPE_OPTIONAL = 0x400,   // trailing parameter the script may leave out
  REFFUNC_OPTARGS = 0x10000,  // row flag: the row has optional trailing parameters
};
struct _REFPARAM {
  uint32_t ulType;      // REFTYPE_* (low byte the value type)
  uint32_t ulReserved;  // 0
};
struct _REFFUNCTION {
  char szName[32];        // NUL-padded name by which scripts call the function
  uint32_t ulId;          // number the dispatcher routes on
  uint32_t ulFlags;       // REFFUNC_OPTARGS or 0
  int32_t lReserved;      // -1
  uint32_t ulReserved;    // 0
  uint32_t ulParamCount;  // 1 .. 20
  _REFPARAM aParam[20];   // descriptors beyond the count are zero
};
static_assert(sizeof(_REFFUNCTION) == 212, "script-function record layout");

// The script-hook classes the entry points name (hookrt/classes.h).
class HookRtInstance;
class HookRtDataMWI;
class HookRtData;
// Dispatch entry of a script-function library: (id, application handle,
// running instance, data object, longs, doubles, strings) -> the status the
// script receives. Each array holds the script's arguments of that type in
// the order of the function's parameters.
typedef long (*HookRtDispatchFn)(long id, unsigned long appl, HookRtInstance* inst, HookRtDataMWI* data,
                                 long* longs, double* doubles, SCString* strings);
// Export of a script-function library: table, count and dispatch entry;
// 1, or 0 (nothing stored) when one of the pointers is null.
typedef long (*HookRtQueryInterfaceFn)(_REFFUNCTION** table, unsigned long* count, HookRtDispatchFn* dispatch);

// A library's table and its count as handed over; copies share the table.
class HookRtJoinRefFunction {
 public:
  HookRtJoinRefFunction() = default;
  HookRtJoinRefFunction(_REFFUNCTION* table, unsigned long count) : pRefFunc_(table), ulNumRefFunc_(count) {}
  _REFFUNCTION* GetRefFunc() const { return pRefFunc_; }
  unsigned long GetNumRefFunc() const { return ulNumRefFunc_; }

 private:
  _REFFUNCTION* pRefFunc_ = nullptr;  // shared with copies, never owned
  unsigned long ulNumRefFunc_ = 0;
};
