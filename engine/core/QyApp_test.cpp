/*
 * Checks the application object at two levels: parsing, defaults and lookups on bare objects, and
 * whole runs of the loop on a simulated desktop. In the run tests the fixture's onPass callback
 * acts on the window or keyboard during one pass, and a later pass or the code after Run observes
 * the result. The application pointer, the manager list and the minimised word are static, so a
 * test depends on earlier tests having destroyed their objects. Managers join the list at its
 * head, which makes their declaration order part of a test's setup.
 */
#include "engine/core/QyApp.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/QyClassDesc.h"
#include "engine/core/QyClassRegistry.h"
#include "engine/core/QyDefNode.h"
#include "engine/core/QyManagerBase.h"
#include "engine/core/QySgNode.h"
#include "platform/Messages.h"
#include "platform/Window.h"
#include "tests/support/RecordingManager.h"
#include "tests/support/ShellFixture.h"
#include "tests/support/TestPlatform.h"
#include "tests/support/ThrowingFatalReporter.h"

namespace {

using Tokens = std::vector<std::string>;

// Copies the tokens into standard strings so that a whole result can be compared with a table row
// by value. A null line is passed on unchanged to reach the splitter's own null handling.
Tokens Split(const char* line) {
  QyStringArray tokens;
  QyApp::SplitCommandLine(line, tokens);
  Tokens result;
  for (int i = 0; i < tokens.GetCount(); ++i) result.emplace_back(tokens[i].GetText());
  return result;
}

// The quote rows differ only in where the quote stands. In a"b c" it comes after a character, so
// it is kept and the blank still splits, giving a"b and c". In "a b"c it opens the token, so the
// blank is kept and c begins a new token with no blank between them.
TEST(QyAppTest, SplitCommandLineCases) {
  struct Case {
    const char* line;
    Tokens tokens;
  } cases[] = {
      {nullptr, {}},
      {"", {}},
      {" \t\n\v\f\r ", {}},
      {"-viewer -f MyFile", {"-viewer", "-f", "MyFile"}},
      {"last", {"last"}},                                // no trailing blank
      {"-f \"My File\"", {"-f", "My File"}},             // quotes keep blanks
      {"a\"b c\"", {"a\"b", "c\""}},                     // a quote inside a token is plain
      {"\"a b\"c", {"a b", "c"}},                        // the closing quote ends the token
      {"\"unterminated quote", {"unterminated quote"}},  // the text's end stores it
      {"\"\" x \"\"", {"x"}},                            // empty tokens are dropped
      {"  two\tblanks\r\n", {"two", "blanks"}},
      {"\"\t\"", {"\t"}},
  };
  // The null row has no text to print, so it gets a label of its own.
  for (const Case& c : cases) EXPECT_EQ(Split(c.line), c.tokens) << (c.line ? c.line : "(null)");
}

// Each token carries its index, so the count shows that none was dropped or merged and the last
// text shows that the order held. The line ends in a blank, which must not add token 10001.
TEST(QyAppTest, SplitCommandLineTakesTenThousandTokens) {
  std::string line;
  for (int i = 0; i < 10000; ++i) {
    line += 't';
    line += std::to_string(i);
    line += ' ';
  }
  Tokens tokens = Split(line.c_str());
  // An assertion rather than an expectation, because calling back() on an empty vector would be
  // undefined.
  ASSERT_EQ(tokens.size(), 10000u);
  EXPECT_EQ(tokens.back(), "t9999");
}

// Rows with a missing parameter also check what was applied before it: "-viewer -f" returns "-f"
// yet leaves viewer mode at 1. In "-f -viewer" the second token is consumed as the file name, so
// viewer mode stays 0.
TEST(QyAppTest, ViewerSwitchTable) {
  struct Case {
    const char* line;
    std::uint32_t viewer;
    const char* file;
    const char* rValue;
    const char* missing;
    const char* unknown;  // the debug text for unknown switches
  } cases[] = {
      {"-Viewer -F MyFile", 1, "MyFile", "", nullptr, ""},  // lower-case match; the parameter keeps its case
      {"-viewer -f", 1, "", "", "-f", ""},
      {"-r", 0, "", "", "-r", ""},
      {"-F", 0, "", "", "-f", ""},                    // the switch as the table spells it
      {"-f -viewer", 0, "-viewer", "", nullptr, ""},  // a parameter is taken whatever it looks like
      {"-r 5 -f \"a b\"", 0, "a b", "5", nullptr, ""},
      {"-viewerx -viewer", 1, "", "", nullptr,  // only whole tokens match; the scan goes on
       "Calvorn, viewer mode: unknown command line switch \"-viewerx\".\n"},
  };
  // Every row gets a new desktop and application, since the viewer mode, the two strings and the
  // captured debug text would otherwise carry over from the row before. The name is set because
  // the debug text begins with it.
  for (const Case& c : cases) {
    TestPlatform desktop;
    QyApp app;
    app.SetName("Calvorn");
    app.SetInstance(&desktop);
    QyStringArray tokens;
    QyApp::SplitCommandLine(c.line, tokens);
    const char* missing = app.ApplyViewerSwitches(tokens);
    // EXPECT_STREQ takes two null pointers as equal but null and an empty string as different, so
    // a null row really demands that no switch was reported.
    EXPECT_STREQ(missing, c.missing) << c.line;
    EXPECT_EQ(app.GetViewerMode(), c.viewer) << c.line;
    EXPECT_STREQ(app.GetFileToView().GetText(), c.file) << c.line;
    EXPECT_STREQ(app.GetRValue().GetText(), c.rValue) << c.line;
    EXPECT_EQ(desktop.debugText(), c.unknown) << c.line;
  }
}

TEST(QyAppTest, NewApplicationHasItsDefaults) {
  QyApp app;
  EXPECT_EQ(&QyApp::Get(), &app);
  EXPECT_STREQ(app.GetName().GetText(), "Insert Application Name Here");
  // The qualified call reads the node's own name, which QyApp::GetName hides behind the separate
  // application name text. Both must start out the same.
  EXPECT_STREQ(app.QyNodeBase::GetName(), "Insert Application Name Here");
  EXPECT_EQ(app.GetRunState(), QY_RUNSTATE_STOP);
  EXPECT_EQ(app.GetPauseWhenInactive(), 1u);
  EXPECT_EQ(app.GetEscapeQuits(), 1u);
  EXPECT_EQ(app.IsActive(), 0u);
  EXPECT_STREQ(app.GetDataDirectory().GetText(), ".");
  EXPECT_EQ(app.GetFileAccessOptions(), 2u);
  EXPECT_EQ(app.GetDisplaySettings()->m_uiWidth, 1024u);
  EXPECT_EQ(app.GetDisplaySettings()->m_uiHeight, 768u);
  EXPECT_EQ(app.GetDisplaySettings()->m_uiWindowed, 1u);
  EXPECT_EQ(QyApp::GetErrorText()[0], '\0');
  // A null name leaves the node unnamed, which is the case where GetAppName falls back to its
  // substitute.
  app.SetName(nullptr);
  EXPECT_STREQ(app.GetAppName().GetText(), "NoName");
}

// The reporter turns the fatal error into an exception, so the test can carry on after Get. Find
// is checked first to prove that no application is left over from another test.
TEST(QyAppTest, WithoutApplicationTheAccessorIsFatal) {
  ScopedThrowingFatalReporter reporter;
  EXPECT_EQ(QyApp::Find(), nullptr);
  EXPECT_THROW(QyApp::Get(), QyFatalException);
}

TEST(QyAppTest, CopyToClipboardUsesThePlatformInForce) {
  EXPECT_FALSE(QyCopyToClipboard("none"));  // no platform
  TestPlatform desktop;
  platform::CurrentPlatformScope current(desktop);
  EXPECT_TRUE(QyCopyToClipboard("report"));
  EXPECT_EQ(desktop.clipboardText(), "report");
  desktop.SetClipboardFails(true);
  EXPECT_FALSE(QyCopyToClipboard("refused"));
}

// --- Run states ---------------------------------------------------------------

class QyAppRunTest : public ShellFixture {
 protected:
  // Without a callback the close button is refused, and a test that ends its run by clicking it
  // would keep looping.
  QyAppRunTest() { app.SetMessageCallback(&closeAllowed); }
  int Run() { return app.Run(); }
  CountingCloseCallback closeAllowed{1};
};

// Pass 0 runs normally and minimises the window, pass 1 sees the minimised state and restores it,
// and pass 2 is running again and closes the window. Input given in one pass takes effect by the
// next, which is why the recorded states lag one pass behind the actions.
TEST_F(QyAppRunTest, MinimiseSleepsAndRestoreRunsFramesAgain) {
  std::vector<std::uint32_t> states;
  std::vector<std::uint32_t> minimised;
  std::uint64_t sleptFrom = 0;
  std::uint64_t sleptTo = 0;
  app.onPass = [&](int pass) {
    states.push_back(app.GetRunState());
    minimised.push_back(QyApp::GetMinimised());
    platform::Window& window = *app.GetWindow();
    if (pass == 0) desktop.MinimiseByUser(window);
    if (pass == 1) {
      // Read before the minimised pass sleeps; the matching reading in pass 2 comes after it. The
      // difference must reach 100000000 ns, the loop's 100 ms sleep.
      sleptFrom = desktop.manualClock().NowNanoseconds();
      desktop.RestoreByUser(window);
    }
    if (pass == 2) {
      sleptTo = desktop.manualClock().NowNanoseconds();
      EXPECT_EQ(app.GetPreviousRunState(), QY_RUNSTATE_MINIMISED);
      desktop.ClickCloseButton(window);
    }
  };
  EXPECT_EQ(Run(), 1);
  EXPECT_EQ(states,
            (std::vector<std::uint32_t>{QY_RUNSTATE_RUNNING, QY_RUNSTATE_MINIMISED, QY_RUNSTATE_RUNNING}));
  EXPECT_EQ(minimised, (std::vector<std::uint32_t>{0, 1, 0}));
  // Three passes were recorded but only two frames.
  EXPECT_EQ(windowManager.Frames(), 2);  // none while minimised
  EXPECT_GE(sleptTo - sleptFrom, 100000000u);
  // The frames swap the buffer indices: the sleep is in one of the halves.
  EXPECT_GE(app.GetFrameTime(0) + app.GetFrameTime(1), 0.1f);
  EXPECT_EQ(closeAllowed.asked, 1);
  EXPECT_EQ(app.GetRunState(), QY_RUNSTATE_FINISHED);
  EXPECT_FALSE(app.RanAway());
}

TEST_F(QyAppRunTest, ClosingWhileMinimisedRestoresFirst) {
  bool restoredBeforeClose = false;
  app.onPass = [&](int pass) {
    platform::Window& window = *app.GetWindow();
    if (pass == 0) desktop.MinimiseByUser(window);
    if (pass == 1) desktop.ClickCloseButton(window);
  };
  // A local class cannot reach the fixture's members or the test's local variables, so the probe
  // works through pointers, which must be set before Run. It samples the window and run state at
  // the moment the close request is asked.
  struct Probe : QyAppMessageCallback {
    QyApp* app;
    bool* restored;
    std::uint8_t OnCloseRequest() override {
      *restored = !app->GetWindow()->IsMinimised() && app->GetRunState() == QY_RUNSTATE_RUNNING;
      return 1;
    }
  } probe;
  probe.app = &app;
  probe.restored = &restoredBeforeClose;
  app.SetMessageCallback(&probe);
  EXPECT_EQ(Run(), 1);
  // The flag starts false, so this also fails if the callback was never asked.
  EXPECT_TRUE(restoredBeforeClose);
  EXPECT_EQ(QyApp::GetMinimised(), 0u);
  EXPECT_FALSE(app.RanAway());
}

// The click in pass 0 must leave the window alive and the state running in pass 1, where Escape
// then ends the run. Exactly two passes show that Escape, not the click, stopped the loop.
TEST_F(QyAppRunTest, CloseButtonWithoutCallbackIsRefused) {
  app.SetMessageCallback(nullptr);
  bool aliveAfterClick = false;
  app.onPass = [&](int pass) {
    platform::Window& window = *app.GetWindow();
    if (pass == 0) desktop.ClickCloseButton(window);
    if (pass == 1) {
      aliveAfterClick = window.IsAlive() && app.GetRunState() == QY_RUNSTATE_RUNNING;
      desktop.TapKey(shell_keys::kEscape);
    }
  };
  EXPECT_EQ(Run(), 1);
  EXPECT_TRUE(aliveAfterClick);
  EXPECT_EQ(app.Passes(), 2);
}

TEST_F(QyAppRunTest, CallbackThatAnswersZeroRefusesTheClose) {
  CountingCloseCallback refuse(0);
  app.SetMessageCallback(&refuse);
  app.onPass = [&](int pass) {
    if (pass == 0) desktop.ClickCloseButton(*app.GetWindow());
    if (pass == 1) desktop.TapKey(shell_keys::kEscape);
  };
  EXPECT_EQ(Run(), 1);
  // One question for the one click: the Escape that ends the run does not go through the callback.
  EXPECT_EQ(refuse.asked, 1);
  EXPECT_EQ(app.Passes(), 2);
}

// With Escape disallowed, the key in pass 0 has no effect and a second pass follows; the quit
// message posted there stops the loop. One pass would mean that Escape still worked.
TEST_F(QyAppRunTest, EscapeStopsOnlyWhileAllowedAndQuitAlwaysStops) {
  app.SetEscapeQuits(0);
  app.onPass = [&](int pass) {
    if (pass == 0) desktop.TapKey(shell_keys::kEscape);
    if (pass == 1) desktop.queue().PostQuit(0);
  };
  EXPECT_EQ(Run(), 1);
  EXPECT_EQ(app.Passes(), 2);
  // The state is finished by now, so the stop that ended the loop is found in the previous state.
  EXPECT_EQ(app.GetPreviousRunState(), QY_RUNSTATE_STOP);
}

TEST_F(QyAppRunTest, ThePassHookComesBeforeEachUpdateAndItsNoEndsTheRunThroughTheShutdown) {
  struct Hook : QyAppPassHook {
    std::vector<std::string>* log;
    int calls = 0;
    bool BeforePass(QyApp& app) override {
      EXPECT_EQ(app.GetRunState(), QY_RUNSTATE_RUNNING);
      log->push_back("Hook");
      // Answers true, true, false: the third call ends the loop before its update, hence three
      // hook entries but two updates.
      return ++calls < 3;
    }
  } hook;
  std::vector<std::string> order;
  hook.log = &order;
  app.onPass = [&](int) { order.emplace_back("Update"); };
  app.SetPassHook(&hook);
  EXPECT_EQ(Run(), 1);
  EXPECT_EQ(order, (std::vector<std::string>{"Hook", "Update", "Hook", "Update", "Hook"}));
  EXPECT_EQ(app.Passes(), 2);
  // A refusal by the hook counts as an ordinary end of the run, not as a failed start, and
  // GameShutdown still runs once.
  EXPECT_FALSE(app.HasStartFailed());
  EXPECT_EQ(app.GetRunState(), QY_RUNSTATE_FINISHED);
  EXPECT_EQ(app.GetPreviousRunState(), QY_RUNSTATE_STOP);
  EXPECT_EQ(Entries("GameShutdown").size(), 1u);
}

// High is made last and so stands ahead of Low in the unsorted list; Low.Init coming first shows
// that the sort by priority, -700 before -500, took place. Escape in the first pass limits the log
// to a single frame.
TEST_F(QyAppRunTest, ShutdownRunsInTheDocumentedOrder) {
  RecordingManager low("Low", -700, &log);
  RecordingManager high("High", -500, &log);
  app.onPass = [&](int) { desktop.TapKey(shell_keys::kEscape); };
  EXPECT_EQ(Run(), 1);
  EXPECT_EQ(Lifecycle(), (std::vector<std::string>{"Window.Init",
                                                   "Low.Init",
                                                   "High.Init",
                                                   "Thread.Init",  // clock, window, low, high, thread
                                                   "Low.PostInit",
                                                   "High.PostInit",
                                                   "GameInit",
                                                   "Window.Frame",
                                                   "Window.FlushRendering",
                                                   "Low.Update",
                                                   "High.Update",
                                                   "Low.PostUpdate",
                                                   "High.PostUpdate",
                                                   "Window.FlushRendering",
                                                   "GameShutdown",
                                                   "Thread.Shutdown",
                                                   "Thread.PreShutdown",  // the thread manager first
                                                   "High.PreShutdown",
                                                   "Low.PreShutdown",  // then backwards, twice
                                                   "High.Shutdown",
                                                   "Low.Shutdown"}));
  // Shutdown clears each manager's name, so the raw node name is null here.
  EXPECT_EQ(low.QyNodeBase::GetName(), nullptr);
}

}  // namespace

