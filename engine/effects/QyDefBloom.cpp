/*
 * Registers the bloom definition class with the effects manager and makes its runtime node through
 * the creation template shared by post effects.
 */
#include "engine/effects/QyDefBloom.h"

#include "engine/core/QyClassDesc.h"
#include "engine/effects/QyPostEffect.h"
#include "engine/effects/QySfxManager.h"
#include "engine/effects/QySgBloom.h"

QyDefBloom::QyDefBloom() {
  SetClassIdentity(StaticClassDesc()->GetClassId());
}

QY_DEFINE_CLASS(QyDefBloom, QyDefNode, "QXBB", 184, QySfxManager::Find())

void QyDefBloom::RegisterAttributes(QyAttributeList* /*attributes*/, QyEditorMenu* /*menu*/) {
  // The icons belong to the class descriptor, so all bloom definitions share them.
  StaticClassDesc()->SetIcons("Icons/QySfx.bmp", "Icons/QySfx.bmp");
}

void QyDefBloom::CreateInstance(QyNodePtr& out, std::uint32_t uid, const char* name, QySgNode* parent) {
  QyPostEffect::CreateInstanceOf<QySgBloom>(*this, out, uid, name, parent);
}
