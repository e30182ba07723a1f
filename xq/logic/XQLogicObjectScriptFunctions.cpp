// The native script functions of id block 0x1000, which every logic object
// offers: aliases, timers, variable-change events, state-variable assignment,
// random numbers, string comparison, the global time scale and control.

#include <cstring>

#include "engine/common/QyFloatToInt.h"
#include "engine/core/QyClockManager.h"
#include "xq/logic/XQAliasManager.h"
#include "xq/logic/XQEventGenerator.h"
#include "xq/logic/XQLogic.h"
#include "xq/logic/XQLogicClock.h"
#include "xq/logic/XQLogicCore.h"
#include "xq/logic/XQLogicObject.h"
#include "xq/logic/XQProcess.h"
#include "xq/logic/XQScriptFunctionParams.h"
#include "xq/logic/XQStateVariables.h"
#include "xq/util/XQFatalError.h"
#include "xq/util/XQNamedDataValue.h"

namespace {
namespace XQLogicObjectScripts {

// Logic-clock times closer than this count as reached.
constexpr float kTimerEpsilon = 1e-6f;

// Timer bits on channel 0: an absolute end time, a delay.
constexpr std::uint32_t kTimerBitAt = 2;
constexpr std::uint32_t kTimerBitAfter = 1;

// The name the object-name check reports under.
bool IsTextParam(XQLogicObject* caller, std::int32_t n) {
  return XQIsTextParam(caller, n);
}

int Fatal(const char* message) {
  XQFatalError(__FILE__, __LINE__, "%s", message);
  return 1;
}

// The text checks read a parameter again after checking it; the analyzer
// cannot see that the parameter's type stays the same between the readings
// and reports a null text that cannot occur.
// NOLINTBEGIN(clang-analyzer-core.NonNullParamChecker, clang-analyzer-core.NullDereference)
int IgnoredStringFunction(XQLogicObject* caller, XQExprCell* params) {
  CHECK_PARAM_STR(0);
  return 1;
}

int EmptyFunction(XQLogicObject*, XQExprCell*) {
  return 1;
}

// The receiver's process id and the variable P1.P2, after the aliases; false
// when a check failed. A null receiver or object name is the caller's.
bool VariableEventArguments(XQLogicObject* caller, XQExprCell* params, std::uint32_t& processId,
                            const char*& object, const char*& variable) {
  XQ_ASSERT(PARAM_STR(2));
  if (!PARAM_STR(2)) return false;
  const char* receiver = nullptr;
  if (XQIsTextParam(caller, 0)) caller->ResolveObjectName(params[0].str, receiver);
  const std::int32_t receiverID =
      receiver ? XQLogicObject::GetLogicCore()->FindLogicObjectIdByName(receiver) : -1;
  XQ_ASSERT(receiverID >= 0);
  if (receiverID < 0) return false;
  XQ_ASSERT(IsTextParam(caller, 1));
  if (!IsTextParam(caller, 1)) return false;
  caller->ResolveObjectName(params[1].str, object);
  caller->ResolveName(PARAM_STR(2), variable);
  processId = static_cast<std::uint32_t>(receiverID);
  return true;
}

int RegisterVariableEvent(XQLogicObject* caller, XQExprCell* params) {
  std::uint32_t id = 0;
  const char* object = nullptr;
  const char* variable = nullptr;
  if (VariableEventArguments(caller, params, id, object, variable)) {
    XQLogicObject::GetLogicCore()->GetEventGenerator()->RegisterVariableEvent(id, object, variable);
  }
  return 1;
}

int UnregisterVariableEvent(XQLogicObject* caller, XQExprCell* params) {
  std::uint32_t id = 0;
  const char* object = nullptr;
  const char* variable = nullptr;
  if (VariableEventArguments(caller, params, id, object, variable)) {
    XQLogicObject::GetLogicCore()->GetEventGenerator()->UnregisterVariableEvent(id, object, variable);
  }
  return 1;
}

// Never completes: a variable event sends the script back to its entry point.
int WaitForEvent(XQLogicObject*, XQExprCell*) {
  return 2;
}

int RegularTimer(XQLogicObject*, XQExprCell*) {
  return Fatal("a_regular_timer: no longer available.");
}
int CountdownTimer(XQLogicObject*, XQExprCell*) {
  return Fatal("a_countdown_timer: no longer available.");
}
int UnpauseTimer(XQLogicObject*, XQExprCell*) {
  return Fatal("a_unpause_timer: no longer available.");
}
int PauseTimer(XQLogicObject*, XQExprCell*) {
  return Fatal("a_pause_timer: no longer available.");
}
int DeleteTimer(XQLogicObject*, XQExprCell*) {
  return Fatal("a_delete_timer: no longer available.");
}

int SetTimerAt(XQLogicObject* caller, XQExprCell* params) {
  XQLogicObject* object = XQFindParamObject(caller, params, 0);
  if (!object) return 1;
  const float end = PARAM_FLOAT(1);
  if (end - XQCurrentLogicClock() > kTimerEpsilon) object->SetTimer(end, kTimerBitAt);
  return 1;
}

int SetAlias(XQLogicObject* caller, XQExprCell* params) {
  CHECK_PARAM_STR(0);
  CHECK_PARAM_STR(1);
  XQLogicObject::GetLogicCore()->GetAliasManager()->SetAlias(PARAM_STR(0), PARAM_STR(1));
  return 1;
}

int RemoveAlias(XQLogicObject* caller, XQExprCell* params) {
  CHECK_PARAM_STR(0);
  XQLogicObject::GetLogicCore()->GetAliasManager()->RemoveAlias(PARAM_STR(0));
  return 1;
}

int RandomInteger(XQLogicObject* caller, XQExprCell* params) {
  XQSetFunctionResult(caller, XQLogicObject::GetLogic()->GetRandomInteger(1, PARAM_INT(0)));
  return 1;
}

int SetTimerAfter(XQLogicObject* caller, XQExprCell* params) {
  XQLogicObject* object = XQFindParamObject(caller, params, 0);
  if (!object) return 1;
  const float delay = PARAM_FLOAT(1);
  if (delay > kTimerEpsilon) object->SetTimer(XQCurrentLogicClock() + delay, kTimerBitAfter);
  return 1;
}

// The script carries on from its entry point in the same turn.
int RestartScript(XQLogicObject* caller, XQExprCell*) {
  caller->GetOwnerProcess()->ResetExecution();
  return 1;
}

int ParkObject(XQLogicObject* caller, XQExprCell* params) {
  XQLogicObject* object = XQFindParamObject(caller, params, 0);
  if (object) object->Park();
  return 1;
}

int StringsEqual(XQLogicObject* caller, XQExprCell* params) {
  CHECK_PARAM_STR(0);
  CHECK_PARAM_STR(1);
  XQSetFunctionResult(caller, std::strcmp(PARAM_STR(0), PARAM_STR(1)) == 0 ? 1 : 0);
  return 1;
}

// The factor by which the platform's frame step scales every frame time.
int SetGlobalTimeScale(XQLogicObject*, XQExprCell* params) {
  if (QyClockManager* clock = QyClockManager::Find()) clock->SetTimeScale(PARAM_FLOAT(0));
  return 1;
}

int IsTimerEvent(XQLogicObject*, XQExprCell*) {
  return Fatal("a_is_timer_event: no longer available.");
}

int SetFloatVariable(XQLogicObject* caller, XQExprCell* params) {
  CHECK_PARAM_STR(0);
  CHECK_PARAM_STR(1);
  const float value = PARAM_FLOAT(2);
  XQLogicObject::GetStateVars()->SetValue(PARAM_STR(0), PARAM_STR(1), XQ_NDT_FLOAT, &value, -1, nullptr,
                                          true);
  return 1;
}

// The float parameter is truncated towards zero.
int SetIntegerVariable(XQLogicObject* caller, XQExprCell* params) {
  CHECK_PARAM_STR(0);
  CHECK_PARAM_STR(1);
  const std::int32_t value = QyFloatToInt(PARAM_FLOAT(2));
  XQLogicObject::GetStateVars()->SetValue(PARAM_STR(0), PARAM_STR(1), XQ_NDT_INTEGER, &value, -1, nullptr,
                                          true);
  return 1;
}
// NOLINTEND(clang-analyzer-core.NonNullParamChecker, clang-analyzer-core.NullDereference)

int MissingFunction1(XQLogicObject*, XQExprCell*) {
  return Fatal("a_missing_xqlogic_function1() called - scripts out-of-sync with engine?");
}
int MissingFunction2(XQLogicObject*, XQExprCell*) {
  return Fatal("a_missing_xqlogic_function2() called - scripts out-of-sync with engine?");
}
int MissingFunction3(XQLogicObject*, XQExprCell*) {
  return Fatal("a_missing_xqlogic_function3() called - scripts out-of-sync with engine?");
}

// Ids without a function report like an id that no level owns.
constexpr auto& kNone = XQLogicObject::NotImplementedScriptFunction;

constexpr auto kFunctions = XQMakeScriptTable<XQLogicObject::NUM_SCRIPT_FUNCTIONS>(
    IgnoredStringFunction,    // 0x1000 a_ignored_string_function1
    EmptyFunction,            // 0x1001 a_empty_xqlogic_function1
    RegisterVariableEvent,    // 0x1002 a_register_variable_event
    UnregisterVariableEvent,  // 0x1003 a_unregister_variable_event
    WaitForEvent,             // 0x1004 a_wait_for_event
    RegularTimer,             // 0x1005 a_regular_timer
    CountdownTimer,           // 0x1006 a_countdown_timer
    UnpauseTimer,             // 0x1007 a_unpause_timer
    PauseTimer,               // 0x1008 a_pause_timer
    DeleteTimer,              // 0x1009 a_delete_timer
    EmptyFunction,            // 0x100A a_empty_xqlogic_function2
    SetTimerAt,               // 0x100B a_set_timer_at
    SetAlias,                 // 0x100C a_set_alias
    RemoveAlias,              // 0x100D a_remove_alias
    RandomInteger,            // 0x100E a_random_integer
    kNone,                    // 0x100F
    IgnoredStringFunction,    // 0x1010 a_ignored_string_function2
    IgnoredStringFunction,    // 0x1011 a_ignored_string_function3
    SetTimerAfter,            // 0x1012 a_set_timer_after
    RestartScript,            // 0x1013 a_restart_script
    kNone,                    // 0x1014
    kNone,                    // 0x1015
    ParkObject,               // 0x1016 a_park_object
    StringsEqual,             // 0x1017 a_strings_equal
    SetGlobalTimeScale,       // 0x1018 a_set_global_time_scale
    IsTimerEvent,             // 0x1019 a_is_timer_event
    SetFloatVariable,         // 0x101A a_set_float_variable
    SetIntegerVariable,       // 0x101B a_set_integer_variable
    EmptyFunction,            // 0x101C a_empty_xqlogic_function3
    EmptyFunction,            // 0x101D a_empty_xqlogic_function4
    EmptyFunction,            // 0x101E a_empty_xqlogic_function5
    EmptyFunction,            // 0x101F a_empty_xqlogic_function6
    MissingFunction1,         // 0x1020 a_missing_xqlogic_function1
    MissingFunction2,         // 0x1021 a_missing_xqlogic_function2
    MissingFunction3          // 0x1022 a_missing_xqlogic_function3
);

}  // namespace XQLogicObjectScripts
}  // namespace

const std::array<XQScriptFunction, XQLogicObject::NUM_SCRIPT_FUNCTIONS>
    XQLogicObject::ms_functionTableXQLogicObject = XQLogicObjectScripts::kFunctions;
