#include "game/app/ZORGameBootstrap.h"

#include "game/app/QyJovApp.h"
#include "game/logic/ZORAnimCutsceneLoader.h"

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
  // The loader holds engine nodes and sits in the animation manager: it goes
  // before the engine's managers.
  ZORAnimCutsceneLoader::Destroy();
  g_bStarted = false;
}

bool ZORGameBootstrap::IsStarted() {
  return g_bStarted;
}
