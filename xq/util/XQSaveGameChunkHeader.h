#pragma once
// One chunk header of a saved-game image, decoded.

#include <cstdint>

#include "engine/common/QyByteReader.h"

class XQSaveGameImage;

/// The 32-byte header of a chunk (or the image's file header) inside an
/// `XQSaveGameImage`, with its data and string table. Made only by the image,
/// which has checked that both lie inside it and that a non-empty string table
/// ends in a zero byte; valid while the image lives.
class XQSaveGameChunkHeader {
 public:
  /// The 8 identifier characters (not terminated).
  const char* GetIdent() const { return m_ident; }
  std::uint32_t GetInstance() const { return m_instance; }
  std::uint32_t GetNumber() const { return m_number; }
  std::uint32_t GetVersion() const { return m_version; }
  std::uint32_t GetDataSize() const { return m_dataSize; }
  std::uint32_t GetStringTableSize() const { return textSize; }
  /// Where the header starts in the image.
  std::uint32_t GetOffset() const { return m_offset; }

  /// The chunk's data: the address 32 bytes behind the header.
  const unsigned char* GetData() const;
  /// A reader over exactly the chunk's data.
  QyByteReader GetDataReader() const;

  /// The text at the offset in the string table; null for 0xFFFFFFFF. Asserts
  /// "stringId==0xFFFFFFFF||stringId<this->textSize".
  const char* GetString(std::uint32_t stringId) const;
  /// True for 0xFFFFFFFF and for an offset inside the string table.
  bool IsStringIdValid(std::uint32_t stringId) const { return stringId == 0xFFFFFFFF || stringId < textSize; }

 private:
  friend class XQSaveGameImage;

  const XQSaveGameImage* m_image = nullptr;
  std::uint32_t m_index = 0;
  std::uint32_t m_offset = 0;
  char m_ident[8] = {};
  std::uint32_t m_instance = 0;
  std::uint32_t m_number = 0;
  std::uint32_t m_version = 0;
  std::uint32_t m_dataSize = 0;
  std::uint32_t textSize = 0;
  std::uint32_t m_next = 0;
};
