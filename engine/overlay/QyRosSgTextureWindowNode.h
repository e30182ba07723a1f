#pragma once
// The overlay's texture browser.

#include <cstdint>

#include "engine/overlay/QyRosSgWindowNode.h"

/// Shows every texture of the texture manager as a thumbnail (index -1,
/// "All Textures") or one texture over the whole window. A press that
/// starts no move or resize steps to the next texture, the right button to
/// the previous one; both wrap through "all". Main thread only.
class QyRosSgTextureWindowNode : public QyRosSgWindowNode {
 public:
  /// Thumbnails: the first one's corner, the size and the step between them.
  static constexpr float THUMB_LEFT = 5.0f;
  static constexpr float THUMB_TOP = 23.0f;
  static constexpr float THUMB_SIZE = 32.0f;
  static constexpr float THUMB_STEP = 37.0f;

  /// The background, the textures, the caption, the frame.
  void RenderContents() override;
  /// The base's press; a press that starts no drag steps forward.
  void OnMousePress(float x, float y) override;
  /// Steps back; from "all" to the last texture.
  void OnSecondPress(float x, float y) override;

  /// The material the textures are drawn through, a temporary copy each
  /// ("Qy_Material_QyROS_Tex2D"; not counted: the overlay manager holds it).
  void SetMaterial(QyNodeBase* material) { m_pMaterial = material; }
  QyNodeBase* GetMaterial() const { return m_pMaterial; }

  /// The texture shown, -1 for all.
  std::int32_t GetIndex() const { return m_iIndex; }
  void SetIndex(std::int32_t index) { m_iIndex = index; }
  /// The texture definitions of the texture manager, in order.
  static std::uint32_t CountTextures();

 private:
  // Draws `texture` through a temporary copy of the material.
  void DrawTexture(QyNodeBase* texture, float x, float y, float width, float height);

  QyNodeBase* m_pMaterial = nullptr;
  std::int32_t m_iIndex = -1;
};
