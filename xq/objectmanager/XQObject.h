#pragma once
// An object placed in a set.

#include <cstdint>

#include "xq/graphics/XQFrame.h"
#include "xq/maths/XQMatrix4s.h"

class XQAnimationControllerDMorph;
class XQAnimationControllerSkeleton;
class XQCollisionModel;
class XQLogicForChaptersForSetsObject;
class XQModel;
class XQObjectManager;
class XQRenderer;
class XQSaveGameChunkHeader;
class XQSaveItems;
class XQSphere;
struct XQSaveItemsReadContext;
struct XQSaveItemsWriteContext;

/// How a placed object is drawn.
enum XQOBJECT_RENDERING_MODE : std::int32_t {
  XQOBJECT_RENDERING_MODE_NORMAL = 0,
};

/// Anything the framework positions, animates and draws in a set; the graphic
/// half of a positioned logic object. Saved games refer to one by a save code
/// (`XQEncodeSavePointer`). Owns its animation controllers; its models and
/// collision model are given to it and not owned. The model carries the
/// object's collision flag (mask 0x20000): set exactly while the object has
/// a collision model with collisions enabled, and not while it hangs from
/// a bone.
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

  /// The object's local transform: its frame's, or, for an object without
  /// a frame (sectors, plain objects), the one it keeps itself.
  virtual const XQMatrix4& GetLocalTransform() const {
    return m_frame ? m_frame->GetLocalTransform() : m_localTransform;
  }
  /// Sets the local transform (into the frame when there is one) and places
  /// the model by a copy of it whose fourth column is (0, 0, 0, 1), with
  /// `flag`.
  virtual void SetLocalTransform(const XQMatrix4& transform, int flag);
  /// Moves the local transform to `position`, its rotation kept, and places
  /// the model as `XQObject::SetLocalTransform` does: that call with a copy
  /// of the transform so moved, without the copies.
  void SetLocalPosition(const XQVector3& position, int flag) {
    if (m_frame) {
      m_frame->SetLocalPosition(position);
    } else {
      m_localTransform.pos = position;
    }
    if (m_model) PlaceModel(GetLocalTransform(), flag);
  }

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
  /// Stores the model and makes this object its owner.
  void AttachModel(XQModel* model);
  /// The model forgets its owner and the object forgets the model (not
  /// deleted); 0.
  virtual int RemoveModel();

  /// A further model that gets the same pose; not owned.
  XQModel* GetSecondModel() const { return m_secondModel; }
  virtual void SetSecondModel(XQModel* model) { m_secondModel = model; }
  virtual void ClearSecondModel() { m_secondModel = nullptr; }

  /// The collision model; not owned. Setting it makes this object its owner
  /// (its levels follow the object's frame) and sends the collision flag;
  /// removing it clears the mask 0xe0000 on the model.
  XQCollisionModel* GetCollisionModel() const { return m_collisionModel; }
  virtual void SetCollisionModel(XQCollisionModel* model);
  virtual void RemoveCollisionModel();
  bool IsCollisionModelEnabled() const { return m_collisionModelEnabled != 0; }
  /// Enabling sends the collision flag (0 without a collision model);
  /// disabling sends 0.
  void EnableCollisions();
  void DisableCollisions();
  /// Sends the collision flag to the model; nothing without a model.
  void ResendCollisionFlag();

  /// The frame that places the object (not owned here; null when the
  /// object has none).
  XQFrame* GetFrame() const { return m_frame; }
  /// The facial (morph-target) animation controller, or null.
  XQAnimationControllerDMorph* GetDMorphAnimationController() const { return m_dmorphAnimationController; }

  /// The object manager the object is registered with, or null.
  XQObjectManager* GetObjectManager() const { return m_objectManager; }
  void SetObjectManager(XQObjectManager* manager) { m_objectManager = manager; }
  void ClearObjectManager() { m_objectManager = nullptr; }

  /// One logic sub-step: an object hanging from a bone takes the bone's
  /// transform (flag 1); the frame's parent is refreshed; the model takes
  /// the skeletal and then the morph pose and is brought up to date; the
  /// collision model is re-placed; the second model takes the skeletal pose
  /// and is brought up to date.
  virtual void Update(float dt);
  /// Draws the object's model when rendering is enabled (placing it again
  /// first when it asks for it); then a hook after it (the object manager
  /// skips the hook for types 4 to 6).
  virtual void Render(XQRenderer* renderer);
  virtual void PostRender(XQRenderer* renderer) { static_cast<void>(renderer); }
  /// Refreshes the model and the second model.
  virtual void UpdateModels();
  /// The model's bounding sphere; false without a model.
  virtual bool GetBoundingSphere(XQSphere& out);

  /// Shows or hides the model; nothing without one.
  void SetModelVisible(bool visible);
  /// Shows or hides the model's sub-object of that name; false without a
  /// model.
  bool SetSubObjectVisibility(const char* name, bool visible);

  /// Stops every animation of both controllers, sends the collision flag
  /// again, detaches the object from any bone and refreshes the models.
  virtual void Deactivate();
  /// Hangs the object from a bone of a logic object's model (clearing the
  /// collision flag), and back (sending it again); the object stays where
  /// the bone last placed it.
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
  // Places the model by a copy of `transform` whose fourth column is (0, 0,
  // 0, 1).
  void PlaceModel(const XQMatrix4& transform, int flag);
  // The local transform of an object without a frame.
  XQMatrix4s m_localTransform;
};
