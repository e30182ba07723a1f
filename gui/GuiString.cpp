/*
 * Converts text between UTF-8 and UTF-16, compares and copies it, and formats printf-style into a
 * bounded wide buffer. Both conversions walk the input twice with the same decoder, first to count
 * the output and then to write it, so the two walks must agree on each code point. The formatter
 * parses the wide format itself: numbers go through snprintf by way of a rebuilt narrow
 * conversion, while characters and texts are padded and cut here, a narrow text passing through
 * ToWide first. Its output goes through one WideSink, which enforces the buffer's limit. The
 * functions share no state between calls.
 */
#include "gui/GuiString.h"

#include <cstdio>
#include <cstring>
#include <string>

namespace Gui {

namespace {

// Lies below 0x10000, so each bad sequence costs one UTF-16 unit or three UTF-8 bytes in the
// counting passes.
constexpr char32_t kReplacement = 0xFFFD;

// Decodes one code point at text[i] (i < n) and advances i.
char32_t DecodeUtf8(const unsigned char* text, std::uint32_t n, std::uint32_t& i) {
  // The lead byte is consumed before it is judged, so even a bad one moves i forward and the
  // callers' loops end.
  const unsigned char lead = text[i++];
  if (lead < 0x80) return lead;
  std::uint32_t follow;
  char32_t value;
  char32_t lowest;
  // C0 and C1 are left out because they could only encode values below 0x80; the smallest lead
  // accepted, C2, starts at exactly 0x80.
  if (lead >= 0xC2 && lead <= 0xDF) {
    follow = 1;
    value = lead & 0x1Fu;
    lowest = 0x80;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    follow = 2;
    value = lead & 0x0Fu;
    lowest = 0x800;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    follow = 3;
    value = lead & 0x07u;
    lowest = 0x10000;
  } else {
    return kReplacement;  // continuation byte, C0, C1, F5..FF
  }
  // Each following byte adds six bits: E2 82 AC starts with value 2, becomes 0x82, then 0x20AC.
  for (std::uint32_t k = 0; k < follow; ++k) {
    // The byte that breaks the sequence is not consumed and is decoded afresh by the next call: E2
    // 41 gives U+FFFD and then 'A'.
    if (i >= n || (text[i] & 0xC0u) != 0x80u) return kReplacement;  // cut: the bytes seen so far
    value = (value << 6) | (text[i] & 0x3Fu);
    ++i;
  }
  // Checked only once the whole sequence is consumed, so an overlong E0 80 80 (value 0, below
  // 0x800) gives one replacement, not three.
  if (value < lowest || value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF)) return kReplacement;
  return value;
}

// Decodes one code point of UTF-16 at text[i] (i < n) and advances i.
char32_t DecodeUtf16(const char16_t* text, std::uint32_t n, std::uint32_t& i) {
  const char32_t unit = text[i++];
  if (unit < 0xD800 || unit > 0xDFFF) return unit;
  // D83D DE00 gives 0x10000 + (0x3D << 10) + 0x200 = 0x1F600. A high surrogate without its partner
  // consumes only itself, so the unit after it is still decoded.
  if (unit <= 0xDBFF && i < n && text[i] >= 0xDC00 && text[i] <= 0xDFFF) {
    const char32_t low = text[i++];
    return 0x10000 + ((unit - 0xD800) << 10) + (low - 0xDC00);
  }
  return kReplacement;
}

// These bounds must match the branches of EncodeUtf8, since ToNarrow sizes its buffer by this
// count and EncodeUtf8 writes without a limit.
std::uint32_t Utf8Units(char32_t c) {
  return c < 0x80 ? 1 : c < 0x800 ? 2 : c < 0x10000 ? 3 : 4;
}

// Returns the position after the last byte written, for the next call to continue from. Surrogates
// need no check here because DecodeUtf16 never returns one.
char* EncodeUtf8(char32_t c, char* out) {
  if (c < 0x80) {
    *out++ = static_cast<char>(c);
  } else if (c < 0x800) {
    *out++ = static_cast<char>(0xC0 | (c >> 6));
    *out++ = static_cast<char>(0x80 | (c & 0x3F));
  } else if (c < 0x10000) {
    *out++ = static_cast<char>(0xE0 | (c >> 12));
    *out++ = static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    *out++ = static_cast<char>(0x80 | (c & 0x3F));
  } else {
    *out++ = static_cast<char>(0xF0 | (c >> 18));
    *out++ = static_cast<char>(0x80 | ((c >> 12) & 0x3F));
    *out++ = static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    *out++ = static_cast<char>(0x80 | (c & 0x3F));
  }
  return out;
}

// A bounded writer of wide code units; keeps room for the terminator.
class WideSink {
 public:
  // One unit is held back for the terminator; a size of 0 gives a limit of 0 rather than wrapping
  // around.
  WideSink(char16_t* buffer, std::size_t size) : m_buffer(buffer), m_limit(size ? size - 1 : 0) {}
  void Put(char16_t unit) {
    // Units past the limit are dropped, yet the formatter keeps running, so m_used stays at size -
    // 1 at most and Finish has a cell to terminate.
    if (m_used < m_limit) m_buffer[m_used++] = unit;
  }
  // A count of zero or less writes nothing, so callers may pass a width minus a length without
  // checking its sign.
  void PutPadding(char16_t unit, std::int32_t count) {
    for (std::int32_t i = 0; i < count; ++i) Put(unit);
  }
  std::uint32_t Finish() {
    if (m_buffer) m_buffer[m_used] = 0;
    return static_cast<std::uint32_t>(m_used);
  }

