// MP3 decoding through libmpg123, reading through the source's callbacks.

#include <mpg123.h>
#include <sys/types.h>

#include <cstdint>
#include <memory>

#include "platform/Mp3Decoder.h"

namespace platform {
namespace {

mpg123_ssize_t ReadSource(void* handle, void* destination, size_t bytes) {
  const std::int64_t got = static_cast<Mp3Source*>(handle)->Read(destination, bytes);
  return got < 0 ? -1 : static_cast<mpg123_ssize_t>(got);
}

off_t SeekSource(void* handle, off_t offset, int whence) {
  return static_cast<off_t>(static_cast<Mp3Source*>(handle)->Seek(offset, whence));
}

class Mpg123Decoder final : public Mp3Decoder {
 public:
  explicit Mpg123Decoder(mpg123_handle* handle) : m_handle(handle) {}
  ~Mpg123Decoder() override {
    mpg123_close(m_handle);
    mpg123_delete(m_handle);
  }
  Mpg123Decoder(const Mpg123Decoder&) = delete;
  Mpg123Decoder& operator=(const Mpg123Decoder&) = delete;

  bool Start() {
    long rate = 0;
    int channels = 0;
    int encoding = 0;
    if (mpg123_getformat(m_handle, &rate, &channels, &encoding) != MPG123_OK) return false;
    if (rate <= 0 || channels < 1 || channels > 2 || encoding != MPG123_ENC_SIGNED_16) return false;
    // The format stays as the first frame set it.
    mpg123_format_none(m_handle);
    if (mpg123_format(m_handle, rate, channels, MPG123_ENC_SIGNED_16) != MPG123_OK) return false;
    m_rate = static_cast<std::uint32_t>(rate);
    m_channels = static_cast<std::uint32_t>(channels);
    return true;
  }

  std::uint32_t SampleRate() const override { return m_rate; }
  std::uint32_t Channels() const override { return m_channels; }

  std::int64_t Read(void* destination, std::uint64_t bytes) override {
    auto* out = static_cast<unsigned char*>(destination);
    std::uint64_t total = 0;
    int idle = 0;
    while (total < bytes) {
      size_t done = 0;
      const int result = mpg123_read(m_handle, out + total, bytes - total, &done);
      total += done;
      if (result == MPG123_DONE) break;
      if (result == MPG123_NEW_FORMAT) continue;
      if (result != MPG123_OK) return total > 0 ? static_cast<std::int64_t>(total) : -1;
      // A decoder that makes no progress ends the read.
      idle = done == 0 ? idle + 1 : 0;
      if (idle > 4) break;
    }
    return static_cast<std::int64_t>(total);
  }

  bool Rewind() override { return mpg123_seek(m_handle, 0, SEEK_SET) >= 0; }

 private:
  mpg123_handle* m_handle;
  std::uint32_t m_rate = 0;
  std::uint32_t m_channels = 0;
};

}  // namespace

std::unique_ptr<Mp3Decoder> OpenMp3Decoder(Mp3Source& source) {
  int error = MPG123_OK;
  mpg123_handle* handle = mpg123_new(nullptr, &error);
  if (!handle) return nullptr;
  // A stream is one track of fixed properties, as a file of ours holds: it
  // ends where another track joins on (an Info frame past the first, or a
  // serious change of header) or where the first track's Info frame says.
  // Without this, libmpg123 decodes joined tracks under the one format kept
  // below and, gapless and seeking, writes past its output block.
  mpg123_param(handle, MPG123_FLAGS, MPG123_GAPLESS | MPG123_NO_FRANKENSTEIN | MPG123_QUIET, 0.0);
  // 16-bit output at any rate and channel count.
  mpg123_format_none(handle);
  const long* rates = nullptr;
  size_t count = 0;
  mpg123_rates(&rates, &count);
  for (size_t i = 0; i < count; ++i)
    mpg123_format(handle, rates[i], MPG123_MONO | MPG123_STEREO, MPG123_ENC_SIGNED_16);
  if (mpg123_replace_reader_handle(handle, ReadSource, SeekSource, nullptr) != MPG123_OK ||
      mpg123_open_handle(handle, &source) != MPG123_OK) {
    mpg123_delete(handle);
    return nullptr;
  }
  auto decoder = std::make_unique<Mpg123Decoder>(handle);
  if (!decoder->Start()) return nullptr;
  return decoder;
}

}  // namespace platform
