/*
 * Exercises a window that records draw sections into buckets and draws them once the frame indices
 * have moved on, along with its scene roots, camera, fog, clear colour and sub-windows. Test
 * sections carry an after-draw object that writes a name into a log, so draw order and draw count
 * are read from that log. Recording goes to the update index and drawing takes the draw index: the
 * first two fixtures set these by hand, the later ones leave them to the window manager's `Frame`.
 * With the whole engine, a test first runs one `Frame` for the initial reset, then one to record
 * and one more to draw what was recorded. The camera tests stop after the recording frame and read
 * the buckets while they are still full.
 */
#include "engine/render/QySgWindowBaseNode.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/QyApp.h"
#include "engine/core/QyFrameState.h"
#include "engine/core/QyNodeBase.h"
#include "engine/core/QyThreadManager.h"
#include "engine/core/QyThreadWorkerProcessor.h"
#include "engine/draw/QyDefTextureNode.h"
#include "engine/draw/QyDeviceState.h"
#include "engine/draw/QyResTexture.h"
#include "engine/draw/QyTextureManager.h"
#include "engine/draw/QyTextureManagerBase.h"
#include "engine/overlay/QyROSManager.h"
#include "engine/render/QyBlitManager.h"
#include "engine/render/QySgWindowNode.h"
#include "engine/render/QyWindowManager.h"
#include "engine/scene/QyDefEntityNode.h"
#include "engine/scene/QyLightManager.h"
#include "engine/scene/QyResEntity.h"
#include "engine/scene/QySgCameraNode.h"
#include "engine/scene/QySgEntityNode.h"
#include "tests/support/HeadlessEngine.h"
#include "tests/support/RecordingPostProcessManager.h"
#include "tests/support/RecordingShadowManager.h"
#include "tests/support/SceneWorld.h"
#include "tests/support/TestPlatform.h"

namespace {

/// Logs its after-draw calls with a name.
class NamedAfterDraw : public QyNodeBase, public QyAfterDrawObject {
 public:
  NamedAfterDraw(std::vector<std::string>* log, std::string name) : m_pLog(log), m_name(std::move(name)) {}
  // Appends on every call, so a section drawn twice shows up twice in the log.
  void AfterDraw(const QyDeferredSection& /*section*/) override { m_pLog->push_back(m_name); }

 private:
  // Not owned: the log has to stay alive for as long as a recorded section can still be drawn.
  std::vector<std::string>* m_pLog;
  std::string m_name;
};

/// A window and a shadow manager on their own, with the frame indices at
/// update 0, draw 1.
class QySgWindowBaseNodeTest : public ::testing::Test {
 protected:
  // Members are built in declaration order, so `log` exists before the shadow manager takes its
  // address, and the shadow manager exists before the window that consults its caster count.
  QySgWindowBaseNodeTest() : shadows(&log), window(new QySgWindowNode) {
    QyFrameState::SetBufferIndices(0, 1);
  }
  // The destructor body runs before any member goes away, so the buckets release their sections
  // while the shadow manager, the log and the after-draw objects are still there.
  ~QySgWindowBaseNodeTest() override { Window().ClearRenderLists(); }

  // Reads `window` anew on each call, so after a test puts another window into the pointer this
  // gives the new one.
  QySgWindowBaseNode& Window() { return *static_cast<QySgWindowBaseNode*>(window.Get()); }

  /// Adds a section to `layer` of the update frame whose after-draw logs
  /// `name`.
  void Submit(std::uint32_t layer, const std::string& name, float sortValue = 0.0f) {
    // `afters` keeps its own reference, so the object lives until the fixture ends, even after the
    // bucket has been drawn and emptied.
    afters.emplace_back(new NamedAfterDraw(&log, name));
    QyDeferredSection section;
    section.m_RenderParams.m_pAfterDraw = afters.back();
    section.m_fSortValue = sortValue;
    // The section has no render node; its after-draw call is the sign that it was drawn.
    Window().AddDeferredSection(layer, section);
  }
  /// Swaps the frame indices and draws what was recorded.
  void DrawRecorded() {
    // `Submit` filled the buckets of index 0. Making 0 the draw index lets `DrawRenderLists` find
    // them, and swapping back afterwards makes the next `Submit` record into index 0 again.
    QyFrameState::SetBufferIndices(1, 0);
    Window().DrawRenderLists();
    QyFrameState::SetBufferIndices(0, 1);
  }

