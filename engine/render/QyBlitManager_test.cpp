/*
 * Checks the blit manager on two devices: a recording one, whose calls and vertices are compared
 * exactly, and an OpenGL one, whose texels are read back. A shared base owns the renderer's
 * managers and starts them on the device it is handed. The device state is a global singleton, so
 * a start points it at the new device and a stop clears it. The test classes own the device and
 * must release the textures and stop the managers while that device still exists.
 */
#include "engine/render/QyBlitManager.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "engine/draw/QyDefMaterialNode.h"
#include "engine/draw/QyDefRenderTargetTextureNode.h"
#include "engine/draw/QyDeviceState.h"
#include "engine/draw/QyMaterialManager.h"
#include "engine/draw/QyResTexture.h"
#include "engine/draw/QyShaderManager.h"
#include "engine/draw/QyTextureManager.h"
#include "engine/render/QyWindowManager.h"
#include "platform/gl/GlGpuDevice.h"
#include "tests/support/GlTestDevice.h"
#include "tests/support/TestPlatform.h"

namespace {

/// The renderer's managers and a blit manager on a device; `Start` brings
/// them up on the device given.
class QyBlitManagerFixture {
 public:
  // The device goes into the shared state first, because starting the managers already uses it:
  // the blit manager makes its vertex declaration there. The blit manager comes last, as it builds
  // on the managers before it.
  void Start(platform::GpuDevice& gpu, std::uint32_t width, std::uint32_t height) {
    QyDeviceState::Get().SetDevice(&gpu);
    QyDeviceState::Get().ForgetBindings();
    QyDeviceState::Get().SetColourSurface(0);
    windows.SetBackBufferSize(width, height);
    windows.SetRenderTargetSize(0, 0);
    textures.Init();
    textures.PostInit();
    materials.Init();
    materials.PostInit();
    blits.Init();
    started = true;
  }
  // Does nothing before `Start` or on a second call, so a derived class can stop early and the
  // destructor can call it again. The device pointer is cleared last, so that the releases before
  // it still find the device.
  void Stop() {
    if (!started) return;
    blits.Shutdown();
    shaders.ReleaseAll();
    materials.PreShutdown();
    materials.Shutdown();
    textures.UnbindAll();
    textures.PreShutdown();
    QyDeviceState::Get().SetDevice(nullptr);
    started = false;
  }
  ~QyBlitManagerFixture() { Stop(); }

  /// A render-target texture of the size given.
  QyDefRenderTargetTextureNode* Target(std::uint32_t width, std::uint32_t height) {
    // `keep` holds the reference; the caller's plain pointer lasts until `keep` is cleared. The
    // cast gives null when the manager made something other than a render target.
    keep.push_back(textures.CreateTexture(width, height, QY_TEXFLAG_RENDER_TARGET | 1u, 1, nullptr, 0));
    return dynamic_cast<QyDefRenderTargetTextureNode*>(keep.back().Get());
  }
  // The node must be a texture node, as the inner cast is unchecked. A node without a device
  // resource gives 0, the number the recorded calls use for the back buffer.
  static platform::GpuHandle Handle(QyNodeBase* texture) {
    auto* resource = dynamic_cast<QyResTexture*>(static_cast<QyDefTextureNode*>(texture)->GetResource());
    return resource ? resource->GetDeviceTexture() : 0;
  }

  bool started = false;
  QyWindowManager windows;
  QyTextureManager textures;
  QyShaderManager shaders;
  QyMaterialManager materials;
  QyBlitManager blits;
  std::vector<QyNodePtr> keep;
};

/// The blit manager on the recording device.
class QyBlitManagerTest : public ::testing::Test, public QyBlitManagerFixture {
 protected:
  QyBlitManagerTest() {
    platform::GpuPresentParameters parameters;
    parameters.backBufferWidth = 64;
    parameters.backBufferHeight = 64;
    device.Create(platform::GpuVertexProcessing::Hardware, parameters);
    Start(device, 64, 64);
  }
  // The device is a member here, so it is destroyed before the base class destructor runs. Leaving
  // the work to the `Stop` there would release textures on a device already gone.
  ~QyBlitManagerTest() override {
    keep.clear();
    Stop();
  }

