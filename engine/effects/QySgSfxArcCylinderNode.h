#pragma once
// The runtime arc cylinder: a tube along a Bezier curve through its children.

#include <array>
#include <cstdint>
#include <vector>

#include "engine/common/QyVector3.h"
#include "engine/draw/QySgRenderNode.h"

class QyDefSfxArcCylinderNode;

/// A closed tube of eight strips along the cubic Bezier curve whose control
/// points are its first four children's local translations, its radius
/// "Radius" x (1 - "Pinch" x sin(pi t)), drawn in the node's own space with
/// its world matrix. Main thread only.
class QySgSfxArcCylinderNode : public QySgRenderNode {
 public:
  /// Points along the spine.
  static constexpr std::uint32_t SPINE_POINTS = 20;
  /// Lines along the tube, one every 45 degrees.
  static constexpr std::uint32_t ARCS = 8;

  /// An object with the identity of its class's descriptor.
  QySgSfxArcCylinderNode();

  QY_DECLARE_CLASS_WITH_ATTRIBUTES(QySgSfxArcCylinderNode);

  /// Sizes the spine and arcs; control points (0, 0, 0), (0, 5, 0),
  /// (0, 10, 0), (0, 15, 0); 1.
  int PostCreate() override;
  /// Control points from the children, then the spine and the rings (the
  /// scene pause is not consulted).
  void Update() override;
  /// Eight strips of 40 vertices on layer 3 under the node's world matrix.
  void Render() override;
  /// The spine and the control polygon through the debug manager.
  void DebugRender() override;

  /// The packed colour: "Colour" x `m_ColourMul` + `m_ColourAdd`, x 128,
  /// saturated; blue lowest.
  std::uint32_t PackedColour() const;

  const std::array<QyVector3, 4>& GetControlPoints() const { return m_aControl; }
  const std::vector<QyVector3>& GetSpine() const { return m_aSpine; }
  const std::vector<QyVector3>& GetArc(std::uint32_t arc) const { return m_aArcs[arc % ARCS]; }

 private:
  QyDefSfxArcCylinderNode* GetArcDef() const;

  std::array<QyVector3, 4> m_aControl{};
  std::vector<QyVector3> m_aSpine;
  std::array<std::vector<QyVector3>, ARCS> m_aArcs;
};
