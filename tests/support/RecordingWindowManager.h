#pragma once
// The window manager with its calls logged and its device state set by the
// test, for tests of the shell.

#include <cstdint>
#include <string>
#include <vector>

#include "engine/render/QyWindowManager.h"

/// Logs "Window.<call>" for Init, Frame, FlushRendering, OnResize,
/// SetActive(<0|1>), PrepareFullScreen, RequestWindowed and Present,
/// then does what the window manager does.
class RecordingWindowManager : public QyWindowManager {
 public:
  explicit RecordingWindowManager(std::vector<std::string>* log) : m_pLog(log) {}

  /// Device state as the renderer would leave it.
  void SetDeviceState(std::uint32_t usable, std::uint32_t resetPending, bool ready) {
    SetDeviceUsable(usable);
    SetResetPending(resetPending);
    m_bReady = ready;
  }
  void SetWindowedFlag(std::uint32_t windowed) { SetWindowed(windowed); }
  int Frames() const { return m_iFrames; }

  int Init() override;
  void Frame() override;
  void FlushRendering() override;
  void OnResize() override;
  void SetActive(std::uint32_t active) override;
  std::uint32_t PrepareFullScreen() override;
  std::uint32_t RequestWindowed() override;
  bool IsDeviceReady() override { return m_bReady; }
  void Present() override;

 private:
  std::vector<std::string>* m_pLog;
  bool m_bReady = false;
  int m_iFrames = 0;
};
