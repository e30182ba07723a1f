/*
 * Wraps an engine entity tree as a model: it places the tree in the world, reads bone matrices
 * from its animator, drives facial morph weights and links nodes back to framework objects.
 * SetEntity comes first, because it fills the root, transform and positioning pointers, the facial
 * channel map and the per-node user data that the other methods read. Queries go through
 * RootEntity and Animator, which look the nodes up afresh on each call, and mostly fall back to
 * identity, -1 or null when there is no entity. SetTransform writes the transform node, refreshes
 * world matrices down to the positioning entity and moves the model between areas. The destructor
 * undoes these links in a fixed order.
 */
#include "xq/objectmanager/XQModelQy.h"

#include <cmath>
#include <cstring>
#include <vector>

#include "engine/core/QyFrameState.h"
#include "engine/core/QySgNode.h"
#include "engine/physics/QyCreateAttachedSphereBody.h"
#include "engine/scene/QyAnimChannelState.h"
#include "engine/scene/QyAreaManager.h"
#include "engine/scene/QyDefAnimatorNode.h"
#include "engine/scene/QyResEntityBase.h"
#include "engine/scene/QySgAnimatorNode.h"
#include "engine/scene/QySgAreaNode.h"
#include "engine/scene/QySgEntityNode.h"
#include "engine/scene/SgNodeJovFaceAnimator.h"
#include "xq/animation/XQAnimationQy.h"
#include "xq/graphics/XQFrameHierarchyRW.h"
#include "xq/graphics/XQInstanceUserData.h"
#include "xq/maths/XQSphere.h"
#include "xq/util/XQFatalError.h"

// Position in this table is the facial channel number, the same index as in m_facialChannelMap and
// in the weights given to SetFacialChannels. SetEntity passes the strings to the face animator
// exactly as spelled here, so correcting a spelling would change which channel is looked up.
const char* const XQModelQy::kFacialChannelNames[ZOR_NUMBER_OF_FACIAL_DMORPH_CHANNELS] = {
    "CID_RIGHT_EYE_CLOSED",
    "CID_LEFT_EYE_CLOSED",
    "CID_LEFT_EYEBROW_RAISED",
    "CID_RIGHT_EYEBROW_RAISED",
    "CID_VISEME_AAA",
    "CID_VISEME_EEE",
    "CID_VISEME_OOO",
    "CID_VISEME_FVL",
    "CID_VISEME_MBP",
    "CID_MOUTH_SMILE",
    "CID_MOUTH_SHOCKED",
    "CID_MOUTH_SAD",
    "CID_MOUTH_ANNOYED",
    "CID_EYES_WIDE",
    "CID_EYES_NARROW",
    "CID_LEFT_EYEBROW_DOWN",
    "CID_RIGHT_EYEBROW_DOWN",
    "CID_EXTRA1",
    "CID_EXTRA2",
    "CID_MOUTH_ANGRY_INPROGRESS",
    "CID_MOUTH_SUPRISE",
    "CID_VISEME_LLL",
    "CID_VISEME_SHH",
};

