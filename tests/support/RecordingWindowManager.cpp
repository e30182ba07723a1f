/*
 * Overrides log their name first and then forward to the real window manager, so whatever the base
 * call logs in turn appears after its cause. Results come from the base unchanged.
 */
#include "tests/support/RecordingWindowManager.h"

int RecordingWindowManager::Init() {
  m_pLog->push_back("Window.Init");
  return QyWindowManager::Init();
}

void RecordingWindowManager::Frame() {
  m_pLog->push_back("Window.Frame");
  // Counted before the base runs, so code called during the frame already sees it included.
  ++m_iFrames;
  QyWindowManager::Frame();
}

void RecordingWindowManager::FlushRendering() {
  m_pLog->push_back("Window.FlushRendering");
  QyWindowManager::FlushRendering();
}

void RecordingWindowManager::OnResize() {
  m_pLog->push_back("Window.OnResize");
  QyWindowManager::OnResize();
}

void RecordingWindowManager::SetActive(std::uint32_t active) {
  // Any nonzero value is logged as 1, while the base receives the original number.
  m_pLog->push_back(active ? "Window.SetActive(1)" : "Window.SetActive(0)");
  QyWindowManager::SetActive(active);
}

std::uint32_t RecordingWindowManager::PrepareFullScreen() {
  m_pLog->push_back("Window.PrepareFullScreen");
  return QyWindowManager::PrepareFullScreen();
}

std::uint32_t RecordingWindowManager::RequestWindowed() {
  m_pLog->push_back("Window.RequestWindowed");
  return QyWindowManager::RequestWindowed();
}

void RecordingWindowManager::Present() {
  m_pLog->push_back("Window.Present");
  QyWindowManager::Present();
}