 private:
  char16_t* m_buffer;
  std::size_t m_limit;
  std::size_t m_used = 0;
};

}  // namespace

std::uint32_t StringLength(const char* text) {
  return GString<char>::Measure(text);
}
std::uint32_t WStringLength(const char16_t* text) {
  return GString<char16_t>::Measure(text);
}

// Bytes are compared as unsigned, so that 0xE9 sorts after 'z' even where char is signed. A text
// that is a prefix of the other is the lesser, its terminator being the smallest value.
std::int32_t StringCompare(const char* a, const char* b) {
  const auto* x = reinterpret_cast<const unsigned char*>(a ? a : "");
  const auto* y = reinterpret_cast<const unsigned char*>(b ? b : "");
  for (;; ++x, ++y) {
    if (*x != *y) return *x < *y ? -1 : 1;
    // One test serves both texts, as the bytes are known to be equal here.
    if (*x == 0) return 0;
  }
}

// The size of the result carries meaning only as a sign: u"a" against u"c" gives 97 - 99 = -2.
std::int32_t WStringCompare(const char16_t* a, const char16_t* b) {
  const char16_t* x = a ? a : u"";
  const char16_t* y = b ? b : u"";
  for (;; ++x, ++y) {
    if (*x != *y) return static_cast<std::int32_t>(*x) - static_cast<std::int32_t>(*y);
    if (*x == 0) return 0;
  }
}

// Adds no terminator, and the two ranges must not overlap, as memcpy requires. With a count of 0
// neither pointer is touched.
void StringCopy(char* destination, const char* source, std::uint32_t count) {
  if (count) std::memcpy(destination, source, count);
}

void WStringCopy(char16_t* destination, const char16_t* source, std::uint32_t count) {
  if (count) std::memcpy(destination, source, count * sizeof(char16_t));
}

void ToWide(const char* text, GString<char16_t>& out) {
  if (!text) {
    out.Assign(nullptr);
    return;
  }
  const auto* bytes = reinterpret_cast<const unsigned char*>(text);
  const std::uint32_t n = StringLength(text);
  std::uint32_t units = 0;
  // A code point from 0x10000 up takes a surrogate pair, hence two units.
  for (std::uint32_t i = 0; i < n;) units += DecodeUtf8(bytes, n, i) >= 0x10000 ? 2 : 1;
  char16_t* buffer = new char16_t[units + 1];
  char16_t* write = buffer;
  for (std::uint32_t i = 0; i < n;) {
    const char32_t c = DecodeUtf8(bytes, n, i);
    if (c >= 0x10000) {
      *write++ = static_cast<char16_t>(0xD800 + ((c - 0x10000) >> 10));
      *write++ = static_cast<char16_t>(0xDC00 + ((c - 0x10000) & 0x3FF));
    } else {
      *write++ = static_cast<char16_t>(c);
    }
  }
  // The length is passed explicitly because the buffer carries no terminator. `out` is changed
  // only here, after the text has been read to its end.
  out.Assign(buffer, static_cast<std::int32_t>(units));
  delete[] buffer;
}

