#include "xq/logic/XQProcess.h"

#include <cstring>
#include <utility>
#include <vector>

#include "engine/common/QyByteReader.h"
#include "xq/logic/XQLogicCore.h"
#include "xq/logic/XQLogicObject.h"
#include "xq/logic/XQScriptTranslation.h"
#include "xq/logic/XQScriptVM.h"
#include "xq/util/XQFatalError.h"
#include "xq/util/XQHashStr.h"
#include "xq/util/XQSaveGameChunkHeader.h"
#include "xq/util/XQSaveGameChunkWriter.h"
#include "xq/util/XQStringFunctions.h"

using XQuint32 = std::uint32_t;
constexpr std::nullptr_t XQNULL = nullptr;

namespace {

// "PROCESS_" record layout (little-endian 32-bit units).
constexpr std::uint32_t kOffProcessId = 0;
constexpr std::uint32_t kOffStatus = 4;
constexpr std::uint32_t kOffScriptLength = 8;
constexpr std::uint32_t kOffEntryPoint = 12;
constexpr std::uint32_t kOffEffectiveLength = 16;
constexpr std::uint32_t kOffPc = 20;
constexpr std::uint32_t kOffFunctionResult = 24;
constexpr std::uint32_t kOffNumParams = 28;
constexpr std::uint32_t kOffTypes = 32;
constexpr std::uint32_t kOffValues = 96;
constexpr std::uint32_t kOffTexts = 224;
constexpr std::uint32_t kOffTopExpr = 288;
constexpr std::uint32_t kOffCallStack = 292;
constexpr std::uint32_t kOffTopCall = 308;
constexpr std::uint32_t kOffEntryName = 312;
constexpr std::uint32_t kOffPending = 316;
constexpr std::uint32_t kOffLastReentrant = 320;
constexpr std::uint32_t kOffRunTime = 324;
// The token of a string saved by its text.
constexpr std::uint32_t kTextToken = 0xFFFFFFFF;

void PutU32At(unsigned char* data, std::uint32_t offset, std::uint32_t value) {
  data[offset] = static_cast<unsigned char>(value);
  data[offset + 1] = static_cast<unsigned char>(value >> 8);
  data[offset + 2] = static_cast<unsigned char>(value >> 16);
  data[offset + 3] = static_cast<unsigned char>(value >> 24);
}

bool IsStringType(std::int32_t type) {
  return type == TY_STRING || type == TY_HASH_STRING;
}

}  // namespace

XQProcess::XQProcess() {
  Init();
}

XQProcess::~XQProcess() {
  FreeEntryName();
}

void XQProcess::Init() {
  m_processID = -1;
  m_ptrLob.reset();
  ForgetPooledName();
  ClearCode();
  m_averageRunTime = 0.0f;
  m_status = RS_INITIAL;
  FreeEntryName();
}

void XQProcess::Assign(std::int32_t id) {
  m_processID = id;
  m_ptrLob.reset();
  ForgetPooledName();
  ClearCode();
  m_averageRunTime = 0.0f;
  m_status = RS_INITIAL;
}

void XQProcess::SetLob(XQLogicObject* ptrLob) {
  XQ_ASSERT(ptrLob);
  if (ptrLob == m_ptrLob.get()) return;
  m_ptrLob.reset(ptrLob);
  ForgetPooledName();
  // Each turn points the "my" alias at the object's name, which the alias
  // table keeps in the core's string pool: pooled now, the turns allocate nothing.
  std::uint32_t hash = 0;
  if (XQLogicCore* core = XQScriptVM::GetLogicCoreOrNull(); core && ptrLob) GetPooledName(*core, hash);
}

const char* XQProcess::GetPooledName(XQLogicCore& core, std::uint32_t& hash) {
  if (!m_ptrLob) {
    hash = 0;
    return nullptr;
  }
  if (m_pooledNameCore != core.GetPoolId() || !m_pooledName) {
    m_pooledName = core.PoolString(m_ptrLob->GetName());
    m_pooledNameHash = XQHashStr::Hash(m_pooledName);
    m_pooledNameCore = core.GetPoolId();
  }
  hash = m_pooledNameHash;
  return m_pooledName;
}

