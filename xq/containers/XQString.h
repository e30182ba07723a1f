#pragma once
// The framework's owned 8-bit string. The no-text state (null) is a value of
// its own and differs from the empty text.

/// An owned, zero-terminated 8-bit text, or no text at all.
class XQString {
 public:
  /// No text.
  XQString() = default;
  /// A copy of the text; null gives no text.
  explicit XQString(const char* text);
  /// A copy of the characters in [begin, end). Asserts "begin && end" and "begin <= end".
  XQString(const char* begin, const char* end);
  XQString(const XQString& other);
  XQString(XQString&& other) noexcept;
  ~XQString();

  XQString& operator=(const XQString& other);
  XQString& operator=(XQString&& other) noexcept;

  /// Replaces the text by a copy of `text` (null gives no text); no effect when
  /// `text` is this string's own buffer.
  void Assign(const char* text);

  /// Appends the text; null changes nothing; no text counts as empty.
  void Append(const char* text);
  /// Appends one character.
  void Append(char c);

  /// No text equals only a null text; otherwise an exact, case-sensitive comparison.
  bool Equals(const char* text) const;

  /// Index of the last character that occurs in `set`, or -1 (also for no text).
  int LastIndexOfAny(const char* set) const;

  /// A new string holding this text followed by `text`.
  XQString operator+(const char* text) const;

  /// The text, or null in the no-text state.
  const char* GetText() const { return m_text; }

 private:
  char* m_text = nullptr;
};
