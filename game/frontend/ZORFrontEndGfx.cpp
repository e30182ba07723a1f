/*
 * Runs the graphics options page: it offers display modes, refresh rates, anti-aliasing and
 * quality, and keeps the choices apart from the display settings in force until they are applied.
 * Slots change the chosen positions, values carry the texts and counts to the screen, and signals
 * move its controls. Chosen modes are positions in short lists, which in turn hold indices into
 * the window manager's full lists. `Init` fills the lists and shows the present state; `OnApply`
 * turns the positions back into settings and hands them on.
 */
#include "game/frontend/ZORFrontEndGfx.h"

#include <cstdio>
#include <memory>
#include <string>

#include "engine/ambient/QyAmBXLiteManager.h"
#include "engine/ambient/QySgAmBxLiteNode.h"
#include "engine/common/QyDebugLine.h"
#include "engine/core/QyApp.h"
#include "engine/core/QyFileManager.h"
#include "engine/core/QyTextFile.h"
#include "engine/overlay/QyROSManager.h"
#include "engine/render/QyWindowManager.h"
#include "game/app/ZORLocalStringManager.h"
#include "game/app/ZORRegistrySettings.h"
#include "game/frontend/ZORFrontEndDialog.h"
#include "game/frontend/ZORFrontEndHelpers.h"
#include "game/frontend/ZORFrontEndManager.h"
#include "game/frontend/ZORFrontEndText.h"
#include "gui/Gui.h"
#include "xq/platform/XQPlatform.h"
#include "xq/storage/XQFile.h"
#include "xq/util/XQFatalError.h"

namespace {

constexpr const char* kFrontEndGfxOwner = "FE_Gfx";
constexpr const char* kBaseSettings = "system/compat.ini";
// A mode's rates end at the first zero or after this many entries, so loops and index checks on
// `m_auiRefreshRates` need both tests.
constexpr std::uint32_t kMaxRefreshRates = 8;

using ZORFrontEndHelpers::Widen;

using ZORFrontEndHelpers::Emit;

QyWindowManager* Windows() {
  // The result can be null, so it is tested before use throughout the page.
  return QyWindowManager::Find();
}

// The page lists only modes of at least 800 x 600.
bool IsPageMode(const QyDisplayModeRecord& mode) {
  return mode.m_uiHeight > 599 && mode.m_uiWidth > 799;
}

QyDisplaySettings CurrentSettings() {
  QyApp* app = QyApp::Find();
  // Hands out a copy. Callers change width, windowed state or anti-aliasing in it without touching
  // the settings in force; without an application they get a default record.
  return app ? *app->GetDisplaySettings() : QyDisplaySettings{};
}

}  // namespace

