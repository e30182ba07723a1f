// The PDA in the whole game on the sample installation: the script rows
// that open it, fill and take its phone and close it, called by the player's
// logic object while the program runs its frames, and the player's clicks
// on its screen, where the mouse points at the model.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "engine/common/QyVector3.h"
#include "engine/core/QySgNode.h"
#include "engine/draw/QyDefTextureNode.h"
#include "engine/draw/QyResTexture.h"
#include "engine/draw/QyTextureManagerBase.h"
#include "engine/scene/QyCameraManager.h"
#include "engine/scene/QySgCameraNode.h"
#include "game/app/ZORApplicationPC.h"
#include "game/frontend/ZORConnectListBox.h"
#include "game/interface/ZORCursorPick.h"
#include "game/interface/ZORPDA.h"
#include "game/interface/ZORPDA3DModel.h"
#include "game/interface/ZORPDAPhone.h"
#include "game/logic/ZORLogic.h"
#include "game/logic/ZORLogicCore.h"
#include "game/logic/ZORPlayerLogicMode.h"
#include "gui/Control.h"
#include "gui/Gui.h"
#include "gui/Layer.h"
#include "gui/QySgRenderTarget.h"
#include "tests/support/RowParams.h"
#include "tests/support/SampleInstallBuilder.h"
#include "tests/support/TestPlatform.h"
#include "tests/support/WholeGameFixture.h"
#include "tests/support/WholeGameRun.h"
#include "xq/logic/XQLogicObject.h"
#include "xq/logic/XQProcess.h"

namespace {

// The rows of the PDA the scripts call.
constexpr std::int32_t kTakePhoneRequest = 170;
constexpr std::int32_t kAddContact = 171;
constexpr std::int32_t kTakePhoneCall = 173;
constexpr std::int32_t kTakeCloseRequest = 194;
constexpr std::int32_t kOpenPhone = 260;
constexpr std::int32_t kOpen = 261;

// The program at the sample's set with the sample's PDA.
class CalvornWholeGamePdaTest : public WholeGameTest {
 protected:
  CalvornWholeGamePdaTest() { sample.AddPda(); }
  ~CalvornWholeGamePdaTest() override {
    run.reset();
    ZORPDA::ms_isListUnfilled = true;
  }
  CalvornWholeGamePdaTest(const CalvornWholeGamePdaTest&) = delete;
  CalvornWholeGamePdaTest& operator=(const CalvornWholeGamePdaTest&) = delete;

  ZORPDA& Pda() { return *Game().GetLogic()->GetPDA(); }

  // The player presses the key the chapter's script waits for: its next row
  // is called, done at once; the result the row gave the script.
  std::int32_t Row() {
    EXPECT_EQ(NextRow(), 1) << "the row is done at once";
    return RowResult();
  }
  // The alpha after each of `count` frames.
  std::vector<float> Alphas(int count) {
    std::vector<float> alphas;
    for (int i = 0; i < count; ++i) {
      Frames(1);
      alphas.push_back(Pda().GetAlpha());
    }
    return alphas;
  }
  // How often the frames since the last clear drew into the PDA's screen
  // texture.
  std::size_t DrawsIntoTheScreen() {
    const QyNodePtr texture = QyTextureManagerBase::Find()->FindDefByName(ZORPDA::kTextureUid);
    const auto* definition = dynamic_cast<const QyDefTextureNode*>(texture.Get());
    const auto* resource =
        definition ? dynamic_cast<const QyResTexture*>(definition->GetResource()) : nullptr;
    EXPECT_NE(resource, nullptr);
    if (!resource || resource->GetDeviceTexture(0) == 0) return 0;
    const std::string target = "SetRenderTarget(" + std::to_string(resource->GetDeviceTexture(0)) + ",0)";
    std::size_t draws = 0;
    for (const std::string& call : desktop.recordingGpu().calls()) draws += call == target ? 1 : 0;
    return draws;
  }
  bool ModelShown() { return (Pda().GetModel()->GetEntity()->GetBaseFlags() & QY_BASEFLAG_ENABLED) != 0; }

