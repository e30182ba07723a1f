/*
 * Simulates rain as an array of drop positions and draws the ones near the active camera as flat
 * quads. Creation and reset size the array and scatter it. Update then moves the drops in place,
 * and Render only reads them, writing a separate list of indices that the quad callback looks
 * drops up through. The warm-up counter links the two: Update counts it down and Render draws
 * nothing until it reaches zero. An empty drop array, which is also what a missing rain definition
 * gives, turns both into no-ops.
 */
#include "engine/particles/QySgRain.h"

#include "engine/common/QyFloatToInt.h"
#include "engine/common/QyMatrix44.h"
#include "engine/common/QyRGBA.h"
#include "engine/common/QyRand.h"
#include "engine/core/QyAttributeList.h"
#include "engine/core/QyClassDesc.h"
#include "engine/core/QyClockManager.h"
#include "engine/particles/QyDefRain.h"
#include "engine/particles/QyOptimisedPoints.h"
#include "engine/particles/QyParticleDrawing.h"
#include "engine/particles/QyParticleManager.h"
#include "engine/particles/QyParticleStrategies.h"
#include "engine/render/QyDebugManager.h"
#include "engine/render/QyPrimManager.h"
#include "engine/scene/QyCameraManager.h"
#include "engine/scene/QySgCameraNode.h"

namespace {

// A drop at a random place in the box of world matrix `w` above ground `g`.
QyVector4 ScatteredDrop(const QyMatrix44& w, float g) {
  // The draws are taken in the order x, y, z, so reordering these lines changes the positions a
  // given seed produces. With W11 at 1, the node at height 20 and the ground at 12, y lands
  // between 12 and 20.
  QyVector4 drop;
  drop.x = w.m[0][0] * (QyParticleRandom() - 0.5f) * 10.0f + w.m[3][0];
  drop.y = QyParticleRandom() * w.m[1][1] * (w.m[3][1] - g) + g;
  drop.z = w.m[2][2] * (QyParticleRandom() - 0.5f) * 10.0f + w.m[3][2];
  return drop;
}

}  // namespace

QySgRain::QySgRain() {
  SetClassIdentity(StaticClassDesc()->GetClassId());
}

QY_DEFINE_CLASS(QySgRain, QySgTransformNode, "QPRr", 576, QyParticleManager::Find())

void QySgRain::RegisterAttributes(QyAttributeList* attributes, QyEditorMenu* /*menu*/) {
  // Set ahead of the null check, so a call without an attribute list still sets the icons.
  StaticClassDesc()->SetIcons(QY_PARTICLE_NODE_ICON, QY_PARTICLE_NODE_ICON);
  if (!attributes) return;
  attributes->AddValue("GroundHeight", 6, &m_fGroundHeight);
  attributes->AddValue("NumPointsMultiplier", 6, &m_fNumPointsMultiplier);
}

// Null when there is no definition or it is of another class, so callers check the result.
QyDefRain* QySgRain::GetRainDef() const {
  return dynamic_cast<QyDefRain*>(GetDefinition());
}

std::uint32_t QySgRain::ComputeDropCount() const {
  const QyDefRain* definition = GetRainDef();
  return definition ? QyOptimisedPointCount(definition->m_uiNumParticles, m_fNumPointsMultiplier) : 0;
}

// Clearing first makes the resize start each drop afresh. Reserving one index per drop means
// Render can list all of them without reallocating. A changed multiplier takes effect only when
// this runs again.
void QySgRain::SizeDrops() {
  m_aDrops.clear();
  m_aDrops.shrink_to_fit();
  m_aVisible.clear();
  m_aVisible.shrink_to_fit();
  const std::uint32_t n = ComputeDropCount();
  m_aDrops.resize(n);
  m_aVisible.reserve(n);
}

void QySgRain::ScatterAll() {
  const QyMatrix44& w = GetWorldMatrix();
  for (QyVector4& drop : m_aDrops) drop = ScatteredDrop(w, m_fGroundHeight);
}

int QySgRain::PostCreate() {
  SizeDrops();
  // Seeding has to come before the scatter for the clock to decide the positions; without a clock
  // the shared sequence simply continues.
  if (QyClockManager* clock = QyClockManager::Find())
    QySRand(static_cast<std::uint32_t>(QyFloatToInt(clock->GetTime())));
  ScatterAll();
  m_uiWarmUp = WARM_UP_FRAMES;
  return 1;
}

void QySgRain::OnRelease() {
  m_aDrops = {};
  m_aVisible = {};
  QySgTransformNode::OnRelease();
}

int QySgRain::Reset() {
  m_aDrops = {};
  m_aVisible = {};
  QySgTransformNode::Reset();
  // Runs after the base reset, so the scatter reads the world matrix as that reset leaves it.
  SizeDrops();
  ScatterAll();
  m_uiWarmUp = WARM_UP_FRAMES;
  return 1;
}

void QySgRain::Update() {
  const QyDefRain* definition = GetRainDef();
  if (!definition || m_aDrops.empty()) return;
  if (m_uiWarmUp != 0) {
    ScatterAll();
    --m_uiWarmUp;
  }
  const float fall = definition->m_fSpeed * GetLocalDelta();
  const QyMatrix44& w = GetWorldMatrix();
  const float g = m_fGroundHeight;
  const float height = w.m[1][1] * (w.m[3][1] - g);
  // The test precedes the decrement, so the unsigned index still reaches 0 and stops there. The
  // direction decides which drop gets which random draws.
  for (std::size_t i = m_aDrops.size(); i-- > 0;) {
    QyVector4& drop = m_aDrops[i];
    drop.y -= fall;
    if (drop.y < g) {
      drop.x = w.m[0][0] * (QyParticleRandom() - 0.5f) * 10.0f + w.m[3][0];
      // Adding the box height to the fallen y keeps the overshoot. With ground 1 and node height
      // 6, a drop that fell to 0.25 returns at 0.25 + 5 = 5.25 plus a random fraction, which can
      // put it slightly above the node.
      drop.y = drop.y + QyParticleRandom() + height;
      drop.z = w.m[2][2] * (QyParticleRandom() - 0.5f) * 10.0f + w.m[3][2];
    }
  }
}

