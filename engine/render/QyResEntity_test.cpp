/*
 * Drives QyResEntity from stored bytes to recorded draw sections, against a recording device and a
 * headless engine. Blocks made by EntityResourceBuilder are decoded by LoadEntityResource, and
 * PostCreate then makes and fills the device buffers. The drawing fixtures add a window, a
 * box-shaped camera, a definition and an instance, and enter them in shared engine state that
 * their destructor clears again. A drawing test attaches a resource with Use, calls Render and
 * reads the sections left in the window's buckets. A test that renders more than once clears the
 * render lists where old sections would be counted again.
 */
#include "engine/scene/QyResEntity.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <functional>
#include <limits>
#include <string>
#include <utility>
#include <vector>

#include "engine/common/QyFrustum.h"
#include "engine/common/QyPlane.h"
#include "engine/core/QyFrameState.h"
#include "engine/core/QyNodePtr.h"
#include "engine/draw/QyDeferredSection.h"
#include "engine/draw/QyDeviceState.h"
#include "engine/render/QySgWindowNode.h"
#include "engine/render/QyWindowManager.h"
#include "engine/scene/QyDefEntityNode.h"
#include "engine/scene/QyLightManager.h"
#include "engine/scene/QyRenderStream.h"
#include "engine/scene/QySgAnimatorNode.h"
#include "engine/scene/QySgEntityNode.h"
#include "tests/support/EntityResourceBuilder.h"
#include "tests/support/HeadlessEngine.h"
#include "tests/support/TestPlatform.h"

namespace {

using Damage = std::function<void(StoredBlockWriter&, const EntityResourceLayout&)>;

/// Decodes `block` as the package loader does; null when it is refused.
QyNodePtr LoadEntityResource(const std::vector<std::uint8_t>& block) {
  // No handle owns the object until LoadStoredBlock has succeeded, so a refusal there needs the
  // explicit delete. From the handle on, an early return lets the handle release it.
  auto* resource = new QyResEntity;
  if (!resource->LoadStoredBlock(block)) {
    delete resource;
    return QyNodePtr();
  }
  QyNodePtr handle(resource);
  // The order matters: pointers are fixed up first, and the stored fields are not read when that
  // fails.
  if (!resource->FixupPointers() || !resource->LoadStoredFields()) return QyNodePtr();
  return handle;
}

// The cast is unchecked and the result is dereferenced, so callers first assert that the handle is
// set.
QyResEntity& Res(const QyNodePtr& handle) {
  return *static_cast<QyResEntity*>(handle.Get());
}

/// A recording device made current for the renderer's buffers.
class QyResEntityTest : public ::testing::Test {
 protected:
  QyResEntityTest() {
    platform::GpuPresentParameters parameters;
    parameters.backBufferWidth = 4;
    parameters.backBufferHeight = 4;
    device.Create(platform::GpuVertexProcessing::Hardware, parameters);
    QyDeviceState::Get().SetDevice(&device);
  }
  // The device is a member and dies after this body, so the shared device state must stop pointing
  // at it here.
  ~QyResEntityTest() override { QyDeviceState::Get().SetDevice(nullptr); }

  /// The bytes the device holds for a buffer.
  std::vector<std::uint8_t> Read(platform::GpuHandle buffer, std::uint32_t length) {
    // A failed lock leaves `length` zero bytes rather than an empty vector, so a comparison then
    // differs by content, not by size.
    std::vector<std::uint8_t> bytes(length);
    if (void* data = device.LockBuffer(buffer, 0, length, platform::GPU_LOCK_READONLY)) {
      std::memcpy(bytes.data(), data, length);
      device.UnlockBuffer(buffer);
    }
    return bytes;
  }

