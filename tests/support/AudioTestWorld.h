#pragma once
// An engine with the audio manager on the null sink, for the sound tests.

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/audio/QyAudioManager.h"
#include "engine/audio/QyDefAudioNode.h"
#include "engine/audio/QySgAudioNode.h"
#include "engine/core/QyApp.h"
#include "engine/core/QyFileManager.h"
#include "engine/core/QyNodePtr.h"
#include "engine/core/QyThreadManager.h"
#include "platform/headless/NullSoundOutput.h"
#include "tests/support/TempDirectory.h"
#include "tests/support/ThrowingFatalReporter.h"

/// The application, the file manager over a temporary working folder, the
/// null sink on its virtual clock and the audio manager on it (single
/// threaded unless asked: the test drives every pass).
class AudioTestWorld {
 public:
  explicit AudioTestWorld(bool worker = false);
  ~AudioTestWorld();
  AudioTestWorld(const AudioTestWorld&) = delete;
  AudioTestWorld& operator=(const AudioTestWorld&) = delete;

  /// Writes a file into the working folder.
  void Write(const std::string& name, const std::vector<std::uint8_t>& bytes);
  /// A definition of `file` (prepared) with `flags` ORed in.
  QyDefAudioNode* Define(const std::string& file, std::uint32_t flags = 0);
  /// A runtime node of a definition.
  QySgAudioNode* Instance(QyDefAudioNode* definition);

  /// Update then PostUpdate of the manager.
  void Frame();
  /// Mixes `seconds` in steps of 10 ms, servicing the active nodes after
  /// each step (audio delta 10 ms).
  void Play(double seconds);

  ScopedThrowingFatalReporter fatal;
  TempDirectory temp;
  std::filesystem::path previous;
  QyApp app;
  QyFileManager files;
  QyThreadManager threads;
  platform::NullSoundOutput sink;
  QyAudioManager audio;
  std::vector<QyNodePtr> nodes;
};