namespace {

// The walk of a model's nodes from `start`: a node, then the nodes after it
// in its parent's child list (each with everything below it), then its own
// children. Iterative, so that long sibling lists cannot exhaust the stack.
template <class Visit>
void WalkFrom(QySgNode* start, Visit visit) {
  // Example: a root with children A and B, where A has a child A1. WalkModel visits the root, then
  // this stack yields A, B, A1. The order matters to FindNamed, which keeps the first match.
  std::vector<QySgNode*> pending;
  if (start) pending.push_back(start);
  while (!pending.empty()) {
    QySgNode* node = pending.back();
    pending.pop_back();
    // The children wait until the following siblings and their subtrees
    // are done.
    if (QySgNode* child = node->GetFirstChild()) pending.push_back(child);
    // Pushed after the child so that it is popped before it. Both links are read before the visit,
    // so what the visit does to this node's links does not change the nodes already queued.
    if (QySgNode* next = node->GetNextSibling()) pending.push_back(next);
    if (visit(node)) return;
  }
}

// The root, then the walk of its children (its own siblings are not visited).
// `visit` answers true to stop.
template <class Visit>
void WalkModel(QySgNode* root, Visit visit) {
  // A stop on the root ends the whole walk. The root's siblings are left out because they are not
  // part of this model.
  if (!root || visit(root)) return;
  WalkFrom(root->GetFirstChild(), visit);
}

// Whether the node's name, up to its first ':' (whole without one), is
// `name` exactly.
bool NameMatches(const QySgNode* node, const char* name) {
  // "Head:2" and "Head" both match "Head", since the compared length is 4 in each case; "Header"
  // has length 6 and does not. An unnamed node matches nothing.
  const char* own = node->GetName();
  if (!own) return false;
  const char* colon = std::strchr(own, ':');
  const std::size_t length = colon ? static_cast<std::size_t>(colon - own) : std::strlen(own);
  return std::strlen(name) == length && std::strncmp(own, name, length) == 0;
}

// Returns the first match in walk order, so among duplicates a sibling later in the list wins over
// a node deeper down. Null when the root is null or no name fits.
QySgNode* FindNamed(QySgNode* root, const char* name) {
  QySgNode* found = nullptr;
  WalkModel(root, [&](QySgNode* node) {
    if (!NameMatches(node, name)) return false;
    found = node;
    return true;
  });
  return found;
}

XQMatrix4 FromEngine(const QyMatrix44& m) {
  XQMatrix4 out;
  out.SetFromEngine(m);
  return out;
}

// The members hold general node pointers, while walking and matrices need a scene graph node. An
// empty pointer and a node of another kind both give null, so callers need a single test.
QySgNode* AsSgNode(const QyNodePtr& node) {
  return dynamic_cast<QySgNode*>(node.Get());
}

}  // namespace

XQModelQy::XQModelQy() {
  SetFrameHierarchy(std::make_unique<XQFrameHierarchyRW>());
}

// The order matters: the mesh parts are reached through the root entity, so their user data is
// cleared while m_pRootEntity is still set. Detaching comes before releasing, because a released
// pointer can no longer be used to leave a list.
XQModelQy::~XQModelQy() {
  // The mesh parts belong to the entity's resource, which the engine may
  // keep after the model: none may keep user data that goes with the model.
  if (const QySgEntityNode* root = RootEntity())
    for (QyResEntityBase* part = root->GetResource(); part; part = part->GetNextPart())
      part->SetUserData(nullptr);
  // An owned entity leaves its tree and its manager's list, with every node
  // under it: the list holds a reference of its own to each instance.
  if (QySgNode* root = AsSgNode(m_pRootEntity); root && m_ownsEntity) root->Detach();
  // The root can outlive this release: m_positioningEntity, and m_transformNode when there is no
  // face animator, may refer to it until they are released further down.
  m_pRootEntity.Release();
  m_boneCollisionSphere.Release();
  // By now an owned root has already been detached from under the face animator; a borrowed one
  // never had a face animator, as SetEntity asserts.
  if (m_pFaceAnimator.Get()) m_pFaceAnimator.Get()->Destroy(1);
  m_pFaceAnimator.Release();
  // The projects loaded for the model likewise leave the project manager's
  // list; their release lets go of what they recorded.
  for (QyNodePtr* held : {&m_audioProject, &m_project}) {
    if (held->Get()) held->Get()->Detach();
    held->Release();
  }
  m_positioningEntity.Release();
  m_transformNode.Release();
  // The entity file and its workspace leave their managers' lists too: the
  // file manager's list would otherwise keep the package, and with it every
  // instance it made (a set's scene among the window's scene roots).
  for (QyNodePtr* held : {&m_pFileNode, &m_pWorkspace}) {
    if (held->Get()) held->Get()->Detach();
    held->Release();
  }
}

// Null both when no entity has been set and when the root is some other kind of node. SetFlags has
// a separate path for the second case.
QySgEntityNode* XQModelQy::RootEntity() const {
  return dynamic_cast<QySgEntityNode*>(m_pRootEntity.Get());
}

SgNodeJovFaceAnimator* XQModelQy::FaceAnimator() const {
  return dynamic_cast<SgNodeJovFaceAnimator*>(m_pFaceAnimator.Get());
}

QySgAnimatorNode* XQModelQy::Animator() const {
  const QySgEntityNode* entity = RootEntity();
  return entity ? entity->GetAnimatorNode() : nullptr;
}

