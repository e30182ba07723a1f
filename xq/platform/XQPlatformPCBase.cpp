/*
 * Supplies the sleep, the debug console and the two lock hooks of a PC platform. The hooks are
 * plain functions without an object, so their mutexes live at file scope and follow the platform's
 * lifetime. The constructor creates the mutexes before it installs the hooks.
 */
#include "xq/platform/XQPlatformPCBase.h"

#include <mutex>
#include <string_view>

#include "platform/Platform.h"
#include "platform/posix/TerminalConsole.h"
#include "xq/platform/XQLockHooks.h"

namespace {

// The two locks behind the hooks; they exist while a PC platform does.
std::unique_ptr<std::mutex> g_firstLock;
std::unique_ptr<std::mutex> g_secondLock;

void EnterFirst() {
  g_firstLock->lock();
}
void LeaveFirst() {
  g_firstLock->unlock();
}
void EnterSecond() {
  g_secondLock->lock();
}
void LeaveSecond() {
  g_secondLock->unlock();
}

}  // namespace

XQPlatformPCBase::XQPlatformPCBase() {
  g_firstLock = std::make_unique<std::mutex>();
  g_secondLock = std::make_unique<std::mutex>();
  XQSetLockHooks(XQLockHooks{EnterFirst, LeaveFirst, EnterSecond, LeaveSecond});
}

XQPlatformPCBase::~XQPlatformPCBase() {
  // The hooks are taken out first, as they would otherwise lock through empty pointers.
  XQResetLockHooks();
  g_firstLock.reset();
  g_secondLock.reset();
}

void XQPlatformPCBase::Sleep(std::uint32_t milliseconds) {
  platform::CurrentPlatform().clock().Sleep(milliseconds);
}

void XQPlatformPCBase::SetConsole(std::unique_ptr<platform::Console> console) {
  m_console = std::move(console);
}

bool XQPlatformPCBase::WriteConsole(std::uint8_t foreground, std::uint8_t background, const char* text,
                                    std::uint32_t length) {
  if (!m_consoleOpen) {
    if (!m_console) m_console = platform::TerminalConsole::CreateForStandardOutput();
    m_consoleOpen = true;
    m_console->Open();
    // The requested colours are dropped here but not recorded: after a first call with 12 on 1, a
    // second such call still differs from 7 on 0 and sends the change.
    m_consoleForeground = 7;
    m_consoleBackground = 0;
  } else if (foreground != m_consoleForeground || background != m_consoleBackground) {
    m_consoleForeground = foreground;
    m_consoleBackground = background;
    m_console->SetColours(foreground, background);
  }
  if (!text) return length == 0;
  return m_console->Write(std::string_view(text, length));
}
