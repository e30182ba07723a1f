#pragma once
// A movie player for tests that records what its node asks of it.

#include <memory>
#include <string>
#include <vector>

#include "engine/scene/PcMovieImpl.h"
#include "engine/scene/QySgMovieNode.h"

/// Logs "<kind>.<call>" into a shared log for every operation ("Avi.Open
/// Intro", "Bink.Update", ...). Update answers `updateResult` (1 unless a
/// test says the movie ended), Resume `resumeResult`, Open `openResult`;
/// GetStats fills `stats` when `hasStats`.
class RecordingMoviePlayer : public PcMovieImpl {
 public:
  RecordingMoviePlayer(std::string kind, std::vector<std::string>* log)
      : m_strKind(std::move(kind)), m_pLog(log) {}
  ~RecordingMoviePlayer() override { Log("Destroyed"); }

  int Update(const QyMovieSettings& settings) override;
  int Open(const QyMovieSettings& settings, const char* name) override;
  int Rewind() override;
  int Pause() override;
  int Resume() override;
  void GetUVRect(float rect[4]) override { WriteRect(rect, 0.0f, 0.0f, 0.625f, 0.9375f); }
  QyNodePtr GetTexture() override { return texture; }
  bool GetStats(QyMovieStats& out) override;

  /// A factory making recording players that log into `log`; the last one
  /// made is written to `*made` when given.
  static QyMoviePlayerFactory Factory(std::vector<std::string>* log, RecordingMoviePlayer** made = nullptr);

  int updateResult = 1;
  int resumeResult = 1;
  int openResult = 1;
  bool hasStats = false;
  QyMovieStats stats;
  QyNodePtr texture;

 private:
  void Log(const std::string& call) { m_pLog->push_back(m_strKind + "." + call); }

  std::string m_strKind;
  std::vector<std::string>* m_pLog;
};
