/*
 * Keeps a list of textures whose device side has to be dropped and rebuilt around a device reset,
 * calling ReleaseDevice and later PostCreate on them in the order they were added.
 */
#include "engine/draw/QyTextureManager.h"

#include <algorithm>

#include "engine/core/QyClassDesc.h"
#include "engine/draw/QyResTexture.h"

QyTextureManager::QyTextureManager() {
  SetPriority(QY_TEXTURE_MANAGER_PRIORITY);
}

QY_DEFINE_CLASS(QyTextureManager, QyTextureManagerBase, "QETM", 260, Find())

void QyTextureManager::AddToDefaultPool(QyResTexture* texture) {
  if (!texture || texture->IsInDefaultPool()) return;
  // The list holds plain pointers and owns nothing, so a texture must be taken off it before it is
  // destroyed.
  m_aDefaultPool.push_back(texture);
  texture->SetInDefaultPool(true);
}

void QyTextureManager::RemoveFromDefaultPool(QyResTexture* texture) {
  auto it = std::find(m_aDefaultPool.begin(), m_aDefaultPool.end(), texture);
  if (it != m_aDefaultPool.end()) m_aDefaultPool.erase(it);
  if (texture) texture->SetInDefaultPool(false);
}

void QyTextureManager::ReleaseDefaultPool() {
  for (QyResTexture* texture : m_aDefaultPool) texture->ReleaseDevice();
}

void QyTextureManager::RecreateDefaultPool() {
  for (QyResTexture* texture : m_aDefaultPool) texture->PostCreate();
}
