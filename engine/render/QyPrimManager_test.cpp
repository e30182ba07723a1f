#include "engine/render/QyPrimManager.h"

#include <gtest/gtest.h>

#include "engine/core/QyApp.h"
#include "engine/core/QyFrameState.h"
#include "engine/render/QyDefMaterialNode.h"
#include "engine/render/QySgWindowBaseNode.h"
#include "engine/render/QyWindowManager.h"
#include "platform/headless/HeadlessGpuDevice.h"
#include "tests/support/HeadlessEngine.h"

namespace {

TEST(QyPrimManagerRuleTest, PrimitiveCountsOfEachKind) {
  struct Case {
    std::uint32_t kind, indices, primitives;
  } cases[] = {
      {QY_PRIM_POINTLIST, 5, 5},   {QY_PRIM_LINELIST, 5, 2},     {QY_PRIM_LINESTRIP, 5, 4},
      {QY_PRIM_LINESTRIP, 1, 0},   {QY_PRIM_TRIANGLELIST, 7, 2}, {QY_PRIMITIVE_TRIANGLESTRIP, 6, 4},
      {QY_PRIM_TRIANGLEFAN, 2, 0}, {QY_PRIM_TRIANGLEFAN, 5, 3},  {6, 9, 0},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(QyPrimManager::PrimitiveCount(c.kind, c.indices), c.primitives) << c.kind << " " << c.indices;
  }
}

/// The whole engine on the headless device, its first reset done.
class QyPrimManagerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(engine.OpenMainWindow());
    engine.Platform().SwitchTo(*engine.App().GetWindow());
    platform::Message message;
    while (engine.Platform().queue().Peek(message, true)) engine.Platform().queue().Dispatch(message);
    ASSERT_EQ(engine.App().InitManagers(), 1);
    QyWindowManager::Get().SetActive(1);
    QyWindowManager::Get().Frame();
    ASSERT_NE(QyPrimManager::Find(), nullptr);
  }
  void TearDown() override { engine.App().ShutdownManagers(); }

  /// Queues `count` vertices at x = 0, 1, ... with indices 0, 1, ...
  static void Queue(QyNodeBase* material, std::uint32_t kind, std::uint32_t count, std::uint32_t layer) {
    QyPrimBatch* batch = QyPrimManager::Find()->AddPrimitives(material, kind, count, count, layer);
    for (std::uint32_t i = 0; i < count; ++i) {
      batch->FreeVertices()[i] = QyPrimVertex{static_cast<float>(i), 2.0f, 3.0f, 0xFF102030u, 0.25f, 0.5f};
      batch->FreeIndices()[i] = i;
    }
    batch->Commit(count, count);
  }

  HeadlessEngine engine;
};

