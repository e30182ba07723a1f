#pragma once
// MP3 decoding in place of the codec library: 16-bit PCM from compressed
// bytes that a source delivers.

#include <cstdint>
#include <memory>

namespace platform {

/// Where the compressed bytes come from. Called on the decoding thread.
class Mp3Source {
 public:
  virtual ~Mp3Source() = default;
  /// Reads up to `bytes` bytes; the count read (0 at the end), or -1.
  virtual std::int64_t Read(void* destination, std::uint64_t bytes) = 0;
  /// Moves to `offset` from the start (0), the current place (1) or the end
  /// (2); the new position, or -1.
  virtual std::int64_t Seek(std::int64_t offset, int whence) = 0;
};

/// One open MP3 stream, decoded gaplessly to interleaved 16-bit PCM. One
/// thread at a time (the caller serialises).
class Mp3Decoder {
 public:
  virtual ~Mp3Decoder() = default;
  virtual std::uint32_t SampleRate() const = 0;
  virtual std::uint32_t Channels() const = 0;
  /// Always 16.
  virtual std::uint32_t BitsPerSample() const { return 16; }
  /// Decodes up to `bytes` bytes of PCM; the count (0 at the end), or -1 on
  /// an error.
  virtual std::int64_t Read(void* destination, std::uint64_t bytes) = 0;
  /// Back to the first sample; false on failure.
  virtual bool Rewind() = 0;
};

/// Opens an MP3 stream over `source` (which must outlive the decoder); null
/// when it holds no decodable frame.
std::unique_ptr<Mp3Decoder> OpenMp3Decoder(Mp3Source& source);

}  // namespace platform
