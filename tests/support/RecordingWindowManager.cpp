#include "tests/support/RecordingWindowManager.h"

int RecordingWindowManager::Init() {
  m_pLog->push_back("Window.Init");
  return QyWindowManager::Init();
}

void RecordingWindowManager::Frame() {
  m_pLog->push_back("Window.Frame");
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
  m_pLog->push_back(active ? "Window.SetActive(1)" : "Window.SetActive(0)");
  QyWindowManager::SetActive(active);
}

void RecordingWindowManager::ToggleFullScreen() {
  m_pLog->push_back("Window.ToggleFullScreen");
  QyWindowManager::ToggleFullScreen();
}

std::uint32_t RecordingWindowManager::RequestFullScreenToggle() {
  m_pLog->push_back("Window.RequestFullScreenToggle");
  return QyWindowManager::RequestFullScreenToggle();
}

void RecordingWindowManager::Present() {
  m_pLog->push_back("Window.Present");
  QyWindowManager::Present();
}
