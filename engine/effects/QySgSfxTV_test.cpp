/*
 * Checks the TV effect and the heat haze by reading their texture coordinates after `Update` and
 * the strips they queue in `Render`. `MakeTV` builds a definition and its node, and `Strips`
 * reports and clears what the primitive manager holds, so a call to it just before `Render`
 * isolates that one draw. Both effects share one fixture, since the haze tests use an alias of it.
 * A further test covers how definitions load, and the last one who owns the materials.
 */
#include "engine/effects/QySgSfxTV.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "engine/core/QyFrameState.h"
#include "engine/draw/QyDefMaterialNode.h"
#include "engine/draw/QyMaterialManagerBase.h"
#include "engine/draw/QyPostProcessManagerBase.h"
#include "engine/effects/QyDefSfxHeatHaze.h"
#include "engine/effects/QyDefSfxTV.h"
#include "engine/effects/QySgSfxHeatHaze.h"
#include "engine/render/QyPrimManager.h"
#include "tests/support/EffectsWorld.h"
#include "tests/support/StoredBlockWriter.h"
#include "tests/support/ThrowingFatalReporter.h"

namespace {

/// One strip the primitive manager holds: its layer, material and size.
struct QueuedStrip {
  std::uint32_t layer;
  QyNodeBase* material;
  std::uint32_t primitives;
  // Lets whole lists of strips be compared in one expectation, order included.
  bool operator==(const QueuedStrip&) const = default;
};

class QySgSfxTVTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(world.Started());
    world.Window();
    // Begins with nothing queued, so the first `Strips` call reports only the test's own drawing.
    QyPrimManager::Find()->BeginWindow();
  }
  void TearDown() override { QyPrimManager::Find()->BeginWindow(); }

  /// The strips added since the last call.
  static std::vector<QueuedStrip> Strips() {
    QyPrimManager* prims = QyPrimManager::Find();
    std::vector<QueuedStrip> strips;
    for (std::uint32_t b = 0; b < prims->GetOpenBatchCount(); ++b) {
      const QyPrimBatch& batch = prims->GetOpenBatch(b);
      // A batch belongs to one layer but can hold several runs, each with its own material; every
      // run becomes one entry.
      for (std::uint32_t r = 0; r < batch.GetRunCount(); ++r) {
        strips.push_back(
            {batch.GetLayer(), batch.GetRun(r).m_pMaterial.Get(), batch.GetRun(r).m_usPrimitiveCount});
      }
    }
    // Empties the manager after reading, which is why some tests call `Strips` only to discard
    // what came before.
    prims->BeginWindow();
    return strips;
  }
  QySgSfxTV* MakeTV(const char* track) {
    auto* definition = new QyDefSfxTV;
    tvDefinition.Reset(definition);
    // The name has to be in the definition before the first `Update`, which is where the node
    // looks the material up.
    definition->m_strUidTrackMat = track;
    definition->CreateInstance(tvNode, 0, "Telly", nullptr);
    auto* tv = dynamic_cast<QySgSfxTV*>(tvNode.Get());
    if (tv) tv->PostCreate();
    return tv;
  }

  // Destruction runs from the bottom up, so the node and its definition go while the engine world
  // still exists.
  ScopedThrowingFatalReporter reporter;
  EffectsWorld world;
  QyNodePtr tvDefinition;
  QyNodePtr tvNode;
};

TEST_F(QySgSfxTVTest, OnlyRowsOneTwoAndEightJitter) {
  QySgSfxTV* tv = MakeTV("");
  ASSERT_NE(tv, nullptr);
  auto* material = dynamic_cast<QyDefMaterialNode*>(tv->GetMaterial());
  ASSERT_NE(material, nullptr);
  EXPECT_STREQ(material->GetName(), "Telly_TV_Material");
  EXPECT_EQ(material->GetStateField(QY_STATE_ALPHATEST), 0u);
  EXPECT_EQ(material->GetStateField(QY_STATE_DEPTH), 0u);
  EXPECT_EQ(material->m_fSpecularPower, 10.0f);
  // Many fixed seeds cover many offsets and still give the same run each time.
  for (unsigned seed = 1; seed < 40; ++seed) {
    std::srand(seed);
    tv->Update();
    for (std::uint32_t row = 0; row < QySgSfxTV::ROWS; ++row) {
      const float* uv = tv->GetTexCoords(row);
      EXPECT_FLOAT_EQ(uv[1], 0.1f * static_cast<float>(row));
      // Both edges of a row move together, so the visible width of the texture stays 1 even in a
      // slipping row.
      EXPECT_FLOAT_EQ(uv[2] - uv[0], 1.0f);
      if (row != 1 && row != 2 && row != 8) {
        EXPECT_EQ(uv[0], 0.0f) << row;
      }
    }
    EXPECT_FLOAT_EQ(tv->GetTexCoords(2)[0], 0.66f * tv->GetTexCoords(1)[0]);
    // The largest random factor is 0.5 in size: 0.5 x 0.015 = 0.0075 for row 1 and 0.5 x 0.01 =
    // 0.005 for row 8.
    EXPECT_LE(std::abs(tv->GetTexCoords(1)[0]), 0.0075f);
    EXPECT_LE(std::abs(tv->GetTexCoords(8)[0]), 0.005f);
  }
  EXPECT_FLOAT_EQ(tv->GetRowY(9), 900.0f) << "the rows reach 0.9 of the height";
}

