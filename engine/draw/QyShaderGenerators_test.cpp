#include "engine/draw/QyShaderGenerators.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/draw/QyDeviceState.h"
#include "engine/draw/QyHlslFragments.h"
#include "engine/draw/QyMaterialManager.h"
#include "engine/draw/QyShader.h"
#include "engine/draw/QyShaderManager.h"
#include "engine/draw/QyShaderSource.h"
#include "engine/draw/QyShaderTestHelpers.h"
#include "engine/draw/QyTextureManager.h"
#include "platform/shader/ShaderConverter.h"
#include "tests/support/HeadlessMaterialWorld.h"
#include "tests/support/TestPlatform.h"

namespace {

class QyShaderGeneratorsTest : public HeadlessMaterialWorld {
 protected:
  // The source of `key`, or "" when there is none.
  std::string Source(const QyShaderKey& key) {
    QyShader shader(key, 0);
    const char* text = shader.GetSource();
    return text ? text : "";
  }

  // Converts both stages of `key`'s source; the first failure's messages.
  std::string ConvertFailure(const QyShaderKey& key) {
    const std::string text = Source(key);
    if (text.empty()) return "no source";
    for (const auto& [stage, entry] : {std::pair{platform::GpuShaderStage::Vertex, "VS_main"},
                                       std::pair{platform::GpuShaderStage::Pixel, "PS_main"}}) {
      platform::ShaderConversion conversion;
      std::string errors;
      if (!platform::ShaderConverter::Convert(stage, text, entry, conversion, errors)) {
        return std::string(entry) + ": " + errors + "\n" + text;
      }
    }
    return "";
  }
};

TEST_F(QyShaderGeneratorsTest, EveryTableEntryOfModelsOneToThreeConverts) {
  // Keys that fill most pieces: stages of several kinds and modes, lights
  // of every kind, deformers, skinning and prelighting.
  const QyShaderKey shapes[] = {
      MakeShaderKey(0, 0x1, 0, 0x1111),
      MakeShaderKey((1u << 17) | (1u << 20) | (1u << 26) | 0x1000, 0xCD2A1, 0x00410, 0x42131),
      MakeShaderKey((2u << 17) | (1u << 23) | (4u << 29), 0xB9654321, 0x3210, 0x7721131),
      MakeShaderKey((3u << 20) | 0x1000, 0xCD, 0x12, 0x2131),
  };
  for (std::uint32_t model = 1; model <= 3; ++model) {
    materials.m_uiShaderModel = model;
    for (std::uint32_t list = 0; list < 2; ++list) {
      for (std::uint32_t index = 1; index <= 10 - list; ++index) {
        for (const QyShaderKey& shape : shapes) {
          QyShaderKey key = shape;
          key.m_auiWords[0] |= (index << 1) | list;
          EXPECT_EQ(ConvertFailure(key), "") << "model " << model << " list " << list << " index " << index;
        }
      }
    }
  }
}

TEST_F(QyShaderGeneratorsTest, EveryWarmUpKeyConverts) {
  for (std::uint32_t row = 0; row < QyShaderManager::WARM_UP_KEYS; ++row) {
    EXPECT_EQ(ConvertFailure(QyShaderManager::GetWarmUpKey(row)), "") << "row " << row;
  }
}

}  // namespace