  std::vector<std::string> log;
  RecordingShadowManager shadows;
  QyNodePtr window;
  std::vector<QyNodePtr> afters;
};

// Each accepted section takes a reference of its own, even when the node is the same, and emptying
// the buckets gives all of them back.
TEST_F(QySgWindowBaseNodeTest, AddDeferredSectionReferencesTheRenderNodeEachTime) {
  QyNodePtr node(new QyNodeBase);
  const int count = node->GetRefCount();
  QyDeferredSection section;
  section.m_pRenderNode = node.Get();
  EXPECT_EQ(Window().AddDeferredSection(2, section), 0u);
  EXPECT_EQ(Window().AddDeferredSection(2, section), 1u);
  // 23 equals `LAYERS`, the first layer out of range. The call must fail before it takes a
  // reference, which is why the count below rises by 2 and not by 3.
  EXPECT_EQ(Window().AddDeferredSection(23, section), 0xFFFFFFFFu);
  EXPECT_EQ(node->GetRefCount(), count + 2);
  EXPECT_EQ(Window().GetBucket(0, 2).GetCount(), 2u);
  Window().ClearRenderLists();
  EXPECT_EQ(node->GetRefCount(), count);
}

// Submission order is deliberately mixed, so the expected log can come only from the layer order
// and the two sorts.
TEST_F(QySgWindowBaseNodeTest, LayersDrawInTheirOrderWithSortedLayersOneAndThree) {
  Submit(10, "debug");
  Submit(3, "far", 9.0f);
  Submit(3, "near", 1.0f);
  Submit(1, "b", 2.0f);
  Submit(1, "a", 1.0f);
  // Has the same sort value as "a", so its place directly after "a" shows that equal values keep
  // their submission order.
  Submit(1, "a2", 1.0f);
  // Layer 22 has the highest number but is drawn before layer 0, so layer order is not plain
  // numeric order.
  Submit(22, "backdrop");
  Submit(9, "overlay");
  Submit(0, "zero");
  // Sorting takes the frame index explicitly. It is 0 here because the indices are not swapped
  // yet; `DrawRecorded` then draws the same buckets in their sorted order.
  Window().SortBucketFrontToBack(0);
  Window().SortBucketBackToFront(0);
  DrawRecorded();
  EXPECT_EQ(
      log, (std::vector<std::string>{"backdrop", "zero", "a", "a2", "b", "far", "near", "overlay", "debug"}));
}

// A pass that held sections leaves a mark behind. The mark makes the pass run once more when it is
// empty, and that empty run uses the mark up.
TEST_F(QySgWindowBaseNodeTest, PassesAreLimitedToTenAndAnEmptiedPassRunsOnceMore) {
  shadows.m_uiMaxShadowCasters = 12;
  // Layer 12 is `FIRST_PASS_LAYER`, so this section belongs to pass 0 and is drawn between the
  // shadow manager's begin and end calls.
  Submit(12, "pass0");
  DrawRecorded();
  // The limit is written back to the shadow manager: 12 casters become 10, the value of `PASSES`.
  EXPECT_EQ(shadows.m_uiMaxShadowCasters, 10u);
  EXPECT_EQ(log, (std::vector<std::string>{"Shadow.Begin(0)", "pass0", "Shadow.End(0)"}));
  log.clear();
  DrawRecorded();  // empty now: runs once more to leave its texture cleared
  EXPECT_EQ(log, (std::vector<std::string>{"Shadow.Begin(0)", "Shadow.End(0)"}));
  log.clear();
  // The previous empty run used up the mark, so pass 0 is now skipped altogether.
  DrawRecorded();
  EXPECT_TRUE(log.empty());
}

// Sections in the layer of an inactive pass are still drawn, after the normal layers and without
// shadow begin and end calls.
TEST_F(QySgWindowBaseNodeTest, PassLayersBeyondTheActiveCountDrawAtTheEnd) {
  shadows.m_uiMaxShadowCasters = 1;
  // Layer 14 is pass 2 (14 - 12). With one caster just pass 0 is active, so this layer falls
  // outside the pass loop.
  Submit(14, "stray");
  Submit(10, "debug");
  DrawRecorded();
  // Pass 0 held nothing in this frame or the last: it does not run.
  EXPECT_EQ(log, (std::vector<std::string>{"debug", "stray"}));
  // Drawing a stray layer has to empty it too; otherwise its sections would be drawn again and
  // their references kept.
  EXPECT_TRUE(Window().GetBucket(0, 14).IsEmpty());
}

// Marks are set up to the current caster limit and not for all ten passes: with 2 casters, marks 0
// and 1 become 1 while mark 2 stays 0.
TEST_F(QySgWindowBaseNodeTest, ClearingSetsEveryPassMark) {
  shadows.m_uiMaxShadowCasters = 2;
  Window().ClearRenderLists();
  EXPECT_EQ(Window().GetPassMark(0), 1u);
  EXPECT_EQ(Window().GetPassMark(1), 1u);
  EXPECT_EQ(Window().GetPassMark(2), 0u);
}

// The fixture gives its window no camera. `Render` must then leave the frame record of index 0 at
// its initial colour; the submitted section is released later by the fixture's destructor.
TEST_F(QySgWindowBaseNodeTest, WindowWithoutCameraRecordsNothingAndQueuesNoJob) {
  Submit(0, "kept");
  Window().Render();
  EXPECT_TRUE(log.empty());
  EXPECT_EQ(Window().GetFrameRecord(0).m_uiClearColour, 0u);
}

TEST_F(QySgWindowBaseNodeTest, SceneRootsHoldAReferenceUntilRemoved) {
  QyNodePtr root(new QySgNode);
  QyNodePtr other(new QySgNode);
  const int count = root->GetRefCount();
  Window().AddSceneRoot(static_cast<QySgNode*>(root.Get()));
  EXPECT_EQ(root->GetRefCount(), count + 1);
  // `other` was not added, so this removal must change neither the list nor any reference held
  // through it.
  Window().RemoveSceneRoot(static_cast<QySgNode*>(other.Get()));
  EXPECT_EQ(Window().GetSceneRoots().GetCount(), 1u);
  Window().RemoveSceneRoot(static_cast<QySgNode*>(root.Get()));
  EXPECT_EQ(Window().GetSceneRoots().GetCount(), 0u);
  EXPECT_EQ(root->GetRefCount(), count);
}

// The roots are let go when the window itself is released, without a call to `RemoveSceneRoot` or
// `ClearSceneRoots`.
TEST_F(QySgWindowBaseNodeTest, ReleasingTheWindowLetsItsRootsGo) {
  QyNodePtr root(new QySgNode);
  const int count = root->GetRefCount();
  Window().AddSceneRoot(static_cast<QySgNode*>(root.Get()));
  // The fixture's destructor clears the window it holds at the end, which by then is the
  // replacement, so the old one is cleared here.
  Window().ClearRenderLists();
  window.Reset(new QySgWindowNode);  // the old window's last reference
  EXPECT_EQ(root->GetRefCount(), count);
}

// Runs the same steps twice: a plain window keeps its roots and camera after the draw, a pooled
// one drops both so that it can be lent out again empty.
TEST_F(QySgWindowBaseNodeTest, APooledWindowDropsItsRootsAndCameraOnceDrawn) {
  QyNodePtr root(new QySgNode);
  QyNodePtr camera(new QySgCameraNode);
  const int rootCount = root->GetRefCount();
  const int cameraCount = camera->GetRefCount();
  for (const bool pooled : {false, true}) {
    // Sets or clears the flag explicitly in both rounds, so the result does not depend on the
    // flags the window was created with.
    Window().SetBaseFlags(pooled ? (Window().GetBaseFlags() | QY_BASEFLAG_POOLED)
                                 : (Window().GetBaseFlags() & ~QY_BASEFLAG_POOLED));
    Window().AddSceneRoot(static_cast<QySgNode*>(root.Get()));
    Window().SetCamera(static_cast<QySgCameraNode*>(camera.Get()));
    Submit(0, "drawn");
    DrawRecorded();
    EXPECT_EQ(Window().GetSceneRoots().GetCount(), pooled ? 0u : 1u);
    EXPECT_EQ(Window().GetCamera() == nullptr, pooled);
    // Needed after the plain round, where the root and camera are still held; without this the
    // reference counts after the loop would be too high.
    Window().ClearSceneRoots();
    Window().SetCamera(nullptr);
  }
  EXPECT_EQ(root->GetRefCount(), rootCount);
  EXPECT_EQ(camera->GetRefCount(), cameraCount);
}

TEST_F(QySgWindowBaseNodeTest, PreRenderPushesTheWindowFogAndLightsAndPostRenderPopsThem) {
  QyLightManager lights;
  // Constructing the manager also registers it. The check makes sure the window will push onto
  // this instance and not onto another.
  ASSERT_EQ(QyLightManager::Find(), &lights);
  QySgNode light;
  light.SetBaseFlags(light.GetBaseFlags() | QY_BASEFLAG_ENABLED);
  QySgNode dark;
  dark.SetBaseFlags(dark.GetBaseFlags() & ~QY_BASEFLAG_ENABLED);
  // One enabled and one disabled light are added, so an active count of 1 proves that the flag is
  // honoured.
  Window().GetLights().Add(&light);
  Window().GetLights().Add(&dark);
  QyFogBlock fog;
  fog.m_fNear = 5.0f;
  // The far values lie below, at and above the limit of 0. Just 50 pushes a fog block, while the
  // lights are pushed in all three rounds.
  for (const float far : {-1.0f, 0.0f, 50.0f}) {
    fog.m_fFar = far;
    Window().SetFog(fog);
    Window().PreRender();
    EXPECT_EQ(lights.GetFogStackSize(), far > 0.0f ? 1u : 0u) << far;
    if (far > 0.0f) {
      // Compares addresses: the stack refers to the window's own fog block and not to a copy, so
      // the window must stay alive until `PostRender`.
      EXPECT_EQ(lights.GetTopFog(), &Window().GetFog());
    }
    ASSERT_EQ(lights.GetActiveLightCount(), 1u) << "only the enabled light";
    EXPECT_EQ(lights.GetActiveLight(0), &light);
    Window().PostRender();
    EXPECT_EQ(lights.GetFogStackSize(), 0u);
    EXPECT_EQ(lights.GetActiveLightCount(), 0u);
  }
  // Both lights are locals of this test while the window belongs to the fixture, so the list has
  // to forget them before they go out of scope.
  Window().GetLights().Clear();
}

TEST_F(QySgWindowBaseNodeTest, ClearColourComponentsAreLimited) {
  // Red 2.0 is limited to 1 and gives FF, green NaN and blue -1.0 give 00, and alpha 0.5 x 255 =
  // 127.5 is cut to 127, or 7F. Packed as ARGB that is 0x7FFF0000.
  Window().SetClearColourFloat(2.0f, std::nanf(""), -1.0f, 0.5f);
  EXPECT_EQ(Window().GetClearColour(), 0x7FFF0000u);
  Window().SetClearColour(0x80FF4000u);
  // Green is the byte 0x40, which is 64, so its float is 64 / 255.
  EXPECT_FLOAT_EQ(Window().GetClearColourFloat()[1], 64.0f / 255.0f);
  // The packed colour must survive the way to floats and back, although packing truncates: no
  // component may drop by one.
  EXPECT_EQ(Window().PackClearColour(), 0x80FF4000u);
}

TEST_F(QySgWindowBaseNodeTest, SubWindowListsGrowBySixteenAndStartAgainOnceDrawn) {
  std::vector<QyNodePtr> subs;
  // The window's list holds plain pointers, so this vector keeps the sub-windows alive while they
  // are listed.
  subs.reserve(17);
  for (int i = 0; i < 17; ++i) subs.emplace_back(new QySgWindowNode);
  // Emptying assigns a fresh array to the same slot of the window, so this reference stays valid
  // across the draws below.
  QyArray<QySgWindowBaseNode*>& list = Window().GetSubWindows(0);
  for (int i = 0; i < 16; ++i)
    Window().AddRenderTargetWindow(static_cast<QySgWindowBaseNode*>(subs[i].Get()));
  EXPECT_EQ(list.GetCapacity(), 16u);
  // The 17th entry no longer fits. The fixed step of 16 sets the first capacity; later growth
  // depends on the size reached, so the result is 25 and not 32.
  Window().AddRenderTargetWindow(static_cast<QySgWindowBaseNode*>(subs[16].Get()));
  EXPECT_EQ(list.GetCapacity(), 25u) << "then half the new capacity plus one";
  EXPECT_EQ(list.GetCount(), 17u);
  EXPECT_EQ(list[16], subs[16].Get());
  Window().AddRenderTargetWindow(nullptr);
  EXPECT_EQ(list.GetCount(), 17u) << "no window, nothing added";

  DrawRecorded();
  EXPECT_TRUE(list.IsEmpty());
  Window().AddRenderTargetWindow(static_cast<QySgWindowBaseNode*>(subs[0].Get()));
  EXPECT_EQ(list.GetCapacity(), 16u) << "the next frame grows from the first step again";
  // Empties the list again before `subs` is destroyed; otherwise the window would be left with a
  // pointer to a released node.
  DrawRecorded();
}

/// Logs the blits a window's draw asks for.
class LoggedBlits : public QyBlitManager {
 public:
  explicit LoggedBlits(std::vector<std::string>* log) : m_pLog(log) {}
  // Logs a missing target differently, so a window that asks for a grab without having a target
  // does not pass as a normal grab.
  int GrabScreen(QyNodeBase* target) override {
    m_pLog->push_back(target ? "grab" : "grab none");
    return target ? 1 : 0;
  }
  // Mask and colour are logged in decimal, so the expected strings hold 4294967295 for 0xFFFFFFFF
  // and 4278190080 for 0xFF000000.
  int BlitToTarget(QyNodeBase* target, std::uint32_t mask, std::uint32_t colour) override {
    m_pLog->push_back("blit " + std::to_string(mask) + " " + std::to_string(colour));
    return target ? 1 : 0;
  }
  void FillTarget(std::uint32_t mask, std::uint32_t colour) override {
    m_pLog->push_back("fill " + std::to_string(mask) + " " + std::to_string(colour));
  }

