#pragma once
// The GUI library's free text functions: lengths, comparisons, copies,
// UTF-8 and UTF-16 conversions and the bounded wide formatter.

#include <cstdarg>
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "gui/GString.h"

namespace Gui {

/// Characters before the terminator; 0 for null.
std::uint32_t StringLength(const char* text);
std::uint32_t WStringLength(const char16_t* text);

/// Byte by byte as unsigned values: -1, 0 or 1 (null counts as empty).
std::int32_t StringCompare(const char* a, const char* b);
/// 0 when equal, else the difference of the first differing code units.
std::int32_t WStringCompare(const char16_t* a, const char16_t* b);

/// The part of a path after its last '\', or the whole path without one.
std::string_view AfterLastBackslash(std::string_view path);

/// Copy `count` characters.
void StringCopy(char* destination, const char* source, std::uint32_t count);
void WStringCopy(char16_t* destination, const char16_t* source, std::uint32_t count);

/// UTF-8 to UTF-16 into `out` (null: empty). Invalid bytes, overlong forms,
/// encoded surrogates, values above U+10FFFF and cut sequences each give one
/// U+FFFD.
void ToWide(const char* text, GString<char16_t>& out);
/// UTF-16 to UTF-8 into `out` (null: empty); a lone surrogate gives U+FFFD.
void ToNarrow(const char16_t* text, GString<char>& out);

/// Formats into `buffer` of `size` code units, always terminated (nothing
/// written for a size of 0): printf's flags, width, precision and the
/// conversions d i u x X o c f F e E g G p %; %s takes a wide text, %S a
/// narrow (UTF-8) one; h, l and ll are accepted. A longer result is cut.
/// The number of code units written, terminator not counted.
std::uint32_t FormatWide(char16_t* buffer, std::size_t size, const char16_t* format, ...);
std::uint32_t FormatWideV(char16_t* buffer, std::size_t size, const char16_t* format, std::va_list arguments);

}  // namespace Gui
