/*
 * Checks the shadow manager's decisions on a test device that logs its calls: which caster is
 * chosen, where projectors stand, which section copies are submitted and how long the shadow
 * textures live. An entity is given light records, BuildProjectors (called directly or through
 * SelectCasters) turns them into projectors, and SubmitShadowSections then adds copies of a
 * section to the window's layers. Caster copies for projector i land in layer 12 + i, receiver
 * copies in layer 11, and the latter need the pass's texture first. Buckets and projectors last
 * through a test, so they are cleared or rebuilt between steps that count copies.
 */
#include "engine/render/QyShadowManager.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/core/QyFrameState.h"
#include "engine/draw/QyDefMaterialNode.h"
#include "engine/draw/QyDefTextureNode.h"
#include "engine/draw/QyDeferredSection.h"
#include "engine/draw/QyDeviceState.h"
#include "engine/draw/QyMaterialManager.h"
#include "engine/draw/QyResTexture.h"
#include "engine/draw/QyTextureManager.h"
#include "engine/render/QyBlitManager.h"
#include "engine/render/QyDefShadowHeader.h"
#include "engine/render/QySgShadowProjectorNode.h"
#include "engine/render/QySgWindowNode.h"
#include "engine/render/QyWindowManager.h"
#include "engine/scene/QyCameraManager.h"
#include "engine/scene/QyDefEntityNode.h"
#include "engine/scene/QyDefLightNode.h"
#include "engine/scene/QyResEntity.h"
#include "engine/scene/QySgAreaNode.h"
#include "engine/scene/QySgCameraNode.h"
#include "engine/scene/QySgEntityNode.h"
#include "engine/scene/QySgLightNode.h"
#include "tests/support/LightWorld.h"
#include "tests/support/RecordingPostProcessManager.h"
#include "tests/support/ShadowTestWorld.h"
#include "tests/support/TestPlatform.h"

namespace {

// Writes only the translation row; the other elements are left as the default constructor made
// them.
QyMatrix44 At(float x, float y, float z) {
  QyMatrix44 m;
  m.m[3][0] = x, m.m[3][1] = y, m.m[3][2] = z;
  return m;
}

// Reads the translation row of the world matrix. The cast is unchecked, so the node must be a
// scene node and not null.
QyVector3 Position(const QyNodeBase* node) {
  const QyMatrix44& m = static_cast<const QySgNode*>(node)->GetWorldMatrix();
  return QyVector3(m.m[3][0], m.m[3][1], m.m[3][2]);
}

/// The shadow manager, remembering the caster each build was for.
class WatchedShadowManager : public QyShadowManager {
 public:
  void BuildProjectors(QySgEntityNode* caster) override {
    // Noted before the base call, so both a direct build and one made by SelectCasters count as
    // one entry.
    built.push_back(caster);
    QyShadowManager::BuildProjectors(caster);
  }
  // Grows for the whole test unless the test clears it; the pointers are only compared, never
  // owned.
  std::vector<QySgEntityNode*> built;
};

/// Logs the blur passes of a window's draw.
class BlurLog : public QyBlitManager {
 public:
  explicit BlurLog(std::vector<std::string>* log) : m_pLog(log) {}
  void PingPongPasses(QyNodeBase* /*a*/, QyNodeBase* /*b*/, std::uint32_t passes) override {
    // Replaces the real blur with a log line, so four passes leave "blur 4" and nothing is drawn.
    m_pLog->push_back("blur " + std::to_string(passes));
  }

 private:
  std::vector<std::string>* m_pLog;
};

/// Logs its after-draw calls.
class DrawnMark : public QyNodeBase, public QyAfterDrawObject {
 public:
  explicit DrawnMark(std::vector<std::string>* log) : m_pLog(log) {}
  void AfterDraw(const QyDeferredSection& /*section*/) override { m_pLog->push_back("drawn"); }

 private:
  // Not owned: the log must outlive every section that still holds this mark.
  std::vector<std::string>* m_pLog;
};

/// The shadow test world, the light world (its light manager, physics and
/// lit entity) and the shadow manager after Init.
class QyShadowManagerTest : public ::testing::Test, protected ShadowTestWorld {
 protected:
  // Runs after the ShadowTestWorld base and the light world are constructed, so Init finds both in
  // place.
  QyShadowManagerTest() { shadows.Init(); }
  // Runs before any member or the base is destroyed, so the manager lets go of its textures while
  // the device still exists. A test may have called Shutdown already, so a second call has to be
  // harmless.
  ~QyShadowManagerTest() override { shadows.Shutdown(); }

  /// A shadow-casting light record.
  static QyShadowLightRecord Record(const void* light, std::uint32_t type, const QyVector3& vector,
                                    float radius, float intensity, float blend = 1.0f, float weight = 1.0f) {
    QyShadowLightRecord record;
    record.m_pLight = light;
    record.m_uiType = type;
    // Holds a position for a point light but the direction of travel for a directional one, as in
    // (0, -0.8, 0.6) below.
    record.m_vWorldPosition = vector;
    record.m_fShadowRadius = radius;
    record.m_fShadowIntensity = intensity;
    record.m_fShadowBlend = blend;
    record.m_fWeight = weight;
    record.m_uiShadowCast = 1;
    return record;
  }
  // Overwrites the entity's first records in place. The array is not bounds-checked here, so
  // callers keep to the few lights a node can hold; the tests use three at most.
  static void SetRecords(QySgEntityNode* entity, const std::vector<QyShadowLightRecord>& records) {
    QyRenderParams& params = entity->GetRenderParams();
    for (std::size_t k = 0; k < records.size(); ++k) params.m_aLights[k] = records[k];
    // The count of shadow lights sits from bit 16 up, so two records give 0x20000. The lower half
    // becomes 0, which drops whatever other count was there.
    params.m_uiLightCounts = static_cast<std::uint32_t>(records.size()) << 16;
  }
  /// Makes shadow textures 0 .. n - 1 as their passes would.
  void MakeTextures(std::uint32_t n) {
    for (std::uint32_t i = 0; i < n; ++i) {
      // Beginning a target creates its texture when there is none yet. A failed assertion leaves
      // only this helper, and the calling test goes on.
      ASSERT_TRUE(shadows.BeginShadowTarget(i));
      shadows.EndShadowTarget(i);
    }
  }
  // The cast is unchecked: the section must carry a material of this type, as the submitted copies
  // do.
  static const QyDefMaterialNode& MaterialOf(const QyDeferredSection& section) {
    return *static_cast<const QyDefMaterialNode*>(section.m_RenderParams.m_pMaterial.Get());
  }

