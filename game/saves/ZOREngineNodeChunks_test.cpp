/*
 * Checks the engine node chunks on a headless engine by saving a small scene, changing it and
 * restoring it. The fixture builds named nodes with known values; Save turns them into image
 * bytes, Disturb moves the values away, and Restore reads bytes back into the same live nodes. The
 * tests either compare the nodes with the saved values or edit the bytes through SaveImageBuilder
 * first, to see which damage is skipped and which ends the restore.
 */
#include "game/saves/ZOREngineNodeChunks.h"

#include <gtest/gtest.h>

#include <bit>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "engine/ambient/QyAmBXLiteManager.h"
#include "engine/draw/QyDefMaterialNode.h"
#include "engine/draw/QyMaterialManager.h"
#include "engine/effects/QySfxManager.h"
#include "engine/effects/QySgFilter.h"
#include "engine/effects/QySgSfxScreenFlash.h"
#include "engine/particles/QyParticleManager.h"
#include "engine/particles/QySgParticleEmitterNode.h"
#include "engine/particles/QySgParticleForceBase.h"
#include "engine/particles/QySgParticleSystemNode.h"
#include "engine/render/QyEntityManager.h"
#include "engine/scene/QyAnimationManager.h"
#include "engine/scene/QyLightManager.h"
#include "engine/scene/QyRampManager.h"
#include "engine/scene/QySgAnimStreamNode.h"
#include "engine/scene/QySgEntityNode.h"
#include "engine/scene/QySgLightNode.h"
#include "engine/scene/QySgRamp.h"
#include "engine/scene/QySgTimelineNode.h"
#include "engine/scene/QyTimelineManager.h"
#include "tests/support/HeadlessEngine.h"
#include "tests/support/SaveImageBuilder.h"
#include "xq/util/XQSaveGame.h"
#include "xq/util/XQSaveGameImage.h"

namespace {

// A particle system whose particles live `lifetime` seconds; it records how
// it was run ahead.
class PreRolledSystem : public QySgParticleSystemNode {
 public:
  // A fixed lifetime gives the pre-roll known arguments: 2.0 in time and 0.1 a step.
  float GetMaxLifetime() const override { return lifetime; }
  // Records the call and then passes it on, so that the accumulated time still advances and can be
  // checked too.
  void PreRoll(float time, float step) override {
    preRolls.push_back({time, step});
    QySgParticleSystemNode::PreRoll(time, step);
  }
  float lifetime = 2.0f;
  std::vector<std::pair<float, float>> preRolls;
};

// The default argument makes a plain node of the given class. Nothing in the fixture deletes the
// nodes after they are handed to a manager.
template <class Node>
Node* Add(QyManagerBase* manager, const char* name, Node* node = new Node) {
  node->SetName(name);
  manager->AppendSgNode(node);
  return node;
}

class ZOREngineNodeChunksTest : public ::testing::Test {
 protected:
  // Members are constructed before this body runs, so the engine is already up when the managers
  // are looked up.
  ZOREngineNodeChunksTest() {
    timeline = Add<QySgTimelineNode>(QyTimelineManager::Find(), "clock");
    timeline->SetLocalTime(3.5f);
    stream = Add<QySgAnimStreamNode>(QyAnimationManager::Find(), "walk");
    stream->SetFlags(0x5);
    stream->SetLocalTime(1.25f);
    entity = Add<QySgEntityNode>(QyEntityManager::Find(), nullptr);  // saved as "NoName"
    entity->SetColourMulA(0.25f);
    // Bit 0 is cleared and 0x100 set before the save, while Disturb sets bit 0 and 0x200 after it.
    // A correct restore clears bit 0 and keeps both other marks.
    entity->SetBaseFlags((entity->GetBaseFlags() & ~1u) | 0x100);  // off when saved
    ramp = Add<QySgRamp>(QyRampManager::Find(), "door");
    ramp->SetRunning(false);
    ramp->SetElapsed(0.75f);
    system = Add<PreRolledSystem>(QyParticleManager::Find(), "smoke", new PreRolledSystem);
    system->SetAccumulatedTime(4.0f);
    emitter = Add<QySgParticleEmitterNode>(QyParticleManager::Find(), "vent");
    emitter->SetSpawnRateMultiplier(0.5f);
    force = Add<QySgParticleForceBase>(QyParticleManager::Find(), "wind");
    force->SetForceMultiplier(3.0f);
    light = Add<QySgLightNode>(QyLightManager::Find(), "lamp");
    light->SetIntensityMultiplier(0.6f);
    filter = Add<QySgFilter>(QySfxManager::Find(), "QySgFilter");
    // A blend of 5 s leaves the target apart from the colour on show at the save, so the tests can
    // tell which of the two was stored.
    filter->BlendToColour(QyfRGBA(0.1f, 0.2f, 0.3f, 0.4f), QyfRGBA(0.9f, 0.8f, 0.7f, 0.6f), 5.0f);
    flash = Add<QySgSfxScreenFlash>(QySfxManager::Find(), "flash");
    flash->SetCurrentColour(QyfRGBA(1.0f, 0.5f, 0.25f, 1.0f));
    flash->SetAge(0.3f);
    // One of the four saved materials is made, the second in the list; the others cover the case
    // of a material that is not found.
    material = new QyDefMaterialNode;
    material->SetName("hands_to_fade_out");
    QyMaterialManager::Find()->AppendDefNode(material);
    material->m_ColourMul.w = 0.7f;
  }

