/*
 * Tests the material manager against a device that records its calls. The cases cover set-up of
 * the pool and shader model, the built-in materials, copying and recycling of temporary materials,
 * the default render states and shader invalidation. The fixture supplies the managers and the
 * device; the cases drive the manager and read results back from nodes, counters or recorded
 * calls.
 */
#include "engine/draw/QyMaterialManager.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/draw/QyDefMaterialNode.h"
#include "engine/draw/QyDeviceState.h"
#include "engine/draw/QyShader.h"
#include "engine/draw/QyShaderManager.h"
#include "engine/draw/QyTextureManager.h"
#include "tests/support/HeadlessMaterialWorld.h"
#include "tests/support/TestPlatform.h"

namespace {

class QyMaterialManagerTest : public HeadlessMaterialWorld {};

TEST_F(QyMaterialManagerTest, InitPreparesThePoolTheRegistersAndTheShaderModel) {
  EXPECT_STREQ(materials.GetName(), "QyMaterialManager");
  EXPECT_EQ(materials.GetPriority(), -949);
  EXPECT_EQ(materials.GetPool().GetTotalCount(), 3000u);
  EXPECT_EQ(materials.GetShaderModel(), 3.0f);
  EXPECT_EQ(device.CountCalls("SetVertexShaderConstantF(0,96"), 1u);
  // Detection can run again after the option changes. A request of 2 lowers the result to 2.0,
  // while 9 lies above the maximum and ends at 3.0.
  materials.m_uiShaderModel = 2;
  materials.DetectShaderModel();
  EXPECT_EQ(materials.GetShaderModel(), 2.0f);
  materials.m_uiShaderModel = 9;
  materials.DetectShaderModel();
  EXPECT_EQ(materials.GetShaderModel(), 3.0f);
}

TEST_F(QyMaterialManagerTest, BuiltInMaterialsBlendAndTestWithTheirGenerators) {
  materials.PostInit();
  const std::pair<const char*, std::uint32_t> expected[] = {{"Qy_Material_Debug_NoTex3D", 1},
                                                            {"Qy_Material_Debug_3D", 3},
                                                            {"Qy_Material_Debug_2D", 2},
                                                            {"Qy_Material_QyROS_Tex2D", 4},
                                                            {"Qy_Material_QyROS_Tex3D", 3}};
  for (const auto& [name, generator] : expected) {
    QyNodePtr found = materials.FindDefByName(name);
    auto* material = dynamic_cast<QyDefMaterialNode*>(found.Get());
    ASSERT_NE(material, nullptr) << name;
    EXPECT_EQ(material->GetKey().GetGeneratorIndex(), generator) << name;
    // Both bits of 0x18 must be set, hence the comparison with the mask itself. The default word
    // 0x841C61 has neither, so a material left at that word would fail here.
    EXPECT_EQ(material->GetRenderStateWord() & 0x18u, 0x18u) << name;
  }
  auto* debug = dynamic_cast<QyDefMaterialNode*>(materials.GetDefaultDebugMaterial());
  ASSERT_NE(debug, nullptr);
  EXPECT_STREQ(debug->GetName(), "Qy_Material_Debug_3D");
  EXPECT_EQ(debug->GetTexture(0), textures.GetNullWhite());
}

TEST_F(QyMaterialManagerTest, TemporaryMaterialsAreResetAndCopied) {
  QyNodePtr source = materials.CreateMaterial();
  auto* original = static_cast<QyDefMaterialNode*>(source.Get());
  EXPECT_EQ(materials.GetFirstDefNode(), original);
  original->SetRenderStateWord(0x1234);
  original->GetKey().m_auiWords[0] = 0x2A;
  original->SetTextureStage(textures.GetNullWhite(), 0);
  // Taken after the stage was set, so it already counts the original's reference; the copy must
  // add exactly one.
  const std::int32_t references = textures.GetNullWhite()->GetRefCount();

  QyNodePtr copy = materials.CopyTempMaterial(original);
  auto* temporary = static_cast<QyDefMaterialNode*>(copy.Get());
  EXPECT_EQ(temporary->GetRenderStateWord(), 0x1234u);
  EXPECT_EQ(temporary->GetKey().m_auiWords[0], 0x2Au);
  EXPECT_EQ(temporary->GetTexture(0), textures.GetNullWhite());
  EXPECT_EQ(textures.GetNullWhite()->GetRefCount(), references + 1);

  // Two frames later the same node is handed out again, reset.
  copy.Release();
  // The first update makes the copy one frame old, the second two, and the third puts it at the
  // front of the free list, so the next allocation must return this very node. The pool's own
  // reference keeps `temporary` valid after the handle is released.
  for (int frame = 0; frame < 3; ++frame) materials.Update();
  QyNodePtr again = materials.AllocTempMaterial();
  EXPECT_EQ(again.Get(), temporary);
  EXPECT_EQ(temporary->GetKey().m_auiWords[0], 0u);
  EXPECT_EQ(temporary->GetRenderStateWord(), 0x841C61u);
  EXPECT_EQ(temporary->GetStageCount(), 0u);
  // The reset dropped the copy's texture reference, so the count is back at its value before the
  // copy.
  EXPECT_EQ(textures.GetNullWhite()->GetRefCount(), references);
  original->Detach();
}

TEST_F(QyMaterialManagerTest, DefaultStatesMatchTheDefaultWord) {
  materials.SetDefaultRenderStates();
  struct Expected {
    std::uint32_t state;
    std::uint32_t value;
  };
  const Expected expected[] = {{22, 3},  {27, 0}, {15, 0},  {14, 1}, {7, 1},           {52, 0}, {25, 5},
                               {23, 4},  {56, 3}, {171, 1}, {19, 5}, {20, 6},          {8, 3},  {24, 5},
                               {137, 0}, {26, 1}, {55, 7},  {57, 0}, {58, 0xFFFFFFFFu}};
  for (const Expected& e : expected) EXPECT_EQ(device.renderState(e.state), e.value) << e.state;
  EXPECT_EQ(device.samplerState(0, platform::GPU_SAMP_MIPFILTER), 0u);
  EXPECT_EQ(device.CountCalls("SetTextureStageState(3,11,3)"), 1u);
  // A material with the default word sends nothing after the defaults.
  device.ClearCalls();
  QyDefMaterialNode material;
  // The word equals the one `SetDefaultRenderStates` left as last sent, so there is no difference
  // to send.
  material.SendStateWord(material.GetRenderStateWord());
  EXPECT_EQ(device.CountCalls("SetRenderState"), 0u);
}

TEST_F(QyMaterialManagerTest, InvalidatingShadersForgetsEveryCachedShader) {
  // One definition and one pooled material are used because invalidation has to reach both sets.
  QyNodePtr made = materials.CreateMaterial();
  auto* material = static_cast<QyDefMaterialNode*>(made.Get());
  QyNodePtr pooled = materials.AllocTempMaterial();
  auto* temporary = static_cast<QyDefMaterialNode*>(pooled.Get());
  temporary->GetKey().m_auiWords[0] = 6;
  material->Apply();
  temporary->Apply();
  ASSERT_NE(material->GetCachedShader(), nullptr);
  ASSERT_NE(temporary->GetCachedShader(), nullptr);
  shaders.WarmUpOne();
  // Read just before the call, so the check rests on a step of one and not on a starting number.
  const std::uint32_t generation = shaders.GetGeneration();
  materials.InvalidateShaders();
  EXPECT_EQ(shaders.GetGeneration(), generation + 1);
  EXPECT_EQ(material->GetCachedShader(), nullptr);
  EXPECT_EQ(temporary->GetCachedShader(), nullptr);
  EXPECT_EQ(shaders.GetBuiltCount(), 0u);
  EXPECT_EQ(shaders.GetWarmUpPosition(), 0u);
  // The next draw looks the shader up again.
  material->Apply();
  EXPECT_NE(material->GetCachedShader(), nullptr);
  // Only this material is applied again, so the count goes from 0 to 1.
  EXPECT_EQ(shaders.GetBuiltCount(), 1u);
  material->Detach();
}

}  // namespace