  /// The six vertices of memory draw `index`.
  std::vector<QyBlitVertex> Vertices(std::size_t index) const {
    // `at` throws for a draw that was not recorded, which fails the test. The bytes are copied as
    // they are, so `QyBlitVertex` must match the 28-byte stride of the draw.
    const auto& draw = device.memoryDraws().at(index);
    std::vector<QyBlitVertex> vertices(draw.vertexCount);
    std::memcpy(vertices.data(), draw.vertices.data(), vertices.size() * sizeof(QyBlitVertex));
    return vertices;
  }

  TestGpuDevice device;
};

TEST_F(QyBlitManagerTest, InitGivesBothMaterialsTheBlitSettingsAndMakesTheDeclaration) {
  EXPECT_STREQ(blits.GetName(), "QyBlitManager");
  EXPECT_EQ(QyBlitManager::Find(), &blits);
  for (QyDefMaterialNode* material : {blits.GetBlitMaterial(), blits.GetCopyMaterial()}) {
    ASSERT_NE(material, nullptr);
    EXPECT_EQ(material->GetStageCount(), 1u);
    EXPECT_EQ(material->GetTexture(0), nullptr);
    EXPECT_EQ(material->GetKey().GetGeneratorIndex(), 4u);
    EXPECT_EQ(material->GetStateField(QY_STATE_ALPHABLEND), 1u);
    EXPECT_EQ(material->GetStateField(QY_STATE_ALPHATEST), 1u);
    EXPECT_EQ(material->GetStateField(QY_STATE_DEPTHFUNC), 7u);
    EXPECT_EQ(material->GetStateField(QY_STATE_BLENDFUNC), 2u);
  }
  const auto* elements = device.declaration(blits.GetDeclaration());
  ASSERT_NE(elements, nullptr);
  ASSERT_EQ(elements->size(), 3u);
  EXPECT_EQ((*elements)[0].type, platform::GPU_DECLTYPE_FLOAT4);
  // The position's four floats take bytes 0 to 15 and the packed colour 16 to 19; two floats of
  // texture coordinates from 20 end the vertex at 28.
  EXPECT_EQ((*elements)[1].offset, 16u);
  EXPECT_EQ((*elements)[1].type, platform::GPU_DECLTYPE_COLOR);
  EXPECT_EQ((*elements)[2].offset, 20u);
}

TEST_F(QyBlitManagerTest, AScreenRectangleIsTwoTrianglesOfTwentyEightByteVertices) {
  blits.DrawScreenRect(0x11223344u, QyVector3(10.0f, 20.0f, 0.5f), 100.0f, 50.0f);
  ASSERT_EQ(device.memoryDraws().size(), 1u);
  const auto& draw = device.memoryDraws()[0];
  EXPECT_EQ(draw.type, platform::GpuPrimitiveType::TriangleList);
  EXPECT_EQ(draw.primitiveCount, 2u);
  EXPECT_EQ(draw.stride, 28u);
  // x, y, u, v for each vertex, clockwise from the top left. The right edge is 10 + 100 = 110, the
  // bottom 20 + 50 = 70.
  const float corners[6][4] = {{10, 20, 0, 0},  {110, 20, 1, 0}, {110, 70, 1, 1},
                               {110, 70, 1, 1}, {10, 70, 0, 1},  {10, 20, 0, 0}};
  const std::vector<QyBlitVertex> vertices = Vertices(0);
  for (int i = 0; i < 6; ++i) {
    EXPECT_EQ(vertices[i].x, corners[i][0]) << i;
    EXPECT_EQ(vertices[i].y, corners[i][1]) << i;
    EXPECT_EQ(vertices[i].u, corners[i][2]) << i;
    EXPECT_EQ(vertices[i].v, corners[i][3]) << i;
    EXPECT_EQ(vertices[i].z, 0.5f);
    EXPECT_EQ(vertices[i].w, 1.0f);
    EXPECT_EQ(vertices[i].colour, 0x11223344u);
  }
  EXPECT_EQ(device.CountCalls("SetVertexDeclaration(" + std::to_string(blits.GetDeclaration()) + ")"), 1u);
  EXPECT_EQ(device.streamSource(0), 0u) << "the draw leaves stream 0 unbound";
}

TEST_F(QyBlitManagerTest, BlitToTargetFillsThroughTheMaskAndNeedsATarget) {
  EXPECT_EQ(blits.BlitToTarget(nullptr, 8, 0xFFFFFFFFu), 0);
  EXPECT_TRUE(device.memoryDraws().empty());

  QyDefRenderTargetTextureNode* target = Target(32, 32);
  ASSERT_NE(target, nullptr);
  EXPECT_EQ(blits.BlitToTarget(target, 8, 0xFF000000u), 1);
  ASSERT_EQ(device.memoryDraws().size(), 1u);
  EXPECT_EQ(device.memoryDraws()[0].target, Handle(target));
  EXPECT_EQ(device.memoryDraws()[0].colourWriteMask, 8u);
  // Vertex 2 is the bottom right corner. It lies at 1000 virtual units although the target is 32
  // pixels wide, and carries no half-pixel shift.
  EXPECT_EQ(Vertices(0)[2].x, 1000.0f);
  EXPECT_EQ(device.renderState(platform::GPU_RS_COLORWRITEENABLE), 7u) << "the mask goes back to 7";
  EXPECT_EQ(device.GetRenderTarget(), 0u) << "the previous target is bound again";
  EXPECT_EQ(blits.GetBlitMaterial()->GetTexture(0), textures.GetNullWhite());
  EXPECT_EQ(blits.GetBlitMaterial()->GetKey().m_auiWords[0] & 1u, 0u);
}

TEST_F(QyBlitManagerTest, BlitTextureShiftsTheCornersByHalfAPixelOfTheBoundTarget) {
  QyDefRenderTargetTextureNode* source = Target(64, 64);
  QyDefRenderTargetTextureNode* target = Target(512, 512);
  // Set away from its starting value of 2, so that the check after the blit can tell a restored
  // row from a reset one.
  blits.GetCopyMaterial()->SetRenderStateWord(
      QY_MATERIAL_STATE_BITS[QY_STATE_BLENDFUNC].Write(blits.GetCopyMaterial()->GetRenderStateWord(), 5));
  blits.BlitTexture(source, target, nullptr, nullptr, 0xFFFFFFFFu);
  ASSERT_EQ(device.memoryDraws().size(), 1u);
  EXPECT_EQ(device.memoryDraws()[0].target, Handle(target));
  std::vector<QyBlitVertex> v = Vertices(0);
  // Half a pixel in virtual units is 500 over the target's width: 500 / 512 = 0.977. The corners 0
  // and 1000 become -0.977 and 999.023.
  EXPECT_NEAR(v[0].x, -0.98f, 0.005f);
  EXPECT_NEAR(v[0].y, -0.98f, 0.005f);
  EXPECT_NEAR(v[2].x, 999.02f, 0.005f);
  EXPECT_EQ(v[0].u, 0.0f);
  EXPECT_EQ(v[2].v, 1.0f);
  EXPECT_EQ(blits.GetCopyMaterial()->GetTexture(0), source);
  EXPECT_EQ(blits.GetCopyMaterial()->GetStateField(QY_STATE_BLENDFUNC), 5u) << "the blend row is restored";

  // Rectangles in virtual units: texture coordinates over 1000, corners
  // shifted by half a pixel of a 64 x 64 target.
  const QyBlitRect from{250.0f, 500.0f, 500.0f, 250.0f};
  const QyBlitRect to{100.0f, 200.0f, 300.0f, 400.0f};
  blits.BlitTexture(target, source, &from, &to, 0xFFFFFFFFu);
  v = Vertices(1);
  EXPECT_FLOAT_EQ(v[0].u, 0.25f);
  EXPECT_FLOAT_EQ(v[0].v, 0.5f);
  EXPECT_FLOAT_EQ(v[2].u, 0.75f);
  EXPECT_FLOAT_EQ(v[2].v, 0.75f);
  EXPECT_FLOAT_EQ(v[0].x, 100.0f - 7.8125f);
  EXPECT_FLOAT_EQ(v[2].y, 600.0f - 7.8125f);

  // Onto something that is not a render target: nothing.
  blits.BlitTexture(source, textures.GetNullWhite(), nullptr, nullptr, 0xFFFFFFFFu);
  EXPECT_EQ(device.memoryDraws().size(), 2u);
}

TEST_F(QyBlitManagerTest, PingPongPassesCopyAndBlendBackAndNeedBothTextures) {
  QyDefRenderTargetTextureNode* a = Target(128, 128);
  QyDefRenderTargetTextureNode* b = Target(32, 32);
  blits.PingPongPasses(a, b, 0);
  blits.PingPongPasses(a, nullptr, 3);
  blits.PingPongPasses(nullptr, b, 3);
  EXPECT_TRUE(device.memoryDraws().empty()) << "nothing may reach the bound target";

  // Two passes make four draws: A into B, B into A, and the same again. The shift follows the
  // target of each draw, 500 / 32 = 15.625 for B and 500 / 128 = 3.90625 for A.
  blits.PingPongPasses(a, b, 2);
  ASSERT_EQ(device.memoryDraws().size(), 4u);
  for (std::size_t i = 0; i < 4; ++i) {
    const bool copy = i % 2 == 0;
    EXPECT_EQ(device.memoryDraws()[i].target, Handle(copy ? b : a)) << i;
    const std::vector<QyBlitVertex> v = Vertices(i);
    EXPECT_EQ(v[0].colour, copy ? 0x80808080u : 0x20808080u) << i;
    EXPECT_FLOAT_EQ(v[0].x, copy ? -500.0f / 32.0f : -500.0f / 128.0f) << i;
    EXPECT_FLOAT_EQ(v[2].x, copy ? 1000.0f - 500.0f / 32.0f : 1000.0f - 500.0f / 128.0f) << i;
  }
  EXPECT_EQ(blits.GetBlitMaterial()->GetTexture(0), b) << "the last pass reads B";
  EXPECT_EQ(blits.GetBlitMaterial()->GetStateField(QY_STATE_BLENDFUNC), 2u);
  EXPECT_EQ(blits.GetBlitMaterial()->GetStateField(QY_STATE_DEPTHWRITE), 0u);
}

TEST_F(QyBlitManagerTest, DrawWithMaterialClearsItsTargetToOpaqueBlackWhenAsked) {
  QyDefRenderTargetTextureNode* target = Target(16, 16);
  device.ClearCalls();
  blits.DrawWithMaterial(nullptr, target, 1, 0xFFFFFFFFu, QyVector3(0.0f, 0.0f, 0.0f), 500.0f, 500.0f, true);
  EXPECT_EQ(device.CountCalls("Clear(1,4278190080,"), 1u);
  // 500 virtual units cover 8 of the 16 pixels, so (3, 3) lies under the white rectangle. It reads
  // black because the recording device keeps vertex draws as data and does not paint them.
  EXPECT_EQ(device.targetPixel(Handle(target), 3, 3), 0xFF000000u);
  ASSERT_EQ(device.memoryDraws().size(), 1u);
  EXPECT_EQ(blits.GetBlitMaterial()->GetStateField(QY_STATE_BLENDFUNC), 1u);
}

TEST_F(QyBlitManagerTest, ClearDepthStencilLeavesTheColourAlone) {
  // Start from the usual colour mask, whatever the managers' start-up left.
  QyResTexture::SetColourWriteMask(7);
  device.ClearCalls();
  blits.ClearDepthStencil();
  // Comparing the whole list fixes the order too: the mask closes to 0 before the clear and opens
  // to 7 after it.
  const std::vector<std::string> expected = {"SetRenderState(168,0)", "Clear(6,0,1,0)",
                                             "SetRenderState(168,7)"};
  EXPECT_EQ(device.calls(), expected);
}

TEST_F(QyBlitManagerTest, GrabScreenCopiesTheBackBufferOrTheWindowsOwnTarget) {
  EXPECT_EQ(blits.GrabScreen(nullptr), 0);
  QyDefRenderTargetTextureNode* grab = Target(16, 16);
  device.FillBackBuffer(0xFF336699u);
  device.ClearCalls();
  EXPECT_EQ(blits.GrabScreen(grab), 1);
  EXPECT_EQ(device.targetPixel(Handle(grab), 15, 15), 0xFF336699u);
  // The scene has to be ended for the copy and begun again after it. Source 0 is the back buffer.
  const std::vector<std::string> expected = {
      "EndScene()", "StretchCopy(0," + std::to_string(Handle(grab)) + ")", "BeginScene()"};
  EXPECT_EQ(device.calls(), expected);

  QyDefRenderTargetTextureNode* own = Target(8, 8);
  own->BeginRender();
  own->Clear(platform::GPU_CLEAR_TARGET, 0xFF00FF00u);
  own->EndRender();
  windows.SetOwnTarget(own);
  EXPECT_EQ(blits.GrabScreen(grab), 1);
  EXPECT_EQ(device.targetPixel(Handle(grab), 0, 0), 0xFF00FF00u);
  windows.SetOwnTarget(nullptr);
}

/// The blit manager on OpenGL (llvmpipe in CI); each test skips, saying
/// why, when no 3.3 core context can be made here.
class QyBlitManagerGlTest : public ::testing::Test, public QyBlitManagerFixture {
 protected:
  void SetUp() override {
    gl = glDevice.Open(16, 16);
    // The macro has to leave `SetUp` here, since `Start` dereferences `gl`.
    if (!gl) SKIP_OR_FAIL_WITHOUT_GL() << GlTestDevice::kSkipReason;
    Start(*gl, 16, 16);
  }
  // Runs after a skipped `SetUp` too; `Stop` then does nothing, as the managers were never
  // started. The context closes last because the releases before it need it.
  void TearDown() override {
    keep.clear();
    Stop();
    glDevice.Close();
  }

