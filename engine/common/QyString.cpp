/*
 * Implements a reference-counted, copy-on-write string: one heap block holds a header with count,
 * length and capacity, followed by the text that m_text points to. A null m_text is an empty
 * string without a block. Before writing, a method gets a block of its own through Reserve, which
 * does not preserve the text, or through Grow or MakeUnique, which do. Appended text goes through
 * AppendBytes, and formatted text through VFormat, which measures before it grows. Both record the
 * final length and terminator only after growing.
 */
#include "engine/common/QyString.h"

#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "engine/common/QyFatal.h"
#include "engine/common/QyMemory.h"

namespace {

// Distance from block start to text. It has to equal kHeaderSize, which FreeBlock subtracts to
// find the block again.
constexpr uint64_t kHeader = 12;

inline char FoldLower(char c) {
  return QyAsciiToLower(c);
}
inline char FoldUpper(char c) {
  return (c >= 'a' && c <= 'z') ? static_cast<char>(c - ('a' - 'A')) : c;
}

/// Block size for a text of `length` characters: exact rounds header, text and
/// terminator up to 16 bytes; stepped takes the first of 32..512 above that
/// need, and the need itself from 512 bytes on.
uint64_t BlockSize(uint32_t length, bool exact) {
  // Exact: 3 characters need 16 bytes and get 16, while 4 need 17 and get 32. Stepped: 18
  // characters need 31 and get 32, but 19 need 32 and get 64, because a step must be larger than
  // the need.
  const uint64_t need = kHeader + length + 1;
  if (exact) return (need + 15) & ~uint64_t{15};
  for (uint64_t step = 32; step <= 512; step *= 2) {
    if (step > need) return step;
  }
  return need;
}

// Tests the whole capacity, not just the length, because growing may free any part of the block.
bool PointsInto(const char* p, const char* text, uint32_t capacity) {
  return text != nullptr && p >= text && p < text + capacity;
}

}  // namespace

// Returns a block with one reference and its text still uninitialised; the caller must write the
// characters and the terminator. Failure ends the program, so callers do not test for null.
char* QyString::NewBlock(uint64_t blockSize, uint32_t length) {
  if (blockSize > uint64_t{UINT32_MAX}) {
    QyReportFatal(__FILE__, __LINE__, "QyString: text too long");
    std::abort();
  }
  QyMemTag(1, __FILE__, __LINE__);
  auto* block = static_cast<char*>(QyMalloc(static_cast<std::size_t>(blockSize)));
  if (block == nullptr) {
    QyReportFatal(__FILE__, __LINE__, "QyString: out of memory");
    std::abort();
  }
  auto* h = reinterpret_cast<Header*>(block);
  h->refCount = 1;
  h->length = length;
  h->capacity = static_cast<uint32_t>(blockSize - kHeader);
  return block + kHeader;
}

void QyString::FreeBlock(char* text) noexcept {
  QyFree(text - kHeaderSize);
}

QyString::QyString(const char* text) : m_text(nullptr) {
  if (text == nullptr) return;
  const auto length = static_cast<uint32_t>(std::strlen(text));
  Reserve(length, true);
  std::memcpy(m_text, text, length + 1);
}

// strnlen stops at count, so the text needs no terminator when it has at least count characters.
// That lets GetToken pass a slice from the middle of a string.
QyString::QyString(const char* text, uint32_t count) : m_text(nullptr) {
  if (text == nullptr) return;
  const auto length = static_cast<uint32_t>(strnlen(text, count));
  Reserve(length, true);
  std::memcpy(m_text, text, length);
  m_text[length] = '\0';
}

QyString& QyString::operator=(QyString&& other) noexcept {
  if (this != &other) {
    Release();
    m_text = other.m_text;
    other.m_text = nullptr;
  }
  return *this;
}

void QyString::Assign(const QyString& other) noexcept {
  // Covers self-assignment and two strings that already share a block; neither needs a change of
  // count.
  if (m_text == other.m_text) return;
  char* shared = other.m_text;
  if (shared) ++Head(shared)->refCount;
  Release();
  m_text = shared;
}

