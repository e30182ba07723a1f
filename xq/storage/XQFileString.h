#pragma once
// The storage layer's growable file-name string.

#include <cstdint>

/// An owned, always zero-terminated character buffer with a length and a
/// capacity (bytes of the buffer). A new string has capacity 16 and length 0.
class XQFileString {
 public:
  XQFileString();
  XQFileString(const XQFileString& other);
  XQFileString& operator=(const XQFileString& other);
  ~XQFileString();

  /// When the capacity is smaller than `bytes`, reallocates to exactly that many bytes, keeping the text.
  void Reserve(std::uint32_t bytes);

  /// Replaces the text by `length` characters of `text` (-1: up to its end; fewer
  /// when the text ends first). Grows the capacity to length + 1 when needed. A
  /// null text empties the string. The text may lie inside this string.
  void Assign(const char* text, int length = -1);

  /// Appends `length` characters of `text` (0: up to its end; fewer when the text
  /// ends first); null changes nothing. When the new length reaches the capacity,
  /// the capacity becomes twice the new length, at least 16. The text may lie
  /// inside this string.
  void Append(const char* text, std::uint32_t length = 0);

  /// Index of the first character that occurs in `set`, or -1.
  int IndexOfAny(const char* set) const;

  /// `out` receives up to `count` characters from `start`, never beyond the end;
  /// a start at or beyond the end gives an empty text.
  void Substring(XQFileString& out, std::uint32_t start, std::uint32_t count) const;

  /// The character at `index`; the index equal to the length gives the
  /// terminator. Asserts "index<=GetLen()".
  char GetAt(std::uint32_t index) const;

  std::uint32_t GetLen() const { return m_length; }
  std::uint32_t GetCapacity() const { return m_capacity; }
  const char* GetText() const { return m_buffer; }

 private:
  // Moves the text into a new buffer of `capacity` bytes.
  void Reallocate(std::uint32_t capacity);

  char* m_buffer;
  std::uint32_t m_length = 0;
  std::uint32_t m_capacity = 16;
};