void XQProcess::ForgetPooledName() {
  m_pooledName = nullptr;
  m_pooledNameHash = 0;
  m_pooledNameCore = 0;
}

XQLogicObject* XQProcess::GetLob() const {
  XQ_ASSERT(m_ptrLob);
  return m_ptrLob.get();
}

void XQProcess::SetCode(const unsigned char* ptrCodeBase, std::int32_t scriptLength,
                        std::shared_ptr<XQScriptTranslation> translation) {
  // clang-format off
  XQ_ASSERT(((ptrCodeBase==XQNULL)&&(scriptLength==0)) || ((ptrCodeBase!=XQNULL)&&(scriptLength!=0)));
  // clang-format on
  m_ptrCodeBase = ptrCodeBase;
  m_translation = ptrCodeBase ? std::move(translation) : nullptr;
  m_scriptLength = scriptLength;
  m_effectiveScriptLength = scriptLength;
  m_entryPoint = 0;
  ResetExecution();
}

void XQProcess::FreeEntryName() {
  if (m_ownsEntryName) delete[] const_cast<char*>(m_entryName);
  m_entryName = nullptr;
  m_ownsEntryName = false;
}

void XQProcess::EmptyStacks() {
  m_topOfExprStack = 0;
  m_topOfCallStack = 0;
}

void XQProcess::ClearCode() {
  m_ptrCodeBase = nullptr;
  m_translation.reset();
  m_scriptLength = 0;
  m_effectiveScriptLength = 0;
  m_entryPoint = 0;
  m_pc = 0;
  m_functionResult = 0;
  m_numParams = 0;
  FreeEntryName();
  EmptyStacks();
  m_pendingFunction = -1;
  m_lastReentrantFunction = -1;
}

void XQProcess::ResetExecution() {
  m_pc = m_entryPoint;
  m_numParams = 0;
  FreeEntryName();
  EmptyStacks();
  m_pendingFunction = -1;
  m_lastReentrantFunction = -1;
}

void XQProcess::Restart() {
  m_effectiveScriptLength = m_scriptLength;
  m_entryPoint = 0;
  ResetExecution();
}

void XQProcess::ResetForRestart() {
  m_functionResult = 0;
  m_numParams = 0;
  FreeEntryName();
  m_pendingFunction = -1;
  m_lastReentrantFunction = -1;
}

void XQProcess::SetEntryPoint(std::int32_t position, std::int32_t offset) {
  m_entryPoint = position + offset;
  m_pc = m_entryPoint;
}

void XQProcess::SetProgramCounter(std::int32_t pc) {
  // The assertion keeps the condition's text as it reads in the messages;
  // the comparison of mixed signedness is part of that text.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wsign-compare"
  XQ_ASSERT(pc <= XQuint32(m_effectiveScriptLength));
#pragma GCC diagnostic pop
  if (static_cast<std::uint32_t>(pc) > static_cast<std::uint32_t>(m_effectiveScriptLength)) return;
  m_pc = pc;
}

void XQProcess::SetEntryName(const char* name) {
  FreeEntryName();
  m_entryName = name;
}

bool XQProcess::IsNewEntry(const char* name) const {
  return m_entryName == nullptr || !XQStringsEqualNoCase(m_entryName, name);
}

void XQProcess::PushValue(XQExprCell value, std::int32_t type) {
  XQ_ASSERT(m_topOfExprStack < EXPR_STACK_SIZE);
  if (m_topOfExprStack >= EXPR_STACK_SIZE) return;
  m_exprTypes[m_topOfExprStack] = type;
  m_exprValues[m_topOfExprStack] = value;
  ++m_topOfExprStack;
}