ZORFrontEndGfx::ZORFrontEndGfx(Gui::Gui* gui, ZORLogic* logic, ZORFrontEndManager* manager)
    : m_pGui(gui),
      m_pLogic(logic),
      m_pManager(manager),
      m_resetCallback(this),
      m_qualities{{{"data/low.ini", "FE_LOW", false, false},
                   {"data/medium.ini", "FE_MEDIUM", false, false},
                   {"data/high.ini", "FE_HIGH", false, false},
                   {"system/custom.ini", "FE_CUSTOM", false, true}}} {
  // Without a gui the values and slots are still created, with a null manager, so the rest of the
  // class can use the value pointers without testing them.
  Gui::ValueManager* values = gui ? &gui->GetValueManager() : nullptr;
  const auto text = [&](const char* name) {
    return std::make_unique<Gui::ValueOut<Gui::GString<char16_t>>>(values, kFrontEndGfxOwner, name);
  };
  const auto number = [&](const char* name) {
    return std::make_unique<Gui::ValueOut<std::int32_t>>(values, kFrontEndGfxOwner, name);
  };
  m_pResolution = text("Resolution");
  m_pRefresh = text("Refresh");
  m_pAA = text("AA");
  m_pQuality = text("Quality");
  m_pRefreshModes = number("RefreshModes");
  m_pNumModes = number("NumModes");
  m_pAAModes = number("AAModes");
  m_pNumQualityModes = number("NumQualityModes");

  Gui::EventManager* events = gui ? &gui->GetEventManager() : nullptr;
  using Self = ZORFrontEndGfx;
  // The slots hold `this` and a member function, and `m_slots` owns them, so they end together
  // with the page. The screen finds them by owner and name; changing either string breaks its
  // connections.
  m_slots.push_back(std::make_unique<Gui::MessageSlot<Self, Gui::MessageEmpty>>(
      events, kFrontEndGfxOwner, "Apply", this, &Self::OnApply));
  m_slots.push_back(std::make_unique<Gui::MessageSlot<Self, Gui::MessageEmpty>>(
      events, kFrontEndGfxOwner, "SetDefaults", this, &Self::OnSetDefaults));
  m_slots.push_back(std::make_unique<Gui::MessageSlot<Self, Gui::MessageInt>>(
      events, kFrontEndGfxOwner, "ChangeRes", this, &Self::OnChangeRes));
  m_slots.push_back(std::make_unique<Gui::MessageSlot<Self, Gui::MessageInt>>(
      events, kFrontEndGfxOwner, "ChangeRefresh", this, &Self::OnChangeRefresh));
  m_slots.push_back(std::make_unique<Gui::MessageSlot<Self, Gui::MessageInt>>(
      events, kFrontEndGfxOwner, "ChangeAA", this, &Self::OnChangeAA));
  m_slots.push_back(std::make_unique<Gui::MessageSlot<Self, Gui::MessageBool>>(
      events, kFrontEndGfxOwner, "ChangeWindowed", this, &Self::OnChangeWindowed));
  m_slots.push_back(std::make_unique<Gui::MessageSlot<Self, Gui::MessageInt>>(
      events, kFrontEndGfxOwner, "ChangeQuality", this, &Self::OnChangeQuality));
  m_slots.push_back(std::make_unique<Gui::MessageSlot<Self, Gui::MessageBool>>(
      events, kFrontEndGfxOwner, "ToggleAMBX", this, &Self::OnToggleAMBX));
  m_pSetRes.reset(Gui::NewSignal<Gui::MessageInt>(gui, kFrontEndGfxOwner, "SetRes"));
  m_pSetRefresh.reset(Gui::NewSignal<Gui::MessageInt>(gui, kFrontEndGfxOwner, "SetRefresh"));
  m_pSetWindowed.reset(Gui::NewSignal<Gui::MessageBool>(gui, kFrontEndGfxOwner, "SetWindowed"));
  m_pSetAA.reset(Gui::NewSignal<Gui::MessageInt>(gui, kFrontEndGfxOwner, "SetAA"));
  m_pSetQuality.reset(Gui::NewSignal<Gui::MessageInt>(gui, kFrontEndGfxOwner, "SetQuality"));
  m_pSetAMBX.reset(Gui::NewSignal<Gui::MessageBool>(gui, kFrontEndGfxOwner, "SetAMBX"));
  m_pAllowAmbx.reset(Gui::NewSignal<Gui::MessageBool>(gui, kFrontEndGfxOwner, "AllowAmbx"));
  // The window manager is given the address of a member of this object, so the registration must
  // not outlast the page.
  if (QyWindowManager* windows = Windows()) windows->SetResetCallback(&m_resetCallback);
}

ZORFrontEndGfx::~ZORFrontEndGfx() {
  // Takes back the callback set in the constructor; otherwise the window manager would be left
  // pointing into a destroyed object.
  if (QyWindowManager* windows = Windows()) windows->SetResetCallback(nullptr);
}

void ZORFrontEndGfx::Localize(const char* key, Gui::GString<char16_t>& text) const {
  if (ZORLocalStringManager* strings = ZORLocalStringManager::Find()) {
    strings->Translate(key, text);
    return;
  }
  // Without a string manager the key itself becomes the text, so the page shows "FE_HIGH" rather
  // than nothing.
  text.Assign(Widen(key).c_str());
}

