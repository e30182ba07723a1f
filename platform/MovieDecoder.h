#pragma once
// Movie decoding: frames into memory pictures, sound into a sound output.

#include <cstdint>
#include <memory>
#include <string>

#include "platform/Clock.h"

namespace platform {

/// Where a decoder reads a movie's bytes from: a pack entry or a loose file,
/// offered by the engine. Positions count from the start of the movie.
/// Used by the decoder's thread only.
class MovieSource {
 public:
  virtual ~MovieSource() = default;
  /// Reads up to `count` bytes; the number read (0 at the end), or -1 on an
  /// error.
  virtual std::int64_t Read(std::uint8_t* buffer, std::int64_t count) = 0;
  /// Moves to `position`; false when it lies outside the movie.
  virtual bool Seek(std::int64_t position) = 0;
  /// The movie's size in bytes.
  virtual std::int64_t Size() = 0;
};

/// Where a decoder sends the sound of a movie: interleaved signed 16-bit
/// frames. The movie clock follows its played position while it plays.
/// Any thread (the output guards itself).
class MovieSoundOutput {
 public:
  virtual ~MovieSoundOutput() = default;
  /// Queues `frames` frames of `channels` channels at `rate` Hz.
  virtual void Queue(const std::int16_t* samples, std::uint32_t frames, std::uint32_t channels,
                     std::uint32_t rate) = 0;
  /// Seconds of the queued sound played so far (since the last Flush).
  virtual double PlayedSeconds() = 0;
  /// True while queued sound remains to be played.
  virtual bool IsPlaying() = 0;
  virtual void Pause(bool paused) = 0;
  /// Drops the queued sound and starts the played position at 0 again.
  virtual void Flush() = 0;
  /// Linear gain, 1.0 unchanged, 0.0 silence.
  virtual void SetGain(float gain) = 0;
};

/// The kind of container a movie is read as.
enum class MovieContainer {
  /// Whatever the file holds (probed).
  Any,
  /// Only the Bink container and its video and audio decoders.
  Bink,
};

/// Memory layouts `MovieDecoder::CopyToBuffer` writes.
enum class MoviePixels {
  /// 32 bits a pixel (blue, green, red, 0xFF), top row first.
  Bgra32,
  /// 24 bits a pixel (blue, green, red), bottom row first: a DIB.
  Bgr24BottomUp,
};

/// What a decoder found when it opened a movie.
struct MovieInfo {
  std::uint32_t width = 0;
  std::uint32_t height = 0;
  /// Frames in the movie (0 when the container does not say).
  std::uint32_t frameCount = 0;
  /// Frames per second = frameRate / frameRateDivisor.
  std::uint32_t frameRate = 0;
  std::uint32_t frameRateDivisor = 1;
  std::uint32_t audioTracks = 0;
};

/// How a decoder is opened.
struct MovieOpenOptions {
  MovieContainer container = MovieContainer::Any;
  /// The clock the movie keeps pace with when no sound plays; required.
  Clock* clock = nullptr;
  /// Where the sound goes; none: the movie is silent.
  MovieSoundOutput* sound = nullptr;
};

/// Decodes one movie frame by frame. Frames are numbered from 1; the
/// current frame is the one `DoFrame` decodes and `NextFrame` moves past.
/// The movie clock runs from the start of the movie: the sound output's
/// played position while its sound plays, else the clock of the options,
/// stopped while paused. One thread at a time.
class MovieDecoder {
 public:
  virtual ~MovieDecoder() = default;

  virtual const MovieInfo& Info() const = 0;
  virtual std::uint32_t CurrentFrame() const = 0;
  /// The last frame decoded (0 before the first).
  virtual std::uint32_t LastFrame() const = 0;
  /// Decodes the current frame; false at the end of the movie or on an error.
  virtual bool DoFrame() = 0;
  /// Moves to the next frame.
  virtual void NextFrame() = 0;
  /// True while it is too early, by the movie clock, to show the current frame.
  virtual bool Wait() = 0;
  /// True when the decoded frame is more than one frame period late.
  virtual bool ShouldSkip() = 0;
  /// Back to frame 1 (`frame` 0 or 1; others are ignored), the movie clock at 0.
  virtual void Goto(std::uint32_t frame) = 0;
  virtual void Pause(bool paused) = 0;
  /// The id of audio track `index`.
  virtual std::uint32_t GetTrackId(std::uint32_t index) const = 0;
  /// The volume of track `trackId`: 32768 unchanged, 0 silence.
  virtual void SetVolume(std::uint32_t trackId, std::int32_t volume) = 0;
  /// Writes the decoded frame, `rows` rows of the movie's width, into
  /// `buffer` at `pitch` bytes a row; false without a decoded frame.
  virtual bool CopyToBuffer(void* buffer, std::int32_t pitch, std::uint32_t rows, MoviePixels layout) = 0;
};

/// Opens `source` with FFmpeg; null, with the reason in `error`, when the
/// file cannot be read or decoded, or has a width or height of 0 or above
/// 8192; for Bink also when it has no frames or a frame period that is not
/// finite and positive.
std::unique_ptr<MovieDecoder> OpenMovieDecoder(std::unique_ptr<MovieSource> source,
                                               const MovieOpenOptions& options, std::string* error);

}  // namespace platform
