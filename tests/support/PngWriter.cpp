/*
 * Builds a PNG in memory and writes it out in one go. The pixels become filtered RGB rows, the
 * rows become a zlib stream of stored blocks, and that stream becomes the IDAT chunk between IHDR
 * and IEND. Both PNG chunks and the Adler-32 need big-endian numbers, so they share one helper.
 */
#include "tests/support/PngWriter.h"

#include <algorithm>
#include <array>
#include <cstdio>

namespace {

void PutU32BE(std::vector<std::uint8_t>& out, std::uint32_t value) {
  // The high byte goes first: 0x01020304 is appended as 01 02 03 04.
  for (int shift = 24; shift >= 0; shift -= 8) out.push_back(static_cast<std::uint8_t>(value >> shift));
}

// A chunk: length, type, data, CRC of type and data.
void AppendPngChunk(std::vector<std::uint8_t>& out, const char (&type)[5],
                    const std::vector<std::uint8_t>& data) {
  PutU32BE(out, static_cast<std::uint32_t>(data.size()));
  // The CRC starts here, after the length, which it must not cover.
  const std::size_t from = out.size();
  // Four of the five characters, leaving out the literal's terminating zero.
  out.insert(out.end(), type, type + 4);
  out.insert(out.end(), data.begin(), data.end());
  PutU32BE(out, PngCrc(out.data() + from, out.size() - from));
}

}  // namespace

std::uint32_t PngCrc(const std::uint8_t* bytes, std::size_t size) {
  static const std::array<std::uint32_t, 256> table = [] {
    std::array<std::uint32_t, 256> t{};
    for (std::uint32_t n = 0; n < 256; ++n) {
      std::uint32_t c = n;
      for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
      t[n] = c;
    }
    return t;
  }();
  std::uint32_t crc = 0xFFFFFFFFu;
  for (std::size_t i = 0; i < size; ++i) crc = table[(crc ^ bytes[i]) & 0xFF] ^ (crc >> 8);
  return crc ^ 0xFFFFFFFFu;
}

std::vector<std::uint8_t> PngImage(std::uint32_t width, std::uint32_t height,
                                   const std::vector<std::uint8_t>& bgra) {
  // Dividing avoids the overflow that width * height * 4 could have. Partial pixels and rows are
  // rounded away: 15 bytes for a 2 x 2 image give 3 pixels, then 1 row, which is less than 2, so
  // the result is empty.
  if (width == 0 || height == 0 || bgra.size() / 4 / width < height) return {};
  // The filtered rows: filter type 0, then red, green, blue.
  std::vector<std::uint8_t> raw;
  raw.reserve(static_cast<std::size_t>(height) * (1 + 3 * static_cast<std::size_t>(width)));
  for (std::uint32_t y = 0; y < height; ++y) {
    raw.push_back(0);
    const std::uint8_t* row = bgra.data() + static_cast<std::size_t>(y) * width * 4;
    for (std::uint32_t x = 0; x < width; ++x) {
      raw.push_back(row[4 * x + 2]);
      raw.push_back(row[4 * x + 1]);
      raw.push_back(row[4 * x + 0]);
    }
  }
  // A zlib stream of stored blocks (at most 65,535 bytes each) and the
  // Adler-32 of the raw bytes.
  std::vector<std::uint8_t> zlib = {0x78, 0x01};
  std::size_t at = 0;
  do {
    // 70,000 raw bytes give a block of 65,535 and a last one of 4,465.
    const std::size_t length = std::min<std::size_t>(65535, raw.size() - at);
    const bool last = at + length == raw.size();
    zlib.push_back(last ? 1 : 0);
    zlib.push_back(static_cast<std::uint8_t>(length));
    zlib.push_back(static_cast<std::uint8_t>(length >> 8));
    // A stored block repeats its length inverted, low byte first: length 3 is written as 03 00 FC
    // FF.
    zlib.push_back(static_cast<std::uint8_t>(~length));
    zlib.push_back(static_cast<std::uint8_t>(~length >> 8));
    zlib.insert(zlib.end(), raw.begin() + static_cast<std::ptrdiff_t>(at),
                raw.begin() + static_cast<std::ptrdiff_t>(at + length));
    at += length;
  } while (at < raw.size());
  std::uint32_t a = 1;
  std::uint32_t b = 0;
  for (const std::uint8_t byte : raw) {
    a = (a + byte) % 65521;
    b = (b + a) % 65521;
  }
  PutU32BE(zlib, (b << 16) | a);

  std::vector<std::uint8_t> png = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};
  std::vector<std::uint8_t> header;
  PutU32BE(header, width);
  PutU32BE(header, height);
  header.insert(header.end(), {8, 2, 0, 0, 0});  // 8 bits, RGB, deflate, no filter set, no interlace
  AppendPngChunk(png, "IHDR", header);
  AppendPngChunk(png, "IDAT", zlib);
  AppendPngChunk(png, "IEND", {});
  return png;
}

bool WritePng(const std::string& path, std::uint32_t width, std::uint32_t height,
              const std::vector<std::uint8_t>& bgra) {
  const std::vector<std::uint8_t> png = PngImage(width, height, bgra);
  if (png.empty()) return false;
  FILE* file = std::fopen(path.c_str(), "wb");
  if (!file) return false;
  const bool written = std::fwrite(png.data(), 1, png.size(), file) == png.size();
  // The file is closed even after a short write, and a failing close counts as failure because
  // buffered bytes may only reach the disk then.
  return std::fclose(file) == 0 && written;
}
