#pragma once
// The engine's audio manager object.

#include "engine/audio/QyAudioManagerBase.h"

class QyAudioCameraListener;
namespace platform {
class MovieSoundOutput;
}

/// The static audio manager object, made by the engine's bootstrap; it is
/// the manager recorded for the audio and director classes. Its class has no
/// registration of its own: it answers the descriptor of
/// `QyAudioManagerBase`.
///
/// So far it adds nothing to the base; the voices, streams and the service
/// thread come with the audio. Main thread only.
class QyAudioManager : public QyAudioManagerBase {
 public:
  QyAudioManager() = default;

  /// The audio manager, or null.
  static QyAudioManager* Find() { return dynamic_cast<QyAudioManager*>(QyAudioManagerBase::Find()); }

  /// A new audio camera listener record (the caller owns it), or null when
  /// there is no primary sound buffer to listen through, as so far there
  /// never is.
  virtual QyAudioCameraListener* CreateSoundObject() { return nullptr; }

  /// The master volume (the game's "Master" sound setting), which scales
  /// movie sound.
  float GetMasterVolume() const { return m_fMasterVolume; }
  void SetMasterVolume(float volume) { m_fMasterVolume = volume; }

  /// The sound output movies play their sound through, or null (the movies
  /// are then silent); the movie manager takes it at its Init.
  platform::MovieSoundOutput* GetMovieSoundOutput() const { return m_pMovieSound; }
  void SetMovieSoundOutput(platform::MovieSoundOutput* output) { m_pMovieSound = output; }

 private:
  float m_fMasterVolume = 0.8f;
  platform::MovieSoundOutput* m_pMovieSound = nullptr;
};