  TestGpuDevice device;
};

TEST_F(QyResEntityTest, PostCreateMakesOneFilledStaticBufferPerStreamAndReleaseFreesThem) {
  // The live count is shared by the whole process, so the test compares against its starting value
  // instead of zero. The inner scope ends the handle before the final checks, which makes them
  // measure the release.
  const std::uint32_t live = QyResEntity::GetLiveCount();
  {
    QyNodePtr handle = LoadEntityResource(EntityResourceBuilder::Simple(2).Build());
    ASSERT_TRUE(handle);
    QyResEntity& resource = Res(handle);
    EXPECT_EQ(resource.GetStreamCount(QyResEntity::POSITIONS), 2u);
    EXPECT_EQ(resource.GetStreamCount(QyResEntity::INDICES), 1u);
    EXPECT_EQ(resource.GetVertexCount(), 4u);
    EXPECT_EQ(resource.PostCreate(), 1);
    EXPECT_EQ(QyResEntity::GetLiveCount(), live + 1);
    // Simple(2) has two position sets, and each further stream set takes a buffer of its own:
    // three vertex buffers of 64 bytes, one index buffer and two others make six. The 64 bytes are
    // four vertices of 16 bytes each.
    EXPECT_EQ(device.liveBuffers(), 6u);
    EXPECT_EQ(device.CountCalls("CreateVertexBuffer(64,8,1)"), 3u);  // two position sets and a normal set
    EXPECT_EQ(device.CountCalls("CreateIndexBuffer(12,8,1)"), 1u);
    for (std::uint32_t set = 0; set < 2; ++set) {
      const QyD3dRenderStream* holder = resource.GetHolder(QyResEntity::POSITIONS, set);
      ASSERT_NE(holder, nullptr);
      const auto data = resource.GetStreamData(QyResEntity::POSITIONS, set);
      EXPECT_EQ(Read(holder->m_hBuffer, 64), std::vector<std::uint8_t>(data.begin(), data.end()));
    }
    const QyRenderStreamSet& streams = resource.GetStreamSet();
    EXPECT_EQ(streams.m_aSets[QyRenderStreamSet::POSITION].size(), 2u);
    EXPECT_EQ(streams.m_aSets[QyRenderStreamSet::TEXCOORD].size(), 1u);
    EXPECT_EQ(streams.m_aIndexSets.size(), 1u);
  }
  EXPECT_EQ(QyResEntity::GetLiveCount(), live);
  EXPECT_EQ(device.liveBuffers(), 0u);
}

TEST_F(QyResEntityTest, DynamicResourceBuffersLiveInTheDefaultPoolAndTheRegistry) {
  const std::uint32_t registered = QyRenderStreamRegistry::Get().GetCount();
  {
    QyNodePtr handle =
        LoadEntityResource(EntityResourceBuilder::Simple().Flags(QY_RESENTITY_DYNAMIC).Build());
    ASSERT_TRUE(handle);
    Res(handle).PostCreate();
    // Compared with the static case the usage argument grows from 8 to 520 and the pool argument
    // falls from 1 to 0, the default pool. With one position set there are two 64-byte buffers
    // instead of three.
    EXPECT_EQ(device.CountCalls("CreateVertexBuffer(64,520,0)"), 2u);
    EXPECT_EQ(device.CountCalls("CreateIndexBuffer(12,520,0)"), 1u);
    // One position set fewer than Simple(2) leaves five buffers, and each of them adds one
    // registry entry.
    EXPECT_EQ(QyRenderStreamRegistry::Get().GetCount(), registered + 5);
    // Each is filled through a discarding lock.
    std::size_t discarding = 0;
    for (const std::string& call : device.calls()) {
      // Matches on the call's name and on its last argument, the lock flags, so offset and size do
      // not matter.
      if (call.rfind("LockBuffer(", 0) == 0 && call.ends_with(",8192)")) ++discarding;
    }
    EXPECT_EQ(discarding, 5u);
  }
  EXPECT_EQ(QyRenderStreamRegistry::Get().GetCount(), registered);
  EXPECT_EQ(device.liveBuffers(), 0u);
}

TEST_F(QyResEntityTest, FailedBufferCreationKeepsNoBufferAndSkipsTheFill) {
  device.FailNext(platform::GpuFault::Buffer, -1);
  QyNodePtr handle = LoadEntityResource(EntityResourceBuilder::Simple().Build());
  ASSERT_TRUE(handle);
  Res(handle).PostCreate();
  // The fault is switched off before the explicit fill below. That fill must therefore be skipped
  // because no buffer handle exists, not because the device still fails.
  device.FailNext(platform::GpuFault::Buffer, 0);
  EXPECT_EQ(Res(handle).GetHolder(QyResEntity::POSITIONS, 0)->m_hBuffer, 0u);
  EXPECT_EQ(device.CountCalls("LockBuffer("), 0u);
  Res(handle).FillRenderStreams(4, 6);
  EXPECT_EQ(device.CountCalls("LockBuffer("), 0u);
}

// One way to spoil a block: `damage` overwrites words of an otherwise well-formed block while it
// is built, and `name` labels the case in a failure message.
struct BadBlock {
  const char* name;
  Damage damage;
};

TEST_F(QyResEntityTest, MalformedBlocksAreRefused) {
  // The word at offset 68 of a draw node packs two signed indices, the sibling in the low half and
  // the child in the high half, with -1 for none. So 0xFFFF0005 names sibling 5, 0xFFFEFFFF names
  // child -2, and 0x0000FFFF names child 0, which makes node 0 its own child. A walk that accepted
  // the last one would not end.
  const std::vector<BadBlock> cases = {
      {"draw nodes beyond the block",
       [](StoredBlockWriter& w, const EntityResourceLayout&) { w.U32(164, 100000); }},
      {"sibling out of range",
       [](StoredBlockWriter& w, const EntityResourceLayout& l) { w.U32(l.nodeArrays[0] + 68, 0xFFFF0005u); }},
      {"negative child",
       [](StoredBlockWriter& w, const EntityResourceLayout& l) { w.U32(l.nodeArrays[0] + 68, 0xFFFEFFFFu); }},
      {"node reached twice",
       [](StoredBlockWriter& w, const EntityResourceLayout& l) { w.U32(l.nodeArrays[0] + 68, 0x0000FFFFu); }},
      {"groups beyond the block",
       [](StoredBlockWriter& w, const EntityResourceLayout& l) { w.U32(l.nodeArrays[0] + 64, 0xFFFF0000u); }},
      {"primitive list revisiting",
       [](StoredBlockWriter& w, const EntityResourceLayout& l) { w.Fixup(l.runs[0] + 24, l.runs[0]); }},
      {"stream table beyond the block",
       [](StoredBlockWriter& w, const EntityResourceLayout&) { w.U32(248, 0x10000000u); }},
      {"stream data beyond the block",
       [](StoredBlockWriter& w, const EntityResourceLayout&) { w.U32(276, 0x40000000u); }},
      {"index list beyond the block",
       [](StoredBlockWriter& w, const EntityResourceLayout&) { w.U32(280, 0xFFFFFFFFu); }},
      {"stream count without a table",
       [](StoredBlockWriter& w, const EntityResourceLayout&) { w.U32(248 + 4 * 6, 1); }},
      {"chained part beyond the block",
       [](StoredBlockWriter& w, const EntityResourceLayout&) { w.Fixup(184, w.Size() - 100); }},
      {"chained part reached twice",
       [](StoredBlockWriter& w, const EntityResourceLayout&) { w.Fixup(184, 0); }},
      {"palette counted without its bytes",
       [](StoredBlockWriter& w, const EntityResourceLayout& l) { w.U32(l.nodeArrays[0] + 80, 2); }},
      {"palette beyond the block",
       [](StoredBlockWriter& w, const EntityResourceLayout& l) {
         // The palette begins inside the block, four bytes before its end, so a check of its start
         // alone would pass; the count of 0x80000000 is what runs past the end.
         w.Fixup(l.nodeArrays[0] + 76, w.Size() - 4);
         w.U32(l.nodeArrays[0] + 80, 0x80000000u);
       }},
  };
  // Each case builds a fresh block, so damage does not add up. The undamaged load at the end shows
  // that the refusals come from the damage and not from the builder's output.
  for (const BadBlock& bad : cases) {
    SCOPED_TRACE(bad.name);
    EXPECT_FALSE(LoadEntityResource(EntityResourceBuilder::Simple().Build(bad.damage)));
  }
  // Draw nodes counted without their array.
  EntityResourceBuilder noNodes;
  EXPECT_FALSE(LoadEntityResource(
      noNodes.Build([](StoredBlockWriter& w, const EntityResourceLayout&) { w.U32(164, 1); })));
  // A block shorter than one part.
  std::vector<std::uint8_t> shortBlock = EntityResourceBuilder::Simple().Build();
  shortBlock.resize(300);
  EXPECT_FALSE(LoadEntityResource(shortBlock));
  // The well-formed block itself loads.
  EXPECT_TRUE(LoadEntityResource(EntityResourceBuilder::Simple().Build()));
}

// A skinned mesh's draw node carries its bone palette, entry to bone, and
// its blend streams; a node without one has none.
TEST_F(QyResEntityTest, ADrawNodeLoadsItsBonePalette) {
  const QyVector3 corners[4] = {{0, 0, 0}, {0, 1, 0}, {1, 1, 0}, {1, 0, 0}};
  QyNodePtr skinned = LoadEntityResource(EntityResourceBuilder::SkinnedQuad(
      {corners[0], corners[1], corners[2], corners[3]}, QyVector3(0, 0, -1), -1, {1, 0, 0, 1}, {4, 9, 255}));
  ASSERT_TRUE(skinned);
  EXPECT_TRUE(Res(skinned).IsSkinned());
  ASSERT_EQ(Res(skinned).GetDrawNodeCount(), 1u);
  // The palette bytes come back in stored order, 255 included: entry 0 is bone 4 and entry 1 is
  // bone 9.
  EXPECT_EQ(Res(skinned).GetDrawNode(0)->m_aPalette, (std::vector<std::uint8_t>{4, 9, 255}));
  EXPECT_EQ(Res(skinned).GetStreamCount(QyResEntity::BLEND_INDICES), 1u);
  EXPECT_EQ(Res(skinned).GetStreamCount(QyResEntity::BLEND_WEIGHTS), 1u);
  QyNodePtr rigid = LoadEntityResource(
      EntityResourceBuilder::Quad({corners[0], corners[1], corners[2], corners[3]}, QyVector3(0, 0, -1), -1));
  ASSERT_TRUE(rigid);
  EXPECT_TRUE(Res(rigid).GetDrawNode(0)->m_aPalette.empty());
}

TEST_F(QyResEntityTest, ChainedPartLoadsBehindTheFirstAndGetsItsIndexOwnerAndWord) {
  EntityResourceBuilder first = EntityResourceBuilder::Simple();
  first.Chain(EntityResourceBuilder::Simple(3));
  // Offset 84 is written in the first part alone, so finding 77 in the second part shows that the
  // word was handed along the chain.
  QyNodePtr handle = LoadEntityResource(
      first.Build([](StoredBlockWriter& w, const EntityResourceLayout&) { w.U32(84, 77); }));
  ASSERT_TRUE(handle);
  QyNodePtr definition(new QyDefEntityNode);
  // The definition is attached before PostCreate, the same order the drawing fixture's Use keeps,
  // so the owner is known when the chained part is set up.
  static_cast<QyDefNode*>(definition.Get())->SetResource(&Res(handle));
  Res(handle).PostCreate();
  auto* next = static_cast<QyResEntity*>(Res(handle).GetNextPart());
  ASSERT_NE(next, nullptr);
  EXPECT_EQ(next->GetPartIndex(), 1u);
  EXPECT_EQ(next->GetOwner(), definition.Get());
  EXPECT_EQ(next->GetWord84(), 77u);
  EXPECT_EQ(next->GetStreamCount(QyResEntity::POSITIONS), 3u);
  EXPECT_EQ(next->GetNextPart(), nullptr);
  // The first part has five buffers; the second has two more position sets and so seven.
  EXPECT_EQ(device.liveBuffers(), 5u + 7u);
  // Detaching the resource and then releasing the handle gives up both holds on it. The chained
  // part goes with the first, which is why the buffers of both parts are gone afterwards.
  static_cast<QyDefNode*>(definition.Get())->SetResource(nullptr);
  handle.Release();
  EXPECT_EQ(device.liveBuffers(), 0u);
}

TEST_F(QyResEntityTest, ForEachPrimitiveVisitsEveryRunDepthFirstWithoutVisibility) {
  // 0 -> child 1 (-> next 2), next 3; each run marked by its vertex count.
  EntityResourceBuilder builder;
  // The spec's default groups are cleared so that just the marked runs remain. Each mark becomes a
  // group with a single run, and its vertex count serves as the label that the visitor reads back.
  auto node = [](std::int16_t next, std::int16_t child, const std::vector<std::uint16_t>& runs) {
    EntityNodeSpec nodeDesc;
    nodeDesc.next = next;
    nodeDesc.child = child;
    nodeDesc.groups.clear();
    for (std::uint16_t mark : runs) nodeDesc.groups.push_back({EntityRunSpec{3, 0, 0, mark, 0, 1, -1}});
    return nodeDesc;
  };
  builder.Node(node(3, 1, {10, 11}));
  builder.Node(node(2, -1, {20}));
  builder.Node(node(-1, -1, {30}));
  builder.Node(node(-1, -1, {}));
  QyNodePtr handle = LoadEntityResource(builder.Build());
  ASSERT_TRUE(handle);
  std::vector<std::uint16_t> seen;
  // The callback captures nothing and gets its output vector through the `user` pointer, which it
  // must cast back to the exact type passed in below.
  Res(handle).ForEachPrimitive(
      [](QyResEntityBase&, QyPrimitiveRun& run, void* user) {
        static_cast<std::vector<std::uint16_t>*>(user)->push_back(run.m_usVertexCount);
      },
      &seen);
  // Node 0 gives 10 and 11, its child 1 gives 20, and that child's sibling 2 gives 30. Node 3
  // comes last but has no runs, so it adds nothing. No camera is set in this fixture, so the walk
  // cannot depend on one.
  EXPECT_EQ(seen, (std::vector<std::uint16_t>{10, 11, 20, 30}));
}

TEST_F(QyResEntityTest, RuntimeStreamsAreWrittenThroughFillRenderStreams) {
  QyNodePtr handle(new QyResEntity);
  QyResEntity& resource = Res(handle);
  resource.SetResourceFlags(QY_RESENTITY_DYNAMIC);
  // The flags and counts are set before the streams are allocated, and the streams before
  // PostCreate makes their buffers. Two vertices of 16 bytes give the 32 writable bytes checked
  // below.
  resource.SetVertexCount(2);
  resource.SetIndexCount(3);
  resource.AllocateStreams(QyResEntity::POSITIONS, 1);
  resource.AllocateStreams(QyResEntity::INDICES, 1);
  resource.PostCreate();
  ASSERT_EQ(resource.GetWritableStreamData(QyResEntity::POSITIONS, 0).size(), 32u);
  // This changes the resource's own copy of the data; the device buffer gets the byte when
  // FillRenderStreams runs.
  resource.GetWritableStreamData(QyResEntity::POSITIONS, 0)[5] = 0xAB;
  device.ClearCalls();
  // One vertex and three indices are asked for, so the position buffer and the index buffer are
  // locked once each. Byte 5 lies within the 16 bytes of that one vertex.
  resource.FillRenderStreams(1, 3);
  EXPECT_EQ(device.CountCalls("LockBuffer("), 2u);
  EXPECT_EQ(Read(resource.GetHolder(QyResEntity::POSITIONS, 0)->m_hBuffer, 16)[5], 0xAB);
  // A range beyond the buffer is not written.
  device.ClearCalls();
  // Three vertices exceed the two allocated, so the position buffer is left alone. The three
  // indices still fit, which accounts for the single lock.
  resource.FillRenderStreams(3, 3);
  EXPECT_EQ(device.CountCalls("LockBuffer("), 1u);
}

// --- Drawing --------------------------------------------------------------------------------

/// A camera view whose volume is the box from -10 to 10 on every axis.
class BoxView final : public QyCameraView {
 public:
  virtual ~BoxView() = default;
  BoxView() {
    // The three low bits of `i` choose the sign on x, y and z: i = 5 sets bits 0 and 2 and gives
    // the corner (10, -10, 10).
    for (int i = 0; i < 8; ++i) {
      m_Frustum.AddCorner(QyVector3(i & 1 ? 10.0f : -10.0f, i & 2 ? 10.0f : -10.0f, i & 4 ? 10.0f : -10.0f));
    }
    // Each axis gets two planes with opposite normals at distance 10, matching the corners above
    // and the box below. All three descriptions of the volume must change together.
    m_Frustum.AddPlane(QyPlane(1, 0, 0, 10));
    m_Frustum.AddPlane(QyPlane(-1, 0, 0, 10));
    m_Frustum.AddPlane(QyPlane(0, 1, 0, 10));
    m_Frustum.AddPlane(QyPlane(0, -1, 0, 10));
    m_Frustum.AddPlane(QyPlane(0, 0, 1, 10));
    m_Frustum.AddPlane(QyPlane(0, 0, -1, 10));
    m_Frustum.SetBox(QyVector3(-10, -10, -10), QyVector3(10, 10, 10));
  }
  // Both matrix getters answer the same default-built matrix; the box volume is described by the
  // frustum alone.
  const QyMatrix44& GetViewMatrix() const override { return m_View; }
  const QyMatrix44& GetViewProjectionMatrix() const override { return m_View; }
  const QyFrustum& GetFrustum() const override { return m_Frustum; }

