/*
 * Poses the model through the engine's animator, reached as the parent of the newest instance's
 * stream node. Each unpaused update ends in OnUpdated, which calls Apply to refresh that stream's
 * subtree; GetBoneMatrix reads the resulting matrices from the animator. Older entries still
 * advance, but their streams are not used here.
 */
#include "xq/animation/XQAnimationControllerSkeletonRW.h"

#include "engine/core/QyFrameState.h"
#include "engine/scene/QySgAnimStreamNode.h"
#include "engine/scene/QySgAnimatorNode.h"
#include "xq/animation/QyJovBranshValidate.h"
#include "xq/animation/XQAnimationControllerEntry.h"
#include "xq/animation/XQAnimationInstanceQy.h"
#include "xq/maths/XQMatrix4.h"
#include "xq/objectmanager/XQModel.h"
#include "xq/util/XQFatalError.h"

namespace {

void AssertText(bool condition, const char* text) {
  if (!condition) XQFatalError(__FILE__, __LINE__, "Assert failure: (%s)", text);
}

}  // namespace

// The argument is ignored: the pose goes to the model the controller was made with.
int XQAnimationControllerSkeletonRW::Apply(XQModel* /*target*/) {
  if (m_paused) return 0;
  const XQAnimationControllerEntry* entry = GetNewestEntryWithInstance();
  if (!entry) return 0;
  XQModel* model = GetModel();
  AssertText(model != nullptr, "m_model");
  QySgAnimStreamNode* stream = entry->GetInstance()->GetStreamNode();
  AssertText(stream != nullptr, "instance->m_pSgAnim.IsValid()");
  // The null tests are repeated after the assertions, so the code below does not depend on
  // XQFatalError ending the program.
  if (!model || !stream) return 0;
  QySgNode* animator = stream->GetParent();
  AssertText(animator != nullptr, "instance->m_pSgAnim->GetParent().IsValid()");
  if (!animator) return 0;
  AssertText(animator->GetParent() != nullptr, "instance->m_pSgAnim->GetParent()->GetParent().IsValid()");
  const QyNodePtr entity = model->GetEntity();
  AssertText(animator->GetParent() == entity.Get(),
             "instance->m_pSgAnim->GetParent()->GetParent()==m_model->GetEntity()");
  animator->UpdateTreeOfClass(kXQPoseUpdateMask, &QyJovBranshValidateb::ms_instance, kXQAnimationStreamTag);
  return 1;
}

void XQAnimationControllerSkeletonRW::OnUpdated() {
  Apply(GetModel());
}

void XQAnimationControllerSkeletonRW::GetBoneMatrix(std::int32_t bone, XQMatrix4& out) {
  const XQAnimationControllerEntry* entry = GetNewestEntryWithInstance();
  if (!entry) return;
  // An instance of another type gives null here, and the request ends in the identity.
  const auto* instance = dynamic_cast<const XQAnimationInstanceQy*>(entry->GetInstance());
  const QySgAnimStreamNode* stream = instance ? instance->GetStreamNode() : nullptr;
  auto* animator = stream ? dynamic_cast<QySgAnimatorNode*>(stream->GetParent()) : nullptr;
  // Stays null when any link before it is missing, and the test below then stops before it touches
  // the animator. With 30 transforms, bone 29 is the last one read and bone 30 gives the identity.
  const QyMatrix44* matrices =
      animator && instance->GetEntity() ? animator->GetModelMatrices(QyGetFrameBufferIndex()) : nullptr;
  // A bone outside the animator's channels gives the identity, as no pose does.
  if (!matrices || bone < 0 || static_cast<std::uint32_t>(bone) >= animator->GetTransformCount()) {
    out.SetIdentity();
    return;
  }
  out.SetFromEngine(matrices[bone]);
}
