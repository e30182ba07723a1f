#pragma once
// The front end's graphics options screen.

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/QyDisplaySettings.h"
#include "game/frontend/ZORResetDevCallback.h"
#include "gui/GString.h"
#include "gui/MessageSlot.h"
#include "gui/Messages.h"
#include "gui/Signal.h"
#include "gui/ValueOut.h"

class QySgAmBxLiteNode;
class ZORFrontEndManager;
class ZORLogic;
namespace Gui {
class Gui;
}  // namespace Gui

/// The graphics page of the options: resolution, refresh rate, windowed or
/// full screen, anti-aliasing, a detail quality and the ambient-device
/// switch. It offers the display modes of at least 800 x 600 and the
/// anti-aliasing modes the renderer found, shows the choice as texts
/// (values of "FE_Gfx"), and "Apply" loads the quality's engine settings
/// and asks the window manager for a device reset; the reset's outcome
/// comes back through its `ZORResetDevCallback`. Created and owned by the
/// front-end manager. Main thread only.
class ZORFrontEndGfx {
 public:
  /// One detail quality: its engine settings file, its text key, whether the
  /// file was found, and whether it may be read from disk.
  struct Quality {
    const char* file;
    const char* key;
    bool available;
    bool fromDisk;
  };
  static constexpr std::int32_t kNumQualities = 4;
  /// The position of "FE_HIGH" in the quality table.
  static constexpr std::int32_t kHighQuality = 2;

  /// `gui`, `logic` and `manager` are not owned and outlive the screen.
  /// Registers the values, slots and signals of "FE_Gfx" and becomes the
  /// window manager's reset callback.
  ZORFrontEndGfx(Gui::Gui* gui, ZORLogic* logic, ZORFrontEndManager* manager);
  /// Stops being the window manager's reset callback.
  virtual ~ZORFrontEndGfx();
  ZORFrontEndGfx(const ZORFrontEndGfx&) = delete;
  ZORFrontEndGfx& operator=(const ZORFrontEndGfx&) = delete;

  /// Start-up, once: the modes, the quality, the settings in force; emits
  /// "AllowAmbx" true.
  virtual void Init();
  /// Shows the application's display settings and the applied quality,
  /// dropping choices not applied; the text options follow.
  virtual void ShowCurrentSettings();
  /// Once the game's scene root exists: the ambient output stays on only
  /// over a working `connection`; "AllowAmbx" offers the switch only
  /// without one, and "SetAMBX" shows the state.
  void InitAmbx(const QySgAmBxLiteNode* connection);

  /// Whether the display offers a mode of at least 800 x 600 (the page
  /// lists only those).
  static bool HasModeForThePage();
  /// The renderer's display modes of at least 800 x 600; fatal when none.
  void BuildModeList();
  /// The quality files found, the stored quality, loaded.
  void InitQuality();
  /// Loads "system/compat.ini", then the settings file of `quality` (the
  /// quality-th available entry).
  void LoadQualitySettings(std::int32_t quality);
  /// Chooses the mode, refresh rate and anti-aliasing of `settings`.
  void SelectFromSettings(const QyDisplaySettings& settings);
  /// The anti-aliasing modes of the record's window state; an index beyond
  /// the renderer's list becomes 0 in the record.
  void BuildAAList(QyDisplaySettings& settings);
  /// Sets the four texts and emits "SetAMBX" with the ambient choice.
  void RefreshTexts();
  /// Sets the translated texts again ("AA" and "Quality"), after a language
  /// change.
  virtual void RefreshTranslatedTexts();
  /// Shows "FE_GFX_FAIL" in the front end's dialog.
  void ShowFailure();

  // The slots.
  void OnApply();
  void OnSetDefaults();
  void OnChangeRes(Gui::MessageInt& message);
  void OnChangeRefresh(Gui::MessageInt& message);
  void OnChangeAA(Gui::MessageInt& message);
  void OnChangeWindowed(Gui::MessageBool& message);
  void OnChangeQuality(Gui::MessageInt& message);
  void OnToggleAMBX(Gui::MessageBool& message);

