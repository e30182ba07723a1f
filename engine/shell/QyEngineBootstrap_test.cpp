/*
 * Runs the engine's whole start-up and teardown against a simulated desktop and checks the state
 * each stage leaves behind. One fixture makes the platform, the application and then the engine;
 * the fixtures built on it add lookups over the class registry and the manager list. Some tests go
 * through the program's main body, while others call the managers' init, their shutdown and the
 * teardown by hand, in that order. The class checks compare descriptors with tables of expected
 * rows, so a class or manager added to the engine needs its row, name and tag here, and the
 * expected totals have to follow. The managers, the registry and several static arrays are
 * process-wide, so each test has to leave the engine taken down for the next.
 */
#include "engine/shell/QyEngineBootstrap.h"
#include "engine/core/QyFileManager.h"
#include "engine/core/QyPackFileManager.h"

#include <gtest/gtest.h>

#include <cstdlib>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <cstring>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "engine/audio/QyAudioManager.h"
#include "engine/audio/QyAudioManagerBase.h"
#include "engine/draw/QyMaterialManager.h"
#include "engine/draw/QyRenderParams.h"
#include "engine/draw/QyTextureManager.h"
#include "engine/effects/QySfxManager.h"
#include "engine/particles/QyParticleContainer2D.h"
#include "engine/particles/QyParticleContainer2DTracer.h"
#include "engine/particles/QyParticleContainerBasic.h"
#include "engine/particles/QyParticleContainerBasicSingleMat.h"
#include "engine/particles/QyParticleContainerDeathTrigger.h"
#include "engine/particles/QyParticleContainerLit.h"
#include "engine/particles/QyParticleContainerOrientated.h"
#include "engine/particles/QyParticleContainerRefraction.h"
#include "engine/particles/QyParticleContainerStatic.h"
#include "engine/particles/QyParticleContainerTracer.h"
#include "engine/particles/QyParticleManager.h"
#include "engine/physics/QyCollHit.h"
#include "engine/physics/QyCollObject_Line.h"
#include "engine/physics/QyCollObject_Mesh.h"
#include "engine/physics/QyPhysicsManager.h"
#include "engine/render/QyEntityManager.h"
#include "engine/render/QyProjectorManager.h"
#include "engine/render/QySgCubeEnvNode.h"
#include "engine/render/QyShadowManager.h"
#include "engine/scene/QyAnimationManager.h"
#include "engine/scene/QyAreaManager.h"
#include "engine/scene/QyCameraManager.h"
#include "engine/scene/QyDefAreaNode.h"
#include "engine/scene/QyDefEntityNode.h"
#include "engine/scene/QyDefLightNode.h"
#include "engine/scene/QyGadgetManager.h"
#include "engine/scene/QyLightManager.h"
#include "engine/scene/QyMovieManager.h"
#include "engine/scene/QyNavMeshManager.h"
#include "engine/scene/QyRampManager.h"
#include "engine/scene/QySceneGraphManager.h"
#include "engine/scene/QyScriptManager.h"
#include "engine/scene/QySgEntityNode.h"
#include "engine/scene/QyTimelineManager.h"
#include "engine/scene/SgNodeJovFaceAnimator.h"

#include "engine/ambient/QyAmBXLiteManager.h"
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
#include "engine/shell/QyAppMain.h"
#include "platform/Clock.h"
#include "platform/HidUsages.h"
#include "platform/Window.h"
#include "tests/support/ScriptedApp.h"
#include "tests/support/TestPlatform.h"

namespace {

using platform::hid::kA, platform::hid::kEscape;

// The engine's managers in their order after sorting, by the names their
// Init gives them (the pack-file manager has none).
std::vector<std::string> ExpectedManagerNames() {
  // Thirty-six names, in list order. These are the strings the managers report once initialised,
  // not their class names: the class QyNavMeshManager reports "QyNavmeshManager", for example.
  // "NoName" stands for a null name, see ManagerNames. It occurs twice, at index 1 for the
  // pack-file manager and at index 16 for the script manager, which is the place where the tag
  // list further down has QSPM. That tag list is matched to this one by position, so both must
  // change together.
  return {"QyFileManager", "NoName", "QyClockManager", "QyInputManager", "QyAudioManager", "QyMovieManager",
          "QyCameraManager", "QyWindowManager", "QyTextureManager", "QyMaterialManager", "QyAreaManager",
          "QyEntityManager", "QySfxManager",
          // Priority -600, the reverse of their construction.
          "QyAnimationManager", "QyAmBXLiteManager", "QySceneGraphManager", "NoName", "QyNavmeshManager",
          "QyTimelineManager", "QyPortalManager", "QyBlitManager", "QyShadowManager", "QyPostProcessManager",
          "QyGadgetManager", "QyProjectorManager", "QyPrimManager", "QyDebugManager", "QyLightManager",
          "QyProjectManager", "QyWorkspaceManager", "QyRampManager", "QyMessageManager", "QyParticleManager",
          "QyPhysicsManager", "QyROSManager", "QyThreadManager"};
}

// Walks the application's linked manager list from its head and collects one entry for each
// manager, in the list's present order. It does not sort, so the result follows the priorities
// only after something else has sorted the list. An empty list gives an empty vector.
std::vector<std::string> ManagerNames() {
  std::vector<std::string> names;
  for (QyManagerBase* m = QyApp::GetFirstManager(); m; m = m->GetNextManager()) {
    // A std::string must not be built from a null pointer, and a manager has no name before its
    // init or after its shutdown. The placeholder keeps such a manager in the result, so that
    // positions and counts still match the list.
    names.push_back(m->GetName() ? m->GetName() : "NoName");
  }
  return names;
}

// The program's own start-up path: application, bootstrap, main body.
class QyEngineBootstrapTest : public ::testing::Test {
 protected:
  // The members are complete before this body runs, so the platform scope and the application
  // object exist when Startup is called, as the bootstrap requires. The application's name set
  // here is also what the window title is compared with later.
  QyEngineBootstrapTest() {
    app.SetName("Calvorn");
    app.SetMessageCallback(&closeAllowed);
    QyEngineBootstrap::Startup();
  }
  // A destructor's body runs before the members are destroyed, so the engine goes while the
  // application and the desktop still exist. Tests that call Teardown themselves reach this a
  // second time, so the call has to accept an engine that is already down.
  ~QyEngineBootstrapTest() override { QyEngineBootstrap::Teardown(); }

  // The declaration order matters. The scope refers to the desktop and the application writes to
  // the log, so each must be declared after what it uses; destruction then runs the other way
  // round and nothing outlives what it points to.
  TestPlatform desktop;
  platform::CurrentPlatformScope current{desktop};
  std::vector<std::string> log;
  ScriptedApp app{&log};
  CountingCloseCallback closeAllowed{1};
};

// Checks the bootstrap alone, without the managers' init. It calls Startup twice and counts the
// managers, sorts the list, compares its head with the expected order, and then takes the engine
// down and builds it once more. The world built last is left to the fixture's destructor.
TEST_F(QyEngineBootstrapTest, BuildsTheEngineManagersOnceAndTakesThemDown) {
  EXPECT_TRUE(QyEngineBootstrap::IsStarted());
  QyEngineBootstrap::Startup();  // a second call adds nothing
  ASSERT_NE(QyClockManager::Find(), nullptr);
  ASSERT_NE(QyWindowManager::Find(), nullptr);
  ASSERT_NE(QyThreadManager::Find(), nullptr);
  ASSERT_NE(QyPackFileManager::Find(), nullptr);
  ASSERT_NE(QyInputManager::Find(), nullptr);
  // InitManagers is not called in this test, so the list has to be sorted explicitly before its
  // order can be compared. Without this call the walk below would meet the managers in whatever
  // order their construction left them.
  QyApp::SortManagers();
  int count = 0;
  for (QyManagerBase* m = QyApp::GetFirstManager(); m; m = m->GetNextManager()) ++count;
  // The same total as the entries of ExpectedManagerNames. Had the second Startup built another
  // set of managers, the count would be larger.
  EXPECT_EQ(count, 36);
  // File (-999), pack-file (-998), clock and input (-990, the clock first), audio (-975), movie
  // (-974), camera (-971), window (-970); the rest of the order is checked with the class catalogue.
  QyManagerBase* m = QyApp::GetFirstManager();
  // Each check below both advances the pointer and compares it. The macro evaluates its arguments
  // once, so every line moves exactly one manager on. The lines therefore depend on each other:
  // leaving one out or swapping two shifts all that follow.
  EXPECT_EQ(m, QyFileManager::Find());
  EXPECT_EQ(m = m->GetNextManager(), QyPackFileManager::Find());
  EXPECT_EQ(m = m->GetNextManager(), QyClockManager::Find());
  EXPECT_EQ(m = m->GetNextManager(), QyInputManager::Find());
  EXPECT_EQ(m = m->GetNextManager(), QyAudioManager::Find());
  EXPECT_EQ(m = m->GetNextManager(), QyMovieManager::Find());
  EXPECT_EQ(m = m->GetNextManager(), QyCameraManager::Find());
  EXPECT_EQ(m = m->GetNextManager(), QyWindowManager::Find());
  QyEngineBootstrap::Teardown();
  EXPECT_FALSE(QyEngineBootstrap::IsStarted());
  // A null head means that every manager has left the list, including those made by class
  // registrations and not only the ones looked up by name.
  EXPECT_EQ(QyApp::GetFirstManager(), nullptr);
  EXPECT_EQ(QyWindowManager::Find(), nullptr);
  QyEngineBootstrap::Startup();  // and it can run again
  EXPECT_NE(QyThreadManager::Find(), nullptr);
}

// Runs the program's main body from opening the window to the normal exit, with a single Escape
// key as the only input. What can be seen only while the program runs is copied out in the pass
// callback and compared after the main body has returned.
TEST_F(QyEngineBootstrapTest, ProgramOpensItsWindowAndClosesOnEscape) {
  std::vector<std::string> managersDuringRun;
  std::string title;
  // The names and the title have to be taken here, because the shutdown clears the names and
  // closes the window. The callback runs on every pass and overwrites both values, so the last
  // pass is the one that gets compared.
  app.onPass = [&](int) {
    managersDuringRun = ManagerNames();
    title = app.GetWindow()->Title();
  };
  // The key is tapped before the main body starts, so it has to wait in the simulated desktop
  // until the program reads its input. If it were lost, nothing else in this test would ask the
  // program to close.
  desktop.TapKey(kEscape);
  EXPECT_EQ(QyAppMain(desktop, ""), QY_EXIT_OK);
  EXPECT_EQ(title, "Calvorn");
  EXPECT_EQ(managersDuringRun, ExpectedManagerNames());
  // Shut down; the managers that class registrations made are gone: the
  // message, light, gadget, timeline and script managers with their classes at their
  // shutdown, the thread manager when the main body emptied the registry.
  // None of the others has a name left.
  EXPECT_EQ(ManagerNames(), (std::vector<std::string>(30, "NoName")));
  // These six account for the difference between the 36 managers during the run and the 30 unnamed
  // ones left now. The 30 belong to the bootstrap and stay on the list until Teardown, which the
  // fixture calls.
  EXPECT_EQ(QyTimelineManager::Find(), nullptr);
  EXPECT_EQ(QyScriptManager::Find(), nullptr);
  EXPECT_EQ(QyMessageManager::Find(), nullptr);
  EXPECT_EQ(QyLightManager::Find(), nullptr);
  EXPECT_EQ(QyGadgetManager::Find(), nullptr);
  EXPECT_EQ(QyThreadManager::Find(), nullptr);
  EXPECT_TRUE(desktop.liveWindows().empty());
  EXPECT_FALSE(app.RanAway());
}

// Passes are counted from zero. The letter key goes in at pass 0 and the click on the close button
// at pass 2, so a total of 3 shows two things: the letter did not end the program early, and no
// further pass began after the click.
TEST_F(QyEngineBootstrapTest, ProgramClosesOnTheCloseButton) {
  app.onPass = [&](int pass) {
    if (pass == 0) desktop.TapKey(kA);  // a key that is not ESC changes nothing
    if (pass == 2) desktop.ClickCloseButton(*app.GetWindow());
  };
  EXPECT_EQ(QyAppMain(desktop, ""), QY_EXIT_OK);
  EXPECT_EQ(app.Passes(), 3);
  // Exactly one question for one click. The callback was handed to the application in the
  // fixture's constructor, so a count of zero would mean that the window closed without asking it.
  EXPECT_EQ(closeAllowed.asked, 1);
  EXPECT_TRUE(desktop.liveWindows().empty());
}

}  // namespace

