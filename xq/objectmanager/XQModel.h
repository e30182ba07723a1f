#pragma once
// The drawn, animatable body of a placed object.

#include <cstdint>
#include <memory>
#include <string>

#include "engine/core/QyNodePtr.h"
#include "xq/maths/XQVector3.h"

class XQAnimation;
class XQFrameHierarchyRW;
class XQLogicObject;
class XQMatrix4;
class XQObject;
class XQRenderer;
class XQSphere;
struct QyAnimChannelState;

/// The number of facial (morph) channels a model drives; the game uses the
/// same count.
inline constexpr std::int32_t ZOR_NUMBER_OF_FACIAL_DMORPH_CHANNELS = 23;

/// The framework's interface to the visible, animatable body of a placed
/// object: its name, bones, positioning entity, transform, flags and facial
/// channels. The engine-backed implementation is `XQModelQy`. Every
/// operation answers here as a model without an entity does (no bone: -1,
/// the identity, nothing done), so that stand-in models of tests and tools
/// override only what they use. Bone and channel indices out of range,
/// as scripts and saved games may pass (-1 from `FindBone` among them),
/// get the same answers. Main thread only.
class XQModel {
 public:
  XQModel();
  /// Deletes the frame hierarchy, then the name goes.
  virtual ~XQModel();
  XQModel(const XQModel&) = delete;
  XQModel& operator=(const XQModel&) = delete;

  /// Copies the name (null: no name).
  void SetName(const char* name);
  /// The name, or null.
  const char* GetName() const { return m_hasName ? m_name.c_str() : nullptr; }
  /// The frames owned with the model (its bones), or null when the model
  /// has none (an engine model makes an empty one when it is made).
  XQFrameHierarchyRW* GetFrameHierarchy() const { return m_frameHierarchy.get(); }

  /// Draws the model with the renderer.
  virtual void Render(XQRenderer* renderer) { static_cast<void>(renderer); }
  /// The index of the first animator channel with the bone id, or -1.
  virtual std::int32_t FindBone(std::int32_t boneId) { return (static_cast<void>(boneId), -1); }
  /// The entity whose frame places the model (no name: the model's root);
  /// nothing for a model without entities.
  virtual void SetPositioningEntity(const char* name) { static_cast<void>(name); }
  /// The channel's matrix of the frame being shown, in the world.
  virtual void GetBoneTransform(std::int32_t index, XQMatrix4& out);
  /// The channel's model-space matrix computed up its parents, in the world.
  virtual void GetBoneLocalTransform(std::int32_t index, XQMatrix4& out);
  /// The channel's matrix of the buffer readers use; of the frame being
  /// shown; model space up its parents (`GetChannelMatrix`).
  virtual void GetBoneMatrixCurrent(std::int32_t index, XQMatrix4& out);
  virtual void GetBoneModelMatrix(std::int32_t index, XQMatrix4& out);
  virtual void GetChannelMatrix(std::int32_t index, XQMatrix4& out);
  /// The model-space matrix bone `index` would have `time` seconds into
  /// `animation`, read from the animation without playing or applying it
  /// (channels it does not drive keep their bind pose). False, `out`
  /// untouched, for no such bone or an animation this model cannot read;
  /// always false here.
  virtual bool GetAnimationBoneFrame(XQAnimation* animation, std::int32_t index, float time, XQMatrix4& out);
  /// The channel's reference matrix (the framework's identity when there is
  /// none).
  virtual const XQMatrix4* GetBoneReferenceMatrices(std::int32_t index);
  /// The reference matrix of bone 0 (asserts "boneIndex==0").
  virtual const XQMatrix4* GetBoneReferenceMatrix(std::int32_t boneIndex);
  virtual void Refresh() {}
  /// Called after a controller applied its pose.
  virtual void Update() {}
  virtual bool HasFaceAnimator() { return false; }
  /// The 23 facial weights.
  virtual void SetFacialChannels(const float* weights) { static_cast<void>(weights); }
  /// One facial weight; asserts
  /// "channel>=0&&channel<ZOR_NUMBER_OF_FACIAL_DMORPH_CHANNELS".
  virtual void SetFacialChannel(std::int32_t channel, float weight);
  /// Centre and radius of the model (radius 1 when unknown).
  virtual void GetBoundingSphere(XQSphere& out);
  /// The second field of the channel's entry in the animator's channel
  /// table, or -1.
  virtual std::int32_t GetBoneInfo(std::int32_t index) { return (static_cast<void>(index), -1); }
  /// Shows or hides the model.
  virtual void SetVisible(bool visible) { m_visible = visible; }
  bool IsVisible() const { return m_visible; }
  /// Clears the mask's bits of the entity's render flags, then sets them
  /// when `on`.
  virtual void SetFlags(std::uint32_t mask, bool on) { static_cast<void>(mask), static_cast<void>(on); }
  /// Places the model.
  virtual void SetTransform(const XQMatrix4& matrix, bool force);
  /// Whether the object must apply its transform again before drawing.
  virtual bool IsTransformPending() { return false; }
  /// The model leaves the scene.
  virtual void RemoveFromScene() {}
  /// Overrides an animator channel with a copy of the record and three
  /// weights (rotation, translation, scale).
  virtual void SetChannelOverride(std::int32_t channel, float rotation, float translation, float scale,
                                  const QyAnimChannelState& record);
  /// Counted references to the engine nodes; null when there are none.
  virtual QyNodePtr GetAnimator() { return {}; }
  virtual QyNodePtr GetEntity() = 0;
  virtual QyNodePtr GetTransformNode() { return GetSecondNode(); }
  /// The world matrix of the animator's parent; false without an animator.
  virtual bool GetAnimatorParentWorldMatrix(XQMatrix4& out);
  /// Where the model stands.
  virtual void GetPosition(XQVector3& out) { out = XQVector3(0.0f, 0.0f, 0.0f); }
  /// Names the logic object that owns the model instance (null: none), so
  /// that a pick of the model finds its logic object.
  virtual void CreateInstanceUserData(XQLogicObject* owner) { m_ownerLogicObject = owner; }
  XQLogicObject* GetOwnerLogicObject() const { return m_ownerLogicObject; }
  /// The placed object that owns the model (none allowed).
  virtual void SetOwnerObject(XQObject* object) { static_cast<void>(object); }
  /// The model leaves the engine area it stands in.
  virtual void RemoveFromArea() {}
  /// Shows or hides the sub-node of that name (up to a ':'); false when none
  /// has it.
  virtual bool SetSubObjectVisibility(const char* name, bool on);

  /// The translation of `GetBoneTransform` and of `GetBoneLocalTransform`.
  XQVector3 GetBonePosition(std::int32_t index);
  XQVector3 GetBoneLocalPosition(std::int32_t index);

  // --- Earlier names, kept for the callers that use them ---
  /// The node whose local matrix places the model (`GetTransformNode`).
  virtual QyNodePtr GetSecondNode() = 0;
  /// `SetTransform` with `flag` as the force.
  virtual void SetLocalTransform(const XQMatrix4& transform, int flag) = 0;

 protected:
  /// Gives the model its frame hierarchy (owned).
  void SetFrameHierarchy(std::unique_ptr<XQFrameHierarchyRW> hierarchy);

 private:
  std::unique_ptr<XQFrameHierarchyRW> m_frameHierarchy;
  std::string m_name;
  bool m_hasName = false;
  XQLogicObject* m_ownerLogicObject = nullptr;
  bool m_visible = true;
};
