/*
 * Checks rings of vertex buffers that stand in for a resource's position streams. The fixture
 * builds a small resource on a recording device and makes that device the current one, since the
 * code under test reaches it through the shared `QyDeviceState`. The tests then follow a ring from
 * construction through updates, a release and recreation by the registry, and finally a section
 * draw that picks it through an override. Buffer contents are read back by locking, and the calls
 * recorded on the device show whether a write took place.
 */
#include "engine/scene/QyRenderStream.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <vector>

#include "engine/core/QyNodePtr.h"
#include "engine/draw/QyDeferredSection.h"
#include "engine/draw/QyDeviceState.h"
#include "engine/draw/QyMeshPart.h"
#include "engine/scene/QyResEntity.h"
#include "tests/support/TestPlatform.h"

namespace {

/// A runtime resource of 4 vertices with two position sets on a recording
/// device.
class QyRenderStreamTest : public ::testing::Test {
 protected:
  // The order matters: the device is made current before `PostCreate` creates buffers on it, and
  // the vertex and index counts are set before `AllocateStreams`, which sizes its storage from
  // them.
  QyRenderStreamTest() : resource(new QyResEntity) {
    platform::GpuPresentParameters parameters;
    parameters.backBufferWidth = 4;
    parameters.backBufferHeight = 4;
    device.Create(platform::GpuVertexProcessing::Hardware, parameters);
    QyDeviceState::Get().SetDevice(&device);
    QyDeviceState::Get().ForgetBindings();
    Res().SetVertexCount(4);
    Res().SetIndexCount(3);
    Res().AllocateStreams(QyResEntity::POSITIONS, 2);
    Res().AllocateStreams(QyResEntity::INDICES, 1);
    for (std::uint32_t set = 0; set < 2; ++set) {
      auto data = Res().GetWritableStreamData(QyResEntity::POSITIONS, set);
      // Each byte tells its set and offset: byte 5 is 5 in set 0 and 105 in set 1. The highest
      // value is 63 + 100 = 163, so nothing wraps in a byte.
      for (std::size_t i = 0; i < data.size(); ++i) data[i] = static_cast<std::uint8_t>(i + 100 * set);
    }
    Res().PostCreate();
  }
  ~QyRenderStreamTest() override {
    // Let go while the device is still current; left to the member's own destructor, this would
    // happen after the pointer below is cleared.
    resource.Release();
    QyDeviceState::Get().SetDevice(nullptr);
  }

  QyResEntity& Res() { return *static_cast<QyResEntity*>(resource.Get()); }
  // Reads one byte back through a read-only lock; a failed lock reads as 0. The lock goes through
  // the recording device too, so the tests count `LockBuffer(` before they call this.
  std::uint8_t ByteOf(const QyD3dRenderStream* holder, std::uint32_t at) {
    auto* data =
        static_cast<std::uint8_t*>(device.LockBuffer(holder->m_hBuffer, 0, 0, platform::GPU_LOCK_READONLY));
    const std::uint8_t value = data ? data[at] : 0;
    if (data) device.UnlockBuffer(holder->m_hBuffer);
    return value;
  }

