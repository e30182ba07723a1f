/*
 * Turns a string into textured quads on the virtual screen, either at a screen point or at a world
 * point projected through a camera. Both entry points first refresh the metrics from the window
 * manager, then hand a start position to one routine that walks the text twice: once to measure
 * and count glyphs, once to write them into room reserved from the primitive manager. The two
 * walks must apply the same advances and limits, since alignment and the reserved room rest on the
 * first. Both entry points end by clearing the debug world matrix, even if nothing was drawn.
 */
#include "engine/overlay/QyRosTextRenderer.h"

#include <algorithm>

#include "engine/common/QyMatrix44.h"
#include "engine/overlay/QyRosFont.h"
#include "engine/overlay/QyRosSgWindowNode.h"
#include "engine/render/QyDebugManager.h"
#include "engine/render/QyPrimManager.h"
#include "engine/render/QySgWindowNode.h"
#include "engine/render/QyWindowManager.h"
#include "engine/scene/QyCameraManager.h"
#include "engine/scene/QySgCameraNode.h"

namespace {

// Where a text's walk stops (screen text only): the limit on characters
// other than '\n', and the screen's right edge for the x reached.
struct WalkLimits {
  // Negative means no limit; 0 stops at the first character that is not a line feed.
  std::int32_t limit;
  float rightEdge;
  // When false, `rightEdge` is ignored, as for world text.
  bool screen;
};

// Glyphs of one request: 4000 vertices and 5998 indices, well inside a chunk.
constexpr std::uint32_t kGlyphsPerRequest = 1000;

}  // namespace

QyRosTextMetrics QyRosTextRenderer::ComputeMetrics() {
  QyRosTextMetrics metrics;
  QyWindowManager* windows = QyWindowManager::Find();
  if (!windows) return metrics;
  const float width = windows->GetVirtualScreenWidth();
  const float height = windows->GetVirtualScreenHeight();
  float targetWidth = static_cast<float>(windows->GetBackBufferWidth());
  float targetHeight = static_cast<float>(windows->GetBackBufferHeight());
  float windowWidth = width;
  float windowHeight = height;
  if (QySgWindowNode* window = windows->GetCurrentWindow()) {
    windowWidth = window->GetWidth();
    windowHeight = window->GetHeight();
  }
  // A size of 0 would make the scale infinite: it counts as the screen's.
  if (!(targetWidth > 0.0f)) targetWidth = width;
  if (!(targetHeight > 0.0f)) targetHeight = height;
  // The negated comparison also catches negative sizes and NaN, which `== 0` would let through.
  if (!(windowWidth > 0.0f)) windowWidth = width;
  if (!(windowHeight > 0.0f)) windowHeight = height;
  // With a virtual width of 1000, a back buffer 1600 wide and a full-width window, the scale is
  // 0.625 and the cell 10 units wide; a window 500 wide doubles that to 1.25 and 20.
  metrics.scaleX = (width / targetWidth) * (width / windowWidth);
  metrics.scaleY = (height / targetHeight) * (height / windowHeight);
  metrics.cellWidth = 16.0f * metrics.scaleX;
  metrics.cellHeight = 16.0f * metrics.scaleY;
  return metrics;
}