TEST_F(QySgSfxTVTest, TheTrackingMaterialAddsTheBandAndTheNoiseLayer) {
  // Any material already registered in the test world will do; the lightning one is simply found
  // by its name.
  QySgSfxTV* tv = MakeTV("Qy_SfxDefaultMaterial_Lightning");
  // One update both fills the strip and finds the tracking material, so `Render` has everything it
  // needs.
  tv->Update();
  ASSERT_NE(tv->GetTrackingMaterial(), nullptr);
  Strips();
  tv->Render();
  QyNodeBase* track = tv->GetTrackingMaterial();
  // The band's 4 triangles and the layer's 2 join into one strip of the
  // tracking material (4 joining triangles between them).
  EXPECT_EQ(Strips(), (std::vector<QueuedStrip>{{7, tv->GetMaterial(), 18}, {8, track, 10}}));
  auto* material = dynamic_cast<QyDefMaterialNode*>(tv->GetMaterial());
  EXPECT_EQ(material->GetTexture(0), QyPostProcessManagerBase::Get().GetTarget(7, 512, 0));

  // Without the screen copy the picture strip is skipped.
  QyPostProcessManagerBase::Get().ReleaseTargets();
  // With the pooled targets released, the next request has to create its texture anew, and that
  // one creation is made to fail. The noise in layer 8 does not use the copy and is still drawn.
  world.Gpu().FailNext(platform::GpuFault::Texture, 1);
  tv->Render();
  EXPECT_EQ(Strips(), (std::vector<QueuedStrip>{{8, track, 10}}));
}

TEST_F(QySgSfxTVTest, WithoutAMaterialOfThatNameOnlyThePictureStripIsDrawn) {
  QySgSfxTV* tv = MakeTV("NoSuchMaterial");
  tv->Update();
  // A name that matches nothing leaves the pointer empty, and `Render` then stops after the
  // picture strip.
  EXPECT_EQ(tv->GetTrackingMaterial(), nullptr);
  Strips();
  tv->Render();
  EXPECT_EQ(Strips(), (std::vector<QueuedStrip>{{7, tv->GetMaterial(), 18}}));
}

TEST_F(QySgSfxTVTest, StoredDefinitionsReadTheirTrackingMaterialName) {
  struct Case {
    const char* name;
    std::uint32_t size;
    bool fixup;
    bool text;
    bool loads;
  };
  // A definition needs 188 bytes. Without a fix-up for the name it still loads, with an empty
  // text; one byte less and its fields are refused.
  for (const Case& c : {Case{"named", 188, true, true, true}, Case{"no fix-up", 188, false, false, true},
                        Case{"short", 187, false, false, false}}) {
    StoredBlockWriter writer;
    // Writing a zero word four bytes before the end sets the block's length: offset 184 gives 188
    // bytes.
    writer.U32(c.size - 4, 0);
    if (c.fixup) writer.Fixup(QyDefSfxTV::STORED_TRACK_MATERIAL, writer.AppendText("Static"));
    auto* stored = new QyDefSfxTV;
    ASSERT_TRUE(stored->LoadStoredBlock(writer.Finish())) << c.name;
    QyNodePtr held(stored);
    // Loading the block and resolving its pointers succeed even for the short one; the size is
    // judged only when the fields are read, so that call comes last.
    ASSERT_TRUE(stored->FixupPointers()) << c.name;
    EXPECT_EQ(stored->LoadStoredFields(), c.loads) << c.name;
    EXPECT_STREQ(stored->m_strUidTrackMat.GetText(), c.text ? "Static" : "") << c.name;
  }
}