  TestGpuDevice device;
  QyNodePtr resource;
};

TEST_F(QyRenderStreamTest, ARingMakesDynamicRegisteredBuffersFilledWithItsPositionSet) {
  const std::uint32_t registered = QyRenderStreamRegistry::Get().GetCount();
  {
    QyRenderStream stream(1, &Res(), 3);
    EXPECT_NE(Res().GetResourceFlags() & QY_RESENTITY_DYNAMIC, 0);
    EXPECT_EQ(stream.GetBufferCount(), 3u);
    EXPECT_EQ(stream.GetDrawIndex(), 0u);
    EXPECT_EQ(stream.GetWriteIndex(), 1u);
    EXPECT_EQ(stream.GetVertexCount(), 4u);
    EXPECT_EQ(QyRenderStreamRegistry::Get().GetCount(), registered + 3);
    // Every buffer of the ring starts with the bytes of set 1, so a draw before the first update
    // already has valid positions.
    for (std::uint32_t i = 0; i < 3; ++i) EXPECT_EQ(ByteOf(stream.GetHolder(i), 5), 105);
  }
  // Leaving the scope destroyed the ring, which took its three buffers out of the registry.
  EXPECT_EQ(QyRenderStreamRegistry::Get().GetCount(), registered);
  // With one buffer there is nothing to alternate with: the written buffer is also the drawn one.
  QyRenderStream single(0, &Res(), 1);
  EXPECT_EQ(single.GetWriteIndex(), 0u);
}

TEST_F(QyRenderStreamTest, UpdateWritesTheBufferBeingWrittenThenAdvancesBothIndices) {
  QyRenderStream stream(0, &Res(), 2);
  std::vector<std::uint8_t> data(64, 0xEE);
  device.ClearCalls();
  // Elements 1 and 2 at 16 bytes each are bytes 16 to 47, so byte 16 changes while bytes 0 and 48
  // keep their initial values.
  stream.Update(data.data(), 1, 2);
  EXPECT_EQ(device.CountCalls("LockBuffer("), 1u);
  EXPECT_EQ(ByteOf(stream.GetHolder(1), 16), 0xEE);
  EXPECT_EQ(ByteOf(stream.GetHolder(1), 0), 0);  // element 0 untouched
  EXPECT_EQ(ByteOf(stream.GetHolder(1), 48), 48);
  EXPECT_EQ(stream.GetDrawIndex(), 1u);
  // With two buffers the write index wraps from 1 to 0.
  EXPECT_EQ(stream.GetWriteIndex(), 0u);
  // A range beyond the vertices writes nothing but still advances.
  device.ClearCalls();
  stream.Update(data.data(), 0, 9);
  EXPECT_EQ(device.CountCalls("LockBuffer("), 0u);
  EXPECT_EQ(stream.GetDrawIndex(), 0u);

  // The skipped update left draw at 0 and write at 1, so this locks buffer 1; the 64 bytes set
  // below are all four 16-byte elements.
  void* locked = stream.LockCurrent(0);
  ASSERT_NE(locked, nullptr);
  std::memset(locked, 0x5A, 64);
  stream.UnlockAndAdvance();
  EXPECT_EQ(ByteOf(stream.GetHolder(1), 63), 0x5A);
  EXPECT_EQ(stream.GetDrawIndex(), 1u);
}

TEST_F(QyRenderStreamTest, ReleaseAllAndRecreateAllCoverTheRings) {
  QyRenderStream stream(0, &Res(), 2);
  QyRenderStreamRegistry::Get().ReleaseAll();
  // The holder object outlives its buffer, so the same holder can be given a new one below.
  EXPECT_EQ(stream.GetHolder(0)->m_hBuffer, 0u);
  QyRenderStreamRegistry::Get().RecreateAll();
  EXPECT_NE(stream.GetHolder(0)->m_hBuffer, 0u);
  EXPECT_NE(stream.GetHolder(1)->m_hBuffer, 0u);
}

TEST(QyRenderStreamOverrideTest, LookupWalksTheAscendingPartListOncePerDraw) {
  QyNodePtr handle(new QyRenderStreamOverride);
  auto& override = *static_cast<QyRenderStreamOverride*>(handle.Get());
  EXPECT_EQ(override.Lookup(0), -1);  // empty list
  override.AddPositionStream(4, nullptr);
  override.AddPositionStream(1, nullptr);
  override.AddPositionStream(2, nullptr);
  EXPECT_EQ(override.GetPartList(), (std::vector<std::uint32_t>{1, 2, 4}));
  struct Step {
    std::uint32_t part;
    std::int32_t expected;
  };
  // The cursor moves forward: 3 is missed without losing 4, but asking for 1 after 5 fails because
  // its entry has been passed. A new draw has to reset the cursor first.
  const Step steps[] = {{0, -1}, {1, 0}, {2, 1}, {3, -1}, {4, 2}, {5, -1}, {1, -1}};
  for (const Step& step : steps) EXPECT_EQ(override.Lookup(step.part), step.expected) << step.part;
  override.ResetCursor();
  EXPECT_EQ(override.Lookup(1), 0);
  EXPECT_EQ(override.GetStream(0, 3), nullptr);
  EXPECT_EQ(override.GetStream(9, 0), nullptr);
}

TEST_F(QyRenderStreamTest, TheSectionDrawTakesStreamZeroFromTheOverridesRing) {
  auto* override = new QyRenderStreamOverride;
  QyNodePtr handle(override);
  // The ring has its own buffers, so its handle can be told apart from that of the resource's
  // position holder.
  override->AddPositionStream(0, std::make_unique<QyRenderStream>(1, &Res(), 2));
  QyRenderStream* ring = override->GetStream(0, 0);
  ASSERT_NE(ring, nullptr);
  QyMeshPart part;
  part.m_aGroups.emplace_back();
  part.m_aGroups[0].m_aRuns.emplace_back();
  part.m_aGroups[0].m_aRuns[0].m_usVertexCount = 3;
  part.m_aGroups[0].m_aRuns[0].m_usPrimitiveCount = 1;
  QyDeferredSection section;
  section.m_RenderParams.Init();
  section.m_RenderParams.m_pStreamOverride = handle;
  section.m_pMeshPart = &part;
  section.m_pStreamSet = &Res().GetStreamSet();
  section.m_iStreamOverride = 0;
  QyDrawDeferredSection(section);
  // The draw binds the ring's draw buffer, not the one being written.
  EXPECT_EQ(device.streamSource(0), ring->GetDrawHolder()->m_hBuffer);
  EXPECT_EQ(device.CountCalls("DrawIndexedPrimitive("), 1u);
  // Index -1: the resource's own positions.
  section.m_iStreamOverride = -1;
  QyDrawDeferredSection(section);
  EXPECT_EQ(device.streamSource(0), Res().GetHolder(QyResEntity::POSITIONS, 0)->m_hBuffer);
  // Drops the reference to the override that the parameters were given above.
  section.m_RenderParams.ReleaseReferences();
}

}  // namespace
