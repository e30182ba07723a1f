/*
 * Checks the renderer in two settings. The plain tests make it without an engine and cover
 * defaults, shutting down and rebuilding, render states, fades and fatal reports. The fixture
 * tests bring up a headless engine with its cameras, and compare what reaches the engine camera,
 * the debug manager and the primitive manager with numbers worked out by hand. Fades are judged by
 * the vertex colour of the rectangle as well as by the reported state.
 */
#include "xq/graphics/XQRendererQy.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/render/QyPrimManager.h"
#include "engine/scene/QyCameraManager.h"
#include "engine/scene/QySgCameraNode.h"
#include "tests/support/HeadlessEngine.h"
#include "tests/support/RecordingDebugManager.h"
#include "tests/support/ThrowingFatalReporter.h"
#include "xq/maths/XQSphere.h"

namespace {

// Takes the alpha from the top byte of the first vertex colour, which shows what the fader has
// written to the rectangle and not just what it was told.
std::uint8_t FadeAlphaOf(const XQRendererQy& renderer) {
  return static_cast<std::uint8_t>(renderer.GetFadeRectangle()->GetVertexBuffer().GetVertices()[0].colour >>
                                   24);
}

TEST(XQRendererQyTest, StartsInitialisedWithItsDefaults) {
  XQRendererQy renderer;
  EXPECT_EQ(renderer.IsInitialised(), 1);
  EXPECT_EQ(renderer.GetClearColour().ToArgb(), 0x7F7F7F7Fu);
  EXPECT_EQ(renderer.GetMode(), 3);
  EXPECT_FLOAT_EQ(renderer.GetScreenScaleX(), 1.5625f);
  EXPECT_FLOAT_EQ(renderer.GetScreenScaleY(), 1000.0f / 480.0f);
  ASSERT_NE(renderer.GetCamera(), nullptr);
  ASSERT_NE(renderer.GetSecondCamera(), nullptr);
  ASSERT_NE(renderer.GetWorld(), nullptr);
  EXPECT_EQ(renderer.GetCamera()->GetFieldOfView(), 60.0f);
  EXPECT_EQ(renderer.GetCamera()->GetFrame()->GetLocalTransform().at.z, 1.0f);
  EXPECT_EQ(XQMatrix4::GetIdentity().right.x, 1.0f);
  std::int32_t x = -1;
  std::int32_t y = -1;
  renderer.GetScreenCentre(x, y);
  // Both start at −1, so a call that left them untouched would give −2.
  EXPECT_EQ(x + y, 0);
  EXPECT_EQ(renderer.GetFadeState(), 0);
  EXPECT_EQ(renderer.GetFadeAlpha(), 1.0f);

  // Shut down and built again.
  renderer.Shutdown();
  EXPECT_EQ(renderer.IsInitialised(), 0);
  EXPECT_EQ(renderer.GetCamera(), nullptr);
  EXPECT_EQ(renderer.GetFadeController(), nullptr);
  renderer.AddCameraToWorld(nullptr);  // no world: nothing
  renderer.Shutdown();                 // twice: nothing
  renderer.Initialise();
  EXPECT_EQ(renderer.IsInitialised(), 1);
  EXPECT_NE(renderer.GetFadeRectangle(), nullptr);
}

TEST(XQRendererQyTest, KeepsTheRenderStatesItIsGiven) {
  XQRendererQy renderer;
  // An unset state reads as 0, before and without any write.
  EXPECT_EQ(renderer.GetRenderState(12), 0);
  renderer.SetRenderState(12, 1);
  renderer.SetRenderState(8, 5);
  EXPECT_EQ(renderer.GetRenderState(12), 1);
  EXPECT_EQ(renderer.GetRenderState(8), 5);
}

TEST(XQRendererQyTest, FadesReportTheirStateAndClampTheVisibility) {
  XQRendererQy renderer;
  // To black over a second: running and black (3), then black (1).
  renderer.StartFade(-0.5f, 1.0f);
  EXPECT_EQ(renderer.GetFadeAlpha(), 0.0f);
  EXPECT_EQ(renderer.GetFadeState(), 3);
  EXPECT_EQ(FadeAlphaOf(renderer), 0);  // from the present transparency
  // Half of the second has passed: halfway from 0 to 255 is 127.5, which arrives as 128.
  renderer.Update(0.5f);
  EXPECT_EQ(FadeAlphaOf(renderer), 128);
  // The total of 1.1 seconds overshoots the target time; the fade has to stop at its end colour
  // and no longer count as running.
  renderer.Update(0.6f);
  EXPECT_EQ(renderer.GetFadeState(), 1);
  EXPECT_EQ(FadeAlphaOf(renderer), 255);

  // Half visible: running (2), then 0; from black to alpha 255 - 128.
  renderer.StartFade(0.5f, 2.0f);
  // The black bit clears at once because the new target is 0.5, although the rectangle is still
  // opaque, as the next check shows.
  EXPECT_EQ(renderer.GetFadeState(), 2);
  EXPECT_EQ(FadeAlphaOf(renderer), 255);
  // Reaching the target time exactly is enough to end the fade.
  renderer.Update(2.0f);
  EXPECT_EQ(renderer.GetFadeState(), 0);
  EXPECT_EQ(FadeAlphaOf(renderer), 127);

  // Above 1 behaves as 1; duration 0 jumps to the end at once.
  renderer.StartFade(7.0f, 0.0f);
  EXPECT_EQ(renderer.GetFadeAlpha(), 1.0f);
  // The end colour is on the rectangle before any update.
  EXPECT_EQ(FadeAlphaOf(renderer), 0);
  renderer.Update(0.0f);
  EXPECT_EQ(renderer.GetFadeState(), 0);
}

TEST(XQRendererQyTest, FadeMisuseIsReported) {
  XQRendererQy renderer;
  EXPECT_EQ(QyFatalTextOf([&] { renderer.StartFade(0.0f, -1.0f); }),
            "Target time for effect is negative; This is quite simply ridiculous.");
  // The rectangle and the fader both exist here; the report names the rectangle because its
  // assertion comes first.
  EXPECT_EQ(QyFatalTextOf([&] { renderer.CreateFade(); }), "Assert failure: (!m_fadeRectangle)");
  // Removes both fade objects, so that the next two calls meet a null fader.
  renderer.DestroyFade();
  EXPECT_EQ(QyFatalTextOf([&] { renderer.Update(0.1f); }), "Assert failure: (m_fadeController)");
  EXPECT_EQ(QyFatalTextOf([&] { renderer.StartFade(1.0f, 1.0f); }), "Assert failure: (m_fadeController)");
  // With the old pair gone, making the fade again is allowed and raises no report.
  renderer.CreateFade();
}

// Runs a test inside a headless engine. The `engine` member is built before the constructor body
// and destroyed after the destructor body, so the camera manager exists for both calls.
class XQRendererQyEngineTest : public ::testing::Test {
 protected:
  // The engine's cameras, the default one current.
  XQRendererQyEngineTest() { QyCameraManager::Find()->PostInit(); }
  ~XQRendererQyEngineTest() override { QyCameraManager::Find()->PreShutdown(); }
  HeadlessEngine engine;
};

TEST_F(XQRendererQyEngineTest, TheScreenIsTheVirtualScreenAndTheFadeCoversIt) {
  XQRendererQy renderer;
  EXPECT_EQ(renderer.GetScreenWidth(), 1000);
  EXPECT_EQ(renderer.GetScreenHeight(), 1000);
  EXPECT_FLOAT_EQ(renderer.GetFadeRectangle()->GetExtentX(), 1000.0f);
  // Until the first `StartFade` the end colour is transparent black, so the rectangle hides
  // nothing.
  EXPECT_EQ(renderer.GetFadeController()->GetEndColour().ToArgb(), 0u);
}

TEST_F(XQRendererQyEngineTest, SyncCameraCopiesThePlacementAndNarrowsTheFieldOfView) {
  XQRendererQy renderer;
  // Fetched after the renderer is made, because making its main camera changes the engine's
  // current camera.
  auto* engineCamera = static_cast<QySgCameraNode*>(QyCameraManager::Find()->GetCurrentCamera().Get());
  ASSERT_NE(engineCamera, nullptr);
  XQMatrix4 placement;
  placement.SetIdentity();
  placement.pos = XQVector3(1.0f, 2.0f, 3.0f);
  placement.rightw = 9.0f;  // the fourth column is not copied
  renderer.GetCamera()->GetFrame()->SetLocalTransform(placement);
  renderer.SyncCamera();
  // The default 60 degrees become arctan(0.75 × 1.732) = 52.41, and both angles get the same
  // value.
  EXPECT_NEAR(engineCamera->GetHorizFov(), 52.4f, 0.05f);
  EXPECT_NEAR(engineCamera->GetVertFov(), 52.4f, 0.05f);
  const QyMatrix44& world = engineCamera->GetWorldMatrix();
  // Row 3 holds the position. The last of these checks reads the place where 9 was put in the
  // frame's matrix and expects 0.
  EXPECT_EQ(world.m[3][0], 1.0f);
  EXPECT_EQ(world.m[3][2], 3.0f);
  EXPECT_EQ(world.m[0][3], 0.0f);
  // The engine's own update of its nodes keeps the placement (it is the
  // camera's local matrix), and the view follows it.
  engineCamera->UpdateWorldMatrix();
  EXPECT_EQ(engineCamera->GetWorldMatrix().m[3][0], 1.0f);
  // The view undoes the placement: with no rotation, a camera at y = 2 and z = 3 shifts the scene
  // by −2 and −3.
  EXPECT_FLOAT_EQ(engineCamera->GetViewMatrix().m[3][1], -2.0f);
  EXPECT_FLOAT_EQ(engineCamera->GetViewMatrix().m[3][2], -3.0f);

  // An invalid main camera is not copied.
  renderer.GetCamera()->SetFieldOfView(90.0f);
  renderer.GetCamera()->SetValid(false);
  renderer.SyncCamera();
  EXPECT_NEAR(engineCamera->GetHorizFov(), 52.4f, 0.05f);
}

TEST_F(XQRendererQyEngineTest, DebugDrawingGoesToTheDebugManagerInEngineColours) {
  // Takes the place of the debug manager that the renderer looks up at each draw call, and keeps
  // the lines for the checks.
  RecordingDebugManager debug;
  XQRendererQy renderer;
  const XQColour colour(0x11, 0x22, 0x33, 0x44);
  renderer.DrawLine(XQVector3(1.0f, 2.0f, 3.0f), XQVector3(4.0f, 5.0f, 6.0f), colour);
  ASSERT_EQ(debug.lines.size(), 1u);
  EXPECT_EQ(debug.lines[0].colour.value, 0x44112233u);
  EXPECT_EQ(debug.lines[0].to.z, 6.0f);

  debug.lines.clear();
  XQMatrix4 orientation;
  orientation.SetIdentity();
  renderer.DrawAxes(XQVector3(10.0f, 0.0f, 0.0f), orientation, 2.0f, colour);
  ASSERT_EQ(debug.lines.size(), 3u);
  // Centre 10 and size 2 along the unit x row give a line from 12 to 8. Index 2 is the `at` row,
  // since the rows are drawn in the order right, up, at.
  EXPECT_EQ(debug.lines[0].from.x, 12.0f);
  EXPECT_EQ(debug.lines[0].to.x, 8.0f);
  EXPECT_EQ(debug.lines[2].from.z, 2.0f);
  EXPECT_EQ(debug.lines[2].to.z, -2.0f);

  debug.lines.clear();
  XQVector3 corners[8];
  // Corner i lies at x = i, so the x of a recorded end point tells which corner was used.
  for (int i = 0; i < 8; ++i) corners[i] = XQVector3(static_cast<float>(i), 0.0f, 0.0f);
  renderer.DrawBox(corners, colour);
  const int path[] = {0, 1, 3, 2, 0, 6, 7, 1, 3, 5, 4, 2, 4, 5, 7, 5, 4};
  ASSERT_EQ(debug.lines.size(), 16u);
  for (std::size_t i = 0; i < 16; ++i) {
    EXPECT_EQ(debug.lines[i].from.x, static_cast<float>(path[i])) << i;
    EXPECT_EQ(debug.lines[i].to.x, static_cast<float>(path[i + 1])) << i;
  }

  // A sphere is three circles of 16 segments in the colour, each a strip
  // drawn twice and its axis line.
  debug.lines.clear();
  QyPrimManager* prims = QyPrimManager::Find();
  ASSERT_NE(prims, nullptr);
  prims->BeginWindow();
  XQSphere sphere;
  sphere.m_centre = XQVector3(1.0f, 2.0f, 3.0f);
  sphere.m_radius = 2.0f;
  // The detail of 3 has no effect: the counts below are those of 16 segments.
  renderer.DrawSphere(sphere, 3, colour);
  EXPECT_EQ(debug.lines.size(), 3u) << "each circle's axis line";
  std::uint32_t stripPoints = 0;
  bool onSphere = true;
  for (std::uint32_t b = 0; b < prims->GetOpenBatchCount(); ++b) {
    const QyPrimBatch& batch = prims->GetOpenBatch(b);
    for (std::uint32_t r = 0; r < batch.GetRunCount(); ++r) {
      const QyPrimitiveRun& run = batch.GetRun(r);
      // Counts the line strips alone; runs of another type are passed over.
      if (run.m_usType != QY_PRIM_LINESTRIP) continue;
      stripPoints += run.m_usVertexCount;
      for (std::uint32_t v = run.m_usMinIndex; v < run.m_usMinIndex + run.m_usVertexCount; ++v) {
        // Positions are stored as four floats per vertex, of which the first three are x, y and z.
        const float* p = batch.GetChunk()->Positions() + v * 4;
        // The distance from the centre (1, 2, 3) must equal the radius 2, within a small rounding
        // error.
        const float d = std::hypot(p[0] - 1.0f, p[1] - 2.0f, p[2] - 3.0f);
        onSphere = onSphere && std::fabs(d - 2.0f) < 1e-4f;
        // Masks out the top byte, so the alpha is not compared here.
        EXPECT_EQ(batch.GetChunk()->Colours()[v] & 0x00FFFFFFu, 0x112233u);
      }
    }
  }
  // A closed circle of 16 segments repeats its first point, hence 17 points; 3 × 2 × 17 = 102.
  EXPECT_EQ(stripPoints, 3u * 2u * 17u) << "three circles of 17 points, two passes each";
  EXPECT_TRUE(onSphere);
  prims->BeginWindow();
}

}  // namespace
