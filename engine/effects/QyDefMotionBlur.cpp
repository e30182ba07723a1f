/*
 * Sets up the definition class of the motion blur, which holds no settings: registration only sets
 * its icons, and the shared post-effect helper builds the scene instance from the definition.
 */
#include "engine/effects/QyDefMotionBlur.h"

#include "engine/core/QyClassDesc.h"
#include "engine/effects/QyPostEffect.h"
#include "engine/effects/QySfxManager.h"
#include "engine/effects/QySgMotionBlur.h"

QyDefMotionBlur::QyDefMotionBlur() {
  SetClassIdentity(StaticClassDesc()->GetClassId());
}

QY_DEFINE_CLASS(QyDefMotionBlur, QyDefNode, "QXMB", 184, QySfxManager::Find())

void QyDefMotionBlur::RegisterAttributes(QyAttributeList* /*attributes*/, QyEditorMenu* /*menu*/) {
  // Neither parameter is used, so a null list makes no difference here.
  StaticClassDesc()->SetIcons("Icons/QySfx.bmp", "Icons/QySfx.bmp");
}

void QyDefMotionBlur::CreateInstance(QyNodePtr& out, std::uint32_t uid, const char* name, QySgNode* parent) {
  QyPostEffect::CreateInstanceOf<QySgMotionBlur>(*this, out, uid, name, parent);
}
