#include "engine/core/QyEngineBootstrap.h"
#include "engine/core/QyFileManager.h"
#include "engine/core/QyPackFileManager.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/QyAppMain.h"
#include "engine/core/QyClockManager.h"
#include "engine/core/QyManagerBase.h"
#include "engine/core/QyMessageManager.h"
#include "engine/core/QyThreadManager.h"
#include "engine/input/QyInputManager.h"
#include "engine/render/QyWindowManager.h"
#include "platform/Window.h"
#include "platform/headless/HeadlessPlatform.h"
#include "tests/support/ScriptedApp.h"

namespace {

constexpr platform::Scancode kEscape = 41;
constexpr platform::Scancode kA = 4;

std::vector<std::string> ManagerNames() {
  std::vector<std::string> names;
  for (QyManagerBase* m = QyApp::GetFirstManager(); m; m = m->GetNextManager()) {
    names.push_back(m->GetName() ? m->GetName() : "NoName");
  }
  return names;
}

// The program's own start-up path: application, bootstrap, main body.
class QyEngineBootstrapTest : public ::testing::Test {
 protected:
  QyEngineBootstrapTest() {
    app.SetName("Calvorn");
    app.SetMessageCallback(&closeAllowed);
    QyEngineBootstrap::Startup();
  }
  ~QyEngineBootstrapTest() override { QyEngineBootstrap::Teardown(); }

  platform::HeadlessPlatform desktop;
  platform::CurrentPlatformScope current{desktop};
  std::vector<std::string> log;
  ScriptedApp app{&log};
  CountingCloseCallback closeAllowed{1};
};

TEST_F(QyEngineBootstrapTest, BuildsTheEngineManagersOnceAndTakesThemDown) {
  EXPECT_TRUE(QyEngineBootstrap::IsStarted());
  QyEngineBootstrap::Startup();  // a second call adds nothing
  ASSERT_NE(QyClockManager::Find(), nullptr);
  ASSERT_NE(QyWindowManager::Find(), nullptr);
  ASSERT_NE(QyThreadManager::Find(), nullptr);
  ASSERT_NE(QyPackFileManager::Find(), nullptr);
  ASSERT_NE(QyInputManager::Find(), nullptr);
  QyApp::SortManagers();
  int count = 0;
  for (QyManagerBase* m = QyApp::GetFirstManager(); m; m = m->GetNextManager()) ++count;
  EXPECT_EQ(count, 10);
  // File (-999), pack-file (-998), clock and input (-990, the clock first), window (-970), project,
  // workspace and message (-600, the reverse of their construction), overlay (10000), thread (last).
  QyManagerBase* m = QyApp::GetFirstManager();
  EXPECT_EQ(m, QyFileManager::Find());
  EXPECT_EQ(m = m->GetNextManager(), QyPackFileManager::Find());
  EXPECT_EQ(m = m->GetNextManager(), QyClockManager::Find());
  EXPECT_EQ(m = m->GetNextManager(), QyInputManager::Find());
  EXPECT_EQ(m = m->GetNextManager(), QyWindowManager::Find());
  QyEngineBootstrap::Teardown();
  EXPECT_FALSE(QyEngineBootstrap::IsStarted());
  EXPECT_EQ(QyApp::GetFirstManager(), nullptr);
  EXPECT_EQ(QyWindowManager::Find(), nullptr);
  QyEngineBootstrap::Startup();  // and it can run again
  EXPECT_NE(QyThreadManager::Find(), nullptr);
}

TEST_F(QyEngineBootstrapTest, ProgramOpensItsWindowAndClosesOnEscape) {
  std::vector<std::string> managersDuringRun;
  std::string title;
  app.onPass = [&](int) {
    managersDuringRun = ManagerNames();
    title = app.GetWindow()->Title();
  };
  desktop.TapKey(kEscape);
  EXPECT_EQ(QyAppMain(desktop, ""), QY_EXIT_OK);
  EXPECT_EQ(title, "Calvorn");
  EXPECT_EQ(managersDuringRun,
            (std::vector<std::string>{"QyFileManager", "NoName", "QyClockManager", "QyInputManager",
                                      "QyWindowManager", "QyProjectManager", "QyWorkspaceManager",
                                      "QyMessageManager", "QyROS Manager", "QyThreadManager"}));
  // Shut down; the managers that class registrations made are gone: the
  // message manager with its class at its shutdown, the thread manager when
  // the main body emptied the registry. None of the others has a name left.
  EXPECT_EQ(ManagerNames(), (std::vector<std::string>(8, "NoName")));
  EXPECT_EQ(QyMessageManager::Find(), nullptr);
  EXPECT_EQ(QyThreadManager::Find(), nullptr);
  EXPECT_TRUE(desktop.liveWindows().empty());
  EXPECT_FALSE(app.RanAway());
}

TEST_F(QyEngineBootstrapTest, ProgramClosesOnTheCloseButton) {
  app.onPass = [&](int pass) {
    if (pass == 0) desktop.TapKey(kA);  // a key that is not ESC changes nothing
    if (pass == 2) desktop.ClickCloseButton(*app.GetWindow());
  };
  EXPECT_EQ(QyAppMain(desktop, ""), QY_EXIT_OK);
  EXPECT_EQ(app.Passes(), 3);
  EXPECT_EQ(closeAllowed.asked, 1);
  EXPECT_TRUE(desktop.liveWindows().empty());
}

}  // namespace