  LightWorld lightWorld;
  // Declared after the light world, so it is destroyed before it.
  WatchedShadowManager shadows;
  // These two ints only lend their addresses as distinct light identities; their values are never
  // read.
  int lightA = 0;
  int lightB = 0;
};

TEST_F(QyShadowManagerTest, InitPlacesTheTenPoolProjectorsAndListsTheHeaderWithTheDefaultSettings) {
  for (std::uint32_t i = 0; i < QyShadowManager::POOL_SIZE; ++i) {
    ASSERT_NE(shadows.GetProjector(i), nullptr);
    const QyVector3 at = Position(shadows.GetProjector(i));
    EXPECT_EQ(at.x, 0.0f);
    EXPECT_EQ(at.y, 10.0f);
    EXPECT_EQ(at.z, 0.0f);
  }
  // Indices run from 0 to 9, so the first one past the pool gives null instead of reading beyond
  // it.
  EXPECT_EQ(shadows.GetProjector(10), nullptr);
  EXPECT_STREQ(shadows.GetName(), "QyShadowManager");
  ASSERT_EQ(shadows.GetClasses().GetCount(), 1u);
  EXPECT_EQ(shadows.GetClasses()[0], QyDefShadowHeader::StaticClassDesc());
  EXPECT_EQ(shadows.m_uiShadowSmoothingPasses, 4u);
  EXPECT_EQ(shadows.m_uiMaxShadowCasters, 3u);
  EXPECT_EQ(shadows.m_uiShadowResolution, 512u);
}

TEST_F(QyShadowManagerTest, TheCasterIsTheNearestAheadAndAHollisWithAParentWinsAndEndsTheScan) {
  QySgNode* parent = Entity("Set|room", QyVector3(0, 0, 0));
  struct Caster {
    const char* name;
    float z;
    bool parented;
  };
  // Positive z is ahead of the camera. In the third case the parented Hollis at 8 beats the crate
  // at 2 and ends the scan, so the entity at 1 registered after it is not considered. Without a
  // parent the name earns nothing: at 8 it loses to 2, and at 4 it loses to 1 only if the distance
  // alone decides.
  const struct {
    const char* what;
    std::vector<Caster> casters;
    int chosen;  // index into the casters, -1 none
  } cases[] = {
      {"the nearest ahead", {{"far", 9, false}, {"near", 3, false}, {"behind", -1, false}}, 1},
      {"nothing ahead", {{"behind", -2, false}, {"Hollis|body", -5, true}}, -1},
      {"a later Hollis with a parent",
       {{"near", 2, false}, {"Hollis|body", 8, true}, {"nearer", 1, false}},
       1},
      {"lower-case hollis", {{"near", 2, false}, {"hollis_head", 8, true}}, 1},
      {"a Hollis behind the camera", {{"near", 2, false}, {"Hollis|body", -8, true}}, 0},
      {"a Hollis without parent, farther", {{"near", 2, false}, {"Hollis|body", 8, false}}, 0},
      {"a Hollis without parent, nearest",
       {{"far", 9, false}, {"Hollis|body", 4, false}, {"near", 1, false}},
       1},
  };
  for (const auto& c : cases) {
    // Empties the caster list of the previous case; its entities still exist but are no longer
    // registered.
    shadows.Update();
    shadows.built.clear();
    std::vector<QySgEntityNode*> made;
    for (const Caster& caster : c.casters) {
      made.push_back(Entity(caster.name, QyVector3(0, 0, caster.z), 0, caster.parented ? parent : nullptr));
      shadows.AddCaster(made.back());
    }
    shadows.SelectCasters();
    if (c.chosen < 0) {
      EXPECT_TRUE(shadows.built.empty()) << c.what;
    } else {
      // However many casters are registered, projectors are built for one of them only.
      ASSERT_EQ(shadows.built.size(), 1u) << c.what;
      EXPECT_EQ(shadows.built[0], made[static_cast<std::size_t>(c.chosen)]) << c.what;
    }
  }
  shadows.Update();
  EXPECT_EQ(shadows.GetCasters().GetCount(), 0);
}

TEST_F(QyShadowManagerTest, WithoutACasterAheadThePreviousProjectorsAndRecordsStay) {
  QySgEntityNode* caster = Entity("crate", QyVector3(0, 0, 5));
  SetRecords(caster, {Record(&lightA, QY_LIGHTTYPE_POINT, QyVector3(1, 8, 5), 1.0f, 0.5f)});
  // This direct call is the one entry expected in the built list at the end, so any further entry
  // would come from SelectCasters.
  shadows.BuildProjectors(caster);
  ASSERT_EQ(shadows.GetProjectorCount(), 1u);
  const QyMatrix44 before = shadows.GetProjector(0)->GetTextureMatrix();
  shadows.Update();
  // With an empty list the selection must return without resetting the projectors; the next call
  // does the same with a caster that lies behind.
  shadows.SelectCasters();  // nobody registered
  shadows.AddCaster(Entity("behind", QyVector3(0, 0, -5)));
  shadows.SelectCasters();
  EXPECT_EQ(shadows.built.size(), 1u);
  EXPECT_EQ(shadows.GetProjectorCount(), 1u);
  ASSERT_EQ(shadows.GetLightRecordCount(), 1u);
  EXPECT_EQ(shadows.GetLightRecord(0).m_pLight, &lightA);
  EXPECT_EQ(shadows.GetProjector(0)->GetTextureMatrix().m[3][0], before.m[3][0]);
}

TEST_F(QyShadowManagerTest, ProjectorsStandAboveTheCasterOrFiftyBackAlongADirectionalLight) {
  QySgEntityNode* caster = Entity("crate", QyVector3(3, 1, 5));
  const QyVector3 direction(0.0f, -0.8f, 0.6f);
  // The first two records make projectors; the third has weight 0 and is dropped although its cast
  // flag is set.
  SetRecords(caster, {Record(&lightA, QY_LIGHTTYPE_POINT, QyVector3(1, 8, 4), 1.5f, 0.5f),
                      Record(&lightB, QY_LIGHTTYPE_DIRECTIONAL, direction, 1.5f, 0.5f),
                      Record(&lightA, QY_LIGHTTYPE_POINT, QyVector3(0, 0, 0), 1.0f, 0.5f, 1.0f, 0.0f)});
  caster->GetRenderParams().m_aLights[1].m_uiShadowCast = 1;
  // Above the limit on purpose: the build itself has to bring the setting down to 3.
  shadows.m_uiMaxShadowCasters = 7;
  shadows.BuildProjectors(caster);
  EXPECT_EQ(shadows.m_uiMaxShadowCasters, 3u) << "clamped when projectors are built";
  // The third record has faded out: it makes no projector.
  ASSERT_EQ(shadows.GetProjectorCount(), 2u);
  ASSERT_EQ(shadows.GetLightRecordCount(), 2u);
  EXPECT_EQ(shadows.FindLightRecord(&lightB), 1);
  // An address that belongs to no record gives -1, not index 0.
  EXPECT_EQ(shadows.FindLightRecord(&shadows), -1);
  // Point light: (light x, caster y + height + radius, light z), looking down.
  const QyVector3 point = Position(shadows.GetProjector(0));
  EXPECT_EQ(point.x, 1.0f);
  EXPECT_FLOAT_EQ(point.y, 1.0f + 2.0f + 1.5f);
  EXPECT_EQ(point.z, 4.0f);
  // Row 2 of the matrix is the viewing axis, so a y of -1 there means straight down.
  EXPECT_EQ(shadows.GetProjector(0)->GetWorldMatrix().m[2][1], -1.0f);
  EXPECT_FLOAT_EQ(shadows.GetProjector(0)->GetCamera()->GetHorizFov(), 90.0f);
  // Directional: 50 back along the light, 22 degrees.
  const QyVector3 along = Position(shadows.GetProjector(1));
  EXPECT_FLOAT_EQ(along.x, 3.0f);
  // The direction (0, -0.8, 0.6) times 50 is (0, -40, 30); subtracting it from the caster's (3, 1,
  // 5) gives (3, 41, -25).
  EXPECT_FLOAT_EQ(along.y, 1.0f + 40.0f);
  EXPECT_FLOAT_EQ(along.z, 5.0f - 30.0f);
  EXPECT_NEAR(shadows.GetProjector(1)->GetCamera()->GetHorizFov(), 22.0f, 1e-4f);
  EXPECT_EQ(shadows.GetProjector(1)->GetLightType(), QY_LIGHTTYPE_DIRECTIONAL);
  // A record that does not cast makes no projector either.
  caster->GetRenderParams().m_aLights[0].m_uiShadowCast = 0;
  // Records are packed again on each build: without the first light, the directional one moves
  // from index 1 to index 0.
  shadows.BuildProjectors(caster);
  EXPECT_EQ(shadows.GetProjectorCount(), 1u);
  EXPECT_EQ(shadows.FindLightRecord(&lightB), 0);
}

TEST_F(QyShadowManagerTest, TheCasterShadeFollowsTheProjectorsHeightAndHorizontalDistance) {
  const struct {
    const char* what;
    float intensity;
    float dx;
    float dz;
    float radius;
    float weight;
    float multiplier;  // < 0: nothing drawn
  } cases[] = {
      {"straight above, half intensity", 0.5f, 0.0f, 0.0f, 1.0f, 1.0f, 0.25f},
      {"no intensity", 0.0f, 0.0f, 0.0f, 1.0f, 1.0f, 0.5f},
      {"full intensity, off to the side", 1.0f, 1.0f, 0.0f, 2.0f, 1.0f, 0.125f},
      {"too far to the side: shade 2", 1.0f, 2.0f, 0.0f, 1.0f, 1.0f, -1.0f},
      {"shade exactly 1", 1.0f, 1.0f, 1.0f, 1.0f, 1.0f, -1.0f},
      {"half faded in", 0.5f, 0.0f, 0.0f, 1.0f, 0.5f, 0.375f},
  };
  for (const auto& c : cases) {
    Window()->ClearFrameBuckets();
    // Mesh flag 0x100: no view-volume test, so only the shade decides.
    QySgEntityNode* caster = Entity("crate", QyVector3(0, 0, 5), QY_RESENTITY_SHADOW_CAST | 0x100);
    // The offsets are relative to the caster at z = 5. The radius becomes the height h, because
    // the projector stands that far above the box; the light's own y of 9 does not enter.
    SetRecords(caster, {Record(&lightA, QY_LIGHTTYPE_POINT, QyVector3(c.dx, 9, 5 + c.dz), c.radius,
                               c.intensity, 1.0f, c.weight)});
    shadows.BuildProjectors(caster);
    // Raises the entity's weight after the build. The half-faded case still expects 0.375, not
    // 0.25, so the shade must use the record the manager copied when it built.
    caster->GetRenderParams().m_aLights[0].m_fWeight = 1.0f;
    shadows.SubmitShadowSections(Section(caster));
    // For example d = 2 and h = 1 at full intensity give 0.5 x 4 = 2, which is past the limit of
    // 1.
    if (c.multiplier < 0.0f) {
      EXPECT_TRUE(Layer(12).IsEmpty()) << c.what;
      continue;
    }
    ASSERT_EQ(Layer(12).GetCount(), 1u) << c.what;
    const QyDeferredSection& copy = Layer(12)[0];
    EXPECT_NEAR(copy.m_RenderParams.m_ColourMul.x, c.multiplier, 1e-5f) << c.what;
    EXPECT_NEAR(copy.m_RenderParams.m_ColourMul.z, c.multiplier, 1e-5f) << c.what;
    EXPECT_EQ(copy.m_RenderParams.m_ColourMul.w, 1.0f) << c.what;
  }
  // The copy's other fields.
  Window()->ClearFrameBuckets();
  QySgEntityNode* caster = Entity("crate", QyVector3(0, 0, 5), QY_RESENTITY_SHADOW_CAST);
  SetRecords(caster, {Record(&lightA, QY_LIGHTTYPE_POINT, QyVector3(0, 9, 5), 1.0f, 0.5f)});
  shadows.BuildProjectors(caster);
  // The copy's matrix is built from the world matrix in the frame's shared render state, not from
  // the entity, so it has to be set before submitting.
  QyFrameState::GetRenderState().m_mWorld = At(0, 0, 5);
  QySectionWithLights section = Section(caster);
  section.m_uiSecondFlags = 0x10;
  shadows.SubmitShadowSections(section);
  // The state is static and would carry this translation into later tests.
  QyFrameState::GetRenderState().m_mWorld = QyMatrix44();
  ASSERT_EQ(Layer(12).GetCount(), 1u);
  const QyDeferredSection& copy = Layer(12)[0];
  const QyMatrix44 wvp = QyMatrix44::Multiply(At(0, 0, 5), shadows.GetProjector(0)->GetViewProjection());
  EXPECT_EQ(copy.m_matWVP.m[3][2], wvp.m[3][2]);
  EXPECT_EQ(copy.m_matWVP.m[1][1], wvp.m[1][1]);
  EXPECT_EQ(copy.m_RenderParams.m_vAmbientColour.z, 0.00001f);
  // The copy is drawn in a flat shade, so its shadow light count is cleared.
  EXPECT_EQ(copy.m_RenderParams.m_uiLightCounts & 0xF0000u, 0u);
  // Bit 0x1 is added to the section's own 0x10, which must survive.
  EXPECT_EQ(copy.m_uiSecondFlags, 0x11u);
  const QyDefMaterialNode& material = MaterialOf(copy);
  EXPECT_EQ(material.GetStateField(QY_STATE_ALPHABLEND), 0u);
  EXPECT_EQ(material.GetStateField(QY_STATE_ALPHATEST), 1u);
  EXPECT_EQ(material.GetStateField(QY_STATE_DEPTHFUNC), 7u);
  EXPECT_EQ(material.GetStateField(QY_STATE_BLENDFUNC), 1u);
  EXPECT_EQ(material.GetStateField(QY_STATE_CULL), QY_MATERIAL_STATE_BITS[QY_STATE_CULL].Read(0x841C61));
  EXPECT_EQ(material.GetKey().m_auiWords[0], 0x14u);
  ASSERT_EQ(material.GetStageCount(), 1u);
  EXPECT_EQ(material.GetStage(0).GetKind(), 2u);
  EXPECT_EQ(material.GetTexture(0), textures.GetNullWhite());
  // Outside the projector's view volume, without flag 0x100: nothing.
  Window()->ClearFrameBuckets();
  // No build follows for this entity, so it is tested against the projector still standing over
  // the crate at x = 0.
  QySgEntityNode* aside = Entity("crate", QyVector3(40, 0, 5), QY_RESENTITY_SHADOW_CAST);
  SetRecords(aside, {Record(&lightA, QY_LIGHTTYPE_POINT, QyVector3(0, 9, 5), 1.0f, 0.0f)});
  shadows.SubmitShadowSections(Section(aside));
  EXPECT_TRUE(Layer(12).IsEmpty());
}

TEST_F(QyShadowManagerTest, ACastersShadeFollowsItsBoxWhenReshapedInAFrameBetweenCastersAndFrames) {
  // Projector at (1, 2 + 2, 5) over a box of height 2: shade 0.5 x 1 / 2².
  // Halving the box's height gives 0.5 x 1 / 3².
  const float tall = 0.125f;
  const float low = 0.5f / 9.0f;
  QySgEntityNode* crate = Entity("crate", QyVector3(0, 0, 5), QY_RESENTITY_SHADOW_CAST);
  QySgEntityNode* barrel = Entity("barrel", QyVector3(0, 0, 5), QY_RESENTITY_SHADOW_CAST);
  for (QySgEntityNode* caster : {crate, barrel})
    SetRecords(caster, {Record(&lightA, QY_LIGHTTYPE_POINT, QyVector3(1, 9, 5), 2.0f, 1.0f)});
  // Built for the crate alone. The barrel has the same place, box and light, so the one projector
  // gives both the same shade.
  shadows.BuildProjectors(crate);
  const auto shade = [&](QySgEntityNode* caster) {
    Window()->ClearFrameBuckets();
    shadows.SubmitShadowSections(Section(caster));
    // The -1 stands for "not exactly one copy", which no expected shade comes near.
    return Layer(12).GetCount() == 1 ? Layer(12)[0].m_RenderParams.m_ColourMul.x : -1.0f;
  };
  EXPECT_NEAR(shade(crate), tall, 1e-6f);
  // Flattened within the frame, as an update may do between two draws.
  crate->GetLocalMatrixForWrite()->m[1][1] = 0.5f;
  crate->UpdateWorldMatrix();
  EXPECT_NEAR(shade(crate), low, 1e-6f) << "reshaped in the frame";
  // Submitting the barrel in between replaces anything remembered for the last caster, so the
  // crate's next result must be worked out from its own flattened box.
  EXPECT_NEAR(shade(barrel), tall, 1e-6f) << "another caster";
  EXPECT_NEAR(shade(crate), low, 1e-6f) << "the first again";

  // The mesh's own box changes between frames and between windows.
  crate->GetLocalMatrixForWrite()->m[1][1] = 1.0f;
  crate->UpdateWorldMatrix();
  EXPECT_NEAR(shade(crate), tall, 1e-6f);
  // Changes the box inside the resource without touching the node's matrix, so nothing on the node
  // tells the manager. The tests therefore follow it with the start of a new frame or a new
  // selection.
  const auto setHeight = [&](float height) {
    const QyVector3 bottom(-0.5f, 0, -0.5f);
    const QyVector3 top(0.5f, height, 0.5f);
    crate->GetResource()->GetBounds().SetBoxes(bottom, top, bottom, top);
  };
  setHeight(1.0f);
  shadows.Update();
  EXPECT_NEAR(shade(crate), low, 1e-6f) << "next frame";
  setHeight(2.0f);
  // No caster is registered, so nothing is rebuilt and the projector stays at y = 4; only the box
  // height changes the result.
  shadows.SelectCasters();
  EXPECT_NEAR(shade(crate), tall, 1e-6f) << "next window";
}

TEST_F(QyShadowManagerTest, TheViewVolumeTestFollowsTheDrawnBoxAndTheRebuiltProjectors) {
  QySgEntityNode* crate = Entity("crate", QyVector3(0, 0, 5), QY_RESENTITY_SHADOW_CAST);
  // The same light over another caster puts its projector at (13.5, 12, 5):
  // the crate is out of its sight, yet near enough to shade (0.91).
  QySgEntityNode* other = Entity("other", QyVector3(13.5f, 0, 5), QY_RESENTITY_SHADOW_CAST);
  SetRecords(crate, {Record(&lightA, QY_LIGHTTYPE_POINT, QyVector3(0, 9, 5), 1.0f, 0.5f)});
  // Radius 10 above a box of height 2 puts the projector at y = 12, 10 above the crate's top. The
  // crate's shade is then 0.5 x 13.5² / 10² = 0.91, still below 1, so a missing copy can only come
  // from the view-volume test.
  SetRecords(other, {Record(&lightA, QY_LIGHTTYPE_POINT, QyVector3(13.5f, 9, 5), 10.0f, 1.0f)});
  shadows.BuildProjectors(crate);
  const auto copies = [&] {
    Window()->ClearFrameBuckets();
    shadows.SubmitShadowSections(Section(crate));
    return Layer(12).GetCount();
  };
  EXPECT_EQ(copies(), 1u);
  // The mesh's draw node drawn again for an instance far away in the same
  // frame: its world box moves.
  QyBounds& drawn = DrawNodeOf(crate).m_Bounds;
  drawn.SetFromPoints(QyVector3(39.5f, 0, 4.5f), QyVector3(40.5f, 2, 5.5f));
  EXPECT_EQ(copies(), 0u) << "out of the projector's sight";
  drawn.SetFromPoints(QyVector3(-0.5f, 0, 4.5f), QyVector3(0.5f, 2, 5.5f));
  EXPECT_EQ(copies(), 1u) << "back in sight";
  // Replaces the projector over the crate, so a visibility result kept from the earlier projector
  // no longer holds.
  shadows.BuildProjectors(other);
  EXPECT_EQ(copies(), 0u) << "the projector moved away";
  // Centred on x = 13.5 under the new projector, although the entity is still at x = 0: the volume
  // test goes by the drawn box.
  drawn.SetFromPoints(QyVector3(13, 0, 4.5f), QyVector3(14, 2, 5.5f));
  EXPECT_EQ(copies(), 1u) << "a box under it";
  drawn.SetFromPoints(QyVector3(-0.5f, 0, 4.5f), QyVector3(0.5f, 2, 5.5f));
  shadows.BuildProjectors(crate);
  EXPECT_EQ(copies(), 1u) << "and back";
}

// With radius 0 the projector sits level with the box's top, so d² / h² would be 0 / 0 straight
// above and a division by zero to the side. A smallest height keeps the first at 0.5 (1 - 0.5) =
// 0.25 and makes the second too bright to draw.
TEST_F(QyShadowManagerTest, AShadowRadiusOfZeroGivesAFiniteShadeInsteadOfNaN) {
  for (const float dx : {0.0f, 0.5f}) {
    Window()->ClearFrameBuckets();
    QySgEntityNode* caster = Entity("crate", QyVector3(0, 0, 5), QY_RESENTITY_SHADOW_CAST | 0x100);
    SetRecords(caster, {Record(&lightA, QY_LIGHTTYPE_POINT, QyVector3(dx, 9, 5), 0.0f, 0.5f)});
    shadows.BuildProjectors(caster);
    shadows.SubmitShadowSections(Section(caster));
    if (dx != 0.0f) {
      EXPECT_TRUE(Layer(12).IsEmpty()) << "the smallest height makes any distance a full shade";
      continue;
    }
    ASSERT_EQ(Layer(12).GetCount(), 1u);
    const QyVector4& multiplier = Layer(12)[0].m_RenderParams.m_ColourMul;
    EXPECT_TRUE(std::isfinite(multiplier.x) && std::isfinite(multiplier.y) && std::isfinite(multiplier.z));
    EXPECT_FLOAT_EQ(multiplier.x, 0.25f);
  }
}

TEST_F(QyShadowManagerTest, ADirectionalLightShadesOneMinusSixTenthsOfItsFade) {
  QySgEntityNode* caster = Entity("crate", QyVector3(0, 0, 5), QY_RESENTITY_SHADOW_CAST);
  SetRecords(caster,
             {Record(&lightB, QY_LIGHTTYPE_DIRECTIONAL, QyVector3(0, -1, 0), 1.0f, 0.9f, 1.0f, 0.5f)});
  shadows.BuildProjectors(caster);
  // Must have no effect: the build already copied the weight of 0.5.
  caster->GetRenderParams().m_aLights[0].m_fWeight = 1.0f;
  shadows.SubmitShadowSections(Section(caster));
  ASSERT_EQ(Layer(12).GetCount(), 1u);
  // f = 0.5: shade 0.7, ambient lifted to 1.4, multiplier 0.25 + 0.5 x 0.5 x 1.4.
  EXPECT_NEAR(Layer(12)[0].m_RenderParams.m_ColourMul.y, 0.6f, 1e-5f);
  // Fully faded in: shade 0.4.
  Window()->ClearFrameBuckets();
  caster->GetRenderParams().m_aLights[0].m_fWeight = 1.0f;
  // Rebuilding picks up the new weight: shade 1 - 0.6 = 0.4, lifted to 0.8, and 0 + 0.5 x 1 x 0.8
  // = 0.4. The light's intensity of 0.9 appears in neither result.
  shadows.BuildProjectors(caster);
  shadows.SubmitShadowSections(Section(caster));
  ASSERT_EQ(Layer(12).GetCount(), 1u);
  EXPECT_NEAR(Layer(12)[0].m_RenderParams.m_ColourMul.y, 0.4f, 1e-5f);
}

TEST_F(QyShadowManagerTest, AReceiverGetsOneCopyPerProjectorWithATextureAndAMeshThatCastsToo) {
  QySgEntityNode* caster = Entity("crate", QyVector3(0, 0, 5));
  SetRecords(caster, {Record(&lightA, QY_LIGHTTYPE_POINT, QyVector3(0, 10, 5), 1.0f, 0.5f),
                      Record(&lightB, QY_LIGHTTYPE_POINT, QyVector3(0.5f, 10, 5), 1.0f, 0.5f)});
  shadows.BuildProjectors(caster);
  QySgEntityNode* floor =
      Entity("floor", QyVector3(0, 0, 5), QY_RESENTITY_SHADOW_RECEIVE | QY_RESENTITY_SHADOW_CAST);
  // Gives the floor a wide, flat drawn box under both projectors, so the view-volume test passes
  // for each.
  DrawNodeOf(floor).m_Bounds.SetFromPoints(QyVector3(-3, -0.1f, 2), QyVector3(3, 0, 8));
  shadows.SubmitShadowSections(Section(floor));
  EXPECT_TRUE(Layer(11).IsEmpty()) << "no shadow texture yet";
  // Only now is there something to project; the same submit then gives one copy for each
  // projector.
  MakeTextures(2);
  shadows.SubmitShadowSections(Section(floor));
  ASSERT_EQ(Layer(11).GetCount(), 2u);
  // These ten layers belong to the ten possible passes. Receiving takes precedence when a mesh has
  // both flags.
  for (std::uint32_t layer = 12; layer < 22; ++layer)
    EXPECT_TRUE(Layer(layer).IsEmpty()) << "it only receives";

  const QyDeferredSection& copy = Layer(11)[0];
  const QyMatrix44 m =
      QyMatrix44::Multiply(floor->GetWorldMatrix(), shadows.GetProjector(0)->GetTextureMatrix());
  for (int r = 0; r < 4; ++r) {
    // The copy stores the matrix transposed, hence the swapped indices.
    for (int c = 0; c < 4; ++c) EXPECT_EQ(copy.m_matW.m[r][c], m.m[c][r]);
  }
  EXPECT_EQ(copy.m_ProjectionVector.y, 10.0f);
  // The y above is the light's height of 10; w is the projector's height of 3 (box top 2 plus
  // radius 1) minus that, which is -7.
  EXPECT_FLOAT_EQ(copy.m_ProjectionVector.w, (2.0f + 1.0f) - 10.0f);
  EXPECT_EQ(copy.m_RenderParams.m_ColourMul.x, 0.5f);
  EXPECT_EQ(copy.m_RenderParams.m_ColourMul.w, 1.0f);
  EXPECT_EQ(copy.m_RenderParams.m_vAmbientColour.w, 0.0f);
  EXPECT_EQ(copy.m_RenderParams.m_uiLightCounts & 0xF0000u, 0u);
  EXPECT_EQ(copy.m_uiSecondFlags & 0x2u, 0x2u);
  const QyDefMaterialNode& material = MaterialOf(copy);
  EXPECT_EQ(material.GetStateField(QY_STATE_BLENDFUNC), 7u);
  EXPECT_EQ(material.GetStateField(QY_STATE_ALPHABLEND), 1u) << "the copy multiplies the receiver";
  EXPECT_EQ(material.GetStateField(QY_STATE_ALPHATEST), 0u);
  EXPECT_EQ(material.GetKey().m_auiWords[0], 12u);
  ASSERT_EQ(material.GetStageCount(), 1u);
  EXPECT_EQ(material.GetStage(0).GetKind(), 2u);
  EXPECT_EQ(material.GetTexture(0), shadows.GetShadowTexture(0));
  // Each copy samples the texture of its own pass, in projector order.
  EXPECT_EQ(MaterialOf(Layer(11)[1]).GetTexture(0), shadows.GetShadowTexture(1));

  // With one projector drawn, one copy; a receiver out of sight, none.
  Window()->ClearFrameBuckets();
  // Lowered without a rebuild: two projectors still exist, but submitting goes by the current
  // limit.
  shadows.m_uiMaxShadowCasters = 1;
  shadows.SubmitShadowSections(Section(floor));
  EXPECT_EQ(Layer(11).GetCount(), 1u);
  DrawNodeOf(floor).m_Bounds.SetFromPoints(QyVector3(30, 0, 5), QyVector3(31, 1, 6));
  Window()->ClearFrameBuckets();
  shadows.SubmitShadowSections(Section(floor));
  EXPECT_TRUE(Layer(11).IsEmpty());
}

// A mesh part's sections follow one another: what its node and part say is
// kept between them, yet follows the part's flags, the definition's
// resource and the node's definition as soon as they change.
TEST_F(QyShadowManagerTest, TheKeptDecisionForANodeAndPartFollowsItsMeshResourceAndDefinition) {
  QySgEntityNode* caster = Entity("crate", QyVector3(0, 0, 5));
  SetRecords(caster, {Record(&lightA, QY_LIGHTTYPE_POINT, QyVector3(0, 10, 5), 1.0f, 0.5f)});
  shadows.BuildProjectors(caster);
  MakeTextures(1);
  QySgEntityNode* floor = Entity("floor", QyVector3(0, 0, 5));
  // Taken once and reused, so it keeps pointing at the original draw node while the flags,
  // resource and definition change around it.
  const QySectionWithLights section = Section(floor);
  auto submit = [&] {
    const std::uint32_t count = Layer(11).GetCount();
    // Submitted twice so that both the first decision and the remembered one are checked: 2 means
    // both made a copy, 0 that neither did.
    shadows.SubmitShadowSections(section);
    shadows.SubmitShadowSections(section);
    return Layer(11).GetCount() - count;
  };
  EXPECT_EQ(submit(), 0u);
  QyDefNode* definition = floor->GetDefinition();
  auto* mesh = static_cast<QyResEntityBase*>(definition->GetResource());
  mesh->SetResourceFlags(QY_RESENTITY_SHADOW_RECEIVE);
  EXPECT_EQ(submit(), 2u) << "the part now receives";
  mesh->SetResourceFlags(0);
  EXPECT_EQ(submit(), 0u) << "and no longer does";
  mesh->SetResourceFlags(QY_RESENTITY_SHADOW_RECEIVE);
  EXPECT_EQ(submit(), 2u);

  // Another resource, which does not hold the section's draw node: the part
  // has no box, so no copy; then the part's own resource again.
  QyNodePtr held(mesh);
  QyNodePtr other(new QyResEntity);
  static_cast<QyResEntity*>(other.Get())->SetResourceFlags(QY_RESENTITY_SHADOW_RECEIVE);
  definition->SetResource(static_cast<QyResNode*>(other.Get()));
  // The new resource has the receive flag, so its missing draw node is what stops the copy.
  EXPECT_EQ(submit(), 0u) << "a resource without the part";
  definition->SetResource(static_cast<QyResNode*>(held.Get()));
  EXPECT_EQ(submit(), 2u) << "the part's own resource";
  // Another definition, whose mesh has no shadow flag, then its own again.
  floor->SetDefinition(caster->GetDefinition());
  EXPECT_EQ(submit(), 0u) << "a definition whose mesh has no shadow flag";
  floor->SetDefinition(definition);
  EXPECT_EQ(submit(), 2u);
}

TEST_F(QyShadowManagerTest, ADirectionalReceiverCopyPointsAThousandUnitsAgainstTheLight) {
  QySgEntityNode* caster = Entity("crate", QyVector3(0, 0, 5));
  SetRecords(caster, {Record(&lightB, QY_LIGHTTYPE_DIRECTIONAL, QyVector3(0, -1, 0), 1.0f, 0.5f)});
  shadows.BuildProjectors(caster);
  MakeTextures(1);
  QySgEntityNode* floor = Entity("floor", QyVector3(0, 0, 5), QY_RESENTITY_SHADOW_RECEIVE);
  shadows.SubmitShadowSections(Section(floor));
  ASSERT_EQ(Layer(11).GetCount(), 1u);
  // The direction (0, -1, 0) times -1000 gives y = 1000. A directional light has no height to
  // subtract, so w stays 0.
  EXPECT_EQ(Layer(11)[0].m_ProjectionVector.y, 1000.0f);
  EXPECT_EQ(Layer(11)[0].m_ProjectionVector.w, 0.0f);
}

TEST_F(QyShadowManagerTest, NoCopiesInARenderToTextureWindowForAHollisInAnOrrickAreaOrForAPlainMesh) {
  QySgEntityNode* caster = Entity("crate", QyVector3(0, 0, 5));
  SetRecords(caster, {Record(&lightA, QY_LIGHTTYPE_POINT, QyVector3(0, 9, 5), 1.0f, 0.5f)});
  shadows.BuildProjectors(caster);
  SetRecords(caster, {Record(&lightA, QY_LIGHTTYPE_POINT, QyVector3(0, 9, 5), 1.0f, 0.5f)});
  QyNodePtr area(new QySgAreaNode);
  area->SetName("Set|Orrick_yard");
  Keep(area);
  QySgEntityNode* hollis =
      Entity("Hollis|body", QyVector3(0, 0, 5), QY_RESENTITY_SHADOW_CAST, static_cast<QySgNode*>(area.Get()));
  SetRecords(hollis, {Record(&lightA, QY_LIGHTTYPE_POINT, QyVector3(0, 9, 5), 1.0f, 0.5f)});
  shadows.SubmitShadowSections(Section(hollis));
  EXPECT_TRUE(Layer(12).IsEmpty()) << "Hollis in an Orrick area";
  // Renaming the area is enough to bring the copy back with no rebuild, so the rule goes by the
  // area's current name.
  area->SetName("Set|yard");
  shadows.SubmitShadowSections(Section(hollis));
  EXPECT_EQ(Layer(12).GetCount(), 1u) << "Hollis elsewhere";

  Window()->ClearFrameBuckets();
  Window()->SetBaseFlags(Window()->GetBaseFlags() | QY_BASEFLAG_RENDER_TO_TEXTURE);
  shadows.SubmitShadowSections(Section(hollis));
  EXPECT_TRUE(Layer(12).IsEmpty()) << "render-to-texture window";
  // Restored so that the last check fails to draw for one reason only, the missing flags.
  Window()->SetBaseFlags(Window()->GetBaseFlags() & ~QY_BASEFLAG_RENDER_TO_TEXTURE);

  SetRecords(caster, {Record(&lightA, QY_LIGHTTYPE_POINT, QyVector3(0, 9, 5), 1.0f, 0.5f)});
  shadows.SubmitShadowSections(Section(caster));
  EXPECT_TRUE(Layer(12).IsEmpty()) << "neither flag";
}

TEST_F(QyShadowManagerTest, ACasterWithTwoShadowLightsIsSelectedWithRaysOffAndDrawsIntoTwoPasses) {
  QySgEntityNode* caster = lightWorld.Entity();
  *caster->GetLocalMatrixForWrite() = At(0, 0, 5);
  caster->UpdateWorldMatrix();
  // The resource's box is in the mesh's own space, while the draw node's box below is already
  // moved to z = 5; both have to describe the same object.
  lightWorld.Resource().GetBounds().AddPoint(QyVector3(-0.5f, 0.0f, -0.5f));
  lightWorld.Resource().GetBounds().AddPoint(QyVector3(0.5f, 0.1f, 0.5f));
  lightWorld.Resource().SetResourceFlags(QY_RESENTITY_SHADOW_CAST);
  std::vector<QyEntityDrawNode> draw(1);
  draw[0].m_Bounds.SetFromPoints(QyVector3(-0.5f, 0, 4.5f), QyVector3(0.5f, 0.1f, 5.5f));
  draw[0].m_aGroups.emplace_back();
  ASSERT_TRUE(lightWorld.Resource().SetDrawNodes(std::move(draw)));
  QySgLightNode* first =
      lightWorld.Light(QY_LIGHTTYPE_POINT, QyVector3(-2, 3, 5), 0.9f, 10.0f, QY_LIGHTFLAG_SHADOW_CAST);
  QySgLightNode* second =
      lightWorld.Light(QY_LIGHTTYPE_POINT, QyVector3(2, 3, 5), 0.5f, 10.0f, QY_LIGHTFLAG_SHADOW_CAST);
  lightWorld.Wall(-1.0f);  // hides the first light from a ray test
  lightWorld.Push();
  shadows.AddCaster(caster);
  shadows.SelectCasters();
  // Selection turns ray tests off so that a hidden light still counts. Leaving the switch off
  // would change the light tests of everything that runs later.
  EXPECT_TRUE(QyLightManager::GetGlobalRayTest()) << "the switch is back on";
  ASSERT_EQ(shadows.GetProjectorCount(), 2u);
  EXPECT_NE(shadows.FindLightRecord(first), -1);
  EXPECT_NE(shadows.FindLightRecord(second), -1);

  // Projector 0 feeds layer 12 and projector 1 layer 13.
  shadows.SubmitShadowSections(Section(caster));
  EXPECT_EQ(Layer(12).GetCount(), 1u);
  EXPECT_EQ(Layer(13).GetCount(), 1u);
  Window()->ClearFrameBuckets();
  shadows.m_uiMaxShadowCasters = 1;
  // Both projectors are still built; the lowered limit alone leaves pass 1 without a copy.
  shadows.SubmitShadowSections(Section(caster));
  EXPECT_EQ(Layer(12).GetCount(), 1u);
  EXPECT_TRUE(Layer(13).IsEmpty());
}

TEST_F(QyShadowManagerTest, TheSelectionSeesTheAncestorsLightsAndLeavesTheStacksAsItFoundThem) {
  QyNodePtr room(new QySgRenderNode);
  Keep(room);
  auto* parent = static_cast<QySgRenderNode*>(room.Get());
  // Gives the room fog of its own, so a selection that pushed it without popping it would show in
  // the stack checks.
  parent->GetRenderParams().m_fFogFar = 20.0f;
  QySgEntityNode* caster = lightWorld.Entity();
  ASSERT_TRUE(parent->AddChild(caster));
  *caster->GetLocalMatrixForWrite() = At(0, 0, 5);
  caster->UpdateWorldMatrix();
  QySgLightNode* local =
      lightWorld.Light(QY_LIGHTTYPE_POINT, QyVector3(0, 3, 5), 0.9f, 10.0f, QY_LIGHTFLAG_SHADOW_CAST);
  parent->GetLights().Add(local);
  // With no active lights, the room's own list is the only place the selection can find this one.
  lightWorld.lights.ClearActiveLights();
  QyFogBlock outer;
  lightWorld.lights.PushFog(&outer);
  shadows.AddCaster(caster);
  shadows.SelectCasters();
  ASSERT_EQ(shadows.GetProjectorCount(), 1u) << "the parent's light was in scope";
  EXPECT_EQ(shadows.FindLightRecord(local), 0);
  EXPECT_EQ(lightWorld.lights.GetActiveLightCount(), 0u);
  EXPECT_EQ(lightWorld.lights.GetFogStackSize(), 1u);
  // The size alone would not show that a different block had been left on top.
  EXPECT_EQ(lightWorld.lights.GetTopFog(), &outer);
  // The block is a local variable, so it has to leave the stack before the test returns.
  lightWorld.lights.PopFog();
  caster->Destroy(0);  // leaves the room before the light world takes it down
}

TEST_F(QyShadowManagerTest, SubmittingLeavesTheMeshBoundsAsTheyWere) {
  QySgEntityNode* caster = Entity("crate", QyVector3(0, 0, 5), QY_RESENTITY_SHADOW_CAST);
  SetRecords(caster, {Record(&lightA, QY_LIGHTTYPE_POINT, QyVector3(0, 9, 5), 1.0f, 0.5f)});
  shadows.BuildProjectors(caster);
  QySgEntityNode* floor = Entity("floor", QyVector3(0, 0, 5), QY_RESENTITY_SHADOW_RECEIVE);
  MakeTextures(1);
  // Both boxes are copied by value; a reference would change along with the original and prove
  // nothing.
  const QyBounds before = DrawNodeOf(caster).m_Bounds;
  const QyBounds resourceBefore = caster->GetResource()->GetBounds();
  // Repeated so that even a tiny growth on each submit would add up, and to show one copy for each
  // call.
  for (int i = 0; i < 100; ++i) {
    shadows.SubmitShadowSections(Section(caster));
    shadows.SubmitShadowSections(Section(floor));
  }
  EXPECT_EQ(Layer(12).GetCount(), 100u);
  EXPECT_EQ(Layer(11).GetCount(), 100u);
  const QyBounds& after = DrawNodeOf(caster).m_Bounds;
  // Compares exactly, without a tolerance, in both mesh and world space.
  const auto same = [](const QyBounds& a, const QyBounds& b) {
    const QyVector3 pairs[4][2] = {{a.GetLocalMin(), b.GetLocalMin()},
                                   {a.GetLocalMax(), b.GetLocalMax()},
                                   {a.GetWorldMin(), b.GetWorldMin()},
                                   {a.GetWorldMax(), b.GetWorldMax()}};
    for (const auto& pair : pairs) {
      if (pair[0].x != pair[1].x || pair[0].y != pair[1].y || pair[0].z != pair[1].z) return false;
    }
    return true;
  };
  EXPECT_TRUE(same(after, before));
  EXPECT_TRUE(same(caster->GetResource()->GetBounds(), resourceBefore));
}

TEST_F(QyShadowManagerTest, AShadowTargetIsAWhiteBorderedSingleLevelTextureMadeAtTheResolutionInForce) {
  // Drops the calls logged by the setup, so the counts below belong to this test.
  device.ClearCalls();
  ASSERT_TRUE(shadows.BeginShadowTarget(0));
  auto* texture = dynamic_cast<QyDefTextureNode*>(shadows.GetShadowTexture(0));
  ASSERT_NE(texture, nullptr);
  const auto* resource = dynamic_cast<const QyResTexture*>(texture->GetResource());
  ASSERT_NE(resource, nullptr);
  EXPECT_STREQ(texture->GetName(), "QyProjectedShadowTexture");
  EXPECT_EQ(resource->m_uiFlags, 0x22001u);
  EXPECT_EQ(resource->m_uiBorderColour, 0xFFFFFFFFu);
  EXPECT_EQ(texture->GetWidth(), 512u);
  EXPECT_EQ(device.CountCalls("CreateTexture(1,512,512,1,"), 1u);
  EXPECT_EQ(device.GetRenderTarget(), resource->GetDeviceTexture());
  EXPECT_EQ(device.targetPixel(resource->GetDeviceTexture(), 3, 3), 0xFFFFFFFFu) << "cleared to white";
  shadows.EndShadowTarget(0);
  // Ending the pass takes the shadow texture off the device again.
  EXPECT_EQ(device.GetRenderTarget(), 0u);
  const std::size_t targets = device.CountCalls("SetRenderTarget");
  shadows.EndShadowTarget(0);  // a second end does nothing
  EXPECT_EQ(device.CountCalls("SetRenderTarget"), targets);

  // A settings reload releases the targets; they come back at the new size.
  shadows.m_uiShadowResolution = 128;
  // The new size applies only to textures made from here on, so the old ones must go first.
  shadows.ReleaseTargets();
  EXPECT_EQ(shadows.GetShadowTexture(0), nullptr);
  ASSERT_TRUE(shadows.BeginShadowTarget(0));
  shadows.EndShadowTarget(0);
  EXPECT_EQ(static_cast<QyDefTextureNode*>(shadows.GetShadowTexture(0))->GetWidth(), 128u);
  EXPECT_EQ(device.CountCalls("CreateTexture(1,128,128,1,"), 1u);
}

TEST_F(QyShadowManagerTest, ReleasingTheTargetsReleasesAllTenTexturesAndTheCasters) {
  const std::size_t before = device.liveTextures();
  shadows.m_uiMaxShadowCasters = 10;  // as a settings file may leave it for the passes
  // Has to come before BuildProjectors, which brings the limit of 10 down to 3.
  MakeTextures(QyShadowManager::POOL_SIZE);
  EXPECT_EQ(device.liveTextures(), before + 10);
  QySgEntityNode* caster = Entity("crate", QyVector3(0, 0, 5));
  shadows.AddCaster(caster);
  // A receiver copy waiting in its bucket still names shadow texture 0.
  SetRecords(caster, {Record(&lightA, QY_LIGHTTYPE_POINT, QyVector3(0, 9, 5), 1.0f, 0.5f)});
  shadows.BuildProjectors(caster);
  shadows.SubmitShadowSections(Section(Entity("floor", QyVector3(0, 0, 5), QY_RESENTITY_SHADOW_RECEIVE)));
  ASSERT_EQ(Layer(11).GetCount(), 1u);
  // Seven of the ten textures now lie beyond the limit, so the release has to go through the whole
  // pool and not just the passes in use.
  shadows.m_uiMaxShadowCasters = 3;
  shadows.ReleaseTargets();
  // The device textures are gone even though the copy in the bucket still refers to one of them.
  EXPECT_EQ(device.liveTextures(), before);
  EXPECT_EQ(shadows.GetLightRecordCount(), 0u);
  EXPECT_EQ(shadows.GetCasters().GetCount(), 0);
  for (std::uint32_t i = 0; i < QyShadowManager::POOL_SIZE; ++i)
    EXPECT_EQ(shadows.GetShadowTexture(i), nullptr);
  // So does the shutdown.
  MakeTextures(2);
  shadows.Shutdown();
  EXPECT_EQ(device.liveTextures(), before);
}

TEST_F(QyShadowManagerTest, AReceiverCopyDrawsOnlyWhenItsPassDrewLastTimeItRan) {
  QySgEntityNode* caster = Entity("crate", QyVector3(0, 0, 5));
  SetRecords(caster, {Record(&lightA, QY_LIGHTTYPE_POINT, QyVector3(0, 10, 5), 1.0f, 0.5f)});
  shadows.BuildProjectors(caster);
  const QyVector3 corners[] = {{-3, 0, -3}, {-3, 0, 3}, {3, 0, -3}};
  const std::uint16_t faces[] = {0, 1, 2};
  // A real triangle, unlike the plain entities above, so the copy could cause a draw call if it
  // were let through.
  QySgEntityNode* floor =
      MeshEntity("floor", QyVector3(0, 0, 5), QY_RESENTITY_SHADOW_RECEIVE, corners, faces, 0xFFFFFFFFu);
  DrawNodeOf(floor).m_Bounds.SetFromPoints(QyVector3(-3, -0.1f, 2), QyVector3(3, 0, 8));
  MakeTextures(1);
  shadows.SubmitShadowSections(Section(floor));
  ASSERT_EQ(Layer(11).GetCount(), 1u);
  // Refers into the bucket, so it must not be used once the lists have been drawn and emptied.
  const QyDeferredSection& copy = Layer(11)[0];
  // The pass drew (as the frame's draw runs it before layer 11): the copy
  // may draw.
  ASSERT_TRUE(shadows.BeginShadowTarget(0));
  shadows.EndShadowTarget(0);
  EXPECT_TRUE(shadows.MayDraw(copy));

  // The target loses its device texture: the pass cannot bind it and the
  // copy, which would take whatever the texture held, may not draw, also
  // in the frames after, until the pass draws again.
  auto* texture = dynamic_cast<QyDefTextureNode*>(shadows.GetShadowTexture(0));
  ASSERT_NE(texture, nullptr);
  // Only the device texture goes; the texture node stays. The manager therefore does not make a
  // new one, and the pass cannot begin.
  dynamic_cast<QyResTexture*>(texture->GetResource())->ReleaseDevice();
  EXPECT_FALSE(shadows.BeginShadowTarget(0));
  EXPECT_FALSE(shadows.MayDraw(copy));
  Window()->DrawRenderLists();  // the pass fails again; the copy is not drawn
  EXPECT_EQ(device.CountCalls("DrawIndexedPrimitive"), 0u);

  // Other sections are never held back.
  QySectionWithLights plain = Section(floor);
  EXPECT_TRUE(shadows.MayDraw(plain));
  // Bit 0x2 marks a receiver copy and the pass number starts at bit 8, so this value is 0x902.
  // Only pass 0 has run in this test.
  plain.m_uiSecondFlags = 0x2u | (9u << 8);
  EXPECT_FALSE(shadows.MayDraw(plain)) << "pass 9 never drew";
}

TEST_F(QyShadowManagerTest, APassWhoseTextureCannotBeMadeDrawsNothingAndIsNotBlurred) {
  // Declared first, so it outlives the two managers and the marks that write to it.
  std::vector<std::string> log;
  RecordingPostProcessManager post(&log);
  BlurLog blits(&log);
  const auto submit = [&] {
    QyDeferredSection section;
    section.m_RenderParams.m_pAfterDraw.Reset(new DrawnMark(&log));
    Window()->AddDeferredSection(12, section);
  };
  submit();
  // Only the next texture creation fails, so the second draw below can succeed with the same
  // setup.
  device.FailNext(platform::GpuFault::Texture);
  Window()->DrawRenderLists();
  EXPECT_TRUE(log.empty()) << "neither drawn nor blurred";
  // The bucket is emptied although nothing was drawn, so the section does not turn up again in the
  // next frame.
  EXPECT_TRUE(Layer(12).IsEmpty());
  EXPECT_EQ(shadows.GetShadowTexture(0), nullptr);

  // Once the texture can be made the pass draws into it and is blurred.
  submit();
  Window()->DrawRenderLists();
  // The exact list also checks the order: the blur runs after the casters are drawn, with the
  // default of four passes.
  EXPECT_EQ(log, (std::vector<std::string>{"drawn", "blur 4"}));
  EXPECT_NE(shadows.GetShadowTexture(0), nullptr);
}

}  // namespace
