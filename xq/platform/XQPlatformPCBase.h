#pragma once
// What every PC platform shares: sleeping, the debug console, the two locks.

#include <cstdint>
#include <memory>

#include "xq/platform/XQPlatform.h"

namespace platform {
class Console;
class Platform;
class Window;
}  // namespace platform

/// The platform part common to PC builds. Constructing it points the
/// framework's lock hooks (`XQLockHooks.h`) at two process-wide locks;
/// destroying it puts back the hooks that do nothing and deletes the locks.
/// Main thread only (the locks excepted).
class XQPlatformPCBase : public XQPlatform {
 public:
  XQPlatformPCBase();
  ~XQPlatformPCBase() override;

  /// Sleeps on the platform layer's clock.
  void Sleep(std::uint32_t milliseconds) override;

  /// The first call opens the console (the process's standard output, see
  /// `platform::TerminalConsole`) and writes in grey (7) on black (0),
  /// whatever colours it asks for; later calls change the console's colours
  /// when they differ from the current ones. Then writes `length` characters
  /// of `text` (null writes nothing). True when they were written.
  bool WriteConsole(std::uint8_t foreground, std::uint8_t background, const char* text,
                    std::uint32_t length) override;

  /// The main window, or null before start-up (not owned).
  platform::Window* GetMainWindow() const { return m_mainWindow; }
  /// The program instance given to start-up, or null before it (not owned).
  platform::Platform* GetInstance() const { return m_instance; }

  /// Uses `console` in place of the process's own (tests); only before the
  /// first `WriteConsole`.
  void SetConsole(std::unique_ptr<platform::Console> console);

 protected:
  platform::Window* m_mainWindow = nullptr;
  platform::Platform* m_instance = nullptr;

 private:
  std::unique_ptr<platform::Console> m_console;
  bool m_consoleOpen = false;
  std::uint8_t m_consoleForeground = 0;
  std::uint8_t m_consoleBackground = 0;
};