void QyString::AssignText(const char* text) {
  if (text == nullptr) {
    Release();
    return;
  }
  if (PointsInto(text, m_text, GetCapacity())) {
    // A text inside our own buffer: copy it out before the buffer changes.
    QyString copy(text);
    Assign(copy);
    return;
  }
  const auto length = static_cast<uint32_t>(std::strlen(text));
  Reserve(length, true);
  std::memcpy(m_text, text, length + 1);
}

// Makes room for length characters plus terminator and records the length, without preserving the
// old text. A block is reused only if this string is its sole owner; otherwise other owners would
// see the write. The caller must fill in the text and terminator.
void QyString::Reserve(uint32_t length, bool exact) {
  if (m_text) {
    Header* h = Head(m_text);
    if (h->refCount <= 1 && h->capacity >= uint64_t{length} + 1) {
      h->length = length;
      return;
    }
  }
  char* fresh = NewBlock(BlockSize(length, exact), length);
  Release();
  m_text = fresh;
}

// Like Reserve, but carries the old text over to a new block. It records the requested length even
// where that is only spare room, so callers set the real length afterwards.
void QyString::Grow(uint32_t length) {
  if (m_text == nullptr) {
    Reserve(length, false);
    return;
  }
  Header* h = Head(m_text);
  if (h->refCount <= 1 && length < h->capacity) {
    h->length = length;
    return;
  }
  char* fresh = NewBlock(BlockSize(length, false), length);
  // The copy includes the terminator and is limited by both the old and the new capacity.
  const uint32_t keep = h->length + 1 <= h->capacity ? h->length + 1 : h->capacity;
  std::memcpy(fresh, m_text, keep < Head(fresh)->capacity ? keep : Head(fresh)->capacity);
  Release();
  m_text = fresh;
}

void QyString::MakeUnique() {
  if (m_text == nullptr) return;
  Header* h = Head(m_text);
  if (h->refCount < 2) return;
  char* fresh = NewBlock(uint64_t{h->capacity} + kHeader, h->length);
  std::memcpy(fresh, m_text, h->capacity);
  // At least one other owner remains, so the old block is left alive and only this string's
  // reference is dropped.
  --h->refCount;
  m_text = fresh;
}

// Appends count bytes and a new terminator. The bytes must not lie in this string's own buffer,
// because Grow may free it before they are copied; the Append overloads make sure of that first.
void QyString::AppendBytes(const char* bytes, uint32_t count) {
  const uint32_t old = GetLength();
  // The sum is taken in 64 bits so it cannot wrap, and the margin leaves space for the header and
  // rounding within a 32-bit block size.
  if (uint64_t{old} + count > UINT32_MAX - kHeader - 16) {
    QyReportFatal(__FILE__, __LINE__, "QyString: text too long");
    std::abort();
  }
  const uint32_t length = old + count;
  // Blocks above 512 bytes are sized exactly, so appending one character at a
  // time would copy the whole text every time. Once such a text outgrows its
  // block, take half as much again, so that appends stay amortised.
  uint32_t room = length;
  // 499 is the first length that needs 512 bytes and so is sized exactly. Growing from capacity
  // 500 to 500 characters gives room = 750, and the new block then takes appends in place up to
  // 750 characters.
  if (m_text != nullptr && length >= Head(m_text)->capacity && length >= 499) {
    const uint64_t grown = uint64_t{Head(m_text)->capacity} * 3 / 2;
    if (grown > length && grown <= UINT32_MAX - kHeader - 16) room = static_cast<uint32_t>(grown);
  }
  Grow(room);
  // Grow stored room as the length, which may be more than the text holds.
  Head(m_text)->length = length;
  std::memcpy(m_text + old, bytes, count);
  m_text[length] = '\0';
}

void QyString::Append(const QyString& other) {
  if (other.IsEmpty()) return;
  // Holding the other buffer keeps it alive (and unwritten) while this one grows,
  // which matters when both are the same string.
  const QyString keep(other);
  AppendBytes(keep.m_text, keep.GetLength());
}

void QyString::Append(const char* text) {
  if (text == nullptr) return;
  if (PointsInto(text, m_text, GetCapacity())) {
    const QyString copy(text);
    AppendBytes(copy.m_text, copy.GetLength());
    return;
  }
  AppendBytes(text, static_cast<uint32_t>(std::strlen(text)));
}

