/*
 * Runs the ambient manager inside an AmbientTestWorld and checks its effects where they arrive: in
 * the documents sent, in the library's light set and in the enabled mark of each object's library
 * record. Every test builds its own world, so no state passes from one test to another. Within a
 * test the steps build on each other, and their order matters: the sent list is cleared before a
 * step whose output is counted, and flags changed for one expectation stay in force for the next.
 */
#include "engine/ambient/QyAmBXLiteManager.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/ambient/QyAmbientTestHelpers.h"
#include "engine/ambient/amBXLite.h"
#include "engine/core/QyApp.h"
#include "engine/core/QyClassDesc.h"
#include "engine/core/QyEditorMenu.h"
#include "engine/scene/QyCameraManager.h"
#include "engine/scene/QyDefAreaNode.h"
#include "engine/scene/QySgAreaNode.h"
#include "engine/scene/QySgCameraNode.h"
#include "tests/support/AmbientTestWorld.h"

namespace {

TEST(QyAmBXLiteManagerTest, IsOnFromConstructionAndListsItsEightClasses) {
  AmbientTestWorld world;
  QyAmBXLiteManager& manager = world.Manager();
  EXPECT_EQ(manager.IsEnabled(), 1u);
  EXPECT_EQ(manager.GetPriority(), -600);
  // Emptied first, so the count of eight below comes from this Init call alone.
  manager.GetClasses().Clear();
  EXPECT_EQ(manager.Init(), 1);
  EXPECT_STREQ(manager.GetName(), "QyAmBXLiteManager");
  EXPECT_EQ(QyApp::FindManagerByName("QyAmBXLiteManager"), &manager);
  const char* const names[] = {"QyDefAmBxLiteNode",       "QySgAmBxLiteNode",
                               "QyDefAmBXLiteScriptNode", "QySgAmBXLiteScriptNode",
                               "QyDefAmBXLiteObjectNode", "QySgAmBXLiteObjectNode",
                               "QyDefAmBXLiteActionNode", "QySgAmBXLiteActionNode"};
  ASSERT_EQ(manager.GetClasses().GetCount(), 8u);
  for (std::uint32_t i = 0; i < 8; ++i) EXPECT_STREQ(manager.GetClasses()[i]->GetName().GetText(), names[i]);
  // The object and action classes carry the ambient icon; the script classes
  // none.
  for (std::uint32_t i = 2; i < 8; ++i) {
    // Indices 2 and 3 are the script classes and 4 to 7 the object and action classes. The two
    // connection node classes at 0 and 1 are left out of the icon check.
    const std::string icon = i < 4 ? "" : "Icons/QyAmBx.bmp";
    EXPECT_EQ(manager.GetClasses()[i]->GetIcon(0).GetText(), icon) << names[i];
  }
}

TEST(QyAmBXLiteManagerTest, TheEditorMenuAddsTheFourDefinitions) {
  AmbientTestWorld world;
  QyEditorMenu menu;
  // The attribute list may be null because RegisterAttributes does not use it.
  world.Manager().RegisterAttributes(nullptr, &menu);
  EXPECT_STREQ(menu.GetTitle().GetText(), "QyAmBXLite Menu");
  const QyArray<QyEditorMenuItem*>& items = menu.GetRoot().GetChildren();
  ASSERT_EQ(items.GetCount(), 4u);
  const char* const labels[] = {"Add AmBxLiteNode", "Add AmBxScript", "Add AmBxObject", "Add AmBxAction"};
  const std::uint32_t tags[] = {QyMakeTag("QABX"), QyMakeTag("QABS"), QyMakeTag("QABO"), QyMakeTag("QABA")};
  for (std::uint32_t i = 0; i < 4; ++i) {
    EXPECT_STREQ(items[i]->GetLabel().GetText(), labels[i]);
    // The parameter is the four-letter tag of the class the item adds, so labels and tags must
    // stay in step by index.
    EXPECT_EQ(items[i]->GetParameter(), tags[i]);
  }
  EXPECT_STREQ(QyAmBXLiteManager::StaticClassDesc()->GetIcon(0).GetText(), "Icons/QyAmBx.bmp");
}

TEST(QyAmBXLiteManagerTest, SwitchingOffStopsScriptsThenSendsZerosOnceThenNothing) {
  AmbientTestWorld world;
  QySgAmBxLiteNode* connection = world.Connect();
  ASSERT_EQ(connection->IsConnected(), 1u);
  QySgAmBXLiteScriptNode* script = world.MakeScript("menus", "<start/>", "<stop/>");
  script->Trigger();
  // Drops what connecting and starting the script have sent, so the counts below cover the
  // switch-off alone.
  world.ClearSent();

  world.Manager().SetEnabled(0);
  // One document per step of SetEnabled(0): the script's stop, then a single document with the
  // zeros for all devices.
  ASSERT_EQ(world.Sent().size(), 2u);
  EXPECT_EQ(world.Sent()[0], "<stop/>");  // sent while still enabled
  // Nine triples and nine single values, all zero, share that second document.
  EXPECT_EQ(CountOccurrences(world.Sent()[1], "<value>0 0 0</value>"), 9u);
  EXPECT_EQ(CountOccurrences(world.Sent()[1], "<value>0</value>"), 9u);
  EXPECT_EQ(script->IsPlaying(), 0u);
  EXPECT_EQ(world.Manager().IsEnabled(), 0u);

  // While output is blocked, a repeated switch-off, a script trigger and a render after a full
  // second must all stay silent.
  world.ClearSent();
  world.Manager().SetEnabled(0);
  script->Trigger();
  world.SetFrameDelta(1.0f);
  connection->Render();
  EXPECT_TRUE(world.Sent().empty());

  // On again: output is allowed, nothing is resent by itself.
  world.Manager().SetEnabled(1);
  EXPECT_TRUE(world.Sent().empty());
  // This stop sends nothing: the single document expected after both calls is the start.
  script->StopTrigger();
  script->Trigger();
  ASSERT_EQ(world.Sent().size(), 1u);
  EXPECT_EQ(world.Sent()[0], "<start/>");
}

TEST(QyAmBXLiteManagerTest, ResetRestoresTheColourButLeavesTheNodes) {
  AmbientTestWorld world;
  world.Connect();
  QySgAmBXLiteScriptNode* script = world.MakeScript("scene", "<start/>", "<stop/>");
  script->Trigger();
  // All values differ from the defaults of 1 and 0, so the checks after Reset can't pass by
  // chance.
  world.Manager().SetLightColourScale(0.5f, 0.25f, 2.0f);
  world.Manager().SetLightColourOffset(0.1f, 0.2f, 0.3f);
  world.Manager().SetLightFactor1(0.7f);
  world.Manager().SetLightFactor2(0.8f);
  world.Manager().SetLightFactor3(0.9f);
  // The manager has no getters for these values, so the test reads them from the library's own
  // light set.
  auto* lights = dynamic_cast<amBXL_DeviceSetLight*>(amBXL_FindDeviceSet(AMBXL_CAT_LIGHT));
  ASSERT_NE(lights, nullptr);
  EXPECT_EQ(lights->m_afScale[1], 0.25f);
  EXPECT_EQ(lights->m_afOffset[2], 0.3f);
  EXPECT_EQ(lights->m_fWeightAmbient, 0.7f);
  EXPECT_EQ(lights->m_fWeightPoint, 0.8f);
  EXPECT_EQ(lights->m_fWeightDirectional, 0.9f);
  EXPECT_EQ(world.Manager().Reset(), 1);
  for (int c = 0; c < 3; ++c) {
    EXPECT_EQ(lights->m_afScale[c], 1.0f);
    EXPECT_EQ(lights->m_afOffset[c], 0.0f);
  }
  // The script was started before the reset and still plays, as Reset writes nothing but the
  // library's colour values.
  EXPECT_EQ(script->IsPlaying(), 1u);
}

// The contribution switch over object nodes, one row per situation.
class QyAmBXLiteManagerAreaTest : public ::testing::Test {
 protected:
  // Update decides nothing without a current camera, so one is set before any test body runs.
  QyAmBXLiteManagerAreaTest() {
    camera = QyCameraManager::Find()->CreateCamera();
    QyCameraManager::Find()->SetCurrentCamera(camera);
  }

