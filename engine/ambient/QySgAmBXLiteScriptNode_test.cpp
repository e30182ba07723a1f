/*
 * Runs script nodes inside an AmbientTestWorld and compares the documents that reached the
 * runtime, in order, with the expected list. Connecting sends a document of its own, so each test
 * calls ClearSent before the steps it wants to observe. IsPlaying and the count of document
 * records show the state behind the sends.
 */
#include "engine/ambient/QySgAmBXLiteScriptNode.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/ambient/amBXLite.h"
#include "tests/support/AmbientTestWorld.h"

namespace {

using Strings = std::vector<std::string>;

TEST(QySgAmBXLiteScriptNodeTest, PlaysBetweenTriggerAndStopTrigger) {
  AmbientTestWorld world;
  world.Connect();
  QySgAmBXLiteScriptNode* script = world.MakeScript("menus", "<start/>", "<stop/>");
  world.ClearSent();
  EXPECT_EQ(script->StopTrigger(), 1);  // without a Trigger: nothing
  EXPECT_TRUE(world.Sent().empty());
  script->Trigger();
  script->Trigger();  // twice: sent once
  EXPECT_EQ(world.Sent(), Strings{"<start/>"});
  EXPECT_EQ(script->IsPlaying(), 1u);
  // These flag bits come from QySgNode::Trigger, which runs whether or not a document was sent.
  EXPECT_EQ(script->GetBaseFlags() & 0x181u, 0x181u);
  script->StopTrigger();
  EXPECT_EQ(world.Sent(), (Strings{"<start/>", "<stop/>"}));
  EXPECT_EQ(script->GetBaseFlags() & 0x181u, 0u);
  // A failed send still counts as playing.
  world.Runtime().SetSendAnswer(2000);
  script->Trigger();
  EXPECT_EQ(script->IsPlaying(), 1u);
}

TEST(QySgAmBXLiteScriptNodeTest, ResetWhilePlayingStopsAndReleaseAlwaysStops) {
  AmbientTestWorld world;
  world.Connect();
  QySgAmBXLiteScriptNode* script = world.MakeScript("scene", "<start/>", "<stop/>");
  // Both records belong to this script; the connection's own start document is not counted here.
  const std::size_t documents = amBXL_GlobalState().documents.size();
  EXPECT_EQ(documents, 2u);  // loaded once at creation
  world.ClearSent();
  script->Trigger();
  EXPECT_EQ(script->Reset(), 1);
  EXPECT_EQ(script->IsPlaying(), 0u);
  EXPECT_EQ(amBXL_GlobalState().documents.size(), 2u);  // released and loaded afresh
  script->Trigger();
  EXPECT_EQ(world.Sent(), (Strings{"<start/>", "<stop/>", "<start/>"}));
  // Makes the node idle before the list is cleared, so the stop document seen next can come from
  // OnRelease alone.
  script->StopTrigger();

  // Released while idle: the stop document goes out anyway.
  world.ClearSent();
  script->OnRelease();
  EXPECT_EQ(world.Sent(), Strings{"<stop/>"});
  EXPECT_TRUE(amBXL_GlobalState().documents.empty());

  // Documents of their own length, whole; no document, nothing.
  QySgAmBXLiteScriptNode* startOnly = world.MakeScript("start only", "<a>\tb</a>", "");
  world.ClearSent();
  // With an empty stop text no stop record exists, so neither this call nor OnRelease has anything
  // to send.
  startOnly->StopTrigger();
  startOnly->Trigger();
  startOnly->OnRelease();
  EXPECT_EQ(world.Sent(), Strings{"<a>\tb</a>"});
}

TEST(QySgAmBXLiteScriptNodeTest, NothingIsSentWhileTheManagerIsOff) {
  AmbientTestWorld world;
  world.Connect();
  QySgAmBXLiteScriptNode* script = world.MakeScript("scene", "<start/>", "<stop/>");
  // Switched off before ClearSent, so that anything the switch itself sends is left out of the
  // check.
  world.Manager().SetEnabled(0);
  world.ClearSent();
  script->Trigger();
  EXPECT_EQ(script->IsPlaying(), 0u);
  EXPECT_EQ(script->GetBaseFlags() & 0x181u, 0x181u);  // only the flags change
  EXPECT_TRUE(world.Sent().empty());
}

}  // namespace
