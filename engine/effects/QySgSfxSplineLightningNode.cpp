/*
 * Draws a flickering bolt as a ribbon along a cubic curve between four named target nodes.
 * PostCreate and Reset size the point, vertex and colour arrays from the definition's segment
 * count. Update follows the targets, works out the brightness of the current strike and lays
 * jittered points along the curve; Render widens those points into a strip turned towards the
 * camera and submits it. The size of m_aPoints sets the count for both, so the arrays have to be
 * rebuilt together when the segment count changes.
 */
#include "engine/effects/QySgSfxSplineLightningNode.h"

#include <cmath>
#include <numbers>

#include "engine/common/QyFloatToInt.h"
#include "engine/common/QyRand.h"
#include "engine/core/QyApp.h"
#include "engine/core/QyAttributeList.h"
#include "engine/core/QyClassDesc.h"
#include "engine/core/QyScenePause.h"
#include "engine/draw/QyMaterialManagerBase.h"
#include "engine/effects/QyDefSfxSplineLightningNode.h"
#include "engine/effects/QyEffectMaths.h"
#include "engine/effects/QyPostEffect.h"
#include "engine/effects/QySfxManager.h"
#include "engine/render/QyDebugManager.h"
#include "engine/render/QyPrimManager.h"
#include "engine/scene/QyCameraManager.h"
#include "engine/scene/QySgCameraNode.h"

namespace {

constexpr float kPi = std::numbers::pi_v<float>;

// ((rand % 200) / 100 - 1) x jitter.
float JitterStep(float jitter) {
  // A roll of 0 gives -1, 100 gives 0 and 199 gives 0.99, each times the jitter.
  return (static_cast<float>(QyRand() % 200) / 100.0f - 1.0f) * jitter;
}

}  // namespace

QySgSfxSplineLightningNode::QySgSfxSplineLightningNode() {
  SetClassIdentity(StaticClassDesc()->GetClassId());
}

QY_DEFINE_CLASS(QySgSfxSplineLightningNode, QySgTransformNode, "QXLp", 764, QySfxManager::Find())

void QySgSfxSplineLightningNode::RegisterAttributes(QyAttributeList* attributes, QyEditorMenu* /*menu*/) {
  StaticClassDesc()->SetIcons("Icons/QySfx.bmp", "Icons/QySfx.bmp");
  if (!attributes) return;
  static const char* const kTargets[4] = {"Target0", "Target1", "Target2", "Target3"};
  for (int i = 0; i < 4; ++i) attributes->AddValue(kTargets[i], 10, &m_strTargets[i]);
}

// Null when the definition is missing or of another class; the callers test for that before using
// it.
QyDefSfxSplineLightningNode* QySgSfxSplineLightningNode::GetSplineDef() const {
  return dynamic_cast<QyDefSfxSplineLightningNode*>(GetDefinition());
}

void QySgSfxSplineLightningNode::BuildColourTable() {
  const QyDefSfxSplineLightningNode* d = GetSplineDef();
  if (!d) return;
  const std::uint32_t c = d->GetSegments() + 1;
  // A line of n segments has n + 1 points, and each point later becomes two vertices, one per edge
  // of the ribbon.
  m_aPoints.assign(c, QyVector3());
  m_aVertices.assign(2 * static_cast<std::size_t>(c), QyVector3());
  m_aColours.assign(c, 0);
  const float last = static_cast<float>(c - 1);
  for (std::uint32_t i = 0; i < c; ++i) {
    // Distance from the middle, 1 at both ends and 0 halfway. With 4 segments e runs 1, 0.5, 0,
    // 0.5, 1, so the start colour sits at both ends and the end colour in the centre.
    const float e = std::fabs(2.0f * static_cast<float>(i) / last - 1.0f);
    const QyfRGBA& s = d->m_StartColour;
    const QyfRGBA& m = d->m_EndColour;
    m_aColours[i] = QyPackEffectColour(QyfRGBA(s.r * e + m.r * (1.0f - e), s.g * e + m.g * (1.0f - e),
                                               s.b * e + m.b * (1.0f - e), s.a * e + m.a * (1.0f - e)));
  }
}

int QySgSfxSplineLightningNode::PostCreate() {
  QySgTransformNode::PostCreate();
  BuildColourTable();
  return 1;
}

// Empties the arrays before rebuilding them, so without a usable definition they stay empty and
// both Update and Render return early. Dropping the targets makes the next Update look the names
// up again.
int QySgSfxSplineLightningNode::Reset() {
  m_aPoints = {};
  m_aVertices = {};
  m_aColours = {};
  BuildColourTable();
  for (QyNodePtr& target : m_aTargets) target.Release();
  return QySgTransformNode::Reset();
}

void QySgSfxSplineLightningNode::OnRelease() {
  for (QyNodePtr& target : m_aTargets) target.Release();
  QySgTransformNode::OnRelease();
}

