#pragma once
// The program's start and run loop driven in-process, for the whole-game
// tests and the frame benchmark.

#include <cstdint>
#include <exception>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/QyApp.h"
#include "platform/HidUsages.h"
#include "platform/shared/SoundMixer.h"
#include "tests/support/TestPlatform.h"

class QyJovApp;
namespace platform {
class NullSoundOutput;
class ScriptedUser;
}  // namespace platform
namespace Gui {
class Control;
}
class ZORApplicationPC;

/// Runs the program as its main body does, on a platform, in the current
/// folder (which holds the game's files): the application and the three
/// bootstraps, then the application's own `Run` (window, managers, the
/// game's start, the run loop, the shutdown). The loop runs on a stack of
/// its own, on this thread: `Frames` lets it make passes and takes the test
/// back before the next one, through the loop's pass hook, which also moves
/// the clock by a frame per pass where the run has a clock of its own. The
/// destruction ends the loop, so the run's own shutdown takes everything down.
/// On a run clock movies play on the clock the passes advance (their decoder
/// waits in real time for it). The platform must be the current one and
/// outlive the run. One at a time; main thread only.
class WholeGameRun : private QyAppPassHook {
 public:
  /// The clock's advance per pass: a thirtieth of a second.
  static constexpr std::int64_t kFrameNanoseconds = 1000000000 / 30;

  /// On a test platform, whose clock each pass advances.
  explicit WholeGameRun(TestPlatform& desktop);
  /// On any platform; `clock`, when given, is the platform's clock and each
  /// pass advances it (else a desktop one runs on its own clock). `user`,
  /// when given, is the platform's user the test plays: the player's helpers
  /// below act through it (else they do nothing).
  explicit WholeGameRun(platform::Platform& desktop, platform::ManualClock* clock = nullptr,
                        platform::ScriptedUser* user = nullptr);
  ~WholeGameRun() override;
  WholeGameRun(const WholeGameRun&) = delete;
  WholeGameRun& operator=(const WholeGameRun&) = delete;

  /// Starts with the command line; false when the window, a manager or the
  /// game's start refused (the run's own shutdown has then taken down what
  /// came up). A fatal report on the way is thrown here.
  bool Start(const std::string& commandLine);
  /// `count` passes of the program's run loop. False before a start, and
  /// once the program has ended its run (it quit): the passes up to then
  /// ran. A fatal report in a pass is thrown here, and the run is over.
  bool Frames(int count);

  /// Whether the game's sound is heard (off at first; the command line
  /// decides what the game plays, "-audio=off" nothing). Heard or not, each
  /// pass first mixes a pass of the headless sound output (the game's mixer
  /// on its virtual clock), so that what plays comes to its end as on a
  /// device; while heard, the passes record it, samples and voices, from the
  /// first pass that finds the output. Nothing on a desktop output, which
  /// mixes on its own.
  void HearSound(bool on) { m_hearSound = on; }
  /// The headless sound output the passes mix and record (after a pass
  /// with sound heard), while the game's audio manager holds it; else null.
  platform::NullSoundOutput* Speakers() const;
  /// The same for the tests of the layers above the platform, which do not
  /// see the headless backend: whether the passes record the game's sound
  /// now; the samples recorded (interleaved stereo at 44.1 kHz) and the
  /// voices heard since (`platform::HeardVoice`), both empty when nothing
  /// records; and the frames the game's headless output has mixed in all
  /// (0 without one, heard or not).
  bool HearsSound() const { return Speakers() != nullptr; }
  std::vector<std::int16_t> RecordedSound() const;
  std::vector<platform::HeardVoice> HeardVoices() const;
  std::uint64_t SoundFramesMixed() const;
  /// Forgets the samples and voices recorded so far.
  void ClearRecordedSound();

  /// A key of the scripted keyboard goes down or up as the desktop delivers
  /// it: to the input devices and as a window message (taken in by the next
  /// pass). Nothing on a platform whose user the test does not play.
  void SetKey(platform::Scancode scancode, bool down);

  // --- What a player does (a platform whose user the test plays: the test
  // platform, or a desktop one made so; taken in by the next pass). Each delivers its input as the desktop
  // backend does: to the input devices, and as window messages where the desktop sends those.