  // Where the model shows the point (x, y) of its screen (in the screen's
  // pixels) in the world.
  QyVector3 ScreenPoint(float x, float y) {
    using Sample = SampleInstallBuilder;
    const float u = x / static_cast<float>(ZORPDA::kScreenWidth);
    const float v = y / static_cast<float>(ZORPDA::kScreenHeight);
    const QyVector3 local(Sample::kPdaScreenMinX + u * (Sample::kPdaScreenMaxX - Sample::kPdaScreenMinX),
                          Sample::kPdaScreenMaxY - v * (Sample::kPdaScreenMaxY - Sample::kPdaScreenMinY),
                          Sample::kPdaScreenZ);
    return QyVector3::TransformPoint(local, Pda().GetModel()->GetEntity()->GetWorldMatrix());
  }
  // The player moves the mouse to where the model shows the point (x, y) of
  // its screen, in the screen's pixels; passes run until the screen's GUI
  // sees the cursor there, within a pixel (the window's pixels are coarser
  // than the screen's, and the cursor's hit on the model is taken in a pass
  // after it is cast).
  void MouseOntoScreen(float x, float y) {
    const QyVector3 world = ScreenPoint(x, y);
    ASSERT_TRUE(run->MoveMouseToWorld(world.x, world.y, world.z));
    const Gui::Layer* root = Pda().GetRootLayer();
    const auto seen = [&] {
      return std::abs(static_cast<float>(root->GetOffsetX()) - x) <= 1.0f &&
             std::abs(static_cast<float>(root->GetOffsetY()) - y) <= 1.0f;
    };
    for (int pass = 0; pass < 5 && !seen(); ++pass) Frames(1);
    ASSERT_TRUE(seen()) << "the screen sees the cursor at (" << root->GetOffsetX() << ", "
                        << root->GetOffsetY() << "), not at (" << x << ", " << y << ")";
  }
  // The same onto the middle of the screen's control `name`, which the GUI
  // then finds under the mouse.
  void MouseOntoScreenControl(const char* name) {
    Gui::Control* control = TheGui().FindControl(name);
    ASSERT_NE(control, nullptr) << name;
    const Gui::Vector2 at = control->GetAbsolutePosition();
    const Gui::Vector2 size = control->GetSize();
    ASSERT_NO_FATAL_FAILURE(MouseOntoScreen(at.x + size.x / 2, at.y + size.y / 2));
    EXPECT_EQ(TheGui().GetControlUnderMouse(), control) << name;
  }
  // The player clicks where the mouse is. The release also ends the
  // chapter's wait for a click or a key: the script calls its next row in
  // the release's pass, after the screen has taken the click. The result
  // the row gave.
  std::int32_t ClickForRow() {
    const std::int32_t before = RowsDone();
    EXPECT_TRUE(run->Click(0));
    EXPECT_EQ(RowsDone(), before + 1) << "the click moves the script on";
    return RowResult();
  }
};

TEST_F(CalvornWholeGamePdaTest, AScriptOpensThePdaBeforeTheCameraCallsAContactAndItClosesAfterTheCall) {
  const RowParams player = {RowText(SampleInstallBuilder::kPlayer)};
  ASSERT_EQ(StartWithRows({{kOpen, {}},
                           {kTakePhoneRequest, player},
                           {kAddContact, {RowText(SampleInstallBuilder::kPdaContact)}},
                           {kOpenPhone, {}},
                           {kTakePhoneCall, player},
                           {kTakePhoneCall, player}},
                          10),
            "")
      << desktop.debugText();
  ZORPDA& pda = Pda();
  // The screen has the PDA's layers: its root draws into the PDA's texture,
  // the model stands hidden in the scene, and nothing is open.
  ASSERT_NE(pda.GetRootLayer(), nullptr);
  EXPECT_NE(pda.GetRootLayer()->GetRenderTarget(), nullptr);
  ASSERT_NE(pda.GetModel(), nullptr);
  ASSERT_NE(pda.GetModel()->GetEntity(), nullptr);
  EXPECT_FALSE(ModelShown());
  EXPECT_FALSE(pda.IsOpen());
  EXPECT_FALSE(pda.GetRootLayer()->IsVisible());
  const QySgNode* scene = pda.GetModel()->GetEntity()->GetParent();
  ASSERT_NE(scene, nullptr);
  EXPECT_STREQ(scene->GetName(), "QyDefaultScene");

  // Opened: the player's input goes to the PDA, its root layer and main
  // menu show and the model with them; over the next frames of a thirtieth
  // of a second it fades in at 2 a second, full after half a second.
  EXPECT_EQ(NextRow(), 1);
  EXPECT_TRUE(pda.IsOpen());
  EXPECT_TRUE(Game().GetLogic()->IsPlayerInputDisabled());
  EXPECT_TRUE(pda.GetRootLayer()->IsVisible());
  EXPECT_TRUE(pda.GetMainMenuLayer()->IsVisible());
  EXPECT_TRUE(pda.GetRootLayer()->GetRenderTarget()->IsEnabled());
  EXPECT_TRUE(ModelShown());
  EXPECT_EQ(pda.GetFade(), ZORPDA::kFadeIn);
  // The frames since the call (the key's) have begun the fade.
  const auto faded = static_cast<std::size_t>(std::lround(pda.GetAlpha() * 15.0f));
  ASSERT_GE(faded, 1u);
  ASSERT_LT(faded, 15u);
  desktop.recordingGpu().ClearCalls();
  const std::vector<float> in = Alphas(static_cast<int>(16 - faded));
  EXPECT_GE(DrawsIntoTheScreen(), in.size()) << "each frame draws the screen into its texture";
  for (std::size_t i = 0; i + 1 < in.size(); ++i) {
    EXPECT_NEAR(in[i], static_cast<float>(faded + i + 1) / 15.0f, 1e-4f) << "frame " << faded + i;
  }
  EXPECT_FLOAT_EQ(in.back(), 1.0f);
  EXPECT_EQ(pda.GetFade(), ZORPDA::kFadeNone);

  // The model stands before the current camera, facing it, at the distance
  // where its height of 0.5 and the margin fill the vertical field of view.
  const QyNodePtr held = QyCameraManager::Find()->GetCurrentCamera();
  const auto* camera = dynamic_cast<const QySgCameraNode*>(held.Get());
  ASSERT_NE(camera, nullptr);
  const QyMatrix44& view = camera->GetWorldMatrix();
  const QyMatrix44& placed = pda.GetModel()->GetEntity()->GetWorldMatrix();
  const float distance = 1.2f * 0.5f * 0.5f / std::tan(camera->GetVertFov() * 0.5f * 3.14159265f / 180.0f);
  float length = 0.0f;
  for (int c = 0; c < 3; ++c) length += view.m[2][c] * view.m[2][c];
  length = std::sqrt(length);
  for (int c = 0; c < 3; ++c) {
    SCOPED_TRACE(c);
    EXPECT_NEAR(placed.m[3][c], view.m[3][c] + view.m[2][c] / length * distance, 1e-4f);
    EXPECT_NEAR(placed.m[2][c], -view.m[2][c], 1e-5f);
    EXPECT_NEAR(placed.m[1][c], view.m[1][c], 1e-5f);
  }

  // The player clicks the main menu's Phone on the PDA's screen: the
  // script takes the request the click raised, fills the book and shows the
  // phone, whose list shows the contact's name.
  EXPECT_EQ(pda.m_request, 0);
  ASSERT_NO_FATAL_FAILURE(MouseOntoScreenControl(SampleInstallBuilder::kPdaPhoneButton));
  EXPECT_EQ(ClickForRow(), 1) << "the Phone request is taken";
  EXPECT_EQ(pda.m_request, 0);
  Row();
  Row();
  EXPECT_FALSE(pda.GetMainMenuLayer()->IsVisible());
  EXPECT_TRUE(pda.GetPhone().IsShown());
  EXPECT_EQ(pda.GetPhone().GetEntries(), std::vector<std::string>{SampleInstallBuilder::kPdaContact});
  Frames(1);
  auto* list =
      dynamic_cast<Gui::ZORConnectListBox*>(TheGui().FindControl(SampleInstallBuilder::kPdaPhoneList));
  ASSERT_NE(list, nullptr);
  ASSERT_EQ(list->GetRowCount(), 1u);

  // No call yet: the script's take of the call gives 0. The player points
  // at the contact's row on the PDA's screen, which highlights it, and
  // clicks it; the script takes the call, which closes the PDA.
  EXPECT_EQ(Row(), 0);
  EXPECT_EQ(list->GetSelected(), -1);
  ASSERT_NO_FATAL_FAILURE(MouseOntoScreen(
      10.0f, static_cast<float>(list->GetContentTop()) + static_cast<float>(list->GetRowHeight()) / 2.0f));
  EXPECT_EQ(TheGui().GetControlUnderMouse(), list);
  ASSERT_EQ(list->GetSelected(), 0);
  EXPECT_FALSE(pda.GetPhone().IsPicked());
  EXPECT_EQ(ClickForRow(), 1) << "the call is taken";
  EXPECT_EQ(pda.GetPhone().GetPickedName(), SampleInstallBuilder::kPdaContact);
  EXPECT_FALSE(pda.GetPhone().IsPicked());
  EXPECT_EQ(pda.m_request, ZORPDA::kRequestMainMenu);
  const QyVector3 screenMiddle = ScreenPoint(ZORPDA::kScreenWidth / 2.0f, ZORPDA::kScreenHeight / 2.0f);

  // The closing fades it out at 4 a second from the frame after the call
  // (the click's frames have begun it) and, at the frame that takes it below
  // 0, closes: hidden, the model too, and the player's input back. A close
  // after a call is not the player's.
  const auto closing = static_cast<std::size_t>(std::lround((1.0f - pda.GetAlpha()) * 30.0f / 4.0f));
  ASSERT_LT(closing, 8u);
  const std::vector<float> out = Alphas(static_cast<int>(8 - closing));
  for (std::size_t i = 0; i + 1 < out.size(); ++i) {
    EXPECT_NEAR(out[i], 1.0f - static_cast<float>(closing + i + 1) * 4.0f / 30.0f, 1e-4f)
        << "frame " << closing + i;
  }
  EXPECT_EQ(out.back(), 0.0f);
  EXPECT_FALSE(pda.IsOpen());
  EXPECT_EQ(pda.GetFade(), ZORPDA::kFadeNone);
  EXPECT_FALSE(pda.GetRootLayer()->IsVisible());
  EXPECT_FALSE(pda.GetPhone().IsShown());
  EXPECT_FALSE(ModelShown());
  EXPECT_FALSE(Game().GetLogic()->IsPlayerInputDisabled());
  EXPECT_FALSE(pda.m_isCloseRequested);
  EXPECT_FALSE(pda.GetRootLayer()->GetRenderTarget()->IsEnabled());
  desktop.recordingGpu().ClearCalls();
  Frames(2);
  EXPECT_EQ(DrawsIntoTheScreen(), 0u);

  // Hidden, the model's screen is no longer under the cursor where it
  // stood: the cursor there finds what lies behind it.
  ASSERT_TRUE(run->MoveMouseToWorld(screenMiddle.x, screenMiddle.y, screenMiddle.z));
  Frames(2);
  float u = 0.0f;
  float v = 0.0f;
  ZORCursorPick::Instance().GetScreenCoordinates(u, v);
  EXPECT_EQ(u, -1.0f);
  EXPECT_EQ(v, -1.0f);
}

TEST_F(CalvornWholeGamePdaTest, TheChaptersScriptOpensThePdaAndThePlayersCloseIsTakenOnceByThePlayer) {
  const RowParams player = {RowText(SampleInstallBuilder::kPlayer)};
  ASSERT_EQ(StartWithRows({{kOpen, {}},
                           {kTakeCloseRequest, player},
                           {kTakeCloseRequest, player},
                           {kTakeCloseRequest, player},
                           {kTakeCloseRequest, player}},
                          10),
            "")
      << desktop.debugText();
  ZORPDA& pda = Pda();
  EXPECT_EQ(NextRow(), 1);
  ASSERT_TRUE(pda.IsOpen());
  EXPECT_EQ(Game().GetLogic()->GetPlayerLogicMode(), ZOR_PLAYER_MODE_PDA);
  EXPECT_TRUE(Game().GetLogic()->IsPlayerInputDisabled());
  EXPECT_TRUE(ModelShown());
  EXPECT_FLOAT_EQ(Alphas(16).back(), 1.0f);
  EXPECT_EQ(pda.GetFade(), ZORPDA::kFadeNone);

  // Nobody has closed it: there is no close to take.
  EXPECT_EQ(Row(), 0);
  // The player clicks the screen's close button. The press does nothing;
  // at the release the script's take of the close, in the same pass, comes
  // before the PDA takes the close in its fade. From the next frame it fades
  // out, closed by the player, and is closed a quarter of a second later.
  ASSERT_NO_FATAL_FAILURE(MouseOntoScreenControl(SampleInstallBuilder::kPdaCloseButton));
  run->SetMouseButton(0, true);
  Frames(1);
  EXPECT_EQ(pda.GetFade(), ZORPDA::kFadeNone) << "a press does not close it";
  EXPECT_FALSE(pda.m_isCloseRequested);
  const std::int32_t before = RowsDone();
  run->SetMouseButton(0, false);
  const std::vector<float> out = Alphas(9);
  EXPECT_EQ(RowsDone(), before + 1) << "the release moves the script on";
  EXPECT_EQ(RowResult(), 0) << "the close is not taken before the PDA has taken it";
  EXPECT_FLOAT_EQ(out[0], 1.0f);
  EXPECT_NEAR(out[1], 1.0f - 4.0f / 30.0f, 1e-4f);
  EXPECT_EQ(out.back(), 0.0f);
  EXPECT_FALSE(pda.IsOpen());
  EXPECT_FALSE(ModelShown());
  EXPECT_FALSE(Game().GetLogic()->IsPlayerInputDisabled());
  EXPECT_TRUE(pda.m_isCloseRequested);
  // The player's script takes the close once.
  EXPECT_EQ(Row(), 1);
  EXPECT_FALSE(pda.m_isCloseRequested);
  EXPECT_EQ(Row(), 0);
}

}  // namespace
