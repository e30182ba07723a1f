/*
 * Builds shaders from four-word keys, binds them and draws with them. Most tests use a recording
 * device without a display and check its call log, its live object counts and the profiles chosen,
 * including what a shader falls back to when a compile fails. Two tests open a real OpenGL device,
 * feed constants and vertex streams by hand and compare the centre pixel with a value worked out
 * from the lighting or parallax formula. The fixture owns the devices and the three managers; a
 * test has to call `Start` or `StartGl` before it uses them.
 */
#include "engine/draw/QyShader.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>

#include "engine/core/QyNodePtr.h"
#include "engine/draw/QyDefMaterialNode.h"
#include "engine/draw/QyDeferredSection.h"
#include "engine/draw/QyDeviceState.h"
#include "engine/draw/QyFindMaterialByNameSuffix.h"
#include "engine/draw/QyMaterialManager.h"
#include "engine/draw/QyShaderManager.h"
#include "engine/draw/QyShaderTestHelpers.h"
#include "engine/draw/QyTextureManager.h"
#include "platform/gl/GlGpuDevice.h"
#include "tests/support/GlTestDevice.h"
#include "tests/support/TestPlatform.h"

namespace {

using platform::GpuVertexElement;

/// The material manager on a device; `Start` makes it (after a test set
/// the device's caps).
class QyShaderTest : public ::testing::Test {
 protected:
  // The device is installed before any manager starts, and textures start before materials. Both
  // ways of stopping go in the opposite order, materials first.
  void Start(platform::GpuDevice& gpu) {
    QyDeviceState::Get().SetDevice(&gpu);
    QyDeviceState::Get().ForgetBindings();
    textures.Init();
    textures.PostInit();
    materials.Init();
    materials.PostInit();
    started = true;
  }
  // Only the recording device is created here. The managers wait for `Start`, so that a test can
  // change the device's caps first or choose the OpenGL device instead.
  QyShaderTest() {
    platform::GpuPresentParameters parameters;
    parameters.backBufferWidth = 8;
    parameters.backBufferHeight = 8;
    device.Create(platform::GpuVertexProcessing::Hardware, parameters);
  }
  ~QyShaderTest() override {
    shaders.ReleaseAll();
    // False when the test never started the managers or `StopGl` has already shut them down, so
    // they are not stopped twice.
    if (started) {
      materials.PreShutdown();
      materials.Shutdown();
      textures.UnbindAll();
      textures.PreShutdown();
    }
    // The global state would otherwise keep a pointer to a device that dies with this fixture.
    QyDeviceState::Get().SetDevice(nullptr);
  }

  // The debug material's main shader, built by applying the material.
  QyShader* DebugShader() {
    QyNodePtr found;
    QyFindMaterialByNameSuffix(found, "Qy_Material_Debug_NoTex3D");
    // The cast gives null for a missing node as well as for one of another type, so both end in a
    // null result that the caller has to check.
    auto* debug = dynamic_cast<QyDefMaterialNode*>(found.Get());
    if (!debug) return nullptr;
    debug->Apply();
    return debug->GetCachedShader();
  }

  // Makes a 16 x 16 OpenGL device under SDL current and starts the managers
  // on it; false when there is none.
  bool StartGl() {
    gl = glDevice.Open(16, 16);
    if (!gl) return false;
    Start(*gl);
    return true;
  }
  // Follows the destructor's order, then closes the OpenGL device last, because everything made on
  // it has to be released while it is still open. Clearing `started` keeps the destructor from
  // shutting the managers down again.
  void StopGl() {
    shaders.ReleaseAll();
    materials.PreShutdown();
    materials.Shutdown();
    textures.UnbindAll();
    textures.PreShutdown();
    started = false;
    QyDeviceState::Get().SetDevice(nullptr);
    glDevice.Close();
  }
  // A managed vertex or index buffer on the GL device holding `data`.
  platform::GpuHandle GlBuffer(const void* data, std::uint32_t length, bool index) {
    const platform::GpuHandle buffer = index ? gl->CreateIndexBuffer(length, 0, platform::GpuPool::Managed)
                                             : gl->CreateVertexBuffer(length, 0, platform::GpuPool::Managed);
    // The copy fills the whole buffer, which was made exactly `length` bytes long. The caller owns
    // the handle and releases it before `StopGl`.
    std::memcpy(gl->LockBuffer(buffer, 0, 0, 0), data, length);
    gl->UnlockBuffer(buffer);
    return buffer;
  }

