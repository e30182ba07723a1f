/*
 * Sets up the definition class of the effect placer: it has no fields to bind or load, so
 * registration only sets the icons and instance creation goes straight to the shared post-effect
 * helper.
 */
#include "engine/effects/QyDefSfxPlacer.h"

#include "engine/core/QyClassDesc.h"
#include "engine/effects/QyPostEffect.h"
#include "engine/effects/QySfxManager.h"
#include "engine/effects/QySgSfxPlacer.h"

QyDefSfxPlacer::QyDefSfxPlacer() {
  SetClassIdentity(StaticClassDesc()->GetClassId());
}

QY_DEFINE_CLASS(QyDefSfxPlacer, QyDefNode, "QXPP", 184, QySfxManager::Find())

void QyDefSfxPlacer::RegisterAttributes(QyAttributeList* /*attributes*/, QyEditorMenu* /*menu*/) {
  StaticClassDesc()->SetIcons("Icons/QySfx.bmp", "Icons/QySfx.bmp");
}

void QyDefSfxPlacer::CreateInstance(QyNodePtr& out, std::uint32_t uid, const char* name, QySgNode* parent) {
  QyPostEffect::CreateInstanceOf<QySgSfxPlacer>(*this, out, uid, name, parent);
}