// Reaches the same nodes that SetEntity gave user data: the root by identity, whatever its type,
// and the transform nodes by type. User data of another class, or none, is skipped, and the walk
// never stops early.
template <class Visit>
void XQModelQy::ForEachUserData(Visit visit) const {
  WalkModel(AsSgNode(m_pRootEntity), [&](QySgNode* node) {
    if (dynamic_cast<QySgTransformNode*>(node) || node == m_pRootEntity.Get()) {
      if (auto* data = dynamic_cast<XQInstanceUserData*>(node->GetUserData())) visit(*data);
    }
    return false;
  });
}

// The pointers are set first because RootEntity, Animator and FindBone all start from
// m_pRootEntity. The user data must exist before the collision sphere is handed out, and the face
// animator must exist before its channels can be looked up.
void XQModelQy::SetEntity(QyNodePtr entity, bool owned) {
  // 1. Root and positioning entity.
  m_pRootEntity = entity;
  // Until SetPositioningEntity picks another node, the root's own position counts as the model's
  // position.
  m_positioningEntity = entity;
  QySgEntityNode* root = RootEntity();
  // 2. Morph targets: some mesh part with morph channels.
  bool hasMorphTargets = false;
  for (const QyResEntityBase* part = root ? root->GetResource() : nullptr; part; part = part->GetNextPart())
    hasMorphTargets = hasMorphTargets || part->GetMorphChannelCount() > 0;
  // 3. An entity of the set's scene comes alone.
  if (!owned) {
    XQ_ASSERT(!m_pWorkspace);
    XQ_ASSERT(!m_pFileNode);
    XQ_ASSERT(!hasMorphTargets);
  }
  // 4. A face animator above a morphing entity places the model; otherwise
  // the entity does.
  m_facialChannelMap.fill(-1);
  if (hasMorphTargets) {
    auto* face = new SgNodeJovFaceAnimator(root);
    // The member takes hold of the new node before the tree is rearranged. m_pRootEntity likewise
    // holds the entity while it has no parent.
    m_pFaceAnimator.Reset(face);
    // The entity moves under the face animator, leaving any parent it had.
    if (root->GetParent()) root->Destroy(0);
    face->AddChildFirst(root);
    // SetTransform, RemoveFromScene and RemoveFromArea now act on the face animator, and the
    // entity follows as its child. The positioning entity stays the root, one level below.
    m_transformNode = m_pFaceAnimator;
    // Resolves names to indices once, so that setting weights each time needs no string lookup.
    // Negative entries mean the entity has no such channel, and the setters skip them.
    for (std::size_t c = 0; c < m_facialChannelMap.size(); ++c)
      m_facialChannelMap[c] = face->FindChannel(kFacialChannelNames[c]);
  } else {
    XQ_ASSERT(!m_pFaceAnimator);
    m_transformNode = m_pRootEntity;
  }

  // 5. User data on the root and every transform node below it.
  std::vector<XQInstanceUserData*> made;
  // Starts at the root itself, so the root gets user data even if it is not a transform node.
  WalkModel(AsSgNode(m_pRootEntity), [&](QySgNode* node) {
    if (node != m_pRootEntity.Get() && !dynamic_cast<QySgTransformNode*>(node)) return false;
    auto* data = new XQInstanceUserData;
    // Earlier user data is discarded before the pointer is overwritten, since nothing else here
    // would refer to it afterwards.
    if (QyDummyBaseClass* old = node->GetUserData()) old->Discard();
    node->SetUserData(data);
    made.push_back(data);
    return false;
  });
  // 6. The bone collision sphere.
  if (!made.empty()) {
    // kCollisionBone is a bone id, and FindBone turns it into the channel index that the sphere is
    // attached to. Without an animator or such a bone no sphere is made.
    const std::int32_t bone = Animator() ? FindBone(kCollisionBone) : -1;
    if (bone >= 0) {
      const QyMatrix44 identity = XQMatrix4::GetIdentity().ToEngine();
      m_boneCollisionSphere =
          QyCreateAttachedSphereBody(root, kCollisionSphereRadius, kCollisionSphereGroups, &identity, bone);
    }
    // One sphere is shared by the whole model: each user data gets the plain pointer, while
    // m_boneCollisionSphere holds the reference. The pointers are good only as long as that member
    // keeps the sphere.
    for (XQInstanceUserData* data : made) data->m_boneCollisionSphere = m_boneCollisionSphere.Get();
  }
  // 7.
  m_ownsEntity = owned ? 1 : 0;
}