bool ZORFrontEndGfx::FileExists(const char* name) const {
  XQPlatform* platform = XQPlatform::FindPlatform();
  // The new file object is owned here and is used only to ask whether the name exists. Without a
  // platform each file counts as missing.
  std::unique_ptr<XQFile> file(platform ? platform->CreateFile() : nullptr);
  if (!file) return false;
  file->SetPathAndName(name);
  return file->Exists();
}

void ZORFrontEndGfx::LoadSettingsFile(const char* name, bool fromDisk, std::uint32_t flag) {
  QyFileManager* files = QyFileManager::Find();
  QyROSManager* overlay = QyROSManager::Find();
  // A missing manager, like a file that cannot be opened below, leaves the settings as they are
  // and reports nothing.
  if (!files || !overlay) return;
  std::unique_ptr<QyTextFile> file(files->OpenTextFile(name, fromDisk));
  if (file) overlay->LoadSettingsFile(file.get(), flag);
}

void ZORFrontEndGfx::Init() {
  // A display without a mode of at least 800 x 600 (a small or a virtual
  // one, where the game runs in its window) leaves the page without
  // choices: the game goes on rather than ending at its start.
  if (HasModeForThePage()) {
    // `BuildModeList` treats an empty result as a fatal error, which is why it is called only
    // after a suitable mode has been found.
    BuildModeList();
  } else {
    QyDebugLine("The display offers no mode of at least 800 x 600: the graphics options are not offered.\n");
  }
  // Has to come before `ShowCurrentSettings`, which shows the applied quality determined here. The
  // mode list must be ready by then too, since the current size is looked up in it.
  InitQuality();
  ShowCurrentSettings();
  Emit(m_pAllowAmbx.get(), true);
}

bool ZORFrontEndGfx::HasModeForThePage() {
  QyWindowManager* windows = Windows();
  if (!windows) return false;
  const auto& modes = windows->GetDisplayModes();
  for (std::uint32_t i = 0; i < modes.GetCount(); ++i) {
    if (IsPageMode(modes[i])) return true;
  }
  return false;
}

void ZORFrontEndGfx::BuildModeList() {
  m_modes.clear();
  m_pNumModes->Set(0);
  if (QyWindowManager* windows = Windows()) {
    const auto& modes = windows->GetDisplayModes();
    for (std::uint32_t i = 0; i < modes.GetCount(); ++i) {
      if (IsPageMode(modes[i])) {
        // Stores the index in the full list, not the mode itself. With 640x480, 800x600 and
        // 1024x768 on offer, `m_modes` becomes {1, 2} and "NumModes" ends at 2.
        m_modes.push_back(i);
        m_pNumModes->Set(static_cast<std::int32_t>(m_modes.size()));
      }
    }
  }
  if (m_modes.empty())
    XQFatalError(__FILE__, __LINE__, "Assert failure: (%s)", "m_numDisplayModes.GetValue()>0");
}

// Turns a count among the available qualities into an index in `m_qualities`, or -1 when there are
// not that many. If only the second of the four entries is missing, 0 gives 0, 1 gives 2, 2 gives
// 3, and 3 gives -1.
std::int32_t ZORFrontEndGfx::QualityPosition(std::int32_t quality) const {
  std::int32_t seen = 0;
  for (std::int32_t i = 0; i < kNumQualities; ++i) {
    if (!m_qualities[static_cast<std::size_t>(i)].available) continue;
    if (seen == quality) return i;
    ++seen;
  }
  return -1;
}

