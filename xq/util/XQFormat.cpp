/*
 * Expands a small printf-like language into a bounded buffer, with one template serving 8-bit and
 * 16-bit text. The public functions pass their argument list to Format, which scans the format and
 * sends each unit through a BoundedWriter. That writer alone enforces the capacity, so the
 * directives need no size checks of their own. Finish comes last on either path, because it writes
 * the terminator.
 */
#include "xq/util/XQFormat.h"

#include <cstdint>

namespace {

// Writes units while there is room, always keeping one for the terminator.
template <typename Char>
class BoundedWriter {
 public:
  // The capacity must be at least 1, since Finish writes a terminator even when no unit fitted;
  // Format turns 0 away beforehand.
  BoundedWriter(Char* output, std::size_t capacity) : m_output(output), m_capacity(capacity) {}
  bool Put(Char c) {
    if (m_length + 1 >= m_capacity) return false;
    m_output[m_length++] = c;
    return true;
  }
  bool Full() const { return m_length + 1 >= m_capacity; }
  std::size_t Finish() {
    m_output[m_length] = 0;
    return m_length;
  }

 private:
  Char* m_output;
  std::size_t m_capacity;
  std::size_t m_length = 0;
};

template <typename Char>
void PutDecimal(BoundedWriter<Char>& writer, std::uint32_t value) {
  // Ten digits hold the largest value, 4294967295.
  Char digits[10];
  int count = 0;
  // The body runs once even for 0, which gives "0"; digits come out last first and are written in
  // reverse.
  do {
    digits[count++] = static_cast<Char>('0' + value % 10);
    value /= 10;
  } while (value);
  while (count) writer.Put(digits[--count]);
}

template <typename Char>
std::size_t Format(Char* output, std::size_t capacity, const Char* format, va_list args) {
  if (!output || capacity == 0) return 0;
  BoundedWriter<Char> writer(output, capacity);
  if (!format) return writer.Finish();
  for (const Char* p = format; *p && !writer.Full(); ++p) {
    if (*p != '%') {
      writer.Put(*p);
      continue;
    }
    const Char kind = *++p;
    // Leaving here keeps the loop's own step from moving past the terminator.
    if (!kind) break;
    switch (kind) {
      case '%':
        writer.Put('%');
        break;
      case 'c':
        writer.Put(static_cast<Char>(va_arg(args, int)));
        break;
      case 's':
        for (const Char* text = va_arg(args, const Char*); text && *text && writer.Put(*text); ++text) {
        }
        break;
      case 'd': {
        const std::int32_t value = va_arg(args, std::int32_t);
        if (value < 0) writer.Put('-');
        // The magnitude in unsigned arithmetic, so -2147483648 is written whole.
        PutDecimal(writer,
                   value < 0 ? 0u - static_cast<std::uint32_t>(value) : static_cast<std::uint32_t>(value));
        break;
      }
      case 'u':
        PutDecimal(writer, va_arg(args, std::uint32_t));
        break;
      // Taking one int keeps later directives in step with their arguments.
      default:
        (void)va_arg(args, int);
        break;
    }
  }
  return writer.Finish();
}

}  // namespace

// The caller must not read further arguments from args afterwards, as its position is then
// indeterminate.
std::size_t XQVFormat(char* output, std::size_t capacity, const char* format, va_list args) {
  return Format(output, capacity, format, args);
}

std::size_t XQFormat(char* output, std::size_t capacity, const char* format, ...) {
  va_list args;
  va_start(args, format);
  const std::size_t length = Format(output, capacity, format, args);
  va_end(args);
  return length;
}

std::size_t XQVFormatWide(char16_t* output, std::size_t capacity, const char16_t* format, va_list args) {
  return Format(output, capacity, format, args);
}

std::size_t XQFormatWide(char16_t* output, std::size_t capacity, const char16_t* format, ...) {
  va_list args;
  va_start(args, format);
  const std::size_t length = Format(output, capacity, format, args);
  va_end(args);
  return length;
}