  bool started = false;
  // Members are destroyed in reverse order, so the managers below go before the devices they were
  // started on.
  GlTestDevice glDevice;
  platform::GlGpuDevice* gl = nullptr;
  TestGpuDevice device;
  QyTextureManager textures;
  QyShaderManager shaders;
  QyMaterialManager materials;
};

TEST_F(QyShaderTest, ABuildMakesTheDeclarationAndBothStagesAndReleasesThem) {
  Start(device);
  // Counted after `Start`, so shaders that exist by then are not taken for the ones built below.
  // The inner block ends the shader's life before the count is compared again.
  const std::size_t before = device.liveShaders();
  {
    // Word 3, from the low nibble up, asks for one position, one normal, one colour and two sets
    // of texture coordinates, which suits the two stages of word 1.
    QyShader shader(MakeShaderKey(6 | (1u << 17), 0x21, 0, 0x2111), 7);
    ASSERT_EQ(shader.Build(nullptr, nullptr), 1);
    EXPECT_NE(shader.GetDeclaration(), 0u);
    ASSERT_NE(shader.GetVertexShader(), 0u);
    ASSERT_NE(shader.GetPixelShader(), 0u);
    EXPECT_EQ(device.CountCalls("CreateShader(VS_main,vs_3_0)"), 1u);
    EXPECT_EQ(device.CountCalls("CreateShader(PS_main,ps_3_0)"), 1u);
    const std::string* glsl = device.shaderGlsl(shader.GetVertexShader());
    ASSERT_NE(glsl, nullptr);
    EXPECT_NE(glsl->find("gl_Position"), std::string::npos) << "the headless device converts too";
    shader.Bind(nullptr);
    EXPECT_EQ(device.vertexShader(), shader.GetVertexShader());
    EXPECT_EQ(device.pixelShader(), shader.GetPixelShader());
    // One vertex and one pixel shader: binding creates nothing more.
    EXPECT_EQ(device.liveShaders(), before + 2);
  }
  EXPECT_EQ(device.liveShaders(), before) << "a shader releases what it made";
  EXPECT_EQ(device.liveDeclarations(), 0u);
}

TEST_F(QyShaderTest, GeneratorZeroBuildsWithoutDeviceObjects) {
  Start(device);
  // The generator index sits in word 0 from bit 1 and the list in bit 0. Both are zero here, so
  // there is no source, yet `Build` still reports success.
  QyShader shader(MakeShaderKey(0x20000000u, 0, 0, 0x111), 0);
  EXPECT_EQ(shader.GetSource(), nullptr);
  EXPECT_EQ(shader.Build(nullptr, nullptr), 1);
  EXPECT_EQ(shader.GetPixelShader(), 0u);
  EXPECT_EQ(device.CountCalls("CreateShader"), 0u);
  // Drops the calls made so far, so the count below covers `Bind` alone.
  device.ClearCalls();
  shader.Bind(nullptr);
  EXPECT_EQ(device.CountCalls("SetPixelShader"), 0u) << "no pixel shader: nothing is bound";
}

TEST_F(QyShaderTest, ProfilesFollowTheOptionWhenTheModelInUseMatchesIt) {
  struct Case {
    std::uint32_t option;
    std::uint32_t deviceModel;
    const char* vertex;
    const char* pixel;
  } cases[] = {{2, 2, "vs_2_0", "ps_2_0"},
               {0, 3, "vs_3_0", "ps_3_0"},
               {0, 2, "vs_2_0", "ps_2_0"},
               {1, 1, "vs_1_1", "ps_1_0"}};
  // The first case sets its caps before the managers start; later cases change the caps of the
  // running device and have the model detected again.
  bool first = true;
  for (const Case& c : cases) {
    platform::GpuCaps caps;
    caps.vertexShaderModel = c.deviceModel;
    caps.pixelShaderModel = c.deviceModel;
    device.SetCaps(caps);
    if (first) Start(device);
    first = false;
    // Option 0 leaves the choice to the device, so a device of model 2 gives vs_2_0. The option
    // and the caps take effect through `DetectShaderModel`, which therefore comes after both.
    materials.m_uiShaderModel = c.option;
    materials.DetectShaderModel();
    QyShader shader(MakeShaderKey(6, 0x1, 0, 0x1011), 0);
    device.ClearCalls();
    EXPECT_EQ(shader.Build(nullptr, nullptr), 1) << c.vertex;
    EXPECT_STREQ(shader.GetVertexProfile(), c.vertex);
    EXPECT_STREQ(shader.GetPixelProfile(), c.pixel);
    // The search text stops after the profile, so it matches the logged call by its beginning.
    EXPECT_EQ(device.CountCalls(std::string("CreateShader(VS_main,") + c.vertex), 1u);
  }
}

TEST_F(QyShaderTest, ACompileFailureTakesTheDebugMaterialsShaders) {
  Start(device);
  // The debug shader has to be built before compiles are made to fail, since the failing shader
  // takes over its objects.
  QyShader* debug = DebugShader();
  ASSERT_NE(debug, nullptr);
  ASSERT_NE(debug->GetPixelShader(), 0u);
  const std::size_t live = device.liveShaders();
  device.FailShaderCompiles("VS_main");
  materials.m_uiShaderModel = 3;  // forced label and device label are the same: one attempt
  {
    QyShader shader(MakeShaderKey(6, 0x1, 0, 0x1011), 9);
    device.ClearCalls();
    // Zero reports the failure even though the shader ends up with usable handles.
    EXPECT_EQ(shader.Build(nullptr, nullptr), 0);
    EXPECT_EQ(device.CountCalls("CreateShader(VS_main"), 1u);
    EXPECT_EQ(device.CountCalls("CreateShader(PS_main"), 0u) << "the fallback brought a pixel shader";
    // The handles are shared with the debug shader, not copies of it. The block's end destroys the
    // borrower, and the live count after it shows that borrowed shaders are not released.
    EXPECT_EQ(shader.GetVertexShader(), debug->GetVertexShader());
    EXPECT_EQ(shader.GetPixelShader(), debug->GetPixelShader());
    EXPECT_EQ(shader.GetDeclaration(), debug->GetDeclaration());
    EXPECT_EQ(device.liveDeclarations(), 1u) << "its own declaration was released";
  }
  EXPECT_EQ(device.liveShaders(), live) << "the debug material's shaders stay";
  device.FailShaderCompiles("");
}

TEST_F(QyShaderTest, ALabelThatFailsIsRetriedWithTheDevicesOwn) {
  Start(device);
  // Forces model 2 on a device whose own model is 3, so that the forced label and the device's
  // label differ and a second attempt is possible.
  materials.m_uiShaderModel = 2;
  materials.DetectShaderModel();
  device.FailShaderCompiles("ps_2_0");
  QyShader shader(MakeShaderKey(6, 0x1, 0, 0x1011), 0);
  device.ClearCalls();
  EXPECT_EQ(shader.Build(nullptr, nullptr), 1);
  // The retry is made for each stage by itself: the vertex shader compiled at the first attempt
  // and keeps vs_2_0, while the pixel shader moves on to ps_3_0.
  EXPECT_STREQ(shader.GetVertexProfile(), "vs_2_0");
  EXPECT_STREQ(shader.GetPixelProfile(), "ps_3_0");
  EXPECT_NE(shader.GetPixelShader(), 0u);
  // Both labels failing, with no debug shader yet, leave no device objects.
  device.FailShaderCompiles("PS_main");
  QyShader failed(MakeShaderKey(6, 0x21, 0, 0x1011), 1);
  EXPECT_EQ(failed.Build(nullptr, nullptr), 0);
  EXPECT_EQ(failed.GetPixelShader(), 0u);
  // The vertex shader had compiled, but it is given up together with the declaration when the
  // pixel shader fails, so no half-built shader remains.
  EXPECT_EQ(failed.GetVertexShader(), 0u);
  EXPECT_EQ(failed.GetDeclaration(), 0u);
  device.FailShaderCompiles("");
}

TEST_F(QyShaderTest, DeclarationsFollowWordThreeInTheirOrder) {
  GpuVertexElement elements[16];
  // Nibbles of 0x4231 from the lowest: 1 position, 3 normals (normal, tangent, binormal), 2
  // colours, 4 coordinate sets, 10 elements in all. The elements come out in another order:
  // positions, colours, coordinates, normals. Code that sets streams has to follow that order.
  ASSERT_EQ(QyShader::DeclarationElements(MakeShaderKey(0, 0, 0, 0x4231), elements), 10u);
  const std::uint8_t usages[] = {platform::GPU_DECLUSAGE_POSITION, platform::GPU_DECLUSAGE_COLOR,
                                 platform::GPU_DECLUSAGE_COLOR,    platform::GPU_DECLUSAGE_TEXCOORD,
                                 platform::GPU_DECLUSAGE_TEXCOORD, platform::GPU_DECLUSAGE_TEXCOORD,
                                 platform::GPU_DECLUSAGE_TEXCOORD, platform::GPU_DECLUSAGE_NORMAL,
                                 platform::GPU_DECLUSAGE_NORMAL,   platform::GPU_DECLUSAGE_NORMAL};
  // The index starts again at 0 for each usage.
  const std::uint8_t indices[] = {0, 0, 1, 0, 1, 2, 3, 0, 1, 2};
  for (std::uint32_t i = 0; i < 10; ++i) {
    // Each element reads from a stream of its own, so vertex data is kept in separate buffers and
    // not interleaved.
    EXPECT_EQ(elements[i].stream, i);
    EXPECT_EQ(elements[i].usage, usages[i]) << i;
    EXPECT_EQ(elements[i].usageIndex, indices[i]) << i;
  }
  EXPECT_EQ(elements[0].type, platform::GPU_DECLTYPE_FLOAT3);
  EXPECT_EQ(elements[1].type, platform::GPU_DECLTYPE_COLOR);
  EXPECT_EQ(elements[3].type, platform::GPU_DECLTYPE_FLOAT2);
  // Blend indices, weights and deformer positions (indices after the
  // positions); the declaration stops at 16 elements.
  ASSERT_EQ(QyShader::DeclarationElements(MakeShaderKey(0, 0, 0, 0x1120001), elements), 5u);
  EXPECT_EQ(elements[1].usage, platform::GPU_DECLUSAGE_BLENDINDICES);
  EXPECT_EQ(elements[2].usage, platform::GPU_DECLUSAGE_BLENDWEIGHT);
  EXPECT_EQ(elements[2].type, platform::GPU_DECLTYPE_FLOAT4);
  EXPECT_EQ(elements[3].usage, platform::GPU_DECLUSAGE_POSITION);
  // Index 0 is the vertex position, so the two deformer positions become 1 and 2.
  EXPECT_EQ(elements[3].usageIndex, 1u);
  EXPECT_EQ(elements[4].usageIndex, 2u);
  // With every nibble at 15 the key asks for more than fits. The 15 positions leave room for one
  // element, and the array above holds exactly the 16 that may be written.
  EXPECT_EQ(QyShader::DeclarationElements(MakeShaderKey(0, 0, 0, 0xFFFFFFF), elements), 16u);
  EXPECT_EQ(elements[15].usage, platform::GPU_DECLUSAGE_COLOR) << "15 positions, then one colour";
}

TEST_F(QyShaderTest, AMaterialDrawBindsItsGeneratedShaderOnTheRecordingDevice) {
  Start(device);
  QyDeferredSection section;
  section.m_RenderParams.Init();
  QyDefMaterialNode material;
  device.ClearCalls();
  // One call takes the material all the way: it picks a key, has the shader built and cached, and
  // binds it. The checks below compare the cached shader with what the device holds.
  ASSERT_EQ(material.SetRenderStates(section), 1);
  ASSERT_NE(material.GetCachedShader(), nullptr);
  EXPECT_EQ(material.GetCachedShader()->GetBuilt(), 1u);
  EXPECT_NE(device.pixelShader(), 0u);
  EXPECT_EQ(device.pixelShader(), material.GetCachedShader()->GetPixelShader());
  EXPECT_EQ(device.CountCalls("SetVertexDeclaration"), 1u);
  materials.GetPool().DestroyAll();
}

TEST_F(QyShaderTest, GeneratedShadersDrawOnGlAndALitOneFollowsTheVertexLightingFormula) {
  if (!StartGl()) SKIP_OR_FAIL_WITHOUT_GL() << GlTestDevice::kSkipReason;
  {
    // Untextured 3D, one directional light; positions, normals, colours.
    QyShader* shader =
        shaders.GetShader(nullptr, MakeShaderKey((1u << 1) | (1u << 17), 0, 0, 0x111), nullptr);
    // The key selects generator 1 of list 0 with one directional light and no texture stage.
    ASSERT_NE(shader, nullptr);
    ASSERT_EQ(shader->GetBuilt(), 1u);
    ASSERT_NE(shader->GetPixelShader(), 0u);
    const float identity[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    gl->SetVertexShaderConstantF(0, identity, 4);   // matWVP
    gl->SetVertexShaderConstantF(60, identity, 4);  // WorldIT
    gl->SetVertexShaderConstantF(64, identity, 4);  // World
    const float ambient[4] = {0.2f, 0.2f, 0.2f, 1.0f};
    const float colour[4] = {0.6f, 0.4f, 0.2f, 1.0f};
    const float direction[4] = {0.0f, 0.0f, 1.0f, 0.0f};
    const float one[4] = {1.0f, 1.0f, 1.0f, 1.0f};
    const float zero[4] = {};
    gl->SetVertexShaderConstantF(26, ambient, 1);
    gl->SetVertexShaderConstantF(10, colour, 1);
    gl->SetVertexShaderConstantF(14, direction, 1);
    gl->SetVertexShaderConstantF(33, one, 1);
    gl->SetVertexShaderConstantF(34, zero, 1);
    gl->SetVertexShaderConstantF(18, zero, 1);  // no fog
    // A quad over the whole target facing the light.
    const float positions[] = {-1, 1, 0.5f, 1, 1, 0.5f, -1, -1, 0.5f, 1, -1, 0.5f};
    // The normals point along -z and the light along +z, so N.-L is 1 and the full light colour is
    // added to the ambient: 0.2 + 0.6 = 0.8 in red.
    const float normals[] = {0, 0, -1, 0, 0, -1, 0, 0, -1, 0, 0, -1};
    // 0x40 is 64 in every channel, dark enough that doubling does not saturate: red becomes 64 x
    // 0.8 x 2, about 102 of 255.
    const std::uint32_t colours[] = {0xFF404040u, 0xFF404040u, 0xFF404040u, 0xFF404040u};
    // Two triangles share the edge between corners 1 and 2 and wind the same way.
    const std::uint16_t indices[] = {0, 1, 2, 2, 1, 3};
    const platform::GpuHandle buffers[] = {
        GlBuffer(positions, sizeof positions, false), GlBuffer(colours, sizeof colours, false),
        GlBuffer(normals, sizeof normals, false), GlBuffer(indices, sizeof indices, true)};
    // Declaration order: positions, colours, normals (streams 0, 1, 2).
    gl->SetStreamSource(0, buffers[0], 0, 12);
    gl->SetStreamSource(1, buffers[1], 0, 4);
    gl->SetStreamSource(2, buffers[2], 0, 12);
    gl->SetIndices(buffers[3]);
    shaders.Bind(shader, nullptr);
    gl->SetRenderState(platform::GPU_RS_CULLMODE, 1);
    // Black differs from all three expected levels, so a draw that leaves no trace fails the
    // comparison.
    gl->Clear(platform::GPU_CLEAR_TARGET, 0xFF000000u, 1.0f, 0);
    ASSERT_EQ(gl->DrawIndexedPrimitive(platform::GpuPrimitiveType::TriangleList, 0, 0, 4, 0, 2),
              platform::GpuResult::Ok);
    platform::GpuPicture picture;
    ASSERT_EQ(gl->ReadBackBuffer(picture), platform::GpuResult::Ok);
    // Vertex colour x (ambient + N.-L x light colour), doubled in the pixel
    // shader: 64/255 x (0.8, 0.6, 0.4) x 2.
    const std::uint8_t* pixel = &picture.bgra[(8u * picture.width + 8u) * 4];
    const float c = 64.0f / 255.0f;
    // Bytes are stored blue, green, red, alpha, so offset 2 is red. The pixel at (8, 8) lies well
    // inside the quad.
    EXPECT_NEAR(pixel[2], c * 0.8f * 2.0f * 255.0f, 2.0f);
    EXPECT_NEAR(pixel[1], c * 0.6f * 2.0f * 255.0f, 2.0f);
    EXPECT_NEAR(pixel[0], c * 0.4f * 2.0f * 255.0f, 2.0f);
    // Every warm-up key compiles and links here: its program draws (inputs
    // without a stream read defaults).
    gl->SetStreamSource(1, 0, 0, 0);
    gl->SetStreamSource(2, 0, 0, 0);
    // Stream 0 still holds the quad's positions. These draws are checked for success only, not for
    // their picture.
    for (std::uint32_t row = 0; row < QyShaderManager::WARM_UP_KEYS; ++row) {
      QyShader* warm = shaders.GetShader(nullptr, QyShaderManager::GetWarmUpKey(row), nullptr);
      ASSERT_EQ(warm->GetBuilt(), 1u) << "row " << row;
      shaders.Bind(warm, nullptr);
      EXPECT_EQ(gl->DrawIndexedPrimitive(platform::GpuPrimitiveType::TriangleList, 0, 0, 4, 0, 2),
                platform::GpuResult::Ok)
          << "row " << row;
    }
    // So does every entry of the generator tables of models 1-3, for a key
    // of one stage and one filling most pieces (a cube role included).
    const QyShaderKey shapes[] = {
        MakeShaderKey(0, 0x1, 0, 0x1111),
        MakeShaderKey((1u << 17) | (1u << 20) | (1u << 26) | 0x1000, 0xCD2A1, 0x00410, 0x42131),
    };
    for (std::uint32_t model = 1; model <= 3; ++model) {
      materials.m_uiShaderModel = model;
      // The same keys come back for every model, so what was built for the previous model is
      // invalidated before the next round.
      materials.InvalidateShaders();
      for (std::uint32_t list = 0; list < 2; ++list) {
        // Index 0 is left out because it makes no device objects. List 0 runs to 10 and list 1 to
        // 9, which with two shapes and three models gives 19 x 2 x 3 = 114 draws.
        for (std::uint32_t index = 1; index <= 10 - list; ++index) {
          for (const QyShaderKey& shape : shapes) {
            QyShaderKey key = shape;
            // Both shapes leave bits 0 to 4 clear, so the index (up to 10, four bits) and the list
            // can simply be added in.
            key.m_auiWords[0] |= (index << 1) | list;
            QyShader* entry = shaders.GetShader(nullptr, key, nullptr);
            ASSERT_EQ(entry->GetBuilt(), 1u) << "model " << model << " list " << list << " index " << index;
            shaders.Bind(entry, nullptr);
            EXPECT_EQ(gl->DrawIndexedPrimitive(platform::GpuPrimitiveType::TriangleList, 0, 0, 4, 0, 2),
                      platform::GpuResult::Ok)
                << "model " << model << " list " << list << " index " << index;
          }
        }
      }
    }
    materials.m_uiShaderModel = 0;
    // Released while the device is still open; `StopGl` closes it right after this block.
    for (const platform::GpuHandle buffer : buffers) gl->ReleaseBuffer(buffer);
  }
  StopGl();
}

TEST_F(QyShaderTest, AParallaxShaderShiftsTheBaseTextureByTheHeightAlongTheView) {
  if (!StartGl()) SKIP_OR_FAIL_WITHOUT_GL() << GlTestDevice::kSkipReason;
  {
    // A quad over the whole target with u running left to right; tangent x,
    // binormal y, normal towards the viewer. The eye sits far out along +x,
    // so the tangent-space direction to it is (1, 0, ~0).
    const float identity[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    gl->SetVertexShaderConstantF(0, identity, 4);   // matWVP
    gl->SetVertexShaderConstantF(60, identity, 4);  // WorldIT
    gl->SetVertexShaderConstantF(64, identity, 4);  // World
    // The quad lies at z 0.5, so at its centre the way to the eye is 1000 along x against 1.5
    // along z: the normalized x is practically 1, which gives the offset its full length.
    const float eye[4] = {1000.0f, 0.0f, -1.0f, 1.0f};
    const float one[4] = {1.0f, 1.0f, 1.0f, 1.0f};
    const float zero[4] = {};
    const float rowU[4] = {1.0f, 0.0f, 0.0f, 0.0f};
    const float rowV[4] = {0.0f, 1.0f, 0.0f, 0.0f};
    const float half[4] = {0.5f, 0.5f, 0.5f, 1.0f};
    gl->SetVertexShaderConstantF(5, eye, 1);
    gl->SetVertexShaderConstantF(33, one, 1);
    gl->SetVertexShaderConstantF(34, zero, 1);
    gl->SetVertexShaderConstantF(18, zero, 1);  // no fog
    // The two rows pass u and v through unchanged for both stages, so any shift seen in the
    // picture comes from the height and not from the texture matrices.
    for (std::uint32_t stage = 0; stage < 2; ++stage) {
      gl->SetVertexShaderConstantF(35 + stage, rowU, 1);
      gl->SetVertexShaderConstantF(43 + stage, rowV, 1);
    }
    // Ambient 0.5 times the doubled white vertex colour: the base texture
    // is drawn as it is.
    gl->SetPixelShaderConstantF(2, half, 1);
    const float positions[] = {-1, 1, 0.5f, 1, 1, 0.5f, -1, -1, 0.5f, 1, -1, 0.5f};
    const std::uint32_t colours[] = {0xFFFFFFFFu, 0xFFFFFFFFu, 0xFFFFFFFFu, 0xFFFFFFFFu};
    const float uvs[] = {0, 0, 1, 0, 0, 1, 1, 1};
    const float normals[] = {0, 0, -1, 0, 0, -1, 0, 0, -1, 0, 0, -1};
    const float tangents[] = {1, 0, 0, 1, 0, 0, 1, 0, 0, 1, 0, 0};
    const float binormals[] = {0, 1, 0, 0, 1, 0, 0, 1, 0, 0, 1, 0};
    const std::uint16_t indices[] = {0, 1, 2, 2, 1, 3};
    const platform::GpuHandle buffers[] = {GlBuffer(positions, sizeof positions, false),
                                           GlBuffer(colours, sizeof colours, false),
                                           GlBuffer(uvs, sizeof uvs, false),
                                           GlBuffer(normals, sizeof normals, false),
                                           GlBuffer(tangents, sizeof tangents, false),
                                           GlBuffer(binormals, sizeof binormals, false),
                                           GlBuffer(indices, sizeof indices, true)};
    // Declaration order of word 3 0x1131: positions, colours, coordinates,
    // normal, tangent, binormal.
    const std::uint32_t strides[] = {12, 4, 8, 12, 12, 12};
    // Streams 0 to 5 are the vertex buffers in declaration order; entry 6 of the same array holds
    // the indices and is set separately.
    for (std::uint32_t stream = 0; stream < 6; ++stream) {
      gl->SetStreamSource(stream, buffers[stream], 0, strides[stream]);
    }
    gl->SetIndices(buffers[6]);
    // Stage 0: a ramp of 64 texels, texel i = 4 i; stage 1: flat normal
    // maps whose alpha (the height) is 0, 128 or 255. All are filled before
    // any is bound.
    auto texture = [&](std::uint32_t width, auto texel) {
      platform::GpuTextureDesc desc;
      desc.width = width;
      desc.height = 1;
      const platform::GpuHandle made = gl->CreateTexture(desc);
      platform::GpuLockedRect locked;
      EXPECT_EQ(gl->LockTexture(made, 0, 0, 0, locked), platform::GpuResult::Ok);
      // The textures are one row high, so the locked bits can be written as a plain array without
      // a step from row to row.
      for (std::uint32_t i = 0; i < width; ++i) static_cast<std::uint32_t*>(locked.bits)[i] = texel(i);
      gl->UnlockTexture(made, 0, 0);
      return made;
    };
    const platform::GpuHandle ramp =
        texture(64, [](std::uint32_t i) { return 0xFF000000u | (4u * i) * 0x010101u; });
    auto flat = [](std::uint32_t height) {
      // The height goes into the alpha byte above a colour that is the same for all three maps, so
      // two draws with one generator differ by the height alone.
      return [height](std::uint32_t) { return (height << 24) | 0x8080FFu; };
    };
    const platform::GpuHandle normalMaps[] = {texture(1, flat(0)), texture(1, flat(128)),
                                              texture(1, flat(255))};
    for (std::uint32_t stage = 0; stage < 2; ++stage) {
      gl->SetSamplerState(stage, platform::GPU_SAMP_MINFILTER, 2);
      gl->SetSamplerState(stage, platform::GPU_SAMP_MAGFILTER, 2);
      gl->SetSamplerState(stage, platform::GPU_SAMP_MIPFILTER, 0);
      gl->SetSamplerState(stage, platform::GPU_SAMP_ADDRESSU, 3);
      gl->SetSamplerState(stage, platform::GPU_SAMP_ADDRESSV, 3);
    }
    // The ramp stays on stage 0 for all draws; stage 1 changes with each call of `draw`.
    gl->SetTexture(0, ramp);
    gl->SetRenderState(platform::GPU_RS_CULLMODE, 1);
    // The red level of the centre pixel drawn by generator `index` (list A)
    // with normal map `map`.
    auto draw = [&](std::uint32_t index, std::uint32_t map) -> float {
      gl->SetTexture(1, normalMaps[map]);
      // Word 1 is 0xD1: the base texture on stage 0 and a stage of kind 13, the normal map, on
      // stage 1. Shifting the index by one leaves the list bit at 0.
      QyShader* shader = shaders.GetShader(nullptr, MakeShaderKey(index << 1, 0xD1, 0, 0x1131), nullptr);
      EXPECT_EQ(shader->GetBuilt(), 1u);
      shaders.Bind(shader, nullptr);
      gl->Clear(platform::GPU_CLEAR_TARGET, 0xFF000000u, 1.0f, 0);
      EXPECT_EQ(gl->DrawIndexedPrimitive(platform::GpuPrimitiveType::TriangleList, 0, 0, 4, 0, 2),
                platform::GpuResult::Ok);
      platform::GpuPicture picture;
      EXPECT_EQ(gl->ReadBackBuffer(picture), platform::GpuResult::Ok);
      // The fatal assertions cannot be used in a function that returns a value, so a failed read
      // is noted and gives 0, far from every level expected below.
      return picture.bgra.empty() ? 0.0f
                                  : static_cast<float>(picture.bgra[(8u * picture.width + 8u) * 4 + 2]);
    };
    // Pixel 8 reads u = 0.5 (the device's half-pixel grid puts pixel
    // centres on whole positions): 256 u - 2 = 126 on the ramp. The offset
    // is (height x 0.04 - 0.02) x 1 in u, 0.02 u being 5.12 levels.
    const float plain = draw(5, 0);
    // u = 0.5 falls halfway between texel 31 (level 124) and texel 32 (level 128), so filtering
    // gives 126.
    EXPECT_NEAR(plain, 126.0f, 2.0f) << "the plain normal map reads no height";
    // Height 0 gives 0 x 0.04 - 0.02 = -0.02 in u, and 256 levels per unit of u make that -5.12,
    // about 121.
    EXPECT_NEAR(draw(8, 0), 126.0f - 5.12f, 2.0f) << "lowest: read nearer the eye's opposite side";
    // Height 255 reads as 1, so the offset is 0.04 - 0.02 = +0.02 and the level about 131.
    EXPECT_NEAR(draw(8, 2), 126.0f + 5.12f, 2.0f) << "highest";
    // 128 / 255 is just above one half, which leaves an offset of about 0.00008 in u, or 0.02
    // levels.
    EXPECT_NEAR(draw(8, 1), plain, 1.0f) << "half height is not shifted";
    // Generator 5 gives the same level for the greatest height as for none, so the shift belongs
    // to generator 8.
    EXPECT_NEAR(draw(5, 2), plain, 1.0f);
    // Both stages are unbound before the textures they hold are released.
    gl->SetTexture(0, 0);
    gl->SetTexture(1, 0);
    gl->ReleaseTexture(ramp);
    for (const platform::GpuHandle map : normalMaps) gl->ReleaseTexture(map);
    for (const platform::GpuHandle buffer : buffers) gl->ReleaseBuffer(buffer);
  }
  StopGl();
}

}  // namespace
