/*
 * Follows one locator from package bytes to debug drawing. A builder makes an image with a single
 * locator chunk, the header loads it and creates the definition, and the definition then makes a
 * runtime node. Flags, name, matrix and channel are checked on the way, and two recording targets
 * capture what the node draws.
 */
#include "engine/scene/QyDefLocatorHeader.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "engine/core/QyDebugTextTarget.h"
#include "engine/scene/QyDefLocatorNode.h"
#include "engine/scene/QySgLocatorNode.h"
#include "tests/support/LittleEndianBytes.h"
#include "tests/support/RecordingDebugManager.h"
#include "tests/support/SkeletonBuilder.h"

namespace {

// Records the arguments of each label drawn. It registers itself on construction, so it has to
// exist before the DebugRender call it is meant to observe.
struct PlacedLabels : QyDebugTextTarget {
  PlacedLabels() { RegisterAsDebugTextTarget(); }
  void DrawText3D(std::uint32_t colour, const QyVector3& point, std::int32_t /*alignment*/,
                  const char* text) override {
    texts.push_back(text);
    colours.push_back(colour);
    points.push_back(point);
  }
  std::vector<std::string> texts;
  std::vector<std::uint32_t> colours;
  std::vector<QyVector3> points;
};

TEST(QyDefLocatorHeaderTest, BuildsALocatorWhoseFlagsAreOnlyAddedTo) {
  DataPackageBuilder::Chunk chunk = DataPackageBuilder::Header(QyMakeTag("QODH"), "Set|LOCT_door");
  chunk.instanceSize = 160;
  chunk.baseFlags = 0;                          // flag mask 0: nothing is added, nothing cleared
  std::vector<std::uint8_t>& f = chunk.fields;  // from offset 88
  // The fields vector starts at header offset 88, so 88 is subtracted from each offset to keep the
  // header's own numbers readable.
  PutU32(f, 88 - 88, 0x5);
  // Indices 0, 5, 10 and 15 are the diagonal, which makes an identity matrix.
  for (int i = 0; i < 16; ++i) PutF32(f, 92 - 88 + 4 * i, i % 5 == 0 ? 1.0f : 0.0f);
  // Index 13 is row 3, column 1, the value read back below as m[3][1].
  PutF32(f, 92 - 88 + 4 * 13, 2.5f);  // translation y
  PutU32(f, 156 - 88, 3);
  DataPackageBuilder builder;
  builder.Add(chunk);
  const std::vector<std::uint8_t> image = builder.Build();
  std::unique_ptr<QyNodeBase> block = LoadRootBlock(image, builder.RootSize());
  ASSERT_NE(block, nullptr);
  QyDefLocatorHeader header;
  ASSERT_TRUE(header.LoadStored(*block, builder.HeaderOffset(0)));
  header.CreateDefNode();
  QyNodePtr definition(header.GetDefinition());
  auto* locator = dynamic_cast<QyDefLocatorNode*>(definition.Get());
  ASSERT_NE(locator, nullptr);
  // Enabled, ActiveRender and ActiveUpdate stay as a new definition has them.
  EXPECT_EQ(locator->GetBaseFlags() & 0x181u, QyDefLocatorNode().GetBaseFlags() & 0x181u);
  EXPECT_STREQ(locator->GetName(), "Set|LOCT_door");
  EXPECT_EQ(locator->GetMatrix().m[3][1], 2.5f);
  EXPECT_EQ(locator->GetChannelIndex(), 3);
  EXPECT_EQ(header.GetDefinition(), locator);

  QyNodePtr instance;
  // The stored channel 3 has been checked by now; the instance is made with -1, the value a header
  // holds before loading.
  locator->SetChannelIndex(-1);
  locator->CreateInstance(instance, 0, nullptr, nullptr);
  auto* placed = dynamic_cast<QySgLocatorNode*>(instance.Get());
  ASSERT_NE(placed, nullptr);
  EXPECT_EQ(placed->GetLocalMatrix().m[3][1], 2.5f);
  // With a null name, the instance is named after its definition, followed by a colon and the uid
  // 0.
  EXPECT_STREQ(placed->GetName(), "Set|LOCT_door:0");

  // Its debug drawing: the label a little above it, then its axes.
  RecordingDebugManager debug;
  PlacedLabels labels;
  // The world matrix is brought up to date before drawing, as the label is expected at the placed
  // height.
  placed->UpdateWorldMatrix();
  placed->DebugRender();
  ASSERT_EQ(labels.texts.size(), 1u);
  // The label drops the "Set|" part of the name and shows the raised height: 2.5 + 0.01 = 2.51.
  EXPECT_EQ(labels.texts[0], "(LOCT_door:0), 0.00, 2.51, 0.00");
  EXPECT_EQ(labels.colours[0], 0x4F7F5F5Fu);
  EXPECT_FLOAT_EQ(labels.points[0].y, 2.51f);
  ASSERT_EQ(debug.axes.size(), 1u);
  EXPECT_FLOAT_EQ(debug.axes[0].size, 0.2f);
  placed->Detach();
  locator->Detach();
}

}  // namespace
