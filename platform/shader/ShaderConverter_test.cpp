/*
 * Runs real shaders through the converter and looks for the names, locations and lists in the
 * result that a device needs to link and feed the program. Further tests cover the cache, seen
 * through the conversion counter, the messages of failed conversions, and the blanking of high
 * bytes in comments. The cache and the counter are shared by the whole process, so a test that
 * counts must clear the first and compare against an earlier reading of the second.
 */
#include "platform/shader/ShaderConverter.h"

#include <gtest/gtest.h>

#include <string>

namespace platform {
namespace {

// Two stages whose structs order their members differently, a colour output
// in a struct and registers at gaps.
constexpr const char* kSource = R"(
float4 Qc[256] : register(c0);
sampler2D Texture2 : register(s2);
struct VS_INPUT { float3 Normal : NORMAL0; float4 Position : POSITION0; float4 Colour : COLOR0; };
struct VS_OUTPUT { float4 Position : POSITION; float4 Colour : COLOR0; float4 Fog : COLOR1; float2 UV : TEXCOORD3; };
VS_OUTPUT VS_main(VS_INPUT In) {
  VS_OUTPUT Out;
  Out.Position = mul(In.Position, transpose(float4x4(Qc[0], Qc[1], Qc[2], Qc[3])));
  Out.Colour = In.Colour * Qc[33];
  Out.Fog = float4(In.Normal, 1.0f);
  Out.UV = In.Position.xy;
  return Out;
}
struct PS_INPUT { float2 UV : TEXCOORD3; float4 Fog : COLOR1; float4 Colour : COLOR0; };
float4 PS_main(PS_INPUT In) : COLOR0 { return tex2D(Texture2, In.UV) * In.Colour * Qc[6] + In.Fog; }
)";

// The source orders its structs differently in the two stages, so the expectations hold only if
// linking goes by semantic name and not by position.
TEST(ShaderConverterTest, StagesGetTheNamesTheDeviceLinksBy) {
  ShaderConversion vertex;
  std::string errors;
  ASSERT_TRUE(ShaderConverter::Convert(GpuShaderStage::Vertex, kSource, "VS_main", vertex, errors)) << errors;
  EXPECT_NE(vertex.glsl.find("#version 330"), std::string::npos);
  EXPECT_NE(vertex.glsl.find("uniform vs_Constants"), std::string::npos) << vertex.glsl;
  EXPECT_NE(vertex.glsl.find("gl_Position ="), std::string::npos) << "the POSITION output is the built-in";
  // The index comes from the semantic TEXCOORD3, not from the member's place in the struct; the
  // pixel stage declares the same value first.
  EXPECT_NE(vertex.glsl.find("out vec2 v_TEXCOORD3"), std::string::npos);
  EXPECT_NE(vertex.glsl.find("out vec4 v_COLOR1"), std::string::npos);
  EXPECT_EQ(vertex.glsl.find("GL_ARB_enhanced_layouts"), std::string::npos) << "one array needs no offsets";
  ASSERT_EQ(vertex.attributes.size(), 3u);
  // Attributes follow VS_INPUT: Normal at location 0, Position at 1, Colour at 2.
  EXPECT_EQ(vertex.attributes[0].usage, GPU_DECLUSAGE_NORMAL);
  EXPECT_EQ(vertex.attributes[1].usage, GPU_DECLUSAGE_POSITION);
  EXPECT_EQ(vertex.attributes[2].usage, GPU_DECLUSAGE_COLOR);
  EXPECT_EQ(vertex.attributes[2].name, "a_COLOR0");
  EXPECT_EQ(vertex.attributes[2].location, 2u);
  // Position is absent because it became the built-in, and UV because its semantic is not COLOR.
  EXPECT_EQ(vertex.colourOutputs, (std::vector<std::string>{"v_COLOR0", "v_COLOR1"}));

  ShaderConversion pixel;
  ASSERT_TRUE(ShaderConverter::Convert(GpuShaderStage::Pixel, kSource, "PS_main", pixel, errors)) << errors;
  EXPECT_NE(pixel.glsl.find("uniform ps_Constants"), std::string::npos);
  EXPECT_NE(pixel.glsl.find("uniform sampler2D ps_s2"), std::string::npos) << pixel.glsl;
  EXPECT_NE(pixel.glsl.find("in vec4 v_COLOR0"), std::string::npos);
  EXPECT_NE(pixel.glsl.find("layout(location = 0) out vec4 o_COLOR0"), std::string::npos);
  // The list holds the register number 2, not a count or a position: the source uses register s2
  // alone.
  EXPECT_EQ(pixel.samplers, std::vector<std::uint32_t>{2});
}

TEST(ShaderConverterTest, ConversionsAreCachedAndFailuresCarryTheMessages) {
  // Another test may already have converted this source in the same process; a leftover entry
  // would answer the first call and the count would not rise.
  ShaderConverter::ClearCache();
  ShaderConversion out;
  std::string errors;
  // Clearing the cache does not reset the counter, so the checks are relative to this reading.
  const std::uint64_t before = ShaderConverter::ConversionCount();
  ASSERT_TRUE(ShaderConverter::Convert(GpuShaderStage::Pixel, kSource, "PS_main", out, errors));
  ASSERT_TRUE(ShaderConverter::Convert(GpuShaderStage::Pixel, kSource, "PS_main", out, errors));
  EXPECT_EQ(ShaderConverter::ConversionCount(), before + 1) << "the second answer came from the cache";
  ASSERT_TRUE(ShaderConverter::Convert(GpuShaderStage::Vertex, kSource, "VS_main", out, errors));
  EXPECT_EQ(ShaderConverter::ConversionCount(), before + 2) << "another stage is another conversion";

  // The entry point is part of the key, so the cached PS_main cannot answer for "Missing", and the
  // compiler has to look for it.
  EXPECT_FALSE(ShaderConverter::Convert(GpuShaderStage::Pixel, kSource, "Missing", out, errors));
  EXPECT_FALSE(errors.empty());
  // Emptied so that the check below sees the messages of the second failure alone.
  errors.clear();
  // The name x is not declared, and the message has to mention it.
  EXPECT_FALSE(ShaderConverter::Convert(GpuShaderStage::Pixel, "float4 PS_main() : COLOR0 { return x; }",
                                        "PS_main", out, errors));
  EXPECT_NE(errors.find('x'), std::string::npos) << errors;
}

TEST(ShaderConverterTest, HighBytesInCommentsAreBlankedAndElsewhereKept) {
  const std::string text = "a // b\xAC c\n\xAC /* \xAC\xFF */ \xAC";
  // The line comment's one high byte becomes one blank. In the block comment two high bytes
  // between two blanks make four blanks. The bytes outside comments, before and after the block,
  // stay.
  EXPECT_EQ(ShaderBlankCommentBytes(text), "a // b  c\n\xAC /*    */ \xAC");
  // A source whose comments hold the marker converts.
  const std::string source =
      std::string("// \xACQY_TOKEN\n") + "float4 PS_main() : COLOR0 { return 1; } /* \xAC */";
  ShaderConversion out;
  std::string errors;
  EXPECT_TRUE(ShaderConverter::Convert(GpuShaderStage::Pixel, source, "PS_main", out, errors)) << errors;
}

}  // namespace
}  // namespace platform
