/*
 * Follows a scene's fog from a package image built in memory through the chunk header and the
 * definition to a running instance. It also checks that building the definition resets the light
 * manager's fog state.
 */
#include "engine/scene/QyDefSceneHeader.h"

#include <cstring>

#include <gtest/gtest.h>

#include "engine/scene/QyDefSceneNode.h"
#include "engine/scene/QySgSceneNode.h"
#include "tests/support/SkeletonBuilder.h"

namespace {

TEST(QyDefSceneHeaderTest, BuildsTheDefinitionWhoseInstancesCarryItsFogAndResetsTheFogState) {
  DataPackageBuilder::Chunk chunk = DataPackageBuilder::Header(QyMakeTag('Q', 'S', 'D', 'H'), "Level");
  chunk.instanceSize = 120;
  const float fog[8] = {2.0f, 40.0f, 0.1f, 0.9f, 0.25f, 0.5f, 0.75f, 1.0f};
  // The eight floats fill the 32 bytes from +88 to +119 of the 120-byte record, in the order near,
  // far, min, max and four colour values.
  chunk.fields.resize(32);
  std::memcpy(chunk.fields.data(), fog, sizeof fog);
  DataPackageBuilder builder;
  builder.Add(chunk);
  const std::vector<std::uint8_t> image = builder.Build();
  std::unique_ptr<QyNodeBase> block = LoadRootBlock(image, builder.RootSize());
  ASSERT_NE(block, nullptr);

  QyLightManager lights;
  QyFogBlock pushed;
  // A fog is already pushed, so the light manager is in use when CreateDefNode resets it.
  lights.PushFog(&pushed);
  QyDefSceneHeader header;
  ASSERT_TRUE(header.LoadStored(*block, builder.HeaderOffset(0)));
  header.CreateDefNode();
  QyNodePtr definition(header.GetDefinition());
  auto* scene = dynamic_cast<QyDefSceneNode*>(definition.Get());
  ASSERT_NE(scene, nullptr);
  EXPECT_STREQ(scene->GetName(), "Level");
  EXPECT_EQ(scene->GetFog().m_fFar, 40.0f);
  EXPECT_EQ(scene->GetFog().m_afColour[2], 0.75f);
  EXPECT_EQ(lights.GetFogFirstTime(), 1u);
  EXPECT_EQ(lights.GetCurrentFog().m_fFar, -1.0f);

  QyNodePtr instance;
  scene->CreateInstance(instance, 0, nullptr, nullptr);
  auto* runtime = dynamic_cast<QySgSceneNode*>(instance.Get());
  ASSERT_NE(runtime, nullptr);
  EXPECT_EQ(runtime->GetFog().m_fNear, 2.0f);
  EXPECT_EQ(runtime->GetFog().m_afColour[3], 1.0f);
  // With a null name and uid 0, the instance is named from the definition's name and the uid.
  EXPECT_STREQ(runtime->GetName(), "Level:0");
  runtime->Destroy(0);
}

}  // namespace
