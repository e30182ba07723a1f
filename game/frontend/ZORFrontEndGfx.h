#pragma once
// The front end's graphics options screen.

class ZORFrontEndManager;
class ZORLogic;
namespace Gui {
class Gui;
}  // namespace Gui

/// The graphics options screen of the front end. So far it offers what the
/// front-end manager calls: the start-up and showing the current settings;
/// the modes, quality levels and device reset come with the screen.
/// Created and owned by the manager. Main thread only.
class ZORFrontEndGfx {
 public:
  /// `gui`, `logic` and `manager` are not owned and outlive the screen.
  ZORFrontEndGfx(Gui::Gui* gui, ZORLogic* logic, ZORFrontEndManager* manager);
  virtual ~ZORFrontEndGfx();
  ZORFrontEndGfx(const ZORFrontEndGfx&) = delete;
  ZORFrontEndGfx& operator=(const ZORFrontEndGfx&) = delete;

  /// Start-up, once: reads the modes and settings the page offers.
  virtual void Init();
  /// Shows the settings in force, dropping choices not applied.
  virtual void ShowCurrentSettings();

 protected:
  Gui::Gui* m_pGui;
  ZORLogic* m_pLogic;
  ZORFrontEndManager* m_pManager;
};
