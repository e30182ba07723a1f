#pragma once
// The framework's audio manager over the engine.

#include <cstddef>

#include "xq/audio/XQAudioManager.h"

/// The audio manager the platform creates; deleted by the platform.
class XQAudioManagerQy : public XQAudioManager {
 public:
  /// The longest stream path, in bytes with its terminator.
  static constexpr std::size_t kMaxStreamPath = 1024;

  XQAudioManagerQy() = default;

  /// An `XQAudioStreamQy` of the stream directory followed by `fileName`
  /// (cut at 1 KiB), opened and set to `gain` on every layer; never none.
  std::unique_ptr<XQAudioStream> CreateStream(const char* fileName, std::int32_t a, std::int32_t b,
                                              std::int32_t c, float gain, float unused, std::int32_t layers,
                                              std::int32_t category) override;

  /// None: effects are not made over the engine.
  std::unique_ptr<XQAudioEffect> CreateEffect(const char* name, std::int32_t mode) override;

  /// Does nothing: the speaker layout is the engine's business.
  void SetSpeakerConfiguration(std::int32_t configuration) override;
};
