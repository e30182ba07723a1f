/*
 * Collects one chunk's identity and texts; a text's offset is the table size before it is appended
 * with its terminator.
 */
#include "xq/util/XQSaveGameChunkWriter.h"

#include <cstring>

XQSaveGameChunkWriter::XQSaveGameChunkWriter(const char* ident, std::uint32_t instance)
    : m_id(ident, instance, 0) {}

std::uint32_t XQSaveGameChunkWriter::AddString(const char* text) {
  if (!text) return kNoString;
  const std::uint32_t offset = m_strings.GetSize();
  m_strings.Write(text, static_cast<std::uint32_t>(std::strlen(text) + 1));
  return offset;
}
