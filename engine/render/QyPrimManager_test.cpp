/*
 * Checks how per-frame geometry requests are grouped, counted, recycled and drawn. The first
 * fixture drives a lone manager without a device: its `Add` helper reserves room, writes vertices
 * and indices and commits, and the tests then read the open batches, runs, chunks and pool counts.
 * The second starts the whole engine on a recording device, queues geometry between `BeginWindow`
 * and `EndWindow`, and follows it into the window's buckets and on to the draw calls. Window calls
 * and frame steps are separate: `EndWindow` closes the recording, while chunks and batches return
 * to their pools through `Update` alone.
 */
#include "engine/render/QyPrimManager.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "engine/core/QyApp.h"
#include "engine/core/QyFrameState.h"
#include "engine/draw/QyDefMaterialNode.h"
#include "engine/render/QySgWindowBaseNode.h"
#include "engine/render/QyWindowManager.h"
#include "tests/support/HeadlessEngine.h"
#include "tests/support/TestPlatform.h"

namespace {

// Indices left over from an incomplete primitive count for nothing: 5 line-list indices give 2
// lines, 7 triangle-list indices 2 triangles. A strip or fan spends its first two indices before
// it has a triangle, so 6 strip indices give 4 and 2 fan indices give 0. Type 6 is past the last
// known type and gives 0.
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

/// A primitive manager on its own (no device: nothing is uploaded), with
/// two materials.
class QyPrimManagerRequestTest : public ::testing::Test {
 protected:
  enum Pool : std::uint32_t { COLOURED, TEXTURED, TWO_UV };
  // `material` is an index into the fixture's `materials`, not a node. `indices` and `vertices`
  // are independent, since `Add` wraps the indices when there are more of them than vertices.
  struct Request {
    Pool pool;
    int material;
    std::uint32_t type;
    std::uint32_t indices;
    std::uint32_t vertices;
    std::uint32_t layer;
  };

  /// Requests and commits, writing sequential indices; the reservation.
  QyPrimReservation Add(const Request& r) {
    QyPrimReservation room;
    QyNodeBase* material = materials[r.material].Get();
    bool made = false;
    if (r.pool == COLOURED) {
      made = prims.AddColouredPrimitives(material, r.type, r.indices, r.vertices, room, r.layer);
    } else if (r.pool == TEXTURED) {
      made = prims.AddPrimitives(material, r.type, r.indices, r.vertices, room, r.layer);
    } else {
      made = prims.AddPrimitivesSecondPool(material, r.type, r.indices, r.vertices, room, r.layer);
    }
    // A fatal assertion needs a function returning void, so a refused request is only recorded
    // here and the helper runs on. Its callers must therefore pass requests that fit a chunk.
    EXPECT_TRUE(made);
    // Copied before the commit, which empties the reservation it is given; the callers still need
    // the chunk, first index and first vertex.
    const QyPrimReservation kept = room;
    for (std::uint32_t i = 0; i < r.vertices; ++i)
      room.SetVertex(i, {static_cast<float>(i), 0.0f, 0.0f, 0xFF000000u | i, 0.5f, 0.25f});
    // The modulo keeps every index inside the request's own vertices, and the inner test avoids a
    // division by zero when there are none. With 9997 indices over 9000 vertices, index 9000
    // refers to vertex 0 again.
    for (std::uint32_t i = 0; i < r.indices; ++i) room.SetIndex(i, i % (r.vertices ? r.vertices : 1));
    prims.CommitPrimitives(room, r.vertices, QyPrimManager::PrimitiveCount(r.type, r.indices));
    return kept;
  }

