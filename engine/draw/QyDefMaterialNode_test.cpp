/*
 * Checks how a material turns its state word, texture stages, colours and key words into device
 * state, using a headless test device that records calls and keeps the last values set. The
 * fixture brings up the managers and sends the default render states, and the tests then draw
 * through Apply, or through SetRenderStates with a section. The last state word sent is remembered
 * between draws, so the expected calls are differences from what went before, not full state
 * dumps. Tests that compare call lists therefore depend on the starting word and on when the call
 * log was cleared.
 */
#include "engine/draw/QyDefMaterialNode.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/draw/QyDefTextureNode.h"
#include "engine/draw/QyDeferredSection.h"
#include "engine/draw/QyDeviceState.h"
#include "engine/draw/QyMaterialManager.h"
#include "engine/draw/QyMeshPart.h"
#include "engine/draw/QyResTexture.h"
#include "engine/draw/QyShader.h"
#include "engine/draw/QyShaderManager.h"
#include "engine/draw/QyTextureManager.h"
#include "tests/support/TestPlatform.h"

namespace {

using platform::GPU_RS_ALPHABLENDENABLE;
using platform::GPU_RS_ALPHATESTENABLE;
using platform::GPU_RS_CULLMODE;

/// A headless device with the texture, material and shader managers up.
class QyDefMaterialNodeTest : public ::testing::Test {
 protected:
  // The device must be registered before the managers start, because their setup goes through it.
  // Sending the default states gives later draws a known word to differ from. The call log is
  // cleared after all of that, so setup calls don't show up in a test's expected list.
  QyDefMaterialNodeTest() {
    platform::GpuPresentParameters parameters;
    parameters.backBufferWidth = 8;
    parameters.backBufferHeight = 8;
    device.Create(platform::GpuVertexProcessing::Hardware, parameters);
    QyDeviceState::Get().SetDevice(&device);
    textures.Init();
    textures.PostInit();
    materials.Init();
    materials.SetDefaultRenderStates();
    QyDeviceState::Get().ResetSamplerWords();
    textures.UnbindAll();
    device.ClearCalls();
    section.m_RenderParams.Init();
  }
  // The device is unset last, after the pooled materials are destroyed and the textures unbound
  // and shut down. The fixture's members, the material among them, are destroyed only after this
  // body has run.
  ~QyDefMaterialNodeTest() override {
    materials.GetPool().DestroyAll();
    textures.UnbindAll();
    textures.PreShutdown();
    QyDeviceState::Get().SetDevice(nullptr);
  }

  /// A texture definition whose resource has `samplerWord` and `flags`.
  static QyNodePtr Texture(std::uint32_t samplerWord, std::uint32_t flags = 1) {
    auto* resource = new QyResTexture;
    resource->m_usWidth = 2;
    resource->m_usHeight = 2;
    resource->m_uiFlags = flags;
    resource->m_usMipLevels = 1;
    resource->m_uiSamplerWord = samplerWord;
    // Two by two pixels at four bytes each give 16 bytes, all 0xFF, for the single mip level.
    resource->SetPixelData(std::vector<std::uint8_t>(16, 0xFF));
    resource->PostCreate();
    QyNodePtr definition(new QyDefTextureNode);
    static_cast<QyDefTextureNode*>(definition.Get())->SetResource(resource);
    return definition;
  }

  std::vector<std::string> RenderStates() const {
    std::vector<std::string> states;
    for (const std::string& call : device.calls()) {
      // Searching backwards from position 0 can match only at the start of the string, so this is
      // a prefix test. The log is read and not cleared, so a caller that wants only the newest
      // calls must clear it first.
      if (call.rfind("SetRenderState", 0) == 0) states.push_back(call);
    }
    return states;
  }