 private:
  std::vector<std::string>* m_pLog;
};

/// The scene managers with textures on the recording device, the
/// post-process targets and logged blits.
class QySgWindowBaseNodeGrabTest : public ::testing::Test {
 protected:
  // The device is the first member and thus destroyed last, after the textures made on it. `log`
  // comes before the two managers that store its address.
  QySgWindowBaseNodeGrabTest() : post(&log), blits(&log) {
    platform::GpuPresentParameters parameters;
    parameters.backBufferWidth = 64;
    parameters.backBufferHeight = 64;
    device.Create(platform::GpuVertexProcessing::Hardware, parameters);
    QyDeviceState::Get().SetDevice(&device);
    // The draw index is 0 and stays there: these tests look at what `DrawRenderLists` does around
    // the buckets and submit no sections.
    QyFrameState::SetBufferIndices(1, 0);
  }
  // The device state would otherwise keep pointing to a member that is about to be destroyed.
  ~QySgWindowBaseNodeGrabTest() override { QyDeviceState::Get().SetDevice(nullptr); }

  /// The screen-grab target's texture resource.
  QyResTexture* GrabTexture() {
    // Both casts give null for an unexpected type, so the caller has to check the result before
    // binding it.
    auto* definition = dynamic_cast<QyDefTextureNode*>(post.GetTarget(7, 512, 0));
    return definition ? dynamic_cast<QyResTexture*>(definition->GetResource()) : nullptr;
  }
  std::vector<std::string> Draw(QySgWindowBaseNode* window) {
    // Clearing first makes the returned copy hold the entries of this one draw.
    log.clear();
    window->DrawRenderLists();
    return log;
  }