void ZORFrontEndGfx::InitQuality() {
  std::int32_t available = 0;
  for (Quality& quality : m_qualities) {
    // A quality already marked available is not looked up again, so its mark holds even when its
    // file cannot be found.
    if (!quality.available) quality.available = FileExists(quality.file);
    if (quality.available) ++available;
  }
  m_pNumQualityModes->Set(available);
  QyDisplaySettings stored = CurrentSettings();
  std::int32_t detail = 0;
  // Only the detail number is used here; the display record is filled because the call asks for
  // one. When nothing can be read the quality starts as 0.
  m_appliedQuality = ReadVideoSettings(&stored, &detail) ? detail : 0;
  // The stored number is used as an array index on the next line, so one outside 0 to 3 has to be
  // replaced first.
  if (m_appliedQuality < 0 || m_appliedQuality > 3) m_appliedQuality = kHighQuality;
  if (!m_qualities[static_cast<std::size_t>(m_appliedQuality)].available) {
    // The stored quality's file is missing, so the first available entry is taken; with none
    // available the index stays 0.
    m_appliedQuality = 0;
    for (std::int32_t i = 0; i < kNumQualities; ++i) {
      if (m_qualities[static_cast<std::size_t>(i)].available) {
        m_appliedQuality = i;
        break;
      }
    }
  }
  m_chosenQuality = m_appliedQuality;
  // Loaded straight away, without waiting for "Apply", so the stored quality is in effect from the
  // start.
  LoadQualitySettings(m_appliedQuality);
  Emit(m_pSetQuality.get(), m_chosenQuality);
}

void ZORFrontEndGfx::LoadQualitySettings(std::int32_t quality) {
  // The base file is loaded first each time and the quality's own file after it. When the quality
  // has no position, only the base file is loaded.
  LoadSettingsFile(kBaseSettings, true, 0);
  const std::int32_t position = QualityPosition(quality);
  if (position < 0) return;
  const Quality& entry = m_qualities[static_cast<std::size_t>(position)];
  LoadSettingsFile(entry.file, entry.fromDisk, 1);
}

void ZORFrontEndGfx::ShowCurrentSettings() {
  // A switch toggled but not applied goes back to the output's state.
  QyAmBXLiteManager* ambient = QyAmBXLiteManager::Find();
  m_bAmbx = ambient && ambient->IsEnabled() != 0 && m_bAmbxConnected;
  ZORFrontEndText* text = m_pManager ? m_pManager->GetText() : nullptr;
  if (m_modes.empty()) {
    // No display choices to show; the text options on the page still drop
    // what was not applied.
    if (text) text->ShowCurrentSettings();
    return;
  }
  SelectFromSettings(CurrentSettings());
  m_chosenQuality = m_appliedQuality;
  Emit(m_pSetQuality.get(), m_chosenQuality);
  if (text) text->ShowCurrentSettings();
  // Comes last because the texts are built from the positions that `SelectFromSettings` and the
  // line for the quality have just set.
  RefreshTexts();
}

// Counts the chosen mode's rates and looks for `rate` among them. With rates 60, 75 and 85, asking
// for 75 gives a count of 3 and position 1. Asking for 100 gives position 0, and `m_chosenRate`
// becomes 60 only if `keepFirstRate` is set; otherwise it keeps its earlier value.
void ZORFrontEndGfx::CountRefreshRates(std::uint32_t rate, bool keepFirstRate) {
  // Position and count are reset before the checks, so an early return leaves "no rates" and not
  // the numbers of the mode chosen before.
  m_chosenRefresh = 0;
  std::int32_t count = 0;
  m_pRefreshModes->Set(0);
  QyWindowManager* windows = Windows();
  if (!windows || m_chosenMode < 0 || static_cast<std::size_t>(m_chosenMode) >= m_modes.size()) return;
  const QyDisplayModeRecord& mode =
      windows->GetDisplayModes()[m_modes[static_cast<std::size_t>(m_chosenMode)]];
  bool found = false;
  for (std::uint32_t i = 0; i < kMaxRefreshRates && mode.m_auiRefreshRates[i] != 0; ++i) {
    m_pRefreshModes->Set(++count);
    // The loop goes on after a match because it also has to finish the count; `found` makes the
    // first match stand.
    if (!found && mode.m_auiRefreshRates[i] == rate) {
      m_chosenRefresh = static_cast<std::int32_t>(i);
      m_chosenRate = rate;
      found = true;
    }
  }
  if (!found && keepFirstRate && mode.m_auiRefreshRates[0] != 0) m_chosenRate = mode.m_auiRefreshRates[0];
}

