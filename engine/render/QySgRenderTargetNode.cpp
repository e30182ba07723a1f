/*
 * Turns a textured quad into a live view of the scene, recorded into the quad's own texture.
 * PostCreate reads the mesh once into m_Quad, and Render later refuses to work unless that read
 * found a texture and a real area. A draw then borrows a pooled window and camera, queues the
 * window under the current one, and lets UpdateCamera derive the view from the node's world
 * matrix. The free functions do the steps that need no node state.
 */
#include "engine/render/QySgRenderTargetNode.h"

#include <cmath>
#include <cstring>

#include "engine/core/QyDefNode.h"
#include "engine/draw/QyDefMaterialNode.h"
#include "engine/draw/QyDefTextureNode.h"
#include "engine/draw/QyResTexture.h"
#include "engine/render/QySgWindowNode.h"
#include "engine/render/QyWindowManager.h"
#include "engine/scene/QyBuildLookAtMatrix.h"
#include "engine/scene/QyBuildPerspectiveMatrix.h"
#include "engine/scene/QyCameraManager.h"
#include "engine/scene/QyResEntity.h"
#include "engine/scene/QySgCameraNode.h"

namespace {

constexpr std::uint32_t kQuadVertices = 6;

// Copies the bytes because a byte stream promises no float alignment. There is no bounds check
// here, so callers compare the stream sizes first.
float FloatAt(std::span<const std::uint8_t> bytes, std::size_t offset) {
  float value = 0.0f;
  std::memcpy(&value, bytes.data() + offset, sizeof value);
  return value;
}

// The material of the first primitive run of the mesh's walk, or null.
void TakeFirstMaterial(QyResEntityBase& /*resource*/, QyPrimitiveRun& run, void* user) {
  auto* first = static_cast<QyPrimitiveRun**>(user);
  // The caller's pointer starts null, so the first run fills it and later runs find it taken.
  if (!*first) *first = &run;
}

}  // namespace

bool QyRenderQuad::HasArea() const {
  // NaN would already fail the comparison with 0, but an infinite extent would pass it, hence the
  // finite tests.
  return std::isfinite(m_fWidth) && std::isfinite(m_fHeight) && m_fWidth > 0.0f && m_fHeight > 0.0f;
}

bool QyReadRenderQuad(const QyDefNode* definition, bool withNormal, QyRenderQuad& quad) {
  // Cleared before the checks so that each early return leaves an empty quad, even when the caller
  // passes one that was filled before.
  quad = QyRenderQuad();
  auto* mesh = definition ? dynamic_cast<QyResEntity*>(definition->GetResource()) : nullptr;
  if (!mesh || mesh->GetVertexCount() < kQuadVertices) return false;
  const std::span<const std::uint8_t> positions = mesh->GetStreamData(QyResEntity::POSITIONS, 0);
  const std::span<const std::uint8_t> normals = mesh->GetStreamData(QyResEntity::NORMALS, 0);
  const std::span<std::uint8_t> colours = mesh->GetWritableStreamData(QyResEntity::COLOURS, 0);
  const std::size_t positionSize = QyResEntity::ELEMENT_SIZES[QyResEntity::POSITIONS];
  const std::size_t colourSize = QyResEntity::ELEMENT_SIZES[QyResEntity::COLOURS];
  // The size and material checks all come before the first colour write, so a rejected mesh is
  // never partly greyed.
  if (positions.size() < kQuadVertices * positionSize || colours.size() < kQuadVertices * colourSize)
    return false;
  if (withNormal && normals.size() < QyResEntity::ELEMENT_SIZES[QyResEntity::NORMALS]) return false;
  QyPrimitiveRun* first = nullptr;
  mesh->ForEachPrimitive(&TakeFirstMaterial, &first);
  auto* material = first ? dynamic_cast<QyDefMaterialNode*>(first->m_pMaterial.Get()) : nullptr;
  QyNodeBase* texture = material && material->GetStageCount() > 0 ? material->GetTexture(0) : nullptr;
  if (!texture) return false;

  float low[2] = {0.0f, 0.0f};
  float high[2] = {0.0f, 0.0f};
  for (std::uint32_t v = 0; v < kQuadVertices; ++v) {
    for (int axis = 0; axis < 2; ++axis) {
      const float value = FloatAt(positions, v * positionSize + 4 * static_cast<std::size_t>(axis));
      // Vertex 0 seeds both bounds, so a quad away from the origin is not stretched to reach 0: x
      // from 3 to 5 gives a width of 2, not 5. A NaN in vertex 0 stays in the bounds, and HasArea
      // then fails.
      if (v == 0 || value < low[axis]) low[axis] = value;
      if (v == 0 || value > high[axis]) high[axis] = value;
    }
  }
  quad.m_fWidth = high[0] - low[0];
  quad.m_fHeight = high[1] - low[1];
  if (withNormal) {
    quad.m_vNormal =
        QyVector4(FloatAt(normals, 0), FloatAt(normals, 4), FloatAt(normals, 8), FloatAt(normals, 12));
  }
  for (std::uint32_t v = 0; v < kQuadVertices; ++v) {
    const std::uint32_t grey = QY_RENDER_QUAD_COLOUR;
    std::memcpy(colours.data() + v * colourSize, &grey, sizeof grey);
  }
  // Follows the colour writes so that the refill works from the greyed vertices.
  mesh->FillRenderStreams(kQuadVertices, 0);
  quad.m_pMaterial.Reset(material);
  quad.m_pTexture.Reset(texture);
  return true;
}

