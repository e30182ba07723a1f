#pragma once
// One textured quad the GUI draws.

#include <cstdint>

#include "engine/common/QyVector3.h"
#include "gui/GuiColour.h"

class QyNodeBase;
class XQTexture;

namespace Gui {

/// Four vertices with position, packed colour and texture coordinates,
/// drawn as a strip through the engine's indexed textured drawing with a
/// temporary material: vertex 0 bottom-left, 1 bottom-right, 2 top-left,
/// 3 top-right. Ordinary quads blend with their alpha, additive ones add;
/// tiled ones repeat their texture. A plain quad without a texture is drawn
/// in its colours alone (over the engine's white texture). Nothing else is
/// drawn while hidden or without a texture, or when the framework texture
/// has no engine texture.
/// Main thread; the loading-screen thread reads its own.
class RenderBuffer {
 public:
  enum Vertex : std::uint32_t { BOTTOM_LEFT = 0, BOTTOM_RIGHT = 1, TOP_LEFT = 2, TOP_RIGHT = 3 };
  /// The render layer of the GUI's quads.
  static constexpr std::uint32_t kLayer = 9;

  RenderBuffer() = default;
  virtual ~RenderBuffer() = default;

  /// The colour with its alpha multiplied by `alpha`, as A8R8G8B8 with
  /// every component at half value: red, green and blue halved and
  /// truncated; alpha multiplied, truncated to a byte, then halved.
  static std::uint32_t PackColour(const GuiColour& colour, float alpha);
  /// The engine texture definition behind a framework texture, or null.
  static QyNodeBase* EngineTextureOf(XQTexture* texture);

  void Draw() const;

  void SetTexture(XQTexture* texture) { m_pTexture = texture; }
  XQTexture* GetTexture() const { return m_pTexture; }
  void SetAdditive(bool on) { m_bAdditive = on; }
  bool IsAdditive() const { return m_bAdditive; }
  void SetVisible(bool on) { m_bVisible = on; }
  bool IsVisible() const { return m_bVisible; }
  void SetTiled(bool on) { m_bTiled = on; }
  bool IsTiled() const { return m_bTiled; }
  void SetPlain(bool on) { m_bPlain = on; }
  bool IsPlain() const { return m_bPlain; }

  void SetPosition(std::uint32_t vertex, const QyVector3& position) { m_positions[vertex] = position; }
  const QyVector3& GetPosition(std::uint32_t vertex) const { return m_positions[vertex]; }
  /// Top vertices and bottom vertices.
  void SetColours(std::uint32_t top, std::uint32_t bottom) {
    m_colours[TOP_LEFT] = m_colours[TOP_RIGHT] = top;
    m_colours[BOTTOM_LEFT] = m_colours[BOTTOM_RIGHT] = bottom;
  }
  std::uint32_t GetColour(std::uint32_t vertex) const { return m_colours[vertex]; }
  void SetUV(std::uint32_t vertex, float u, float v) {
    m_uvs[2 * vertex] = u;
    m_uvs[2 * vertex + 1] = v;
  }
  /// The four corners' coordinates from a rectangle of the texture.
  void SetUVs(float leftU, float topV, float rightU, float bottomV) {
    SetUV(BOTTOM_LEFT, leftU, bottomV);
    SetUV(BOTTOM_RIGHT, rightU, bottomV);
    SetUV(TOP_LEFT, leftU, topV);
    SetUV(TOP_RIGHT, rightU, topV);
  }
  float GetU(std::uint32_t vertex) const { return m_uvs[2 * vertex]; }
  float GetV(std::uint32_t vertex) const { return m_uvs[2 * vertex + 1]; }

 private:
  XQTexture* m_pTexture = nullptr;
  bool m_bAdditive = false;
  bool m_bVisible = true;
  bool m_bTiled = false;
  bool m_bPlain = false;
  QyVector3 m_positions[4];
  std::uint32_t m_colours[4] = {};
  float m_uvs[8] = {};
  std::uint16_t m_indices[4] = {0, 1, 2, 3};
};

}  // namespace Gui
