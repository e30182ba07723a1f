/*
 * Drives QyAppMain from command line to exit status on a simulated desktop and checks what each
 * outcome leaves behind. The tests steer a run beforehand, by queuing an Escape key, making the
 * lock or window fail, or having a manager or the game refuse to start. Afterwards they read the
 * exit status, the recorded message boxes, the held locks and the shared log of manager and game
 * calls.
 */
#include "engine/shell/QyAppMain.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/QyApp.h"
#include "engine/core/QyClassDesc.h"
#include "engine/core/QyClassRegistry.h"
#include "engine/core/QyDefNode.h"
#include "engine/core/QyManagerBase.h"
#include "engine/core/QySgNode.h"
#include "platform/Messages.h"
#include "platform/Window.h"
#include "tests/support/RecordingManager.h"
#include "tests/support/ShellFixture.h"
#include "tests/support/ThrowingFatalReporter.h"

namespace {

// --- The main body and the run loop, on the headless desktop -----------------

class QyAppMainTest : public ShellFixture {
 protected:
  int RunMain(const char* commandLine) { return QyAppMain(desktop, commandLine); }
};

TEST_F(QyAppMainTest, RunsOneFrameAndStopsOnEscape) {
  std::vector<std::string> heldDuringRun;
  std::string title;
  // Lock names and window title are sampled inside the run, because both the lock and the window
  // are gone once RunMain returns.
  app.onPass = [&](int) {
    heldDuringRun = desktop.heldLockNames();
    title = app.GetWindow()->Title();
  };
  // The key is queued before the start, so the loop sees it in its first pass and ends after one
  // frame.
  desktop.TapKey(shell_keys::kEscape);
  EXPECT_EQ(RunMain(""), QY_EXIT_OK);
  EXPECT_EQ(heldDuringRun, std::vector<std::string>{"CalvornMutex"});
  EXPECT_TRUE(desktop.heldLockNames().empty());
  EXPECT_EQ(title, "Calvorn");
  EXPECT_EQ(windowManager.Frames(), 1);
  EXPECT_EQ(app.GetRunState(), QY_RUNSTATE_FINISHED);
  EXPECT_EQ(app.GetPreviousRunState(), QY_RUNSTATE_STOP);
  EXPECT_EQ(app.QyNodeBase::GetName(), nullptr);
  EXPECT_TRUE(desktop.liveWindows().empty());
  // The cursor is raised once, from 0 to 1, since the first call already returns a value that is
  // not negative.
  EXPECT_EQ(desktop.cursorDisplayCount(), 1);
}

TEST_F(QyAppMainTest, SecondInstanceShowsTheMessageAndEndsWithZero) {
  // Taking the lock under the application's lock name plays the part of a first instance.
  platform::InstanceLock first = desktop.instanceLocks().Acquire("CalvornMutex");
  ASSERT_TRUE(first.Held());
  EXPECT_EQ(RunMain(""), QY_EXIT_OK);
  ASSERT_EQ(desktop.shownMessageBoxes().size(), 1u);
  const platform::RecordedMessageBox& box = desktop.shownMessageBoxes()[0];
  EXPECT_EQ(box.text, "Qyvern Application:Calvorn is Already Running");
  EXPECT_EQ(box.caption, "Qyvern Information");
  EXPECT_EQ(box.icon, platform::MessageBoxIcon::Information);
  EXPECT_EQ(box.owner, nullptr);
  EXPECT_TRUE(log.empty());   // nothing started
  EXPECT_TRUE(first.Held());  // the first instance keeps its lock
}

TEST_F(QyAppMainTest, LockThatCannotBeMadeFailsTheStartSilently) {
  desktop.SetInstanceLocksFail(true);
  EXPECT_EQ(RunMain(""), QY_EXIT_START_FAILED);
  EXPECT_TRUE(desktop.shownMessageBoxes().empty());
  EXPECT_TRUE(log.empty());
}

TEST_F(QyAppMainTest, ViewerSwitchErrorsShowTheirMessagesAndFailTheStart) {
  struct Case {
    const char* line;
    const char* text;
  } cases[] = {
      {"-viewer -f", "Calvorn, viewer mode: switch \"-f\" requires a parameter, but none was given."},
      {"-viewer", "Calvorn, viewer mode: the file to view was not specified."},
  };
  for (const Case& c : cases) {
    desktop.ClearRecords();
    // Counted after clearing, so the check below expects exactly one new box per case.
    const std::size_t before = desktop.shownMessageBoxes().size();
    EXPECT_EQ(RunMain(c.line), QY_EXIT_START_FAILED) << c.line;
    ASSERT_EQ(desktop.shownMessageBoxes().size(), before + 1) << c.line;
    const platform::RecordedMessageBox& box = desktop.shownMessageBoxes().back();
    EXPECT_EQ(box.text, c.text);
    EXPECT_EQ(box.caption, "Viewer mode error");
    EXPECT_EQ(box.icon, platform::MessageBoxIcon::Error);
    EXPECT_EQ(box.owner, nullptr);
    // A failed start must give the lock back too, or the next case would end as a second instance.
    EXPECT_TRUE(desktop.heldLockNames().empty());
  }
  EXPECT_TRUE(log.empty());
}

TEST_F(QyAppMainTest, ViewerModeRunsNoFrameAndSkipsTheGameHooks) {
  // The capitals also show that switch names are matched without regard to case, as the error
  // cases use lower case.
  EXPECT_EQ(RunMain("-Viewer -F MyFile"), QY_EXIT_OK);
  EXPECT_EQ(windowManager.Frames(), 0);
  EXPECT_TRUE(Entries("Game").empty());
  EXPECT_EQ(app.GetRunState(), QY_RUNSTATE_FINISHED);
}

TEST_F(QyAppMainTest, AnyCommandLineIsHandled) {
  std::string many;
  // Every third piece opens with a lone quote, giving a very long line of mixed switches and
  // quotes.
  for (int i = 0; i < 10000; ++i) many += (i % 3 == 0 ? "\"q " : "-x ");
  const std::string lines[] = {"", "    ", "\"", "\"unmatched", "a\"b\"\"", "-f \"x y", many};
  for (const std::string& line : lines) {
    // Each run needs its own Escape, or its loop would have nothing to stop it.
    desktop.TapKey(shell_keys::kEscape);
    EXPECT_EQ(RunMain(line.c_str()), QY_EXIT_OK) << line.substr(0, 40);
    // The shutdown clears the name, and the next run needs it again for its lock and title.
    app.SetName("Calvorn");
  }
}

TEST_F(QyAppMainTest, RefusedGameStartRunsNoFrameButShutsDownAndFails) {
  app.gameInitResult = 0;
  EXPECT_EQ(RunMain(""), QY_EXIT_START_FAILED);
  EXPECT_EQ(windowManager.Frames(), 0);
  EXPECT_TRUE(app.HasStartFailed());
  // A refused game start happens after the managers are up, so both the game and the managers
  // still get their shutdown.
  EXPECT_EQ(Entries("GameShutdown").size(), 1u);
  EXPECT_EQ(Entries("Thread.Shutdown").size(), 1u);
}

TEST_F(QyAppMainTest, WindowThatCannotBeMadeFailsTheStartBeforeAnyManager) {
  desktop.SetWindowCreationFails(true);
  EXPECT_EQ(RunMain(""), QY_EXIT_START_FAILED);
  EXPECT_TRUE(log.empty());
}

TEST_F(QyAppMainTest, RefusedManagerShutsDownOnlyTheManagersThatStarted) {
  // The three numbers set the start order, lowest first, which puts the refusing manager between
  // one that has started and one that never will.
  RecordingManager started("Started", -700, &log);
  RecordingManager refused("Refused", -650, &log);
  RecordingManager later("Later", -600, &log);
  refused.SetInitResult(0);
  EXPECT_EQ(RunMain(""), QY_EXIT_START_FAILED);
  // Later does not appear at all, and Refused gets no shutdown call because its start did not
  // succeed.
  EXPECT_EQ(Lifecycle(), (std::vector<std::string>{"Window.Init", "Started.Init", "Refused.Init",
                                                   "OnManagerInitFailed(Refused)", "Started.PreShutdown",
                                                   "Started.Shutdown"}));
  EXPECT_EQ(windowManager.QyNodeBase::GetName(), nullptr);  // shut down too
  EXPECT_TRUE(desktop.liveWindows().empty());
  EXPECT_EQ(app.GetWindow(), nullptr);
}

TEST_F(QyAppMainTest, AcceptedManagerFailureLetsTheStartGoOn) {
  RecordingManager refused("Refused", -650, &log);
  refused.SetInitResult(0);
  app.acceptFailedManagers = 1;
  desktop.TapKey(shell_keys::kEscape);
  EXPECT_EQ(RunMain(""), QY_EXIT_OK);
  EXPECT_EQ(windowManager.Frames(), 1);
  // Once its failure is accepted, the manager is treated like the others and is shut down at the
  // end, unlike in the refused start.
  EXPECT_EQ(Entries("Refused.Shutdown").size(), 1u);
}

}  // namespace
