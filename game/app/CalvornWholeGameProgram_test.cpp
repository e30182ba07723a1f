// The real program on the sample installation, run as a user runs it: a
// child process in the sample's folder (named by CALVORN_DATA), without a
// display (each present moves the headless clock on by one refresh) and on
// the OpenGL device under the offscreen desktop, sound off by its switch.

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

#include "tests/support/ChildProgram.h"
#include "tests/support/GlTestDevice.h"
#include "tests/support/SampleInstallBuilder.h"
#include "tests/support/TempDirectory.h"

namespace {

// How long the program may take before the test gives up on it: on the
// desktop the legal notice shows for ten seconds of real time before the
// logo movie and the menu, and on a loaded machine the driver alone may take
// minutes to build the shaders of a sanitizer build. The test waits for the
// program's end, not for this.
constexpr auto kLongestRun = std::chrono::minutes(10);

// Runs the program on the sample that quits from its main menu and checks
// that it got there: status 0, nothing on the terminal, the log written.
void ExpectTheMainMenuQuits(const std::vector<std::string>& backend) {
  TempDirectory folder;
  ASSERT_GT(SampleInstallBuilder().QuitWhenTheMainMenuOpens().WriteTo(folder.Path()), 0);
  std::vector<std::string> variables = {"CALVORN_DATA=" + folder.Path(),
                                        "XDG_STATE_HOME=" + folder.File("state")};
  variables.insert(variables.end(), backend.begin(), backend.end());
  const ChildProgramOutcome outcome = RunChildProgramOnOffscreenDesktop(
      CALVORN_PROGRAM, {"-audio=off", "-window"}, variables, folder.File("terminal.txt"), kLongestRun);
  const std::string log = ReadWholeFile(folder.File("state/calvorn/calvorn.log"));
  ASSERT_TRUE(outcome.ended) << outcome.terminal << "\n--- log\n" << log;
  EXPECT_EQ(outcome.status, 0) << outcome.terminal << "\n--- log\n" << log;
  // A plain run shows the user nothing; its debug output is in the log.
  EXPECT_EQ(outcome.terminal, "");
  EXPECT_FALSE(log.empty());
}

TEST(CalvornWholeGameProgramTest,
     WithoutADisplayTheProgramPassesItsLogosAndEndsWithStatusZeroFromTheMainMenu) {
  // The legal notice waits ten seconds of the program's clock, which only
  // the headless display's refreshes move.
  ExpectTheMainMenuQuits({"CALVORN_HEADLESS=1"});
}

TEST(CalvornWholeGameProgramTest, TheProgramEndsWithStatusZeroWhenTheMainMenuAsksToQuit) {
  {
    GlTestDevice gl;
    if (!gl.Open(64, 64)) SKIP_OR_FAIL_WITHOUT_GL() << GlTestDevice::kSkipReason;
  }
  ExpectTheMainMenuQuits({});
}

}  // namespace
