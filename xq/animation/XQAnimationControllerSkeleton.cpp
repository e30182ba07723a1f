/*
 * Gives the identity matrix for whatever bone is asked for.
 */
#include "xq/animation/XQAnimationControllerSkeleton.h"

#include "xq/maths/XQMatrix4.h"

void XQAnimationControllerSkeleton::GetBoneMatrix(std::int32_t /*bone*/, XQMatrix4& out) {
  out.SetIdentity();
}
