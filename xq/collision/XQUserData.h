#pragma once
// The per-triangle user data of a collision hit.

#include <cstdint>

class XQSaveItems;

/// The surface flags of a triangle hit (0 when its mesh has none) and the
/// collision unit a running query was made for (meaningless after loading).
struct XQUserData {
  std::int32_t m_flags = 0;
  const void* m_pointer = nullptr;

  /// The saved-field table "XQUserData": "flags" (int32, 4 bytes); the
  /// pointer is not saved.
  static XQSaveItems& GetSaveItems();
};
