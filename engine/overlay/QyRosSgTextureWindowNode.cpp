/*
 * Draws the texture manager's definitions either as a grid of thumbnails or one at a time over the
 * whole virtual screen, and steps between these views on mouse presses. One signed index holds the
 * state: -1 is the grid, other values are positions in the manager's list. Nothing is cached, so
 * the list is walked again for each lookup, and an index that has gone stale is put right at the
 * next drawing.
 */
#include "engine/overlay/QyRosSgTextureWindowNode.h"

#include <cstdio>

#include "engine/core/QyDefNode.h"
#include "engine/draw/QyDefMaterialNode.h"
#include "engine/draw/QyDefTextureNode.h"
#include "engine/draw/QyMaterialManagerBase.h"
#include "engine/draw/QyTextureManagerBase.h"
#include "engine/overlay/QyRosTextRenderer.h"
#include "engine/render/QyDebugManager.h"

namespace {

// The texture definition at `index` of the texture manager's list, or null.
QyDefTextureNode* TextureAt(std::uint32_t index) {
  // Only texture definitions advance the position, the same filter as in CountTextures, so the
  // indices 0 to count - 1 all resolve. Each call starts at the head of the list.
  QyTextureManagerBase* textures = QyTextureManagerBase::Find();
  if (!textures) return nullptr;
  std::uint32_t i = 0;
  for (QyDefNode* node = textures->GetFirstDefNode(); node; node = node->GetNextNode()) {
    auto* texture = dynamic_cast<QyDefTextureNode*>(node);
    if (!texture) continue;
    if (i++ == index) return texture;
  }
  return nullptr;
}

}  // namespace

std::uint32_t QyRosSgTextureWindowNode::CountTextures() {
  QyTextureManagerBase* textures = QyTextureManagerBase::Find();
  if (!textures) return 0;
  std::uint32_t count = 0;
  for (QyDefNode* node = textures->GetFirstDefNode(); node; node = node->GetNextNode()) {
    if (dynamic_cast<QyDefTextureNode*>(node)) ++count;
  }
  return count;
}

void QyRosSgTextureWindowNode::DrawTexture(QyNodeBase* texture, float x, float y, float width, float height) {
  QyMaterialManagerBase* materials = QyMaterialManagerBase::Find();
  QyDebugManager* debug = QyDebugManager::Find();
  if (!materials || !debug) return;
  // The texture goes into a copy, so the shared material keeps its own stage 0. The local pointer
  // holds the copy until the quad has been handed over.
  QyNodePtr material = materials->CopyTempMaterial(m_pMaterial);
  if (auto* copy = dynamic_cast<QyDefMaterialNode*>(material.Get())) copy->SetTextureStage(texture, 0);
  debug->DrawScreenQuad(material, x, y, width, height, 0xFFFFFFFFu);
}

void QyRosSgTextureWindowNode::RenderContents() {
  DrawBackground(1);
  float screenWidth = 0.0f;
  float screenHeight = 0.0f;
  ScreenSize(screenWidth, screenHeight);
  const QyRosTextMetrics metrics = QyRosTextRenderer::ComputeMetrics();

  char caption[1024] = "All Textures";
  QyDefTextureNode* shown = nullptr;
  if (m_iIndex >= 0) {
    shown = TextureAt(static_cast<std::uint32_t>(m_iIndex));
    // The list may have shrunk, or SetIndex may have been given too large a value: fall back to
    // the grid.
    if (!shown) m_iIndex = -1;
  }
  if (shown) {
    DrawTexture(shown, 0.0f, 0.0f, screenWidth, screenHeight);
    const char* name = shown->GetName();
    std::snprintf(caption, sizeof caption, "%s(%ux%u)", name && *name ? name : "NoName",
                  static_cast<unsigned>(shown->GetWidth()), static_cast<unsigned>(shown->GetHeight()));
  } else {
    float x = THUMB_LEFT;
    float y = THUMB_TOP;
    for (std::uint32_t i = 0; QyDefTextureNode* texture = TextureAt(i); ++i) {
      // A render target takes no cell and leaves no gap, but it keeps its index, so stepping still
      // reaches it.
      if (texture->IsRenderTarget()) continue;
      DrawTexture(texture, x, y, THUMB_SIZE, THUMB_SIZE);
      // Wraps when the next thumbnail and its right margin would not fit. At width 1000, x = 893
      // gives 967 and goes on to 930; 930 gives 1004 and starts a new row.
      if (x + THUMB_STEP + THUMB_SIZE + THUMB_LEFT > screenWidth) {
        x = THUMB_LEFT;
        y += THUMB_STEP;
      } else {
        x += THUMB_STEP;
      }
    }
  }
  const float captionY = screenHeight - metrics.cellHeight - 3.0f;
  Text(0x80606060u, 0.0f, captionY, GetSeparator().GetText(), -1);
  Text(TEXT_COLOUR, metrics.cellWidth, captionY, caption, 1000);
  DrawFrame();
}

void QyRosSgTextureWindowNode::OnMousePress(float x, float y) {
  QyRosSgWindowNode::OnMousePress(x, y);
  // A press that closed the window or started a drag does not step.
  if (!IsShown() || GetDragMode() != 0) return;
  // With two textures the index runs -1, 0, 1, -1. With none it goes to 0 and straight back to -1.
  ++m_iIndex;
  if (m_iIndex >= static_cast<std::int32_t>(CountTextures())) m_iIndex = -1;
}

void QyRosSgTextureWindowNode::OnSecondPress(float /*x*/, float /*y*/) {
  if (m_iIndex < 0) {
    // An empty list gives 0 - 1 = -1, so the grid stays.
    m_iIndex = static_cast<std::int32_t>(CountTextures()) - 1;
  } else {
    --m_iIndex;
  }
}
