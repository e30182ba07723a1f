/*
 * Checks how the cut-scene loader holds, advances and forgets nodes, on instances assembled by
 * hand instead of loaded from an animation. The fixture's cases use a loader of their own and call
 * TakeInstance directly; the last case runs StartCallback against a small game world. The fixture
 * keeps references to the nodes it makes, so their state can still be read after the loader has
 * let go.
 */
#include "game/logic/ZORAnimCutsceneLoader.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine/core/QySgNode.h"
#include "engine/scene/QyDefAnimStreamNode.h"
#include "engine/scene/QyResAnimStreamNode.h"
#include "engine/scene/QySgAnimStreamNode.h"
#include "tests/support/AnimStreamBuilder.h"
#include "tests/support/GameLogicWorld.h"
#include "tests/support/ThrowingFatalReporter.h"

// A cut-scene instance built by hand: an animator stand-in with streams and
// another node directly under it.
class ZORAnimCutsceneLoaderTest : public ::testing::Test {
 protected:
  ~ZORAnimCutsceneLoaderTest() override {
    // The loader lets go first, so no instance is still held or attached through it when the nodes
    // are destroyed.
    loader.Clear();
    for (QyNodePtr& node : held) static_cast<QySgNode*>(node.Get())->Destroy(1);
  }

  // Builds the stream in steps, definition, then resource, then instance, because the resource is
  // attached to the definition that CreateInstance starts from. The new node goes directly under
  // `parent`, where TakeInstance looks for streams.
  QySgAnimStreamNode* Stream(QySgNode* parent, float start, float localTime) {
    auto* definition = new QyDefAnimStreamNode;
    definitions.emplace_back(definition);
    definition->SetTimes(start, start + 10.0f, 10.0f, 0.0f);
    definition->SetChannelIndices({0});
    auto* resource = new QyResAnimStreamNode;
    resource->SetChannelStreams(MakeChannelStreams({TransformStream({0.0f}, {QyQuaternion()}, {0.0f})}));
    EXPECT_TRUE(definition->AttachResource(resource));
    QyNodePtr made;
    definition->CreateInstance(made, 0, nullptr, parent);
    auto* stream = static_cast<QySgAnimStreamNode*>(made.Get());
    stream->SetLocalTime(localTime);
    return stream;
  }
  QySgNode* Cutscene(int streams) {
    held.emplace_back(new QySgNode);
    auto* instance = static_cast<QySgNode*>(held.back().Get());
    // A plain node comes first, so the loader has to pass over a child that is no stream.
    instance->AddChild(new QySgNode);
    for (int i = 0; i < streams; ++i) Stream(instance, 1.0f, 1.25f);
    return instance;
  }

  ScopedThrowingFatalReporter reporter;
  std::vector<QyNodePtr> definitions;
  std::vector<QyNodePtr> held;
  // Made directly rather than through Instance, so each test gets a fresh one and no global loader
  // has to be destroyed.
  ZORAnimCutsceneLoader loader;
};

TEST_F(ZORAnimCutsceneLoaderTest, AnInstanceIsHeldWithItsStreamsMarkedManual) {
  QySgNode* instance = Cutscene(2);
  loader.TakeInstance(instance);
  ASSERT_EQ(loader.GetNumInstances(), 1);
  EXPECT_EQ(loader.GetInstance(0), instance);
  ASSERT_EQ(loader.GetNumStreams(), 2);
  for (int i = 0; i < 2; ++i) {
    const auto* stream = static_cast<QySgAnimStreamNode*>(loader.GetStream(i));
    EXPECT_EQ(stream->GetParent(), instance);
    EXPECT_TRUE(stream->HasFlag(QY_ANIMSTREAM_MANUAL));
  }
  // No node of the level: the instance is held unattached.
  EXPECT_EQ(instance->GetParent(), nullptr);
}

TEST_F(ZORAnimCutsceneLoaderTest, StreamsAdvanceKeepingTheirStartOffsetInSinglePrecision) {
  loader.TakeInstance(Cutscene(1));
  const auto* stream = static_cast<QySgAnimStreamNode*>(loader.GetStream(0));
  EXPECT_EQ(loader.AdvanceStreams(0.1f), 1);
  // Written in the loader's own order of additions, about 1.35, since EXPECT_EQ demands the same
  // rounding to the last bit.
  const float expected = ((1.25f - 1.0f) + 0.1f) + 1.0f;
  EXPECT_EQ(stream->GetLocalTime(), expected);
  EXPECT_EQ(loader.Update(0.5f), 1);
  EXPECT_EQ(stream->GetLocalTime(), ((expected - 1.0f) + 0.5f) + 1.0f);
  loader.Clear();
  EXPECT_EQ(loader.AdvanceStreams(0.1f), 0);
}

// A second cut-scene replaces the first: only its nodes stay held.
TEST_F(ZORAnimCutsceneLoaderTest, ClearingForgetsEveryNodeAndDetachesTheInstances) {
  QySgNode* level = Cutscene(0);
  QySgNode* first = Cutscene(2);
  // Attached by hand, to give Clear a parent to take the instance from.
  level->AddChild(first);
  loader.TakeInstance(first);
  loader.Clear();
  EXPECT_EQ(first->GetParent(), nullptr);
  QySgNode* second = Cutscene(1);
  loader.TakeInstance(second);
  EXPECT_EQ(loader.GetNumInstances(), 1);
  EXPECT_EQ(loader.GetInstance(0), second);
  ASSERT_EQ(loader.GetNumStreams(), 1);
  EXPECT_EQ(static_cast<QySgNode*>(loader.GetStream(0))->GetParent(), second);
}

TEST(ZORAnimCutsceneLoaderStartTest, TheStartCallbackNeedsItsUserAndSkipsUnknownObjects) {
  ScopedThrowingFatalReporter reporter;
  GameLogicWorld world{GameObjectBlock("clerk", ""), {{"clerk", 0}}};
  ZORLogicObject& clerk = world.Object(GameLogicWorld::kFirstObjectId);
  EXPECT_EQ(QyFatalTextOf([] { ZORAnimCutsceneLoader::StartCallback("a$t", "clerk", nullptr); }),
            "Assert failure: (pLobUser)");
  // An unknown name ends the callback before the channel is set, even though the user object is
  // valid.
  ZORAnimCutsceneLoader::StartCallback("a$t", "nobody", &clerk);
  EXPECT_EQ(clerk.GetSyncChannels().Test(2, 1), 0u);
  // An object without a position is marked all the same; nothing plays.
  ZORAnimCutsceneLoader::StartCallback("a$t", "clerk", &clerk);
  EXPECT_NE(clerk.GetSyncChannels().Test(2, 1), 0u);
}
