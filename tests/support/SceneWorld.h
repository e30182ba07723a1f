#pragma once
// The managers a scene needs to update and draw, headless, for tests of the
// scene graph.

#include <utility>
#include <vector>

#include "engine/render/QyWindowManager.h"
#include "engine/scene/QyCameraManager.h"
#include "engine/scene/QyLightManager.h"
#include "engine/scene/QyPortalManager.h"
#include "engine/scene/QySceneGraphManager.h"
#include "tests/support/RecordingProjectorManager.h"

class QySgCameraNode;
class QySgNode;

/// A portal manager that records each visibility pass (scene, camera).
class RecordingPortalManager : public QyPortalManager {
 public:
  void ProcessScene(QySgNode* scene, QySgCameraNode* camera) override { passes.emplace_back(scene, camera); }
  std::vector<std::pair<QySgNode*, QySgCameraNode*>> passes;
};

/// Makes the window, camera, light, projector (keeping the sections
/// offered to it), portal and scene-graph
/// managers (in that order) and runs their PostInit in the engine's order:
/// the cameras, the windows, then the scenes. Tears them down in reverse.
class SceneWorld {
 public:
  SceneWorld();
  ~SceneWorld();
  SceneWorld(const SceneWorld&) = delete;
  SceneWorld& operator=(const SceneWorld&) = delete;

  QyWindowManager windows;
  QyCameraManager cameras;
  QyLightManager lights;
  RecordingProjectorManager projectors;
  RecordingPortalManager portals;
  QySceneGraphManager scenes;
};
