/*
 * Playback calls append a line to the shared log, then return an answer the test can preset, or a
 * fixed 1 for Rewind and Pause; GetStats answers without logging.
 */
#include "tests/support/RecordingMoviePlayer.h"

int RecordingMoviePlayer::Update(const QyMovieSettings& settings) {
  Log("Update " + std::to_string(settings.m_uiFlags));
  return updateResult;
}

int RecordingMoviePlayer::Open(const QyMovieSettings& /*settings*/, const char* name) {
  Log(std::string("Open ") + name);
  return openResult;
}

int RecordingMoviePlayer::Rewind() {
  Log("Rewind");
  return 1;
}

int RecordingMoviePlayer::Pause() {
  Log("Pause");
  return 1;
}

int RecordingMoviePlayer::Resume() {
  Log("Resume");
  return resumeResult;
}

bool RecordingMoviePlayer::GetStats(QyMovieStats& out) {
  if (!hasStats) return false;
  out = stats;
  return true;
}

QyMoviePlayerFactory RecordingMoviePlayer::Factory(std::vector<std::string>* log,
                                                   RecordingMoviePlayer** made) {
  return [log, made](QyMovieFileKind kind) -> std::unique_ptr<PcMovieImpl> {
    const char* names[] = {"Avi", "Wmv", "Bink"};
    // The kind indexes the names, so value 2 gives "Bink"; it must lie in 0 to 2.
    auto player = std::make_unique<RecordingMoviePlayer>(names[static_cast<int>(kind)], log);
    // The returned pointer owns the player; `*made` merely observes it and dangles once the player
    // is destroyed.
    if (made) *made = player.get();
    return player;
  };
}
