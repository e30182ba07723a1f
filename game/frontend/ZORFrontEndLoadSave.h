#pragma once
// The front end's load and save screen.

#include <cstdint>

class ZORFrontEndManager;
class ZORLogic;
namespace Gui {
class Gui;
}  // namespace Gui

/// The load and save screen of the front end. So far it offers what the
/// front-end manager calls: refreshing the saved-game lists, the switch
/// that forbids saving and the per-frame update; the lists, commands and
/// loading come with the screen itself. Created and owned by the manager.
/// Main thread only.
class ZORFrontEndLoadSave {
 public:
  /// `Update` result on the frame in which a saved game finished loading.
  static constexpr std::int32_t RESULT_GAME_LOADED = 3;

  /// `gui`, `logic` and `manager` are not owned and outlive the screen.
  ZORFrontEndLoadSave(Gui::Gui* gui, ZORLogic* logic, ZORFrontEndManager* manager);
  virtual ~ZORFrontEndLoadSave();
  ZORFrontEndLoadSave(const ZORFrontEndLoadSave&) = delete;
  ZORFrontEndLoadSave& operator=(const ZORFrontEndLoadSave&) = delete;

  /// Reads the saved games again and refills the lists.
  virtual void RefreshLists();
  /// Forbids (`disabled`) or allows saving from the screen.
  virtual void SetSaveDisabled(bool disabled);
  /// Advances the screen by `seconds`; `RESULT_GAME_LOADED` on the frame in
  /// which a saved game finished loading, else 0.
  virtual std::int32_t Update(float seconds);

 protected:
  Gui::Gui* m_pGui;
  ZORLogic* m_pLogic;
  ZORFrontEndManager* m_pManager;
  bool m_bSaveDisabled = false;
};
