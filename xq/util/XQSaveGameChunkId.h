#pragma once
// What a saved-game chunk is looked up by.

#include <cstdint>

/// A chunk's 8-character identifier, instance number and version. In a lookup
/// (`XQSaveGameImage::FindChunk`) an empty identifier and a zero instance or
/// version match any chunk.
class XQSaveGameChunkId {
 public:
  /// Length of an identifier; it has no terminator in the image.
  static constexpr std::uint32_t kIdentLength = 8;

  /// Every field a wildcard.
  XQSaveGameChunkId() = default;
  /// Asserts "strlen(identIn)==8".
  XQSaveGameChunkId(const char* identIn, std::uint32_t instance, std::uint32_t version);

  /// The 8 identifier characters (not terminated); all zero when empty.
  const char* GetIdent() const { return m_ident; }
  bool IsIdentEmpty() const { return m_ident[0] == 0; }
  std::uint32_t GetInstance() const { return m_instance; }
  std::uint32_t GetVersion() const { return m_version; }
  void SetVersion(std::uint32_t version) { m_version = version; }

 private:
  char m_ident[kIdentLength] = {};
  std::uint32_t m_instance = 0;
  std::uint32_t m_version = 0;
};