// The search starts at the root entity, so a name given before SetEntity ends in the fatal error.
// When the name is not found the previous positioning entity stays in place.
void XQModelQy::SetPositioningEntity(const char* name) {
  if (!name) {
    m_positioningEntity = m_pRootEntity;
    return;
  }
  QySgNode* found = FindNamed(AsSgNode(m_pRootEntity), name);
  if (!found) {
    XQFatalError(__FILE__, __LINE__, "Positioning entity \"%s\" not found in model \"%s\".", name,
                 GetName() ? GetName() : "");
    return;
  }
  m_positioningEntity.Reset(found);
}

std::int32_t XQModelQy::GetFacialChannelIndex(std::int32_t channel) const {
  // The range test comes before the cast to an unsigned index, so a negative channel gives -1
  // instead of reading outside the map.
  if (channel < 0 || channel >= ZOR_NUMBER_OF_FACIAL_DMORPH_CHANNELS) return -1;
  return m_facialChannelMap[static_cast<std::size_t>(channel)];
}

// --- Bones ----------------------------------------------------------------------------------------

std::int32_t XQModelQy::FindBone(std::int32_t boneId) {
  // Translates a bone id into the channel index that the other bone methods take. An id passed to
  // them directly would be treated as an index.
  const QySgAnimatorNode* animator = Animator();
  const QyDefAnimatorNode* definition = animator ? animator->GetAnimatorDefinition() : nullptr;
  if (!definition) return -1;
  const std::vector<QyAnimChannelInfo>& infos = definition->GetChannelInfos();
  // The id sits in the low 16 bits of the flags: 0x00021388 masked with 0xFFFF is 0x1388, or 5000.
  // An id that is negative or above 65535 therefore never matches, and of duplicates the lowest
  // channel wins.
  for (std::size_t i = 0; i < infos.size(); ++i)
    if (static_cast<std::int32_t>(infos[i].m_uiFlags & 0xFFFFu) == boneId)
      return static_cast<std::int32_t>(i);
  return -1;
}

// The result points into the animator's own array for the chosen copy, so callers convert it at
// once and do not keep it.
const QyMatrix44* XQModelQy::ModelMatrix(std::int32_t index, std::uint32_t copy) const {
  QySgAnimatorNode* animator = Animator();
  if (!animator || index < 0 || static_cast<std::uint32_t>(index) >= animator->GetTransformCount())
    return nullptr;
  const QyMatrix44* matrices = animator->GetModelMatrices(copy);
  return matrices ? &matrices[index] : nullptr;
}

// A missing bone does not fail: the result is then the entity's world matrix, and without an
// entity the identity. Callers always get a usable matrix but cannot tell the cases apart.
void XQModelQy::GetBoneTransform(std::int32_t index, XQMatrix4& out) {
  const QySgEntityNode* root = RootEntity();
  const XQMatrix4 world = root ? FromEngine(root->GetWorldMatrix()) : XQMatrix4::GetIdentity();
  const QyMatrix44* bone = ModelMatrix(index, QyFrameState::GetUpdateBufferIndex());
  if (!bone) {
    out = world;
    return;
  }
  // The bone's model-space matrix is the left operand and the entity's world matrix the right one.
  // This fits matrices that keep their translation in row 3; swapping them would give another
  // result.
  FromEngine(*bone).Multiply(world, out);
}

// Differs from GetBoneTransform in its source: it combines the animator's channel matrix, instead
// of the model-space one, with the entity's world matrix. The fallback is the same.
void XQModelQy::GetBoneLocalTransform(std::int32_t index, XQMatrix4& out) {
  const QySgEntityNode* root = RootEntity();
  const XQMatrix4 world = root ? FromEngine(root->GetWorldMatrix()) : XQMatrix4::GetIdentity();
  const QySgAnimatorNode* animator = Animator();
  if (!animator || index < 0 || static_cast<std::uint32_t>(index) >= animator->GetTransformCount()) {
    out = world;
    return;
  }
  XQMatrix4 channel;
  GetChannelMatrix(index, channel);
  channel.Multiply(world, out);
}