  std::vector<std::uint8_t> Save() {
    XQSaveGame save(20);
    ZORWriteEngineNodeChunks(save);
    const XQSaveGameImage image(save);
    return {image.GetData(), image.GetData() + image.GetSize()};
  }

  // Every value away from what was saved.
  void Disturb() {
    timeline->SetLocalTime(0.0f);
    stream->SetFlags(0);
    stream->SetLocalTime(0.0f);
    entity->SetColourMulA(1.0f);
    entity->SetBaseFlags(entity->GetBaseFlags() | 1u | 0x200);
    ramp->SetRunning(true);
    ramp->SetElapsed(0.0f);
    system->SetAccumulatedTime(0.0f);
    emitter->SetSpawnRateMultiplier(1.0f);
    force->SetForceMultiplier(1.0f);
    light->SetIntensityMultiplier(1.0f);
    // The duration of 5 doubles as a mark: it stays when a restore leaves the filter alone and
    // becomes 0 when the saved blend is applied.
    filter->BlendToColour(QyfRGBA(), QyfRGBA(), 5.0f);
    flash->SetCurrentColour(QyfRGBA());
    flash->SetAge(0.0f);
    material->m_ColourMul.w = 1.0f;
  }

  static std::int32_t Restore(const std::vector<std::uint8_t>& bytes) {
    const XQSaveGameImage image(bytes.data(), static_cast<std::uint32_t>(bytes.size()));
    return ZORRestoreEngineNodeChunks(image);
  }

