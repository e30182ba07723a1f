/*
 * Exercises the scene graph node: the update and render walks over small trees, the links between
 * parents, children and siblings, time frames, callback messages, hooks and drawing through a
 * definition. Most tests build nodes through the fixture, whose recording nodes append
 * "label.Call" strings to one shared log, and then compare that log with the expected order of
 * calls. Render queues, the frame delta and the default camera are reached through static
 * functions of the window manager, so they outlive a single test and the fixture resets the frame
 * state when it goes. Links between nodes hold counted references in both directions, so a tree
 * built outside the fixture has to be taken apart with Destroy or Detach before its handles are
 * dropped.
 */
#include "engine/core/QySgNode.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/QyClassDesc.h"
#include "engine/core/QyClockManager.h"
#include "engine/core/QyDefNode.h"
#include "engine/core/QyManagerBase.h"
#include "engine/core/QyMessage.h"
#include "engine/core/QySgNodeValidateBase.h"
#include "engine/core/QySgTransformNode.h"
#include "engine/render/QyWindowManagerBase.h"
#include "engine/scene/QyLightManager.h"
#include "engine/scene/QySgCameraNode.h"
#include "tests/support/AllocationCounter.h"
#include "tests/support/InstancingDefNode.h"
#include "tests/support/RecordingSgNode.h"

namespace {

using Log = std::vector<std::string>;

// Builds recording nodes that share one log; every node is destroyed with
// its links at the end, so no reference cycle outlives the test.
class QySgNodeTest : public ::testing::Test {
 protected:
  // Runs in two passes because the links are counted both ways. Destroy(1) first takes each node
  // out of its tree while `nodes` still holds a reference to every one, so no pointer in the loop
  // goes stale; only then does clear() drop those last references. The static window manager state
  // is reset at the end so the next test starts without this one's leftovers.
  ~QySgNodeTest() override {
    for (QyNodePtr& node : nodes) static_cast<QySgNode*>(node.Get())->Destroy(1);
    nodes.clear();
    QyWindowManagerBase::ResetFrameState();
  }

  // The handle stored in `nodes` is the "test's handle" that the reference counts below include.
  // It keeps the returned raw pointer valid until the fixture is destroyed, so callers must not
  // delete the node. Labels may repeat, but must not contain a dot, because Updates() cuts each
  // entry at the first one.
  RecordingSgNode* Make(const std::string& label) {
    auto* node = new RecordingSgNode(label, &log);
    nodes.emplace_back(node);
    return node;
  }

  // P with children A, B (with child B1) and C; S is P's next sibling under R.
  struct Tree {
    RecordingSgNode* r;
    RecordingSgNode* p;
    RecordingSgNode* a;
    RecordingSgNode* b;
    RecordingSgNode* b1;
    RecordingSgNode* c;
    RecordingSgNode* s;
  };
  // Each call makes seven new nodes and leaves those of earlier calls alive until teardown, all
  // writing to the same log; a test that loops over trees therefore has to clear the log between
  // rounds. The braced list is evaluated left to right, in the order of the fields.
  Tree MakeTree() {
    Tree t{Make("R"), Make("P"), Make("A"), Make("B"), Make("B1"), Make("C"), Make("S")};
    t.r->AddChild(t.p);
    t.r->AddChild(t.s);
    t.p->AddChild(t.a);
    t.p->AddChild(t.b);
    t.p->AddChild(t.c);
    t.b->AddChild(t.b1);
    return t;
  }

  // The labels of the "Update" entries of the log, in order.
  Log Updates() const {
    Log result;
    for (const std::string& entry : log) {
      // The compare runs from the dot to the end of the entry, so "B1.Update" yields "B1" while
      // "B1.FirstUpdate" is passed over. An entry without a dot would make compare() throw, so
      // this helper suits only logs written by recording nodes.
      const std::string::size_type dot = entry.find('.');
      if (entry.compare(dot, std::string::npos, ".Update") == 0) result.push_back(entry.substr(0, dot));
    }
    return result;
  }

