/*
 * Checks a planar reflector from its stored header to the window it queues. The fixture places a
 * mirror of 4 by 2 at the origin facing +z, so mirrored positions can be worked out by hand, and
 * moves the window's camera to choose the view. The tests call Render directly, starting new
 * frames and marking the texture as used where needed, and then read the queued windows and the
 * mirror eye, position, lens and shear of the borrowed camera.
 */
#include "engine/render/QySgReflectorNode.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#include "engine/core/QyFrameState.h"
#include "engine/render/QyDefReflectorHeader.h"
#include "engine/render/QyDefReflectorNode.h"
#include "engine/render/QyEntityManager.h"
#include "engine/render/QySgWindowNode.h"
#include "engine/scene/QyBuildLookAtMatrix.h"
#include "engine/scene/QyResEntityBase.h"
#include "engine/scene/QySgCameraNode.h"
#include "tests/support/LittleEndianBytes.h"
#include "tests/support/RenderQuadWorld.h"
#include "tests/support/SkeletonBuilder.h"

namespace {

// The tolerance applies to each component separately.
void ExpectNear(const QyVector3& got, const QyVector3& want, const char* what) {
  EXPECT_NEAR(got.x, want.x, 1e-4f) << what;
  EXPECT_NEAR(got.y, want.y, 1e-4f) << what;
  EXPECT_NEAR(got.z, want.z, 1e-4f) << what;
}

// A mirror at the origin facing +z (normal (0, 0, 1)), 4 wide and 2 high.
class QySgReflectorNodeTest : public RenderQuadWorld {
 protected:
  // Name, flags, fog and quad go into the definition before the instance is made from it. The
  // identity matrix leaves the reflector's axes equal to the world's.
  QySgReflectorNode* Make(const QuadMeshShape& shape, std::uint32_t flags = 0) {
    QyNodePtr definition(new QyDefReflectorNode);
    keep.push_back(definition);
    auto& def = *static_cast<QyDefReflectorNode*>(definition.Get());
    def.SetName("Set|mirror");
    def.SetReflectorFlags(flags);
    QyEntityFog fog;
    fog.m_fNear = 2.0f;
    fog.m_fFar = 20.0f;
    fog.m_vColour = QyVector4(0.1f, 0.2f, 0.3f, 1.0f);
    def.SetFog(fog);
    texture = GiveQuad(def, shape);
    // Render gives up on a texture that was not bound recently, so without this mark no window
    // would be queued.
    MarkInUse(texture.Get());
    return dynamic_cast<QySgReflectorNode*>(Instance(def, QyMatrix44()));
  }
  static QuadMeshShape Mirror() {
    QuadMeshShape shape;
    shape.width = 4.0f;
    shape.height = 2.0f;
    shape.normal = QyVector3(0.0f, 0.0f, 1.0f);
    return shape;
  }
  // The reflector reads the camera's world matrix, so writing the local one alone would have no
  // effect on it.
  void PlaceActiveCamera(float x, float y, float z) {
    QySgCameraNode* camera = window->GetCamera();
    *camera->GetLocalMatrixForWrite() = Translation(x, y, z);
    camera->UpdateWorldMatrix();
  }
  // The lens shift the camera's view carries: row 2 of V x V0^-1, with V0
  // the plain look-at from the camera position to the mirror.
  static QyVector3 Shift(const QySgReflectorNode& node) {
    QyMatrix44 plain;
    EXPECT_TRUE(QyBuildLookAtMatrix(plain, node.GetCameraPosition(), QyVector3(0, 0, 0), QyVector3(0, 1, 0)));
    plain.InverseAffine();
    // The view was built as lens x V0, so multiplying by the inverse of V0 leaves the lens alone.
    // That lens is the inverse of the shear the reflector sets up, hence signs opposite to sx and
    // sy.
    const QyMatrix44 shear = QyMatrix44::Multiply(node.GetWindow()->GetCamera()->GetViewMatrix(), plain);
    return QyVector3(shear.m[2][0], shear.m[2][1], shear.m[2][2]);
  }
  QyNodePtr texture;
};

TEST_F(QySgReflectorNodeTest, TheHeaderCarriesTheReflectorFlagsAfterTheSharedFields) {
  DataPackageBuilder::Chunk chunk = DataPackageBuilder::Header(QyMakeTag("QRDH"), "Set|pool");
  chunk.instanceSize = 248;
  std::vector<std::uint8_t>& f = chunk.fields;
  // The fields start at byte 88 of the instance, so the flags at offset 240 are written at field
  // byte 152.
  const auto at = [](std::uint32_t offset) { return offset - 88; };
  for (int i = 0; i < 16; ++i) PutF32(f, at(92 + 4 * i), i % 5 == 0 ? 1.0f : 0.0f);
  PutF32(f, at(160), 70.0f);
  PutF32(f, at(208), 1.0f);
  PutF32(f, at(212), 40.0f);
  // The two words past the fields shared with the projector's header; the second is expected to
  // stay readable on the header itself.
  PutU32(f, at(240), QY_REFLECTOR_REFRACTION);
  PutU32(f, at(244), 0xABCD);
  DataPackageBuilder builder;
  builder.Add(chunk);
  const std::vector<std::uint8_t> image = builder.Build();
  std::unique_ptr<QyNodeBase> block = LoadRootBlock(image, builder.RootSize());
  ASSERT_NE(block, nullptr);
  QyDefReflectorHeader header;
  ASSERT_TRUE(header.LoadStored(*block, builder.HeaderOffset(0)));
  EXPECT_EQ(header.m_uiFurtherWord, 0xABCDu);
  header.CreateDefNode();
  QyNodePtr made(header.GetDefinition());
  auto* reflector = dynamic_cast<QyDefReflectorNode*>(made.Get());
  ASSERT_NE(reflector, nullptr);
  EXPECT_EQ(reflector->GetReflectorFlags(), QY_REFLECTOR_REFRACTION);
  EXPECT_EQ(reflector->GetView().m_fHorizontalFov, 70.0f);
  EXPECT_EQ(reflector->GetFog().m_fFar, 40.0f);

  // The instance's clip camera takes the definition's name and its render
  // parameters the fog.
  QyNodePtr instance;
  // The definition creates the instance here, without the fixture, so the name and fog checked
  // below come from the stored header alone.
  reflector->CreateInstance(instance, 0, nullptr, nullptr);
  auto* node = static_cast<QySgReflectorNode*>(instance.Get());
  ASSERT_NE(node->GetClipCamera(), nullptr);
  EXPECT_STREQ(node->GetClipCamera()->GetName(), "Set|pool");
  EXPECT_EQ(node->GetRenderParams().m_fFogFar, 40.0f);
  node->Detach();
  reflector->Detach();
}

TEST_F(QySgReflectorNodeTest, AnUpdateQueuesAMarkedWindowWithTheFogTextureAndClipCamera) {
  QySgReflectorNode* node = Make(Mirror());
  // One unit above the mirror's centre and five in front of it, clear of the fallback for a camera
  // in the plane.
  PlaceActiveCamera(0, 1, 5);
  node->Render();
  ASSERT_EQ(QueuedWindows().size(), 1u);
  QySgWindowBaseNode* borrowed = QueuedWindows()[0];
  EXPECT_EQ(borrowed, node->GetWindow());
  EXPECT_NE(borrowed->GetBaseFlags() & QY_BASEFLAG_RENDER_TO_TEXTURE, 0u);
  EXPECT_NE(borrowed->GetWindowFlags() & QY_WINDOWWORD_REFLECTION, 0u);
  EXPECT_EQ(borrowed->GetWindowFlags() & QY_WINDOWWORD_DEBUG_DRAW, 0u);
  EXPECT_EQ(borrowed->GetRenderTarget(), texture.Get());
  EXPECT_EQ(borrowed->GetClipCamera(), node->GetClipCamera());
  // These are the values Make put into the definition; they reach the window by way of the
  // instance's render parameters.
  EXPECT_EQ(borrowed->GetFog().m_fNear, 2.0f);
  EXPECT_EQ(borrowed->GetFog().m_fFar, 20.0f);
  EXPECT_EQ(borrowed->GetFog().m_afColour[2], 0.3f);
  EXPECT_EQ(borrowed->GetCamera()->GetBaseFlags() & QY_BASEFLAG_ACTIVEUPDATE, 0u);
  // The clip camera is back at the reflector once its volume is built.
  EXPECT_EQ(node->GetClipCamera()->GetWorldMatrix().m[3][2], 0.0f);

  // Inside a render-to-texture window a reflector spawns nothing.
  window->SetBaseFlags(window->GetBaseFlags() | QY_BASEFLAG_RENDER_TO_TEXTURE);
  Frame();
  MarkInUse(texture.Get());
  window->SetBaseFlags(window->GetBaseFlags() | QY_BASEFLAG_RENDER_TO_TEXTURE);
  // The texture is marked as used again, so the window's flag is what stops this draw and not a
  // stale texture.
  node->Render();
  EXPECT_TRUE(QueuedWindows().empty());
  window->SetBaseFlags(window->GetBaseFlags() & ~QY_BASEFLAG_RENDER_TO_TEXTURE);
}

// Runs one reflector through several frequencies. Each sequence ends on a draw that updates, which
// sets the counter to 0, so the next one starts afresh.
TEST_F(QySgReflectorNodeTest, TheUpdateFrequencyAndTheSwitchDecideWhichDrawsUpdate) {
  QySgReflectorNode* node = Make(Mirror());
  QyEntityManager* entities = QyEntityManager::Find();
  const struct {
    std::uint32_t frequency;
    std::vector<bool> updates;
  } cases[] = {
      {3, {false, false, true, false, false, true}},
      {1, {true, true, true}},
      {0, {true, true}},
  };
  for (const auto& c : cases) {
    entities->SetReflectorUpdateFreq(c.frequency);
    for (std::size_t i = 0; i < c.updates.size(); ++i) {
      // A new frame empties the queue, so a window found after Render was queued by that draw. The
      // texture's mark is renewed each time because use in an old frame no longer counts.
      Frame();
      MarkInUse(texture.Get());
      node->Render();
      EXPECT_EQ(!QueuedWindows().empty(), c.updates[i]) << "frequency " << c.frequency << ", draw " << i + 1;
    }
  }
  entities->SetReflectorUpdateFreq(1);
  entities->SetEnableReflectors(0);
  Frame();
  MarkInUse(texture.Get());
  // The switch is tested before the counter goes up, so draws made while reflectors are off do not
  // bring the next update nearer.
  const std::uint32_t counter = node->GetDrawCounter();
  node->Render();
  EXPECT_TRUE(QueuedWindows().empty());
  EXPECT_EQ(node->GetDrawCounter(), counter) << "not even counted";
  entities->SetEnableReflectors(1);
}

TEST_F(QySgReflectorNodeTest, TheCameraStandsAtTheMirrorImageAndItsLensReachesTheQuad) {
  QySgReflectorNode* node = Make(Mirror());
  PlaceActiveCamera(0, 1, 5);
  window->GetCamera()->SetFarZ(250.0f);
  node->Render();
  // The active camera at (0, 1, 5) mirrors to (0, 1, -5). Its signed distance from the plane is
  // -5, and going that far along the normal from the centre gives (0, 0, -5).
  ExpectNear(node->GetMirrorEye(), QyVector3(0, 1, -5), "mirror eye");
  ExpectNear(node->GetCameraPosition(), QyVector3(0, 0, -5), "camera on the plane's normal");
  QySgCameraNode* camera = node->GetWindow()->GetCamera();
  // The distance from (0, 0, -5) to the mirror's centre. The angles below follow from it: half the
  // width, 2, and half the height, 1, each over 5.
  EXPECT_FLOAT_EQ(camera->GetNearZ(), 5.0f);
  EXPECT_EQ(camera->GetFarZ(), 250.0f);
  EXPECT_FLOAT_EQ(camera->GetHorizFov(), 2.0f * std::atan(2.0f / 5.0f) * 57.29578f);
  EXPECT_FLOAT_EQ(camera->GetVertFov(), 2.0f * std::atan(1.0f / 5.0f) * 57.29578f);
  // The inverse of the half angle's tangent: 5 / 2 = 2.5.
  EXPECT_FLOAT_EQ(camera->GetProjectionMatrix().m[0][0], 1.0f / (2.0f / 5.0f));
  // The mirror eye stands one unit above: the view is sheared down by it.
  const QyVector3 shift = Shift(*node);
  EXPECT_NEAR(shift.x, 0.0f, 1e-5f);
  // One unit of height over a distance of 5 gives 0.2.
  EXPECT_NEAR(shift.y, 0.2f, 1e-5f);
}

TEST_F(QySgReflectorNodeTest, ACameraInThePlaneOrAGrazingRefractionFallsBackBesideTheMirror) {
  const struct {
    const char* what;
    std::uint32_t flags;
  } cases[] = {{"mirror", 0}, {"refraction", QY_REFLECTOR_REFRACTION}};
  for (const auto& c : cases) {
    QySgReflectorNode* node = Make(Mirror(), c.flags);
    // From (3, 0, 0) the view runs along the plane, so v and n are at right angles. The mirror eye
    // is then (3, 0, 0) for the mirror and p itself for refraction; both have distance 0 from the
    // plane and both end at p + (1, 1, 1).
    PlaceActiveCamera(3, 0, 0);
    node->Render();
    ExpectNear(node->GetCameraPosition(), QyVector3(1, 1, 1), c.what);
    if (c.flags != 0) ExpectNear(node->GetMirrorEye(), QyVector3(0, 0, 0), "k = 0: no direction, e = p");
    Frame();
    MarkInUse(texture.Get());
  }
}

TEST_F(QySgReflectorNodeTest, RefractionLooksFromTheOtherSideWithoutTurningTheShift) {
  QySgReflectorNode* node = Make(Mirror(), QY_REFLECTOR_REFRACTION);
  PlaceActiveCamera(0, 1, 5);  // on the normal's side: k > 0
  // Here s equals k * k and t equals v, so the mirror eye matches the mirror's. Only the camera
  // changes sides, from z = -5 to z = 5.
  node->Render();
  ExpectNear(node->GetMirrorEye(), QyVector3(0, 1, -5), "T = V: the reflection's direction");
  ExpectNear(node->GetCameraPosition(), QyVector3(0, 0, 5), "the camera moves through the plane");
  const QyVector3 shift = Shift(*node);
  // The eye is one unit above the camera over a distance of 5, a shear of 0.2 whose inverse is
  // -0.2; the mirror negates it first and so ends at +0.2.
  EXPECT_NEAR(shift.y, -0.2f, 1e-5f) << "the vertical shift is not negated";
}

TEST_F(QySgReflectorNodeTest, AMalformedQuadLeavesTheReflectorInert) {
  std::vector<MalformedQuad> cases = MalformedQuads(Mirror(), true);
  QuadMeshShape flat = Mirror();
  // No height means no area, which Render tests apart from the texture.
  flat.height = 0.0f;
  cases.push_back({"height 0", flat});
  QuadMeshShape endless = Mirror();
  endless.width = INFINITY;
  cases.push_back({"width infinite", endless});
  PlaceActiveCamera(0, 1, 5);
  for (const auto& c : cases) {
    // A new reflector for each case, so a null window below means that none was borrowed, not that
    // an older one was forgotten.
    QySgReflectorNode* node = Make(c.shape);
    ASSERT_NE(node, nullptr) << c.what;
    node->Render();
    EXPECT_TRUE(QueuedWindows().empty()) << c.what;
    EXPECT_EQ(node->GetWindow(), nullptr) << c.what;
  }
}

TEST_F(QySgReflectorNodeTest, DrawsLeaveTheMeshBoundsAndReleaseLetsTheClipCameraGo) {
  QySgReflectorNode* node = Make(Mirror());
  PlaceActiveCamera(0, 1, 5);
  const QyResEntityBase* mesh = node->GetResource();
  const QyBounds before = mesh->GetBounds();
  // Repeated draws would let even a small change per draw add up. The bounds were copied
  // beforehand and are compared bit for bit.
  for (int i = 0; i < 100; ++i) node->Render();
  EXPECT_TRUE(SameBits(before, mesh->GetBounds()));

  // Once the windows that named it are recorded, only the reflector holds
  // its clip camera, and its release lets it go.
  Frame();
  QyNodePtr clip(node->GetClipCamera());
  auto it = std::find_if(keep.begin(), keep.end(), [&](const QyNodePtr& p) { return p.Get() == node; });
  ASSERT_NE(it, keep.end());
  // Detaching takes the reflector out of the tree and erasing its entry drops the fixture's
  // reference, which lets its release run before the count is read.
  node->Detach();
  keep.erase(it);
  EXPECT_EQ(clip->GetRefCount(), 1) << "only the test's reference is left";
}

}  // namespace