void ZORFrontEndGfx::SelectFromSettings(const QyDisplaySettings& settings) {
  // Works on a copy because `BuildAAList` may correct the anti-aliasing index in the record it is
  // given.
  QyDisplaySettings record = settings;
  QyWindowManager* windows = Windows();
  m_chosenMode = 0;
  if (windows) {
    const auto& modes = windows->GetDisplayModes();
    for (std::size_t i = 0; i < m_modes.size(); ++i) {
      const QyDisplayModeRecord& mode = modes[m_modes[i]];
      // Only width and height are compared, so among modes of equal size the first is taken. A
      // size that is not in the list leaves position 0.
      if (mode.m_uiWidth == record.m_uiWidth && mode.m_uiHeight == record.m_uiHeight) {
        m_chosenMode = static_cast<std::int32_t>(i);
        break;
      }
    }
  }
  // This stays as the wanted rate if the mode does not offer the record's own, since the call
  // below leaves `m_chosenRate` alone when it finds nothing.
  m_chosenRate = 60;
  CountRefreshRates(record.m_uiRefreshRate, false);
  BuildAAList(record);
  Emit(m_pSetRes.get(), m_chosenMode);
  Emit(m_pSetRefresh.get(), m_chosenRefresh);
  m_bWindowed = record.m_uiWindowed != 0;
  Emit(m_pSetWindowed.get(), m_bWindowed);
}

// Lists the anti-aliasing modes that fit the windowed state and carries the choice over by its
// sample count, because the indices differ between the two states. Suppose modes 0 and 1 are full
// screen with 0 and 4 samples, and 2 and 3 are windowed with the same. Index 1 with windowed set
// then gives the list {2, 3} and position 1.
void ZORFrontEndGfx::BuildAAList(QyDisplaySettings& settings) {
  QyWindowManager* windows = Windows();
  const std::uint32_t total = windows ? windows->GetAntiAliasModes().GetCount() : 0;
  if (total == 0) {
    XQFatalError(__FILE__, __LINE__, "Assert failure: (%s)", "g_QyWindowManager.GetAAModes().GetSize()>0");
    return;
  }
  const auto& modes = windows->GetAntiAliasModes();
  const std::uint32_t windowed = settings.m_uiWindowed != 0 ? 1u : 0u;
  m_aaModes.clear();
  for (std::uint32_t i = 0; i < total; ++i) {
    // Both flags are first brought to 0 or 1, so differing non-zero values still count as equal.
    if ((modes[i].m_uiWindowed != 0 ? 1u : 0u) == windowed) m_aaModes.push_back(i);
  }
  m_pAAModes->Set(static_cast<std::int32_t>(m_aaModes.size()));
  if (m_aaModes.empty()) {
    XQFatalError(__FILE__, __LINE__, "Assert failure: (%s)", "m_antiAliasIndices.Size()>0");
    return;
  }
  // The record's index is unsigned: one read back as negative is beyond the
  // list too.
  if (settings.m_uiAntiAlias >= total) settings.m_uiAntiAlias = 0;
  const std::uint32_t samples = modes[settings.m_uiAntiAlias].m_uiMultisampleType;
  // If no mode in the new list has the same number of samples, the choice falls back to its first
  // entry.
  m_chosenAA = 0;
  for (std::size_t i = 0; i < m_aaModes.size(); ++i) {
    if (modes[m_aaModes[i]].m_uiMultisampleType == samples) {
      m_chosenAA = static_cast<std::int32_t>(i);
      break;
    }
  }
  Emit(m_pSetAA.get(), m_chosenAA);
  Emit(m_pSetQuality.get(), m_appliedQuality);
}

