// Ambient devices in the whole game: the program's own start and in-game
// frames on the sample installation, with the headless platform's recording
// ambient-device runtime answering as a machine without it, or as a ready one;
// with the sample's ambient part, a light source the device cycle mixes while
// the camera, and the connection under it, sit in an area.

#include <gtest/gtest.h>

#include <cstddef>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/ambient/QyAmBXLiteManager.h"
#include "engine/ambient/QySgAmBXLiteObjectNode.h"
#include "engine/ambient/QySgAmBxLiteNode.h"
#include "engine/ambient/amBXLite.h"
#include "engine/scene/QyCameraManager.h"
#include "engine/scene/QySgCameraNode.h"
#include "platform/Platform.h"
#include "tests/support/SampleInstallBuilder.h"
#include "tests/support/TempDirectory.h"
#include "tests/support/TestPlatform.h"
#include "tests/support/ThrowingFatalReporter.h"
#include "tests/support/WholeGameRun.h"

namespace {

class CalvornWholeGameAmbientTest : public ::testing::Test {
 protected:
  CalvornWholeGameAmbientTest() : previous(std::filesystem::current_path()) {
    std::filesystem::current_path(folder.Path());
  }
  ~CalvornWholeGameAmbientTest() override {
    run.reset();
    std::filesystem::current_path(previous);
  }

  // Starts the sample at its set and runs `count` in-game frames (30 a
  // second); the text of any fatal report on the way.
  std::string StartAndRun(int count, const SampleInstallBuilder& sample = SampleInstallBuilder()) {
    return QyFatalTextOf([&] {
      ASSERT_GT(sample.WriteTo(folder.Path()), 0);
      run = std::make_unique<WholeGameRun>(desktop);
      ASSERT_TRUE(run->Start("-startat=" + SampleInstallBuilder::StartAt() + " -audio=off -window"));
      ASSERT_TRUE(run->Frames(count));
    });
  }
  TestAmbientRuntime& Runtime() { return desktop.scriptedAmbientRuntime(); }

  TestPlatform desktop;
  platform::CurrentPlatformScope current{desktop};
  TempDirectory folder;
  std::filesystem::path previous;
  std::unique_ptr<WholeGameRun> run;
};

TEST_F(CalvornWholeGameAmbientTest, WithoutTheRuntimeTheManagerEndsOffAndNothingIsSent) {
  ASSERT_EQ(StartAndRun(45, SampleInstallBuilder().AddAmbient()), "") << desktop.debugText();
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
  ASSERT_EQ(StartAndRun(45, SampleInstallBuilder().AddAmbient()), "") << desktop.debugText();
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

}  // namespace