  // Declared before the node pointers and built by its own constructor, as the fixture's body
  // needs its managers.
  HeadlessEngine engine;
  QySgTimelineNode* timeline;
  QySgAnimStreamNode* stream;
  QySgEntityNode* entity;
  QySgRamp* ramp;
  PreRolledSystem* system;
  QySgParticleEmitterNode* emitter;
  QySgParticleForceBase* force;
  QySgLightNode* light;
  QySgFilter* filter;
  QySgSfxScreenFlash* flash;
  QyDefMaterialNode* material;
};

// Covers the chunk order and the raw layout of some entries, which a round trip alone would not
// show if writer and reader changed together.
TEST_F(ZOREngineNodeChunksTest, TheChunksComeInTheirOrder) {
  const std::vector<std::string> expected = {
      "QYMATALP", "EN_AMBX_", "EN_ANIM_", "EN_AREA_", "QY_AUDIO", "QY_ENTIT", "QY_LIGHT",
      "QY_SFX__", "QY_PART_", "QY_RAMP_", "QY_TIMEL", "TIMELINE", "ANIMPLAY", "ANIM_LT_",
      "ENTCOLAM", "RAMPALIV", "RAMPCTT_", "PSYSAGES", "PQYSRMUL", "PFRCEMUL", "PNODEMUL",
      "PNODEADD", "LIGHTINT", "COLFILTR", "FLASHCOL", "FLASHAGE"};
  SaveImageBuilder saved = SaveImageBuilder::Parse(Save());
  EXPECT_EQ(saved.Idents(), expected);

  // Entries: a name offset and the value; an unnamed node is "NoName".
  const std::vector<std::uint8_t>& entities = *saved.Data("ENTCOLAM");
  // One entity gives one entry: a 4-byte name offset and a 4-byte float.
  ASSERT_EQ(entities.size(), 8u);
  const std::vector<std::uint8_t>& names = *saved.Strings("ENTCOLAM");
  EXPECT_STREQ(reinterpret_cast<const char*>(names.data() + SaveImageBuilder::GetU32(entities, 0)), "NoName");
  EXPECT_EQ(SaveImageBuilder::GetU32(entities, 4), std::bit_cast<std::uint32_t>(0.25f));
  EXPECT_EQ(saved.Data("FLASHCOL")->size(), 20u);
  // The material made by the fixture is second in the list, hence byte 4.
  EXPECT_EQ(SaveImageBuilder::GetU32(*saved.Data("QYMATALP"), 4), std::bit_cast<std::uint32_t>(0.7f));
  EXPECT_EQ(SaveImageBuilder::GetU32(*saved.Data("QYMATALP"), 0), 0u);  // not found
  EXPECT_EQ(saved.Data("COLFILTR")->size(), 32u);
  // Without nodes of their class the chunks are empty.
  EXPECT_TRUE(saved.Data("EN_AMBX_")->empty());

  // No filter node: no "COLFILTR".
  QySfxManager::Find()->RemoveSgNode(filter);
  EXPECT_EQ(SaveImageBuilder::Parse(Save()).Data("COLFILTR"), nullptr);
}

TEST_F(ZOREngineNodeChunksTest, ARestoreSetsEveryValueBackAndPreRollsTheParticles) {
  const std::vector<std::uint8_t> saved = Save();
  Disturb();
  ASSERT_EQ(Restore(saved), 0);
  // Exact comparison holds for floats here because their bit patterns are stored.
  EXPECT_EQ(timeline->GetLocalTime(), 3.5f);
  EXPECT_EQ(stream->GetFlags(), 0x5u);
  EXPECT_EQ(stream->GetLocalTime(), 1.25f);
  EXPECT_EQ(entity->GetColourMulA(), 0.25f);
  // Only the enabled bit comes from the save; the other bits stay.
  EXPECT_EQ(entity->GetBaseFlags() & 1u, 0u);
  // 0x100 dates from before the save and 0x200 from after it, so finding both shows that the flag
  // word was merged and not overwritten.
  EXPECT_EQ(entity->GetBaseFlags() & 0x300u, 0x300u);
  EXPECT_FALSE(ramp->IsRunning());
  EXPECT_EQ(ramp->GetElapsed(), 0.75f);
  EXPECT_EQ(emitter->GetSpawnRateMultiplier(), 0.5f);
  EXPECT_EQ(force->GetForceMultiplier(), 3.0f);
  EXPECT_EQ(light->GetIntensityMultiplier(), 0.6f);
  EXPECT_EQ(filter->GetTargetColour().b, 0.3f);
  EXPECT_EQ(filter->GetTargetIntensity().r, 0.9f);
  EXPECT_EQ(filter->GetTargetIntensity().a, 0.6f);
  EXPECT_EQ(filter->GetBlendDuration(), 0.0f);  // shown at once
  EXPECT_EQ(filter->GetCurrentColour().b, 0.3f);
  EXPECT_EQ(flash->GetCurrentColour().g, 0.5f);
  EXPECT_EQ(flash->GetAge(), 0.3f);
  EXPECT_EQ(material->m_ColourMul.w, 0.7f);
  // Restored to 4 s, then run ahead by its lifetime in 20 steps.
  ASSERT_EQ(system->preRolls.size(), 1u);
  EXPECT_FLOAT_EQ(system->preRolls[0].first, 2.0f);
  // 2.0 divided by 20 steps.
  EXPECT_FLOAT_EQ(system->preRolls[0].second, 0.1f);
  // The 4 s saved plus the 2 s run ahead; the tolerance allows for rounding over the small steps.
  EXPECT_NEAR(system->GetAccumulatedTime(), 6.0f, 1e-5f);
}

TEST_F(ZOREngineNodeChunksTest, EntriesGoByNameAndBadOnesAreSkipped) {
  // Two nodes of one name: every entry of that name goes to the one found
  // by name (the first listed), the last entry winning.
  QySgTimelineNode* twin = Add<QySgTimelineNode>(QyTimelineManager::Find(), "Clock");
  // The names differ in case alone and the lookup treats them as one, so the entries 3.5 and 8.0
  // both go to the first node: it ends at 8.0, while the twin keeps its 0.0.
  twin->SetLocalTime(8.0f);
  SaveImageBuilder saved = SaveImageBuilder::Parse(Save());
  timeline->SetLocalTime(0.0f);
  twin->SetLocalTime(0.0f);
  // An entry whose name lies outside the table, and one naming no node.
  std::vector<std::uint8_t>& lights = *saved.Data("LIGHTINT");
  // A whole 8-byte entry is put in front: name offset 0x7FFF and the float 1.0 (0x3F800000), low
  // byte first. The real entry behind it must still be applied and give 0.6.
  lights.insert(lights.begin(), {0xFF, 0x7F, 0, 0, 0, 0, 0x80, 0x3F});
  (*saved.Strings("ANIM_LT_"))[0] = 'X';
  // An entry naming a node of another class: "idle" is a plain node of the
  // animation manager, not an animation stream.
  QySgNode* idle = Add<QySgNode>(QyAnimationManager::Find(), "idle");
  const std::uint32_t idleFlags = idle->GetBaseFlags();
  // Overwrites "walk" with a name of the same length, so the string's end mark stays in place.
  std::memcpy(saved.Strings("ANIMPLAY")->data(), "idle", 4);
  light->SetIntensityMultiplier(1.0f);
  stream->SetLocalTime(9.0f);
  // The stream's entry now names another node, so its flags must stay at this 0.
  stream->SetFlags(0);
  ASSERT_EQ(Restore(saved.Build()), 0);
  EXPECT_EQ(stream->GetFlags(), 0u);
  EXPECT_EQ(idle->GetBaseFlags(), idleFlags);
  EXPECT_EQ(timeline->GetLocalTime(), 8.0f);
  EXPECT_EQ(twin->GetLocalTime(), 0.0f);
  EXPECT_EQ(light->GetIntensityMultiplier(), 0.6f);
  EXPECT_EQ(stream->GetLocalTime(), 9.0f);
}

TEST_F(ZOREngineNodeChunksTest, OnlyTheMaterialAndEnableChunksCanFailARestore) {
  const std::vector<std::uint8_t> saved = Save();
  struct Case {
    const char* name;
    void (*edit)(SaveImageBuilder&);
    std::int32_t code;
    // True when the restore ends before the filter chunk or does not accept that chunk, so the
    // blend of 5 s set before it must remain.
    bool filterKept;
  };
  // The edited sizes break the entry rule: 12 is no multiple of 8, 19 none of 20. For the two
  // fixed chunks a size other than 16 or 32 is enough.
  const Case cases[] = {
      {"intact", [](SaveImageBuilder&) {}, 0, false},
      {"no material alphas", [](SaveImageBuilder& b) { b.Remove("QYMATALP"); }, 2, true},
      {"long material alphas", [](SaveImageBuilder& b) { b.Data("QYMATALP")->resize(20); }, 2, true},
      {"no enable states", [](SaveImageBuilder& b) { b.Remove("EN_ANIM_"); }, 2, true},
      {"enable states cut", [](SaveImageBuilder& b) { b.Data("QY_LIGHT")->resize(12); }, 2, true},
      {"no timelines", [](SaveImageBuilder& b) { b.Remove("TIMELINE"); }, 0, false},
      {"colours cut", [](SaveImageBuilder& b) { b.Data("FLASHCOL")->resize(19); }, 0, false},
      {"no filter", [](SaveImageBuilder& b) { b.Remove("COLFILTR"); }, 0, true},
      {"short filter", [](SaveImageBuilder& b) { b.Data("COLFILTR")->resize(28); }, 0, true},
      {"long filter", [](SaveImageBuilder& b) { b.Data("COLFILTR")->resize(36); }, 0, true},
  };
  for (const Case& c : cases) {
    SaveImageBuilder builder = SaveImageBuilder::Parse(saved);
    c.edit(builder);
    // Set again for each case, since the one before may have left the duration at 0.
    filter->BlendToColour(QyfRGBA(), QyfRGBA(), 5.0f);
    EXPECT_EQ(Restore(builder.Build()), c.code) << c.name;
    // A missing or odd filter chunk leaves the filter as it is.
    EXPECT_EQ(filter->GetBlendDuration(), c.filterKept ? 5.0f : 0.0f) << c.name;
  }
}

}  // namespace
