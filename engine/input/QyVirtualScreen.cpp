/*
 * Keeps a pointer, not owned, to the one virtual screen: `SetFound` stores it, and `Get` stops
 * with a fatal error while it is null.
 */
#include "engine/input/QyVirtualScreen.h"

#include "engine/common/QyFatal.h"

namespace {

const QyVirtualScreen* g_virtualScreen = nullptr;

}  // namespace

const QyVirtualScreen& QyVirtualScreen::Get() {
  if (!g_virtualScreen) QyReportFatal(__FILE__, __LINE__, "QyWindowManager::Get: there is no window manager");
  return *g_virtualScreen;
}

void QyVirtualScreen::SetFound(const QyVirtualScreen* screen) {
  g_virtualScreen = screen;
}