QySgWindowBaseNode* QyCurrentSceneWindow() {
  QyWindowManager* windows = QyWindowManager::Find();
  QySgWindowBaseNode* window = windows ? windows->GetCurrentUpdateWindow() : nullptr;
  // A borrowed window draws its parent's scene roots, which can include the node that asked for
  // it. Turning such windows away here ends the recursion after one level.
  if (!window || (window->GetBaseFlags() & QY_BASEFLAG_RENDER_TO_TEXTURE) != 0) return nullptr;
  return window;
}

bool QyIsTargetTextureInUse(const QyNodeBase* texture) {
  const auto* definition = dynamic_cast<const QyDefTextureNode*>(texture);
  const auto* resource = definition ? dynamic_cast<const QyResTexture*>(definition->GetResource()) : nullptr;
  return resource && resource->IsScreenTextureInUse();
}

QySgWindowNode* QyBorrowTargetWindow(QySgWindowBaseNode& parent, std::uint32_t windowFlags,
                                     std::uint32_t cameraFlags) {
  QyWindowManager& windows = QyWindowManager::Get();
  QySgWindowNode* window = windows.GetWindowPool().Acquire();
  window->SetWindowFlags(window->GetWindowFlags() & ~QY_WINDOWWORD_DEBUG_DRAW);
  QySgCameraNode* camera = windows.GetCameraPool().Acquire();
  window->SetClearColour(parent.GetClearColour());
  // Flags are added to those the pooled object already has. A caller that needs a bit off has to
  // clear it afterwards, as Render does with QY_BASEFLAG_ACTIVEUPDATE.
  window->SetBaseFlags(window->GetBaseFlags() | windowFlags);
  window->SetCamera(camera);
  camera->SetBaseFlags(camera->GetBaseFlags() | cameraFlags);
  camera->SetArea(nullptr);
  window->SetSecondRoots(&parent.GetSceneRoots());
  return window;
}

void QyPlaceTargetCamera(QySgCameraNode& camera, const QyMatrix44& view, const QyMatrix44& projection) {
  QyMatrix44 world = view;
  world.InverseAffine();
  camera.SetProjectionMatrix(projection);
  camera.SetViewMatrix(view);
  // Points are row vectors, with translation in row 3, so the view stands on the left and applies
  // first.
  camera.SetViewProjectionMatrix(QyMatrix44::Multiply(view, projection));
  *camera.GetLocalMatrixForWrite() = world;
  *camera.GetWorldMatrixForWrite() = world;
  // Needs the projection and the world matrix in place, so it stays below the writes above.
  camera.UpdateWorldFrustum();
  camera.SetProjectionDirty(false);
  camera.SetTransformFlags(camera.GetTransformFlags() & ~QY_TRANSFORMFLAG_CHANGED);
}

