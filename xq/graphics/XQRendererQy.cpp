/*
 * Runs the renderer's life cycle, camera copy, screen fade and debug lines over the engine.
 * Construction fixes the screen size and then builds the world, two cameras and the fade through
 * `Initialise`; `Shutdown` takes them down and lets `Initialise` run again. Each frame
 * `SyncCamera` pushes the main camera's frame and field of view into the engine camera, while
 * `Update` moves the fade on. The fade's target visibility is shared state: `StartFade` writes it
 * and `GetFadeState` reads it. Debug shapes are turned into engine types and dropped when there is
 * no debug manager.
 */
#include "xq/graphics/XQRendererQy.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/common/QyRGBA.h"
#include "engine/common/QyVector3.h"
#include "engine/render/QyDebugManager.h"
#include "engine/render/QyWindowManager.h"
#include "engine/scene/QySgCameraNode.h"
#include "xq/maths/XQMatrix4.h"
#include "xq/maths/XQSphere.h"
#include "xq/maths/XQVector3.h"
#include "xq/util/XQFatalError.h"

namespace {

// The window manager's virtual screen side, for a renderer made without
// one.
constexpr float kVirtualScreenSide = 1000.0f;
// The game's screen of 640 × 480 pixels in the virtual screen.
constexpr float kScreenScaleX = 1000.0f / 640.0f;
constexpr float kScreenScaleY = 1000.0f / 480.0f;
// The height of the picture over its width.
constexpr float kAspect = 0.75f;
// Segments per circle of a debug sphere.
constexpr std::int32_t kSphereSegments = 16;
// The corners a box's edges visit: 16 lines between consecutive entries.
constexpr int kBoxPath[] = {0, 1, 3, 2, 0, 6, 7, 1, 3, 5, 4, 2, 4, 5, 7, 5, 4};

QyVector3 ToEngine(const XQVector3& v) {
  return QyVector3(v.x, v.y, v.z);
}

// The colour travels as one packed value with alpha in the top byte: red 0x11, green 0x22, blue
// 0x33, alpha 0x44 become 0x44112233.
QyRGBA ToEngine(const XQColour& colour) {
  return QyRGBA(colour.ToArgb());
}

}  // namespace

XQRendererQy::XQRendererQy() {
  // The window manager may be absent; both sides are then 1000, so a renderer can be made without
  // a running engine.
  const QyWindowManager* windows = QyWindowManager::Find();
  m_screenWidth = static_cast<std::int32_t>(windows ? windows->GetVirtualScreenWidth() : kVirtualScreenSide);
  m_screenHeight =
      static_cast<std::int32_t>(windows ? windows->GetVirtualScreenHeight() : kVirtualScreenSide);
  // Comes after the screen size is set, because `CreateFade` sizes its rectangle from it. Inside a
  // constructor an override of a derived class would not run, and the qualified call shows that.
  XQRendererQy::Initialise();
}

XQRendererQy::~XQRendererQy() {
  if (m_initialised) XQRendererQy::Shutdown();
  XQ_ASSERT(!IsInitialised());
  // `Shutdown` leaves this reference alone, so the engine camera node stays referenced until here,
  // or until `CreateCamera` puts another in its place.
  m_engineCamera.Release();
}

void XQRendererQy::Initialise() {
  SetScreenScale();
  XQMatrix4::GetIdentity();
  CreateWorld();
  CreateCamera();
  CreateSecondCamera();
  CreateFade();
  m_initialised = 1;
}

// The flag makes a second call do nothing. The second camera goes before the world, because its
// removal still calls the world.
void XQRendererQy::Shutdown() {
  if (!m_initialised) return;
  DestroySecondCamera();
  DestroyCamera();
  DestroyWorld();
  DestroyFade();
  m_initialised = 0;
}

void XQRendererQy::SetScreenScale() {
  m_screenScaleX = kScreenScaleX;
  m_screenScaleY = kScreenScaleY;
}