  TestGpuDevice device;
  QyTextureManager textures;
  SceneWorld world;
  std::vector<std::string> log;
  RecordingPostProcessManager post;
  LoggedBlits blits;
};

// The grab depends on when the grab texture was last bound: in this frame or the one before it
// happens, with an age of two frames it does not.
TEST_F(QySgWindowBaseNodeGrabTest, TheDefaultWindowGrabsTheScreenWhileTheScreenTextureIsInUse) {
  QySgWindowBaseNode* main = world.windows.GetDefaultWindow();
  QySgWindowBaseNode* preview = world.windows.GetPreviewWindow();
  ASSERT_NE(main, nullptr);
  ASSERT_NE(preview, nullptr);
  QyResTexture* screen = GrabTexture();
  ASSERT_NE(screen, nullptr);
  const std::vector<std::string> grabbed = {"grab", "blit 8 4294967295"};

  EXPECT_TRUE(Draw(main).empty()) << "never bound: no grab";
  // A texture flagged as the screen binds the grab target in its place.
  QyResTexture screenUser;
  screenUser.m_uiFlags |= QY_TEXFLAG_SCREEN;
  // This binds the grab target in place of `screenUser`, and so marks the grab target as used in
  // the current frame.
  screenUser.Bind(0);
  EXPECT_EQ(Draw(main), grabbed) << "bound in this frame";
  EXPECT_TRUE(Draw(preview).empty()) << "only the default window grabs";
  QyResTexture::AdvanceFrameCounter();
  EXPECT_EQ(Draw(main), grabbed) << "bound in the previous frame";
  QyResTexture::AdvanceFrameCounter();
  EXPECT_TRUE(Draw(main).empty()) << "two frames ago";

  // A render-to-texture window never grabs; it makes its target opaque.
  screen->Bind(0);
  // The window is still the default one and the grab texture was bound just now, so the flag alone
  // turns the grab into a fill.
  main->SetBaseFlags(main->GetBaseFlags() | QY_BASEFLAG_RENDER_TO_TEXTURE);
  EXPECT_EQ(Draw(main), (std::vector<std::string>{"fill 8 4278190080"}));
  main->SetBaseFlags(main->GetBaseFlags() & ~QY_BASEFLAG_RENDER_TO_TEXTURE);
}

/// The whole engine on the headless device.
class QySgWindowFrameTest : public ::testing::Test {
 protected:
  // Setup sits here and not in a constructor because the `ASSERT_` macros return from the
  // function, which a constructor does not allow. After a fatal failure GoogleTest skips the test
  // body but still calls `TearDown`.
  void SetUp() override {
    ASSERT_TRUE(engine.OpenFocusedMainWindow());
    ASSERT_EQ(engine.App().InitManagers(), 1);
    QyWindowManager::Get().SetActive(1);
  }
  void TearDown() override { engine.App().ShutdownManagers(); }

