// The engine scene-node script functions: finding runtime nodes by short and
// full name, node operations, the subtree reset, material suffixes, texture
// resource updates and the colour filter.

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "engine/ambient/QyAmBXLiteManager.h"
#include "engine/ambient/amBXLite.h"
#include "engine/core/QyManagerBase.h"
#include "engine/core/QyNodePtr.h"
#include "engine/core/QySgNode.h"
#include "engine/draw/QyDefMaterialNode.h"
#include "engine/draw/QyDefTextureNode.h"
#include "engine/draw/QyMaterialManager.h"
#include "engine/draw/QyResTexture.h"
#include "engine/draw/QyTextureManager.h"
#include "engine/effects/QySfxManager.h"
#include "engine/effects/QySgFilter.h"
#include "game/logic/ZORLogicObject.h"
#include "tests/support/GameLogicWorld.h"
#include "tests/support/ReturningFatalReporter.h"
#include "tests/support/RowParams.h"
#include "tests/support/ThrowingFatalReporter.h"
#include "xq/logic/XQProcess.h"

namespace {

using Op = ZORLogicObject::EngineNodeOperation;

// A runtime node that counts its resets and writes its name into a shared
// log on each.
class CountingNode : public QySgNode {
 public:
  // A null name leaves the node unnamed, and a null log turns the recording off, which the test
  // with very many nodes relies on.
  CountingNode(const char* name, std::vector<std::string>* log) : m_log(log) {
    if (name) SetName(name);
  }
  // Counts and records before handing over to the base class, so the log shows the order in which
  // the nodes were reached. The base result is returned unchanged.
  int Reset() override {
    ++resets;
    if (m_log) m_log->emplace_back(GetName() ? GetName() : "");
    return QySgNode::Reset();
  }
  int resets = 0;

 private:
  // Not owned: the vector has to outlive every reset of the node.
  std::vector<std::string>* m_log;
};

bool Enabled(const QySgNode* node) {
  return (node->GetBaseFlags() & QY_BASEFLAG_ENABLED) != 0;
}

// Runs the static helpers against a plain manager filled by hand, so that these tests need neither
// the script call path nor the engine's own managers.
class ZOREngineNodeFunctionsTest : public ::testing::Test {
 protected:
  // The body runs before the members are destroyed, so the nodes are taken from the manager while
  // the log they point to still exists.
  ~ZOREngineNodeFunctionsTest() override { manager.DestroySgNodes(); }
  // Appends a disabled runtime node of that name (null: unnamed).
  CountingNode* Add(const char* name) {
    // This reference ends with the function. The one held by the manager's list then keeps the
    // node alive and the returned plain pointer valid.
    QyNodePtr node(new CountingNode(name, &log));
    auto* counting = static_cast<CountingNode*>(node.Get());
    // Cleared first, so that an enabled bit seen later can only come from the call under test.
    counting->SetBaseFlags(counting->GetBaseFlags() & ~static_cast<std::uint32_t>(QY_BASEFLAG_ENABLED));
    manager.AppendSgNode(counting);
    return counting;
  }
  // The function name given here plays no part in the search; it only shows up in the text of a
  // report.
  void Enable(const char* name, bool on = true) {
    ZORLogicObject::SetEngineNodeEnabled(&manager, "a_qy_enable_sfx_node", name, on);
  }