 private:
  QyMatrix44 m_View;
  QyFrustum m_Frustum;
};

// Makes a node whose box is two units wide on each axis and centred on `x`. Seen through BoxView,
// x = 5 spans 4 to 6 and is inside, while x = 50 spans 49 to 51 and is outside. An index of -1
// means no sibling or child.
EntityNodeSpec EntityNodeAt(float x, std::int16_t next = -1, std::int16_t child = -1,
                            std::uint16_t flags = 0) {
  EntityNodeSpec nodeDesc;
  nodeDesc.boxMin = QyVector3(x - 1.0f, -1.0f, -1.0f);
  nodeDesc.boxMax = QyVector3(x + 1.0f, 1.0f, 1.0f);
  nodeDesc.next = next;
  nodeDesc.child = child;
  nodeDesc.flags = flags;
  return nodeDesc;
}

/// The engine with a window recording, the box camera and an entity
/// instance of a definition being drawn.
class QyResEntityDrawTest : public ::testing::Test {
 protected:
  QyResEntityDrawTest()
      : window(new QySgWindowNode), definition(new QyDefEntityNode), instance(new QySgEntityNode) {
    // Frame indices, window, camera and current node live outside the fixture, so they are set
    // here for each test. Render takes no arguments and finds its target through them.
    QyFrameState::SetBufferIndices(0, 1);
    QyFrameState::SetSeparateDraw(0);
    QyWindowManager::Find()->SetCurrentUpdateWindow(Window());
    QyFrameState::SetOverrideCamera(Instance(), &view);
    Instance()->SetDefinition(Definition());
    QyFrameState::GetRenderState().m_pCurrentNode = Instance();
  }
  // The shared state holds plain addresses of fixture members, such as the camera view, so it is
  // cleared before those members are destroyed.
  ~QyResEntityDrawTest() override {
    QyFrameState::GetRenderState().m_pCurrentNode = nullptr;
    QyFrameState::SetOverrideCamera(nullptr, nullptr);
    QyWindowManager::Find()->SetCurrentUpdateWindow(nullptr);
    // Recorded sections point at the resource's stream set and draw nodes, so the lists are
    // emptied before the resource is detached. `resource` is still null when a test never called
    // Use.
    Window()->ClearRenderLists();
    if (resource) Definition()->SetResource(nullptr);
    Instance()->SetAnimator(nullptr);
    Instance()->GetRenderParams().ReleaseReferences();
  }