  HeadlessEngine engine;
  std::vector<std::string> log;
};

TEST_F(QySgWindowFrameTest, EachRecordedFrameIsDrawnOneFrameLater) {
  QyWindowManager& windows = QyWindowManager::Get();
  QySgWindowBaseNode* window = windows.GetDefaultWindow();
  ASSERT_NE(window, nullptr);
  windows.Frame();  // the first reset
  QyNodePtr after(new NamedAfterDraw(&log, "drawn"));
  QyDeferredSection section;
  section.m_RenderParams.m_pAfterDraw = after;
  // Added between two frames, the section lands in the current update index and so belongs to the
  // next `Frame`.
  window->AddDeferredSection(0, section);
  TestGpuDevice& gpu = engine.Platform().recordingGpu();
  const std::uint32_t presents = gpu.presentCount();
  windows.Frame();
  EXPECT_TRUE(log.empty()) << "recorded in this frame, drawn in the next";
  windows.Frame();
  // A single entry also shows that the section was drawn once and not again from the other index.
  EXPECT_EQ(log, (std::vector<std::string>{"drawn"}));
  EXPECT_GT(gpu.presentCount(), presents);
  EXPECT_GE(gpu.CountCalls("BeginScene("), 1u);
}

// The test sets no overlay mode itself; it relies on the mode in force after the managers have
// started, applied by one `Frame`.
TEST_F(QySgWindowFrameTest, OverlayModeTwoDisablesThePreviewWindow) {
  QyWindowManager& windows = QyWindowManager::Get();
  windows.Frame();
  ASSERT_NE(windows.GetPreviewWindow(), nullptr);
  EXPECT_EQ(windows.GetPreviewWindow()->GetBaseFlags() & 1u, 0u);
  EXPECT_EQ(windows.GetDefaultWindow()->GetBaseFlags() & 1u, 1u);
}

TEST_F(QySgWindowFrameTest, DrawSteppingDrawsEachSectionInAPresentedSceneOfItsOwn) {
  QyWindowManager& windows = QyWindowManager::Get();
  QyROSManager* overlay = QyROSManager::Find();
  ASSERT_NE(overlay, nullptr);
  windows.Frame();
  TestGpuDevice& gpu = engine.Platform().recordingGpu();
  QyNodePtr first(new NamedAfterDraw(&log, "first"));
  QyNodePtr second(new NamedAfterDraw(&log, "second"));
  // Records into the default window's current update index, so each call has to come before the
  // `Frame` that should take the section up.
  auto submit = [&](std::uint32_t layer, const QyNodePtr& after) {
    QyDeferredSection section;
    section.m_RenderParams.m_pAfterDraw = after;
    windows.GetDefaultWindow()->AddDeferredSection(layer, section);
  };
  // Stepping needs both the value and debug mode.
  overlay->SetDrawStepping(1);
  submit(9, first);
  windows.Frame();
  // Read between the recording and the drawing frame, so the difference below covers the drawing
  // frame alone.
  std::uint32_t presents = gpu.presentCount();
  windows.Frame();
  EXPECT_EQ(log, (std::vector<std::string>{"first"}));
  EXPECT_EQ(gpu.presentCount(), presents + 1) << "only the frame's own present";

  overlay->SetDebugMode(true);
  log.clear();
  // Submitted in reverse layer order, 9 before 0, so the expected log shows that stepping follows
  // the layers and not the submission order.
  submit(9, second);
  submit(0, first);
  windows.Frame();
  presents = gpu.presentCount();
  windows.Frame();
  EXPECT_EQ(log, (std::vector<std::string>{"first", "second"})) << "layer order, drawn once each";
  // Two sections, each presented twice, plus the frame's own present: 2 x 2 + 1 = 5. Each name is
  // still logged once, since stepping empties the layers.
  EXPECT_EQ(gpu.presentCount(), presents + 2 * 2 + 1);
  overlay->SetDrawStepping(0);
  overlay->SetDebugMode(false);
}

// Borrowed nodes need no explicit return: running frames brings them back to their pools.
TEST_F(QySgWindowFrameTest, EachFrameRecyclesBothNodePools) {
  QyWindowManager& windows = QyWindowManager::Get();
  Qy_TResourcePool<QySgWindowNode>& pool = windows.GetWindowPool();
  EXPECT_EQ(pool.m_maxIdleFrames, 6000u);
  EXPECT_EQ(windows.GetCameraPool().m_maxIdleFrames, 6000u);
  windows.Frame();
  QySgWindowNode* borrowed = pool.Acquire();
  QySgCameraNode* camera = windows.GetCameraPool().Acquire();
  EXPECT_NE(borrowed->GetBaseFlags() & QY_BASEFLAG_POOLED, 0u);
  for (int frame = 0; frame < 3; ++frame) windows.Frame();
  EXPECT_EQ(pool.m_numInUse, 0u);
  // The plain pointer serves as an identity check: the pool must hand out the same window again
  // instead of a new one.
  EXPECT_EQ(pool.Acquire(), borrowed) << "back after three frames";
  EXPECT_EQ(windows.GetCameraPool().Acquire(), camera);
}

TEST_F(QySgWindowFrameTest, BeginFrameSetsTheViewportClearsAsTheWordSaysAndSendsVpDataOnce) {
  QyWindowManager& windows = QyWindowManager::Get();
  auto* window = static_cast<QySgWindowNode*>(windows.GetDefaultWindow());
  window->SetPosition(250.0f, 0.0f);
  window->SetSize(500.0f, 1000.0f);
  window->SetClearColour(0xFF102030u);
  windows.Frame();  // the first reset
  // `BeginFrame` takes the viewport from the frame record, so the new position and size must be
  // recorded and become the draw frame before the call below.
  windows.Frame();  // records this viewport for drawing
  TestGpuDevice& gpu = engine.Platform().recordingGpu();
  const std::uint32_t width = windows.GetBackBufferWidth();
  const std::uint32_t height = windows.GetBackBufferHeight();
  // Drops the calls made by the frames above, so the counts that follow belong to this
  // `BeginFrame`.
  gpu.ClearCalls();
  window->BeginFrame();
  // The expected value comes from the window class's own conversion. This checks that `BeginFrame`
  // applies it to the recorded viewport and the back buffer size, not the arithmetic itself.
  EXPECT_EQ(gpu.GetViewport(),
            QySgWindowNode::ViewportInPixels(250.0f, 0.0f, 500.0f, 1000.0f, width, height));
  // The 7 is made of bits 0-2 of the window word: colour, depth and stencil.
  EXPECT_EQ(gpu.CountCalls("Clear(7," + std::to_string(0xFF102030u)), 1u);
  const float* vpData = QyDeviceState::Get().GetVertexConstant(4);
  EXPECT_EQ(vpData[0], 1.0f);
  EXPECT_EQ(vpData[1], -1.0f);
  EXPECT_FLOAT_EQ(vpData[2], 0.002f);
  EXPECT_FLOAT_EQ(vpData[3], -0.002f);
  window->Draw();
  // `BeginFrame` opens the scene and `Draw` closes it, so the two have to be called as a pair.
  EXPECT_FALSE(QyIsSceneOpen());

  // Bits 0-2 clear: drawn over the previous contents; VpData is not sent again.
  window->SetWindowFlags(window->GetWindowFlags() & ~7u);
  gpu.ClearCalls();
  // No `Frame` has run since the flags changed, yet they take effect: the window word is read at
  // this point and not from the frame record.
  window->BeginFrame();
  EXPECT_TRUE(QyIsSceneOpen());
  EXPECT_EQ(gpu.CountCalls("Clear("), 0u);
  // The viewport is the same as in the first call, so register 4 already holds the right values.
  EXPECT_EQ(gpu.CountCalls("SetVertexShaderConstantF(4,"), 0u);
  window->Draw();
  window->SetWindowFlags(window->GetWindowFlags() | 7u);
}

TEST_F(QySgWindowFrameTest, SetRenderTargetBindsATextureOrTheBackBufferAgain) {
  QyWindowManager& windows = QyWindowManager::Get();
  windows.Frame();
  TestGpuDevice& gpu = engine.Platform().recordingGpu();
  QyNodePtr target = QyTextureManagerBase::Find()->CreateTexture(64, 32, 0x2000, 1, nullptr, 0);
  ASSERT_TRUE(target);
  auto* resource = dynamic_cast<QyResTexture*>(static_cast<QyDefTextureNode*>(target.Get())->GetResource());
  ASSERT_NE(resource, nullptr);
  // The device reports 0 when the back buffer is bound, so a texture handle of 0 would make the
  // comparisons below meaningless.
  ASSERT_NE(resource->GetDeviceTexture(), 0u);
  // Both rounds must bind the same way; the third argument decides just whether the texture is
  // also remembered as the window's own target.
  for (const bool own : {false, true}) {
    QySgWindowNode::SetRenderTarget(target.Get(), 0, own);
    EXPECT_EQ(gpu.GetRenderTarget(), resource->GetDeviceTexture());
    EXPECT_EQ(windows.GetRenderTargetWidth(), 64u);
    EXPECT_EQ(windows.GetRenderTargetHeight(), 32u);
    EXPECT_EQ(windows.GetCurrentRenderTarget(), target.Get());
    EXPECT_EQ(windows.GetOwnTarget(), own ? target.Get() : nullptr);
    // A null texture selects the back buffer and must also clear the own target left by the second
    // round.
    QySgWindowNode::SetRenderTarget(nullptr, 0, false);
    EXPECT_EQ(gpu.GetRenderTarget(), 0u);
    EXPECT_EQ(windows.GetRenderTargetWidth(), windows.GetBackBufferWidth());
    EXPECT_EQ(windows.GetCurrentRenderTarget(), nullptr);
    EXPECT_EQ(windows.GetOwnTarget(), nullptr);
  }
}

TEST_F(QySgWindowFrameTest, ABorrowedWindowIsRecordedUnderItsParentAndResetOnceDrawn) {
  QyWindowManager& windows = QyWindowManager::Get();
  windows.Frame();
  QySgWindowNode* sub = windows.GetWindowPool().Acquire();
  QySgCameraNode* camera = windows.GetCameraPool().Acquire();
  // A value the fitting would not produce by chance, so the check below proves that recording
  // replaced it.
  camera->SetAspectRatio(5.0f);
  QyNodePtr root(new QySgNode);
  const int rootCount = root->GetRefCount();
  sub->SetCamera(camera);
  sub->AddSceneRoot(static_cast<QySgNode*>(root.Get()));
  sub->SetSize(1000.0f, 500.0f);
  // The parent's list takes no reference; the pool keeps the sub-window alive until it has been
  // drawn.
  windows.GetDefaultWindow()->AddRenderTargetWindow(sub);
  windows.Frame();
  // The viewport gives 500 / 1000 = 0.5. No render target is set, so that is multiplied by the
  // back buffer's height over its width.
  EXPECT_FLOAT_EQ(camera->GetAspectRatio(), 0.5f * static_cast<float>(windows.GetBackBufferHeight()) /
                                                static_cast<float>(windows.GetBackBufferWidth()))
      << "the sub-window fitted its camera while it was recorded";
  EXPECT_EQ(sub->GetCamera(), camera) << "held until its draw job, one frame later";
  windows.Frame();
  EXPECT_EQ(sub->GetCamera(), nullptr) << "a pooled window lets its camera go once drawn";
  EXPECT_EQ(sub->GetSceneRoots().GetCount(), 0u);
  EXPECT_EQ(root->GetRefCount(), rootCount);
  // Both indices are checked, because the sub-window was listed under one and the frames have
  // since moved between the two.
  EXPECT_TRUE(windows.GetDefaultWindow()->GetSubWindows(0).IsEmpty());
  EXPECT_TRUE(windows.GetDefaultWindow()->GetSubWindows(1).IsEmpty());
}

TEST_F(QySgWindowFrameTest, FlushDropsEverythingRecordedAndResetsTheGamma) {
  QyWindowManager& windows = QyWindowManager::Get();
  windows.Frame();
  QyNodePtr after(new NamedAfterDraw(&log, "drawn"));
  QyDeferredSection section;
  section.m_RenderParams.m_pAfterDraw = after;
  // Taken after `section` got the object, so the reference held by this local section is part of
  // the baseline.
  const int count = after->GetRefCount();
  windows.GetDefaultWindow()->AddDeferredSection(0, section);
  windows.FlushRendering();
  EXPECT_EQ(after->GetRefCount(), count);
  EXPECT_EQ(engine.Platform().recordingGpu().gammaRamp().red[1], 255u) << "identity ramp";
  // Two frames, because a section that survived the flush would be drawn in the second one.
  windows.Frame();
  windows.Frame();
  EXPECT_TRUE(log.empty());
}

// --- The camera the scene graph records for ------------------------------------------------------

/// Two entity instances of one unit-box resource in the headless engine:
/// one 10 in front of the origin along +z, one 10 behind it.
class QySgWindowCameraTest : public QySgWindowFrameTest {
 protected:
  void SetUp() override {
    QySgWindowFrameTest::SetUp();
    // A failed `ASSERT_` in the base `SetUp` returns from that function alone, so this override
    // has to check and stop by itself.
    if (HasFatalFailure()) return;
    definition.Reset(new QyDefEntityNode);
    resource.Reset(new QyResEntity);
    QyEntityDrawNode node;
    node.m_Bounds.AddPoint(QyVector3(-0.5f, -0.5f, -0.5f));
    node.m_Bounds.AddPoint(QyVector3(0.5f, 0.5f, 0.5f));
    node.m_aGroups.emplace_back();
    std::vector<QyEntityDrawNode> nodes;
    nodes.push_back(node);
    ASSERT_TRUE(Res().SetDrawNodes(std::move(nodes)));
    // The box is set on the resource as well as on its draw node. It is small against the distance
    // of 10, so each instance lies wholly in front of the origin or wholly behind it.
    Res().GetBounds() = node.m_Bounds;
    Def().SetResource(&Res());
    front = Instance("front", 10.0f);
    behind = Instance("behind", -10.0f);
  }
  void TearDown() override {
    // The order matters: the buckets drop their sections first, then the instances and the
    // definition are detached, and the base fixture shuts the managers down last.
    for (QySgNode* node = QyWindowManager::Get().GetFirstSgNode(); node; node = node->GetNextNode()) {
      if (auto* window = dynamic_cast<QySgWindowBaseNode*>(node)) window->ClearRenderLists();
    }
    for (QyNodePtr& made : instances) made->Detach();
    // Null when `SetUp` stopped before creating it.
    if (definition) Def().Detach();
    QySgWindowFrameTest::TearDown();
  }

