#pragma once
// A model over an engine entity.

#include <array>
#include <cstdint>

#include "xq/maths/XQMatrix4.h"
#include "xq/objectmanager/XQModel.h"

class QySgAnimatorNode;
class QySgEntityNode;
class QySgNode;
class SgNodeJovFaceAnimator;
class XQInstanceUserData;

/// The framework's model of an engine entity: the entity's animator gives
/// the bone matrices, and a transform node places it in the engine area
/// that contains it. Made empty (with an empty frame hierarchy), named,
/// given its entity once (`SetEntity`) and optionally a positioning entity,
/// then placed whenever its object moves. An entity the loader gave it
/// (owned) is torn down with the model; an entity of the set's scene is only
/// released. An entity with morph targets gets a facial animator above it,
/// which then places the model, and the 23 "CID_" facial channels map onto
/// the animator's channels of those names. Main thread only.
class XQModelQy : public XQModel {
 public:
  /// The 23 facial channel names, by channel number.
  static const char* const kFacialChannelNames[ZOR_NUMBER_OF_FACIAL_DMORPH_CHANNELS];
  /// The bone whose collision sphere every model with an animator gets,
  /// the sphere's radius and its collision group bits.
  static constexpr std::int32_t kCollisionBone = 5000;
  static constexpr float kCollisionSphereRadius = 0.15f;
  static constexpr std::uint32_t kCollisionSphereGroups = 0xc0000;
  /// Squared distance a move must exceed before the model looks for its area
  /// again (0.005 units), and the lift of the point it looks from.
  static constexpr float kAreaMoveThresholdSquared = 0.000025f;
  static constexpr float kAreaLookupLift = 0.1f;

  XQModelQy();
  /// Releases everything: the user data of the entity's mesh parts are
  /// cleared (the parts may outlive the model); an owned entity is torn
  /// down, a borrowed one only released; the facial animator and the audio
  /// project are torn down; then the positioning entity and transform node
  /// are released; then the project, the file node and the workspace are
  /// torn down; then the frame hierarchy goes.
  ~XQModelQy() override;

  /// Gives the model its entity (see the steps in the source). A borrowed
  /// entity (of a set's scene) must come without workspace or file node and
  /// without morph targets ("!m_pWorkspace", "!m_pFileNode",
  /// "!hasMorphTargets").
  void SetEntity(QyNodePtr entity, bool owned = false);
  /// The node, in the walk of `SetEntity` from the root entity, whose name
  /// up to its first ':' is `name` (case-sensitive); no name: the root
  /// entity. None found is the fatal error "Positioning entity \"%s\" not
  /// found in model \"%s\".".
  void SetPositioningEntity(const char* name) override;
  QyNodePtr GetPositioningEntity() const { return m_positioningEntity; }
  /// What the loader hands over with the entity (counted references).
  void SetFileNode(QyNodePtr node) { m_pFileNode = std::move(node); }
  void SetWorkspace(QyNodePtr node) { m_pWorkspace = std::move(node); }
  void SetProject(QyNodePtr node) { m_project = std::move(node); }
  void SetAudioProject(QyNodePtr node) { m_audioProject = std::move(node); }
  bool OwnsEntity() const { return m_ownsEntity != 0; }
  /// The facial animator node, or null.
  QyNodePtr GetFaceAnimator() const { return m_pFaceAnimator; }
  /// The facial animator channel of facial channel `channel`, or -1.
  std::int32_t GetFacialChannelIndex(std::int32_t channel) const;
  /// The bone collision sphere made by `SetEntity`, or null.
  QyNodeBase* GetBoneCollisionSphere() const { return m_boneCollisionSphere.Get(); }

