/*
 * Checks the connection node against a scripted runtime: opening and closing the connection, the
 * level fade, its moves through the scene tree, the shared device cycle and the debug view. Time
 * passes through SetFrameDelta, which fixes how far one Update or Render advances. Results are
 * read from the documents sent, from the device values in the ambient layer and from the
 * rectangles a recording debug manager collects. Connect already sends a start document, so tests
 * that count later sends clear the list first.
 */
#include "engine/ambient/QySgAmBxLiteNode.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/ambient/QyAmbientTestHelpers.h"
#include "engine/ambient/amBXLite.h"
#include "engine/scene/QyCameraManager.h"
#include "engine/scene/QyDefLightNode.h"
#include "engine/scene/QyLightManager.h"
#include "engine/scene/QySceneGraphManager.h"
#include "engine/scene/QySgCameraNode.h"
#include "engine/scene/QySgLightNode.h"
#include "tests/support/AmbientTestWorld.h"
#include "tests/support/RecordingDebugManager.h"

namespace {

using Strings = std::vector<std::string>;

TEST(QySgAmBxLiteNodeTest, WithoutARuntimeTheManagerEndsOffAndNothingIsSent) {
  AmbientTestWorld world(false);
  QySgAmBxLiteNode* connection = world.Connect();
  ASSERT_NE(connection, nullptr);
  EXPECT_EQ(connection->IsConnected(), 0u);
  EXPECT_EQ(world.Manager().IsEnabled(), 0u);
  EXPECT_TRUE(world.Engine().Platform().shownMessageBoxes().empty());
  // Switched on again, output has nowhere to go.
  world.Manager().SetEnabled(1);
  world.MakeScript("menus", "<start/>", "<stop/>")->Trigger();
  // Longer than the 0.5 period, so a connected node would run a cycle on this very Render.
  world.SetFrameDelta(1.0f);
  connection->Render();
  EXPECT_TRUE(world.Sent().empty());
  // The failed start is the one call made; neither the script's Trigger nor Render reached the
  // runtime.
  EXPECT_EQ(world.Runtime().calls(), Strings{"Start"});
}

TEST(QySgAmBxLiteNodeTest, PostCreateConnectsAndSendsTheStartDocument) {
  AmbientTestWorld world;
  QySgAmBxLiteNode* connection = world.Connect();
  EXPECT_EQ(connection->IsConnected(), 1u);
  EXPECT_EQ(world.Manager().IsEnabled(), 1u);
  // Game scripts find it by this spelling.
  EXPECT_EQ(world.Manager().FindSgByName("QySgAmBXLiteNode").Get(), connection);
  ASSERT_EQ(world.Sent().size(), 1u);
  // The fade time of 0.5 set in PostCreate shows up in the document as 0.50.
  EXPECT_NE(world.Sent()[0].find("\t\t\t<parameter>+0:0:0.50\t\t\t</parameter>\n"), std::string::npos);
  EXPECT_EQ(amBXL_IsActive(), 1u);
  const amBXL_DeviceSet* lights = amBXL_FindDeviceSet(AMBXL_CAT_LIGHT);
  EXPECT_EQ(lights->m_fWeightAmbient, 0.25f);
  EXPECT_EQ(lights->m_fWeightPoint, 0.5f);
  EXPECT_EQ(lights->m_fWeightDirectional, 0.5f);
  EXPECT_EQ(lights->m_fThreshold, 0.01f);
  EXPECT_EQ(amBXL_FindDeviceSet(AMBXL_CAT_WIND)->m_fThreshold, 0.01f);

  // Released: the devices are retracted and the connection closed.
  world.ClearSent();
  connection->OnRelease();
  EXPECT_EQ(connection->IsConnected(), 0u);
  ASSERT_EQ(world.Sent().size(), 1u);
  // Searching backwards from position 0 can match at the start alone, which makes this a prefix
  // test.
  EXPECT_EQ(world.Sent()[0].rfind("<amBX><version> 1.0.1 </version>\n<retract>\n", 0), 0u);
  EXPECT_TRUE(world.Runtime().liveObjects().empty());
  EXPECT_FALSE(world.Runtime().running());
}

TEST(QySgAmBxLiteNodeTest, FadeToRunsFromTheCurrentLevel) {
  AmbientTestWorld world;
  QySgAmBxLiteNode* node = world.Connect();
  world.SetFrameDelta(0.25f);
  // Time 0, lower target: reached at the next Update.
  node->FadeTo(0.2f, 0.0f);
  // The rate is positive although the level must fall from 1.0. The next Update takes it to 1.25,
  // past the target, and sets it to exactly 0.2.
  EXPECT_EQ(node->GetLevelRate(), 1.0f);
  node->Update();
  EXPECT_EQ(node->GetLevel(), 0.2f);
  // Time 0, higher target: 1.0 per second.
  node->FadeTo(0.9f, 0.0f);
  // One step adds 0.25 x 1.0, from 0.2 to 0.45. The next two give 0.7 and 0.95, and the last is
  // cut back to 0.9.
  node->Update();
  EXPECT_FLOAT_EQ(node->GetLevel(), 0.45f);
  node->Update();
  node->Update();
  EXPECT_FLOAT_EQ(node->GetLevel(), 0.9f);
  // A fade restarted halfway runs from where it stands.
  node->FadeTo(0.1f, 1.0f);
  // (0.1 - 0.9) / 1 second. Two steps of 0.25 seconds then take off 0.4 and leave 0.5.
  EXPECT_FLOAT_EQ(node->GetLevelRate(), -0.8f);
  node->Update();
  node->Update();
  EXPECT_FLOAT_EQ(node->GetLevel(), 0.5f);
  node->FadeTo(1.0f, 1.0f);
  EXPECT_FLOAT_EQ(node->GetLevelRate(), 0.5f);
  // Four steps of 0.125 cover the distance from 0.5 to 1.0; the fifth makes sure the target is
  // reached despite rounding, so the exact comparison holds.
  for (int i = 0; i < 5; ++i) node->Update();
  EXPECT_EQ(node->GetLevel(), 1.0f);
}

TEST(QySgAmBxLiteNodeTest, FollowsTheCameraAndTheDefaultSceneAndSurvivesEveryMove) {
  AmbientTestWorld world;
  QySgAmBxLiteNode* node = world.Connect();
  QySgCameraNode* camera = QyCameraManager::Find()->CreateCamera();
  QyCameraManager::Find()->SetCurrentCamera(camera);
  node->Update();
  EXPECT_EQ(node->GetParent(), camera);
  // Update joins the camera as its first child, whereas Trigger appends the node to the scene.
  EXPECT_EQ(camera->GetFirstChild(), node);

  QyNodePtr scene(new QySgNode);
  scene->SetName("QyDefaultScene");
  QySceneGraphManager::Find()->AddSgNode(static_cast<QySgNode*>(scene.Get()));
  world.Manager().SetLightColourScale(1, 1, 1);
  node->FadeTo(0.4f, 0.0f);
  world.SetFrameDelta(1.0f);
  // This Update leaves the node under the camera, so the Trigger below has a real move to make.
  node->Update();  // the level reaches 0.4
  EXPECT_EQ(node->Trigger(), 1);
  EXPECT_EQ(node->GetParent(), scene.Get());
  EXPECT_EQ(node->GetBaseFlags() & 0x181u, 0x181u);
  EXPECT_FLOAT_EQ(amBXL_FindDeviceSet(AMBXL_CAT_LIGHT)->m_fIntensity, 0.4f);
  EXPECT_FLOAT_EQ(amBXL_FindDeviceSet(AMBXL_CAT_WIND)->m_fIntensity, 0.4f);

  // StopTrigger: every device to 0 at once, and out of the tree.
  world.ClearSent();
  EXPECT_EQ(node->StopTrigger(), 1);
  EXPECT_EQ(node->GetParent(), nullptr);
  EXPECT_EQ(node->GetBaseFlags() & 0x181u, 0u);
  ASSERT_EQ(world.Sent().size(), 1u);
  // One zero value for each of the nine light devices.
  EXPECT_EQ(CountOccurrences(world.Sent()[0], "<value>0 0 0</value>"), 9u);
  node->Update();  // back under the camera
  EXPECT_EQ(node->GetParent(), camera);
  QySceneGraphManager::Find()->RemoveSgNode(static_cast<QySgNode*>(scene.Get()));
}

// A scene light of `type` at a world matrix, pushed on the active list.
struct SceneLight {
  SceneLight(std::uint32_t type, std::uint32_t power, const QyMatrix44& world, float red) {
    auto* def = new QyDefLightNode;
    definition.Reset(def);
    // The definition's flags hold the type in the low bits and the falloff power from bit 9
    // upwards.
    def->SetFlags(type | (power << 9));
    def->CreateInstance(instance, 0, "light", nullptr);
    light = dynamic_cast<QySgLightNode*>(instance.Get());
    light->SetColour(red, 0.0f, 0.0f, 1.0f);
    *light->GetWorldMatrixForWrite() = world;
    light->SetBaseFlags(light->GetBaseFlags() | QY_BASEFLAG_ENABLED);
  }
  // Members are destroyed in reverse order, so the pointer to the instance goes before the one to
  // the definition it was made from.
  ~SceneLight() { instance->Detach(); }
  QyNodePtr definition;
  QyNodePtr instance;
  QySgLightNode* light = nullptr;
};

TEST(QySgAmBxLiteNodeTest, RenderRunsOneSharedCycleEveryHalfSecond) {
  AmbientTestWorld world;
  QySgAmBxLiteNode* node = world.Connect();
  QySgCameraNode* camera = QyCameraManager::Find()->CreateCamera();
  QyCameraManager::Find()->SetActiveCamera(camera);
  QyMatrix44 at;
  at.m[3][2] = 2.0f;  // a point light 2 ahead along the camera's z axis
  SceneLight point(QY_LIGHTTYPE_POINT, 0, at, 0.6f);
  QyMatrix44 down;
  SceneLight directional(QY_LIGHTTYPE_DIRECTIONAL, 0, down, 0.4f);  // shines along -z: lights "N"
  // PushNodeLights takes its lights from a node's list, so a plain node is needed to carry the
  // two.
  QyNodePtr holder(new QySgNode);
  auto* holderNode = static_cast<QySgNode*>(holder.Get());
  holderNode->GetLights().Add(point.light);
  holderNode->GetLights().Add(directional.light);
  QyLightManager::Find()->ClearActiveLights();
  QyLightManager::Find()->PushNodeLights(holderNode);
  world.ClearSent();

  // Two Renders are needed for one cycle: 0.5 falls to 0.2 and then to -0.1.
  world.SetFrameDelta(0.3f);
  node->Render();
  // The count is already there before the first cycle has run.
  EXPECT_EQ(node->GetLightCount(), 2u);
  EXPECT_TRUE(world.Sent().empty());  // 0.2 left
  node->Render();
  ASSERT_EQ(world.Sent().size(), 1u);
  // "N": point 0.6 x 0.5 (point weight) + directional 0.4 x 0.5 = 0.5.
  EXPECT_FLOAT_EQ(amBXL_GetLightValue(0, 0), 0.5f);
  // Device 4 lies opposite device 0, and neither light reaches it. Device 8, the centre, receives
  // both and matches device 0.
  EXPECT_FLOAT_EQ(amBXL_GetLightValue(4, 0), 0.0f);
  EXPECT_FLOAT_EQ(amBXL_GetLightValue(8, 0), 0.5f);
  // Device 0 and the centre, with 0.5 written as 50.
  EXPECT_EQ(CountOccurrences(world.Sent()[0], "<value>50 0 0</value>"), 2u);
  node->Render();
  EXPECT_EQ(world.Sent().size(), 1u);  // the countdown restarted at 0.5

  // Nothing changed: no document; minimised or switched off: no cycle.
  world.SetFrameDelta(0.6f);
  node->Render();
  EXPECT_EQ(world.Sent().size(), 1u);
  QyLightManager::Find()->ClearActiveLights();
  world.Manager().SetEnabled(0);
  world.ClearSent();
  // The period has run out here too, but with the manager off the cycle skips the refill and the
  // send and just restarts the countdown.
  node->Render();
  EXPECT_TRUE(world.Sent().empty());
  EXPECT_FLOAT_EQ(amBXL_GetLightValue(0, 0), 0.0f);  // zeros of the switch-off only
  QyCameraManager::Find()->SetActiveCamera(nullptr);
}

TEST(QySgAmBxLiteNodeTest, TheDeviceViewDrawsLightsInTheirColourAndFansAsBars) {
  AmbientTestWorld world;
  QySgAmBxLiteNode* node = world.Connect();
  // No light records exist, so each light device shows this offset alone. The negative blue
  // exercises the clamp at 0.
  amBXL_SetLightColourOffset(0.5f, 0.25f, -1.0f);
  amBXL_SetFanThreshold(0.01f);
  // Records serve fans as well: the category decides which devices read them, and the first value
  // is the fan's strength.
  amBXL_Object* wind = amBXL_AcquireLightRecord();
  wind->category = AMBXL_CAT_WIND;
  wind->values[0] = 0.5f;
  amBXL_SendUpdate();
  RecordingDebugManager debug;
  node->DebugRender();
  // Nine light boxes, then per fan its box and its bar.
  ASSERT_EQ(debug.rects.size(), 9u + 18u);
  const auto& north = debug.rects[0];
  EXPECT_FLOAT_EQ(north.x, 250.0f);
  // Device 0 lies straight up from the centre: 730 - 150 = 580.
  EXPECT_FLOAT_EQ(north.y, 580.0f);
  EXPECT_EQ(north.width, 32.0f);
  EXPECT_EQ(north.height, 20.0f);
  EXPECT_EQ(north.colourTop, 0x80402000u);  // red 64, green 32, blue clamped at 0
  EXPECT_EQ(north.colourBottom, north.colourTop);
  EXPECT_FLOAT_EQ(debug.rects[8].x, 250.0f);  // the centre
  EXPECT_FLOAT_EQ(debug.rects[8].y, 730.0f);
  // Nine light boxes come first and each fan adds two rectangles, so fan 2 starts at index 13. Its
  // box is at 750 + 50 = 800.
  const auto& fanBox = debug.rects[9 + 2 * 2];  // "E"
  const auto& fanBar = debug.rects[9 + 2 * 2 + 1];
  EXPECT_FLOAT_EQ(fanBox.x, 800.0f);
  EXPECT_FLOAT_EQ(fanBox.y, 750.0f);
  EXPECT_EQ(fanBox.colourTop, 0x80000000u);
  EXPECT_FLOAT_EQ(fanBar.x, 816.0f);
  // 0.5 x 32, starting 16 to the right of the box's own x.
  EXPECT_FLOAT_EQ(fanBar.width, 16.0f);
  EXPECT_EQ(fanBar.height, 16.0f);
  EXPECT_EQ(fanBar.colourTop, 0x80008080u);
  EXPECT_EQ(fanBar.colourBottom, 0x80808080u);
  // Not connected: no view.
  debug.rects.clear();
  // OnRelease clears the connected mark, which DebugRender tests before it draws.
  node->OnRelease();
  node->DebugRender();
  EXPECT_TRUE(debug.rects.empty());
}

}  // namespace
