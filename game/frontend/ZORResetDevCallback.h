#pragma once
// What the graphics options do when the window manager has reset the device.

#include "engine/core/QyDisplaySettings.h"
#include "engine/render/QyWindowManager.h"

class ZORFrontEndGfx;

/// The graphics options screen's device-reset callback: a successful reset
/// stores the settings in force and makes them the last good ones; a failed
/// one asks for the last good settings again and tells the player. It holds
/// the last good settings, first 1024 x 768 x 32, depth 32, vertical sync
/// on, 60 Hz, windowed, anti-aliasing 0. Embedded in its screen. Main thread
/// only.
class ZORResetDevCallback : public ResetDeviceCallback {
 public:
  explicit ZORResetDevCallback(ZORFrontEndGfx* owner);

  /// The window manager's calls, after each reset.
  void OnDeviceReset() override { OnResetSucceeded(); }
  void OnDeviceResetFailed() override { OnResetFailed(); }

  /// Writes the application's display settings and the applied quality to
  /// the "Video" settings, keeps them as the last good ones and shows them.
  void OnResetSucceeded();
  /// Requests a reset into the last good settings, shows the application's
  /// settings and the "FE_GFX_FAIL" text in the front end's dialog.
  void OnResetFailed();

  const QyDisplaySettings& GetLastGoodSettings() const { return m_lastGood; }
  void SetLastGoodSettings(const QyDisplaySettings& settings) { m_lastGood = settings; }

 private:
  ZORFrontEndGfx* m_pOwner;
  QyDisplaySettings m_lastGood;
};
