/*
 * Grows, restarts and draws ripples held in two parallel arrays, where one index means the same
 * ripple in positions and sizes. The arrays must be sized before a scatter, because a scatter
 * fills just the elements that exist. Update carries out a pending scatter and then the growth;
 * Render picks the ripples that show, records their indices and builds one square from each.
 * Places are stored in world space, so a ripple stays where it was put when the node moves later.
 */
#include "engine/particles/QySgRipples.h"

#include <cmath>

#include "engine/common/QyFloatToInt.h"
#include "engine/common/QyMatrix44.h"
#include "engine/common/QyRGBA.h"
#include "engine/common/QyRand.h"
#include "engine/common/QyVector3.h"
#include "engine/core/QyAttributeList.h"
#include "engine/core/QyClassDesc.h"
#include "engine/core/QyClockManager.h"
#include "engine/particles/QyDefRipples.h"
#include "engine/particles/QyOptimisedPoints.h"
#include "engine/particles/QyParticleDrawing.h"
#include "engine/particles/QyParticleManager.h"
#include "engine/particles/QyParticleStrategies.h"
#include "engine/render/QyDebugManager.h"
#include "engine/render/QyPrimManager.h"
#include "engine/scene/QyCameraManager.h"
#include "engine/scene/QySgCameraNode.h"

QySgRipples::QySgRipples() {
  SetClassIdentity(StaticClassDesc()->GetClassId());
}

QY_DEFINE_CLASS(QySgRipples, QySgTransformNode, "QPRp", 596, QyParticleManager::Find())

void QySgRipples::RegisterAttributes(QyAttributeList* attributes, QyEditorMenu* /*menu*/) {
  StaticClassDesc()->SetIcons(QY_PARTICLE_NODE_ICON, QY_PARTICLE_NODE_ICON);
  if (attributes) attributes->AddValue("NumPointsMultiplier", 6, &m_fNumPointsMultiplier);
}

QyDefRipples* QySgRipples::GetRipplesDef() const {
  return dynamic_cast<QyDefRipples*>(GetDefinition());
}

std::uint32_t QySgRipples::ComputeRippleCount() const {
  const QyDefRipples* definition = GetRipplesDef();
  // Without a definition the count is 0, which leaves the arrays empty and the loops over them
  // idle.
  return definition ? QyOptimisedPointCount(definition->m_uiNumParticles, m_fNumPointsMultiplier) : 0;
}

std::uint32_t QySgRipples::RippleColour(const QyDefRipples& definition, float size) {
  // A size of 0.5 with ScaleX 2 and ColourA 1 gives (1 - 0.25) x 128 = 96. The division needs a
  // ScaleX other than 0, which Render checks before it draws.
  const float alpha = std::nearbyint((1.0f - size / definition.m_fScaleX) * definition.m_fColourA * 128.0f);
  const QyfRGBA& c = definition.m_ColourRGB;
  return (QyParticleByte(alpha) << 24) | (QyParticleByte(c.r * 128.0f) << 16) |
         (QyParticleByte(c.g * 128.0f) << 8) | QyParticleByte(c.b * 128.0f);
}

void QySgRipples::SizeRipples() {
  // Emptied first so that the resize below starts each element afresh instead of keeping old
  // values.
  m_aPositions = {};
  m_aSizes = {};
  m_aVisible = {};
  const std::uint32_t n = ComputeRippleCount();
  m_aPositions.resize(n);
  m_aSizes.resize(n);
  // Render adds at most one index per ripple, so this room is enough for its push_backs.
  m_aVisible.reserve(n);
}

QyVector4 QySgRipples::RandomPlace() const {
  // A draw of 0.5 lands on the centre line and a draw of 0 on the edge at -5. x is drawn before z;
  // a replay from the same seed depends on that order.
  const float x = (QyParticleRandom() - 0.5f) * 10.0f;
  const float z = (QyParticleRandom() - 0.5f) * 10.0f;
  const QyVector3 p = QyVector3::TransformPoint(QyVector3(x, 0.0f, z), GetWorldMatrix());
  return QyVector4(p.x, p.y, p.z, 0.0f);
}

void QySgRipples::ScatterAll(float scaleX) {
  for (std::size_t i = 0; i < m_aPositions.size(); ++i) {
    m_aPositions[i] = RandomPlace();
    // Different starting sizes keep the ripples from growing and restarting in step.
    m_aSizes[i] = QyParticleRandom() * scaleX;
  }
}

int QySgRipples::PostCreate() {
  SizeRipples();
  if (QyClockManager* clock = QyClockManager::Find())
    QySRand(static_cast<std::uint32_t>(QyFloatToInt(clock->GetTime())));
  if (const QyDefRipples* definition = GetRipplesDef()) ScatterAll(definition->m_fScaleX);
  return 1;
}

void QySgRipples::OnRelease() {
  m_aPositions = {};
  m_aSizes = {};
  m_aVisible = {};
  QySgTransformNode::OnRelease();
}