  /// Level 0 of a texture as packed ARGB, rows top to bottom.
  std::vector<std::uint32_t> Read(QyNodeBase* texture) {
    platform::GpuPicture picture;
    EXPECT_EQ(gl->ReadTexture(Handle(texture), 0, picture), platform::GpuResult::Ok);
    std::vector<std::uint32_t> texels(picture.bgra.size() / 4);
    // Bytes in the order B, G, R, A, read as one little-endian word, give 0xAARRGGBB.
    std::memcpy(texels.data(), picture.bgra.data(), texels.size() * 4);
    return texels;
  }

  GlTestDevice glDevice;
  platform::GlGpuDevice* gl = nullptr;
};

TEST_F(QyBlitManagerGlTest, BlitTextureCopiesACheckerTexelForTexel) {
  std::vector<std::uint32_t> checker(16);
  for (std::uint32_t y = 0; y < 4; ++y) {
    for (std::uint32_t x = 0; x < 4; ++x) checker[y * 4 + x] = ((x + y) % 2 == 0) ? 0xFFFF0000u : 0xFF0000FFu;
  }
  // It sits at x 1, y 0: a copy turned upside down would put it in row 3, a mirrored one in column
  // 2.
  checker[1] = 0xFF00FF00u;  // one green texel shows the orientation
  keep.push_back(textures.CreateTexture(4, 4, 1u, 1, reinterpret_cast<const std::uint8_t*>(checker.data()),
                                        checker.size() * 4));
  QyNodeBase* source = keep.back().Get();
  QyDefRenderTargetTextureNode* target = Target(4, 4);
  ASSERT_NE(target, nullptr);
  target->BeginRender();
  target->Clear(platform::GPU_CLEAR_TARGET, 0xFF000000u);
  target->EndRender();
  blits.BlitTexture(source, target, nullptr, nullptr, 0xFFFFFFFFu);
  const std::vector<std::uint32_t> copied = Read(target);
  ASSERT_EQ(copied.size(), 16u);
  for (std::size_t i = 0; i < 16; ++i) {
    // Each channel may be 2 steps off for rounding. Sampling a whole texel off in x or y would
    // swap red and blue, a difference of 255.
    for (int shift = 0; shift < 32; shift += 8) {
      EXPECT_NEAR(static_cast<int>((copied[i] >> shift) & 0xFFu),
                  static_cast<int>((checker[i] >> shift) & 0xFFu), 2)
          << "texel " << i;
    }
  }
}

TEST_F(QyBlitManagerGlTest, GrabScreenKeepsThePictureUpright) {
  // The clears stay within the viewport: rows 0 to 3 of the 16 turn red, rows 4 to 15 blue. Halved
  // into the 8 x 8 grab, red fills rows 0 and 1; a flipped copy would have it in rows 6 and 7.
  gl->SetViewport({0, 0, 16, 4, 0.0f, 1.0f});
  gl->Clear(platform::GPU_CLEAR_TARGET, 0xFFFF0000u, 1.0f, 0);
  gl->SetViewport({0, 4, 16, 12, 0.0f, 1.0f});
  gl->Clear(platform::GPU_CLEAR_TARGET, 0xFF0000FFu, 1.0f, 0);
  QyDefRenderTargetTextureNode* grab = Target(8, 8);
  ASSERT_EQ(blits.GrabScreen(grab), 1);
  const std::vector<std::uint32_t> texels = Read(grab);
  ASSERT_EQ(texels.size(), 64u);
  EXPECT_EQ(texels[0 * 8 + 3], 0xFFFF0000u) << "the top rows stay on top";
  EXPECT_EQ(texels[1 * 8 + 5], 0xFFFF0000u);
  EXPECT_EQ(texels[2 * 8 + 3], 0xFF0000FFu);
  EXPECT_EQ(texels[7 * 8 + 0], 0xFF0000FFu);
}

TEST_F(QyBlitManagerGlTest, FillTargetWithMaskEightChangesOnlyAlpha) {
  QyDefRenderTargetTextureNode* target = Target(4, 4);
  ASSERT_NE(target, nullptr);
  target->BeginRender();
  // Alpha starts at 0 and the colours at three different values, so a white fill that reached a
  // colour channel would show.
  target->Clear(platform::GPU_CLEAR_TARGET, 0x00204060u);
  target->EndRender();
  ASSERT_EQ(blits.BlitToTarget(target, 8, 0xFFFFFFFFu), 1);
  for (const std::uint32_t texel : Read(target)) {
    EXPECT_EQ(texel >> 24, 0xFFu);
    EXPECT_NEAR(static_cast<int>((texel >> 16) & 0xFFu), 0x20, 1);
    EXPECT_NEAR(static_cast<int>((texel >> 8) & 0xFFu), 0x40, 1);
    EXPECT_NEAR(static_cast<int>(texel & 0xFFu), 0x60, 1);
  }
}

}  // namespace
