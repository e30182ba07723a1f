#pragma once
// A fixture for the post effects drawn on OpenGL: the device (skipped
// without a context), the texture, material, window, shader, blit,
// post-process, effect, primitive and debug managers, whole frames of the
// default window, and pixel reads of the back buffer.

#include <gtest/gtest.h>

#include <cstdint>
#include <initializer_list>
#include <memory>
#include <vector>

#include "engine/core/QySgNode.h"
#include "engine/draw/QyDefTextureNode.h"
#include "engine/draw/QyPostProcessManagerBase.h"
#include "engine/draw/QyRenderParams.h"
#include "engine/draw/QyResTexture.h"
#include "engine/draw/QyShaderManager.h"
#include "engine/effects/QySfxManager.h"
#include "engine/render/QyBlitManager.h"
#include "engine/render/QyDebugManager.h"
#include "engine/render/QyPrimManager.h"
#include "engine/render/QySgWindowBaseNode.h"
#include "platform/gl/GlGpuDevice.h"
#include "tests/support/GlTestDevice.h"
#include "tests/support/ShadowTestWorld.h"

/// A scene node whose Render draws screen rectangles through the debug
/// manager's 2D material, in virtual-screen units.
class ScreenRectsNode : public QySgNode {
 public:
  struct Rect {
    float x;
    float y;
    float width;
    float height;
    std::uint32_t colour;  // ARGB
    std::uint32_t layer;
  };
  std::vector<Rect> rects;

  void Render() override {
    QyDebugManager* debug = QyDebugManager::Find();
    if (!debug) return;
    for (const Rect& r : rects) debug->DrawRect2D(r.x, r.y, r.width, r.height, r.colour, r.colour, r.layer);
  }
};

/// Opens a `side` x `side` OpenGL device with the renderer's managers on it;
/// shuts them down after the test.
template <std::uint32_t side>
class EffectsGlFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    gl = glDevice.Open(side, side);
    if (!gl) SKIP_OR_FAIL_WITHOUT_GL() << GlTestDevice::kSkipReason;
    world = std::make_unique<ShadowTestWorld>(*gl);
    world->materials.PostInit();
    // The device starts with the states the material cache takes for granted.
    world->materials.SetDefaultRenderStates();
    blits.Init();
    world->windows.SetBackBufferSize(side, side);
    world->windows.SetRenderTargetSize(0, 0);
    // The block the primitive manager's sections start from, as the
    // engine's bootstrap leaves it.
    QyRenderParams::ResetDefault();
    prims.Init();
    prims.PostInit();
    debug.Init();
    debug.PostInit();
  }
  void TearDown() override {
    if (!world) return;
    if (QySgWindowBaseNode* window = world->windows.GetDefaultWindow()) {
      window->ClearFrameBuckets();
      window->ClearSceneRoots();
    }
    world->windows.SetCurrentUpdateWindow(nullptr);
    debug.PreShutdown();
    prims.PreShutdown();
    prims.Shutdown();
    post.ReleaseTargets();
    blits.Shutdown();
    shaders.ReleaseAll();
    world.reset();
    glDevice.Close();
  }

  /// One frame of the default window as the window manager runs it, with
  /// `roots` as its scene roots seen by the world's camera: cleared to
  /// `clear` (ARGB), recorded (each root's Render, the primitive manager's
  /// strips into the buckets), then drawn. The texture frame counter moves
  /// on first, so a screen copy bound in the previous frame is grabbed.
  void DrawFrame(std::initializer_list<QySgNode*> roots, std::uint32_t clear) {
    QySgWindowBaseNode* window = world->windows.GetDefaultWindow();
    ASSERT_NE(window, nullptr);
    QyResTexture::AdvanceFrameCounter();
    world->windows.SetCurrentUpdateWindow(window);
    window->SetCamera(world->camera);
    window->ClearSceneRoots();
    for (QySgNode* root : roots) window->AddSceneRoot(root);
    window->SetClearColour(clear);
    window->SetWindowFlags(QY_WINDOWWORD_CLEAR_COLOUR | QY_WINDOWWORD_CLEAR_DEPTH);
    window->Update();
    window->Render();
    window->ProcessJob(0);  // begins and ends the scene
  }

  /// Makes `node` enabled, shown and rendered, as a scene walk wants it.
  static void Show(QySgNode* node) {
    node->SetBaseFlags(node->GetBaseFlags() | QY_BASEFLAG_ENABLED | QY_BASEFLAG_ACTIVERENDER |
                       QY_BASEFLAG_SHOWN);
  }

  /// Level 0 of a texture definition's device texture, rows from the top;
  /// empty when it has none or cannot be read.
  platform::GpuPicture TexturePicture(QyNodeBase* texture) {
    platform::GpuPicture picture;
    auto* definition = dynamic_cast<QyDefTextureNode*>(texture);
    const auto* resource =
        definition ? dynamic_cast<const QyResTexture*>(definition->GetResource()) : nullptr;
    if (!resource || resource->GetDeviceTexture() == 0 ||
        gl->ReadTexture(resource->GetDeviceTexture(), 0, picture) != platform::GpuResult::Ok) {
      return {};
    }
    return picture;
  }

  /// Byte `channel` (0 blue, 1 green, 2 red, 3 alpha) of pixel (x, y) of a
  /// picture, rows from the top.
  static std::uint8_t At(const platform::GpuPicture& picture, std::uint32_t x, std::uint32_t y,
                         std::uint32_t channel) {
    if (x >= picture.width || y >= picture.height) {
      ADD_FAILURE() << "(" << x << ", " << y << ") lies outside the picture";
      return 0;
    }
    return picture.bgra[(static_cast<std::size_t>(y) * picture.width + x) * 4 + channel];
  }

  /// Byte `channel` (0 blue, 1 green, 2 red, 3 alpha) of back-buffer pixel
  /// (x, y), rows from the top.
  std::uint8_t Pixel(std::uint32_t x, std::uint32_t y, std::uint32_t channel) {
    platform::GpuPicture picture;
    if (gl->ReadBackBuffer(picture) != platform::GpuResult::Ok || x >= picture.width || y >= picture.height) {
      ADD_FAILURE() << "no back buffer picture";
      return 0;
    }
    return picture.bgra[(static_cast<std::size_t>(y) * picture.width + x) * 4 + channel];
  }

  GlTestDevice glDevice;
  platform::GlGpuDevice* gl = nullptr;
  QyShaderManager shaders;
  std::unique_ptr<ShadowTestWorld> world;
  QyBlitManager blits;
  QyPostProcessManagerBase post;
  QySfxManager effects;
  QyPrimManager prims;
  QyDebugManager debug;
};
