#pragma once
// What a saved-field table reads an object from.

#include <cstdint>

class XQSaveGameChunkHeader;
class XQSaveGameImage;

/// The image being restored, the chunk of the object being read, and how
/// deeply nested that read is (a nested read uses its parent's depth + 1).
struct XQSaveItemsReadContext {
  const XQSaveGameImage* m_image = nullptr;
  const XQSaveGameChunkHeader* m_chunk = nullptr;
  std::uint32_t m_depth = 0;
};
