#pragma once
// The framework's case-insensitive 32-bit name hash, by which named data,
// animations, state variables and objects are looked up.

#include <cstddef>
#include <cstdint>

/// h = h * 131 + the ASCII-upper-cased byte taken as a signed 8-bit value, from
/// 0, modulo 2^32. `XQHashStr("abc")` and `XQHashStr("ABC")` are 1,124,178.
/// A null text hashes to 0; a non-null text whose hash is 0 (the empty text
/// among them) is a fatal error ("hash").
class XQHashStr {
 public:
  /// Hashes the text.
  explicit XQHashStr(const char* text) : m_hash(Hash(text)) {}

  /// The hash value.
  operator std::uint32_t() const { return m_hash; }

  /// The hash of a text.
  static std::uint32_t Hash(const char* text);

  /// 0 when the text's hash equals `hash`, 1 when it is greater, -1 when smaller (unsigned).
  static int Compare(const char* text, std::uint32_t hash);

  /// `XQStrCmpNoCase` of the two texts.
  static int CompareStrings(const char* a, const char* b);

  /// Writes the path into `buffer` with one leading '\' or '/' dropped, every '/'
  /// turned into '\' and ASCII letters upper-cased, cut at `capacity` - 1
  /// characters and terminated. Asserts "buffer" and "path".
  static void NormalisePath(char* buffer, std::size_t capacity, const char* path);

 private:
  std::uint32_t m_hash;
};

/// True when `text` can name something by its hash: not null, not empty,
/// and a hash other than 0.
bool XQIsValidHashString(const char* text);