  QyDefEntityNode& Def() { return *static_cast<QyDefEntityNode*>(definition.Get()); }
  QyResEntity& Res() { return *static_cast<QyResEntity*>(resource.Get()); }
  QySgEntityNode* Instance(const char* name, float z) {
    QyNodePtr made;
    Def().CreateInstance(made, 0, name, nullptr);
    auto* entity = static_cast<QySgEntityNode*>(made.Get());
    entity->SetBaseFlags(entity->GetBaseFlags() | 0x281u);
    // Row 3 holds the translation, so this element is the position along z.
    entity->GetLocalMatrixForWrite()->m[3][2] = z;
    // Keeps a reference for the fixture, which is what makes the returned plain pointer usable
    // throughout the test.
    instances.push_back(made);
    return entity;
  }
  /// Gives both instances the world matrices of the coming update frame.
  void PlaceInstances() {
    // Has to run before the `Frame` that records the instances, while its update index is already
    // current.
    for (QyNodePtr& made : instances) static_cast<QySgEntityNode*>(made.Get())->UpdateWorldMatrix();
  }
  /// The sections of layer 0 of `frame` in `window`: render node and
  /// world-view-projection matrix.
  static std::vector<std::pair<const QyNodeBase*, QyMatrix44>> Recorded(QySgWindowBaseNode* window,
                                                                        std::uint32_t frame) {
    // Copies nodes and matrices out, so the result no longer depends on the bucket. Call it after
    // the recording `Frame` and before the next one, which draws the bucket and empties it.
    std::vector<std::pair<const QyNodeBase*, QyMatrix44>> recorded;
    QyRenderBucket& bucket = window->GetBucket(frame, 0);
    for (std::uint32_t i = 0; i < bucket.GetCount(); ++i)
      recorded.emplace_back(bucket[i].m_pRenderNode, bucket[i].m_matWVP);
    return recorded;
  }
  /// The world matrix an instance placed at `z` was recorded with.
  static QyMatrix44 PlacedAt(float z) {
    // Starts from a default matrix and sets the z translation alone, so it matches a world matrix
    // that has no rotation or scale.
    QyMatrix44 world;
    world.m[3][2] = z;
    return world;
  }
  static void ExpectMatrix(const QyMatrix44& got, const QyMatrix44& expected) {
    for (int r = 0; r < 4; ++r) {
      for (int c = 0; c < 4; ++c) EXPECT_NEAR(got.m[r][c], expected.m[r][c], 1e-5f) << r << "," << c;
    }
  }

