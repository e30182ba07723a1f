#pragma once
// The window procedure of the application's main window.

#include <cstdint>

namespace platform {
class Window;
}  // namespace platform

/// Handles the main window's messages for the application (`QyApp`): run
/// state changes on minimise, restore, close, ESC and quit (minimising also
/// pauses the scene, `g_scenePaused`, and restoring resumes it); the key table;
/// activation; painting; Alt+Enter; the keys that would open the window
/// menu; the close button's request (refused unless the application's
/// message callback allows it); the aspect ratio while the frame is dragged.
/// Everything else goes to the window's default handling.
std::intptr_t QyWndProc(platform::Window& window, std::uint32_t message, std::uintptr_t wParam,
                        std::intptr_t lParam);
