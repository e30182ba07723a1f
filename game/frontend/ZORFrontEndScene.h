#pragma once
// The 3D scene drawn behind the front end's menus.

#include <string>
#include <vector>

#include "engine/core/QyNodePtr.h"

class QySgWindowBaseNode;
class ZORFrontEndSceneFEControl;
class ZORFrontEndSoundCallback;
namespace Gui {
class Gui;
}  // namespace Gui

/// The front end's own 3D scene: a full-screen window, a scene root it
/// renders, the workspace file with the scene's content and a node that
/// draws the GUI after the content. Showing it switches the game's default
/// window and scene off, disables the game's enabled level scenes and hands
/// the ambient devices to the front end's script; hiding it undoes all of
/// that. Created hidden; held by the front-end manager. Main thread only.
class ZORFrontEndScene {
 public:
  /// The workspace with the scene's content.
  static constexpr const char* kSceneFile = "Data/Global/Graphics/Objects/FE_Scene/fe_scene.Qvw";

  explicit ZORFrontEndScene(Gui::Gui* gui);
  /// Hides the scene and releases its nodes.
  virtual ~ZORFrontEndScene();
  ZORFrontEndScene(const ZORFrontEndScene&) = delete;
  ZORFrontEndScene& operator=(const ZORFrontEndScene&) = delete;

  /// Loads the content when it is not loaded (a workspace that opens but
  /// does not load is fatal), puts the GUI node after it and takes the
  /// screen from the game.
  virtual void Show();
  /// Releases the content and gives the screen back to the game.
  virtual void Hide();
  /// Enables the level scenes the last `Show` disabled again.
  virtual void RestoreLevelScenes();

  /// The callback whose sounds come and go with the content (not owned;
  /// null: none).
  void SetSoundCallback(ZORFrontEndSoundCallback* callback) { m_pSoundCallback = callback; }
  ZORFrontEndSoundCallback* GetSoundCallback() const { return m_pSoundCallback; }

  bool IsLoaded() const { return static_cast<bool>(m_workspace); }
  QySgWindowBaseNode* GetWindow() const;
  QyNodeBase* GetSceneRoot() const { return m_sceneRoot.Get(); }
  QyNodeBase* GetContent() const { return m_content.Get(); }
  ZORFrontEndSceneFEControl* GetGuiNode() const;
  /// The names of the level scenes the last `Show` disabled.
  const std::vector<std::string>& GetDisabledLevels() const { return m_disabledLevels; }

 private:
  // Loads the workspace and takes its content and camera.
  void Load();
  // The default window's and scene's render flag.
  static void SetDefaultsRendering(bool rendering);
  // Starts the node of that name in the ambient-device manager (`start`),
  // or stops it.
  static void TriggerAmbient(const char* name, bool start);

  QyNodePtr m_workspace;
  QyNodePtr m_content;
  QyNodePtr m_window;
  QyNodePtr m_sceneRoot;
  QyNodePtr m_guiNode;
  Gui::Gui* m_pGui;
  ZORFrontEndSoundCallback* m_pSoundCallback = nullptr;
  std::vector<std::string> m_disabledLevels;
};