void QyString::AppendCharSlow(char c) {
  AppendBytes(&c, 1);
}

void QyString::AppendInt(int value) {
  // The longest int, -2147483648, takes 11 characters plus the terminator.
  char digits[16];
  std::snprintf(digits, sizeof digits, "%d", value);
  Append(digits);
}

void QyString::AppendFloat(float value) {
  // The largest float prints as 39 digits, the point and six decimals.
  char digits[64];
  std::snprintf(digits, sizeof digits, "%f", static_cast<double>(value));
  Append(digits);
}

QyString QyString::Concat(const QyString& a, const QyString& b) {
  const uint32_t la = a.GetLength();
  const uint32_t lb = b.GetLength();
  QyString result;
  // Reserve runs even for two empty inputs, so result has a block and the terminator can be
  // written.
  result.Reserve(la + lb, false);
  if (la) std::memcpy(result.m_text, a.m_text, la);
  if (lb) std::memcpy(result.m_text + la, b.m_text, lb);
  result.m_text[la + lb] = '\0';
  return result;
}

QyString QyString::ConcatText(const QyString& s, const char* text) {
  QyString result(s);
  result.Append(text);
  return result;
}

namespace {

/// Upper bound of the formatted length, one pass over the format. Returns
/// false at the first sequence it does not know (then only the exact length
/// counts); it never reads past the format's terminator.
bool MeasureFormat(const char* f, va_list args, uint64_t* out) {
  constexpr uint64_t kSaturate = uint64_t{1} << 40;
  auto readNumber = [&f]() {
    uint64_t n = 0;
    while (*f >= '0' && *f <= '9') {
      // Stops growing the number near the limit but still consumes the digits, so a huge width
      // cannot overflow and parsing stays in step.
      if (n < kSaturate) n = n * 10 + static_cast<uint64_t>(*f - '0');
      ++f;
    }
    return n;
  };
  auto magnitude = [](int v) {
    // Negating in 64-bit unsigned arithmetic also works for INT_MIN, which has no positive int
    // counterpart. A negative star width means left-justified with that magnitude.
    return v < 0 ? uint64_t{0} - static_cast<uint64_t>(static_cast<int64_t>(v)) : static_cast<uint64_t>(v);
  };

  uint64_t count = 0;
  while (*f) {
    if (*f != '%') {
      ++count;
      ++f;
      continue;
    }
    if (f[1] == '%') {
      ++count;
      f += 2;
      continue;
    }
    ++f;
    uint64_t width = 0;
    bool starWidth = false;
    for (;; ++f) {
      if (*f == '#') {
        count += 2;
      } else if (*f == '*') {
        width = magnitude(va_arg(args, int));
        starWidth = true;
      } else if (*f != '-' && *f != '+' && *f != '0' && *f != ' ') {
        break;
      }
    }
    if (!starWidth) width = readNumber();
    uint64_t precision = 0;
    if (*f == '.') {
      ++f;
      if (*f == '*') {
        const int p = va_arg(args, int);
        // A negative star precision counts as if none were given.
        precision = p < 0 ? 0 : static_cast<uint64_t>(p);
        ++f;
      } else {
        precision = readNumber();
      }
    }
    char prefix = 0;
    if (*f == 'F' || *f == 'L' || *f == 'N' || *f == 'h' || *f == 'l') prefix = *f++;
    uint64_t item = 0;
    // Each case must read an argument of the type the conversion takes, or every later va_arg
    // would be out of step.
    switch (*f) {
      case 'c':
        if (prefix == 'l' || prefix == 'F' || prefix == 'N') return false;
        (void)va_arg(args, int);
        item = 2;
        break;
      case 's': {
        if (prefix == 'l' || prefix == 'F' || prefix == 'N') return false;
        const char* text = va_arg(args, const char*);
        if (text == nullptr) text = "(null)";
        item = precision ? strnlen(text, precision) : std::strlen(text);
        if (item < 1) item = 1;
        if (width > item) item = width;
        break;
      }
      case 'd':
      case 'i':
      case 'o':
      case 'u':
      case 'x':
      case 'X':
        if (prefix == 'l')
          (void)va_arg(args, long);  // NOLINT(bugprone-branch-clone): each branch reads another type
        else if (prefix == 'L')
          (void)va_arg(args, long long);
        else if (prefix == 0 || prefix == 'h')
          (void)va_arg(args, int);
        else
          return false;
        // 32 covers a plain 64-bit value, which needs at most 22 octal digits, with sign or
        // prefix.
        item = width + precision > 32 ? width + precision : 32;
        break;
      case 'p':
        if (prefix != 0) return false;
        (void)va_arg(args, void*);
        item = width + precision > 32 ? width + precision : 32;
        break;
      case 'e':
      case 'f':
      case 'g':
      case 'G':
        if (prefix == 'L')
          (void)va_arg(args, long double);  // NOLINT(bugprone-branch-clone): each branch reads another type
        else if (prefix == 0 || prefix == 'l')
          (void)va_arg(args, double);
        else
          return false;
        item = width + precision > 128 ? width + precision : 128;
        break;
      case 'n':
        (void)va_arg(args, void*);
        item = 0;
        break;
      default:
        // Another letter, a second size prefix ('ll', 'hh'), 'z', 'j', 'C',
        // 'S', or the end of the format after a lone '%'.
        return false;
    }
    count += item;
    if (count > kSaturate) return false;
    ++f;
  }
  *out = count;
  return true;
}

}  // namespace

