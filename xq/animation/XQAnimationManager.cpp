#include "xq/animation/XQAnimationManager.h"

void XQAnimationManager::Update(float /*frameTime*/) {}

void XQAnimationManager::LoadTaggedAnimations(const char* /*fileName*/, TaggedAnimationCallback /*callback*/,
                                              XQLogicObject* /*logicObject*/) {}

XQAnimation* XQAnimationManager::GetAnimation(const char* /*name*/) {
  return nullptr;
}
