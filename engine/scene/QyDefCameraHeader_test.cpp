/*
 * Tests both camera headers through packages built in memory. The first test follows distinct lens
 * values from stored bytes through the definition into a runtime camera, so a swapped or dropped
 * field shows up; the second checks that a scene camera header loads but creates nothing outside
 * viewer mode.
 */
#include "engine/scene/QyDefCameraHeader.h"

#include <cstring>

#include <gtest/gtest.h>

#include "engine/scene/QyCameraManager.h"
#include "engine/scene/QyDefCameraNode.h"
#include "engine/scene/QySgCameraHeader.h"
#include "engine/scene/QySgCameraNode.h"
#include "tests/support/SkeletonBuilder.h"

namespace {

// Writes the float's bits lowest byte first and grows the buffer with zeros when the write would
// pass its end.
void PutF32(std::vector<std::uint8_t>& bytes, std::size_t at, float value) {
  std::uint32_t bits = 0;
  std::memcpy(&bits, &value, 4);
  if (bytes.size() < at + 4) bytes.resize(at + 4, 0);
  for (int i = 0; i < 4; ++i) bytes[at + i] = static_cast<std::uint8_t>(bits >> (8 * i));
}

TEST(QyDefCameraHeaderTest, BuildsTheDefinitionAndItsInstancesWithTheStoredLens) {
  DataPackageBuilder::Chunk chunk = DataPackageBuilder::Header(QyMakeTag('Q', 'C', 'E', 'H'), "Cam");
  chunk.instanceSize = 184;
  std::vector<std::uint8_t>& f = chunk.fields;  // from offset 88
  PutF32(f, 96 - 88, 50.0f);
  PutF32(f, 100 - 88, 70.0f);
  PutF32(f, 104 - 88, 0.5f);
  PutF32(f, 108 - 88, 300.0f);
  // The transform word is an integer, but 0.0f has all bits clear and so stores the same four
  // bytes as 0.
  PutF32(f, 112 - 88, 0.0f);
  // Identity matrix: the diagonal elements are 0, 5, 10 and 15, the multiples of 5.
  for (int i = 0; i < 16; ++i) PutF32(f, 116 - 88 + 4 * i, i % 5 == 0 ? 1.0f : 0.0f);
  PutF32(f, 116 - 88 + 4 * 12, 9.0f);  // translation x
  // Brings the fields to their full 96 bytes; the channel bytes below are indexed directly, at 92
  // to 95, and need that room.
  f.resize(184 - 88, 0);
  // Four 0xFF bytes read as a signed 32-bit integer give -1.
  f[180 - 88] = f[181 - 88] = f[182 - 88] = f[183 - 88] = 0xFF;  // channel -1
  DataPackageBuilder builder;
  builder.Add(chunk);
  const std::vector<std::uint8_t> image = builder.Build();
  std::unique_ptr<QyNodeBase> block = LoadRootBlock(image, builder.RootSize());
  ASSERT_NE(block, nullptr);
  QyDefCameraHeader header;
  ASSERT_TRUE(header.LoadStored(*block, builder.HeaderOffset(0)));
  header.CreateDefNode();
  QyNodePtr definition(header.GetDefinition());
  auto* camera = dynamic_cast<QyDefCameraNode*>(definition.Get());
  ASSERT_NE(camera, nullptr);
  EXPECT_EQ(camera->GetVertFov(), 50.0f);
  EXPECT_EQ(camera->GetHorizFov(), 70.0f);
  EXPECT_EQ(camera->GetNearZ(), 0.5f);
  EXPECT_EQ(camera->GetFarZ(), 300.0f);
  EXPECT_EQ(camera->GetAspectRatio(), 0.75f);
  EXPECT_EQ(camera->GetMatrix().m[3][0], 9.0f);
  EXPECT_EQ(camera->GetChannelIndex(), -1);

  QyNodePtr instance;
  // With no name and no parent given, the values checked below come from the definition.
  camera->CreateInstance(instance, 0, nullptr, nullptr);
  auto* runtime = dynamic_cast<QySgCameraNode*>(instance.Get());
  ASSERT_NE(runtime, nullptr);
  EXPECT_EQ(runtime->GetHorizFov(), 70.0f);
  EXPECT_EQ(runtime->GetAspectRatio(), 0.75f);
  EXPECT_EQ(runtime->GetLocalMatrix().m[3][0], 9.0f);
  EXPECT_TRUE(runtime->IsProjectionDirty());
  runtime->Destroy(0);
}

TEST(QySgCameraHeaderTest, OutsideViewerModeACameraHeaderMakesNothing) {
  DataPackageBuilder::Chunk chunk = DataPackageBuilder::Header(QyMakeTag('Q', 'C', 'I', 'H'), "ViewerCam");
  chunk.instanceSize = 176;
  PutF32(chunk.fields, 164 - 88, 45.0f);
  chunk.fields.resize(176 - 88, 0);
  DataPackageBuilder builder;
  builder.Add(chunk);
  const std::vector<std::uint8_t> image = builder.Build();
  std::unique_ptr<QyNodeBase> block = LoadRootBlock(image, builder.RootSize());
  ASSERT_NE(block, nullptr);
  QyCameraManager manager;
  QySgCameraHeader header;
  // The load has to succeed, so that the missing definition is the decision of CreateDefNode and
  // not the result of a refused header.
  ASSERT_TRUE(header.LoadStored(*block, builder.HeaderOffset(0)));
  header.CreateDefNode();  // no application in viewer mode
  EXPECT_EQ(header.GetDefinition(), nullptr);
  EXPECT_EQ(manager.GetFirstSgNode(), nullptr);
}

}  // namespace
