#pragma once
// The per-triangle user data of a collision hit.

#include <cstdint>

/// The surface flags of a triangle hit (0 when its mesh has none) and the
/// collision unit a running query was made for (meaningless after loading).
struct XQUserData {
  std::int32_t m_flags = 0;
  const void* m_pointer = nullptr;
};
