#pragma once
// The game application on the framework's application.

#include <memory>

#include "game/app/ZORAppSettings.h"
#include "xq/application/XQApplicationForChaptersForSets.h"

class XQNamedDataStore;
class XQPlatform;
class XQUnicodeTextArray;
class ZORLogicCore;

namespace Gui {
class GuiFileBase;
}  // namespace Gui

/// The game's application object: its command-line settings, its start, its
/// per-frame update and render, its shutdown and its answer to the window's
/// close requests. One exists at a time, made by the game's scene root.
///
/// So far it reads and checks its command line; the application's states
/// (logos, front end, game, loading) come with the game. Main thread only.
class ZORApplication : public XQApplicationForChaptersForSets {
 public:
  /// Builds the framework part and reads the command line.
  explicit ZORApplication(XQPlatform* platform);
  ~ZORApplication() override;

  /// The game application, or null.
  static ZORApplication* Find() { return ms_pApplication; }
  /// The game application; a fatal error when none exists.
  static ZORApplication& Get();

  /// Reads the platform's command line into the settings (none: defaults).
  void ReadCommandLine();
  /// 1 for the switch's value "on", 0 for "off"; other values are fatal.
  int GetSwitchValue(const char* switchName);

  /// Starts the application: validates the log-channel switches.
  virtual void Start();
  virtual void Update() {}
  virtual void Render() {}
  virtual void Shutdown() {}
  /// Whether the program may close now; always so until the application's
  /// states exist.
  virtual bool OnCloseRequest() { return true; }

  bool IsSfxOn() override { return m_settings.m_sfx != 0; }
  bool IsMusicOn() override { return m_settings.m_music != 0; }

  const ZORAppSettings& GetSettings() const { return m_settings; }

  /// The GUI's file factory: a new `JOVGuiFile` for the name, owned by the
  /// caller.
  static Gui::GuiFileBase* CreateGuiFile(const char* fileName);

  /// Loads the global translated texts of the platform's language through
  /// the logic core (`ZORLogicCore::LoadSectionText`; a missing file is
  /// asserted "ptrTextFile", one that does not load is fatal: "Failed to load
  /// global translatable text file '%s'") and, the first time, the key index
  /// "gui_text_lookup.txt" of the global logic data.
  static void LoadGlobalTranslatableText(ZORLogicCore* core);
  /// The text of a key: its number in the block "gui_text" of the key index
  /// (not an integer: the store's type assertion; negative: "textIndex >=
  /// 0"), then that text of the table, or the table's default text when it
  /// has none. Null when the key has no entry or nothing is loaded.
  static const char16_t* GetTranslatedText(const char* key);
  /// Forgets the key index and the texts (done when the application goes).
  static void ReleaseGlobalTexts();

 protected:
  ZORAppSettings m_settings;

 private:
  static ZORApplication* ms_pApplication;
  static std::unique_ptr<XQNamedDataStore> ms_ptrTextGlobalIndex;
  static std::unique_ptr<XQUnicodeTextArray> ms_ptrTextArray;
};
