/*
 * Runs sections through the draw on a test device that records its calls and keeps the constants
 * it was sent, then checks the counts and registers. The fixture builds a small mesh and clears
 * the state shared between tests; each test adds streams, adjusts the section or part and draws.
 * Further tests resolve a run's stored material index and take registered buffers through a device
 * reset.
 */
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine/core/QyNodeBase.h"
#include "engine/draw/QyDefMaterialNode.h"
#include "engine/draw/QyDeferredSection.h"
#include "engine/draw/QyDeviceState.h"
#include "engine/draw/QyMeshPart.h"
#include "engine/draw/QyRenderStreamRegistry.h"
#include "tests/support/TestPlatform.h"

namespace {

/// A device with a mesh of `positions` position sets and one set of every
/// other kind, and a mesh part of one triangle run.
class QyDrawDeferredSectionTest : public ::testing::Test {
 protected:
  // The device state and the last material outlive a test, so both are cleared here. Without that,
  // a value left by an earlier test could make a new one look already sent. Streams are not built
  // yet: each test chooses its own.
  QyDrawDeferredSectionTest() {
    platform::GpuPresentParameters parameters;
    parameters.backBufferWidth = 8;
    parameters.backBufferHeight = 8;
    device.Create(platform::GpuVertexProcessing::Hardware, parameters);
    QyDeviceState::Get().SetDevice(&device);
    QyDeviceState::Get().ForgetBindings();
    QyDeviceState::Get().ZeroConstants(0, 0);
    QyForgetLastMaterial();
    QyPrimitiveGroup group;
    QyPrimitiveRun run;
    // One triangle list primitive reads three indices, just what the index buffer of BuildStreams
    // holds.
    run.m_usType = 3;
    run.m_usVertexCount = 3;
    run.m_usPrimitiveCount = 1;
    group.m_aRuns.push_back(run);
    part.m_aGroups.push_back(group);
  }
  ~QyDrawDeferredSectionTest() override {
    // The device is a member and dies after this body, so the shared state must let go of its
    // address first.
    QyDeviceState::Get().SetDevice(nullptr);
    QyForgetLastMaterial();
  }

  // The vector owns the holder. The returned pointer survives later growth, since only the owning
  // pointers move, but not a clear of the vector.
  QyD3dRenderStream* Holder(std::uint32_t length) {
    holders.push_back(std::make_unique<QyD3dRenderStream>());
    holders.back()->m_uiLength = length;
    holders.back()->m_Pool = platform::GpuPool::Managed;
    holders.back()->Create();
    return holders.back().get();
  }

  // Appends to the sets, so a second call needs them emptied first. `perKind` applies to each of
  // the five kinds other than positions; 48 bytes hold three positions of 16 bytes.
  void BuildStreams(std::uint32_t positions, std::uint32_t perKind) {
    for (std::uint32_t i = 0; i < positions; ++i)
      streams.m_aSets[QyRenderStreamSet::POSITION].push_back(Holder(48));
    for (std::uint32_t kind = QyRenderStreamSet::NORMAL; kind < QyRenderStreamSet::KIND_COUNT; ++kind) {
      for (std::uint32_t i = 0; i < perKind; ++i) streams.m_aSets[kind].push_back(Holder(48));
    }
    indices = std::make_unique<QyD3dIndexRenderStream>();
    // Six bytes are three 16-bit indices.
    indices->m_uiLength = 6;
    indices->m_Pool = platform::GpuPool::Managed;
    indices->Create();
    streams.m_aIndexSets.push_back(indices.get());
  }

  // The section points to the fixture's streams and part, so changes made to them after this call
  // still reach the draw.
  QyDeferredSection Section() {
    QyDeferredSection section;
    section.m_pStreamSet = &streams;
    section.m_pMeshPart = &part;
    section.m_RenderParams.Init();
    return section;
  }

