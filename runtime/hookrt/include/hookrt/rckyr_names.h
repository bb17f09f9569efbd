// Names of the script-hook return codes (hookrt/interface.h), shared by the
// error texts of the script runtime and HookRtError::GetErrorString.
#pragma once

namespace hookrt {

// The code's text as GetErrorString shows it before the number
// ("RCKYR_OpenScript: "), or nullptr for a code without a name.
inline const char* RckyrName(long rc) {
  switch (rc) {
    case 0: return "RCKYR_Ok: ";
    case -1: return "RCKYR_Memory: ";
    case -2: return "RCKYR_ArgPointer: ";
    case -3: return "RCKYR_DispatchArgPointer: ";
    case -4: return "RCKYR_ErrorIS:  ";
    case -5: return "RCKYR_ErrorKS: ";
    case -100: return "RCKYR_BufNotFound: ";
    case -101: return "RCKYR_SelectLookup: ";
    case -102: return "RCKYR_TableUndefined: ";
    case -103: return "RCKYR_NoBufferName: ";
    case -200: return "RCKYR_ErrorObjectPointer: ";
    case -201: return "RCKYR_BufferNotAssociated: ";
    case -202: return "RCKYR_ErrorOnBufferAccess: ";
    case -203: return "RCKYR_AccessInfo: ";
    case -204: return "RCKYR_RecordNotAccessable: ";
    case -205: return "RCKYR_RecordNotLocked: ";
    case -206: return "RCKYR_DD: ";
    case -207: return "RCKYR_ErrorFormatValue: ";
    case -208: return "RCKYR_DbsCallFailed: ";
    case -300: return "RCKYR_RTE_LongDivByZero: ";
    case -301: return "RCKYR_RTE_DoubleDivByZero: ";
    case -302: return "RCKYR_RTE_IfStatement: ";
    case -303: return "RCKYR_RTE_IfOperandTypes: ";
    case -304: return "RCKYR_RTE_InstanceObjectPointer: ";
    case -305: return "RCKYR_RTE_CurrentLine: ";
    case -306: return "RCKYR_RTE_InvalidIfStatementEntry: ";
    case -307: return "RCKYR_RTE_IsNotPrecompiled: ";
    case -400: return "RCKYR_VariableAlreadyExists: ";
    case -401: return "RCKYR_VariableInvalid: ";
    case -402: return "RCKYR_VariableAdm: ";
    case -403: return "RCKYR_StringVariableWithoutData: ";
    case -404: return "RCKYR_LabelNotFound: ";
    case -405: return "RCKYR_LabelAlreadyExists: ";
    case -406: return "RCKYR_FunctionSyntax: ";
    case -407: return "RCKYR_BadStringArgument: ";
    case -408: return "RCKYR_VariableNotFound: ";
    case -409: return "RCKYR_FunctionUnknown: ";
    case -410: return "RCKYR_ModuleNotLoaded: ";
    case -411: return "RCKYR_InterfaceNotFound: ";
    case -412: return "RCKYR_InterfaceNotLoadable: ";
    case -413: return "RCKYR_OpenScript: ";
    case -414: return "RCKYR_ReadScript: ";
    case -415: return "RCKYR_IfStatementSyntax: ";
    case -416: return "RCKYR_StringValueNotEnclosed: ";
    case -417: return "RCKYR_ErrorRunSubScript: ";
    case -500: return "RCKYR_FileNotOpened: ";
    case -501: return "RCKYR_BadFileHandle: ";
    case -502: return "RCKYR_FileHandleInvalid: ";
    case -503: return "RCKYR_WriteToFile: ";
    case -600: return "RCKYR_PrepareDBSClient: ";
    default: return nullptr;
  }
}

}  // namespace hookrt
