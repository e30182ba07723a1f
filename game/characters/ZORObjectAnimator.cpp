#include "game/characters/ZORObjectAnimator.h"

#include <cmath>

#include "game/characters/ZORSimpleActor.h"
#include "xq/maths/XQMatrix4.h"
#include "xq/objectmanager/XQModel.h"
#include "xq/objectmanager/XQObjectForSetsRW.h"
#include "xq/util/XQSaveItemsT.h"

namespace {

constexpr float kDegreesPerRadian = 57.29577951308232f;
constexpr float kFineSnap = 2.5f;
constexpr float kCoarseSnap = 90.0f;

// Heading 0 faces +z.
float PanOf(const XQMatrix4& transform) {
  return std::atan2(transform.at.x, transform.at.z) * kDegreesPerRadian;
}

XQMatrix4 PanAt(float degrees, const XQVector3& position) {
  XQMatrix4 transform;
  transform.SetRotationY(degrees / kDegreesPerRadian);
  transform.pos = position;
  return transform;
}

}  // namespace

void ZORObjectAnimator::SetDefaultPose(const char* /*name*/) {
  XQModel* model = GetObject()->GetModel();
  m_referenceBoneIndex = model ? model->FindBone(ZOR_BONE_LOOK) : -1;
}

float ZORObjectAnimator::SnapPan(float degrees, float step) {
  const float magnitude = std::floor(std::fabs(degrees) / step + 0.5f) * step;
  return degrees < 0.0f ? -magnitude : magnitude;
}

void ZORObjectAnimator::PlayNonLooping(const char* name, float delay, const XQMatrix4* start,
                                       const XQVector3* postTravel, std::int32_t flags) {
  const XQMatrix4& from = start ? *start : GetObject()->GetLocalTransform();
  m_nonLoopingInitialPlaybackPan = PanOf(from);
  m_nonLoopingInitialReferencePan = 0.0f;
  const XQMatrix4 reduced = PanAt(m_nonLoopingInitialPlaybackPan, from.pos);
  XQObjectAnimator::PlayNonLooping(name, delay, &reduced, postTravel, flags);
}

void ZORObjectAnimator::FinishNonLooping() {
  const std::int32_t flags = GetNonLoopingUserValue();
  // The controller may have dropped the finished entry already.
  const bool played = m_nonLoopingActive != 0;
  XQObjectAnimator::FinishNonLooping();
  if (!played) return;
  // The last frame's pose is on the model now.
  float referencePan = m_nonLoopingInitialReferencePan;
  XQModel* model = GetObject()->GetModel();
  if (model && m_referenceBoneIndex >= 0) {
    XQMatrix4 bone;
    model->GetBoneLocalTransform(m_referenceBoneIndex, bone);
    referencePan = PanOf(bone);
  }
  const float turned = m_nonLoopingInitialPlaybackPan - (m_nonLoopingInitialReferencePan - referencePan);
  const float pan = SnapPan(turned, (flags & ZOR_PLAY_SNAP_90) != 0 ? kCoarseSnap : kFineSnap);
  if (m_autoCorrectionEnabled != 0)
    GetObject()->SetLocalTransform(PanAt(pan, GetObject()->GetLocalTransform().pos), 1);
}

XQSaveItems& ZORObjectAnimator::GetSaveItems() {
  using Items = XQSaveItemsT<ZORObjectAnimator>;
  static Items items(&XQObjectAnimator::GetSaveItems(), "ZORObjectAnimator");
  if (!items.HasItems()) {
    items.AddSingleItem<Items::TypeT<float>>(&ZORObjectAnimator::m_nonLoopingInitialPlaybackPan,
                                             "m_nonLoopingInitialPlaybackPan", -1);
    items.AddSingleItem<Items::TypeT<float>>(&ZORObjectAnimator::m_nonLoopingInitialReferencePan,
                                             "m_nonLoopingInitialReferencePan", -1);
    items.AddSingleItem<Items::TypeT<float>>(&ZORObjectAnimator::m_nonLoopingDefaultPoseRootPan,
                                             "m_nonLoopingDefaultPoseRootPan", -1);
    items.AddSingleItem<Items::TypeT<unsigned int>>(&ZORObjectAnimator::m_engineAnimsEnabled,
                                                    "m_engineAnimsEnabled", -1);
  }
  return items;
}