int QyString::Format(const char* format, ...) {
  va_list args;
  va_start(args, format);
  const int result = VFormat(format, args);
  va_end(args);
  return result;
}

// Formats in three passes: an estimate, an exact count, then the write. The first two use copies
// because reading a va_list consumes it. Arguments must not point into this string, since Grow may
// free the buffer and its first byte is cleared before the write.
int QyString::VFormat(const char* format, va_list args) {
  uint64_t measured = 0;
  va_list measureArgs;
  va_copy(measureArgs, args);
  const bool complete = MeasureFormat(format, measureArgs, &measured);
  va_end(measureArgs);

  va_list exactArgs;
  va_copy(exactArgs, args);
  const int exact = std::vsnprintf(nullptr, 0, format, exactArgs);
  va_end(exactArgs);

  uint64_t required = 0;
  // For "%d" with 7 the estimate is 32 and required is 33; with header and terminator that is 46
  // bytes, so a new block has 64.
  if (complete && measured + 1 <= INT_MAX) required = measured + 1;
  // The estimate can be too low: "%f" of 1e300 prints 308 characters against an estimate of 128.
  // The exact count then decides.
  if (exact > 0 && static_cast<uint64_t>(exact) > required) required = static_cast<uint64_t>(exact);
  if (GetLength() > required) required = GetLength();
  Grow(static_cast<uint32_t>(required));

  Header* h = Head(m_text);
  m_text[0] = '\0';
  const int written = std::vsnprintf(m_text, h->capacity, format, args);
  // Replaces the length Grow recorded with the real one, which ends at the first null character,
  // even one written by "%c".
  h->length = static_cast<uint32_t>(strnlen(m_text, h->capacity - 1));
  m_text[h->length] = '\0';
  return written;
}

bool QyString::EqualsText(const char* text) const {
  if (text == nullptr || m_text == nullptr) return false;
  const uint32_t length = Head(m_text)->length;
  // Looking at most one character past length is enough to tell a longer text apart without
  // scanning all of it.
  return strnlen(text, uint64_t{length} + 1) == length && std::memcmp(m_text, text, length) == 0;
}

// The result is 0 or 1 and carries no order, so it cannot be used for sorting.
int QyString::Compare(const char* text) const {
  if (m_text == nullptr) return 0;
  return EqualsText(text) ? 0 : 1;
}

bool QyString::Equals(const QyString& other) const {
  if (m_text == other.m_text) return true;
  const uint32_t length = GetLength();
  if (length != other.GetLength()) return false;
  // A string without a block equals one whose block holds empty text.
  return length == 0 || std::memcmp(m_text, other.m_text, length) == 0;
}