namespace {

// One text call after its position is known: measures, aligns, reserves and
// writes the glyphs. Returns the x behind the last glyph, 0 without glyphs.
float QueueText(const QyRosTextMetrics& metrics, QyNodeBase* material, std::uint32_t colour, float startX,
                float startY, float depth, std::int32_t alignment, const char* text, const WalkLimits& limits,
                float lineStep) {
  const QyRosFont& font = QyRosFont::Get();
  const float cw = metrics.cellWidth;
  const float ch = metrics.cellHeight;
  const float sx = metrics.scaleX;
  const float blank = cw * 0.5f;

  // Measuring: the widest line, the height and the glyphs to draw.
  float lineWidth = 0.0f;
  float widest = 0.0f;
  float textHeight = cw;
  std::uint32_t glyphs = 0;
  std::int32_t taken = 0;
  // Bytes are read as unsigned so that codes above 127 count as glyphs; as negative values they
  // would pass the `c <= 32` test and become blanks.
  for (const unsigned char* p = reinterpret_cast<const unsigned char*>(text); *p; ++p) {
    const unsigned char c = *p;
    if (c == '\n') {
      if (lineWidth > widest) widest = lineWidth;
      textHeight += ch;
      lineWidth = 0.0f;
      continue;
    }
    if (limits.limit >= 0 && taken >= limits.limit) break;
    ++taken;
    if (c <= 32) {
      lineWidth += blank;
    } else {
      // The drawing walk repeats this advance; if the two differed, centred and right-aligned text
      // would miss its point.
      lineWidth += cw - sx * static_cast<float>(font.GetSpacing(c));
      ++glyphs;
    }
    // This ends the whole measurement, not just the line, and the glyph that crosses the edge is
    // already counted. With an edge at 1000 and advances of 16, 62 glyphs reach 992 and the 63rd
    // makes 1008, so 63 are counted and later lines are dropped.
    if (limits.screen && lineWidth > limits.rightEdge) break;
  }
  if (lineWidth > widest) widest = lineWidth;
  if (glyphs == 0) return 0.0f;

  // The box is shifted as a whole, so lines share a left edge and are not centred one by one. A
  // box 30 wide and 32 high at (500, 400) with alignment 4 starts at (485, 384).
  float x = startX;
  float y = startY;
  switch (alignment) {
    case 1:
      y -= textHeight;
      break;
    case 2:
      y -= textHeight * 0.5f;
      break;
    case 3:
      x -= widest * 0.5f;
      break;
    case 4:
      x -= widest * 0.5f;
      y -= textHeight * 0.5f;
      break;
    case 5:
      x -= widest * 0.5f;
      y -= textHeight;
      break;
    case 6:
      x -= widest;
      break;
    case 7:
      x -= widest;
      y -= textHeight * 0.5f;
      break;
    case 8:
      x -= widest;
      y -= textHeight;
      break;
    default:
      break;
  }
  const float lineStartX = x;

  // The glyphs go out in requests of at most `kGlyphsPerRequest` (a chunk
  // holds 10000 vertices): each request is one strip, and consecutive strips
  // are joined by the primitive manager. Room is reserved for exactly the
  // glyphs counted; the drawing walk below never emits more.
  QyPrimManager* prims = material ? QyPrimManager::Find() : nullptr;
  QyPrimReservation room;
  std::uint32_t inRequest = 0;
  std::uint32_t requested = 0;
  auto commit = [&]() {
    // A strip of n quads has 6n - 2 indices and so 6n - 4 triangles: two glyphs give 8 vertices,
    // 10 indices and 8 triangles. Counting what was written, not what was reserved, leaves out the
    // last glyph's bridge when the walk stops early.
    if (room && inRequest > 0)
      prims->CommitPrimitives(room, inRequest * 4, inRequest * 6 - 4,
                              static_cast<std::int32_t>(inRequest * 6 - 2));
    room = QyPrimReservation{};
    inRequest = 0;
  };

  constexpr float inset = QyRosTextRenderer::UV_INSET;
  constexpr float far = QyRosFont::CELL_UV - QyRosTextRenderer::UV_INSET;
  float behind = 0.0f;
  std::uint32_t emitted = 0;
  taken = 0;
  // The glyph count must bound this walk too: centred or right-aligned text starts further left,
  // so it could pass the edge later than the measurement did and overrun the room.
  for (const unsigned char* p = reinterpret_cast<const unsigned char*>(text); *p && emitted < glyphs; ++p) {
    const unsigned char c = *p;
    if (c == '\n') {
      x = lineStartX;
      y += lineStep;
      continue;
    }
    if (limits.limit >= 0 && taken >= limits.limit) break;
    ++taken;
    if (c <= 32) {
      x += blank;
    } else {
      // Both counts start at 0, so the first glyph opens a request, and a full one opens the next:
      // 2500 glyphs go out as 1000, 1000 and 500. If a request fails, the walk goes on without
      // writing, so the returned x is still right.
      if (prims && inRequest == requested) {
        commit();
        requested = std::min(glyphs - emitted, kGlyphsPerRequest);
        if (!prims->AddPrimitives(material, QY_PRIMITIVE_TRIANGLESTRIP, requested * 6 - 2, requested * 4,
                                  room, QyRosTextRenderer::LAYER))
          prims = nullptr;
      }
      if (room) {
        const float u = font.GetU(c);
        const float v = font.GetV(c);
        const std::uint32_t n = inRequest * 4;
        room.SetVertex(n, {x, y, depth, colour, u + inset, v + inset});
        room.SetVertex(n + 1, {x + cw, y, depth, colour, u + far, v + inset});
        room.SetVertex(n + 2, {x + cw, y + ch, depth, colour, u + far, v + far});
        room.SetVertex(n + 3, {x, y + ch, depth, colour, u + inset, v + far});
        const std::uint32_t i = inRequest * 6;
        // Top-left, top-right, bottom-left, bottom-right: the strip order that makes two triangles
        // of the quad.
        room.SetIndex(i, n);
        room.SetIndex(i + 1, n + 1);
        room.SetIndex(i + 2, n + 3);
        room.SetIndex(i + 3, n + 2);
        // Two more bridge to the next glyph of the request; its last has none.
        if (inRequest + 1 < requested) {
          // Repeating the corners gives the triangles between two quads no area, so nothing shows
          // in the gap.
          room.SetIndex(i + 4, n + 2);
          room.SetIndex(i + 5, n + 4);
        }
        ++inRequest;
      }
      ++emitted;
      x += cw - sx * static_cast<float>(font.GetSpacing(c));
      // Set only after a glyph, so trailing blanks do not move the returned x.
      behind = x;
    }
    // Here the absolute x is tested, not the line's width, so text starting at 900 can stop before
    // all measured glyphs are written.
    if (limits.screen && x > limits.rightEdge) break;
  }
  commit();
  return behind;
}

void ClearDebugWorldMatrix() {
  if (QyDebugManager* debug = QyDebugManager::Find()) debug->ClearWorldMatrixSet();
}

}  // namespace

