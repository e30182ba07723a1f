/*
 * Runs a script process's pending native call, keeps the object's one-shot timer, resolves names
 * and packs the sync state into a fixed-size record. A call goes from the process's pending id
 * through a table index to RunScriptFunction, which passes a copy of the parameters and clears the
 * call only on completion. SetTimer and CheckTimer share channel 0: one raises its bits, the other
 * drops them. Times follow the logic clock in memory but are saved as distances from it, so a
 * record can be restored under a different clock.
 */
#include "xq/logic/XQLogicObject.h"

#include <algorithm>
#include <bit>
#include <cstdio>
#include <cstring>

#include "xq/logic/XQAliasManager.h"
#include "xq/logic/XQLogic.h"
#include "xq/logic/XQLogicClock.h"
#include "xq/logic/XQLogicCore.h"
#include "xq/logic/XQLogicForChaptersObjectSceneManager.h"
#include "xq/logic/XQLogicImageBytes.h"
#include "xq/logic/XQLogicObjectNoPosition.h"
#include "xq/logic/XQProcess.h"
#include "xq/util/XQFatalError.h"

XQLogic* XQLogicObject::ms_ptrLogic = nullptr;
XQLogicCore* XQLogicObject::ms_ptrLogicCore = nullptr;

namespace {

// The record's times are relative to the logic clock.
constexpr std::size_t kSyncOffset = 4;
constexpr std::size_t kSceneStartOffset = 76;
constexpr std::size_t kTimerEndOffset = 80;
// Twelve words of 4 bytes run from 84 to 132, so a longer block has to move kTypeOffset and the
// record size.
constexpr std::size_t kCallStateOffset = 84;
constexpr std::size_t kTypeOffset = 132;
static_assert(kSyncOffset + XQSyncChannels::kRecordSize == kSceneStartOffset);
static_assert(kTypeOffset + 4 == XQLogicObject::kRecordSize);

}  // namespace

XQLogicObject::XQLogicObject(XQProcess* ptrOwnerProcess, const char* name)
    : m_ptrOwnerProcess(ptrOwnerProcess), m_name(name) {
  XQ_ASSERT(ptrOwnerProcess);
  XQ_ASSERT(name);
  if (!name) return;
  // clang-format off
  XQ_ASSERT(strlen( name ) > 0);
  // The prefix takes 13 characters, so 13 + 242 + the closing zero fills the 256 bytes exactly.
  XQ_ASSERT(strlen( name ) <= MAX_LOGIC_OBJECT_NAME_LENGTH);
  // clang-format on
  // Bounded: a name that failed the check is cut rather than overrun the field.
  std::snprintf(m_entityUidName, sizeof m_entityUidName, "QyEntity_Uid_%s", name);
}

// Defaulted here because unique_ptr needs the complete XQLogicObjectBase to delete the typed part,
// and the header only declares that class.
XQLogicObject::~XQLogicObject() = default;

void XQLogicObject::SetTypedObject(XQLogicObjectBase* typed) {
  m_ptrTypedLogicObject.reset(typed);
}

void XQLogicObject::CreateTypedObject(std::int32_t type) {
  m_type = type;
  switch (type) {
    case 0:
    case 1:
      SetTypedObject(new XQLogicObjectNoPosition(this));
      break;
    default:
      XQFatalError(__FILE__, __LINE__, "Object type %d not handled in XQLogic", type);
      break;
  }
  XQ_ASSERT(m_ptrTypedLogicObject);
}

int XQLogicObject::CallScriptFunction() {
  const std::int32_t id = GetOwnerProcess()->GetPendingFunction();
  // 0x1022 gives 34, the last row; 0x1023 lies in the block but past the table and stops at the
  // range test below; 0x2000 gives -1 and is reported.
  const std::int32_t actualFunctionIndex = GetFunctionIndex(id, 0x1000, 0x1FFF);
  if (actualFunctionIndex == -1) return NotImplementedScriptFunction(this, nullptr);
  XQ_ASSERT(actualFunctionIndex < NUM_SCRIPT_FUNCTIONS);
  if (actualFunctionIndex >= NUM_SCRIPT_FUNCTIONS) return 0;
  return RunScriptFunction(ms_functionTableXQLogicObject[static_cast<std::size_t>(actualFunctionIndex)]);
}

