/*
 * Checks the scene root against a started engine with a test platform, recording application parts
 * and a keyboard under the test's control. The fixture builds the engine and an empty default
 * scene; Root makes the scene root on first use, and Key feeds it one key press and one update.
 * The tests cover the order of the scene nodes, the ambient documents, the debug keys with debug
 * mode off and on, and the fading of the message. Cycle index, message, debug mode and frame delta
 * outlive a single test, so tests read a baseline first or put values back.
 */
#include "game/app/QySgJovMain.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/ambient/QyAmBXLiteManager.h"
#include "engine/ambient/QyDefAmBXLiteScriptNode.h"
#include "engine/ambient/QySgAmBXLiteScriptNode.h"
#include "engine/core/QyFrameState.h"
#include "engine/effects/QySfxManager.h"
#include "engine/effects/QySgFilter.h"
#include "engine/effects/QySgGammaCorrection.h"
#include "engine/effects/QySgMotionBlur.h"
#include "engine/effects/QySgThumbnail.h"
#include "engine/input/QyBaseKeyboard.h"
#include "engine/input/QyInputManager.h"
#include "engine/overlay/QyROSManager.h"
#include "engine/shell/QyEngineBootstrap.h"
#include "game/app/QyJovApp.h"
#include "game/app/ZORApplicationPC.h"
#include "platform/HidUsages.h"
#include "tests/support/IconTextureLoader.h"
#include "tests/support/RecordingApplicationParts.h"
#include "tests/support/TestPlatform.h"

namespace {

namespace hid = platform::hid;

// A keyboard whose keys the test sets for one update.
class TestKeyboard final : public QyBaseKeyboard {
 public:
  // Clears both arrays first, so nothing carries over from the previous call. The pressed key also
  // counts as held, as a real key would in the frame it goes down. Key codes serve directly as
  // array indices.
  void Press(std::initializer_list<std::uint32_t> held, std::uint32_t pressed) {
    for (auto& entry : m_auiCurrent) entry = 0;
    for (auto& entry : m_auiPressed) entry = 0;
    for (std::uint32_t key : held) m_auiCurrent[key] = 1;
    m_auiPressed[pressed] = 1;
    m_auiCurrent[pressed] = 1;
  }
};

// The platform is declared before the scope that refers to it, so it is built first and destroyed
// last.
class QySgJovMainTest : public ::testing::Test {
 protected:
  QySgJovMainTest() : current(platform) {
    // Must come before Root makes the scene root, whose constructor reads this pointer.
    QySgJovMain::SetApplicationParts(&parts);
    app = std::make_unique<QyJovApp>();
    app->SetInstance(&platform);
    QyEngineBootstrap::Startup();
    scene.Reset(new QySgNode);
    // The scene root finds its parent by exactly this name; under another name its nodes would
    // have no parent.
    scene->SetName("QyDefaultScene");
    QySfxManager::Find()->AppendSgNode(static_cast<QySgNode*>(scene.Get()));
    // The fixture keeps a bare pointer for pressing keys and does not delete the keyboard itself.
    keyboard = new TestKeyboard;
    QyInputManager::Find()->CreateNullDevices();
    // Update reads the keyboard from slot 0, so the key tests depend on this device ending up
    // there.
    QyInputManager::Find()->AddDevice(keyboard);
    // The in-game interface's icons, which every frame reaches, are made in memory.
    PreloadInterfaceIcons();
  }
  // The root goes first, while scene, engine and recording parts still exist. The static parts
  // pointer is cleared at the end because the parts die with this fixture.
  ~QySgJovMainTest() override {
    root.DetachAndRelease();
    scene.Release();
    QyEngineBootstrap::Teardown();
    app.reset();
    QySgJovMain::SetApplicationParts(nullptr);
  }
  // Made on first use and then reused, so a test that needs only the static functions never starts
  // the application.
  QySgJovMain& Root() {
    if (!root) root.Reset(new QySgJovMain);
    return *static_cast<QySgJovMain*>(root.Get());
  }
  // Looked up afresh on each call; null if there is no such node or it has another type. The
  // pointer is borrowed and relies on the scene keeping the node.
  QySgFilter* Filter() {
    return dynamic_cast<QySgFilter*>(QySfxManager::Find()->FindSgByName("QySgFilter").Get());
  }
  // One call stands for one frame with a fresh press, so repeated calls step the preset cycle
  // repeatedly.
  void Key(std::initializer_list<std::uint32_t> held, std::uint32_t pressed) {
    keyboard->Press(held, pressed);
    Root().Update();
  }

