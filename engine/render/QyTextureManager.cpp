/*
 * Registers the concrete texture manager class and sets its priority on construction.
 */
#include "engine/render/QyTextureManager.h"

#include "engine/core/QyClassDesc.h"

QyTextureManager::QyTextureManager() {
  SetPriority(QY_TEXTURE_MANAGER_PRIORITY);
}

QY_DEFINE_CLASS(QyTextureManager, QyTextureManagerBase, "QETM", 260, Find())
