/*
 * Checks the cube environment node by drawing it directly and looking at the windows it queues, or
 * by running frames and reading the calls recorded by the test GPU. Make builds a definition with
 * a cube-textured mesh, marks the texture as in use and returns the instance, which is the state
 * Render needs before it queues anything. The field of view is static and outlives each test, so a
 * test that changes it has to put it back.
 */
#include "engine/render/QySgCubeEnvNode.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "engine/core/QyApp.h"
#include "engine/draw/QyDefTextureNode.h"
#include "engine/draw/QyResTexture.h"
#include "engine/overlay/QyROSManager.h"
#include "engine/render/QyDefCubeEnvNode.h"
#include "engine/render/QySgWindowNode.h"
#include "engine/render/QyWindowManager.h"
#include "engine/scene/QyResEntityBase.h"
#include "engine/scene/QySgCameraNode.h"
#include "platform/Messages.h"
#include "platform/VirtualKeys.h"
#include "tests/support/RecordingDebugManager.h"
#include "tests/support/RenderQuadWorld.h"
#include "tests/support/TestPlatform.h"

namespace {

class QySgCubeEnvNodeTest : public RenderQuadWorld {
 protected:
  // The definition is stored in keep so that it outlives this call. The shape is copied because
  // the cube flag is forced on, whatever the caller passed. A result of another class comes back
  // as null from the cast.
  QySgCubeEnvNode* Make(const QuadMeshShape& shape, const QyMatrix44& local = Translation(1, 2, 3)) {
    QyNodePtr definition(new QyDefCubeEnvNode);
    keep.push_back(definition);
    auto& def = *static_cast<QyDefCubeEnvNode*>(definition.Get());
    def.SetName("Set|chrome");
    QuadMeshShape cube = shape;
    cube.cube = true;
    texture = GiveQuad(def, cube);
    MarkInUse(texture.Get());
    return dynamic_cast<QySgCubeEnvNode*>(Instance(def, local));
  }
  // Posts the key message to the main window and then empties the queue, so the key state has
  // changed by the time this returns. The ASSERT leaves only this helper, not the calling test.
  void Key(std::uint32_t message, std::uint32_t key) {
    platform::Window& main = *engine.App().GetWindow();
    ASSERT_TRUE(engine.Platform().queue().Post(main, message, key, 0));
    platform::Message posted;
    while (engine.Platform().queue().Peek(posted, true)) engine.Platform().queue().Dispatch(posted);
  }
  // The texture of the latest Make call; each further call replaces it.
  QyNodePtr texture;
};

TEST_F(QySgCubeEnvNodeTest, ADrawQueuesSixFaceWindowsInTableOrder) {
  QySgCubeEnvNode* node = Make(QuadMeshShape{});
  ASSERT_NE(node, nullptr);
  EXPECT_EQ(node->GetTexture(), texture.Get());
  // A distinctive colour, so that finding it on the face windows below shows it was taken from the
  // current window.
  window->SetClearColour(0xFF445566u);
  node->Render();
  const std::vector<QySgWindowBaseNode*> queued = QueuedWindows();
  ASSERT_EQ(queued.size(), 6u);
  EXPECT_EQ(node->GetWindow(), queued[5]);
  const QySgCubeEnvNode::Face* faces = QySgCubeEnvNode::GetFaces();
  for (std::uint32_t i = 0; i < 6; ++i) {
    SCOPED_TRACE(i);
    QySgWindowBaseNode* face = queued[i];
    EXPECT_EQ(face->GetCubeFace(), i);
    EXPECT_EQ(face->GetRenderTarget(), texture.Get());
    EXPECT_EQ(face->GetBaseFlags() & QySgCubeEnvNode::FACE_FLAGS, QySgCubeEnvNode::FACE_FLAGS);
    EXPECT_EQ(face->GetWindowFlags() & QY_WINDOWWORD_DEBUG_DRAW, 0u);
    EXPECT_EQ(face->GetCameraAspectMode(), 0u);
    EXPECT_EQ(face->GetClearColour(), 0xFF445566u);
    EXPECT_EQ(face->GetClipCamera(), nullptr);
    QySgCameraNode* camera = face->GetCamera();
    ASSERT_NE(camera, nullptr);
    EXPECT_EQ(camera->GetBaseFlags() & QySgCubeEnvNode::FACE_FLAGS, QySgCubeEnvNode::FACE_FLAGS);
    EXPECT_EQ(camera->GetHorizFov(), 90.0f);
    EXPECT_EQ(camera->GetVertFov(), 90.0f);
    EXPECT_EQ(camera->GetAspectRatio(), 1.0f);
    EXPECT_EQ(camera->GetNearZ(), 0.00001f);
    EXPECT_EQ(camera->GetFarZ(), 1000.0f);
    const QyMatrix44& world = camera->GetWorldMatrix();
    // Row 2 of the camera's matrix is its view direction, row 1 its up vector and row 3 its
    // position. For face 2 (+Y) that means (0, 1, 0) in row 2 and (0, 0, -1) in row 1. The x of
    // the up vector is 0 in every table row, so only y and z are compared.
    EXPECT_EQ(world.m[2][0], faces[i].m_vDirection.x);
    EXPECT_EQ(world.m[2][1], faces[i].m_vDirection.y);
    EXPECT_EQ(world.m[2][2], faces[i].m_vDirection.z);
    EXPECT_EQ(world.m[1][1], faces[i].m_vUp.y);
    EXPECT_EQ(world.m[1][2], faces[i].m_vUp.z);
    EXPECT_EQ(world.m[3][0], 1.0f);
    EXPECT_EQ(world.m[3][2], 3.0f);
  }
}

TEST_F(QySgCubeEnvNodeTest, TheFaceWindowsDrawIntoTheirFacesInTurn) {
  QySgCubeEnvNode* node = Make(QuadMeshShape{});
  node->Render();
  TestGpuDevice& gpu = engine.Platform().recordingGpu();
  // Drops what was recorded during setup, leaving only the calls of the two frames below.
  gpu.ClearCalls();
  Frame();
  Frame();
  auto* resource = dynamic_cast<QyResTexture*>(static_cast<QyDefTextureNode*>(texture.Get())->GetResource());
  ASSERT_NE(resource, nullptr);
  std::vector<std::uint32_t> faces;
  // The comma ends the texture number, so texture 7 does not match 70. What follows the prefix is
  // the face number, where stoul stops at the first character that is not a digit.
  const std::string prefix = "SetRenderTarget(" + std::to_string(resource->GetDeviceTexture()) + ",";
  for (const std::string& call : gpu.calls()) {
    if (call.rfind(prefix, 0) == 0)
      faces.push_back(static_cast<std::uint32_t>(std::stoul(call.substr(prefix.size()))));
  }
  // Comparing the whole list also shows that each face was bound just once over both frames.
  EXPECT_EQ(faces, (std::vector<std::uint32_t>{0, 1, 2, 3, 4, 5}));
}

TEST_F(QySgCubeEnvNodeTest, NothingIsQueuedInsideATargetWindowOrForAnUnusedTexture) {
  QySgCubeEnvNode* node = Make(QuadMeshShape{});
  node->Render();
  ASSERT_EQ(QueuedWindows().size(), 6u);
  // Recorded from one of its own faces, the node spawns nothing.
  QySgWindowBaseNode* face = QueuedWindows()[0];
  // The fixture's window and the manager's current update window are switched to the face
  // together, and both must be put back before the frames below run.
  QySgWindowBaseNode* main = window;
  window = face;
  QyWindowManager::Get().SetCurrentUpdateWindow(face);
  node->Render();
  EXPECT_TRUE(QueuedWindows().empty());
  window = main;
  QyWindowManager::Get().SetCurrentUpdateWindow(main);

  // Make marked the texture as used before these frames. After two of them that use is in neither
  // the current frame nor the previous one, so Render stops at its in-use test.
  Frame();
  Frame();
  node->Render();
  EXPECT_TRUE(QueuedWindows().empty()) << "the cube texture was not used lately";
}

TEST_F(QySgCubeEnvNodeTest, AMalformedMeshLeavesTheNodeInert) {
  const std::vector<MalformedQuad> cases = MalformedQuads(QuadMeshShape{}, true);
  for (const auto& c : cases) {
    // Make marks the texture as used even for a bad mesh, so the empty queue comes from the node
    // having taken no texture, not from the in-use test.
    QySgCubeEnvNode* node = Make(c.shape);
    ASSERT_NE(node, nullptr) << c.what;
    EXPECT_EQ(node->GetTexture(), nullptr) << c.what;
    node->Render();
    EXPECT_TRUE(QueuedWindows().empty()) << c.what;
  }
}

TEST_F(QySgCubeEnvNodeTest, KeypadKeysChangeTheSharedFieldOfViewOnlyInDebugMode) {
  QySgCubeEnvNode* node = Make(QuadMeshShape{});
  QyROSManager* overlay = QyROSManager::Find();
  ASSERT_NE(overlay, nullptr);
  // Kept for the comparisons and for restoring the static value at the end.
  const float start = QySgCubeEnvNode::GetFieldOfView();
  Key(platform::WM_KEYDOWN, platform::VK_ADD);
  ASSERT_EQ(engine.App().GetKeyState(platform::VK_ADD), 1u);
  node->Render();
  EXPECT_EQ(QySgCubeEnvNode::GetFieldOfView(), start) << "a player's key does nothing";

  overlay->SetDebugMode(true);
  // The frame also clears the six windows queued by the draw above, so index 5 below belongs to
  // the next draw.
  Frame();
  MarkInUse(texture.Get());
  node->Render();
  // Six faces add 0.01 each, giving 0.06. The step is added before a camera reads the value, so
  // the camera of face 5 already has the full sum.
  EXPECT_NEAR(QySgCubeEnvNode::GetFieldOfView(), start + 0.06f, 1e-4f) << "0.01 per face";
  EXPECT_NEAR(QueuedWindows()[5]->GetCamera()->GetHorizFov(), start + 0.06f, 1e-4f);
  // Released before the other key goes down; with both held the steps would cancel and the value
  // would stay at start + 0.06.
  Key(platform::WM_KEYUP, platform::VK_ADD);
  Key(platform::WM_KEYDOWN, platform::VK_SUBTRACT);
  Frame();
  MarkInUse(texture.Get());
  node->Render();
  EXPECT_NEAR(QySgCubeEnvNode::GetFieldOfView(), start, 1e-4f);
  Key(platform::WM_KEYUP, platform::VK_SUBTRACT);
  overlay->SetDebugMode(false);
  // Adding and subtracting floats may not return exactly to start, and the first test compares the
  // cameras with exactly 90.
  QySgCubeEnvNode::SetFieldOfView(start);
}

TEST_F(QySgCubeEnvNodeTest, DebugDrawingDrawsScreenSizedAxesAtTheNode) {
  QySgCubeEnvNode* node = Make(QuadMeshShape{}, Translation(1.5f, 2, -3));
  // Has to exist before DebugRender, which looks the debug manager up at the time of the call.
  RecordingDebugManager debug;
  node->DebugRender();
  ASSERT_EQ(debug.axes.size(), 1u);
  EXPECT_EQ(debug.axes[0].size, 0.2f);
  EXPECT_EQ(debug.axes[0].screenSize, 1u);
  EXPECT_EQ(debug.axes[0].matrix.m[3][0], 1.5f);
  EXPECT_EQ(debug.axes[0].matrix.m[3][2], -3.0f);
}

TEST_F(QySgCubeEnvNodeTest, DrawsLeaveTheSharedMeshBoundsAsTheyWere) {
  QySgCubeEnvNode* node = Make(QuadMeshShape{}, Translation(7, 0, 5));
  const QyResEntityBase* mesh = node->GetResource();
  // A copy, not a reference, since a reference would compare the bounds with themselves. The node
  // stands away from the origin, so bounds moved by its placement would differ.
  const QyBounds before = mesh->GetBounds();
  for (int i = 0; i < 100; ++i) node->Render();
  // Compared bit by bit, so even a rounding drift built up over the hundred draws would show.
  EXPECT_TRUE(SameBits(before, mesh->GetBounds()));
}

}  // namespace
