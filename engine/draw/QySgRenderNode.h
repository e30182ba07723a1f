#pragma once
// The runtime drawn node: the base of the drawn nodes.

#include "engine/common/QyfRGBA.h"
#include "engine/core/QySgTransformNode.h"
#include "engine/draw/QyLightStack.h"
#include "engine/draw/QyRenderParams.h"

/// The runtime drawn node ("QSRN"): the base of entities, particle systems
/// and effects. It owns the render parameters copied into every section it
/// submits, among them its fog and its colour addend and multiplier, and
/// scopes its fog, its local lights and its projectors around its subtree in
/// the render walk:
/// - before the subtree (outer): with FogFar > 0 its fog goes on the light
///   manager's fog stack; its enabled local lights join the active lights;
/// - then (inner): its enabled projectors go on the projector stack;
/// - after the subtree, in reverse: the projector stack top, then the fog
///   (one entry, when the stack is not empty) and the active light list's
///   end are restored.
///
/// Main thread only.
class QySgRenderNode : public QySgTransformNode {
 public:
  /// An object with the identity of its class's descriptor.
  QySgRenderNode();

  QY_DECLARE_CLASS_WITH_ATTRIBUTES(QySgRenderNode);

  /// Releases the render parameters' references, then the transform node's
  /// release.
  void OnRelease() override;

  void BeginRenderOuter() override;
  void BeginRenderInner() override;
  void EndRenderInner() override;
  void EndRenderOuter() override;

  /// The node's first and second colour (a grid draws its lines in them).
  const QyfRGBA& GetFirstColour() const { return m_FirstColour; }
  const QyfRGBA& GetSecondColour() const { return m_SecondColour; }
  void SetColours(const QyfRGBA& first, const QyfRGBA& second) {
    m_FirstColour = first;
    m_SecondColour = second;
  }

  /// The render parameters copied into every section the node submits (for
  /// an entity: the render-stream override, its fog, its light records and
  /// ambient colour). Initial values (`QyRenderParams::Init`) when made.
  QyRenderParams& GetRenderParams() { return m_RenderParams; }
  const QyRenderParams& GetRenderParams() const { return m_RenderParams; }

 private:
  QyfRGBA m_FirstColour;
  QyfRGBA m_SecondColour;
  QyRenderParams m_RenderParams;
  /// The fog entry pushed for the subtree: the fog of the render parameters
  /// as the light manager's stack holds it.
  QyFogBlock m_PushedFog;
  bool m_bFogPushed = false;
};
