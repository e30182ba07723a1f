/*
 * Keeps a file name in one heap block that holds `m_length` characters and a terminator, so the
 * capacity must stay above the length. `Assign` grows to the exact need and `Append` to twice the
 * new length; both accept text from the string's own buffer.
 */
#include "xq/storage/XQFileString.h"

#include <cstring>

#include "xq/util/XQFatalError.h"

// The size must match the initial value of `m_capacity` in the class.
XQFileString::XQFileString() : m_buffer(new char[16]) {
  m_buffer[0] = 0;
}

XQFileString::XQFileString(const XQFileString& other)
    : m_buffer(new char[other.m_capacity]), m_length(other.m_length), m_capacity(other.m_capacity) {
  std::memcpy(m_buffer, other.m_buffer, m_length + 1);
}

XQFileString& XQFileString::operator=(const XQFileString& other) {
  if (this != &other) Assign(other.m_buffer, static_cast<int>(other.m_length));
  return *this;
}

XQFileString::~XQFileString() {
  delete[] m_buffer;
}

// `capacity` must exceed `m_length`, as the terminator is copied too. Pointers from `GetText` are
// invalid afterwards.
void XQFileString::Reallocate(std::uint32_t capacity) {
  char* buffer = new char[capacity];
  std::memcpy(buffer, m_buffer, m_length + 1);
  delete[] m_buffer;
  m_buffer = buffer;
  m_capacity = capacity;
}

void XQFileString::Reserve(std::uint32_t bytes) {
  if (m_capacity < bytes) Reallocate(bytes);
}

void XQFileString::Assign(const char* text, int length) {
  if (!text) {
    m_length = 0;
    m_buffer[0] = 0;
    return;
  }
  const std::uint32_t count = static_cast<std::uint32_t>(
      length < 0 ? std::strlen(text) : strnlen(text, static_cast<std::size_t>(length)));
  if (count + 1 > m_capacity) {
    // A larger text cannot lie inside the current buffer.
    char* buffer = new char[count + 1];
    delete[] m_buffer;
    m_buffer = buffer;
    m_capacity = count + 1;
  }
  // Source and target may overlap when the text lies in this buffer, hence `memmove`; the
  // terminator is written last so that it cannot cut the source short.
  std::memmove(m_buffer, text, count);
  m_length = count;
  m_buffer[m_length] = 0;
}

void XQFileString::Append(const char* text, std::uint32_t length) {
  if (!text) return;
  const std::uint32_t count =
      static_cast<std::uint32_t>(length == 0 ? std::strlen(text) : strnlen(text, length));
  const std::uint32_t newLength = m_length + count;
  // Equality counts as full because of the terminator: length 15 plus 1 reaches capacity 16, which
  // becomes 32.
  if (newLength >= m_capacity) {
    // Keep the source valid when it lies inside the buffer about to move.
    const bool inside = text >= m_buffer && text < m_buffer + m_capacity;
    const std::size_t offset = inside ? static_cast<std::size_t>(text - m_buffer) : 0;
    Reallocate(newLength * 2 < 16 ? 16 : newLength * 2);
    if (inside) text = m_buffer + offset;
  }
  std::memmove(m_buffer + m_length, text, count);
  m_length = newLength;
  m_buffer[m_length] = 0;
}

int XQFileString::IndexOfAny(const char* set) const {
  if (!set) return -1;
  for (std::uint32_t i = 0; i < m_length; ++i) {
    // `strchr` finds the set's own terminator when given a zero character, so the first test keeps
    // that from counting as a match.
    if (m_buffer[i] && std::strchr(set, m_buffer[i])) return static_cast<int>(i);
  }
  return -1;
}

void XQFileString::Substring(XQFileString& out, std::uint32_t start, std::uint32_t count) const {
  if (start >= m_length) {
    out.Assign("");
    return;
  }
  const std::uint32_t available = m_length - start;
  // With 14 characters, start 9 and count 100, 5 are available and 5 are copied. A count of 0
  // gives an empty text, since only `Append` reads 0 as "up to the end".
  out.Assign(m_buffer + start, static_cast<int>(count < available ? count : available));
}

char XQFileString::GetAt(std::uint32_t index) const {
  // The condition is reported as written here.
  // clang-format off
  XQ_ASSERT(index<=GetLen());
  // clang-format on
  return index <= m_length ? m_buffer[index] : '\0';
}
