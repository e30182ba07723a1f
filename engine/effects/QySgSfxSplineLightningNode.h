#pragma once
// The runtime spline lightning effect node.

#include <cstdint>
#include <vector>

#include "engine/common/QyString.h"
#include "engine/common/QyVector3.h"
#include "engine/core/QyNodePtr.h"
#include "engine/core/QySgTransformNode.h"

class QyDefSfxSplineLightningNode;

/// An arc of crackling energy along the cubic Bezier curve through the world
/// positions of up to four named transform nodes ("Target0" .. "Target3"),
/// sampled afresh every frame at "NumSegments" + 1 points, each pushed aside
/// along a random walk (most in the middle), and drawn as a camera-facing
/// ribbon whose brightness follows a repeating strike timeline. The targets
/// are held by counted references once found, and let go at `Reset` and at
/// release. Main thread only.
class QySgSfxSplineLightningNode : public QySgTransformNode {
 public:
  /// An object with the identity of its class's descriptor.
  QySgSfxSplineLightningNode();

  /// "Target0" .. "Target3" and the icon texts.
  QY_DECLARE_CLASS_WITH_ATTRIBUTES(QySgSfxSplineLightningNode);

  /// Sizes the arrays and builds the colour table; 1.
  int PostCreate() override;
  /// The arrays sized and the colour table built afresh, the targets let go,
  /// then the transform reset; the clock, brightness, delay and control
  /// points keep their values.
  int Reset() override;
  /// Nothing while the scene is paused; else the targets found and read, the
  /// strike timeline advanced, and the arc sampled and pushed aside anew.
  void Update() override;
  /// The ribbon in the definition's material (else the effects' lightning
  /// material, else the debug material) on layer 3, each colour byte x the
  /// brightness; every reservation checked.
  void Render() override;
  /// Wire spheres at the control points and lines between them.
  void DebugRender() override;
  /// Lets the targets go.
  void OnRelease() override;

  float GetTime() const { return m_fTime; }
  float GetBrightness() const { return m_fBrightness; }
  float GetDelay() const { return m_fDelay; }
  const QyVector3& GetControlPoint(int i) const { return m_aControl[i]; }
  void SetControlPoint(int i, const QyVector3& point) { m_aControl[i] = point; }
  QyNodeBase* GetTarget(int i) const { return m_aTargets[i].Get(); }
  const std::vector<QyVector3>& Points() const { return m_aPoints; }
  const std::vector<QyVector3>& Vertices() const { return m_aVertices; }
  const std::vector<std::uint32_t>& Colours() const { return m_aColours; }
  /// Builds the ribbon for a camera at `eye` (what `Render` draws).
  void BuildRibbon(const QyVector3& eye);

  QyString m_strTargets[4];

 private:
  QyDefSfxSplineLightningNode* GetSplineDef() const;
  // Sizes the arrays to the definition's segments and fills the colours.
  void BuildColourTable();

  std::vector<QyVector3> m_aPoints;
  std::vector<QyVector3> m_aVertices;
  std::vector<std::uint32_t> m_aColours;
  float m_fTime = 0.0f;
  float m_fBrightness = 1.0f;
  float m_fDelay = 0.0f;
  QyVector3 m_aControl[4];
  QyNodePtr m_aTargets[4];
};
