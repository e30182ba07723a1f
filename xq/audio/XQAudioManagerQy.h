#pragma once
// The framework's audio manager over the engine.

#include "xq/audio/XQAudioManager.h"

/// The audio manager the platform creates; deleted by the platform.
class XQAudioManagerQy : public XQAudioManager {
 public:
  XQAudioManagerQy() = default;

  /// Does nothing: the speaker layout is the engine's business.
  void SetSpeakerConfiguration(std::int32_t configuration) override;
};
