/*
 * Turns a rectangle with textures, colour, rotation, scale and optional tiling into the render
 * buffers that draw it. Setters store a value and, where derived data depends on it, set a bit in
 * `m_dirty`; `Render` then calls `Update`, which recomputes the marked parts and clears the bits.
 * The quad count and tiling state come first, because the texture coordinates, colours and
 * positions are all written into the buffers they describe. Texture wrappers are advanced by the
 * GUI's frame time in the same pass, so a rectangle that is not updated stands still.
 */
#include "gui/RenderRect.h"

#include <algorithm>
#include <cmath>

#include "engine/common/QyFloatToInt.h"
#include "gui/AnimTextureWrapper.h"
#include "gui/AnimatedTexture.h"
#include "gui/CoordSystem.h"
#include "gui/DataManager.h"
#include "gui/Gui.h"
#include "gui/Layer.h"
#include "gui/SingleTexture.h"
#include "gui/SingleTextureWrapper.h"
#include "gui/VideoTexture.h"
#include "gui/VideoTextureWrapper.h"

namespace Gui {

namespace {

constexpr float kTwoPi = 6.2831855f;

// `value` kept within 0..1 by whole turns.
float Wrap01(float value) {
  // NaN and infinity become 0; a NaN offset would otherwise stay NaN through each later scroll.
  if (!std::isfinite(value)) return 0.0f;
  const float wrapped = value - std::floor(value);
  // A tiny negative value rounds up to exactly 1 once its floor of -1 is subtracted, so that
  // result becomes 0 and the range stays below 1.
  return wrapped >= 1.0f ? 0.0f : wrapped;
}

}  // namespace

RenderRect::RenderRect(Gui* gui) : m_pGui(gui) {
  // Matches the initial `m_quadCount` of 1, so `m_buffers[0]` exists before the first rebuild.
  m_buffers.push_back(std::make_unique<RenderBuffer>());
}

// Defined here because the header only forward-declares `TextureWrapper`, and destroying the
// `unique_ptr` list needs the complete type.
RenderRect::~RenderRect() = default;

void RenderRect::SetRect(std::int32_t x, std::int32_t y, std::int32_t width, std::int32_t height) {
  SetPosition(x, y);
  SetSize(width, height);
}

void RenderRect::SetPosition(std::int32_t x, std::int32_t y) {
  if (x == m_x && y == m_y) return;
  m_x = x;
  m_y = y;
  m_dirty |= GEOMETRY;
}

void RenderRect::SetSize(std::int32_t width, std::int32_t height) {
  if (width == m_width && height == m_height) return;
  m_width = width;
  m_height = height;
  // The number of tiles follows from the size, so a tiled rectangle needs new buffers as well as
  // new corners.
  m_dirty |= GEOMETRY | (m_bTile ? BUFFERS : 0u);
}

void RenderRect::SetDepth(std::int32_t z) {
  if (z == m_z) return;
  m_z = z;
  m_dirty |= GEOMETRY;
}

void RenderRect::SetRotation(float rotation) {
  if (rotation == m_rotation) return;
  m_rotation = rotation;
  m_dirty |= GEOMETRY;
}

void RenderRect::SetFlipU(bool flip) {
  if (flip == m_bFlipU) return;
  m_bFlipU = flip;
  m_dirty |= UVS;
}

void RenderRect::SetAlpha(float alpha) {
  if (alpha == m_alpha) return;
  m_alpha = alpha;
  m_dirty |= COLOUR;
}

void RenderRect::SetColour(const GuiColour& colour) {
  if (colour == m_colour) return;
  m_colour = colour;
  m_dirty |= COLOUR;
}

void RenderRect::SetAdditive(bool additive) {
  // No dirty bit is needed: `Update` hands this flag to the buffers on each call. The same holds
  // for `SetPlain`.
  m_bAdditive = additive;
}

void RenderRect::SetTile(bool tile) {
  if (tile == m_bTile) return;
  m_bTile = tile;
  m_dirty |= BUFFERS;
}

void RenderRect::SetPlain(bool plain) {
  m_bPlain = plain;
}

void RenderRect::SetPivot(float x, float y) {
  m_bExplicitPivot = true;
  m_pivotX = x;
  m_pivotY = y;
  m_dirty |= GEOMETRY;
}

void RenderRect::SetScale(float scale) {
  // With both scales equal, `UpdateGeometry` has nothing left to animate and the new scale shows
  // at once.
  m_currentScale = scale;
  m_targetScale = scale;
  m_dirty |= GEOMETRY;
}

void RenderRect::SetTargetScale(float scale, float rate) {
  // Nothing is marked dirty, since `Update` runs the geometry step for as long as the current and
  // target scales differ.
  m_targetScale = scale;
  m_scaleSpeed = rate;
}

void RenderRect::SetUVRange(float uScale, float vScale) {
  if (uScale == m_uScale && vScale == m_vScale) return;
  m_uScale = uScale;
  m_vScale = vScale;
  m_dirty |= UVS;
}

void RenderRect::ScrollUVs(float du, float dv) {
  // Wrapping keeps a long-running scroll from growing until small steps are lost to float
  // precision; 0.75 scrolled by 0.5 gives 0.25.
  SetUVOffset(Wrap01(m_uOffset + du), Wrap01(m_vOffset + dv));
}

void RenderRect::SetUVOffset(float u, float v) {
  if (u == m_uOffset && v == m_vOffset) return;
  m_uOffset = u;
  m_vOffset = v;
  m_dirty |= UVS;
}

void RenderRect::Spin(float angle) {
  float spun = m_textureRotation + angle;
  if (!std::isfinite(spun)) spun = 0.0f;
  // Removes whole turns in either direction: a quarter turn backwards from 0 has a floor of -1 and
  // becomes three quarters of a turn forwards. Rounding can still land on a full turn, which the
  // next line turns into 0.
  spun -= std::floor(spun / kTwoPi) * kTwoPi;
  SetTextureRotation(spun >= kTwoPi || spun < 0.0f ? 0.0f : spun);
}

void RenderRect::SetTextureRotation(float angle) {
  if (angle == m_textureRotation) return;
  m_textureRotation = angle;
  m_dirty |= UVS;
}

// Tests the unrotated, unscaled rectangle as set by position and size; rotation, pivot and display
// scale play no part. The relative point is written even on a miss, so it may be negative or
// beyond the size.
bool RenderRect::HitTest(float x, float y, float* relativeX, float* relativeY) const {
  const float dx = x - static_cast<float>(m_x);
  const float dy = y - static_cast<float>(m_y);
  if (relativeX) *relativeX = dx;
  if (relativeY) *relativeY = dy;
  return dx >= 0.0f && dx <= static_cast<float>(m_width) && dy >= 0.0f && dy <= static_cast<float>(m_height);
}

void RenderRect::AddTexture(Texture* texture) {
  if (!texture) return;
  std::unique_ptr<TextureWrapper> wrapper;
  // The kinds are tried in order and the first match picks the wrapper; a texture of none of these
  // kinds is not added. The list owns the wrapper.
  if (AnimatedTexture* animation = texture->AsAnimatedTexture()) {
    wrapper = std::make_unique<AnimTextureWrapper>(animation);
  } else if (VideoTexture* movie = texture->AsVideoTexture()) {
    wrapper = std::make_unique<VideoTextureWrapper>(movie);
  } else if (SingleTexture* image = texture->AsSingleTexture()) {
    wrapper = std::make_unique<SingleTextureWrapper>(image);
  } else {
    return;
  }
  m_textures.push_back(std::move(wrapper));
  m_dirty |= TEXTURE | (m_bTile ? BUFFERS : 0u);
  // Applies whenever nothing is selected, not just for an empty list: after an outside index
  // deselected a list of two, adding a third texture selects the first one.
  if (m_current < 0) m_current = 0;
}

void RenderRect::AddTextureByName(const char* name) {
  if (m_pGui) AddTexture(GetTexture(m_pGui->GetDataManager(), name));
}

void RenderRect::AddTexturesByName(const std::vector<const char*>& names) {
  for (const char* name : names) AddTextureByName(name);
}

void RenderRect::ClearTextures() {
  m_textures.clear();
  m_current = -1;
  m_dirty |= TEXTURE;
}

void RenderRect::SetTextureIndex(std::int32_t index) {
  const bool inside = index >= 0 && static_cast<std::size_t>(index) < m_textures.size();
  // Every outside index is stored as -1, so going from one invalid index to another changes
  // nothing.
  const std::int32_t current = inside ? index : -1;
  if (current == m_current) return;
  m_current = current;
  m_dirty |= TEXTURE | (m_bTile ? BUFFERS : 0u);
}

SingleTexture* RenderRect::GetCurrentImage() const {
  if (m_current < 0 || static_cast<std::size_t>(m_current) >= m_textures.size()) return nullptr;
  return m_textures[static_cast<std::size_t>(m_current)]->GetSingleTexture();
}

bool RenderRect::GetTextureSize(std::int32_t& width, std::int32_t& height) const {
  // Reads the front of the list, not the current texture, and leaves both outputs untouched when
  // it returns false.
  if (m_textures.empty()) return false;
  const SingleTexture* image = m_textures.front()->GetSingleTexture();
  if (!image) return false;
  width = image->GetRect().width;
  height = image->GetRect().height;
  return true;
}

float RenderRect::FrameTime() const {
  // Without a GUI no time passes, so texture playback and scale changes stand still.
  return m_pGui ? m_pGui->GetLastFrameTime() : 0.0f;
}

void RenderRect::Render() {
  if (m_pGui && m_pGui->GetCoordSystem().HasChanged()) m_dirty |= EVERYTHING;
  // Runs before the drawing check, so animations and scaling advance even in frames where the GUI
  // does not draw.
  Update();
  if (!m_pGui || !m_pGui->IsDrawing()) return;
  for (std::uint32_t i = 0; i < m_quadCount && i < m_buffers.size(); ++i) m_buffers[i]->Draw();
}

void RenderRect::Update() {
  // Positions depend on whether a render target is being drawn to, a state held outside this
  // object, so it is compared on each call instead of being marked by a setter.
  const bool renderTarget = Layer::IsDrawingToRenderTarget();
  if (renderTarget != m_bRenderTarget) {
    m_bRenderTarget = renderTarget;
    m_dirty |= GEOMETRY;
  }
  bool frameChanged = false;
  if (m_current >= 0 && static_cast<std::size_t>(m_current) < m_textures.size()) {
    // Only the current texture is advanced; the others keep their place until they are selected.
    frameChanged = m_textures[static_cast<std::size_t>(m_current)]->Update(FrameTime());
  }
  // Must come first: it replaces the buffers and sets the tile counts the later steps read. New
  // buffers hold no data yet, which is why `BUFFERS` also triggers the three steps below.
  if ((m_dirty & BUFFERS) != 0) RebuildBuffers();
  if (frameChanged || (m_dirty & (UVS | TEXTURE | BUFFERS | EVERYTHING)) != 0) UpdateUVs();
  if ((m_dirty & (COLOUR | BUFFERS | EVERYTHING)) != 0) UpdateColours();
  if ((m_dirty & (GEOMETRY | BUFFERS | EVERYTHING)) != 0 || m_currentScale != m_targetScale) UpdateGeometry();
  const SingleTexture* image = GetCurrentImage();
  XQTexture* texture = image ? image->GetTexture() : nullptr;
  for (std::uint32_t i = 0; i < m_quadCount; ++i) {
    m_buffers[i]->SetTexture(texture);
    m_buffers[i]->SetAdditive(m_bAdditive);
    m_buffers[i]->SetTiled(m_bTiledNow);
    // A plain fill applies only while there is no texture; once an image is available it is drawn
    // normally.
    m_buffers[i]->SetPlain(m_bPlain && !texture);
  }
  m_dirty = 0;
}

void RenderRect::RebuildBuffers() {
  // These untiled values stand unless every check below passes, so each refusal falls back to a
  // single quad.
  m_bTiledNow = false;
  m_quadCount = 1;
  m_tilesX = 1.0f;
  m_tilesY = 1.0f;
  const SingleTexture* image = GetCurrentImage();
  if (m_bTile && image) {
    const auto iw = static_cast<float>(image->GetRect().width);
    const auto ih = static_cast<float>(image->GetRect().height);
    // Tiles of less than a pixel, a rectangle of no size, or more tiles
    // than a rectangle is ever drawn with: drawn untiled.
    if (iw >= 1.0f && ih >= 1.0f && m_width > 0 && m_height > 0) {
      const float tilesX = static_cast<float>(m_width) / iw;
      const float tilesY = static_cast<float>(m_height) / ih;
      // Partial tiles count as whole ones: 20 x 8 units with an 8 x 8 image gives 2.5 by 1 tiles,
      // so 3 columns, 1 row and 3 quads. The 64-bit product cannot overflow for any 32-bit size.
      const auto columns = static_cast<std::int64_t>(std::ceil(tilesX));
      const auto rows = static_cast<std::int64_t>(std::ceil(tilesY));
      if (columns * rows <= kMaxTiles) {
        m_bTiledNow = true;
        m_tilesX = tilesX;
        m_tilesY = tilesY;
        m_quadCount = static_cast<std::uint32_t>(columns * rows);
      }
    }
  }
  m_buffers.clear();
  for (std::uint32_t i = 0; i < m_quadCount; ++i) m_buffers.push_back(std::make_unique<RenderBuffer>());
}

void RenderRect::UpdateColours() {
  const std::uint32_t packed = RenderBuffer::PackColour(m_colour, m_alpha);
  // The top and bottom edges get the same packed colour, so there is no gradient.
  for (std::uint32_t i = 0; i < m_quadCount; ++i) m_buffers[i]->SetColours(packed, packed);
}

void RenderRect::UpdateUVs() {
  const SingleTexture* image = GetCurrentImage();
  if (!image) return;
  float left = image->GetLeftU();
  float right = image->GetRightU();
  float top = image->GetTopV();
  float bottom = image->GetBottomV();
  // Scaling comes before the flip, so the flip mirrors the part in use: a range of 0 to 1 at scale
  // 0.5 becomes 0.5 to 0. The other order would show the opposite half of the image.
  if (m_uScale != 1.0f) right = left + (right - left) * m_uScale;
  if (m_bFlipU) std::swap(left, right);
  if (m_vScale != 1.0f) bottom = top + (bottom - top) * m_vScale;
  left += m_uOffset;
  right += m_uOffset;
  top += m_vOffset;
  bottom += m_vOffset;
  RenderBuffer& first = *m_buffers[0];
  if (m_textureRotation != 0.0f) {
    const float c = std::cos(m_textureRotation);
    const float s = std::sin(m_textureRotation);
    const auto rotated = [&](std::uint32_t vertex, float u, float v) {
      // Corners turn about the texture-coordinate origin and then move by half. An offset of -0.5
      // on both axes therefore makes a 0 to 1 range turn about its middle.
      first.SetUV(vertex, u * c - v * s + 0.5f, u * s + v * c + 0.5f);
    };
    rotated(RenderBuffer::TOP_LEFT, left, top);
    rotated(RenderBuffer::TOP_RIGHT, right, top);
    rotated(RenderBuffer::BOTTOM_RIGHT, right, bottom);
    rotated(RenderBuffer::BOTTOM_LEFT, left, bottom);
    return;
  }
  if (m_bTiledNow) {
    const auto iw = static_cast<float>(image->GetRect().width);
    const auto ih = static_cast<float>(image->GetRect().height);
    const auto columns = static_cast<std::uint32_t>(std::ceil(m_tilesX));
    std::uint32_t n = 0;
    for (float y = 0.0f; n < m_quadCount && y < static_cast<float>(m_height); y += ih) {
      // The last row and column use only the share of the image that fits: at width 20 with tiles
      // of 8, the third starts at 16 and takes 4 / 8, the left half of the range. `UpdateGeometry`
      // walks the tiles in the same order, so quad n gets matching corners.
      const float fy = std::min(ih, static_cast<float>(m_height) - y) / ih;
      for (std::uint32_t i = 0; i < columns && n < m_quadCount; ++i, ++n) {
        const float x = static_cast<float>(i) * iw;
        const float fx = std::min(iw, static_cast<float>(m_width) - x) / iw;
        m_buffers[n]->SetUVs(left, top, left + fx * (right - left), top + fy * (bottom - top));
      }
    }
    return;
  }
  first.SetUVs(left, top, right, bottom);
}

void RenderRect::UpdateGeometry() {
  if (m_currentScale != m_targetScale) {
    const float step = m_scaleSpeed * FrameTime();
    if (m_currentScale < m_targetScale) {
      // Clamping to the target prevents overshoot and ends the animation exactly: from 1 to 1.5 at
      // rate 2 with 0.1 second frames, it goes 1.2, 1.4, 1.5.
      m_currentScale = std::min(m_currentScale + step, m_targetScale);
    } else {
      m_currentScale = std::max(m_currentScale - step, m_targetScale);
    }
  }
  // `s` and `k` together scale the size, while `p` is handed to the transform. All stay 1 without
  // a GUI.
  Vector2 k{1.0f, 1.0f};
  Vector2 p{1.0f, 1.0f};
  Vector2 s{1.0f, 1.0f};
  if (m_pGui) {
    const CoordSystem& coordinates = m_pGui->GetCoordSystem();
    k = coordinates.GetReferenceToScreen();
    if (m_bRenderTarget) {
      p = k;
      s = coordinates.GetScreenToReference();
    } else {
      p = Layer::GetCurrentScalePos() ? coordinates.GetScale() : k;
      s = Layer::GetCurrentScaleSize() ? coordinates.GetScreenToReference()
                                       : coordinates.GetLayoutToReference();
    }
  }
  const float w = static_cast<float>(m_width) * s.x * k.x;
  const float h = static_cast<float>(m_height) * s.y * k.y;
  // The pivot is measured from the top-left corner; an explicit one is used as given, while the
  // default follows the scaled size.
  const float pivotX = m_bExplicitPivot ? m_pivotX : w / 2.0f;
  const float pivotY = m_bExplicitPivot ? m_pivotY : h / 2.0f;
  // The half-pixel offset of the 2D drawing.
  m_translation = QyVector3(static_cast<float>(m_x) + pivotX - 0.5f, static_cast<float>(m_y) + pivotY - 0.5f,
                            static_cast<float>(m_z));
  m_transform.Set(m_rotation, &m_translation, p.x, p.y);
  const auto place = [&](RenderBuffer& buffer, float left, float top, float right, float bottom) {
    buffer.SetPosition(RenderBuffer::TOP_LEFT, m_transform.Apply(left, top));
    buffer.SetPosition(RenderBuffer::TOP_RIGHT, m_transform.Apply(right, top));
    buffer.SetPosition(RenderBuffer::BOTTOM_RIGHT, m_transform.Apply(right, bottom));
    buffer.SetPosition(RenderBuffer::BOTTOM_LEFT, m_transform.Apply(left, bottom));
  };
  const SingleTexture* image = GetCurrentImage();
  if (!m_bTiledNow || !image) {
    const float scale = m_currentScale;
    // Corners are relative to the pivot, so scaling grows the rectangle about it: width 100 with
    // pivot 50 at scale 2 spans -100 to 100.
    place(*m_buffers[0], -pivotX * scale, -pivotY * scale, (w - pivotX) * scale, (h - pivotY) * scale);
    return;
  }
  const auto iw = static_cast<float>(image->GetRect().width);
  const auto ih = static_cast<float>(image->GetRect().height);
  const auto columns = static_cast<std::uint32_t>(std::ceil(m_tilesX));
  std::uint32_t n = 0;
  // The `n` bound keeps the walk within the buffers `RebuildBuffers` made, whatever the float sums
  // come to.
  for (float y = 0.0f; n < m_quadCount && y < static_cast<float>(m_height); y += ih) {
    const float tileHeight = std::min(ih, static_cast<float>(m_height) - y);
    for (std::uint32_t i = 0; i < columns && n < m_quadCount; ++i, ++n) {
      const float x = static_cast<float>(i) * iw;
      const float tileWidth = std::min(iw, static_cast<float>(m_width) - x);
      const float left = -pivotX + x;
      const float top = -pivotY + y;
      place(*m_buffers[n], left, top, left + tileWidth, top + tileHeight);
    }
  }
}

}  // namespace Gui
