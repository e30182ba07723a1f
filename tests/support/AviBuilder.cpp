/*
 * Produces test movies in two ways from the same pixel callback: an uncompressed AVI assembled
 * byte by byte in memory, with optional sound, and a Motion JPEG AVI without sound that FFmpeg
 * writes to disk and that is then read back. In the first, nested chunks are opened with a
 * placeholder size and closed from the inside out, which fills the sizes in. In the second, one
 * holder object owns the FFmpeg state, so an early return at any step releases it.
 */
#include "tests/support/AviBuilder.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <string>

#include "platform/ffmpeg/FfmpegLibrary.h"
#include "tests/support/LittleEndianBytes.h"

namespace {

// FFmpeg's entry points; every test program can open the libraries.
const platform::FfmpegLibrary& Ff() {
  const platform::FfmpegLibrary* library = platform::FfmpegLibrary::Get();
  if (!library) throw std::runtime_error("FFmpeg's libraries could not be opened");
  return *library;
}

// Copies exactly four characters without a terminator, so short tags must be padded with spaces,
// as in "AVI ".
void Tag(std::vector<std::uint8_t>& out, const char* tag) {
  out.insert(out.end(), tag, tag + 4);
}

// Starts a chunk (or a list with its type); returns where its size goes.
std::size_t Open(std::vector<std::uint8_t>& out, const char* tag, const char* listType = nullptr) {
  Tag(out, tag);
  const std::size_t size = out.size();
  AppendU32(out, 0);
  if (listType) Tag(out, listType);
  return size;
}

// The size leaves out the tag, the size field itself and the padding byte, but includes a list's
// type. With the size field at 4 and 15 bytes written, it stores 15 - 4 - 4 = 7 and then pads the
// buffer to 16. Enclosing lists do count that padding.
void Close(std::vector<std::uint8_t>& out, std::size_t size) {
  StoreU32(out, size, static_cast<std::uint32_t>(out.size() - size - 4));
  if ((out.size() & 1) != 0) out.push_back(0);
}

// The first sound frame stored with video frame `frame` (from 1); frame
// count + 1 gives the end.
std::uint32_t FirstSoundFrame(const AviBuilder& avi, std::uint32_t frame) {
  // Rounding the running total, not each frame's share, keeps sound from drifting. At 44100 Hz and
  // 24 pictures a second the starts are 0, 1837 and 3675, so the chunks hold 1837 and 1838 frames.
  // The 64-bit product avoids overflow in long movies.
  return static_cast<std::uint32_t>(std::uint64_t{frame - 1} * avi.soundRate / avi.framesPerSecond);
}

// Rate divided by scale gives units per second, and length counts those units: pictures for video,
// sample frames for sound. A sample size of 0 marks video, where each chunk is one unit.
void StreamHeader(std::vector<std::uint8_t>& out, const char* type, std::uint32_t scale, std::uint32_t rate,
                  std::uint32_t length, std::uint32_t bufferSize, std::uint32_t sampleSize,
                  std::uint32_t width, std::uint32_t height) {
  const std::size_t strh = Open(out, "strh");
  Tag(out, type);
  AppendU32(out, 0);  // handler: none (uncompressed)
  AppendU32(out, 0);
  AppendU16(out, 0);
  AppendU16(out, 0);
  AppendU32(out, 0);
  AppendU32(out, scale);
  AppendU32(out, rate);
  AppendU32(out, 0);
  AppendU32(out, length);
  AppendU32(out, bufferSize);
  AppendU32(out, 0xFFFFFFFFu);
  AppendU32(out, sampleSize);
  AppendU16(out, 0);
  AppendU16(out, 0);
  AppendU16(out, static_cast<std::uint16_t>(width));
  AppendU16(out, static_cast<std::uint16_t>(height));
  Close(out, strh);
}

}  // namespace

std::uint32_t AviBuilder::SoundFrames() const {
  return soundChannels == 0 ? 0u : FirstSoundFrame(*this, frames + 1);
}

