/*
 * Keeps a game object's model, collision model, frame and animation controllers in step. Update
 * carries the data in one direction: a bone of a carrier object gives the transform, the transform
 * goes to the frame and the model, the controllers pose the model, and then the models and the
 * collision model are updated. The model's collision flag is derived from two members and sent
 * again whenever either changes. The save items cover the plain members, and a separate block
 * stores the engine pose, which lives in the model's nodes rather than in this object.
 */
#include "xq/objectmanager/XQObject.h"

#include <bit>
#include <cstring>

#include "engine/core/QySgNode.h"
#include "engine/render/QyWindowManagerBase.h"
#include "engine/scene/QySgAnimatorNode.h"
#include "engine/scene/QySgEntityNode.h"
#include "xq/animation/XQAnimationControllerDMorph.h"
#include "xq/animation/XQAnimationControllerSkeleton.h"
#include "xq/graphics/XQFrame.h"
#include "xq/logic/XQLogicForChaptersForSetsObject.h"
#include "xq/maths/XQSphere.h"
#include "xq/objectmanager/XQCollisionModel.h"
#include "xq/objectmanager/XQModel.h"
#include "xq/util/XQSaveItemsT.h"

// Deletes the two controllers, either of which may be null. The model is not told, so one that
// lives on has to be taken off with RemoveModel first, or it keeps this object as its owner.
XQObject::~XQObject() {
  delete m_skeletalAnimationController;
  delete m_dmorphAnimationController;
}

// Builds the table of saved members once, on the first call; HasItems keeps later calls from
// adding them a second time.
XQSaveItems& XQObject::GetSaveItems() {
  using Items = XQSaveItemsT<XQObject>;
  static Items items(nullptr, "XQObject");
  if (!items.HasItems()) {
    items.AddSingleItem<Items::TypeT<int>>(&XQObject::m_type, "m_type", -1);
    items.AddSingleItem<Items::TypeT<unsigned int>>(&XQObject::m_isAffectedByShadow, "m_isAffectedByShadow",
                                                    -1);
    items.AddSingleItem<Items::TypeT<unsigned int>>(&XQObject::m_castsShadow, "m_castsShadow", -1);
    items.AddSingleItem<Items::TypeT<float>>(&XQObject::m_shadowStrength, "m_shadowStrength", -1);
    items.AddSingleItem<Items::TypeT<float>>(&XQObject::m_shadowRadius, "m_shadowRadius", -1);
    items.AddSingleItem<Items::TypeT<unsigned int>>(&XQObject::m_collisionModelEnabled,
                                                    "m_collisionModelEnabled", -1);
    items.AddSingleItem<Items::TypeT<unsigned int>>(&XQObject::m_renderingEnabled, "m_renderingEnabled", -1);
    items.AddSingleItem<Items::TypeT<int>>(&XQObject::m_renderingPriority, "m_renderingPriority", -1);
    items.AddSingleItem<Items::TypeEnum<XQOBJECT_RENDERING_MODE>>(&XQObject::m_renderingMode,
                                                                  "m_renderingMode", -1);
    items.AddPtrItem(&XQObject::m_skeletalAnimationController, "m_skeletalAnimationController", -1);
    items.AddPtrItem(&XQObject::m_dmorphAnimationController, "m_dmorphAnimationController", -1);
    items.AddSingleItem<Items::TypeLobPtr<XQLogicForChaptersForSetsObject>>(&XQObject::m_pAttachedToModel,
                                                                            "m_pAttachedToModel", -1);
    items.AddSingleItem<Items::TypeT<int>>(&XQObject::m_attachedToBone, "m_attachedToBone", -1);
    // Saved through functions because the transform has two possible homes, the frame or
    // m_localTransform. Reading it back through SetLocalTransform also places the model.
    items.AddVirtItem<Items::TypeT<XQMatrix4>>(
        [](XQObject& object) { return XQMatrix4(object.GetLocalTransform()); },
        [](XQObject& object, const XQMatrix4& transform) { object.SetLocalTransform(transform, 1); },
        "LocalTransform(Virt)", -1);
    // The pose is not a member that could be listed, so a pair of methods writes and reads it as a
    // block.
    items.AddHackItem(&XQObject::SaveAnimator, &XQObject::LoadAnimator, "Animator(Hack)", -1);
  }
  return items;
}