  std::uint32_t RunCount() const {
    std::uint32_t runs = 0;
    for (std::uint32_t i = 0; i < prims.GetOpenBatchCount(); ++i) runs += prims.GetOpenBatch(i).GetRunCount();
    return runs;
  }
  // Counts distinct chunks, because two batches share one when only the layer changed between
  // their requests.
  std::uint32_t ChunkCount() const {
    std::set<const QyPrimChunk*> chunks;
    for (std::uint32_t i = 0; i < prims.GetOpenBatchCount(); ++i)
      chunks.insert(prims.GetOpenBatch(i).GetChunk());
    return static_cast<std::uint32_t>(chunks.size());
  }

  QyPrimManager prims;
  // Declared after `prims`, so these pointers are released first. Runs still in the pools hold
  // their own counted references, which keep the materials alive until the pools are destroyed.
  QyNodePtr materials[2] = {QyNodePtr(new QyDefMaterialNode), QyNodePtr(new QyDefMaterialNode)};
};

TEST_F(QyPrimManagerRequestTest, RequestsGroupIntoBatchesAndRuns) {
  constexpr std::uint32_t TS = QY_PRIMITIVE_TRIANGLESTRIP;
  constexpr std::uint32_t LS = QY_PRIM_LINESTRIP;
  constexpr std::uint32_t TL = QY_PRIM_TRIANGLELIST;
  struct Case {
    const char* name;
    std::vector<Request> requests;
    std::uint32_t batches, runs, chunks;
    // Primitives of the first run; indices used in the first batch's chunk.
    std::uint32_t firstRunPrimitives, firstChunkIndices;
  };
  // The sums follow the chunk's contents. Two strips of 4 join as 4 + 2 + 4 = 10 indices, and a
  // strip of 10 draws 8 triangles, the 4 in the middle being degenerate. Two line strips of 3 stay
  // apart, so the chunk holds 6 indices and the first run keeps its 2 lines. 9000 + 3000 exceeds
  // the capacity of 10000, so the first chunk stays at 9000 indices, or 3000 triangles.
  const Case cases[] = {
      {"two strips of one material and layer join",
       {{COLOURED, 0, TS, 4, 4, 3}, {COLOURED, 0, TS, 4, 4, 3}},
       1,
       1,
       1,
       2 + 4 + 2,
       4 + 2 + 4},
      {"textured strips join too",
       {{TEXTURED, 0, TS, 6, 6, 9}, {TEXTURED, 0, TS, 4, 4, 9}},
       1,
       1,
       1,
       4 + 4 + 2,
       6 + 2 + 4},
      {"lists of one material share a run",
       {{COLOURED, 0, TL, 3, 3, 3}, {COLOURED, 0, TL, 6, 6, 3}},
       1,
       1,
       1,
       3,
       9},
      {"a strip after a strip of another type starts a run",
       {{COLOURED, 0, LS, 3, 3, 3}, {COLOURED, 0, TS, 4, 4, 3}},
       1,
       2,
       1,
       2,
       7},
      {"line strips are never joined",
       {{COLOURED, 0, LS, 3, 3, 3}, {COLOURED, 0, LS, 3, 3, 3}},
       1,
       2,
       1,
       2,
       6},
      {"another material starts a run",
       {{COLOURED, 0, TS, 4, 4, 3}, {COLOURED, 1, TS, 4, 4, 3}},
       1,
       2,
       1,
       2,
       8},
      {"another layer starts a batch in the same chunk",
       {{COLOURED, 0, TL, 3, 3, 3}, {COLOURED, 0, TL, 3, 3, 10}},
       2,
       2,
       1,
       1,
       6},
      {"a request that does not fit starts a chunk and a batch",
       {{COLOURED, 0, TL, 9000, 9000, 3}, {COLOURED, 0, TL, 3000, 3000, 3}},
       2,
       2,
       2,
       3000,
       9000},
      {"each kind of chunk has its own batches",
       {{COLOURED, 0, TL, 3, 3, 3}, {TEXTURED, 0, TL, 3, 3, 3}, {TWO_UV, 0, TL, 3, 3, 3}},
       3,
       3,
       3,
       1,
       3},
  };
  for (const Case& c : cases) {
    // Drops the previous case's batches and current items. Without it a case would append to the
    // chunk and batch of the one before, and its counts would not start from zero.
    prims.BeginWindow();
    for (const Request& r : c.requests) Add(r);
    EXPECT_EQ(prims.GetOpenBatchCount(), c.batches) << c.name;
    EXPECT_EQ(RunCount(), c.runs) << c.name;
    EXPECT_EQ(ChunkCount(), c.chunks) << c.name;
    ASSERT_GT(prims.GetOpenBatchCount(), 0u) << c.name;
    const QyPrimBatch& first = prims.GetOpenBatch(0);
    EXPECT_EQ(first.GetRun(0).m_usPrimitiveCount, c.firstRunPrimitives) << c.name;
    EXPECT_EQ(first.GetChunk()->GetIndicesUsed(), c.firstChunkIndices) << c.name;
    EXPECT_EQ(first.GetLayer(), c.requests[0].layer) << c.name;
  }
}

TEST_F(QyPrimManagerRequestTest, JoiningIndicesRepeatTheLastIndexAndTheNextVertex) {
  Add({COLOURED, 0, QY_PRIMITIVE_TRIANGLESTRIP, 4, 4, 3});
  const QyPrimReservation second = Add({COLOURED, 0, QY_PRIMITIVE_TRIANGLESTRIP, 4, 4, 3});
  const QyPrimChunk& chunk = *second.m_pChunk;
  // The first strip ends in index 3 and the second starts at vertex 4, so the join is 3, 4. Each
  // triangle that touches the join repeats an index and covers no area.
  const std::uint16_t expected[10] = {0, 1, 2, 3, 3, 4, 4, 5, 6, 7};
  for (std::uint32_t i = 0; i < 10; ++i) EXPECT_EQ(chunk.Indices()[i], expected[i]) << i;
  // 4 indices of the first strip plus 2 joining ones. The reservation starts after the join, so a
  // caller writes its own indices without knowing of it.
  EXPECT_EQ(second.m_usFirstIndex, 6u);
  EXPECT_EQ(second.m_usFirstVertex, 4u);
  const QyPrimitiveRun& run = prims.GetOpenBatch(0).GetRun(0);
  EXPECT_EQ(run.m_usVertexCount, 8u);
  EXPECT_EQ(run.m_usStartIndex, 0u);
}

TEST_F(QyPrimManagerRequestTest, AnOversizeRequestIsRefusedWithOneLine) {
  const std::uint32_t oversize[][2] = {{10001, 4}, {4, 10001}};
  // One count at a time is a single step over the capacity, so each limit has to refuse the
  // request by itself.
  for (const auto& sizes : oversize) {
    QyPrimReservation room;
    // A stale value, to show that a refusal clears the caller's reservation and does not merely
    // return false.
    room.m_uiIndexCount = 99;
    testing::internal::CaptureStderr();
    EXPECT_FALSE(
        prims.AddColouredPrimitives(materials[0].Get(), QY_PRIM_TRIANGLELIST, sizes[0], sizes[1], room));
    const std::string output = testing::internal::GetCapturedStderr();
    EXPECT_FALSE(room);
    EXPECT_EQ(room.m_uiIndexCount, 0u);
    EXPECT_EQ(std::count(output.begin(), output.end(), '\n'), 1) << output;
    EXPECT_NE(output.find("QyPrimManager"), std::string::npos);
    // Committing the empty reservation counts nothing anywhere.
    prims.CommitPrimitives(room, sizes[1], 5);
  }
  EXPECT_EQ(prims.GetOpenBatchCount(), 0u);
  // A request of exactly a chunk's capacity is served.
  QyPrimReservation room;
  // 9999 is the largest whole number of triangles, in indices, that fits in 10000, while the
  // vertex count meets the limit exactly.
  EXPECT_TRUE(prims.AddPrimitives(materials[0].Get(), QY_PRIM_TRIANGLELIST, 9999, 10000, room));
}

TEST_F(QyPrimManagerRequestTest, AStripJoinAtAChunksEndStaysInside) {
  // 9997 indices used: a join (2) and two more indices would end one past
  // the chunk; counted, the request goes to a new chunk.
  const QyPrimReservation first = Add({COLOURED, 0, QY_PRIMITIVE_TRIANGLESTRIP, 9997, 9000, 3});
  // The vertices would fit (9000 + 2), and so would the indices without the join (9997 + 2 =
  // 9999). Only 9997 + 2 + 2 = 10001 goes over, so this fails if the room is checked before the
  // join is counted.
  const QyPrimReservation second = Add({COLOURED, 0, QY_PRIMITIVE_TRIANGLESTRIP, 2, 2, 3});
  EXPECT_NE(second.m_pChunk, first.m_pChunk);
  EXPECT_EQ(first.m_pChunk->GetIndicesUsed(), 9997u);
  EXPECT_EQ(prims.GetOpenBatchCount(), 2u);
  // A join that fits is made in place.
  const QyPrimReservation third = Add({COLOURED, 0, QY_PRIMITIVE_TRIANGLESTRIP, 4, 4, 3});
  // Two strip indices make no triangle, yet the run they opened is still a strip that the next
  // request joins.
  EXPECT_EQ(third.m_pChunk, second.m_pChunk);
  EXPECT_EQ(second.m_pChunk->GetIndicesUsed(), 2u + 2u + 4u);
}

TEST_F(QyPrimManagerRequestTest, ACommitCountsAtMostWhatWasReserved) {
  QyPrimReservation room;
  ASSERT_TRUE(prims.AddColouredPrimitives(materials[0].Get(), QY_PRIM_TRIANGLELIST, 3, 3, room));
  // Taken before the commit, which clears the reservation's chunk pointer.
  QyPrimChunk* chunk = room.m_pChunk;
  prims.CommitPrimitives(room, 50, 1, 70);
  EXPECT_EQ(chunk->GetVerticesUsed(), 3u);
  EXPECT_EQ(chunk->GetIndicesUsed(), 3u);
  EXPECT_FALSE(room) << "a committed reservation is spent";
}

TEST_F(QyPrimManagerRequestTest, PoolsRecycleAfterTwoFramesAndShrinkPast600IdleFrames) {
  const QyPrimChunkPool& chunks = prims.GetChunkPool(QyPrimChunkKind::Coloured);
  // Two chunks in one frame.
  Add({COLOURED, 0, QY_PRIM_TRIANGLELIST, 9000, 9000, 3});
  // 9000 + 9000 is more than a chunk holds, so the second request takes a chunk of its own.
  Add({COLOURED, 0, QY_PRIM_TRIANGLELIST, 9000, 9000, 3});
  prims.EndWindow();
  EXPECT_EQ(chunks.GetTotalCount(), 2u);
  // Each step moves the chunks one list on: current frame, previous frame, the one before. After
  // two steps they wait on the oldest list, and the third step frees them.
  prims.Update();
  prims.Update();
  EXPECT_EQ(chunks.GetInUseCount(), 2u) << "still drawn by the next frame";
  prims.Update();
  EXPECT_EQ(chunks.GetInUseCount(), 0u);

  // Reused, reset: a steady frame of one chunk settles on three (the frame
  // being recorded, the one being drawn and the one before) and then makes
  // no new chunk.
  for (int frame = 0; frame < 6; ++frame) {
    prims.BeginWindow();
    const QyPrimReservation room = Add({COLOURED, 0, QY_PRIM_TRIANGLELIST, 3, 3, 3});
    // Vertex 0 shows two things: the window did not append to an earlier chunk, and a reused chunk
    // came back with its used counts cleared.
    EXPECT_EQ(room.m_usFirstVertex, 0u) << frame;
    prims.EndWindow();
    prims.Update();
  }
  EXPECT_EQ(chunks.GetTotalCount(), 3u);

  // Idle: the free list's tail ages one a frame and goes after 600; then
  // the next tail starts ageing.
  for (int frame = 0; frame < 3; ++frame) prims.Update();
  EXPECT_EQ(chunks.GetInUseCount(), 0u);
  const std::uint32_t total = chunks.GetTotalCount();
  auto framesUntilShrink = [&]() {
    const std::uint32_t before = chunks.GetTotalCount();
    int frames = 0;
    // The bound ends the loop when a pool never shrinks, so the test fails instead of hanging.
    while (chunks.GetTotalCount() == before && frames < 2000) {
      prims.Update();
      ++frames;
    }
    return frames;
  };
  // An upper bound, because this tail has already aged during the steps above: its age is 4 here,
  // so it passes 600 after 597 more.
  EXPECT_LE(framesUntilShrink(), 601);
  EXPECT_EQ(chunks.GetTotalCount(), total - 1);
  // The next tail was reset when it came back: it goes after 601 more.
  EXPECT_EQ(framesUntilShrink(), 601);
  EXPECT_EQ(chunks.GetTotalCount(), total - 2);
  EXPECT_EQ(prims.GetBatchPool(0).GetInUseCount(), 0u);
}

TEST_F(QyPrimManagerRequestTest, RecycledBatchesLetTheirMaterialsGo) {
  // Taken before the request, so the fixture's own reference is part of the baseline and only the
  // run's reference shows as a difference.
  const int count = materials[1]->GetRefCount();
  Add({TEXTURED, 1, QY_PRIM_TRIANGLELIST, 3, 3, 3});
  EXPECT_EQ(materials[1]->GetRefCount(), count + 1) << "the run holds the material";
  prims.EndWindow();
  for (int frame = 0; frame < 3; ++frame) prims.Update();
  EXPECT_EQ(materials[1]->GetRefCount(), count);
}

/// The whole engine on the headless device, its first reset done.
class QyPrimManagerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(engine.OpenFocusedMainWindow());
    ASSERT_EQ(engine.App().InitManagers(), 1);
    QyWindowManager::Get().SetActive(1);
    QyWindowManager::Get().Frame();
    ASSERT_NE(QyPrimManager::Find(), nullptr);
  }
  // Runs even when an assertion in `SetUp` stopped the test before its body.
  void TearDown() override { engine.App().ShutdownManagers(); }

  /// Queues `count` vertices at x = 0, 1, ... with indices 0, 1, ...
  static void Queue(QyNodeBase* material, std::uint32_t type, std::uint32_t count, std::uint32_t layer) {
    // A failed assertion in this helper leaves only the helper; the calling test goes on.
    QyPrimReservation room;
    ASSERT_TRUE(QyPrimManager::Find()->AddColouredPrimitives(material, type, count, count, room, layer));
    for (std::uint32_t i = 0; i < count; ++i) {
      room.SetVertex(i, QyPrimVertex{static_cast<float>(i), 2.0f, 3.0f, 0xFF102030u, 0.25f, 0.5f});
      room.SetIndex(i, i);
    }
    QyPrimManager::Find()->CommitPrimitives(room, count, QyPrimManager::PrimitiveCount(type, count));
  }

  HeadlessEngine engine;
};

