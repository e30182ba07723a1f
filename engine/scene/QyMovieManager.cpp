/*
 * Keeps the first movie manager made as the one `Find` answers, creates movie definitions, and
 * fetches the audio manager's sound output in `Init`, so an output set later is not seen until
 * `Init` runs again.
 */
#include "engine/scene/QyMovieManager.h"

#include "engine/audio/QyAudioManager.h"
#include "engine/core/QyClassDesc.h"
#include "engine/scene/QyDefMovieNode.h"

QyMovieManager* QyMovieManager::ms_pInstance = nullptr;

QyMovieManager::QyMovieManager() {
  SetName("QyMovieManager");
  SetPriority(-974);
  if (!ms_pInstance) ms_pInstance = this;
}

QyMovieManager::~QyMovieManager() {
  if (ms_pInstance == this) ms_pInstance = nullptr;
}

QY_DEFINE_CLASS_BY_NAME(QyMovieManager, QyManagerBase, 160, nullptr)

bool QyMovieManager::IsEnabled() {
  return ms_pInstance && (ms_pInstance->GetBaseFlags() & QY_BASEFLAG_ENABLED) != 0;
}

QyNodePtr QyMovieManager::CreateMovieDef() {
  auto* definition = new QyDefMovieNode;
  // Takes a counted reference before the manager lists the definition.
  QyNodePtr held(definition);
  AddDefNode(definition);
  return held;
}

int QyMovieManager::Init() {
  QyAudioManager* audio = QyAudioManager::Find();
  m_pSoundOutput = audio ? audio->GetMovieSoundOutput() : nullptr;
  return 1;
}
