#pragma once
// The game's camera manager.

#include <cstdint>

#include "xq/camera/XQCameraManagerForSets.h"

class XQLogicForChaptersForSetsObject;
class XQSaveItems;

/// The game's set camera manager: the framework's manager of a set's
/// cameras, made by the game application as the application's camera
/// manager and updated once per logic sub-step. It decides which point the
/// camera follows: the player by default, or a logic object that scripts
/// name, or a bone of that object's model. It also hands the camera to the
/// engine's scene camera while a cut-scene overrides it, and takes it back.
/// Main thread only.
class ZORCameraManager : public XQCameraManagerForSets {
 public:
  ZORCameraManager() = default;

  /// The saved-field list "ZORCameraManager" after its parent's (372 bytes
  /// with it): "m_boneID" (unsigned), "m_targetObject" (logic object id, -1
  /// for none).
  XQSaveItems& GetSaveItems() override;

  /// Follows the target (the player when none is set): the bone's position
  /// when a bone id is set, an actor's head (object types 102 to 107), or
  /// where the object stands; then the framework manager's update and its
  /// answer. A target object also makes camera animations look at it. A bone
  /// id the target's model lacks is fatal "Update(): currently set bone ID is
  /// not within model hierarchy.".
  std::int32_t Update(float dt) override;
  /// Takes the engine's current scene camera as the current camera state
  /// (its rotation and position rows, and its field of view) and applies the
  /// framework camera's planes again.
  void CaptureSceneCamera() override;
  /// Captures the scene camera first; when the override ends, the engine
  /// camera lets go of its area and the cut-scene loader of its scene nodes.
  void SetCameraOverride(std::int32_t flag) override;
  /// Back to following the player: no target object, no bone. Returns 0.
  std::int32_t ClearTarget() override;

  /// The bone (by id, 0 for none) and the logic object to follow (null: the
  /// player).
  void SetTargetBone(std::uint32_t boneId) { m_boneID = boneId; }
  void SetTargetObject(XQLogicForChaptersForSetsObject* logicObject) { m_targetObject = logicObject; }

  unsigned int m_boneID = 0;
  XQLogicForChaptersForSetsObject* m_targetObject = nullptr;
};