TEST_F(QyPrimManagerTest, PostInitFindsTheDebugMaterialsAndMakesThePlainOne) {
  const QyPrimManager& prims = *QyPrimManager::Find();
  ASSERT_NE(prims.GetDebugMaterial3D(), nullptr);
  EXPECT_STREQ(prims.GetDebugMaterial3D()->GetName(), "Qy_Material_Debug_3D");
  ASSERT_NE(prims.GetDebugMaterial2D(), nullptr);
  EXPECT_STREQ(prims.GetDebugMaterial2D()->GetName(), "Qy_Material_Debug_2D");
  ASSERT_NE(prims.GetPlainMaterial(), nullptr);
  EXPECT_EQ(prims.GetPlainMaterial()->GetRenderStateWord(), 0x841C61u);
  EXPECT_EQ(prims.GetPlainMaterial()->GetStageCount(), 0u);
}

TEST_F(QyPrimManagerTest, EndWindowTurnsEachBatchIntoASectionAndUploadsEachChunkOnce) {
  QyWindowManager& windows = QyWindowManager::Get();
  QyPrimManager& prims = *QyPrimManager::Find();
  QySgWindowBaseNode* window = windows.GetDefaultWindow();
  QyNodePtr material(new QyDefMaterialNode);
  const int count = material->GetRefCount();
  TestGpuDevice& gpu = engine.Platform().recordingGpu();
  prims.BeginWindow();
  Queue(material.Get(), QY_PRIM_TRIANGLELIST, 3, 9);
  Queue(material.Get(), QY_PRIM_LINELIST, 4, 10);
  // Reserved and never committed: no primitives, no section.
  QyPrimReservation unused;
  // Layer 11 opens a third batch in the same chunk. It stays without primitives, so its bucket
  // must stay empty although the batch was open.
  ASSERT_TRUE(prims.AddColouredPrimitives(material.Get(), QY_PRIM_TRIANGLELIST, 3, 3, unused, 11));
  // Set just around `EndWindow`, because `Render` makes sections only in the current update window
  // and nothing without one.
  windows.SetCurrentUpdateWindow(window);
  // The device also records locks made before this point, so only the difference counts. Three
  // batches sharing one chunk must still give 3 locks, not 9.
  const std::size_t locks = gpu.CountCalls("LockBuffer(");
  prims.EndWindow();
  windows.SetCurrentUpdateWindow(nullptr);
  EXPECT_EQ(gpu.CountCalls("LockBuffer(") - locks, 3u) << "positions, colours and indices of one chunk, once";

  const std::uint32_t u = QyFrameState::GetUpdateBufferIndex();
  ASSERT_EQ(window->GetBucket(u, 9).GetCount(), 1u);
  ASSERT_EQ(window->GetBucket(u, 10).GetCount(), 1u);
  EXPECT_TRUE(window->GetBucket(u, 11).IsEmpty());
  EXPECT_EQ(prims.GetOpenBatchCount(), 0u);

  const QyDeferredSection& triangles = window->GetBucket(u, 9)[0];
  ASSERT_NE(triangles.m_pMeshPart, nullptr);
  // The layer sits in bits 5 to 12 of the kind word: layer 9 is stored as 9 << 5 = 288, and
  // shifting back and masking gives 9.
  EXPECT_EQ((triangles.m_pMeshPart->m_usKind >> 5) & 0xFFu, 9u);
  EXPECT_FALSE(triangles.m_RenderParams.m_pMaterial) << "each run carries its material";
  EXPECT_EQ(triangles.m_RenderParams.m_uiRenderFlags & 3u, 0u);
  EXPECT_EQ(triangles.m_RenderParams.m_vAmbientColour.x, 1.0f);
  const QyPrimitiveRun& run = triangles.m_pMeshPart->m_aGroups[0].m_aRuns[0];
  EXPECT_EQ(run.m_usType, QY_PRIM_TRIANGLELIST);
  EXPECT_EQ(run.m_usVertexCount, 3u);
  EXPECT_EQ(run.m_usPrimitiveCount, 1u);
  const QyRenderStreamSet& streams = *triangles.m_pStreamSet;
  const platform::GpuHandle positions = streams.m_aSets[QyRenderStreamSet::POSITION][0]->m_hBuffer;
  // 48 bytes are 3 vertices of 4 floats each. This lock comes after the upload locks were counted
  // and so does not disturb that check.
  const auto* position =
      static_cast<const float*>(gpu.LockBuffer(positions, 0, 48, platform::GPU_LOCK_READONLY));
  ASSERT_NE(position, nullptr);
  const float expected[12] = {0, 2, 3, 1, 1, 2, 3, 1, 2, 2, 3, 1};
  for (int i = 0; i < 12; ++i) EXPECT_EQ(position[i], expected[i]) << i;
  gpu.UnlockBuffer(positions);

  // Recorded in this frame, drawn by the next frame's draw jobs; the runs'
  // materials are let go when the pools recycle.
  const std::size_t draws = gpu.CountCalls("DrawIndexedPrimitive(4,0,0,3,0,1)");
  windows.Frame();
  windows.Frame();
  EXPECT_EQ(gpu.CountCalls("DrawIndexedPrimitive(4,0,0,3,0,1)"), draws + 1);
  // The line list follows the triangle in the shared chunk: lowest vertex 3, 4 vertices, first
  // index 3, 2 lines. The leading 2 is Direct3D's number for a line list, one more than
  // `QY_PRIM_LINELIST`.
  EXPECT_EQ(gpu.CountCalls("DrawIndexedPrimitive(2,0,3,4,3,2)"), 1u);
  for (int frame = 0; frame < 3; ++frame) windows.Frame();
  EXPECT_EQ(material->GetRefCount(), count);
}