void XQRendererQy::CreateWorld() {
  m_xqWorld = std::make_unique<XQWorldRW>(XQVector3(-1.0f, -1.0f, -1.0f), XQVector3(100.0f, 100.0f, 100.0f));
  XQ_ASSERT(m_xqWorld);
}

void XQRendererQy::CreateCamera() {
  m_camera = std::make_unique<XQCameraQy>();
  m_engineCamera.Reset(m_camera->GetEngineCamera());
}

void XQRendererQy::CreateSecondCamera() {
  m_secondCamera = std::make_unique<XQCameraQy>();
}

void XQRendererQy::DestroySecondCamera() {
  if (!m_secondCamera) return;
  // The world is told while the camera pointer is still valid; the delete follows.
  if (m_xqWorld) m_xqWorld->RemoveCamera(m_secondCamera.get());
  m_secondCamera.reset();
}

void XQRendererQy::CreateFade() {
  XQ_ASSERT(!m_fadeRectangle);
  XQ_ASSERT(!m_fadeController);
  // Asks again after the assertions, so that an existing pair is not replaced if the fatal report
  // returns. Replacing the rectangle alone would leave the fader with a pointer to a deleted one.
  if (m_fadeRectangle || m_fadeController) return;
  m_fadeRectangle = std::make_unique<XQRectangle2D>(0.0f, static_cast<float>(m_screenWidth), 0.0f,
                                                    static_cast<float>(m_screenHeight));
  m_fadeController = std::make_unique<XQRectangle2DColourFader>();
  m_fadeController->SetEndColour(XQColour(0, 0, 0, 0));
  // The fader gets a plain pointer; the renderer keeps the ownership and must keep the rectangle
  // alive as long as the fader.
  m_fadeController->AddRectangle(m_fadeRectangle.get());
  m_fadeAlpha = 1.0f;
}

// The fader goes first because it was given a pointer to the rectangle.
void XQRendererQy::DestroyFade() {
  m_fadeController.reset();
  m_fadeRectangle.reset();
}

void XQRendererQy::AddFrameToWorld(XQFrame* frame) {
  if (m_xqWorld) m_xqWorld->AddFrame(frame);
}

void XQRendererQy::RemoveFrameFromWorld(XQFrame* frame) {
  if (m_xqWorld) m_xqWorld->RemoveFrame(frame);
}

void XQRendererQy::AddCameraToWorld(XQCamera* camera) {
  if (m_xqWorld) m_xqWorld->AddCamera(camera);
}

void XQRendererQy::RemoveCameraFromWorld(XQCamera* camera) {
  if (m_xqWorld) m_xqWorld->RemoveCamera(camera);
}

void XQRendererQy::Update(float seconds) {
  XQ_ASSERT(m_fadeController);
  if (m_fadeController) m_fadeController->Update(seconds);
}

void XQRendererQy::SyncCamera() {
  // After `Shutdown` the main camera is null although the engine camera reference remains, so this
  // test also covers a call between `Shutdown` and `Initialise`.
  if (!m_camera || !m_camera->IsValid()) return;
  auto* engineCamera = static_cast<QySgCameraNode*>(m_engineCamera.Get());
  if (!engineCamera) return;
  XQMatrix4 placement = m_camera->GetFrame()->GetLocalTransform();
  // Forces the fourth column to (0, 0, 0, 1), so that whatever the frame's matrix holds there
  // cannot reach the engine's matrix.
  placement.rightw = 0.0f;
  placement.upw = 0.0f;
  placement.atw = 0.0f;
  placement.posw = 1.0f;

  constexpr float kDegreesToRadians = 2.0f * std::numbers::pi_v<float> / 360.0f;
  const float across = m_camera->GetFieldOfView() * kDegreesToRadians;
  // The tangent is scaled, not the angle: for 60 degrees, 0.75 × 1.732 = 1.299, whose arctangent
  // is 52.4 degrees, where scaling the angle would give 45.
  const float fieldOfView = std::atan(kAspect * std::tan(across)) / kDegreesToRadians;
  engineCamera->SetHorizFov(fieldOfView);
  engineCamera->SetVertFov(fieldOfView);
  engineCamera->SetProjectionDirty(true);
  // Placed through its local matrix, as the engine places its cameras: the
  // world matrices (one per frame buffer) and the view follow from it.
  *engineCamera->GetLocalMatrixForWrite() = placement.ToEngine();
  // Must follow the write to the local matrix, since the world matrix is worked out from it.
  engineCamera->UpdateWorldMatrix();
}

