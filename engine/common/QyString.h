#pragma once
// The engine's 8-bit text: one pointer to a shared, counted buffer.

#include <cstdarg>
#include <cstdint>

/// The engine's 8-bit text type. A string is one pointer to the characters of
/// a counted buffer, or null (the empty string without a buffer). Copies share
/// the buffer; every operation that writes the characters first gives the
/// string a buffer of its own. The buffer is one block from `QyMalloc`:
///
///   | bytes  | field                                                  |
///   |--------|--------------------------------------------------------|
///   | 0-3    | reference count (u32): strings pointing at the buffer   |
///   | 4-7    | length (u32): characters in use                        |
///   | 8-11   | capacity (u32): block size - 12, room for text + zero  |
///   | 12-... | the characters; the string's pointer points here       |
///
/// Written characters are always followed by a zero byte. Reference counts
/// are plain integers: strings sharing a buffer belong to one thread at a time.
class QyString {
 public:
  /// The empty string (no buffer).
  QyString() noexcept : m_text(nullptr) {}
  /// A copy of the text in an exactly sized buffer; null gives the empty string.
  QyString(const char* text);  // NOLINT: texts convert to strings implicitly
  /// The first `count` characters of the text at most (fewer when the text
  /// ends before); null gives the empty string.
  QyString(const char* text, uint32_t count);
  /// Shares the other string's buffer.
  QyString(const QyString& other) noexcept : m_text(other.m_text) {
    if (m_text) ++Head(m_text)->refCount;
  }
  QyString(QyString&& other) noexcept : m_text(other.m_text) { other.m_text = nullptr; }
  /// Releases the buffer (freed when no other string shares it).
  ~QyString() { Release(); }
  // NOLINTNEXTLINE(bugprone-unhandled-self-assignment): Assign keeps a buffer both already share
  QyString& operator=(const QyString& other) noexcept {
    Assign(other);
    return *this;
  }
  QyString& operator=(QyString&& other) noexcept;
  QyString& operator=(const char* text) {
    AssignText(text);
    return *this;
  }

  /// Shares the other string's buffer (nothing happens when both already share one).
  void Assign(const QyString& other) noexcept;
  /// Copies the text into an exactly sized buffer; null releases the buffer.
  void AssignText(const char* text);

  /// Number of characters, 0 without a buffer.
  uint32_t GetLength() const { return m_text ? Head(m_text)->length : 0; }
  /// True without a buffer or with length 0.
  bool IsEmpty() const { return m_text == nullptr || Head(m_text)->length == 0; }
  /// Stores n as the length when a buffer exists; writes no terminator.
  void SetLength(uint32_t n) {
    if (m_text) Head(m_text)->length = n;
  }
  /// Room for characters and terminator, 0 without a buffer.
  uint32_t GetCapacity() const { return m_text ? Head(m_text)->capacity : 0; }
  /// Number of strings sharing the buffer, 0 without a buffer.
  uint32_t GetRefCount() const { return m_text ? Head(m_text)->refCount : 0; }
  /// True when the string has a buffer (possibly of length 0).
  bool HasBuffer() const { return m_text != nullptr; }
  /// The zero-terminated text; "" when there is no buffer. Valid until the
  /// string is next changed.
  const char* GetText() const { return m_text ? m_text : ""; }
  /// The characters for writing after `Reserve`, `Grow` or `MakeUnique`
  /// (null without a buffer). The caller keeps length and terminator right.
  char* GetBuffer() { return m_text; }

  /// Room for a text of `length` characters that the caller writes; the old
  /// content is not kept. Exact sizing rounds 12 + length + 1 up to 16 bytes;
  /// stepped sizing takes blocks of 32, 64, 128, 256 or 512 bytes, then exact.
  /// Sets the length to `length`.
  void Reserve(uint32_t length, bool exact);
  /// Room for a longer text, keeping the content (stepped sizing). Sets the
  /// length to `length`; the caller writes the new characters and terminator.
  void Grow(uint32_t length);
  /// Gives the string a copy of its buffer (same capacity) when it is shared.
  void MakeUnique();

  /// Appends the other string; an empty string appends nothing.
  void Append(const QyString& other);
  /// Appends the text; null changes nothing.
  void Append(const char* text);
  /// Appends one character.
  void AppendChar(char c) {
    if (char* text = m_text) {
      Header* h = Head(text);
      const uint32_t length = h->length;
      if (h->refCount <= 1 && length + 1 < h->capacity) {
        text[length] = c;
        text[length + 1] = '\0';
        h->length = length + 1;
        return;
      }
    }
    AppendCharSlow(c);
  }
  /// Appends the value formatted with "%d".
  void AppendInt(int value);
  /// Appends the value formatted with "%f".
  void AppendFloat(float value);
  /// A new string of a followed by b (stepped sizing).
  static QyString Concat(const QyString& a, const QyString& b);
  /// A new string sharing s, then with the text appended.
  static QyString ConcatText(const QyString& s, const char* text);
  /// printf-style formatting replacing the content; returns the formatter's
  /// result (characters written, negative on an encoding error). The buffer is
  /// sized by a measuring pass over the format (never below the exact output
  /// length) and written with a bounded formatter.
  int Format(const char* format, ...) __attribute__((format(printf, 2, 3)));