XQExprCell XQProcess::PopValue() {
  XQ_ASSERT(m_topOfExprStack > 0);
  if (m_topOfExprStack == 0) return XQExprCell{};
  --m_topOfExprStack;
  return m_exprValues[m_topOfExprStack];
}

void XQProcess::PushFunctionResult() {
  PushValue(XQExprCell::Int(m_functionResult), TY_RETURN_VALUE);
}

void XQProcess::PushReturnAddress() {
  XQ_ASSERT(m_topOfCallStack < CALL_STACK_SIZE);
  if (m_topOfCallStack >= CALL_STACK_SIZE) return;
  m_callStack[m_topOfCallStack++] = m_pc;
}

void XQProcess::PopReturnAddress() {
  XQ_ASSERT(m_topOfCallStack > 0);
  if (m_topOfCallStack == 0) return;
  m_pc = m_callStack[--m_topOfCallStack];
}

bool XQProcess::SetPendingFunction(std::int32_t id, std::int32_t count, bool reentrant) {
  if (!reentrant) {
    m_pendingFunction = id;
    m_lastReentrantFunction = -1;
    m_numParams = count;
    return false;
  }
  const bool result = id != m_lastReentrantFunction;
  m_lastReentrantFunction = id;
  m_pendingFunction = id;
  m_numParams = count;
  return result;
}

bool XQProcess::ClearYieldRequest() {
  if (m_pendingFunction != -2) return false;
  m_pendingFunction = -1;
  return true;
}

XQExprCell* XQProcess::GetFunctionParameters() {
  // The assertion keeps the condition's text as it reads in the messages;
  // the comparison of mixed signedness is part of that text.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wsign-compare"
  XQ_ASSERT(m_topOfExprStack >= m_numParams);
#pragma GCC diagnostic pop
  if (m_numParams < 0 || m_topOfExprStack < static_cast<std::uint32_t>(m_numParams)) return nullptr;
  return &m_exprValues[m_topOfExprStack - static_cast<std::uint32_t>(m_numParams)];
}

void XQProcess::PopFunctionParameters() {
  // The assertion keeps the condition's text as it reads in the messages;
  // the comparison of mixed signedness is part of that text.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wsign-compare"
  XQ_ASSERT(m_topOfExprStack >= m_numParams);
#pragma GCC diagnostic pop
  if (m_numParams < 0 || m_topOfExprStack < static_cast<std::uint32_t>(m_numParams)) return;
  m_topOfExprStack -= static_cast<std::uint32_t>(m_numParams);
  for (std::uint32_t i = m_topOfExprStack; i < EXPR_STACK_SIZE; ++i) {
    m_exprValues[i] = XQExprCell{};
    m_exprTypes[i] = TY_NONE;
  }
}

