#include "tests/support/AviBuilder.h"

#include <cstring>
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

// The first sound frame stored with video frame `frame` (from 1); frame
// count + 1 gives the end.
std::uint32_t FirstSoundFrame(const AviBuilder& avi, std::uint32_t frame) {
  return static_cast<std::uint32_t>(std::uint64_t{frame - 1} * avi.soundRate / avi.framesPerSecond);
}

void StreamHeader(std::vector<std::uint8_t>& out, const char* type, std::uint32_t scale, std::uint32_t rate,
                  std::uint32_t length, std::uint32_t bufferSize, std::uint32_t sampleSize,
                  std::uint32_t width, std::uint32_t height) {
  const std::size_t strh = Open(out, "strh");
  Tag(out, type);
  U32(out, 0);  // handler: none (uncompressed)
  U32(out, 0);
  U16(out, 0);
  U16(out, 0);
  U32(out, 0);
  U32(out, scale);
  U32(out, rate);
  U32(out, 0);
  U32(out, length);
  U32(out, bufferSize);
  U32(out, 0xFFFFFFFFu);
  U32(out, sampleSize);
  U16(out, 0);
  U16(out, 0);
  U16(out, static_cast<std::uint16_t>(width));
  U16(out, static_cast<std::uint16_t>(height));
  Close(out, strh);
}

}  // namespace

std::uint32_t AviBuilder::SoundFrames() const {
  return soundChannels == 0 ? 0u : FirstSoundFrame(*this, frames + 1);
}

void AviBuilder::InsertInfoText(std::vector<std::uint8_t>& avi, std::uint32_t declaredSize) {
  std::vector<std::uint8_t> list;
  auto text = [&list](const char* four) { list.insert(list.end(), four, four + 4); };
  auto word = [&list](std::uint32_t value) {
    for (int shift = 0; shift < 32; shift += 8) list.push_back(static_cast<std::uint8_t>(value >> shift));
  };
  text("LIST");
  word(declaredSize);
  text("INFO");
  text("INAM");
  word(declaredSize - 16);
  text("abcd");
  for (std::size_t at = 12; at + 12 <= avi.size(); ++at) {
    if (std::memcmp(avi.data() + at, "LIST", 4) == 0 && std::memcmp(avi.data() + at + 8, "movi", 4) == 0) {
      avi.insert(avi.begin() + static_cast<std::ptrdiff_t>(at), list.begin(), list.end());
      return;
    }
  }
}

std::vector<std::uint8_t> AviBuilder::Build() const {
  const std::uint32_t stride = (width * 3 + 3) & ~3u;
  const std::uint32_t frameBytes = stride * height;
  const std::uint32_t blockAlign = soundChannels * 2;
  const std::uint32_t soundChunkBytes =
      soundChannels == 0 ? 0u : (soundRate / framesPerSecond + 1) * blockAlign;
  std::vector<std::uint8_t> out;
  const std::size_t riff = Open(out, "RIFF", "AVI ");
  const std::size_t hdrl = Open(out, "LIST", "hdrl");
  const std::size_t avih = Open(out, "avih");
  U32(out, 1000000 / framesPerSecond);  // microseconds per frame
  U32(out, frameBytes * framesPerSecond + soundRate * blockAlign);
  U32(out, 0);
  U32(out, 0x10);  // has an index
  U32(out, frames);
  U32(out, 0);
  U32(out, soundChannels == 0 ? 1 : 2);  // streams
  U32(out, frameBytes + soundChunkBytes);
  U32(out, width);
  U32(out, height);
  for (int i = 0; i < 4; ++i) U32(out, 0);
  Close(out, avih);
  const std::size_t strl = Open(out, "LIST", "strl");
  StreamHeader(out, "vids", 1, framesPerSecond, frames, frameBytes, 0, width, height);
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
  if (soundChannels != 0) {
    const std::size_t soundList = Open(out, "LIST", "strl");
    StreamHeader(out, "auds", 1, soundRate, SoundFrames(), soundChunkBytes, blockAlign, 0, 0);
    const std::size_t format = Open(out, "strf");
    U16(out, 1);  // PCM
    U16(out, static_cast<std::uint16_t>(soundChannels));
    U32(out, soundRate);
    U32(out, soundRate * blockAlign);
    U16(out, static_cast<std::uint16_t>(blockAlign));
    U16(out, 16);
    U16(out, 0);
    Close(out, format);
    Close(out, soundList);
  }
  Close(out, hdrl);

  // Each frame's sound chunk, when it has one, comes just before its
  // picture.
  struct IndexEntry {
    const char* tag;
    std::uint32_t offset;
    std::uint32_t size;
  };
  const std::size_t movi = Open(out, "LIST", "movi");
  std::vector<IndexEntry> index;
  for (std::uint32_t f = 1; f <= frames; ++f) {
    if (soundChannels != 0) {
      const std::uint32_t first = FirstSoundFrame(*this, f);
      const std::uint32_t end = FirstSoundFrame(*this, f + 1);
      if (end > first) {
        index.push_back(
            {"01wb", static_cast<std::uint32_t>(out.size() - movi - 4), (end - first) * blockAlign});
        const std::size_t chunk = Open(out, "01wb");
        for (std::uint32_t n = first; n < end; ++n)
          for (std::uint32_t channel = 0; channel < soundChannels; ++channel)
            U16(out, static_cast<std::uint16_t>(sample(n, channel)));
        Close(out, chunk);
      }
    }
    index.push_back({"00db", static_cast<std::uint32_t>(out.size() - movi - 4), frameBytes});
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
  for (const IndexEntry& entry : index) {
    Tag(out, entry.tag);
    U32(out, 0x10);  // key frame
    U32(out, entry.offset);
    U32(out, entry.size);
  }
  Close(out, idx1);
  Close(out, riff);
  return out;
}
