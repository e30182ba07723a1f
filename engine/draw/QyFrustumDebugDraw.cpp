/*
 * Turns a view volume into one batch of coloured triangles fanned out from its apex. Camera
 * volumes are extended through their near corners to a fixed distance; other volumes use their own
 * points and also get edge lines, sent one by one before the batch.
 */
#include "engine/draw/QyFrustumDebugDraw.h"

#include <vector>

#include "engine/core/QyDebugDraw.h"

namespace {

constexpr float kReach = 1000.0f;
constexpr std::uint32_t kFaceColours[4] = {0x20FF4040, 0x2040FF40, 0x204040FF, 0x20FFFF40};
constexpr std::uint32_t kHullColour = 0x2040C0C0;
constexpr std::uint32_t kLineColour = 0x8040C0C0;

}  // namespace

void QyDebugDrawFrustum(const QyFrustum& volume) {
  QyDebugDraw* debug = QyDebugDraw::Find();
  if (!debug) return;
  const QyVector3& apex = volume.GetApex();
  const QyVector3* points = volume.GetCorners();
  std::vector<QyVector3> triangles;
  std::vector<QyRGBA> colours;
  if (volume.GetFromCamera() != 0) {
    // Points 4 to 7 are read below, so a camera volume with fewer than eight points draws nothing.
    if (volume.GetCornerCount() < 8) return;
    // The directions through the near corners (points 4-7), far out.
    QyVector3 far[4];
    for (std::uint32_t k = 0; k < 4; ++k) {
      QyVector3 direction = points[4 + k] - apex;
      direction.Normalise();
      far[k] = apex + QyVector3::Scale(kReach, direction);
    }
    for (std::uint32_t k = 0; k < 4; ++k) {
      // The modulo closes the ring: the fourth face joins far point 3 to far point 0.
      triangles.insert(triangles.end(), {apex, far[k], far[(k + 1) % 4]});
      colours.insert(colours.end(), 3, QyRGBA(kFaceColours[k]));
    }
  } else {
    const std::uint32_t count = volume.GetCornerCount();
    // With two points the wrap below would pair point 1 with itself and give a triangle without
    // area.
    if (count < 3) return;
    for (std::uint32_t k = 1; k < count; ++k) {
      // Point 0 is not part of the hull, so the last point wraps to 1: four points give the pairs
      // 1-2, 2-3 and 3-1.
      const std::uint32_t next = k + 1 < count ? k + 1 : 1;
      triangles.insert(triangles.end(), {apex, points[k], points[next]});
      colours.insert(colours.end(), 3, QyRGBA(kHullColour));
      debug->DrawLine(apex, points[k], QyRGBA(kLineColour));
    }
  }
  const auto vertices = static_cast<std::uint32_t>(triangles.size());
  debug->DrawPrimitives(QyNodePtr(), triangles.data(), colours.data(), vertices, vertices,
                        QY_PRIMITIVE_TRIANGLELIST, QY_DEBUG_RENDER_LAYER);
}
