#pragma once
// The runtime drawn node: the base of the drawn nodes.

#include "engine/common/QyfRGBA.h"
#include "engine/core/QySgTransformNode.h"
#include "engine/render/QyRenderParams.h"

/// The runtime drawn node: the base of the drawn nodes.
///
/// So far it carries its class registration and its two colours; its other
/// fields and behaviour come with the renderer. Main thread only.
class QySgRenderNode : public QySgTransformNode {
 public:
  /// An object with the identity of its class's descriptor.
  QySgRenderNode();

  QY_DECLARE_CLASS(QySgRenderNode);

  /// Releases the render parameters' references, then the transform node's
  /// release.
  void OnRelease() override;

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
};
