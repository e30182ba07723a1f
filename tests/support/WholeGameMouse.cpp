#include "tests/support/WholeGameMouse.h"

#include "platform/Window.h"
#include "platform/headless/HeadlessInputDevices.h"

void PlaceCursorInClient(TestPlatform& desktop, platform::Window& window, platform::Point client) {
  // The client area's top-left corner on the screen, found by placing the
  // cursor at the screen's origin.
  desktop.scriptedInput().PlaceCursor(platform::Point{0, 0});
  const platform::Point corner = desktop.input().CursorPosition(window);
  desktop.scriptedInput().PlaceCursor(platform::Point{client.x - corner.x, client.y - corner.y});
}

void SetMouseButton(TestPlatform& desktop, unsigned button, bool down) {
  desktop.scriptedInput().SetMouseButton(button, down);
}