void QySgSfxSplineLightningNode::Update() {
  if (g_scenePaused) return;
  const QyDefSfxSplineLightningNode* d = GetSplineDef();
  // Fewer than two points would make the divisor c - 1 below zero or wrap around.
  if (!d || m_aPoints.size() < 2) return;
  for (int i = 0; i < 4; ++i) {
    // Tried on each Update while the slot is empty, so a target created later is still found. Once
    // a node is held, a changed name is ignored until Reset.
    if (!m_aTargets[i] && !m_strTargets[i].IsEmpty()) {
      QySgNode* found = nullptr;
      if (QyApp::FindSgNodeByName(m_strTargets[i].GetText(), &found) && found &&
          QyClassDesc::IsKindOf(found->GetClassDesc(), QySgTransformNode::StaticClassDesc())) {
        m_aTargets[i].Reset(found);
      }
    }
    // A slot without a node keeps its last control point, so the curve can still be computed.
    if (const auto* target = static_cast<const QySgNode*>(m_aTargets[i].Get())) {
      const QyMatrix44& world = target->GetWorldMatrix();
      m_aControl[i] = QyVector3(world.m[3][0], world.m[3][1], world.m[3][2]);
    }
  }

  const float length = d->m_fStrikeLength;
  // A negative length means a bolt that stays fully lit, with its strike clock standing still.
  if (length < 0.0f) {
    m_fBrightness = 1.0f;
  } else {
    m_fTime += QyGetSceneDelta();
    // The restart branch below sets no brightness of its own, so this keeps the bolt dark on that
    // update. With length 0.5 and delay 1, it is lit up to 0.5, dark until 1.5, then starts again.
    if (m_fTime >= length) m_fBrightness = 0.0f;
    if (m_fTime >= m_fDelay + length) {
      // Strikes always repeat.
      m_fTime = 0.0f;
      // A new pause is drawn for each strike: a roll of 250 with a random part of 2 and a fixed
      // part of 1 gives 0.25 * 2 + 1 = 1.5 seconds.
      m_fDelay = static_cast<float>(QyRand() % 1000) / 1000.0f * d->m_fStrikeDelayRandom + d->m_fStrikeDelay;
    } else if (length == 0.0f) {
      m_fBrightness = 1.0f;
    } else if (m_fTime < length) {
      const float f = m_fTime / length;
      const float fade = d->m_uiStrikeFade ? 1.0f - f : 1.0f;
      // The cosine is moved from -1..1 to 0..1, so a strike starts fully lit. With 2 flashes and
      // fading on, f = 0.25 gives 0, and f = 0.5 gives 1 * 0.5 = 0.5.
      const float flash = (std::cos(2.0f * kPi * d->m_fStrikeFlashes * f) + 1.0f) * 0.5f * fade;
      m_fBrightness = flash < 0.0f ? 0.0f : flash;
    } else {
      m_fBrightness = 0.0f;
    }
  }

  const float jitter = d->m_fJitter;
  // A fresh direction on each Update gives the bolt a new shape each time.
  QyVector3 r;
  r.x = JitterStep(jitter);
  r.y = JitterStep(jitter);
  r.z = JitterStep(jitter);
  r.Normalise();
  const auto c = static_cast<std::uint32_t>(m_aPoints.size());
  const float last = static_cast<float>(c - 1);
  const QyVector3* p = m_aControl;
  for (std::uint32_t u = 0; u < c; ++u) {
    const float t = static_cast<float>(u) / last;
    const float s = 1.0f - t;
    // The direction wanders on from the previous point instead of being drawn anew, so
    // neighbouring points are pushed in related directions and a smaller jitter gives a smoother
    // bolt.
    r.x += JitterStep(jitter);
    r.y += JitterStep(jitter);
    r.z += JitterStep(jitter);
    r.Normalise();
    const float s3 = std::pow(s, 3.0f);
    const float s2 = std::pow(s, 2.0f);
    const float t3 = std::pow(t, 3.0f);
    // Together with s3 and t3 these are the cubic Bezier weights, which add up to 1: at t = 0.5
    // they are 0.125, 0.375, 0.375 and 0.125. The curve starts at the first target, ends at the
    // last and is only drawn towards the middle two.
    const float a = 3.0f * s2 * t;
    const float b = 3.0f * s * t * t;
    QyVector3 point(s3 * p[0].x + a * p[1].x + b * p[2].x + t3 * p[3].x,
                    s3 * p[0].y + a * p[1].y + b * p[2].y + t3 * p[3].y,
                    s3 * p[0].z + a * p[1].z + b * p[2].z + t3 * p[3].z);
    // The sine is 0 at both ends and 1 halfway, so the drift bends the middle while the ends stay
    // on their targets.
    const float push = std::sin(kPi * t) * d->m_fDrift;
    m_aPoints[u] = point + QyVector3::Scale(push, r);
  }
}