// A component of 1.0 becomes 128, so opaque (1, 0.5, 0) packs to 0x80804000. Bytes saturate, as
// 2.5 gives 0xFF, which keeps one channel from spilling into the next.
std::uint32_t QySgRain::DropColour(const QyDefRain& definition) const {
  const QyfRGBA& c = definition.m_ColourRGB;
  return (QyParticleByte(definition.m_fColourA * 128.0f) << 24) | (QyParticleByte(c.r * 128.0f) << 16) |
         (QyParticleByte(c.g * 128.0f) << 8) | QyParticleByte(c.b * 128.0f);
}

void QySgRain::Render() {
  QyDefRain* definition = GetRainDef();
  if (!definition || m_aDrops.empty() || m_uiWarmUp != 0 || QyIsRenderToTextureWindow()) return;
  const QyCameraManager* cameras = QyCameraManager::Find();
  const QySgCameraNode* camera = cameras ? cameras->GetActiveCamera() : nullptr;
  if (!camera) return;
  const QyMatrix44& view = camera->GetWorldMatrix();
  const QyVector3 eye = QyTranslationOf(view);
  const std::uint32_t colour = DropColour(*definition);

  // Squared once so the loop compares squared distances without a root. A falloff of 4 gives 16: a
  // drop 3.5 away (12.25) is kept, one 4.5 away (20.25) is not.
  const float falloff = definition->m_fFalloffDistance * definition->m_fFalloffDistance;
  m_aVisible.clear();
  for (std::uint32_t i = 0; i < m_aDrops.size(); ++i) {
    const QyVector4& drop = m_aDrops[i];
    const float dx = drop.x - eye.x;
    const float dy = drop.y - eye.y;
    const float dz = drop.z - eye.z;
    if (dx * dx + dy * dy + dz * dz <= falloff) m_aVisible.push_back(i);
  }

  QyNodeBase* material = definition->GetDropMaterial();
  if (!material) {
    const QyPrimManager* prims = QyPrimManager::Find();
    material = prims ? prims->GetDebugMaterial3D() : nullptr;
  }
  // Both are half extents, since the corners add and subtract them: scales 0.5 and 2 give a streak
  // 1 wide and 4 high. Using world up instead of the camera's keeps streaks vertical when the
  // camera tilts.
  const QyVector3 r = QyVector3::Scale(definition->m_fScaleX, QyMatrixRow(view, 0));
  const QyVector3 u(0.0f, definition->m_fScaleY, 0.0f);
  QyDrawJoinedQuadStrips(material, static_cast<std::uint32_t>(m_aVisible.size()), BATCH_DROPS,
                         [&](std::uint32_t i, QyPrimVertex* v) {
                           // Here `i` counts visible drops, so it must go through the index list
                           // to reach the drop.
                           const QyVector4& d = m_aDrops[m_aVisible[i]];
                           const QyVector3 p(d.x, d.y, d.z);
                           const QyVector3 a = p + r + u;
                           const QyVector3 b = p - r + u;
                           const QyVector3 c = p + r - u;
                           const QyVector3 e = p - r - u;
                           // Strip order, right then left, top then bottom, makes the two
                           // triangles share the b-c diagonal.
                           v[0] = {a.x, a.y, a.z, colour, 1.0f, 1.0f};
                           v[1] = {b.x, b.y, b.z, colour, 0.0f, 1.0f};
                           v[2] = {c.x, c.y, c.z, colour, 1.0f, 0.0f};
                           v[3] = {e.x, e.y, e.z, colour, 0.0f, 0.0f};
                         });
}

void QySgRain::DebugRender() {
  QyDebugManager* debug = QyDebugManager::Find();
  if (!debug) return;
  const QyMatrix44& w = GetWorldMatrix();
  // The node's horizontal frame: x and z scaled by 5 around its place on
  // the ground plane; the box runs from the ground to the node's height.
  QyMatrix44 frame;
  frame.m[0][0] = 5.0f;
  frame.m[2][2] = 5.0f;
  frame.m[3][0] = w.m[3][0];
  frame.m[3][2] = w.m[3][2];
  debug->SetWorldMatrix(frame);
  const float top = w.m[3][1];
  const float bottom = m_fGroundHeight;
  const QyRGBA colour(DEBUG_COLOUR);
  const float corners[4][2] = {{-1.0f, -1.0f}, {1.0f, -1.0f}, {1.0f, 1.0f}, {-1.0f, 1.0f}};
  for (int i = 0; i < 4; ++i) {
    const float* a = corners[i];
    // The modulo joins the last corner back to the first, closing both outlines.
    const float* b = corners[(i + 1) % 4];
    debug->DrawLine(QyVector3(a[0], top, a[1]), QyVector3(b[0], top, b[1]), colour);
    debug->DrawLine(QyVector3(a[0], bottom, a[1]), QyVector3(b[0], bottom, b[1]), colour);
    debug->DrawLine(QyVector3(a[0], bottom, a[1]), QyVector3(a[0], top, a[1]), colour);
  }
  // The debug manager is shared, so the frame is undone to keep it from applying to lines drawn
  // later.
  debug->ResetWorldMatrix();
}
