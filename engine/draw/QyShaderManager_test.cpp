/*
 * Checks the shader cache on its own and then through a material. The cache tests call GetShader
 * with a null section and material, and compare pointers, keys and the build counter to tell a hit
 * from a new build. The warm-up table serves both as the thing under test and as a large set of
 * distinct keys. The fixture at the end lets SetRenderStates compose a key from a section and a
 * material, then reads the key words and the shader the material cached.
 */
#include "engine/draw/QyShaderManager.h"

#include <gtest/gtest.h>

#include <set>
#include <tuple>

#include "engine/draw/QyDefMaterialNode.h"
#include "engine/draw/QyDeferredSection.h"
#include "engine/draw/QyMeshPart.h"
#include "engine/draw/QyShader.h"
#include "engine/draw/QyShaderTestHelpers.h"

namespace {

// Bits 0-11 of word 0 are 6 in all four keys (generator 3, list bit 0), so they land in bucket 6.
// The light counts added at bit 17 lie above the bucket mask: they take part in the order inside
// the bucket, not in its choice.
TEST(QyShaderManagerTest, KeysDifferingInOneWordShareABucketAndAreBothFound) {
  QyShaderManager shaders;
  QyShader* a = shaders.GetShader(nullptr, MakeShaderKey(6, 1, 0, 0x1011), nullptr);
  QyShader* b = shaders.GetShader(nullptr, MakeShaderKey(6, 1, 0, 0x1111), nullptr);
  QyShader* c = shaders.GetShader(nullptr, MakeShaderKey(6 | (1u << 17), 1, 0, 0x1011), nullptr);
  QyShader* d = shaders.GetShader(nullptr, MakeShaderKey(6 | (2u << 17), 1, 0, 0x1011), nullptr);
  EXPECT_NE(a, b);
  EXPECT_EQ(shaders.GetBucketSize(6), 4u);
  EXPECT_EQ(shaders.GetShader(nullptr, MakeShaderKey(6, 1, 0, 0x1011), nullptr), a);
  EXPECT_EQ(shaders.GetShader(nullptr, MakeShaderKey(6, 1, 0, 0x1111), nullptr), b);
  EXPECT_EQ(shaders.GetShader(nullptr, MakeShaderKey(6 | (1u << 17), 1, 0, 0x1011), nullptr), c);
  EXPECT_EQ(shaders.GetShader(nullptr, MakeShaderKey(6 | (2u << 17), 1, 0, 0x1011), nullptr), d);
  EXPECT_EQ(shaders.GetBuiltCount(), 4u);
  // Ids are the build counter at the time of the build, so they follow the order of the first
  // lookups; the repeated lookups used none up.
  EXPECT_EQ(a->GetId(), 0u);
  EXPECT_EQ(d->GetId(), 3u);
  EXPECT_EQ(d->GetKey(), MakeShaderKey(6 | (2u << 17), 1, 0, 0x1011));
}

TEST(QyShaderManagerTest, RepeatedLookupsOfManyKeysFindTheirOwnShaders) {
  // The 251 warm-up keys share the lookup slots in front of the buckets:
  // keys of one slot take turns and every answer is still the key's own.
  QyShaderManager shaders;
  for (std::uint32_t i = 0; i < QyShaderManager::WARM_UP_KEYS; ++i) shaders.WarmUpOne();
  // The second pass runs backwards, so keys that share a slot are asked for in the opposite order.
  for (int pass = 0; pass < 2; ++pass) {
    for (std::uint32_t i = 0; i < QyShaderManager::WARM_UP_KEYS; ++i) {
      const QyShaderKey& key =
          QyShaderManager::GetWarmUpKey(pass == 0 ? i : QyShaderManager::WARM_UP_KEYS - 1 - i);
      EXPECT_EQ(shaders.GetShader(nullptr, key, nullptr)->GetKey(), key);
    }
  }
  // Still 251: no lookup in either pass built a shader.
  EXPECT_EQ(shaders.GetBuiltCount(), QyShaderManager::WARM_UP_KEYS);
  shaders.ReleaseAll();
  // ReleaseAll empties slots and buckets but leaves the build counter alone, so this rebuild takes
  // it to 252.
  shaders.GetShader(nullptr, QyShaderManager::GetWarmUpKey(3), nullptr);
  EXPECT_EQ(shaders.GetBuiltCount(), QyShaderManager::WARM_UP_KEYS + 1)
      << "released shaders are not found again";
}

TEST(QyShaderManagerTest, KeysPastTheBucketsShareOneShaderAndStoreNothing) {
  QyShaderManager shaders;
  // Generator 11 set through an attribute, past the loader's clamp.
  QyShader* first = shaders.GetShader(nullptr, MakeShaderKey(11u << 1, 0, 0, 0x1), nullptr);
  // Word 0 is 22 for the first key, the lowest value past the buckets, and 0xFFE here, the highest
  // with list bit 0.
  QyShader* second = shaders.GetShader(nullptr, MakeShaderKey(0x7FFu << 1, 0, 0, 0x1), nullptr);
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first, second);
  EXPECT_EQ(first->GetVertexShader(), 0u);
  EXPECT_EQ(shaders.GetBuiltCount(), 0u);
}

