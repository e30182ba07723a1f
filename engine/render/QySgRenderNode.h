#pragma once
// The runtime drawn node: the base of the drawn nodes.

#include "engine/common/QyfRGBA.h"
#include "engine/core/QySgTransformNode.h"
#include "engine/render/QyRenderParams.h"

/// The runtime drawn node: the base of the drawn nodes.
///
/// So far it carries its class registration, its two colours and its render
/// parameters (initial values; their three references are released with the
/// node); its other fields and behaviour come with the renderer. Main thread
/// only.
class QySgRenderNode : public QySgTransformNode {
 public:
  /// An object with the identity of its class's descriptor.
  QySgRenderNode();

  QY_DECLARE_CLASS(QySgRenderNode);

  /// The node's first and second colour (a grid draws its lines in them).
  const QyfRGBA& GetFirstColour() const { return m_FirstColour; }
  const QyfRGBA& GetSecondColour() const { return m_SecondColour; }
  void SetColours(const QyfRGBA& first, const QyfRGBA& second) {
    m_FirstColour = first;
    m_SecondColour = second;
  }

  /// The render parameters each draw of the node copies.
  QyRenderParams& GetRenderParams() { return m_RenderParams; }
  const QyRenderParams& GetRenderParams() const { return m_RenderParams; }

 private:
  QyfRGBA m_FirstColour;
  QyfRGBA m_SecondColour;
  QyRenderParams m_RenderParams;
};
