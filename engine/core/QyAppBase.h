#pragma once
// The first half of the engine's application: the window, the display
// settings, the activation state and the key table.

#include <cstdint>
#include <memory>

#include "engine/common/QyArray.h"
#include "engine/common/QyString.h"
#include "engine/core/QyDisplaySettings.h"
#include "engine/core/QyNodeBase.h"

namespace platform {
class AcceleratorTable;
class Platform;
class Window;
}  // namespace platform

/// Holds what the application shell keeps about its window: the platform it
/// runs on (the "instance"), the main and render windows, the display
/// settings, whether the application is active and the key table. `QyApp`
/// adds the run loop. Main thread only.
class QyAppBase : public QyNodeBase {
 public:
  /// Entries of the key table: virtual-key codes 0 to 254.
  static constexpr std::uint32_t KEY_TABLE_SIZE = 255;

  /// An accelerator table offered every message the pump takes, while enabled.
  struct AcceleratorEntry {
    std::uint8_t m_bEnabled = 0;
    platform::Window* m_pWindow = nullptr;
    const platform::AcceleratorTable* m_pTable = nullptr;
  };

  QyAppBase();
  ~QyAppBase() override;

  /// Resource number of the window class's icon.
  virtual int GetIcon() { return 32512; }
  /// Kept for its place among the operations; nothing calls it.
  virtual void OnHostedThreadStarted() {}
  /// A copy of the object's name, "NoName" when it has none. The
  /// single-instance lock is named after it.
  virtual QyString GetAppName();
  /// Shows that another instance already runs: a box without owner,
  /// "Qyvern Application:%s is Already Running" (the application name text,
  /// cut to 511 characters), caption "Qyvern Information", information icon.
  virtual void OnAlreadyRunning();

  /// The platform the application runs on; null until the main body sets it.
  platform::Platform* GetInstance() const { return m_pInstance; }
  void SetInstance(platform::Platform* instance) { m_pInstance = instance; }

  /// 1 while the application is active.
  std::uint32_t IsActive() const { return m_uiActive; }
  std::uint32_t GetPauseWhenInactive() const { return m_uiPauseWhenInactive; }
  void SetPauseWhenInactive(std::uint32_t pause) { m_uiPauseWhenInactive = pause; }
  std::uint32_t GetEscapeQuits() const { return m_uiEscapeQuits; }
  void SetEscapeQuits(std::uint32_t quits) { m_uiEscapeQuits = quits; }
  std::uint32_t GetCreateOwnWindow() const { return m_uiCreateOwnWindow; }
  void SetCreateOwnWindow(std::uint32_t create) { m_uiCreateOwnWindow = create; }

  /// The main window, or null.
  platform::Window* GetWindow() const { return m_pMainWindow.get(); }
  /// The window that rendering and input use (the main window).
  platform::Window* GetRenderWindow() const { return m_pRenderWindow; }
  /// The nine display values; the renderer and the game read and change them.
  QyDisplaySettings* GetDisplaySettings() { return &m_DisplaySettings; }

  /// The accelerator tables the pump offers messages to, in order. The
  /// engine registers none itself.
  QyArray<AcceleratorEntry>& GetAcceleratorTables() { return m_aAccelerators; }

  /// 1 while the key with this virtual-key code is down; 0 for codes
  /// outside the table.
  std::uint32_t GetKeyState(std::uint32_t virtualKey) const {
    return virtualKey < KEY_TABLE_SIZE ? m_auiKeys[virtualKey] : 0;
  }
  /// Marks every key up.
  void ClearKeyTable();

 protected:
  platform::Platform* m_pInstance = nullptr;
  std::uint32_t m_uiActive = 0;
  std::uint32_t m_uiPauseWhenInactive = 1;
  std::uint32_t m_uiEscapeQuits = 1;
  QyArray<AcceleratorEntry> m_aAccelerators{16};
  std::unique_ptr<platform::Window> m_pMainWindow;
  platform::Window* m_pRenderWindow = nullptr;
  std::uint32_t m_uiCreateOwnWindow = 1;
  QyDisplaySettings m_DisplaySettings;
  std::uint32_t m_auiKeys[KEY_TABLE_SIZE] = {};
};
