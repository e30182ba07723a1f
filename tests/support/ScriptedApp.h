#pragma once
// An application for tests of the shell: a script runs at every pass of the
// run loop, and the game's hooks are logged.

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/QyApp.h"
#include "engine/core/QyAppMessageCallback.h"

/// Runs `onPass(pass)` from the application's per-pass `Update` (pass 0 is
/// the first), logs "GameInit", "GameShutdown" and
/// "OnManagerInitFailed(<name>)", and answers the hooks as set. A run that
/// goes on for more than `maxPasses` passes is stopped with a quit message
/// and counted as a failure by `RanAway`.
class ScriptedApp : public QyApp {
 public:
  explicit ScriptedApp(std::vector<std::string>* log) : m_pLog(log) {}

  std::function<void(int pass)> onPass;
  int gameInitResult = 1;
  int acceptFailedManagers = 0;
  int maxPasses = 100;

  int Passes() const { return m_iPasses; }
  bool RanAway() const { return m_bRanAway; }

  void Update() override;
  int GameInit() override;
  int GameShutdown() override;
  int OnManagerInitFailed(QyManagerBase* manager) override;

 private:
  std::vector<std::string>* m_pLog;
  int m_iPasses = 0;
  bool m_bRanAway = false;
};

/// A message callback that answers as set and counts the questions.
class CountingCloseCallback : public QyAppMessageCallback {
 public:
  explicit CountingCloseCallback(std::uint8_t answer) : m_answer(answer) {}
  std::uint8_t OnCloseRequest() override {
    ++asked;
    return m_answer;
  }
  int asked = 0;

 private:
  std::uint8_t m_answer;
};
