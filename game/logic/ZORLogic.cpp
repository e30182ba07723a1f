#include "game/logic/ZORLogic.h"

#include "game/frontend/ZORHackingPuzzle.h"
#include "game/interface/ZORPDA.h"
#include "game/logic/ZORLogicCore.h"
#include "xq/util/XQFatalError.h"

ZORLogic::ZORLogic(XQObjectManagerForSets* ptrObjectManager)
    : XQLogicForChaptersForSets(ptrObjectManager),
      m_pPDA(std::make_unique<ZORPDA>()),
      m_pHackingPuzzle(std::make_unique<ZORHackingPuzzle>()) {}

ZORLogic::~ZORLogic() = default;

ZORPDA* ZORLogic::GetPDA() const {
  XQ_ASSERT(m_pPDA);
  return m_pPDA.get();
}

ZORHackingPuzzle* ZORLogic::GetHackingPuzzle() const {
  XQ_ASSERT(m_pHackingPuzzle);
  return m_pHackingPuzzle.get();
}

void ZORLogic::Init() {
  if (!m_ptrCore) m_ptrCore = CreateCore();
  XQLogicForChaptersForSets::Init();
}

bool ZORLogic::Run(float /*subStep*/, bool first) {
  m_bFirstSubStep = first;
  return true;
}

std::int32_t ZORLogic::GetErrorCode() const {
  if (!((m_errorCode >= ERROR_UNDEFINED) && (m_errorCode < NUM_ERROR_CODES))) {
    XQFatalError(__FILE__, __LINE__, "Assert failure: (%s)",
                 "( m_errorCode >= ERROR_UNDEFINED ) && ( m_errorCode < NUM_ERROR_CODES )");
  }
  return m_errorCode;
}

void ZORLogic::StartChapter(const char* section, const char* chapter, const char* set) {
  m_requestedSection = section ? section : "";
  m_requestedChapter = chapter ? chapter : "";
  m_requestedSet = set ? set : "";
}

void ZORLogic::BeginRequestedChapter() {}

ZORLogicCore* ZORLogic::GetZORCore() const {
  XQ_ASSERT(m_ptrCore);
  return static_cast<ZORLogicCore*>(m_ptrCore);
}
