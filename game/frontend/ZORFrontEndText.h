#pragma once
// The text options of the front end: language and subtitles.

#include <cstdint>
#include <memory>

#include "gui/GString.h"
#include "gui/MessageSlot.h"
#include "gui/Messages.h"
#include "gui/Signal.h"
#include "gui/ValueOut.h"

class ZORFrontEndManager;
class ZORLogic;
namespace Gui {
class Gui;
}  // namespace Gui

/// The language and subtitle settings of the options pages. The page's
/// subtitles switch ("FE_Text" "ToggleSubtitles") and the chosen language
/// ("FE_Gfx" "ChangeLanguage", shown as "Language" of "NumLanguages") are
/// pending until the graphics page applies them (`Apply`): a new language
/// then becomes the platform's, the window title and every translated text
/// of the game and the front end follow, and "SendTitleImage" names the
/// language's title picture. Settings live under the settings key: the
/// language by `WriteLanguageSetting`, the subtitles as "subtitles" under
/// "Video". Created and owned by the front-end manager. Main thread only.
class ZORFrontEndText {
 public:
  /// Languages, in the platform's order: English, French, German, Spanish,
  /// Italian.
  static constexpr std::int32_t kNumLanguages = 5;

  /// `gui`, `logic` and `manager` are not owned and outlive the screen; any
  /// may be null (nothing is registered without a GUI). The chosen language
  /// starts as the platform's.
  ZORFrontEndText(Gui::Gui* gui, ZORLogic* logic, ZORFrontEndManager* manager);
  virtual ~ZORFrontEndText();
  ZORFrontEndText(const ZORFrontEndText&) = delete;
  ZORFrontEndText& operator=(const ZORFrontEndText&) = delete;

  /// Start-up, once: the stored subtitles setting (none stored: the
  /// language's default) into the page and the game, "NumLanguages", then
  /// `ApplyLanguage`.
  virtual void Start();
  /// The default language chosen and its default subtitles on the page (not
  /// applied).
  virtual void SetDefaults();
  /// The page shows the settings in force again; pending changes are lost.
  virtual void ShowCurrentSettings();
  /// The page's settings into force: the game's subtitles flag, a changed
  /// language (platform, window title, texts), the stored "subtitles".
  virtual void Apply();
  /// The platform's language is in force: stores it, reloads the
  /// translated texts and refreshes every screen that shows them.
  void ApplyLanguage();
  /// The page's outputs and signals from the settings in force.
  void RefreshLanguage();

  /// The slots. A language outside 0..4 is ignored.
  void OnToggleSubtitles(Gui::MessageEmpty& message);
  void OnChangeLanguage(Gui::MessageInt& message);

  bool GetSubtitlesSwitch() const { return m_bSubtitles; }

  /// Whether `language` shows subtitles unless the player says otherwise
  /// (Spanish and Italian); false outside 0..4.
  static bool DefaultSubtitles(std::int32_t language);
  /// The name of `language`'s title picture ("fe_title_text_e" ...); the
  /// English one outside 0..4.
  static const char* TitleImage(std::int32_t language);

  /// The chosen language, 0 to 4; below 0 while no screen exists (the
  /// platform's language holds then). Movies are played in it.
  static std::int32_t GetChosenLanguage() { return ms_chosenLanguage; }
  static void SetChosenLanguage(std::int32_t language) { ms_chosenLanguage = language; }

 protected:
  /// What a language change reaches outside the front end; each does
  /// nothing without the game application. Tests record them.
  /// The global translated texts and the logic core's section texts.
  virtual void ReloadTranslatedTexts();
  /// The PC input controller's key names (when it has loaded any).
  virtual void ReloadKeyNames();
  /// The loading screen's layout (its localized word and title picture).
  virtual void RebuildLoadingScreen();

  Gui::Gui* m_pGui;
  ZORLogic* m_pLogic;
  ZORFrontEndManager* m_pManager;

 private:
  // The platform's language, 0 when there is no platform.
  static std::int32_t CurrentLanguage();
  // "Language" as `language`'s name.
  void SetLanguageName(std::int32_t language);

  using EmptySlot = Gui::MessageSlot<ZORFrontEndText, Gui::MessageEmpty>;
  using IntSlot = Gui::MessageSlot<ZORFrontEndText, Gui::MessageInt>;
  std::unique_ptr<EmptySlot> m_pToggleSubtitles;
  std::unique_ptr<Gui::Signal<Gui::MessageBool>> m_pSendSubtitleState;
  std::unique_ptr<Gui::Signal<Gui::MessageString>> m_pSendTitleImage;
  std::unique_ptr<Gui::Signal<Gui::MessageInt>> m_pSendLanguage;
  std::unique_ptr<IntSlot> m_pChangeLanguage;
  std::unique_ptr<Gui::ValueOut<Gui::GString<char16_t>>> m_pLanguage;
  std::unique_ptr<Gui::ValueOut<std::int32_t>> m_pNumLanguages;
  bool m_bSubtitles = false;

  static inline std::int32_t ms_chosenLanguage = -1;
};