int QyString::CompareNoCase(const QyString& other) const {
  if (m_text == other.m_text) return 0;
  const uint32_t la = GetLength();
  const uint32_t lb = other.GetLength();
  const uint32_t n = la < lb ? la : lb;
  for (uint32_t i = 0; i < n; ++i) {
    // Bytes compare as signed, so 0xE9 counts as -23 and sorts before the ASCII letters; QyStrICmp
    // compares unsigned and orders them the other way.
    const auto a = static_cast<int8_t>(FoldLower(m_text[i]));
    const auto b = static_cast<int8_t>(FoldLower(other.m_text[i]));
    if (a != b) return a < b ? -1 : 1;
  }
  if (la == lb) return 0;
  return la < lb ? -1 : 1;
}

bool QyString::ContainsNoCase(const QyString& other) const {
  const uint32_t lo = other.GetLength();
  const uint32_t length = GetLength();
  if (lo == 0) return false;
  const char first = FoldUpper(other.m_text[0]);
  for (uint32_t i = 0; i < length; ++i) {
    // The cheap first-character test avoids most calls, and the 64-bit sum keeps the range check
    // from wrapping.
    if (FoldUpper(m_text[i]) == first && uint64_t{i} + lo <= length &&
        QyStrNICmp(m_text + i, other.m_text, lo) == 0) {
      return true;
    }
  }
  return false;
}

std::uint32_t QyString::Hash8() const {
  std::uint32_t h = 0;
  for (const char* c = GetText(); *c; ++c) {
    h <<= 1;
    // Bit 8 is moved round to bit 0, making the shift an 8-bit rotation: 200 doubles to 400, and
    // 401 & 255 = 145. The hash therefore stays within 0 to 255.
    if (h >= 256) h = (h + 1) & 0xFF;
    h ^= static_cast<unsigned char>(*c);
  }
  return h;
}

bool QyString::ContainsNoCaseText(const char* text) const {
  return ContainsNoCase(QyString(text));
}

void QyString::ToUpper() {
  // Without a block of its own, this string would change the case of the others sharing it.
  MakeUnique();
  for (uint32_t i = 0, n = GetLength(); i < n; ++i) m_text[i] = FoldUpper(m_text[i]);
}

void QyString::ToLower() {
  MakeUnique();
  for (uint32_t i = 0, n = GetLength(); i < n; ++i) m_text[i] = FoldLower(m_text[i]);
}

// Treats separators as a set of single characters and returns the token at a zero-based index, or
// an empty string if there is none. For "a,,b" the tokens are "a" and "b", or "a", "" and "b" with
// keepEmpty.
QyString QyString::GetToken(int index, const QyString& separators, bool keepEmpty) const {
  const uint32_t length = GetLength();
  if (index < 0 || length == 0) return QyString();
  const char* seps = separators.GetText();
  const uint32_t sepCount = separators.GetLength();
  auto isSeparator = [&](char c) { return sepCount != 0 && std::memchr(seps, c, sepCount) != nullptr; };

  int counter = -1;
  uint32_t cursor = 0;
  while (counter < index && cursor < length) {
    if (keepEmpty) {
      // One separator is skipped before each token, the first included, so ",a" starts with "a"; a
      // trailing separator adds no empty token.
      if (isSeparator(m_text[cursor])) ++cursor;
    } else {
      while (cursor < length && isSeparator(m_text[cursor])) ++cursor;
    }
    if (cursor >= length) break;
    ++counter;
    const uint32_t start = cursor;
    while (cursor < length && !isSeparator(m_text[cursor])) ++cursor;
    if (counter == index) return QyString(m_text + start, cursor - start);
  }
  return QyString();
}

// The 64-bit result leaves -1 free as "not found" beside every 32-bit index.
int64_t QyString::FindSeparator(const QyString& separator) const {
  const uint32_t ls = separator.GetLength();
  const uint32_t length = GetLength();
  if (ls == 0) return -1;
  for (uint32_t i = 0; i < length; ++i) {
    if (m_text[i] == separator.m_text[0] && uint64_t{i} + ls <= length &&
        QyStrNICmp(m_text + i, separator.m_text, ls) == 0) {
      return i;
    }
  }
  return -1;
}

