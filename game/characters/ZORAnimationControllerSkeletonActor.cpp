/*
 * Hands the caller's model and the fixed entry count of 7 to the base controller.
 */
#include "game/characters/ZORAnimationControllerSkeletonActor.h"

ZORAnimationControllerSkeletonActor::ZORAnimationControllerSkeletonActor(XQModel* model)
    : XQAnimationControllerSkeletonRWBlendManual(model, kEntries) {}

ZORAnimationControllerSkeletonActor::~ZORAnimationControllerSkeletonActor() = default;