  // An area instance whose definition's box spans (-1..1) on every axis.
  QySgAreaNode* MakeArea(bool reached) {
    // The fixture's two lists hold the definition and its instance until the test ends; the
    // returned raw pointer relies on that.
    auto* definition = new QyDefAreaNode;
    definitions.emplace_back(definition);
    definition->GetBounds().SetFromPoints(QyVector3(-1, -1, -1), QyVector3(1, 1, 1));
    QyNodePtr instance;
    definition->CreateInstance(instance, 0, "area", nullptr);
    areas.push_back(instance);
    auto* area = dynamic_cast<QySgAreaNode*>(instance.Get());
    // 0x400 is the bit that Update reads as "reached". It is cleared first, so the outcome depends
    // on the argument and not on what CreateInstance left; the other flags are kept.
    const std::uint32_t flags = area->GetBaseFlags() & ~0x400u;
    area->SetBaseFlags(reached ? flags | 0x400u : flags);
    return area;
  }

  // Runs one Update and then reads the mark from the library's record instead of the node, which
  // covers the whole path from decision to device mixing. Each call decides afresh from the flags
  // as they stand.
  std::uint32_t EnabledMark(QySgAmBXLiteObjectNode* node) {
    world.Manager().Update();
    return amBXL_GetObject(node->GetRecord())->enabled;
  }

