#pragma once
// Decoders: a sound file read as PCM blocks.

#include <cstdint>

#include "platform/SoundOutput.h"

/// A readable stream of data. `Read` gives the bytes delivered, 0 at the end
/// and -1 on failure.
class QyDataStreamBase {
 public:
  virtual ~QyDataStreamBase() = default;
  virtual int Open(const char* name) = 0;
  virtual int Close() = 0;
  virtual int Read(void* destination, std::uint32_t bytes) = 0;
  virtual int Rewind() = 0;
};

/// A stream of PCM sound in a format (the stored WAVEFORMATEX).
class QyAudioDataStreamBase : public QyDataStreamBase {
 public:
  virtual platform::SoundFormat GetFormat() = 0;
};