// Computes the pose from the animation and the skeleton alone, without reading or changing the
// animator's current matrices. The result is in model space. On false, `out` is left untouched.
bool XQModelQy::GetAnimationBoneFrame(XQAnimation* animation, std::int32_t index, float time,
                                      XQMatrix4& out) {
  const auto* engineAnimation = dynamic_cast<const XQAnimationQy*>(animation);
  const QySgAnimatorNode* animator = Animator();
  const QyDefAnimatorNode* skeleton = animator ? animator->GetAnimatorDefinition() : nullptr;
  if (!engineAnimation || !engineAnimation->IsValid() || !skeleton || index < 0 ||
      static_cast<std::uint32_t>(index) >= skeleton->GetTransformCount())
    return false;
  const QyMatrix44* binds = skeleton->GetBindMatrices();
  const std::vector<QyAnimChannelInfo>& infos = skeleton->GetChannelInfos();
  QyMatrix44 model;
  bool first = true;
  // Parents precede their children (checked when the skeleton was set), so
  // the chain ends.
  for (std::int32_t channel = index; channel >= 0;
       channel = infos[static_cast<std::size_t>(channel)].m_iParent) {
    // The bind matrices are in model space, so multiplying by the parent's inverse leaves the part
    // relative to the parent. With translations only, a bone at x = 5 under a parent at x = 2
    // gives 3. A channel without a parent uses its bind matrix as it is.
    const std::int32_t parent = infos[static_cast<std::size_t>(channel)].m_iParent;
    QyMatrix44 bind = binds[channel];
    if (parent >= 0) {
      QyMatrix44 parentInverse = binds[parent];
      parentInverse.InverseAffine();
      bind = QyMatrix44::Multiply(bind, parentInverse);
    }
    // The state is filled from the bind pose before sampling, so whatever the animation does not
    // drive keeps its bind value.
    QyAnimChannelState state = QyAnimChannelState::FromMatrix(bind);
    engineAnimation->SampleChannel(static_cast<std::uint32_t>(channel), time, state);
    const QyMatrix44 local = state.ToMatrix();
    // Each parent is multiplied on the right as the loop climbs: bone, then parent, then
    // grandparent. In the example above, 3 and then 2 add up to 5, the bind position, when nothing
    // is animated. The first pass assigns because `model` has no value yet.
    model = first ? local : QyMatrix44::Multiply(model, local);
    first = false;
  }
  out = FromEngine(model);
  return true;
}

// Reads the copy chosen by the frame buffer index, where GetBoneModelMatrix reads the one being
// updated; the two can differ. Both leave out the entity's world matrix.
void XQModelQy::GetBoneMatrixCurrent(std::int32_t index, XQMatrix4& out) {
  const QyMatrix44* bone = ModelMatrix(index, QyGetFrameBufferIndex());
  out = bone ? FromEngine(*bone) : XQMatrix4::GetIdentity();
}

void XQModelQy::GetBoneModelMatrix(std::int32_t index, XQMatrix4& out) {
  const QyMatrix44* bone = ModelMatrix(index, QyFrameState::GetUpdateBufferIndex());
  out = bone ? FromEngine(*bone) : XQMatrix4::GetIdentity();
}

void XQModelQy::GetChannelMatrix(std::int32_t index, XQMatrix4& out) {
  const QySgAnimatorNode* animator = Animator();
  if (!animator || index < 0 || static_cast<std::uint32_t>(index) >= animator->GetTransformCount()) {
    out = XQMatrix4::GetIdentity();
    return;
  }
  QyMatrix44 m;
  animator->GetChannelMatrix(index, m);
  out = FromEngine(m);
}

