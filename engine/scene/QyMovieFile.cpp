/*
 * Feeds a movie decoder from an engine file and decides which file and which clock it gets.
 * `OpenDecoder` tries the pack entry first and the loose file second; `Open` wraps the candidate
 * in a `QyMovieFile` and hands that to the opener. The chosen opener and clock are shared by the
 * whole program and kept without a lock. A change reaches only decoders opened after it, since
 * both are looked up at opening.
 */
#include "engine/scene/QyMovieFile.h"

#include <algorithm>
#include <chrono>
#include <thread>

#include "engine/common/QyDebugLine.h"
#include "engine/core/QyFile.h"
#include "engine/core/QyFileManager.h"
#include "platform/Platform.h"

namespace {

QyMovieDecoderOpener& Opener() {
  static QyMovieDecoderOpener opener;
  return opener;
}

platform::Clock*& ChosenClock() {
  static platform::Clock* clock = nullptr;
  return clock;
}

// The system's steady clock, for runs without a platform.
class SteadyMovieClock final : public platform::Clock {
 public:
  std::uint64_t NowNanoseconds() const override {
    return static_cast<std::uint64_t>(std::chrono::duration_cast<std::chrono::nanoseconds>(
                                          std::chrono::steady_clock::now().time_since_epoch())
                                          .count());
  }
  void Sleep(std::uint32_t milliseconds) override {
    std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
  }
};

std::unique_ptr<platform::MovieDecoder> Open(QyFile* file, const platform::MovieOpenOptions& options,
                                             const char* path) {
  std::string error;
  auto source = std::make_unique<QyMovieFile>(file);
  // An empty `std::function` tests false, so with no opener set the platform's decoder is used.
  std::unique_ptr<platform::MovieDecoder> decoder =
      Opener() ? Opener()(std::move(source), options, &error)
               : platform::OpenMovieDecoder(std::move(source), options, &error);
  if (!decoder) QyDebugLine(("Movie \"" + std::string(path) + "\" does not open: " + error + "\n").c_str());
  return decoder;
}

}  // namespace

// The size is taken once here and bounds every later read and seek; a null file counts as empty.
QyMovieFile::QyMovieFile(QyFile* file) : m_pFile(file), m_iSize(file ? file->GetSize() : 0) {}

QyMovieFile::~QyMovieFile() {
  delete m_pFile;
}

std::int64_t QyMovieFile::Read(std::uint8_t* buffer, std::int64_t count) {
  if (!m_pFile || count <= 0) return 0;
  // Clamped to the bytes left: with size 100 and position 90, a request for 64 gives 10, and at
  // position 100 it gives 0.
  const std::int64_t wanted = std::min(count, m_iSize - m_iPosition);
  if (wanted <= 0) return 0;
  std::uint32_t read = 0;
  // The file takes a 32-bit count, so a larger request is cut short and the caller must go by the
  // returned count. A failed read answers -1 and leaves the position as it was.
  if (!m_pFile->Read(static_cast<std::uint32_t>(std::min<std::int64_t>(wanted, 0x7FFFFFFF)), buffer, &read))
    return -1;
  m_iPosition += read;
  return read;
}

bool QyMovieFile::Seek(std::int64_t position) {
  if (!m_pFile || position < 0 || position > m_iSize) return false;
  // The end is a position of its own: reads there give nothing.
  if (position < m_iSize && !m_pFile->Seek(static_cast<std::uint32_t>(position))) return false;
  // Moved only once the file's own seek has succeeded, so a refused seek changes nothing here.
  m_iPosition = position;
  return true;
}

std::unique_ptr<platform::MovieDecoder> QyMovieFile::OpenDecoder(const char* path,
                                                                 platform::MovieOpenOptions options) {
  QyFileManager* files = QyFileManager::Find();
  if (!files || !path) return nullptr;
  if (!options.clock) options.clock = &GetClock();
  std::unique_ptr<platform::MovieDecoder> decoder;
  QyFile* file = files->OpenFile(path, false);
  // Only a pack entry is used from this first open; a loose file is closed again and left to the
  // disk-access path below.
  if (file && file->AsPackedFile()) {
    decoder = Open(file, options, path);
  } else {
    delete file;
  }
  // Also reached when a pack entry was found but did not open as a movie, so a loose file can
  // still stand in for it.
  if (!decoder) {
    if (QyFile* loose = files->OpenWithDiskAccess(path)) {
      if (loose->AsPackedFile()) {
        delete loose;
      } else {
        decoder = Open(loose, options, path);
      }
    }
  }
  return decoder;
}

void QyMovieFile::SetDecoderOpener(QyMovieDecoderOpener opener) {
  Opener() = std::move(opener);
}

platform::Clock& QyMovieFile::GetClock() {
  if (platform::Clock* chosen = ChosenClock()) return *chosen;
  if (platform::Platform* current = platform::CurrentPlatformOrNull()) return current->clock();
  static SteadyMovieClock steady;
  return steady;
}

// The clock is not owned: it must outlive its use by `GetClock` and by decoders given it. Null
// returns the choice to the platform's clock.
void QyMovieFile::SetClock(platform::Clock* clock) {
  ChosenClock() = clock;
}