bool XQLogicObject::HasScriptFunction(std::int32_t id) const {
  const std::int32_t index = GetFunctionIndex(id, 0x1000, 0x1FFF);
  return index >= 0 && index < NUM_SCRIPT_FUNCTIONS &&
         ms_functionTableXQLogicObject[static_cast<std::size_t>(index)] != &NotImplementedScriptFunction;
}

int XQLogicObject::RunScriptFunction(XQScriptFunction function) {
  XQProcess* process = GetOwnerProcess();
  if (!process) return 0;
  XQExprCell* ptrFnParams = process->GetFunctionParameters();
  XQ_ASSERT(ptrFnParams);
  if (!ptrFnParams) return 0;
  // The parameters are the top cells of the stack; a function may read more
  // of them than the script passed, so it reads a copy padded with empty cells.
  XQExprCell cells[EXPR_STACK_SIZE] = {};
  const auto count =
      std::min<std::uint32_t>(static_cast<std::uint32_t>(process->GetNumParams()), EXPR_STACK_SIZE);
  std::copy_n(ptrFnParams, count, cells);
  // Any other result keeps the parameters and the pending id, so the next turn repeats the call on
  // a fresh copy. Changes a function makes to its cells are lost by then; progress belongs in the
  // call-state words.
  if (function(this, cells) != 1) return 0;
  process->PopFunctionParameters();
  process->SetPendingFunction(-1, 0, false);
  return 1;
}

int XQLogicObject::ReportFunctionNotImplemented(XQLogicObject* caller) {
  XQFatalError(__FILE__, __LINE__, "Function %d not implemented by any class",
               caller->GetOwnerProcess()->GetPendingFunction());
  return 0;
}

void XQLogicObject::PerFrame() {
  CheckTimer();
  if (m_ptrTypedLogicObject) m_ptrTypedLogicObject->PerFrame();
}

void XQLogicObject::Park() {
  GetOwnerProcess()->SetStatus(RS_STOPPED);
}

XQProcess* XQLogicObject::GetOwnerProcess() const {
  XQ_ASSERT(m_ptrOwnerProcess);
  return m_ptrOwnerProcess;
}

std::int32_t XQLogicObject::GetFunctionIndex(std::int32_t id, std::int32_t first, std::int32_t last) {
  // As unsigned, -1 becomes 0xFFFFFFFF and falls above the block, so one range test also rejects
  // the cleared pending id.
  const auto uid = static_cast<std::uint32_t>(id);
  const auto ufirst = static_cast<std::uint32_t>(first);
  if (uid >= ufirst && uid <= static_cast<std::uint32_t>(last))
    return static_cast<std::int32_t>(uid - ufirst);
  return -1;
}

void XQLogicObject::ResolveObjectName(const char* name, const char*& outName) const {
  if (!name) {
    outName = m_name;
    return;
  }
  outName = name;
  GetLogicCore()->GetAliasManager()->ResolveObjectName(name, outName);
}

void XQLogicObject::ResolveName(const char* name, const char*& outName) const {
  if (!name) {
    outName = m_name;
    return;
  }
  // Starts as null so that a name the manager leaves unresolved can be told apart and falls back
  // to itself.
  const char* resolved = nullptr;
  GetLogicCore()->GetAliasManager()->ResolveName(name, resolved);
  outName = resolved ? resolved : name;
}

void XQLogicObject::SetTimer(float t, std::uint32_t bits) {
  m_timerEndTime = m_sceneStartTime + t;
  // With a scene start of 100 and t = 5 the end is 105: at clock 103 the bits are set, at 105 or
  // later they are not, and CheckTimer then has nothing to wait for.
  if (m_timerEndTime > XQCurrentLogicClock()) m_syncChannels.Set(1, bits);
}

void XQLogicObject::CheckTimer() {
  if (!(m_syncChannels.GetMainChannelMask() & 1u)) return;
  const float now = XQCurrentLogicClock();
  if (m_timerEndTime > now) return;
  // The lateness has to be taken before the end is zeroed: an end of 105 seen at clock 105.25
  // gives 0.25.
  m_syncChannels.Clear(1, 0xFFFFFFFFu, now - m_timerEndTime);
  m_timerEndTime = 0.0f;
}

