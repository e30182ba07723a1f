#pragma once
// The test platform's mouse over the program's window, for the whole-game
// tests.

#include "platform/Rect.h"
#include "tests/support/TestPlatform.h"

namespace platform {
class Window;
}

/// The user puts the mouse cursor at `client` in `window`'s client area
/// (the program reads it at its next pass).
void PlaceCursorInClient(TestPlatform& desktop, platform::Window& window, platform::Point client);
/// The user presses or lets go of a mouse button (0 left, 1 right).
void SetMouseButton(TestPlatform& desktop, unsigned button, bool down);
