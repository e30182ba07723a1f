/*
 * Tests the area header from stored bytes to finished definition. PortalBytes encodes corners,
 * LoadArea wraps them in a one-chunk package and runs LoadStored, and the tests then either
 * inspect what CreateDefNode builds or check that a malformed portal array is refused. Field
 * positions are written as header offset minus 88, since the chunk's field buffer begins there.
 */
#include "engine/scene/QyDefAreaHeader.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <vector>

#include "engine/scene/QyDefAreaNode.h"
#include "engine/scene/QyPortal.h"
#include "tests/support/LittleEndianBytes.h"
#include "tests/support/SkeletonBuilder.h"

namespace {

// The stored corners of one portal: four points of (x, y, z, unused).
std::vector<std::uint8_t> PortalBytes(const std::vector<QyVector3>& corners) {
  // Sized in full and zero-filled, so the fourth float of each corner stays 0 and one portal of
  // four corners takes 64 bytes.
  std::vector<std::uint8_t> bytes(16 * corners.size());
  for (std::size_t i = 0; i < corners.size(); ++i) {
    PutF32(bytes, 16 * i, corners[i].x);
    PutF32(bytes, 16 * i + 4, corners[i].y);
    PutF32(bytes, 16 * i + 8, corners[i].z);
  }
  return bytes;
}

// Keeps the block next to the header read from it; members are destroyed in reverse order, so the
// header goes first.
struct LoadedArea {
  std::unique_ptr<QyNodeBase> block;
  std::unique_ptr<QyDefAreaHeader> header;
  bool accepted = false;
};

// An area header "Set|Areas|Hall" with bounds 0..10 on each axis, the given
// portal bytes in the slot at 152 (with or without its fix-up entry) and
// the given count at 160.
LoadedArea LoadArea(const std::vector<std::uint8_t>& portals, std::uint32_t count, bool related = true) {
  DataPackageBuilder::Chunk chunk = DataPackageBuilder::Header(QyMakeTag("QMAH"), "Set|Areas|Hall");
  chunk.instanceSize = 232;
  std::vector<std::uint8_t>& f = chunk.fields;  // from offset 88
  // The boxes, local then world, are 32 bytes apart, with the minimum at +0 and the maximum at +16
  // of each. Both get the same values, so the world box can be tested without a transform.
  for (int box = 0; box < 2; ++box) {
    for (int axis = 0; axis < 3; ++axis) PutF32(f, 32 * box + 4 * axis, 0.0f);
    for (int axis = 0; axis < 3; ++axis) PutF32(f, 32 * box + 16 + 4 * axis, 10.0f);
  }
  PutU32(f, 160 - 88, count);
  PutU32(f, 164 - 88, 7);
  PutU32(f, 168 - 88, 3);      // render block id
  PutU32(f, 196 - 88, 0x55);   // fog word
  PutF32(f, 200 - 88, 2.0f);   // FogNear
  PutF32(f, 204 - 88, 30.0f);  // FogFar
  PutF32(f, 216 - 88, 0.5f);   // FogColour red
  // With no portal bytes the slot gets no array at all, which lets a test store a count that
  // nothing backs.
  if (!portals.empty()) chunk.arrays.push_back({152, portals, {}, related});
  DataPackageBuilder builder;
  builder.Add(chunk);
  const std::vector<std::uint8_t> image = builder.Build();
  LoadedArea loaded;
  loaded.block = LoadRootBlock(image, builder.RootSize());
  loaded.header = std::make_unique<QyDefAreaHeader>();
  // A block that failed to load counts as not accepted, and the header is then never asked to read
  // it.
  loaded.accepted = loaded.block && loaded.header->LoadStored(*loaded.block, builder.HeaderOffset(0));
  return loaded;
}

// The first portal is an upright rectangle at x = 10, with y from 1 to 4; the second repeats one
// point four times and so spans no area.
TEST(QyDefAreaHeaderTest, BuildsAnAreaWithItsBoundsFogAndPortals) {
  const std::vector<QyVector3> corners = {{10, 1, 2}, {10, 4, 2}, {10, 4, -2}, {10, 1, -2},
                                          {5, 0, 10}, {5, 0, 10}, {5, 0, 10},  {5, 0, 10}};
  LoadedArea loaded = LoadArea(PortalBytes(corners), 2);
  ASSERT_TRUE(loaded.accepted);
  loaded.header->CreateDefNode();
  QyNodePtr made(loaded.header->GetDefinition());
  auto* area = dynamic_cast<QyDefAreaNode*>(made.Get());
  ASSERT_NE(area, nullptr);
  EXPECT_STREQ(area->GetName(), "Set|Areas|Hall");
  // This point lies on the maximum x and y faces, so the faces must count as inside.
  EXPECT_TRUE(area->GetBounds().Contains(QyVector3(10, 10, 0)));
  EXPECT_EQ(area->GetAreaWord(), 7u);
  EXPECT_EQ(area->GetFogWord(), 0x55u);
  EXPECT_EQ(area->GetFogFar(), 30.0f);
  EXPECT_EQ(area->GetFogColour().x, 0.5f);
  EXPECT_EQ(area->GetRenderBlock().m_iId, 3);
  EXPECT_EQ(area->GetChannelIndex(), -1);
  ASSERT_EQ(area->GetPortalCount(), 2u);
  const QyPortal& opening = *area->GetPortal(0);
  EXPECT_EQ(opening.GetCornerCount(), 4u);
  // The plane is -x + 10 = 0: zero on the opening at x = 10 and positive for smaller x, where the
  // hall lies.
  EXPECT_FLOAT_EQ(opening.GetPlane().x, -1.0f);  // facing into the hall
  EXPECT_FLOAT_EQ(opening.GetPlane().d, 10.0f);
  // The mean of the corner heights: (1 + 4 + 4 + 1) / 4 = 2.5.
  EXPECT_FLOAT_EQ(opening.GetCentre().y, 2.5f);
  EXPECT_EQ(opening.GetMatchIndex(), -1);
  EXPECT_EQ(opening.GetTarget(), nullptr);
  // A portal of one point has the degenerate plane.
  const QyPlane& flat = area->GetPortal(1)->GetPlane();
  EXPECT_EQ(flat.x, 1.0f);
  EXPECT_EQ(flat.d, 0.0f);
  area->Detach();
}

// One valid portal is the base case, and each refusal changes one thing about it. A count of 1000
// asks for 64000 bytes where 64 are stored. For 0xFFFFFFFF the size cut to 32 bits would be
// 0xFFFFFFC0, or -64, and the end would seem to lie before the array.
TEST(QyDefAreaHeaderTest, PortalsMustComeFromTheirSlotAndFitTheBlock) {
  const std::vector<std::uint8_t> one = PortalBytes({{0, 0, 0}, {0, 1, 0}, {0, 1, 1}, {0, 0, 1}});
  EXPECT_TRUE(LoadArea(one, 1).accepted);
  EXPECT_TRUE(LoadArea({}, 0).accepted);
  EXPECT_FALSE(LoadArea({}, 1).accepted) << "a count without an array";
  EXPECT_FALSE(LoadArea(one, 1, false).accepted) << "an array without a fix-up entry";
  EXPECT_FALSE(LoadArea(one, 1000).accepted) << "an array past the block";
  EXPECT_FALSE(LoadArea(one, 0xFFFFFFFFu).accepted) << "a count whose size overflows 32 bits";
}

// Loading takes the floats as stored, so a NaN corner is accepted and has to be handled when the
// geometry is computed. One bad coordinate out of twelve must be enough to give the fallback
// plane.
TEST(QyDefAreaHeaderTest, CornersThatAreNotNumbersGiveTheDegeneratePlane) {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  LoadedArea loaded = LoadArea(PortalBytes({{nan, 0, 0}, {0, 1, 0}, {0, 1, 1}, {0, 0, 1}}), 1);
  ASSERT_TRUE(loaded.accepted);
  loaded.header->CreateDefNode();
  QyNodePtr made(loaded.header->GetDefinition());
  const QyPlane& plane = static_cast<QyDefAreaNode*>(made.Get())->GetPortal(0)->GetPlane();
  EXPECT_EQ(plane.x, 1.0f);
  EXPECT_EQ(plane.y, 0.0f);
  EXPECT_EQ(plane.d, 0.0f);
  made->Detach();
}

}  // namespace