  // Nodes keep a pointer to this log, so it is declared before `nodes`: members are destroyed in
  // reverse order, and the log is still there when the handles go.
  Log log;
  std::vector<QyNodePtr> nodes;
};

// The cases together pin the rule for passing a node: its flags must not be zero and must contain
// the bits of the mask, bit 28 aside. With mask 0x101, losing either 0x1 or 0x100 is enough to
// skip a node and what lies below it. With mask 0, B passes on flags 0x80, yet P with flags 0
// fails.
TEST_F(QySgNodeTest, UpdateOrderTable) {
  struct Case {
    const char* what;
    std::uint32_t mask;
    const char* changed;  // label of the node whose flags change
    std::uint32_t flags;
    Log expected;
  };
  const Case cases[] = {
      {"children first, siblings after", 0x101, "", 0, {"A", "B1", "B", "C", "P", "S"}},
      {"bit 28 picks a queue, not a flag", 0x10000101, "", 0, {"A", "B1", "B", "C", "P", "S"}},
      {"a child without update skips its subtree",
       0x101,
       "B",
       QY_BASEFLAG_DEFAULT & ~0x100u,
       {"A", "C", "P", "S"}},
      {"a disabled parent skips its children", 0x101, "P", QY_BASEFLAG_DEFAULT & ~0x1u, {"S"}},
      {"zero flags fail even an empty mask", 0, "P", 0, {"S"}},
      {"an empty mask passes every non-zero node", 0, "B", 0x80, {"A", "B1", "B", "C", "P", "S"}},
  };
  for (const Case& c : cases) {
    const Tree t = MakeTree();
    // An empty `changed` matches no label, so those cases keep the default flags. R is left out
    // because the walk starts at P and does not climb.
    for (RecordingSgNode* node : {t.p, t.a, t.b, t.b1, t.c, t.s}) {
      if (node->Label() == c.changed) node->SetBaseFlags(c.flags);
    }
    log.clear();
    // Started at P, not at R, and S is still expected: the walk goes on along the siblings after
    // its starting node, even when that node itself is skipped.
    t.p->UpdateTree(c.mask);
    EXPECT_EQ(Updates(), c.expected) << c.what;
  }
}

// Reset raises the first-update flag again, as ResetRestoresTheCommittedFlags checks, so the walk
// after it calls FirstUpdate once more before Update.
TEST_F(QySgNodeTest, FirstUpdateRunsOnceAfterConstructionAndAfterEachReset) {
  RecordingSgNode* node = Make("N");
  node->UpdateTree(0x101);
  node->UpdateTree(0x101);
  node->Reset();
  node->UpdateTree(0x101);
  EXPECT_EQ(log, (Log{"N.FirstUpdate", "N.Update", "N.Update", "N.FirstUpdate", "N.Update"}));
}

// The child is updated before either hook of its parent runs: the hooks enclose N's own
// FirstUpdate and Update, not the walk below it. The hook nodes are not in the tree, so they get
// no update of their own.
TEST_F(QySgNodeTest, UpdateHooksRunAroundTheNodesOwnStepsWithAReferenceHandedOver) {
  RecordingSgNode* node = Make("N");
  RecordingSgNode* child = Make("C");
  RecordingSgNode* before = Make("Pre");
  RecordingSgNode* after = Make("Post");
  node->AddChild(child);
  node->SetPreUpdateHook(before);
  node->SetPostUpdateHook(after);
  node->UpdateTree(0x101);
  // N's count: the test's handle, its child's parent link, the walk's hold and
  // the reference handed to the hook.
  EXPECT_EQ(log, (Log{"C.FirstUpdate", "C.Update", "Pre.PreUpdate(N,4)", "N.FirstUpdate", "N.Update",
                      "Post.PostUpdate(N,4)"}));
  // Back to the test's handle and the child's parent link: the walk's hold and the reference given
  // to each hook are gone, so an update leaves no count behind.
  EXPECT_EQ(node->GetRefCount(), 2);
}

TEST_F(QySgNodeTest, UpdateQueuesTransformNodesInWalkOrder) {
  QyNodePtr root(new QySgTransformNode);
  QyNodePtr plain(new QySgNode);
  QyNodePtr leaf(new QySgTransformNode);
  auto* r = static_cast<QySgNode*>(root.Get());
  r->AddChild(static_cast<QySgNode*>(plain.Get()));
  static_cast<QySgNode*>(plain.Get())->AddChild(static_cast<QySgNode*>(leaf.Get()));
  // Taken before the walk, because each queue entry holds one counted reference: the count is
  // expected to be one higher while the leaf is queued and back at this value after ReleaseAll.
  const int before = leaf->GetRefCount();

  r->UpdateTree(0x101);
  // The queues are static, so the counts below rely on both being empty when the test starts. The
  // plain node between root and leaf is walked through but not queued, which leaves two entries.
  QyRefArray& main = QyWindowManagerBase::GetRenderQueue(QY_RENDER_QUEUE_MAIN);
  QyRefArray& second = QyWindowManagerBase::GetRenderQueue(QY_RENDER_QUEUE_SECOND);
  ASSERT_EQ(main.GetCount(), 2);
  EXPECT_EQ(main[0], root.Get());  // a node joins before its children update
  EXPECT_EQ(main[1], leaf.Get());
  EXPECT_EQ(leaf->GetRefCount(), before + 1);
  EXPECT_EQ(second.GetCount(), 0);

  // Without this the two entries of the first walk would still be in the main queue, and its count
  // of 0 after the second walk could not show that bit 28 sent the nodes elsewhere.
  main.ReleaseAll();
  r->UpdateTree(0x10000101);
  EXPECT_EQ(main.GetCount(), 0);
  EXPECT_EQ(second.GetCount(), 2);
  second.ReleaseAll();
  EXPECT_EQ(leaf->GetRefCount(), before);
  // These nodes are not in the fixture's list, so the test breaks their mutual links itself;
  // otherwise parent and child would keep each other alive after the handles go.
  r->Destroy(1);
}

TEST_F(QySgNodeTest, UpdateEmptiesTheLightListsOfTheNodesItVisits) {
  RecordingSgNode* node = Make("N");
  RecordingSgNode* light = Make("L");
  // The same node goes into both lists, so the two checks after the walk show that each list is
  // emptied on its own.
  node->GetLights().Add(light);
  node->GetProjectors().Add(light);
  node->UpdateTree(0x101);
  EXPECT_TRUE(node->GetLights().IsEmpty());
  EXPECT_TRUE(node->GetProjectors().IsEmpty());
  EXPECT_GE(node->GetLights().GetCapacity(), 16u);  // storage kept
}

// Answers 0 for one node, the mask for the others.
class RefusingFilter : public QySgNodeValidateBase {
 public:
  explicit RefusingFilter(QySgNode* refused) : m_pRefused(refused) {}
  std::uint32_t Validate(QySgNode* node, std::uint32_t mask) override {
    // An answer of 0 lacks bit 8, so the refused node skips its own update; the walk itself goes
    // on to the next sibling. The pointer is only compared, so the filter needs no reference to
    // the node.
    return node == m_pRefused ? 0 : mask;
  }

