/*
 * Draws render-target nodes in the quad fixture's world and inspects the windows they queue. Make
 * builds the definition, mesh, texture and instance, and marks the texture as bound, since Render
 * queues nothing for an idle one. A test then calls Render and reads either the queued windows or
 * the node's latest borrowed window and its camera. Cases that expect no window change the current
 * window's flags, let frames pass or start from a bad mesh.
 */
#include "engine/render/QySgRenderTargetNode.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <vector>

#include "engine/core/QyFrameState.h"
#include "engine/render/QyDefRenderTargetNode.h"
#include "engine/render/QySgWindowNode.h"
#include "engine/scene/QyResEntityBase.h"
#include "engine/scene/QySgCameraNode.h"
#include "tests/support/RenderQuadWorld.h"

namespace {

class QySgRenderTargetNodeTest : public RenderQuadWorld {
 protected:
  // A render-target node of a quad made as `shape` says, at `local`, its
  // texture bound this frame.
  QySgRenderTargetNode* Make(const QuadMeshShape& shape, const QyMatrix44& local = Translation(0, 0, 5)) {
    QyNodePtr definition(new QyDefRenderTargetNode);
    // Holds the definition for the rest of the test, after the local pointer has gone.
    keep.push_back(definition);
    auto& def = *static_cast<QyDefRenderTargetNode*>(definition.Get());
    texture = GiveQuad(def, shape);
    MarkInUse(texture.Get());
    // Gives null if the definition made some other kind of node, so tests check the result before
    // relying on it.
    return dynamic_cast<QySgRenderTargetNode*>(Instance(def, local));
  }
  // Belongs to the latest Make call; another call replaces it.
  QyNodePtr texture;
};

TEST_F(QySgRenderTargetNodeTest, PostCreateMeasuresTheQuadGreysItAndTakesTheTexture) {
  QuadMeshShape shape;
  shape.width = 4.0f;
  shape.height = 1.5f;
  shape.vertices = 8;  // only the first six are measured and greyed
  QySgRenderTargetNode* node = Make(shape);
  ASSERT_NE(node, nullptr);
  EXPECT_EQ(node->GetWidth(), 4.0f);
  EXPECT_EQ(node->GetHeight(), 1.5f);
  EXPECT_EQ(node->GetTexture(), texture.Get());
  const std::vector<std::uint32_t> colours = Colours(*static_cast<QyDefEntityNode*>(node->GetDefinition()));
  ASSERT_EQ(colours.size(), 8u);
  for (std::uint32_t v = 0; v < 6; ++v) EXPECT_EQ(colours[v], QY_RENDER_QUAD_COLOUR) << v;
  // Vertex 6 lies past the six that are greyed and keeps the white it was made with.
  EXPECT_EQ(colours[6], 0xFFFFFFFFu);
}

TEST_F(QySgRenderTargetNodeTest, ADrawQueuesOnePooledWindowDrawingTheScenesIntoTheTexture) {
  QySgRenderTargetNode* node = Make(QuadMeshShape{});
  // This camera is the active one, so its unusual far plane must turn up on the borrowed camera.
  window->GetCamera()->SetFarZ(321.0f);
  window->SetClearColour(0xFF112233u);
  node->Render();
  const std::vector<QySgWindowBaseNode*> queued = QueuedWindows();
  ASSERT_EQ(queued.size(), 1u);
  QySgWindowBaseNode* borrowed = queued[0];
  EXPECT_EQ(borrowed, node->GetWindow());
  EXPECT_NE(borrowed->GetBaseFlags() & QY_BASEFLAG_RENDER_TO_TEXTURE, 0u);
  EXPECT_EQ(borrowed->GetWindowFlags() & QY_WINDOWWORD_DEBUG_DRAW, 0u);
  EXPECT_EQ(borrowed->GetClearColour(), 0xFF112233u);
  EXPECT_EQ(borrowed->GetRenderTarget(), texture.Get());
  EXPECT_EQ(borrowed->GetClipCamera(), nullptr);
  QySgCameraNode* camera = borrowed->GetCamera();
  ASSERT_NE(camera, nullptr);
  EXPECT_NE(camera->GetBaseFlags() & QY_BASEFLAG_RENDER_TO_TEXTURE, 0u);
  EXPECT_EQ(camera->GetBaseFlags() & QY_BASEFLAG_ACTIVEUPDATE, 0u) << "its matrices are its own";
  EXPECT_EQ(camera->GetHorizFov(), 90.0f);
  EXPECT_EQ(camera->GetVertFov(), 90.0f);
  // The default quad is 2 wide, so a = 1 and d = 1.
  EXPECT_FLOAT_EQ(camera->GetNearZ(), 1.0f) << "d = a";
  EXPECT_EQ(camera->GetFarZ(), 321.0f) << "the active camera's";
  EXPECT_FALSE(camera->IsProjectionDirty());
}

TEST_F(QySgRenderTargetNodeTest, TheXScaleIsTheQuadsAspectAndTheNearPlaneLiesInTheQuad) {
  const struct {
    float width, height, scale;
  } cases[] = {{2.0f, 2.0f, 1.0f}, {4.0f, 2.0f, 2.0f}, {1.0f, 2.0f, 0.5f}};
  for (const auto& c : cases) {
    QuadMeshShape shape;
    shape.width = c.width;
    shape.height = c.height;
    QySgRenderTargetNode* node = Make(shape, Translation(3, 1, 5));
    node->Render();
    QySgCameraNode* camera = node->GetWindow()->GetCamera();
    const QyMatrix44& projection = camera->GetProjectionMatrix();
    EXPECT_FLOAT_EQ(projection.m[0][0], c.scale) << c.width << "x" << c.height;
    EXPECT_FLOAT_EQ(projection.m[1][1], 1.0f);
    // The quad's centre projects onto the near plane (depth 0).
    const QyVector3 centre = QyVector3::TransformPoint(QyVector3(3, 1, 5), camera->GetViewProjectionMatrix());
    const QyMatrix44& vp = camera->GetViewProjectionMatrix();
    // The transformed point is not yet divided by w, so w is worked out here from the matrix's
    // fourth column. The centre lies d from the eye and the near plane is also d, which makes the
    // depth 0.
    const float w = 3 * vp.m[0][3] + 1 * vp.m[1][3] + 5 * vp.m[2][3] + vp.m[3][3];
    EXPECT_NEAR(centre.z / w, 0.0f, 1e-5f);
    // The camera stands d behind the quad.
    const QyMatrix44& world = camera->GetWorldMatrix();
    // A width of 4 puts the eye at z = 5 - 2 = 3.
    EXPECT_NEAR(world.m[3][2], 5.0f - c.width * 0.5f, 1e-5f);
  }
}

TEST_F(QySgRenderTargetNodeTest, TheCameraKeepsTheWorldDownAsItsUpWhateverTheQuadsRoll) {
  // A quad rolled a quarter turn about its z axis.
  QyMatrix44 rolled = Translation(0, 0, 5);
  // The x axis becomes (0, 1, 0) and the y axis (-1, 0, 0), while z stays. Their products with y
  // are still 0, 1 and 0, so the up vector does not turn with the quad.
  rolled.m[0][0] = 0, rolled.m[0][1] = 1;
  rolled.m[1][0] = -1, rolled.m[1][1] = 0;
  QySgRenderTargetNode* node = Make(QuadMeshShape{}, rolled);
  node->Render();
  const QyMatrix44& world = node->GetWindow()->GetCamera()->GetWorldMatrix();
  EXPECT_NEAR(world.m[1][0], 0.0f, 1e-6f);
  // Row 1 of the world matrix is the camera's up axis.
  EXPECT_NEAR(world.m[1][1], -1.0f, 1e-6f);
  EXPECT_NEAR(world.m[1][2], 0.0f, 1e-6f);
}

TEST_F(QySgRenderTargetNodeTest, NothingIsQueuedInsideATargetWindowOrForAnUnusedTexture) {
  QySgRenderTargetNode* node = Make(QuadMeshShape{});
  // Makes the current window look like a borrowed one, for which QyCurrentSceneWindow gives null.
  window->SetBaseFlags(window->GetBaseFlags() | QY_BASEFLAG_RENDER_TO_TEXTURE);
  node->Render();
  EXPECT_TRUE(QueuedWindows().empty()) << "no recursion";
  window->SetBaseFlags(window->GetBaseFlags() & ~QY_BASEFLAG_RENDER_TO_TEXTURE);

  // Two frames after its last bind the texture is not refreshed.
  Frame();
  // A bind counts for its own frame and the next, so one step would still draw; the second ends
  // it.
  Frame();
  node->Render();
  EXPECT_TRUE(QueuedWindows().empty());
  // A fresh bind is enough to resume drawing, with no need to make the node again.
  MarkInUse(node->GetTexture());
  node->Render();
  EXPECT_EQ(QueuedWindows().size(), 1u);
}

TEST_F(QySgRenderTargetNodeTest, AMalformedQuadLeavesTheNodeInert) {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  struct Case {
    const char* what;
    QuadMeshShape shape;
    // True where the mesh reads well and only HasArea stops the draw; the texture has then been
    // taken and the colours greyed.
    bool keepsTexture;
  };
  std::vector<Case> cases;
  for (const MalformedQuad& quad : MalformedQuads(QuadMeshShape{}, false))
    cases.push_back({quad.what, quad.shape, false});
  const auto sized = [](float width, float height) {
    QuadMeshShape s;
    s.width = width, s.height = height;
    return s;
  };
  // Zero and NaN extents pass QyReadRenderQuad, which does not judge size, and are caught when
  // Render asks for the area.
  cases.push_back({"width 0", sized(0.0f, 2.0f), true});
  cases.push_back({"height 0", sized(2.0f, 0.0f), true});
  cases.push_back({"width not finite", sized(nan, 2.0f), true});
  for (const auto& c : cases) {
    QySgRenderTargetNode* node = Make(c.shape);
    ASSERT_NE(node, nullptr) << c.what;
    EXPECT_EQ(node->GetTexture() != nullptr, c.keepsTexture) << c.what;
    if (!c.keepsTexture) {
      for (std::uint32_t colour : Colours(*static_cast<QyDefEntityNode*>(node->GetDefinition())))
        EXPECT_EQ(colour, 0xFFFFFFFFu) << c.what << ": nothing greyed";
    }
    node->Render();
    EXPECT_TRUE(QueuedWindows().empty()) << c.what;
    // The pointer is set only after a window has been borrowed, so it still has its initial null.
    EXPECT_EQ(node->GetWindow(), nullptr) << c.what;
  }
}

TEST_F(QySgRenderTargetNodeTest, DrawsLeaveTheSharedMeshBoundsAsTheyWere) {
  // The offset of 7 would show if world-space positions leaked into the bounds of the mesh.
  QySgRenderTargetNode* node = Make(QuadMeshShape{}, Translation(7, 0, 5));
  const QyResEntityBase* mesh = node->GetResource();
  ASSERT_NE(mesh, nullptr);
  const QyBounds before = mesh->GetBounds();
  // Repeated so that a small change per draw would add up.
  for (int i = 0; i < 100; ++i) node->Render();
  // Compares bits, with no tolerance for rounding.
  EXPECT_TRUE(SameBits(before, mesh->GetBounds()));
}

}  // namespace
