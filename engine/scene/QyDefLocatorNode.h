#pragma once
// The definition of a locator.

#include "engine/core/QyDefTransformNode.h"

/// The icon of the locator classes.
inline constexpr const char* QY_LOCATOR_ICON = "Icons/QyLocatorNode.bmp";

/// A locator definition: a named transform with no geometry, which scripts
/// find by name to place things. Main thread only.
class QyDefLocatorNode : public QyDefTransformNode {
 public:
  /// An object with the identity of its class's descriptor.
  QyDefLocatorNode();

  /// Registered with tag "QODN", the entity manager; its icon only.
  QY_DECLARE_CLASS_WITH_ATTRIBUTES(QyDefLocatorNode);

  /// A new `QySgLocatorNode`: the common and the transform instancing.
  void CreateInstance(QyNodePtr& out, std::uint32_t uid, const char* name, QySgNode* parent) override;
};