  QySgWindowBaseNode* Window() { return static_cast<QySgWindowBaseNode*>(window.Get()); }
  QyDefEntityNode* Definition() { return static_cast<QyDefEntityNode*>(definition.Get()); }
  QySgEntityNode* Instance() { return static_cast<QySgEntityNode*>(instance.Get()); }
  QyResEntity& Resource() { return Res(resource); }

  // Loads, attaches and creates in the order drawing needs. Assigning `resource` drops the handle
  // to the previous one, so a test that calls this again first sets the definition's resource to
  // null. The return type must stay void because ASSERT_TRUE returns without a value.
  void Use(const EntityResourceBuilder& builder) {
    resource = LoadEntityResource(builder.Build());
    ASSERT_TRUE(resource);
    Definition()->SetResource(&Resource());
    Resource().PostCreate();
  }

  /// The sections recorded in `layer`.
  std::vector<const QyDeferredSection*> Sections(std::uint32_t layer = 0) {
    // The pointers reach into the bucket itself, so they must be read before the render lists are
    // cleared.
    std::vector<const QyDeferredSection*> out;
    QyRenderBucket& bucket = Window()->GetBucket(0, layer);
    for (std::uint32_t i = 0; i < bucket.GetCount(); ++i) out.push_back(&bucket[i]);
    return out;
  }
  /// The draw-node indices the sections of `layer` name.
  std::vector<std::uint32_t> Drawn(std::uint32_t layer = 0) {
    std::vector<std::uint32_t> out;
    // The index is the distance from the start of the first part's draw-node array. It has a
    // meaning only for sections of that part; for a chained part, compare the node pointers
    // instead.
    for (const QyDeferredSection* section : Sections(layer)) {
      out.push_back(static_cast<std::uint32_t>(static_cast<const QyEntityDrawNode*>(section->m_pMeshPart) -
                                               Resource().GetDrawNodes().data()));
    }
    return out;
  }

