#include "tests/support/AviBuilder.h"

#include <string>

namespace {

void PutU32(std::vector<std::uint8_t>& out, std::size_t at, std::uint32_t value) {
  for (int i = 0; i < 4; ++i)
    out[at + static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(value >> (8 * i));
}

void U32(std::vector<std::uint8_t>& out, std::uint32_t value) {
  out.resize(out.size() + 4);
  PutU32(out, out.size() - 4, value);
}

void U16(std::vector<std::uint8_t>& out, std::uint16_t value) {
  out.push_back(static_cast<std::uint8_t>(value));
  out.push_back(static_cast<std::uint8_t>(value >> 8));
}

void Tag(std::vector<std::uint8_t>& out, const char* tag) {
  out.insert(out.end(), tag, tag + 4);
}

// Starts a chunk (or a list with its type); returns where its size goes.
std::size_t Open(std::vector<std::uint8_t>& out, const char* tag, const char* listType = nullptr) {
  Tag(out, tag);
  const std::size_t size = out.size();
  U32(out, 0);
  if (listType) Tag(out, listType);
  return size;
}

void Close(std::vector<std::uint8_t>& out, std::size_t size) {
  PutU32(out, size, static_cast<std::uint32_t>(out.size() - size - 4));
  if ((out.size() & 1) != 0) out.push_back(0);
}

}  // namespace

std::vector<std::uint8_t> AviBuilder::Build() const {
  const std::uint32_t stride = (width * 3 + 3) & ~3u;
  const std::uint32_t frameBytes = stride * height;
  std::vector<std::uint8_t> out;
  const std::size_t riff = Open(out, "RIFF", "AVI ");
  const std::size_t hdrl = Open(out, "LIST", "hdrl");
  const std::size_t avih = Open(out, "avih");
  U32(out, 1000000 / framesPerSecond);  // microseconds per frame
  U32(out, frameBytes * framesPerSecond);
  U32(out, 0);
  U32(out, 0x10);  // has an index
  U32(out, frames);
  U32(out, 0);
  U32(out, 1);  // streams
  U32(out, frameBytes);
  U32(out, width);
  U32(out, height);
  for (int i = 0; i < 4; ++i) U32(out, 0);
  Close(out, avih);
  const std::size_t strl = Open(out, "LIST", "strl");
  const std::size_t strh = Open(out, "strh");
  Tag(out, "vids");
  U32(out, 0);  // handler: none (uncompressed)
  U32(out, 0);
  U16(out, 0);
  U16(out, 0);
  U32(out, 0);
  U32(out, 1);  // scale
  U32(out, framesPerSecond);
  U32(out, 0);
  U32(out, frames);
  U32(out, frameBytes);
  U32(out, 0xFFFFFFFFu);
  U32(out, 0);
  U16(out, 0);
  U16(out, 0);
  U16(out, static_cast<std::uint16_t>(width));
  U16(out, static_cast<std::uint16_t>(height));
  Close(out, strh);
  const std::size_t strf = Open(out, "strf");
  U32(out, 40);
  U32(out, width);
  U32(out, height);  // positive: bottom-up
  U16(out, 1);
  U16(out, 24);
  U32(out, 0);  // BI_RGB
  U32(out, frameBytes);
  for (int i = 0; i < 4; ++i) U32(out, 0);
  Close(out, strf);
  Close(out, strl);
  Close(out, hdrl);

  const std::size_t movi = Open(out, "LIST", "movi");
  std::vector<std::uint32_t> offsets;
  for (std::uint32_t f = 1; f <= frames; ++f) {
    offsets.push_back(static_cast<std::uint32_t>(out.size() - movi - 4));
    const std::size_t chunk = Open(out, "00db");
    for (std::uint32_t row = 0; row < height; ++row) {
      const std::uint32_t y = height - 1 - row;
      for (std::uint32_t x = 0; x < width; ++x) {
        const std::uint32_t colour = pixel(f, x, y);
        out.push_back(static_cast<std::uint8_t>(colour));
        out.push_back(static_cast<std::uint8_t>(colour >> 8));
        out.push_back(static_cast<std::uint8_t>(colour >> 16));
      }
      out.resize(out.size() + (stride - width * 3), 0);
    }
    Close(out, chunk);
  }
  Close(out, movi);
  const std::size_t idx1 = Open(out, "idx1");
  for (std::uint32_t offset : offsets) {
    Tag(out, "00db");
    U32(out, 0x10);  // key frame
    U32(out, offset);
    U32(out, frameBytes);
  }
  Close(out, idx1);
  Close(out, riff);
  return out;
}
