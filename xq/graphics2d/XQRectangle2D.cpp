/*
 * Keeps four vertices in step with a rectangle's position, size and scale and turns them into one
 * indexed draw. Setters only store values and raise flags; `Draw` calls `UpdateVertices` when a
 * flag is up, then `BuildDrawBatch` copies the vertices into a batch with a temporary material,
 * and the batch goes to the debug manager. Colours take a shorter way: they are written straight
 * into the vertices. `BuildDrawBatch` doesn't look at the flags, so a direct caller has to place
 * the vertices first.
 */
#include "xq/graphics2d/XQRectangle2D.h"

#include <algorithm>

#include "engine/draw/QyDefMaterialNode.h"
#include "engine/draw/QyMaterialManagerBase.h"
#include "engine/render/QyDebugManager.h"
#include "xq/graphics/XQTextureQy.h"
#include "xq/util/XQFatalError.h"

namespace {

// Vertex numbers of the corners.
constexpr std::int32_t kBottomLeft = 0;
constexpr std::int32_t kBottomRight = 1;
constexpr std::int32_t kTopLeft = 2;
constexpr std::int32_t kTopRight = 3;
constexpr std::int32_t kVertexCount = 4;
// Two triangles: top-left, top-right, bottom-right and bottom-right,
// bottom-left, top-left.
constexpr std::uint16_t kIndices[6] = {2, 3, 1, 1, 0, 2};

// Render-state word of a rectangle's material: bits 1, 2 and 4-11 cleared
// (the culling field's upper bit, pre-lighting, alpha test, depth writes,
// depth test, stencil and the alpha comparison) and alpha blending set. The
// blend row keeps the default, source alpha over inverse source alpha, which
// is also what a second state word would ask for; alpha test stays off, as
// its comparison was just cleared to "never".
constexpr std::uint32_t kClearedStates = 0xFF6u;
constexpr std::uint32_t kAlphaBlend = 0x8u;

// Hands the batch to the engine's indexed textured drawing: a triangle list
// of 6 indices over 4 vertices in layer 9 (nothing without a debug manager).
void DrawIndexedTextured(const XQRectangle2D::DrawBatch& batch) {
  QyDebugManager* debug = QyDebugManager::Find();
  if (!debug) return;
  QyDebugManager::IndexedDraw draw;
  // The draw holds pointers into `batch`, whose node pointer also holds the material, so the batch
  // has to live until the call below returns.
  draw.material = batch.material.Get();
  draw.type = QY_PRIMITIVE_TRIANGLELIST;
  draw.positions = batch.positions;
  draw.colours = batch.colours;
  draw.texCoords = &batch.uvs[0][0];
  draw.indices = batch.indices;
  draw.indexCount = 6;
  draw.vertexCount = 4;
  draw.primitiveCount = 2;
  draw.layer = XQRectangle2D::DrawBatch::LAYER;
  debug->DrawIndexedTextured(draw);
}

// Halves the four channels in one shift; the mask drops the bit that each channel would otherwise
// push into the top of the one below. 0xFFFF8102 shifts to 0x7FFFC081 and is masked to 0x7F7F4001.
std::uint32_t HalveChannels(std::uint32_t argb) {
  return (argb >> 1) & 0x7F7F7F7Fu;
}

}  // namespace

// Relies on the member defaults for size and position: centred, the vertices run from -1 to 0 on
// both axes, otherwise from -0.5 to 0.5.
XQRectangle2D::XQRectangle2D(bool centred) : m_centred(centred ? 1 : 0) {
  SetUpVertices();
}

XQRectangle2D::XQRectangle2D(float left, float right, float top, float bottom) {
  // Negated so that equal edges and NaN are reported as well.
  if (!(left < right)) XQFatalError(__FILE__, __LINE__, "Assert failure: (%s)", "left < right");
  if (!(top < bottom)) XQFatalError(__FILE__, __LINE__, "Assert failure: (%s)", "top < bottom");
  m_width = right - left;
  m_height = bottom - top;
  // Size and position have to be set before `SetUpVertices`, which places the vertices from them
  // and leaves the rectangle clean.
  SetPosition(XQVector3(left, top, 0.0f));
  SetUpVertices();
}

void XQRectangle2D::SetUpVertices() {
  m_vertices.SetVertexCount(kVertexCount);
  // Texture coordinates are written just once, as `UpdateVertices` touches positions alone; v
  // grows downwards, as y does.
  m_vertices.SetVertexUV(kTopLeft, 0.0f, 0.0f);
  m_vertices.SetVertexUV(kTopRight, 1.0f, 0.0f);
  m_vertices.SetVertexUV(kBottomLeft, 0.0f, 1.0f);
  m_vertices.SetVertexUV(kBottomRight, 1.0f, 1.0f);
  UpdateVertices();
}

// Raises no dirty flag: the colours are read from the vertices at each draw. It replaces the alpha
// too, so a separate `SetAlpha` has to come afterwards.
void XQRectangle2D::SetColour(const XQColour& colour) {
  for (std::int32_t i = 0; i < m_vertices.GetVertexCount(); ++i) m_vertices.SetVertexColour(i, colour);
}