std::int32_t XQRendererQy::GetRenderState(std::int32_t state) const {
  // Looks the state up without inserting it, so asking for an unset state leaves the map as it
  // was.
  const auto found = m_renderStates.find(state);
  return found == m_renderStates.end() ? 0 : found->second;
}

void XQRendererQy::StartFade(float visibility, float seconds) {
  XQ_ASSERT(m_fadeController);
  if (!m_fadeController) return;
  const float a = std::clamp(visibility, 0.0f, 1.0f);
  m_fadeAlpha = a;
  // Reads the alpha on show before anything is changed, so a fade started in the middle of another
  // goes on from there without a jump.
  m_fadeColour.a = m_fadeController->GetCurrentColour().a;
  m_fadeController->SetStartColour(m_fadeColour);
  // Rounds to the nearest step and inverts, since the rectangle covers the scene: visibility 0.5
  // gives 127.5, rounded to 128, so alpha 127; visibility 0 gives 255.
  m_fadeColour.a = static_cast<std::uint8_t>(255 - static_cast<int>(std::floor(a * 255.0f + 0.5f)));
  m_fadeController->SetEndColour(m_fadeColour);
  m_fadeController->SetTargetTime(seconds);
  // Both colours and the time are set before the fader is reset and started, so the new fade
  // begins with its own values.
  m_fadeController->Reset();
  m_fadeController->Start();
}

std::int32_t XQRendererQy::GetFadeState() const {
  std::int32_t state = 0;
  if (m_fadeController && m_fadeController->IsRunning()) state |= 2;
  // Tests the target, not the alpha on show: a fade to black reports this bit from its first
  // moment, so the state is 3 while it runs and 1 afterwards. The clamp in `StartFade` makes the
  // comparison with exactly 0 reliable.
  if (m_fadeAlpha == 0.0f) state |= 1;
  return state;
}

void XQRendererQy::GetScreenCentre(std::int32_t& x, std::int32_t& y) const {
  x = m_screenCentreX;
  y = m_screenCentreY;
}

void XQRendererQy::DrawLine(const XQVector3& from, const XQVector3& to, const XQColour& colour) {
  if (QyDebugManager* debug = QyDebugManager::Find())
    debug->DrawLine(ToEngine(from), ToEngine(to), ToEngine(colour));
}

void XQRendererQy::DrawAxes(const XQVector3& centre, const XQMatrix4& orientation, float size,
                            const XQColour& colour) {
  // Each line runs from centre + row × size to centre − row × size, so its full length is twice
  // `size` for a row of length 1.
  for (const XQVector3* row : {&orientation.right, &orientation.up, &orientation.at}) {
    XQVector3 reach = *row;
    reach *= size;
    XQVector3 from = centre;
    from += reach;
    XQVector3 to = centre;
    to -= reach;
    DrawLine(from, to, colour);
  }
}

void XQRendererQy::DrawSphere(const XQSphere& sphere, std::int32_t /*detail*/, const XQColour& colour) {
  if (QyDebugManager* debug = QyDebugManager::Find()) {
    debug->DrawWireSphere(ToEngine(colour).value, ToEngine(sphere.m_centre), sphere.m_radius,
                          kSphereSegments);
  }
}

void XQRendererQy::DrawBox(const XQVector3* corners, const XQColour& colour) {
  // Stops one entry early because each line also reads the next entry: 17 entries give 16 lines.
  // `corners` must hold eight points, as the path goes up to index 7.
  for (std::size_t i = 0; i + 1 < std::size(kBoxPath); ++i)
    DrawLine(corners[kBoxPath[i]], corners[kBoxPath[i + 1]], colour);
}
