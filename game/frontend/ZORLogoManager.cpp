#include "game/frontend/ZORLogoManager.h"

void ZORLogoManager::ClearVideos() {
  m_queue.clear();
  m_current = 0;
  m_elapsed = 0.0f;
  m_bStarted = false;
}

void ZORLogoManager::AddVideo(const char* name, float duration, std::int32_t flag) {
  m_queue.push_back(Entry{name ? name : "", duration, flag});
}

void ZORLogoManager::Start() {
  m_bStarted = true;
  m_bStopped = false;
  m_current = 0;
  m_elapsed = 0.0f;
}

void ZORLogoManager::Update(float seconds) {
  if (!m_bStarted || m_current >= m_queue.size()) return;
  // Without a movie player a movie of its own length is over at once.
  m_elapsed += seconds;
  if (m_elapsed >= m_queue[m_current].duration) {
    ++m_current;
    m_elapsed = 0.0f;
  }
}

void ZORLogoManager::StopVideo(float /*fadeSeconds*/) {
  m_queue.clear();
  m_current = 0;
  m_elapsed = 0.0f;
  m_bStopped = true;
}

void ZORLogoManager::GetVideoProgress(std::int32_t* frame, std::int32_t* frameCount) const {
  // No movie control answers the query yet.
  if (frame) *frame = -1;
  if (frameCount) *frameCount = -1;
}