void XQLogicObject::SaveSyncState(unsigned char* record) const {
  const float now = XQCurrentLogicClock();
  XQPutImageU32(record, static_cast<std::uint32_t>(kRecordVersion));
  m_syncChannels.SaveToRecord(record + kSyncOffset);
  XQPutImageU32(record + kSceneStartOffset, std::bit_cast<std::uint32_t>(m_sceneStartTime - now));
  XQPutImageU32(record + kTimerEndOffset, std::bit_cast<std::uint32_t>(m_timerEndTime - now));
  unsigned char* at = record + kCallStateOffset;
  for (const std::int32_t* block : {m_reentrantCallState, m_interruptibleCallState, m_persistentCallState}) {
    for (int i = 0; i < 4; ++i, at += 4) XQPutImageU32(at, static_cast<std::uint32_t>(block[i]));
  }
  XQPutImageU32(record + kTypeOffset, static_cast<std::uint32_t>(m_type));
}

bool XQLogicObject::RestoreSyncState(const unsigned char* record, std::size_t size) {
  if (!record || size != kRecordSize) return false;
  if (static_cast<std::int32_t>(XQGetImageU32(record)) != kRecordVersion) return false;
  if (static_cast<std::int32_t>(XQGetImageU32(record + kTypeOffset)) != m_type) return false;
  // The last check, because it already writes the channels when it succeeds; the size, version and
  // type tests must stay ahead of it. The type test also means that m_type has to be set before a
  // restore.
  if (!m_syncChannels.RestoreFromRecord(record + kSyncOffset)) return false;
  const float now = XQCurrentLogicClock();
  const float sceneStart = std::bit_cast<float>(XQGetImageU32(record + kSceneStartOffset));
  m_sceneStartTime = m_type == XQ_LFC_TYPE_SCENE_MANAGER ? now + sceneStart : 0.0f;
  // An end of 105 saved at clock 100 is stored as 5 and becomes 35 when restored at clock 30. An
  // idle timer's 0 comes back as -70, which CheckTimer ignores while channel 0 has no bits.
  m_timerEndTime = now + std::bit_cast<float>(XQGetImageU32(record + kTimerEndOffset));
  const unsigned char* at = record + kCallStateOffset;
  for (std::int32_t* block : {m_reentrantCallState, m_interruptibleCallState, m_persistentCallState}) {
    for (int i = 0; i < 4; ++i, at += 4) block[i] = static_cast<std::int32_t>(XQGetImageU32(at));
  }
  return true;
}

float XQLogicObject::GetSceneTime() const {
  if (m_type != XQ_LFC_TYPE_SCENE_MANAGER) return 0.0f;
  // A scene manager's typed part is made by the chapter level for type 3.
  const auto* scene = dynamic_cast<const XQLogicForChaptersObjectSceneManager*>(m_ptrTypedLogicObject.get());
  XQ_ASSERT(scene);
  if (!scene) return 0.0f;
  const XQLogic* logic = GetLogic();
  // With a step of 0.5, a clock of 10 and a target of 9.75 the result is 0.5 - 0.25 = 0.25. A
  // target still ahead of the clock gives more than the step's length.
  return logic->GetLastTimeStep() - (logic->GetLogicClock() - scene->m_sceneTimeToWaitUntil);
}

void XQLogicObject::SetLogic(XQLogic* ptrLogic) {
  ms_ptrLogic = ptrLogic;
}

void XQLogicObject::SetLogicCore(XQLogicCore* ptrLogicCore) {
  ms_ptrLogicCore = ptrLogicCore;
}

XQLogic* XQLogicObject::GetLogic() {
  XQ_ASSERT(ms_ptrLogic);
  return ms_ptrLogic;
}

XQLogicCore* XQLogicObject::GetLogicCore() {
  XQ_ASSERT(ms_ptrLogicCore);
  return ms_ptrLogicCore;
}

// Read through the core each time: a core reset replaces its machine and
// state variables.
XQScriptVM* XQLogicObject::GetScriptVM() {
  // Reads the pointer directly instead of through GetLogicCore, so a missing core is reported
  // once, as a missing script machine.
  XQScriptVM* vm = ms_ptrLogicCore ? ms_ptrLogicCore->GetScriptVM() : nullptr;
  if (!vm) XQFatalError(__FILE__, __LINE__, "Assert failure: (%s)", "ms_ptrScriptVM");
  return vm;
}

XQStateVariables* XQLogicObject::GetStateVars() {
  XQStateVariables* vars = ms_ptrLogicCore ? ms_ptrLogicCore->GetStateVariables() : nullptr;
  if (!vars) XQFatalError(__FILE__, __LINE__, "Assert failure: (%s)", "ms_ptrStateVars");
  return vars;
}
