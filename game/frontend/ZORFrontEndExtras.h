#pragma once
// The front end's extras screen.

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "gui/GString.h"
#include "gui/GuiArray.h"
#include "gui/MessageConceptArt.h"
#include "gui/MessageSlot.h"
#include "gui/Messages.h"
#include "gui/Signal.h"
#include "gui/ValueOut.h"

class ZORFrontEndManager;
class ZORLogic;
namespace Gui {
class Gui;
}  // namespace Gui

/// The extras pages of the front end: the credits (a text with its own
/// music), the concept-art gallery (pages of pictures and a large view),
/// the level select that starts any listed level (offered in debug mode)
/// and buttons that open web pages. It works through the value "FE_EXTRAS".
/// "Credits" and the slots and signals of "FE_Extras". Created and owned by
/// the front-end manager. Main thread only.
class ZORFrontEndExtras {
 public:
  /// `Update` result on the frame in which a level was started from the
  /// level select.
  static constexpr std::int32_t RESULT_LEVEL_STARTED = 2;
  /// Seconds between choosing a level and starting it.
  static constexpr float kStartDelay = 0.5f;
  /// Bytes of a concept-art name; the rest of a longer line is dropped.
  static constexpr std::size_t kMaxArtNameBytes = 255;

  /// The level file, the concept-art list and the credits text.
  static constexpr const char* kLevelFile = ".\\System\\FinalExtrasMenu.ini";
  static constexpr const char* kConceptArtFile = "Data\\Global\\Ui\\concept_art\\concept_art.txt";
  static constexpr const char* kCreditsFile = "Data\\credits_ambx.txt";

  /// One level of the level select.
  struct Level {
    /// The localized section name.
    std::u16string displayName;
    std::string section;
    std::string chapter;
    std::string set;
  };

  /// The web pages of the five buttons: the names of their addresses among
  /// the game's settings.
  enum class WebPage { Ambx, Maker, Engine, Hints, Music };
  static constexpr std::size_t kWebPages = 5;

  /// `gui`, `logic` and `manager` are not owned and outlive the screen.
  ZORFrontEndExtras(Gui::Gui* gui, ZORLogic* logic, ZORFrontEndManager* manager);
  virtual ~ZORFrontEndExtras();
  ZORFrontEndExtras(const ZORFrontEndExtras&) = delete;
  ZORFrontEndExtras& operator=(const ZORFrontEndExtras&) = delete;

  /// Start-up, once, after the front end's links are connected: the level
  /// list, the credits and the concept-art names; the level select hidden;
  /// each web button shown only when it has an address to open
  /// (`ShowWebButtons`).
  virtual void Init();
  /// Emits, for each web page, "Show" + its slot's name ("ShowOpenAMBX",
  /// ...) with whether the settings hold a web address for it, which a
  /// screen may connect to the button's "EnableVisible". A page without an
  /// address also hides, whatever the screen connects, each control whose
  /// signal is connected to the page's slot (its button).
  void ShowWebButtons();
  /// Starts a chosen level once its delay has passed; `RESULT_LEVEL_STARTED`
  /// on that frame, else 0.
  virtual std::int32_t Update(float seconds);
  /// Shows (`show`) or hides the level select.
  virtual void ShowLevelSelect(bool show);
  /// Credits music on, then the credits page.
  virtual void StartEndCredits();

  /// Reads the level file again (when the application allows the level
  /// list) and refills the list box: a clear, then one row per level. A
  /// section whose names are missing or not plain names is left out.
  virtual void BuildLevelList();
  /// Reads the credits text ("Credits" is empty without the file).
  void LoadCredits();
  /// Reads the concept-art names, one per line.
  void LoadConceptArtNames();

  // The slots.
  void OnStartScene(Gui::MessageText& message);
  void OnOpenArt();
  void OnNextArt();
  void OnPrevArt();
  void OnOpenLarge(Gui::MessageInt& message);
  void OnResetCredits();
  void OnCloseCredits();
  void OnOpenWebPage(WebPage page);

  /// The settings value holding a web page's address.
  static const char* WebPageSetting(WebPage page);
  /// The slot that opens a web page ("OpenAMBX", ...).
  static const char* WebPageSlot(WebPage page);
  /// Whether an address may be opened: "http://" or "https://" and more.
  static bool IsWebAddress(const std::string& address);

  const std::vector<Level>& GetLevels() const { return m_levels; }
  const Gui::GuiArray<Gui::GString<char>>& GetArtNames() const { return m_artNames; }
  std::int32_t GetArtPage() const { return m_artPage; }
  float GetStartCountdown() const { return m_startCountdown; }
  std::int32_t GetPendingLevel() const { return m_pendingLevel; }
  const Gui::GString<char16_t>& GetCredits() const { return m_pCredits->GetValue(); }

 protected:
  /// The text of a key; false, with the key itself, when it has none.
  virtual bool Localize(const char* key, Gui::GString<char16_t>& text) const;
  /// The whole of a framework file, or nothing when it cannot be opened.
  virtual bool ReadWholeFile(const char* name, std::string& bytes) const;
  /// The address stored for a web page ("" when none): the user's
  /// settings first, then the machine's.
  virtual std::string ReadWebAddress(WebPage page) const;

 private:
  void SendArt();
  // Hides each control one of whose signals is connected to `slot`.
  void HideControlsOpening(const Gui::SlotBase& slot) const;

  Gui::Gui* m_pGui;
  ZORLogic* m_pLogic;
  ZORFrontEndManager* m_pManager;
  std::vector<Level> m_levels;
  float m_startCountdown = 0.0f;
  std::int32_t m_pendingLevel = -1;
  Gui::GuiArray<Gui::GString<char>> m_artNames;
  std::int32_t m_artPage = 0;

  std::unique_ptr<Gui::ValueOut<Gui::GString<char16_t>>> m_pCredits;
  std::unique_ptr<Gui::Signal<Gui::MessageBool>> m_pShowLevelSelect;
  std::unique_ptr<Gui::Signal<Gui::MessageListBoxEntry>> m_pSendScene;
  std::unique_ptr<Gui::Signal<Gui::MessageConceptArt>> m_pSendArt;
  std::unique_ptr<Gui::Signal<Gui::MessageMovie>> m_pChangeArt;
  std::unique_ptr<Gui::Signal<Gui::MessageEmpty>> m_pGotoCredits;
  std::array<std::unique_ptr<Gui::Signal<Gui::MessageBool>>, kWebPages> m_showWebPages;
  // The slot opening each web page (held in `m_slots`).
  std::array<Gui::SlotBase*, kWebPages> m_webPageSlots{};
  std::vector<std::unique_ptr<Gui::SlotBase>> m_slots;
};