int QySgRipples::Reset() {
  SizeRipples();
  if (const QyDefRipples* definition = GetRipplesDef()) ScatterAll(definition->m_fScaleX);
  // The scatter above ran before the transform node's own reset, so the flag has Update repeat it
  // with the world matrix of that moment.
  m_uiScatterPending = 1;
  QySgTransformNode::Reset();
  return 1;
}

void QySgRipples::Update() {
  const QyDefRipples* definition = GetRipplesDef();
  if (!definition) return;
  const float scaleX = definition->m_fScaleX;
  if (m_uiScatterPending != 0) {
    ScatterAll(scaleX);
    m_uiScatterPending = 0;
  }
  const float growth = GetLocalDelta() * definition->m_fSpeed;
  // The index is tested before it is decremented, so the unsigned counter ends cleanly after
  // element 0 and an empty array runs no pass.
  for (std::size_t i = m_aSizes.size(); i-- > 0;) {
    m_aSizes[i] += growth;
    if (m_aSizes[i] > scaleX) {
      m_aPositions[i] = RandomPlace();
      // With Speed 2 and ScaleX 1, a draw of 0.5 gives size -0.5, which stays hidden for a quarter
      // of a second.
      m_aSizes[i] = -(QyParticleRandom() * scaleX);
    }
  }
}

void QySgRipples::Render() {
  QyDefRipples* definition = GetRipplesDef();
  if (!definition || m_aPositions.empty() || m_uiScatterPending != 0 || QyIsRenderToTextureWindow()) return;
  const QyCameraManager* cameras = QyCameraManager::Find();
  const QySgCameraNode* camera = cameras ? cameras->GetActiveCamera() : nullptr;
  if (!camera) return;
  const QyVector3 eye = QyTranslationOf(camera->GetWorldMatrix());
  QyNodePtr material = definition->GetMaterial();
  if (!material) {
    if (const QyPrimManager* prims = QyPrimManager::Find()) material.Reset(prims->GetDebugMaterial3D());
  }
  // RippleColour divides by ScaleX.
  if (definition->m_fScaleX == 0.0f) return;

  // Squared once here, so the loop compares squared distances and needs no square root.
  const float falloff = definition->m_fFalloffDistance * definition->m_fFalloffDistance;
  m_aVisible.clear();
  for (std::uint32_t i = 0; i < m_aPositions.size(); ++i) {
    // Written as a negated test so that a NaN size is skipped as well.
    if (!(m_aSizes[i] > 0.0f)) continue;
    const QyVector4& p = m_aPositions[i];
    const float dx = p.x - eye.x;
    const float dy = p.y - eye.y;
    const float dz = p.z - eye.z;
    if (dx * dx + dy * dy + dz * dz <= falloff) m_aVisible.push_back(i);
  }
  QyDrawJoinedQuadStrips(material.Get(), static_cast<std::uint32_t>(m_aVisible.size()), BATCH_RIPPLES,
                         [&](std::uint32_t i, QyPrimVertex* v) {
                           // The callback receives a position in the visible list, not a ripple's
                           // own index.
                           const std::uint32_t index = m_aVisible[i];
                           const QyVector4& p = m_aPositions[index];
                           const float s = m_aSizes[index];
                           const std::uint32_t colour = RippleColour(*definition, s);
                           // The size is a half extent, so the square is 2s across; the +z edge
                           // comes first, then the -z edge.
                           v[0] = {p.x + s, p.y, p.z + s, colour, 1.0f, 1.0f};
                           v[1] = {p.x - s, p.y, p.z + s, colour, 0.0f, 1.0f};
                           v[2] = {p.x + s, p.y, p.z - s, colour, 1.0f, 0.0f};
                           v[3] = {p.x - s, p.y, p.z - s, colour, 0.0f, 0.0f};
                         });
}

void QySgRipples::DebugRender() {
  QyDebugManager* debug = QyDebugManager::Find();
  if (!debug) return;
  // The lines below are given in the node's frame and this matrix places them; it is reset at the
  // end so that later debug drawing is not moved with the node.
  debug->SetWorldMatrix(GetWorldMatrix());
  const QyRGBA colour(DEBUG_COLOUR);
  const QyVector3 corners[4] = {QyVector3(-5.0f, 0.0f, -5.0f), QyVector3(5.0f, 0.0f, -5.0f),
                                QyVector3(5.0f, 0.0f, 5.0f), QyVector3(-5.0f, 0.0f, 5.0f)};
  for (int i = 0; i < 4; ++i) debug->DrawLine(corners[i], corners[(i + 1) % 4], colour);
  debug->DrawLine(QyVector3(-5.0f, 0.0f, 0.0f), QyVector3(5.0f, 0.0f, 0.0f), colour);
  debug->DrawLine(QyVector3(0.0f, 0.0f, -5.0f), QyVector3(0.0f, 0.0f, 5.0f), colour);
  debug->ResetWorldMatrix();
}