// Gives the bind matrix of one bone, which does not depend on the current pose. A missing animator
// is a fatal error here, while a bad index only gives the identity.
const XQMatrix4* XQModelQy::GetBoneReferenceMatrices(std::int32_t index) {
  const QySgAnimatorNode* animator = Animator();
  if (!animator) XQFatalError(__FILE__, __LINE__, "Assert failure: (%s)", "m_pRootEntity->m_pAnimator");
  const QyDefAnimatorNode* definition = animator ? animator->GetAnimatorDefinition() : nullptr;
  if (!definition || index < 0 || static_cast<std::uint32_t>(index) >= definition->GetTransformCount() ||
      !definition->GetBindMatrices())
    return &XQMatrix4::GetIdentity();
  // Each successful call overwrites this one copy, so two results cannot be compared through their
  // pointers; the first has to be copied out.
  m_referenceCopy.SetFromEngine(definition->GetBindMatrices()[index]);
  return &m_referenceCopy;
}

// Only bone 0 is supported. The animator is tested first so that a model without one gets the
// identity here instead of the fatal error in GetBoneReferenceMatrices.
const XQMatrix4* XQModelQy::GetBoneReferenceMatrix(std::int32_t boneIndex) {
  // clang-format off
  XQ_ASSERT(boneIndex==0);
  // clang-format on
  if (boneIndex != 0 || !Animator()) return &XQMatrix4::GetIdentity();
  return GetBoneReferenceMatrices(0);
}

// The value is the channel index of the bone's parent. A negative parent ends the chain in
// GetAnimationBoneFrame, so -1 for a bad index looks the same as a bone at the top.
std::int32_t XQModelQy::GetBoneInfo(std::int32_t index) {
  const QySgAnimatorNode* animator = Animator();
  const QyDefAnimatorNode* definition = animator ? animator->GetAnimatorDefinition() : nullptr;
  if (!definition || index < 0 || static_cast<std::size_t>(index) >= definition->GetChannelInfos().size())
    return -1;
  return definition->GetChannelInfos()[static_cast<std::size_t>(index)].m_iParent;
}

// Stores a replacement pose for one channel with separate weights for rotation, translation and
// scale. Nothing is recomputed here, so matrices read straight afterwards need not show it.
void XQModelQy::SetChannelOverride(std::int32_t channel, float rotation, float translation, float scale,
                                   const QyAnimChannelState& record) {
  QySgAnimatorNode* animator = Animator();
  if (!animator || channel < 0 || static_cast<std::uint32_t>(channel) >= animator->GetTransformCount())
    return;
  QyAnimChannelOverride* overrides = animator->GetOverrides();
  if (!overrides) return;
  QyAnimChannelOverride& entry = overrides[channel];
  entry.m_State = record;
  entry.m_fRotationWeight = rotation;
  entry.m_fTranslationWeight = translation;
  entry.m_fScaleWeight = scale;
}

QyNodePtr XQModelQy::GetAnimator() {
  return QyNodePtr(Animator());
}

// False means there is no animator, and `out` is then unchanged. An animator without a parent
// counts as success and gives the identity.
bool XQModelQy::GetAnimatorParentWorldMatrix(XQMatrix4& out) {
  const QySgAnimatorNode* animator = Animator();
  if (!animator) return false;
  const QySgNode* parent = animator->GetParent();
  out = parent ? FromEngine(parent->GetWorldMatrix()) : XQMatrix4::GetIdentity();
  return true;
}

// --- Faces ----------------------------------------------------------------------------------------

void XQModelQy::SetFacialChannels(const float* weights) {
  // `weights` must hold a value for each facial channel, in the order of kFacialChannelNames.
  // Unlike SetFacialChannel, this does not call the base class.
  SgNodeJovFaceAnimator* face = FaceAnimator();
  if (!face || !weights) return;
  for (std::size_t c = 0; c < m_facialChannelMap.size(); ++c) {
    const std::int32_t index = m_facialChannelMap[c];
    // The sign test is needed before the cast: -1 as an unsigned index would be 4294967295.
    if (index >= 0) face->SetFrameWeight(static_cast<std::uint32_t>(index), weights[c]);
  }
}

void XQModelQy::SetFacialChannel(std::int32_t channel, float weight) {
  // The base class is told even when the model has no face animator or the entity lacks the
  // channel.
  XQModel::SetFacialChannel(channel, weight);
  SgNodeJovFaceAnimator* face = FaceAnimator();
  const std::int32_t index = GetFacialChannelIndex(channel);
  if (face && index >= 0) face->SetChannelWeight(static_cast<std::uint32_t>(index), weight);
}

