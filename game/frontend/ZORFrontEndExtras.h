#pragma once
// The front end's extras screen.

#include <cstdint>

class ZORFrontEndManager;
class ZORLogic;
namespace Gui {
class Gui;
}  // namespace Gui

/// The extras screen of the front end: credits, concept art and the level
/// select. So far it offers what the front-end manager calls: the start-up,
/// the per-frame update, the level-select switch and the end credits; the
/// pages themselves come with the screen. Created and owned by the manager.
/// Main thread only.
class ZORFrontEndExtras {
 public:
  /// `Update` result on the frame in which a level was started from the
  /// level select.
  static constexpr std::int32_t RESULT_LEVEL_STARTED = 2;

  /// `gui`, `logic` and `manager` are not owned and outlive the screen.
  ZORFrontEndExtras(Gui::Gui* gui, ZORLogic* logic, ZORFrontEndManager* manager);
  virtual ~ZORFrontEndExtras();
  ZORFrontEndExtras(const ZORFrontEndExtras&) = delete;
  ZORFrontEndExtras& operator=(const ZORFrontEndExtras&) = delete;

  /// Start-up, once: reads what the pages show.
  virtual void Init();
  /// Advances the screen by `seconds`; `RESULT_LEVEL_STARTED` on the frame
  /// in which a level was started, else 0.
  virtual std::int32_t Update(float seconds);
  /// Shows (`show`) or hides the level select.
  virtual void ShowLevelSelect(bool show);
  /// Opens the credits page after the game has ended.
  virtual void StartEndCredits();

 protected:
  Gui::Gui* m_pGui;
  ZORLogic* m_pLogic;
  ZORFrontEndManager* m_pManager;
};
