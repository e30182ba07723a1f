/*
 * Checks the text side of shader generation: filling slots, replacing markers, expanding named
 * tokens, collecting text in the build buffer and turning a four-word key into pieces. The string
 * helpers are compared with exact results, while the pieces are mostly searched for telling
 * substrings. No test here sets up a device. The build buffer is shared by the whole process, so
 * its test clears it first and leaves it empty.
 */
#include "engine/draw/QyShaderSource.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/draw/QyHlslFragments.h"

namespace {

constexpr char kMarker = QY_HLSL_TOKEN_MARKER;

std::string M(const char* name) {
  // The marker becomes a one-character string first; adding the bare character to `name` would
  // only move the pointer.
  return std::string(1, kMarker) + name;
}

TEST(QyShaderSourceTest, FormatFillsSlotsInOrderAndIgnoresTheRest) {
  EXPECT_EQ(QyShaderFormat("a%sb%sc", {"1", "2", "3"}), "a1b2c");
  EXPECT_EQ(QyShaderFormat("a%sb%sc", {"1"}), "a1bc") << "a missing argument is an empty text";
  // A percent sign with no "s" after it is no slot and is copied; a null text counts as empty.
  EXPECT_EQ(QyShaderFormat("%", {}), "%");
  EXPECT_EQ(QyShaderFormat(nullptr, {"x"}), "");
}

TEST(QyShaderSourceTest, ReplaceTokenReplacesEveryOccurrence) {
  std::string text = "x !T y !T z";
  // The new text holds the marker twice, so the search has to go on behind what it inserted;
  // starting over at the same place would never end.
  QyShaderReplaceToken(text, "!T", "!T!T");
  EXPECT_EQ(text, "x !T!T y !T!T z") << "a replacement holding the marker is not searched again";
}

TEST(QyShaderSourceTest, ExpandTokensFollowsTheMarkerRules) {
  QyShaderTokenTable table;
  table.Add("NAME", "value");
  table.Add("OTHER", "more");
  struct Case {
    std::string in;
    std::string out;
  } cases[] = {
      {"ab " + M("NAME") + " cd", "ab value cd"},
      {"ab " + M("NAME") + "(x)", "ab value(x)"},  // "(" ends the name
      {"ab " + M("NAME") + ";", "ab value;"},
      {"ab " + M("UNKNOWN") + " cd", "ab  cd"},  // unknown names expand to nothing
      {"//" + M("NAME") + " kept", "//" + M("NAME") + " kept"},
      {"x //" + M("NAME"), "x //" + M("NAME")},
      {"x / " + M("NAME"), "x / " + M("NAME")},  // two characters after "/"
      {M("NAME") + " at start", M("NAME") + " at start"},
      {"a" + M("NAME"), "a" + M("NAME")},       // position 1
      {"ab " + M("NAME") + M("OTHER"), "ab "},  // the name runs to a separator
      {"ab " + M("NAME") + "\\" + M("OTHER") + "\tx", "ab value\\more\tx"},
  };
  // Expansion works in place, so each case runs on a copy and the untouched input can name the
  // case when it fails.
  for (const Case& c : cases) {
    std::string text = c.in;
    QyShaderExpandTokens(table, kMarker, text);
    EXPECT_EQ(text, c.out) << c.in;
  }
}

TEST(QyShaderSourceTest, LongTokenNamesAreCut) {
  // 300 characters are 46 over the limit. The table and the reader both cut at 254, so the two
  // still meet.
  const std::string name(300, 'N');
  QyShaderTokenTable table;
  table.Add(name.c_str(), "R");
  EXPECT_NE(table.Find(std::string(254, 'N')), nullptr) << "the table keeps 254 characters";
  std::string text = "ab " + std::string(1, kMarker) + name + " end";
  QyShaderExpandTokens(table, kMarker, text);
  // The name read stops after 254 characters; the rest stays as text.
  EXPECT_EQ(text, "ab R" + std::string(46, 'N') + " end");
}

TEST(QyShaderSourceTest, TokensOfEqualHashAreToldApart) {
  // Two names of one 8-bit hash are found by their full names.
  QyShaderTokenTable table;
  std::string first;
  std::string second;
  // The first name, "AA", sets the hash; the loops stop at the next name that shares it.
  for (char a = 'A'; a <= 'Z' && second.empty(); ++a) {
    for (char b = 'A'; b <= 'Z' && second.empty(); ++b) {
      const std::string x = {a, b};
      if (first.empty()) {
        first = x;
      } else if (QyString(x.c_str()).Hash8() == QyString(first.c_str()).Hash8()) {
        second = x;
      }
    }
  }
  // 676 two-letter names over 256 hash values must collide somewhere, but not surely with "AA", so
  // the rest runs only if a partner was found.
  ASSERT_FALSE(second.empty());
  table.Add(first.c_str(), "1");
  table.Add(second.c_str(), "2");
  EXPECT_EQ(*table.Find(first), "1");
  EXPECT_EQ(*table.Find(second), "2");
  EXPECT_EQ(table.Find("ZZZ"), nullptr);
}

TEST(QyShaderSourceTest, BuildBufferRefusesTextsThatWouldReachItsSize) {
  QyShaderBuildBuffer& buffer = QyShaderBuildBuffer::Get();
  buffer.Clear();
  // 131070 characters plus one make 131071, the longest text accepted; one more would reach the
  // size.
  EXPECT_TRUE(buffer.Append(std::string(QY_SHADER_BUILD_BUFFER_SIZE - 2, 'a')));
  EXPECT_TRUE(buffer.Append("b"));
  EXPECT_EQ(buffer.GetLength(), QY_SHADER_BUILD_BUFFER_SIZE - 1);
  EXPECT_FALSE(buffer.Append("c")) << "131072 characters are refused";
  EXPECT_TRUE(buffer.IsFull());
  EXPECT_EQ(buffer.GetLength(), QY_SHADER_BUILD_BUFFER_SIZE - 1);
  buffer.Clear();
  EXPECT_FALSE(buffer.IsFull());
  EXPECT_EQ(buffer.GetLength(), 0u);
}

TEST(QyShaderSourceTest, ZeroStagesGiveEmptyStagePieces) {
  QyShaderPieces pieces;
  // Word 0 asks for one directional light (count from bit 17) and word 1 has no stage, so of the
  // pieces checked here only the light one has text.
  QyShaderBuildPieces(QyShaderKey{{6u | (1u << 17), 0, 0, 0x111}}, 3, QyShaderBlendVariant::Default, 68,
                      pieces);
  EXPECT_EQ(pieces.vertexUvInputs, "");
  EXPECT_EQ(pieces.uvInterpolators, "");
  EXPECT_EQ(pieces.samplers, "");
  EXPECT_EQ(pieces.blendedTextures, "");
  EXPECT_EQ(pieces.uvTransforms, "");
  EXPECT_NE(pieces.directionalLights, "");
}

TEST(QyShaderSourceTest, PiecesFollowTheKey) {
  // Eight deformers select the fragment reading DeformerPos1.w; stage kinds
  // pick their blend fragments; light counts make one piece per light.
  QyShaderPieces pieces;
  // Read from the low nibble up, word 1 gives stages 0 to 4 the kinds 1, 2, 3, 10 and 6. Word 0
  // holds two directional lights, one point light and one radial light; the 8 in word 3 is the
  // deformer count.
  const QyShaderKey key{{(2u << 17) | (1u << 20) | (1u << 26) | (2u << 29), 0x6A321, 0x4, 0x80001}};
  QyShaderBuildPieces(key, 3, QyShaderBlendVariant::Default, 68, pieces);
  EXPECT_EQ(pieces.deformerFragment, QyHlslFragment(29));
  EXPECT_NE(pieces.deformerFragment.find("DeformerPos1.w"), std::string::npos);
  EXPECT_EQ(pieces.skinningFragment, QyHlslFragment(33));
  EXPECT_EQ(pieces.boneInputs, QyHlslFragment(36));
  // Deformer 7 has semantic index 8 because index 0 belongs to the vertex position.
  EXPECT_NE(pieces.deformerInputs.find("LocalSpaceDeformerPosition7 : POSITION8"), std::string::npos);
  EXPECT_NE(pieces.blendedTextures.find("Out = Out * fg"), std::string::npos) << "stage 0: base";
  EXPECT_NE(pieces.blendedTextures.find("Out.rgba = Out.rgba * fg.rgba"), std::string::npos) << "kind 2";
  EXPECT_NE(pieces.blendedTextures.find("saturate(Out.rgb + fg.rgb * fg.a)"), std::string::npos) << "kind 3";
  EXPECT_NE(pieces.blendedTextures.find("LightMap += QyTex(Texture3"), std::string::npos) << "kind 10";
  EXPECT_NE(pieces.blendedTextures.find("fg.a=m_Ps_Constants.a; // modulate with constant alpha"),
            std::string::npos)
      << "kind 6";
  EXPECT_TRUE(pieces.bLightMap);
  EXPECT_FALSE(pieces.bNormalMap);
  EXPECT_NE(pieces.uvTransforms.find("r0 = refract("), std::string::npos) << "mode 4 of stage 0: refraction";
  EXPECT_NE(pieces.uvTransforms.find("normalize(f3WorldPos - f3WorldEye)"), std::string::npos)
      << "refraction looks from the eye in world space, not from the object-space eye";
  EXPECT_NE(pieces.uvTransforms.find("Out.UV1 = float4(dot(In.UV1, m_TextureMtxU(1))"), std::string::npos)
      << "stage 1 has mode 0";
  // Light numbers run on across the kinds: the directional lights take 0 and 1, the point light 2
  // and the radial light 3.
  EXPECT_NE(pieces.directionalLights.find("m_LightColour(1)"), std::string::npos);
  EXPECT_EQ(pieces.directionalLights.find("m_LightColour(2)"), std::string::npos);
  EXPECT_NE(pieces.pointLights.find("m_LightColour(2)"), std::string::npos);
  EXPECT_NE(pieces.radialLights.find("m_LightColour(3)"), std::string::npos);
  // Five stages use TEXCOORD0 to 4, so the four light directions take 5 to 8.
  EXPECT_NE(pieces.lightOutputs.find("LightDir4 : TEXCOORD8"), std::string::npos) << "after five stages";
  EXPECT_NE(pieces.tangentPointLights.find("Out.LightDir3"), std::string::npos);
  EXPECT_NE(pieces.tangentRadialLights.find("Out.LightDir4"), std::string::npos);
}

TEST(QyShaderSourceTest, GlossFollowsLightsAndPrelighting) {
  struct Case {
    std::uint32_t word0;
    const char* colour;
    bool attenuated;
  } cases[] = {
      {0, "+1.0", false},
      {0x1000, " + In.Colour1 * 2 ", false},  // prelit, no lights
      {0x1000 | (1u << 17), "+1.0", true},
      {1u << 23, "+1.0", true},  // the third kind counts as a light here
  };
  for (const Case& c : cases) {
    QyShaderPieces pieces;
    QyShaderBuildPieces(QyShaderKey{{c.word0, 0xC1, 0, 0x1011}}, 3, QyShaderBlendVariant::Default, 68,
                        pieces);
    EXPECT_NE(pieces.gloss.find(std::string("m_Ps_LightColour1.rgb ") + c.colour), std::string::npos)
        << c.word0;
    // Comparing two truth values checks that the attenuation is absent for unlit keys as well as
    // present for lit ones.
    EXPECT_EQ(pieces.gloss.find("*In.LightDir1.www") != std::string::npos, c.attenuated) << c.word0;
    EXPECT_EQ(pieces.gloss.find('!'), std::string::npos) << "both markers replaced";
  }
}

}  // namespace
