#include "xq/animation/XQAnimationManager.h"

void XQAnimationManager::Update(float /*frameTime*/) {}