namespace {
// The model's flag of an object that collides, and the flags removing the
// collision model clears.
constexpr std::uint32_t kCollisionFlag = 0x20000;
// The bits 0x20000, 0x40000 and 0x80000 together, so it includes kCollisionFlag.
constexpr std::uint32_t kCollisionFlags = 0xe0000;
}  // namespace

// Accepts null. A model attached before is not told, so RemoveModel has to come first when that
// one lives on. The collision flag is not sent from here either.
void XQObject::AttachModel(XQModel* model) {
  m_model = model;
  if (m_model) m_model->SetOwnerObject(this);
}

// Clears the model's link back before dropping the pointer to it. The result is 0 with or without
// a model.
int XQObject::RemoveModel() {
  if (m_model) m_model->SetOwnerObject(nullptr);
  m_model = nullptr;
  return 0;
}

// The flag reaches only a model that is already attached. Null is accepted and clears the flag.
void XQObject::SetCollisionModel(XQCollisionModel* model) {
  m_collisionModel = model;
  if (m_collisionModel) m_collisionModel->SetOwner(this);
  ResendCollisionFlag();
}

// Clears all three collision bits, where DisableCollisions clears one. m_collisionModelEnabled
// keeps its value, so a collision model set later collides at once if collisions were enabled.
void XQObject::RemoveCollisionModel() {
  m_collisionModel = nullptr;
  if (m_model) m_model->SetFlags(kCollisionFlags, false);
}

void XQObject::EnableCollisions() {
  m_collisionModelEnabled = 1;
  ResendCollisionFlag();
}

void XQObject::DisableCollisions() {
  m_collisionModelEnabled = 0;
  if (m_model) m_model->SetFlags(kCollisionFlag, false);
}

// The flag is on only when there is a collision model and collisions are enabled; otherwise it is
// actively cleared. Enabling collisions without a collision model thus has no effect until one is
// set.
void XQObject::ResendCollisionFlag() {
  if (m_model) m_model->SetFlags(kCollisionFlag, m_collisionModel && m_collisionModelEnabled);
}

// The order matters: the carrier's bone places the object first, then the controllers write the
// pose, and only then does the model update with both in place. The carrier's pose is read as it
// stands at that moment.
void XQObject::Update(float /*dt*/) {
  // A bone of -1 means not attached. The carrier may also lack a graphics object or a model for
  // now, and then the object keeps its last transform.
  if (m_pAttachedToModel && m_attachedToBone != -1) {
    XQObject* carrier = m_pAttachedToModel->GetGraphicsObject();
    if (XQModel* model = carrier ? carrier->GetModel() : nullptr) {
      XQMatrix4 bone = XQMatrix4::GetIdentity();
      model->GetBoneTransform(m_attachedToBone, bone);
      SetLocalTransform(bone, 1);
    }
  }
  if (m_frame && m_frame->GetParent()) m_frame->GetParent()->Refresh();
  if (m_model) {
    if (m_skeletalAnimationController) m_skeletalAnimationController->Apply(m_model);
    if (m_dmorphAnimationController) m_dmorphAnimationController->Apply(m_model);
    m_model->Update();
  }
  if (m_collisionModel) m_collisionModel->Update();
  // The second model shares the skeletal pose but gets no morph weights.
  if (m_secondModel) {
    if (m_skeletalAnimationController) m_skeletalAnimationController->Apply(m_secondModel);
    m_secondModel->Update();
  }
}

void XQObject::Render(XQRenderer* renderer) {
  if (!m_renderingEnabled || !m_model) return;
  // The model reports this after its positioning entity has changed; sending the stored transform
  // again places the newly chosen node before it is drawn.
  if (m_model->IsTransformPending()) SetLocalTransform(GetLocalTransform(), 0);
  m_model->Render(renderer);
}

void XQObject::UpdateModels() {
  if (m_model) m_model->Refresh();
  if (m_secondModel) m_secondModel->Refresh();
}

// Without a model the result is false and the output is left as it was.
bool XQObject::GetBoundingSphere(XQSphere& out) {
  if (!m_model) return false;
  m_model->GetBoundingSphere(out);
  return true;
}

void XQObject::SetModelVisible(bool visible) {
  if (m_model) m_model->SetVisible(visible);
}

bool XQObject::SetSubObjectVisibility(const char* name, bool visible) {
  return m_model && m_model->SetSubObjectVisibility(name, visible);
}

