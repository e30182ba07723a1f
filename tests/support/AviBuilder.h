#pragma once
// Writes uncompressed AVI movies (24-bit bottom-up frames, optionally with
// a 16-bit PCM sound track) for tests, and compressed ones (Motion JPEG)
// through FFmpeg's encoder.

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

/// An AVI file of `frames` frames of `width` x `height` 24-bit pixels at
/// `framesPerSecond`, each frame stored bottom-up with rows padded to four
/// bytes, with an index. `pixel` gives the colour (0xRRGGBB) of frame f
/// (from 1) at column x, row y counted from the top.
///
/// With `soundChannels` above 0 the movie has a second stream: signed 16-bit
/// PCM at `soundRate` Hz, interleaved by channel. Sound frame n (from 0) is
/// stored in the chunk in front of video frame f when
/// floor((f - 1) x rate / fps) <= n < floor(f x rate / fps); `sample` gives
/// its value on each channel.
struct AviBuilder {
  std::uint32_t width = 4;
  std::uint32_t height = 2;
  std::uint32_t frames = 1;
  std::uint32_t framesPerSecond = 10;
  std::function<std::uint32_t(std::uint32_t frame, std::uint32_t x, std::uint32_t y)> pixel = Pattern;

  /// The default colours: red the column, green the row, blue the frame.
  static std::uint32_t Pattern(std::uint32_t frame, std::uint32_t x, std::uint32_t y) {
    return (x & 0xFFu) << 16 | (y & 0xFFu) << 8 | (frame & 0xFFu);
  }

  std::uint32_t soundChannels = 0;
  std::uint32_t soundRate = 8000;
  std::function<std::int16_t(std::uint32_t frame, std::uint32_t channel)> sample = Tone;

  /// The default sound: a value from the sound frame and the channel, different
  /// for neighbouring frames and for the two channels.
  static std::int16_t Tone(std::uint32_t frame, std::uint32_t channel) {
    return static_cast<std::int16_t>(frame * 7u + channel * 1000u);
  }

  /// Sound frames in the whole movie.
  std::uint32_t SoundFrames() const;

  std::vector<std::uint8_t> Build() const;

  /// Encodes the same pictures as Motion JPEG (full-range 4:4:4 at the
  /// finest quantiser, so flat 8 x 8 blocks keep their colour within a few
  /// steps) into an AVI file at `path`, through FFmpeg's encoder and AVI
  /// muxer; without sound. The file's bytes, or empty when it could not be
  /// written.
  std::vector<std::uint8_t> EncodeMjpeg(const std::string& path) const;

  /// Puts an information list in front of the frames of a built movie, whose
  /// list and one text ("INAM") declare about `declaredSize` bytes while
  /// holding four.
  static void InsertInfoText(std::vector<std::uint8_t>& avi, std::uint32_t declaredSize);
};
