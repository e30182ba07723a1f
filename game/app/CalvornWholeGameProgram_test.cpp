// The real program on the sample installation, run as a user runs it: a
// child process in the sample's folder (named by CALVORN_DATA), on the
// OpenGL device under the offscreen desktop (the headless backend's clock
// moves only when the program sleeps, so its logos would never end), sound
// off by its switch.

#include <gtest/gtest.h>

#include <chrono>
#include <string>

#include "tests/support/ChildProgram.h"
#include "tests/support/GlTestDevice.h"
#include "tests/support/SampleInstallBuilder.h"
#include "tests/support/TempDirectory.h"

namespace {

// How long the program may take: the legal notice shows for ten seconds of
// real time before the logo movie and the menu.
constexpr auto kLongestRun = std::chrono::seconds(180);

TEST(CalvornWholeGameProgramTest, TheProgramEndsWithStatusZeroWhenTheMainMenuAsksToQuit) {
  {
    GlTestDevice gl;
    if (!gl.Open(64, 64)) SKIP_OR_FAIL_WITHOUT_GL() << GlTestDevice::kSkipReason;
  }
  TempDirectory folder;
  ASSERT_GT(SampleInstallBuilder().QuitWhenTheMainMenuOpens().WriteTo(folder.Path()), 0);
  const ChildProgramOutcome outcome = RunChildProgramOnOffscreenDesktop(
      CALVORN_PROGRAM, {"-audio=off", "-window"},
      {"CALVORN_DATA=" + folder.Path(), "XDG_STATE_HOME=" + folder.File("state")},
      folder.File("terminal.txt"), kLongestRun);
  const std::string log = ReadWholeFile(folder.File("state/calvorn/calvorn.log"));
  ASSERT_TRUE(outcome.ended) << outcome.terminal << "\n--- log\n" << log;
  EXPECT_EQ(outcome.status, 0) << outcome.terminal << "\n--- log\n" << log;
  // A plain run shows the user nothing; its debug output is in the log.
  EXPECT_EQ(outcome.terminal, "");
  EXPECT_FALSE(log.empty());
}

}  // namespace
