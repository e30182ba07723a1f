#pragma once
// What the optimised rain and ripples share: their point count and their
// quads joined into triangle strips of a bounded size.

#include <cstdint>

#include "engine/common/QyFloatToInt.h"
#include "engine/render/QyPrimManager.h"

/// Most points an optimised rain or ripples node makes (its arrays are sized
/// from the count).
inline constexpr std::uint32_t QY_OPTIMISED_MAX_POINTS = 1000000;

/// `count` x `multiplier` in single precision, truncated toward zero; NaN
/// and negative give 0, and the result is kept to `QY_OPTIMISED_MAX_POINTS`.
inline std::uint32_t QyOptimisedPointCount(std::uint32_t count, float multiplier) {
  const std::int64_t n = QyFloatToInt64(static_cast<float>(count) * multiplier);
  if (n <= 0) return 0;
  return n > QY_OPTIMISED_MAX_POINTS ? QY_OPTIMISED_MAX_POINTS : static_cast<std::uint32_t>(n);
}

/// Writes `count` quads in `material` on layer 3 as triangle strips of at
/// most `batch` quads each: m quads take 6m - 2 vertices and as many 16-bit
/// indices, the last vertex of one quad and the first of the next repeated
/// once between them, and 6m - 4 triangles are committed. `quad(i, v)`
/// writes quad i's four vertices into v in strip order. A refused
/// reservation draws nothing of its strip. Nothing without a primitive
/// manager, quads or a batch size.
template <class Quad>
void QyDrawJoinedQuadStrips(QyNodeBase* material, std::uint32_t count, std::uint32_t batch, Quad&& quad) {
  QyPrimManager* prims = QyPrimManager::Find();
  if (!prims || count == 0 || batch == 0) return;
  for (std::uint32_t start = 0; start < count; start += batch) {
    const std::uint32_t k = count - start < batch ? count - start : batch;
    const std::uint32_t m = 6 * k - 2;
    QyPrimReservation reservation;
    if (!prims->AddPrimitives(material, QY_PRIMITIVE_TRIANGLESTRIP, m, m, reservation, 3)) continue;
    std::uint32_t v = 0;
    QyPrimVertex corners[4];
    for (std::uint32_t q = 0; q < k; ++q) {
      quad(start + q, corners);
      if (q > 0) reservation.SetVertex(v++, corners[0]);
      for (const QyPrimVertex& corner : corners) reservation.SetVertex(v++, corner);
      if (q + 1 < k) reservation.SetVertex(v++, corners[3]);
    }
    for (std::uint32_t i = 0; i < m; ++i) reservation.SetIndex(i, i);
    prims->CommitPrimitives(reservation, m, m - 2, -1);
  }
}
