#pragma once
// The game's application object on the engine's application shell.

#include <cstdint>

#include "engine/common/QyString.h"
#include "engine/core/QyApp.h"
#include "engine/core/QyAppMessageCallback.h"
#include "platform/Window.h"

class QyPackFile;

/// Answers the window's close requests for the game: the game application
/// decides once it exists; until then the window may close.
class JOVQyAppMessageCallback final : public QyAppMessageCallback {
 public:
  std::uint8_t OnCloseRequest() override;
};

/// The game's application: its name, icon and messages, the video settings
/// it starts with, and its start-up hook, which opens the game's packs.
///
/// The program makes exactly one, first thing (before the engine's
/// bootstrap); construction steps that need the managers (the stored video
/// settings, which also switch the ambient output) run from the game's
/// registration step, `ApplyStoredSettings`, once the managers exist.
/// Main thread only.
class QyJovApp : public QyApp {
 public:
  /// Languages: 0 English, 1 French, 2 German, 3 Spanish, 4 Italian.
  static constexpr std::int32_t kLanguageEnglish = 0;
  /// The built-in messages this object shows.
  static constexpr std::int32_t kMsgTitle = 0;
  static constexpr std::int32_t kMsgDeviceError = 2;
  static constexpr std::int32_t kMsgRequiredFile = 3;
  static constexpr std::int32_t kMsgVirtualMemory = 5;
  static constexpr std::int32_t kMsgAlreadyRunning = 6;
  /// The icon resource number of the game's window.
  static constexpr int kIconId = 103;

  QyJovApp();
  ~QyJovApp() override;

  /// The game's application, or null.
  static QyJovApp* Find() { return ms_pJovApp; }

  /// Reads the stored video settings (defaults and first-run detection),
  /// writes them back, and puts the record into the application.
  void ApplyStoredSettings();

  int GetIcon() override { return kIconId; }
  /// Sets the engine audio manager's single-threaded flag (1 exactly when
  /// the command line holds "-compat=on"), then opens the window.
  int CreateAppWindow() override;
  /// "CalvornThessary": the single-instance lock and the window class are
  /// named after it.
  QyString GetAppName() override;
  /// A warning box with built-in message 6 in the user's language.
  void OnAlreadyRunning() override;
  /// The game's and its framework's switches (`ZORAppSettings::IsReadToken`).
  bool ReadsCommandLineToken(const char* token) const override;
  /// For the window or audio manager an error box with message 2, then the
  /// last fatal-error text to the clipboard and, when that worked, a box
  /// saying so; always 0 (the start is abandoned).
  int OnManagerInitFailed(QyManagerBase* manager) override;
  /// Title, first-run antialiasing pick, overlay reset, memory check,
  /// packs, then the game's scene root first under the default scene. 1
  /// when the game starts; 0 after a warning box.
  int GameInit() override;
  /// Detaches and releases the scene root; 1.
  int GameShutdown() override;
  /// The game's scene root (`QySgJovMain`) while the game runs, or null.
  static QyNodeBase* GetSceneRoot();

  /// The only language pack installed (0..4), or -1 when all five are (and
  /// until the packs are open).
  std::int32_t GetInstalledLanguage() const { return m_installedLanguage; }
  /// True when no video settings were stored at start (a first run).
  bool IsFirstRun() const { return m_bFirstRun; }
  /// The graphics detail level read or written at start.
  std::int32_t GetDetailLevel() const { return m_iDetailLevel; }

  /// The pack table's steps of `GameInit`: opens the packs in order and
  /// sets the installed language and base path 1. 0 when they are usable,
  /// else the built-in message that stops the start.
  std::int32_t OpenPacks();

  /// Base path 1 from a pack's first entry: the text before its first
  /// "\Data\" (ignoring case), or empty.
  static QyString BasePathOfPack(const QyPackFile& pack);

  /// The first-run antialiasing pick: the first mode with multisample type 2
  /// listed for the other presentation mode than `windowed`; -1 for none.
  static std::int32_t PickFirstRunAntiAlias(std::uint32_t windowed);

  /// The picture of the game's window (icon 103): 32 x 32 pixels.
  static platform::IconImage MakeIcon();

  /// The screenshot folder: "calvorn" under $XDG_DATA_HOME, else under
  /// ~/.local/share; empty when neither is known.
  static QyString ScreenshotFolder(const char* xdgDataHome, const char* home);

 private:
  void ShowBox(std::int32_t textId, std::int32_t language, bool error);

  static QyJovApp* ms_pJovApp;
  std::int32_t m_installedLanguage = -1;
  std::int32_t m_iDetailLevel = 0;
  bool m_bFirstRun = false;
  JOVQyAppMessageCallback m_callback;
};
