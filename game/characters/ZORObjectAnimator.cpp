#include "game/characters/ZORObjectAnimator.h"

#include <cmath>
#include <utility>

#include "game/characters/ZORSimpleActor.h"
#include "xq/animation/XQAnimation.h"
#include "xq/animation/XQAnimationControllerEntry.h"
#include "xq/animation/XQAnimationControllerSkeleton.h"
#include "xq/animation/XQAnimationInstance.h"
#include "xq/animation/XQGetAnimation.h"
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

void ZORObjectAnimator::SetDefaultPose(const char* name) {
  XQModel* model = GetObject()->GetModel();
  m_referenceBoneIndex = model ? model->FindBone(ZOR_BONE_LOOK) : -1;
  // The hip's place in the pose's first frame, its turn left out.
  XQMatrix4 offset = XQMatrix4::GetIdentity();
  XQAnimation* animation = model && name && m_referenceBoneIndex >= 0 ? XQGetAnimation(name) : nullptr;
  XQMatrix4 frame;
  if (animation && model->GetAnimationBoneFrame(animation, m_referenceBoneIndex, 0.0f, frame))
    offset.pos = frame.pos;
  m_nonLoopingReferenceBoneToRootTransform = offset;
}

float ZORObjectAnimator::SnapPan(float degrees, float step) {
  const float magnitude = std::floor(std::fabs(degrees) / step + 0.5f) * step;
  return degrees < 0.0f ? -magnitude : magnitude;
}

void ZORObjectAnimator::PlayNonLooping(const char* name, float delay, const XQMatrix4* start,
                                       const XQVector3* position, std::int32_t flags) {
  ResetNonLooping();
  ResetHandles();
  SetNonLoopingUserValue(flags);
  if (!name || !XQGetAnimation(name)) return;
  const XQMatrix4& from = start ? *start : GetObject()->GetLocalTransform();
  m_nonLoopingInitialPlaybackPan = PanOf(from);
  m_nonLoopingInitialReferencePan = 0.0f;
  const XQMatrix4 reduced = PanAt(m_nonLoopingInitialPlaybackPan, from.pos);
  // The framework keeps the forced position as its post travel.
  XQObjectAnimator::PlayNonLooping(name, delay, &reduced, position, flags);
  XQAnimationControllerSkeleton* controller = Controller();
  if (!controller) return;
  // The play is the controller's only entry now, so its newest.
  if (flags & ZOR_PLAY_ENTRY_MODE_BEFORE) controller->SetFirstChannel(ZOR_ENTRY_MODE);
  controller->Update(0.0f);
  if (flags & ZOR_PLAY_ENTRY_MODE_AFTER) controller->SetFirstChannel(ZOR_ENTRY_MODE);
}

void ZORObjectAnimator::FinishNonLooping() {
  const std::int32_t flags = GetNonLoopingUserValue();
  // The controller may have dropped the finished entry already.
  const bool played = m_nonLoopingActive != 0;
  const XQMatrix4 start = GetObject()->GetLocalTransform();
  const bool forced = HasPostTravel();
  const XQVector3 forcedPosition = m_nonLoopingPostTravel;
  // The finished entry takes the entry mode (it is the newest: nothing
  // starts beside a non-looping play).
  XQAnimationControllerSkeleton* controller = Controller();
  const XQAnimationControllerEntry* newest = controller && controller->m_numberOfEntries > 0
                                                 ? controller->GetEntry(controller->m_numberOfEntries - 1)
                                                 : nullptr;
  if (played && newest && newest->m_handle == m_nonLoopingHandle) controller->SetFirstChannel(ZOR_ENTRY_MODE);
  // The hip in the animation's last frame, read from the animation before
  // the finish lets it go: a stream never drives the channels below its
  // entry mode nor the translation of the first one it drives, so the pose
  // the model shows need not carry the hip's turn and travel.
  XQModel* model = GetObject()->GetModel();
  XQMatrix4 bone;
  bool lastFrameRead = false;
  if (played && model && m_referenceBoneIndex >= 0) {
    const XQAnimationInstance* instance = GetNonLoopingInstance();
    XQAnimation* animation = instance ? instance->GetAnimation() : nullptr;
    lastFrameRead = animation && model->GetAnimationBoneFrame(animation, m_referenceBoneIndex,
                                                              animation->GetDuration(), bone);
  }
  XQObjectAnimator::FinishNonLooping();
  if (!played) return;
  // The hip's turn and its travel from the default pose; a model that cannot
  // read the animation's frames gives the last pose it shows.
  float referencePan = m_nonLoopingInitialReferencePan;
  XQVector3 travel(0.0f, 0.0f, 0.0f);
  if (model && m_referenceBoneIndex >= 0) {
    if (!lastFrameRead) model->GetBoneModelMatrix(m_referenceBoneIndex, bone);
    referencePan = PanOf(bone);
    travel = bone.pos;
    travel -= m_nonLoopingReferenceBoneToRootTransform.pos;
  }
  const float turned = m_nonLoopingInitialPlaybackPan - (m_nonLoopingInitialReferencePan - referencePan);
  const float snapped = SnapPan(turned, (flags & ZOR_PLAY_SNAP_90) != 0 ? kCoarseSnap : kFineSnap);
  // A given displacement moves the object from where it stands (in world
  // axes); else the hip's travel does, along the start's own axes.
  XQVector3 position = start.pos;
  if (forced) {
    position += forcedPosition;
  } else {
    for (const auto& [axis, amount] :
         {std::pair{start.right, travel.x}, std::pair{start.up, travel.y}, std::pair{start.at, travel.z}}) {
      XQVector3 step = axis;
      step *= amount;
      position += step;
    }
  }
  GetObject()->SetLocalTransform(PanAt(m_autoCorrectionEnabled != 0 ? snapped : turned, position), 1);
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
