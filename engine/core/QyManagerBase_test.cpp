/*
 * Checks what managers promise the engine: list membership, priority order, start and shutdown,
 * frame passes, node lists, lookups and object creation. Constructing a manager links it into one
 * process-wide list and destroying it unlinks it, so the tests keep their managers local and leave
 * the list empty for the next test. The recording managers and nodes append "label.call" strings
 * to a log, and comparing whole logs checks the order of calls and the absence of others in one
 * step. Node ownership is checked through reference counts.
 */
#include "engine/core/QyManagerBase.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/QyApp.h"
#include "engine/core/QyClassRegistry.h"
#include "engine/core/QyDefNode.h"
#include "engine/core/QySgNode.h"
#include "tests/support/RecordingManager.h"
#include "tests/support/RecordingThreadManager.h"

namespace {

// The downcast is unchecked, so every manager alive when this is called must be a
// RecordingManager; a plain QyManagerBase in the list would make the call undefined.
std::vector<std::string> ListOrder() {
  std::vector<std::string> names;
  for (QyManagerBase* m = QyApp::GetFirstManager(); m; m = m->GetNextManager()) {
    names.push_back(static_cast<RecordingManager*>(m)->Label());
  }
  return names;
}

// A new manager is linked in front of the others, so constructing first and then second gives the
// list second, first. The sorting test below depends on this.
TEST(QyManagerBaseTest, NewManagerHeadsTheListWithTheDefaultPriority) {
  QyManagerBase first;
  QyManagerBase second;
  EXPECT_EQ(QyApp::GetFirstManager(), &second);
  EXPECT_EQ(second.GetNextManager(), &first);
  EXPECT_EQ(first.GetPriority(), -600);
  EXPECT_EQ(first.GetBaseFlags() & QY_BASEFLAG_ACTIVEDEBUGRENDER, 0u);
  EXPECT_EQ(first.GetClasses().GetCapacity(), 16u);
  EXPECT_EQ(first.CreateNew(), nullptr);
}

// The inner block ends the life of the list's head while an older manager remains, so the head has
// to fall back to that one. Removing the last manager must leave a null head.
TEST(QyManagerBaseTest, DestroyedManagerLeavesTheList) {
  auto kept = std::make_unique<QyManagerBase>();
  { QyManagerBase gone; }
  EXPECT_EQ(QyApp::GetFirstManager(), kept.get());
  EXPECT_EQ(kept->GetNextManager(), nullptr);
  kept.reset();
  EXPECT_EQ(QyApp::GetFirstManager(), nullptr);
}

// Lower numbers come first, and ties keep the order they had in the list. In the first case the
// list before sorting is third, second, first; second moves to the front with -990, and third
// stays ahead of first at -600.
TEST(QyManagerBaseTest, SortPlacesEqualPrioritiesInReverseConstructionOrder) {
  // The INT32_MIN and INT32_MAX case would expose a comparison made by subtraction, which
  // overflows there. The empty case sorts a list without managers.
  struct Case {
    std::vector<std::pair<const char*, std::int32_t>> constructed;
    std::vector<std::string> sorted;
  } cases[] = {
      {{{"first", -600}, {"second", -990}, {"third", -600}}, {"second", "third", "first"}},
      // the input manager is made before the clock manager: the clock comes first
      {{{"input", -990}, {"clock", -990}, {"file", -999}}, {"file", "clock", "input"}},
      {{{"threads", 0xFFFFFF}, {"overlay", 10000}, {"a", -600}, {"b", -600}, {"c", -600}},
       {"c", "b", "a", "overlay", "threads"}},
      {{{"low", INT32_MIN}, {"high", INT32_MAX}, {"zero", 0}}, {"low", "zero", "high"}},
      {{}, {}},
  };
  for (const Case& c : cases) {
    // The log is declared before the managers because they hold a pointer to it and are destroyed
    // first. Both end with the loop body, so each case starts from an empty list.
    std::vector<std::string> log;
    std::vector<std::unique_ptr<RecordingManager>> managers;
    for (auto [label, priority] : c.constructed) {
      managers.push_back(std::make_unique<RecordingManager>(label, priority, &log));
    }
    QyApp::SortManagers();
    EXPECT_EQ(ListOrder(), c.sorted);
  }
}

// All Init calls come before the first PostInit. The order is settled before Init runs: second
// raises its own priority from -990 to 5000 inside Init, yet still comes first in PostInit and in
// the list afterwards.
TEST(QyManagerBaseTest, InitRunsInSortedOrderAndAPriorityChangedInInitKeepsItsPlace) {
  std::vector<std::string> log;
  QyApp app;
  RecordingManager first("first", -600, &log);
  RecordingManager second("second", -990, &log);
  RecordingManager third("third", -600, &log);
  second.SetPriorityInInit(5000);
  EXPECT_EQ(app.InitManagers(), 1);
  EXPECT_EQ(log, (std::vector<std::string>{"second.Init", "third.Init", "first.Init", "second.PostInit",
                                           "third.PostInit", "first.PostInit"}));
  EXPECT_EQ(ListOrder(), (std::vector<std::string>{"second", "third", "first"}));
}

// An Init result of 0 counts as failure. The plain QyApp used here does not accept it, so the
// start ends at b and InitManagers returns 0, although a has already run its Init.
TEST(QyManagerBaseTest, FailedInitStopsTheStartUnlessTheApplicationAcceptsIt) {
  std::vector<std::string> log;
  QyApp app;
  RecordingManager a("a", -700, &log);
  RecordingManager b("b", -600, &log);
  RecordingManager c("c", -500, &log);
  b.SetInitResult(0);
  EXPECT_EQ(app.InitManagers(), 0);
  EXPECT_EQ(log, (std::vector<std::string>{"a.Init", "b.Init"}));  // no PostInit, c gets no Init
}

// Each manager differs from the default flags in one way, so a missing log entry points to one
// flag. Clearing active update costs noUpdate both Update and PostUpdate, and disabled gets
// neither pass although its active-update flag is still set.
TEST(QyManagerBaseTest, FramePassesReachOnlyEnabledManagers) {
  std::vector<std::string> log;
  RecordingManager running("running", -700, &log);
  RecordingManager noUpdate("noUpdate", -600, &log);
  RecordingManager disabled("disabled", -500, &log);
  RecordingManager debug("debug", -400, &log);
  // The cast makes the complement a 32-bit unsigned mask, so the AND drops this flag and keeps the
  // others.
  noUpdate.SetBaseFlags(noUpdate.GetBaseFlags() & ~static_cast<std::uint32_t>(QY_BASEFLAG_ACTIVEUPDATE));
  disabled.SetBaseFlags(disabled.GetBaseFlags() & ~static_cast<std::uint32_t>(QY_BASEFLAG_ENABLED));
  // This replaces the flags instead of adding to them, which is why debug is absent from the two
  // update passes.
  debug.SetBaseFlags(QY_BASEFLAG_ACTIVEDEBUGRENDER);  // debug drawing only
  QyApp::SortManagers();
  QyApp::UpdateManagers();
  QyApp::PostUpdateManagers();
  QyApp::DebugRenderManagers();
  EXPECT_EQ(log, (std::vector<std::string>{"running.Update", "running.PostUpdate", "debug.DebugRender"}));
}

// The name compared here is the one given to SetName; the RecordingManager label only serves the
// log. A manager without a name is found as "NoName", with exact case, while a null search name
// finds nothing even though an unnamed manager exists.
TEST(QyManagerBaseTest, FindManagerByNameIsExactAndUnnamedManagersAreNoName) {
  std::vector<std::string> log;
  RecordingManager named("named", -600, &log);
  RecordingManager unnamed("unnamed", -600, &log);
  named.SetName("QyClockManager");
  EXPECT_EQ(QyApp::FindManagerByName("QyClockManager"), &named);
  EXPECT_EQ(QyApp::FindManagerByName("qyclockmanager"), nullptr);
  EXPECT_EQ(QyApp::FindManagerByName("NoName"), &unnamed);
  EXPECT_EQ(QyApp::FindManagerByName("noname"), nullptr);
  EXPECT_EQ(QyApp::FindManagerByName(nullptr), nullptr);
}

// In the selection word 0x10 stands for runtime nodes and 0x20 for definitions, as the drawing
// cases in PassesVisitRuntimeNodesThenDefinitions show. The steps build on each other, so their
// order matters.
TEST(QyManagerBaseTest, DebugDrawingSwitches) {
  std::vector<std::string> log;
  RecordingManager manager("m", -600, &log);
  manager.SetName("QyLightManager");
  auto debugOn = [&] { return (manager.GetBaseFlags() & QY_BASEFLAG_ACTIVEDEBUGRENDER) != 0; };

  // The first toggle finds drawing off and turns on the flag and both selection bits; the same
  // call repeated finds it on and clears all of them.
  EXPECT_EQ(QyToggleManagerDebugRender("QyLightManager", 1, 1), &manager);
  EXPECT_TRUE(debugOn());
  EXPECT_EQ(manager.GetDebugSelection(), 0x30u);
  QyToggleManagerDebugRender("QyLightManager", 1, 1);
  EXPECT_FALSE(debugOn());
  EXPECT_EQ(manager.GetDebugSelection(), 0u);

  QyToggleManagerDebugRenderNodes("QyLightManager", 3);
  EXPECT_TRUE(debugOn());
  EXPECT_EQ(manager.GetDebugSelection(), 0x10u);

  // Setting replaces the selection instead of adding to it: the 0x10 left by the step before is
  // gone and 0x20 remains. The first number therefore picks definitions and the second runtime
  // nodes.
  QySetManagerDebugRender("QyLightManager", 1, 0);
  EXPECT_TRUE(debugOn());
  EXPECT_EQ(manager.GetDebugSelection(), 0x20u);

  QyClearManagerDebugRender("QyLightManager");
  EXPECT_FALSE(debugOn());
  EXPECT_EQ(manager.GetDebugSelection(), 0u);
  EXPECT_EQ(QyClearManagerDebugRender("QyAbsentManager"), nullptr);
}

// The thread manager completes both of its steps before any other manager is touched. The others
// go in reverse priority order, b at -600 before a at -700, and all their PreShutdown calls
// precede the first Shutdown.
TEST(QyManagerBaseTest, ShutdownTakesTheThreadManagerFirstAndSkipsManagersWithoutFlags) {
  std::vector<std::string> log;
  QyApp app;
  RecordingThreadManager threads(&log);
  RecordingManager a("a", -700, &log);
  RecordingManager b("b", -600, &log);
  RecordingManager cleared("cleared", -500, &log);
  ASSERT_EQ(app.InitManagers(), 1);
  // The flags are cleared after the start, so this manager has been initialized and is passed over
  // in shutdown only because its flags are 0.
  cleared.SetBaseFlags(0);
  // Drops the Init and PostInit entries so that the comparison below sees shutdown calls alone.
  log.clear();
  EXPECT_EQ(app.ShutdownManagers(), 1);
  EXPECT_EQ(log, (std::vector<std::string>{"Thread.Shutdown", "Thread.PreShutdown", "b.PreShutdown",
                                           "a.PreShutdown", "b.Shutdown", "a.Shutdown"}));
  // Shutdown also takes the names away, so a manager that has been shut down can no longer be
  // found under its old name.
  EXPECT_EQ(a.GetName(), nullptr);
  EXPECT_EQ(threads.GetName(), nullptr);
  EXPECT_EQ(threads.GetSingleProcessorMode(), 1u);
}

}  // namespace

