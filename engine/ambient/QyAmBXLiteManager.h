#pragma once
// The ambient-device manager.

#include <cstdint>

#include "engine/core/QyManagerBase.h"

/// The one switch of all ambient-device output (lights, fans, rumblers), and
/// the owner of the ambient nodes. One static object, made by the engine's
/// bootstrap at the default manager priority; enabled at construction. Its
/// Init names it "QyAmBXLiteManager", gives it its class identity and lists
/// the connection and script node classes.
///
/// No ambient-device runtime is installed on this system: the output has
/// nowhere to go, so the switch is all there is so far. Main thread only.
class QyAmBXLiteManager : public QyManagerBase {
 public:
  QyAmBXLiteManager();
  ~QyAmBXLiteManager() override;

  /// The ambient-device manager, or null.
  static QyAmBXLiteManager* Find() { return ms_pInstance; }

  QY_DECLARE_MANAGER_CLASS(QyAmBXLiteManager);

  /// Names the manager; 1.
  int Init() override;

  /// 1 while the ambient output is switched on.
  std::uint32_t IsEnabled() const { return m_uiEnabled; }
  /// Switches the ambient output on (non-zero) or off; off first stops
  /// every script node of the manager. The value is kept.
  void SetEnabled(std::uint32_t on);

 private:
  static QyAmBXLiteManager* ms_pInstance;
  std::uint32_t m_uiEnabled = 1;
};