 private:
  QySgNode* m_pRefused;
};

TEST_F(QySgNodeTest, ClassRestrictedUpdateStopsBelowNodesOfTheClassAndAsksTheFilter) {
  constexpr std::uint32_t kStream = QyMakeTag('Q', 'A', 'S', 'N');
  const Tree t = MakeTree();
  // Gives B the class that the walk is asked to stop at. B itself is still updated, but its
  // children are not, so B1 drops out while B's sibling C stays in.
  t.b->SetClassIdentity(QyClassId{kStream});
  t.p->UpdateTreeOfClass(0x101, nullptr, kStream);
  EXPECT_EQ(Updates(), (Log{"A", "B", "C", "P", "S"}));  // B1 lies below a stream node

  log.clear();
  // C is the last child, and P and S are still expected after it: refusing one node affects
  // neither its parent nor the nodes that follow.
  RefusingFilter filter(t.c);
  t.p->UpdateTreeOfClass(0x101, &filter, kStream);
  EXPECT_EQ(Updates(), (Log{"A", "B", "P", "S"}));
  // Without a filter the mask decides: one without bit 8 updates nobody.
  log.clear();
  t.p->UpdateTreeOfClass(0x1, nullptr, kStream);
  EXPECT_EQ(Updates(), Log{});
}

// Drawing goes the other way round from updating: a node renders before its children. Its render
// hooks enclose only its own Render, while its Begin and End calls enclose the children as well.
TEST_F(QySgNodeTest, RenderOrderWithHooksAndDebugDrawing) {
  RecordingSgNode* p = Make("P");
  RecordingSgNode* a = Make("A");
  RecordingSgNode* hidden = Make("H");
  RecordingSgNode* before = Make("Pre");
  RecordingSgNode* after = Make("Post");
  p->AddChild(a);
  p->AddChild(hidden);
  p->SetPreRenderHook(before);
  p->SetPostRenderHook(after);
  // The walk below asks for bits 0 and 7, 0x81. Without bit 7 this node gets no Begin, Render or
  // End call, and the debug flag set next is what still brings it one DebugRender.
  hidden->SetBaseFlags(QY_BASEFLAG_DEFAULT & ~0x80u);
  hidden->SetBaseFlags(hidden->GetBaseFlags() | QY_BASEFLAG_ACTIVEDEBUGRENDER);
  p->RenderTree(0x81);
  // P's count: the test's handle, two parent links, the walk's hold and the
  // reference handed to the hook.
  EXPECT_EQ(log,
            (Log{"P.BeginOuter", "P.BeginInner", "Pre.PreRender(P,5)", "P.Render", "Post.PostRender(P,5)",
                 "A.BeginOuter", "A.BeginInner", "A.Render", "A.EndInner", "A.EndOuter",
                 // debug drawing runs even when the node is not drawn
                 "H.DebugRender", "P.EndInner", "P.EndOuter"}));
}

TEST_F(QySgNodeTest, ANodeThatHidesAfterDrawingLosesTheShownBitOnce) {
  RecordingSgNode* node = Make("N");
  RecordingSgNode* other = Make("O");
  node->SetBaseFlags(node->GetBaseFlags() | QY_BASEFLAG_HIDEAFTERRENDER);
  // The child has no hide flag of its own. It is there to show that the bit is cleared on the
  // flagged node alone and not passed down the tree.
  node->AddChild(other);
  node->RenderTree(0x81);
  EXPECT_EQ(node->GetBaseFlags() & QY_BASEFLAG_SHOWN, 0u);
  EXPECT_NE(other->GetBaseFlags() & QY_BASEFLAG_SHOWN, 0u);
}

TEST_F(QySgNodeTest, TimeFrameTable) {
  QyClockManager clock;
  // Global time is the sum of both parts, 10 + 0.5 = 10.5. So the full sum with a parent is 10.5 +
  // 3 + 2 = 15.5, and without one the parent's share counts as 0, giving 12.5.
  clock.SetWholeSeconds(10);
  clock.SetFraction(0.5f);
  struct Case {
    // A plain number rather than an enumeration, so that the table can also pass 6 and 7, which
    // are expected to give 0 even for a node with a parent and a local time.
    std::uint32_t frame;
    bool withParent;
    float expected;
  };
  // Local time 2; the parent's time is its local time 3.
  const Case cases[] = {
      {QY_TIMEFRAME_LOCAL, true, 2.0f},
      {QY_TIMEFRAME_GLOBAL, true, 10.5f},
      {QY_TIMEFRAME_PARENT, true, 3.0f},
      {QY_TIMEFRAME_PARENT, false, 0.0f},
      {QY_TIMEFRAME_PARENT_PLUS_LOCAL, true, 5.0f},
      {QY_TIMEFRAME_PARENT_PLUS_LOCAL, false, 2.0f},
      {QY_TIMEFRAME_GLOBAL_PLUS_LOCAL, false, 12.5f},
      {QY_TIMEFRAME_GLOBAL_PLUS_PARENT_PLUS_LOCAL, true, 15.5f},
      {QY_TIMEFRAME_GLOBAL_PLUS_PARENT_PLUS_LOCAL, false, 12.5f},
      {6, true, 0.0f},
      {7, true, 0.0f},
  };
  for (const Case& c : cases) {
    RecordingSgNode* parent = Make("P");
    RecordingSgNode* node = Make("N");
    parent->SetLocalTime(3.0f);
    node->SetLocalTime(2.0f);
    if (c.withParent) parent->AddChild(node);
    node->SetTimeFrame(c.frame);
    EXPECT_FLOAT_EQ(node->GetTime(), c.expected) << "time frame " << c.frame << " parent " << c.withParent;
  }
}

TEST_F(QySgNodeTest, LocalDeltaIsTheFrameDeltaScaled) {
  RecordingSgNode* node = Make("N");
  // The frame delta is shared by the whole scene, and the scale belongs to the node: 0.25 x 2 =
  // 0.5 for this node, while the scene delta read below stays at 0.25.
  QyWindowManagerBase::SetFrameDelta(0.25f);
  node->SetLocalTimeScale(2.0f);
  EXPECT_FLOAT_EQ(node->GetLocalDelta(), 0.5f);
  EXPECT_FLOAT_EQ(QyGetSceneDelta(), 0.25f);
}

TEST_F(QySgNodeTest, DestroyingAMiddleChildRelinksItsNeighboursAndKeepsItsChildren) {
  const Tree t = MakeTree();
  // B has four references here: the test's handle, the sibling links from A and C, and the parent
  // link from B1. Destroy(0) returns the count that is left, 4 - 2 = 2.
  const int before = t.b->GetRefCount();
  // Its neighbours' two sibling links go; the test's handle and its child's
  // parent link stay.
  EXPECT_EQ(t.b->Destroy(0), before - 2);
  EXPECT_EQ(t.a->GetNextSibling(), t.c);
  EXPECT_EQ(t.c->GetPrevSibling(), t.a);
  EXPECT_EQ(t.b->GetParent(), nullptr);
  EXPECT_EQ(t.b->GetNextSibling(), nullptr);
  EXPECT_EQ(t.b1->GetParent(), t.b);

  // Destroying the first child moves the parent's first-child link on.
  t.a->Destroy(1);
  EXPECT_EQ(t.p->GetFirstChild(), t.c);
  EXPECT_EQ(t.c->GetPrevSibling(), nullptr);
}

// Accepting the node itself or one of its ancestors would close the parent links into a ring, and
// a walk down the tree would never end. A child that already has a parent must be taken out first,
// since it has only one set of sibling links.
TEST_F(QySgNodeTest, ChildInsertionRefusesParentedChildrenSelfAndAncestors) {
  const Tree t = MakeTree();
  RecordingSgNode* loose = Make("L");
  struct Case {
    const char* what;
    QySgNode* parent;
    QySgNode* child;
    bool accepted;
  };
  const Case cases[] = {
      {"a child with a parent", t.c, t.b1, false},
      {"the node itself", t.b, t.b, false},
      {"its parent", t.b1, t.b, false},
      {"its grandparent", t.b1, t.p, false},
      {"the root", t.b1, t.r, false},
      {"null", t.b, nullptr, false},
      {"a loose node", t.b1, loose, true},
  };
  for (const Case& c : cases) {
    // Both ways of inserting must apply the same checks, so each case runs once for the end of the
    // list and once for the front.
    for (bool first : {false, true}) {
      // Read before the attempt, so that a refusal can be shown to leave the head of the child
      // list as it was.
      const QySgNode* firstChild = c.parent->GetFirstChild();
      const bool accepted = first ? c.parent->AddChildFirst(c.child) : c.parent->AddChild(c.child);
      EXPECT_EQ(accepted, c.accepted) << c.what << (first ? " (first)" : " (last)");
      if (!c.accepted) {
        EXPECT_EQ(c.parent->GetFirstChild(), firstChild) << c.what;
      }
      // Takes the loose node out again so that the second round also starts with a node without a
      // parent. Only an accepted child gets here, so the null case is never dereferenced.
      if (accepted) c.child->Destroy(0);
    }
  }
}

// The list grows from A to B, A and then to B, A, C. The links are checked in both directions,
// since inserting at the front has to set the old first child's previous link too.
TEST_F(QySgNodeTest, AddChildFirstInsertsBeforeTheFirstChild) {
  RecordingSgNode* p = Make("P");
  RecordingSgNode* a = Make("A");
  RecordingSgNode* b = Make("B");
  RecordingSgNode* c = Make("C");
  p->AddChild(a);
  p->AddChildFirst(b);
  p->AddChild(c);
  EXPECT_EQ(p->GetFirstChild(), b);
  EXPECT_EQ(b->GetNextSibling(), a);
  EXPECT_EQ(a->GetPrevSibling(), b);
  EXPECT_EQ(a->GetNextSibling(), c);
  EXPECT_EQ(b->GetParent(), p);
}

// Overrides one render hook only; the walk calls that one and no other.
class EndInnerOnlyNode : public QySgNode {
 public:
  explicit EndInnerOnlyNode(std::vector<std::string>* log) : m_pLog(log) {}
  // Entries of this class carry no label and no dot, so a log that contains them is compared whole
  // and not passed through Updates().
  void Render() override { m_pLog->push_back("Render"); }
  void EndRenderInner() override { m_pLog->push_back("EndInner"); }

