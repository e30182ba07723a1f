// Ambient devices in the whole game: the program's own start and in-game
// frames on the sample installation, with the headless platform's recording
// ambient-device runtime answering as a machine without it, or as a ready one.

#include <gtest/gtest.h>

#include <cstddef>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/ambient/QyAmBXLiteManager.h"
#include "engine/ambient/QySgAmBxLiteNode.h"
#include "engine/scene/QyCameraManager.h"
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
  std::string StartAndRun(int count) {
    return QyFatalTextOf([&] {
      ASSERT_GT(SampleInstallBuilder().WriteTo(folder.Path()), 0);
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

}  // namespace
