/*
 * Checks the whole way from stored header bytes to a definition and on to its instances.
 * EntityChunk writes a header whose fields have distinct values, LoadEntity puts it into a package
 * image, loads it and builds the definition, and each test then compares the result with the
 * numbers written. The tests cover the base and second flag masks, the plain copies, and the flag
 * bits and fog an instance receives.
 */
#include "engine/scene/QyDefEntityHeader.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "engine/core/QyNodeBase.h"
#include "engine/scene/QyDefEntityNode.h"
#include "engine/scene/QySgEntityNode.h"
#include "tests/support/LittleEndianBytes.h"
#include "tests/support/SkeletonBuilder.h"

namespace {

// An entity header chunk with every field of its own set; `fields` starts
// at offset 88.
DataPackageBuilder::Chunk EntityChunk(std::uint32_t baseFlags, std::uint32_t secondFlags) {
  // The names and the two masks belong to the common header part, so they are set on the chunk
  // itself and not written into `fields`.
  DataPackageBuilder::Chunk chunk = DataPackageBuilder::Header(QyMakeTag("QEDH"), "Set|chair");
  chunk.instanceSize = 240;
  chunk.secondName = "props";
  chunk.baseFlags = baseFlags;
  chunk.secondFlags = secondFlags;
  std::vector<std::uint8_t>& f = chunk.fields;
  // Lets the lines below use the header's own offsets: at(92) is 4. The argument must be 88 or
  // more, since the unsigned subtraction would wrap.
  const auto at = [](std::uint32_t offset) { return offset - 88; };
  PutU32(f, at(88), 0x11);
  // Indices 0, 5, 10 and 15 are the diagonal, which makes an identity matrix. Element 12, changed
  // next, is m[3][0].
  for (int i = 0; i < 16; ++i) PutF32(f, at(92 + 4 * i), i % 5 == 0 ? 1.0f : 0.0f);
  PutF32(f, at(92 + 4 * 12), 4.0f);  // translation x
  PutU32(f, at(156), 2);
  PutU32(f, at(160), 0xFFFFF00Au);  // only the low 12 bits reach instances
  PutU32(f, at(164), 0x2);
  PutU32(f, at(168), 7);
  for (int i = 0; i < 4; ++i) PutF32(f, at(172 + 4 * i), 0.5f * static_cast<float>(i));
  PutU32(f, at(188), 0x30);
  PutF32(f, at(200), 5.0f);
  PutF32(f, at(204), 50.0f);
  PutF32(f, at(208), 0.25f);
  PutF32(f, at(212), 0.75f);
  for (int i = 0; i < 4; ++i) PutF32(f, at(216 + 4 * i), 0.1f * static_cast<float>(i + 1));
  PutU32(f, at(232), 0x99);
  // Fills bytes 236 to 239. LoadStored does not read them, but its size check needs them to be
  // there.
  PutU32(f, at(236), 0);
  return chunk;
}

// Members are destroyed in reverse order, so the reference to the definition is dropped before the
// header it is linked with goes away.
struct LoadedEntity {
  QyDefEntityHeader header;
  QyNodePtr definition;
  // The cast is unchecked; the dynamic_cast at the end of LoadEntity has proved the type by the
  // time a test calls this.
  QyDefEntityNode* Def() const { return static_cast<QyDefEntityNode*>(definition.Get()); }
};

// Loads the chunk from a package image and builds its definition.
void LoadEntity(const DataPackageBuilder::Chunk& chunk, LoadedEntity& out) {
  DataPackageBuilder builder;
  builder.Add(chunk);
  const std::vector<std::uint8_t> image = builder.Build();
  std::unique_ptr<QyNodeBase> block = LoadRootBlock(image, builder.RootSize());
  // A failed ASSERT returns from this function alone, which must be void for that, hence the
  // result through `out`. Callers wrap the call in ASSERT_NO_FATAL_FAILURE so that they stop too,
  // before dereferencing an empty definition.
  ASSERT_NE(block, nullptr);
  ASSERT_TRUE(out.header.LoadStored(*block, builder.HeaderOffset(0)));
  out.header.CreateDefNode();
  out.definition.Reset(out.header.GetDefinition());
  ASSERT_NE(dynamic_cast<QyDefEntityNode*>(out.definition.Get()), nullptr);
}

// A mask of zero adds nothing, so the three bits of 0x181 read zero only if CreateDefNode cleared
// them from the new node.
TEST(QyDefEntityHeaderTest, AFlagMaskOfZeroLeavesTheDefinitionDisabled) {
  LoadedEntity loaded;
  ASSERT_NO_FATAL_FAILURE(LoadEntity(EntityChunk(0, 0), loaded));
  QyDefEntityNode& def = *loaded.Def();
  EXPECT_EQ(def.GetBaseFlags() & 0x181u, 0u);
  // Only the five low bits of the second flag word come from the header.
  EXPECT_EQ(def.GetSecondFlags() & 0x1Fu, 0u);
  def.Detach();
}

// The mask 0x101 brings back two of the three cleared bits, while 0x080 has to stay off.
TEST(QyDefEntityHeaderTest, TheHeaderMaskSetsTheFlagsItNames) {
  LoadedEntity loaded;
  ASSERT_NO_FATAL_FAILURE(LoadEntity(EntityChunk(0x101, 0x5), loaded));
  QyDefEntityNode& def = *loaded.Def();
  EXPECT_EQ(def.GetBaseFlags() & 0x181u, 0x101u);
  EXPECT_EQ(def.GetSecondFlags() & 0x1Fu, 0x5u);
  def.Detach();
}

TEST(QyDefEntityHeaderTest, CopiesNamesTransformRenderBlockFogAndFlags) {
  LoadedEntity loaded;
  ASSERT_NO_FATAL_FAILURE(LoadEntity(EntityChunk(0x1, 0), loaded));
  QyDefEntityNode& def = *loaded.Def();
  EXPECT_EQ(loaded.header.GetDefinition(), &def);
  EXPECT_EQ(def.GetChunkHeader(), &loaded.header);
  EXPECT_STREQ(def.GetName(), "Set|chair");
  EXPECT_STREQ(def.GetSecondName(), "props");
  EXPECT_EQ(def.GetTransformWord(), 0x11u);
  EXPECT_EQ(def.GetMatrix().m[3][0], 4.0f);
  EXPECT_EQ(def.GetMatrix().m[0][0], 1.0f);
  EXPECT_EQ(def.GetChannelIndex(), 2);
  // The definition keeps the whole word; the cut to the low bits happens in CreateInstance.
  EXPECT_EQ(def.GetInstanceFlags(), 0xFFFFF00Au);
  EXPECT_EQ(def.GetEntityFlags(), 0x2u);
  EXPECT_EQ(def.GetExtraWord(), 0x99u);
  EXPECT_EQ(def.GetRenderBlock().m_iId, 7);
  // Value 3 is 0.5 * 3 = 1.5, stored at 184, the last of the four before the flags at 188.
  EXPECT_EQ(def.GetRenderBlock().m_afValues[3], 1.5f);
  EXPECT_EQ(def.GetRenderBlock().m_uiFlags, 0x30u);
  EXPECT_EQ(def.GetFog().m_fNear, 5.0f);
  EXPECT_EQ(def.GetFog().m_fFar, 50.0f);
  EXPECT_EQ(def.GetFog().m_fMin, 0.25f);
  EXPECT_EQ(def.GetFog().m_fMax, 0.75f);
  // The fourth colour value, 0.1 * 4, stored at 228.
  EXPECT_FLOAT_EQ(def.GetFog().m_vColour.w, 0.4f);
  EXPECT_EQ(def.GetResource(), nullptr);  // the loader attaches the mesh later
  def.Detach();
}

TEST(QyDefEntityHeaderTest, InstancesTakeTheLowTwelveFlagBitsAndTheFog) {
  LoadedEntity loaded;
  ASSERT_NO_FATAL_FAILURE(LoadEntity(EntityChunk(0x1, 0), loaded));
  QyDefEntityNode& def = *loaded.Def();
  // Whatever the definition's own low bits are.
  def.SetBaseFlags(def.GetBaseFlags() | 0xFF0u);
  // Replaces the chunk's channel 2, so CreateInstance hands -1 to the transform instancing.
  def.SetChannelIndex(-1);
  QyNodePtr made;
  def.CreateInstance(made, 0, nullptr, nullptr);
  auto* entity = dynamic_cast<QySgEntityNode*>(made.Get());
  ASSERT_NE(entity, nullptr);
  // Bit 0x2 ("FromFile") says where a node lives: a heap node never takes
  // it from data, which would have its last reference free it.
  EXPECT_EQ(entity->GetBaseFlags() & 0xFFFu, 0x008u);
  EXPECT_EQ(entity->GetDefinition(), &def);
  EXPECT_EQ(entity->GetLocalMatrix().m[3][0], 4.0f);
  const QyRenderParams& params = entity->GetRenderParams();
  EXPECT_EQ(params.m_fFogNear, 5.0f);
  EXPECT_EQ(params.m_fFogFar, 50.0f);
  EXPECT_EQ(params.m_fFogMin, 0.25f);
  EXPECT_EQ(params.m_fFogMax, 0.75f);
  EXPECT_FLOAT_EQ(params.m_vFogColour.x, 0.1f);
  entity->Detach();

  // Other words, the definition's own low bits ignored.
  for (const std::uint32_t word : {0x000u, 0x5C1u, 0xFFDu}) {
    def.SetInstanceFlags(word);
    QyNodePtr other;
    def.CreateInstance(other, 0, nullptr, nullptr);
    EXPECT_EQ(static_cast<QySgNode*>(other.Get())->GetBaseFlags() & 0xFFFu, word) << word;
    static_cast<QySgNode*>(other.Get())->Detach();
  }
  def.Detach();
}

}  // namespace
