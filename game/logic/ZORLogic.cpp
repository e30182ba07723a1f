#include "game/logic/ZORLogic.h"

#include "game/frontend/ZORCityMap.h"
#include "game/frontend/ZORHackingPuzzle.h"
#include "game/frontend/ZORManuscript.h"
#include "game/interface/ZORInventoryUI.h"
#include "game/interface/ZORPDA.h"
#include "game/interface/ZORPointInteractMap.h"
#include "game/interface/ZORSpeechLine.h"
#include "game/interface/ZORSpeechUI.h"
#include "game/logic/ZORLogicCore.h"
#include "xq/util/XQFatalError.h"

ZORLogic::ZORLogic(XQObjectManagerForSets* ptrObjectManager)
    : XQLogicForChaptersForSets(ptrObjectManager),
      m_pPDA(std::make_unique<ZORPDA>()),
      m_pHackingPuzzle(std::make_unique<ZORHackingPuzzle>()),
      m_ptrPointInteractMap(std::make_unique<ZORPointInteractMap>()),
      m_pCurrentInteractMap(m_ptrPointInteractMap.get()),
      m_ptrSpeechLine(std::make_unique<ZORSpeechLine>()),
      m_ptrInvUI(std::make_unique<ZORInventoryUI>()),
      m_ptrSpeechUI(std::make_unique<ZORSpeechUI>()),
      m_ptrManuscript(std::make_unique<ZORManuscript>()),
      m_ptrCityMap(std::make_unique<ZORCityMap>()) {}

ZORLogic::~ZORLogic() = default;

ZORPDA* ZORLogic::GetPDA() const {
  XQ_ASSERT(m_pPDA);
  return m_pPDA.get();
}

ZORHackingPuzzle* ZORLogic::GetHackingPuzzle() const {
  XQ_ASSERT(m_pHackingPuzzle);
  return m_pHackingPuzzle.get();
}

ZORInteractMapBase* ZORLogic::GetInteractMap() const {
  XQ_ASSERT(m_pCurrentInteractMap);
  return m_pCurrentInteractMap;
}

ZORPointInteractMap* ZORLogic::GetPointInteractMap() const {
  XQ_ASSERT(m_ptrPointInteractMap);
  return m_ptrPointInteractMap.get();
}

ZORSpeechLine* ZORLogic::GetSpeechLine() const {
  XQ_ASSERT(m_ptrSpeechLine);
  return m_ptrSpeechLine.get();
}

ZORInventoryUI* ZORLogic::GetInvUI() const {
  XQ_ASSERT(m_ptrInvUI);
  return m_ptrInvUI.get();
}

ZORSpeechUI* ZORLogic::GetSpeechUI() const {
  XQ_ASSERT(m_ptrSpeechUI);
  return m_ptrSpeechUI.get();
}

ZORManuscript* ZORLogic::GetManuscript() const {
  XQ_ASSERT(m_ptrManuscript);
  return m_ptrManuscript.get();
}

ZORCityMap* ZORLogic::GetCityMap() const {
  XQ_ASSERT(m_ptrCityMap);
  return m_ptrCityMap.get();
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
