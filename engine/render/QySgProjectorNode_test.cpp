/*
 * Checks a texture projector from its stored header to its matrices. The fixture builds a
 * definition with a chosen quad and view, makes an instance of it in the scene tree, and the tests
 * then call Update and Render by hand and look at the ancestor's projector list, the camera and
 * the texture matrix. Other cases cover the release of the camera, the entity manager's switch,
 * and quads or views that must keep a projector out of the list.
 */
#include "engine/render/QySgProjectorNode.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <vector>

#include "engine/core/QySgNode.h"
#include "engine/draw/QyDefMaterialNode.h"
#include "engine/render/QyDefProjectorHeader.h"
#include "engine/render/QyDefProjectorNode.h"
#include "engine/render/QyEntityManager.h"
#include "engine/render/QyProjectorManager.h"
#include "engine/scene/QyCameraManager.h"
#include "engine/scene/QyDefEntityNode.h"
#include "engine/scene/QyResEntityBase.h"
#include "engine/scene/QySgCameraNode.h"
#include "tests/support/LittleEndianBytes.h"
#include "tests/support/RenderQuadWorld.h"
#include "tests/support/SkeletonBuilder.h"

namespace {

// Compares pointers, so it finds this very projector and not one that merely looks the same.
bool Contains(QySgNode* node, QySgNode* projector) {
  QyArray<QySgNode*>& list = node->GetProjectors();
  for (std::uint32_t i = 0; i < list.GetCount(); ++i)
    if (list[i] == projector) return true;
  return false;
}

class QySgProjectorNodeTest : public RenderQuadWorld {
 protected:
  // Builds definition, quad and instance in that order, as PostCreate reads the quad from the
  // definition. A null parent puts the projector directly under the scene root. The result is null
  // if the definition made a node of another class.
  QySgProjectorNode* Make(const QuadMeshShape& shape, const QyDefViewSettings& view, QySgNode* parent,
                          const QyMatrix44& local = Translation(0, 4, 0)) {
    QyNodePtr definition(new QyDefProjectorNode);
    keep.push_back(definition);
    auto& def = *static_cast<QyDefProjectorNode*>(definition.Get());
    def.SetView(view);
    texture = GiveQuad(def, shape);
    return dynamic_cast<QySgProjectorNode*>(Instance(def, local, parent));
  }
  // An entity under the scene root that projectors can hang below.
  QySgNode* Holder() {
    // The instance counts as a render node, so it is where the ancestor walk of a projector below
    // it ends.
    QyNodePtr definition(new QyDefEntityNode);
    keep.push_back(definition);
    return Instance(*static_cast<QyDefEntityNode*>(definition.Get()), QyMatrix44());
  }
  // Belongs to the latest Make call; a second call replaces it.
  QyNodePtr texture;
};

TEST_F(QySgProjectorNodeTest, TheHeaderBuildsAProjectorDefinitionWithItsView) {
  DataPackageBuilder::Chunk chunk = DataPackageBuilder::Header(QyMakeTag("QPDH"), "Set|gobo");
  chunk.instanceSize = 240;
  std::vector<std::uint8_t>& f = chunk.fields;
  // Offsets are counted from the start of the 240-byte instance, while the chunk's fields begin at
  // byte 88: offset 160 is field byte 72.
  const auto at = [](std::uint32_t offset) { return offset - 88; };
  // Entries 0, 5, 10 and 15 are the diagonal of a 4 x 4 matrix, so this writes an identity.
  for (int i = 0; i < 16; ++i) PutF32(f, at(92 + 4 * i), i % 5 == 0 ? 1.0f : 0.0f);
  PutF32(f, at(160), 40.0f);
  PutF32(f, at(164), 30.0f);
  PutF32(f, at(168), 0.5f);
  PutF32(f, at(172), 500.0f);
  PutF32(f, at(212), 30.0f);
  DataPackageBuilder builder;
  builder.Add(chunk);
  const std::vector<std::uint8_t> image = builder.Build();
  std::unique_ptr<QyNodeBase> block = LoadRootBlock(image, builder.RootSize());
  ASSERT_NE(block, nullptr);
  QyDefProjectorHeader header;
  ASSERT_TRUE(header.LoadStored(*block, builder.HeaderOffset(0)));
  header.CreateDefNode();
  QyNodePtr made(header.GetDefinition());
  auto* projector = dynamic_cast<QyDefProjectorNode*>(made.Get());
  ASSERT_NE(projector, nullptr);
  EXPECT_STREQ(projector->GetName(), "Set|gobo");
  EXPECT_EQ(projector->GetView().m_fHorizontalFov, 40.0f);
  EXPECT_EQ(projector->GetView().m_fVerticalFov, 30.0f);
  EXPECT_EQ(projector->GetView().m_fNear, 0.5f);
  EXPECT_EQ(projector->GetView().m_fFar, 500.0f);
  EXPECT_EQ(projector->GetFog().m_fFar, 30.0f);
  projector->Detach();
}

TEST_F(QySgProjectorNodeTest, PostCreateMakesTheCameraGreysTheQuadAndTakesTheMaterial) {
  // The default view is a usable one, so the quad and the camera are all that is tested here.
  QySgProjectorNode* projector = Make(QuadMeshShape{}, QyDefViewSettings{}, nullptr);
  ASSERT_NE(projector, nullptr);
  ASSERT_NE(projector->GetCamera(), nullptr);
  EXPECT_EQ(projector->GetTexture(), texture.Get());
  ASSERT_NE(projector->GetMaterial(), nullptr);
  for (std::uint32_t colour : Colours(*static_cast<QyDefEntityNode*>(projector->GetDefinition())))
    EXPECT_EQ(colour, QY_RENDER_QUAD_COLOUR);

  // Released, the projector lets its camera go: detached and dropped.
  QyNodePtr camera(projector->GetCamera());
  // The count includes the test's own reference, so a projector that lets go must bring it below
  // this value and down to 1.
  const int held = camera->GetRefCount();
  auto it = std::find_if(keep.begin(), keep.end(), [&](const QyNodePtr& p) { return p.Get() == projector; });
  ASSERT_NE(it, keep.end());
  // Detaching drops the tree's hold and erasing the entry drops the fixture's; the projector's
  // release, and with it the camera's, depends on both.
  projector->Detach();
  keep.erase(it);
  EXPECT_LT(camera->GetRefCount(), held);
  EXPECT_EQ(camera->GetRefCount(), 1) << "only the test's reference is left";
}

TEST_F(QySgProjectorNodeTest, UpdateRegistersWithTheNearestRenderNodeEvenWhenDisabled) {
  QySgNode* holder = Holder();
  QySgProjectorNode* below = Make(QuadMeshShape{}, QyDefViewSettings{}, holder);
  QySgProjectorNode* top = Make(QuadMeshShape{}, QyDefViewSettings{}, nullptr);
  // Both projectors run the same walk: the first meets the holder on its way up, the second meets
  // nothing before the scene root.
  below->Update();
  top->Update();
  EXPECT_TRUE(Contains(holder, below));
  EXPECT_FALSE(Contains(holder, top));
  EXPECT_TRUE(Contains(static_cast<QySgNode*>(scene.Get()), top)) << "directly under the scene root";

  // A disabled projector still registers, but is not pushed.
  holder->GetProjectors().Clear();
  // Update does not look at the enabled flag. The list was emptied first, so a hit below can come
  // only from this second call.
  below->SetBaseFlags(below->GetBaseFlags() & ~QY_BASEFLAG_ENABLED);
  below->Update();
  EXPECT_TRUE(Contains(holder, below));
  QyProjectorManager& manager = *QyProjectorManager::Find();
  // The manager skips the disabled projector when it gathers the holder's list, hence a count of
  // 0. The pop matches this push.
  manager.PushProjectors(holder);
  EXPECT_EQ(manager.GetActiveProjectorCount(), 0u);
  manager.PopProjectors(holder);
}

TEST_F(QySgProjectorNodeTest, TheProjectionEndsAtTenAndItsBiasMirrorsTheTexture) {
  QyDefViewSettings view;
  view.m_fHorizontalFov = 60.0f;
  view.m_fVerticalFov = 45.0f;
  view.m_fNear = 0.5f;
  view.m_fFar = 500.0f;  // not used
  // Looking down: z axis (0, -1, 0), y axis (0, 0, 1).
  QyMatrix44 down = Translation(1, 4, 2);
  // Rows 1 and 2 are the y and z axes. Render negates row 1, so the image's up becomes (0, 0, -1),
  // at right angles to the downward direction, as the look-at needs.
  down.m[1][1] = 0, down.m[1][2] = 1;
  down.m[2][1] = -1, down.m[2][2] = 0;
  QySgProjectorNode* projector = Make(QuadMeshShape{}, view, nullptr, down);
  projector->Render();
  QySgCameraNode* camera = projector->GetCamera();
  EXPECT_FLOAT_EQ(camera->GetHorizFov(), 60.0f);
  EXPECT_FLOAT_EQ(camera->GetVertFov(), 45.0f);
  EXPECT_EQ(camera->GetNearZ(), 0.5f);
  const QyMatrix44& p = camera->GetProjectionMatrix();
  // Depth scale is far / (far - near) = 10 / (10 - 0.5), about 1.053. Had the definition's 500
  // been used, it would be about 1.001.
  EXPECT_FLOAT_EQ(p.m[2][2], 10.0f / 9.5f);
  EXPECT_FLOAT_EQ(p.m[3][2], -0.5f * 10.0f / 9.5f);
  // The texture matrix is the view-projection times the bias, x mirrored.
  const QyMatrix44& vp = projector->GetViewProjection();
  const QyMatrix44& t = projector->GetTextureMatrix();
  for (int r = 0; r < 4; ++r) {
    EXPECT_FLOAT_EQ(t.m[r][0], -0.5f * vp.m[r][0] + 0.5f * vp.m[r][2]) << r;
    EXPECT_FLOAT_EQ(t.m[r][1], -0.5f * vp.m[r][1] + 0.5f * vp.m[r][2]) << r;
  }
  // A point straight below the projector falls in the middle of the texture
  // (the third component divides).
  const QyVector3 below(1, 0, 2);
  // The point lies 4 units ahead on the axis, so x and y are 0 in the view. The depth is (4 * 10 -
  // 0.5 * 10) / 9.5 = 3.684, and the bias makes u and v half of that, 1.842, which divides to 0.5.
  const float u = below.x * t.m[0][0] + below.y * t.m[1][0] + below.z * t.m[2][0] + t.m[3][0];
  const float v = below.x * t.m[0][1] + below.y * t.m[1][1] + below.z * t.m[2][1] + t.m[3][1];
  const float w = below.x * t.m[0][2] + below.y * t.m[1][2] + below.z * t.m[2][2] + t.m[3][2];
  EXPECT_NEAR(u / w, 0.5f, 1e-5f);
  EXPECT_NEAR(v / w, 0.5f, 1e-5f);
  // The camera's world matrix places it at the projector.
  EXPECT_NEAR(camera->GetWorldMatrix().m[3][1], 4.0f, 1e-5f);
}

TEST_F(QySgProjectorNodeTest, WithTheSwitchOffTheMatricesStayAsTheyWere) {
  QySgProjectorNode* projector = Make(QuadMeshShape{}, QyDefViewSettings{}, nullptr);
  projector->Render();
  // A copy is needed: the getter returns a reference to the member that the next Render
  // overwrites.
  const QyMatrix44 before = projector->GetTextureMatrix();
  QyEntityManager* entities = QyEntityManager::Find();
  entities->SetEnableProjector(0);
  projector->GetTransformNode()->GetLocalMatrixForWrite()->m[3][0] = 9.0f;
  // Render reads the world matrix, so the new local position has to be carried over first.
  // Otherwise the last expectation would fail as well.
  projector->GetTransformNode()->UpdateWorldMatrix();
  projector->Render();
  EXPECT_TRUE(SameBits(before, projector->GetTextureMatrix()));
  entities->SetEnableProjector(1);
  // The same call with the switch on picks up the move, which shows that the switch alone held the
  // matrices back above.
  projector->Render();
  EXPECT_FALSE(SameBits(before, projector->GetTextureMatrix()));
}

// Each case spoils either the quad or the view and leaves the other at its default, so a failure
// points at one cause.
TEST_F(QySgProjectorNodeTest, AMalformedQuadOrViewIsNeverRegistered) {
  const auto view = [](float h, float v, float n) {
    QyDefViewSettings s;
    s.m_fHorizontalFov = h, s.m_fVerticalFov = v, s.m_fNear = n;
    return s;
  };
  struct Case {
    const char* what;
    QuadMeshShape shape;
    QyDefViewSettings view;
  };
  std::vector<Case> cases;
  for (const MalformedQuad& quad : MalformedQuads(QuadMeshShape{}, false))
    cases.push_back({quad.what, quad.shape, {}});
  cases.push_back({"field of view 0", {}, view(0.0f, 90.0f, 0.01f)});
  cases.push_back({"field of view 180", {}, view(90.0f, 180.0f, 0.01f)});
  cases.push_back({"field of view negative", {}, view(-30.0f, 90.0f, 0.01f)});
  cases.push_back({"near 0", {}, view(90.0f, 90.0f, 0.0f)});
  // A near plane of 10 meets FAR_PLANE and leaves no depth range: far / (far - near) would divide
  // by 0.
  cases.push_back({"near 10", {}, view(90.0f, 90.0f, 10.0f)});
  for (const auto& c : cases) {
    // A new holder for each case starts with an empty list, so an entry left by an earlier case
    // cannot be mistaken for this one's.
    QySgNode* holder = Holder();
    QySgProjectorNode* projector = Make(c.shape, c.view, holder);
    ASSERT_NE(projector, nullptr) << c.what;
    EXPECT_FALSE(projector->CanProject()) << c.what;
    projector->Update();
    projector->Render();
    EXPECT_TRUE(holder->GetProjectors().IsEmpty()) << c.what;
  }
}

}  // namespace