namespace {

TEST_F(QyShaderGeneratorsTest, OptionsOffFallBackToTheModelOneEntry) {
  const QyShaderKey normal = MakeShaderKey(5u << 1, 0xD1, 0, 0x1111);
  const QyShaderKey gloss = MakeShaderKey(7u << 1, 0xCD1, 0, 0x1111);
  EXPECT_NE(Source(normal).find("LightDir"), std::string::npos) << "per-pixel lighting at model 3";
  EXPECT_NE(Source(gloss).find("pow(saturate(dot(Normal, H)), power)"), std::string::npos);
  materials.m_uiEnableNormalMaps = 0;
  const std::string plain = Source(normal);
  EXPECT_EQ(plain.find("LightDir"), std::string::npos) << "Default3D with fragment 4";
  EXPECT_NE(plain.find("float4 acc = m_LightAmbient;"), std::string::npos);
  EXPECT_NE(Source(gloss).find("pow("), std::string::npos) << "gloss maps still on";
  materials.m_uiEnableGlossMaps = 0;
  EXPECT_EQ(Source(gloss).find("pow("), std::string::npos);
  EXPECT_NE(Source(gloss).find("float4 acc = m_LightAmbient;"), std::string::npos);
}

TEST_F(QyShaderGeneratorsTest, NormalAndGlossKeepTwoLightsWhileTheCacheKeepsTheKey) {
  const QyShaderKey key = MakeShaderKey((7u << 1) | (3u << 20), 0xCD1, 0, 0x1111);
  QyShader shader(key, 0);
  const std::string text = shader.GetSource();
  EXPECT_NE(text.find("Out.LightDir2"), std::string::npos);
  EXPECT_EQ(text.find("Out.LightDir3"), std::string::npos) << "three point lights generate as two";
  EXPECT_EQ((shader.GetKey().m_auiWords[0] >> 20) & 7u, 2u) << "reduced while generating";
  QyShader* cached = shaders.GetShader(nullptr, key, nullptr);
  EXPECT_EQ(cached->GetKey(), key) << "the cache stores the key it was asked for";
  // The rotation takes one light of each kind in turn.
  QyShader mixed(MakeShaderKey((7u << 1) | (2u << 17) | (1u << 20) | (1u << 26), 0xCD1, 0, 0x1111), 0);
  ASSERT_NE(mixed.GetSource(), nullptr);
  EXPECT_EQ(mixed.GetKey().m_auiWords[0] & (0xFFFu << 17), (1u << 17) | (1u << 26))
      << "a directional light, then the point light go";
}

TEST_F(QyShaderGeneratorsTest, KeysWithoutAGeneratorGiveNoSource) {
  EXPECT_EQ(Source(MakeShaderKey(0, 0x1, 0, 0x1011)), "") << "index 0";
  EXPECT_EQ(Source(MakeShaderKey((10u << 1) | 1u, 0x1, 0, 0x1011)), "") << "list B has no index 10";
  EXPECT_EQ(Source(MakeShaderKey(11u << 1, 0x1, 0, 0x1011)), "") << "index above 10";
  EXPECT_NE(Source(MakeShaderKey((9u << 1) | 1u, 0xCD1, 0, 0x1111)), "") << "list B index 9";
}

TEST_F(QyShaderGeneratorsTest, GeneratorTenWithoutCoordinatesBlanksTheUvPieces) {
  const std::string with = Source(MakeShaderKey(10u << 1, 0x21, 0, 0x1111));
  EXPECT_NE(with.find("Texture1 : register(s1)"), std::string::npos);
  const std::string without = Source(MakeShaderKey(10u << 1, 0x21, 0, 0x0111));
  EXPECT_EQ(without.find(" : register(s"), std::string::npos);
  EXPECT_EQ(without.find("UV0"), std::string::npos);
  EXPECT_EQ(ConvertFailure(MakeShaderKey(10u << 1, 0x21, 0, 0x0111)), "");
}

TEST_F(QyShaderGeneratorsTest, EveryTokenOfTheNormalAndGlossTemplatesIsExpanded) {
  // With prelighting, a normal map and a light map both tokens of the
  // per-pixel templates take their active texts.
  for (const std::uint32_t index : {5u, 7u}) {
    const std::string text = Source(MakeShaderKey((index << 1) | 0x1000 | (1u << 17), 0xCDA1, 0, 0x1121));
    EXPECT_EQ(text.find(QY_HLSL_TOKEN_MARKER), std::string::npos) << index;
    EXPECT_NE(text.find("Diffuse.rgb=Diffuse.rgb+PreLightColour.rgb;"), std::string::npos) << index;
    EXPECT_NE(text.find("LightMap=LightMap*fprelitndotl;"), std::string::npos) << index;
  }
  const std::string plain = Source(MakeShaderKey(7u << 1, 0xC1, 0, 0x1111));
  EXPECT_NE(plain.find("// no prelight normal map"), std::string::npos);
  EXPECT_NE(plain.find("// no normal map light map"), std::string::npos);
}

}  // namespace

