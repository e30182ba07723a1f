#pragma once
// Reading the parameters of a native script function: the cells on the
// caller's expression stack, checked against the types the script pushed.

#include <cstdint>
#include <cstring>

#include "xq/logic/XQLogicCore.h"
#include "xq/logic/XQLogicObject.h"
#include "xq/logic/XQProcess.h"
#include "xq/util/XQFatalError.h"

/// Whether the script passed a text (or a name) as parameter n of the call:
/// the entry's type on the caller's expression stack says so. A number, a
/// vector or a parameter the script did not pass is no text.
inline bool XQIsTextParam(XQLogicObject* caller, std::int32_t n) {
  const XQProcess* process = caller->GetOwnerProcess();
  const std::int32_t count = process->GetNumParams();
  if (n < 0 || n >= count || process->GetTopOfExprStack() < static_cast<std::uint32_t>(count)) return false;
  const std::int32_t type = process->GetExprType(
      process->GetTopOfExprStack() - static_cast<std::uint32_t>(count) + static_cast<std::uint32_t>(n));
  return type == TY_STRING || type == TY_HASH_STRING;
}

/// The logic object that parameter n names: a null text is the caller; any
/// other name goes through the aliases. Asserts "ptrLOB" when there is none,
/// or when the parameter is not a text.
inline XQLogicObject* XQFindParamObject(XQLogicObject* caller, XQExprCell* params, std::int32_t n) {
  if (!XQIsTextParam(caller, n)) {
    XQLogicObject* ptrLOB = nullptr;
    XQ_ASSERT(ptrLOB);
    return nullptr;
  }
  const char* name = params[n].str;
  const char* resolved = nullptr;
  caller->ResolveObjectName(name, resolved);
  XQLogicCore* core = XQLogicObject::GetLogicCore();
  const std::int32_t id = core->FindLogicObjectIdByName(resolved);
  XQLogicObject* ptrLOB = id >= 0 ? core->GetLogicObjectById(static_cast<std::uint32_t>(id)) : nullptr;
  XQ_ASSERT(ptrLOB);
  return ptrLOB;
}

/// The value the script reads as the call's result.
inline void XQSetFunctionResult(XQLogicObject* caller, std::int32_t value) {
  caller->GetOwnerProcess()->SetFunctionResult(value);
}

// Parameter n of the call (a cell of the process's expression stack). A text
// parameter that is not a text reads as none.
#define PARAM_STR(n) (XQIsTextParam(caller, n) ? params[n].str : nullptr)
#define PARAM_INT(n) (params[n].i)
#define PARAM_FLOAT(n) (params[n].f)

// A text parameter that must be given and not empty: read once, then the
// framework's assertions "PARAM_STR(n)" and "strlen( PARAM_STR(n) ) > 0",
// reported from the calling function's line. A failed check skips the
// function's work when the reporter returns.
#define CHECK_PARAM_STR(n)                                                                         \
  do {                                                                                             \
    const char* const checkedParamStr_ = PARAM_STR(n);                                             \
    if (!checkedParamStr_) {                                                                       \
      XQFatalError(__FILE__, __LINE__, "Assert failure: (%s)", "PARAM_STR(" #n ")");               \
      return 1;                                                                                    \
    }                                                                                              \
    if (checkedParamStr_[0] == '\0') {                                                             \
      XQFatalError(__FILE__, __LINE__, "Assert failure: (%s)", "strlen( PARAM_STR(" #n ") ) > 0"); \
      return 1;                                                                                    \
    }                                                                                              \
  } while (0)
