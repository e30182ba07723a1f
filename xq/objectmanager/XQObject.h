#pragma once
// An object placed in a set.

#include <cstdint>

#include "xq/maths/XQMatrix4s.h"

class XQAnimationControllerDMorph;
class XQAnimationControllerSkeleton;
class XQCollisionModel;
class XQFrame;
class XQLogicForChaptersForSetsObject;
class XQModel;
class XQObjectManager;
class XQRenderer;
class XQSaveGameChunkHeader;
class XQSaveItems;
struct XQSaveItemsReadContext;
struct XQSaveItemsWriteContext;

/// How a placed object is drawn.
enum XQOBJECT_RENDERING_MODE : std::int32_t {
  XQOBJECT_RENDERING_MODE_NORMAL = 0,
};

/// Anything the framework positions, animates and draws in a set; the graphic
/// half of a positioned logic object. Saved games refer to one by a save code
/// (`XQEncodeSavePointer`). Owns its animation controllers; its models and
/// collision model are given to it and not owned. So far what saved games
/// keep and what the logic asks of it exist.
class XQObject {
 public:
  XQObject() = default;
  /// Deletes the animation controllers.
  virtual ~XQObject();
  XQObject(const XQObject&) = delete;
  XQObject& operator=(const XQObject&) = delete;

  /// The list "XQObject" (no parent, 120 bytes): the drawing and shadow
  /// settings, the two animation controllers' chunk numbers, the logic object
  /// and bone it is attached to, the local transform, and the chunk number of
  /// the model's engine pose ("QYANIM8R").
  virtual XQSaveItems& GetSaveItems();

  /// The object's local transform.
  virtual const XQMatrix4& GetLocalTransform() const { return m_localTransform; }
  /// Sets the local transform and places the model by it with `flag`.
  virtual void SetLocalTransform(const XQMatrix4& transform, int flag);

  /// "Animator(Hack)": writes the model's engine pose into a chunk
  /// "QYANIM8R" and returns its number; 0 (nothing written) without a model,
  /// its second node or its entity.
  std::uint32_t SaveAnimator(const XQSaveItemsWriteContext& context);
  /// Restores the pose from the chunk; true with nothing to restore; false
  /// when the chunk is shorter than the pose it must hold.
  bool LoadAnimator(const XQSaveItemsReadContext& context, const XQSaveGameChunkHeader& chunk);

  XQModel* GetModel() const { return m_model; }
  /// Shows the model (here: `AttachModel`; the runtime objects make their
  /// controllers for it).
  virtual void SetModel(XQModel* model) { AttachModel(model); }
  /// Stores the model.
  void AttachModel(XQModel* model) { m_model = model; }
  /// Forgets the model (not deleted); 0.
  virtual int RemoveModel();

  /// A further model that gets the same pose; not owned.
  XQModel* GetSecondModel() const { return m_secondModel; }
  virtual void SetSecondModel(XQModel* model) { m_secondModel = model; }
  virtual void ClearSecondModel() { m_secondModel = nullptr; }

  /// The collision model; not owned.
  XQCollisionModel* GetCollisionModel() const { return m_collisionModel; }
  virtual void SetCollisionModel(XQCollisionModel* model) { m_collisionModel = model; }
  virtual void RemoveCollisionModel() { m_collisionModel = nullptr; }
  void EnableCollisions() { m_collisionModelEnabled = 1; }
  void DisableCollisions() { m_collisionModelEnabled = 0; }

  /// The frame that places the object (not owned here; null when the
  /// object has none).
  XQFrame* GetFrame() const { return m_frame; }

  /// The object manager the object is registered with, or null.
  XQObjectManager* GetObjectManager() const { return m_objectManager; }
  void SetObjectManager(XQObjectManager* manager) { m_objectManager = manager; }
  void ClearObjectManager() { m_objectManager = nullptr; }

  /// One logic sub-step of the object; the model's pose and the collision
  /// model follow with the models over engine entities.
  virtual void Update(float dt) { static_cast<void>(dt); }
  /// Draws the object's model when rendering is enabled; then a hook after
  /// it (the object manager skips the hook for types 4 to 6).
  virtual void Render(XQRenderer* renderer);
  virtual void PostRender(XQRenderer* renderer) { static_cast<void>(renderer); }

  /// Shows or hides the model; nothing without one.
  void SetModelVisible(bool visible);

  /// Stops every animation of both controllers and detaches the object from
  /// any bone.
  virtual void Deactivate();
  /// Hangs the object from a bone of a logic object's model, and back.
  void AttachToModel(XQLogicForChaptersForSetsObject* logicObject, int bone);
  void DetachFromModel();

  int m_type = 0;
  unsigned int m_isAffectedByShadow = 0;
  unsigned int m_castsShadow = 0;
  float m_shadowStrength = 1.0f;
  float m_shadowRadius = 3.0f;
  unsigned int m_collisionModelEnabled = 1;
  unsigned int m_renderingEnabled = 1;
  int m_renderingPriority = 0;
  XQOBJECT_RENDERING_MODE m_renderingMode = XQOBJECT_RENDERING_MODE_NORMAL;
  XQAnimationControllerSkeleton* m_skeletalAnimationController = nullptr;
  XQAnimationControllerDMorph* m_dmorphAnimationController = nullptr;
  XQLogicForChaptersForSetsObject* m_pAttachedToModel = nullptr;
  int m_attachedToBone = -1;

 protected:
  XQModel* m_model = nullptr;
  XQModel* m_secondModel = nullptr;
  XQCollisionModel* m_collisionModel = nullptr;
  XQFrame* m_frame = nullptr;
  XQObjectManager* m_objectManager = nullptr;
  XQMatrix4s m_localTransform;
};