  /// True when the characters equal the text; false for a null text or no buffer.
  bool EqualsText(const char* text) const;
  /// 0 when there is no buffer or the characters equal the text, else 1.
  int Compare(const char* text) const;
  /// True for the same buffer, else equal lengths and bytes.
  bool Equals(const QyString& other) const;
  /// -1, 0 or 1: order ignoring the case of 'A'..'Z', bytes as signed 8-bit
  /// values; the shorter of two strings with equal beginnings is smaller.
  int CompareNoCase(const QyString& other) const;
  /// True when the other text occurs in this one ignoring case; an empty
  /// other text is never contained.
  bool ContainsNoCase(const QyString& other) const;
  bool ContainsNoCaseText(const char* text) const;
  /// An 8-bit hash of the text: from 0, for each byte c the hash is rotated
  /// left by one bit within 8 bits, then XORed with c.
  std::uint32_t Hash8() const;
  /// Converts only 'a'..'z' to upper case (after making the buffer unique).
  void ToUpper();
  /// Converts only 'A'..'Z' to lower case (after making the buffer unique).
  void ToLower();

  /// The token with the zero-based index; each character of `separators`
  /// separates. With `keepEmpty` clear runs of separators count as one; set,
  /// they delimit empty tokens (a leading separator is skipped either way).
  /// Empty for a negative index or too few tokens.
  QyString GetToken(int index, const QyString& separators, bool keepEmpty) const;
  /// At the first occurrence of the separator (first character exact, the
  /// rest ignoring case) this string is cut before it and the text behind it
  /// is returned; without one the whole text is returned and nothing changes.
  QyString SplitAtFirst(const QyString& separator);
  /// Replaces every occurrence of find (first character exact, the rest
  /// exact or ignoring case); an empty find changes nothing.
  void Replace(const QyString& find, const QyString& replacement, bool caseSensitive);
  /// Keeps only the text behind the first occurrence of the separator (found
  /// as by `SplitAtFirst`); unchanged when the separator is empty or absent.
  void KeepAfter(const QyString& separator);
  /// From the last '.' to the end, dot included; empty without a dot.
  QyString GetExtension() const;
  /// Ends the text at its last '.'; a text without a dot is unchanged.
  void RemoveExtension();

 private:
  struct Header {
    uint32_t refCount;
    uint32_t length;
    uint32_t capacity;
  };
  static constexpr uint32_t kHeaderSize = 12;
  static Header* Head(char* text) { return reinterpret_cast<Header*>(text - kHeaderSize); }

  void Release() noexcept {
    if (m_text) {
      Header* h = Head(m_text);
      if (h->refCount <= 1)
        FreeBlock(m_text);
      else
        --h->refCount;
      m_text = nullptr;
    }
  }
  static void FreeBlock(char* text) noexcept;
  /// A new block of `blockSize` bytes with count 1, the given length and
  /// capacity blockSize - 12; returns its characters.
  static char* NewBlock(uint64_t blockSize, uint32_t length);
  void AppendBytes(const char* bytes, uint32_t count);
  void AppendCharSlow(char c);
  int VFormat(const char* format, va_list args);
  /// Index of the first occurrence of the separator as `SplitAtFirst` finds it, or -1.
  int64_t FindSeparator(const QyString& separator) const;

  char* m_text;
};

/// 'A'..'Z' folded to 'a'..'z'; every other byte as it is. The engine's one
/// case folding (no locale).
inline char QyAsciiToLower(char c) {
  return (c >= 'A' && c <= 'Z') ? static_cast<char>(c + ('a' - 'A')) : c;
}

/// Compares two zero-terminated texts ignoring the case of 'A'..'Z' (folded to
/// 'a'..'z'); other bytes compare as unsigned values. 0 when equal, negative
/// when a sorts first, positive otherwise.
int QyStrICmp(const char* a, const char* b);
/// `QyStrICmp` over at most n characters.
int QyStrNICmp(const char* a, const char* b, uint32_t n);
/// Byte comparison (as unsigned values) over at most n characters.
int QyStrNCmp(const char* a, const char* b, uint32_t n);

/// Formats into a 512-byte buffer of the calling thread and returns it; output
/// longer than 511 characters is cut. The buffer is overwritten by the next call.
const char* QyFormatMessage(const char* format, ...) __attribute__((format(printf, 1, 2)));
