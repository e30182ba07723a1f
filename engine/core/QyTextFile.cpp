/*
 * Passes each call on to the wrapped file and folds or expands line ends a byte at a time on the
 * way. Read folds any line end to LF, while GetChar returns its first byte, so a lone CR stays a
 * CR there. Read's pairing state lives for one call only, and formatted writes skip conversion.
 */
#include "engine/core/QyTextFile.h"

#include "engine/common/QyFatal.h"

namespace {
constexpr unsigned char kCR = 13;
constexpr unsigned char kLF = 10;
inline bool IsLineEnd(int c) {
  return c == kCR || c == kLF;
}
}  // namespace

// The initialiser covers style 0 and unknown styles. A zero second byte marks a one-byte line end.
QyTextFile::QyTextFile(QyFile* file, int style) : m_file(file), m_lineEnd{'\r', '\n'} {
  QY_ASSERT(file != nullptr);
  if (style == 1) {
    m_lineEnd[0] = '\n';
    m_lineEnd[1] = 0;
  } else if (style == 2) {
    m_lineEnd[0] = '\r';
    m_lineEnd[1] = 0;
  }
}

QyTextFile::~QyTextFile() {
  delete m_file;
}

uint32_t QyTextFile::Tell() {
  return 0;
}

bool QyTextFile::Seek(uint32_t /*position*/) {
  return false;
}

bool QyTextFile::Read(uint32_t count, void* buffer, uint32_t* countRead) {
  auto* out = static_cast<unsigned char*>(buffer);
  uint32_t stored = 0;
  int pending = 0;  // the line-end byte that the next raw byte may pair with
  for (uint32_t i = 0; i < count; ++i) {
    unsigned char c = 0;
    if (!m_file->ReadExact(1, &c)) {
      if (countRead) *countRead = stored;
      return false;
    }
    // For LF CR LF, the CR pairs with the first LF and is dropped; clearing `pending` lets the
    // last LF count as a new line end, so two are stored.
    if (pending != 0 && IsLineEnd(c) && c != pending) {
      pending = 0;  // second byte of a CR LF or LF CR pair
      continue;
    }
    if (IsLineEnd(c)) {
      out[stored++] = kLF;
      pending = c;
    } else {
      out[stored++] = c;
      pending = 0;
    }
  }
  if (countRead) *countRead = stored;
  return true;
}

bool QyTextFile::Write(uint32_t count, const void* buffer, uint32_t* countWritten) {
  const auto* in = static_cast<const char*>(buffer);
  for (uint32_t i = 0; i < count; ++i) {
    bool ok;
    if (in[i] == '\n') {
      ok =
          m_file->WriteExact(1, &m_lineEnd[0]) && (m_lineEnd[1] == 0 || m_file->WriteExact(1, &m_lineEnd[1]));
    } else {
      ok = m_file->WriteExact(1, &in[i]);
    }
    if (!ok) {
      // A line feed whose second byte fails is not counted, though its first byte has been
      // written.
      if (countWritten) *countWritten = i;
      return false;
    }
  }
  if (countWritten) *countWritten = count;
  return true;
}

uint32_t QyTextFile::GetSize() {
  return m_file->GetSize();
}

int QyTextFile::VPrintf(const char* format, va_list args) {
  return m_file->VPrintf(format, args);
}

int QyTextFile::GetChar() {
  const int c = m_file->GetChar();
  if (c < 0) return -1;
  if (IsLineEnd(c)) {
    const int d = m_file->GetChar();
    if (IsLineEnd(d) && d != c) return c;  // the pair folds into its first byte
    // At the end of the file there is no byte to put back.
    if (d != -1) m_file->UngetChar();
  }
  return c;
}

void QyTextFile::UngetChar() {
  m_file->UngetChar();
}

platform::FileHandle QyTextFile::GetHandle() {
  return m_file->GetHandle();
}

bool QyTextFile::ReadExact(uint32_t count, void* buffer) {
  return Read(count, buffer, nullptr);
}

bool QyTextFile::WriteExact(uint32_t count, const void* buffer) {
  return Write(count, buffer, nullptr);
}