  TestGpuDevice device;
  std::vector<std::unique_ptr<QyD3dRenderStream>> holders;
  std::unique_ptr<QyD3dIndexRenderStream> indices;
  QyRenderStreamSet streams;
  QyMeshPart part;
};

TEST_F(QyDrawDeferredSectionTest, IdenticalSectionsSendTheirStateOnce) {
  BuildStreams(1, 1);
  QyNodePtr material(new QyDefMaterialNode);
  QyDeferredSection section = Section();
  section.m_RenderParams.m_pMaterial = material;
  section.m_matWVP.m[0][0] = 2.0f;
  section.m_matWVP.m[3][0] = 7.0f;  // x translation
  device.ClearCalls();
  // Each copy has its own address, so the check for the last material and section never matches
  // and the material is applied for every copy. That the device still sees each value once is the
  // work of the device state, which drops repeats.
  std::vector<QyDeferredSection> sections(1000, section);
  for (QyDeferredSection& each : sections) QyDrawDeferredSection(each);
  EXPECT_EQ(device.CountCalls("DrawIndexedPrimitive("), 1000u);
  // One position stream and one for each of the five other kinds.
  EXPECT_EQ(device.CountCalls("SetStreamSource("), 6u);  // one per stream, once
  EXPECT_EQ(device.CountCalls("SetIndices("), 1u);
  EXPECT_EQ(device.CountCalls("SetVertexShaderConstantF(0,"), 1u);
  EXPECT_EQ(device.vertexConstant(0)[0], 2.0f);
  // The generated shaders read a matrix's columns from its registers: c0
  // holds column 0, whose last entry is the x translation.
  EXPECT_EQ(device.vertexConstant(0)[3], 7.0f);
  // The x of c3 is m[0][3]. A matrix sent by rows would show the translation 7 here.
  EXPECT_EQ(device.vertexConstant(3)[0], 0.0f);
}

// The stream set exists but is empty, so this reaches the check for positions and indices, not the
// one for null pointers.
TEST_F(QyDrawDeferredSectionTest, WithoutPositionsOrIndicesNothingIsDrawn) {
  QyDeferredSection section = Section();
  QyDrawDeferredSection(section);
  EXPECT_EQ(device.CountCalls("DrawIndexedPrimitive("), 0u);
}

TEST_F(QyDrawDeferredSectionTest, StreamsStopAtFifteenAndMorphTargetsRecordWhatWasBound) {
  // Only the first position set is bound before the morphs. It takes stream 0 and the fifteen
  // other holders take 1 to 15, which leaves the next number at the limit.
  BuildStreams(9, 3);  // 1 + 5 x 3 = 16 streams wanted before the morphs
  QyDeferredSection section = Section();
  section.m_usMorphCount = 8;
  for (std::uint16_t k = 0; k < 8; ++k) section.m_ausMorphIndices[k] = k;
  QyDrawDeferredSection(section);
  EXPECT_EQ(device.CountCalls("SetStreamSource(16"), 0u);
  EXPECT_NE(device.streamSource(15), 0u);
  EXPECT_EQ(section.m_usMorphCount, 0u) << "no stream was left for a morph target";

  // With room, binding stops at a missing position set.
  streams = QyRenderStreamSet{};
  // The stream set was emptied first because it holds plain pointers to these holders.
  holders.clear();
  BuildStreams(3, 0);
  QyDeferredSection morph = Section();
  morph.m_usMorphCount = 8;
  morph.m_ausMorphIndices[0] = 0;
  morph.m_ausMorphIndices[1] = 1;
  morph.m_ausMorphIndices[2] = 7;  // no such set
  QyDrawDeferredSection(morph);
  // Indices 0 and 1 bind sets 1 and 2; index 7 asks for set 8 of three and ends the loop, so the
  // remaining entries are not read.
  EXPECT_EQ(morph.m_usMorphCount, 2u);
}

TEST_F(QyDrawDeferredSectionTest, OnePositionSetKeepsTheMorphCountAndBindsNoMorphs) {
  BuildStreams(1, 0);
  QyDeferredSection section = Section();
  section.m_usMorphCount = 3;
  device.ClearCalls();
  QyDrawDeferredSection(section);
  // The count is rewritten only when morph targets are looked for, which takes more than one
  // position set.
  EXPECT_EQ(section.m_usMorphCount, 3u);
  EXPECT_EQ(device.CountCalls("SetVertexShaderConstantF(31,"), 0u);
}

/// A skinned node whose bone matrices carry their bone index.
class Skeleton : public QyNodeBase, public QyBoneSource {
 public:
  std::uint32_t GetBoneCount() const override { return 64; }
  QyMatrix44 GetSkinMatrix(std::uint32_t bone, std::uint32_t /*frame*/) const override {
    QyMatrix44 matrix;
    // An element on the diagonal stays put when the matrix is sent by columns, so the bone index
    // shows up in x of the entry's first register.
    matrix.m[0][0] = static_cast<float>(bone);
    return matrix;
  }
};

TEST_F(QyDrawDeferredSectionTest, BonePaletteFillsAtMostTenEntriesAndSkips255) {
  BuildStreams(1, 0);
  QyNodePtr skeleton(new Skeleton);
  // Twelve entries, two more than the palette registers take. Bone 9 is the last to be sent; 33
  // and 34 fall beyond it.
  part.m_aPalette = {5, 255, 7, 1, 1, 1, 1, 1, 1, 9, 33, 34};
  QyDeferredSection section = Section();
  section.m_pRenderNode = skeleton.Get();
  QyDrawDeferredSection(section);
  EXPECT_EQ(device.vertexConstant(55)[0], 5.0f);
  // Entry 1 starts at 55 + 4 x 1 = c59. Bone 7 after it still belongs to entry 2, as a skipped
  // entry does not move the others up.
  EXPECT_EQ(device.vertexConstant(59)[0], 0.0f) << "entry 255 leaves its registers";
  EXPECT_EQ(device.vertexConstant(91)[0], 9.0f);  // entry 9, c91
  EXPECT_EQ(device.vertexConstant(95)[0], 0.0f) << "entry 10 would pass c94";
}

/// Two bones, each a distinct affine matrix: bone b has a 3 x 3 part of
/// rows (1, 2, 3), (4, 5, 6), (7, 8, 9) plus 10b and the translation
/// (20 + b, 30 + b, 40 + b).
class TwoBones : public QyNodeBase, public QyBoneSource {
 public:
  std::uint32_t GetBoneCount() const override { return 2; }
  // The values in the first three columns all differ within a matrix, so a swapped row or column
  // cannot pass unnoticed. Bone 1 has the rows (11, 12, 13), (14, 15, 16), (17, 18, 19) and the
  // translation (21, 31, 41).
  QyMatrix44 GetSkinMatrix(std::uint32_t bone, std::uint32_t /*frame*/) const override {
    QyMatrix44 matrix;
    const float offset = 10.0f * static_cast<float>(bone);
    for (int row = 0; row < 3; ++row) {
      for (int column = 0; column < 3; ++column)
        matrix.m[row][column] = static_cast<float>(row * 3 + column + 1) + offset;
    }
    matrix.m[3][0] = 20.0f + static_cast<float>(bone);
    matrix.m[3][1] = 30.0f + static_cast<float>(bone);
    matrix.m[3][2] = 40.0f + static_cast<float>(bone);
    matrix.m[3][3] = 1.0f;
    return matrix;
  }
};

TEST_F(QyDrawDeferredSectionTest, EachPaletteEntryTakesFourRegistersHoldingItsMatrixByColumns) {
  BuildStreams(1, 0);
  QyNodePtr skeleton(new TwoBones);
  part.m_aPalette = {1, 0};  // entry 0 is bone 1, entry 1 is bone 0
  QyDeferredSection section = Section();
  section.m_pRenderNode = skeleton.Get();
  const float sentinel[4] = {-1.0f, -1.0f, -1.0f, -1.0f};
  // c63 is the first register after two entries, 55 + 4 x 2. The marker is sent before the calls
  // are cleared, so it does not count among those of the draw.
  QyDeviceState::Get().SetVertexConstants(63, sentinel, 1);
  device.ClearCalls();
  QyDrawDeferredSection(section);
  // Register 55 + 4i + k holds column k of entry i's matrix: the dot
  // product of a position (x, y, z, 1) with it is the moved position's k.
  for (std::uint32_t entry = 0; entry < 2; ++entry) {
    const float bone = entry == 0 ? 1.0f : 0.0f;
    for (std::uint32_t column = 0; column < 4; ++column) {
      // For entry 0, which is bone 1, c55 should read (11, 14, 17, 21): column 0 with the x
      // translation last.
      const float* reg = device.vertexConstant(55 + 4 * entry + column);
      for (std::uint32_t row = 0; row < 3; ++row) {
        const float expected = column < 3 ? static_cast<float>(row * 3 + column + 1) + 10.0f * bone : 0.0f;
        EXPECT_EQ(reg[row], expected) << "entry " << entry << " column " << column << " row " << row;
      }
      const float translation[4] = {20.0f + bone, 30.0f + bone, 40.0f + bone, 1.0f};
      EXPECT_EQ(reg[3], translation[column]) << "entry " << entry << " column " << column;
    }
  }
  // Each matrix goes out as one call of four registers, not as four calls.
  EXPECT_EQ(device.CountCalls("SetVertexShaderConstantF(55,4)"), 1u);
  EXPECT_EQ(device.CountCalls("SetVertexShaderConstantF(59,4)"), 1u);
  EXPECT_EQ(device.vertexConstant(63)[0], -1.0f) << "two entries stop at c62";
}

TEST_F(QyDrawDeferredSectionTest, LightCountAboveThreeIsTakenAsThree) {
  BuildStreams(1, 0);
  QySectionWithLights section(Section());
  // Puts 7 in the bits from 16 up, more lights than the draw takes.
  section.m_RenderParams.m_uiLightCounts = 0x70000;
  for (std::uint32_t k = 0; k < QySectionRenderParams::LIGHT_RECORDS; ++k)
    section.m_RenderParams.m_aLights[k].m_vColour = QyVector4(1.0f + static_cast<float>(k), 0, 0, 1);
  QyDrawDeferredSection(section);
  // The third light, k = 2, has its vertex colour in c(10 + 2) and its pixel colour in c(3 + 2). A
  // fourth would land in c13.
  EXPECT_EQ(device.vertexConstant(12)[0], 3.0f);
  EXPECT_EQ(device.vertexConstant(13)[0], 0.0f) << "a fourth light is never sent";
  EXPECT_EQ(device.pixelConstant(5)[0], 3.0f);
}

TEST_F(QyDrawDeferredSectionTest, RunsOfUnknownTypeOrBeyondTheirBuffersAreSkipped) {
  BuildStreams(1, 0);  // 3 indices, no vertex count known
  // Sets the count so that the vertex range is checked as well; at 0 the case with base vertex 1
  // would be drawn.
  streams.m_uiVertexCount = 3;
  // In order: a run that fits; a type above 5; start 1 + 3 indices = 4 of 3; base 1 + 3 vertices =
  // 4 of 3; a strip whose one primitive reads 1 + 2 = 3 indices and fits; two list triangles that
  // would need 6.
  struct Case {
    std::uint16_t type, baseVertex, vertexCount, startIndex, primitives;
    bool drawn;
  } cases[] = {
      {3, 0, 3, 0, 1, true},  {6, 0, 3, 0, 1, false}, {3, 0, 3, 1, 1, false},
      {3, 1, 3, 0, 1, false}, {4, 0, 3, 0, 1, true},  {3, 0, 3, 0, 2, false},
  };
  for (const Case& c : cases) {
    QyPrimitiveRun& run = part.m_aGroups[0].m_aRuns[0];
    run.m_usType = c.type;
    run.m_usBaseVertex = c.baseVertex;
    run.m_usVertexCount = c.vertexCount;
    run.m_usStartIndex = c.startIndex;
    run.m_usPrimitiveCount = c.primitives;
    device.ClearCalls();
    QyDeferredSection section = Section();
    QyDrawDeferredSection(section);
    EXPECT_EQ(device.CountCalls("DrawIndexedPrimitive("), c.drawn ? 1u : 0u) << c.type << " " << c.startIndex;
  }
}

TEST(QyResolveRunMaterialTest, IndexBeyondTheNodeListGivesNone) {
  QyNodePtr material(new QyDefMaterialNode);
  // A null node takes up an index like any other, so the material is number 1.
  std::vector<QyNodeBase*> nodes = {nullptr, material.Get()};
  QyPrimitiveRun run;
  run.m_iStoredMaterial = 1;
  EXPECT_TRUE(QyResolveRunMaterial(run, nodes));
  EXPECT_EQ(run.m_pMaterial, material);
  // Equal to the size of the list, the first index that is out of range. The material resolved
  // before must be gone after the failure.
  run.m_iStoredMaterial = 2;
  EXPECT_FALSE(QyResolveRunMaterial(run, nodes));
  EXPECT_FALSE(run.m_pMaterial);
  // No stored material is a valid state: the call succeeds and the run still has none.
  run.m_iStoredMaterial = -1;
  EXPECT_TRUE(QyResolveRunMaterial(run, nodes));
  EXPECT_FALSE(run.m_pMaterial);
}

TEST(QyRenderStreamRegistryTest, ReleasesAndRecreatesRegisteredBuffersAroundAReset) {
  TestGpuDevice device;
  platform::GpuPresentParameters parameters;
  parameters.backBufferWidth = 4;
  parameters.backBufferHeight = 4;
  device.Create(platform::GpuVertexProcessing::Hardware, parameters);
  QyDeviceState::Get().SetDevice(&device);
  {
    QyD3dRenderStream holder;
    holder.m_uiLength = 64;
    holder.m_uiUsage = platform::GPU_USAGE_DYNAMIC;
    // Buffers in the default pool do not survive a device reset. They have to be released before
    // it and created again afterwards, which is the order followed below.
    holder.m_Pool = platform::GpuPool::Default;
    holder.Create();
    // The registry gets only the address; the holder stays owned by this block, and leaving the
    // block must take it out of the registry.
    QyRenderStreamRegistry::Get().Add(&holder);
    ASSERT_NE(holder.m_hBuffer, 0u);
    QyRenderStreamRegistry::Get().ReleaseAll();
    EXPECT_EQ(holder.m_hBuffer, 0u);
    EXPECT_EQ(device.Reset(parameters), platform::GpuResult::Ok);
    QyRenderStreamRegistry::Get().RecreateAll();
    EXPECT_NE(holder.m_hBuffer, 0u);
  }
  EXPECT_EQ(QyRenderStreamRegistry::Get().GetCount(), 0u) << "a destroyed holder leaves the registry";
  EXPECT_EQ(device.liveBuffers(), 0u);
  // The device is a local variable, so the shared state must not keep its address past this test.
  QyDeviceState::Get().SetDevice(nullptr);
}

}  // namespace
