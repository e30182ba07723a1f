#include "xq/util/XQHashStr.h"

#include "xq/util/XQFatalError.h"
#include "xq/util/XQStringFunctions.h"

namespace {

// The byte's upper case taken as a signed 8-bit value, in wrapping arithmetic.
inline std::uint32_t Unit(unsigned char c) {
  return static_cast<std::uint32_t>(
      static_cast<std::int32_t>(static_cast<signed char>(XQUpperAscii(static_cast<char>(c)))));
}

}  // namespace

std::uint32_t XQHashStr::Hash(const char* text) {
  if (!text) return 0;
  const auto* p = reinterpret_cast<const unsigned char*>(text);
  std::uint32_t hash = 0;
  // Four bytes per step: h * 131^4 + (u0 * 131^3 + u1 * 131^2 + u2 * 131 + u3).
  // The same value as one byte per step, with a quarter of the dependent multiplies.
  constexpr std::uint32_t k2 = 131u * 131u;
  constexpr std::uint32_t k3 = k2 * 131u;
  constexpr std::uint32_t k4 = k3 * 131u;
  while (p[0] && p[1] && p[2] && p[3]) {
    hash = hash * k4 + (Unit(p[0]) * k3 + Unit(p[1]) * k2 + Unit(p[2]) * 131u + Unit(p[3]));
    p += 4;
  }
  for (; *p; ++p) hash = hash * 131u + Unit(*p);
  XQ_ASSERT(hash);
  return hash;
}

int XQHashStr::Compare(const char* text, std::uint32_t hash) {
  const std::uint32_t own = Hash(text);
  return own == hash ? 0 : (own > hash ? 1 : -1);
}

int XQHashStr::CompareStrings(const char* a, const char* b) {
  return XQStrCmpNoCase(a, b);
}

void XQHashStr::NormalisePath(char* buffer, std::size_t capacity, const char* path) {
  XQ_ASSERT(buffer);
  XQ_ASSERT(path);
  if (!buffer || !path || capacity == 0) return;
  if (*path == '\\' || *path == '/') ++path;
  std::size_t i = 0;
  for (; i + 1 < capacity && path[i]; ++i) buffer[i] = path[i] == '/' ? '\\' : XQUpperAscii(path[i]);
  buffer[i] = 0;
}

bool XQIsValidHashString(const char* text) {
  if (!text || !text[0]) return false;
  std::uint32_t hash = 0;
  for (const auto* p = reinterpret_cast<const unsigned char*>(text); *p; ++p) hash = hash * 131u + Unit(*p);
  return hash != 0;
}