  ScopedThrowingFatalReporter reporter;
  QyManagerBase manager;
  std::vector<std::string> log;
};

// The seven nodes are one another's decoys: they differ in letter case, path, separator or a
// longer last word, so a lookup that is too loose or too strict switches the wrong one.
TEST_F(ZOREngineNodeFunctionsTest, AnExactShortNameWinsOverTheCaseBlindFullName) {
  CountingNode* upper = Add("LAMP");
  CountingNode* first = Add("room|lamp");
  CountingNode* second = Add("hall\\lamp");
  CountingNode* torch = Add("TORCH");
  CountingNode* hidden = Add("cellar/TORCH");
  CountingNode* unnamed = Add(nullptr);
  CountingNode* suffix = Add("floorlamp");

  // "LAMP" fails on letter case and "room|lamp" fits, so the walk stops there. "hall\lamp" would
  // fit too but comes later, and "floorlamp" has an 'r' where a separator is needed.
  Enable("lamp");
  EXPECT_TRUE(Enabled(first));
  EXPECT_FALSE(Enabled(upper));
  EXPECT_FALSE(Enabled(second));
  EXPECT_FALSE(Enabled(suffix));
  // Switching off runs the same search, so it has to land on the same node.
  Enable("lamp", false);
  EXPECT_FALSE(Enabled(first));

  // "Torch": no short name matches exactly; the full-name lookup ignores
  // case but not the path.
  Enable("Torch");
  // The first pass refuses both "TORCH" and "cellar/TORCH" because of their letter case. The
  // second compares whole names without case, which leaves only the node that has no path.
  EXPECT_TRUE(Enabled(torch));
  EXPECT_FALSE(Enabled(hidden));
  // The unnamed node takes part in the short-name pass as "NoName".
  Enable("NoName");
  EXPECT_TRUE(Enabled(unnamed));

  // "Cellar" is the path part of a node's name and not its end, so neither pass finds it.
  EXPECT_EQ(QyFatalTextOf([&] { Enable("Cellar"); }), "a_qy_enable_sfx_node: did not find \"Cellar\".");
  // This report has no function name in front, since the empty name is refused before any search.
  EXPECT_EQ(QyFatalTextOf([&] { Enable(""); }), "Name to find is empty");
  // A name longer than any node's.
  EXPECT_EQ(QyFatalTextOf([&] { Enable("a_much_longer_room|lamp"); }),
            "a_qy_enable_sfx_node: did not find \"a_much_longer_room|lamp\".");
  // Every reference taken by a lookup is given back: the list's alone stays.
  for (const CountingNode* node : {upper, first, second, torch, hidden, unnamed, suffix})
    EXPECT_EQ(node->GetRefCount(), 1);
}

TEST_F(ZOREngineNodeFunctionsTest, OperationsFindTheNodeByItsFullNameIgnoringCase) {
  CountingNode* node = Add("Set|Clock");
  // The operation argument decides what is done; the function name is only text for a report.
  ZORLogicObject::CallEngineNodeOperation(&manager, "a_qy_on_reset_timeline", "set|CLOCK", Op::kReset);
  EXPECT_EQ(node->resets, 1);
  ZORLogicObject::CallEngineNodeOperation(&manager, "a_qy_on_trigger_timeline", "SET|clock", Op::kTrigger);
  // Compared with the whole mask and not just with zero, so every trigger bit has to be set.
  EXPECT_EQ(node->GetBaseFlags() & QY_BASEFLAG_TRIGGERMASK,
            static_cast<std::uint32_t>(QY_BASEFLAG_TRIGGERMASK));
  ZORLogicObject::CallEngineNodeOperation(&manager, "a_qy_on_stop_trigger_sfx", "set|clock",
                                          Op::kStopTrigger);
  // Stopping has to clear all the bits that triggering set.
  EXPECT_EQ(node->GetBaseFlags() & QY_BASEFLAG_TRIGGERMASK, 0u);
  // The short name alone is not a full name.
  EXPECT_EQ(QyFatalTextOf([&] {
              // SetEngineNodeEnabled would find this node by its short name; the operations have
              // no such pass and report it as missing.
              ZORLogicObject::CallEngineNodeOperation(&manager, "a_qy_on_trigger_anim", "Clock",
                                                      Op::kTrigger);
            }),
            "a_qy_on_trigger_anim: did not find \"Clock\".");
  // Three lookups found the node and one failed, and only the list's reference is left.
  EXPECT_EQ(node->GetRefCount(), 1);
}

// The tree is world with children area and after; area with a and b; a with a1 and a2; b with b1.
TEST_F(ZOREngineNodeFunctionsTest, TheSubtreeResetGoesDepthFirstAndSparesTheAreasSiblings) {
  CountingNode* root = Add("world");
  CountingNode* area = Add("area");
  CountingNode* after = Add("after");
  // These five are not appended to the manager, so the reset can reach them only through the child
  // and sibling links.
  QyNodePtr a(new CountingNode("a", &log));
  QyNodePtr a1(new CountingNode("a1", &log));
  QyNodePtr a2(new CountingNode("a2", &log));
  QyNodePtr b(new CountingNode("b", &log));
  QyNodePtr b1(new CountingNode("b1", &log));
  root->AddChild(area);
  // Makes "after" the next sibling of "area", the node a walk would wrongly enter if it started
  // from the area itself.
  root->AddChild(after);
  area->AddChild(static_cast<QySgNode*>(a.Get()));
  area->AddChild(static_cast<QySgNode*>(b.Get()));
  static_cast<QySgNode*>(a.Get())->AddChild(static_cast<QySgNode*>(a1.Get()));
  static_cast<QySgNode*>(a.Get())->AddChild(static_cast<QySgNode*>(a2.Get()));
  static_cast<QySgNode*>(b.Get())->AddChild(static_cast<QySgNode*>(b1.Get()));

  ZORLogicObject::ApplyToNodeAndDescendants(&manager, "a_qy_on_reset_area_and_descendants", "AREA",
                                            Op::kReset);
  // The area is done by itself and "a" starts the stack. "a" leaves "b" waiting under "a1", "a1"
  // pushes "a2", and only when those are done does "b" come up and push "b1".
  EXPECT_EQ(log, (std::vector<std::string>{"area", "a", "a1", "a2", "b", "b1"}));
  // Neither the area's sibling nor its parent may be touched.
  EXPECT_EQ(after->resets, 0);
  EXPECT_EQ(root->resets, 0);
  EXPECT_EQ(QyFatalTextOf([&] {
              ZORLogicObject::ApplyToNodeAndDescendants(&manager, "a_qy_on_reset_area_and_descendants",
                                                        "nowhere", Op::kReset);
            }),
            "a_qy_on_reset_area_and_descendants: did not find \"nowhere\".");
  root->Destroy(1);
}

// Two shapes strain the walk in different ways: one very long sibling list, then one very deep
// chain.
TEST_F(ZOREngineNodeFunctionsTest, LongSiblingListsAndDeepChainsAreResetWithoutRecursion) {
  CountingNode* wide = Add("wide");
  std::vector<QyNodePtr> children;
  // A walk that called itself for each sibling would nest this many calls.
  constexpr int kSiblings = 100000;
  children.reserve(kSiblings);
  for (int i = 0; i < kSiblings; ++i) {
    // Without a name or a log the nodes only count, which keeps the large tree cheap.
    children.emplace_back(new CountingNode(nullptr, nullptr));
    wide->AddChildFirst(static_cast<QySgNode*>(children.back().Get()));
  }
  // Each child has no children and pushes only its next sibling, so the stack of waiting nodes
  // holds one entry at a time.
  ZORLogicObject::ApplyToNodeAndDescendants(&manager, "f", "wide", Op::kReset);
  int reset = 0;
  for (const QyNodePtr& child : children) reset += static_cast<CountingNode*>(child.Get())->resets;
  EXPECT_EQ(reset, kSiblings);
  wide->Destroy(1);
  // Gives up the test's references to the first tree before the second one is built.
  children.clear();

  CountingNode* deep = Add("deep");
  std::vector<QyNodePtr> chain;
  constexpr int kDepth = 10000;
  // Moves down by one with each round, so every new node becomes the child of the one before it.
  QySgNode* parent = deep;
  for (int i = 0; i < kDepth; ++i) {
    chain.emplace_back(new CountingNode(nullptr, nullptr));
    auto* next = static_cast<QySgNode*>(chain.back().Get());
    parent->AddChild(next);
    parent = next;
  }
  ZORLogicObject::ApplyToNodeAndDescendants(&manager, "f", "deep", Op::kReset);
  // The last node can be reached only through all those above it, so its one reset shows that the
  // walk went the whole way down.
  EXPECT_EQ(static_cast<CountingNode*>(chain.back().Get())->resets, 1);
  // Taken apart from the bottom up.
  for (auto it = chain.rbegin(); it != chain.rend(); ++it) static_cast<QySgNode*>(it->Get())->Destroy(0);
  // With the links undone, only the reference in `chain` may be left; a higher count would mean
  // that the walk or the tree kept one.
  for (const QyNodePtr& node : chain) EXPECT_EQ(node->GetRefCount(), 1);
}

// --- Rows reaching the engine's own managers ------------------------------------------------

class ZOREngineNodeFunctionsRowsTest : public ::testing::Test {
 protected:
  // Empties the managers while all the members are still whole, as the body runs before their
  // destructors.
  ~ZOREngineNodeFunctionsRowsTest() override {
    materials.DestroyDefNodes();
    textures.DestroyDefNodes();
    effects.DestroySgNodes();
  }
  // Runs a function as a script would: the values go on the process's stack, the function is
  // marked as pending, and the object makes the call. This covers the row table and the parameter
  // reading, not just the function body.
  int Call(std::int32_t row, const RowParams& params) {
    ZORLogicObject& lob = w.Object(GameLogicWorld::kFirstObjectId);
    XQProcess& process = *lob.GetOwnerProcess();
    // Clears what an earlier call may have left, so that only this call's values lie on the stack.
    process.EmptyStacks();
    // Pushed in list order, so the first entry is read as parameter 0.
    for (const auto& [cell, type] : params) process.PushValue(cell, type);
    // The count has to agree with the number of values just pushed.
    process.SetPendingFunction(0x4000 + row, static_cast<std::int32_t>(params.size()), false);
    return lob.CallScriptFunction();
  }
  // The manager's reference keeps the material alive after the local one ends, so the returned
  // pointer can be used for the rest of the test.
  QyDefMaterialNode* Material(const char* name) {
    QyNodePtr node(new QyDefMaterialNode);
    node->SetName(name);
    materials.AppendDefNode(static_cast<QyDefNode*>(node.Get()));
    return static_cast<QyDefMaterialNode*>(node.Get());
  }

