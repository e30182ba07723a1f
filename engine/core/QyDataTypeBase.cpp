#include "engine/core/QyDataTypeBase.h"

#include <cstdlib>

#include "engine/core/QyAttribute.h"
#include "engine/core/QyFile.h"

namespace {

// The C locale's white space, as the formatted scan skips it.
bool IsBlank(char c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

}  // namespace

QyDataTypeBase::~QyDataTypeBase() = default;

void QyDataTypeBase::ToText(QyFile& file, const QyAttribute& entry) const {
  const auto* bytes = static_cast<const std::uint8_t*>(entry.GetValueAddress());
  if (!bytes) return;
  const std::uint32_t count = Elements(entry.GetElementCount());
  for (std::uint32_t i = 0; i < count; ++i) file.Printf("%02x ", bytes[i]);
}

void QyDataTypeBase::FromText(const QyAttribute& /*attribute*/, const QyAttribute& /*entry*/,
                              void* /*destination*/) const {
  // Raw bytes have a written form only; the field keeps its value.
}

int QyDataTypeBase::Compare(const QyAttribute& /*attribute*/, const QyAttribute& /*entry*/) const {
  return 0;
}

bool QyDataTypeBase::ScanHex32(const char*& text, std::uint32_t& value) {
  const char* p = text;
  while (IsBlank(*p)) ++p;
  int width = 8;
  bool negative = false;
  if (*p == '+' || *p == '-') {
    negative = *p == '-';
    ++p;
    --width;
  }
  if (width > 2 && p[0] == '0' && (p[1] == 'x' || p[1] == 'X') && HexDigit(p[2]) >= 0) {
    p += 2;
    width -= 2;
  }
  std::uint32_t result = 0;
  int digits = 0;
  for (; width > 0; --width, ++p) {
    const int digit = HexDigit(*p);
    if (digit < 0) break;
    result = (result << 4) | static_cast<std::uint32_t>(digit);
    ++digits;
  }
  if (digits == 0) return false;
  value = negative ? 0u - result : result;
  text = p;
  return true;
}

bool QyDataTypeBase::ScanFloat(const char*& text, float& value) {
  char* end = nullptr;
  // strtof skips the same white space and reads the same syntax as "%f"; the
  // program never changes the C locale, so the decimal point is '.'.
  const float result = std::strtof(text, &end);
  if (end == text) return false;
  value = result;
  text = end;
  return true;
}

void QyDataTypeBase::ScanFloats(const char* text, float* values, int count) {
  for (int i = 0; i < count; ++i) {
    if (!ScanFloat(text, values[i])) return;
  }
}

void QyDataTypeBase::PrintFloats(QyFile& file, const float* values, int count) {
  for (int i = 0; i < count; ++i) file.Printf(i == 0 ? "%f" : " %f", static_cast<double>(values[i]));
}