  /// The mouse moves to pixel (x, y) of the window's client area: the
  /// relative motion, the cursor's place and the window's mouse message.
  void MoveMouseToPixel(std::int32_t x, std::int32_t y);
  /// The mouse moves to (x, y) of the game's virtual screen (the units the
  /// engine's mouse and the menus count in).
  void MoveMouseTo(float x, float y);
  /// The mouse moves to (x, y) of the menus' screen (the back buffer's
  /// pixels, which the menus' controls are laid out in).
  void MoveMouseToBackBuffer(float x, float y);
  /// The mouse moves onto the middle of the menus' control `name` as it is
  /// drawn now, with a pass to take each move in; false when there is no
  /// such control or the menus do not take the mouse as over it.
  bool MoveMouseOntoControl(const char* name);
  /// The same onto the point (x, y) from the control's top-left corner, in
  /// the units it is laid out in.
  bool MoveMouseOntoControl(const char* name, float x, float y);
  /// The same for a control the test found (one without a name of its own).
  bool MoveMouseOntoControl(Gui::Control& control);
  /// The same onto (x, y) of a control the test found, from its top-left
  /// corner.
  bool MoveMouseOntoControl(Gui::Control& control, float x, float y);
  /// The mouse moves onto the control, then a click there; false when the
  /// control is missing, not hovered, or the run has ended.
  bool ClickControl(const char* name, std::uint32_t button = 0);
  /// The mouse moves to where the current camera shows the world point;
  /// false when the point lies behind the camera or off the screen.
  bool MoveMouseToWorld(float x, float y, float z);
  /// The point of the virtual screen where the current camera shows the
  /// world point; false when it lies behind the camera or off the screen.
  static bool ProjectToScreen(float x, float y, float z, float& screenX, float& screenY);
  /// A mouse button (0 left, 1 right) goes down or up.
  void SetMouseButton(std::uint32_t button, bool down);
  /// A click: the button down for a pass, then up for a pass. False once
  /// the run has ended.
  bool Click(std::uint32_t button = 0);
  /// The mouse moved to (x, y) of the virtual screen, a pass to take it in,
  /// then a click there.
  bool ClickAt(float x, float y, std::uint32_t button = 0);
  /// A key down for a pass, then up for a pass.
  bool TapKey(platform::Scancode scancode);
  /// The player switches to another program for `passes` passes and back
  /// to the game's window; false once the run has ended.
  bool SwitchAwayAndBack(int passes = 3);

  bool IsStarted() const { return m_started; }
  /// True while the run loop goes on (after a start, before the program
  /// quit or a pass failed).
  bool IsRunning() const { return m_started && !m_finished; }
  /// The game's application (after a start).
  ZORApplicationPC& Game();

 private:
  class Fiber;

  bool BeforePass(QyApp& app) override;
  // The loop's stack: the application's run, from its start to its end.
  void RunBody();
  // Into the loop until it stands before a pass it may not make, or ended;
  // a fatal report of the loop thrown again here.
  void Resume();
  // Takes down what the run had brought up when a fatal report unwound it.
  void TakeDownAfterFailure();
  // A pass of sound mixed, and recorded when heard.
  void MixAPassOfSound();

  platform::Platform& m_desktop;
  platform::ManualClock* m_clock = nullptr;
  // Movies play on the passes' clock; their decoder waits for the passes.
  std::unique_ptr<platform::Clock> m_movieClock;
  platform::ScriptedUser* m_user = nullptr;
  std::unique_ptr<QyJovApp> m_app;
  std::unique_ptr<Fiber> m_fiber;
  std::string m_commandLine;
  // Passes the loop may still make before it hands the test back.
  int m_passesLeft = 0;
  bool m_stopping = false;
  bool m_inLoop = false;
  bool m_started = false;
  bool m_finished = false;
  bool m_hearSound = false;
  // The output being recorded (to tell a new one after a restart).
  platform::NullSoundOutput* m_speakers = nullptr;
  std::exception_ptr m_failure;
  // Where the mouse was last put, in client pixels.
  std::int32_t m_mouseX = 0;
  std::int32_t m_mouseY = 0;
};