// --- Node lists --------------------------------------------------------------------------

namespace {

// Nodes that note the passes reaching them in a shared log.
std::vector<std::string> g_passes;

// The overrides log the pass and do none of the base class's work, so the log shows exactly which
// calls the manager made. The log is shared and grows until a test clears it.
class PassSgNode : public QySgNode {
 public:
  explicit PassSgNode(const char* label) { SetName(label); }
  int Reset() override { return Note("Reset"); }
  int Commit() override { return Note("Commit"); }
  void DebugRender() override { Note("DebugRender"); }

 private:
  // Builds entries such as "N.Reset". The constructor sets a name, which matters because a
  // std::string must not be built from a null pointer. The 1 returned is the success value the
  // passes expect.
  int Note(const char* pass) {
    g_passes.push_back(std::string(GetName()) + "." + pass);
    return 1;
  }
};

// The definition-side twin of PassSgNode, needed because the two node kinds have different base
// classes and sit in separate lists.
class PassDefNode : public QyDefNode {
 public:
  explicit PassDefNode(const char* label) { SetName(label); }
  int Reset() override { return Note("Reset"); }
  int Commit() override { return Note("Commit"); }
  void DebugRender() override { Note("DebugRender"); }

 private:
  int Note(const char* pass) {
    g_passes.push_back(std::string(GetName()) + "." + pass);
    return 1;
  }
};

// Follows the next links only, so the tests check the previous links separately.
std::vector<const QySgNode*> SgList(const QyManagerBase& manager) {
  std::vector<const QySgNode*> list;
  for (const QySgNode* n = manager.GetFirstSgNode(); n; n = n->GetNextNode()) list.push_back(n);
  return list;
}

// Traces the list as na, then nb na, then nb na nc. Adding or appending a listed node again
// neither moves it nor takes another reference.
TEST(QyManagerBaseTest, NodeListsTakeEachNodeOnceAndGiveItBack) {
  QyManagerBase manager;
  QyNodePtr a(new QySgNode);
  QyNodePtr b(new QySgNode);
  QyNodePtr c(new QySgNode);
  auto* na = static_cast<QySgNode*>(a.Get());
  auto* nb = static_cast<QySgNode*>(b.Get());
  auto* nc = static_cast<QySgNode*>(c.Get());
  manager.AddSgNode(na);
  manager.AddSgNode(nb);     // new head
  manager.AppendSgNode(nc);  // new tail
  manager.AddSgNode(na);     // already listed
  manager.AppendSgNode(nb);
  EXPECT_EQ(SgList(manager), (std::vector<const QySgNode*>{nb, na, nc}));
  EXPECT_EQ(nb->GetPreviousNode(), nullptr);
  EXPECT_EQ(nc->GetPreviousNode(), na);
  // One reference is the test's handle and one is the list's; a second reference from the repeated
  // add would make this 3.
  EXPECT_EQ(a->GetRefCount(), 2);

  EXPECT_EQ(manager.RemoveSgNode(na), 1);  // the middle: the test's handle is left
  EXPECT_EQ(SgList(manager), (std::vector<const QySgNode*>{nb, nc}));
  EXPECT_EQ(nc->GetPreviousNode(), nb);
  // Removal also clears the node's own links, so it can join a list again without dragging old
  // neighbours along.
  EXPECT_EQ(na->GetNextNode(), nullptr);
  EXPECT_EQ(manager.RemoveSgNode(na), 0);  // no longer listed
  EXPECT_EQ(manager.RemoveSgNode(nb), 1);  // the head
  EXPECT_EQ(nc->GetPreviousNode(), nullptr);
  EXPECT_EQ(manager.RemoveSgNode(nc), 1);
  EXPECT_EQ(manager.GetFirstSgNode(), nullptr);

  // A member whose previous link was taken by another list is refused.
  QyManagerBase other;
  manager.AppendSgNode(nb);
  manager.AppendSgNode(nc);
  other.AddSgNode(nc);  // leaves nc without a previous node
  EXPECT_EQ(manager.RemoveSgNode(nc), 0);
  // Before this call nc has three references: the test's handle and one from each manager. The
  // refused removal released none, so taking it out of the second list leaves 2.
  EXPECT_EQ(other.RemoveSgNode(nc), 2);
}

// Covers the ways a list's last node can change: adding to an empty list, removing the last node,
// emptying the list and destroying its nodes. If the manager kept an outdated last node, the next
// append would link behind it and be missing from the walk.
TEST(QyManagerBaseTest, AppendingFollowsTheListsLastNodeThroughRemovalsAndDestruction) {
  QyManagerBase manager;
  QyNodePtr a(new QySgNode);
  QyNodePtr b(new QySgNode);
  QyNodePtr c(new QySgNode);
  auto* na = static_cast<QySgNode*>(a.Get());
  auto* nb = static_cast<QySgNode*>(b.Get());
  auto* nc = static_cast<QySgNode*>(c.Get());
  manager.AddSgNode(na);  // the only node: head and last
  manager.AppendSgNode(nb);
  EXPECT_EQ(SgList(manager), (std::vector<const QySgNode*>{na, nb}));
  // The last place has to pass back to na here, or nc would be linked behind a removed node.
  manager.RemoveSgNode(nb);  // the last node goes
  manager.AppendSgNode(nc);
  EXPECT_EQ(SgList(manager), (std::vector<const QySgNode*>{na, nc}));
  manager.RemoveSgNode(na);
  manager.RemoveSgNode(nc);  // empty again
  manager.AppendSgNode(nb);
  manager.AppendSgNode(na);
  EXPECT_EQ(SgList(manager), (std::vector<const QySgNode*>{nb, na}));
  // The test's handles keep na and nb alive through this, so only the list's references go. The
  // next append must then make nc both head and last.
  manager.DestroySgNodes();
  manager.AppendSgNode(nc);
  EXPECT_EQ(SgList(manager), (std::vector<const QySgNode*>{nc}));
  EXPECT_EQ(nc->GetPreviousNode(), nullptr);
  manager.RemoveSgNode(nc);
}

// Adding nb again must not bring it to the front, so na stays the head. The removal returns 1, the
// reference held by the test's handle.
TEST(QyManagerBaseTest, DefinitionListWorksAlike) {
  QyManagerBase manager;
  QyNodePtr a(new QyDefNode);
  QyNodePtr b(new QyDefNode);
  auto* na = static_cast<QyDefNode*>(a.Get());
  auto* nb = static_cast<QyDefNode*>(b.Get());
  manager.AppendDefNode(na);
  manager.AppendDefNode(nb);
  manager.AddDefNode(nb);
  EXPECT_EQ(manager.GetFirstDefNode(), na);
  EXPECT_EQ(na->GetNextNode(), nb);
  EXPECT_EQ(manager.RemoveDefNode(nb), 1);
  EXPECT_EQ(na->GetNextNode(), nullptr);
}

// Node names compare without case, unlike manager names, and a node without a name answers to
// "noname" in any case. Runtime nodes and definitions are searched apart, so "Lamp" and "lamp" do
// not collide.
TEST(QyManagerBaseTest, LookupsByNameIgnoreCaseAndByUidMatchExactly) {
  QyManagerBase manager;
  QyNodePtr named(new QySgNode);
  QyNodePtr unnamed(new QySgNode);
  QyNodePtr definition(new QyDefNode);
  named->SetName("Lamp");
  named->SetUid(7);
  unnamed->SetUid(8);
  definition->SetName("lamp");
  // The unnamed node goes in front, so the search for "LAMP" has to pass a node without a name.
  manager.AppendSgNode(static_cast<QySgNode*>(unnamed.Get()));
  manager.AppendSgNode(static_cast<QySgNode*>(named.Get()));
  manager.AppendDefNode(static_cast<QyDefNode*>(definition.Get()));
  EXPECT_EQ(manager.FindSgByName("LAMP"), named);
  EXPECT_EQ(manager.FindSgByName("noname"), unnamed);
  EXPECT_EQ(manager.FindSgByName(nullptr), nullptr);
  EXPECT_EQ(manager.FindSgByName("Lam"), nullptr);
  EXPECT_EQ(manager.FindDefByName("LaMp"), definition);
  EXPECT_EQ(manager.FindSgByUid(8), unnamed);
  EXPECT_EQ(manager.FindSgByUid(9), nullptr);
  EXPECT_EQ(manager.FindDefByUid(QY_TAG_QMUK), definition);  // the default uid
  EXPECT_EQ(named->GetRefCount(), 2);                        // the lookups' handles are gone
}

// VisitAll leaves nothing in the log because the recording nodes override no visit method; only
// its result is checked.
TEST(QyManagerBaseTest, PassesVisitRuntimeNodesThenDefinitions) {
  g_passes.clear();
  QyManagerBase manager;
  QyNodePtr node(new PassSgNode("N"));
  QyNodePtr definition(new PassDefNode("D"));
  manager.AddSgNode(static_cast<QySgNode*>(node.Get()));
  manager.AddDefNode(static_cast<QyDefNode*>(definition.Get()));
  EXPECT_EQ(manager.ResetAll(), 1);
  EXPECT_EQ(manager.CommitAll(), 1);
  EXPECT_EQ(manager.VisitAll(), 1);
  EXPECT_EQ(g_passes, (std::vector<std::string>{"N.Reset", "D.Reset", "N.Commit", "D.Commit"}));

  // Debug drawing: only while the manager's flag is on, definitions first.
  struct Case {
    bool on;
    std::uint32_t selection;
    std::vector<std::string> expected;
  };
  // The flag and the selection must both allow drawing: 0x30 with the flag off draws nothing, and
  // so does the flag with an empty selection.
  const Case cases[] = {
      {false, 0x30, {}},
      {true, 0x00, {}},
      {true, 0x10, {"N.DebugRender"}},
      {true, 0x20, {"D.DebugRender"}},
      {true, 0x30, {"D.DebugRender", "N.DebugRender"}},
  };
  for (const Case& c : cases) {
    g_passes.clear();
    // Starting from flags with the debug bit removed keeps one case's setting from reaching the
    // next.
    const std::uint32_t flags =
        manager.GetBaseFlags() & ~static_cast<std::uint32_t>(QY_BASEFLAG_ACTIVEDEBUGRENDER);
    manager.SetBaseFlags(c.on ? flags | QY_BASEFLAG_ACTIVEDEBUGRENDER : flags);
    manager.SetDebugSelection(c.selection);
    manager.DebugRender();
    EXPECT_EQ(g_passes, c.expected) << c.on << " " << c.selection;
  }
}

// PreShutdown must both empty the list and undo parent and child links, since the child outlives
// its parent here.
TEST(QyManagerBaseTest, DestroyingTheNodesBreaksTheirTrees) {
  QyManagerBase manager;
  // No handle is taken, so the list holds the only reference. PreShutdown deletes the parent, and
  // this pointer must not be used after it.
  auto* parent = new QySgNode;
  QyNodePtr child(new QySgNode);
  parent->AddChild(static_cast<QySgNode*>(child.Get()));
  manager.AddSgNode(parent);
  manager.PreShutdown();
  EXPECT_EQ(manager.GetFirstSgNode(), nullptr);
  // The parent went with the list's reference; the child is free of it.
  EXPECT_EQ(static_cast<QySgNode*>(child.Get())->GetParent(), nullptr);
  // The parent's reference to the child is released as well, leaving the test's handle.
  EXPECT_EQ(child->GetRefCount(), 1);
}

// A definition class whose objects the test's manager lists.
class ListedDefNode : public QyDefNode {
 public:
  ListedDefNode() { SetClassIdentity(StaticClassDesc()->GetClassId()); }
  ListedDefNode* CreateNew() override { return new ListedDefNode; }
  QyClassDesc* GetClassDesc() const override { return StaticClassDesc(); }
  static QyClassDesc* StaticClassDesc() {
    static QyClassDesc desc;
    return &desc;
  }
};

// An object is created from its class id alone, and it lands in the definition list of the manager
// given at registration. A missing name becomes an empty string rather than null, and a missing id
// yields no object.
TEST(QyManagerBaseTest, CreateNodeMakesAndNamesAnObjectOfTheClass) {
  QyManagerBase manager;
  ListedDefNode::StaticClassDesc()->Register("ListedDefNode", QyDefNode::StaticClassDesc(),
                                             QyClassId{QyMakeTag('T', 'L', 'D', 'N')}, &manager, 184, 184,
                                             new ListedDefNode);
  // Read after Register, which gives the descriptor its id.
  const QyClassId& identity = ListedDefNode::StaticClassDesc()->GetClassId();
  QyNodeBase* named = manager.CreateNode("Shelf", &identity);
  ASSERT_NE(named, nullptr);
  EXPECT_STREQ(named->GetName(), "Shelf");
  EXPECT_EQ(manager.GetFirstDefNode(), named);
  QyNodeBase* unnamed = manager.CreateNode(nullptr, &identity);
  ASSERT_NE(unnamed, nullptr);
  EXPECT_STREQ(unnamed->GetName(), "");
  EXPECT_EQ(manager.CreateNode("x", nullptr), nullptr);
  // The nodes go while their class is still registered. The registry is destroyed next because the
  // class was registered with a manager that ends with this test.
  manager.DestroyDefNodes();
  QyClassRegistry::Destroy();
}

}  // namespace
