/*
 * Tests the PC platform against a headless engine, whose clock is moved by hand, so times can be
 * checked exactly. Start brings a platform up and turns a fatal report into text, which lets a
 * test look at a platform whose start-up stopped halfway. The path prefixes, the lock hooks and
 * the platform itself are process-wide, so a test that needs several platforms destroys each one
 * before it starts the next. Tables of cases cover the switches, and the remaining tests follow
 * the timer, the window, the console and the locks.
 */
#include "xq/platform/XQPlatformPC.h"
#include "engine/core/QyClockManager.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <thread>

#include "platform/Window.h"
#include "tests/support/FakeXQFiles.h"
#include "tests/support/HeadlessEngine.h"
#include "tests/support/RecordingConsole.h"
#include "tests/support/ThrowingFatalReporter.h"
#include "xq/audio/XQAudioSystem.h"
#include "xq/platform/XQLockHooks.h"
#include "xq/platform/XQTimer.h"
#include "xq/storage/XQFile.h"
#include "xq/storage/XQFilePC.h"
#include "xq/util/XQCommandLine.h"
#include "xq/util/XQRandomMersenneTwister.h"

namespace {

class XQPlatformPCTest : public ::testing::Test {
 protected:
  // A platform brought up from `commandLine`; a fatal report during start-up
  // is recorded in `m_fatal` and leaves the platform as far as it came.
  std::unique_ptr<XQPlatformPC> Start(const char* commandLine) {
    // Constructed outside the try block: only fatal reports raised by Init are caught and
    // recorded.
    auto platform = std::make_unique<XQPlatformPC>();
    ScopedThrowingFatalReporter reporter;
    m_fatal.clear();
    try {
      platform->Init(&m_engine.Platform(), commandLine, 0);
    } catch (const QyFatalException& e) {
      m_fatal = e.what();
    }
    return platform;
  }

  // The path a name resolves to with the prefixes now registered.
  static std::string Resolve(const char* name) {
    // The file is given no content, since only the resolving of its name matters here.
    MemoryXQFile file({});
    file.SetPathAndName(name);
    return file.Resolve();
  }

