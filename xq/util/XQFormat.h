#pragma once
// The framework's own small formatter for 8-bit and 16-bit texts.

#include <cstdarg>
#include <cstddef>

/// Formats into `output`, cut at `capacity` - 1 characters and terminated
/// (`capacity` 0 writes nothing). "%%" writes "%", "%c" the argument's low byte,
/// "%s" the argument text (null writes nothing), "%d" a signed and "%u" an
/// unsigned 32-bit decimal with all its digits; any other character behind "%"
/// takes one int argument and writes nothing; a "%" at the end ends the
/// formatting. No width, precision or fill. A null or empty format gives an empty
/// output. Returns the number of characters written before the terminator.
std::size_t XQVFormat(char* output, std::size_t capacity, const char* format, va_list args);

/// Variadic form of `XQVFormat`.
std::size_t XQFormat(char* output, std::size_t capacity, const char* format, ...);

/// `XQVFormat` on 16-bit texts: "%c" writes the low 16 bits, "%s" takes a 16-bit text.
std::size_t XQVFormatWide(char16_t* output, std::size_t capacity, const char16_t* format, va_list args);

/// Variadic form of `XQVFormatWide`.
std::size_t XQFormatWide(char16_t* output, std::size_t capacity, const char16_t* format, ...);