// Saved record, 328 bytes, little-endian:
//   0 id, 4 status, 8 script length, 12 entry point, 16 effective length,
//   20 pc, 24 function result, 28 parameter count, 32 16 entry types,
//   96 16 cells of 8 bytes (a string's code token, or the 32-bit value),
//   224 16 string-table offsets of the entry strings' texts, 288 top of the
//   expression stack, 292 4 return offsets, 308 top of the call stack,
//   312 entry name's string-table offset (-1: none), 316 pending function,
//   320 last re-entrant function, 324 average run time (f32).
// Only entries below the tops are meaningful; the rest is written as zero.
void XQProcess::Save(XQSaveGameChunkWriter& chunk) const {
  chunk.SetVersion(1);
  unsigned char data[kSavedSize] = {};
  PutU32At(data, kOffProcessId, static_cast<std::uint32_t>(m_processID));
  PutU32At(data, kOffStatus, static_cast<std::uint32_t>(m_status));
  PutU32At(data, kOffScriptLength, static_cast<std::uint32_t>(m_scriptLength));
  PutU32At(data, kOffEntryPoint, static_cast<std::uint32_t>(m_entryPoint));
  PutU32At(data, kOffEffectiveLength, static_cast<std::uint32_t>(m_effectiveScriptLength));
  PutU32At(data, kOffPc, static_cast<std::uint32_t>(m_pc));
  PutU32At(data, kOffFunctionResult, static_cast<std::uint32_t>(m_functionResult));
  PutU32At(data, kOffNumParams, static_cast<std::uint32_t>(m_numParams));
  for (std::uint32_t i = 0; i < m_topOfExprStack && i < EXPR_STACK_SIZE; ++i) {
    PutU32At(data, kOffTypes + 4 * i, static_cast<std::uint32_t>(m_exprTypes[i]));
    if (IsStringType(m_exprTypes[i])) {
      const char* text = m_exprValues[i].str;
      XQLogicCore* core = XQScriptVM::GetLogicCore();
      const std::uint32_t token =
          text && core->IsCodePointer(text) ? core->CodePointerToToken(text) : kTextToken;
      PutU32At(data, kOffValues + 8 * i, token);
      PutU32At(data, kOffTexts + 4 * i, chunk.AddString(text));
    } else {
      PutU32At(data, kOffValues + 8 * i, m_exprValues[i].u);
    }
  }
  PutU32At(data, kOffTopExpr, m_topOfExprStack);
  for (std::uint32_t i = 0; i < m_topOfCallStack && i < CALL_STACK_SIZE; ++i) {
    PutU32At(data, kOffCallStack + 4 * i, static_cast<std::uint32_t>(m_callStack[i]));
  }
  PutU32At(data, kOffTopCall, m_topOfCallStack);
  PutU32At(data, kOffEntryName, chunk.AddString(m_entryName));
  PutU32At(data, kOffPending, static_cast<std::uint32_t>(m_pendingFunction));
  PutU32At(data, kOffLastReentrant, static_cast<std::uint32_t>(m_lastReentrantFunction));
  std::uint32_t runTime;
  std::memcpy(&runTime, &m_averageRunTime, 4);
  PutU32At(data, kOffRunTime, runTime);
  chunk.GetDataBuffer().Assign(data, kSavedSize);
}

