#pragma once
// The movie manager.

#include "engine/core/QyManagerBase.h"
#include "engine/core/QyNodePtr.h"

namespace platform {
class MovieSoundOutput;
}

/// Owns the movie definitions and nodes. One static object named
/// "QyMovieManager", made by the engine's bootstrap, priority -974 (after
/// the audio, before the cameras); its class is registered by name only and
/// lists no classes, so movie definitions come from `CreateMovieDef` alone.
///
/// Its enabled bit (base flag bit 0) switches every movie off: while it is
/// clear, the nodes' Play, Stop, Pause and Update do nothing. Main thread
/// only.
class QyMovieManager : public QyManagerBase {
 public:
  /// Named "QyMovieManager", priority -974; the first one made is the one
  /// `Find` answers.
  QyMovieManager();
  ~QyMovieManager() override;

  /// The movie manager, or null.
  static QyMovieManager* Find() { return ms_pInstance; }
  /// True while a movie manager exists and its enabled bit is set.
  static bool IsEnabled();

  QY_DECLARE_MANAGER_CLASS(QyMovieManager);
  void Update() override {}
  /// Takes the audio manager's movie sound output for the players; 1.
  int Init() override;
  /// The sound output the players hand their movies' sound to, or null.
  platform::MovieSoundOutput* GetSoundOutput() const { return m_pSoundOutput; }

  /// A new movie definition (`QyDefMovieNode`) at the head of the
  /// manager's definition list.
  QyNodePtr CreateMovieDef();

 private:
  static QyMovieManager* ms_pInstance;
  platform::MovieSoundOutput* m_pSoundOutput = nullptr;
};