  // Declared first and so destroyed last: the handles and the nodes they hold are released while
  // the engine still stands.
  HeadlessEngine engine;
  BoxView view;
  QyNodePtr window;
  QyNodePtr definition;
  QyNodePtr instance;
  QyNodePtr resource;
};

TEST_F(QyResEntityDrawTest, AnInvisibleNodeHidesItsChildrenNotItsSiblings) {
  EntityResourceBuilder builder;
  builder.Node(EntityNodeAt(0.0f, -1, 1));  // 0: visible, child 1
  builder.Node(EntityNodeAt(50.0f, 3, 2));  // 1: outside, child 2, next 3
  builder.Node(EntityNodeAt(0.0f));         // 2: inside but under 1
  builder.Node(EntityNodeAt(5.0f));         // 3: sibling of 1
  Use(builder);
  Resource().Render();
  EXPECT_EQ(Drawn(), (std::vector<std::uint32_t>{0, 3}));
  const QyDeferredSection* section = Sections()[0];
  EXPECT_EQ(section->m_pRenderNode, Instance());
  EXPECT_EQ(section->m_pStreamSet, &Resource().GetStreamSet());
  // The instance has no stream override object here, which is what -1 records.
  EXPECT_EQ(section->m_iStreamOverride, -1);
}

TEST_F(QyResEntityDrawTest, DrawNodeWorldBoxesAreThoseOfTheBoundsTransform) {
  EntityResourceBuilder builder;
  builder.Node(EntityNodeAt(0.0f));
  Use(builder);
  QyMatrix44 turned;  // a quarter turn about y, scaled, mirrored in x, moved
  turned.m[0][0] = 0.0f, turned.m[0][2] = -1.5f;
  turned.m[1][1] = 0.3f;
  turned.m[2][0] = -2.0f, turned.m[2][2] = 0.0f;
  turned.m[3][0] = 4.1f, turned.m[3][1] = -0.7f, turned.m[3][2] = 3.3f;
  // Coefficients of both signs matter: under a negative one the box's maximum yields the
  // transformed minimum, so a transform that merely mapped the two corners would give a wrong box.
  QyMatrix44 skewed;
  skewed.m[0][1] = 0.37f, skewed.m[1][0] = -0.61f, skewed.m[2][1] = 1.9f, skewed.m[3][2] = -8.25f;
  for (const QyMatrix44& matrix : {QyMatrix44(), turned, skewed}) {
    *Instance()->GetLocalMatrixForWrite() = matrix;
    // The bounds are transformed by the world matrix, so the new local matrix has no effect until
    // this update.
    Instance()->UpdateWorldMatrix();
    QyBounds walked;
    walked.AddPoint(QyVector3(-1.3f, 0.2f, -0.9f));
    walked.AddPoint(QyVector3(2.7f, 1.1f, 0.4f));
    QyBounds expected = walked;
    // The visibility test also fills in the world box of `walked`. `expected` was copied
    // beforehand and goes through QyBounds::Transform instead. The comparisons below are exact, so
    // a rewrite of either path must keep the same floating-point results, not just close ones.
    Resource().IsDrawNodeVisible(walked, false);
    expected.Transform(Instance()->GetWorldMatrix());
    for (const auto& [got, want] : {std::pair{walked.GetWorldMin(), expected.GetWorldMin()},
                                    std::pair{walked.GetWorldMax(), expected.GetWorldMax()}}) {
      EXPECT_EQ(got.x, want.x);
      EXPECT_EQ(got.y, want.y);
      EXPECT_EQ(got.z, want.z);
    }
  }
}

TEST_F(QyResEntityDrawTest, ASkinnedResourceDrawsEveryNodeEvenLookingAway) {
  EntityResourceBuilder builder;
  // The part's bounds and the boxes of its three nodes all lie beyond the camera's limit of 10.
  // The skinned flag must therefore bypass the test of the whole part as well as the test of each
  // node.
  builder.Flags(QY_RESENTITY_SKINNED).Bounds(QyVector3(90, 90, 90), QyVector3(91, 91, 91));
  builder.Node(EntityNodeAt(100.0f, -1, 1));
  builder.Node(EntityNodeAt(200.0f, 2));
  builder.Node(EntityNodeAt(300.0f));
  Use(builder);
  Resource().Render();
  EXPECT_EQ(Drawn(), (std::vector<std::uint32_t>{0, 1, 2}));
}

TEST_F(QyResEntityDrawTest, AWholeEntityOutOfViewDrawsNoneOfItsParts) {
  EntityResourceBuilder first;
  // The node boxes of both parts are inside the view; just the first part's bounds, 50 to 51, are
  // outside. The empty result thus comes from the whole-entity flag, which stops the chain at its
  // first part.
  first.Flags(QY_RESENTITY_WHOLE).Bounds(QyVector3(50, 50, 50), QyVector3(51, 51, 51));
  first.Node(EntityNodeAt(0.0f));
  EntityResourceBuilder second;
  second.Node(EntityNodeAt(0.0f));
  first.Chain(second);
  Use(first);
  Resource().Render();
  EXPECT_TRUE(Drawn().empty());

  // Without the whole-entity flag the invisible first part still lets the
  // next one draw.
  Definition()->SetResource(nullptr);
  EntityResourceBuilder loose;
  loose.Bounds(QyVector3(50, 50, 50), QyVector3(51, 51, 51));
  loose.Node(EntityNodeAt(0.0f));
  loose.Chain(second);
  Use(loose);
  Resource().Render();
  ASSERT_EQ(Sections().size(), 1u);
  // The section is identified by its node pointer because Drawn measures from the first part's
  // array, and this node belongs to the second part.
  EXPECT_EQ(Sections()[0]->m_pMeshPart, Resource().GetNextPart()->GetDrawNode(0));
}

TEST_F(QyResEntityDrawTest, APartIsOfferedForCopiesWhenItOrTheFirstPartHasACopyFlag) {
  const struct {
    std::uint16_t first;
    std::uint16_t second;
    bool firstOffered;
    bool secondOffered;
  } cases[] = {
      {0, 0, false, false},
      {QY_RESENTITY_SKINNED | QY_RESENTITY_SHADOW_MATRIX, QY_RESENTITY_MORPH, false, false},
      // The projector manager reads the first part's flags for every part.
      {QY_RESENTITY_PROJECTOR_RECEIVE, 0, true, true},
      // The shadow manager reads those of the part holding the draw node.
      {0, QY_RESENTITY_SHADOW_RECEIVE, false, true},
      {QY_RESENTITY_SHADOW_CAST, 0, true, true},
  };
  for (const auto& c : cases) {
    if (resource) Definition()->SetResource(nullptr);
    EntityResourceBuilder first;
    first.Flags(c.first).Node(EntityNodeAt(0.0f));
    EntityResourceBuilder second;
    second.Flags(c.second).Node(EntityNodeAt(0.0f));
    first.Chain(second);
    Use(first);
    QyDeferredSection section;
    // Naming the node being drawn makes the mesh flags decide. The end of the test names another
    // node, and the section is then offered whatever the flags are.
    section.m_pRenderNode = Instance();
    EXPECT_EQ(Resource().IsOfferedForCopies(section), c.firstOffered) << c.first << " " << c.second;
    EXPECT_EQ(Resource().GetNextPart()->IsOfferedForCopies(section), c.secondOffered)
        << c.first << " " << c.second;
  }
  // A section of a node other than the one being drawn is offered, even
  // from a mesh without the flags: the managers read that node's mesh.
  Definition()->SetResource(nullptr);
  EntityResourceBuilder plain;
  plain.Node(EntityNodeAt(0.0f));
  Use(plain);
  QyNodePtr other(new QySgEntityNode);
  QyDeferredSection section;
  section.m_pRenderNode = other.Get();
  EXPECT_TRUE(Resource().IsOfferedForCopies(section));
}

TEST_F(QyResEntityDrawTest, BucketsComeFromTheNodeTheOverrideAndFlaggedAreas) {
  EntityResourceBuilder builder;
  // The bucket number sits in the node flags from bit 5 upwards: 5 << 5 is 160 and selects bucket
  // 5, and 1 << 5 is 32 and selects bucket 1.
  builder.Node(EntityNodeAt(0.0f, 1, -1, 5 << 5));
  builder.Node(EntityNodeAt(0.0f, -1, -1, 1 << 5));
  Use(builder);
  Resource().Render();
  EXPECT_EQ(Sections(5).size(), 1u);
  EXPECT_EQ(Sections(1).size(), 1u);

  // Emptying the lists makes each following count cover one Render call.
  Window()->ClearRenderLists();
  QySharedRenderState& state = QyFrameState::GetRenderState();
  state.m_pCurrentArea = Instance();
  state.m_uiCurrentAreaFlag = 1;
  Resource().Render();
  // The area is taken back before the checks, so that the last render below depends on the id
  // alone.
  state.m_pCurrentArea = nullptr;
  state.m_uiCurrentAreaFlag = 0;
  EXPECT_EQ(Sections(22).size(), 1u);
  EXPECT_EQ(Sections(1).size(), 1u);

  Window()->ClearRenderLists();
  // An id set on the instance overrides the buckets of both nodes, so the two sections meet in
  // bucket 7.
  Instance()->GetRenderParams().m_iId = 7;
  Resource().Render();
  EXPECT_EQ(Sections(7).size(), 2u);
}

TEST_F(QyResEntityDrawTest, LightingAmbientFollowsPreLitAndRunTimeLight) {
  EntityResourceBuilder builder;
  builder.Node(EntityNodeAt(0.0f));
  Use(builder);
  struct Case {
    std::uint32_t flags;
    QyVector4 ambient;
    QyVector4 expected;
  };
  const Case cases[] = {
      {0, QyVector4(0.2f, 0.2f, 0.2f, 1.0f), QyVector4(1, 1, 1, 1)},                   // unlit: white
      {0x4000000, QyVector4(0.2f, 0.3f, 0.4f, 1.0f), QyVector4(0.2f, 0.3f, 0.4f, 1)},  // PreLit keeps its own
      {0x2000000, QyVector4(0.0f, 0.0f, 0.0f, 1.0f), QyVector4(0, 0, 0, 1)},           // no light, manager on
      {0x2000000, QyVector4(0.5f, 0.5f, 0.5f, 1.0f),
       QyVector4(0.5f, 0.5f, 0.5f, 1)},  // selected ambient kept
  };
  for (const Case& c : cases) {
    Window()->ClearRenderLists();
    // Clears both lighting bits, 0x4000000 and 0x2000000, before setting those of this case.
    // Without that, a case would inherit the bits of the one before; the other base flags are
    // kept.
    Instance()->SetBaseFlags((Instance()->GetBaseFlags() & ~0x6000000u) | c.flags);
    Instance()->GetRenderParams().m_vAmbientColour = c.ambient;
    Resource().Render();
    ASSERT_EQ(Sections().size(), 1u);
    const QyVector4& got = Sections()[0]->m_RenderParams.m_vAmbientColour;
    EXPECT_FLOAT_EQ(got.x, c.expected.x);
    EXPECT_FLOAT_EQ(got.z, c.expected.z);
    EXPECT_FLOAT_EQ(got.w, c.expected.w);
  }
}

TEST_F(QyResEntityDrawTest, GlobalRenderParametersAreCombinedIntoEachSection) {
  EntityResourceBuilder builder;
  builder.Node(EntityNodeAt(0.0f));
  Use(builder);
  QyRenderParams& global = QyRenderParams::GetGlobal();
  // The global block is one static object shared with other tests. It is restored right after
  // Render and before the ASSERT, which could leave the test early.
  const QyRenderParams saved = global;
  global.m_uiRenderFlags = 0x10;
  global.m_ColourAdd = QyVector4(0.25f, 0, 0, 0);
  global.m_ColourMul = QyVector4(0.5f, 1, 1, 1);
  Instance()->GetRenderParams().m_uiRenderFlags = 0x1;
  Instance()->GetRenderParams().m_ColourAdd = QyVector4(0.5f, 0, 0, 0);
  Resource().Render();
  global = saved;
  ASSERT_EQ(Sections().size(), 1u);
  const QySectionRenderParams& params = Sections()[0]->m_RenderParams;
  // Flags combine as 0x1 | 0x10 = 0x11, addends as 0.5 + 0.25 = 0.75, and the global multiplier of
  // 0.5 comes through unchanged because the instance's own is 1.
  EXPECT_EQ(params.m_uiRenderFlags, 0x11u);
  EXPECT_FLOAT_EQ(params.m_ColourAdd.x, 0.75f);
  EXPECT_FLOAT_EQ(params.m_ColourMul.x, 0.5f);
}

class QyResEntityMorphTest : public QyResEntityDrawTest {
 protected:
  /// An animator of `channels` deformer channels with these weights in the
  /// frame being read; a morph resource over channels first..first+count-1.
  void Morph(std::uint32_t channels, const std::vector<float>& weights, std::uint32_t first,
             std::uint32_t count) {
    animator.Reset(new QySgAnimatorNode);
    auto* node = static_cast<QySgAnimatorNode*>(animator.Get());
    node->AllocateArrays(0, channels);
    // The weights go into the channel states of the frame buffer that is being read, and must be
    // there before Render runs. `weights` may not be longer than `channels`, since the loop writes
    // one state per weight.
    QyAnimChannelState* states = node->GetChannelStates(QyGetFrameBufferIndex());
    for (std::size_t i = 0; i < weights.size(); ++i) states[i].m_fMorphWeight = weights[i];
    Instance()->SetAnimator(node);
    EntityResourceBuilder builder;
    builder.Flags(QY_RESENTITY_MORPH).Morph(first, count);
    builder.Node(EntityNodeAt(0.0f));
    Use(builder);
    Resource().Render();
  }
  std::vector<std::uint16_t> Indices() {
    // `at` throws when nothing was drawn, which fails the test instead of reading past an empty
    // list. The valid entries are the first m_usMorphCount of the array.
    const QyDeferredSection& section = *Sections().at(0);
    return std::vector<std::uint16_t>(section.m_ausMorphIndices,
                                      section.m_ausMorphIndices + section.m_usMorphCount);
  }