namespace {

// The engine-core registrations the bootstrap makes, checked against the
// class table.
class QyClassRegistrationTest : public QyEngineBootstrapTest {
 protected:
  // These tests call InitManagers directly instead of going through QyAppMain, which receives the
  // desktop as an argument. The application therefore has to be given it here, before any init.
  // The base fixture has already run Startup by this point.
  QyClassRegistrationTest() { app.SetInstance(&desktop); }

  // Finds a descriptor's position by comparing addresses, not names or tags, since several classes
  // share the tag QMUK. The result is signed so that -1 can mean "not registered".
  static std::int32_t RegistryIndex(const QyClassDesc* desc) {
    for (std::uint32_t i = 0; i < QyClassRegistry::GetCount(); ++i) {
      if (QyClassRegistry::GetAt(i) == desc) return static_cast<std::int32_t>(i);
    }
    return -1;
  }
};

// Holds sixteen core classes against their expected rows. Every descriptor is checked for its
// identity, its parent, its manager and whether it can be found by tag, and the order of the rows
// must agree with the order of registration.
TEST_F(QyClassRegistrationTest, EngineCoreClassesAreRegisteredInTheTablesOrder) {
  QyManagerBase* const none = nullptr;
  // The two manager columns differ on purpose. "manager" is the one the descriptor answers with,
  // and "listedBy" is the one that has the class in its list, or null. QyMessageManager has a
  // manager but no lister, while QyROSManager is listed by itself.
  struct Row {
    QyClassDesc* desc;
    const char* name;
    std::uint32_t tag;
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
  // The assertion stops the test when the init fails, since the checks below describe the state
  // after a complete init. A result of 1 means success.
  ASSERT_EQ(app.InitManagers(), 1);
  // Starts at -1 so that the first row passes with any valid index, while a class that is not
  // registered, also reported as -1, fails even there because -1 is not greater than -1.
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
    // The indexes have to rise but need not be adjacent. QySgTransformNode sits at index 93 and
    // QyThreadManager at 97, with other classes registered in between, and the order still counts
    // as right.
    EXPECT_GT(index, previous) << row.name;
    previous = index;
    // Found by tag only through the manager that lists it.
    QyClassDesc* found = nullptr;
    // The lookup needs both tag and size and returns 1 or 0. A class that is registered but listed
    // by no manager must give 0: QyChunkHeaderBase with its own tag and its size of 88 is not
    // found.
    EXPECT_EQ(QyClassRegistry::FindVTable(&found, row.tag, row.size), row.listedBy ? 1 : 0) << row.name;
    if (row.listedBy) {
      EXPECT_EQ(found, row.desc) << row.name;
      const QyArray<QyClassDesc*>& classes = row.listedBy->GetClasses();
      EXPECT_NE(std::find(classes.begin(), classes.end(), row.desc), classes.end()) << row.name;
    }
  }
  // The root class keeps a prototype but records no class.
  EXPECT_NE(QyNodeBase::StaticClassDesc()->GetDeleteObject(), nullptr);
  // The tag is that of QyDefFileNode, whose registered size is 312. With 300 the lookup has to
  // fail, so a matching tag is not enough when the stored size differs from the class in the
  // program.
  QyClassDesc* found = nullptr;
  EXPECT_EQ(QyClassRegistry::FindVTable(&found, QyMakeTag('Q', 'M', 'D', 'F'), 300), 0);

  // The static managers carry their tags; no prototype of a manager class
  // registered as a node is a manager.
  EXPECT_EQ(QyFileManager::Find()->GetClassId().m_uiTag, QyMakeTag('Q', 'F', 'I', 'M'));
  // The manager object carries QMWD, which is the tag of the class QyDefWorkspaceNode, and not the
  // QWSM under which its own class is registered. The other two managers checked here carry their
  // own class's tag.
  EXPECT_EQ(QyWorkspaceManager::Find()->GetClassId().m_uiTag, QyMakeTag('Q', 'M', 'W', 'D'));
  EXPECT_EQ(QyProjectManager::Find()->GetClassId().m_uiTag, QyMakeTag('Q', 'P', 'R', 'M'));
  // Each of these classes has two objects: the prototype kept in its descriptor and the working
  // manager made by the bootstrap. Both are managers by type, so the prototype must stay off the
  // application's list, or it would be treated as a second manager.
  for (QyClassDesc* desc : {QyROSManager::StaticClassDesc(), QyWorkspaceManager::StaticClassDesc(),
                            QyProjectManager::StaticClassDesc()}) {
    const QyDummyBaseClass* prototype = desc->GetDeleteObject();
    // Has to come before the comparisons. A null prototype differs from the manager and from
    // everything on the list, so the checks after it would pass without showing anything.
    ASSERT_NE(prototype, nullptr);
    EXPECT_NE(prototype, desc->GetManager());
    for (QyManagerBase* m = QyApp::GetFirstManager(); m; m = m->GetNextManager()) EXPECT_NE(m, prototype);
  }
  // Nodes made with a plain "new", not through the registry, still answer the manager their class
  // was registered with. QySgNode is registered without one and so answers null.
  const QyNodePtr workspace(new QyDefWorkspaceNode);
  EXPECT_EQ(workspace->GetManager(), QyWorkspaceManager::Find());
  const QyNodePtr node(new QySgNode);
  EXPECT_EQ(node->GetManager(), nullptr);
  app.ShutdownManagers();
}

// Follows the same few objects through shutdown, registry and bootstrap. After each stage it
// checks both what is gone and what must still be there, because the later stages rely on the
// earlier ones not going too far.
TEST_F(QyClassRegistrationTest, TeardownRunsInThreeStages) {
  ASSERT_EQ(app.InitManagers(), 1);
  // Kept so that the later checks can tell that this very object is still the working manager and
  // not a new one. The pointer is only compared; after the last stage it must not be followed.
  QyWorkspaceManager* workspaces = QyWorkspaceManager::Find();
  // 1. Each manager's shutdown empties its own class's descriptor: the
  // prototypes of the node-registered managers go, and the managers made by
  // manager registrations with them; the thread manager's class waits.
  app.ShutdownManagers();
  EXPECT_EQ(QyWorkspaceManager::StaticClassDesc()->GetDeleteObject(), nullptr);
  EXPECT_EQ(QyROSManager::StaticClassDesc()->GetDeleteObject(), nullptr);
  EXPECT_EQ(QyMessageManager::Find(), nullptr);
  EXPECT_NE(QyThreadManager::Find(), nullptr);
  // The prototype of the node class survives the managers' shutdown although the workspace
  // manager's own class has lost its prototype. It goes only when the registry is emptied in the
  // next stage.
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
  EXPECT_EQ(QyWorkspaceManager::Find(), nullptr);
  EXPECT_EQ(QyFileManager::Find(), nullptr);
  EXPECT_EQ(QyApp::GetFirstManager(), nullptr);
}

// A clock that holds each read made off the main thread for a quarter of a
// second, and says when the first has begun.
class HeldClock : public platform::Clock {
 public:
  // Takes the id of the thread whose reads must not be delayed. The test passes its own thread, so
  // only reads from other threads, such as the audio worker, are held up.
  explicit HeldClock(std::thread::id main) : m_main(main) {}
  // Records that a read from another thread has begun, wakes the waiting test and then stays
  // inside the call for 250 ms. The flag is never cleared, so later reads are delayed as well but
  // change nothing for the waiter.
  std::uint64_t NowNanoseconds() const override {
    if (std::this_thread::get_id() != m_main) {
      {
        // The inner block releases the mutex before the sleep. If it were held while sleeping,
        // WaitUntilHeld could not take it back and would return only when the read was over, and
        // the moment the test needs would have passed.
        const std::lock_guard<std::mutex> hold(m_mutex);
        m_held = true;
      }
      m_changed.notify_all();
      std::this_thread::sleep_for(std::chrono::milliseconds(250));
    }
    // The time never advances. Code that works out elapsed time from two reads of this clock gets
    // zero.
    return 1000;
  }
  void Sleep(std::uint32_t /*milliseconds*/) override {}
  bool WaitUntilHeld() {
    std::unique_lock<std::mutex> hold(m_mutex);
    // The condition is tested before waiting and after each wake-up, so a read that began earlier
    // is not missed and a spurious wake-up does no harm. After ten seconds the call returns the
    // flag as it stands, so a worker that never reads the clock fails the test instead of hanging
    // it.
    return m_changed.wait_for(hold, std::chrono::seconds(10), [this] { return m_held; });
  }