void XQRectangle2D::SetAlpha(std::uint8_t alpha) {
  for (std::int32_t i = 0; i < m_vertices.GetVertexCount(); ++i) m_vertices.SetVertexAlpha(i, alpha);
}

float XQRectangle2D::GetExtentX() const {
  // Measures the vertices as last placed, so a new width or scale shows only after
  // `UpdateVertices`. Taking smallest and largest keeps the result from going negative when a
  // negative scale swaps the sides.
  const XQVertex2D* v = m_vertices.GetVertices();
  const auto [low, high] =
      std::minmax_element(v, v + m_vertices.GetVertexCount(), [](auto& a, auto& b) { return a.x < b.x; });
  return high->x - low->x;
}

float XQRectangle2D::GetExtentY() const {
  const XQVertex2D* v = m_vertices.GetVertices();
  const auto [low, high] =
      std::minmax_element(v, v + m_vertices.GetVertexCount(), [](auto& a, auto& b) { return a.y < b.y; });
  return high->y - low->y;
}

void XQRectangle2D::Render(XQRenderer* toRenderer) {
  if (!toRenderer) {
    XQFatalError(__FILE__, __LINE__, "Assert failure: (%s)", "toRenderer");
    return;
  }
  Draw();
}

void XQRectangle2D::Draw() {
  // Returns before the flags are looked at, so changes made while invisible wait for the first
  // visible draw.
  if (!IsVisible()) return;
  if (IsDirty()) UpdateVertices();
  DrawBatch batch;
  if (BuildDrawBatch(batch)) DrawIndexedTextured(batch);
}

bool XQRectangle2D::BuildDrawBatch(DrawBatch& batch) const {
  QyMaterialManagerBase* materials = QyMaterialManagerBase::Find();
  if (!materials) return false;
  const XQVertex2D* v = m_vertices.GetVertices();
  for (std::int32_t i = 0; i < kVertexCount; ++i) {
    // The position's depth is dropped, which doesn't affect the order on screen by depth, as the
    // material tests none.
    batch.positions[i] = QyVector3(v[i].x, v[i].y, 0.0f);
    batch.colours[i] = HalveChannels(v[i].colour);
    batch.uvs[i][0] = v[i].u;
    batch.uvs[i][1] = v[i].v;
  }
  std::copy(std::begin(kIndices), std::end(kIndices), batch.indices);

  batch.material = materials->AllocTempMaterial();
  auto* material = static_cast<QyDefMaterialNode*>(batch.material.Get());
  // The cast gives null both for no texture and for a texture of another class; either way the
  // material gets no stage.
  if (const auto* texture = dynamic_cast<const XQTextureQy*>(GetTexture())) {
    material->SetTextureStage(texture->GetTextureResource(), 0);
  }
  // Changes only the masked bits and keeps the rest of the material's default word.
  material->SetRenderStateWord((material->GetRenderStateWord() & ~kClearedStates) | kAlphaBlend);
  return true;
}

void XQRectangle2D::ClearDirty() {
  XQObject2D::ClearDirty();
  m_sizeDirty = 0;
}

void XQRectangle2D::CopyFromRectangle(const XQRectangle2D& other) {
  CopyFrom(other);
  m_sizeDirty = other.m_sizeDirty;
  // The vertices have to travel with the flags: a clean copy won't place its own before drawing.
  m_vertices.CopyFrom(other.m_vertices);
  m_centred = other.m_centred;
  m_width = other.m_width;
  m_height = other.m_height;
}

void XQRectangle2D::SetSize(float width, float height) {
  SetWidth(width);
  SetHeight(height);
}

void XQRectangle2D::SetWidth(float width) {
  if (width == m_width) return;
  m_width = width;
  m_sizeDirty = 1;
}

void XQRectangle2D::SetHeight(float height) {
  if (height == m_height) return;
  m_height = height;
  m_sizeDirty = 1;
}

void XQRectangle2D::UpdateVertices() {
  const float w = GetScaledWidth();
  const float h = GetScaledHeight();
  XQVector3 s = GetPosition();
  // A centred 10 x 10 rectangle at (100, 100) starts at 100 - 5 - 0.5 = 94.5 and ends at 104.5 on
  // both axes. The scaled size is used, so scaling leaves the centre where it is.
  if (m_centred) {
    s.x -= w / 2.0f;
    s.y -= h / 2.0f;
  }
  // Onto pixel centres.
  s.x -= 0.5f;
  s.y -= 0.5f;
  m_vertices.SetVertexPosition(kTopLeft, s.x, s.y, s.z);
  m_vertices.SetVertexPosition(kTopRight, s.x + w, s.y, s.z);
  m_vertices.SetVertexPosition(kBottomRight, s.x + w, s.y + h, s.z);
  m_vertices.SetVertexPosition(kBottomLeft, s.x, s.y + h, s.z);
  // Resets the size flag along with the two of the base; otherwise each draw would place the
  // vertices again.
  ClearDirty();
}
