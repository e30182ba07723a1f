/*
 * Builds and draws a tube around a cubic Bezier curve. Update takes the control points from the
 * node's children, samples the curve into the spine and places eight points around each spine
 * point; Render joins neighbouring rows of these points into eight triangle strips. PostCreate
 * must run first, since it sizes the arrays; until then Update and Render return at once. The
 * points are relative to the node, and both drawing methods set its world matrix for the time of
 * the draw.
 */
#include "engine/effects/QySgSfxArcCylinderNode.h"

#include <cmath>
#include <numbers>

#include "engine/common/QyRGBA.h"
#include "engine/core/QyClassDesc.h"
#include "engine/effects/QyDefSfxArcCylinderNode.h"
#include "engine/effects/QyEffectMaths.h"
#include "engine/effects/QyPostEffect.h"
#include "engine/effects/QySfxManager.h"
#include "engine/render/QyDebugManager.h"
#include "engine/render/QyPrimManager.h"

namespace {

/// The ring step between the axes; kept at 0.708, not 1 / sqrt(2).
constexpr float kDiagonal = 0.708f;

QyVector3 operator*(float s, const QyVector3& v) {
  return QyVector3::Scale(s, v);
}

}  // namespace

QySgSfxArcCylinderNode::QySgSfxArcCylinderNode() {
  SetClassIdentity(StaticClassDesc()->GetClassId());
}

QY_DEFINE_CLASS(QySgSfxArcCylinderNode, QySgRenderNode, "QXSc", 2044, QySfxManager::Find())

void QySgSfxArcCylinderNode::RegisterAttributes(QyAttributeList* /*attributes*/, QyEditorMenu* /*menu*/) {
  StaticClassDesc()->SetIcons("Icons/QySfx.bmp", "Icons/QySfx.bmp");
}

// Null when there is no definition or it is of another class; the callers test for that.
QyDefSfxArcCylinderNode* QySgSfxArcCylinderNode::GetArcDef() const {
  return dynamic_cast<QyDefSfxArcCylinderNode*>(GetDefinition());
}

int QySgSfxArcCylinderNode::PostCreate() {
  m_aSpine.assign(SPINE_POINTS, QyVector3::Zero);
  for (std::vector<QyVector3>& arc : m_aArcs) arc.assign(SPINE_POINTS, QyVector3::Zero);
  // Four points in a straight line up Y, used until children replace them.
  m_aControl = {QyVector3(0, 0, 0), QyVector3(0, 5, 0), QyVector3(0, 10, 0), QyVector3(0, 15, 0)};
  return 1;
}

void QySgSfxArcCylinderNode::Update() {
  const QyDefSfxArcCylinderNode* definition = GetArcDef();
  if (!definition || m_aSpine.size() != SPINE_POINTS) return;
  std::uint32_t i = 0;
  // The first four children give the control points in order. With fewer, the remaining points
  // keep their earlier values.
  for (const QySgNode* child = GetFirstChild(); child && i < 4; child = child->GetNextSibling(), ++i) {
    const QyMatrix44& local = child->GetLocalMatrix();
    m_aControl[i] = QyVector3(local.m[3][0], local.m[3][1], local.m[3][2]);
  }
  constexpr std::uint32_t c = SPINE_POINTS;
  for (std::uint32_t u = 0; u < c; ++u) {
    // Dividing by c - 1 makes t reach exactly 1, so the spine ends on the last control point. At t
    // = 0.5 the weights are 0.125, 0.375, 0.375 and 0.125, which puts the default curve at y =
    // 7.5.
    const float t = static_cast<float>(u) / static_cast<float>(c - 1);
    const float s = 1.0f - t;
    m_aSpine[u] = std::pow(s, 3.0f) * m_aControl[0] + (3.0f * t * std::pow(s, 2.0f)) * m_aControl[1] +
                  (3.0f * t * t * s) * m_aControl[2] + std::pow(t, 3.0f) * m_aControl[3];
  }
  const QyMatrix44& world = GetWorldMatrix();
  const QyVector3 xAxis(world.m[0][0], world.m[0][1], world.m[0][2]);
  QyVector3 a;
  QyVector3 b;
  for (std::uint32_t u = 0; u < c; ++u) {
    // The last point has no next one to take a tangent from; the last two rings reuse the axes of
    // the ring before them.
    if (u < c - 2) {
      const QyVector3 tangent = QyNormalised(m_aSpine[u + 1] - m_aSpine[u]);
      // a is at right angles to the tangent and the X axis, b to the tangent and a, so the two
      // span the plane of the ring.
      a = QyNormalised(QyVector3::Cross(tangent, xAxis));
      b = QyNormalised(QyVector3::Cross(tangent, a));
    }
    const float t = static_cast<float>(u) / static_cast<float>(c - 1);
    // The sine is 0 at both ends and -1 in the middle, so a positive pinch narrows the waist:
    // radius 2 and pinch 0.5 give 2 at the ends and 1 halfway. A negative pinch bulges it.
    const float r =
        definition->m_fRadius *
        (1.0f + definition->m_fPinch * std::sin(std::numbers::pi_v<float> + std::numbers::pi_v<float> * t));
    const QyVector3& p = m_aSpine[u];
    // The eight points go round in steps of 45 degrees, from b through a, -b and -a. The sum of
    // two unit axes is about 1.414 long, and 0.708 brings it back to about 1.
    m_aArcs[0][u] = p + r * b;
    m_aArcs[1][u] = p + (kDiagonal * r) * (b + a);
    m_aArcs[2][u] = p + r * a;
    m_aArcs[3][u] = p + (kDiagonal * r) * (a - b);
    m_aArcs[4][u] = p - r * b;
    m_aArcs[5][u] = p - (kDiagonal * r) * (b + a);
    m_aArcs[6][u] = p - r * a;
    m_aArcs[7][u] = p + (kDiagonal * r) * (b - a);
  }
}

