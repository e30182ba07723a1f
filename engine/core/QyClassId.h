#pragma once
// The class identity every engine object carries: its four-character class
// tag, the stored block size, the class and the registered instance size.

#include <cstdint>

class QyDummyBaseClass;

/// A four-character class tag as one 32-bit word: the first character is the
/// lowest byte, so in a little-endian file the tag reads in order.
constexpr std::uint32_t QyMakeTag(char a, char b, char c, char d) {
  return static_cast<std::uint32_t>(static_cast<unsigned char>(a)) |
         (static_cast<std::uint32_t>(static_cast<unsigned char>(b)) << 8) |
         (static_cast<std::uint32_t>(static_cast<unsigned char>(c)) << 16) |
         (static_cast<std::uint32_t>(static_cast<unsigned char>(d)) << 24);
}

/// The tag written as its four characters, "QPPW".
consteval std::uint32_t QyMakeTag(const char (&text)[5]) {
  return QyMakeTag(text[0], text[1], text[2], text[3]);
}

/// The tag of an object whose class has no tag of its own, "QMUK".
inline constexpr std::uint32_t QY_TAG_QMUK = QyMakeTag('Q', 'M', 'U', 'K');

/// Class identity (16 bytes in the stored form: tag, block size, a word that
/// held the class's table of virtual operations, instance size).
struct QyClassId {
  /// Four-character class tag.
  std::uint32_t m_uiTag = QY_TAG_QMUK;
  /// Size of the stored block in bytes, header included; meaningful in stored
  /// blocks only.
  std::uint32_t m_uiBlockSize = 0;
  /// The class as recorded in the class registry: an object of the class
  /// whose virtual operations stand for the class's table. Never read from a
  /// stored block (the stored word is not compared); null when none is recorded.
  QyDummyBaseClass* m_pClass = nullptr;
  /// Instance size registered for the class (a file-format value).
  std::uint32_t m_uiInstanceSize = 0;
};