void ZORFrontEndGfx::RefreshTexts() {
  if (m_chosenMode < 0) {
    XQFatalError(__FILE__, __LINE__, "Assert failure: (%s)", "m_modeIndex >= 0");
    return;
  }
  QyWindowManager* windows = Windows();
  if (windows && static_cast<std::size_t>(m_chosenMode) < m_modes.size()) {
    const QyDisplayModeRecord& mode =
        windows->GetDisplayModes()[m_modes[static_cast<std::size_t>(m_chosenMode)]];
    char text[64];
    std::snprintf(text, sizeof text, "%ix%ix%i", static_cast<int>(mode.m_uiWidth),
                  static_cast<int>(mode.m_uiHeight), static_cast<int>(mode.m_uiBitsPerPixel));
    // A mode of 1024 by 768 with 32 bits is shown as "1024x768x32".
    m_pResolution->Set(Gui::GString<char16_t>(Widen(text).c_str()));
    // The position is checked against the array's length before it is used; one outside gives
    // "0Hz".
    const std::uint32_t rate =
        m_chosenRefresh >= 0 && static_cast<std::uint32_t>(m_chosenRefresh) < kMaxRefreshRates
            ? mode.m_auiRefreshRates[m_chosenRefresh]
            : 0;
    std::snprintf(text, sizeof text, "%iHz", static_cast<int>(rate));
    m_pRefresh->Set(Gui::GString<char16_t>(Widen(text).c_str()));
  }
  RefreshTranslatedTexts();
  // The switch shows what "Apply" will do: the choice, which follows the
  // output's state wherever the page shows the settings in force.
  Emit(m_pSetAMBX.get(), m_bAmbx);
}

// Holds the texts that need `Localize` apart from the plain numbers. Anti-aliasing with 0 samples
// shows the translation of "OFF", while 4 samples show "4x" untranslated.
void ZORFrontEndGfx::RefreshTranslatedTexts() {
  QyWindowManager* windows = Windows();
  if (windows && m_chosenAA >= 0 && static_cast<std::size_t>(m_chosenAA) < m_aaModes.size()) {
    const std::uint32_t samples =
        windows->GetAntiAliasModes()[m_aaModes[static_cast<std::size_t>(m_chosenAA)]].m_uiMultisampleType;
    Gui::GString<char16_t> text;
    if (samples == 0) {
      Localize("OFF", text);
    } else {
      const std::string plain = std::to_string(samples) + "x";
      text.Assign(Widen(plain.c_str()).c_str());
    }
    m_pAA->Set(text);
  }
  // Starts empty and stays so when the chosen quality has no position, which clears the old name
  // from the page.
  Gui::GString<char16_t> quality;
  const std::int32_t position = QualityPosition(m_chosenQuality);
  if (position >= 0) Localize(m_qualities[static_cast<std::size_t>(position)].key, quality);
  m_pQuality->Set(quality);
}

void ZORFrontEndGfx::ShowFailure() {
  Gui::GString<char16_t> text;
  Localize("FE_GFX_FAIL", text);
  // Without a manager or a dialog the failure is not shown.
  if (ZORFrontEndDialog* dialog = m_pManager ? m_pManager->GetDialog() : nullptr) dialog->Show(text);
}

void ZORFrontEndGfx::InitAmbx(const QySgAmBxLiteNode* connection) {
  // A null connection counts as not connected. The result is kept because `ShowCurrentSettings`
  // and `OnSetDefaults` need it later.
  m_bAmbxConnected = connection && connection->IsConnected() != 0;
  m_bAmbx = false;
  Emit(m_pAllowAmbx.get(), !m_bAmbxConnected);
  QyAmBXLiteManager* ambient = QyAmBXLiteManager::Find();
  m_bAmbx = ambient && ambient->IsEnabled() != 0 && m_bAmbxConnected;
  // Writes the combined state back, so an output that was enabled is turned off when there is no
  // connection.
  if (ambient) ambient->SetEnabled(m_bAmbx ? 1u : 0u);
  Emit(m_pSetAMBX.get(), m_bAmbx);
}

