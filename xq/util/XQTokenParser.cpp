/*
 * Turns source characters into tokens held in one buffer, which the next read overwrites.
 * `GetToken` returns a pending token or repeats `ReadToken` until it yields one; `ReadToken` draws
 * characters through `NextChar`, which leaves refills, line feeds, zero bytes and pushed-back
 * characters to `SlowNextChar`. The end of a name or number is found by reading one character too
 * far and pushing it back, and there is room for just one such character. `SetStream` has to come
 * before the first read.
 */
#include "xq/util/XQTokenParser.h"

#include <cstring>

#include "xq/storage/XQStream.h"
#include "xq/storage/XQStreamMemory.h"
#include "xq/util/XQFatalError.h"
#include "xq/util/XQFormat.h"

namespace {

// The zero that marks the end of the source does not count as white space, so the skipping loops
// stop there.
bool IsWhiteSpace(char c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

bool IsLetter(char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

bool IsDigit(char c) {
  return c >= '0' && c <= '9';
}

bool IsHexDigit(char c) {
  return IsDigit(c) || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}

bool IsLineBreak(char c) {
  return c == '\n' || c == '\r';
}

}  // namespace

XQTokenParser::XQTokenParser() {
  m_token[0] = 0;
}

XQTokenParser::~XQTokenParser() {
  GiveBackReadAhead();
}

// Moves the stream back by the unused part of the block: with 4096 bytes read and 4 used, by 4092.
// A pushed-back character counts as used and is not returned.
void XQTokenParser::GiveBackReadAhead() {
  if (m_memoryStream && m_aheadEnd > m_aheadPosition) {
    m_memoryStream->Seek(-static_cast<std::int32_t>(m_aheadEnd - m_aheadPosition), 1);
  }
  m_aheadPosition = 0;
  m_aheadEnd = 0;
}

void XQTokenParser::SetStream(XQStream* stream) {
  // Must run before `m_memoryStream` is replaced, because the unused bytes belong to the old
  // stream.
  GiveBackReadAhead();
  m_stream = stream;
  m_memoryStream = dynamic_cast<XQStreamMemory*>(stream);
  ClearToken();
  m_tokenReturned = false;
  m_pushedBack = 0;
  m_atEnd = false;
  m_currentLine = 1;
}

void XQTokenParser::ClearToken() {
  m_tokenLength = 0;
  m_tokenOverflow = false;
  m_token[0] = 0;
}

// The flag is set before the report, so a reporter that returns is not called again for the same
// token. The text is terminated first and stays readable if the reporter throws.
void XQTokenParser::Overflow() {
  if (m_tokenOverflow) return;
  m_tokenOverflow = true;
  m_token[m_tokenLength] = 0;
  TokenTooLong();
}

char XQTokenParser::Getch() {
  return NextChar();
}

char XQTokenParser::SlowNextChar() {
  if (!m_stream) {
    XQFatalError(__FILE__, __LINE__, "XQTokenParser::Getch() called but no source set.");
    return 0;
  }
  // The pushed-back character goes before the end check: the source may already be at its end
  // while one character is still waiting.
  if (m_pushedBack) {
    m_currentChar = m_pushedBack;
    m_pushedBack = 0;
  } else if (m_atEnd) {
    m_currentChar = 0;
  } else {
    unsigned char byte = 0;
    if (m_memoryStream) {
      if (m_aheadPosition == m_aheadEnd) {
        m_aheadPosition = 0;
        // At the end of the stream nothing arrives, the two positions stay equal and `byte` keeps
        // its 0, which sets `m_atEnd` below.
        m_aheadEnd = m_memoryStream->Read(m_ahead, kReadAhead);
      }
      if (m_aheadPosition < m_aheadEnd) byte = m_ahead[m_aheadPosition++];
    } else if (m_stream->Read(&byte, 1) != 1) {
      byte = 0;
    }
    m_currentChar = static_cast<char>(byte);
    // A zero byte ends the source like its real end: nothing behind it is read.
    if (byte == 0) m_atEnd = true;
  }
  // `BackChar` takes a line feed off the count, so reading it a second time here leaves the total
  // right.
  if (m_currentChar == '\n') ++m_currentLine;
  return m_currentChar;
}

void XQTokenParser::Ungetch() {
  BackChar();
}

void XQTokenParser::TokenTooLong() {
  XQFatalError(__FILE__, __LINE__, "Token length exceeds token parser buffer %d",
               static_cast<int>(kMaxTokenLength));
}

int XQTokenParser::Error(const char* message) {
  char text[kMaxErrorLength + 1];
  XQFormat(text, sizeof text, "Line %d: %s", m_currentLine, message);
  // The finished text goes in as an argument, so per cent signs in the message are not taken as
  // format codes.
  XQFatalError(__FILE__, __LINE__, "%s", text);
  return 0;
}

const char* XQTokenParser::GetToken(bool endAllowed) {
  // A pending token is returned whatever `endAllowed` says, even when it is the empty one.
  if (m_tokenReturned) {
    m_tokenReturned = false;
    return m_token;
  }
  // Line comments yield no token: read on (a loop, so that any number of
  // comment lines costs no stack).
  while (!ReadToken(endAllowed)) {
  }
  EndToken();
  return m_token;
}

// Returns true after an error too. If the reporter returns, `GetToken` then ends with an empty
// token instead of looping.
bool XQTokenParser::ReadToken(bool endAllowed) {
  ClearToken();

  char ch = NextChar();
  while (IsWhiteSpace(ch)) ch = NextChar();
  // The second character is needed to tell a block comment from a token that begins with '/'.
  char c = NextChar();

  // Block comments, possibly several in a row; they do not nest.
  while (ch == '/' && c == '*') {
    char previous = NextChar();
    char current = NextChar();
    while (!(previous == '*' && current == '/')) {
      if (previous == 0) {
        m_tokenLine = m_currentLine;
        Error("Unexpected end of source inside comment");
        return true;
      }
      previous = current;
      current = NextChar();
    }
    ch = NextChar();
    while (IsWhiteSpace(ch)) ch = NextChar();
    c = NextChar();
  }
  if (c != 0) BackChar();

  // Taken after the push-back, so a line feed directly behind a one-character token does not move
  // the token to the next line.
  m_tokenLine = m_currentLine;

  if (ch == 0) {
    if (!endAllowed) {
      m_tokenLine = m_currentLine;
      Error("Unexpected end of source");
    }
    return true;
  }

  Append(ch);

  if (IsLetter(ch)) {
    for (;;) {
      c = NextChar();
      if (!(IsLetter(c) || IsDigit(c) || c == '_')) break;
      Append(c);
    }
    BackChar();
    return true;
  }

  if (IsDigit(ch)) {
    // Only a lower-case 'x' starts a hexadecimal number: "0X1" gives "0" and "X1". A bare "0x" is
    // accepted as a token.
    if (ch == '0') {
      c = NextChar();
      if (c == 'x') {
        Append(c);
        for (;;) {
          c = NextChar();
          if (!IsHexDigit(c)) break;
          Append(c);
        }
        BackChar();
        return true;
      }
      BackChar();
    }
    for (;;) {
      c = NextChar();
      if (!IsDigit(c)) break;
      Append(c);
    }
    BackChar();
    return true;
  }

  // Each case that looks one character ahead must either append it or push it back, or it would be
  // lost. The line comment is the exception: it drops what it read, and the next `ClearToken`
  // removes the '/' or '$' already stored.
  switch (ch) {
    case '!':
    case '*':
    case '>':
      c = NextChar();
      if (c == '=') {
        Append(c);
      } else {
        BackChar();
      }
      return true;
    case '$':
    case '&':
    case '/':
    case '=':
    case '|':
      c = NextChar();
      if (c == ch) {
        if (ch == '/' || ch == '$') {
          // A line comment: up to and including the first line break.
          do {
            c = NextChar();
          } while (c != 0 && !IsLineBreak(c));
          return false;
        }
        Append(c);
      } else if (ch == '/' && c == '$') {
        Append(c);
      } else {
        BackChar();
      }
      return true;
    case '+':
    case '-':
      c = NextChar();
      if (c == '=' || c == ch) {
        Append(c);
      } else {
        BackChar();
      }
      return true;
    case ':':
      c = NextChar();
      if (c == '-') {
        Append(c);
      } else {
        BackChar();
      }
      return true;
    case '<':
      c = NextChar();
      if (c == '=') {
        Append(c);
      } else {
        BackChar();
      }
      return true;
    // An underscore lands here when it comes first, so "_a" gives "_" and "a".
    default:
      return true;
  }
}

bool XQTokenParser::ExpectToken(const char* text) {
  GetToken(false);
  if (TokenIs(text)) return true;
  m_tokenReturned = true;
  return false;
}

bool XQTokenParser::PeekTokenIs(const char* text) {
  GetToken(false);
  m_tokenReturned = true;
  return TokenIs(text);
}

const char* XQTokenParser::PeekToken() {
  const char* token = GetToken(false);
  m_tokenReturned = true;
  return token;
}

const char* XQTokenParser::ReadUntil(char stopCharacter) {
  // Drops a pending token for good, since its characters have already left the source.
  m_tokenReturned = false;
  ClearToken();
  m_tokenLine = m_currentLine;
  for (;;) {
    char c = NextChar();
    if (c == stopCharacter) {
      BackChar();
      break;
    }
    if (IsLineBreak(c)) {
      // Takes the whole run of line breaks, blank lines included, then pushes back the first
      // character behind it.
      do {
        c = NextChar();
      } while (IsLineBreak(c));
      if (c != 0) BackChar();
      break;
    }
    if (c == 0) break;
    Append(c);
  }
  EndToken();
  return m_token;
}