namespace {

// The pixel stage of `key` converted to GLSL, or "" when it does not convert.
std::string PixelGlsl(const std::string& text) {
  platform::ShaderConversion conversion;
  std::string errors;
  if (!platform::ShaderConverter::Convert(platform::GpuShaderStage::Pixel, text, "PS_main", conversion,
                                          errors))
    return "";
  return conversion.glsl;
}

TEST_F(QyShaderGeneratorsTest, ParallaxShiftsEveryReadAfterTheNormalMapByItsHeight) {
  // Base texture, normal map, gloss map; one directional light.
  const std::uint32_t kinds = 0xCD1;
  const std::string parallax = Source(MakeShaderKey((8u << 1) | (1u << 17), kinds, 0, 0x1111));
  const std::string glossy = Source(MakeShaderKey((9u << 1) | (1u << 17), kinds, 0, 0x1111));
  const std::string plain = Source(MakeShaderKey((5u << 1) | (1u << 17), kinds, 0, 0x1111));
  for (const std::string* text : {&parallax, &glossy}) {
    // The vertex shader hands over the tangent-space direction to the eye;
    // the pixel shader gives it to the normal-map read, and the base
    // texture and the gloss map are read after it.
    EXPECT_NE(text->find("Out.ViewDir = float4(mul(f3x3Tangent, f3WorldEye - f3WorldPos)"),
              std::string::npos);
    const std::size_t on = text->find("#define QY_PARALLAX_VIEW float4(normalize(In.ViewDir.xyz), 1.0f)");
    const std::size_t normal = text->find("Normal = normalize(QyReadNormal(Texture1");
    ASSERT_NE(on, std::string::npos);
    ASSERT_NE(normal, std::string::npos);
    EXPECT_LT(on, normal);
    EXPECT_GT(text->find("QyTex(Texture0, In.UV0)"), normal);
    EXPECT_GT(text->find("QyTex(Texture2, In.UV2)"), normal) << "the gloss map";
    EXPECT_NE(PixelGlsl(*text), "");
  }
  EXPECT_EQ(plain.find("QY_PARALLAX_VIEW float4(normalize"), std::string::npos)
      << "the plain normal map has no height";
  EXPECT_EQ(plain.find("ViewDir"), std::string::npos);
  // The offset survives into the converted program: the normal map's alpha
  // is read, scaled by 0.04 and biased by 0.02.
  const std::string glsl = PixelGlsl(parallax);
  EXPECT_NE(glsl.find("0.039999"), std::string::npos) << glsl;
  EXPECT_EQ(PixelGlsl(plain).find("0.039999"), std::string::npos);
}

TEST_F(QyShaderGeneratorsTest, CustomTemplatesReadTheirStagesInTheirRoles) {
  // Each key gives every role its stage, the cube's stage a blend kind (it
  // is read through its blend); the converted pixel stage shows which
  // sampler became a cube map.
  struct Case {
    std::uint32_t model;
    std::uint32_t index;  // of list B
    std::uint32_t kinds;
    const char* cube;  // the converted cube sampler, or null
    std::vector<const char*> source;
  };
  const Case cases[] = {
      {3,
       2,
       0x21,
       "samplerCube ps_s0",
       {"refract(f3Eye, f3Surface, 1.0f / 1.51714f)", "QyEnvRefractShare = 1.0f;"}},
      {3,
       6,
       0x3D1,
       "samplerCube ps_s2",
       {"QyReadNormal(Texture1", "QyEnvReflect = reflect(f3Eye, f3Surface);"}},
      {3,
       7,
       0x3DD1,
       "samplerCube ps_s3",
       {"QyReadNormal(Texture1", "QyReadNormal(Texture2", "f3MapA + f3MapB", "QyEnvRefractShare = 0.5f;"}},
      {3, 8, 0x3D1, "samplerCube ps_s2", {"QyReadNormal(Texture1", "QyEnvAlpha = fFresnel;"}},
      {1, 8, 0xD1, nullptr, {"QyReadNormal(Texture1", "QyTexOffset = f3Shift.xy * 0.05f;"}},
      {3, 9, 0xCD1, nullptr, {"frac(In.UV0.y * 120.0f)", "0.25f);"}},
      {1, 9, 0xCD1, nullptr, {"0.25f);", "saturate(Out)"}},
  };
  for (const Case& c : cases) {
    materials.m_uiShaderModel = c.model;
    const std::string text = Source(MakeShaderKey((c.index << 1) | 1u | (1u << 17), c.kinds, 0, 0x1111));
    for (const char* piece : c.source) {
      EXPECT_NE(text.find(piece), std::string::npos)
          << "index " << c.index << " model " << c.model << ": " << piece;
    }
    const std::string glsl = PixelGlsl(text);
    ASSERT_NE(glsl, "") << "index " << c.index << " model " << c.model;
    if (c.cube) {
      EXPECT_NE(glsl.find(c.cube), std::string::npos) << glsl;
      EXPECT_EQ(glsl.find("samplerCube", glsl.find("samplerCube") + 1), std::string::npos) << "one cube";
    } else {
      EXPECT_EQ(glsl.find("samplerCube"), std::string::npos) << "index " << c.index;
    }
  }
  // Without the stages of their roles they still convert: a key of one
  // stage reads no normal map and no cube.
  materials.m_uiShaderModel = 3;
  for (const std::uint32_t index : {2u, 6u, 7u, 8u}) {
    const std::string glsl = PixelGlsl(Source(MakeShaderKey((index << 1) | 1u, 0x1, 0, 0x1111)));
    ASSERT_NE(glsl, "") << index;
    EXPECT_EQ(glsl.find("ps_s1"), std::string::npos) << index;
  }
}

}  // namespace