TEST_F(QyPrimManagerTest, FrameEndTurnsEachFilledBatchIntoASectionOfItsLayer) {
  QyWindowManager& windows = QyWindowManager::Get();
  QyPrimManager& prims = *QyPrimManager::Find();
  QySgWindowBaseNode* window = windows.GetDefaultWindow();
  QyNodePtr material(new QyDefMaterialNode);
  const int count = material->GetRefCount();
  prims.FrameStart();
  Queue(material.Get(), QY_PRIM_TRIANGLELIST, 3, 9);
  Queue(material.Get(), QY_PRIM_LINELIST, 4, 10);
  prims.AddPrimitives(material.Get(), QY_PRIMITIVE_TRIANGLESTRIP, 4, 4, 9);  // reserved, never filled
  windows.SetCurrentUpdateWindow(window);
  prims.FrameEnd();
  windows.SetCurrentUpdateWindow(nullptr);

  const std::uint32_t u = QyFrameState::GetUpdateBufferIndex();
  ASSERT_EQ(window->GetBucket(u, 9).GetCount(), 1u);
  ASSERT_EQ(window->GetBucket(u, 10).GetCount(), 1u);
  EXPECT_EQ(prims.GetGeometryUsed(u), 2u);
  EXPECT_EQ(material->GetRefCount(), count + 2) << "each section holds the material";

  const QyDeferredSection& triangles = window->GetBucket(u, 9)[0];
  ASSERT_NE(triangles.m_pMeshPart, nullptr);
  const QyPrimitiveRun& run = triangles.m_pMeshPart->m_aGroups[0].m_aRuns[0];
  EXPECT_EQ(run.m_usType, QY_PRIM_TRIANGLELIST);
  EXPECT_EQ(run.m_usVertexCount, 3u);
  EXPECT_EQ(run.m_usPrimitiveCount, 1u);
  const QyRenderStreamSet& streams = *triangles.m_pStreamSet;
  platform::HeadlessGpuDevice& gpu = engine.Platform().recordingGpu();
  // The streams the executor binds: positions of 16 bytes, packed colours,
  // two texture coordinates, 16-bit indices.
  const platform::GpuHandle positions = streams.m_aSets[QyRenderStreamSet::POSITION][0]->m_hBuffer;
  const auto* position =
      static_cast<const float*>(gpu.LockBuffer(positions, 0, 48, platform::GPU_LOCK_READONLY));
  ASSERT_NE(position, nullptr);
  const float expected[12] = {0, 2, 3, 1, 1, 2, 3, 1, 2, 2, 3, 1};
  for (int i = 0; i < 12; ++i) EXPECT_EQ(position[i], expected[i]) << i;
  gpu.UnlockBuffer(positions);
  const platform::GpuHandle colours = streams.m_aSets[QyRenderStreamSet::COLOUR][0]->m_hBuffer;
  const auto* colour =
      static_cast<const std::uint32_t*>(gpu.LockBuffer(colours, 0, 4, platform::GPU_LOCK_READONLY));
  ASSERT_NE(colour, nullptr);
  EXPECT_EQ(*colour, 0xFF102030u);
  gpu.UnlockBuffer(colours);
  const platform::GpuHandle indices = streams.m_aIndexSets[0]->m_hBuffer;
  const auto* index =
      static_cast<const std::uint16_t*>(gpu.LockBuffer(indices, 0, 6, platform::GPU_LOCK_READONLY));
  ASSERT_NE(index, nullptr);
  EXPECT_EQ(index[2], 2u);
  gpu.UnlockBuffer(indices);

  // Recorded in this frame, drawn by the next frame's draw jobs, then let go.
  const std::size_t draws = gpu.CountCalls("DrawIndexedPrimitive(4,0,0,3,0,1)");
  windows.Frame();
  EXPECT_EQ(gpu.CountCalls("DrawIndexedPrimitive(4,0,0,3,0,1)"), draws);
  windows.Frame();
  EXPECT_EQ(gpu.CountCalls("DrawIndexedPrimitive(4,0,0,3,0,1)"), draws + 1);
  EXPECT_EQ(gpu.CountCalls("DrawIndexedPrimitive(2,0,0,4,0,2)"), 1u);
  EXPECT_EQ(material->GetRefCount(), count);
}

TEST_F(QyPrimManagerTest, ABatchWithAnIndexPastItsVerticesIsLeftOut) {
  QyWindowManager& windows = QyWindowManager::Get();
  QyPrimManager& prims = *QyPrimManager::Find();
  QyNodePtr material(new QyDefMaterialNode);
  prims.FrameStart();
  QyPrimBatch* batch = prims.AddPrimitives(material.Get(), QY_PRIM_TRIANGLELIST, 3, 3, 4);
  for (std::uint32_t i = 0; i < 3; ++i) {
    batch->FreeVertices()[i] = QyPrimVertex{0.0f, 0.0f, 0.0f, 0u, 0.0f, 0.0f};
    batch->FreeIndices()[i] = i * 2;  // 4 is past the three vertices
  }
  batch->Commit(3, 3);
  windows.SetCurrentUpdateWindow(windows.GetDefaultWindow());
  prims.FrameEnd();
  windows.SetCurrentUpdateWindow(nullptr);
  EXPECT_TRUE(windows.GetDefaultWindow()->GetBucket(QyFrameState::GetUpdateBufferIndex(), 4).IsEmpty());
}

TEST_F(QyPrimManagerTest, GeometryIsReusedOnceItsFrameHasBeenDrawn) {
  QyWindowManager& windows = QyWindowManager::Get();
  QyPrimManager& prims = *QyPrimManager::Find();
  QyNodePtr material(new QyDefMaterialNode);
  std::size_t buffers = 0;
  for (int frame = 0; frame < 6; ++frame) {
    prims.FrameStart();
    Queue(material.Get(), QY_PRIM_TRIANGLELIST, 3, 0);
    windows.SetCurrentUpdateWindow(windows.GetDefaultWindow());
    prims.FrameEnd();
    windows.SetCurrentUpdateWindow(nullptr);
    windows.Frame();
    if (frame == 2) buffers = engine.Platform().recordingGpu().CountCalls("CreateVertexBuffer(");
  }
  EXPECT_EQ(engine.Platform().recordingGpu().CountCalls("CreateVertexBuffer("), buffers)
      << "two frame indices' geometry, then no new buffers";
}

}  // namespace
