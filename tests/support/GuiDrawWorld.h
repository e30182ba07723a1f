#pragma once
// The engine's drawing as the GUI's quads reach it, recorded: a debug
// manager over a primitive manager and a material manager, whose queued
// batches are read back as draws.

#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

#include "engine/common/QyVector3.h"
#include "engine/core/QyNodePtr.h"
#include "engine/draw/QyMaterialManagerBase.h"
#include "engine/render/QyDebugManager.h"
#include "engine/render/QyPrimManager.h"
#include "engine/render/QyWindowManager.h"
#include "xq/graphics/XQTexture.h"

/// The managers the GUI's quads go through, and framework textures over
/// engine texture definitions (with a resource of the given size).
class GuiDrawWorld {
 public:
  /// One queued run: its type, layer, the temporary material's state word,
  /// key word 0 and stage 0 texture (with the sampler word of its resource),
  /// and the vertices in index order.
  struct Draw {
    std::uint32_t type = 0;
    std::uint32_t layer = 0;
    std::uint32_t word = 0;
    std::uint32_t key0 = 0;
    QyNodeBase* texture = nullptr;
    std::uint32_t samplerWord = 0;
    std::vector<QyVector3> positions;
    std::vector<std::uint32_t> colours;
    std::vector<std::pair<float, float>> uvs;
  };

  GuiDrawWorld();
  ~GuiDrawWorld();
  GuiDrawWorld(const GuiDrawWorld&) = delete;
  GuiDrawWorld& operator=(const GuiDrawWorld&) = delete;

  /// Every run queued since the last `Clear`.
  std::vector<Draw> Draws();
  /// Forgets what was queued.
  void Clear();
  /// A framework texture (owned by the world) over a new texture definition
  /// whose resource is `width` x `height`.
  XQTexture* MakeTexture(std::uint16_t width, std::uint16_t height);
  /// The texture definition behind a texture of `MakeTexture`.
  QyNodeBase* DefinitionOf(const XQTexture* texture) const;

  QyWindowManager windows;
  QyMaterialManagerBase materials;
  QyPrimManager prims;
  QyDebugManager debug;

 private:
  std::vector<QyNodePtr> m_definitions;
  std::vector<std::unique_ptr<XQTexture>> m_textures;
};
