#pragma once
// The program's start and run loop driven in-process, for the whole-game
// tests and the frame benchmark.

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/HidUsages.h"
#include "tests/support/RowParams.h"
#include "tests/support/TestPlatform.h"
#include "xq/logic/XQProcess.h"

class QyJovApp;
class ZORApplicationPC;

/// Runs the program as its main body and its run loop do, on a test
/// platform, in the current folder (which holds the game's files): the
/// application, the three bootstraps, the window, the managers and the
/// game's start; then passes of the run loop. Everything is taken down in
/// reverse at destruction. On a test platform movies play on the clock the
/// passes advance (their decoder waits in real time for it). The platform must be the current one and outlive
/// the run. One at a time; main thread only.
class WholeGameRun {
 public:
  /// The platform clock's advance per pass: a thirtieth of a second.
  static constexpr std::int64_t kFrameNanoseconds = 1000000000 / 30;

  /// On a test platform, whose clock each pass advances.
  explicit WholeGameRun(TestPlatform& desktop);
  /// On any platform (a desktop one runs on its own clock).
  explicit WholeGameRun(platform::Platform& desktop);
  ~WholeGameRun();
  WholeGameRun(const WholeGameRun&) = delete;
  WholeGameRun& operator=(const WholeGameRun&) = delete;

  /// Starts with the command line; false when the window, a manager or the
  /// game's start refused (what came up is still taken down at the end).
  bool Start(const std::string& commandLine);
  /// Passes of the run loop: the clock advanced, update, the frame, the
  /// message pump. False before a start.
  bool Frames(int count);

  /// A key of the test platform's keyboard goes down or up (taken in by
  /// the next pass). Nothing on another platform.
  void SetKey(platform::Scancode scancode, bool down);

  bool IsStarted() const { return m_started; }
  /// The game's application (after a start).
  ZORApplicationPC& Game();

  /// A row's parameter: its cell and type.
  using RowParam = ::RowParam;
  /// What a row called by `CallPlayerRow` gave: the call's answer (1 done,
  /// 0 pending) and the result it left for the script.
  struct RowCall {
    int answer = 0;
    std::int32_t result = -1;
  };
  /// Row `row` called by the player's logic object in the middle of its
  /// script, as the interpreter calls it: the parameters on top of the
  /// process's stack, the result cleared to -1; then the parameters taken
  /// off again and the script's own wait and result put back.
  RowCall CallPlayerRow(std::int32_t row, const std::vector<RowParam>& params = {});

 private:
  platform::Platform& m_desktop;
  platform::ManualClock* m_clock = nullptr;
  // Movies play on the passes' clock; their decoder waits for the passes.
  std::unique_ptr<platform::Clock> m_movieClock;
  TestPlatform* m_test = nullptr;
  std::unique_ptr<QyJovApp> m_app;
  bool m_windowMade = false;
  bool m_managersUp = false;
  bool m_started = false;
};