 private:
  std::thread::id m_main;
  // The members below are mutable because the platform's interface declares the read const, while
  // this clock has to lock, notify and set its flag inside that read.
  mutable std::mutex m_mutex;
  mutable std::condition_variable m_changed;
  mutable bool m_held = false;
};

// Arranges for Teardown to start while another thread is inside the clock manager. The steps have
// to keep their order: init starts the worker, the slow clock is installed, the test waits until a
// read is under way, and only then is the engine taken down.
TEST_F(QyClassRegistrationTest, TeardownStopsTheAudioWorkerBeforeTheClockItReadsGoes) {
  // A program taken down without its managers' shutdown (as tests do): the
  // audio worker is in the middle of reading the clock manager's time.
  ASSERT_EQ(app.InitManagers(), 1);
  QyAudioManagerBase* audio = QyAudioManagerBase::Find();
  ASSERT_NE(audio, nullptr);
  // Without a worker no other thread would read the clock, and the wait below could only run into
  // its time limit. Asserting it here names the real cause.
  ASSERT_TRUE(audio->HasWorker());
  HeldClock clock(std::this_thread::get_id());
  // The manager is given the address of a local object, so the clock must outlive every read made
  // through it. That holds because Teardown is called further down in this same scope, before the
  // local goes.
  QyClockManager::Get().SetClock(&clock);
  // From here there is at most the 250 ms of the held read in which to start the teardown. Slow
  // work added between this line and the Teardown call would let the read finish first, and the
  // test would no longer cover the case.
  ASSERT_TRUE(clock.WaitUntilHeld());
  // Without the worker stopped first, the clock manager is gone when the
  // read returns into it (a use after free under the sanitizers).
  QyEngineBootstrap::Teardown();
  EXPECT_EQ(QyClockManager::Find(), nullptr);
  EXPECT_EQ(QyAudioManagerBase::Find(), nullptr);
}

}  // namespace

namespace {

// Compares the components exactly, without a tolerance. That suits stored constants such as 0, 1
// and -1, which a float holds exactly, but not values that come out of a calculation. A NaN
// component never compares equal.
bool Same(const QyVector3& a, const QyVector3& b) {
  return a.x == b.x && a.y == b.y && a.z == b.z;
}

bool Same(const QyVector4& a, const QyVector4& b) {
  return a.x == b.x && a.y == b.y && a.z == b.z && a.w == b.w;
}

// The engine's whole class catalogue after start-up.
class QyClassCatalogueTest : public QyEngineBootstrapTest {
 protected:
  // As in the registration fixture, the application needs the desktop before InitManagers is
  // called by hand.
  QyClassCatalogueTest() { app.SetInstance(&desktop); }

  // The kind decides what a descriptor must hold. The first five keep a prototype: kRoot records
  // no class in its identity, kChunkHeader has no release hook, and the prototype of kManager is
  // the working manager itself. The last four keep neither prototype nor class, and the test
  // treats them alike; their names only record how the class was registered. Of these four, only
  // kByNameForManager rows have a manager.
  enum Kind {
    kNode,
    kUnmanaged,
    kRoot,
    kChunkHeader,
    kManager,
    kByIdentity,
    kByName,
    kByNameForManager,
    kNameAndSize,
  };

  // One registration: its place in the sequence, class, tag, kind, parent,
  // manager ("itself" for the manager kind), instance size, and whether its
  // manager lists it.
  struct Row {
    // Counts from one, so the registry index is this number less one. Row 84, QyDefFileNode, is
    // expected at index 83.
    std::uint32_t no;
    const char* name;
    const char* tag;
    Kind kind;
    const char* parent;
    // Null, "itself", or a key of Managers(). A name that is missing from that map makes the
    // lookup in the test throw, so a new manager has to be added there as well. "itself" marks a
    // class whose prototype is the manager.
    const char* manager;
    std::uint32_t size;
    bool listed;
  };

  // Packs the first four characters, so the text must have at least four. Case counts: "QPER" and
  // "QPEr" are two different classes in the table.
  static std::uint32_t Tag(const char* text) { return QyMakeTag(text[0], text[1], text[2], text[3]); }

  // The managers the catalogue names, by class name.
  static std::map<std::string, QyManagerBase*> Managers() {
    // Asks each class for its current object on every call. The pointers belong to the present
    // world only, so a map made before a Teardown must not be used after it. The message and
    // thread managers are absent because their rows say "itself".
    return {{"QyFileManager", QyFileManager::Find()},
            {"QyROSManager", QyROSManager::Find()},
            {"QyWorkspaceManager", QyWorkspaceManager::Find()},
            {"QyProjectManager", QyProjectManager::Find()},
            {"QyPhysicsManager", QyPhysicsManager::Find()},
            {"QyParticleManager", QyParticleManager::Find()},
            {"QyAudioManager", QyAudioManager::Find()},
            {"QyRampManager", QyRampManager::Find()},
            {"QyEntityManager", QyEntityManager::Find()},
            {"QyLightManager", QyLightManager::Find()},
            {"QyWindowManager", QyWindowManager::Find()},
            {"QyCameraManager", QyCameraManager::Find()},
            {"QyMaterialManager", QyMaterialManager::Find()},
            {"QySfxManager", QySfxManager::Find()},
            {"QyAreaManager", QyAreaManager::Find()},
            {"QyTextureManager", QyTextureManager::Find()},
            {"QyProjectorManager", QyProjectorManager::Find()},
            {"QyGadgetManager", QyGadgetManager::Find()},
            {"QyShadowManager", QyShadowManager::Find()},
            {"QyAmBXLiteManager", QyAmBXLiteManager::Find()},
            {"QyAnimationManager", QyAnimationManager::Find()},
            {"QySceneGraphManager", QySceneGraphManager::Find()},
            {"QyTimelineManager", QyTimelineManager::Find()},
            {"QyMovieManager", QyMovieManager::Find()},
            {"QyNavMeshManager", QyNavMeshManager::Find()},
            {"QyScriptManager", QyScriptManager::Find()}};
  }

  // Searches the manager's own class list for this very descriptor by address. The manager must
  // not be null; the caller checks that first.
  static bool IsListed(QyManagerBase* manager, const QyClassDesc* desc) {
    const QyArray<QyClassDesc*>& classes = manager->GetClasses();
    return std::find(classes.begin(), classes.end(), desc) != classes.end();
  }

  // Tells whether an object is one of the application's managers by comparing addresses along the
  // list. It takes the base type, so that any prototype can be asked about, including one that is
  // no manager at all.
  static bool OnManagerList(const QyDummyBaseClass* object) {
    for (QyManagerBase* m = QyApp::GetFirstManager(); m; m = m->GetNextManager()) {
      if (m == object) return true;
    }
    return false;
  }