// --- Placement and visibility --------------------------------------------------------------------

void XQModelQy::GetBoundingSphere(XQSphere& out) {
  // The centre is the translation in the entity's local matrix, not the middle of its box. The
  // radius stays 1 when there is no resource or the box is empty.
  const QySgEntityNode* root = RootEntity();
  const QyMatrix44 local = root ? root->GetLocalMatrix() : XQMatrix4::GetIdentity().ToEngine();
  out.m_centre = XQVector3(local.m[3][0], local.m[3][1], local.m[3][2]);
  out.m_radius = 1.0f;
  const QyResEntityBase* resource = root ? root->GetResource() : nullptr;
  if (!resource) return;
  const QyVector3& low = resource->GetBounds().GetLocalMin();
  const QyVector3& high = resource->GetBounds().GetLocalMax();
  if (low.x > high.x || low.y > high.y || low.z > high.z) return;  // an empty box
  const float dx = high.x - low.x;
  const float dy = high.y - low.y;
  const float dz = high.z - low.z;
  // Half the box's diagonal: sides of 2, 3 and 6 give a diagonal of 7 and a radius of 3.5. The
  // entity's scale is not applied.
  out.m_radius = 0.5f * std::sqrt(dx * dx + dy * dy + dz * dz);
}

// The base class records the state even without an entity. Only the shown bit changes; the other
// base flags keep their values.
void XQModelQy::SetVisible(bool visible) {
  XQModel::SetVisible(visible);
  QyNodeBase* root = m_pRootEntity.Get();
  if (!root) return;
  const std::uint32_t flags = root->GetBaseFlags();
  root->SetBaseFlags(visible ? (flags | QY_BASEFLAG_SHOWN) : (flags & ~QY_BASEFLAG_SHOWN));
}

void XQModelQy::SetFlags(std::uint32_t mask, bool on) {
  QySgRenderNode* target = RootEntity();
  if (!target) {
    // The first entity under an animator child of the root.
    QySgNode* root = AsSgNode(m_pRootEntity);
    for (QySgNode* child = root ? root->GetFirstChild() : nullptr; child && !target;
         child = child->GetNextSibling()) {
      if (!dynamic_cast<QySgAnimatorNode*>(child)) continue;
      // Starting at the animator's first child still covers everything below the animator, because
      // the walk includes following siblings. It stops at the first entity, which also ends the
      // outer loop.
      WalkFrom(child->GetFirstChild(), [&](QySgNode* node) {
        target = dynamic_cast<QySgEntityNode*>(node);
        return target != nullptr;
      });
    }
  }
  if (!target) return;
  // Bound by reference so that the changes reach the node. With word 0x6 and mask 0x3, clearing
  // leaves 0x4, and `on` then makes it 0x7; bits outside the mask are kept.
  std::uint32_t& word = target->GetRenderParams().m_uiRenderFlags;
  word &= ~mask;
  if (on) word |= mask;
}

