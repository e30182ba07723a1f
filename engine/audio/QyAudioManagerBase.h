#pragma once
// The audio manager.

#include <cstdint>

#include "engine/core/QyManagerBase.h"

/// Priority of the audio manager.
inline constexpr std::int32_t QY_AUDIO_MANAGER_PRIORITY = -975;

/// Owns the sound and director nodes and plays their voices and streams. The one object is the static
/// `QyAudioManager`, made by the engine's bootstrap; the first one made is the one `Find` answers. The
/// prototype this class's registration makes is no manager (it is taken off the manager list). Its Init
/// names it "QyAudioManager", gives it this class's identity and lists its classes.
///
/// So far it carries its place in the manager order, its class registration and its class list; the rest
/// comes with the audio. Main thread only.
class QyAudioManagerBase : public QyManagerBase {
 public:
  QyAudioManagerBase();
  ~QyAudioManagerBase() override;

  /// The audio manager, or null.
  static QyAudioManagerBase* Find() { return ms_pInstance; }

  QY_DECLARE_MANAGER_CLASS(QyAudioManagerBase);

  /// Names the manager and lists its classes; 1.
  int Init() override;

  /// The two factors that scale the sizes of stream buffers: the base factor
  /// (2.0) and the factor derived from it (half of it).
  static float GetStreamBufferFactor() { return ms_fStreamBufferFactor; }
  static float GetHalfStreamBufferFactor() { return ms_fHalfStreamBufferFactor; }
  /// Derives the second factor from the first; the engine's bootstrap does so
  /// when it builds the audio manager.
  static void ComputeStreamBufferFactors() { ms_fHalfStreamBufferFactor = ms_fStreamBufferFactor * 0.5f; }

 private:
  static QyAudioManagerBase* ms_pInstance;
  static constexpr float ms_fStreamBufferFactor = 2.0f;
  static float ms_fHalfStreamBufferFactor;
};