  // Members are destroyed in reverse order, so the material goes first and the device outlives
  // everything that was set up on it.
  TestGpuDevice device;
  QyTextureManager textures;
  QyShaderManager shaders;
  QyMaterialManager materials;
  QyDeferredSection section;
  QyDefMaterialNode material;
};

// The expected fields are 0x841C61 taken apart. Bit 0 gives cull 1, bit 10 gives alpha function 4
// (field at bit 8), bits 11 and 12 give depth function 3, bit 18 gives blend row 2 (field at bit
// 17), and bit 23 gives fill mode 2 (field at bit 22).
TEST_F(QyDefMaterialNodeTest, FreshMaterialHasTheDefaults) {
  EXPECT_EQ(material.GetKey().m_auiWords[0], 6u);
  EXPECT_EQ(material.GetRenderStateWord(), 0x841C61u);
  EXPECT_EQ(material.GetStateField(QY_STATE_CULL), 1u);
  EXPECT_EQ(material.GetStateField(QY_STATE_ALPHAFUNC), 4u);
  EXPECT_EQ(material.GetStateField(QY_STATE_DEPTHFUNC), 3u);
  EXPECT_EQ(material.GetStateField(QY_STATE_BLENDFUNC), 2u);
  EXPECT_EQ(material.GetStateField(QY_STATE_FILLMODE), 2u);
  EXPECT_EQ(material.m_fSpecularPower, 64.0f);
  EXPECT_EQ(material.m_ColourMul.w, 1.0f);
}

TEST_F(QyDefMaterialNodeTest, OnlyChangedFieldsAreSentAndTheBlendTripleIsShadowed) {
  // Row 4 (one, one, add) after the default row 2: the operation is unchanged.
  material.SetRenderStateWord(QY_MATERIAL_STATE_BITS[QY_STATE_BLENDFUNC].Write(0x841C61, 4));
  material.Apply();
  EXPECT_EQ(RenderStates(), (std::vector<std::string>{"SetRenderState(19,2)", "SetRenderState(20,2)"}));
  // The word is unchanged for the second Apply, so nothing is sent. The log is then still empty,
  // which is why the next step needs no clearing of its own.
  device.ClearCalls();
  material.Apply();
  EXPECT_TRUE(RenderStates().empty());
  // Values above 12 select the default row 2 (source alpha, inverse source alpha).
  material.SetRenderStateWord(QY_MATERIAL_STATE_BITS[QY_STATE_CULL].Write(
      QY_MATERIAL_STATE_BITS[QY_STATE_BLENDFUNC].Write(0x841C61, 31), 2));
  // 31 is the largest value the five-bit blend field holds. The shadowed factors are still 2 and 2
  // from row 4, so returning to row 2 sends both factors again, but not the operation.
  material.Apply();
  EXPECT_EQ(RenderStates(), (std::vector<std::string>{"SetRenderState(22,2)", "SetRenderState(19,5)",
                                                      "SetRenderState(20,6)"}));
  // Row 5 changes the operation to reverse subtract; row 11 sends factor 16 and min.
  device.ClearCalls();
  // This word is built from the default again, so cull goes back from 2 to 1. That is why a cull
  // call, sent as 3, comes ahead of the blend calls.
  material.SetRenderStateWord(QY_MATERIAL_STATE_BITS[QY_STATE_BLENDFUNC].Write(0x841C61, 11));
  material.Apply();
  EXPECT_EQ(RenderStates(), (std::vector<std::string>{"SetRenderState(22,3)", "SetRenderState(19,16)",
                                                      "SetRenderState(20,16)", "SetRenderState(171,4)"}));
}

TEST_F(QyDefMaterialNodeTest, FieldsReachTheDeviceInItsNumbering) {
  struct Case {
    QyMaterialStateField field;
    std::uint32_t value;
    std::uint32_t state;
    std::uint32_t sent;
  };
  // Each value differs from the default in its own field, so one call is expected per row.
  // Comparison functions go out as the value plus one: alpha function 7 becomes 8 and depth
  // function 0 becomes 1. Cull 3 and fill mode 3 are sent as 1, the same as value 0.
  const Case cases[] = {
      {QY_STATE_CULL, 0, 22, 1},      {QY_STATE_CULL, 2, 22, 2},      {QY_STATE_CULL, 3, 22, 1},
      {QY_STATE_FILLMODE, 0, 8, 1},   {QY_STATE_FILLMODE, 1, 8, 2},   {QY_STATE_FILLMODE, 3, 8, 1},
      {QY_STATE_ALPHAFUNC, 7, 25, 8}, {QY_STATE_DEPTHFUNC, 0, 23, 1}, {QY_STATE_STENCILFUNC, 2, 56, 3},
      {QY_STATE_STENCIL, 1, 52, 1},   {QY_STATE_DEPTH, 0, 7, 0},      {QY_STATE_DEPTHWRITE, 0, 14, 0},
  };
  for (const Case& c : cases) {
    // Without going back to the defaults, the previous row's field would also differ from the last
    // word sent and add a second call. The log is cleared afterwards because this reset may itself
    // send states.
    materials.SetDefaultRenderStates();
    device.ClearCalls();
    material.SetRenderStateWord(QY_MATERIAL_STATE_BITS[c.field].Write(0x841C61, c.value));
    material.Apply();
    EXPECT_EQ(RenderStates(), (std::vector<std::string>{"SetRenderState(" + std::to_string(c.state) + "," +
                                                        std::to_string(c.sent) + ")"}))
        << "field " << c.field << " value " << c.value;
  }
}

TEST_F(QyDefMaterialNodeTest, NoStagesBindTheDefaultTextureToSamplerZero) {
  material.Apply();
  const auto* white = static_cast<QyDefTextureNode*>(textures.GetNullWhite());
  const auto* resource = static_cast<QyResTexture*>(white->GetResource());
  // The handle must be nonzero first; otherwise two zero handles would compare equal without any
  // texture being bound.
  EXPECT_NE(resource->GetDeviceTexture(), 0u);
  EXPECT_EQ(device.texture(0), resource->GetDeviceTexture());
}

TEST_F(QyDefMaterialNodeTest, SectionFlagsChangeTheWordForOneDraw) {
  section.m_RenderParams.m_uiRenderFlags = QY_SECTION_CULL_NONE | QY_SECTION_CULL_CLOCKWISE |
                                           QY_SECTION_DEPTH_ALWAYS | QY_SECTION_DEPTH_LESS |
                                           QY_SECTION_WIREFRAME | QY_SECTION_NO_DEPTH_WRITE;
  ASSERT_EQ(material.SetRenderStates(section), 1);
  EXPECT_EQ(device.renderState(GPU_RS_CULLMODE), 2u);         // clockwise over none
  EXPECT_EQ(device.renderState(platform::GPU_RS_ZFUNC), 2u);  // less over always
  EXPECT_EQ(device.renderState(platform::GPU_RS_FILLMODE), 2u);
  EXPECT_EQ(device.renderState(platform::GPU_RS_ZWRITEENABLE), 0u);
  // Section flags alter only the word that is sent. The material's own word stays as it was, so
  // the flags don't carry over to other sections drawn with it.
  EXPECT_EQ(material.GetRenderStateWord(), 0x841C61u);
}

TEST_F(QyDefMaterialNodeTest, AlphaBlendingAndTestingFollowTheSection) {
  // An opaque material drawn with multiplier alpha 0.5 blends and tests.
  section.m_RenderParams.m_ColourMul.w = 0.5f;
  ASSERT_EQ(material.SetRenderStates(section), 1);
  EXPECT_EQ(device.renderState(GPU_RS_ALPHABLENDENABLE), 1u);
  EXPECT_EQ(device.renderState(GPU_RS_ALPHATESTENABLE), 1u);
  // `AlphaTest` without `AlphaBlend` draws an opaque section without testing.
  section.m_RenderParams.m_ColourMul.w = 1.0f;
  // 0x10 is bit 4, the alpha-test field, while the blend bit 3 stays clear.
  material.SetRenderStateWord(0x841C61 | 0x10);
  ASSERT_EQ(material.SetRenderStates(section), 1);
  EXPECT_EQ(device.renderState(GPU_RS_ALPHABLENDENABLE), 0u);
  EXPECT_EQ(device.renderState(GPU_RS_ALPHATESTENABLE), 0u);
  // The mesh part's kind flag 0x4 blends too.
  QyMeshPart part;
  part.m_usKind = 0x4;
  section.m_pMeshPart = &part;
  ASSERT_EQ(material.SetRenderStates(section), 1);
  EXPECT_EQ(device.renderState(GPU_RS_ALPHABLENDENABLE), 1u);
}

TEST_F(QyDefMaterialNodeTest, TextureAlphaSetsTheBlendBitsInTheStoredWordOnce) {
  // Bit 1 is what sets this sampler word apart from the 0x1C528 used in the other tests, and here
  // it leads the draw to mark the material as blended.
  QyNodePtr texture = Texture(0x1C528 | 0x2);
  material.SetTextureStage(texture.Get(), 0);
  ASSERT_EQ(material.GetStageCount(), 1u);
  EXPECT_EQ(material.GetStage(0).GetKind(), QyMaterialTextureStage::KIND_TEXTURE);
  ASSERT_EQ(material.SetRenderStates(section), 1);
  // 0x18 is the alpha-blend bit 3 plus the alpha-test bit 4, so the stored word becomes 0x841C79.
  EXPECT_EQ(material.GetRenderStateWord(), 0x841C61u | 0x18u);
  // The first draw was opaque; the next one blends.
  EXPECT_EQ(device.renderState(GPU_RS_ALPHABLENDENABLE), 0u);
  ASSERT_EQ(material.SetRenderStates(section), 1);
  EXPECT_EQ(device.renderState(GPU_RS_ALPHABLENDENABLE), 1u);
  // The material outlives the fixture's destructor body, so stages left on it would still be there
  // when the device is unset.
  material.ClearStages();
}

TEST_F(QyDefMaterialNodeTest, UntexturedSectionsKeepLightMapsOnly) {
  QyNodePtr plain = Texture(0x1C528);
  QyNodePtr lightMap = Texture(0x1C528, 1 | QY_TEXFLAG_LIGHT_MAP);
  material.SetTextureStage(plain.Get(), 0);
  QyMaterialTextureStage second;
  // The new stage has kind 0, so setting a light-map texture makes it kind 10. That kind is what
  // lets it stay bound in an untextured section, while the plain stage 0 and the empty stage 2 get
  // the white texture.
  second.SetTexture(lightMap.Get());
  EXPECT_EQ(second.GetKind(), QyMaterialTextureStage::KIND_LIGHT_MAP);
  material.AddStage(second);
  QyMaterialTextureStage empty;
  material.AddStage(empty);
  section.m_RenderParams.m_uiRenderFlags = QY_SECTION_UNTEXTURED;
  ASSERT_EQ(material.SetRenderStates(section), 1);
  const auto device0 = [](const QyNodePtr& t) {
    return static_cast<QyResTexture*>(static_cast<QyDefTextureNode*>(t.Get())->GetResource())
        ->GetDeviceTexture();
  };
  const platform::GpuHandle white =
      static_cast<QyResTexture*>(static_cast<QyDefTextureNode*>(textures.GetNullWhite())->GetResource())
          ->GetDeviceTexture();
  EXPECT_EQ(device.texture(0), white);
  EXPECT_EQ(device.texture(1), device0(lightMap));
  EXPECT_EQ(device.texture(2), white);
  material.ClearStages();
}

TEST_F(QyDefMaterialNodeTest, ZeroCombinedAlphaDrawsNothing) {
  section.m_RenderParams.m_ColourMul.w = 0.0f;
  EXPECT_EQ(material.SetRenderStates(section), 0);
  // The alpha is 1 * 0 + 0 = 0, and the draw stops before any shader is built. With the addend it
  // is 1 * 0 + 0.25, so the section is drawn and the addend reaches vertex register 34.
  EXPECT_EQ(shaders.GetBuiltCount(), 0u);
  // An addend brings it back.
  section.m_RenderParams.m_ColourAdd.w = 0.25f;
  EXPECT_EQ(material.SetRenderStates(section), 1);
  EXPECT_EQ(device.vertexConstant(34)[3], 0.25f);
}

TEST_F(QyDefMaterialNodeTest, ColoursAndPerSectionConstantsReachTheirRegisters) {
  material.m_ColourMul = QyVector4(0.5f, 1.0f, 1.0f, 1.0f);
  section.m_RenderParams.m_ColourMul = QyVector4(0.5f, 0.25f, 1.0f, 1.0f);
  section.m_RenderParams.m_vAmbientColour = QyVector4(0.1f, 0.2f, 0.3f, 1.0f);
  QyMatrix44 viewInverse;
  viewInverse.m[3][0] = 7.0f;
  section.m_pViewI = &viewInverse;
  material.m_fGlossScale = 0.5f;
  material.AddPixelConstant(5, QyVector4(1.0f, 2.0f, 3.0f, 4.0f));
  ASSERT_EQ(material.SetRenderStates(section), 1);
  // Register 33 holds the material multiplier times the section multiplier: 0.5 * 0.5 and 1 * 0.25
  // both give 0.25.
  EXPECT_EQ(device.vertexConstant(33)[0], 0.25f);
  EXPECT_EQ(device.vertexConstant(33)[1], 0.25f);
  EXPECT_EQ(device.vertexConstant(26)[2], 0.3f);
  EXPECT_EQ(device.pixelConstant(2)[1], 0.2f);
  // Pixel register 0 carries the gloss scale in x and the specular power in y, here the default
  // 64.
  EXPECT_EQ(device.pixelConstant(0)[0], 0.5f);
  EXPECT_EQ(device.pixelConstant(0)[1], 64.0f);
  EXPECT_EQ(device.pixelConstant(5)[3], 4.0f);
  // ViewI is sent transposed: its translation lands in column 3 of c68.
  EXPECT_EQ(device.vertexConstant(68)[3], 7.0f);
  // A prelit material sends white ambient.
  material.SetRenderStateWord(0x841C61 | 0x4);
  ASSERT_EQ(material.SetRenderStates(section), 1);
  EXPECT_EQ(device.vertexConstant(26)[0], 1.0f);
}

TEST_F(QyDefMaterialNodeTest, OnlyTheFirstEightStagesAreBoundAndKeyed) {
  QyNodePtr texture = Texture(0x1C528);
  for (std::uint32_t i = 0; i < 10; ++i) {
    QyMaterialTextureStage stage;
    stage.m_uiFlags = 0x10;  // coordinate mode 1
    stage.SetTexture(texture.Get());
    material.AddStage(stage);
  }
  ASSERT_EQ(material.SetRenderStates(section), 1);
  // SetTexture turns kind 0 into 1 and leaves the coordinate mode at 1, so both words hold a 1 in
  // every nibble. Eight nibbles fill a 32-bit word, which leaves no room for stages nine and ten.
  EXPECT_EQ(material.GetKey().m_auiWords[1], 0x11111111u);
  EXPECT_EQ(material.GetKey().m_auiWords[2], 0x11111111u);
  material.ClearStages();
}

TEST_F(QyDefMaterialNodeTest, SetTextureStageAppendsOnlyToAMaterialWithoutStages) {
  QyNodePtr texture = Texture(0x1C528);
  // The requested index isn't kept when there are no stages: the texture lands in stage 0, and no
  // empty stages are added before it.
  material.SetTextureStage(texture.Get(), 3);
  ASSERT_EQ(material.GetStageCount(), 1u);
  EXPECT_EQ(material.GetTexture(0), texture.Get());
  material.SetTextureStage(texture.Get(), 5);  // beyond the stages: ignored
  EXPECT_EQ(material.GetStageCount(), 1u);
  material.SetTextureStage(nullptr, 0);
  EXPECT_EQ(material.GetStage(0).GetKind(), QyMaterialTextureStage::KIND_NONE);
  EXPECT_EQ(material.GetTexture(0), nullptr);
}

TEST_F(QyDefMaterialNodeTest, ResolvingStagesTakesOnlyTextureDefinitionsWithinTheList) {
  QyNodePtr texture = Texture(0x1C528);
  QyDefMaterialNode other;
  std::vector<QyDefNode*> built = {static_cast<QyDefNode*>(texture.Get()), &other};
  // Index 0 is a texture definition, 1 is a material, 2 equals the header count, -5 is negative,
  // and -1 means none. Only the first may yield a texture.
  for (std::int32_t index : {0, 1, 2, -5, -1}) {
    QyMaterialTextureStage stage;
    stage.m_iChunkIndex = index;
    material.AddStage(stage);
  }
  // The at() call throws when out of range, so looking up index 2 or a negative index would fail
  // the test instead of reading past the list.
  material.ResolveStageTextures(2, [&built](std::uint32_t i) { return built.at(i); });
  EXPECT_EQ(material.GetTexture(0), texture.Get());
  EXPECT_EQ(material.GetStage(0).GetKind(), QyMaterialTextureStage::KIND_TEXTURE);
  for (std::uint32_t i = 1; i < 5; ++i) {
    EXPECT_EQ(material.GetTexture(i), nullptr) << i;
    EXPECT_EQ(material.GetStage(i).m_iChunkIndex, -1) << i;
  }
  material.ClearStages();
}

}  // namespace
