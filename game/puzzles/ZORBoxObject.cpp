/*
 * Places a puzzle box, manages the lifetime of its parts and switches it on and off, on top of the
 * framework's set object. The removers detach a part through the base class and then delete it,
 * and the setters run them before taking a different part.
 */
#include "game/puzzles/ZORBoxObject.h"

#include "engine/core/QySgTransformNode.h"
#include "engine/physics/QySgRigidBodyNode.h"
#include "xq/graphics/XQFrameRW.h"
#include "xq/objectmanager/XQCollisionModel.h"
#include "xq/objectmanager/XQModel.h"
#include "xq/util/XQFatalError.h"

namespace {

// The middle of a box placed by `frame`.
XQVector3 CentreOf(const XQMatrix4& frame) {
  // The half unit up is added along world y, whatever the frame's own up axis. An unrotated frame
  // at the origin gives (0.5, 0.5, 0.5).
  return XQVector3(frame.pos.x + 0.5f * frame.right.x + 0.5f * frame.at.x,
                   frame.pos.y + 0.5f * frame.right.y + 0.5f * frame.at.y + 0.5f,
                   frame.pos.z + 0.5f * frame.right.z + 0.5f * frame.at.z);
}

}  // namespace

ZORBoxObject::ZORBoxObject(ZORBoxPuzzleInstance* puzzleInstance)
    : m_puzzle(puzzleInstance), m_ownFrame(std::make_unique<XQFrameRW>()) {
  XQ_ASSERT(puzzleInstance);
  m_type = kType;
  m_frame = m_ownFrame.get();
  XQ_ASSERT(m_frame);
  if (m_frame) m_centre = CentreOf(m_frame->GetLocalTransform());
}

void ZORBoxObject::SetLocalTransform(const XQMatrix4& transform, int flag) {
  XQObjectForSets::SetLocalTransform(transform, flag);
  // Reads the placement back from the base class, since the flag may affect how the argument is
  // applied.
  m_centre = CentreOf(GetLocalTransform());
}

ZORBoxObject::~ZORBoxObject() {
  RemoveCollisionModel();
  RemoveModel();
  // The frame belongs to m_ownFrame, which is destroyed before the base class part, so the base
  // pointer is cleared first.
  m_frame = nullptr;
}

void ZORBoxObject::SetModel(XQModel* model) {
  // Without this, setting the current model again would delete it and then store the dead pointer.
  if (model == m_model) return;
  RemoveModel();
  XQObjectForSets::SetModel(model);
}

int ZORBoxObject::RemoveModel() {
  XQModel* model = m_model;
  XQObjectForSets::RemoveModel();
  delete model;
  return 0;
}

void ZORBoxObject::SetCollisionModel(XQCollisionModel* model) {
  if (model != m_collisionModel) RemoveCollisionModel();
  XQObjectForSets::SetCollisionModel(model);
  // Runs even when the same collision model is set again, so the flags are brought up to date.
  if (m_model) m_model->SetFlags(kCollidingFlags, m_collisionModel && m_collisionModelEnabled);
}

void ZORBoxObject::RemoveCollisionModel() {
  XQCollisionModel* model = m_collisionModel;
  XQObjectForSets::RemoveCollisionModel();
  delete model;
}

void ZORBoxObject::PlaySkeletalAnimation(const char* /*file*/, bool /*looped*/, float /*startTime*/,
                                         const XQMatrix4* /*root*/, int /*playFlags*/) {}

bool ZORBoxObject::UpdateSkeletalAnimationFinished(float /*dt*/, float& overrun) {
  overrun = 0.0f;
  return true;
}

void ZORBoxObject::SetSkeletalStateToAnimationEnd(const char* /*name*/) {}

void ZORBoxObject::SetEnabled(bool enabled) {
  if (m_model) {
    m_model->SetVisible(enabled);
    const QyNodePtr entity = m_model->GetEntity();
    auto* placed = dynamic_cast<QySgTransformNode*>(entity.Get());
    if (auto* body = placed ? dynamic_cast<QySgRigidBodyNode*>(placed->GetCollisionBody()) : nullptr) {
      const std::uint32_t flags = body->GetBodyFlags();
      // Changes only the one group bit and keeps the others.
      body->SetBodyFlags(enabled ? flags | kEnabledBodyBit : flags & ~kEnabledBodyBit);
    }
  }
  if (enabled) {
    EnableCollisions();
  } else {
    DisableCollisions();
  }
}