  std::int32_t FindBone(std::int32_t boneId) override;
  void GetBoneTransform(std::int32_t index, XQMatrix4& out) override;
  void GetBoneLocalTransform(std::int32_t index, XQMatrix4& out) override;
  void GetBoneMatrixCurrent(std::int32_t index, XQMatrix4& out) override;
  void GetBoneModelMatrix(std::int32_t index, XQMatrix4& out) override;
  void GetChannelMatrix(std::int32_t index, XQMatrix4& out) override;
  /// Up the bone's parents, each channel's bind pose relative to its
  /// parent's with what an engine animation's stream drives at `time`.
  bool GetAnimationBoneFrame(XQAnimation* animation, std::int32_t index, float time, XQMatrix4& out) override;
  /// Asserts "m_pRootEntity->m_pAnimator". The matrix is a copy held by the
  /// model until the next call.
  const XQMatrix4* GetBoneReferenceMatrices(std::int32_t index) override;
  const XQMatrix4* GetBoneReferenceMatrix(std::int32_t boneIndex) override;
  bool HasFaceAnimator() override { return m_pFaceAnimator.Get() != nullptr; }
  void SetFacialChannels(const float* weights) override;
  void SetFacialChannel(std::int32_t channel, float weight) override;
  void GetBoundingSphere(XQSphere& out) override;
  std::int32_t GetBoneInfo(std::int32_t index) override;
  /// Sets or clears the shown flag (0x200) of the root entity.
  void SetVisible(bool visible) override;
  /// On the root entity's render flags.
  void SetFlags(std::uint32_t mask, bool on) override;
  /// Places the transform node; a move above 0.005 units, or `force`,
  /// moves it into the engine area found 0.1 above its new position.
  void SetTransform(const XQMatrix4& matrix, bool force) override;
  bool IsTransformPending() override;
  void RemoveFromScene() override;
  /// Nothing for a channel outside the animator's transform channels.
  void SetChannelOverride(std::int32_t channel, float rotation, float translation, float scale,
                          const QyAnimChannelState& record) override;
  QyNodePtr GetAnimator() override;
  QyNodePtr GetEntity() override { return m_pRootEntity; }
  QyNodePtr GetTransformNode() override { return m_transformNode; }
  bool GetAnimatorParentWorldMatrix(XQMatrix4& out) override;
  void GetPosition(XQVector3& out) override;
  void CreateInstanceUserData(XQLogicObject* owner) override;
  void SetOwnerObject(XQObject* object) override;
  void RemoveFromArea() override;
  bool SetSubObjectVisibility(const char* name, bool on) override;

  QyNodePtr GetSecondNode() override { return m_transformNode; }
  void SetLocalTransform(const XQMatrix4& transform, int flag) override {
    SetTransform(transform, flag != 0);
  }

 private:
  QySgEntityNode* RootEntity() const;
  QySgAnimatorNode* Animator() const;
  SgNodeJovFaceAnimator* FaceAnimator() const;
  // The transform channel's matrix from the model-space matrices of `copy`,
  // or null when there is none (no animator, no arrays, index out of range).
  const QyMatrix44* ModelMatrix(std::int32_t index, std::uint32_t copy) const;
  // Calls `visit` on the user data of the root entity and every transform
  // node below it, in the walk's order.
  template <class Visit>
  void ForEachUserData(Visit visit) const;

  QyNodePtr m_pFileNode;
  QyNodePtr m_pWorkspace;
  QyNodePtr m_project;
  QyNodePtr m_transformNode;
  QyNodePtr m_pRootEntity;
  QyNodePtr m_positioningEntity;
  QyNodePtr m_pFaceAnimator;
  QyNodePtr m_audioProject;
  QyNodePtr m_boneCollisionSphere;
  std::array<std::int32_t, ZOR_NUMBER_OF_FACIAL_DMORPH_CHANNELS> m_facialChannelMap = [] {
    std::array<std::int32_t, ZOR_NUMBER_OF_FACIAL_DMORPH_CHANNELS> map{};
    map.fill(-1);
    return map;
  }();
  std::int32_t m_ownsEntity = 0;
  XQMatrix4 m_referenceCopy;
};