  ScopedThrowingFatalReporter reporter;
  // The rows reach these managers through Find(), so they have to exist before the first call.
  QySfxManager effects;
  QyTextureManager textures;
  QyMaterialManager materials;
  GameLogicWorld w{GameObjectBlock("clerk", ""), {{"clerk", 0}}};
};

TEST_F(ZOREngineNodeFunctionsRowsTest, AMaterialSuffixTakesTheFirstMaterialInTheManagersOrder) {
  QyDefMaterialNode* wood = Material("props|oak_wood");
  QyDefMaterialNode* pine = Material("props|pine_wood");
  QyDefMaterialNode* stone = Material("Stone");
  // Both wood names end with "_wood". The oak one was appended first and takes the value; the pine
  // one must stay as it was.
  EXPECT_EQ(Call(290, {RowText("_wood"), {XQExprCell::Int(0x1234), TY_INT}}), 1);
  EXPECT_EQ(wood->GetRenderStateWord(), 0x1234u);
  EXPECT_NE(pine->GetRenderStateWord(), 0x1234u);
  // No suffix matches in letter case: the full name, ignoring it.
  EXPECT_EQ(Call(290, {RowText("STONE"), {XQExprCell::Int(7), TY_INT}}), 1);
  // "STONE" is not the end of "Stone" letter for letter, so the value can only have come through
  // the full-name lookup.
  EXPECT_EQ(stone->GetRenderStateWord(), 7u);
  // Longer than every name: never matched, never read before a name.
  EXPECT_EQ(QyFatalTextOf([&] {
              Call(290, {RowText("a_very_long_props|oak_wood"), {XQExprCell::Int(1), TY_INT}});
            }),
            "Qyvern material \"a_very_long_props|oak_wood\" not found.");
  EXPECT_EQ(QyFatalTextOf([&] {
              // An empty ending would fit the first material, so the report shows that it is
              // refused before the search.
              Call(290, {RowText(""), {XQExprCell::Int(1), TY_INT}});
            }),
            "Name to find is empty");
  EXPECT_EQ(wood->GetRefCount(), 1);
}

TEST_F(ZOREngineNodeFunctionsRowsTest, TextureResourceUpdatesAndTheFilterWithoutItsNode) {
  auto* resource = new QyResTexture;
  QyNodePtr texture(new QyDefTextureNode);
  texture->SetName("screen");
  static_cast<QyDefTextureNode*>(texture.Get())->SetResource(resource);
  textures.AppendDefNode(static_cast<QyDefNode*>(texture.Get()));
  // A texture node that never receives a resource, for the second of the two reports.
  QyNodePtr bare(new QyDefTextureNode);
  bare->SetName("bare");
  textures.AppendDefNode(static_cast<QyDefNode*>(bare.Get()));

  EXPECT_EQ(Call(291, {RowText("SCREEN")}), 1);
  // Only the one bit is looked at, so other flags on the resource do not matter here.
  EXPECT_EQ(resource->m_uiFlags & 0x100u, 0x100u);
  EXPECT_EQ(Call(292, {RowText("screen")}), 1);
  EXPECT_EQ(resource->m_uiFlags & 0x100u, 0u);
  // A missing node and a node without a resource have different messages, and each is checked
  // once.
  EXPECT_EQ(QyFatalTextOf([&] { Call(291, {RowText("none")}); }),
            "a_qy_enable_texture_node_res_update: did not find node:\"none\".");
  EXPECT_EQ(QyFatalTextOf([&] { Call(292, {RowText("bare")}); }),
            "a_qy_disable_texture_node_res_update: did not find resource on: \"bare\".");

  // No filter node: nothing happens and nothing is reported.
  EXPECT_EQ(Call(303, {RowText("dusk")}), 1);
  // A filter without that preset keeps its values.
  QyNodePtr filter(new QySgFilter);
  // The filter must bear the name the row looks for; a filter node under another name would count
  // as absent.
  filter->SetName("QySgFilter");
  effects.AppendSgNode(static_cast<QySgNode*>(filter.Get()));
  EXPECT_EQ(Call(303, {RowText("dusk")}), 1);
  // A duration still at zero shows that the unknown preset started no blend.
  EXPECT_EQ(static_cast<QySgFilter*>(filter.Get())->GetBlendDuration(), 0.0f);
  // One reference is the test's own and one the list's; the row has given back the one it took.
  EXPECT_EQ(filter->GetRefCount(), 2);
  // The engine-node rows of the table reach the effects manager.
  QyNodePtr spark(new QySgNode);
  spark->SetName("fx|spark");
  effects.AppendSgNode(static_cast<QySgNode*>(spark.Get()));
  // Switched off first, so that the enabling below is a change the test can see. "spark" finds
  // "fx|spark" by its short name.
  EXPECT_EQ(Call(263, {RowText("spark")}), 1);
  EXPECT_FALSE(Enabled(static_cast<QySgNode*>(spark.Get())));
  EXPECT_EQ(Call(262, {RowText("spark")}), 1);
  EXPECT_TRUE(Enabled(static_cast<QySgNode*>(spark.Get())));
  // The trigger row needs the full name "fx|spark", so the short name that worked for switching is
  // reported as missing.
  EXPECT_EQ(QyFatalTextOf([&] { Call(271, {RowText("spark")}); }),
            "a_qy_on_trigger_sfx: did not find \"spark\".");
}

TEST_F(ZOREngineNodeFunctionsRowsTest, EachAmbientLightRowPassesItsValuesToItsOwnSetting) {
  // The device layer is reached through free functions and not through the fixture, so it is reset
  // at both ends of the test to keep the settings from leaking into another one.
  amBXL_ResetForTests();
  auto* lights = dynamic_cast<amBXL_DeviceSetLight*>(amBXL_FindDeviceSet(AMBXL_CAT_LIGHT));
  // Stops the test here if there is no light set, before the pointer is used below.
  ASSERT_NE(lights, nullptr);
  // Pairs a value with its type mark, the form in which Call pushes parameters.
  const auto f = [](float value) { return std::pair{XQExprCell::Float(value), TY_FLOAT}; };
  // The settings of the device layer, in one list: ambient, point and
  // directional weights, the colour scale, the colour offset.
  const auto settings = [&] {
    // Builds a fresh copy on every call, so a list taken earlier can be compared with the state
    // after a row has run.
    return std::vector<float>{lights->m_fWeightAmbient, lights->m_fWeightPoint, lights->m_fWeightDirectional,
                              lights->m_afScale[0],     lights->m_afScale[1],   lights->m_afScale[2],
                              lights->m_afOffset[0],    lights->m_afOffset[1],  lights->m_afOffset[2]};
  };
  const std::vector<float> initial = settings();

  // Without the ambient manager the rows do nothing.
  EXPECT_EQ(Call(325, {f(0.25f)}), 1);
  EXPECT_EQ(Call(328, {f(0.5f), f(0.5f), f(0.5f)}), 1);
  EXPECT_EQ(settings(), initial);

  // Created only now, so that the two calls above ran while Find() had no manager to give.
  QyAmBXLiteManager ambient;
  const struct {
    std::int32_t row;
    std::vector<float> values;
    // For row 328 this is 3, so its values 0.4, 0.5 and 0.6 are expected at places 3, 4 and 5.
    std::size_t first;  // where the values land in `settings`
  } rows[] = {
      {327, {0.1f}, 0},
      {325, {0.2f}, 1},
      {326, {0.3f}, 2},
      {328, {0.4f, 0.5f, 0.6f}, 3},
      {329, {-0.7f, 0.8f, 2.5f}, 6},
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(r.row);
    // Starts from the settings as they are now, so what earlier rows have set must survive this
    // one as well.
    std::vector<float> expected = settings();
    RowParams params;
    params.reserve(r.values.size());
    for (std::size_t i = 0; i < r.values.size(); ++i) {
      params.push_back(f(r.values[i]));
      expected[r.first + i] = r.values[i];
    }
    EXPECT_EQ(Call(r.row, params), 1);
    // The whole list is compared, so a value that lands in another row's place fails the test too.
    EXPECT_EQ(settings(), expected) << "the values in order, nothing else changed";
  }
  amBXL_ResetForTests();
}

}  // namespace
