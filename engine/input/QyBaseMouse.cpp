/*
 * Turns a cursor position in virtual-screen units into a pixel of the window's client area and
 * hands it to the platform.
 */
#include "engine/input/QyBaseMouse.h"

#include "engine/common/QyFloatToInt.h"
#include "engine/core/QyApp.h"
#include "engine/input/QyVirtualScreen.h"
#include "platform/Platform.h"
#include "platform/Window.h"

void QyBaseMouse::SetPosition(float x, float y) {
  QyApp* app = QyApp::Find();
  platform::Window* window = app ? app->GetRenderWindow() : nullptr;
  platform::Platform* instance = app ? app->GetInstance() : nullptr;
  if (!window || !instance) return;
  const QyVirtualScreen& manager = QyVirtualScreen::Get();
  const platform::Rect client = window->ClientRect();
  // With a virtual screen 800 wide and a client area 1600 wide, x = 400 gives 400 / 800 * 1600 =
  // 800.
  const float px = x / manager.GetVirtualScreenWidth() * static_cast<float>(client.Width());
  const float py = y / manager.GetVirtualScreenHeight() * static_cast<float>(client.Height());
  instance->input().SetCursorPosition(*window, platform::Point{QyFloatToInt(px), QyFloatToInt(py)});
}