  // Declared in the fixture, so it outlives the platform that each test holds in a local variable.
  HeadlessEngine m_engine;
  std::string m_fatal;
};

TEST_F(XQPlatformPCTest, InitBringsEveryServiceUp) {
  // The window has to be open before Start, because Init takes the engine's window only once.
  ASSERT_TRUE(m_engine.OpenMainWindow());
  std::unique_ptr<XQPlatformPC> platform = Start("-dataroot=D");
  ASSERT_EQ(m_fatal, "");
  EXPECT_EQ(platform->GetInstance(), &m_engine.Platform());
  EXPECT_EQ(platform->GetMainWindow(), m_engine.App().GetWindow());
  EXPECT_NE(platform->GetRenderer(), nullptr);
  EXPECT_NE(platform->GetControllerManager(), nullptr);
  EXPECT_NE(platform->GetTimer(), nullptr);
  EXPECT_NE(platform->GetLoader(), nullptr);
  EXPECT_NE(platform->GetAudioSystem()->GetAudioManager(), nullptr);
  EXPECT_STREQ(platform->GetCommandLine()->GetSwitchValue("-dataroot"), "D");

  // CreateFile hands over ownership, so the result goes straight into a smart pointer.
  std::unique_ptr<XQFile> file(platform->CreateFile());
  EXPECT_NE(dynamic_cast<XQFilePC*>(file.get()), nullptr);
  EXPECT_EQ(platform->CreateCommandPipe(), nullptr);
  EXPECT_STREQ(platform->GetWindowClassName(), "CorvaneSoftwareWindowClass");
  EXPECT_EQ(platform->GetIcon(), 0);
  EXPECT_EQ(platform->FrameStep(), 1);

  // The timer starts paused at 0.
  m_engine.AdvanceSeconds(3.0);
  EXPECT_EQ(platform->GetTime(), 0.0f);
}

TEST_F(XQPlatformPCTest, UnknownLanguageStopsTheStartAfterTheRootsAndBeforeTheServices) {
  struct Case {
    const char* commandLine;
    std::int32_t language;  // -1: fatal
    const char* message;
  } cases[] = {
      {"", 0, ""},
      {"-language=german", 2, ""},
      {"-language=French", 1, ""},
      {"-language=ITALIAN", 4, ""},
      {"-language=spanish", 3, ""},
      {"-language=english", 0, ""},
      {"-language=dutch", -1, "-language: unknown language \"dutch\"."},
      {"-language=", -1, "-language: unknown language \"\"."},
      {"-language", -1, "-language: unknown language \"\"."},
  };
  // The platform is local to the loop body, so it is gone before the next case constructs another.
  for (const Case& c : cases) {
    std::unique_ptr<XQPlatformPC> platform = Start(c.commandLine);
    EXPECT_EQ(m_fatal, c.message) << c.commandLine;
    // A known language ends the case here; the checks below are for starts that were cut short.
    if (c.language >= 0) {
      EXPECT_EQ(platform->GetLanguage(), c.language) << c.commandLine;
      continue;
    }
    // The command line and the roots came first; nothing after the language.
    EXPECT_NE(platform->GetCommandLine(), nullptr);
    // None of these command lines has "-dataroot", so the default root is expected.
    EXPECT_STREQ(XQFile::GetPathPrefix("data"), ".");
    // The getters assert that their service exists, so the assertion text proves that Init never
    // reached it.
    EXPECT_EQ(QyFatalTextOf([&] { platform->GetRenderer(); }), "Assert failure: (m_renderer)");
    EXPECT_EQ(QyFatalTextOf([&] { platform->GetTimer(); }), "Assert failure: (m_timer)");
    EXPECT_EQ(QyFatalTextOf([&] { platform->GetLoader(); }), "Assert failure: (m_loader)");
  }
}

TEST_F(XQPlatformPCTest, RootsBecomeThePathPrefixesAndAreKeptWhole) {
  // One slash and 300 letters make 301 characters; the root adds a closing slash, which gives 302.
  const std::string longPrefix = "/" + std::string(300, 'r');
  const std::string longRoot = longPrefix + "/";
  const std::string longRootSwitch = "-dataroot=" + longRoot;
  struct Case {
    std::string commandLine;
    std::string dataRoot;
    std::string logicRoot;
    std::string dataPath;   // "data|dir\a.txt" resolves to this
    std::string logicPath;  // "logic|b.txt" resolves to this
    std::string plainPath;  // "c.txt" resolves to this
  } cases[] = {
      {"", ".", ".", ".\\dir\\a.txt", ".\\b.txt", ".\\c.txt"},
      {"-dataroot=C:\\Game\\", "C:\\Game\\", "C:\\Game\\", "C:\\Game\\dir\\a.txt", "C:\\Game\\b.txt",
       "C:\\Game\\c.txt"},
      {"-dataroot=/data/ -logicroot=/logic", "/data/", "/logic", "/data\\dir\\a.txt", "/logic\\b.txt",
       "/data\\c.txt"},
      {"-logicroot=L/", ".", "L/", ".\\dir\\a.txt", "L\\b.txt", ".\\c.txt"},
      {longRootSwitch, longRoot, longRoot, longPrefix + "\\dir\\a.txt", longPrefix + "\\b.txt",
       longPrefix + "\\c.txt"},
  };
  // Each case checks both the stored roots and what names resolve to, so a root cut short on
  // either path would show.
  for (const Case& c : cases) {
    std::unique_ptr<XQPlatformPC> platform = Start(c.commandLine.c_str());
    ASSERT_EQ(m_fatal, "") << c.commandLine;
    EXPECT_EQ(platform->GetDataRoot(), c.dataRoot);
    EXPECT_EQ(platform->GetLogicRoot(), c.logicRoot);
    EXPECT_EQ(Resolve("data|dir\\a.txt"), c.dataPath);
    EXPECT_EQ(Resolve("logic|b.txt"), c.logicPath);
    EXPECT_EQ(Resolve("c.txt"), c.plainPath);
  }
  EXPECT_EQ(longRoot.size(), 302u);  // well past 259 characters
}

TEST_F(XQPlatformPCTest, TeardownForgetsThePrefixes) {
  // The returned platform is destroyed at once, so the checks below see the state after teardown.
  Start("-dataroot=/x").reset();
  EXPECT_EQ(XQFile::GetPathPrefix("data"), nullptr);
  EXPECT_EQ(XQFile::GetPathPrefix("logic"), nullptr);
  // A name without a prefix falls back to the current folder, not to the old root "/x".
  EXPECT_EQ(Resolve("c.txt"), ".\\c.txt");
}

// An unknown value such as "quad" and a switch without a value give 1, the same as no switch at
// all.
TEST_F(XQPlatformPCTest, SpeakerSettingIgnoresCaseAndDefaultsToStereo) {
  struct Case {
    const char* commandLine;
    int config;
  } cases[] = {
      {"", 1},
      {"-speakers=SURROUND", 4},
      {"-speakers=headphones", 3},
      {"-speakers=Stereo", 1},
      {"-speakers=mono", 2},
      {"-speakers=FivePointOne", 5},
      {"-speakers=quad", 1},
      {"-speakers", 1},
  };
  for (const Case& c : cases) {
    std::unique_ptr<XQPlatformPC> platform = Start(c.commandLine);
    ASSERT_EQ(m_fatal, "");
    EXPECT_EQ(platform->GetSpeakerConfig(), c.config) << c.commandLine;
  }
}

TEST_F(XQPlatformPCTest, FrameStepMeasuresTheTimerAndClampsOnceWhenAsked) {
  std::unique_ptr<XQPlatformPC> platform = Start("");
  // The timer comes out of Init paused, so without this call the frames would measure no time.
  platform->ResumeTimer();
  m_engine.AdvanceSeconds(0.5);
  // The clamp cuts the 0.5 second frame to a sixtieth of a second.
  platform->SetClampNextFrame();
  EXPECT_EQ(platform->FrameStep(), 1);
  EXPECT_EQ(platform->GetFrameTime(), 0.016666668f);

  // The same half second now counts in full, which shows that the clamp was used up by the frame
  // before.
  m_engine.AdvanceSeconds(0.5);
  platform->FrameStep();
  EXPECT_FLOAT_EQ(platform->GetFrameTime(), 0.5f);

  m_engine.AdvanceSeconds(0.01);  // a short frame is left as it is
  platform->SetClampNextFrame();
  platform->FrameStep();
  EXPECT_NEAR(platform->GetFrameTime(), 0.01f, 1e-6f);

  // Pausing keeps the value last read, so the 2 seconds that follow add nothing to the frame.
  platform->PauseTimer();
  m_engine.AdvanceSeconds(2.0);
  platform->FrameStep();
  EXPECT_EQ(platform->GetFrameTime(), 0.0f);
  // Resuming moves the timer's start past the pause, so the next frame is 0.25 seconds and not
  // 2.25.
  platform->ResumeTimer();
  m_engine.AdvanceSeconds(0.25);
  platform->FrameStep();
  EXPECT_NEAR(platform->GetFrameTime(), 0.25f, 1e-6f);
}

TEST_F(XQPlatformPCTest, WindowTitleGoesToTheMainWindowWhenThereIsOne) {
  {
    // The scope ends this platform before the second one starts, which then finds the window
    // opened in between.
    std::unique_ptr<XQPlatformPC> platform = Start("");
    ASSERT_EQ(platform->GetMainWindow(), nullptr);
    platform->SetWindowTitle(u"nowhere");  // nothing to do
  }
  ASSERT_TRUE(m_engine.OpenMainWindow());
  std::unique_ptr<XQPlatformPC> platform = Start("");
  platform->SetWindowTitle(u"Gr\u00FC\u00DF Gott");
  // The 16-bit title comes back with one byte per character: U+00FC as FC and U+00DF as DF.
  EXPECT_EQ(m_engine.App().GetWindow()->Title(), "Gr\xFC\xDF Gott");
}

TEST_F(XQPlatformPCTest, FirstConsoleWriteOpensItInGreyOnBlack) {
  std::unique_ptr<XQPlatformPC> platform = Start("");
  auto console = std::make_unique<RecordingConsole>();
  // The log is fetched before the console is moved away, so the test can still read it after the
  // platform owns the console.
  const auto log = console->GetLog();
  platform->SetConsole(std::move(console));
  EXPECT_TRUE(platform->WriteConsole(12, 1, "first", 5));
  // The length decides how much is written: 3 characters of "second" give "sec". This call is also
  // the first to send colours 12 and 1.
  EXPECT_TRUE(platform->WriteConsole(12, 1, "second", 3));
  // The colours are unchanged, so no colour entry is expected before this write.
  EXPECT_TRUE(platform->WriteConsole(12, 1, "third", 5));
  EXPECT_TRUE(platform->WriteConsole(7, 0, "fourth", 6));
  EXPECT_EQ(*log, (RecordingConsole::Log{"open", "write first", "colours 12 1", "write sec", "write third",
                                         "colours 7 0", "write fourth"}));
}

TEST_F(XQPlatformPCTest, LockHooksTakeTwoSeparateLocksWhileThePlatformLives) {
  {
    std::unique_ptr<XQPlatformPC> platform = Start("");
    XQEnterFirstLock();
    std::atomic<bool> tookSecond{false};
    std::atomic<bool> tookFirst{false};
    // If both hooks used one lock, this thread would block on its first call and the wait below
    // would never end.
    std::thread other([&] {
      XQEnterSecondLock();
      tookSecond = true;
      XQLeaveSecondLock();
      XQEnterFirstLock();
      tookFirst = true;
      XQLeaveFirstLock();
    });
    while (!tookSecond) std::this_thread::yield();
    // Gives the other thread time to take the first lock wrongly; with a working lock the check
    // holds however slowly that thread runs.
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    EXPECT_FALSE(tookFirst);  // still held here
    // Must come before the join, since the other thread is waiting for this lock.
    XQLeaveFirstLock();
    other.join();
    EXPECT_TRUE(tookFirst);
  }
  // Without a platform the hooks do nothing: entering twice does not block.
  XQEnterFirstLock();
  // A std::mutex must not be locked twice by one thread, so this works only with the hooks that do
  // nothing.
  XQEnterFirstLock();
  XQLeaveFirstLock();
  XQLeaveFirstLock();
}

TEST_F(XQPlatformPCTest, SleepGoesToThePlatformClock) {
  std::unique_ptr<XQPlatformPC> platform = Start("");
  const uint64_t before = m_engine.Platform().manualClock().NowNanoseconds();
  platform->Sleep(40);
  // The clock counts nanoseconds, so 40 milliseconds are 40000000.
  EXPECT_EQ(m_engine.Platform().manualClock().NowNanoseconds() - before, 40000000u);
}

TEST_F(XQPlatformPCTest, FrameStepScalesTheFrameByTheEngineClocksTimeScale) {
  std::unique_ptr<XQPlatformPC> platform = Start("");
  platform->ResumeTimer();
  QyClockManager::Get().SetTimeScale(0.5f);
  // Half a second at scale 0.5 gives the expected frame of 0.25 seconds.
  m_engine.AdvanceSeconds(0.5);
  platform->FrameStep();
  EXPECT_FLOAT_EQ(platform->GetFrameTime(), 0.25f);
  // The scale belongs to the engine's clock manager and not to the platform, so the test puts it
  // back itself.
  QyClockManager::Get().SetTimeScale(1.0f);
}

}  // namespace