void ToNarrow(const char16_t* text, GString<char>& out) {
  if (!text) {
    out.Assign(nullptr);
    return;
  }
  const std::uint32_t n = WStringLength(text);
  std::uint32_t bytes = 0;
  // Must decode exactly as the writing loop below does, or the bytes would outrun the buffer.
  for (std::uint32_t i = 0; i < n;) bytes += Utf8Units(DecodeUtf16(text, n, i));
  char* buffer = new char[bytes + 1];
  char* write = buffer;
  for (std::uint32_t i = 0; i < n;) write = EncodeUtf8(DecodeUtf16(text, n, i), write);
  out.Assign(buffer, static_cast<std::int32_t>(bytes));
  delete[] buffer;
}

std::uint32_t FormatWide(char16_t* buffer, std::size_t size, const char16_t* format, ...) {
  std::va_list arguments;
  va_start(arguments, format);
  const std::uint32_t written = FormatWideV(buffer, size, format, arguments);
  va_end(arguments);
  return written;
}

// Each '%' is parsed in printf's order: flags, width, precision, length, conversion. Arguments are
// taken in that order too, so a '*' width comes before a '*' precision and both before the value.
std::uint32_t FormatWideV(char16_t* buffer, std::size_t size, const char16_t* format,
                          std::va_list arguments) {
  // A size of 0 passes a null buffer on, which keeps Finish from writing a terminator.
  WideSink sink(size ? buffer : nullptr, size);
  if (!format) return sink.Finish();
  std::va_list args;
  // Reading from a copy leaves the caller's list where it was.
  va_copy(args, arguments);
  for (const char16_t* p = format; *p;) {
    if (*p != u'%') {
      sink.Put(*p++);
      continue;
    }
    ++p;
    // Flags, width, precision and length, copied into a narrow conversion.
    char narrowFormat[32] = "%";
    std::size_t s = 1;
    auto add = [&](char16_t c) {
      // Leaves room for the terminator that the numeric cases store at narrowFormat[s]; characters
      // beyond that are dropped.
      if (s + 2 < sizeof narrowFormat) narrowFormat[s++] = static_cast<char>(c);
    };
    bool left = false;
    while (*p == u'-' || *p == u'+' || *p == u' ' || *p == u'#' || *p == u'0') {
      if (*p == u'-') left = true;
      add(*p++);
    }
    std::int32_t width = 0;
    if (*p == u'*') {
      width = va_arg(args, int);
      // A negative width from an argument means left alignment: -6 adds '-' and then "6", the flag
      // having to precede the digits.
      if (width < 0) {
        left = true;
        width = -width;
        add(u'-');
      }
      ++p;
      const std::string digits = std::to_string(width);
      for (char c : digits) add(static_cast<char16_t>(c));
    } else {
      while (*p >= u'0' && *p <= u'9') {
        width = width * 10 + (*p - u'0');
        // The cap keeps the multiplication from overflowing on a long run of digits and bounds the
        // padding of %c and %s.
        if (width > 4096) width = 4096;
        add(*p++);
      }
    }
    // -1 stands for no precision; a bare '.' means 0, so "%.s" writes no text.
    std::int32_t precision = -1;
    if (*p == u'.') {
      add(*p++);
      precision = 0;
      if (*p == u'*') {
        precision = va_arg(args, int);
        ++p;
        const std::string digits = std::to_string(precision < 0 ? 0 : precision);
        for (char c : digits) add(static_cast<char16_t>(c));
        if (precision < 0) precision = -1;
      } else {
        while (*p >= u'0' && *p <= u'9') {
          precision = precision * 10 + (*p - u'0');
          if (precision > 4096) precision = 4096;
          add(*p++);
        }
      }
    }
    // Length letters are noted but not copied, since the integer cases append their own "ll". For
    // the other conversions they have no effect.
    int longs = 0;
    bool half = false;
    while (*p == u'l' || *p == u'h') {
      if (*p == u'l') ++longs;
      if (*p == u'h') half = true;
      ++p;
    }
    const char16_t conversion = *p;
    // A format that ends inside a conversion stops here, with nothing written for the unfinished
    // part.
    if (conversion == 0) break;
    ++p;
    char narrow[512];
    // Stays -1 for the conversions that write to the sink themselves, so the copy after the switch
    // is skipped for them, as it is when snprintf fails.
    int produced = -1;
    switch (conversion) {
      case u'%':
        sink.Put(u'%');
        break;
      case u'd':
      case u'i':
        // The argument is read at its own size and then widened to long long, so one format serves
        // all lengths: "%-5hd" becomes "%-5lld", and 70000 is narrowed to 4464 first.
        add(u'l');
        add(u'l');
        add(conversion);
        narrowFormat[s] = 0;
        produced = std::snprintf(narrow, sizeof narrow, narrowFormat,
                                 longs >= 2   ? va_arg(args, long long)
                                 : longs == 1 ? static_cast<long long>(va_arg(args, long))
                                 : half       ? static_cast<long long>(static_cast<short>(va_arg(args, int)))
                                              : static_cast<long long>(va_arg(args, int)));
        break;
      case u'u':
      case u'x':
      case u'X':
      case u'o':
        add(u'l');
        add(u'l');
        add(conversion);
        narrowFormat[s] = 0;
        // For h the value is cut to 16 bits before widening, so -1 under "%hx" prints ffff rather
        // than the digits of a full int.
        produced =
            std::snprintf(narrow, sizeof narrow, narrowFormat,
                          longs >= 2   ? va_arg(args, unsigned long long)
                          : longs == 1 ? static_cast<unsigned long long>(va_arg(args, unsigned long))
                                       : static_cast<unsigned long long>(
                                             half ? static_cast<unsigned short>(va_arg(args, unsigned int))
                                                  : va_arg(args, unsigned int)));
        break;
      case u'f':
      case u'F':
      case u'e':
      case u'E':
      case u'g':
      case u'G':
        add(conversion);
        narrowFormat[s] = 0;
        produced = std::snprintf(narrow, sizeof narrow, narrowFormat, va_arg(args, double));
        break;
      case u'p':
        add(u'p');
        narrowFormat[s] = 0;
        produced = std::snprintf(narrow, sizeof narrow, narrowFormat, va_arg(args, void*));
        break;
      case u'c': {
        // Read as int because a char16_t is promoted when passed through the ellipsis. Without a
        // width the padding count is -1, which writes nothing.
        const auto c = static_cast<char16_t>(va_arg(args, int));
        if (!left) sink.PutPadding(u' ', width - 1);
        sink.Put(c);
        if (left) sink.PutPadding(u' ', width - 1);
        break;
      }
      case u's':
      case u'S': {
        // Declared outside the branch because `text` may point into it until the copy below is
        // done.
        GString<char16_t> converted;
        const char16_t* text;
        if (conversion == u's') {
          text = va_arg(args, const char16_t*);
          if (!text) text = u"(null)";
        } else {
          const char* bytes = va_arg(args, const char*);
          ToWide(bytes ? bytes : "(null)", converted);
          text = converted.c_str();
        }
        // Measured up to the terminator before the precision is applied, so the text must be
        // terminated even when a precision is given.
        std::uint32_t length = WStringLength(text);
        if (precision >= 0 && static_cast<std::uint32_t>(precision) < length)
          length = static_cast<std::uint32_t>(precision);
        // "%-5.2s" with "abc" keeps 2 units and pads with 3 spaces on the right; a text wider than
        // the width gives a negative count and no padding.
        const std::int32_t pad = width - static_cast<std::int32_t>(length);
        if (!left) sink.PutPadding(u' ', pad);
        for (std::uint32_t i = 0; i < length; ++i) sink.Put(text[i]);
        if (left) sink.PutPadding(u' ', pad);
        break;
      }
      default:
        // An unknown conversion is written as it stands.
        sink.Put(u'%');
        sink.Put(conversion);
        break;
    }
    if (produced > 0) {
      // snprintf returns the length the full result would have, not what fitted: for 600 only the
      // 511 characters held in `narrow` are copied.
      const std::size_t count = static_cast<std::size_t>(produced) < sizeof narrow
                                    ? static_cast<std::size_t>(produced)
                                    : sizeof narrow - 1;
      for (std::size_t i = 0; i < count; ++i)
        sink.Put(static_cast<char16_t>(static_cast<unsigned char>(narrow[i])));
    }
  }
  va_end(args);
  return sink.Finish();
}

std::string_view AfterLastBackslash(std::string_view path) {
  // Only '\' separates, not '/'. A path ending in '\' gives an empty view, and the result points
  // into the caller's characters, so it must not outlive them.
  const std::size_t separator = path.find_last_of('\\');
  return separator == std::string_view::npos ? path : path.substr(separator + 1);
}

}  // namespace Gui
