#pragma once
// The bytes of a movie file for a movie decoder, and the opening of decoders.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "platform/MovieDecoder.h"

class QyFile;

/// Opens movie decoders: the source, the options and the error text, as
/// `platform::OpenMovieDecoder` takes them.
using QyMovieDecoderOpener = std::function<std::unique_ptr<platform::MovieDecoder>(
    std::unique_ptr<platform::MovieSource>, const platform::MovieOpenOptions&, std::string*)>;

/// A movie's bytes read from an engine file (a pack entry, whose reads stop
/// at the entry's end, or a loose file), owned by the source. Used by the
/// decoder's thread only.
class QyMovieFile : public platform::MovieSource {
 public:
  explicit QyMovieFile(QyFile* file);
  ~QyMovieFile() override;
  QyMovieFile(const QyMovieFile&) = delete;
  QyMovieFile& operator=(const QyMovieFile&) = delete;

  std::int64_t Read(std::uint8_t* buffer, std::int64_t count) override;
  /// Positions up to the size (the end included).
  bool Seek(std::int64_t position) override;
  std::int64_t Size() override { return m_iSize; }

  /// A decoder of `path`: from its pack entry when a pack holds it, else
  /// from the loose file (`QyFileManager::OpenWithDiskAccess`); null, with
  /// the reason written to the debug output, when neither opens as a movie.
  /// The options' clock is the movie clock (`GetClock`) when none is given.
  static std::unique_ptr<platform::MovieDecoder> OpenDecoder(const char* path,
                                                             platform::MovieOpenOptions options);

  /// Replaces the decoder opener (null: FFmpeg's, `platform::OpenMovieDecoder`).
  static void SetDecoderOpener(QyMovieDecoderOpener opener);
  /// The clock movies keep pace with: the one set, else the platform's, else
  /// the system's steady clock.
  static platform::Clock& GetClock();
  static void SetClock(platform::Clock* clock);

 private:
  QyFile* m_pFile;
  std::int64_t m_iSize;
  std::int64_t m_iPosition = 0;
};
