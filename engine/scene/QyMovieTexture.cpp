/*
 * Unbinds a movie texture from the sampler stages and takes it off the texture manager's list
 * before dropping the player's own reference.
 */
#include "engine/scene/QyMovieTexture.h"

#include "engine/core/QyDefNode.h"
#include "engine/draw/QyTextureManagerBase.h"

void QyReleaseMovieTexture(QyNodePtr& texture) {
  if (!texture) return;
  // With no texture manager, only the player's reference is dropped.
  if (QyTextureManagerBase* textures = QyTextureManagerBase::Find()) {
    for (std::uint32_t stage = 0; stage < QyTextureManagerBase::SAMPLER_STAGES; ++stage) {
      if (textures->GetBoundDefinition(stage) == texture.Get()) textures->BindStage(stage, nullptr);
    }
    // The manager that listed it, whatever manager its class names.
    if (auto* definition = dynamic_cast<QyDefNode*>(texture.Get())) textures->RemoveDefNode(definition);
  }
  texture.DetachAndRelease();
}