void XQModelQy::SetTransform(const XQMatrix4& matrix, bool force) {
  QySgNode* transform = AsSgNode(m_transformNode);
  if (!transform) return;
  QySgNode* positioning = AsSgNode(m_positioningEntity);
  // Without a usable positioning entity the transform node is measured instead, which leaves the
  // chain below empty.
  if (!positioning) positioning = transform;
  // 1. Where the positioning entity stood (its local translation, as the
  // moves are measured).
  const QyMatrix44& oldLocal = positioning->GetLocalMatrix();
  // The numbers are copied out before the write below, because the positioning entity can be the
  // transform node itself and its local matrix would then already be the new one.
  const XQVector3 before(oldLocal.m[3][0], oldLocal.m[3][1], oldLocal.m[3][2]);
  // 2. The transform node takes the matrix; the chain below it down to the
  // positioning entity follows, top first.
  if (QyMatrix44* local = transform->GetLocalMatrixForWrite()) *local = matrix.ToEngine();
  transform->UpdateWorldMatrix();
  // Gathered from the bottom up and then run in reverse, since a node's world matrix builds on its
  // parent's. With a face animator and the default positioning entity the chain is just the root
  // entity.
  std::vector<QySgNode*> chain;
  for (QySgNode* node = positioning; node && node != transform; node = node->GetParent())
    chain.push_back(node);
  for (auto it = chain.rbegin(); it != chain.rend(); ++it) (*it)->UpdateWorldMatrix();
  // 3. Where it stands now.
  const QyMatrix44& world = positioning->GetWorldMatrix();
  const XQVector3 after(world.m[3][0], world.m[3][1], world.m[3][2]);
  // 4. A move of more than 0.005 units looks for the area again.
  XQVector3 moved = after;
  moved -= before;
  // Squares are compared to avoid a root: a move of 0.01 gives 0.0001, above 0.000025, and goes
  // on; a move of 0.004 gives 0.000016 and returns. The matrix has been applied either way; only
  // the area search is skipped.
  if (!force && moved.LengthSquared() <= kAreaMoveThresholdSquared) return;
  QyAreaManager* areas = QyAreaManager::Find();
  if (!areas) return;
  const QyNodePtr area =
      areas->FindInstancedAreaAtPoint(QyVector3(after.x, after.y + kAreaLookupLift, after.z));
  auto* areaNode = dynamic_cast<QySgNode*>(area.Get());
  // When no area is found the model stays under its present parent, and when the area is unchanged
  // it is not unlinked and linked again.
  if (!areaNode || areaNode == transform->GetParent()) return;
  // Holds a reference while the node is between its old parent and the new one.
  const QyNodePtr keep(transform);
  transform->Destroy(0);
  areaNode->AddChildFirst(transform);
  transform->PropagateChange(0);
}

bool XQModelQy::IsTransformPending() {
  // Compares only the two pointers: true once SetPositioningEntity has chosen a node other than
  // the root, whether or not the model has been placed.
  return m_positioningEntity.Get() != m_pRootEntity.Get();
}

void XQModelQy::RemoveFromScene() {
  // Unlinks the node from its parent while the model keeps its references. A later SetTransform
  // can attach it to an area again, but a move within the threshold needs `force` for that.
  if (m_transformNode.Get()) m_transformNode.Get()->Destroy(0);
}

void XQModelQy::RemoveFromArea() {
  // Unlike RemoveFromScene, this leaves a model alone when its parent is not an area, such as a
  // node of a larger scene.
  QySgNode* transform = AsSgNode(m_transformNode);
  if (transform && dynamic_cast<QySgAreaNode*>(transform->GetParent())) transform->Destroy(0);
}

// Reads the stored world matrix without refreshing it, so the value is that of the last update.
// SetTransform refreshes the chain down to this node.
void XQModelQy::GetPosition(XQVector3& out) {
  const QySgNode* positioning = AsSgNode(m_positioningEntity);
  if (!positioning) {
    out = XQVector3(0.0f, 0.0f, 0.0f);
    return;
  }
  const QyMatrix44& world = positioning->GetWorldMatrix();
  out = XQVector3(world.m[3][0], world.m[3][1], world.m[3][2]);
}

bool XQModelQy::SetSubObjectVisibility(const char* name, bool on) {
  // The search begins at the transform node, so a face animator above the entity can match too.
  // SetPositioningEntity begins at the root entity instead.
  QySgNode* found = name ? FindNamed(AsSgNode(m_transformNode), name) : nullptr;
  if (!found) return false;
  const std::uint32_t flags = found->GetBaseFlags();
  found->SetBaseFlags(on ? (flags | QY_BASEFLAG_SHOWN) : (flags & ~QY_BASEFLAG_SHOWN));
  return true;
}

// --- The links back to the framework ---------------------------------------------------------------

void XQModelQy::CreateInstanceUserData(XQLogicObject* owner) {
  XQModel::CreateInstanceUserData(owner);
  // Despite the name no user data is made here: the owner is written into what SetEntity created,
  // so calling this before SetEntity reaches no node.
  ForEachUserData([owner](XQInstanceUserData& data) { data.m_value = owner; });
}

// Sets a separate field from the one CreateInstanceUserData fills, so the two calls do not
// overwrite each other. It too needs the user data from SetEntity.
void XQModelQy::SetOwnerObject(XQObject* object) {
  ForEachUserData([object](XQInstanceUserData& data) { data.m_ownerObject = object; });
}
