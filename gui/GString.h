#pragma once
// The GUI library's owned string of 8-bit or 16-bit characters, with its
// cached name hash.

#include <cstdint>
#include <cstring>
#include <stdexcept>
#include <type_traits>

namespace Gui {

/// An owned, zero-terminated text of `Ch` (char: UTF-8 bytes; char16_t:
/// UTF-16 code units). The buffer always exists: 16 characters at first,
/// held inside the string itself, so that the many short texts (names, tags,
/// numbers) take no allocation; a longer text gets a buffer of its own. The
/// name hash is computed on demand and cleared by every change of the text.
/// Moving a string moves its text; a pointer from `c_str` lasts only while the
/// string is neither changed, moved nor destroyed. Main thread only.
template <typename Ch>
class GString {
  static_assert(std::is_same_v<Ch, char> || std::is_same_v<Ch, char16_t>, "GString holds char or char16_t");

 public:
  static constexpr std::uint32_t kDefaultCapacity = 16;
  /// The longest text: twice it, the most an append grows to, still fits
  /// a capacity word.
  static constexpr std::uint32_t kMaxLength = 0x7FFFFFFFu;

  GString() : m_text(m_inline) { m_inline[0] = Ch(0); }
  explicit GString(const Ch* text) : GString() { Assign(text); }
  GString(const GString& other) : GString() {
    Assign(other.m_text, static_cast<std::int32_t>(other.m_length));
  }
  GString(GString&& other) noexcept : GString() { Swap(other); }
  GString& operator=(const GString& other) {
    if (this != &other) Assign(other.m_text, static_cast<std::int32_t>(other.m_length));
    return *this;
  }
  GString& operator=(GString&& other) noexcept {
    Swap(other);
    return *this;
  }
  ~GString() { FreeBuffer(); }

  /// The measured length of a zero-terminated text; 0 for null.
  static std::uint32_t Measure(const Ch* text) {
    if (!text) return 0;
    std::uint32_t n = 0;
    while (text[n] != Ch(0)) ++n;
    return n;
  }

  /// The name hash of `count` characters: h = 1, then h = (h * 2) ^ c per
  /// character (narrow bytes signed, wide units unsigned); 0 becomes 1.
  static std::uint32_t ComputeHash(const Ch* text, std::uint32_t count) {
    std::uint32_t h = 1;
    for (std::uint32_t i = 0; i < count; ++i) {
      std::uint32_t c;
      if constexpr (std::is_same_v<Ch, char>) {
        c = static_cast<std::uint32_t>(static_cast<std::int32_t>(static_cast<signed char>(text[i])));
      } else {
        c = static_cast<std::uint32_t>(static_cast<std::uint16_t>(text[i]));
      }
      h = (h * 2u) ^ c;
    }
    return h == 0 ? 1u : h;
  }

  /// Makes room for `capacity` characters (terminator included); never
  /// shrinks. The hash is left alone.
  void Reserve(std::uint32_t capacity) {
    if (m_capacity >= capacity) return;
    Ch* text = new Ch[capacity];
    std::memcpy(text, m_text, (m_length + 1) * sizeof(Ch));
    FreeBuffer();
    m_text = text;
    m_capacity = capacity;
  }

  /// Replaces the text with `count` characters of `text` (-1: measure it).
  /// Null empties the string and keeps the buffer.
  void Assign(const Ch* text, std::int32_t count = -1) {
    m_hash = 0;
    if (!text) {
      m_length = 0;
      m_text[0] = Ch(0);
      return;
    }
    const std::uint32_t n = count < 0 ? Measure(text) : static_cast<std::uint32_t>(count);
    if (m_capacity < n + 1) {
      // The source may lie inside this string's own buffer.
      Ch* fresh = new Ch[n + 1];
      std::memcpy(fresh, text, n * sizeof(Ch));
      FreeBuffer();
      m_text = fresh;
      m_capacity = n + 1;
    } else {
      std::memmove(m_text, text, n * sizeof(Ch));
    }
    m_length = n;
    m_text[n] = Ch(0);
  }