 private:
  std::vector<std::string>* m_pLog;
};

// Destroys the node it is the pre-render hook of: the tree drops its links
// while the node is being drawn.
class DetachingHook : public QySgNode {
 public:
  // The handle comes by value and so holds a reference of its own while Destroy drops the tree's
  // links; the node cannot be freed in the middle of its own hook.
  void OnPreRender(QyNodePtr node) override { static_cast<QySgNode*>(node.Get())->Destroy(1); }
};

// The middle child logs no Begin calls and no EndOuter because its class does not override them.
// C's five entries stand between that child's Render and its EndInner, which shows that the inner
// pair encloses the children even when only one half of it is overridden.
TEST_F(QySgNodeTest, RenderCallsOnlyTheHooksAClassOverrides) {
  RecordingSgNode* p = Make("P");
  QyNodePtr held(new EndInnerOnlyNode(&log));
  auto* child = static_cast<QySgNode*>(held.Get());
  child->AddChild(Make("C"));
  p->AddChild(child);
  p->RenderTree(0x81);
  EXPECT_EQ(log, (Log{"P.BeginOuter", "P.BeginInner", "P.Render", "Render", "C.BeginOuter", "C.BeginInner",
                      "C.Render", "C.EndInner", "C.EndOuter", "EndInner", "P.EndInner", "P.EndOuter"}));
  // Breaks the links to P and C while `held` still keeps the node alive; the fixture knows nothing
  // of this node and would not do it.
  child->Destroy(1);
}

// A node of the plainest kind, which only draws, as most scene nodes do.
class DrawingOnlyNode : public QySgNode {
 public:
  explicit DrawingOnlyNode(Log* log) : m_pLog(log) {}
  void Render() override { m_pLog->push_back("Render"); }

 private:
  Log* m_pLog;
};

// Serves as both render hooks of a node at once and notes only which call came, not for which
// node.
class LoggingRenderHook : public QySgNode {
 public:
  explicit LoggingRenderHook(Log* log) : m_pLog(log) {}
  void OnPreRender(QyNodePtr /*node*/) override { m_pLog->push_back("PreRender"); }
  void OnPostRender(QyNodePtr /*node*/) override { m_pLog->push_back("PostRender"); }