// Empties the controllers but keeps them, ends any attachment and refreshes the models. The object
// stays where it last was.
void XQObject::Deactivate() {
  if (m_skeletalAnimationController) m_skeletalAnimationController->RemoveAllEntries();
  if (m_dmorphAnimationController) m_dmorphAnimationController->RemoveAllEntries();
  ResendCollisionFlag();
  DetachFromModel();
  UpdateModels();
}

// Switches off the model's flag but leaves m_collisionModelEnabled alone, which lets
// DetachFromModel restore the earlier state. The object first moves to the bone at the next
// Update.
void XQObject::AttachToModel(XQLogicForChaptersForSetsObject* logicObject, int bone) {
  if (m_model) m_model->SetFlags(kCollisionFlag, false);
  m_pAttachedToModel = logicObject;
  m_attachedToBone = bone;
}

void XQObject::DetachFromModel() {
  ResendCollisionFlag();
  m_attachedToBone = -1;
  m_pAttachedToModel = nullptr;
}

// When there is a frame it alone holds the transform, and m_localTransform is not updated.
void XQObject::SetLocalTransform(const XQMatrix4& transform, int flag) {
  if (m_frame) {
    m_frame->SetLocalTransform(transform);
  } else {
    m_localTransform = transform;
  }
  if (m_model) PlaceModel(transform, flag);
}

// Works on a copy and forces the fourth column to 0, 0, 0, 1, so the model gets a plain affine
// matrix while the stored transform keeps its values. The caller checks that there is a model.
void XQObject::PlaceModel(const XQMatrix4& transform, int flag) {
  XQMatrix4 placed = transform;
  placed.rightw = 0.0f;
  placed.upw = 0.0f;
  placed.atw = 0.0f;
  placed.posw = 1.0f;
  m_model->SetLocalTransform(placed, flag);
}

// --- The model's engine pose -------------------------------------------------------------------
// The "QYANIM8R" data: the second node's local matrix, the entity's world
// matrices of the frame buffer and of the update buffer (64 bytes each); then,
// when the entity has an animation state, its four double-buffered arrays
// (each as the frame buffer's copy, then the update buffer's) and its single
// array, the records as they are.

namespace {

// Sixteen floats of four bytes.
constexpr std::uint32_t kMatrixBytes = 64;

// Writes each float as its bit pattern, row by row, so that values come back exactly. Row 1,
// column 2 lies 16 + 8 = 24 bytes into the matrix.
void WriteMatrix(XQStreamGrowableMemory& stream, const QyMatrix44& m) {
  for (const auto& row : m.m)
    for (const float f : row) XQSaveItems::WriteU32(stream, std::bit_cast<std::uint32_t>(f));
}

// Uses each value without testing that the read succeeded, so the caller must first make sure that
// 64 bytes follow the given position.
void ReadMatrix(const QyByteReader& data, std::uint32_t at, QyMatrix44& m) {
  for (int r = 0; r < 4; ++r)
    for (int c = 0; c < 4; ++c) m.m[r][c] = std::bit_cast<float>(*data.ReadU32LE(at + 16 * r + 4 * c));
}

// The animator's arrays are pointer-free records of fixed size (80-byte
// states, 64-byte matrices, 92-byte overrides), copied as they are.
template <class R>
void WriteRecords(XQStreamGrowableMemory& stream, const R* records, std::uint32_t count) {
  // A missing array writes no bytes, and ReadRecords counts it as zero bytes in the same way, so
  // the positions of later arrays still agree.
  if (records && count) stream.Write(records, static_cast<std::uint32_t>(count * sizeof(R)));
}

// Copies the records from the data at `at` when they end inside it.
template <class R>
bool ReadRecords(const XQSaveGameChunkHeader& chunk, std::uint32_t& at, R* records, std::uint32_t count) {
  // The size is worked out in 64 bits so that a large count cannot wrap. The position is tested
  // before the subtraction, which could otherwise wrap below zero.
  const std::uint64_t bytes = records ? static_cast<std::uint64_t>(count) * sizeof(R) : 0;
  if (at > chunk.GetDataSize() || bytes > chunk.GetDataSize() - at) return false;
  if (bytes) std::memcpy(static_cast<void*>(records), chunk.GetData() + at, bytes);
  at += static_cast<std::uint32_t>(bytes);
  return true;
}

}  // namespace

