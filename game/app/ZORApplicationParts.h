#pragma once
// The one place the game application makes its long-lived parts.

#include <cstdint>
#include <memory>

namespace Gui {
class Gui;
}  // namespace Gui
class XQLightManagerForSets;
class XQObjectManagerForSets;
class ZORCameraManager;
class ZORFlashingIcon;
class ZORFrontEndManager;
class ZORInputControllerPC;
class ZORLoadingThread;
class ZORLogic;
class ZORLogoManager;
class ZORObjectManagerForSets;

/// Makes the application's parts. The program uses this default, which
/// makes the game's own classes; tests derive from it to hand out recording
/// stand-ins, so that construction, frame and destruction orders can be
/// watched.
class ZORApplicationParts {
 public:
  virtual ~ZORApplicationParts() = default;

  virtual std::unique_ptr<Gui::Gui> CreateGui();
  virtual std::unique_ptr<ZORObjectManagerForSets> CreateObjectManager();
  virtual std::unique_ptr<ZORCameraManager> CreateCameraManager();
  virtual std::unique_ptr<XQLightManagerForSets> CreateLightManager();
  virtual std::unique_ptr<ZORLogic> CreateLogic(ZORObjectManagerForSets* objectManager);
  virtual std::unique_ptr<ZORFrontEndManager> CreateFrontEndManager(Gui::Gui* gui, ZORLogic* logic);
  virtual std::unique_ptr<ZORLogoManager> CreateLogoManager(Gui::Gui* gui);
  virtual std::unique_ptr<ZORLoadingThread> CreateLoadingScreen();
  virtual std::unique_ptr<ZORFlashingIcon> CreateFlashingIcon(Gui::Gui* gui);
  virtual std::unique_ptr<ZORInputControllerPC> CreateInputController(std::int32_t mouseControllerMode);
  /// Looks for the saved-games folder again (`RefreshSavedGamesFolder`).
  virtual void RefreshSavedGamesFolder();

  /// The program's parts.
  static ZORApplicationParts& Default();
};
