#include "xq/util/XQTokenParser.h"

#include <cstring>

#include "xq/storage/XQStream.h"
#include "xq/storage/XQStreamMemory.h"
#include "xq/util/XQFatalError.h"
#include "xq/util/XQFormat.h"

namespace {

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

void XQTokenParser::GiveBackReadAhead() {
  if (m_memoryStream && m_aheadEnd > m_aheadPosition) {
    m_memoryStream->Seek(-static_cast<std::int32_t>(m_aheadEnd - m_aheadPosition), 1);
  }
  m_aheadPosition = 0;
  m_aheadEnd = 0;
}

void XQTokenParser::SetStream(XQStream* stream) {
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

void XQTokenParser::Append(char c) {
  if (m_tokenLength >= kMaxTokenLength) {
    // Reported once; the rest of the token is read but not kept.
    if (!m_tokenOverflow) {
      m_tokenOverflow = true;
      TokenTooLong();
    }
    return;
  }
  m_token[m_tokenLength++] = c;
  m_token[m_tokenLength] = 0;
}

char XQTokenParser::Getch() {
  if (!m_stream) {
    XQFatalError(__FILE__, __LINE__, "XQTokenParser::Getch() called but no source set.");
    return 0;
  }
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
  if (m_currentChar == '\n') ++m_currentLine;
  return m_currentChar;
}

void XQTokenParser::Ungetch() {
  m_pushedBack = m_currentChar;
  if (m_currentChar == '\n') --m_currentLine;
}

void XQTokenParser::TokenTooLong() {
  XQFatalError(__FILE__, __LINE__, "Token length exceeds token parser buffer %d",
               static_cast<int>(kMaxTokenLength));
}

int XQTokenParser::Error(const char* message) {
  char text[kMaxErrorLength + 1];
  XQFormat(text, sizeof text, "Line %d: %s", m_currentLine, message);
  XQFatalError(__FILE__, __LINE__, "%s", text);
  return 0;
}

const char* XQTokenParser::GetToken(bool endAllowed) {
  if (m_tokenReturned) {
    m_tokenReturned = false;
    return m_token;
  }
  // Line comments yield no token: read on (a loop, so that any number of
  // comment lines costs no stack).
  while (!ReadToken(endAllowed)) {
  }
  return m_token;
}

bool XQTokenParser::ReadToken(bool endAllowed) {
  ClearToken();

  char ch = Getch();
  while (IsWhiteSpace(ch)) ch = Getch();
  char c = Getch();

  // Block comments, possibly several in a row; they do not nest.
  while (ch == '/' && c == '*') {
    char previous = Getch();
    char current = Getch();
    while (!(previous == '*' && current == '/')) {
      if (previous == 0) {
        m_tokenLine = m_currentLine;
        Error("Unexpected end of source inside comment");
        return true;
      }
      previous = current;
      current = Getch();
    }
    ch = Getch();
    while (IsWhiteSpace(ch)) ch = Getch();
    c = Getch();
  }
  if (c != 0) Ungetch();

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
      c = Getch();
      if (!(IsLetter(c) || IsDigit(c) || c == '_')) break;
      Append(c);
    }
    Ungetch();
    return true;
  }

  if (IsDigit(ch)) {
    if (ch == '0') {
      c = Getch();
      if (c == 'x') {
        Append(c);
        for (;;) {
          c = Getch();
          if (!IsHexDigit(c)) break;
          Append(c);
        }
        Ungetch();
        return true;
      }
      Ungetch();
    }
    for (;;) {
      c = Getch();
      if (!IsDigit(c)) break;
      Append(c);
    }
    Ungetch();
    return true;
  }

  switch (ch) {
    case '!':
    case '*':
    case '>':
      c = Getch();
      if (c == '=') {
        Append(c);
      } else {
        Ungetch();
      }
      return true;
    case '$':
    case '&':
    case '/':
    case '=':
    case '|':
      c = Getch();
      if (c == ch) {
        if (ch == '/' || ch == '$') {
          // A line comment: up to and including the first line break.
          do {
            c = Getch();
          } while (c != 0 && !IsLineBreak(c));
          return false;
        }
        Append(c);
      } else if (ch == '/' && c == '$') {
        Append(c);
      } else {
        Ungetch();
      }
      return true;
    case '+':
    case '-':
      c = Getch();
      if (c == '=' || c == ch) {
        Append(c);
      } else {
        Ungetch();
      }
      return true;
    case ':':
      c = Getch();
      if (c == '-') {
        Append(c);
      } else {
        Ungetch();
      }
      return true;
    case '<':
      c = Getch();
      if (c == '=') {
        Append(c);
      } else {
        Ungetch();
      }
      return true;
    default:
      return true;
  }
}

bool XQTokenParser::ExpectToken(const char* text) {
  const char* token = GetToken(false);
  if (std::strcmp(token, text) == 0) return true;
  m_tokenReturned = true;
  return false;
}

bool XQTokenParser::PeekTokenIs(const char* text) {
  const char* token = GetToken(false);
  m_tokenReturned = true;
  return std::strcmp(token, text) == 0;
}

const char* XQTokenParser::PeekToken() {
  const char* token = GetToken(false);
  m_tokenReturned = true;
  return token;
}

const char* XQTokenParser::ReadUntil(char stopCharacter) {
  m_tokenReturned = false;
  ClearToken();
  m_tokenLine = m_currentLine;
  for (;;) {
    char c = Getch();
    if (c == stopCharacter) {
      Ungetch();
      break;
    }
    if (IsLineBreak(c)) {
      do {
        c = Getch();
      } while (IsLineBreak(c));
      if (c != 0) Ungetch();
      break;
    }
    if (c == 0) break;
    Append(c);
  }
  return m_token;
}