// Returns 0 without adding a chunk when there is no model, second node or entity.
std::uint32_t XQObject::SaveAnimator(const XQSaveItemsWriteContext& context) {
  if (!m_model) return 0;
  const QyNodePtr node = m_model->GetSecondNode();
  const QyNodePtr entityRef = m_model->GetEntity();
  auto* entity = static_cast<QySgEntityNode*>(entityRef.Get());
  if (!node.Get() || !entity) return 0;

  // The low bit selects one of the two copies. The copies are stored by role, frame then update,
  // and not by index, so loading works even when the roles have changed places since.
  const std::uint32_t frame = QyGetFrameBufferIndex() & 1;
  const std::uint32_t update = QyWindowManagerBase::GetUpdateBufferIndex() & 1;
  XQStreamGrowableMemory stream;
  WriteMatrix(stream, static_cast<QySgNode*>(node.Get())->GetLocalMatrix());
  WriteMatrix(stream, entity->GetWorldMatrixOfBuffer(frame));
  WriteMatrix(stream, entity->GetWorldMatrixOfBuffer(update));
  if (QySgAnimatorNode* state = entity->GetAnimatorNode()) {
    const std::uint32_t all = state->GetChannelCount();
    const std::uint32_t transforms = state->GetTransformCount();
    for (const std::uint32_t copy : {frame, update}) WriteRecords(stream, state->GetChannelStates(copy), all);
    for (const std::uint32_t copy : {frame, update})
      WriteRecords(stream, state->GetModelStates(copy), transforms);
    for (const std::uint32_t copy : {frame, update})
      WriteRecords(stream, state->GetModelMatrices(copy), transforms);
    for (const std::uint32_t copy : {frame, update})
      WriteRecords(stream, state->GetLocalMatrices(copy), transforms);
    WriteRecords(stream, state->GetOverrides(), transforms);
  }
  XQSaveGameChunkWriter writer("QYANIM8R", 0);
  writer.GetDataBuffer().AssignFromStream(stream);
  return context.m_saveGame->AddChunk(writer);
}

bool XQObject::LoadAnimator(const XQSaveItemsReadContext& /*context*/, const XQSaveGameChunkHeader& chunk) {
  if (!m_model) return true;
  const QyNodePtr node = m_model->GetSecondNode();
  const QyNodePtr entityRef = m_model->GetEntity();
  auto* entity = static_cast<QySgEntityNode*>(entityRef.Get());
  // Nothing to restore into counts as success, so an object without a model does not make the load
  // fail.
  if (!node.Get() || !entity) return true;

  // Every copy is checked against the data before it is made, the matrices too.
  if (chunk.GetDataSize() < 3 * kMatrixBytes) return false;
  const QyByteReader data = chunk.GetDataReader();
  ReadMatrix(data, 0, *static_cast<QySgNode*>(node.Get())->GetLocalMatrixForWrite());
  ReadMatrix(data, kMatrixBytes, *entity->GetDrawWorldMatrixForWrite());
  ReadMatrix(data, 2 * kMatrixBytes, *entity->GetWorldMatrixForWrite());
  QySgAnimatorNode* state = entity->GetAnimatorNode();
  // An entity without an animator takes the matrices alone, and whatever follows them is ignored.
  if (!state) return true;
  const std::uint32_t frame = QyGetFrameBufferIndex() & 1;
  const std::uint32_t update = QyWindowManagerBase::GetUpdateBufferIndex() & 1;
  // The data hold no counts, so the sizes come from the present animator, which must have as many
  // channels as the saved one. With four channels, three of them transforms, the block is 192 +
  // 640 + 480 + 384 + 384 + 276 = 2356 bytes.
  const std::uint32_t all = state->GetChannelCount();
  const std::uint32_t transforms = state->GetTransformCount();
  std::uint32_t at = 3 * kMatrixBytes;
  // The arrays must be read in the order SaveAnimator wrote them, since only the running position
  // tells them apart. When one does not fit the result is false, but the matrices and arrays
  // before it have already been replaced.
  for (const std::uint32_t copy : {frame, update})
    if (!ReadRecords(chunk, at, state->GetChannelStates(copy), all)) return false;
  for (const std::uint32_t copy : {frame, update})
    if (!ReadRecords(chunk, at, state->GetModelStates(copy), transforms)) return false;
  for (const std::uint32_t copy : {frame, update})
    if (!ReadRecords(chunk, at, state->GetModelMatrices(copy), transforms)) return false;
  for (const std::uint32_t copy : {frame, update})
    if (!ReadRecords(chunk, at, state->GetLocalMatrices(copy), transforms)) return false;
  // Only a shortage of data fails; bytes left over after the overrides are not looked at.
  return ReadRecords(chunk, at, state->GetOverrides(), transforms);
}
