/*
 * Sets up the definition class of the heat haze, which registers neither attributes nor icons and
 * leaves the building of the scene instance to the shared post-effect helper.
 */
#include "engine/effects/QyDefSfxHeatHaze.h"

#include "engine/core/QyClassDesc.h"
#include "engine/effects/QyPostEffect.h"
#include "engine/effects/QySfxManager.h"
#include "engine/effects/QySgSfxHeatHaze.h"

QyDefSfxHeatHaze::QyDefSfxHeatHaze() {
  SetClassIdentity(StaticClassDesc()->GetClassId());
}

QY_DEFINE_CLASS(QyDefSfxHeatHaze, QyDefNode, "QXHH", 184, QySfxManager::Find())

void QyDefSfxHeatHaze::CreateInstance(QyNodePtr& out, std::uint32_t uid, const char* name, QySgNode* parent) {
  QyPostEffect::CreateInstanceOf<QySgSfxHeatHaze>(*this, out, uid, name, parent);
}