TEST(QyShaderManagerTest, WarmUpBuildsOneDistinctKeyPerCallAndStopsAtTheEnd) {
  EXPECT_EQ(QyShaderManager::GetWarmUpKey(0), MakeShaderKey(2, 0, 0, 0));
  EXPECT_EQ(QyShaderManager::GetWarmUpKey(5), MakeShaderKey(0x100e, 0xcd22, 0, 0x4231));
  EXPECT_EQ(QyShaderManager::GetWarmUpKey(10), MakeShaderKey(0x20006, 2, 2, 0x1111));
  EXPECT_EQ(QyShaderManager::GetWarmUpKey(250), MakeShaderKey(0xe, 0xcd71, 0, 0x4131));
  std::set<std::tuple<std::uint32_t, std::uint32_t, std::uint32_t, std::uint32_t>> seen;
  std::uint32_t custom = 0;
  for (std::uint32_t row = 0; row < QyShaderManager::WARM_UP_KEYS; ++row) {
    const QyShaderKey& key = QyShaderManager::GetWarmUpKey(row);
    const std::uint32_t generator = key.GetGeneratorIndex();
    // Generators 1-10 give bucket numbers up to 10 x 2 + 1 = 21, so no row falls to the shared
    // shader, which would leave the build count short.
    EXPECT_GE(generator, 1u) << row;
    EXPECT_LE(generator, 10u) << row;
    custom += key.GetListBit();
    // A tuple, because QyShaderKey defines equality but no ordering for std::set.
    seen.emplace(key.m_auiWords[0], key.m_auiWords[1], key.m_auiWords[2], key.m_auiWords[3]);
  }
  EXPECT_EQ(custom, 6u);
  EXPECT_EQ(seen.size(), QyShaderManager::WARM_UP_KEYS);

  QyShaderManager shaders;
  for (std::uint32_t i = 0; i < QyShaderManager::WARM_UP_KEYS + 3; ++i) shaders.WarmUpOne();
  EXPECT_EQ(shaders.GetWarmUpPosition(), QyShaderManager::WARM_UP_KEYS);
  EXPECT_EQ(shaders.GetBuiltCount(), QyShaderManager::WARM_UP_KEYS);
  shaders.ReleaseAll();
  // ReleaseAll leaves the warm-up position at 251, which alone would stop WarmUpOne; Init rewinds
  // it so that only the off switch can.
  shaders.Init();
  shaders.SetWarmUpOff(true);
  shaders.WarmUpOne();
  EXPECT_EQ(shaders.GetBuiltCount(), 0u);
}

/// Key composition of a section, through `SetRenderStates`.
class QyShaderKeyCompositionTest : public ::testing::Test {
 protected:
  QyShaderKeyCompositionTest() { section.m_RenderParams.Init(); }

  QyShaderManager shaders;
  QyDeferredSection section;
  QyDefMaterialNode material;
};

TEST_F(QyShaderKeyCompositionTest, GeneratorZeroDrawsWithOneAndTheAlternateKeepsZero) {
  material.GetKey().m_auiWords[0] = 0;
  ASSERT_EQ(material.SetRenderStates(section), 1);
  EXPECT_EQ(material.GetKey().GetGeneratorIndex(), 1u);
  EXPECT_EQ(material.GetAlternateKey().GetGeneratorIndex(), 0u);
  EXPECT_EQ(material.GetAlternateKey().m_auiWords[0] >> 29, 1u);
  EXPECT_NE(material.GetCachedShader(), nullptr);
  EXPECT_EQ(material.GetCachedAlternateShader(), nullptr);
}

TEST_F(QyShaderKeyCompositionTest, LightCountsAndStagesFillTheKeyWords) {
  // Counts come in as nibbles and leave as three bits each, hence the limit of 7: nibble 0 goes to
  // bits 17-19 of word 0, nibble 1 to bits 20-22, nibble 3 to bits 26-28.
  section.m_RenderParams.m_uiLightCounts = 0x2 | (0x9 << 4) | (1 << 12) | (3 << 16);  // 9 point lights: 7
  for (std::uint32_t i = 0; i < 5; ++i) {
    QyMaterialTextureStage stage;
    // Low nibble the kind, next nibble the coordinate mode: stage 2 gets 0x23, which puts 3 into
    // nibble 2 of word 1 and 2 into nibble 2 of word 2.
    stage.m_uiFlags = (i + 1) | (i << 4);
    material.AddStage(stage);
  }
  ASSERT_EQ(material.SetRenderStates(section), 1);
  const QyShaderKey& key = material.GetKey();
  EXPECT_EQ((key.m_auiWords[0] >> 17) & 7u, 2u);
  EXPECT_EQ((key.m_auiWords[0] >> 20) & 7u, 7u);
  EXPECT_EQ((key.m_auiWords[0] >> 26) & 7u, 1u);
  EXPECT_EQ(key.m_auiWords[1], 0x54321u);
  EXPECT_EQ(key.m_auiWords[2], 0x43210u);
  EXPECT_EQ(key.m_auiWords[3], 0x1u);  // one position stream, nothing else
  // Holds even if a generator reduced the light counts, because GetShader writes the requested key
  // back after Build.
  EXPECT_EQ(material.GetCachedShader()->GetKey(), key);
  // A prelit material clears the light counts.
  material.SetRenderStateWord(0x841C61 | 0x4);
  ASSERT_EQ(material.SetRenderStates(section), 1);
  // The mask covers bits 12-28: the second colour stream, the carried bits and all four light
  // counts, but not the bone influences.
  EXPECT_EQ(material.GetKey().m_auiWords[0] & 0x1FFFF000u, 0u);
  material.ClearStages();
}

}  // namespace