std::int32_t XQProcess::Restore(const XQSaveGameChunkHeader& chunk) {
  if (chunk.GetVersion() != 1) return 3;
  if (chunk.GetDataSize() != kSavedSize) return 2;
  const QyByteReader reader = chunk.GetDataReader();
  auto u32 = [&reader](std::uint32_t offset) { return reader.ReadU32LE(offset).value_or(0); };
  auto i32 = [&u32](std::uint32_t offset) { return static_cast<std::int32_t>(u32(offset)); };
  if (reader.Size() < kSavedSize) return 2;

  struct {
    std::int32_t processID;
  } sdStorage{i32(kOffProcessId)};
  auto* sd = &sdStorage;
  // A record of another process is a damaged save, refused like any other.
  if (m_processID != sd->processID) return 2;

  // Everything is checked before anything changes.
  const std::int32_t status = i32(kOffStatus);
  const std::int32_t scriptLength = i32(kOffScriptLength);
  const std::int32_t entryPoint = i32(kOffEntryPoint);
  const std::int32_t effectiveLength = i32(kOffEffectiveLength);
  const std::int32_t pc = i32(kOffPc);
  const std::int32_t numParams = i32(kOffNumParams);
  const std::uint32_t topExpr = u32(kOffTopExpr);
  const std::uint32_t topCall = u32(kOffTopCall);
  if (topExpr > EXPR_STACK_SIZE || topCall > CALL_STACK_SIZE) return 2;
  if (status < RS_INITIAL || status > RS_STOPPED) return 2;
  if (numParams < 0 || static_cast<std::uint32_t>(numParams) > topExpr) return 2;
  // The code is the logic's own, given before the restore: a record says
  // that the process's script ended (no code) or names the code's whole
  // length. Only SetCode and Restart set the effective length, both to the
  // script length; a record where the two differ would have the machine read
  // the code cut short.
  if (scriptLength != 0 && scriptLength != m_scriptLength) return 2;
  if (effectiveLength != scriptLength) return 2;
  if (entryPoint < 0 || entryPoint > effectiveLength || pc < 0 || pc > effectiveLength) return 2;
  std::int32_t callStack[CALL_STACK_SIZE] = {};
  for (std::uint32_t i = 0; i < topCall; ++i) {
    callStack[i] = i32(kOffCallStack + 4 * i);
    if (callStack[i] < 0 || callStack[i] > effectiveLength) return 2;
  }
  // Every offset the machine goes on from lies where an instruction begins:
  // one inside an operand would be read as an instruction of its own.
  if (effectiveLength > 0 && m_ptrCodeBase) {
    std::vector<bool> starts;
    XQScriptVM::MarkInstructionStarts(m_ptrCodeBase, effectiveLength, starts);
    auto isStart = [&starts](std::int32_t offset) { return starts[static_cast<std::size_t>(offset)]; };
    if (!isStart(pc) || !isStart(entryPoint)) return 2;
    for (std::uint32_t i = 0; i < topCall; ++i)
      if (!isStart(callStack[i])) return 2;
  }
  std::int32_t types[EXPR_STACK_SIZE] = {};
  XQExprCell values[EXPR_STACK_SIZE] = {};
  for (std::uint32_t i = 0; i < topExpr; ++i) {
    types[i] = i32(kOffTypes + 4 * i);
    if (types[i] < TY_NONE || types[i] > TY_HASH_STRING) return 2;
    if (IsStringType(types[i])) {
      const std::uint32_t token = u32(kOffValues + 8 * i);
      if (token == kTextToken) {
        // Saved by its text: kept in the core's string pool.
        const std::uint32_t textOffset = u32(kOffTexts + 4 * i);
        if (!chunk.IsStringIdValid(textOffset)) return 2;
        const char* text = chunk.GetString(textOffset);
        values[i].str = text ? XQScriptVM::GetLogicCore()->PoolString(text) : nullptr;
      } else {
        const char* text = XQScriptVM::GetLogicCore()->TokenToCodePointer(token);
        if (!text) return 2;
        values[i].str = text;
      }
    } else {
      values[i].raw = reader.ReadU64LE(kOffValues + 8 * i).value_or(0);
    }
  }
  const std::uint32_t entryNameId = u32(kOffEntryName);
  if (!chunk.IsStringIdValid(entryNameId)) return 2;
  // The call the process waits on runs at its next step: none (-1), a
  // yield (-2), or a function its object has (a process without an object
  // calls nothing).
  const std::int32_t pending = i32(kOffPending);
  if (pending != -1 && pending != -2 && m_ptrLob && !m_ptrLob->HasScriptFunction(pending)) return 2;

  m_processID = sd->processID;
  m_status = status;
  m_scriptLength = scriptLength;
  m_entryPoint = entryPoint;
  m_effectiveScriptLength = effectiveLength;
  m_pc = pc;
  m_functionResult = i32(kOffFunctionResult);
  m_numParams = numParams;
  for (std::uint32_t i = 0; i < topExpr; ++i) {
    m_exprTypes[i] = types[i];
    m_exprValues[i] = values[i];
  }
  m_topOfExprStack = topExpr;
  for (std::uint32_t i = 0; i < topCall; ++i) m_callStack[i] = callStack[i];
  m_topOfCallStack = topCall;
  FreeEntryName();
  if (const char* name = chunk.GetString(entryNameId)) {
    const std::size_t length = std::strlen(name);
    char* copy = new char[length + 1];
    std::memcpy(copy, name, length + 1);
    m_entryName = copy;
  }
  m_ownsEntryName = true;
  m_pendingFunction = pending;
  m_lastReentrantFunction = i32(kOffLastReentrant);
  const std::uint32_t runTime = u32(kOffRunTime);
  std::memcpy(&m_averageRunTime, &runTime, 4);
  return 0;
}