// Cuts this string before the separator and returns what follows: "key=value" split at "=" leaves
// "key" and returns "value". If the separator is absent, this string stays whole and the result is
// equal to it.
QyString QyString::SplitAtFirst(const QyString& separator) {
  const int64_t at = FindSeparator(separator);
  if (at < 0) return *this;
  const auto i = static_cast<uint32_t>(at);
  QyString rest(m_text + i + separator.GetLength());
  MakeUnique();
  m_text[i] = '\0';
  Head(m_text)->length = i;
  return rest;
}

void QyString::KeepAfter(const QyString& separator) {
  const int64_t at = FindSeparator(separator);
  if (at < 0) return;
  // The tail is copied out first because Assign may free the buffer it lies in.
  QyString rest(m_text + static_cast<uint32_t>(at) + separator.GetLength());
  Assign(rest);
}

// Builds the result separately in one left-to-right pass, so inserted text is not searched again:
// replacing "a" with "ab" in "aa" gives "abab". This string stays unchanged until the end, so it
// may also be passed as find or replacement.
void QyString::Replace(const QyString& find, const QyString& replacement, bool caseSensitive) {
  const uint32_t lf = find.GetLength();
  const uint32_t length = GetLength();
  if (lf == 0 || length == 0) return;
  QyString result;
  // Gives result a terminated block at once, as an empty replacement appends nothing.
  result.Reserve(0, false);
  result.m_text[0] = '\0';
  uint32_t i = 0;
  while (i < length) {
    if (m_text[i] == find.m_text[0] && uint64_t{i} + lf <= length &&
        (caseSensitive ? std::memcmp(m_text + i, find.m_text, lf) == 0
                       : QyStrNICmp(m_text + i, find.m_text, lf) == 0)) {
      result.Append(replacement);
      i += lf;
    } else {
      result.AppendChar(m_text[i]);
      ++i;
    }
  }
  Assign(result);
}

// Returns the text from the last dot on, dot included: "a.tar.gz" gives ".gz". Without a dot the
// result is empty.
QyString QyString::GetExtension() const {
  const uint32_t length = GetLength();
  for (uint32_t i = length; i-- > 0;) {
    if (m_text[i] == '.') return QyString(m_text + i, length - i);
  }
  return QyString();
}

// Truncates in place at the last dot, so the block must be unshared first; its capacity stays.
void QyString::RemoveExtension() {
  MakeUnique();
  for (uint32_t i = GetLength(); i-- > 0;) {
    if (m_text[i] == '.') {
      m_text[i] = '\0';
      Head(m_text)->length = i;
      return;
    }
  }
}

int QyStrICmp(const char* a, const char* b) {
  for (;; ++a, ++b) {
    const auto ca = static_cast<unsigned char>(FoldLower(*a));
    const auto cb = static_cast<unsigned char>(FoldLower(*b));
    // Equal characters continue the loop, so testing ca alone for the terminator covers both
    // texts.
    if (ca != cb || ca == 0) return static_cast<int>(ca) - static_cast<int>(cb);
  }
}

// Compares at most n characters and stops early at a common terminator; n = 0 counts as equal.
int QyStrNICmp(const char* a, const char* b, uint32_t n) {
  for (; n != 0; --n, ++a, ++b) {
    const auto ca = static_cast<unsigned char>(FoldLower(*a));
    const auto cb = static_cast<unsigned char>(FoldLower(*b));
    if (ca != cb || ca == 0) return static_cast<int>(ca) - static_cast<int>(cb);
  }
  return 0;
}

int QyStrNCmp(const char* a, const char* b, uint32_t n) {
  for (; n != 0; --n, ++a, ++b) {
    const auto ca = static_cast<unsigned char>(*a);
    const auto cb = static_cast<unsigned char>(*b);
    if (ca != cb || ca == 0) return static_cast<int>(ca) - static_cast<int>(cb);
  }
  return 0;
}

// The returned text lasts until the next call on the same thread, so two results cannot be used
// together. Output beyond 511 characters is cut off.
const char* QyFormatMessage(const char* format, ...) {
  // One buffer per thread, so a second thread cannot tear the text apart.
  thread_local char buffer[512];
  va_list args;
  va_start(args, format);
  const int written = std::vsnprintf(buffer, sizeof buffer, format, args);
  va_end(args);
  if (written < 0) buffer[0] = '\0';
  return buffer;
}