  QyNodePtr animator;
};

TEST_F(QyResEntityMorphTest, NineEqualWeightsKeepTheEightHighestChannelsLaterFirst) {
  Morph(9, std::vector<float>(9, 0.5f), 0, 9);
  // A section keeps at most eight weights, and on equal weights the later channel goes first. With
  // nine equal ones, channel 8 leads and channel 0 is the one dropped.
  EXPECT_EQ(Indices(), (std::vector<std::uint16_t>{8, 7, 6, 5, 4, 3, 2, 1}));
  EXPECT_FLOAT_EQ(Sections()[0]->m_afMorphWeights[0], 0.5f);
}

TEST_F(QyResEntityMorphTest, WeightsAreOrderedByMagnitudeKeepTheirSignAndTinyOnesAreDropped) {
  Morph(5, {0.0001f, -0.75f, 0.00011f, 0.25f, -0.0001f}, 0, 5);
  // The order by magnitude is 0.75, 0.25, 0.00011. A weight must exceed 0.0001 in magnitude, so
  // channels 0 and 4, which sit exactly on the limit, are left out, while channel 2 just passes.
  EXPECT_EQ(Indices(), (std::vector<std::uint16_t>{1, 3, 2}));
  EXPECT_FLOAT_EQ(Sections()[0]->m_afMorphWeights[0], -0.75f);
  EXPECT_FLOAT_EQ(Sections()[0]->m_afMorphWeights[1], 0.25f);
}

TEST_F(QyResEntityMorphTest, ChannelsOutsideTheAnimatorAreSkipped) {
  // The resource asks for channels 2 to 7 but the animator has 0 to 3, so just 2 and 3 are read.
  // The recorded indices count from the first morph channel, which turns them into 0 and 1.
  Morph(4, {0.0f, 0.0f, 0.5f, 0.25f}, 2, 6);
  EXPECT_EQ(Indices(), (std::vector<std::uint16_t>{0, 1}));
}

TEST_F(QyResEntityDrawTest, TheOverrideIndexNamesThePartOrIsMinusOne) {
  EntityResourceBuilder first;
  first.Node(EntityNodeAt(0.0f));
  EntityResourceBuilder second;
  second.Node(EntityNodeAt(0.0f));
  first.Chain(second);
  Use(first);
  auto* override = new QyRenderStreamOverride;
  // The parameter block holds the object from here on; the fixture's destructor lets it go with
  // the other references.
  Instance()->GetRenderParams().m_pStreamOverride.Reset(override);
  // The first argument is a part index. The mesh has parts 0 and 1, so the entry for part 3 finds
  // no match.
  override->AddPositionStream(1, nullptr);
  override->AddPositionStream(3, nullptr);
  // The cursor is set back after the entries are added and before Render, so that matching starts
  // at the first entry.
  override->ResetCursor();
  Resource().Render();
  ASSERT_EQ(Sections().size(), 2u);
  EXPECT_EQ(Sections()[0]->m_iStreamOverride, -1);  // part 0 is not in the list
  EXPECT_EQ(Sections()[1]->m_iStreamOverride, 0);   // part 1 is its first entry
}

class QyResEntityFogTest : public QyResEntityDrawTest {
 protected:
  // Leaves just the sections of its own render in the list, so a check of Sections()[0] after the
  // call reads the same draw as the returned constants.
  QyVector4 FogOf() {
    Window()->ClearRenderLists();
    Resource().Render();
    return Sections().at(0)->m_FogConstants;
  }
};

TEST_F(QyResEntityFogTest, FogComesFromTheStackUnlessSwitchedOffOrReversed) {
  EntityResourceBuilder builder;
  builder.Node(EntityNodeAt(0.0f));
  Use(builder);
  QyLightManager* lights = QyLightManager::Find();
  ASSERT_NE(lights, nullptr);
  // No fog on the stack: none.
  EXPECT_EQ(FogOf().z, 0.0f);

  QyFogBlock fog;
  fog.m_fNear = 10.0f;
  fog.m_fFar = 30.0f;
  fog.m_fMin = 0.25f;
  fog.m_fMax = 0.75f;
  fog.m_afColour[1] = 1.0f;
  // The stack keeps the address, not a copy: the later changes to `fog` take effect without
  // another push. `fog` must therefore outlive its time on the stack.
  lights->PushFog(&fog);
  const QyVector4 used = FogOf();
  // The constants are near, minimum, scale and range: 10, 0.25, 1 / (30 - 10) = 0.05 and 0.75 -
  // 0.25 = 0.5. A scale of 0 is how the checks in this test recognise no fog.
  EXPECT_FLOAT_EQ(used.x, 10.0f);
  EXPECT_FLOAT_EQ(used.y, 0.25f);
  EXPECT_FLOAT_EQ(used.z, 1.0f / 20.0f);
  EXPECT_FLOAT_EQ(used.w, 0.5f);
  EXPECT_FLOAT_EQ(Sections()[0]->m_Ps_FogColour.y, 1.0f);

  // Entity flag bit 1: no fog.
  Definition()->SetEntityFlags(2);
  EXPECT_EQ(FogOf().z, 0.0f);
  Definition()->SetEntityFlags(0);

  // Far below near: no fog; far equal to near: an infinite scale.
  fog.m_fFar = 5.0f;
  EXPECT_EQ(FogOf().z, 0.0f);
  fog.m_fFar = 10.0f;
  // The scale is 1 / (10 - 10), which is infinity in floating point. Equal distances thus still
  // count as fog, and the cut-off applies only when far is below near.
  EXPECT_TRUE(std::isinf(FogOf().z));

  // A window with its own fog uses it.
  fog.m_fFar = 30.0f;
  QyFogBlock own;
  own.m_fNear = 1.0f;
  own.m_fFar = 3.0f;
  own.m_fMax = 1.0f;
  own.m_afColour[0] = 1.0f;
  own.m_afColour[3] = 1.0f;
  Window()->SetFog(own);
  Window()->SetWindowFlags(Window()->GetWindowFlags() | 0x20000u);
  // The window's scale is 1 / (3 - 1) = 0.5, while the stack's block, set back to a far distance
  // of 30, would give 0.05. The red component checked next is likewise set in the window's block
  // alone.
  EXPECT_FLOAT_EQ(FogOf().z, 0.5f);
  EXPECT_FLOAT_EQ(Sections()[0]->m_Ps_FogColour.x, 1.0f);
  // Balances the push, so that the light manager does not keep the address of a local that is
  // about to end.
  lights->PopFog();
}

}  // namespace