  // Declared first, so it exists before the constructor body asks for the camera manager, and is
  // destroyed last, after the lists of areas and definitions.
  AmbientTestWorld world;
  QySgCameraNode* camera = nullptr;
  std::vector<QyNodePtr> definitions;
  std::vector<QyNodePtr> areas;
};

TEST_F(QyAmBXLiteManagerAreaTest, ObjectContributionsFollowFlagsAndAreas) {
  const QyfRGBA red(0.5f, 0.0f, 0.0f, 0.0f);
  // Enabled flag clear: off, the record kept.
  QySgAmBXLiteObjectNode* plain = world.MakeObject(AMBXL_CAT_LIGHT, 0, 0, red);
  plain->SetBaseFlags(plain->GetBaseFlags() | QY_BASEFLAG_ENABLED);
  EXPECT_EQ(EnabledMark(plain), 1u);
  plain->SetBaseFlags(plain->GetBaseFlags() & ~static_cast<std::uint32_t>(QY_BASEFLAG_ENABLED));
  EXPECT_EQ(EnabledMark(plain), 0u);

  // "DisableWithArea": no area above contributes; a reached area is passed
  // over; an area not reached this frame switches it off.
  QySgAmBXLiteObjectNode* alone = world.MakeObject(AMBXL_CAT_LIGHT, 0, 0, red);
  alone->SetBaseFlags(alone->GetBaseFlags() | QY_BASEFLAG_ENABLED);
  // The first argument is the camera-area switch and the second is "DisableWithArea", so 0, 1
  // turns on the area test alone.
  alone->SetAreaSwitches(0, 1);
  EXPECT_EQ(EnabledMark(alone), 1u);
  QySgAreaNode* outer = MakeArea(false);
  QySgAreaNode* inner = MakeArea(true);
  // The chain is now outer, inner, object, with just the inner area reached.
  outer->AddChild(inner);
  QySgAmBXLiteObjectNode* nested = world.MakeObject(AMBXL_CAT_LIGHT, 0, 0, red, inner);
  nested->SetBaseFlags(nested->GetBaseFlags() | QY_BASEFLAG_ENABLED);
  nested->SetAreaSwitches(0, 1);
  EXPECT_EQ(EnabledMark(nested), 0u);  // the outer area was not reached
  outer->SetBaseFlags(outer->GetBaseFlags() | 0x400u);
  EXPECT_EQ(EnabledMark(nested), 1u);
  // The reverse case: with the outer area reached and the inner one not, the object is off again,
  // so one unreached area anywhere in the chain is enough.
  inner->SetBaseFlags(inner->GetBaseFlags() & ~0x400u);
  EXPECT_EQ(EnabledMark(nested), 0u);

  // "DisableOutsideCameraArea": inside the camera area's box, then outside.
  QySgAreaNode* cameraArea = MakeArea(true);
  // The objects made earlier have their camera-area switch off, so giving the camera an area does
  // not affect them.
  camera->SetArea(cameraArea);
  QySgAmBXLiteObjectNode* placed = world.MakeObject(AMBXL_CAT_LIGHT, 0, 0, red);
  placed->SetBaseFlags(placed->GetBaseFlags() | QY_BASEFLAG_ENABLED);
  placed->SetAreaSwitches(1, 0);
  EXPECT_EQ(EnabledMark(placed), 1u);
  // Moves the object's origin to x 5, outside the box's range of -1 to 1 on that axis.
  placed->GetWorldMatrixForWrite()->m[3][0] = 5.0f;
  EXPECT_EQ(EnabledMark(placed), 0u);

  // Without a current camera nothing is decided.
  QyCameraManager::Find()->SetCurrentCamera(nullptr);
  // Back inside the box, where an update with a camera would give 1. The 0 that remains is the
  // previous decision, which shows that Update left the node alone.
  placed->GetWorldMatrixForWrite()->m[3][0] = 0.0f;
  EXPECT_EQ(EnabledMark(placed), 0u);
  // Detaches the area while it still exists, since the fixture releases its areas before the world
  // that holds the camera.
  camera->SetArea(nullptr);
}

}  // namespace
