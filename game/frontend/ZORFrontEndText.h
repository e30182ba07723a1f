#pragma once
// The text options screen of the front end.

#include <cstdint>

class ZORFrontEndManager;
class ZORLogic;
namespace Gui {
class Gui;
}  // namespace Gui

/// The text options screen: the language the player chose for texts and
/// movies. So far it offers the chosen language and the start-up the
/// front-end manager calls; the language and subtitle pages come with the
/// screen. Created and owned by the manager. Main thread only.
class ZORFrontEndText {
 public:
  /// `gui`, `logic` and `manager` are not owned and outlive the screen.
  ZORFrontEndText(Gui::Gui* gui, ZORLogic* logic, ZORFrontEndManager* manager)
      : m_pGui(gui), m_pLogic(logic), m_pManager(manager) {}
  virtual ~ZORFrontEndText() = default;
  ZORFrontEndText(const ZORFrontEndText&) = delete;
  ZORFrontEndText& operator=(const ZORFrontEndText&) = delete;

  /// Start-up, once: reads and applies the language settings.
  virtual void Start() {}
  /// Chooses the default language and subtitle settings (not applied).
  virtual void SetDefaults() {}
  /// Shows the language and subtitle settings in force.
  virtual void ShowCurrentSettings() {}
  /// Applies the chosen language and subtitle settings.
  virtual void Apply() {}

  /// The chosen language, 0 to 4; below 0 while none is chosen (the
  /// platform's language holds then).
  static std::int32_t GetChosenLanguage() { return ms_chosenLanguage; }
  static void SetChosenLanguage(std::int32_t language) { ms_chosenLanguage = language; }

 protected:
  Gui::Gui* m_pGui;
  ZORLogic* m_pLogic;
  ZORFrontEndManager* m_pManager;

 private:
  static inline std::int32_t ms_chosenLanguage = -1;
};