  std::int32_t GetAppliedQuality() const { return m_appliedQuality; }
  std::int32_t GetChosenQuality() const { return m_chosenQuality; }
  const std::vector<std::uint32_t>& GetModeList() const { return m_modes; }
  const std::vector<std::uint32_t>& GetAAList() const { return m_aaModes; }
  std::int32_t GetChosenMode() const { return m_chosenMode; }
  std::int32_t GetChosenRefresh() const { return m_chosenRefresh; }
  std::uint32_t GetChosenRate() const { return m_chosenRate; }
  std::int32_t GetChosenAA() const { return m_chosenAA; }
  bool GetWindowedChoice() const { return m_bWindowed; }
  bool GetAmbxChoice() const { return m_bAmbx; }
  const std::array<Quality, kNumQualities>& GetQualities() const { return m_qualities; }
  ZORResetDevCallback& GetResetCallback() { return m_resetCallback; }

 protected:
  /// The text of a key (`ZORLocalStringManager`); the key itself, widened,
  /// when it has none.
  virtual void Localize(const char* key, Gui::GString<char16_t>& text) const;
  /// Whether the framework finds the file (`XQFile::Exists`).
  virtual bool FileExists(const char* name) const;
  /// Opens an engine settings file as text and applies it with `flag`;
  /// nothing when it does not open.
  virtual void LoadSettingsFile(const char* name, bool fromDisk, std::uint32_t flag);

 private:
  /// The position of the `quality`-th available entry, or -1.
  std::int32_t QualityPosition(std::int32_t quality) const;
  /// Counts the chosen mode's refresh rates into "RefreshModes" and chooses
  /// the one equal to `rate` (none: position 0 and `fallback`).
  void CountRefreshRates(std::uint32_t rate, bool keepFirstRate);

  Gui::Gui* m_pGui;
  ZORLogic* m_pLogic;
  ZORFrontEndManager* m_pManager;
  ZORResetDevCallback m_resetCallback;
  std::array<Quality, kNumQualities> m_qualities;
  std::vector<std::uint32_t> m_modes;
  std::vector<std::uint32_t> m_aaModes;
  std::int32_t m_chosenMode = -1;
  std::int32_t m_chosenRefresh = 0;
  std::uint32_t m_chosenRate = 60;
  std::int32_t m_chosenAA = 0;
  bool m_bWindowed = true;
  bool m_bAmbx = false;
  bool m_bAmbxConnected = false;
  std::int32_t m_appliedQuality = 0;
  std::int32_t m_chosenQuality = 0;

  std::unique_ptr<Gui::ValueOut<Gui::GString<char16_t>>> m_pResolution;
  std::unique_ptr<Gui::ValueOut<Gui::GString<char16_t>>> m_pRefresh;
  std::unique_ptr<Gui::ValueOut<Gui::GString<char16_t>>> m_pAA;
  std::unique_ptr<Gui::ValueOut<Gui::GString<char16_t>>> m_pQuality;
  std::unique_ptr<Gui::ValueOut<std::int32_t>> m_pRefreshModes;
  std::unique_ptr<Gui::ValueOut<std::int32_t>> m_pNumModes;
  std::unique_ptr<Gui::ValueOut<std::int32_t>> m_pAAModes;
  std::unique_ptr<Gui::ValueOut<std::int32_t>> m_pNumQualityModes;
  std::unique_ptr<Gui::Signal<Gui::MessageInt>> m_pSetRes;
  std::unique_ptr<Gui::Signal<Gui::MessageInt>> m_pSetRefresh;
  std::unique_ptr<Gui::Signal<Gui::MessageBool>> m_pSetWindowed;
  std::unique_ptr<Gui::Signal<Gui::MessageInt>> m_pSetAA;
  std::unique_ptr<Gui::Signal<Gui::MessageInt>> m_pSetQuality;
  std::unique_ptr<Gui::Signal<Gui::MessageBool>> m_pSetAMBX;
  std::unique_ptr<Gui::Signal<Gui::MessageBool>> m_pAllowAmbx;
  std::vector<std::unique_ptr<Gui::SlotBase>> m_slots;
};