// --- The node ----------------------------------------------------------------------------------

int QySgRenderTargetNode::PostCreate() {
  // The result can be ignored: a failed read leaves m_Quad without a texture, and Render returns
  // on that.
  QyReadRenderQuad(GetDefinition(), false, m_Quad);
  return 1;
}

void QySgRenderTargetNode::Render() {
  QySgWindowBaseNode* current = QyCurrentSceneWindow();
  if (!current || !m_Quad.m_pTexture || !m_Quad.HasArea() || !GetResource()) return;
  // Tested before anything is borrowed, so a texture that nobody shows costs no pool entry and no
  // extra pass.
  if (!QyIsTargetTextureInUse(m_Quad.m_pTexture.Get())) return;
  QySgWindowNode* window = QyBorrowTargetWindow(*current, QY_BASEFLAG_RENDER_TO_TEXTURE, 0);
  QySgCameraNode* camera = window->GetCamera();
  camera->SetBaseFlags((camera->GetBaseFlags() & ~QY_BASEFLAG_ACTIVEUPDATE) | QY_BASEFLAG_RENDER_TO_TEXTURE);
  current->AddRenderTargetWindow(window);
  // Set before UpdateCamera, which reaches the borrowed camera only through this pointer.
  m_pWindow = window;
  window->SetClipCamera(nullptr);
  UpdateCamera();
  static_cast<QySgWindowBaseNode*>(window)->SetRenderTarget(m_Quad.m_pTexture.Get(), 0);
}

void QySgRenderTargetNode::UpdateCamera() {
  QySgCameraNode* camera = m_pWindow ? m_pWindow->GetCamera() : nullptr;
  if (!camera || !m_Quad.HasArea()) return;
  const float a = m_Quad.m_fWidth * 0.5f;
  const float b = m_Quad.m_fHeight * 0.5f;
  const QyMatrix44& m = GetWorldMatrix();
  const QyVector3 x(m.m[0][0], m.m[0][1], m.m[0][2]);
  const QyVector3 y(m.m[1][0], m.m[1][1], m.m[1][2]);
  const QyVector3 z(m.m[2][0], m.m[2][1], m.m[2][2]);
  const QyVector3 position(m.m[3][0], m.m[3][1], m.m[3][2]);
  // The tangent of 45 degrees is 1, so d equals a. A quad 4 wide has a = 2 and its eye 2 behind
  // it; at that distance a 90 degree view spans 2 to either side, exactly the quad's width.
  const float d = a * std::tan(0.7853982f);
  const QyVector3 eye = position - QyVector3::Scale(d, z);
  // For orthonormal axes the three products are 0, 1 and 0, giving (0, -1, 0) whatever the quad's
  // roll.
  const QyVector3 up(-QyVector3::Dot(x, y), -QyVector3::Dot(y, y), -QyVector3::Dot(z, y));
  const QyCameraManager* cameras = QyCameraManager::Find();
  const QySgCameraNode* active = cameras ? cameras->GetActiveCamera() : nullptr;
  // Without a camera manager or an active camera, the borrowed camera keeps the far plane it
  // already has.
  const float farZ = active ? active->GetFarZ() : camera->GetFarZ();
  camera->SetHorizFov(90.0f);
  camera->SetVertFov(90.0f);
  camera->SetNearZ(d);
  camera->SetFarZ(farZ);
  camera->SetAspectRatio(a / b);
  QyMatrix44 projection;
  // The angles are 90 degrees in radians, matching the degree fields set above. A 4 by 2 quad
  // passes a / b = 2.
  QyBuildPerspectiveMatrix(projection, 1.5707964f, 1.5707964f, a / b, d, farZ);
  QyMatrix44 view;
  // If no view can be built, the camera keeps its earlier matrices, although its angles and planes
  // have already been changed.
  if (!QyBuildLookAtMatrix(view, eye, position, up)) return;
  QyPlaceTargetCamera(*camera, view, projection);
}
