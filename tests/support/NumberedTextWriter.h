#pragma once
// Builds numbered UTF-16 text files (the framework's translatable texts) in
// memory, for tests.

#include <string_view>
#include <vector>

/// The bytes of a numbered text file: the byte-order mark 0xFEFF (unless
/// `withMark` is false), then `body` (lines such as u"12 Hello\r\n"), each
/// unit little-endian.
std::vector<unsigned char> NumberedTextFile(std::u16string_view body, bool withMark = true);
