/*
 * Checks how a stored light header becomes a light definition, above all how its two cone angles
 * also yield shadow values. Build makes a one-chunk package, loads it and returns the definition;
 * the first test runs it over a table of cases and also places an instance of each. The second
 * test needs no package and looks at a definition fresh from its constructor.
 */
#include "engine/scene/QyDefLightHeader.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine/scene/QyDefLightNode.h"
#include "engine/scene/QySgLightNode.h"
#include "tests/support/LittleEndianBytes.h"
#include "tests/support/SkeletonBuilder.h"

namespace {

struct Stored {
  std::uint32_t flags;
  float inner, outer;
};

// Loads a light header with the given Flags and cone angles and builds its
// definition.
QyNodePtr Build(const Stored& stored) {
  DataPackageBuilder::Chunk chunk = DataPackageBuilder::Header(QyMakeTag("QLDH"), "Set|Lights|LGHT_sun");
  chunk.instanceSize = 192;
  std::vector<std::uint8_t>& f = chunk.fields;  // from offset 88
  for (int i = 0; i < 16; ++i) PutF32(f, 92 - 88 + 4 * i, i % 5 == 0 ? 1.0f : 0.0f);
  PutF32(f, 92 - 88 + 4 * 12, 3.0f);  // translation x
  // No animation channel: -1 is written as the unsigned word 0xFFFFFFFF and read back as signed.
  PutU32(f, 156 - 88, static_cast<std::uint32_t>(-1));
  PutU32(f, 160 - 88, stored.flags);
  PutF32(f, 164 - 88, 0.5f);
  PutF32(f, 168 - 88, 0.25f);
  PutF32(f, 172 - 88, 0.125f);
  PutF32(f, 176 - 88, 1.0f);
  PutF32(f, 180 - 88, 6.0f);
  PutF32(f, 184 - 88, stored.inner);
  PutF32(f, 188 - 88, stored.outer);
  DataPackageBuilder builder;
  builder.Add(chunk);
  const std::vector<std::uint8_t> image = builder.Build();
  std::unique_ptr<QyNodeBase> block = LoadRootBlock(image, builder.RootSize());
  // A failure here or below returns an empty pointer, which the caller's ASSERT_NE after the
  // dynamic_cast reports.
  if (!block) return QyNodePtr();
  // The header is local and gone when the definition is returned, so the callers look at the
  // definition's own values and not at its chunk header.
  QyDefLightHeader header;
  if (!header.LoadStored(*block, builder.HeaderOffset(0))) return QyNodePtr();
  header.CreateDefNode();
  return QyNodePtr(header.GetDefinition());
}

TEST(QyDefLightHeaderTest, ConeAnglesGiveTheShadowValuesWithTheEditorDefaultsMapped) {
  // The shadow radius sits in the flag word from bit 15 as a signed byte: 7 << 15 reads as 7 and
  // 0xFF << 15 as -1. The angles 44.5 and 90.5 lie just beside the two special values and must
  // pass through unchanged, since the comparison is exact.
  const struct {
    Stored stored;
    float intensity, blend;
    std::int32_t shadowRadius;
  } cases[] = {
      {{0x2 | (7u << 15), 45.0f, 90.0f}, 0.4f, 0.0f, 7},
      {{0x2, 30.0f, 60.0f}, 30.0f, 60.0f, 4},                  // radius 0 becomes 4
      {{0x2 | (0xFFu << 15), 44.5f, 90.5f}, 44.5f, 90.5f, 4},  // radius -1 becomes 4
  };
  for (const auto& c : cases) {
    QyNodePtr made = Build(c.stored);
    auto* light = dynamic_cast<QyDefLightNode*>(made.Get());
    ASSERT_NE(light, nullptr);
    // The angle is streamed so that a failure names the table row it came from.
    EXPECT_EQ(light->GetShadowIntensity(), c.intensity) << c.stored.inner;
    EXPECT_EQ(light->GetShadowBlend(), c.blend) << c.stored.outer;
    EXPECT_EQ(light->GetInnerConeAngle(), c.stored.inner);
    EXPECT_EQ(light->GetOuterConeAngle(), c.stored.outer);
    EXPECT_EQ(light->GetShadowRadius(), c.shadowRadius);
    EXPECT_EQ(light->GetType(), QY_LIGHTTYPE_POINT);
    EXPECT_EQ(light->GetColour()[1], 0.25f);
    EXPECT_EQ(light->GetRadius(), 6.0f);
    EXPECT_EQ(light->GetMatrix().m[3][0], 3.0f);
    EXPECT_STREQ(light->GetName(), "Set|Lights|LGHT_sun");

    // An instance starts with the definition's colour and radius.
    QyNodePtr instance;
    light->CreateInstance(instance, 0, nullptr, nullptr);
    auto* placed = dynamic_cast<QySgLightNode*>(instance.Get());
    ASSERT_NE(placed, nullptr);
    EXPECT_EQ(placed->GetColour()[0], 0.5f);
    EXPECT_EQ(placed->GetRadius(), 6.0f);
    EXPECT_EQ(placed->GetLocalMatrix().m[3][0], 3.0f);
    placed->Detach();
    light->Detach();
  }
}

// The constructor's values differ from those of a loaded header: shadow blend is 0.5 here, while a
// stored outer angle of 90 gives 0. The radius 4 is visible in the flags, as 4 << 15 is 0x20000.
TEST(QyDefLightHeaderTest, ANewDefinitionIsAWhiteDirectionalLight) {
  QyDefLightNode light;
  EXPECT_EQ(light.GetFlags(), 0x22001u);
  EXPECT_EQ(light.GetType(), QY_LIGHTTYPE_DIRECTIONAL);
  EXPECT_EQ(light.GetDirectionSign(), 1);
  EXPECT_EQ(light.GetShadowRadius(), 4);
  EXPECT_EQ(light.GetInnerConeAngle(), 45.0f);
  EXPECT_EQ(light.GetOuterConeAngle(), 90.0f);
  EXPECT_EQ(light.GetShadowIntensity(), 0.4f);
  EXPECT_EQ(light.GetShadowBlend(), 0.5f);
  light.SetDirectionSign(-1);
  // The setter keeps -3 as it is; replacing values of 0 or less by 4 is done in CreateDefNode. The
  // type, which is read from the same flag word, must survive the negative value.
  light.SetShadowRadius(-3);
  EXPECT_EQ(light.GetDirectionSign(), -1);
  EXPECT_EQ(light.GetShadowRadius(), -3);
  EXPECT_EQ(light.GetType(), QY_LIGHTTYPE_DIRECTIONAL);
}

}  // namespace
