// Ambient devices in the whole game: the program's own start and in-game
// frames on the sample installation, with the headless platform's recording
// ambient-device runtime answering as a machine without it, or as a ready one;
// with the sample's ambient part, a light source the device cycle mixes while
// the camera, and the connection under it, sit in an area; with its walk, the
// camera cut from area to area and the sources that follow it.

#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

#include "engine/ambient/QyAmBXLiteManager.h"
#include "engine/ambient/QySgAmBXLiteObjectNode.h"
#include "engine/ambient/QySgAmBxLiteNode.h"
#include "engine/ambient/amBXLite.h"
#include "engine/scene/QyCameraManager.h"
#include "engine/scene/QySgCameraNode.h"
#include "tests/support/SampleInstallBuilder.h"
#include "tests/support/TestPlatform.h"
#include "tests/support/WholeGameFixture.h"

namespace {

// The program at the sample's set; its frames come 30 a second.
class CalvornWholeGameAmbientTest : public WholeGameTest {
 protected:
  TestAmbientRuntime& Runtime() { return desktop.scriptedAmbientRuntime(); }
};

TEST_F(CalvornWholeGameAmbientTest, WithoutTheRuntimeTheManagerEndsOffAndNothingIsSent) {
  sample.AddAmbient();
  ASSERT_EQ(StartAndRun(45), "") << desktop.debugText();
  ASSERT_NE(QyAmBXLiteManager::Find(), nullptr);
  EXPECT_EQ(QyAmBXLiteManager::Find()->IsEnabled(), 0u);
  EXPECT_EQ(Runtime().calls(), std::vector<std::string>{"Start"});
  EXPECT_TRUE(Runtime().documents().empty());
  EXPECT_TRUE(desktop.shownMessageBoxes().empty()) << "switched off without a message";
}

TEST_F(CalvornWholeGameAmbientTest, WithAReadyRuntimeTheConnectionStartsAndFollowsTheCurrentCamera) {
  Runtime().ScriptReady();
  ASSERT_EQ(StartAndRun(45), "") << desktop.debugText();
  QyAmBXLiteManager* manager = QyAmBXLiteManager::Find();
  ASSERT_NE(manager, nullptr);
  EXPECT_EQ(manager->IsEnabled(), 1u);
  EXPECT_TRUE(Runtime().running());
  // The connection's start document, once, with its fade of half a second.
  ASSERT_EQ(Runtime().documents().size(), 1u);
  const std::string& start = Runtime().documents().front();
  EXPECT_EQ(start.rfind("<amBX>", 0), 0u);
  EXPECT_NE(start.find("<parameter>+0:0:0.50"), std::string::npos);
  const QyNodePtr node = manager->FindSgByName("QySgAmBXLiteNode");
  const auto* connection = dynamic_cast<const QySgAmBxLiteNode*>(node.Get());
  ASSERT_NE(connection, nullptr);
  EXPECT_EQ(connection->IsConnected(), 1u);
  ASSERT_NE(QyCameraManager::Find(), nullptr);
  EXPECT_EQ(connection->GetParent(), QyCameraManager::Find()->GetCurrentCamera().Get());
}

TEST_F(CalvornWholeGameAmbientTest, InTheCameraAreaTheConnectionSendsTheSourceLightEveryHalfSecond) {
  Runtime().ScriptReady();
  // A second and a half: three device cycles.
  sample.AddAmbient();
  ASSERT_EQ(StartAndRun(45), "") << desktop.debugText();
  QyAmBXLiteManager* manager = QyAmBXLiteManager::Find();
  ASSERT_NE(manager, nullptr);
  EXPECT_EQ(manager->IsEnabled(), 1u);
  // The camera went into the area around it, and the connection with it.
  const QyNodePtr camera = QyCameraManager::Find()->GetCurrentCamera();
  const auto* cameraNode = dynamic_cast<const QySgCameraNode*>(camera.Get());
  ASSERT_NE(cameraNode, nullptr);
  ASSERT_NE(cameraNode->GetArea(), nullptr);
  EXPECT_EQ(std::string(cameraNode->GetArea()->GetName()).rfind(SampleInstallBuilder::kCameraArea, 0), 0u);
  EXPECT_EQ(cameraNode->GetParent(), cameraNode->GetArea());
  const auto* connection =
      dynamic_cast<const QySgAmBxLiteNode*>(manager->FindSgByName("QySgAmBXLiteNode").Get());
  ASSERT_NE(connection, nullptr);
  EXPECT_EQ(connection->GetParent(), cameraNode);

  // The source keeps its record filled from its definition.
  const auto* source = dynamic_cast<const QySgAmBXLiteObjectNode*>(
      manager->FindSgByName(SampleInstallBuilder::kAmbientLightInstance).Get());
  ASSERT_NE(source, nullptr);
  const amBXL_Object* record = amBXL_GetObject(source->GetRecord());
  ASSERT_NE(record, nullptr);
  EXPECT_EQ(record->category, AMBXL_CAT_LIGHT);
  EXPECT_EQ(record->enabled, 1u);

  // The start document, then one update: every light device at the source's
  // colour times the ambient weight 0.25 (no falloff), in hundredths; the
  // later cycles found nothing changed and sent nothing.
  const std::vector<std::string>& sent = Runtime().documents();
  ASSERT_EQ(sent.size(), 2u);
  const std::string& update = sent[1];
  EXPECT_EQ(update.rfind("<amBX>", 0), 0u);
  int lit = 0;
  for (std::size_t at = update.find("<value>15 10 5</value>"); at != std::string::npos;
       at = update.find("<value>15 10 5</value>", at + 1))
    ++lit;
  EXPECT_EQ(lit, 9) << update;
  EXPECT_EQ(update.find("amBX_fan"), std::string::npos) << "no wind source: the fans stay as they were";
}

// What one phase of the ambient walk shows: the camera's area, and the
// light every device was last sent.
struct WalkPhase {
  const char* when;
  int frames;  // frames run since the previous phase
  const char* area;
  const char* light;
  std::uint32_t nearOn;
  std::uint32_t farOn;
};

TEST_F(CalvornWholeGameAmbientTest, TheSourcesFollowTheCameraFromAreaToAreaAndTheDevicesWithThem) {
  Runtime().ScriptReady();
  // Light on every device, in hundredths (ambient weight 0.25): the sample's
  // source alone is 15 10 5; the near source adds 10 to red, the far one 10
  // to blue.
  const WalkPhase phases[] = {
      {"in the camera's first area", 45, SampleInstallBuilder::kCameraArea, "25 10 5", 1, 0},
      {"in the area behind, after the cut", 60, SampleInstallBuilder::kSecondCameraArea, "15 10 15", 0, 1},
      {"back in the first area", 60, SampleInstallBuilder::kCameraArea, "25 10 5", 1, 0},
  };
  sample.AddAmbientAreaWalk();
  std::size_t sentBefore = 0;
  for (std::size_t p = 0; p < std::size(phases); ++p) {
    const WalkPhase& phase = phases[p];
    SCOPED_TRACE(phase.when);
    if (!run) {
      ASSERT_EQ(StartAndRun(phase.frames), "") << desktop.debugText();
    } else {
      ASSERT_NO_FATAL_FAILURE(Frames(phase.frames));
    }
    QyAmBXLiteManager* manager = QyAmBXLiteManager::Find();
    ASSERT_NE(manager, nullptr);
    ASSERT_EQ(manager->IsEnabled(), 1u);

    // The camera, and the connection node under it, in the phase's area.
    const auto* camera =
        dynamic_cast<const QySgCameraNode*>(QyCameraManager::Find()->GetCurrentCamera().Get());
    ASSERT_NE(camera, nullptr);
    ASSERT_NE(camera->GetArea(), nullptr);
    EXPECT_EQ(std::string(camera->GetArea()->GetName()).rfind(phase.area, 0), 0u)
        << camera->GetArea()->GetName();
    EXPECT_EQ(camera->GetParent(), camera->GetArea());
    const auto* connection =
        dynamic_cast<const QySgAmBxLiteNode*>(manager->FindSgByName("QySgAmBXLiteNode").Get());
    ASSERT_NE(connection, nullptr);
    EXPECT_EQ(connection->GetParent(), camera);

    // Which sources contribute: the near one while it lies in the camera's
    // area, the far one while its area is seen. Both keep their records
    // filled either way.
    for (const auto& [name, on] : {std::pair{SampleInstallBuilder::kAmbientNearSourceInstance, phase.nearOn},
                                   std::pair{SampleInstallBuilder::kAmbientFarSourceInstance, phase.farOn}}) {
      const auto* source = dynamic_cast<const QySgAmBXLiteObjectNode*>(manager->FindSgByName(name).Get());
      ASSERT_NE(source, nullptr) << name;
      const amBXL_Object* record = amBXL_GetObject(source->GetRecord());
      ASSERT_NE(record, nullptr) << name;
      EXPECT_EQ(record->enabled, on) << name;
      // (The far source's area is not updated before it is first seen.)
      if (p > 0) {
        EXPECT_EQ(record->category, AMBXL_CAT_LIGHT) << name;
      }
    }

    // What was sent: one update for the switch (after the start document
    // at first), nothing more while nothing changed; the phase's light on all
    // nine devices, and no fan.
    const std::vector<std::string>& sent = Runtime().documents();
    ASSERT_EQ(sent.size(), sentBefore + (p == 0 ? 2 : 1));
    sentBefore = sent.size();
    const std::string& update = sent.back();
    EXPECT_EQ(update.rfind("<amBX>", 0), 0u);
    const std::string value = std::string("<value>") + phase.light + "</value>";
    int lit = 0;
    for (std::size_t at = update.find(value); at != std::string::npos; at = update.find(value, at + 1)) ++lit;
    EXPECT_EQ(lit, 9) << value << "\n" << update;
    EXPECT_EQ(update.find("amBX_fan"), std::string::npos);
  }
}

}  // namespace