void ZORFrontEndGfx::OnChangeRes(Gui::MessageInt& message) {
  // Positions the page does not offer are ignored.
  if (message.value < 0 || static_cast<std::size_t>(message.value) >= m_modes.size()) return;
  m_chosenMode = message.value;
  // Passes on the rate in Hz, not its position, since each mode has its own list. A choice of 75
  // is kept wherever the new mode lists 75; otherwise that mode's first rate becomes the choice.
  CountRefreshRates(m_chosenRate, true);
  Emit(m_pSetRefresh.get(), m_chosenRefresh);
  RefreshTexts();
}

void ZORFrontEndGfx::OnChangeRefresh(Gui::MessageInt& message) {
  QyWindowManager* windows = Windows();
  if (!windows || m_chosenMode < 0 || static_cast<std::size_t>(m_chosenMode) >= m_modes.size()) return;
  const QyDisplayModeRecord& mode =
      windows->GetDisplayModes()[m_modes[static_cast<std::size_t>(m_chosenMode)]];
  const std::int32_t i = message.value;
  // The range is tested before the array is read, and a zero entry means the position lies past
  // the end of the mode's rates.
  if (i < 0 || static_cast<std::uint32_t>(i) >= kMaxRefreshRates || mode.m_auiRefreshRates[i] == 0) return;
  m_chosenRefresh = i;
  m_chosenRate = mode.m_auiRefreshRates[i];
  RefreshTexts();
}

void ZORFrontEndGfx::OnChangeAA(Gui::MessageInt& message) {
  if (message.value < 0 || static_cast<std::size_t>(message.value) >= m_aaModes.size()) return;
  m_chosenAA = message.value;
  QyWindowManager* windows = Windows();
  const std::uint32_t total = windows ? windows->GetAntiAliasModes().GetCount() : 0;
  // `m_aaModes` was filled earlier, so its index is compared with the present length of the full
  // list; one beyond it sends the choice back to the first position.
  if (m_aaModes[static_cast<std::size_t>(m_chosenAA)] >= total) m_chosenAA = 0;
  RefreshTexts();
}

void ZORFrontEndGfx::OnChangeWindowed(Gui::MessageBool& message) {
  m_bWindowed = message.value;
  QyDisplaySettings copy = CurrentSettings();
  copy.m_uiWindowed = m_bWindowed ? 1u : 0u;
  // The chosen mode goes into the copy so that `BuildAAList` carries over the choice on the page,
  // even if it has not been applied yet.
  if (m_chosenAA >= 0 && static_cast<std::size_t>(m_chosenAA) < m_aaModes.size())
    copy.m_uiAntiAlias = m_aaModes[static_cast<std::size_t>(m_chosenAA)];
  BuildAAList(copy);
  RefreshTexts();
  // `BuildAAList` has just sent the applied quality to the control; this puts it back to the
  // quality chosen on the page.
  Emit(m_pSetQuality.get(), m_chosenQuality);
}

void ZORFrontEndGfx::OnChangeQuality(Gui::MessageInt& message) {
  // A number with no available quality behind it leads to an empty name on the page, and
  // `LoadQualitySettings` then loads just the base file.
  m_chosenQuality = message.value;
  RefreshTexts();
}

void ZORFrontEndGfx::OnToggleAMBX(Gui::MessageBool& message) {
  // Only the choice is noted; the output itself is switched in `OnApply`.
  m_bAmbx = message.value;
}

