#pragma once
// The PC platform: brings the framework's services up from the command line.

#include <cstdint>
#include <string>

#include "xq/platform/XQPlatformPCBase.h"

/// The framework's PC platform. The game derives its own platform from it,
/// fills the language folders, then calls `Init` once.
///
/// `Init` reads "-dataroot" (default "."), "-logicroot" (default: the data
/// root), "-language" (one of `XQ_LANGUAGE_NAMES`, ignoring case) and
/// "-speakers". The data root becomes the file layer's default path prefix and
/// is registered as the prefix "data", the logic root as "logic" (`XQFile`);
/// both are kept whole, however long. Destruction forgets the prefixes again.
class XQPlatformPC : public XQPlatformPCBase {
 public:
  XQPlatformPC() = default;
  /// Releases the timer, the loader, the controller manager, the renderer, the
  /// command line and the audio manager, in this order.
  ~XQPlatformPC() override;

  /// Steps the frame (`XQPlatform::FrameStep`) and returns 1 while the run
  /// flag is set or a single step is pending (always, in this program);
  /// otherwise returns 0 and leaves the frame time as it is.
  int FrameStep() override;
  /// A new `XQFilePC`; the caller owns it.
  XQFile* CreateFile() override;
  /// Null: this platform has no command pipe.
  XQCommandPipe* CreateCommandPipe() override { return nullptr; }
  /// No effect.
  void PlatformHook() override {}
  const char* GetDataRoot() override { return m_dataRoot.c_str(); }
  const char* GetLogicRoot() override { return m_logicRoot.c_str(); }

  /// Brings the services up, in this order: the instance; the command line
  /// (asserts "m_commandLine"); the data root, the logic root and their path
  /// prefixes; the language from "-language" (an unknown value is fatal:
  /// "-language: unknown language \"<value>\"."); the main window (the engine
  /// application's); the renderer; the controller manager; the timer (paused
  /// at 0); the audio manager, handed to the audio system, with the speaker
  /// setting when "-speakers" is given; the loader. The third argument is not
  /// used.
  virtual void Init(platform::Platform* instance, const char* commandLine, std::int32_t unused);
  /// Creates the renderer; asserts "m_renderer".
  virtual void CreateRenderer();
  /// The name of the main window's class: "CorvaneSoftwareWindowClass".
  virtual const char* GetWindowClassName() { return "CorvaneSoftwareWindowClass"; }
  /// The application icon's resource number; 0: none.
  virtual int GetIcon() { return 0; }
  /// A hook with no effect on any platform of this program.
  virtual void PlatformHookWithArgument(std::int32_t /*value*/) {}

  /// Sends the 16-bit text to the main window as its title (WM_SETTEXT);
  /// nothing happens while there is no main window.
  void SetWindowTitle(const char16_t* title);

 private:
  std::string m_dataRoot;
  std::string m_logicRoot;
  bool m_run = true;
  bool m_singleStep = false;
};
