/*
 * Implements a string that owns one heap buffer, where a null pointer is a state apart from the
 * empty text. Construction, copying and Assign go through XQStrDup, while Append and the range
 * constructor size and fill a buffer of their own. Each buffer is freed with delete[], and moves
 * hand the pointer over and leave the source with no text.
 */
#include "xq/containers/XQString.h"

#include <cstring>
#include <utility>

#include "xq/util/XQFatalError.h"
#include "xq/util/XQStringFunctions.h"

XQString::XQString(const char* text) : m_text(XQStrDup(text)) {}

XQString::XQString(const char* begin, const char* end) {
  XQ_ASSERT(begin && end);
  XQ_ASSERT(begin <= end);
  const std::size_t length = (begin && end && begin <= end) ? static_cast<std::size_t>(end - begin) : 0;
  // An empty or rejected range still gets a one-byte buffer, so the result is empty text and not
  // the no-text state.
  m_text = new char[length + 1];
  if (length) std::memcpy(m_text, begin, length);
  m_text[length] = 0;
}

XQString::XQString(const XQString& other) : m_text(XQStrDup(other.m_text)) {}

XQString::XQString(XQString&& other) noexcept : m_text(std::exchange(other.m_text, nullptr)) {}

XQString::~XQString() {
  delete[] m_text;
}

// Assign leaves the text alone when it is given its own buffer.
XQString& XQString::operator=(const XQString& other) {  // NOLINT(bugprone-unhandled-self-assignment)
  Assign(other.m_text);
  return *this;
}

XQString& XQString::operator=(XQString&& other) noexcept {
  if (this != &other) {
    delete[] m_text;
    m_text = std::exchange(other.m_text, nullptr);
  }
  return *this;
}

void XQString::Assign(const char* text) {
  if (text == m_text) return;
  // Copy first: the text may lie inside the old buffer.
  char* copy = XQStrDup(text);
  delete[] m_text;
  m_text = copy;
}

void XQString::Append(const char* text) {
  if (!text) return;
  const std::size_t oldLength = m_text ? std::strlen(m_text) : 0;
  const std::size_t addLength = std::strlen(text);
  char* joined = new char[oldLength + addLength + 1];
  if (oldLength) std::memcpy(joined, m_text, oldLength);
  // The extra byte copies the terminator too. The old buffer is deleted only afterwards, because
  // text may point into it.
  std::memcpy(joined + oldLength, text, addLength + 1);
  delete[] m_text;
  m_text = joined;
}

void XQString::Append(char c) {
  const char text[2] = {c, 0};
  Append(text);
}

bool XQString::Equals(const char* text) const {
  if (!m_text) return !text;
  return text && std::strcmp(m_text, text) == 0;
}

int XQString::LastIndexOfAny(const char* set) const {
  if (!m_text || !set) return -1;
  // Testing before the decrement lets the unsigned index stop at 0 without wrapping.
  for (std::size_t i = std::strlen(m_text); i-- > 0;) {
    if (std::strchr(set, m_text[i])) return static_cast<int>(i);
  }
  return -1;
}

XQString XQString::operator+(const char* text) const {
  XQString result(*this);
  // Append ignores null, so without this step no text plus null would stay no text.
  if (!result.m_text && !text) result.Assign("");
  result.Append(text);
  return result;
}
