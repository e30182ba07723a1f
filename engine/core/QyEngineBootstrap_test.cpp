/*
 * Checks engine start-up, a whole program run, class registration and shutdown against a headless
 * desktop. The first fixture starts the engine in its constructor and takes it down in its
 * destructor, so each test gets fresh managers. Two tests drive the program through QyAppMain with
 * scripted key and close-button input; the registration tests derive from the same fixture and
 * call InitManagers and ShutdownManagers by hand. The manager list, the class registry and the
 * Find pointers are process-wide, so one test's leftovers would reach the next.
 */
#include "engine/core/QyEngineBootstrap.h"
#include "engine/core/QyFileManager.h"
#include "engine/core/QyPackFileManager.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/core/QyAppMain.h"
#include "engine/core/QyChunkHeaderBase.h"
#include "engine/core/QyClassRegistry.h"
#include "engine/core/QyClockManager.h"
#include "engine/core/QyDefFileNode.h"
#include "engine/core/QyDefProjectNode.h"
#include "engine/core/QyDefTransformNode.h"
#include "engine/core/QyDefWorkspaceNode.h"
#include "engine/core/QyManagerBase.h"
#include "engine/core/QyMessageManager.h"
#include "engine/core/QyProjectManager.h"
#include "engine/core/QySgTransformNode.h"
#include "engine/core/QyThreadManager.h"
#include "engine/core/QyWorkspaceManager.h"
#include "engine/input/QyInputManager.h"
#include "engine/overlay/QyROSManager.h"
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
    // A null name gets a placeholder, because a std::string must not be built from a null pointer
    // and the lists compared below need one entry per manager.
    names.push_back(m->GetName() ? m->GetName() : "NoName");
  }
  return names;
}

// The program's own start-up path: application, bootstrap, main body.
class QyEngineBootstrapTest : public ::testing::Test {
 protected:
  QyEngineBootstrapTest() {
    // This name comes back as the window title in the Escape test.
    app.SetName("Calvorn");
    app.SetMessageCallback(&closeAllowed);
    QyEngineBootstrap::Startup();
  }
  // The body runs before the members are destroyed, so the managers go while the application and
  // desktop still exist. Some tests have already called Teardown themselves, so a repeated call
  // must do no harm.
  ~QyEngineBootstrapTest() override { QyEngineBootstrap::Teardown(); }

  platform::HeadlessPlatform desktop;
  // Members are built in declaration order: the desktop must precede the scope that refers to it,
  // and the log must precede the application that takes its address.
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
  // The order checks below walk the list as it stands, so it is sorted by priority first.
  QyApp::SortManagers();
  int count = 0;
  for (QyManagerBase* m = QyApp::GetFirstManager(); m; m = m->GetNextManager()) ++count;
  // A second Startup that built the managers again would show here as a count above 10.
  EXPECT_EQ(count, 10);
  // File (-999), pack-file (-998), clock and input (-990, the clock first), window (-970), project,
  // workspace and message (-600, the reverse of their construction), overlay (10000), thread (last).
  QyManagerBase* m = QyApp::GetFirstManager();
  EXPECT_EQ(m, QyFileManager::Find());
  // Each of these checks also moves m one manager on, so removing or reordering one shifts those
  // after it.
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
  // Names and title are copied while the loop runs, since the window and some managers are gone
  // once QyAppMain returns. Each pass overwrites the copies, so the last pass counts.
  app.onPass = [&](int) {
    managersDuringRun = ManagerNames();
    title = app.GetWindow()->Title();
  };
  // The key is tapped before the program starts, so it is already waiting when the main loop first
  // looks for input.
  desktop.TapKey(kEscape);
  EXPECT_EQ(QyAppMain(desktop, ""), QY_EXIT_OK);
  EXPECT_EQ(title, "Calvorn");
  // The "NoName" in second place is the pack-file manager, whose priority of -998 puts it right
  // after the file manager.
  EXPECT_EQ(managersDuringRun,
            (std::vector<std::string>{"QyFileManager", "NoName", "QyClockManager", "QyInputManager",
                                      "QyWindowManager", "QyProjectManager", "QyWorkspaceManager",
                                      "QyMessageManager", "QyROSManager", "QyThreadManager"}));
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
    // Waiting until pass 2 leaves time for the A key of pass 0 to show an effect. Had it closed
    // the program, fewer than the three passes 0, 1 and 2 would be counted.
    if (pass == 2) desktop.ClickCloseButton(*app.GetWindow());
  };
  EXPECT_EQ(QyAppMain(desktop, ""), QY_EXIT_OK);
  EXPECT_EQ(app.Passes(), 3);
  EXPECT_EQ(closeAllowed.asked, 1);
  EXPECT_TRUE(desktop.liveWindows().empty());
}

}  // namespace

