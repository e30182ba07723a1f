#include "xq/logic/XQLogicCore.h"

#include "xq/logic/XQAliasManager.h"
#include "xq/logic/XQEventGenerator.h"
#include "xq/logic/XQScriptVM.h"
#include "xq/logic/XQStateVariables.h"
#include "xq/util/XQFatalError.h"

XQLogic* XQLogicCore::ms_ptrLogicModule = nullptr;

XQLogicCore::XQLogicCore(XQLogic* ptrLogicModule) {
  XQ_ASSERT(!ms_ptrLogicModule);
  XQ_ASSERT(ptrLogicModule);
  ms_ptrLogicModule = ptrLogicModule;
  m_ptrScriptVM = std::make_unique<XQScriptVM>(ptrLogicModule, this);
  m_ptrStateVars = std::make_unique<XQStateVariables>(this);
  m_ptrAliasManager = std::make_unique<XQAliasManager>(this);
  m_ptrEventGenerator = std::make_unique<XQEventGenerator>(m_ptrScriptVM.get(), m_ptrStateVars.get());
}

XQLogicCore::~XQLogicCore() {
  m_ptrEventGenerator.reset();
  m_ptrAliasManager.reset();
  m_ptrStateVars.reset();
  m_ptrScriptVM.reset();
  ms_ptrLogicModule = nullptr;
}

XQLogic* XQLogicCore::GetLogicModule() {
  XQ_ASSERT(ms_ptrLogicModule);
  return ms_ptrLogicModule;
}

XQStateVariables* XQLogicCore::GetStateVariables() const {
  XQ_ASSERT(m_ptrStateVars);
  return m_ptrStateVars.get();
}

XQAliasManager* XQLogicCore::GetAliasManager() const {
  XQ_ASSERT(m_ptrAliasManager);
  return m_ptrAliasManager.get();
}

XQEventGenerator* XQLogicCore::GetEventGenerator() const {
  XQ_ASSERT(m_ptrEventGenerator);
  return m_ptrEventGenerator.get();
}

XQScriptVM* XQLogicCore::GetScriptVM() const {
  XQ_ASSERT(m_ptrScriptVM);
  return m_ptrScriptVM.get();
}

bool XQLogicCore::IsCodePointer(const void* bytes) const {
  const auto* p = static_cast<const unsigned char*>(bytes);
  return m_scriptArray && p >= m_scriptArray && p < m_scriptArray + m_scriptArraySize;
}

std::uint32_t XQLogicCore::CodePointerToToken(const void* bytes) const {
  const auto* p = static_cast<const unsigned char*>(bytes);
  if (m_readFrom && p >= m_readFrom && p < m_readFrom + m_readFromSize) return 0;
  XQ_ASSERT(bytes >= m_scriptArray && bytes < m_scriptArray + m_scriptArraySize);
  if (!IsCodePointer(bytes)) return 0;
  return static_cast<std::uint32_t>(p - m_scriptArray);
}

const char* XQLogicCore::TokenToCodePointer(std::uint32_t token) const {
  if (!m_scriptArray || token >= m_scriptArraySize) return nullptr;
  for (std::uint32_t i = token; i < m_scriptArraySize; ++i) {
    if (m_scriptArray[i] == 0) return reinterpret_cast<const char*>(m_scriptArray + token);
  }
  return nullptr;
}

const char* XQLogicCore::PoolString(const char* text) {
  if (!text) return nullptr;
  const std::string_view view(text);
  auto found = m_stringPool.find(view);
  if (found == m_stringPool.end()) found = m_stringPool.emplace(view).first;
  return found->c_str();
}