void ZORFrontEndGfx::OnSetDefaults() {
  QyDisplaySettings defaults;
  defaults.m_uiWidth = 1024;
  defaults.m_uiHeight = 768;
  defaults.m_uiColourBits = 32;
  defaults.m_uiSecondBits = 32;
  defaults.m_uiVSync = 0;
  defaults.m_uiRefreshRate = 60;
  defaults.m_uiWindowed = 0;
  defaults.m_uiShowWindowOff = 0;
  defaults.m_uiAntiAlias = 0;
  if (QyWindowManager* windows = Windows()) {
    const auto& modes = windows->GetAntiAliasModes();
    for (std::uint32_t i = 0; i < modes.GetCount(); ++i) {
      // Looks for the first full-screen mode with 2 samples. If there is none, index 0 from above
      // stays the default.
      if (modes[i].m_uiWindowed == 0 && modes[i].m_uiMultisampleType == 2) {
        defaults.m_uiAntiAlias = i;
        break;
      }
    }
  }
  std::int32_t quality = 0;
  if (m_qualities[kHighQuality].available) {
    quality = kHighQuality;
  } else {
    for (std::int32_t i = 0; i < kNumQualities; ++i) {
      if (m_qualities[static_cast<std::size_t>(i)].available) {
        quality = i;
        break;
      }
    }
  }
  // Set before `SelectFromSettings` runs, because `BuildAAList` sends this member to the quality
  // control.
  m_appliedQuality = quality;
  m_chosenQuality = quality;
  Emit(m_pSetQuality.get(), m_chosenQuality);
  m_bAmbx = m_bAmbxConnected;
  // Moves the page to the defaults without changing the display; that waits for `OnApply`.
  SelectFromSettings(defaults);
  RefreshTexts();
  if (ZORFrontEndText* text = m_pManager ? m_pManager->GetText() : nullptr) text->SetDefaults();
}

void ZORFrontEndGfx::OnApply() {
  QyWindowManager* windows = Windows();
  // Starts from the settings in force, so fields the page does not offer, such as `m_uiVSync`,
  // keep their values. Without a valid mode choice the size and the refresh rate stay as well.
  QyDisplaySettings copy = CurrentSettings();
  if (windows && m_chosenMode >= 0 && static_cast<std::size_t>(m_chosenMode) < m_modes.size()) {
    const QyDisplayModeRecord& mode =
        windows->GetDisplayModes()[m_modes[static_cast<std::size_t>(m_chosenMode)]];
    copy.m_uiWidth = mode.m_uiWidth;
    copy.m_uiHeight = mode.m_uiHeight;
    if (m_chosenRefresh >= 0 && static_cast<std::uint32_t>(m_chosenRefresh) < kMaxRefreshRates)
      copy.m_uiRefreshRate = mode.m_auiRefreshRates[m_chosenRefresh];
  }
  copy.m_uiWindowed = m_bWindowed ? 1u : 0u;
  if (m_chosenAA >= 0 && static_cast<std::size_t>(m_chosenAA) < m_aaModes.size())
    copy.m_uiAntiAlias = m_aaModes[static_cast<std::size_t>(m_chosenAA)];

  if (QyAmBXLiteManager* ambient = QyAmBXLiteManager::Find()) {
    // The output is touched only when its state differs from the choice, so applying an unrelated
    // change does not trigger the node again.
    if ((ambient->IsEnabled() != 0) != m_bAmbx) {
      ambient->SetEnabled(m_bAmbx ? 1u : 0u);
      // The state is read again after the switch, so the node is triggered only if the output
      // really is on.
      if (ambient->IsEnabled() != 0) {
        if (QyNodePtr node = ambient->FindSgByName("ambxFEScene")) node->Trigger();
      }
    }
  }
  // From here the choice counts as applied, and `ShowCurrentSettings` will return to it when later
  // choices are dropped.
  m_appliedQuality = m_chosenQuality;
  LoadQualitySettings(m_appliedQuality);
  if (windows) windows->ApplyDisplaySettings(copy);
  if (ZORFrontEndText* text = m_pManager ? m_pManager->GetText() : nullptr) text->Apply();
}
