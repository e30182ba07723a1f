#pragma once
// The runtime follow spline node.

#include <cstdint>

#include "engine/common/QyVector3.h"
#include "engine/core/QyNodePtr.h"
#include "engine/core/QySgTransformNode.h"

class QyDefFollowSplineNode;

/// A flight once along the cubic Bezier curve through the control points
/// PA .. PD in "FlightTime" seconds, started by "Trigger": an instance of
/// the spawn definition may ride along (turned along the curve), a trail
/// ribbon may follow the flying point, and at the end the riding instance
/// may be switched off or removed and an instance of the end-spawn
/// definition made at PD, removed again after a wait. Both instances are
/// held by counted references and detached at release. Main thread only.
class QySgFollowSplineNode : public QySgTransformNode {
 public:
  /// An object with the identity of its class's descriptor.
  QySgFollowSplineNode();
  ~QySgFollowSplineNode() override;

  /// "IgnoreDefControlPoints", "CPA" .. "CPD" and the icon texts.
  QY_DECLARE_CLASS_WITH_ATTRIBUTES(QySgFollowSplineNode);

  /// 1; nothing else.
  int PostCreate() override;
  /// Detaches and drops both instances, then the transform node's release.
  void OnRelease() override;
  /// The transform reset; t = 0, not flying; the instances stay.
  int Reset() override;
  /// Sets Enabled, ActiveRender and ActiveUpdate; launches unless flying; 1.
  int Trigger() override;
  /// The flight's step (nothing while the scene is paused): see the class
  /// comment.
  void Update() override;
  /// The trail ribbon while flying with "Tracer" (not into a
  /// render-to-texture window): 12 vertices on layer 3.
  void Render() override;
  /// The control polygon and 20 points of the curve as line strips.
  void DebugRender() override;

  /// Resolves the definition's names, makes the riding instance when due,
  /// takes the control points from children and control nodes with "Tracer",
  /// and starts the flight (t = 0).
  void Launch();
  /// A random offset: each component (R mod 2000 - 100) x 0.001 x `radius`.
  static QyVector3 RandomOffset(float radius);
  /// The curve at `t` through PA .. PD.
  QyVector3 CurveAt(float t) const;

  bool IsFlying() const { return m_uiFlying != 0; }
  float GetT() const { return m_fT; }
  float GetEndCleanupTimer() const { return m_fEndCleanupTimer; }
  QyNodeBase* GetRidingInstance() const { return m_ptrRiding.Get(); }
  QyNodeBase* GetEndInstance() const { return m_ptrEndInstance.Get(); }
  const QyVector3& GetTrailPoint(int i) const { return m_aTrail[i]; }
  const QyVector3& GetRibbonVertex(int i) const { return m_aRibbon[i]; }

  std::uint32_t m_uiIgnoreDefControlPoints = 0;
  /// PA, PB, PC, PD.
  QyVector3 m_aControl[4];

 private:
  QyDefFollowSplineNode* GetFollowDef() const;
  void EndFlight(QyDefFollowSplineNode& definition);
  void OrientRiding(QyDefFollowSplineNode& definition, QySgNode& riding, const QyVector3& at);

  float m_fT = 0.0f;
  QyVector3 m_aRibbon[12];
  float m_aRibbonUv[12][2] = {};
  QyVector3 m_aTrail[5];
  QyNodePtr m_ptrRiding;
  std::uint32_t m_uiFlying = 0;
  /// 1 / "FlightTime"; negative: the flight ends at its first update.
  float m_fSpeed = 1.0f;
  QyNodePtr m_ptrEndInstance;
  float m_fEndCleanupTimer = 0.0f;
};