using QySgSfxHeatHazeTest = QySgSfxTVTest;

TEST_F(QySgSfxHeatHazeTest, RowsShiftByTheTwoWaves) {
  QyNodePtr definition(new QyDefSfxHeatHaze);
  QyNodePtr node;
  static_cast<QyDefSfxHeatHaze*>(definition.Get())->CreateInstance(node, 0, "haze", nullptr);
  auto* haze = dynamic_cast<QySgSfxHeatHaze*>(node.Get());
  ASSERT_NE(haze, nullptr);
  ASSERT_EQ(haze->PostCreate(), 1);
  EXPECT_STREQ(haze->GetMaterial()->GetName(), "HeatHaze");

  haze->Update();  // time 0 with the defaults: the top row is unshifted
  EXPECT_EQ(haze->GetTexCoords(0)[0], 0.0f);
  EXPECT_FLOAT_EQ(haze->GetTexCoords(20)[1], 1.0f);
  EXPECT_FLOAT_EQ(haze->GetRowY(20), 1000.0f) << "the rows span the full height";
  // Row 10 is halfway down, where the default waves at time 0 give 0.2 x sin(0.5).
  EXPECT_FLOAT_EQ(haze->GetTexCoords(10)[0], 0.2f * std::sin(0.5f));

  QyFrameState::SetFrameDelta(0.5f);
  // The node's clock runs at its own rate: a frame of 0.5 at scale 2 advances it by 1.0.
  haze->SetLocalTimeScale(2.0f);
  haze->Update();
  EXPECT_EQ(haze->GetTime(), 1.0f);
  EXPECT_FLOAT_EQ(haze->GetTexCoords(0)[0], 0.2f * std::sin(1.0f));
  // The fixture's `TearDown` does not reset the frame delta, so the test does it here; the later
  // `Update` then adds no time either.
  QyFrameState::SetFrameDelta(0.0f);

  haze->m_fMagA = 0.0f;
  haze->m_fMagB = 0.0f;
  haze->Update();
  for (std::uint32_t row = 0; row < QySgSfxHeatHaze::ROWS; ++row) {
    EXPECT_EQ(haze->GetTexCoords(row)[0], 0.0f);
    EXPECT_EQ(haze->GetTexCoords(row)[2], 1.0f);
  }
  Strips();
  haze->Render();
  // The haze has 21 rows, 0 to 20, hence 42 vertices and 40 triangles.
  EXPECT_EQ(Strips(), (std::vector<QueuedStrip>{{7, haze->GetMaterial(), 40}}));

  // Without the screen copy the haze draws nothing.
  QyPostProcessManagerBase::Get().ReleaseTargets();
  world.Gpu().FailNext(platform::GpuFault::Texture, 1);
  haze->Render();
  EXPECT_TRUE(Strips().empty());
  node.DetachAndRelease();
}

// Each effect's own material lives as long as the effect: a released effect
// takes it off the material manager's list (which holds a reference of its
// own), so a set that places one leaves nothing behind when it goes.
TEST_F(QySgSfxTVTest, AReleasedEffectTakesItsMaterialOffTheMaterialManager) {
  struct Case {
    const char* node;
    QyNodePtr definition;
    const char* material;
  };
  Case cases[] = {{"Telly", QyNodePtr(new QyDefSfxTV), "Telly_TV_Material"},
                  {"haze", QyNodePtr(new QyDefSfxHeatHaze), "HeatHaze"}};
  QyMaterialManagerBase* materials = QyMaterialManagerBase::Find();
  ASSERT_NE(materials, nullptr);
  for (Case& c : cases) {
    SCOPED_TRACE(c.node);
    QyNodePtr node;
    static_cast<QyDefNode*>(c.definition.Get())->CreateInstance(node, 0, c.node, nullptr);
    ASSERT_NE(node.Get(), nullptr);
    // Holding a reference keeps the material alive past the effect's release, so its count can
    // still be read at the end.
    const QyNodePtr material = materials->FindDefByName(c.material);
    ASSERT_NE(material.Get(), nullptr);
    // Taken while this test, the effect and the manager's list all hold the material; it must fall
    // once the last two let go.
    const int references = material->GetRefCount();
    node.DetachAndRelease();
    EXPECT_EQ(materials->FindDefByName(c.material).Get(), nullptr);
    EXPECT_LT(material->GetRefCount(), references) << "only this test holds it now";
  }
}

}  // namespace