// --- Lookups over the managers' nodes and classes ------------------------------------------

namespace {

TEST(QyAppTest, NodeLookupsGoManagerByManager) {
  QyManagerBase second;
  QyManagerBase first;  // made last: heads the list
  QyNodePtr lamp(new QySgNode);
  QyNodePtr lampDefinition(new QyDefNode);
  QyNodePtr unnamed(new QySgNode);
  lamp->SetName("Lamp");
  // The two names differ only in case, so the case-insensitive lookup can match either node while
  // the exact lookups tell them apart.
  lampDefinition->SetName("lamp");
  first.AddSgNode(static_cast<QySgNode*>(unnamed.Get()));
  first.AppendSgNode(static_cast<QySgNode*>(lamp.Get()));
  second.AddDefNode(static_cast<QyDefNode*>(lampDefinition.Get()));

  // Ignoring case, definitions before runtime nodes within each manager.
  EXPECT_EQ(QyApp::FindNodeByName("LAMP"), lamp);
  EXPECT_EQ(QyApp::FindNodeByName("nothing"), nullptr);

  // Exact names, unnamed nodes skipped.
  QySgNode* node = nullptr;
  EXPECT_EQ(QyApp::FindSgNodeByName("Lamp", &node), &first);
  EXPECT_EQ(node, lamp.Get());
  // A definition does have exactly this name, but this lookup considers runtime nodes alone.
  EXPECT_EQ(QyApp::FindSgNodeByName("lamp"), nullptr);
  EXPECT_EQ(QyApp::FindSgNodeByName("NoName"), nullptr);
  QyDefNode* definition = nullptr;
  EXPECT_EQ(QyApp::FindDefNodeByName("lamp", &definition), &second);
  EXPECT_EQ(definition, lampDefinition.Get());
  EXPECT_EQ(QyApp::FindDefNodeByName(nullptr), nullptr);
}

TEST(QyAppTest, ClassLookupSearchesOnlyTheFirstManagerWithTheTag) {
  constexpr std::uint32_t kManagerTag = QyMakeTag('Q', 'P', 'R', 'M');
  constexpr std::uint32_t kClassTag = QyMakeTag('Q', 'M', 'P', 'D');
  QyClassDesc inSecond;
  QyClassDesc inThird;
  QyClassDesc other;
  inSecond.RegisterByIdentity("InSecond", nullptr, QyClassId{kClassTag}, 232, 184);
  inThird.RegisterByIdentity("InThird", nullptr, QyClassId{kClassTag}, 232, 184);
  other.RegisterByIdentity("Other", nullptr, QyClassId{QyMakeTag('Q', 'X', 'X', 'X')}, 232, 184);
  QyManagerBase third;
  QyManagerBase second;
  QyManagerBase first;
  // The manager at the head of the list keeps its default identity, so the search has to pass over
  // it to reach the first one with the tag.
  second.SetClassIdentity(QyClassId{kManagerTag});
  third.SetClassIdentity(QyClassId{kManagerTag});
  // A descriptor with another tag goes in first, so the lookup must compare class tags and cannot
  // simply take the first entry.
  second.GetClasses().Add(&other);
  second.GetClasses().Add(&inSecond);
  third.GetClasses().Add(&inThird);

  const QyClassId* identity = nullptr;
  EXPECT_EQ(QyApp::FindClassDesc(kManagerTag, kClassTag, &identity), &second);
  // Compares addresses: the caller receives a pointer to the descriptor's own identity, not to a
  // copy. Both descriptors carry the same tag, so only the address tells which one was found.
  EXPECT_EQ(identity, &inSecond.GetClassId());
  EXPECT_EQ(QyApp::FindClassDesc(QyMakeTag('Q', 'N', 'O', 'N'), kClassTag), nullptr);
  // The second manager lacks the class: the third, with the same tag, is not asked.
  second.GetClasses().Clear();
  EXPECT_EQ(QyApp::FindClassDesc(kManagerTag, kClassTag), nullptr);
  QyClassRegistry::Destroy();
}

}  // namespace
