#include "game/logic/ZORLogic.h"

#include "game/frontend/ZORCityMap.h"
#include "game/frontend/ZORHackingPuzzle.h"
#include "game/frontend/ZORManuscript.h"
#include "game/interface/ZORInventoryManager.h"
#include "game/interface/ZORInventoryUI.h"
#include "game/interface/ZORNotepadManager.h"
#include "game/interface/ZORPDA.h"
#include "game/interface/ZORPointInteractMap.h"
#include "game/interface/ZORSpeechLine.h"
#include "game/interface/ZORSpeechUI.h"
#include "game/logic/ZORLogicCore.h"
#include "game/saves/ZORSaveGame.h"
#include "xq/util/XQFatalError.h"
#include "xq/util/XQSaveGameImage.h"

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
      m_ptrCityMap(std::make_unique<ZORCityMap>()),
      m_ptrInventoryManager(std::make_unique<ZORInventoryManager>()),
      m_ptrNotepadManager(std::make_unique<ZORNotepadManager>()) {}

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

ZORInventoryManager* ZORLogic::GetInventoryManager() const {
  XQ_ASSERT(m_ptrInventoryManager);
  return m_ptrInventoryManager.get();
}

ZORNotepadManager* ZORLogic::GetNotepadManager() const {
  XQ_ASSERT(m_ptrNotepadManager);
  return m_ptrNotepadManager.get();
}

void ZORLogic::SetMemorySave(std::unique_ptr<XQSaveGameImage> memorySave) {
  m_ptrMemorySave = std::move(memorySave);
}

void ZORLogic::WriteMemorySave() {
  // A memory save written while one is held would carry the held one as its
  // "MEMSAVE_" chunk, nesting deeper with every write.
  m_ptrMemorySave.reset();
  m_ptrMemorySave = ZORWriteSaveGame(*this);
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
