#pragma once
// The picture element of a control: a textured rectangle.

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/common/QyVector3.h"
#include "gui/GuiColour.h"
#include "gui/RenderBuffer.h"
#include "gui/Transform.h"

namespace Gui {

class Gui;
class SingleTexture;
class Texture;
class TextureWrapper;

/// A rectangle with a list of textures (played through their wrappers), a
/// colour and alpha, a rotation about a pivot, a display scale that moves
/// smoothly towards a target, texture-coordinate scaling, offset, flip and
/// rotation, and optional tiling, turned into one or more render buffers.
/// Setters mark what they change; `Render` recomputes only that. Positions
/// are in layout units of the GUI's coordinate system. Main thread only.
class RenderRect {
 public:
  /// Dirty bits.
  enum : std::uint32_t {
    GEOMETRY = 0x1,
    UVS = 0x2,
    COLOUR = 0x4,
    TEXTURE = 0x8,
    BUFFERS = 0x10,
    EVERYTHING = 0x20,
    ALL_DIRTY = 0x3F,
  };
  /// The most quads a tiled rectangle is drawn with; more are drawn untiled.
  static constexpr std::int64_t kMaxTiles = 65536;

  explicit RenderRect(Gui* gui = nullptr);
  virtual ~RenderRect();
  RenderRect(const RenderRect&) = delete;
  RenderRect& operator=(const RenderRect&) = delete;

  // Place and look.
  void SetRect(std::int32_t x, std::int32_t y, std::int32_t width, std::int32_t height);
  void SetPosition(std::int32_t x, std::int32_t y);
  void SetSize(std::int32_t width, std::int32_t height);
  void SetDepth(std::int32_t z);
  void SetRotation(float rotation);
  void SetFlipU(bool flip);
  void SetAlpha(float alpha);
  void SetColour(const GuiColour& colour);
  void SetAdditive(bool additive);
  void SetTile(bool tile);
  /// Without a texture, the rectangle is drawn in its colour alone (off:
  /// it draws nothing).
  void SetPlain(bool plain);
  /// The pivot of the rotation (used instead of the centre).
  void SetPivot(float x, float y);
  /// Sets the current and the target scale.
  void SetScale(float scale);
  /// Sets the target scale, reached at `rate` a second.
  void SetTargetScale(float scale, float rate);
  /// The part of the image's texture range used on each axis.
  void SetUVRange(float uScale, float vScale);
  /// Adds to the texture offsets, each kept within 0..1.
  void ScrollUVs(float du, float dv);
  void SetUVOffset(float u, float v);
  /// Adds to the texture rotation, kept within 0..2 pi.
  void Spin(float angle);
  void SetTextureRotation(float angle);

  std::int32_t GetX() const { return m_x; }
  std::int32_t GetY() const { return m_y; }
  std::int32_t GetWidth() const { return m_width; }
  std::int32_t GetHeight() const { return m_height; }
  float GetRotation() const { return m_rotation; }
  bool GetFlipU() const { return m_bFlipU; }
  float GetAlpha() const { return m_alpha; }
  const GuiColour& GetColour() const { return m_colour; }
  float GetCurrentScale() const { return m_currentScale; }
  float GetTextureRotation() const { return m_textureRotation; }
  float GetUOffset() const { return m_uOffset; }
  float GetVOffset() const { return m_vOffset; }

  /// True when (x, y) lies within the rectangle, edges included; the point
  /// relative to its top-left corner is written out.
  bool HitTest(float x, float y, float* relativeX = nullptr, float* relativeY = nullptr) const;

  // Textures.
  /// Wraps the texture by kind and appends it; the first becomes current.
  /// Null adds nothing.
  void AddTexture(Texture* texture);
  /// The same for a texture looked up (or loaded) by name.
  void AddTextureByName(const char* name);
  void AddTexturesByName(const std::vector<const char*>& names);
  void ClearTextures();
  /// Selects texture `index`; outside the list none is current.
  void SetTextureIndex(std::int32_t index);
  std::int32_t GetTextureIndex() const { return m_current; }
  std::uint32_t GetTextureCount() const { return static_cast<std::uint32_t>(m_textures.size()); }
  TextureWrapper* GetTextureWrapper(std::uint32_t index) const { return m_textures[index].get(); }
  /// The image shown now, or null.
  SingleTexture* GetCurrentImage() const;
  /// The first texture's size; false when the rectangle has no texture.
  bool GetTextureSize(std::int32_t& width, std::int32_t& height) const;

  /// Called every frame by its control: everything is dirty when the
  /// coordinate system changed; then `Update`; then, while the GUI draws,
  /// every buffer is drawn.
  void Render();
  /// Recomputes what is dirty.
  void Update();

  std::uint32_t GetQuadCount() const { return m_quadCount; }
  const RenderBuffer& GetBuffer(std::uint32_t index) const { return *m_buffers[index]; }
  bool IsTiled() const { return m_bTiledNow; }

 private:
  void RebuildBuffers();
  void UpdateColours();
  void UpdateUVs();
  void UpdateGeometry();
  float FrameTime() const;

  Gui* m_pGui;
  std::uint32_t m_dirty = ALL_DIRTY;
  GuiColour m_colour;
  float m_alpha = 1.0f;
  float m_uScale = 1.0f;
  float m_vScale = 1.0f;
  float m_uOffset = 0.0f;
  float m_vOffset = 0.0f;
  std::int32_t m_x = 0;
  std::int32_t m_y = 0;
  std::int32_t m_z = 0;
  std::int32_t m_width = 0;
  std::int32_t m_height = 0;
  float m_rotation = 0.0f;
  float m_textureRotation = 0.0f;
  std::uint32_t m_quadCount = 1;
  float m_tilesX = 1.0f;
  float m_tilesY = 1.0f;
  float m_pivotX = 0.0f;
  float m_pivotY = 0.0f;
  float m_scaleSpeed = 1.0f;
  float m_targetScale = 1.0f;
  float m_currentScale = 1.0f;
  std::vector<std::unique_ptr<TextureWrapper>> m_textures;
  std::int32_t m_current = -1;
  std::vector<std::unique_ptr<RenderBuffer>> m_buffers;
  bool m_bAdditive = false;
  bool m_bExplicitPivot = false;
  bool m_bFlipU = false;
  bool m_bTile = false;
  bool m_bPlain = false;
  bool m_bTiledNow = false;
  bool m_bRenderTarget = false;
  QyVector3 m_translation;
  Transform m_transform;
};

}  // namespace Gui