 private:
  Log* m_pLog;
};

// Guards against a walk that settles on its first pass what a node needs. The first walk sees no
// hooks, and each later one has to notice a hook that was set or cleared since.
TEST_F(QySgNodeTest, APlainNodeHidesAfterDrawingAndRunsRenderHooksSetAfterItsFirstWalk) {
  QyNodePtr held(new DrawingOnlyNode(&log));
  auto* node = static_cast<QySgNode*>(held.Get());
  QyNodePtr hook(new LoggingRenderHook(&log));
  auto* h = static_cast<QySgNode*>(hook.Get());
  node->SetBaseFlags(node->GetBaseFlags() | QY_BASEFLAG_HIDEAFTERRENDER);
  node->RenderTree(0x81);
  EXPECT_EQ(log, Log{"Render"});
  // The walks below still draw this node with mask 0x81, so losing the shown bit does not make a
  // node fail that mask.
  EXPECT_EQ(node->GetBaseFlags() & QY_BASEFLAG_SHOWN, 0u);

  node->SetPreRenderHook(h);
  node->SetPostRenderHook(h);
  log.clear();
  node->RenderTree(0x81);
  EXPECT_EQ(log, (Log{"PreRender", "Render", "PostRender"}));

  // Clears one of two hooks that point to the same node; the other must go on running, which is
  // why PostRender is still expected.
  node->SetPreRenderHook(nullptr);
  log.clear();
  node->RenderTree(0x81);
  EXPECT_EQ(log, (Log{"Render", "PostRender"}));

  node->SetPostRenderHook(nullptr);
  log.clear();
  node->RenderTree(0x81);
  EXPECT_EQ(log, Log{"Render"});
}

TEST_F(QySgNodeTest, AHookMayTakeTheNodeItRunsForOutOfTheTree) {
  RecordingSgNode* p = Make("P");
  RecordingSgNode* first = Make("F");
  RecordingSgNode* next = Make("N");
  // The tree's links are the only references to the middle node.
  auto* middle = new RecordingSgNode("M", &log);
  p->AddChild(first);
  p->AddChild(middle);
  p->AddChild(next);
  QyNodePtr hook(new DetachingHook);
  middle->SetPreRenderHook(static_cast<QySgNode*>(hook.Get()));
  // Once the hook has run, the walk's own hold is what keeps M alive for Render and the two End
  // calls. `middle` must not be used after this line, which is why the last check goes through F.
  p->RenderTree(0x81);
  // M is drawn after losing its place (its links to N are gone, so the walk
  // ends there), and N is left for the next frame.
  EXPECT_EQ(log, (Log{"P.BeginOuter", "P.BeginInner", "P.Render", "F.BeginOuter", "F.BeginInner", "F.Render",
                      "F.EndInner", "F.EndOuter", "M.BeginOuter", "M.BeginInner", "M.Render", "M.EndInner",
                      "M.EndOuter", "P.EndInner", "P.EndOuter"}));
  EXPECT_EQ(first->GetNextSibling(), next);
}

TEST_F(QySgNodeTest, UpdateAndRenderWalksAllocateNothingOnceWarm) {
  {
    // The counter sees allocations at all.
    AllocationCountScope scope;
    // One heap allocation made on purpose. If the counter did not notice it, the expected zero at
    // the end of the test would prove nothing.
    auto probe = std::make_unique<int>(1);
    EXPECT_EQ(scope.Count(), 1u);
  }
  QyNodePtr root(new QySgTransformNode);
  auto* r = static_cast<QySgNode*>(root.Get());
  for (int i = 0; i < 10; ++i) {
    auto* branch = new QySgTransformNode;
    r->AddChild(branch);
    // Odd steps add plain nodes and even ones transform nodes, five of each per branch. A frame
    // thus queues 1 + 10 + 50 = 61 nodes.
    for (int j = 0; j < 10; ++j) branch->AddChild(j % 2 ? new QySgNode : new QySgTransformNode);
  }
  QyRefArray& queue = QyWindowManagerBase::GetRenderQueue(QY_RENDER_QUEUE_MAIN);
  auto frame = [&] {
    r->UpdateTree(0x101);
    r->RenderTree(0x81);
    // Part of the measured frame: ReleaseAll has to keep the queue's storage, or the next update
    // would allocate again. It also stops the entries from piling up from frame to frame.
    queue.ReleaseAll();
  };
  frame();  // the first frame may size the queue and run the first updates
  AllocationCountScope scope;
  for (int i = 0; i < 3; ++i) frame();
  EXPECT_EQ(scope.Count(), 0u);
  r->Detach();
}

TEST_F(QySgNodeTest, WalksOverLongSiblingListsUseNoStackPerSibling) {
  // Far more siblings than a stack of recursive calls would hold under the
  // sanitizers; every walk along sibling links must be a loop.
  constexpr int kSiblings = 200000;
  QyNodePtr root(new QySgTransformNode);
  auto* r = static_cast<QySgNode*>(root.Get());
  // Inserting at the front needs no search for the end of the list. Even steps make transform
  // nodes, so half of the 200000 children are queued, and the root makes it 100001.
  for (int i = 0; i < kSiblings; ++i) r->AddChildFirst(i % 2 ? new QySgNode : new QySgTransformNode);
  r->UpdateTree(0x101);
  EXPECT_EQ(QyWindowManagerBase::GetRenderQueue(QY_RENDER_QUEUE_MAIN).GetCount(), 1 + kSiblings / 2);
  // Each walk queues the same transform nodes again, and each entry holds a reference. The queue
  // is emptied after both update walks so that the root's count at the end reflects the tree
  // alone.
  QyWindowManagerBase::GetRenderQueue(QY_RENDER_QUEUE_MAIN).ReleaseAll();
  r->UpdateTreeOfClass(0x101, nullptr, 0);
  QyWindowManagerBase::GetRenderQueue(QY_RENDER_QUEUE_MAIN).ReleaseAll();
  r->RenderTree(0x81);
  r->PropagateChange(0);
  r->Detach();
  EXPECT_EQ(r->GetFirstChild(), nullptr);
  // Only the test's handle is left, so the children have given back their 200000 parent links to
  // the root.
  EXPECT_EQ(root->GetRefCount(), 1);
}

// A definition that notes the calls it receives.
class NotingDefNode : public QyDefNode {
 public:
  void GotoDefinition(QyNodeBase* other) override {
    ++gotos;
    gotoArgument = other;
  }
  // Copies the shared state during the draw, because the current node and instance are cleared
  // again once it is over and the test looks at them only afterwards.
  void Render() override {
    QySgNode* current = GetCurrentInstance();
    const QySharedRenderState& state = QyWindowManagerBase::GetRenderState();
    seenInstance = current;
    seenNode = state.m_pCurrentNode;
    seenState = state;
    // The copy also holds a counted handle to the scene root. Releasing it keeps this record from
    // holding the scene alive; the shared state's own handle is untouched.
    seenState.m_ptrSceneRoot.Release();
  }
  int gotos = 0;
  QyNodeBase* gotoArgument = nullptr;
  QySgNode* seenInstance = nullptr;
  QySgNode* seenNode = nullptr;
  QySharedRenderState seenState;
};

// Packs type, code and flag into one word. For type 2 the second value is not a callback code but
// the mask of base flags to set, as the last case of the table below uses it.
QyMessage Callback(std::uint32_t code, bool flagged = true, std::uint32_t type = QY_MESSAGE_TYPE_CALLBACK) {
  QyMessage message;
  message.SetPackedWord(QyMessage::Pack(type, code, flagged));
  return message;
}

// Commits leave out the debug drawing bit, so codes 5 and 7 turn base flags 0x40 into reset flags
// 0. Code 9 adds 0x181 to the flags, 0x40 | 0x181 = 0x1C1, and the type 2 message adds its mask,
// 0x40 | 0x100 = 0x140.
TEST_F(QySgNodeTest, CallbackMessageTable) {
  struct Case {
    const char* what;
    QyMessage message;
    std::uint32_t flagsAfter;  // from base flags 0x40 (debug drawing only)
    std::uint32_t resetFlagsAfter;
    bool savedTransform;
    int gotos;
  };
  const Case cases[] = {
      {"4 goes to the definition", Callback(4), 0x40, QY_BASEFLAG_DEFAULT, false, 1},
      {"5 commits the base flags", Callback(5), 0x40, 0, false, 0},
      {"6 commits the transform", Callback(6), 0x40, QY_BASEFLAG_DEFAULT, true, 0},
      {"7 commits both", Callback(7), 0x40, 0, true, 0},
      {"8 does nothing", Callback(8), 0x40, QY_BASEFLAG_DEFAULT, false, 0},
      {"9 triggers", Callback(9), 0x1C1, QY_BASEFLAG_DEFAULT, false, 0},
      {"10 stops", Callback(10), 0x40, QY_BASEFLAG_DEFAULT, false, 0},
      {"19 resets", Callback(19), QY_BASEFLAG_DEFAULT, QY_BASEFLAG_DEFAULT, false, 0},
      {"unflagged 9 does nothing", Callback(9, false), 0x40, QY_BASEFLAG_DEFAULT, false, 0},
      {"type 2 with mask 0x100 sets update", Callback(0x100, true, 2), 0x140, QY_BASEFLAG_DEFAULT, false, 0},
  };
  for (const Case& c : cases) {
    QyNodePtr held(new QySgTransformNode);
    auto* node = static_cast<QySgTransformNode*>(held.Get());
    NotingDefNode definition;
    // This extra reference is never given back, so the count cannot reach zero when the node lets
    // go of its definition, and nothing tries to delete an object on the stack.
    definition.AddRef();  // lives on the stack
    node->SetDefinition(&definition);
    // A value other than the saved matrix's 0, so that the check below can tell whether a message
    // copied the local transform into the saved one.
    node->GetLocalMatrixForWrite()->m[3][0] = 5.0f;
    node->SetBaseFlags(0x40);
    node->HandleMessage(c.message);
    EXPECT_EQ(node->GetBaseFlags(), c.flagsAfter) << c.what;
    EXPECT_EQ(node->GetResetFlags(), c.resetFlagsAfter) << c.what;
    EXPECT_EQ(node->GetSavedLocalMatrix().m[3][0], c.savedTransform ? 5.0f : 0.0f) << c.what;
    EXPECT_EQ(definition.gotos, c.gotos) << c.what;
    // The definition is declared after `held` and so is destroyed before the node. Clearing the
    // link here keeps the node from reaching for it later.
    node->SetDefinition(nullptr);
  }
}

TEST_F(QySgNodeTest, ResetRestoresTheCommittedFlags) {
  RecordingSgNode* node = Make("N");
  node->SetBaseFlags(0x1C1 | QY_BASEFLAG_ACTIVEDEBUGRENDER);
  node->CommitBaseFlags();
  // The debug drawing bit 0x40 is not committed: 0x1C1 without it is 0x181.
  EXPECT_EQ(node->GetResetFlags(), 0x181u);
  // Flags and local time are moved away from their reset values, so the checks below can only pass
  // if Reset writes them back.
  node->SetBaseFlags(0);
  node->SetLocalTime(4.0f);
  node->GetLights().Add(node);
  EXPECT_EQ(node->Reset(), 1);
  // Reset adds the first-update bit to the committed flags, which makes the next update walk call
  // FirstUpdate again.
  EXPECT_EQ(node->GetBaseFlags(), 0x181u | QY_BASEFLAG_FIRSTUPDATE);
  EXPECT_EQ(node->GetLocalTime(), 0.0f);
  EXPECT_TRUE(node->GetLights().IsEmpty());
}

TEST_F(QySgNodeTest, EditorCallsGoToTheirTargets) {
  RecordingSgNode* node = Make("N");
  NotingDefNode target;
  target.AddRef();
  node->GotoDefinition(nullptr);  // no target: nothing
  node->SetGotoTarget(&target);
  node->GotoDefinition(nullptr);
  EXPECT_EQ(target.gotos, 1);
  // The target is handed the node that passes the call on, not the null argument that the caller
  // gave.
  EXPECT_EQ(target.gotoArgument, node);
}

TEST_F(QySgNodeTest, HooksAndTargetsCostNothingUntilSetStackMarksNeverAndAllKeepWhatIsSet) {
  // Both nodes are made before the counting scope opens, since Make itself allocates.
  RecordingSgNode* node = Make("N");
  RecordingSgNode* hook = Make("H");
  {
    // Reading them, clearing what was never set, or writing the stack marks
    // (which every drawn node does) allocates nothing.
    AllocationCountScope scope;
    EXPECT_FALSE(node->GetPreUpdateHook());
    EXPECT_FALSE(node->GetPostRenderHook());
    EXPECT_EQ(node->GetLightStackMark(), 0u);
    EXPECT_EQ(node->GetProjectorStackMark(), 0u);
    EXPECT_EQ(node->FindLights(), nullptr);
    EXPECT_EQ(node->FindProjectors(), nullptr);
    node->SetPreRenderHook(nullptr);
    node->SetGotoTarget(nullptr);
    node->SetLightStackMark(128);
    node->SetProjectorStackMark(5);
    EXPECT_EQ(node->GetLightStackMark(), 128u);
    EXPECT_EQ(node->GetProjectorStackMark(), 5u);
    EXPECT_EQ(node->FindLights(), nullptr);
    EXPECT_EQ(scope.Count(), 0u);
  }
  node->SetPostUpdateHook(hook);
  // The projector mark is left alone from here on: the 5 read below was written before the hook
  // was set, so it shows that neither setting nor clearing a hook loses a mark.
  node->SetLightStackMark(3);
  EXPECT_EQ(node->GetPostUpdateHook().Get(), hook);
  EXPECT_FALSE(node->GetPreUpdateHook());
  EXPECT_EQ(node->GetLightStackMark(), 3u);
  EXPECT_EQ(node->GetProjectorStackMark(), 5u);
  node->SetPostUpdateHook(nullptr);
  node->SetLightStackMark(0);
  EXPECT_FALSE(node->GetPostUpdateHook());
  EXPECT_EQ(node->GetLightStackMark(), 0u);
  EXPECT_EQ(node->GetProjectorStackMark(), 5u);
}

TEST_F(QySgNodeTest, ALoadedNodeForgetsItsHookLinksInsteadOfReleasingThem) {
  RecordingSgNode* hook = Make("H");
  for (const bool loaded : {false, true}) {
    // Read anew in each round, because the expected count is relative: each of the four setters
    // adds one reference to the same hook.
    const int before = hook->GetRefCount();
    auto* node = new QySgNode;
    node->SetPreUpdateHook(hook);
    node->SetPostUpdateHook(hook);
    node->SetPreRenderHook(hook);
    node->SetPostRenderHook(hook);
    if (loaded) node->SetBaseFlags(node->GetBaseFlags() | QY_BASEFLAG_FROMFILE);
    // Deleted directly because no handle ever counted this node; its destructor is the code under
    // test.
    delete node;
    // A loaded node's references belong to the data image it came from.
    EXPECT_EQ(hook->GetRefCount(), loaded ? before + 4 : before) << loaded;
    if (loaded) {
      // Gives back by hand the four references that the loaded node left behind, so the hook's
      // count is right again when the fixture lets go of it.
      for (int i = 0; i < 4; ++i) hook->Release();
    }
  }
}

TEST_F(QySgNodeTest, DetachTakesTheSubtreeOffItsManagersList) {
  QyManagerBase manager;
  QyNodePtr root(new QySgNode);
  QySgNode* child = new QySgNode;
  // Only the tree holds this node, so it must not be touched after Detach has dropped the links.
  QySgNode* grandchild = new QySgNode;
  auto* r = static_cast<QySgNode*>(root.Get());
  r->AddChild(child);
  child->AddChild(grandchild);
  // Managed nodes answer their manager through their class; these are taken
  // by hand, so the test removes them as the class's manager would.
  manager.AddSgNode(r);
  manager.AddSgNode(child);
  // The manager adds at the front of its list: the child came second and is now first.
  EXPECT_EQ(manager.GetFirstSgNode(), child);
  r->Detach();
  EXPECT_EQ(r->GetFirstChild(), nullptr);
  // Unmanaged nodes stay listed; the list still holds the child alone.
  EXPECT_EQ(child->GetRefCount(), 1);
  EXPECT_EQ(manager.RemoveSgNode(child), 0);  // the last reference: freed
  // RemoveSgNode returns the references that are left, and here that is the one held by `root`.
  EXPECT_EQ(manager.RemoveSgNode(r), 1);
  EXPECT_EQ(manager.GetFirstSgNode(), nullptr);
}

TEST_F(QySgNodeTest, ReleasingAnInstanceTakesItOffItsDefinitionsList) {
  QyNodePtr definition(new InstancingDefNode);
  auto* def = static_cast<QyDefNode*>(definition.Get());
  QyNodePtr first;
  QyNodePtr second;
  def->CreateInstance(first, 0, nullptr, nullptr);
  def->CreateInstance(second, 0, nullptr, nullptr);
  ASSERT_EQ(def->GetInstances().GetCount(), 2u);
  // One reference from the test's handle and one from each of the two instances. The definition's
  // list does not count its instances in return; otherwise releasing `first` could not free it and
  // take it off the list.
  EXPECT_EQ(definition->GetRefCount(), 3);
  first.Release();
  ASSERT_EQ(def->GetInstances().GetCount(), 1u);
  EXPECT_EQ(def->GetInstances()[0], second.Get());
  second.Release();
  EXPECT_EQ(def->GetInstances().GetCapacity(), 0u);  // storage freed when empty
  EXPECT_EQ(definition->GetRefCount(), 1);
}

// A transform node that draws through its definition.
class DrawnNode : public QySgTransformNode {
 public:
  // The scene node's own drawing, on purpose without the transform's.
  void Render() override { QySgNode::Render(); }  // NOLINT(bugprone-parent-virtual-call)
};

TEST_F(QySgNodeTest, DrawingThroughTheDefinitionFillsTheSharedRenderState) {
  QyLightManager lights;
  // Any value other than 0 would do: it makes the reset after the draw visible.
  lights.SetDrawField(7);
  QyNodePtr camera(new QySgCameraNode);
  auto* cam = static_cast<QySgCameraNode*>(camera.Get());
  cam->GetWorldMatrixForWrite()->m[3][0] = 1.0f;
  cam->GetWorldMatrixForWrite()->m[3][1] = 2.0f;
  cam->GetWorldMatrixForWrite()->m[3][2] = 3.0f;
  QyMatrix44 viewProjection;
  // The matrices keep their translation in row 3. The node's row (10, 0, 0, 1) times this matrix
  // gives (10, 0, -4, 1), the two values checked below.
  viewProjection.m[3][2] = -4.0f;
  cam->SetViewProjectionMatrix(viewProjection);
  QyWindowManagerBase::SetDefaultCamera(cam);

  QyNodePtr held(new DrawnNode);
  auto* node = static_cast<DrawnNode*>(held.Get());
  // The reference is kept to move the node later. With scale 2 and x = 10 the inverse has scale
  // 1/2 and translation -10 / 2 = -5; with the scale taken out it has scale 1 and translation -10.
  QyMatrix44& world = *node->GetWorldMatrixForWrite();
  world.m[0][0] = 2.0f;  // scaled along x
  world.m[3][0] = 10.0f;
  NotingDefNode definition;
  definition.AddRef();
  node->SetDefinition(&definition);
  node->RenderTree(0x81);

  EXPECT_EQ(definition.seenInstance, node);
  EXPECT_EQ(definition.seenNode, node);
  const QySharedRenderState& seen = definition.seenState;
  EXPECT_EQ(seen.m_mWorld.m[0][0], 2.0f);
  EXPECT_EQ(seen.m_mCameraWorld.m[3][1], 2.0f);
  EXPECT_EQ(seen.m_mWorldViewProjection.m[3][0], 10.0f);  // world x the camera's view-projection
  EXPECT_EQ(seen.m_mWorldViewProjection.m[3][2], -4.0f);
  EXPECT_FLOAT_EQ(seen.m_mInverseWorld.m[0][0], 0.5f);
  EXPECT_FLOAT_EQ(seen.m_mInverseWorld.m[3][0], -5.0f);
  EXPECT_FLOAT_EQ(seen.m_mInverseOrthoWorld.m[0][0], 1.0f);  // the scale is taken out
  EXPECT_FLOAT_EQ(seen.m_mInverseOrthoWorld.m[3][0], -10.0f);
  // The camera at (1, 2, 3) seen from the node: ((1 - 10) / 2, 2, 3).
  EXPECT_FLOAT_EQ(seen.m_vCameraPosition.x, -4.5f);
  EXPECT_FLOAT_EQ(seen.m_vCameraPosition.y, 2.0f);
  EXPECT_FLOAT_EQ(seen.m_vCameraPosition.z, 3.0f);
  EXPECT_FLOAT_EQ(seen.m_vCameraPosition.w, 1.0f);
  // The node's kept inverses follow it when it moves.
  world.m[3][0] = 20.0f;
  // The matrix was written through the reference taken before the first draw, with no call that
  // could tell the node. The second draw must still notice: -20 / 2 = -10 for the inverse and -20
  // without the scale.
  node->RenderTree(0x81);
  EXPECT_FLOAT_EQ(definition.seenState.m_mInverseWorld.m[3][0], -10.0f);
  EXPECT_FLOAT_EQ(definition.seenState.m_mInverseOrthoWorld.m[3][0], -20.0f);
  // Afterwards the current node and instance are cleared and the light
  // manager's per-draw word is reset.
  EXPECT_EQ(QyWindowManagerBase::GetRenderState().m_pCurrentNode, nullptr);
  EXPECT_EQ(definition.GetCurrentInstance(), nullptr);
  EXPECT_EQ(lights.GetDrawField(), 0u);
  // The definition on the stack is destroyed before the node, so the link has to go first.
  node->SetDefinition(nullptr);
}

TEST_F(QySgNodeTest, FindSiblingOfClassLooksAtTheNodeAndTheSiblingsAfterIt) {
  QyNodePtr parent(new QySgNode);
  auto* root = static_cast<QySgNode*>(parent.Get());
  QySgNode* plain = new QySgNode;
  QySgTransformNode* moved = new QySgTransformNode;
  QySgTransformNode* later = new QySgTransformNode;
  root->AddChild(plain);
  root->AddChild(moved);
  root->AddChild(later);
  const QyClassDesc* transform = QySgTransformNode::StaticClassDesc();
  EXPECT_EQ(QySgNode::FindSiblingOfClass(plain, transform).Get(), moved);
  EXPECT_EQ(QySgNode::FindSiblingOfClass(later, transform).Get(), later);
  // The starting node is itself a candidate, so the search ends at once although siblings follow.
  EXPECT_EQ(QySgNode::FindSiblingOfClass(plain, QySgNode::StaticClassDesc()).Get(), plain);
  // A null start is allowed and gives an empty handle.
  EXPECT_EQ(QySgNode::FindSiblingOfClass(nullptr, transform).Get(), nullptr);
  const int before = moved->GetRefCount();
  {
    QyNodePtr found = QySgNode::FindSiblingOfClass(plain, transform);
    EXPECT_EQ(moved->GetRefCount(), before + 1);  // a counted handle
  }
  root->Detach();
}

TEST_F(QySgNodeTest, TheChildListStampChangesWithEveryChangeOfTheChildren) {
  QyNodePtr top(new QySgNode);
  auto* root = static_cast<QySgNode*>(top.Get());
  // Held here too: a node taken out is put back later.
  const QyNodePtr held[] = {QyNodePtr(new QySgNode), QyNodePtr(new QySgNode), QyNodePtr(new QySgNode)};
  auto* first = static_cast<QySgNode*>(held[0].Get());
  auto* middle = static_cast<QySgNode*>(held[1].Get());
  auto* grandchild = static_cast<QySgNode*>(held[2].Get());
  QyNodePtr other(new QySgNode);
  // No two nodes share a stamp, so a stamp kept for a node that went never
  // matches one made later.
  EXPECT_NE(root->GetChildListStamp(), static_cast<QySgNode*>(other.Get())->GetChildListStamp());
  struct Step {
    const char* what;
    std::function<void()> change;
    // Whether the root's stamp is expected to move. Adding a grandchild changes the stamp of
    // `middle`, not the root's, and a refused child changes nothing.
    bool changes;
  };
  // The order matters, as each step works on the list the one before it left: middle; first,
  // middle; then middle alone; middle, first; first alone; and at last empty, which the check
  // after the loop relies on.
  const std::vector<Step> steps = {
      {"append", [&] { root->AddChild(middle); }, true},
      {"insert first", [&] { root->AddChildFirst(first); }, true},
      {"a refused child", [&] { root->AddChild(middle); }, false},
      {"a grandchild", [&] { middle->AddChild(grandchild); }, false},
      {"take out the first", [&] { first->Destroy(0); }, true},
      {"put it back last", [&] { root->AddChild(first); }, true},
      {"take out the middle with its child", [&] { middle->Destroy(1); }, true},
      {"take out the last", [&] { first->Destroy(0); }, true},
  };
  for (const Step& step : steps) {
    const std::uint64_t before = root->GetChildListStamp();
    step.change();
    EXPECT_EQ(root->GetChildListStamp() != before, step.changes) << step.what;
  }
  EXPECT_EQ(root->GetFirstChild(), nullptr);
  // Destroying a node with its children changes its own list too.
  QyNodePtr holder(new QySgNode);
  auto* parent = static_cast<QySgNode*>(holder.Get());
  // Held by the tree alone, so it must not be reached again once Destroy(1) has dropped the links.
  parent->AddChild(new QySgNode);
  const std::uint64_t full = parent->GetChildListStamp();
  parent->Destroy(1);
  EXPECT_NE(parent->GetChildListStamp(), full);
}

TEST_F(QySgNodeTest, FindAncestorOfKindStartsAtTheParentAndTakesDerivedClasses) {
  QyNodePtr top(new QySgTransformNode);
  auto* outer = static_cast<QySgNode*>(top.Get());
  QySgNode* plain = new QySgNode;
  QySgTransformNode* inner = new QySgTransformNode;
  outer->AddChild(plain);
  plain->AddChild(inner);
  const QyClassDesc* transform = QySgTransformNode::StaticClassDesc();
  // The node itself is never its own ancestor; a plain node is passed over.
  EXPECT_EQ(inner->FindAncestorOfKind(transform).Get(), outer);
  // The search goes upwards and stops at the first match, so the direct parent is the answer and
  // the outer node is not reached.
  EXPECT_EQ(inner->FindAncestorOfKind(QySgNode::StaticClassDesc()).Get(), plain);
  EXPECT_EQ(outer->FindAncestorOfKind(QySgNode::StaticClassDesc()).Get(), nullptr);
  // No ancestor is of this class, so the search runs past the root and gives an empty handle.
  EXPECT_EQ(plain->FindAncestorOfKind(QyDefNode::StaticClassDesc()).Get(), nullptr);
  outer->Detach();
}

}  // namespace
