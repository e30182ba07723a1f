#pragma once
// The description of a collision query that reaches every test.

#include <cstdint>

#include "engine/physics/QyCollHit.h"

class QyCollisionCallback;

/// Query flags (`QyCollQuery::m_uiFlags`); other bits belong to the callers.
enum : std::uint32_t {
  /// Only the nearest hit.
  QY_COLLQUERY_NEAREST = 0x1,
  /// Only the first hit.
  QY_COLLQUERY_FIRST = 0x2,
};

/// Filled by the caller: flags, the hit buffer and its capacity, an optional
/// callback. The query writes the hit count; the stop flag, while non-zero,
/// ends a mesh test's examination of triangles. A new query has flags 0 and
/// its own embedded hit as a buffer of one record.
struct QyCollQuery {
  QyCollQuery() = default;
  // The buffer may point at the embedded hit: a copy would point at the
  // original's.
  QyCollQuery(const QyCollQuery&) = delete;
  QyCollQuery& operator=(const QyCollQuery&) = delete;

  QyCollHit m_Hit;
  std::uint32_t m_uiFlags = 0;
  std::uint32_t m_uiMaxHits = 1;
  std::uint32_t m_uiHitCount = 0;
  QyCollHit* m_pHits = &m_Hit;
  std::uint32_t m_uiStop = 0;
  QyCollisionCallback* m_pCallback = nullptr;
};
