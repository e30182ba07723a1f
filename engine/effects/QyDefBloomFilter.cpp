/*
 * Registers the luminance filter definition class with the effects manager and makes its runtime
 * node through the creation template shared by post effects.
 */
#include "engine/effects/QyDefBloomFilter.h"

#include "engine/core/QyClassDesc.h"
#include "engine/effects/QyPostEffect.h"
#include "engine/effects/QySfxManager.h"
#include "engine/effects/QySgBloomFilter.h"

QyDefBloomFilter::QyDefBloomFilter() {
  SetClassIdentity(StaticClassDesc()->GetClassId());
}

QY_DEFINE_CLASS(QyDefBloomFilter, QyDefNode, "QXBF", 184, QySfxManager::Find())

void QyDefBloomFilter::RegisterAttributes(QyAttributeList* /*attributes*/, QyEditorMenu* /*menu*/) {
  // Set on the class descriptor, not on an object, so one call covers every definition of this
  // class.
  StaticClassDesc()->SetIcons("Icons/QySfx.bmp", "Icons/QySfx.bmp");
}

void QyDefBloomFilter::CreateInstance(QyNodePtr& out, std::uint32_t uid, const char* name, QySgNode* parent) {
  QyPostEffect::CreateInstanceOf<QySgBloomFilter>(*this, out, uid, name, parent);
}