std::uint32_t QySgSfxArcCylinderNode::PackedColour() const {
  const QyDefSfxArcCylinderNode* definition = GetArcDef();
  if (!definition) return 0;
  const QyRenderParams& params = GetRenderParams();
  const QyfRGBA& colour = definition->m_Colour;
  auto channel = [](float value, float mul, float add) {
    // A value of 1 becomes 128, not 255, so results up to almost 2 still fit in the byte.
    return QyPostEffect::Byte(value * mul + add, 128.0f);
  };
  return (channel(colour.a, params.m_ColourMul.w, params.m_ColourAdd.w) << 24) |
         (channel(colour.r, params.m_ColourMul.x, params.m_ColourAdd.x) << 16) |
         (channel(colour.g, params.m_ColourMul.y, params.m_ColourAdd.y) << 8) |
         channel(colour.b, params.m_ColourMul.z, params.m_ColourAdd.z);
}

void QySgSfxArcCylinderNode::Render() {
  QyDefSfxArcCylinderNode* definition = GetArcDef();
  QyPrimManager* prims = QyPrimManager::Find();
  if (!definition || !prims || m_aSpine.size() != SPINE_POINTS) return;
  // The definition's first child serves as the material; without one the debug material stands in.
  const QyNodePtr material(definition->GetFirstChild() ? static_cast<QyNodeBase*>(definition->GetFirstChild())
                                                       : prims->GetDebugMaterial3D());
  const std::uint32_t colour = PackedColour();
  QyDebugManager* debug = QyDebugManager::Find();
  if (debug) debug->SetWorldMatrix(GetWorldMatrix());
  constexpr std::uint32_t c = SPINE_POINTS;
  for (std::uint32_t arc = 0; arc < ARCS; ++arc) {
    QyPrimReservation reservation;
    // A failed reservation costs only this strip; the loop goes on, so the world matrix is still
    // reset at the end.
    if (!prims->AddPrimitives(material.Get(), QY_PRIMITIVE_TRIANGLESTRIP, 2 * c, 2 * c, reservation, 3) ||
        !reservation) {
      continue;
    }
    const std::vector<QyVector3>& near = m_aArcs[arc];
    // The wrap joins row 7 to row 0 and closes the tube. The texture coordinate below does not
    // wrap: it runs from 0.875 to 1 there, not back to 0.
    const std::vector<QyVector3>& far = m_aArcs[(arc + 1) % ARCS];
    for (std::uint32_t k = 0; k < c; ++k) {
      // Both vertices of a pair share v, which ends at (2c - 2) / (2c - 1), just short of 1.
      const float v = static_cast<float>(2 * k) / static_cast<float>(2 * c - 1);
      reservation.SetVertex(2 * k,
                            {near[k].x, near[k].y, near[k].z, colour, static_cast<float>(arc) * 0.125f, v});
      reservation.SetVertex(2 * k + 1,
                            {far[k].x, far[k].y, far[k].z, colour, static_cast<float>(arc + 1) * 0.125f, v});
      reservation.SetIndex(2 * k, 2 * k);
      reservation.SetIndex(2 * k + 1, 2 * k + 1);
    }
    // A strip of 2c vertices holds 2c - 2 triangles.
    prims->CommitPrimitives(reservation, 2 * c, 2 * c - 2);
  }
  if (debug) debug->ResetWorldMatrix();
}

void QySgSfxArcCylinderNode::DebugRender() {
  QyDebugManager* debug = QyDebugManager::Find();
  if (!debug || m_aSpine.empty()) return;
  debug->SetWorldMatrix(GetWorldMatrix());
  for (std::size_t i = 0; i < m_aSpine.size(); ++i) {
    debug->DrawLineStrip(0x80808000u, m_aSpine.data(), static_cast<std::uint32_t>(m_aSpine.size()));
  }
  // Lines between neighbouring control points show the frame that shapes the curve.
  for (std::size_t i = 0; i + 1 < m_aControl.size(); ++i) {
    debug->DrawLine(m_aControl[i], m_aControl[i + 1], QyRGBA(0x80008080u));
  }
  debug->ResetWorldMatrix();
}