  // The size is written out here, at the definition and in two registry counts in the tests below.
  // A new registration changes all of them together.
  static const Row kRows[245];
};

// Rows are in the order of registration, which is not the order of inheritance: row 1 names
// QySgTransformNode as its parent, and that class is row 94. To read one, take row 10. Index 9
// must hold QyDefParticleEmitterRingNode with tag QPER, size 504, parent QyDefParticleEmitterNode
// and the particle manager, and since it is listed, a lookup of QPER with 504 must return it. Rows
// 119 and 150 share the tag QETM, and neither is listed.
const QyClassCatalogueTest::Row QyClassCatalogueTest::kRows[245] = {
    {1, "QySgRigidBodyNode", "QRBI", kNode, "QySgTransformNode", "QyPhysicsManager", 988, true},
    {2, "QyCollObject_Mesh", "QCMN", kNode, "QyNodeBase", "QyPhysicsManager", 208, true},
    {3, "QyDefCollisionNode", "QCDN", kNode, "QyDefNode", "QyPhysicsManager", 192, true},
    {4, "QyDefCollisionHeader", "QCDH", kChunkHeader, "QyChunkHeaderBase", "QyPhysicsManager", 96, true},
    {5, "QyParticleManager", "QPAM", kNode, "QyManagerBase", "QyParticleManager", 216, false},
    {6, "QyDefParticleSystemNode", "QPSD", kNode, "QyDefTransformNode", "QyParticleManager", 272, true},
    {7, "QySgParticleSystemNode", "QPSI", kNode, "QySgTransformNode", "QyParticleManager", 600, true},
    {8, "QyDefParticleEmitterNode", "QPED", kNode, "QyDefTransformNode", "QyParticleManager", 492, true},
    {9, "QySgParticleEmitterNode", "QPEI", kNode, "QySgTransformNode", "QyParticleManager", 564, true},
    {10, "QyDefParticleEmitterRingNode", "QPER", kNode, "QyDefParticleEmitterNode", "QyParticleManager", 504,
     true},
    {11, "QySgParticleEmitterRingNode", "QPEr", kNode, "QySgParticleEmitterNode", "QyParticleManager", 568,
     true},
    {12, "QyDefParticleEmitterExtendedNode", "QPEX", kNode, "QyDefParticleEmitterNode", "QyParticleManager",
     504, true},
    {13, "QySgParticleEmitterExtendedNode", "QPEx", kNode, "QySgParticleEmitterNode", "QyParticleManager",
     576, true},
    {14, "QyDefParticleCollBase", "QPCD", kNode, "QyDefTransformNode", "QyParticleManager", 292, true},
    {15, "QySgParticleCollBase", "QPCI", kNode, "QySgTransformNode", "QyParticleManager", 536, true},
    {16, "QyDefParticleCollSphereNode", "QPCS", kNode, "QyDefParticleCollBase", "QyParticleManager", 296,
     true},
    {17, "QySgParticleCollSphereNode", "QPCs", kNode, "QySgParticleCollBase", "QyParticleManager", 540, true},
    {18, "QyDefParticleCollPlaneNode", "QPCP", kNode, "QyDefParticleCollBase", "QyParticleManager", 292,
     true},
    {19, "QySgParticleCollPlaneNode", "QPCp", kNode, "QySgParticleCollBase", "QyParticleManager", 536, true},
    {20, "QyDefParticleCollPlaneQuadNode", "QPCQ", kNode, "QyDefParticleCollBase", "QyParticleManager", 292,
     true},
    {21, "QySgParticleCollPlaneQuadNode", "QPCq", kNode, "QySgParticleCollBase", "QyParticleManager", 544,
     true},
    {22, "QyDefParticleCollCylinderNode", "QPCC", kNode, "QyDefParticleCollBase", "QyParticleManager", 300,
     true},
    {23, "QySgParticleCollCylinderNode", "QPCc", kNode, "QySgParticleCollBase", "QyParticleManager", 544,
     true},
    {24, "QyDefParticleCollDiskNode", "QPCK", kNode, "QyDefParticleCollBase", "QyParticleManager", 296, true},
    {25, "QySgParticleCollDiskNode", "QPCk", kNode, "QySgParticleCollBase", "QyParticleManager", 540, true},
    {26, "QyDefParticleCollWorldPhysicsObjectsNode", "QPCW", kNode, "QyDefParticleCollBase",
     "QyParticleManager", 292, true},
    {27, "QySgParticleCollWorldPhysicsObjectsNode", "QPCw", kNode, "QySgParticleCollBase",
     "QyParticleManager", 536, true},
    {28, "QyDefParticleForceBase", "QPFD", kNode, "QyDefTransformNode", "QyParticleManager", 320, true},
    {29, "QySgParticleForceBase", "QPFI", kNode, "QySgTransformNode", "QyParticleManager", 540, true},
    {30, "QyDefParticleForcePointNode", "QPFP", kNode, "QyDefParticleForceBase", "QyParticleManager", 320,
     true},
    {31, "QySgParticleForcePointNode", "QPFp", kNode, "QySgParticleForceBase", "QyParticleManager", 540,
     true},
    {32, "QyDefParticleForceDirectionalNode", "QPFL", kNode, "QyDefParticleForceBase", "QyParticleManager",
     320, true},
    {33, "QySgParticleForceDirectionalNode", "QPFl", kNode, "QySgParticleForceBase", "QyParticleManager", 540,
     true},
    {34, "QyDefParticleForceTwistNode", "QPFT", kNode, "QyDefParticleForceBase", "QyParticleManager", 320,
     true},
    {35, "QySgParticleForceTwistNode", "QPFt", kNode, "QySgParticleForceBase", "QyParticleManager", 540,
     true},
    {36, "QyDefParticleForceConeNode", "QPFC", kNode, "QyDefParticleForceBase", "QyParticleManager", 328,
     true},
    {37, "QySgParticleForceConeNode", "QPFc", kNode, "QySgParticleForceBase", "QyParticleManager", 540, true},
    {38, "QyDefParticleForceBidirectionalNode", "QPFB", kNode, "QyDefParticleForceBase", "QyParticleManager",
     324, true},
    {39, "QySgParticleForceBidirectionalNode", "QPFb", kNode, "QySgParticleForceBase", "QyParticleManager",
     540, true},
    {40, "QyDefParticleForceFunnelNode", "QPFF", kNode, "QyDefParticleForceBase", "QyParticleManager", 336,
     true},
    {41, "QySgParticleForceFunnelNode", "QPFf", kNode, "QySgParticleForceBase", "QyParticleManager", 540,
     true},
    {42, "QyDefParticleAttributeVolumeBase", "QPAD", kNode, "QyDefTransformNode", "QyParticleManager", 268,
     true},
    {43, "QySgParticleAttributeVolumeBase", "QPAI", kNode, "QySgTransformNode", "QyParticleManager", 520,
     true},
    {44, "QyDefParticleAttributeVolumeSphere", "QPAS", kNode, "QyDefParticleAttributeVolumeBase",
     "QyParticleManager", 268, true},
    {45, "QySgParticleAttributeVolumeSphere", "QPAs", kNode, "QySgParticleAttributeVolumeBase",
     "QyParticleManager", 532, true},
    {46, "QyDefParticleAttributeVolumeBox", "QPAB", kNode, "QyDefParticleAttributeVolumeBase",
     "QyParticleManager", 268, true},
    {47, "QySgParticleAttributeVolumeBox", "QPAb", kNode, "QySgParticleAttributeVolumeBase",
     "QyParticleManager", 520, true},
    {48, "QyDefParticleAntiCollisionBase", "QPND", kNode, "QyDefTransformNode", "QyParticleManager", 268,
     true},
    {49, "QySgParticleAntiCollisionBase", "QPNI", kNode, "QySgTransformNode", "QyParticleManager", 524, true},
    {50, "QyDefParticleAntiCollisionSphere", "QPNS", kNode, "QyDefParticleAntiCollisionBase",
     "QyParticleManager", 272, true},
    {51, "QySgParticleAntiCollisionSphere", "QPNs", kNode, "QySgParticleAntiCollisionBase",
     "QyParticleManager", 528, true},
    {52, "QyDefParticleNodeBase", "QPPD", kNode, "QyDefRenderNode", "QyParticleManager", 428, true},
    {53, "QySgParticleNodeBase", "QPPI", kNode, "QySgRenderNode", "QyParticleManager", 1880, true},
    {54, "QyDefRain", "QPRR", kNode, "QyDefTransformNode", "QyParticleManager", 304, true},
    {55, "QySgRain", "QPRr", kNode, "QySgTransformNode", "QyParticleManager", 576, true},
    {56, "QyDefRipples", "QPRP", kNode, "QyDefTransformNode", "QyParticleManager", 308, true},
    {57, "QySgRipples", "QPRp", kNode, "QySgTransformNode", "QyParticleManager", 596, true},
    {58, "QyDefDeathTriggerParticleNode", "QPPG", kNode, "QyDefBasicParticleNode", "QyParticleManager", 612,
     true},
    {59, "QySgDeathTriggerParticleNode", "QPPg", kNode, "QySgBasicParticleNode", "QyParticleManager", 1936,
     true},
    {60, "QyDefBasicSingleMatParticleNode", "QPPM", kNode, "QyDefBasicParticleNode", "QyParticleManager", 612,
     true},
    {61, "QySgBasicSingleMatParticleNode", "QPPm", kNode, "QySgBasicParticleNode", "QyParticleManager", 1888,
     true},
    {62, "QyDef2DTracerParticleNode", "QPPA", kNode, "QyDefTracerParticleNode", "QyParticleManager", 628,
     true},
    {63, "QySg2DTracerParticleNode", "QPPa", kNode, "QySgTracerParticleNode", "QyParticleManager", 1888,
     true},
    {64, "QyDefRefractionParticleNode", "QPPR", kNode, "QyDefBasicParticleNode", "QyParticleManager", 612,
     true},
    {65, "QySgRefractionParticleNode", "QPPr", kNode, "QySgBasicParticleNode", "QyParticleManager", 1888,
     true},
    {66, "QyDef2DParticleNode", "QPPW", kNode, "QyDefBasicParticleNode", "QyParticleManager", 612, true},
    {67, "QySg2DParticleNode", "QPPw", kNode, "QySgBasicParticleNode", "QyParticleManager", 1888, true},
    {68, "QyDefOrientatedParticleNode", "QPPO", kNode, "QyDefBasicParticleNode", "QyParticleManager", 728,
     true},
    {69, "QySgOrientatedParticleNode", "QPPo", kNode, "QySgBasicParticleNode", "QyParticleManager", 1892,
     true},
    {70, "QyDefTracerParticleNode", "QPPT", kNode, "QyDefBasicParticleNode", "QyParticleManager", 628, true},
    {71, "QySgTracerParticleNode", "QPPt", kNode, "QySgBasicParticleNode", "QyParticleManager", 1888, true},
    {72, "QyDefLitParticleNode", "QPPL", kNode, "QyDefBasicParticleNode", "QyParticleManager", 612, true},
    {73, "QySgLitParticleNode", "QPPl", kNode, "QySgBasicParticleNode", "QyParticleManager", 1888, true},
    {74, "QyDefBasicParticleNode", "QPPB", kNode, "QyDefStaticParticleNode", "QyParticleManager", 612, true},
    {75, "QySgBasicParticleNode", "QPPb", kNode, "QySgStaticParticleNode", "QyParticleManager", 1888, true},
    {76, "QyDefStaticParticleNode", "QPPS", kNode, "QyDefParticleNodeBase", "QyParticleManager", 548, true},
    {77, "QySgStaticParticleNode", "QPPs", kNode, "QySgParticleNodeBase", "QyParticleManager", 1884, true},
    {78, "QyAudioManagerBase", "QAUM", kNode, "QyManagerBase", "QyAudioManager", 344, true},
    {79, "QyDefAudioNode", "QAUD", kNode, "QyDefTransformNode", "QyAudioManager", 372, true},
    {80, "QySgAudioNode", "QAUI", kNode, "QySgTransformNode", "QyAudioManager", 640, true},
    {81, "QyDefAudioHeader", "QAUH", kChunkHeader, "QyChunkHeaderBase", "QyAudioManager", 160, false},
    {82, "QyDefDirectorNode", "QDID", kNode, "QyDefTransformNode", "QyAudioManager", 292, true},
    {83, "QySgDirectorNode", "QDII", kNode, "QySgTransformNode", "QyAudioManager", 560, true},
    {84, "QyDefFileNode", "QMDF", kNode, "QyDefNode", "QyFileManager", 312, true},
    {85, "QyFileManager", "QFIM", kByIdentity, "QyManagerBase", nullptr, 208, false},
    {86, "QyChunkHeaderBase", "QMUK", kNameAndSize, nullptr, nullptr, 88, false},
    {87, "QyNodeBase", "QCNB", kRoot, nullptr, nullptr, 80, false},
    {88, "QySgNode", "QCSN", kUnmanaged, "QyNodeBase", nullptr, 204, false},
    {89, "QyManagerBase", "QMUK", kByName, "QyNodeBase", nullptr, 160, false},
    {90, "QyROSManager", "QMRM", kNode, "QyManagerBase", "QyROSManager", 2340, true},
    {91, "QyDefNode", "QBDN", kUnmanaged, "QyNodeBase", nullptr, 184, false},
    {92, "QyMessageManager", "QMMM", kManager, "QyManagerBase", "itself", 9172, false},
    {93, "QyDefTransformNode", "QDTN", kUnmanaged, "QyDefNode", nullptr, 268, false},
    {94, "QySgTransformNode", "QSTn", kUnmanaged, "QySgNode", nullptr, 516, false},
    {95, "QyRampManager", "QRRM", kNode, "QyManagerBase", "QyRampManager", 160, false},
    {96, "QyDefRamp", "QRRD", kNode, "QyDefNode", "QyRampManager", 256, true},
    {97, "QySgRamp", "QRRI", kNode, "QySgNode", "QyRampManager", 260, true},
    {98, "QyThreadManager", "QMTM", kManager, "QyManagerBase", "itself", 196, false},
    {99, "QyDefSetAttr", "QRSA", kNode, "QyDefNode", "QyRampManager", 204, true},
    {100, "QySgSetAttr", "QRSa", kNode, "QySgNode", "QyRampManager", 232, true},
    {101, "QyRampMultiPointBezier2D", "QRBT", kNode, "QyDefRamp", "QyRampManager", 332, true},
    {102, "QyDefRampMultiPointBezier1D", "QRBO", kNode, "QyDefRamp", "QyRampManager", 304, true},
    {103, "QyDefRampMultiPointLinear", "QRML", kNode, "QyDefRamp", "QyRampManager", 280, true},
    {104, "QyDefRampRandom", "QRRN", kNode, "QyDefRamp", "QyRampManager", 256, true},
    {105, "QySgRampRandom", "QRRn", kNode, "QySgRamp", "QyRampManager", 272, true},
    {106, "QyDefRampSinWave", "QRSW", kNode, "QyDefRamp", "QyRampManager", 264, true},
    {107, "QyDefRampLinear", "QRLL", kNode, "QyDefRamp", "QyRampManager", 256, true},
    {108, "QyDefWorkspaceNode", "QMWD", kNode, "QyDefNode", "QyWorkspaceManager", 196, true},
    {109, "QyWorkspaceManager", "QWSM", kNode, "QyManagerBase", "QyWorkspaceManager", 208, false},
    {110, "QyDefProjectNode", "QMPD", kNode, "QyDefNode", "QyProjectManager", 232, true},
    {111, "QyProjectManager", "QPRM", kNode, "QyManagerBase", "QyProjectManager", 184, false},
    {112, "QyResEntityBase", "QMUK", kByNameForManager, "QyNodeBase", "QyEntityManager", 192, false},
    {113, "QyResEntity", "QMER", kNode, "QyResEntityBase", "QyEntityManager", 344, true},
    {114, "QyDefEntityNode", "QMDE", kNode, "QyDefRenderNode", "QyEntityManager", 368, true},
    {115, "QySgEntityNode", "QSEN", kNode, "QySgRenderNode", "QyEntityManager", 1868, true},
    {116, "QyDefEntityHeader", "QEDH", kChunkHeader, "QyChunkHeaderBase", "QyEntityManager", 240, true},
    {117, "QyDefRenderTargetHeader", "QTDH", kChunkHeader, "QyChunkHeaderBase", "QyEntityManager", 240, true},
    {118, "QyDefRenderTargetNode", "QTDN", kNode, "QyDefEntityNode", "QyEntityManager", 384, false},
    {119, "QyEntityManager", "QETM", kNode, "QyManagerBase", "QyEntityManager", 172, false},
    {120, "QyLightManager", "QLIM", kManager, "QyManagerBase", "itself", 7028, true},
    {121, "QyDefLightHeader", "QLDH", kChunkHeader, "QyChunkHeaderBase", "QyLightManager", 192, true},
    {122, "QyDefLightNode", "QDLN", kNode, "QyDefTransformNode", "QyLightManager", 312, true},
    {123, "QySgLightNode", "QSLN", kNode, "QySgTransformNode", "QyLightManager", 548, true},
    {124, "QySgWindowNode", "QWIN", kNode, "QySgNode", "QyWindowManager", 1644, true},
    {125, "QyWindowManagerBase", "QWIM", kNode, "QyManagerBase", "QyWindowManager", 428, true},
    {126, "QyCameraManager", "QCAM", kNode, "QyManagerBase", "QyCameraManager", 180, false},
    {127, "QySgCameraHeader", "QCIH", kChunkHeader, "QyChunkHeaderBase", "QyCameraManager", 176, true},
    {128, "QySgCameraNode", "QCIN", kNode, "QySgTransformNode", "QyCameraManager", 1152, true},
    {129, "QyDefCameraHeader", "QCEH", kChunkHeader, "QyChunkHeaderBase", "QyCameraManager", 184, true},
    {130, "QyDefCameraNode", "QCEN", kNode, "QyDefTransformNode", "QyCameraManager", 308, true},
    {131, "QyMaterialManagerBase", "QMAM", kByIdentity, "QyManagerBase", nullptr, 240, false},
    {132, "QyMaterialManager", "QMAT", kNode, "QyMaterialManagerBase", "QyMaterialManager", 240, false},
    {133, "QyDefMaterialHeader", "QMDH", kChunkHeader, "QyChunkHeaderBase", "QyMaterialManager", 208, true},
    {134, "QyDefFilter", "QXFD", kNode, "QyDefNode", "QySfxManager", 184, true},
    {135, "QySgFilter", "QXFI", kNode, "QySgNode", "QySfxManager", 348, true},
    {136, "QyDefFilterColour", "QXFC", kNode, "QyDefNode", "QySfxManager", 216, true},
    {137, "QySfxManager", "QMSX", kNode, "QyManagerBase", "QySfxManager", 180, true},
    {138, "QySgGammaCorrection", "QXGI", kNode, "QySgNode", "QySfxManager", 1304, true},
    {139, "QyDefMotionBlur", "QXMB", kNode, "QyDefNode", "QySfxManager", 184, true},
    {140, "QySgMotionBlur", "QXMb", kNode, "QySgNode", "QySfxManager", 376, true},
    {141, "QyDefAreaHeader", "QMAH", kChunkHeader, "QyChunkHeaderBase", "QyAreaManager", 232, true},
    {142, "QyDefAreaNode", "QDAN", kNode, "QyDefEntityNode", "QyAreaManager", 448, true},
    {143, "QySgAreaNode", "QSAN", kNode, "QySgEntityNode", "QyAreaManager", 1896, true},
    {144, "QyAreaManager", "QARM", kByIdentity, "QyManagerBase", nullptr, 164, false},
    {145, "QyResTextureBase", "QMUK", kByNameForManager, "QyNodeBase", "QyTextureManager", 176, false},
    {146, "QyResTexture", "QMTR", kNode, "QyResTextureBase", "QyTextureManager", 192, true},
    {147, "QyResTextureHeader", "QMTH", kChunkHeader, "QyChunkHeaderBase", "QyTextureManager", 88, true},
    {148, "QyDefTextureNode", "QMDT", kNode, "QyDefNode", "QyTextureManager", 188, true},
    {149, "QyTextureManagerBase", "QMUK", kByName, "QyManagerBase", nullptr, 236, false},
    {150, "QyTextureManager", "QETM", kNode, "QyTextureManagerBase", "QyTextureManager", 260, false},
    {151, "QyDefSfxScreenFlash", "QXSF", kNode, "QyDefNode", "QySfxManager", 208, true},
    {152, "QySgSfxScreenFlash", "QXSf", kNode, "QySgNode", "QySfxManager", 224, true},
    {153, "QySgRenderNode", "QSRN", kUnmanaged, "QySgTransformNode", nullptr, 1868, false},
    {154, "QyDefRenderNode", "QDRN", kUnmanaged, "QyDefTransformNode", nullptr, 368, false},
    {155, "QyDefMaterialNode", "QMDN", kNode, "QyDefNode", "QyMaterialManager", 400, true},
    {156, "QyDefProjectorHeader", "QPDH", kChunkHeader, "QyChunkHeaderBase", "QyProjectorManager", 240, true},
    {157, "QyDefProjectorNode", "QPDN", kNode, "QyDefEntityNode", "QyProjectorManager", 384, false},
    {158, "QyProjectorManager", "QMUK", kByName, "QyManagerBase", nullptr, 684, false},
    {159, "QyGadgetManager", "QGTM", kManager, "QyManagerBase", "itself", 168, true},
    {160, "QyDefRtReflectorNode", "QMUK", kByNameForManager, "QyDefRuntimeEntityNode", "QyGadgetManager", 376,
     false},
    {161, "QyDefGridNode", "QGGD", kNode, "QyDefRuntimeEntityNode", "QyGadgetManager", 368, false},
    {162, "QySgGadNode", "QGGI", kNode, "QySgEntityNode", "QyGadgetManager", 1868, false},
    {163, "QyDefControllerNode", "QGCD", kNode, "QyDefNode", "QyGadgetManager", 184, true},
    {164, "QySgControllerNode", "QGCI", kNode, "QySgNode", "QyGadgetManager", 204, true},
    {165, "QyDefShadowHeader", "QSHH", kChunkHeader, "QyChunkHeaderBase", "QyShadowManager", 240, true},
    {166, "QyDefShadowProjectorNode", "QSHD", kNode, "QyDefEntityNode", "QyShadowManager", 384, false},
    {167, "QyShadowManager", "QSHM", kNode, "QyManagerBase", "QyShadowManager", 36556, false},
    {168, "QyDefReflectorHeader", "QRDH", kChunkHeader, "QyChunkHeaderBase", "QyEntityManager", 248, true},
    {169, "QyDefReflectorNode", "QRDN", kNode, "QyDefEntityNode", "QyEntityManager", 388, true},
    {170, "QySgReflectorNode", "QRIN", kNode, "QySgEntityNode", "QyEntityManager", 1924, true},
    {171, "QyDefCubeEnvHeader", "QCVH", kChunkHeader, "QyChunkHeaderBase", "QyEntityManager", 240, true},
    {172, "QyDefCubeEnvNode", "QCVD", kNode, "QyDefEntityNode", "QyEntityManager", 448, true},
    {173, "QySgCubeEnvNode", "QCVI", kNode, "QySgEntityNode", "QyEntityManager", 1916, true},
    {174, "QyDefLocatorHeader", "QODH", kChunkHeader, "QyChunkHeaderBase", "QyEntityManager", 160, true},
    {175, "QyDefLocatorNode", "QODN", kNode, "QyDefTransformNode", "QyEntityManager", 268, true},
    {176, "QySgLocatorNode", "QOIN", kNode, "QySgTransformNode", "QyEntityManager", 516, true},
    {177, "QyDefRuntimeEntityNode", "QMUK", kByNameForManager, "QyDefRuntimeEntityNodeBase",
     "QyEntityManager", 368, false},
    {178, "QyDefFollowSplineNode", "QXFS", kNode, "QyDefTransformNode", "QySfxManager", 364, true},
    {179, "QySgFollowSplineNode", "QXFs", kNode, "QySgTransformNode", "QySfxManager", 976, true},
    {180, "QyDefSfxTV", "QXTV", kNode, "QyDefNode", "QySfxManager", 188, true},
    {181, "QySgSfxTV", "QXTv", kNode, "QySgNode", "QySfxManager", 700, true},
    {182, "QyDefSfxHeatHaze", "QXHH", kNode, "QyDefNode", "QySfxManager", 184, true},
    {183, "QySgSfxHeatHaze", "QXHh", kNode, "QySgNode", "QySfxManager", 1256, true},
    {184, "QyDefBloomFilter", "QXBF", kNode, "QyDefNode", "QySfxManager", 184, true},
    {185, "QySgBloomFilter", "QXBf", kNode, "QySgNode", "QySfxManager", 240, true},
    {186, "QyDefSfxLightningNode", "QXLS", kNode, "QyDefTransformNode", "QySfxManager", 420, true},
    {187, "QySgSfxLightningNode", "QXLs", kNode, "QySgTransformNode", "QySfxManager", 708, true},
    {188, "QyDefSfxBranchedLightningNode", "QXLB", kNode, "QyDefSfxLightningNode", "QySfxManager", 452, true},
    {189, "QySgSfxBranchedLightningNode", "QXLb", kNode, "QySgSfxLightningNode", "QySfxManager", 732, true},
    {190, "QyDefSfxSplineLightningNode", "QXLP", kNode, "QyDefTransformNode", "QySfxManager", 368, true},
    {191, "QySgSfxSplineLightningNode", "QXLp", kNode, "QySgTransformNode", "QySfxManager", 764, true},
    {192, "QyDefSfxArcCylinderNode", "QXSC", kNode, "QyDefRenderNode", "QySfxManager", 396, true},
    {193, "QySgSfxArcCylinderNode", "QXSc", kNode, "QySgRenderNode", "QySfxManager", 2044, true},
    {194, "QySgJovCentrifuge", "QXAf", kNode, "QySgNode", "QySfxManager", 364, true},
    {195, "QyDefBloom", "QXBB", kNode, "QyDefNode", "QySfxManager", 184, true},
    {196, "QySgBloom", "QXBb", kNode, "QySgNode", "QySfxManager", 280, true},
    {197, "QyDefSfxPlacer", "QXPP", kNode, "QyDefNode", "QySfxManager", 184, true},
    {198, "QySgSfxPlacer", "QXPp", kNode, "QySgNode", "QySfxManager", 228, true},
    {199, "QyDefRuntimeEntityNodeBase", "QMUK", kByNameForManager, "QyDefEntityNode", "QyEntityManager", 368,
     false},
    // The timelines and the movies, after the catalogue.
    {200, "QyTimelineManager", "QTLM", kManager, "QyManagerBase", "itself", 160, true},
    {201, "QyDefTimelineNode", "QTLD", kNode, "QyDefTransformNode", "QyTimelineManager", 268, true},
    {202, "QySgTimelineNode", "QTLS", kNode, "QySgTransformNode", "QyTimelineManager", 516, true},
    {203, "QyDefTimeLineEventNode", "QEVD", kNode, "QyDefTimeLineEventNodeBase", "QyTimelineManager", 284,
     true},
    {204, "QySgTimeLineEventNode", "QEBS", kNode, "QySgNode", "QyTimelineManager", 224, true},
    {205, "QyDefTimeLineEventNodeBase", "QEVB", kNode, "QyDefNode", "QyTimelineManager", 192, true},
    {206, "QyDefEventNode", "QEvD", kNode, "QyDefNode", "QyTimelineManager", 236, true},
    {207, "QySgEventNode", "QEvS", kNode, "QySgNode", "QyTimelineManager", 224, true},
    {208, "QyDefTimeLineFlowControlEventNode", "QEFD", kNode, "QyDefTimeLineEventNodeBase",
     "QyTimelineManager", 200, true},
    {209, "QySgTimeLineFlowControlEventNode", "QEFS", kNode, "QySgNode", "QyTimelineManager", 220, true},
    {210, "QyMovieManager", "QMUK", kByName, "QyManagerBase", nullptr, 160, false},
    {211, "QyDefMovieNodeBase", "QMOB", kNode, "QyDefNode", "QyMovieManager", 228, false},
    {212, "QyDefMovieNode", "QMOD", kNode, "QyDefMovieNodeBase", "QyMovieManager", 232, false},
    {213, "QyDefMovieHeader", "QMOH", kChunkHeader, "QyChunkHeaderBase", "QyMovieManager", 88, false},
    {214, "QySgMovieNode", "QMOS", kNode, "QySgNode", "QyMovieManager", 236, false},
    // The navigation meshes and the script nodes, after the catalogue.
    {215, "QyNavMeshManager", "QNMM", kNode, "QyManagerBase", "QyNavMeshManager", 3072, true},
    {216, "QyResNavMesh", "QNRN", kNode, "QyCollObject_Mesh", "QyNavMeshManager", 224, true},
    {217, "QyDefNavMeshNode", "QNDN", kNode, "QyDefCollisionNode", "QyNavMeshManager", 192, false},
    {218, "QyDefNavMeshHeader", "QNDH", kChunkHeader, "QyChunkHeaderBase", "QyNavMeshManager", 96, true},
    {219, "QyScriptManager", "QSPM", kManager, "QyManagerBase", "itself", 160, true},
    {220, "QyDefScriptNode", "QSPD", kNode, "QyDefTransformNode", "QyScriptManager", 272, true},
    {221, "QySgScriptNode", "QSPS", kNode, "QySgTransformNode", "QyScriptManager", 516, true},
    // The scene graph and the animation classes, after the catalogue.
    {222, "QySceneGraphManager", "QSCM", kNode, "QyManagerBase", "QySceneGraphManager", 528, false},
    {223, "QyDefSceneNode", "QSDN", kNode, "QyDefNode", "QySceneGraphManager", 216, true},
    {224, "QySgSceneNode", "QSCN", kNode, "QySgNode", "QySceneGraphManager", 236, true},
    {225, "QyDefSceneHeader", "QSDH", kChunkHeader, "QyChunkHeaderBase", "QySceneGraphManager", 120, true},
    {226, "QyAnimationManager", "QANM", kNode, "QyManagerBase", "QyAnimationManager", 164, false},
    {227, "QyDefAnimatorHeader", "QMAD", kChunkHeader, "QyChunkHeaderBase", "QyAnimationManager", 120, true},
    {228, "QySgAnimatorHeader", "QMAI", kChunkHeader, "QyChunkHeaderBase", "QyAnimationManager", 88, true},
    {229, "QyResAnimStreamNode", "QARN", kNode, "QyNodeBase", "QyAnimationManager", 104, true},
    {230, "QyDefAnimHeader", "QADH", kChunkHeader, "QyChunkHeaderBase", "QyAnimationManager", 120, true},
    {231, "QyDefAnimStreamNode", "QADN", kNode, "QyDefNode", "QyAnimationManager", 216, true},
    {232, "QyDefAnimatorNode", "QAMD", kNode, "QyDefNode", "QyAnimationManager", 264, true},
    {233, "QySgAnimatorNode", "QAMS", kNode, "QySgNode", "QyAnimationManager", 296, true},
    {234, "QySgAnimStreamNode", "QASN", kNode, "QySgNode", "QyAnimationManager", 256, true},
    {235, "SgNodeJovFaceAnimator", "QMUK", kByName, "QySgTransformNode", nullptr, 0, false},
    {236, "QyAmBXLiteManager", "QABM", kNode, "QyManagerBase", "QyAmBXLiteManager", 164, false},
    {237, "QyDefAmBxLiteNode", "QABX", kNode, "QyDefNode", "QyAmBXLiteManager", 184, true},
    {238, "QySgAmBxLiteNode", "QABx", kNode, "QySgNode", "QyAmBXLiteManager", 224, true},
    {239, "QyDefAmBXLiteScriptNode", "QABS", kNode, "QyDefNode", "QyAmBXLiteManager", 192, true},
    {240, "QySgAmBXLiteScriptNode", "QABs", kNode, "QySgNode", "QyAmBXLiteManager", 212, true},
    {241, "QyDefAmBXLiteObjectNode", "QABO", kNode, "QyDefTransformNode", "QyAmBXLiteManager", 296, true},
    {242, "QySgAmBXLiteObjectNode", "QABo", kNode, "QySgTransformNode", "QyAmBXLiteManager", 576, true},
    {243, "QyDefAmBXLiteActionNode", "QABA", kNode, "QyDefNode", "QyAmBXLiteManager", 208, true},
    {244, "QySgAmBXLiteActionNode", "QABa", kNode, "QySgNode", "QyAmBXLiteManager", 216, true},
    {245, "QySgThumbnail", "QXTN", kNode, "QySgNode", "QySfxManager", 208, false},
};

// Walks the table and the registry side by side. Each row fixes the descriptor's identity, then
// what its kind keeps, then what its prototype answers about itself, and last whether it can be
// looked up. A class inserted in the middle of the sequence makes every later row fail, so the
// first failure is the one to read.
TEST_F(QyClassCatalogueTest, EveryRegistrationMatchesItsRowInSequence) {
  ASSERT_EQ(app.InitManagers(), 1);
  // Must hold before the loop indexes the registry by row number. It also catches a class
  // registered after the last row, which the loop would never visit.
  ASSERT_EQ(QyClassRegistry::GetCount(), 245u);
  const std::map<std::string, QyManagerBase*> managers = Managers();
  // A manager missing here would give a null expectation below, and a descriptor that wrongly has
  // no manager would then pass.
  for (const auto& [name, manager] : managers) ASSERT_NE(manager, nullptr) << name;
  for (const Row& row : kRows) {
    SCOPED_TRACE(row.name);
    const QyClassDesc* desc = QyClassRegistry::GetAt(row.no - 1);
    ASSERT_NE(desc, nullptr);
    EXPECT_STREQ(desc->GetName().GetText(), row.name);
    EXPECT_EQ(desc->IsRegistered(), 1u);
    EXPECT_EQ(desc->GetClassId().m_uiTag, Tag(row.tag));
    EXPECT_EQ(desc->GetClassId().m_uiInstanceSize, row.size);
    if (row.parent) {
      ASSERT_NE(desc->GetParent(), nullptr);
      // The parent is compared by name because the table holds only text. Its own descriptor is
      // checked when the loop reaches the parent's row.
      EXPECT_STREQ(desc->GetParent()->GetName().GetText(), row.parent);
    } else {
      EXPECT_EQ(desc->GetParent(), nullptr);
    }

    // What each kind keeps: a prototype (with or without its release hook),
    // the class in the identity, the manager.
    const bool prototype = row.kind == kNode || row.kind == kUnmanaged || row.kind == kRoot ||
                           row.kind == kChunkHeader || row.kind == kManager;
    // The next three checks separate the kinds that keep a prototype. A chunk header row expects a
    // prototype and a class but no release hook; the root row expects a prototype and a hook but
    // no class; a row registered by name only expects none of the three.
    EXPECT_EQ(desc->GetDeleteObject() != nullptr, prototype);
    EXPECT_EQ(desc->GetReleaseHookObject() != nullptr, prototype && row.kind != kChunkHeader);
    EXPECT_EQ(desc->GetClassId().m_pClass != nullptr, prototype && row.kind != kRoot);
    QyManagerBase* manager = nullptr;
    if (row.manager && std::strcmp(row.manager, "itself") == 0) {
      // For "itself" the expected manager is taken from the descriptor's own prototype. That alone
      // would be circular, which is why the object must also be found on the application's list.
      manager = dynamic_cast<QyManagerBase*>(desc->GetDeleteObject());
      ASSERT_NE(manager, nullptr);
      EXPECT_TRUE(OnManagerList(manager));  // the prototype is the working manager
    } else if (row.manager) {
      manager = managers.at(row.manager);
    }
    EXPECT_EQ(desc->GetManager(), manager);

    // The prototype answers its own class and manager; no prototype stays
    // on the manager list unless it is the manager.
    if (const QyDummyBaseClass* object = desc->GetDeleteObject()) {
      // A prototype is either a node or a chunk header. Headers are not nodes and are asked only
      // for their class, while a node must also give the right manager and carry the tag of its
      // row.
      if (const auto* node = dynamic_cast<const QyNodeBase*>(object)) {
        EXPECT_EQ(node->GetClassDesc(), desc);
        EXPECT_EQ(node->GetManager(), manager);
        EXPECT_EQ(node->GetClassId().m_uiTag, Tag(row.tag));
      } else {
        const auto* header = dynamic_cast<const QyChunkHeaderBase*>(object);
        ASSERT_NE(header, nullptr);
        EXPECT_EQ(header->GetClassDesc(), desc);
      }
      EXPECT_EQ(OnManagerList(object), row.kind == kManager);
    }

    // Listed classes are listed by their own manager and found by tag and
    // size; the others by no lookup.
    if (manager) {
      // Asked only when there is a manager to ask. Every row without a manager also has "listed"
      // false, so the lookup below covers those.
      EXPECT_EQ(IsListed(manager, desc), row.listed);
    }
    QyClassDesc* found = nullptr;
    // Many rows share the tag QMUK, and none of them is listed, so all of these lookups must fail.
    // For a listed class the tag and size together have to lead back to this same descriptor and
    // no other.
    EXPECT_EQ(QyClassRegistry::FindVTable(&found, desc->GetClassId().m_uiTag, row.size), row.listed ? 1 : 0);
    if (row.listed) {
      EXPECT_EQ(found, desc);
    }
  }
  app.ShutdownManagers();
}

// This class is registered by name only, with the shared tag QMUK and a size of 0, so no lookup by
// tag can reach it. The test finds it by name and then shows that an object can be made only by
// its constructor, over an existing entity.
TEST_F(QyClassCatalogueTest, TheFaceAnimatorIsFoundByNameAndMadeOnlyOverAnEntity) {
  const QyClassDesc* found = nullptr;
  // The scan stops at the first match, and the pointer stays null when there is none. The
  // assertion after the loop catches that before the descriptor is used.
  for (std::uint32_t i = 0; i < QyClassRegistry::GetCount() && !found; ++i) {
    if (std::strcmp(QyClassRegistry::GetAt(i)->GetName().GetText(), "SgNodeJovFaceAnimator") == 0)
      found = QyClassRegistry::GetAt(i);
  }
  ASSERT_EQ(found, SgNodeJovFaceAnimator::StaticClassDesc());
  EXPECT_TRUE(QyClassDesc::IsKindOf(found, QySgTransformNode::StaticClassDesc()));
  // The registry cannot make one: its identity names no class.
  EXPECT_EQ(QyClassDesc::CreateInstance(&found->GetClassId()), nullptr);

  // Made over an entity (here one without an animator, so the face is inert),
  // it answers its registered class.
  QyNodePtr entity(new QySgEntityNode);
  // The face is built over a raw pointer to the entity. The entity is declared first, so when the
  // scope ends the face is released before it.
  QyNodePtr face(new SgNodeJovFaceAnimator(static_cast<QySgEntityNode*>(entity.Get())));
  EXPECT_EQ(face->GetClassDesc(), found);
  EXPECT_TRUE(QyClassDesc::IsKindOf(face->GetClassDesc(), QySgTransformNode::StaticClassDesc()));
  EXPECT_TRUE(static_cast<SgNodeJovFaceAnimator*>(face.Get())->IsInert());
}

// Looks at the list twice. Before the init it must hold the managers that registrations made but
// none of the prototypes, and after it the full order with each manager's tag.
TEST_F(QyClassCatalogueTest, ManagerListHoldsTheManagersInOrderAndNoPrototype) {
  // Before Init: the registrations made the message, thread, light, gadget
  // and script managers and left no prototype of another manager class.
  for (QyManagerBase* made : {static_cast<QyManagerBase*>(QyMessageManager::Find()),
                              static_cast<QyManagerBase*>(QyThreadManager::Find()),
                              static_cast<QyManagerBase*>(QyLightManager::Find()),
                              static_cast<QyManagerBase*>(QyGadgetManager::Find()),
                              static_cast<QyManagerBase*>(QyScriptManager::Find())}) {
    ASSERT_NE(made, nullptr);
    EXPECT_TRUE(OnManagerList(made));
    // For these classes the descriptor's prototype and the working manager are one object. That is
    // why emptying the descriptor at shutdown also removes the manager.
    EXPECT_EQ(made->GetClassDesc()->GetDeleteObject(), made);
  }
  int count = 0;
  for (QyManagerBase* m = QyApp::GetFirstManager(); m; m = m->GetNextManager()) ++count;
  // The total is already complete before the init, so InitManagers orders and names the managers
  // but adds none.
  EXPECT_EQ(count, 36);
  for (const char* name :
       {"QyParticleManager", "QyEntityManager", "QyTextureManager", "QyMaterialManager", "QyShadowManager",
        "QyWorkspaceManager", "QyAudioManagerBase", "QyWindowManagerBase", "QyCameraManager", "QyRampManager",
        "QySfxManager", "QyROSManager", "QySceneGraphManager", "QyAnimationManager", "QyNavMeshManager"}) {
    // Looks the class up by name, as the names include two base classes, QyAudioManagerBase and
    // QyWindowManagerBase, under which the audio and window managers are registered. The pointer
    // starts at null for each name, so a misspelt one fails at the assertion below.
    const QyClassDesc* desc = nullptr;
    for (std::uint32_t i = 0; i < QyClassRegistry::GetCount(); ++i) {
      if (std::strcmp(QyClassRegistry::GetAt(i)->GetName().GetText(), name) == 0)
        desc = QyClassRegistry::GetAt(i);
    }
    ASSERT_NE(desc, nullptr) << name;
    ASSERT_NE(desc->GetDeleteObject(), nullptr) << name;
    // These classes have a prototype as well as a separate working manager. A prototype left on
    // the list would be initialised and shut down along with the real managers.
    EXPECT_FALSE(OnManagerList(desc->GetDeleteObject())) << name;
    EXPECT_NE(desc->GetDeleteObject(), desc->GetManager()) << name;
  }

  // After Init, in the managers' order, with the class tag each carries for
  // the project files.
  ASSERT_EQ(app.InitManagers(), 1);
  EXPECT_EQ(ManagerNames(), ExpectedManagerNames());
  // Parallel to ExpectedManagerNames by index. A tag here is what the object carries, which can
  // differ from the tag its class is registered with: index 9, the material manager, carries QMAM
  // from its base class and not QMAT, and index 29, the workspace manager, carries QMWD.
  const char* const tags[] = {"QFIM", "QMUK", "QMUK", "QMUK", "QAUM", "QMUK", "QCAM", "QWIM", "QMUK",
                              "QMAM", "QARM", "QETM", "QMSX", "QANM", "QABM", "QSCM", "QSPM", "QNMM",
                              "QTLM", "QMUK", "QMUK", "QSHM", "QMUK", "QGTM", "QMUK", "QMUK", "QMUK",
                              "QLIM", "QPRM", "QMWD", "QRRM", "QMMM", "QPAM", "QMUK", "QMUK", "QMTM"};
  int index = 0;
  for (QyManagerBase* m = QyApp::GetFirstManager(); m; m = m->GetNextManager(), ++index) {
    // Stops before the tag array is read past its end, should the list ever hold more managers
    // than there are tags.
    ASSERT_LT(index, 36);
    EXPECT_EQ(m->GetClassId().m_uiTag, Tag(tags[index])) << ManagerNames()[index];
  }
  // The shutdown has to run before the two checks below, because it empties the descriptors that
  // hold the light and gadget managers.
  app.ShutdownManagers();
  // The managers that registrations made went with their classes.
  EXPECT_EQ(QyLightManager::Find(), nullptr);
  EXPECT_EQ(QyGadgetManager::Find(), nullptr);
}

// Covers the two ways to find a class: by class tag with instance size through the registry, and
// by manager tag with class tag through the application. Both have to refuse classes that their
// manager does not list.
TEST_F(QyClassCatalogueTest, LookupsByTagAndByManagerTag) {
  ASSERT_EQ(app.InitManagers(), 1);
  QyClassDesc* found = nullptr;
  // A stored entity definition: its tag with its size, and with no other.
  EXPECT_EQ(QyClassRegistry::FindVTable(&found, Tag("QMDE"), 368), 1);
  EXPECT_EQ(found, QyDefEntityNode::StaticClassDesc());
  // Cleared so that the null check after the loop proves something: a failed lookup must leave the
  // caller's pointer untouched. With the earlier result still in it, the check could not hold.
  found = nullptr;
  // The sizes are zero, one below and one above the registered 368, and 384, which is the size of
  // the derived class QyDefRenderTargetNode. The match on size is exact, so a larger object is not
  // accepted either.
  for (std::uint32_t size : {0u, 367u, 369u, 384u})
    EXPECT_EQ(QyClassRegistry::FindVTable(&found, Tag("QMDE"), size), 0);
  EXPECT_EQ(found, nullptr);
  // The tag two manager classes share finds neither; render-target
  // definitions are made by their header only.
  for (std::uint32_t size : {172u, 260u})
    EXPECT_EQ(QyClassRegistry::FindVTable(&found, Tag("QETM"), size), 0);
  EXPECT_EQ(QyClassRegistry::FindVTable(&found, Tag("QTDN"), 384), 0);
  // QyChunkHeaderBase is registered with exactly this tag and size, so the failure comes from its
  // not being listed and not from a mismatch.
  EXPECT_EQ(QyClassRegistry::FindVTable(&found, Tag("QMUK"), 88), 0);
  EXPECT_EQ(found, nullptr);

  // By manager tag and class tag, as project files name classes.
  const QyClassId* identity = nullptr;
  // Two manager classes are registered as QETM, but only the entity manager object carries that
  // tag; the texture manager object carries QMUK. The manager tag is therefore enough to pick the
  // right one here.
  EXPECT_EQ(QyApp::FindClassDesc(Tag("QETM"), Tag("QMDE"), &identity), QyEntityManager::Find());
  // The addresses are compared, so the result must point into the descriptor itself. It stays
  // usable only as long as that descriptor does.
  EXPECT_EQ(identity, &QyDefEntityNode::StaticClassDesc()->GetClassId());
  EXPECT_EQ(QyApp::FindClassDesc(Tag("QPAM"), Tag("QPPs"), &identity), QyParticleManager::Find());
  // The last argument may be null when only the manager is wanted.
  EXPECT_EQ(QyApp::FindClassDesc(Tag("QLIM"), Tag("QSLN"), nullptr), QyLightManager::Find());
  EXPECT_EQ(QyApp::FindClassDesc(Tag("QETM"), Tag("QTDN"), nullptr), nullptr);
  // The physics manager does list QCDN, but it carries the shared tag QMUK, as many managers do. A
  // class cannot be reached through that tag.
  EXPECT_EQ(QyApp::FindClassDesc(Tag("QMUK"), Tag("QCDN"), nullptr), nullptr);  // physics classes

  // Kinds and managers as registered.
  EXPECT_TRUE(QyClassDesc::IsKindOf(QyDefAreaNode::StaticClassDesc(), QyDefEntityNode::StaticClassDesc()));
  const QyNodePtr light(new QyDefLightNode);
  // The light manager is made by its class registration, so it is the prototype in its own
  // descriptor. The node must answer that object.
  EXPECT_EQ(light->GetManager(), QyLightManager::StaticClassDesc()->GetDeleteObject());
  EXPECT_EQ(light->GetClassId().m_uiTag, Tag("QDLN"));
  app.ShutdownManagers();
}

// Checks the static data that Startup fills in and then shows that a second start-up restores it.
// The managers' init is not called, so every value here has to come from the bootstrap alone.
TEST_F(QyClassCatalogueTest, StaticObjectsOfTheRendererAudioAndParticles) {
  for (std::uint32_t i = 0; i < QyTextureManagerBase::SAMPLER_STAGES; ++i) {
    EXPECT_EQ(QyTextureManagerBase::GetSamplerStates()[i], 0x1C528u) << i;
  }
  // The defaults are compared exactly. They are all 0, 1 or -1, so no tolerance is needed, and any
  // difference means that something has written to the shared object.
  const QyRenderParams& params = QyRenderParams::GetDefault();
  EXPECT_EQ(params.m_iId, -1);
  EXPECT_EQ(params.m_uiRenderFlags, 0u);
  EXPECT_EQ(params.m_fFogNear, -1.0f);
  EXPECT_EQ(params.m_fFogFar, -1.0f);
  EXPECT_EQ(params.m_fFogMin, 0.0f);
  EXPECT_EQ(params.m_fFogMax, 0.0f);
  EXPECT_EQ(params.m_fReserved, 1.0f);
  EXPECT_EQ(params.m_uiLightCounts, 0u);
  EXPECT_TRUE(Same(params.m_vAmbientColour, QyVector4(0, 0, 0, 1)));
  EXPECT_TRUE(Same(params.m_ColourAdd, QyVector4(0, 0, 0, 0)));
  EXPECT_TRUE(Same(params.m_ColourMul, QyVector4(1, 1, 1, 1)));
  EXPECT_TRUE(Same(params.m_vFogColour, QyVector4(0, 0, 0, 0)));

  const QySgCubeEnvNode::Face* faces = QySgCubeEnvNode::GetFaces();
  // Fixes the order of the faces, which is -X, +X, +Y, -Y, +Z, -Z: the negative side comes first
  // for X only. Code that addresses a face by index depends on it. The array has six entries, so
  // FACE_COUNT must not grow beyond that without it.
  const QyVector3 directions[6] = {QyVector3(-1, 0, 0), QyVector3(1, 0, 0), QyVector3(0, 1, 0),
                                   QyVector3(0, -1, 0), QyVector3(0, 0, 1), QyVector3(0, 0, -1)};
  for (int i = 0; i < QySgCubeEnvNode::FACE_COUNT; ++i) {
    EXPECT_TRUE(Same(faces[i].m_vDirection, directions[i])) << i;
    // An up vector must not be parallel to the direction. Faces 2 and 3 look along Y, so (0, 1, 0)
    // cannot serve there, and they use -Z and +Z instead. For face 2, (0, 1, 0) and (0, 0, -1)
    // have a dot product of 0.
    const QyVector3 up = i == 2 ? QyVector3(0, 0, -1) : i == 3 ? QyVector3(0, 0, 1) : QyVector3(0, 1, 0);
    EXPECT_TRUE(Same(faces[i].m_vUp, up)) << i;
    EXPECT_TRUE(Same(faces[i].m_vThird, QyVector3(0, -1, 0))) << i;
  }

  EXPECT_EQ(QyAudioManagerBase::GetHalfStreamBufferFactor(), 1.0f);

  // The physics queries' shared line keeps an empty box (ray queries leave
  // it); the raw hit buffer names no node outside a query.
  const QyCollObject_Line& line = QyPhysicsManager::GetQueryLine();
  // An empty box is stored inside out, with its minimum above its maximum. Checking one axis is
  // enough to tell it from a box that holds at least one point.
  EXPECT_GT(line.GetBoundingBox().GetWorldMin().x, line.GetBoundingBox().GetWorldMax().x);
  const QyCollHit* hits = QyPhysicsManager::GetHitBuffer();
  for (std::uint32_t i = 0; i < QyPhysicsManager::kHitBufferSize; ++i)
    ASSERT_EQ(hits[i].m_ptrNode.Get(), nullptr) << i;
  // The mesh tests' back-face switch is clear until the game sets it.
  EXPECT_EQ(QyCollObject_Mesh::GetCollectorFlags() & QY_COLLMESH_BACKFACES, 0u);

  // The entity manager's static array is reserved to its initial capacity,
  // empty, its slots zeroed; teardown releases it.
  const QyArray<void*>& entities = QyEntityManager::GetStaticArray();
  // Count and capacity are separate here: the array has room but no elements. The loop below
  // therefore reads the slots through the raw data pointer up to the capacity, which is memory
  // beyond the count.
  EXPECT_EQ(entities.GetCount(), 0u);
  ASSERT_GE(entities.GetCapacity(), QyEntityManager::STATIC_ARRAY_CAPACITY);
  for (std::uint32_t i = 0; i < entities.GetCapacity(); ++i) EXPECT_EQ(entities.GetData()[i], nullptr) << i;

  // One container per particle type, in the order their types registered.
  const QyArray<QyParticleContainerBase*>* registry = QyParticleContainerBase::GetRegistry();
  // The registry is reached through a pointer that is null while the engine is down, as the check
  // after the teardown shows, so it has to be tested before each use.
  ASSERT_NE(registry, nullptr);
  ASSERT_EQ(registry->GetCount(), 10u);
  // The order is that in which the particle node classes appear in the catalogue, rows 58 to 77,
  // one container for each pair of definition and instance. A dynamic_cast also accepts a class
  // derived from the one asked for, so each entry proves a kind at a position and not the exact
  // type.
  const std::vector<bool> types = {
      dynamic_cast<QyParticleContainerDeathTrigger*>((*registry)[0]) != nullptr,
      dynamic_cast<QyParticleContainerBasicSingleMat*>((*registry)[1]) != nullptr,
      dynamic_cast<QyParticleContainer2DTracer*>((*registry)[2]) != nullptr,
      dynamic_cast<QyParticleContainerRefraction*>((*registry)[3]) != nullptr,
      dynamic_cast<QyParticleContainer2D*>((*registry)[4]) != nullptr,
      dynamic_cast<QyParticleContainerOrientated*>((*registry)[5]) != nullptr,
      dynamic_cast<QyParticleContainerTracer*>((*registry)[6]) != nullptr,
      dynamic_cast<QyParticleContainerLit*>((*registry)[7]) != nullptr,
      dynamic_cast<QyParticleContainerBasic*>((*registry)[8]) != nullptr,
      dynamic_cast<QyParticleContainerStatic*>((*registry)[9]) != nullptr};
  // Comparing the whole vector makes a failure print all ten results at once, which shows whether
  // one container is wrong or the order has shifted.
  EXPECT_EQ(types, std::vector<bool>(10, true));
  // Each container stores its own place in the registry. If the two disagreed, a container found
  // by its index would be a different one.
  for (std::uint32_t i = 0; i < 10; ++i) EXPECT_EQ((*registry)[i]->GetContainerIndex(), i);

  // A second start-up builds the same world again.
  QyEntityManager::GetStaticArray().Add(std::malloc(8));  // freed by the teardown
  QyEngineBootstrap::Teardown();
  EXPECT_EQ(QyParticleContainerBase::GetRegistry(), nullptr);
  EXPECT_EQ(QyEntityManager::GetStaticArray().GetCapacity(), 0u);
  // The sampler array is static and can still be written while the engine is down. Entry 3 is
  // spoiled on purpose, so the check after the restart passes only if Startup writes the values
  // again and does not rely on their first initialisation.
  QyTextureManagerBase::GetSamplerStates()[3] = 0;
  QyEngineBootstrap::Startup();
  ASSERT_NE(QyParticleContainerBase::GetRegistry(), nullptr);
  EXPECT_EQ(QyParticleContainerBase::GetRegistry()->GetCount(), 10u);
  EXPECT_EQ(QyTextureManagerBase::GetSamplerStates()[3], 0x1C528u);
  // The same total as after the first start-up. Had the teardown left the old registrations in
  // place, the second run would have added to them.
  EXPECT_EQ(QyClassRegistry::GetCount(), 245u);
}

}  // namespace
