#pragma once
// The definition of a reflector.

#include <cstdint>

#include "engine/render/QyDefRenderTargetNode.h"
#include "engine/scene/QyDefEntityNode.h"

/// Reflector flag: the reflector shows what lies below its plane
/// (refraction) instead of a mirror image.
inline constexpr std::uint32_t QY_REFLECTOR_REFRACTION = 0x1;

/// The definition of a planar reflector: an entity whose quad receives the
/// reflection. It adds the horizontal and vertical field of view in degrees
/// (90, 90), the near plane (0.01), the far plane (1000) and the reflector
/// flags word (`QY_REFLECTOR_REFRACTION`). Main thread only.
class QyDefReflectorNode : public QyDefEntityNode {
 public:
  /// An object with the identity of its class's descriptor.
  QyDefReflectorNode();

  QY_DECLARE_CLASS(QyDefReflectorNode);

  /// A new `QySgReflectorNode` with the common instancing and the transform
  /// instancing; its clip camera is named after the definition ("NoName"
  /// without a name) and the definition's fog goes into its render
  /// parameters.
  void CreateInstance(QyNodePtr& out, std::uint32_t uid, const char* name, QySgNode* parent) override;

  const QyDefViewSettings& GetView() const { return m_View; }
  void SetView(const QyDefViewSettings& view) { m_View = view; }
  std::uint32_t GetReflectorFlags() const { return m_uiReflectorFlags; }
  void SetReflectorFlags(std::uint32_t flags) { m_uiReflectorFlags = flags; }

 private:
  QyDefViewSettings m_View;
  std::uint32_t m_uiReflectorFlags = 0;
};