  /// Appends `count` characters of `text` (0: measure it); null does
  /// nothing. The buffer grows to twice the new length (16 at least). A text
  /// that would grow past `kMaxLength` throws `std::length_error`, with the
  /// string unchanged.
  void Append(const Ch* text, std::uint32_t count = 0) {
    if (!text) return;
    const std::uint32_t n = count == 0 ? Measure(text) : count;
    const std::uint64_t wanted = std::uint64_t{m_length} + n;
    if (wanted > kMaxLength) throw std::length_error("Gui::GString::Append: the text would be too long");
    const auto total = static_cast<std::uint32_t>(wanted);
    if (total >= m_capacity) {
      Ch* fresh = new Ch[total > 15 ? 2 * total : kDefaultCapacity];
      std::memcpy(fresh, m_text, m_length * sizeof(Ch));
      std::memcpy(fresh + m_length, text, n * sizeof(Ch));
      FreeBuffer();
      m_text = fresh;
      m_capacity = total > 15 ? 2 * total : kDefaultCapacity;
    } else {
      std::memmove(m_text + m_length, text, n * sizeof(Ch));
    }
    m_length = total;
    m_text[total] = Ch(0);
    m_hash = 0;
  }

  /// The first index at or after `from` holding `c`, or -1.
  std::int32_t Find(Ch c, std::uint32_t from = 0) const {
    for (std::uint32_t i = from; i < m_length; ++i) {
      if (m_text[i] == c) return static_cast<std::int32_t>(i);
    }
    return -1;
  }

  /// Assigns the characters [from, to) to `out` (empty when from >= to);
  /// `to` is held to the length.
  void Mid(GString& out, std::uint32_t from, std::uint32_t to) const {
    if (to > m_length) to = m_length;
    if (from >= to) {
      out.Assign(nullptr);
      return;
    }
    out.Assign(m_text + from, static_cast<std::int32_t>(to - from));
  }

  /// The name hash, computed and kept when not known yet.
  std::uint32_t GetHash() const {
    if (m_hash == 0) m_hash = ComputeHash(m_text, m_length);
    return m_hash;
  }

  /// Equal hashes and equal texts.
  bool Equals(const GString& other) const {
    return GetHash() == other.GetHash() && m_length == other.m_length &&
           std::memcmp(m_text, other.m_text, m_length * sizeof(Ch)) == 0;
  }

  const Ch* c_str() const { return m_text; }
  std::uint32_t Length() const { return m_length; }
  std::uint32_t GetCapacity() const { return m_capacity; }
  bool IsEmpty() const { return m_length == 0; }

  friend bool operator==(const GString& a, const GString& b) { return a.Equals(b); }

 private:
  bool IsInline() const { return m_text == m_inline; }
  void FreeBuffer() {
    if (!IsInline()) delete[] m_text;
  }

  void Swap(GString& other) noexcept {
    // An inline text moves with its characters, a buffer of its own with its
    // pointer.
    const bool inlineHere = IsInline();
    const bool inlineThere = other.IsInline();
    if (inlineHere && inlineThere) {
      Ch held[kDefaultCapacity];
      std::memcpy(held, m_inline, sizeof held);
      std::memcpy(m_inline, other.m_inline, sizeof held);
      std::memcpy(other.m_inline, held, sizeof held);
    } else if (inlineHere) {
      std::memcpy(other.m_inline, m_inline, sizeof m_inline);
      m_text = other.m_text;
      other.m_text = other.m_inline;
    } else if (inlineThere) {
      std::memcpy(m_inline, other.m_inline, sizeof m_inline);
      other.m_text = m_text;
      m_text = m_inline;
    } else {
      Ch* text = m_text;
      m_text = other.m_text;
      other.m_text = text;
    }
    const std::uint32_t hash = m_hash;
    m_hash = other.m_hash;
    other.m_hash = hash;
    const std::uint32_t length = m_length;
    m_length = other.m_length;
    other.m_length = length;
    const std::uint32_t capacity = m_capacity;
    m_capacity = other.m_capacity;
    other.m_capacity = capacity;
  }

  Ch* m_text;
  Ch m_inline[kDefaultCapacity];
  mutable std::uint32_t m_hash = 0;
  std::uint32_t m_length = 0;
  std::uint32_t m_capacity = kDefaultCapacity;
};

}  // namespace Gui
