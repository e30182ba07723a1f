#pragma once
// Writes pictures as PNG files, for tests that keep what they drew.

#include <cstdint>
#include <string>
#include <vector>

/// A PNG image of 8-bit RGB pixels from rows of blue, green, red and alpha
/// bytes (the top row first; alpha is dropped), its image data in stored
/// (uncompressed) deflate blocks: readable by any PNG reader, larger than a
/// compressed one. Empty when the size is zero or the pixels are short.
std::vector<std::uint8_t> PngImage(std::uint32_t width, std::uint32_t height,
                                   const std::vector<std::uint8_t>& bgra);
/// Writes `PngImage` to `path`; false when it is empty or cannot be written.
bool WritePng(const std::string& path, std::uint32_t width, std::uint32_t height,
              const std::vector<std::uint8_t>& bgra);
/// The CRC-32 of PNG chunks (ISO 3309, reflected 0xEDB88320).
std::uint32_t PngCrc(const std::uint8_t* bytes, std::size_t size);