TEST_F(QyPrimManagerTest, AChunkWithAnIndexPastItsVerticesIsNotDrawn) {
  QyWindowManager& windows = QyWindowManager::Get();
  QyPrimManager& prims = *QyPrimManager::Find();
  QyNodePtr material(new QyDefMaterialNode);
  prims.BeginWindow();
  QyPrimReservation room;
  ASSERT_TRUE(prims.AddColouredPrimitives(material.Get(), QY_PRIM_TRIANGLELIST, 3, 3, room, 4));
  for (std::uint32_t i = 0; i < 3; ++i) {
    room.SetVertex(i, QyPrimVertex{0.0f, 0.0f, 0.0f, 0u, 0.0f, 0.0f});
    // Gives 0, 2 and 4. Index 4 still lies inside the chunk's memory, so nothing fails while
    // writing; it is `Upload` that compares it with the 3 used vertices and returns false.
    room.SetIndex(i, i * 2);  // 4 is past the three vertices
  }
  prims.CommitPrimitives(room, 3, 1);
  windows.SetCurrentUpdateWindow(windows.GetDefaultWindow());
  prims.EndWindow();
  windows.SetCurrentUpdateWindow(nullptr);
  // The batch has a committed triangle and a window to go to, so the failed upload is what keeps
  // it out of the bucket.
  EXPECT_TRUE(windows.GetDefaultWindow()->GetBucket(QyFrameState::GetUpdateBufferIndex(), 4).IsEmpty());
}

TEST_F(QyPrimManagerTest, ASteadyFrameMakesNoNewBuffers) {
  QyWindowManager& windows = QyWindowManager::Get();
  QyPrimManager& prims = *QyPrimManager::Find();
  QyNodePtr material(new QyDefMaterialNode);
  std::size_t buffers = 0;
  for (int frame = 0; frame < 8; ++frame) {
    prims.BeginWindow();
    Queue(material.Get(), QY_PRIM_TRIANGLELIST, 3, 0);
    windows.SetCurrentUpdateWindow(windows.GetDefaultWindow());
    prims.EndWindow();
    windows.SetCurrentUpdateWindow(nullptr);
    windows.Frame();
    // The pool needs three chunks before the first one comes back, so the count is taken in the
    // fourth frame. The four frames after it must add no buffer.
    if (frame == 3) buffers = engine.Platform().recordingGpu().CountCalls("CreateVertexBuffer(");
  }
  EXPECT_EQ(engine.Platform().recordingGpu().CountCalls("CreateVertexBuffer("), buffers)
      << "chunks come back to the pools and are reused";
}

}  // namespace
