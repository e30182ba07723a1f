#pragma once
// The renderer's manager: the per-frame driver and the frame buffers.

#include <atomic>
#include <cstdint>

#include "engine/core/QyManagerBase.h"

/// Priority of the window manager.
inline constexpr std::int32_t QY_WINDOW_MANAGER_PRIORITY = -970;

/// Drives one frame of the engine and owns the double-buffered frame state.
///
/// Until the renderer exists, a frame updates the managers, runs their
/// post-update and debug drawing, and presents nothing.
class QyWindowManagerBase : public QyManagerBase {
 public:
  QyWindowManagerBase();

  /// Names the manager "QyWindowManager"; returns 1.
  int Init() override;

  /// One frame of the engine, called by the run loop while running:
  /// `QyApp::UpdateManagers`, `QyApp::PostUpdateManagers`,
  /// `QyApp::DebugRenderManagers`.
  virtual void Frame();

  /// Drops everything queued for drawing (nothing is queued while there is
  /// no renderer). The run loop calls it once after its last frame.
  virtual void FlushRendering() {}

  /// The frame buffer (0 or 1) the update writes; read with an interlocked read.
  std::uint32_t GetUpdateBufferIndex() const { return m_uiUpdateBuffer.load(std::memory_order_acquire); }
  /// The frame buffer (0 or 1) the renderer draws from.
  std::uint32_t GetDrawBufferIndex() const { return m_uiDrawBuffer.load(std::memory_order_acquire); }

 private:
  std::atomic<std::uint32_t> m_uiUpdateBuffer{0};
  std::atomic<std::uint32_t> m_uiDrawBuffer{0};
};
