/*
 * Gives texture resources the class identity of their descriptor and defines that descriptor.
 */
#include "engine/render/QyResTextureBase.h"

#include "engine/core/QyClassDesc.h"
#include "engine/render/QyTextureManager.h"

QyResTextureBase::QyResTextureBase() {
  SetClassIdentity(StaticClassDesc()->GetClassId());
}

QY_DEFINE_CLASS_BY_NAME(QyResTextureBase, QyNodeBase, 176, QyTextureManager::Find())