// The inserted list is 24 bytes long whatever size it declares: with 100, the text chunk claims 84
// bytes though four follow. A declared size below 16 wraps to a huge text size. The RIFF size is
// not adjusted.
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
  // Starts past the 12-byte RIFF header and compares at every byte offset, without walking the
  // chunks. If no movie list is found, the data stays unchanged.
  for (std::size_t at = 12; at + 12 <= avi.size(); ++at) {
    if (std::memcmp(avi.data() + at, "LIST", 4) == 0 && std::memcmp(avi.data() + at + 8, "movi", 4) == 0) {
      avi.insert(avi.begin() + static_cast<std::ptrdiff_t>(at), list.begin(), list.end());
      return;
    }
  }
}

std::vector<std::uint8_t> AviBuilder::Build() const {
  // Rows are padded to a multiple of four bytes: a width of 5 needs 15 and gets 16.
  const std::uint32_t stride = (width * 3 + 3) & ~3u;
  const std::uint32_t frameBytes = stride * height;
  const std::uint32_t blockAlign = soundChannels * 2;
  // An upper bound for one sound chunk; the extra frame covers the rounding, as in 44100 / 24 =
  // 1837 + 1. The picture rate must not be 0.
  const std::uint32_t soundChunkBytes =
      soundChannels == 0 ? 0u : (soundRate / framesPerSecond + 1) * blockAlign;
  std::vector<std::uint8_t> out;
  const std::size_t riff = Open(out, "RIFF", "AVI ");
  const std::size_t hdrl = Open(out, "LIST", "hdrl");
  const std::size_t avih = Open(out, "avih");
  AppendU32(out, 1000000 / framesPerSecond);  // microseconds per frame
  AppendU32(out, frameBytes * framesPerSecond + soundRate * blockAlign);
  AppendU32(out, 0);
  AppendU32(out, 0x10);  // has an index
  AppendU32(out, frames);
  AppendU32(out, 0);
  AppendU32(out, soundChannels == 0 ? 1 : 2);  // streams
  AppendU32(out, frameBytes + soundChunkBytes);
  AppendU32(out, width);
  AppendU32(out, height);
  for (int i = 0; i < 4; ++i) AppendU32(out, 0);
  Close(out, avih);
  const std::size_t strl = Open(out, "LIST", "strl");
  StreamHeader(out, "vids", 1, framesPerSecond, frames, frameBytes, 0, width, height);
  const std::size_t strf = Open(out, "strf");
  AppendU32(out, 40);
  AppendU32(out, width);
  AppendU32(out, height);  // positive: bottom-up
  AppendU16(out, 1);
  AppendU16(out, 24);
  AppendU32(out, 0);  // BI_RGB
  AppendU32(out, frameBytes);
  for (int i = 0; i < 4; ++i) AppendU32(out, 0);
  Close(out, strf);
  Close(out, strl);
  if (soundChannels != 0) {
    const std::size_t soundList = Open(out, "LIST", "strl");
    // The sample size is one whole sample frame, all channels together, so the length can be given
    // in sample frames.
    StreamHeader(out, "auds", 1, soundRate, SoundFrames(), soundChunkBytes, blockAlign, 0, 0);
    const std::size_t format = Open(out, "strf");
    AppendU16(out, 1);  // PCM
    AppendU16(out, static_cast<std::uint16_t>(soundChannels));
    AppendU32(out, soundRate);
    AppendU32(out, soundRate * blockAlign);
    AppendU16(out, static_cast<std::uint16_t>(blockAlign));
    AppendU16(out, 16);
    AppendU16(out, 0);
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
  // Holds the position of the list's size field. Index offsets count from the "movi" type just
  // after it, so the first chunk is at offset 4.
  const std::size_t movi = Open(out, "LIST", "movi");
  std::vector<IndexEntry> index;
  for (std::uint32_t f = 1; f <= frames; ++f) {
    if (soundChannels != 0) {
      const std::uint32_t first = FirstSoundFrame(*this, f);
      const std::uint32_t end = FirstSoundFrame(*this, f + 1);
      // When the sound rate is below the picture rate, some pictures have no sound frame; they get
      // neither a chunk nor an index entry.
      if (end > first) {
        // The entry is recorded before the chunk is opened, while the end of the buffer is still
        // where its tag will go.
        index.push_back(
            {"01wb", static_cast<std::uint32_t>(out.size() - movi - 4), (end - first) * blockAlign});
        const std::size_t chunk = Open(out, "01wb");
        for (std::uint32_t n = first; n < end; ++n)
          for (std::uint32_t channel = 0; channel < soundChannels; ++channel)
            AppendU16(out, static_cast<std::uint16_t>(sample(n, channel)));
        Close(out, chunk);
      }
    }
    index.push_back({"00db", static_cast<std::uint32_t>(out.size() - movi - 4), frameBytes});
    const std::size_t chunk = Open(out, "00db");
    for (std::uint32_t row = 0; row < height; ++row) {
      // Rows are stored bottom-up: with a height of 4, the first row written is y = 3.
      const std::uint32_t y = height - 1 - row;
      for (std::uint32_t x = 0; x < width; ++x) {
        // The colour is 0xRRGGBB, and taking the low byte first stores it as blue, green, red.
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
  // The index follows the movie list but stays inside the RIFF chunk, so it is written after the
  // one closes and before the other does.
  const std::size_t idx1 = Open(out, "idx1");
  for (const IndexEntry& entry : index) {
    Tag(out, entry.tag);
    AppendU32(out, 0x10);  // key frame
    AppendU32(out, entry.offset);
    AppendU32(out, entry.size);
  }
  Close(out, idx1);
  Close(out, riff);
  return out;
}

namespace {

// What an encode holds, released in any case.
struct MjpegEncode {
  AVFormatContext* format = nullptr;
  AVCodecContext* codec = nullptr;
  AVFrame* frame = nullptr;
  AVPacket* packet = nullptr;

  MjpegEncode() = default;
  MjpegEncode(const MjpegEncode&) = delete;
  MjpegEncode& operator=(const MjpegEncode&) = delete;
  // Works from any stage of a failed encode, since members not yet made are null. The output file
  // is closed first because freeing the format context does not close it.
  ~MjpegEncode() {
    Ff().av_packet_free(&packet);
    Ff().av_frame_free(&frame);
    Ff().avcodec_free_context(&codec);
    if (format) {
      if (format->pb) Ff().avio_closep(&format->pb);
      Ff().avformat_free_context(format);
    }
  }

  // Sends `picture` (null: the end) and writes every packet it gives.
  bool Send(const AVFrame* picture, AVStream* stream) {
    if (Ff().avcodec_send_frame(codec, picture) < 0) return false;
    for (;;) {
      const int received = Ff().avcodec_receive_packet(codec, packet);
      // EAGAIN means the encoder wants another picture, and EOF that it is fully drained after the
      // null one; both end this call successfully.
      if (received == AVERROR(EAGAIN) || received == AVERROR_EOF) return true;
      if (received < 0) return false;
      // The muxer may choose its own time base when the header is written, so packet times are
      // converted from the codec's.
      Ff().av_packet_rescale_ts(packet, codec->time_base, stream->time_base);
      packet->stream_index = stream->index;
      if (Ff().av_interleaved_write_frame(format, packet) < 0) return false;
    }
  }
};

std::uint8_t Level(double value) {
  // Pure red gives 128 + 0.5 * 255 = 255.5 in the third plane, which rounds to 256 and would wrap
  // to 0 without the clamp.
  return static_cast<std::uint8_t>(std::clamp(std::lround(value), 0L, 255L));
}

}  // namespace

// Returns an empty vector when an FFmpeg step fails; a partly written file may then remain at the
// path.
std::vector<std::uint8_t> AviBuilder::EncodeMjpeg(const std::string& path) const {
  MjpegEncode encode;
  if (Ff().avformat_alloc_output_context2(&encode.format, nullptr, "avi", path.c_str()) < 0) return {};
  const AVCodec* encoder = Ff().avcodec_find_encoder(AV_CODEC_ID_MJPEG);
  if (!encoder) return {};
  encode.codec = Ff().avcodec_alloc_context3(encoder);
  encode.frame = Ff().av_frame_alloc();
  encode.packet = Ff().av_packet_alloc();
  if (!encode.codec || !encode.frame || !encode.packet) return {};
  AVCodecContext& codec = *encode.codec;
  codec.width = static_cast<int>(width);
  codec.height = static_cast<int>(height);
  // One tick is one picture, which lets the timestamps below be plain frame numbers.
  codec.time_base = AVRational{1, static_cast<int>(framesPerSecond)};
  codec.framerate = AVRational{static_cast<int>(framesPerSecond), 1};
  // Full-range 4:4:4 keeps a colour sample for every pixel, so all three planes have the same
  // dimensions and single-pixel detail is not averaged away.
  codec.pix_fmt = AV_PIX_FMT_YUVJ444P;
  codec.flags |= AV_CODEC_FLAG_QSCALE;
  codec.global_quality = FF_QP2LAMBDA;
  codec.qmin = 1;
  // This flag has to be set before the codec is opened to take effect.
  if ((encode.format->oformat->flags & AVFMT_GLOBALHEADER) != 0) codec.flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
  if (Ff().avcodec_open2(&codec, encoder, nullptr) < 0) return {};
  AVStream* stream = Ff().avformat_new_stream(encode.format, nullptr);
  if (!stream || Ff().avcodec_parameters_from_context(stream->codecpar, &codec) < 0) return {};
  stream->time_base = codec.time_base;
  if (Ff().avio_open(&encode.format->pb, path.c_str(), AVIO_FLAG_WRITE) < 0) return {};
  if (Ff().avformat_write_header(encode.format, nullptr) < 0) return {};

  AVFrame& picture = *encode.frame;
  picture.format = codec.pix_fmt;
  picture.width = codec.width;
  picture.height = codec.height;
  if (Ff().av_frame_get_buffer(&picture, 0) < 0) return {};
  for (std::uint32_t f = 1; f <= frames; ++f) {
    // The encoder may still hold a reference to the previous picture's buffers; this gives the
    // frame its own before they are overwritten.
    if (Ff().av_frame_make_writable(&picture) < 0) return {};
    for (std::uint32_t y = 0; y < height; ++y) {
      for (std::uint32_t x = 0; x < width; ++x) {
        // JFIF's full-range conversion.
        const std::uint32_t colour = pixel(f, x, y);
        const double r = (colour >> 16) & 0xFFu;
        const double g = (colour >> 8) & 0xFFu;
        const double b = colour & 0xFFu;
        const std::size_t at = static_cast<std::size_t>(y);
        // Rows step by the plane's line size, which can be larger than the width because of
        // alignment.
        picture.data[0][at * static_cast<std::size_t>(picture.linesize[0]) + x] =
            Level(0.299 * r + 0.587 * g + 0.114 * b);
        picture.data[1][at * static_cast<std::size_t>(picture.linesize[1]) + x] =
            Level(128.0 - 0.168736 * r - 0.331264 * g + 0.5 * b);
        picture.data[2][at * static_cast<std::size_t>(picture.linesize[2]) + x] =
            Level(128.0 + 0.5 * r - 0.418688 * g - 0.081312 * b);
      }
    }
    picture.pts = f - 1;
    // The finest quantiser on every picture.
    picture.quality = FF_QP2LAMBDA;
    if (!encode.Send(&picture, stream)) return {};
  }
  // The null picture flushes packets the encoder still holds, and they must be written before the
  // trailer completes the file.
  if (!encode.Send(nullptr, stream) || Ff().av_write_trailer(encode.format) < 0) return {};
  // Closing flushes buffered output so the read below sees the whole file. It also clears the
  // pointer, so the destructor does not close it again.
  Ff().avio_closep(&encode.format->pb);

  std::ifstream file(path, std::ios::binary);
  return std::vector<std::uint8_t>(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}
