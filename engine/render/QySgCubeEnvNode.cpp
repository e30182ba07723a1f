/*
 * Queues one render-to-texture window per cube face each time the node is drawn, so that the
 * surroundings of the node end up in its texture. PostCreate fills the quad data that Render
 * depends on, and without a texture there Render returns early. Render then borrows a window with
 * its camera for each row of the face table, aims and sets up the camera, and hands the window to
 * the current one. The field of view is a single static value behind all nodes, and it can change
 * between two faces of one draw. DebugRender uses only the name and world matrix.
 */
#include "engine/render/QySgCubeEnvNode.h"

#include <cstdio>

#include "engine/core/QyApp.h"
#include "engine/core/QyClassDesc.h"
#include "engine/core/QyDebugTextTarget.h"
#include "engine/overlay/QyROSManager.h"
#include "engine/render/QyDebugManager.h"
#include "engine/render/QyEntityManager.h"
#include "engine/render/QySgWindowNode.h"
#include "engine/scene/QySgCameraNode.h"
#include "platform/VirtualKeys.h"

namespace {

constexpr std::uint32_t kLabelColour = 0x4F5F5F7F;
constexpr float kAxisSize = 0.2f;

// The change the held keypad keys ask of the shared field of view: only
// while the overlay is in debug mode, so that no player's binding does it.
float FieldOfViewStep() {
  const QyROSManager* overlay = QyROSManager::Find();
  const QyApp* app = QyApp::Find();
  if (!overlay || !overlay->IsDebugMode() || !app) return 0.0f;
  // With both keys held the two steps cancel: 0.01 - 0.01 = 0.
  float step = 0.0f;
  if (app->GetKeyState(platform::VK_ADD) != 0) step += QySgCubeEnvNode::FOV_STEP;
  if (app->GetKeyState(platform::VK_SUBTRACT) != 0) step -= QySgCubeEnvNode::FOV_STEP;
  return step;
}

}  // namespace

QySgCubeEnvNode::QySgCubeEnvNode() {
  SetClassIdentity(StaticClassDesc()->GetClassId());
}

QY_DEFINE_CLASS(QySgCubeEnvNode, QySgEntityNode, "QCVI", 1916, QyEntityManager::Find())

void QySgCubeEnvNode::RegisterAttributes(QyAttributeList* /*attributes*/, QyEditorMenu* /*menu*/) {
  StaticClassDesc()->SetIcons(QY_CUBE_ENV_ICON, QY_CUBE_ENV_ICON);
}

const QySgCubeEnvNode::Face* QySgCubeEnvNode::GetFaces() {
  // Render passes the row index on as the cube face number, so reordering rows would send pictures
  // to the wrong faces. The two Y faces take their up vector from the Z axis, since an up vector
  // parallel to the view direction gives no orientation.
  static constexpr Face faces[FACE_COUNT] = {
      {QyVector3(-1, 0, 0), QyVector3(0, 1, 0), QyVector3(0, -1, 0)},
      {QyVector3(1, 0, 0), QyVector3(0, 1, 0), QyVector3(0, -1, 0)},
      {QyVector3(0, 1, 0), QyVector3(0, 0, -1), QyVector3(0, -1, 0)},
      {QyVector3(0, -1, 0), QyVector3(0, 0, 1), QyVector3(0, -1, 0)},
      {QyVector3(0, 0, 1), QyVector3(0, 1, 0), QyVector3(0, -1, 0)},
      {QyVector3(0, 0, -1), QyVector3(0, 1, 0), QyVector3(0, -1, 0)},
  };
  return faces;
}

float& QySgCubeEnvNode::SharedFieldOfView() {
  // At 90 degrees and aspect 1 the half width is tan(45) = 1 times the depth, so the six views
  // meet edge to edge without overlap.
  static float degrees = 90.0f;
  return degrees;
}

int QySgCubeEnvNode::PostCreate() {
  // Creation succeeds whatever the mesh gave; Render finds out by testing the texture.
  QyReadRenderQuad(GetDefinition(), true, m_Quad);
  return 1;
}

void QySgCubeEnvNode::Render() {
  QySgWindowBaseNode* current = QyCurrentSceneWindow();
  if (!current || !GetResource() || !m_Quad.m_pTexture) return;
  if (!QyIsTargetTextureInUse(m_Quad.m_pTexture.Get())) return;
  const QyMatrix44& world = GetWorldMatrix();
  const QyVector3 position(world.m[3][0], world.m[3][1], world.m[3][2]);
  // Read once per draw but added once per face: from 90 with + held, the faces get 90.01, 90.02
  // and so on up to 90.06.
  const float step = FieldOfViewStep();
  const Face* faces = GetFaces();
  for (int i = 0; i < FACE_COUNT; ++i) {
    QySgWindowNode* window = QyBorrowTargetWindow(*current, FACE_FLAGS, FACE_FLAGS);
    QySgCameraNode* camera = window->GetCamera();
    window->SetClipCamera(nullptr);
    QyMatrix44 orientation;
    // The result goes into both the local and the world matrix, so the camera's world placement is
    // right at once, without a separate world update.
    orientation.LookAt(faces[i].m_vDirection, faces[i].m_vUp, position);
    *camera->GetLocalMatrixForWrite() = orientation;
    *camera->GetWorldMatrixForWrite() = orientation;
    SetFieldOfView(GetFieldOfView() + step);
    camera->SetHorizFov(GetFieldOfView());
    camera->SetVertFov(GetFieldOfView());
    window->SetCameraAspectMode(0);
    // A pooled camera may come with another user's aspect: a face is square.
    camera->SetAspectRatio(1.0f);
    camera->SetFarZ(FACE_FAR);
    camera->SetNearZ(FACE_NEAR);
    current->AddRenderTargetWindow(window);
    m_pWindow = window;
    static_cast<QySgWindowBaseNode*>(window)->SetRenderTarget(m_Quad.m_pTexture.Get(),
                                                              static_cast<std::uint32_t>(i));
  }
}

void QySgCubeEnvNode::DebugRender() {
  const QyMatrix44& world = GetWorldMatrix();
  if (QyDebugTextTarget* overlay = QyDebugTextTarget::Find()) {
    const char* name = GetName();
    const QyVector3 position(world.m[3][0], world.m[3][1] + 0.01f, world.m[3][2]);
    // snprintf cuts the text to fit, so a very long name loses the coordinates, not memory beyond
    // the buffer.
    char label[512];
    std::snprintf(label, sizeof label, "(%s), %2.2f, %2.2f, %2.2f", name ? name : "NoName",
                  static_cast<double>(world.m[3][0]), static_cast<double>(world.m[3][1]),
                  static_cast<double>(world.m[3][2]));
    overlay->DrawText3D(kLabelColour, position, 0, label);
  }
  if (QyDebugManager* debug = QyDebugManager::Find())
    debug->DrawAxes(world, kAxisSize, 1, QyRGBA(kLabelColour));
}
