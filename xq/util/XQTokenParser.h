#pragma once
// Cuts a byte stream into the tokens of the named-data text form.

#include <cstdint>
#include <cstring>

class XQStream;
class XQStreamMemory;

/// Cuts a stream of 8-bit characters into identifiers, unsigned decimal and
/// hexadecimal numbers, one- and two-character operators and single
/// characters; skips white space, block comments and the two kinds of line
/// comment ("//" and "$$" to the line end). Keeps one character of look-ahead
/// and can hand the last token back once (`PeekTokenIs`, `ExpectToken`).
///
/// The parser reads at most one character beyond the last token it returned,
/// so a reader of the same stream after it loses only that character. A zero
/// byte ends the source for good. Every syntax error is fatal (`XQFatalError`),
/// with the line number in front. The parser owns nothing; the stream must
/// outlive its use. One thread at a time.
class XQTokenParser {
 public:
  /// Longest token, in characters.
  static constexpr std::uint32_t kMaxTokenLength = 2048;
  /// Longest text that `Error` reports, with its "Line %d: " prefix.
  static constexpr std::uint32_t kMaxErrorLength = 256;

  /// No source; line 1; empty token.
  XQTokenParser();
  /// Gives the stream back standing one character beyond the last token.
  virtual ~XQTokenParser();
  XQTokenParser(const XQTokenParser&) = delete;
  XQTokenParser& operator=(const XQTokenParser&) = delete;

  /// Makes the stream the source and starts afresh on line 1 (no pending token,
  /// no pushed-back character). A previous stream is given back first.
  void SetStream(XQStream* stream);

  /// The next token, or the pending one when a token was handed back. At the
  /// end of the source: the empty token when `endAllowed`, otherwise the error
  /// "Unexpected end of source". The text is the parser's own buffer, valid
  /// until the next token is read.
  virtual const char* GetToken(bool endAllowed);

  /// Reports "Line %d: " and the message (at most 256 characters in all)
  /// through `XQFatalError` as plain text. Returns 0 when the reporter returns.
  virtual int Error(const char* message);
  /// Reports a token longer than the buffer ("Token length exceeds token
  /// parser buffer %d") through `XQFatalError`, once per token.
  virtual void TokenTooLong();

  /// The next character of the source (0 at its end). Fatal
  /// "XQTokenParser::Getch() called but no source set." without a source.
  /// Tokens are read through the same steps without the virtual call.
  virtual char Getch();

  /// Pushes the current character back (0 pushes nothing).
  virtual void Ungetch();

  /// Reads a token (end not allowed); true and consumed when it equals `text`
  /// exactly, else false with the token left pending.
  bool ExpectToken(const char* text);

  /// Reads a token (end not allowed), leaves it pending and tells whether it
  /// equals `text` exactly.
  bool PeekTokenIs(const char* text);

  /// Reads a token (end not allowed) and leaves it pending.
  const char* PeekToken();

  /// Hands the token just read back: the next `GetToken` returns it again.
  void ReturnToken() { m_tokenReturned = true; }

  /// Reads the raw characters up to the stop character, a line break or the end
  /// (no white-space or comment skipping). A stop character is pushed back and
  /// becomes the next token; line breaks are consumed.
  const char* ReadUntil(char stopCharacter);

  /// The line of the character read last (counting line feeds from 1).
  int GetCurrentLine() const { return m_currentLine; }
  /// The line on which the current token started.
  int GetTokenLine() const { return m_tokenLine; }

 private:
  // Reads one token into the buffer; false for a comment that was skipped.
  bool ReadToken(bool endAllowed);
  // Seeks a memory stream back over the bytes read ahead and not used.
  void GiveBackReadAhead();
  void ClearToken();
  void Append(char c) {
    if (m_tokenLength < kMaxTokenLength) {
      m_token[m_tokenLength++] = c;
    } else {
      Overflow();
    }
  }
  // Reports a token too long, once per token; the rest is read, not kept.
  void Overflow();
  // Whether the current token's text is `text` (most differ in their first
  // character, which is compared without a call).
  bool TokenIs(const char* text) const {
    return m_token[0] == text[0] && (text[0] == 0 || std::strcmp(m_token + 1, text + 1) == 0);
  }
  // Ends the token text (the buffer is terminated once per token).
  void EndToken() { m_token[m_tokenLength] = 0; }
  // Getch and Ungetch without the virtual call; the common case (a byte
  // of the read-ahead block, nothing pushed back) stays inline.
  char NextChar() {
    if (m_pushedBack == 0 && !m_atEnd && m_aheadPosition < m_aheadEnd) {
      const char c = static_cast<char>(m_ahead[m_aheadPosition++]);
      if (c != 0 && c != '\n') return m_currentChar = c;
      --m_aheadPosition;
    }
    return SlowNextChar();
  }
  char SlowNextChar();
  void BackChar() {
    m_pushedBack = m_currentChar;
    if (m_currentChar == '\n') --m_currentLine;
  }

  char m_currentChar = 0;
  XQStream* m_stream = nullptr;
  // A memory stream is read in blocks rather than byte by byte; the bytes not
  // used are given back (`GiveBackReadAhead`) when the parser lets it go, so
  // the stream then stands where a byte-by-byte reader would have left it.
  static constexpr std::uint32_t kReadAhead = 4096;
  XQStreamMemory* m_memoryStream = nullptr;
  std::uint32_t m_aheadPosition = 0;
  std::uint32_t m_aheadEnd = 0;
  unsigned char m_ahead[kReadAhead];
  char m_pushedBack = 0;
  // Set once the source has given its last byte (or a zero byte).
  bool m_atEnd = false;
  char m_token[kMaxTokenLength + 1];
  std::uint32_t m_tokenLength = 0;
  // Set once the current token has been reported as too long.
  bool m_tokenOverflow = false;
  int m_tokenLine = 0;
  int m_currentLine = 1;
  bool m_tokenReturned = false;
};