// Turns each point into two vertices, offset to either side at right angles to both the curve and
// the line to the eye, so the flat of the ribbon faces the camera. It has to run after Update has
// set the points and before Render copies the vertices.
void QySgSfxSplineLightningNode::BuildRibbon(const QyVector3& eye) {
  const QyDefSfxSplineLightningNode* d = GetSplineDef();
  const std::size_t c = m_aPoints.size();
  if (!d || c < 2 || m_aVertices.size() < 2 * c) return;
  const std::vector<QyVector3>& p = m_aPoints;
  const float w = d->m_fThickness;
  const auto ends = [&](std::size_t at, const QyVector3& tangent) {
    const QyVector3 side = QyVector3::Cross(QyNormalised(tangent), QyNormalised(eye - p[at]));
    m_aVertices[2 * at] = p[at] + QyVector3::Scale(w, side);
    m_aVertices[2 * at + 1] = p[at] - QyVector3::Scale(w, side);
  };
  // The end points touch one segment each, so they take their direction from it alone and get no
  // pinch.
  ends(0, p[1] - p[0]);
  ends(c - 1, p[c - 1] - p[c - 2]);
  const float last = static_cast<float>(c - 1);
  for (std::size_t i = 1; i + 1 < c; ++i) {
    // An inner point averages the sides of the segments after and before it, so both segments
    // share one pair of vertices and the ribbon has no gap at the bend.
    const QyVector3 s1 =
        QyNormalised(QyVector3::Cross(QyNormalised(p[i + 1] - p[i]), QyNormalised(eye - p[i])));
    const QyVector3 s0 =
        QyNormalised(QyVector3::Cross(QyNormalised(p[i] - p[i - 1]), QyNormalised(eye - p[i - 1])));
    const QyVector3 side = QyNormalised(QyVector3::Scale(0.5f, s0 + s1));
    // Half the ribbon's width, as it is applied to both sides. Thickness 0.5 with pinch -0.3
    // leaves 0.2 in the middle, while a positive pinch widens it there.
    const float width = w + d->m_fPinch * std::sin(kPi * static_cast<float>(i) / last);
    m_aVertices[2 * i] = p[i] + QyVector3::Scale(width, side);
    m_aVertices[2 * i + 1] = p[i] - QyVector3::Scale(width, side);
  }
}

void QySgSfxSplineLightningNode::Render() {
  QyDefSfxSplineLightningNode* d = GetSplineDef();
  QyPrimManager* prims = QyPrimManager::Find();
  const auto c = static_cast<std::uint32_t>(m_aPoints.size());
  if (!d || !prims || c < 2 || m_aColours.size() < c) return;
  QyNodePtr material = d->GetMaterial();
  // Falls back from the definition's own material to the shared lightning material, then to the
  // debug one.
  if (!material) {
    if (QyMaterialManagerBase* materials = QyMaterialManagerBase::Find()) {
      material = materials->FindDefByName(QySfxManager::LIGHTNING_MATERIAL);
    }
  }
  if (!material) material.Reset(prims->GetDebugMaterial3D());
  QyVector3 eye;
  if (QyCameraManager* cameras = QyCameraManager::Find()) {
    if (QySgCameraNode* camera = cameras->GetActiveCamera()) {
      const QyMatrix44& world = camera->GetWorldMatrix();
      eye = QyVector3(world.m[3][0], world.m[3][1], world.m[3][2]);
    }
  }
  // Done here and not in Update because the vertices depend on where the active camera is now.
  BuildRibbon(eye);
  QyPrimReservation reservation;
  if (!prims->AddPrimitives(material.Get(), QY_PRIMITIVE_TRIANGLESTRIP, 2 * c, 2 * c, reservation, 3) ||
      !reservation) {
    return;
  }
  const float last = static_cast<float>(c - 1);
  for (std::uint32_t k = 0; k < c; ++k) {
    // Scales a copy, so the colour table keeps its full values for the next frame.
    const std::uint32_t colour = QyScaleColourBytes(m_aColours[k], m_fBrightness);
    const float v = static_cast<float>(k) / last;
    const QyVector3& a = m_aVertices[2 * k];
    const QyVector3& b = m_aVertices[2 * k + 1];
    reservation.SetIndex(2 * k, 2 * k);
    reservation.SetIndex(2 * k + 1, 2 * k + 1);
    reservation.SetVertex(2 * k, {a.x, a.y, a.z, colour, 0.0f, v});
    reservation.SetVertex(2 * k + 1, {b.x, b.y, b.z, colour, 1.0f, v});
  }
  // A strip of n vertices holds n - 2 triangles: 5 points give 10 vertices and 8 triangles.
  prims->CommitPrimitives(reservation, 2 * c, 2 * c - 2);
}

void QySgSfxSplineLightningNode::DebugRender() {
  QyDebugManager* debug = QyDebugManager::Find();
  if (!debug) return;
  debug->SetWorldMatrix(GetWorldMatrix());
  // The larger spheres mark the ends that the curve passes through, the smaller ones the inner
  // points that only pull on it.
  const float radii[4] = {0.5f, 0.2f, 0.2f, 0.5f};
  for (int i = 0; i < 4; ++i) debug->DrawWireSphereAxisColours(m_aControl[i], radii[i], 16);
  for (int i = 0; i < 3; ++i) debug->DrawLine(m_aControl[i], m_aControl[i + 1], QyRGBA(0x80FFFF00u));
  debug->ResetWorldMatrix();
}