namespace {

// The engine-core registrations the bootstrap makes, checked against the
// class table.
class QyClassRegistrationTest : public QyEngineBootstrapTest {
 protected:
  // These tests call InitManagers directly instead of handing the desktop to QyAppMain, so the
  // application gets it here.
  QyClassRegistrationTest() { app.SetInstance(&desktop); }

  // Gives the descriptor's position in the registry, or -1 when it is absent. The order check
  // starts from -1 as well, so an unregistered first row fails: -1 is not greater than -1.
  static std::int32_t RegistryIndex(const QyClassDesc* desc) {
    for (std::uint32_t i = 0; i < QyClassRegistry::GetCount(); ++i) {
      if (QyClassRegistry::GetAt(i) == desc) return static_cast<std::int32_t>(i);
    }
    return -1;
  }
};

TEST_F(QyClassRegistrationTest, EngineCoreClassesAreRegisteredInTheTablesOrder) {
  QyManagerBase* const none = nullptr;
  // One expected registration. The manager is the one the descriptor names, while listedBy is the
  // one whose class list must hold it, and the two can differ: QyWorkspaceManager's class names a
  // manager but is listed by none, so a lookup by tag must miss it.
  struct Row {
    QyClassDesc* desc;
    const char* name;
    std::uint32_t tag;
    // Compared with the size recorded at registration, not with sizeof; the file manager's 208,
    // for one, is passed to RegisterByIdentity as a literal.
    std::uint32_t size;
    QyClassDesc* parent;
    QyManagerBase* manager;
    bool prototype;  // a prototype, and the class recorded in the identity
    QyManagerBase* listedBy;
  } rows[] = {
      {QyDefFileNode::StaticClassDesc(), "QyDefFileNode", QyMakeTag('Q', 'M', 'D', 'F'), 312,
       QyDefNode::StaticClassDesc(), QyFileManager::Find(), true, QyFileManager::Find()},
      {QyFileManager::StaticClassDesc(), "QyFileManager", QyMakeTag('Q', 'F', 'I', 'M'), 208,
       QyManagerBase::StaticClassDesc(), none, false, none},
      {QyChunkHeaderBase::StaticClassDesc(), "QyChunkHeaderBase", QY_TAG_QMUK, 88, nullptr, none, false,
       none},
      {QyNodeBase::StaticClassDesc(), "QyNodeBase", QyMakeTag('Q', 'C', 'N', 'B'), 80, nullptr, none, false,
       none},
      {QySgNode::StaticClassDesc(), "QySgNode", QyMakeTag('Q', 'C', 'S', 'N'), 204,
       QyNodeBase::StaticClassDesc(), none, true, none},
      {QyManagerBase::StaticClassDesc(), "QyManagerBase", QY_TAG_QMUK, 160, QyNodeBase::StaticClassDesc(),
       none, false, none},
      {QyROSManager::StaticClassDesc(), "QyROSManager", QyMakeTag('Q', 'M', 'R', 'M'), 2340,
       QyManagerBase::StaticClassDesc(), QyROSManager::Find(), true, QyROSManager::Find()},
      {QyDefNode::StaticClassDesc(), "QyDefNode", QyMakeTag('Q', 'B', 'D', 'N'), 184,
       QyNodeBase::StaticClassDesc(), none, true, none},
      {QyMessageManager::StaticClassDesc(), "QyMessageManager", QyMakeTag('Q', 'M', 'M', 'M'), 9172,
       QyManagerBase::StaticClassDesc(), QyMessageManager::Find(), true, none},
      {QyDefTransformNode::StaticClassDesc(), "QyDefTransformNode", QyMakeTag('Q', 'D', 'T', 'N'), 268,
       QyDefNode::StaticClassDesc(), none, true, none},
      {QySgTransformNode::StaticClassDesc(), "QySgTransformNode", QyMakeTag('Q', 'S', 'T', 'n'), 516,
       QySgNode::StaticClassDesc(), none, true, none},
      {QyThreadManager::StaticClassDesc(), "QyThreadManager", QyMakeTag('Q', 'M', 'T', 'M'), 196,
       QyManagerBase::StaticClassDesc(), QyThreadManager::Find(), true, none},
      {QyDefWorkspaceNode::StaticClassDesc(), "QyDefWorkspaceNode", QyMakeTag('Q', 'M', 'W', 'D'), 196,
       QyDefNode::StaticClassDesc(), QyWorkspaceManager::Find(), true, QyWorkspaceManager::Find()},
      {QyWorkspaceManager::StaticClassDesc(), "QyWorkspaceManager", QyMakeTag('Q', 'W', 'S', 'M'), 208,
       QyManagerBase::StaticClassDesc(), QyWorkspaceManager::Find(), true, none},
      {QyDefProjectNode::StaticClassDesc(), "QyDefProjectNode", QyMakeTag('Q', 'M', 'P', 'D'), 232,
       QyDefNode::StaticClassDesc(), QyProjectManager::Find(), true, QyProjectManager::Find()},
      {QyProjectManager::StaticClassDesc(), "QyProjectManager", QyMakeTag('Q', 'P', 'R', 'M'), 184,
       QyManagerBase::StaticClassDesc(), QyProjectManager::Find(), true, none},
  };
  // The table above has already called the Find functions, so the managers must exist from Startup
  // on. Init is still needed before the lookups: the file manager, for example, adds QyDefFileNode
  // to its class list only there.
  ASSERT_EQ(app.InitManagers(), 1);
  std::int32_t previous = -1;
  for (const Row& row : rows) {
    const QyClassDesc& desc = *row.desc;
    EXPECT_STREQ(desc.GetName().GetText(), row.name);
    EXPECT_EQ(desc.IsRegistered(), 1u) << row.name;
    EXPECT_EQ(desc.GetClassId().m_uiTag, row.tag) << row.name;
    EXPECT_EQ(desc.GetClassId().m_uiInstanceSize, row.size) << row.name;
    EXPECT_EQ(desc.GetParent(), row.parent) << row.name;
    EXPECT_EQ(desc.GetManager(), row.manager) << row.name;
    EXPECT_EQ(desc.GetClassId().m_pClass != nullptr, row.prototype) << row.name;
    const std::int32_t index = RegistryIndex(row.desc);
    // Only the relative order is fixed: other classes may stand between two rows, but each index
    // must exceed the one before.
    EXPECT_GT(index, previous) << row.name;
    previous = index;
    // Found by tag only through the manager that lists it.
    QyClassDesc* found = nullptr;
    EXPECT_EQ(QyClassRegistry::FindVTable(&found, row.tag, row.size), row.listedBy ? 1 : 0) << row.name;
    if (row.listedBy) {
      EXPECT_EQ(found, row.desc) << row.name;
      const QyArray<QyClassDesc*>& classes = row.listedBy->GetClasses();
      EXPECT_NE(std::find(classes.begin(), classes.end(), row.desc), classes.end()) << row.name;
    }
  }
  // The root class keeps a prototype but records no class.
  EXPECT_NE(QyNodeBase::StaticClassDesc()->GetDeleteObject(), nullptr);
  QyClassDesc* found = nullptr;
  // The tag alone is not enough: QyDefFileNode is registered with size 312, so 300 finds nothing.
  // Package loading relies on this to refuse a root block of the wrong instance size.
  EXPECT_EQ(QyClassRegistry::FindVTable(&found, QyMakeTag('Q', 'M', 'D', 'F'), 300), 0);

  // The static managers carry their tags; no prototype of a manager class
  // registered as a node is a manager.
  EXPECT_EQ(QyFileManager::Find()->GetClassId().m_uiTag, QyMakeTag('Q', 'F', 'I', 'M'));
  // The tag expected here is the one in QyDefWorkspaceNode's row, not the manager class's own
  // QWSM. The project manager on the next line does carry its own class's tag.
  EXPECT_EQ(QyWorkspaceManager::Find()->GetClassId().m_uiTag, QyMakeTag('Q', 'M', 'W', 'D'));
  EXPECT_EQ(QyProjectManager::Find()->GetClassId().m_uiTag, QyMakeTag('Q', 'P', 'R', 'M'));
  for (QyClassDesc* desc : {QyROSManager::StaticClassDesc(), QyWorkspaceManager::StaticClassDesc(),
                            QyProjectManager::StaticClassDesc()}) {
    const QyDummyBaseClass* prototype = desc->GetDeleteObject();
    // Stops the test on null, because the inequality checks that follow would then pass without
    // proving anything.
    ASSERT_NE(prototype, nullptr);
    EXPECT_NE(prototype, desc->GetManager());
    // Walks the whole list to show that building the prototype did not link it in as a second
    // manager.
    for (QyManagerBase* m = QyApp::GetFirstManager(); m; m = m->GetNextManager()) EXPECT_NE(m, prototype);
  }
  const QyNodePtr workspace(new QyDefWorkspaceNode);
  // A new node answers the manager its class was registered with; QySgNode was registered with
  // none, hence the null below.
  EXPECT_EQ(workspace->GetManager(), QyWorkspaceManager::Find());
  const QyNodePtr node(new QySgNode);
  EXPECT_EQ(node->GetManager(), nullptr);
  app.ShutdownManagers();
}

TEST_F(QyClassRegistrationTest, TeardownRunsInThreeStages) {
  ASSERT_EQ(app.InitManagers(), 1);
  // Kept so that later checks can compare addresses and prove that the same object survived, not a
  // replacement.
  QyWorkspaceManager* workspaces = QyWorkspaceManager::Find();
  // 1. Each manager's shutdown empties its own class's descriptor: the
  // prototypes of the node-registered managers go, and the managers made by
  // manager registrations with them; the thread manager's class waits.
  app.ShutdownManagers();
  EXPECT_EQ(QyWorkspaceManager::StaticClassDesc()->GetDeleteObject(), nullptr);
  EXPECT_EQ(QyROSManager::StaticClassDesc()->GetDeleteObject(), nullptr);
  EXPECT_EQ(QyMessageManager::Find(), nullptr);
  EXPECT_NE(QyThreadManager::Find(), nullptr);
  // The workspace manager's shutdown clears its own class only; the node class it lists keeps its
  // prototype until the registry is destroyed.
  EXPECT_NE(QyDefWorkspaceNode::StaticClassDesc()->GetDeleteObject(), nullptr);
  EXPECT_EQ(QyWorkspaceManager::Find(), workspaces);  // the static manager itself lives on
  // 2. The registry empties every descriptor.
  QyClassRegistry::Destroy();
  EXPECT_EQ(QyClassRegistry::GetCount(), 0u);
  EXPECT_EQ(QyThreadManager::Find(), nullptr);
  EXPECT_EQ(QyDefWorkspaceNode::StaticClassDesc()->GetDeleteObject(), nullptr);
  EXPECT_EQ(QyWorkspaceManager::Find(), workspaces);
  // 3. The static managers go last.
  QyEngineBootstrap::Teardown();
  // From here the saved pointer refers to a destroyed manager, so only the result of Find is
  // checked.
  EXPECT_EQ(QyWorkspaceManager::Find(), nullptr);
  EXPECT_EQ(QyFileManager::Find(), nullptr);
  EXPECT_EQ(QyApp::GetFirstManager(), nullptr);
}

}  // namespace
