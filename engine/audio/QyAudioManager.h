#pragma once
// The engine's audio manager object, on the platform's sound output.

#include <memory>

#include "engine/audio/QyAudioManagerBase.h"

class QyAudioCameraListener;
namespace platform {
class MovieSoundOutput;
class Platform;
class SoundOutput;
}  // namespace platform

/// The static audio manager object, made by the engine's bootstrap; it is
/// the manager recorded for the audio and director classes (it answers the
/// descriptor of `QyAudioManagerBase`).
///
/// Its Init takes the platform's sound output as its device (a test may set
/// one first); without one the manager disables itself. It hands out the
/// listener of the default camera and reads WAV headers into definitions.
class QyAudioManager : public QyAudioManagerBase {
 public:
  QyAudioManager();
  ~QyAudioManager() override;

  /// The audio manager, or null.
  static QyAudioManager* Find() { return dynamic_cast<QyAudioManager*>(QyAudioManagerBase::Find()); }

  /// The base's Init, then the device (see the class comment) and the
  /// reverb; 1.
  int Init() override;
  /// The base's Shutdown, then lets the device go.
  void Shutdown() override;

  /// A new listener record (the caller owns it), or null without a device.
  QyAudioCameraListener* CreateListener() override;
  /// Reads the WAV header of the definition's loose file: "Pitch",
  /// "Channels", "Size" and "Duration"; 1 when read, else 0 (nothing changed).
  int PrepareDefinition(QyDefAudioNode* definition) override;
  /// Sets the reverb presets on the device (accepted, not rendered).
  virtual void CreateReverb();

  /// The sound device, or null.
  platform::SoundOutput* GetDevice() const { return m_pDevice; }
  /// The device used from the next Init on (a test's null sink), or null for
  /// the platform's.
  void SetDevice(platform::SoundOutput* device) { m_pDevice = device; }
  /// Whether the platform's sound output that the next Init takes opens the
  /// audio device (true at first); off, the sounds play into the null sink
  /// (the program's sound is off).
  void SetOpensAudioDevice(bool opens) { m_bOpensAudioDevice = opens; }
  bool GetOpensAudioDevice() const { return m_bOpensAudioDevice; }

  /// A queued voice for a movie's sound (owned by the caller), or null
  /// without a device.
  std::unique_ptr<platform::MovieSoundOutput> CreateMovieSoundOutput();

  /// The sound output movies play their sound through, or null (the movies
  /// are then silent); the movie manager takes it at its Init.
  platform::MovieSoundOutput* GetMovieSoundOutput() const { return m_pMovieSound; }
  void SetMovieSoundOutput(platform::MovieSoundOutput* output) { m_pMovieSound = output; }

 private:
  platform::SoundOutput* m_pDevice = nullptr;
  platform::MovieSoundOutput* m_pMovieSound = nullptr;
  std::unique_ptr<platform::MovieSoundOutput> m_pOwnMovieSound;
  platform::Platform* m_pOwnPlatform = nullptr;
  bool m_bOpensAudioDevice = true;
};
