#pragma once
// What a movie player needs around it in a test: files in a pack, a texture
// manager on a recording device, the audio and movie managers, decoders
// made by the test.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/QyAudioManager.h"
#include "engine/core/QyApp.h"
#include "engine/core/QyFileManager.h"
#include "engine/core/QyPackFileManager.h"
#include "engine/draw/QyTextureManagerBase.h"
#include "engine/scene/QyMovieFile.h"
#include "engine/scene/QyMovieManager.h"
#include "platform/MovieDecoder.h"
#include "platform/headless/HeadlessGpuDevice.h"
#include "platform/headless/ManualClock.h"
#include "tests/support/RecordingWindowManager.h"

/// Files live in one pack under the base path "C:\Prep"; a file that is
/// not in it opens from nowhere. Movies keep pace with a manual clock.
/// `opener`, when set, makes the decoders (it receives the source, whose
/// bytes the test can check), else FFmpeg does.
class MovieTestWorld {
 public:
  /// `files`: name and bytes of each file in the pack.
  explicit MovieTestWorld(const std::vector<std::pair<std::string, std::vector<std::uint8_t>>>& files);
  ~MovieTestWorld();
  MovieTestWorld(const MovieTestWorld&) = delete;
  MovieTestWorld& operator=(const MovieTestWorld&) = delete;

  /// Pixel (x, y) of level 0 of texture definition `texture`, 0 without one.
  std::uint32_t TexturePixel(QyNodeBase* texture, std::uint32_t x, std::uint32_t y);
  /// The size of texture definition `texture`'s resource (0 x 0 without one).
  std::pair<std::uint32_t, std::uint32_t> TextureSize(QyNodeBase* texture);

  QyApp app;
  QyPackFileManager packs;
  QyFileManager fileManager;
  QyAudioManager audio;
  QyMovieManager movies;
  QyTextureManagerBase textures;
  platform::HeadlessGpuDevice device;
  platform::ManualClock clock;
  std::vector<std::string> windowLog;
  /// Reports the device ready unless a test says otherwise.
  RecordingWindowManager window{&windowLog};
  std::function<std::unique_ptr<platform::MovieDecoder>(platform::MovieSource&)> opener;
  /// The bytes the last decoder opened was handed.
  std::vector<std::uint8_t> lastSource;
};