  QyNodePtr definition;
  QyNodePtr resource;
  std::vector<QyNodePtr> instances;
  QySgEntityNode* front = nullptr;
  QySgEntityNode* behind = nullptr;
};

TEST_F(QySgWindowCameraTest, AWindowRecordsThroughTheActiveCameraAndPutsBackTheFrameCamera) {
  QyWindowManager& windows = QyWindowManager::Get();
  QySgWindowBaseNode* window = windows.GetDefaultWindow();
  ASSERT_NE(window, nullptr);
  auto* camera = window->GetCamera();
  ASSERT_NE(camera, nullptr);
  window->AddSceneRoot(front);
  window->AddSceneRoot(behind);
  // A frame camera someone else set stays theirs outside the recording.
  const QyNodePtr other(new QySgCameraNode);
  QyWindowManagerBase::SetDefaultCamera(static_cast<QySgCameraNode*>(other.Get()));
  windows.Frame();  // the first reset
  // Read before the recording `Frame`, which moves the indices on; afterwards `u` still names the
  // buckets it filled.
  const std::uint32_t u = QyFrameState::GetUpdateBufferIndex();
  PlaceInstances();
  windows.Frame();

  const auto recorded = Recorded(window, u);
  ASSERT_EQ(recorded.size(), 1u) << "the entity behind the camera is outside its view volume";
  EXPECT_EQ(recorded[0].first, front);
  const QyMatrix44 viewProjection = camera->GetViewProjectionMatrix();
  // A nonzero element here makes w depend on z, which an orthographic projection does not do. It
  // also keeps the matrix comparison below from passing with an identity matrix.
  EXPECT_NE(viewProjection.m[2][3], 0.0f) << "a perspective projection";
  // Vectors are rows here, so the world matrix stands on the left and the view-projection on the
  // right.
  ExpectMatrix(recorded[0].second, QyMatrix44::Multiply(PlacedAt(10.0f), viewProjection));
  // The window switched to its own camera while recording and must put back the one that was set
  // before.
  EXPECT_EQ(QyWindowManagerBase::GetCurrentCamera(), other.Get());
  // Undone before `other` goes out of scope, so the setting does not carry over into later code.
  QyWindowManagerBase::SetDefaultCamera(nullptr);
}

TEST_F(QySgWindowCameraTest, ARenderToTextureWindowRecordsThroughItsOwnCamera) {
  QyWindowManager& windows = QyWindowManager::Get();
  QySgWindowBaseNode* window = windows.GetDefaultWindow();
  ASSERT_NE(window, nullptr);
  window->AddSceneRoot(front);
  window->AddSceneRoot(behind);
  windows.Frame();
  QySgWindowNode* sub = windows.GetWindowPool().Acquire();
  QySgCameraNode* turned = windows.GetCameraPool().Acquire();
  // Turned half round: looking along -z.
  QyMatrix44* local = turned->GetLocalMatrixForWrite();
  // Negating the x and z axes together is a half turn about y. Negating z alone would mirror the
  // view instead of turning it.
  local->m[0][0] = -1.0f;
  local->m[2][2] = -1.0f;
  sub->SetCamera(turned);
  sub->AddSceneRoot(front);
  sub->AddSceneRoot(behind);
  sub->SetSize(1000.0f, 1000.0f);
  window->AddRenderTargetWindow(sub);
  const std::uint32_t u = QyFrameState::GetUpdateBufferIndex();
  PlaceInstances();
  windows.Frame();

  const auto own = Recorded(sub, u);
  ASSERT_EQ(own.size(), 1u);
  // Parent and sub-window have the same two roots, so the different results come from their
  // cameras: looking along -z, the sub-window sees the instance at -10.
  EXPECT_EQ(own[0].first, behind);
  ExpectMatrix(own[0].second, QyMatrix44::Multiply(PlacedAt(-10.0f), turned->GetViewProjectionMatrix()));
  const auto parent = Recorded(window, u);
  ASSERT_EQ(parent.size(), 1u) << "the parent recorded through its own camera";
  EXPECT_EQ(parent[0].first, front);
  // No frame camera was set in this test, so null is what has to be restored after both
  // recordings.
  EXPECT_EQ(QyWindowManagerBase::GetCurrentCamera(), nullptr);
}

}  // namespace