float QyRosTextRenderer::DrawText2D(std::uint32_t colour, const QyVector3& position, std::int32_t alignment,
                                    const char* text, std::int32_t limit) {
  UpdateTextScale();
  float result = 0.0f;
  float width = 0.0f;
  float height = 0.0f;
  // The start test below uses the given point before alignment, so right-aligned text placed
  // beyond the right edge is dropped even if its box would reach back onto the screen.
  QyRosSgWindowNode::ScreenSize(width, height);
  // A text that starts beyond the screen's right or bottom edge shows nothing.
  if (text && !(position.x > width) && !(position.y > height)) {
    const WalkLimits limits{limit, width, true};
    result = QueueText(m_Metrics, m_pMaterial2D, colour, position.x, position.y, position.z, alignment, text,
                       limits, 0.99f * m_Metrics.cellHeight);
  }
  ClearDebugWorldMatrix();
  return result;
}

void QyRosTextRenderer::DrawText3D(std::uint32_t colour, const QyVector3& point, std::int32_t alignment,
                                   const char* text) {
  UpdateTextScale();
  QySgCameraNode* camera = nullptr;
  // Declared at this level so the debug camera stays held while `camera` points to it.
  QyNodePtr debugCamera;
  if (QyCameraManager* cameras = QyCameraManager::Find()) {
    camera = cameras->GetActiveCamera();
    if (!camera) {
      debugCamera = cameras->GetDebugCamera();
      camera = static_cast<QySgCameraNode*>(debugCamera.Get());
    }
  }
  if (text && camera) {
    QyMatrix44 transform = camera->GetViewProjectionMatrix();
    QyDebugManager* debug = QyDebugManager::Find();
    if (debug && debug->IsWorldMatrixSet()) {
      // The world matrix comes first in the product, so the point is placed in the world before it
      // is projected.
      transform = QyMatrix44::Multiply(debug->GetWorldMatrix(), camera->GetViewProjectionMatrix());
    }
    const QyVector3 projected = QyVector3::TransformPoint(point, transform);
    const float distance = projected.z;
    // Checked before the divisions below, which a positive near plane thus keeps from a zero or
    // negative distance.
    if (distance > camera->GetNearPlane()) {
      float width = 0.0f;
      float height = 0.0f;
      QyRosSgWindowNode::ScreenSize(width, height);
      // On a 1000 x 1000 screen, a projected (1, 2) at distance 5 lands at (600, 300); y is
      // subtracted because screen y grows downwards.
      const float screenX = width * 0.5f + width * 0.5f * (projected.x / distance);
      const float screenY = height * 0.5f - height * 0.5f * (projected.y / distance);
      const WalkLimits limits{-1, width, false};
      QueueText(m_Metrics, m_pMaterial3D, colour, screenX, screenY, distance / 1000.0f, alignment, text,
                limits, m_Metrics.cellHeight);
    }
  }
  ClearDebugWorldMatrix();
}
