/*
 * Makes the long-lived parts of the game application on the heap and gives each to the caller, who
 * owns it. A part that works with the GUI, the object manager or the logic is handed that one as a
 * plain pointer, so the caller has to make those first. Only the input controller looks at the
 * running engine.
 */
#include "game/app/ZORApplicationParts.h"

#include "engine/core/QyApp.h"

#include "game/app/ZORLoadingThread.h"
#include "game/camera/ZORCameraManager.h"
#include "game/frontend/ZORFrontEndManager.h"
#include "game/frontend/ZORLogoManager.h"
#include "game/input/ZORInputControllerPC.h"
#include "game/interface/ZORFlashingIcon.h"
#include "game/logic/ZORLogic.h"
#include "game/objectmanager/ZORObjectManagerForSets.h"
#include "game/saves/ZORSavedGamesFolder.h"
#include "gui/Gui.h"
#include "xq/lights/XQLightManagerForSets.h"
#include "xq/platform/XQPlatform.h"

std::unique_ptr<Gui::Gui> ZORApplicationParts::CreateGui() {
  return std::make_unique<Gui::Gui>();
}

std::unique_ptr<ZORObjectManagerForSets> ZORApplicationParts::CreateObjectManager() {
  return std::make_unique<ZORObjectManagerForSets>();
}

std::unique_ptr<ZORCameraManager> ZORApplicationParts::CreateCameraManager() {
  return std::make_unique<ZORCameraManager>();
}

std::unique_ptr<XQLightManagerForSets> ZORApplicationParts::CreateLightManager() {
  return std::make_unique<XQLightManagerForSets>();
}

std::unique_ptr<ZORLogic> ZORApplicationParts::CreateLogic(ZORObjectManagerForSets* objectManager) {
  return std::make_unique<ZORLogic>(objectManager);
}

std::unique_ptr<ZORFrontEndManager> ZORApplicationParts::CreateFrontEndManager(Gui::Gui* gui,
                                                                               ZORLogic* logic) {
  return std::make_unique<ZORFrontEndManager>(gui, logic);
}

std::unique_ptr<ZORLogoManager> ZORApplicationParts::CreateLogoManager(Gui::Gui* gui) {
  return std::make_unique<ZORLogoManager>(gui);
}

std::unique_ptr<ZORLoadingThread> ZORApplicationParts::CreateLoadingScreen() {
  return std::make_unique<ZORLoadingThread>();
}

std::unique_ptr<ZORFlashingIcon> ZORApplicationParts::CreateFlashingIcon(Gui::Gui* gui) {
  return std::make_unique<ZORFlashingIcon>(gui);
}

std::unique_ptr<ZORInputControllerPC> ZORApplicationParts::CreateInputController(
    std::int32_t mouseControllerMode) {
  // The keyboard reads the main window's keys; without a window (no engine
  // running) the controller has no devices.
  const QyApp* app = QyApp::Find();
  // No application and an application without a window both give null here, so one test covers
  // both.
  const platform::Window* window = app ? app->GetWindow() : nullptr;
  if (!window) return std::make_unique<ZORInputControllerPC>(mouseControllerMode);
  // Precondition: where there is a window, XQPlatform must exist too, since its controller manager
  // is read.
  return std::make_unique<ZORInputControllerPC>(mouseControllerMode, window,
                                                XQPlatform::GetPlatform()->GetControllerManager());
}

void ZORApplicationParts::RefreshSavedGamesFolder() {
  ::RefreshSavedGamesFolder();
}

// The parts are made on the first call and live until the program ends. Callers share this one
// object and must not delete it.
ZORApplicationParts& ZORApplicationParts::Default() {
  static ZORApplicationParts parts;
  return parts;
}
