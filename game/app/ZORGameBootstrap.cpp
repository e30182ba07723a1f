#include "game/app/ZORGameBootstrap.h"

#include "game/app/QyJovApp.h"

namespace {
bool g_bStarted = false;
}  // namespace

void ZORGameBootstrap::Startup() {
  if (g_bStarted) return;
  QyJovApp* app = QyJovApp::Find();
  if (!app) return;
  g_bStarted = true;
  app->ApplyStoredSettings();
}

void ZORGameBootstrap::Teardown() {
  g_bStarted = false;
}

bool ZORGameBootstrap::IsStarted() {
  return g_bStarted;
}
