#pragma once
// Another platform's services on a clock that moves only when told to.

#include <optional>
#include <string>

#include "platform/Platform.h"
#include "platform/headless/ManualClock.h"

/// Every service is the wrapped platform's except the clock, which is a
/// manual one: a run of the program on the desktop backend then moves by
/// frames, as on the headless one, and gives the same result at any load.
/// The wrapped platform must outlive this one.
class ClockedPlatform final : public platform::Platform {
 public:
  explicit ClockedPlatform(platform::Platform& wrapped) : m_wrapped(wrapped) {}

  platform::WindowSystem& windows() override { return m_wrapped.windows(); }
  platform::MessageQueue& queue() override { return m_wrapped.queue(); }
  platform::CursorControl& cursor() override { return m_wrapped.cursor(); }
  platform::MessageBoxes& messageBoxes() override { return m_wrapped.messageBoxes(); }
  platform::Clipboard& clipboard() override { return m_wrapped.clipboard(); }
  platform::DebugOutput& debugOutput() override { return m_wrapped.debugOutput(); }
  platform::Clock& clock() override { return m_clock; }
  platform::InstanceLocks& instanceLocks() override { return m_wrapped.instanceLocks(); }
  platform::InputDevices& input() override { return m_wrapped.input(); }
  platform::GpuDevice& gpu() override { return m_wrapped.gpu(); }
  platform::DesktopFiles& desktopFiles() override { return m_wrapped.desktopFiles(); }
  platform::SettingsStore& settings() override { return m_wrapped.settings(); }
  platform::ScriptedKeys* scriptedKeys() override { return m_wrapped.scriptedKeys(); }
  std::optional<std::string> documentsFolder() override { return m_wrapped.documentsFolder(); }
  platform::AmbientRuntime& ambientRuntime() override { return m_wrapped.ambientRuntime(); }

  platform::ManualClock& manualClock() { return m_clock; }

 private:
  platform::Platform& m_wrapped;
  platform::ManualClock m_clock;
};