  TestPlatform platform;
  platform::CurrentPlatformScope current;
  RecordingApplicationParts parts;
  std::unique_ptr<QyJovApp> app;
  QyNodePtr scene;
  QyNodePtr root;
  TestKeyboard* keyboard = nullptr;
};

TEST_F(QySgJovMainTest, BuildsTheSceneNodesInOrder) {
  QySgJovMain& main = Root();
  ASSERT_NE(main.GetApplication(), nullptr);
  std::vector<std::string> names;
  for (QySgNode* child = static_cast<QySgNode*>(scene.Get())->GetFirstChild(); child;
       child = child->GetNextSibling()) {
    // A node without a name is recorded as an empty string, because a std::string cannot be made
    // from a null pointer.
    names.push_back(child->GetName() ? child->GetName() : "");
  }
  // Three screen effects, the ambient connection, 18 scripts and the filter make 23. The check
  // stops the test here on a mismatch, since the comparison below skips three names.
  ASSERT_EQ(names.size(), 23u);
  EXPECT_NE(dynamic_cast<QySgMotionBlur*>(main.GetMotionBlur()), nullptr);
  EXPECT_NE(dynamic_cast<QySgThumbnail*>(main.GetThumbnail().Get()), nullptr);
  EXPECT_NE(dynamic_cast<QySgGammaCorrection*>(main.GetGammaCorrection()), nullptr);
  QySgNode* first = static_cast<QySgNode*>(scene.Get())->GetFirstChild();
  EXPECT_EQ(first, main.GetMotionBlur());
  EXPECT_EQ(first->GetNextSibling(), main.GetThumbnail().Get());
  EXPECT_EQ(first->GetNextSibling()->GetNextSibling(), main.GetGammaCorrection());
  const std::vector<std::string> rest = {"QySgAmBxLiteNode",
                                         "amBXScriptCentrifuge",
                                         "mov_pellory",
                                         "mov_cvn",
                                         "mov_nvidia",
                                         "mov_ambx",
                                         "ambxFEScene",
                                         "mov_intro",
                                         "ambxScriptBailbonds",
                                         "ambxScriptBailbondsRunStreet",
                                         "ambxScriptEndSequence",
                                         "ambxScriptEndSequenceB",
                                         "ambxScriptEndSequenceFail",
                                         "ambxScriptEndSequenceSucess",
                                         "ambxScriptEndSequenceStart",
                                         "amBXScript_jailA",
                                         "amBXScript_jailB",
                                         "amBXScript_maynard",
                                         "amBXScript_shootout",
                                         "QySgFilter"};
  // The first three nodes were checked by identity above, so only the names from the fourth on are
  // compared.
  EXPECT_EQ(std::vector<std::string>(names.begin() + 3, names.end()), rest);
  ASSERT_NE(Filter(), nullptr);
  EXPECT_NE(Filter()->GetBaseFlags() & QY_BASEFLAG_ENABLED, 0u);
  // Without an ambient runtime the connection fails and the output goes off,
  // leaving nothing started and nothing sent.
  EXPECT_EQ(QyAmBXLiteManager::Find()->IsEnabled(), 0u);
  EXPECT_TRUE(platform.scriptedAmbientRuntime().documents().empty());
  EXPECT_EQ(platform.scriptedAmbientRuntime().calls(), std::vector<std::string>{"Start"});
}

TEST_F(QySgJovMainTest, AmbientDocumentsFollowTheirTable) {
  for (std::int32_t i = 0; i < QySgJovMain::kAmbientScriptCount; ++i) {
    const std::string start = QySgJovMain::AmbientStartDocument(i);
    const std::string retract = QySgJovMain::AmbientRetractDocument(i);
    // This entry has an empty experience name, which makes both documents empty.
    if (i == 10) {  // the run through the street
      EXPECT_EQ(start, "");
      EXPECT_EQ(retract, "");
      continue;
    }
    // Searching backwards from position 0 can match only at the start, so this tests for a prefix.
    EXPECT_EQ(start.rfind("<ambx>ambx<version>1.0.0</version><experience>", 0), 0u) << i;
    EXPECT_NE(retract.find("<retract><experience>"), std::string::npos) << i;
    EXPECT_NE(retract.find("<retract><media>"), std::string::npos) << i;
  }
  // The last script has its own fragment name in the table instead of the derived one.
  EXPECT_NE(
      QySgJovMain::AmbientStartDocument(17).find("<fragment>jov_vat_shootout_experience_frag4_end_seq_frag"),
      std::string::npos);
  // Script 15 is retracted under a different experience name from the one it starts with; this
  // check and the next pin both names.
  EXPECT_NE(QySgJovMain::AmbientRetractDocument(15).find("<experience>jov_jail_pt2_experience"),
            std::string::npos);
  EXPECT_NE(QySgJovMain::AmbientStartDocument(15).find("<experience>jov_ap_jail_pt2_experience"),
            std::string::npos);
}

TEST_F(QySgJovMainTest, DebugKeysOnlyInDebugMode) {
  Root();
  // Other tests in the same process may have moved the index or set a message, so the present
  // values are the baseline, not 0 and empty.
  const std::int32_t index = QySgJovMain::GetFilterCycleIndex();
  const std::string text = QySgJovMain::GetOverlayText().GetText();
  Key({hid::kLeftCtrl}, hid::kX);
  Key({}, hid::kU);
  EXPECT_EQ(QySgJovMain::GetFilterCycleIndex(), index);
  // The radius would be 100 if the U key had reached the blur's trigger.
  EXPECT_EQ(static_cast<QySgMotionBlur*>(Root().GetMotionBlur())->GetShakeRadius(), 0.0f);
  EXPECT_EQ(std::string(QySgJovMain::GetOverlayText().GetText()), text);
}

TEST_F(QySgJovMainTest, ThePresetCycleAndTheBlurKeys) {
  Root();
  QyROSManager::Find()->SetDebugMode(true);
  // Back to the start of the cycle, whatever ran before in this process.
  while (QySgJovMain::GetFilterCycleIndex() != 0) Key({hid::kLeftCtrl}, hid::kX);
  Key({hid::kLeftCtrl}, hid::kX);
  EXPECT_EQ(QySgJovMain::GetFilterCycleIndex(), 1);
  // PureRed is 255, 0, 0, so green is 0.0 and red 1.0 after scaling.
  EXPECT_EQ(Filter()->GetTargetColour().g, 0.0f);  // "PureRed"
  EXPECT_EQ(Filter()->GetTargetColour().r, 1.0f);
  // 26 presses take the index from 1 to 27.
  for (int i = 2; i <= 27; ++i) Key({hid::kLeftCtrl}, hid::kX);
  EXPECT_EQ(QySgJovMain::GetFilterCycleIndex(), 27);
  EXPECT_EQ(Filter()->GetBlendDuration(), 0.5f);  // "Sepia"
  EXPECT_FLOAT_EQ(Filter()->GetTargetColour().r, 181.0f / 255.0f);
  // Index 27 plus one wraps to 0, where white gives a blue of 1.0 and the blend duration is 0
  // again.
  Key({hid::kLeftCtrl}, hid::kX);  // the 28th: "None" again
  EXPECT_EQ(QySgJovMain::GetFilterCycleIndex(), 0);
  EXPECT_EQ(Filter()->GetTargetColour().b, 1.0f);
  EXPECT_EQ(Filter()->GetBlendDuration(), 0.0f);
  Key({}, hid::kX);  // X without Left Ctrl
  EXPECT_EQ(QySgJovMain::GetFilterCycleIndex(), 0);

  auto* blur = static_cast<QySgMotionBlur*>(Root().GetMotionBlur());
  Key({}, hid::kU);
  EXPECT_EQ(blur->GetBlurType(), 2u);
  EXPECT_EQ(blur->GetRadius(), 100.0f);
  EXPECT_EQ(blur->GetShakeRadius(), 100.0f);  // triggered
  EXPECT_STREQ(QySgJovMain::GetOverlayText().GetText(), "Dizzy Blur To Off: On");
  Key({}, hid::kZ);
  EXPECT_EQ(blur->GetBlurType(), 0u);
  EXPECT_EQ(blur->GetBlurFactor(), 0.6f);
  Key({}, hid::kB);
  EXPECT_EQ(blur->GetBlurType(), 1u);
  EXPECT_EQ(blur->GetExpansionBlurFactor(), 0.6f);
  EXPECT_STREQ(QySgJovMain::GetOverlayText().GetText(), "Concentric Blur Filter: On");
  // The state before the press is saved because the starting value is not assumed; the message
  // must name the opposite state and the flag must differ afterwards.
  const std::uint32_t gamma = Root().GetGammaCorrection()->GetBaseFlags() & QY_BASEFLAG_ACTIVERENDER;
  Key({}, hid::kG);
  EXPECT_EQ(std::string(QySgJovMain::GetOverlayText().GetText()),
            std::string("HDR Filter (Active In Full Screen Only): ") + (gamma ? "Off" : "On"));
  EXPECT_NE(Root().GetGammaCorrection()->GetBaseFlags() & QY_BASEFLAG_ACTIVERENDER, gamma);
  // The overlay's debug mode must not stay on for later tests, one of which expects the keys to do
  // nothing.
  QyROSManager::Find()->SetDebugMode(false);
}

TEST_F(QySgJovMainTest, DebugTextFadesOverTwoSecondsOfSceneTime) {
  Root();
  QyROSManager::Find()->SetDebugMode(true);
  // Any key that sets a message would do; it puts the display time back to 1.0.
  Key({}, hid::kZ);
  EXPECT_EQ(QySgJovMain::GetDebugTextTime(), 1.0f);
  QyFrameState::SetFrameDelta(0.0f);  // paused
  for (int i = 0; i < 10; ++i) Root().Render();
  EXPECT_EQ(QySgJovMain::GetDebugTextTime(), 1.0f);
  // Each render now takes off 0.5 times 0.5, or 0.25, so three renders leave 0.25 and the fourth
  // reaches 0. These values are exact in binary, so rounding does not blur the limit.
  QyFrameState::SetFrameDelta(0.5f);
  for (int i = 0; i < 3; ++i) Root().Render();
  EXPECT_GT(QySgJovMain::GetDebugTextTime(), 0.0f);
  Root().Render();  // 2 s in all
  EXPECT_LE(QySgJovMain::GetDebugTextTime(), 0.0f);
  // The frame delta is static, so it is put back to zero for whatever runs next.
  QyFrameState::SetFrameDelta(0.0f);
  QyROSManager::Find()->SetDebugMode(false);
}

}  // namespace
